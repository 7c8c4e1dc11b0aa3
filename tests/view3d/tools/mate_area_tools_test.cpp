// The mate-area tools' engine side on the sample carton folded to right
// angles: mates drawn as squares round the centre of a face seen whole are
// hovered, clicked, connected as far as they can be, and deleted with the
// mates tied to them, each change one undo step.
#include "view3d/tools/mate_area_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "fold/extents/scene_extents.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/bend_selection.h"
#include "fold/model/mate.h"
#include "fold/model/snapshot.h"
#include "fold/undo/undo_steps.h"
#include "tests/render/folded_carton.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/scene_pick.h"

namespace render {
namespace {
namespace mate_area_tools_test {

int countSteps(const fold::Scene3D* scene) {
  int n = 0;
  for (const fold::StateSnapshot* s = scene->undoSteps; s; s = s->next) ++n;
  return n;
}

bool holds(const fold::Mate* list, const fold::Mate* mate, bool viaFace) {
  for (const fold::Mate* m = list; m; m = viaFace ? m->nextInFace : m->nextInDesign)
    if (m == mate) return true;
  return false;
}

class MateAreaTools : public FoldedCarton {
 protected:
  void SetUp() override {
    FoldedCarton::SetUp();
    if (HasFatalFailure()) return;
    // The first face whose centre's window point picks that face.
    for (fold::Face* f = design->faces; f && !face; f = f->nextFace) {
      float sx = 0, sy = 0;
      projectToScreen(view.view3d.camera, nullptr, fold::getFaceCentre3D(f), &sx, &sy);
      fold::Mesh* mesh = nullptr;
      fold::Face* hit = nullptr;
      int32_t polygon = 0;
      const int px = static_cast<int>(std::lround(sx)), py = static_cast<int>(std::lround(sy));
      if (pickSceneDesign(&ws, &view, px, py, 1.0f, &mesh, &hit, &polygon, nullptr) == design && hit == f) {
        face = f;
        x = px;
        y = py;
      }
    }
    ASSERT_NE(face, nullptr);
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    centre = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  }
  void TearDown() override {
    freeMateToolState(&ws);
    freeDeleteMateState(&ws);
    setMateToolMode(&ws, 0);
    FoldedCarton::TearDown();
  }
  // A square mate 30 a side round the face's centre, on both board sides'
  // reach (kind 1, side 1), made or open.
  fold::Mate* addMate(int16_t state, int16_t kind = 1) {
    fold::Mate* mate = fold::newMate();
    mate->kind = kind;
    mate->sideFlag = 0;
    mate->state = state;
    mate->design = design;
    mate->face = face;
    const engine::Point2D c = centre;
    const engine::Point2D corners[] = {
        {c.x - 15, c.y - 15}, {c.x + 15, c.y - 15}, {c.x + 15, c.y + 15}, {c.x - 15, c.y + 15}};
    for (int i = 0; i < 4; ++i)
      engine::appendItem(&mate->items, engine::makeLine(corners[i], corners[(i + 1) % 4]));
    fold::appendMate(design, mate);
    fold::addMateToFace(face, mate);
    return mate;
  }

  fold::Face* face = nullptr;
  int x = 0;
  int y = 0;
  engine::Point2D centre;
};

TEST_F(MateAreaTools, TheHoverAnswersOnlyInMateToolMode) {
  fold::Mate* made = addMate(1);
  uint8_t changed = 9;
  EXPECT_EQ(glueFacesHover(&ws, &view, x, y, 2.0f, &changed), kGlueNothing);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(mateToolStateOf(scene), nullptr);
  setMateToolMode(&ws, 1);
  EXPECT_EQ(mateToolMode(scene), 1);
  // A made mate under the pointer: 2, the preview off.
  EXPECT_EQ(glueFacesHover(&ws, &view, x, y, 2.0f, &changed), kGlueAlreadyMated);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(scene->matePreviewOn, 0);
  EXPECT_EQ(glueFacesHover(&ws, &view, x, y, 2.0f, &changed), kGlueAlreadyMated);
  EXPECT_EQ(changed, 0);
  // An open one with nothing waiting: 0, highlighted as the one under the
  // pointer.
  made->state = 0;
  EXPECT_EQ(glueFacesHover(&ws, &view, -500, -500, 2.0f, &changed), kGlueNothing);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(glueFacesHover(&ws, &view, x, y, 2.0f, &changed), kGlueNothing);
  EXPECT_EQ(made->pickFlag, 1);
  // Moving off forgets the highlight; leaving the mode clears them all.
  EXPECT_EQ(glueFacesHover(&ws, &view, -500, -500, 2.0f, &changed), kGlueNothing);
  EXPECT_EQ(made->pickFlag, 0);
  made->pickFlag = 2;
  setMateToolMode(&ws, 0);
  EXPECT_EQ(made->pickFlag, 0);
}

TEST_F(MateAreaTools, AMateWithoutPartnerWaitsAndTheSameOneAgainIsRefused) {
  fold::Mate* made = addMate(1);
  EXPECT_EQ(glueFacesApply(&ws, &view, nullptr, -500, -500, 2.0f), kGlueNothing);
  EXPECT_EQ(glueFacesApply(&ws, &view, nullptr, x, y, 2.0f), kGlueAlreadyMated);
  made->state = 0;
  // No partner anywhere: the connection fails (3), the step is dropped and
  // the mate waits for its target, its design selected.
  EXPECT_EQ(glueFacesApply(&ws, &view, nullptr, x, y, 2.0f), kGlueNoTarget);
  EXPECT_EQ(countSteps(scene), 0);
  MateToolState* state = mateToolStateOf(scene);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->firstMate, made);
  EXPECT_EQ(state->groupCount, 1);
  EXPECT_EQ(state->firstResult, kGlueNoTarget);
  EXPECT_EQ(design->state[fold::kStateSelection], 1);
  // The waiting mate clicked again: 9, nothing changes.
  EXPECT_EQ(glueFacesApply(&ws, &view, nullptr, x, y, 2.0f), kGlueKindsDiffer);
  EXPECT_EQ(mateToolStateOf(scene)->firstMate, made);
  EXPECT_EQ(countSteps(scene), 0);
  // The end of the pick frees the record and the selection.
  freeMateToolState(&ws);
  EXPECT_EQ(mateToolStateOf(scene), nullptr);
  EXPECT_EQ(design->state[fold::kStateSelection], 0);
}

TEST_F(MateAreaTools, DeletingAMateIsOneUndoStep) {
  fold::Mate* mate = addMate(0);
  uint8_t changed = 0;
  // The hover highlights it and answers that it goes alone.
  EXPECT_EQ(deleteMateAt(&ws, &view, nullptr, x, y, 2.0f, false, &changed), kDeleteOne);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(mate->pickFlag, 1);
  EXPECT_EQ(deleteMateAt(&ws, &view, nullptr, x, y, 2.0f, false, &changed), kDeleteOne);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(deleteMateAt(&ws, &view, nullptr, -500, -500, 2.0f, false, &changed), kDeleteNothing);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(mate->pickFlag, 0);
  EXPECT_EQ(deleteMateStateOf(scene)->affectedCount, 0);
  // The click takes it off its design and face into one undo step...
  EXPECT_EQ(deleteMateAt(&ws, &view, nullptr, x, y, 2.0f, true, &changed), kDeleteOne);
  EXPECT_FALSE(holds(design->mates, mate, false));
  EXPECT_FALSE(holds(face->mates, mate, true));
  EXPECT_EQ(countSteps(scene), 1);
  EXPECT_EQ(deleteMateAt(&ws, &view, nullptr, x, y, 2.0f, false, &changed), kDeleteNothing);
  // ...which Undo puts back.
  EXPECT_NE(fold::applySnapshot(&ws, fold::kApplyUndo, nullptr), fold::kApplyNothing);
  EXPECT_TRUE(holds(design->mates, mate, false));
  EXPECT_TRUE(holds(face->mates, mate, true));
}

TEST_F(MateAreaTools, AMadeMateTakesItsMadeSlotPartnersWithIt) {
  fold::Mate* mate = addMate(1, 4);
  fold::Mate* partner = addMate(1, 4);
  fold::Mate* open = addMate(0, 4);
  mate->partnerSlots[0] = mate;
  mate->partnerSlots[1] = partner;
  mate->partnerSlots[2] = open;
  std::vector<fold::Mate*> list;
  EXPECT_EQ(collectMatesToDelete(&ws, mate, &list), 1);
  EXPECT_EQ(list, (std::vector<fold::Mate*>{mate, partner}));
  // An open mate brings nothing.
  EXPECT_EQ(collectMatesToDelete(&ws, open, &list), 1);
  EXPECT_EQ(list, (std::vector<fold::Mate*>{open}));
  // A mate on no design: itself alone, 0.
  fold::Mate loose;
  EXPECT_EQ(collectMatesToDelete(&ws, &loose, &list), 0);
  EXPECT_EQ(list.size(), 1u);
  for (fold::Mate* m : {mate, partner, open}) m->partnerSlots = {};
}

// Ending the bend-panel selection takes every chosen face and hardware
// panel out of it, once.
TEST_F(MateAreaTools, TheBendPanelSelectionIsReleasedWhole) {
  EXPECT_EQ(releaseBendPanelSelection(&ws), 0);
  fold::appendBendSelection(design, face, &scene->bendSelection)->regions = 1;
  fold::appendBendSelection(design, face->nextFace, &scene->bendSelection)->regions = 3;
  scene->hardwareSelection.push_back({design, 1, 0});
  scene->redrawRequested = 0;
  EXPECT_EQ(releaseBendPanelSelection(&ws), 1);
  EXPECT_EQ(scene->bendSelection, nullptr);
  EXPECT_TRUE(scene->hardwareSelection.empty());
  EXPECT_EQ(scene->redrawRequested, 1);
  EXPECT_EQ(releaseBendPanelSelection(&ws), 0);
  // Hardware panels alone are a selection too.
  scene->hardwareSelection.push_back({design, 2, 0});
  EXPECT_EQ(releaseBendPanelSelection(&ws), 1);
  EXPECT_TRUE(scene->hardwareSelection.empty());
}

}  // namespace mate_area_tools_test
}  // namespace
}  // namespace render
