// Variable access of the I-code machine: one-part names packed in the
// operand (154..159), names of several parts (171..179), local and
// program-wide frame slots (135..142), names given as texts (56..59) and the
// copies of a variable or group (7, 8).
#include <array>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace_services.h"
#include "engine/files/big_endian.h"
#include "engine/files/file_variables.h"
#include "engine/files/icode_container.h"
#include "engine/interpreter/icode_run.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/variables/variable_globals.h"
#include "engine/variables/builtin_variables.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

inline constexpr int kLongestStoredText = 4095;
inline constexpr int kTraceSet = 0;
inline constexpr int kTraceDset = 1;

VariableWorkspace* variablesOf(IcodeRun& r) {
  EngineContext* ws = runWorkspace(r);
  return ws ? &ws->variables.store : nullptr;
}

// While a file context is set, a name whose first part is not positive
// belongs to that design file: its workspace in the chain when one is open,
// else the file's stored variables read from disk without building a
// workspace. Only reads go there; this edition writes no design files.
bool namesOtherFile(IcodeRun& r, const VariableName& name) {
  return !r.g.interpreter.fileContextName.empty() && !name.relative && name.parts[0] <= 0;
}

bool refusesOtherFileWrite(IcodeRun& r, const VariableName& name) {
  if (!namesOtherFile(r, name)) return false;
  failRun(r, status::UICSYS);
  return true;
}

// Pushes the value of the variable of the file named by the file context.
void readOtherFileVariable(IcodeRun& r, const VariableName& name) {
  if (!statusBlank(r)) return;
  if (name.kind == kGroupVariable) return (void)failRun(r, status::UIVTYP);
  const std::string& file = r.g.interpreter.fileContextName;
  EngineContext* here = runWorkspace(r);
  if (EngineContext* other = here ? findWorkspaceByName(here, file.c_str()) : nullptr) {
    VariableWorkspace* ws = &other->variables.store;
    if (name.kind == kNumberVariable) {
      float x = 0.0f;
      getNumberVariablePath(ws, engineStatus().statusCode, name, x);
      if (statusBlank(r)) (void)pushNumberValue(r, x);
    } else {
      std::string text;
      getStringVariablePathStd(ws, engineStatus().statusCode, name, text);
      if (statusBlank(r)) (void)pushTextValue(r, text);
    }
    return;
  }
  StoredVariableRequest request;
  request.name = name;
  const bool found = matchStoredVariables(file, request);
  if (!statusBlank(r)) return;
  if (!found) return reportUndefinedWholeName(variablesOf(r), engineStatus().statusCode, name);
  // A text that does not fit the pool is refused with "UITBUF" by the push.
  if (name.kind == kNumberVariable) (void)pushNumberValue(r, request.number);
  else (void)pushTextValue(r, request.text);
}

void appendNameSlot(IcodeRun& r, const VariableName& name) {
  StatementNames& s = r.g.interpreter.names;
  if (s.nameSlotCount >= kMaxNameSlots) return (void)failRun(r, status::UIVNUM);
  s.nameSlots[static_cast<size_t>(s.nameSlotCount++)] = name;
}

void pushVariable(IcodeRun& r, VariableWorkspace* ws, const VariableName& name, int32_t kind) {
  if (name.kind != kind) return (void)failRun(r, status::UIVTYP);
  if (kind == kNumberVariable) {
    float x = 0.0f;
    getNumberVariablePath(ws, engineStatus().statusCode, name, x);
    if (statusBlank(r)) (void)pushNumberValue(r, x);
    return;
  }
  std::string text;
  getStringVariablePathStd(ws, engineStatus().statusCode, name, text);
  if (statusBlank(r)) (void)pushTextValue(r, text);
}

// The cell of an existing variable found by its scope; null with the status.
VariableCell* existingCell(IcodeRun& r, VariableWorkspace* ws, const VariableName& name) {
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(ws, engineStatus().statusCode, name, 0, block, position, cell);
  if (statusBlank(r) && cell == 0) reportUndefinedWholeName(ws, engineStatus().statusCode, name);
  return statusBlank(r) ? cellAt(variableStoreOf(*ws), cell) : nullptr;
}

// Pops the value of the name's kind into the variable. createMode is the
// define flag: with it a missing variable is created, without it a missing
// one is undefined. With scoped only an existing variable found by its scope
// is written, and nothing is traced.
void storeVariable(IcodeRun& r, VariableWorkspace* ws, const VariableName& name, int createMode,
                   bool scoped, int traceType) {
  if (name.kind == kGroupVariable) return (void)failRun(r, status::UIVTYP);
  float x = 0.0f;
  std::string text;
  if (name.kind == kNumberVariable ? !popNumber(r, x) : !popText(r, text)) return;
  if (text.size() > static_cast<size_t>(kLongestStoredText)) return (void)failRun(r, status::UITBUF);
  if (scoped) {
    VariableCell* cell = existingCell(r, ws, name);
    if (cell && name.kind == kNumberVariable) cell->number = x;
    if (cell && name.kind == kTextVariable) cell->text = text;
    return;
  }
  if (name.kind == kNumberVariable)
    setNumberVariablePath(ws, engineStatus().statusCode, name, createMode, x);
  else
    setStringVariablePath(ws, engineStatus().statusCode, name, createMode, text.data(),
                          static_cast<int>(text.size()));
  if (statusBlank(r)) traceAssignment(r.g, ws, name, traceType);
}

void packedVariable(IcodeRun& r, int code) {
  VariableName name;
  name.parts[0] = getBE32(r.operands);
  name.count = 1;
  name.kind = variableKindOfPart(name.parts[0]);
  if (code == 159) return appendNameSlot(r, name);
  const bool read = code == 155 || code == 156;
  if (read && namesOtherFile(r, name)) {
    if (name.kind != (code == 155 ? kNumberVariable : kTextVariable)) return (void)failRun(r, status::UIVTYP);
    return readOtherFileVariable(r, name);
  }
  if (refusesOtherFileWrite(r, name)) return;
  VariableWorkspace* ws = variablesOf(r);
  if (!ws) return;
  if (code == 155) return pushVariable(r, ws, name, kNumberVariable);
  if (code == 156) return pushVariable(r, ws, name, kTextVariable);
  const int32_t kind = code == 157 ? kNumberVariable : kTextVariable;
  if (name.kind != kind) return (void)failRun(r, status::UIVTYP);
  storeVariable(r, ws, name, 1, false, kTraceSet);
}

// The name of an instruction of several parts; false with "CICODE" when its
// length is no whole number of parts 1..6.
bool operandName(IcodeRun& r, VariableName& name) {
  const int m = r.operands[0];
  const int n = m > 128 ? m - 128 : m;
  if (n % 4 != 0 || n < 4 || n > 24) return failRun(r, status::CICODE);
  name = VariableName{};
  name.relative = m > 128 ? 1 : 0;
  name.count = static_cast<int16_t>(n / 4);
  for (int i = 0; i < name.count; ++i) name.parts[static_cast<size_t>(i)] = getBE32(r.operands + 1 + 4 * i);
  name.kind = variableKindOfPart(name.parts[static_cast<size_t>(name.count - 1)]);
  return true;
}

void namedVariable(IcodeRun& r, int code) {
  VariableName name;
  if (!operandName(r, name)) return;
  if (code == 178) return appendNameSlot(r, name);
  if (code == 175 && namesOtherFile(r, name)) return readOtherFileVariable(r, name);
  if (refusesOtherFileWrite(r, name)) return;
  VariableWorkspace* ws = variablesOf(r);
  if (!ws) return;
  if (code == 175) return pushVariable(r, ws, name, name.kind);
  const int createMode = code == 177 ? 1 : 0;
  storeVariable(r, ws, name, createMode, code == 179, createMode ? kTraceDset : kTraceSet);
}

// --- frame slots --------------------------------------------------------------

// The cell a frame slot writes to, its page made when missing; null with
// "UIVNUM" outside the cell pages.
VariableCell* writableCell(VariableStore& store, int32_t cell) {
  if (VariableCell* c = cellAt(store, cell)) return c;
  return ensureCellPage(store, engineStatus().statusCode, cell) ? cellAt(store, cell) : nullptr;
}

void frameSlot(IcodeRun& r, VariableStore& store, int32_t cell, int action) {
  if (action == 0) return (void)pushNumberValue(r, getCellNumber(store, cell));
  if (action == 1) {
    const VariableCell* c = cellAt(store, cell);
    return (void)pushTextValue(r, c ? std::string_view(c->text) : std::string_view());
  }
  float x = 0.0f;
  std::string text;
  if (action == 2 ? !popNumber(r, x) : !popText(r, text)) return;
  if (text.size() > static_cast<size_t>(kLongestStoredText)) return (void)failRun(r, status::UITBUF);
  VariableCell* c = writableCell(store, cell);
  if (!c) return (void)failRun(r, status::UIVNUM);
  if (action == 2) c->number = x;
  else c->text = text;
}

void localSlot(IcodeRun& r, int code) {
  VariableWorkspace* ws = variablesOf(r);
  if (!ws) return;
  const CallLevels& c = r.g.interpreter.calls;
  const int level = c.executionLevel >= 0 && c.executionLevel <= kMaxExecutionLevel ? c.executionLevel : 0;
  const int32_t cell = c.levelRecords[static_cast<size_t>(level)].cellTop + getBE16(r.operands);
  frameSlot(r, variableStoreOf(*ws), cell, code - 135);
  if (code >= 137 && variableGlobals().assignmentTrace && statusBlank(r)) {
    traceVariableSlot(r.g, ws, getBE16(r.operands), true, cell);
  }
}

void programSlot(IcodeRun& r, int code) {
  VariableWorkspace* ws = variablesOf(r);
  if (!ws) return;
  const int v = getBE16(r.operands);
  int32_t cell = 0;
  if (!programFrameSlot(r.g, v, cell) || cell == 0) {
    int fileCode = 0;
    int32_t table = 0;
    programOfRun(r, fileCode, table);
    int32_t part = 0;
    if (fileCode > 0) readProgramTableEntry(r.fl, fileCode, table, v, false, part);
    r.fl.status.text[0] = ' ';  // the name is only for the message
    reportUndefinedVariablePart(ws, engineStatus().statusCode, part);
    return (void)failRun(r, status::UIVUND);
  }
  frameSlot(r, variableStoreOf(*ws), cell, code - 139);
  if (code >= 141 && variableGlobals().assignmentTrace && statusBlank(r)) traceVariableSlot(r.g, ws, v, false, cell);
}

// --- names given as texts -------------------------------------------------------

bool endsInDollar(std::string_view name) { return !name.empty() && name.back() == '$'; }

void loadByTextName(IcodeRun& r) {
  std::string_view top;
  if (!topText(r, top)) return;
  const std::string name(top);
  VariableWorkspace* ws = variablesOf(r);
  if (!ws) return;
  setCommandLine(r.g, name);
  const int last = r.g.lineLength;
  if (endsInDollar(name)) {
    std::array<char, kVariableTextBuffer> text{};
    int16_t length = 0;
    getStringVariableAt(ws, engineStatus().statusCode, r.g, 1, last, text.data(), kVariableTextBuffer,
                        length);
    if (statusBlank(r)) (void)replaceTopText(r, std::string_view(text.data(), static_cast<size_t>(length)));
    return;
  }
  std::string popped;
  float x = 0.0f;
  if (!popText(r, popped)) return;
  getNumberVariableAt(ws, engineStatus().statusCode, r.g, 1, last, x);
  if (statusBlank(r)) (void)pushNumberValue(r, x);
}

void traceTextName(EngineGlobals& g, VariableWorkspace* ws, int last, int createMode) {
  if (!g.assignmentTrace) return;
  VariableName parsed;
  splitVariableName(g, g.statusCode, 1, last, parsed);
  traceAssignment(g, ws, parsed, createMode ? kTraceDset : kTraceSet);
}

void assignByTextName(IcodeRun& r, int createMode) {
  std::string name;
  if (!popText(r, name)) return;
  VariableWorkspace* ws = variablesOf(r);
  if (!ws) return;
  float x = 0.0f;
  std::string text;
  if (endsInDollar(name) ? !popText(r, text) : !popNumber(r, x)) return;
  setCommandLine(r.g, name);
  const int last = r.g.lineLength;
  if (endsInDollar(name))
    setStringVariableAt(ws, engineStatus().statusCode, r.g, 1, last, createMode, text.data(),
                        static_cast<int>(text.size()));
  else
    setVariableAt(ws, engineStatus().statusCode, r.g, 1, last, createMode, x);
  if (statusBlank(r)) traceTextName(r.g, ws, last, createMode);
}

void referenceByTextName(IcodeRun& r) {
  std::string name;
  if (!popText(r, name)) return;
  setCommandLine(r.g, name);
  VariableName parsed;
  splitVariableName(r.g, r.g.statusCode, 1, r.g.lineLength, parsed);
  if (statusBlank(r)) appendNameSlot(r, parsed);
}

// --- copies ---------------------------------------------------------------------

// Opcodes 7 and 8: the next-to-last collected name takes the last one's value.
void copyVariable(IcodeRun& r, int code) {
  StatementNames& s = r.g.interpreter.names;
  if (s.nameSlotCount < 2) return (void)failRun(r, status::CICODE);
  const VariableName target = s.nameSlots[static_cast<size_t>(s.nameSlotCount - 2)];
  const VariableName source = s.nameSlots[static_cast<size_t>(s.nameSlotCount - 1)];
  s.nameSlotCount = 0;
  EngineContext* ws = runWorkspace(r);
  if (!ws) return;
  VariableStore* here = &ws->variables.store;
  const std::string& file = r.g.interpreter.fileContextName;
  if (file.empty())
    return copyVariablePath(here, engineStatus().statusCode, source, code == 8 ? 1 : 0, target);
  // The first form copies from the file's workspace when it is open; else
  // the file's stored variables are read from disk.
  EngineContext* other = code == 7 ? findWorkspaceByName(ws, file.c_str()) : nullptr;
  if (other)
    return copyVariableBetweenWorkspaces(&other->variables.store, here, engineStatus().statusCode, source,
                                         target);
  readFileVariable(here, source, code == 8 ? 1 : 0, target);
}

}  // namespace

void runVariableInstruction(IcodeRun& r, int code) {
  if (code == 7 || code == 8) return copyVariable(r, code);
  if (code == 56) return loadByTextName(r);
  if (code == 57 || code == 58) return assignByTextName(r, code == 58 ? 1 : 0);
  if (code == 59) return referenceByTextName(r);
  if (code >= 135 && code <= 138) return localSlot(r, code);
  if (code >= 139 && code <= 142) return programSlot(r, code);
  if (code >= 154 && code <= 159) return packedVariable(r, code);
  namedVariable(r, code);  // 171, 173..179
}

}  // namespace engine
