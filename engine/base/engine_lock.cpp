#include "engine/base/engine_lock.h"

namespace engine {

std::recursive_mutex& engineLock() {
  static std::recursive_mutex lock;
  return lock;
}

}  // namespace engine
