#include "fold/placement/face_placement.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/placement/curved_face_mapping.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/fold_thickness.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point3D;

constexpr int16_t kBendFold = 2;
constexpr float kShortAxis = 1e-6f;

Point3D lifted(engine::Point2D p) {
  return Point3D{p.x, p.y, 0.0f};
}

// The face a sub-face stands for: its parent, itself when it is no sub-face
// or has none.
Face* placedFace(const SceneDesign* design, Face* face) {
  if (!face || face->kind != kSubFace) return face;
  Face* parent = getParentFace(design, face);
  return parent ? parent : face;
}

bool foldComesBefore(const SceneDesign* design, const Fold* first, const Fold* second) {
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (f == second) return false;
    if (f == first) return true;
  }
  return false;
}

// The fold's frame on a curved face: its entry in the face's curve data (the
// identity when the curve data does not list it).
Frame3D foldFrameOnFace(const Face* face, const Fold* fold) {
  Frame3D frame;
  const FaceCurveData* curve = face->curveData;
  const int32_t index = foldArrayIndex(curve, fold);
  if (index >= 0 && curve->foldFrames) frame = curve->foldFrames[index];
  return frame;
}

// The rotation about the line from a to b by the fold's angle, keeping a in
// place (the raw difference as the axis when the points nearly meet).
Frame3D rotationAboutLine(const Point3D& a, const Point3D& b, float angle) {
  Point3D axis;
  engine::unitVectorBetween3D(a, b, &axis);
  Frame3D rot;
  makeRotationAboutPoint(axis, angle, a, &rot);
  return rot;
}

Frame3D composed(const Frame3D& a, const Frame3D& b) {
  Frame3D out;
  engine::composeTransforms3D(a, b, &out);
  return out;
}

Frame3D inverted(const Frame3D& f) {
  Frame3D out;
  engine::invertTransform3D(f, &out);
  return out;
}

// The far frame across the line of `line` (its ends and angle) from the
// near face; the axis frame goes to *axisFrame.
void placeFlatAcross(const Fold& line, const Face& nearFace, Face* farFace, Frame3D* axisFrame) {
  const Frame3D& nearFrame = nearFace.frame;
  *axisFrame = nearFrame;
  Point3D direction{line.direction.x, line.direction.y, 0.0f};
  engine::transformVector3D(direction, nearFrame, &direction);
  engine::normalize3D(&direction);
  Point3D start;
  engine::transformPoint2DTo3D(line.start, nearFrame, &start);
  Frame3D rot;
  makeRotationAboutPoint(direction, line.angle, start, &rot);
  farFace->frame = composed(nearFrame, rot);
}

struct Placement {
  Fold* fold;  // the fold placed
  Fold* line;  // the fold whose line and angle are used
  Face* nearFace;
  Face* farFace;
  bool bend;
  const SceneDesign* design;
  bool keepAxisFrame;  // placement mode 4
};

// The fold's frame on the curved face, unless the special closure claims
// the face for the fold (the identity then).
Frame3D claimedFoldFrame(const Placement& p, const Face* face) {
  if (hookClosureClaimsCurvedFace(p.design, face, p.line)) return Frame3D{};
  return foldFrameOnFace(face, p.line);
}

void placeOneCurved(const Placement& p, bool nearCurved) {
  const Fold& f = *p.line;
  const Frame3D& nearFrame = p.nearFace->frame;
  if (!nearCurved) {
    Point3D a;
    Point3D b;
    engine::transformPoint2DTo3D(f.start, nearFrame, &a);
    engine::transformPoint2DTo3D(f.end, nearFrame, &b);
    p.fold->axisFrame = nearFrame;
    const Frame3D carried = composed(nearFrame, rotationAboutLine(a, b, f.angle));
    p.farFace->frame = composed(inverted(claimedFoldFrame(p, p.farFace)), carried);
    return;
  }
  const Frame3D w = composed(claimedFoldFrame(p, p.nearFace), nearFrame);
  Point3D a;
  Point3D b;
  engine::transformPoint3D(lifted(f.start), w, &a);
  engine::transformPoint3D(lifted(f.end), w, &b);
  if (!p.keepAxisFrame) p.fold->axisFrame = w;
  p.farFace->frame = composed(w, rotationAboutLine(a, b, f.angle));
}

void placeBothCurved(const Placement& p) {
  const Fold& f = *p.line;
  const Frame3D& nearFrame = p.nearFace->frame;
  if (p.bend) {
    const FaceCurveData* nearCurve = p.nearFace->curveData;
    const FaceCurveData* farCurve = p.farFace->curveData;
    const int32_t nearIndex = foldArrayIndex(nearCurve, &f);
    const int32_t farIndex = foldArrayIndex(farCurve, &f);
    foldCheck(nearIndex < 0 || farIndex < 0 || !nearCurve->foldFrames || !farCurve->foldFrames, "placefc");
    p.fold->axisFrame = composed(nearCurve->foldFrames[nearIndex], nearFrame);
    p.farFace->frame = composed(inverted(farCurve->foldFrames[farIndex]), p.fold->axisFrame);
    return;
  }
  const Frame3D w = composed(foldFrameOnFace(p.nearFace, &f), nearFrame);
  p.fold->axisFrame = w;
  Point3D a;
  Point3D b;
  engine::transformPoint3D(lifted(f.start), w, &a);
  engine::transformPoint3D(lifted(f.end), w, &b);
  p.farFace->frame =
      composed(inverted(foldFrameOnFace(p.farFace, &f)), composed(w, rotationAboutLine(a, b, f.angle)));
}

// The faces placed and the fold whose line is used; false when there is no
// far face to place.
bool choosePlacement(const SceneDesign* design, Fold* fold, Placement* out) {
  out->fold = fold;
  out->line = fold;
  out->nearFace = placedFace(design, fold->nearFace);
  out->farFace = placedFace(design, fold->farFace);
  if (fold->groupRole == 4) {
    Fold* main = getParentFold(design, fold);
    out->line = main;
    Face* mainNear = placedFace(design, main->nearFace);
    if (mainNear != out->nearFace && foldComesBefore(design, main, fold)) {
      out->nearFace = mainNear;
      out->farFace = placedFace(design, main->farFace);
    }
  }
  const Fold* line = out->line;
  out->bend = line->kind == kBendFold && !(line->groupRole > 0 && line->groupRole != 3 && line == fold);
  return out->farFace != nullptr;
}

void refreshSubFaces(const SceneDesign* design, const Face* farFace) {
  if (farFace->kind != kFaceWithSubFaces) return;
  for (Face* f = design->faces; f; f = f->nextFace)
    if (f->kind == kSubFace && getParentFace(design, f) == farFace) f->frame = farFace->frame;
}

}  // namespace

void placeFaceAcrossFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                         const FoldMeshSteps* followUp) {
  if (!design || !fold) return;
  Placement p{};
  if (!fold->farFace || !choosePlacement(design, fold, &p)) {
    fold->broken = kFoldNotCrossed;
    return;
  }
  // The hinge fold of a special closure is placed by the closure.
  if (!p.nearFace || hookIsHingeFoldOfClosure(design, fold)) return;
  p.design = design;
  const int32_t mode = hookCurvedPlacementMode(design, p.line);
  p.keepAxisFrame = mode == 4;
  const bool nearCurved = faceMappedByCurve(*p.nearFace);
  const bool farCurved = faceMappedByCurve(*p.farFace);
  if (mode >= 1 && mode <= 3) {
    // The curved-face code has placed the far face.
  } else if (!nearCurved && !farCurved) {
    if (p.line == fold && p.nearFace == fold->nearFace && p.farFace == fold->farFace) {
      placeFaceByFoldFrame(workspace, fold);
    } else {
      placeFlatAcross(*p.line, *p.nearFace, p.farFace, &fold->axisFrame);
    }
  } else if (nearCurved != farCurved) {
    placeOneCurved(p, nearCurved);
  } else {
    placeBothCurved(p);
  }
  engine::orthonormalize3D(&p.farFace->frame);
  p.farFace->placed = 1;
  // A far face mated onto a face of its own design is settled by its mate.
  const SceneDesign* partnerDesign = nullptr;
  const Face* partnerFace = nullptr;
  if (followUp && design->built && !hookMatePartnerFace(design, p.farFace, &partnerDesign, &partnerFace))
    foldThicknessStep(workspace, design, fold, *followUp);
  refreshSubFaces(design, p.farFace);
}

void placeFaceByFoldFrame(engine::EngineContext* /*workspace*/, Fold* fold) {
  if (!fold || !fold->nearFace || !fold->farFace) return;
  placeFlatAcross(*fold, *fold->nearFace, fold->farFace, &fold->axisFrame);
}

bool curvedFaceTangent(const SceneDesign* design, const Face* face, engine::Point2D uv, Frame3D* out) {
  Face* placed = placedFace(design, const_cast<Face*>(face));
  if (!placed) return false;
  if (!faceMappedByCurve(*placed)) {
    if (out) *out = placed->frame;
    return true;
  }
  Point3D before, at, after, normal, unused;
  if (!mapCurvedFacePoint(design, placed, uv.x - 1.0f, uv.y, &before, &unused) ||
      !mapCurvedFacePoint(design, placed, uv.x, uv.y, &at, &normal) ||
      !mapCurvedFacePoint(design, placed, uv.x + 1.0f, uv.y, &after, &unused))
    return false;
  Point3D tangent = after - before;
  if (std::sqrt(engine::dotProduct3D(tangent, tangent)) >= 1e-6f) engine::normalize3D(&tangent);
  Frame3D local;
  frameFromPointDirection(uv, {1.0f, 0.0f}, at, tangent, normal, &local);
  if (out) engine::composeTransforms3D(local, placed->frame, out);
  return true;
}

namespace {

// The turn of a bend part from its stored angle: a half turn (with the
// angle's sign) for an angle of 0, none for a flat part, else pi minus the
// angle wrapped into (-pi, pi].
float partTurn(float angle) {
  if (std::fabs(angle) <= 1e-6f) return angle < 0.0f ? -kFlatFoldAngle : kFlatFoldAngle;
  if (std::fabs(angle) > 3.1415827f) return 0.0f;
  float b = kFlatFoldAngle - angle;
  while (b > kFlatFoldAngle) b -= 2.0f * kFlatFoldAngle;
  while (b <= -kFlatFoldAngle) b += 2.0f * kFlatFoldAngle;
  return b;
}

}  // namespace

bool mapBendFacePoint(const SceneDesign* design, const Face* face, engine::Point2D uv, Point3D* point,
                      Point3D* normal) {
  const Face* bent = face ? placedFace(design, const_cast<Face*>(face)) : nullptr;
  if (!bent || !bent->curveData || !bent->curveParams) return false;
  const FaceCurveData& curve = *bent->curveData;
  const CurveParams& parts = *bent->curveParams;
  engine::Point2D d = curve.axisDirection;
  const float length = engine::length(d);
  if (length > 0.0f) d = {d.x / length, d.y / length};
  const engine::Point2D offset = uv - curve.axisPoint;
  const float along = dot(offset, d);
  const float across = -(cross(offset, d));  // the second direction is (dy, -dx)
  const float breaks[2] = {parts.part1End, parts.part2End};
  int pieces = 3;
  if (breaks[0] < engine::kPointTolerance || across <= breaks[0])
    pieces = 1;
  else if (breaks[1] < engine::kPointTolerance || across <= breaks[1])
    pieces = 2;
  const float angles[3] = {parts.part1Angle, parts.part2Angle, parts.part3Angle};
  const float caliper = design ? design->caliper : 0.0f;
  Point3D p{curve.axisPoint.x + along * d.x, curve.axisPoint.y + along * d.y, 0.0f};
  Point3D axis{-d.y, d.x, 0.0f};  // across the curve axis, to its left
  Point3D up{0.0f, 0.0f, 1.0f};
  // Part i runs from starts[i] to ends[i] across the axis; the point lies in
  // the last part walked.
  const float starts[3] = {0.0f, breaks[0], breaks[1]};
  const float ends[2] = {breaks[0], breaks[1]};
  for (int i = 0; i < pieces; ++i) {
    const float s = i == pieces - 1 ? across - starts[i] : ends[i] - starts[i];
    const float b = partTurn(angles[i]);
    // The last part has no end: it runs on straight.
    const float partLength = i < 2 ? ends[i] - starts[i] : 0.0f;
    if (std::fabs(b) < 1e-4f || partLength <= 0.0f) {
      p = p + s * axis;
      continue;
    }
    const float r = partLength / b;
    const float widened = std::copysign(std::fabs(r) + caliper / 2.0f, r);
    const float phi = s / r;
    const float c = std::cos(phi);
    const float sn = std::sin(phi);
    p = (p + (widened * sn) * axis) + (widened * (1.0f - c)) * up;
    const Point3D turnedAxis{axis.x * c + up.x * sn, axis.y * c + up.y * sn, axis.z * c + up.z * sn};
    up = Point3D{up.x * c - axis.x * sn, up.y * c - axis.y * sn, up.z * c - axis.z * sn};
    axis = turnedAxis;
  }
  if (point) *point = p;
  if (normal) *normal = Point3D{-up.x, -up.y, -up.z};
  return true;
}

void frameFromPointDirection(engine::Point2D point, engine::Point2D direction, const Point3D& point3D,
                             const Point3D& tangent, const Point3D& normal, Frame3D* out) {
  if (!out) return;
  // The plane frame of the 2D direction, at the 2D point.
  Frame3D plane;
  plane.rotation = {
      {{direction.x, direction.y, 0.0f}, {direction.y, -direction.x, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  plane.translation = lifted(point);
  Point3D side;
  engine::crossProduct3D(normal, tangent, &side);
  Frame3D space;
  space.rotation = {
      {{tangent.x, tangent.y, tangent.z}, {side.x, side.y, side.z}, {-normal.x, -normal.y, -normal.z}}};
  space.translation = point3D;
  *out = composed(inverted(plane), space);
}

void frameFromSegments(engine::Point2D a0, engine::Point2D a1, engine::Point2D b0, engine::Point2D b1,
                       Frame3D* out) {
  if (!out) return;
  Point3D da{a1.x - a0.x, a1.y - a0.y, 0.0f};
  Point3D db{b1.x - b0.x, b1.y - b0.y, 0.0f};
  engine::normalize3D(&da);
  engine::normalize3D(&db);
  const float c = dot(da, db);
  const float s = engine::cross(engine::flatten(da), engine::flatten(db));
  Frame3D f;
  f.rotation = {{{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}}};
  Point3D turned;
  engine::transformVector3D(lifted(a0), f, &turned);
  f.translation = Point3D{b0.x - turned.x, b0.y - turned.y, 0.0f};
  *out = f;
}

void makeRotationAboutPoint(const Point3D& axis, float angle, const Point3D& point, Frame3D* out) {
  if (!out) return;
  engine::makeAxisRotation(axis, angle, out);
  Point3D turned;
  engine::transformVector3D(point, *out, &turned);
  out->translation = point - turned;
}

void rotationBetweenDirections(const Point3D& a, const Point3D& b, Frame3D* out) {
  if (!out) return;
  Point3D axis;
  engine::crossProduct3D(a, b, &axis);
  const float sine = std::sqrt(engine::dotProduct3D(axis, axis));
  const float cosine = engine::dotProduct3D(a, b);
  if (sine < 1e-5f) {
    if (cosine >= 0.0f) {
      engine::setIdentity3D(out);
      return;
    }
    const Point3D x{1.0f, 0.0f, 0.0f};
    engine::crossProduct3D(x, a, &axis);
    if (std::sqrt(engine::dotProduct3D(axis, axis)) < 1e-5f) {
      const Point3D y{0.0f, 1.0f, 0.0f};
      engine::crossProduct3D(y, a, &axis);
    }
    engine::normalize3D(&axis);
    // A half turn: the fold convention's angle 0 (or 2 pi).
    engine::makeAxisRotation(axis, 0.0f, out);
    return;
  }
  engine::normalize3D(&axis);
  // makeAxisRotation turns by (angle - pi) in the right-hand sense.
  engine::makeAxisRotation(axis, std::atan2(sine, cosine) + kFlatFoldAngle, out);
}

}  // namespace fold
