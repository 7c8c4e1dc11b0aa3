#pragma once
// Mate folds: when two faces are mated, the fold that carries one face onto
// the other is found or made, and the folds that would fight the mate are
// taken out of the design's folding order.
//
// assignMateSides decides which mate of a pair is driven (the one whose
// outline lies nearer its fold) and gives it a mate fold made from its
// partner's fold (addMateFold); foldMatedFaces takes the folds touching the
// mated faces out of the folding order, finds the fold group that closes the
// pair and folds it so that the faces meet. checkFoldNearFace marks a fold
// broken when it no longer lies along its face; appendGlueEntry appends to
// a glue list.
//
// Results of foldMatedFaces: 0 nothing to fold (no partner, no other
// design), 1 folded or left to the mate's own placement, 4 no fold to move
// within one design, 5 the solver placed only part of the group (the mate is
// disconnected), 6 no fold to move between two designs. The loop search and
// the group solve are the closure services' (closure_services.h).
//
// Ownership: a mate fold belongs to its design's mateFolds list; the folds
// taken out of the folding order stay in the design's fold list.
#include <cstdint>

#include "fold/solver/curve_entries.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct GlueMark;
struct Mate;
struct SceneDesign;

inline constexpr int32_t kMateFoldNone = 0;
inline constexpr int32_t kMateFoldDone = 1;
inline constexpr int32_t kMateFoldSameDesign = 4;
inline constexpr int32_t kMateFoldPartial = 5;
inline constexpr int32_t kMateFoldOtherDesign = 6;

// A fold element lies on its face when its middle comes this near the
// face's outline.
inline constexpr float kFoldOnFace = 0.05f;

// Unless the scene keeps fold models (or the mate reaches a copy, or mode
// 4), the fold models of every design mated with the mate's are released
// first, and in modes other than 2 and 4 finished again afterwards
// (initCurveFaces with the finishing steps in the workspace, copies
// refreshed).
void assignMateSides(engine::EngineContext* workspace, Mate* mate, int32_t mode,
                     const CurveFaceSteps& finishing = bentFaceSteps());
// The fold the partner's fold induces on the mate's face, made once (kind 2
// for mode 5, else 1) and kept in the design's mateFolds; null when a
// parallel fold of the design already lies there or the mapped fold misses
// the face.
Fold* addMateFold(Mate* mate, int32_t mode);
[[nodiscard]] int32_t foldMatedFaces(engine::EngineContext* workspace, Mate* mate, bool strict, int32_t mode);
void checkFoldNearFace(Fold* fold, const Face* face);
// The fold of the design's folding order that carries the mate: of the
// unbroken folds touching the mate's face, the one whose line lies nearest
// the mate's anchor (the first of equals). It becomes the mate's fold entry;
// null (and the entry cleared) when no fold touches the face.
Fold* chooseMateFold(SceneDesign* design, Mate* mate);
void appendGlueEntry(GlueMark* entry, GlueMark** list);

}  // namespace fold
