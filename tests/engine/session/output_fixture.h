#pragma once
// A text window that records every hand-on, and an output line wired to it
// and to a fresh text screen.
#include <deque>
#include <string>
#include <vector>

#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"

namespace testing_session {

class RecordingWindow : public engine::TextWindow {
 public:
  std::vector<std::string> handOns;
  std::deque<uint8_t> keys;
  int draws = 0;
  int clears = 0;

  void showBytes(std::span<const char> bytes) override { handOns.emplace_back(bytes.begin(), bytes.end()); }
  void drawPending() override { ++draws; }
  uint8_t waitForKey() override {
    if (keys.empty()) return 3;
    const uint8_t k = keys.front();
    keys.pop_front();
    return k;
  }
  void clear() override { ++clears; }
  // Everything shown, in order, as one text.
  std::string all() const {
    std::string s;
    for (const auto& h : handOns) s += h;
    return s;
  }
};

struct OutputFixture {
  RecordingWindow window;
  engine::TextScreen screen;
  engine::TextOutput out;
  OutputFixture() {
    engine::initTextScreen(screen);
    out.window = &window;
    out.screen = &screen;
  }
};

}  // namespace testing_session
