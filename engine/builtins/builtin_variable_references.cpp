// REPVAR, VARUSED, VARUSEDC, VARUSEDL, VERSION and ITEMREFs: functions that
// look into command-language text. The variable functions do not search the
// text for the name as characters: they compile it with the compiler's
// variable-use collector set to the name, so that only real references count,
// and use the columns the collector noted.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/command_text_rewrite.h"
#include "engine/builtins/expression_services.h"
#include "engine/command_params/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/expression_tree.h"
#include "engine/expressions/icode_writer.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_layer.h"
#include "engine/files/program_reader.h"
#include "engine/files/program_search.h"
#include "engine/parser/parser_state.h"
#include "engine/session/phrase_dictionary.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kNameLimit = 49;
constexpr int kTextLimit = 4095;
constexpr size_t kFileNameLimit = 260;

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return out;
}

// Text k of the stack; one of 4,096 characters or more reads as empty with
// "UITBUF".
std::string textArgument(EngineGlobals& g, int k) {
  const std::string_view t = textAt(g, k);
  if (t.size() > static_cast<size_t>(kTextLimit)) {
    g.statusCode.set(status::UITBUF);
    return {};
  }
  return std::string(t);
}

// The name upper-cased and packed through the command-line buffer; false
// with the packing's status ("UIVLNG" also for a name over 49 characters).
bool parseSearchName(EngineGlobals& g, std::string_view nameText, VariableName& name) {
  if (!g.statusCode.isBlank()) return false;
  if (nameText.size() > static_cast<size_t>(kNameLimit)) {
    g.statusCode.set(status::UIVLNG);
    return false;
  }
  setCommandLine(g, upper(nameText));
  name = VariableName{};
  splitVariableName(g, g.statusCode, 1, static_cast<int>(nameText.size()), name);
  return g.statusCode.isBlank();
}

// REPVAR: texts name, replacement, text; the text with every reference
// replaced takes the place of the three.
void replaceVariableReferences(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 3)) return;
  const int first = g.parsed.textCount - 2;
  const std::string nameText = textArgument(g, first);
  const std::string replacement = textArgument(g, first + 1);
  std::string text = textArgument(g, first + 2);
  VariableName name;
  if (parseSearchName(g, nameText, name)) {
    std::vector<int> at = findVariableReferences(g, name, text, expr::kText);
    if (g.statusCode.isBlank()) {
      std::string result = text;
      std::sort(at.begin(), at.end());
      // From the last reference back, so that the earlier columns hold.
      for (auto it = at.rbegin(); it != at.rend(); ++it) {
        const size_t column = static_cast<size_t>(*it - 1);
        if (column >= result.size()) continue;
        result.replace(column, std::min(nameText.size(), result.size() - column), replacement);
      }
      if (result.size() > static_cast<size_t>(kTextLimit)) {
        g.statusCode.set(status::UITBUF);  // the text stays as it was
      } else {
        text = std::move(result);
      }
    }
  }
  replaceTextsFrom(g, first, text);
}

// VARUSED, VARUSEDC: texts name, text; the count of references pushed, -1
// when the name or the text is in error.
void countVariableReferences(EngineGlobals& g, int code) {
  if (!haveArguments(g, 0, 2)) return;
  const int first = g.parsed.textCount - 1;
  const std::string nameText = textArgument(g, first);
  const std::string text = textArgument(g, first + 1);
  g.parsed.textCount = static_cast<int16_t>(first - 1);
  VariableName name;
  float count = -1.0f;
  if (parseSearchName(g, nameText, name)) {
    const int kind = code == builtinCodeOf("VARUSEDC") ? kCommandLineKind : expr::kText;
    const std::vector<int> at = findVariableReferences(g, name, text, kind);
    if (g.statusCode.isBlank()) count = static_cast<float>(at.size());
  }
  (void)pushNumber(g, count);
}

// The count of references in the first record of the list that has any.
int searchRecords(EngineGlobals& g, const VariableName& name, const UndoRecord* record) {
  for (; record != nullptr; record = record->next) {
    if (!record->hasText || record->commandText.empty()) continue;
    g.interpreter.systemVariables.pendingSystemVariableCount = 0;
    const int count = static_cast<int>(findVariableReferences(g, name, record->commandText, kCommandLineKind).size());
    g.statusCode.clear();  // a recorded command in error is passed over
    if (count > 0) return count;
  }
  return 0;
}

// VARUSEDL: text name; the count in the newest recorded command that
// references the variable, 0 when none does.
void countVariableInHistory(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string nameText = textArgument(g, g.parsed.textCount);
  VariableName name;
  int count = 0;
  if (parseSearchName(g, nameText, name)) {
    const int16_t pending = g.interpreter.systemVariables.pendingSystemVariableCount;
    if (EngineContext* ws = currentWorkspace()) {
      for (const UndoGroup* group = ws->undo.undoList; group != nullptr && count == 0; group = group->next) {
        count = searchRecords(g, name, group->records);
        if (count == 0) count = searchRecords(g, name, group->journalOnly);
      }
      if (count == 0) count = searchRecords(g, name, ws->undo.journalOnlyRecords);
    }
    g.interpreter.systemVariables.pendingSystemVariableCount = pending;
  }
  --g.parsed.textCount;
  (void)pushNumber(g, static_cast<float>(count));
}

// VERSION: text file name of a compiled program; its version text (the text
// constant that opens its first table entry) replaces the name.
void programVersionText(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string fileName = textArgument(g, g.parsed.textCount);
  if (fileName.size() > kFileNameLimit) return (void)g.statusCode.set(status::UIFLNG);
  if (fileName.empty()) return (void)g.statusCode.set(status::UIDMIS);
  FileLayer& fl = engineFiles();
  ProgramLocation found;
  if (!findProgramAlongSearchList(fl, fileName, found)) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UFANEX);
    return;
  }
  int code = found.libraryCode;
  if (code <= 0) code = findOrOpenFileCode(fl, found.path, kOpenRaw, CFILEREAD);
  if (code <= 0 || !g.statusCode.isBlank()) {
    if (code > 0) releaseFileCode(fl, code);
    if (g.statusCode.isBlank()) g.statusCode.set(status::UFANEX);
    return;
  }
  std::array<char, 255> buffer{};
  int16_t length = 0;
  readStoredText(fl, code, 1, buffer, length);
  const platform::StatusWord reading = g.statusCode;
  g.statusCode.clear();
  releaseFileCode(fl, code);
  // A failure of the reading wins over one of the release.
  if (!reading.isBlank()) g.statusCode = reading;
  if (!reading.isBlank()) return;
  std::string version(buffer.data(), static_cast<size_t>(std::max<int16_t>(length, 0)));
  // Text results go through the translation dictionary while it is active.
  if (g.dictionaryActive != 0 && !version.empty()) (void)lookupPhrase(false, fileName, 1, version);
  replaceTopText(g, version);
}

// ITEMREFs: the top text reduced to the item references it names.
void itemReferencesFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text = textArgument(g, g.parsed.textCount);
  std::string references;
  (void)extractItemReferences(text, references);
  replaceTopText(g, references);
}

}  // namespace

void addVariableReferenceFunctions(BuiltinFunctions& table) {
  table.set(builtinCodeOf("REPVAR"), &replaceVariableReferences);
  table.set(builtinCodeOf("VARUSED"), &countVariableReferences);
  table.set(builtinCodeOf("VARUSEDC"), &countVariableReferences);
  table.set(builtinCodeOf("VARUSEDL"), &countVariableInHistory);
  table.set(builtinCodeOf("VERSION"), &programVersionText);
  table.set(builtinCodeOf("ITEMREFs"), &itemReferencesFunction);
}

}  // namespace engine
