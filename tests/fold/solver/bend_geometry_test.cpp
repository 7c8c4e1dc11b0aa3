// The bend points of a bending fold placed in 3D: flat at pi, walked from the
// middle to both ends, a straight bend folding about its crease, a curved
// crease whose board stays flat between its ribs; group members left alone.
// Also the repairs of the bend directions and the bend ends a curve entry
// takes.
#include "fold/solver/bend_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "fold/creases/bend_data_repair.h"
#include "fold/creases/fold_stack.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/record_lists.h"
#include "fold/placement/solver_closure_hooks.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace bend_geometry_test {

using engine::Point2D;
using engine::Point3D;

constexpr float kPi = 3.1415927f;
constexpr Point3D kUnset{999, 999, 999};

// A fold whose one bend end (or two, split at the middle point) follows the
// points, with ribs along the given directions on the first side and
// opposite on the second.
struct BentFold {
  BentFold(const std::vector<Point2D>& points, const std::vector<Point2D>& ribs, bool twoEnds, float angle) {
    fold = newFold();
    fold->angle = angle;
    const int32_t n = static_cast<int32_t>(points.size());
    const int32_t half = n / 2;
    const int32_t counts[2] = {twoEnds ? half + 1 : n, n - half};
    fold->bendData = newBendData(twoEnds ? 2 : 1, counts);
    for (int32_t i = 0; i < n; ++i) {
      BendPoint bp;
      bp.position = points[i];
      bp.ribFirst = ribs[i];
      bp.ribSecond = {-ribs[i].x, -ribs[i].y};
      bp.position3D = kUnset;
      if (!twoEnds) {
        fold->bendData->ends[0].points[i] = bp;
        continue;
      }
      if (i <= half) fold->bendData->ends[0].points[i] = bp;
      if (i >= half) fold->bendData->ends[1].points[i - half] = bp;
    }
  }
  ~BentFold() { freeFold(&fold); }
  std::vector<BendPoint*> all() {
    std::vector<BendPoint*> out;
    for (int e = 0; e < fold->bendData->endCount; ++e)
      for (int i = 0; i < fold->bendData->ends[e].pointCount; ++i) out.push_back(&fold->bendData->ends[e].points[i]);
    return out;
  }
  Fold* fold;
};

std::vector<Point2D> straightRow(int n) {
  std::vector<Point2D> p;
  for (int i = 0; i < n; ++i) p.push_back({0, float(i)});
  return p;
}

// Seven points on an arc of radius 20 about the origin, from -30 to 30
// degrees, with ribs towards the centre.
void arc(std::vector<Point2D>* points, std::vector<Point2D>* ribs) {
  for (int i = 0; i < 7; ++i) {
    const float t = (-30.0f + 10.0f * i) * kPi / 180.0f;
    points->push_back({20 * std::cos(t), 20 * std::sin(t)});
    ribs->push_back({-std::cos(t), -std::sin(t)});
  }
}

TEST(BendGeometry, AFlatBendKeepsEveryPointInThePlane) {
  std::vector<Point2D> points, ribs;
  arc(&points, &ribs);
  for (bool twoEnds : {false, true}) {
    SCOPED_TRACE(twoEnds);
    BentFold bend(points, ribs, twoEnds, kPi);
    EXPECT_EQ(calcBendGeometry(nullptr, nullptr, bend.fold), 0);
    for (BendPoint* p : bend.all()) {
      EXPECT_NEAR(p->position3D.x, p->position.x, testkit::kChainedTolerance);
      EXPECT_NEAR(p->position3D.y, p->position.y, testkit::kChainedTolerance);
      EXPECT_NEAR(p->position3D.z, 0.0f, testkit::kComputedTolerance);
      EXPECT_NEAR(p->rib3DSecond.z, 0.0f, testkit::kComputedTolerance);
    }
  }
}

TEST(BendGeometry, BothHalvesAreWalkedFromTheMiddle) {
  std::vector<Point2D> points, ribs;
  arc(&points, &ribs);
  for (bool twoEnds : {false, true}) {
    SCOPED_TRACE(twoEnds);
    BentFold bend(points, ribs, twoEnds, 2.0f);
    calcBendGeometry(nullptr, nullptr, bend.fold);
    // The start (point 3; the shared middle of two ends) and the point
    // before it stay where they lie.
    const BendPoint& before = bend.fold->bendData->ends[0].points[2];
    EXPECT_NEAR(before.position3D.y, points[2].y, testkit::kComputedTolerance);
    const BendPoint& start = bend.fold->bendData->ends[0].points[3];
    EXPECT_NEAR(start.position3D.x, points[3].x, testkit::kComputedTolerance);
    EXPECT_NEAR(start.position3D.z, 0.0f, 1e-6f);
    for (BendPoint* p : bend.all()) EXPECT_LT(std::fabs(p->position3D.x), 100.0f) << "a point not reached";
  }
}

TEST(BendGeometry, AStraightBendFoldsItsSecondSideAboutTheCrease) {
  // Ribs across a straight crease along y, the first side's to its left:
  // folded to a right angle the crease stays, the first side's ribs stay in
  // the plane and the second side's stand up.
  std::vector<Point2D> ribs(5, Point2D{-1, 0});
  BentFold bend(straightRow(5), ribs, false, kPi / 2);
  calcBendGeometry(nullptr, nullptr, bend.fold);
  for (BendPoint* p : bend.all()) {
    EXPECT_NEAR(p->position3D.x, 0.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(p->position3D.y, p->position.y, testkit::kComputedTolerance);
    EXPECT_NEAR(p->position3D.z, 0.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(p->rib3DFirst.x, -1.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(std::fabs(p->rib3DSecond.z), 1.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(p->rib3DSecond.x, 0.0f, testkit::kComputedTolerance);
  }
}

TEST(BendGeometry, AProbedBendAnswersTheAngleItsPanelsMake) {
  // A straight crease with ribs square across it: the panels make the
  // fold's own angle, with its sign; the fold is left at the angle probed.
  std::vector<Point2D> ribs(5, Point2D{-1, 0});
  BentFold bend(straightRow(5), ribs, false, kPi);
  FoldGroup group;
  group.vertex = {0, 4};
  for (float angle : {kPi / 2, 2.5f, -1.0f}) {
    EXPECT_NEAR(probeFoldAngle(nullptr, nullptr, bend.fold, angle, &group), angle,
                testkit::kComputedTolerance)
        << angle;
    EXPECT_FLOAT_EQ(bend.fold->angle, angle);
  }
  // Without bend points the angle itself comes back.
  Fold* plain = newFold();
  EXPECT_FLOAT_EQ(probeFoldAngle(nullptr, nullptr, plain, 1.2f, &group), 1.2f);
  freeFold(&plain);
}

TEST(BendGeometry, TheBoardBetweenTheRibsOfACurvedCreaseStaysFlat) {
  std::vector<Point2D> points, ribs;
  arc(&points, &ribs);
  BentFold bend(points, ribs, false, 2.2f);
  calcBendGeometry(nullptr, nullptr, bend.fold);
  const BendEnd& end = bend.fold->bendData->ends[0];
  float zMin = 0, zMax = 0;
  for (int i = 0; i + 1 < end.pointCount; ++i) {
    const BendPoint& a = end.points[i];
    const BendPoint& b = end.points[i + 1];
    const Point3D piece = b.position3D - a.position3D;
    // Pieces keep their lengths, ribs their angles to the pieces, and the
    // strip between two ribs of one side is flat.
    const Point2D flat = b.position - a.position;
    const float length2D = engine::length(flat);
    EXPECT_NEAR(engine::length(piece), length2D, testkit::kChainedTolerance);
    const Point2D d2 = flat / length2D;
    const Point3D along = engine::normalized(piece, 0.0f);
    using engine::cross;
    using engine::dot;
    EXPECT_NEAR(dot(along, a.rib3DFirst), dot(d2, a.ribFirst), 2e-3f) << i;
    EXPECT_NEAR(dot(along, a.rib3DSecond), dot(d2, a.ribSecond), 2e-3f) << i;
    // The piece and the two ribs of a side lie in one plane.
    EXPECT_NEAR(dot(along, cross(a.rib3DFirst, b.rib3DFirst)), 0.0f, 2e-3f) << i;
    EXPECT_NEAR(dot(along, cross(a.rib3DSecond, b.rib3DSecond)), 0.0f, 2e-3f) << i;
    zMin = std::min(zMin, b.position3D.z);
    zMax = std::max(zMax, b.position3D.z);
  }
  // A curved crease leaves the plane when it folds.
  EXPECT_GT(zMax - zMin, 0.05f);
}

TEST(BendGeometry, GroupMembersFollowTheirMainFold) {
  std::vector<Point2D> ribs(3, Point2D{1, 0});
  BentFold member(straightRow(3), ribs, false, 2.0f);
  member.fold->groupRole = 2;
  EXPECT_EQ(calcBendGeometry(nullptr, nullptr, member.fold), 0);
  member.fold->groupRole = 4;
  EXPECT_EQ(calcBendGeometry(nullptr, nullptr, member.fold), kBendFollowsMainFold);
  for (BendPoint* p : member.all()) EXPECT_EQ(p->position3D.x, kUnset.x);
}

TEST(BendGeometry, TheSpecialClosureDecidesForItsFolds) {
  std::vector<Point2D> ribs(3, Point2D{1, 0});
  struct Case {
    bool closureFold;
    int role;   // the closure's role for it
    bool hinge;
    int32_t result;
    bool computed;
  };
  const Case cases[] = {
      {true, 3, false, 3, false},  // the closure's own rules: nothing computed
      {true, 0, false, 0, true},   // a closure fold without a role is computed
      {false, 0, true, 7, true},   // the hinge: computed, then the hinge step
  };
  for (const Case& c : cases) {
    static int role = 0;
    static bool closureFold = false, hinge = false;
    role = c.role, closureFold = c.closureFold, hinge = c.hinge;
    SolverClosureHooks hooks;
    hooks.isClosureFold = [](const SceneDesign*, const Fold*) { return closureFold; };
    hooks.isHingeFoldOfClosure = [](const SceneDesign*, const Fold*) { return hinge; };
    hooks.closureHingeStep = [](engine::EngineContext*, SceneDesign*, Fold*) { return int32_t{7}; };
    const ClosureTables own{.solver = &hooks};
    SceneDesign* design = newDesign3D();
    design->closureTables = &own;
    FoldStackServices services;
    services.closureFoldRole = [](const SceneDesign*, const Fold*, int mode) { return mode == 2 ? role : -1; };
    BentFold bend(straightRow(3), ribs, false, 2.0f);
    EXPECT_EQ(calcBendGeometry(nullptr, design, bend.fold, services), c.result);
    freeDesign3D(&design);
    for (BendPoint* p : bend.all()) EXPECT_EQ(p->position3D.x != kUnset.x, c.computed);
  }
}

TEST(BendGeometry, AHingeBendRollsSquareToItsLineWhateverItsRibs) {
  // Ribs slanted across a straight crease along y: as a hinge bend (kind 9)
  // the board folds about the crease as if the ribs were square to it.
  std::vector<Point2D> ribs(5, Point2D{-0.8f, 0.6f});
  BentFold bend(straightRow(5), ribs, false, kPi / 2);
  bend.fold->kind = 9;
  bend.fold->start = {0, 0};
  bend.fold->end = {0, 4};
  calcBendGeometry(nullptr, nullptr, bend.fold);
  for (BendPoint* p : bend.all()) {
    EXPECT_NEAR(p->position3D.x, 0.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(p->position3D.y, p->position.y, testkit::kComputedTolerance);
    EXPECT_NEAR(p->rib3DFirst.x, -1.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(std::fabs(p->rib3DSecond.z), 1.0f, testkit::kComputedTolerance);
  }
}

TEST(BendGeometry, TheRunningAngleIsEasedTowardsTheFoldsAngle) {
  struct Case {
    float running, fold, eased;
  };
  const Case cases[] = {
      {kPi / 2, kPi / 4, 7 * kPi / 16},     // W = 1/2: 3/4 of the running angle
      {-kPi / 2, -kPi / 4, -7 * kPi / 16},  // a negative fold angle measures W from -pi
      {kPi, 1.0f, kPi},                     // flat: W = 0, kept
      {0.0f, 1.0f, 1.0f},                   // W = 1: the fold's angle
  };
  for (const Case& c : cases)
    EXPECT_NEAR(easedBendAngle(c.running, c.fold), c.eased, testkit::kRoundingTolerance) << c.running;
}

TEST(BendRepairs, ThreeDRibsNotOfUnitLengthAreTakenFromTheNextPoint) {
  struct Case {
    float length;
    bool copied;
  };
  for (const Case c : {Case{0.95f, true}, Case{0.999f, false}}) {
    SCOPED_TRACE(c.length);
    std::vector<Point2D> ribs(3, Point2D{1, 0});
    BentFold bend(straightRow(3), ribs, false, kPi);
    BendPoint* p = bend.fold->bendData->ends[0].points;
    p[0].rib3DFirst = {c.length, 0, 0};
    p[0].rib3DSecond = {0, 1, 0};
    p[1].rib3DFirst = {0, 0, 1};
    p[1].rib3DSecond = {0, 0, -1};
    p[2].rib3DFirst = p[2].rib3DSecond = {1, 0, 0};
    normaliseBendEnds(bend.fold);
    EXPECT_EQ(p[0].rib3DFirst.z, c.copied ? 1.0f : 0.0f);
    EXPECT_EQ(p[0].rib3DSecond.z, c.copied ? -1.0f : 0.0f);
  }
}

TEST(BendRepairs, EndDirectionsThatAreShortOrDisagreeTakeTheirNeighbours) {
  struct Case {
    Point2D first;
    bool replaced;
  };
  // Length 0.3 (squared 0.09) is degenerate; 0.95 along the neighbour
  // agrees (dot 0.95); one turned away by 30 degrees does not (dot 0.87).
  const Case cases[] = {{{0.3f, 0}, true}, {{0.95f, 0}, false}, {{0.866f, 0.5f}, true}};
  for (const Case& c : cases) {
    std::vector<Point2D> ribs(3, Point2D{1, 0});
    BentFold bend(straightRow(3), ribs, false, kPi);
    BendPoint* p = bend.fold->bendData->ends[0].points;
    p[0].ribFirst = c.first;
    repairBendVectors(bend.fold);
    EXPECT_EQ(p[0].ribFirst.x, c.replaced ? 1.0f : c.first.x) << c.first.x;
  }
  // A degenerate direction inside the row becomes the chord's perpendicular
  // away from the other side.
  std::vector<Point2D> ribs(3, Point2D{1, 0});
  BentFold bend(straightRow(3), ribs, false, kPi);
  BendPoint* p = bend.fold->bendData->ends[0].points;
  p[1].ribSecond = {0, 0};
  repairBendVectors(bend.fold);
  EXPECT_FLOAT_EQ(p[1].ribSecond.x, -1.0f);
  EXPECT_FLOAT_EQ(p[1].ribSecond.y, 0.0f);
}

TEST(BendRepairs, AStrayBendEndIsDroppedAndTheNearerOfTwoIsTaken) {
  engine::Item* outline = engine::makeLine({0, 0}, {10, 0});
  std::vector<Point2D> ribs(3, Point2D{0, 1});
  BentFold a(straightRow(3), ribs, false, kPi);
  BentFold b(straightRow(3), ribs, false, kPi);
  const int32_t counts[2] = {2, 2};
  freeBendData(&b.fold->bendData);
  b.fold->bendData = newBendData(2, counts);
  BendEnd& near = b.fold->bendData->ends[1];
  BendEnd& far = b.fold->bendData->ends[0];
  near.chordStart = {1, 0.1f};
  near.chordEnd = {5, 0.1f};
  far.chordStart = {1, 0.4f};
  far.chordEnd = {5, 0.4f};
  BendEnd& stray = a.fold->bendData->ends[0];
  stray.chordStart = {1, 0};
  stray.chordEnd = {5, 0.6f};

  CurveEntry entry;
  entry.outline.reset(engine::ItemListPtr(outline));
  entry.endA = &stray;
  entry.foldA = a.fold;
  entry.endB = &far;
  entry.foldB = b.fold;
  dropStrayBendEnds(&entry);
  // A strays (0.6 from the outline): B moves into its place.
  EXPECT_EQ(entry.endA, &far);
  EXPECT_EQ(entry.foldA, b.fold);
  EXPECT_EQ(entry.endB, nullptr);
  chooseBendEndSides(&entry);
  EXPECT_EQ(entry.endA, &near);
}

}  // namespace bend_geometry_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace bend_geometry_test {

using engine::Point3D;

TEST(RibBlend, TheHingeOffsetIsSharedByTheDistancesAcrossTheEndRibs) {
  Face* face = newFace();
  face->curveData = newFaceCurve();
  FaceCurveData& curve = *face->curveData;
  curve.foldCount = 2;
  curve.folds = newArray<Fold*>(3);
  curve.foldFrames = newArray<engine::Frame3D>(3);
  Fold* hinge = newFold();
  const int32_t one[1] = {1};
  hinge->bendData = newBendData(1, one);
  hinge->bendData->nearFace = face;
  curve.folds[0] = hinge;
  curve.foldFrames[0] = engine::Frame3D{};
  curve.foldFrames[1] = engine::Frame3D{};
  curve.foldFrames[1].translation = {0, 0, 1};
  // Two ribs across x = 0 and x = 2; the last has both bend points.
  BendPoint points[4];
  points[2].position3D = {2, 0, 0};
  points[2].rib3DFirst = {0, 1, 0};
  points[3].position3D = {2, 1, 0};
  curve.entryCount = 1;
  CurveEntry& entry = curve.entries[0];
  entry.ribCount = 2;
  entry.ribs = newArray<Rib>(2);
  entry.ribs[0] = {&points[0], &points[1], engine::straightSegment({0, 0}, {0, 1})};
  entry.ribs[1] = {&points[2], &points[3], engine::straightSegment({2, 0}, {2, 1})};
  // By hand: A = (2, 1, 1), B = (2, 0, 0), |A - B| = sqrt 2, D = (0, 1, 0);
  // p = (1.5, 0.5) lies 0.5 across the last rib and 1.5 across the first:
  // (0, 1 - sqrt 2, 1) x 1.5 / 2.
  const Point3D c = blendRibCorrection(face, entry, 0, 1, {1.5f, 0.5f}, 1.0f);
  EXPECT_NEAR(c.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(c.y, (1.0f - std::sqrt(2.0f)) * 0.75f, testkit::kRoundingTolerance);
  EXPECT_NEAR(c.z, 0.75f, testkit::kRoundingTolerance);
  EXPECT_THROW(blendRibCorrection(face, entry, 0, 2, {1.5f, 0.5f}, 1.0f), FoldFault);
  freeFold(&hinge);
  freeFace(&face);
}

}  // namespace bend_geometry_test
}  // namespace
}  // namespace fold
