/*
 * Checks how short design names such as L, CAL, GRAIN and BRD$ are redirected from the workspace
 * to the records of the part in store.currentPart, and how the getters built on those reads round,
 * default and report. The fixture fills the store through set and setText, which first make the
 * parent groups, and then reads back through read and readText. Two pieces of shared state steer
 * the outcome: store.currentPart picks the record, and g.partGeometryMode decides for most names
 * whether a redirection happens. A failed read can leave a status in the globals, so tests clear
 * it before they check the next one.
 */
#include "engine/base/engine_status.h"
#include "engine/variables/builtin_variables.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "engine/session/engine_globals.h"
#include "engine/variables/part_style_size.h"
#include "fixture.h"

namespace {
namespace builtin_variables_test {

using namespace engine;
using vartest::parse;
using vartest::status;

// A canvas store with the redirections installed and part p's values set.
class BuiltinTest : public vartest::StoreTest {
 protected:
  // Bound before SetUp runs. This stays valid because SetUp assigns a fresh value into the global
  // block and does not replace the object.
  EngineGlobals& g = engineGlobals();
  void SetUp() override {
    StoreTest::SetUp();
    addBuiltinVariables(resolvers);
    // The store keeps just the address, so the resolvers live in the fixture and outlast each test
    // body that reads through them.
    store.resolvers = &resolvers;
  }
  BuiltinVariableResolvers resolvers;
  void set(std::string_view name, float value) {
    // Makes the parent groups from the outside in, since a write into a missing group fails. For
    // STDR.P2.L the loop defines STDR. and then STDR.P2.; defining a group that already exists
    // does no harm.
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1))
      defineVariable(&store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    // A failed ASSERT leaves this helper but not the test that called it, so the name is printed
    // to show which set-up step went wrong.
    ASSERT_EQ(setNumberVariable(&store, engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void setText(std::string_view name, std::string_view text) {
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1))
      defineVariable(&store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    ASSERT_EQ(setStringVariable(&store, engine::engineStatus().statusCode, name, text), 1) << name;
  }
  // The number getter on a parsed name: value and status left.
  float read(std::string_view name) {
    // Starts at -1 so that a getter which leaves its output alone can be told from one that
    // answers 0 for a missing name.
    float v = -1.0f;
    getNumberVariablePath(&store, engine::engineStatus().statusCode, parse(name), v);
    return v;
  }
  std::string readText(std::string_view name) {
    std::string s;
    getStringVariableStd(&store, engine::engineStatus().statusCode, name, s);
    return s;
  }
};

TEST_F(BuiltinTest, PartStyleSizesAreWrittenWhereTheirGroupIsAndLeaveNoStatus) {
  defineVariable(&store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(&store, engine::engineStatus().statusCode, "STDR.P1.");
  // Plants an old status before the two setter calls, so the blank check afterwards proves that it
  // was cleared and not merely that nothing new was reported.
  g.statusCode.set("UIDMIS");
  setPartStyleSize(&store, engine::engineStatus().statusCode, 1,
                   PartStyleSize{10.0f, 20.0f, 0.0f});  // depth 0 and undefined: not written
  setPartStyleSize(&store, engine::engineStatus().statusCode, 2,
                   PartStyleSize{5.0f, 5.0f, 5.0f});  // no STDR.P2. group: nothing
  EXPECT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  PartStyleSize one;
  getPartStyleSize(&store, engine::engineStatus().statusCode, 1, one);
  // The zero depth was skipped when the sizes were written, so it comes back as not found, while
  // length and width are found with their values.
  EXPECT_EQ(std::make_tuple(one.length, one.lengthFound, one.width, one.widthFound, one.depthFound),
            std::make_tuple(10.0f, 1, 20.0f, 1, 0));
  PartStyleSize two;
  getPartStyleSize(&store, engine::engineStatus().statusCode, 2, two);
  EXPECT_EQ(two.lengthFound + two.widthFound + two.depthFound, 0);
}

TEST_F(BuiltinTest, PartValuesAreReadOnlyWhilePartsAreComposed) {
  set("L", 100.0f);
  set("STDR.P2.L", 300.0f);
  set("STDR.P2.W", 200.0f);
  set("DB2.BOARD.CAL", 0.6f);
  set("CAL", 0.4f);
  // The part is chosen while the mode is still 0, which shows that a current part alone does not
  // redirect these names.
  store.currentPart = 2;

  EXPECT_EQ(read("L"), 100.0f);  // mode 0: the workspace's own L
  EXPECT_EQ(read("CAL"), 0.4f);
  // Mode 1 still reads the workspace. Of the three modes tried here, 2 is the one that switches
  // the reads to the part.
  g.partGeometryMode = 1;
  EXPECT_EQ(read("L"), 100.0f);
  g.partGeometryMode = 2;
  EXPECT_EQ(read("L"), 300.0f);
  EXPECT_EQ(read("W"), 200.0f);
  // L and W come from the group STDR.P2. but CAL comes from DB2.BOARD., so one part draws on two
  // records.
  EXPECT_EQ(read("CAL"), 0.6f);
  // D is defined neither for the part nor in the workspace, so the read gives 0 and leaves UIVUND,
  // which has to be cleared before the next check.
  EXPECT_EQ(read("D"), 0.0f);  // the part has no D
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();
  EXPECT_EQ(read("&L"), 0.0f);  // a program-local L is not built in
  g.statusCode.clear();

  setNumberVariable(&store, engine::engineStatus().statusCode, "L", 7.0f);  // writes never redirect
  // Back in mode 0 the workspace value shows again. It is now 7 while the part still has 300, so
  // the write made in mode 2 went to the workspace.
  g.partGeometryMode = 0;
  EXPECT_EQ(read("L"), 7.0f);
  EXPECT_EQ(read("STDR.P2.L"), 300.0f);

  g.partGeometryMode = 2;
  store.currentPart = 0;  // no current part: nothing redirects
  EXPECT_EQ(read("L"), 7.0f);
}

TEST_F(BuiltinTest, EveryBoardNameReadsTheCurrentPartsRecord) {
  const char* names[] = {"CAL", "IL", "OG", "CRRV", "TEST", "WGHARA", "CSTARA", "CSTWGH", "HRRV",
                         "SRRV"};
  store.currentPart = 3;
  g.partGeometryMode = 2;
  // The ten names get the values 1 to 10 in the record and -1 in the workspace. A read that mixes
  // up two names, or falls back to the workspace, therefore gives a wrong number. Setting the -1
  // in mode 2 is harmless because writes do not redirect.
  float value = 1.0f;
  for (const char* name : names) {
    set(std::string("DB3.BOARD.") + name, value);
    set(name, -1.0f);
    EXPECT_EQ(read(name), value) << name;
    value += 1.0f;
  }
  EXPECT_EQ(read("DSEC"), 0.0f);  // not a board name: the tables
  EXPECT_EQ(status(), "UIVUND");
}

TEST_F(BuiltinTest, BoardTextsAreRewrittenToTheRecord) {
  const char* names[] = {"BRD$", "BDD$", "FLU$", "TST$"};
  setText("DB4.BOARD.BRD$", "kraft");
  setText("DB4.BOARD.BDD$", "desc");
  setText("DB4.BOARD.FLU$", "B");
  setText("DB4.BOARD.TST$", "32ECT");
  for (const char* name : names) setText(name, "own");
  store.currentPart = 4;
  // The mode is still 0, so the text comes from the workspace even though part 4 is current.
  EXPECT_EQ(readText("BRD$"), "own");
  g.partGeometryMode = 2;
  std::vector<std::string> got;
  for (const char* name : names) got.push_back(readText(name));
  EXPECT_EQ(got, (std::vector<std::string>{"kraft", "desc", "B", "32ECT"}));

  // Called directly, the text resolver answers with a new name and not with a value; the caller
  // then reads that name. A result of 0 means the name is not redirected. X.BRD$ shows that a
  // board name inside a group does not count.
  VariableName out;
  ASSERT_EQ(resolveBuiltinStringVariable(&store, engine::engineStatus().statusCode, parse("FLU$"), out), 1);
  EXPECT_EQ(variableNameText(out), "DB4.BOARD.FLU$");
  EXPECT_EQ(resolveBuiltinStringVariable(&store, engine::engineStatus().statusCode, parse("NAME$"), out), 0);
  EXPECT_EQ(resolveBuiltinStringVariable(&store, engine::engineStatus().statusCode, parse("X.BRD$"), out), 0);
}

TEST_F(BuiltinTest, GrainOfZeroReadsAsUndefined) {
  set("STDR.P1.GRAIN", 0.0f);
  store.currentPart = 1;
  g.partGeometryMode = 2;
  // The return value and found say different things: 1 means the resolver has dealt with the name,
  // and found 0 means that the answer is undefined. The odd starting values show that both outputs
  // are written.
  int found = -1;
  float value = -1.0f;
  ASSERT_EQ(resolveBuiltinVariable(&store, engine::engineStatus().statusCode, parse("GRAIN"), found, value),
            1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(read("GRAIN"), 0.0f);
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();

  set("STDR.P1.GRAIN", 2.7f);
  EXPECT_EQ(read("GRAIN"), 2.0f);  // truncated
  // The part's own value has to go first, because in mode 2 it would win over the workspace value
  // set next.
  deleteVariable(&store, engine::engineStatus().statusCode, "STDR.P1.GRAIN");
  set("GRAIN", 1.0f);
  EXPECT_EQ(read("GRAIN"), 1.0f);  // the workspace's own grain stands in
  EXPECT_EQ(status(), "");
}

TEST_F(BuiltinTest, SheetSizesFollowTheCurrentPartInEveryMode) {
  set("LAY.SHT1.SIZEX", 5.0f);
  EXPECT_EQ(read("LAY.SHT1.SIZEX"), 5.0f);  // no parts: an ordinary variable
  set("STDR.P2.SHEETW", 508.0f);
  set("STDR.P2.SHEETH", 254.0f);
  // The mode stays 0 throughout this test, so the current part by itself redirects the sheet
  // sizes.
  store.currentPart = 2;
  store.unitScale = 25.4f;
  // The part's size is divided by the unit scale: 508 / 25.4 = 20 and 254 / 25.4 = 10. The 5
  // stored under the plain name is passed over.
  EXPECT_FLOAT_EQ(read("LAY.SHT1.SIZEX"), 20.0f);
  EXPECT_FLOAT_EQ(read("LAY.SHT1.SIZEY"), 10.0f);
  // Part 5 has no sheet entries, so the size is undefined.
  store.currentPart = 5;
  EXPECT_EQ(read("LAY.SHT1.SIZEY"), 0.0f);
  EXPECT_EQ(status(), "UIVUND");
  g.statusCode.clear();
  float v = 0.0f;
  // SIZEX is still 5 in the workspace, yet the read fails, so there is no falling back to the
  // plain variable. This getter also clears the status that the parsed-name getter leaves behind.
  EXPECT_EQ(getNumberVariable(&store, engine::engineStatus().statusCode, "LAY.SHT1.SIZEX", v), 0);
  EXPECT_EQ(g.messageMuting, 0);
  EXPECT_EQ(status(), "");
}

TEST_F(BuiltinTest, UndefinedRedirectionIsReportedMuted) {
  store.currentPart = 1;
  g.partGeometryMode = 2;
  // Reporting an undefined variable can overwrite the command line, so a known text is put there
  // to show that this failed read leaves it alone.
  setCommandLine("KEEP");
  float v = 9.0f;
  EXPECT_EQ(getNumberVariable(&store, engine::engineStatus().statusCode, "CAL", v), 0);
  EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(std::string(commandLineSpan(g, 1, g.lineLength)), "KEEP");
  // The muting count has to be back at 0 after a failure too, or later messages would stay muted.
  EXPECT_EQ(g.messageMuting, 0);
}

TEST_F(BuiltinTest, DesignDatabaseGetters) {
  set("DBREC.QTY", -2.5f);
  setText("DBREC.CUST$", "acme");
  // Starts at 9 so that the checks show the output being written, both with the rounded value and
  // with 0 when the name is missing.
  int n = 9;
  EXPECT_EQ(getDbRecordInt(&store, engine::engineStatus().statusCode, "QTY", n), 1);
  EXPECT_EQ(n, -3);  // half away from zero
  EXPECT_EQ(getDbRecordInt(&store, engine::engineStatus().statusCode, "NONE", n), 0);
  EXPECT_EQ(n, 0);
  char text[8];
  EXPECT_EQ(getDbRecordString(&store, engine::engineStatus().statusCode, "CUST$", text, sizeof text), 1);
  EXPECT_STREQ(text, "acme");
  EXPECT_EQ(getDbRecordString(&store, engine::engineStatus().statusCode, "NONE$", text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(getDbRecordString(&store, engine::engineStatus().statusCode, "QTY", text, sizeof text),
            0);  // not a text
  // No record name can be built for part 251, so the getter fails although DBREC.QTY exists, and
  // it leaves no status.
  store.currentPart = 251;
  EXPECT_EQ(getDbRecordInt(&store, engine::engineStatus().statusCode, "QTY", n), 0);
  EXPECT_EQ(status(), "");
}

TEST_F(BuiltinTest, RoundingGetters) {
  struct Case {
    float value;
    int rounded;    // getIntVariable
    int truncated;  // getIntVariableOr0
    float floored;  // getRoundedVariable
  };
  // The three getters differ on negative values. For -2.5, rounding away from zero gives -3,
  // cutting the fraction gives -2, and floor(-2.5 + 0.5) gives -2. For -2.6 the last one is
  // floor(-2.1) = -3.
  const Case cases[] = {
      {2.5f, 3, 2, 3.0f},    // half goes away from zero
      {-2.5f, -3, -2, -2.0f},  // floor(v + 0.5) goes up
      {-2.6f, -3, -2, -3.0f},
      {7.49f, 7, 7, 7.0f},
  };
  for (const Case& c : cases) {
    set("V", c.value);
    int out = 0;
    EXPECT_EQ(getIntVariable(&store, engine::engineStatus().statusCode, "V", out), 1);
    EXPECT_EQ(out, c.rounded) << c.value;
    EXPECT_EQ(getIntVariableOr0(&store, engine::engineStatus().statusCode, "V"), c.truncated) << c.value;
    EXPECT_EQ(getRoundedVariable(&store, engine::engineStatus().statusCode, "V", 0.0f), c.floored) << c.value;
  }
  int out = 5;
  EXPECT_EQ(getIntVariable(&store, engine::engineStatus().statusCode, "NONE", out), 0);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(getIntVariableOr0(&store, engine::engineStatus().statusCode, "NONE"), 0);
  // The default goes through the same rounding as a stored value: floor(1.5 + 0.5) = 2.
  EXPECT_EQ(getRoundedVariable(&store, engine::engineStatus().statusCode, "NONE", 1.5f), 2.0f);
  set("ANG", 90.0f);
  // The variable holds degrees and the getter returns radians, so 90 becomes about 1.5708. The
  // default in the next check is in degrees too and is converted in the same way.
  EXPECT_FLOAT_EQ(getAngleVariable(&store, engine::engineStatus().statusCode, "ANG", 0.0f),
                  90.0f * 0.01745329f);
  EXPECT_FLOAT_EQ(getAngleVariable(&store, engine::engineStatus().statusCode, "NONE", 45.0f),
                  45.0f * 0.01745329f);
  EXPECT_EQ(status(), "");
}

TEST_F(BuiltinTest, GrainGetters) {
  EXPECT_EQ(getGrainDirection(&store, engine::engineStatus().statusCode), 0);  // no variables at all
  set("GRAIN", 2.0f);
  set("STDR.P3.GRAIN", 1.0f);
  // Part 3 has its own grain. Part 4 has none and part 0 is no part, so both take the workspace
  // value 2.
  EXPECT_EQ(getPartGrain(&store, engine::engineStatus().statusCode, 3), 1);
  EXPECT_EQ(getPartGrain(&store, engine::engineStatus().statusCode, 4), 2);
  EXPECT_EQ(getPartGrain(&store, engine::engineStatus().statusCode, 0), 2);
  EXPECT_EQ(getGrainDirection(&store, engine::engineStatus().statusCode), 2);
  // The general getter goes through the redirection, so it answers with the part's 1 once the part
  // is current and the mode is 2.
  store.currentPart = 3;
  g.partGeometryMode = 2;
  EXPECT_EQ(getGrainDirection(&store, engine::engineStatus().statusCode), 1);
  EXPECT_EQ(status(), "");
}

TEST_F(BuiltinTest, ParameterKinds) {
  const std::string line = "KEEP THIS";
  setCommandLine(line);
  // Lower-case names are accepted here, although isBuiltinDesignName refuses "grain".
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "cal"), kParamLength);
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "grain"), kParamPlainNumber);
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "XYZ"), kParamUnknown);
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "L"),
            kParamUnknown);  // not in list 4

  // A variable menu with a length, a text, a type-3 number and an untyped
  // entry, and a restriction menu.
  set("STDV.NMEN", 2.0f);
  set("STDV.M1.NVAR", 4.0f);
  // Entry V4, which is CAL, gets no TYPE below. With the menu in place CAL turns from a length
  // into an unknown kind, so a menu entry goes before the built-in list.
  const char* vars[] = {"FLAP", "LBL$", "TUCK", "CAL"};
  for (int v = 1; v <= 4; ++v)
    setText("STDV.M1.V" + std::to_string(v) + ".VAR$", vars[v - 1]);
  set("STDV.M1.V1.TYPE", 0.0f);
  set("STDV.M1.V2.TYPE", 4.0f);
  set("STDV.M1.V3.TYPE", 3.0f);
  setText("STDV.M2.EXE$", "RUN X");
  set("STDV.M2.NRST", 1.0f);
  setText("STDV.M2.RAD1.CURR$", "STYLE");
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "flap"), kParamLength);
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "LBL$"), kParamText);
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "TUCK"), kParamPlainNumber);
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "CAL"),
            kParamUnknown);  // a menu entry without TYPE
  EXPECT_EQ(stdParamTypeByName(&store, engine::engineStatus().statusCode, "STYLE"), kParamPlainNumber);
  EXPECT_EQ(std::string(commandLineSpan(g, 1, g.lineLength)), line);

  // The starting 9 shows that the output is written; for the entry without TYPE it must go back
  // from 4 to 0.
  int type = 9;
  EXPECT_EQ(getStdParamType(&store, engine::engineStatus().statusCode, 1, 2, type), 1);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(getStdParamType(&store, engine::engineStatus().statusCode, 1, 4, type), 0);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(status(), "");
}

TEST_F(BuiltinTest, ProgramFrameSlots) {
  auto& frame = g.frames[2];
  g.currentFrame = 2;
  // The two blocks hold 0, 1, 2 and so on, and 1000, 1001 and so on, so a value tells both its
  // block and its place within it.
  for (int b = 0; b < 2; ++b) {
    frame.slotBlocks.push_back(std::make_unique<FrameSlotBlock>());
    for (int i = 0; i < kFrameSlotBlockSize; ++i) (*frame.slotBlocks.back())[size_t(i)] = b * 1000 + i;
  }
  int32_t out = -1;
  ASSERT_TRUE(programFrameSlot(engine::variableGlobals(), 1, out));
  EXPECT_EQ(out, 0);
  // Slots count from 1 and run on through blocks of 128. Slot 128 is the last of the first block,
  // slot 129 the first of the second, and 257 lies past the 2 * 128 slots that exist.
  ASSERT_TRUE(programFrameSlot(engine::variableGlobals(), 128, out));
  EXPECT_EQ(out, 127);
  ASSERT_TRUE(programFrameSlot(engine::variableGlobals(), 129, out));
  EXPECT_EQ(out, 1000);
  EXPECT_FALSE(programFrameSlot(engine::variableGlobals(), 257, out));
  EXPECT_EQ(out, 0);
  EXPECT_FALSE(programFrameSlot(engine::variableGlobals(), 0, out));
  // Frame 0 was given no blocks, so even slot 1 is refused there.
  g.currentFrame = 0;
  EXPECT_FALSE(programFrameSlot(engine::variableGlobals(), 1, out));
}

// Puts a list into one comparable form: a name whose length flag is off gets "(0)" added, so a
// wrong flag fails the same check as a wrong name or order.
std::vector<std::string> namesOf(int list) {
  int count = 0;
  const BuiltinName* names = builtinNameList(list, count);
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
    out.push_back(std::string(names[i].name) + (names[i].isLength ? "" : "(0)"));
  return out;
}

TEST(BuiltinNameLists, EntriesAndLengthFlags) {
  using V = std::vector<std::string>;
  EXPECT_EQ(namesOf(1), (V{"L", "W", "D", "DSEC", "CAL", "IL", "OG", "CRRV"}));
  EXPECT_EQ(namesOf(2), (V{"CAL", "IL", "OG", "CRRV", "HRRV", "SRRV", "ASIZE", "DSIZE", "TSIZE",
                           "GRAIN(0)"}));
  EXPECT_EQ(namesOf(3), (V{"CAL", "IL", "OG", "CRRV", "HRRV", "SRRV"}));
  EXPECT_EQ(namesOf(4), (V{"DSEC", "CAL", "IL", "OG", "CRRV", "HRRV", "SRRV", "DA", "DB", "HGHT",
                           "CREPOI", "GRAIN(0)", "ASIZE", "DSIZE", "TSIZE"}));
  const V all{"DSEC", "CAL",   "IL",    "OG",    "CRRV", "HRRV",   "SRRV",   "DA",
              "DB",   "HGHT",  "CREPOI", "GRAIN(0)", "ASIZE", "DSIZE", "TSIZE", "L",
              "W",    "D",     "CHGT",  "CRECHD", "CHAMFD", "CHWWG", "CHWXG"};
  // A list number outside 1 to 4 gives the full list and not an empty one.
  for (int list : {0, 5, -1}) EXPECT_EQ(namesOf(list), all) << list;
  int flag = -1;
  EXPECT_TRUE(isBuiltinDesignName("GRAIN", &flag));
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(isBuiltinDesignName("grain"));
}

}  // namespace builtin_variables_test
}  // namespace
