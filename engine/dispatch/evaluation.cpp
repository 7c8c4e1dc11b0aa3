/*
 * Evaluates command-language expressions and hands back a number or a text. The text is compiled
 * and run in the shared global block, and the result is then read from the number stack or the
 * text pool there. The plain entries work in the current context and turn an error into a message;
 * the locked ones take the engine lock, switch workspace and view, and can report the error as a
 * code. Since they overwrite the same global state, a caller in the middle of a statement needs a
 * snapshot saved before and restored after.
 */
#include "engine/dispatch/evaluation.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/engine_lock.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/command_params/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/expressions/icode_writer.h"
#include "engine/files/file_layer.h"
#include "engine/session/messages.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The error's message for the caller; the status is blanked.
void takeMessage(EngineGlobals& g, std::string& message) {
  // The message is made from the status code, so it must be fetched before the code is blanked.
  getMessageTextForVariable(g, g.statusCode, message);
  clearStatus(g);
}

// Puts the text into the command line and runs it as an expression of the
// kind; false with the message when it fails. A text the command line
// cannot hold is refused with "UITBUF" and nothing runs.
bool evaluate(EngineGlobals& g, std::string_view text, int kind, std::string& message) {
  message.clear();
  if (!putEvaluationText(g, text)) {
    takeMessage(g, message);
    return false;
  }
  compileAndRunText(g, text, kind);
  if (g.statusCode.isBlank()) return true;
  takeMessage(g, message);
  return false;
}

float firstNumber(const EngineGlobals& g) { return g.parsed.numberCount >= 1 ? g.parsed.numbers[1] : 0.0f; }


// The one body of the locked entries: a number expression (kind 350) into
// number, or a text expression (kind 345) into text.
int evaluateLocked(EngineContext* workspace, EngineView* view, const char* text, int kind, bool preserve,
                   float* number, std::string* textOut, platform::StatusWord* failure = nullptr) {
  EngineLockHolder lock = lockEngine();
  EngineGlobals& g = engineGlobals();
  // Outputs are emptied before anything can fail, so a failed call leaves no old value with the
  // caller.
  if (number != nullptr) *number = 0.0f;
  if (textOut != nullptr) textOut->clear();
  pushCurrentContext(workspace, view);
  std::unique_ptr<EvalSnapshot> snapshot;
  // The snapshot has to be complete before the clearing and compiling below, which overwrite the
  // state it keeps.
  if (preserve) {
    snapshot = std::make_unique<EvalSnapshot>();
    initEvalSnapshot(*snapshot);
    saveEvalState(*snapshot);
  }
  g.statusCode.clear();
  clearCommandState(g);
  const std::string_view source = text != nullptr ? std::string_view(text) : std::string_view();
  std::vector<uint8_t> code;
  bool ok = compileCommandText(icodeCompiler(), source, code, kind);
  if (ok) {
    runCompiledCode(g, code);
    ok = g.statusCode.isBlank();
  }
  // The result is copied out before the restore, which puts the caller's numbers and characters
  // back over it.
  if (ok && number != nullptr) *number = firstNumber(g);
  if (ok && textOut != nullptr) *textOut = firstEvaluatedText(g);
  if (preserve) restoreEvalState(*snapshot);
  popCurrentContext();
  // The status is not part of the snapshot, so the restore does not wipe the failure's code. It is
  // copied to the caller before it is blanked.
  if (!ok) {
    if (failure != nullptr) *failure = g.statusCode;
    clearStatus(g);
    keepFailingText(g, source);
  }
  unlockEngine(lock);
  return ok ? 1 : 0;
}

}  // namespace

void keepFailingText(EngineGlobals& g, std::string_view text) {
  const size_t n = std::min(text.size(), static_cast<size_t>(kCommandLineSize));
  std::copy_n(text.data(), n, g.rawLine.data());
  g.rawLine[n] = '\0';
  g.rawLength = static_cast<int16_t>(n);
}

bool putEvaluationText(EngineGlobals& g, std::string_view text) {
  icodeCompiler().check.userNames.clear();  // no #-names registered yet
  g.parsed.numberCount = 0;
  // The text takes index 1 to n and its closing zero n + 1. The buffer has kCommandLineSize + 1
  // characters, so the longest text let through, kCommandLineSize - 1, puts its zero at the last
  // index. A refusal keeps the old line, but the names and the number count are already cleared.
  if (text.size() >= static_cast<std::size_t>(kCommandLineSize)) {
    g.statusCode.set(status::UITBUF);
    return false;
  }
  g.lineLength = static_cast<int16_t>(text.size());
  std::copy(text.begin(), text.end(), g.commandLine.begin() + 1);
  g.commandLine[text.size() + 1] = '\0';
  return true;
}

std::string firstEvaluatedText(const EngineGlobals& g) {
  const ParsedCommand& p = g.parsed;
  if (p.textCount < 1) return {};
  const int from = p.textBounds[1];
  const int to = p.textBounds[2];
  // The bounds are offsets into the pool with the end excluded: 0 and 5 give the first five
  // characters. Bounds that run backwards or outside the pool give an empty text instead of a read
  // past it.
  if (from < 0 || to < from || to > kParameterCharCount) return {};
  return std::string(p.chars.data() + from, static_cast<size_t>(to - from));
}

int evalNumberLocked(EngineContext* workspace, EngineView* view, const char* text, float& out,
                     platform::StatusWord* failure) {
  return evaluateLocked(workspace, view, text, kNumberExpressionKind, false, &out, nullptr, failure);
}

int evalNumberPreserving(EngineContext* workspace, EngineView* view, const char* text, float& out) {
  return evaluateLocked(workspace, view, text, kNumberExpressionKind, true, &out, nullptr);
}

int evalTextLocked(EngineContext* workspace, EngineView* view, const char* text, std::string& out,
                   platform::StatusWord* failure) {
  out.clear();
  if (text == nullptr || *text == '\0') return 1;
  return evaluateLocked(workspace, view, text, kTextValueKind, false, nullptr, &out, failure);
}

int evalTextPreserving(EngineContext* workspace, EngineView* view, const char* text, std::string& out) {
  out.clear();
  if (text == nullptr || *text == '\0') return 1;
  return evaluateLocked(workspace, view, text, kTextValueKind, true, nullptr, &out);
}

float evalNumberExpression(std::string_view text, std::string& message) {
  EngineGlobals& g = engineGlobals();
  if (!evaluate(g, text, kNumberExpressionKind, message)) return 0.0f;
  return firstNumber(g);
}

int evalKeypadText(std::string_view text, std::string& message) {
  EngineGlobals& g = engineGlobals();
  if (!evaluate(g, text, kLogicalExpressionKind, message)) return kKeypadError;
  // The conversion drops the fraction, so 0.9 answers 0 and -1.5 answers -1.
  return static_cast<int>(firstNumber(g));
}

// Here 0 means success and 1 failure, the opposite of the locked entries. The text taken is the
// topmost one, not entry 1 as in firstEvaluatedText.
int evalStringExpression(std::string_view text, std::string& result, std::string& message) {
  EngineGlobals& g = engineGlobals();
  result.clear();
  // putEvaluationText resets the number count but not the text count, so a text left from earlier
  // could otherwise be taken for the result.
  g.parsed.textCount = 0;
  if (!evaluate(g, text, kTextValueKind, message)) return 1;
  const ParsedCommand& p = g.parsed;
  if (p.textCount >= 1) {
    const int from = p.textBounds[static_cast<std::size_t>(p.textCount)];
    const int to = p.textBounds[static_cast<std::size_t>(p.textCount) + 1];
    if (from >= 0 && to >= from && to <= kParameterCharCount) result.assign(p.chars.data() + from, to - from);
  }
  return 0;
}

// The number count is cleared first so that code leaving no number answers 0, and again after a
// run so that the value does not stay on the stack. Code of exactly one page still runs. An error
// of the run is left in the status.
float runIcodeSnippet(const std::uint8_t* bytes, std::size_t length) {
  EngineGlobals& g = engineGlobals();
  g.parsed.numberCount = 0;
  if (length == 0) return 0.0f;
  if (length > static_cast<std::size_t>(kPageSize)) {
    // Longer code would run past its page: refused, never run.
    g.statusCode.set(status::UITBUF);
    return 0.0f;
  }
  runCompiledCode(g, std::vector<std::uint8_t>(bytes, bytes + length));
  const float value = firstNumber(g);
  g.parsed.numberCount = 0;
  return value;
}

namespace {

// Sets the state of the half-evaluated statement aside around the evaluation. The snapshot is
// taken here because evalTextPreserving has no way to pass the failure's code back. The result
// lives in out, outside the global block, and so survives the restore.
int evalTextForBuiltin(EngineContext* workspace, const std::string& text, std::string& out,
                       platform::StatusWord* failure) {
  auto saved = std::make_unique<EvalSnapshot>();
  initEvalSnapshot(*saved);
  saveEvalState(*saved);
  const int ok = evalTextLocked(workspace, currentView(), text.c_str(), out, failure);
  restoreEvalState(*saved);
  return ok;
}

int evalNumberForBuiltin(EngineContext* workspace, const std::string& text, float& out) {
  auto saved = std::make_unique<EvalSnapshot>();
  initEvalSnapshot(*saved);
  saveEvalState(*saved);
  const int ok = evalNumberLocked(workspace, currentView(), text.c_str(), out);
  restoreEvalState(*saved);
  return ok;
}

}  // namespace

void installBuiltinExpressionServices() {
  builtinExpressionServices().evalText = &evalTextForBuiltin;
  builtinExpressionServices().evalNumber = &evalNumberForBuiltin;
}

void initEvalSnapshot(EvalSnapshot& snapshot) { snapshot = EvalSnapshot{}; }

// Whole arrays are copied, not only the entries the counts cover. A field added here needs its
// counterpart in restoreEvalState, or an evaluation would leave its traces in the waiting
// statement.
void saveEvalState(EvalSnapshot& s) {
  const EngineGlobals& g = engineGlobals();
  const ParsedCommand& p = g.parsed;
  s.numberCount = p.numberCount;
  s.numberMark = p.numberMark;
  s.textMark = p.textMark;
  s.numbers = p.numbers;
  s.textCount = p.textCount;
  s.chars = p.chars;
  s.textBounds = p.textBounds;
  s.referenceCount = g.interpreter.names.nameSlotCount;
  s.references = g.interpreter.names.nameSlots;
  s.programLevel = g.interpreter.calls.executionLevel;
  s.currentOpcode = g.interpreter.currentOpcode;
  s.present = p.present;
  s.commandCode = g.commandCode;
  s.lineLength = g.lineLength;
  s.line = g.commandLine;
}

void restoreEvalState(const EvalSnapshot& s) {
  EngineGlobals& g = engineGlobals();
  ParsedCommand& p = g.parsed;
  p.numberCount = s.numberCount;
  p.numberMark = s.numberMark;
  p.textMark = s.textMark;
  p.numbers = s.numbers;
  p.textCount = s.textCount;
  p.chars = s.chars;
  p.textBounds = s.textBounds;
  g.interpreter.names.nameSlotCount = s.referenceCount;
  g.interpreter.names.nameSlots = s.references;
  g.interpreter.calls.executionLevel = s.programLevel;
  g.interpreter.currentOpcode = s.currentOpcode;
  p.present = s.present;
  g.commandCode = s.commandCode;
  g.lineLength = s.lineLength;
  g.commandLine = s.line;
}

}  // namespace engine
