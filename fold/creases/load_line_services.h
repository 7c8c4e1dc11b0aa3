#pragma once
// Small services used while a flat design's lines are read into the folded
// model: curved creases too tight for the board, whether a crease runs on
// straight along the design's path, whether lines lie on a list, and the
// sideways offset of an open list that falls back to smaller steps when
// the plain offset fails (bend regions).
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
struct ItemTreeNode;
struct ItemWalk;
struct SectionItem;
}  // namespace engine

namespace fold {

// The class a SECTION item met by a load walk takes: 24 and 25 become 8;
// 908 and 909 become 0 and remember the walk's level + 1 in *level. A
// section met at the remembered level whose name begins with "L" becomes the
// colour class of the view's colour of the line type of the first item in
// the walk's current section (0xFF00 without a view), drawn as lines
// stroked 0.712 wide; another such section of class 1000 becomes the colour
// class of line type 20 (0xFF0000 without a view), and a class above 1000
// is written to *colourClass.
void mapLoadSectionClass(engine::EngineContext* workspace, engine::EngineView* view, engine::SectionItem* section,
                         const engine::ItemWalk* walk, int16_t* level, int16_t* colourClass);
// A copy of the item (a Bezier as arcs) checked against the board of design
// record n (the current design for n of 0 or below): with c its caliper in
// millimetres and o the sideways offset of the first arc's line type, an arc
// of radius below o + 1.5 c - 0.005 is tight. A copy shorter in all than a
// tenth of a tight arc's radius comes back as one straight item from its
// start to its end; otherwise each tight arc gets a copy of itself appended
// to the list in the slot. Null for a null item.
[[nodiscard]] engine::ItemListPtr splitTightArcs(engine::EngineContext* workspace, int designNumber,
                                                 const engine::Item* item, engine::Item** slot);
// Whether, at a point on a crease of the list (the nearest item of base
// line type 2, 5 or 6), the section's path followed from the point against
// the crease's tangent continues as a straight run there. False for other
// items or when no path is found.
[[nodiscard]] bool creaseRunsStraight(engine::EngineContext* workspace, const engine::ItemTreeNode* section,
                                      const engine::Item* list, engine::Point2D point);
// Whether some item of b other than line type 14 has its midpoint on a
// (within 0.005 in x and in y).
[[nodiscard]] bool anyMidpointOnList(const engine::Item* a, const engine::Item* b);
// A new list offset sideways by x (the safe offset); when that fails, three
// steps of 0.4 x, 0.4 x and 0.2 x, each by offsetOpenWithFallback. Null
// when a step fails or for a null list. The list is not changed.
[[nodiscard]] engine::ItemListPtr offsetWithFallback(float x, const engine::Item* list);
// A new open list offset sideways by x. When that fails, a copy without
// items shorter than 0.4 |x| (its first and last item dropped when shorter
// than min(|x| / 2, 0.4 x the list's length)) is offset, and when that fails
// too the same with items shorter than |x| removed. Null when all fail. The
// list is not changed.
[[nodiscard]] engine::ItemListPtr offsetOpenWithFallback(float x, const engine::Item* list);

}  // namespace fold
