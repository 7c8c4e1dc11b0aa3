/*
 * Finds the places where a set of lines and curves recurs shifted, turned or mirrored, and carries
 * later edits of the set over to them. Starting an edit copies the master items, matches them
 * against the section and leaves a group for each occurrence in the workspace, its entries in the
 * master's order. Replication pairs master and instance entries purely by position in these lists,
 * so whatever extends one list has to extend the others in the same order. The same candidate and
 * matching functions also sort whole sections into groups that coincide under a transform.
 */
#include "engine/geometry_commands/congruent_editing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/marked_items.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/repeated_instances.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
// A cosine of 0.9999 is an angle of about 0.8 degrees, the most by which two directions may differ
// and still count as parallel.
constexpr float kUnitCosine = 0.9999f;
constexpr float kLinearTolerance = 1e-4f;
constexpr float kMirrorTolerance = kAngleTolerance;
constexpr float kLargeRadius = 10.0f;
// Allowance for arcs above the large radius, growing with the radius: at radius 100 it is 0.05, to
// which the plain tolerance is added.
constexpr float kRadiusShare = 0.0005f;

bool isLineOrCurve(const Item* item) {
  return item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier);
}

float chordOf(const Item& item) { return pointDistance(curveItemStart(item), curveItemEnd(item)); }

Point2D mapped(Point2D p, const Transform2D& t) {
  Point2D out;
  transformPoint(p, t, out);
  return out;
}

bool bridgeLayoutsEqual(const Item& a, const Item& b) {
  BridgeLayout la, lb;
  lineBridgeLayout(&a, la);
  lineBridgeLayout(&b, lb);
  if (la.bridgeCount != lb.bridgeCount) return false;
  // How many positions are compared follows from the layout's mode as well as its bridge count.
  // The counts are already known to be equal at this point.
  const int n = storedBridgePositions(la.mode, la.bridgeCount);
  for (int i = 0; i < n; ++i) {
    if (std::fabs(la.bridgePositions[static_cast<size_t>(i)] - lb.bridgePositions[static_cast<size_t>(i)]) > kTolerance)
      return false;
  }
  return std::fabs(la.bridgeWidth - lb.bridgeWidth) <= kTolerance;
}

// The four control points of a Bezier (a line's ends twice for others).
void controlPoints(const Item& item, Point2D out[4]) {
  if (const BezierItem* z = asBezier(&item)) {
    out[0] = z->start;
    out[1] = z->control1;
    out[2] = z->control2;
    out[3] = z->end;
    return;
  }
  out[0] = out[1] = curveItemStart(item);
  out[2] = out[3] = curveItemEnd(item);
}

bool isIdentity(const Transform2D& t) {
  // The term c needs no test of its own. The transforms given to this function are turns, where c
  // is -b, or reflections, where d is -a, so that a and d cannot both be near 1.
  return std::fabs(t.ox) < kTolerance && std::fabs(t.oy) < kTolerance && std::fabs(t.a - 1.0f) < kLinearTolerance &&
         std::fabs(t.d - 1.0f) < kLinearTolerance && std::fabs(t.b) < kLinearTolerance;
}

// The transform with the linear part given and the offset carrying p onto q.
Transform2D carrying(float a, float b, float c, float d, Point2D p, Point2D q) {
  // The linear part is applied with no offset first, and the offset is what then remains to reach
  // q. For a quarter turn with p = (2, 0) and q = (5, 5) the image is (0, 2) and the offset (5,
  // 3).
  Transform2D t{0.0f, 0.0f, a, b, c, d};
  const Point2D image = mapped(p, t);
  t.ox = q.x - image.x;
  t.oy = q.y - image.y;
  return t;
}

void freeGroupList(RepeatGroup** list) {
  while (RepeatGroup* g = *list) {
    *list = g->next;
    // The entries are freed while the group that holds their head still exists; the list head has
    // already moved on, so it ends up null.
    freeItemRefList(&g->entries);
    releaseRepeatGroup(&g);
  }
}

// Only the section decides, whatever the other fields of the cursors hold.
bool sameCursor(const SectionCursor& a, const SectionCursor& b) { return a.section == b.section; }

// Membership goes by section and item number, not by geometry, so a master item that has been
// moved or reshaped is still recognised.
bool isMasterItem(const CongruentEditState& state, const SectionCursor& cursor, int16_t number) {
  for (const ItemCopyEntry* e = state.master; e; e = e->next) {
    if (sameCursor(e->cursor, cursor) && e->item && e->item->number == number) return true;
  }
  return false;
}

ItemCopyEntry* lastEntry(ItemCopyEntry* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The section below the ancestor, name by name, from the master's section
// to the target's: "^" per level up (":" alone from the root), then names.
int nearestRelativePath(const CongruentEditState& state, const SectionCursor& target, std::string* path) {
  // The result is the place of the chosen master entry counted from 1, or 0 when there is no
  // master. The caller uses it to pick the entry at the same place in an instance.
  int best = 0;
  int bestCost = 0;
  int index = 0;
  for (const ItemCopyEntry* e = state.master; e; e = e->next) {
    ++index;
    // Ancestors of the target's section.
    std::vector<ItemTreeNode*> targetChain;
    // The chain begins with the target's own section and climbs to the root, so the index of an
    // ancestor in it is also the number of levels from that ancestor down to the target.
    for (ItemTreeNode* n = target.section; n; n = n->record ? n->record->parentSection : nullptr) targetChain.push_back(n);
    int up = 0;
    ItemTreeNode* a = e->cursor.section;
    while (a && std::find(targetChain.begin(), targetChain.end(), a) == targetChain.end()) {
      a = a->record ? a->record->parentSection : nullptr;
      ++up;
    }
    const int down = a ? static_cast<int>(std::find(targetChain.begin(), targetChain.end(), a) - targetChain.begin())
                       : static_cast<int>(targetChain.size());
    // Going up weighs far more than going down. A master in the target's own section costs 0 and
    // one in its parent costs 1, while a sibling section costs 101: one level up and one down.
    const int cost = down + 100 * up;
    // The comparison is strict, so among equal costs the earliest master entry is kept.
    if (best == 0 || cost < bestCost) {
      best = index;
      bestCost = cost;
      std::string text = a && a->record && !a->record->parentSection ? ":" : std::string(static_cast<size_t>(up), '^');
      // Names are added from just below the common ancestor down to index 0, the target itself. A
      // sibling under the root gives ":B", a sibling deeper in the tree "^B".
      for (int k = down - 1; k >= 0; --k) {
        const ItemTreeNode* n = targetChain[static_cast<size_t>(k)];
        std::string name(n->record->name.data(), n->record->name.size());
        while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
        // Names are cut to ten characters after the trailing blanks and zero bytes are gone.
        if (name.size() > 10) name.resize(10);
        if (!text.empty() && text.back() != ':' && text.back() != '^') text += ':';
        text += name;
      }
      *path = text;
    }
  }
  return best;
}

// Brings master entry i's counterpart in every instance up to date; i = 0
// places a new master item in every instance.
void replicateMasterItem(EngineContext* workspace, ItemCopyEntry* master, const Item* stored, int i) {
  CongruentEditState& state = workspace->congruent;
  // The master entry holds an old copy, so the present item is looked up by number. When it has
  // been deleted, live is null and its counterparts are deleted below without a replacement.
  const Item* live = master->cursor.section ? findItem(master->cursor.section, stored->number) : nullptr;
  EngineView* view = currentView();
  for (RepeatGroup* instance = state.instances; instance; instance = instance->next) {
    // This instance is the master's own place, found with the identity transform; the edit is
    // already there.
    if (instance->isFirst) continue;
    Item* copy = nullptr;
    if (live) {
      copy = copyItem(live);
      copy->next = nullptr;
      transformItem(instance->transform, copy);
    }
    if (i > 0) {
      ItemCopyEntry* e = instance->entries;
      // Entries are reached by position: for i = 3 the loop follows two links.
      for (int k = 1; e && k < i; ++k) e = e->next;
      if (!e) {
        // The instance's list is shorter than the master's: its entries no
        // longer follow the master's, so it is left as it is.
        state.replicationFailed = 1;
        freeItem(&copy);
        continue;
      }
      const int16_t number = e->item ? e->item->number : kNoItemNumber;
      // The counterpart is replaced only if it still exists, so one deleted separately does not
      // come back. The old item goes before the new one is added because both use the same number.
      if (e->cursor.section && findItem(e->cursor.section, number)) {
        deleteItemByNumber(e->cursor.section, number);
        if (copy) {
          copy->number = number;
          addItemToSection(copy, e->cursor.section, nullptr);
          // The section now holds this item, so the pointer is cleared before the freeItem call
          // below.
          copy = nullptr;
        }
      }
      freeItem(&copy);
      continue;
    }
    if (!copy) continue;
    std::string path;
    // A new item has no counterpart yet, so the nearest master entry stands in: the path from its
    // section to the new item is followed again from that entry's counterpart in the instance.
    const int chosen = nearestRelativePath(state, master->cursor, &path);
    ItemCopyEntry* counterpart = instance->entries;
    for (int k = 1; counterpart && k < chosen; ++k) counterpart = counterpart->next;
    SectionCursor target;
    if (counterpart) {
      platform::StatusWord status;
      if (path.empty() || path == "^") copySectionCursor(counterpart->cursor, &target);
      else resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), counterpart->cursor, &target, &status);
      // An unresolved path is treated like a missing counterpart, so both end in the branch below.
      if (!status.isBlank()) target.section = nullptr;
    }
    if (!counterpart || !target.section) {
      // The user's own edit has succeeded, so the failure to copy it is recorded in the state and
      // not left as the command's status.
      engineStatus().statusCode.clear();
      state.replicationFailed = 1;
      freeItem(&copy);
      continue;
    }
    const int16_t last = lastItemNumber(target.section);
    // With 120 as the last number the copy becomes 130. If the view's next number in this section
    // was 130 or less, it moves to 140 so that the next item does not meet the copy.
    copy->number = static_cast<int16_t>(last + 10);
    if (view && view->targetCursor.section == target.section && copy->number >= view->viewItemNumber)
      view->viewItemNumber = static_cast<int16_t>(last + 20);
    // Two copies are needed, one for the section and one for the instance's list, since each is
    // released by its own holder.
    Item* kept = copyItem(copy);
    kept->next = nullptr;
    addItemToSection(copy, target.section, nullptr);
    (void)appendItemCopyEntry(&instance->entries, lastEntry(instance->entries), kept, target);
  }
}

}  // namespace

std::vector<Transform2D> findCandidateTransforms(const MatchOptions& options, const Item& p, const Item& q) {
  std::vector<Transform2D> out;
  // Kind and length are cheap tests made before any geometry. The level then adds conditions: 1
  // asks for the same type code, 2 for the same bridges as well.
  if (p.kind != q.kind || std::fabs(itemLength(&p) - itemLength(&q)) >= options.tolerance) return out;
  if (options.level >= 1 && p.typeCode != q.typeCode) return out;
  if (options.level >= 2 && !bridgeLayoutsEqual(p, q)) return out;
  const Point2D ps = curveItemStart(p);
  const Point2D pe = curveItemEnd(p);
  const Point2D qs = curveItemStart(q);
  const Point2D qe = curveItemEnd(q);
  Point2D u, v;
  float du = 0.0f, dv = 0.0f;
  unitVectorBetween(ps, pe, u, du);
  unitVectorBetween(qs, qe, v, dv);
  // Dot and cross product of the two chord directions are the cosine and sine of the turn from p
  // to q. They are scaled to unit length below so that rounding does not make the transform
  // stretch or shrink items.
  float cosine = dot(u, v);
  float sine = cross(u, v);
  const float norm = std::hypot(cosine, sine);
  if (norm > 0.0f) {
    cosine /= norm;
    sine /= norm;
  }
  // The reflection in the line along u: (cos 2t, sin 2t; sin 2t, -cos 2t).
  const float c2 = u.x * u.x - u.y * u.y;
  const float s2 = 2.0f * u.x * u.y;
  struct Candidate {
    Transform2D t;
    bool mirror;
    bool reversed;
  };
  Candidate candidates[4];
  // For p from (0, 0) to (1, 0) and q from (5, 5) to (5, 6), the cosine is 0 and the sine 1: the
  // first candidate is a quarter turn with offset (5, 5). The second turns the other way with
  // offset (5, 6), so p lies on q with its ends exchanged.
  candidates[0] = {carrying(cosine, -sine, sine, cosine, ps, qs), false, false};
  candidates[1] = {carrying(-cosine, sine, -sine, -cosine, ps, qe), false, true};
  // Turn after the reflection: R M.
  const float ma = cosine * c2 - sine * s2;
  const float mb = cosine * s2 + sine * c2;
  const float mc = sine * c2 + cosine * s2;
  const float md = sine * s2 - cosine * c2;
  // The reflection leaves the direction of p unchanged, so the turn after it still lays p along q.
  // In the example above the combined matrix is (0, 1; 1, 0), which exchanges x and y.
  candidates[2] = {carrying(ma, mb, mc, md, ps, qs), true, false};
  candidates[3] = {carrying(-ma, -mb, -mc, -md, ps, qe), true, true};
  const LineItem* lp = asLine(&p);
  const LineItem* lq = asLine(&q);
  float r = kTolerance;
  if (lp && lq) {
    const float rp = lp->geometry.radius;
    const float rq = lq->geometry.radius;
    // The wider allowance needs both radii to be large. It serves the radius comparison here and
    // the centre comparison below.
    if (rp > kLargeRadius && rq > kLargeRadius) r = kRadiusShare * rp + kTolerance;
    if (std::fabs(rp - rq) > r) return out;
  }
  for (const Candidate& c : candidates) {
    bool passes = true;
    if (lp && lq) {
      // Matching ends are not enough for an arc, which may bulge to either side of its chord. The
      // centre rejects the candidates that put it on the wrong side; a straight line has no such
      // side, so its candidates all go on.
      if (!isStraight(lp->geometry)) passes = pointDistance(mapped(lp->geometry.centre, c.t), lq->geometry.centre) <= r;
    } else {
      Point2D a[4], b[4];
      controlPoints(p, a);
      controlPoints(q, b);
      // A reversed candidate carries p's start to q's end, so q's control points are read from the
      // far end: 0 against 3 and 1 against 2.
      passes = pointsCoincideValue(mapped(a[0], c.t), b[c.reversed ? 3 : 0]) &&
               pointsCoincideValue(mapped(a[1], c.t), b[c.reversed ? 2 : 1]);
    }
    if (!passes) continue;
    bool allowed = c.mirror ? options.mirrorsAllowed != 0 : true;
    // Without turns only pure shifts may remain of the unmirrored candidates. The reversed one has
    // its matrix negated, so it is a shift when the cosine is near -1, that is when q runs
    // opposite to p.
    if (allowed && !options.turnsAllowed) allowed = c.reversed ? cosine <= -kUnitCosine : cosine >= kUnitCosine;
    if (!allowed && c.mirror && options.xMirrorAllowed) {
      // The mirror that changes only the sign of x has its own permission, and is accepted here
      // even when general mirrors or turns are not.
      allowed = std::fabs(c.t.a + 1.0f) < kMirrorTolerance && std::fabs(c.t.b) < kMirrorTolerance &&
                std::fabs(c.t.c) < kMirrorTolerance && std::fabs(c.t.d - 1.0f) < kMirrorTolerance;
    }
    if (allowed) out.push_back(c.t);
  }
  return out;
}

// Returns a copy of the first item in the section that coincides with t, or null; the caller frees
// it. The callback returns true to go on to the next entry and false to stop at a match.
Item* findMatchingItem(const Item& t, const SectionCursor& cursor, const ItemFilter* filter, int level,
                       float tolerance) {
  Item* found = nullptr;
  const float e = tolerance;
  forEachEntry(cursor.section, [&](const SectionEntry& entry) {
    const Item* c = entry.item;
    if (!c || c->kind != t.kind) return true;
    if (filter && cursor.workspace && !itemPassesFilter(cursor.workspace, filter, c)) return true;
    if (const LineItem* lt = asLine(&t)) {
      const LineItem* lc = asLine(c);
      const SegmentGeom& a = lt->geometry;
      const SegmentGeom& b = lc->geometry;
      if (std::fabs(a.radius - b.radius) > e) {
        // In large flat arcs a small change of shape moves the radius a lot, so the midpoints are
        // compared instead. At radius 200 they may lie 0.1 plus the tolerance apart.
        if (!(a.radius > kLargeRadius && b.radius > kLargeRadius)) return true;
        Point2D ma, mb;
        itemMidpoint(t, ma);
        itemMidpoint(*c, mb);
        if (pointDistance(ma, mb) > kRadiusShare * a.radius + e) return true;
      }
      const bool same = pointDistance(a.start, b.start) <= e && pointDistance(a.end, b.end) <= e;
      const bool swapped = pointDistance(a.start, b.end) <= e && pointDistance(a.end, b.start) <= e;
      if (!same && !swapped) return true;
      // Two arcs can share ends and radius yet curve to opposite sides. Run in the same direction
      // they need equal sweep signs, and run in opposite directions they need different ones.
      if (a.radius > 0.0f && b.radius > 0.0f) {
        const bool sameSign = (a.sweep > 0.0f) == (b.sweep > 0.0f);
        if (same ? !sameSign : sameSign) return true;
      }
    } else {
      Point2D a[4], b[4];
      controlPoints(t, a);
      controlPoints(*c, b);
      bool inOrder = true;
      bool reversed = true;
      for (int k = 0; k < 4; ++k) {
        inOrder = inOrder && pointDistance(a[k], b[k]) <= e;
        reversed = reversed && pointDistance(a[k], b[3 - k]) <= e;
      }
      if (!inOrder && !reversed) return true;
    }
    // The length also separates the short and the long arc between the same ends: at radius 10, a
    // quarter turn is about 15.7 long and the remaining three quarters about 47.1.
    if (std::fabs(itemLength(&t) - itemLength(c)) >= e) return true;
    if (level >= 1 && t.typeCode != c->typeCode) return true;
    if (level >= 2 && !bridgeLayoutsEqual(t, *c)) return true;
    found = copyItem(c);
    found->next = nullptr;
    return false;
  });
  return found;
}

void endCongruentEdit(EngineContext* workspace) {
  CongruentEditState& state = workspace->congruent;
  // Read before the count is cleared, because the redraw at the end depends on whether an edit was
  // running.
  const bool wasOn = state.instanceCount != 0;
  freeGroupList(&state.instances);
  state.instanceCount = 0;
  state.replicationFailed = 0;
  freeItemRefList(&state.master);
  resetItemFilter(&state.scanFilter);
  state.scanCursor = SectionCursor{};
  // The marked items are drawn plainly again and the loop table goes (not
  // when an idle workspace is let go).
  if (wasOn) {
    drawMarkedItems(false);
    clearEngineLoopTable();
  }
}

void beginCongruentEdit(EngineContext* workspace, const MatchOptions& options, const SectionCursor& cursor,
                        const ItemFilter* filter, const ItemListEntry* selection) {
  // The lists of an earlier edit are freed first, since the assignments at the end overwrite their
  // pointers. If no master item is found, the state stays empty.
  endCongruentEdit(workspace);
  CongruentEditState& state = workspace->congruent;
  // The master items: the selection's lines and curves.
  ItemCopyEntry* master = nullptr;
  // Copies are kept because the live items may change or vanish during the edit. The entry's
  // cursor and the copy's number are what lead back to the live item.
  auto take = [&](const Item* item, const SectionCursor& at) {
    if (!isLineOrCurve(item)) return;
    if (filter && !itemPassesFilter(workspace, filter, item)) return;
    Item* copy = copyItem(item);
    copy->next = nullptr;
    (void)appendItemCopyEntry(&master, lastEntry(master), copy, at);
  };
  if (selection) {
    for (const ItemListEntry* e = selection; e; e = e->next) {
      for (const NumberRange* range = e->ranges; range; range = range->next) {
        forEachEntry(e->cursor.section, [&](const SectionEntry& entry) {
          if (entry.item && entry.item->number >= range->first && entry.item->number <= range->last)
            take(entry.item, e->cursor);
        });
      }
    }
  } else {
    forEachEntry(cursor.section, [&](const SectionEntry& entry) {
      if (entry.item) take(entry.item, cursor);
    });
  }
  if (!master) return;
  // Longest chord first (neighbours swapped until a pass swaps nothing).
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (ItemCopyEntry** link = &master; (*link)->next; link = &(*link)->next) {
      ItemCopyEntry* a = *link;
      ItemCopyEntry* b = a->next;
      // Only a strictly longer chord moves forward, so equal chords do not keep the loop running.
      // Curves whose ends meet have chord zero and sink to the end, which leaves the first item,
      // the key, with a usable direction if there is one.
      if (chordOf(*b->item) > chordOf(*a->item)) {
        a->next = b->next;
        b->next = a;
        *link = b;
        swapped = true;
      }
    }
  }
  const Item& key = *master->item;
  const float keyLength = itemLength(&key);
  RepeatGroup* instances = nullptr;
  RepeatGroup** tail = &instances;
  int count = 0;
  forEachEntry(cursor.section, [&](const SectionEntry& entry) {
    const Item* item = entry.item;
    // Any item as long as the key may be the key's counterpart, and so the start of an instance.
    if (!isLineOrCurve(item) || std::fabs(itemLength(item) - keyLength) >= options.tolerance) return;
    if (filter && !itemPassesFilter(workspace, filter, item)) return;
    // When the key meets itself, the plain turn comes first and is the identity, so the master's
    // own place is found before any symmetry of the shape.
    for (const Transform2D& t : findCandidateTransforms(options, key, *item)) {
      RepeatGroup* instance = newRepeatGroup();
      instance->transform = t;
      Item* first = copyItem(item);
      first->next = nullptr;
      (void)appendItemCopyEntry(&instance->entries, nullptr, first, cursor);
      bool all = true;
      for (const ItemCopyEntry* m = master->next; m && all; m = m->next) {
        Item* moved = copyItem(m->item);
        moved->next = nullptr;
        transformItem(t, moved);
        // Each remaining master item must have a match under this same transform. Matches are
        // appended in master order, which is the order replication relies on.
        Item* match = findMatchingItem(*moved, cursor, filter, options.level, options.tolerance);
        freeItem(&moved);
        if (!match) {
          all = false;
          break;
        }
        (void)appendItemCopyEntry(&instance->entries, lastEntry(instance->entries), match, cursor);
      }
      if (!all) {
        // A partial instance is dropped whole, and the next transform for the same item is tried.
        freeItemRefList(&instance->entries);
        releaseRepeatGroup(&instance);
        continue;
      }
      instance->isFirst = isIdentity(t) ? 1 : 0;
      *tail = instance;
      tail = &instance->next;
      ++count;
      // One instance for each starting item is enough; a symmetric shape would otherwise be listed
      // again under another transform.
      break;
    }
  });
  state.master = master;
  state.instances = instances;
  state.instanceCount = count;
  state.options = options;
  // The place and filter of this scan are kept because items stored later are matched under the
  // same conditions.
  copySectionCursor(cursor, &state.scanCursor);
  if (filter) copyItemFilter(filter, &state.scanFilter);
}

void replicateCongruentChanges(EngineContext* workspace, const ItemListEntry* list) {
  CongruentEditState& state = workspace->congruent;
  drawMarkedItems(false);
  clearEngineLoopTable();
  if (state.instanceCount == 0) return;
  // The listed items that are not master items yet.
  ItemCopyEntry* added = nullptr;
  for (const ItemListEntry* e = list; e; e = e->next) {
    for (const NumberRange* range = e->ranges; range; range = range->next) {
      forEachEntry(e->cursor.section, [&](const SectionEntry& entry) {
        const Item* item = entry.item;
        if (!item || item->number < range->first || item->number > range->last) return;
        // Apart from these two kinds any listed item is taken, so items other than lines and
        // curves can join the master later although they cannot be in it at the start.
        if (item->kind == ItemKind::End || item->kind == ItemKind::Section) return;
        if (isMasterItem(state, e->cursor, item->number)) return;
        // New items are collected before anything is replicated, since replication adds items to
        // sections this walk may be going through.
        Item* copy = copyItem(item);
        copy->next = nullptr;
        (void)appendItemCopyEntry(&added, lastEntry(added), copy, e->cursor);
      });
    }
  }
  // Counting starts at 1 because 0 tells replicateMasterItem that the item is new.
  int i = 1;
  for (ItemCopyEntry* m = state.master; m; m = m->next, ++i) replicateMasterItem(workspace, m, m->item, i);
  for (ItemCopyEntry* n = added; n; n = n->next) replicateMasterItem(workspace, n, n->item, 0);
  if (added) {
    // The new items join the master only now, so each was placed relative to the older entries.
    // They go at the end in the order in which their copies were appended to the instances, which
    // keeps the positions paired.
    if (ItemCopyEntry* last = lastEntry(state.master)) last->next = added;
    else state.master = added;
  }
}

void replicateIfCongruent(EngineContext* workspace) {
  // With no list given, only the known master items are compared with their live state and carried
  // over.
  if (workspace && workspace->congruent.instanceCount != 0) replicateCongruentChanges(workspace, nullptr);
}

void noteCongruentRange(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last) {
  ItemListEntry entry;
  setSectionCursor(workspace, section, &entry.cursor);
  NumberRange range;
  range.first = first;
  range.last = last;
  entry.ranges = &range;
  replicateCongruentChanges(workspace, &entry);
  // The range is a local variable, so the entry lets go of it before both are destroyed.
  entry.ranges = nullptr;
}

// Takes a stored item into the master without changing the design, and only when the instances
// already hold its counterpart. The search for matches is finished before any list is extended, so
// a missing one leaves all lists in step.
void noteCongruentNewItem(EngineContext* workspace, const SectionCursor& cursor, int16_t number) {
  CongruentEditState& state = workspace->congruent;
  drawMarkedItems(false);
  clearEngineLoopTable();
  if (isMasterItem(state, cursor, number)) return;
  const Item* item = cursor.section ? findItem(cursor.section, number) : nullptr;
  if (!item) return;
  // Every instance must hold its counterpart.
  std::vector<Item*> matches;
  for (RepeatGroup* instance = state.instances; instance; instance = instance->next) {
    Item* moved = copyItem(item);
    moved->next = nullptr;
    transformItem(instance->transform, moved);
    Item* match = findMatchingItem(*moved, state.scanCursor, &state.scanFilter, state.options.level,
                                   state.options.tolerance);
    freeItem(&moved);
    if (!match) {
      // The matches found so far are still owned here and are freed before giving up.
      for (Item*& m : matches) freeItem(&m);
      return;
    }
    matches.push_back(match);
  }
  Item* copy = copyItem(item);
  copy->next = nullptr;
  (void)appendItemCopyEntry(&state.master, lastEntry(state.master), copy, cursor);
  // The instances are walked in the same order as above, so matches[k] belongs to the k-th one,
  // whose list takes it over.
  size_t k = 0;
  for (RepeatGroup* instance = state.instances; instance; instance = instance->next, ++k)
    (void)appendItemCopyEntry(&instance->entries, lastEntry(instance->entries), matches[k], state.scanCursor);
}

void noteCongruentNewRange(EngineContext* workspace, const SectionCursor& cursor, int16_t first, int16_t last) {
  if (!cursor.section) return;
  // The next item is looked up by number each time, so gaps in the numbering are skipped.
  for (int16_t n = itemNumberAtOrAfter(cursor.section, first); n != kNoItemNumber && n <= last;
       n = itemNumberAtOrAfter(cursor.section, n + 1)) {
    // Testing here as well spares known master items the redraw and the clearing of the loop
    // table, which the call does before its own test.
    if (!isMasterItem(workspace->congruent, cursor, n)) noteCongruentNewItem(workspace, cursor, n);
  }
}

void addCongruentEditHooks(CongruentEditHooks& hooks) {
  // The two notes differ: changing items are copied into the instances, while stored ones are only
  // adopted if the instances already have them.
  hooks.itemsChanging = &noteCongruentRange;
  hooks.itemsStored = &noteCongruentNewRange;
  hooks.repeatGroupsClosing = &closeRepeatGroups;
}

}  // namespace engine

namespace engine {
namespace {

// The lines and curves directly in the section, as copies.
Item* sectionLineItems(ItemTreeNode* section) {
  Item* list = nullptr;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (!isLineOrCurve(entry.item)) return;
    Item* copy = copyItem(entry.item);
    copy->next = nullptr;
    appendItem(&list, copy);
  });
  return list;
}

bool transformsEqual(const Transform2D& a, const Transform2D& b) {
  return std::fabs(a.ox - b.ox) < kTolerance && std::fabs(a.oy - b.oy) < kTolerance &&
         std::fabs(a.a - b.a) < kMirrorTolerance && std::fabs(a.b - b.b) < kMirrorTolerance &&
         std::fabs(a.c - b.c) < kMirrorTolerance;
}

}  // namespace

// The returned list holds copies of only the longest items, while count covers all lines and
// curves of the section. The value x must be above zero, since with zero even the longest item
// fails the strict test.
Item* longestSectionItems(ItemTreeNode* section, float x, float* longest, int* count) {
  Item* held = nullptr;
  float most = 0.0f;
  int n = 0;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (!isLineOrCurve(entry.item)) return;
    ++n;
    const float length = itemLength(entry.item);
    // The maximum is still growing in this pass, so shorter items seen early are held too. With x
    // = 0.1 and lengths 5, 8 and 7.95, all three are held; the second pass then drops 5, which is
    // not above 7.9.
    if (length <= most - x) return;
    most = std::max(most, length);
    Item* copy = copyItem(entry.item);
    copy->next = held;
    held = copy;
  });
  // Only those longer than the longest less x stay.
  Item* kept = nullptr;
  Item** tail = &kept;
  while (Item* item = held) {
    held = item->next;
    item->next = nullptr;
    if (itemLength(item) > most - x) {
      *tail = item;
      tail = &item->next;
    } else {
      freeItem(&item);
    }
  }
  *longest = most;
  *count = n;
  return kept;
}

SectionGroup* groupCongruentSections(const SectionCursor& cursor, const MatchOptions& options) {
  std::vector<ItemTreeNode*> remaining;
  forEachSectionEntry(cursor.section, [&](ItemTreeNode* section) { remaining.push_back(section); });
  SectionGroup* groups = nullptr;
  SectionGroup** tail = &groups;
  while (!remaining.empty()) {
    SectionGroup* group = newSectionGroup();
    SectionGroupMember* first = newSectionGroupMember();
    // The first remaining section founds a group, and later sections are compared with this one
    // only, not with other members.
    first->section = remaining.front();
    group->members = first;
    group->count = 1;
    group->items = sectionLineItems(first->section);
    remaining.erase(remaining.begin());
    float length = 0.0f;
    int count = 0;
    ItemListPtr keys(longestSectionItems(first->section, options.tolerance, &length, &count));
    SectionGroupMember* lastMember = first;
    for (auto it = remaining.begin(); it != remaining.end();) {
      float otherLength = 0.0f;
      int otherCount = 0;
      ItemListPtr otherKeys(longestSectionItems(*it, options.tolerance, &otherLength, &otherCount));
      bool joined = false;
      Transform2D found = identityTransform();
      // Equal item counts and equal longest lengths are required before any transform is tried,
      // which spares most of the matching work.
      if (otherCount == count && std::fabs(otherLength - length) < options.tolerance) {
        std::vector<Transform2D> candidates;
        if (count == 0) {
          // Sections without lines or curves have nothing to match, so the identity is enough to
          // put them in one group.
          candidates.push_back(identityTransform());
        } else {
          // Several items may share the greatest length, and it is not known which corresponds to
          // which, so every pair is tried.
          for (const Item* k = keys.get(); k; k = k->next) {
            for (const Item* o = otherKeys.get(); o; o = o->next) {
              for (const Transform2D& t : findCandidateTransforms(options, *k, *o)) {
                bool known = false;
                for (const Transform2D& c : candidates) known = known || transformsEqual(c, t);
                if (!known) candidates.push_back(t);
              }
            }
          }
        }
        SectionCursor memberCursor;
        copySectionCursor(cursor, &memberCursor);
        // The copied cursor keeps its other fields and is pointed at the section being compared.
        memberCursor.section = *it;
        for (const Transform2D& t : candidates) {
          bool all = true;
          for (const Item* item = group->items; item && all; item = item->next) {
            Item* moved = copyItem(item);
            moved->next = nullptr;
            transformItem(t, moved);
            Item* match = findMatchingItem(*moved, memberCursor, nullptr, options.level, options.tolerance);
            // Only the existence of a match counts here, so the copy is freed at once.
            all = match != nullptr;
            freeItem(&match);
            freeItem(&moved);
          }
          if (all) {
            // The first transform that fits is kept. It carries the items of the group's first
            // section onto those of this one.
            found = t;
            joined = true;
            break;
          }
        }
      }
      if (!joined) {
        ++it;
        continue;
      }
      SectionGroupMember* member = newSectionGroupMember();
      member->section = *it;
      member->transform = found;
      lastMember->next = member;
      lastMember = member;
      ++group->count;
      // Erasing returns the following section, so the iterator is not advanced as it is for a
      // section that did not join.
      it = remaining.erase(it);
    }
    *tail = group;
    tail = &group->next;
  }
  return groups;
}

void freeSectionGroups(SectionGroup** list, bool freeSections) {
  while (SectionGroup* group = *list) {
    *list = group->next;
    // The item list is handed to an owner that frees it at the end of this pass, and the group's
    // pointer is cleared so that it is not reached twice.
    ItemListPtr items(group->items);
    group->items = nullptr;
    // Groups made by groupCongruentSections point to the sections themselves, not to copies, so
    // this flag must be off while those sections are still in use.
    if (freeSections) {
      for (SectionGroupMember* member = group->members; member; member = member->next)
        if (member->section) freeItemTree(&member->section);
    }
    releaseGroupMembers(&group->members);
    releaseSectionGroup(&group);
  }
}

}  // namespace engine
