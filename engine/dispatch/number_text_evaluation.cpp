#include "engine/dispatch/number_text_evaluation.h"

#include "engine/context/current_context.h"
#include "engine/dispatch/evaluation.h"
#include "engine/filters/range_lists.h"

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

}  // namespace

void installNumberTextEvaluation() { installNumberTextEvaluator(&evaluateExpressionText); }

}  // namespace engine
