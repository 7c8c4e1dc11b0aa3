// The ranges of open imports: made from BEGINIMP's numbers or read back from
// its record's text, kept on the workspace's stack, and the done mark of
// ENDIMP texts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/undo/import_brackets.h"
#include "engine/undo_commands/import_commands.h"
#include "engine/undo_commands/undo_commands.h"
#include "engine/undo/undo_records.h"
#include "tests/engine/item_commands/item_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace import_brackets_test {

std::vector<int32_t> pairsOf(ImportRange* range) {
  std::vector<int32_t> out = range->pairs;
  EXPECT_EQ(static_cast<size_t>(range->pairCount) * 2, out.size());
  delete range;
  return out;
}

// A step of command records (code, text), newest first.
UndoGroup* groupWith(const std::vector<std::pair<uint32_t, const char*>>& records) {
  UndoGroup* group = allocUndoGroup();
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    UndoRecord* record = allocUndoRecord();
    record->commandCode = it->first;
    record->hasText = true;
    record->commandText = it->second;
    record->next = group->records;
    group->records = record;
  }
  return group;
}

TEST(ImportRangeTest, NumbersPairUpAndCutTowardsZero) {
  using V = std::vector<int32_t>;
  EXPECT_EQ(pairsOf(newImportRangeFromNumbers({3, 5, 7})), (V{3, 5}));
  EXPECT_EQ(pairsOf(newImportRangeFromNumbers({2.9, 4.2, -1.7, 8})), (V{2, 4, -1, 8}));
  EXPECT_EQ(pairsOf(newImportRangeFromNumbers({})), V{});
}

TEST(ImportRangeTest, RecordTextsGiveTheirRanges) {
  using V = std::vector<int32_t>;
  const struct {
    const char* text;
    V pairs;
  } cases[] = {
      {"BEGINIMP 3 5..7 SN 0 4 2", {3, 3, 5, 7}},
      {"BEGINIMP  12..14   20 SN 1 0 0 DN 30..31 SIZE 1 2 3 4", {12, 14, 20, 20}},
      {"BEGINIMP 3 5..7", {}},  // no SN: nothing is read
      {"BEGINIMP SN 0 0 0", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pairsOf(parseImportRanges(c.text)), c.pairs) << c.text;
}

TEST(ImportRangeTest, DoneMarkComesOffOnlyAfterTheFirstCharacter) {
  const struct {
    const char* text;
    const char* after;
  } cases[] = {
      {"ENDIMP DN", "ENDIMP"},
      {"ENDIMP", "ENDIMP"},
      {" DNENDIMP", " DNENDIMP"},  // the mark at the first character does not count
      {"DN", "DN"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(stripDoneMark(text), static_cast<int>(std::string(c.after).size()));
    EXPECT_EQ(text, c.after);
  }
}

using ImportStackTest = ItemCommandTest;

TEST_F(ImportStackTest, NestedImportsOpenAndCloseInOrder) {
  UndoState& undo = workspace.undo;
  EXPECT_EQ(undo.importStack, nullptr);
  ImportRange* outer = newImportRangeFromNumbers({1, 2});
  ImportRange* inner = newImportRangeFromNumbers({3, 4});
  EXPECT_EQ(pushImportRange(&workspace, outer), 0);
  EXPECT_EQ(pushImportRange(&workspace, inner), 0);
  EXPECT_EQ(undo.importDepth, 2);
  EXPECT_EQ(undo.openImport, inner);
  popImportRange(&workspace);
  EXPECT_EQ(undo.openImport, outer);
  popImportRange(&workspace);
  EXPECT_EQ(undo.openImport, nullptr);
  popImportRange(&workspace);  // nothing open: stays closed
  EXPECT_EQ(undo.importDepth, 0);
  discardImportStack(&workspace);
  EXPECT_EQ(undo.importStack, nullptr);
}

TEST_F(ImportStackTest, AHundredAndFirstImportChangesNothing) {
  UndoState& undo = workspace.undo;
  for (int i = 0; i < kImportStackSlots; ++i)
    ASSERT_EQ(pushImportRange(&workspace, newImportRangeFromNumbers({1, 1})), 0);
  ImportRange* last = undo.openImport;
  EXPECT_EQ(pushImportRange(&workspace, newImportRangeFromNumbers({2, 2})), -1);
  EXPECT_EQ(undo.importDepth, kImportStackSlots);
  EXPECT_EQ(undo.openImport, last);
  discardImportStack(&workspace);  // the sanitizer sees every range freed
  EXPECT_EQ(undo.importDepth, 0);
  EXPECT_EQ(undo.openImport, nullptr);
}

TEST_F(ImportStackTest, DoneMarksComeOffEndImportRecordsOfBothLists) {
  UndoState& undo = workspace.undo;
  undo.undoList = groupWith({{107, "ENDIMP DN"}});
  undo.undoList->next = groupWith({{20, "BEGINIMP 1 SN 0 0 0 DN 2"}});
  undo.redoList = groupWith({{107, "ENDIMP 2 DN"}});
  stripAllDoneMarks(&workspace);
  EXPECT_EQ(undo.undoList->records->commandText, "ENDIMP");
  EXPECT_EQ(undo.undoList->next->records->commandText, "BEGINIMP 1 SN 0 0 0 DN 2");
  EXPECT_EQ(undo.redoList->records->commandText, "ENDIMP 2");
  clearUndoHistory(&workspace);
}

class ImportCommandTest : public ItemCommandTest {
 protected:
  void SetUp() override {
    ItemCommandTest::SetUp();
    testkit::addCommandHandlers(engine::addUndoCommandHandlers);
  }
  void TearDown() override {
    discardImportStack(&workspace);
    ItemCommandTest::TearDown();
  }
};

TEST_F(ImportCommandTest, BeginAndEndOpenAndCloseTheImport) {
  UndoState& undo = workspace.undo;
  // The list's words give the pairs, as in the record's text.
  EXPECT_EQ(run("BEGINIMP 3..5 7"), "");
  ASSERT_NE(undo.openImport, nullptr);
  EXPECT_EQ(undo.openImport->pairs, (std::vector<int32_t>{3, 5, 7, 7}));
  EXPECT_EQ(run("BEGINIMP 8..9"), "");
  EXPECT_EQ(undo.importDepth, 2);
  EXPECT_EQ(run("ENDIMP 1"), "");
  EXPECT_EQ(undo.openImport->pairs, (std::vector<int32_t>{3, 5, 7, 7}));
  EXPECT_EQ(run("ENDIMP 1"), "");
  EXPECT_EQ(undo.openImport, nullptr);
  EXPECT_EQ(run("ENDIMP 1"), "");  // none open: only the boxes and the region
  EXPECT_EQ(undo.importDepth, 0);
}

TEST_F(ImportCommandTest, RefusedImportsChangeNothing) {
  UndoState& undo = workspace.undo;
  EXPECT_EQ(run("BEGINIMP 3 250..252"), "UIDVAL");
  EXPECT_EQ(undo.importDepth, 0);
  EXPECT_EQ(run("BEGINIMP 3 251"), "");
  for (int i = 1; i < kImportStackSlots; ++i) ASSERT_EQ(run("BEGINIMP 1"), "");
  EXPECT_EQ(run("BEGINIMP 2 2"), "UIVNUM");
  EXPECT_EQ(undo.importDepth, kImportStackSlots);
  EXPECT_EQ(undo.openImport->pairs, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(run("ENDIMP 1"), "");
  EXPECT_EQ(undo.importDepth, kImportStackSlots - 1);
}

// The closing step's ENDIMP record and the matching BEGINIMP record (two
// steps back, past a nested import) take the union of the imported parts'
// boxes; output parts stay out of it.
TEST_F(ImportCommandTest, TheStepsOfTheImportTakeTheBoxOfItsParts) {
  UndoState& undo = workspace.undo;
  UndoGroup* opening = groupWith({{20, "BEGINIMP 3..5 SN 0 0 0"}});
  UndoGroup* nested = groupWith({{107, "ENDIMP 1"}, {20, "BEGINIMP 9 SN 0 0 0"}});
  UndoGroup* closing = groupWith({{107, "ENDIMP 1 DN"}});
  closing->next = nested;
  nested->next = opening;
  undo.undoList = closing;
  workspace.parts[3].box = {10, 20, 5, 8};
  workspace.parts[4].box = {-2, 4, 1, 30};
  workspace.parts[5].box = {0, 100, 0, 100};
  workspace.parts[5].typeCache = 3;  // an output part
  ImportRange* range = newImportRangeFromNumbers({3, 5});
  ASSERT_EQ(pushImportRange(&workspace, range), 0);
  endImportCommand(&workspace, nullptr);
  for (const BoundingBox& box : {closing->records->box, opening->records->box}) {
    EXPECT_FLOAT_EQ(box.xmin, -2);
    EXPECT_FLOAT_EQ(box.xmax, 20);
    EXPECT_FLOAT_EQ(box.ymin, 1);
    EXPECT_FLOAT_EQ(box.ymax, 30);
  }
  EXPECT_TRUE(boxIsVoid(nested->records->next->box));
  EXPECT_EQ(undo.openImport, nullptr);
  clearUndoHistory(&workspace);
}

}  // namespace import_brackets_test
}  // namespace
}  // namespace engine
