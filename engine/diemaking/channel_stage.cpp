// "CC1": the creases of a design become the tool paths that mill crease
// channels. Each crease goes to tool 1 when it runs within the with-grain
// limit of the grain direction, else to tool 2; creases that a straight cut
// interrupts are joined, each tool's creases put into rows (or columns),
// and a crease wider than its tool is replaced by side-by-side passes.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/diemaking/tool_path_stages_internal.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;

ChannelState* channelState(ScanFilterNode* stage) { return static_cast<ChannelState*>(stage->scanLink); }

// A line counts as a crease only when it is longer than 0.1, so shorter remnants never become
// channels.
bool isCrease(const LineItem& line) {
  return (line.typeCode == 2 || line.typeCode == 223 || line.typeCode == 224) && line.geometry.length > 0.1f;
}

bool isCut(const ChannelState& s, const LineItem& line) {
  return line.typeCode == 1 || (line.typeCode == 4 && !s.type4NoCut);
}

// With no width for tool 2 every crease goes to tool 1. Otherwise arcs go to tool 2, and straight
// creases are sorted by their angle to the grain.
int creaseClass(const ChannelState& s, const SegmentGeom& g) {
  if (s.tw2 == 0.0f) return 1;
  if (g.radius >= 0.0f) return 2;
  float length = 0.0f, angle = 0.0f;
  polarBetween(g.start, g.end, length, angle);
  float d = std::fabs(normalizeAngle(double(angle) - s.grainAngle));
  // Direction along the crease must not matter, so the difference is folded at a right angle: 170
  // degrees off the grain counts as 10. A difference equal to the limit goes to tool 2.
  if (d > 1.57079637f) d = 3.14159274f - d;
  return s.withGrainLimit > d ? 1 : 2;
}

// The end moved to a point of the segment's line or circle, the arc keeping
// its sense.
void extendTo(SegmentGeom& g, Point2D p) {
  if (isStraight(g)) {
    g.end = p;
    g.length = pointDistance(g.start, p);
    return;
  }
  // The sweep is worked out again from the new end before the length, because the length is taken
  // from the sweep.
  g.end = p;
  arcSweepFromPoints(g.sweep, g);
  g.length = std::fabs(g.sweep) * g.radius;
}

// The cut must run from one point to the other, in either direction. A longer or shorter cut
// across the same gap does not count.
bool cutSpans(const Item* cuts, Point2D a, Point2D b) {
  for (const Item* c = cuts; c; c = c->next) {
    const LineItem* cut = asLine(c);
    if (!cut || !isStraight(cut->geometry)) continue;
    const SegmentGeom& g = cut->geometry;
    if ((pointsCoincide(g.start, a) && pointsCoincide(g.end, b)) ||
        (pointsCoincide(g.end, a) && pointsCoincide(g.start, b)))
      return true;
  }
  return false;
}

// The middle of the bounding box is the sort key for rows and columns. For an arc this is in
// general not a point of the arc.
Point2D boxCentre(const SegmentGeom& g) {
  BoundingBox box;
  segmentBox(g, &box);
  return {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
}

void reverseLine(LineItem* line) { reverseSegment(line->geometry); }

void project(const SegmentGeom& onto, Point2D p, float& along, float& offset) {
  Point2D foot;
  projectPointOnSegment(p, onto, foot, along, offset);
}

// A copy of the crease offset sideways (positive to the right), or null when
// the offset leaves nothing.
LineItem* offsetCopy(const LineItem& crease, float distance) {
  // The copy stands alone before offsetting, because offsetPath works on a whole list. A distance
  // of zero skips the offset and gives a plain copy. If several items come back, just the first is
  // kept.
  Item* list = copyItem(&crease);
  list->next = nullptr;
  if (std::fabs(distance) > 0.0f && offsetPath(-distance, true, &list)) return nullptr;
  if (list && list->next) freeItemList(&list->next);
  return static_cast<LineItem*>(list);
}

LineItem* connector(const LineItem& from, Point2D a, Point2D b) {
  LineItem* c = linePieceOf(from, straightSegment(a, b));
  // A radius of -1 marks the piece as straight, whatever the line it takes its other properties
  // from.
  c->geometry.radius = -1.0f;
  c->geometry.length = pointDistance(a, b);
  return c;
}

}  // namespace

// Works in three steps: joining interrupted creases, sorting them into rows or columns, then
// setting their directions according to joinMode. The list is changed in place, and joined creases
// are freed.
void orderChannelCreases(const ChannelState& s, bool grainIsVertical, int16_t joinMode, Item** list) {
  if (!*list) return;
  // Join creases that a straight cut interrupts.
  for (Item* r = *list; r && r->next;) {
    auto* a = static_cast<LineItem*>(r);
    auto* b = static_cast<LineItem*>(r->next);
    float alongS = 0, offS = 0, alongE = 0, offE = 0;
    project(a->geometry, b->geometry.start, alongS, offS);
    project(a->geometry, b->geometry.end, alongE, offE);
    // The next crease must lie on this one's line within 0.01, run the same way and start less
    // than 25.4 past its end. With a length of 100, a cut from 100 to 110 and a crease from 110 to
    // 200, the first grows to 200.
    if (std::fabs(offS) < 0.01f && std::fabs(offE) < 0.01f && alongS > 0.0f && alongE > 0.0f && alongE > alongS &&
        a->geometry.length + 25.4f > alongS && cutSpans(s.cuts, a->geometry.end, b->geometry.start)) {
      extendTo(a->geometry, b->geometry.end);
      // r stays where it is after a join, so the lengthened crease is tested against its new
      // neighbour and a chain of interruptions closes up in one go.
      r->next = b->next;
      b->next = nullptr;
      Item* gone = b;
      freeItem(&gone);
    } else {
      r = r->next;
    }
  }
  // The class of the first crease stands for the whole list, so a list must not mix tools. Tool 1
  // creases run with the grain, which makes them rows when the grain is not vertical; for tool 2
  // it is the other way round.
  const int firstClass = static_cast<LineItem*>(*list)->pointage;
  const bool horizontal = (grainIsVertical && firstClass == 2) || (!grainIsVertical && firstClass == 1);
  std::vector<Item*> items;
  for (Item* i = *list; i; i = i->next) items.push_back(i);
  // Rows (columns) are bands 2 units high, taken from the smaller coordinate.
  auto swaps = [horizontal](const Item* a, const Item* b) {
    Point2D ca = boxCentre(static_cast<const LineItem*>(a)->geometry);
    Point2D cb = boxCentre(static_cast<const LineItem*>(b)->geometry);
    // For columns the coordinates change places, so that below y is across the bands and x along
    // them in both cases.
    if (!horizontal) {
      std::swap(ca.x, ca.y);
      std::swap(cb.x, cb.y);
    }
    // Centres up to 2 apart in y are ordered by x: (50,10) goes after (20,11.5), but stays ahead
    // of (20,13).
    if (cb.y - 2.0f > ca.y) return false;
    if (ca.y > cb.y + 2.0f) return true;
    return ca.x > cb.x;
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t i = 0; i + 1 < items.size(); ++i)
      if (swaps(items[i], items[i + 1])) {
        std::swap(items[i], items[i + 1]);
        swapped = true;
      }
  }
  // Sorting moved only the pointers in the vector, so the links and the list head are set again
  // from it.
  for (size_t i = 0; i < items.size(); ++i) items[i]->next = i + 1 < items.size() ? items[i + 1] : nullptr;
  *list = items.front();
  // In this mode all creases run towards the larger coordinate and neighbours are not compared.
  if (joinMode == 2) {
    for (Item* i : items) {
      auto* line = static_cast<LineItem*>(i);
      const SegmentGeom& g = line->geometry;
      if (horizontal ? g.start.x > g.end.x : g.start.y > g.end.y) reverseLine(line);
    }
    return;
  }
  for (size_t i = 0; i + 1 < items.size(); ++i) {
    auto* q = static_cast<LineItem*>(items[i]);
    auto* p = static_cast<LineItem*>(items[i + 1]);
    float alongS = 0, offS = 0, alongE = 0, offE = 0;
    project(q->geometry, p->geometry.start, alongS, offS);
    project(q->geometry, p->geometry.end, alongE, offE);
    // Only neighbours whose ends both lie within 3 of this crease's line are treated as one row.
    if (std::fabs(offS) >= 3.0f || std::fabs(offE) >= 3.0f) continue;
    // The next crease lies wholly behind this one's start, so this one is turned to run towards
    // it. Distances are measured from the start, hence the second projection.
    if (alongS < kTol && alongE < kTol) {
      reverseLine(q);
      project(q->geometry, p->geometry.start, alongS, offS);
      project(q->geometry, p->geometry.end, alongE, offE);
    }
    // True when the next crease runs against this one: from 250 to 150 with length 100, 250
    // exceeds 50 + 150, so it is turned.
    if (alongS > p->geometry.length / 2.0f + alongE) reverseLine(p);
  }
}

// Gives a new chain of n passes spread evenly about the crease's centre line. The crease itself is
// moved onto the leftmost pass, but stays with the caller, who frees it.
Item* makeCreasePasses(LineItem* crease, int n, float step, int16_t joinMode) {
  const float span = float(n - 1) * step;
  LineItem* first = offsetCopy(*crease, -span / 2.0f);
  // If the outer offset fails, one pass on the centre line remains. It is a copy, since the caller
  // frees the original.
  if (!first) return copyItem(crease);
  crease->typeCode = first->typeCode;
  crease->pointage = first->pointage;
  crease->geometry = first->geometry;
  {
    Item* gone = first;
    freeItem(&gone);
  }
  std::vector<LineItem*> passes;
  bool r = false;
  // Passes are chained as 1 to n-2, then the outermost right one, then the leftmost. In joinMode 1
  // every second one is reversed, so each ends on the side where the next begins.
  for (int i = 1; i <= n - 2; ++i) {
    LineItem* pass = offsetCopy(*crease, float(i) * step);
    if (pass && joinMode == 1 && r) reverseLine(pass);
    r = !r;
    if (pass) passes.push_back(pass);
  }
  if (LineItem* last = offsetCopy(*crease, span)) {
    if (joinMode == 1 && r) reverseLine(last);
    passes.push_back(last);
  }
  if (joinMode == 1) r = !r;
  auto* p1 = static_cast<LineItem*>(copyItem(crease));
  p1->next = nullptr;
  if (joinMode == 1 && r) reverseLine(p1);
  passes.push_back(p1);
  std::vector<LineItem*> chain;
  for (size_t i = 0; i < passes.size(); ++i) {
    chain.push_back(passes[i]);
    if (joinMode == 1 && i + 1 < passes.size())
      chain.push_back(connector(*passes[i], passes[i]->geometry.end, passes[i + 1]->geometry.start));
  }
  if (joinMode == 1) {
    const LineItem* last = chain.back();
    Point2D target = chain.front()->geometry.start;
    // Passes sit at even places in the chain and connectors at odd ones, so 2n-6 is the pass
    // beside the rightmost. For n = 4 that is place 2, the second pass, which ends on the same
    // side as the leftmost. With two passes the path closes on its own start.
    const size_t at = n >= 3 ? size_t(2 * n - 6) : 0;
    if (n >= 3 && at < chain.size()) target = chain[at]->geometry.end;
    chain.push_back(connector(*last, last->geometry.end, target));
  }
  for (size_t i = 0; i < chain.size(); ++i) chain[i]->next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
  return chain.front();
}

void addChannelPasses(Item** list, float tw, float w, float c, int16_t joinMode) {
  if (w >= tw) return;
  // c is the overlap of neighbouring passes. Limiting it makes each extra pass add at least 0.2,
  // without which the search for n might not end.
  if (w - c < 0.2f) c = w - 0.2f;
  int n = 2;
  while (tw > float(n) * w - float(n - 1) * c + 0.00001f) ++n;
  // n is the smallest count that covers tw. With tw 3, w 1 and c 0.2, three passes cover 2.6 and
  // four 3.4, so n is 4 and the step 2/3, which makes the outer edges exactly 3 apart.
  const float step = (tw - w) / float(n - 1);
  Item* result = nullptr;
  Item* item = *list;
  *list = nullptr;
  while (item) {
    Item* next = item->next;
    item->next = nullptr;
    appendItemChain(makeCreasePasses(static_cast<LineItem*>(item), n, step, joinMode), &result);
    freeItem(&item);
    item = next;
  }
  *list = result;
}

// Creases and cuts are only collected while the walk runs. The work waits for the outermost End,
// because a cut may arrive after the creases it interrupts.
void channelStageItem(ScanFilterNode* stage, const Item* item) {
  ChannelState* s = channelState(stage);
  if (const LineItem* line = asLine(item)) {
    if (isCrease(*line)) {
      LineItem* copy = linePieceOf(*line, line->geometry);
      const int cls = creaseClass(*s, line->geometry);
      copy->pointage = static_cast<int16_t>(cls);
      copy->typeCode = s->profile ? (cls == 1 ? 100 : 101) : kToolPathLineType;
      appendItem(cls == 1 ? &s->class1 : &s->class2, copy);
    } else if (isCut(*s, *line)) {
      appendItem(&s->cuts, linePieceOf(*line, line->geometry));
    }
    return;
  }
  if (item->kind == ItemKind::Section) {
    ++s->depth;
    return;
  }
  // Ends of nested sections only lower the depth.
  if (item->kind != ItemKind::End || --s->depth > 0) return;
  s->depth = 0;
  std::array<char, kSectionNameLength> blank;
  blank.fill(' ');
  appendSectionItem(stage, blank);
  for (int cls = 1; cls <= 2; ++cls) {
    Item** list = cls == 1 ? &s->class1 : &s->class2;
    if (!*list) continue;
    // Ordering comes before widening, so joining and sorting see one line per crease instead of
    // its passes.
    orderChannelCreases(*s, s->grainAngle > 0.0f, s->joinMode, list);
    // Table mode 1 leaves each crease as a single path.
    if (s->tableMode != 1) {
      if (cls == 1) addChannelPasses(list, s->tw1, s->w1, s->c1, s->joinMode);
      else addChannelPasses(list, s->tw2, s->w2, s->c2, s->joinMode);
    }
    // The stage takes over the chain, so the state must let go of it.
    appendChainToList(stage, ItemListPtr(*list));
    *list = nullptr;
  }
  appendEndItem(stage);
}

}  // namespace engine
