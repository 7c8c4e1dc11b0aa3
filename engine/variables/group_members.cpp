#include "engine/variables/group_members.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The field up to its first character below "!" or seven characters.
std::string_view fieldText(std::string_view field) {
  size_t n = 0;
  while (n < field.size() && n < kMemberFieldSize && static_cast<unsigned char>(field[n]) >= '!')
    ++n;
  return field.substr(0, n);
}

// Parses the field; false with the parser's status when malformed.
bool parseField(std::string_view field, VariableName& name) {
  const std::string_view text = fieldText(field);
  parseVariableName(text, 1, static_cast<int>(text.size()), name);
  if (text.empty() && engineStatus().statusCode.isBlank()) engineStatus().statusCode.set(status::UIDMIS);
  return engineStatus().statusCode.isBlank();
}

VariableCell* cellOf(VariableWorkspace* ws, int32_t cell) {
  return ws && cell ? cellAt(variableStoreOf(*ws), cell) : nullptr;
}

// Walks the parts of the name through the group tables from table.
void walkMembers(VariableWorkspace* ws, VariableTable* table, const VariableName& name,
                 VariableCell*& cell, int32_t& kind) {
  for (int i = 0; i < name.count && engineStatus().statusCode.isBlank(); ++i) {
    const int32_t part = name.parts[static_cast<size_t>(i)];
    VariableTableBlock* block = nullptr;
    int position = 0;
    int32_t found = 0;
    if (table) lookupTableKey(part, *table, block, position, found);
    cell = cellOf(ws, found);
    if (!cell) {
      reportUndefinedVariablePart(part);
      return;
    }
    kind = variableKindOfPart(part);
    if (i + 1 == name.count) return;
    if (kind != kGroupVariable) {
      engineStatus().statusCode.set(status::UIVTYP);
      return;
    }
    table = &cell->members;
  }
}

// The whole name looked up as a mode-0 read of the workspace.
void lookupWhole(VariableWorkspace* ws, const VariableName& name, VariableCell*& cell,
                 int32_t& kind) {
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t found = 0;
  kind = name.kind;
  lookupVariableCell(ws, name, 0, block, position, found);
  if (!engineStatus().statusCode.isBlank()) return;
  cell = cellOf(ws, found);
  if (!cell) reportUndefinedVariable(name, name.count);
}

// Shared frame of the typed getters: the member when it has the kind asked
// for; otherwise null, with "UIVTYP" set when it has another kind.
VariableCell* memberOfKind(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                           int32_t want) {
  VariableCell* cell = nullptr;
  int32_t kind = 0;
  getMemberValue(ws, table, field, cell, kind);
  if (!engineStatus().statusCode.isBlank() || !cell) return nullptr;
  if (kind == want) return cell;
  engineStatus().statusCode.set(status::UIVTYP);
  return nullptr;
}

void clearStatusWord() { engineStatus().statusCode.clear(); }

int16_t copyText(const std::string& text, char* out, int capacity) {
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(capacity, 0)));
  if (n) std::memcpy(out, text.data(), n);
  return static_cast<int16_t>(std::min<size_t>(n, 32767));
}

// The cell a setter writes to, created in the group when missing and
// allowed; null with the status otherwise.
VariableCell* memberForWrite(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                             bool create) {
  VariableName name;
  if (!parseField(field, name)) return nullptr;
  const int32_t part = name.parts[0];
  if (!ws || !table || table->empty()) {
    reportUndefinedVariablePart(part);
    return nullptr;
  }
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupTableKey(part, *table, block, position, cell);
  if (cell) return cellOf(ws, cell);
  if (!create) {
    reportUndefinedVariablePart(part);
    return nullptr;
  }
  VariableStore& store = variableStoreOf(*ws);
  cell = allocateCell(store);
  // The page comes first so that no entry ever names a cell without one.
  if (!engineStatus().statusCode.isBlank() || !ensureCellPage(store, cell)) return nullptr;
  insertTableEntry(part, *table, block, position, cell);
  return cellOf(ws, cell);
}

}  // namespace

void getMemberValue(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                    VariableCell*& cell, int32_t& kind) {
  cell = nullptr;
  kind = kNumberVariable;
  VariableName name;
  if (!parseField(field, name)) return;
  if (table)
    walkMembers(ws, table, name, cell, kind);
  else
    lookupWhole(ws, name, cell, kind);
  if (!engineStatus().statusCode.isBlank()) cell = nullptr;
}

void getMemberNumber(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                     float& out) {
  const VariableCell* cell = memberOfKind(ws, table, field, kNumberVariable);
  out = cell ? cell->number : 0.0f;
}

int getMemberFloat(VariableWorkspace* ws, VariableTable* table, std::string_view field, float& out) {
  getMemberNumber(ws, table, field, out);
  const bool ok = engineStatus().statusCode.isBlank();
  clearStatusWord();
  if (!ok) out = 0.0f;
  return ok ? 1 : 0;
}

float getMemberNumberOr0(VariableWorkspace* ws, VariableTable* table, std::string_view field) {
  float value = 0.0f;
  getMemberFloat(ws, table, field, value);
  return value;
}

int getMemberInt(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                 int16_t& out) {
  out = 0;
  if (!engineStatus().statusCode.isBlank()) return 0;
  float value = 0.0f;
  getMemberNumber(ws, table, field, value);
  if (!engineStatus().statusCode.isBlank()) return 0;
  if (std::isnan(value)) value = 0.0f;
  // Clamped first: a float out of the 32-bit range cannot be converted.
  const double rounded = std::clamp(static_cast<double>(value) + 0.5, -2147483648.0, 2147483647.0);
  out = static_cast<int16_t>(static_cast<int32_t>(rounded));
  return out;
}

int hasMemberNumber(VariableWorkspace* ws, VariableTable* table, std::string_view field) {
  const bool number = memberOfKind(ws, table, field, kNumberVariable) != nullptr;
  clearStatusWord();
  return number ? 1 : 0;
}

void getMemberString(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                     char* out, int capacity, int16_t& length) {
  const VariableCell* cell = memberOfKind(ws, table, field, kTextVariable);
  length = cell && out ? copyText(cell->text, out, capacity) : 0;
}

int getMemberText(VariableWorkspace* ws, VariableTable* table, std::string_view field, char* out,
                  int capacity, int16_t& length) {
  getMemberString(ws, table, field, out, capacity, length);
  const bool ok = engineStatus().statusCode.isBlank();
  clearStatusWord();
  if (!ok) length = 0;
  return ok ? 1 : 0;
}

void getMemberStringStd(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                        std::string& out) {
  const VariableCell* cell = memberOfKind(ws, table, field, kTextVariable);
  out = cell ? cell->text : std::string();
}

int getMemberTextStd(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                     std::string& out) {
  getMemberStringStd(ws, table, field, out);
  const bool ok = engineStatus().statusCode.isBlank();
  clearStatusWord();
  if (!ok) out.clear();
  return ok ? 1 : 0;
}

void getMemberGroup(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                    VariableTable*& out) {
  VariableCell* cell = memberOfKind(ws, table, field, kGroupVariable);
  out = cell ? &cell->members : nullptr;
}

VariableTable* getMemberTable(VariableWorkspace* ws, VariableTable* table, std::string_view field) {
  size_t n = 0;
  while (n < field.size() && static_cast<unsigned char>(field[n]) >= '!') ++n;
  if (n > kMemberFieldSize) return nullptr;
  VariableTable* members = nullptr;
  getMemberGroup(ws, table, field, members);
  clearStatusWord();
  return members;
}

void setMemberNumber(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                     float value) {
  if (VariableCell* cell = memberForWrite(ws, table, field, true)) cell->number = value;
}

void setMemberString(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                     const char* text, int length) {
  VariableCell* cell = memberForWrite(ws, table, field, true);
  if (!cell) return;
  if (text && length > 0)
    cell->text.assign(text, static_cast<size_t>(std::min(length, 32767)));
  else
    cell->text = std::string();
}

void setExistingMemberNumber(VariableWorkspace* ws, VariableTable* table, std::string_view field,
                             float value) {
  VariableCell* cell = memberForWrite(ws, table, field, false);
  if (cell && engineStatus().statusCode.isBlank()) cell->number = value;
}

bool formatPrefixName(char letter, int n, std::array<char, kMemberFieldSize>& out) {
  out.fill(' ');
  const std::string digits = std::to_string(n);
  if (digits.size() + 2 > out.size()) return false;
  out[0] = letter;
  std::copy(digits.begin(), digits.end(), out.begin() + 1);
  out[digits.size() + 1] = '.';
  return true;
}

}  // namespace engine
