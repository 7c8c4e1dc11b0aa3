#include "engine/kernel/chain_joining.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"

namespace engine {
namespace {

constexpr float kTol = 0.005f;
constexpr float kPi = 3.14159265f;

float distance(Point2D p, Point2D q) { return static_cast<float>(std::hypot(double(p.x) - q.x, double(p.y) - q.y)); }

// The turn between two directions, in [0, pi].
float turnBetween(float from, float to) {
  float d = std::fmod(std::fabs(to - from), 2.0f * kPi);
  return d > kPi ? 2.0f * kPi - d : d;
}

void reverseOne(Item* item) {
  Item* list = item;
  Item* next = item->next;
  item->next = nullptr;
  reverseItemList(&list);
  item->next = next;
}

// Moves one end of a line, arc or Bezier onto p; an arc keeps its sweep.
void movePathEnd(Item& item, bool atStart, Point2D p) {
  if (LineItem* line = asLine(&item)) {
    SegmentGeom& g = line->geometry;
    const Point2D a = atStart ? p : g.start;
    const Point2D b = atStart ? g.end : p;
    if (isStraight(g)) {
      const SegmentGeom s = straightSegment(a, b);
      g.start = s.start;
      g.end = s.end;
      g.length = s.length;
    } else {
      g = segmentWithSweep(a, b, g.sweep);
    }
  } else if (BezierItem* curve = asBezier(&item)) {
    Point2D& end = atStart ? curve->start : curve->end;
    Point2D& control = atStart ? curve->control1 : curve->control2;
    control = Point2D{control.x + p.x - end.x, control.y + p.y - end.y};
    end = p;
  }
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

Point2D chainStart(const Chain& c) { return pathStart(*c.items); }
Point2D chainEnd(const Chain& c) { return pathEnd(*lastOf(c.items)); }

bool chainClosed(const Chain& c) { return c.items && pointsCoincide(chainStart(c), chainEnd(c)); }

void reverseChain(Chain* c) { reverseItemList(&c->items); }

// A straight line from -> to with the number, pointage and marker of the
// model (no bridges) and the given line type.
LineItem* straightLineLike(const Item* model, Point2D from, Point2D to, int16_t lineType) {
  LineItem* line = makeLine(from, to);
  line->number = model->number;
  if (const LineItem* source = asLine(model)) {
    line->pointage = source->pointage;
    line->marker = source->marker;
  } else if (const BezierItem* curve = asBezier(model)) {
    line->pointage = curve->pointage;
  }
  line->typeCode = lineType;
  return line;
}

// Unused items whose ends lie near points, found through a sorted index of
// their end points.
class EndIndex {
 public:
  explicit EndIndex(const std::vector<Item*>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      ends_.push_back({pathStart(*items[i]), i, true});
      ends_.push_back({pathEnd(*items[i]), i, false});
    }
    std::sort(ends_.begin(), ends_.end(), [](const End& a, const End& b) { return a.p.x < b.p.x; });
  }
  template <typename F>
  void near(Point2D p, float tolerance, F&& visit) const {
    auto it = std::lower_bound(ends_.begin(), ends_.end(), p.x - tolerance,
                               [](const End& e, float x) { return e.p.x < x; });
    for (; it != ends_.end() && it->p.x <= p.x + tolerance; ++it)
      if (distance(it->p, p) <= tolerance) visit(it->item, it->atStart);
  }

 private:
  struct End {
    Point2D p;
    size_t item;
    bool atStart;
  };
  std::vector<End> ends_;
};

}  // namespace

Chain* collectSectionChains(EngineContext* workspace, const Item* items, int mode, float cornerAngle,
                            float tolerance) {
  (void)workspace;
  tolerance = std::max(tolerance, kTol);
  std::vector<Item*> copies;
  for (const Item* item = items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    Item* copy = copyItem(item);
    copy->next = nullptr;
    copies.push_back(copy);
  }
  const EndIndex index(copies);
  std::vector<bool> used(copies.size(), false);
  // The unused item meeting p that turns least from the direction; reversed
  // says whether it must be turned around to continue.
  auto best = [&](Point2D p, float direction, bool forward, size_t& found, bool& reversed) {
    float bestTurn = 1e30f;
    bool any = false;
    index.near(p, tolerance, [&](size_t i, bool atStart) {
      if (used[i]) return;
      // Going forward the item leaves p; going backward it arrives at p.
      const bool turn = forward ? !atStart : atStart;
      float angle = pathTangentAngle(*copies[i], atStart ? 0.0f : 1.0f);
      if (turn) angle += kPi;
      const float t = turnBetween(direction, angle);
      if (mode == kChainWithinCorner && t > cornerAngle) return;
      if (t < bestTurn) {
        bestTurn = t;
        found = i;
        reversed = turn;
        any = true;
      }
    });
    return any;
  };

  Chain* head = nullptr;
  Chain* tail = nullptr;
  for (size_t i = 0; i < copies.size(); ++i) {
    if (used[i]) continue;
    used[i] = true;
    Item* first = copies[i];
    Item* last = copies[i];
    auto closed = [&] { return pointsCoincide(pathStart(*first), pathEnd(*last)); };
    size_t next = 0;
    bool reversed = false;
    while (!closed() && best(pathEnd(*last), pathTangentAngle(*last, 1.0f), true, next, reversed)) {
      used[next] = true;
      if (reversed) reverseOne(copies[next]);
      last->next = copies[next];
      last = copies[next];
    }
    while (!closed() && best(pathStart(*first), pathTangentAngle(*first, 0.0f), false, next, reversed)) {
      used[next] = true;
      if (reversed) reverseOne(copies[next]);
      copies[next]->next = first;
      first = copies[next];
    }
    Chain* chain = newChain();
    chain->items = first;
    chain->placement = identityTransform();
    refreshChainBox(chain);
    if (tail) tail->next = chain;
    else head = chain;
    tail = chain;
  }
  return head;
}

int joinNearestChains(float tolerance, bool bridge, bool plainBridge, bool endCountMode, Chain** chains) {
  for (Chain* a = chains ? *chains : nullptr; a; a = a->next) {
    if (!a->items || chainClosed(*a)) continue;
    const Point2D as = chainStart(*a), ae = chainEnd(*a);
    for (Chain* b = a->next; b; b = b->next) {
      if (!b->items || chainClosed(*b) || b->items->typeCode != a->items->typeCode) continue;
      const Point2D bs = chainStart(*b), be = chainEnd(*b);
      const float d1 = distance(as, bs), d2 = distance(as, be), d3 = distance(ae, bs), d4 = distance(ae, be);
      const float m1 = std::min(d1, d2), m2 = std::min(d3, d4);
      if (!(tolerance > m1 || tolerance > m2)) continue;
      const bool reverseA = m1 < m2;
      const bool reverseB = m1 < m2 ? d1 > d2 : d3 > d4;
      if (endCountMode) {
        const int aEnd = reverseA ? a->userInts[0] : a->userInts[1];
        const int bEnd = reverseB ? b->userInts[1] : b->userInts[0];
        if (aEnd > 1 || bEnd > 1) continue;
      }
      const int aStartCount = reverseA ? a->userInts[1] : a->userInts[0];
      const int bOtherCount = reverseA ? b->userInts[0] : b->userInts[1];
      if (reverseA) reverseChain(a);
      if (reverseB) reverseChain(b);
      const Point2D from = chainEnd(*a), to = chainStart(*b);
      if (bridge && !pointsCoincide(from, to)) {
        LineItem* line = straightLineLike(b->items, from, to, plainBridge ? int16_t(0) : b->items->typeCode);
        line->next = b->items;
        b->items = line;
      }
      appendItemChain(b->items, &a->items);
      b->items = nullptr;
      if (reverseA && reverseB) reverseChain(a);
      refreshChainBox(a);
      if (endCountMode) {
        a->userInts[0] = aStartCount;
        a->userInts[1] = bOtherCount;
      }
      unlinkChainFrom(b, chains);
      freeChain(&b);
      return 1;
    }
  }
  return 0;
}

void snapChainJoints(Item* items, float tolerance) {
  for (Item* item = items; item; item = item->next) {
    if (!isPathItem(item)) continue;
    Item* next = item->next ? item->next : items;
    if (next == item || !isPathItem(next)) continue;
    const Point2D end = pathEnd(*item), start = pathStart(*next);
    const float d = distance(end, start);
    if (d > 0.0f && d < tolerance) movePathEnd(*item, false, start);
  }
}

bool joinOpenChains(float tolerance, int mode, Chain** chains) {
  bool changed = false;
  while (joinNearestChains(tolerance, mode > 0, mode > 2, false, chains)) changed = true;
  if (mode <= 0) return changed;
  for (Chain* c = *chains; c; c = c->next) {
    if (!c->items) continue;
    float g = distance(chainStart(*c), chainEnd(*c));
    const float length = itemListLength(c->items);
    const bool close = mode == 4 ? tolerance > g && length > tolerance && length > 2.0f * g
                                 : tolerance > g && length > 10.0f * tolerance;
    if (close && g > kTol) {
      Item* first = c->items;
      Item* last = lastOf(c->items);
      Point2D fb, fc;
      float along = 0.0f, b = 0.0f, cd = 0.0f;
      nearestPointOnPath(*first, chainEnd(*c), fb, along, b);
      nearestPointOnPath(*last, chainStart(*c), fc, along, cd);
      if (b < 0.95f * g || cd < 0.95f * g) {
        // The ends overlap: one is cut back onto the other.
        if (b < cd) movePathEnd(*first, true, fb);
        else movePathEnd(*last, false, fc);
        g = distance(chainStart(*c), chainEnd(*c));
      }
      if (g > kTol) {
        const int16_t type = mode == 3 || mode == 4 ? int16_t(0) : first->typeCode;
        appendItemChain(straightLineLike(first, chainEnd(*c), chainStart(*c), type), &c->items);
      }
      refreshChainBox(c);
      changed = true;
    }
    if (mode == 2 || mode == 4) snapChainJoints(c->items, kTol);
  }
  return changed;
}

bool closeChainGap(float tolerance, float ratio, Chain* chain) {
  if (!chain || !chain->items) return false;
  const Point2D s = chainStart(*chain), e = chainEnd(*chain);
  const float gap = distance(s, e);
  if (!(tolerance > gap && gap > kTol && gap < ratio * itemListLength(chain->items))) return false;
  LineItem* line = makeLine(e, s);
  line->typeCode = 1;
  appendItemChain(line, &chain->items);
  refreshChainBox(chain);
  return gap > 0.5f;
}

}  // namespace engine
