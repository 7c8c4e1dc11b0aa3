/*
 * Checks number and text expressions, and evaluates points, conditions and compiled code. A check
 * runs the text when a workspace is current and judges it by the status left behind. A condition
 * takes two calls: compileLogicalText yields code that evalLogicalCode can test later, as often as
 * needed. The work is done in the global command line and stacks, and of the functions here only
 * evalNumberKeepingPage saves and restores them.
 */
#include "engine/dispatch/expression_texts.h"

#include <memory>

#include "engine/command_params/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/file_layer.h"
#include "engine/session/messages.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Compiles and runs the text with a current workspace, else only compiles
// it; the outcome is in the status.
void compileOrRun(EngineGlobals& g, std::string_view text, int kind) {
  g.statusCode.clear();
  if (!putEvaluationText(g, text)) return;
  if (currentWorkspace() != nullptr) {
    compileAndRunText(g, text, kind);
    return;
  }
  // The code is thrown away; the status alone carries the outcome.
  std::vector<uint8_t> code;
  (void)compileCommandText(icodeCompiler(), text, code, kind);
}

int checkText(std::string_view text, int kind, bool missingIsValid, std::string* message) {
  EngineGlobals& g = engineGlobals();
  if (message) message->clear();
  compileOrRun(g, text, kind);
  const platform::StatusWord& s = g.statusCode;
  // These codes concern the values met, not how the text is written, so a division by a variable
  // that happens to be 0 now still passes.
  const bool valid = s.isBlank() || s == status::UIDIVZ || s == status::UIDVAL || s == status::UIVUND ||
                     (missingIsValid && s == status::UIDMIS);
  // s refers to the global status itself, so the message has to be fetched before clearStatus.
  if (!valid && message) getMessageTextForVariable(g, s, *message);
  clearStatus(g);
  return valid ? 1 : 0;
}

}  // namespace

int checkNumberText(std::string_view text, std::string* message) {
  return checkText(text, kNumberExpressionKind, false, message);
}

int checkStringText(std::string_view text, std::string* message) {
  clearCommandState(engineGlobals());
  return checkText(text, kTextValueKind, true, message);
}

bool compileLogicalText(std::string_view text, std::vector<uint8_t>& code) {
  code.clear();
  return compileCommandText(icodeCompiler(), text, code, kLogicalExpressionKind);
}

bool evalLogicalCode(const std::vector<uint8_t>& code) {
  return code.empty() || runIcodeSnippet(code.data(), code.size()) > 0.0f;
}

int evalPointText(std::string_view text, Point2D& point) {
  EngineGlobals& g = engineGlobals();
  point = Point2D{};
  g.statusCode.clear();
  if (putEvaluationText(g, text)) compileAndRunText(g, text, kPointExpressionKind);
  // A text may run without error and leave a single number, which makes no point. Numbers 2 and 3
  // with a unit factor of 10 give (20, 30).
  if (!g.statusCode.isBlank() || g.parsed.numberCount < 2) return 0;
  const EngineContext* workspace = currentWorkspace();
  const float factor = workspace ? workspace->unitFactor : 1.0f;
  point = Point2D{g.parsed.numbers[1] * factor, g.parsed.numbers[2] * factor};
  return 1;
}

float evalNumberKeepingPage(std::string_view text, std::string& message) {
  auto saved = std::make_unique<EvalSnapshot>();
  initEvalSnapshot(*saved);
  saveEvalState(*saved);
  const float value = evalNumberExpression(text, message);
  restoreEvalState(*saved);
  return value;
}

void runIcodeForText(const std::vector<uint8_t>& code, std::string& text) {
  EngineGlobals& g = engineGlobals();
  text.clear();
  if (code.empty()) return;
  if (code.size() > static_cast<size_t>(kPageSize)) return (void)g.statusCode.set(status::UITBUF);
  // Cleared so that a text left from an earlier evaluation is not returned when the code leaves
  // none.
  g.parsed.textCount = 0;
  runCompiledCode(g, code);
  if (g.statusCode.isBlank()) text = firstEvaluatedText(g);
  g.parsed.textCount = 0;
}

}  // namespace engine
