/*
 * Keeps several copies of a group of lines and curves in step with a first group. CONGDEF calls
 * append groups to the workspace's repeat state one by one; the call carrying the last option
 * computes the group boxes, solves each later group's offset, and puts its entries in the first
 * group's order. CONG then carries changes of the first group to the others, pairing entries by
 * their position in the lists, and adds new items with a transformed copy for each later group.
 * CONGEND clears the state. Entries hold their own item copies, a cursor and a section path, and
 * come from file-wide pools shared by all workspaces.
 */
#include "engine/geometry_commands/repeated_instances.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_release.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/user_line_types.h"
#include "engine/files/type_merge.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/congruent_editing.h"
#include "engine/geometry_commands/corner_items.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_matching.h"
#include "engine/parser/keywords.h"
#include "engine/parser/text_literal.h"
#include "engine/plot_output/style_sets.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
// Limit on the distinct items of one collection; the next new item raises tooMany instead of being
// stored.
constexpr int kMostGroupItems = 29900;
// Marks an axis without a measured gap and also starts minimum searches, so a real distance below
// it wins.
constexpr float kNoGap = 1e10f;
// Below one half, so two neighbours that both grow still leave room: with a gap of 10 each takes
// at most 3.5, and 3 remain between them.
constexpr float kGapShare = 0.35f;
// Upper limit of the box growth, as a share of the larger side of the box round all groups.
constexpr float kSizeShare = 0.03f;
constexpr int16_t kUpdate = 280;
// The command code by which undo records of a definition are told from records of real edits.
constexpr int16_t kCongDefCode = 55;
constexpr float kTurnTolerance = kAngleTolerance;

bool blank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }
bool has(int option) { return optionPresent(engineGlobals(), option); }

// The pools.
ItemCopyEntry* entryPool = nullptr;
// Each pool is a free list threaded through the records' own next fields, so a record must be
// unlinked from its list before it goes back.
RepeatGroup* groupPool = nullptr;
SectionGroup* sectionGroupPool = nullptr;
SectionGroupMember* memberPool = nullptr;

bool isLineOrCurve(const Item* item) {
  return item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier);
}

// A section whose contents a group never takes.
bool excludedSection(const ItemTreeNode* node) {
  if (!node || !node->record) return false;
  const int cls = node->record->sectionClass;
  // Classes 991, 992 and 1001 to 1999 are out whatever their margin mode; class 1000 is out only
  // with a margin mode above 0.
  return cls == 991 || cls == 992 || (cls > 1000 && cls < 2000) || (cls == 1000 && node->record->marginMode > 0);
}

// There is no destructor: whoever receives this must hand the entries to a group or free them with
// freeItemRefList. Entries gathered before a flag was raised stay in the list.
struct Collected {
  ItemCopyEntry* entries = nullptr;
  ItemCopyEntry* last = nullptr;
  int count = 0;
  bool notLine = false;
  bool tooMany = false;
};

// An item with the same type code that coincides with a stored one is dropped, so a line listed
// twice becomes one entry. Each call scans the whole list, so the cost grows with the square of
// the item count.
void takeItem(const Item* item, const SectionCursor& cursor, Collected& out) {
  for (ItemCopyEntry* e = out.entries; e; e = e->next) {
    if (e->item->typeCode == item->typeCode && itemsCoincide(*e->item, *item, kTolerance)) return;
  }
  // Tested after the duplicate scan, so a repeated item does not raise tooMany even when the list
  // is full.
  if (out.count >= kMostGroupItems) {
    out.tooMany = true;
    return;
  }
  // The entry owns a copy, not the live item; updateRepeatGroups later compares the two to detect
  // edits.
  Item* copy = copyItem(item);
  copy->next = nullptr;
  out.last = appendItemCopyEntry(&out.entries, out.last, copy, cursor);
  ++out.count;
}

// The number range applies to the listed level only; a nested section within it is taken whole.
// Items listed directly from an excluded section are still accepted, because the exclusion works
// only below the listed level.
void collectSection(ItemTreeNode* section, const SectionCursor& cursor, int16_t first, int16_t last, bool inside,
                    Collected& out) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (out.tooMany) return false;
    const int16_t n = entry.number();
    if (n < first || n > last) return true;
    if (entry.item) {
      if (inside && excludedSection(section)) {
        out.notLine = true;
      } else if (isLineOrCurve(entry.item)) {
        takeItem(entry.item, cursor, out);
      } else if (entry.item->kind != ItemKind::End && entry.item->kind != ItemKind::Section) {
        // End and section items are passed over silently, while other kinds that are neither line
        // nor curve raise the flag, which CONGDEF answers with UIRSEC.
        out.notLine = true;
      }
    } else if (entry.section && entry.section->kind != kExternalNode) {
      // The entry must name the section that really holds the item, so the cursor is copied and
      // pointed at the nested section.
      SectionCursor inner;
      copySectionCursor(cursor, &inner);
      inner.section = entry.section;
      if (excludedSection(entry.section)) {
        // An excluded section without items does no harm; only one that holds something makes the
        // selection unfit.
        bool any = false;
        forEachItemBelow(entry.section, [&](const Item*) { any = true; });
        if (any) out.notLine = true;
      } else {
        collectSection(entry.section, inner, 0, kNoItemNumber, true, out);
      }
    }
    return true;
  });
}

// The listed lines and curves as entries in list order.
Collected collectGroupItems(ItemListEntry* list) {
  Collected out;
  for (ItemListEntry* entry = list; entry && !out.tooMany; entry = entry->next) {
    for (NumberRange* range = entry->ranges; range && !out.tooMany; range = range->next)
      collectSection(entry->cursor.section, entry->cursor, range->first, range->last, false, out);
  }
  return out;
}

// The path text outlives changes of the section nodes: updates look the section up again from it
// instead of relying on the stored pointer.
void storeEntryPaths(RepeatGroup* group) {
  for (ItemCopyEntry* e = group->entries; e; e = e->next) cursorPathText(e->cursor, &e->path);
}

BoundingBox boxOfEntries(const RepeatGroup* group) {
  BoundingBox box;
  for (const ItemCopyEntry* e = group->entries; e; e = e->next) {
    BoundingBox b;
    itemBox(e->item, &b);
    unionBox(b, &box);
  }
  return box;
}

// The order is xmin, xmax, ymin, ymax, which the index arithmetic on regions throughout the file
// relies on.
void boxToRegion(const BoundingBox& box, float region[4]) {
  region[0] = box.xmin;
  region[1] = box.xmax;
  region[2] = box.ymin;
  region[3] = box.ymax;
}

void growRegion(float region[4], const BoundingBox& box) {
  region[0] = std::min(region[0], box.xmin);
  region[1] = std::max(region[1], box.xmax);
  region[2] = std::min(region[2], box.ymin);
  region[3] = std::max(region[3], box.ymax);
}

// The x and y gaps of a pair of boxes.
void boxSeparation(const float r1[4], const float r2[4], float* gx, float* gy) {
  // Centre distance less half the sum of the widths: positive is clear space, negative is overlap.
  // For x ranges 0..10 and 14..20 the centres are 5 and 17, so 12 - 8 gives a gap of 4.
  const float h = std::fabs((r1[0] + r1[1]) / 2 - (r2[0] + r2[1]) / 2) - ((r1[1] - r1[0]) + (r2[1] - r2[0])) / 2;
  const float v = std::fabs((r1[2] + r1[3]) / 2 - (r2[2] + r2[3]) / 2) - ((r1[3] - r1[2]) + (r2[3] - r2[2])) / 2;
  // Boxes apart on both axes report both gaps. Boxes apart on one axis report that one and kNoGap
  // for the other. Boxes that overlap on both report the shallower overlap as a zero or negative
  // gap, y on a tie.
  if (h > 0.0f) {
    *gx = h;
    *gy = v > 0.0f ? v : kNoGap;
  } else if (v > 0.0f || h <= v) {
    *gy = v;
    *gx = kNoGap;
  } else {
    *gx = h;
    *gy = kNoGap;
  }
}

Point2D imageOf(Point2D p, const Transform2D& t) {
  Point2D out;
  transformPoint(p, t, out);
  return out;
}


Point2D midpointOf(const Item& item) {
  Point2D m;
  itemMidpoint(item, m);
  return m;
}

// Puts group g's entries in the order of the first group's, dropping those
// no first-group entry chose.
void matchGroupToFirst(const RepeatGroup* first, RepeatGroup* g) {
  // Entries not chosen yet; a chosen one is unlinked from here, so it cannot serve two entries of
  // the first group.
  ItemCopyEntry* remaining = g->entries;
  ItemCopyEntry* ordered = nullptr;
  ItemCopyEntry** tail = &ordered;
  for (const ItemCopyEntry* f = first->entries; f; f = f->next) {
    // The first group's item is carried over by the full transform, so the group's offset must be
    // solved before this function runs.
    const Point2D mid = imageOf(midpointOf(*f->item), g->transform);
    const Point2D start = imageOf(curveItemStart(*f->item), g->transform);
    const Point2D end = imageOf(curveItemEnd(*f->item), g->transform);
    float best = kNoGap;
    // Holding the link rather than the entry lets the winner be cut out without searching for its
    // predecessor.
    ItemCopyEntry** bestLink = nullptr;
    for (ItemCopyEntry** link = &remaining; *link; link = &(*link)->next) {
      const ItemCopyEntry* c = *link;
      if (c->cursor.section != f->cursor.section) continue;
      // The midpoint part alone is a lower bound of the score, as the other terms are not
      // negative, so a candidate already at or above the best can be skipped.
      const float near = distanceToItem(mid, *c->item) + pointDistance(mid, midpointOf(*c->item));
      if (near >= best) continue;
      // The ends are measured to the whole candidate rather than to its ends, so an item drawn in
      // the opposite direction scores just as well.
      const float score = near + distanceToItem(start, *c->item) + distanceToItem(end, *c->item);
      if (score < best) {
        best = score;
        bestLink = link;
      }
    }
    if (!bestLink) continue;
    ItemCopyEntry* chosen = *bestLink;
    *bestLink = chosen->next;
    chosen->next = nullptr;
    *tail = chosen;
    tail = &chosen->next;
  }
  // What is left matched nothing in the first group; these entries and their item copies are
  // released.
  freeItemRefList(&remaining);
  g->entries = ordered;
}

// The "GREY" set design plotting draws the groups with. Building it parses
// the rules' filter texts, so the command being run is kept round it.
void installGreyScheme(RepeatState& state) {
  EngineGlobals& g = engineGlobals();
  const ParserState savedParser = static_cast<const ParserState&>(g);
  const ParsedCommand savedParsed = g.parsed;
  StyleSet* set = newStyleSet();
  set->name = "GREY";
  addStyleRule(set, "CON", 0, 17, 3, 0.0f, 0);
  addStyleRule(set, "TYPE 0..", 0, 17, 0, 0.0f, 0);
  // The cast assigns only the ParserState part of the globals; the parsed command is a separate
  // member and is restored on its own.
  static_cast<ParserState&>(g) = savedParser;
  g.parsed = savedParsed;
  if (state.greyScheme) freeStyleSet(&state.greyScheme);
  state.greyScheme = set;
}

// Only the presence of the member counts, its value is discarded. Index 3 with HNOTCH looks for
// "TYPES.TP3.HNOTCH". The status is cleared so that a missing variable does not end the running
// command with an error.
bool lineTypeHasMember(EngineContext* workspace, int code, const char* member) {
  const int n = lineTypeIndexOfCode(workspace, code);
  if (n == 0) return false;
  float value = 0.0f;
  const bool found = getNumberVariable(&workspace->variables.store, engineStatus().statusCode,
                                       "TYPES.TP" + std::to_string(n) + "." + member, value) == 1;
  engineStatus().statusCode.clear();
  return found;
}

// A copy carried by a mirroring transform keeps the side of its user type.
void mirrorUserType(EngineContext* workspace, Item* item) {
  // Only the user line type codes 41 to 79 are considered; items of other types stay as the
  // transform left them.
  if (item->typeCode < 41 || item->typeCode > 79) return;
  const LineTypeEntry* entry = findLineType(workspace, item->typeCode);
  engineStatus().statusCode.clear();
  if (!entry) return;
  switch (entry->kind) {
    case LineTypeKind::SideBevel:
      // Running the item the other way swaps its sides, so the type code can stay.
      reverseItem(*item);
      break;
    case LineTypeKind::Zipper:
    case LineTypeKind::SRule:
    case LineTypeKind::SlantedPerf:
    case LineTypeKind::Scallop:
      // This is more than a lookup: when no mirrored partner exists, mirrorLineType may add a new
      // line type to the workspace.
      item->typeCode = static_cast<int16_t>(mirrorLineType(workspace, item->typeCode));
      break;
    case LineTypeKind::VNotch:
      // A V-notch type is turned round only when it carries the HNOTCH member; otherwise the copy
      // needs no change.
      if (lineTypeHasMember(workspace, item->typeCode, "HNOTCH")) reverseItem(*item);
      break;
    default:
      break;
  }
}

// A definition's first list with its width (position 3) negated.
std::string widthNegated(const std::string& first) {
  std::string out;
  // Reads numbers until the list runs out and writes them back, so the length is kept: 2, 3, 0.5,
  // 1 becomes 2, 3, -0.5, 1. A list with fewer than three numbers keeps its values.
  for (int i = 1;; ++i) {
    bool found = false;
    const float v = nthListNumber(first, i, &found);
    if (!found) break;
    appendNumberText(out, i == 3 ? -v : v);
  }
  return out;
}

// Needed after changes to the section tree, since cursors hold node pointers. Entries without a
// path keep the cursor they have.
void resetCursorsFromPaths(EngineContext* workspace) {
  for (RepeatGroup* g = workspace->repeat.groups; g; g = g->next) {
    for (ItemCopyEntry* e = g->entries; e; e = e->next) {
      if (e->path.empty()) continue;
      ItemTreeNode* section = lookupSection(workspace, workspace->root, e->path.c_str());
      engineStatus().statusCode.clear();
      setSectionCursor(workspace, section, &e->cursor);
    }
  }
}

// Whether the live item still equals the stored copy.
bool itemUnchanged(const Item& live, const Item& stored) {
  if (live.kind != stored.kind || !itemsCoincide(live, stored, kTolerance) || live.typeCode != stored.typeCode)
    return false;
  const LineItem* a = asLine(&live);
  const LineItem* b = asLine(&stored);
  // Bridges exist on lines only, so for other kinds the same kind, type code and course are
  // enough.
  if (!a || !b) return true;
  if (a->pointage != b->pointage || a->subtype != b->subtype) return false;
  BridgeLayout la, lb;
  lineBridgeLayout(a, la);
  lineBridgeLayout(b, lb);
  if (la.mode != lb.mode || la.bridgeCount != lb.bridgeCount) return false;
  // On a full circle start and end are the same point, so the direction can only be read from the
  // sign of the sweep.
  const bool fullCircle = !isStraight(a->geometry) && pointsCoincideValue(a->geometry.start, a->geometry.end);
  const bool opposite = fullCircle ? (a->geometry.sweep > 0) != (b->geometry.sweep > 0)
                                   : pointsCoincideValue(a->geometry.start, b->geometry.end) &&
                                         !pointsCoincideValue(a->geometry.start, b->geometry.start);
  const int positions = storedBridgePositions(la.mode, la.bridgeCount);
  for (int i = 0; i < positions; ++i) {
    const float pa = la.bridgePositions[static_cast<size_t>(i)];
    // Positions count from the item's start, so against an opposite item they are mirrored and
    // taken in reverse order. With length 100 and stored bridges at 20 and 70, the live ones must
    // lie at 100 - 70 = 30 and 100 - 20 = 80.
    const float pb = opposite ? b->geometry.length - lb.bridgePositions[static_cast<size_t>(positions - 1 - i)]
                              : lb.bridgePositions[static_cast<size_t>(i)];
    if (std::fabs(pa - pb) > kTolerance) return false;
  }
  return std::fabs(la.bridgeWidth - lb.bridgeWidth) <= kTolerance;
}

}  // namespace

// ------------------------------------------------------------------ pools

namespace {

// A zeroed record from the pool, or a new one.
template <typename Record>
Record* fromPool(Record*& pool) {
  if (Record* record = pool) {
    // The link has to be read before the reset below wipes it.
    pool = record->next;
    *record = Record{};
    return record;
  }
  return new Record;
}

// Deletes only the records resting in the pool; those still linked into groups or lists are not
// touched.
template <typename Record>
void emptyPool(Record*& pool) {
  while (Record* record = pool) {
    pool = record->next;
    delete record;
  }
}

}  // namespace

ItemCopyEntry* newItemCopyEntry() { return fromPool(entryPool); }

// Frees the item copies too and returns the entries to the pool, leaving the head null. A live
// item must therefore never be stored in an entry.
void freeItemRefList(ItemCopyEntry** head) {
  while (ItemCopyEntry* e = *head) {
    *head = e->next;
    freeItem(&e->item);
    e->path.clear();
    e->next = entryPool;
    entryPool = e;
  }
}

// Groups in use are unaffected, and the pools can be filled again afterwards.
void freeItemCopyPool() {
  emptyPool(entryPool);
  emptyPool(groupPool);
  emptyPool(sectionGroupPool);
  emptyPool(memberPool);
}

// Unlike freeItemRefList this leaves the entry's item alone, and reuse resets the pointer, so the
// caller must have freed or taken over the item first. The entry must also be out of its list,
// because next is overwritten.
void releaseItemCopyEntry(ItemCopyEntry** entry) {
  if (!*entry) return;
  (*entry)->next = entryPool;
  entryPool = *entry;
  *entry = nullptr;
}

SectionGroup* newSectionGroup() { return fromPool(sectionGroupPool); }

void releaseSectionGroup(SectionGroup** group) {
  if (!*group) return;
  (*group)->next = sectionGroupPool;
  sectionGroupPool = *group;
  *group = nullptr;
}

SectionGroupMember* newSectionGroupMember() { return fromPool(memberPool); }

void releaseGroupMember(SectionGroupMember** member) {
  if (!*member) return;
  (*member)->next = memberPool;
  memberPool = *member;
  *member = nullptr;
}

void releaseGroupMembers(SectionGroupMember** head) {
  while (SectionGroupMember* member = *head) {
    *head = member->next;
    // Sets only the local pointer to null; the head was already advanced, so the loop ends with an
    // empty list.
    releaseGroupMember(&member);
  }
}

RepeatGroup* newRepeatGroup() { return fromPool(groupPool); }

// The entries are not freed here; clearRepeatGroups releases them first, otherwise their item
// copies would be lost on reuse.
void releaseRepeatGroup(RepeatGroup** group) {
  if (!*group) return;
  (*group)->next = groupPool;
  groupPool = *group;
  *group = nullptr;
}

// The entry takes over the item, while the cursor is copied. Without an after entry a non-empty
// list gets the new one at its front, so callers that want list order must pass the last entry
// along.
ItemCopyEntry* appendItemCopyEntry(ItemCopyEntry** head, ItemCopyEntry* after, Item* item,
                                   const SectionCursor& cursor) {
  ItemCopyEntry* e = newItemCopyEntry();
  e->item = item;
  copySectionCursor(cursor, &e->cursor);
  if (!*head) {
    *head = e;
  } else if (after) {
    e->next = after->next;
    after->next = e;
  } else {
    e->next = *head;
    *head = e;
  }
  return e;
}

// ------------------------------------------------------------------ the definition

void clearRepeatGroups(EngineContext* workspace) {
  RepeatState& state = workspace->repeat;
  while (RepeatGroup* g = state.groups) {
    state.groups = g->next;
    freeItemRefList(&g->entries);
    releaseRepeatGroup(&g);
  }
  delete[] state.boxes;
  if (state.greyScheme) freeStyleSet(&state.greyScheme);
  // Also resets the count, the complete flag and the freed boxes pointer, so a following CONG
  // finds no groups and reports UILNEX.
  state = RepeatState{};
}

void closeRepeatGroups(EngineContext* workspace) {
  if (workspace->repeat.complete) {
    UndoGroup* newest = workspace->undo.undoList;
    if (newest) {
      // A group without records does not count as holding only definitions.
      bool onlyDefinitions = newest->records != nullptr;
      for (UndoRecord* r = newest->records; r; r = r->next) {
        if (r->commandCode != kCongDefCode) onlyDefinitions = false;
      }
      // If nothing but definitions was recorded, the session changed nothing worth undoing and its
      // undo group is dropped. Otherwise the end is logged as an undo command of its own.
      if (onlyDefinitions) {
        removeUndoGroup(workspace, newest);
      } else {
        // The closing line: LOGGEOM and the quoted command.
        const std::string line = "LOGGEOM " + formatTextLiteral("CONGEND");
        beginUndoCommand(workspace);
        platform::StatusWord status;
        (void)runEngineCommandLine(line, status);
        endUndoGroup(workspace, true);
      }
    }
  }
  // The log line only carries the CONGEND text, so the groups are cleared here, also when the
  // definition was never completed.
  clearRepeatGroups(workspace);
}

bool isItemInActiveList(EngineContext* workspace, const SectionCursor& cursor, const Item& item) {
  const RepeatState& state = workspace->repeat;
  // Until the boxes exist the definition is unfinished, and no item is held back.
  if (!state.boxes) return true;
  if (!state.groups) return false;
  // Once defined, only items of the first group count as active, identified by section and number
  // together, as numbers repeat between sections.
  for (const ItemCopyEntry* e = state.groups->entries; e; e = e->next) {
    if (e->cursor.section == cursor.section && e->item && e->item->number == item.number) return true;
  }
  return false;
}

int pickRepeatGroup(EngineContext* workspace) {
  (void)workspace;  // nothing sets the picking flag
  return 0;
}

// Box k belongs to the k-th group of the list, an order CONGDEF and CONG both rely on. Region
// stays as computed here, while recent is later widened by the items CONG adds.
void computeGroupBoxes(EngineContext* workspace) {
  RepeatState& state = workspace->repeat;
  delete[] state.boxes;
  state.boxes = nullptr;
  if (!state.groups) return;
  state.boxes = new GroupBox[static_cast<size_t>(state.groupCount)];
  BoundingBox overall;
  int i = 0;
  for (RepeatGroup* g = state.groups; g && i < state.groupCount; g = g->next, ++i) {
    GroupBox& box = state.boxes[i];
    const BoundingBox b = boxOfEntries(g);
    boxToRegion(b, box.region);
    std::copy(box.region, box.region + 4, box.recent);
    box.group = g;
    unionBox(b, &overall);
  }
  float gx = kNoGap;
  float gy = kNoGap;
  for (int a = 0; a < state.groupCount; ++a) {
    for (int b = a + 1; b < state.groupCount; ++b) {
      float x = 0.0f;
      float y = 0.0f;
      boxSeparation(state.boxes[a].region, state.boxes[b].region, &x, &y);
      gx = std::min(gx, x);
      gy = std::min(gy, y);
    }
  }
  // Groups that touch or overlap on both axes keep their exact boxes. A single group has no pair,
  // so both gaps stay at kNoGap and it grows by the size share.
  if (gx <= 0.0f && gy <= 0.0f) return;
  // For an overall size of 200 x 100 the limit is 6. An x gap of 10 then gives a growth of 3.5,
  // while a gap of 40 would give 14 and is held at 6.
  const float m = kSizeShare * std::max(overall.xmax - overall.xmin, overall.ymax - overall.ymin);
  const float growX = gx > 0.0f ? std::min(kGapShare * gx, m) : 0.0f;
  const float growY = gy > 0.0f ? std::min(kGapShare * gy, m) : 0.0f;
  for (int k = 0; k < state.groupCount; ++k) {
    for (float* r : {state.boxes[k].region, state.boxes[k].recent}) {
      r[0] -= growX;
      r[1] += growX;
      r[2] -= growY;
      r[3] += growY;
    }
  }
}

// Finds the user line type that is the mirror image of this one, or defines it, and returns its
// code. An unknown code, or one for which no partner can be made, comes back unchanged.
int mirrorLineType(EngineContext* workspace, int code) {
  const int n = lineTypeIndexOfCode(workspace, code);
  if (n == 0) return code;
  LineTypeDefinition own;
  (void)readLineTypeDefinition(workspace, n, own);
  const float width = nthListNumber(own.first, 3);
  for (int other = 41; other <= 79; ++other) {
    const int m = lineTypeIndexOfCode(workspace, other);
    // The first code without an index is taken as the end of the user types.
    if (m == 0) break;
    if (m == n) continue;
    LineTypeDefinition candidate;
    (void)readLineTypeDefinition(workspace, m, candidate);
    const float otherWidth = nthListNumber(candidate.first, 3);
    // A cheap test first: the widths must cancel, as 0.5 and -0.5 do, and the kinds agree, before
    // the whole record is compared.
    if (std::fabs(width + otherWidth) >= kTolerance || candidate.kind != own.kind) continue;
    LineTypeDefinition flipped = candidate;
    flipped.first = widthNegated(candidate.first);
    // With its width turned back the candidate must equal the original record, so types that
    // differ in anything else compared there are not mistaken for the mirror.
    if (matchLineTypeRecord(workspace, n, flipped)) return other;
  }
  const int free = findFreeUserLineType(workspace);
  // Codes 41 to 79 are all taken, so the item keeps its own type.
  if (free >= 80) return code;
  LineTypeDefinition mirrored = own;
  mirrored.name = own.name + "_mirror";
  mirrored.first = widthNegated(own.first);
  const int made = defineUserLineType(workspace, mirrored.name, mirrored.help, mirrored.kind, mirrored.first,
                                      mirrored.second, mirrored.rules, mirrored.label, mirrored.design, -1);
  engineStatus().statusCode.clear();
  // Zero means no type was made. Otherwise the result less 40 is the index the code is stored
  // under: 43 writes "TYPES.TP3.TCODE".
  if (made == 0) return code;
  (void)setNumberVariable(&workspace->variables.store, engineStatus().statusCode,
                          "TYPES.TP" + std::to_string(made - 40) + ".TCODE", static_cast<float>(free));
  engineStatus().statusCode.clear();
  // The tables are read again after the variables changed and before an item receives the new
  // code.
  reloadTypeTables(workspace);
  return free;
}

// Compares each stored copy of the first group with its live item and repeats replacements and
// deletions in the other groups. Entries are paired by list position, so emptied entries stay in
// place until the whole pass is over.
void updateRepeatGroups(EngineContext* workspace) {
  RepeatState& state = workspace->repeat;
  RepeatGroup* first = state.groups;
  if (!first) return;
  bool anyDeleted = false;
  int j = 0;
  for (ItemCopyEntry* f = first->entries; f; f = f->next, ++j) {
    // Paths are stored by the closing CONGDEF call, so an unfinished definition ends the pass at
    // once.
    if (f->path.empty()) break;
    ItemTreeNode* section = lookupSection(workspace, workspace->root, f->path.c_str());
    engineStatus().statusCode.clear();
    setSectionCursor(workspace, section, &f->cursor);
    const int16_t number = f->item ? f->item->number : kNoItemNumber;
    const Item* live = section && f->item ? findItem(section, number) : nullptr;
    // Unchanged items leave the other groups alone and produce no undo records.
    if (live && itemUnchanged(*live, *f->item)) continue;
    const bool deleted = live == nullptr;
    if (!deleted) {
      // The stored copy is brought up to date, so the next update compares against this state and
      // does not repeat the change.
      freeItem(&f->item);
      f->item = copyItem(live);
      f->item->next = nullptr;
    }
    anyDeleted = anyDeleted || deleted;
    for (RepeatGroup* g = first->next; g; g = g->next) {
      ItemCopyEntry* e = g->entries;
      for (int k = 0; e && k < j; ++k) e = e->next;
      if (!e || e->path.empty()) continue;
      ItemTreeNode* otherSection = lookupSection(workspace, workspace->root, e->path.c_str());
      engineStatus().statusCode.clear();
      setSectionCursor(workspace, otherSection, &e->cursor);
      const int16_t otherNumber = e->item ? e->item->number : kNoItemNumber;
      Item* counterpart = otherSection && e->item ? findItem(otherSection, otherNumber) : nullptr;
      // Must come before the counterpart is deleted or replaced, or undo would have no old state
      // to return to.
      if (counterpart) recordUndoSectionOld(workspace, otherSection, otherNumber, otherNumber);
      if (deleted) {
        // Freeing the copy leaves the entry without an item, the mark by which the final loop
        // removes it.
        freeItem(&e->item);
        if (counterpart) deleteItemByNumber(otherSection, otherNumber);
        continue;
      }
      // A counterpart that was deleted on its own is not brought back.
      if (!counterpart) continue;
      Item* copy = copyItem(live);
      copy->next = nullptr;
      transformItem(g->transform, copy);
      if (transformMirrors(g->transform)) mirrorUserType(workspace, copy);
      // The copy still bears the number of the first group's item; it needs the counterpart's
      // number to replace it and to be found by later updates.
      copy->number = otherNumber;
      freeItem(&e->item);
      // The stored copy is taken before replaceItem, which on success takes over the transformed
      // one; only on failure is that still ours to free.
      e->item = copyItem(copy);
      e->item->next = nullptr;
      if (!replaceItem(copy, e->cursor)) freeItem(&copy);
      noteElementChanged(workspace, otherSection, otherNumber);
    }
    if (deleted) freeItem(&f->item);
  }
  if (!anyDeleted) return;
  for (RepeatGroup* g = state.groups; g; g = g->next) {
    for (ItemCopyEntry** link = &g->entries; *link;) {
      if ((*link)->item) {
        link = &(*link)->next;
        continue;
      }
      ItemCopyEntry* gone = *link;
      *link = gone->next;
      // Cut off from the list first, since freeItemRefList would otherwise release all entries
      // behind it too.
      gone->next = nullptr;
      freeItemRefList(&gone);
    }
  }
  resetCursorsFromPaths(workspace);
}

// ------------------------------------------------------------------ commands

void congDefCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view) return setStatus(status::UWSCUR);
  Placement placement;
  if (!getPositionArgs(g, currentUnitScale(), placement)) return;
  ItemListEntry* list = has(kLeadingArgument) ? getItemListParam(g, kLeadingArgument, 0, view->targetCursor) : nullptr;
  if (!blank()) return releaseItemList(&list);
  Collected collected = collectGroupItems(list);
  releaseItemList(&list);
  if (collected.notLine || collected.tooMany) {
    freeItemRefList(&collected.entries);
    // When both flags are set, the unfit item is reported rather than the excess count.
    return setStatus(collected.notLine ? status::UIRSEC : status::UILSPA);
  }
  if (!collected.entries) return setStatus(status::UILNEX);
  RepeatState& state = workspace->repeat;
  RepeatGroup* group = newRepeatGroup();
  group->entries = collected.entries;
  group->isFirst = state.groups ? 0 : 1;
  // The first group is the reference for all others, so its own placement is ignored and it gets
  // the identity.
  group->transform = state.groups ? placement.transform : identityTransform();
  RepeatGroup** tail = &state.groups;
  while (*tail) tail = &(*tail)->next;
  *tail = group;
  ++state.groupCount;
  // Earlier calls only collect groups; without the last option no boxes exist and CONG refuses to
  // add items.
  if (!has(kOptionLast)) return;
  computeGroupBoxes(workspace);
  RepeatGroup* first = state.groups;
  storeEntryPaths(first);
  // Boxes were all grown by the same amounts, which cancel out in the offsets of unturned and
  // mirrored groups.
  const float* r0 = state.boxes[0].region;
  int i = 1;
  for (RepeatGroup* later = first->next; later; later = later->next, ++i) {
    Transform2D& t = later->transform;
    // Only the turning and mirroring part of the given placement is used; the offset is worked out
    // from the boxes.
    t.ox = 0.0f;
    t.oy = 0.0f;
    const float* ri = state.boxes[i].region;
    Point2D source;
    Point2D target;
    // A mirrored axis swaps low and high, so opposite edges are paired. With ranges 0..10 and
    // 50..60 the edge 10 maps to -10 and belongs at 50, giving an offset of 60, which also takes 0
    // to 60.
    if (t.a >= 0.0f) {
      source.x = r0[0];
      target.x = ri[0];
    } else if (r0[0] < ri[0]) {
      source.x = r0[1];
      target.x = ri[0];
    } else {
      source.x = r0[0];
      target.x = ri[1];
    }
    if (t.d >= 0.0f) {
      source.y = r0[2];
      target.y = ri[2];
    } else if (r0[2] < ri[2]) {
      source.y = r0[3];
      target.y = ri[2];
    } else {
      source.y = r0[2];
      target.y = ri[3];
    }
    Point2D image = imageOf(source, t);
    if (std::fabs(t.b) > kTurnTolerance || std::fabs(t.c) > kTurnTolerance) {
      // A turn other than a half turn: the corners of the first box swap
      // axes, so the low corner of its image goes on the group's low corner.
      BoundingBox firstBox{r0[0], r0[1], r0[2], r0[3]};
      BoundingBox turned;
      transformBox(t, firstBox, &turned);
      image = {turned.xmin, turned.ymin};
      target = {ri[0], ri[2]};
    }
    t.ox = target.x - image.x;
    t.oy = target.y - image.y;
    // Runs after the offset is set, because matching uses the complete transform, and before the
    // paths are stored, so dropped entries need none.
    matchGroupToFirst(first, later);
    storeEntryPaths(later);
  }
  installGreyScheme(state);
  state.complete = 1;
  resetDirtyRegions(view);
}

// ":O12" and ":O12:..." give 12; ":O", ":O12X" and paths of another form give 0.
int overlayLayerOfPath(std::string_view path) {
  if (path.size() < 3 || path[0] != ':' || path[1] != 'O') return 0;
  std::size_t i = 2;
  int n = 0;
  while (i < path.size() && std::isdigit(static_cast<unsigned char>(path[i])) && n < 100000) n = n * 10 + (path[i++] - '0');
  // Reading stops once the number reaches 100000, which keeps it within int. In ":O1234567" the
  // digit 7 is left over, is not a colon, and the result is 0.
  if (i == 2 || (i < path.size() && path[i] != ':')) return 0;
  return n;
}

void congCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view) return setStatus(status::UWSCUR);
  RepeatState& state = workspace->repeat;
  if (!state.groups) return setStatus(status::UILNEX);
  // Earlier edits are carried over before new items join the groups, and this also works without
  // an item reference.
  if (has(kUpdate)) updateRepeatGroups(workspace);
  if (!has(kOptionItemRef) || !blank()) return;
  if (!state.boxes) return setStatus(status::UILNEX);  // the definition is not complete yet
  ItemListEntry* places = getItemListParam(g, kOptionItemRef, 0, view->targetCursor);
  if (!blank()) return releaseItemList(&places);
  // One AR section per ITEMREF value, at its first number.
  struct ArSection {
    ItemTreeNode* node = nullptr;
    SectionCursor cursor;
    int layer = 0;
    Item* items = nullptr;
  };
  std::vector<ArSection> sections;
  for (ItemListEntry* e = places; e; e = e->next) {
    for (NumberRange* range = e->ranges; range; range = range->next) {
      char name[16];
      // Numbers are held in hundredths, so a first number of 1200 names the section "AR12".
      std::snprintf(name, sizeof name, "AR%d", range->first / 100);
      ArSection ar;
      ar.node = defineSection(newNamedSectionNode(name), name, range->first, e->cursor.section);
      copySectionCursor(e->cursor, &ar.cursor);
      std::string path;
      cursorPathText(e->cursor, &path);
      ar.layer = overlayLayerOfPath(path);
      sections.push_back(ar);
    }
  }
  releaseItemList(&places);
  if (sections.empty()) return;
  // The listed items: copies into the last AR section of their layer (the
  // first when none is), entries in the first group.
  ItemListEntry* list = has(kLeadingArgument) ? getItemListParam(g, kLeadingArgument, 0, view->targetCursor) : nullptr;
  // Unlike in CONGDEF the flags are not consulted: lines and curves are taken and other kinds are
  // left out. An empty list still leaves the AR sections defined.
  Collected listed = collectGroupItems(list);
  releaseItemList(&list);
  engineStatus().statusCode.clear();
  BoundingBox box;
  ItemCopyEntry* lastFirst = state.groups->entries;
  while (lastFirst && lastFirst->next) lastFirst = lastFirst->next;
  for (ItemCopyEntry* e = listed.entries; e; e = e->next) {
    Item* copy = copyItem(e->item);
    copy->next = nullptr;
    std::string path;
    cursorPathText(e->cursor, &path);
    const int layer = overlayLayerOfPath(path);
    ArSection* home = &sections.front();
    for (ArSection& ar : sections)
      if (ar.layer == layer) home = &ar;
    appendItem(&home->items, copy);
    BoundingBox b;
    itemBox(e->item, &b);
    unionBox(b, &box);
  }
  // The listed items join the first group.
  if (listed.entries) {
    // The paths are needed at once, as updateRepeatGroups stops at the first entry without one.
    for (ItemCopyEntry* e = listed.entries; e; e = e->next) cursorPathText(e->cursor, &e->path);
    if (lastFirst) lastFirst->next = listed.entries;
    else state.groups->entries = listed.entries;
    // The first group owns these entries from here on.
    listed.entries = nullptr;
  }
  // Only recent grows; region keeps the extent of the original definition.
  growRegion(state.boxes[0].recent, box);
  const int16_t step = chooseItemNumberStep(100, 29900, state.groupCount, 100);
  engineStatus().statusCode.clear();
  for (ArSection& ar : sections) {
    if (!ar.items) continue;
    SectionCursor arCursor;
    copySectionCursor(ar.cursor, &arCursor);
    arCursor.section = ar.node;
    int k = 1;
    // Starts at the second group with k at 1, so k is also the index of the group's box and the
    // number in its section name.
    for (RepeatGroup* group = state.groups->next; group; group = group->next, ++k) {
      BoundingBox moved;
      transformBox(group->transform, box, &moved);
      growRegion(state.boxes[k].recent, moved);
      // The copies are transformed in place, so each group needs a fresh set from the
      // untransformed items.
      Item* copies = copyItemList(ar.items);
      transformItemList(group->transform, copies);
      if (transformMirrors(group->transform)) {
        for (Item* item = copies; item; item = item->next) mirrorUserType(workspace, item);
      }
      ItemTreeNode* tree = nullptr;
      buildItemTreeIn(workspace, &copies, 0, &tree);
      char name[16];
      std::snprintf(name, sizeof name, "C%d", k);
      // The C sections are spaced by the step: with a step of 100, C1 to C3 get the numbers 100,
      // 200 and 300.
      ItemTreeNode* c = defineSection(tree, name, static_cast<int16_t>(100 + (k - 1) * step), ar.node);
      SectionCursor cCursor;
      copySectionCursor(arCursor, &cCursor);
      cCursor.section = c;
      std::string path;
      cursorPathText(cCursor, &path);
      ItemCopyEntry* last = group->entries;
      while (last && last->next) last = last->next;
      // Entries are copied from the built section rather than from the list, so they bear the
      // numbers under which later updates look the items up.
      forEachEntry(c, [&](const SectionEntry& entry) {
        if (!entry.item) return;
        Item* copy = copyItem(entry.item);
        copy->next = nullptr;
        last = appendItemCopyEntry(&group->entries, last, copy, cCursor);
        last->path = path;
      });
    }
    noteElementChanged(workspace, ar.cursor.section, ar.node->firstNumber);
    ItemListPtr done(ar.items);
    ar.items = nullptr;
  }
  for (ArSection& ar : sections) {
    ItemListPtr left(ar.items);
  }
  // New sections have entered the tree, so all cursors are set again from their paths.
  resetCursorsFromPaths(workspace);
}

// Clears the groups directly, without the undo and log steps of closeRepeatGroups. A missing view
// is no error; there is then nothing to redraw.
void congEndCommand(const CommandCall&) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace) return setStatus(status::UWSCUR);
  clearRepeatGroups(workspace);
  if (EngineView* view = currentView()) resetDirtyRegions(view);
}

namespace {

// The boxes and the grey style set are plain pointers in the repeat state, so they must be freed
// before the workspace goes.
void releaseInstanceRecords(EngineContext* workspace) {
  clearRepeatGroups(workspace);
  endCongruentEdit(workspace);
}

}  // namespace

void addRepeatedInstanceHandlers(CommandHandlers& table) {
  // A workspace let go forgets its definition and its instances with it.
  addWorkspaceReleaseListener(&releaseInstanceRecords);
  table.set(handlerSlot(commandCodeOf("CONGDEF")), &congDefCommand);
  table.set(handlerSlot(commandCodeOf("CONG")), &congCommand);
  table.set(handlerSlot(commandCodeOf("CONGEND")), &congEndCommand);
}

}  // namespace engine
