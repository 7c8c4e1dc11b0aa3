/*
 * Passes the output line's calls on to the character grid and the input loop, and hooks that
 * window to an output or unhooks it.
 */
#include "frontend/text_window_output.h"

#include "frontend/input_loop.h"
#include "frontend/text_grid.h"

namespace engine {

void GridTextWindow::showBytes(std::span<const char> bytes) {
  writeTextWindow(layer_, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void GridTextWindow::drawPending() { flushTextRun(layer_); }

uint8_t GridTextWindow::waitForKey() {
  const UserInput r = waitForUserInput(layer_, 2);
  // A key of 0 is treated like a cancel, so the caller always gets a code it can act on.
  if (r.cancelled || r.key == 0) return kEndOfLineCode;
  return static_cast<uint8_t>(r.key);
}

void GridTextWindow::clear() { clearTextWindow(layer_); }

GridTextWindow& engineTextWindow() {
  static GridTextWindow window(engineWindowLayer());
  return window;
}

bool attachTextWindowOutput(EngineWindowLayer& layer, GridTextWindow& window, TextOutput& out) {
  if (!textWindowExists(layer)) return false;
  out.window = &window;
  return true;
}

// Another window attached in the meantime stays in place.
void detachTextWindowOutput(GridTextWindow& window, TextOutput& out) {
  if (out.window == &window) out.window = nullptr;
}

}  // namespace engine
