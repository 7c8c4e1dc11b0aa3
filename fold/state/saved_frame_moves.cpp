/*
 * Carries a move of a canvas part over to the base frames stored in the workspace variables. The
 * move is inverted into a 3D frame once, then composed in front of each stored frame of the
 * designs linked to the part, which is read and written back under the same prefix.
 */
#include "fold/state/saved_frame_moves.h"

#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/designs/design_fold_vars.h"
#include "platform/status_word.h"

namespace fold {

engine::Frame3D savedFrameMove(engine::EngineContext* workspace, const engine::Transform2D& move) {
  engine::Transform2D back;
  engine::invertTransform(move, back);
  platform::StatusWord status;
  // Starts at 0, so a workspace without the variable keeps the x origin as it is.
  float side = 0.0f;
  if (workspace && engine::getNumberVariable(&workspace->variables.store, status, "SIDE", side) == 1 && side < 0.0f)
    back.ox = -back.ox;
  // Row i of the rotation is the image of axis i: x goes to (a, c), y to (b, d).
  engine::Frame3D frame;
  frame.rotation[0][0] = back.a;
  frame.rotation[0][1] = back.c;
  frame.rotation[1][0] = back.b;
  frame.rotation[1][1] = back.d;
  frame.translation.x = back.ox;
  frame.translation.y = back.oy;
  return frame;
}

int32_t transformSavedFoldFrames(engine::EngineContext* workspace, int part, const engine::Transform2D& move) {
  if (!workspace) return 0;
  const engine::Frame3D front = savedFrameMove(workspace, move);
  std::vector<int> designs;
  for (int n = 1;; ++n) {
    // Design numbers start at 1, and a negative link ends the walk.
    const int linked = getLinkedPartNumber(workspace, n);
    if (linked < 0) break;
    if (linked == part) designs.push_back(n);
  }
  for (int n : designs)
    for (int k = 0;; ++k) {
      const std::string prefix = designCopyPrefix(n, k);
      engine::Frame3D saved;
      // Copy 0 is the design itself; the first prefix without a frame ends its copies.
      if (readBaseFrame(workspace, prefix, &saved) == kNoBaseFrame) break;
      engine::Frame3D moved;
      engine::composeTransforms3D(front, saved, &moved);
      writeBaseFrame(workspace, prefix, moved, -1);
    }
  return 0;
}

}  // namespace fold
