// Tubes of four folds solved as quadrilaterals.
#include "fold/solver/paired_fold_solver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/paired_design_alignment.h"

namespace fold {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kRightAngle = 1.5707964f;
constexpr float kShortDiagonal = 0.01f;
constexpr float kNoWidth = 1e-6f;

float clampedAcos(float x) {
  return std::acos(std::clamp(x, -1.0f, 1.0f));
}

// The distance of the point from the fold's line.
float distanceFromLine(const Fold* fold, engine::Point2D p) {
  const float dx = fold->end.x - fold->start.x, dy = fold->end.y - fold->start.y;
  const float len = engine::hypotLength(fold->end - fold->start);
  if (len < kNoWidth) return engine::hypotLength(p - fold->middle);
  return std::fabs((p.x - fold->start.x) * dy - (p.y - fold->start.y) * dx) / len;
}

bool bounds(const Fold* fold, const Face* face) {
  return face && (fold->face1 == face || fold->face2 == face);
}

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

namespace {

constexpr float kHeldBend = 0.78539807f;  // 45 degrees

bool isBend(const Fold* fold) {
  return fold && fold->kind == 2;
}

// The last fold-linked mate of the tube's slots, in ring order from the
// driving slot; null when none.
Mate* lastSlotMate(const GroupEntry& entry, int32_t driver) {
  Mate* last = nullptr;
  for (int32_t k = 0; k < 4; ++k)
    if (Mate* m = entry.slots[(driver + k) % 4]->mate) last = m;
  return last;
}

// The designs of the tube's targets and folds, in slot order, the largest
// first when there are several.
std::vector<SceneDesign*> tubeDesigns(const GroupEntry& entry) {
  std::vector<SceneDesign*> designs;
  auto add = [&](SceneDesign* d) {
    if (d && std::find(designs.begin(), designs.end(), d) == designs.end()) designs.push_back(d);
  };
  for (int32_t s = 0; s < 4; ++s) add(entry.slots[s]->design);
  for (int32_t s = 0; s < 4; ++s) add(entry.group->folds[s]->design);
  if (designs.size() > 1) {
    int32_t index = 0;
    float size = 0.0f;
    (void)pickLargestDesign(designs, &index, &size);
    if (index > 0 && index < static_cast<int32_t>(designs.size()))
      std::rotate(designs.begin(), designs.begin() + index, designs.begin() + index + 1);
  }
  return designs;
}

// The first design of the tube runs its special closures itself.
bool tubeHasClosures(const GroupEntry& entry) {
  const SceneDesign* first = entry.slots[0]->design ? entry.slots[0]->design : entry.group->folds[0]->design;
  return first && first->closureData;
}

constexpr float kAngleFloor = 0.0001745329f;  // 0.01 degree

// Closes the tube onto its mate from the corners; 1 closed (or an answer
// that would flatten a corner, which keeps the corners as they were), 0 not.
int32_t closeOntoMate(engine::EngineContext* workspace, const std::array<const Fold*, 4>& folds,
                      const GroupEntry& entry, int32_t driver, const std::vector<SceneDesign*>& designs,
                      std::array<float, 4>* corners) {
  std::array<PairedCorner, 4> ring{};
  bool allAbove = true;
  for (int32_t k = 0; k < 4; ++k) {
    const FoldTarget* t = entry.slots[(driver + k) % 4];
    ring[k] = PairedCorner{const_cast<Fold*>(folds[k]), folds[k]->design, t->mate, (*corners)[k]};
    allAbove = allAbove && std::fabs((*corners)[k]) > kAngleFloor;
  }
  const bool closed = alignPairedDesigns(workspace, &ring, designs);
  int32_t above = 0;
  for (const PairedCorner& c : ring) above += std::fabs(c.angle) > kAngleFloor ? 1 : 0;
  if (allAbove && above < 4) return 1;
  for (int32_t k = 0; k < 4; ++k) (*corners)[k] = ring[k].angle;
  return closed ? 1 : 0;
}

}  // namespace

float cornerAngleOfFold(const Fold* fold, float u) {
  const FoldGroup* pair = fold && fold->design ? findFoldGroupOfFold(fold->design, fold) : nullptr;
  if (!pair || pair->kind != 4) return u;
  return u > 0.0f ? 2.0f * (u - kPi) + kPi : 2.0f * (u + kPi) - kPi;
}

float foldAngleOfCorner(const Fold* fold, float q) {
  const FoldGroup* pair = fold && fold->design ? findFoldGroupOfFold(fold->design, fold) : nullptr;
  if (!pair || pair->kind != 4) return q;
  return q > 0.0f ? (q - kPi) / 2.0f + kPi : (q + kPi) / 2.0f - kPi;
}

int32_t solvePairedFoldGroup(engine::EngineContext* workspace, int32_t mode, const GroupEntry& entry,
                             std::array<float, 16>* out) {
  const FoldGroup* g = entry.group;
  if (!g || g->foldCount < 4) return 0;
  for (int32_t s = 0; s < 4; ++s)
    if (!entry.slots[s] || !g->folds[s]) return 0;
  int32_t driver = 0;
  for (int32_t s = 1; s < 4; ++s)
    if (entry.slots[s]->state > entry.slots[driver]->state) driver = s;
  std::array<float, 4> sides{};
  std::array<const Fold*, 4> folds{};
  for (int32_t k = 0; k < 4; ++k) {
    folds[k] = g->folds[(driver + k) % 4];
    sides[k] = panelWidth(g->folds[(driver + k + 3) % 4], g->folds[(driver + k) % 4],
                          g->folds[(driver + k + 1) % 4]);
  }
  float theta = cornerAngleOfFold(folds[0], entry.slots[driver]->angle);
  // Squaring (mode 1) starts from a right angle and, when the opposite
  // panels nearly match, averages the driver with the corner across the
  // longer-differing pair.
  int32_t averaging = -1;
  if (mode == 1) {
    theta = kRightAngle;
    const float caliper = folds[0]->design ? folds[0]->design->caliper : 0.0f;
    const float u = std::fabs(sides[2] - sides[0]), v = std::fabs(sides[1] - sides[3]);
    const float pair = u > v ? sides[1] + sides[3] : sides[0] + sides[2];
    if (!(std::min(u, v) > 0.02f * pair + 2.0f * caliper)) averaging = u > v ? 1 : 3;
  }
  std::array<float, 4> corners{};
  if (!solveFoldTriangle(sides, theta, &corners)) return 0;
  // A bend never folds below 45 degrees: the smallest one is held there and
  // the others follow.
  int32_t held = -1;
  float least = 1000.0f;
  for (int32_t k = 0; k < 4; ++k) {
    const float magnitude = std::fabs(corners[k]);
    if (isBend(folds[k]) && magnitude < least) least = magnitude, held = k;
  }
  if (held >= 0 && least < kHeldBend) {
    std::array<float, 4> turned{}, result{};
    for (int32_t k = 0; k < 4; ++k) turned[k] = sides[(held + k) % 4];
    if (!solveFoldTriangle(turned, corners[held] < 0.0f ? -kHeldBend : kHeldBend, &result)) return 0;
    for (int32_t k = 0; k < 4; ++k) corners[(held + k) % 4] = result[k];
  }
  if (averaging > 0) {
    const float mean = (corners[0] + corners[averaging]) / 2.0f;
    if (!solveFoldTriangle(sides, mean, &corners)) return 0;
  }
  int32_t result = 1;
  if (Mate* mate = lastSlotMate(entry, driver); mate && !tubeHasClosures(entry)) {
    // The tube's mate closes it onto the design (or panel) it ties to; the
    // folds get their own angles back once the answer is known.
    std::array<float, 4> saved{};
    for (int32_t k = 0; k < 4; ++k) saved[k] = folds[k]->angle;
    const std::vector<SceneDesign*> designs = tubeDesigns(entry);
    result = closeOntoMate(workspace, folds, entry, driver, designs, &corners);
    for (int32_t pass = 0; averaging > 0 && result == 1 && pass < 4; ++pass) {
      const float difference = std::fabs(corners[0] - corners[averaging]);
      if (!solveFoldTriangle(sides, (corners[0] + corners[averaging]) / 2.0f, &corners)) break;
      result = closeOntoMate(workspace, folds, entry, driver, designs, &corners);
      if (difference < 0.01f) break;
    }
    for (int32_t k = 0; k < 4; ++k) const_cast<Fold*>(folds[k])->angle = saved[k];
    if (mode == 2) result = 1;
  }
  if (result != 1) return 0;
  for (int32_t k = 0; k < 4; ++k) (*out)[(driver + k) % 4] = foldAngleOfCorner(folds[k], corners[k]);
  return 1;
}

}  // namespace fold
