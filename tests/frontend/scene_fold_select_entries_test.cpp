// The select tools' entries on the sample carton folded to right angles: a
// click on a fold line toggles it in the fold selection and answers its
// design's group, a click on the design selects the design; and the
// fold-angle entry turning the selection through a drag records one undo
// step, which brings the angles back.
#include "frontend/scene_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fold/history/apply_snapshot.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/fold_angle_solver.h"
#include "frontend/fold_tool_entries.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/fold_picking.h"

namespace {
namespace scene_fold_select_entries_test {

class SceneFoldSelect : public render::FoldedCarton {
 protected:
  int undoSteps() const {
    int n = 0;
    for (const fold::StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
    return n;
  }
  // A fold whose screen middle picks that fold.
  fold::Fold* pickedFold(int32_t* x, int32_t* y) {
    for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      engine::Point2D a, b;
      if (!f->farFace || !fold::foldIsPickable(f) ||
          render::foldHandleScreenPoints(view.view3d.camera, design, f, &a, &b) == render::kPickMiss)
        continue;
      *x = static_cast<int32_t>(std::lround((a.x + b.x) / 2));
      *y = static_cast<int32_t>(std::lround((a.y + b.y) / 2));
      fold::SceneDesign* d = nullptr;
      fold::Fold* picked = nullptr;
      render::pickFold(&ws, view.view3d.camera, static_cast<float>(*x), static_cast<float>(*y), 4.0f, 0.0f, false,
                       &d, &picked);
      if (picked == f) return f;
    }
    return nullptr;
  }
};

TEST_F(SceneFoldSelect, AClickOnAFoldTogglesItAndAnswersTheGroup) {
  int32_t x = 0, y = 0;
  fold::Fold* f = pickedFold(&x, &y);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(engine::engineSelectSceneFold(&ws, &view, x, y, 0), 1);
  EXPECT_TRUE(fold::isFoldSelected(scene->foldSelection, f));
  EXPECT_EQ(engine::engineSelectSceneFold(&ws, &view, x, y, 0), 0);  // out again: no group left
  EXPECT_EQ(scene->foldSelection, nullptr);
  EXPECT_EQ(engine::engineSelectSceneFold(&ws, &view, -500, -500, 0), 0);
  EXPECT_EQ(engine::engineSelectSceneFold(&ws, nullptr, x, y, 0), 0);
  // The select tool's fold-group mode toggles the same fold.
  EXPECT_EQ(engine::engineSelectSceneDesign(&ws, &view, x, y, engine::kSelectSceneFoldGroup), fold::kFoldAdded);
  EXPECT_EQ(engine::engineSelectSceneDesign(&ws, &view, x, y, engine::kSelectSceneFoldGroup),
            fold::kFoldRemoved);
  // "All folds": every fold of the class goes in with the one clicked.
  EXPECT_EQ(engine::engineSelectSceneFold(&ws, &view, x, y, 1), 1);
  EXPECT_GT(fold::selectedFoldCount(*scene), 1);
}

TEST_F(SceneFoldSelect, AClickOnTheDesignSelectsIt) {
  int32_t x = 0, y = 0;
  ASSERT_NE(pickedFold(&x, &y), nullptr);
  // Somewhere on the faces round the fold line.
  bool hit = false;
  for (int dy = -40; dy <= 40 && !hit; dy += 4)
    for (int dx = -40; dx <= 40 && !hit; dx += 4) {
      const int32_t r = engine::engineSelectSceneDesign(&ws, &view, x + dx, y + dy, engine::kSelectSceneDesignClick);
      if (r == 0) continue;
      hit = true;
      EXPECT_EQ(r, 1);
      ASSERT_NE(scene->selectedDesigns, nullptr);
      EXPECT_EQ(scene->selectedDesigns->design, design);
    }
  EXPECT_TRUE(hit);
  EXPECT_EQ(engine::engineSelectSceneDesign(&ws, &view, -500, -500, engine::kSelectSceneDesignClick), 0);
}

TEST_F(SceneFoldSelect, ADragTurnsTheSelectionInOneUndoStep) {
  int32_t x = 0, y = 0;
  fold::Fold* f = pickedFold(&x, &y);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(engine::engineSelectSceneFold(&ws, &view, x, y, 0), 1);
  const float before = f->angle;
  const int steps = undoSteps();
  for (float tool : {30.0f, 40.0f, 50.0f})
    (void)engine::engineSetSelectedFoldAngle(&ws, &view, tool, engine::kFoldPreview);
  (void)engine::engineSetSelectedFoldAngle(&ws, &view, 60.0f, engine::kFoldFinal);
  // 60 on the tools' scale is 120 between the faces.
  EXPECT_NEAR(std::fabs(f->angle), 120.0f * 0.01745329f, 1e-5f);
  EXPECT_EQ(undoSteps(), steps + 1);
  EXPECT_EQ(view.foldDragState, 0);
  EXPECT_NE(fold::applySnapshot(&ws, fold::kApplyUndo, nullptr), fold::kApplyNothing);
  EXPECT_NEAR(f->angle, before, 1e-5f);
  // A preview at the angle the selection already has changes nothing.
  const int now = undoSteps();
  f->angle = engine::facesDegreesOfToolAngle(45.0f) * 0.01745329f * (f->reversed ? -1.0f : 1.0f);
  EXPECT_EQ(engine::engineSetSelectedFoldAngle(&ws, &view, 45.0f, engine::kFoldPreview), fold::kSolveNothing);
  EXPECT_EQ(undoSteps(), now);
  EXPECT_EQ(view.foldDragState, 0);
}

}  // namespace scene_fold_select_entries_test
}  // namespace
