// Hardware recognised from its shape: outlines of meshes, the facing and
// strip tests, and plain meshes of a hook and a clip classified.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/list_building.h"
#include "engine/sections/boxes.h"
#include "fold/hardware/hardware_classification.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_outlines.h"
#include "fold/hardware/mesh_sections.h"
#include "fold/hardware/shape_tests.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace hardware_shapes_test {

using engine::Item;
using engine::Point2D;
using engine::Point3D;

struct Rect {
  float x0, z0, x1, z1;
};

// A solid of the profile (counterclockwise, in x and z) extruded from
// y = -0.5 to 0.5: a wall of two triangles along every profile edge and the
// two end faces made of the rectangles given (which tile the profile).
Mesh* extrudedProfile(const std::vector<Point2D>& profile, const std::vector<Rect>& tiles) {
  std::vector<Point3D> points;
  std::vector<std::array<int32_t, 3>> triangles;
  const auto add = [&points](float x, float y, float z) {
    points.push_back({x, y, z});
    return int32_t(points.size() - 1);
  };
  const size_t n = profile.size();
  for (size_t i = 0; i < n; ++i) {
    const Point2D p = profile[i];
    const Point2D q = profile[(i + 1) % n];
    const int32_t a = add(p.x, -0.5f, p.y);
    const int32_t b = add(q.x, -0.5f, q.y);
    const int32_t c = add(q.x, 0.5f, q.y);
    const int32_t d = add(p.x, 0.5f, p.y);
    triangles.push_back({a, b, c});
    triangles.push_back({a, c, d});
  }
  for (const Rect& r : tiles)
    for (float y : {-0.5f, 0.5f}) {
      const int32_t a = add(r.x0, y, r.z0);
      const int32_t b = add(r.x1, y, r.z0);
      const int32_t c = add(r.x1, y, r.z1);
      const int32_t d = add(r.x0, y, r.z1);
      triangles.push_back({a, b, c});
      triangles.push_back({a, c, d});
    }
  Mesh* mesh = newMesh();
  mesh->vertexCount = int32_t(points.size());
  mesh->polygonCount = int32_t(triangles.size());
  mesh->vertices = newArray<float>(points.size() * 3);
  for (size_t i = 0; i < points.size(); ++i) {
    mesh->vertices[3 * i] = points[i].x;
    mesh->vertices[3 * i + 1] = points[i].y;
    mesh->vertices[3 * i + 2] = points[i].z;
  }
  mesh->polygonStarts = newArray<int32_t>(triangles.size() + 1);
  mesh->indices = newArray<int32_t>(triangles.size() * 3);
  for (size_t t = 0; t < triangles.size(); ++t) {
    mesh->polygonStarts[t] = int32_t(3 * t);
    for (int k = 0; k < 3; ++k) mesh->indices[3 * t + k] = triangles[t][size_t(k)];
  }
  mesh->polygonStarts[triangles.size()] = int32_t(3 * triangles.size());
  return mesh;
}

// A display hook seen from its side: two prongs (x 0..1 and 2..3, z -4..4)
// joined on top (z 4..5) round a slot one wide, and an arm (x 3..20,
// z 0..1) standing out from the right prong. Its area is 8 + 8 + 3 + 17.
const std::vector<Point2D> kHookProfile = {{0, -4}, {1, -4}, {1, 4}, {2, 4},  {2, -4}, {3, -4},
                                           {3, 0},  {20, 0}, {20, 1}, {3, 1}, {3, 5},  {0, 5}};
const std::vector<Rect> kHookTiles = {{0, -4, 1, 4}, {2, -4, 3, 4}, {0, 4, 3, 5}, {3, 0, 20, 1}};

// A slot clip: a plate x 3..6, z -4..4 with a tongue x 0..3, z -2..2.
const std::vector<Point2D> kClipProfile = {{0, -2}, {3, -2}, {3, -4}, {6, -4}, {6, 4}, {3, 4}, {3, 2}, {0, 2}};
const std::vector<Rect> kClipTiles = {{0, -2, 3, 2}, {3, -4, 6, 4}};

engine::BoundingBox boxOfList(const Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

void expectBox(const engine::BoundingBox& box, float xmin, float xmax, float ymin, float ymax) {
  EXPECT_NEAR(box.xmin, xmin, 0.005);
  EXPECT_NEAR(box.xmax, xmax, 0.005);
  EXPECT_NEAR(box.ymin, ymin, 0.005);
  EXPECT_NEAR(box.ymax, ymax, 0.005);
}

TEST(HardwareOutlines, PictureScaleIsClampedAndANarrowBoxDividesByNothing) {
  struct Case {
    int32_t pixels;
    float x0, x1;
    int scale;
  };
  // floor(pixels x 25.4) / floor(width), kept within 1..10.
  for (const Case& c : {Case{100, 0, 500, 5}, Case{100, 0, 10, 10}, Case{1, 0, 100, 1}, Case{100, 2, 2.5f, 10},
                        Case{100, 3, 3, 10}, Case{1000, -250, 250, 10}, Case{300, 0, 1000, 7}})
    EXPECT_EQ(outlineImageScale(c.pixels, c.x0, c.x1), c.scale) << c.pixels << " over " << c.x1 - c.x0;

  engine::ImageItem* image = engine::newItemOf<engine::ImageItem>();
  image->columns = 100;
  engine::Box3D box;
  box.min = {10, -3, 20};
  box.max = {510, 3, 70};
  placeOutlineImage(image, box);
  EXPECT_EQ(image->resolutionX, 5);
  EXPECT_EQ(image->resolutionY, 5);
  EXPECT_FLOAT_EQ(image->corners[1].x, 510);
  EXPECT_FLOAT_EQ(image->corners[2].y, 70);
  EXPECT_FLOAT_EQ(image->placement.ox, 10);
  EXPECT_FLOAT_EQ(image->placement.oy, 20);
  EXPECT_FLOAT_EQ(image->placement.a, 1);
  Item* item = image;
  engine::freeItemList(&item);
}

TEST(HardwareOutlines, AnUprightTriangleAloneGivesItsLongSideEdges) {
  // In the plane z = 0, so edge-on to y: seen along y its edges run 0..4
  // along x twice, and the edge along y shows as a point and is left out.
  Mesh* mesh = newMesh();
  mesh->vertexCount = 3;
  mesh->polygonCount = 1;
  mesh->vertices = newArray<float>(9);
  const float v[9] = {0, 0, 0, 4, 0, 0, 4, 3, 0};  // in the plane z = 0: normal along z
  std::copy(v, v + 9, mesh->vertices);
  mesh->polygonStarts = newArray<int32_t>(2);
  mesh->indices = newArray<int32_t>(3);
  mesh->indices[0] = 0;
  mesh->indices[1] = 1;
  mesh->indices[2] = 2;
  mesh->polygonStarts[1] = 3;
  Item* edges = meshFeatureEdges(mesh);
  ASSERT_EQ(engine::countItems(edges), 2);
  EXPECT_NEAR(static_cast<engine::LineItem*>(edges)->geometry.length, 4.0f, 1e-5);
  engine::freeItemList(&edges);
  // Facing y (normal along y), the triangle shows no edge.
  std::swap(mesh->vertices[7], mesh->vertices[8]);  // (4, 0, 3)
  edges = meshFeatureEdges(mesh);
  EXPECT_EQ(edges, nullptr);
  freeMesh(&mesh);
  EXPECT_EQ(meshFeatureEdges(nullptr), nullptr);
}

TEST(HardwareOutlines, ListTestsAndSpans) {
  Item* square = engine::makeRectangle(0, 0, 10, 10).release();
  engine::BoundingBox box{0, 10, 0, 10};
  EXPECT_FALSE(listFallsShortOfBox(box, square));
  engine::BoundingBox wider{-0.3f, 10, 0, 10};
  EXPECT_TRUE(listFallsShortOfBox(wider, square));
  EXPECT_TRUE(listFallsShortOfBox(box, nullptr));
  // A long closing line of a trace marks an outline that fell short.
  Item* last = engine::lastItemOf(square);
  last->typeCode = kTraceClosingLineType;
  EXPECT_TRUE(listFallsShortOfBox(box, square));
  last->typeCode = 14;

  // From the first side to the third: the second copied, closed back.
  Item* second = square->next;
  Item* third = second->next;
  Item* span = copyListSpan(square, square, third);
  ASSERT_EQ(engine::countItems(span), 2);
  const engine::SegmentGeom& closing = *lineGeometry(span->next);
  EXPECT_NEAR(closing.start.x, 10, 1e-5);
  EXPECT_NEAR(closing.start.y, 10, 1e-5);
  EXPECT_NEAR(closing.end.x, 10, 1e-5);
  EXPECT_NEAR(closing.end.y, 0, 1e-5);
  engine::freeItemList(&span);
  // Wrapping from the last side round to the second.
  span = copyListSpan(square, last, second);
  EXPECT_EQ(engine::countItems(span), 2);
  engine::freeItemList(&span);
  EXPECT_EQ(copyListSpan(square, square, second), nullptr);  // neighbours
  EXPECT_EQ(copyListSpan(square, nullptr, second), nullptr);
  engine::freeItemList(&square);
}

TEST(HardwareOutlines, FacingItemsAtADistance) {
  struct Case {
    float bx1, by1, bx2, by2;
    float distance;
    bool faces;
    float mean;
  };
  // A runs from (0, 0) to (10, 0).
  const Case cases[] = {
      {10, 1, 0, 1, 0, true, 1},        // opposite, one apart
      {0, 1, 10, 1, 0, false, 1},       // same way round
      {10, 1, 0, 1, 1.2f, true, 1},     // within 0.5 of the distance asked
      {10, 1, 0, 1, 2, false, 1},       // too far from it
      {10, 1, 0, 2, 0, false, 1.5f},    // splayed by 1: ends disagree
      {14, 1, 8, 1, 0, true, 1},        // B's start beyond A's end
  };
  engine::LineItem* a = engine::makeLineXY(0, 0, 10, 0);
  for (const Case& c : cases) {
    engine::LineItem* b = engine::makeLineXY(c.bx1, c.by1, c.bx2, c.by2);
    float mean = 0.0f;
    EXPECT_EQ(facingAtDistance(a, b, c.distance, 0.5f, &mean), c.faces) << c.bx1 << "," << c.by1;
    EXPECT_NEAR(mean, c.mean, 1e-5) << c.bx1 << "," << c.by1;
    Item* item = b;
    engine::freeItemList(&item);
  }
  Item* item = a;
  engine::freeItemList(&item);
}

TEST(HardwareOutlines, ACircleTracesRoundASquare) {
  Item* square = engine::makeRectangle(0, 0, 10, 10).release();
  Item* traced = traceOutlineWithCircle(square, 0.5f, false);
  ASSERT_NE(traced, nullptr);
  expectBox(boxOfList(traced), 0, 10, 0, 10);
  EXPECT_NEAR(std::fabs(engine::listSignedArea(traced)), 100.0, 0.01);
  engine::freeItemList(&traced);
  engine::freeItemList(&square);
  EXPECT_EQ(traceOutlineWithCircle(nullptr, 0.5f, false), nullptr);
}

TEST(HardwareOutlines, MeshOutlineOfAHookAndItsCrossSection) {
  Mesh* mesh = extrudedProfile(kHookProfile, kHookTiles);
  Item* outline = meshOutline(mesh);
  ASSERT_NE(outline, nullptr);
  expectBox(boxOfList(outline), 0, 20, -4, 5);
  EXPECT_NEAR(engine::listSignedArea(outline), 36.0, 0.01);  // 8 + 8 + 3 + 17
  engine::freeItemList(&outline);

  // Across the arm at x = 10: the arm's section, y -0.5..0.5, z 0..1.
  engine::BoundingBox box;
  Item* section = getVertXsec(mesh, 10, 0, 1, false, &box);
  ASSERT_NE(section, nullptr);
  expectBox(box, -0.5f, 0.5f, 0, 1);
  EXPECT_NEAR(engine::listSignedArea(section), 1.0, 0.001);  // counterclockwise
  engine::freeItemList(&section);
  // Through both prongs at x = 0.5: y -0.5..0.5, z -4..5.
  section = getVertXsec(mesh, 0.5f, -4, 5, false, &box);
  ASSERT_NE(section, nullptr);
  expectBox(box, -0.5f, 0.5f, -4, 5);
  engine::freeItemList(&section);
  // Beyond the mesh nothing is cut and the box is left alone.
  engine::BoundingBox untouched{1, 2, 3, 4};
  EXPECT_EQ(getVertXsec(mesh, 30, -4, 5, false, &untouched), nullptr);
  expectBox(untouched, 1, 2, 3, 4);
  freeMesh(&mesh);
}

// One straight line as a list of its own.
engine::ItemListPtr run(float x1, float y1, float x2, float y2) {
  return engine::ItemListPtr(engine::makeLineXY(x1, y1, x2, y2));
}

TEST(ShapeTests, APegEndsBetweenFourTenthsAndNineFromTheUpright) {
  struct Case {
    float d;
    bool peg;
  };
  for (const Case& c : {Case{0.4f, false}, Case{0.41f, true}, Case{8.9f, true}, Case{9.0f, false}}) {
    ItemLists vertical;
    vertical.push_back(run(0, 0, 0, 10));
    vertical.push_back(run(5, 10, 5, 0));
    // The peg's two faces, the upper one followed from its end at x = -d.
    ItemLists sideA;
    ItemLists sideB;
    sideA.push_back(run(-c.d, 5, -c.d - 5, 5));
    sideB.push_back(run(-c.d - 5, 4, -c.d, 4));
    HardwareFit fit;
    initHardwareFit(&fit);
    Point2D direction;
    EXPECT_EQ(analysePegHook(vertical, sideA, sideB, &direction, &fit), c.peg) << c.d;
    if (c.peg) {
      EXPECT_EQ(fit.kind, kPegBoardHookKind);
      EXPECT_NEAR(fit.gripGap, c.d / 2, 1e-5);
      EXPECT_NEAR(fit.gripSpan, c.d + 0.8f, 1e-5);
      EXPECT_NEAR(direction.y, 1, 1e-6);
    } else {
      EXPECT_EQ(fit.kind, kNoHardwareKind);
    }
    releaseHardwareFit(&fit);
  }
}

TEST(ShapeTests, AShelfSupportNeedsItsLevelLinesLessThanFiveApart) {
  for (float gap : {4.9f, 5.0f}) {
    ItemLists vertical;
    vertical.push_back(run(0, -20, 0, 20));  // the grip strip
    vertical.push_back(run(1, -20, 1, 20));
    vertical.push_back(run(3, -20, 3, -1));  // below the upper level line
    vertical.push_back(run(4, -20, 4, -1));
    vertical.push_back(run(6, 1 - gap, 6, 20));  // above the lower one
    vertical.push_back(run(7, 1 - gap, 7, 20));
    ItemLists mainLines;
    mainLines.push_back(run(0, 0, 100, 0));
    mainLines.push_back(run(0, -gap, 100, -gap));
    HardwareFit fit;
    initHardwareFit(&fit);
    const bool found = analyseShelfSupport(vertical, mainLines, &fit);
    EXPECT_EQ(found, gap < 5.0f) << gap;
    if (found) {
      EXPECT_EQ(fit.kind, kShelfSupportKind);
      EXPECT_FLOAT_EQ(fit.alignX1, 1);
      EXPECT_FLOAT_EQ(fit.alignX2, 3);
      EXPECT_FLOAT_EQ(fit.gripGap, 2);
      EXPECT_FLOAT_EQ(fit.gripSpan, 2.4f);
      EXPECT_FLOAT_EQ(fit.shelfX1, 6);
      EXPECT_FLOAT_EQ(fit.shelfX2, 7);
      EXPECT_FLOAT_EQ(fit.shelfLength, 93);
      EXPECT_FLOAT_EQ(fit.minEdge, 99);
      EXPECT_FLOAT_EQ(fit.shelfOffset, 6 - 2);
    }
    releaseHardwareFit(&fit);
  }
}

class HardwareShapes : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design_ = addDesign(1);
    model_ = newSolidModel();
    design_->solidModel = model_;
  }
  void TearDown() override {
    design_->solidModel = nullptr;
    freeSolidModel(&model_);
    SceneFixture::TearDown();
  }
  SceneDesign* design_ = nullptr;
  SolidModel* model_ = nullptr;
};

TEST_F(HardwareShapes, APlainHookMeshIsADisplayHookGrippingOnItsSlot) {
  model_->meshes = extrudedProfile(kHookProfile, kHookTiles);
  HardwareFit fit;
  initHardwareFit(&fit);
  engine::Frame3D placement;
  ASSERT_EQ(analyseHardwareProperties(ws(), design_, nullptr, &placement, &fit), 1);
  EXPECT_EQ(fit.kind, kDisplayHookKind);
  EXPECT_EQ(fit.flipped, 0);
  // The slot between the prongs is the grip: x 1 to 2.
  EXPECT_NEAR(fit.alignX1, 1, 0.005);
  EXPECT_NEAR(fit.alignX2, 2, 0.005);
  EXPECT_NEAR(fit.alignMid, 1.5f, 0.005);
  EXPECT_NEAR(fit.gripSpan, 1.2f * (2 - 1), 0.005);
  // The rails are the arm's two faces; the section taken just past x = 3.
  EXPECT_NEAR(fit.railLine1.start.y, 0, 0.005);
  EXPECT_NEAR(fit.railLine2.start.y, 1, 0.005);
  EXPECT_NEAR(fit.railLine1.end.x, 20, 0.005);
  ASSERT_NE(fit.crossSection, nullptr);
  expectBox(boxOfList(fit.crossSection), -0.5f, 0.5f, 0, 1);
  // The arm reaches 18 beyond the grip; it stands 1 high.
  EXPECT_NEAR(fit.railGap, 18, 0.005);
  EXPECT_NEAR(fit.minEdge, 18, 0.005);
  EXPECT_NEAR(fit.height, 1, 0.005);
  expectBox(fit.gripBox, -0.5f, 0.5f, -4, 5);
  releaseHardwareFit(&fit);
}

TEST_F(HardwareShapes, TheHookTurnedAboutIsTurnedBackWithItsGripOnTheLeft) {
  // The same hook mirrored in x: prongs at the right.
  std::vector<Point2D> profile;
  for (auto it = kHookProfile.rbegin(); it != kHookProfile.rend(); ++it) profile.push_back({20 - it->x, it->y});
  std::vector<Rect> tiles;
  for (const Rect& r : kHookTiles) tiles.push_back({20 - r.x1, r.z0, 20 - r.x0, r.z1});
  model_->meshes = extrudedProfile(profile, tiles);
  HardwareFit fit;
  initHardwareFit(&fit);
  engine::Frame3D placement;
  ASSERT_EQ(analyseHardwareProperties(ws(), design_, nullptr, &placement, &fit), 1);
  EXPECT_EQ(fit.kind, kDisplayHookKind);
  EXPECT_EQ(fit.flipped, 1);
  EXPECT_NEAR(fit.alignX1, 1, 0.005);
  EXPECT_NEAR(fit.alignX2, 2, 0.005);
  EXPECT_NEAR(fit.railGap, 18, 0.005);
  // The half turn about z through x = 10, y = 0 is the analysis frame.
  EXPECT_NEAR(fit.axisFrame.rotation[0][0], -1, 1e-5);
  EXPECT_NEAR(fit.axisFrame.rotation[1][1], -1, 1e-5);
  EXPECT_NEAR(fit.axisFrame.translation.x, 20, 1e-4);
  releaseHardwareFit(&fit);
}

TEST_F(HardwareShapes, APlainClipMeshIsASlotShelfSupport) {
  model_->meshes = extrudedProfile(kClipProfile, kClipTiles);
  HardwareFit fit;
  initHardwareFit(&fit);
  engine::Frame3D placement;
  ASSERT_EQ(analyseHardwareProperties(ws(), design_, nullptr, &placement, &fit), 1);
  EXPECT_EQ(fit.kind, kShelfSupportSlotKind);
  EXPECT_FLOAT_EQ(fit.gripGap, 1);
  EXPECT_FLOAT_EQ(fit.gripSpan, 5);
  EXPECT_NEAR(fit.minEdge, 1, 0.005);  // the depth along y
  releaseHardwareFit(&fit);
}

TEST_F(HardwareShapes, ShapesOfNoKindAndModelsWithoutMeshes) {
  HardwareFit fit;
  initHardwareFit(&fit);
  engine::Frame3D placement;
  EXPECT_EQ(analyseHardwareProperties(ws(), design_, nullptr, &placement, &fit), kHardwareNoOutline);
  // A plain block: two upright sides and two level ones of a box wider than
  // tall, no slot and no strip: no kind.
  model_->meshes = extrudedProfile({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {{0, 0, 10, 4}});
  EXPECT_EQ(analyseHardwareProperties(ws(), design_, nullptr, &placement, &fit), kHardwareGripSideUnknown);
  releaseHardwareFit(&fit);
}

}  // namespace hardware_shapes_test
}  // namespace
}  // namespace fold
