#pragma once
// Clean-up of the lines of a design part before it is folded.
//
// joinCrossingEnds makes perforations and partial cuts that cross near
// their ends meet exactly: where two straight items of the same line type
// (base type 3, 4 or 9) cross or would cross within 1.5 of their ends, the
// nearer end of each moves to the crossing. Items crossing well inside
// their length are left alone.
//
// cutCornerBetween cuts a corner between two items that meet: each item
// stops where the other, offset towards it, crosses it, and a cut line
// (type 1, layer 1) joins the two ends.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

// How far beyond its ends an item may be extended to meet another.
inline constexpr float kCrossingReach = 1.5f;

void joinCrossingEnds(engine::EngineContext* workspace, engine::Item* items);
// Shortens the two straight items that meet at the corner by the offsets
// and appends the connecting line to *out; false (nothing changed) when
// the offset lines do not cross the items.
[[nodiscard]] bool cutCornerBetween(engine::Point2D corner, engine::Item* first, float firstDistance,
                                    engine::Item* second, float secondDistance, engine::Item** out);

}  // namespace fold
