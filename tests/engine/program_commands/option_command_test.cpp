// OPTion: showing and switching the settings.
#include <gtest/gtest.h>

#include <string>

#include "program_fixture.h"

namespace engine {
namespace {
namespace option_command_test {

using OptionCommand = ProgramFixture;

// BRIDGES and CURSOR are switched on directly in the state, and BEEP is on from the fixture's
// reset, so the list must show a mixture of ON and OFF taken from several records.
TEST_F(OptionCommand, AloneItListsNineSettingsInOrder) {
  textScreen().menuGraphicsCursor = 1;
  workspace.bridgeSettings.autoOn[0] = 1;
  EXPECT_EQ(run("OPTION"), "");
  EXPECT_EQ(output(),
            "Automatic bridging (BRIDGES) is ON.\n"
            "Automatic plot following (FOLLOW) is OFF.\n"
            "Current position following (CP) is OFF.\n"
            "Origin position following (ORIGIN) is OFF.\n"
            "Beep (BEEP) is ON.\n"
            "Plot complement (COMP) is OFF.\n"
            "Seed menu cursor (SEED) is OFF.\n"
            "Menu graphics cursor (CURSOR) is ON.\n"
            "Fill for graphics (FILL) is OFF.\n");
}

TEST_F(OptionCommand, ASettingNamedAloneShowsOnlyItself) {
  // BMPGRAPH and NEWOLAY are not among the nine settings listed by a bare OPTION, yet each shows
  // its line when named.
  EXPECT_EQ(run("OPTION BMPGRAPH"), "");
  EXPECT_EQ(output(), "Graphics in image (BMPGRAPH) is OFF.\n");
  EXPECT_EQ(run("OPTION NEWOLAY ON"), "");
  EXPECT_EQ(run("OPTION NEWOLAY"), "");
  // Two commands ran, but only the second printed: switching a setting is silent.
  EXPECT_EQ(output(), "Disable error for NEW/SEC [standard overlay] (NEWOLAY) is ON.\n");
  EXPECT_EQ(workspace.statementSwitches.reuseOverlaySections, 1);
  EXPECT_EQ(run("OPTION FOLLOW"), "");
  EXPECT_EQ(output(), "Automatic plot following (FOLLOW) is OFF.\n");
}

TEST_F(OptionCommand, OnAndOffSwitchTheNamedSetting) {
  EXPECT_EQ(run("OPTION BEEP OFF"), "");
  EXPECT_EQ(engineGlobals().output.bellEnabled, 0);
  EXPECT_EQ(run("OPTION CP ON"), "");
  // CP switches both entries of the pair, so a change to one alone would break the setting.
  EXPECT_EQ(view->options.positionFollowing[0], 1);
  EXPECT_EQ(view->options.positionFollowing[1], 1);
  EXPECT_EQ(run("OPTION ORIGIN ON"), "");
  EXPECT_EQ(view->options.originFollowing[1], 1);
  EXPECT_EQ(run("OPTION BRIDGES ON"), "");
  EXPECT_EQ(workspace.bridgeSettings.autoOn[0], 1);
  EXPECT_EQ(run("OPTION SEED ON"), "");
  EXPECT_EQ(textScreen().seedMenuCursor, 1);
  EXPECT_EQ(run("OPTION SKIPMAIN ON"), "");
  EXPECT_EQ(workspaceGlobals().partItemsSkipMain, 1);
  EXPECT_EQ(run("OPTION DEBUG ON"), "");
  EXPECT_EQ(engineGlobals().options.debug, 1);
  // The settings without a text take the new state even when only named.
  EXPECT_EQ(run("OPTION QUICK ON"), "");
  EXPECT_EQ(view->options.quick, 1);
  // With no ON after the name the new state is off, so merely naming QUICK takes it from 1 to 0
  // and prints nothing.
  EXPECT_EQ(run("OPTION QUICK"), "");
  EXPECT_EQ(view->options.quick, 0);
  EXPECT_EQ(run("OPTION BEZIER"), "");
  EXPECT_EQ(engineGlobals().options.bezier, 0);
  // Covers every command of the test so far: neither the switches nor the settings without a text
  // have written a line.
  EXPECT_EQ(output(), "");
  // PLOtfit is taken and changes nothing.
  const ViewOptionSwitches before = view->options;
  EXPECT_EQ(run("OPTION PLOTFIT ON"), "");
  EXPECT_EQ(view->options.plotFollowing, before.plotFollowing);
  EXPECT_EQ(output(), "");
}

TEST_F(OptionCommand, OnlySettingWordsAndOnOrOffAreTaken) {
  // ON is no setting of its own, and MAYBE is no state; both lines end with the same status.
  EXPECT_EQ(run("OPTION ON"), "UIDINV");
  EXPECT_EQ(run("OPTION BEEP MAYBE"), "UIDINV");
}

}  // namespace option_command_test
}  // namespace
}  // namespace engine
