#pragma once
// Monotonic millisecond clock and sleeps.
#include "pal/win_types.h"

namespace pal {

// Milliseconds since an arbitrary fixed point (boot), wrapping at 2^32 like
// the Windows tick count. Never goes backwards between wraps.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// Suspends the calling thread for at least ms milliseconds; 0 yields.
void Sleep(DWORD ms);

}  // namespace pal
