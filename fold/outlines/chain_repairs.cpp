/*
 * Repairs chains and item lists of a design in separate passes: creases are gathered into runs,
 * near-straight pairs merged, small gaps closed, lists split where ends touch them, and spikes,
 * detours, junction chains and folds lying on longer ones removed. The passes edit lists in place,
 * often through the address of a link, and free what they take out, so pointers into a list may
 * dangle afterwards. Outlines and inside lists that belong to a section tree are changed as a copy
 * instead and numbered into that tree again.
 */
#include "fold/outlines/chain_repairs.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/type_params.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/chain_points.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kCutClearance = 4.0f;
constexpr float kAgree = 0.95f;
constexpr float kRunCornerAngle = 1.1362092f;
constexpr size_t kLongRun = 100;
constexpr int16_t kPerforation = 3;

const LineItem* firstLine(const Chain* c) {
  return c && c->items && c->items->kind == engine::ItemKind::Line ? static_cast<const LineItem*>(c->items) : nullptr;
}

Point2D tangentAt(const SegmentGeom& s, Point2D p) {
  Point2D t{};
  engine::segmentTangentAt(s, p, t);
  return t;
}

// Copies of the cut lines (base type 1) of the section.
std::vector<Item*> sectionCuts(engine::EngineContext* workspace, engine::ItemTreeNode* section) {
  std::vector<Item*> cuts;
  if (!section) return cuts;
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, section, &cursor);
  engine::ItemScan* scan = nullptr;
  engine::startItemScan(cursor, nullptr, nullptr, true, engine::identityTransform(), 0, &scan);
  while (scan) {
    // Each copy is either kept in cuts or freed on the spot; joinCreaseChains frees the kept ones
    // at its end.
    Item* copy = nullptr;
    engine::nextScanItem(&scan, &copy);
    if (!copy) break;
    copy->next = nullptr;
    if (copy->kind == engine::ItemKind::Line && engine::itemBaseLineType(workspace, copy) == 1)
      cuts.push_back(copy);
    else
      engine::freeItem(&copy);
  }
  engine::endItemScan(&scan);
  return cuts;
}

bool cutNear(const std::vector<Item*>& cuts, Point2D p) {
  for (const Item* c : cuts)
    if (engine::distanceToItem(p, *c) <= kCutClearance) return true;
  return false;
}

bool crossesLimit(const SegmentGeom& s, const std::vector<SegmentGeom>& limits) {
  for (const SegmentGeom& l : limits) {
    Point2D h1{}, h2{};
    if (engine::intersectSegments(s, l, h1, h2) > 0) return true;
  }
  return false;
}

// The run of chains through C, forward from its first item's end and
// backward from its start.
std::vector<Chain*> runThrough(Chain* c, std::vector<Chain*>& remaining, const std::vector<Item*>& cuts,
                               const std::vector<SegmentGeom>& limits) {
  // Judges each chain by its first item alone. A chain that is taken has its slot in remaining set
  // to null, so none joins two runs; c's own slot must already be null, or a closed run could take
  // c again.
  std::vector<Chain*> run{c};
  const SegmentGeom& g = firstLine(c)->geometry;
  Point2D e = g.end, et = tangentAt(g, g.end);
  while (!cutNear(cuts, e)) {
    Chain* next = nullptr;
    for (Chain*& r : remaining) {
      const LineItem* f = r ? firstLine(r) : nullptr;
      // The next chain must start where the run ends and turn by less than about 18 degrees: for
      // unit directions, 10 degrees gives 0.985 and passes, 30 degrees gives 0.866 and fails.
      if (!f || !engine::pointsCoincide(f->geometry.start, e) || dot(tangentAt(f->geometry, f->geometry.start), et) <= kAgree)
        continue;
      next = r;
      r = nullptr;
      break;
    }
    if (!next) break;
    run.push_back(next);
    const SegmentGeom& ng = firstLine(next)->geometry;
    e = ng.end;
    et = tangentAt(ng, ng.end);
    // The chain that crosses a limit still belongs to the run, but is the last in this direction.
    if (crossesLimit(ng, limits)) break;
  }
  Point2D s = g.start, st = tangentAt(g, g.start);
  while (!cutNear(cuts, s)) {
    Chain* prev = nullptr;
    for (Chain*& r : remaining) {
      const LineItem* f = r ? firstLine(r) : nullptr;
      if (!f || !engine::pointsCoincide(f->geometry.end, s) || dot(tangentAt(f->geometry, f->geometry.end), st) <= kAgree)
        continue;
      prev = r;
      r = nullptr;
      break;
    }
    if (!prev) break;
    // Going backward, each find goes in front, so the run keeps the order of travel in which
    // cutLongRun compares neighbours.
    run.insert(run.begin(), prev);
    const SegmentGeom& pg = firstLine(prev)->geometry;
    s = pg.start;
    st = tangentAt(pg, pg.start);
    if (crossesLimit(pg, limits)) break;
  }
  return run;
}

Point2D chainMiddle(const Chain& c) {
  const float half = engine::itemListLength(c.items) / 2.0f;
  float before = 0.0f;
  for (const Item* i = c.items; i; i = i->next) {
    const auto* l = i->kind == engine::ItemKind::Line ? static_cast<const LineItem*>(i) : nullptr;
    if (!l) continue;
    if (before + l->geometry.length >= half) {
      Point2D p = l->geometry.start;
      engine::pointAtDistanceOnSegment(l->geometry, half - before, p);
      return p;
    }
    before += l->geometry.length;
  }
  return {};
}

// A piece of a long run: each chain keeps its first item and a
// perforation copy of it.
void thinPiece(std::vector<Chain*>& piece) {
  for (Chain* c : piece) {
    if (!c->items) continue;
    engine::freeItemList(&c->items->next);
    Item* copy = engine::copyItem(c->items);
    copy->next = nullptr;
    copy->typeCode = kPerforation;
    c->items->next = copy;
    engine::refreshChainBox(c);
  }
}

// Parts the run where the straight line between the middles of two neighbouring chains crosses a
// limit, and thins only pieces of more than 100 chains. A run of 180 parted after the 120th has
// those 120 thinned, while the other 60 keep their items.
void cutLongRun(std::vector<Chain*>& run, const std::vector<SegmentGeom>& limits) {
  std::vector<Chain*> piece;
  auto finish = [&]() {
    if (piece.size() > kLongRun) thinPiece(piece);
    piece.clear();
  };
  for (size_t k = 0; k < run.size(); ++k) {
    piece.push_back(run[k]);
    if (k + 1 == run.size()) break;
    SegmentGeom between;
    engine::segmentFromPoints(chainMiddle(*run[k]), chainMiddle(*run[k + 1]), &between);
    if (crossesLimit(between, limits)) finish();
  }
  finish();
}

}  // namespace

// Takes out the chains with a positive type code, at least two items and a line in front, and
// appends them again run by run; the others keep their order ahead of them. The chains stay
// separate, and only those of long runs are altered.
void joinCreaseChains(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                      const std::vector<SegmentGeom>& limits, Chain** chains) {
  std::vector<Chain*> taken;
  for (Chain** slot = chains; *slot;) {
    Chain* c = *slot;
    if (c->items && c->items->typeCode > 0 && c->items->next && firstLine(c)) {
      *slot = c->next;
      c->next = nullptr;
      taken.push_back(c);
    } else {
      slot = &c->next;
    }
  }
  if (taken.empty()) return;
  const std::vector<Item*> cuts = sectionCuts(workspace, section);
  std::vector<Chain*> remaining = taken;
  for (size_t k = 0; k < remaining.size(); ++k) {
    Chain* c = remaining[k];
    if (!c) continue;
    // Emptied before the call so that runThrough cannot find c as its own neighbour.
    remaining[k] = nullptr;
    std::vector<Chain*> run = runThrough(c, remaining, cuts, limits);
    Item* joined = nullptr;
    // Copies of the run's items are chained anew only to count the result; the run's own chains go
    // back to the list.
    for (const Chain* r : run) engine::appendItemChain(engine::copyItemList(r->items), &joined);
    Chain* rebuilt = engine::collectSectionChains(workspace, joined, engine::kChainMatchingWithinTurn,
                                                  kRunCornerAngle, kTolerance);
    const bool longRun = static_cast<size_t>(engine::countChains(rebuilt)) > kLongRun;
    engine::freeChainList(rebuilt);
    if (longRun && !limits.empty()) cutLongRun(run, limits);
    for (Chain* r : run) {
      r->next = nullptr;
      engine::appendChainList(r, chains);
    }
  }
  for (Item* c : cuts) engine::freeItem(&c);
}

}  // namespace fold

namespace fold {

namespace {

LineItem* lineAt(Item* i) {
  return i && i->kind == engine::ItemKind::Line ? static_cast<LineItem*>(i) : nullptr;
}

// Unit vector from start to end, or zero for a line without length, whose dot products are then 0.
Point2D direction(const SegmentGeom& g) {
  const float l = engine::hypotLength(g.start - g.end);
  return l > 0.0f ? Point2D{(g.end.x - g.start.x) / l, (g.end.y - g.start.y) / l} : Point2D{};
}

void dropAfter(Item* item) {
  Item* gone = item->next;
  item->next = gone->next;
  gone->next = nullptr;
  engine::freeItem(&gone);
}

void moveEnd(LineItem* l, bool atStart, Point2D p) {
  engine::moveItemEnd(atStart ? engine::kMoveStart : engine::kMoveEnd, p, *l);
}

}  // namespace

// Replaces two consecutive lines by their chord when each has over 0.4 of their total length and
// the joint lies close to the chord. The first line survives with the new geometry, so the
// caller's head pointer stays valid. Whether the two lines touch is not tested, so the list should
// be a connected run.
void mergeNearCollinearPairs(Item* list) {
  constexpr float kShare = 0.4f;
  constexpr float kOffLimit = 0.4f;
  constexpr float kOffShare = 0.07f;
  // A merge can make the next pair fit, so passes repeat until one changes nothing; each merge
  // takes an item away, so this ends.
  for (bool changed = true; changed;) {
    changed = false;
    for (Item* i = list; i && i->next; i = i->next) {
      LineItem* a = lineAt(i);
      LineItem* b = lineAt(i->next);
      if (!a || !b) continue;
      const float lb = a->geometry.length, lc = b->geometry.length;
      const float total = lb + lc;
      if (lb <= kShare * total || lc <= kShare * total) continue;
      SegmentGeom chord;
      engine::segmentFromPoints(a->geometry.start, b->geometry.end, &chord);
      const Point2D d = direction(chord);
      const Point2D p = a->geometry.end;
      // The cross product with the unit direction is the joint's distance from the chord. For
      // lines of 5 and 5, a joint 0.3 off passes both 0.4 and 0.7; for lines of 1 and 1 it fails,
      // as 0.07 of 2 is 0.14.
      const float off = std::fabs((p.x - chord.start.x) * d.y - (p.y - chord.start.y) * d.x);
      if (off >= kOffLimit || off >= kOffShare * total) continue;
      a->geometry = chord;
      dropAfter(a);
      changed = true;
    }
  }
}

// The first pass closes small gaps and drops slivers, the second takes out short sideways steps.
// Ends brought together both move to their midpoint, so the neighbours share the shift. The first
// item is never dropped.
void tidyChainJoints(Item** list) {
  constexpr float kSliver = 0.012f;
  constexpr float kReach = 0.015f;
  constexpr float kLeastGap = 0.003f;
  constexpr float kShort = 0.3f;
  for (Item* i = *list; i && i->next; i = i->next) {
    LineItem* a = lineAt(i);
    LineItem* b = lineAt(i->next);
    if (!a || !b) continue;
    LineItem* c = lineAt(b->next);
    if (b->geometry.length < kSliver && c &&
        engine::hypotLength(a->geometry.end - c->geometry.start) <= kReach) {
      const Point2D m = (a->geometry.end + c->geometry.start) / 2.0f;
      dropAfter(a);
      moveEnd(a, false, m);
      moveEnd(c, true, m);
      continue;
    }
    const float gap = engine::hypotLength(a->geometry.end - b->geometry.start);
    // Gaps up to 0.003 and those of 0.015 or more stay as they are. Ends at x = 1.000 and 1.010
    // both move to 1.005.
    if (gap > kLeastGap && gap < kReach) {
      const Point2D m = (a->geometry.end + b->geometry.start) / 2.0f;
      moveEnd(a, false, m);
      moveEnd(b, true, m);
    }
  }
  for (Item* i = *list; i && i->next && i->next->next; i = i->next) {
    LineItem* a = lineAt(i);
    LineItem* s = lineAt(i->next);
    LineItem* c = lineAt(i->next->next);
    if (!a || !s || !c) continue;
    if (s->geometry.length >= kShort || a->geometry.length <= kShort || c->geometry.length <= kShort) continue;
    const Point2D da = direction(a->geometry), ds = direction(s->geometry), dc = direction(c->geometry);
    // The step must turn off the first line by more than about 53 degrees, while the third line
    // runs within about 26 degrees of the first. A line along x ending at (5, 0), a step up to (5,
    // 0.2) and a line onward along x then meet at (5, 0.1).
    if (dot(da, dc) <= 0.9f || dot(da, ds) >= 0.6f) continue;
    const Point2D m = (a->geometry.end + c->geometry.start) / 2.0f;
    dropAfter(a);
    moveEnd(a, false, m);
    moveEnd(c, true, m);
  }
}

namespace {

constexpr int kRenumberLimit = 29900;
// Items an emptied section takes when numbered from 1.00 below the limit.
constexpr int kRenumberRoom = kRenumberLimit - 100;

int listCount(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}
constexpr int16_t kCut = 1;

Point2D startOf(const Item* item) {
  Point2D s{}, e{};
  engine::itemEndPoints(item, &s, &e);
  return s;
}

Point2D endOf(const Item* item) {
  Point2D s{}, e{};
  engine::itemEndPoints(item, &s, &e);
  return e;
}

// Cuts the line or arc at the distance along it: the item keeps the first
// part and a copy linked after it the rest.
void cutItemAt(LineItem* item, float along) {
  // The whole geometry is saved first because both parts are measured from it: a length of 10 cut
  // at 4 leaves 0 to 4 in the item and 4 to 10 in the copy.
  const SegmentGeom g = item->geometry;
  auto* copy = static_cast<LineItem*>(engine::copyItem(item));
  copy->geometry = engine::segmentPiece(g, along, g.length);
  item->geometry = engine::segmentPiece(g, 0.0f, along);
  copy->next = item->next;
  item->next = copy;
}

Point2D tangentAtPoint(const Item* item, Point2D p) {
  Point2D t{};
  if (const LineItem* l = engine::asLine(item)) engine::segmentTangentAt(l->geometry, p, t);
  return t;
}

}  // namespace

// Cuts targets where the end, not the start, of a line in ends falls within reach of them and
// farther than clearance from both their ends. At most two targets are cut for each such end, and
// an item is never tested against itself.
void splitItemsAtEnds(const Item* ends, Item* targets, float reach, float clearance) {
  for (const Item* e = ends; e; e = e->next) {
    if (!engine::asLine(e)) continue;
    const Point2D p = endOf(e);
    LineItem* best = nullptr;
    LineItem* second = nullptr;
    float bestOff = 1e30f, bestAlong = 0.0f, secondAlong = 0.0f;
    for (Item* t = targets; t; t = t->next) {
      LineItem* l = engine::asLine(t);
      if (!l || t == e) continue;
      Point2D foot{};
      float along = 0.0f, off = 0.0f;
      engine::nearestPointOnItem(p, *l, &foot, &along, &off);
      if (off >= reach + kTolerance || off >= bestOff + kTolerance) continue;
      if (along <= clearance || along >= l->geometry.length - clearance) continue;
      // A clearly nearer target discards the earlier finds; one equally near within the tolerance
      // moves the former best to second, so two targets lying on each other are both cut.
      if (off < bestOff - kTolerance) {
        second = nullptr;
      } else {
        second = best;
        secondAlong = bestAlong;
      }
      best = l;
      bestOff = std::min(bestOff, off);
      bestAlong = along;
    }
    // Cutting waits until the scan is over, so the list does not change under the walk. best and
    // second are different items, so the first cut leaves secondAlong valid.
    if (best) cutItemAt(best, bestAlong);
    if (second) cutItemAt(second, secondAlong);
  }
}

// Moves each chain's items into the list behind the item whose end is nearest the chain's start,
// if nearer than 0.02. The chain is left empty, so the items have one holder. Later chains can
// attach to items moved in earlier, and the list's head never changes.
void joinChainsAtGaps(Chain* chains, bool join, Item* list) {
  constexpr float kReach = 0.02f;
  constexpr float kClosedInset = 0.015f;
  for (Chain* c = chains; c; c = c->next) {
    if (!c->items) continue;
    const Point2D s = startOf(c->items);
    const Point2D f = endOf(engine::lastItemOf(c->items));
    const bool closed = engine::pointDistance(s, f) <= kTolerance;
    Item* before = nullptr;
    float nearest = kReach;
    for (Item* t = list; t; t = t->next) {
      const float d = engine::pointDistance(endOf(t), s);
      if (d < nearest) {
        nearest = d;
        before = t;
      }
    }
    if (!before) continue;
    Item* after = before->next;
    Item* first = c->items;
    Item* last = engine::lastItemOf(c->items);
    before->next = first;
    last->next = after;
    c->items = nullptr;
    engine::refreshChainBox(c);
    if (!join || !after) continue;
    Point2D j1 = s, j2 = f;
    // A closed chain starts and ends at one point, so the list is opened there by 0.015 on either
    // side: for neighbours along x meeting at x = 1, the joints go to 0.985 and 1.015. The clamps
    // keep them within shorter neighbours.
    if (closed) {
      const float lb = engine::itemLength(before);
      const float la = engine::itemLength(after);
      if (const LineItem* b = engine::asLine(before)) engine::pointAtDistanceOnSegment(b->geometry, std::max(0.0f, lb - kClosedInset), j1);
      if (const LineItem* a = engine::asLine(after)) engine::pointAtDistanceOnSegment(a->geometry, std::min(la, kClosedInset), j2);
    }
    engine::moveItemEnd(engine::kMoveEnd, j1, *before);
    engine::moveItemEnd(engine::kMoveStart, j1, *first);
    engine::moveItemEnd(engine::kMoveEnd, j2, *last);
    engine::moveItemEnd(engine::kMoveStart, j2, *after);
  }
}

// Cuts each chain where an end of another touches it between its own ends. The result is 0 without
// chains and 1 otherwise, whether or not a cut was made.
int splitChainsAtEnds(Chain** chains) {
  if (!chains || !*chains) return 0;
  for (Chain* owner = *chains; owner; owner = owner->next) {
    if (!owner->items) continue;
    for (bool atStart : {true, false}) {
      const Point2D p = atStart ? chainStartPoint(owner->items) : chainEndPoint(owner->items);
      for (Chain* c = *chains; c; c = c->next) {
        if (c == owner || !c->items) continue;
        Point2D near{};
        float along = 0.0f;
        if (!nearestPointAlongList(c->items, p, &near, &along) || !engine::pointsCoincide(near, p)) continue;
        if (engine::pointsCoincide(near, chainStartPoint(c->items)) || engine::pointsCoincide(near, chainEndPoint(c->items)))
          continue;
        Item* second = engine::splitListAtPoint(near, &c->items).release();
        if (!second) continue;
        // The cut-off part becomes a chain right behind c, so the walk reaches it next; the point
        // is then its start, and the test above skips it.
        Chain* rest = engine::newChain();
        rest->items = second;
        rest->next = c->next;
        c->next = rest;
        engine::refreshChainBox(c);
        engine::refreshChainBox(rest);
      }
    }
  }
  return 1;
}

// The result is 1 only if step 2 removed something; trimming in step 1 and type changes in step 3
// leave it 0.
int removeSpikes(Item** list) {
  constexpr int16_t kLineBridge = 102;
  constexpr int16_t kCutBridge = 105;
  if (!list || !*list) return 0;
  // 1. Items doubling back over their neighbour.
  for (Item* a = *list; a && a->next;) {
    Item* b = a->next;
    LineItem* la = engine::asLine(a);
    LineItem* lb = engine::asLine(b);
    if (!la || !lb) {
      a = b;
      continue;
    }
    // b runs back over a, so a is cut short where b ends: a from 0 to 10 and b from 10 to 7 leave
    // a from 0 to 7. a is not advanced, as it now has a new neighbour to be tested against.
    if (la->geometry.length > lb->geometry.length && engine::distanceToItem(lb->geometry.end, *la) <= kTolerance) {
      engine::moveItemEnd(engine::kMoveEnd, lb->geometry.end, *a);
      a->next = b->next;
      engine::freeItem(&b);
      continue;
    }
    // Here a's start lies on b, which takes that start over: a from 5 to 8 and b from 8 to 2 leave
    // b from 5 to 2. The list's address is passed because a can be its first item.
    if (engine::distanceToItem(la->geometry.start, *lb) <= kTolerance) {
      engine::moveItemEnd(engine::kMoveStart, la->geometry.start, *b);
      engine::unlinkItem(a, list);
      engine::freeItem(&a);
      a = b;
      continue;
    }
    a = b;
  }
  int removed = 0;
  // 2. Closed runs of three with a bridge.
  if (engine::countItems(*list) >= 7) {
    for (Item** slot = list; *slot && (*slot)->next && (*slot)->next->next;) {
      Item* first = *slot;
      Item* third = first->next->next;
      const bool bridge = first->typeCode == kLineBridge || first->typeCode == kCutBridge ||
                          third->typeCode == kLineBridge || third->typeCode == kCutBridge;
      if (bridge && engine::pointsCoincide(startOf(first), endOf(third))) {
        *slot = third->next;
        third->next = nullptr;
        engine::freeItemList(&first);
        removed = 1;
        continue;
      }
      slot = &(*slot)->next;
    }
  }
  // 3. Two cut bridges in a row are cuts.
  if (engine::countItems(*list) > 3) {
    for (Item* a = *list; a && a->next; a = a->next) {
      if (a->typeCode == kCutBridge && a->next->typeCode == kCutBridge) {
        a->typeCode = kCut;
        a->next->typeCode = kCut;
      }
    }
  }
  return removed;
}

// Takes out the chains of base type 3 and 251 first, so they are compared with the remaining
// chains and not with one another. One is dropped when two or more ends of chains that do not
// finish in a cut meet one of its ends from the side; the others return at the end of the list.
void dropJunctionChains(engine::EngineContext* workspace, engine::ItemTreeNode* section, Chain** chains) {
  constexpr float kAcross = 0.8f;
  constexpr int16_t kAuxiliary = 251;
  if (!chains) return;
  auto baseOf = [&](const Item* i) { return i ? engine::itemBaseLineType(workspace, i) : int16_t(0); };
  Chain* taken = nullptr;
  for (Chain** slot = chains; *slot;) {
    const int16_t base = baseOf((*slot)->items);
    if (base == kPerforation || base == kAuxiliary) {
      Chain* c = *slot;
      *slot = c->next;
      c->next = nullptr;
      engine::appendChainList(c, &taken);
    } else {
      slot = &(*slot)->next;
    }
  }
  Chain* kept = nullptr;
  while (Chain* c = taken) {
    taken = c->next;
    c->next = nullptr;
    bool drop = false;
    if (c->items) {
      for (bool atStart : {true, false}) {
        const Point2D p = atStart ? chainStartPoint(c->items) : chainEndPoint(c->items);
        const Point2D t = atStart ? tangentAtPoint(c->items, p) : tangentAtPoint(engine::lastItemOf(c->items), p);
        int meeting = 0;
        for (const Chain* o = *chains; o; o = o->next) {
          if (!o->items || baseOf(engine::lastItemOf(o->items)) == kCut) continue;
          for (bool otherStart : {true, false}) {
            const Item* at = otherStart ? o->items : engine::lastItemOf(o->items);
            const Point2D q = otherStart ? chainStartPoint(o->items) : chainEndPoint(o->items);
            if (!engine::pointsCoincide(p, q)) continue;
            // The absolute value ignores the direction of travel; below 0.8 the lines differ by
            // more than about 37 degrees. Against a tangent (1, 0), tangents (0, 1) and (0.6, 0.8)
            // give 0 and 0.6, so both count and the chain goes.
            if (std::fabs(engine::dotProduct(t, tangentAtPoint(at, q))) < kAcross) ++meeting;
          }
        }
        drop = drop || meeting >= 2;
      }
    }
    if (!drop) {
      engine::appendChainList(c, &kept);
      continue;
    }
    if (section) {
      for (const Item* i = c->items; i; i = i->next) {
        const LineItem* l = engine::asLine(i);
        if (!l) continue;
        Point2D mid{};
        engine::itemMidpoint(*l, mid);
        std::vector<int16_t> numbers;
        // Matching lines in the section tree go too, found by type code and by passing through the
        // dropped line's middle. Their numbers are collected first and deleted afterwards, so the
        // tree does not change during the walk.
        engine::forEachItemBelow(section, [&](Item* item) {
          if (item->typeCode == i->typeCode && engine::asLine(item) && engine::distanceToItem(mid, *item) <= kTolerance)
            numbers.push_back(item->number);
        });
        for (int16_t n : numbers) engine::deleteItemByNumber(section, n);
      }
    }
    engine::freeChainList(c);
  }
  engine::appendChainList(kept, chains);
}

// From the end of each item, looks for a later item that comes back to that point, and removes
// what lies between if it encloses almost nothing. The item itself stays, so the head of the list
// is never removed.
int removeListExcursions(Item** list) {
  constexpr float kLeast = 0.2f;
  constexpr float kReturn = 0.035f;
  constexpr float kAgreeOn = 0.92f;
  constexpr float kAreaShare = 0.01f;
  constexpr int16_t kConstruction = 99;
  if (!list) return 0;
  int changed = 0;
  for (Item* c = *list; c && c->next; c = c->next) {
    const Point2D ce = endOf(c);
    Item* n = nullptr;
    float run = 0.0f;
    for (Item* i = c->next; i; i = i->next) {
      run += engine::itemLength(i);
      // There is no break, so the last return wins and several detours from one point are taken
      // together.
      if (run > kLeast && engine::pointDistance(endOf(i), ce) <= kReturn) n = i;
    }
    if (!n || n->typeCode == kConstruction) continue;
    if (n->next) {
      if (engine::dotProduct(tangentAtPoint(c, ce), tangentAtPoint(n->next, startOf(n->next))) <= kAgreeOn) continue;
    }
    Item* cut = c->next;
    c->next = n->next;
    n->next = nullptr;
    const double area = std::fabs(engine::itemListSignedArea(cut));
    // A path 10 out and 10 back that encloses 0.1 is below 0.01 times 20 and goes; a square loop
    // of side 1 has area 1 against 0.04 and is linked back in as it was.
    if (area < kAreaShare * engine::itemListLength(cut)) {
      engine::freeItemList(&cut);
      changed = 1;
    } else {
      n->next = c->next;
      c->next = cut;
    }
  }
  return changed;
}

int removeOutlineExcursions(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return 0;
  int changed = 0;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (!face->outline) continue;
    if (!face->outlineSection) {
      changed |= removeListExcursions(&face->outline);
      continue;
    }
    // The outline belongs to its section's tree: work on a copy and number
    // it again there when it changed.
    engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
    if (!removeListExcursions(copy.head()) || listCount(copy.get()) > kRenumberRoom) {
      copy.reset();
      continue;
    }
    changed = 1;
    // The outline points at items of the tree, so it is cleared before the node is emptied and
    // gathered again from the newly numbered items.
    face->outline = nullptr;
    engine::clearItemNode(face->outlineSection);
    engine::insertNumberedItems(workspace, std::move(copy), face->outlineSection, kRenumberLimit);
    engine::collectItemNodes(face->outlineSection, &face->outline);
  }
  return changed;
}

void removeContainedFolds(SceneDesign* design) {
  if (!design) return;
  auto onFold = [](const Fold& f, Point2D p) { return engine::distanceToList(p, f.lineItems) <= kTolerance; };
  auto lengthOf = [](const Fold& f) { return engine::itemListLength(f.lineItems); };
  for (bool removed = true; removed;) {
    removed = false;
    for (Fold** slot = &design->folds; *slot && !removed; slot = &(*slot)->nextFold) {
      Fold* r = *slot;
      for (const Fold* p = design->folds; p; p = p->nextFold) {
        if (p == r || !p->lineItems || !r->lineItems) continue;
        // Equal lengths pass, so of two folds lying on each other the one earlier in the list
        // goes.
        if (lengthOf(*r) > lengthOf(*p) + kTolerance) continue;
        if (!onFold(*p, r->middle) || !onFold(*p, r->start) || !onFold(*p, r->end)) continue;
        const bool hasBoth = r->face1 && r->face2;
        const bool sameFaces = hasBoth && (r->face1 == p->face1 || r->face1 == p->face2) &&
                               (r->face2 == p->face1 || r->face2 == p->face2);
        // A contained fold between other faces ends the whole function, not just this comparison;
        // earlier removals stand. A fold lacking a face is not held to this test.
        if (hasBoth && !sameFaces) return;
        *slot = r->nextFold;
        r->nextFold = nullptr;
        freeFold(&r);
        removed = true;
        break;
      }
    }
  }
}

// Merges near-straight pairs in lists of 500 items or more. The copy is first taken apart into
// connected runs, because mergeNearCollinearPairs does not test whether two lines touch and could
// bridge a gap.
void simplifyLongInsideList(engine::EngineContext* workspace, Face* face) {
  constexpr int kLongList = 500;
  if (!face || !face->insideItems || engine::countItems(face->insideItems) < kLongList) return;
  engine::ItemListPtr copy = engine::copyItemListPtr(face->insideItems);
  engine::ItemListPtr joined;
  while (copy) {
    Item* run = copy.release();
    Item* last = run;
    while (last->next && engine::pointsCoincide(endOf(last), startOf(last->next))) last = last->next;
    // The rest goes back to copy before the link is cut. After merging, last may have been freed,
    // while run is still the head.
    copy.reset(last->next);
    last->next = nullptr;
    mergeNearCollinearPairs(run);
    engine::appendItemChain(run, joined.head());
  }
  if (face->insideSection && listCount(joined.get()) > kRenumberRoom) return;  // no room to number it: as it was
  if (face->insideSection) {
    face->insideItems = nullptr;
    engine::clearItemNode(face->insideSection);
    engine::insertNumberedItems(workspace, std::move(joined), face->insideSection, kRenumberLimit);
    engine::collectItemNodes(face->insideSection, &face->insideItems);
  } else {
    // Without a section the face holds the list directly, so the old items are freed here and the
    // merged ones take their place.
    engine::freeItemList(&face->insideItems);
    face->insideItems = joined.release();
  }
}

}  // namespace fold
