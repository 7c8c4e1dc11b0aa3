#include "engine/dispatch/number_text_evaluation.h"

#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/dispatch/evaluation.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Compiles and runs the text on the current workspace and view, leaving the
// command in progress and its command line as they were.
bool evaluateExpressionText(const char* text, float* value) {
  float out = 0.0f;
  if (evalNumberPreserving(currentWorkspace(), currentView(), text, out) != 1) return false;
  *value = out;
  return true;
}

// Whether the text compiles as an expression: it evaluates, or fails only
// in evaluating (a division by zero, a bad value, an undefined variable).
bool validExpressionText(const std::string& text) {
  std::string out;
  platform::StatusWord failure;
  if (evalTextLocked(currentWorkspace(), currentView(), text.c_str(), out, &failure) == 1) return true;
  return failure == status::UIDIVZ || failure == status::UIDVAL || failure == status::UIVUND;
}

}  // namespace

void addNumberTextEvaluation(EngineServices& services) {
  services.numberText = &evaluateExpressionText;
  services.expressionTextValidator = &validExpressionText;
}

}  // namespace engine
