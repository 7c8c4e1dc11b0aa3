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
  const auto& a = scene.pickMarkEnds[0];
  const auto& b = scene.pickMarkEnds[1];
  if (scene.pickMarkKind == kPointMark) {
    const float corners[4] = {std::min(a.x, b.x) - kPointBoxMargin, std::min(a.y, b.y) - kPointBoxMargin,
                              std::max(a.x, b.x) + kPointBoxMargin, std::max(a.y, b.y) + kPointBoxMargin};
    drawRubberBand(state, camera, corners, false, kMarkLinePixels);
  } else if (scene.pickMarkKind == kEdgeMark) {
    addPointMarkerAt(state, camera, a.point, kSnapMarkColour);
    addPointMarkerAt(state, camera, b.point, kSnapMarkColour);
    addPointMarkerAt(state, camera, (a.point + b.point) * 0.5f, kSnapMarkColour);
    (void)addScreenLine(state, camera, a.point, b.point, kMarkLinePixels, kSnapMarkColour, kBoxInFront);
  }
}

}  // namespace render
