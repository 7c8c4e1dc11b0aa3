#pragma once
// A workspace with a 3D scene for the fold tests, and designs of faces and
// folds placed in it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/context/workspace.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold::testing {

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override { newScene3D(&workspace->scene3d); }
  // The faces' outlines belong to the sections in a real design; here the
  // fixture keeps them.
  ~SceneFixture() override {
    for (engine::Item*& outline : outlines_) engine::freeItemList(&outline);
  }

  Scene3D& scene() { return *sceneOf(workspace.get()); }
  engine::EngineContext* ws() { return workspace.get(); }

  // A design of `faces` faces in a row along x (face n spans n - 1 to n),
  // with a fold between each two along x = n from y = 0 to 1, appended to
  // the scene; the first face is its base face.
  SceneDesign* addDesign(int faces = 2) {
    SceneDesign* design = newDesign3D();
    design->masterDesign = design;
    for (int n = 0; n < faces; ++n) {
      Face* face = appendNewFace(&design->faces);
      face->outline = squareAt(float(n));
      outlines_.push_back(face->outline);
    }
    design->baseFace = design->faces;
    Fold** order = &design->foldOrder;
    Fold** list = &design->folds;
    Face* face = design->faces;
    for (int n = 1; n < faces; ++n, face = face->nextFace) {
      Fold* fold = newFold();
      fold->design = design;
      fold->face1 = face;
      fold->face2 = face->nextFace;
      fold->angle = kFlatFoldAngle;
      fold->middle = {float(n), 0.5f};
      fold->start = {float(n), 0.0f};
      fold->end = {float(n), 1.0f};
      fold->direction = {0.0f, 1.0f};
      *list = fold;
      list = &fold->nextFold;
      *order = fold;
      order = &fold->nextInOrder;
    }
    appendSceneDesign(workspace.get(), design);
    return design;
  }

  static Fold* foldAt(SceneDesign* design, int n) {
    Fold* fold = design->foldOrder;
    for (int i = 1; fold && i < n; ++i) fold = fold->nextInOrder;
    return fold;
  }

  // The outline of the unit square from (x, 0).
  static engine::Item* squareAt(float x) { return testkit::square(x, 0, 1, false, testkit::kMadeLineType); }

  // For operations that replace a face's outline: the fixture stops owning
  // the outline (the operation frees it), and owns the new one.
  void forgetOutline(const engine::Item* outline) {
    for (engine::Item*& held : outlines_)
      if (held == outline) held = nullptr;
  }
  void keepOutline(engine::Item* outline) { outlines_.push_back(outline); }

  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());

 private:
  std::vector<engine::Item*> outlines_;
};

// The length of a snapshot list.
inline int countSnapshots(const StateSnapshot* first) {
  int n = 0;
  for (const StateSnapshot* s = first; s; s = s->next) ++n;
  return n;
}

}  // namespace fold::testing
