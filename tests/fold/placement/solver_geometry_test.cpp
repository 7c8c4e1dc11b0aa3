// The solvers' questions about folds and faces: the folds of a face, fold
// lines in 3D, nearest fold ends, point-to-triangle distances, the faces a
// fold joins, fold middles and arc tangents, and loops of item lists.
#include "fold/placement/solver_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/outlines/loop_merging.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/scene/scene_lookups.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace solver_geometry_test {

using engine::Point2D;
using engine::Point3D;

void setLine(Fold* fold, Point2D start, Point2D end) {
  engine::freeItemList(&fold->lineItems);
  fold->lineItems = engine::makeLine(start, end);
  fold->start = start;
  fold->end = end;
  const float dx = end.x - start.x, dy = end.y - start.y, l = std::sqrt(dx * dx + dy * dy);
  fold->direction = {dx / l, dy / l};
  fold->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
}

class SolverGeometry : public testing::SceneFixture {};

TEST_F(SolverGeometry, TheFoldsOfAFace) {
  // Faces 1 to 3 in a row; fold 1 at x = 1 (reaching past the faces), fold
  // 2 at x = 2. The middle face's outline is cut but for its crease at x = 1.
  SceneDesign* design = addDesign(3);
  design->caliper = 0.5f;
  Face* middle = design->faces->nextFace;
  int16_t types[] = {1, 1, 1, 2};
  int i = 0;
  for (engine::Item* item = middle->outline; item; item = item->next) item->typeCode = types[i++];
  setLine(foldAt(design, 1), {1, -0.5f}, {1, 1.5f});
  setLine(foldAt(design, 2), {2, 0}, {2, 1});
  Fold* out[kMaxFaceFolds];
  EXPECT_EQ(foldsOfFace(design, middle, out), 2);
  EXPECT_EQ(foldsOfFace(design, design->faces, out), 1);
  // A shorter fold on fold 1: the overlap tolerance is the face's area over
  // its outline's length, 0.25.
  struct Case {
    const char* name;
    Point2D start;
    Point2D end;
    bool kept;
  };
  const Case cases[] = {
      {"along it from cut to cut", {1, 0}, {1, 1}, false},
      {"beside it and parallel", {1.15f, 0.3f}, {1.15f, 0.6f}, false},
      {"along it between the cuts", {1, 0.3f}, {1, 0.6f}, true},
      {"beside it but across", {1.15f, 0.3f}, {1.3f, 0.3f}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Fold* part = newFold();
    setLine(part, k.start, k.end);
    part->face1 = middle;
    part->nextFold = design->folds;
    design->folds = part;
    const int32_t n = foldsOfFace(design, middle, out);
    EXPECT_EQ(n, k.kept ? 3 : 2);
    EXPECT_EQ(std::count(out, out + n, part), k.kept ? 1 : 0);
    design->folds = part->nextFold;
    freeFold(&part);
  }
  // A fold naming no face that runs along the outline counts; a fold out of
  // the walk does not count for a sub-face.
  Fold* along = foldAt(design, 2);
  along->face1 = along->face2 = nullptr;
  EXPECT_EQ(foldsOfFace(design, middle, out), 2);
  foldAt(design, 1)->broken = 1;
  middle->kind = kSubFace;
  EXPECT_EQ(foldsOfFace(design, middle, out), 1);
  EXPECT_EQ(out[0], along);
}

TEST(PointTriangleDistance, HeightInsideGrowingPastAnEdge) {
  const Point3D a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
  struct Case {
    const char* name;
    Point3D point;
    float limit;
    float expected;
  };
  const Case cases[] = {
      {"above the inside", {1, 1, 2}, 5, 2},       {"beyond the bottom edge", {1, -3, 0}, 5, 3},
      {"above and beyond", {1, -3, 4}, 5, 5},      {"beyond the slanted edge", {3, 3, 0}, 5, std::sqrt(2.0f)},
      {"higher than the limit", {1, -3, 4}, 2, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_NEAR(pointTriangleDistance(k.point, a, b, c, k.limit), k.expected, testkit::kRoundingTolerance);
    // The corners' order does not change it.
    EXPECT_NEAR(pointTriangleDistance(k.point, a, c, b, k.limit), k.expected, testkit::kRoundingTolerance);
  }
}

TEST(FoldLines3D, ThroughTheFoldsFrameInTheCurveData) {
  Fold a;
  Fold b;
  Fold c;
  setLine(&a, {0, 0}, {1, 0});
  setLine(&b, {0, 2}, {0, 5});
  setLine(&c, {3, 3}, {4, 4});
  Fold* folds[] = {&a, &b, &c};
  engine::Frame3D frames[3];
  frames[1].translation = {0, 0, 1};
  FaceCurveData curve;
  curve.folds = folds;
  curve.foldFrames = frames;
  curve.foldCount = 3;
  Point3D s;
  Point3D e;
  foldLinePoint3D(nullptr, &curve, &b, true, &s, &e);
  EXPECT_FLOAT_EQ(e.y, 2);
  EXPECT_FLOAT_EQ(e.z, 1);
  EXPECT_FLOAT_EQ(s.y, 5);
  Fold stranger;
  EXPECT_THROW(foldLinePoint3D(nullptr, &curve, &stranger, false, &s, &e), FoldFault);
  foldLinePoint3D(nullptr, nullptr, &stranger, false, &s, &e);  // no curve data: as it is
  // A bending fold's ends are its placed bend points; a closure's hinge
  // takes the points the closure places.
  const int32_t counts[1] = {3};
  b.bendData = newBendData(1, counts);
  b.bendData->ends[0].points[0].position3D = {0, 2, 0.5f};
  b.bendData->ends[0].points[2].position3D = {0, 5, 0.5f};
  foldLinePoint3D(nullptr, &curve, &b, false, &s, &e);
  EXPECT_FLOAT_EQ(s.z, 1.5f);
  EXPECT_FLOAT_EQ(e.y, 5);
  SolverClosureHooks hooks;
  hooks.closureBendPoint = [](const SceneDesign*, const Fold*, int32_t index, float* p) {
    p[0] = 7;
    p[1] = index == 0 ? 1.0f : 2.0f;
    p[2] = 0;
    return true;
  };
  const ClosureTables own{.solver = &hooks};
  SceneDesign* owner = newDesign3D();
  owner->closureTables = &own;
  foldLinePoint3D(owner, &curve, &b, false, &s, &e);
  freeDesign3D(&owner);
  EXPECT_FLOAT_EQ(s.x, 7);
  EXPECT_FLOAT_EQ(e.y, 2);
  EXPECT_FLOAT_EQ(e.z, 1);
  freeBendData(&b.bendData);
  // Nearest ends: all three, then without the second.
  Point3D end3D;
  Point2D end2D;
  int32_t flag = -1;
  EXPECT_EQ(nearestCurveFoldEnd(nullptr, &curve, 3, {0, 4.9f, 1}, &end3D, &end2D, &flag), 1);
  EXPECT_EQ(flag, 1);
  EXPECT_FLOAT_EQ(end2D.y, 5);
  EXPECT_EQ(nearestCurveFoldEnd(nullptr, &curve, 1, {0, 4.9f, 1}, &end3D, &end2D, &flag), 2);
  EXPECT_EQ(flag, 0);
  for (Fold* f : folds) engine::freeItemList(&f->lineItems);
  curve.folds = nullptr;
  curve.foldFrames = nullptr;
}

TEST_F(SolverGeometry, TheFacesAFoldJoins) {
  SceneDesign* design = addDesign(3);
  Fold* fold = foldAt(design, 1);
  Face* first = nullptr;
  Face* second = nullptr;
  foldSideFaces(design, fold, &first, &second);
  EXPECT_EQ(first, design->faces);
  EXPECT_EQ(second, design->faces->nextFace);
  // A connected mate bound to the fold on its second face: its partner's
  // face stands there.
  SceneDesign* other = addDesign(2);
  Mate* mate = newMate();
  Mate* partner = newMate();
  mate->face = design->faces->nextFace;
  mate->state = 1;
  mate->boundToFold = 1;
  mate->boundFold = fold;
  mate->partner = partner;
  partner->partner = mate;
  partner->face = other->faces;
  appendMate(design, mate);
  appendMate(other, partner);
  foldSideFaces(design, fold, &first, &second);
  EXPECT_EQ(first, design->faces);
  EXPECT_EQ(second, other->faces);
  // A mirrored pair: the group's faces.
  FoldGroup* pair = newFoldGroup();
  pair->kind = 4;
  pair->foldCount = 2;
  pair->folds[0] = foldAt(design, 2);
  pair->folds[1] = fold;
  pair->faces[0] = other->faces->nextFace;
  pair->faces[1] = design->faces->nextFace->nextFace;
  design->foldGroups = pair;
  foldSideFaces(design, fold, &first, &second);
  EXPECT_EQ(first, other->faces->nextFace);
  EXPECT_EQ(second, design->faces->nextFace->nextFace);
}

TEST(FoldMiddles, HalfWayAlongSnappedToAnElementStart) {
  Fold fold;
  fold.lineItems = testkit::path({{0, 0}, {1.98f, 0}, {4, 0}}, testkit::kMadeLineType);
  recomputeFoldMidPoint(&fold);
  EXPECT_FLOAT_EQ(fold.middle.x, 1.98f);  // 2 is within 0.05 of the second start
  engine::freeItemList(&fold.lineItems);
  fold.lineItems = testkit::path({{0, 0}, {1, 0}, {4, 0}}, testkit::kMadeLineType);
  recomputeFoldMidPoint(&fold);
  EXPECT_FLOAT_EQ(fold.middle.x, 2.0f);
  engine::freeItemList(&fold.lineItems);
}

TEST(FoldArcTangent, AlongTheArcFromStartToEnd) {
  Fold fold;
  // A half circle of radius 1 about the origin, counterclockwise from
  // (1, 0) over (0, 1) to (-1, 0).
  fold.start = {1, 0};
  fold.middle = {0, 1};
  fold.end = {-1, 0};
  const engine::Transform2D identity = engine::identityTransform();
  Point2D t;
  const float s = std::sqrt(0.5f);
  foldArcTangentAt(&fold, {s, s}, identity, &t);  // nearer the start
  EXPECT_NEAR(t.x, -s, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.y, s, testkit::kRoundingTolerance);
  foldArcTangentAt(&fold, {-s, s}, identity, &t);  // nearer the end: negated
  EXPECT_NEAR(t.x, s, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.y, s, testkit::kRoundingTolerance);
  // Straight: the line's direction, moved by the transform.
  fold.middle = {0, 0};
  engine::Transform2D shift = identity;
  shift.ox = 10;
  foldArcTangentAt(&fold, {10.5f, 0}, shift, &t);
  EXPECT_NEAR(t.x, -1, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.y, 0, testkit::kRoundingTolerance);
}

TEST(ItemLoops, ClosedLoopsOnlyOrAllNested) {
  engine::Item* items = testkit::path({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, testkit::kMadeLineType);
  engine::appendItem(&items, engine::makeLine({5, 5}, {6, 6}));  // open
  engine::Loop* closed = findItemLoops(items, true);
  EXPECT_EQ(engine::countLoops(closed), 1);
  engine::freeLoopList(&closed);
  EXPECT_EQ(engine::countItems(rejoinChains(items).get()), 4);
  engine::Loop* all = findItemLoops(items, false);
  EXPECT_GE(engine::countLoops(all), 1);
  engine::freeLoopList(&all);
  engine::freeItemList(&items);
}

// The design line AB with side point p laid onto PQ with side points S, T:
// each case gives design points and where they must land (worked by hand).
TEST(LineWithSide, DesignPointsLandOnTheSpatialLineOnTheSideOfItsSidePoints) {
  struct Case {
    Point2D a, b, p;
    Point3D start, end, s, t;
    bool onLine;
    std::vector<std::pair<Point2D, Point3D>> lands;
  };
  const std::vector<Case> cases = {
      {{0, 0},
       {2, 0},
       {1, 1},
       {0, 0, 0},
       {0, 0, 2},
       {1, 0, 1},
       {1, 0, 1},
       false,
       {{{1, 0}, {0, 0, 1}}, {{1, 1}, {1, 0, 1}}, {{0, 0}, {0, 0, 0}}, {{2, 0}, {0, 0, 2}}}},
      // Side points on either side of the plane average to straight up.
      {{1, 1},
       {1, 4},
       {0, 2},
       {5, 0, 0},
       {8, 0, 0},
       {6, 1, 1},
       {6, -1, 1},
       false,
       {{{1, 2.5f}, {6.5f, 0, 0}}, {{0, 2.5f}, {6.5f, 0, 1}}, {{1, 1}, {5, 0, 0}}}},
  };
  for (const Case& c : cases) {
    engine::Frame3D frame;
    EXPECT_EQ(mapLineWithSideTo3D(c.a, c.b, c.p, c.start, c.end, c.s, c.t, &frame), c.onLine);
    for (const auto& [from, to] : c.lands) {
      Point3D got;
      engine::transformPoint2DTo3D(from, frame, &got);
      EXPECT_NEAR(got.x, to.x, testkit::kComputedTolerance) << from.x << "," << from.y;
      EXPECT_NEAR(got.y, to.y, testkit::kComputedTolerance) << from.x << "," << from.y;
      EXPECT_NEAR(got.z, to.z, testkit::kComputedTolerance) << from.x << "," << from.y;
    }
  }
}

TEST(LineWithSide, ASidePointOnTheLineIsReportedAndStillGivesARigidFrame) {
  engine::Frame3D frame;
  EXPECT_TRUE(
      mapLineWithSideTo3D({0, 0}, {2, 0}, {3, 0.001f}, {0, 0, 0}, {0, 2, 0}, {1, 1, 0}, {1, 1, 0}, &frame));
  const auto& r = frame.rotation;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const float dot = r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2];
      EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, testkit::kRoundingTolerance) << i << j;
    }
  Point3D mid;
  engine::transformPoint2DTo3D({1, 0}, frame, &mid);
  EXPECT_NEAR(mid.y, 1.0f, testkit::kComputedTolerance);
}

// Two curve folds of a face: fold 0 lifted by (1, 2, 3), fold 1 turned a
// quarter about z (x onto y) and moved by (10, 0, 0). The rib runs from a
// point of fold 0's bend to one of fold 1's.
TEST(RibPoints, AlongTheRibOrAtItsFarEnd) {
  Face face;
  Fold a;
  Fold b;
  const int32_t counts[1] = {1};
  a.bendData = newBendData(1, counts);
  Fold* folds[] = {&a, &b};
  engine::Frame3D frames[2];
  frames[0].translation = {1, 2, 3};
  frames[1].rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  frames[1].translation = {10, 0, 0};
  FaceCurveData curve;
  curve.folds = folds;
  curve.foldFrames = frames;
  curve.foldCount = 2;
  face.curveData = &curve;
  BendPoint start;
  start.position3D = {1, 0, 0};
  start.rib3DFirst = {0, 0, 1};
  start.rib3DSecond = {0, 1, 0};
  BendPoint end;
  end.position3D = {2, 0, 0};
  Rib ribs[2];
  ribs[0].start = &start;
  ribs[1].start = &start;
  ribs[1].end = &end;
  const struct {
    const char* name;
    int32_t rib, second;
    bool nearFace, hingeFace;
    Point3D point;
  } cases[] = {
      {"one-sided, near face", 0, 1, true, false, {2, 2, 3 + 0.25f}},
      {"one-sided, far face", 0, 1, false, false, {2, 2.25f, 3}},
      {"to the far end", 1, 1, true, false, {10, 2, 0}},
      {"no second fold", 1, -1, false, false, {2, 2.25f, 3}},
      {"the closure's hinge face", 1, 1, true, true, {2, 2, 3.25f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a.bendData->nearFace = c.nearFace ? &face : nullptr;
    SolverClosureHooks hooks;
    if (c.hingeFace) hooks.isClosureHingeFace = [](const SceneDesign*, const Face*) { return true; };
    const ClosureTables own{.solver = &hooks};
    SceneDesign* owner = newDesign3D();
    owner->closureTables = &own;
    Point3D base, point;
    mapRibPoint(owner, &face, 0, c.second, ribs, 0.25f, c.rib, &base, &point);
    freeDesign3D(&owner);
    EXPECT_NEAR(base.x, 2, testkit::kRoundingTolerance);
    EXPECT_NEAR(base.y, 2, testkit::kRoundingTolerance);
    EXPECT_NEAR(base.z, 3, testkit::kRoundingTolerance);
    EXPECT_NEAR(point.x, c.point.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(point.y, c.point.y, testkit::kRoundingTolerance);
    EXPECT_NEAR(point.z, c.point.z, testkit::kRoundingTolerance);
  }
  Point3D base, point;
  EXPECT_THROW(mapRibPoint(nullptr, &face, 2, -1, ribs, 0.5f, 0, &base, &point), FoldFault);
  EXPECT_THROW(mapRibPoint(nullptr, &face, 0, 5, ribs, 0.5f, 1, &base, &point), FoldFault);
  freeBendData(&a.bendData);
  face.curveData = nullptr;
  curve.folds = nullptr;
  curve.foldFrames = nullptr;
}

}  // namespace solver_geometry_test
}  // namespace
}  // namespace fold
