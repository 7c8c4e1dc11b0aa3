/*
 * Checks that the tick counts and the sleep agree with each other, and that the scalar types and
 * colour functions match the Windows layout.
 */
#include "pal/clock.h"
#include "pal/win_types.h"

#include <gtest/gtest.h>

namespace {
namespace clock_test {

TEST(Clock, TickCountIsMonotonicAndSleepWaitsAtLeastItsTime) {
  pal::ULONGLONG before = pal::GetTickCount64();
  pal::Sleep(20);
  pal::ULONGLONG after = pal::GetTickCount64();
  EXPECT_GE(after - before, 20u);
  // The 32-bit count is the low half of the 64-bit one.
  pal::DWORD low = static_cast<pal::DWORD>(pal::GetTickCount64());
  // The 64-bit count is read first, so the unsigned difference is the time between the two reads.
  // It stays right when the 32-bit count wraps: 0 - 0xFFFFFFFF is 1.
  EXPECT_LE(pal::GetTickCount() - low, 1u);
}

TEST(WinTypes, ColourAndScalarLayoutMatchWindows) {
  static_assert(sizeof(pal::DWORD) == 4 && sizeof(pal::LONG) == 4 && sizeof(pal::WORD) == 2);
  // Red sits in the lowest byte: 1 + (2 << 8) + (3 << 16) = 0x030201.
  EXPECT_EQ(pal::RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(pal::GetRValue(0x030201u), 1);
  EXPECT_EQ(pal::GetGValue(0x030201u), 2);
  EXPECT_EQ(pal::GetBValue(0x030201u), 3);
}

}  // namespace clock_test
}  // namespace
