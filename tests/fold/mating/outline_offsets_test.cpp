// How far a run stands into a face beyond its outline, the fold pairs of a
// slot put in order, and a hook tab on one fold that must stand clear of
// both faces. Face outlines run counter-clockwise, so the left of a chord
// along the outline is the face's inside; values worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/mating/mate_measures.h"
#include "fold/mating/outline_tabs.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace outline_offsets_test {

using engine::Point2D;

engine::Item* run(std::initializer_list<Point2D> points) {
  return testkit::path(points, testkit::kMadeLineType);
}

TEST(OutlineOffsets, TheRunsFurthestStartInsideTheShorterPart) {
  Face face;
  face.outline = testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType);
  const struct {
    std::initializer_list<Point2D> points;
    float expected;
  } cases[] = {
      {{{30, 0}, {30, 6}, {10, 6}, {10, 0}}, 6.0f},    // into the face from the bottom edge
      {{{10, 0}, {10, 6}, {30, 6}, {30, 0}}, 6.0f},    // the same run the other way
      {{{30, 0}, {30, -5}, {10, -5}, {10, 0}}, 0.0f},  // out of the face: nothing inside
      {{{5, 0}, {5, 5}, {0, 5}}, 3.5355339f},          // across the corner: the part through (0, 0)
  };
  for (const auto& c : cases) {
    engine::Item* list = run(c.points);
    EXPECT_NEAR(maxOutlineOffset(&face, list), c.expected, testkit::kComputedTolerance)
        << c.points.begin()->x;
    engine::freeItemList(&list);
  }
  EXPECT_EQ(maxOutlineOffset(&face, nullptr), 0.0f);
  engine::freeItemList(&face.outline);
}

class FoldPairs : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
    design = newDesign3D();
    design->caliper = 1.0f;
    appendSceneDesign(&ws, design);
    for (Face*& f : faces) f = testing::appendNewFace(&design->faces);
  }
  void TearDown() override {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    engine::releaseWorkspace(&ws);
  }
  Fold* fold(Point2D start, Point2D end, Face* a, Face* b) {
    Fold* f = newFold();
    f->start = start;
    f->end = end;
    f->face1 = a;
    f->face2 = b;
    f->nextFold = design->folds;
    design->folds = f;
    return f;
  }

  engine::EngineContext ws{engine::engineServices()};
  SceneDesign* design = nullptr;
  Face* faces[4] = {};
};

TEST_F(FoldPairs, PairsSortAlongTheFirstFoldAndShareOneExtent) {
  MatePairEntry entries[3];
  entries[0].first = fold({0, 0}, {10, 0}, faces[0], faces[1]);
  entries[0].second = fold({2, 5}, {12, 5}, faces[1], faces[2]);
  entries[1].first = fold({30, 0}, {20, 0}, faces[0], faces[3]);
  entries[1].second = fold({28, 5}, {18, 5}, faces[3], faces[2]);
  entries[2].first = fold({14, 0}, {11, 0}, faces[2], faces[0]);
  entries[2].second = fold({11, 5}, {14, 5}, faces[2], faces[1]);
  orderMatePairs(entries, 3);
  EXPECT_FLOAT_EQ(entries[0].key, 0.0f);
  EXPECT_FLOAT_EQ(entries[1].key, 11.0f);
  EXPECT_FLOAT_EQ(entries[2].key, 20.0f);
  // The first pair: the shared face is the first fold's face2 (face1 is not
  // at the second fold); both span x 0 to 12.
  EXPECT_EQ(entries[0].sharedFace, faces[1]);
  EXPECT_FLOAT_EQ(entries[0].firstStart.x, 0.0f);
  EXPECT_FLOAT_EQ(entries[0].firstEnd.x, 12.0f);
  EXPECT_FLOAT_EQ(entries[0].secondStart.x, 0.0f);
  EXPECT_FLOAT_EQ(entries[0].secondEnd.x, 12.0f);
  EXPECT_FLOAT_EQ(entries[0].secondStart.y, 5.0f);
  // The middle pair was last; its ends come in order along the line.
  EXPECT_EQ(entries[1].sharedFace, faces[2]);
  EXPECT_FLOAT_EQ(entries[1].firstStart.x, 11.0f);
  EXPECT_FLOAT_EQ(entries[1].firstEnd.x, 14.0f);
  // The far pair spans 18 to 30.
  EXPECT_EQ(entries[2].sharedFace, faces[3]);
  EXPECT_FLOAT_EQ(entries[2].firstStart.x, 18.0f);
  EXPECT_FLOAT_EQ(entries[2].firstEnd.x, 30.0f);
  EXPECT_FLOAT_EQ(entries[2].secondStart.x, 18.0f);
  EXPECT_FLOAT_EQ(entries[2].secondEnd.x, 30.0f);
}

TEST_F(FoldPairs, AHookTabOnOneFoldMustStandClearOfBothFaces) {
  faces[0]->outline = testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType);
  faces[1]->outline = testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType);
  Fold* f = fold({10, 0}, {30, 0}, faces[0], faces[1]);
  f->lineItems = run({{0, 0}, {40, 0}});
  f->angle = 1.5707964f;
  f->nearFace = faces[0];
  f->farFace = faces[1];
  design->linerThickness = 0.3f;
  const auto loopOf = [](std::initializer_list<Point2D> points) {
    engine::Loop* loop = engine::newLoop();
    loop->items = run(points);
    return loop;
  };
  engine::Item* tab = run({{30, 0}, {30, -5}, {10, -5}, {10, 0}});
  bool negative = true, small = true;
  // No loops on the fold: no fold between the points.
  EXPECT_FALSE(classifyFoldBetweenPoints(design, tab, &negative, &small));
  EXPECT_FALSE(negative);
  EXPECT_FALSE(small);
  f->loops = loopOf({{10, 0}, {10, 6}, {30, 6}, {30, 0}});
  EXPECT_FALSE(classifyFoldBetweenPoints(design, tab, &negative, &small));
  f->moreLoops = loopOf({{30, 0}, {30, 4}, {10, 4}, {10, 0}});
  EXPECT_TRUE(classifyFoldBetweenPoints(design, tab, &negative, &small));
  // Thicker than the far face's 4: no longer clear.
  design->linerThickness = 4.2f;
  EXPECT_FALSE(classifyFoldBetweenPoints(design, tab, &negative, &small));
  engine::freeItemList(&tab);
}

}  // namespace outline_offsets_test
}  // namespace
}  // namespace fold
