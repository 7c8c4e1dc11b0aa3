// Rings of folds round a curved face closed, three-fold corners met, the
// other folds of a curved face placed on it, checked against placements
// worked out by hand.
#include "fold/solver/curved_face_rings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loop_queries.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/face_fold_entries.h"
#include "fold/solver/face_label_points.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace curved_rings {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

// A turn about a unit axis through a point (right-hand sense), as a
// row-vector frame.
Frame3D turnAbout(Point3D axis, float angle, Point3D through) {
  const float l = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  const float x = axis.x / l, y = axis.y / l, z = axis.z / l;
  const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
  Frame3D f;
  f.rotation = {{{c + x * x * k, x * y * k + z * s, x * z * k - y * s},
                 {x * y * k - z * s, c + y * y * k, y * z * k + x * s},
                 {x * z * k + y * s, y * z * k - x * s, c + z * z * k}}};
  // p' = (p - through) R + through
  const Point3D& p = through;
  f.translation = {p.x - (p.x * f.rotation[0][0] + p.y * f.rotation[1][0] + p.z * f.rotation[2][0]),
                   p.y - (p.x * f.rotation[0][1] + p.y * f.rotation[1][1] + p.z * f.rotation[2][1]),
                   p.z - (p.x * f.rotation[0][2] + p.y * f.rotation[1][2] + p.z * f.rotation[2][2])};
  return f;
}

Point3D apply(const Frame3D& f, Point3D p) {
  return {p.x * f.rotation[0][0] + p.y * f.rotation[1][0] + p.z * f.rotation[2][0] + f.translation.x,
          p.x * f.rotation[0][1] + p.y * f.rotation[1][1] + p.z * f.rotation[2][1] + f.translation.y,
          p.x * f.rotation[0][2] + p.y * f.rotation[1][2] + p.z * f.rotation[2][2] + f.translation.z};
}
using engine::lift;
// a then b.
Frame3D then(const Frame3D& a, const Frame3D& b) {
  Frame3D out;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float v = 0.0f;
      for (int k = 0; k < 3; ++k) v += a.rotation[i][k] * b.rotation[k][j];
      out.rotation[i][j] = v;
    }
  Frame3D r = b;
  out.translation = apply(r, a.translation);
  return out;
}
float distance(Point3D a, Point3D b) {
  return engine::length(a - b);
}
using testkit::expectNear;
void expectRigid(const Frame3D& f) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      float dot = 0.0f;
      for (int k = 0; k < 3; ++k) dot += f.rotation[i][k] * f.rotation[j][k];
      EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, testkit::kComputedTolerance);
    }
}
void expectIdentity(const Frame3D& f) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(f.rotation[i][j], i == j ? 1.0f : 0.0f, testkit::kRoundingTolerance);
  expectNear(f.translation, {0, 0, 0}, 1e-5f);
}

engine::Item* polygon(const std::vector<Point2D>& corners) { return testkit::polygon(corners, testkit::kMadeLineType); }

// A curved face whose curve data lists the given folds, each with the
// identity frame; the folds are the test's own.
class CurvedFaceRingsTest : public testing::SceneFixture {
 protected:
  ~CurvedFaceRingsTest() override {
    for (Face* face : curved_) freeFaceCurve(face);
    for (Fold*& f : folds_) freeFold(&f);
    for (engine::Item*& outline : outlines_) engine::freeItemList(&outline);
  }
  Fold* fold(Point2D start, Point2D end) {
    Fold* f = newFold();
    f->start = start;
    f->end = end;
    folds_.push_back(f);
    return f;
  }
  Face* curvedFace(SceneDesign* design, const std::vector<Point2D>& outline,
                   const std::vector<Fold*>& listed) {
    Face* face = design->faces;
    outlines_.push_back(polygon(outline));
    face->outline = outlines_.back();
    face->curveData = newFaceCurve();
    curved_.push_back(face);
    FaceCurveData& curve = *face->curveData;
    curve.foldRoom = int32_t(listed.size()) + 4;
    curve.folds = newArray<Fold*>(size_t(curve.foldRoom));
    curve.foldFrames = newArray<Frame3D>(size_t(curve.foldRoom));
    curve.foldCount = int32_t(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
      curve.folds[i] = listed[i];
      engine::setIdentity3D(&curve.foldFrames[i]);
    }
    return face;
  }
  // A bend end of two points along the fold's line, lying as the fold does.
  static void twoPointBend(Fold* f) {
    const int32_t two = 2;
    f->bendData = newBendData(1, &two);
    f->bendData->ends[0].points[0].position = f->start;
    f->bendData->ends[0].points[1].position = f->end;
    f->bendData->ends[0].points[0].position3D = lift(f->start);
    f->bendData->ends[0].points[1].position3D = lift(f->end);
  }

 private:
  std::vector<Fold*> folds_;
  std::vector<Face*> curved_;
  std::vector<engine::Item*> outlines_;
};

TEST_F(CurvedFaceRingsTest, DescribedFoldsKnowWhetherTheyRunAgainstTheOutline) {
  SceneDesign* design = addDesign(1);
  Fold* along = fold({0, 0}, {2, 0});
  Fold* against = fold({2, 2}, {2, 0});
  Face* face = curvedFace(design, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {});
  FaceFoldEntry entries[2];
  entries[0].fold = along;
  entries[1].fold = against;
  describeFaceFolds(design, face, entries, 2);
  EXPECT_EQ(entries[0].reversed, 0);
  EXPECT_EQ(entries[1].reversed, 1);
  EXPECT_FLOAT_EQ(entries[1].length, 2.0f);
  EXPECT_FLOAT_EQ(entries[1].midPoint.y, 1.0f);
  EXPECT_FLOAT_EQ(entries[1].bendPoints[2].y, 0.0f);
}

// The ring of folds round a polygonal face is folded open: starting at the
// fold `opening`, each fold's frame is the previous one turned about the
// joint between them, so the chain holds together except across the gap
// before `opening`. Closed, the last fold's end meets the first's start,
// every joint still holds, the opening fold has not moved and every frame
// stays rigid.
TEST_F(CurvedFaceRingsTest, ARingOpenedAtItsWidestGapClosesAndKeepsItsJoints) {
  struct Case {
    std::vector<Point2D> corners;
    int opening;
    int reversedFold;  // runs against the outline (-1 none)
    std::vector<float> twists;
  };
  const Case cases[] = {
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 0, -1, {0.15f, -0.1f, 0.2f}},
      {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2, 1, {0.2f, 0.1f, -0.15f}},
      {{{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}}, 3, 4, {0.1f, 0.12f, -0.08f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.corners.size() << " folds, opening " << c.opening);
    SceneDesign* design = addDesign(1);
    const int n = int(c.corners.size());
    std::vector<Fold*> ring;
    for (int i = 0; i < n; ++i) {
      const Point2D a = c.corners[size_t(i)], b = c.corners[size_t((i + 1) % n)];
      ring.push_back(i == c.reversedFold ? fold(b, a) : fold(a, b));
    }
    ring[1]->marked = 5;
    Face* face = curvedFace(design, c.corners, ring);
    FaceCurveData& curve = *face->curveData;
    // The ends of each fold along the outline.
    auto alongStart = [&](int i) { return lift(c.corners[size_t(i)]); };
    auto alongEnd = [&](int i) { return lift(c.corners[size_t((i + 1) % n)]); };
    for (int k = 1; k < n; ++k) {
      const int i = (c.opening + k) % n, previous = (c.opening + k - 1) % n;
      const Point3D joint = apply(curve.foldFrames[previous], alongStart(i));
      const Point3D axis = {alongEnd(i).x - alongStart(i).x, alongEnd(i).y - alongStart(i).y, 0.3f};
      curve.foldFrames[i] = then(curve.foldFrames[previous], turnAbout(axis, c.twists[size_t(k - 1)], joint));
    }
    const int last = (c.opening + n - 1) % n;
    ASSERT_GT(distance(apply(curve.foldFrames[last], alongEnd(last)), alongStart(c.opening)), 0.1f);
    const Frame3D openingFrame = curve.foldFrames[c.opening];

    const int32_t steps = closeFoldRing(ws(), design, face);
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 16);
    EXPECT_LT(
        distance(apply(curve.foldFrames[last], alongEnd(last)), apply(openingFrame, alongStart(c.opening))),
        engine::kPointTolerance);
    for (int k = 1; k < n; ++k) {
      const int i = (c.opening + k) % n, previous = (c.opening + k - 1) % n;
      EXPECT_LT(distance(apply(curve.foldFrames[previous], alongEnd(previous)),
                         apply(curve.foldFrames[i], alongStart(i))),
                engine::kPointTolerance);
      expectRigid(curve.foldFrames[i]);
    }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_FLOAT_EQ(curve.foldFrames[c.opening].rotation[i][j], openingFrame.rotation[i][j]);
    EXPECT_EQ(ring[0]->marked, 2);
    EXPECT_EQ(ring[1]->marked, 5);
  }
}

// Folds whose lines leave a 2D gap wider than 7 between them form no ring
// to open: the frames stay as they are.
TEST_F(CurvedFaceRingsTest, FoldsTooFarApartAreNotClosed) {
  SceneDesign* design = addDesign(1);
  std::vector<Fold*> ring = {fold({0, 0}, {4, 0}), fold({4, 0}, {4, 4}), fold({4, 4}, {0, 4}),
                             fold({-8, 4}, {-8, 0})};
  Face* face = curvedFace(design, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, ring);
  FaceCurveData& curve = *face->curveData;
  curve.foldFrames[2] = turnAbout({1, 0, 0}, 0.3f, {4, 4, 0});
  const Frame3D before = curve.foldFrames[2];
  EXPECT_EQ(closeFoldRing(ws(), design, face), 0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(curve.foldFrames[2].rotation[i][j], before.rotation[i][j]);
  EXPECT_EQ(ring[0]->marked, 0);
}

TEST_F(CurvedFaceRingsTest, MoreThanNineteenRingFoldsIsAFault) {
  SceneDesign* design = addDesign(1);
  std::vector<Fold*> ring;
  for (int i = 0; i < 20; ++i) ring.push_back(fold({float(i), 0}, {float(i + 1), 0}));
  Face* face = curvedFace(design, {{0, 0}, {20, 0}, {20, 1}, {0, 1}}, ring);
  EXPECT_THROW(closeFoldRing(ws(), design, face), FoldFault);
}

// A face of three folds on the sides of the triangle (0,0) (4,0) (0,4),
// each fold short of the corners. Fold 2 (on x = 0) is turned about its
// upper end, where it meets fold 1's corner at (0, 4); the corner puts it
// back (its frame the identity again), the others already meet.
TEST_F(CurvedFaceRingsTest, AThreeFoldCornerTurnsAFoldBackOntoItsNeighboursCorner) {
  struct Case {
    Point3D axis;
    float angle;
  };
  const Case cases[] = {{{1, 0, 0}, 0.3f}, {{0, 0, 1}, -0.25f}, {{1, 0, 1}, 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle);
    SceneDesign* design = addDesign(1);
    std::vector<Fold*> corner = {fold({1, 0}, {3, 0}), fold({3, 1}, {1, 3}), fold({0, 3}, {0, 1})};
    for (Fold* f : corner) twoPointBend(f);
    Face* face = curvedFace(design, {{0, 0}, {4, 0}, {0, 4}}, corner);
    FaceCurveData& curve = *face->curveData;
    curve.foldFrames[2] = turnAbout(c.axis, c.angle, {0, 3, 0});
    closeThreeFoldCorner(design, face);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      expectIdentity(curve.foldFrames[i]);
      EXPECT_EQ(corner[size_t(i)]->marked, 2);
    }
  }
}

// The face curls up over a quarter circle of radius 2/pi from x = 1 (its
// curve axis runs along y); a fold at x = 2 lies where the curl ends, at
// (1 + 2/pi, y, 2/pi), and the face beyond it runs straight up.
TEST_F(CurvedFaceRingsTest, FoldsNotListedArePlacedWhereTheBentFaceTakesThem) {
  SceneDesign* design = addDesign(3);
  Face* face = design->faces->nextFace;
  Fold* listedFold = foldAt(design, 1);
  Fold* placedFold = foldAt(design, 2);
  face->curveData = newFaceCurve();
  FaceCurveData& curve = *face->curveData;
  curve.foldRoom = 4;
  curve.folds = newArray<Fold*>(4);
  curve.foldFrames = newArray<Frame3D>(4);
  curve.folds[0] = listedFold;
  engine::setIdentity3D(&curve.foldFrames[0]);
  curve.foldCount = 1;
  curve.axisPoint = {1, 0};
  curve.axisDirection = {0, -1};
  ensureCurveParams(face);
  face->curveParams->part1End = 1.0f;
  face->curveParams->part1Angle = 0.5f * 3.14159265f;

  EXPECT_EQ(placeCurvedFaceFromFolds(ws(), design, face, false), 1);
  ASSERT_EQ(curve.foldCount, 2);
  EXPECT_EQ(curve.folds[1], placedFold);
  const float r = 2.0f / 3.14159265f;
  expectNear(apply(curve.foldFrames[1], {2, 0, 0}), {1 + r, 0, r}, engine::kPointTolerance);
  expectNear(apply(curve.foldFrames[1], {2, 1, 0}), {1 + r, 1, r}, engine::kPointTolerance);
  expectNear(apply(curve.foldFrames[1], {2.5f, 0.5f, 0}), {1 + r, 0.5f, r + 0.5f}, engine::kPointTolerance);

  // With the identity flag, or as a member of a listed main fold's group.
  curve.foldCount = 1;
  EXPECT_EQ(placeCurvedFaceFromFolds(ws(), design, face, true), 1);
  expectIdentity(curve.foldFrames[1]);
  curve.foldCount = 1;
  curve.foldFrames[0] = turnAbout({0, 1, 0}, 0.4f, {1, 0, 0});
  listedFold->groupRole = 1;
  listedFold->lineItems = engine::makeLine({1, 0}, {1, 1});
  placedFold->groupRole = 2;
  (void)placeCurvedFaceFromFolds(ws(), design, face, false);
  ASSERT_EQ(curve.foldCount, 2);
  expectNear(apply(curve.foldFrames[1], {5, 6, 7}), apply(curve.foldFrames[0], {5, 6, 7}), 1e-5f);
  // A sub-fold is placed through its main fold: left out.
  curve.foldCount = 1;
  placedFold->groupRole = 4;
  EXPECT_EQ(placeCurvedFaceFromFolds(ws(), design, face, false), 1);
  EXPECT_EQ(curve.foldCount, 1);
}

// Faces that name a three-fold group are closed first, and the first
// failure stops the rest: the second face's bordering fold cannot be mapped
// (its face has no bend), so the failure names it and the first face is
// never listed.
TEST_F(CurvedFaceRingsTest, CurvedFacesOfAThreeFoldGroupCloseFirstAndAFailureStopsTheRest) {
  SceneDesign* design = addDesign(3);
  Face* first = design->faces;
  Face* second = first->nextFace;
  FoldGroup group;
  for (Face* face : {first, second}) {
    face->recompute = 1;
    face->curveData = newFaceCurve();
    face->curveData->entryCount = 1;
  }
  first->curveData->entries[0].foldA = foldAt(design, 1);
  second->curveData->entries[0].foldA = foldAt(design, 1);
  second->curveData->groupLink = &group;

  design->built = 1;
  closeCurvedFaces(ws(), design);
  const CurvedFoldFailure& failure = scene().curvedFoldFailure;
  EXPECT_EQ(failure.code, 1);
  EXPECT_EQ(failure.face, second);
  EXPECT_EQ(failure.design, design);
  EXPECT_NE(failure.outline, nullptr);
  EXPECT_EQ(design->built, 0);
  EXPECT_EQ(first->curveData->folds, nullptr);
  second->curveData->groupLink = nullptr;
}

}  // namespace curved_rings
}  // namespace fold

namespace fold {
namespace curved_rings {

// The middle face of three bends up over a quarter circle of radius 2/pi
// from x = 1 about an axis along y. Laid flat around its label point (u, v),
// the point the bent face takes it to comes back to (u, v, 0), the face's
// normal there to (0, 0, -1) and its direction along u to (1, 0, 0).
TEST_F(CurvedFaceRingsTest, ABentFaceIsLaidFlatAroundItsLabelPoint) {
  SceneDesign* design = addDesign(3);
  Face* face = design->faces->nextFace;
  face->curveData = newFaceCurve();
  face->curveData->axisPoint = {1, 0};
  face->curveData->axisDirection = {0, -1};
  ensureCurveParams(face);
  face->curveParams->part1End = 1.0f;
  face->curveParams->part1Angle = 0.5f * 3.14159265f;
  Point2D label;
  ASSERT_TRUE(engine::interiorPointOfList(face->outline, &label));
  const float r = 2.0f / 3.14159265f, phi = (label.x - 1.0f) / r;
  const Point3D bent{1.0f + r * std::sin(phi), label.y, r * (1.0f - std::cos(phi))};
  const Point3D normal{std::sin(phi), 0.0f, -std::cos(phi)};
  const Point3D along{std::cos(phi), 0.0f, std::sin(phi)};

  Frame3D flat;
  ASSERT_TRUE(curvedFaceOriginFrame(design, face, &flat));
  expectNear(apply(flat, bent), lift(label), engine::kPointTolerance);
  Frame3D turnOnly = flat;
  turnOnly.translation = {0, 0, 0};
  expectNear(apply(turnOnly, normal), {0, 0, -1}, 1e-5f);
  expectNear(apply(turnOnly, along), {1, 0, 0}, 1e-5f);

  // The curve's fold frames follow it.
  FaceCurveData& curve = *face->curveData;
  curve.foldRoom = 2;
  curve.folds = newArray<Fold*>(2);
  curve.foldFrames = newArray<Frame3D>(2);
  curve.folds[0] = foldAt(design, 1);
  curve.foldFrames[0] = turnAbout({0, 0, 1}, 0.5f, {1, 2, 3});
  curve.foldCount = 1;
  const Frame3D before = curve.foldFrames[0];
  ASSERT_TRUE(applyFaceFrameToCurve(design, face));
  expectNear(apply(curve.foldFrames[0], {4, 5, 6}), apply(flat, apply(before, {4, 5, 6})), 1e-4f);

  // A face that cannot be mapped has no such frame.
  freeBuffer(&face->curveParams);
  EXPECT_FALSE(curvedFaceOriginFrame(design, face, &flat));
}

// The label point is found once and kept; where the bent face carries it
// and whether the face shows its back there against the curve's normal; a
// face drawn curved uses the point between the label and its ribs' ends.
TEST_F(CurvedFaceRingsTest, TheLabelPointIsKeptAndMappedOntoTheBentFace) {
  SceneDesign* design = addDesign(3);
  Face* face = design->faces->nextFace;
  face->curveData = newFaceCurve();
  FaceCurveData& curve = *face->curveData;
  curve.axisPoint = {1, 0};
  curve.axisDirection = {0, -1};
  ensureCurveParams(face);
  face->curveParams->part1End = 1.0f;
  face->curveParams->part1Angle = 0.5f * 3.14159265f;
  const float r = 2.0f / 3.14159265f;
  auto bentAt = [&](Point2D p) {
    const float phi = (p.x - 1.0f) / r;
    return Point3D{1.0f + r * std::sin(phi), p.y, r * (1.0f - std::cos(phi))};
  };
  Point2D expected;
  ASSERT_TRUE(engine::interiorPointOfList(face->outline, &expected));
  ASSERT_GT(expected.x, 1.0f);
  ASSERT_LT(expected.x, 2.0f);  // on the bent part

  curve.normal = {1, 1, 1};
  Point2D label;
  Point3D at;
  ASSERT_TRUE(faceLabelPoint(ws(), design, face, &label, &at));
  EXPECT_EQ(curve.labelPointValid, 1);
  EXPECT_NEAR(label.x, expected.x, 1e-6f);
  EXPECT_NEAR(label.y, expected.y, 1e-6f);
  expectNear(at, bentAt(label), engine::kPointTolerance);
  EXPECT_FLOAT_EQ(curve.normal.x, 0.0f);  // cleared when the point was found
  EXPECT_EQ(curve.backFacing, 0);

  // The kept point stays while it is valid; the flag follows the normal.
  curve.labelPoint = {1.5f, 0.25f};
  curve.normal = {0, 0, 1};  // the bent face's normal there has a negative z
  ASSERT_TRUE(faceLabelPoint(ws(), design, face, &label, &at));
  EXPECT_FLOAT_EQ(label.x, 1.5f);
  expectNear(at, bentAt({1.5f, 0.25f}), engine::kPointTolerance);
  EXPECT_EQ(curve.backFacing, 1);
  curve.normal = {0, 0, -1};
  updateFaceLabelPoints(ws(), design);
  EXPECT_EQ(curve.backFacing, 0);

  // Drawn curved: half the label point and a quarter of each rib end.
  face->curved = 1;
  curve.entryCount = 1;
  curve.entries[0].ribCount = 2;
  curve.entries[0].ribs = newArray<Rib>(2);
  curve.entries[0].ribs[0].segment.start = {1.2f, 0.0f};
  curve.entries[0].ribs[1].segment.end = {1.8f, 1.0f};
  ASSERT_TRUE(faceLabelPoint(ws(), design, face, &label, &at));
  EXPECT_FLOAT_EQ(label.x, 1.5f);
  expectNear(at, bentAt({0.75f + 0.3f + 0.45f, 0.125f + 0.0f + 0.25f}), engine::kPointTolerance);

  // The normal of the mapped neighbourhood, and none off the bent face.
  // Beyond the bend (x > 2) the face runs on straight up from its end.
  auto bentAny = [&](Point2D p) {
    return p.x <= 2.0f ? bentAt(p) : Point3D{1.0f + r, p.y, r + (p.x - 2.0f)};
  };
  const Point3D p0 = bentAny({1.5f, 0.5f}), pu = bentAny({2.5f, 0.5f});
  Point3D du = pu - p0;
  const float len = std::sqrt(du.x * du.x + du.y * du.y + du.z * du.z);
  du = {du.x / len, du.y / len, du.z / len};
  // dv = (0, 1, 0), so dv x du = (du.z, 0, -du.x).
  Point3D n, tangent;
  EXPECT_NEAR(curvedFaceNormal(design, face, {1.5f, 0.5f}, &n, nullptr, &tangent), 1.0f,
              testkit::kChainedTolerance);
  expectNear(n, {du.z, 0.0f, -du.x}, 1e-3f);
  expectNear(tangent, du, 1e-3f);
  freeBuffer(&face->curveParams);
  Point3D untouched{7, 7, 7};
  EXPECT_EQ(curvedFaceNormal(design, face, {1.5f, 0.5f}, &untouched), 0.0f);
  EXPECT_FLOAT_EQ(untouched.x, 7.0f);
  EXPECT_FALSE(faceLabelPoint(ws(), design, design->faces, &label, &at));  // no curve data
}

// The special closure places the pair of folds of its own (the second
// fold's frame is then the identity, whatever lies across the face), and
// sets the face up before any frame is taken across it.
TEST_F(CurvedFaceRingsTest, TheSpecialClosureMayPlaceTheBaseFoldPairItself) {
  static int prepared = 0;
  static Face* preparedFace = nullptr;
  static bool placesPair = false;
  SolverClosureHooks hooks;
  hooks.prepareClosureFace = [](engine::EngineContext*, SceneDesign*, Face* face) {
    ++prepared, preparedFace = face;
  };
  hooks.closurePlacesFoldPair = [](engine::EngineContext*, SceneDesign*, Fold*, Fold*) { return placesPair; };
  const ClosureTables own{.solver = &hooks};

  for (const bool closurePlaces : {true, false}) {
    SCOPED_TRACE(closurePlaces);
    prepared = 0, preparedFace = nullptr, placesPair = closurePlaces;
    scene().curvedFoldFailure = CurvedFoldFailure{};
    SceneDesign* design = addDesign(3);
    design->closureTables = &own;
    Face* face = design->faces->nextFace;
    Fold* a = foldAt(design, 1);
    Fold* b = foldAt(design, 2);
    // Bends that do not meet across the face: no frame can be taken across.
    twoPointBend(a);
    twoPointBend(b);
    face->curveData = newFaceCurve();
    face->curveData->entryCount = 1;
    face->curveData->entries[0].foldA = a;
    face->curveData->entries[0].foldB = b;
    design->built = 1;
    closeCurvedFaceFolds(ws(), design, face);
    const FaceCurveData& curve = *face->curveData;
    if (closurePlaces) {
      ASSERT_GE(curve.foldCount, 2);
      EXPECT_EQ(curve.folds[1], b);
      expectIdentity(curve.foldFrames[1]);
      EXPECT_EQ(scene().curvedFoldFailure.code, 0);
      EXPECT_EQ(prepared, 0);
    } else {
      EXPECT_EQ(scene().curvedFoldFailure.code, 6);
      EXPECT_EQ(prepared, 1);
      EXPECT_EQ(preparedFace, face);
    }
    engine::freeItemList(&scene().curvedFoldFailure.outline);
  }
  scene().curvedFoldFailure = CurvedFoldFailure{};
}

}  // namespace curved_rings
}  // namespace fold

namespace fold {
namespace curved_rings {

// The middle face of three, bent as above, is the base face and joins the
// two folds of a three-fold group: refolded, it names the group, lists its
// first fold, places the second where the bend takes it, and its frames are
// laid flat with it. The solve marks are cleared.
TEST_F(CurvedFaceRingsTest, RefoldingACurvedBaseFaceNamesItsGroupAndLaysItsFramesFlat) {
  SceneDesign* design = addDesign(3);
  Face* face = design->faces->nextFace;
  design->baseFace = face;
  Fold* first = foldAt(design, 1);
  Fold* second = foldAt(design, 2);
  first->marked = 7;
  FoldGroup* group = newFoldGroup();
  group->kind = 5;
  group->foldCount = 3;
  group->folds = {first, first, second};
  design->foldGroups = group;
  face->curveData = newFaceCurve();
  face->curveData->entryCount = 1;
  face->curveData->entries[0].foldA = first;
  face->curveData->axisPoint = {1, 0};
  face->curveData->axisDirection = {0, -1};
  ensureCurveParams(face);
  face->curveParams->part1End = 1.0f;
  face->curveParams->part1Angle = 0.5f * 3.14159265f;

  ASSERT_TRUE(refoldDesign(ws(), design));
  const FaceCurveData& curve = *face->curveData;
  EXPECT_EQ(curve.groupLink, group);
  EXPECT_EQ(first->marked, 0);
  ASSERT_EQ(curve.foldCount, 2);
  EXPECT_EQ(curve.folds[0], first);
  EXPECT_EQ(curve.folds[1], second);
  Frame3D flat;
  ASSERT_TRUE(curvedFaceOriginFrame(design, face, &flat));
  const float r = 2.0f / 3.14159265f;
  expectNear(apply(curve.foldFrames[1], {2, 0.5f, 0}), apply(flat, {1 + r, 0.5f, r}),
             engine::kPointTolerance);
  expectNear(apply(curve.foldFrames[0], {1, 0.5f, 0}), apply(flat, {1, 0.5f, 0}), engine::kPointTolerance);
}

}  // namespace curved_rings
}  // namespace fold

namespace fold {
namespace curved_rings {

// A ring of four folds round a 6 x 4 face is sheared like a four-bar
// linkage (folds 1 and 3 turned in the plane by alpha, fold 2 back by
// alpha) and folded open out of the plane: the lever turns alone close it
// as a sheared parallelogram, whose diagonals (first fold's start to third
// fold's start, first fold's end to third fold's end) no longer stand in
// the flat face's proportion. Closed with the twist, the joints hold, the
// ring closes and the diagonals are back in proportion.
TEST_F(CurvedFaceRingsTest, ARingOfFourClosesWithoutShear) {
  const std::vector<Point2D> corners = {{0, 0}, {6, 0}, {6, 4}, {0, 4}};
  struct Case {
    float alpha;
    float lift;
  };
  const Case cases[] = {{0.0f, 0.25f}, {0.1f, 0.1f}, {0.2f, 0.25f}, {-0.15f, 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "shear " << c.alpha << ", lift " << c.lift);
    SceneDesign* design = addDesign(1);
    std::vector<Fold*> ring;
    for (int i = 0; i < 4; ++i) ring.push_back(fold(corners[size_t(i)], corners[size_t((i + 1) % 4)]));
    Face* face = curvedFace(design, corners, ring);
    FaceCurveData& curve = *face->curveData;
    auto at = [&](int i, int end) {
      return apply(curve.foldFrames[i], lift(corners[size_t((i + end) % 4)]));
    };
    const float shear[3] = {c.alpha, -c.alpha, c.alpha};
    const float lifts[3] = {c.lift, -0.1f, 0.15f};
    for (int k = 1; k < 4; ++k) {
      const Frame3D sheared = then(curve.foldFrames[k - 1], turnAbout({0, 0, 1}, shear[k - 1], at(k - 1, 1)));
      const Point3D a = apply(sheared, lift(corners[size_t(k)]));
      const Point3D b = apply(sheared, lift(corners[size_t((k + 1) % 4)]));
      curve.foldFrames[k] = then(sheared, turnAbout(b - a, lifts[k - 1], a));
    }
    ASSERT_GT(distance(at(3, 1), at(0, 0)), 0.1f);
    // The two diagonals against the flat ones (both sqrt(52) long).
    auto proportion = [&]() { return distance(at(0, 0), at(2, 0)) / distance(at(0, 1), at(2, 1)); };
    if (c.alpha != 0.0f) ASSERT_GT(std::fabs(proportion() - 1.0f), 0.08f);
    const Frame3D opening = curve.foldFrames[0];

    const int32_t steps = closeFoldRing(ws(), design, face);
    EXPECT_GT(steps, 0);
    EXPECT_LE(steps, 16);
    EXPECT_LT(distance(at(3, 1), at(0, 0)), engine::kPointTolerance);
    for (int k = 1; k < 4; ++k) {
      EXPECT_LT(distance(at(k - 1, 1), at(k, 0)), engine::kPointTolerance);
      expectRigid(curve.foldFrames[k]);
    }
    EXPECT_NEAR(proportion(), 1.0f, 0.003f);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(curve.foldFrames[0].rotation[i][j], opening.rotation[i][j]);
  }
}

}  // namespace curved_rings
}  // namespace fold
