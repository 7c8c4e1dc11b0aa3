// The hinge of a three-fold group: a lens face between two bending folds
// that share both ends, and a lone fold running on from one tip between the
// faces either side of the lens. The hinge points are checked against
// values worked by hand, the hinge frame against a rigid motion the
// fixture was built from, and the lone fold's frame on a curved face
// against where that face places the lens folds' bends.
#include "fold/solver/three_fold_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/vectors.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/solver/curved_face_rings.h"
#include "fold/solver/fold_group_builders.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace three_fold_frame {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

// A turn about an axis through a point (right-hand sense) as a row-vector
// frame, built from Rodrigues' formula.
Frame3D turnAbout(Point3D axis, float angle, Point3D through) {
  const float l = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  const float x = axis.x / l, y = axis.y / l, z = axis.z / l;
  const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
  Frame3D f;
  f.rotation = {{{c + x * x * k, x * y * k + z * s, x * z * k - y * s},
                 {x * y * k - z * s, c + y * y * k, y * z * k + x * s},
                 {x * z * k + y * s, y * z * k - x * s, c + z * z * k}}};
  const Point3D& p = through;
  f.translation = {p.x - (p.x * f.rotation[0][0] + p.y * f.rotation[1][0] + p.z * f.rotation[2][0]),
                   p.y - (p.x * f.rotation[0][1] + p.y * f.rotation[1][1] + p.z * f.rotation[2][1]),
                   p.z - (p.x * f.rotation[0][2] + p.y * f.rotation[1][2] + p.z * f.rotation[2][2])};
  return f;
}
Frame3D shifted(Frame3D f, Point3D by) {
  f.translation = {f.translation.x + by.x, f.translation.y + by.y, f.translation.z + by.z};
  return f;
}
Point3D apply(const Frame3D& f, Point3D p) {
  return {p.x * f.rotation[0][0] + p.y * f.rotation[1][0] + p.z * f.rotation[2][0] + f.translation.x,
          p.x * f.rotation[0][1] + p.y * f.rotation[1][1] + p.z * f.rotation[2][1] + f.translation.y,
          p.x * f.rotation[0][2] + p.y * f.rotation[1][2] + p.z * f.rotation[2][2] + f.translation.z};
}
// The inverse of a rigid frame: p = (q - t) R^T.
Point3D unapply(const Frame3D& f, Point3D q) {
  const Point3D d = q - f.translation;
  return {d.x * f.rotation[0][0] + d.y * f.rotation[0][1] + d.z * f.rotation[0][2],
          d.x * f.rotation[1][0] + d.y * f.rotation[1][1] + d.z * f.rotation[1][2],
          d.x * f.rotation[2][0] + d.y * f.rotation[2][1] + d.z * f.rotation[2][2]};
}
using testkit::expectNear;
void expectFrame(const Frame3D& got, const Frame3D& want, float tol) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(got.rotation[i][j], want.rotation[i][j], tol) << i << "," << j;
  expectNear(got.translation, want.translation, 10.0f * tol);
}
using engine::lift;

// Faces A (above the lone fold and the upper lens fold), f (the lens) and B
// (below): the lone fold runs from (-8, 0) to the lens tip (0, 0); the lens
// folds a (A | f, bowing up) and h (f | B, bowing down) both run from (0, 0)
// to (10, 0). Each has a bend of two ends of three points, 0.4 apart across
// the lens folds' tips and 1 across the lone fold; the 3D bend points lie as
// the flat ones do until a test moves them.
class ThreeFoldFrameTest : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(3);
    faceA = design->faces;
    lens = faceA->nextFace;
    faceB = lens->nextFace;
    a = design->folds;
    h = a->nextFold;
    lone = newFold();
    lone->design = design;
    h->nextFold = lone;
    setLine(lone, {-8, 0}, {0, 0}, {-4, 0}, faceA, faceB);
    setLine(a, {0, 0}, {10, 0}, {5, 2}, faceA, lens);
    setLine(h, {0, 0}, {10, 0}, {5, -2}, lens, faceB);
    bend(lone, {{-8, 0.5f}, {-4, 0.5f}, {0, 0.5f}}, {{-8, -0.5f}, {-4, -0.5f}, {0, -0.5f}});
    bend(a, {{0.5f, 0.3f}, {5, 1.7f}, {9.5f, 0.3f}}, {{0.5f, 0.7f}, {5, 2.3f}, {9.5f, 0.7f}});
    bend(h, {{0.5f, -0.3f}, {5, -1.7f}, {9.5f, -0.3f}}, {{0.5f, -0.7f}, {5, -2.3f}, {9.5f, -0.7f}});
    ASSERT_EQ(makeThreeFoldGroup(design, lone, faceA, a, lens, h, faceB), 1);
    group = design->foldGroups;
    while (group && group->kind != 5) group = group->next;
    ASSERT_NE(group, nullptr);
  }
  ~ThreeFoldFrameTest() override {
    for (Face* face : {faceA, lens, faceB}) freeFaceCurve(face);
    for (Face* face : extraCurves_) freeFaceCurve(face);
  }
  static void setLine(Fold* f, Point2D start, Point2D end, Point2D middle, Face* first, Face* second) {
    f->start = start;
    f->end = end;
    f->middle = middle;
    const float l = std::hypot(end.x - start.x, end.y - start.y);
    f->direction = {(end.x - start.x) / l, (end.y - start.y) / l};
    f->face1 = first;
    f->face2 = second;
  }
  static void bend(Fold* f, const std::vector<Point2D>& end0, const std::vector<Point2D>& end1) {
    const int32_t counts[2] = {int32_t(end0.size()), int32_t(end1.size())};
    f->bendData = newBendData(2, counts);
    for (int e = 0; e < 2; ++e) {
      const std::vector<Point2D>& points = e == 0 ? end0 : end1;
      for (size_t i = 0; i < points.size(); ++i) {
        BendPoint& p = f->bendData->ends[size_t(e)].points[i];
        p.position = points[i];
        p.position3D = lift(points[i]);
      }
    }
  }
  static BendPoint& point(Fold* f, int end, int index) {
    return f->bendData->ends[size_t(end)].points[index];
  }
  // Curve data on the face listing the folds with the frames.
  static void listFolds(Face* face, const std::vector<Fold*>& folds, const std::vector<Frame3D>& frames) {
    face->curveData = newFaceCurve();
    FaceCurveData& curve = *face->curveData;
    curve.foldRoom = 8;
    curve.folds = newArray<Fold*>(8);
    curve.foldFrames = newArray<Frame3D>(8);
    curve.foldCount = int32_t(folds.size());
    for (size_t i = 0; i < folds.size(); ++i) {
      curve.folds[i] = folds[i];
      curve.foldFrames[i] = frames[i];
    }
  }

  SceneDesign* design = nullptr;
  Face* faceA = nullptr;
  Face* lens = nullptr;
  Face* faceB = nullptr;
  Fold* lone = nullptr;
  Fold* a = nullptr;
  Fold* h = nullptr;
  FoldGroup* group = nullptr;
  std::vector<Face*> extraCurves_;
};

// The group as the builder leaves it: the lone fold first, the lens folds
// counterclockwise round the tip (h, then a).
TEST_F(ThreeFoldFrameTest, TheLensGroupHoldsTheLoneFoldFirst) {
  EXPECT_EQ(group->folds[0], lone);
  EXPECT_EQ(group->folds[1], h);
  EXPECT_EQ(group->folds[2], a);
  EXPECT_EQ(group->faces[1], lens);
}

// Hinge points worked by hand. The references are the last bend points of a
// (fold 2) and h (fold 1); the lone fold's line runs along y = 0.5 from
// x = -8, so a reference at x lies x + 8 along it.
TEST_F(ThreeFoldFrameTest, HingePointsFollowTheReferencesAlongTheLoneFold) {
  struct Case {
    const char* name;
    Point2D hLast;                   // h's last bend point
    Point2D aLast;                   // a's last bend point
    Point2D reference0, reference1;  // expected
    float along0, along1;
    bool alongLine;
    Point3D segment0, segment1;
  };
  const Case cases[] = {
      // Both references at x = 9.5: one place along the line, so the lone
      // fold's bend points nearest them, across its bend at the tip.
      {"one place",
       {9.5f, -0.7f},
       {9.5f, 0.7f},
       {9.5f, 0.7f},
       {9.5f, -0.7f},
       17.5f,
       17.5f,
       false,
       {0, 0.5f, 0},
       {0, -0.5f, 0}},
      // 0.5 apart along the line: the points that far along its 3D line.
      {"along the line",
       {9.0f, -0.7f},
       {9.5f, 0.7f},
       {9.5f, 0.7f},
       {9.0f, -0.7f},
       17.5f,
       17.0f,
       true,
       {9.5f, 0.5f, 0},
       {9.0f, 0.5f, 0}},
      // 3.5 apart: the nearest bend points again.
      {"far apart",
       {6.0f, -0.7f},
       {9.5f, 0.7f},
       {9.5f, 0.7f},
       {6.0f, -0.7f},
       17.5f,
       14.0f,
       false,
       {0, 0.5f, 0},
       {0, -0.5f, 0}},
      // a's last bend point on its start: its bend runs against the line,
      // and its first bend point is the reference (8.5 along; far apart).
      {"against the line",
       {9.5f, -0.7f},
       {0, 0},
       {0.5f, 0.3f},
       {9.5f, -0.7f},
       8.5f,
       17.5f,
       false,
       {0, 0.5f, 0},
       {0, -0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    point(h, 1, 2).position = c.hLast;
    point(a, 1, 2).position = c.aLast;
    ThreeFoldPoints p;
    ASSERT_TRUE(threeFoldGroupPoints(design, group, &p));
    EXPECT_NEAR(p.reference[0].x, c.reference0.x, 1e-6f);
    EXPECT_NEAR(p.reference[0].y, c.reference0.y, 1e-6f);
    EXPECT_NEAR(p.reference[1].x, c.reference1.x, 1e-6f);
    EXPECT_NEAR(p.reference[1].y, c.reference1.y, 1e-6f);
    EXPECT_NEAR(p.along[0], c.along0, testkit::kRoundingTolerance);
    EXPECT_NEAR(p.along[1], c.along1, testkit::kRoundingTolerance);
    EXPECT_EQ(p.alongLine, c.alongLine);
    expectNear(p.segment[0], c.segment0, 1e-5f);
    expectNear(p.segment[1], c.segment1, 1e-5f);
    // The lone fold's bend points nearest the references are the tip's two.
    EXPECT_EQ(p.loneNearest[0], &point(lone, 0, 2));
    EXPECT_EQ(p.loneNearest[1], &point(lone, 1, 2));
  }
  // h's nearest bend points: to a's reference (9.5, 0.7) its inner tip
  // point (9.5, -0.3), 1 away; to its own, that point itself.
  point(h, 1, 2).position = {9.5f, -0.7f};
  point(a, 1, 2).position = {9.5f, 0.7f};
  ThreeFoldPoints p;
  ASSERT_TRUE(threeFoldGroupPoints(design, group, &p));
  EXPECT_EQ(p.firstNearest[0], &point(h, 0, 2));
  EXPECT_EQ(p.firstNearest[1], &point(h, 1, 2));
}

// A lone fold whose bend has folded onto one point gives no hinge: no
// points, and the frame is left alone.
TEST_F(ThreeFoldFrameTest, NoHingeWithoutASegment) {
  for (int e = 0; e < 2; ++e)
    for (int i = 0; i < 3; ++i) point(lone, e, i).position3D = {1, 2, 3};
  ThreeFoldPoints p;
  EXPECT_FALSE(threeFoldGroupPoints(design, group, &p));
  Frame3D out = turnAbout({0, 0, 1}, 0.3f, {0, 0, 0});
  const Frame3D before = out;
  Frame3D identity;
  engine::setIdentity3D(&identity);
  EXPECT_EQ(threeFoldGroupFrame(ws(), design, group, identity, identity, &out), 1);
  expectFrame(out, before, 0.0f);
}

// The fixture of a rigid motion M: h's bend lies in 3D as faceFrame places
// it, the lone fold's tip points where M^-1 takes h's tip points, and the
// side directions of a and h are placed by M (the second frame). The frame
// found must be M whatever the roll of M about the tip segment, so the
// lone fold's bend points it carries meet h's bend points as faceFrame
// places them.
TEST_F(ThreeFoldFrameTest, TheHingeFrameLinesTheLoneBendUpWithTheLensBends) {
  // h's bend bowed out of the plane, with side directions of its own.
  for (int e = 0; e < 2; ++e)
    for (int i = 0; i < 3; ++i) {
      BendPoint& q = point(h, e, i);
      q.position3D = {q.position.x, q.position.y, 0.1f * q.position.x};
    }
  point(h, 1, 2).rib3DFirst = {0.0f, 0.6f, 0.8f};
  point(a, 1, 2).rib3DSecond = {0.0f, -0.8f, 0.6f};
  const Frame3D faceFrame = shifted(turnAbout({0.3f, 1.0f, 0.2f}, 0.7f, {1, 2, 3}), {0.5f, -1.0f, 2.0f});
  const Point3D q0 = apply(faceFrame, point(h, 0, 2).position3D);
  const Point3D q1 = apply(faceFrame, point(h, 1, 2).position3D);
  const float rolls[] = {0.0f, 0.4f, 2.0f, -2.5f, 3.0f};
  for (float roll : rolls) {
    SCOPED_TRACE(roll);
    // M: a general motion, turned further about the tip segment by roll.
    const Point3D axis = q1 - q0;
    const Frame3D base = shifted(turnAbout({1.0f, -0.4f, 0.6f}, 1.1f, {-2, 0.5f, 1}), {0.3f, 0.2f, -0.4f});
    Frame3D motion;
    engine::composeTransforms3D(base, turnAbout(axis, roll, q0), &motion);
    // The lone fold's tip points where M brings them onto h's.
    point(lone, 0, 2).position3D = unapply(motion, q0);
    point(lone, 1, 2).position3D = unapply(motion, q1);
    Frame3D out;
    ASSERT_EQ(threeFoldGroupFrame(ws(), design, group, faceFrame, motion, &out), 0);
    expectFrame(out, motion, 2e-5f);
    expectNear(apply(out, point(lone, 0, 2).position3D), q0, 1e-4f);
    expectNear(apply(out, point(lone, 1, 2).position3D), q1, 1e-4f);
  }
}

// The lone fold on the curved faces either side of the lens: the lens face
// lists h and a with the frames G (faceFrame) and M; face B lists h with
// its frame X. The lone fold's frame on B carries its tip points to where
// X places h's tip points (G^-1 then X after M); on A, listing a with Y,
// the frame is Y itself (M, then M^-1, then Y). A face that lists neither
// lens fold lists the one it borders with the identity first.
TEST_F(ThreeFoldFrameTest, TheLoneFoldHingesOnTheFacesEitherSide) {
  const Frame3D g = shifted(turnAbout({0.3f, 1.0f, 0.2f}, 0.7f, {1, 2, 3}), {0.5f, -1.0f, 2.0f});
  const Frame3D m = shifted(turnAbout({1.0f, -0.4f, 0.6f}, 1.1f, {-2, 0.5f, 1}), {0.3f, 0.2f, -0.4f});
  const Frame3D x = turnAbout({0.0f, 1.0f, 0.1f}, -0.6f, {4, 0, 0});
  const Frame3D y = turnAbout({1.0f, 0.2f, 0.0f}, 0.9f, {0, 3, 1});
  point(h, 1, 2).rib3DFirst = {0.0f, 0.6f, 0.8f};
  point(a, 1, 2).rib3DSecond = {0.0f, -0.8f, 0.6f};
  const Point3D q0 = apply(g, point(h, 0, 2).position3D);
  const Point3D q1 = apply(g, point(h, 1, 2).position3D);
  point(lone, 0, 2).position3D = unapply(m, q0);
  point(lone, 1, 2).position3D = unapply(m, q1);
  listFolds(lens, {h, a}, {g, m});

  listFolds(faceB, {h}, {x});
  EXPECT_EQ(placeCurvedFaceFromFolds(ws(), design, faceB, false), 0);
  FaceCurveData& onB = *faceB->curveData;
  ASSERT_EQ(onB.foldCount, 2);
  EXPECT_EQ(onB.folds[1], lone);
  expectNear(apply(onB.foldFrames[1], point(lone, 0, 2).position3D), apply(x, point(h, 0, 2).position3D),
             1e-4f);
  expectNear(apply(onB.foldFrames[1], point(lone, 1, 2).position3D), apply(x, point(h, 1, 2).position3D),
             1e-4f);

  HingeItem items[kMaxHingeItems];
  ASSERT_EQ(closureHingeFrames(ws(), design, faceB, lone, items, kMaxHingeItems), 1);
  EXPECT_EQ(items[0].group, group);
  EXPECT_EQ(items[0].foldIndex, 0);
  EXPECT_EQ(items[0].target, &onB.foldFrames[0]);
  EXPECT_EQ(items[0].second, h);
  EXPECT_EQ(items[0].third, a);

  listFolds(faceA, {a}, {y});
  EXPECT_EQ(placeCurvedFaceFromFolds(ws(), design, faceA, false), 0);
  ASSERT_EQ(faceA->curveData->foldCount, 2);
  expectFrame(faceA->curveData->foldFrames[1], y, 2e-5f);

  // B listing nothing yet: h is listed with the identity, then the lone fold.
  freeFaceCurve(faceB);
  listFolds(faceB, {}, {});
  ASSERT_EQ(closureHingeFrames(ws(), design, faceB, lone, items, kMaxHingeItems), 1);
  ASSERT_EQ(faceB->curveData->foldCount, 1);
  EXPECT_EQ(faceB->curveData->folds[0], h);
  expectNear(apply(faceB->curveData->foldFrames[0], {1, 2, 3}), {1, 2, 3}, 0.0f);
}

// A lone fold between two lenses, one at each end: the second lens (folds
// a2 above, h2 below, from (-18, 0) to its tip at (-8, 0)) lists a2 with G2
// and h2 with S2, S2 turning as M2 does but shifted, and the lone fold's
// far tip points lie where M2^-1 takes a2's. On B, listing h and h2, the
// lone fold takes its frame from the first lens and h2's frame is written
// back from the second: the lone fold and h2 then lie on B as they lie on
// the second lens (every distance between their bend points kept).
TEST_F(ThreeFoldFrameTest, ASecondHingeWritesItsFoldBackOntoTheFace) {
  Face* lens2 = testing::appendNewFace(&design->faces);
  extraCurves_.push_back(lens2);
  Fold* a2 = newFold();
  Fold* h2 = newFold();
  lone->nextFold = a2;
  a2->nextFold = h2;
  a2->design = h2->design = design;
  setLine(a2, {-18, 0}, {-8, 0}, {-13, 2}, faceA, lens2);
  setLine(h2, {-18, 0}, {-8, 0}, {-13, -2}, lens2, faceB);
  bend(a2, {{-17.5f, 0.3f}, {-13, 1.7f}, {-8.5f, 0.3f}}, {{-17.5f, 0.7f}, {-13, 2.3f}, {-8.5f, 0.7f}});
  bend(h2, {{-17.5f, -0.3f}, {-13, -1.7f}, {-8.5f, -0.3f}}, {{-17.5f, -0.7f}, {-13, -2.3f}, {-8.5f, -0.7f}});
  ASSERT_EQ(makeThreeFoldGroup(design, lone, faceA, a2, lens2, h2, faceB), 1);
  const FoldGroup* second = group->next;
  while (second && second->kind != 5) second = second->next;
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->folds[1], a2);
  ASSERT_EQ(second->folds[2], h2);
  point(h, 1, 2).rib3DFirst = {0.0f, 0.6f, 0.8f};
  point(a, 1, 2).rib3DSecond = {0.0f, -0.8f, 0.6f};
  point(a2, 1, 2).rib3DSecond = {0.0f, 0.6f, 0.8f};
  point(h2, 1, 2).rib3DFirst = {0.3f, -0.8f, 0.5f};
  for (int e = 0; e < 2; ++e)
    for (int i = 0; i < 3; ++i) {
      BendPoint& q = point(h2, e, i);
      q.position3D = {q.position.x, q.position.y, -0.2f * q.position.y};
    }
  const Frame3D g = shifted(turnAbout({0.3f, 1.0f, 0.2f}, 0.7f, {1, 2, 3}), {0.5f, -1.0f, 2.0f});
  const Frame3D m = shifted(turnAbout({1.0f, -0.4f, 0.6f}, 1.1f, {-2, 0.5f, 1}), {0.3f, 0.2f, -0.4f});
  const Frame3D g2 = turnAbout({0.2f, 0.1f, 1.0f}, -0.8f, {-10, 1, 0});
  const Frame3D m2 = turnAbout({-0.5f, 1.0f, 0.3f}, 0.6f, {-9, 0, 2});
  const Frame3D s2 = shifted(m2, {0.7f, -0.3f, 1.1f});
  point(lone, 0, 2).position3D = unapply(m, apply(g, point(h, 0, 2).position3D));
  point(lone, 1, 2).position3D = unapply(m, apply(g, point(h, 1, 2).position3D));
  point(lone, 0, 0).position3D = unapply(m2, apply(g2, point(a2, 1, 2).position3D));
  point(lone, 1, 0).position3D = unapply(m2, apply(g2, point(a2, 0, 2).position3D));
  ThreeFoldPoints p;
  ASSERT_TRUE(threeFoldGroupPoints(design, second, &p));
  ASSERT_EQ(p.loneNearest[0], &point(lone, 1, 0));
  ASSERT_EQ(p.loneNearest[1], &point(lone, 0, 0));
  listFolds(lens, {h, a}, {g, m});
  listFolds(lens2, {a2, h2}, {g2, s2});
  const Frame3D x = turnAbout({0.0f, 1.0f, 0.1f}, -0.6f, {4, 0, 0});
  listFolds(faceB, {h, h2}, {x, x});
  EXPECT_EQ(placeCurvedFaceFromFolds(ws(), design, faceB, false), 0);
  const FaceCurveData& onB = *faceB->curveData;
  ASSERT_EQ(onB.foldCount, 3);
  ASSERT_EQ(onB.folds[2], lone);
  const Frame3D& loneOnB = onB.foldFrames[2];
  const Frame3D& h2OnB = onB.foldFrames[1];
  for (int e = 0; e < 2; ++e)
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 2; ++k) {
        const Point3D tip = point(lone, k, 0).position3D;
        const Point3D q = point(h2, e, i).position3D;
        const Point3D onLensA = apply(m2, tip), onLensB = apply(s2, q);
        const Point3D onFaceA = apply(loneOnB, tip), onFaceB = apply(h2OnB, q);
        const float onLens = std::hypot(onLensA.x - onLensB.x, onLensA.y - onLensB.y, onLensA.z - onLensB.z);
        const float onFace = std::hypot(onFaceA.x - onFaceB.x, onFaceA.y - onFaceB.y, onFaceA.z - onFaceB.z);
        EXPECT_NEAR(onFace, onLens, testkit::kComputedTolerance) << e << " " << i << " " << k;
      }
}

// Without curve data on the lens face holding both lens folds there is no
// hinge: the lone fold waits for the second pass.
TEST_F(ThreeFoldFrameTest, NoHingeWithoutTheLensFrames) {
  listFolds(lens, {h}, {Frame3D{}});
  lens->curveData->foldFrames[0] = turnAbout({0, 0, 1}, 0.1f, {0, 0, 0});
  listFolds(faceB, {h}, {turnAbout({0, 0, 1}, 0.2f, {0, 0, 0})});
  HingeItem items[kMaxHingeItems];
  EXPECT_EQ(closureHingeFrames(ws(), design, faceB, lone, items, kMaxHingeItems), 0);
  EXPECT_EQ(closureHingeFrames(ws(), design, faceB, h, items, kMaxHingeItems), 0);
}

}  // namespace three_fold_frame
}  // namespace fold
