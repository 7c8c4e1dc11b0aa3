#pragma once
// Where the engine's input loop takes its messages from. Nothing in this
// program creates the engine's windows, so no message of them ever reaches
// the thread's queue: the loop reads an input source instead, one message at
// a time, in order. Without a source, or once a source has nothing left, a
// wait ends as the user's cancel ("ZZEXIT"); it never blocks.
//
// Feeding scripted input (tests, headless runs): make a ScriptedInput, queue
// what the user would do, and set it as the layer's input for the time of
// the run:
//
//   ScriptedInput input;
//   input.move(120, 80);               // pointer over the graphics window
//   input.click(kLeftButton, 120, 80); // left click there
//   input.text("LINE 1");              // typed characters, one by one
//   input.press(kVkReturn);            // a key (Enter: a character 13)
//   input.ctrlKey('\'');               // Ctrl with a key (an accent here)
//   input.repaint();                   // the graphics window was repainted
//   input.quit();                      // the application is closing
//   ScopedInput use(engineWindowLayer(), input);  // input_loop.h
//
// Positions are client pixels of the window named by the message (1 the
// graphics window, 0 the text window, -1 any other); the pointer stays where
// the last positioned message left it. The engine window layer
// (engine_window_layer.h) holds the source as `input`.
#include <cstdint>
#include <deque>
#include <string_view>

namespace engine {

enum class InputKind : uint8_t {
  kKeyDown,        // code: a virtual key; plain: the key's character without Ctrl and Alt (0 none)
  kCharacter,      // code: the character (a control code for Ctrl with a letter, 13 Enter, 9 Tab)
  kMouseMove,
  kButtonDown,     // code: 1 left, 2 right, 3 middle
  kButtonUp,       // code as for kButtonDown
  kMenuCommand,    // code: the command number of a menu entry
  kSystemCommand,  // code: the system command (kSystemMinimise, kSystemClose, ...)
  kClose,          // a close request or a destroy of the window
  kPaint,          // the window was repainted
  kFocus,          // the window gained the focus
  kTimer,
  kQuit,           // the application asks to end
};

struct InputMessage {
  InputKind kind = InputKind::kTimer;
  int16_t window = 1;  // 1 graphics, 0 text, -1 another window
  int32_t x = 0;       // client position in `window`
  int32_t y = 0;
  uint32_t code = 0;
  uint32_t plain = 0;
  bool shift = false;
  bool ctrl = false;
  // Where the pointer is when the message is taken: the window under it and
  // its position in the graphics window's client coordinates.
  int16_t pointerWindow = 1;
  int32_t pointerX = 0;
  int32_t pointerY = 0;
};

inline constexpr uint32_t kLeftButton = 1;
inline constexpr uint32_t kRightButton = 2;
inline constexpr uint32_t kMiddleButton = 3;
// The system commands the loop looks at (the window system's own numbers).
inline constexpr uint32_t kSystemMinimise = 0xF020;
inline constexpr uint32_t kSystemClose = 0xF060;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDown = 0x28;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Takes the first message; false when none is left.
  virtual bool take(InputMessage& out) = 0;
  // The first message without taking it; false when none waits.
  virtual bool peek(InputMessage& out) const = 0;
};

// A queue of messages written by a script.
class ScriptedInput final : public InputSource {
 public:
  bool take(InputMessage& out) override;
  bool peek(InputMessage& out) const override;
  bool empty() const { return queue_.empty(); }
  size_t size() const { return queue_.size(); }

  // Any message; its pointer fields are filled from the pointer so far.
  void push(InputMessage message);
  // The pointer moves to (x, y) of the window.
  void move(int32_t x, int32_t y, int16_t window = 1);
  // Moves there, then a press of the button; Shift and Ctrl as held.
  void click(uint32_t button, int32_t x, int32_t y, int16_t window = 1, bool shift = false, bool ctrl = false);
  // One character message for each byte.
  void text(std::string_view characters);
  // A key down; Enter, Esc, Backspace and Tab (Shift+Tab with shift) also
  // give their character.
  void press(uint32_t virtualKey, bool shift = false);
  // Ctrl with the key of the character: a key down (with the character as
  // its plain translation), and for a letter its control character.
  void ctrlKey(char c);
  void menuCommand(uint32_t command);
  void systemCommand(uint32_t command, int16_t window = 1);
  void close(int16_t window = 1);
  void repaint(int16_t window = 1);
  void focus(int16_t window = 1);
  void timer();
  void quit();

 private:
  std::deque<InputMessage> queue_;
  int16_t pointerWindow_ = 1;
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
};

}  // namespace engine
