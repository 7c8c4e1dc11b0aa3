#pragma once
// Chain services of the fold finder's preparation: loose chains attached
// to the special-rule chains they lie nearest (their cut items ordered
// along the rule), four-point chains, line-type replacement and the side of
// a fold a point lies on.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

struct Fold;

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
