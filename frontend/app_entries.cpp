/*
 * Hands the user interface's settings and questions to the engine. Start-up settings are kept in
 * function-local statics: a setter replaces a value under the engine lock, and the matching getter
 * copies it out under the same lock. The variable entries turn away a null workspace first, then
 * work on the store inside that workspace and reduce its numeric answer to a bool. The
 * standard-menu entries do the same, with menu numbers instead of names. File search and the
 * file-name classification at the end touch no engine state here and take no lock.
 */
#include "frontend/app_entries.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/engine_lock.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/session/engine_defaults.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/session/number_format.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"
#include "frontend/command_runner.h"
#include "platform/search_path.h"
#include "frontend/current_variables.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {

constexpr size_t kVersionFieldLength = 9;

// A function-local static is built on the first call, so the field exists however early in
// start-up a setter runs.
std::string& versionField() {
  static std::string text;
  return text;
}
std::string& buildField() {
  static std::string text;
  return text;
}

}  // namespace

// Both texts change under one lock. An empty text, unlike a null one, clears its field.
void engineSetVersionTexts(const char* versionText, const char* buildText) {
  EngineLockGuard lock(engineLock());
  if (versionText) versionField() = std::string(versionText).substr(0, kVersionFieldLength);
  if (buildText) buildField() = std::string(buildText).substr(0, kVersionFieldLength);
}

const std::string& engineVersionTextField() { return versionField(); }
const std::string& engineBuildTextField() { return buildField(); }

// The code is brought to exactly six characters before the lookup: "AB12" gains two trailing
// blanks, and a longer code loses its tail. The same padded form appears between the brackets, so
// the blanks show in the result.
std::string engineLastErrorMessage(std::string_view code) {
  std::string padded(code.substr(0, 6));
  padded.resize(6, ' ');
  std::string text;
  {
    // The inner block limits the lock to the lookup; the result is put together from local strings
    // after it is released.
    EngineLockGuard lock(engineLock());
    getMessageText(engineGlobals(), padded, text);
  }
  return text + " ( " + padded + " )";
}

std::string engineFormatNumber(double value, char format, int decimals, int width, double limit) {
  std::array<char, 256> buffer{};
  int32_t end = 0;
  formatNumberText(0, decimals, width, format, value, end, limit, buffer);
  // end serves as the character count. A count of 256, the full buffer, is refused as well, so the
  // longest text returned has 255 characters.
  if (end <= 0 || static_cast<size_t>(end) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<size_t>(end));
}

// A factor of 1.003 lies 0.003 from 1.0 and selects metricFormat; 25.4 lies 24.4 away and selects
// inchFormat. Just the letter and the decimals of the selected default are written, and the other
// default keeps its values.
void engineSetNumberFormat(float unitFactor, int decimals, char format) {
  EngineLockGuard lock(engineLock());
  // Within 0.005 of 1.0 the metric format, any other factor the inch format.
  NumberFormatDefault& target = std::fabs(unitFactor - 1.0f) <= kPointTolerance
                                    ? engineDefaults().metricFormat
                                    : engineDefaults().inchFormat;
  target.letter = format;
  target.decimals = static_cast<int16_t>(decimals);
}

void engineSetDefaultFonts(std::string_view face, std::string_view fontWorkspace) {
  EngineLockGuard lock(engineLock());
  // One place of each field is left for the terminator, hence the - 1. substr clamps the length,
  // so shorter texts pass whole.
  setDefaultFont(face.substr(0, kDefaultFontFaceLength - 1), fontWorkspace.substr(0, kStrokeFontFileLength - 1));
}

namespace {
// Engine-wide switches the application hands over at start-up.
struct StartupSwitches {
  // Members without an initialiser here start from the defaults of their own struct, so a getter
  // called before its setter still answers defined values, such as 0, 1, 1 for pdf.
  DropoutCheck dropout;
  bool databaseEnabled = true;
  PdfSwitches pdf;
  bool dxfImportOda = true;
  PartFrameDisplay partFrames;
  bool highlightDifferentGrain = false;
  RuleLabelDefaults ruleLabels;
};
// Returns the single shared instance without locking, so a caller must hold the engine lock for as
// long as it uses the reference.
StartupSwitches& startupSwitches() {
  static StartupSwitches switches;
  return switches;
}
}  // namespace

void engineSetDropoutCheck(float length1, float width1, float length2, float width2, bool checkPointage) {
  EngineLockGuard lock(engineLock());
  // The whole struct is replaced under the lock, so a reader cannot get new lengths with old
  // widths.
  startupSwitches().dropout = DropoutCheck{length1, width1, length2, width2, checkPointage};
}

DropoutCheck engineDropoutCheck() {
  EngineLockGuard lock(engineLock());
  // The return value is copied before the guard is destroyed, so the caller's copy is consistent
  // and needs no lock afterwards.
  return startupSwitches().dropout;
}

void engineSetDatabaseEnabled(bool enabled) {
  EngineLockGuard lock(engineLock());
  startupSwitches().databaseEnabled = enabled;
}

bool engineDatabaseEnabled() {
  EngineLockGuard lock(engineLock());
  return startupSwitches().databaseEnabled;
}

void SetEnginePdfSwitches(int honourRotation, int outlineMissingChars, int exportRgb) {
  EngineLockGuard lock(engineLock());
  startupSwitches().pdf = PdfSwitches{honourRotation, outlineMissingChars, exportRgb};
}

PdfSwitches enginePdfSwitches() {
  EngineLockGuard lock(engineLock());
  return startupSwitches().pdf;
}

void SetDXFImportODAFlag(bool on) {
  EngineLockGuard lock(engineLock());
  startupSwitches().dxfImportOda = on;
}

bool engineDXFImportODAFlag() {
  EngineLockGuard lock(engineLock());
  return startupSwitches().dxfImportOda;
}

void engineSetPartFrameDisplay(const PartFrameDisplay& display) {
  EngineLockGuard lock(engineLock());
  startupSwitches().partFrames = display;
}

PartFrameDisplay enginePartFrameDisplay() {
  EngineLockGuard lock(engineLock());
  return startupSwitches().partFrames;
}

void engineSetHighlightDifferentGrain(bool on) {
  EngineLockGuard lock(engineLock());
  startupSwitches().highlightDifferentGrain = on;
  // The switch is held twice: the getter below reads the start-up copy, while engineGlobals
  // carries it as 0 or 1. Both must be written together or the two answers part.
  engineGlobals().grainHighlight = on ? 1 : 0;
}

bool engineHighlightDifferentGrain() {
  EngineLockGuard lock(engineLock());
  return startupSwitches().highlightDifferentGrain;
}

void engineSetRuleLabels(float size, bool rotateParallel, float spacing, bool placeAboveLine, bool genericType) {
  EngineLockGuard lock(engineLock());
  // The values are matched to the fields by position. Reordering placeAboveLine and genericType in
  // the struct would still compile and swap them silently.
  startupSwitches().ruleLabels = RuleLabelDefaults{size, rotateParallel, spacing, placeAboveLine, genericType};
}

RuleLabelDefaults engineRuleLabels() {
  EngineLockGuard lock(engineLock());
  return startupSwitches().ruleLabels;
}

namespace {
// Points into the workspace itself, so it dereferences its argument: callers test for null
// beforehand, and the pointer must not outlive the workspace.
VariableStore* variablesOf(EngineContext* workspace) { return &workspace->variables.store; }
}  // namespace

bool engineGetNumberVariable(EngineContext* workspace, std::string_view name, float& value) {
  if (workspace == nullptr) return false;
  return callEntry(kContextStack, workspace, nullptr, [&] {
    // Exactly 1 counts as success; any other answer of the store becomes false.
    return getNumberVariable(variablesOf(workspace), engine::engineStatus().statusCode, name, value) == 1;
  });
}

bool engineSetNumberVariable(EngineContext* workspace, std::string_view name, float value) {
  if (workspace == nullptr) return false;
  return callEntry(kContext, workspace, nullptr, [&] {
    return setNumberVariable(variablesOf(workspace), engine::engineStatus().statusCode, name, value) == 1;
  });
}

bool engineGetStringVariable(EngineContext* workspace, std::string_view name, std::string& text) {
  if (workspace == nullptr) return false;
  return callEntry(kContext, workspace, nullptr, [&] {
    return getStringVariableStd(variablesOf(workspace), engine::engineStatus().statusCode, name, text) == 1;
  });
}

bool engineSetStringVariable(EngineContext* workspace, std::string_view name, std::string_view text) {
  if (workspace == nullptr) return false;
  return callEntry(kContext, workspace, nullptr, [&] {
    return setStringVariable(variablesOf(workspace), engine::engineStatus().statusCode, name, text) == 1;
  });
}

bool engineDefineVariable(EngineContext* workspace, std::string_view name) {
  if (workspace == nullptr) return false;
  EngineLockGuard lock(engineLock());
  // Here any non-zero answer is success, unlike the == 1 test of the get and set entries.
  return defineVariable(variablesOf(workspace), engine::engineStatus().statusCode, name) != 0;
}

bool engineIsVariableDefined(EngineContext* workspace, std::string_view name) {
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    return isVariableDefined(variablesOf(workspace), engine::engineStatus().statusCode, name);
  });
}

bool engineCreateVariable(EngineContext* workspace, std::string_view name) {
  if (workspace == nullptr || name.empty()) return false;
  return callEntry(kContext, workspace, nullptr, [&] {
    // Groups are defined from the outside in: "A.B.C" gives "A.", then "A.B.", and the full name
    // follows after the loop. The dot + 1 test stops at a trailing dot, so "A.B." is defined once,
    // by the final call. When a group fails, those defined before it stay.
    for (size_t dot = name.find('.'); dot != std::string_view::npos && dot + 1 < name.size();
         dot = name.find('.', dot + 1))
      if (defineVariable(variablesOf(workspace), engine::engineStatus().statusCode, name.substr(0, dot + 1)) == 0)
        return false;
    return defineVariable(variablesOf(workspace), engine::engineStatus().statusCode, name) != 0;
  });
}

bool engineDeleteVariable(EngineContext* workspace, std::string_view name) {
  if (workspace == nullptr) return false;
  return callEntry(kContext, workspace, nullptr, [&] {
    // Cleared first so that a code left by an earlier call cannot be taken for the outcome of this
    // deletion.
    engine::engineStatus().statusCode.clear();
    return deleteVariable(variablesOf(workspace), engine::engineStatus().statusCode, name) == 1;
  });
}

int engineLayerCount(EngineContext* workspace) {
  EngineLockGuard lock(engineLock());
  return layerCount(workspace);
}

int engineStdMenuCount(EngineContext* workspace) {
  if (workspace == nullptr) return 0;
  return callLockedEntry(workspace,
                         [&] { return stdMenuCount(variablesOf(workspace), engine::engineStatus().statusCode); });
}

int engineStdMenuEntryCount(EngineContext* workspace, int menu) {
  if (workspace == nullptr) return 0;
  EngineLockGuard lock(engineLock());
  // Declared after the guard and therefore destroyed before it: the context scope ends while the
  // lock is still held.
  CurrentContextScope current(workspace, nullptr);
  VariableStore* store = variablesOf(workspace);
  // The number is checked against the menu count before the kind of the menu is asked for; 0 and
  // negative numbers end here too.
  if (menu < 1 || menu > stdMenuCount(store, engine::engineStatus().statusCode)) return 0;
  return stdMenuProgramKind(store, engine::engineStatus().statusCode, menu) == kRestrictionMenu
             ? stdMenuRestrictionCount(store, engine::engineStatus().statusCode, menu)
             : stdMenuVariableCount(store, engine::engineStatus().statusCode, menu);
}

int engineStdMenuVariableCount(EngineContext* workspace, int menu) {
  if (workspace == nullptr) return 0;
  // Only the menu number is passed on, so the function depends on callEntry for its workspace.
  return callEntry(kContext, workspace, nullptr, [&] { return currentStdMenuVariableCount(menu); });
}

bool engineGetStdMenuVariableName(EngineContext* workspace, int menu, int variable, std::string& name) {
  if (workspace == nullptr) return false;
  return callEntry(kContext, workspace, nullptr,
                   [&] { return getCurrentStdMenuVariableName(menu, variable, &name); });
}

bool engineFindFile(std::string_view name, int kind, std::string& path) {
  // Any kind other than 2 searches as text, not just 0.
  const std::int32_t searchKind = kind == 2 ? platform::kSearchWorkspace : platform::kSearchText;
  return platform::walkSearchPath(name, searchKind, false, path) != platform::kTargetNone;
}

// A constant, independent of the databaseEnabled switch: turning that on does not change this
// answer.
bool engineDatabaseAvailable() { return false; }
bool engineDatabaseConnected() { return false; }

// Compares the lower-cased text after the last dot with a table: "Bracket.STEP" becomes "step" and
// gives 40. A name without a dot, or ending in one, gives 0.
int engineForeign3DKind(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return 0;
  std::string extension;
  for (char c : fileName.substr(dot + 1)) extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A numeric version suffix (".prt.3") belongs to the name before it.
  if (!extension.empty() && std::all_of(extension.begin(), extension.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    // For "gear.prt.3" the dots lie at 4 and 8, so inner is "prt" and the kind 44. For ".3" dot -
    // 1 wraps round and the search finds the same dot again; the dot > 0 test then rejects it
    // before the substr length could wrap.
    const size_t before = fileName.rfind('.', dot - 1);
    if (before != std::string_view::npos && dot > 0) {
      std::string inner;
      for (char c : fileName.substr(before + 1, dot - before - 1)) inner += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (inner == "prt" || inner == "asm") return 44;
    }
    // A numeric suffix after any other extension gives 0: "part.step.2" is not recognised.
    return 0;
  }
  struct Kind {
    const char* extension;
    int kind;
  };
  // Entries must be lower case, since the extension was lowered before the comparison. An
  // all-digit entry would never be reached.
  static const Kind kKinds[] = {
      {"msh", 32},      {"wrl", 31},     {"sat", 39},      {"asat", 39},        {"sab", 39},     {"asab", 39},
      {"stp", 40},      {"step", 40},    {"igs", 41},      {"iges", 41},        {"model", 42},   {"exp", 42},
      {"session", 42},  {"catpart", 43}, {"catproduct", 43}, {"prt", 44},       {"asm", 44},     {"sldprt", 46},
      {"sldasm", 46},   {"dae", 59},     {"zae", 60},      {"obj", 61},         {"eoc", 61},     {"xcgm", 63},
      {"x_t", 64},      {"xmt_txt", 64}, {"x_b", 64},      {"xmt_bin", 64},     {"ipt", 65},     {"iam", 65},
      {"stl", 67},      {"jt", 68},      {"gltf", 79},     {"glb", 79},
  };
  for (const Kind& k : kKinds)
    if (extension == k.extension) return k.kind;
  return 0;
}

void engineSetLastError(platform::StatusCode code) {
  EngineLockGuard lock(engineLock());
  // The code has to be in place before takeEngineErrorCode runs, which would otherwise work on the
  // previous one.
  engineGlobals().statusCode.set(code);
  takeEngineErrorCode();
}

bool engineTraceFlag() {
  EngineLockGuard lock(engineLock());
  return engineGlobals().interpreter.trace.traceCommands != 0;
}

}  // namespace engine
