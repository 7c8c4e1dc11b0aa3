// The strips of a face's edge folds: short runs merged away, edge-crush
// runs split off, unbuildable and overlapping strips, vertex snapping, the
// flat area's trim, and the whole split of a face (hand-worked widths and
// areas; the geometry of many faces is checked against shapely by
// edge_fold_shapely).
#include "fold/mesh/edge_fold_strips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/mesh/edge_fold_split.h"
#include "fold/mesh/face_strip_mesh.h"
#include "fold/mesh/strip_profiles.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace edge_fold_strips_test {

using engine::Point2D;

std::vector<int16_t> typesOf(const engine::Item* list) {
  std::vector<int16_t> out;
  for (const engine::Item* i = list; i; i = i->next) out.push_back(i->typeCode);
  return out;
}

// The shoelace area of the element starts of a closed list.
double area(const engine::Item* list) {
  double twice = 0;
  for (const engine::Item* e = list; e; e = e->next) {
    const Point2D p = engine::itemStartPointValue(e);
    const Point2D q = engine::lineEndPointValue(e);
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  return twice / 2;
}

EdgeFoldRun runOf(engine::Item* fold, engine::Item* cut) {
  EdgeFoldRun run;
  run.foldRun.reset(fold);
  run.cutRun.reset(cut);
  return run;
}

void freeRuns(std::vector<EdgeFoldRun>& runs) {
  for (EdgeFoldRun& r : runs) freeEdgeFoldRunLists(r);
  runs.clear();
}

struct Design {
  Design() : design(newDesign3D()) {
    design->caliper = 2.0f;
    face = testing::appendNewFace(&design->faces);
  }
  Design(const Design&) = delete;
  Design& operator=(const Design&) = delete;
  ~Design() { freeDesignList(design, kFreeDesignsOnly); }
  // A fold of the face along the line.
  void foldAlong(Point2D p, Point2D q) {
    Fold* f = newFold();
    f->face1 = face;
    f->lineItems = testkit::pathOfTypes({p, q}, {2});
    f->nextFold = design->folds;
    design->folds = f;
  }
  SceneDesign* design;
  Face* face;
};

TEST(MergeShortEdgeFolds, ShortRunsBecomeCutsOfTheRunBefore) {
  // Caliper 2: a fold run shorter than min(1.5 - 0.005, 2.2) goes; one
  // shorter than 3 goes too unless a fold element lies under it.
  struct Case {
    float length;
    bool foldUnder;
    bool kept;
  } cases[] = {{1.4f, true, false}, {2.5f, true, true}, {2.5f, false, false}, {3.5f, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Design d;
    if (c.foldUnder) d.foldAlong({50, 0}, {50 + c.length, 0});
    std::vector<EdgeFoldRun> runs;
    runs.push_back(
        runOf(testkit::pathOfTypes({{0, 0}, {40, 0}}, {2}), testkit::pathOfTypes({{40, 0}, {50, 0}}, {1})));
    runs.push_back(runOf(testkit::pathOfTypes({{50, 0}, {50 + c.length, 0}}, {2}),
                         testkit::pathOfTypes({{50 + c.length, 0}, {60, 0}}, {1})));
    mergeShortEdgeFolds(d.design, 2.0f, 1.5f, runs);
    ASSERT_EQ(runs.size(), c.kept ? 2u : 1u);
    if (!c.kept) {
      EXPECT_EQ(typesOf(runs[0].cutRun.get()), (std::vector<int16_t>{1, 1, 1}));
    }
    freeRuns(runs);
  }
  // A lone short run leaves none; a short bend off layer 1 within 0.3 to 3
  // calipers moves onto layer 1 and stays.
  Design d;
  std::vector<EdgeFoldRun> runs;
  runs.push_back(
      runOf(testkit::pathOfTypes({{0, 0}, {1, 0}}, {2}), testkit::pathOfTypes({{1, 0}, {0, 0}}, {1})));
  mergeShortEdgeFolds(d.design, 2.0f, 1.5f, runs);
  EXPECT_TRUE(runs.empty());
  runs.push_back(
      runOf(testkit::pathOfTypes({{0, 0}, {1, 0}}, {206}), testkit::pathOfTypes({{1, 0}, {0, 0}}, {1})));
  mergeShortEdgeFolds(d.design, 2.0f, 1.5f, runs);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].foldRun->pen, kStripLayer);
  freeRuns(runs);
}

TEST(SplitEdgeCrush, CrushCutsBecomeRunsOfTheirOwn) {
  Design d;
  const auto make = [](int16_t cutType, float cutLength) {
    std::vector<EdgeFoldRun> runs;
    runs.push_back(runOf(testkit::pathOfTypes({{0, 0}, {10, 0}}, {2}),
                         testkit::pathOfTypes({{10, 0}, {10, cutLength}}, {cutType})));
    return runs;
  };
  engine::Item* plain = testkit::pathOfTypes({{0, 0}, {10, 0}}, {1});
  engine::Item* slitted = testkit::pathOfTypes({{0, 0}, {10, 0}}, {108});

  std::vector<EdgeFoldRun> runs = make(105, 1.0f);
  EXPECT_EQ(splitEdgeCrush(d.design, plain, runs), 1);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].cutRun.get(), nullptr);
  EXPECT_EQ(typesOf(runs[1].foldRun.get()), (std::vector<int16_t>{105}));
  EXPECT_NE(runs[1].crushLink, 0u);
  freeRuns(runs);

  // A slit on the face stops it; a plain cut crushes only on a crushing
  // design and from 1.7 x caliper + 1 = 4.4 on.
  runs = make(105, 1.0f);
  EXPECT_EQ(splitEdgeCrush(d.design, slitted, runs), 0);
  freeRuns(runs);
  runs = make(1, 5.0f);
  EXPECT_EQ(splitEdgeCrush(d.design, plain, runs), 0);
  freeRuns(runs);
  d.design->state[kStateEdgeCrush] = 1;
  runs = make(1, 4.3f);
  EXPECT_EQ(splitEdgeCrush(d.design, plain, runs), 0);
  freeRuns(runs);
  runs = make(1, 4.5f);
  EXPECT_EQ(splitEdgeCrush(d.design, plain, runs), 1);
  freeRuns(runs);

  // A full table takes no more.
  runs.clear();
  runs.resize(size_t(kMostEdgeFoldRuns));
  runs[0] =
      runOf(testkit::pathOfTypes({{0, 0}, {10, 0}}, {2}), testkit::pathOfTypes({{10, 0}, {10, 1}}, {105}));
  EXPECT_EQ(splitEdgeCrush(d.design, plain, runs), 0);
  EXPECT_EQ(runs.size(), size_t(kMostEdgeFoldRuns));
  freeRuns(runs);
  engine::freeItemList(&plain);
  engine::freeItemList(&slitted);
}

TEST(EdgeFoldStrips, NarrowAndUnbuildableStrips) {
  fillSolidProfileTable(&solidProfileTable());
  Design d;
  // Two parallel folds 4 apart with strips 3 wide: both narrowed to 2.
  std::vector<EdgeFoldRun> runs;
  runs.push_back(
      runOf(testkit::pathOfTypes({{0, 0}, {50, 0}}, {2}), testkit::pathOfTypes({{50, 0}, {50, 4}}, {1})));
  runs.push_back(
      runOf(testkit::pathOfTypes({{50, 4}, {0, 4}}, {2}), testkit::pathOfTypes({{0, 4}, {0, 0}}, {1})));
  float last = 0, largest = 0;
  setEdgeFoldParameters(nullptr, d.design, runs, {}, &last, &largest);
  EXPECT_NEAR(largest, 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::itemStartPointValue(runs[0].innerSide.get()).y, 3.0f, testkit::kComputedTolerance);
  EXPECT_EQ(matchTwoEdgeFolds(runs), 0);
  EXPECT_NEAR(runs[0].profile[5], 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::itemStartPointValue(runs[0].innerSide.get()).y, 2.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::itemStartPointValue(runs[1].innerSide.get()).y, 2.0f, testkit::kComputedTolerance);
  EXPECT_EQ(matchTwoEdgeFolds(runs), 1) << "they fit now";
  freeRuns(runs);

  // Fold runs at an angle are narrowed by a further 0.75: 4 / 6 x 0.75.
  runs.push_back(
      runOf(testkit::pathOfTypes({{0, 0}, {50, 0}}, {2}), testkit::pathOfTypes({{50, 0}, {50, 9}}, {1})));
  runs.push_back(
      runOf(testkit::pathOfTypes({{50, 9}, {0, 0.5f}}, {2}), testkit::pathOfTypes({{0, 0.5f}, {0, 0}}, {1})));
  setEdgeFoldParameters(nullptr, d.design, runs, {}, &last, &largest);
  const float before = runs[0].profile[5];
  // From (25, 0), the middle of the first fold run, to the slanted one.
  const float acrossPoint = std::fabs(8.5f * 25 - 50 * (0 - 0.5f)) / std::hypot(50.0f, 8.5f);
  EXPECT_EQ(matchTwoEdgeFolds(runs), 0);
  EXPECT_NEAR(runs[0].profile[5], before * acrossPoint / 6.0f * 0.75f, testkit::kChainedTolerance);
  freeRuns(runs);

  // A strip whose inner side is shorter than 2 x 2 + 3 = 7 beside a longer
  // one goes, its fold run turned into cuts of the run before it; so does
  // a strip without profiles.
  runs.push_back(runOf(testkit::pathOfTypes({{0, 0}, {50, 0}}, {2}), nullptr));
  runs.push_back(runOf(testkit::pathOfTypes({{50, 0}, {50, 6}}, {2}),
                       testkit::pathOfTypes({{50, 6}, {0, 6}, {0, 0}}, {1, 1})));
  setEdgeFoldParameters(nullptr, d.design, runs, {}, &last, &largest);
  for (size_t i = 0; i < runs.size(); ++i) joinEdgeFoldCorners(last, 0, runs[i], runs[(i + 1) % 2], nullptr);
  EXPECT_EQ(dropUnbuildableEdgeFolds(d.design, runs), 1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(typesOf(runs[0].cutRun.get()), (std::vector<int16_t>{1, 1, 1}));
  freeEdgeFoldRunLists(runs[0]);
  runs[0].foldRun.reset(testkit::pathOfTypes({{0, 0}, {50, 0}}, {2}));
  EXPECT_EQ(dropUnbuildableEdgeFolds(d.design, runs), 1) << "no profiles";
  EXPECT_TRUE(runs.empty());
}

TEST(EdgeFoldStrips, APresetFoldGivesTheStripItsCreaseSection) {
  fillSolidProfileTable(&solidProfileTable());
  Design d;
  d.design->caliper = 8.0f;
  d.foldAlong({0, 0}, {50, 0});
  d.design->folds->presetAngle = 0.5f;
  std::vector<EdgeFoldRun> runs;
  runs.push_back(runOf(testkit::pathOfTypes({{0, 0}, {50, 0}}, {2}),
                       testkit::pathOfTypes({{50, 0}, {50, 20}, {0, 20}, {0, 0}}, {1, 1, 1})));
  float last = 0, largest = 0;
  setEdgeFoldParameters(nullptr, d.design, runs, {}, &last, &largest);
  // The crease's bead of 0.06 beyond tan(0.5) x caliper.
  EXPECT_NEAR(last, std::tan(0.5f) * 8.0f + 0.06f, engine::kPointTolerance);
  EXPECT_NEAR(engine::itemStartPointValue(runs[0].innerSide.get()).y, last, testkit::kComputedTolerance);
  freeRuns(runs);
}

TEST(EdgeFoldStrips, SnappedEndsAndTheTrimmedFlatArea) {
  // b gets vertices opposite a's within reach, never within the margin of
  // its own ends.
  engine::Item* a = testkit::pathOfTypes({{0, 0}, {5, 0}, {9.9f, 0}, {10, 0}}, {2, 2, 2});
  engine::Item* b = testkit::pathOfTypes({{0, 1}, {10, 1}}, {1});
  snapEdgeFoldEnds(a, b, 1.0f, 0.15f);
  ASSERT_EQ(engine::countItems(b), 2);
  EXPECT_NEAR(engine::lineEndPointValue(b).x, 5.0f, testkit::kRoundingTolerance);
  engine::freeItemList(&b);
  b = testkit::pathOfTypes({{0, 2}, {10, 2}}, {1});
  snapEdgeFoldEnds(a, b, 0.5f, 0.15f);
  EXPECT_EQ(engine::countItems(b), 1) << "beyond reach";
  engine::freeItemList(&a);
  engine::freeItemList(&b);

  // A fold element is split wherever another element crosses it (at x = 5
  // and x = 10 / 3), not where one only touches its end.
  engine::Item* flat =
      testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 5}, {4, -1}, {0, 5}, {0, 0}}, {2, 1, 1, 1, 1});
  EXPECT_TRUE(trimFlatFace(&flat));
  EXPECT_EQ(engine::countItems(flat), 7);
  EXPECT_NEAR(engine::lineEndPointValue(flat).x, 10.0f / 3, testkit::kComputedTolerance);
  EXPECT_NEAR(engine::lineEndPointValue(flat->next).x, 5.0f, testkit::kComputedTolerance);
  engine::freeItemList(&flat);
  // The list starts at its longest fold element.
  flat = testkit::pathOfTypes({{0, 0}, {10, 0}, {10, 5}, {0, 0}}, {1, 2, 1});
  EXPECT_TRUE(trimFlatFace(&flat));
  EXPECT_EQ(flat->typeCode, 2);
  EXPECT_FALSE(trimFlatFace(&flat)) << "nothing left to do";
  engine::freeItemList(&flat);
}

TEST(SplitEdgeFolds, TheFaceOfOneFoldIsAStripAndItsFlatArea) {
  fillSolidProfileTable(&solidProfileTable());
  Design d;
  d.foldAlong({0, 0}, {100, 0});
  engine::Item* outline = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {2, 1, 1, 1});
  engine::Chain* pieces = splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 0, {});
  ASSERT_EQ(engine::countChains(pieces), 2);
  // The strip (caliper 2: 3 wide, stations every 0.6) and the flat area
  // above it.
  EXPECT_EQ(pieces->code, kBendStripPiece);
  EXPECT_EQ(engine::countItems(pieces->items), 12);
  EXPECT_NEAR(area(pieces->items), 300.0, testkit::kChainedTolerance);
  EXPECT_EQ(pieces->next->code, kFlatPiece);
  EXPECT_NEAR(area(pieces->next->items), 5700.0, testkit::kChainedTolerance);
  // The outline's sides got the strip's station vertices.
  EXPECT_EQ(engine::countItems(outline), 14);
  EXPECT_NEAR(area(outline), 6000.0, testkit::kChainedTolerance);
  engine::freeChainList(pieces);
  engine::freeItemList(&outline);

  // Cuts alone are one piece of the whole outline.
  outline = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {1, 1, 1, 1});
  pieces = splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 0, {});
  ASSERT_EQ(engine::countChains(pieces), 1);
  EXPECT_EQ(pieces->code, kFlatPiece);
  EXPECT_EQ(engine::countItems(pieces->items), 4);
  EXPECT_NEAR(area(pieces->items), 6000.0, testkit::kChainedTolerance);
  engine::freeChainList(pieces);

  // On a design that crushes its edges the whole outline is one fold run:
  // its strip runs round the face inside the outline.
  d.design->state[kStateEdgeCrush] = 1;
  pieces = splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 0, {});
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(pieces->code, kBendStripPiece);
  engine::freeChainList(pieces);
  pieces = splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 1, {});
  EXPECT_EQ(pieces->code, kFlatPiece) << "the mode's low byte turns it off";
  engine::freeChainList(pieces);
  engine::freeItemList(&outline);
}

TEST(SplitEdgeFolds, LoopCopiesAndAFlatAreaInTwo) {
  fillSolidProfileTable(&solidProfileTable());
  Design d;
  d.foldAlong({0, 0}, {100, 0});
  engine::Item* outline = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {2, 1, 1, 1});
  EdgeFoldLoopCopies copies;
  engine::Chain* pieces = splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 0, {}, &copies);
  ASSERT_NE(copies.pieces, nullptr);
  ASSERT_NE(copies.flat, nullptr);
  EXPECT_EQ(copies.pieces->next, nullptr);
  EXPECT_EQ(copies.flat->next, nullptr);
  EXPECT_NEAR(area(copies.pieces->items), 300.0, testkit::kChainedTolerance);
  // The flat area's copy is merged: its four sides.
  EXPECT_EQ(engine::countItems(copies.flat->items), 4);
  EXPECT_NEAR(area(copies.flat->items), 5700.0, testkit::kChainedTolerance);
  engine::freeLoopList(&copies.pieces);
  engine::freeLoopList(&copies.flat);
  engine::freeChainList(pieces);
  engine::freeItemList(&outline);

  // Two squares touching at a corner are two flat areas; a sliver beside
  // a square is not.
  engine::Item* flat = testkit::pathOfTypes(
      {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}, {0, 0}},
      {1, 1, 1, 1, 1, 1, 1, 1});
  const engine::ItemListPtr second = splitFlatFaceInTwo(&flat);
  ASSERT_NE(second.get(), nullptr);
  EXPECT_NEAR(std::fabs(area(flat)), 100.0, testkit::kChainedTolerance);
  EXPECT_NEAR(std::fabs(area(second.get())), 100.0, testkit::kChainedTolerance);
  engine::freeItemList(&flat);
  flat = testkit::pathOfTypes(
      {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 10.01f}, {10, 10.01f}, {10, 10}, {0, 10}, {0, 0}},
      {1, 1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(splitFlatFaceInTwo(&flat).get(), nullptr);
  EXPECT_EQ(engine::countItems(flat), 8) << "left as it was";
  engine::freeItemList(&flat);
}

TEST(EdgeFoldStrips, ACrushedRunOfAThinFaceTakesTheVertexOfItsStripEnd) {
  struct Case {
    int16_t type;
    float x;
    int elements;
  } cases[] = {
      {1, 3.0f, 2},
      {105, 3.0f, 2},
      {2, 3.0f, 1},
      // Its own strip end splits it from 0.06 after its start to 0.02
      // before its end, the one before (here the same) from 0.02 to 0.06.
      {1, 0.01f, 1},
      {1, 0.05f, 2},
      {1, 9.95f, 2},
      {1, 9.99f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    std::vector<EdgeFoldRun> runs;
    runs.push_back(runOf(testkit::pathOfTypes({{0, 0}, {10, 0}}, {c.type}), nullptr));
    runs[0].startProfile.reset(testkit::pathOfTypes({{0, 0}, {c.x, 2}}, {1}));
    widenThinFaceFolds(runs);
    EXPECT_EQ(engine::countItems(runs[0].foldRun.get()), c.elements);
    freeRuns(runs);
  }
}

TEST(SplitEdgeFolds, AStripRoundACurvedDesignsFaceClosesOnItsOwnProfile) {
  Design d;
  d.design->state[kStateEdgeCrush] = 1;
  d.design->curvedFolds = 1;
  engine::Item* outline = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {1, 1, 1, 1});
  engine::Chain* pieces = splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 0, {});
  ASSERT_NE(pieces, nullptr);
  ASSERT_EQ(pieces->code, kBendStripPiece);
  // The profile leaving the fold and the one coming back to it: one the
  // other reversed, point for point.
  std::vector<const engine::Item*> profiles;
  for (const engine::Item* e = pieces->items; e; e = e->next)
    if (e->pen == kProfileLayer) profiles.push_back(e);
  ASSERT_EQ(profiles.size(), 10u);
  for (size_t k = 0; k < 5; ++k) {
    const Point2D outStart = engine::itemStartPointValue(profiles[k]);
    const Point2D backEnd = engine::lineEndPointValue(profiles[9 - k]);
    EXPECT_EQ(outStart.x, backEnd.x) << k;
    EXPECT_EQ(outStart.y, backEnd.y) << k;
  }
  engine::freeChainList(pieces);
  engine::freeItemList(&outline);
}

TEST(SplitEdgeFolds, The601stRunRaisesTheFoldFault) {
  Design d;
  // 601 folds along the bottom, each followed by a cut, then the way back.
  std::vector<Point2D> points;
  std::vector<int16_t> types;
  for (int i = 0; i <= 1202; ++i) points.push_back({float(i), 0});
  for (int i = 0; i < 1202; ++i) types.push_back(i % 2 == 0 ? 2 : 1);
  points.push_back({1202, 2000});
  points.push_back({0, 0});
  types.push_back(1);
  types.push_back(1);
  engine::Item* outline = testkit::pathOfTypes(points, types);
  EXPECT_THROW(splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 0, {}), FoldFault);
  EXPECT_EQ(engine::countItems(outline), 1204) << "the caller's outline is left as it was";
  engine::freeItemList(&outline);
}

TEST(FacePieceMesh, TheOutlinePointsComeFirstAndTheTrianglesCoverTheFace) {
  fillSolidProfileTable(&solidProfileTable());
  Design d;
  d.foldAlong({0, 0}, {100, 0});
  d.face->outline = testkit::pathOfTypes({{0, 0}, {100, 0}, {100, 60}, {0, 60}, {0, 0}}, {2, 1, 1, 1});
  FacePieceMesh mesh;
  buildFacePieceMesh(nullptr, d.design, d.face, true, {}, &mesh);
  // The outline took the strip's five stations up either side; every piece
  // vertex lies on it.
  ASSERT_EQ(mesh.outlineCount, 14);
  EXPECT_EQ(mesh.pointCount, 14);
  EXPECT_EQ(mesh.vertexCount, 28) << "the thickness doubles the vertices";
  int at = 0;
  for (const engine::Item* e = mesh.outline; e; e = e->next, ++at) {
    EXPECT_EQ(mesh.points[size_t(at)].x, engine::itemStartPointValue(e).x);
    EXPECT_EQ(mesh.points[size_t(at)].y, engine::itemStartPointValue(e).y);
  }
  EXPECT_EQ(mesh.pieceKinds, (std::vector<int16_t>{kBendStripPiece, kFlatPiece}));
  // Ten triangles over the strip's five facets, two over the flat area.
  ASSERT_EQ(mesh.triangleCount, 12);
  double total = 0;
  for (int i = 0; i < mesh.triangleCount; ++i) {
    const Point2D a = mesh.points[size_t(mesh.triangles[size_t(3 * i)])];
    const Point2D b = mesh.points[size_t(mesh.triangles[size_t(3 * i + 1)])];
    const Point2D c = mesh.points[size_t(mesh.triangles[size_t(3 * i + 2)])];
    const double twice =
        (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    EXPECT_GT(twice, 0.0) << "counter-clockwise, as the face";
    total += twice / 2;
  }
  EXPECT_NEAR(total, 6000.0, testkit::kChainedTolerance);
  // The face's own outline is left alone.
  EXPECT_EQ(engine::countItems(d.face->outline), 4);
  engine::freeItemList(&d.face->outline);

  try {
    buildFacePieceMesh(nullptr, d.design, d.face, false, {}, &mesh);
    ADD_FAILURE() << "a face without an outline has no mesh";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "facemeshv");
  }
  EXPECT_EQ(mesh.outline, nullptr);
}

// Creases round all but a short bevel of a face make one fold run that
// nearly closes on itself: each strip part's inner side runs back along its
// own fold element, a strip's width away, and the pieces make the face.
TEST(SplitEdgeFolds, ARunNearlyClosingRoundTheFaceKeepsEachSideAcrossItsFold) {
  Design d;
  d.design->caliper = 0.5f;
  engine::Item* outline = testkit::pathOfTypes({{14.8105917f, 0.532810152f},
                                                {-7.66089153f, 36.5525055f},
                                                {-15.4416466f, -7.66722631f},
                                                {2.3385098f, -10.3411894f},
                                                {2.62203288f, -10.2729626f},
                                                {14.8105917f, 0.532810152f}},
                                               {2, 2, 2, 1, 2});
  const double face = area(outline);
  engine::Chain* pieces = splitEdgeFolds(nullptr, d.design, d.face, &outline, 1.5f, 0, {});
  double total = 0;
  int strips = 0;
  for (const engine::Chain* c = pieces; c; c = c->next) {
    total += area(c->items);
    if (c->code != kBendStripPiece) continue;
    ++strips;
    ASSERT_EQ(engine::countItems(c->items), 12);
    const engine::Item* fold = c->items;
    const engine::Item* inner = fold;
    for (int i = 0; i < 6; ++i) inner = inner->next;
    const Point2D a = engine::itemStartPointValue(fold), b = engine::lineEndPointValue(fold);
    const Point2D p = engine::itemStartPointValue(inner), q = engine::lineEndPointValue(inner);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    // Back along the fold, to its left, less than a unit away at both ends.
    EXPECT_LT((q.x - p.x) * ux + (q.y - p.y) * uy, 0);
    for (const Point2D& r : {p, q}) {
      const double depth = (r.y - a.y) * ux - (r.x - a.x) * uy;
      EXPECT_GT(depth, 0.1);
      EXPECT_LT(depth, 1.0);
    }
  }
  EXPECT_EQ(strips, 4);
  EXPECT_NEAR(total, face, testkit::kChainedTolerance);
  engine::freeChainList(pieces);
  engine::freeItemList(&outline);
}

}  // namespace edge_fold_strips_test
}  // namespace
}  // namespace fold
