// The view plot behind the pictures of views (engine/context/view_pictures):
// the section is drawn on the off-screen surface as a picture plot, whose
// plot coordinates are the picture's pixels.
#include <memory>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/view.h"
#include "engine/context/view_pictures.h"
#include "engine/design_plot/view_plot.h"
#include "engine/images/view_picture.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/plot_output.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The plot switches of a picture, put back however the drawing ends.
class PictureSwitches {
 public:
  PictureSwitches() : saved_(plotGlobals()) {
    PlotGlobals& g = plotGlobals();
    const int32_t kind = plotOutputKind().kind;
    g.plotDevice = kind >= kPlotDeviceJpeg && kind <= kPlotDeviceTiff ? kind : kPlotDevicePng;
    g.tileOption = 0;
    g.lockedDraw = 0;
    g.penColourLocked = 0;
  }
  ~PictureSwitches() { plotGlobals() = saved_; }
  PictureSwitches(const PictureSwitches&) = delete;
  PictureSwitches& operator=(const PictureSwitches&) = delete;

 private:
  PlotGlobals saved_;
};

}  // namespace

bool drawViewContents(EngineView* view, const SectionCursor& cursor, const ItemFilter* filter,
                      const Transform2D& transform, const OffscreenPlotRef& surface) {
  if (!surface || !surface->canDraw() || !cursor.section) {
    engineStatus().statusCode.set(status::UPLINI);
    return false;
  }
  EngineViewPtr temporary;
  if (!view) {
    temporary.reset(newEngineView());
    initEngineView(temporary.get());
    view = temporary.get();
  }
  PictureSwitches switches;
  // Pens of large pictures widen with the picture (put back with the switches).
  plotGlobals().rasterLineScale = pictureLineWidthFactor(surface->width(), surface->height());
  view->displayWidth = surface->width();
  view->displayHeight = surface->height();
  view->windowBox = BoundingBox{0.0f, static_cast<float>(surface->width()), 0.0f, static_cast<float>(surface->height())};
  std::unique_ptr<PlotContext> plot(newPlotContext(surface));
  plot->mode = kDeviceModeScreen;
  plot->windowWalk = 1;
  plot->viewBox = view->windowBox;
  ItemFilter copy;
  initItemFilter(&copy);
  copyItemFilter(filter ? filter : &view->filter, &copy);
  ViewPlotRequest request;
  request.cursor = &cursor;
  request.filter = &copy;
  request.commandMode = true;
  request.placement = transform;
  request.settings = &view->display1;
  (void)plotViewContents(view, plot.get(), request);
  resetItemFilter(&copy);
  surface->copyDrawingToBits();
  return engineStatus().statusCode.isBlank();
}

}  // namespace engine
