#pragma once
// The engine lock: one process-wide recursive mutex. The entry points that run
// engine work take it for the whole engine call; engine code that already
// holds it may take it again on the same thread, and nested takes are
// released one by one. The engine is not re-entrant from other threads.
//
// The mutex is created unlocked when first used and lives as long as the
// process. Waiting for it has no time-out.
#include <mutex>

namespace engine {

std::recursive_mutex& engineLock();
// The same mutex, for callers that lock it with a lock object of their own.
std::recursive_mutex& engineMutex();

// Holds the lock for its lifetime.
using EngineLockGuard = std::lock_guard<std::recursive_mutex>;
// A holder that marks a scope: it holds one take from lockEngine until
// unlockEngine or the end of its scope.
using EngineLockHolder = std::unique_lock<std::recursive_mutex>;

// Takes the engine lock (blocks while another thread holds it; a further take
// by the holding thread returns at once and is counted).
[[nodiscard]] EngineLockHolder lockEngine();
// Releases the holder's take (nothing when it holds none).
void unlockEngine(EngineLockHolder& holder);

}  // namespace engine
