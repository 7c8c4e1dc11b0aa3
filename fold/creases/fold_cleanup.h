#pragma once
// Clean-ups of a design's fold list after its folds were made from creases,
// and the fold that lies under an item.
//
// The fold list (`folds`, through nextFold) owns the folds; after a fold is
// removed the fold order is the fold list again and the fold count (and,
// where said, the face count) is recounted. A fold's elements are its line
// items; its middle point is `middle`; its state is `broken` and its saved
// order number `sourceNumber`.
#include <cstdint>
#include <functional>

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// The fold whose line items pass nearest the point half-way along the item
// (the first one on ties), when that distance is below the limit; else null.
Fold* findFoldNearItem(const SceneDesign* design, const engine::Item* item, float limit);

// Faces for the folds face finding left without them: a fold without its
// first face takes the last face whose outline box holds its middle (grown by
// 0.1) and whose outline passes within 0.02 of the middle running the way the
// fold runs (dot product above 0.8); a missing second face likewise with the
// fold's direction reversed. Each time a face is found, the caller's item
// list is made into chains (once; the list is emptied) and the last chain
// passing within 0.025 of the fold's middle is freed. Folds left with neither
// face move from the fold list to the end of *loose. At the end the fold
// order follows the fold list, the remaining chains' items go back into
// *items and their number into *chainCount.
void attachLooseFolds(SceneDesign* design, Fold** loose, int32_t* chainCount, engine::Item** items);

// Called with a fold just before it is freed, once it is out of the fold
// list and order, for its other holders to let go of it.
using FoldForget = std::function<void(Fold*)>;

// Folds without line items are freed.
void dropEmptyFolds(SceneDesign* design, const FoldForget& forget = {});

// Over the fold order, of two folds where the middle of the shorter (by
// the length of its line items; the earlier of equals) lies within 0.1 of the
// longer's items, the shorter is freed, unless both folds have both faces and
// none of those faces is thin (the absolute area of its outline below 0.1
// times the outline's length).
void dropOverlappingFolds(SceneDesign* design);

// Two folds are duplicates when their starts, ends and middles coincide
// (0.005), or, when either has a first item of line type 1, when they join
// the same two faces and the middle of one lies within 0.02 of the other's
// items. Of a pair the one with the larger state goes (the later on a tie);
// when that one carries a preset angle it stays and the search ends. The
// search starts again from the head after each removal; the face count is
// recounted.
void dropDuplicateFolds(SceneDesign* design, const FoldForget& forget = {});

}  // namespace fold
