/*
 * Takes a part's length from the curve's span and the two stored part ends, and its angle from
 * that part's own field; a missing face leaves the starting values, 0 and pi.
 */
#include "fold/designs/bend_part_measures.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "fold/model/face.h"

namespace fold {

namespace {
constexpr float kFlat = 3.1415927f;
constexpr float kLeastPartEnd = engine::kPointTolerance;
}  // namespace

float getBendPartMeasure(const Face* face, int32_t part, float* angle) {
  float turned = kFlat;
  float length = 0.0f;
  if (face && face->curveData) {
    const float whole = std::fabs(face->curveData->axis.span);
    const CurveParams* p = face->curveParams;
    if (!p) {
      length = whole;
    } else if (part == 1) {
      turned = p->part1Angle;
      // With a span of -2 and a first end of 0, part 1 is 2 long.
      length = p->part1End < kLeastPartEnd ? whole : p->part1End;
    } else if (part == 2) {
      turned = p->part2Angle;
      length = p->part2End - p->part1End;
    } else {
      turned = p->part3Angle;
      length = whole - p->part2End;
    }
  }
  if (angle) *angle = turned;
  return length;
}

}  // namespace fold
