#include "frontend/evaluation_entries.h"

#include "engine/dispatch/evaluation.h"
#include "frontend/command_runner.h"
#include "engine/session/engine_globals.h"

namespace engine {

int engineEvaluateExpression(EngineContext* workspace, EngineView* view, const char* text, float* out) {
  float value = 0.0f;
  platform::StatusWord failure;
  const int ok = evalNumberLocked(workspace, view, text ? text : "", value, &failure);
  if (out) *out = ok ? value : 0.0f;
  if (ok) {
    clearEngineLastError();
    return 1;
  }
  // The failure's code goes to the last-error buffer; the status stays blank.
  engineGlobals().statusCode = failure;
  takeEngineErrorCode();
  return 0;
}

int engineTestCondition(EngineContext* workspace, EngineView* view, const char* text, int* truth) {
  float value = 0.0f;
  const int ok = engineEvaluateExpression(workspace, view, text, &value);
  if (truth) *truth = ok && value != 0.0f ? 1 : 0;
  return ok;
}

}  // namespace engine
