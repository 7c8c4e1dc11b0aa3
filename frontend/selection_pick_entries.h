#pragma once
// What a design view's selection requests pick: the entries of the
// workspace's current section (the items directly in it, and its
// sub-sections, each a group picked whole) under a click or inside a box or
// polygon. The view's selection record holds entries of that section and
// names them by the item-list text of selection_entries.h, so the picks
// answer entry numbers; the view turns them into the new selection.
//
// Only what the view shows is picked: the walk goes through the view's
// display filter, and an entry counts only through its items whose kind
// switch is on (the thirteen switches in the order of the item filter's kind
// flags: straight lines, arcs, Beziers, construction items, texts,
// dimensions, arrows, fills, strokes, images, masks, graphics, file
// windows).
//
// Group modes: 0 and 1 pick entries as they are (an item inside a group
// comes with its group: the selection names entries of the current section
// only); 2 and 3 add to a clicked line, arc or Bezier entry the curve
// entries chained to it end to end (2 stops where more than two curves
// meet, 3 goes on through such junctions).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

inline constexpr int kSelectionKindCount = 13;
using SelectionKinds = std::array<uint8_t, kSelectionKindCount>;

// The kind switch (0-12) an item answers to, -1 for sections, their ends
// and kinds no switch names.
int selectionKindOf(const Item* item);

// The distance from the point to the item: along curves and construction
// items, else to the item's box (to a text's anchor while it has none);
// infinite for items without either.
float engineItemDistance(Point2D point, const Item* item);

struct PointPick {
  Point2D point;        // design coordinates
  float radius = 0.0f;  // design length
  int32_t groupMode = 0;
  SelectionKinds kinds{};
};

struct AreaPick {
  Point2D first;  // the box's corners, design coordinates
  Point2D second;
  // The closed polygon as straight line items (null for the box): its
  // segments' start points are its corners.
  const Item* polygon = nullptr;
  int32_t insideMode = 0;  // 0 crossing items, 1 items wholly inside
  SelectionKinds kinds{};
};

// Under the engine lock, with the workspace and view current: the entry
// under the point, the one whose nearest item lies nearest within the
// radius (with the connected entries of group modes 2 and 3), in number
// order; empty when none lies within the radius.
std::vector<int16_t> enginePickEntriesAtPoint(EngineContext* workspace, EngineView* view,
                                              const PointPick& pick);

// Under the engine lock, with the workspace and view current: the entries
// with an item of a chosen kind that touches the area (crossing) or whose
// items all lie inside it (inside), in number order. Curves are followed
// along their length; other items by their boxes.
std::vector<int16_t> enginePickEntriesInArea(EngineContext* workspace, EngineView* view,
                                             const AreaPick& pick);

// Under the engine lock, with the workspace and view current: what the
// selection's entries stand for, as shown by the view: a new flat list (the
// caller frees it) of copies in design coordinates, a selected section as
// its SECTION item, the items inside it and an END item.
Item* engineExpandSelection(EngineContext* workspace, EngineView* view, const Item* selection);

// The entry numbers a selection holds, in number order, once each.
std::vector<int16_t> engineSelectionEntryNumbers(const Item* selection);

// The short item-list text of entry numbers: each number / 100 with two
// decimals, comma-separated ("2.00,3.00"); empty for none.
std::string engineEntryNumbersText(const std::vector<int16_t>& numbers);

}  // namespace engine
