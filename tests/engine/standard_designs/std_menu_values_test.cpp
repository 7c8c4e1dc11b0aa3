// The values of a standard design's parameter menus: how a menu variable is
// read (name cut to seven characters, text by its name, rounding), how its
// formula sets the engine variable (expression, rounding wrapper, a program
// through EXE and &VALUE), restriction defaults, the count rule when menus
// are kept or deleted, and the names of imported menus in 7-byte slots.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/program_commands/program_commands.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/standard_designs/std_menu_edits.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/std_menu_files.h"
#include "testkit/design_writer.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace std_menu_values_test {

// The tests describe menus through STDV. variables, let the engine read or evaluate them, and
// check the variables that result. Evaluating a formula needs more than the store: command
// services, a root section, a view and a current context, which SetUp and evaluate() provide.
class StdMenuValuesTest : public ::testing::Test {
 protected:
  // Handlers registered by an earlier test are removed before the services start. The workspace
  // then gets an unnamed root section, and the view comes last.
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    view.reset(newEngineView());
  }
  // The view is released before the workspace, the reverse of the order in SetUp.
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    engineStatus().statusCode.clear();
  }
  VariableWorkspace* vars() { return &workspace.variables.store; }
  void define(const std::string& name) {
    for (size_t p = name.find('.'); p != std::string::npos; p = name.find('.', p + 1))
      defineVariable(vars(), engineStatus().statusCode, name.substr(0, p + 1));
    defineVariable(vars(), engineStatus().statusCode, name);
  }
  // An int literal picks this overload, even 0: int to float is a standard conversion and is
  // preferred to building a std::string.
  void set(const std::string& name, float value) {
    define(name);
    setNumberVariable(vars(), engineStatus().statusCode, name, value);
  }
  void set(const std::string& name, const std::string& value) {
    define(name);
    setStringVariable(vars(), engineStatus().statusCode, name, value);
  }
  float number(const std::string& name) {
    float v = -1;
    getNumberVariable(vars(), engineStatus().statusCode, name, v);
    return v;
  }
  std::string text(const std::string& name) {
    std::string s;
    getStringVariableStd(vars(), engineStatus().statusCode, name, s);
    return s;
  }
  bool defined(const std::string& name) { return isVariableDefined(vars(), engineStatus().statusCode, name); }
  // One variable of menu 1 with its formula and rounding.
  void menuVariable(int v, const std::string& name, const std::string& form, float round = 1,
                    const std::string& step = "") {
    // NVAR is set to the number passed in, so a test has to add its variables in rising order; a
    // lower number afterwards would hide the higher ones.
    const std::string g = "STDV.M1.V" + std::to_string(v) + ".";
    set("STDV.NMEN", 1);
    set("STDV.M1.TIT$", std::string("Sizes"));
    set("STDV.M1.NVAR", float(v));
    set(g + "VAR$", name);
    set(g + "FORM$", form);
    set(g + "ROUND", round);
    // An empty step writes nothing, so a ROUND$ from an earlier call for the same variable stays
    // in force.
    if (!step.empty()) set(g + "ROUND$", step);
  }
  // The workspace and view are current only for this call; the scope ends on return.
  bool evaluate(int v) {
    CurrentContextScope scope(&workspace, view.get());
    return evaluateStdMenuVariable(&workspace, 1, v);
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(StdMenuValuesTest, AVariableReadsItsNameCutAndItsKindFromTheName) {
  menuVariable(1, "lengthxyz", "L*2");
  set("STDV.M1.V1.TYPE", 1);
  menuVariable(2, "title$", "");
  set("STDV.M1.V2.TYPE", 0);
  set("STDV.M1.V2.DESC$", std::string(120, 'd'));
  set("TITLE$", std::string("Box"));
  StdMenuVariable info;
  // The result tells the kind: 1 for a number, 2 for a text, 0 when there is no such variable.
  EXPECT_EQ(stdMenuVariableInfo(vars(), engineStatus().statusCode, 1, 1, info), 1);
  // The nine letters are put in upper case and cut to seven.
  EXPECT_EQ(info.name, "LENGTHX");
  EXPECT_EQ(info.type, 1);
  EXPECT_EQ(info.roundMode, 1);
  EXPECT_EQ(stdMenuVariableInfo(vars(), engineStatus().statusCode, 1, 2, info), 2);
  // The stored type is 0, but the $ at the end of the name makes it a text, type 4.
  EXPECT_EQ(info.type, 4);
  // The same info object held L*2 from the first variable, so an empty formula has to overwrite
  // it.
  EXPECT_EQ(info.form, "");
  EXPECT_EQ(info.text, "Box");
  // The 120 characters of the description are cut to 100.
  EXPECT_EQ(info.description.size(), 100u);
  EXPECT_EQ(stdMenuVariableInfo(vars(), engineStatus().statusCode, 1, 3, info), 0);
  EXPECT_EQ(stdMenuVariableInfo(vars(), engineStatus().statusCode, 1, 2, info, true), 0);  // no "STDVF."
  // Asking for a missing variable or group is not an error and must leave no status behind.
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(StdMenuValuesTest, FormulasSetTheirVariables) {
  set("L", 10.0f);
  struct Case {
    const char* form;
    float round;
    const char* step;
    bool ok;
    float value;
  } cases[] = {
      {"l*2.5", 1, "", true, 25.0f},        // upper-cased before it is evaluated
      {"L/3", 2, "2", true, 4.0f},          // ROUNDUP(L/3,2)
      {"L/3", 0, "2", true, 2.0f},          // ROUNDDOWN(L/3,2)
      {"L/3", 1, "2", true, 10.0f / 3.0f},  // mode 1: no rounding
      {"NOSUCH+1", 1, "", false, 0.0f},     // an error still sets the variable
  };
  // L is 10, so L/3 is 3.33: mode 2 takes it up to 4, the next multiple of 2, and mode 0 down to
  // 2. W is set to -7 before each evaluation, so the 0 in the last row must have been written by
  // the failing formula.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    menuVariable(1, "W", c.form, c.round, c.step);
    set("W", -7.0f);
    EXPECT_EQ(evaluate(1), c.ok);
    EXPECT_NEAR(number("W"), c.value, 1e-5f);
    EXPECT_TRUE(engineStatus().statusCode.isBlank());
  }
  // An empty formula succeeds and gives a variable that did not exist before the value 0.
  menuVariable(2, "NEWV", "");
  EXPECT_TRUE(evaluate(2));
  EXPECT_EQ(number("NEWV"), 0.0f);
  // The quotes mark a text constant, and what is inside them keeps its case.
  menuVariable(3, "NAME$", "'Ab'");
  EXPECT_TRUE(evaluate(3));
  EXPECT_EQ(text("NAME$"), "Ab");
}

TEST_F(StdMenuValuesTest, AnExeFormulaRunsItsProgramWhenEvaluatedAndTakesAmpValue) {
  // SetUp clears the handlers, so the program commands must be registered here before EXE can run.
  testkit::addCommandHandlers(engine::addProgramCommandHandlers);
  // The process id keeps test runs at the same time from sharing a file.
  const std::filesystem::path program =
      std::filesystem::temp_directory_path() / ("zoreza-menu-" + std::to_string(::getpid()) + ".cmd");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // formula runs it.
  std::ofstream(program) << "SET &VALUE=L+32\r\n";
  set("L", 10.0f);
  set("H", 1.0f);
  // The quoted file name keeps its case; the rest is upper-cased.
  menuVariable(1, "h", "EXE '" + program.string() + "' WITh &value");
  EXPECT_EQ(number("H"), 1.0f);  // writing the menu ran nothing
  EXPECT_TRUE(evaluate(1));
  // The program computes 10 + 32 and leaves the result in &VALUE, which is then stored in H.
  EXPECT_EQ(number("H"), 42.0f);
  // With the first word in lower case the formula is an expression, which
  // fails here and sets 0.
  menuVariable(2, "G", "exe '" + program.string() + "'");
  set("G", 5.0f);
  EXPECT_FALSE(evaluate(2));
  EXPECT_EQ(number("G"), 0.0f);
  std::filesystem::remove(program);
}

TEST_F(StdMenuValuesTest, RestrictionDefaultsRoundHalfUp) {
  set("STDV.NMEN", 1);
  set("STDV.M1.NRST", 3);
  set("STDV.M1.RAD1.CURR$", std::string("STYLE"));
  set("STDV.M1.RAD1.DEF$", std::string("1+1.5"));
  set("STDV.M1.RAD2.CURR$", std::string("LOCK"));
  set("STDV.M1.RAD2.DEF", 1.4f);
  set("STDV.M1.RAD3.CURR$", std::string("NONE"));
  // The default of STYLE is an expression to be evaluated, so the context must be current. The
  // scope lasts to the end of the test.
  CurrentContextScope scope(&workspace, view.get());
  // The text default gives 1 + 1.5 = 2.5, which rounds up to 3. LOCK has just a number, and its
  // 1.4 rounds to 1.
  EXPECT_TRUE(applyStdRestrictionDefault(&workspace, 1, 1));
  EXPECT_EQ(number("STYLE"), 3.0f);
  EXPECT_TRUE(applyStdRestrictionDefault(&workspace, 1, 2));
  EXPECT_EQ(number("LOCK"), 1.0f);
  // Without any default nothing is set, and the variable is not even defined.
  EXPECT_FALSE(applyStdRestrictionDefault(&workspace, 1, 3));
  EXPECT_FALSE(defined("NONE"));
  StdRestriction info;
  set("STYLE", 2.6f);
  // The value comes from the variable and not from the default: 2.6 rounds to 3. The result is 2
  // here and 1 for NONE, whose variable does not exist.
  EXPECT_EQ(stdRestrictionInfo(vars(), engineStatus().statusCode, 1, 1, info), 2);
  EXPECT_EQ(info.value, 3);
  EXPECT_EQ(info.defaultText, "1+1.5");
  EXPECT_EQ(stdRestrictionInfo(vars(), engineStatus().statusCode, 1, 3, info), 1);
  EXPECT_EQ(info.defaultText, "0");
}

TEST_F(StdMenuValuesTest, KeepingTheFirstMenusFollowsTheCountRule) {
  // Each menu gets a variable of its own, P1 to P151, to show what goes when its menu goes.
  for (int m = 1; m <= 151; ++m) {
    set("STDV.M" + std::to_string(m) + ".TIT$", "T" + std::to_string(m));
    set("STDV.M" + std::to_string(m) + ".NVAR", 1);
    set("STDV.M" + std::to_string(m) + ".V1.VAR$", "P" + std::to_string(m));
    set("P" + std::to_string(m), 1.0f);
  }
  set("STDV.NMEN", 150);
  set("STDV.NMEN2", 151);
  EXPECT_EQ(stdMenuCount(vars(), engineStatus().statusCode), 151);
  // Keeping as many menus as there are changes nothing.
  truncateStdMenus(&workspace, 151);
  EXPECT_EQ(stdMenuCount(vars(), engineStatus().statusCode), 151);
  // With two menus left the count returns to STDV.NMEN and STDV.NMEN2 goes. Menu 3 takes its
  // variable P3 with it, while P2 still belongs to a menu and stays.
  truncateStdMenus(&workspace, 2);
  EXPECT_EQ(number("STDV.NMEN"), 2.0f);
  EXPECT_FALSE(defined("STDV.NMEN2"));
  EXPECT_FALSE(defined("STDV.M3."));
  EXPECT_FALSE(defined("P3"));
  EXPECT_TRUE(defined("P2"));
  std::vector<StdMenuEntry> menus;
  // A null file name lists the workspace's own menus.
  EXPECT_EQ(readStdMenuList(&workspace, nullptr, 10, menus), 2);
  EXPECT_EQ(menus[1].title, "T2");
  // No NVVAR was set, so the shown count falls back on NVAR.
  EXPECT_EQ(menus[1].shownCount, 1);
}

TEST_F(StdMenuValuesTest, ImportedLengthNamesFillSevenByteSlots) {
  set("STDVF.NMEN", 3);
  set("STDVF.M1.NVAR", 3);
  set("STDVF.M1.V1.VAR$", std::string("LENGTH7"));  // seven: fills the slot
  set("STDVF.M1.V2.VAR$", std::string("W"));
  set("STDVF.M1.V3.VAR$", std::string("COUNT"));
  set("STDVF.M1.V3.TYPE", 1);  // not a length
  set("STDVF.M2.EXE$", std::string("EXE STYLES"));
  set("STDVF.M2.NVAR", 1);
  set("STDVF.M2.V1.VAR$", std::string("SKIPPED"));
  set("STDVF.M3.EXE$", std::string("EXE GETLWD STY"));
  set("STDVF.M3.NVAR", 1);
  set("STDVF.M3.V1.VAR$", std::string("DEPTHOFBOX"));
  std::vector<StdMenuNameSlot> names;
  // Menu 1 gives LENGTH7 and W but not COUNT, whose type is 1. Menu 2 is passed over because of
  // its program, while the GETLWD program of menu 3 lets its variable through.
  EXPECT_EQ(collectImportedMenuVariables(vars(), engineStatus().statusCode, names), 3);
  ASSERT_EQ(names.size(), 3u);
  // Seven letters leave no room for a terminator in the slot, so view() has to stop at the slot's
  // size.
  EXPECT_EQ(names[0].view(), "LENGTH7");
  EXPECT_EQ(names[1].view(), "W");
  // DEPTHOFBOX is longer than a slot and is cut to seven letters.
  EXPECT_EQ(names[2].view(), "DEPTHOF");
  // Collecting uses the group up: STDVF. is deleted, and the next case has to set it again.
  EXPECT_FALSE(defined("STDVF."));
  set("STDVF.NMEN", -1);
  EXPECT_EQ(collectImportedMenuVariables(vars(), engineStatus().statusCode, names), 0);
}

TEST_F(StdMenuValuesTest, PartParametersGoToAnotherWorkspaceUnderTheirOwnNames) {
  set("STDR.P2.PVARS.FLAP", 12.5f);
  set("STDR.P2.PVARS.STYLE$", std::string("Tuck"));
  set("STDR.P2.PVARS.CAL", 0.7f);  // a built-in design variable: not copied
  // TearDown releases only the fixture's workspace, so this one is released by hand at the end.
  EngineContext other{engineServices()};
  constructWorkspace(&other);
  VariableWorkspace* to = &other.variables.store;
  // The part's prefix is dropped on the way: STDR.P2.PVARS.FLAP arrives as FLAP.
  copyPartParametersTo(vars(), engineStatus().statusCode, 2, to);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  float flap = 0;
  EXPECT_EQ(getNumberVariable(to, engineStatus().statusCode, "FLAP", flap), 1);
  EXPECT_FLOAT_EQ(flap, 12.5f);
  std::string style;
  EXPECT_EQ(getStringVariableStd(to, engineStatus().statusCode, "STYLE$", style), 1);
  EXPECT_EQ(style, "Tuck");
  // The part's CAL must not show up as 0.7 in either workspace.
  EXPECT_NE(number("CAL"), 0.7f);
  float cal = -1;
  getNumberVariable(to, engineStatus().statusCode, "CAL", cal);
  EXPECT_NE(cal, 0.7f);
  // The reads above may have set a status; clearing it makes the next check depend on the copy
  // alone.
  engineStatus().statusCode.clear();
  // A part without parameters changes nothing and leaves the status blank.
  copyPartParametersTo(vars(), engineStatus().statusCode, 5, to);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  releaseWorkspace(&other);
}

TEST_F(StdMenuValuesTest, MenusOfAStoredDesignFileAreReadThroughStdvf) {
  using testkit::groupVariable;
  using testkit::numberVariable;
  using testkit::textVariable;
  testkit::DesignWriter design("TOP");
  design.items().moveTo(0, 0).lineTo(1, 0);
  // The file holds an ordinary STDV. group, just as a saved design does. Menu 1 has three
  // variables and shows two; menu 2 has no NVVAR.
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(
      design, {testkit::variablesSection({groupVariable(
                  "STDV.", {numberVariable("NMEN", 2.0f),
                            groupVariable("M1.", {textVariable("TIT$", "Sizes"), numberVariable("NVAR", 3.0f),
                                                  numberVariable("NVVAR", 2.0f)}),
                            groupVariable("M2.", {textVariable("TIT$", "Flaps"), numberVariable("NVAR", 1.0f)})})})});
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("std_menus_" + std::to_string(::getpid()) + ".xrq");
  {
    // The block closes the stream before the file is read, and binary mode keeps the bytes
    // unchanged.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  set("STDV.NMEN", 1);
  set("STDV.M1.TIT$", std::string("Own"));
  std::vector<StdMenuEntry> menus;
  const std::string name = file.string();
  ASSERT_EQ(readStdMenuList(&workspace, &name, 10, menus), 2);
  EXPECT_EQ(menus[0].title, "Sizes");
  EXPECT_EQ(menus[0].variableCount, 3);
  EXPECT_EQ(menus[0].shownCount, 2);
  EXPECT_EQ(menus[1].title, "Flaps");
  EXPECT_EQ(menus[1].shownCount, 1);
  // The STDV. group of the file is placed under STDVF. in this workspace, which keeps it apart
  // from the workspace's own menus.
  EXPECT_EQ(text("STDVF.M2.TIT$"), "Flaps");
  // The workspace's own menus are untouched.
  EXPECT_EQ(readStdMenuList(&workspace, nullptr, 10, menus), 1);
  EXPECT_EQ(menus[0].title, "Own");
  // A missing file reads nothing.
  const std::string missing = (std::filesystem::temp_directory_path() / "no_such_design.xrq").string();
  // The list still holds one entry from the call before, so a missing file must also empty it.
  EXPECT_EQ(readStdMenuList(&workspace, &missing, 10, menus), 0);
  EXPECT_TRUE(menus.empty());
  std::filesystem::remove(file);
  engineStatus().statusCode.clear();
}

}  // namespace std_menu_values_test
}  // namespace
}  // namespace engine
