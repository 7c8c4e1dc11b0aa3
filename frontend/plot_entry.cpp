/*
 * Draws a design onto a caller's device context, sized in pixels. enginePlotDesignPicture takes
 * the lock, checks the request, makes the workspace and view current and switches the plotting
 * globals; drawPicture then works out the placement and runs the view plot. Errors travel through
 * the engine status into the last-error buffer, which is read at the end to decide the result. The
 * globals are shared state, so PictureGlobalsScope must outlive the drawing.
 */
#include "frontend/plot_entry.h"

#include <algorithm>
#include <memory>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot_output/plot_output.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int32_t kLargestSide = 60000;
// Below this a box side counts as no extent.
constexpr float kNoExtent = kPointTolerance;

bool sizeUsable(const DesignPictureRequest& r) {
  return r.width >= 1 && r.height >= 1 && r.width <= kLargestSide && r.height <= kLargestSide;
}

int32_t drawPicture(EngineContext* workspace, EngineView* view, pal::Dc* dc, const DesignPictureRequest& r,
                    Transform2D* placement) {
  BoundingBox box = r.box;
  // Must come before the fit: a void box would otherwise give the identity placement instead of
  // one that shows the section's extent.
  if (boxIsVoid(box)) plotExtentsBox(workspace->currentSection, &view->filter, true, identityTransform(), &box);
  *placement = fitDesignToPicture(box, r.width, r.height, r.margin);
  // Written into the view itself, also when it is the caller's, and not put back here. The plot
  // context below takes its view box from windowBox, so this has to come first.
  view->displayWidth = r.width;
  view->displayHeight = r.height;
  view->windowBox = BoundingBox{0.0f, static_cast<float>(r.width), 0.0f, static_cast<float>(r.height)};
  std::unique_ptr<PlotContext> plot(newPlotContext(std::make_shared<CScreenPlot>(dc)));
  plot->mode = kDeviceModeScreen;
  plot->windowWalk = 1;
  plot->viewBox = view->windowBox;
  // The plot works on a copy of the view's filter. The request keeps a pointer to it, so it may be
  // reset only after plotViewContents has returned.
  ItemFilter filter;
  initItemFilter(&filter);
  copyItemFilter(&view->filter, &filter);
  ViewPlotRequest request;
  request.cursor = &workspace->currentSection;
  request.filter = &filter;
  request.commandMode = true;
  request.placement = *placement;
  request.settings = &view->display1;
  const int32_t visited = plotViewContents(view, plot.get(), request);
  plot->surface->Flush();
  resetItemFilter(&filter);
  return visited;
}

}  // namespace

// Saves the whole struct before the first change, so the destructor also undoes changes made to
// other members while the picture is drawn.
PictureGlobalsScope::PictureGlobalsScope() : saved_(plotGlobals()) {
  PlotGlobals& g = plotGlobals();
  g.plotDevice = kPlotDevicePng;
  g.tileOption = 0;
  g.lockedDraw = 0;
  g.penColourLocked = 0;
  g.windowPlot = 0;
}

PictureGlobalsScope::~PictureGlobalsScope() { plotGlobals() = saved_; }

int failPlotEntry(platform::StatusCode code) {
  engineStatus().statusCode.set(code);
  takeEngineErrorCode();
  return 0;
}

// Example: a box of 100 by 50 from the origin, 216 x 216 pixels, margin 8. The room is 200 each
// way, the scale min(2, 4) = 2, ox = 108 - 100 = 8 and oy = 108 - 50 = 58. The design then fills x
// 8 to 208 and y 58 to 158.
Transform2D fitDesignToPicture(const BoundingBox& box, int32_t width, int32_t height, float margin) {
  if (boxIsVoid(box)) return identityTransform();
  // A box without width or height, such as one straight line, would divide by zero below; with the
  // small floor the other side sets the scale.
  const float bw = std::max(box.xmax - box.xmin, kNoExtent);
  const float bh = std::max(box.ymax - box.ymin, kNoExtent);
  // At least one pixel of room remains when the margins use up the side, which keeps the scale
  // positive.
  const float room = std::max(1.0f, static_cast<float>(width) - 2 * margin);
  const float roomHigh = std::max(1.0f, static_cast<float>(height) - 2 * margin);
  const float scale = std::min(room / bw, roomHigh / bh);
  Transform2D t{0.0f, 0.0f, scale, 0.0f, 0.0f, scale};
  t.ox = static_cast<float>(width) / 2 - scale * (box.xmin + box.xmax) / 2;
  t.oy = static_cast<float>(height) / 2 - scale * (box.ymin + box.ymax) / 2;
  return t;
}

int enginePlotDesignPicture(EngineContext* workspace, EngineView* view, pal::Dc* dc,
                            const DesignPictureRequest& request, DesignPictureOutcome* outcome) {
  EngineLockGuard lock(engineLock());
  if (outcome) *outcome = DesignPictureOutcome{};
  clearStatus(engineStatus());
  if (!dc || !sizeUsable(request)) return failPlotEntry(status::UPLINI);
  if (!workspace || !workspace->currentSection.section) return failPlotEntry(status::UFAINC);
  // Declared before the scopes below so that it is destroyed after them; the temporary view must
  // exist as long as it is current.
  EngineViewPtr temporary;
  if (!view) {
    temporary.reset(newEngineView());
    initEngineView(temporary.get());
    view = temporary.get();
  }
  CurrentContextScope scope(workspace, view);
  PictureGlobalsScope pictureGlobals;
  clearCommandState(engineGlobals());  // no option of an earlier command applies to the picture
  Transform2D placement;
  const int32_t visited = drawPicture(workspace, view, dc, request, &placement);
  if (outcome) {
    outcome->itemsVisited = visited;
    outcome->placement = placement;
  }
  takeEngineErrorCode();
  // The code has to be moved into the buffer first. A blank first character means no error, and a
  // code starting with W still counts as a finished plot.
  return engineLastErrorCode()[0] == ' ' || engineLastErrorCode()[0] == 'W' ? 1 : 0;
}

}  // namespace engine
