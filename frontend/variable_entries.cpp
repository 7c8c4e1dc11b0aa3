/*
 * Answers the front end's questions about workspace variables and typed expressions by passing
 * them to the engine's variable, parser and evaluation functions. Calls that need engine state run
 * as lambdas through callEntry, and their results are copied to the caller's optional outputs,
 * each of which may be null. The number, string and keypad evaluations also store a failing text
 * in the engine globals, while validation and the command check only hand back a message.
 */
#include "frontend/variable_entries.h"

#include <array>

#include "engine/base/engine_status.h"
#include "engine/builtins/expression_services.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/evaluation.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/variables/variable_access.h"
#include "frontend/entry_forms.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kThreeDMode = 2;

VariableStore* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// Replaces the list's contents. Names are cut to 49 characters, so two long names that differ only
// later become equal entries, and both stay in the list.
void intoSlots(const std::vector<std::string>& found, std::vector<std::string>* names) {
  if (!names) return;
  names->clear();
  for (const std::string& name : found) names->push_back(name.substr(0, kVariableNameSlot - 1));
}

// The answer of a message-form evaluation: success for an empty message,
// else the text kept as the failing text.
int messageResult(const char* text, const std::string& message) {
  if (message.empty()) return 1;
  keepFailingText(engineGlobals(), text ? text : "");
  return 0;
}

}  // namespace

int engineGetStringVariableStd(EngineContext* workspace, std::string_view name, std::string* text) {
  std::string value;
  // The workspace is tested before the call because storeOf dereferences it. Any answer other than
  // 1 counts as not found, and the caller's text is then emptied, not left at its old value.
  const int found = workspace ? callEntry(kContext, workspace, nullptr, [&] {
    return getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, value) == 1 ? 1 : 0;
  })
                              : 0;
  if (text) *text = found ? std::move(value) : std::string();
  return found;
}

int engineUndefinedVariables(EngineContext* workspace, std::string_view expression, std::vector<std::string>* names) {
  if (names) names->clear();
  if (!workspace || workspace->mode == kThreeDMode) return 0;
  return callEntry(kContext, workspace, nullptr, [&] {
    std::vector<std::string> all;
    // An expression that does not parse answers 0 with an empty list, so 0 does not prove that
    // every name is defined; engineListExpressionVariables tells the two cases apart with -1.
    if (expressionVariableNames(false, expression, &all) < 0) return 0;
    std::vector<std::string> undefined;
    // The test uses the full name; cutting to slot length comes afterwards, so a long name is not
    // looked up in its shortened form.
    for (const std::string& name : all)
      if (!isVariableDefined(storeOf(workspace), engineStatus().statusCode, name)) undefined.push_back(name);
    intoSlots(undefined, names);
    return static_cast<int>(undefined.size());
  });
}

int engineListExpressionVariables(EngineContext* workspace, std::string_view expression,
                                  std::vector<std::string>* names) {
  if (names) names->clear();
  if (!workspace) return -1;
  return callEntry(kContext, workspace, nullptr, [&] {
    std::vector<std::string> all;
    const int count = expressionVariableNames(false, expression, &all);
    if (count < 0) {
      // Blanks the status so that the failed parse is reported by the -1 alone.
      engineStatus().statusCode.clear();
      return -1;
    }
    intoSlots(all, names);
    return count;
  });
}

const BuiltinName* engineBuiltinNameList(int list, int* count) {
  int n = 0;
  const BuiltinName* names = builtinNameList(list, n);
  if (count) *count = n;
  return names;
}

int engineEvalNumberExpression(EngineContext* workspace, EngineView* view, const char* text, float* value,
                               std::string* message) {
  std::string said;
  // A null text is evaluated as an empty one. The number is handed out even when a message came
  // back, so callers must check the result before using it.
  const float number = callEntry(kContext, workspace, view, [&] { return evalNumberExpression(text ? text : "", said); });
  if (value) *value = number;
  if (message) *message = said;
  return messageResult(text, said);
}

int engineEvalStringExpression(EngineContext* workspace, EngineView* view, const char* text, std::string* value,
                               std::string* message) {
  std::string result;
  std::string said;
  // Null or empty text skips the evaluation; both strings stay empty, which messageResult counts
  // as success.
  if (text && *text)
    callEntry(kContext, workspace, view, [&] { (void)evalStringExpression(text, result, said); });
  if (value) *value = said.empty() ? result : std::string();
  if (message) *message = said;
  return messageResult(text, said);
}

int engineEvalKeypadText(EngineContext* workspace, EngineView* view, const char* text, int* value,
                         std::string* message) {
  std::string said;
  const int result = callEntry(kContext, workspace, view, [&] { return evalKeypadText(text ? text : "", said); });
  if (message) *message = said;
  // Success is decided by the result code, not by an empty message as in the two evaluations
  // above. On an error the caller's value stays untouched; a logical value of 0 is still a success
  // and returns 1.
  if (result == kKeypadError) {
    keepFailingText(engineGlobals(), text ? text : "");
    return 0;
  }
  if (value) *value = result;
  return 1;
}

int engineValidateExpression(EngineContext* workspace, EngineView* view, const char* text, std::string* message) {
  if (message) message->clear();
  std::string value;
  platform::StatusWord failure;
  const int ok = callEntry(kContext, workspace, view, [&] {
    // Starts from a blank status, and the failure is collected in a separate word that remains
    // readable after the call for the comparisons below. The computed value itself is discarded.
    engineStatus().statusCode.clear();
    return evalTextLocked(workspace, view, text, value, &failure);
  });
  if (ok) return 1;
  // A value field may hold an expression that cannot be worked out yet.
  for (const platform::StatusCode forgiven : {status::UIDIVZ, status::UIDVAL, status::UIVUND, status::UIDMIS})
    if (failure == forgiven) return 1;
  std::string said;
  {
    // The message lookup runs outside callEntry, so it takes the engine lock itself; the inner
    // block keeps the holder alive for that lookup only.
    EngineLockHolder lock = lockEngine();
    getMessageTextForVariable(engineGlobals(), failure, said);
  }
  if (message) *message = said;
  return 0;
}

int engineCheckCommandText(EngineContext* workspace, EngineView* view, std::string_view text, std::string* message) {
  if (message) message->clear();
  // The message pointer is passed on as given, null included; the clearing above leaves it empty
  // unless the check writes to it.
  return callEntry(kContext, workspace, view, [&] { return checkCommandText(text, message); });
}

int engineIsReservedWord(const char* text) { return isReservedWord(text); }

}  // namespace engine
