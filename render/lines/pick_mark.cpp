// The snap mark drawn with the scene.
#include "render/lines/pick_mark.h"

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "fold/model/scene3d.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"

namespace render {

int drawPickMark(RenderState& state, const fold::Scene3D& scene, const engine::Camera& camera) {
  const engine::Point3D& start = scene.pickMarkEdgeStart.point;
  switch (scene.pickMarkKind) {
    case 1: {
      const engine::Point3D& end = scene.pickMarkEdgeEnd.point;
      // An edge this short gives no usable direction for a line, so it falls through to the dot at
      // its start.
      if (length(end - start) > kShortestLine) {
        (void)addScreenLine(state, camera, start, end, kPickMarkLinePixels, kPickMarkColour, kBoxInFront);
        return 1;
      }
      addPointMarkerAt(state, camera, start, kPickMarkColour);
      return 1;
    }
    case 2:
      // A dot counts as 1 in the answer just as a line does, so the caller can't tell from it
      // which was queued.
      addPointMarkerAt(state, camera, start, kPickMarkColour);
      return 1;
    default:
      return 0;
  }
}

}  // namespace render
