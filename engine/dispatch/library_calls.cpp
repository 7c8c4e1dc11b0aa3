#include "engine/dispatch/library_calls.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/transform2d.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/command_params/item_params.h"
#include "engine/interpreter/call_levels.h"
#include "engine/layers/parts_table.h"
#include "engine/interpreter/program_variables.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/interpreter/statement_input.h"
#include "engine/session/text_output.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Longest action name.
constexpr size_t kLibraryNameLimit = 260;
// Arguments a call keeps aside at most.
constexpr int kLibraryArgumentLimit = 1024;
// The code of a number value argument in the argument list (any value code
// but the text code stands for a number).
constexpr int32_t kNumberArgumentCode = 1;

// The caller's evaluation state, kept for the length of a call.
struct CallerState {
  ParsedCommand parsed;
  StatementNames names;
  std::vector<VariableName> arguments;
  int16_t undefinedParameterCount = 0;
  int16_t currentOpcode = 0;
  int16_t executionLevel = 0;
  CommandCode commandCode = kNoCommand;
  int16_t lineLength = 0;
  std::array<char, kCommandLineSize + 1> line{};
  ScratchPages scratch;
  uint8_t undoRecording = 0;
};

void saveCaller(const EngineGlobals& g, const EngineContext& workspace, CallerState& s) {
  s.parsed = g.parsed;
  s.names = g.interpreter.names;
  s.arguments = g.interpreter.calls.arguments;
  s.undefinedParameterCount = g.interpreter.calls.undefinedParameterCount;
  s.currentOpcode = g.interpreter.currentOpcode;
  s.executionLevel = g.interpreter.calls.executionLevel;
  s.commandCode = g.commandCode;
  s.lineLength = g.lineLength;
  s.line = g.commandLine;
  s.scratch = g.interpreter.scratch;
  s.undoRecording = workspace.undo.recording;
}

void restoreCaller(EngineGlobals& g, EngineContext& workspace, CallerState& s) {
  g.parsed = std::move(s.parsed);
  g.interpreter.names = s.names;
  g.interpreter.calls.arguments = std::move(s.arguments);
  g.interpreter.calls.undefinedParameterCount = s.undefinedParameterCount;
  g.interpreter.currentOpcode = s.currentOpcode;
  // An error the action ended with ends the programs below it as well (as
  // any reported error does): their levels are gone then, and the level
  // number stays where the unwinding left it.
  if (g.interpreter.calls.executionLevel >= s.executionLevel)
    g.interpreter.calls.executionLevel = s.executionLevel;
  g.commandCode = s.commandCode;
  g.lineLength = s.lineLength;
  g.commandLine = s.line;
  g.interpreter.scratch = s.scratch;
  workspace.undo.recording = s.undoRecording;
}

VariableName valueArgument(int32_t code, int32_t kind) {
  VariableName name;
  name.parts[0] = code;
  name.count = 1;
  name.relative = 0;
  name.kind = kind;
  return name;
}

// Gives the action its arguments: the numbers become entries 1..m of the
// number stack, the texts (their characters left where they lie in the
// pool) texts 1..c, each with its value argument in the name slots and in
// the call's argument list.
void passArguments(EngineGlobals& g, const std::vector<float>& numbers, int firstText, int textCount) {
  ParsedCommand& p = g.parsed;
  const int m = static_cast<int>(numbers.size());
  std::vector<int16_t> bounds(static_cast<size_t>(textCount) + 1);
  for (int j = 0; j <= textCount; ++j)
    bounds[static_cast<size_t>(j)] = p.textBounds[static_cast<size_t>(firstText + j)];
  for (int i = 1; i <= m; ++i) p.numbers[static_cast<size_t>(i)] = numbers[static_cast<size_t>(i - 1)];
  for (int j = 1; j <= textCount + 1; ++j)
    p.textBounds[static_cast<size_t>(j)] = bounds[static_cast<size_t>(j - 1)];
  p.numberCount = static_cast<int16_t>(m);
  p.textCount = static_cast<int16_t>(textCount);
  StatementNames& names = g.interpreter.names;
  CallLevels& calls = g.interpreter.calls;
  calls.arguments.clear();
  for (int i = 0; i < m + textCount; ++i) {
    const VariableName a = i < m ? valueArgument(kNumberArgumentCode, kNumberVariable)
                                 : valueArgument(kTextArgumentCode, kTextVariable);
    names.nameSlots[static_cast<size_t>(i)] = a;
    calls.arguments.push_back(a);
  }
  names.nameSlotCount = static_cast<int16_t>(m + textCount);
  calls.undefinedParameterCount = static_cast<int16_t>(m + textCount);
}

void traceLibraryCall(EngineGlobals& g, const std::string& name) {
  const TraceSwitches& trace = g.interpreter.trace;
  if (trace.traceCommands == 0 || !trace.tracedCommands.test(kCmdExecute)) return;
  switchOutputChannel(g);
  writeStdString(g.output, "Execute library function ");
  writeStdString(g.output, name);
  writeNewLine(g.output);
  restoreOutputChannel(g);
}

// Starts the action and runs its statements until its level ends or a
// statement fails; the code of the failure, blank when none.
platform::StatusWord runAction(EngineGlobals& g, std::string& name) {
  CallLevels& calls = g.interpreter.calls;
  const int16_t base = calls.executionLevel;
  platform::StatusWord local;
  if (!pushCallLevel(g, kCallLibrary, identityTransform(), name, std::string(), 0)) {
    local = g.statusCode;
    return local;
  }
  clearCommandState(g);
  if (!g.statusCode.isBlank()) return g.statusCode;
  while (local.isBlank() && calls.executionLevel > base) {
    char result = ' ';
    platform::StatusWord reported;
    executeParsedCommand(result, &reported);
    if (result != ' ' && result != 'W') local = reported;
  }
  return local;
}

}  // namespace

void callLibraryFunction(EngineGlobals& g, int functionCode) {
  static const int kTextCall = builtinCodeOf("TLIBRARY");
  const bool textResult = functionCode == kTextCall;
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  if (!haveArguments(g, 2, 1)) return;
  ParsedCommand& p = g.parsed;
  // The compiler counts the name among the text arguments.
  const int n = roundedWhole(numberSlot(g));
  const int c = roundedWhole(numberSlot(g, 1)) - 1;
  const int m = n - c - 1;
  if (c < 0 || m < 0 || p.numberCount < m + 2 || p.textCount < c + 1)
    return (void)g.statusCode.set(status::CICODE);
  // Nothing is taken off the stacks for a call that cannot keep its arguments.
  if (m + c > kLibraryArgumentLimit) return (void)g.statusCode.set(status::UITBUF);
  if (m + c > kMaxNameSlots) return (void)g.statusCode.set(status::UIVNUM);

  // A geometry tool run for a canvas part makes that part current for its
  // library calls when none is.
  static const CommandCode kToolCommand = commandCodeOf("ZUVAzedi");
  int partForCall = 0;
  if (g.commandCode == kToolCommand && workspace->partCount > 0 && getCurrentPart(workspace) <= 0)
    partForCall = partNumberParam();
  if (partForCall > 0) setCurrentPart(workspace, partForCall, 0);

  // The number arguments go aside; the slot of the first one (of c without
  // any) takes the result.
  const int resultSlot = p.numberCount - 1 - m;
  std::vector<float> numbers(static_cast<size_t>(m));
  for (int i = 0; i < m; ++i)
    numbers[static_cast<size_t>(i)] = p.numbers[static_cast<size_t>(resultSlot + i)];
  p.numberCount = static_cast<int16_t>(resultSlot);
  // The text arguments stay in the pool; the name is taken off.
  const int firstText = p.textCount - c + 1;
  p.textCount = static_cast<int16_t>(p.textCount - c);
  std::string name = copyTopText(g);
  --p.textCount;
  platform::StatusWord local = g.statusCode;
  if (local.isBlank() && name.size() > kLibraryNameLimit) local.set(status::UIFLNG);
  g.statusCode.clear();

  auto saved = std::make_unique<CallerState>();
  saveCaller(g, *workspace, *saved);
  float number = 0.0f;
  std::string text;
  if (local.isBlank()) {
    workspace->undo.recording = 0;
    ScratchPages& scratch = g.interpreter.scratch;
    ++scratch.scratchLevel;
    scratch.scratchWritePos = 0;
    scratch.scratchEnd = 1024;
    passArguments(g, numbers, firstText, c);
    traceLibraryCall(g, name);
    local = runAction(g, name);
    if (local.isBlank()) {
      // What the action left first on its stacks is the result; the counts
      // were cleared after its last statement, the entries stay.
      number = p.numbers[1];
      const int start = std::clamp<int>(p.textBounds[1], 0, kParameterCharCount);
      const int end = std::clamp<int>(p.textBounds[2], start, kParameterCharCount);
      if (end - start >= kBuiltinTextLimit)
        local.set(status::UITBUF);
      else
        text.assign(p.chars.data() + start, static_cast<size_t>(end - start));
    }
  }
  restoreCaller(g, *workspace, *saved);
  g.statusCode = local;

  if (textResult) {
    p.numberCount = static_cast<int16_t>(resultSlot - 1);
    // A text that no longer fits behind the caller's texts is refused with
    // "UITBUF" by the push; an error of the action stays the status.
    const bool pushed = pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
    if (pushed || !local.isBlank()) g.statusCode = local;
  } else {
    p.numbers[static_cast<size_t>(resultSlot)] = number;
    p.numberCount = static_cast<int16_t>(resultSlot);
  }
  if (partForCall > 0) setCurrentPart(workspace, 0, 2);
}

void addLibraryFunctions(BuiltinFunctions& table) {
  table.set(builtinCodeOf("LIBRARY"), &callLibraryFunction);
  table.set(builtinCodeOf("TLIBRARY"), &callLibraryFunction);
}

}  // namespace engine
