// The meshes of hardware merged, welded and turned with their design.
#include "fold/hardware/hardware_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {
namespace {
namespace hardware_meshes_test {

using engine::Point3D;

// A mesh of the points and triangles given, with a normal per vertex.
Mesh* makeMesh(const std::vector<Point3D>& points, const std::vector<std::array<int32_t, 3>>& triangles) {
  Mesh* mesh = newMesh();
  mesh->vertexCount = int32_t(points.size());
  mesh->polygonCount = int32_t(triangles.size());
  mesh->vertices = newArray<float>(points.size() * 3);
  mesh->normals = newArray<float>(points.size() * 3);
  for (size_t i = 0; i < points.size(); ++i) {
    mesh->vertices[3 * i] = points[i].x;
    mesh->vertices[3 * i + 1] = points[i].y;
    mesh->vertices[3 * i + 2] = points[i].z;
    mesh->normals[3 * i + 2] = 1.0f;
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

Point3D vertex(const Mesh& mesh, int32_t i) {
  return {mesh.vertices[3 * i], mesh.vertices[3 * i + 1], mesh.vertices[3 * i + 2]};
}

// The corner of polygon p, index k, as a point.
Point3D corner(const Mesh& mesh, int32_t p, int k) { return vertex(mesh, mesh.indices[mesh.polygonStarts[p] + k]); }

void expectNear(const Point3D& a, const Point3D& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

class HardwareMeshes : public testing::Test {
 protected:
  void SetUp() override {
    model_ = newSolidModel();
    design_ = newDesign3D();
    design_->solidModel = model_;
  }
  void TearDown() override {
    design_->solidModel = nullptr;
    freeDesign3D(&design_);
    freeSolidModel(&model_);
  }
  SolidModel* model_ = nullptr;
  SceneDesign* design_ = nullptr;
};

// A square of two triangles drawn with six vertices, the shared corners
// repeated (one of them 0.004 off, still the same point).
std::vector<Point3D> squareSoup() {
  return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.004f, 0, 0}, {1, 1, 0}, {0, 1, 0}};
}

TEST_F(HardwareMeshes, WeldingASingleMeshDropsRepeatedCornersAndKeepsItsTriangles) {
  model_->meshes = makeMesh(squareSoup(), {{0, 1, 2}, {3, 4, 5}});
  engine::Frame3D shift;
  shift.translation = {10, 0, 0};
  Mesh* merged = mergeMeshes(design_, shift, true);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->vertexCount, 4);
  EXPECT_EQ(merged->polygonCount, 2);
  EXPECT_EQ(merged->normals, nullptr);  // not carried
  // The second triangle's corners are the joined ones, moved by the frame.
  expectNear(corner(*merged, 1, 0), {10, 0, 0});
  expectNear(corner(*merged, 1, 1), {11, 1, 0});
  expectNear(corner(*merged, 1, 2), {10, 1, 0});
  // The model itself is left alone.
  EXPECT_EQ(model_->meshes->vertexCount, 6);
  freeMesh(&merged);

  // Without welding every vertex stays.
  merged = mergeMeshes(design_, engine::Frame3D{}, false);
  EXPECT_EQ(merged->vertexCount, 6);
  EXPECT_EQ(merged->polygonCount, 2);
  freeMesh(&merged);
}

TEST_F(HardwareMeshes, MeshesAreJoinedInOrderWithTheirIndicesShifted) {
  model_->meshes = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  model_->meshes->colour = {0.5f, 0.25f, 0, 1};
  // The second mesh shares one corner with the first.
  model_->meshes->nextMesh = makeMesh({{5, 5, 5}, {1, 0, 0}, {6, 5, 5}, {5, 6, 5}}, {{0, 2, 3}, {1, 2, 3}});
  Mesh* merged = mergeMeshes(design_, engine::Frame3D{}, true);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->vertexCount, 6);
  EXPECT_EQ(merged->polygonCount, 3);
  EXPECT_EQ(merged->indexCount(), 9);
  EXPECT_EQ(merged->nextMesh, nullptr);
  EXPECT_EQ(merged->colour[1], 0.25f);  // the first mesh's values
  expectNear(corner(*merged, 1, 0), {5, 5, 5});
  expectNear(corner(*merged, 2, 0), {1, 0, 0});
  EXPECT_EQ(merged->indices[merged->polygonStarts[2]], 1);  // the first mesh's corner
  freeMesh(&merged);
  EXPECT_EQ(mergeMeshes(nullptr, engine::Frame3D{}, true), nullptr);
}

TEST_F(HardwareMeshes, WeldingKeepsTheOtherValuesOfEachKeptVertex) {
  Mesh* mesh = makeMesh(squareSoup(), {{0, 1, 2}, {3, 4, 5}});
  mesh->normals[3 * 5 + 0] = 0.75f;  // the normal of the last vertex, (0, 1, 0)
  weldVertices(mesh, false);
  EXPECT_EQ(mesh->vertexCount, 6);
  weldVertices(mesh, true);
  ASSERT_EQ(mesh->vertexCount, 4);
  EXPECT_EQ(mesh->normals[3 * 3], 0.75f);  // (0, 1, 0) is the fourth kept vertex
  expectNear(vertex(*mesh, 3), {0, 1, 0});
  EXPECT_EQ(mesh->indices[3], 0);
  EXPECT_EQ(mesh->indices[4], 2);
  EXPECT_EQ(mesh->indices[5], 3);
  freeMesh(&mesh);
}

TEST_F(HardwareMeshes, OrientingTurnsTheMeshItsDesignAndTheFrameAQuarter) {
  struct Case {
    int axis;
    bool flip;
    Point3D from, to, corner;  // corner: where (1, 1, 1) goes
    float b;
  };
  // By hand: p maps to p R with the rows given for the axis.
  for (const Case c : {Case{1, true, {0, 1, 0}, {0, 0, 1}, {1, -1, 1}, -1},
                       Case{1, false, {0, 1, 0}, {0, 0, -1}, {1, 1, -1}, 1},
                       Case{2, false, {1, 0, 0}, {0, 0, -1}, {1, 1, -1}, 1},
                       Case{2, true, {0, 0, 1}, {-1, 0, 0}, {-1, 1, 1}, -1}}) {
    SCOPED_TRACE(c.axis * 10 + c.flip);
    Mesh* mesh = makeMesh({c.from, {0, 0, 0}, {1, 1, 1}}, {{0, 1, 2}});
    design_->frame = engine::Frame3D{};
    design_->frame.translation = {0, 0, 3};
    engine::Frame3D frame;
    engine::Box3D box;
    engine::Transform2D flat;
    orientMeshAxis(design_, mesh, c.axis, c.flip, &box, &frame, &flat);
    expectNear(vertex(*mesh, 0), c.to);
    Point3D image;
    engine::transformPoint3D(c.from, frame, &image);
    expectNear(image, c.to);
    // The design's frame: its own, then the turn.
    Point3D origin;
    engine::transformPoint3D({0, 0, 0}, design_->frame, &origin);
    Point3D expected;
    engine::transformPoint3D({0, 0, 3}, frame, &expected);
    expectNear(origin, expected);
    EXPECT_EQ(flat.a, 0.0f);
    EXPECT_EQ(flat.b, c.b);
    EXPECT_EQ(flat.c, -c.b);
    EXPECT_EQ(flat.d, 0.0f);
    expectNear(vertex(*mesh, 2), c.corner);
    // The box of the turned vertices: c.to, the origin and the corner.
    expectNear(box.min, {std::min({c.to.x, 0.0f, c.corner.x}), std::min({c.to.y, 0.0f, c.corner.y}),
                         std::min({c.to.z, 0.0f, c.corner.z})});
    expectNear(box.max, {std::max({c.to.x, 0.0f, c.corner.x}), std::max({c.to.y, 0.0f, c.corner.y}),
                         std::max({c.to.z, 0.0f, c.corner.z})});
    freeMesh(&mesh);
  }
}

TEST_F(HardwareMeshes, ModelsOfFourThousandPolygonsAreMergedWithoutWelding) {
  model_->meshes = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
  model_->meshes->polygonCount = 3999;
  EXPECT_TRUE(weldsHardwareMeshes(design_));
  model_->meshes->polygonCount = 4000;
  EXPECT_FALSE(weldsHardwareMeshes(design_));
  model_->meshes->polygonCount = 1;
}

}  // namespace hardware_meshes_test
}  // namespace
}  // namespace fold
