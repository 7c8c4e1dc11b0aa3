/*
 * Places the bend points of closure folds in 3D and then gives the rows on a shared face their
 * directions. setBendPoints maps each point's flat distance along the bend to a place on a 3D
 * segment. alignBendRowDirections reads those 3D positions, so both folds must have been placed
 * before it runs. It finds the two rows through the face's curve data and uses their flat
 * positions to decide how they pair up.
 */
#include "fold/closure_styles/bend_rows.h"

#include <cmath>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

// Compares each axis separately, so the tolerance is a square around the point and not a circle.
bool coincide2D(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) < engine::kPointTolerance && std::fabs(a.y - b.y) < engine::kPointTolerance;
}

// The first and last bend points of the whole bend.
bool bendExtent(const BendData& bend, const BendPoint** first, const BendPoint** last) {
  *first = *last = nullptr;
  // Empty ends are skipped and the last filled one wins, so both results are set or both stay
  // null. The second bound keeps the index inside the fixed array.
  for (int e = 0; e < bend.endCount && e < kMaxBendEnds; ++e) {
    const BendEnd& end = bend.ends[size_t(e)];
    if (end.pointCount < 1 || !end.points) continue;
    if (!*first) *first = &end.points[0];
    *last = &end.points[end.pointCount - 1];
  }
  return *first != nullptr;
}

// Whether the face is the side of the fold's bend whose directions are the
// first ones.
bool isFirstSide(const Fold* fold, const Face* face) {
  // The near face recorded in the bend data takes precedence over the fold's own.
  const Face* first = fold->bendData && fold->bendData->nearFace ? fold->bendData->nearFace : fold->nearFace;
  return face == first;
}

void setRowDirection(BendPoint& point, bool firstSlot, const Point3D& direction) {
  (firstSlot ? point.rib3DFirst : point.rib3DSecond) = direction;
}

}  // namespace

void setBendPoints(Fold* fold, float turn, const Point3D& start, const Point3D& end,
                   const engine::Frame3D& frame) {
  if (!fold || !fold->bendData) return;
  BendData& bend = *fold->bendData;
  // The rebuild mark, like the axis frame and the face marks below, is set even when the bend has
  // no points yet.
  bend.rebuild = 1;
  const BendPoint* first = nullptr;
  const BendPoint* last = nullptr;
  if (bendExtent(bend, &first, &last)) {
    const Point2D origin = first->position;
    const float length = engine::hypotLength(last->position - first->position);
    Point2D d{0.0f, 0.0f};
    if (length > 0.0f) d = {(last->position.x - origin.x) / length, (last->position.y - origin.y) / length};
    // A row from (10, 0) to (0, 0) has d = (-1, 0); with turn 0 the product is -1, so it runs
    // against the turn.
    const bool against = d.x * std::cos(turn) + d.y * std::sin(turn) < 0.0f;
    for (int e = 0; e < bend.endCount && e < kMaxBendEnds; ++e) {
      BendEnd& row = bend.ends[size_t(e)];
      for (int32_t i = 0; row.points && i < row.pointCount; ++i) {
        // With length 10, a point 3 from the origin has share 0.3 and is placed with 0.3 when
        // against, else with 0.7. At zero length every share is 0 and all points fall on one end.
        const float share =
            length > 0.0f ? engine::hypotLength(row.points[i].position - origin) / length : 0.0f;
        engine::lerpPoint3D(start, end, against ? share : 1.0f - share, &row.points[i].position3D);
      }
    }
  }
  fold->axisFrame = frame;
  for (Face* face : {fold->nearFace, fold->farFace})
    if (face) face->recompute = 1;
}

void alignBendRowDirections(Fold* first, Fold* second) {
  if (!first || !second) return;
  // Only the near face is tested for being shared. The far face is taken unchecked, and the entry
  // search below confirms that both folds meet on it.
  Face* face =
      (first->nearFace && (first->nearFace == second->nearFace || first->nearFace == second->farFace))
          ? first->nearFace
          : first->farFace;
  if (!face || !face->curveData) return;
  FaceCurveData& curve = *face->curveData;
  BendEnd* row1 = nullptr;
  BendEnd* row2 = nullptr;
  for (int32_t k = 0; k < curve.entryCount && k < kMaxCurveEntries && !row1; ++k) {
    CurveEntry& entry = curve.entries[size_t(k)];
    if (!entry.endA || !entry.endB) continue;
    if (entry.foldA == first && entry.foldB == second) {
      // Whichever way round the entry lists the folds, row1 belongs to the first fold and row2 to
      // the second.
      row1 = entry.endA;
      row2 = entry.endB;
    } else if (entry.foldA == second && entry.foldB == first) {
      row1 = entry.endB;
      row2 = entry.endA;
    }
  }
  if (!row1 || !row2 || !row1->points || !row2->points || row1->pointCount < 1 || row2->pointCount < 1)
    return;
  const BendPoint& s1 = row1->points[0];
  const BendPoint& e1 = row1->points[row1->pointCount - 1];
  const BendPoint& s2 = row2->points[0];
  const BendPoint& e2 = row2->points[row2->pointCount - 1];
  const BendPoint* a = &s1;
  const BendPoint* b = &s2;
  bool opposite = false;
  // Where two ends meet there is no direction between them, so the other ends are used. Starts
  // meeting at (0, 0), with ends at (0, 10) and (10, 0), give the direction between those ends.
  if (coincide2D(s1.position, s2.position)) {
    a = &e1;
    b = &e2;
  } else if (coincide2D(s1.position, e2.position)) {
    a = &e1;
    b = &s2;
    opposite = true;
  } else if (coincide2D(e1.position, s2.position)) {
    a = &s1;
    b = &e2;
    opposite = true;
  } else if (!coincide2D(e1.position, e2.position)) {
    // No ends meet here, so the sign of the dot product tells whether the rows run opposite ways.
    const float dot = (e1.position.x - s1.position.x) * (e2.position.x - s2.position.x) +
                      (e1.position.y - s1.position.y) * (e2.position.y - s2.position.y);
    if (dot < 0.0f) {
      opposite = true;
      b = &e2;
    }
  }
  Point3D u{}, w{};
  // One direction serves the whole row; it is not worked out per pair of points.
  engine::unitVectorBetween3D(a->position3D, b->position3D, &u);
  engine::unitVectorBetween3D(b->position3D, a->position3D, &w);
  const bool firstSlot1 = isFirstSide(first, face);
  const bool firstSlot2 = isFirstSide(second, face);
  // Point i of the first row and its partner of the second.
  for (int32_t i = 0; i < row1->pointCount; ++i) {
    setRowDirection(row1->points[i], firstSlot1, u);
    // With five points in each row and opposite order, point 1 pairs with point 3. The range check
    // covers rows of different length.
    const int32_t j = opposite ? row2->pointCount - 1 - i : i;
    if (j >= 0 && j < row2->pointCount) setRowDirection(row2->points[j], firstSlot2, w);
  }
  engine::setIdentity3D(&face->frame);
}

}  // namespace fold
