// Taking imports back: UNDO's test of the step that closes an import, the
// import opened again and closed by undoing its records, a completed import
// cancelled as a whole from its BEGINIMP record's text, and the closing step
// kept when the redo list goes while an import is open.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/undo/import_brackets.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/variables/std_menus.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace import_undo_test {

// A canvas of five parts over the design layer and three more layers, with
// six standard-design menus; parts 3 and 4 lie on the design layer and on
// layer 1.
class ImportUndoTest : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
    workspace.mode = 1;
    set("STDR.NPARTS", 5);
    set("STDR.IPART", 5);
    workspace.partCount = 5;
    set("ZNOL", 3);
    ItemTreeNode* s = section(workspace.root, "S", 100);
    user = section(s, "U", 100);
    section(s, "D", 200);
    layer1 = section(workspace.root, "O1", 200);
    section(workspace.root, "O2", 300);
    section(workspace.root, "O3", 400);
    for (int part = 3; part <= 5; ++part) {
      const std::string name = "P" + std::to_string(part);
      line(section(user, name.c_str(), 100 * part), 100, {10.0f * part, 0}, {10.0f * part + 5, 0});
      line(section(layer1, name.c_str(), 100 * part), 100, {10.0f * part, 1}, {10.0f * part + 5, 1});
    }
    set("STDV.NMEN", 6);
    for (int m = 1; m <= 6; ++m) set("STDV.M" + std::to_string(m) + ".NVAR", 0);
  }
  void TearDown() override {
    clearUndoHistory(&workspace);
    discardImportStack(&workspace);
    DesignFixture::TearDown();
  }
  // Pushes a step of command records (code, text) given oldest first.
  UndoGroup* step(const std::vector<std::pair<uint32_t, std::string>>& records) {
    pushUndoGroup(&workspace);
    UndoGroup* group = workspace.undo.undoList;
    for (const auto& [code, text] : records) {
      UndoRecord* record = allocUndoRecord();
      record->commandCode = code;
      record->hasText = true;
      record->commandText = text;
      record->viewNumber = kUndoNoView;
      record->next = group->records;
      group->records = record;
    }
    workspace.undo.groupOpen = 0;
    return group;
  }
  bool hasPart(ItemTreeNode* layer, int n) {
    ItemTreeNode* found = lookupSection(&workspace, layer, ("P" + std::to_string(n)).c_str());
    engineStatus().statusCode.clear();
    return found != nullptr;
  }
  int groups(const UndoGroup* g) {
    int n = 0;
    for (; g != nullptr; g = g->next) ++n;
    return n;
  }
  ItemTreeNode* user = nullptr;
  ItemTreeNode* layer1 = nullptr;
};

// A remainder part whose material lies on a document-plot layer stays out of
// the import's box.
TEST_F(ImportUndoTest, RemainderPartsOnDocumentPlotLayersStayOutOfTheBox) {
  ItemTreeNode* plotLayer = findLayerSection(&workspace, 2);
  ASSERT_NE(plotLayer, nullptr);
  line(section(plotLayer, "P4", 400), 100, {40, 9}, {45, 9});
  for (const bool onPlotLayer : {false, true}) {
    plotLayer->record->sectionClass = onPlotLayer ? 11 : 0;
    set("STDR.P4.TYPE", 2);
    workspace.parts[4].typeCache = -1;
    step({{kBeginImportCode, "BEGINIMP 4..5 SN 0 6 3"}});
    UndoGroup* closing = step({{kEndImportCode, "ENDIMP DN"}});
    ASSERT_EQ(run("BEGINIMP 4..5"), "");
    ASSERT_EQ(run("ENDIMP 1"), "");
    EXPECT_NEAR(closing->records->box.xmin, onPlotLayer ? 50 : 40, 1e-4) << onPlotLayer;
    EXPECT_NEAR(closing->records->box.xmax, 55, 1e-4) << onPlotLayer;
    clearUndoHistory(&workspace);
  }
}

TEST_F(ImportUndoTest, OnlyACompletedImportWithNothingToRedoIsUndone) {
  UndoState& undo = workspace.undo;
  step({{kBeginImportCode, "BEGINIMP 3 SN 0 6 3"}});
  UndoGroup* closing = step({{kEndImportCode, "ENDIMP"}});
  // Without the mark UNDO refuses; UNDO REPrint takes the step back.
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_EQ(undo.undoList, closing);
  EXPECT_EQ(undo.redoCount, 0);
  EXPECT_EQ(run("UNDO REPrint"), "");
  EXPECT_EQ(undo.redoList, closing);
  EXPECT_EQ(undo.undoCount, 1);

  // A marked closing step while another step waits for redo: the first UNDO
  // takes the mark off and does nothing, the next does nothing either.
  UndoGroup* marked = step({{kEndImportCode, "ENDIMP 1 DN"}});
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_EQ(marked->records->commandText, "ENDIMP 1");
  EXPECT_EQ(undo.undoList, marked);
  EXPECT_EQ(run("UNDO"), "");
  EXPECT_EQ(undo.undoList, marked);
  EXPECT_EQ(undo.redoList, closing);
  EXPECT_EQ(undo.redoCount, 1);
}

TEST_F(ImportUndoTest, UndoingTheRecordsOpensAndClosesTheImportAgain) {
  UndoState& undo = workspace.undo;
  step({{kBeginImportCode, "BEGINIMP 3..5 7 SN 0 6 3"}});
  step({{kEndImportCode, "ENDIMP"}});
  EXPECT_EQ(run("UNDO REPrint"), "");
  ASSERT_NE(undo.openImport, nullptr);
  EXPECT_EQ(undo.openImport->pairs, (std::vector<int32_t>{3, 5, 7, 7}));
  EXPECT_EQ(run("UNDO REPrint"), "");
  EXPECT_EQ(undo.openImport, nullptr);
  EXPECT_EQ(undo.importDepth, 0);
  EXPECT_EQ(undo.redoCount, 2);
}

TEST_F(ImportUndoTest, ACompletedImportIsCancelledAsAWhole) {
  UndoState& undo = workspace.undo;
  UndoGroup* before = step({{1, "FROM 0,0 TO 1,1"}});
  step({{kBeginImportCode, "BEGINIMP 3..4 SN 0 4 2 SIZE 10 20 110 220"}});
  step({{1, "FROM 0,0 TO 2,2"}});
  step({{kEndImportCode, "ENDIMP DN"}});
  setUndoFlag(0);
  EXPECT_EQ(run("UNDO"), "");
  // The history from the import's first step on is gone, and the redo list.
  EXPECT_EQ(undo.undoList, before);
  EXPECT_EQ(undo.undoCount, 1);
  EXPECT_EQ(undo.redoList, nullptr);
  EXPECT_EQ(undo.redoCount, 0);
  // The listed parts are deleted on every layer; the others stay.
  for (ItemTreeNode* layer : {user, layer1}) {
    EXPECT_FALSE(hasPart(layer, 3));
    EXPECT_FALSE(hasPart(layer, 4));
    EXPECT_TRUE(hasPart(layer, 5));
  }
  // Two parts listed with a first SN number of 0: the count is the second
  // listed part minus 1, and that part is current.
  EXPECT_EQ(get("STDR.NPARTS"), 3.0f);
  EXPECT_EQ(workspace.partCount, 3);
  EXPECT_EQ(get("STDR.IPART"), 3.0f);
  EXPECT_EQ(stdMenuCount(&workspace.variables.store, engine::engineStatus().statusCode), 4);
  EXPECT_EQ(layerCount(&workspace), 2);
  EXPECT_EQ(findLayerSection(&workspace, 3), nullptr);
  engineStatus().statusCode.clear();
  ItemTreeNode* size = getPartSizeSection(&workspace, 3);
  ASSERT_NE(size, nullptr);
  EXPECT_NEAR(size->box.xmin, 10, 1e-4);
  EXPECT_NEAR(size->box.ymin, 20, 1e-4);
  EXPECT_NEAR(size->box.xmax, 110, 1e-4);
  EXPECT_NEAR(size->box.ymax, 220, 1e-4);
  EXPECT_NEAR(workspace.parts[3].box.ymax, 220, 1e-4);
  EXPECT_EQ(undoPartsChangedFlag(), 1);
}

TEST_F(ImportUndoTest, CancelReadsTheCountRuleInchesAndTheMadeParts) {
  const struct {
    const char* text;
    float parts;
    bool part5Stays;
    float sizeXmax;
  } cases[] = {
      // A first SN number not 0: the first listed part minus 1, no SIZE.
      {"BEGINIMP 4 SN 1 6 3 SIZE 0 0 9 9", 3, true, -1},
      // One part listed, first SN number 0: the count stays; the DN range
      // names a further part made; a SIZE number marked in inches.
      {"BEGINIMP 4 SN 0 6 3 DN 5 SIZE 0 0 2*(IN) 9", 5, false, 50.8f},
  };
  for (const auto& c : cases) {
    step({{kBeginImportCode, c.text}});
    step({{kEndImportCode, "ENDIMP DN"}});
    EXPECT_EQ(run("UNDO"), "") << c.text;
    EXPECT_EQ(get("STDR.NPARTS"), c.parts) << c.text;
    EXPECT_FALSE(hasPart(user, 4)) << c.text;
    EXPECT_EQ(hasPart(user, 5), c.part5Stays) << c.text;
    ItemTreeNode* size = getPartSizeSection(&workspace, 4);
    engineStatus().statusCode.clear();
    EXPECT_EQ(size != nullptr, c.sizeXmax >= 0) << c.text;
    if (size != nullptr) {
      EXPECT_NEAR(size->box.xmax, c.sizeXmax, 1e-3) << c.text;
    }
    // A fresh canvas for the next case.
    TearDown();
    SetUp();
  }
}

TEST_F(ImportUndoTest, PartsPastTheLastCanvasPartChangeNothing) {
  UndoState& undo = workspace.undo;
  step({{kBeginImportCode, "BEGINIMP 3..252 SN 0 4 2"}});
  UndoGroup* closing = step({{kEndImportCode, "ENDIMP DN"}});
  EXPECT_EQ(run("UNDO"), "UIDVAL");
  EXPECT_EQ(undo.undoList, closing);
  EXPECT_TRUE(hasPart(user, 3));
  EXPECT_EQ(stdMenuCount(&workspace.variables.store, engine::engineStatus().statusCode), 6);
  EXPECT_EQ(layerCount(&workspace), 3);
}

TEST_F(ImportUndoTest, TheClosingStepOutlivesTheRedoList) {
  UndoState& undo = workspace.undo;
  step({{kBeginImportCode, "BEGINIMP 3 SN 0 6 3"}});
  step({{1, "FROM 0,0 TO 1,1"}});
  step({{kEndImportCode, "ENDIMP DN"}});
  // Both later steps undone: the import is open again, its ENDIMP waits for
  // redo. BEGINUNDO brings that record back as a step of its own.
  ASSERT_EQ(run("UNDO REPrint"), "");
  ASSERT_EQ(run("UNDO REPrint"), "");
  ASSERT_NE(undo.openImport, nullptr);
  ASSERT_EQ(undo.redoCount, 2);
  ASSERT_EQ(run("BEGINUNDO"), "");
  EXPECT_EQ(undo.openImport, nullptr);
  EXPECT_EQ(undo.redoList, nullptr);
  EXPECT_EQ(undo.redoCount, 0);
  ASSERT_EQ(groups(undo.undoList), 3);  // the new step, the rescued one, BEGINIMP's
  const UndoGroup* rescued = undo.undoList->next;
  ASSERT_NE(rescued->records, nullptr);
  EXPECT_EQ(rescued->records->commandText, "ENDIMP");  // the forced undo took its mark
  EXPECT_EQ(rescued->records->next, nullptr);
  EXPECT_EQ(undo.undoCount, 3);
  ASSERT_EQ(run("ENDUNDO"), "");

  // Without the closing record on the redo list the open import is only
  // discarded, by each of the clears.
  for (const char* clear : {"SETUNDO 0", "FLUSHUNDO"}) {
    clearUndoHistory(&workspace);
    workspace.undo.groupsKept = kDefaultUndoGroupsKept;
    step({{kBeginImportCode, "BEGINIMP 3 SN 0 6 3"}});
    step({{1, "FROM 0,0 TO 1,1"}});
    ASSERT_EQ(run("UNDO REPrint"), "");
    ASSERT_EQ(run("UNDO REPrint"), "");
    ASSERT_EQ(undo.openImport, nullptr);  // undoing BEGINIMP closed it
    ASSERT_EQ(pushImportRange(&workspace, newImportRangeFromNumbers({3, 3})), 0);
    EXPECT_EQ(run(clear), "") << clear;
    EXPECT_EQ(undo.openImport, nullptr) << clear;
    EXPECT_EQ(undo.redoList, nullptr) << clear;
  }
}

}  // namespace import_undo_test
}  // namespace
}  // namespace engine
