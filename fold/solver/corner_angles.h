#pragma once
// The fold-stack groups of four folds round a corner (kind 1), as the fold
// stack leaves them: corners whose fold middles line up in pairs become
// crossings (kind 3), corners half lined up are dropped, and the angles of
// the folds of each corner are spread so that a flat fold takes the angle of
// its folded opposite. Also which fold of a five-fold vertex starts its
// corner order.
//
// Dropped groups go back to the group free list. The fold-angle solver is
// run with the scene's fold selection and the design's group list replaced
// for one call; both are put back, also when a fold fault unwinds.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct FoldGroup;
struct SceneDesign;

// Group kinds of the fold stack.
inline constexpr int32_t kCornerGroup = 1;
inline constexpr int32_t kCrossingGroup = 3;
inline constexpr int32_t kEdgeFoldGroup = 5;

// The corner groups of the design sorted out and their angles spread (see
// above); without a workspace the solver step is left out.
void propagateCornerAngles(engine::EngineContext* workspace, SceneDesign* design);

// The fold of the five-fold vertex group between the two adjacent sectors
// with the smallest sum (1, 2, 3, 4 or 0 for the pairs from (0, 1) round to
// (4, 0); the earlier pair on a tie; a first sum of 2 pi or more counts as 2
// pi). 0 for a group of another size.
int32_t pickFiveFoldVertexFold(const FoldGroup* group);

}  // namespace fold
