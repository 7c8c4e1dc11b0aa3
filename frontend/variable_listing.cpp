// LV: engine variables with their values on the text output, chosen by
// patterns in which "=" stands for any run of characters.
//
// The unnamed words are sorted by their first character: "&" patterns choose
// among the global variables and the local ones of each running program,
// "." patterns among the fields of the current data record, any other among
// the current workspace's variables. Without any pattern the workspace and
// the global variables are listed whole. A record (a variable holding a
// table) is shown nested when ALL is given or when the pattern names a part
// inside it; otherwise as " Record". Nothing matched: "WIVSEL". With FILe
// the variables stored in that workspace file are listed instead of the
// workspace's, under "Variables from file" and its name.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/files/file_variables.h"
#include "engine/parser/text_utils.h"
#include "engine/report_commands/file_channels.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"
#include "frontend/front_end_commands.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int32_t kFirstRealCell = 64;
constexpr int kProgramLevelKinds = 4;  // level kinds below this list their variables

enum class ListKind { kWorkspace, kGlobal, kField };

struct Listing {
  EngineGlobals& g;
  TextOutput& out;
  VariableStore* store = nullptr;
  float unit = 1.0f;
  bool expandAll = false;
  bool headerWritten = false;
  int shown = 0;
  std::string fileName;  // FILe: the workspace file listed
  std::vector<int32_t> path;  // the packed parts from the top table down
};

// How many "."-separated parts the patterns have at most (a dot among the
// first two characters, as in "&.X" or ".X", does not count).
int patternDepth(const std::string& patterns) {
  int deepest = 0;
  size_t start = 0;
  while (start < patterns.size()) {
    size_t end = patterns.find(' ', start);
    if (end == std::string::npos) end = patterns.size();
    if (end > start) {
      int parts = 1;
      for (size_t i = start + 2; i < end; ++i) parts += patterns[i] == '.' ? 1 : 0;
      deepest = std::max(deepest, parts);
    }
    start = end + 1;
  }
  return deepest;
}

bool matches(const std::string& patterns, const std::string& name) {
  std::string p = patterns;
  std::string w = name;
  return matchWordPatterns('=', std::span<char>(p.data(), p.size()), std::span<char>(w.data(), w.size()));
}

void writeHeader(Listing& l, ListKind kind, int level) {
  if (l.headerWritten) return;
  l.headerWritten = true;
  const auto& calls = l.g.interpreter.calls;
  if (kind == ListKind::kWorkspace && !l.fileName.empty()) {
    writeNewLine(l.out);
    writeText(l.out, "Variables from file ");
    writeStdString(l.out, l.fileName);
    writeLine(l.out, ":");
  } else if (kind == ListKind::kWorkspace) {
    if (calls.executionLevel > 0) return;  // inside a program the header is left out
    writeNewLine(l.out);
    writeLine(l.out, "Workspace variables:");
  } else if (kind == ListKind::kGlobal) {
    writeNewLine(l.out);
    if (level == 0) {
      writeLine(l.out, "Global variables:");
    } else {
      writeText(l.out, "Local variables defined in ");
      writeStdString(l.out, calls.levelRecords[static_cast<size_t>(level)].name);
      writeLine(l.out, ":");
    }
  } else {
    writeLine(l.out, "Field variables:");
  }
}

void walkTable(Listing& l, const VariableTable& table, const std::string& patterns, ListKind kind, int level,
               bool expand) {
  const int depth = static_cast<int>(l.path.size());
  const bool expandBelow = expand || l.expandAll || patternDepth(patterns) > depth + 1;
  for (const VariableTableBlock* block = table.first(); block && l.g.statusCode.isBlank(); block = block->next.get()) {
    for (int i = 0; i < block->count && l.g.statusCode.isBlank(); ++i) {
      const int32_t key = block->keys[static_cast<size_t>(i)];
      const int32_t cell = block->cells[static_cast<size_t>(i)];
      // Workspace names are stored negated, program-local ones positive.
      const int32_t part = kind == ListKind::kGlobal && depth == 0 ? key : -key;
      l.path.push_back(part);
      VariableName name;
      name.count = static_cast<int16_t>(l.path.size());
      for (size_t k = 0; k < l.path.size(); ++k) name.parts[k] = l.path[k];
      name.relative = kind == ListKind::kField ? 1 : 0;
      const std::string text = variableNameText(name);
      if (cell >= kFirstRealCell && matches(patterns, text)) {
        writeHeader(l, kind, level);
        ++l.shown;
        for (int d = 0; d < depth; ++d) writeText(l.out, "  ");
        char field[8] = {};
        int16_t last = 0;
        unpackNamePart(part, 1, last, field, 7);
        std::string padded(field, static_cast<size_t>(std::max<int16_t>(last, 0)));
        padded.resize(7, ' ');
        writeStdString(l.out, padded);
        writeText(l.out, " =");
        const VariableCell* value = cellAt(*l.store, cell);
        const int32_t valueKind = variableKindOfPart(key);
        if (valueKind == kNumberVariable) {
          writeNumberAuto(l.out, value ? value->number : 0.0f, 0, l.unit);
          writeNewLine(l.out);
        } else if (valueKind == kTextVariable) {
          writeChar(l.out, ' ');
          if (value) writeStdString(l.out, value->text);
          writeNewLine(l.out);
        } else if (expandBelow && value) {
          writeLine(l.out, " Record:");
          walkTable(l, value->members, patterns, kind == ListKind::kGlobal ? ListKind::kWorkspace : kind, level,
                    expand);
        } else {
          writeLine(l.out, " Record");
        }
      }
      l.path.pop_back();
    }
  }
}

// The unnamed words sorted into the three pattern lists.
void readPatterns(const EngineGlobals& g, std::string& workspaceList, std::string& globalList,
                  std::string& fieldList) {
  if (!optionPresent(g, option::kLeadingArgument)) return;
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  for (int k = 0; k < slot.textCount; ++k) {
    std::string_view words = textAt(g, slot.firstText + k);
    size_t start = 0;
    while (start < words.size()) {
      size_t end = words.find(' ', start);
      if (end == std::string_view::npos) end = words.size();
      if (end > start) {
        const std::string_view word = words.substr(start, end - start);
        std::string& list = word[0] == '&' ? globalList : word[0] == '.' ? fieldList : workspaceList;
        if (!list.empty()) list += ' ';
        list += word;
      }
      start = end + 1;
    }
  }
}

}  // namespace

void lvCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  std::string workspaceList, globalList, fieldList;
  readPatterns(g, workspaceList, globalList, fieldList);
  if (workspaceList.empty() && globalList.empty() && fieldList.empty()) {
    if (workspace || optionPresent(g, kOptionFile)) workspaceList = "=";
    if (!optionPresent(g, kOptionFile)) globalList = "=";
  }
  bool redirected = false;
  for (const int fileOption : {kOptionOutput, kOptionAppend}) {
    if (redirected || !optionPresent(g, fileOption)) continue;
    std::string name;
    getTextParamAsString(g, fileOption, name);
    if (!openListingRedirection(g, name, fileOption == kOptionAppend)) return;
    redirected = true;
  }
  Listing l{g, textOutput()};
  l.expandAll = optionGivenBySpelling(g, "ALL");
  l.store = workspace ? &workspace->variables.store : nullptr;
  l.unit = workspace ? workspace->unitFactor : 1.0f;
  const bool fromFile = optionPresent(g, kOptionFile);
  if (!workspaceList.empty() && fromFile) {
    // The variables stored in a workspace file, read into a table of a
    // scratch store of their own and listed as the workspace's are.
    getTextParamAsString(g, kOptionFile, l.fileName);
    VariableStore scratch;
    initVariableStore(scratch);
    VariableTable table;
    if (readFileVariables(&scratch, 0, nullptr, l.fileName, table)) {
      VariableStore* own = l.store;
      l.store = &scratch;
      walkTable(l, table, workspaceList, ListKind::kWorkspace, 0, false);
      l.store = own;
    }
    freeVariableTables(scratch, 0, table);
    releaseVariableStore(scratch);
  } else if (!workspaceList.empty()) {
    if (!workspace) {
      g.statusCode.set(status::UWSCUR);
    } else {
      walkTable(l, workspace->variables.store.root, workspaceList, ListKind::kWorkspace, 0, false);
    }
  }
  auto& calls = g.interpreter.calls;
  if (!globalList.empty() && !fromFile && l.store) {
    for (int level = 0; level <= calls.executionLevel && g.statusCode.isBlank(); ++level) {
      if (calls.levelRecords[static_cast<size_t>(level)].callType >= kProgramLevelKinds) continue;
      l.headerWritten = false;
      walkTable(l, levelVariablesOf(calls, level).variables, globalList, ListKind::kGlobal, level, false);
    }
  }
  if (!fieldList.empty() && !fromFile && l.store && g.statusCode.isBlank()) {
    // The current data record: the table a field name (a leading ".") is
    // looked up in; no record, no fields.
    VariableName record;
    record.relative = 1;
    VariableTable* fields = nullptr;
    platform::StatusWord lookup;
    findVariableEntry(l.store, lookup, record, fields);
    if (fields && lookup.isBlank()) {
      l.headerWritten = false;
      walkTable(l, *fields, fieldList, ListKind::kField, calls.executionLevel, false);
    }
  }
  if (g.statusCode.isBlank() && l.shown == 0) g.statusCode.set(status::WIVSEL);
  if (redirected) {
    const platform::StatusWord listing = g.statusCode;
    g.statusCode.clear();
    closeListingRedirection(g);
    if (g.statusCode.isBlank()) g.statusCode = listing;
  }
}

}  // namespace engine
