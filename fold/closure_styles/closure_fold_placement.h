#pragma once
// One hinge fold of a closure placed from the closure's solved points, and
// the fold angles of a closure set back to their starting values.
#include <array>

#include "engine/base/frame3d.h"
#include "fold/model/closure_record.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;

using ClosurePosePoints = std::array<engine::Point3D, 2 * kClosurePoseGroupPoints>;

// The two solved points whose middle the fold's hinge turns towards, by the
// fold's position in the closure's groups (the first group that names it):
// position 11 gives points 13 and 3, 12 gives 4 and 4, 13 gives 5 and 11,
// any other 12 and 12.
void closureFoldPointPair(const ClosureRecord& closure, const Fold* fold, int* first, int* second);

// Places the fold's far face from the hinge frame of its near face
// (closureHingeFrame): with the closure's angleFromPoints set the fold's
// angle first becomes the angle about the hinge axis A from the plane
// through (0, 0, -1) to the middle M of its two points (U = unit(A x (M -
// P)), W = unit((0, 0, -1) x A), atan2 of |U x W| signed by A and U . W),
// less 0.5 / bend radius when both points are one. Unless the fold is the
// closure's solve link, the far face's frame becomes: back from the fold
// line's own frame (x from its end to its start, z down, at its end), the
// hinge frame, the turn by minus the angle about the hinge axis through P,
// then the given frame.
void placeClosureFold(engine::EngineContext* workspace, const ClosureRecord& closure,
                      const engine::Frame3D& frame, const ClosurePosePoints& points, Fold* fold);

// Every fold of both groups (14 positions for kind 2, else 11) goes flat;
// then positions 1 and 7 take a and positions 2 and 8 take b: a right
// angle, or with keepAngles the angles positions 1 and 2 (17 and 18 for
// kind 2) had before.
void resetClosureFolds(engine::EngineContext* workspace, ClosureRecord* closure, bool keepAngles);

}  // namespace fold
