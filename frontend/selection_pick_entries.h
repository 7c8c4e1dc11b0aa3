#pragma once
// The entries of the workspace's current section (the items directly in
// it, and its sub-sections, each a group taken whole) as a selection names
// them: which lie in a box or polygon, what a selection's entries stand for
// as the view shows them, and how far an item lies from a point. The
// selection record holds entries of that section and names them by the
// item-list text of selection_entries.h; the selection tool's lasso and
// moves work on them.
//
// Only what the view shows counts: the walk goes through the view's display
// filter, and an entry counts only through its items whose kind switch is
// on (the thirteen switches in the order of the item filter's kind flags:
// straight lines, arcs, Beziers, construction items, texts, dimensions,
// arrows, fills, strokes, images, masks, graphics, file windows).
#include <array>
#include <cstdint>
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

struct AreaPick {
  Point2D first;  // the box's corners, design coordinates
  Point2D second;
  // The closed polygon as straight line items (null for the box): its
  // segments' start points are its corners.
  const Item* polygon = nullptr;
  int32_t insideMode = 0;  // 0 crossing items, 1 items wholly inside
  SelectionKinds kinds{};
};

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

}  // namespace engine
