#pragma once
// A text window for tests that keeps what the engine writes as text, each
// end-of-line code turned into '\n'.
#include <cstdint>
#include <span>
#include <string>

#include "engine/session/text_output.h"

namespace testkit {

class TextWindowLines : public engine::TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    for (char c : bytes) text += static_cast<uint8_t>(c) == engine::kEndOfLineCode ? '\n' : c;
  }
  void drawPending() override {}
  uint8_t waitForKey() override { return engine::kEndOfLineCode; }
  void clear() override {}
  std::string text;
};

}  // namespace testkit
