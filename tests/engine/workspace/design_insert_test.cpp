// Inserting a design file into a workspace: where the design lands and the
// paste-buffer entry that takes it.
#include "engine/workspace/design_insert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {

class DesignInsert : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    folder = testkit::testScratchFolder("design-insert-");
    // A design of one line from (5, 2) to (15, 2).
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(5, 2).lineTo(15, 2);
    file = (folder / "piece.xrq").string();
    ASSERT_TRUE(testkit::writeFileBytes(file, testkit::writeDesignWorkspace(d)));
    pushCurrentContext(&t.workspace, nullptr);
  }
  void TearDown() override {
    popCurrentContext();
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    std::filesystem::remove_all(folder);
  }
  BoundingBox entryBox(int16_t number) {
    ItemTreeNode* entry = getPasteEntry(&t.workspace, number);
    return entry ? entry->box : BoundingBox{};
  }
  void line(ItemTreeNode* section, Point2D p, Point2D q, int16_t n) {
    LineItem* item = makeLine(p, q);
    item->number = n;
    t.add(item, section);
  }
  testing::TreeWorkspace t;
  std::filesystem::path folder;
  std::string file;
};

TEST_F(DesignInsert, AnEmptyReceiverTakesTheDesignAtTheOriginThenRightOfEverything) {
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {}, false), 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  BoundingBox box = entryBox(1);
  EXPECT_FLOAT_EQ(box.xmin, 0);
  EXPECT_FLOAT_EQ(box.xmax, 10);
  EXPECT_FLOAT_EQ(box.ymin, 0);
  // The receiver's main layer reaches x 100 from y -7: the next design lands
  // 40 to the right of it, level with its bottom.
  line(t.addSection("S", 100), {0, -7}, {100, 30}, 100);
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {}, false), 1);
  box = entryBox(2);
  EXPECT_FLOAT_EQ(box.xmin, 140);
  EXPECT_FLOAT_EQ(box.ymin, -7);
  EXPECT_NE(getPasteEntry(&t.workspace, 1), nullptr);  // the first entry stays
}

TEST_F(DesignInsert, BesideTheCurrentPartOrCentredOnThePoint) {
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {50, 50}, true), 1);
  BoundingBox box = entryBox(1);
  EXPECT_FLOAT_EQ(box.xmin, 45);
  EXPECT_FLOAT_EQ(box.ymin, 50);
  // A current part with geometry: its left edge, 20 above its top.
  VariableWorkspace* store = &t.workspace.variables.store;
  defineVariable(store, "STDR.");
  defineVariable(store, "STDR.NPARTS");
  defineVariable(store, "STDR.IPART");
  setNumberVariable(store, "STDR.NPARTS", 1);
  setNumberVariable(store, "STDR.IPART", 1);
  t.workspace.partCount = 1;
  t.workspace.currentPartNumber = 1;
  t.workspace.mode = 1;  // a canvas
  ItemTreeNode* user = t.addSection("U", 100, t.addSection("S", 100));
  line(t.addSection("P1", 100, user), {-20, 0}, {30, 60}, 100);
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {50, 50}, true), 1);
  box = entryBox(2);
  EXPECT_FLOAT_EQ(box.xmin, -20);
  EXPECT_FLOAT_EQ(box.ymin, 80);
}

TEST_F(DesignInsert, AFileThatDoesNotLoadInsertsNothing) {
  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, (folder / "missing.xrq").string(), {}, false), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(pasteSection(&t.workspace), nullptr);
  EXPECT_EQ(insertDesignFile(nullptr, nullptr, file, {}, false), 0);
}

TEST(PastedLayers, MatchedByClassAndNameOrAddedAfterTheReceiversLast) {
  testing::TreeWorkspace receiver, scratch;
  receiver.workspace.mode = 1;
  auto text = [](testing::TreeWorkspace& t, const std::string& name, const std::string& value) {
    defineVariable(&t.workspace.variables.store, name);
    ASSERT_EQ(setStringVariable(&t.workspace.variables.store, name, value), 1);
  };
  defineVariable(&receiver.workspace.variables.store, "ZNOL");
  setNumberVariable(&receiver.workspace.variables.store, "ZNOL", 1);
  receiver.addSection("O1", 200)->record->sectionClass = 2;
  text(receiver, "O1N$", "cut");
  ItemTreeNode* cut = scratch.addSection("LYR4C2", 200);
  ItemTreeNode* overlay = scratch.addSection("O7", 300);
  overlay->record->sectionClass = 23;
  text(scratch, "O4N$", "CUT");
  text(scratch, "O7N$", "notes");
  EXPECT_FALSE(mergePastedLayers(&receiver.workspace, &scratch.workspace));
  EXPECT_EQ(testing::nameOf(cut), "LYR1C2    ");
  EXPECT_EQ(testing::nameOf(overlay), "LYR2C23   ");
  ItemTreeNode* added = lookupSection(&receiver.workspace, receiver.root(), "O2");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->record->sectionClass, 23);
  EXPECT_EQ(added->firstNumber, 300);
  std::string name;
  getStringVariableStd(&receiver.workspace.variables.store, "O2N$", name);
  EXPECT_EQ(name, "notes");
  float count = 0;
  getNumberVariable(&receiver.workspace.variables.store, "ZNOL", count);
  EXPECT_EQ(count, 2);
  // A receiver at the layer limit takes nothing and renames nothing.
  setNumberVariable(&receiver.workspace.variables.store, "ZNOL", 250);
  ItemTreeNode* more = scratch.addSection("LYR9C5", 400);
  EXPECT_TRUE(mergePastedLayers(&receiver.workspace, &scratch.workspace));
  EXPECT_EQ(testing::nameOf(more), "LYR9C5    ");
  engineStatus().statusCode.clear();
}

}  // namespace
}  // namespace engine
