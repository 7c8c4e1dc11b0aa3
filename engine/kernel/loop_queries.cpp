// Winding measures, point classification and the small loop builders.
#include "engine/kernel/loop_queries.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

// Classifies points against outlines by summing the angle each item sweeps around the point, and
// builds interior-point search, list tests, chain handling and loop assembly on that. A
// WindingRecord carries the point, its tolerance window and the onBoundary flag through the sweep
// functions; once the flag is set the sum is void and the classifiers return 0. Their other codes
// are 1 for inside, 2 for outside and 3 when there are no path items. Piece chains draw their
// records from an idle list shared by the functions here, and the closing functions join two paths
// into a loop and clip a list to loops, taking over the lists they are given.
constexpr float kTol = kPointTolerance;
constexpr double kPi = 3.14159265358979323846;

// (-pi, pi]
double reduceAngle(double a) {
  while (a <= -kPi) a += 2.0 * kPi;
  while (a > kPi) a -= 2.0 * kPi;
  return a;
}

// The subtraction runs in double so that nearby float coordinates lose no digits. Equal points
// give 0.
double directionAngle(Point2D from, Point2D to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x); }

bool boxMeets(const BoundingBox& a, const BoundingBox& b) {
  // The comparisons are strict, so boxes that only touch count as meeting.
  return !(a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax);
}

// Signed distance of p from the chord s -> e, positive to its right.
double rightOfChord(Point2D p, Point2D s, Point2D e) {
  const double dx = double(e.x) - s.x, dy = double(e.y) - s.y;
  const double length = std::hypot(dx, dy);
  if (length <= 0.0) return 0.0;
  // For the chord (0,0) to (10,0) and p = (3,-2) this is (0 * 3 - 10 * -2) / 10 = 2: below a chord
  // running right is its right side.
  return (dy * (double(p.x) - s.x) - dx * (double(p.y) - s.y)) / length;
}

// The angle one straight chord s -> e sweeps around p with the side
// decision d (0: plain difference).
double sweptWith(double a0, double a1, double d) { return reduceAngle(a1 - a0 - d) + d; }

struct Cubic {
  Point2D p[4];
};

Cubic cubicOf(const BezierItem& b) { return {{b.start, b.control1, b.control2, b.end}}; }

BoundingBox hullBox(const Cubic& c) {
  BoundingBox box;
  // A Bezier stays within the convex hull of its four points, so this box bounds the curve without
  // evaluating it.
  for (const Point2D& q : c.p) addPointToBox(q, &box);
  return box;
}

void halveCubic(const Cubic& c, Cubic& left, Cubic& right) {
  auto mid = [](Point2D a, Point2D b) { return midPoint(a, b); };
  const Point2D p01 = mid(c.p[0], c.p[1]), p12 = mid(c.p[1], c.p[2]), p23 = mid(c.p[2], c.p[3]);
  // Repeated midpoints split the cubic at t = 1/2. Both halves share the point m exactly, so no
  // gap opens between them.
  const Point2D a = mid(p01, p12), b = mid(p12, p23), m = mid(a, b);
  left = {{c.p[0], p01, a, m}};
  right = {{m, b, p23, c.p[3]}};
}

// The angle a Bezier piece sweeps around the record's point: a piece whose
// control hull lies beside the window sweeps what its chord sweeps (the
// region between curve and chord lies in the hull); others are halved until
// they do, or until they shrink to the window (the point is on the curve).
double cubicSweep(const Cubic& c, WindingRecord& r, int depth) {
  const BoundingBox hull = hullBox(c);
  const double a0 = directionAngle(r.point, c.p[0]);
  const double a1 = directionAngle(r.point, c.p[3]);
  if (!boxMeets(hull, r.window)) {
    const double side = rightOfChord(r.point, c.p[0], c.p[3]);
    // A point left of the chord sees it pass counterclockwise, a positive sweep; the right side
    // gives a negative one. Fixing the side keeps a sweep close to half a turn from flipping its
    // sign through rounding.
    const double d = side < 0.0 ? kPi / 2.0 : -kPi / 2.0;
    return sweptWith(a0, a1, d);
  }
  const float size = std::max(hull.xmax - hull.xmin, hull.ymax - hull.ymin);
  // The depth limit ends the halving when the tolerance is too small for the hull to shrink to;
  // such a point also counts as on the curve.
  if (depth > 40 || size <= r.tolerance) {
    r.onBoundary = true;
    return 0.0;
  }
  Cubic left, right;
  halveCubic(c, left, right);
  const double first = cubicSweep(left, r, depth + 1);
  // The right half is not visited once the left half has touched the point, as the sum no longer
  // matters.
  if (r.onBoundary) return 0.0;
  return first + cubicSweep(right, r, depth + 1);
}

// The angle one item sweeps around the record's point.
double itemSweep(const Item& item, WindingRecord& r) {
  const Point2D s = pathStart(item);
  const Point2D e = pathEnd(item);
  const double a0 = directionAngle(r.point, s);
  const double a1 = directionAngle(r.point, e);
  if (const BezierItem* curve = asBezier(const_cast<Item*>(&item))) return cubicSweep(cubicOf(*curve), r, 0);
  // Whatever is not a Bezier is read as a line item from here on, so the caller must pass path
  // items; runSweep filters out the others.
  const SegmentGeom& g = static_cast<const LineItem&>(item).geometry;
  const double b = pointDistance(s, e);
  // Ends closer than the tolerance give a chord with no usable direction, so no side is measured.
  double a = b >= kTol ? rightOfChord(r.point, s, e) : 0.0;
  const float tau = r.tolerance;
  double d = 0.0;
  if (isStraight(g)) {
    BoundingBox chord;
    boxFromPoints(s, e, &chord);
    // Outside the chord's box a straight line sweeps less than half a turn, so the plain
    // difference is already right. The side is needed only near the line, where the angle can
    // approach pi.
    if (b < kTol || !boxMeets(chord, r.window)) {
      d = 0.0;
    } else if (a < -tau) {
      d = kPi / 2.0;
    } else if (a > tau) {
      d = -kPi / 2.0;
    } else {
      r.onBoundary = true;
      return 0.0;
    }
    return sweptWith(a0, a1, d);
  }
  const float theta = g.sweep;
  if (b < kTol) {
    // With meeting ends the chord says nothing. A short arc is forced into the chord-like case
    // below, while a nearly full circle gets 1.0 and is decided by the distance from its centre.
    a = std::fabs(theta) < kPi ? -1e10 : 1.0;
  } else if (theta < 0.0f) {
    // An arc with positive sweep bulges to the right of its chord, one with negative sweep to the
    // left. After this flip a positive value means the bulge side for both.
    a = -a;
  }
  if (a < -tau) {
    // Away from the bulge the arc sweeps what its chord does, so the chord's side decides.
    d = theta > 0.0f ? kPi / 2.0 : -kPi / 2.0;
  } else {
    const float l = pointDistance(r.point, g.centre);
    if (l < g.radius - tau) {
      // Between chord and arc the sweep exceeds half a turn. A half circle of radius 1 from (1,0)
      // over (0,1) to (-1,0), seen from (0,0.5), has a raw difference of -2.21, which d = 1.5 pi
      // turns into 4.07; the straight line back adds 2.21, making a full turn.
      d = theta > 0.0f ? 1.5 * kPi : -1.5 * kPi;
    } else if (l > g.radius + tau) {
      // Beyond the bulge the point sees the arc from outside, passing the opposite way.
      d = theta > 0.0f ? -kPi / 2.0 : kPi / 2.0;
    } else {
      r.onBoundary = true;
      return 0.0;
    }
  }
  return sweptWith(a0, a1, d);
}

// The sweep of a run of items in order, without consuming them.
double runSweep(const std::vector<const Item*>& run, WindingRecord& r) {
  double total = 0.0;
  for (const Item* item : run) {
    if (r.onBoundary) break;
    if (!isPathItem(item)) continue;
    total += itemSweep(*item, r);
  }
  return r.onBoundary ? 0.0 : total;
}

void leavesInOrder(const ItemTreeNode* node, std::vector<const Item*>& out) {
  forEachItemBelow(node, [&](const Item* item) { out.push_back(item); });
}

// Classifies against the items taken as runs split at every gap.
int16_t classifyItems(Point2D p, const std::vector<const Item*>& items, float tolerance, float* angleOut,
                      uint8_t* gapOut) {
  if (angleOut) *angleOut = 0.0f;
  if (gapOut) *gapOut = 0;
  std::vector<const Item*> paths;
  for (const Item* item : items) {
    if (isPathItem(item)) paths.push_back(item);
  }
  // The outputs were already set to 0 above, so a list without path items reports angle 0 and no
  // gap.
  if (paths.empty()) return 3;
  WindingRecord r = makeWindingRecord(p, tolerance, nullptr);
  double total = 0.0;
  uint8_t gap = 0;
  std::vector<const Item*> run;
  for (size_t k = 0; k < paths.size() && !r.onBoundary; ++k) {
    run.push_back(paths[k]);
    const bool last = k + 1 == paths.size();
    // Only neighbours in the list are compared; an open stretch between the last end and the first
    // start is not reported as a gap.
    if (!last && !pointsCoincide(pathEnd(*paths[k]), pathStart(*paths[k + 1]))) gap = 1;
    if (last || !pointsCoincide(pathEnd(*paths[k]), pathStart(*paths[k + 1]))) {
      total += runSweep(run, r);
      run.clear();
    }
  }
  if (gapOut) *gapOut = gap;
  // The scan stops at the first touch, so the gap flag covers just the items looked at so far and
  // the angle stays 0.
  if (r.onBoundary) return 0;
  if (angleOut) *angleOut = static_cast<float>(total);
  // A closed outline sums to about 2 pi either way round when the point is inside and to about 0
  // outside, so pi is the widest margin for rounding.
  return std::fabs(total) > 3.1415927 ? 1 : 2;
}

}  // namespace

WindingRecord makeWindingRecord(Point2D p, float tolerance, Item* items) {
  WindingRecord r;
  r.point = p;
  r.tolerance = tolerance;
  // The window is the square reaching one tolerance from the point to each side, which the sweep
  // functions test boxes against.
  r.window = BoundingBox{p.x - tolerance, p.x + tolerance, p.y - tolerance, p.y + tolerance};
  r.items = items;
  return r;
}

void windingAngle(WindingRecord* record) {
  std::vector<const Item*> run;
  for (const Item* item = record->items; item; item = item->next) run.push_back(item);
  if (!record->onBoundary) {
    const double swept = runSweep(run, *record);
    // The angle adds up over calls, so an outline can be fed in as several lists.
    record->angle += static_cast<float>(swept);
  }
  // The record's items are consumed here even when an earlier list already put the point on the
  // boundary.
  freeItemList(&record->items);
}

namespace {

const Item* firstLeafItem(const ItemTreeNode* node) {
  while (node && node->kind != kLeafNode) node = node->first ? node->first : node->second;
  // The descent falls back to the other child where one is missing, yet it can still end at a leaf
  // without items, which gives null.
  return leafCount(node) > 0 ? leafItem(node, 0) : nullptr;
}

const Item* lastLeafItem(const ItemTreeNode* node) {
  while (node && node->kind != kLeafNode) node = node->second ? node->second : node->first;
  return leafCount(node) > 0 ? leafItem(node, leafCount(node) - 1) : nullptr;
}

// The items that stand for the tree around the point: a subtree whose box
// keeps clear of the point's box is one straight chord from its first start
// to its last end (nothing when those meet); the rest are the items
// themselves. Chords are made into *chords, which the caller frees.
void collectWindingItems(const ItemTreeNode* node, const BoundingBox& pointBox, std::vector<const Item*>& out,
                         Item** chords) {
  if (!node) return;
  // A single item costs no more than its chord would, so it is passed on as it is.
  if (node->kind == kLeafNode && node->count <= 1) {
    forEachLeafItem(node, [&](const Item* item) { out.push_back(item); });
    return;
  }
  const BoundingBox& b = node->box;
  const bool apart = b.xmin > pointBox.xmax || pointBox.xmin > b.xmax || b.ymin > pointBox.ymax || pointBox.ymin > b.ymax;
  if (node->kind == kLeafNode && !apart) {
    forEachLeafItem(node, [&](const Item* item) { out.push_back(item); });
    return;
  }
  if (apart) {
    const Item* first = firstLeafItem(node);
    const Item* last = lastLeafItem(node);
    // Without a path item at both ends there is no chord to draw, and the subtree adds nothing.
    if (!first || !last || !isPathItem(first) || !isPathItem(last)) return;
    const Point2D s = pathStart(*first), e = pathEnd(*last);
    // A run that returns to its start sweeps no net angle around a point outside its box.
    if (pointsCoincide(s, e)) return;
    LineItem* chord = makeLine(s, e);
    // The chord is linked into the caller's list as well as named in out, so that list must
    // outlive the use of out.
    chord->next = *chords;
    *chords = chord;
    out.push_back(chord);
    return;
  }
  collectWindingItems(node->first, pointBox, out, chords);
  collectWindingItems(node->second, pointBox, out, chords);
}

}  // namespace

// Uses chords for distant subtrees when the whole tree is one unbroken run of path items, and
// otherwise sums item by item. A chord sweeps what its run does only if that run has no gaps,
// hence the check first.
int16_t classifyPointInSection(Point2D p, const ItemTreeNode* tree, float tolerance, float* angle, uint8_t* gap) {
  std::vector<const Item*> items;
  leavesInOrder(tree, items);
  bool continuous = false;
  size_t paths = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    // One item that is not a path rules out the shortcut, since a chord would be drawn straight
    // across it.
    if (!isPathItem(items[k])) {
      continuous = false;
      paths = 0;
      break;
    }
    ++paths;
    continuous = true;
    if (k + 1 < items.size() && isPathItem(items[k + 1]) && !pointsCoincide(pathEnd(*items[k]), pathStart(*items[k + 1]))) {
      continuous = false;
      break;
    }
  }
  if (!continuous || paths == 0) return classifyItems(p, items, tolerance, angle, gap);
  // One continuous run: far subtrees count by their chords.
  const BoundingBox pointBox{p.x - tolerance, p.x + tolerance, p.y - tolerance, p.y + tolerance};
  std::vector<const Item*> standIns;
  Item* chords = nullptr;
  collectWindingItems(tree, pointBox, standIns, &chords);
  WindingRecord r = makeWindingRecord(p, tolerance, nullptr);
  const double total = standIns.empty() ? 0.0 : runSweep(standIns, r);
  freeItemList(&chords);
  if (angle) *angle = 0.0f;
  if (gap) *gap = 0;
  if (r.onBoundary) return 0;
  if (angle) *angle = static_cast<float>(total);
  return std::fabs(total) > 3.1415927 ? 1 : 2;
}

int16_t classifyPointInSectionTol(Point2D p, const ItemTreeNode* tree, float tolerance) {
  return classifyPointInSection(p, tree, tolerance, nullptr, nullptr);
}

int16_t classifyPointInList(Point2D p, const Item* list, float tolerance) {
  std::vector<const Item*> items;
  for (const Item* item = list; item; item = item->next) items.push_back(item);
  return classifyItems(p, items, tolerance, nullptr, nullptr);
}

namespace {

// interiorPoint over a tree of copies of the list.
Point2D interiorPointOfCopy(Item* copy) {
  ItemTreeNode* tree = nullptr;
  buildItemTree(&copy, 0, &tree);
  Point2D p;
  interiorPointOfSection(tree, &p);
  freeItemTree(&tree);
  return p;
}

}  // namespace

// A null list returns false and leaves the outputs alone. Otherwise *out is written even when the
// result is false, which means the point found did not classify as inside.
bool interiorPointOfList(const Item* list, Point2D* out, float* distance) {
  if (!list) return false;
  Point2D p = interiorPointOfCopy(copyItemList(list));
  const float d = distanceToList(p, list);
  if (d < kInteriorClearance) {
    // Too close to the outline (a thin shape scanned along its length): the
    // outline turned by a quarter turn is scanned across instead.
    Transform2D turn;
    rotationTransform(1.5707963267948966, turn);
    Item* turned = copyItemList(list);
    transformItemList(turn, turned);
    const Point2D q = interiorPointOfCopy(turned);
    // The scan ran in turned coordinates, so its point is taken back to those of the list.
    untransformPoint(q, turn, p);
  }
  *out = p;
  if (distance) *distance = d;
  return classifyPointInList(p, list, kTol) == 1;
}

// The first start point that is off the outline decides for the whole list; where a start lies on
// it the item's midpoint is tried, and at last the list's end. The result is 0 for an empty list
// or when every point tried lies on the outline.
int16_t classifyListInSection(const Item* list, const ItemTreeNode* tree) {
  if (!list) return 0;
  const Item* last = list;
  for (const Item* item = list; item; item = item->next) {
    last = item;
    int16_t c = classifyPointInSectionTol(itemStartPointValue(item), tree, kTol);
    if (c == 0) {
      Point2D middle;
      itemMidpoint(*item, middle);
      c = classifyPointInSectionTol(middle, tree, kTol);
    }
    if (c != 0) return c;
  }
  return classifyPointInSectionTol(lineEndPointValue(last), tree, kTol);
}

namespace {

// The crossings of a scratch line with the outline's items.
template <typename Visit>
void scanCrossings(const std::vector<const Item*>& items, const Item& probe, Visit visit) {
  // Crossings arrive item by item and not in order along the probe, so visitors must sort them or
  // keep extremes.
  CurveHit hits[kMaxCurveHits];
  for (const Item* item : items) {
    int16_t count = 0;
    intersectItems(*item, probe, count, hits);
    for (int k = 0; k < count; ++k) visit(hits[k].point);
  }
}

// Inserts v into the sorted table unless it lies within 0.005 of a
// neighbour; a full table keeps its lowest entries. False when a value was
// dropped because the table was full.
bool insertScanValue(float v, float* table, int* count) {
  int at = 0;
  while (at < *count && table[at] < v) ++at;
  // A crossing at a corner is usually met by both adjoining items; dropping the near-duplicate
  // keeps the spans between table entries real. It counts as stored, hence true.
  if (at > 0 && v - table[at - 1] < kTol) return true;
  if (at < *count && table[at] - v < kTol) return true;
  if (at >= kInteriorScanCapacity) return false;
  const bool full = *count == kInteriorScanCapacity;
  // In a full table the highest entry is overwritten by the shift. With room left, putting 2 into
  // {1, 3} moves 3 up and gives {1, 2, 3}.
  const int last = full ? kInteriorScanCapacity - 1 : *count;
  for (int k = last; k > at; --k) table[k] = table[k - 1];
  table[at] = v;
  if (!full) ++*count;
  return !full;
}

}  // namespace

int interiorPoint(const ItemTreeNode* tree, int flag, Point2D* out) {
  const BoundingBox box = tree ? tree->box : BoundingBox{};
  // A box from 0 to 10 starts the search at 5 for flag 0 and at 7 for other flags. This point is
  // also the answer when the scan finds nothing better.
  const float f = flag == 0 ? 0.5f * (box.xmin + box.xmax) : 0.7f * box.xmax + 0.3f * box.xmin;
  const float e = flag == 0 ? 0.5f * (box.ymin + box.ymax) : 0.7f * box.ymax + 0.3f * box.ymin;
  *out = {f, e};
  if (!tree || boxIsVoid(box)) return kInteriorScanDone;
  std::vector<const Item*> items;
  leavesInOrder(tree, items);
  LineItem* probe = makeLine({box.xmin, e}, {box.xmax, e});
  // lo and hi start at the opposite box edges, so the first crossing replaces both. With flag 0, f
  // = 5 and crossings at x = 2 and 6 they become -3 and 1, and t lands at 4, halfway between.
  float lo = box.xmax - f;
  float hi = box.xmin - f;
  scanCrossings(items, *probe, [&](Point2D q) {
    lo = std::min(lo, q.x - f);
    hi = std::max(hi, q.x - f);
  });
  const float k = flag == 0 ? 0.5f : 0.7f;
  float t = f + k * (lo + hi);
  float table[kInteriorScanCapacity];
  int count = 0;
  int status = kInteriorScanDone;
  // A vertical probe may miss the outline or just touch it, so it shifts by a hundredth of the box
  // width per try, rightward for flag 0 and leftward otherwise.
  for (int attempt = 0; attempt < 30; ++attempt) {
    probe->geometry.start = {t, box.ymin - 0.1f};
    probe->geometry.end = {t, box.ymax + 0.1f};
    // The ends are written straight into the geometry, so the stored length must be set to match:
    // the box height plus 0.1 at either end.
    probe->geometry.length = box.ymax - box.ymin + 0.2f;
    count = 0;
    scanCrossings(items, *probe, [&](Point2D q) {
      if (!insertScanValue(q.y - e, table, &count)) status = kInteriorScanTableFull;
    });
    if (count >= 2) break;
    const float step = 0.01f * (box.xmax - box.xmin);
    t += flag == 0 ? step : -step;
  }
  freeItem(reinterpret_cast<Item**>(&probe));
  // Too few crossings leave the starting point chosen above in *out.
  if (count < 2) return status;
  *out = {t, e + 0.5f * (table[0] + table[1])};
  // Two crossings bound a single span, and its middle is taken without a test. With more, the
  // first span whose middle classifies as inside wins, and if none does the middle of the first
  // span stands.
  for (int k2 = 1; count > 2 && k2 < count; ++k2) {
    const Point2D middle{t, e + 0.5f * (table[k2 - 1] + table[k2])};
    if (classifyPointInSectionTol(middle, tree, kTol) == 1) {
      *out = middle;
      break;
    }
  }
  return status;
}

// Starts from the box centre and drops the status, so a caller that must know of a full table
// calls interiorPoint itself.
void interiorPointOfSection(const ItemTreeNode* tree, Point2D* out) { (void)interiorPoint(tree, 0, out); }

bool listRunsAlongItem(float limit, const Item& item, const Item* list, bool* along) {
  *along = false;
  const float length = itemListLength(list);
  // An empty list or one not shorter than the limit is neither near nor along.
  if (!list || length >= limit) return false;
  Point2D start;
  Point2D end;
  itemListEndPoints(list, &start, &end);
  float startAlong = 0.0f;
  float endAlong = 0.0f;
  auto measure = [&](Point2D p, float* at) {
    float distance = 0.0f;
    if (const LineItem* line = asLine(const_cast<Item*>(&item))) {
      Point2D foot;
      float offset = 0.0f;
      projectPointOnSegment(p, line->geometry, foot, *at, offset);
      distance = std::fabs(offset);
    } else {
      Point2D foot;
      nearestPointOnItem(p, item, &foot, at, &distance);
    }
    return distance;
  };
  const float dStart = measure(start, &startAlong);
  const float dEnd = measure(end, &endAlong);
  // The allowed distance grows with the list: a length of 1 gives 0.305.
  const float h = 0.3f * length + kTol;
  // The return value says only that the list's start is near the item; whether the whole list
  // follows it is reported through *along.
  const bool result = dStart < h;
  if (dStart >= h || dEnd >= h) return result;
  const float itemLen = itemLength(&item);
  float far = dStart > dEnd ? startAlong : endAlong;
  // On an item 10 long, 8 folds to 2 and 10.5 to -0.5. The second fails the next test, so the end
  // farther from the item may overrun it by less than 0.1 at either end.
  if (far > 0.5f * itemLen) far = itemLen - far;  // folded to the nearer end
  if (far <= -0.1f) return result;
  for (const Item* p = list; p; p = p->next) {
    Point2D middle;
    itemMidpoint(*p, middle);
    // Each item is checked at its middle and its end; its start is the end of the one before, or
    // was measured above.
    if (distanceToItem(middle, item) >= h || distanceToItem(lineEndPointValue(p), item) >= h) return result;
  }
  *along = true;
  return result;
}

float segmentTolerance(const SegmentGeom& s) {
  const float measure = s.radius > 0.0f ? s.radius : s.length;
  // Turns the point tolerance into a share of the length, or for an arc into an angle over its
  // radius: length 10 gives 0.00051. Length 100 would give 0.00006 and is raised to the floor
  // below; a zero measure gives just over 1.
  const float t = (measure > 0.0f ? kTol / measure : 1.0f) + 0.00001f;
  return std::max(t, 0.00013f);
}

bool itemsEqualGeometry(const Item& a, const Item& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == ItemKind::Line) {
    const SegmentGeom& ga = static_cast<const LineItem&>(a).geometry;
    const SegmentGeom& gb = static_cast<const LineItem&>(b).geometry;
    // b is compared as if run the other way, so a's start is paired with b's end.
    if (!pointsWithin(ga.start, gb.end, kTol)) return false;
    if (std::fabs(ga.radius - gb.radius) >= kTol) return false;
    // Opposite runs of one arc have sweeps of opposite sign, so their sum and not their difference
    // must vanish.
    if (!isStraight(ga) && std::fabs(ga.sweep + gb.sweep) >= 1e-4f) return false;
    return true;
  }
  if (a.kind != ItemKind::Bezier) return false;
  const BezierItem& ba = static_cast<const BezierItem&>(a);
  const BezierItem& bb = static_cast<const BezierItem&>(b);
  // Reversing a Bezier also exchanges its controls, so control1 of one is paired with control2 of
  // the other.
  return pointsWithin(ba.start, bb.end, kTol) && pointsWithin(ba.control1, bb.control2, kTol) &&
         pointsWithin(ba.control2, bb.control1, kTol);
}

namespace {

// The Bezier parameter of the point nearest to p (the search of
// nearestPointOnPath; its samples are fine enough for every step asked for).
float nearestBezierParameter(const Item& item, Point2D p, float* distance) {
  Point2D foot;
  float along = 0.0f, d = 0.0f;
  nearestPointOnPath(item, p, foot, along, d);
  if (distance) *distance = d;
  const float length = itemLength(&item);
  // The value is distance along the curve over its length, and 0 for a curve without length.
  return length > 0.0f ? along / length : 0.0f;
}

}  // namespace

// Gives the foot of p as a fraction of the item's length. The value is not clamped here, so a
// caller that evaluates the curve with it must do so, as tangentAtPoint does. The result is both
// returned and stored, and t may be null.
float itemParameterAt(Point2D p, const Item& item, float step, float* t) {
  float result = 0.0f;
  if (const LineItem* line = asLine(const_cast<Item*>(&item))) {
    const float length = line->geometry.length;
    // A line shorter than the tolerance keeps parameter 0, which avoids dividing by almost
    // nothing.
    if (length >= kTol) {
      Point2D foot;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(p, line->geometry, foot, along, offset);
      result = along / length;
    }
  } else if (item.kind == ItemKind::Con) {
    SegmentGeom segment;
    const float length = conToSegment(static_cast<const ConItem&>(item), &segment);
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(p, segment, foot, along, offset);
    if (isStraight(segment) && segment.length <= 0.0f) {
      // A construction line has no length of its own: measure in units.
      const EngineContext* workspace = currentWorkspace();
      // Without a workspace or a positive factor the unit is 1, so the division holds.
      const float unit = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
      result = along / unit;
    } else {
      result = length > 0.0f ? along / length : 0.0f;
    }
  } else {
    (void)step;
    result = nearestBezierParameter(item, p, nullptr);
  }
  if (t) *t = result;
  return result;
}

void bezierMaxXParam(const float x[4], float* t) {
  // These are the power-form coefficients of x(t) = ((a t + b) t + c) t + x[0]. For x = {0, 1, 1,
  // 0} they are c = 3, b = -3 and a = 0.
  const double c = 3.0 * (double(x[1]) - x[0]);
  const double b = 3.0 * (double(x[2]) - x[1]) - c;
  const double a = double(x[3]) - x[0] - c - b;
  auto valueAt = [&](double u) { return ((a * u + b) * u + c) * u + x[0]; };
  double bestT = 0.0;
  double best = valueAt(0.0);
  if (valueAt(1.0) > best) {
    best = valueAt(1.0);
    bestT = 1.0;
  }
  auto consider = [&](double u) {
    // A root outside the range is moved to an end, whose value has been weighed already, so it
    // cannot win.
    u = std::clamp(u, 0.0, 1.0);
    const double v = valueAt(u);
    if (v > best) {
      best = v;
      bestT = u;
    }
  };
  if (std::fabs(a) < 1e-8) {
    // Without a cubic term the slope 2 b t + c has a single root: for {0, 1, 1, 0} that is t =
    // 0.5, where x reaches 0.75.
    if (std::fabs(b) > 1e-8) consider(-c / (2.0 * b));
  } else {
    // The slope 3 a t^2 + 2 b t + c vanishes at (-b +- sqrt(b^2 - 3 a c)) / (3 a). Without a
    // positive discriminant x has no turning point, and an end is the maximum.
    const double disc = b * b - 3.0 * a * c;
    if (disc > 0.0) {
      const double root = std::sqrt(disc);
      consider((-b + root) / (3.0 * a));
      consider((-b - root) / (3.0 * a));
    }
  }
  *t = static_cast<float>(bestT);
}

void appendToChainMarked(Item* item, Chain* chain) {
  // The link is cut before appending, so this takes one item at a time; anything that followed it
  // must be held elsewhere.
  item->next = nullptr;
  item->typeCode = 82;
  if (!chain->items) {
    chain->items = item;
    return;
  }
  Item* last = chain->items;
  while (last->next) last = last->next;
  // The flag records that some join left a gap; later joins that fit do not clear it.
  if (!pointsWithin(pathEnd(*last), pathStart(*item), kTol)) chain->flag = 1;
  last->next = item;
}

bool pointWithinItem(const Item& p, const Item& q, float x) {
  // Only the start of p is tested, not its whole run, so chainCoversOn chooses which item plays p.
  const Point2D start = pathStart(p);
  if (const LineItem* line = asLine(const_cast<Item*>(&q))) {
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    projectPointOnSegment(start, line->geometry, foot, along, offset);
    // The stretch along the line reaches x past both ends, so a point just beyond an end still
    // counts.
    return std::fabs(offset) < x && along >= -x && along <= line->geometry.length + x;
  }
  float distance = 0.0f;
  nearestBezierParameter(q, start, &distance);
  return distance < x;
}

// ------------------------------------------------------------ piece chains

namespace {

// Idle piece records, linked through their next field; never returned to
// the heap.
PieceChain* idlePieces = nullptr;

}  // namespace

// Takes an idle record before allocating. freePathPiece cleared the items and the link is reset
// here, but a reused record still has its old end points, which the caller must set as
// newPieceChain does.
PathPiece* newPathPiece() {
  PieceChain* piece = idlePieces;
  if (piece) idlePieces = piece->next;
  else piece = new PieceChain();
  piece->next = nullptr;
  return piece;
}

void freePathPiece(PathPiece** piece) {
  // Recycles the record alone. Its items are dropped and not freed, so they must have been freed
  // or handed on before.
  if (!*piece) return;
  (*piece)->items = nullptr;
  (*piece)->next = idlePieces;
  idlePieces = *piece;
  *piece = nullptr;
}

PieceChain* newPieceChain(Item* items) {
  PieceChain* chain = newPathPiece();
  chain->items = items;
  // An empty chain gets zero end points, since a reused record may hold old ones.
  chain->start = {};
  chain->end = {};
  if (items) {
    const Item* last = items;
    while (last->next) last = last->next;
    chain->start = pathStart(*items);
    chain->end = pathEnd(*last);
  }
  return chain;
}

void freePieceChains(PieceChain** head) {
  while (*head) {
    // The link is read first because recycling the record overwrites it with the idle list's.
    PieceChain* next = (*head)->next;
    freeItemList(&(*head)->items);
    freePathPiece(head);
    *head = next;
  }
}

namespace {

bool chainClosed(const PieceChain& c) {
  if (!c.items) return false;
  const Item* last = c.items;
  while (last->next) last = last->next;
  // Only the outer ends are compared; gaps between items inside the chain go unnoticed.
  return pointsWithin(pathStart(*c.items), pathEnd(*last), kTol);
}

// Every item of n that is longer than 0.005 lies on some item of m.
bool chainCoversOn(const PieceChain& n, const PieceChain& m) {
  constexpr float kCover = 0.0254f;
  for (const Item* a = n.items; a; a = a->next) {
    if (!isPathItem(a) || itemLength(a) <= kTol) continue;
    BoundingBox grown;
    itemBox(a, &grown);
    // The box grows by the cover distance so that a nearly parallel neighbour just outside it is
    // not ruled out.
    growBox(grown, kCover, &grown);
    bool found = false;
    for (const Item* b = m.items; b && !found; b = b->next) {
      if (!isPathItem(b)) continue;
      BoundingBox box;
      itemBox(b, &box);
      if (!boxMeets(box, grown)) continue;
      // The shorter item's start is tested on the longer one: an item from 3 to 7 starts on one
      // from 0 to 10, but not the other way round.
      const bool aShorter = itemLength(a) <= itemLength(b);
      found = aShorter ? pointWithinItem(*a, *b, kCover) : pointWithinItem(*b, *a, kCover);
    }
    if (!found) return false;
  }
  return true;
}

}  // namespace

void cancelCoincidentClosedChains(PieceChain** out, PieceChain** chains) {
  // slot addresses the link that leads to the current chain, so unlinking works the same at the
  // head. It moves on only past open chains, which stay in the input list.
  PieceChain** slot = chains;
  while (*slot) {
    PieceChain* n = *slot;
    if (!chainClosed(*n)) {
      slot = &n->next;
      continue;
    }
    *slot = n->next;
    n->next = nullptr;
    PieceChain* match = nullptr;
    // The search begins behind n, as earlier chains were either open or already taken out.
    for (PieceChain** other = slot; *other; other = &(*other)->next) {
      if (!chainClosed(**other) || !chainCoversOn(*n, **other)) continue;
      match = *other;
      *other = match->next;
      match->next = nullptr;
      break;
    }
    bool keep = false;
    if (match) {
      const double an = itemListSignedArea(n->items);
      const double am = itemListSignedArea(match->items);
      // Equal signs of area mean both chains run the same way round, and one copy is kept; chains
      // running opposite ways cancel and both go.
      keep = (an >= 0.0) == (am >= 0.0);
      freePieceChains(&match);
    }
    if (keep) {
      n->next = nullptr;
      PieceChain** tail = out;
      while (*tail) tail = &(*tail)->next;
      *tail = n;
    } else {
      freePieceChains(&n);
    }
  }
}

// --------------------------------------------------------- two-path loops

namespace {

// The point at half the list's length and the item holding it.
const Item* middleOfList(const Item* list, Point2D* out) {
  const float half = itemListLength(list) * 0.5f;
  float run = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    const float length = itemLength(item);
    // For lengths 4 and 6 half is 5, so the second item holds the middle at (5 - 4) / 6, about
    // 0.17. Accepting the last item in any case guards against a rounded sum that falls short.
    if (run + length >= half || !item->next) {
      CurveForm form;
      itemToCurve(*item, form);
      const float t = length > 0.0f ? std::clamp((half - run) / length, 0.0f, 1.0f) : 0.0f;
      evalCurvePoint(form, t, *out);
      return item;
    }
    run += length;
  }
  return nullptr;
}

const Item* longestOfList(const Item* list) {
  const Item* best = nullptr;
  float longest = -1.0f;
  for (const Item* item = list; item; item = item->next) {
    const float length = itemLength(item);
    // The comparison is strict, so the first of equally long items wins; an empty list gives null.
    if (length > longest) {
      longest = length;
      best = item;
    }
  }
  return best;
}

Point2D tangentAtPoint(const Item& item, Point2D p) {
  const float t = itemParameterAt(p, item, 0.01f, nullptr);
  CurveForm form;
  itemToCurve(item, form);
  CurveFrame frame;
  // The projection can fall beyond the item's ends, so the parameter is held to the curve's range.
  evalCurveFrame(form, std::clamp(t, 0.0f, 1.0f), frame);
  return frame.tangent;
}

}  // namespace

// Joins p and q into one closed loop appended to *out, taking over both lists; without p, q is
// freed and nothing is added. For kind below 2 the loop's kind and rank come from where q lies
// relative to the loop whose outline carries p, otherwise straight from the flags.
void loopFromTwoPaths(Item* p, Item* q, const Loop* loops, int16_t kind, bool swap, bool flag1, bool flag2,
                      bool flag3, const OutlineSigns& outline, Loop** out) {
  if (!p) {
    freeItemList(&q);
    return;
  }
  int16_t resultKind = 0;
  int16_t rank = 0;
  if (kind < 2) {
    Point2D pm;
    middleOfList(p, &pm);
    const Loop* found = nullptr;
    const Item* nearest = nullptr;
    for (const Loop* loop = loops; loop && !found; loop = loop->next) {
      const BoundingBox box = loopBox(*loop);
      // The box, widened by the tolerance, spares the nearest-point search for loops that cannot
      // touch p's middle.
      if (pm.x < box.xmin - kTol || pm.x > box.xmax + kTol || pm.y < box.ymin - kTol || pm.y > box.ymax + kTol) {
        continue;
      }
      const Item* best = nullptr;
      const float bestDistance = nearestPointOnList(loop->items, pm, nullptr, nullptr, &best);
      if (best && bestDistance <= kTol) {
        found = loop;
        nearest = best;
      }
    }
    if (found && q) {
      Point2D qm;
      middleOfList(q, &qm);
      int16_t r = classifyPointInList(qm, found->items, kTol);
      if (r == 3) r = 0;
      // The codes 1 and 2 are exchanged by 3 - r; 0 means undecided and is left alone.
      if (r > 0 && swap == (found->kind == kLoopHole)) r = static_cast<int16_t>(3 - r);
      if (r > 0) {
        const Item* longest = longestOfList(p);
        Point2D lm;
        itemMidpoint(*longest, lm);
        const Point2D t1 = tangentAtPoint(*longest, lm);
        const Point2D t2 = tangentAtPoint(*nearest, lm);
        const bool left = (outline.first < 0.0f) != (outline.second < 0.0f);
        // A negative dot product means p's longest item and the outline item run against each
        // other at that point, which changes the side that counts.
        const bool right = flag1 != (dotProduct(t1, t2) < 0.0f);
        if (left != right) r = static_cast<int16_t>(3 - r);
      }
      resultKind = r;
      rank = r;
    }
  } else {
    // The chained comparisons test parity: an odd number of set flags gives rank 1, an even
    // number, zero included, gives 2.
    rank = static_cast<int16_t>((((flag1 != flag2) != flag3) ? 0 : 1) + 1);
    resultKind = static_cast<int16_t>(2 - (swap ? 1 : 0));
  }
  setListType(p, swap ? 19 : kind);
  if (q) {
    setListType(q, swap ? kind : 19);
    // q is turned round so that the loop goes out along p and back along q. With p from (0,0) to
    // (10,0) and q from (0,1) to (10,1), the closing lines run (10,0) to (10,1) and (0,1) to
    // (0,0).
    reverseItemList(&q);
    const Item* pLast = p;
    while (pLast->next) pLast = pLast->next;
    const Point2D pEnd = pathEnd(*pLast);
    const Point2D pStart = pathStart(*p);
    const Point2D qStart = pathStart(*q);
    const Item* qLast = q;
    while (qLast->next) qLast = qLast->next;
    const Point2D qEnd = pathEnd(*qLast);
    Item* closeP = makeLine(pEnd, qStart);
    // Each closing line takes the line type of the path it is appended to.
    closeP->typeCode = p->typeCode;
    appendItem(&p, closeP);
    Item* closeQ = makeLine(qEnd, pStart);
    closeQ->typeCode = q->typeCode;
    appendItem(&q, closeQ);
    appendItemChain(q, &p);
  }
  // The loop is stored with non-negative area, so its direction does not depend on how the paths
  // were drawn.
  if (itemListSignedArea(p) < 0.0) reverseItemList(&p);
  Loop* loop = newLoop();
  loop->kind = resultKind;
  loop->rank = rank;
  Item* copy = p;
  loop->items = p;
  buildItemTree(&copy, 1, &loop->tree);
  // buildItemTree takes the list; the loop keeps its head for list access.
  appendLoop(loop, out);
}

// ------------------------------------------------------------ clipping

ItemListPtr clipListToLoops(Loop** loops, ItemListPtr&& list) {
  // Takes over the list and all loops; *loops is null afterwards. The result collects what is kept
  // for each loop in loop order.
  ItemListPtr source = std::move(list);
  ItemListPtr result;
  while (*loops) {
    Loop* loop = *loops;
    *loops = loop->next;
    loop->next = nullptr;
    // With nothing to clip, the remaining loops must still be freed.
    if (!source) {
      freeLoopAndContents(&loop);
      continue;
    }
    // Splitting changes its target, so each loop but the last works on a copy and the last one
    // uses up the original.
    ItemListPtr target = *loops ? copyItemListPtr(source.get()) : std::move(source);
    // The outline is copied out before the loop is freed, because the split still needs it.
    ItemListPtr region = collectLoopItemCopies(loop);
    freeLoopAndContents(&loop);
    splitListByRegionSection(region.get(), /*wantInside=*/true, /*marking=*/false, 0, /*keepOutline=*/false, 0.02f,
                             target.head());
    // Releasing the pointer hands the clipped items to the result list, so they are not freed when
    // target goes out of scope.
    appendItemChain(target.release(), result.head());
  }
  return result;
}

}  // namespace engine
