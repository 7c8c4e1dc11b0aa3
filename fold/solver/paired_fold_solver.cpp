// Tubes of four folds solved as quadrilaterals.
#include "fold/solver/paired_fold_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRightAngle = 1.5707964f;
constexpr float kShortDiagonal = 0.01f;
constexpr float kNoWidth = 1e-6f;

float clampedAcos(float x) { return std::acos(std::clamp(x, -1.0f, 1.0f)); }

// The distance of the point from the fold's line.
float distanceFromLine(const Fold* fold, engine::Point2D p) {
  const float dx = fold->end.x - fold->start.x, dy = fold->end.y - fold->start.y;
  const float len = std::hypot(dx, dy);
  if (len < kNoWidth) return std::hypot(p.x - fold->middle.x, p.y - fold->middle.y);
  return std::fabs((p.x - fold->start.x) * dy - (p.y - fold->start.y) * dx) / len;
}

bool bounds(const Fold* fold, const Face* face) { return face && (fold->face1 == face || fold->face2 == face); }

// The width of the panel from fold `from` to fold `to`: the distance between
// their lines when a face lies between them; else (the panel that closes the
// tube onto its joint) the width of the face beyond `from`, away from `prev`.
float panelWidth(const Fold* prev, const Fold* from, const Fold* to) {
  const bool shared = bounds(to, from->face1) || bounds(to, from->face2);
  if (shared || !prev) return distanceFromLine(from, to->middle);
  const Face* beyond = bounds(prev, from->face1) ? from->face2 : from->face1;
  float width = 0.0f;
  for (const engine::Item* item = beyond ? beyond->outline : nullptr; item; item = item->next) {
    width = std::max(width, distanceFromLine(from, engine::itemStartPointValue(item)));
    width = std::max(width, distanceFromLine(from, engine::lineEndPointValue(item)));
  }
  return width;
}

}  // namespace

bool solveFoldTriangle(const std::array<float, 4>& e, float theta, std::array<float, 4>* corners) {
  for (float side : e)
    if (!(side > kNoWidth)) return false;
  const float d = std::hypot(e[3] - e[0] * std::cos(theta), e[0] * std::sin(theta));
  float f = kRightAngle, g = kRightAngle, h = kRightAngle, l = kRightAngle;
  if (d >= kShortDiagonal) {
    f = clampedAcos((e[2] * e[2] + d * d - e[1] * e[1]) / (2.0f * e[2] * d));
    g = clampedAcos((e[1] * e[1] + d * d - e[2] * e[2]) / (2.0f * e[1] * d));
    h = clampedAcos((e[3] * e[3] + d * d - e[0] * e[0]) / (2.0f * e[3] * d));
    l = clampedAcos((e[0] * e[0] + d * d - e[3] * e[3]) / (2.0f * e[0] * d));
  }
  const float sign = theta < 0.0f ? -1.0f : 1.0f;
  (*corners)[0] = theta;
  (*corners)[1] = sign * (l + g);
  (*corners)[2] = sign * (kPi - f - g);
  (*corners)[3] = sign * (h + f);
  return true;
}

int32_t solvePairedFoldGroup(const GroupEntry& entry, std::array<float, 16>* out) {
  const FoldGroup* g = entry.group;
  if (!g || g->foldCount < 4) return 0;
  for (int32_t s = 0; s < 4; ++s)
    if (!entry.slots[s] || !g->folds[s]) return 0;
  int32_t driver = 0;
  for (int32_t s = 1; s < 4; ++s)
    if (entry.slots[s]->state > entry.slots[driver]->state) driver = s;
  std::array<float, 4> sides{};
  for (int32_t k = 0; k < 4; ++k)
    sides[k] = panelWidth(g->folds[(driver + k + 3) % 4], g->folds[(driver + k) % 4], g->folds[(driver + k + 1) % 4]);
  std::array<float, 4> corners{};
  if (!solveFoldTriangle(sides, entry.slots[driver]->angle, &corners)) return 0;
  for (int32_t k = 0; k < 4; ++k) (*out)[(driver + k) % 4] = corners[k];
  return 1;
}

}  // namespace fold
