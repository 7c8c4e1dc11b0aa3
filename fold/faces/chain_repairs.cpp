/*
 * Repairs chains of line items in two separate ways. The first part takes multi-item chains out of
 * a list, strings those that continue one another into runs that stop near cut lines or at limit
 * segments, thins the pieces of very long runs and appends the chains again in run order. The
 * second part works on a plain item list, replacing nearly straight pairs by one line and closing
 * slivers, small gaps and short sideways steps. Both parts change the given lists in place.
 */
#include "fold/faces/chain_repairs.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/command_params/type_params.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/section_chains.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kTolerance = 0.005f;
constexpr float kCutClearance = 4.0f;
// Dot product that two unit tangents must exceed to count as going on in the same direction, which
// means less than about 18 degrees apart.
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

float dot(Point2D a, Point2D b) {
  return a.x * b.x + a.y * b.y;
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
  // The chain must already be out of remaining, or a closed run could pick it up again, and its
  // first item must be a line since the result is used unchecked.
  std::vector<Chain*> run{c};
  const SegmentGeom& g = firstLine(c)->geometry;
  Point2D e = g.end, et = tangentAt(g, g.end);
  while (!cutNear(cuts, e)) {
    Chain* next = nullptr;
    // The first fitting chain in list order is taken, not the best one. It has to start where the
    // run ends, so a chain drawn the other way round does not join, and clearing its slot keeps it
    // out of later runs.
    for (Chain*& r : remaining) {
      const LineItem* f = r ? firstLine(r) : nullptr;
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
    // The chain that crosses a limit still belongs to the run; the search only goes no further
    // from it.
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
    // Inserting at the front keeps the run in order from its start to its end, which cutLongRun
    // relies on when it pairs neighbours.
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
    // With lines of 3 and 5 the half is 4, so the point lies 1 along the second line.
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
    // A limit between two neighbouring middles ends the piece. A run of 150 cut after its 120th
    // chain gives a piece of 120 that is thinned and one of 30 that keeps its items.
    if (crossesLimit(between, limits)) finish();
  }
  finish();
}

}  // namespace

void joinCreaseChains(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                      const std::vector<SegmentGeom>& limits, Chain** chains) {
  std::vector<Chain*> taken;
  for (Chain** slot = chains; *slot;) {
    Chain* c = *slot;
    // Only chains with a positive type code, a line first and at least two items are taken; the
    // others keep their order ahead of the chains appended later.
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
    remaining[k] = nullptr;
    std::vector<Chain*> run = runThrough(c, remaining, cuts, limits);
    Item* joined = nullptr;
    // The copies serve only to count how many chains the run makes when rebuilt; the run's own
    // chains stay untouched by this.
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

float gapBetween(Point2D a, Point2D b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

Point2D midOf(Point2D a, Point2D b) {
  return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f};
}

// A zero-length line gives the zero vector, so its dot products are 0 and it never passes a test
// for agreeing directions.
Point2D direction(const SegmentGeom& g) {
  const float l = gapBetween(g.start, g.end);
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

void mergeNearCollinearPairs(Item* list) {
  constexpr float kShare = 0.4f;
  constexpr float kOffLimit = 0.4f;
  constexpr float kOffShare = 0.07f;
  // Another pass follows a merge because the longer line may now pair with a neighbour; each merge
  // removes an item, so the passes come to an end. The first item is never removed, which keeps
  // the caller's pointer valid.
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
      // Distance of the joint from the chord, by the cross product with its unit direction. It
      // must stay under both 0.4 and 0.07 of the total: a total of 4 allows 0.28, a total of 10 is
      // held to 0.4.
      const float off = std::fabs((p.x - chord.start.x) * d.y - (p.y - chord.start.y) * d.x);
      if (off >= kOffLimit || off >= kOffShare * total) continue;
      a->geometry = chord;
      dropAfter(a);
      changed = true;
    }
  }
}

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
    if (b->geometry.length < kSliver && c && gapBetween(a->geometry.end, c->geometry.start) <= kReach) {
      const Point2D m = midOf(a->geometry.end, c->geometry.start);
      dropAfter(a);
      moveEnd(a, false, m);
      moveEnd(c, true, m);
      continue;
    }
    const float gap = gapBetween(a->geometry.end, b->geometry.start);
    // Gaps up to 0.003 are left as they are, and so are those of 0.015 or more. A gap of 0.01
    // moves each end by 0.005.
    if (gap > kLeastGap && gap < kReach) {
      const Point2D m = midOf(a->geometry.end, b->geometry.start);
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
    // The outer lines must run nearly the same way while the step between them turns off by more
    // than about 53 degrees. With a ending at (5, 0) and c starting at (5, 0.2) in the same
    // direction, both ends are moved to (5, 0.1).
    if (da.x * dc.x + da.y * dc.y <= 0.9f || da.x * ds.x + da.y * ds.y >= 0.6f) continue;
    const Point2D m = midOf(a->geometry.end, c->geometry.start);
    dropAfter(a);
    moveEnd(a, false, m);
    moveEnd(c, true, m);
  }
}

}  // namespace fold
