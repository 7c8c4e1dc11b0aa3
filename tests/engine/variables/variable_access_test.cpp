#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "fixture.h"

namespace {
namespace variable_access_test {

using namespace engine;
using vartest::parse;
using vartest::status;

class AccessTest : public vartest::StoreTest {
 protected:
  EngineGlobals& g = engineGlobals();
  std::string commandLine() { return std::string(commandLineSpan(g, 1, g.lineLength)); }
  float number(std::string_view name) {
    float v = -1.0f;
    getNumberVariable(&store, name, v);
    return v;
  }
  std::string text(std::string_view name) {
    std::string s;
    getStringVariableStd(&store, name, s);
    return s;
  }
};

TEST_F(AccessTest, DottedNamesReadWriteAndLeaveNoStatus) {
  EXPECT_EQ(setNumberVariable(&store, "X", 2.5f), 1);
  EXPECT_EQ(number("x"), 2.5f);
  EXPECT_EQ(setIntVariable(&store, "N", 3), 1);
  EXPECT_EQ(number("N"), 3.0f);
  EXPECT_EQ(setStringVariable(&store, "NAME$", "carton"), 1);
  EXPECT_EQ(text("NAME$"), "carton");
  EXPECT_EQ(defineVariable(&store, "G."), 1);
  EXPECT_EQ(setNumberVariable(&store, "G.V", 0.1f), 1);
  EXPECT_EQ(number("G.V"), 0.1f);  // single precision kept

  float v = 9.0f;
  EXPECT_EQ(getNumberVariable(&store, "MISSING", v), 0);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(getNumberVariable(nullptr, "X", v), 0);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.messageMuting, 0);
}

TEST_F(AccessTest, WritesFollowTheKindOfTheName) {
  setStringVariable(&store, "AREA$", "big");
  EXPECT_EQ(setNumberVariable(&store, "AREA$", 4.0f), 1);  // a number into a text name empties it
  EXPECT_EQ(text("AREA$"), "");

  defineVariable(&store, "GROUP.");
  EXPECT_EQ(setNumberVariable(&store, "GROUP.", 1.0f), 0);
  EXPECT_EQ(setStringVariable(&store, "GROUP.", "x"), 0);
  EXPECT_TRUE(isVariableDefined(&store, "GROUP."));
  EXPECT_EQ(g.messageMuting, 0);

  // A text under a number name is refused and the number is kept.
  setNumberVariable(&store, "W", 5.0f);
  EXPECT_EQ(setStringVariable(&store, "W", "text"), 0);
  EXPECT_EQ(number("W"), 5.0f);
  // Readers refuse names of the other kind.
  float v = 1.0f;
  EXPECT_EQ(getNumberVariable(&store, "AREA$", v), 0);
  EXPECT_EQ(v, 0.0f);
  char buffer[8] = "junk";
  EXPECT_EQ(getStringVariable(&store, "W", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(status(), "");
}

TEST_F(AccessTest, MissingParentsAndDefineAnswers) {
  EXPECT_EQ(setNumberVariable(&store, "A.B", 1.0f), 0);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(defineVariable(&store, "A.B"), 0);
  EXPECT_EQ(status(), "UIVUND");  // defineVariable's failure keeps its status
  g.statusCode.clear();

  EXPECT_EQ(defineVariable(&store, "D"), 1);
  EXPECT_EQ(defineVariable(&store, "D"), 2);
  EXPECT_EQ(status(), "");
  EXPECT_TRUE(isVariableDefined(&store, "D"));
  EXPECT_FALSE(isVariableDefined(&store, "E"));
  EXPECT_EQ(store.topLevelCounter, 3265);  // E was made and removed again
  EXPECT_FALSE(isVariableDefined(&store, "A.B"));
  EXPECT_EQ(defineVariable(&store, "B-D"), 0);
  EXPECT_EQ(status(), "UIVNAM");
  g.statusCode.clear();

  EXPECT_EQ(deleteVariable(&store, "D"), 1);
  EXPECT_EQ(deleteVariable(&store, "D"), 0);
  EXPECT_EQ(status(), "");
}

TEST_F(AccessTest, ScaledReadings) {
  store.unitScale = 25.4f;
  setNumberVariable(&store, "X", 2.0f);
  EXPECT_FLOAT_EQ(getScaledVariable(&store, "X"), 50.8f);
  EXPECT_FLOAT_EQ(getScaledVariableDefault(&store, "X", 7.0f), 50.8f);
  EXPECT_EQ(getScaledVariable(&store, "Y"), 0.0f);
  EXPECT_EQ(getScaledVariableDefault(&store, "Y", 7.0f), 7.0f);
}

TEST_F(AccessTest, TextReadersAreBoundedByTheirBuffers) {
  const std::string longText(5000, 'q');
  setStringVariable(&store, "T$", longText);
  EXPECT_EQ(text("T$"), longText);

  char small[6];
  EXPECT_EQ(getStringVariable(&store, "T$", small, sizeof small), 1);
  EXPECT_STREQ(small, "qqqqq");

  int16_t length = 0;
  char four[4];
  getStringVariablePath(&store, parse("T$"), four, 4, length);
  EXPECT_EQ(length, 4);

  setStringVariable(&store, "S$", "abc");
  char into[8] = "1234567";
  int end = 0;
  getStringVariableInto(&store, parse("S$"), into, 8, 3, end);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(std::string(into, 7), "12abc67");
  getStringVariableInto(&store, parse("S$"), into, 8, 7, end);
  EXPECT_EQ(end, 8);  // stops at the end of the buffer
  getStringVariableInto(&store, parse("NONE$"), into, 8, 3, end);
  EXPECT_EQ(end, 2);
  g.statusCode.clear();

  getStringVariablePath(nullptr, parse("S$"), four, 4, length);
  EXPECT_EQ(status(), "UWSCUR");
  EXPECT_EQ(length, 0);
}

TEST_F(AccessTest, ParsedNameWritesByCreateMode) {
  setNumberVariablePath(&store, parse("P"), 0, 1.0f);
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();
  setNumberVariablePath(&store, parse("P"), 1, 1.0f);
  EXPECT_EQ(status(), "");
  setNumberVariablePath(&store, parse("P"), 0, 2.0f);
  float v = 0.0f;
  getNumberVariablePath(&store, parse("P"), v);
  EXPECT_EQ(v, 2.0f);

  setStringVariablePart(&store, parse("S$"), 1, "abcdef", 2, 4);
  EXPECT_EQ(text("S$"), "bcd");
  setStringVariablePart(&store, parse("S$"), 1, "abcdef", 4, 2);
  EXPECT_EQ(text("S$"), "");

  getNumberVariableDirect(&store, parse("NOPE"), v);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(v, 0.0f);

  defineVariable(&store, "GR.");
  setNumberVariable(&store, "GR.A", 1.0f);
  VariableTable* table = nullptr;
  findVariableTable(&store, parse("GR."), table);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(countTableEntries(*table), 1);
  findVariableEntry(&store, parse("NOGR."), table);
  EXPECT_NE(table, nullptr);  // left as it was
  EXPECT_EQ(status(), "UIVUND");
  findVariableTable(&store, parse("NOGR."), table);
  EXPECT_EQ(table, nullptr);
  g.statusCode.clear();

  VariableName member;
  appendNamePart(&store, parse(".GR."), "FIELD  ", member);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variableNameText(member), "GR.FIELD");
  EXPECT_TRUE(isVariableDefined(&store, "GR.FIELD"));
  appendNamePart(&store, parse("GR."), "FIELD  ", member);  // existing: no error
  EXPECT_EQ(status(), "");
}

TEST_F(AccessTest, CommandLineOperationsCheckKindAndKeywords) {
  setStringVariable(&store, "T$", "txt");
  setNumberVariable(&store, "N", 4.0f);
  setCommandLine("T$ N ARROW A AR");
  float v = 1.0f;
  getNumberVariableAt(&store, 1, 2, v);
  EXPECT_EQ(status(), "UIVTYP");
  EXPECT_EQ(g.errorColumn, 2);
  EXPECT_EQ(v, 0.0f);
  g.statusCode.clear();
  getNumberVariableAt(&store, 4, 4, v);
  EXPECT_EQ(v, 4.0f);

  char out[8];
  int16_t length = 0;
  getStringVariableAt(&store, 4, 4, out, 8, length);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();
  getStringVariableAt(&store, 1, 2, out, 8, length);
  EXPECT_EQ(std::string(out, length), "txt");

  // Option keywords and their abbreviations may not be assigned to.
  setVariableAt(&store, 6, 10, 1, 1.0f);
  EXPECT_EQ(status(), "UIVRES");
  EXPECT_EQ(g.errorColumn, 10);
  g.statusCode.clear();
  setVariableAt(&store, 12, 12, 1, 1.0f);  // one letter is never a keyword
  EXPECT_EQ(status(), "");
  setVariableAt(&store, 14, 15, 1, 2.0f);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(number("AR"), 2.0f);
  setVariableAt(&store, 1, 2, 1, 1.0f);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();
  setStringVariableAt(&store, 4, 4, 1, "x", 1);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();
  setStringVariableAt(&store, 1, 2, 1, "new", 3);
  EXPECT_EQ(text("T$"), "new");
}

TEST_F(AccessTest, FixedNameGetterOfTheDrivers) {
  setCommandLine("OLD TEXT");
  float v = 5.0f;
  getFixedNameNumber(&store, "CAL    ", v);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(g.statusCode.str(), "PVCAL ");
  EXPECT_EQ(g.errorColumn, 132);
  EXPECT_EQ(commandLine(), "OLD TEXT");
  g.statusCode.clear();

  setNumberVariable(&store, "SPEED", 12.0f);
  getFixedNameNumber(&store, "SPEED  ", v);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(v, 12.0f);
}

TEST_F(AccessTest, LookupByTextLeavesItsMessageInTheCommandLine) {
  setNumberVariable(&store, "X", 3.0f);
  const VariableCell* cell = lookupVariableByText(&store, "X");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->number, 3.0f);
  EXPECT_EQ(lookupVariableByText(&store, "MISS"), nullptr);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(commandLine(), "Variable MISS");
}

TEST_F(AccessTest, CommandVariablesAreDefined) {
  g.commandVariables = {parse("V1"), parse("&LOC"), parse(".REC"), parse("G.M"), parse("V2$")};
  setNumberVariable(&store, "V1", 6.0f);
  defineCommandVariables(&store);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(number("V1"), 6.0f);
  EXPECT_TRUE(isVariableDefined(&store, "V2$"));
  EXPECT_EQ(store.localCounter, 64);
}

TEST_F(AccessTest, DefaultAssignmentCopiesRecordFieldsAndTraces) {
  std::vector<int> traced;
  g.assignmentTrace = 1;
  g.assignmentTraceWriter = [&](VariableWorkspace*, const VariableName&, int type) {
    traced.push_back(type);
  };
  makeRecord("R1.", 0);
  makeRecord("R2.", 1);
  setNumberVariable(&store, "R2.F", 8.0f);
  setStringVariable(&store, "R2.T$", "second");

  assignDefaultNumber(&store, parse(".F"), 1.0f);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(number("R1.F"), 8.0f);
  EXPECT_EQ(findRecordIndex(&store, parse(".F")), 11);  // now held by the first record
  assignDefaultString(&store, parse(".T$"), "dflt", 4);
  EXPECT_EQ(text("R1.T$"), "second");

  assignDefaultNumber(&store, parse("U"), 4.5f);
  EXPECT_EQ(number("U"), 4.5f);
  assignDefaultNumber(&store, parse("U"), 9.0f);  // defined: unchanged
  EXPECT_EQ(number("U"), 4.5f);
  assignDefaultString(&store, parse("US$"), "dflt", 4);
  EXPECT_EQ(text("US$"), "dflt");
  EXPECT_EQ(traced, (std::vector<int>{12, 2}));
}

TEST_F(AccessTest, DesignDatabaseNamesAndGrain) {
  char name[kDbRecordNameSize];
  ASSERT_EQ(dbRecordPrefix(&store, "CUST.", name, kDbRecordNameSize), 1);
  EXPECT_STREQ(name, "DBREC.CUST.");
  store.currentPart = 2;
  ASSERT_EQ(dbRecordPrefix(&store, "BOARD.", name, kDbRecordNameSize), 1);
  EXPECT_STREQ(name, "DB2.BOARD.");
  EXPECT_EQ(dbRecordPrefix(&store, std::string(32, 'A').c_str(), name, kDbRecordNameSize), 0);
  EXPECT_EQ(dbRecordPrefix(&store, "ABC", name, 6), 0);
  store.currentPart = 251;
  EXPECT_EQ(dbRecordPrefix(&store, "", name, kDbRecordNameSize), 0);
  store.currentPart = 0;

  EXPECT_EQ(defineDbRecordVariable(&store, ""), 1);  // the group DBREC.
  EXPECT_FALSE(isDbRecordVariableDefined(&store, "NAME$"));
  EXPECT_EQ(setDbRecordString(&store, "NAME$", "acme"), 1);
  EXPECT_TRUE(isDbRecordVariableDefined(&store, "NAME$"));
  EXPECT_EQ(text("DBREC.NAME$"), "acme");
  EXPECT_EQ(setDbRecordString(&store, "SUB.", "x"), 0);

  setPartGrain(&store, 0, 1);
  EXPECT_EQ(number("GRAIN"), 1.0f);
  defineVariable(&store, "STDR.");
  defineVariable(&store, "STDR.P3.");
  store.currentPart = 3;
  setCurrentPartGrain(&store, 2);
  EXPECT_EQ(number("STDR.P3.GRAIN"), 2.0f);
  setPartGrain(&store, 4, 2);  // no group STDR.P4.: nothing, and no status
  EXPECT_EQ(status(), "");
}

int resolveNumber(VariableWorkspace*, const VariableName& name, int& found, float& value) {
  if (variableNameText(name) == "L") {
    found = 1;
    value = 42.0f;
    return 1;
  }
  if (variableNameText(name) == "GONE") {
    found = 0;
    return 1;
  }
  return 0;
}

int resolveText(VariableWorkspace*, const VariableName& name, VariableName& out) {
  if (variableNameText(name) != "BRD$") return 0;
  out = parse("DBREC.BRD$");
  return 1;
}

TEST_F(AccessTest, BuiltinRedirectionsComeFirstForReadsOnly) {
  setBuiltinVariableResolvers(resolveNumber, resolveText);
  setNumberVariable(&store, "GONE", 1.0f);
  EXPECT_EQ(number("L"), 42.0f);
  float v = 0.0f;
  EXPECT_EQ(getNumberVariable(&store, "GONE", v), 0);
  getNumberVariableDirect(&store, parse("GONE"), v);
  EXPECT_EQ(v, 1.0f);

  setNumberVariable(&store, "L", 3.0f);  // writes never redirect
  getNumberVariableDirect(&store, parse("L"), v);
  EXPECT_EQ(v, 3.0f);

  defineVariable(&store, "DBREC.");
  setStringVariable(&store, "DBREC.BRD$", "kraft");
  EXPECT_EQ(text("BRD$"), "kraft");
}

}  // namespace variable_access_test
}  // namespace
