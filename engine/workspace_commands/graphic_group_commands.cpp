/*
 * Dissolves graphic groups, puts them back together and turns their lines into filled outlines
 * with holes. A group's state lives in its section record: adding 1000 to the class marks it
 * ungrouped, subtracting 1000 restores it, and a margin mode of at least kFillMode marks it
 * filled. Handlers pick a group through resolveTargetGroup, then either change just the class or
 * rebuild the content: pieces are copied out of the tree, traced into chains or loops, the group
 * is emptied, and new named sub-sections go in under the kept record. Copying has to come before
 * emptying, so an error found while collecting leaves the group as it was. Errors travel through
 * the global status code.
 */
#include "engine/workspace_commands/graphic_group_commands.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/workspace_commands/colour_commands.h"
#include "engine/workspace_commands/paint_commands.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Ungrouped classes sit 1000 above grouped ones: a group of class 1007 becomes 2007 on UNGROUP and
// 1007 again on REGROUP, so its last three digits, which carry the colour, survive the round trip.
constexpr int16_t kUngroupedClass = 2000;
constexpr int16_t kLastUngroupedClass = 2999;
constexpr int16_t kGroupHiddenType = 99;
constexpr int16_t kGroupPlainType = 14;
// Limits how many sub-sections regroupSection creates. Their entry numbers are spread over a room
// of 29900 and stored as int16_t, so the count cannot grow freely.
constexpr int kMaxRegroupLists = 10000;
constexpr float kGroupShortPiece = kPointTolerance;
constexpr platform::StatusCode kNotEndToEnd{"UKFEND"};

bool isGroupPiece(const Item* item) { return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier; }
bool isColouredClass(int16_t c) { return c > kGraphicGroupClass && c <= kLastGraphicGroupClass; }
// Content that belongs to another section, either by node kind or through a reference in the
// record. The commands test for it before they descend or rebuild, because its pieces are not
// theirs to change.
bool isExternal(const ItemTreeNode* node) {
  return node->kind == kExternalNode || (node->record && node->record->ref);
}

// Section names have a fixed length padded with blanks. Without the trimming, "P3" plus padding
// would not compare equal to "P3", and an all-blank name would not count as empty.
std::string trimmedName(const std::array<char, kSectionNameLength>& name) {
  std::string text(name.data(), name.size());
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Falls back to 1 when there is no workspace or its factor is zero or negative, so a length
// parameter is never scaled to nothing.
float groupUnitScale(const EngineContext* workspace) {
  return workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
}

// Must run before the group is changed, since it records the old state for undo. The record is
// made on the parent section, for the range holding just this group's entry number, so the group
// has to have a parent.
void noteGroupOld(EngineContext* workspace, ItemTreeNode* section) {
  const int16_t n = sectionEntryNumber(section);
  recordUndoSectionOld(workspace, section->record->parentSection, n, n);
}
// Counterpart of noteGroupOld, called once the group has its final content and class.
void noteGroupChanged(EngineContext* workspace, ItemTreeNode* section) {
  noteElementChanged(workspace, section->record->parentSection, sectionEntryNumber(section));
}

// The section emptied (its record kept) so that new content can go in.
void emptyGroup(ItemTreeNode* group) {
  // Copy anything needed from the old content before calling this. Callers go on using
  // group->record afterwards, which is why the node is reset but the record is left alone.
  clearItemNode(group);
  group->first = group->second = nullptr;
  group->box = BoundingBox{};
  group->kind = kSectionNode;
}

// A tree of the list as a named sub-section of the group.
ItemTreeNode* addListSection(ItemTreeNode* group, Item** list, const std::string& name, int16_t number,
                             int16_t cls, int16_t mode) {
  ItemTreeNode* tree = nullptr;
  // An empty list gives no tree and so no section; callers ignore the null result and carry on
  // with the next list. The list pointer remains the caller's to free.
  buildItemTree(list, 0, &tree);
  if (!tree) return nullptr;
  ItemTreeNode* section = defineSection(tree, name.c_str(), number, group);
  if (section && section->record) {
    section->record->sectionClass = cls;
    section->record->marginMode = mode;
    section->record->margin = 0.0f;
  }
  return section;
}

// Climbs from a start section to the group the command is about. Regroup takes the nearest
// section, the start included, whose class is at least 2000; Ungroup leaves the search to
// findClassedAncestor; Holes works on the start itself.
ItemTreeNode* groupFrom(ItemTreeNode* start, GroupTarget kind) {
  if (!start || !start->record) return nullptr;
  switch (kind) {
    case GroupTarget::Regroup:
      for (ItemTreeNode* n = start; n && n->record; n = n->record->parentSection)
        if (n->record->sectionClass >= kUngroupedClass) return n;
      return nullptr;
    case GroupTarget::Ungroup: {
      const ItemTreeNode* found = nullptr;
      int16_t cls = 0;
      return findClassedAncestor(start, &found, &cls) ? const_cast<ItemTreeNode*>(found) : nullptr;
    }
    case GroupTarget::Holes:
      return start;
  }
  return nullptr;
}

}  // namespace

// Answers the single group a command applies to, or null with the status code set. Without
// references the search starts at the target section; with references it starts at each referenced
// entry, and all the groups found must be the same one.
ItemTreeNode* resolveTargetGroup(const CommandCall& call, GroupTarget kind) {
  EngineGlobals& g = engineGlobals();
  SectionCursor target;
  if (!getTargetSection(g, true, target)) return nullptr;
  ItemTreeNode* root = target.section;
  releaseTargetSection(target);
  std::vector<ItemTreeNode*> starts;
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return nullptr;
  if (!refs) {
    starts.push_back(root);
  } else {
    for (const ItemListEntry* e = refs; e; e = e->next) {
      ItemTreeNode* section = e->cursor.section;
      if (!section) continue;
      forEachEntry(section, [&](const SectionEntry& entry) {
        bool wanted = false;
        // One reference may carry several number ranges; an entry counts when its number lies in
        // at least one of them, both ends included.
        for (const NumberRange* r = e->ranges; r; r = r->next)
          wanted = wanted || (entry.number() >= r->first && entry.number() <= r->last);
        if (!wanted) return;
        // A referenced sub-section is a start in its own right, while a referenced plain item
        // stands for the section holding it. Items lying directly in a section without a parent
        // give no start.
        if (entry.section) starts.push_back(entry.section);
        else if (section->record && section->record->parentSection) starts.push_back(section);
      });
    }
    releaseItemList(&refs);
  }
  ItemTreeNode* group = nullptr;
  for (ItemTreeNode* start : starts) {
    ItemTreeNode* found = groupFrom(start, kind);
    if (!found) continue;
    // Several items of one group resolve to the same node and pass; two different groups are
    // ambiguous, and the command stops before changing either.
    if (group && found != group) {
      g.statusCode.set(status::UIRERR);
      return nullptr;
    }
    group = found;
  }
  // An error already reported during the search is kept; "nothing found" is set just when no other
  // status is there.
  if (!group && g.statusCode.isBlank()) g.statusCode.set(status::WILNON);
  return group;
}

// ----------------------------------------------------------- split parts

namespace {

// Copied pieces waiting to become a sub-section. The list is owned here until it is handed to a
// loop, after which the pointer must be cleared.
struct PartRecord {
  int16_t colourClass = 0;
  Item* items = nullptr;
};

void freeParts(std::vector<PartRecord>& parts) {
  for (PartRecord& p : parts) freeItemList(&p.items);
  parts.clear();
}

}  // namespace

// Replaces the content of a filled group by one sub-section per connected run of lines and curves,
// then marks the group ungrouped. Works on copies, so a group with unsuitable content is refused
// before anything in it has changed.
bool splitFilledGroup(EngineContext* workspace, ItemTreeNode* group) {
  (void)workspace;
  EngineGlobals& g = engineGlobals();
  SectionRecord& record = *group->record;
  // Colour for parts that have none of their own, taken from the group: class 1007 gives 7 added
  // to kGraphicGroupClass.
  const int16_t k = static_cast<int16_t>(record.sectionClass % 1000 + kGraphicGroupClass);
  std::vector<PartRecord> parts;
  bool ok = true;
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t d) {
    // Each section met at depth 1 opens a new part; deeper sections add their pieces to the part
    // opened last, so nested outline and hole sections stay with their colour.
    if (d == 1) {
      const int16_t c = node->record->sectionClass;
      parts.push_back({isColouredClass(c) ? c : k, nullptr});
    }
    return GroupVisit::Enter;
  };
  v.item = [&](Item* item, ItemTreeNode*, int16_t) {
    // Tested before the hidden type, so even a hidden item makes the split fail with UILDAT if it
    // is neither a line nor a curve.
    if (!isGroupPiece(item)) {
      ok = false;
      return false;
    }
    if (item->typeCode == kGroupHiddenType) return true;
    // Pieces can turn up before a depth 1 section has been entered; they get a part in the group's
    // own colour.
    if (parts.empty()) parts.push_back({k, nullptr});
    appendItemChain(copyItem(item), &parts.back().items);
    return true;
  };
  walkGraphicGroups(group, nullptr, v);
  if (!ok) {
    freeParts(parts);
    g.statusCode.set(status::UILDAT);
    return false;
  }
  // One record per connected run.
  std::vector<PartRecord> runs;
  for (PartRecord& p : parts) {
    if (!p.items) continue;
    Loop* loop = newLoop();
    loop->items = p.items;
    // The loop now holds the pieces. Leaving the pointer set would give the same list two owners.
    p.items = nullptr;
    (void)splitAndRejoinLoops(&loop);
    for (Loop* l = loop; l; l = l->next) {
      Item* items = loopItemCopies(*l);
      if (items) runs.push_back({p.colourClass, items});
    }
    freeLoopList(&loop);
  }
  emptyGroup(group);
  // Keeps entry numbers within int16_t for usual sizes: 299 runs in steps of 100 end at 29900,
  // while 300 runs switch to steps of 10 and end at 3000.
  const int16_t step = runs.size() < 300 ? 100 : 10;
  int n = 0;
  for (PartRecord& p : runs) {
    ++n;
    (void)addListSection(group, &p.items, "P" + std::to_string(n), static_cast<int16_t>(step * n),
                         static_cast<int16_t>(p.colourClass % 1000 + kGraphicGroupClass), 0);
    freeItemList(&p.items);
  }
  refreshNodePath(group);
  // Moves the group into the ungrouped range, for example from 1007 to 2007, which is what REGROUP
  // looks for.
  record.sectionClass = static_cast<int16_t>(record.sectionClass + 1000);
  return true;
}

// ---------------------------------------------------------- compound fill

namespace {

// One run of pieces joined end to end, with the name, class, mode and width of the source it was
// traced from. The items list is owned by the chain; a null list means that it has been joined to
// another chain or dropped.
struct FillChain {
  std::string name;
  Item* items = nullptr;
  bool closed = false;
  int16_t rank = 0;
  int16_t mode = 0;
  float width = 0.0f;
  int sequence = 0;
  double area = 0.0;
  int outer = -1;  // for a hole: the outer chain it lies in
};

Point2D chainStart(const FillChain& c) { return pathStart(*c.items); }
Point2D chainEnd(const FillChain& c) {
  // Walks to the last piece, so the chain must not be empty; callers check items first.
  const Item* last = c.items;
  while (last->next) last = last->next;
  return pathEnd(*last);
}
// Ends count as joined when they lie within the point tolerance, since coordinates of adjoining
// pieces need not be exactly equal.
bool meets(Point2D a, Point2D b) { return length(a - b) <= kPointTolerance; }

BoundingBox listBox(const Item* list) {
  BoundingBox box;
  for (const Item* item = list; item; item = item->next) {
    BoundingBox b;
    itemBox(item, &b);
    // The first box is taken over as it is, so the void starting box does not take part in the
    // union.
    if (boxIsVoid(box)) box = b;
    else unionBox(b, &box);
  }
  return box;
}

// The group's lines traced into chains (each chain's pieces end to end).
void traceChains(Item* pieces, const FillChain& proto, std::vector<FillChain>* out) {
  // Takes the list apart so that pieces can be relinked in path order. From here on the pieces
  // belong to the chains written to out, and the caller has to forget its own pointer.
  std::vector<Item*> left;
  for (Item* item = pieces; item;) {
    Item* next = item->next;
    item->next = nullptr;
    left.push_back(item);
    item = next;
  }
  while (!left.empty()) {
    FillChain chain = proto;
    Item* first = left.front();
    left.erase(left.begin());
    Item* tail = first;
    chain.items = first;
    Point2D start = pathStart(*first), end = pathEnd(*first);
    // Grows the chain at its end only, one piece per pass, and stops once it has closed, so two
    // outlines touching at a point can come out as two chains. Pieces that would join at the start
    // are left for closeOpenChains.
    for (bool grown = true; grown && !meets(start, end);) {
      grown = false;
      for (size_t i = 0; i < left.size(); ++i) {
        Item* piece = left[i];
        if (meets(pathStart(*piece), end)) {
        } else if (meets(pathEnd(*piece), end)) {
          // The piece runs the other way, so it is turned round to keep all pieces of the chain in
          // one direction; otherwise its far end could not serve as the next end.
          reverseItemList(&piece);
        } else {
          continue;
        }
        // The erase shifts the remaining pieces and the chain has a new end, so the search leaves
        // the loop and begins again from the first piece left.
        left.erase(left.begin() + static_cast<long>(i));
        tail->next = piece;
        tail = piece;
        end = pathEnd(*piece);
        grown = true;
        break;
      }
    }
    chain.closed = meets(start, end);
    out->push_back(chain);
  }
}

// Moves the pieces of b to the end of a and leaves b empty, so they keep a single owner. Both
// chains must have items on entry.
void appendChain(FillChain& a, FillChain& b) {
  Item* tail = a.items;
  while (tail->next) tail = tail->next;
  tail->next = b.items;
  b.items = nullptr;
}

// Open chains joined end to start; what stays open is dropped when it
// touches a closed chain, closed by a straight line when its gap is small,
// else dropped with every open chain after it.
void closeOpenChains(std::vector<FillChain>& chains, EngineView* view) {
  // Starts over after each join, because the erase moves the chains behind it and the longer chain
  // may now meet ones already passed. It ends with a pass that joins nothing.
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < chains.size() && !joined; ++i) {
      if (chains[i].closed || !chains[i].items) continue;
      for (size_t j = i + 1; j < chains.size() && !joined; ++j) {
        FillChain& a = chains[i];
        FillChain& b = chains[j];
        if (b.closed || !b.items) continue;
        if (meets(chainEnd(a), chainStart(b))) {
          appendChain(a, b);
          a.closed = meets(chainEnd(a), chainStart(a));
          chains.erase(chains.begin() + static_cast<long>(j));
          joined = true;
        } else if (meets(chainEnd(b), chainStart(a))) {
          appendChain(b, a);
          b.closed = meets(chainEnd(b), chainStart(b));
          chains.erase(chains.begin() + static_cast<long>(i));
          joined = true;
        }
      }
    }
  }
  bool dropRest = false;
  for (FillChain& c : chains) {
    if (c.closed || !c.items) continue;
    bool touches = false;
    for (const FillChain& other : chains) {
      if (!other.closed || !other.items) continue;
      // Testing piece starts is enough here: in a closed chain the end of each piece is also the
      // start of the next one.
      for (const Item* piece = other.items; piece && !touches; piece = piece->next)
        touches = meets(chainStart(c), pathStart(*piece)) || meets(chainEnd(c), pathStart(*piece));
    }
    const BoundingBox box = listBox(c.items);
    const float side = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    const float gap = length(chainStart(c) - chainEnd(c));
    // The allowed gap grows with the size of the chain but is capped. With a longer side of 40 it
    // must be below 0.15 * 40 = 6; with a side of 100 the product is 15 and the limit is 10.
    if (!touches && !dropRest && gap < std::min(10.0f, 0.15f * side)) {
      Item* closing = makeLine(chainEnd(c), chainStart(c));
      closing->typeCode = kGroupPlainType;
      closing->pen = 0;
      Item* tail = c.items;
      while (tail->next) tail = tail->next;
      tail->next = closing;
      // From now on this chain counts as closed for the open chains still to come, which are
      // dropped if they touch it.
      c.closed = true;
      continue;
    }
    if (!touches && !dropRest) {
      dropRest = true;
      // The view's current point is left at the end of the first chain that could not be closed,
      // which shows where the outline is broken.
      if (view) view->currentPoint = chainEnd(c);
    }
    freeItemList(&c.items);
  }
  chains.erase(std::remove_if(chains.begin(), chains.end(), [](const FillChain& c) { return !c.items; }),
               chains.end());
}

// Outer loops and holes by containment: a chain inside an even number of
// others is an outer loop (counterclockwise), inside an odd number a hole
// (clockwise) of the smallest outer loop around it.
void nestChains(std::vector<FillChain>& chains) {
  std::vector<Loop*> loops;
  for (FillChain& c : chains) {
    c.area = itemListSignedArea(c.items);
    Loop* l = newLoop();
    l->items = c.items;
    loops.push_back(l);
  }
  const size_t n = chains.size();
  // Counts for each chain how many larger chains contain it. Comparing areas strictly means that
  // two chains of equal size never count as lying inside each other.
  std::vector<int> depth(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j)
      if (i != j && std::fabs(chains[j].area) > std::fabs(chains[i].area) && loopInsideLoop(*loops[i], *loops[j]))
        ++depth[i];
  for (size_t i = 0; i < n; ++i) {
    // With three outlines one inside the other the depths are 0, 1 and 2: an outer loop, its hole,
    // and an island in the hole that is an outer loop again.
    const bool outer = depth[i] % 2 == 0;
    if (!outer) {
      double best = 0.0;
      for (size_t j = 0; j < n; ++j) {
        if (j == i || depth[j] != depth[i] - 1 || !loopInsideLoop(*loops[i], *loops[j])) continue;
        if (chains[i].outer < 0 || std::fabs(chains[j].area) < best) {
          chains[i].outer = static_cast<int>(j);
          best = std::fabs(chains[j].area);
        }
      }
      if (chains[i].rank >= 1000) chains[i].rank = static_cast<int16_t>(chains[i].rank - 1000);
    }
    if ((chains[i].area > 0.0) != outer) reverseItemList(&chains[i].items);
  }
  for (Loop*& l : loops) freeLoop(&l);
}

}  // namespace

// Rebuilds the group as filled parts, each an outer chain with its holes. Pieces are copied per
// source, traced, closed and nested first; the group is emptied only after at least one closed
// chain exists. A colour of 0 lets each source keep its own class, and a positive one overrides
// them all.
bool buildCompoundFill(EngineContext* workspace, EngineView* view, ItemTreeNode* group, int16_t colour) {
  (void)workspace;
  EngineGlobals& g = engineGlobals();
  SectionRecord& record = *group->record;
  if (isExternal(group)) {
    g.statusCode.set(status::UISWRT);
    return false;
  }
  // Brings an ungrouped class back into the grouped range, so 2007 gives 1007. Classes below the
  // graphic group range become plain 1000.
  const int16_t e =
      record.sectionClass >= kGraphicGroupClass ? static_cast<int16_t>(record.sectionClass % 1000 + 1000) : int16_t(1000);
  // Read now because the record is overwritten at the end, where these values still serve if no
  // coloured sub-group supplies its own.
  const int16_t ownMode = record.marginMode;
  const float ownWidth = record.margin;
  // The group's own pieces, then one source per coloured sub-group.
  struct Source {
    std::string name;
    Item* items = nullptr;
    int16_t rank = 0;
    int16_t mode = 0;
    float width = 0.0f;
  };
  // Entry 0 is reserved for pieces outside coloured sub-groups, even if it stays empty; sub-groups
  // follow from entry 1. The code further down relies on this when it reads sources[1].
  std::vector<Source> sources(1);
  sources[0].rank = colour > 0 ? static_cast<int16_t>(colour % 1000 + 1000) : e;
  bool ok = true;
  auto take = [](const Item* item) {
    if (!isGroupPiece(item) || item->typeCode == kGroupHiddenType) return false;
    // Lines shorter than the tolerance are left out, since both their ends would meet the same
    // neighbour and confuse the tracing. Curves are not tested for length.
    return !(item->kind == ItemKind::Line && itemLength(item) < kGroupShortPiece);
  };
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t) {
    if (isExternal(node)) {
      ok = false;
      return GroupVisit::Stop;
    }
    const SectionRecord& r = *node->record;
    // Sections without a colour are entered, so their pieces reach v.item and join source 0. A
    // coloured one is gathered whole below and then skipped, which keeps its pieces from being
    // collected twice.
    if (!isColouredClass(r.sectionClass)) return GroupVisit::Enter;
    Source s;
    s.name = trimmedName(r.name);
    // A name already taken gets the next "P" number.
    for (bool clash = true; clash;) {
      clash = false;
      for (const Source& other : sources)
        if (!s.name.empty() && other.name == s.name) clash = true;
      if (clash) {
        size_t p = s.name.rfind('P');
        int number = 0;
        if (p != std::string::npos && p + 1 < s.name.size()) number = std::atoi(s.name.c_str() + p + 1);
        else p = s.name.size();
        s.name = s.name.substr(0, p) + "P" + std::to_string(number + 1);
      }
    }
    s.rank = colour > 0 ? static_cast<int16_t>(colour % 1000 + 1000) : r.sectionClass;
    s.mode = graphicGroupMode(node);
    s.width = r.margin;
    forEachItemBelow(node, [&](Item* item) {
      if (take(item)) appendItemChain(copyItem(item), &s.items);
    });
    sources.push_back(std::move(s));
    return GroupVisit::Skip;
  };
  v.item = [&](Item* item, ItemTreeNode*, int16_t) {
    if (take(item)) {
      Item* copy = copyItem(item);
      // Pieces of source 0 lose their own type and pen; those of coloured sub-groups are copied
      // with theirs.
      copy->typeCode = kGroupPlainType;
      copy->pen = 0;
      appendItemChain(copy, &sources[0].items);
    }
    return true;
  };
  walkGraphicGroups(group, nullptr, v);
  auto freeSources = [&] {
    for (Source& s : sources) freeItemList(&s.items);
  };
  // The group has not been touched yet, so freeing the copies is all the clean-up needed.
  if (!ok) {
    freeSources();
    g.statusCode.set(status::UISWRT);
    return false;
  }
  std::vector<FillChain> chains;
  for (Source& s : sources) {
    if (!s.items) continue;
    FillChain proto;
    proto.name = s.name;
    proto.rank = s.rank;
    proto.mode = s.mode;
    proto.width = s.width;
    traceChains(s.items, proto, &chains);
    // traceChains has relinked these pieces into chains; without the reset freeSources would free
    // them a second time.
    s.items = nullptr;
  }
  closeOpenChains(chains, view);
  if (chains.empty()) {
    g.statusCode.set(kNotEndToEnd);
    return false;
  }
  nestChains(chains);
  // The first coloured sub-group lends its class, mode and width to the whole group further down.
  // Zeros stand for "there is none".
  const int16_t firstClass = sources.size() > 1 ? sources[1].rank : int16_t(0);
  const int16_t f = sources.size() > 1 ? sources[1].mode : int16_t(0);
  const float firstWidth = sources.size() > 1 ? sources[1].width : 0.0f;
  int sequence = 0;
  for (FillChain& c : chains) c.sequence = ++sequence;
  emptyGroup(group);
  const int count = static_cast<int>(chains.size());
  // The step is chosen for all chains, holes included, although just the outer ones take a number
  // at this level, so the numbers used stay within the planned count.
  const int16_t step = chooseStepForRoom(0, 29900, count);
  int16_t number = 0;
  std::vector<std::string> usedNames;
  for (size_t i = 0; i < chains.size(); ++i) {
    FillChain& c = chains[i];
    // Holes are not entries of the group itself; they are added below together with their outer
    // chain.
    if (c.outer >= 0) continue;
    number = static_cast<int16_t>(number + step);
    std::vector<size_t> holes;
    for (size_t j = 0; j < chains.size(); ++j)
      if (chains[j].outer == static_cast<int>(i)) holes.push_back(j);
    std::string name = c.name;
    // Chains traced from one source share its name, so the first keeps it and the others fall back
    // to their sequence number. A lone chain is named "P1".
    if (count == 1 || name.empty() || std::find(usedNames.begin(), usedNames.end(), name) != usedNames.end())
      name = "P" + std::to_string(c.sequence);
    usedNames.push_back(name);
    // Without holes the outline itself becomes the part; with holes an extra section level is
    // needed to keep outline and holes together.
    if (holes.empty()) {
      (void)addListSection(group, &c.items, name, number, c.rank, kFillPartMode);
      continue;
    }
    ItemTreeNode* part = newItemNode();
    part->kind = kGroupNode;
    part = defineSection(part, name.c_str(), number, group);
    if (!part || !part->record) continue;
    // Class and fill mode go on the enclosing part, while the outline and hole sections inside get
    // 0 for both, so the part is filled as one shape rather than loop by loop.
    part->record->sectionClass = c.rank;
    part->record->marginMode = kFillPartMode;
    int16_t inner = 100;
    (void)addListSection(part, &c.items, "P" + std::to_string(c.sequence), inner, 0, 0);
    for (size_t j : holes) {
      // The outline has number 100, so the holes follow as 200, 300 and so on.
      inner = static_cast<int16_t>(inner + 100);
      (void)addListSection(part, &chains[j].items, "P" + std::to_string(chains[j].sequence), inner, 0, 0);
    }
    refreshNodePath(part);
  }
  for (FillChain& c : chains) freeItemList(&c.items);
  freeSources();
  refreshNodePath(group);
  if (view) advanceViewItemNumber(group);
  record.margin = f > 0 ? firstWidth : ownWidth;
  // The colour of the first sub-group is adopted only when the group itself is plain; a group of
  // class 1007 stays 1007.
  record.sectionClass = isColouredClass(firstClass) && e == kGraphicGroupClass ? firstClass : e;
  // Keeps the last digit of the mode and adds kFillMode, so a mode of 3 ends as kFillMode + 3.
  // Repeating the command does not add it up.
  record.marginMode = static_cast<int16_t>((f >= 1 ? f : ownMode) % 10 + kFillMode);
  growPendingRedraw(group, record.margin);
  repaintPendingInView(view);
  return true;
}

// --------------------------------------------------------------- REGROUP

namespace {

// Handles REGROUP with GROUP: the section's whole content is rearranged into sub-sections G1, G2
// and so on. Content of an existing graphic group stays together, while each loose item gets a
// sub-section of its own.
void regroupSection(const CommandCall& call, EngineContext* workspace) {
  EngineGlobals& g = engineGlobals();
  SectionCursor cursor;
  if (optionGivenBySpelling(g, "SECtion")) findSectionParam(g, parameterSlot(g, optionKeywordNumber("SECtion")).firstText, &cursor);
  else if (call.view) cursor = call.view->sectionCursor;
  if (!g.statusCode.isBlank()) return;
  ItemTreeNode* section = cursor.section;
  if (!section || !section->record) return (void)g.statusCode.set(status::UIDMIS);
  std::vector<Item*> lists;
  Item* current = nullptr;
  // Depth of the graphic group being collected, or 0 outside one. It decides whether the next item
  // continues the current list or starts a new one.
  int16_t flagDepth = 0;
  auto endList = [&] {
    if (current) lists.push_back(current);
    current = nullptr;
  };
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t d) {
    if (node->record->sectionClass == kGraphicGroupClass) {
      endList();
      flagDepth = d;
    }
    // External sections are not entered, so their pieces are not copied into the new lists.
    return isExternal(node) ? GroupVisit::Skip : GroupVisit::Enter;
  };
  v.item = [&](Item* item, ItemTreeNode*, int16_t) {
    // Outside a graphic group the previous item is closed off first, which is what makes each
    // loose item a list of one.
    if (flagDepth == 0) endList();
    if (item->kind != ItemKind::Section && item->kind != ItemKind::End) appendItemChain(copyItem(item), &current);
    return true;
  };
  v.leave = [&](ItemTreeNode*, int16_t d) {
    // Leaving the group ends its list, so loose items that follow do not run into it.
    if (flagDepth > 0 && d <= flagDepth) {
      endList();
      flagDepth = 0;
    }
  };
  walkGraphicGroups(section, nullptr, v);
  endList();
  auto freeLists = [&] {
    for (Item*& l : lists) freeItemList(&l);
  };
  // Nothing to regroup is not an error; the section stays as it is, since it has not been emptied
  // yet.
  if (lists.empty()) return;
  if (static_cast<int>(lists.size()) > kMaxRegroupLists) {
    freeLists();
    return (void)g.statusCode.set(status::UILFUL);
  }
  const int16_t step = chooseStepForRoom(0, 29900, static_cast<int>(lists.size()));
  // The undo note has to be taken before emptying, and it is made on the parent, so a section
  // without one is rearranged without a note.
  if (section->record->parentSection) noteGroupOld(workspace, section);
  emptyGroup(section);
  int n = 0;
  for (Item*& l : lists) {
    ++n;
    (void)addListSection(section, &l, "G" + std::to_string(n), static_cast<int16_t>(step * n), kGraphicGroupClass,
                         0);
  }
  freeLists();
  refreshNodePath(section);
  if (section->record->parentSection) noteGroupChanged(workspace, section);
}

}  // namespace

// REGROUP reverses UNGROUP by taking 1000 off the class. A filled group is also rebuilt from its
// loose parts, and the GROUP option diverts to rearranging a whole section.
void regroupCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  if (optionGivenBySpelling(g, "GROUP")) return regroupSection(call, workspace);
  ItemTreeNode* group = resolveTargetGroup(call, GroupTarget::Regroup);
  if (!group) return;
  SectionRecord& r = *group->record;
  const int16_t a = r.sectionClass;
  const int16_t m = graphicGroupMode(group);
  if (a < kUngroupedClass || a > kLastUngroupedClass) return;
  if (m >= kFillMode) {
    // The rebuild sets a class of its own, possibly that of the first coloured part. Here it is
    // replaced by the class the group had before UNGROUP, so 2000 goes back to 1000. If the
    // rebuild fails, the group stays ungrouped.
    if (buildCompoundFill(workspace, call.view, group, 0)) r.sectionClass = static_cast<int16_t>(a - 1000);
    return;
  }
  r.sectionClass = static_cast<int16_t>(a - 1000);
  // Class 2000 carries no colour, so putting it back needs no redraw.
  if (a > kUngroupedClass) {
    growPendingRedraw(group, m % 10 > 0 ? r.margin : 0.0f);
    repaintPendingInView(call.view);
  }
}

// --------------------------------------------------------------- UNGROUP

namespace {

bool isSpecialCleanClass(int16_t c) { return c == 903 || (c >= 905 && c <= 909); }

bool allBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch == ' '; });
}

// Removes hidden and degenerate lines, hidden, tiny and blank texts and the
// sub-sections left with nothing; answers how many entries remain.
int pruneEmptySections(ItemTreeNode* section) {
  // Numbers are gathered first and deleted after the walk, so the section does not change while
  // its entries are being visited.
  std::vector<int16_t> drop;
  int remaining = 0;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section) {
      // Works from the bottom up: a sub-section is pruned first and dropped if nothing is left in
      // it. An external one counts as remaining without being looked into.
      if (isExternal(entry.section) || pruneEmptySections(entry.section) > 0) ++remaining;
      else drop.push_back(entry.number());
      return;
    }
    const Item* item = entry.item;
    bool gone = false;
    if (item->kind == ItemKind::Line) {
      gone = item->typeCode == kGroupHiddenType || itemLength(item) < kGroupShortPiece;
    } else if (item->kind == ItemKind::Text) {
      const TextItem* text = static_cast<const TextItem*>(item);
      gone = item->typeCode == kGroupHiddenType || text->placement.size < 0.1f || allBlank(stringToStd(text->text));
    }
    if (gone) drop.push_back(entry.number());
    else ++remaining;
  });
  for (int16_t n : drop) deleteItemByNumber(section, n);
  if (!drop.empty()) refreshNodePath(section);
  return remaining;
}

void cleanSpecialGroup(EngineContext* workspace, ItemTreeNode* group) {
  // The old state is noted before any pruning, so one undo record covers the deletions as well as
  // the class change.
  noteGroupOld(workspace, group);
  std::vector<ItemTreeNode*> children;
  // Collected up front because the loop below may delete children from the group. Only the
  // contents of sub-sections are pruned; items lying directly in the group are kept.
  forEachSectionEntry(group, [&](ItemTreeNode* child) { children.push_back(child); });
  for (ItemTreeNode* child : children) {
    if (isExternal(child)) continue;
    if (pruneEmptySections(child) == 0) deleteItemByNumber(group, sectionEntryNumber(child));
  }
  refreshNodePath(group);
  group->record->sectionClass = 0;
  noteGroupChanged(workspace, group);
}

}  // namespace

// Three ways to ungroup: SPLIT cleans up groups of special classes, a filled group is split into
// parts, and others just have their class raised by 1000, with nothing else changed in the tree.
void ungroupCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  if (optionGivenBySpelling(g, "SPLIT")) {
    ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
    std::vector<ItemTreeNode*> groups;
    GroupWalkVisitor v;
    v.enter = [&](ItemTreeNode* node, int16_t) {
      if (!isSpecialCleanClass(node->record->sectionClass)) return GroupVisit::Enter;
      groups.push_back(node);
      // A special group is not searched for further ones, since it is cleaned as a whole. Cleaning
      // waits until the walk is over because it deletes entries.
      return GroupVisit::Skip;
    };
    walkGraphicGroups(workspace->root, refs, v);
    releaseItemList(&refs);
    for (ItemTreeNode* group : groups) cleanSpecialGroup(workspace, group);
    return;
  }
  ItemTreeNode* group = resolveTargetGroup(call, GroupTarget::Ungroup);
  if (!group) return;
  SectionRecord& r = *group->record;
  // Classes 900 to 999 are first turned into a plain group without a margin mode, so the checks
  // below treat them like any other group.
  if (r.sectionClass >= 900 && r.sectionClass <= 999) {
    r.sectionClass = kGraphicGroupClass;
    r.marginMode = 0;
  }
  if (graphicGroupMode(group) >= kFillMode) {
    // Queued before the split, while the group still has its old content and extent.
    growPendingRedraw(group, r.margin);
    // On success the split has already raised the class by 1000; going on to the code below would
    // work on it a second time.
    if (!splitFilledGroup(workspace, group)) return;
    repaintPendingInView(call.view);
    if (call.view) advanceViewItemNumber(group);
    return;
  }
  const int16_t a = r.sectionClass;
  if (a < kGraphicGroupClass || a > kLastGraphicGroupClass) return;
  r.sectionClass = static_cast<int16_t>(a + 1000);
  if (a > kGraphicGroupClass) {
    growPendingRedraw(group, r.margin);
    repaintPendingInView(call.view);
  }
}

// Dissolves matching groups in the whole workspace or in the referenced part. UNGROUPALl and
// UNGROUPM share this handler and differ in one point: below a group with a margin mode, the first
// clears nested classes to 0 and the second turns them into plain groups.
void ungroupSpecialCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  const bool all = call.command == commandCodeOf("UNGROUPALl");
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
  // Depths of the outermost group being dissolved and of the group whose nested sections are being
  // cleared; 0 means none. Both are set on entering and reset on leaving that section.
  int16_t dissolveDepth = 0, followDepth = 0;
  ItemTreeNode* noted = nullptr;
  std::vector<std::pair<ItemTreeNode*, int16_t>> hidden;
  auto dissolvable = [](int16_t c) {
    // Leaves out 903 and 905 to 909, which UNGROUP with SPLIT handles, as well as 910 to 912 and
    // the coloured grouped classes from 1001 to 1999.
    return (c >= 900 && c <= 902) || c == 904 || (c >= 913 && c <= 1000) || c >= kUngroupedClass;
  };
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t d) {
    SectionRecord& r = *node->record;
    const int16_t c = r.sectionClass;
    if (followDepth > 0) {
      if (isExternal(node)) return GroupVisit::Skip;
      r.marginMode = 0;
      r.margin = 0.0f;
      if (c != 0) r.sectionClass = all ? int16_t(0) : kGraphicGroupClass;
      return GroupVisit::Enter;
    }
    if (!dissolvable(c)) return GroupVisit::Enter;
    // Groups dissolved inside another one need no undo note of their own, because the note on the
    // outermost group covers them.
    if (dissolveDepth == 0) {
      noteGroupOld(workspace, node);
      noted = node;
      dissolveDepth = d;
    }
    r.sectionClass = 0;
    if (c < kUngroupedClass && graphicGroupMode(node) > 0) {
      r.marginMode = 0;
      r.margin = 0.0f;
      followDepth = d;
    }
    return GroupVisit::Enter;
  };
  v.item = [&](Item* item, ItemTreeNode* owner, int16_t depth) {
    // Hidden lines go along with the margin they are stored under. They are remembered by owner
    // and number, as deleting them here would change the sections being walked.
    if (followDepth > 0 && depth >= followDepth && item->kind == ItemKind::Line &&
        item->typeCode == kGroupHiddenType)
      hidden.emplace_back(owner, item->number);
    return true;
  };
  v.leave = [&](ItemTreeNode* node, int16_t d) {
    // Runs before the undo part below, so the deletions are finished when the outermost group is
    // reported as changed.
    if (followDepth > 0 && d <= followDepth) {
      followDepth = 0;
      for (auto& [owner, number] : hidden) deleteItemByNumber(owner, number);
      for (auto& [owner, number] : hidden) refreshNodePath(owner);
      hidden.clear();
    }
    if (noted && d <= dissolveDepth) {
      noteGroupChanged(workspace, noted);
      noted = nullptr;
      dissolveDepth = 0;
    }
    (void)node;
  };
  walkGraphicGroups(workspace->root, refs, v);
  releaseItemList(&refs);
  growPendingRedraw(workspace->root, 0.0f);
  repaintPendingInView(call.view);
}

// ----------------------------------------------------------------- HOLEs

namespace {

// The innermost sections below the node take the class and a fill of
// their own loops; the loop sections stored under them are left plain.
void fillInnermostGroups(ItemTreeNode* node, float gap, int16_t classValue) {
  // Goes down until a section has no sub-sections other than external ones and fills that one.
  // Empty sections are left alone, as they have no lines to find loops in.
  if (!node || (!node->first && !node->second)) return;
  std::vector<ItemTreeNode*> inner;
  forEachSectionEntry(node, [&](ItemTreeNode* child) {
    if (!isExternal(child)) inner.push_back(child);
  });
  if (!inner.empty()) {
    for (ItemTreeNode* child : inner) fillInnermostGroups(child, gap, classValue);
    return;
  }
  const int16_t cls = static_cast<int16_t>(classValue % 1000 + kGraphicGroupClass);
  node->record->sectionClass = cls;
  LoopSearch found;
  (void)findAndStoreLoops(0, gap, node, &found);
  freeItemList(&found.gapLines);
  freeLoopList(&found.loops);
  // Set again after the search, so the section ends up with this class whatever the search has
  // done to its record.
  node->record->sectionClass = cls;
  node->record->marginMode = kFillMode;
  forEachSectionEntry(node, [&](ItemTreeNode* loop) {
    loop->record->sectionClass = 0;
    loop->record->marginMode = 0;
  });
}

}  // namespace

// Without loop options HOLEs makes a compound fill of the group. With one of them it searches for
// loops instead, either in the innermost sections (BOTtom) or in the group itself.
void holesCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const float unit = groupUnitScale(workspace);
  float gap = 0.0f;
  if (optionGivenBySpelling(g, "GAP")) {
    if (!getLengthParam(g, optionKeywordNumber("GAP"), unit, gap)) return;
    // A given gap is raised to the point tolerance if smaller, because ends that close count as
    // joined anyway.
    gap = std::max(gap, kGroupShortPiece);
  } else {
    getGapParam(g, unit, gap);
  }
  auto given = [&](const char* o) { return optionGivenBySpelling(g, o); };
  int16_t classValue = 0;
  const bool classGiven = given("CLAss");
  if (classGiven && !getCountParam(g, optionKeywordNumber("CLAss"), classValue)) return;
  if (given("SELection")) {
    // Showing the loops of a selection as feedback is not built here.
    return (void)g.statusCode.set(status::UICSYS);
  }
  const bool loopForm = given("GRAPHics") || given("KEEp") || given("COOrd") || given("LONG") || given("NOGROUP") ||
                        given("FILL") || given("CHECK") || given("EXTend") || given("BOTtom");
  ItemTreeNode* group = resolveTargetGroup(call, GroupTarget::Holes);
  if (!group) return;
  if (!loopForm) {
    (void)buildCompoundFill(workspace, call.view, group, classGiven ? static_cast<int16_t>(classValue % 1000) : 0);
    return;
  }
  if (given("BOTtom")) {
    fillInnermostGroups(group, gap, classGiven ? classValue : kGraphicGroupClass);
  } else {
    int mode = 3;
    // The order decides when several options are given: GRAPHics wins over KEEp, KEEp over LONG
    // and so on. Options not listed here, such as NOGROUP, select the loop form but keep mode 3.
    if (given("GRAPHics")) mode = 0;
    else if (given("KEEp")) mode = 1;
    else if (given("LONG")) mode = 2;
    else if (given("FILL")) mode = 7;
    else if (given("EXTend")) mode = given("REVerse") ? 9 : 8;
    else if (given("CHECK")) mode = 10;
    else if (given("COOrd")) mode = 11;
    LoopSearch found;
    bool built = true;
    (void)findAndStoreLoops(mode, gap, group, &found, &built);
    // The found lines and loops are freed on success and failure alike, so this has to come before
    // the check of built.
    freeItemList(&found.gapLines);
    freeLoopList(&found.loops);
    if (!built) return (void)g.statusCode.set(status::UICSYS);
  }
  growPendingRedraw(group, 0.0f);
  repaintPendingInView(call.view);
}

// Both special forms point to one handler, which tells them apart by call.command.
void addGraphicGroupCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("REGROUP")), &regroupCommand);
  table.set(handlerSlot(commandCodeOf("UNGROUP")), &ungroupCommand);
  table.set(handlerSlot(commandCodeOf("UNGROUPALl")), &ungroupSpecialCommand);
  table.set(handlerSlot(commandCodeOf("UNGROUPM")), &ungroupSpecialCommand);
  table.set(handlerSlot(commandCodeOf("HOLEs")), &holesCommand);
}

}  // namespace engine
