#pragma once
// Small questions about mates, folds and the closures of a design, and a few
// small actions on them: which mate of a copy answers a given mate, in which
// order designs are connected when all mates are made at once, the 3D frame
// of a mate, whether a face belongs to a closure, whether two mates close a
// closure of one design, switching a closure's base face and re-running the
// fold stack of a design.
//
// The closure queries read the design's closure analysis
// (fold/model/closure_analysis.h) and its closure data; a design without
// them answers false or 0. Fold-order entries are the folds of the design's
// folding order (`foldOrder`, through nextInOrder).
//
// Nothing here allocates except restackDesignFolds (a fold stack that it
// empties again) and orderDesignsByMates (its work list).
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct ClosureAnalysis;
struct Face;
struct Fold;
struct Mate;
struct SceneDesign;
struct StateSnapshot;

// ---- mates ----

// The last mate of the design with the same kind and name whose anchor
// coincides with the mate's; null when none.
Mate* findSameMate(const SceneDesign* design, const Mate* mate);
// The last mate of the design with the same kind, part count and part
// number whose anchor lies within 0.025 of the mate's; null when none.
Mate* findMateNear(const SceneDesign* design, const Mate* mate);
// The designs the mate is connected to and the mates there: for a mate of
// kind above 3 with more than 2 parts, the distinct designs (not its own) of
// its filled partner slots with the slot mates in slot order; otherwise its
// partner and the partner's design, else the recorded partner design when
// it is not its own. Returns the number of designs.
int32_t getMatePartnerDesigns(const Mate* mate, std::vector<SceneDesign*>* designs, std::vector<Mate*>* mates);
// The designs from the first on that have mates, in the order they are
// connected: largest first, then the designs reached through their mates
// breadth first. Fills `order` (up to capacity); returns the count.
int32_t orderDesignsByMates(engine::EngineContext* workspace, SceneDesign* first, int32_t capacity,
                            std::vector<SceneDesign*>* order);

// ---- folds and faces ----

// The fold's second face when the face is its first, else its first.
Face* otherFaceOfFold(const Fold* fold, const Face* face);
// Re-runs the design's fold stack from its base face. With keepClosureGroups
// the closure's fold groups (kind 11, the first group of the first closure
// mate) and the groups of kinds 8, 9 and 12 up are kept; the others go.
void restackDesignFolds(engine::EngineContext* workspace, SceneDesign* design, bool keepClosureGroups);
// Folds the first fold of the design's closure fold group (findClosureFoldGroup)
// alone to 90 degrees through the fold-angle solver; true when it folded,
// false without a group or when the solver could not.
bool foldClosureGroupTo90(engine::EngineContext* workspace, SceneDesign* design);

// ---- closures ----

bool isClosureCornerFace(const SceneDesign* design, const Face* face);
// A connected mate and its partner on one design whose analysis found more
// than one closure, both on side faces that form one of its face pairs
// (either order).
bool isClosureFacePairMate(const Mate* mate);
// When the mate and the other form such a pair: unmates both and erects the
// closure again (the erection's result); else the pair test's answer.
int32_t erectClosureOnMate(engine::EngineContext* workspace, Mate* mate, Mate* other, int32_t option);
// Whether the face is one of the closure faces of the analysis or of the
// closure data; *number the matching closure number.
bool findFaceClosure(const SceneDesign* design, const Face* face, int32_t* number);
// The analysis found exactly one closure, its flag is set and its first
// closure mate is connected.
bool isSingleClosedClosure(const SceneDesign* design);
// 1 when every selected design has an analysis with its flag set and both
// base mates (made when the first is missing); else 0.
int32_t allSelectedClosuresReady(engine::EngineContext* workspace);
// 1 when at least one selected design has an open closure and none a closed
// or missing one.
int32_t allSelectedClosuresOpen(engine::EngineContext* workspace);

}  // namespace fold
