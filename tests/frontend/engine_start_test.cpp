/*
 * Checks the start of the engine: the version text, the display check, the folder variable the
 * start depends on, and the state a successful start leaves behind. startEngine reports failure
 * through its return value and a message string, while engineStart is driven here up to the
 * message box it raises for a poor display. The display capabilities, message box handler and
 * environment variables are shared by the whole process, so the tests that replace them put them
 * back. The tests that get past the folder check end with stopEngine.
 */
#include "frontend/engine_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drivers/plot_drivers.h"
#include "engine/drivers/punch_drivers.h"
#include "engine/parser/parser_state.h"
#include "engine/session/text_screen.h"
#include "engine/session/engine_globals.h"
#include "pal/display.h"
#include "pal/message_box.h"
#include "platform/settings.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace engine_start_test {

TEST(EngineVersion, ANullTextKeepsTheVersionText) {
  EXPECT_EQ(engineVersionText(), "26.07");
  setEngineVersionText(nullptr);
  EXPECT_EQ(engineVersionText(), "26.07");
}

// Dropping RC_DIBTODEV alone is enough for the bitmap message. Eight bits give 2^8 = 256 colours,
// which is not more than 256, so that depth is refused while 16 bits pass.
TEST(DisplayTest, BitmapsAndColoursDecideTheMessage) {
  const std::string noDib =
      "Trevalnix will not work properly\non this system since it does\nnot support DIB's or Pixmaps";
  const std::string fewColours = "Trevalnix requires the default monitor to support more than 256 colors";
  const struct {
    int32_t rasterCaps;
    int32_t bits;
    std::string message;
  } cases[] = {
      {pal::RC_DI_BITMAP | pal::RC_DIBTODEV, 32, ""},
      {pal::RC_DI_BITMAP | pal::RC_DIBTODEV, 16, ""},
      {pal::RC_DI_BITMAP, 32, noDib},
      {pal::RC_DI_BITMAP | pal::RC_DIBTODEV, 8, fewColours},
      {0, 8, fewColours},  // the colour message replaces the other
  };
  const pal::DisplayCaps saved = pal::displayCaps();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bits);
    pal::setDisplayCaps({c.rasterCaps, c.bits});
    EXPECT_EQ(displayCapabilitiesMessage(), c.message);
  }
  pal::setDisplayCaps(saved);
}

class EngineStartTest : public ::testing::Test {
 protected:
  // Empty registries, so that only the environment sets "GUIROOTDIR".
  std::string folder = testkit::testScratchFolder("zrz-start-").string();
  // Members are initialised in declaration order, so folder must stay above the two variables that
  // take its c_str().
  testkit::ScopedEnv config{"XDG_CONFIG_HOME", folder.c_str()};
  testkit::ScopedEnv data{"ZOREZA_DATA_DIR", folder.c_str()};
};

TEST_F(EngineStartTest, WithoutGuiRootTheStartFailsWithItsMessage) {
  testkit::ScopedEnv root("GUIROOTDIR", nullptr);
  std::string message;
  EXPECT_FALSE(startEngine(message));
  EXPECT_EQ(message,
            "The environment variable GUIROOTDIR is not defined.  Define it in the registry under "
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Trevan\\Zoreza.");
  EXPECT_EQ(platform::configKey(), "Software\\Trevan\\Zoreza");
}

TEST_F(EngineStartTest, WithGuiRootInTheEnvironmentTheStartLeavesTheInitFileCommand) {
  testkit::ScopedEnv root("GUIROOTDIR", folder.c_str());
  // Starts non-empty so that the next check proves a successful start clears the message.
  std::string message = "old";
  ASSERT_TRUE(startEngine(message));
  EXPECT_EQ(message, "");
  const ParserState& p = parserState();
  // The command text begins at index 1 of the buffer, hence the + 1; lineLength counts the
  // characters from there, 3 + 1 + 8 = 12.
  EXPECT_EQ(std::string(p.commandLine.data() + 1, static_cast<size_t>(p.lineLength)), "EXE INITFILE");
  EXPECT_EQ(p.lineLength, 12);
  EXPECT_EQ(p.rawLength, 0);  // nothing typed at the prompt
  EXPECT_EQ(textScreen().menuGraphicsCursor, 1);  // menus are worked with the mouse
  EXPECT_EQ(engineVersionNumber(), 2607);
  // The printer is registered, then the machine drivers, once, in their
  // fixed order.
  EXPECT_EQ(listPlotDriverNames(), "PRTMANu");
  ASSERT_EQ(punchDriverRegistry().size(), 13u);
  EXPECT_EQ(punchDriverRegistry().front().name, "ABPCAx");
  EXPECT_EQ(punchDriverRegistry().back().name, "WADx");
  stopEngine();
}

TEST_F(EngineStartTest, APoorDisplayShowsItsMessageAndStopsTheStart) {
  testkit::ScopedEnv root("GUIROOTDIR", folder.c_str());
  const pal::DisplayCaps saved = pal::displayCaps();
  pal::setDisplayCaps({pal::RC_DI_BITMAP | pal::RC_DIBTODEV, 8});
  std::vector<std::u16string> shown;
  // The handler captures the local vector by reference, so the old handler must be back in place
  // before this test returns.
  pal::MessageBoxHandler old = pal::setMessageBoxHandler(
      [&](pal::HWND owner, const std::u16string& text, const std::u16string& caption, pal::UINT type) {
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(caption, u"Trevalnix Message");
        EXPECT_EQ(type, pal::MB_ICONINFORMATION);
        shown.push_back(text);
        return pal::IDOK;
      });
  EXPECT_EQ(engineStart("26.07"), 0);
  pal::setMessageBoxHandler(old);
  pal::setDisplayCaps(saved);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Trevalnix requires the default monitor to support more than 256 colors");
  stopEngine();
}

TEST(EngineMessages, FormatStringWithNameFillsTheOneText) {
  EXPECT_EQ(formatStringWithName("File %s not found", "BOX.XRQ"), "File BOX.XRQ not found");
  // The result must not be cut to a fixed buffer size: 5000 characters go in and 5000 come out.
  EXPECT_EQ(formatStringWithName("%s", std::string(5000, 'a').c_str()).size(), 5000u);
}

}  // namespace engine_start_test
}  // namespace
}  // namespace engine
