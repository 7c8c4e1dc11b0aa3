// Names of placed designs: their size, the cut of names far wider than
// their box, and where they are written.
#include "engine/design_plot/section_name_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/plot_context.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_defaults.h"
#include "engine/session/engine_state.h"
#include "tests/engine/plot_output/fake_driver.h"
#include "tests/engine/design_plot/overlay_fixture.h"

namespace engine {
namespace {
namespace section_name_labels_test {

// A name of 12 characters in a box 20 wide: 20 / 13 / 0.7, eased towards
// 0.016 of a narrow clip box, capped by the settings' size, and never below
// 3.19 on the screen.
TEST(SectionNameSize, FollowsTheBoxTheClipTheCapAndTheScreen) {
  const float plain = 20.0f / 13.0f / 0.7f;
  struct Case {
    const char* name;
    float clip, scale, size;
    bool screen;
    float expected;
  } cases[] = {
      {"the box alone", 10000, 1, 0, false, plain},
      {"a narrow clip box", 100, 1, 0, false, 0.6f * 1.6f + 0.4f * plain},
      {"the settings' size times the scale", 10000, 2, 0.5f, false, 1.0f},
      {"the screen's least size", 10000, 1, 0, true, 3.19f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(sectionNameSize(12, 20, c.clip, c.scale, c.size, c.screen), c.expected, 1e-5f);
  }
}

// Names measured more than 1.4 times as wide as their box are cut to n + 1
// characters and "..." (n = trunc(box / measured × length)), or dropped
// when they are 8 characters or shorter or n + 1 is 5 or less.
TEST(SectionNameFit, CutsOrDropsNamesFarWiderThanTheirBox) {
  auto oneUnitEach = [](const std::string& text) { return static_cast<float>(text.size()); };
  struct Case {
    const char* name;
    float box;
    const char* expected;
  } cases[] = {
      {"ABCDEFGHIJKL", 20, "ABCDEFGHIJKL"},
      {"ABCDEFGHIJKL", 5, "ABCDEF..."},
      {"ABCDEFGH", 5, ""},
      {"ABCDEFGHIJKL", 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.box));
    EXPECT_EQ(fittedSectionName(c.name, c.box, oneUnitEach), c.expected);
  }
}

using SectionNames = testing::ScreenOverlayTest;

// The file name (mode 1) or the section's name (mode 2) is written once in
// the middle of the box; a box reaching outside the clip box gets none, and
// neither does a plot in simplified drawing.
TEST_F(SectionNames, WrittenInsideTheClipBoxOnly) {
  SectionItem* section = newNamedSectionItem("PLACED", 100);
  section->external = 1;
  std::snprintf(section->fileName.data(), section->fileName.size(), "%s", "TRAY.XRQ");
  section->box = BoundingBox{20, 80, 20, 40};
  DisplaySettings settings;
  constructDisplaySettings(&settings);
  settings.sectionNameMode = 1;
  const BoundingBox clip{0, 100, 0, 100};
  auto texts = [&] {
    plot->surface->Flush();
    return dc.count("TextOutW");
  };
  // The character count of the last text written.
  auto lastLength = [&] {
    for (auto it = dc.calls.rbegin(); it != dc.calls.rend(); ++it)
      if (it->rfind("TextOutW", 0) == 0) return std::stoi(it->substr(it->rfind(' ') + 1));
    return -1;
  };
  drawSectionName(&t.workspace, view.get(), plot.get(), settings, nullptr, *section, 1.0f, clip);
  EXPECT_EQ(texts(), 1);
  EXPECT_EQ(lastLength(), 8);  // TRAY.XRQ
  settings.sectionNameMode = 2;
  drawSectionName(&t.workspace, view.get(), plot.get(), settings, nullptr, *section, 1.0f, clip);
  EXPECT_EQ(texts(), 2);
  EXPECT_EQ(lastLength(), 6);  // PLACED
  drawSectionName(&t.workspace, view.get(), plot.get(), settings, nullptr, *section, 1.0f,
                  BoundingBox{0, 50, 0, 100});
  EXPECT_EQ(texts(), 2);
  plotGlobals().lockedDraw = 1;
  drawSectionName(&t.workspace, view.get(), plot.get(), settings, nullptr, *section, 1.0f, clip);
  EXPECT_EQ(texts(), 2);
  releaseDisplaySettings(&settings);
  Item* owned = section;
  freeItem(&owned);
}

// On a driver plot of a started engine the driver gets the text style before
// the name: 1 upright (2 for a slant beyond 10 degrees), the default face,
// width factor 1 and spacing 0.
TEST_F(SectionNames, ADriverGetsTheTextStyleFirst) {
  const int started = engineInitialised();
  setEngineInitialised(1);
  auto driver = std::make_shared<plotting_test::FakeDriver>();
  std::unique_ptr<PlotContext> device(newPlotContext());
  device->mode = kDeviceModeDriver;
  device->driver = plotting_test::handleOn(*driver);
  device->windowWalk = 0;
  plotGlobals().plotDevice = kPlotDeviceDriver;
  SectionItem* section = newNamedSectionItem("PLACED", 100);
  section->external = 1;
  section->box = BoundingBox{20, 80, 20, 40};
  DisplaySettings settings;
  constructDisplaySettings(&settings);
  settings.sectionNameMode = 2;
  for (float slant : {0.0f, 0.2f}) {
    driver->intsSet.clear();
    view->display1.sectionNameSlant = slant;
    CurrentContextScope scope(&t.workspace, view.get());
    drawSectionName(&t.workspace, view.get(), device.get(), settings, nullptr, *section, 1.0f, BoundingBox{0, 100, 0, 100});
    ASSERT_FALSE(driver->intsSet.empty());
    EXPECT_EQ(driver->intsSet.front(), std::make_pair(1020, slant > 0.1f ? 2 : 1));
  }
  ASSERT_FALSE(driver->textsSet.empty());
  EXPECT_EQ(driver->textsSet.front(), std::make_pair(1020, engineDefaults().fontFace));
  EXPECT_NE(std::find(driver->floatsSet.begin(), driver->floatsSet.end(), std::make_pair(1020, 1.0)),
            driver->floatsSet.end());
  EXPECT_NE(std::find(driver->floatsSet.begin(), driver->floatsSet.end(), std::make_pair(1021, 0.0)),
            driver->floatsSet.end());
  releaseDisplaySettings(&settings);
  Item* owned = section;
  freeItem(&owned);
  setEngineInitialised(started);
}

}  // namespace section_name_labels_test
}  // namespace
}  // namespace engine
