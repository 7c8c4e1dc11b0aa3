// The display nodes of faces: the meshes of small folded models checked
// against areas worked out by hand, the sharing of nodes between copies of a
// design, and the faults of outlines that cannot be drawn.
#include "fold/mesh/face_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace face_display_test {

using engine::Point2D;

// Stand-ins for the outline sections: only their addresses are compared.
int sectionTags[16];
engine::ItemTreeNode* sectionOf(int i) {
  return reinterpret_cast<engine::ItemTreeNode*>(&sectionTags[i]);
}

// A design of the given face outlines (owned by the fixture), each face
// joined to the next by a fold.
struct Model {
  explicit Model(const std::vector<engine::Item*>& outlines) : design(newDesign3D()) {
    for (size_t i = 0; i < outlines.size(); ++i) {
      Face* face = testing::appendNewFace(&design->faces);
      face->outline = outlines[i];
      face->outlineSection = sectionOf(int(i));
    }
    Fold** slot = &design->folds;
    for (Face* f = design->faces; f && f->nextFace; f = f->nextFace) {
      *slot = newFold();
      (*slot)->face1 = f;
      (*slot)->face2 = f->nextFace;
      (*slot)->angle = 3.14159265f;
      slot = &(*slot)->nextFold;
    }
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  ~Model() {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
  SceneDesign* design;
};

// Links the designs into one scene list; unlinks them again at the end.
struct SceneList {
  explicit SceneList(std::vector<SceneDesign*> designs) : all(std::move(designs)) {
    for (size_t i = 0; i + 1 < all.size(); ++i) all[i]->nextDesign = all[i + 1];
  }
  ~SceneList() {
    for (auto it = all.rbegin(); it != all.rend(); ++it) freeFaceDisplayData(fold::DisplayReleaseServices{}, all.front(), *it);
    for (SceneDesign* d : all) d->nextDesign = nullptr;
  }
  SceneDesign* head() const { return all.front(); }
  std::vector<SceneDesign*> all;
};

// Independent checks of one node: every index below the vertex count, unit
// normals, and the top triangles (area from the vertex coordinates) add up
// to the expected face area.
void expectSoundMesh(const FaceDisplayNode& node, double area) {
  const FaceTessellation& t = *node.tessellation;
  ASSERT_GT(t.primitiveCount, 0);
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
  for (int32_t p = 0; p < t.primitiveCount; ++p) {
    if (t.primitives[p].kind != kTopTriangle) continue;
    const int32_t* k = t.indices + t.primitives[p].firstIndex;
    const float* a = node.vertices + 3 * k[0];
    const float* b = node.vertices + 3 * k[1];
    const float* c = node.vertices + 3 * k[2];
    sum += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2.0;
  }
  EXPECT_NEAR(sum, area, testkit::kChainedTolerance);
}

TEST(FaceDisplayNode, TwoFaceAndTubeMeshesCoverTheirFaces) {
  struct Case {
    const char* name;
    std::vector<engine::Item*> outlines;
    std::vector<double> areas;
    bool thick;
  };
  std::vector<Case> cases;
  // Two faces, one an L (area 10 x 10 - 6 x 6 = 64).
  cases.push_back({"two faces",
                   {testkit::rectangle(0, 0, 10, 20),
                    testkit::polygon({{10, 0}, {20, 0}, {20, 4}, {14, 4}, {14, 10}, {10, 10}})},
                   {200.0, 64.0},
                   false});
  // A four-panel tube, thick board.
  cases.push_back({"tube",
                   {testkit::rectangle(0, 0, 50, 80), testkit::rectangle(50, 0, 80, 80),
                    testkit::rectangle(80, 0, 130, 80), testkit::rectangle(130, 0, 160, 80)},
                   {4000.0, 2400.0, 4000.0, 2400.0},
                   true});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model(c.outlines);
    model.design->caliper = 0.5f;
    SceneList scene({model.design});
    FaceNodeOptions options;
    options.showThickness = c.thick;
    size_t i = 0;
    for (Face* f = model.design->faces; f; f = f->nextFace, ++i) {
      FaceDisplayNode* node = getFaceDisplayNode(scene.head(), model.design, f, options);
      ASSERT_NE(node, nullptr);
      const FaceTessellation& t = *node->tessellation;
      const int32_t n = t.pointsPerLayer;
      EXPECT_EQ(t.vertexCount, c.thick ? 2 * n : n);
      EXPECT_EQ(t.primitiveCount, c.thick ? 2 * t.triangleCount + n : 2 * t.triangleCount);
      EXPECT_EQ(t.primitives[t.primitiveCount].firstIndex,
                c.thick ? 6 * t.triangleCount + 4 * n : 6 * t.triangleCount);
      EXPECT_EQ(node->thickness, c.thick ? 0.5f : 0.0f);
      expectSoundMesh(*node, c.areas[i]);
    }
  }
}

TEST(FaceDisplayNode, CopiesFoldedAlikeShareOneNode) {
  Model source({testkit::rectangle(0, 0, 10, 10), testkit::rectangle(10, 0, 20, 10)});
  Model copy({testkit::rectangle(0, 0, 10, 10), testkit::rectangle(10, 0, 20, 10)});
  source.design->sourceDesign = source.design;
  copy.design->sourceDesign = source.design;
  SceneList scene({source.design, copy.design});
  const FaceNodeOptions options;
  Face* a = source.design->faces;
  Face* b = copy.design->faces;
  FaceDisplayNode* node = getFaceDisplayNode(scene.head(), source.design, a, options);
  EXPECT_EQ(getFaceDisplayNode(scene.head(), copy.design, b, options), node);
  EXPECT_EQ(node->referenceCount, 2);
  EXPECT_EQ(b->tessellation, a->tessellation);

  // Folding the copy makes a second variant behind the first.
  releaseFaceDisplayNode(fold::DisplayReleaseServices{}, scene.head(), copy.design, b);
  EXPECT_EQ(node->referenceCount, 1);
  copy.design->folds->angle = 1.5f;
  FaceDisplayNode* folded = getFaceDisplayNode(scene.head(), copy.design, b, options);
  EXPECT_NE(folded, node);
  EXPECT_EQ(node->next, folded);
  EXPECT_EQ(folded->foldAngles[0], 1.5f);

  // Releasing the head node gives the new head to the copy's face.
  releaseFaceDisplayNode(fold::DisplayReleaseServices{}, scene.head(), source.design, a);
  EXPECT_EQ(a->displayNodes, folded);
  EXPECT_EQ(b->displayNodes, folded);
}

// A rectangle whose right edge is the crease to the next face.
engine::Item* creasedRectangle(float x0, float y0, float x1, float y1) {
  engine::Item* outline = testkit::rectangle(x0, y0, x1, y1);
  outline->next->typeCode = 2;
  return outline;
}

// Drawing a design's bends needs a tessellation with its bend arrays: the
// one made before is made again, and every node drawn from it, shared by
// the source and its copy, is let go first (the sanitizers see any node or
// tessellation used after it was freed).
TEST(FaceDisplayNode, BendsOnRebuildTheTessellationAfterItsNodesLetGo) {
  Model source({creasedRectangle(0, 0, 10, 10), testkit::rectangle(10, 0, 20, 10)});
  Model copy({creasedRectangle(0, 0, 10, 10), testkit::rectangle(10, 0, 20, 10)});
  source.design->sourceDesign = source.design;
  copy.design->sourceDesign = source.design;
  source.design->caliper = copy.design->caliper = 0.5f;
  SceneList scene({source.design, copy.design});
  const FaceNodeOptions options;
  Face* a = source.design->faces;
  Face* b = copy.design->faces;
  FaceDisplayNode* flat = getFaceDisplayNode(scene.head(), source.design, a, options);
  ASSERT_EQ(getFaceDisplayNode(scene.head(), copy.design, b, options), flat);
  const FaceTessellation* before = a->tessellation;
  EXPECT_EQ(before->bendSplit, 0);
  EXPECT_EQ(before->bendLineCount, 0);

  // The copy, folded now and drawn with its bends, finds no node and needs
  // the bend arrays: the shared node goes from both faces.
  source.design->bendMode = copy.design->bendMode = 1;
  releaseFaceDisplayNode(fold::DisplayReleaseServices{}, scene.head(), copy.design, b);
  copy.design->folds->angle = 2.0f;
  FaceDisplayNode* bent = getFaceDisplayNode(scene.head(), copy.design, b, options);
  EXPECT_EQ(a->displayNode, nullptr);
  EXPECT_EQ(a->displayNodes, bent);
  EXPECT_EQ(b->displayNodes, bent);
  EXPECT_EQ(bent->next, nullptr);
  EXPECT_EQ(bent->referenceCount, 1);
  const FaceTessellation* t = bent->tessellation;
  EXPECT_EQ(t->bendSplit, 1);
  EXPECT_EQ(t->bendLineCount, 1);
  EXPECT_EQ(a->tessellation, t);
  EXPECT_EQ(b->tessellation, t);
  expectSoundMesh(*bent, 100.0);

  // The source draws from the same tessellation again, unfolded: a second
  // variant, with no further rebuild.
  FaceDisplayNode* again = getFaceDisplayNode(scene.head(), source.design, a, options);
  EXPECT_NE(again, bent);
  EXPECT_EQ(again->tessellation, t);
  EXPECT_EQ(bent->next, again);
  expectSoundMesh(*again, 100.0);
}

TEST(FaceDisplayNode, ThicknessAndMissingSourceFace) {
  Model model({testkit::rectangle(0, 0, 10, 10)});
  SceneList scene({model.design});
  Face* face = model.design->faces;
  FaceNodeOptions options;
  options.showThickness = true;
  model.design->caliper = 0.1f;  // counts as thin
  FaceDisplayNode* thin = getFaceDisplayNode(scene.head(), model.design, face, options);
  EXPECT_EQ(thin->thickness, 0.0f);
  releaseFaceDisplayNode(fold::DisplayReleaseServices{}, scene.head(), model.design, face);
  // The released node was the only one: a thick display is a new variant.
  model.design->caliper = 0.4f;
  FaceDisplayNode* thick = getFaceDisplayNode(scene.head(), model.design, face, options);
  EXPECT_EQ(thick->thickness, 0.4f);
  EXPECT_EQ(face->displayNodes, thick);

  // A copy whose face its source lacks becomes its own source.
  Model stray({testkit::rectangle(0, 0, 5, 5)});
  stray.design->faces->outlineSection = sectionOf(9);
  stray.design->sourceDesign = model.design;
  SceneList second({stray.design});
  ASSERT_NE(getFaceDisplayNode(second.head(), stray.design, stray.design->faces, options), nullptr);
  EXPECT_EQ(stray.design->sourceDesign, stray.design);
}

// A thick face with inside lines is drawn from the largest loop of its
// outline: a stray small square beside it stays out of the mesh.
TEST(FaceDisplayNode, AThickFaceWithInsideLinesKeepsItsLargestLoop) {
  engine::Item* outline = testkit::rectangle(0, 0, 10, 10);
  engine::appendItemChain(testkit::rectangle(20, 0, 22, 2), &outline);
  Model model({outline});
  model.design->caliper = 0.5f;
  Face* face = model.design->faces;
  face->insideItems = engine::makeLine({2, 2}, {4, 4});
  SceneList scene({model.design});
  FaceNodeOptions options;
  options.showThickness = true;
  FaceDisplayNode* node = getFaceDisplayNode(scene.head(), model.design, face, options);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->tessellation->pointsPerLayer, 4);
  expectSoundMesh(*node, 100.0);
  engine::freeItemList(&face->insideItems);
}

TEST(FaceDisplayNode, OutlinesThatCannotBeDrawnRaiseTheFault) {
  // Too many points for the 16-bit counts, and too few for a face.
  std::vector<Point2D> many;
  for (int i = 0; i < 40000; ++i) {
    const double a = 2.0 * M_PI * i / 40000;
    many.push_back({float(100 * std::cos(a)), float(100 * std::sin(a))});
  }
  struct Case {
    engine::Item* outline;
    const char* label;
  };
  // An arc whose sweep a damaged file made 7e32 (or not a number) would be
  // cut into more pieces than any count holds.
  const auto damagedArc = [](float sweep) {
    engine::Item* outline = testkit::rectangle(0, 0, 10, 10);
    engine::SegmentGeom& g = static_cast<engine::LineItem*>(outline)->geometry;
    g.radius = 5.0f;
    g.sweep = sweep;
    return outline;
  };
  for (Case c : {Case{testkit::polygon(many), "makerefn"}, Case{testkit::polygon({{0, 0}, {1, 0}}), "faceout"},
                 Case{damagedArc(7.09e32f), "makerefn"}, Case{damagedArc(std::nanf("")), "makerefn"}}) {
    Model model({c.outline});
    SceneList scene({model.design});
    try {
      getFaceDisplayNode(scene.head(), model.design, model.design->faces, FaceNodeOptions{});
      ADD_FAILURE() << "no fault for " << c.label;
    } catch (const FoldFault& fault) {
      EXPECT_STREQ(fault.label(), c.label);
      EXPECT_EQ(fault.code(), kFoldFaultCode);
    }
    EXPECT_EQ(model.design->faces->displayNode, nullptr);
    EXPECT_EQ(model.design->faces->tessellation, nullptr);
  }
}

}  // namespace face_display_test
}  // namespace
}  // namespace fold
