// The glue transform of a four-fold glued corner.
#include "fold/closure_styles/glue_transform.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/tray_bend_faces.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"

namespace fold {
namespace {

using engine::kPointTolerance;

constexpr int16_t kPickUpClass = 3;
constexpr int16_t kPointInside = 1;

// Null on either side counts as not touching, so empty slots need no test in the caller.
bool touches(const Fold* fold, const Face* face) {
  return fold && face && (fold->face1 == face || fold->face2 == face);
}

// Where the two fold segments cross (their lines, the crossing lying on both
// segments within the tolerance); false for parallel folds.
bool crossFoldSegments(const Fold* a, const Fold* b, float tolerance, engine::Point2D* out) {
  if (!a || !b) return false;
  const double rx = a->end.x - a->start.x, ry = a->end.y - a->start.y;
  const double sx = b->end.x - b->start.x, sy = b->end.y - b->start.y;
  // Cross product of the two directions. It grows with both lengths, so the parallel test below
  // scales its limit by them and depends on the angle alone.
  const double den = rx * sy - ry * sx;
  const double lr = engine::hypotLengthD(a->end - a->start), ls = engine::hypotLengthD(b->end - b->start);
  if (lr <= 0.0 || ls <= 0.0 || std::fabs(den) < 1e-12 * lr * ls) return false;
  const double qx = b->start.x - a->start.x, qy = b->start.y - a->start.y;
  // Solves a.start + t * r = b.start + u * s; t and u run from 0 to 1 along their own folds.
  const double t = (qx * sy - qy * sx) / den;
  const double u = (qx * ry - qy * rx) / den;
  // Dividing by the length turns the tolerance from a distance into a share of the fold: 0.01 on a
  // fold of 10 lets t run from -0.001 to 1.001.
  if (t < -tolerance / lr || t > 1.0 + tolerance / lr || u < -tolerance / ls || u > 1.0 + tolerance / ls)
    return false;
  out->x = static_cast<float>(a->start.x + t * rx);
  out->y = static_cast<float>(a->start.y + t * ry);
  return true;
}

// Prefers the outline section and falls back to the outline list, the same choice insideFace
// makes. Returns false if the face has neither or no point is found in the list.
bool interiorPointOfFace(const Face* face, engine::Point2D* out) {
  if (face->outlineSection) {
    engine::interiorPointOfSection(face->outlineSection, out);
    return true;
  }
  return face->outline && engine::interiorPointOfList(face->outline, out);
}

bool insideFace(const Face* face, engine::Point2D p) {
  if (face->outlineSection)
    return engine::classifyPointInSectionTol(p, face->outlineSection, kPointTolerance) == kPointInside;
  return face->outline && engine::classifyPointInList(p, face->outline, kPointTolerance) == kPointInside;
}

// The foot of p on the fold's straight segment.
engine::Point2D footOnFold(const Fold& fold, engine::Point2D p) {
  const float dx = fold.end.x - fold.start.x, dy = fold.end.y - fold.start.y;
  const float len2 = dx * dx + dy * dy;
  // A fold without length has no direction to project on; its start stands in and the division is
  // avoided.
  if (len2 <= 0.0f) return fold.start;
  float t = ((p.x - fold.start.x) * dx + (p.y - fold.start.y) * dy) / len2;
  // Clamping keeps the foot on the segment. For a fold from (0,0) to (10,0), the point (12,3)
  // gives 1.2, cut to 1, so the foot is (10,0).
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return {fold.start.x + t * dx, fold.start.y + t * dy};
}

engine::Transform2D rotationAbout(engine::Point2D c, float radians) {
  const float cs = std::cos(radians), sn = std::sin(radians);
  engine::Transform2D t{};
  t.a = cs;
  t.b = -sn;
  t.c = sn;
  t.d = cs;
  // The offset is c minus the rotated c, which keeps c fixed. About (1,0) by 90 degrees it is
  // (1,-1), and (1,0) maps to itself.
  t.ox = c.x - cs * c.x + sn * c.y;
  t.oy = c.y - sn * c.x - cs * c.y;
  return t;
}

}  // namespace

engine::Transform2D foldReflection(const Fold& fold) {
  float dx = fold.end.x - fold.start.x, dy = fold.end.y - fold.start.y;
  const float len = engine::hypotLength(fold.end - fold.start);
  if (len > 0.0f) {
    dx /= len;
    dy /= len;
  }
  engine::Transform2D t{};
  // Mirror matrix built from the unit direction. A fold along the x axis gives 1, 0, 0, -1, so
  // (3,2) becomes (3,-2).
  t.a = dx * dx - dy * dy;
  t.b = 2.0f * dx * dy;
  t.c = 2.0f * dx * dy;
  t.d = dy * dy - dx * dx;
  // Chosen so that the fold's start maps to itself; without it the mirror line would pass through
  // the origin.
  t.ox = fold.start.x - (t.a * fold.start.x + t.b * fold.start.y);
  t.oy = fold.start.y - (t.c * fold.start.x + t.d * fold.start.y);
  return t;
}

// Applies f first and s second, and the order matters. Mirroring at x = 0 and then at x = 5 moves
// a point by +10 in x; the other way round moves it by -10.
engine::Transform2D composeTransforms(const engine::Transform2D& f, const engine::Transform2D& s) {
  engine::Transform2D t{};
  t.a = s.a * f.a + s.b * f.c;
  t.b = s.a * f.b + s.b * f.d;
  t.c = s.c * f.a + s.d * f.c;
  t.d = s.c * f.b + s.d * f.d;
  t.ox = s.a * f.ox + s.b * f.oy + s.ox;
  t.oy = s.c * f.ox + s.d * f.oy + s.oy;
  return t;
}

engine::Point2D applyTransform(const engine::Transform2D& t, engine::Point2D p) {
  return {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

// Finds the flat transform that carries the flap's glue point onto the glue-to face. It tries two
// candidates and takes the first whose placed point falls inside that face. On false, the
// transform and placed point are not written, though other fields of the result may be.
bool getConFourGlueTrans(engine::EngineContext* workspace, SceneDesign* design, FoldGroup* group,
                         GlueTransformResult* out) {
  (void)workspace;
  (void)design;
  if (!group || !out) return false;
  // Cleared at once so that a failed call leaves no folds from an earlier one.
  out->firstFold = out->secondFold = nullptr;
  const int slot = group->glueFaceIndex;
  // A slot outside 0 to 3 gives no face, which leaves a at -1 and ends the call below.
  Face* glueTo = slot >= 0 && slot < 4 ? group->faces[static_cast<size_t>(slot)] : nullptr;
  Face* flap = group->faces[4];
  int a = -1, g = -1;
  for (int i = 0; i < 4; ++i) {
    const Fold* f = group->folds[static_cast<size_t>(i)];
    // If several folds touch a face, the highest index wins.
    if (touches(f, glueTo)) a = i;
    if (touches(f, flap)) g = i;
  }
  // Written to the group before the checks, so it is updated even when the call fails, with -1 for
  // no fold.
  group->glueToFoldIndex = static_cast<int16_t>(a);
  out->glueFold = g >= 0 ? group->folds[static_cast<size_t>(g)] : nullptr;
  out->glueToFold = a >= 0 ? group->folds[static_cast<size_t>(a)] : nullptr;
  if (a < 0 || !out->glueFold) return false;
  // The opposite fold is two places round the corner's four: for a = 3 it is fold 1.
  const Fold* opposite = group->folds[static_cast<size_t>((a + 2) % 4)];
  if (!opposite) return false;
  const float c = std::fabs(dot(out->glueToFold->direction, opposite->direction));
  // Goes on only if the glue-to fold and its opposite are nearly parallel or close to the diagonal
  // angle. The absolute cosine makes the drawing direction of the folds irrelevant.
  if (!(c > kParallelGlueCos || std::fabs(c - kDiagonalGlueCos) < kDiagonalGlueBand)) return false;

  (void)isInfoldGroup(group);
  checkTolvinOutsideFlap(design, group);

  engine::Point2D inner;
  if (!flap || !interiorPointOfFace(flap, &inner)) return false;
  const engine::Point2D foot = footOnFold(*out->glueFold, inner);
  // Halfway between the flap's inner point and its foot on the glue fold: an inner point 8 from
  // the fold gives a glue point 4 from it.
  out->gluePoint = engine::midPoint(inner, foot);

  const bool pickUp = group->cornerClass == kPickUpClass;
  engine::Point2D pickup, putdown;
  auto fold = [&](int i) { return i >= 0 && i < 4 ? group->folds[static_cast<size_t>(i)] : nullptr; };
  // The pick-up case needs both crossings, C with B to turn about and B with A to move to; without
  // either there is no transform.
  if (pickUp &&
      (!crossFoldSegments(fold(group->roleIndexC), fold(group->roleIndexB), kPointTolerance, &pickup) ||
       !crossFoldSegments(fold(group->roleIndexB), fold(group->roleIndexA), kPointTolerance, &putdown)))
    return false;
  for (int i = 0; i < 2; ++i) {
    engine::Transform2D t;
    Fold* first = nullptr;
    Fold* second = nullptr;
    if (pickUp) {
      // Tries a quarter turn one way and then the other. The added shift carries the pick-up point
      // exactly onto the put-down point.
      t = rotationAbout(pickup, (i == 0 ? 1.0f : -1.0f) * 1.5707964f);
      t.ox += putdown.x - pickup.x;
      t.oy += putdown.y - pickup.y;
      first = fold(group->infoldIndex);
      second = fold(group->roleIndexA);
    } else {
      int l = (g + i) % 4;
      // The glue-to fold may not be mirrored first. With g = 1 and a = 2, the candidates are folds
      // 1 then 3, and 0 then 2.
      if (l == a) l = (l + 2) % 4;
      const int m = (l + 2) % 4;
      first = fold(l);
      second = fold(m);
      // A missing fold rules out this candidate only; the other is still tried.
      if (!first || !second) continue;
      t = composeTransforms(foldReflection(*first), foldReflection(*second));
    }
    const engine::Point2D placed = applyTransform(t, out->gluePoint);
    // This test separates the two candidates: a transform in the wrong direction puts the glue
    // point outside the glue-to face.
    if (glueTo && insideFace(glueTo, placed)) {
      out->transform = t;
      out->placedPoint = placed;
      out->firstFold = first;
      out->secondFold = second;
      return true;
    }
  }
  return false;
}

}  // namespace fold
