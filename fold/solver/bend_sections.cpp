#include "fold/solver/bend_sections.h"

#include "engine/base/tolerances.h"
#include "engine/geometry/points.h"
#include "fold/model/bend_data.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"

namespace fold {

namespace {

constexpr float kSamePoint = engine::kPointTolerance;
constexpr float kShortSide2 = 0.1f;  // squared length of a side too short to use

}  // namespace

bool bendSectionDirections(const Fold& fold, const BendPoint* section, int32_t count, int32_t index,
                           engine::Point2D* directions, engine::Point2D* firstSides, engine::Point2D* secondSides) {
  foldCheck(count - 1 > kMaxBendSectionPieces, "bendsect");
  indexCheck(index, count, "bendsect");
  for (int32_t i = 0; i + 1 < count; ++i) {
    engine::Point2D u;
    float distance = 0.0f;
    engine::unitVectorBetween(section[i].position, section[i + 1].position, u, distance);
    directions[i] = distance < kSamePoint ? engine::Point2D{} : u;
  }
  engine::Point2D d;
  float length = 0.0f;
  engine::unitVectorBetween(fold.start, fold.end, d, length);
  engine::Point2D p{-d.y, d.x};
  if (engine::dotProduct(p, section[index].ribFirst) < 0.0f) p = {-p.x, -p.y};
  const engine::Point2D second = section[index].ribSecond;
  const bool oppositeSides = engine::dotProduct(second, second) < kShortSide2;
  for (int32_t i = 0; i < count; ++i) {
    firstSides[i] = section[i].ribFirst;
    secondSides[i] = oppositeSides ? engine::Point2D{-firstSides[i].x, -firstSides[i].y} : section[i].ribSecond;
  }
  if (fold.kind != kSquareHingeKind) return false;
  for (int32_t i = 0; i < count; ++i) {
    firstSides[i] = p;
    secondSides[i] = {-p.x, -p.y};
  }
  return true;
}

}  // namespace fold
