/*
 * Draws a box of the design into an off-screen picture. The current workspace and view and the
 * plot output kind are shared state, set by scope objects just for the drawing. plotToImage makes
 * a surface, has plotViewToSurface draw on it and then finishes it as an image.
 */
#include "engine/context/view_pictures.h"

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/images/view_picture.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Sets the plot output kind for the duration of a picture.
class PlotOutputScope {
 public:
  PlotOutputScope(int32_t mode, int16_t jpegQuality) {
    plotOutputKind().kind = plotOutputKindForMode(mode);
    if (mode == kFinishJpegFile) plotOutputKind().jpegQuality = jpegQuality;
  }
  // The kind goes back to 0, not to its earlier value, so scopes must not be nested; the JPEG
  // quality stays as last set.
  ~PlotOutputScope() { plotOutputKind().kind = 0; }
  PlotOutputScope(const PlotOutputScope&) = delete;
  PlotOutputScope& operator=(const PlotOutputScope&) = delete;
};

}  // namespace

bool plotViewToSurface(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                       const ItemFilter* filter, Transform2D& transform, const BoundingBox& box, int32_t width,
                       int32_t height, int32_t mode, int16_t jpegQuality, float margin, bool independentScales,
                       OffscreenImageTarget& target, const OffscreenPlotRef& surface) {
  // Checked before anything is changed: on this exit the caller's transform and the current
  // context are untouched.
  if (!surface || !target.bitmap) {
    engineStatus().statusCode.set(status::UPLINI);
    return false;
  }
  CurrentContextScope scope(workspace, view);
  PlotOutputScope output(mode, jpegQuality);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  fitTransformToPicture(transform, box, w, h, fitPictureScales(w, h, box, margin, independentScales));
  return drawViewContents(view, cursor, filter, transform, surface);
}

ImageItem* plotToImage(EngineContext* workspace, const SectionCursor& cursor, const ItemFilter* filter,
                       Transform2D& transform, const BoundingBox& box, int32_t width, int32_t height,
                       uint32_t background) {
  CurrentContextScope scope(currentWorkspace(), currentView());
  OffscreenImageTarget target;
  OffscreenPlotRef surface =
      createOffscreenSurface(width, height, 5, target, background, engineStatus().statusCode);
  if (!surface) return nullptr;
  // With no margin and a single scale, a 200 by 100 box in a 400 by 400 picture covers 400 by 200
  // pixels.
  const bool drawn = plotViewToSurface(workspace, currentView(), cursor, filter, transform, box, width, height, 5,
                                       plotOutputKind().jpegQuality, 0.0f, false, target, surface);
  // The finishing call below runs after a failed drawing too; just its mode differs.
  if (!drawn) target.mode = kFinishDiscard;  // no empty picture is handed out
  return renderToRasterImage(surface, target);
}

}  // namespace engine
