/*
 * Finds the window in a selection, tells which part of its box a point grabs, and carries out the
 * stages of window and group drags. The handle functions share one numbering: 1 for the inside, 2
 * to 5 for left, right, top and bottom, 6 to 9 for the corners. A begin call fills the caller's
 * record and sets the view's dragFlag, and the matching end call frees the record's lists. For a
 * window section, the begin call also sorts nearby items by how they follow a resize; a group step
 * turns the cursor into a command and a transformed copy of the stored outline.
 */
#include "engine/item_commands/window_drags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_handles.h"
#include "engine/scan/item_picking.h"
#include "engine/scan/item_scan.h"
#include "engine/scan/loop_table.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kWalkTolerance = kPointTolerance;
constexpr const char* kWindowSearchClasses = "0..2,5,100..";

// Reads the workspace without a null test, so callers check both it and its root first.
SectionCursor rootCursor(EngineContext* workspace) {
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  return cursor;
}

// The result points into the view and lives no longer than it. A null view gives a null filter,
// which windowCandidates and innermostWindowAround replace with a filter of their own.
const ItemFilter* viewFilter(const EngineView* view) {
  return view ? &view->filter : nullptr;
}

// Brings a section's own box into the coordinates outside it, so that it can be compared with
// cursor points and other windows' boxes. Without a transform the two systems are the same.
BoundingBox outerBox(const SectionCursor& cursor, const BoundingBox& box) {
  if (!cursor.hasTransform) return box;
  BoundingBox out;
  transformBox(cursor.transform, box, &out);
  return out;
}

float halfWidth(const BoundingBox& b) { return (b.xmax - b.xmin) / 2.0f; }
float halfHeight(const BoundingBox& b) { return (b.ymax - b.ymin) / 2.0f; }
float centreX(const BoundingBox& b) { return (b.xmin + b.xmax) / 2.0f; }
float centreY(const BoundingBox& b) { return (b.ymin + b.ymax) / 2.0f; }

// Calls visit(cursor on the section, its box) for the class-910 sections a
// scan of the root meets (through the filter and the list when given).
// Without enterFound a section found is not entered, so that windows inside
// it are not met.
template <typename Visit>
void forEachWindowSection(EngineContext* workspace, const ItemFilter* filter, const ItemListEntry* list,
                          bool enterFound, Visit&& visit) {
  if (!workspace || !workspace->root) return;
  ItemScan* scan = nullptr;
  startItemScan(rootCursor(workspace), filter, list, false, identityTransform(), list ? 4 : 0, &scan);
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    // nextScanItem gets the address of scan and may clear it, so the walk is fetched afresh for
    // each item.
    ItemWalk* walk = scan ? scan->walk : nullptr;
    if (item->kind == ItemKind::Section && item->typeCode == kWindowSectionClass && walk && walk->top > 1) {
      // The cursor is copied and the box computed before the walk may skip the section below; the
      // visitor works on these copies, not on the moving walk.
      SectionCursor cursor = walk->cursor;
      cursor.section = walkCurrentSection(walk);
      const BoundingBox box = outerBox(cursor, cursor.section ? cursor.section->box : emptyBox());
      if (!enterFound) walkSkipCurrent(walk);
      if (cursor.section) visit(cursor, box);
    }
    freeItem(&item);
  }
  // Drops whatever code the scan left, and an earlier one too. A caller therefore sees a failed
  // scan as one that found nothing.
  engineStatus().statusCode.clear();
}

// A filter passing every kind in the section classes of window searches.
void windowSearchFilter(ItemFilter* filter) {
  initItemFilter(filter);
  appendFilterCategory(filter, parseRangeList(kWindowSearchClasses, kCatClasses));
}

bool isGraphicsLayerClass(int c) {
  switch (c) {
    case 3: case 4: case 5: case 6: case 8: case 11: case 12: case 17: case 20: return true;
    default: return false;
  }
}

bool isGraphicClassOf911(int c) { return c == 911 || c == 991 || c == 992; }

// Adds the item numbered n in the holder's section to the list.
void addToItemList(ItemListEntry** list, const SectionCursor& holder, int16_t n) {
  // Keeps one entry per section: a number for a section already listed becomes a one-number range
  // at the end of that entry's ranges. Numbers are not checked for duplicates.
  for (ItemListEntry* entry = *list; entry; entry = entry->next) {
    if (entry->cursor.section != holder.section) continue;
    NumberRange** slot = &entry->ranges;
    while (*slot) slot = &(*slot)->next;
    *slot = newNumberRange();
    (*slot)->first = (*slot)->last = n;
    return;
  }
  appendItemListEntry(newItemListEntryFor(holder, n), list);
}

SectionCursor holderOf(const ItemWalk* walk, ItemTreeNode* holderSection) {
  SectionCursor cursor = walk->cursor;
  cursor.section = holderSection;
  return cursor;
}

// The list a dependent item goes into for a resize by handle h, or -1.
int dependentListFor(int h, const BoundingBox& window, const BoundingBox& size, const BoundingBox& item) {
  // Decides separately how the item follows in x and in y, then joins the two answers into one
  // list. Handle 1 moves the whole window, so the item simply goes along.
  if (h == 1) return kMovedWithWindow;
  const float a = size.xmin, b = size.xmax, c = size.ymin, d = size.ymax;
  // An item is outer when it reaches into the first or last quarter of the size box. With a size
  // box from 1 to 9 the quarter is 2, so an item from 4 to 6 is not outer, while one starting at
  // 2.5 is.
  const bool xOuter = item.xmin < a + (b - a) / 4.0f || item.xmax > b - (b - a) / 4.0f;
  const bool yOuter = item.ymin < c + (d - c) / 4.0f || item.ymax > d - (d - c) / 4.0f;
  // 0 means the item stays put in x, 1 that it keeps to the centre, 2 that it follows the dragged
  // side. Handles 4 and 5 drag top or bottom alone, so x stays 0 for them.
  int horizontal = 0;
  if (h != 4 && h != 5) {
    // Centred means nearer to the window's centre line than to either side, and not outer.
    // Otherwise the item belongs to the nearer side and follows only if that side is dragged. In a
    // window from 0 to 10, an item from 1 to 2 has 1 on its left and 8 on its right: it follows
    // handle 2 but not handle 3. Equal distances count as left.
    const float offset = std::fabs(centreX(item) - centreX(window));
    const float left = item.xmin - window.xmin, right = window.xmax - item.xmax;
    if (offset < left && offset < right && !xOuter)
      horizontal = 1;
    else if (h == 2 || h == 6 || h == 8)
      horizontal = left <= right ? 2 : 0;
    else
      horizontal = right < left ? 2 : 0;
  }
  auto acrossX = [&]() { return horizontal == 1 ? kDependentCenX : horizontal == 2 ? kDependentToX : -1; };
  // Left and right handles leave y alone, so the x answer decides by itself; -1 keeps the item out
  // of the lists.
  if (h == 2 || h == 3) return acrossX();
  const float cy = centreY(item);
  // An item in the vertical middle keeps to the centre in y. If it is centred in x as well, both
  // shifts match those of the window's centre and it joins the items that move with the window.
  if (c <= cy && cy <= d && !yOuter)
    return horizontal == 0 ? kDependentCenY : horizontal == 1 ? kMovedWithWindow : kDependentThruX;
  const bool bottom = h == 5 || h == 6 || h == 7;
  // The size box's centre line divides top from bottom here. An item exactly on it counts as top,
  // so it follows a top handle and not a bottom one.
  const bool movingSide = bottom ? cy < centreY(size) : cy >= centreY(size);
  if (movingSide) return horizontal == 0 ? kDependentToY : horizontal == 1 ? kDependentThruY : kDependentThruXY;
  // The item lies by the side that stays fixed in y, so only its x answer counts.
  return acrossX();
}

// The handle point of the command language opposite the box handle h.
int oppositeCommandHandle(int h) {
  // The command language numbers points row by row from the upper left, so 1 to 3 are the top row
  // and 7 to 9 the bottom one. Box handle 6, the lower-left corner, therefore gives 3, the
  // upper-right one. Values without an opposite give 5, the centre.
  switch (h) {
    case 2: return 6;
    case 3: return 4;
    case 4: return 8;
    case 5: return 2;
    case 6: return 3;
    case 7: return 1;
    case 8: return 9;
    case 9: return 7;
    default: return 5;
  }
}

// Copies of the selection's items (scanned with its sections kept) in flat
// order; the caller frees them.
template <typename Visit>
void scanSelection(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Visit&& visit) {
  // A null selection visits nothing rather than scanning the whole root.
  if (!workspace || !workspace->root || !selection) return;
  ItemScan* scan = nullptr;
  startItemScan(rootCursor(workspace), viewFilter(view), selection, false, identityTransform(), 4, &scan);
  int depth = 0;
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    const ItemKind kind = item->kind;
    // The depth rises before a section's visit and falls after the visit of its End, so both see
    // the same value, and the outermost section has depth 1.
    if (kind == ItemKind::Section) ++depth;
    visit(item, scan ? scan->walk : nullptr, depth);  // the visit owns the item
    if (kind == ItemKind::End) --depth;
  }
  engineStatus().statusCode.clear();
}

}  // namespace

// ---- handles ----

float gripSize(float tolerance, float halfExtent) {
  // The grip band inside an edge shrinks with the box, so a small box keeps an inside to grab. The
  // three pieces meet without a jump: at a half extent of 2 tolerances both formulas give a
  // quarter tolerance, at 3 the band is half a tolerance, and from 4 on it stays at three
  // quarters.
  if (halfExtent >= 4.0f * tolerance) return 0.75f * tolerance;
  if (halfExtent < 2.0f * tolerance) return halfExtent / 8.0f;
  return (halfExtent - 2.0f * tolerance) / 4.0f + tolerance / 4.0f;
}

// Gives 1 where no edge band is hit, even for a point outside the box, and never 0. Callers that
// must tell inside from outside use windowBoxHandle.
int handleAt(const BoundingBox& box, Point2D p, float tolerance) {
  const float gx = gripSize(tolerance, halfWidth(box)), gy = gripSize(tolerance, halfHeight(box));
  const bool right = p.x > centreX(box), above = p.y > centreY(box);
  // Measured inwards from the nearer edge: outside is negative.
  const float inX = right ? box.xmax - p.x : p.x - box.xmin;
  const float inY = above ? box.ymax - p.y : p.y - box.ymin;
  // The band reaches less than one tolerance outside the edge and less than the grip size inside
  // it, so an edge is easier to catch from outside.
  const bool vertical = -inX < tolerance && inX < gx;
  const bool horizontal = -inY < tolerance && inY < gy;
  // The sum gives 6 for lower left, 7 for lower right, 8 for upper left and 9 for upper right.
  if (vertical && horizontal) return 6 + 2 * (above ? 1 : 0) + (right ? 1 : 0);
  if (vertical) return right ? 3 : 2;
  if (horizontal) return above ? 4 : 5;
  return 1;
}

// Uses the same numbers and grip sizes as handleAt, but first rejects with 0 a point more than one
// tolerance outside the box. What remains near a side or corner is sorted by the inner bands
// alone.
int windowBoxHandle(const BoundingBox& box, Point2D p, float tolerance) {
  if (p.x < box.xmin - tolerance || p.x > box.xmax + tolerance || p.y < box.ymin - tolerance ||
      p.y > box.ymax + tolerance)
    return 0;
  const float gx = gripSize(tolerance, halfWidth(box)), gy = gripSize(tolerance, halfHeight(box));
  const bool bottom = p.y < box.ymin + gy, top = !bottom && p.y > box.ymax - gy;
  if (p.x < box.xmin + gx) return bottom ? 6 : top ? 8 : 2;
  if (p.x > box.xmax - gx) return bottom ? 7 : top ? 9 : 3;
  return bottom ? 5 : top ? 4 : 1;
}

// ---- which window ----

bool findSelectionWindow(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, int* count,
                         SelectionWindow* out) {
  // Looks for window sections first and for file-window items only when there are none, so the two
  // kinds are never counted together. With several windows, count gives their number and out
  // describes the last one met. With none, out receives an empty record.
  int found = 0;
  SelectionWindow window;
  forEachWindowSection(workspace, viewFilter(view), selection, false,
                       [&](const SectionCursor& cursor, const BoundingBox& box) {
                         ++found;
                         window = SelectionWindow{};
                         window.section = cursor.section;
                         window.holder = cursor;
                         // The holder names the parent section, where the window's number applies,
                         // but keeps the cursor's transform, which classifyWindowContents needs
                         // for the size box.
                         window.holder.section = cursor.section->record ? cursor.section->record->parentSection
                                                                       : nullptr;
                         window.number = cursor.section->firstNumber;
                         window.box = box;
                       });
  if (found == 0) {
    scanSelection(workspace, view, selection, [&](Item* item, ItemWalk* walk, int) {
      const FileWinItem* fw = asFileWin(item);
      if (fw && fw->fileType == kWindowFileType && walk) {
        ++found;
        window = SelectionWindow{};
        window.item = true;
        window.holder = holderOf(walk, walkCurrentSection(walk));
        window.number = item->number;
        window.margins = fw->lengths;
        window.fileNumber = fw->fileNumber;
        itemBox(item, &window.box);
      }
      freeItem(&item);
    });
  }
  if (count) *count = found;
  if (out) *out = window;
  return found > 0;
}

// Searches either sections or file-window items, never both; nested matters only for sections. The
// box is grown by the walk tolerance so that windows just touching it count too.
std::vector<SelectionWindow> windowCandidates(EngineContext* workspace, EngineView* view, bool items,
                                              const BoundingBox& box, bool nested) {
  std::vector<SelectionWindow> out;
  BoundingBox limit;
  growBox(box, kWalkTolerance, &limit);
  ItemFilter own;
  const ItemFilter* filter = viewFilter(view);
  if (!filter) {
    windowSearchFilter(&own);
    filter = &own;
  }
  // The local filter is reset on every way out, including this early one. The result holds plain
  // section pointers, so it must not outlive the section tree it was taken from.
  if (!items) {
    forEachWindowSection(workspace, filter, nullptr, nested,
                         [&](const SectionCursor& cursor, const BoundingBox& b) {
                           if (!boxesOverlap(b, limit)) return;
                           SelectionWindow w;
                           w.section = cursor.section;
                           w.holder = cursor;
                           w.holder.section =
                               cursor.section->record ? cursor.section->record->parentSection : nullptr;
                           w.number = cursor.section->firstNumber;
                           w.box = b;
                           out.push_back(w);
                         });
    resetItemFilter(&own);
    return out;
  }
  if (!workspace || !workspace->root) {
    resetItemFilter(&own);
    return out;
  }
  ItemWalk* walk = nullptr;
  startItemWalk(rootCursor(workspace), nullptr, kWalkTolerance, filter, false, identityTransform(), true, &walk);
  if (walk) setWalkWindow(limit, walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    const FileWinItem* fw = asFileWin(item);
    if (fw && fw->fileType == kWindowFileType && walk) {
      SelectionWindow w;
      w.item = true;
      w.holder = holderOf(walk, walkCurrentSection(walk));
      w.number = item->number;
      itemBox(item, &w.box);
      w.margins = fw->lengths;
      w.fileNumber = fw->fileNumber;
      // The overlap is tested again on the item's own box, so the result does not depend on how
      // closely the walk keeps to its window.
      if (boxesOverlap(w.box, limit)) out.push_back(w);
    }
    freeItem(&item);
    if (!walk) break;
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  resetItemFilter(&own);
  return out;
}

// A caller that already knows the box passes it in and saves the search, as beginGroupDrag does.
// Without a box and without a window in the selection the answer is 0.
int windowHandleAt(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                   float tolerance, const BoundingBox* given) {
  BoundingBox box;
  if (given) {
    box = *given;
  } else {
    SelectionWindow window;
    if (!findSelectionWindow(workspace, view, selection, nullptr, &window)) return 0;
    box = window.box;
  }
  const int handle = windowBoxHandle(box, point, tolerance);
  // Edges and corners win over whatever lies beneath them; only an inside hit goes on to the pick
  // below.
  if (handle != 1 || !workspace || !workspace->root) return handle;
  // Inside the bands: a point on items none of which is selected is no handle.
  PickResult pick;
  pickItemsNear(rootCursor(workspace), viewFilter(view), point, 0, 0, 14, tolerance, &pick);
  bool picked = false, selected = false;
  for (const Item* item : {pick.best.get(), pick.second.get()}) {
    if (!item) continue;
    picked = true;
    if (isItemInListEntries(selection, pick.bestCursor, item->number)) selected = true;
  }
  freePickResult(&pick);
  engineStatus().statusCode.clear();
  // Empty space inside the box still counts as a handle. The answer is 0 only when something was
  // picked and none of it is selected, which leaves the point free to select that item.
  return picked && !selected ? 0 : 1;
}

bool pointInWindowBox(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                      bool useGiven, const BoundingBox& given, float tolerance) {
  BoundingBox box = given;
  if (!useGiven) {
    SelectionWindow window;
    if (!findSelectionWindow(workspace, view, selection, nullptr, &window)) return false;
    box = window.box;
  }
  return point.x >= box.xmin - tolerance && point.x <= box.xmax + tolerance && point.y >= box.ymin - tolerance &&
         point.y <= box.ymax + tolerance;
}

// Picks the smallest window that strictly encloses the box on all four sides; one sharing an edge
// does not count. The scan must enter the windows it finds, as an inner one would otherwise be
// missed.
ItemTreeNode* innermostWindowAround(EngineContext* workspace, EngineView* view, const ItemTreeNode* node,
                                    const BoundingBox& box) {
  ItemFilter own;
  const ItemFilter* filter = viewFilter(view);
  if (!filter) {
    windowSearchFilter(&own);
    filter = &own;
  }
  const float cx = centreX(box), cy = centreY(box);
  ItemTreeNode* best = nullptr;
  float bestSize = 0.0f;
  forEachWindowSection(workspace, filter, nullptr, true, [&](const SectionCursor& cursor, const BoundingBox& b) {
    if (cursor.section == node) return;
    if (cx < b.xmin - kWalkTolerance || cx > b.xmax + kWalkTolerance || cy < b.ymin - kWalkTolerance ||
        cy > b.ymax + kWalkTolerance)
      return;
    if (!(b.xmin < box.xmin && b.xmax > box.xmax && b.ymin < box.ymin && b.ymax > box.ymax)) return;
    // Width plus height measures the size. For equal sums the window met first stays.
    const float size = (b.xmax - b.xmin) + (b.ymax - b.ymin);
    if (!best || size < bestSize) {
      best = cursor.section;
      bestSize = size;
    }
  });
  resetItemFilter(&own);
  return best;
}

// Reads the number after the five letters of the child's name: WSIZE12 gives 12. No such child, or
// no number after the letters, gives 0.
int windowSizeNumber(EngineContext*, ItemTreeNode* section) {
  ItemTreeNode* size = section ? findChildSectionByName(section, "WSIZE") : nullptr;
  if (!size) return 0;
  const auto& name = size->record->name;
  const std::string rest(name.begin() + 5, name.end());
  int number = 0;
  return std::sscanf(rest.c_str(), "%d", &number) == 1 ? number : 0;
}

// ---- window drags ----

WindowDragInfo::~WindowDragInfo() {
  // The record owns its dependent lists, so a drag dropped without endWindowDrag still frees them.
  for (ItemListEntry*& list : dependents) releaseItemList(&list);
}

// Starts the record afresh, freeing lists from an earlier drag. If no window is found it returns 0
// with handle 0 and leaves dragFlag as it was.
int beginWindowDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                    float tolerance, float step, float gapX, float gapY, WindowDragInfo* record) {
  if (!record) return 0;
  int count = 0;
  SelectionWindow window;
  findSelectionWindow(workspace, view, selection, &count, &window);
  for (ItemListEntry*& list : record->dependents) releaseItemList(&list);
  record->start = point;
  record->itemFlag = 0;
  record->handle = 0;
  record->step = step;
  record->tolerance = tolerance;
  record->gapX = gapX;
  record->gapY = gapY;
  record->window = window;
  if (count == 0) return 0;
  record->handle = handleAt(window.box, point, tolerance);
  record->itemFlag = window.item ? 1 : 0;
  // Must come after the handle and window are stored, since the sorting reads both from the
  // record. A file-window item gets no dependent lists.
  if (!window.item) classifyWindowContents(workspace, view, record);
  if (view) view->dragFlag = 1;
  return 1;
}

// Fills the record's lists with items that lie over the window but outside its section. It needs
// the window's WSIZE child, whose box sets the quarters and the centre line for dependentListFor;
// without that child the lists stay empty.
void classifyWindowContents(EngineContext* workspace, EngineView* view, WindowDragInfo* record) {
  ItemTreeNode* window = record->window.section;
  ItemTreeNode* sizeSection = window ? findChildSectionByName(window, "WSIZE") : nullptr;
  if (!sizeSection || !workspace || !workspace->root) return;
  CurrentContextScope current(workspace, view);
  const BoundingBox w = record->window.box;
  const BoundingBox z = outerBox(record->window.holder, sizeSection->box);
  const int h = record->handle;
  auto take = [&](const BoundingBox& box, const SectionCursor& holder, int16_t number) {
    if (boxIsVoid(box)) return;
    const float cx = centreX(box), cy = centreY(box);
    // The item's centre decides whether it belongs to the window, so one that sticks out over the
    // border can still follow.
    if (cx < w.xmin || cx > w.xmax || cy < w.ymin || cy > w.ymax) return;
    const int list = dependentListFor(h, w, z, box);
    if (list >= 0) addToItemList(&record->dependents[static_cast<size_t>(list)], holder, number);
  };
  ItemWalk* walk = nullptr;
  startItemWalk(rootCursor(workspace), nullptr, kWalkTolerance, viewFilter(view), false, identityTransform(), true,
                &walk);
  if (walk) {
    BoundingBox limit;
    growBox(w, kWalkTolerance, &limit);
    setWalkWindow(limit, walk);
  }
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    if (item->kind == ItemKind::Section) {
      ItemTreeNode* section = walk ? walkCurrentSection(walk) : nullptr;
      const int16_t cls = item->typeCode;
      // Sections of these classes are handled as one piece: the walk skips their contents, and the
      // section's number goes in under its parent. The dragged window and other windows are
      // skipped too but not listed. Sections of other classes are entered and their items judged
      // singly.
      if (section && section != workspace->root && cls >= 900 && cls <= 1999) {
        walkSkipCurrent(walk);
        if (section != window && cls != kWindowSectionClass && section->record)
          take(static_cast<const SectionItem*>(item)->box, holderOf(walk, section->record->parentSection),
               item->number);
      }
    } else if (item->kind != ItemKind::End && item->kind != ItemKind::Con && item->kind != ItemKind::Mask &&
               item->kind != ItemKind::FileWin && walk) {
      BoundingBox box;
      itemBox(item, &box);
      take(box, holderOf(walk, walkCurrentSection(walk)), item->number);
    }
    freeItem(&item);
    if (!walk) break;
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
}

// Safe to call with either argument null; the other is still dealt with.
void endWindowDrag(EngineView* view, WindowDragInfo* record) {
  if (record)
    for (ItemListEntry*& list : record->dependents) releaseItemList(&list);
  if (view) view->dragFlag = 0;
}

// ---- group drags ----

GroupDragInfo::~GroupDragInfo() {
  freeItemList(&feedback);
}

// Builds the outline that later steps transform, then fixes the grabbed point and its opposite.
// The selection is kept as a bare pointer, so it must stay alive until the drag ends.
int beginGroupDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection, Point2D point,
                   float tolerance, GroupDragInfo* record) {
  if (!record || !selection) return 0;
  freeItemList(&record->feedback);
  Item* list = nullptr;
  scanSelection(workspace, view, selection, [&](Item* item, ItemWalk*, int) {
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
      freeItem(&item);
      return;
    }
    // A file window is shown as the four lines of its frame instead of a copy of the item.
    if (const FileWinItem* fw = asFileWin(item)) {
      const Point2D a = fw->start, c = fw->end, b{c.x, a.y}, d{a.x, c.y};
      for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}})
        appendItem(&list, makeLine(p, q));
      freeItem(&item);
      return;
    }
    // The visitor owns the item and hands it to the feedback list, so this path must not free it.
    // Its link is cut first so that nothing else is appended along with it.
    item->next = nullptr;
    appendItem(&list, item);
  });
  record->feedback = list;
  BoundingBox box;
  itemListBox(list, &box);
  record->box = box;
  record->start = point;
  record->tolerance = tolerance;
  record->selection = selection;
  record->handle = handleAt(box, point, tolerance);
  const int h = record->handle;
  if (windowHandleAt(workspace, view, selection, point, tolerance, &box) == 1) {
    record->grab = point;
  } else {
    // Away from the inside, the grabbed point is moved to the exact corner or the middle of the
    // side, so that the scale does not depend on where in the band the press fell.
    const float x = (h == 2 || h == 6 || h == 8) ? box.xmin
                    : (h == 3 || h == 7 || h == 9) ? box.xmax
                    : h == 1                        ? point.x
                                                    : centreX(box);
    const float y = (h == 5 || h == 6 || h == 7) ? box.ymin
                    : (h == 4 || h == 8 || h == 9) ? box.ymax
                    : h == 1                        ? point.y
                                                    : centreY(box);
    record->grab = Point2D{x, y};
  }
  // Mirrors the grabbed point through the box's centre. For a box from (0,0) to (4,2) gripped at
  // the right, the grab is (4,1) and the anchor (0,1).
  record->anchor = Point2D{2.0f * centreX(box) - record->grab.x, 2.0f * centreY(box) - record->grab.y};
  if (view) view->dragFlag = 1;
  return 1;
}

// Compares the cursor's distance from the anchor with the grab's. With the anchor at (0,1), the
// grab at (4,1) and the cursor at (6,1), the factor is 6 / 4 = 1.5. The floor of three tolerances
// stops a tiny box from giving huge factors. Distances have no sign, so crossing the anchor never
// mirrors the group.
float groupScaleFactor(Point2D cursor, Point2D anchor, Point2D grab, float tolerance) {
  const float reach = std::max(3.0f * tolerance, hypotLength(grab - anchor));
  return hypotLength(cursor - anchor) / reach;
}

// Works from the state at the press, not from the previous step, so repeated calls do not add up
// rounding errors. Command and feedback are each optional.
void groupDragCommand(EngineContext* workspace, EngineView* view, Point2D cursor, float tolerance,
                      GroupDragInfo* record, std::string* text, Item** feedback) {
  if (!record) return;
  Transform2D t = identityTransform();
  float scale = 1.0f;
  const bool scaling = record->handle > 1;
  if (scaling) {
    scale = groupScaleFactor(cursor, record->anchor, record->grab, tolerance);
    t.a = t.d = scale;
    // This offset holds the anchor still: with the anchor at x = 2 and a scale of 1.5 it is 2 - 3
    // = -1, and 1.5 x 2 - 1 gives 2 again.
    t.ox = record->anchor.x - scale * record->anchor.x;
    t.oy = record->anchor.y - scale * record->anchor.y;
  } else {
    t.ox = cursor.x - record->grab.x;
    t.oy = cursor.y - record->grab.y;
  }
  // The command names the selection by its section paths: one that could
  // end a reference early gets no command.
  if (text && !itemListPathsSafe(record->selection)) {
    text->clear();
    // Clearing the local pointer skips the command below, while the feedback is still produced.
    text = nullptr;
  }
  if (text && workspace) {
    CurrentContextScope current(workspace, view);
    ItemListEntry* copy = duplicateItemList(record->selection);
    // The scale command contains the list twice, so each copy gets half the length a move allows.
    // Together with the words around it the text then fits the buffer.
    const std::string list = itemListText(copy, scaling ? 1750 : 3500);
    releaseItemList(&copy);
    char buffer[5000];
    if (scaling) {
      // The command names the point opposite the handle instead of writing out the anchor's
      // coordinates; it is the same point of the group's box.
      std::snprintf(buffer, sizeof buffer, "TRANS %s GROUP SCALE %8.6f ABOUT HANDLE('%s',%d)", list.c_str(),
                    double(scale), list.c_str(), oppositeCommandHandle(record->handle));
    } else {
      const float unit = workspace->unitFactor;
      const std::string offset = commandLengthText(t.ox, unit) + "," + commandLengthText(t.oy, unit);
      std::snprintf(buffer, sizeof buffer, "TRANS %s GROUP BY %s", list.c_str(), offset.c_str());
    }
    *text = buffer;
  }
  if (feedback) {
    *feedback = copyItemList(record->feedback);
    // The transform goes to a copy, so the stored outline stays where the drag began. The copy
    // belongs to the caller, and an earlier list in *feedback is not freed here.
    transformItemList(t, *feedback);
  }
}

void endGroupDrag(EngineView* view, GroupDragInfo* record) {
  if (!record || !record->feedback) return;
  freeItemList(&record->feedback);
  if (view) view->dragFlag = 0;
}

// True when the selection holds graphics or annotations and neither structure lines nor window
// parts. The box is written whatever the answer, and stays as resetBox left it if nothing adds to
// it.
bool selectionHasHandleBox(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                           BoundingBox* box) {
  BoundingBox all;
  resetBox(&all);
  int structureLines = 0, windowParts = 0, groups = 0, annotations = 0, graphicsLines = 0;
  bool graphicsNote = false;
  scanSelection(workspace, view, selection, [&](Item* item, ItemWalk* walk, int depth) {
    if (item->kind == ItemKind::Section) {
      ItemTreeNode* section = walk ? walkCurrentSection(walk) : nullptr;
      // The note is renewed by sections of the two outermost levels; deeper sections and the items
      // that follow keep the last value.
      if (section && depth <= 2) graphicsNote = isGraphicsLayerClass(linkedSectionClass(holderOf(walk, section)));
      // The outermost enclosing section (the section itself included) of
      // class 700..799 or 900..1999.
      const ItemTreeNode* outer = nullptr;
      int16_t ancestorClass = 0;
      const int ancestor = findClassedAncestor(section, &outer, &ancestorClass) ? ancestorClass : -1;
      const int own = item->typeCode;
      // One section within a window is enough to make the answer false. The classes 911, 991 and
      // 992 are exempt, so graphics inside them can still qualify.
      if (ancestor >= 900 && ancestor <= 999 && !isGraphicClassOf911(ancestor)) {
        ++windowParts;
      } else if (own >= 900 && own <= 1999 && !isGraphicClassOf911(ancestor)) {
        // Such a section counts as one piece: its whole box is added and its contents are skipped,
        // so its lines are not counted as structure lines.
        unionBox(static_cast<const SectionItem*>(item)->box, &all);
        if (walk) walkSkipCurrent(walk);
        if (graphicsNote)
          ++groups;
        else
          ++windowParts;
      }
    } else if (item->kind != ItemKind::End) {
      BoundingBox one;
      itemBox(item, &one);
      if (!boxIsVoid(one)) unionBox(one, &all);
      if (item->kind == ItemKind::Text || item->kind == ItemKind::Arrow || item->kind == ItemKind::Image)
        ++annotations;
      else if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier)
        ++(graphicsNote ? graphicsLines : structureLines);
    }
    freeItem(&item);
  });
  if (box) *box = all;
  return structureLines == 0 && windowParts == 0 && (groups > 0 || annotations > 0 || graphicsLines > 0);
}

// Walks the layer without a view filter, so what a view hides still counts. A layer that is not
// found gives false.
bool layerHasWindow(EngineContext* workspace, int layer, bool ask911) {
  ItemTreeNode* section = workspace ? findLayerSection(workspace, layer) : nullptr;
  if (!section) return false;
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kWalkTolerance, nullptr, false, identityTransform(), true, &walk);
  bool window = false, met911 = false;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    // The walk also reports the layer's own section, which must not be taken for a window or a 911
    // section inside it.
    if (item->kind == ItemKind::Section && walk && walkCurrentSection(walk) == section) {
      freeItem(&item);
      continue;
    }
    if (item->kind == ItemKind::Section && item->typeCode == 911) met911 = true;
    const FileWinItem* fw = asFileWin(item);
    window = (item->kind == ItemKind::Section && item->typeCode == kWindowSectionClass) ||
             (fw && fw->fileType == kWindowFileType);
    freeItem(&item);
    // The first window ends the walk, so with ask911 the answer covers the sections met up to that
    // point.
    if (window || !walk) break;
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  return ask911 ? met911 : window;
}

// A scale above 1 means inches: the value is divided by it and written with six decimals,
// otherwise it stays as it is with five. At a scale of 25.4, 12.7 becomes 0.500000 before
// trimming. Lengths below the point tolerance become a plain 0.
std::string commandLengthText(float value, float unitScale) {
  if (std::fabs(value) < kPointTolerance) return "0";
  const bool inches = unitScale > 1.0f;
  const double shown = inches ? double(value) / unitScale : double(value);
  if (std::fabs(shown) < 4e-7) return "0";
  char text[48];
  std::snprintf(text, sizeof text, inches ? "%8.6f" : "%7.5f", shown);
  return trimNumberText(text);
}

}  // namespace engine
