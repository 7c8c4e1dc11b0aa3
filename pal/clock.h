#pragma once
// Monotonic millisecond clock and sleeps.
#include "pal/win_types.h"

namespace pal {

// Milliseconds since an arbitrary fixed point (boot), wrapping at 2^32 like
// the Windows tick count. Never goes backwards between wraps.
DWORD GetTickCount();
ULONGLONG GetTickCount64();
// The multimedia timer's milliseconds: the same clock as GetTickCount.
DWORD timeGetTime();

// Replaces the clock behind GetTickCount, GetTickCount64 and timeGetTime (a
// test clock drives timers this way); null puts the system clock back.
using TickSource = ULONGLONG (*)();
void setTickSource(TickSource source);

// Suspends the calling thread for at least ms milliseconds; 0 yields.
void Sleep(DWORD ms);

}  // namespace pal
