/*
 * Wraps a function-local static mutex; C++ guarantees that threads racing for the first call get
 * the same one.
 */
#include "engine/base/engine_lock.h"

namespace engine {

std::recursive_mutex& engineLock() {
  static std::recursive_mutex lock;
  return lock;
}

std::recursive_mutex& engineMutex() { return engineLock(); }

EngineLockHolder lockEngine() { return EngineLockHolder(engineLock()); }

void unlockEngine(EngineLockHolder& holder) {
  // Unlocking a holder that owns nothing would throw std::system_error, so a second call does
  // nothing.
  if (holder.owns_lock()) holder.unlock();
}

}  // namespace engine
