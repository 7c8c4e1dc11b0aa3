#pragma once
// Fitting the creases of a part to its outline: every crease end moves onto
// the nearest cut line or crease within the crease extension; a cut line
// that stops short of a crease is lengthened by up to the gap tolerance (and
// marked by a small circle); a crease that touches nothing at either end is
// set aside. With two small geometry routines: whether a short straight
// piece between two points is crossed by an item of the part, and the
// lengthening of an open chain at both of its ends.
//
// Items are lines, arcs and Beziers in design coordinates (Beziers are
// skipped). The creases and the part's cut lines are changed in place; the
// marker circles (line type 2, diameter 0.028 x the larger side of the
// part's box) are appended to the caller's list.
#include <cstdint>

namespace engine {
struct Chain;
struct Item;
struct ItemTreeNode;
struct Point2D;
}  // namespace engine

namespace fold {

// The layer (pen field) of a crease that touches nothing at either end.
inline constexpr int16_t kSetAsideCreaseLayer = 257;

// Fits every crease of the list (lines and arcs) to the part's items and to
// the other creases, as described above. A crease touching nothing is set
// aside unless it is of line type 206 or lies on one of the chains or on the
// references (creaseOnChains, creaseOnReference); with a chain list a copy
// of it (layer 6) is appended there as a chain of its own and the crease
// takes line type 0. Chains and references may be null.
void closeCreaseGaps(engine::ItemTreeNode* part, float creaseExtension, float gapTolerance,
                     engine::Item** creases, engine::Chain** chains, const engine::Item* references,
                     engine::Item** markers);

// Whether a line's middle and both ends lie within 0.005 of the items of
// one chain of the list, or of the reference items.
bool creaseOnChains(const engine::Item& crease, const engine::Chain* chains);
bool creaseOnReference(const engine::Item& crease, const engine::Item* references);

// True when the straight segment p..q (at least 0.005 long) is crossed by a
// line or arc of the list lying in the box of the two points grown by 0.02,
// at a distance from p between -0.02 and the segment's length less 0.02.
bool segmentCrossesItems(engine::Point2D p, engine::Point2D q, const engine::Item* sectionItems);

// Unless the chain is closed (its first start on its last end within 0.005),
// moves the first item's start back by the distance along its own line or
// circle and the last item's end forward by the distance.
void extendChainEnds(float distance, engine::Item* first);

}  // namespace fold
