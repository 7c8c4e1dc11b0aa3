// Mesh normals with vertex splitting (a cube's shared corners split, a
// smooth cylinder's kept, a degenerate polygon joining its neighbours),
// polygon normals and plain mesh copies; the expected normals are worked out
// by hand.
#include "render/meshes/mesh_normals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "render/state/render_state.h"
#include "testkit/expect_geometry.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {
namespace mesh_normals_test {

using render_test::makeMesh;
using render_test::Vec;

// Takes a vertex number, not a float offset: positions lie packed as x, y, z, so vertex 5 starts
// at float 15. normalOf reads the normals the same way.
Vec vertexOf(const fold::Mesh& m, int i) {
  return {m.vertices[3 * i], m.vertices[3 * i + 1], m.vertices[3 * i + 2]};
}
Vec normalOf(const fold::Mesh& m, int i) {
  return {m.normals[3 * i], m.normals[3 * i + 1], m.normals[3 * i + 2]};
}

// Compares each component on its own against an absolute tolerance, so a failure names the axis
// that is off.
void expectVec(const Vec& got, const Vec& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// In the order in which makeCube lists its points, so a corner number from its index lists finds
// the expected position here.
const Vec kCubeCorners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

// The mesh under test and the render state whose buffers the normal calculation uses. Both are
// released in TearDown, which also runs when an ASSERT leaves a test early. A second mesh made
// inside a test has to be freed there.
class MeshNormals : public ::testing::Test {
 protected:
  void TearDown() override {
    fold::freeMesh(&mesh);
    releaseRenderStateBuffers(state);
  }
  RenderState state{};
  fold::Mesh* mesh = nullptr;
};

TEST_F(MeshNormals, ACubesEightCornersBecomeTwentyFourVerticesEachFaceWithItsOwnNormal) {
  mesh = render_test::makeCube();
  calcPartNormals(state, mesh);
  ASSERT_EQ(mesh->vertexCount, 24);
  ASSERT_NE(mesh->normals, nullptr);
  // One normal per polygon, in makeCube's polygon order. Polygon 0 runs 0, 3, 2: its edges (0, 1,
  // 0) and (1, 0, 0) have the cross product (0, 0, -1), which points out of the cube.
  const Vec outward[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  const int corners[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  std::set<int> used;
  for (int p = 0; p < 6; ++p) {
    for (int c = 0; c < 4; ++c) {
      // polygonStarts gives the place of a polygon's first index: the quads start at 0, 4, 8 and
      // so on, so polygon 2 has its corners at 8 to 11.
      const int v = mesh->indices[mesh->polygonStarts[p] + c];
      used.insert(v);
      expectVec(normalOf(*mesh, v), outward[p]);
      // Every corner keeps its place, whichever vertex now holds it.
      const int original = corners[p][c];
      expectVec(vertexOf(*mesh, v), kCubeCorners[original]);
    }
  }
  EXPECT_EQ(used.size(), 24u) << "no two faces share a vertex";
  // The capacity is a multiple of 500; together with the next check, which rules out 0, it is at
  // least 500.
  EXPECT_EQ(state.normalCapacity % 500, 0);
  EXPECT_GE(state.normalCapacity, 24);
}

TEST_F(MeshNormals, ASmoothCylinderSideKeepsItsVerticesWithRadialNormals) {
  // Twelve facets: neighbours turn by 30 degrees (dot 0.866, above 0.8).
  const int n = 12;
  std::vector<Vec> points;
  std::vector<std::vector<int>> facets;
  // Each step adds a bottom point, numbered 2 * i, and the top point above it, 2 * i + 1.
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    points.push_back({float(std::cos(a)), float(std::sin(a)), 0.0f});
    points.push_back({float(std::cos(a)), float(std::sin(a)), 2.0f});
  }
  for (int i = 0; i < n; ++i) {
    // The last facet wraps round to the first points: for i = 11 it is {22, 0, 1, 23}. Without the
    // wrap the side would stay open and the vertices at the seam would have one facet each.
    const int j = (i + 1) % n;
    facets.push_back({2 * i, 2 * j, 2 * j + 1, 2 * i + 1});
  }
  mesh = makeMesh(points, facets);
  calcPartNormals(state, mesh);
  ASSERT_EQ(mesh->vertexCount, 2 * n);
  // The facets beside vertex 2 * i have normals at 15 degrees to either side of a; their sideways
  // parts cancel, which leaves the direction a itself.
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    // Between the two facets meeting at the vertex: the vertex's own direction.
    expectVec(normalOf(*mesh, 2 * i), {float(std::cos(a)), float(std::sin(a)), 0.0f}, 1e-4f);
  }
}

TEST_F(MeshNormals, ADegeneratePolygonNextToASmoothGroupSharesTheGroupsVertex) {
  // Two triangles in the plane z = 0 and a sliver whose corners are in a
  // line, all around vertex 0.
  mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {-2, 0, 0}},
                  {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}});
  calcPartNormals(state, mesh);
  // Five points in and five out: the sliver has no direction of its own to compare, and it must
  // not cause a split at vertex 0.
  EXPECT_EQ(mesh->vertexCount, 5);
  for (int i = 0; i < 9; ++i) EXPECT_LT(mesh->indices[i], 5);
  expectVec(normalOf(*mesh, 0), {0, 0, 1});
}

TEST_F(MeshNormals, NormalsAlreadyMadeOrNoVerticesLeaveTheMeshAlone) {
  mesh = render_test::makeCube();
  calcPartNormals(state, mesh);
  // The address is kept because equal values would not show whether the second call had made the
  // normals anew.
  float* normals = mesh->normals;
  calcPartNormals(state, mesh);
  EXPECT_EQ(mesh->normals, normals);
  EXPECT_EQ(mesh->vertexCount, 24);
  fold::Mesh* empty = fold::newMesh();
  calcPartNormals(state, empty);
  EXPECT_EQ(empty->normals, nullptr);
  fold::freeMesh(&empty);
}

TEST_F(MeshNormals, ImageCoordinatesFollowTheSplitVertices) {
  mesh = render_test::makeCube();
  std::vector<float> coordinates;
  // Corner i gets the pair (i, 10 * i), so a pair tells which corner it came from: corner 3
  // carries (3, 30).
  for (int i = 0; i < 8; ++i) coordinates.insert(coordinates.end(), {float(i), float(10 * i)});
  render_test::setImageCoordinates(mesh, coordinates);
  // Set beforehand so that the check for 0 below shows that the call clears it.
  mesh->displayFlag = 1;
  calcPartNormals(state, mesh);
  ASSERT_EQ(mesh->vertexCount, 24);
  EXPECT_EQ(mesh->displayFlag, 0);
  const int corners[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (int p = 0; p < 6; ++p)
    for (int c = 0; c < 4; ++c) {
      const int v = mesh->indices[mesh->polygonStarts[p] + c];
      EXPECT_EQ(mesh->texCoords[2 * v], float(corners[p][c]));
      EXPECT_EQ(mesh->texCoords[2 * v + 1], float(10 * corners[p][c]));
    }
}

// A mesh's second positions grow with its split vertices, each split vertex
// taking its corner's, and a copy of the mesh carries them.
TEST_F(MeshNormals, SecondPositionsFollowTheSplitVerticesAndTheirCopies) {
  mesh = render_test::makeCube();
  // Eight vertices of three floats. The loop sets x and z only, and y is expected to be 0 below,
  // so the test relies on newArray returning zeroed memory.
  mesh->secondVertices = fold::newArray<float>(24);
  for (int i = 0; i < 8; ++i) {
    mesh->secondVertices[3 * i] = 100.0f + float(i);
    mesh->secondVertices[3 * i + 2] = -float(i);
  }
  mesh->hasSecondVertices = 1;
  calcPartNormals(state, mesh);
  ASSERT_EQ(mesh->vertexCount, 24);
  const int corners[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (int p = 0; p < 6; ++p)
    for (int c = 0; c < 4; ++c) {
      const int v = mesh->indices[mesh->polygonStarts[p] + c];
      const int k = corners[p][c];
      expectVec(vertexOf(*mesh, v), kCubeCorners[k]);
      expectVec(
          {mesh->secondVertices[3 * v], mesh->secondVertices[3 * v + 1], mesh->secondVertices[3 * v + 2]},
          {100.0f + float(k), 0.0f, -float(k)});
    }
  fold::Mesh* copy = fold::newMesh();
  // Copied without normals: the second positions must come along all the same, in an array of the
  // copy's own, since each mesh is freed separately.
  ASSERT_TRUE(copyMeshArrays(*mesh, copy, false));
  EXPECT_EQ(copy->hasSecondVertices, 1);
  ASSERT_NE(copy->secondVertices, nullptr);
  EXPECT_NE(copy->secondVertices, mesh->secondVertices);
  EXPECT_EQ(std::memcmp(copy->secondVertices, mesh->secondVertices, 72 * sizeof(float)), 0);
  fold::freeMesh(&copy);
}

TEST(PolygonNormal, TheBetterDefinedOfTheTwoCornerTrianglesWins) {
  // Corners 0, 1, 2 nearly in a line; 0, 1 and the last corner span the
  // plane z = 0 clearly.
  fold::Mesh* mesh = makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 1e-7f, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
  Vec n;
  engine::Point3D out;
  // The returned length shows how well the corners define the plane: it is the sine of the angle
  // between unit edges, 1 at a right angle and close to 0 for corners nearly in a line.
  const float length = polygonNormal(*mesh, 0, 4, &out);
  n = {out.x, out.y, out.z};
  expectVec(n, {0, 0, 1});
  EXPECT_NEAR(length, 1.0f, testkit::kRoundingTolerance);  // the unit edge vectors are at right angles
  // A triangle uses its own corners only.
  EXPECT_NEAR(polygonNormal(*mesh, 0, 3, &out), 0.0f, testkit::kRoundingTolerance);
  fold::freeMesh(&mesh);
}

TEST(MeshCopy, ArraysAreCopiedAndNormalsOnlyWhenAsked) {
  RenderState state{};
  fold::Mesh* source = render_test::makeCube();
  // Eight pairs for the eight shared corners. The split below makes them 24 pairs, which is why 48
  // floats are compared after copying.
  render_test::setImageCoordinates(source, std::vector<float>(16, 0.5f));
  calcPartNormals(state, source);
  for (const bool withNormals : {false, true}) {
    fold::Mesh* target = fold::newMesh();
    ASSERT_TRUE(copyMeshArrays(*source, target, withNormals));
    EXPECT_EQ(target->vertexCount, 24);
    EXPECT_EQ(target->polygonCount, 6);
    EXPECT_NE(target->vertices, source->vertices);
    EXPECT_EQ(std::memcmp(target->vertices, source->vertices, 24 * 3 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(target->indices, source->indices, 24 * sizeof(std::int32_t)), 0);
    // Six polygons have seven starts: the last entry is the end of the last polygon.
    EXPECT_EQ(std::memcmp(target->polygonStarts, source->polygonStarts, 7 * sizeof(std::int32_t)), 0);
    EXPECT_EQ(std::memcmp(target->texCoords, source->texCoords, 48 * sizeof(float)), 0);
    EXPECT_EQ(target->normals != nullptr, withNormals);
    if (withNormals) {
      EXPECT_EQ(std::memcmp(target->normals, source->normals, 72 * sizeof(float)), 0);
    }
    fold::freeMesh(&target);
  }
  fold::freeMesh(&source);
  releaseRenderStateBuffers(state);
}

}  // namespace mesh_normals_test
}  // namespace
}  // namespace render
