// The pose of a design's closures: group points, angles read from them,
// bends placed between them, the corners of four-corner closures, and a
// closure solved again when two of its folds move.
#include "fold/closure_styles/closure_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fold/closure_styles/bend_rows.h"
#include "fold/closure_styles/closure_constraints.h"
#include "fold/closure_styles/closure_fold_placement.h"
#include "fold/closure_styles/closure_strings.h"
#include "fold/model/bend_data.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace closure_pose_test {

using engine::Point3D;

// An angle of pi is a flat fold here: a far face turns by -angle - pi about its hinge, which at pi
// makes -2 pi, no turn at all.
constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;

// A closure whose groups name folds of their own; the design holds the
// folds and the record and frees the record.
struct ClosureFixture {
  // Declared before the arrays it points into, so it is destroyed after them; the destructor has
  // to cut those links first.
  SceneDesign design;
  Fold folds[2][kClosureGroupSlots];
  Face faces[4];
  // On the heap because freeClosureRecords releases it together with the list it heads. A test may
  // hang a further record on its next pointer, which then has to come from new as well.
  ClosureRecord* closure = new ClosureRecord;
  explicit ClosureFixture(int16_t kind) {
    closure->kind = kind;
    closure->active = 1;
    // Both rows are walked as one run of 2 * kClosureGroupSlots folds, so nextFold leads from the
    // last slot of the first group straight to slot 0 of the second and ends in null after the
    // last.
    Fold* all = &folds[0][0];
    constexpr int count = 2 * kClosureGroupSlots;
    for (int i = 0; i < count; ++i) {
      // Starting flat also makes pi a marker: a fold still at pi after a call was either not
      // written or solved to flat.
      all[i].angle = kPi;
      all[i].design = &design;
      all[i].nextFold = i + 1 < count ? &all[i + 1] : nullptr;
    }
    for (int i = 0; i < 4; ++i) {
      engine::setIdentity3D(&faces[i].frame);
      faces[i].nextFace = i + 1 < 4 ? &faces[i + 1] : nullptr;
    }
    design.faces = &faces[0];
    design.folds = &folds[0][0];
    design.closures = closure;
  }
  void setMeasures(int group, float e, float f, float k, float L) {
    closure->measures[size_t(group)] = {e, f, k, L};
  }
  // Puts a fold into the record under its own group and slot, so folds[g][s] in a test is what the
  // code finds at groups[g][s]. Slots that are not named stay without a fold, and the code has to
  // cope with these gaps.
  void name(int group, int slot) { closure->groups[size_t(group)][size_t(slot)] = &folds[group][slot]; }
  ~ClosureFixture() {
    for (auto& row : folds)
      for (Fold& f : row) freeBendData(&f.bendData);
    // The folds and faces are members of this fixture and are gone before the design's own
    // destructor runs. With the list heads cleared, that destructor finds nothing to follow.
    design.folds = nullptr;
    design.faces = nullptr;
    freeClosureRecords(&design.closures);
  }
};

TEST(SolveClosureGroup, PointsOfEachKind) {
  // Hand values (numpy) for e 40, f 60, k 50, L 100.
  struct Case {
    int16_t kind;
    // Zero serves as a marker, not as an angle: the base slot is then left unnamed, so the group
    // is solved without that fold.
    float base;  // 0: no base fold
    float fold;
    // In the kind 2 case e returns as the x of points 6 and 7 (40 and -40), L as the rise from
    // points 3 to 5 up to points 0 to 2 (41.975 to 141.975), and f as the distance of point 4 from
    // the origin: 43.164 squared plus 41.675 squared is 3600, or 60 squared.
    float expected[8][3];
  } cases[] = {
      {2,
       0.0f,
       2.0f,
       {{11.418196f, 0, 141.975363f},
        {0, -43.164385f, 141.675363f},
        {-11.418196f, 0, 141.975363f},
        {11.418196f, 0, 41.975363f},
        {0, -43.164385f, 41.675363f},
        {-11.418196f, 0, 41.975363f},
        {40, 0, 0},
        {-40, 0, 0}}},
      {1,
       -0.8f,
       2.5f,
       {{15.576734f, 0, 147.344921f},
        {0, 36.84244f, 147.344921f},
        {-15.576734f, 0, 147.344921f},
        {15.428579f, 0, 47.34503f},
        {0, -36.904728f, 47.34503f},
        {-15.428579f, 0, 47.34503f},
        {40, 0, 0},
        {-40, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ClosureFixture m(c.kind);
    m.setMeasures(0, 40, 60, 50, 100);
    // Slot 5 carries the angle that shapes the group and slot 0 the optional base. Both must be
    // set before the solve, which reads angles and measures from the record and returns the points
    // in the group's own frame, without the closure's depth.
    m.name(0, 5);
    m.folds[0][5].angle = c.fold;
    if (c.base != 0.0f) {
      m.name(0, 0);
      m.folds[0][0].angle = c.base;
    }
    std::array<Point3D, kClosurePoseGroupPoints> points;
    solveClosureGroup(*m.closure, 0, &points);
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(i);
      testkit::expectNear(points[size_t(i)],
                          engine::Point3D{c.expected[i][0], c.expected[i][1], c.expected[i][2]}, 2e-3f);
    }
  }
}

// The flat half pins the limit of no turn, where the points can be told without trigonometry:
// points 3 and 4 fall on z = 0 and points 0 and 1 lie exactly L = 100 further along z.
TEST(SolveClosureGroup, UnfoldedGroupLiesFlatAndKindThreeMirrorsKindTwo) {
  ClosureFixture flat(2);
  flat.setMeasures(0, 40, 60, 50, 100);
  flat.name(0, 5);
  flat.folds[0][5].angle = 0.0f;  // d = 0: cos = 1, no height, no reach
  std::array<Point3D, kClosurePoseGroupPoints> points;
  solveClosureGroup(*flat.closure, 0, &points);
  testkit::expectNear(points[3], engine::Point3D{0, 0, 0}, 2e-3f);
  testkit::expectNear(points[4], engine::Point3D{0, 60, 0}, 2e-3f);  // s = f with no rise
  testkit::expectNear(points[1], engine::Point3D{0, 60, 100}, 2e-3f);
  testkit::expectNear(points[0], engine::Point3D{0, 0, 100}, 2e-3f);

  // The same measures and angle go into the second group of both closures, so any difference in
  // the points can come only from the kind.
  ClosureFixture two(2), three(3);
  for (ClosureFixture* m : {&two, &three}) {
    m->setMeasures(1, 35, 50, 70, 80);
    m->name(1, 5);
    m->folds[1][5].angle = -1.3f;
  }
  std::array<Point3D, kClosurePoseGroupPoints> a, b;
  solveClosureGroup(*two.closure, 1, &a);
  solveClosureGroup(*three.closure, 1, &b);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    // Only y changes sign between the kinds; x and z have to agree point for point.
    testkit::expectNear(b[size_t(i)], engine::Point3D{a[size_t(i)].x, -a[size_t(i)].y, a[size_t(i)].z},
                        testkit::kRoundingTolerance);
  }
  // Guards the loop above: with every y at 0 the mirrored and the plain points would be equal and
  // the comparison would prove nothing.
  EXPECT_GT(std::fabs(a[4].y), 1.0f);
}

TEST(DihedralAngle3D, SignedAngleAboutTheAxis) {
  // The axis runs along x and p lies on the +y side, so the angle is that from +y to q as seen
  // along the axis. It is negative towards +z and positive towards -z.
  const Point3D a{0, 0, 0}, b{2, 0, 0}, p{0, 1, 0};
  struct Case {
    // Only the part of q across the axis counts: {5, 1, 1} reads as (1, 1) in y and z, hence 45
    // degrees, whatever its x. The two points close to -y test both ends of the range, where a
    // tiny z of either sign decides between -pi and pi.
    Point3D q;
    float angle;
  } cases[] = {{{0, 1, 0}, 0.0f},        {{0, 0, 1}, -kHalfPi},    {{0, 0, -1}, kHalfPi},
               {{5, 1, 1}, -kPi / 4.0f}, {{0, -1, 0.0001f}, -kPi}, {{3, -1, -0.0001f}, kPi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // The tolerance leaves room for those end cases: a z of 0.0001 at distance 1 puts the true
    // angle 0.0001 short of pi.
    EXPECT_NEAR(dihedralAngle3D(a, b, p, c.q), c.angle, 2e-4f);
  }
  // Reversing the axis reverses the sign.
  EXPECT_NEAR(dihedralAngle3D(b, a, p, {0, 0, 1}), kHalfPi, testkit::kRoundingTolerance);
}

TEST(UpdateClosurePose, SecondGroupTurnedAcrossTheDepthAndAnglesReadBack) {
  for (int16_t kind : {2, 3}) {
    SCOPED_TRACE(kind);
    ClosureFixture m(kind);
    // Distance between the two groups. Each group is first solved about its own origin, and the
    // second is then turned to face the first across this depth.
    m.closure->depth = 30.0f;
    for (int g = 0; g < 2; ++g) {
      m.setMeasures(g, 40, 60, 50, 100);
      // Slot 5 is the input of each group; the other slots named here receive angles read back
      // from the solved points.
      for (int slot : {5, 7, 8, 11, 12, 13}) m.name(g, slot);
      m.folds[g][5].angle = kind == 3 ? 2.0f : 2.0f;
    }
    // Needed for the read-back: without a last fold the points are solved but the angles stay as
    // they were, as the next test shows.
    m.closure->lastFold = &m.folds[0][5];
    updateClosurePose(nullptr, &m.design, m.closure);
    EXPECT_EQ(m.closure->poseComputed, 1);
    // Kind 3 mirrors y, and the depth goes with it: point 1 of the second group stands at 43.16 +
    // 30 = 73.16 for kind 2 and at -73.16 for kind 3.
    const float sign = kind == 3 ? -1.0f : 1.0f;
    // Group 2's points: (-x, -y + depth) of the group solved alone.
    testkit::expectNear(m.closure->posePoints[8 + 1],
                        engine::Point3D{0, sign * (43.164385f + 30.0f), 141.675363f}, 2e-3f);
    // Pose points of the second group start at index 8. Its point 7 is at x = -40 when solved
    // alone, and the half turn brings it to +40, with the depth as its y.
    testkit::expectNear(m.closure->posePoints[8 + 7], engine::Point3D{40, sign * 30.0f, 0}, 2e-3f);
    if (kind == 2) {
      // numpy values of the angles that follow from the points.
      EXPECT_NEAR(m.folds[0][11].angle, 2.543788f, testkit::kComputedTolerance);
      // This angle lies above pi, so angles read back are not wrapped into -pi to pi; 3.9445 would
      // otherwise appear as -2.3387. Slots 11 and 13, like 7 and 8, agree because the group is
      // symmetric about x = 0.
      EXPECT_NEAR(m.folds[0][12].angle, 3.944540f, testkit::kComputedTolerance);
      EXPECT_NEAR(m.folds[0][13].angle, 2.543788f, testkit::kComputedTolerance);
      EXPECT_NEAR(m.folds[1][12].angle, 3.944540f, testkit::kComputedTolerance);
      EXPECT_NEAR(m.folds[0][7].angle, 2.922598f, testkit::kComputedTolerance);
      EXPECT_NEAR(m.folds[0][8].angle, 2.922598f, testkit::kComputedTolerance);
      EXPECT_NEAR(m.folds[1][7].angle, 2.922598f, testkit::kComputedTolerance);
    }
    // Overwriting the input would make a second call start from another shape.
    EXPECT_FLOAT_EQ(m.folds[1][5].angle, 2.0f);  // an input, left alone
  }
}

TEST(UpdateClosurePose, WithoutALastFoldNoAngleMoves) {
  ClosureFixture m(2);
  for (int g = 0; g < 2; ++g) {
    m.setMeasures(g, 40, 60, 50, 100);
    for (int slot : {5, 7, 11}) m.name(g, slot);
    m.folds[g][5].angle = 2.0f;
  }
  // poseComputed reports that the points are solved and says nothing about the angles, which keep
  // the pi given by the fixture.
  updateClosurePose(nullptr, &m.design, m.closure);
  EXPECT_EQ(m.closure->poseComputed, 1);
  EXPECT_FLOAT_EQ(m.folds[0][7].angle, kPi);
  EXPECT_FLOAT_EQ(m.folds[0][11].angle, kPi);
}

// A fold whose bend has one or two ends of three points along the line.
void giveBend(Fold* fold, engine::Point2D from, engine::Point2D to, int ends = 2) {
  const int32_t counts[2] = {3, 3};
  // The bend's arrays have to be released with freeBendData, by the test itself or by the
  // destructor of ClosureFixture.
  fold->bendData = newBendData(ends, counts);
  for (int e = 0; e < ends; ++e)
    for (int i = 0; i < 3; ++i) {
      // With two ends t runs 0, 0.25, 0.5 and then 0.5, 0.75, 1, so both ends hold the position
      // where they meet. With one end it runs 0, 0.5, 1.
      const float t = (e * 2 + i) / (2.0f * float(ends));
      fold->bendData->ends[size_t(e)].points[i].position = {from.x + t * (to.x - from.x),
                                                            from.y + t * (to.y - from.y)};
    }
}

TEST(SetBendPoints, PointsAlongTheSegmentByTheirFlatDistance) {
  struct Case {
    // Direction in the flat plane that the 3D segment stands for. The row itself runs along +x, so
    // it runs with the turn while cos(turn) is positive and against it otherwise. The cases 0.1 to
    // either side of a quarter turn fix that boundary: cos is about 0.1 for pi / 2 - 0.1 and about
    // -0.1 for -pi / 2 - 0.1.
    float turn;
    bool reversed;  // the first bend point goes to the end
  } cases[] = {{0.0f, false}, {kPi, true}, {kHalfPi - 0.1f, false}, {-kHalfPi - 0.1f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    Fold fold;
    Face a, b;
    fold.nearFace = &a;
    fold.farFace = &b;
    giveBend(&fold, {0, 0}, {10, 0});
    engine::Frame3D frame;
    frame.translation = {1, 2, 3};
    setBendPoints(&fold, c.turn, {0, 0, 0}, {0, 0, 20}, frame);
    // New 3D points make the bend's surface and both neighbouring faces out of date, so all three
    // have to be marked along with the change.
    EXPECT_EQ(fold.bendData->rebuild, 1);
    EXPECT_EQ(a.recompute, 1);
    EXPECT_EQ(b.recompute, 1);
    EXPECT_FLOAT_EQ(fold.axisFrame.translation.z, 3.0f);
    const float first = c.reversed ? 20.0f : 0.0f;
    for (int e = 0; e < 2; ++e)
      for (int i = 0; i < 3; ++i) {
        const float t = (e * 2 + i) / 4.0f;
        // The share of the flat length is carried over to the segment of length 20. For t = 0.25
        // this gives z = 5, or 20 + 0.25 * (20 - 40) = 15 when the row is reversed.
        EXPECT_NEAR(fold.bendData->ends[size_t(e)].points[i].position3D.z, first + t * (20.0f - 2.0f * first),
                    testkit::kComputedTolerance);
      }
    freeBendData(&fold.bendData);
  }
  // A fold without bend data must be passed over without following the null pointer.
  Fold bare;
  setBendPoints(&bare, 0.0f, {}, {1, 1, 1}, engine::Frame3D{});
  EXPECT_EQ(bare.axisFrame.translation.x, 0.0f);  // nothing without a bend
}

TEST(AlignBendRowDirections, RowsPointAtEachOtherAcrossTheSharedFace) {
  struct Case {
    // With the second row laid out from x = 10 to 0, points of equal index no longer face each
    // other. The directions must still come out straight across, so rows cannot simply be paired
    // by index.
    bool secondReversed;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondReversed);
    Fold first, second;
    Face shared, left, right;
    FaceCurveData curve;
    shared.curveData = &curve;
    // Any value other than zero would do: it makes the reset of the frame visible at the end.
    shared.frame.translation = {5, 5, 5};
    first.nearFace = &left;
    first.farFace = &shared;
    second.nearFace = &shared;
    second.farFace = &right;
    giveBend(&first, {0, 0}, {10, 0}, 1);
    if (c.secondReversed)
      giveBend(&second, {10, 4}, {0, 4}, 1);
    else
      giveBend(&second, {0, 4}, {10, 4}, 1);
    // The bend keeps a near face of its own beside the fold's. Both are set alike, so a point's
    // first and second side mean the same whichever is read.
    first.bendData->nearFace = &left;
    second.bendData->nearFace = &shared;
    // The rows in 3D: the first along x at z = 0, the second above it.
    for (Fold* f : {&first, &second})
      for (auto& end : f->bendData->ends)
        for (int i = 0; end.points && i < end.pointCount; ++i)
          end.points[i].position3D = {end.points[i].position.x, 0.0f, f == &second ? 4.0f : 0.0f};
    // The entry ties one end of each bend together across the shared face. Its A side is
    // deliberately the second fold, so the call has to find its folds in the entry and not rely on
    // the order of the arguments.
    curve.entryCount = 1;
    curve.entries[0].foldA = &second;
    curve.entries[0].endA = &second.bendData->ends[0];
    curve.entries[0].foldB = &first;
    curve.entries[0].endB = &first.bendData->ends[0];
    alignBendRowDirections(&first, &second);
    // The first fold's shared side is its second; the second fold's its first.
    for (int i = 0; i < 3; ++i) {
      // The rows are 4 apart in z, and the stored direction is of unit length: (0, 0, 4) becomes
      // (0, 0, 1), with the opposite sign on the other row.
      testkit::expectNear(first.bendData->ends[0].points[i].rib3DSecond, engine::Point3D{0, 0, 1},
                          testkit::kRoundingTolerance);
      testkit::expectNear(second.bendData->ends[0].points[i].rib3DFirst, engine::Point3D{0, 0, -1},
                          testkit::kRoundingTolerance);
      // The side away from the shared face must not be touched, hence the tolerance of exactly 0.
      testkit::expectNear(first.bendData->ends[0].points[i].rib3DFirst, engine::Point3D{0, 0, 0}, 0.0f);
    }
    EXPECT_FLOAT_EQ(shared.frame.translation.x, 0.0f);  // the shared face's frame reset
    // The curve data is a local declared after the face and so is destroyed before it; the face
    // must not keep a pointer to it.
    shared.curveData = nullptr;
    freeBendData(&first.bendData);
    freeBendData(&second.bendData);
  }
}

// A hinge along x through the origin whose frame is the fold line's own:
// the far face then turns about x by the fold's turn.
TEST(PlaceClosureFold, AngleFromTheMiddleOfItsPointsAndTheFarFaceTurned) {
  struct Case {
    int slot;
    // Seen along the hinge, the angle is 0 with the middle straight above the edge (+z), pi / 2
    // towards +y, -pi / 2 towards -y and pi below it. The x of the middle has no influence.
    Point3D middle;
    float radius;
    float angle;
  } cases[] = {{11, {2, 1, 0}, 0.0f, kHalfPi},
               {11, {2, -1, 0}, 0.0f, -kHalfPi},
               {13, {0, 0, -3}, 0.0f, kPi},
               {12, {4, 0, 1}, 2.0f, -0.25f},  // one point: 0.5 / radius off
               {14, {1, 1, 0}, 0.0f, kHalfPi}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    ClosureFixture m(1);
    // Turns on the reading of angles from the pose points; with it off a fold keeps the angle it
    // has.
    m.closure->angleFromPoints = 1;
    m.closure->bendRadius = c.radius;
    m.name(0, c.slot);
    Fold& fold = m.folds[0][c.slot];
    fold.start = {10, 0};
    fold.end = {0, 0};
    fold.nearFace = &m.faces[0];
    fold.farFace = &m.faces[1];
    // The near face reads the fourth point set: edge from (0, 0, 0) to
    // (10, 0, 0), its plane through (5, -1, 0).
    m.closure->pointSets[3].points = {{{10, 0, 0}, {0, 0, 0}, {5, -1, 0}, {5, -1, 0}}};
    ClosurePosePoints points{};
    int i = 0, j = 0;
    // The pair depends on the slot, so the test asks for it. Both points get the same position,
    // which makes their middle that position even where the pair is a single point.
    closureFoldPointPair(*m.closure, &fold, &i, &j);
    points[size_t(i)] = c.middle;
    points[size_t(j)] = c.middle;
    placeClosureFold(nullptr, *m.closure, engine::Frame3D{}, points, &fold);
    EXPECT_NEAR(fold.angle, c.angle, testkit::kRoundingTolerance);
    // (5, 3) of the far face turns about x by -angle - pi.
    Point3D p{};
    engine::transformPoint2DTo3D({5, 3}, m.faces[1].frame, &p);
    // For an angle of pi / 2 the turn is -3 pi / 2, the same as a quarter turn forwards: (5, 3) of
    // the face goes to (5, 0, 3).
    const float turn = -c.angle - kPi;
    testkit::expectNear(p, engine::Point3D{5, 3 * std::cos(turn), 3 * std::sin(turn)},
                        testkit::kComputedTolerance);
  }
  // The solve link takes its angle but leaves its face.
  ClosureFixture m(1);
  m.closure->angleFromPoints = 1;
  m.name(0, 11);
  Fold& fold = m.folds[0][11];
  fold.nearFace = &m.faces[0];
  fold.farFace = &m.faces[1];
  m.closure->solveLink = &fold;
  m.closure->pointSets[3].points = {{{10, 0, 0}, {0, 0, 0}, {5, -1, 0}, {5, -1, 0}}};
  ClosurePosePoints points{};
  // Index 13 is 8 + 5, point 5 of the second group, beside point 3 of the first. Both hold the
  // middle that gave pi / 2 in the first case above.
  points[13] = points[3] = {2, 1, 0};
  // A recognisable position: any placing of the far face would overwrite the 7.
  m.faces[1].frame.translation = {7, 7, 7};
  placeClosureFold(nullptr, *m.closure, engine::Frame3D{}, points, &fold);
  EXPECT_NEAR(fold.angle, kHalfPi, testkit::kRoundingTolerance);
  EXPECT_FLOAT_EQ(m.faces[1].frame.translation.x, 7.0f);
}

TEST(ResetClosureFolds, FlatThenHingesAtRightAnglesOrKept) {
  for (int16_t kind : {1, 2}) {
    for (bool keep : {false, true}) {
      SCOPED_TRACE(kind * 10 + keep);
      ClosureFixture m(kind);
      for (int g = 0; g < 2; ++g)
        for (int k = 0; k < kClosureGroupSlots; ++k) {
          m.name(g, k);
          // Each slot gets its own value, 0.1 for slot 0, 0.2 for slot 1 and so on, so a kept
          // angle tells which slot it was taken from.
          m.folds[g][k].angle = 0.1f * float(k + 1);
        }
      resetClosureFolds(nullptr, m.closure, keep);
      // Only this many leading slots are reset. The slots behind them must come through with their
      // old angles.
      const int count = kind == 2 ? 14 : 11;
      // Kind 2 keeps the angles of slots 17 and 18, 1.8 and 1.9, which lie outside the reset
      // range. Kind 1 keeps those of slots 1 and 2, 0.2 and 0.3, which lie inside it, so the old
      // values have to be picked up before the folds are laid flat.
      const float a = keep ? 0.1f * float((kind == 2 ? 17 : 1) + 1) : kHalfPi;
      const float b = keep ? 0.1f * float((kind == 2 ? 18 : 2) + 1) : kHalfPi;
      for (int g = 0; g < 2; ++g) {
        for (int k = 0; k < kClosureGroupSlots; ++k) {
          SCOPED_TRACE(k);
          float expected = k < count ? kPi : 0.1f * float(k + 1);
          // The hinges come in two pairs, 1 with 7 and 2 with 8, each pair sharing one angle. They
          // lie within the reset range, so they have to be set after it.
          if (k == 1 || k == 7) expected = a;
          if (k == 2 || k == 8) expected = b;
          EXPECT_NEAR(m.folds[g][k].angle, expected, 1e-6f);
        }
      }
    }
  }
}

// The corner of a unit square folded up on panels at a1 and a2: its far
// corner r lies one from both panel ends.
TEST(SolveClosureCorner, FarCornerOfAUnitSquare) {
  struct Case {
    float a1, a2;
  } cases[] = {{0.0f, 0.0f}, {0.7853982f, 0.7853982f}, {0.3f, 1.1f}, {1.2f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a1 * 10 + c.a2);
    ClosureCornerSolution s;
    const float t2 = solveClosureCorner(c.a1, c.a2, &s);
    // The return value is a copy of the stored angle, so exact equality is right here.
    EXPECT_EQ(t2, s.cornerAngle2);
    EXPECT_FLOAT_EQ(s.panelAngle1, c.a1);
    testkit::expectNear(s.panel1, engine::Point3D{std::cos(c.a1), 0, std::sin(c.a1)}, 1e-6f);
    testkit::expectNear(s.panel2, engine::Point3D{0, std::cos(c.a2), std::sin(c.a2)}, 1e-6f);
    // Distance one from both panel ends does not settle the point alone, since the origin meets it
    // too. The flat and the upright case below show which solution is taken: (1, 1, 0) and (0, 0,
    // sqrt 2), both sqrt 2 from the origin.
    EXPECT_NEAR(engine::pointDistance3D(s.diagonal, s.panel1), 1.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(engine::pointDistance3D(s.diagonal, s.panel2), 1.0f, testkit::kComputedTolerance);
  }
  // Flat: r = (1, 1, 0), the corner folds flat and the diagonal at -pi.
  ClosureCornerSolution flat;
  solveClosureCorner(0.0f, 0.0f, &flat);
  testkit::expectNear(flat.diagonal, engine::Point3D{1, 1, 0}, 1e-6f);
  EXPECT_NEAR(flat.cornerAngle1, kPi, testkit::kRoundingTolerance);
  EXPECT_NEAR(flat.cornerAngle2, kPi, testkit::kRoundingTolerance);
  EXPECT_NEAR(flat.diagonalAngle, -kPi, testkit::kRoundingTolerance);
  // Both panels at 45 degrees: r stands straight up at sqrt 2.
  ClosureCornerSolution up;
  solveClosureCorner(0.7853982f, 0.7853982f, &up);
  testkit::expectNear(up.diagonal, engine::Point3D{0, 0, std::sqrt(2.0f)}, testkit::kRoundingTolerance);
  EXPECT_NEAR(up.diagonalAngle, -kHalfPi,
              testkit::kRoundingTolerance);  // numpy: the two halves of the square meet square
  EXPECT_NEAR(up.cornerAngle1, kHalfPi, testkit::kRoundingTolerance);
}

TEST(SolveClosureCornerForHeight, ReachesTheTargetOrStopsAtRightAngles) {
  // From (0.3, 0.5) the diagonal stands at -2.3698 (numpy): targets on
  // either side of it.
  for (float target : {-2.5f, -2.0f, -1.2f, -0.5f}) {
    SCOPED_TRACE(target);
    ClosureCornerSolution s;
    solveClosureCornerForHeight(0.3f, 0.5f, target, &s);
    EXPECT_NEAR(s.diagonalAngle, target, testkit::kComputedTolerance);
    ClosureCornerSolution check;
    // The search changes the panel angles, and the returned points and angles must belong to the
    // final pair, not to an earlier step. Solving again from the stored pair would show a
    // mismatch.
    solveClosureCorner(s.panelAngle1, s.panelAngle2, &check);
    EXPECT_NEAR(check.diagonalAngle, s.diagonalAngle, 1e-6f);  // the solution is of its stored angles
  }
  ClosureCornerSolution upright;
  // The second panel starts 2e-6 past the right angle. That is more than EXPECT_FLOAT_EQ lets pass
  // at this size, so the excess must really be cut off, even though the target of -2 is then not
  // met.
  solveClosureCornerForHeight(kHalfPi, kHalfPi + 2e-6f, -2.0f, &upright);
  EXPECT_FLOAT_EQ(upright.panelAngle1, kHalfPi);
  EXPECT_FLOAT_EQ(upright.panelAngle2, kHalfPi);
}

// Four corners with every slot filled. Unlike in ClosureFixture the folds are not linked into the
// design, so they can be reached only through cornerGroups.
struct CornerFixture {
  SceneDesign design;
  Fold folds[4][kClosureCornerSlots];
  Face base;
  ClosureRecord* closure = new ClosureRecord;
  CornerFixture() {
    closure->kind = 4;
    engine::setIdentity3D(&base.frame);
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < kClosureCornerSlots; ++k) {
        folds[j][k].angle = kPi;
        closure->cornerGroups[size_t(j)][size_t(k)] = &folds[j][k];
      }
    // Slots 2 and 3 of the first corner meet at the base face, and the frame of that face carries
    // the whole closure.
    folds[0][2].nearFace = &base;
    folds[0][3].farFace = &base;
    design.closures = closure;
  }
  ~CornerFixture() { freeClosureRecords(&design.closures); }
};

TEST(UpdateFourCornerClosure, CornerFoldsFollowTheirSolutions) {
  CornerFixture m;
  const float panels[4][2] = {{0.3f, 0.5f}, {0.4f, 0.2f}, {0.6f, 0.3f}, {0.2f, 0.4f}};
  for (int j = 0; j < 4; ++j) {
    // The panel angles are measured up from flat, so a panel raised by 0.3 has its fold at pi -
    // 0.3. Slots 2 and 3 are both input and output: the update reads the panels from them and then
    // overwrites them.
    m.folds[j][3].angle = kPi - panels[j][0];  // D
    m.folds[j][2].angle = kPi - panels[j][1];  // C
    m.folds[j][0].angle = -2.0f;               // A: the height
  }
  updateFourCornerClosure(nullptr, &m.design, m.closure);
  EXPECT_EQ(m.closure->poseComputed, 1);
  for (int j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    const ClosureCornerSolution& s = m.closure->corners[size_t(j)].solution;
    // Corners form a ring, so corner 3 is followed by corner 0.
    const ClosureCornerSolution& next = m.closure->corners[size_t((j + 1) % 4)].solution;
    EXPECT_NEAR(s.diagonalAngle, -2.0f, testkit::kComputedTolerance);
    EXPECT_FLOAT_EQ(m.folds[j][0].angle, s.diagonalAngle);
    EXPECT_FLOAT_EQ(m.folds[j][1].angle, s.cornerAngle2);
    EXPECT_FLOAT_EQ(m.folds[j][3].angle, s.cornerAngle1);
    // This fold stands between two corners, each solved on its own, so it takes the mean of this
    // corner's second panel and the next corner's first. Panel angles of 0.5 and 0.4 would give
    // 0.45 + pi / 2 = 2.0208.
    EXPECT_NEAR(m.folds[j][2].angle, (next.panelAngle1 + s.panelAngle2) / 2.0f + kHalfPi, 1e-6f);
  }
}

TEST(PlaceClosureCornerBends, CornerPointsFromTheAnchorAlongTheSolution) {
  CornerFixture m;
  m.base.frame.translation = {0, 0, 10};
  for (int j = 0; j < 4; ++j) {
    ClosureCorner& c = m.closure->corners[size_t(j)];
    c.anchor = {float(j) * 10.0f, 0.0f};
    c.size = 2.0f;
    // Panels at 0 give the unit directions (1, 0, 0), (1, 1, 0) and (0, 1, 0), so the expected
    // points can be worked out by hand.
    solveClosureCorner(0.0f, 0.0f, &c.solution);
  }
  const int32_t counts[1] = {2};
  Fold& diagonal = m.folds[1][0];
  diagonal.bendData = newBendData(1, counts);
  // The row goes from (0, 0) to (1, -1), a direction of -pi / 4, exactly opposite to the turn of 3
  // pi / 4.
  diagonal.bendData->ends[0].points[1].position = {1, -1};
  placeClosureCornerBends(m.closure);
  EXPECT_EQ(m.closure->poseComputed, 1);
  const ClosureCorner& c = m.closure->corners[1];
  testkit::expectNear(c.points[0], engine::Point3D{10, 0, 10}, testkit::kRoundingTolerance);
  testkit::expectNear(c.points[1], engine::Point3D{12, 0, 10}, testkit::kRoundingTolerance);
  // Anchor plus size times direction, lifted by the base frame: (10, 0) + 2 * (1, 1) at z = 10.
  // The points go round the corner as anchor, first panel, diagonal, second panel.
  testkit::expectNear(c.points[2], engine::Point3D{12, 2, 10}, testkit::kRoundingTolerance);
  testkit::expectNear(c.points[3], engine::Point3D{10, 2, 10}, testkit::kRoundingTolerance);
  // Fold A of corner 1 turns at 3 pi / 4 and its row runs against that:
  // its first point goes to the diagonal point, its last to the anchor.
  testkit::expectNear(diagonal.bendData->ends[0].points[0].position3D, engine::Point3D{12, 2, 10},
                      testkit::kRoundingTolerance);
  testkit::expectNear(diagonal.bendData->ends[0].points[1].position3D, engine::Point3D{10, 0, 10},
                      testkit::kRoundingTolerance);
  freeBendData(&diagonal.bendData);
}

TEST(RefreshSharedClosure, OnlyFoldsOfOneClosureSolveIt) {
  ClosureFixture m(2);
  ClosureRecord* corners = new ClosureRecord;
  corners->kind = 4;
  Fold cornerFolds[2];
  corners->cornerGroups[0][0] = &cornerFolds[0];
  corners->cornerGroups[1][1] = &cornerFolds[1];
  // From here the list owned by the fixture holds both records, and its destructor frees the
  // second one too.
  m.closure->next = corners;
  for (int g = 0; g < 2; ++g) m.setMeasures(g, 40, 60, 50, 100);
  m.name(0, 5);
  m.name(1, 7);
  Fold stranger;
  // False means that no closure holds both folds: one is in none, the two are in different
  // closures, or one is null.
  EXPECT_FALSE(refreshSharedClosure(nullptr, &m.design, &m.folds[0][5], &stranger));
  EXPECT_FALSE(refreshSharedClosure(nullptr, &m.design, &m.folds[0][5], &cornerFolds[0]));
  EXPECT_FALSE(refreshSharedClosure(nullptr, &m.design, nullptr, &m.folds[1][7]));
  m.closure->fixed = 1;
  // A fixed closure still answers true, as the folds do share it; the caller learns that they
  // belong together although nothing was solved.
  EXPECT_TRUE(refreshSharedClosure(nullptr, &m.design, &m.folds[0][5], &m.folds[1][7]));
  EXPECT_EQ(m.closure->poseComputed, 0);  // fixed: kept as it is
  m.closure->fixed = 0;
  EXPECT_TRUE(refreshSharedClosure(nullptr, &m.design, &m.folds[0][5], &m.folds[1][7]));
  EXPECT_EQ(m.closure->poseComputed, 1);
  EXPECT_NEAR(m.closure->posePoints[6].x, 40.0f, 1e-6f);
  cornerFolds[0].angle = -2.0f;  // corner 0's height; its panels lie flat
  // The two folds sit in different corners, which still counts as one closure, just as different
  // groups did above.
  EXPECT_TRUE(refreshSharedClosure(nullptr, &m.design, &cornerFolds[0], &cornerFolds[1]));
  EXPECT_EQ(corners->poseComputed, 1);
  EXPECT_NEAR(corners->corners[0].solution.diagonalAngle, -2.0f, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(cornerFolds[0].angle, corners->corners[0].solution.diagonalAngle);
  SceneDesign bare;
  EXPECT_FALSE(refreshSharedClosure(nullptr, &bare, &m.folds[0][5], &m.folds[1][7]));
}

TEST(ClosurePlacementFrame, AcrossTheTwoGroupsAxes) {
  struct Case {
    int16_t kind;
    engine::Point2D secondDirection;
    float y[3];
    bool identity;
  } cases[] = {
      {2, {0, 1}, {0, 1, 0}, false}, {3, {0, 1}, {0, -1, 0}, false}, {2, {1, 0.01f}, {0, 1, 0}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ClosureFixture m(c.kind);
    // Slot 12 of each group gives an axis. Slots 17 and 18 serve to find the face that each axis
    // lies on, since each shares a face with slot 12 of its group.
    for (int slot : {12, 17}) m.name(0, slot);
    m.name(1, 12);
    m.name(1, 18);
    Fold& first = m.folds[0][12];
    first.start = {0, 0};
    first.middle = {5, 0};
    first.direction = {1, 0};
    first.nearFace = m.folds[0][17].farFace = &m.faces[0];
    Fold& second = m.folds[1][12];
    second.direction = c.secondDirection;
    second.farFace = m.folds[1][18].nearFace = &m.faces[1];
    m.faces[0].frame.translation = {0, 0, 2};
    engine::Frame3D frame;
    closurePlacementFrame(nullptr, &m.design, m.closure, &frame);
    if (c.identity) {
      EXPECT_FLOAT_EQ(frame.rotation[1][1], 1.0f);
      // The directions (1, 0) and (1, 0.01) are only about 0.01 radians apart, too little to span
      // a frame, so the identity is returned.
      EXPECT_FLOAT_EQ(frame.translation.x, 0.0f);  // axes nearly parallel
      continue;
    }
    // Kind 3 turns x and y round together, which leaves z at (0, 0, 1) and the frame right-handed.
    const float sign = c.kind == 3 ? -1.0f : 1.0f;
    testkit::expectNear({frame.rotation[0][0], frame.rotation[0][1], frame.rotation[0][2]},
                        engine::Point3D{sign, 0, 0}, 1e-6f);
    testkit::expectNear({frame.rotation[1][0], frame.rotation[1][1], frame.rotation[1][2]},
                        engine::Point3D{c.y[0], c.y[1], c.y[2]}, 1e-6f);
    testkit::expectNear({frame.rotation[2][0], frame.rotation[2][1], frame.rotation[2][2]},
                        engine::Point3D{0, 0, 1}, 1e-6f);
    // The flat middle (5, 0) is carried through the frame of the first group's face, which adds
    // the 2 in z.
    testkit::expectNear(frame.translation, engine::Point3D{5, 0, 2}, 1e-6f);  // the middle of the first axis
  }
}

// The hinge frame of the last fold's face equals its axis frame, so the
// closure stands turned by the fold's angle about x, at the face.
TEST(ClosurePlacementFrame, KindOneFollowsItsLastFold) {
  ClosureFixture m(1);
  m.closure->closed = 1;
  m.name(0, 11);
  m.name(0, 1);
  m.name(0, 2);
  Fold& last = m.folds[0][11];
  last.start = {0, 0};
  last.end = {10, 0};
  last.direction = {1, 0};
  last.angle = kHalfPi;
  last.nearFace = &m.faces[0];
  last.farFace = &m.faces[1];
  m.faces[0].frame.translation = {0, 0, 5};
  m.closure->pointSets[3].points = {{{10, 0, 0}, {0, 0, 0}, {5, -1, 0}, {5, -1, 0}}};
  m.closure->lastFold = &last;
  // Two folds of the closure on one face: it takes the closure's frame.
  m.folds[0][1].nearFace = &m.faces[2];
  m.folds[0][2].farFace = &m.faces[2];
  engine::Frame3D frame;
  closurePlacementFrame(nullptr, &m.design, m.closure, &frame);
  // Each row is the image of one axis. A quarter turn about x leaves x alone, takes y to z and z
  // to -y.
  testkit::expectNear({frame.rotation[0][0], frame.rotation[0][1], frame.rotation[0][2]},
                      engine::Point3D{1, 0, 0}, 1e-6f);
  testkit::expectNear({frame.rotation[1][0], frame.rotation[1][1], frame.rotation[1][2]},
                      engine::Point3D{0, 0, 1}, 1e-6f);
  testkit::expectNear({frame.rotation[2][0], frame.rotation[2][1], frame.rotation[2][2]},
                      engine::Point3D{0, -1, 0}, 1e-6f);
  testkit::expectNear(frame.translation, engine::Point3D{0, 0, 5}, 1e-6f);
  // Computes the frame again by itself and hands it to the face on which two folds of the closure
  // meet.
  placeClosureFolds(nullptr, &m.design, m.closure);
  testkit::expectNear(
      {m.faces[2].frame.rotation[1][0], m.faces[2].frame.rotation[1][1], m.faces[2].frame.rotation[1][2]},
      engine::Point3D{0, 0, 1}, 1e-6f);
  EXPECT_FLOAT_EQ(m.faces[2].frame.translation.z, 5.0f);
  EXPECT_FLOAT_EQ(last.angle, kHalfPi);  // angles kept without angleFromPoints
  // Without a last fold the closure stands as it is.
  m.closure->lastFold = nullptr;
  closurePlacementFrame(nullptr, &m.design, m.closure, &frame);
  EXPECT_FLOAT_EQ(frame.rotation[1][1], 1.0f);
  EXPECT_FLOAT_EQ(frame.translation.z, 0.0f);
}

TEST(PlaceClosureFolds, BendsBetweenTheirPointsAndTheClosedFacesPlaced) {
  ClosureFixture m(2);
  m.closure->closed = 1;
  for (int g = 0; g < 2; ++g) {
    m.setMeasures(g, 40, 60, 50, 100);
    m.name(g, 5);
    m.name(g, 7);
    m.folds[g][5].angle = 2.0f;
  }
  giveBend(&m.folds[0][5], {0, 0}, {10, 0}, 1);
  // Position 5 and 7 of group 1 meet at a face: it takes the closure's frame.
  m.folds[0][5].farFace = &m.faces[2];
  m.folds[0][7].nearFace = &m.faces[2];
  m.faces[2].frame.translation = {9, 9, 9};
  m.faces[3].frame.translation = {9, 9, 9};
  m.folds[1][5].nearFace = &m.faces[3];
  // One call does it all: it solves the points, places the bends between them and sets the frames
  // of the faces.
  updateClosurePose(nullptr, &m.design, m.closure);
  EXPECT_FLOAT_EQ(m.faces[2].frame.translation.x, 0.0f);
  EXPECT_FLOAT_EQ(m.faces[3].frame.translation.x, 9.0f);  // one fold of the closure only
  // Turned by -3 pi / 4 the row runs against its turn: its first point goes
  // to G6, its last to G4.
  const BendEnd& row = m.folds[0][5].bendData->ends[0];
  testkit::expectNear(row.points[0].position3D, engine::Point3D{40, 0, 0}, 2e-3f);
  testkit::expectNear(row.points[2].position3D, engine::Point3D{0, -43.164385f, 41.675363f}, 2e-3f);
  // The middle point of the row has t = 0.5 and so lands halfway between the two ends: 43.164 / 2
  // = 21.582.
  testkit::expectNear(row.points[1].position3D, engine::Point3D{20, -21.582193f, 20.837682f}, 2e-3f);
}

TEST(ClosureBulgeOffset, WeightedControlsLimitedNearTheSidesAndEnds) {
  struct Case {
    int32_t mode;
    engine::Point2D point;
    std::vector<std::array<float, 3>> controls;  // u, v, weight
    // Within reach of several controls the offset is a weighted mean: 2 and -1 at equal distance
    // give 0.5. The value 0.258065 is 0.32 / 1.24, which fits weights of (2 - t)^2 / 2 = 0.32 at t
    // = 1.2 and 1 - t^2 / 2 = 0.92 at t = 0.4. The limit near an edge is 0.08 per unit of
    // distance, so 2 from the start allows 0.16.
    float offset;
  } cases[] = {
      {1, {20, 10}, {{20, 10, 2}}, 0.8f},                    // limited by the side: 0.08 x 10
      {1, {20, -10}, {{20, 10, 2}}, 0.8f},                   // either side of the reference line
      {1, {30, 10}, {{20, 10, 2}}, 0.0f},                    // two radii away
      {1, {23, 10}, {{20, 10, 2}, {26, 10, -1}}, 0.5f},      // t = 0.6 from both
      {1, {26, 10}, {{20, 10, 1}, {28, 10, 0}}, 0.258065f},  // t = 1.2 and 0.4
      {3, {2, 10}, {{2, 10, 2}}, 0.16f},                     // near the start
      {4, {85, 10}, {{85, 10, 2}}, 0.4f},                    // short of the far corner
      {2, {20, 10}, {{20, 10, 2}}, 0.01f},                   // beside the glue fold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.point.x);
    SceneDesign design;
    design.bulgeSetting = 100;
    // A local record that is never linked into the design, so nothing may try to free it.
    ClosureRecord closure;
    ClosureBulge& b = closure.bulge;
    b.direction = {1, 0};
    b.length = 100;
    b.width = 40;
    b.baseY = -100;
    // Distances to the controls are divided by this radius: 3 / 5 gives the t of 0.6. Influence
    // ends at t = 2, which is why a point 10 away gets 0.
    b.radius = 5;
    b.mode = c.mode;
    b.glueElementLength = 10;
    for (const auto& k : c.controls) {
      // Position and weight share one index, so the count may go up only with the second of the
      // two writes.
      b.controls[size_t(b.controlCount)] = {k[0], k[1]};
      b.weights[size_t(b.controlCount++)] = k[2];
    }
    EXPECT_NEAR(closureBulgeOffset(&design, closure, c.point), c.offset, testkit::kRoundingTolerance);
  }
}

TEST(BuildClosureStringMesh, RingsRoundTheUPath) {
  Mesh mesh;
  const float h = 3.0f, depth = 20.0f, diameter = 1.0f;
  buildClosureStringMesh(h, depth, diameter, &mesh);
  // 53 rings of 12 vertices make 636, and the 52 gaps between them make 624 quads. The counts are
  // asserted first because the reads below index by them.
  ASSERT_EQ(mesh.vertexCount, 636);
  ASSERT_EQ(mesh.polygonCount, 624);
  // One start more than there are polygons: the last entry, 2496, closes the final quad.
  for (int q = 0; q <= 624; ++q) ASSERT_EQ(mesh.polygonStarts[q], 4 * q);
  // Quad k joins k + 1, k, k + 12 and k + 13. At k = 11 the next vertex wraps round to the start
  // of its own ring, giving 0, 11, 23, 12.
  const int first[4] = {1, 0, 12, 13}, closing[4] = {0, 11, 23, 12};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(mesh.indices[i], first[i]);
    EXPECT_EQ(mesh.indices[4 * 11 + i], closing[i]);
  }
  EXPECT_EQ(mesh.indices[4 * 623 + 1], 52 * 12 - 1);  // the last ring pair closes on itself
  // Ring centres: the path's start, the top of the half circle, its end.
  struct Ring {
    // Each straight leg is a single gap between two rings. Rings 1 to 51 share the half circle in
    // 50 steps of 3.6 degrees, so its top is ring 26, at y = (20 - 3) + 3 = 20.
    int index;
    float x, y;
  } rings[] = {{0, h, 0}, {1, h, depth - h}, {26, 0, depth}, {51, -h, depth - h}, {52, -h, 0}};
  for (const Ring& r : rings) {
    SCOPED_TRACE(r.index);
    float cx = 0, cy = 0, cz = 0;
    for (int k = 0; k < 12; ++k) {
      // Twelve vertices spaced evenly round a ring average out to its centre, which lies on the
      // path.
      const float* v = &mesh.vertices[3 * (12 * r.index + k)];
      cx += v[0] / 12;
      cy += v[1] / 12;
      cz += v[2] / 12;
    }
    EXPECT_NEAR(cx, r.x, testkit::kComputedTolerance);
    EXPECT_NEAR(cy, r.y, testkit::kComputedTolerance);
    EXPECT_NEAR(cz, 0.0f, testkit::kRoundingTolerance);
  }
  for (int i = 0; i < 636; ++i) {
    const float* n = &mesh.normals[3 * i];
    ASSERT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, testkit::kRoundingTolerance);
  }
  // Every vertex of the middle ring lies half the diameter from (0, depth)
  // in the plane x = 0, outward along its normal.
  for (int k = 0; k < 12; ++k) {
    // At the top the path runs along x, so this ring stands in the plane x = 0 and its radius of
    // 0.5 can be measured in y and z alone.
    const float* v = &mesh.vertices[3 * (12 * 26 + k)];
    const float* n = &mesh.normals[3 * (12 * 26 + k)];
    EXPECT_NEAR(v[0], 0.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(std::hypot(v[1] - depth, v[2]), 0.5f, testkit::kRoundingTolerance);
    EXPECT_NEAR(v[1] - depth, 0.5f * n[1], testkit::kRoundingTolerance);
  }
  freeMeshArrays(&mesh);
}

}  // namespace closure_pose_test
}  // namespace
}  // namespace fold
