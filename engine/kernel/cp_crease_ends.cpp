// Crease-end paths of the counter-plate mode.
#include "engine/kernel/cp_crease_ends.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/base/released_records.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/cp_insert_loops.h"
#include "engine/kernel/cp_items.h"
#include "engine/kernel/cp_settings.h"
#include "engine/kernel/cp_tool_points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"

namespace engine {

using namespace cp_items;

namespace {

// A joint turning back by a half turn (within these bounds) is a turn-back.
constexpr float kHalfTurnLow = 3.1365926f;
constexpr float kHalfTurnHigh = 3.1465929f;
// Items of a shaped path beyond these are absurd.
constexpr float kLongestItem = 10000.0f;
constexpr float kFarthestCoordinate = 100000.0f;

// The unit vector of an angle in radians.
Point2D polar(float angle) {
  return Point2D{float(std::cos(double(angle))), float(std::sin(double(angle)))};
}

// Adds full turns until x is strictly above floor, so an equal angle gains a whole turn; a larger
// x is returned unchanged. raisedAbove(-1, 0) gives about 5.28. Angles raised above the same floor
// can be compared as counterclockwise turns from it.
float raisedAbove(float x, float floor) {
  while (x <= floor) x += kTwoPi;
  return x;
}

// The angle halfway between two directions, on the side of the smaller turn.
float bisector(float a, float b) { return a + normalizeAngle(double(b) - a) / 2.0f; }

// The direction of the chord, which for an arc differs from the tangent angles below.
float direction(const Item* i) {
  float length = 0.0f;
  float angle = 0.0f;
  polarBetween(geo(i).start, geo(i).end, length, angle);
  return angle;
}

float startAngle(const Item* i) {
  return segmentStartTangentAngle(geo(i));
}
float endAngle(const Item* i) {
  return segmentEndTangentAngle(geo(i));
}

void project(Point2D q, const SegmentGeom& s, Point2D* foot, float* at, float* offset) {
  projectPointOnSegment(q, s, *foot, *at, *offset);
}

// |offset| when the foot lies on the item (within 0.005 of it), else the
// distance to the nearer end.
float distanceFromFoot(Point2D q, const SegmentGeom& s) {
  Point2D foot;
  float at = 0.0f;
  float offset = 0.0f;
  project(q, s, &foot, &at, &offset);
  if (at >= -kTol && at <= s.length + kTol) return std::fabs(offset);
  return std::min(pointDistance(q, s.start), pointDistance(q, s.end));
}

// Released records wait here for reuse. The reference lets the callers replace the head of the
// list.
CreaseEndPath*& pathFreeList() {
  static CreaseEndPath* first = nullptr;
  return first;
}

void dropLeading(int16_t type, Item** list) {
  while (*list && (*list)->typeCode == type) deleteFirstItem(list);
}

// Cuts out the first detour: an item c, later a pair (y, x) where x starts
// at c's end and y at x's end.
void cutFirstDetour(Item* path) {
  for (Item* c = path; c; c = c->next) {
    for (Item* y = c->next ? c->next->next : nullptr; y && y->next; y = y->next) {
      // For a path that reaches A with c and then runs A-B, B-A, A-B, the last run is x and the
      // one before it y: A-B and B-A are cut out and c continues with x. c itself stays, so the
      // head of the path does not change.
      Item* x = y->next;
      if (!pointsCoincide(geo(x).start, geo(c).end) || !pointsCoincide(geo(y).start, geo(x).end)) continue;
      Item* gone = c->next;
      y->next = nullptr;
      c->next = x;
      freeItemList(&gone);
      return;
    }
  }
}

void refresh(CreaseEndPath& e) {
  if (!e.items) return;
  e.start = geo(e.items).start;
  e.end = geo(lastOf(e.items)).end;
}

// Items with absurd values are taken out; true when any was.
bool removeAbsurd(Item** list) {
  bool any = false;
  for (Item** link = list; *link;) {
    const SegmentGeom& g = geo(*link);
    // The comparisons are written in the negative so that a value that is not a number counts as
    // absurd too.
    bool absurd = !(g.length >= 0.0f) || g.length > kLongestItem;
    for (Point2D p : {g.start, g.end})
      absurd = absurd || !(std::fabs(p.x) <= kFarthestCoordinate) || !(std::fabs(p.y) <= kFarthestCoordinate);
    if (absurd) {
      Item* gone = *link;
      *link = gone->next;
      gone->next = nullptr;
      freeItem(&gone);
      any = true;
    } else {
      link = &(*link)->next;
    }
  }
  return any;
}

}  // namespace

CreaseEndPath* newCreaseEndPath() {
  CreaseEndPath*& first = pathFreeList();
  CreaseEndPath* r = first;
  if (!r) return new CreaseEndPath();
  markRecordInUse(r, offsetof(CreaseEndPath, next));
  first = r->next;
  // A reused record still holds its former values, since no constructor runs for it, so the fields
  // are reset by hand. Its lists were freed on release.
  r->items = r->firstCopy = r->lastCopy = nullptr;
  r->start = r->end = Point2D{};
  r->turnBack = 0;
  r->next = nullptr;
  return r;
}

void freeCreaseEndPaths(CreaseEndPath** first) {
  while (*first) {
    CreaseEndPath* r = *first;
    *first = r->next;
    freeItemList(&r->items);
    freeItem(&r->firstCopy);
    freeItem(&r->lastCopy);
    r->next = pathFreeList();
    pathFreeList() = r;
    markRecordReleased(r, offsetof(CreaseEndPath, next));
  }
}

// Finds the first path item that has a channel end beside it, at most g away, and cuts it at the
// foot nearest to its start. The item that ends at the cut is marked kPathCutMark and returned in
// hit; what follows the cut stays in the path. Without such a place the path is unchanged.
void trimPathAtChannel(Item** path, const Item* channels, float g, bool* found, Item** hit) {
  *found = false;
  *hit = nullptr;
  Item* before = nullptr;
  for (Item* r = *path; r; before = r, r = r->next) {
    const SegmentGeom& rg = geo(r);
    float best = kFar;
    Point2D bestFoot;
    auto counts = [&](Point2D q, float* at, Point2D* foot) {
      float offset = 0.0f;
      project(q, rg, foot, at, &offset);
      if (*at < -kTol || *at > rg.length + kTol || std::fabs(offset) > g) return false;
      // A channel end that is closer to the far end of the next item than to its foot here is left
      // for the later items.
      if (r->next && !(pointDistance(q, *foot) < pointDistance(q, geo(r->next).end) + kTol)) return false;
      return true;
    };
    for (const Item* c = channels; c; c = c->next) {
      float at = 0.0f;
      Point2D foot;
      const bool startCounts = counts(geo(c).start, &at, &foot);
      if (startCounts && at < best) {
        best = at;
        bestFoot = foot;
        continue;
      }
      if (counts(geo(c).end, &at, &foot) && at < best) {
        best = at;
        bestFoot = foot;
      }
    }
    if (!(best < kFar)) continue;
    Item* item = r;
    if (best >= kTol) {
      // A foot within the tolerance of the item's end needs no split; the item is marked whole.
      if (best <= rg.length - kTol) splitItemAtPoint(*asLine(r), bestFoot);
    } else if (!before) {
      splitItemAtPoint(*asLine(r), bestFoot);
      // A cut at the very start of the path has no item before it to carry the mark, so one of
      // zero length is put there.
      geo(r) = straightSegment(bestFoot, bestFoot);
    } else {
      item = before;
    }
    item->typeCode = kPathCutMark;
    *found = true;
    *hit = item;
    return;
  }
}

// Marks from both ends the items that no channel holds, stopping at the first one held, so that
// the caller can drop them. The second pass works on the reversed path; after two passes that each
// stopped at a held item the path has its old direction again.
void markPathEnds(CreaseEndPath& e, const Item* channels, float r) {
  const CpSettings& cp = cpSettings();
  const float reach = cp.endSpacing / 2.0f + r + kTol;
  for (int pass = 0; pass < 2; ++pass) {
    const int16_t mark = pass == 0 ? kPathDropFront : kPathDropBack;
    bool allMarked = true;
    for (Item* item = e.items; item; item = item->next) {
      const float a = direction(item);
      const float b = item->next ? raisedAbove(direction(item->next), a) : a;
      const float h = a + kPi;
      bool held = false;
      for (const Item* c = channels; c && !held; c = c->next) {
        const float ds = distanceFromFoot(geo(c).start, geo(item));
        const float de = distanceFromFoot(geo(c).end, geo(item));
        float cc = 0.0f;
        Point2D foot;
        float g = 0.0f;
        float offset = 0.0f;
        if (ds < reach && ds < de) {
          // cc is the direction in which the channel leads away from its nearer end, hence the
          // half turn taken off when that is its end point.
          cc = raisedAbove(direction(c), a);
          project(geo(c).start, geo(item), &foot, &g, &offset);
        } else if (de < reach) {
          cc = raisedAbove(direction(c) - kPi, a);
          project(geo(c).end, geo(item), &foot, &g, &offset);
        } else {
          continue;
        }
        if (g < len(item) - kTol) {
          // Pass 0 looks to the left and pass 1 to the right, which on the reversed path is the
          // same side. With a = 0 and a channel leading off at pi/2, pass 0 holds it; reversed, a
          // is pi and the channel, raised to 5/2 pi, lies between 2 pi and 3 pi, so pass 1 holds
          // it as well.
          held = pass == 0 ? (a + kTol < cc && cc < h - kTol) : (h + kTol < cc && cc < a + kTwoPi - kTol);
        } else {
          const float bh = raisedAbove(b, h);
          const float ch = raisedAbove(cc, h);
          // At the item's end the wedge between this item and the next decides. straightOn holds
          // where the next item heads back along this one; the wedge then has no usable width, and
          // the half plane beside the item is tested instead.
          const bool straightOn = std::fabs(h - bh) <= kTol || std::fabs(h - (bh - kTwoPi)) <= kTol;
          if (pass == 0)
            held = straightOn ? ch > h + kPi - kTol : ch > bh;
          else
            held = straightOn ? ch < h + kPi + kTol : (h + kTol < ch && ch < bh - kTol);
        }
      }
      if (held) {
        allMarked = false;
        break;
      }
      item->typeCode = mark;
    }
    // When nothing holds the path, the items carry a single mark, and dropping by that mark
    // empties it.
    if (allMarked) return;
    reverseItemList(&e.items);
  }
}

// Cuts the path again and gathers copies of the channel items near the cut for cpFitPathToHits.
// The copies belong to the caller and are turned so that they start at the end nearer to the cut
// item, which makes their start angle lead away from the path.
void clipPathAtChannels(Item** path, const Item* channels, float g, Item** hits, float r) {
  *hits = nullptr;
  bool found = false;
  Item* hit = nullptr;
  trimPathAtChannel(path, channels, g, &found, &hit);
  if (!found) return;
  const float reach = 2.0f * r + cpSettings().endSpacing + kTol;
  const Point2D end = geo(hit).end;
  for (const Item* c = channels; c; c = c->next) {
    if (!(distanceFromFoot(end, geo(c)) < reach)) continue;
    Item* copy = copyItem(c);
    copy->next = nullptr;
    if (distanceFromFoot(geo(c).start, geo(hit)) > distanceFromFoot(geo(c).end, geo(hit)))
      reverseCurveItem(*copy);
    prependItem(hits, copy);
  }
}

// Searches from the first cut onwards for a joint where the path doubles back, and marks both its
// items. shapePathEnd relies on these marks to know where to stop.
int findPathTurnBack(Item* path, const Item* channels) {
  const float dc = cpSettings().creaseEndDistance;
  Item* u = path;
  while (u && u->typeCode != kPathCutMark) u = u->next;
  for (; u && u->next; u = u->next) {
    Item* v = u->next;
    const float b = endAngle(u);
    const float c = raisedAbove(startAngle(v), b);
    if (std::fabs(c - (b + kPi)) > kTol) continue;
    // A joint between two uncut items qualifies by its angle alone. An item that carries a cut
    // mark needs a channel on its side as proof.
    bool left = u->typeCode != kPathCutMark;
    bool right = v->typeCode != kPathCutMark;
    const Point2D vs = geo(v).start;
    for (const Item* f = channels; f; f = f->next) {
      if (!(distanceFromFoot(vs, geo(f)) < dc)) continue;
      const bool nearStart = pointDistance(vs, geo(f).start) <= pointDistance(vs, geo(f).end);
      const Point2D q = nearStart ? geo(f).start : geo(f).end;
      Point2D foot;
      float at = 0.0f;
      float offset = 0.0f;
      project(q, geo(v), &foot, &at, &offset);
      if (pointDistance(foot, vs) > kTol) continue;
      const float h = raisedAbove(nearStart ? startAngle(f) : endAngle(f) - kPi, b);
      // The channel has to lead off within the quarter turn on either side of the way back. With b
      // = 0, a direction of 3/4 pi proves the left side and 5/4 pi the right.
      if (b + kPi / 2.0f - kTol < h && h < b + kPi + kTol) left = true;
      if (b + kPi - kTol < h && h < b + 1.5f * kPi + kTol) right = true;
    }
    if (left && right) {
      u->typeCode = u->typeCode != kPathCutMark ? kTurnBackItem : kTurnBackAtCut;
      v->typeCode = v->typeCode != kPathCutMark ? kTurnBackItem : kTurnBackAtCut;
      return 1;
    }
  }
  return 0;
}

// Moves one leg of a turned-back path sideways by half the end width. It is called with side 0,
// then on the reversed path with side 1, so both calls use the same side of the original path and
// the two legs move apart. Items before the cut are dropped, and the first one left is replaced by
// a straight line from the shifted old start.
void shapePathEnd(CreaseEndPath& e, int side) {
  const CpSettings& cp = cpSettings();
  const float a = cp.endShift;
  const float b = cp.endLength / 2.0f;
  const float w2 = cp.endWidth / 2.0f;
  if (std::fabs(a) < kTol && std::fabs(b) < kTol) return;
  if (!e.items) return;
  const float quarter = side == 0 ? kPi / 2.0f : -kPi / 2.0f;
  const Point2D p0 = geo(e.items).start;
  const Point2D q = polar(startAngle(e.items) + quarter);
  while (e.items && e.items->typeCode != kPathCutMark && e.items->typeCode != kTurnBackAtCut)
    deleteFirstItem(&e.items);
  Item* u = e.items;
  if (!u) return;
  const bool atCut = u->typeCode == kPathCutMark;
  float h = endAngle(u) + quarter;
  float o = w2;
  if (atCut && u->next) {
    h = bisector(h, startAngle(u->next) + quarter);
    const float c = std::cos(h - (endAngle(u) + quarter));
    // Where two items meet, the joint moves along the bisector and by more than w2, so that both
    // keep their distance: at a right angle the cosine is 0.707 and the shift 1.414 * w2. Near a
    // half turn the cosine approaches 0, and w2 itself is used.
    o = std::fabs(c) > 1e-3f ? w2 / c : w2;
  }
  LineItem& lu = *asLine(u);
  Point2D end = along(lu.geometry.end, polar(h), o);
  if (!atCut) end = along(end, polar(h - quarter), a);
  lu.geometry = straightSegment(along(p0, q, b), end);
  Item* lastMoved = u;
  if (atCut) {
    float previousShift = o;
    float previousBisector = h;
    for (Item* it = u->next; it; it = it->next) {
      LineItem& li = *asLine(it);
      // The start follows the shift of the previous item's end, which keeps the leg connected.
      // Angles of this item are read before its geometry is overwritten.
      const Point2D start = along(li.geometry.start, polar(previousBisector), previousShift);
      if (it->typeCode == kTurnBackItem) {
        Point2D to = along(li.geometry.end, polar(endAngle(it) + quarter), w2);
        // The leg ends here, lengthened by the end shift a in its own direction.
        to = along(to, polar(endAngle(it)), a);
        li.geometry.start = start;
        li.geometry.end = to;
        normaliseLineSegment(li);
        straightenWide(li.geometry);
        lastMoved = it;
        break;
      }
      const float own = endAngle(it) + quarter;
      float across = own;
      float shift = w2;
      if (it->next) {
        across = bisector(own, startAngle(it->next) + quarter);
        const float c = std::cos(across - own);
        shift = std::fabs(c) > 1e-3f ? w2 / c : w2;
      }
      li.geometry.start = start;
      li.geometry.end = along(li.geometry.end, polar(across), shift);
      normaliseLineSegment(li);
      straightenWide(li.geometry);
      previousShift = shift;
      previousBisector = across;
      lastMoved = it;
    }
  }
  // By the second call both legs have been moved, which leaves a gap at the turn. A straight link
  // closes it, and its mark is what shapePathStart looks for.
  if (side == 1 && w2 > kTol && lastMoved->next) {
    LineItem* link = cpStraightCopy(lastMoved, geo(lastMoved).end, geo(lastMoved->next).start);
    if (cp.markPathEnds) link->typeCode = kPathEndMark;
    link->next = lastMoved->next;
    lastMoved->next = link;
  }
}

// Rounds the corners at the marked link X in two calls. The first, without flag, marks a stretch
// of half X's length next to X; the second, on the reversed path, does so on the other leg,
// removes both stretches and bends X into an arc between their outer ends.
void shapePathStart(CreaseEndPath& e, bool flag) {
  Item* x = e.items;
  while (x && x->typeCode != kPathEndMark) x = x->next;
  if (!x || !x->next) return;
  Point2D b = geo(x).start;
  if (flag) {
    // The items of line type 31 before X go; B is where the last of them began.
    Item** link = &e.items;
    while (*link != x) {
      if ((*link)->typeCode == kPathEndStart) {
        b = geo(*link).start;
        Item* gone = *link;
        *link = gone->next;
        gone->next = nullptr;
        freeItem(&gone);
      } else {
        link = &(*link)->next;
      }
    }
  }
  const float h = pointDistance(geo(x).start, geo(x).end) / 2.0f;
  const Point2D m = midPoint(geo(x).start, geo(x).end);
  float f = 0.0f;
  Item* y = x->next;
  // Items shorter than the remaining distance go whole. With X of length 4, h is 2: a following
  // item of 0.5 is removed and the next is cut at 1.5. The last item of the path is not removed
  // here.
  while (y && y->next && f + len(y) < h - kTol) {
    f += len(y);
    x->next = y->next;
    y->next = nullptr;
    freeItem(&y);
    y = x->next;
  }
  if (!y) return;
  if (f + len(y) < h + kTol) {
    y->typeCode = kPathEndStart;
  } else {
    const Point2D cut = along(geo(y).start, polar(startAngle(y)), h - f);
    splitItemAtPoint(*asLine(y), cut);
    y->typeCode = kPathEndStart;
    straightenWide(geo(y));
    straightenWide(geo(y->next));
  }
  if (!flag) return;
  // X becomes the arc from B through the middle of its old chord to Y's end.
  const Point2D ye = geo(y).end;
  SegmentGeom arc;
  arcThroughThreePoints(b, m, ye, arc);
  LineItem& lx = *asLine(x);
  lx.geometry = arc;
  // The computed arc's ends are replaced by the exact points, so that it meets its neighbours
  // without rounding gaps.
  lx.geometry.start = b;
  lx.geometry.end = ye;
  normaliseLineSegment(lx);
  x->next = y->next;
  y->next = nullptr;
  freeItem(&y);
}

// Offsets the path to its left by endPathOffset. The general offset is tried first on the items
// themselves; the copy brings the path back if that fails or leaves nothing.
void offsetCreaseEndPath(CreaseEndPath& e) {
  const float po = cpSettings().endPathOffset;
  if (std::fabs(po) < kTol || !e.items) return;
  Item* copy = copyItemList(e.items);
  if (offsetOpenList(-po, kOffsetRoundCorners, 0, &e.items) == kOffsetDone && e.items) {
    freeItemList(&copy);
    return;
  }
  freeItemList(&e.items);
  e.items = copy;
  // By hand: every joint moves along the bisector of its two normals.
  float previousShift = po;
  float previousDirection = startAngle(e.items) + kPi / 2.0f;
  for (Item* it = e.items; it; it = it->next) {
    float endDirection = endAngle(it) + kPi / 2.0f;
    if (it->next) {
      const float f = raisedAbove(startAngle(it->next) + kPi / 2.0f, endDirection - kTwoPi);
      endDirection += (f - endDirection) / 2.0f;
      if (!(endDirection + kPi > f)) endDirection -= kPi;
    }
    // The mean of two angles can point to the opposite side, and the cosine is then negative,
    // which turns the shift round again. Normals of 0 and -3/2 pi give a mean of -3/4 pi and a
    // shift of -1.414 * po, the same as 1.414 * po towards pi/4.
    const float c = std::cos(std::fabs(endDirection - endAngle(it) - kPi / 2.0f));
    float shift = std::fabs(c) > 1e-6f ? po / c : 2.0f * po;
    // Limits the spike at sharp joints: a turn of 120 degrees just reaches 2 * po, and sharper
    // ones are held there.
    if (std::fabs(shift) > 2.0f * std::fabs(po)) shift = 2.0f * po;
    LineItem& li = *asLine(it);
    li.geometry.start = along(li.geometry.start, polar(previousDirection), previousShift);
    li.geometry.end = along(li.geometry.end, polar(endDirection), shift);
    normaliseLineSegment(li);
    straightenWide(li.geometry);
    previousShift = shift;
    previousDirection = endDirection;
  }
}

// Measures how far the items reach along the line of the segment, counted from its start. Points
// behind the start do not count, so a null item and a distance of 0 mean that nothing lies ahead.
void cpFarthestPoint(Item* from, const SegmentGeom& segment, float angle, Point2D* point, float* distance,
                     Item** item) {
  *point = segment.start;
  *distance = 0.0f;
  *item = nullptr;
  for (Item* it = from; it; it = it->next) {
    const SegmentGeom& g = geo(it);
    std::vector<Point2D> points{g.start, g.end};
    if (g.radius > 0.0f) {
      // An arc can reach farther than its ends, at the point where its radius runs along the
      // angle; that point counts only if it lies on the arc.
      for (float a : {angle, angle + kPi}) {
        const Point2D q = along(g.centre, polar(a), g.radius);
        Point2D foot;
        float at = 0.0f;
        float offset = 0.0f;
        project(q, g, &foot, &at, &offset);
        if (at >= 0.0f && at <= g.length && std::fabs(offset) <= kTol) points.push_back(q);
      }
    }
    for (Point2D q : points) {
      Point2D foot;
      float at = 0.0f;
      float offset = 0.0f;
      project(q, segment, &foot, &at, &offset);
      // On a tie the earlier item stays, so a joint is reported as the end of the item that leads
      // to it.
      if (at > *distance) {
        *distance = at;
        *point = q;
        *item = it;
      }
    }
    if (it->typeCode == 0 || !it->next) break;
  }
}

// Starts the path anew beside the channel met at the cut, at a distance r from it. The hits must
// come from clipPathAtChannels, whose mark shows where the cut is; without hits or mark the path
// stays as it is.
void cpFitPathToHits(CreaseEndPath& e, const Item* hits, float g, float r, int side) {
  if (!hits || !e.items) return;
  Item* cur = e.items;
  while (cur && cur->typeCode != kPathCutMark) cur = cur->next;
  if (!cur) return;
  const Point2D end = geo(cur).end;
  // An item of zero length, as left by a cut at the path's start, has no direction of its own, so
  // the next item supplies it.
  const float h = normalizeAngle(len(cur) > 0.0f || !cur->next ? endAngle(cur) : startAngle(cur->next));
  const Item* chosen = hits;
  const Item* preferredHit = nullptr;
  float preferred = side == 0 ? -kFar : kFar;
  for (const Item* k = hits; k; k = k->next) {
    // Angles are counted counterclockwise from the path's heading: side 0 takes the largest and
    // side 1 the smallest. The floor lies slightly below h so that a channel running straight
    // ahead counts as about 0 and not as a full turn.
    const float d = raisedAbove(startAngle(k), h - kTol);
    const bool better = side == 0 ? d > preferred : d < preferred;
    if (!better) continue;
    preferred = d;
    preferredHit = k;
    if (pointDistance(geo(k).start, end) <= g) chosen = k;
  }
  const float m = preferredHit ? preferred : startAngle(chosen);
  Point2D foot;
  float at = 0.0f;
  float offset = 0.0f;
  project(end, geo(chosen), &foot, &at, &offset);
  const SegmentGeom probe = straightSegment(foot, along(foot, polar(m), 1.0f));
  Point2D p;
  float t = 0.0f;
  Item* x = nullptr;
  cpFarthestPoint(e.items, probe, m, &p, &t, &x);
  const Point2D sideways = polar(side == 0 ? m + kPi / 2.0f : m - kPi / 2.0f);
  // No part of the path reaches ahead along the channel, so a short straight line of length r,
  // coming in from the side and ending at the cut, replaces what came before it.
  if (t < kTol || !x) {
    while (e.items != cur) deleteFirstItem(&e.items);
    LineItem& lc = *asLine(cur);
    lc.geometry = straightSegment(along(end, sideways, r), end);
    return;
  }
  while (e.items != x) deleteFirstItem(&e.items);
  // x has to begin at the farthest point, so the part before it is cut off. If that point is x's
  // end, x is kept and only gets a new start below.
  if (pointDistance(p, geo(x).end) > kTol) {
    splitItemAtPoint(*asLine(x), p);
    Item* second = x->next;
    deleteFirstItem(&e.items);
    x = second;
    straightenWide(geo(x));
  }
  LineItem& lx = *asLine(x);
  const Point2D old = lx.geometry.start;
  Point2D pf;
  project(p, probe, &pf, &at, &offset);
  const Point2D moved = along(pf, sideways, r);
  const Point2D reference = preferredHit ? geo(preferredHit).start : geo(chosen).start;
  // The new start is used only if it is no farther from the channel's start than the old one and
  // no farther from the channel's line.
  const bool worse = pointDistance(moved, reference) > pointDistance(old, reference) + kTol ||
                     pointDistance(moved, pf) > pointDistance(old, pf);
  if (!worse) lx.geometry.start = moved;
  if (pointsCoincide(lx.geometry.start, lx.geometry.end)) {
    deleteFirstItem(&e.items);
    return;
  }
  lx.geometry = straightSegment(lx.geometry.start, lx.geometry.end);
}

// Builds one path per run of loop items inside the rounded channel outlines, then trims and shapes
// it. A path that doubles back at a channel is widened into two legs; another loses its loose
// ends, is fitted to the channels and offset. The channel records must exist beforehand, otherwise
// out stays null. The caller owns the paths.
void creaseEndPaths(const ItemTreeNode* t1, const ItemTreeNode* tc, const Item* loop, CreaseEndPath** out) {
  CpSettings& cp = cpSettings();
  *out = nullptr;
  if (!cp.channels || !loop) return;
  const float s = cp.endSpacing;
  ItemListPtr r = copyItemListPtr(loop);
  for (const ChannelRecord* c = cp.channels; c; c = c->next) {
    if (c->rounded) splitListByRegionSection(c->rounded, false, true, kCreaseEndToolType, false, kTol, r.head());
  }
  if (cp.extraItems && r && itemListSignedArea(r.get()) > 0.0) collectInsertLoops(tc, r.head());
  bool found = false;
  // The runs are read from head to end without wrapping round, so the item at which the list
  // starts decides whether a run is split.
  if (r.get()) rotateListToLineType(kCreaseEndToolType, r.head(), 1, &found);
  if (!found) {
    return;
  }
  // The runs of crease-end items, joined across small gaps.
  CreaseEndPath** tail = out;
  CreaseEndPath* current = nullptr;
  for (Item* i = r.get(); i;) {
    if (i->typeCode != kCreaseEndToolType) {
      i = i->next;
      continue;
    }
    Item* run = nullptr;
    while (i && i->typeCode == kCreaseEndToolType) {
      appendItem(&run, copyItem(i));
      i = i->next;
    }
    bool joins = false;
    if (current && current->items) {
      Item* last = lastOf(current->items);
      const float b = pointDistance(geo(last).end, geo(run).start);
      if (b <= s) {
        float turn = startAngle(run) - endAngle(last);
        while (turn < 0.0f) turn += kTwoPi;
        while (turn >= kTwoPi) turn -= kTwoPi;
        // Other than at a half turn, a small gap is enough to join. Where the path would turn
        // back, the point s ahead must also be more than s / 2 from the items of t1.
        if (turn < kHalfTurnLow || turn > kHalfTurnHigh) {
          joins = true;
        } else {
          const Point2D ahead = along(geo(last).end, polar(endAngle(last)), s);
          joins = cpTreeDistance(t1, ahead, s) > s / 2.0f;
        }
        if (joins && b >= kTol)
          appendItem(&current->items, cpStraightCopy(last, geo(last).end, geo(run).start));
      }
    }
    if (joins) {
      appendItemChain(run, &current->items);
    } else {
      current = newCreaseEndPath();
      current->items = run;
      *tail = current;
      tail = &current->next;
    }
    // A joined run moves the path's end, so both copies are renewed. They are taken before
    // trimming and keep the untrimmed end items, the last one reversed so that both lead into the
    // path.
    freeItem(&current->firstCopy);
    freeItem(&current->lastCopy);
    current->firstCopy = copyItem(current->items);
    current->firstCopy->next = nullptr;
    current->lastCopy = copyItem(lastOf(current->items));
    current->lastCopy->next = nullptr;
    reverseCurveItem(*current->lastCopy);
    refresh(*current);
  }
  for (CreaseEndPath* e = *out; e; e = e->next) cutFirstDetour(e->items);
  Item* n = nullptr;
  for (const ChannelRecord* c = cp.channels; c; c = c->next) {
    if (c->item && len(c->item) > kTol) {
      Item* copy = copyItem(c->item);
      copy->next = nullptr;
      appendItem(&n, copy);
    }
  }
  const float g = (cp.creaseEndDistance + s) / 2.0f;
  const float radius = cp.toolRadius;
  for (CreaseEndPath** link = out; *link;) {
    CreaseEndPath& e = **link;
    bool trimmed = false;
    Item* hit = nullptr;
    // Trimming in both directions marks the first channel place from either end; the second
    // reversal restores the direction.
    trimPathAtChannel(&e.items, n, g, &trimmed, &hit);
    reverseItemList(&e.items);
    trimPathAtChannel(&e.items, n, g, &trimmed, &hit);
    reverseItemList(&e.items);
    bool drop = false;
    if (e.items && findPathTurnBack(e.items, n)) {
      e.turnBack = 1;
      shapePathEnd(e, 0);
      reverseItemList(&e.items);
      shapePathEnd(e, 1);
      // One absurd item condemns the whole path, since taking it out leaves a break.
      if (removeAbsurd(&e.items)) {
        drop = true;
      } else {
        reverseItemList(&e.items);
        if (cp.markPathEnds && cp.endWidth > kTol) {
          shapePathStart(e, false);
          reverseItemList(&e.items);
          shapePathStart(e, true);
          reverseItemList(&e.items);
        }
      }
    } else if (e.items) {
      e.turnBack = 0;
      markPathEnds(e, n, radius);
      dropLeading(kPathDropFront, &e.items);
      reverseItemList(&e.items);
      dropLeading(kPathDropBack, &e.items);
      reverseItemList(&e.items);
      if (e.items) {
        for (int side = 0; side < 2; ++side) {
          Item* hits = nullptr;
          // The path is reversed after each side, so both ends are treated as a start and the
          // direction is restored before the offset.
          clipPathAtChannels(&e.items, n, g, &hits, radius);
          if (hits) cpFitPathToHits(e, hits, g, radius, side);
          freeItemList(&hits);
          reverseItemList(&e.items);
        }
        offsetCreaseEndPath(e);
      }
    }
    if (drop) freeItemList(&e.items);
    refresh(e);
    if (!e.items) {
      CreaseEndPath* gone = *link;
      *link = gone->next;
      // Freeing works on a whole chain, so the record is unlinked first; otherwise the paths after
      // it would go too.
      gone->next = nullptr;
      freeCreaseEndPaths(&gone);
      continue;
    }
    link = &e.next;
  }
  freeItemList(&n);
  r.reset();
}

}  // namespace engine
