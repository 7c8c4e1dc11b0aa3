#include "engine/variables/variable_copy.h"

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// A value read out of the store, with a group's members below it.
struct CopiedValue {
  int32_t key = 0;  // packed part (magnitude) of a member
  int32_t kind = kNumberVariable;
  float number = 0.0f;
  std::string text;
  std::vector<CopiedValue> members;
};

bool statusBlank() { return engineStatus().statusCode.isBlank(); }

void readMembers(const VariableStore& store, const VariableTable& table, CopiedValue& out) {
  for (const VariableTableBlock* b = table.first(); b; b = b->next.get()) {
    for (int i = 0; i < b->count; ++i) {
      CopiedValue member;
      member.key = b->keys[static_cast<size_t>(i)];
      member.kind = variableKindOfPart(member.key);
      if (const VariableCell* cell = cellAt(store, b->cells[static_cast<size_t>(i)])) {
        member.number = cell->number;
        member.text = cell->text;
        if (member.kind == kGroupVariable) readMembers(store, cell->members, member);
      }
      out.members.push_back(std::move(member));
    }
  }
}

// Reads the source; false with the status when it cannot be read.
bool readSource(VariableWorkspace* ws, const VariableName& name, CopiedValue& out) {
  out.kind = name.kind;
  if (name.kind == kNumberVariable) {
    getNumberVariablePath(ws, name, out.number);
  } else if (name.kind == kTextVariable) {
    getStringVariablePathStd(ws, name, out.text);
  } else {
    VariableTable* table = nullptr;
    findVariableTable(ws, name, table);
    if (statusBlank() && table && ws) readMembers(variableStoreOf(*ws), *table, out);
  }
  return statusBlank();
}

void writeValue(VariableWorkspace* ws, const VariableName& name, const CopiedValue& value,
                int createMode);

void writeGroup(VariableWorkspace* ws, const VariableName& name, const CopiedValue& value,
                int createMode) {
  VariableTable* table = nullptr;
  findVariableEntry(ws, name, table);
  if (!table) {
    clearStatus(engineStatus());
    createVariablePath(ws, name);
  }
  if (!statusBlank()) return;
  if (!value.members.empty() && name.count >= 6) {
    engineStatus().statusCode.set(status::UIVLNG);
    return;
  }
  for (const CopiedValue& member : value.members) {
    VariableName child = name;
    child.parts[static_cast<size_t>(name.count)] = -member.key;
    child.count = static_cast<int16_t>(name.count + 1);
    child.relative = name.relative;
    child.kind = member.kind;
    writeValue(ws, child, member, createMode);
    if (!statusBlank()) return;
  }
}

void writeValue(VariableWorkspace* ws, const VariableName& name, const CopiedValue& value,
                int createMode) {
  if (value.kind == kNumberVariable) {
    setNumberVariablePath(ws, name, createMode, value.number);
  } else if (value.kind == kTextVariable) {
    setStringVariablePath(ws, name, createMode, value.text.data(), static_cast<int>(value.text.size()));
  } else {
    writeGroup(ws, name, value, createMode);
  }
}

void copyBetween(VariableWorkspace* from, VariableWorkspace* to, const VariableName& source,
                 int createMode, const VariableName& target) {
  if (!from || !to) {
    engineStatus().statusCode.set(status::UWSCUR);
    return;
  }
  if (source.kind != target.kind) {
    engineStatus().statusCode.set(status::UIVTYP);
    return;
  }
  CopiedValue value;
  if (readSource(from, source, value)) writeValue(to, target, value, createMode);
}

}  // namespace

void copyVariablePath(VariableWorkspace* ws, const VariableName& source, int createMode,
                      const VariableName& target) {
  copyBetween(ws, ws, source, createMode, target);
}

void copyVariableBetweenWorkspaces(VariableWorkspace* from, VariableWorkspace* to,
                                   const VariableName& source, const VariableName& target) {
  copyBetween(from, to, source, 0, target);
}

void copyAllVariables(VariableWorkspace* from, VariableWorkspace* to) {
  if (!from || !to || from == to) return;
  const platform::StatusWord saved = engineStatus().statusCode;
  std::vector<int32_t> keys;
  for (const VariableTableBlock* b = variableStoreOf(*from).root.first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i) keys.push_back(b->keys[static_cast<size_t>(i)]);
  for (int32_t key : keys) {
    VariableName name;
    name.parts[0] = -key;
    name.count = 1;
    name.kind = variableKindOfPart(key);
    clearStatus(engineStatus());
    copyBetween(from, to, name, 1, name);
  }
  engineStatus().statusCode = saved;
}

bool copyVariableByName(VariableWorkspace* ws, std::string_view from, std::string_view to) {
  platform::StatusWord& status = engineStatus().statusCode;
  const platform::StatusWord before = status;
  status.clear();
  VariableName source;
  VariableName target;
  parseVariableName(from, 1, static_cast<int>(from.size()), source);
  parseVariableName(to, 1, static_cast<int>(to.size()), target);
  if (status.isBlank()) copyVariablePath(ws, source, 1, target);
  const bool ok = status.isBlank();
  status = before;
  return ok;
}

bool copyVariableByNameBetween(VariableWorkspace* from, VariableWorkspace* to, std::string_view fromName,
                               std::string_view toName) {
  if (!from || !to) return false;
  platform::StatusWord& status = engineStatus().statusCode;
  const platform::StatusWord before = status;
  status.clear();
  VariableName source;
  VariableName target;
  parseVariableName(fromName, 1, static_cast<int>(fromName.size()), source);
  parseVariableName(toName, 1, static_cast<int>(toName.size()), target);
  if (status.isBlank()) copyBetween(from, to, source, 1, target);
  const bool ok = status.isBlank();
  status = before;
  return ok;
}

}  // namespace engine
