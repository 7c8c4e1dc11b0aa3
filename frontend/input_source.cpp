#include "frontend/input_source.h"

namespace engine {

bool ScriptedInput::take(InputMessage& out) {
  if (queue_.empty()) return false;
  out = queue_.front();
  queue_.pop_front();
  return true;
}

bool ScriptedInput::peek(InputMessage& out) const {
  if (queue_.empty()) return false;
  out = queue_.front();
  return true;
}

void ScriptedInput::push(InputMessage message) {
  message.pointerWindow = pointerWindow_;
  message.pointerX = pointerX_;
  message.pointerY = pointerY_;
  queue_.push_back(message);
}

void ScriptedInput::move(int32_t x, int32_t y, int16_t window) {
  pointerWindow_ = window;
  pointerX_ = x;
  pointerY_ = y;
  InputMessage m;
  m.kind = InputKind::kMouseMove;
  m.window = window;
  m.x = x;
  m.y = y;
  push(m);
}

void ScriptedInput::click(uint32_t button, int32_t x, int32_t y, int16_t window, bool shift, bool ctrl) {
  move(x, y, window);
  InputMessage m;
  m.kind = InputKind::kButtonDown;
  m.window = window;
  m.x = x;
  m.y = y;
  m.code = button;
  m.shift = shift;
  m.ctrl = ctrl;
  push(m);
  m.kind = InputKind::kButtonUp;
  push(m);
}

void ScriptedInput::text(std::string_view characters) {
  for (const char c : characters) {
    InputMessage m;
    m.kind = InputKind::kCharacter;
    m.window = pointerWindow_;
    m.code = static_cast<uint8_t>(c);
    push(m);
  }
}

void ScriptedInput::press(uint32_t virtualKey, bool shift) {
  InputMessage m;
  m.kind = InputKind::kKeyDown;
  m.window = pointerWindow_;
  m.x = pointerX_;
  m.y = pointerY_;
  m.code = virtualKey;
  m.shift = shift;
  push(m);
  uint32_t character = 0;
  if (virtualKey == kVkReturn) character = 13;
  if (virtualKey == kVkEscape) character = 27;
  if (virtualKey == kVkBack) character = 8;
  if (virtualKey == kVkTab) character = 9;
  if (character == 0) return;
  m.kind = InputKind::kCharacter;
  m.code = character;
  push(m);
}

void ScriptedInput::ctrlKey(char c) {
  InputMessage m;
  m.kind = InputKind::kKeyDown;
  m.window = pointerWindow_;
  const auto u = static_cast<uint8_t>(c);
  // The virtual key of a letter or a digit; 0 for the other keys, whose
  // character is only in `plain`.
  m.code = u >= 'a' && u <= 'z' ? u - 32u : (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ? u : 0u;
  m.plain = u;
  m.ctrl = true;
  push(m);
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
    m.kind = InputKind::kCharacter;
    m.code = u & 31u;
    push(m);
  }
}

void ScriptedInput::menuCommand(uint32_t command) {
  InputMessage m;
  m.kind = InputKind::kMenuCommand;
  m.window = 0;
  m.code = command;
  push(m);
}

void ScriptedInput::systemCommand(uint32_t command, int16_t window) {
  InputMessage m;
  m.kind = InputKind::kSystemCommand;
  m.window = window;
  m.code = command;
  push(m);
}

void ScriptedInput::close(int16_t window) {
  InputMessage m;
  m.kind = InputKind::kClose;
  m.window = window;
  push(m);
}

void ScriptedInput::repaint(int16_t window) {
  InputMessage m;
  m.kind = InputKind::kPaint;
  m.window = window;
  push(m);
}

void ScriptedInput::focus(int16_t window) {
  InputMessage m;
  m.kind = InputKind::kFocus;
  m.window = window;
  push(m);
}

void ScriptedInput::timer() {
  InputMessage m;
  m.kind = InputKind::kTimer;
  m.window = -1;
  push(m);
}

void ScriptedInput::quit() {
  InputMessage m;
  m.kind = InputKind::kQuit;
  m.window = -1;
  push(m);
}

}  // namespace engine
