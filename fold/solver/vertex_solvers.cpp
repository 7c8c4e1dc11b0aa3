// Sector tables and the four-fold vertex solved from one angle.
#include "fold/solver/vertex_solvers.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/solver/fold_solve_work.h"

namespace fold {
namespace {

using engine::Point3D;

// Solves the fold angles where four fold lines meet by treating the sectors as sides of a
// spherical polygon, cut into two triangles by the diagonal between the driver's two neighbours.
// The sector table feeds the cosine rule, which gives unsigned angles, so the solvers try sign
// branches and keep the cheapest. solveFourFoldVertex copies the entry's angles to the output,
// picks one or two drivers, runs the branch search, the two-driver refinement or the lock-tab
// rule, and wraps the result. The closure error ranks candidates in both searches.
// prepareSingleFoldGroup calls that solver repeatedly, changing the target angle in the entry each
// time.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kNoSine = 1e-5f;
// Lets rounding push a cosine slightly past 1; clampedAcos then reads such a value as exactly 0 or
// pi.
constexpr float kCosineTolerance = 1.00005f;

// std::acos gives NaN outside -1 to 1, so cosines that overshoot by rounding are clamped first.
float clampedAcos(float x) {
  if (x >= 1.0f) return 0.0f;
  if (x <= -1.0f) return kPi;
  return std::acos(x);
}

float wrapPositive(float a) {
  // fmod keeps the sign of its argument, so a negative remainder needs one more turn: -pi/2
  // becomes 3pi/2.
  a = std::fmod(a, kTwoPi);
  return a < 0.0f ? a + kTwoPi : a;
}

// The unit direction of the fold line pointing away from the vertex.
engine::Point2D awayFrom(const Fold* fold, engine::Point2D vertex) {
  engine::Point2D from = fold->start, to = fold->end;
  const float ds = engine::hypotLength(vertex - from);
  const float de = engine::hypotLength(vertex - to);
  // After the swap `from` is the end nearer the vertex; on a tie the fold's own start stays.
  if (ds > de) std::swap(from, to);
  const float dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  // A fold of almost no length has no direction; its raw difference is returned undivided, so the
  // result is then not a unit vector.
  return len > 1e-7f ? engine::Point2D{dx / len, dy / len} : engine::Point2D{dx, dy};
}

// The angle at `at` between the great arcs towards a and towards b.
float arcAngle(const Point3D& at, const Point3D& a, const Point3D& b, float* crossLength) {
  Point3D na, nb;
  // The cross products are normals of the two great-circle planes, and the angle between them is
  // the angle at `at`. It is unsigned, 0 to pi, which is why the callers try both signs.
  engine::crossProduct3D(at, a, &na);
  engine::crossProduct3D(at, b, &nb);
  const float la = std::sqrt(engine::dotProduct3D(na, na)), lb = std::sqrt(engine::dotProduct3D(nb, nb));
  // For unit vectors this is the smaller sine of the two arcs, so a caller can refuse a corner
  // whose arc nearly vanishes.
  if (crossLength) *crossLength = std::min(la, lb);
  if (la < 1e-7f || lb < 1e-7f) return 0.0f;
  return clampedAcos(engine::dotProduct3D(na, nb) / (la * lb));
}

}  // namespace

bool vertexSectorAngles(int32_t kind, std::span<Fold* const> folds, engine::Point2D vertex, int32_t start,
                        std::span<float> sines, std::span<float> cosines) {
  const int32_t n = static_cast<int32_t>(folds.size());
  if (kind == kSyntheticVertexKind) {
    // The folds and the vertex are not read for this kind, and at most four sectors are written.
    const float fixed[4] = {0.785398f, 0.785398f, 1.5707964f, 1.5707964f};
    for (int32_t k = 0; k < 4 && k < n; ++k) {
      sines[k] = std::sin(fixed[k]);
      cosines[k] = std::cos(fixed[k]);
    }
    return false;
  }
  float sum = 0.0f;
  // The modulo needs at least one fold here; only the synthetic kind above can take an empty span.
  engine::Point2D previous = awayFrom(folds[start % n], vertex);
  // Running to n inclusive closes the circle: with n = 4 and start = 1 the pairs are 1-2, 2-3, 3-0
  // and 0-1.
  for (int32_t k = 1; k <= n; ++k) {
    const engine::Point2D d = awayFrom(folds[(start + k) % n], vertex);
    float c = dot(previous, d);
    float s = cross(previous, d);
    // Sine and cosine are changed together so that they stay a unit pair; the sign of the sine
    // keeps the turning sense.
    if (kind == 9 && std::fabs(c) < 0.009f) {
      c = 0.0f;
      s = s < 0.0f ? -1.0f : 1.0f;
    }
    cosines[k - 1] = c;
    sines[k - 1] = s;
    // atan2 gives the signed sector, so folds listed once round counter-clockwise add up to 2pi
    // and clockwise ones to -2pi.
    sum += std::atan2(s, c);
    previous = d;
  }
  if (sum >= 0.0f) return false;
  // Negating the sines mirrors the vertex; the cosines are the same in both senses and stay.
  for (int32_t k = 0; k < n; ++k) sines[k] = -sines[k];
  return true;
}

int32_t solveFourFoldFromOne(std::span<const float, 4> sines, std::span<const float, 4> cosines,
                             std::span<float, 4> angles) {
  const float r = angles[0];
  // Written before the first test, so that each early return leaves these defaults behind.
  angles[1] = angles[3] = kPi;
  angles[2] = r;
  // Cosine rule in the triangle of folds 0, 1 and 3: D is the diagonal arc from fold 1 to fold 3.
  // With four 90 degree sectors and r = 90 degrees, cosD is 0 and the diagonal is 90 degrees.
  const float cosD = cosines[0] * cosines[3] + sines[0] * sines[3] * std::cos(r);
  // Sector 1 or 2 near 0 or 180 degrees would make the next line divide by almost zero.
  if (std::fabs(sines[1] * sines[2]) < kNoSine) return 0;
  // The same rule solved backwards in the triangle of folds 1, 2 and 3 gives the cosine of the
  // angle at fold 2. Beyond 1 in magnitude, sectors 1 and 2 cannot span the diagonal.
  const float c2 = (cosD - cosines[1] * cosines[2]) / (sines[1] * sines[2]);
  if (std::fabs(c2) > kCosineTolerance) return 0;
  const float sinD = std::sqrt(std::max(0.0f, 1.0f - cosD * cosD));
  float b1 = 0.0f, b3 = 0.0f;
  // With the diagonal near 0 or pi, folds 1 and 3 coincide or oppose each other, so no single
  // great arc joins them and b1 and b3 cannot be computed.
  const bool degenerate = sinD < kNoSine;
  if (degenerate) {
    // Such a diagonal can be spanned only when sectors 1 and 2 are equal (near 0) or supplementary
    // (near pi).
    if (!(std::fabs(cosines[1] - cosines[2]) < kNoSine || std::fabs(cosines[1] + cosines[2]) < kNoSine)) return 0;
  } else {
    // Cosines of the angles that the second triangle has at folds 1 and 3.
    b1 = (cosines[2] - cosines[1] * cosD) / (sines[1] * sinD);
    b3 = (cosines[1] - cosines[2] * cosD) / (sines[2] * sinD);
    if (std::fabs(b1) > kCosineTolerance || std::fabs(b3) > kCosineTolerance) return 0;
  }
  const float m1 = clampedAcos(b1), m3 = clampedAcos(b3);
  // Fold 0 on x, fold 1 in the xy plane at sector 0, fold 3 at sector 3 turned
  // out of the plane by r.
  const Point3D f0{1.0f, 0.0f, 0.0f};
  const Point3D f1{cosines[0], sines[0], 0.0f};
  const Point3D f3{cosines[3], sines[3] * std::cos(r), sines[3] * std::sin(r)};
  float cross1 = 0.0f, cross3 = 0.0f;
  // e1 and e3 are the angles of the first triangle at folds 1 and 3, m1 and m3 those of the
  // second. A whole fold angle is their signed sum.
  const float e1 = arcAngle(f1, f0, f3, &cross1);
  const float e3 = arcAngle(f3, f1, f0, &cross3);
  if (cross3 < 0.001f || std::fabs(std::sin(r)) < 0.001f) return 0;
  // The floor keeps the plus and minus branches apart: after wrapping, 1e-5 lies near 0 and -1e-5
  // near 2pi.
  const float nAngle = std::max(clampedAcos(c2), 1e-5f);
  // One sign belongs to each triangle, and fold 2 shares the sign of m1 and m3. For four 90 degree
  // sectors and r = 90 degrees, e1, m1, e3, m3 and nAngle are all 90 degrees, so the first row
  // reads 180, 90, 180 and wins at cost 0.
  const float candidates[4][3] = {{e1 + m1, nAngle, e3 + m3},
                                  {e1 - m1, -nAngle, e3 - m3},
                                  {-e1 + m1, nAngle, -e3 + m3},
                                  {-e1 - m1, -nAngle, -e3 - m3}};
  float best = 2000.0f;
  int32_t chosen = -1;
  for (int32_t i = 0; i < 4; ++i) {
    const float* c = candidates[i];
    const float cost = std::fabs(wrapPositive(c[0]) - kPi) + std::fabs(wrapPositive(c[1]) - wrapPositive(r)) +
                       std::fabs(wrapPositive(c[2]) - kPi);
    if (cost < best) {
      best = cost;
      chosen = i;
    }
  }
  // Real costs stay far below 2000, so nothing is chosen only when the costs are NaN, which
  // compares false.
  if (chosen < 0) return 0;
  // In the degenerate case m1 and m3 come from the placeholder cosine 0, so folds 1 and 3 are set
  // flat instead.
  angles[1] = degenerate ? kPi : candidates[chosen][0];
  angles[2] = candidates[chosen][1];
  angles[3] = degenerate ? kPi : candidates[chosen][2];
  return 1;
}

namespace {

// Much wider than kCosineTolerance, because the branches found here are still judged by their
// closure error: 1.02 passes and counts as 1.
constexpr float kCosineSlack = 1.025f;
constexpr float kClosed = 0.03f;
// Three angular distances add up to at most 3pi, about 9.42, so an open branch loses to a closing
// one that carries no penalty, yet can still win when no branch closes.
constexpr float kOpenCost = 17.45329f;     // 1000 degrees
constexpr float kPenalty = 6.981316f;      // 400 degrees
constexpr float kHighPenalty = 8.726645f;  // 500 degrees
constexpr float kHalfPi = 1.5707964f;

// The result lies above -pi and up to pi: 3pi/2 becomes -pi/2, while pi stays pi.
float wrapSigned(float a) {
  a = wrapPositive(a);
  return a > kPi ? a - kTwoPi : a;
}

// The distance between two angles on the circle, in [0, pi].
float angularDistance(float a, float b) {
  // The long way round is replaced by the short one: 10 and 350 degrees differ by 340, so the
  // result is 20 degrees.
  const float d = std::fabs(wrapPositive(a) - wrapPositive(b));
  return d > kPi ? kTwoPi - d : d;
}

// The arc cosines of the triangle angles: 0 at or above 1, pi at or below
// -0.9999 for kind 9 (and below -1 for every kind).
float branchAcos(float x, int32_t kind) {
  if (x >= 1.0f) return 0.0f;
  if (x <= -1.0f || (kind == 9 && x <= -0.9999f)) return kPi;
  return std::acos(x);
}

Point3D flat3D(engine::Point2D p) { return {p.x, p.y, 0.0f}; }

int32_t slotsOf(const FoldGroup& g) { return std::min<int32_t>(g.foldCount, kGroupEntrySlots); }

// The shortest of folds 1 to 3 (2 first, then 3 and 1; the first wins ties).
int32_t shortestSideFold(const FoldGroup& g) {
  int32_t best = -1;
  float length = 0.0f;
  for (int32_t k : {2, 3, 1}) {
    const Fold* f = g.folds[k];
    const float l = engine::hypotLength(f->end - f->start);
    if (best < 0 || l < length) best = k, length = l;
  }
  return best;
}

// Mixes two numberings: folds and every angle array go by absolute slot, sines and cosines count
// from d. With d = 2, sines[0] is the sector between folds 2 and 3. The group and the folds are
// borrowed.
struct FourFoldVertex {
  const FoldGroup* group;
  std::array<Fold*, 4> folds;
  int32_t d;  // the driver (first of two in two-driver mode)
  bool lockClosure;
  std::array<float, 4> sines, cosines;  // sectors from d
};

// `position` counts from the driver and is turned into an absolute slot here.
float closureFrom(const FourFoldVertex& v, const std::array<float, 4>& angles, int32_t position) {
  return vertexClosureError(*v.group, v.folds, (v.d + position) % 4, angles);
}

// The penalties steering closure groups into their shape (absolute slots).
float closurePenalty(const FourFoldVertex& v, const std::array<float, 4>& a) {
  const FoldGroup& g = *v.group;
  const int32_t relB = (g.slotB - v.d + 4) % 4;
  // Accepts slots outside 0 to 3, so v.d + 1 may run past the end and -1 reads slot 3.
  auto at = [&](int32_t slot) { return a[static_cast<size_t>(((slot % 4) + 4) % 4)]; };
  float cost = 0.0f;
  if (g.stage == 1 && g.variant != 3) {
    if (relB == 0 && at(v.d + 1) < 0.0017453f) cost += kPenalty;
    if (relB > 0 && at(g.slotB) < 1.5673055f) cost += kHighPenalty;
  }
  if (v.lockClosure) {
    const float s = at(g.slotB);
    // The negated angle of slot A, brought to at most 270 degrees: 0.5 gives 5.78 and then -0.5.
    float opposite = kTwoPi - at(g.slotA);
    if (opposite > 4.712389f) opposite -= kTwoPi;
    // At s = 120 degrees slot C must reach 54 degrees; at s = 60 degrees slot D must reach 30 and
    // `opposite` about 84.3 degrees.
    if ((s >= kHalfPi && (kPi - s) * 0.9f > at(g.slotC)) ||
        (s < kHalfPi && (s * 0.5f > at(g.slotD) || s * 1.5f - 0.1f > opposite)))
      cost += kPenalty;
  } else if (g.stage < 2 && g.variant == 3) {
    if ((g.stage == 1 && (at(g.slotB) > 1.5795228f || 0.35f * at(g.slotB) > at(g.slotC))) ||
        (g.stage == 0 && at(g.slotA) < 0.00034907f))
      cost += kPenalty;
  } else if (g.stage < 2) {
    // Negates slot A and shifts it by whole turns into -150 to 270 degrees, so 200 becomes 160.
    // Slot A may then trail the driver by 0.1 radian at most.
    float s = -at(g.slotA);
    while (s <= -2.6179936f) s += kTwoPi;
    while (s > 4.712389f) s -= kTwoPi;
    if (s < a[static_cast<size_t>(v.d)] - 0.1f || at(g.slotC) < 0.0f) cost += kPenalty;
  }
  return cost;
}

// The reference angle of a slot: the group's last solution, or the slot's
// present angle for a group never solved.
float referenceAngle(const FoldGroup& g, const SolveOutput& in, int32_t slot, bool solvedBefore) {
  return wrapPositive(solvedBefore ? g.angles[static_cast<size_t>(slot)] : in[static_cast<size_t>(slot)]);
}

bool groupSolvedBefore(const FoldGroup& g, int32_t n) {
  // Stored angles that are all exactly zero are taken to mean that no solution exists yet.
  for (int32_t k = 0; k < n; ++k)
    if (g.angles[static_cast<size_t>(k)] != 0.0f) return true;
  return false;
}

// Single-driver mode: the branches of the spherical solution.
bool solveFromOneDriver(const FourFoldVertex& v, int32_t kind, const SolveOutput& in, bool* degenerate,
                        std::array<float, 4>* best) {
  const auto& s = v.sines;
  const auto& c = v.cosines;
  const int32_t d = v.d;
  const float r = in[static_cast<size_t>(d)];
  // The same two triangles as in solveFourFoldFromOne, with sectors counted from the driver d.
  const float cosD = c[0] * c[3] + s[0] * s[3] * std::cos(r);
  if (std::fabs(s[1] * s[2]) < kNoSine) return false;
  const float c2 = (cosD - c[1] * c[2]) / (s[1] * s[2]);
  if (std::fabs(c2) > kCosineSlack) return false;
  const float sinD = std::sqrt(std::max(0.0f, 1.0f - cosD * cosD));
  float b1 = 0.0f, b3 = 0.0f;
  *degenerate = sinD < kNoSine;
  if (*degenerate) {
    // Only equal sectors are accepted here; supplementary ones, which solveFourFoldFromOne allows,
    // are refused.
    if (!(std::fabs(c[1] - c[2]) < kNoSine)) return false;
  } else {
    b1 = (c[2] - c[1] * cosD) / (s[1] * sinD);
    b3 = (c[1] - c[2] * cosD) / (s[2] * sinD);
    if (std::fabs(b1) > kCosineSlack || std::fabs(b3) > kCosineSlack) return false;
  }
  const float m1 = *degenerate ? 0.0f : branchAcos(b1, kind), m3 = *degenerate ? 0.0f : branchAcos(b3, kind);
  const Point3D f0{1.0f, 0.0f, 0.0f};
  const Point3D f1{c[0], s[0], 0.0f};
  const Point3D f3{c[3], s[3] * std::cos(r), s[3] * std::sin(r)};
  const float e1 = arcAngle(f1, f0, f3, nullptr);
  const float e3 = arcAngle(f3, f1, f0, nullptr);
  const float n2 = std::max(clampedAcos(c2), 1e-5f);
  const bool solvedBefore = groupSolvedBefore(*v.group, 4);
  float bestCost = 2000.0f;
  bool found = false;
  const int32_t branches = kind == kSyntheticVertexKind ? 1 : 4;
  for (int32_t b = 0; b < branches; ++b) {
    const float sa = b < 2 ? 1.0f : -1.0f, sb = b % 2 == 0 ? 1.0f : -1.0f;
    // Starting from the input keeps the driver's angle and, in the degenerate case, those of both
    // its neighbours.
    std::array<float, 4> a{in[0], in[1], in[2], in[3]};
    a[static_cast<size_t>((d + 2) % 4)] = sb * n2;
    if (!*degenerate) {
      a[static_cast<size_t>((d + 1) % 4)] = sa * e1 + sb * m1;
      a[static_cast<size_t>((d + 3) % 4)] = sa * e3 + sb * m3;
    }
    float cost = 0.0f;
    for (int32_t k = 1; k <= 3; ++k) {
      const int32_t slot = (d + k) % 4;
      cost += angularDistance(a[static_cast<size_t>(slot)], referenceAngle(*v.group, in, slot, solvedBefore));
    }
    // A closure test never uses the angle of the fold it starts from, so starting at d + 2 leaves
    // that slot's angle unchecked; the second start covers it.
    if (closureFrom(v, a, 2) > kClosed || (kind != 8 && closureFrom(v, a, 3) > kClosed)) cost += kOpenCost;
    cost += closurePenalty(v, a);
    if (cost < bestCost) {
      bestCost = cost;
      *best = a;
      found = true;
    }
  }
  return found;
}

// Two-driver mode: the angles at folds d + 2 and d + 3 from the planes of
// the sectors meeting there, then refined until the vertex closes.
void solveFromTwoDrivers(const FourFoldVertex& v, const SolveOutput& in, std::array<float, 4>* best) {
  const auto& s = v.sines;
  const auto& c = v.cosines;
  const int32_t d = v.d;
  const float r0 = in[static_cast<size_t>(d)], r1 = in[static_cast<size_t>((d + 1) % 4)];
  const Point3D f0{1.0f, 0.0f, 0.0f};
  const Point3D f1{c[0], s[0], 0.0f};
  // Fold 2 lies sector 1 beyond fold 1, turned out of the plane by r1. For r1 = pi this reduces to
  // the flat direction at sector 0 plus sector 1.
  const Point3D f2{s[1] * s[0] * std::cos(r1) + c[1] * c[0], c[1] * s[0] - s[1] * c[0] * std::cos(r1),
                   std::sin(r1) * s[1]};
  const Point3D f3{c[3], s[3] * std::cos(r0), s[3] * std::sin(r0)};
  const float first = arcAngle(f2, f1, f3, nullptr);
  const float second = arcAngle(f3, f2, f0, nullptr);
  const size_t i2 = static_cast<size_t>((d + 2) % 4), i3 = static_cast<size_t>((d + 3) % 4);
  auto error = [&](const std::array<float, 4>& a) { return closureFrom(v, a, 3) + closureFrom(v, a, 2); };
  float bestCost = 2000.0f;
  for (int32_t b = 0; b < 4; ++b) {
    std::array<float, 4> a{in[0], in[1], in[2], in[3]};
    a[i2] = (b < 2 ? 1.0f : -1.0f) * first;
    a[i3] = (b % 2 == 0 ? 1.0f : -1.0f) * second;
    const float cost = error(a);
    // The first branch is always taken, so *best holds a candidate whatever its error.
    if (cost < bestCost || b == 0) {
      bestCost = cost;
      *best = a;
    }
  }
  float step = 0.25f;
  for (int32_t k = 0; k < 12; ++k) {
    // The step shrinks once per pair of slots: 0.1, 0.04, 0.016 and so on down to about 0.001.
    if (k % 2 == 0) step *= 0.4f;
    const size_t slot = k % 2 == 0 ? i2 : i3;
    const float centre = (*best)[slot];
    float kept = centre, keptError = 0.0f;
    // The middle trial is the present angle itself, so a step never makes the error larger.
    for (int32_t m = -2; m <= 2; ++m) {
      std::array<float, 4> a = *best;
      a[slot] = centre + static_cast<float>(m) * step;
      const float e = error(a);
      if (m == -2 || e < keptError) keptError = e, kept = a[slot];
    }
    (*best)[slot] = kept;
  }
}

void lockTabRule(const FourFoldVertex& v, int32_t driver, SolveOutput* out) {
  LockTabParameters params;
  hookLockTabParameters(v.folds[static_cast<size_t>(v.d)]->design, &params);
  // A copy is passed because the rule limits its input in place; afterwards all four output slots
  // are replaced, the driver's too.
  std::array<float, 4> r{(*out)[0], (*out)[1], (*out)[2], (*out)[3]}, result{};
  lockTabAngles(params, driver, &r, &result);
  for (size_t k = 0; k < 4; ++k) (*out)[k] = result[k];
}

}  // namespace

float vertexClosureError(const FoldGroup& group, std::span<Fold* const> folds, int32_t start,
                         std::span<const float> angles) {
  const int32_t n = static_cast<int32_t>(std::min(folds.size(), angles.size()));
  if (n < 1) return 0.0f;
  // Brings any start, negative ones included, into 0 to n - 1.
  start = ((start % n) + n) % n;
  const Point3D first = flat3D(awayFrom(folds[static_cast<size_t>(start)], group.vertex));
  Point3D v = first;
  // The start fold is left out because turning a direction about itself does not move it.
  for (int32_t i = 1; i < n; ++i) {
    const int32_t k = (start + i) % n;
    engine::Frame3D turn;
    engine::makeAxisRotation(flat3D(awayFrom(folds[static_cast<size_t>(k)], group.vertex)),
                             angles[static_cast<size_t>(k)], &turn);
    Point3D next;
    engine::transformVector3D(v, turn, &next);
    v = next;
  }
  const float dx = v.x - first.x, dy = v.y - first.y, dz = v.z - first.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// On a 0 return the output may already hold some or all of the entry's angles, and a kind 9 group
// may already have a fold marked broken, so callers must go by the result.
int32_t solveFourFoldVertex(engine::EngineContext* workspace, GroupEntry* entry, SolveOutput* out) {
  const FoldGroup& g = *entry->group;
  const int32_t kind = g.kind;
  if (slotsOf(g) != 4) return 0;
  FourFoldVertex v{&g, {}, 0, false, {}, {}};
  for (size_t k = 0; k < 4; ++k) {
    if (!g.folds[k] || !entry->slots[k]) return 0;
    v.folds[k] = g.folds[k];
    (*out)[k] = entry->slots[k]->angle;
  }
  bool mated9 = false, shortestNot2 = false;
  if (kind == 9) {
    mated9 = hookSpecialPartsMated(g.folds[0]->design);
    const int32_t shortest = shortestSideFold(g);
    g.folds[static_cast<size_t>(shortest)]->broken = 1;  // face placement does not cross it
    shortestNot2 = shortest != 2;
  }
  std::array<int32_t, 4> unknown{};
  int32_t unknownCount = 0, driver = -1, driverState = 0;
  for (int32_t k = 0; k < 4; ++k) {
    const int16_t st = entry->slots[static_cast<size_t>(k)]->state;
    if (st == kTargetFree) {
      unknown[static_cast<size_t>(unknownCount++)] = k;
    } else if (std::min<int32_t>(st, 2) > driverState) {
      // The highest state drives, with everything above 2 counted as 2; the strict comparison
      // gives ties to the lowest slot.
      driverState = std::min<int32_t>(st, 2);
      driver = k;
    }
  }
  if (unknownCount < 1 || unknownCount > 3 || driver < 0) return 0;
  // Two unknown slots an odd distance apart are neighbours, so the known two are as well. Unknowns
  // 0 and 2, or 1 and 3, go to the single-driver search.
  const bool twoDrivers = (unknownCount == 1 && unknown[0] != 1) ||
                          (unknownCount == 2 && (unknown[1] - unknown[0]) % 2 == 1);
  v.d = driver;
  // Chooses d so that the unknowns fall on d + 2 and d + 3: slots 1 and 2 give d = 3, slots 0 and
  // 3 give d = 1. A single unknown u gives d = u + 2, and the slot after u is solved again with
  // it.
  if (twoDrivers) v.d = unknownCount == 2 && unknown[0] == 0 && unknown[1] == 3 ? 1 : (unknown[0] + 2) % 4;
  vertexSectorAngles(kind, v.folds, g.vertex, v.d, v.sines, v.cosines);
  if (kind == 7 || kind == 8 || kind == 9 || kind == 11) {
    const SceneDesign* owner = v.folds[static_cast<size_t>(v.d)]->design;
    v.lockClosure = kind == 8 && hookClosureKind(owner) == 11;
  }
  // Keeps the entry's angles, since the lock-tab rule overwrites the output while later steps
  // still read the input.
  SolveOutput in = *out;
  std::array<float, 4> best{in[0], in[1], in[2], in[3]};
  bool degenerate = false;
  LockTabParameters lockTab;
  const int32_t d = v.d;
  // The lock-tab rule takes precedence over both searches, whatever the number of drivers.
  if (kind == 11 && hookLockTabParameters(g.folds[static_cast<size_t>(d)]->design, &lockTab)) {
    lockTabRule(v, driver, out);
    for (size_t k = 0; k < 4; ++k) best[k] = (*out)[k];
  } else if (twoDrivers) {
    solveFromTwoDrivers(v, in, &best);
  } else if (!solveFromOneDriver(v, kind, in, &degenerate, &best)) {
    return 0;
  }
  // An unmated kind 9 group whose slot 0 is not flat drops the solution and keeps its input
  // angles.
  if (kind == 9 && !mated9 && std::fabs(in[0] - kPi) > 1e-5f)
    for (size_t k = 0; k < 4; ++k) best[k] = in[k];
  // The correction takes degrees and its result is scaled back to radians.
  if (kind == 9 && shortestNot2) best[2] -= kind9Correction(best[2] / 0.01745329f) * 0.01745329f;
  for (int32_t k = 1; k <= 3; ++k) {
    const int32_t slot = (d + k) % 4;
    if (twoDrivers && k == 1) continue;
    // A degenerate solution determines only the fold opposite the driver; its neighbours keep
    // their angles.
    if (degenerate && kind != 9 && k != 2) continue;
    (*out)[static_cast<size_t>(slot)] = wrapSigned(best[static_cast<size_t>(slot)]);
  }
  if (kind == 9) {
    bool present = false;
    const ClosureRecordFlags flags =
        hookClosureRecord(g.folds[0]->design, hookClosureIndexOfGroup(g.folds[0]->design, &g), &present);
    if (present && flags.follow && g.slotB != driver && g.slotB >= 0 && g.slotB < 4)
      hookKind9FollowUp(workspace, g.folds[0]->design, g.folds[static_cast<size_t>(g.slotB)]);
  }
  return 1;
}

void lockTabAnglesStep(float a, float b, int32_t k, std::array<float, 4>* r, std::array<float, 4>* result) {
  auto safeAsin = [](float x) { return x >= 1.0f ? kHalfPi : std::asin(std::max(x, -1.0f)); };
  float tilt = 0.0f, t = 0.0f, third = 0.0f;
  if (k == 0 || k == 2) {
    float d = k == 0 ? (*r)[0] - a : (*r)[2] - b;
    // A driver below its offset counts as half a degree, not as zero.
    if (d < 0.0f) d = 0.008726645f;
    if (d > kHalfPi) d = kHalfPi;
    tilt = d;
    // For d = 30 degrees x is 1 / 1.25 = 0.8, so t is 53.13 and third about -78.5 degrees. The
    // tilt formula of the other branches undoes this: 0.8 / 1.6 = 0.5, again 30 degrees.
    const float x = 2.0f * std::sin(d) / (std::sin(d) * std::sin(d) + 1.0f);
    t = safeAsin(x);
    third = -2.0f * safeAsin(1.4142135f * std::sin(t / 2.0f));
  } else if (k == 1) {
    // t stops at 90 degrees, but third is computed from the uncapped angle; from 90 degrees on the
    // clamped arc sine holds it at -180.
    const float unlimited = (*r)[1];
    t = std::min(unlimited, kHalfPi);
    (*r)[1] = t;
    tilt = safeAsin(std::sin(t) / (std::cos(t) + 1.0f));
    third = -2.0f * safeAsin(1.4142135f * std::sin(unlimited / 2.0f));
  } else {
    // An angle out of range counts as -pi, for which the next line gives t = 90 degrees.
    if (std::sin(-(*r)[3] / 2.0f) < 0.0f || (*r)[3] > 0.0f) (*r)[3] = -kPi;
    t = std::min(2.0f * safeAsin(std::sin(-(*r)[3] / 2.0f) / 1.4142135f), kHalfPi);
    (*r)[1] = t;
    tilt = safeAsin(std::sin(t) / (std::cos(t) + 1.0f));
    third = (*r)[3];
  }
  *result = {tilt + a, t, tilt + b, third};
}

void lockTabAngles(const LockTabParameters& params, int32_t k, std::array<float, 4>* r,
                   std::array<float, 4>* result) {
  // Saved first because the step may cap r[1] in place.
  const float firstR1 = (*r)[1];
  lockTabAnglesStep(params.a, params.b, k, r, result);
  if (params.refine) {
    const float p = params.p, q = params.q;
    for (int pass = 0; pass < 5; ++pass) {
      const float t = (*result)[1];
      const float sa = std::sin(params.a) * std::sin(t), sb = std::sin(params.b) * std::sin(t);
      const float value = std::sqrt(std::max(0.0f, 1.0f - q * q)) * std::sqrt(std::max(0.0f, 1.0f - p * p)) *
                              std::cos(t) +
                          p * q * std::sqrt(std::max(0.0f, 1.0f - sa * sa)) * std::sqrt(std::max(0.0f, 1.0f - sb * sb));
      // With driver 1 the next input is corrected by the miss: a wanted 1.0 that came out as 0.9
      // is tried as 1.1.
      const float u = value >= 1.0f ? 0.0f : std::acos(std::max(value, -1.0f));
      (*r)[1] = k == 1 ? firstR1 - u + firstR1 : u;
      // The offsets are scaled from the original parameters on each pass, so the scaling does not
      // build up.
      lockTabAnglesStep(params.a * std::sin(t), params.b * std::sin(t), k, r, result);
    }
    // The passes vary the driver's input, so its known angle is put back at the end.
    if (k == 1) (*result)[1] = firstR1;
  }
}

void refineGroupAngles(const FoldGroup& group, std::span<Fold* const> folds, std::span<float, 5> angles,
                       int32_t i, int32_t j) {
  std::array<float, 5> x{};
  std::copy(angles.begin(), angles.end(), x.begin());
  auto error = [&](const std::array<float, 5>& a) {
    return vertexClosureError(group, folds, 1, a) + vertexClosureError(group, folds, 0, a);
  };
  const float start = error(x);
  // The trial step starts at a fifth of the error, so a vertex that is nearly closed is moved only
  // slightly.
  float a = start, c = 0.2f * a;
  for (int pass = 0; pass < 9 && a > 0.001f; ++pass) {
    auto tryAt = [&](int32_t slot, float* moved, float* sign) {
      std::array<float, 5> up = x, down = x;
      up[static_cast<size_t>(slot)] += c;
      down[static_cast<size_t>(slot)] -= c;
      const float eu = error(up), ed = error(down);
      *sign = eu > ed ? -1.0f : 1.0f;
      *moved = std::min(eu, ed);
    };
    float ei = 0.0f, si = 0.0f, ej = 0.0f, sj = 0.0f;
    tryAt(i, &ei, &si);
    tryAt(j, &ej, &sj);
    // The better of the two moves is made even when it is worse than the present position, so the
    // error can rise between passes.
    if (ei < ej) {
      x[static_cast<size_t>(i)] += si * c;
      a = ei;
    } else {
      x[static_cast<size_t>(j)] += sj * c;
      a = ej;
    }
    // The step shrinks to 60 percent per pass but not below a tenth of the error: from c = 0.1 and
    // an error of 0.42 it becomes 0.06.
    c = std::max(0.1f * a, 0.6f * c);
  }
  // x is the last position reached, not necessarily the best one passed.
  if (a < start) std::copy(x.begin(), x.end(), angles.begin());
}

int32_t prepareSingleFoldGroup(engine::EngineContext* workspace, GroupEntry* entry, Fold* fold, float* angle,
                               SolveOutput* out) {
  const int32_t kind = entry->group->kind;
  if (kind != 6 && kind != 7 && kind != 8 && kind != 11) return 0;
  FoldTarget* target = nullptr;
  for (size_t k = 0; k < 4; ++k)
    if (entry->slots[k] && entry->slots[k]->fold == fold) target = entry->slots[k];
  if (!target) return 0;
  constexpr float kHalfDegree = 0.008726645f;
  auto nearFlatOrOver = [](float a) { return std::fabs(a) < kHalfDegree || std::fabs(std::fabs(a) - kPi) < kHalfDegree; };
  float d = *angle;
  // The solver reads its drivers from the entry's targets, so each trial angle must be stored
  // there before the call.
  target->angle = d;
  if (!nearFlatOrOver(d)) {
    if (const int32_t result = solveFourFoldVertex(workspace, entry, out)) return result;
  }
  // Bisection between the fold's angle (solvable) and the requested one.
  float c = fold->angle;
  bool solvable = false;
  // c is the solvable side and d the failing one. Halving a gap of 3 radians reaches 1e-5 in 19
  // rounds, well inside the guard.
  for (int guard = 0; guard < 64 && std::fabs(c - d) > 1e-5f; ++guard) {
    float mid = (c + d) / 2.0f;
    if (mid > kPi) mid -= kTwoPi;
    target->angle = mid;
    // Angles near flat or folded over count as failures without asking the solver.
    if (nearFlatOrOver(mid) || solveFourFoldVertex(workspace, entry, out) == 0) {
      d = mid;
    } else {
      c = mid;
      solvable = true;
    }
  }
  // If no midpoint could be solved, c is still the fold's own angle, and that goes into the target
  // and *angle.
  target->angle = c;
  *angle = c;
  // Solved once more because the last trial may have failed and left its own angles in the output.
  return solvable ? solveFourFoldVertex(workspace, entry, out) : 0;
}

}  // namespace fold
