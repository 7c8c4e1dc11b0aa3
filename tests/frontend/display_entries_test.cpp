// Storing a view's display switches: the rules between them.
#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "frontend/display_entries.h"

namespace engine {
namespace {
namespace display_entries_test {

// Each row stores one set of switches through engineSetDisplayOptions and compares what the view
// then holds, since the stored switches may differ from those passed in.
TEST(DisplayOptions, RulesBetweenTheSwitches) {
  struct Case {
    const char* what;
    ViewDisplaySwitches in;
    int mode;
    uint8_t nickGap, creaseGap, counter, markers;
  };
  ViewDisplaySwitches bridgesAndGaps;
  bridgesAndGaps.bridges = bridgesAndGaps.nickGap = bridgesAndGaps.creaseGap = 1;
  ViewDisplaySwitches gapsOnly;
  gapsOnly.nickGap = gapsOnly.creaseGap = 1;
  ViewDisplaySwitches counter;
  counter.counterChannel = 1;
  ViewDisplaySwitches centres;
  centres.centrePoints = 1;
  // After the switches come the workspace mode and the expected nick gap, crease gap, counter
  // channel and point markers. The two counter rows differ only in mode: 0 keeps the switch, 3
  // turns it to 0.
  const Case cases[] = {
      {"bridges hide the gaps", bridgesAndGaps, 0, 0, 0, 0, 0},
      {"gaps without bridges stay", gapsOnly, 0, 1, 1, 0, 0},
      {"counter channels in a design", counter, 0, 0, 0, 1, 0},
      {"no counter channels in a layout", counter, 3, 0, 0, 0, 0},
      {"centre points put the markers on", centres, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // A new workspace and view for each row keep one row's switches from reaching the next.
    EngineContext workspace{engine::engineServices()};
    workspace.mode = c.mode;
    EngineView view;
    ASSERT_TRUE(engineSetDisplayOptions(&workspace, &view, c.in)) << c.what;
    const ViewDisplaySwitches& s = view.displaySwitches;
    EXPECT_EQ(s.nickGap, c.nickGap) << c.what;
    EXPECT_EQ(s.creaseGap, c.creaseGap) << c.what;
    EXPECT_EQ(s.counterChannel, c.counter) << c.what;
    EXPECT_EQ(s.pointMarkers, c.markers) << c.what;
    // The counter channel is held twice, in displaySwitches and in display1, and both must show
    // the value after the rules.
    EXPECT_EQ(view.display1.showCounterChannels, c.counter) << c.what;
  }
}

// A design with a counter type of its own neither stores nor reports counter
// channels; reading with bridges on clears the view's nick gaps.
TEST(DisplayOptions, CounterTypesAndTheReadBack) {
  EngineContext workspace{engine::engineServices()};
  EngineView view;
  ViewDisplaySwitches in;
  in.counterChannel = 1;
  ASSERT_TRUE(engineSetDisplayOptions(&workspace, &view, in));
  ViewDisplaySwitches out;
  ASSERT_TRUE(engineGetDisplayOptions(&workspace, &view, out));
  EXPECT_EQ(out.counterChannel, 1);

  VariableWorkspace* vars = &workspace.variables.store;
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "CNTP."), 1);
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "CNTP.TYPE"), 1);
  // From here the design has its own type, which hides the counter channel on reading and drops it
  // on storing.
  setNumberVariable(vars, engineStatus().statusCode, "CNTP.TYPE", 2.0f);
  ASSERT_TRUE(engineGetDisplayOptions(&workspace, &view, out));
  EXPECT_EQ(out.counterChannel, 0);
  EXPECT_EQ(view.displaySwitches.counterChannel, 1);  // kept, only not reported
  ASSERT_TRUE(engineSetDisplayOptions(&workspace, &view, in));
  EXPECT_EQ(view.displaySwitches.counterChannel, 0);

  // The switches are set on the view directly, because engineSetDisplayOptions would already have
  // cleared both gaps with bridges on.
  view.displaySwitches.bridges = 1;
  view.displaySwitches.nickGap = 1;
  view.displaySwitches.creaseGap = 1;
  ASSERT_TRUE(engineGetDisplayOptions(&workspace, &view, out));
  EXPECT_EQ(out.nickGap, 0);
  // The read changes the view as well as its output, and only for the nick gap; the crease gap
  // still comes back as 1.
  EXPECT_EQ(view.displaySwitches.nickGap, 0);
  EXPECT_EQ(out.creaseGap, 1);
  EXPECT_FALSE(engineGetDisplayOptions(&workspace, nullptr, out));
}

TEST(DisplayOptions, TheViewKeepsItsNickStyleName) {
  EngineView view;
  view.displaySwitches.nickStyleName = "Standard";
  ViewDisplaySwitches in;
  in.nickStyleName = "other";
  in.bridges = 1;
  // A null workspace is accepted here, while a null view makes the call answer false.
  ASSERT_TRUE(engineSetDisplayOptions(nullptr, &view, in));
  EXPECT_EQ(view.displaySwitches.nickStyleName, "Standard");
  EXPECT_EQ(view.display1.showBridges, 1);
  EXPECT_FALSE(engineSetDisplayOptions(nullptr, nullptr, in));
}

}  // namespace display_entries_test
}  // namespace
}  // namespace engine
