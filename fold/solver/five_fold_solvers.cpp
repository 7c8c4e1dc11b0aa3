// Five-fold vertices solved from two known folds.
#include "fold/solver/five_fold_solvers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/vertex_solvers.h"

namespace fold {
namespace {

using engine::Point3D;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kDegree = 0.01745329f;
// Largest closure error at which a candidate still counts as a closed vertex.
constexpr float kClosed = 0.03f;
constexpr float kOpenCost = 17.45329f;    // 1000 degrees
constexpr float kWrongSign = 26.179936f;  // 1500 degrees
// A cosine this little beyond 1 is taken as rounding and clamped; a larger one means the spherical
// triangle cannot exist.
constexpr float kSplitTolerance = 1.00005f;

// fmod keeps the sign of its argument, so a negative remainder gets a full turn added: -90 degrees
// becomes 270.
float wrapPositive(float a) {
  a = std::fmod(a, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}

// Brings 270 degrees to -90, while exactly pi, a flat fold, stays positive.
float wrapSigned(float a) {
  a = wrapPositive(a);
  return a > kPi ? a - kTwoPi : a;
}

float clampedAcos(float x) {
  return std::acos(std::clamp(x, -1.0f, 1.0f));
}

// The second modulo is needed because % keeps the sign in C++: -1 gives 4, not -1.
size_t pos(int32_t p) {
  return static_cast<size_t>(((p % 5) + 5) % 5);
}

// The angle at `at` between the great arcs towards a and towards b.
float arcAngle(const Point3D& at, const Point3D& a, const Point3D& b) {
  // The normals of the two great-circle planes enclose the wanted angle. It carries no sign, which
  // is why the solvers try both signs of it.
  Point3D na, nb;
  engine::crossProduct3D(at, a, &na);
  engine::crossProduct3D(at, b, &nb);
  const float la = std::sqrt(engine::dotProduct3D(na, na)), lb = std::sqrt(engine::dotProduct3D(nb, nb));
  // An arc towards the same or the opposite point has no direction, so the angle is given as 0
  // instead of dividing by zero.
  if (la < 1e-7f || lb < 1e-7f) return 0.0f;
  return clampedAcos(engine::dotProduct3D(na, nb) / (la * lb));
}

// The arrays are indexed by position, counted from the start slot, while the group's folds and the
// entry's slots are indexed by absolute slot; pos(start + k) converts. Sector k lies between
// positions k and k + 1.
struct FiveFoldVertex {
  const FoldGroup* group = nullptr;
  std::array<Fold*, 5> folds{};  // by position
  std::array<float, 5> sines{}, cosines{};
  std::array<float, 5> references{};
};

// The folds, sectors and references from the start position; false when a
// fold or a slot is missing.
bool readVertex(const GroupEntry& entry, int32_t start, SolveOutput* out, FiveFoldVertex* v) {
  const FoldGroup& g = *entry.group;
  if (std::min<int32_t>(g.foldCount, kGroupEntrySlots) != 5) return false;
  bool solvedBefore = false;
  // One non-zero stored angle is enough to make the group's angles the references; otherwise the
  // angles asked for in the slots serve.
  for (size_t k = 0; k < 5; ++k) solvedBefore = solvedBefore || g.angles[k] != 0.0f;
  v->group = &g;
  for (int32_t k = 0; k < 5; ++k) {
    const size_t slot = pos(start + k);
    // On this exit the output may already hold the angles of earlier positions.
    if (!g.folds[slot] || !entry.slots[slot]) return false;
    v->folds[static_cast<size_t>(k)] = g.folds[slot];
    (*out)[static_cast<size_t>(k)] = entry.slots[slot]->angle;
    v->references[static_cast<size_t>(k)] =
        wrapPositive(solvedBefore ? g.angles[slot] : entry.slots[slot]->angle);
  }
  vertexSectorAngles(g.kind, v->folds, g.vertex, 0, v->sines, v->cosines);
  return true;
}

float closureFrom(const FiveFoldVertex& v, const std::array<float, 5>& a, int32_t position) {
  return vertexClosureError(*v.group, v.folds, position, a);
}

// Needs fold 0 to be present, so callers must check the folds first.
SceneDesign* designOf(const GroupEntry& entry) {
  return entry.group->folds[0]->design;
}

// The kind-12 hold and ease rules: whether the two special folds keep their
// references, the references eased towards the limits.
bool kind12Hold(const FoldGroup& g, int32_t start, const SolveOutput& out, FiveFoldVertex* v) {
  // The limits in entries 6 and 7 are in degrees and the solver's angles in radians, hence the
  // division below.
  const float l6 = g.angles[6], l7 = g.angles[7];
  const float p = out[pos(g.slotB)] / kDegree, r = out[pos(g.slotC)] / kDegree;
  // With both limits at 90, hold covers 89.1 to 93.1 degrees and ease 89.1 to 100.1. Hold lies
  // inside ease, so references that are held have been eased first.
  bool hold = p > l6 - 0.9f && p < l6 + 3.1f && r > l7 - 0.9f && r < l7 + 3.1f;
  bool ease = p > l6 - 0.9f && p < l6 + 10.1f && r > l7 - 0.9f && r < l7 + 10.1f;
  if (l6 < 80.0f || l7 < 80.0f) hold = ease = false;
  if (l6 > 95.0f && l7 > 95.0f) return false;
  if (ease) {
    // Must stay the same formula as in solveFiveFoldVertex, which reads these references back when
    // the hold applies.
    const size_t other = pos(9 - start - g.slotD), d = pos(g.slotD), a = pos(g.slotA);
    // The larger excess over its limit leads. With limits of 90, p at 96 and r at 92, the second
    // branch gives x = 3.5 degrees and sets the other reference to 92, as 1.5446162 is 88.5
    // degrees.
    if (r - l7 > p - l6) {
      const float x = ((r - l7) * 0.5f + 0.5f) * kDegree;
      v->references[other] = x;
      v->references[d] = x + 1.5446162f;
      v->references[a] = x;
    } else {
      const float x = ((p - l6) * 0.5f + 0.5f) * kDegree;
      v->references[d] = x;
      v->references[other] = x + 1.5446162f;
      v->references[a] = v->references[d];
    }
  }
  return hold;
}

// The position (from `start`, 2 to 4) of the fold that runs straight on
// from the fold at `position` through the group's vertex; -1 when none.
int32_t straightOn(const FoldGroup& g, int32_t start, int32_t position) {
  const auto away = [&](const Fold* f, float* x, float* y) {
    // The end farther from the vertex gives the direction, so it does not matter which way round
    // the fold is drawn.
    const float ds = engine::hypotLength(f->start - g.vertex);
    const float de = engine::hypotLength(f->end - g.vertex);
    const engine::Point2D far = ds > de ? f->start : f->end;
    const float l = std::max(engine::hypotLength(far - g.vertex), 1e-6f);
    *x = (far.x - g.vertex.x) / l;
    *y = (far.y - g.vertex.y) / l;
  };
  float dx = 0.0f, dy = 0.0f;
  away(g.folds[pos(start + position)], &dx, &dy);
  int32_t best = -1;
  float bestDot = -0.9999f;  // within about 0.8 degrees of straight
  // Positions 0 and 1 are the given folds, so the continuation is sought among the remaining
  // three.
  for (int32_t k = 2; k < 5; ++k) {
    float x = 0.0f, y = 0.0f;
    away(g.folds[pos(start + k)], &x, &y);
    const float dot = dx * x + dy * y;
    if (dot < bestDot) bestDot = dot, best = k;
  }
  return best;
}

// Kinds 13 and 14 without the tuck-in flag, and kind 13's tuck-in closing
// fold below 101.6 degrees: the closure's positions set directly. True when
// the group is done.
bool closureShortcut(GroupEntry* entry, int32_t start, bool tuckIn, SolveOutput* out, bool beforeSectors) {
  const FoldGroup& g = *entry->group;
  if (beforeSectors) {
    // The closing fold must be one of the two given ones: slot 0 with start 4 is at position 1 and
    // passes, with start 2 it is at position 3 and does not.
    if (g.kind != 13 || g.closureFlag || !tuckIn || (g.slotC - start + 5) % 5 > 1) return false;
    const float closing = (*out)[pos(g.slotC - start)];
    // At a closing angle of 90 degrees the slotA fold gets 0, at 100 degrees -14.14.
    if (!(closing < 101.6f * kDegree)) return false;
    (*out)[pos(g.slotB)] = closing;
    (*out)[pos(g.slotD)] = 1.0471975e-5f;
    (*out)[pos(g.slotA)] = (closing - kHalfPi) * -1.414f;
    return true;
  }
  if ((g.kind != 13 && g.kind != 14) || tuckIn) return false;
  // Pi is flat. Kind 14 ends with these three values, while kind 13 goes on to replace some of
  // them.
  for (size_t k = 2; k < 5; ++k) (*out)[k] = kPi;
  if (g.kind == 13) {
    const int32_t p = (5 - start) % 5;  // where absolute slot 0 stands
    // A row fold driving the corner while the body fold beside it is free:
    // the corner folds along the straight line through the vertex, the row
    // fold's continuation with it, the others flat. The driver keeps the
    // angle asked of it.
    if (p <= 1 && entry->slots[0]->state == kTargetFree &&
        entry->slots[pos(start + 1 - p)]->state != kTargetFree) {
      const size_t driver = static_cast<size_t>(1 - p);
      (*out)[static_cast<size_t>(p)] = kPi;
      // With start 0 and slot 1 asked for 60 degrees, slot 0 goes flat and the fold opposite slot
      // 1 takes 60. Without such a fold the remaining three stay flat.
      if (const int32_t k = straightOn(g, start, static_cast<int32_t>(driver)); k >= 0)
        (*out)[static_cast<size_t>(k)] = (*out)[driver];
      return true;
    }
    // Otherwise slot 0 drives: slotD's fold copies its angle and the other given fold is
    // flattened.
    if (p <= 1) {
      (*out)[pos(g.slotD)] = (*out)[static_cast<size_t>(p)];
      (*out)[static_cast<size_t>(1 - p)] = kPi;
    }
  }
  return true;
}

}  // namespace

// Takes the folds at positions 0 and 1 as given and solves positions 2 to 4. The given folds fix
// the directions of folds 2 and 4, and fold 3 closes a spherical triangle between them. Answers 0
// when no such triangle exists, by which time the output may hold the slots' angles.
int32_t solveFiveFoldVertex(GroupEntry* entry, int32_t start, SolveOutput* out) {
  FoldGroup& g = *entry->group;
  if (std::min<int32_t>(g.foldCount, kGroupEntrySlots) != 5) return 0;
  // Has to come before designOf and the kind rules below, which use folds and slots without
  // checking them.
  for (size_t k = 0; k < 5; ++k)
    if (!g.folds[k] || !entry->slots[k]) return 0;
  SceneDesign* design = designOf(*entry);
  hookResetClosureFoldMarks(design);
  if (g.kind == 12) g.folds[2]->broken = 1;  // face placement does not cross it
  if (g.kind == 14) g.folds[3]->broken = 1;
  const bool tuckIn = hookTuckIn(design);
  // Must precede readVertex, which copies the slot's angle into the output.
  if (g.kind == 13 && tuckIn) entry->slots[0]->angle = kHalfPi;
  FiveFoldVertex v;
  if (!readVertex(*entry, start, out, &v)) return 0;
  // The two calls exclude each other: the first acts only with the tuck-in flag, the second only
  // without it.
  if (closureShortcut(entry, start, tuckIn, out, true)) return 1;
  if (closureShortcut(entry, start, tuckIn, out, false)) return 1;

  const auto& s = v.sines;
  const auto& c = v.cosines;
  const float r0 = (*out)[0], r1 = (*out)[1];
  // Unit directions of the folds, with fold 0 on the x axis and fold 1 in the xy plane. A given
  // angle of pi lays its neighbours flat: f4 becomes (c[4], -s[4], 0).
  const Point3D f0{1.0f, 0.0f, 0.0f};
  const Point3D f1{c[0], s[0], 0.0f};
  const Point3D f2{s[1] * s[0] * std::cos(r1) + c[1] * c[0], c[1] * s[0] - s[1] * c[0] * std::cos(r1),
                   std::sin(r1) * s[1]};
  const Point3D f4{c[4], std::cos(r0) * s[4], std::sin(r0) * s[4]};
  const float cosE = engine::dotProduct3D(f2, f4);
  // Sector 2 or 3 is close to 0 or 180 degrees, and the law of cosines below would divide by
  // almost nothing.
  if (std::fabs(s[2] * s[3]) < 1e-5f) return 0;
  float tolerance = 1.001f;
  if (g.kind == 13) tolerance = 1.1f;
  if (g.kind == 12 && g.angles[6] > 95.0f && g.angles[7] > 95.0f) tolerance = 1.002f;
  // Spherical law of cosines for the angle at fold 3. With sectors 2 and 3 at 90 degrees and folds
  // 2 and 4 lying 60 degrees apart, it gives 0.5, so 60 degrees.
  float c3 = (cosE - c[2] * c[3]) / (s[2] * s[3]);
  if (std::fabs(c3) > tolerance) return 0;
  c3 = std::clamp(c3, -1.0f, 1.0f);
  const float sinE = std::sqrt(std::max(0.0f, 1.0f - cosE * cosE));
  float t2 = 0.0f, t4 = 0.0f;
  // Folds 2 and 4 coincide or are opposite, so the angles at them are undefined and stay 0;
  // sectors 2 and 3 must then match.
  if (sinE < 1e-5f) {
    if (!(std::fabs(c[2] - c[3]) < 1e-5f)) return 0;
  } else {
    const float b2 = (c[3] - cosE * c[2]) / (sinE * s[2]);
    const float b4 = (c[2] - cosE * c[3]) / (sinE * s[3]);
    if (std::fabs(b2) > tolerance || std::fabs(b4) > tolerance) return 0;
    t2 = clampedAcos(b2);
    t4 = clampedAcos(b4);
  }
  const float g2 = arcAngle(f2, f1, f4), g4 = arcAngle(f4, f2, f0);
  // Kept above zero so that the two signs of fold 3 remain distinct, near 0 and near a full turn
  // once wrapped.
  const float n3 = std::max(clampedAcos(c3), 1e-5f);

  // Runs before the candidates are costed because it may shift the references they are measured
  // against.
  const bool hold = g.kind == 12 && g.stage < 3 && kind12Hold(g, start, *out, &v);
  const size_t other = pos(9 - start - g.slotD), sD = pos(g.slotD), sA = pos(g.slotA);
  std::array<float, 5> best{};
  float bestCost = 2000.0f, bestError = 0.0f;
  bool found = false;
  // The four sign choices put the triangle of folds 2, 3 and 4 on either side and add or subtract
  // the angles towards the given folds.
  for (int32_t b = 0; b < 4; ++b) {
    const float sa = b < 2 ? 1.0f : -1.0f, sb = b % 2 == 0 ? 1.0f : -1.0f;
    std::array<float, 5> a{(*out)[0], (*out)[1], 0.0f, 0.0f, 0.0f};
    a[2] = sb * t2 + sa * g2;
    a[3] = sb * n3;
    a[4] = sb * t4 + sa * g4;
    float cost = 0.0f;
    // The difference is not taken round the circle: against a reference of 90 degrees, -90 counts
    // as 270 and is 180 away, which favours the side the fold was on.
    for (size_t k = 2; k < 5; ++k) cost += std::fabs(wrapPositive(a[k]) - v.references[k]);
    float e0 = closureFrom(v, a, 0), e1 = closureFrom(v, a, 1);
    if (g.kind == 12) {
      if (g.stage < 3) {
        // Before stage 3 slotA's fold should not be positive nor the other two clearly negative;
        // from stage 3 on, slotA's should not be negative. Three differences total less than
        // 18.85, so this penalty outweighs them.
        if (a[sA] > 0.0f || a[other] < -2.0f * kDegree || a[sD] < -2.0f * kDegree) cost += kWrongSign;
      } else {
        if (e0 > 5e-4f) {
          std::array<float, 5> flipped = a;
          flipped[other] = -flipped[other];
          const float f0e = closureFrom(v, flipped, 0), f1e = closureFrom(v, flipped, 1);
          if (f0e + f1e < e0 + e1) a = flipped, e0 = f0e, e1 = f1e;
        }
        if (a[sA] < 0.0f) cost += kWrongSign;
      }
    }
    // The penalties rank candidates but do not reject them, so an open one can still win when none
    // closes.
    if (e0 > kClosed || e1 > kClosed) cost += kOpenCost;
    if (cost < bestCost) {
      bestCost = cost;
      best = a;
      bestError = e0 + e1;
      found = true;
    }
  }
  if (!found) return 0;
  for (size_t k = 2; k < 5; ++k) best[k] = wrapSigned(best[k]);
  if (g.kind == 12 && bestError > engine::kPointTolerance)
    refineGroupAngles(g, v.folds, best, static_cast<int32_t>(sD), static_cast<int32_t>(other));
  for (size_t k = 2; k < 5; ++k) (*out)[k] = best[k];
  if (g.kind == 12) {
    for (int32_t k = 2; k < 5; ++k) entry->slots[pos(start + k)]->state = kTargetSolvedUnchanged;
    // Applied last, so that the held references replace the solved and refined angles.
    if (hold) {
      (*out)[sD] = wrapSigned(v.references[sD]);
      (*out)[other] = wrapSigned(v.references[other]);
      if (v.folds[sA]->reversed) (*out)[sA] = -(*out)[other];
    }
  }
  if (g.kind == 14 && start <= 1) {
    const float closing = hookKind14ClosureAngle(design, &g);
    bool present = false;
    const ClosureRecordFlags flags = hookClosureRecord(design, hookClosureIndexOfGroup(design, &g), &present);
    if (closing > 0.0f && present && flags.follow) {
      // These are the positions of absolute slots 2 and 4: 2 and 4 with start 0, 1 and 3 with
      // start 1.
      const size_t p = pos(7 - start), q = pos(9 - start);
      // The closing angle is in degrees and without a direction; it turns negative only when both
      // angles were negative.
      const bool negate = (*out)[p] < 0.0f && (*out)[q] < 0.0f;
      (*out)[p] = (*out)[q] = (negate ? -closing : closing) * kDegree;
    }
  }
  return 1;
}

// Takes positions 0 and 2 as given and solves 1, 3 and 4. The arcs across the two given folds and
// sector 3 form a triangle of folds 1, 3 and 4; the angles of the two outer triangles are then
// added to or taken from its own.
int32_t solveFiveFoldVertexSplit(GroupEntry* entry, int32_t start, SolveOutput* out) {
  FiveFoldVertex v;
  if (!readVertex(*entry, start, out, &v)) return 0;
  const auto& s = v.sines;
  const auto& c = v.cosines;
  const float r0 = (*out)[0], r2 = (*out)[2];
  // With sectors 0 and 4 at 60 degrees and fold 0 flat, this is -0.5, an arc of 120 degrees; with
  // fold 0 at angle 0 the arc shrinks to nothing.
  const float cosD1 = std::cos(r0) * s[0] * s[4] + c[0] * c[4];
  const float cosD2 = std::cos(r2) * s[1] * s[2] + c[1] * c[2];
  if (std::fabs(cosD1) > kSplitTolerance || std::fabs(cosD2) > kSplitTolerance) return 0;
  const float sinD1 = std::sqrt(std::max(0.0f, 1.0f - cosD1 * cosD1));
  const float sinD2 = std::sqrt(std::max(0.0f, 1.0f - cosD2 * cosD2));
  constexpr float kThin = 5e-5f;
  auto ratio = [](float num, float den, float fallback) {
    return std::fabs(den) < 1e-12f ? fallback : num / den;
  };
  // A vanishing arc has no direction, so the middle triangle's angles fall back to pi and the
  // outer ones, from k4 on, to 0.
  const float x4 = sinD1 < kThin ? -1.0f : ratio(cosD2 - c[3] * cosD1, s[3] * sinD1, -1.0f);
  const float x1 = sinD1 < kThin || sinD2 < kThin ? -1.0f : (c[3] - cosD2 * cosD1) / (sinD2 * sinD1);
  const float x3 = sinD2 < kThin ? -1.0f : ratio(cosD1 - c[3] * cosD2, s[3] * sinD2, -1.0f);
  const float k4 = sinD1 < kThin ? 1.0f : ratio(c[0] - c[4] * cosD1, s[4] * sinD1, 1.0f);
  const float k1 = sinD1 < kThin ? 1.0f : ratio(c[4] - c[0] * cosD1, s[0] * sinD1, 1.0f);
  const float m1 = sinD2 < kThin ? 1.0f : ratio(c[2] - c[1] * cosD2, s[1] * sinD2, 1.0f);
  const float m3 = sinD2 < kThin ? 1.0f : ratio(c[1] - c[2] * cosD2, s[2] * sinD2, 1.0f);
  for (float x : {x4, x1, x3, k4, k1, m1, m3})
    if (std::fabs(x) > kSplitTolerance) return 0;
  const float X4 = clampedAcos(x4), X1 = clampedAcos(x1), X3 = clampedAcos(x3);
  const float K4 = clampedAcos(k4), K1 = clampedAcos(k1), M1 = clampedAcos(m1), M3 = clampedAcos(m3);
  std::array<float, 5> best{};
  float bestCost = 2000.0f;
  bool found = false;
  for (int32_t b = 0; b < 4; ++b) {
    const float sa = b < 2 ? 1.0f : -1.0f, sb = b % 2 == 0 ? 1.0f : -1.0f;
    std::array<float, 5> a{(*out)[0], 0.0f, (*out)[2], 0.0f, 0.0f};
    a[1] = sa * K1 + X1 + sb * M1;
    a[3] = sb * M3 + X3;
    a[4] = sa * K4 + X4;
    float cost = 0.0f;
    for (size_t k : {size_t(1), size_t(3), size_t(4)})
      cost += std::fabs(wrapPositive(a[k]) - v.references[k]);
    // Closure is tested from position 0 alone here, where the other solver also tests position 1.
    if (closureFrom(v, a, 0) > kClosed) cost += kOpenCost;
    if (cost < bestCost) {
      bestCost = cost;
      best = a;
      found = true;
    }
  }
  if (!found) return 0;
  // Positions 0 and 2 keep the angles they were given.
  for (size_t k : {size_t(1), size_t(3), size_t(4)}) (*out)[k] = wrapSigned(best[k]);
  return 1;
}

}  // namespace fold
