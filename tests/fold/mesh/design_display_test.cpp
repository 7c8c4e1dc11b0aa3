// The display records of a design drawn as one carton: the design-wide
// arrays of a folded two-face design checked against hand-computed areas in
// 3D, the side-wall triangles, the sharing of nodes between copies, and the
// edge band swept along an edge-band line checked against the area of the
// tube it makes.
#include "fold/mesh/design_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/model/texture_set.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace design_display_test {

using engine::Point2D;

int sectionTags[8];
engine::ItemTreeNode* sectionOf(int i) {
  return reinterpret_cast<engine::ItemTreeNode*>(&sectionTags[i]);
}

// A design of two faces joined by a fold along y = 10: the first 20 x 10,
// the second 20 x 6, and the second turned up about the fold by 90 degrees.
struct Carton {
  Carton() : design(newDesign3D()) {
    Face* a = testing::appendNewFace(&design->faces);
    a->outline = testkit::rectangle(0, 0, 20, 10);
    a->outlineSection = sectionOf(0);
    Face* b = testing::appendNewFace(&design->faces);
    b->outline = testkit::rectangle(0, 10, 20, 16);
    b->outlineSection = sectionOf(1);
    // (x, y, 0) -> (x, 10, y - 10): rows are the images of the axes.
    b->frame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    b->frame.translation = {0, 10, -10};
    design->folds = newFold();
    design->folds->face1 = a;
    design->folds->face2 = b;
    design->folds->angle = 1.5707964f;
    design->baseFace = a;
  }
  Carton(const Carton&) = delete;
  Carton& operator=(const Carton&) = delete;
  ~Carton() {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  SceneDesign* design;
};

// The designs of one scene; at the end their display data are released
// and the texture sets their sources own deleted.
struct Scene {
  explicit Scene(std::vector<SceneDesign*> designs) : all(std::move(designs)) {
    for (size_t i = 0; i + 1 < all.size(); ++i) all[i]->nextDesign = all[i + 1];
  }
  ~Scene() {
    for (SceneDesign* d : all) freeDesignDisplayData(fold::DisplayReleaseServices{}, head(), d, false);
    for (auto it = all.rbegin(); it != all.rend(); ++it) freeFaceDisplayData(fold::DisplayReleaseServices{}, head(), *it);
    for (SceneDesign* d : all)
      if (d->sourceDesign != d) d->textures = nullptr;
    for (SceneDesign* d : all) {
      delete d->textures;
      d->textures = nullptr;
      d->nextDesign = nullptr;
    }
  }
  SceneDesign* head() const { return all.front(); }
  std::vector<SceneDesign*> all;
};

double triangleArea3D(const float* a, const float* b, const float* c) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2], z = u[0] * v[1] - u[1] * v[0];
  return std::sqrt(x * x + y * y + z * z) / 2.0;
}

// Sum of the areas of the triangles over the vertices; every index checked
// against the vertex count.
double meshArea(const std::vector<TriangleTriple>& triangles, const float* vertices, int32_t count) {
  double sum = 0.0;
  for (const TriangleTriple& t : triangles) {
    for (int32_t k : t) {
      EXPECT_GE(k, 0);
      EXPECT_LT(k, count);
      if (k < 0 || k >= count) return -1.0;
    }
    sum += triangleArea3D(vertices + 3 * t[0], vertices + 3 * t[1], vertices + 3 * t[2]);
  }
  return sum;
}

void expectUnitNormals(const float* normals, int32_t count) {
  for (int32_t v = 0; v < count; ++v) {
    const float* n = normals + 3 * v;
    EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0, testkit::kRoundingTolerance)
        << "vertex " << v;
  }
}

TEST(DesignDisplayNode, FoldedCartonInTheBaseFaceFrame) {
  for (bool thick : {false, true}) {
    SCOPED_TRACE(thick ? "thick" : "thin");
    Carton carton;
    carton.design->sourceDesign = carton.design;
    carton.design->caliper = 0.5f;
    // The base face placed away from the origin: the arrays are in its frame.
    carton.design->faces->frame.translation = {100, 0, 0};
    carton.design->faces->nextFace->frame.translation.x = 100;
    Scene scene({carton.design});
    FaceNodeOptions options;
    options.showThickness = thick;
    DesignDisplayNode* node = getDesignDisplayNode(scene.head(), carton.design, options, {});
    ASSERT_NE(node, nullptr);
    const TextureSet& set = *carton.design->textures;
    EXPECT_EQ(node->vertexCount, 8);
    EXPECT_EQ(set.vertexCount, 8u);
    EXPECT_EQ(node->referenceCount, 1);
    EXPECT_NEAR(meshArea(set.topTriangles, node->vertices, node->vertexCount), 200.0 + 120.0,
                testkit::kChainedTolerance);
    EXPECT_NEAR(meshArea(set.bottomTriangles, node->vertices, node->vertexCount), 200.0 + 120.0,
                testkit::kChainedTolerance);
    expectUnitNormals(node->normals, node->vertexCount);
    // The second face stands up along the fold: its far corner (20, 16) is
    // at (20, 10, 6), less half the board for the first surface.
    const float h = thick ? 0.25f : 0.0f;
    bool found = false;
    for (int32_t v = 4; v < 8; ++v) {
      const float* p = node->vertices + 3 * v;
      if (std::fabs(p[0] - 20.0f) < engine::kPointTolerance &&
          std::fabs(p[1] - (10.0f + h)) < engine::kPointTolerance &&
          std::fabs(p[2] - 6.0f) < engine::kPointTolerance)
        found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(set.hasEdgeBand);
    EXPECT_EQ(node->bandVertices, nullptr);
  }
}

// A thick carton's side walls: two triangles a wall edge, each with a
// corner on either surface of its face's block of edge texture points, and
// a strip of two points an edge texture point plus two.
TEST(DesignDisplayNode, SideWallTrianglesSpanBothSurfaces) {
  Carton carton;
  carton.design->sourceDesign = carton.design;
  carton.design->caliper = 0.5f;
  Scene scene({carton.design});
  FaceNodeOptions options;
  options.showThickness = true;
  DesignDisplayNode* node = getDesignDisplayNode(scene.head(), carton.design, options, {});
  ASSERT_NE(node, nullptr);
  const TextureSet& set = *carton.design->textures;
  uint32_t points = 0;
  size_t segments = 0;
  for (const Face* f = carton.design->faces; f; f = f->nextFace) {
    ASSERT_NE(f->tessellation->sideWalls, nullptr);
    points += uint32_t(f->tessellation->sideWalls->vertexCount);
    segments += size_t(f->tessellation->sideWalls->edgeCount);
  }
  ASSERT_GT(segments, 0u);
  EXPECT_EQ(set.edgeVertexCount, points);
  EXPECT_EQ(set.edgeTriangles.size(), 2 * segments);
  EXPECT_EQ(node->stripCount, int32_t(2 * points + 2));
  EXPECT_EQ(node->secondCount, node->vertexCount);
  int32_t blockStart = 0;
  size_t t = 0;
  for (const Face* f = carton.design->faces; f; f = f->nextFace) {
    const int32_t m = f->tessellation->sideWalls->vertexCount;
    for (int32_t s = 0; s < 2 * f->tessellation->sideWalls->edgeCount; ++s, ++t) {
      int first = 0, second = 0;
      for (int32_t k : set.edgeTriangles[t]) {
        ASSERT_GE(k, blockStart);
        ASSERT_LT(k, blockStart + 2 * m);
        (k < blockStart + m ? first : second)++;
      }
      EXPECT_GT(first, 0);
      EXPECT_GT(second, 0);
    }
    blockStart += 2 * m;
  }
  expectUnitNormals(node->stripNormals, node->stripCount - 2);
}

// The edge band of a 20-long edge-band line swept with a square profile of
// side 0.5: a closed box whose area is 4 x 0.5 x 20 plus two caps.
engine::Chain* bottomEdgeRun(const SceneDesign*, const Face* face, float) {
  engine::Chain* run = nullptr;
  for (const engine::Item* i = face->outline; i; i = i->next)
    if (i->typeCode == 261) {
      run = engine::newChain();
      run->items = engine::copyItem(i);
      run->items->next = nullptr;
    }
  return run;
}

TEST(DesignDisplayNode, EdgeBandSweepsTheProfileAlongTheEdge) {
  Carton carton;
  carton.design->sourceDesign = carton.design;
  // The first face's bottom edge is an edge-band line.
  carton.design->faces->outline->typeCode = 261;
  // A square profile, corners kept apart (marker 1) for sharp normals.
  carton.design->edgeProfile = testkit::polygon({{-0.5f, -0.25f}, {0.0f, -0.25f}, {0.0f, 0.25f}, {-0.5f, 0.25f}});
  for (engine::Item* i = carton.design->edgeProfile; i; i = i->next) static_cast<engine::LineItem*>(i)->marker = 1;
  carton.design->edgeBandValue = 7;
  Scene scene({carton.design});
  DesignDisplayServices services;
  services.collectEdgeBandRuns = bottomEdgeRun;
  DesignDisplayNode* node = getDesignDisplayNode(scene.head(), carton.design, {}, services);
  ASSERT_NE(node, nullptr);
  const TextureSet& set = *carton.design->textures;
  ASSERT_TRUE(set.edgeBand);
  EXPECT_EQ(set.hasEdgeBand, 1);
  EXPECT_EQ(set.edgeBand->kind, 2);
  EXPECT_EQ(set.edgeBand->designValue, 7);
  // Two sections of 8 profile points, two caps of 4.
  EXPECT_EQ(set.edgeBand->vertexCount, 24);
  EXPECT_EQ(node->bandCount, 24);
  EXPECT_EQ(set.edgeBand->triangles.size(), 8u + 4u);
  EXPECT_NEAR(meshArea(set.edgeBand->triangles, node->bandVertices, node->bandCount), 4 * 0.5 * 20 + 2 * 0.25,
              testkit::kChainedTolerance);
  expectUnitNormals(node->bandNormals, node->bandCount);
  // The profile's outer side (x = 0) lies on the edge, the band reaching
  // out of the face (y below 0) by 0.5 and across the board by 0.25 a side.
  for (int32_t v = 0; v < node->bandCount; ++v) {
    const float* p = node->bandVertices + 3 * v;
    EXPECT_GE(p[1], -engine::kPointTolerance);
    EXPECT_LE(p[1], 0.505f);
    EXPECT_LE(std::fabs(p[2]), 0.255f);
  }
}

TEST(DesignDisplayNode, ReusedNodeWithoutVerticesRaisesTheFault) {
  Carton source, copy;
  source.design->sourceDesign = source.design;
  copy.design->sourceDesign = source.design;
  Scene scene({source.design, copy.design});
  DesignDisplayNode* node = getDesignDisplayNode(scene.head(), source.design, {}, {});
  float* kept = node->vertices;
  node->vertices = nullptr;
  try {
    (void)getDesignDisplayNode(scene.head(), copy.design, {}, {});
    ADD_FAILURE() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "prefcartona");
  }
  node->vertices = kept;
  EXPECT_EQ(copy.design->displayNode, nullptr);
}

}  // namespace design_display_test
}  // namespace
}  // namespace fold
