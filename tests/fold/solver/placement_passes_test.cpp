// The passes that place faces again across the folds of a design and of the
// scene, and the item-number step of the scene's section.
#include "fold/solver/placement_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/creases/fold_stack.h"
#include "fold/mesh/bend_split.h"
#include "fold/model/display_node.h"
#include "fold/model/edge_table.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/closure_tables.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/placement/solver_closure_hooks.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace placement_passes_test {

using engine::Point2D;
using engine::Point3D;

constexpr float kQuarterTurn = 1.5707964f;

class PlacementPasses : public testing::SceneFixture {
 protected:
  // Three unit faces in a row, each fold turned a quarter, the middle fold
  // (between faces 2 and 3) broken.
  SceneDesign* strip() {
    SceneDesign* d = addDesign(3);
    int n = 1;
    for (Fold* f = d->foldOrder; f; f = f->nextInOrder, ++n) {
      f->nearFace = f->face1;
      f->farFace = f->face2;
      f->start = {float(n), 0};
      f->end = {float(n), 1};
      f->direction = {0, 1};
      f->angle = kQuarterTurn;
    }
    foldAt(d, 2)->broken = kBrokenFold;
    return d;
  }
  static engine::Point3D at(const Face* face, engine::Point2D p) {
    engine::Point3D q;
    engine::transformPoint2DTo3D(p, face->frame, &q);
    return q;
  }
};

TEST_F(PlacementPasses, TheScenePassFollowsTreeFoldsAndSkipsBrokenOnes) {
  SceneDesign* a = strip();
  SceneDesign* b = strip();
  placeSceneFolds(ws());
  for (SceneDesign* d : {a, b}) {
    Face* second = d->faces->nextFace;
    Face* third = second->nextFace;
    // The second face stands up from the fold line x = 1: its far edge is
    // off the plane by one, the third face is where it was.
    EXPECT_NEAR(std::fabs(at(second, {2, 0}).z), 1.0f, testkit::kComputedTolerance);
    EXPECT_NEAR(at(second, {1, 0}).z, 0.0f, testkit::kRoundingTolerance);
    EXPECT_EQ(at(third, {3, 0}).x, 3.0f);
    EXPECT_EQ(at(third, {3, 0}).z, 0.0f);
  }
}

TEST_F(PlacementPasses, ADesignPlacedByItsGussetDataIsLeftAlone) {
  SceneDesign* d = strip();
  SolverClosureHooks hooks = solverClosureHooks();
  hooks.placedByGusset = [](engine::EngineContext*, SceneDesign*) { return true; };
  const ClosureTables own{.solver = &hooks};
  d->closureTables = &own;
  placeSceneFolds(ws());
  refreshDesignPlacement(ws(), d);
  EXPECT_EQ(at(d->faces->nextFace, {2, 0}).z, 0.0f);
  d->closureTables = nullptr;
  refreshDesignPlacement(ws(), d);
  EXPECT_NEAR(std::fabs(at(d->faces->nextFace, {2, 0}).z), 1.0f, testkit::kComputedTolerance);
}

TEST_F(PlacementPasses, TheItemNumberStepFollowsTheFirstNumber) {
  int16_t step = 0;
  EXPECT_FALSE(sceneItemNumberStep(ws(), &step));  // no section
  EXPECT_EQ(step, 10);
  struct Case {
    std::vector<int16_t> numbers;
    int16_t step;
  };
  for (const Case& c : {Case{{1, 2, 3}, 1}, Case{{10, 20}, 10}}) {
    engine::testing::TreeWorkspace t;
    for (int16_t n : c.numbers) t.add(engine::testing::numberedLine(n));
    scene().sceneSection = t.root();
    EXPECT_EQ(sceneItemNumberStep(ws(), &step), c.step == 1);
    EXPECT_EQ(step, c.step);
    scene().sceneSection = nullptr;
  }
}

// The faces of a placed design share the vertices of their meshes once the
// design asks for its shared points again (a face was split with its
// bends): the pass that rebuilds the faces finds the groups and welds them,
// and keeps welding while they are built.
TEST_F(PlacementPasses, RebuiltFacesWeldTheVerticesTheyShareOnceAsked) {
  SceneDesign* d = strip();
  foldAt(d, 2)->broken = 0;
  d->built = 1;
  // Faces 1 and 2 meet at the corner (1, 1) where the folds at x = 1 and
  // x = 2 (as the tables name them) meet; face 2's vertex lies 0.02 up the
  // fold line, so it stays on the line however the face turns.
  const Point3D corners[] = {{1, 1, 0}, {1, 1.02f, 0}, {3, 0, 0}};
  int n = 0;
  for (Face* face = d->faces; face; face = face->nextFace, ++n) {
    FaceEdgeTable* table = newFaceEdgeTable(1, 1, 2);
    table->folds[0] = foldAt(d, 1);
    table->folds[1] = foldAt(d, 2);
    table->owner = d;
    table->points[0] = n < 2 ? Point2D{1, 1} : Point2D{3, 0};
    table->entries[0].pointIndex = 0;
    table->entries[0].foldIndex = 0;
    table->entries[0].secondFoldIndex = n < 2 ? 1 : -1;
    face->edgeTable = table;
    FaceDisplayNode* node = newFaceDisplayNode();
    node->tessellation = newFaceTessellation();
    node->tessellation->pointsPerLayer = 1;
    node->tessellation->vertexCount = 1;
    node->vertices = newArray<float>(3);
    node->vertices[0] = corners[n].x;
    node->vertices[1] = corners[n].y;
    node->vertices[2] = corners[n].z;
    face->displayNode = node;
  }
  auto vertex = [](const Face* face) {
    const float* v = face->displayNode->vertices;
    Point3D p{v[0], v[1], v[2]};
    engine::transformPoint3D(p, face->frame, &p);
    return p;
  };
  Face* first = d->faces;
  Face* second = first->nextFace;
  // Not asked: nothing is welded.
  EXPECT_EQ(rebuildDesignFaces(ws(), d), 0);
  EXPECT_NEAR(vertex(second).y, 1.02f, 1e-6f);
  d->state[kStateBendPointsStale] = 1;
  EXPECT_EQ(rebuildDesignFaces(ws(), d), 0);
  EXPECT_EQ(d->state[kStateBendPointsStale], 2);
  for (const Face* face : {first, second}) {
    const Point3D p = vertex(face);
    EXPECT_NEAR(p.x, 1.0f, testkit::kRoundingTolerance);
    EXPECT_NEAR(p.y, 1.01f, testkit::kRoundingTolerance);
    EXPECT_NEAR(p.z, 0.0f, testkit::kRoundingTolerance);
  }
  // Moved apart again, the next rebuild and the placement of all faces weld
  // them with the groups they have.
  second->displayNode->vertices[1] = 1.03f;
  (void)rebuildDesignFaces(ws(), d);
  EXPECT_NEAR(vertex(first).y, 1.02f, testkit::kRoundingTolerance);
  first->displayNode->vertices[1] = 1.0f;
  placeAllFaces(ws(), d);
  EXPECT_NEAR(vertex(first).y, 1.01f, testkit::kRoundingTolerance);
  EXPECT_NEAR(vertex(second).y, 1.01f, testkit::kRoundingTolerance);
  for (Face* face = d->faces; face; face = face->nextFace) {
    freeFaceTessellation(&face->displayNode->tessellation);
    freeFaceDisplayNode(fold::DisplayReleaseServices{}, &face->displayNode);
  }
}

}  // namespace placement_passes_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace placement_passes_test {

class CurvedFoldPasses : public PlacementPasses {
 protected:
  static inline std::vector<std::string> calls;
  static inline bool frozen = false;
  static CurvedFoldServices recording() {
    calls.clear();
    frozen = false;
    CurvedFoldServices s;
    s.updateCurveExtras = [](engine::EngineContext*, SceneDesign*) { calls.push_back("extras"); };
    s.placementFrozen = [](engine::EngineContext*) { return frozen; };
    s.prepareFacePlacement = [](engine::EngineContext*, SceneDesign*) { calls.push_back("prepare"); };
    s.applyFoldAngle = [](engine::EngineContext*, SceneDesign*, Fold*) { calls.push_back("angle"); };
    return s;
  }
};

TEST_F(CurvedFoldPasses, AnglesAreConvertedByTheirCode) {
  struct Case {
    int16_t code;
    float angle;
    float converted;
  } cases[] = {
      {0, 5.0f, 5.0f},           // kept, not reduced
      {1, 1.0f, -1.0f},          // negated
      {2, 3.0f, -0.14159265f},   // 3 + pi reduced into (-pi, pi]
      {3, 1.0f, 2.14159265f},    // pi minus it
      {7, -1.0f, -2.14159265f},  // pi + 1 reduced
  };
  for (const Case& c : cases)
    EXPECT_NEAR(convertFourFoldAngle(c.code, c.angle), c.converted, testkit::kRoundingTolerance) << c.code;
}

TEST_F(CurvedFoldPasses, FourAnglesGoToTheirFoldsOrDrivenObjectsThenTheDesignIsPlaced) {
  const CurvedFoldServices curved = recording();
  SceneDesign* d = strip();
  Fold* first = foldAt(d, 1);
  Fold* third = foldAt(d, 2);
  third->angle = 0.5f;
  float drivenAngle = 0.0f;
  FourFoldAngle entries[4];
  entries[0] = {first, d, nullptr, nullptr, 3, kQuarterTurn};  // pi minus a quarter turn: a quarter turn
  entries[1] = {third, d, &drivenAngle, [](void* p, float a) { *static_cast<float*>(p) = a; }, 2, 3.0f};
  applyFourFoldAngles(ws(), entries, d, d, nullptr, curved);
  EXPECT_NEAR(first->angle, kQuarterTurn, testkit::kRoundingTolerance);
  EXPECT_EQ(first->marked, 1);
  EXPECT_NEAR(drivenAngle, -0.14159265f, testkit::kRoundingTolerance);
  EXPECT_EQ(third->angle, 0.5f);  // the driven object took its angle
  EXPECT_EQ(third->marked, 0);
  // Design b is design a: it is solved once.
  EXPECT_EQ(calls, (std::vector<std::string>{"angle", "extras", "prepare"}));
  EXPECT_NEAR(std::fabs(at(d->faces->nextFace, {2, 0}).z), 1.0f, testkit::kComputedTolerance);
}

TEST_F(CurvedFoldPasses, AFrozenPlacementStopsAfterTheCurveExtras) {
  const CurvedFoldServices curved = recording();
  SceneDesign* d = strip();
  frozen = true;
  resolveCurvedFolds(ws(), d, 1, curved);
  EXPECT_EQ(calls, (std::vector<std::string>{"extras"}));
  EXPECT_EQ(at(d->faces->nextFace, {2, 0}).z, 0.0f);
}

}  // namespace placement_passes_test
}  // namespace
}  // namespace fold
