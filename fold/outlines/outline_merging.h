#pragma once
// Merging and splicing of the item lists the face finder traces: items that
// continue each other made one, items joined across a bend line, lines
// extended to an outline, a chain spliced into an outline in place of the
// stretch it runs along, and a stretch of a list replaced by one item.
//
// Lists belong to the caller; items taken out of them are freed unless a
// routine hands them to a list of the caller. Points coincide within 0.005
// (engine::pointsCoincide); the other tolerances are given with each
// routine (design units).
#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Up to six passes over the list: an item merges into the one before it
// when it starts where that ends, does not double back over it, turns by
// little (tangent dot above 0.95 when a third item follows), its own ends
// stay within 0.005 (0.003 for items of 0.02 or less) of the first item
// carried on to its end, and its midpoint lies within 0.2 of the first's
// carrier (0.01 when the line types differ). The first item takes the
// second's end; an arc stretched past 1.2 x its old length + 0.005 becomes a
// line. Merged items go to *removed when given, else are freed. When the
// list, longer than 0.3, would shrink below a fifth of its length, it is
// put back as it was and cleaned of overlaps instead.
void mergeContinuationItems(engine::Item** list, engine::Item** removed);

// Consecutive items joined end to start (outside bend lines, type 99) whose
// joint is no end point of any chain item are merged when the first carried
// on to the second's end keeps the joint within 0.005 of it. A bend line
// between two items of the same foldable type (or of types 101, 103, 108,
// 109) is moved behind the pair first so that they can be joined.
void joinAcrossBendLines(const engine::Chain* chains, engine::Item** list);

// Consecutive straight outline items of one foldable line type whose joined
// line passes within 0.01 of their joint are merged, unless the joint is an
// end of an element or of a side loop of one of the face's folds. Then each
// outline item lying along a fold of the face (its middle within 0.02 of the
// fold's line, the nearest such fold) is split at the ends of that fold's
// clipped line pieces that fall inside it by more than 0.02.
void mergeFaceCreases(const SceneDesign* design, const Face* face, engine::Item** outline);

// Each straight line of `lines` is carried to the farthest crossing of its
// carrier with the outline beyond its start (to 5 from its start when none
// lies beyond 0.005). With `keepOnOutline`, a line that already ends at its
// farthest crossing with the items other than line type 14 (within 0.005),
// on one of those items, keeps its end.
void extendLinesToOutline(const engine::Item* outline, engine::Item* lines, bool keepOnOutline);

// The item of `chain` whose midpoint lies nearest to the outline becomes
// the chain's first and is taken out; the chain gets line type 1. The
// outline is cut at its points nearest to the item's start (P1) and end
// (P2), pushed 0.2 apart along it when they lie within 0.1, and the stretch
// from P2 on to P1 is replaced by a line from P2 to the item's end, the rest
// of the chain and a line from the item's start to P1. The chain is taken
// over (*chain cleared); the outline's tree (when given) is rebuilt and
// continuing items merged (tolerance 0.01). False, with nothing changed,
// for an empty chain or outline.
[[nodiscard]] bool spliceChainIntoOutline(engine::Item** chain, engine::Item** outline,
                                          engine::ItemTreeNode** outlineTree);

// The item's ends projected onto the list (a narrow slot's item preferred):
// when a projection lies more than 0.02 from its end and farther than the
// projections lie apart, nothing changes (true); projections whose distance
// differs from the item's length by more than half of it + 0.01 give false.
// Otherwise the list's stretch between the projections is replaced by a
// copy of the item when it is longer than 0.05 and runs over more than one
// item (or the list is one item), involves no line type 206 (a closed last
// item of type 206 and attribute 1 excepted) and is as long as the item
// within 0.3 (else tried once more from the change of line type farthest
// from the item's start). True unless the projections were refused.
bool replaceStretchByItem(const engine::Item* item, engine::Item** list);

}  // namespace fold
