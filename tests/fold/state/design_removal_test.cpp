// Designs taken out of the scene: the sections of the rest renumbered, a
// copy taking over its removed source's geometry, mates, glue marks and the
// selection left without references to removed designs, and the undo step
// keeping what was removed.
#include "fold/state/design_removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/display_services.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/fold_sections.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {
namespace design_removal_test {

using engine::ItemTreeNode;

class DesignRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&workspace);
    newScene3D(&workspace.scene3d);
    workspace.root = engine::newNamedSectionNode("");
    unfolded = engine::defineSection(engine::newNamedSectionNode(""), "UNFOLDED", 300, workspace.root);
  }
  void TearDown() override {
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  // Designs 1..n; design k's section holds one line of length k (none for
  // the designs listed as empty).
  void addDesigns(int n, std::vector<int> empty = {}) {
    for (int k = 1; k <= n; ++k) {
      ItemTreeNode* section =
          engine::defineSection(engine::newNamedSectionNode(""), ("D" + std::to_string(k)).c_str(),
                                static_cast<int16_t>(10 * k), unfolded);
      if (std::find(empty.begin(), empty.end(), k) == empty.end()) {
        engine::Item* line = engine::makeLine({0, 0}, {static_cast<float>(k), 0});
        line->number = 100;
        engine::addItemToSection(line, section, nullptr);
      }
      SceneDesign* d = newDesign3D();
      d->sourceDesign = d;
      d->masterDesign = d;
      appendSceneDesign(&workspace, d);
    }
    bindDesignSections(&workspace);
  }
  Scene3D* scene() { return sceneOf(&workspace); }
  SceneDesign* design(int n) { return sceneDesignAt(scene(), n); }
  // The length of the line in section "D<k>", 0 when it has none, -1
  // without the section.
  float lineIn(int k, int16_t* number = nullptr) {
    ItemTreeNode* section = childNamed(unfolded, ("D" + std::to_string(k)).c_str());
    if (!section) return -1;
    if (number) *number = section->firstNumber;
    engine::Item* item = engine::findItem(section, 100);
    const engine::LineItem* line = engine::asLine(item);
    return line ? line->geometry.end.x : 0;
  }
  void select(SceneDesign* d) { toggleFoldSelection(&workspace, nullptr, d, nullptr, false, false); }

  engine::EngineContext workspace{engine::engineServices()};
  ItemTreeNode* unfolded = nullptr;
};

TEST_F(DesignRemoval, WithoutASelectionEveryDesignGoes) {
  addDesigns(3);
  EXPECT_EQ(deleteSceneDesigns(&workspace, nullptr, false, 0, kDetachRemoved), 3);
  EXPECT_EQ(scene()->designs, nullptr);
  EXPECT_EQ(scene()->designCount, 0);
  EXPECT_EQ(lineIn(1), -1);
  EXPECT_TRUE(engine::isNodeEmpty(unfolded));
}

// Removing design 2 of 4: the others are D1, D2, D3 in list order, numbered
// 10, 20, 30, each with its own geometry; no mate, mark or selection entry
// names the removed design.
TEST_F(DesignRemoval, TheRestAreRenumberedAndLetGoOfTheRemovedDesign) {
  addDesigns(4);
  SceneDesign* first = design(1);
  SceneDesign* gone = design(2);
  Mate* mate = newMate();
  mate->partnerDesign = gone;
  mate->state = 1;
  appendMate(first, mate);
  GlueMark* mark = newBlock<GlueMark>();
  mark->design = gone;
  scene()->glueLists[0] = mark;
  GlueMark* kept = newBlock<GlueMark>();
  kept->design = first;
  scene()->glueLists[1] = kept;
  select(gone);
  EXPECT_EQ(designSelectionState(&workspace, gone), 1);
  EXPECT_EQ(designSelectionState(&workspace, first), 0);

  EXPECT_EQ(deleteSceneDesigns(&workspace, nullptr, false, kFreeDesignSection, kDetachRemoved), 1);
  EXPECT_EQ(scene()->designCount, 3);
  const float lengths[] = {1, 3, 4};
  for (int k = 1; k <= 3; ++k) {
    int16_t number = 0;
    EXPECT_EQ(lineIn(k, &number), lengths[k - 1]) << k;
    EXPECT_EQ(number, 10 * k) << k;
    EXPECT_EQ(design(k)->section, childNamed(unfolded, ("D" + std::to_string(k)).c_str())) << k;
  }
  EXPECT_EQ(lineIn(4), -1);
  EXPECT_EQ(mate->partnerDesign, nullptr);
  EXPECT_EQ(mate->state, 0);
  EXPECT_EQ(scene()->glueLists[0], nullptr);
  EXPECT_EQ(scene()->glueLists[1], kept);
  EXPECT_EQ(scene()->selectedDesigns, nullptr);
}

// A pair between a removed design and a remaining one is recorded in the
// step: undoing the removal connects it again, redoing it opens it again.
TEST_F(DesignRemoval, TheStepConnectsTheRemovedDesignsPairsAgain) {
  for (const int32_t mode : {kDetachRemoved, kDisconnectPartners}) {
    addDesigns(2);
    SceneDesign* kept = design(1);
    SceneDesign* gone = design(2);
    Mate* here = newMate();
    Mate* there = newMate();
    appendMate(kept, here);
    appendMate(gone, there);
    here->design = kept;
    there->design = gone;
    here->kind = 3;
    there->kind = 1;
    here->partner = there;
    there->partner = here;
    here->partnerDesign = gone;
    there->partnerDesign = kept;
    here->state = there->state = 1;
    here->partnerSlots[1] = there;
    select(gone);
    StateSnapshot* step = beginUndoStep(scene(), kUndoRecording);
    ASSERT_EQ(deleteSceneDesigns(&workspace, step, false, kFreeDesignSection, mode), 1);
    EXPECT_EQ(here->state, 0) << mode;
    EXPECT_EQ(here->partner, nullptr) << mode;
    EXPECT_EQ(here->partnerSlots[1], nullptr) << mode;  // no slot names a removed mate
    ASSERT_NE(step->stepMates, nullptr) << mode;
    EXPECT_EQ(step->stepMates->mate, there);
    EXPECT_EQ(step->stepMates->partner, here);
    EXPECT_EQ(step->stepMates->released, 1);
    EXPECT_EQ(step->stepMates->next, nullptr);  // once, though the slot names it too
    (void)trimUndoSnapshots(&workspace);

    ASSERT_NE(applySnapshot(&workspace, kApplyUndo, nullptr), kApplyNothing);
    ASSERT_EQ(design(2), gone) << mode;
    EXPECT_EQ(here->state, 1) << mode;
    EXPECT_EQ(there->state, 1) << mode;
    EXPECT_EQ(here->partner, there) << mode;
    EXPECT_EQ(there->partner, here) << mode;

    ASSERT_NE(applySnapshot(&workspace, kApplyRedo, nullptr), kApplyNothing);
    EXPECT_EQ(design(2), nullptr) << mode;
    EXPECT_EQ(here->state, 0) << mode;
    EXPECT_EQ(here->partner, nullptr) << mode;
    (void)deleteSceneDesigns(&workspace, nullptr, false, kFreeDesignSection, kDetachRemoved);
  }
}

// A copy that shows its source's geometry takes it over when the source
// goes, and becomes the source of the other copies.
TEST_F(DesignRemoval, ACopyTakesOverTheGeometryOfItsRemovedSource) {
  addDesigns(3, {2, 3});
  SceneDesign* source = design(1);
  for (int k = 2; k <= 3; ++k) {
    design(k)->sourceDesign = source;
    design(k)->masterDesign = source;
  }
  select(source);
  StateSnapshot* step = newSnapshot();
  EXPECT_EQ(deleteSceneDesigns(&workspace, step, false, 0, kDisconnectPartners), 1);
  ASSERT_EQ(scene()->designCount, 2);
  EXPECT_EQ(lineIn(1), 1);
  EXPECT_EQ(lineIn(2), 0);
  EXPECT_EQ(design(1)->sourceDesign, design(1));
  EXPECT_EQ(design(2)->sourceDesign, design(1));
  EXPECT_EQ(design(2)->masterDesign, design(1));
  // The step keeps the removed design.
  EXPECT_EQ(step->removedDesigns, source);
  freeDesignList(step->removedDesigns, kFreeDesignSection);
  step->removedDesigns = nullptr;
  freeSnapshot(&step);
}

// Removing designs under a step records every dimension of the scene once,
// so that undoing the step gives each its contents back.
TEST_F(DesignRemoval, TheStepKeepsTheDimensionsAsTheyWere) {
  addDesigns(2);
  Dimension3D** tail = &scene()->dimensions;
  for (int16_t n = 1; n <= 2; ++n) {
    Dimension3D* d = newDimension3D();
    d->number = n;
    d->length = 10.0f * n;
    setDimensionText(d, n == 1 ? "Height" : "Width");
    *tail = d;
    tail = &d->next;
  }
  StateSnapshot* step = newSnapshot();
  recordDimensionInStep(step, scene()->dimensions, kRecordDimensionCopy);  // one already recorded
  select(design(2));
  EXPECT_EQ(deleteSceneDesigns(&workspace, step, false, 0, kDetachRemoved), 1);
  ASSERT_NE(step->dimensionChange, nullptr);
  std::vector<int> numbers;
  for (const Dimension3D* d = step->dimensionChange->changed; d; d = d->next) numbers.push_back(d->number);
  EXPECT_EQ(numbers, (std::vector<int>{1, 2}));
  // The live dimensions change; the step gives their contents back.
  scene()->dimensions->length = 99.0f;
  setDimensionText(scene()->dimensions->next, "Depth");
  EXPECT_TRUE(exchangeDimensions(&workspace, step));
  EXPECT_FLOAT_EQ(scene()->dimensions->length, 10.0f);
  EXPECT_STREQ(scene()->dimensions->next->text.data(), "Width");
  freeDesignList(step->removedDesigns, kFreeDesignSection);
  step->removedDesigns = nullptr;
  freeSnapshot(&step);
  // Without a step nothing is recorded, and nothing leaks.
  EXPECT_EQ(deleteSceneDesigns(&workspace, nullptr, false, kFreeDesignSection, kDetachRemoved), 1);
}

// Undoing the step that added a dimension takes it out of the scene into the
// step: the renderer's buffers go first, through the scene's display
// services, so that the step holds none and freeing it leaks nothing.
std::vector<Dimension3D*> releasedDimensions;

TEST_F(DesignRemoval, ADimensionLeavingTheSceneLetsItsBuffersGo) {
  releasedDimensions.clear();
  DisplayReleaseServices display;
  display.releaseDimensionBuffers = [](Dimension3D* dimension) {
    releasedDimensions.push_back(dimension);
    dimension->buffers = nullptr;
  };
  scene()->display = &display;
  Dimension3D* added = newDimension3D();
  added->number = 3;
  int token = 0;
  added->buffers = reinterpret_cast<render::DimensionBuffers*>(&token);
  scene()->dimensions = added;
  StateSnapshot* step = newSnapshot();
  recordDimensionInStep(step, added, kRecordDimensionNumber);
  EXPECT_TRUE(exchangeDimensions(&workspace, step));
  EXPECT_EQ(scene()->dimensions, nullptr);
  EXPECT_EQ(releasedDimensions, std::vector<Dimension3D*>{added});
  ASSERT_EQ(step->dimensionChange->removed, added);
  EXPECT_EQ(added->buffers, nullptr);
  freeSnapshot(&step);
  scene()->display = nullptr;
}

TEST_F(DesignRemoval, ListQueriesAndClearing) {
  addDesigns(2);
  select(design(2));
  EXPECT_EQ(isDesignInList(scene()->selectedDesigns, design(2)), 1);
  EXPECT_EQ(isDesignInList(scene()->selectedDesigns, design(1)), 0);
  design(2)->state[kStateSelection] = 1;
  clearDesignSelection(&scene()->selectedDesigns);
  EXPECT_EQ(scene()->selectedDesigns, nullptr);
  EXPECT_EQ(design(2)->state[kStateSelection], 0);
}

}  // namespace design_removal_test
}  // namespace
}  // namespace fold
