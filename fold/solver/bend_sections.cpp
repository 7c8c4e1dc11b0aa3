/*
 * Supplies the plane directions and the board normals along a section of bend points. One function
 * lists the unit pieces between points and the side directions at each point, another carries a
 * plane vector into 3D through a pair of basis vectors, and the last writes the normals on both
 * sides of each point. A section of n points has n - 1 pieces, and that number is checked against
 * a fixed limit before work arrays are filled.
 */
#include "fold/solver/bend_sections.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "fold/model/bend_data.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/fold_group_order.h"

namespace fold {

namespace {

constexpr float kSamePoint = engine::kPointTolerance;
constexpr float kShortSide2 = 0.1f;  // squared length of a side too short to use
constexpr float kFlatBasis = 1e-5f;  // determinant of a basis too flat to solve in
constexpr float kSmallCross = 0.1f;
constexpr float kLeastShare = 0.3f;


}  // namespace

bool bendSectionDirections(const Fold& fold, const BendPoint* section, int32_t count, int32_t index,
                           engine::Point2D* directions, engine::Point2D* firstSides, engine::Point2D* secondSides) {
  foldCheck(count - 1 > kMaxBendSectionPieces, "bendsect");
  indexCheck(index, count, "bendsect");
  for (int32_t i = 0; i + 1 < count; ++i) {
    engine::Point2D u;
    float distance = 0.0f;
    engine::unitVectorBetween(section[i].position, section[i + 1].position, u, distance);
    // Coinciding points have no direction, so their piece becomes the zero vector instead of a
    // scaled-up rounding error.
    directions[i] = distance < kSamePoint ? engine::Point2D{} : u;
  }
  engine::Point2D d;
  float length = 0.0f;
  engine::unitVectorBetween(fold.start, fold.end, d, length);
  engine::Point2D p{-d.y, d.x};
  // Turns the perpendicular of the fold's chord to the side on which the first rib at index lies.
  if (engine::dotProduct(p, section[index].ribFirst) < 0.0f) p = {-p.x, -p.y};
  const engine::Point2D second = section[index].ribSecond;
  // The rib at index decides for the whole section: if its second rib is shorter than about 0.32,
  // every second side becomes the opposite of the first.
  const bool oppositeSides = engine::dotProduct(second, second) < kShortSide2;
  for (int32_t i = 0; i < count; ++i) {
    firstSides[i] = section[i].ribFirst;
    secondSides[i] = oppositeSides ? engine::Point2D{-firstSides[i].x, -firstSides[i].y} : section[i].ribSecond;
  }
  // The square hinge kind ignores the ribs and uses the perpendicular at every point; the result
  // tells the caller so.
  if (fold.kind != kSquareHingeKind) return false;
  for (int32_t i = 0; i < count; ++i) {
    firstSides[i] = p;
    secondSides[i] = {-p.x, -p.y};
  }
  return true;
}

float combineByCoefficients(engine::Point2D first, engine::Point2D second, engine::Point2D target,
                            const engine::Point3D& u, const engine::Point3D& v, engine::Point3D* result) {
  // Solves target = a first + b second by Cramer's rule and applies a and b to u and v. With first
  // (1, 0), second (0, 1) and target (3, 4), a is 3 and b is 4. A basis too flat to divide by
  // gives u alone.
  const float det = engine::crossProduct(first, second);
  if (std::fabs(det) < kFlatBasis) {
    *result = u;
    return engine::normalize3D(result);
  }
  const float a = engine::crossProduct(target, second) / det;
  const float b = engine::crossProduct(first, target) / det;
  *result = a * u + b * v;
  return engine::normalize3D(result);
}

void bendSectionNormals(const SceneDesign* design, const Fold& fold, BendEnd* section, bool update,
                        const engine::Point2D* pieces, const engine::Point2D* firstBases,
                        const engine::Point2D* secondBases, const engine::Point3D* firstBases3D,
                        const engine::Point3D* secondBases3D) {
  if (!section || !section->points || section->pointCount < 1) return;
  // A closure's hinge fold keeps the normals it has, unless its bend is mostly degenerate.
  if (hookIsHingeFoldOfClosure(design, &fold) && !bendMostlyDegenerate(&fold)) return;
  const int32_t count = section->pointCount;
  foldCheck(count - 1 > kMaxBendSectionPieces, "bendnorm");
  BendPoint* points = section->points;
  if (!update) {
    for (int32_t j = 0; j < count; ++j) {
      points[j].normalFirst = firstBases3D[j];
      points[j].normalSecond = secondBases3D[j];
    }
    return;
  }
  FoldWorkArray<engine::Point3D, kMaxBendSectionPieces> directions3D("bendnorm");
  for (int32_t i = 0; i + 1 < count; ++i) directions3D[i] = points[i + 1].position3D - points[i].position3D;
  for (int side = 0; side < 2; ++side) {
    const engine::Point2D* bases = side == 0 ? firstBases : secondBases;
    const engine::Point3D* bases3D = side == 0 ? firstBases3D : secondBases3D;
    for (int32_t j = 0; j < count; ++j) {
      const engine::Point2D s = side == 0 ? points[j].ribFirst : points[j].ribSecond;
      int32_t g = 0;
      // Measures the rib against the piece it leans towards: the one ahead when it points forward,
      // else the one behind. The first point has only the piece ahead and the last only the one
      // behind.
      if (j > 0) g = j + 1 < count && engine::dotProduct(s, pieces[j]) >= 0.0f ? j : j - 1;
      if (count < 2) continue;  // no piece to measure against
      const engine::Point2D b = bases[j], p = pieces[g];
      float c = engine::crossProduct(b, p);
      if (std::fabs(c) < kSmallCross) c = kSmallCross;
      // Expresses the rib as k1 b + k2 p. With b (0, 1), p (1, 0) and rib (0.6, 0.8), c is -1, k1
      // is 0.8 and k2 is 0.6. The lower limit on k1 keeps a rib almost along the piece from losing
      // its side.
      const float k1 = std::max(engine::crossProduct(s, p) / c, kLeastShare);
      const float k2 = engine::crossProduct(b, s) / c;
      engine::Point3D n = k1 * bases3D[j] + k2 * directions3D[g];
      (void)engine::normalize3D(&n);
      (side == 0 ? points[j].normalFirst : points[j].normalSecond) = n;
    }
  }
}

}  // namespace fold
