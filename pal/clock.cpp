/*
 * Serves all tick calls from one 64-bit millisecond count, taken from a replaceable source or the
 * steady clock.
 */
#include "pal/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace pal {

namespace {
std::atomic<TickSource> g_tickSource{nullptr};
}

void setTickSource(TickSource source) { g_tickSource.store(source); }

ULONGLONG GetTickCount64() {
  // The source is loaded once, so a concurrent reset to null can't slip in between test and call.
  if (TickSource source = g_tickSource.load()) return source();
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The cast keeps the low 32 bits: 4294967301 becomes 5.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

DWORD timeGetTime() { return static_cast<DWORD>(GetTickCount64()); }

void Sleep(DWORD ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace pal
