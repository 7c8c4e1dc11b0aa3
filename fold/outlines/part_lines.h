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
//
// attachNamedSection files a list prepared for folding as a named section
// of its part; loadLineTypeProfile reads the closed cross-section design of
// a line type (the profile an edge band sweeps along its lines).
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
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

// Makes the tree (when there is one) the section `name` of the parent,
// numbered 10 hundredths after the parent's last item.
void attachNamedSection(engine::ItemTreeNode* parent, engine::ItemTreeNode* tree, const char* name);

// The profile design of a user line type (group "TYPES.TP<n>.", n the
// type's definition number, code 40 + n): the one closed chain of the
// design named by its WNAME$, counterclockwise, moved so that x = 0 is the
// middle of its box and y = 0 the bottom of the items across that middle,
// arcs cut into lines, each line's marker set to 1 where a corner follows
// it, and the list turned to start after a corner. *colour takes COLOR.
// Null for a type of 0 or less, without a design name, when the design
// cannot be read or holds other than one chain. The caller owns the list.
engine::ItemListPtr loadLineTypeProfile(engine::EngineContext* workspace, int lineType, int32_t* colour);

}  // namespace fold
