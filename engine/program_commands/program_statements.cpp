/*
 * Carries out the statements that log commands, define macros, set the rerun flag and set the file
 * search path. Each reads its options from the parsed command in the engine globals and puts a
 * refusal in the status word. JOUrnal and TRACe share adjustCommandSet, which turns a command list
 * into a bit set, and openLogFile, which opens the named file; both take their own command out of
 * the set. Tracing is stopped before its new settings are read, and the search path is emptied
 * before it is rebuilt, with the old one put back on failure.
 */
#include "engine/program_commands/program_statements.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/report_commands/file_channels.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_layer.h"
#include "engine/files/program_search.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/session/text_output.h"
#include "engine/variables/variable_globals.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionCheck = 35;
constexpr int kOptionOff = 178;
constexpr int kOptionStep = 241;
constexpr int kOptionVariable = 285;
// The values the command list compiles ALL and EXCept to.
constexpr int kAllCommands = 62;
constexpr int kExceptCommands = 518;
constexpr CommandCode kCheckBit = 38;
constexpr CommandCode kBye = 32;
constexpr CommandCode kLastCommandCode = kImpliedDrawCommand;
constexpr size_t kTraceFilterLimit = 257;
constexpr int kMacroNameLength = 10;

// Code 38 is passed over both when adding and when removing, so ALL leaves that bit as it was,
// also after EXCept.
void addAllCommands(CommandSet& set, bool add) {
  for (int code = 0; code <= kLastCommandCode; ++code) {
    if (code != kCheckBit) set.set(static_cast<size_t>(code), add);
  }
}

// The journal or trace file named by APPend (appended to) or else OUTput;
// none when neither is given. False with the status of a file that cannot
// be opened (the unit is then released).
bool openLogFile(EngineGlobals& g, platform::FileUnit*& unit) {
  unit = nullptr;
  const bool append = optionPresent(g, kOptionAppend);
  if (!append && !optionPresent(g, kOptionOutput)) return true;
  std::string name;
  if (!getShortTextParamAsString(g, append ? kOptionAppend : kOptionOutput, name)) return false;
  unit = openNamedFileUnit(g, name, false, append);
  return unit != nullptr;
}

// A null unit is accepted. The closing status stays in a local word, so a failing close does not
// reach the engine's status word.
void closeLogFile(platform::FileUnit*& unit) {
  if (unit == nullptr) return;
  platform::StatusWord closing;
  platform::closeFileUnit(*unit, closing);
  platform::deleteFileUnit(unit);
}

void releaseLibraries(const std::vector<platform::SearchPathEntry>& list) {
  for (const platform::SearchPathEntry& e : list) {
    if (e.kind == platform::kSearchLibrary && e.extra > 0) releaseFileCode(engineFiles(), e.extra);
  }
}

void showSearchPath() {
  TextOutput& out = textOutput();
  const std::string text = searchPathText(platform::getSearchPath());
  if (text.empty()) return writeLine(out, "No search list");
  writeText(out, "Current search list: ");
  writeStdString(out, text);
  writeNewLine(out);
}

// The folder must not be empty, as back() has no defined result on an empty string; searchCommand
// tests that first.
bool endsInSeparator(const std::string& folder) {
  const char last = folder.back();
  return last == '\\' || last == '/' || last == ']' || last == ':';
}

}  // namespace

void adjustCommandSet(EngineGlobals& g, bool defaultAll, CommandSet& set) {
  if (optionPresent(g, kLeadingArgument)) {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    bool removing = false;
    for (int k = 0; k < slot.numberCount; ++k) {
      const int value = static_cast<int>(std::lround(numberAt(g, slot.firstNumber + k)));
      // ALL and EXCept are tested before the range, so 62 and 518 are never taken for command
      // codes. The list 62, 518, 32 first sets every bit but CHECKBIT's, then turns to removing
      // and clears BYE's, which for TRACe means no full trace.
      if (value == kAllCommands) {
        addAllCommands(set, !removing);
      } else if (value == kExceptCommands) {
        removing = true;
      } else if (value < 0 || value > kLastCommandCode) {
        return (void)g.statusCode.set(status::AICODE);
      } else {
        // A list that starts with a command replaces the set the caller passed in; one that starts
        // with ALL or EXCept changes it. JOUrnal with EXCept and one command thus only takes that
        // command out of its usual set.
        if (k == 0) set.reset();
        set.set(static_cast<size_t>(value), !removing);
      }
    }
  }
  if (defaultAll && set.none() && !optionPresent(g, kOptionVariable)) addAllCommands(set, true);
}

void journalCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  CommandJournal& journal = g.interpreter.journal;
  if (optionPresent(g, kOptionOff)) {
    if (journal.journalUnit == nullptr) return (void)g.statusCode.set(status::WIJOFF);
    closeLogFile(journal.journalUnit);
    return;
  }
  if (journal.journalUnit != nullptr) return (void)g.statusCode.set(status::UIJAON);
  CommandSet set;
  addAllCommands(set, true);
  set.set(static_cast<size_t>(kCheckBit));
  for (const char* word : {"NOW", "PLOt", "PRInt", "REPlot", "FIXplot", "JOUrnal", "LISt", "ZOOm", "LV"}) {
    set.reset(static_cast<size_t>(commandCodeOf(word)));
  }
  adjustCommandSet(g, false, set);
  if (!g.statusCode.isBlank()) return;
  // Cleared again after the list, since ALL or the word itself may have put it back.
  set.reset(static_cast<size_t>(commandCodeOf("JOUrnal")));
  journal.journaledCommands = set;
  (void)openLogFile(g, journal.journalUnit);
}

void traceCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  TraceSwitches& t = g.interpreter.trace;
  // Tracing is off from here until the switches below are set, so a bad list or a file that cannot
  // be opened leaves no trace running.
  stopTracing(g);
  t.traceCheck = optionPresent(g, kOptionCheck) ? 1 : 0;
  t.tracedCommands.reset();
  adjustCommandSet(g, t.traceCheck == 0, t.tracedCommands);
  if (!g.statusCode.isBlank()) return;
  t.tracedCommands.reset(static_cast<size_t>(commandCodeOf("TRACe")));
  t.traceVariablePatterns.clear();
  const bool variables = optionPresent(g, kOptionVariable);
  if (variables) {
    getTextParamAsString(g, kOptionVariable, t.traceVariablePatterns);
    if (t.traceVariablePatterns.size() > kTraceFilterLimit) t.traceVariablePatterns.resize(kTraceFilterLimit);
  }
  t.tracePrompt = optionPresent(g, kOptionStep) ? 1 : 0;
  if (optionPresent(g, kOptionOff)) return stopTracing(g);
  if (!openLogFile(g, g.output.traceChannel)) return;
  t.traceCommands = t.tracedCommands.any() ? 1 : 0;
  // With OUTput as its only option TRACe gets the default set, which holds BYE, so fullTrace is 1;
  // with the file open traceCheck becomes 1 too, and then messageEcho. The order matters, as
  // messageEcho is worked out from traceCheck.
  t.fullTrace = t.tracedCommands.test(static_cast<size_t>(kBye)) ? 1 : 0;
  if (t.fullTrace && g.output.traceChannel != nullptr) t.traceCheck = 1;
  // CHECK (and the full trace) repeats every message line on the trace file.
  g.output.messageEcho = t.traceCheck && g.output.traceChannel != nullptr ? 1 : 0;
  t.traceErrors = t.fullTrace;
  t.traceAssignments = variables || t.fullTrace ? 1 : 0;
  variableGlobals().assignmentTrace = nullptr;
  if (t.traceAssignments) variableGlobals().assignmentTrace = &traceStoreAssignment;
}

void macroCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  std::vector<MacroDefinition>& macros = g.interpreter.macroList;
  TextOutput& out = textOutput();
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || slot.textCount < 1) {
    if (macros.empty()) return writeLine(out, "No currently defined macros.");
    writeLine(out, "Currently defined macros:");
    for (const MacroDefinition& m : macros) {
      const std::string_view name(m.name.data(), m.name.size());
      writeText(out, "MAC");
      // For a name of blanks only, find_last_not_of gives npos and npos + 1 wraps to 0, so the
      // name is written empty.
      writeStdString(out, name.substr(0, name.find_last_not_of(' ') + 1));
      writeText(out, " = ");
      writeStdString(out, m.text);
      writeNewLine(out);
    }
    return;
  }
  const std::string_view given = textAt(g, slot.firstText);
  if (given.size() > kMacroNameLength) return (void)g.statusCode.set(status::UIDINV);
  // Names are kept blank-padded to ten characters, so comparing whole arrays finds a shorter name
  // too.
  std::array<char, kMacroNameLength> name;
  name.fill(' ');
  std::copy(given.begin(), given.end(), name.begin());
  const std::string text(slot.textCount >= 2 ? textAt(g, slot.firstText + 1) : std::string_view());
  for (MacroDefinition& m : macros) {
    if (m.name == name) {
      m.text = text;
      return;
    }
  }
  macros.push_back(MacroDefinition{name, text});
}

void rerunCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (call.workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  uint8_t& rerun = call.workspace->statementSwitches.rerun;
  if (optionPresent(g, kLeadingArgument)) {
    int16_t level = 0;
    if (!getCountParam(g, kLeadingArgument, level)) return;
    rerun = level > 0 ? 1 : 0;
    return;
  }
  TextOutput& out = textOutput();
  writeText(out, "RERUN level");
  writeNumber(out, rerun, 1, 0);
  writeNewLine(out);
}

void searchCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, kLeadingArgument)) return showSearchPath();
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  const std::vector<platform::SearchPathEntry> old = platform::getSearchPath();
  // The new list grows from an empty path, one accepted entry at a time; old keeps the former
  // entries and their library codes until the outcome is known.
  platform::setSearchPath({});
  // A folder counts only with its kind, so three texts and two numbers give two entries.
  const int items = std::min<int>(slot.textCount, slot.numberCount);
  for (int k = 0; k < items && g.statusCode.isBlank(); ++k) {
    std::string folder(textAt(g, slot.firstText + k));
    const auto kind = static_cast<int32_t>(std::lround(numberAt(g, slot.firstNumber + k)));
    if (kind < platform::kSearchLibrary && !folder.empty() && !endsInSeparator(folder)) folder += '\\';
    // The file layer reports through the engine's status word.
    std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
    if (addSearchPathEntry(engineFiles(), folder, "", std::min(kind, platform::kSearchLibrary), list, false))
      platform::setSearchPath(list);
  }
  if (g.statusCode.isBlank()) {
    releaseLibraries(old);
    return;
  }
  // On failure the libraries of the new entries are released before the old path returns. On
  // success it is the old path's libraries that are released, and not earlier, since a failure
  // would still need them.
  releaseLibraries(platform::getSearchPath());
  platform::setSearchPath(old);
}

}  // namespace engine
