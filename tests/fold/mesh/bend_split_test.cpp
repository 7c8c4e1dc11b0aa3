// Faces drawn with their bends: the bend width rule, and the meshes of
// panels with creased edges checked against areas and strip corners worked
// out by hand.
#include "fold/mesh/bend_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/board/board_look.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace bend_split_test {

using engine::Point2D;

// A design of one face in bend mode 1.
struct OneFace {
  OneFace(engine::Item* outline, float caliper) : design(newDesign3D()) {
    face = testing::appendNewFace(&design->faces);
    face->outline = outline;
    design->caliper = caliper;
    design->bendMode = 1;
  }
  OneFace(const OneFace&) = delete;
  OneFace& operator=(const OneFace&) = delete;
  ~OneFace() {
    freeFaceDisplayData(fold::DisplayReleaseServices{}, design, design);
    engine::freeItemList(&face->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  SceneDesign* design;
  Face* face;
};

TEST(BendWidth, FollowsCaliperBoardAndLineType) {
  struct Case {
    float caliper;
    const char* flute;
    int16_t lineType;
    float width;
  };
  const Case cases[] = {
      {0.5f, "", 1, 0.445f},                        // 0.5 x 0.19 + 0.35
      {0.5f, "", 2, 0.75f},                         // creases take 1.5 x caliper when wider
      {2.0f, "", 107, 0.5f},                        // name tool lines stop at 0.5
      {2.0f, "", 8, 3.0f},   {4.0f, "C", 1, 0.8f},  // fluted: at most 0.8 ...
      {4.0f, "C", 2, 3.0f},                         // ... creases 0.75 x caliper
      {7.0f, "", 2, 0.1f},                          // thick solid board
  };
  for (const Case& c : cases) {
    SceneDesign* design = newDesign3D();
    design->caliper = c.caliper;
    design->fluteName = c.flute;
    EXPECT_NEAR(bendWidth(design, c.lineType), c.width, 1e-6) << c.caliper << " " << c.lineType;
    freeDesignList(design, kFreeDesignsOnly);
  }
  EXPECT_FLOAT_EQ(bendWidthCap(1.0f), 0.08f);
  EXPECT_FLOAT_EQ(bendWidthCap(5.0f), 0.15f);
  // Capped at the float below 0.36 (0x3EB851EB), which 0.36f is not.
  EXPECT_EQ(bendWidthCap(20.0f), 0.35999998f);
  EXPECT_NE(bendWidthCap(20.0f), 0.36f);
  EXPECT_EQ(bendWidthCap(12.0f), 0.35999998f);
}

bool hasPoint(const FaceTessellation& t, float x, float y) {
  for (int i = 0; i < t.pointsPerLayer; ++i)
    if (std::fabs(t.points[i].x - x) < engine::kPointTolerance &&
        std::fabs(t.points[i].y - y) < engine::kPointTolerance)
      return true;
  return false;
}

// Every index below the vertex count, unit normals, every triangle turning
// one way, and the triangles adding up to the face's area (so none overlap).
void expectSoundMesh(const FaceDisplayNode& node, double area) {
  const FaceTessellation& t = *node.tessellation;
  const int32_t total = t.primitives[t.primitiveCount].firstIndex;
  for (int32_t i = 0; i < total; ++i) {
    ASSERT_GE(t.indices[i], 0);
    ASSERT_LT(t.indices[i], t.vertexCount);
  }
  for (int32_t v = 0; v < t.vertexCount; ++v) {
    const float* n = node.normals + 3 * v;
    EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, 1e-6);
  }
  double sum = 0.0;
  int sign = 0;
  for (int32_t p = 0; p < t.primitiveCount; ++p) {
    if (t.primitives[p].kind != kTopTriangle) continue;
    const int32_t* k = t.indices + t.primitives[p].firstIndex;
    const float* a = node.vertices + 3 * k[0];
    const float* b = node.vertices + 3 * k[1];
    const float* c = node.vertices + 3 * k[2];
    const double twice = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
    if (std::fabs(twice) < 1e-9) continue;
    const int s = twice > 0 ? 1 : -1;
    if (sign == 0) sign = s;
    EXPECT_EQ(s, sign) << "triangle " << p << " turns the other way";
    sum += std::fabs(twice) / 2.0;
  }
  EXPECT_NEAR(sum, area, testkit::kChainedTolerance);
}

TEST(SplitOutlineWithBends, CreasedEdgesGetStripsThatCoverTheFaceWithTheFlatArea) {
  struct Case {
    const char* name;
    std::vector<Point2D> points;
    std::vector<int16_t> types;
    double area;
    int bends;
    std::vector<Point2D> corners;  // strip corners that must be in the table
    int points16;
  };
  // Caliper 0.5: creases (2) have strips 0.75 wide, cut at five stations
  // (their points in the table with the outline's).
  const std::vector<Case> cases = {
      {"one crease",
       {{0, 0}, {100, 0}, {100, 50}, {0, 50}},
       {1, 2, 1, 1},
       5000.0,
       1,
       {{99.25f, 0}, {99.25f, 50}},
       14},
      // Two creases at a corner meet on their crossing, inside the face.
      {"creased corner",
       {{0, 0}, {100, 0}, {100, 50}, {0, 50}},
       {2, 2, 1, 1},
       5000.0,
       2,
       {{99.25f, 0.75f}, {0, 0.75f}, {99.25f, 50}},
       19},
      // A crease running on into a cut in line ends square, and so does a
      // strip whose inner side passes a short cut at its end.
      {"square end",
       {{0, 0}, {100, 0}, {100, 25}, {100, 50}, {0, 50}},
       {1, 2, 1, 1, 1},
       5000.0,
       1,
       {{99.25f, 0}, {99.25f, 25}},
       15},
      {"short cut at the end",
       {{0, 0}, {100, 0}, {100, 50}, {99.5f, 50.5f}, {0, 50.5f}},
       {1, 2, 1, 1, 1},
       5000.0 + 0.5 * (100.0 + 99.5) / 2,
       1,
       {{99.25f, 0}, {99.25f, 50}},
       15},
      // At a corner pointing into the face the strip ends square.
      {"inside corner",
       {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}},
       {1, 1, 2, 1, 1, 1},
       300.0,
       1,
       {{20, 9.25f}, {10, 9.25f}},
       16},
      // Counter-clockwise or not, the strip lies inside: a clockwise
      // triangle with its long side creased.
      {"clockwise", {{0, 0}, {0, 30}, {40, 0}}, {1, 2, 1}, 600.0, 1, {}, 13},
      // On a face too narrow for both strips the two narrow to meet half
      // way.
      {"room for one",
       {{0, 0}, {100, 0}, {100, 1}, {0, 1}},
       {2, 1, 2, 1},
       100.0,
       2,
       {{0, 0.5f}, {100, 0.5f}},
       22},
      {"too narrow", {{0, 0}, {100, 0}, {100, 0.5f}, {0, 0.5f}}, {2, 1, 2, 1}, 50.0, 2, {}, 22},
      {"no creases", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {1, 1, 1, 1}, 100.0, 0, {}, 4},
  };
  for (const Case& c : cases) {
    for (const bool thick : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (thick ? " thick" : ""));
      OneFace model(testkit::polygonOfTypes(c.points, c.types), 0.5f);
      FaceNodeOptions options;
      options.showThickness = thick;
      EXPECT_EQ(model.design->outlineMode, 0);
      FaceDisplayNode* node = getFaceDisplayNode(model.design, model.design, model.face, options);
      ASSERT_NE(node, nullptr);
      // The design knows its faces were split with their bends.
      EXPECT_EQ(model.design->outlineMode, 1);
      EXPECT_EQ(model.design->state[kStateBendPointsStale], 1);
      const FaceTessellation& t = *node->tessellation;
      EXPECT_EQ(t.bendLineCount, c.bends);
      EXPECT_EQ(t.pointsPerLayer, c.points16);
      EXPECT_EQ(t.vertexCount, thick ? 2 * t.pointsPerLayer : t.pointsPerLayer);
      for (const Point2D& p : c.corners) EXPECT_TRUE(hasPoint(t, p.x, p.y)) << p.x << ", " << p.y;
      for (int i = 0; i < t.bendLineCount; ++i) EXPECT_EQ(t.bendLines[i].lineType, 2);
      expectSoundMesh(*node, c.area);
    }
  }
}

TEST(SplitOutlineWithBends, StripOfTheCreaseHoldsItsWidth) {
  OneFace model(testkit::polygonOfTypes({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {1, 2, 1, 1}), 0.5f);
  FaceDisplayNode* node = getFaceDisplayNode(model.design, model.design, model.face, FaceNodeOptions{});
  const FaceTessellation& t = *node->tessellation;
  ASSERT_EQ(t.bendLineCount, 1);
  // The bend line runs along the crease, x = 100.
  EXPECT_FLOAT_EQ(t.points[t.bendLines[0].start].x, 100.0f);
  EXPECT_FLOAT_EQ(t.points[t.bendLines[0].end].x, 100.0f);
  // Triangles right of x = 99.25 (the strip) cover 0.75 x 50.
  double strip = 0.0;
  for (int i = 0; i < t.triangleCount; ++i) {
    const Point2D& a = t.points[t.triangles[3 * i]];
    const Point2D& b = t.points[t.triangles[3 * i + 1]];
    const Point2D& c = t.points[t.triangles[3 * i + 2]];
    if (std::min({a.x, b.x, c.x}) < 99.25f - engine::kPointTolerance) continue;
    strip += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
  }
  EXPECT_NEAR(strip, 37.5, testkit::kChainedTolerance);
}

TEST(SplitOutlineWithBends, CountsBeyondSixteenBitsRaiseTheFoldFault) {
  // 40000 outline points round a circle, every other edge creased.
  std::vector<Point2D> points;
  std::vector<int16_t> types;
  for (int i = 0; i < 40000; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / 40000;
    points.push_back({float(5000 * std::cos(a)), float(5000 * std::sin(a))});
    types.push_back(i % 2 ? 2 : 1);
  }
  OneFace model(testkit::polygonOfTypes(points, types), 0.5f);
  try {
    (void)getFaceDisplayNode(model.design, model.design, model.face, FaceNodeOptions{});
    ADD_FAILURE() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_EQ(fault.code(), kFoldFaultCode);
  }
  EXPECT_EQ(model.face->displayNode, nullptr);
}

}  // namespace bend_split_test
}  // namespace
}  // namespace fold
