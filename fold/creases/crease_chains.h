#pragma once
// Chain services of the fold finder's preparation: the creases that v-notch
// cuts stand for, loose chains attached to the special-rule chains they lie
// nearest (their cut items ordered along the rule), four-point chains,
// line-type replacement, the side of a fold a point lies on and whether a
// list leaves a region between its crossings with another.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct BoundingBox;
struct Chain;
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct SectionCursor;
}  // namespace engine

namespace fold {

struct Fold;

// The marker of a v-notch line among the bend items, and of an item left
// out of the v-notch creases.
inline constexpr uint8_t kVNotchMarker = 3;
inline constexpr uint8_t kSkippedItemMarker = 2;

// 1 when `other` leaves the region of `list` between its crossings with
// it: the two regions do not meet at all, or a piece of `other` between
// the outermost crossings (on a closed list the span without the largest
// gap) starts outside the region (closed) or more than 0.01 off the list
// (open). 0 when fewer than two distinct crossings are found or it stays.
int listLeavesRegion(const engine::Item* list, engine::ItemTreeNode* region, bool closed, const engine::Item* other,
                     engine::ItemTreeNode* otherRegion);

// Moves every chain of *chains into the special-rule chain whose rule
// items (line type 13) lie nearest to its start, middle or end; then each
// special chain's cut items are chained, turned to run along the rule
// (wrapping round a closed one), and put back in order along it.
void attachChainsToSpecialRules(engine::Chain** specialChains, engine::Chain** chains);
// The closed quadrilateral a-b-c-d as a chain appended to *chains; nothing
// when it encloses less than 0.001 times its length (collinear or
// clockwise points).
void addQuadChain(engine::Point2D a, engine::Point2D b, engine::Point2D c, engine::Point2D d, engine::Chain** chains);
// Every item of the list of line type `from` takes line type `to`.
void replaceLineType(engine::Item* list, int16_t from, int16_t to);
// Whether the point lies on the negative side of the list item nearest to
// the fold line near the point (against that item's normal).
bool pointOnNegativeSide(const engine::Item* list, const Fold* fold, engine::Point2D point);

}  // namespace fold
