// Balancing the twist of five-fold gusset corners (gusset_twist_balance.h).
#include "fold/closure_styles/gusset_twist_balance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/closure_styles/corner_geometry.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/solver/placement_passes.h"

namespace fold {
namespace {

constexpr float kGapTolerance = engine::kPointTolerance;
constexpr float kSmallestStep = engine::kPointTolerance;
// The cap ends the search even when the moves keep swapping back and forth without closing the
// gap.
constexpr int kMostMoves = 12;
constexpr float kHalfRootTwo = 0.70710677f;
constexpr float kDegrees = 57.29578f;

// Returns a reference into the fold, so assigning to it changes the fold itself. Any side other
// than 0 means layerDepth.
float& layerValue(Fold* fold, int32_t side) {
  return side == 0 ? fold->layerOffset : fold->layerDepth;
}

// An index of -1, or one past either the slots or the group's own count, gives null, so callers
// can pass role indices unchecked and test the result.
Fold* groupFold(const FoldGroup* group, int32_t index) {
  if (index < 0 || index >= kFoldGroupSlots || index >= group->foldCount) return nullptr;
  return group->folds[static_cast<size_t>(index)];
}

// The far end of fold `end` stood off across it towards the in-fold's face,
// in 3D through the frame of its second face.
bool flapPoint(const SceneDesign* design, const FoldGroup* group, const Fold* infold, const Fold* end,
               engine::Point3D* out) {
  // Without a second face there is no frame to place the point with; out is then left as it was.
  if (!end->face2) return false;
  engine::Point2D p;
  float value = 0.0f;
  foldEndOffset(design, group, infold, end, &p, &value);
  engine::transformPoint2DTo3D(p, end->face2->frame, out);
  return true;
}

engine::Point3D gapBetween(const engine::Point3D& c, const engine::Point3D& d) {
  return c - d;
}

int signOf(float v) {
  return v > 0.0f ? 1 : v < 0.0f ? -1 : 0;
}

}  // namespace

float twistLimit(float angle, int32_t side) {
  static constexpr float kGrid[4] = {0, 45, 90, 180};
  static constexpr float kSide0[4] = {0.3f, 0.6f, 0.8f, 0.8f};
  static constexpr float kSide1[4] = {0.0f, 0.5f, 0.8f, 0.8f};
  const float* values = side == 0 ? kSide0 : kSide1;
  const float degrees = std::fabs(angle) * kDegrees;
  // Picks the grid interval holding the angle; the last is 90 to 180, so k + 1 stays within the
  // tables. At 67.5 degrees k is 1 and t is 0.5, giving 0.7 for side 0 and 0.65 for side 1.
  const int k = degrees >= 90.0f ? 2 : degrees >= 45.0f ? 1 : 0;
  // The cap holds angles beyond 180 degrees at the last table value instead of running on past it.
  const float t = std::min(1.0f, (degrees - kGrid[k]) / (kGrid[k + 1] - kGrid[k]));
  return (1.0f - t) * values[k] + t * values[k + 1];
}

void makeTwistHandles(Fold* fold, TwistHandle* side0, TwistHandle* side1) {
  // The half angle tilts the two vectors evenly between the fold's faces. For a unit direction
  // they are unit length and at right angles: at angle 0, v0 lies in the flat plane across the
  // fold and v1 points straight along z.
  const float c = std::cos(fold->angle / 2.0f);
  const float s = std::sin(fold->angle / 2.0f);
  const float dx = fold->direction.x, dy = fold->direction.y;
  const engine::Point3D v0{-dy * c, dx * c, s};
  const engine::Point3D v1{dy * s, -dx * s, c};
  engine::Frame3D turn;  // the rotation of the first face's frame only
  if (fold->face1) turn.rotation = fold->face1->frame.rotation;
  *side0 = TwistHandle{fold, 0, 0, {}, twistLimit(fold->angle, 0)};
  *side1 = TwistHandle{fold, 1, 0, {}, twistLimit(fold->angle, 1)};
  engine::transformVector3D(v0, turn, &side0->vector);
  engine::transformVector3D(v1, turn, &side1->vector);
}

void balanceGussetTwist(engine::EngineContext* workspace, SceneDesign* design, FoldGroup* corner) {
  if (!design || !corner) return;
  Fold* a = groupFold(corner, corner->roleIndexA);
  Fold* b = groupFold(corner, corner->roleIndexB);
  Fold* c = groupFold(corner, corner->roleIndexC);
  // D is the slot mirrored from C about slot 2: C in slot 1 puts D in slot 3. A result outside the
  // group comes back null and ends the balance below.
  Fold* d = groupFold(corner, 4 - corner->roleIndexC);
  const Fold* m = groupFold(corner, corner->infoldIndex);
  if (!a || !b || !c || !d || !m || !c->face2 || !d->face2) return;
  const float r = kHalfRootTwo * design->caliper;

  // Starting from zero makes the result independent of values left by an earlier balance. The
  // faces must be placed again before the gap is measured, since it is read from their frames.
  for (Fold* f : {a, b, c, d}) f->layerOffset = f->layerDepth = 0.0f;
  placeAllFaces(workspace, design);
  engine::Point3D pc, pd;
  // Measures from the current face frames, so it is only meaningful after a placement. The ignored
  // results cannot be false, as both second faces were tested above.
  const auto currentGap = [&]() {
    (void)flapPoint(design, corner, m, c, &pc);
    (void)flapPoint(design, corner, m, d, &pd);
    return gapBetween(pc, pd);
  };
  engine::Point3D gap = currentGap();
  // Board without thickness has nothing to balance, and r is a divisor below. The return comes
  // after the reset, so the four folds keep zero layer values.
  if (r <= 0.0f) return;

  // The vectors are computed once, from the frames of the first placement, and are not refreshed
  // as the moves turn the faces.
  std::array<TwistHandle, 8> handles;
  {
    size_t h = 0;
    for (Fold* f : {a, b, c, d}) {
      makeTwistHandles(f, &handles[h], &handles[h + 1]);
      h += 2;
    }
  }

  for (int move = 0; move < kMostMoves; ++move) {
    const float size = length(gap);
    if (size < kGapTolerance) break;
    const engine::Point3D u{gap.x / size, gap.y / size, gap.z / size};
    TwistHandle* best = nullptr;
    float bestStep = 0.0f;
    for (TwistHandle& h : handles) {
      // Turns the gap's share along the handle into board thicknesses. With a gap of 0.1 straight
      // along the vector and r 0.05 the step is 2; direction starts at 0, so it becomes -2, and a
      // limit of 0.8 cuts it to -0.8 from a value of 0.
      float step = engine::dotProduct3D(u, h.vector) * size / r;
      if (!h.direction) step = -step;
      const float t = layerValue(h.fold, h.side);
      if (t + step > h.limit) step = h.limit - t;
      if (t + step < -h.limit) step = -h.limit - t;
      // Steps are compared after clamping, so a handle already at its limit offers 0 and loses to
      // one with room left. On a tie the earlier handle stays.
      if (!best || std::fabs(step) > std::fabs(bestStep)) {
        best = &h;
        bestStep = step;
      }
    }
    // Ends the search when the remaining steps are too small to matter, as when the useful handles
    // sit at their limits.
    if (!best || std::fabs(bestStep) <= kSmallestStep) break;

    float& value = layerValue(best->fold, best->side);
    const float old = value;
    value = old + bestStep;
    placeAllFaces(workspace, design);
    placeAllFaces(workspace, design);
    engine::Point3D moved = currentGap();
    const engine::Point3D change = gapBetween(moved, gap);
    // A change with no part along the vector has sign 0 and also counts as the wrong way. From 0.2
    // with a step of 0.5 the second try goes to -0.3, within the limit, and is kept without
    // another test.
    if (signOf(engine::dotProduct3D(change, best->vector)) != signOf(bestStep)) {
      // The move pushed the ends apart: go the other way instead.
      value = std::clamp(old - bestStep, -best->limit, best->limit);
      // The flip lasts for the rest of this balance, so later steps of this handle start with the
      // sign that was learned here.
      best->direction = best->direction ? 0 : 1;
      placeAllFaces(workspace, design);
      placeAllFaces(workspace, design);
      moved = currentGap();
    }
    gap = moved;
  }
}

void averageGussetTwists(engine::EngineContext* workspace, SceneDesign* design) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || block->blockType == kMilkCartonType) return;
  // The clamp also turns a negative count into no entries.
  const int16_t entries = std::clamp<int16_t>(block->qnclosure, 0, kMaxFiveFoldClosures);
  for (int16_t e = 0; e < entries; ++e) {
    FiveFoldClosure& entry = block->closures[static_cast<size_t>(e)];
    if (entry.closureType != kGussetClosure || entry.flapSide < 2 || !entry.mainfold[0]) continue;
    struct Slot {
      float offset = 0.0f, depth = 0.0f;
      int32_t count = 0;
    };
    std::array<Slot, 2> mains{}, sides{};
    // Each new value weighs as much as all before it together. Two corners give a plain mean, but
    // 0.2, 0.4 and 0.8 give 0.3 and then 0.55, so the order of corners matters from the third on.
    const auto take = [](Slot* slot, const Fold* fold) {
      if (slot->count == 0) {
        slot->offset = fold->layerOffset;
        slot->depth = fold->layerDepth;
      } else {
        slot->offset = 0.5f * slot->offset + 0.5f * fold->layerOffset;
        slot->depth = 0.5f * slot->depth + 0.5f * fold->layerDepth;
      }
      ++slot->count;
    };
    const int32_t corners = std::clamp(entry.n5folds, 0, kClosureCorners);
    for (int32_t j = 0; j < corners; ++j) {
      FoldGroup* group = entry.foldGroups[static_cast<size_t>(j)];
      if (!group) continue;
      // Balancing a corner resets its folds, including those shared with the corner before, so the
      // values must be taken right after it and stored only once all corners are done.
      balanceGussetTwist(workspace, design, group);
      if (const Fold* a = groupFold(group, group->roleIndexA))
        take(&mains[a == entry.mainfold[1] ? 1 : 0], a);
      if (const Fold* b = groupFold(group, group->roleIndexB))
        take(&sides[b == entry.sidefold[1] ? 1 : 0], b);
    }
    // A slot that no corner filled still writes its zeros. The faces are not placed after storing,
    // so a caller that needs their frames must place them first.
    const auto store = [](Fold* fold, const Slot& slot) {
      if (!fold) return;
      fold->layerOffset = slot.offset;
      fold->layerDepth = slot.depth;
    };
    store(entry.mainfold[0], mains[0]);
    store(entry.mainfold[1], mains[1]);
    store(entry.sidefold[0], sides[0]);
    store(entry.sidefold[1], sides[1]);
  }
}

}  // namespace fold
