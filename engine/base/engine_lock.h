#pragma once
// The engine lock: one process-wide recursive mutex. The entry points that run
// engine work take it for the whole engine call; engine code that already
// holds it may take it again on the same thread, and nested takes are
// released one by one. The engine is not re-entrant from other threads.
#include <mutex>

namespace engine {

std::recursive_mutex& engineLock();

// Holds the lock for its lifetime.
using EngineLockGuard = std::lock_guard<std::recursive_mutex>;

}  // namespace engine
