/*
 * Keeps one process-wide flag, initially false, in a function-local static that both accessors
 * reach by reference.
 */
#include "engine/base/workspace_reading.h"

namespace engine {

namespace {
bool& readingFlag() {
  static bool reading = false;
  return reading;
}
}  // namespace

bool workspaceFileBeingRead() { return readingFlag(); }
void setWorkspaceFileBeingRead(bool reading) { readingFlag() = reading; }

}  // namespace engine
