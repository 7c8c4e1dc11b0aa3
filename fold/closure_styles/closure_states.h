#pragma once
// A two-group closure's folds set together: a fold the user or the solver
// moves takes its partners with it, the closure's closed state follows from
// the angles of its hinge folds (its mates made or let go with it), and
// closures are solved again once a fold of theirs has moved.
#include "fold/model/closure_record.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldSelectionEntry;
struct SceneDesign;

// Sets the selected folds of a two-group closure to the angle, with the
// folds that move with them (positions 17 and 18 of either group stand for
// positions 1 and 2 of theirs; a fold is looked for in group 2's positions
// 0 to 13, then group 1's). While closed: position 0 takes the angle and
// positions 1 and 2 of its group pi - angle / 2 (reduced, plus pi when
// negative); positions 3 to 6 set positions 5 and 6; a hinge position
// (1, 2, 7, 8) whose hinge angle differs from the angle by more than 0.001
// opens the closure, takes the angle with its partner hinge and sets the
// other folds back (resetClosureFolds, keeping the hinges); positions 11 to
// 13 set the fold alone. While open every fold takes the angle, hinge
// positions with their partner, positions 3, 4, 9 and 10 with those of both
// groups (the closed state then judged again). The closed state is judged
// again when anything moved or a position 11 to 13 was met, and a closed
// closure is posed again (updateClosurePose). The least outcome over the
// members: 1 for a change that took partners or opened the closure, 3 for
// a hinge already at the angle, 2 otherwise; 0 when no member is a fold of
// the closure.
int setClosureFoldAngle(engine::EngineContext* workspace, const FoldSelectionEntry* selection,
                        ClosureRecord* closure, float angle);

// Whether the closure is closed: kind 1 when in each group positions 1 and
// 2 agree within 0.001 and e = 2 x position 1 + position 0 (reduced) lies
// within 0.25 of 0, the two e summing to less than 0.001; other kinds when
// positions 17 and 18 of both groups stand within half a degree of a right
// angle. With the design's closures active, closing makes the closure's
// open mates (after setting its folds back when it was open) and opening
// lets its made mates go and places the design's closure attachments
// again. Stores the closed flag, and the in-range flag (positions 11 and 12
// of a kind-1 closure in [-1e-5, 1.5708064]) when asked or in range.
int16_t updateClosureClosedState(engine::EngineContext* workspace, SceneDesign* design,
                                 ClosureRecord* closure, int16_t flag);

// After the fold moved: 0 when no closure of the design names it or, for a
// two-group closure, when that closure is open; a two-group closure gives 4
// for roles above 15, 1 for role 14 and the roles up to 10 but 3 and 4 (2);
// a four-corner closure 1 unless the role is 1 or 4. Otherwise 3, after,
// with the design's closures active, every closure of the design made its
// open mates and, when it had no last fold or made a mate, took the fold as
// its last and was solved again; when a mate was made the design's fold
// model is finished again.
int updateClosuresAfterFoldMove(engine::EngineContext* workspace, SceneDesign* design, Fold* fold);

}  // namespace fold
