#pragma once
// Questions the solvers, the face placement, the mate code and the tools
// ask of a design's closure records: which part a fold, face or mate plays
// in a recognised five-fold, four-fold or milk-carton closure. Each query
// only reads, allocates nothing and answers 0 or false when a record it
// needs is absent. regroupCornerGlueMate acts on one of the answers: it
// makes a corner closure's fold groups when its glue mate is applied.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

// Five-fold and fold-group queries.
int32_t milkTopIndexOfGroup(const SceneDesign* design, const FoldGroup* group);
bool isClosureFaceInCorner(const SceneDesign* design);
bool isCornerGlueToFace(const SceneDesign* design, const Face* face);
// `folds` must hold at least as many entries as the largest fold count of
// the corner records.
bool isCornerFoldSet(const SceneDesign* design, Fold* const* folds);
bool isCornerGlueMate(const Mate* mate, const Mate* other);
bool isMateOnClosureGroup(const SceneDesign* design, const Mate* mate);
bool isMilkTopMatePair(const Mate* mate, const Mate* other);
bool isCornerMatePair(const Mate* mate);
bool isInnerGroupFold(const SceneDesign* design, const Fold* fold);
bool isGroupedFold(const SceneDesign* design, const Fold* fold);
bool isCoupledFold(const SceneDesign* design, const Fold* fold);
bool isFoldInGroups(const SceneDesign* design, const Fold* fold, bool wide);
bool isGroupGlueFold(const SceneDesign* design, const Fold* fold);
bool isSecondOrFifthGroupFold(const FoldGroup* group, const Fold* fold);
bool isKind15GroupFold(const SceneDesign* design, const Fold* fold);
bool isDrivenGroupFold(const SceneDesign* design, const Fold* fold);

// Makes the fold groups of the corner closure the glue mate pair belongs
// to; false when the pair is not a corner glue pair or the mate is linked.
bool regroupCornerGlueMate(engine::EngineContext* workspace, Mate* mate, Mate* other);

}  // namespace fold
