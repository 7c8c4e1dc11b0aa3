// Walking, pruning and compacting a design's history.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/history_walk.h"
#include "engine/undo/merge_edits.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/undo/history_fixture.h"

namespace engine {
namespace {
namespace history_test {

TEST_F(HistoryTest, WalkRunsOldestFirstAndReportsPlaces) {
  step({"A1", "A2", "A3"});
  step({"B1"});
  HistoryWalk walk;
  ASSERT_EQ(prepareHistoryWalk(&workspace, &walk, true), 1);
  std::vector<std::pair<std::string, int>> seen;
  int place = 0;
  while (UndoRecord* r = nextHistoryRecord(&walk, &place)) seen.emplace_back(r->commandText, place);
  const std::vector<std::pair<std::string, int>> expected = {
      {"A1", kHistoryFirstOfSeveral}, {"A2", kHistoryBetween}, {"A3", kHistoryLastOfSeveral}, {"B1", kHistoryOnly}};
  EXPECT_EQ(seen, expected);
}

TEST_F(HistoryTest, NothingToWalkUnlessRedoHoldsRecords) {
  HistoryWalk walk;
  EXPECT_EQ(prepareHistoryWalk(&workspace, &walk, true), 0);
  step({"A1"});
  workspace.undo.redoList = workspace.undo.undoList;
  workspace.undo.undoList = nullptr;
  EXPECT_EQ(prepareHistoryWalk(&workspace, &walk, true), 1);
  EXPECT_EQ(nextHistoryRecord(&walk), nullptr);
}

TEST_F(HistoryTest, PruningDropsCommandsOnKeptLayersAndBlanksTheirReferences) {
  keepLayer("A");
  struct Case {
    const char* text;
    const char* after;  // null: the command is dropped
  };
  const Case cases[] = {
      {"MOVEPOINT ITEM 10 BY 1,1", nullptr},
      {"DELETE (:A,1) (:B,1)", "DELETE (:B,1)"},
      {"DELETE (:B,1)", "DELETE (:B,1)"},
      {"DELETE (:A,1)", nullptr},
      {"INTERSECT (:A,1) (:B,1) KEEP 1", "INTERSECT (:A,1) (:B,1) KEEP 1"},
      {"INTERSECT (:B,1) (:A,1) KEEP 1", "INTERSECT (:B,1) KEEP 1"},
      {"TO 1,2 ITEMREF (:A,7)", nullptr},
      {"TO 1,2 ITEMREF (:B,7)", "TO 1,2 ITEMREF (:B,7)"},
      {"FROM 0,0 TO (:A,2)", nullptr},
      {"MOVELASSO (:B,1) STARTPT (:A,1)", "MOVELASSO (:B,1)"},
      {"VARIABLE X", "VARIABLE X"},
  };
  for (const Case& c : cases) {
    clearUndoHistory(&workspace);
    step({c.text});
    pruneUndoHistory(&workspace, true);
    if (c.after == nullptr) {
      EXPECT_EQ(workspace.undo.undoList, nullptr) << c.text;
    } else {
      ASSERT_NE(workspace.undo.undoList, nullptr) << c.text;
      EXPECT_EQ(workspace.undo.undoList->records->commandText, c.after) << c.text;
    }
  }
}

TEST_F(HistoryTest, EmptiedStepsGoOnlyWithTheFreeFlag) {
  keepLayer("A");
  step({"DELETE (:A,1)"});
  step({"DELETE (:B,1)"});
  pruneUndoHistory(&workspace, false);
  EXPECT_EQ(history(), (std::vector<std::string>{"", "DELETE (:B,1)"}));
  pruneUndoHistory(&workspace, true);
  EXPECT_EQ(history(), (std::vector<std::string>{"DELETE (:B,1)"}));
}

TEST_F(HistoryTest, CanvasPartsOfTheLayoutTypeAreKept) {
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS");
  setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.NPARTS", 3);
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P2.");
  defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P2.TYPE");
  setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, "STDR.P2.TYPE", 4);
  EXPECT_TRUE(refersToPreservedItem(&workspace, ":B:P2:U1"));
  EXPECT_FALSE(refersToPreservedItem(&workspace, ":B:P3:U1"));
  EXPECT_FALSE(refersToPreservedItem(&workspace, ":NOSUCH"));
}

TEST_F(HistoryTest, LayerClassesInRecordedLayerCommandsAreRenumbered) {
  std::string text = "HIDELAYER ITEM 3 CLASS 5  LAYER O3";
  ASSERT_EQ(setLayerCommandClass(&text, 3, 7), 1);
  EXPECT_EQ(text, "HIDELAYER ITEM 3 CLASS 7 LAYER O3");
  EXPECT_EQ(setLayerCommandClass(&text, 3, 7), 0);
  EXPECT_EQ(setLayerCommandClass(&text, 4, 9), 0);
  step({"SHOWLAYER ITEM 3 CLASS 5", "DELETE (:B,1)"});
  renumberLayerClassInHistory(&workspace, 3, 8);
  EXPECT_EQ(history(), (std::vector<std::string>{"SHOWLAYER ITEM 3 CLASS 8  | DELETE (:B,1)"}));
}

TEST_F(HistoryTest, SettingALayerClassRewritesItsRecordedLayerCommands) {
  insertItemInSection(&workspace, newNamedSectionItem("O3", 25000), workspace.root, nullptr);
  step({"HIDELAYER ITEM 3 CLASS 5", "SHOWLAYER ITEM 4 CLASS 5"});
  workspace.storedCommands.push_back({"SHOWLAYER ITEM 3 CLASS 2 ", 344, 1, 1});
  workspace.storedCommands.push_back({"GOLAYER ITEM 3 CLASS 2", 137, 1, 1});
  ASSERT_TRUE(setLayerClass(&workspace, 3, 7));
  EXPECT_EQ(findLayerSection(&workspace, 3)->record->sectionClass, 7);
  EXPECT_EQ(history(), (std::vector<std::string>{"HIDELAYER ITEM 3 CLASS 7  | SHOWLAYER ITEM 4 CLASS 5"}));
  EXPECT_EQ(workspace.storedCommands[0].text, "SHOWLAYER ITEM 3 CLASS 7 ");
  EXPECT_EQ(workspace.storedCommands[1].text, "GOLAYER ITEM 3 CLASS 2");
  // Layer 0 and layers without a section change nothing.
  EXPECT_FALSE(setLayerClass(&workspace, 0, 9));
  EXPECT_FALSE(setLayerClass(&workspace, 8, 9));
  EXPECT_EQ(history(), (std::vector<std::string>{"HIDELAYER ITEM 3 CLASS 7  | SHOWLAYER ITEM 4 CLASS 5"}));
}

TEST_F(HistoryTest, RepeatedMovesOfTheSameReferencesBecomeOne) {
  step({"TRANSFORM (:B,1) BY 10 0"});
  step({"TRANSFORM (:B,1) BY 5 0"});
  step({"TRANSFORM (:B,1) BY 5 2"});
  step({"TRANSFORM (:C,1) BY 1 1"});
  workspace.undo.undoCount = 4;
  EXPECT_EQ(mergeRepeatedEdits(&workspace), 1);
  EXPECT_EQ(history(), (std::vector<std::string>{"TRANSFORM (:B,1) BY 20.0000*#M 2.0000*#M", "TRANSFORM (:C,1) BY 1 1"}));
  EXPECT_EQ(workspace.undo.undoCount, 2);
  EXPECT_EQ(workspace.undo.compactionMark, workspace.undo.undoList);
}

TEST_F(HistoryTest, MovesMergeOnlyInOneFormAndCloseAngles) {
  struct Case {
    const char* first;
    const char* second;
    int merges;
  };
  const Case cases[] = {
      {"TRANSFORM (:B,1) BY 1 0", "TRANSFORM (:B,1) BYANGLE 0.5 BYLENGTH 2", 0},
      {"TRANSFORM (:B,1) BYANGLE 0.7854 BYLENGTH 2", "TRANSFORM (:B,1) BYANGLE 0.7855 BYLENGTH 3", 1},
      {"TRANSFORM (:B,1) BYANGLE 0.78 BYLENGTH 2", "TRANSFORM (:B,1) BYANGLE 0.79 BYLENGTH 3", 0},
      {"TRANSFORM (:B,1) BY 1 0", "TRANSFORM (:C,1) BY 1 0", 0},
      {"ZUVAZEDI (:B,1) BY 1 0", "ZUVAZEDI (:B,1) BY 1 0", 0},
  };
  for (const Case& c : cases) {
    clearUndoHistory(&workspace);
    pushUndoGroup(&workspace);
    newStoredUndoRecord(&workspace, c.first, kMergeTransformCode);
    pushUndoGroup(&workspace);
    newStoredUndoRecord(&workspace, c.second, kMergeTransformCode);
    EXPECT_EQ(mergeRepeatedEdits(&workspace), c.merges) << c.first << " / " << c.second;
  }
  EXPECT_EQ(workspace.undo.undoList->records->commandCode, kUndoRebuildCode);
  clearUndoHistory(&workspace);
  step({"TRANSFORM (:B,1) BYANGLE 0.7854 BYLENGTH 2"});
  step({"TRANSFORM (:B,1) BYANGLE 0.7855 BYLENGTH 3"});
  mergeRepeatedEdits(&workspace);
  EXPECT_EQ(history(), (std::vector<std::string>{"TRANSFORM (:B,1) BYANGLE 0.7854 BYLENGTH 5.0000*#M"}));
}

TEST_F(HistoryTest, ChangesOfTheSameReferencesCombineTheirOptions) {
  step({"CHANGE (:B,1) TO COLOR 3"});
  step({"CHANGE (:B,1) TO COLOR 5 LINTYPE 2"});
  step({"CHANGE (:B,1) TO LEFT"});
  step({"CHANGE (:B,1) TO RIGHT"});
  EXPECT_EQ(mergeRepeatedEdits(&workspace), 1);
  EXPECT_EQ(history(), (std::vector<std::string>{"CHANGE (:B,1) TO COLOR 5 LINTYPE 2 RIGHT"}));
  // A step of two commands never takes part in a run.
  clearUndoHistory(&workspace);
  step({"CHANGE (:B,1) TO COLOR 3", "CHANGE (:B,1) TO COLOR 4"});
  step({"CHANGE (:B,1) TO COLOR 5"});
  EXPECT_EQ(mergeRepeatedEdits(&workspace), 0);
}

}  // namespace history_test
}  // namespace
}  // namespace engine
