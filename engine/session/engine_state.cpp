/*
 * Keeps one process-wide int that starts at 1 and takes whatever value the setter receives.
 */
#include "engine/session/engine_state.h"

namespace engine {

namespace {
int engineInitialisedFlag = 1;
}  // namespace

int engineInitialised() {
  return engineInitialisedFlag;
}

void setEngineInitialised(int started) {
  engineInitialisedFlag = started;
}

}  // namespace engine
