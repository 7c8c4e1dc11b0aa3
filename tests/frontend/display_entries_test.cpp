// Storing a view's display switches: the rules between them.
#include <gtest/gtest.h>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/display_entries.h"

namespace engine {
namespace {
namespace display_entries_test {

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
  const Case cases[] = {
      {"bridges hide the gaps", bridgesAndGaps, 0, 0, 0, 0, 0},
      {"gaps without bridges stay", gapsOnly, 0, 1, 1, 0, 0},
      {"counter channels in a design", counter, 0, 0, 0, 1, 0},
      {"no counter channels in a layout", counter, 3, 0, 0, 0, 0},
      {"centre points put the markers on", centres, 0, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EngineContext workspace{engine::engineServices()};
    workspace.mode = c.mode;
    EngineView view;
    ASSERT_TRUE(engineSetDisplayOptions(&workspace, &view, c.in)) << c.what;
    const ViewDisplaySwitches& s = view.displaySwitches;
    EXPECT_EQ(s.nickGap, c.nickGap) << c.what;
    EXPECT_EQ(s.creaseGap, c.creaseGap) << c.what;
    EXPECT_EQ(s.counterChannel, c.counter) << c.what;
    EXPECT_EQ(s.pointMarkers, c.markers) << c.what;
    EXPECT_EQ(view.display1.showCounterChannels, c.counter) << c.what;
  }
}

TEST(DisplayOptions, TheViewKeepsItsNickStyleName) {
  EngineView view;
  view.displaySwitches.nickStyleName = "Standard";
  ViewDisplaySwitches in;
  in.nickStyleName = "other";
  in.bridges = 1;
  ASSERT_TRUE(engineSetDisplayOptions(nullptr, &view, in));
  EXPECT_EQ(view.displaySwitches.nickStyleName, "Standard");
  EXPECT_EQ(view.display1.showBridges, 1);
  EXPECT_FALSE(engineSetDisplayOptions(nullptr, nullptr, in));
}

}  // namespace display_entries_test
}  // namespace
}  // namespace engine
