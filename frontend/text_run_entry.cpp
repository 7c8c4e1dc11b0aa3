#include "frontend/text_run_entry.h"

#include "engine/dispatch/evaluation.h"
#include "frontend/command_runner.h"
#include "engine/session/engine_globals.h"

namespace engine {

int engineRunCompiledText(EngineContext* workspace, EngineView* view, const char* text, std::string* out) {
  std::string value;
  platform::StatusWord failure;
  const int ok = evalTextLocked(workspace, view, text, value, &failure);
  if (out) *out = ok ? value : std::string{};
  if (ok) {
    clearEngineLastError();
    return 1;
  }
  // The failure's code goes to the last-error buffer; the status stays blank.
  engineGlobals().statusCode = failure;
  takeEngineErrorCode();
  return 0;
}

}  // namespace engine
