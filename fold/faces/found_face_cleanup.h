#pragma once
// Cleaning the face finder's raw result before the fold walk: slivers of
// faces and the folds on them, folds too short or too crooked to fold,
// bend lines drawn back and forth, hole lists of absurd size, the smallest
// closed chains of a crowded loop trace, and the same-outline test.
//
// The face finder runs removeStubFolds after its folds are tied to their
// faces, then removeThinFaces, and keepLargestLoops on a face with too many
// holes. The folds of the design are those of its fold list; a fold's two
// faces are face1 and face2.
//
// Ownership: what is removed is freed (faces with their outline trees and
// hole loops, folds, loops, chains with their items); cutBendLineSlits hands
// back the items it cut out, which the caller owns.
#include <cstdint>

#include "engine/geometry/item_list.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct SceneDesign;

// The line type of the bend lines the face finder draws.
inline constexpr int16_t kBendLineType = 99;
// At most this many thin faces go in one call.
inline constexpr int kThinFaceLimit = 20;
// The level of pruneFolds the face finder uses; the joining of folds uses
// the second.
inline constexpr int kPruneCrooked = 1;
inline constexpr int kPruneShortened = 2;

// Faces whose half outline length exceeds their area (after the bend-line
// slits of a copy of the outline are cut out) go, at most 20, with every
// fold touching one; the fold order is rebuilt from the fold list. True
// when a face went.
bool removeThinFaces(SceneDesign* design);

// Faces traced twice go: faces without an outline; of two faces that
// enclose the same region (outline areas within 0.01 and every outline start
// of each within 0.025 of the other's outline), or of a face and a larger
// one it overlaps that holds it together with a further face, the one of
// the longer outline (the later one when their lengths are within 0.005).
// A face that alone lies inside a larger one it overlaps is cut out of it
// (subtractSmallerFace). The folds and the base face that named a face gone
// name the one kept. The face count is recounted. True when a face went.
bool isDupFace(SceneDesign* design);

// Folds that do not part two faces (a face missing on either side, or the
// same face on both) are freed; the fold order follows the fold list again.
// With a list given, their crease items (the creases no face follows) move
// to its end, owned by the caller. Answers how many went.
int dropSpuriousFolds(SceneDesign* design, engine::Item** unfollowed = nullptr);

// Every pair of bend lines (line type 99) drawn back and forth, the later
// ending where the earlier starts, is deleted; the items between them leave
// the list (closed over the gap) and are handed back (null when none).
engine::ItemListPtr cutBendLineSlits(engine::Item** list);

// Folds with both faces whose fold line is shorter than 0.5, or shorter
// than 2 where a fold line item of either face's outline longer than 1.5
// times it shares an end with it and runs through its middle, are freed.
void removeStubFolds(SceneDesign* design);

// Crooked folds (their line 0.65 of their elements' length or shorter) are
// at level 1; a fold whose elements are cut down to the run of those in line
// with it and whose line then ends up shorter is at level 2. A fold at or
// below the level is freed unless it has a preset angle and either no
// workspace or no items were given, or its middle lies within 0.15 of one
// of the items (other than bends 267 and 269).
void pruneFolds(engine::EngineContext* workspace, SceneDesign* design, const engine::Item* items, int level);

// Frees the loops of smallest area (all within 1.3 times the smallest in
// one pass) while more than `count` remain.
void keepLargestLoops(int count, engine::Loop** loops);

// Frees the smallest closed chains (by box width plus height, those below
// 1.03 times the smallest plus 0.005, while more than 20 remain) pass after
// pass while more than `count` remain and the removal stays within 30 % of
// the total size and 6000. True when more than twice the count remain or the
// removal went past those bounds.
bool dropSmallestClosedChains(int count, engine::Chain** chains);

// Whether the start of every item of the list lies within 0.025 of the
// other list (true for an empty list).
bool allPointsOnList(const engine::Item* list, const engine::Item* other);

}  // namespace fold
