#include "engine/kernel/list_split.h"

#include "engine/base/bridge_layout.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"

namespace engine {

namespace {

// A copy of the item's part between t0 and t1; a line's bridges are kept
// valid for the piece (code 4: cut at its end, 5: at its start).
Item* pieceOf(const Item& item, float t0, float t1) {
  Item* piece = copyItem(&item);
  CurveForm form;
  itemToCurve(item, form);
  curvePieceToItem(form, t0, t1, *piece);
  if (LineItem* line = asLine(piece)) {
    if (line->bridges) distributeBridges(t0 > 0.0f ? 5 : 4, asLine(&item)->geometry.length, *line);
  }
  return piece;
}

}  // namespace

void splitListAtItem(const Item* list, Point2D p, const Item* item, float t, Item** first, Item** second) {
  *first = *second = nullptr;
  Item** out = first;
  for (const Item* at = list; at; at = at->next) {
    if (at != item) {
      appendItem(out, copyItem(at));
      continue;
    }
    if (pointsCoincide(p, itemStartPointValue(at))) {
      out = second;
      appendItem(out, copyItem(at));
    } else if (pointsCoincide(p, lineEndPointValue(at))) {
      appendItem(out, copyItem(at));
      out = second;
    } else {
      appendItem(first, pieceOf(*at, 0.0f, t));
      out = second;
      appendItem(out, pieceOf(*at, t, 1.0f));
    }
  }
}

Item* splitListAtPoint(Point2D p, Item** list) {
  if (!list || !*list) return nullptr;
  float t = 0.0f;
  Point2D nearest;
  const Item* item = nearestItemAndParameter(*list, p, &t, &nearest);
  if (!item) return nullptr;
  Item* first = nullptr;
  Item* second = nullptr;
  splitListAtItem(*list, nearest, item, t, &first, &second);
  freeItemList(list);
  *list = first;
  return second;
}

}  // namespace engine
