/*
 * Geometric queries over folds and faces: which folds border a face, where a fold's ends, middle
 * and tangent lie, which faces sit on its sides, and how flat points map into 3D. Fold selection
 * is a pipeline that gathers candidates, removes overlapping ones and may then reduce the list to
 * one long bridge fold. Mapping into 3D goes through a per-fold frame kept in the face's curve
 * data and found by the fold's index there. The overlap test and the arc tangent both read the
 * fold's stored middle, so that point must be current before either is used.
 */
#include "fold/placement/solver_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_subtraction.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

constexpr int16_t kOutOfWalk = 1;
constexpr int16_t kBridgeFold = 101;
constexpr int32_t kMirroredPair = 4;

int16_t firstLineType(const Fold* fold) { return engine::itemLineType(fold->lineItems); }

// Folds without elements are measured as the straight chord from start to end.
float foldLength(const Fold* fold) {
  return fold->lineItems ? engine::itemListLength(fold->lineItems) : engine::pointDistance(fold->start, fold->end);
}

// The distance from the point to the fold's elements (its line without).
float distanceToFold(Point2D p, const Fold* fold) {
  if (fold->lineItems) return engine::distanceToList(p, fold->lineItems);
  const float dx = fold->end.x - fold->start.x, dy = fold->end.y - fold->start.y;
  const float l2 = dx * dx + dy * dy;
  // A zero-length line gives t = 0, so the distance is taken to its start and no division by zero
  // occurs.
  float t = l2 > 0.0f ? ((p.x - fold->start.x) * dx + (p.y - fold->start.y) * dy) / l2 : 0.0f;
  // Clamping keeps the nearest point on the segment: a point beyond either end is measured to that
  // end, not to the extended line.
  t = std::clamp(t, 0.0f, 1.0f);
  return engine::pointDistance(p, Point2D{fold->start.x + t * dx, fold->start.y + t * dy});
}

// The two cases differ in strictness: a plain line needs both ends within 0.1 of the outline,
// while for a fold with elements one element whose midpoint is that close is enough.
bool liesAlongOutline(const Fold* fold, const Face* face) {
  if (!face->outline) return false;
  if (!fold->lineItems)
    return engine::distanceToList(fold->start, face->outline) < 0.1f &&
           engine::distanceToList(fold->end, face->outline) < 0.1f;
  for (const engine::Item* item = fold->lineItems; item; item = item->next) {
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    if (engine::distanceToList(middle, face->outline) < 0.1f) return true;
  }
  return false;
}

// A fold that names the face as its own is decided here and never reaches the outline test. It is
// refused only when it is marked out of walk, its group role is not 4 and the face is a sub-face.
// Other folds count if they lie along the outline.
bool bordersFace(const SceneDesign* design, const Fold* fold, const Face* face) {
  (void)design;
  if (fold->face1 == face || fold->face2 == face)
    return !(fold->broken == kOutOfWalk && fold->groupRole != 4 && face->kind == kSubFace);
  return liesAlongOutline(fold, face);
}

// Only outline elements of type 1 or 261 are measured. With none of them the result stays 1e10,
// which fails the closeness tests in liesOn.
float distanceToCuts(Point2D p, const Face* face) {
  float nearest = 1e10f;
  for (const engine::Item* item = face->outline; item; item = item->next) {
    const int16_t type = engine::itemLineType(item);
    if (type == 1 || type == 261) nearest = std::min(nearest, engine::distanceToItem(p, *item));
  }
  return nearest;
}

// Whether the shorter fold lies on the longer one.
bool liesOn(const Fold* shorter, const Fold* longer, const Face* face, float e) {
  const float d = distanceToFold(shorter->middle, longer);
  // The middle of the shorter fold must come within e of the longer one before anything else
  // matters, so e at or below zero rules out every pair.
  if (d >= e) return false;
  // The absolute value lets folds drawn in opposite directions count as parallel; for unit
  // directions 0.99 allows about 8 degrees between them.
  const float dot = std::fabs(engine::dot(shorter->direction, longer->direction));
  const bool bothEndsOn = distanceToFold(shorter->start, longer) < 0.1f && distanceToFold(shorter->end, longer) < 0.1f;
  // Nearly parallel folds that sit slightly apart overlap at once. Those that touch, cross at an
  // angle or have both ends on the longer fold are left to the test on cuts below.
  if (d > engine::kPointTolerance && dot > 0.99f && !bothEndsOn) return true;
  return distanceToCuts(shorter->start, face) < e && distanceToCuts(shorter->end, face) < e;
}

// Removes the shorter fold of each overlapping pair, editing the list in place. Without an outline
// e is no more than zero, so nothing is removed.
void dropOverlaps(const SceneDesign* design, const Face* face, std::vector<Fold*>* folds) {
  const double area = face->outline ? engine::itemListSignedArea(face->outline) : 0.0;
  const float perimeter = face->outline ? engine::itemListLength(face->outline) : 0.0f;
  const float byShape = perimeter > 0.0f ? float(area) / perimeter : 0.0f;
  // The reach is area over perimeter, capped by about two calipers. A 10 by 100 face gives 1000 /
  // 220 = 4.5, so a caliper of 0.5 caps it near 1.0; a 1 by 100 strip gives 100 / 202 = 0.495 and
  // keeps that tighter value.
  const float e = std::min(byShape, 2.0f * design->caliper + engine::kPointTolerance);
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < folds->size() && !again; ++i) {
      for (size_t j = i + 1; j < folds->size() && !again; ++j) {
        Fold* a = (*folds)[i];
        Fold* b = (*folds)[j];
        // At equal length this is false, so the later fold of the pair is the one removed.
        const bool aShorter = foldLength(a) < foldLength(b);
        Fold* shorter = aShorter ? a : b;
        if (!liesOn(shorter, aShorter ? b : a, face, e)) continue;
        // Erasing shifts the later indices, so both loops stop and the search restarts from the
        // front. Each restart has one fold fewer, which guarantees an end.
        folds->erase(folds->begin() + std::ptrdiff_t(aShorter ? i : j));
        again = true;
      }
    }
  }
}

// A bridge fold far longer than every other fold stands alone.
void keepLoneBridge(std::vector<Fold*>* folds) {
  Fold* lastBridge = nullptr;
  float longestBridge = 0.0f;
  float longestOther = 0.0f;
  bool others = false;
  for (Fold* f : *folds) {
    if (firstLineType(f) == kBridgeFold) {
      lastBridge = f;
      longestBridge = std::max(longestBridge, foldLength(f));
    } else {
      others = true;
      longestOther = std::max(longestOther, foldLength(f));
    }
  }
  // With a longest bridge of 100, other folds up to 24 leave just the bridge, while one of 25
  // keeps the whole list. A list of bridges alone is left as it is.
  if (lastBridge && others && longestOther < 0.25f * longestBridge) *folds = {lastBridge};
}

// Without curve data the caller gets a default-constructed frame, and the same holds when the
// curve has no frames. The index is checked before it is used to read the array.
engine::Frame3D curveFoldFrame(const FaceCurveData* curve, const Fold* fold) {
  engine::Frame3D frame;
  if (!curve) return frame;
  const int32_t index = foldArrayIndex(curve, fold);
  foldCheck(index < 0, "foldln3d");
  if (curve->foldFrames) frame = curve->foldFrames[index];
  return frame;
}

// The side pointer is a copy, so whatever the lookup writes through its address reaches the caller
// only as the return value.
Face* partnerFaceOnSide(const SceneDesign* design, const Fold* fold, Face* side) {
  mateFaceAcrossFold(design, fold, &side);
  return side;
}

// Walks the elements, using up half of the total length. For lengths 4 and 6 the half is 5: the
// first element takes 4, and the remaining 1 is evaluated at 1/6 of the second. The list must not
// be empty, since its head is read at once.
Point2D halfWayAlong(const engine::Item* items) {
  float half = engine::itemListLength(items) / 2.0f;
  Point2D p = engine::curveItemStart(*items);
  for (const engine::Item* item = items; item; item = item->next) {
    const float l = engine::itemLength(item);
    // The last element is accepted whatever remains, so rounding in the summed lengths can't run
    // the walk off the end; the parameter is capped at 1 for the same reason.
    if (half <= l || !item->next) {
      engine::CurveForm form;
      engine::itemToCurve(*item, form);
      engine::evalCurvePoint(form, l > 0.0f ? std::min(half / l, 1.0f) : 0.0f, p);
      return p;
    }
    half -= l;
  }
  return p;
}

}  // namespace

// Writes at most kMaxFaceFolds pointers and returns their number, so out needs that much room. The
// cap applies while gathering, before overlaps are removed, and ordinary folds take their places
// ahead of hinge folds. A null argument yields 0.
int32_t foldsOfFace(const SceneDesign* design, const Face* face, Fold** out) {
  if (!design || !face || !out) return 0;
  std::vector<Fold*> folds;
  for (Fold* f = design->folds; f && folds.size() < size_t(kMaxFaceFolds); f = f->nextFold)
    if (bordersFace(design, f, face)) folds.push_back(f);
  // Hinge folds are matched through face1 alone; neither face2 nor the outline is consulted.
  for (Fold* f = design->hingeFolds; f && folds.size() < size_t(kMaxFaceFolds); f = f->nextFold)
    if (f->face1 == face) folds.push_back(f);
  dropOverlaps(design, face, &folds);
  keepLoneBridge(&folds);
  std::copy(folds.begin(), folds.end(), out);
  return int32_t(folds.size());
}

// Picks the ends from the first source that can supply both: the closure hook, then the first and
// last points of the bend's first end, then the flat 2D line. Whichever is used, both points pass
// through the same fold frame. Either output may be null.
void foldLinePoint3D(const SceneDesign* design, const FaceCurveData* curve, const Fold* fold, bool swap,
                     Point3D* start, Point3D* end) {
  const engine::Frame3D frame = curveFoldFrame(curve, fold);
  Point3D a;
  Point3D b;
  const BendData* bend = fold->bendData;
  Point3D hingeStart, hingeEnd;
  // Both hook calls must succeed; if just one does, its point is discarded so that the two ends
  // never come from different sources.
  if (bend && hookClosureBendPoint(design, fold, 0, &hingeStart) && hookClosureBendPoint(design, fold, -1, &hingeEnd)) {
    engine::transformPoint3D(hingeStart, frame, &a);
    engine::transformPoint3D(hingeEnd, frame, &b);
  } else if (bend && bend->endCount > 0 && bend->ends[0].pointCount > 1 && bend->ends[0].points) {
    const BendEnd& e = bend->ends[0];
    engine::transformPoint3D(e.points[0].position3D, frame, &a);
    engine::transformPoint3D(e.points[e.pointCount - 1].position3D, frame, &b);
  } else {
    engine::transformPoint2DTo3D(fold->start, frame, &a);
    engine::transformPoint2DTo3D(fold->end, frame, &b);
  }
  if (swap) std::swap(a, b);
  if (start) *start = a;
  if (end) *end = b;
}

int32_t nearestCurveFoldEnd(const SceneDesign* design, const FaceCurveData* curve, int32_t mode,
                            const Point3D& point, Point3D* end3D, Point2D* end2D, int32_t* endFlag) {
  if (!curve || !curve->folds) return -1;
  // The mode names the fold to leave out: mode 1 tests folds 0 and 2. A value outside 0 to 2
  // leaves all three in.
  const bool tested[3] = {mode != 0, mode != 1, mode != 2};
  int32_t best = -1;
  float nearest = 0.0f;
  for (int32_t i = 0; i < 3 && i < curve->foldCount; ++i) {
    if (!tested[i] || !curve->folds[i]) continue;
    const Fold* fold = curve->folds[i];
    Point3D ends[2];
    foldLinePoint3D(design, curve, fold, false, &ends[0], &ends[1]);
    for (int32_t k = 0; k < 2; ++k) {
      const float d = engine::pointDistance3D(ends[k], point);
      // The first candidate is always taken, since best is still -1; after that a tie keeps the
      // earlier end. If nothing qualifies, the outputs stay untouched and -1 is returned.
      if (best >= 0 && d >= nearest) continue;
      best = i;
      nearest = d;
      if (end3D) *end3D = ends[k];
      if (end2D) *end2D = k == 0 ? fold->start : fold->end;
      if (endFlag) *endFlag = k;
    }
  }
  return best;
}

float pointTriangleDistance(const Point3D& point, const Point3D& a, const Point3D& b, const Point3D& c,
                            float limit) {
  Point3D ab;
  Point3D ac;
  engine::subtractPoints3D(a, b, &ab);
  engine::subtractPoints3D(a, c, &ac);
  Point3D n;
  engine::crossProduct3D(ab, ac, &n);
  engine::normalize3D(&n);
  Point3D ap;
  engine::subtractPoints3D(a, point, &ap);
  const float w = engine::dotProduct3D(ap, n);
  // Points farther from the plane than the limit return early with the plane distance alone. That
  // is a lower bound on the true distance, enough to tell that the limit is exceeded.
  if (std::fabs(w) > limit) return std::fabs(w);
  Point3D foot;
  engine::offsetPoint3D(point, n, -w, &foot);
  // Outward across each edge: the edge direction turned by the normal (the
  // corners run counterclockwise about n, which the triangle itself gives).
  const Point3D corners[3] = {a, b, c};
  float e = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const Point3D& p = corners[i];
    const Point3D& q = corners[(i + 1) % 3];
    Point3D edge;
    engine::subtractPoints3D(p, q, &edge);
    Point3D outward;
    engine::crossProduct3D(edge, n, &outward);
    engine::normalize3D(&outward);
    Point3D pf;
    engine::subtractPoints3D(p, foot, &pf);
    // Keeps the largest distance outside any edge line. It stays 0 when the foot is inside the
    // triangle, leaving just the plane distance. Past a corner it is the larger edge distance, not
    // the distance to the corner itself.
    e = std::max(e, engine::dotProduct3D(pf, outward));
  }
  return std::sqrt(w * w + e * e);
}

// A mirrored-pair group that lists the fold supplies both faces directly and bypasses the mate
// lookup. Otherwise the fold's own two faces are each passed through that lookup. A null fold
// gives two null faces.
void foldSideFaces(const SceneDesign* design, const Fold* fold, Face** first, Face** second) {
  Face* a = fold ? fold->face1 : nullptr;
  Face* b = fold ? fold->face2 : nullptr;
  bool paired = false;
  for (const FoldGroup* g = design && fold ? design->foldGroups : nullptr; g; g = g->next) {
    // The stored count is capped to the slot array's size so that the search can't read beyond it.
    const int32_t n = std::min<int32_t>(g->foldCount, kFoldGroupSlots);
    if (g->kind != kMirroredPair || std::find(g->folds.begin(), g->folds.begin() + n, fold) == g->folds.begin() + n)
      continue;
    // The loop goes on after a match, so the last matching group in the list decides.
    a = g->faces[0];
    b = g->faces[1];
    paired = true;
  }
  if (!paired && fold) {
    a = partnerFaceOnSide(design, fold, a);
    b = partnerFaceOnSide(design, fold, b);
  }
  if (first) *first = a;
  if (second) *second = b;
}

// Replaces b by the unit vector perpendicular to a in their common plane. As n has unit length,
// the returned length is that of a when the two aren't parallel: a = (2,0,0) and b = (3,4,0) give
// b = (0,1,0) and return 2.
float orthogonalizeAgainst3D(const engine::Point3D& a, engine::Point3D* b) {
  engine::Point3D n = engine::cross(a, *b);
  engine::normalize3D(&n);
  *b = engine::cross(n, a);
  const float length = engine::length(*b);
  engine::normalize3D(b);
  return length;
}

void recomputeFoldMidPoint(Fold* fold) {
  if (!fold || !fold->lineItems) return;
  Point2D middle = halfWayAlong(fold->lineItems);
  for (const engine::Item* item = fold->lineItems; item; item = item->next) {
    const Point2D start = engine::curveItemStart(*item);
    // Snaps the middle to an element's start when one is within 0.05, so it falls exactly on a
    // joint. Folds without elements never get here and keep their stored middle.
    if (engine::pointDistance(start, middle) < 0.05f) middle = start;
  }
  fold->middle = middle;
}

// The fold's three points are transformed but the query point is not, so it must already be in the
// transformed coordinates. The result is a unit vector, unless the chosen direction has no length.
void foldArcTangentAt(const Fold* fold, Point2D point, const engine::Transform2D& transform, Point2D* direction) {
  if (!fold || !direction) return;
  Point2D s;
  Point2D m;
  Point2D e;
  engine::transformPoint(fold->start, transform, s);
  engine::transformPoint(fold->middle, transform, m);
  engine::transformPoint(fold->end, transform, e);
  engine::SegmentGeom arc;
  engine::arcThroughThreePoints(s, m, e, arc);
  // The chord serves as the direction when the three points yield no positive radius.
  Point2D t = e - s;
  if (arc.radius > 0.0f) {
    // Across the radius, turning the way the arc sweeps.
    const Point2D r = point - arc.centre;
    t = arc.sweep >= 0.0f ? Point2D{-r.y, r.x} : Point2D{r.y, -r.x};
  }
  const float length = engine::length(t);
  if (length > 0.0f) t = {t.x / length, t.y / length};
  // The direction leads away from the nearer end into the fold. On a straight fold from (0,0) to
  // (10,0), a point at (9,0) gets (-1,0); at equal distances the start-to-end sense is kept.
  if (engine::pointDistance(point, e) < engine::pointDistance(point, s)) t = {-t.x, -t.y};
  *direction = t;
}

}  // namespace fold

namespace fold {

namespace {

constexpr float kOnLine = engine::kPointTolerance;
constexpr float kShortVector = 1e-6f;
constexpr float kTinyVector = 1e-7f;

// Normalises v when it is longer than the limit; returns its length before.
float normalizeAbove(engine::Point3D* v, float limit) {
  const float length = engine::length(*v);
  if (length > limit) {
    v->x /= length;
    v->y /= length;
    v->z /= length;
  }
  return length;
}

// The part of v perpendicular to the unit vector e.
engine::Point3D perpendicularPart(const engine::Point3D& v, const engine::Point3D& e) {
  const float along = engine::dotProduct3D(v, e);
  return {v.x - along * e.x, v.y - along * e.y, v.z - along * e.z};
}

// Sets the rotation only; callers must fill in the translation themselves.
void setRows(engine::Frame3D* f, const engine::Point3D& r0, const engine::Point3D& r1, const engine::Point3D& r2) {
  f->rotation = {{{r0.x, r0.y, r0.z}, {r1.x, r1.y, r1.z}, {r2.x, r2.y, r2.z}}};
}

// The frame of the design line: rows along AB, towards p, and their normal.
bool designLineFrame(engine::Point2D a, engine::Point2D b, engine::Point2D p, engine::Frame3D* f) {
  engine::Point2D u;
  float length = 0.0f;
  engine::unitVectorBetween(a, b, u, length);
  const float along = (p.x - a.x) * u.x + (p.y - a.y) * u.y;
  const engine::Point2D foot{a.x + along * u.x, a.y + along * u.y};
  engine::Point2D v;
  float d = 0.0f;
  engine::unitVectorBetween(foot, p, v, d);
  // Written as a negated comparison so that a NaN distance also counts as on the line.
  const bool onLine = !(d >= kOnLine);
  engine::Point3D r0;
  engine::Point3D r1;
  if (!onLine) {
    r0 = {u.x, u.y, 0.0f};
    r1 = {v.x, v.y, 0.0f};
  } else {
    engine::Point2D w;
    // With p on the line, the foot-to-p direction is unreliable. The direction from b to p becomes
    // the second row instead, and its clockwise quarter turn the first.
    engine::unitVectorBetween(b, p, w, length);
    r0 = {w.y, -w.x, 0.0f};
    r1 = {w.x, w.y, 0.0f};
  }
  engine::Point3D r2;
  // The normal's sign records which side p is on: for AB along +x, p above the line gives (0,0,1)
  // and p below gives (0,0,-1).
  engine::crossProduct3D(r0, r1, &r2);
  normalizeAbove(&r2, kTinyVector);
  setRows(f, r0, r1, r2);
  if (onLine) engine::orthonormalize3D(f);
  f->translation = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.0f};
  return onLine;
}

}  // namespace

// Builds matching frames for the flat line and the spatial one, then chains the inverse of the
// first with the second. AB thus goes to the line from pStart to pEnd, midpoint to midpoint, and
// the side of p goes towards the two side points. Returns true when p lay on AB and the substitute
// flat frame was used.
bool mapLineWithSideTo3D(engine::Point2D a, engine::Point2D b, engine::Point2D p, const engine::Point3D& pStart,
                         const engine::Point3D& pEnd, const engine::Point3D& side1, const engine::Point3D& side2,
                         engine::Frame3D* out) {
  engine::Frame3D flat;
  const bool onLine = designLineFrame(a, b, p, &flat);

  engine::Point3D e;
  engine::unitVectorBetween3D(pStart, pEnd, &e);
  engine::Point3D toS;
  engine::Point3D toT;
  engine::subtractPoints3D(pStart, side1, &toS);
  engine::subtractPoints3D(pStart, side2, &toT);
  engine::Point3D sa = perpendicularPart(toS, e);
  engine::Point3D sb = perpendicularPart(toT, e);
  // Both parts are brought to unit length before they are added, so s bisects the two sides
  // however far away each point is: (0,1,0) and (0,0,1) give (0,0.707,0.707).
  normalizeAbove(&sa, kShortVector);
  normalizeAbove(&sb, kShortVector);
  engine::Point3D s = sa + sb;
  normalizeAbove(&s, kTinyVector);
  engine::Point3D n;
  engine::crossProduct3D(e, s, &n);
  const float nLength = engine::length(n);
  if (nLength >= kOnLine) {
    normalizeAbove(&n, kTinyVector);
  } else {
    // Side directions that cancel, such as (0,1,0) and (0,-1,0), leave no usable normal. The flat
    // frame's first row then stands in as the reference for s and n.
    const engine::Point3D firstRow{flat.rotation[0][0], flat.rotation[0][1], flat.rotation[0][2]};
    engine::crossProduct3D(e, firstRow, &s);
    normalizeAbove(&s, kTinyVector);
    engine::crossProduct3D(e, s, &n);
    normalizeAbove(&n, kTinyVector);
  }
  engine::Frame3D spatial;
  setRows(&spatial, e, s, n);
  if (onLine) engine::orthonormalize3D(&spatial);
  spatial.translation = engine::midPoint(pStart, pEnd);

  engine::Frame3D inverse;
  engine::invertTransform3D(flat, &inverse);
  engine::composeTransforms3D(inverse, spatial, out);
  return onLine;
}

// Gives the two ends of a rib in 3D: base is its start point in the first fold's frame, and point
// is either its end in the second fold's frame or a step from base along the stored rib direction.
// The fraction matters only in the latter case.
void mapRibPoint(const SceneDesign* design, const Face* face, int32_t foldIndex, int32_t secondFoldIndex,
                 const Rib* ribs, float fraction, int32_t ribIndex, engine::Point3D* base, engine::Point3D* point) {
  const FaceCurveData* curve = face ? face->curveData : nullptr;
  // Missing curve data or frames count as zero folds, so the range check on the index also covers
  // them before the frames are read.
  const int32_t folds = curve && curve->foldFrames ? curve->foldCount : 0;
  indexCheck(foldIndex, folds, "ribpoint");
  foldCheck(!ribs || !ribs[ribIndex].start, "ribpoint");
  const Rib& rib = ribs[ribIndex];
  const engine::Frame3D& frame = curve->foldFrames[foldIndex];
  engine::transformPoint3D(rib.start->position3D, frame, base);
  if (rib.end && secondFoldIndex >= 0 && !hookIsClosureHingeFace(design, face)) {
    indexCheck(secondFoldIndex, folds, "ribpoint");
    engine::transformPoint3D(rib.end->position3D, curve->foldFrames[secondFoldIndex], point);
    return;
  }
  const Fold* fold = curve->folds ? curve->folds[foldIndex] : nullptr;
  // The near face, or a fold without bend data, uses the first stored direction; the face on the
  // other side uses the second.
  const bool nearSide = !fold || !fold->bendData || fold->bendData->nearFace == face;
  engine::Point3D direction;
  engine::transformVector3D(nearSide ? rib.start->rib3DFirst : rib.start->rib3DSecond, frame, &direction);
  *point = {base->x + fraction * direction.x, base->y + fraction * direction.y, base->z + fraction * direction.z};
}

}  // namespace fold
