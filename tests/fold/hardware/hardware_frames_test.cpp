// Hardware against a face: the side of the face's outline its meshes touch
// and the frame it takes when placed on the face, checked against frames
// worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_targets.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace hardware_frames_test {

using engine::Point3D;

// The face's frame: its x axis along world y, its y axis along world -x,
// at (10, 20, 5); a face point (a, b, c) lies at (10 - b, 20 + a, 5 + c).
engine::Frame3D faceFrame() {
  engine::Frame3D f;
  f.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  f.translation = {10, 20, 5};
  return f;
}
Point3D onFace(float a, float b, float c) {
  return {10 - b, 20 + a, 5 + c};
}

class HardwareFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    design = newDesign3D();
    face = testing::appendNewFace(&design->faces);
    // The face outline: 100 x 50.
    const engine::Point2D p[4] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}};
    for (int i = 0; i < 4; ++i) engine::appendItem(&face->outline, engine::makeLine(p[i], p[(i + 1) % 4]));
    section.box = {0, 100, 0, 50};
    face->outlineSection = &section;
    hardware = newDesign3D();
    hardware->solidModel = newSolidModel();
  }
  void TearDown() override {
    freeSolidModel(&hardware->solidModel);
    freeDesignList(hardware, kFreeDesignsOnly);
    face->outlineSection = nullptr;
    engine::freeItemList(&face->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  // The hardware's one mesh through world points.
  void mesh(const std::vector<Point3D>& points) {
    Mesh* m = newMesh();
    m->vertexCount = int32_t(points.size());
    m->vertices = newArray<float>(3 * points.size());
    for (size_t i = 0; i < points.size(); ++i) {
      m->vertices[3 * i] = points[i].x;
      m->vertices[3 * i + 1] = points[i].y;
      m->vertices[3 * i + 2] = points[i].z;
    }
    hardware->solidModel->meshes = m;
  }

  engine::ItemTreeNode section;  // the face's outline section: its box
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  SceneDesign* hardware = nullptr;
};

TEST_F(HardwareFrames, TheSideTouchedIsFoundInTheFacesAxes) {
  // Thickness 1: vertices within 2.3 of the face plane count. Each mesh
  // has a far vertex (3 off the plane) in the middle of the face that
  // would spoil the box.
  const struct {
    float x0, y0, x1, y1;
    bool touched;
    float sx, sy;  // in the face's axes
    float wx, wy;  // carried by the face frame
  } cases[] = {
      {-2, 10, 20, 30, true, -1, 0, 0, -1},     // left
      {70, 10, 100, 30, true, 1, 0, 0, 1},      // right (within the tolerance)
      {30, 0.004f, 40, 10, true, 0, -1, 1, 0},  // bottom
      {30, 40, 40, 52, true, 0, 1, -1, 0},      // top
      {30, 10, 70, 40, false, 0, 0, 0, 0},      // inside: no side
      {-2, 10, 60, 30, false, 0, 0, 0, 0},      // from the left edge past the middle
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x0 << ", " << c.y0);
    mesh({onFace(c.x0, c.y0, 2.0f), onFace(c.x1, c.y1, -2.0f), onFace(50, 25, 3.0f)});
    engine::Point2D side{9, 9};
    Point3D world{9, 9, 9};
    EXPECT_EQ(classifyMeshSide(hardware, engine::Frame3D{}, faceFrame(), 1.0f, face->outline, &side, &world),
              c.touched);
    EXPECT_NEAR(side.x, c.sx, testkit::kRoundingTolerance);
    EXPECT_NEAR(side.y, c.sy, testkit::kRoundingTolerance);
    testkit::expectNear(world, engine::Point3D{c.wx, c.wy, 0}, testkit::kRoundingTolerance);
    freeMesh(&hardware->solidModel->meshes);
  }
  // The hardware frame places the mesh first: moved 60 along world y (the
  // face's x), the left box lands on the right half, short of the edge.
  mesh({onFace(-2, 10, 0), onFace(20, 30, 0)});
  engine::Frame3D moved;
  moved.translation = {0, 60, 0};
  engine::Point2D side;
  Point3D world;
  EXPECT_FALSE(classifyMeshSide(hardware, moved, faceFrame(), 1.0f, face->outline, &side, &world));
  moved.translation = {0, 82, 0};
  EXPECT_TRUE(classifyMeshSide(hardware, moved, faceFrame(), 1.0f, face->outline, &side, &world));
  EXPECT_NEAR(side.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(side.y, 0.0f, testkit::kRoundingTolerance);
  freeMesh(&hardware->solidModel->meshes);
}

TEST_F(HardwareFrames, APlacedFrameFacesItsTarget) {
  const struct {
    Point3D target;
    bool useDirection, reverse;
    Point3D direction;
    Point3D x, y, z, origin;
  } cases[] = {
      // Target above the face: the face's z; (0, 0, 1) x z is too short,
      // x falls back to (1, 0, 0).
      {{0, 0, 50}, false, false, {}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 4}},
      // Target below: z turned round.
      {{0, 0, -50}, false, false, {}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 2, 2}},
      // Reversed: away from the target above.
      {{0, 0, 50}, false, true, {}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {1, 2, 2}},
      // A direction of its own: x = (1, 0, 0) x z.
      {{0, 0, 50}, true, false, {1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}, {1, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.target.z << c.useDirection << c.reverse);
    Point3D point{7, 7, 7}, normal;
    engine::Frame3D frame;
    makeHardwareFrame(c.direction, &point, c.target, face, faceFrame(), 2.0f, {1, 2, 3}, c.useDirection,
                      c.reverse, &normal, &frame);
    testkit::expectNear(point, engine::Point3D{10 - 25, 20 + 50, 5},
                        testkit::kRoundingTolerance);  // the outline section's middle on the face
    const auto row = [&](int r) {
      return Point3D{frame.rotation[r][0], frame.rotation[r][1], frame.rotation[r][2]};
    };
    testkit::expectNear(row(0), engine::Point3D{c.x.x, c.x.y, c.x.z}, testkit::kRoundingTolerance);
    testkit::expectNear(row(1), engine::Point3D{c.y.x, c.y.y, c.y.z}, testkit::kRoundingTolerance);
    testkit::expectNear(row(2), engine::Point3D{c.z.x, c.z.y, c.z.z}, testkit::kRoundingTolerance);
    testkit::expectNear(normal, engine::Point3D{c.z.x, c.z.y, c.z.z}, testkit::kRoundingTolerance);
    testkit::expectNear(frame.translation, engine::Point3D{c.origin.x, c.origin.y, c.origin.z},
                        testkit::kRoundingTolerance);
  }
  // Without a face the point given stays and decides the z axis.
  Point3D point{0, 0, 100}, normal;
  engine::Frame3D frame;
  makeHardwareFrame({}, &point, {0, 0, 50}, nullptr, faceFrame(), 0.0f, {}, false, false, &normal, &frame);
  testkit::expectNear(point, engine::Point3D{0, 0, 100}, testkit::kRoundingTolerance);
  testkit::expectNear(normal, engine::Point3D{0, 0, -1}, testkit::kRoundingTolerance);
}

}  // namespace hardware_frames_test
}  // namespace
}  // namespace fold
