#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_globals.h"
#include "engine/variables/variable_table.h"
#include "fixture.h"

namespace {
namespace variable_scope_test {

using vartest::parse;
using vartest::status;

class ScopeTest : public vartest::StoreTest {
 protected:
  engine::EngineGlobals& g = engine::engineGlobals();
  std::string commandLine() { return std::string(engine::commandLineSpan(g, 1, g.lineLength)); }
};

TEST_F(ScopeTest, NumberTextAndGroupOfOneStemAreThreeVariables) {
  create("AB.");
  create("AB$");
  create("AB");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(engine::countTableEntries(store.root), 3);
  // Sorted AB < AB$ < AB. whatever the order of creation.
  const engine::VariableTableBlock* b = store.root.first();
  EXPECT_EQ(b->cells[0], cellOf("AB"));
  EXPECT_EQ(b->cells[1], cellOf("AB$"));
  EXPECT_EQ(b->cells[2], cellOf("AB."));
  // New variables read back as zero, empty text and empty group.
  const engine::VariableCell* number = engine::cellAt(store, cellOf("AB"));
  EXPECT_EQ(number->number, 0.0f);
  EXPECT_TRUE(engine::cellAt(store, cellOf("AB$"))->text.empty());
  EXPECT_TRUE(engine::cellAt(store, cellOf("AB."))->members.empty());

  create("AB");
  EXPECT_EQ(status(), "UIVDEF");
}

TEST_F(ScopeTest, DeletingKeepsTopLevelCellsDense) {
  create("X");
  create("Y");
  ASSERT_EQ(cellOf("X"), 3265);
  ASSERT_EQ(cellOf("Y"), 3266);
  engine::setCellNumber(store, 3266, 7.0f);
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("X"));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("Y"), 3265);
  EXPECT_EQ(engine::getCellNumber(store, 3265), 7.0f);
  EXPECT_EQ(store.topLevelCounter, 3265);
  EXPECT_EQ(cellOf("X"), 0);

  engine::removeVariablePath(&store, engine::engineStatus().statusCode,
                             parse("Y"));  // the highest cell moves onto itself
  EXPECT_EQ(store.topLevelCounter, 3264);
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("Y"));
  EXPECT_EQ(status(), "UIVUND");
}

TEST_F(ScopeTest, GroupsHoldMembersAndParentsAreNeverCreated) {
  create("A.B");
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_TRUE(store.root.empty());
  g.statusCode.clear();

  create("A.");
  create("A.B$");
  create("A.C.");
  create("A.C.D");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("A.B$"), 6465);
  EXPECT_EQ(cellOf("A.C.D"), 6467);

  // Deleting the group frees its members' cells for reuse.
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("A."));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(store.freeCells.size(), 3u);
  EXPECT_TRUE(store.root.empty());
  EXPECT_EQ(store.topLevelCounter, 3264);

  create("E.");
  create("E.F");
  create("E.G");
  EXPECT_EQ(store.freeCells.size(), 1u);
  engine::emptyVariableGroup(&store, engine::engineStatus().statusCode, parse("E."));
  EXPECT_EQ(status(), "");
  EXPECT_NE(cellOf("E."), 0);
  EXPECT_EQ(cellOf("E.F"), 0);
  EXPECT_EQ(store.freeCells.size(), 3u);
}

TEST_F(ScopeTest, UndefinedNamesReportTheFailingPart) {
  create("A.");
  engine::VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  engine::lookupVariableCell(&store, engine::engineStatus().statusCode, parse("A.B.C"), 0, block, position,
                             cell);
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(cell, 0);
  EXPECT_EQ(commandLine(), "Variable A.B.");
  EXPECT_EQ(g.lastFailingPart, parse("A.B.").parts[1]);

  // Muted: the status and the failing part, but no message.
  g.statusCode.clear();
  engine::setCommandLine("KEEP");
  g.messageMuting = 1;
  engine::lookupVariableCell(&store, engine::engineStatus().statusCode, parse("Q"), 0, block, position, cell);
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(commandLine(), "KEEP");
  EXPECT_EQ(g.lastFailingPart, parse("Q").parts[0]);

  // Mode 1 finds the insertion point of a missing last part without a status.
  g.statusCode.clear();
  engine::lookupVariableCell(&store, engine::engineStatus().statusCode, parse("A.NEW"), 1, block, position,
                             cell);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cell, 0);

  // A closed workspace takes no new one-part variable.
  store.open = 0;
  create("NEW");
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(cellOf("NEW"), 0);
}

TEST_F(ScopeTest, RecordFieldsReadFromAnyRecordAndCreateInTheFirst) {
  create(".F");
  EXPECT_EQ(status(), "NOCREC");
  g.statusCode.clear();

  makeRecord("R1.", 0);
  makeRecord("R2.", 1);
  create("R2.F");
  ASSERT_EQ(status(), "");
  const int32_t second = cellOf("R2.F");
  EXPECT_EQ(cellOf(".F"), second);  // a read searches every current record

  create(".F");  // a creation goes into the first record
  EXPECT_EQ(status(), "");
  EXPECT_NE(cellOf("R1.F"), 0);
  EXPECT_EQ(cellOf(".F"), cellOf("R1.F"));

  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse(".F"));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("R1.F"), 0);
  EXPECT_EQ(cellOf(".F"), second);
}

TEST_F(ScopeTest, LocalNamesLiveInTheFrames) {
  create("&L");
  create("&M");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("&L"), 65);
  EXPECT_EQ(cellOf("&M"), 66);
  EXPECT_EQ(engine::countTableEntries(g.frames[0].locals), 2);
  EXPECT_TRUE(store.root.empty());

  // A called frame sees the caller's locals when reading; a new name goes
  // into the current frame unless the caller's frame is searched for it.
  g.currentFrame = 1;
  g.frames[1].localCellBase = store.localCounter;
  EXPECT_EQ(cellOf("&L"), 65);
  g.lowestNewLocalFrame = 1;
  create("&L");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("&L"), 67);
  g.lowestNewLocalFrame = 0;
  create("&M");
  EXPECT_EQ(status(), "UIVDEF");
  g.statusCode.clear();

  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("&L"));
  EXPECT_EQ(store.localCounter, 66);
  // A caller's local deleted from a called frame loses its entry but no
  // other variable moves into its cell.
  create("&K");
  engine::setCellNumber(store, cellOf("&K"), 3.0f);
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("&M"));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("&M"), 0);
  EXPECT_EQ(store.localCounter, 67);
  EXPECT_EQ(engine::getCellNumber(store, cellOf("&K")), 3.0f);
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("&K"));
  // The frame's table released with the frame flag leaves the caller's cells alone.
  create("&T$");
  engine::setCellString(store, cellOf("&T$"), "x", 1);
  engine::freeVariableTables(store, g.frames[1].localCellBase, g.frames[1].locals);
  EXPECT_TRUE(g.frames[1].locals.empty());
  EXPECT_TRUE(engine::cellAt(store, 67)->text.empty());
  g.currentFrame = 0;
  EXPECT_EQ(cellOf("&L"), 65);
}

// A name found once is remembered; found again after its tables changed it
// is found where it now lives: after its variable was deleted and made again
// in another cell, after the table was emptied, after a frame's table was
// replaced.
TEST_F(ScopeTest, NamesFoundAgainFollowTheChangesOfTheirTables) {
  create("A");
  create("B");
  const int32_t b = cellOf("B");
  ASSERT_NE(b, 0);
  EXPECT_EQ(cellOf("B"), b);
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("A"));  // B moves into A's cell
  EXPECT_EQ(cellOf("B"), b - 1);
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("B"));
  EXPECT_EQ(cellOf("B"), 0);
  create("C");
  create("B");
  EXPECT_EQ(cellOf("B"), b);
  engine::setCellNumber(store, b, 4.0f);
  float value = 0.0f;
  EXPECT_EQ(engine::getNumberVariable(&store, engine::engineStatus().statusCode, "B", value), 1);
  EXPECT_EQ(value, 4.0f);
  engine::releaseVariableStore(store);
  EXPECT_EQ(cellOf("B"), 0);

  create("&L");
  g.currentFrame = 1;
  EXPECT_EQ(cellOf("&L"), 65);
  g.frames[0].locals = engine::VariableTable{};
  EXPECT_EQ(cellOf("&L"), 0);
  g.currentFrame = 0;
}

// The top-level and local ranges end where the next range begins: a full
// range refuses a new variable instead of handing out the next range's cells.
TEST_F(ScopeTest, FullCellRangesRefuseNewVariables) {
  store.topLevelCounter = 6463;
  create("LAST");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("LAST"), 6464);
  create("OVER");
  EXPECT_EQ(status(), "UIVNUM");
  EXPECT_EQ(store.topLevelCounter, 6464);
  EXPECT_EQ(cellOf("OVER"), 0);

  g.statusCode.clear();
  create("G.");
  EXPECT_EQ(status(), "UIVNUM");
  g.statusCode.clear();
  store.localCounter = 3264;
  create("&L");
  EXPECT_EQ(status(), "UIVNUM");
  EXPECT_EQ(store.localCounter, 3264);
  EXPECT_EQ(cellOf("&L"), 0);

  // Members still get cells of their own range.
  g.statusCode.clear();
  engine::removeVariablePath(&store, engine::engineStatus().statusCode, parse("LAST"));
  create("H.");
  create("H.M");
  EXPECT_EQ(cellOf("H.M"), 6465);
}

// A store given records of its own searches their program frames, mutes and
// reports into them, and leaves the engine's records as they were; a local
// name found in one record's frames is not found in another's.
TEST_F(ScopeTest, AStoreGivenRecordsOfItsOwnReadsAndReportsIntoThem) {
  auto own = std::make_unique<engine::VariableGlobals>();
  engine::ParserState parser;
  store.records = engine::VariableRecords{own.get(), &parser};
  engine::setCommandLine("KEEP");

  engine::VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  engine::lookupVariableCell(&store, engine::engineStatus().statusCode, parse("Q.R"), 0, block, position,
                             cell);
  EXPECT_EQ(status(), "UIVUND");
  EXPECT_EQ(std::string(engine::commandLineSpan(parser, 1, parser.lineLength)), "Variable Q.");
  EXPECT_EQ(own->lastFailingPart, parse("Q.").parts[0]);
  EXPECT_EQ(commandLine(), "KEEP");
  EXPECT_EQ(g.lastFailingPart, 0);
  g.statusCode.clear();

  // The dotted-name operations mute the store's record, and leave it unmuted.
  float value = -1.0f;
  EXPECT_EQ(engine::getNumberVariable(&store, engine::engineStatus().statusCode, "NONE", value), 0);
  EXPECT_EQ(std::string(engine::commandLineSpan(parser, 1, parser.lineLength)), "Variable Q.");
  EXPECT_EQ(own->messageMuting, 0);
  // A refused name marks its column in the store's parser record.
  EXPECT_EQ(engine::setNumberVariable(&store, engine::engineStatus().statusCode, "AB.1X", 1.0f), 0);
  EXPECT_EQ(parser.errorColumn, 5);
  EXPECT_EQ(g.errorColumn, engine::kNoErrorColumn);

  create("&L");
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("&L"), 65);
  EXPECT_EQ(engine::countTableEntries(own->frames[0].locals), 1);
  EXPECT_TRUE(g.frames[0].locals.empty());
  store.records = engine::VariableRecords{};  // the engine's records again
  EXPECT_EQ(cellOf("&L"), 0);
  store.records = engine::VariableRecords{own.get(), &parser};
  EXPECT_EQ(cellOf("&L"), 65);
  store.records = engine::VariableRecords{};
}

}  // namespace variable_scope_test
}  // namespace
