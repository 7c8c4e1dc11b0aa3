/*
 * Helps annotation commands compare text: one function turns an angle by half a turn when that
 * brings it close to a reference, the other folds paragraph lines one by one into a running
 * summary.
 */
#include "engine/geometry/annotation_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDegree = 0.01745329f;
}  // namespace

// With x 0.1, y 3.2 and tolerance 0.1 the angles are about 3.1 apart, but x + pi is 3.24, within
// 0.04 of y, so the turned angle is returned. Otherwise x comes back unchanged, not normalised.
float flipAngleTowards(float x, float y, float tolerance) {
  if (std::fabs(normalizeAngle(x - y)) > tolerance && std::fabs(normalizeAngle(x + kPi - y)) <= tolerance)
    return normalizeAngle(x + kPi);
  return x;
}

// The first line sets the reference values and later ones are compared with it, not with their
// predecessor. Flags are only ever set, so one deviating line marks the paragraph; start each
// paragraph with a fresh summary.
void accumulateParagraphLine(const TextItem& line, ParagraphSummary* s) {
  const TextPlacement& p = line.placement;
  s->count += 1;
  if (s->count == 1) {
    s->firstPosition = p.position;
    s->lineHeight = p.height;
    s->widest = p.width;
    s->size = p.size;
    s->angle = p.angle;
    s->slant = p.slant;
    s->font = line.typeCode;
    s->justification = line.justification;
    s->widthScale = line.widthScale;
    s->expand = line.expand;
    s->offset = Point2D{};
    return;
  }
  if (std::fabs(normalizeAngle(p.angle - s->angle)) > kDegree) s->differs[1] = 1;
  if (std::fabs(p.size - s->size) > 0.01f * s->size) s->differs[2] = 1;
  if (line.typeCode != s->font) s->differs[3] = 1;
  if (std::fabs(normalizeAngle(p.slant - s->slant)) > kDegree) s->differs[5] = 1;
  if (std::fabs(line.widthScale - s->widthScale) > 0.01f) s->differs[6] = 1;
  if (std::fabs(line.expand - s->expand) > kPointTolerance) s->differs[7] = 1;
  if (line.justification != s->justification) s->differs[9] = 1;
  // Justification is split into a column (remainder by 3) and a row (quotient by 3), and the
  // position is shifted by half widths and heights to the first line's anchor. From 0 to 4 at
  // angle 0, h is -1 and g is 1: half a width left, half a height up.
  const float h = float(s->justification % 3 - line.justification % 3);
  const float g = float(line.justification / 3 - s->justification / 3);
  const float a = p.angle;
  const Point2D moved{p.position.x + h * std::cos(a) * p.width / 2.0f - g * std::sin(a) * p.height / 2.0f,
                      p.position.y + h * std::sin(a) * p.width / 2.0f + g * std::cos(a) * p.height / 2.0f};
  s->widest = std::max(s->widest, p.width);
  s->offset = moved - s->firstPosition;
  // Measures the offset at right angles to the first line, positive downwards: at angle 0 an
  // offset of (0, -10) gives 10. For a third line that is halved to 5, the average spacing so far.
  const float down = s->offset.x * std::sin(s->angle) - s->offset.y * std::cos(s->angle);
  s->lineSpacing = s->count >= 3 ? down / float(s->count - 1) : down;
}

}  // namespace engine
