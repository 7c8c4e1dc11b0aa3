#pragma once
// Where two items of any curve kind meet: straight lines, circular arcs and
// cubic Beziers. Pairs of lines and arcs go to the segment intersection
// (segment_intersection.h); a pair with a Bezier is solved on the items'
// curve forms (curves.h): both curves are cut into pieces monotone in x and
// y, piece pairs are pruned by their end-point boxes, and each remaining
// pair is solved by Newton steps, with a second solver for curves that
// touch or run along each other.
//
// Hits are kept in the caller's list of kMaxCurveHits, sorted along the
// first item, each point at most once (within 0.005); a parameter is 0 at
// an item's start and 1 at its end (along the length for lines and arcs).
#include <cstdint>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/geometry/curves.h"

namespace engine {

inline constexpr int kMaxCurveHits = 8;

// One meeting point and its parameter on each item.
struct CurveHit {
  Point2D point;
  float t1 = 0.0f;
  float t2 = 0.0f;
};

// The work record of one intersection: the items, the caller's hit list,
// the curve forms, the windows of the tangent solver's follow-up search,
// whether the curves were found to run along each other (which ends the
// search) and whether hits outside [0, 1] move onto the item's end.
struct CurveIntersection {
  const Item* first = nullptr;
  const Item* second = nullptr;
  int16_t* count = nullptr;
  CurveHit* hits = nullptr;
  CurveForm formA;
  CurveForm formB;
  float t1Low = 0.0f;
  float t1High = 1.0f;
  float t2Low = 0.0f;
  float t2High = 1.0f;
  bool overlap = false;
  bool clamp = false;
};

// Hits of two lines, arcs or Beziers (other kinds give none). Lines and
// arcs: with a tolerance above 0.005 the unbounded crossing kept within the
// tolerance beyond the ends; otherwise the snapping segment solver. Returns
// the count, also stored through count.
int intersectCurves(const Item& a, const Item& b, float tolerance, int16_t& count, CurveHit hits[kMaxCurveHits]);
// intersectCurves with the tolerance 0.005.
int intersectItems(const Item& a, const Item& b, int16_t& count, CurveHit hits[kMaxCurveHits]);
// Hits of B with A extended: a line across B's box, an arc to its full
// circle (a Bezier as it is). t1 still refers to A itself: hits on the
// extension have t1 below 0 or above 1.
int intersectItemsAll(const Item& a, const Item& b, int16_t& count, CurveHit hits[kMaxCurveHits]);
// Adds a hit in t1 order: moved onto the item's end when clamping is on and
// a parameter lies outside [0, 1]; left out when its point coincides with
// the hit before or after it or the list is full.
void insertCurveHit(float t1, float t2, Point2D point, CurveIntersection& record);
// Parameters in (0, 1) where the curve turns in x or y, ascending: none for
// a line, the quadrant crossings of an arc, the roots of x' and y' of a
// cubic. At most 6.
void monotoneSplitParams(const CurveForm& form, int& count, float values[6]);
// Appends the roots of a t^2 + b t + c strictly between 1e-6 and 0.999999
// to values[count..] (the larger-sign root first), advancing count.
void quadraticRootsInUnit(float a, float b, float c, int& count, float* values);

}  // namespace engine
