// Clipping fill outlines to a window and closing them along its border.
#include "engine/kernel/fill_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

// Parameter steps used to find where a curve crosses an edge and to follow
// curved outlines in area and winding tests.
constexpr int kCrossingSamples = 64;
constexpr int kFlattenSteps = 32;
// The near gap is tried over all chains before the far one, so a chain 0.2 away wins over an
// earlier one in the list that is 0.8 away.
constexpr float kChainJoinNear = 0.3f;
constexpr float kChainJoinFar = 1.0f;

bool isOutlineItem(const Item* item) { return item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier); }

// The item must be an outline item: whatever is not a Bezier is read as a line without a check.
Point2D itemStart(const Item& item) {
  if (const BezierItem* curve = asBezier(&item)) return curve->start;
  return asLine(&item)->geometry.start;
}

Point2D itemEnd(const Item& item) {
  if (const BezierItem* curve = asBezier(&item)) return curve->end;
  return asLine(&item)->geometry.end;
}

void reverseOutlineItem(Item& item) {
  if (BezierItem* curve = asBezier(&item)) {
    std::swap(curve->start, curve->end);
    // The control points change places with the ends, so the curve keeps its shape and is merely
    // run backwards.
    std::swap(curve->control1, curve->control2);
    return;
  }
  reverseSegment(asLine(&item)->geometry);
}

// Points along the item from its start to its end.
void flattenItem(const Item& item, std::vector<Point2D>& out) {
  CurveForm form;
  itemToCurve(item, form);
  const int steps = form.kind == kCurveLine ? 1 : kFlattenSteps;
  // The start is added to an empty list only, so items flattened one after another into the same
  // list do not repeat their joints.
  if (out.empty()) out.push_back(itemStart(item));
  for (int i = 1; i <= steps; ++i) {
    Point2D p;
    evalCurvePoint(form, static_cast<float>(i) / static_cast<float>(steps), p);
    out.push_back(p);
  }
}

bool insideGrown(Point2D p, const BoundingBox& box, float margin) {
  return p.x >= box.xmin - margin && p.x <= box.xmax + margin && p.y >= box.ymin - margin && p.y <= box.ymax + margin;
}

// Signed distances of a point beyond the four edges' lines.
double edgeValue(Point2D p, const BoundingBox& box, int edge) {
  // Inside the box the values of edges 0 and 2 are positive and those of 1 and 3 negative;
  // edgeCrossings needs just the change of sign.
  switch (edge) {
    case 0: return p.x - box.xmin;
    case 1: return p.x - box.xmax;
    case 2: return p.y - box.ymin;
    default: return p.y - box.ymax;
  }
}

// The parameters in (0, 1) where the curve crosses the lines of the edges.
std::vector<float> edgeCrossings(const CurveForm& form, const BoundingBox& box) {
  std::vector<float> ts;
  // A straight line meets an edge's line at most once, so its two ends are enough to show a
  // crossing.
  const int samples = form.kind == kCurveLine ? 1 : kCrossingSamples;
  for (int edge = 0; edge < 4; ++edge) {
    Point2D p;
    evalCurvePoint(form, 0.0f, p);
    double previous = edgeValue(p, box, edge);
    for (int i = 1; i <= samples; ++i) {
      const float t0 = static_cast<float>(i - 1) / static_cast<float>(samples);
      const float t1 = static_cast<float>(i) / static_cast<float>(samples);
      evalCurvePoint(form, t1, p);
      const double value = edgeValue(p, box, edge);
      // Zero counts as the positive side. A curve that starts on an edge and runs to the negative
      // side therefore gives a crossing near 0, and clipItemToBox drops the tiny piece this makes.
      if ((previous < 0.0) != (value < 0.0)) {
        float lo = t0, hi = t1;
        // Halving keeps lo on the side of the previous sample and hi on the other; 40 rounds go
        // beyond what a float can resolve.
        for (int k = 0; k < 40; ++k) {
          const float mid = 0.5f * (lo + hi);
          Point2D q;
          evalCurvePoint(form, mid, q);
          if ((edgeValue(q, box, edge) < 0.0) == (previous < 0.0)) lo = mid; else hi = mid;
        }
        ts.push_back(0.5f * (lo + hi));
      }
      previous = value;
    }
  }
  // The crossings were found edge by edge, but the pieces are cut in the order of the parameter.
  // Some may lie on an edge's line outside the box, which merely splits a piece further.
  std::sort(ts.begin(), ts.end());
  return ts;
}

// The point moved onto the box's edge it is within the tolerance of.
Point2D snapToBorder(Point2D p, const BoundingBox& box) {
  // x and y are moved independently, so a point near a corner lands exactly on the corner.
  if (std::fabs(p.x - box.xmin) <= kBorderTolerance) p.x = box.xmin;
  if (std::fabs(p.x - box.xmax) <= kBorderTolerance) p.x = box.xmax;
  if (std::fabs(p.y - box.ymin) <= kBorderTolerance) p.y = box.ymin;
  if (std::fabs(p.y - box.ymax) <= kBorderTolerance) p.y = box.ymax;
  return p;
}

void snapPieceEnds(Item& piece, const BoundingBox& box) {
  if (BezierItem* curve = asBezier(&piece)) {
    curve->start = snapToBorder(curve->start, box);
    curve->end = snapToBorder(curve->end, box);
    return;
  }
  SegmentGeom& g = asLine(&piece)->geometry;
  g.start = snapToBorder(g.start, box);
  g.end = snapToBorder(g.end, box);
  // With a negative radius the item is straight and its length must follow the moved ends. An arc
  // keeps its length, centre and sweep, as the shift is no more than the tolerance.
  if (g.radius < 0.0f) g.length = pointDistance(g.start, g.end);
}

LineItem* borderSegment(Point2D a, Point2D b, int16_t lineType) {
  LineItem* line = makeLine(a, b);
  line->typeCode = lineType;
  return line;
}

// A run of clipped outline items joined end to start.
struct Chain {
  // The chain owns its items, and tail points at the last of them, so whatever relinks the list
  // must set tail as well. A position of -1 means that the end is off the border.
  ItemListPtr items;
  Item* tail = nullptr;
  Point2D start;
  Point2D end;
  float startPosition = -1.0f;
  float endPosition = -1.0f;
};

// Takes over the item, which must be unlinked (next null); otherwise tail would no longer be the
// last item. The border positions are left for the caller to set.
void appendToChain(Chain& chain, Item* item) {
  if (!chain.items) {
    chain.items.reset(item);
    chain.start = itemStart(*item);
  } else {
    chain.tail->next = item;
  }
  chain.tail = item;
  chain.end = itemEnd(*item);
}

void appendChain(Chain& to, Chain&& from) {
  for (Item* item = from.items.release(); item;) {
    Item* next = item->next;
    item->next = nullptr;
    appendToChain(to, item);
    item = next;
  }
  // The end position moves over with the items, but the start position does not: a chain filled
  // from empty keeps -1 there, which is why closeOneLoop holds the start in a record of its own.
  to.endPosition = from.endPosition;
}

// Consumes the list: outline items move into chains, the others are freed. A new chain begins
// wherever an item does not start at the end of the one before it, so the order of the list
// matters.
std::vector<Chain> cutIntoChains(Item* list, const BoundingBox& box) {
  std::vector<Chain> chains;
  for (Item* item = list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    if (!isOutlineItem(item)) {
      freeItem(&item);
    } else {
      if (chains.empty() || !pointsCoincide(chains.back().end, itemStart(*item))) chains.emplace_back();
      appendToChain(chains.back(), item);
    }
    item = next;
  }
  // Positions are taken once the chains are complete, because each appended item moves the end.
  for (Chain& chain : chains) {
    chain.startPosition = perimeterPosition(chain.start.x, chain.start.y, box);
    chain.endPosition = perimeterPosition(chain.end.x, chain.end.y, box);
  }
  return chains;
}

// The chain that starts where chain i ends (exactly, else within the near
// and far gaps when its end is off the border); -1 when none.
int chainContinuing(const std::vector<Chain>& chains, size_t i) {
  for (size_t j = 0; j < chains.size(); ++j) {
    if (j != i && pointsCoincide(chains[j].start, chains[i].end)) return static_cast<int>(j);
  }
  // An end on the border is where the outline leaves the window. It is continued along the border
  // later, so no gap is bridged here.
  if (chains[i].endPosition >= 0.0f) return -1;
  for (float gap : {kChainJoinNear, kChainJoinFar}) {
    for (size_t j = 0; j < chains.size(); ++j) {
      if (j != i && pointDistance(chains[j].start, chains[i].end) <= gap) return static_cast<int>(j);
    }
  }
  return -1;
}

// Each join removes one chain, so the inner loop ends. A chain is not matched with itself, so one
// that closes on itself can stay as it is.
void joinChains(std::vector<Chain>& chains) {
  for (size_t i = 0; i < chains.size(); ++i) {
    for (;;) {
      const int j = chainContinuing(chains, i);
      if (j < 0) break;
      appendChain(chains[i], std::move(chains[static_cast<size_t>(j)]));
      chains.erase(chains.begin() + j);
      // Erasing an earlier chain moves this one down a place: with i = 2 and j = 0 the chain being
      // extended is now at index 1.
      if (static_cast<size_t>(j) < i) --i;
    }
  }
}

// Edges are numbered counter-clockwise: 1 at ymin, 2 at xmax, 3 at ymax, 4 at xmin. The corner
// returned is the one where the edge begins in that direction, so edge 2 gives (xmax, ymin).
Point2D cornerBeforeEdge(const BoundingBox& box, int edge) {
  switch (edge) {
    case 1: return {box.xmin, box.ymin};
    case 2: return {box.xmax, box.ymin};
    case 3: return {box.xmax, box.ymax};
    default: return {box.xmin, box.ymax};
  }
}

// Appends border segments from p through the points to q; pieces shorter
// than the tolerance in both directions are left out.
void appendPath(std::vector<Point2D> path, int16_t lineType, Chain& loop) {
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    const Point2D a = path[k], b = path[k + 1];
    if (std::fabs(a.x - b.x) < kBorderTolerance && std::fabs(a.y - b.y) < kBorderTolerance) continue;
    appendToChain(loop, borderSegment(a, b, lineType));
  }
}

// Corners passed going counter-clockwise from an exit point to an entry
// point on the border: (f - g) mod 4, or 4 when both lie on one edge and the
// entry comes before the exit; 0 when either is off the border.
int cornersBetween(Point2D exit, Point2D entry, const BoundingBox& box) {
  const int g = borderEdgeOf(exit, box);
  const int f = borderEdgeOf(entry, box);
  if (g == 0 || f == 0) return 0;
  const float h = perimeterPosition(exit.x, exit.y, box);
  const float l = perimeterPosition(entry.x, entry.y, box);
  // The remainder of a negative number is negative in C++, hence the added 4. From edge 2 to edge
  // 1 it is -1, which becomes 3 corners.
  int corners = ((f - g) % 4 + 4) % 4;
  // On one edge the difference is 0, which is right when the entry lies ahead. When it lies
  // behind, the path must go round all four corners to reach it.
  if (f == g && l < h) corners = 4;
  return corners;
}

// Turns a chain round: its items in reverse order, each reversed.
void reverseChain(Chain& chain) {
  Item* reversed = nullptr;
  Item* last = nullptr;
  for (Item* item = chain.items.release(); item;) {
    Item* next = item->next;
    reverseOutlineItem(*item);
    item->next = reversed;
    // The first item handled ends up last in the reversed list, so it becomes the new tail.
    if (!reversed) last = item;
    reversed = item;
    item = next;
  }
  chain.items.reset(reversed);
  chain.tail = last;
  std::swap(chain.start, chain.end);
  std::swap(chain.startPosition, chain.endPosition);
}

// The border path from an exit point to an entry point, counter-clockwise.
void borderPath(Point2D exit, Point2D entry, bool fullTurn, const BoundingBox& box, int16_t lineType, Chain& loop) {
  std::vector<Point2D> path{exit};
  const int g = borderEdgeOf(exit, box);
  const int f = borderEdgeOf(entry, box);
  if (fullTurn) {
    // From the exit's edge round all four corners back to it; from a point
    // off the border, out to the first corner and back.
    const int first = g == 0 ? 1 : g % 4 + 1;
    // An exit on edge 2 gives first = 3 and passes the corners before edges 3, 4, 1 and 2, which
    // ends on the exit's own edge again.
    for (int k = 0; k < 4; ++k) path.push_back(cornerBeforeEdge(box, (first - 1 + k) % 4 + 1));
    if (g == 0) path.push_back(cornerBeforeEdge(box, first));
  } else if (g != 0 && f != 0) {
    const int corners = cornersBetween(exit, entry, box);
    // From edge 4 to edge 2 there are two corners: k = 1 gives the one before edge 1, (xmin,
    // ymin), and k = 2 the one before edge 2, (xmax, ymin). When either point is off the border no
    // corner is added and the path is one straight segment.
    for (int k = 1; k <= corners; ++k) path.push_back(cornerBeforeEdge(box, (g - 1 + k) % 4 + 1));
  }
  path.push_back(entry);
  appendPath(std::move(path), lineType, loop);
}

double chainArea(const Chain& chain) { return itemListSignedArea(chain.items.get()); }

// The chain whose start follows position a along the border (the loop's own
// start counting as one), else the one with the smallest start position.
// Returns -1 for the loop's start, else an index into chains.
int nextChainIndex(const std::vector<Chain>& chains, const Chain& loopStart, float a, bool firstStep) {
  // The first step asks for a start clearly beyond the loop's end; later steps also accept one
  // that lies at the end itself, within the tolerance.
  const float limit = firstStep ? a + kBorderTolerance : a - kBorderTolerance;
  // -2 stands for nothing chosen yet, because -1 already means the loop's own start.
  int best = -2;
  float bestPosition = 0.0f;
  auto consider = [&](int index, float position, bool aboveOnly) {
    if (aboveOnly && position <= limit) return;
    if (best == -2 || position < bestPosition) {
      best = index;
      bestPosition = position;
    }
  };
  // The loop's start is considered first and a later candidate must be strictly smaller, so on
  // equal positions the loop closes instead of taking in another chain.
  consider(-1, loopStart.startPosition, true);
  for (size_t j = 0; j < chains.size(); ++j) consider(static_cast<int>(j), chains[j].startPosition, true);
  if (best != -2) return best;
  // Nothing lies ahead, so the search wraps past the corner where positions begin at 0. In a 100
  // by 100 window with the end at 350 and starts at 50 and 200, the one at 50 is taken. This pass
  // has no limit, so it finds at least the loop's start.
  consider(-1, loopStart.startPosition, false);
  for (size_t j = 0; j < chains.size(); ++j) consider(static_cast<int>(j), chains[j].startPosition, false);
  return best;
}

// An outline that reaches its entry only round three or more corners while
// the window is not inside the fill runs clockwise: it is turned round.
bool runsClockwise(Point2D exit, Point2D entry, const BoundingBox& box, const BorderClosing& how) {
  return !how.windowInsideFill && cornersBetween(exit, entry, box) >= 3;
}

// Consumes the start chain and each chain it picks up on the way, following the border
// counter-clockwise from every exit to the next entry until its own start comes next. The used
// chains are erased from the list, so the search ends at the latest when none is left.
ItemListPtr closeOneLoop(Chain&& start, std::vector<Chain>& chains, const BoundingBox& box,
                         const BorderClosing& how) {
  const int16_t lineType = how.borderLineType;
  Chain loop;
  const Point2D loopStartPoint = start.start;
  Chain startRecord;
  startRecord.start = start.start;
  startRecord.startPosition = start.startPosition;
  const bool closedOnItself = pointsCoincide(start.start, start.end);
  // The area and the closed test must be taken before the items are moved out of the start chain.
  const double area = chainArea(start);
  appendChain(loop, std::move(start));
  if (closedOnItself) {
    // A loop wholly inside the window stays as it is; a clockwise one (a
    // hole) becomes the window minus the hole.
    if (area < 0.0) borderPath(loop.end, loopStartPoint, true, box, lineType, loop);
    return std::move(loop.items);
  }
  bool merged = false;
  for (bool first = true;; first = false) {
    const int next = nextChainIndex(chains, startRecord, loop.endPosition, first);
    if (next < 0) {
      Point2D entry = loopStartPoint;
      // Only a loop made of a single chain is turned round; once others are merged, its direction
      // has already been used to choose them. After turning, the loop ends at its former start, so
      // the entry is read again.
      if (!merged && runsClockwise(loop.end, entry, box, how)) {
        reverseChain(loop);
        entry = loop.start;
      }
      borderPath(loop.end, entry, false, box, lineType, loop);
      return std::move(loop.items);
    }
    Chain& chain = chains[static_cast<size_t>(next)];
    // The turning comes before the border path is drawn, because it swaps the chain's ends and so
    // changes the point the path must reach.
    if (chain.items && runsClockwise(loop.end, chain.start, box, how)) reverseChain(chain);
    merged = true;
    borderPath(loop.end, chain.start, false, box, lineType, loop);
    appendChain(loop, std::move(chain));
    chains.erase(chains.begin() + next);
  }
}

}  // namespace

int borderEdgeOf(Point2D p, const BoundingBox& box) {
  // All four edges are tried with the first tolerance before the second is used. At a corner the
  // lowest matching number wins: (xmax, ymin) is on edge 1 and (xmin, ymax) on edge 3.
  for (float tolerance : {kBorderTolerance, kBorderSecondTolerance}) {
    const bool alongX = p.x >= box.xmin - tolerance && p.x <= box.xmax + tolerance;
    const bool alongY = p.y >= box.ymin - tolerance && p.y <= box.ymax + tolerance;
    if (alongX && std::fabs(p.y - box.ymin) <= tolerance) return 1;
    if (alongY && std::fabs(p.x - box.xmax) <= tolerance) return 2;
    if (alongX && std::fabs(p.y - box.ymax) <= tolerance) return 3;
    if (alongY && std::fabs(p.x - box.xmin) <= tolerance) return 4;
  }
  return 0;
}

// The way along the border, counter-clockwise from (xmin, ymin). In a window 100 wide and 50 high
// from the origin, (100, 20) gives 120, (40, 50) gives 210 and (0, 30) gives 270. A point off the
// border gives -1.
float perimeterPosition(float x, float y, const BoundingBox& box) {
  const float width = box.xmax - box.xmin;
  const float height = box.ymax - box.ymin;
  switch (borderEdgeOf(Point2D{x, y}, box)) {
    case 1: return x - box.xmin;
    case 2: return width + (y - box.ymin);
    case 3: return width + height + (box.xmax - x);
    case 4: return 2 * width + height + (box.ymax - y);
    default: return -1.0f;
  }
}

// Appends copies of the parts inside the box to the list and leaves the source item as it is. The
// curve is cut at each crossing, and a part is judged by its middle: cuts at 0.25 and 0.75 give
// parts tested at 0.125, 0.5 and 0.875.
void clipItemToBox(const Item& item, const BoundingBox& box, Item** out) {
  if (!isOutlineItem(&item)) return;
  CurveForm form;
  itemToCurve(item, form);
  std::vector<float> ts = edgeCrossings(form, box);
  ts.insert(ts.begin(), 0.0f);
  ts.push_back(1.0f);
  for (size_t k = 0; k + 1 < ts.size(); ++k) {
    const float t0 = ts[k], t1 = ts[k + 1];
    Point2D mid, a, b;
    evalCurvePoint(form, 0.5f * (t0 + t1), mid);
    evalCurvePoint(form, t0, a);
    evalCurvePoint(form, t1, b);
    if (!insideGrown(mid, box, kBorderTolerance)) continue;
    // Drops the slivers left by crossings that nearly coincide. The test on the parameter span
    // keeps a closed curve, such as a full circle, whose ends meet although it runs from 0 to 1.
    if (std::fabs(a.x - b.x) < kBorderTolerance && std::fabs(a.y - b.y) < kBorderTolerance && t1 - t0 < 0.5f) continue;
    Item* piece = copyItem(&item);
    curvePieceToItem(form, t0, t1, *piece);
    // A computed crossing can miss the edge by rounding; with the ends exactly on it, their border
    // positions can be relied on when the loops are closed.
    snapPieceEnds(*piece, box);
    appendItem(out, piece);
  }
}

double itemListSignedArea(const Item* list) {
  // Twice the area swept from the start of the first outline item, halved at
  // the end; arcs and Beziers are integrated exactly.
  const Item* first = list;
  while (first && !isOutlineItem(first)) first = first->next;
  if (!first) return 0.0;
  // Measuring from the first start means that an open list counts as closed by a straight line
  // back to it, since that line adds nothing. Counter-clockwise outlines come out positive.
  const Point2D r = itemStart(*first);
  auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
  double twice = 0.0;
  for (const Item* item = first; item; item = item->next) {
    if (const BezierItem* b = asBezier(const_cast<Item*>(item))) {
      // The curve is written as a cubic in the parameter, with a, b and c its coefficients from
      // the third power down. The fractions below are the integrals of the products of these
      // powers.
      const double cx = 3.0 * (b->control1.x - b->start.x), cy = 3.0 * (b->control1.y - b->start.y);
      const double bx = 3.0 * (b->control2.x - b->control1.x) - cx, by = 3.0 * (b->control2.y - b->control1.y) - cy;
      const double ax = b->end.x - b->start.x - cx - bx, ay = b->end.y - b->start.y - cy - by;
      const double x0 = b->start.x - r.x, y0 = b->start.y - r.y;
      twice += x0 * (ay + by + cy) - y0 * (ax + bx + cx) + (bx * ay - ax * by) / 5.0 + (cx * ay - ax * cy) / 2.0 +
               (cx * by - bx * cy) / 3.0;
      continue;
    }
    const LineItem* line = asLine(const_cast<Item*>(item));
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    const double sx = g.start.x - r.x, sy = g.start.y - r.y;
    const double ex = g.end.x - r.x, ey = g.end.y - r.y;
    if (g.radius <= 0.0f) {
      twice += cross(sx, sy, ex, ey);
    } else if (std::fabs(g.sweep) > 0.17627823f) {
      const double rr = static_cast<double>(g.radius) * g.radius;
      // Twice the area swept along an arc is the part due to its centre plus sweep times radius
      // squared; the sign of the sweep carries the direction.
      twice += cross(static_cast<double>(g.start.x) - g.end.x, static_cast<double>(g.start.y) - g.end.y,
                     static_cast<double>(g.centre.x) - r.x, static_cast<double>(g.centre.y) - r.y) +
               g.sweep * rr;
    } else {
      // On a flat arc the centre is far away and the large terms above would nearly cancel. So the
      // chord is used plus the leading term of the bulge: radius 100 and sweep 0.1 give length 10
      // and 100 * 0.1 / 6 = 1.667, against 1.666 in full.
      const double l = g.length;
      twice += cross(sx, sy, ex, ey) + l * l * g.sweep / 6.0;
    }
  }
  return twice / 2.0;
}

// Returns 0 when the point is on an outline within the tolerance, 1 inside, 2 outside and 3 when
// the list has no outline item. Curves are followed as short chords, and gaps between items are
// not bridged.
int classifyPointInOutlines(Point2D p, const Item* list, float tolerance) {
  int winding = 0;
  bool any = false;
  for (const Item* item = list; item; item = item->next) {
    if (!isOutlineItem(item)) continue;
    any = true;
    std::vector<Point2D> points;
    flattenItem(*item, points);
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      const Point2D a = points[k], b = points[k + 1];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double lengthSquared = dx * dx + dy * dy;
      // A step of no length is treated as its start point, which avoids a division by zero.
      double t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) <= tolerance) return 0;
      const double side = dx * (p.y - a.y) - dy * (p.x - a.x);
      // One end of each step counts and the other does not, so a corner level with the point is
      // counted once and a horizontal step not at all.
      if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
      if (a.y > p.y && b.y <= p.y && side < 0) --winding;
    }
  }
  if (!any) return 3;
  // Any winding other than 0 is inside, so a hole must run opposite to the outline round it to
  // cancel it.
  return winding != 0 ? 1 : 2;
}

// Takes over the collected items and returns closed outlines. The items are cut into chains,
// chains that meet or nearly meet are joined, and each remaining one is closed along the border,
// taking in others as it goes.
std::vector<ItemListPtr> closeAlongBorder(Item* collected, const BoundingBox& box, const BorderClosing& how) {
  if (how.mirrored) {
    // Reverse the list and each item in it.
    Item* reversed = nullptr;
    for (Item* item = collected; item;) {
      Item* next = item->next;
      if (isOutlineItem(item)) reverseOutlineItem(*item);
      // Both the order and each item are turned, so the ends still meet: A to B, B to C becomes C
      // to B, B to A.
      item->next = reversed;
      reversed = item;
      item = next;
    }
    collected = reversed;
  }
  std::vector<Chain> chains = cutIntoChains(collected, box);
  if (chains.size() >= 2) joinChains(chains);
  std::vector<ItemListPtr> loops;
  while (!chains.empty()) {
    Chain start = std::move(chains.front());
    chains.erase(chains.begin());
    loops.push_back(closeOneLoop(std::move(start), chains, box, how));
  }
  return loops;
}

ItemListPtr windowOutline(const BoundingBox& box, int16_t lineType) {
  // The first corner is repeated at the end so that four segments close the outline,
  // counter-clockwise like the border paths.
  const Point2D corners[5] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax},
                              {box.xmin, box.ymax}, {box.xmin, box.ymin}};
  Item* list = nullptr;
  for (int k = 0; k < 4; ++k) appendItem(&list, borderSegment(corners[k], corners[k + 1], lineType));
  return ItemListPtr(list);
}

SectionItem* newFillPiece(int16_t n, int16_t lineType) {
  char name[16];
  std::snprintf(name, sizeof name, "P%d", static_cast<int>(n));
  // The piece number sets both the name and the item number: 3 gives P3 and 300. The caller adds
  // the outline and the End item that closes the section.
  SectionItem* piece = newNamedSectionItem(name, static_cast<int16_t>(n * 100));
  piece->typeCode = kFillPieceClass;
  piece->lineType = lineType;
  return piece;
}

// Returns a section holding the part of the area inside the box, or null when there is none. The
// source list is copied, not changed, and the caller owns the result.
ItemListPtr clipAreaToBox(const Transform2D& transform, const BoundingBox& box, const Item* list) {
  constexpr int16_t kTestLineType = 1000;
  Item* collected = nullptr;
  ItemListPtr placed;  // the area's outlines after the transform
  for (const Item* item = list; item; item = item->next) {
    if (!isOutlineItem(item)) continue;
    Item* copy = copyItem(item);
    transformItem(transform, copy);
    clipItemToBox(*copy, box, &collected);
    // The whole transformed outline is kept besides its clipped parts, because the centre test
    // below needs it when nothing falls inside the box.
    Item* tail = placed.release();
    appendItem(&tail, copy);
    placed.reset(tail);
  }
  SectionItem* header = newNamedSectionItem("TEST", 0);
  header->typeCode = kFillAreaClass;
  header->lineType = kTestLineType;
  Item* result = header;
  // With no outline inside the box, the box lies either wholly within the area or wholly outside
  // it, so its centre decides. An area without outline items gives 3 and so also ends in null.
  if (!collected) {
    const Point2D centre{0.5f * (box.xmin + box.xmax), 0.5f * (box.ymin + box.ymax)};
    if (classifyPointInOutlines(centre, placed.get(), kBorderTolerance) != 1) {
      freeItemList(&result);
      return nullptr;
    }
    appendItemChain(windowOutline(box, 14).release(), &result);
  } else {
    std::vector<ItemListPtr> loops = closeAlongBorder(collected, box, BorderClosing{});
    int16_t n = 0;
    for (ItemListPtr& loop : loops) {
      appendItem(&result, newFillPiece(++n, kTestLineType));
      appendItemChain(loop.release(), &result);
      // Each piece is closed by its own End item, and the one after the loop closes the outer
      // section; clipItemsOutsideFills and keepFillPieces count on this nesting.
      appendItem(&result, newItemOf<Item>(ItemKind::End));
    }
  }
  appendItem(&result, newItemOf<Item>(ItemKind::End));
  return ItemListPtr(result);
}

namespace {

// Border segments and hidden lines (line types 98 and up, below the fill
// line types): an outline of only these encloses nothing of the fill.
bool onlyBorderOrHidden(const Item* list) {
  for (const Item* item = list; item; item = item->next) {
    if (item->typeCode < 98 || item->typeCode >= 1000) return false;
  }
  return true;
}

bool boxContains(const BoundingBox& outer, const BoundingBox& inner, float tolerance) {
  return inner.xmin >= outer.xmin - tolerance && inner.xmax <= outer.xmax + tolerance &&
         inner.ymin >= outer.ymin - tolerance && inner.ymax <= outer.ymax + tolerance;
}

bool windowInsideFill(const FillClipState& state) {
  if (!state.fillBoxKnown || !boxContains(state.fillBox, state.window, state.tolerance + kBorderTolerance))
    return false;
  // The box test alone is not enough: the box of an L-shaped fill can hold a window lying in its
  // notch. The centre must be inside the outline too.
  const Point2D centre{0.5f * (state.window.xmin + state.window.xmax), 0.5f * (state.window.ymin + state.window.ymax)};
  return classifyPointInOutlines(centre, state.fillOutline.get(), kBorderTolerance) == 1;
}

void appendPiece(FillClipState& state, Item* outline) {
  // The list is released while raw pointers extend it and handed back at the end. The piece count
  // runs on from call to call, so the numbers go up through the output.
  Item* out = state.output.release();
  appendItem(&out, newFillPiece(++state.pieceCount, state.lineType));
  appendItemChain(outline, &out);
  appendItem(&out, newItemOf<Item>(ItemKind::End));
  state.output.reset(out);
}

}  // namespace

void closePiece(FillClipState& state, bool wholeWindow, bool mirrored) {
  // The collected items leave the state here, so the next piece starts empty whichever way this
  // one ends.
  Item* collected = state.collected.release();
  if (!state.fillClip) {
    // Without clipping the outline passes through as collected, with nothing closed along the
    // border.
    if (collected) appendPiece(state, collected);
    return;
  }
  if (collected && onlyBorderOrHidden(collected)) {
    // Only the border or hidden lines: with the whole-window switch the
    // fill covers the window.
    freeItemList(&collected);
    if (wholeWindow) appendPiece(state, windowOutline(state.window, state.borderLineType).release());
    return;
  }
  if (!collected) {
    // With no items at all, the window is filled only when it is shown to lie inside the fill; the
    // case above with border or hidden lines does not ask for this.
    if (wholeWindow && windowInsideFill(state)) appendPiece(state, windowOutline(state.window, state.borderLineType).release());
    return;
  }
  BorderClosing how;
  how.borderLineType = state.borderLineType;
  how.mirrored = mirrored;
  // Here the boxes alone are compared, without the centre test. The result keeps closeAlongBorder
  // from turning round outlines that need three or more corners.
  how.windowInsideFill = state.fillBoxKnown && boxContains(state.fillBox, state.window, state.tolerance + kBorderTolerance);
  for (ItemListPtr& loop : closeAlongBorder(collected, state.window, how)) appendPiece(state, loop.release());
}

void clipItemsOutsideFills(const BoundingBox& box, Item** list) {
  Item* result = nullptr;
  int fillDepth = 0;  // depth inside a fill area; 0 outside
  for (Item* item = *list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    const SectionItem* section = asSection(item);
    // A fill area passes through whole, as its outlines are not to be clipped here. It is known by
    // its class together with a line type from 1000 to 1999.
    if (fillDepth == 0 && section && section->typeCode >= kFillAreaClass && section->lineType >= 1000 &&
        section->lineType <= 1999) {
      fillDepth = 1;
      appendItem(&result, item);
    } else if (fillDepth > 0) {
      // Sections inside the area raise the depth and End items lower it: area 1, piece 2, End 1,
      // End 0, and clipping resumes after that.
      if (section) ++fillDepth;
      if (item->kind == ItemKind::End) --fillDepth;
      appendItem(&result, item);
    } else if (isOutlineItem(item)) {
      // The clipped parts are copies, so the original item is freed once they have been added; an
      // item wholly outside leaves nothing.
      clipItemToBox(*item, box, &result);
      freeItem(&item);
    } else {
      appendItem(&result, item);
    }
    item = next;
  }
  *list = result;
}

void keepFillPieces(int16_t lineType, Item** list) {
  Item* kept = nullptr;
  int depth = 0;  // depth inside a kept fill section; 0 outside
  for (Item* item = *list; item;) {
    Item* next = item->next;
    item->next = nullptr;
    SectionItem* section = asSection(item);
    if (depth == 0 && section && section->typeCode >= kFillAreaClass) {
      // The outer section gets the common class and the given line type; sections nested in it are
      // kept unchanged.
      section->typeCode = kFillAreaClass;
      section->lineType = lineType;
      depth = 1;
      appendItem(&kept, item);
    } else if (depth > 0) {
      if (section) ++depth;
      if (item->kind == ItemKind::End) --depth;
      appendItem(&kept, item);
    } else {
      // Items outside a fill are freed, including the header and End of other sections. A fill
      // area within such a section is still kept and moves up to the top level of the list.
      freeItem(&item);
    }
    item = next;
  }
  *list = kept;
}

}  // namespace engine
