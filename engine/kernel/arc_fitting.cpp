#include "engine/kernel/arc_fitting.h"

#include <cmath>
#include <limits>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_matching.h"

namespace engine {

namespace {

// Joint tangents of consecutive run items must agree at least this much.
constexpr float kJointDot = 0.6f;
// The dominance test of a run's longest item.
constexpr float kDominantShare = 0.66f;
constexpr float kDominantLength = 0.995f;
// Items longer than this (half an inch) are long for the keep-marks rules.
constexpr float kLongItem = 12.7f;
constexpr int kShortRunWithTolerance = 7;

Point2D startTangent(const SegmentGeom& s) {
  Point2D t;
  segmentTangentAt(s, s.start, t);
  return t;
}

Point2D endTangent(const SegmentGeom& s) {
  Point2D t;
  segmentEndTangent(s, t);
  return t;
}

float storedLength(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->geometry.length;
  return itemLength(item);
}

float offsetFrom(const SegmentGeom& s, Point2D p) {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(p, s, foot, along, offset);
  return std::fabs(offset);
}

// The point at distance d along the run from first to last.
Point2D pointAlongRun(const LineItem* first, const LineItem* last, float d) {
  float before = 0.0f;
  for (const Item* item = first;; item = item->next) {
    const LineItem* line = asLine(item);
    if (line == last || before + line->geometry.length >= d) {
      Point2D out;
      pointAtDistanceOnSegment(line->geometry, d - before, out);
      return out;
    }
    before += line->geometry.length;
  }
}

// The middle of the run: the joint nearest to half its length when it lies
// near enough to it (further off for runs of three and five items, whose
// middle falls inside an item), else the point halfway along.
Point2D runMiddle(const LineItem* first, const LineItem* last, float runLength) {
  const float half = runLength / 2.0f;
  float sum = 0.0f;
  int walked = 0;
  bool haveJoint = false;
  Point2D joint;
  float jointOff = std::numeric_limits<float>::max();
  for (const Item* item = first;; item = item->next) {
    const LineItem* line = asLine(item);
    ++walked;
    sum += line->geometry.length;
    if (line == last || !(double(sum) < double(runLength) - kPointTolerance)) break;
    const float off = std::fabs(sum - half);
    if (off < jointOff) {
      jointOff = off;
      joint = line->geometry.end;
      haveJoint = true;
    }
  }
  const float limit = walked == 3 ? 0.175f : walked == 5 ? 0.12f : 0.1f;
  if (haveJoint && jointOff <= limit * runLength) return joint;
  return pointAlongRun(first, last, half);
}

struct RunFit {
  SegmentGeom arc;
  bool straight = false;
};

// Whether every item from first to last lies within the run tolerance of
// the candidate through the run's start, middle and end.
bool fitRun(const LineItem* first, const LineItem* last, int count, float tolerance, bool keep, float longRun,
            RunFit* fit) {
  float runLength = 0.0f;
  for (const Item* item = first;; item = item->next) {
    runLength += asLine(item)->geometry.length;
    if (item == last) break;
  }
  const Point2D start = first->geometry.start;
  const Point2D end = last->geometry.end;
  arcThroughThreePoints(start, runMiddle(first, last, runLength), end, fit->arc);
  float d = tolerance;
  if (keep && count < kShortRunWithTolerance && runLength > longRun) d = tolerance * float(count) / float(count + 1);
  const SegmentGeom chord = straightSegment(start, end);
  bool straight = chord.length >= kPointTolerance;
  const LineItem* previous = nullptr;
  for (const Item* item = first;; item = item->next) {
    const LineItem* line = asLine(item);
    Point2D mid;
    itemMidpoint(*line, mid);
    if (!(offsetFrom(fit->arc, mid) <= d)) return false;
    if (keep && line->marker == kKeepItemMarker) return false;
    if (previous) {
      if (!pointsCoincide(previous->geometry.end, line->geometry.start)) return false;
      if (previous->typeCode != line->typeCode) return false;
      if (!(dotProduct(endTangent(previous->geometry), startTangent(line->geometry)) >= kJointDot)) return false;
    }
    if (straight && !(offsetFrom(chord, mid) <= d)) straight = false;
    previous = line;
    if (item == last) break;
  }
  fit->straight = straight;
  if (straight) fit->arc = chord;
  return true;
}

// Gives dst the fields of src (same kind) while dst stays the node in its
// list; a line's bridge reference moves over and src takes dst's old one, so
// that freeing src releases it.
bool takeOverItem(Item* dst, Item* src) {
  if (dst->kind != src->kind) return false;
  Item* next = dst->next;
  if (LineItem* d = asLine(dst)) {
    LineItem* s = asLine(src);
    BridgeSet* old = d->bridges;
    *d = *s;
    s->bridges = old;
  } else if (BezierItem* d = asBezier(dst)) {
    *d = *asBezier(src);
  } else {
    return false;
  }
  dst->next = next;
  return true;
}

}  // namespace

Item* dominantItemOfRun(bool keep, Item* run, const SegmentGeom& arc) {
  if (!run) return nullptr;
  Item* longest = nullptr;
  float lmax = -1.0f;
  float lmin = std::numeric_limits<float>::max();
  float lsum = 0.0f;
  int count = 0;
  for (Item* item = run; item; item = item->next) {
    const float length = storedLength(item);
    if (length > lmax) {
      lmax = length;
      longest = item;
    }
    lmin = std::min(lmin, length);
    lsum += length;
    ++count;
  }
  if (lmax > kDominantShare * lsum && lmax > kDominantLength) {
    Point2D mid;
    itemMidpoint(*longest, mid);
    for (Point2D p : {curveItemStart(*longest), mid, curveItemEnd(*longest)}) {
      if (offsetFrom(arc, p) > kPointTolerance) return longest;
    }
  }
  if (!keep) return nullptr;
  if (count < 2 || (count <= 3 && lmax > kLongItem)) return longest;
  return lmin > kLongItem ? longest : nullptr;
}

void fitArcsOverRuns(Item* list, float tolerance, bool keep) {
  const float longRun = tolerance > 1.0f ? 15.0f * tolerance : 15.0f * float(std::sqrt(double(tolerance)));
  Item* scan = list;
  while (scan) {
    LineItem* s = asLine(scan);
    if (!s || (keep && s->marker == kKeepItemMarker)) {
      scan = scan->next;
      continue;
    }
    RunFit best;
    const LineItem* bestLast = nullptr;
    const LineItem* last = s;
    int count = 1;
    while (const LineItem* next = asLine(last->next)) {
      RunFit fit;
      if (!fitRun(s, next, count + 1, tolerance, keep, longRun, &fit)) break;
      best = fit;
      bestLast = next;
      last = next;
      ++count;
    }
    if (!bestLast) {
      scan = scan->next;
      continue;
    }
    LineItem* runLast = const_cast<LineItem*>(bestLast);
    Item* after = runLast->next;
    runLast->next = nullptr;
    if (Item* kept = dominantItemOfRun(keep, s, best.arc)) {
      runLast->next = after;
      // Starting again at the run's own first item would find the same run.
      scan = kept == s ? s->next : kept;
      continue;
    }
    Item* absorbed = s->next;
    s->next = after;
    freeItemList(&absorbed);
    s->geometry = best.arc;
    normaliseSegment(s->geometry);
    flattenArcItem(s);
    if (keep) s->marker = 0;
    scan = s->next;
  }
}

void mergeContinuingItemsBothWays(Item* list, float tolerance) {
  if (!list) return;
  Item* forward = copyItemList(list);
  mergeContinuingItems(forward, tolerance, 1);
  Item* backward = copyItemList(list);
  reverseItemList(&backward);
  mergeContinuingItems(backward, tolerance, 1);
  reverseItemList(&backward);

  Item* before = nullptr;  // the item of forward before f
  Item* f = forward;
  Item* b = backward;
  while (f && b) {
    if (sameElementPath(*f, *b)) {
      before = f;
      f = f->next;
      b = b->next;
      continue;
    }
    // Both merges go on until their current items end at one point.
    Item* stretchFirst = f;
    const Point2D from = curveItemStart(*f);
    double lengthF = itemLength(f);
    double lengthB = itemLength(b);
    while (f && b && !pointsCoincide(curveItemEnd(*f), curveItemEnd(*b))) {
      if (lengthF < lengthB) {
        f = f->next;
        if (f) lengthF += itemLength(f);
      } else {
        b = b->next;
        if (b) lengthB += itemLength(b);
      }
    }
    if (!f || !b) break;
    const Point2D to = curveItemEnd(*f);
    // The list's own items over the same stretch.
    const Item* ownFirst = list;
    while (ownFirst && !pointsCoincide(curveItemStart(*ownFirst), from)) ownFirst = ownFirst->next;
    const Item* ownLast = ownFirst;
    while (ownLast && !pointsCoincide(curveItemEnd(*ownLast), to)) ownLast = ownLast->next;
    if (!ownFirst || !ownLast) break;
    Item* rest = f->next;
    f->next = nullptr;
    Item* replaced = stretchFirst;
    Item* own = copyItem(ownFirst);
    Item* head = own;
    if (takeOverItem(stretchFirst, own)) {
      head = stretchFirst;
      replaced = stretchFirst->next;
      freeItem(&own);
    } else if (before) {
      before->next = own;
    } else {
      forward = own;
    }
    freeItemList(&replaced);
    Item* tail = head;
    for (const Item* item = ownFirst; item != ownLast;) {
      item = item->next;
      tail->next = copyItem(item);
      tail = tail->next;
    }
    tail->next = rest;
    before = tail;
    f = rest;
    b = b->next;
  }

  if (takeOverItem(list, forward)) {
    Item* old = list->next;
    list->next = forward->next;
    forward->next = nullptr;
    freeItemList(&old);
    freeItem(&forward);
  } else {
    freeItemList(&forward);
  }
  freeItemList(&backward);
}

}  // namespace engine
