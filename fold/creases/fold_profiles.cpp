/*
 * Computes the cross-section of one side of a fold as twelve points with normals, for a plain
 * bend, a rounded crease, a partial cut and a bend lacking a liner on one side. Points 0 to 5 run
 * along the top from the fold line to the flat surface, points 6 to 11 back along the bottom, with
 * y = 0 at mid-thickness. An angle of pi is flat, 0 fully folded. The shapes that take an angle
 * are built for its magnitude and mirrored at the end when it is negative. A null output is
 * ignored.
 */
#include "fold/creases/fold_profiles.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/creases/bend_profiles.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707963f;
// Below this the bend is drawn as an open bend, above it as a closing one.
constexpr float kOpenBendLimit = 1.5707864f;
constexpr float kFlatLimit = 0.00001f;
constexpr float kMinimumCutCaliper = 0.2f;
constexpr float kNoLength = 1e-12f;

constexpr float kArcShares[5] = {0.14f, 0.28f, 0.52f, 0.76f, 1.0f};

// The unit vector from a to b turned clockwise.
Point2D perp(Point2D a, Point2D b) {
  // The top runs towards negative x and the bottom towards positive x, so this one turn gives
  // normals pointing up on top and down below. Coinciding points give a zero vector.
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= kNoLength) return {0.0f, 0.0f};
  return {dy / length, -dx / length};
}

const Scene3D* sceneOfDesign(engine::EngineContext* workspace) { return workspace ? sceneOf(workspace) : nullptr; }

// Lets the lips at the fold line stand out past the surfaces: P0 outward
// along P1 -> P0, P11 along P10 -> P11.
void extendLips(float caliper, FoldProfile* profile) {
  auto& p = profile->points;
  const float reach = 0.1f * caliper + engine::kPointTolerance;
  const auto push = [reach](Point2D from, Point2D* to) {
    const float dx = to->x - from.x;
    const float dy = to->y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= kNoLength) return;
    to->x += reach * dx / length;
    to->y += reach * dy / length;
  };
  push(p[1], &p[0]);
  push(p[10], &p[11]);
}

// Normals of one side (first = 0 top, 6 bottom) from its points.
void sideNormals(FoldProfile* profile, int first) {
  auto& p = profile->points;
  auto& n = profile->normals;
  const auto at = [first](int k) { return size_t(first + k); };
  n[at(0)] = perp(p[at(0)], p[at(1)]);
  // Inner points take the direction between their two neighbours, which smooths the shading; the
  // two ends have only one neighbour to use.
  for (int k = 1; k <= 4; ++k) n[at(k)] = perp(p[at(k - 1)], p[at(k + 1)]);
  n[at(5)] = perp(p[at(4)], p[at(5)]);
}

}  // namespace

// Negating y alone would put the top points below. Swapping i with 11 - i as well keeps 0 to 5 on
// top and 0 and 11 at the fold line. Mirroring twice restores the profile.
void mirrorFoldProfile(FoldProfile* profile) {
  if (!profile) return;
  auto& p = profile->points;
  auto& n = profile->normals;
  for (size_t i = 0; i < 6; ++i) {
    std::swap(p[i], p[11 - i]);
    std::swap(n[i], n[11 - i]);
  }
  for (size_t i = 0; i < p.size(); ++i) {
    p[i].y = -p[i].y;
    n[i].y = -n[i].y;
  }
}

// Calipers of exactly 0.35 and 7.5 belong to the middle width, as does a missing design, which
// counts as caliper 1.
float creaseWidthForCaliper(const SceneDesign* design) {
  const float caliper = design ? design->caliper : 1.0f;
  if (caliper < 0.35f) return 0.2667f;
  if (caliper > 7.5f) return 0.5334f;
  return 0.3556f;
}

void makeBendProfile(engine::EngineContext* workspace, const SceneDesign* design, const Face* face, const Fold* fold,
                     float angle, float caliper, FoldProfile* out) {
  (void)face;
  if (!out) return;
  const float t = caliper;
  const float m = std::fabs(angle);
  const float c = (fold && fold->creaseWidthFlag) ? getCreaseProfileValue(workspace, design) : 0.75f * t;
  const float e = t / 2.0f;
  auto& p = out->points;
  auto& n = out->normals;
  p[5] = {-c, e};
  n[5] = {0.0f, 1.0f};
  p[6] = {-c, -e};
  n[6] = {0.0f, -1.0f};

  // Each side of the fold makes half of the turn: b is pi / 2 when fully folded and 0 when flat.
  const float a = m / 2.0f;
  const float b = kHalfPi - a;
  float phi[5];
  for (int k = 0; k < 5; ++k) phi[k] = b * kArcShares[k];

  if (m < kOpenBendLimit) {
    const float x = m / kHalfPi;
    // The radius is t at angle 0 and c + e at a right angle, which is also what the closing branch
    // gives there (h = c), so the shape does not jump between the branches. In between it dips by
    // up to 0.225 t.
    const float u = t + x * (c - e) + 0.9f * t * ((0.5f - x) * (0.5f - x) - 0.25f);
    for (int k = 1; k <= 5; ++k) {
      const float s = std::sin(phi[k - 1]);
      const float co = std::cos(phi[k - 1]);
      p[size_t(6 + k)] = {-c + u * s, (u - e) - u * co};
      n[size_t(6 + k)] = {s, -co};
    }
    // The inner end is found by going back from p11 along the bisector, and the top is then a
    // straight line to p5. With t = 1, c = 0.75 and angle 0, p11 is (0.25, 0.5), reach is 1 - 0.4
    // = 0.6 and p0 becomes (-0.35, 0.5).
    const float reach = engine::hypotLength(p[5] - p[11]) - 0.4f * t;
    const Point2D q{p[11].x - reach * std::cos(a), p[11].y + reach * std::sin(a)};
    p[0] = q;
    constexpr float kShares[4] = {0.24f, 0.48f, 0.72f, 0.86f};
    const Point2D normal = perp(q, p[5]);
    for (int i = 1; i <= 4; ++i) {
      p[size_t(i)] = q * (1.0f - kShares[i - 1]) + p[5] * kShares[i - 1];
      n[size_t(i)] = normal;
    }
    n[0] = normal;
  } else if (b < kFlatLimit) {
    // Close to flat the radius below would grow without bound as sin(b) nears 0, so both surfaces
    // are laid out straight.
    constexpr float kShares[5] = {0.0f, 0.24f, 0.48f, 0.72f, 0.86f};
    for (int i = 0; i < 5; ++i) {
      p[size_t(i)] = {-kShares[i] * c, e};
      n[size_t(i)] = {0.0f, 1.0f};
      p[size_t(11 - i)] = {-kShares[i] * c, -e};
      n[size_t(11 - i)] = {0.0f, -1.0f};
    }
  } else {
    // With this h the line from the arc's centre (-c, h) at angle b passes through the origin, so
    // p11 lies on the bisector of the fold.
    const float h = c * std::cos(b) / std::sin(b);
    const float r = e + h;
    for (int k = 1; k <= 5; ++k) {
      const float s = std::sin(phi[k - 1]);
      const float co = std::cos(phi[k - 1]);
      p[size_t(6 + k)] = {-c + r * s, h - r * co};
      n[size_t(6 + k)] = {s, -co};
    }
    // Places p0 on the same line through the origin, opposite p11. Near flat p11.y approaches -e,
    // the scale becomes -1 and p0.y becomes e, which meets the flat case.
    const float scale = -(0.6f - 0.4f * e / p[11].y);
    p[0] = {scale * p[11].x, scale * p[11].y};
    constexpr float kShares[4] = {0.14f, 0.28f, 0.52f, 0.76f};
    constexpr float kTurns[4] = {0.86f, 0.72f, 0.48f, 0.24f};
    for (int i = 1; i <= 4; ++i) {
      const float w = kShares[i - 1];
      // The cosine eases y between p0 and p5 while x is blended linearly; the first point has k of
      // about 0.95 and so stays close to p0.
      const float k = (1.0f - std::cos(kTurns[i - 1] * kPi)) / 2.0f;
      p[size_t(i)] = {w * p[5].x + (1.0f - w) * p[0].x, (1.0f - k) * e + k * p[0].y};
    }
    // Needs its own loop, since each normal reads the next point too.
    for (int i = 1; i <= 4; ++i) n[size_t(i)] = perp(p[size_t(i - 1)], p[size_t(i + 1)]);
  }
  // Both end normals are set along the bisector, replacing those from the branches above.
  n[0] = {-std::cos(a), std::sin(a)};
  n[11] = {std::cos(a), -std::sin(a)};
  if (angle < 0.0f) mirrorFoldProfile(out);
  const Scene3D* scene = sceneOfDesign(workspace);
  if (scene && (scene->displayMode & kDisplayBendLips)) extendLips(t, out);
}

void makeCreaseBeadProfile(const SceneDesign* design, const Face* face, const Fold* fold, float angle, float caliper,
                           FoldProfile* out) {
  (void)design;
  (void)face;
  (void)fold;
  if (!out) return;
  const float t = caliper;
  const float m = std::fabs(angle);
  const float a = m / 2.0f;
  const float b = kHalfPi - a;
  // Follows cos(a) up to b = 1.2, then falls linearly to 0 at b = pi / 2, so the inner offset
  // vanishes when fully folded.
  const float d = b > 1.2f ? std::sin(1.2f) * (1.0f - (b - 1.2f) / 0.37079637050628667f) : std::cos(a);
  float k = 0.0f;
  if (b > 1.1707963705062867f) {
    k = std::sin(a);
  } else if (b > 0.4f) {
    k = std::sin(0.4f);
    // The cosine dips to a fifth of sin(0.4) at b = pi / 4 and returns to sin(0.4) at 0.4 and
    // 1.17, where the neighbouring branches have the same value.
    const float g = (0.785398f - b) * kPi / 0.38539800643920896f;
    if (std::fabs(g) < kPi) k = std::sin(0.4f) * (0.6f - 0.4f * std::cos(g));
  } else {
    k = std::cos(a);
  }
  const float bigE = 0.75f * t;
  const float q = std::max(0.0f, 1.0f - 2.0f * b);
  // The weight is 0 at s = 0 and 1 at s = 1 for every q, so the ends stay put. Only the curve
  // between changes, from s to the fourth power when flat to s squared from b = 0.5 on.
  const auto weight = [q](float s) { return s * s * (1.0f - q + q * s * s); };
  auto& p = out->points;
  auto& n = out->normals;

  // A negative u moves the bottom inward. Flat with t = 1, k is 0 and u is -0.09, so p11 is (0,
  // -0.41) and the top mirrors it with p0 at (0, 0.41).
  const float u = 0.25f * t * k - 0.09f * t;
  p[6] = {-bigE, -t / 2.0f};
  for (int i = 0; i < 5; ++i) {
    const float s = kArcShares[i];
    p[size_t(7 + i)] = {s * bigE - bigE, -t / 2.0f - weight(s) * u};
  }

  const float depth = 0.31f * t * d;
  const float f = 0.8f * depth + 0.09f * t;
  p[0] = {-depth, t / 2.0f - f};
  constexpr float kShares[4] = {0.24f, 0.48f, 0.72f, 0.86f};
  constexpr float kWeights[4] = {0.76f, 0.52f, 0.28f, 0.14f};
  for (int i = 1; i <= 4; ++i) {
    const float w = kShares[i - 1];
    p[size_t(i)] = {w * -bigE - (1.0f - w) * depth, t / 2.0f - weight(kWeights[i - 1]) * f};
  }
  p[5] = {-bigE, t / 2.0f};

  sideNormals(out, 0);
  sideNormals(out, 6);
  if (b < 0.3f) {
    // Near flat the end normals are tilted more; the clamp keeps the square root valid, and y is
    // recomputed to keep unit length.
    n[0].x = std::clamp(1.3f * n[0].x, -1.0f, 1.0f);
    n[0].y = std::sqrt(1.0f - n[0].x * n[0].x);
    n[11].x = std::clamp(1.3f * n[11].x, -1.0f, 1.0f);
    n[11].y = -std::sqrt(1.0f - n[11].x * n[11].x);
  }
  p[5] = {-bigE, t / 2.0f};
  p[6] = {-bigE, -t / 2.0f};
  // The side normals at the outer ends are tilted by the curve, so they are set upright where the
  // profile meets the flat surface.
  n[5] = {0.0f, 1.0f};
  n[6] = {0.0f, -1.0f};
  if (angle < 0.0f) mirrorFoldProfile(out);
}

void makePartialCutProfile(const SceneDesign* design, const Face* face, const Fold* fold, int16_t lineType,
                           FoldProfile* out) {
  (void)face;
  (void)fold;
  if (!out) return;
  const float t = std::max(design ? design->caliper : 0.0f, kMinimumCutCaliper);
  const float d = t / 2.0f;
  const bool code103 = lineType == 103;
  // This value ends up as the reach along x, not as a depth in y. For type 103 and caliper 4 it is
  // 0.35 * 4 + 0.29 = 1.69.
  float depth = std::min(0.5f, d);
  if (code103) {
    if (t > 7.0f)
      depth = 0.1f * t + 1.54f;
    else if (t > 5.0f)
      depth = 0.2f * t + 1.04f;
    else if (t > 3.0f)
      depth = 0.35f * t + 0.29f;
    else if (t > 1.0f)
      depth = 0.42f * t + 0.08f;
    else
      depth = 0.5f * t;
  }
  // The thickness left under the cut is 0.1 t up to caliper 5, then 0.5 up to 20, and 0.025 t
  // beyond.
  float e = 0.025f * t;
  if (e < 0.5f) e = std::min(0.1f * t, 0.5f);
  const float f = std::min(e, 0.35f * depth);
  const float nick = std::min(e, 0.05f);
  const float g = code103 ? f : nick;
  const float o = code103 ? -2.6f * f : -2.0f * nick;
  const float f3 = code103 ? 3.0f * f : 3.0f * nick;
  const float r = (!code103 && 5.0f * nick > depth) ? 5.0f * nick : depth;

  auto& p = out->points;
  auto& n = out->normals;
  // With caliper 1 and a type other than 103, p0 is (0, -0.4) above p11 at (0, -0.5): 0.1 stays
  // uncut, and the cut opens to the top surface at x = -0.1.
  p[0] = {0.0f, e - d};
  p[1] = {-g, 0.5f * g + e - d};
  p[2] = {o, d};
  p[3] = {-f3, d};
  p[4] = {-(f3 + r) / 2.0f, d};
  p[5] = {-r, d};
  p[6] = {-r, -d};
  p[7] = {-(f3 + r) / 2.0f, -d};
  p[8] = {-f3, -d};
  p[9] = {o, -d};
  p[10] = {-g, -d};
  p[11] = {0.0f, -d};
  n[0] = {0.8f, 0.6f};
  n[1] = {0.954f, 0.3f};
  n[2] = {0.8f, 0.6f};
  n[3] = n[4] = n[5] = {0.0f, 1.0f};
  for (size_t i = 6; i < 12; ++i) n[i] = {0.0f, -1.0f};
}

void makeTornLinerProfile(const SceneDesign* design, const Face* face, const Fold* fold, float angle, float caliper,
                          FoldProfile* out) {
  (void)face;
  if (!out) return;
  const float t = caliper;
  const float e = t / 2.0f;
  const float ratio = fold ? fold->bendRatio : 0.0f;
  const float liner = (design && !design->fluteLayers.empty()) ? design->linerThickness : 0.1f;
  const int16_t creaseType = (fold && fold->lineItems) ? fold->lineItems->typeCode : int16_t(108);

  // The bend ratio has to stay below 1, or the width has no finite positive value.
  const float width = t * kHalfPi / (1.0f - ratio);
  const float g = -width;
  auto& p = out->points;
  auto& n = out->normals;
  p[5] = {g, e};
  p[6] = {g, -e};
  n[5] = {0.0f, 1.0f};
  n[6] = {0.0f, -1.0f};

  const float h = kPi - std::fabs(angle);
  // The flip cancels the mirroring at the end, so the side without liner depends on the crease
  // type alone: the bottom for 109, the top for others.
  const bool flip = (angle < 0.0f) != (creaseType == 109);
  if (h < kFlatLimit) {
    const float top = flip ? e : e - liner;
    const float bottom = flip ? -(e - liner) : -e;
    const float xs[5] = {g + width / 5.0f, g + 2.0f * width / 5.0f, g + 3.0f * width / 5.0f,
                         g + 4.0f * width / 5.0f, 0.0f};
    for (int i = 0; i < 5; ++i) {
      p[size_t(4 - i)] = {xs[i], top};
      n[size_t(4 - i)] = {0.0f, 1.0f};
      p[size_t(7 + i)] = {xs[i], bottom};
      n[size_t(7 + i)] = {0.0f, -1.0f};
    }
  } else {
    // Here l is the ratio of inner to outer radius, chosen so that the outer arc over half the
    // turn is as long as width. With ratio 0 at a right angle, l is 0.5, inner is t, outer is 2t,
    // and 2t * pi / 4 equals width.
    const float l = (h / kPi) * ratio + 1.0f - h / kPi;
    float inner = l * t / (1.0f - l);
    // Taken before the liner changes one radius, so the other arc stays where it was.
    const float centre = inner + e;
    float outer = inner + t;
    if (flip)
      outer -= liner;
    else
      inner += liner;
    for (int i = 1; i <= 5; ++i) {
      const float ai = float(i) * h / 10.0f;
      const float s = std::sin(ai);
      const float co = std::cos(ai);
      p[size_t(5 - i)] = {g + inner * s, centre - inner * co};
      n[size_t(5 - i)] = {-s, co};
      p[size_t(6 + i)] = {g + outer * s, centre - outer * co};
      n[size_t(6 + i)] = {s, -co};
    }
  }
  if (angle < 0.0f) mirrorFoldProfile(out);
}

}  // namespace fold
