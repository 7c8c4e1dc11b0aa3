// Smoothing of the periphery runs of counter-plate region loops.
#include "engine/kernel/cp_smoothing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/cp_items.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace engine {

using namespace cp_items;

namespace {

// The sign of the radius tells the two shapes apart: straight segments carry a negative radius,
// arcs a positive one.
bool isArc(const SegmentGeom& s) {
  return s.radius > 0.0f;
}
Point2D midOf(const Item* i) {
  Point2D m;
  itemMidpoint(*i, m);
  return m;
}

Point2D startTangent(const SegmentGeom& s) {
  return segmentTangentAt(s, 0.0f);
}
Point2D endTangent(const SegmentGeom& s) {
  Point2D t;
  segmentEndTangent(s, t);
  return t;
}

float perpendicularOffset(Point2D q, const SegmentGeom& s) {
  return projectOn(q, s).offset;
}
// The result falls below 0 or above the length when the foot lies past an end of the segment;
// liesWithin relies on that.
float alongOf(Point2D q, const SegmentGeom& s) {
  return projectOn(q, s).along;
}

void removeTiny(Item** list) {
  int16_t count = 0;
  removeTinyLines(list, &count);
}

int countOf(const Item* list) {
  return countItems(list);
}

// Whether the segment crosses an item of the tree.
bool crossesTree(const ItemTreeNode* tree, const SegmentGeom& s) {
  if (!tree) return false;
  BoundingBox box;
  segmentBox(s, &box);
  bool crossed = false;
  forEachItemMeeting(tree, box, [&](const Item* other) {
    const LineItem* line = asLine(other);
    // The visitor returns nothing, so the walk goes on after a hit; the flag spares the remaining
    // items another intersection.
    if (crossed || !line) return;
    Point2D h1;
    Point2D h2;
    if (intersectSegments(s, line->geometry, h1, h2) > 0) crossed = true;
  });
  return crossed;
}

// The outer common tangent of two arcs turning the same way, from f's
// circle to g's: false when the circles have none.
bool commonTangent(const SegmentGeom& f, const SegmentGeom& g, Point2D* t1, Point2D* t2) {
  const float dx = g.centre.x - f.centre.x;
  const float dy = g.centre.y - f.centre.y;
  const float d2 = dx * dx + dy * dy;
  const float dr = f.radius - g.radius;
  // When one circle lies within the other, the centres are no farther apart than the radii differ
  // and there is no outer tangent. The margin also keeps d away from zero for the divisions below.
  if (!(d2 - dr * dr > 0.01f)) return false;
  const float d = std::sqrt(d2);
  const Point2D u{dx / d, dy / d};
  const float c = dr / d;
  const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
  // Counterclockwise arcs have their centres on the left of travel, so the
  // tangent line lies to the right of the centres.
  const float side = f.sweep > 0.0f ? -1.0f : 1.0f;
  // q is the common unit normal from each centre to its touch point, tilted from the centre line
  // by the radius difference. With centres (0, 0) and (10, 0), both radii 3 and counterclockwise
  // arcs, c is 0, s is 1 and q is (0, -1), so the line runs from (0, -3) to (10, -3).
  const Point2D q{u.x * c - side * u.y * s, u.y * c + side * u.x * s};
  *t1 = along(f.centre, q, f.radius);
  *t2 = along(g.centre, q, g.radius);
  return true;
}

bool liesWithin(Point2D p, const SegmentGeom& s) {
  const float at = alongOf(p, s);
  return at >= 0.0f && at <= s.length;
}

// The largest fillet radius at the corner between f and g with the limit
// v; zero when none above 0.03 w. centre gets the crossing of the offsets.
float filletRadius(const LineItem& f, const LineItem& g, bool leftTurn, float v, float w, Point2D* centre) {
  // Searches by halving steps: a radius whose offsets cross is kept and a larger one tried,
  // otherwise a smaller one. With v = 1, w = 1 and a true limit of 0.83 the tries are 1, 0.5,
  // 0.75, 0.875 and 0.8125, and 0.8125 is returned. If v itself works, the loop ends after one
  // try.
  float best = 0.0f;
  float r = v;
  float step = v / 2.0f;
  while (step > 0.03f * w && best < v) {
    // The sign puts both offsets on the inner side of the turn, where the fillet centre must lie
    // at distance r from both items.
    LineItem* of = offsetElement(f, leftTurn ? -r : r, false, 0.1f, nullptr, nullptr);
    LineItem* og = offsetElement(g, leftTurn ? -r : r, false, 0.1f, nullptr, nullptr);
    bool crossed = false;
    if (of && og) {
      Point2D h1;
      Point2D h2;
      if (intersectSegments(of->geometry, og->geometry, h1, h2) > 0) {
        crossed = true;
        if (r > best) {
          best = r;
          *centre = h1;
        }
      }
    }
    // Both offset copies belong to this try and must be released before the next one, whether or
    // not they crossed.
    Item* a = of;
    Item* b = og;
    freeItem(&a);
    freeItem(&b);
    r += crossed ? step : -step;
    step /= 2.0f;
  }
  return best > 0.03f * w ? best : 0.0f;
}

// The fillet piece at the corner between f and g, or null.
LineItem* filletPiece(const ItemTreeNode* t1, const LineItem& f, const LineItem& g, float cross, float dot) {
  // Two arcs turning the same way are first joined by their common tangent; otherwise a radius
  // limit is narrowed step by step and handed to filletRadius. Neither f nor g is changed here:
  // the caller owns the returned piece and trims its neighbours to it.
  const CpSettings& cp = cpSettings();
  const float w = cp.offset;
  const SegmentGeom& fg = f.geometry;
  const SegmentGeom& gg = g.geometry;
  const Point2D corner = fg.end;
  if (isArc(fg) && isArc(gg) && (fg.sweep > 0.0f) == (gg.sweep > 0.0f)) {
    Point2D p1;
    Point2D p2;
    if (commonTangent(fg, gg, &p1, &p2)) {
      // The tangent counts only if it touches both arcs within their own length and passes the old
      // corner within 0.036 w; otherwise a round fillet is tried.
      if (liesWithin(p1, fg) && liesWithin(p2, gg) &&
          std::fabs(perpendicularOffset(corner, straightSegment(p1, p2))) <= 0.036f * w) {
        return cpStraightCopy(&f, p1, p2);
      }
    }
  }
  float v = 1.5f * w;
  // This is the cosine of half the turning angle: 1 for straight on, about 0.707 for a right angle
  // and nearly 0 for a reversal, so sharp corners get a smaller limit. The extra 0.00001 and the
  // max keep rounding from giving the root a negative argument.
  const float o = std::sqrt(std::max(0.0f, dot / 2.0f + 0.50001f));
  const float t = 2.5f * w;
  // A fillet at a right turn cuts the corner on its right side, and there the distances to both
  // trees bound the radius. With w = 1, a right angle and the nearest item of t1 at distance 1, v
  // drops from 1.5 to about 0.707.
  if (cross <= 0.0f) {
    const float d = cpTreeDistance(t1, corner, t);
    if (d < t) v = std::min(v, d * o);
    const float e = cpTreeDistance(cp.designTree, corner, t);
    if (e < t) v = std::min(v, e + cp.toolRadius + cp.circleMargin);
  }
  const Point2D tf = endTangent(fg);
  const Point2D tg = startTangent(gg);
  for (const Loop* loop = cp.insertLoops; loop; loop = loop->next) {
    float d = kFar;
    Point2D nearest;
    if (!loop->tree || !nearestItemToPoint(loop->tree, corner, t, d, nearest)) continue;
    const Point2D to = nearest - corner;
    // An insert loop limits the radius only when the path turns towards its nearest point, that is
    // when the outgoing direction points more to it than the incoming one. This applies to left
    // and right turns alike.
    if (dotProduct(to, tf) < dotProduct(to, tg)) v = std::min(v, (1.4f * cp.clearance + d) * o);
  }
  // With an offset setting of 0 the limit is 0 and the corner stays as it is.
  if (!(v > 0.0f)) return nullptr;
  Point2D centre;
  const float b = filletRadius(f, g, cross > 0.0f, v, w, &centre);
  if (!(b > 0.0f)) return nullptr;
  Point2D footF;
  Point2D footG;
  float at = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(centre, fg, footF, at, offset);
  projectPointOnSegment(centre, gg, footG, at, offset);
  // The copy takes over f's attributes; its straight geometry is then turned into the arc between
  // the feet of the centre on f and g.
  LineItem* arc = cpStraightCopy(&f, footF, footG);
  SegmentGeom& s = arc->geometry;
  s.centre = centre;
  s.radius = b;
  // The quarter turn only states the direction; refitArc works out the real sweep from the centre
  // and the ends.
  s.sweep = cross > 0.0f ? kPi / 2.0f : -kPi / 2.0f;
  refitArc(s);
  return arc;
}

// One fillet pass over the run with the turn tolerance.
void filletPass(const ItemTreeNode* t1, Item** run, bool closed, float tolerance) {
  // The items are noted before the pass, so pieces inserted on the way are not themselves filleted
  // until the next pass.
  std::vector<Item*> items;
  for (Item* i = *run; i; i = i->next) items.push_back(i);
  const size_t n = items.size();
  // A closed run has one corner more, from the last item back to the first: four items give four
  // corners when closed and three when open.
  const size_t corners = closed && n > 1 ? n : (n > 0 ? n - 1 : 0);
  for (size_t k = 0; k < corners; ++k) {
    Item* f = items[k];
    Item* g = items[(k + 1) % n];
    LineItem& lf = *asLine(f);
    LineItem& lg = *asLine(g);
    const Point2D tf = endTangent(lf.geometry);
    const Point2D tg = startTangent(lg.geometry);
    const float cross = crossProduct(tf, tg);
    // cross is the sine of the turn, so nearly straight joints are skipped, and so are exact
    // reversals. A gap between the items also rules out a fillet.
    if (!(std::fabs(cross) > tolerance) || !pointsCoincide(lf.geometry.end, lg.geometry.start)) continue;
    LineItem* piece = filletPiece(t1, lf, lg, cross, dotProduct(tf, tg));
    if (!piece) continue;
    if (isArc(piece->geometry) &&
        (piece->geometry.length < kTol || std::fabs(piece->geometry.sweep) >= kPi)) {
      Item* dropped = piece;
      freeItem(&dropped);
      continue;
    }
    // Trimming may use up a neighbour completely, so both geometries are kept to undo the step.
    const SegmentGeom oldF = lf.geometry;
    const SegmentGeom oldG = lg.geometry;
    lf.geometry.end = piece->geometry.start;
    normaliseLineSegment(lf);
    straightenWide(lf.geometry);
    lg.geometry.start = piece->geometry.end;
    normaliseLineSegment(lg);
    straightenWide(lg.geometry);
    // Both neighbours must survive the trim with some length. At the closing corner f is the last
    // item, so the piece becomes the new tail and still leads to the first item.
    if (lf.geometry.length > kTol && lg.geometry.length > kTol) {
      piece->next = f->next;
      f->next = piece;
    } else {
      lf.geometry = oldF;
      lg.geometry = oldG;
      Item* dropped = piece;
      freeItem(&dropped);
    }
  }
}

// Makes the closed run start at the item of the place (counted from 1).
void rotateRunTo(Item** run, int place) {
  Item* at = *run;
  // A place beyond the end of the list leaves the run unchanged.
  for (int i = 1; i < place && at; ++i) at = at->next;
  if (at) rotateListStart(at, run);
}

// Runs one detached periphery run through zig-zag removal, three fillet passes and, when open, the
// straightening of both ends. The run may come back empty.
void smoothRun(const ItemTreeNode* t1, const ItemTreeNode* tu, Item** run, bool closed) {
  const CpSettings& cp = cpSettings();
  const float w = cp.offset;
  // The ends of an open run join items of other types, so they are noted here and put back after
  // the passes, which may shift or remove the end items.
  const Point2D firstStart = geo(*run).start;
  const Point2D lastEnd = geo(lastOf(*run)).end;
  cpSplitLongArcs(2.0f, *run);
  const int least = closed ? 3 : 2;
  bool changed = true;
  bool lastChanged = false;
  // Each reported change has removed at least one item, so the repetition must end.
  while (changed && countOf(*run) >= least) {
    smoothZigZags(tu, w, 0.1f * w, run, &changed);
    lastChanged = changed;
  }
  for (int pass = 0; pass < 3 && *run; ++pass) {
    // The first pass also rounds faint corners with a sine above 0.01; the later ones leave those
    // up to 0.05 alone.
    filletPass(t1, run, closed, pass == 0 ? 0.01f : 0.05f);
    removeTiny(run);
    if (pass < 2 && *run) {
      smoothZigZags(tu, 0.18f * w, 0.07f * w, run, &lastChanged);
      removeTiny(run);
      const int n = countOf(*run);
      // smoothZigZags never looks across the joint from last to first item. Moving the start of a
      // closed run by about a third brings that joint inside the next pass: with 10 items the
      // fifth becomes the first.
      if (closed && n > 1) rotateRunTo(run, (n + 2) / 3 + 1);
    }
  }
  if (!*run) return;
  cpSetListType(*run, kFreePen, kPeripheryToolType);
  // If the second round of removal still found something, up to two more follow with reach 0,
  // which turns meeting points off and leaves only the three-point arcs.
  if (lastChanged) {
    bool again = false;
    smoothZigZags(tu, 0.0f, 0.1f * w, run, &again);
    if (again) smoothZigZags(tu, 0.0f, 0.1f * w, run, &again);
  }
  if (closed || !*run) return;
  geo(*run).start = firstStart;
  normaliseLineSegment(*asLine(*run));
  geo(lastOf(*run)).end = lastEnd;
  normaliseLineSegment(*asLine(lastOf(*run)));
  // Halving the longer items first gives straightenRunStart more joints at which its replacement
  // can end.
  splitLongPeriphery(0.3f * w, *run);
  straightenRunStart(t1, run);
  // The far end is handled by the same routine on the reversed run; the second reversal restores
  // the direction of travel.
  reverseItemList(run);
  straightenRunStart(t1, run);
  reverseItemList(run);
}

// The distance from the point to the item.
float distanceTo(Point2D p, const Item* item) {
  return distanceToItem(p, *item);
}

}  // namespace

void cpSplitLongArcs(float limit, Item* list) {
  // Arcs up to this length stay whole however far they sweep. With limit 2 a longer arc of sweep 5
  // becomes 2.5 + 2.5 and then four arcs of 1.25.
  const float least = 0.2f * cpSettings().offset;
  for (Item* i = list; i;) {
    LineItem* line = asLine(i);
    if (line && i->typeCode != kCreaseEndToolType && isArc(line->geometry) &&
        std::fabs(line->geometry.sweep) > limit && line->geometry.length > least &&
        line->geometry.length > 2.0f * kTol) {
      Point2D m;
      itemMidpoint(*i, m);
      splitItemAtPoint(*line, m);
      continue;  // the first half is looked at again
    }
    i = i->next;
  }
}

void splitLongPeriphery(float limit, Item* list) {
  for (Item* i = list; i;) {
    LineItem* line = asLine(i);
    // Items no longer than twice the point tolerance are left alone, since their halves would be
    // degenerate.
    if (line && i->typeCode == kPeripheryToolType && line->geometry.length > limit &&
        line->geometry.length > 2.0f * kTol) {
      Point2D m;
      itemMidpoint(*i, m);
      splitItemAtPoint(*line, m);
      // The split has linked the second half behind i, so two steps lead to the former successor.
      i = i->next->next;  // the new half is not examined again
      continue;
    }
    i = i->next;
  }
}

// Looks for the point where x could run straight into y once the items between them are gone:
// first a real crossing near the facing ends, then the middle of the gap. Neither item is changed.
MeetingPoint meetingPoint(const LineItem& x, const LineItem& y, float reach) {
  MeetingPoint out;
  const SegmentGeom& xg = x.geometry;
  const SegmentGeom& yg = y.geometry;
  const float a = xg.length;
  const float b = yg.length;
  const float d = pointDistance(xg.end, yg.start);
  SegmentIntersection record;
  Point2D h1;
  Point2D h2;
  const float tolerance = 0.35f * std::min(a, b) + 0.2f * std::max(a, b) + d;
  const int count = intersectSegmentsInto(record, xg, yg, tolerance, h1, h2);
  bool within = false;
  if (count > 0) {
    Point2D hit = h1;
    float e = record.alongA1;
    float g = record.alongB1;
    if (count > 1) {
      const float e2 = record.alongA2;
      const float g2 = record.alongB2;
      // The joined path would be e along x plus b - g along y, so the smaller e - g is the shorter
      // path. The second hit also replaces a first one that lies before x's start or after y's
      // end.
      const bool secondWithin = e2 >= 0.0f && g2 <= b;
      if (e < 0.0f || g > b || (secondWithin && e - g > e2 - g2)) {
        hit = h2;
        e = e2;
        g = g2;
      }
    }
    // e has no upper bound and g no lower one, so the hit may lie on the extension of x past its
    // end or of y before its start. With a = 4 and reach = 1, e must be at least 3 and g at most
    // 1.
    if (e >= 0.0f && g <= b && e >= a - reach && g <= reach) {
      within = true;
      bool ok = true;
      // On arcs the direction at the hit differs from that at the ends, so turns of 120 degrees or
      // more are refused there. Two arcs turning the same way must also agree nearly as well as
      // their facing ends do.
      if (isArc(xg) || isArc(yg)) {
        Point2D tx;
        Point2D ty;
        segmentTangentAt(xg, hit, tx);
        segmentTangentAt(yg, hit, ty);
        const float dot = dotProduct(tx, ty);
        ok = dot > -0.5f;
        if (ok && isArc(xg) && isArc(yg) && (xg.sweep > 0.0f) == (yg.sweep > 0.0f))
          ok = dot >= 0.85f * dotProduct(endTangent(xg), startTangent(yg)) - 0.15f;
      }
      if (ok && std::fabs(perpendicularOffset(hit, xg)) <= kTol &&
          std::fabs(perpendicularOffset(hit, yg)) <= kTol) {
        out.met = true;
        out.point = hit;
        return out;
      }
    }
  }
  // The middle of the gap is considered only when the gap is shorter than both items.
  if (!(a > d && b > d)) return out;
  const Point2D middle = midPoint(xg.end, yg.start);
  // With reach 1, a gap under 0.1 is closed outright and one over 1.4 is refused. Between them
  // either a crossing found above with a gap small against both items, or nearly equal end
  // directions, is needed.
  if (d < 0.1f * reach) {
    out.met = true;
  } else if (d > 1.4f * reach) {
    out.met = false;
  } else {
    out.met = (within && d < reach && d < 0.3f * a && d < 0.3f * b) ||
              dotProduct(endTangent(xg), startTangent(yg)) > 0.8f;
  }
  if (out.met) out.point = middle;
  return out;
}

// Walks the run with x as the item that stays and tries to drop one to three items behind it, or
// to merge x with y into one arc. The node x points to survives, so the head of the run does not
// change.
void smoothZigZags(const ItemTreeNode* tree, float a, float b, Item** run, bool* changed) {
  *changed = false;
  const CpSettings& cp = cpSettings();
  const float w = cp.offset;
  const float cl = cp.clearance;
  auto reachFor = [&](float d) {
    if (!(w > 0.0f)) return 0.0f;
    // The reach depends on the distance to the design. With w = 2, cl = 1 and a = 1 the knee is
    // 1.3: the reach is 0.35 at distance 0, close to 1 just below the knee, 0.5 at it and 0.605 at
    // distance 2.
    const float knee = w - 0.7f * cl;
    return d < knee ? (d + 0.7f * cl) * a / w : (0.5f + 0.3f * (d - knee) / w) * a;
  };
  auto toDesign = [&](Point2D p, const Item** item = nullptr) {
    return cpTreeDistance(tree, p, 2.0f * w, item);
  };
  Item* x = *run;
  while (x && x->next) {
    Item* y = x->next;
    y->typeCode = kPeripheryToolType;
    LineItem& lx = *asLine(x);
    const float ax = len(x);
    const float ay = len(y);
    int removed = 0;
    Point2D meet;
    bool arc = false;
    SegmentGeom candidate;
    Item* z = y->next;
    if (z && a > 0.0f) {
      const float d = std::min({toDesign(geo(x).end), toDesign(geo(y).end), 2.0f * w});
      const float reach = reachFor(d);
      Item* z2 = z->next;
      const float h = z2 ? reachFor(std::min({toDesign(geo(z).end), 2.0f * w, d})) : 0.0f;
      const float middle = std::max(ay, len(z));
      // Drops y and z when both outer items are longer than either of them. This is tried before
      // dropping y alone, and dropping three items comes last.
      if (z2 && ax > middle && len(z2) > middle &&
          h > std::min(distanceTo(geo(x).end, z2), distanceTo(geo(z).end, x))) {
        const MeetingPoint m = meetingPoint(lx, *asLine(z2), h);
        if (m.met) {
          removed = 2;
          meet = m.point;
        }
      }
      // y must be short against both neighbours, weighted towards the shorter one: with lengths 10
      // and 2 the bounds are 8.8 and 3.2, so y must stay under 3.2.
      if (!removed && ay < 0.85f * ax + 0.15f * len(z) && ay < 0.15f * ax + 0.85f * len(z) &&
          reach >= std::min(distanceTo(geo(x).end, z), distanceTo(geo(y).end, x))) {
        const MeetingPoint m = meetingPoint(lx, *asLine(z), reach);
        if (m.met) {
          removed = 1;
          meet = m.point;
        }
      }
      if (!removed && z2 && z2->next) {
        Item* z3 = z2->next;
        const float inner = std::max({ay, len(z), len(z2)});
        if (h > pointDistance(geo(x).end, geo(z3).start) && ax > inner && len(z3) > inner) {
          const MeetingPoint m = meetingPoint(lx, *asLine(z3), h);
          if (m.met) {
            removed = 3;
            meet = m.point;
          }
        }
      }
    }
    if (!removed && ax > kTol && ay > kTol && b > 0.0f) {
      // p is the middle of x and y taken together by length. With lengths 6 and 2 it lies 4 along
      // x; with 2 and 6 it lies 2 along y.
      const Point2D p = ax > ay ? pointOn(geo(x), (ax + ay) / 2.0f) : pointOn(geo(y), (ay - ax) / 2.0f);
      arcThroughThreePoints(geo(x).start, p, geo(y).end, candidate);
      const float total = ax + ay;
      // Here pass means leaving the pair alone: the arc would exceed a half turn, or a short item
      // sits beside one longer than w.
      bool pass = isArc(candidate) && std::fabs(candidate.sweep) > kPi;
      pass = pass || (ax < 0.15f * total && ay > w) || (ay < 0.15f * total && ax > w);
      if (!pass) {
        const Point2D mx = midOf(x);
        const Point2D my = midOf(y);
        const float c = std::max({std::fabs(perpendicularOffset(geo(x).end, candidate)),
                                  std::fabs(perpendicularOffset(mx, candidate)),
                                  std::fabs(perpendicularOffset(my, candidate))});
        const float atEnd = toDesign(geo(x).end);
        // The arc may not stray farther from the old path at the probed points than the joint is
        // from the design.
        if (!(c > atEnd)) {
          const Item* nearest = nullptr;
          const float atMy = toDesign(my, &nearest);
          float hh = std::min({atEnd, toDesign(mx), atMy});
          // The room for the arc shrinks by 1.8 clearances when the item nearest to y's middle
          // belongs to an insert loop and otherwise grows by a tenth of one. With w = 2, b = 0.2
          // and hh = 1 a deviation below 0.1 is accepted.
          hh += nearest && nearest->typeCode == kInsertLoopLineType ? -1.8f * cl : 0.1f * cl;
          if (w > 0.0f && hh * b / w > c) {
            arc = true;
            removed = 1;
          }
        }
      }
    }
    if (!removed) {
      x = y;
      continue;
    }
    Item* after = y;
    for (int k = 0; k < removed; ++k) after = after->next;
    Item* gone = y;
    Item* goneLast = gone;
    while (goneLast->next != after) goneLast = goneLast->next;
    // The dropped items are cut off as a list of their own before they are freed, so the rest of
    // the run stays intact.
    goneLast->next = nullptr;
    // This end must be read before the items are freed, as the new arc has to finish there.
    const Point2D formerEnd = geo(goneLast).end;
    freeItemList(&gone);
    x->next = after;
    if (arc) {
      const SegmentGeom old = lx.geometry;
      lx.geometry = candidate;
      lx.geometry.start = old.start;
      lx.geometry.end = formerEnd;
      if (isArc(lx.geometry))
        refitArc(lx.geometry);
      else
        lx.geometry = straightSegment(old.start, formerEnd);
      meet = formerEnd;
    } else {
      lx.geometry.end = meet;
      normaliseLineSegment(lx);
    }
    straightenWide(lx.geometry);
    if (after) {
      LineItem& la = *asLine(after);
      // The next item starts exactly where x now ends, which keeps the run without a gap.
      la.geometry.start = meet;
      normaliseLineSegment(la);
      straightenWide(la.geometry);
    }
    *changed = true;
    if (!after) break;
    // The walk goes on from the next item, so a further removal behind the shortened x waits for
    // another call; smoothRun repeats for that reason.
    x = after;
  }
  for (Item* i = *run; i; i = i->next) i->number = 0;
}

void straightenRunStart(const ItemTreeNode* tree, Item** run) {
  if (countOf(*run) < 3) return;
  const CpSettings& cp = cpSettings();
  const float w = cp.offset;
  const float r = cp.toolRadius;
  const Point2D s = geo(*run).start;
  const float c = pointDistance(s, geo(lastOf(*run)).end);
  // The allowed deviation is 4% of the distance between the run's ends but at most a quarter of
  // the tool radius: 50 and radius 4 give 1.
  const float m = std::min(0.04f * c, r / 4.0f);
  if (len(*run) >= 2.5f * w) return;
  bool haveTaken = false;
  SegmentGeom taken;
  Item* takenH = nullptr;
  bool takenTangent = false;
  Point2D tangentPoint;
  // Each h is tried as the item the replacement leads into. The last one that fits is remembered,
  // and the search stops at the first that does not or once h begins 2.5 w from the start.
  for (Item* h = (*run)->next; h; h = h->next) {
    const SegmentGeom& hg = geo(h);
    Point2D toH;
    float d = 0.0f;
    unitVectorBetween(s, hg.start, toH, d);
    const Point2D th = startTangent(hg);
    const float turn = float(std::atan2(double(crossProduct(toH, th)), double(dotProduct(toH, th))));
    bool haveFirst = false;
    SegmentGeom first;
    if (std::fabs(turn) <= 0.01f) {
      first = straightSegment(s, hg.start);
      haveFirst = true;
    } else if (std::fabs(turn) < 0.8f) {
      // The direction of an arc turns from chord to end by half its sweep, so twice the turn makes
      // the arc reach h along h's own start direction: a turn of 0.3 needs a sweep of 0.6.
      first = segmentWithSweep(s, hg.start, 2.0f * turn);
      haveFirst = true;
      if (first.length > m / 0.8f) {
        SegmentGeom beyond = first;
        // The first stretch of length m is left out of the crossing test, so contact with the
        // design right at the start does not reject the arc.
        moveSegmentEnd(kMoveStart, pointOn(first, m), beyond);
        if (crossesTree(tree, beyond)) haveFirst = false;
      }
    }
    bool haveTangent = false;
    SegmentGeom tangent;
    Point2D tp;
    if (isArc(hg) && pointDistance(s, hg.centre) > hg.radius + kTol) {
      const float dc = pointDistance(s, hg.centre);
      // beta is the angle at the centre between the direction to the start and the touch point:
      // radius 3 and distance 6 give 60 degrees.
      const float beta = std::acos(std::clamp(hg.radius / dc, -1.0f, 1.0f));
      const float toS = angleAboutCentre(hg.centre, s);
      // The tangent point whose travel direction on the circle runs on
      // from S: to the right of the centre line for a counterclockwise arc.
      const float angle = hg.sweep > 0.0f ? toS - beta : toS + beta;
      tp = Point2D{hg.centre.x + hg.radius * float(std::cos(double(angle))),
                   hg.centre.y + hg.radius * float(std::sin(double(angle)))};
      const float at = alongOf(tp, hg);
      // The touch point must lie inside the arc, so that h keeps some length once it is cut back
      // to it.
      if (at > kTol && at < hg.length - kTol) {
        tangent = straightSegment(s, tp);
        haveTangent = true;
      }
    }
    bool tangentFits = haveTangent;
    bool firstFits = haveFirst;
    for (Item* before = *run; before != h; before = before->next) {
      // Every item that would be replaced is checked at its middle and its end; the tangent line
      // is allowed the larger deviation.
      for (Point2D q : {midOf(before), geo(before).end}) {
        if (tangentFits && std::fabs(perpendicularOffset(q, tangent)) > std::min(0.04f * c, r))
          tangentFits = false;
        if (firstFits && std::fabs(perpendicularOffset(q, first)) > m) firstFits = false;
      }
    }
    if (tangentFits) {
      taken = tangent;
      takenTangent = true;
      tangentPoint = tp;
    } else if (firstFits) {
      taken = first;
      takenTangent = false;
    } else {
      break;
    }
    haveTaken = true;
    takenH = h;
    if (!h->next || pointDistance(hg.start, s) >= 2.5f * w) break;
  }
  // No candidate fitted, so the run stays as it was.
  if (!haveTaken) return;
  Item* firstItem = *run;
  Item* between = firstItem->next;
  if (between != takenH) {
    Item* lastBetween = between;
    while (lastBetween->next != takenH) lastBetween = lastBetween->next;
    lastBetween->next = nullptr;
    freeItemList(&between);
  }
  // The first node is reused for the new geometry, so the head pointer of the run remains valid.
  firstItem->next = takenH;
  geo(firstItem) = taken;
  if (takenTangent) {
    LineItem& lh = *asLine(takenH);
    lh.geometry.start = tangentPoint;
    normaliseLineSegment(lh);
    geo(firstItem).end = tangentPoint;
  }
}

void smoothPeriphery(const ItemTreeNode* t1, const ItemTreeNode* tu, Item** list) {
  removeTiny(list);
  if (!*list) return;
  mergeContinuingItems(*list, 0.05f, 1);
  bool found = false;
  // After this turn of the list a run of the wanted type stands at the front, which the test for a
  // closed run below depends on.
  rotateListToLineType(kPeripheryToolType, list, 0, &found);
  if (!found) return;
  // Working through the link rather than the item lets a run be replaced, or vanish, without
  // special treatment of the list head.
  Item** link = list;
  while (*link) {
    if ((*link)->typeCode != kPeripheryToolType) {
      link = &(*link)->next;
      continue;
    }
    Item* run = *link;
    Item* last = run;
    while (last->next && last->next->typeCode == kPeripheryToolType) last = last->next;
    Item* rest = last->next;
    // The run is cut off so that smoothRun sees a list of its own; the remainder is tied on again
    // afterwards.
    last->next = nullptr;
    // A run is closed only if it makes up the whole list and its two ends meet.
    const bool closed = link == list && !rest && pointsCoincide(geo(run).start, geo(last).end);
    smoothRun(t1, tu, &run, closed);
    *link = run;
    Item* tail = run ? lastOf(run) : nullptr;
    if (tail) {
      tail->next = rest;
      link = &tail->next;
    } else {
      *link = rest;
    }
    // The next run begins after an item of another type.
    if (*link) link = &(*link)->next;
  }
  if (*list) mergeContinuingItems(*list, 0.05f, 1);
}

}  // namespace engine
