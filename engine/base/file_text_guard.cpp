/*
 * A process-wide count of live FileTextScope objects is raised by each constructor and lowered by
 * each destructor; both checks pass only at zero and otherwise set UICLNK.
 */
#include "engine/base/file_text_guard.h"

#include "platform/status_codes.h"

namespace engine {
namespace {

int& openScopes() {
  static int count = 0;
  return count;
}

}  // namespace

FileTextScope::FileTextScope() { ++openScopes(); }
FileTextScope::~FileTextScope() { --openScopes(); }

bool processStartAllowed() { return openScopes() == 0; }

bool checkProcessStartAllowed(EngineStatus& g) {
  if (processStartAllowed()) return true;
  g.statusCode.set(status::UICLNK);
  return false;
}

bool checkDeviceOutputAllowed(EngineStatus& g) { return checkProcessStartAllowed(g); }

}  // namespace engine
