#include "frontend/selection_move_entries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/param_report.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/dimensions/leader_label.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/polygons.h"
#include "engine/item_commands/window_drags.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/section_tree_services.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/undo/merge_edits.h"
#include "frontend/entry_forms.h"
#include "frontend/hint_entries.h"
#include "frontend/selection_entries.h"
#include "frontend/selection_pick_entries.h"
#include "frontend/item_geometry_entries.h"

namespace engine {

namespace {

constexpr int16_t kClassPrintSection = 910;
constexpr int32_t kFileWindowType9 = 9;
constexpr float kTwoPi = 6.28318530718f;

bool isSpecialClass(int16_t c) {
  return c == 906 || c == 907 || c == 991 || (c >= 1001 && c <= 1999);
}
bool isGraphicClass(int16_t c) {
  return c == 911 || c == 991 || c == 992;
}
bool isCurve(const Item* item) {
  return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
}

Transform2D translation(float dx, float dy) {
  Transform2D t = identityTransform();
  t.ox = dx;
  t.oy = dy;
  return t;
}

// A copy of the list with the transform applied.
Item* transformedCopy(const Item* items, const Transform2D& t) {
  Item* copy = copyItemList(items);
  transformItemList(t, copy);
  return copy;
}

// The box of the drawn items of a list.
BoundingBox boxOfItems(const Item* items) {
  BoundingBox box;
  resetBox(&box);
  for (const Item* item = items; item; item = item->next) {
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) continue;
    BoundingBox one;
    engineItemBox(item, &one);
    if (one.xmin <= one.xmax) {
      box.xmin = std::min(box.xmin, one.xmin);
      box.xmax = std::max(box.xmax, one.xmax);
      box.ymin = std::min(box.ymin, one.ymin);
      box.ymax = std::max(box.ymax, one.ymax);
    }
  }
  return box;
}

bool boxIsEmpty(const BoundingBox& box) {
  return box.xmin > box.xmax || box.ymin > box.ymax;
}

// The one resizable item of a selection: a section of class 910 or a file
// window of type 9 as its only entry.
const Item* resizableEntry(const Item* selection) {
  if (!selection || selection->next) return nullptr;
  if (selection->kind == ItemKind::Section && selection->typeCode == kClassPrintSection) return selection;
  if (selection->kind == ItemKind::FileWin &&
      static_cast<const FileWinItem*>(selection)->fileType == kFileWindowType9)
    return selection;
  return nullptr;
}

std::string number(float designValue, float unitFactor) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", designValue / (unitFactor > 0.0f ? unitFactor : 1.0f));
  const bool inch = std::fabs(unitFactor - 25.4f) <= kPointTolerance;
  return std::string(text) + (inch ? "*#I" : "*#M");
}

std::string referenceText(EngineContext* workspace, EngineView* view, const Item* selection) {
  std::string text;
  if (engineFormatSelectionShort(workspace, view, selection, &text) != 0) text.clear();
  return text;
}

float unitFactorOf(const EngineContext* workspace) {
  return workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
}

float roundTo(float value, float step) {
  return step > 0.0f ? std::round(value / step) * step : value;
}

// The side of a box a handle moves: -1 the low side, 1 the high side, 0
// neither, along x and y.
void handleSides(int handle, int* sx, int* sy) {
  *sx = *sy = 0;
  switch (handle) {
    case 2:
      *sx = -1;
      break;
    case 3:
      *sx = 1;
      break;
    case 4:
      *sy = 1;
      break;
    case 5:
      *sy = -1;
      break;
    case 6:
      *sx = -1, *sy = -1;
      break;
    case 7:
      *sx = 1, *sy = -1;
      break;
    case 8:
      *sx = -1, *sy = 1;
      break;
    case 9:
      *sx = 1, *sy = 1;
      break;
    default:
      break;
  }
}

Point2D handlePoint(const BoundingBox& box, int sx, int sy) {
  const float cx = (box.xmin + box.xmax) / 2.0f, cy = (box.ymin + box.ymax) / 2.0f;
  return Point2D{sx < 0 ? box.xmin : sx > 0 ? box.xmax : cx, sy < 0 ? box.ymin : sy > 0 ? box.ymax : cy};
}

}  // namespace

// ---- where the pointer stands ----

bool enginePickInSelection(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point,
                           float tolerance) {
  if (!selection) return false;
  Item* expanded = engineExpandSelection(workspace, view, selection);
  bool on = false;
  for (const Item* item = expanded; item && !on; item = item->next) {
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) continue;
    on = engineItemDistance(point, item) <= tolerance;
  }
  freeItemList(&expanded);
  return on;
}

int engineToggleDuplicateAt(EngineContext*, const Point2D*, float) {
  return 0;
}

int engineDuplicateOverlayCount(EngineContext*) {
  return 0;
}

float handleZoneWidth(float tolerance, float halfSize) {
  return gripSize(tolerance, halfSize);
}

int handleOfBox(const BoundingBox& box, Point2D p, float tolerance, bool onItem) {
  if (boxIsEmpty(box)) return kHandleNone;
  const int handle = windowBoxHandle(box, p, tolerance);
  return handle == kHandleInside && onItem ? kHandleNone : handle;
}

bool engineResizableBox(EngineContext* workspace, EngineView* view, const Item* selection, bool useBox,
                        const BoundingBox& given, BoundingBox* box) {
  if (useBox) {
    *box = given;
    return !boxIsEmpty(given);
  }
  if (!resizableEntry(selection)) return false;
  Item* expanded = engineExpandSelection(workspace, view, selection);
  *box = boxOfItems(expanded);
  freeItemList(&expanded);
  return !boxIsEmpty(*box);
}

bool engineHandlePressed(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point,
                         bool useBox, const BoundingBox& given, float tolerance) {
  BoundingBox box;
  if (!engineResizableBox(workspace, view, selection, useBox, given, &box)) return false;
  return point.x >= box.xmin - tolerance && point.x <= box.xmax + tolerance &&
         point.y >= box.ymin - tolerance && point.y <= box.ymax + tolerance;
}

int engineHandleAt(EngineContext* workspace, EngineView* view, const Item* selection, Point2D point,
                   float tolerance, bool useBox, const BoundingBox& given) {
  BoundingBox box;
  if (!engineResizableBox(workspace, view, selection, useBox, given, &box)) return kHandleNone;
  return handleOfBox(box, point, tolerance,
                     enginePickInSelection(workspace, view, selection, point, tolerance));
}

// ---- a move ----

ResizeRecord::~ResizeRecord() {
  freeItemList(&items);
}
ScaleRecord::~ScaleRecord() {
  freeItemList(&items);
}

void engineNewDragInfo(DragRecord* record) {
  if (!record) return;
  initDragInfo(record);
  record->copyOption = 0;
}

void engineInitDragInfo(EngineContext* workspace, EngineView* view, DragRecord* record) {
  if (!record) return;
  callEntry(kContext, workspace, view, [&] { resetDragInfo(record); });
}

DragStateRecord::~DragStateRecord() {
  releaseItemList(&entries);
}

int engineResetDragState(DragStateRecord* record) {
  if (!record) return 0;
  std::vector<BoundingBox>().swap(record->rectangles);
  releaseItemList(&record->entries);
  record->counters[0] = record->counters[1] = 0;
  record->flag = 0;
  return 1;
}

DragItemRecord::~DragItemRecord() {
  freeItem(&item);
}

bool engineCommitDragItem(EngineContext* workspace, EngineView* view, DragItemRecord* record) {
  if (!workspace || !record || !record->item || !record->cursor.section) return false;
  return callEntry(kContext, workspace, view, [&] {
    ItemTreeNode* section = record->cursor.section;
    Item* copy = copyItem(record->item);
    copy->next = nullptr;
    bool committed = false;
    if (record->kind == kDragItemMade) {
      insertAtCursorInWorkspace(workspace, copy, record->cursor, nullptr);
      committed = engineStatus().statusCode.isBlank();
    } else if (findItem(section, record->item->number) != nullptr) {
      committed = replaceItemEntry(workspace, section, copy);
      if (!committed) freeItem(&copy);
    } else {
      freeItem(&copy);
    }
    if (committed) record->changed = 1;
    return committed;
  });
}

bool engineCopyItemToCursor(EngineContext* workspace, EngineView* view, const Item* item,
                            const SectionCursor& cursor, DragItemRecord* record) {
  if (!workspace || !item || !cursor.section) return false;
  return callEntry(kContext, workspace, view, [&] {
    Item* copy = copyItem(item);  // a text's string is copied with it
    copy->next = nullptr;
    const int next = lastEntryNumber(cursor.section) + 100;
    if (next > kLastItemNumber) {
      freeItem(&copy);
      return false;
    }
    copy->number = static_cast<int16_t>(next);
    insertAtCursorInWorkspace(workspace, copy, cursor, nullptr);
    const bool done = engineStatus().statusCode.isBlank();
    if (done && record) record->changed = 1;
    return done;
  });
}

void engineInitSelectInfo(EngineContext* workspace, EngineView* view, DragRecord* record) {
  if (!record) return;
  callEntry(kContext, workspace, view, [&] {
    freeItemList(&record->items);
    initDragInfo(record);
    record->copyOption = 0;
    (void)setDragRecordLimits(record, 0, 0, 0);
  });
}

void engineAddDragPoint(EngineContext* workspace, EngineView* view, DragRecord* record, Point2D point) {
  if (!record) return;
  callEntry(kContext, workspace, view, [&] {
    const Item* last = record->items;
    while (last && last->next) last = last->next;
    const LineItem* previous = asLine(last);
    LineItem* mark = makeLine(point, point);
    mark->geometry.radius = -1.0f;
    mark->geometry.length = previous ? hypotLength(point - previous->geometry.end) : 0.0f;
    mark->number = static_cast<int16_t>(last ? std::min(last->number + 100, 30000) : 100);
    appendItem(&record->items, mark);
  });
}

float engineDragPointStep(EngineContext* workspace, EngineView* view, DragRecord* record, Point2D point,
                          bool restore) {
  if (!record) return 0.0f;
  return callEntryKeeping(kContext, workspace, view, restore, [&] {
    Item* before = nullptr;
    Item* last = record->items;
    while (last && last->next) {
      before = last;
      last = last->next;
    }
    LineItem* mark = asLine(last);
    if (!mark) {
      mark = makeLine(point, point);
      mark->geometry.radius = -1.0f;
      mark->number = 100;
      appendItem(&record->items, mark);
    }
    const LineItem* previous = asLine(before);
    mark->geometry.start = mark->geometry.end = point;
    mark->geometry.length = previous ? hypotLength(point - previous->geometry.end) : 0.0f;
    return mark->geometry.length;
  });
}

Item* engineDragItemStep(EngineContext* workspace, EngineView* view, const DragRecord* record, Point2D point,
                         bool restore) {
  return callEntryKeeping(kContext, workspace, view, restore, [&]() -> Item* {
    return record && record->items ? dragFeedback(workspace, *record, point) : nullptr;
  });
}

void engineExplodeDragItem(EngineContext* workspace, EngineView* view, DragRecord* record, bool restore) {
  callEntryKeeping(kContext, workspace, view, restore, [&] {
    if (record) {
      Item* list = record->items;
      record->items = nullptr;
      while (list) {
        Item* item = list;
        list = item->next;
        item->next = nullptr;
        Item* pieces = nullptr;
        (void)explodeItem(workspace, view, false, item, &pieces);
        (void)appendItemChain(pieces, &record->items);
      }
      engineStatus().statusCode.clear();
    }
    if (workspace) std::vector<uint8_t>().swap(workspace->scratch);
  });
}

int engineToggleListItem(EngineContext* workspace, EngineView* view, const SectionCursor& cursor, int16_t number,
                         ItemList* list) {
  if (!list) return 0;
  return callEntry(kContext, workspace, view, [&] { return toggleItemListElement(cursor, number, list); });
}

namespace {

// Whether the list selects the item of that number of the section.
bool listSelects(const ItemList& list, const ItemTreeNode* section, int16_t number) {
  for (const ItemListEntry* e = list.first; e; e = e->next) {
    if (e->cursor.section != section) continue;
    for (const NumberRange* r = e->ranges; r; r = r->next)
      if (number >= r->first && number <= r->last) return true;
  }
  return false;
}

// Adds the item to the record unless it selects it already: 1 when added.
int markInRecord(const SectionCursor& cursor, int16_t number, ItemList* record) {
  if (listSelects(*record, cursor.section, number)) return 0;
  return toggleItemListElement(cursor, number, record) == 1 ? 1 : 0;
}

}  // namespace

int engineMarkItemsInRecord(EngineContext* workspace, EngineView* view, const Item* items, const SectionCursor& cursor,
                            ItemList* record) {
  if (!record || !cursor.section) return 0;
  return callEntry(kContext, workspace, view, [&] {
    int added = 0;
    for (const Item* item = items; item; item = item->next)
      if (item->kind != ItemKind::End) added += markInRecord(cursor, item->number, record);
    return added;
  });
}

int engineMarkItemListInRecord(EngineContext* workspace, EngineView* view, const ItemListEntry* list,
                               ItemList* record) {
  if (!record) return 0;
  return callEntry(kContext, workspace, view, [&] {
    int added = 0;
    for (const ItemListEntry* e = list; e; e = e->next) {
      if (!e->cursor.section) continue;
      for (const NumberRange* r = e->ranges; r; r = r->next)
        for (int n = itemNumberAtOrAfter(e->cursor.section, std::max<int>(r->first, 1));
             n < kNoItemNumber && n <= r->last; n = nextItemNumber(e->cursor.section, n))
          added += markInRecord(e->cursor, static_cast<int16_t>(n), record);
    }
    return added;
  });
}

void engineFreeSelectToolItems(DragRecord* record) {
  if (!record) return;
  ItemListPtr owned(record->items);
  record->items = nullptr;
}

bool setDragRecordLimits(DragRecord* record, int32_t limit, int16_t first, int16_t second) {
  if (!record) return false;
  record->limit = limit;
  record->firstLimit = first;
  record->secondLimit = second;
  record->limitValue = 0;
  return true;
}

void engineBeginDrag(EngineContext* workspace, EngineView* view, DragRecord* record, const Item* selection,
                     Point2D start) {
  if (!record) return;
  freeItemList(&record->items);
  record->items = engineExpandSelection(workspace, view, selection);
  record->kind = record->items ? kDragMove : kDragNone;
  record->referencePoint = start;
}

Item* engineDragPreview(EngineContext* workspace, EngineView* view, const DragRecord* record, Point2D point) {
  if (!record || !record->items) return nullptr;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  return dragFeedback(workspace, *record, point);
}

// ---- the commands of a move, a copy and an offset ----

namespace {

std::string groupCommand(std::string_view verb, std::string_view reference, std::string_view motion) {
  if (!isSpliceableCommandText(reference) || !isSpliceableCommandText(motion)) return {};
  std::string command(verb);
  command.append(reference).append(" ").append(motion);
  return command;
}

}  // namespace

std::string engineMoveSelection(std::string_view reference, std::string_view motion) {
  return groupCommand("trans ", reference, motion);
}

std::string engineCopySelection(std::string_view reference, std::string_view motion) {
  return groupCommand("dup ", reference, motion);
}

std::string engineOffsetSelection(std::string_view reference, Point2D offset, float unitFactor) {
  const float f = unitFactor > 0.0f ? unitFactor : 1.0f;
  return engineMoveSelection(reference, "group by " + number(offset.x, f) + " " + number(offset.y, f));
}

// ---- resizing and scaling ----

int engineBeginResize(EngineContext* workspace, EngineView* view, const Item* selection, Point2D anchor,
                      float tolerance, float snapLength, float marginX, float marginY, ResizeRecord* record) {
  if (!record || !resizableEntry(selection)) return 0;
  freeItemList(&record->items);
  record->items = engineExpandSelection(workspace, view, selection);
  record->box = boxOfItems(record->items);
  if (boxIsEmpty(record->box)) {
    freeItemList(&record->items);
    return 0;
  }
  record->anchor = anchor;
  record->point = anchor;
  record->tolerance = tolerance;
  record->snapLength = snapLength;
  record->marginX = marginX;
  record->marginY = marginY;
  record->handle = handleOfBox(record->box, anchor, tolerance, false);
  record->reference = referenceText(workspace, view, selection);
  record->unitFactor = unitFactorOf(workspace);
  return 1;
}

int engineBeginScale(EngineContext* workspace, EngineView* view, const Item* selection, Point2D anchor,
                     float tolerance, ScaleRecord* record) {
  if (!record) return 0;
  freeItemList(&record->items);
  record->success = 0;
  BoundingBox box;
  if (!engineSelectionScalable(workspace, view, selection, &box)) return 0;
  record->items = engineExpandSelection(workspace, view, selection);
  record->box = box;
  record->point = anchor;
  record->tolerance = tolerance;
  record->handle = handleOfBox(box, anchor, tolerance, false);
  record->reference = referenceText(workspace, view, selection);
  record->unitFactor = unitFactorOf(workspace);
  record->success = record->handle != kHandleNone ? 1 : 0;
  return record->success;
}

void engineResizePreview(EngineContext*, EngineView*, const DeviceArea*, Point2D point, float,
                         float snapLength, const std::vector<std::string>&, const std::string&,
                         ResizeRecord* record, std::string* command, Item** preview) {
  if (!record || !record->items) return;
  const float f = record->unitFactor;
  if (record->handle == kHandleInside || record->handle == kHandleNone) {
    const float dx = point.x - record->point.x, dy = point.y - record->point.y;
    if (command) *command = "TRANS " + record->reference + " GROUP BY " + number(dx, f) + "," + number(dy, f);
    if (preview) *preview = transformedCopy(record->items, translation(dx, dy));
    return;
  }
  int sx = 0, sy = 0;
  handleSides(record->handle, &sx, &sy);
  const BoundingBox& b = record->box;
  // The fixed corner (or side) lies opposite the handle; the moved sides go
  // by the displacement rounded to the snap length.
  const Point2D fixed = handlePoint(b, -sx, -sy);
  const float width = b.xmax - b.xmin, height = b.ymax - b.ymin;
  const float dx = roundTo(point.x - record->anchor.x, snapLength);
  const float dy = roundTo(point.y - record->anchor.y, snapLength);
  const float newWidth = std::max(width + sx * dx, record->tolerance);
  const float newHeight = std::max(height + sy * dy, record->tolerance);
  const float kx = sx != 0 && width > 0.0f ? newWidth / width : 1.0f;
  const float ky = sy != 0 && height > 0.0f ? newHeight / height : 1.0f;
  if (command) {
    char factors[64];
    std::snprintf(factors, sizeof factors, "%.6f,%.6f", kx, ky);
    *command = "TRANS " + record->reference + " GROUP STRETCH " + factors + " ABOUT " + number(fixed.x, f) +
               "," + number(fixed.y, f);
  }
  if (preview) {
    Transform2D t = identityTransform();
    t.a = kx;
    t.d = ky;
    t.ox = fixed.x - kx * fixed.x;
    t.oy = fixed.y - ky * fixed.y;
    *preview = transformedCopy(record->items, t);
  }
}

void engineScalePreview(EngineContext*, EngineView*, const DeviceArea*, Point2D point, float tolerance,
                        ScaleRecord* record, std::string* command, Item** preview) {
  if (!record || !record->items || !record->success) return;
  const float f = record->unitFactor;
  if (record->handle == kHandleInside) {
    const float dx = point.x - record->point.x, dy = point.y - record->point.y;
    if (command) *command = "TRANS " + record->reference + " GROUP BY " + number(dx, f) + "," + number(dy, f);
    if (preview) *preview = transformedCopy(record->items, translation(dx, dy));
    return;
  }
  int sx = 0, sy = 0;
  handleSides(record->handle, &sx, &sy);
  const Point2D fixed = handlePoint(record->box, -sx, -sy);
  const Point2D pressed = handlePoint(record->box, sx, sy);
  const float factor = groupScaleFactor(point, fixed, pressed, tolerance);
  if (command) {
    char text[32];
    std::snprintf(text, sizeof text, "%8.6f", factor);
    *command = "TRANS " + record->reference + " GROUP SCALE " + text + " ABOUT " + number(fixed.x, f) + "," +
               number(fixed.y, f);
  }
  if (preview) {
    Transform2D t = identityTransform();
    t.a = t.d = factor;
    t.ox = fixed.x - factor * fixed.x;
    t.oy = fixed.y - factor * fixed.y;
    *preview = transformedCopy(record->items, t);
  }
}

void engineReleaseResizeRecord(EngineView*, ResizeRecord* record) {
  if (record) freeItemList(&record->items);
}

void engineReleaseScaleRecord(EngineView*, ScaleRecord* record) {
  if (!record) return;
  freeItemList(&record->items);
  record->success = 0;
}

int engineDragLeaderLabels(EngineContext* workspace, EngineView* view, const Item* selection, Point2D anchor,
                           Point2D point, float tolerance, Item** out, Point2D* outPoint) {
  if (out) *out = nullptr;
  if (!workspace) return 0;
  return callEntry(kContext, workspace, view, [&] {
    Point2D moved = point;
    const int32_t hold = dragLeaderLabels(workspace, workspace->currentSection.section, selection, anchor, point,
                                          tolerance, out, &moved);
    if (outPoint) *outPoint = moved;
    return hold;
  });
}

// ---- what the selection holds ----

namespace {

// Walks what the selection stands for with the class of the innermost
// enclosing selected section (0 outside sections).
template <typename Visit>
void walkExpanded(EngineContext* workspace, EngineView* view, const Item* selection, Visit&& visit) {
  Item* expanded = engineExpandSelection(workspace, view, selection);
  std::vector<int16_t> classes;
  for (const Item* item = expanded; item; item = item->next) {
    if (item->kind == ItemKind::Section) {
      visit(item, classes.empty() ? int16_t(0) : classes.back());
      classes.push_back(item->typeCode);
      continue;
    }
    if (item->kind == ItemKind::End) {
      if (!classes.empty()) classes.pop_back();
      continue;
    }
    visit(item, classes.empty() ? int16_t(0) : classes.back());
  }
  freeItemList(&expanded);
}

bool insideSpecial(const std::vector<int16_t>& stack) {
  return std::any_of(stack.begin(), stack.end(), isSpecialClass);
}

}  // namespace

bool engineSelectionIsGeometry(EngineContext* workspace, EngineView* view, const Item* selection) {
  if (!selection) return false;
  bool geometry = true, any = false;
  for (const Item* entry = selection; entry; entry = entry->next)
    if (entry->kind == ItemKind::Section && isSpecialClass(entry->typeCode)) return false;
  walkExpanded(workspace, view, selection, [&](const Item* item, int16_t enclosing) {
    if (item->kind == ItemKind::Section) {
      if (isSpecialClass(item->typeCode)) geometry = false;
      return;
    }
    if (isSpecialClass(enclosing) || !isCurve(item)) geometry = false;
    any = true;
  });
  return geometry && any;
}

bool engineSelectionHasNoGeometry(EngineContext* workspace, EngineView* view, const Item* selection) {
  if (!selection) return false;
  bool none = true;
  std::vector<int16_t> stack;
  Item* expanded = engineExpandSelection(workspace, view, selection);
  for (const Item* item = expanded; item; item = item->next) {
    if (item->kind == ItemKind::Section) {
      stack.push_back(item->typeCode);
    } else if (item->kind == ItemKind::End) {
      if (!stack.empty()) stack.pop_back();
    } else if (!insideSpecial(stack) && isCurve(item)) {
      none = false;
    }
  }
  freeItemList(&expanded);
  return none;
}

bool engineSelectionScalable(EngineContext* workspace, EngineView* view, const Item* selection,
                             BoundingBox* box) {
  if (!selection) return false;
  bool refused = false, annotation = false;
  BoundingBox scalable;
  resetBox(&scalable);
  std::vector<int16_t> stack;
  Item* expanded = engineExpandSelection(workspace, view, selection);
  for (const Item* item = expanded; item; item = item->next) {
    if (item->kind == ItemKind::Section) {
      const int16_t c = item->typeCode;
      if (c >= 900 && c <= 999 && !isGraphicClass(c)) refused = true;
      if (isGraphicClass(c)) annotation = true;
      stack.push_back(c);
      continue;
    }
    if (item->kind == ItemKind::End) {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    const bool inGraphic = std::any_of(stack.begin(), stack.end(), isGraphicClass);
    if (isCurve(item) && !inGraphic) refused = true;
    if (item->kind == ItemKind::Text || item->kind == ItemKind::Arrow || item->kind == ItemKind::Image ||
        inGraphic)
      annotation = true;
    BoundingBox one;
    engineItemBox(item, &one);
    if (!boxIsEmpty(one)) {
      scalable.xmin = std::min(scalable.xmin, one.xmin);
      scalable.xmax = std::max(scalable.xmax, one.xmax);
      scalable.ymin = std::min(scalable.ymin, one.ymin);
      scalable.ymax = std::max(scalable.ymax, one.ymax);
    }
  }
  freeItemList(&expanded);
  const bool yes = !refused && annotation && !boxIsEmpty(scalable);
  if (yes && box) *box = scalable;
  return yes;
}

int engineSelectionPartNumber(EngineContext* workspace, const Item*) {
  return workspace && workspace->partCount > 0 && workspace->currentPartNumber > 0
             ? workspace->currentPartNumber
             : 0;
}

// ---- the lasso ----

Item* engineRectanglePolygon(Point2D first, Point2D second) {
  Item* list = nullptr;
  const Point2D corners[4] = {first, {second.x, first.y}, second, {first.x, second.y}};
  for (int i = 0; i < 4; ++i) (void)engineMakeLineBetween(corners[i], corners[(i + 1) % 4], &list);
  return list;
}

void engineClassifyLasso(EngineContext* workspace, EngineView* view, const Item* polygon, Item** inside,
                         Item** startInside, Item** endInside) {
  for (Item** slot : {inside, startInside, endInside})
    if (slot) *slot = nullptr;
  if (!polygon || !workspace) return;
  AreaPick pick;
  pick.polygon = polygon;
  pick.insideMode = 1;
  pick.kinds.fill(1);
  const std::vector<int16_t> wholly = enginePickEntriesInArea(workspace, view, pick);
  // The corners of the polygon, for the end tests.
  AreaPick crossing = pick;
  crossing.insideMode = 0;
  const std::vector<int16_t> touched = enginePickEntriesInArea(workspace, view, crossing);
  std::vector<Point2D> corners;
  for (const Item* item = polygon; item; item = item->next)
    if (const LineItem* line = asLine(item)) corners.push_back(line->geometry.start);
  auto within = [&](Point2D p) { return pointInPolygon(corners, p); };
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  for (int16_t number : touched) {
    Item* item = nullptr;
    if (!getItemByNumber(workspace->currentSection, number, &item).isBlank() || !item) continue;
    if (std::binary_search(wholly.begin(), wholly.end(), number)) {
      if (inside)
        appendItem(inside, item);
      else
        freeItem(&item);
      continue;
    }
    Point2D start, end;
    bool ends = false;
    if (const LineItem* line = asLine(item))
      start = line->geometry.start, end = line->geometry.end, ends = true;
    if (const BezierItem* curve = asBezier(item)) start = curve->start, end = curve->end, ends = true;
    if (ends && within(start) && !within(end) && startInside) {
      appendItem(startInside, item);
    } else if (ends && within(end) && !within(start) && endInside) {
      appendItem(endInside, item);
    } else {
      freeItem(&item);
    }
  }
}

// ---- nudges ----

float engineLineAngle(const SegmentGeom& line) {
  float a = std::atan2(line.end.y - line.start.y, line.end.x - line.start.x);
  if (a < 0.0f) a += kTwoPi;
  return a >= kTwoPi ? a - kTwoPi : a;
}

int engineMergeGeometryUndo(EngineContext* workspace, EngineView* view) {
  if (!workspace) return 0;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  return mergeRepeatedEdits(workspace);
}

// ---- layout parts ----

Item* enginePartAtPoint(EngineContext* workspace, EngineView* view, const DeviceArea*, Point2D point,
                        float tolerance, int* kind, int* part, float* value) {
  if (kind) *kind = 0;
  if (part) *part = 0;
  if (value) *value = 0.0f;
  if (!workspace || !workspace->currentSection.section) return nullptr;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  Item* outline = nullptr;
  forEachEntry(workspace->currentSection.section, [&](const SectionEntry& entry) {
    if (!entry.section || !entry.section->record) return true;
    const auto& name = entry.section->record->name;
    if (name[0] != 'P' || name[1] < '0' || name[1] > '9') return true;
    int number = 0;
    for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
      number = number * 10 + (name[i] - '0');
    const BoundingBox& b = entry.section->box;
    if (boxIsEmpty(b) || point.x < b.xmin - tolerance || point.x > b.xmax + tolerance ||
        point.y < b.ymin - tolerance || point.y > b.ymax + tolerance)
      return true;
    outline = engineRectanglePolygon(Point2D{b.xmin, b.ymin}, Point2D{b.xmax, b.ymax});
    if (kind) *kind = 1;
    if (part) *part = number;
    return false;
  });
  return outline;
}

}  // namespace engine
