// Frames across curved faces, bend corners and the seams of curve entries,
// checked against placements worked out by hand.
#include "fold/solver/curved_face_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/solver/bend_geometry.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace curved_face_frames_test {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

// A rigid motion built from a turn about a unit axis and a shift.
Frame3D motion(Point3D axis, float turn, Point3D shift) {
  const float l = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  const float x = axis.x / l, y = axis.y / l, z = axis.z / l;
  const float c = std::cos(turn), s = std::sin(turn), k = 1.0f - c;
  Frame3D f;
  // Rows are the images of the axes (points are row vectors).
  f.rotation = {{{c + x * x * k, x * y * k + z * s, x * z * k - y * s},
                 {x * y * k - z * s, c + y * y * k, y * z * k + x * s},
                 {x * z * k + y * s, y * z * k - x * s, c + z * z * k}}};
  f.translation = shift;
  return f;
}

Point3D apply(const Frame3D& f, Point3D p) {
  return {p.x * f.rotation[0][0] + p.y * f.rotation[1][0] + p.z * f.rotation[2][0] + f.translation.x,
          p.x * f.rotation[0][1] + p.y * f.rotation[1][1] + p.z * f.rotation[2][1] + f.translation.y,
          p.x * f.rotation[0][2] + p.y * f.rotation[1][2] + p.z * f.rotation[2][2] + f.translation.z};
}
Point3D turn(const Frame3D& f, Point3D v) {
  Frame3D r = f;
  r.translation = {0, 0, 0};
  return apply(r, v);
}

using testkit::expectNear;

// Gives the fold a bend of one end along the vertical line x, at the given
// heights (in that order), lying flat in the plane z = 0 and then moved by
// `placed`; the rib towards the face q points along +x when towardsRight.
void giveBend(Fold* fold, Face* q, bool qIsNear, float x, const std::vector<float>& ys, bool towardsRight,
              const Frame3D& placed) {
  const int32_t count = int32_t(ys.size());
  fold->bendData = newBendData(1, &count);
  fold->bendData->nearFace = qIsNear ? q : nullptr;
  const Point2D towards{towardsRight ? 1.0f : -1.0f, 0.0f};
  const Point2D away{-towards.x, 0.0f};
  for (int32_t k = 0; k < count; ++k) {
    BendPoint& p = fold->bendData->ends[0].points[k];
    p.position = {x, ys[size_t(k)]};
    p.ribFirst = qIsNear ? towards : away;
    p.ribSecond = qIsNear ? away : towards;
    p.position3D = apply(placed, {x, ys[size_t(k)], 0.0f});
    const Point3D t3 = turn(placed, {towards.x, 0.0f, 0.0f});
    const Point3D a3 = turn(placed, {away.x, 0.0f, 0.0f});
    p.rib3DFirst = qIsNear ? t3 : a3;
    p.rib3DSecond = qIsNear ? a3 : t3;
  }
}

// The face q's curve data with one entry between the two folds' ends.
void oneEntry(Face* q, Fold* a, Fold* b, bool reversedB) {
  q->curveData = newFaceCurve();
  q->curveData->entryCount = 1;
  CurveEntry& e = q->curveData->entries[0];
  e.foldA = a;
  e.foldB = b;
  e.endA = &a->bendData->ends[0];
  e.endB = &b->bendData->ends[0];
  e.reversedB = reversedB ? 1 : 0;
  linkBendEndsToEntries(q);
}

engine::Item* rectangle(float x0, float y0, float x1, float y1, int sharedSide) {
  std::vector<int16_t> types(4, 1);
  if (sharedSide >= 0 && sharedSide < 4) types[size_t(sharedSide)] = testkit::kMadeLineType;
  return testkit::polygonOfTypes({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, types);
}

class CurvedFaceFramesTest : public testing::SceneFixture {};

// Fold A's bend lies at x = 1, fold B's at x = xB, the face between them;
// each bend was placed by its own fold's frame. Carried across the face, B's
// points must land where A's frame puts the flat face's points at x = xB, and
// B's rib towards the face must point back at A.
TEST_F(CurvedFaceFramesTest, FrameAcrossCarriesTheFarBendOntoTheNearFrame) {
  struct Case {
    float xB;        // 2.0: the extremes lie within 1.5; 4.0: weighted pairs
    bool reversedB;  // B's points run from the top down
    bool bNear;      // q is B's near face (its first ribs point at q)
  };
  const Case cases[] = {{2.0f, false, false}, {4.0f, false, true}, {2.0f, true, true}, {4.0f, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "xB " << c.xB << " reversed " << c.reversedB << " near " << c.bNear);
    SceneDesign* design = addDesign(3);
    Face* q = design->faces->nextFace;
    Fold* a = foldAt(design, 1);
    Fold* b = foldAt(design, 2);
    const Frame3D placedA = motion({0.3f, 1.0f, 0.2f}, 0.7f, {5.0f, -2.0f, 1.0f});
    const Frame3D placedB = motion({-1.0f, 0.4f, 0.9f}, 2.1f, {-3.0f, 4.0f, 2.5f});
    giveBend(a, q, true, 1.0f, {0.0f, 0.5f, 1.0f}, true, placedA);
    giveBend(b, q, c.bNear, c.xB,
             c.reversedB ? std::vector<float>{1.0f, 0.5f, 0.0f} : std::vector<float>{0.0f, 0.5f, 1.0f}, false,
             placedB);
    oneEntry(q, a, b, c.reversedB);

    Frame3D f;
    ASSERT_TRUE(frameAcrossCurvedFace(ws(), design, a, q, b, &f));
    const BendEnd& end = b->bendData->ends[0];
    for (int32_t k = 0; k < end.pointCount; ++k) {
      const Point2D p = end.points[k].position;
      expectNear(apply(f, end.points[k].position3D), apply(placedA, {p.x, p.y, 0.0f}),
                 engine::kPointTolerance);
    }
    const Point3D rib = c.bNear ? end.points[0].rib3DFirst : end.points[0].rib3DSecond;
    expectNear(turn(f, rib), turn(placedA, {-1.0f, 0.0f, 0.0f}), 1e-5f);
    EXPECT_EQ(sceneOf(ws())->curvedFoldFailure.code, 0);
  }
}

// A face that is one curve entry takes the frame from its own bent-face
// mapping: here the face lies flat, so B's bend, stored shifted off the
// design, is carried back onto its place in the design plane.
TEST_F(CurvedFaceFramesTest, ASingleEntryFaceTakesItsFrameFromItsOwnMapping) {
  SceneDesign* design = addDesign(3);
  Face* q = design->faces->nextFace;
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  // A's bend stands turned out of the plane: only the face's mapping, not
  // A's bend, decides where B goes.
  giveBend(a, q, true, 1.0f, {0.0f, 0.5f, 1.0f}, true, motion({1, 0, 0}, 0.9f, {0, 0, 4}));
  giveBend(b, q, true, 2.0f, {0.0f, 0.5f, 1.0f}, false, motion({0, 0, 1}, 0.0f, {3.0f, -1.0f, 2.0f}));
  oneEntry(q, a, b, false);
  q->curveData->singleEntry = 1;
  q->curveData->axisPoint = {1.5f, 0.5f};
  q->curveData->axisDirection = {0.0f, 1.0f};
  ensureCurveParams(q);

  Frame3D f;
  ASSERT_TRUE(frameAcrossCurvedFace(ws(), design, a, q, b, &f));
  const BendEnd& end = b->bendData->ends[0];
  for (int32_t k = 0; k < end.pointCount; ++k) {
    const Point2D p = end.points[k].position;
    expectNear(apply(f, end.points[k].position3D), {p.x, p.y, 0.0f}, engine::kPointTolerance);
  }
  expectNear(turn(f, {0, 0, 1}), {0, 0, 1}, 1e-5f);
}

TEST_F(CurvedFaceFramesTest, NoMeetingBendEndIsReportedOnceAsFailureSix) {
  SceneDesign* design = addDesign(3);
  Face* q = design->faces->nextFace;
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  const Frame3D identity = motion({0, 0, 1}, 0.0f, {0, 0, 0});
  giveBend(a, q, true, 1.0f, {0.0f, 1.0f}, true, identity);
  giveBend(b, q, true, 2.0f, {0.0f, 1.0f}, false, identity);
  design->built = 1;

  Frame3D f = identity;
  f.translation = {7, 7, 7};
  EXPECT_FALSE(frameAcrossCurvedFace(ws(), design, a, q, b, &f));
  EXPECT_FLOAT_EQ(f.translation.x, 7.0f);
  const CurvedFoldFailure& failure = sceneOf(ws())->curvedFoldFailure;
  EXPECT_EQ(failure.code, 6);
  EXPECT_EQ(failure.design, design);
  EXPECT_EQ(failure.face, q);
  ASSERT_NE(failure.outline, nullptr);
  EXPECT_NE(failure.outline, q->outline);
  EXPECT_EQ(design->built, 0);

  // A second failure leaves the first report alone.
  Face* other = design->faces;
  EXPECT_FALSE(frameAcrossCurvedFace(ws(), design, b, other, a, &f));
  EXPECT_EQ(failure.face, q);
}

TEST_F(CurvedFaceFramesTest, JunctionsAreWrittenOnBothEndsAndNotTwice) {
  SceneDesign* design = addDesign(3);
  Face* q = design->faces->nextFace;
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  const Frame3D identity = motion({0, 0, 1}, 0.0f, {0, 0, 0});
  giveBend(a, q, true, 1.0f, {0.0f, 1.0f}, true, identity);
  giveBend(b, q, true, 2.0f, {1.0f, 0.0f}, false, identity);
  oneEntry(q, a, b, true);
  linkBendEndsToEntries(q);  // again: the junction is rewritten in place

  const BendEnd& ea = a->bendData->ends[0];
  const BendEnd& eb = b->bendData->ends[0];
  ASSERT_EQ(ea.junctionCount, 1);
  ASSERT_EQ(eb.junctionCount, 1);
  EXPECT_EQ(ea.junctions[0].fold, b);
  EXPECT_EQ(ea.junctions[0].end, &eb);
  EXPECT_EQ(ea.junctions[0].face, q);
  EXPECT_EQ(ea.junctions[0].reversed, 0);
  EXPECT_EQ(ea.junctions[0].otherReversed, 1);
  EXPECT_EQ(eb.junctions[0].fold, a);
  EXPECT_EQ(eb.junctions[0].reversed, 1);
  EXPECT_EQ(curvePartnerFold(q, a), b);
  EXPECT_EQ(curvePartnerFold(q, b), a);
  EXPECT_EQ(curvePartnerFold(design->faces, a), nullptr);

  clearBendJunctions(a);
  EXPECT_EQ(a->bendData->ends[0].junctionCount, 0);
}

// The side point of fold A's bend, seen across q: the direction towards the
// nearer extreme of B's bend as carried across the face.
TEST_F(CurvedFaceFramesTest, MapBendPointAimsAtTheNearerPartnerExtreme) {
  SceneDesign* design = addDesign(3);
  Face* q = design->faces->nextFace;
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  const Frame3D placedA = motion({0.0f, 0.0f, 1.0f}, 0.0f, {0.0f, 0.0f, 0.0f});
  const Frame3D placedB = motion({1.0f, 1.0f, 0.0f}, 1.3f, {2.0f, 0.0f, -1.0f});
  giveBend(a, q, true, 1.0f, {0.0f, 0.5f, 1.0f}, true, placedA);
  giveBend(b, q, true, 4.0f, {0.0f, 0.5f, 1.0f}, false, placedB);
  oneEntry(q, a, b, false);

  // The other fold borders q on the far side of a: q is a's second face.
  const BendPoint& top = a->bendData->ends[0].points[2];
  Point3D direction;
  const float reach = mapBendPoint(ws(), design, a, b, top, true, &direction);
  // (1, 1, 0) to B's top extreme at (4, 1, 0): 3 along +x.
  EXPECT_NEAR(reach, 3.0f, engine::kPointTolerance);
  expectNear(direction, {1.0f, 0.0f, 0.0f}, 1e-5f);

  // Without a partner the rib direction stays and the answer is 0.
  Fold* c = foldAt(design, 2);
  const BendPoint& bottom = c->bendData->ends[0].points[0];
  EXPECT_FLOAT_EQ(mapBendPoint(ws(), design, c, nullptr, bottom, false, &direction), 0.0f);
  expectNear(direction, bottom.rib3DSecond, 0.0f);
}

// A probed bend with a partner across its face: the way to the partner's
// bend, carried over the face, stands in for the bend's rib on that side;
// for a straight bend both agree and the probe answers the fold's angle.
TEST_F(CurvedFaceFramesTest, AProbedBendWithAPartnerAcrossItsFaceKeepsItsAngle) {
  SceneDesign* design = addDesign(3);
  Face* q = design->faces->nextFace;
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  giveBend(a, q, true, 1.0f, {0.0f, 0.5f, 1.0f}, true, motion({0, 0, 1}, 0.0f, {0, 0, 0}));
  giveBend(b, q, true, 4.0f, {0.0f, 0.5f, 1.0f}, false, motion({1, 2, 3}, 0.8f, {1, 1, 1}));
  oneEntry(q, a, b, false);
  // The group's other fold borders a's first face, so the partner is looked
  // for in a's second face, q.
  Fold other;
  other.face1 = design->faces;
  FoldGroup group;
  group.folds[0] = a;
  group.folds[1] = &other;
  group.vertex = {1, 0};
  for (float angle : {kFlatFoldAngle, 3.0f, 2.5f, 1.5707964f, -1.0f}) {
    SCOPED_TRACE(angle);
    EXPECT_NEAR(probeFoldAngle(ws(), design, a, angle, &group), angle, testkit::kComputedTolerance);
  }
  EXPECT_EQ(sceneOf(ws())->curvedFoldFailure.code, 0);
}

// Three bends across one face: A at x = 1, B at x = 4 and C at x = 2.5, with
// entries A-B (the larger) and B-C. The list starts at A; B comes across
// the face from A and C across from B, so C's points reach A's frame of
// reference through B.
TEST_F(CurvedFaceFramesTest, TheFoldListGrowsFromTheLargestEntryAcrossTheFace) {
  SceneDesign* design = addDesign(3);
  Face* q = design->faces->nextFace;
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  Fold* c = newFold();
  c->design = design;
  const Frame3D placedA = motion({0.2f, 1.0f, 0.5f}, 0.6f, {1.0f, 2.0f, 3.0f});
  giveBend(a, q, true, 1.0f, {0.0f, 0.5f, 1.0f}, true, placedA);
  giveBend(b, q, true, 4.0f, {0.0f, 0.5f, 1.0f}, false, motion({1, 0, 0}, 1.1f, {0, 5, 0}));
  giveBend(c, q, true, 2.5f, {0.0f, 0.5f, 1.0f}, true, motion({0, 1, 1}, -0.7f, {2, 0, -3}));
  q->curveData = newFaceCurve();
  q->curveData->entryCount = 2;
  CurveEntry* e = q->curveData->entries.data();
  e[0] = {};
  e[0].foldA = b, e[0].endA = &b->bendData->ends[0];
  e[0].foldB = c, e[0].endB = &c->bendData->ends[0];
  e[0].outline.reset(engine::ItemListPtr(rectangle(2.5f, 0.0f, 4.0f, 1.0f, -1)));
  e[1].foldA = a, e[1].endA = &a->bendData->ends[0];
  e[1].foldB = b, e[1].endB = &b->bendData->ends[0];
  e[1].outline.reset(engine::ItemListPtr(rectangle(1.0f, 0.0f, 4.0f, 1.0f, -1)));
  linkBendEndsToEntries(q);

  ASSERT_EQ(listCurvedFaceFolds(ws(), design, q), 3);
  const FaceCurveData& curve = *q->curveData;
  EXPECT_EQ(curve.foldCount, 3);
  EXPECT_EQ(curve.folds[0], a);
  EXPECT_EQ(curve.folds[1], b);
  EXPECT_EQ(curve.folds[2], c);
  const BendEnd& end = c->bendData->ends[0];
  for (int32_t k = 0; k < end.pointCount; ++k)
    expectNear(apply(curve.foldFrames[2], end.points[k].position3D),
               apply(placedA, {2.5f, end.points[k].position.y, 0}), engine::kPointTolerance);
  expectNear(turn(curve.foldFrames[2], end.points[0].rib3DFirst), turn(placedA, {1, 0, 0}), 1e-5f);

  // A sub-face keeps only the base entry's two folds.
  q->kind = 4;
  EXPECT_EQ(listCurvedFaceFolds(ws(), design, q), 2);
  freeFold(&c);
}

TEST(CornerTargetPoint, BendsAtRightAnglesMeetWhereTheirExtensionsCross) {
  Fold a, b;
  const int32_t two = 2;
  a.bendData = newBendData(1, &two);
  b.bendData = newBendData(1, &two);
  // A runs along y = 0 from x = 1 to 2, B along x = 0 from y = 1 to 2; the
  // first points are the outer ones, the extensions meet at the origin.
  BendPoint* pa = a.bendData->ends[0].points;
  BendPoint* pb = b.bendData->ends[0].points;
  pa[0].position = {1, 0}, pa[1].position = {2, 0};
  pb[0].position = {0, 1}, pb[1].position = {0, 2};
  pa[0].position3D = {1, 0, 0}, pa[1].position3D = {2, 0, 0};
  // B's bend rises out of the plane: its 3D extension is (0, -2, -1) / sqrt 5.
  pb[0].position3D = {0, 1, 0.5f}, pb[1].position3D = {0, 2, 1.0f};

  FaceCurveData curve;
  Fold* folds[3] = {&a, &b, nullptr};
  Frame3D frames[3];
  frames[0] = motion({0, 0, 1}, 0.0f, {0, 0, 0});
  frames[1] = motion({0, 0, 1}, 0.0f, {10, 0, 0});
  curve.folds = folds;
  curve.foldFrames = frames;
  curve.foldCount = 2;

  Point3D outA, outB;
  ASSERT_TRUE(cornerTargetPoint(&curve, &a, &b, 0, 0, &outA, &outB));
  expectNear(outA, {0, 0, 0}, 1e-5f);
  const float r5 = std::sqrt(5.0f);
  expectNear(outB, {10.0f, 1.0f - 2.0f / r5, 0.5f - 1.0f / r5}, 1e-5f);

  // The last ends point away from each other: the lines y = 0 and x = 0
  // still meet at the origin, 2 back along each extension.
  ASSERT_TRUE(cornerTargetPoint(&curve, &a, &b, 1, 1, &outA, &outB));
  expectNear(outA, {0, 0, 0}, 1e-5f);

  // Parallel extensions and a fold missing from the curve give nothing.
  Fold c;
  c.bendData = newBendData(1, &two);
  c.bendData->ends[0].points[0].position = {1, 3};
  c.bendData->ends[0].points[1].position = {2, 3};
  folds[1] = &c;
  EXPECT_FALSE(cornerTargetPoint(&curve, &a, &c, 0, 0, &outA, &outB));
  EXPECT_FALSE(cornerTargetPoint(&curve, &a, &b, 0, 0, &outA, &outB));
  curve.folds = nullptr;
  curve.foldFrames = nullptr;
  freeBendData(&a.bendData);
  freeBendData(&b.bendData);
  freeBendData(&c.bendData);
}

TEST(LinkAdjacentCurveEntries, EntriesRunningBackAlongOneFoldLineGetOneSeam) {
  struct Case {
    const char* name;
    float secondY0;  // where the second entry starts in y
    bool firstHasA;  // entry 0 has its bend end A
    int expectedSeams;
  };
  const Case cases[] = {
      {"shared line", 0.0f, true, 1}, {"corner only", 1.0f, true, 0}, {"no end A", 0.0f, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BendEnd endA, endB;
    FaceCurveData curve;
    curve.entryCount = 2;
    // Entry 0 spans x 1 to 1.5 with its right side (1.5, 0)-(1.5, 1) a fold
    // line; entry 1 spans x 1.5 to 2 with its left side run downwards.
    curve.entries[0].outline.reset(engine::ItemListPtr(rectangle(1.0f, 0.0f, 1.5f, 1.0f, 1)));
    curve.entries[0].box = {1.0f, 1.5f, 0.0f, 1.0f};
    curve.entries[0].endA = c.firstHasA ? &endA : nullptr;
    curve.entries[1].outline.reset(engine::ItemListPtr(rectangle(1.5f, c.secondY0, 2.0f, c.secondY0 + 1.0f, 3)));
    curve.entries[1].box = {1.5f, 2.0f, c.secondY0, c.secondY0 + 1.0f};
    curve.entries[1].endB = &endB;
    Fold bottom, top;
    bottom.start = {1, 0}, bottom.end = {2, 0};
    top.start = {1.5f, 1}, top.end = {1.5f, 3};
    Fold* folds[] = {&bottom, &top};
    linkAdjacentCurveEntries(&curve, folds, 2);
    EXPECT_EQ(curve.seamCount, c.expectedSeams);
    if (c.expectedSeams == 1) {
      const CurveSeam& s = curve.seams[0];
      EXPECT_FLOAT_EQ(s.start.x, 1.5f);
      EXPECT_FLOAT_EQ(s.start.y, 0.0f);
      EXPECT_FLOAT_EQ(s.end.y, 1.0f);
      EXPECT_EQ(s.firstEntry, 0);
      EXPECT_EQ(s.secondEntry, 1);
      EXPECT_EQ(s.startKind, 1);  // on the bottom fold line
      EXPECT_EQ(s.endKind, 2);    // at the top fold line's start
    }
    curve.entries[0].outline.reset();
    curve.entries[1].outline.reset();
  }
}

}  // namespace curved_face_frames_test
}  // namespace
}  // namespace fold
