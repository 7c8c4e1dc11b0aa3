// The edge data of a face: regions per display triangle, regions merged
// along one long outline edge, extra regions placed in the main region that
// holds them, and the corner kinds and groups where the outline breaks.
#include "render/meshes/face_edge_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/mesh/bend_tessellation.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "render/state/render_state.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"
#include "render/drawing/render_services.h"

namespace render {
namespace {
namespace face_edge_data_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<EdgeRegion> && !std::is_copy_assignable_v<EdgeRegion>);

// A half circle about the centre from angle a counterclockwise.
engine::Item* halfCircle(float cx, float cy, float r, float a) {
  return testkit::arc({cx, cy}, r, a, float(M_PI));
}

// The squares of the two regions, each outline starting with its top edge.
const std::vector<testkit::Segment> kLeftSquare = {
    {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}};
const std::vector<testkit::Segment> kRightSquare = {
    {{20, 10}, {10, 10}}, {{10, 10}, {10, 0}}, {{10, 0}, {20, 0}}, {{20, 0}, {20, 10}}};

class FaceEdgeDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = fold::newFaceDisplayNode();
    node->tessellation = fold::newFaceTessellation();
    node->edgeData = new FaceEdgeData();
  }
  void TearDown() override {
    freeFaceEdgeData(state, &node->edgeData);
    fold::freeFaceTessellation(&node->tessellation);
    fold::freeFaceDisplayNode(render::foldDisplayServices(), &node);
  }
  FaceEdgeData& data() { return *node->edgeData; }
  void addRegion(std::vector<EdgeRegion>& to, engine::Item* outline) {
    to.push_back(EdgeRegion{});
    to.back().outline.reset(outline);
  }
  // The six points of the two squares and two triangles in each.
  void twoSquareTriangles() {
    fold::FaceTessellation& t = *node->tessellation;
    const engine::Point2D points[6] = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {10, 10}, {0, 10}};
    const std::int32_t triangles[12] = {0, 1, 4, 0, 4, 5, 1, 2, 3, 1, 3, 4};
    t.points = fold::newArray<engine::Point2D>(6);
    std::copy(points, points + 6, t.points);
    t.triangles = fold::newArray<std::int32_t>(12);
    std::copy(triangles, triangles + 12, t.triangles);
    t.pointsPerLayer = 6;
    t.triangleCount = 4;
  }
  std::vector<int> kinds() const {
    std::vector<int> out;
    for (const OutlineEdgeMark& m : node->edgeData->marks) out.push_back(m.cornerKind);
    return out;
  }
  std::vector<int> regions() const {
    std::vector<int> out;
    for (const OutlineEdgeMark& m : node->edgeData->marks) out.push_back(m.region);
    return out;
  }
  std::vector<int> triangleRegions() const {
    std::vector<int> out;
    for (int i = 0; i < node->tessellation->triangleCount; ++i) out.push_back(node->edgeData->regionPerTriangle[i]);
    return out;
  }

  RenderState state{};
  fold::FaceDisplayNode* node = nullptr;
};

TEST_F(FaceEdgeDataTest, TwoRegionsSplitTheTrianglesAndTheStraightEdgeBetweenThemChangesRegion) {
  twoSquareTriangles();
  addRegion(data().mainRegions, testkit::lines(kLeftSquare));
  addRegion(data().mainRegions, testkit::lines(kRightSquare));
  data().outline = testkit::lines({{{0, 0}, {10, 0}},
                                   {{10, 0}, {20, 0}},
                                   {{20, 0}, {20, 10}},
                                   {{20, 10}, {10, 10}},
                                   {{10, 10}, {0, 10}},
                                   {{0, 10}, {0, 0}}});
  calcFaceEdgeData(node);
  ASSERT_NE(data().regionPerTriangle, nullptr);
  EXPECT_EQ(data().regionCount, 2);
  EXPECT_EQ(triangleRegions(), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(regions(), (std::vector<int>{0, 1, 1, 1, 0, 0}));
  // Straight on into the other region: 2; quarter turns: 1.
  EXPECT_EQ(kinds(), (std::vector<int>{1, 2, 1, 1, 2, 1}));
  EXPECT_EQ(data().cornerCount, 6);
  std::vector<int> groups;
  for (const OutlineEdgeMark& m : data().marks) groups.push_back(m.cornerGroup);
  EXPECT_EQ(groups, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

TEST_F(FaceEdgeDataTest, ALongEdgeAlongBothRegionsMergesTheSecondIntoTheFirst) {
  twoSquareTriangles();
  addRegion(data().mainRegions, testkit::lines(kLeftSquare));
  addRegion(data().mainRegions, testkit::lines(kRightSquare));
  // The top is one edge of length 20 beside both squares.
  data().outline = testkit::lines(
      {{{0, 0}, {10, 0}}, {{10, 0}, {20, 0}}, {{20, 0}, {20, 10}}, {{20, 10}, {0, 10}}, {{0, 10}, {0, 0}}});
  calcFaceEdgeData(node);
  EXPECT_EQ(data().mainRegions[1].index, 0);
  EXPECT_EQ(data().regionCount, 2);
  EXPECT_EQ(triangleRegions(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(regions(), (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(kinds(), (std::vector<int>{1, 0, 1, 1, 1}));
}

// The program makes the edge data of a face that has none: one region, its
// outline (line items only), which every triangle then lies in.
TEST_F(FaceEdgeDataTest, AFaceWithoutEdgeDataGetsOneRegionOfItsOutline) {
  freeFaceEdgeData(state, &node->edgeData);
  twoSquareTriangles();
  EXPECT_FALSE(makeFaceEdgeData(node, nullptr));
  EXPECT_EQ(node->edgeData, nullptr);
  engine::Item* outline =
      testkit::lines({{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}, {{20, 10}, {0, 10}}, {{0, 10}, {0, 0}}});
  engine::appendItem(&outline, engine::newItemOf<engine::TextItem>());  // not an edge
  ASSERT_TRUE(makeFaceEdgeData(node, outline));
  FaceEdgeData* made = node->edgeData;
  EXPECT_TRUE(makeFaceEdgeData(node, outline));  // kept
  EXPECT_EQ(node->edgeData, made);
  engine::freeItemList(&outline);
  ASSERT_EQ(data().mainRegions.size(), 1u);
  EXPECT_EQ(engine::countItems(data().outline), 4);
  calcFaceEdgeData(node);
  EXPECT_EQ(triangleRegions(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(regions(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(kinds(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(FaceEdgeDataTest, CornerKindsFollowTheTurnBetweenEdges) {
  // 30 degrees (dot 0.866, below 0.9) is a corner; 20 degrees (0.940) is not.
  struct Case {
    float degrees;
    int kind;
  } cases[] = {{30, 1}, {20, 0}};
  bool first = true;
  for (const Case& c : cases) {
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    const float a = c.degrees * float(M_PI) / 180;
    data().outline =
        testkit::lines({{{0, 0}, {10, 0}}, {{10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}}});
    calcFaceEdgeData(node);
    EXPECT_EQ(data().marks[1].cornerKind, c.kind) << c.degrees;
    // The second edge's end meets nothing: the first edge starts a corner.
    EXPECT_EQ(data().marks[0].cornerKind, 1) << c.degrees;
    EXPECT_EQ(data().regionCount, 1);
  }
}

TEST_F(FaceEdgeDataTest, ALoopClosingSmoothlyOntoAnEarlierEdgeIsAJump) {
  addRegion(
      data().mainRegions,
      testkit::lines(
          {{{30, 30}, {-10, 30}}, {{-10, 30}, {-10, -10}}, {{-10, -10}, {30, -10}}, {{30, -10}, {30, 30}}}));
  engine::Item* outline =
      testkit::lines({{{0, 0}, {20, 0}}, {{20, 0}, {20, 20}}, {{20, 20}, {0, 20}}, {{0, 20}, {0, 0}}});
  // A hole: a circle of two half arcs after the square.
  engine::appendItem(&outline, halfCircle(10, 10, 5, 0));
  engine::appendItem(&outline, halfCircle(10, 10, 5, float(M_PI)));
  data().outline = outline;
  calcFaceEdgeData(node);
  // The square's corners, the arcs' smooth joint (0) and the circle's end
  // jumping back to its own start (3).
  EXPECT_EQ(kinds(), (std::vector<int>{1, 1, 1, 1, 3, 0}));
  EXPECT_EQ(data().cornerCount, 5);
}

TEST_F(FaceEdgeDataTest, ExtraRegionsTakeTheMainRegionThatHoldsTheirMarkedItems) {
  twoSquareTriangles();
  addRegion(data().mainRegions, testkit::lines(kLeftSquare));
  addRegion(data().mainRegions, testkit::lines(kRightSquare));
  // A mark of line type 14 inside the right square, and one of another type.
  addRegion(data().extraRegions,
            testkit::lines({{{12, 2}, {14, 2}}, {{14, 2}, {16, 2}}, {{16, 2}, {16, 4}}}, {.type = 14}));
  addRegion(data().extraRegions, testkit::lines({{{2, 2}, {4, 2}}}, {.type = 1}));
  data().extraRegions[1].index = 7;
  data().outline = testkit::lines({{{0, 0}, {10, 0}},
                                   {{10, 0}, {20, 0}},
                                   {{20, 0}, {20, 10}},
                                   {{20, 10}, {10, 10}},
                                   {{10, 10}, {0, 10}},
                                   {{0, 10}, {0, 0}}});
  calcFaceEdgeData(node);
  EXPECT_EQ(data().extraRegions[0].index, 1);
  EXPECT_EQ(data().extraRegions[1].index, 0);
  // The two continuing pieces became one line.
  EXPECT_EQ(engine::countItems(data().extraRegions[0].outline.get()), 2);
}

TEST_F(FaceEdgeDataTest, EdgeDataIsMadeOnceAndNotWithoutARecord) {
  twoSquareTriangles();
  data().outline = testkit::lines({{{0, 0}, {20, 0}}});
  calcFaceEdgeData(node);
  std::int16_t* made = data().regionPerTriangle;
  EXPECT_EQ(data().regionCount, 1);
  EXPECT_EQ(triangleRegions(), (std::vector<int>{0, 0, 0, 0}));
  calcFaceEdgeData(node);
  EXPECT_EQ(data().regionPerTriangle, made);
  fold::FaceDisplayNode bare{};
  calcFaceEdgeData(&bare);  // no edge data: nothing to do
  calcFaceEdgeData(nullptr);
}

// The shoelace area of a region's outline, by its item ends.
double shoelace(const engine::Item* list) {
  double twice = 0;
  for (const engine::Item* e = list; e; e = e->next) {
    const engine::Point2D p = engine::itemStartPointValue(e), q = engine::lineEndPointValue(e);
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  return twice / 2;
}

// The outline edges are the outline's lines and then the inside lines',
// slits (99) left out and lines of type 261 taken as cuts; the region stays
// the whole outline.
TEST_F(FaceEdgeDataTest, TheEdgesLeaveOutSlitsAndTakeTheInsideLines) {
  freeFaceEdgeData(state, &node->edgeData);
  twoSquareTriangles();
  engine::Item* outline =
      testkit::lines({{{0, 0}, {20, 0}}, {{20, 0}, {20, 10}}, {{20, 10}, {0, 10}}, {{0, 10}, {0, 0}}});
  outline->next->typeCode = 261;
  engine::Item* slit = testkit::lines({{{10, 10}, {10, 6}}, {{10, 6}, {10, 10}}}, {.type = 99});
  engine::Item* top = outline->next->next;
  engine::appendItem(&slit, top->next);  // a slit after the top edge, in and back out
  top->next = slit;
  engine::Item* inside = testkit::lines({{{5, 2}, {15, 2}}}, {.type = 2});
  ASSERT_TRUE(makeFaceEdgeData(node, outline, inside));
  std::vector<int> types;
  for (const engine::Item* e = data().outline; e; e = e->next) types.push_back(e->typeCode);
  EXPECT_EQ(types, (std::vector<int>{1, 1, 1, 1, 2}));
  EXPECT_EQ(engine::countItems(data().mainRegions[0].outline.get()), 6) << "the region keeps every line";
  engine::freeItemList(&outline);
  engine::freeItemList(&inside);
}

// A 100 x 60 face with a crease along its bottom edge, drawn with its bends:
// its regions are the split of its display, the flat area above the bend
// strip and the strip, which together make the face.
TEST(FaceEdgeDataOfABentFace, TheFlatAreaIsTheMainRegionAndTheStripAnExtraOne) {
  fold::fillSolidProfileTable(&fold::solidProfileTable());
  fold::SceneDesign* design = fold::newDesign3D();
  design->caliper = 2.0f;
  fold::Face* face = fold::testing::appendNewFace(&design->faces);
  face->outline =
      testkit::lines({{{0, 0}, {100, 0}}, {{100, 0}, {100, 60}}, {{100, 60}, {0, 60}}, {{0, 60}, {0, 0}}});
  face->outline->typeCode = 2;
  fold::Fold* crease = fold::newFold();
  crease->face1 = face;
  crease->lineItems = testkit::lines({{{0, 0}, {100, 0}}}, {.type = 2});
  design->folds = crease;
  fold::FaceDisplayNode* node = fold::newFaceDisplayNode();
  node->tessellation = fold::newFaceTessellation();
  node->tessellation->owner = design;
  ASSERT_TRUE(fold::splitOutlineWithBends(nullptr, design, face, node->tessellation, false, false));
  ASSERT_NE(node->tessellation->flatLoops, nullptr);
  ASSERT_NE(node->tessellation->stripLoops, nullptr);

  ASSERT_TRUE(makeFaceEdgeData(node, node->tessellation->outline));
  calcFaceEdgeData(node);
  const FaceEdgeData& data = *node->edgeData;
  ASSERT_EQ(data.mainRegions.size(), 1u);
  ASSERT_EQ(data.extraRegions.size(), 1u);
  const double flat = std::fabs(shoelace(data.mainRegions[0].outline.get()));
  const double strip = std::fabs(shoelace(data.extraRegions[0].outline.get()));
  EXPECT_NEAR(flat + strip, 6000.0, 1e-2);
  EXPECT_GT(strip, 0.0);
  // The strip lies along the crease: its top edge is the flat area's bottom.
  const engine::BoundingBox box = data.extraRegions[0].tree->box;
  EXPECT_NEAR(box.ymin, 0.0f, 1e-4f);
  EXPECT_NEAR(box.xmax - box.xmin, 100.0f, 1e-3f);
  EXPECT_NEAR(flat, 100.0 * (60.0 - box.ymax), 1e-2);
  EXPECT_EQ(data.regionCount, 1);
  for (int i = 0; i < node->tessellation->triangleCount; ++i) EXPECT_EQ(data.regionPerTriangle[i], 0);

  RenderState state{};
  freeFaceEdgeData(state, &node->edgeData);
  fold::freeFaceTessellation(&node->tessellation);
  fold::freeFaceDisplayNode(render::foldDisplayServices(), &node);
  engine::freeItemList(&face->outline);
  fold::freeDesignList(design, fold::kFreeDesignsOnly);
}

}  // namespace face_edge_data_test
}  // namespace
}  // namespace render
