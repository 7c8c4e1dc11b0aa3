// The normals of the selected solid models made again as one undo step:
// each model once, only the named meshes when the selection names meshes,
// nothing without a selected model.
#include "render/meshes/recalculated_normals.h"

#include <gtest/gtest.h>

#include "fold/model/fold.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "tests/fold/scene_fixture.h"
#include "tests/render/mesh_fixture.h"

namespace render {
namespace {
namespace recalculated_normals_test {

class RecalculatedNormals : public fold::testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    model = fold::newSceneModel(ws());
    first = render_test::makeCube();
    second = render_test::makeCube();
    first->nextMesh = second;
    model->meshes = first;
    a = addDesign(1);
    b = addDesign(1);
    a->solidModel = model;
    b->solidModel = model;  // both show the one model
  }
  void select(fold::SceneDesign* design, fold::Mesh* mesh = nullptr) {
    fold::FoldSelectionEntry* entry = fold::newSelectionEntry();
    entry->design = design;
    entry->mesh = mesh;
    fold::FoldSelectionEntry** slot = &scene().selectedDesigns;
    while (*slot) slot = &(*slot)->nextGroup;
    *slot = entry;
  }
  static int changed(const fold::StateSnapshot* step) {
    int n = 0;
    for (const fold::MeshEntry* e = step ? step->changedMeshes : nullptr; e; e = e->next) ++n;
    return n;
  }
  fold::SolidModel* model = nullptr;
  fold::Mesh* first = nullptr;
  fold::Mesh* second = nullptr;
  fold::SceneDesign* a = nullptr;
  fold::SceneDesign* b = nullptr;
};

TEST_F(RecalculatedNormals, NothingSelectedDoesNothing) {
  EXPECT_EQ(recalculateNormals(ws(), false), 0);
  EXPECT_EQ(scene().undoSteps, nullptr);
}

TEST_F(RecalculatedNormals, EachSelectedModelIsTreatedOnceInOneStep) {
  select(a);
  select(b);
  EXPECT_EQ(recalculateNormals(ws(), true), 2);  // counting only: entries with a model
  EXPECT_EQ(scene().undoSteps, nullptr);
  EXPECT_EQ(first->normals, nullptr);

  EXPECT_EQ(recalculateNormals(ws(), false), 1);
  ASSERT_NE(first->normals, nullptr);
  ASSERT_NE(second->normals, nullptr);
  EXPECT_EQ(first->vertexCount, 24);  // the cube's corners split by face
  ASSERT_NE(scene().undoSteps, nullptr);
  EXPECT_EQ(changed(scene().undoSteps), 0);  // no normals before, nothing to keep
  EXPECT_EQ(scene().undoRecordingMode, 0);

  // Made again: the old normals are kept in the new step, each mesh once.
  EXPECT_EQ(recalculateNormals(ws(), false), 1);
  EXPECT_EQ(changed(scene().undoSteps), 2);
}

TEST_F(RecalculatedNormals, ANamedMeshIsTheOnlyOneTreated) {
  select(a);
  EXPECT_EQ(recalculateNormals(ws(), false), 1);
  const float* before = second->normals;
  fold::FoldSelectionEntry* group = scene().selectedDesigns;
  fold::FoldSelectionEntry* member = fold::newSelectionEntry();
  member->design = a;
  member->mesh = first;
  group->nextMember = member;
  EXPECT_EQ(recalculateNormals(ws(), false), 1);
  EXPECT_EQ(changed(scene().undoSteps), 1);
  EXPECT_EQ(scene().undoSteps->changedMeshes->mesh, first);
  EXPECT_EQ(second->normals, before);  // left alone
}

}  // namespace recalculated_normals_test
}  // namespace
}  // namespace render
