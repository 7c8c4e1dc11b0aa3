/*
 * The mark kind stored in the scene chooses the branch. A point mark works from the two window
 * positions alone and becomes a rubber band, while an edge mark works from the model points and is
 * queued as three markers and a line through the camera.
 */
#include "render/drawing/snap_mark.h"

#include <algorithm>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "fold/model/scene3d.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"

namespace render {

namespace {

constexpr float kPointBoxMargin = 4.0f;
constexpr float kMarkLinePixels = 1.5f;

}  // namespace

void drawSnapMark(RenderState& state, const fold::Scene3D& scene, const engine::Camera& camera) {
  const auto& a = scene.pickMarkEdgeStart;
  const auto& b = scene.pickMarkEdgeEnd;
  if (scene.pickMarkKind == kPointMark) {
    // The two ends can come in either order, so min and max sort them before the margin is added:
    // window x of 100 and 90 gives a box from 86 to 104.
    const float corners[4] = {std::min(a.windowX, b.windowX) - kPointBoxMargin,
                              std::min(a.windowY, b.windowY) - kPointBoxMargin,
                              std::max(a.windowX, b.windowX) + kPointBoxMargin,
                              std::max(a.windowY, b.windowY) + kPointBoxMargin};
    drawRubberBand(state, camera, corners, false, kMarkLinePixels);
  } else if (scene.pickMarkKind == kEdgeMark) {
    addPointMarkerAt(state, camera, a.point, kSnapMarkColour);
    addPointMarkerAt(state, camera, b.point, kSnapMarkColour);
    addPointMarkerAt(state, camera, (a.point + b.point) * 0.5f, kSnapMarkColour);
    (void)addScreenLine(state, camera, a.point, b.point, kMarkLinePixels, kSnapMarkColour, kBoxInFront);
  }
}

}  // namespace render
