// Points of faces hung between hinge folds (hinged_face_points.h).
#include "fold/closure_styles/hinged_face_points.h"

#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/solver/bend_geometry.h"

namespace fold {
namespace {

using engine::Point2D;
using engine::Point3D;

// A fold's segment oriented to start at its end nearer the hinge line.
struct Side {
  Point2D start;
  Point2D end;
};

// Equals the signed distance only for a unit direction; orientFrom compares two results for the
// same line, so the scale does not matter there.
float acrossLine(Point2D origin, Point2D direction, Point2D p) {
  return direction.x * (p.y - origin.y) - direction.y * (p.x - origin.x);
}

// The signed offset of p from the line a -> b (0 for a line of no length).
float offsetFrom(Point2D a, Point2D b, Point2D p) {
  // Positive to the left of a to b: from (0, 0) to (2, 0), the point (1, 3) gives 6 / 2 = 3.
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0.0f) return 0.0f;
  return (dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
}

Side orientFrom(const Fold* hinge, const Fold* fold) {
  // The signs are dropped because the face may lie on either side of the hinge. When both ends are
  // equally far, the fold keeps its own direction.
  const float s = std::fabs(acrossLine(hinge->start, hinge->direction, fold->start));
  const float e = std::fabs(acrossLine(hinge->start, hinge->direction, fold->end));
  return s <= e ? Side{fold->start, fold->end} : Side{fold->end, fold->start};
}

Point3D blend(const Point3D& a, const Point3D& b, float t) {
  Point3D out;
  engine::lerpPoint3D(a, b, t, &out);
  return out;
}

// The face must be one of the fold's two; for any other face this returns face1.
const Face* otherFace(const Fold* fold, const Face* face) {
  return fold->face1 == face ? fold->face2 : fold->face1;
}

}  // namespace

bool mapHingedFacePoint(const SceneDesign* design, const Face* face, float x, float y, Point3D* point,
                        Point3D* normal) {
  if (!design || !face || face->curved == 0 || !design->fiveFoldClosure) return false;
  if (design->fiveFoldClosure->vuvo[0].qClosing) {
    if (point) *point = {x, y, 0.0f};
    if (normal) *normal = {0.0f, 0.0f, -1.0f};
    return true;
  }
  const Fold *r = nullptr, *l = nullptr, *k = nullptr;
  // The loop runs to the end of the list, so with two folds of the same kind on the face the later
  // one is used.
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (f->face1 != face && f->face2 != face) continue;
    if (f->kind == kHingeFoldKindR) r = f;
    if (f->kind == kHingeFoldKindL) l = f;
    if (f->kind == kHingeFoldKindK) k = f;
  }
  if (!r || !l || !k) return false;
  const Face* s = otherFace(r, face);
  const Face* beyondK = otherFace(k, face);
  if (!s || !beyondK) return false;

  // The face's frame across R: S's frame, then the turn about R's axis by
  // R's angle, placed so that R's start stays where S puts it.
  Point3D axis;
  engine::transformVector3D({r->direction.x, r->direction.y, 0.0f}, s->frame, &axis);
  (void)engine::normalize3D(&axis);
  engine::Frame3D turn;
  engine::makeAxisRotation(axis, r->angle, &turn);
  engine::Frame3D w;
  engine::composeTransforms3D(s->frame, turn, &w);
  Point3D pinned, moved;
  engine::transformPoint2DTo3D(r->start, s->frame, &pinned);
  // The rotation alone would swing the face about the origin. With the translation zeroed, moved
  // shows where R's start lands, and the difference brings it back: pinned (5, 0, 2) and moved (1,
  // 0, 2) give a translation of (4, 0, 0).
  w.translation = {};
  engine::transformPoint2DTo3D(r->start, w, &moved);
  w.translation = pinned - moved;

  // Both sides must start at the hinge end, so that their starts and their ends pair up in the
  // blends below.
  const Side sl = orientFrom(r, l), sk = orientFrom(r, k);
  Point3D d3, c3, t3, o3, u;
  engine::transformPoint2DTo3D(sl.start, w, &d3);
  engine::transformPoint2DTo3D(sl.end, w, &c3);
  engine::transformPoint2DTo3D(sk.start, w, &t3);
  // K's far end is taken from the face beyond K while its near end comes from w. The 3D edge thus
  // joins the two placements, and the face between is warped to fit.
  engine::transformPoint2DTo3D(sk.end, beyondK->frame, &o3);
  engine::transformVector3D({0.0f, 0.0f, -1.0f}, w, &u);

  Point3D m = o3 - t3;
  m = engine::normalizedCopy3D(m);
  Point3D b, g;
  // The two cross products leave g as u with its part along K removed, so g is a normal square to
  // the K edge as it stands in 3D.
  engine::crossProduct3D(m, u, &b);
  b = engine::normalizedCopy3D(b);
  engine::crossProduct3D(b, m, &g);
  g = engine::normalizedCopy3D(g);

  const Point2D p{x, y};
  // Offsets from the four edges of the patch: side L, side K, the line joining the starts and the
  // line joining the ends. Between two facing edges their signs differ.
  const float e = offsetFrom(sl.start, sl.end, p);
  const float f = offsetFrom(sk.start, sk.end, p);
  const float c = offsetFrom(sl.start, sk.start, p);
  const float dFar = offsetFrom(sl.end, sk.end, p);
  // Equal offsets from facing edges would make a ratio below divide by zero, as when an edge pair
  // collapses into one line.
  if (dFar - c == 0.0f || f - e == 0.0f) return false;
  // This is 1 on the line of starts and 0 on the line of ends; q below is likewise 1 on L and 0 on
  // K. A point 1 from L and 3 from K has q = 0.75.
  const float along = dFar / (dFar - c);
  const Point3D ek = blend(t3, o3, along);
  const Point3D fl = blend(d3, c3, along);
  const float q = f / (f - e);
  const Point3D h = blend(fl, ek, q);
  // The normal shifts from u at L to g at K. A mix of two unit vectors is shorter than 1 unless
  // they agree, so it is normalized again.
  Point3D n = engine::normalizedCopy3D(
      Point3D{q * u.x + (1 - q) * g.x, q * u.y + (1 - q) * g.y, q * u.z + (1 - q) * g.z});

  // The point was built in 3D, so w is undone before it is returned; applying w again gives the
  // blended position. Either output may be null.
  engine::Frame3D v;
  engine::invertTransform3D(w, &v);
  if (point) engine::transformPoint3D(h, v, point);
  if (normal) engine::transformVector3D(n, v, normal);
  return true;
}

void recalcDesignBends(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  // Both lists are linked through nextFold. The result of each calculation is dropped, so one fold
  // that fails does not stop the rest.
  for (Fold* list : {design->folds, design->hingeFolds})
    for (Fold* f = list; f; f = f->nextFold)
      if (f->kind != 0) (void)calcBendGeometry(workspace, design, f);
}

}  // namespace fold
