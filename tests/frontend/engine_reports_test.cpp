// NOW, TUNe and LV typed at the command level: their lines as the text
// output hands them on, their limits and their status codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/transform2d.h"
#include "engine/command_params/param_report.h"
#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/punch_drivers.h"
#include "engine/plot/plot_context.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_access.h"
#include "frontend/engine_start.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "typed_commands_fixture.h"

namespace engine {
namespace {
namespace engine_reports_test {

using EngineReportsTest = TypedCommandsTest;

TEST_F(EngineReportsTest, TuneReportsAndSetsTheBridgeCountTables) {
  ASSERT_EQ(run("TUNe 1"), "");
  EXPECT_EQ(printed, "\nDefault no bridges on lines.\n");
  // Lengths are written in the engine's width-6 form, which gives up a
  // decimal for a fifth digit.
  ASSERT_EQ(run("TUNe 10, 20, 30, 1"), "");
  ASSERT_EQ(run("TUNe 1"), "");
  EXPECT_EQ(printed,
            "\nDefault numbers of bridges on lines:\n"
            "  0 bridges for 0.0000 < length <= 10.000\n"
            "  1 bridges for 10.000 < length <= 20.000\n"
            "  2 bridges for 20.000 < length <= 30.000\n"
            "Thereafter, a bridge every 10.000\n");
  // Limits that do not climb by more than 0.005, or more than five of them,
  // are refused and the table stays.
  EXPECT_EQ(run("TUNe 10, 10.003, 2"), "UITLIM");
  EXPECT_EQ(run("TUNe 1, 2, 3, 4, 5, 6, 2"), "UITLIM");
  EXPECT_EQ(workspace.bridgeSettings.arcCounts[0], 0.0f);
  ASSERT_EQ(run("TUNe 2"), "");
  EXPECT_EQ(printed, "\nDefault no bridges on arcs.\n");
  ASSERT_EQ(run("TUNe 5, 2"), "");
  EXPECT_EQ(workspace.bridgeSettings.arcCounts[0], 5.0f);
  EXPECT_EQ(workspace.bridgeSettings.arcCounts[1], 0.0f);
}

TEST_F(EngineReportsTest, TuneReportsAndSetsTheWidthTable) {
  ASSERT_EQ(run("TUNe 3, 50, 6, 3"), "");
  ASSERT_EQ(run("TUNe 3"), "");
  EXPECT_EQ(printed,
            "\nDefault widths of bridges:\n"
            "3.0000 width bridges for 0.0000 <= length < 50.000\n"
            "6.0000 width bridges for length >= 50.000\n");
  struct Case {
    const char* line;
    const char* status;
  };
  for (const Case& c : {Case{"TUNe 3, 50, 3", "UIDMIS"}, Case{"TUNe -1, 3", "UITWID"},
                        Case{"TUNe 3, 50, 4, 50.001, 5, 3", "UITLIM"},
                        Case{"TUNe 1, 10, 1, 20, 1, 30, 1, 40, 1, 50, 1, 3", "UITLIM"}}) {
    EXPECT_EQ(run(c.line), c.status) << c.line;
  }
  EXPECT_EQ(workspace.bridgeSettings.widths[0], 3.0f);
  EXPECT_EQ(workspace.bridgeSettings.thresholds[0], 50.0f);
  // Widths that leave no room for the bridges of a count contradict the
  // count table: the old table comes back.
  ASSERT_EQ(run("TUNe 10, 20, 1"), "");
  EXPECT_EQ(run("TUNe 9, 3"), "UITBRI");
  EXPECT_EQ(workspace.bridgeSettings.widths[0], 3.0f);
}

TEST_F(EngineReportsTest, TuneDeviceScalingAccumulatesAndSettingsReport) {
  ASSERT_EQ(run("TUNe 'PLOTTER' 2, 3, 0"), "");
  ASSERT_EQ(run("TUNe 'plotter' 2, 3, 0"), "");
  Transform2D t;
  ASSERT_TRUE(savedDeviceTransform("PLOTTER", t));
  EXPECT_FLOAT_EQ(t.a, 4.0f);
  EXPECT_FLOAT_EQ(t.d, 9.0f);
  ASSERT_EQ(run("TUNe 'PLOTTER' 0"), "");
  EXPECT_EQ(printed, "\nCurrent device scaling is  4.0000  9.0000\n");
  ASSERT_EQ(run("TUNe 'OTHER' 0"), "");
  EXPECT_EQ(printed, "\nCurrent device scaling is  1.0000  1.0000\n");
  EXPECT_EQ(run("TUNe 'OTHER' 2, 0"), "UIDMIS");
  EXPECT_EQ(run("TUNe 'OTHER' 0.001, 2, 0"), "UIDINV");
  EXPECT_EQ(run("TUNe 1.5"), "UIDINT");
  EXPECT_EQ(run("TUNe 40000"), "UIDVAL");
  ASSERT_EQ(run("TUNe 3.5, 5"), "");
  ASSERT_EQ(run("TUNe 5"), "");
  EXPECT_EQ(printed, "  Screen CURSOR tolerance = 3.5\n");
  ASSERT_EQ(run("TUNe 2.9, 6"), "");
  EXPECT_EQ(textScreen().menuStartValue3, 10);
  ASSERT_EQ(run("TUNe 8"), "");
  EXPECT_EQ(textScreen().menuStartValue2, 8.0f);
  textScreen().menuStartValue1 = 2.0f;
  textScreen().menuStartValue2 = 6.0f;
  textScreen().menuStartValue3 = 140;
}

// Without a section tree the report ends after the interfaces; the version
// is the stored one times 10 plus 4000 in three pieces.
TEST_F(EngineReportsTest, NowReportsTheEngineAndStopsWithoutASectionTree) {
  // The printer driver alone: no punch driver line.
  const bool plotters = !plotDriverRegistry().empty();
  const bool punches = !punchDriverRegistry().empty();
  clearPlotDrivers();
  clearPunchDrivers();
  registerPrinterDriver();
  EngineGlobals& g = engineGlobals();
  const int16_t stored = g.engineVersionNumber;
  g.engineVersionNumber = 2607;
  ASSERT_EQ(run("NOW"), "");
  g.engineVersionNumber = stored;
  const std::string head = "\nCORVANTA Version 30.07.0 Jun 1 2004 " + engineVersionText() + "\n\n";
  EXPECT_EQ(printed.substr(0, head.size()), head) << printed;
  EXPECT_EQ(printed.substr(head.size()),
            "Plotter driver for   PRTMANx\n"
            "Processes available: BRI M MO FILl CC1 CC4 CC5 TOOl CONG INSIDE OUTSIDE\n"
            " INLOOP OUTLOOP ADDLOOP ACTUAL BURN TACK RESEQ\n"
            "Interfaces: EPSFb  EPSFOUTd  DXFc  DXFOUTb\n");
  // A 60-column screen wraps once the line holds 50 characters.
  TextScreen& screen = textScreen();
  const int32_t width = screen.width;
  screen.width = 60;
  ASSERT_EQ(run("NOW"), "");
  screen.width = width;
  EXPECT_NE(printed.find("Processes available: BRI M MO FILl CC1 CC4 CC5 TOOl\n CONG INSIDE"), std::string::npos)
      << printed;
  if (!plotters) clearPlotDrivers();
  if (punches) registerPunchDrivers();
}

TEST_F(EngineReportsTest, NowSaysWhereTheUserStands) {
  workspace.root = newNamedSectionNode("");
  workspace.filePath = "box.xrq";
  view->sectionCursor.section = workspace.root;
  setSectionCursor(&workspace, workspace.root, &view->sectionCursor);
  view->flags[1] = 1;
  view->viewItemNumber = 1234;
  view->viewNumberStep = 50;
  view->currentPoint = {2.5f, 1e10f};
  view->currentAngle = 3.5f;
  ASSERT_EQ(run("NOW"), "");
  const size_t at = printed.find("DXFOUTb\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(printed.substr(at + 8),
            "\nCurrent workspace is box.xrq\n"
            "Current section is :\n"
            "Current item number is 12.34 increment 0.5\n"
            "Current position 2.5 BIG  angle -159.5\n"
            "Current plot ?     : no\n"
            "User input from    : keyboard\n"
            "Graphic input from : cursor\n");
  view->currentAngle = 1e10f;
  ASSERT_EQ(run("NOW"), "");
  EXPECT_NE(printed.find("BIG  no current angle.\n"), std::string::npos) << printed;
}

// Variables by pattern: "=" runs over any characters, records show nested
// only when asked for, and a listing that matches nothing warns.
TEST_F(EngineReportsTest, LvListsVariablesByPattern) {
  ASSERT_EQ(run("SET AB=1.5"), "");
  ASSERT_EQ(run("SET AC$='x y'"), "");
  ASSERT_EQ(run("SET B=2"), "");
  VariableStore* store = &workspace.variables.store;
  ASSERT_EQ(defineVariable(store, engineGlobals().statusCode, "RC."), 1);
  ASSERT_EQ(defineVariable(store, engineGlobals().statusCode, "RC.X"), 1);
  ASSERT_EQ(setNumberVariable(store, engineGlobals().statusCode, "RC.X", 3.0f), 1);
  ASSERT_EQ(run("LV A="), "");
  EXPECT_EQ(printed, "\nWorkspace variables:\nAB      =1.5\nAC$     = x y\n");
  ASSERT_EQ(run("LV RC="), "");
  EXPECT_EQ(printed, "\nWorkspace variables:\nRC.     = Record\n");
  // A pattern with a part inside the record, or ALL, opens it.
  for (const char* line : {"LV RC.=", "LV RC= ALL"}) {
    ASSERT_EQ(run(line), "") << line;
    EXPECT_EQ(printed, "\nWorkspace variables:\nRC.     = Record:\n  X       =3\n") << line;
  }
  // The warning counts as success; its message is the only line.
  EXPECT_EQ(run("LV Q="), "");
  EXPECT_EQ(printed, "Warning: no variables selected\n");
}

// FILe lists the variables stored in a workspace file under its name.
TEST_F(EngineReportsTest, LvListsTheVariablesOfAFile) {
  const auto folder = testkit::testScratchFolder("lv-");
  testkit::DesignWriter design("TOP");
  design.number(100);
  design.items().moveTo(0, 0).lineTo(1, 0);
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(
      design, {testkit::variablesSection({testkit::numberVariable("WIDTH", 2.5f), testkit::textVariable("NAME$", "Lid")})});
  const std::string file = (folder / "vars.xrq").string();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_EQ(run("LV FILe " + quoteCommandText(file)), "");
  EXPECT_EQ(printed, "\nVariables from file " + file + ":\nNAME$   = Lid\nWIDTH   =2.5\n");
  ASSERT_EQ(run("LV W= FILe " + quoteCommandText(file)), "");
  EXPECT_EQ(printed, "\nVariables from file " + file + ":\nWIDTH   =2.5\n");
  EXPECT_EQ(run("LV FILe " + quoteCommandText((folder / "none.xrq").string())), "UFANEX");
  std::filesystem::remove_all(folder);
}

}  // namespace engine_reports_test
}  // namespace
}  // namespace engine
