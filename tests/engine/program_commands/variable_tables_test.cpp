// COLORTABle and DEFAULT.
#include <gtest/gtest.h>
#include "engine/base/engine_status.h"

#include <fstream>
#include <string>

#include "program_fixture.h"

namespace engine {
namespace {
namespace variable_tables_test {

// Runs COLORTAB and DEFAULT as typed statements and checks the variables they store and the codes
// they answer. DEFAULT's inputs are built as variables first: defaultsTable writes the menu's
// records, definition writes the workspace's own definitions, and &RNDTYP selects how a value is
// picked. The result is read back from the group OUT., which has to be defined before the
// statement runs. The helpers define a name before they set it, and a group before its members.
class VariableTables : public ProgramFixture {
 protected:
  void writeText(const std::string& name, const std::string& bytes) const {
    // The temporary stream is destroyed at the end of the statement, so the bytes are in the file
    // before a command opens it. Binary mode keeps the line ends as given.
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  // Results above 1 pass as well, since tests define the same names again, as when defaultsTable
  // runs once for each case. A failed assertion leaves only this helper; the calling test goes on.
  void define(std::string_view name) {
    ASSERT_GE(defineVariable(variables(), engine::engineStatus().statusCode, name), 1) << name;
  }
  void setNumber(std::string_view name, float value) {
    define(name);
    ASSERT_EQ(setNumberVariable(variables(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void setText(std::string_view name, std::string_view value) {
    define(name);
    ASSERT_EQ(setStringVariable(variables(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  // The menu table of defaults: entry k of the top menu has the action text
  // names[k] and the default record records[k].
  void defaultsTable(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const char* group : {"&DEF.", "&DEF.DFLT.", "&DEF.DFLT.R1."}) define(group);
    setNumber("&DEF.DFLT.NUMNOD", 1);
    // The count has to match the entries numbered from 1 below: four entries give NUMREC 4 and N1
    // to N4.
    setNumber("&DEF.DFLT.R1.NUMREC", static_cast<float>(entries.size()));
    for (size_t k = 0; k < entries.size(); ++k) {
      const std::string entry = "&DEF.DFLT.R1.N" + std::to_string(k + 1) + ".";
      define(entry);
      define(entry + "ZDATA.");
      setText(entry + "TER$", entries[k].first);
      setText(entry + "ZDATA.REC1$", entries[k].second);
    }
    define("OUT.");
  }
  // Definition m of the workspace: name, form and (numeric forms) limits.
  void definition(int m, std::string_view name, std::string_view form, float low, float high, float value) {
    const std::string d = "DEF.D" + std::to_string(m) + ".";
    // Only the first definition makes the group; later ones add their members to it.
    if (!defined("DEF.")) define("DEF.");
    define(d);
    setText(d + "NAME$", name);
    setText(d + "FORM$", form);
    setNumber(d + "MIN", low);
    setNumber(d + "MAX", high);
    setNumber(d + "VALUE", value);
    // The count becomes m itself, so definitions are to be added in rising order without gaps.
    // Calls with 1, 2 and 3 leave ND at 3; writing definition 1 again in a test that has only that
    // one leaves it at 1.
    setNumber("DEF.ND", static_cast<float>(m));
  }
};

// The empty middle line takes no number: the third line of the file becomes L2$ and NRECS is 2.
// The stored texts carry no carriage return.
TEST_F(VariableTables, ColourTableStoresTheLinesThatAreNotEmpty) {
  writeText("colours.txt", "red 255 0 0\r\n\r\nblue 0 0 255\r\n");
  ASSERT_EQ(run("DEFINE T."), "");
  EXPECT_EQ(run("COLORTAB " + quoted(path("colours.txt")) + " VARIABLE T."), "");
  EXPECT_EQ(text("T.L1$"), "red 255 0 0");
  EXPECT_EQ(text("T.L2$"), "blue 0 0 255");
  EXPECT_FALSE(defined("T.L3$"));
  EXPECT_FLOAT_EQ(number("T.NRECS"), 2.0f);
}

// N is a number, not a group, hence UIVTYP. This test never writes colours.txt, yet the first two
// statements answer for their VARIABLE part and not with UFANEX.
TEST_F(VariableTables, ColourTableNeedsAGroupAndAFile) {
  ASSERT_EQ(run("DEFINE T. N"), "");
  EXPECT_EQ(run("COLORTAB " + quoted(path("colours.txt"))), "UIDMIS");
  EXPECT_EQ(run("COLORTAB " + quoted(path("colours.txt")) + " VARIABLE N"), "UIVTYP");
  EXPECT_EQ(run("COLORTAB " + quoted(path("absent.txt")) + " VARIABLE T."), "UFANEX");
  EXPECT_FALSE(defined("T.NRECS"));
}

TEST_F(VariableTables, DefaultFromTheRecordAloneByRounding) {
  defaultsTable({{"other", "C 1"}, {"width", "N - 100 50"}, {"mode", "C 7"}, {"file", "F base.dat"}});
  // No DEF. definitions exist here, so the record alone decides. For "N - 100 50" rounding 1 gives
  // the first field, 2 the second and 0 the third; the "-" comes out as the open lower limit,
  // -9999999.
  struct Case {
    float rounding;
    const char* name;
    float value;
  } cases[] = {{0, "width", 50}, {2, "width", 100}, {1, "width", -9999999}, {0, "mode", 7}};
  for (const Case& c : cases) {
    setNumber("&RNDTYP", c.rounding);
    EXPECT_EQ(run(std::string("DEFAULT '") + c.name + "' VARIABLE OUT."), "") << c.name << c.rounding;
    EXPECT_FLOAT_EQ(number("OUT.CNFLCT"), 0.0f);
    EXPECT_FLOAT_EQ(number("OUT.VALUE"), c.value) << c.name << c.rounding;
  }
  // A record of form F answers with a text in FILE$ instead of a number in VALUE.
  EXPECT_EQ(run("DEFAULT 'file' VARIABLE OUT."), "");
  EXPECT_EQ(text("OUT.FILE$"), "base.dat");
  EXPECT_EQ(run("DEFAULT 'none' VARIABLE OUT."), "DEFNOT");
}

// Definitions 1 and 3 share the name but 0..10 and 20..30 have no value in common. NS counts the
// two, and P1 and P2 hold their definition numbers, so P2 is 3 and not 2; "height" is passed over.
TEST_F(VariableTables, DefinitionsThatDoNotOverlapConflict) {
  defaultsTable({{"width", "N 0 0 0 x AAA"}});
  setNumber("&RNDTYP", 0);
  definition(1, "width", "N", 0, 10, 5);
  definition(2, "height", "N", 0, 10, 5);
  definition(3, "width", "N", 20, 30, 25);
  EXPECT_EQ(run("DEFAULT 'width' VARIABLE OUT."), "");
  EXPECT_FLOAT_EQ(number("OUT.CNFLCT"), 1.0f);
  EXPECT_FLOAT_EQ(number("OUT.NS"), 2.0f);
  EXPECT_FLOAT_EQ(number("OUT.P1"), 1.0f);
  EXPECT_FLOAT_EQ(number("OUT.P2"), 3.0f);
}

// The common range runs from the largest lower limit, 20, to the smallest upper limit, 50. The
// value 5 of definition 1 falls outside it, which is why the smallest choice is 30 and not 5.
TEST_F(VariableTables, OverlappingDefinitionsChooseAValueInTheirCommonRange) {
  definition(1, "width", "N", 0, 50, 5);
  definition(2, "width", "N", 20, 100, 30);
  definition(3, "width", "N", 0, 100, 40);
  struct Case {
    const char* record;
    float rounding;
    float value;
  } cases[] = {
      {"N 0 0 0 x AAA", 0, 40},  // three characters from A: the largest value inside 20..50
      {"N 0 0 0 x B", 0, 30},    // the smallest value inside
      {"N 0 0 0 x AAA", 1, 20},  // the lower limit
      {"N 0 0 0 x AAA", 2, 50},  // the upper limit
  };
  for (const Case& c : cases) {
    defaultsTable({{"width", c.record}});
    setNumber("&RNDTYP", c.rounding);
    EXPECT_EQ(run("DEFAULT 'width' VARIABLE OUT."), "") << c.record;
    EXPECT_FLOAT_EQ(number("OUT.CNFLCT"), 0.0f);
    EXPECT_FLOAT_EQ(number("OUT.VALUE"), c.value) << c.record << " " << c.rounding;
  }
  // The same record without its last two fields gives no way to choose between the values, so
  // rounding 0 finds no default although the definitions overlap.
  defaultsTable({{"width", "N 0 0 0"}});
  setNumber("&RNDTYP", 0);
  EXPECT_EQ(run("DEFAULT 'width' VARIABLE OUT."), "DEFNOT");
}

TEST_F(VariableTables, InchDefinitionsAreConvertedForAMetricWorkspace) {
  defaultsTable({{"gap", "I 0 0 0 x AAA"}});
  // Rounding 2 answers with the upper limit, so the test sees the conversion of MAX: 2 inches
  // become 2 * 25.4 = 50.8.
  setNumber("&RNDTYP", 2);
  definition(1, "gap", "I", 0, 2, 1);
  EXPECT_EQ(run("DEFAULT 'gap' VARIABLE OUT."), "");
  EXPECT_FLOAT_EQ(number("OUT.VALUE"), 50.8f);
  // The open limits are not converted.
  definition(1, "gap", "I", -9999999, 9999999, 1);
  EXPECT_EQ(run("DEFAULT 'gap' VARIABLE OUT."), "");
  EXPECT_FLOAT_EQ(number("OUT.VALUE"), 9999999.0f);
}

}  // namespace variable_tables_test
}  // namespace
}  // namespace engine
