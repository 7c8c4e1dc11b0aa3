#include "engine/variables/variable_access.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/option_keyword.h"
#include "engine/variables/variable_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

BuiltinNumberResolver gNumberResolver = nullptr;
BuiltinTextResolver gTextResolver = nullptr;

// Parses the dotted text with the undefined-variable message muted, runs the
// work when the name is sound, and answers whether the status stayed blank;
// the status is cleared either way.
template <typename Work>
bool withDottedName(std::string_view text, Work work) {
  VariableGlobals& g = variableGlobals();
  g.messageMuting = 1;
  VariableName name;
  parseVariableName(text, 1, static_cast<int>(text.size()), name);
  if (engineStatus().statusCode.isBlank()) work(name);
  g.messageMuting = 0;
  const bool ok = engineStatus().statusCode.isBlank();
  engineStatus().statusCode.clear();
  return ok;
}

// Refuses a name whose kind differs from the value asked for.
bool requireKind(const VariableName& name, int32_t kind) {
  if (name.kind == kind) return true;
  engineStatus().statusCode.set(status::UIVTYP);
  return false;
}

// The cell of the name found as in mode 0, or null (status as left by the look-up).
VariableCell* findCell(VariableWorkspace* ws, const VariableName& name) {
  if (name.count == 1 && !name.relative && ws && engineStatus().statusCode.isBlank()) {
    // A name found before is read from its remembered cell.
    if (const int32_t cell = rememberedOnePartCell(ws, name.parts[0], 0)) return cellAt(variableStoreOf(*ws), cell);
  }
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(ws, name, 0, block, position, cell);
  if (!engineStatus().statusCode.isBlank() || !cell || !ws) return nullptr;
  return cellAt(variableStoreOf(*ws), cell);
}

// Finds or creates the cell a write goes to; null when the write cannot be made.
VariableCell* cellForWrite(VariableWorkspace* ws, const VariableName& name, int createMode) {
  if (name.count == 1 && !name.relative && ws && engineStatus().statusCode.isBlank()) {
    if (const int32_t cell = rememberedOnePartCell(ws, name.parts[0], createMode)) {
      return cellAt(variableStoreOf(*ws), cell);
    }
  }
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupVariableCell(ws, name, createMode, block, position, cell);
  if (engineStatus().statusCode.isBlank() && !cell) {
    createVariablePath(ws, name);
    if (engineStatus().statusCode.isBlank()) lookupVariableCell(ws, name, createMode, block, position, cell);
  }
  if (!engineStatus().statusCode.isBlank() || !cell || !ws) return nullptr;
  return cellAt(variableStoreOf(*ws), cell);
}

void resolveTextName(VariableWorkspace* ws, const VariableName& name, VariableName& used) {
  used = name;
  if (gTextResolver) {
    VariableName rewritten;
    if (gTextResolver(ws, name, rewritten) == 1) used = rewritten;
  }
}

void setErrorAtSpanEnd(int last) { parserState().errorColumn = static_cast<int16_t>(last); }

}  // namespace

void setBuiltinVariableResolvers(BuiltinNumberResolver number, BuiltinTextResolver text) {
  gNumberResolver = number;
  gTextResolver = text;
}

// --- dotted-name operations ---------------------------------------------------

int getNumberVariable(VariableWorkspace* ws, std::string_view text, float& value) {
  value = 0.0f;
  if (!ws) return 0;
  return withDottedName(text, [&](const VariableName& name) {
    if (requireKind(name, kNumberVariable)) getNumberVariablePath(ws, name, value);
  }) ? 1 : 0;
}

float getScaledVariable(VariableWorkspace* ws, std::string_view name) {
  float value = 0.0f;
  if (!getNumberVariable(ws, name, value)) return 0.0f;
  return value * workspaceUnitScale(*ws);
}

float getScaledVariableDefault(VariableWorkspace* ws, std::string_view name, float fallback) {
  float value = 0.0f;
  if (!getNumberVariable(ws, name, value)) return fallback;
  return value * workspaceUnitScale(*ws);
}

int getStringVariable(VariableWorkspace* ws, std::string_view text, char* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  int16_t length = 0;
  const bool ok = withDottedName(text, [&](const VariableName& name) {
    if (requireKind(name, kTextVariable)) getStringVariablePath(ws, name, out, capacity - 1, length);
  });
  if (!ok) length = 0;
  out[length] = '\0';
  return ok ? 1 : 0;
}

int getStringVariableStd(VariableWorkspace* ws, std::string_view text, std::string& out) {
  out.clear();
  const bool ok = withDottedName(text, [&](const VariableName& name) {
    if (requireKind(name, kTextVariable)) getStringVariablePathStd(ws, name, out);
  });
  if (!ok) out.clear();
  return ok ? 1 : 0;
}

int setNumberVariable(VariableWorkspace* ws, std::string_view text, float value) {
  if (!text.empty() && text.back() == '$') return setStringVariable(ws, text, std::string_view());
  if (!text.empty() && text.back() == '.') return 0;
  return withDottedName(text, [&](const VariableName& name) {
    setNumberVariablePath(ws, name, 1, value);
  }) ? 1 : 0;
}

int setIntVariable(VariableWorkspace* ws, std::string_view name, int value) {
  return setNumberVariable(ws, name, static_cast<float>(value));
}

int setStringVariable(VariableWorkspace* ws, std::string_view text, std::string_view value) {
  if (!text.empty() && text.back() == '.') return 0;
  return withDottedName(text, [&](const VariableName& name) {
    if (requireKind(name, kTextVariable))
      setStringVariablePath(ws, name, 1, value.data(), static_cast<int>(value.size()));
  }) ? 1 : 0;
}

int defineVariable(VariableWorkspace* ws, std::string_view text) {
  VariableGlobals& g = variableGlobals();
  g.messageMuting = 1;
  VariableName name;
  parseVariableName(text, 1, static_cast<int>(text.size()), name);
  if (engineStatus().statusCode.isBlank()) createVariablePath(ws, name);
  g.messageMuting = 0;
  if (engineStatus().statusCode.isBlank()) return 1;
  if (engineStatus().statusCode == status::UIVDEF) {
    engineStatus().statusCode.clear();
    return 2;
  }
  return 0;
}

int deleteVariable(VariableWorkspace* ws, std::string_view text) {
  return withDottedName(text, [&](const VariableName& name) { removeVariablePath(ws, name); }) ? 1
                                                                                              : 0;
}

bool isVariableDefined(VariableWorkspace* ws, std::string_view name) {
  engineStatus().statusCode.clear();
  const int answer = defineVariable(ws, name);
  engineStatus().statusCode.clear();
  if (answer != 2) deleteVariable(ws, name);
  return answer == 2;
}

const VariableCell* lookupVariableByText(VariableWorkspace* ws, std::string_view text) {
  setCommandLine(text);
  VariableName name;
  splitVariableName(1, static_cast<int>(std::min<size_t>(text.size(), kCommandLineSize)), name);
  const VariableCell* cell = engineStatus().statusCode.isBlank() ? findCell(ws, name) : nullptr;
  if (!cell) engineStatus().statusCode.clear();
  return cell;
}

// --- parsed-name operations ---------------------------------------------------

void getNumberVariablePath(VariableWorkspace* ws, const VariableName& name, float& value) {
  value = 0.0f;
  if (!ws) return;
  if (gNumberResolver) {
    int found = 0;
    float resolved = 0.0f;
    if (gNumberResolver(ws, name, found, resolved) == 1) {
      if (found)
        value = resolved;
      else
        reportUndefinedWholeName(name);
      return;
    }
  }
  if (const VariableCell* cell = findCell(ws, name)) value = cell->number;
}

bool numberReadRedirected(VariableWorkspace* ws, const VariableName& name) {
  if (!ws || !gNumberResolver) return false;
  int found = 0;
  float resolved = 0.0f;
  return gNumberResolver(ws, name, found, resolved) == 1;
}

bool textReadRedirected(VariableWorkspace* ws, const VariableName& name) {
  VariableName rewritten;
  return gTextResolver != nullptr && gTextResolver(ws, name, rewritten) == 1;
}

void getNumberVariableDirect(VariableWorkspace* ws, const VariableName& name, float& value) {
  value = 0.0f;
  if (ws) {
    if (const VariableCell* cell = findCell(ws, name)) value = cell->number;
  }
  engineStatus().statusCode.clear();
}

void getStringVariablePath(VariableWorkspace* ws, const VariableName& name, char* out,
                           int capacity, int16_t& length) {
  length = 0;
  if (!ws) {
    engineStatus().statusCode.set(status::UWSCUR);
    return;
  }
  VariableName used;
  resolveTextName(ws, name, used);
  if (const VariableCell* cell = findCell(ws, used)) {
    const size_t n = std::min(cell->text.size(), static_cast<size_t>(std::max(capacity, 0)));
    std::memcpy(out, cell->text.data(), n);
    length = static_cast<int16_t>(n);
  }
}

void getStringVariablePathStd(VariableWorkspace* ws, const VariableName& name, std::string& out) {
  out.clear();
  if (!ws) {
    engineStatus().statusCode.set(status::UWSCUR);
    return;
  }
  VariableName used;
  resolveTextName(ws, name, used);
  if (const VariableCell* cell = findCell(ws, used)) out = cell->text;
}

void getStringVariableInto(VariableWorkspace* ws, const VariableName& name, char* out,
                           int capacity, int start, int& end) {
  std::array<char, kVariableTextBuffer> buffer;
  int16_t length = 0;
  getStringVariablePath(ws, name, buffer.data(), kVariableTextBuffer, length);
  end = start - 1;
  for (int i = 0; i < length; ++i) {
    const int p = start + i;
    if (p < 1 || p > capacity) break;
    out[p - 1] = buffer[static_cast<size_t>(i)];
    end = p;
  }
}

void setNumberVariablePath(VariableWorkspace* ws, const VariableName& name, int createMode,
                           float value) {
  if (VariableCell* cell = cellForWrite(ws, name, createMode)) cell->number = value;
}

void setStringVariablePath(VariableWorkspace* ws, const VariableName& name, int createMode,
                           const char* text, int length) {
  if (VariableCell* cell = cellForWrite(ws, name, createMode)) {
    if (length > 0 && text)
      cell->text.assign(text, static_cast<size_t>(std::min(length, 32767)));
    else
      cell->text = std::string();
  }
}

void setStringVariablePart(VariableWorkspace* ws, const VariableName& name, int createMode,
                           const char* text, int first, int last) {
  const int length = std::clamp(last - first + 1, 0, kVariableTextBuffer);
  setStringVariablePath(ws, name, createMode, length > 0 ? text + (first - 1) : nullptr, length);
}

void findVariableTable(VariableWorkspace* ws, const VariableName& name, VariableTable*& table) {
  table = nullptr;
  findVariableEntry(ws, name, table);
}

void findVariableEntry(VariableWorkspace* ws, const VariableName& name, VariableTable*& table) {
  if (VariableCell* cell = findCell(ws, name)) table = &cell->members;
}

void appendNamePart(VariableWorkspace* ws, const VariableName& name, std::string_view field,
                    VariableName& out) {
  std::string packed;
  for (char c : field.substr(0, 7))
    if (c != ' ') packed += c;
  setCommandLine(packed);
  out = name;
  if (name.count >= 6) {
    engineStatus().statusCode.set(status::UIVLNG);
    return;
  }
  int32_t part = 0;
  packNamePart(1, static_cast<int>(packed.size()), part);
  if (!engineStatus().statusCode.isBlank()) return;
  out.parts[static_cast<size_t>(out.count)] = part;
  ++out.count;
  out.kind = variableKindOfPart(part);
  out.relative = 0;
  createVariablePath(ws, out);
  engineStatus().statusCode.clear();
}

// --- command-line operations --------------------------------------------------

void getNumberVariableAt(VariableWorkspace* ws, int first, int last, float& value) {
  value = 0.0f;
  VariableName name;
  splitVariableName(first, last, name);
  if (!engineStatus().statusCode.isBlank() || !requireKind(name, kNumberVariable)) {
    setErrorAtSpanEnd(last);
    return;
  }
  getNumberVariablePath(ws, name, value);
}

void getStringVariableAt(VariableWorkspace* ws, int first, int last, char* out, int capacity,
                         int16_t& length) {
  length = 0;
  VariableName name;
  splitVariableName(first, last, name);
  if (!engineStatus().statusCode.isBlank() || !requireKind(name, kTextVariable)) {
    setErrorAtSpanEnd(last);
    return;
  }
  getStringVariablePath(ws, name, out, capacity, length);
}

void setVariableAt(VariableWorkspace* ws, int first, int last, int createMode, float value) {
  if (isOptionKeyword(first, last)) {
    engineStatus().statusCode.set(status::UIVRES);
    setErrorAtSpanEnd(last);
    return;
  }
  VariableName name;
  splitVariableName(first, last, name);
  if (!engineStatus().statusCode.isBlank() || !requireKind(name, kNumberVariable)) {
    setErrorAtSpanEnd(last);
    return;
  }
  setNumberVariablePath(ws, name, createMode, value);
}

void setStringVariableAt(VariableWorkspace* ws, int first, int last, int createMode,
                         const char* text, int length) {
  VariableName name;
  splitVariableName(first, last, name);
  if (!engineStatus().statusCode.isBlank() || !requireKind(name, kTextVariable)) {
    setErrorAtSpanEnd(last);
    return;
  }
  setStringVariablePath(ws, name, createMode, text, length);
}

// --- special accessors --------------------------------------------------------

void getFixedNameNumber(VariableWorkspace* ws, std::string_view name, float& value) {
  name = name.substr(0, 7);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  setCommandLineText(name);
  getNumberVariableAt(ws, 1, static_cast<int>(name.size()), value);
  if (!engineStatus().statusCode.isBlank()) {
    value = 0.0f;
    char code[7] = "PV    ";
    for (size_t i = 0; i < 4 && i < name.size(); ++i) code[2 + i] = name[i];
    engineStatus().statusCode.set(code);
    parserState().errorColumn = 132;
  }
  restoreCommandLineText();
}

void defineCommandVariables(VariableWorkspace* ws) {
  VariableGlobals& g = variableGlobals();
  for (const VariableName& name : g.commandVariables) {
    if (name.count != 1 || name.relative || name.parts[0] > 0) continue;
    createVariablePath(ws, name);
    engineStatus().statusCode.clear();
  }
}

namespace {

// Shared frame of the default assignments: found is called with the cell of
// a record field held by a later current record; missing when the name is undefined.
template <typename Found, typename Missing>
void assignDefault(VariableWorkspace* ws, const VariableName& name, Found found, Missing missing) {
  VariableGlobals& g = variableGlobals();
  VariableCell* cell = findCell(ws, name);
  if (!cell) {
    engineStatus().statusCode.clear();
    missing();
    return;
  }
  if (name.relative && g.frames[static_cast<size_t>(g.currentFrame)].recordCount >= 2) found(*cell);
}

}  // namespace

void assignDefaultNumber(VariableWorkspace* ws, const VariableName& name, float fallback) {
  VariableGlobals& g = variableGlobals();
  assignDefault(
      ws, name,
      [&](const VariableCell& cell) {
        const float value = cell.number;
        const int record = g.assignmentTrace ? findRecordIndex(ws, name) : 0;
        setNumberVariablePath(ws, name, 1, value);
        if (g.assignmentTrace) traceAssignment(ws, name, record);
      },
      [&] {
        setNumberVariablePath(ws, name, 1, fallback);
        if (g.assignmentTrace) traceAssignment(ws, name, 2);
      });
}

void assignDefaultString(VariableWorkspace* ws, const VariableName& name, const char* text,
                         int length) {
  assignDefault(
      ws, name,
      [&](const VariableCell& cell) {
        const std::string value = cell.text.substr(0, kVariableTextBuffer);
        setStringVariablePath(ws, name, 1, value.data(), static_cast<int>(value.size()));
      },
      [&] { setStringVariablePath(ws, name, 1, text, length); });
}

int findRecordIndex(VariableWorkspace* ws, const VariableName& name) {
  VariableGlobals& g = variableGlobals();
  ProgramFrame& frame = g.frames[static_cast<size_t>(g.currentFrame)];
  const int16_t saved = frame.recordCount;
  int k = 1;
  for (; k <= saved; ++k) {
    engineStatus().statusCode.clear();
    frame.recordCount = static_cast<int16_t>(k);
    if (findCell(ws, name)) break;
  }
  frame.recordCount = saved;
  return std::min<int>(k, saved) + 10;
}

int dbRecordPrefix(VariableWorkspace* ws, const char* group, char* out, int capacity) {
  if (!group || !out || capacity <= 0) return 0;
  const size_t groupLength = std::strlen(group);
  const int part = ws ? workspaceCurrentPart(*ws) : 0;
  if (groupLength > 31 || part > 250) return 0;
  std::memset(out, 0, static_cast<size_t>(capacity));
  char prefix[16];
  if (part > 0)
    std::snprintf(prefix, sizeof prefix, "DB%d.", part);
  else
    std::snprintf(prefix, sizeof prefix, "DBREC.");
  const std::string full = std::string(prefix) + group;
  if (full.size() > static_cast<size_t>(capacity)) return 0;
  std::memcpy(out, full.data(), full.size());
  return 1;
}

namespace {

bool dbRecordName(VariableWorkspace* ws, const char* member, std::string& name) {
  char buffer[kDbRecordNameSize];
  if (!member || !dbRecordPrefix(ws, member, buffer, kDbRecordNameSize)) return false;
  name.assign(buffer, strnlen(buffer, kDbRecordNameSize));
  return true;
}

}  // namespace

int defineDbRecordVariable(VariableWorkspace* ws, const char* member) {
  std::string name;
  return dbRecordName(ws, member, name) ? defineVariable(ws, name) : 0;
}

bool isDbRecordVariableDefined(VariableWorkspace* ws, const char* member) {
  std::string name;
  return dbRecordName(ws, member, name) && isVariableDefined(ws, name);
}

int setDbRecordString(VariableWorkspace* ws, const char* member, std::string_view text) {
  std::string name;
  if (!dbRecordName(ws, member, name) || name.back() == '.') return 0;
  return setStringVariable(ws, name, text);
}

void setPartGrain(VariableWorkspace* ws, int part, int grain) {
  char name[32];
  if (part < 1)
    std::snprintf(name, sizeof name, "GRAIN");
  else
    std::snprintf(name, sizeof name, "STDR.P%d.GRAIN", part);
  setNumberVariable(ws, name, static_cast<float>(grain));
  engineStatus().statusCode.clear();
}

void setCurrentPartGrain(VariableWorkspace* ws, int grain) {
  setPartGrain(ws, ws ? workspaceCurrentPart(*ws) : 0, grain);
}

}  // namespace engine
