// The erect and mate commands as undo steps, and the recorders of a design's
// model and of a mate.
#include "fold/closures/erect_commands.h"

#include <gtest/gtest.h>

#include "fold/closure_styles/mate_step_recording.h"
#include "fold/model/mate.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/undo_steps.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace erect_commands_test {

class ErectCommands : public testing::SceneFixture {
 protected:
  int stepCount() {
    int n = 0;
    for (StateSnapshot* s = scene().undoSteps; s; s = s->next) ++n;
    return n;
  }
  Mate* mateOn(SceneDesign* d, int face, engine::Point2D anchor) {
    Mate* mate = newMate();
    mate->design = d;
    mate->face = getNthFace(d->faces, face);
    mate->anchor = anchor;
    mate->kind = 1;
    mate->items = testing::lines(1);
    appendMate(d, mate);
    addMateToFace(mate->face, mate);
    return mate;
  }
};

// With nothing selected the auto-bottom mate makes nothing and leaves no
// step; the erect command leaves at most its empty step and stops recording.
TEST_F(ErectCommands, NothingSelectedLeavesTheUndoListAsItWas) {
  (void)addDesign(3);
  EXPECT_EQ(mateAutoBottomUndoable(ws()), 0);
  EXPECT_EQ(stepCount(), 0);
  EXPECT_EQ(scene().undoRecordingMode, 0);
  erectDesignUndoable(ws(), kErectAutoBottomKind);
  EXPECT_LE(stepCount(), 1);
  EXPECT_EQ(scene().undoRecordingMode, 0);
}

TEST_F(ErectCommands, ADesignsModelGoesIntoTheRecordingStepOnly) {
  SceneDesign* design = addDesign(3);
  recordDesignInUndoStep(ws(), design);  // nothing records
  EXPECT_EQ(stepCount(), 0);

  UndoStepScope step(ws(), 1);
  ASSERT_NE(step.step(), nullptr);
  recordDesignInUndoStep(ws(), design);
  SceneDesign* other = addDesign(2);
  recordDesignInUndoStep(ws(), other);
  const SavedFoldModel* first = step.step()->foldModels;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->design, other);  // the newest at the front
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->design, design);
  int faces = 0;
  for (const Face* f = first->next->faces; f; f = f->nextFace) ++faces;
  EXPECT_EQ(faces, 3);
  (void)step.end();
}

TEST_F(ErectCommands, AMateIsRecordedOnceAndNotBesideItsTwin) {
  SceneDesign* design = addDesign(2);
  Mate* mate = mateOn(design, 1, {0.5f, 0.5f});
  Mate* twin = mateOn(design, 1, {0.502f, 0.499f});  // same face, coinciding anchor
  Mate* elsewhere = mateOn(design, 2, {0.5f, 0.5f});
  recordMateOnce(ws(), nullptr, mate, kMateStateMade, kRecordMateOnce);  // no step: nothing

  UndoStepScope step(ws(), 1);
  recordMateOnce(ws(), step.step(), mate, kMateStateMade, kRecordMateOnce);
  recordMateOnce(ws(), step.step(), mate, kMateStateMade, kRecordMateOnce);
  recordMateOnce(ws(), step.step(), twin, kMateStateMade, kRecordMateOnce);
  recordMateOnce(ws(), step.step(), elsewhere, kMateStateMade, kRecordMateOnce);
  int held = 0;
  bool hasMate = false, hasTwin = false, hasElsewhere = false;
  for (const MateState* s = step.step()->mateStates; s; s = s->next) {
    ++held;
    hasMate |= s->mate == mate;
    hasTwin |= s->mate == twin;
    hasElsewhere |= s->mate == elsewhere;
  }
  EXPECT_EQ(held, 2);
  EXPECT_TRUE(hasMate);
  EXPECT_FALSE(hasTwin);
  EXPECT_TRUE(hasElsewhere);
  (void)step.end();
}

}  // namespace erect_commands_test
}  // namespace
}  // namespace fold
