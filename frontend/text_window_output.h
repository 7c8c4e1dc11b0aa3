#pragma once
// The engine's text window as the output line's window: the interpreter's
// finished lines are laid into the character grid (text_grid.h), and a key
// it waits for is read by the input loop in typing mode (input_loop.h); a
// wait that ends as a cancel answers Enter.
//
// The output line counts its window as the engine's own window
// (hasEngineWindow), so the grid is attached only while the text window
// exists, which in this program is never; tests make one with
// windowForTests.
#include <cstdint>
#include <span>

#include "engine/session/text_output.h"
#include "frontend/engine_window_layer.h"

namespace engine {

class GridTextWindow final : public TextWindow {
 public:
  explicit GridTextWindow(EngineWindowLayer& layer) : layer_(layer) {}
  void showBytes(std::span<const char> bytes) override;
  void drawPending() override;
  uint8_t waitForKey() override;
  void clear() override;

 private:
  EngineWindowLayer& layer_;
};

// The grid of the process's layer.
GridTextWindow& engineTextWindow();

// Makes the window the output line's window when the layer's text window
// exists; false (and the output left as it was) when it does not.
bool attachTextWindowOutput(EngineWindowLayer& layer, GridTextWindow& window, TextOutput& out);
// Takes the window off the output line when it is the one attached.
void detachTextWindowOutput(GridTextWindow& window, TextOutput& out);

}  // namespace engine
