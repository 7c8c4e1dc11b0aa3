/*
 * Turns a closure's measures and fold angles into 3D: key points are solved first, then bends are
 * laid between them, then the remaining fold angles are read back from the points. For two-group
 * closures updateClosurePose fills posePoints and hands over to placeClosureFolds, which finds the
 * placement frame, places the bends, moves the closed faces and finally updates the angles. That
 * order matters, because the placement frame is computed from the stored points and from face
 * frames that a later step may overwrite. Four-corner closures take a separate route from anchors
 * and solved vectors, and closureBulgeOffset is an independent query on the flat design.
 */
#include "fold/closure_styles/closure_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/closure_styles/bend_rows.h"
#include "fold/closure_styles/closure_fold_placement.h"
#include "fold/creases/fold_queries.h"
#include "fold/faces/face_frames.h"
#include "fold/faces/model_queries.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point3D;

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;

using GroupPoints = std::array<Point3D, kClosurePoseGroupPoints>;

// An absent fold yields the caller's default, so the solver can run on a group that lacks the
// slot.
float slotAngle(const ClosureRecord& closure, int group, int slot, float missing) {
  const Fold* f = closure.groups[size_t(group)][size_t(slot)];
  return f ? f->angle : missing;
}

Point3D lerpPoint(const Point3D& a, const Point3D& b, float t) {
  Point3D m{};
  engine::lerpPoint3D(a, b, t, &m);
  return m;
}

float lineLength(const Fold* fold) {
  return fold ? engine::hypotLength(fold->end - fold->start) : 0.0f;
}

// The face the two folds share; null when they share none.
Face* sharedFace(const Fold* a, const Fold* b) {
  // The near face of the first fold is tried before its far face, so it wins when the folds have
  // both faces in common.
  if (!a || !b) return nullptr;
  for (Face* f : {a->nearFace, a->farFace})
    if (f && (f == b->nearFace || f == b->farFace)) return f;
  return nullptr;
}

// The fold's line start and unit direction carried into 3D by the face.
void foldAxisIn3D(const Fold& fold, const Face& face, Point3D* start, Point3D* direction) {
  // The start goes through as a point and takes the frame's translation, while the direction is
  // carried as a vector and then brought back to unit length.
  engine::transformPoint2DTo3D(fold.start, face.frame, start);
  Point3D d{fold.direction.x, fold.direction.y, 0.0f};
  engine::transformVector3D(d, face.frame, direction);
  engine::normalize3D(direction);
}

void setAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle) {
  if (fold) setFoldAngle(workspace, design, fold, angle, false);
}

// The placement frame of a kind-1 closure whose last fold moved.
void placementAfterLastFold(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure,
                            Frame3D* out) {
  // The caller must have checked lastFold, since it is dereferenced here without a test.
  Fold* d = closure->lastFold;
  Frame3D identity;
  // The placement frame is not known yet, so the fold is placed under the identity; this runs
  // before the fold's angle is read for the turn below.
  placeClosureFold(workspace, *closure, identity, closure->posePoints, d);
  Face* face = d->nearFace;
  // The reference has to be a face outside the closure's own panel, so a near face that touches
  // the closure twice is passed over for the far one. Without a face the output keeps the identity
  // set by closurePlacementFrame.
  if (faceTouchesClosureTwice(design, closure, face)) face = d->farFace;
  if (!face) return;
  Point3D a{}, g{};
  foldAxisIn3D(*d, *face, &a, &g);
  Point3D n{};
  engine::transformVector3D({0.0f, 0.0f, -1.0f}, face->frame, &n);
  Point3D m{};
  engine::unitNormal3D(n, g, &m);
  Frame3D axisFrame;
  // The rows are the axes: x along the fold, z along the face's reversed normal, y square to both,
  // with the fold's start as origin.
  axisFrame.rotation = {{{g.x, g.y, g.z}, {m.x, m.y, m.z}, {n.x, n.y, n.z}}};
  axisFrame.translation = a;
  Frame3D hinge, back;
  closureHingeFrame(*closure, face, nullptr, nullptr, &hinge);
  engine::invertTransform3D(hinge, &back);
  // The chain undoes the hinge frame, turns about the fold's x axis by its angle, then stands the
  // result on the fold in the design. With an angle of a quarter turn, c = 0 and s = 1, so the y
  // axis goes to z.
  const float c = std::cos(d->angle), s = std::sin(d->angle);
  Frame3D turn;
  turn.rotation = {{{1.0f, 0.0f, 0.0f}, {0.0f, c, s}, {0.0f, -s, c}}};
  Frame3D partial;
  engine::composeTransforms3D(back, turn, &partial);
  engine::composeTransforms3D(partial, axisFrame, out);
}

// The placement frame of a kind-2 or kind-3 closure: across the axes of the
// two groups' position-12 folds on the faces they share with their hinge
// folds.
void placementAcrossGroups(const ClosureRecord& closure, Frame3D* out) {
  const Fold* first = closure.groups[0][12];
  const Fold* second = closure.groups[1][12];
  // sharedFace gives null for a missing fold, so the test on the two faces also covers both
  // position-12 folds before they are dereferenced.
  const Face* firstFace = sharedFace(first, closure.groups[0][17]);
  const Face* secondFace = sharedFace(second, closure.groups[1][18]);
  if (!firstFace || !secondFace) return;
  Point3D start{}, g{}, otherStart{}, f{};
  foldAxisIn3D(*first, *firstFace, &start, &g);
  foldAxisIn3D(*second, *secondFace, &otherStart, &f);
  // Reversing both axes leaves their cross product unchanged, so n stays the same while x and y
  // flip: kind 3 gets the frame turned half a turn about its normal.
  if (closure.kind == 3) {
    engine::negateVector3D(&g);
    engine::negateVector3D(&f);
  }
  Point3D n{};
  // Axes too close to parallel give no dependable normal; the output then stays as the caller
  // initialised it.
  if (engine::unitNormal3D(g, f, &n) <= 0.05f) return;
  // The two axes need not stand square: x follows g, z their normal.
  Point3D y{};
  engine::crossProduct3D(n, g, &y);
  out->rotation = {{{g.x, g.y, g.z}, {y.x, y.y, y.z}, {n.x, n.y, n.z}}};
  engine::transformPoint2DTo3D(first->middle, firstFace->frame, &out->translation);
}

// Accepting a null fold lets placeBends list slots without testing each one.
void placeSpan(Fold* fold, float turn, const Point3D& from, const Point3D& to, const Frame3D& frame) {
  if (fold) setBendPoints(fold, turn, from, to, frame);
}

void join(Fold* a, Fold* b) {
  if (a && b) alignBendRowDirections(a, b);
}

// Copies the placed bend points of one fold onto another of the same shape.
void copyBendPlacement(const Fold* from, Fold* to) {
  // Only the entries that both folds have are copied, up to the smaller end and point counts, so
  // differing bend data cannot run past either array. The copied values are positions, ribs and
  // normals; the target is then marked for rebuilding and takes over the axis frame.
  if (!from || !to || !from->bendData || !to->bendData) return;
  const BendData& a = *from->bendData;
  BendData& b = *to->bendData;
  for (int e = 0; e < std::min(a.endCount, b.endCount) && e < kMaxBendEnds; ++e) {
    const BendEnd& src = a.ends[size_t(e)];
    BendEnd& dst = b.ends[size_t(e)];
    for (int32_t i = 0; src.points && dst.points && i < std::min(src.pointCount, dst.pointCount); ++i) {
      dst.points[i].position3D = src.points[i].position3D;
      dst.points[i].rib3DFirst = src.points[i].rib3DFirst;
      dst.points[i].rib3DSecond = src.points[i].rib3DSecond;
      dst.points[i].normalFirst = src.points[i].normalFirst;
      dst.points[i].normalSecond = src.points[i].normalSecond;
    }
  }
  b.rebuild = 1;
  to->axisFrame = from->axisFrame;
}

void placeBends(ClosureRecord* closure, const Frame3D& frame) {
  const auto& p = closure->posePoints;
  const Point3D* G = &p[0];
  // The point array holds group 0's eight points followed by group 1's, so H[i] is the second
  // group's counterpart of G[i].
  const Point3D* H = &p[kClosurePoseGroupPoints];
  auto& g1 = closure->groups[0];
  auto& g2 = closure->groups[1];
  const float A = closure->kind == 3 ? -kHalfPi : kHalfPi;
  // Across the groups.
  placeSpan(g1[11], kPi, G[6], H[7], frame);
  // Group 1 is turned half a turn, so its point 6 lies opposite point 7 of group 0. That is why
  // these spans pair 6 with 7 and 3 with 5 and run straight across the depth.
  placeSpan(g1[13], 0.0f, G[7], H[6], frame);
  placeSpan(g1[9], kPi, G[3], H[5], frame);
  placeSpan(g1[10], 0.0f, G[5], H[3], frame);
  Fold* mateFold1 = closure->mates[0] ? static_cast<Fold*>(closure->mates[0]->foldRef) : nullptr;
  Fold* mateFold2 = closure->mates[1] ? static_cast<Fold*>(closure->mates[1]->foldRef) : nullptr;
  placeSpan(mateFold1, A, H[5], H[2], frame);
  placeSpan(mateFold2, A, H[7], H[5], frame);
  // Within each group.
  for (int group = 0; group < 2; ++group) {
    auto& s = closure->groups[size_t(group)];
    const Point3D* X = group == 0 ? G : H;
    // Slots 0 to 4 are placed and joined only when slot 0 is filled; the other slots of the group
    // do not depend on it.
    const bool base = s[0] != nullptr;
    if (base) {
      placeSpan(s[0], A, X[4], X[1], frame);
      placeSpan(s[1], A, X[3], X[0], frame);
      placeSpan(s[2], A, X[5], X[2], frame);
      placeSpan(s[3], kPi, X[4], X[3], frame);
      placeSpan(s[4], 0.0f, X[4], X[5], frame);
    }
    // With A at 90 degrees these two bends start at turns of -135 and -45 degrees; for kind 3 the
    // signs reverse with A.
    placeSpan(s[5], -1.5f * A, X[4], X[6], frame);
    placeSpan(s[6], -0.5f * A, X[4], X[7], frame);
    placeSpan(s[7], A, X[6], X[3], frame);
    placeSpan(s[8], A, X[7], X[5], frame);
    placeSpan(s[12], 0.0f, X[6], X[7], frame);
    const float length = closure->measures[size_t(group)].length;
    // Slot 16 lies part of the way along the panel, by its offset from slot 10. A difference of 30
    // on a length of 120 gives t = 0.25, a quarter of the way from points 2 and 0 towards 5 and 3.
    // A zero length is excluded because it is the divisor.
    if (s[16] && s[10] && length != 0.0f) {
      const float t = (s[16]->offset - s[10]->offset) / length;
      placeSpan(s[16], 0.0f, lerpPoint(X[2], X[5], t), lerpPoint(X[0], X[3], t), frame);
    }
    if (base) {
      join(s[0], s[1]);
      join(s[0], s[2]);
      join(s[3], s[5]);
      join(s[4], s[6]);
    }
    join(s[5], s[7]);
    join(s[6], s[8]);
    join(s[5], s[6]);
    if (s[1]) join(s[9], s[1]);
    join(s[11], s[7]);
    if (s[16]) join(s[10], s[16]);
  }
  // The glue folds, across to a point between the groups.
  const bool switched = closure->closureSwitch != 0;
  // The switch mirrors the share, so 0.8 becomes 0.2 measured from the first point. The 0.5 shift
  // in x is made in the closure's own coordinates, before the frame is applied.
  auto gluePoint = [&](const Point3D& a, const Point3D& b, float share) {
    Point3D r = lerpPoint(a, b, switched ? 1.0f - share : share);
    r.x -= 0.5f;
    return r;
  };
  // lineLength returns 0 for a missing fold, so this one test rules out both a null slot 10 and a
  // division by zero.
  if (g2[14] && lineLength(g2[10]) > 0.0f) {
    const Point3D r = gluePoint(G[3], H[5], lineLength(g2[14]) / lineLength(g2[10]));
    if (switched)
      placeSpan(g2[14], 0.0f, r, G[3], frame);
    else
      placeSpan(g2[14], 0.0f, H[5], r, frame);
  }
  if (g2[15] && lineLength(g1[11]) > 0.0f) {
    const Point3D r = gluePoint(G[6], H[7], lineLength(g2[15]) / lineLength(g1[11]));
    if (switched)
      placeSpan(g2[15], 0.0f, r, G[6], frame);
    else
      placeSpan(g2[15], 0.0f, H[7], r, frame);
  }
  join(g1[8], g2[7]);
  join(g2[8], g1[7]);
  // The mate folds were given the spans of g2[2] and g2[8] above, and take over those folds'
  // placement here, or that of g1[1] and g1[7] when switched. Copying after the joins means the
  // mates receive the aligned rows.
  copyBendPlacement(switched ? g1[1] : g2[2], mateFold1);
  copyBendPlacement(switched ? g1[7] : g2[8], mateFold2);
  // The reference directions come from the unplaced points: one across a group's width, the other
  // from group 0 towards group 1. Slot 12 runs along the width although its number is above 8, so
  // it takes the second direction with slots 0 to 8.
  Point3D across{}, along{};
  engine::unitVectorBetween3D(G[0], G[2], &across);
  engine::unitVectorBetween3D(G[1], H[1], &along);
  for (auto& s : closure->groups)
    for (int k = 0; k < kClosureGroupSlots; ++k)
      if (s[size_t(k)]) repairBendNormals(k > 8 && k != 12 ? across : along, s[size_t(k)]);
}

// The angles that follow from the points once a fold has moved.
void anglesFromPoints(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure,
                      const Frame3D& frame) {
  const auto& p = closure->posePoints;
  const Point3D* G = &p[0];
  const Point3D* H = &p[kClosurePoseGroupPoints];
  auto& g1 = closure->groups[0];
  auto& g2 = closure->groups[1];
  auto D = [](const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d) {
    return dihedralAngle3D(a, b, c, d);
  };
  if (closure->kind == 1) {
    for (Fold* f : {g1[11], g1[12], g1[13], g2[12]})
      if (f) placeClosureFold(workspace, *closure, frame, closure->posePoints, f);
  } else {
    // The fold angle is what the dihedral leaves of a right angle, so panels standing a quarter
    // turn apart give 0.
    setAngle(workspace, design, g1[11], kHalfPi - D(H[7], G[6], G[3], G[7]));
    setAngle(workspace, design, g1[12], kHalfPi - D(G[6], G[7], G[4], H[6]));
    setAngle(workspace, design, g1[13], kHalfPi - D(G[7], H[6], G[5], H[7]));
    setAngle(workspace, design, g2[12], kHalfPi - D(H[6], H[7], H[4], G[6]));
  }
  // While closures are not active, slots 3, 4, 9, 10 and 14 keep the angles they have.
  if (design && design->closuresActive) {
    if (g1[3]) {
      const float a1 = D(G[3], G[4], G[0], G[6]);
      setAngle(workspace, design, g1[3], a1);
      setAngle(workspace, design, g1[4], a1);
      const float a2 = D(H[3], H[4], H[0], H[6]);
      setAngle(workspace, design, g2[3], a2);
      setAngle(workspace, design, g2[4], a2);
    }
    // The two planes are taken through midpoints between the groups, so one angle serves the whole
    // crossing fold and its glue part even when the groups differ.
    const float glue = D(H[5], G[3], lerpPoint(H[2], G[0], 0.5f), lerpPoint(H[7], G[6], 0.5f));
    setAngle(workspace, design, g1[9], glue);
    setAngle(workspace, design, g2[14], glue);
    setAngle(workspace, design, g1[10],
             D(G[5], H[3], lerpPoint(G[2], H[0], 0.5f), lerpPoint(H[6], G[7], 0.5f)));
  }
  // Each group's points are mirrored about x = 0, so the angle measured on one side holds for
  // slots 7 and 8 alike.
  const float side1 = D(G[3], G[6], H[5], G[4]);
  setAngle(workspace, design, g1[7], side1);
  setAngle(workspace, design, g1[8], side1);
  const float side2 = D(H[3], H[6], G[5], H[4]);
  setAngle(workspace, design, g2[7], side2);
  setAngle(workspace, design, g2[8], side2);
  // For kind 1 slot 0's angle is an input of solveClosureGroup and must not be overwritten. The
  // other kinds do not use it in the solution, so it is derived from the points here.
  if (closure->kind != 1 && g1[0]) {
    setAngle(workspace, design, g1[0], D(G[1], G[4], G[0], G[2]));
    setAngle(workspace, design, g2[0], D(H[1], H[4], H[0], H[2]));
  }
  if (g1[0]) {
    for (auto& s : closure->groups) {
      if (!s[0]) continue;
      // This has to follow the update of slot 0: an angle of 1.0 there gives -0.5 on slots 1 and
      // 2.
      const float half = -0.5f * s[0]->angle;
      setAngle(workspace, design, s[1], half);
      setAngle(workspace, design, s[2], half);
    }
  }
}

}  // namespace

void solveClosureGroup(const ClosureRecord& closure, int group, GroupPoints* points) {
  const ClosureGroupMeasures& m = closure.measures[size_t(group)];
  const float b = slotAngle(closure, group, 0, 0.0f);
  const float c = slotAngle(closure, group, 5, 0.0f);
  const float e = m.gussetWidth, f = m.sideLength, k = m.reach, L = m.length;
  // Sides e, f and d form a triangle, and the cosine rule gives the angle between e and f. With e
  // = 30, f = 50, k = 80 and c = 60 degrees, d = 40, the cosine is 0.6, o = 40 and p = 12.
  const float d = std::fabs(std::sin(c / 2.0f)) * k;
  const float denominator = 2.0f * e * f;
  // With d = 0 and unequal sides the quotient exceeds 1, for example 3400 / 3000; capping it makes
  // both o and p zero.
  const float cosine = denominator != 0.0f ? std::min(1.0f, (e * e + f * f - d * d) / denominator) : 1.0f;
  const float o = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine)) * f;
  const float p = (1.0f - cosine) * e;
  float r = 0.0f, s = 0.0f, v = 0.0f, w = 0.0f, u = 1.0f;
  if (closure.kind == 1) {
    r = o;
    s = std::sqrt(std::max(0.0f, e * e - p * p));
  } else {
    // Dividing by o needs the tolerance test. In the example above the quotient is 3344 / 80 =
    // 41.8, so the cap of o - 0.3 applies and r = 39.7.
    if (o >= engine::kPointTolerance) r = std::min((p * p - e * e + o * o + f * f) / (2.0f * o), o - 0.3f);
    s = std::sqrt(std::max(0.0f, f * f - r * r));
  }
  if (c > 0.0f) s = -s;
  if (closure.kind == 1) {
    v = std::fabs(std::sin(b / 2.0f)) * e;
    w = std::cos(b / 2.0f) * e;
    if (b > 0.0f) w = -w;
    // q is the sideways lean of the panel per unit of length and u the matching rise, which keeps
    // points 0 and 3 exactly L apart while q stays within 1. With p = 12, v = 15 and L = 100, q =
    // -0.03 and u is about 0.9995.
    const float q = L != 0.0f ? (p - v) / L : 0.0f;
    u = std::sqrt(std::max(0.0f, 1.0f - q * q));
  } else {
    // These kinds repeat the base reach and offset at the top, so the panel stands upright and u
    // stays 1.
    v = p;
    w = s;
  }
  const float z = u * L + o;
  GroupPoints& P = *points;
  P[0] = {v, 0.0f, z};
  P[1] = {0.0f, w, closure.kind == 1 ? z : r + L};
  P[2] = {-v, 0.0f, z};
  P[3] = {p, 0.0f, o};
  P[4] = {0.0f, s, r};
  P[5] = {-p, 0.0f, o};
  P[6] = {e, 0.0f, 0.0f};
  P[7] = {-e, 0.0f, 0.0f};
  // Mirroring comes last so that the sign rules above are shared by all kinds; updateClosurePose
  // reverses the depth shift to match.
  if (closure.kind == 3)
    for (Point3D& q : P) q.y = -q.y;
}

float dihedralAngle3D(const Point3D& a, const Point3D& b, const Point3D& p, const Point3D& q) {
  Point3D axis{}, toP{}, toQ{}, m1{}, m2{}, cross{};
  engine::subtractPoints3D(a, b, &axis);
  engine::subtractPoints3D(a, p, &toP);
  engine::subtractPoints3D(a, q, &toQ);
  engine::unitNormal3D(axis, toP, &m1);
  engine::unitNormal3D(axis, toQ, &m2);
  engine::crossProduct3D(m1, m2, &cross);
  // The root gives only the size of the sine, so its sign is taken from the axis. Using atan2 on
  // sine and cosine covers the full turn and stays accurate near 0 and half a turn.
  float s = std::sqrt(engine::dotProduct3D(cross, cross));
  if (engine::dotProduct3D(cross, axis) > 0.0f) s = -s;
  return std::atan2(s, engine::dotProduct3D(m1, m2));
}

void updateClosurePose(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure) {
  if (!closure) return;
  GroupPoints first, second;
  solveClosureGroup(*closure, 0, &first);
  solveClosureGroup(*closure, 1, &second);
  const float shift = closure->kind == 3 ? -closure->depth : closure->depth;
  for (int i = 0; i < kClosurePoseGroupPoints; ++i) {
    closure->posePoints[size_t(i)] = first[size_t(i)];
    const Point3D& q = second[size_t(i)];
    // With a depth of 60, point 6 at (20, 0, 0) in group 1's own frame becomes (-20, 60, 0).
    closure->posePoints[size_t(kClosurePoseGroupPoints + i)] = {-q.x, -q.y + shift, q.z};
  }
  placeClosureFolds(workspace, design, closure);
}

void closurePlacementFrame(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure,
                           Frame3D* out) {
  // The identity is set first because both helpers may return early without writing, and a kind-1
  // closure without a last fold calls neither.
  engine::setIdentity3D(out);
  if (!closure) return;
  if (closure->kind == 1) {
    if (closure->lastFold) placementAfterLastFold(workspace, design, closure, out);
  } else {
    placementAcrossGroups(*closure, out);
  }
}

void placeClosureFolds(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure) {
  if (!closure) return;
  Frame3D frame;
  closurePlacementFrame(workspace, design, closure, &frame);
  placeBends(closure, frame);
  // The frame is already computed, so replacing the faces' frames here cannot disturb this pass.
  if (closure->closed && design) {
    for (Face* face = design->faces; face; face = face->nextFace)
      if (faceTouchesClosureTwice(design, closure, face)) face->frame = frame;
  }
  // Before any fold has moved, the stored angles stand and are not replaced by values from the
  // points.
  if (closure->lastFold) anglesFromPoints(workspace, design, closure, frame);
  closure->poseComputed = 1;
}

float closureBulgeOffset(const SceneDesign* design, const ClosureRecord& closure, engine::Point2D point) {
  const ClosureBulge& b = closure.bulge;
  const float dx = point.x - b.reference.x, dy = point.y - b.reference.y;
  const float u = dx * b.direction.x + dy * b.direction.y;
  const float v = dy * b.direction.x - dx * b.direction.y;
  // Both sides of the axis share one set of controls, so the sign is dropped. With direction (0,
  // 1) and the reference at the origin, (3, 10) and (-3, 10) both give u = 10 and across = 3.
  const float across = std::fabs(v);
  float sum = 0.0f, weighted = 0.0f;
  for (int i = 0; i < std::min(b.controlCount, kMaxBulgeControls); ++i) {
    // Without a positive radius nothing is summed, and the test on the sum returns 0 instead of
    // dividing by it.
    if (b.radius <= 0.0f) break;
    const engine::Point2D c = b.controls[size_t(i)];
    const float t = std::hypot(u - c.x, across - c.y) / b.radius;
    // The two pieces meet at 0.5 for t = 1, so the weight has no jump: t = 0.5 gives 0.875 and t =
    // 1.5 gives 0.125.
    const float w = t <= 1.0f ? 1.0f - t * t / 2.0f : t < 2.0f ? (t - 2.0f) * (t - 2.0f) / 2.0f : 0.0f;
    sum += w;
    weighted += w * b.weights[size_t(i)];
  }
  if (sum < 0.001f) return 0.0f;
  float offset = weighted / sum;
  // A null design counts as setting 0, which brings the limit and so the offset to 0. A setting of
  // 5 allows 0.004 per unit of distance, or 0.2 at 50 from the nearest edge.
  const float m = float(design ? design->bulgeSetting : 0) * 0.0008f;
  const float side = across < b.width / 2.0f ? across : b.width - across;
  // Above mode 2 the distance runs to the nearer end along the closure's direction; otherwise it
  // is the height above baseY in design coordinates.
  const float along = b.mode > 2 ? std::min(u, b.length - u) : point.y - b.baseY;
  float limit = m * std::min(side, along);
  // In mode 2 the strip near the axis is held flatter: at across = 10 the limit is at most 0.01.
  if (b.mode == 2 && across < 1.95f * b.glueElementLength) limit = std::min(limit, 0.001f * across);
  // From mode 4 on, the slanted edge where across + u equals the length also bounds the bulge:
  // length 100, across 30 and u 60 leave 10.
  if (b.mode >= 4) limit = std::min(limit, m * std::max(0.0f, b.length - (across + u)));
  // Points outside the panel give negative distances, and std::clamp requires its lower bound not
  // to exceed its upper one.
  limit = std::max(0.0f, limit);
  return std::clamp(offset, -limit, limit);
}

void placeClosureCornerBends(ClosureRecord* closure) {
  if (!closure) return;
  const Face* face = sharedFace(closure->cornerGroups[0][2], closure->cornerGroups[0][3]);
  Frame3D frame;
  if (face) frame = face->frame;
  // All four corners get their points before any bend is placed, because a corner's fold 2 runs to
  // the next corner's anchor.
  for (ClosureCorner& corner : closure->corners) {
    engine::transformPoint2DTo3D(corner.anchor, frame, &corner.points[0]);
    const Point3D* vectors[] = {&corner.solution.panel1, &corner.solution.diagonal, &corner.solution.panel2};
    for (int k = 0; k < 3; ++k) {
      Point3D v{};
      engine::transformVector3D(*vectors[k], frame, &v);
      engine::offsetPoint3D(corner.points[0], v, corner.size, &corner.points[size_t(k + 1)]);
    }
  }
  for (int j = 0; j < 4; ++j) {
    const ClosureCorner& corner = closure->corners[size_t(j)];
    // The remainder closes the ring, so corner 3 connects back to corner 0.
    const ClosureCorner& next = closure->corners[size_t((j + 1) % 4)];
    auto& folds = closure->cornerGroups[size_t(j)];
    auto& nextFolds = closure->cornerGroups[size_t((j + 1) % 4)];
    // For j = 1 the turns are 90 degrees for slot 4, 135 for slot 0, 180 for slot 1 and 270 for
    // slot 2.
    const float quarter = float(j) * kHalfPi;
    placeSpan(folds[4], quarter, corner.points[0], corner.points[1], frame);
    placeSpan(folds[0], quarter + 0.785398f, corner.points[0], corner.points[2], frame);
    placeSpan(folds[1], quarter + kHalfPi, corner.points[0], corner.points[3], frame);
    placeSpan(folds[2], float((j + 2) % 4) * kHalfPi, corner.points[0], next.points[0], frame);
    join(folds[0], folds[1]);
    join(folds[0], folds[4]);
    join(folds[1], nextFolds[4]);
  }
  closure->poseComputed = 1;
}

}  // namespace fold
