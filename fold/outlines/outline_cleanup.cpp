/*
 * Repairs chains and item lists in place, by moving end points and freeing the pieces this makes
 * needless. The entry points do not call one another and keep no state between calls; they share
 * small helpers for line distances, straight rewriting and crossings. Joining makes one change per
 * pass, then drops short chains, then aligns item starts, in that order. Gap closing turns two
 * collinear lines to face each other, lays a temporary line over the gap and asks section and list
 * what crosses it before it marks or merges. Strip merging edits chains taken out of their list as
 * rings and then returns them.
 */
#include "fold/outlines/outline_cleanup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

// One distance serves three tests: when a chain counts as closed, how far its end reaches for a
// partner, and the total length below which a chain is dropped. Each comparison is strict, so a
// distance of exactly 0.025 does not join.
constexpr float kJoinDistance = 0.025f;

// Gives null for an empty list, so callers that read the result, such as chainEnd, need a chain
// with items.
Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

Point2D chainStart(const Chain* chain) {
  return engine::curveItemStart(*chain->items);
}
Point2D chainEnd(const Chain* chain) {
  return engine::curveItemEnd(*lastOf(chain->items));
}

bool isCut(const Item* item) {
  return item && (item->typeCode == 1 || item->typeCode == 261);
}

// Distance of p from the unbounded line of a line item, and how far along
// it p projects from its start.
float distanceFromLine(Point2D p, Point2D a, Point2D b, float* along) {
  // With a unit direction the cross product is the distance and the dot product the position. For
  // a (0,0), b (4,0) and p (5,3) the distance is 3 and along is 5, past b, since nothing is
  // clamped to the segment.
  const float length = engine::pointDistance(a, b);
  if (length <= 0.0f) {
    if (along) *along = 0.0f;
    return engine::pointDistance(p, a);
  }
  const float ux = (b.x - a.x) / length;
  const float uy = (b.y - a.y) / length;
  if (along) *along = (p.x - a.x) * ux + (p.y - a.y) * uy;
  return std::fabs((p.x - a.x) * uy - (p.y - a.y) * ux);
}

// The points come by value, which lets reverseLine pass the line's own ends while its geometry is
// rewritten.
void setStraight(engine::LineItem* line, Point2D a, Point2D b) {
  engine::segmentFromPoints(a, b, &line->geometry);
}

// Moves the start of a path item to the point.
void moveStart(Item* item, Point2D p) {
  if (engine::isPathItem(item)) engine::moveItemEnd(engine::kMoveStart, p, *item);
}

// One pass of the joining; true when something changed.
bool joinPass(Chain** list, Chain** closed) {
  // Each change returns at once because the list under the loop has been altered; the caller
  // starts a new pass.
  for (Chain* chain = *list; chain; chain = chain->next) {
    if (!chain->items) continue;
    if (engine::pointDistance(chainStart(chain), chainEnd(chain)) < kJoinDistance) {
      engine::unlinkChain(chain, list);
      // appendChainList is also given whole lists, so the link is cleared to move this one chain.
      chain->next = nullptr;
      engine::appendChainList(chain, closed);
      return true;
    }
    const Point2D end = chainEnd(chain);
    Chain* candidate = nullptr;
    bool atItsEnd = false;
    float best = kJoinDistance;
    int near = 0;
    for (Chain* other = *list; other; other = other->next) {
      if (other == chain || !other->items) continue;
      const float toStart = engine::pointDistance(end, chainStart(other));
      const float toEnd = engine::pointDistance(end, chainEnd(other));
      // Ends farther off than the best so far count too, because the number of ends at this point
      // decides below whether the join is clear.
      near += (toStart < kJoinDistance) + (toEnd < kJoinDistance);
      if (toStart < best) {
        best = toStart;
        candidate = other;
        atItsEnd = false;
      }
      if (toEnd < best) {
        best = toEnd;
        candidate = other;
        atItsEnd = true;
      }
    }
    // Two or more ends at the point make a branch: with ends at 0.01 and 0.02 nothing is joined,
    // although the first is nearer.
    if (!candidate || near >= 2) continue;
    engine::unlinkChain(candidate, list);
    // The candidate has to run away from the joint, so one met at its end is turned before it is
    // hung on.
    if (atItsEnd) engine::reverseItemList(&candidate->items);
    lastOf(chain->items)->next = candidate->items;
    // The items now belong to the growing chain, so the record is emptied before it is released.
    candidate->items = nullptr;
    engine::freeChain(&candidate);
    engine::refreshChainBox(chain);
    return true;
  }
  return false;
}

void dropShort(Chain** list) {
  for (Chain* chain = *list; chain;) {
    Chain* next = chain->next;
    if (engine::itemListLength(chain->items) < kJoinDistance) {
      engine::unlinkChain(chain, list);
      engine::freeItemList(&chain->items);
      engine::freeChain(&chain);
    }
    chain = next;
  }
}

bool isStraightLine(const Item* item) {
  const engine::LineItem* line = engine::asLine(item);
  return line && line->geometry.radius < 0.0f;
}

bool crosses(const Item& a, const Item& b) {
  int16_t count = 0;
  engine::CurveHit hits[engine::kMaxCurveHits];
  return engine::intersectCurves(a, b, engine::kPointTolerance, count, hits) > 0;
}

void reverseLine(engine::LineItem* line) {
  setStraight(line, line->geometry.end, line->geometry.start);
}

// What the section's lines near a gap do to it.
struct GapFinding {
  // Once set, the remaining lines are ignored and closeGap gives up, even if a bridge was found.
  bool blocked = false;
  // Belongs to the section, not to the edited list. With several lines along the gap the last one
  // visited is kept; its type code is changed later, so its constness is cast away.
  Item* bridge = nullptr;
};

GapFinding examineGap(const engine::ItemTreeNode* section, const engine::LineItem& gap) {
  GapFinding finding;
  if (!section) return finding;
  const Point2D a = gap.geometry.start;
  const Point2D b = gap.geometry.end;
  // The margin gives the window a height even for a level gap: one from (0,0) to (2,0) is searched
  // from -1.5 to 3.5 in x and from -1.5 to 1.5 in y.
  const engine::BoundingBox window{std::fmin(a.x, b.x) - 1.5f, std::fmax(a.x, b.x) + 1.5f,
                                   std::fmin(a.y, b.y) - 1.5f, std::fmax(a.y, b.y) + 1.5f};
  const float length = gap.geometry.length;
  engine::forEachItemMeeting(section, window, [&](const Item* item) {
    const engine::LineItem* line = engine::asLine(item);
    if (!line || finding.blocked) return;
    float s0 = 0.0f, s1 = 0.0f;
    const float d0 = distanceFromLine(line->geometry.start, a, b, &s0);
    const float d1 = distanceFromLine(line->geometry.end, a, b, &s1);
    // Lines on the gap's own line are dealt with before the crossing test, so they cannot block
    // it. For a gap of 2, a line from 0.5 to 1.5 along it bridges; one from -1 to 1 neither
    // bridges nor blocks.
    if (d0 <= 0.02f && d1 <= 0.02f) {
      // Along the gap's line: a bridge when both ends project onto the gap.
      if (s0 >= -0.02f && s0 <= length + 0.02f && s1 >= -0.02f && s1 <= length + 0.02f)
        finding.bridge = const_cast<Item*>(item);
      return;
    }
    if (crosses(gap, *item)) finding.blocked = true;
  });
  return finding;
}

// Whether an element of the list other than P and R crosses the gap (for a
// short gap: crosses P within 1.5 of the gap's start).
bool listBlocksGap(Item* list, const Item* p, const Item* r, const engine::LineItem& gap) {
  for (Item* item = list; item; item = item->next) {
    if (item == p || item == r || !engine::asLine(item) || engine::asLine(item)->geometry.radius > 0.0f)
      continue;
    // A short gap is judged by what crosses P: with a gap of 1, a line crossing P 1.2 before its
    // end blocks, one crossing it 2 before does not.
    if (gap.geometry.length > 1.5f) {
      if (crosses(gap, *item)) return true;
      continue;
    }
    int16_t count = 0;
    engine::CurveHit hits[engine::kMaxCurveHits];
    engine::intersectCurves(*p, *item, engine::kPointTolerance, count, hits);
    for (int16_t h = 0; h < count; ++h)
      if (engine::pointDistance(hits[h].point, gap.geometry.start) <= 1.5f) return true;
  }
  return false;
}

// A box of 100 by 50 gives 2.8; without a section there is nothing to measure and the result is 0.
float sectionMarkDiameter(const engine::ItemTreeNode* section) {
  if (!section) return 0.0f;
  const engine::BoundingBox& box = section->box;
  return 0.028f * std::fmax(box.xmax - box.xmin, box.ymax - box.ymin);
}

// Tries to close the gap between P and R; true when they were merged.
bool closeGap(const engine::ItemTreeNode* section, Item** list, engine::LineItem* p, engine::LineItem* r,
              float gapLimit, Item** marks) {
  const Point2D a = p->geometry.start;
  const Point2D b = p->geometry.end;
  for (Point2D q : {r->geometry.start, r->geometry.end, engine::midPoint(r->geometry.start, r->geometry.end)})
    if (distanceFromLine(q, a, b, nullptr) > engine::kPointTolerance) return false;
  float along = 0.0f;
  distanceFromLine(engine::midPoint(r->geometry.start, r->geometry.end), a, b, &along);
  // R's middle projecting below 0 means it lies behind P's start, so P is turned to end towards R,
  // and R is then turned to run like P. Both turnings stay in the list even if the gap is not
  // closed.
  if (along < 0.0f) reverseLine(p);
  if (engine::dotProduct(p->geometry.end - p->geometry.start, r->geometry.end - r->geometry.start) < 0.0f)
    reverseLine(r);
  float endAlong = 0.0f, startAlong = 0.0f;
  distanceFromLine(p->geometry.end, p->geometry.start, p->geometry.end, &endAlong);
  distanceFromLine(r->geometry.start, p->geometry.start, p->geometry.end, &startAlong);
  // With P from 0 to 4 and R from 6 to 9 the gap is 2. Zero or less means the two touch or overlap
  // and there is nothing to close.
  const float gapLength = startAlong - endAlong;
  if (gapLength <= 0.0f || gapLength > 10.0f) return false;
  const float length = p->geometry.length;
  const Point2D u{(p->geometry.end.x - p->geometry.start.x) / length,
                  (p->geometry.end.y - p->geometry.start.y) / length};
  // The test line reaches 0.005 into P and R, so a gap from 4 to 6 is probed from 3.995 to 6.005
  // and a line passing exactly through either end is still met.
  engine::LineItem* gap = engine::makeLine(
      {p->geometry.end.x - engine::kPointTolerance * u.x, p->geometry.end.y - engine::kPointTolerance * u.y},
      {r->geometry.start.x + engine::kPointTolerance * u.x,
       r->geometry.start.y + engine::kPointTolerance * u.y});
  const GapFinding finding = examineGap(section, *gap);
  const bool blocked = finding.blocked || listBlocksGap(*list, p, r, *gap);
  const Point2D middle = engine::midPoint(p->geometry.end, r->geometry.start);
  // The test line is in no list, so it is freed here, ahead of the returns that follow.
  Item* owned = gap;
  engine::freeItem(&owned);
  if (blocked) return false;
  bool closed = false;
  if (finding.bridge) {
    finding.bridge->typeCode = 14;
    closed = true;
  } else if (gapLength <= 25.4f && gapLength < gapLimit) {
    Item* mark = engine::makeCircle(middle, sectionMarkDiameter(section), 4);
    engine::appendItem(marks, mark);
    closed = true;
  }
  // Closing and merging are separate: with different line types the retyped bridge or the circle
  // stays, but the two lines are kept apart and the result is false.
  if (!closed || p->typeCode != r->typeCode) return false;
  setStraight(p, p->geometry.start, r->geometry.end);
  Item* gone = r;
  engine::deleteItem(list, &gone);
  return true;
}

}  // namespace

void markCollinearGaps(const engine::ItemTreeNode* section, Item** list, float gapLimit, Item** marks) {
  if (!list || !marks) return;
  for (Item* item = *list; item; item = item->next) {
    if (!isStraightLine(item)) continue;
    // R comes after P in the list, so freeing it leaves the outer item valid. After a merge P is
    // not tried again and the outer loop moves on.
    for (Item* later = item->next; later;) {
      Item* next = later->next;
      if (isStraightLine(later) &&
          closeGap(section, list, engine::asLine(item), engine::asLine(later), gapLimit, marks))
        break;
      later = next;
    }
  }
}

void mergeStraightCutPairs(float tolerance, Item** list) {
  if (!list || !*list) return;
  const float total = engine::itemListLength(*list);
  float cuts = 0.0f;
  for (const Item* item = *list; item; item = item->next)
    if (item->typeCode == 1) cuts += engine::itemLength(item);
  // The share is measured once, on the list as it came: with a total of 100, cuts of 25 end the
  // function and cuts of 15 let it go on.
  if (cuts > 0.2f * total) return;
  for (Item* item = *list; item && item->next;) {
    engine::LineItem* first = engine::asLine(item);
    engine::LineItem* second = engine::asLine(item->next);
    const bool pair = first && second && first->typeCode == 1 && second->typeCode == 1 &&
                      first->geometry.radius < 0.0f && second->geometry.radius < 0.0f;
    if (pair) {
      Point2D t1, t2;
      engine::segmentTangentAt(first->geometry, first->geometry.end, t1);
      engine::segmentTangentAt(second->geometry, second->geometry.start, t2);
      // A dot of 0.9 allows a turn of about 25 degrees, so the distance test is needed as well to
      // limit how far the outline moves at the joint.
      if (engine::dotProduct(t1, t2) > 0.9f &&
          engine::segmentDistance(first->geometry.end, first->geometry.start, second->geometry.end) <=
              tolerance) {
        setStraight(first, first->geometry.start, second->geometry.end);
        Item* gone = second;
        engine::deleteItem(list, &gone);
        // Stays on the lengthened line, so three cuts in a row can become one. The last and first
        // items are not paired.
        continue;
      }
    }
    item = item->next;
  }
}

void joinChainsIntoLoops(Chain** list, Chain** closed) {
  if (!list || !closed) return;
  Chain* found = nullptr;
  // Each pass that reports a change takes one chain out of the list, by closing or by joining, so
  // the loop ends.
  while (joinPass(list, &found)) {
  }
  dropShort(&found);
  dropShort(list);
  for (Chain* chain = found; chain; chain = chain->next) {
    // Beginning with the chain's last end closes the ring at its first item. Starts are moved and
    // ends stay put, so each end is a fixed target: a last end at (0,0) pulls a first start at
    // (0.01,0) onto it.
    Point2D previous = chainEnd(chain);
    for (Item* item = chain->items; item; item = item->next) {
      if (!engine::isPathItem(item)) continue;
      moveStart(item, previous);
      previous = engine::curveItemEnd(*item);
    }
  }
  if (found) engine::appendChainList(found, closed);
}

void mergeShortJogs(Item** list, float gapTolerance, float shortLength) {
  if (!list || !*list) return;
  for (Item* item = *list; item; item = item->next) {
    Item* following = item->next ? item->next : *list;
    engine::LineItem* element = engine::asLine(item);
    engine::LineItem* successor = engine::asLine(following);
    if (!element || !successor || element == successor) continue;
    const float l1 = element->geometry.length;
    const float l2 = successor->geometry.length;
    // Also passes over a successor that an earlier merge in this walk has collapsed to a point.
    if (l1 <= 0.0001f || l2 <= 0.0001f || element->typeCode != successor->typeCode) continue;
    if (l1 >= shortLength && l2 >= shortLength) continue;
    const Point2D a = element->geometry.start;
    const Point2D joint = element->geometry.end;
    const Point2D c = successor->geometry.end;
    if (engine::pointDistance(successor->geometry.start, joint) > gapTolerance) continue;
    const bool firstShorter = l1 < l2;
    const float farEnd = firstShorter ? distanceFromLine(a, successor->geometry.start, c, nullptr)
                                      : distanceFromLine(c, a, joint, nullptr);
    if (farEnd > gapTolerance) continue;
    float along = 0.0f;
    distanceFromLine(c, a, joint, &along);
    // Rejects a successor that doubles back: after an element of length 4, one ending at 4.5 along
    // it passes and one ending at 3.5 does not.
    if (along <= l1) continue;
    const float longer = std::max(l1, l2);
    const float shorter = std::min(l1, l2);
    // Lengths of 3 and 0.1 are kept apart, being 30 times different; 1.4 and 0.05 may merge
    // because the longer is not above 1.5.
    if (longer > 1.5f && longer > 20.0f * shorter) continue;
    if (engine::segmentDistance(joint, a, c) > gapTolerance) continue;
    setStraight(element, a, c);
    // Collapsed rather than removed, so the links of the walk stay valid, also when the pair wraps
    // and the successor is the list's head.
    setStraight(successor, c, c);
  }
  engine::dropZeroLengthLines(list);
}

void absorbCutZigzags(float tolerance, Item** list) {
  if (!list || !*list) return;
  // A tolerance of 0.1 gives d 0.2 and e 0.3, so a run may project from -0.08 to 0.3 along the
  // element.
  const float d = std::max(tolerance, 0.2f);
  const float e = 1.5f * d;
  // Turn the list to start at its longest cut or slit.
  Item* longest = nullptr;
  for (Item* item = *list; item; item = item->next)
    if ((isCut(item) || item->typeCode == 102) &&
        (!longest || engine::itemLength(item) > engine::itemLength(longest)))
      longest = item;
  // The walk below does not wrap, so a zig-zag lying across the old head would be missed. The list
  // is cut before the longest item and its front hung behind its end.
  if (longest && longest != *list) {
    Item* before = *list;
    while (before->next != longest) before = before->next;
    before->next = nullptr;
    lastOf(longest)->next = *list;
    *list = longest;
  }
  for (Item* item = *list; item;) {
    engine::LineItem* element = engine::asLine(item);
    auto returnsOnto = [&](const Item* follower) {
      const engine::LineItem* line = engine::asLine(follower);
      if (!line || !isCut(line) || line->geometry.length >= e) return false;
      for (Point2D p : {line->geometry.start, line->geometry.end}) {
        float along = 0.0f;
        if (distanceFromLine(p, element->geometry.start, element->geometry.end, &along) > 0.025f)
          return false;
        if (along < -0.4f * d || along > e) return false;
      }
      return true;
    };
    // The null test has to come before returnsOnto, which reads the element. The element must
    // itself be shorter than e too.
    if (!element || !isCut(element) || element->geometry.length >= e || !returnsOnto(item->next)) {
      item = item->next;
      continue;
    }
    Item* runLast = item->next;
    while (runLast->next && returnsOnto(runLast->next)) runLast = runLast->next;
    // Read before the run is freed. The item is then looked at again without advancing, so it can
    // take a further run as long as it is still shorter than e.
    const Point2D end = engine::curveItemEnd(*runLast);
    Item* run = item->next;
    item->next = runLast->next;
    runLast->next = nullptr;
    engine::freeItemList(&run);
    engine::moveItemEnd(engine::kMoveEnd, end, *item);
  }
}

bool isCutSpur(float tolerance, const Item* list, const Item* element) {
  if (!list || !element || !isCut(element) || !engine::isPathItem(element)) return false;
  if (engine::itemLength(element) >= 1.6f * std::max(tolerance, 0.2f)) return false;
  const Item* following = element->next ? element->next : list;
  // The links run one way, so the predecessor has to be searched for; when none is found the
  // element is the head and the last item precedes it.
  const Item* preceding = nullptr;
  for (const Item* item = list; item; item = item->next)
    if (item->next == element) preceding = item;
  if (!preceding) preceding = lastOf(const_cast<Item*>(list));
  if (engine::isPathItem(following) && following != element &&
      engine::pointDistance(engine::curveItemStart(*element), engine::curveItemEnd(*following)) < 0.025f)
    return true;
  return engine::isPathItem(preceding) && preceding != element &&
         engine::pointDistance(engine::curveItemEnd(*element), engine::curveItemStart(*preceding)) < 0.025f;
}

namespace {

constexpr float kStripNear = engine::kPointTolerance;

bool isFoldElement(const Item* item) {
  const int16_t type = engine::itemLineType(item);
  return engine::isFoldableLineType(type) || type == 101 || type == 103 || type == 108 || type == 109;
}

std::vector<Item*> itemsOf(const Chain* chain) {
  std::vector<Item*> items;
  for (Item* item = chain->items; item; item = item->next) items.push_back(item);
  return items;
}

// Sets each link anew, since the old ones may point at freed items, and measures the box from
// scratch. Items left out of the vector have to be freed by the caller.
void relink(Chain* chain, const std::vector<Item*>& items) {
  chain->items = items.empty() ? nullptr : items.front();
  for (size_t i = 0; i < items.size(); ++i) items[i]->next = i + 1 < items.size() ? items[i + 1] : nullptr;
  chain->box = engine::BoundingBox{};
  engine::itemListBox(chain->items, &chain->box);
}

// The position of the strip's one fold element; -1 when it has none or more.
int32_t foldElementOf(const std::vector<Item*>& items) {
  int32_t found = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (isFoldElement(items[i])) {
      if (found >= 0) return -1;
      found = int32_t(i);
    }
  return found;
}

bool near(Point2D a, Point2D b) {
  return engine::pointDistance(a, b) < kStripNear;
}

// Merges strip b into strip a when they continue each other along the fold
// (see the header); true when merged (b's record is released).
bool mergeStripPair(Chain* a, Chain** b) {
  std::vector<Item*> first = itemsOf(a);
  std::vector<Item*> second = itemsOf(*b);
  const int32_t fa = foldElementOf(first), fb = foldElementOf(second);
  if (fa < 0 || fb < 0 || first.size() < 2 || second.size() < 2) return false;
  Item* foldA = first[size_t(fa)];
  Item* foldB = second[size_t(fb)];
  if (!near(engine::pathEnd(*foldA), engine::pathStart(*foldB))) return false;
  const size_t n = first.size();
  // The item after a's fold element and the one before b's are the two copies of the side between
  // the strips.
  Item* after = first[(size_t(fa) + 1) % n];
  const Item* lastB = second[(size_t(fb) + second.size() - 1) % second.size()];
  if (!near(engine::pathStart(*after), engine::pathStart(*lastB)) &&
      !near(engine::pathEnd(*after), engine::pathStart(*lastB)))
    return false;
  // First strip from the item after the shared side round to its fold
  // element; the second from its fold element, without its last item.
  std::vector<Item*> merged;
  // With four items each and both fold elements at index 0, the result is items 2, 3 and 0 of a,
  // then 1 and 2 of b. It again holds one fold element, so it can merge once more.
  for (size_t k = 2; k <= n; ++k) merged.push_back(first[(size_t(fa) + k) % n]);
  const size_t m = second.size();
  for (size_t k = 1; k + 1 < m; ++k) merged.push_back(second[(size_t(fb) + k) % m]);
  // Has to come before b's fold element is freed, since its end is read here.
  engine::moveItemEnd(engine::kMoveEnd, engine::pathEnd(*foldB), *foldA);
  Item* shared = after;
  shared->next = nullptr;
  engine::freeItem(&shared);
  Item* dropped = second[(size_t(fb) + m - 1) % m];
  dropped->next = nullptr;
  engine::freeItem(&dropped);
  foldB->next = nullptr;
  engine::freeItem(&foldB);
  relink(a, merged);
  (*b)->items = nullptr;
  engine::freeChain(b);
  return true;
}

}  // namespace

void mergeFoldStrips(const engine::Item* const* lists, int32_t count, engine::Chain** chains) {
  if (!chains) return;
  std::vector<Chain*> strips;
  for (Chain* chain = *chains; chain;) {
    Chain* next = chain->next;
    const std::vector<Item*> items = itemsOf(chain);
    // Four items are asked for only on the way in; a merged strip has five or more and still takes
    // part below.
    if ((chain->code == 3 || chain->code == 4) && items.size() == 4 && foldElementOf(items) >= 0) {
      engine::unlinkChain(chain, chains);
      strips.push_back(chain);
    }
    chain = next;
  }
  for (int32_t l = 0; lists && l < count; ++l)
    for (const Item* item = lists[l]; item; item = item->next) {
      // Collected anew for each item, because a merge moves the middle of the fold element.
      std::vector<size_t> along;
      for (size_t s = 0; s < strips.size(); ++s) {
        if (!strips[s]) continue;
        const std::vector<Item*> items = itemsOf(strips[s]);
        const int32_t f = foldElementOf(items);
        if (f < 0) continue;
        Point2D middle;
        engine::itemMidpoint(*items[size_t(f)], middle);
        if (engine::distanceToItem(middle, *item) <= kStripNear) along.push_back(s);
      }
      for (size_t k = 0; k + 1 < along.size(); ++k) {
        Chain* a = strips[along[k]];
        if (mergeStripPair(a, &strips[along[k + 1]])) {
          // The merged strip goes on in the place of the second.
          strips[along[k + 1]] = a;
          // Slots are emptied, not erased, so the indices stay right. Of three strips in a row,
          // the first joins the second, and the result joins the third from the second's slot.
          strips[along[k]] = nullptr;
        }
      }
    }
  for (Chain* strip : strips)
    if (strip) {
      strip->next = nullptr;
      engine::appendChainList(strip, chains);
    }
}

}  // namespace fold
