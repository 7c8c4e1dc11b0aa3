/*
 * Rewrites existing lines, arcs and Beziers in place for four commands. The arc, Bezier and line
 * handlers share one path: fetchItemRef reads a copy of the ITEMREF item, the handler converts it
 * to the kind it needs and gives it new geometry, and storeMergedItem writes it back under the
 * same number. The section handler instead collects a list of pieces, orders them into a chain and
 * joins the last to the first. Failures are reported through the shared engine status, which
 * several steps test instead of a return value, so it must be blank when a handler starts.
 */
#include "engine/geometry_commands/merge_commands.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/list_editing.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
// "Lines are not end to end".
constexpr platform::StatusCode kNotEndToEnd{"UKFEND"};

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) {
  engineStatus().statusCode.set(code);
}

// A missing option sets UIDMIS. Callers chain these reads with ||or &&, so the first one that
// fails ends the reading and its status stands.
bool readPoint(int option, Point2D* out) {
  if (!has(option)) {
    setStatus(status::UIDMIS);
    return false;
  }
  return getPointParam(globals(), option, currentUnitScale(), *out);
}

// The ITEMREF item as a copy, with its cursor and number.
struct ItemRefTarget {
  SectionCursor cursor;
  int16_t number = 0;
  Item* item = nullptr;
};

// On true the caller owns target->item and must either free it or hand it to storeMergedItem.
// Success also means that a workspace and a view exist, which the handlers rely on.
bool fetchItemRef(ItemRefTarget* target) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !currentView()) {
    setStatus(status::UWSCUR);
    return false;
  }
  if (!has(kOptionItemRef)) {
    setStatus(status::UIDMIS);
    return false;
  }
  (void)resolveItemRefParam(workspace, &target->cursor, &target->number);
  // The result of the resolve call is dropped, so a bad reference shows only in the status. A
  // status left over from earlier would be taken for a failure here.
  if (!statusBlank()) return false;
  if (target->number == kNoItemNumber) {
    setStatus(status::UILNEX);
    return false;
  }
  if (!getItemByNumber(target->cursor, target->number, &target->item).isBlank() || !target->item) {
    setStatus(status::UILNEX);
    return false;
  }
  return true;
}

float itemLengthOf(const Item* item) { return item ? itemLength(item) : 0.0f; }

// An item that is neither a line nor a Bezier sets the type alone; pointage then keeps the value
// the caller had.
void lineTypeOf(const Item* item, int16_t* type, int16_t* pointage) {
  *type = item->typeCode;
  if (const LineItem* line = asLine(item)) *pointage = line->pointage;
  else if (item->kind == ItemKind::Bezier) *pointage = static_cast<const BezierItem*>(item)->pointage;
}

}  // namespace

// ---------------------------------------------------------------- shared steps

void setLineGeometry(LineItem* line, const SegmentGeom& geometry) {
  // The old length has to be read before the geometry is overwritten, because the bridges are
  // redistributed from the previous length to the new one.
  const float previous = line->geometry.length;
  line->geometry = geometry;
  if (line->bridges || line->bridgeMode) distributeBridges(1, previous, *line);
}

// Replaces the curve by its straight chord; the control points are lost. The caller's pointer is
// exchanged, so pointers to the old item are invalid afterwards. Null and other kinds are left as
// they are.
void bezierToLine(Item** item) {
  if (!item || !*item || (*item)->kind != ItemKind::Bezier) return;
  const BezierItem* curve = static_cast<const BezierItem*>(*item);
  LineItem* line = newItemOf<LineItem>();
  line->number = curve->number;
  line->typeCode = curve->typeCode;
  line->subtype = curve->subtype;
  line->pen = curve->pen;
  line->pointage = curve->pointage;
  line->geometry = straightSegment(curve->start, curve->end);
  // The curve's fields must all be copied before this point, since curve points into the item
  // being freed.
  freeItem(item);
  *item = line;
}

// True means that *item is now a Bezier, converted or already one; false leaves the item untouched
// and still owned by the caller.
bool lineToBezier(Item** item) {
  if (!item || !*item) return false;
  if ((*item)->kind == ItemKind::Bezier) return true;
  const LineItem* line = asLine(*item);
  if (!line) return false;
  BezierItem* curve = newItemOf<BezierItem>();
  bezierFromSegmentItem(*line, *curve);
  curve->subtype = line->subtype;
  curve->pen = line->pen;
  freeItem(item);
  *item = curve;
  return true;
}

// The arc comes from RADIUS, or from THROUGH when no radius is given. It is computed before the
// item is touched, so a bad parameter leaves the item as it was. The sign of the radius gives the
// direction: positive runs counterclockwise, negative clockwise.
bool rebuildMergedArc(Point2D from, Point2D to, Item** item) {
  EngineGlobals& g = globals();
  SegmentGeom arc;
  if (has(kOptionRadius)) {
    float r = 0.0f;
    if (!getLengthParam(g, kOptionRadius, currentUnitScale(), r)) return false;
    const float h = hypotLength(to - from) / 2.0f;
    // h is half the chord. A chord longer than the diameter has no such arc, and coinciding end
    // points would make the normal below divide by zero.
    if (h > std::fabs(r) + kTolerance || h < kTolerance) {
      setStatus(status::UILCON);
      return false;
    }
    // k is the distance from the chord to the centre. Near a half circle it is set to 0, as r * r
    // - h * h could be slightly negative there. With a chord of 6 and radius 5, h is 3 and k is 4.
    const float k = std::fabs(std::fabs(r) - h) <= kTolerance ? 0.0f : std::sqrt(r * r - h * h);
    // The left normal of the chord: a counterclockwise arc of at most half
    // a turn has its centre on the left, a clockwise one on the right.
    const Point2D n{-(to.y - from.y) / (2.0f * h), (to.x - from.x) / (2.0f * h)};
    // From (0,0) to (6,0) with radius 5 the normal is (0,1) and the centre (3,4), which gives the
    // short arc. NEAR flips the side: the centre becomes (3,-4) and the same direction now takes
    // the long way round.
    float side = r > 0.0f ? 1.0f : -1.0f;
    if (has(kOptionNear)) side = -side;
    const Point2D middle = midPoint(from, to);
    const Point2D centre{middle.x + side * k * n.x, middle.y + side * k * n.y};
    LineFields fields;
    makeArcFields(&fields, from, to, centre, std::fabs(r), r > 0.0f ? 1.0f : -1.0f, false);
    arc = fields.geometry;
  } else if (has(kOptionThrough)) {
    Point2D through;
    if (!getPointParam(g, kOptionThrough, currentUnitScale(), through)) return false;
    arcThroughThreePoints(from, through, to, arc);
  } else {
    setStatus(status::UIDMIS);
    return false;
  }
  // A Bezier becomes a line item first, because only a line item can hold the arc; its temporary
  // chord is overwritten at once.
  bezierToLine(item);
  LineItem* line = asLine(*item);
  if (!line) {
    setStatus(status::UILDAT);
    return false;
  }
  setLineGeometry(line, arc);
  return true;
}

// The undo record is taken before the replacement, while the section still holds the old item. On
// true the item must not be freed by the caller; on false the caller still owns it.
bool putBackChangedItem(Item* item, const SectionCursor& cursor) {
  EngineContext* workspace = currentWorkspace();
  if (workspace) saveElementGraphic(workspace, cursor, *item);
  if (!replaceItem(item, cursor)) return false;
  drawNewItemsInView(currentView(), cursor, item->number, item->number);
  return true;
}

// Takes the item over whatever the outcome: it is stored, or freed here. Callers must not touch
// their pointer afterwards.
bool storeMergedItem(Item* item) {
  EngineContext* workspace = currentWorkspace();
  SectionCursor cursor;
  int16_t number = 0;
  (void)resolveItemRefParam(workspace, &cursor, &number);
  // The reference is resolved again, and the item is stored only if it still names the same
  // number. A status already set is kept; otherwise UILNEX is reported.
  if (!statusBlank() || number != item->number || !putBackChangedItem(item, cursor)) {
    if (statusBlank()) setStatus(status::UILNEX);
    freeItem(&item);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- handlers

void mergeArc(const CommandCall&) {
  ItemRefTarget target;
  if (!fetchItemRef(&target)) return;
  Point2D from;
  Point2D to;
  if (!readPoint(kOptionFrom, &from) || !readPoint(kOptionTo, &to) ||
      !rebuildMergedArc(from, to, &target.item)) {
    freeItem(&target.item);
    return;
  }
  (void)storeMergedItem(target.item);
}

void mergeBezier(const CommandCall&) {
  ItemRefTarget target;
  if (!fetchItemRef(&target)) return;
  Point2D c1;
  Point2D c2;
  Point2D from;
  Point2D to;
  // For a line this only carries the attributes over: both end points and both control points are
  // replaced below.
  if (!lineToBezier(&target.item)) {
    setStatus(status::UILDAT);
  } else if (readPoint(kOptionControl1, &c1) && readPoint(kOptionControl2, &c2) && readPoint(kOptionFrom, &from) &&
             readPoint(kOptionTo, &to)) {
    BezierItem* curve = static_cast<BezierItem*>(target.item);
    curve->start = from;
    curve->control1 = c1;
    curve->control2 = c2;
    curve->end = to;
    (void)storeMergedItem(target.item);
    return;
  }
  freeItem(&target.item);
}

void mergeLine(const CommandCall&) {
  EngineView* view = currentView();
  ItemRefTarget target;
  if (!fetchItemRef(&target)) return;
  // The view can be read without a null test because fetchItemRef has already refused a missing
  // one.
  const int16_t savedNext = view->viewItemNumber;
  const int16_t savedStep = view->viewNumberStep;
  const uint8_t savedNumbering = view->flags[1];
  EngineGlobals& g = globals();
  // The longest of the item and the two others gives the attributes.
  int16_t type = 0;
  int16_t pointage = 0;
  lineTypeOf(target.item, &type, &pointage);
  float longest = itemLengthOf(target.item);
  // The leading item references: a number pair (first and last) per value.
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  // Two references holding four numbers give a stride of 2, so the loop reads numbers 0 and 2, the
  // first of each pair.
  const int stride = slot.textCount > 0 ? std::max(1, slot.numberCount / slot.textCount) : 1;
  for (int k = 0; k < 2 && k * stride < slot.numberCount; ++k) {
    int16_t number = 0;
    if (!getItemNumber(g, slot.firstNumber + k * stride, number)) {
      freeItem(&target.item);
      return;
    }
    Item* other = nullptr;
    // The other items are looked up in the section of the ITEMREF item and are only read for their
    // length, type and pointage.
    if (!getItemByNumber(target.cursor, number, &other).isBlank() || !other) {
      freeItem(&other);
      freeItem(&target.item);
      return;
    }
    // Only a strictly longer item takes over, so on a tie the earlier one wins, beginning with the
    // ITEMREF item. Lengths 40, 55 and 55 give the attributes of the second.
    if (const float length = itemLengthOf(other); length > longest) {
      longest = length;
      lineTypeOf(other, &type, &pointage);
    }
    freeItem(&other);
  }
  Point2D from;
  Point2D to;
  if (!readPoint(kOptionFrom, &from) || !readPoint(kOptionTo, &to)) {
    freeItem(&target.item);
    return;
  }
  bezierToLine(&target.item);
  LineItem* line = asLine(target.item);
  if (!line) {
    setStatus(status::UILDAT);
    freeItem(&target.item);
    return;
  }
  // Type and pointage come from the longest item; number, subtype and pen remain those of the
  // ITEMREF item.
  line->typeCode = type;
  line->pointage = pointage;
  setLineGeometry(line, straightSegment(from, to));
  if (!storeMergedItem(target.item)) return;
  // The numbering state saved at the start is put back only when the flag is zero after the store.
  if (!view->flags[1]) {
    view->viewItemNumber = savedNext;
    view->viewNumberStep = savedStep;
    view->flags[1] = savedNumbering;
  }
}

namespace {

// One listed line or Bezier with the section it came from.
struct ChainPiece {
  Item* item = nullptr;
  SectionCursor cursor;
};

Point2D pieceStart(const Item* item) { return curveItemStart(*item); }
Point2D pieceEnd(const Item* item) { return curveItemEnd(*item); }

// Orders the pieces end to end from the point, reversing those that run the
// other way; false when they do not form one chain.
bool orderChain(Point2D from, std::vector<ChainPiece>* pieces) {
  std::vector<ChainPiece> ordered;
  Point2D at = from;
  while (!pieces->empty()) {
    bool found = false;
    for (size_t i = 0; i < pieces->size(); ++i) {
      Item* item = (*pieces)[i].item;
      const bool forward = hypotLength(at - pieceStart(item)) <= kTolerance;
      // The start is tested first, so a piece with both ends at the current point is not reversed.
      if (!forward && hypotLength(at - pieceEnd(item)) > kTolerance) continue;
      if (!forward) reverseItem(*item);
      at = pieceEnd(item);
      ordered.push_back((*pieces)[i]);
      pieces->erase(pieces->begin() + static_cast<long>(i));
      found = true;
      break;
    }
    if (!found) {
      // The pieces already taken go back into the list so that the caller can free every one of
      // them; those reversed stay reversed.
      pieces->insert(pieces->end(), ordered.begin(), ordered.end());
      return false;
    }
  }
  *pieces = std::move(ordered);
  return true;
}

}  // namespace

void mergeSections(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!currentWorkspace() || !view) return setStatus(status::UWSCUR);
  Point2D from;
  if (!readPoint(kOptionFrom, &from)) return;
  ItemListEntry* list = getItemListParam(g, kLeadingArgument, 0, view->targetCursor);
  if (!list) {
    if (statusBlank()) setStatus(status::UIDMIS);
    return;
  }
  std::vector<ChainPiece> pieces;
  for (ItemListEntry* entry = list; entry; entry = entry->next) {
    for (NumberRange* range = entry->ranges; range; range = range->next) {
      for (int16_t n = entryNumberAtOrAfter(entry->cursor.section, range->first);
           n != kNoItemNumber && n <= range->last; n = entryNumberAtOrAfter(entry->cursor.section, n + 1)) {
        Item* item = nullptr;
        if (!getItemByNumber(entry->cursor, n, &item).isBlank() || !item) {
          // A number that cannot be read is skipped. Its status must be cleared, or the blank test
          // after the join would fail because of it.
          engineStatus().statusCode.clear();
          continue;
        }
        if (item->kind == ItemKind::Bezier || asLine(item)) {
          pieces.push_back({item, entry->cursor});
        } else {
          freeItem(&item);
        }
      }
    }
  }
  // The list can go now, as each piece holds its own copy of the cursor.
  releaseItemList(&list);
  auto release = [&pieces] {
    for (ChainPiece& piece : pieces) freeItem(&piece.item);
  };
  if (!orderChain(from, &pieces)) {
    release();
    return setStatus(kNotEndToEnd);
  }
  // An empty list also counts as a chain, so both no piece and a single piece end here without an
  // error status.
  if (pieces.size() < 2) return release();
  ChainPiece& first = pieces.front();
  ChainPiece& last = pieces.back();
  // The chain's pieces were read in their section's own direction; the join
  // takes the last piece first, running into the first.
  Item* a = copyItem(last.item);
  // The join works on copies of its own and may exchange them, so release can still free every
  // piece. Pieces between the first and the last serve only to prove the chain and are not written
  // back.
  Item* b = copyItem(first.item);
  joinItemsAtCorner(&a, &b);
  if (!statusBlank() || !a || !b) {
    freeItem(&a);
    freeItem(&b);
    return release();
  }
  if (!putBackChangedItem(b, first.cursor)) freeItem(&b);
  if (!putBackChangedItem(a, last.cursor)) freeItem(&a);
  release();
}

void addMergeCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("MERGEARC")), &mergeArc);
  table.set(handlerSlot(commandCodeOf("MERGEBEZ")), &mergeBezier);
  table.set(handlerSlot(commandCodeOf("MERGELINE")), &mergeLine);
  table.set(handlerSlot(commandCodeOf("MERGESECT")), &mergeSections);
}

}  // namespace engine
