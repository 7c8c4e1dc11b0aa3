// The text window's grid as the output line's window: lines land in the
// grid, a key the interpreter waits for comes from the input loop, and the
// grid is attached only while a text window exists.
#include <gtest/gtest.h>

#include <string>

#include "frontend/input_loop.h"
#include "frontend/text_grid.h"
#include "frontend/text_window_output.h"
#include "pal/gdi/recording_dc.h"

namespace engine {
namespace {

TEST(TextWindowOutput, LinesLandInTheGridAndKeysComeFromTheLoop) {
  EngineWindowLayer layer;
  pal::RecordingDc dc{800, 600};
  layer.windows.windowForTests = true;
  layer.windows.textDc = &dc;
  GridTextWindow window(layer);
  TextOutput out;
  ASSERT_TRUE(attachTextWindowOutput(layer, window, out));
  writeLine(out, "HELLO");
  writeLine(out, "AGAIN");
  std::string first, second;
  for (int c = 1; c <= 5; ++c) {
    first += static_cast<char>(layer.grid.characters[gridCell(1, c)]);
    second += static_cast<char>(layer.grid.characters[gridCell(2, c)]);
  }
  EXPECT_EQ(first, "HELLO");
  EXPECT_EQ(second, "AGAIN");
  ScriptedInput input;
  input.text("y");
  ScopedInput use(layer, input);
  uint8_t key = 0;
  waitForKey(out, key);
  EXPECT_EQ(key, 'y');
  waitForKey(out, key);  // nothing more: a cancel answers Enter
  EXPECT_EQ(key, 3);
  detachTextWindowOutput(window, out);
  EXPECT_EQ(out.window, nullptr);
}

TEST(TextWindowOutput, WithoutATextWindowTheOutputStaysAlone) {
  EngineWindowLayer layer;
  GridTextWindow window(layer);
  TextOutput out;
  EXPECT_FALSE(attachTextWindowOutput(layer, window, out));
  EXPECT_EQ(out.window, nullptr);
}

}  // namespace
}  // namespace engine
