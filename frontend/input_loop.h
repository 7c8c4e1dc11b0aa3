#pragma once
// The engine's input loop: while the interpreter waits for the user (a
// command line, a point to digitise, a key to go on) it reads the layer's
// input source (input_source.h) until a key or an input event arrives, and
// hands back the engine's key codes and events. The interrupt test looks at
// pending input without taking it.
//
// Key codes: characters 32..255 as typed (after accents), 3 Enter and
// Ctrl+J, 127 Backspace, 29 Esc, 10 Tab and Down, 31 Shift+Tab and Up, 8
// Left and Ctrl+Y, 28 Right and Ctrl+X, 21 Home, 22 End and Ctrl+A, 24
// Ctrl+B, 25 Ctrl+F, 26 Ctrl+E, 23 Ctrl+N, 20 Ctrl+U, 161 Ctrl+!, 191
// Ctrl+?, other control characters as themselves. Events: 1..3 left, right,
// middle button (4..6 with Shift), 11 a repaint of the graphics window, 1002
// a menu entry chosen, 1003 a menu entry reached with Ctrl and its letter.
// Windows: 1 graphics, 0 text, -1 another.
//
// Modes: 0 a key or a click (clicks outside the text window become the
// letters "L", "P", "C"), 1 a point with the rubber band echoed on moves, 2
// typed text, 3 a point as in 1. While a rubber band is active every mode
// but 3 is mode 1.
//
// A wait with no source, or whose source runs dry, and a quit request end
// as the user's cancel: `cancelled` is set, key and event are 0; the caller
// answers "ZZEXIT".
#include <cstdint>

#include "frontend/engine_window_layer.h"
#include "frontend/input_source.h"

namespace engine {

struct UserInput {
  int32_t x = 0;
  int32_t y = 0;
  int32_t key = 0;
  int32_t event = 0;
  int16_t window = 0;
  int32_t textColumns = 0;
  int32_t textRows = 0;
  int32_t graphicsWidth = 0;   // client size plus 1
  int32_t graphicsHeight = 0;
  bool cancelled = false;
};

inline constexpr int32_t kRepaintEvent = 11;
inline constexpr int32_t kCtrlMenuEvent = 1003;

UserInput waitForUserInput(EngineWindowLayer& layer, int mode);
// 1 when user input waits, else 0; never blocks. Timer and other messages
// in front of it are taken and handed on; a close is refused and dropped.
int peekUserInput(EngineWindowLayer& layer);
// 1 when Ctrl was held with the last typed character.
int ctrlWithLastKey(const EngineWindowLayer& layer);
// The accented letter (code page 1252), or the letter itself.
uint8_t composeAccent(char accent, uint8_t letter);

// Sets the layer's input source for a scope and puts the old one back.
class ScopedInput {
 public:
  ScopedInput(EngineWindowLayer& layer, InputSource& source) : layer_(layer), saved_(layer.input) {
    layer.input = &source;
  }
  ~ScopedInput() { layer_.input = saved_; }
  ScopedInput(const ScopedInput&) = delete;
  ScopedInput& operator=(const ScopedInput&) = delete;

 private:
  EngineWindowLayer& layer_;
  InputSource* saved_;
};

}  // namespace engine
