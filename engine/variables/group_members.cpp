#include "engine/variables/group_members.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/status_word.h"
#include "engine/parser/parser_state.h"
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
bool parseField(const VariableWorkspace* ws, platform::StatusWord& status, std::string_view field,
                VariableName& name) {
  const std::string_view text = fieldText(field);
  parseVariableName(*recordsOf(ws).parser, status, text, 1, static_cast<int>(text.size()), name);
  if (text.empty() && status.isBlank()) status.set(status::UIDMIS);
  return status.isBlank();
}

VariableCell* cellOf(VariableWorkspace* ws, int32_t cell) {
  return ws && cell ? cellAt(variableStoreOf(*ws), cell) : nullptr;
}

// Walks the parts of the name through the group tables from table.
void walkMembers(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                 const VariableName& name, VariableCell*& cell, int32_t& kind) {
  for (int i = 0; i < name.count && status.isBlank(); ++i) {
    const int32_t part = name.parts[static_cast<size_t>(i)];
    VariableTableBlock* block = nullptr;
    int position = 0;
    int32_t found = 0;
    if (table) lookupTableKey(part, *table, block, position, found);
    cell = cellOf(ws, found);
    if (!cell) {
      reportUndefinedVariablePart(ws, status, part);
      return;
    }
    kind = variableKindOfPart(part);
    if (i + 1 == name.count) return;
    if (kind != kGroupVariable) {
      status.set(status::UIVTYP);
      return;
    }
    table = &cell->members;
  }
}

// The whole name looked up as a mode-0 read of the workspace.
void lookupWhole(VariableWorkspace* ws, platform::StatusWord& status, const VariableName& name,
                 VariableCell*& cell, int32_t& kind) {
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t found = 0;
  kind = name.kind;
  lookupVariableCell(ws, status, name, 0, block, position, found);
  if (!status.isBlank()) return;
  cell = cellOf(ws, found);
  if (!cell) reportUndefinedVariable(ws, status, name, name.count);
}

// Shared frame of the typed getters: the member when it has the kind asked
// for; otherwise null, with "UIVTYP" set when it has another kind.
VariableCell* memberOfKind(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                           std::string_view field, int32_t want) {
  VariableCell* cell = nullptr;
  int32_t kind = 0;
  getMemberValue(ws, status, table, field, cell, kind);
  if (!status.isBlank() || !cell) return nullptr;
  if (kind == want) return cell;
  status.set(status::UIVTYP);
  return nullptr;
}

void clearStatusWord(platform::StatusWord& status) {
  status.clear();
}

int16_t copyText(const std::string& text, char* out, int capacity) {
  const size_t n = std::min(text.size(), static_cast<size_t>(std::max(capacity, 0)));
  if (n) std::memcpy(out, text.data(), n);
  return static_cast<int16_t>(std::min<size_t>(n, 32767));
}

// The cell a setter writes to, created in the group when missing and
// allowed; null with the status otherwise.
VariableCell* memberForWrite(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                             std::string_view field, bool create) {
  VariableName name;
  if (!parseField(ws, status, field, name)) return nullptr;
  const int32_t part = name.parts[0];
  if (!ws || !table || table->empty()) {
    reportUndefinedVariablePart(ws, status, part);
    return nullptr;
  }
  VariableTableBlock* block = nullptr;
  int position = 0;
  int32_t cell = 0;
  lookupTableKey(part, *table, block, position, cell);
  if (cell) return cellOf(ws, cell);
  if (!create) {
    reportUndefinedVariablePart(ws, status, part);
    return nullptr;
  }
  VariableStore& store = variableStoreOf(*ws);
  cell = allocateCell(store, status);
  // The page comes first so that no entry ever names a cell without one.
  if (!status.isBlank() || !ensureCellPage(store, status, cell)) return nullptr;
  insertTableEntry(part, *table, block, position, cell);
  return cellOf(ws, cell);
}

}  // namespace

void getMemberValue(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                    std::string_view field, VariableCell*& cell, int32_t& kind) {
  cell = nullptr;
  kind = kNumberVariable;
  VariableName name;
  if (!parseField(ws, status, field, name)) return;
  if (table)
    walkMembers(ws, status, table, name, cell, kind);
  else
    lookupWhole(ws, status, name, cell, kind);
  if (!status.isBlank()) cell = nullptr;
}

void getMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, float& out) {
  const VariableCell* cell = memberOfKind(ws, status, table, field, kNumberVariable);
  out = cell ? cell->number : 0.0f;
}

int getMemberFloat(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                   std::string_view field, float& out) {
  getMemberNumber(ws, status, table, field, out);
  const bool ok = status.isBlank();
  clearStatusWord(status);
  if (!ok) out = 0.0f;
  return ok ? 1 : 0;
}

float getMemberNumberOr0(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                         std::string_view field) {
  float value = 0.0f;
  getMemberFloat(ws, status, table, field, value);
  return value;
}

int getMemberInt(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                 std::string_view field, int16_t& out) {
  out = 0;
  if (!status.isBlank()) return 0;
  float value = 0.0f;
  getMemberNumber(ws, status, table, field, value);
  if (!status.isBlank()) return 0;
  if (std::isnan(value)) value = 0.0f;
  // Clamped first: a float out of the 32-bit range cannot be converted.
  const double rounded = std::clamp(static_cast<double>(value) + 0.5, -2147483648.0, 2147483647.0);
  out = static_cast<int16_t>(static_cast<int32_t>(rounded));
  return out;
}

int hasMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                    std::string_view field) {
  const bool number = memberOfKind(ws, status, table, field, kNumberVariable) != nullptr;
  clearStatusWord(status);
  return number ? 1 : 0;
}

void getMemberString(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, char* out, int capacity, int16_t& length) {
  const VariableCell* cell = memberOfKind(ws, status, table, field, kTextVariable);
  length = cell && out ? copyText(cell->text, out, capacity) : 0;
}

int getMemberText(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                  std::string_view field, char* out, int capacity, int16_t& length) {
  getMemberString(ws, status, table, field, out, capacity, length);
  const bool ok = status.isBlank();
  clearStatusWord(status);
  if (!ok) length = 0;
  return ok ? 1 : 0;
}

void getMemberStringStd(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                        std::string_view field, std::string& out) {
  const VariableCell* cell = memberOfKind(ws, status, table, field, kTextVariable);
  out = cell ? cell->text : std::string();
}

int getMemberTextStd(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, std::string& out) {
  getMemberStringStd(ws, status, table, field, out);
  const bool ok = status.isBlank();
  clearStatusWord(status);
  if (!ok) out.clear();
  return ok ? 1 : 0;
}

void getMemberGroup(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                    std::string_view field, VariableTable*& out) {
  VariableCell* cell = memberOfKind(ws, status, table, field, kGroupVariable);
  out = cell ? &cell->members : nullptr;
}

VariableTable* getMemberTable(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                              std::string_view field) {
  size_t n = 0;
  while (n < field.size() && static_cast<unsigned char>(field[n]) >= '!') ++n;
  if (n > kMemberFieldSize) return nullptr;
  VariableTable* members = nullptr;
  getMemberGroup(ws, status, table, field, members);
  clearStatusWord(status);
  return members;
}

void setMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, float value) {
  if (VariableCell* cell = memberForWrite(ws, status, table, field, true)) cell->number = value;
}

void setMemberString(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                     std::string_view field, const char* text, int length) {
  VariableCell* cell = memberForWrite(ws, status, table, field, true);
  if (!cell) return;
  if (text && length > 0)
    cell->text.assign(text, static_cast<size_t>(std::min(length, 32767)));
  else
    cell->text = std::string();
}

void setExistingMemberNumber(VariableWorkspace* ws, platform::StatusWord& status, VariableTable* table,
                             std::string_view field, float value) {
  VariableCell* cell = memberForWrite(ws, status, table, field, false);
  if (cell && status.isBlank()) cell->number = value;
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
