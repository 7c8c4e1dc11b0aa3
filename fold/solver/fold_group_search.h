#pragma once
// The search for fold groups while the fold stack is processed: mirrored
// pairs of bent folds (a kind-4 group, each fold's angle copied to its
// partner), and the pairs, triangles, loops and rings of folds round the
// two faces of one fold, handed to the group builders
// (fold/solver/fold_group_builders), which decide whether each is a group.
//
// A fold touches a face when the face is one of its sides, a side of the
// main fold of its joined group, or the partner's face of a connected mate
// on one of its sides. At most kMaxFoldsAtFace folds are considered at a
// face. New mirrored pairs go at the head of the design's groups.
#include <cstdint>

namespace fold {

struct Fold;
struct SceneDesign;

inline constexpr int32_t kMaxFoldsAtFace = 50;

// A kind-4 group for every pair of bent folds (kind 2) of the fold order of
// nearly equal length (difference below 0.05 x their sum) that alone touch a
// face they share, whose ends pair up (below 0.1 x their summed lengths + 5)
// and which mirror each other across their midline (within 0.4); folds
// standing second or third in a group are left out.
void findMirroredFoldPairs(SceneDesign* design);

// Offers the builders every candidate round fold F: a fold at both faces
// (collinear pair), three faces round three folds, a ring of four faces,
// a ring of six faces. The folds considered come from the design's placed
// folds (foldStack) and the further list (through nextFold). True when a
// builder made or extended a group.
bool groupFoldsAroundFold(SceneDesign* design, Fold* fold, Fold* further);

// The fold stack's loop search (fold/creases/fold_stack.h): a fold reaching
// a face already placed closes a loop (1) when groupFoldsAroundFold makes a
// group of it with the folds walked so far, else 0. With it the walk's
// table holds the mirrored pairs (findMirroredFoldPairs), and after a
// closed loop the corner groups (propagateCornerAngles) and the groups'
// angles made to agree (syncGroupAngles, fold/solver/fold_group_order).
int closeLoopAroundFold(SceneDesign* design, const Fold* fold, const Fold* walked);

}  // namespace fold
