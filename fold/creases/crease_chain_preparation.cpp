/*
 * Splits crease lines where other lines cross them, merges touching crease chains one pair at a
 * time, and cuts the result at sharp or crowded joints. The order matters: splitting first puts a
 * joint at each crossing, and the cutting step looks at joints only. The pieces then go through
 * joinCurvedCreaseChains, which follows arcs across wider gaps, and a last pass drops chains that
 * are bent back. While chains sit in vectors their next links may be stale; relinkChains sets them
 * anew before a list is handed on. A chain that gives its items away has its items pointer cleared
 * before it is freed.
 */
#include "fold/creases/crease_chain_preparation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr float kCrossEnd = 0.02f;
constexpr float kTouch = 0.1f;
// Widens T's range at both ends in touchesChain, so a foot just short of T's start or just past
// its end still counts.
constexpr float kAlongSlack = engine::kPointTolerance;
constexpr float kClearance = 0.25f;
// Least ratio of end-to-end distance to length for a chain to stay. A quarter circle has about
// 0.90 and stays, a half circle about 0.64 and goes, and a closed chain has nearly 0 and goes.
constexpr float kBentBack = 0.853f;
constexpr float kDropCrossing = engine::kPointTolerance;
// Only an arc below this radius starts a curved chain; larger arcs and straight lines can still be
// joined to one.
constexpr float kCurveRadius = 60.0f;
constexpr float kCurveReach = 2.5f;
// Ends no more than this farther away than the nearest one count as equally near, which makes the
// choice between them ambiguous.
constexpr float kFarther = 0.2f;
constexpr float kOnTolerance = engine::kPointTolerance;
constexpr int16_t kCutType = 1;

// Decided by the first item alone, so a chain of mixed line types is taken or left as a whole.
bool isCreaseChain(const Chain* chain) {
  const int16_t type = engine::itemLineType(chain->items);
  return engine::isFoldableLineType(type) || type == 108 || type == 109;
}

// Gives null for an empty list. chainEnd dereferences the result, so it may only be called on a
// chain that holds items.
Item* lastItem(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}
Point2D chainStart(const Chain* c) {
  return engine::pathStart(*c->items);
}
Point2D chainEnd(const Chain* c) {
  return engine::pathEnd(*lastItem(c->items));
}
float chainLength(const Chain* c) {
  return engine::itemListLength(c->items);
}
Point2D tangentAt(const Item& item, float t) {
  Point2D tangent;
  engine::itemTangentAt(item, t, tangent);
  return tangent;
}
// Arcs are Line items too and are told apart by a radius above 0, so they pass here; null and
// other kinds give null.
engine::LineItem* lineOf(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
}

void reverseChain(Chain* chain) {
  engine::reverseItemList(&chain->items);
}

// A snapshot of the list, so that callers can drop or regroup chains without disturbing the walk.
std::vector<Chain*> toVector(Chain* list) {
  std::vector<Chain*> out;
  for (Chain* c = list; c; c = c->next) out.push_back(c);
  return out;
}

// The last chain's next is set to null as well, because it may still point to a chain that was
// merged or freed since.
Chain* relinkChains(const std::vector<Chain*>& chains) {
  for (size_t i = 0; i < chains.size(); ++i)
    chains[i]->next = i + 1 < chains.size() ? chains[i + 1] : nullptr;
  return chains.empty() ? nullptr : chains.front();
}

void freeOne(Chain* chain) {
  // Unlinked first, so that only this chain is freed and not its followers.
  chain->next = nullptr;
  engine::freeItemList(&chain->items);
  engine::freeChain(&chain);
}

// A dropped chain: the section's items are split where it crosses them
// before it is freed.
void dropChain(Chain* chain, engine::ItemTreeNode* section) {
  // Without a section tree the chain is just freed and nothing is split.
  if (section && chain->items) {
    engine::ItemTreeNode* dropped = nullptr;
    engine::buildItemTree(&chain->items, 0, &dropped);
    engine::intersectItemTrees(section, dropped, kDropCrossing);
    engine::freeItemTree(&dropped);
  }
  freeOne(chain);
}

// Every item of the chains, for the proximity tests.
std::vector<const Item*> allItems(const std::vector<Chain*>& a, const std::vector<Chain*>& b) {
  std::vector<const Item*> items;
  for (const auto* list : {&a, &b})
    for (const Chain* c : *list)
      for (const Item* i = c->items; i; i = i->next) items.push_back(i);
  return items;
}

// Whether an item other than the two given passes within the clearance of p.
bool crowded(const std::vector<const Item*>& items, Point2D p, const Item* a, const Item* b) {
  // An item exactly 0.25 away does not crowd the point. The two items meeting at p have to be left
  // out, since their own distance to it is about 0.
  for (const Item* i : items)
    if (i != a && i != b && engine::distanceToItem(p, *i) < kClearance) return true;
  return false;
}

// Splits the crease's lines where another line crosses them more than 0.02
// from their ends.
void splitAtCrossings(Chain* crease, const std::vector<const Item*>& others) {
  for (Item* item = crease->items; item; item = item->next) {
    engine::LineItem* line = lineOf(item);
    if (!line) continue;
    std::vector<std::pair<float, Point2D>> cuts;
    for (const Item* other : others) {
      const engine::LineItem* o =
          other->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(other) : nullptr;
      if (!o || o == line) continue;
      Point2D hits[2];
      // Two arcs, or a line and an arc, can cross twice, hence the two hits.
      const int n = engine::intersectSegments(line->geometry, o->geometry, hits[0], hits[1]);
      for (int h = 0; h < n; ++h) {
        Point2D foot;
        float along = 0.0f, across = 0.0f;
        engine::projectPointOnSegment(hits[h], line->geometry, foot, along, across);
        if (along > kCrossEnd && along < line->geometry.length - kCrossEnd) cuts.push_back({along, hits[h]});
      }
    }
    if (cuts.empty()) continue;
    std::sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // From the far end back, so the item keeps its start each time.
    for (const auto& cut : cuts) engine::splitItemAtPointUnlessEnd(*line, cut.second);
    // Moves on past the pieces just split off, so that they are not tested again.
    for (size_t k = 0; k < cuts.size() && item->next; ++k) item = item->next;
  }
}

struct Touch {
  bool byStart = false;   // the candidate touches with its start
  bool atTStart = false;  // the joint is T's start
  Point2D point;          // the candidate's touching end
};

// Whether the candidate touches T with its start (or failing that its end)
// within 0.1 of T and within T's length.
bool touchesChain(const Chain* t, const Chain* c, Touch* touch) {
  const float length = chainLength(t);
  // The start is tried first, so a candidate touching with both ends is taken by its start.
  for (bool byStart : {true, false}) {
    const Point2D p = byStart ? chainStart(c) : chainEnd(c);
    Point2D nearest;
    float along = 0.0f;
    if (!engine::nearestItemInList(t->items, p, &nearest, &along)) continue;
    if (engine::pointDistance(p, nearest) > kTouch) continue;
    if (along < -kAlongSlack || along > length + kAlongSlack) continue;
    touch->byStart = byStart;
    // With T 10 long, a foot at 0.05 makes the joint T's start and one at 9.95 its end.
    touch->atTStart = along < 0.5f * length;
    touch->point = p;
    return true;
  }
  return false;
}

// Makes c part of T so that the joined items run in one direction. c is turned round if needed,
// and in both branches the start of the later item is moved onto the end of the earlier one, which
// closes the gap of up to 0.1.
void joinAt(Chain* t, Chain* c, const Touch& touch) {
  if (touch.atTStart) {
    if (touch.byStart) reverseChain(c);  // c must end at T's start
    engine::moveItemEnd(engine::kMoveStart, chainEnd(c), *t->items);
    Item* last = lastItem(c->items);
    last->next = t->items;
    t->items = c->items;
  } else {
    if (!touch.byStart) reverseChain(c);  // c must start at T's end
    engine::moveItemEnd(engine::kMoveStart, chainEnd(t), *c->items);
    lastItem(t->items)->next = c->items;
  }
  // The items now hang in T; the caller frees only the emptied c.
  c->items = nullptr;
  engine::refreshChainBox(t);
}

// Merges the first pair that qualifies and reports whether it did. A later chain always goes into
// an earlier one, so erasing it leaves index i valid. Each success removes one chain, so the
// caller's loop comes to an end.
bool joinOnce(std::vector<Chain*>* creases, const std::vector<Chain*>& context) {
  for (size_t i = 0; i < creases->size(); ++i)
    for (size_t j = i + 1; j < creases->size(); ++j) {
      Chain* t = (*creases)[i];
      Chain* c = (*creases)[j];
      Touch touch;
      if (!touchesChain(t, c, &touch)) continue;
      const Item* tJoint = touch.atTStart ? t->items : lastItem(t->items);
      const Item* cJoint = touch.byStart ? c->items : lastItem(c->items);
      const Point2D tPoint = touch.atTStart ? chainStart(t) : chainEnd(t);
      const std::vector<const Item*> items = allItems(*creases, context);
      // Both sides of the gap are tested. A third item near either one means the lines meet at a
      // junction, and the chains stay apart.
      if (crowded(items, tPoint, tJoint, cJoint) || crowded(items, touch.point, tJoint, cJoint)) continue;
      joinAt(t, c, touch);
      creases->erase(creases->begin() + static_cast<long>(j));
      engine::freeChain(&c);
      return true;
    }
  return false;
}

bool isClosed(const Chain* c) {
  return engine::pointDistance(chainStart(c), chainEnd(c)) <= kOnTolerance;
}

// The chain cut at its sharp or crowded joints; the pieces in order.
std::vector<Chain*> cutChain(Chain* chain, float cosLimit, const std::vector<const Item*>& items) {
  std::vector<Item*> list;
  for (Item* i = chain->items; i; i = i->next) list.push_back(i);
  std::vector<size_t> cuts;  // cut before list[k]
  for (size_t k = 0; k + 1 < list.size(); ++k) {
    // Both tangents point along the chain, so their dot product is the cosine of the turn and gets
    // smaller as the turn grows. With a cornerAngle of 0.5 the limit is about 0.878; a turn of 0.6
    // gives about 0.825 and is cut.
    const bool sharp = dot(tangentAt(*list[k], 1.0f), tangentAt(*list[k + 1], 0.0f)) < cosLimit;
    if (sharp || crowded(items, engine::pathEnd(*list[k]), list[k], list[k + 1])) cuts.push_back(k + 1);
  }
  // A closed chain also turns where its last item meets its first.
  const bool closed = isClosed(chain) && list.size() > 1;
  if (closed) {
    Item* last = list.back();
    const bool sharp = dot(tangentAt(*last, 1.0f), tangentAt(*list.front(), 0.0f)) < cosLimit;
    if (sharp || crowded(items, engine::pathEnd(*last), last, list.front())) cuts.insert(cuts.begin(), 0);
  }
  if (cuts.empty()) return {chain};
  if (closed) {
    // Opened at its first cut point: the items from there come first.
    const size_t first = cuts.front();
    // With five items and cuts {2, 4} the list becomes 2, 3, 4, 0, 1 and the cuts {0, 2}. The 0 is
    // then the opening itself and is erased, which leaves the pieces 2, 3 and 4, 0, 1.
    std::rotate(list.begin(), list.begin() + static_cast<long>(first), list.end());
    for (size_t& c : cuts) c = (c + list.size() - first) % list.size();
    cuts.erase(cuts.begin());
  }
  // The given chain is reused for the first piece; new chains are made only for the others.
  std::vector<Chain*> pieces{chain};
  size_t begin = 0;
  // The list's end serves as the last cut, so the loop also closes the final piece.
  cuts.push_back(list.size());
  for (size_t cut : cuts) {
    Chain* piece = pieces.back();
    piece->items = list[begin];
    for (size_t k = begin; k < cut; ++k) list[k]->next = k + 1 < cut ? list[k + 1] : nullptr;
    engine::refreshChainBox(piece);
    begin = cut;
    if (cut < list.size()) pieces.push_back(engine::newChain());
  }
  return pieces;
}

// Returns 0 when the chain has no arc, which callers must test for, as 0 would otherwise pass as
// the smallest radius.
float smallestArcRadius(const Chain* c) {
  float smallest = 0.0f;
  for (const Item* i = c->items; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    const float r = static_cast<const engine::LineItem*>(i)->geometry.radius;
    if (r > 0.0f && (smallest == 0.0f || r < smallest)) smallest = r;
  }
  return smallest;
}

// Extends the chain at its end by the one chain whose end lies within reach
// and continues it best; false when none or several qualify.
bool extendAtEnd(Chain* chain, std::vector<Chain*>* rest) {
  const Point2D end = chainEnd(chain);
  float nearest = 1e10f;
  std::vector<std::pair<size_t, bool>> candidates;  // index, touching with its start
  for (size_t i = 0; i < rest->size(); ++i)
    for (bool byStart : {true, false}) {
      const Point2D p = byStart ? chainStart((*rest)[i]) : chainEnd((*rest)[i]);
      const float d = engine::pointDistance(p, end);
      // Only a first sieve, since nearest can still shrink. An end at 1.0 is accepted, then one at
      // 0.5 lowers the limit to 0.7, and the removal below takes the first one out again.
      if (d > kCurveReach || d > nearest + kFarther) continue;
      nearest = std::min(nearest, d);
      candidates.push_back({i, byStart});
    }
  candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                  [&](const auto& c) {
                                    const Chain* k = (*rest)[c.first];
                                    const Point2D p = c.second ? chainStart(k) : chainEnd(k);
                                    return engine::pointDistance(p, end) > nearest + kFarther;
                                  }),
                   candidates.end());
  // A chain with both ends in range counts twice and is therefore not joined either.
  if (candidates.size() != 1) return false;
  Chain* next = (*rest)[candidates[0].first];
  if (!candidates[0].second) reverseChain(next);
  // Linked without moving any end, so a gap of up to 2.5 stays between the two items.
  lastItem(chain->items)->next = next->items;
  next->items = nullptr;
  rest->erase(rest->begin() + static_cast<long>(candidates[0].first));
  engine::freeChain(&next);
  return true;
}

bool cutLineEndsOn(const Chain* chain, const engine::Item* sectionItems, bool open) {
  for (const Item* s = sectionItems; s; s = s->next) {
    if (engine::itemLineType(s) != kCutType) continue;
    Point2D ends[2];
    engine::itemEndPoints(s, &ends[0], &ends[1]);
    for (const Point2D p : ends) {
      if (engine::distanceToList(p, chain->items) > kCurveReach) continue;
      // On an open chain, a cut line that merely continues from one of the chain's own ends does
      // not count.
      if (open && (engine::pointDistance(p, chainStart(chain)) <= kOnTolerance ||
                   engine::pointDistance(p, chainEnd(chain)) <= kOnTolerance))
        continue;
      return true;
    }
  }
  return false;
}

}  // namespace

void joinCurvedCreaseChains(const engine::Item* sectionItems, Chain** creases,
                            engine::ItemTreeNode* section) {
  std::vector<Chain*> rest = toVector(*creases);
  std::vector<Chain*> kept;
  for (;;) {
    // The size of rest stands for no choice. The comparison below is strict, so of equal radii the
    // first chain wins.
    size_t chosen = rest.size();
    float radius = kCurveRadius;
    for (size_t i = 0; i < rest.size(); ++i) {
      const float r = smallestArcRadius(rest[i]);
      if (r > 0.0f && r < radius) {
        radius = r;
        chosen = i;
      }
    }
    if (chosen == rest.size()) break;
    Chain* chain = rest[chosen];
    // Taken out before extending, so the chain cannot be joined to itself; each round shortens
    // rest, so the outer loop ends.
    rest.erase(rest.begin() + static_cast<long>(chosen));
    const auto closed = [&] {
      return engine::pointDistance(chainStart(chain), chainEnd(chain)) <= kCurveReach;
    };
    while (!closed() && extendAtEnd(chain, &rest)) {
    }
    // extendAtEnd works at the end only, so the chain is turned to grow at its start and then
    // turned back.
    reverseChain(chain);
    while (!closed() && extendAtEnd(chain, &rest)) {
    }
    reverseChain(chain);
    engine::refreshChainBox(chain);
    const bool open = !closed();
    // The radius is still the smallest in the joined chain, because the chosen chain had the
    // smallest of all in rest. For radius 10 the length limit is 30: a quarter circle of 15.7 is
    // kept, while a half circle of 31.4 needs a cut line ending on it.
    if ((open && chainLength(chain) <= 3.0f * radius) || cutLineEndsOn(chain, sectionItems, open))
      kept.push_back(chain);
    else
      dropChain(chain, section);
  }
  rest.insert(rest.end(), kept.begin(), kept.end());
  *creases = relinkChains(rest);
}

void prepareCreaseChains(float cornerAngle, const engine::Item* sectionItems, Chain** chains,
                         engine::ItemTreeNode* section) {
  std::vector<Chain*> context, creases;
  for (Chain* c : toVector(*chains)) {
    if (!c->items) continue;
    (isCreaseChain(c) ? creases : context).push_back(c);
  }
  for (Chain* c : creases) {
    std::vector<const Item*> others;
    // Gathered anew for each crease, so pieces split off earlier creases are included.
    for (const Item* i : allItems(context, creases))
      if (i != nullptr) others.push_back(i);
    std::vector<const Item*> notOwn;
    for (const Item* i : others) {
      bool own = false;
      for (const Item* k = c->items; k && !own; k = k->next) own = k == i;
      if (!own) notOwn.push_back(i);
    }
    splitAtCrossings(c, notOwn);
  }
  while (joinOnce(&creases, context)) {
  }
  const float cosLimit = std::cos(cornerAngle);
  std::vector<Chain*> cut;
  for (Chain* c : creases) {
    const std::vector<const Item*> items = allItems(context, creases);
    for (Chain* piece : cutChain(c, cosLimit, items)) cut.push_back(piece);
  }
  Chain* curved = relinkChains(cut);
  joinCurvedCreaseChains(sectionItems, &curved, section);
  std::vector<Chain*> prepared;
  for (Chain* c : toVector(curved)) {
    // This also applies to the curved chains kept above, so one that closes on itself goes here
    // even if a cut line ends on it.
    if (engine::pointDistance(chainStart(c), chainEnd(c)) < kBentBack * chainLength(c))
      dropChain(c, section);
    else
      prepared.push_back(c);
  }
  context.insert(context.end(), prepared.begin(), prepared.end());
  *chains = relinkChains(context);
}

}  // namespace fold
