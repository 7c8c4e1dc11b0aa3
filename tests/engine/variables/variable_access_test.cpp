/*
 * Checks the basic ways to read, write, define and delete variables: by dotted text, by parsed
 * name, by columns of the command line and by fixed or record-based names. The calls work on one
 * store and share a status word, an error column, a muting count and the command line in the
 * globals, and the tests pin down which of these a call may change. Calls by dotted text mostly
 * answer with a result code and clear the status, while those by parsed name or column tend to
 * leave it for the caller. The last test installs its own resolvers to show where a redirection
 * comes into a read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/base/engine_status.h"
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
  // Takes the whole line, from column 1 up to and including its present length.
  std::string commandLine() { return std::string(commandLineSpan(g, 1, g.lineLength)); }
  float number(std::string_view name) {
    // Starts at -1, so a getter that does not write its output cannot pass for one that answers 0.
    float v = -1.0f;
    getNumberVariable(&store, engine::engineStatus().statusCode, name, v);
    return v;
  }
  std::string text(std::string_view name) {
    std::string s;
    getStringVariableStd(&store, engine::engineStatus().statusCode, name, s);
    return s;
  }
};

TEST_F(AccessTest, DottedNamesReadWriteAndLeaveNoStatus) {
  EXPECT_EQ(setNumberVariable(&store, engine::engineStatus().statusCode, "X", 2.5f), 1);
  // Names do not depend on case: the variable set as X is found as x.
  EXPECT_EQ(number("x"), 2.5f);
  EXPECT_EQ(setIntVariable(&store, engine::engineStatus().statusCode, "N", 3), 1);
  EXPECT_EQ(number("N"), 3.0f);
  EXPECT_EQ(setStringVariable(&store, engine::engineStatus().statusCode, "NAME$", "carton"), 1);
  EXPECT_EQ(text("NAME$"), "carton");
  EXPECT_EQ(defineVariable(&store, engine::engineStatus().statusCode, "G."), 1);
  EXPECT_EQ(setNumberVariable(&store, engine::engineStatus().statusCode, "G.V", 0.1f), 1);
  EXPECT_EQ(number("G.V"), 0.1f);  // single precision kept

  float v = 9.0f;
  EXPECT_EQ(getNumberVariable(&store, engine::engineStatus().statusCode, "MISSING", v), 0);
  EXPECT_EQ(v, 0.0f);
  // A null store counts as a failed read for this getter and leaves no status, unlike
  // getStringVariablePath, which reports UWSCUR.
  EXPECT_EQ(getNumberVariable(nullptr, engine::engineStatus().statusCode, "X", v), 0);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.messageMuting, 0);
}

TEST_F(AccessTest, WritesFollowTheKindOfTheName) {
  setStringVariable(&store, engine::engineStatus().statusCode, "AREA$", "big");
  EXPECT_EQ(setNumberVariable(&store, engine::engineStatus().statusCode, "AREA$", 4.0f),
            1);  // a number into a text name empties it
  EXPECT_EQ(text("AREA$"), "");

  defineVariable(&store, engine::engineStatus().statusCode, "GROUP.");
  // A group takes neither a number nor a text, and the refused writes must leave the group itself
  // in place.
  EXPECT_EQ(setNumberVariable(&store, engine::engineStatus().statusCode, "GROUP.", 1.0f), 0);
  EXPECT_EQ(setStringVariable(&store, engine::engineStatus().statusCode, "GROUP.", "x"), 0);
  EXPECT_TRUE(isVariableDefined(&store, engine::engineStatus().statusCode, "GROUP."));
  EXPECT_EQ(g.messageMuting, 0);

  // A text under a number name is refused and the number is kept.
  setNumberVariable(&store, engine::engineStatus().statusCode, "W", 5.0f);
  // The two directions differ: a number written to a text name succeeds and empties it, but a text
  // written to a number name fails and the 5 stays.
  EXPECT_EQ(setStringVariable(&store, engine::engineStatus().statusCode, "W", "text"), 0);
  EXPECT_EQ(number("W"), 5.0f);
  // Readers refuse names of the other kind.
  float v = 1.0f;
  EXPECT_EQ(getNumberVariable(&store, engine::engineStatus().statusCode, "AREA$", v), 0);
  EXPECT_EQ(v, 0.0f);
  // Filled beforehand so that the check shows a failed read leaving an empty string and not the
  // old content.
  char buffer[8] = "junk";
  EXPECT_EQ(getStringVariable(&store, engine::engineStatus().statusCode, "W", buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(status(), "");
}

TEST_F(AccessTest, MissingParentsAndDefineAnswers) {
  // Parent groups are not made on the way: without A. the write fails. The setter clears its
  // status, while defineVariable leaves UIVUND for the same cause.
  EXPECT_EQ(setNumberVariable(&store, engine::engineStatus().statusCode, "A.B", 1.0f), 0);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(defineVariable(&store, engine::engineStatus().statusCode, "A.B"), 0);
  EXPECT_EQ(status(), "UIVUND");  // defineVariable's failure keeps its status
  g.statusCode.clear();

  EXPECT_EQ(defineVariable(&store, engine::engineStatus().statusCode, "D"), 1);
  // A result of 2 means the name was already there, so both 1 and 2 are successes and 0 alone is a
  // failure.
  EXPECT_EQ(defineVariable(&store, engine::engineStatus().statusCode, "D"), 2);
  EXPECT_EQ(status(), "");
  // The question is answered by trying to create the name, so a name that was missing has to be
  // taken out again. The counter check below would catch a cell that was not given back.
  EXPECT_TRUE(isVariableDefined(&store, engine::engineStatus().statusCode, "D"));
  EXPECT_FALSE(isVariableDefined(&store, engine::engineStatus().statusCode, "E"));
  EXPECT_EQ(store.topLevelCounter, 3265);  // E was made and removed again
  EXPECT_FALSE(isVariableDefined(&store, engine::engineStatus().statusCode, "A.B"));
  EXPECT_EQ(defineVariable(&store, engine::engineStatus().statusCode, "B-D"), 0);
  EXPECT_EQ(status(), "UIVNAM");
  g.statusCode.clear();

  // Deleting a missing variable gives 0 but leaves no status, so callers can delete without asking
  // first.
  EXPECT_EQ(deleteVariable(&store, engine::engineStatus().statusCode, "D"), 1);
  EXPECT_EQ(deleteVariable(&store, engine::engineStatus().statusCode, "D"), 0);
  EXPECT_EQ(status(), "");
}

TEST_F(AccessTest, ScaledReadings) {
  store.unitScale = 25.4f;
  setNumberVariable(&store, engine::engineStatus().statusCode, "X", 2.0f);
  // The stored value is multiplied by the unit scale: 2 * 25.4 = 50.8.
  EXPECT_FLOAT_EQ(getScaledVariable(&store, engine::engineStatus().statusCode, "X"), 50.8f);
  EXPECT_FLOAT_EQ(getScaledVariableDefault(&store, engine::engineStatus().statusCode, "X", 7.0f), 50.8f);
  EXPECT_EQ(getScaledVariable(&store, engine::engineStatus().statusCode, "Y"), 0.0f);
  // The default is returned as given, not scaled: 7 and not 177.8. It must already be in the
  // caller's units.
  EXPECT_EQ(getScaledVariableDefault(&store, engine::engineStatus().statusCode, "Y", 7.0f), 7.0f);
}

TEST_F(AccessTest, TextReadersAreBoundedByTheirBuffers) {
  // Far longer than the small buffers below, so the same variable shows that the std::string
  // reader gets the full text while the buffer readers cut it.
  const std::string longText(5000, 'q');
  setStringVariable(&store, engine::engineStatus().statusCode, "T$", longText);
  EXPECT_EQ(text("T$"), longText);

  // Six bytes hold five letters and the terminator.
  char small[6];
  EXPECT_EQ(getStringVariable(&store, engine::engineStatus().statusCode, "T$", small, sizeof small), 1);
  EXPECT_STREQ(small, "qqqqq");

  int16_t length = 0;
  // This reader fills all four bytes and adds no terminator, so the length is what marks the end.
  char four[4];
  getStringVariablePath(&store, engine::engineStatus().statusCode, parse("T$"), four, 4, length);
  EXPECT_EQ(length, 4);

  setStringVariable(&store, engine::engineStatus().statusCode, "S$", "abc");
  // The start column counts from 1 and the returned end is the last column written. With "abc" at
  // column 3, columns 3 to 5 are replaced and the rest stays.
  char into[8] = "1234567";
  int end = 0;
  getStringVariableInto(&store, engine::engineStatus().statusCode, parse("S$"), into, 8, 3, end);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(std::string(into, 7), "12abc67");
  // From column 7 just two of the three letters fit. They also overwrite the terminator in the
  // last byte, so the buffer is no longer a C string.
  getStringVariableInto(&store, engine::engineStatus().statusCode, parse("S$"), into, 8, 7, end);
  EXPECT_EQ(end, 8);  // stops at the end of the buffer
  // When nothing is copied the end is the start less one, 3 - 1 = 2, so the next start can still
  // be taken as end + 1.
  getStringVariableInto(&store, engine::engineStatus().statusCode, parse("NONE$"), into, 8, 3, end);
  EXPECT_EQ(end, 2);
  g.statusCode.clear();

  getStringVariablePath(nullptr, engine::engineStatus().statusCode, parse("S$"), four, 4, length);
  EXPECT_EQ(status(), "UWSCUR");
  EXPECT_EQ(length, 0);
}

TEST_F(AccessTest, ParsedNameWritesByCreateMode) {
  // The number after the name is the create mode: with 0 the variable must exist, with 1 it is
  // made when missing. Once P exists, mode 0 can write it.
  setNumberVariablePath(&store, engine::engineStatus().statusCode, parse("P"), 0, 1.0f);
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();
  setNumberVariablePath(&store, engine::engineStatus().statusCode, parse("P"), 1, 1.0f);
  EXPECT_EQ(status(), "");
  setNumberVariablePath(&store, engine::engineStatus().statusCode, parse("P"), 0, 2.0f);
  float v = 0.0f;
  getNumberVariablePath(&store, engine::engineStatus().statusCode, parse("P"), v);
  EXPECT_EQ(v, 2.0f);

  // First and last column count from 1 and are both included, so 2 to 4 of "abcdef" is "bcd". A
  // last column before the first stores an empty text and is no error.
  setStringVariablePart(&store, engine::engineStatus().statusCode, parse("S$"), 1, "abcdef", 2, 4);
  EXPECT_EQ(text("S$"), "bcd");
  setStringVariablePart(&store, engine::engineStatus().statusCode, parse("S$"), 1, "abcdef", 4, 2);
  EXPECT_EQ(text("S$"), "");

  // Unlike the parsed-name getter, the direct one leaves no status for a missing name; the 0 is
  // the sole sign.
  getNumberVariableDirect(&store, engine::engineStatus().statusCode, parse("NOPE"), v);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(v, 0.0f);

  defineVariable(&store, engine::engineStatus().statusCode, "GR.");
  setNumberVariable(&store, engine::engineStatus().statusCode, "GR.A", 1.0f);
  VariableTable* table = nullptr;
  findVariableTable(&store, engine::engineStatus().statusCode, parse("GR."), table);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(countTableEntries(*table), 1);
  // The two finders differ on failure: this one leaves the old pointer, so the caller must check
  // the status, while findVariableTable sets it to null.
  findVariableEntry(&store, engine::engineStatus().statusCode, parse("NOGR."), table);
  EXPECT_NE(table, nullptr);  // left as it was
  EXPECT_EQ(status(), "UIVUND");
  findVariableTable(&store, engine::engineStatus().statusCode, parse("NOGR."), table);
  EXPECT_EQ(table, nullptr);
  g.statusCode.clear();

  VariableName member;
  // The leading dot of the group and the trailing blanks of the field are dropped, which gives
  // GR.FIELD. The call also defines the variable, and calling it again for an existing one is no
  // error.
  appendNamePart(&store, engine::engineStatus().statusCode, engine::parserState(), parse(".GR."), "FIELD  ",
                 member);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(variableNameText(member), "GR.FIELD");
  EXPECT_TRUE(isVariableDefined(&store, engine::engineStatus().statusCode, "GR.FIELD"));
  appendNamePart(&store, engine::engineStatus().statusCode, engine::parserState(), parse("GR."), "FIELD  ",
                 member);  // existing: no error
  EXPECT_EQ(status(), "");
}

TEST_F(AccessTest, CommandLineOperationsCheckKindAndKeywords) {
  setStringVariable(&store, engine::engineStatus().statusCode, "T$", "txt");
  setNumberVariable(&store, engine::engineStatus().statusCode, "N", 4.0f);
  // The columns used below count from 1: T$ is 1 to 2, N is 4, ARROW is 6 to 10, A is 12 and AR is
  // 14 to 15.
  setCommandLine("T$ N ARROW A AR");
  float v = 1.0f;
  getNumberVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 1, 2, v);
  EXPECT_EQ(status(), "UIVTYP");
  // The error column is the last column of the name, here 2.
  EXPECT_EQ(g.errorColumn, 2);
  EXPECT_EQ(v, 0.0f);
  g.statusCode.clear();
  getNumberVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 4, 4, v);
  EXPECT_EQ(v, 4.0f);

  char out[8];
  int16_t length = 0;
  getStringVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 4, 4, out, 8, length);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();
  getStringVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 1, 2, out, 8, length);
  EXPECT_EQ(std::string(out, length), "txt");

  // Option keywords and their abbreviations may not be assigned to.
  setVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 6, 10, 1, 1.0f);
  EXPECT_EQ(status(), "UIVRES");
  // ARROW is refused as a whole, and the error column again points at its last letter.
  EXPECT_EQ(g.errorColumn, 10);
  g.statusCode.clear();
  setVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 12, 12, 1,
                1.0f);  // one letter is never a keyword
  EXPECT_EQ(status(), "");
  // The two letters AR are accepted as well, so not every opening piece of ARROW counts as the
  // keyword.
  setVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 14, 15, 1, 2.0f);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(number("AR"), 2.0f);
  // Here a number for a text name is an error, while setNumberVariable would accept it and empty
  // the text.
  setVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 1, 2, 1, 1.0f);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();
  setStringVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 4, 4, 1, "x", 1);
  EXPECT_EQ(status(), "UIVTYP");
  g.statusCode.clear();
  setStringVariableAt(&store, engine::engineStatus().statusCode, engine::parserState(), 1, 2, 1, "new", 3);
  EXPECT_EQ(text("T$"), "new");
}

TEST_F(AccessTest, FixedNameGetterOfTheDrivers) {
  // Puts a known text in the command line, which the getter must leave as it was even when it
  // fails.
  setCommandLine("OLD TEXT");
  float v = 5.0f;
  getFixedNameNumber(&store, engine::engineStatus().statusCode, engine::parserState(), "CAL    ", v);
  EXPECT_EQ(v, 0.0f);
  // The status is built from the name: PV and then its first four characters, padding included.
  // That is why the check uses str and not trimmed, which could drop the last blank.
  EXPECT_EQ(g.statusCode.str(), "PVCAL ");
  EXPECT_EQ(g.errorColumn, 132);
  EXPECT_EQ(commandLine(), "OLD TEXT");
  g.statusCode.clear();

  setNumberVariable(&store, engine::engineStatus().statusCode, "SPEED", 12.0f);
  getFixedNameNumber(&store, engine::engineStatus().statusCode, engine::parserState(), "SPEED  ", v);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(v, 12.0f);
}

TEST_F(AccessTest, LookupByTextLeavesItsMessageInTheCommandLine) {
  setNumberVariable(&store, engine::engineStatus().statusCode, "X", 3.0f);
  // Gives access to the cell itself, or null when the name is missing.
  const VariableCell* cell =
      lookupVariableByText(&store, engine::engineStatus().statusCode, engine::parserState(), "X");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->number, 3.0f);
  EXPECT_EQ(lookupVariableByText(&store, engine::engineStatus().statusCode, engine::parserState(), "MISS"),
            nullptr);
  EXPECT_EQ(status(), "");
  // A miss clears the status but leaves its message in place of the command line, so a caller that
  // still needs the line has to save it first.
  EXPECT_EQ(commandLine(), "Variable MISS");
}

TEST_F(AccessTest, CommandVariablesAreDefined) {
  // One name of each form: plain, program-local, record field, group member and text. No group G.
  // exists here, so trying to define G.M would normally leave UIVUND, yet a blank status is
  // expected.
  g.commandVariables = {parse("V1"), parse("&LOC"), parse(".REC"), parse("G.M"), parse("V2$")};
  setNumberVariable(&store, engine::engineStatus().statusCode, "V1", 6.0f);
  defineCommandVariables(&store, engine::engineStatus().statusCode, engine::variableGlobals());
  EXPECT_EQ(status(), "");
  // V1 already had a value, and defining the command variables must not reset it.
  EXPECT_EQ(number("V1"), 6.0f);
  EXPECT_TRUE(isVariableDefined(&store, engine::engineStatus().statusCode, "V2$"));
  // The local counter would give away a cell taken for &LOC.
  EXPECT_EQ(store.localCounter, 64);
}

TEST_F(AccessTest, DefaultAssignmentCopiesRecordFieldsAndTraces) {
  std::vector<int> traced;
  // The hook refers to a vector local to this test; TearDown replaces the globals and so drops it.
  g.assignmentTrace = [&](VariableWorkspace*, const VariableName&, int type) {
    traced.push_back(type);
  };
  // Both groups become current records, R1. at 0 and R2. at 1. The fields are put in R2. alone, so
  // the default assignment has something to copy forward.
  makeRecord("R1.", 0);
  makeRecord("R2.", 1);
  setNumberVariable(&store, engine::engineStatus().statusCode, "R2.F", 8.0f);
  setStringVariable(&store, engine::engineStatus().statusCode, "R2.T$", "second");

  // R1. lacks F but R2. has it, so the first record gets a copy of the 8 and the offered default
  // of 1 is not used.
  assignDefaultNumber(&store, engine::engineStatus().statusCode, engine::variableGlobals(), parse(".F"),
                      1.0f);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(number("R1.F"), 8.0f);
  EXPECT_EQ(
      findRecordIndex(&store, engine::engineStatus().statusCode, engine::variableGlobals(), parse(".F")),
      11);  // now held by the first record
  assignDefaultString(&store, engine::engineStatus().statusCode, engine::variableGlobals(), parse(".T$"),
                      "dflt", 4);
  EXPECT_EQ(text("R1.T$"), "second");

  // No record is involved for a plain name: the default is stored when U is undefined, and a
  // second call leaves the 4.5 alone.
  assignDefaultNumber(&store, engine::engineStatus().statusCode, engine::variableGlobals(), parse("U"), 4.5f);
  EXPECT_EQ(number("U"), 4.5f);
  assignDefaultNumber(&store, engine::engineStatus().statusCode, engine::variableGlobals(), parse("U"),
                      9.0f);  // defined: unchanged
  EXPECT_EQ(number("U"), 4.5f);
  assignDefaultString(&store, engine::engineStatus().statusCode, engine::variableGlobals(), parse("US$"),
                      "dflt", 4);
  EXPECT_EQ(text("US$"), "dflt");
  // Of the five assignments above just two reach the hook, so it cannot be used to count the
  // calls.
  EXPECT_EQ(traced, (std::vector<int>{12, 2}));
}

TEST_F(AccessTest, DesignDatabaseNamesAndGrain) {
  char name[kDbRecordNameSize];
  // With no current part the prefix is DBREC., and with part 2 it is DB2. instead.
  ASSERT_EQ(dbRecordPrefix(&store, "CUST.", name, kDbRecordNameSize), 1);
  EXPECT_STREQ(name, "DBREC.CUST.");
  store.currentPart = 2;
  ASSERT_EQ(dbRecordPrefix(&store, "BOARD.", name, kDbRecordNameSize), 1);
  EXPECT_STREQ(name, "DB2.BOARD.");
  EXPECT_EQ(dbRecordPrefix(&store, std::string(32, 'A').c_str(), name, kDbRecordNameSize), 0);
  // DB2.ABC needs seven characters and a terminator, which do not fit in 6, so the call gives 0.
  EXPECT_EQ(dbRecordPrefix(&store, "ABC", name, 6), 0);
  store.currentPart = 251;
  EXPECT_EQ(dbRecordPrefix(&store, "", name, kDbRecordNameSize), 0);
  // Back to no part, so that the calls below work on DBREC. again.
  store.currentPart = 0;

  // An empty name stands for the group itself. It has to be made first, since the write of NAME$
  // does not create its parent.
  EXPECT_EQ(defineDbRecordVariable(&store, engine::engineStatus().statusCode, ""), 1);  // the group DBREC.
  EXPECT_FALSE(isDbRecordVariableDefined(&store, engine::engineStatus().statusCode, "NAME$"));
  EXPECT_EQ(setDbRecordString(&store, engine::engineStatus().statusCode, "NAME$", "acme"), 1);
  EXPECT_TRUE(isDbRecordVariableDefined(&store, engine::engineStatus().statusCode, "NAME$"));
  EXPECT_EQ(text("DBREC.NAME$"), "acme");
  EXPECT_EQ(setDbRecordString(&store, engine::engineStatus().statusCode, "SUB.", "x"), 0);

  // Part 0 means no part, so the grain goes to the workspace variable.
  setPartGrain(&store, engine::engineStatus().statusCode, 0, 1);
  EXPECT_EQ(number("GRAIN"), 1.0f);
  defineVariable(&store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(&store, engine::engineStatus().statusCode, "STDR.P3.");
  // setCurrentPartGrain takes its part from the store, so the value lands in STDR.P3., whose
  // groups were made just above.
  store.currentPart = 3;
  setCurrentPartGrain(&store, engine::engineStatus().statusCode, 2);
  EXPECT_EQ(number("STDR.P3.GRAIN"), 2.0f);
  setPartGrain(&store, engine::engineStatus().statusCode, 4, 2);  // no group STDR.P4.: nothing, and no status
  EXPECT_EQ(status(), "");
}

int resolveNumber(VariableWorkspace*, platform::StatusWord&, const VariableName& name, int& found,
                  float& value) {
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

int resolveText(VariableWorkspace*, platform::StatusWord&, const VariableName& name, VariableName& out) {
  if (variableNameText(name) != "BRD$") return 0;
  out = parse("DBREC.BRD$");
  return 1;
}

TEST_F(AccessTest, BuiltinRedirectionsComeFirstForReadsOnly) {
  const BuiltinVariableResolvers resolvers{resolveNumber, resolveText};
  store.resolvers = &resolvers;
  // GONE really holds 1, but the resolver calls it undefined and the normal getter believes it.
  // The direct getter skips the resolvers and finds the 1.
  setNumberVariable(&store, engine::engineStatus().statusCode, "GONE", 1.0f);
  EXPECT_EQ(number("L"), 42.0f);
  float v = 0.0f;
  EXPECT_EQ(getNumberVariable(&store, engine::engineStatus().statusCode, "GONE", v), 0);
  getNumberVariableDirect(&store, engine::engineStatus().statusCode, parse("GONE"), v);
  EXPECT_EQ(v, 1.0f);

  setNumberVariable(&store, engine::engineStatus().statusCode, "L", 3.0f);  // writes never redirect
  getNumberVariableDirect(&store, engine::engineStatus().statusCode, parse("L"), v);
  EXPECT_EQ(v, 3.0f);

  // The redirected text is fetched from the store, so the group and the variable it points to have
  // to exist.
  defineVariable(&store, engine::engineStatus().statusCode, "DBREC.");
  setStringVariable(&store, engine::engineStatus().statusCode, "DBREC.BRD$", "kraft");
  EXPECT_EQ(text("BRD$"), "kraft");
}

}  // namespace variable_access_test
}  // namespace
