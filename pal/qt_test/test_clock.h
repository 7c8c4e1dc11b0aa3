#pragma once
// TestClock: while it lives, GetTickCount, GetTickCount64 and timeGetTime
// read its time, which moves only when the test advances it; timers fire on
// it at the next pump(). One test clock at a time.
#include "pal/win_types.h"

namespace pal_test {

class TestClock {
 public:
  explicit TestClock(pal::ULONGLONG start = 1000000);
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  pal::ULONGLONG now() const;
  // Moves the clock on (no timer runs until the next pump()).
  void advance(pal::ULONGLONG ms);
  // Moves the clock on and pumps; answers the number of messages and timers run.
  int advanceAndPump(pal::ULONGLONG ms);
};

}  // namespace pal_test
