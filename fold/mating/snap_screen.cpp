/*
 * Projects world points through a camera, scores how near the cursor is to a snap candidate on the
 * screen, and builds the frame used to fit a candidate. Scoring maps the candidate's four corners
 * with projectWorldPoint and measures the cursor against the resulting outline. The frame comes
 * from the candidate's world geometry alone and needs no camera. Both start from
 * snapCandidateGeometry and give up when it fails.
 */
#include "fold/mating/snap_screen.h"

#include <array>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Point3D;

// Inside the closed outline, or within tolerance of it.
bool screenInsideOutline(engine::Vector2D p, const std::array<engine::Vector2D, 4>& q, double tolerance) {
  bool inside = false;
  for (size_t i = 0, j = 3; i < 4; j = i++) {
    if (engine::segmentDistanceD(p, q[i], q[j]) <= tolerance) return true;
    // The two ends must lie on different sides of the cursor's height, which also rules out
    // horizontal edges, so the division below is never by zero.
    if ((q[i].y > p.y) != (q[j].y > p.y)) {
      double xCross = q[j].x + (p.y - q[j].y) * (q[i].x - q[j].x) / (q[i].y - q[j].y);
      if (p.x < xCross) inside = !inside;
    }
  }
  return inside;
}

}  // namespace

float projectWorldPoint(const engine::Camera& camera, const Point3D& point, float* x, float* y) {
  Point3D view;
  engine::transformPoint3D(point, camera.viewFrame, &view);
  double width = camera.pictureWidth > 0 ? camera.pictureWidth : 100;
  double height = camera.pictureHeight > 0 ? camera.pictureHeight : 100;
  double depth = camera.perspectiveOn ? view.y : camera.distance;
  double tangent = std::tan(static_cast<double>(camera.fieldOfView) / 2.0);
  // A zero depth or field of view gives scale 0, which puts the point at the picture centre
  // instead of dividing by zero.
  double scale = depth != 0.0 && tangent != 0.0 ? (height / 2.0) / (tangent * depth) : 0.0;
  *x = static_cast<float>(view.x * scale + width / 2.0);
  *y = static_cast<float>(height / 2.0 - view.z * scale);
  return view.y;
}

float snapCandidateScreenDistance(const engine::Camera& camera, int32_t x, int32_t y, float tolerance,
                                  const SnapCandidate& candidate) {
  Point3D centre;
  Point3D normal;
  Point3D side;
  Point3D extent;
  std::array<Point3D, 4> corners;
  if (!snapCandidateGeometry(candidate, &centre, &normal, &side, &extent, true, &corners)) return 1e10f;
  float caliper = candidate.design != nullptr ? candidate.design->caliper : 0.0f;
  bool merged = candidate.plyCount >= 2;
  int passes = merged ? 2 : 1;
  engine::Vector2D cursor{static_cast<double>(x), static_cast<double>(y)};
  float best = 1e10f;
  for (int pass = 0; pass < passes; ++pass) {
    float shift = merged ? (pass == 0 ? -candidate.thickness / 2.0f : candidate.thickness / 2.0f) : 0.0f;
    std::array<engine::Vector2D, 4> outline;
    std::array<Point3D, 4> moved;
    for (int i = 0; i < 4; ++i) {
      engine::offsetPoint3D(corners[i], normal, shift, &moved[i]);
      float sx = 0.0f;
      float sy = 0.0f;
      projectWorldPoint(camera, moved[i], &sx, &sy);
      outline[i] = {sx, sy};
    }
    double area = 0.0;
    for (size_t i = 0, j = 3; i < 4; j = i++)
      area += outline[j].x * outline[i].y - outline[i].x * outline[j].y;
    // Swapping corners 1 and 3 reverses the winding but leaves corner 0 in place, so outline[0]
    // still belongs to moved[0] when the thickness is measured below.
    if (area < 0.0) std::swap(outline[1], outline[3]);
    Point3D raised;
    engine::offsetPoint3D(moved[0], normal, caliper / 2.0f, &raised);
    float rx = 0.0f;
    float ry = 0.0f;
    projectWorldPoint(camera, raised, &rx, &ry);
    double thickness = std::hypot(rx - outline[0].x, ry - outline[0].y);
    float score = 0.0f;
    if (screenInsideOutline(cursor, outline, engine::kPointToleranceD)) {
      // Where candidates overlap on the screen, the one nearer the eye scores lower: at camera
      // distance 100, centres 90 and 110 away score 0.9 and 1.1.
      float toCentre = engine::pointDistance3D(camera.eye, centre);
      score = camera.distance != 0.0f ? toCentre / camera.distance : toCentre;
    } else {
      double d = 1e30;
      for (size_t i = 0, j = 3; i < 4; j = i++)
        d = std::fmin(d, engine::segmentDistanceD(cursor, outline[j], outline[i]));
      // With tolerance 4 and thickness 3 the band ends at 3 + 6 = 9: a distance of 8 scores 4 and
      // still hits, 9.5 stays 9.5 and misses, 2 stays 2.
      score = d > tolerance && d < thickness + 1.5 * tolerance ? tolerance : static_cast<float>(d);
    }
    best = std::fmin(best, score);
  }
  return best;
}

bool snapCandidateFrame(const SnapCandidate& candidate, int32_t orientation, engine::Frame3D* out) {
  Point3D c;
  Point3D n;
  Point3D d;
  Point3D s;
  if (out == nullptr || !snapCandidateGeometry(candidate, &c, &n, &s, &d, false, nullptr)) return false;
  // The frame's first axis runs along the candidate's width (a tab's base,
  // a slot's length), its second along the depth: a tab then goes through
  // a slot root first with its base along the slot, and two notches
  // interlock with their middle lines in one line.
  {
    const Point3D along = s;
    s = -d;
    d = along;
  }
  int32_t v = orientation;
  std::array<Point3D, 3> base;
  int32_t kind = candidate.kind;
  if (kind <= kSnapMergedNotches) {
    base = {d, s, n};
  } else if (kind == kSnapPieceHole) {
    bool sideMark = candidate.holePiece == 2;
    bool reverse = candidate.design != nullptr && candidate.design->state[13] > 0;
    if (sideMark == reverse) {
      base = {d, -n, s};
    } else {
      base = {d, n, -s};
    }
    // Only the half turn is left for a hole: orientations 0 and 1 give 0, 2 and 3 give 2.
    v &= ~1;
  } else {
    base = {d, n, -s};
    if (kind == kSnapFoldTab || kind == kSnapFlapSlot) {
      // The odd bit comes from the candidate, not the caller: orientation 2 or 3 becomes 3, or 2
      // when reversed.
      v &= ~1;
      if (!candidate.reversed) v += 1;
    }
  }
  std::array<Point3D, 3> axes = base;
  if (v == 0) {
    axes = base;
  } else if (v == 2) {
    axes = {-base[0], base[1], -base[2]};
  } else if (kind <= kSnapMergedNotches) {
    // These are quarter turns about the second axis, while the later kinds below get half turns
    // about the third or first. Each keeps the handedness of base, so none mirrors the part.
    axes = v == 1 ? std::array<Point3D, 3>{base[2], base[1], -base[0]}
                  : std::array<Point3D, 3>{-base[2], base[1], base[0]};
  } else {
    axes = v == 1 ? std::array<Point3D, 3>{-base[0], -base[1], base[2]}
                  : std::array<Point3D, 3>{base[0], -base[1], -base[2]};
  }
  for (int i = 0; i < 3; ++i) out->rotation[i] = {axes[i].x, axes[i].y, axes[i].z};
  Point3D origin = c;
  if (kind >= kSnapHookOrHole) {
    float caliper = candidate.design != nullptr ? candidate.design->caliper : 0.0f;
    float thickness = candidate.plyCount >= 2 ? candidate.thickness : caliper;
    // axes[1] already includes the orientation, so a turned-over candidate is shifted toward its
    // other face.
    engine::offsetPoint3D(origin, axes[1], -thickness / 2.0f, &origin);
    if (kind == kSnapFoldTab) {
      // Taken along base[2], not axes[2], so the shift is the same in each orientation; caliper 2
      // and depth 10 give -4.
      engine::offsetPoint3D(origin, base[2], (caliper - candidate.depth) / 2.0f, &origin);
    }
  }
  out->translation = origin;
  return true;
}

}  // namespace fold
