// Links between copies and their master: rebuilding them from numbers,
// moving the master role to the first copy, mate reference renaming, shared
// sections, and the numbers of copies, output and dimensions.
#include "fold/scene/copy_links.h"

#include <gtest/gtest.h>

#include "engine/base/item.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lookups.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace copy_links_test {

// Designs are numbered from 1 while the tests' vectors count from 0, so d[2] is design 3 and its
// section is "D3".
class CopyLinks : public testing::SceneFixture {
 protected:
  // n designs with their "D%d" sections; the listed ones hold a drawing.
  std::vector<SceneDesign*> designsWithSections(int n, std::vector<int> drawn) {
    // A helper that returns a value can use only the EXPECT macros, since a failed ASSERT returns
    // without one. A failed setup is therefore recorded and the test runs on.
    EXPECT_TRUE(initFoldSectionTree(ws(), false));
    std::vector<SceneDesign*> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(addDesign(1));
      EXPECT_NE(addDesignSection(ws(), out.back()), nullptr);
    }
    // The list holds design numbers, so 1 is taken off for the index. Each must lie between 1 and
    // n.
    for (int i : drawn) drawInto(out[size_t(i - 1)]->section);
    return out;
  }
  void drawInto(engine::ItemTreeNode* section) {
    engine::Item* line = engine::makeLine({0, 0}, {1, 0});
    engine::insertItemInSection(ws(), line, section, nullptr);
  }
  // Looks the section up by name each time, so a check sees what now stands under "D<n>" and not
  // what a design's own pointer says.
  engine::ItemTreeNode* drawing(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "D%d", n);
    return engine::lookupSection(ws(), scene().sceneSection, name);
  }
};

TEST_F(CopyLinks, MasterNumbersAreCheckedAndAnEmptyMasterFallsBackToTheHighestAccepted) {
  // Only design 1 is drawn. That leaves design 4's section empty, which is what makes design 3's
  // link to it fall back.
  std::vector<SceneDesign*> d = designsWithSections(5, {1});
  d[0]->masterNumber = 1;
  d[1]->masterNumber = 1;  // a copy of design 1
  d[2]->masterNumber = 4;  // design 4's section is empty: design 1 instead
  d[3]->masterNumber = 9;  // no such design: its own master
  d[4]->masterNumber = 1;
  d[4]->copyKind = 3;      // another kind: its own master
  resolveSourceLinks(ws());
  EXPECT_EQ(d[0]->masterDesign, d[0]);
  EXPECT_EQ(d[1]->masterDesign, d[0]);
  EXPECT_EQ(d[2]->masterDesign, d[0]);
  EXPECT_EQ(d[2]->masterNumber, 1);
  EXPECT_EQ(d[3]->masterDesign, d[3]);
  EXPECT_EQ(d[3]->masterNumber, 4);
  EXPECT_EQ(d[4]->masterDesign, d[4]);
  EXPECT_EQ(d[4]->masterNumber, 5);
  EXPECT_EQ(scene().designCount, 5);
  // The index counts along a master's group in scene order. Designs 1, 2 and 3 share master 1, so
  // design 3 gets 2, while design 5 is its own master and gets 0.
  EXPECT_EQ(getCopyIndex(ws(), d[0]), 0);
  EXPECT_EQ(getCopyIndex(ws(), d[2]), 2);
  EXPECT_EQ(getCopyIndex(ws(), d[4]), 0);
}

TEST_F(CopyLinks, TheFirstCopyBecomesMasterAndTakesTheDrawing) {
  // The master moved behind its three copies; only it holds the drawing.
  std::vector<SceneDesign*> d = designsWithSections(4, {4});
  // The loop includes d[3] itself, because a master's link points to itself.
  for (SceneDesign* x : d) {
    x->masterDesign = d[3];
    x->masterNumber = 4;
  }
  makeFirstDesignSource(ws());
  for (SceneDesign* x : d) {
    EXPECT_EQ(x->masterDesign, d[0]);
    EXPECT_EQ(x->masterNumber, 1);
  }
  EXPECT_FALSE(engine::isNodeEmpty(drawing(1)));
  EXPECT_TRUE(engine::isNodeEmpty(drawing(4)));
  EXPECT_EQ(d[0]->section, drawing(1));  // sections bound again
}

TEST_F(CopyLinks, ACopyTakesItsMastersSectionsFaceByFaceUnlessItIsASolidModel) {
  ASSERT_TRUE(initFoldSectionTree(ws(), false));
  SceneDesign* master = addDesign(2);
  ASSERT_NE(addDesignSection(ws(), master), nullptr);
  // Builds FACE1 (number 10) and FACE2 (number 20) under the master's section, each with an
  // OUTSIDE child that holds one line as the outline.
  for (int k = 1; k <= 2; ++k) {
    char name[8];
    std::snprintf(name, sizeof name, "FACE%d", k);
    engine::ItemTreeNode* face =
        engine::defineSection(engine::newNamedSectionNode(""), name, int16_t(10 * k), master->section);
    engine::ItemTreeNode* outside = engine::defineSection(engine::newNamedSectionNode(""), "OUTSIDE", 100, face);
    engine::insertItemInSection(ws(), engine::makeLine({0, 0}, {1, 0}), outside, nullptr);
  }
  master->masterDesign = master;
  SceneDesign* copy = addDesign(1);  // fewer faces than its master
  copy->masterDesign = master;
  // Faces are paired in list order. The copy has one face, so it takes FACE1's sections and FACE2
  // finds no partner.
  shareSourceSections(ws(), copy);
  EXPECT_EQ(copy->section, master->section);
  // Without this check the next comparison would also pass if both pointers were null.
  ASSERT_NE(master->faces->faceSection, nullptr);
  EXPECT_EQ(copy->faces->faceSection, master->faces->faceSection);
  EXPECT_EQ(copy->faces->outlineSection, master->faces->outlineSection);
  // The pointers are equal, so the copy's face refers to the master's own outline items and not to
  // a duplicate of them.
  EXPECT_EQ(copy->faces->outline, master->faces->outline);

  SceneDesign* solid = addDesign(1);
  solid->masterDesign = master;
  // The solid model must be set before the call, as it is what keeps the design from taking the
  // master's section.
  solid->solidModel = newSceneModel(ws());
  shareSourceSections(ws(), solid);
  EXPECT_EQ(solid->section, nullptr);
}

TEST_F(CopyLinks, OnlyTheFirstExactPartTokenOfAMateReferenceIsRenamed) {
  struct Case {
    // With part 3 renamed to 12, P30 stays because the whole token must match and not just its
    // beginning. In the third case P3:1 changes and the later P3:2 does not.
    const char* before;
    const char* after;
  } cases[] = {
      {"(BOX,P3:7)", "(BOX,P12:7)"},
      {"(BOX,P30:7)", "(BOX,P30:7)"},
      {"(P3:1,P3:2)", "(P12:1,P3:2)"},
  };
  // Both designs carry the same reference text, but only the mates of the master passed to the
  // call may change.
  SceneDesign* master = addDesign(1);
  master->masterDesign = master;
  SceneDesign* other = addDesign(1);
  other->masterDesign = other;
  for (const Case& c : cases) {
    Mate* mine = newMate();
    appendMate(master, mine);
    appendTextElement(c.before, &mine->targetItems);
    Mate* theirs = newMate();
    appendMate(other, theirs);
    appendTextElement(c.before, &theirs->targetItems);
    renamePartInMateRefs(ws(), 3, 12, master);
    renamePartInMateRefs(ws(), 0, 12, master);  // no part: nothing
    char text[64];
    copyNodeName(static_cast<engine::TextItem*>(mine->targetItems)->text, text, sizeof text);
    EXPECT_STREQ(text, c.after) << c.before;
    // The renamed reference is still a single text element, with nothing added behind it.
    EXPECT_EQ(mine->targetItems->next, nullptr);
    copyNodeName(static_cast<engine::TextItem*>(theirs->targetItems)->text, text, sizeof text);
    EXPECT_STREQ(text, c.before) << "another master's copy";
    // Each mate leaves its design's list before it is freed, so the list never points to a
    // released record and the next case starts without it.
    removeMateFromDesign(master, mine);
    freeMate(&mine);
    removeMateFromDesign(other, theirs);
    freeMate(&theirs);
  }
}

TEST_F(CopyLinks, OutputPutsSelectedDesignsLastAndCountsTheOthers) {
  SceneDesign* d[3] = {addDesign(1), addDesign(1), addDesign(1)};
  int count = -1;
  EXPECT_TRUE(numberDesignsForOutput(ws(), &count).empty());  // no selection
  scene().designCount = 3;
  // Selects design 2 alone.
  toggleFoldSelection(ws(), nullptr, d[1], nullptr, false, false);
  std::vector<int> numbers = numberDesignsForOutput(ws(), &count);
  // Guards the read of the first four entries below. The result is longer than the three designs
  // need.
  ASSERT_GE(numbers.size(), 13u);
  // Slot 0 stays 0. Designs 1 and 3 come first and the selected design 2 goes last, giving 1, 3,
  // 2. The count of 2 covers the unselected ones.
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 4), (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(count, 2);
}

TEST_F(CopyLinks, HardwareReferencesAlternateBaseFacesAndDimensionNumbers) {
  SceneDesign* master = addDesign(1);
  SceneDesign* copy = addDesign(1);
  master->masterDesign = copy->masterDesign = master;
  SceneDesign* hardware = addDesign(1);
  hardware->masterDesign = hardware;
  hardware->hostDesign = copy;
  std::string text;
  EXPECT_EQ(formatHardwareRef(ws(), hardware, &text), 2);
  EXPECT_EQ(text, "A2");
  hardware->solidModel = newSceneModel(ws());
  // The model flag turns the letter from A to B, while the number stays 2.
  hardware->solidModel->modelFlag = 1;
  formatHardwareRef(ws(), hardware, &text);
  EXPECT_EQ(text, "B2");

  EXPECT_FALSE(usesAlternateBaseFace(ws(), master));  // none set
  master->secondBaseFace = master->baseFace;
  EXPECT_FALSE(usesAlternateBaseFace(ws(), master));  // the same face
  SceneDesign* two = addDesign(2);
  // A second base face counts only when it differs from the first, so this design needs two faces.
  two->secondBaseFace = two->faces->nextFace;
  EXPECT_TRUE(usesAlternateBaseFace(ws(), two));

  EXPECT_EQ(nextDimensionNumber(&scene()), 1);
  Dimension3D* live = newDimension3D();
  live->number = 4;
  scene().dimensions = live;
  scene().undoSteps = newSnapshot();
  scene().undoSteps->dimensionChange = newDimensionChange();
  Dimension3D* saved = newDimension3D();
  saved->number = 9;
  scene().undoSteps->dimensionChange->removed = saved;
  // The highest number in use is 9, on a removed dimension held by the undo step, not the live 4.
  // Counting it keeps a new dimension from sharing a number with one that an undo brings back.
  EXPECT_EQ(nextDimensionNumber(&scene()), 10);
}

}  // namespace copy_links_test
}  // namespace
}  // namespace fold
