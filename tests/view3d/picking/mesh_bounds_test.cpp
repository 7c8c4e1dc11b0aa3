// Bounding spheres of meshes and models, worked out by hand.
#include "view3d/picking/mesh_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {
namespace mesh_bounds_test {

using render_test::makeMesh;
using render_test::Vec;

// Compares each axis by itself with an absolute tolerance; a miss on one axis still lets the other
// two report.
void expectVec(const Vec& got, const Vec& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(MeshBounds, MeshesWidenTheBoundsAndTheModelTakesTheBoxOfAll) {
  fold::Mesh* a = makeMesh({{0, 0, 0}, {2, 4, 6}}, {});
  fold::Mesh* b = makeMesh({{-2, 1, 1}, {1, 1, 1}}, {});
  // Lowest and highest per axis, x then y then z, started inside out so that the first vertex
  // replaces both ends.
  float bounds[6] = {1e11f, -1e11f, 1e11f, -1e11f, 1e11f, -1e11f};
  // Half the box diagonal: sides 2, 4 and 6 give sqrt(56) / 2, about 3.74.
  EXPECT_NEAR(calcMeshBounds(a, bounds), std::sqrt(4.0f + 16 + 36) / 2, testkit::kRoundingTolerance);
  expectVec({a->centre[0], a->centre[1], a->centre[2]}, {1, 2, 3});
  EXPECT_EQ(bounds[0], 0.0f);
  EXPECT_EQ(bounds[5], 6.0f);
  // Only a has been measured so far, yet the expected box needs x = -2 from b.
  fold::SolidModel* model = render_test::makeModel({a, b});
  // x -2..2, y 0..4, z 0..6.
  EXPECT_NEAR(calcModelBounds(model), std::sqrt(16.0f + 16 + 36) / 2, testkit::kRoundingTolerance);
  expectVec({model->centre[0], model->centre[1], model->centre[2]}, {0, 2, 3});
  // A flat vertex array stands for the meshes.
  model->flatVertices = fold::newArray<float>(6);
  // Two vertices, (0, 0, 0) and (0, 0, 2): radius 1, against about 4.12 from the meshes, so the
  // result shows which source was read.
  const float flat[6] = {0, 0, 0, 0, 0, 2};
  std::copy(flat, flat + 6, model->flatVertices);
  model->flatVertexCount = 2;
  EXPECT_NEAR(calcModelBounds(model), 1.0f, 1e-6f);
  fold::freeSolidModel(&model);
}

}  // namespace mesh_bounds_test
}  // namespace
}  // namespace render
