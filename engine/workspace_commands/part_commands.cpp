#include "engine/workspace_commands/part_commands.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>

#include "engine/commands/command_filter.h"
#include "engine/commands/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/files/type_merge.h"
#include "engine/item_commands/group_commands.h"
#include "engine/layers/board_record.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

bool hasOption(const EngineGlobals& g, const char* spelling) {
  const int option = optionKeywordNumber(spelling);
  return option >= 0 && option != kNoOption && optionPresent(g, option);
}

int leadingCount(const EngineGlobals& g) {
  return optionPresent(g, kLeadingArgument) ? parameterSlot(g, kLeadingArgument).numberCount : 0;
}

float leadingNumber(const EngineGlobals& g, int k) {
  return numberAt(g, parameterSlot(g, kLeadingArgument).firstNumber + k);
}

std::string partVariable(int part, const char* member) {
  return "STDR.P" + std::to_string(part) + "." + member;
}

// Writes a number, defining the groups of a part variable when the store
// refuses for want of them.
bool writeNumber(EngineContext* workspace, const std::string& name, float value) {
  if (setNumberVariable(storeOf(workspace), name, value) == 1) return true;
  engineGlobals().statusCode.clear();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  defineVariable(storeOf(workspace), "STDR.");
  defineVariable(storeOf(workspace), name.substr(0, dot + 1));
  engineGlobals().statusCode.clear();
  return setNumberVariable(storeOf(workspace), name, value) == 1;
}

bool readNumber(EngineContext* workspace, const std::string& name, float& value) {
  const bool found = getNumberVariable(storeOf(workspace), name, value) == 1;
  engineGlobals().statusCode.clear();
  return found;
}

// The line-type codes of lines and curves outside the active parts (walking
// down from the node; part: the "P<n>" section the node lies in, 0 none).
void collectCodesOutsideActiveParts(EngineContext* workspace, const ItemTreeNode* node, int part,
                                    std::set<int>& outside) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    const Item* item = node->item;
    if (item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) &&
        (part == 0 || !partInActiveSet(workspace, part)))
      outside.insert(item->typeCode);
    return;
  }
  if (node->kind == kExternalNode) return;
  if (node->record) {
    const std::string_view name(node->record->name.data(), node->record->name.size());
    int n = 0;
    size_t k = 1;
    for (; name.size() > 1 && name[0] == 'P' && k < name.size() && name[k] >= '0' && name[k] <= '9'; ++k)
      n = std::min(n * 10 + (name[k] - '0'), kMaxPartNumber + 1);
    if (k > 1 && (k == name.size() || name[k] == ' ')) part = n;
  }
  collectCodesOutsideActiveParts(workspace, node->first, part, outside);
  collectCodesOutsideActiveParts(workspace, node->second, part, outside);
}

}  // namespace

void flipSideBevelTypes(EngineContext* workspace, bool halfNotched) {
  if (!workspace) return;
  EngineGlobals& g = engineGlobals();
  const platform::StatusWord kept = g.statusCode;
  float countValue = 0.0f;
  if (!readNumber(workspace, "TYPES.NTYPE", countValue)) return;
  // With a part filter only the types that no line outside its parts uses.
  std::set<int> outside;
  const bool filtered = workspace->activeParts.has_value();
  if (filtered) collectCodesOutsideActiveParts(workspace, workspace->root, 0, outside);
  const int count = static_cast<int>(std::floor(countValue + 0.5f));
  bool changed = false;
  for (int k = 1; k <= count; ++k) {
    const std::string group = "TYPES.TP" + std::to_string(k) + ".";
    float value = 0.0f;
    const bool bevel = (readNumber(workspace, group + "GENTP", value) && std::floor(value + 0.5f) == 13.0f) ||
                       isVariableDefined(storeOf(workspace), group + "SIDBEV") ||
                       (halfNotched && isVariableDefined(storeOf(workspace), group + "HNOTCH"));
    g.statusCode.clear();
    if (!bevel) continue;
    if (filtered) {
      float code = 0.0f;
      if (!readNumber(workspace, group + "TCODE", code) || outside.count(static_cast<int>(std::floor(code + 0.5f))))
        continue;
    }
    float width = 0.0f;
    if (!readNumber(workspace, group + "WIDTH", width)) continue;
    setVariableWithUndo(workspace, group + "WIDTH", -width);
    changed = true;
  }
  g.statusCode = kept;
  if (changed) reloadTypeTables(workspace);
}

void saveVariableForUndo(EngineContext* workspace, std::string_view name) {
  if (!workspace || workspace->undo.recording == 0) return;
  EngineGlobals& g = engineGlobals();
  VariableName parsed;
  parseVariableName(name, 1, static_cast<int>(name.size()), parsed);
  if (g.statusCode.isBlank()) saveUndoVariableOf(workspace, parsed);
  g.statusCode.clear();
}

bool setVariableWithUndo(EngineContext* workspace, std::string_view name, float value) {
  saveVariableForUndo(workspace, name);
  return writeNumber(workspace, std::string(name), value);
}

void grainCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const int given = leadingCount(g);
  if (given < 1) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  const int16_t first = parameterSlot(g, kLeadingArgument).firstNumber;
  int16_t direction = 0;
  if (!numberToCount(g, first, direction)) return;
  int current = 0;
  const int parts = readPartCount(workspace, current);
  int16_t part = 0;
  if (given >= 2 && parts > 0 && !numberToCount(g, int16_t(first + 1), part)) return;

  float designValue = 0.0f;
  const int designGrain =
      getNumberVariable(storeOf(workspace), "GRAIN", designValue) ? static_cast<int>(designValue) : 0;
  g.statusCode.clear();
  std::string target = "GRAIN";
  if (parts > 0 && part == 0) {
    if (designGrain > 0)
      for (int p = 1; p <= parts; ++p) {
        const std::string name = partVariable(p, "GRAIN");
        if (!isVariableDefined(storeOf(workspace), name)) writeNumber(workspace, name, float(designGrain));
        g.statusCode.clear();
      }
  } else if (parts > 0) {
    target = partVariable(part, "GRAIN");
    if (!isVariableDefined(storeOf(workspace), target)) writeNumber(workspace, target, float(designGrain));
    g.statusCode.clear();
  }
  if (!setVariableWithUndo(workspace, target, float(direction))) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UIVUND);
    return;
  }
  if (hasOption(g, "ROTate")) {
    groupOperationCommand(workspace, call.view, call.command, part);
    updatePartBoxes(workspace);
  }
}

void sideCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const bool negate = hasOption(g, "NEGate");
  const int own = leadingCount(g);
  int current = 0;
  const int parts = readPartCount(workspace, current);
  int board = 0;
  if (hasOption(g, "DN") && parts > 0) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("DN"));
    const float value = numberAt(g, slot.firstNumber);
    if (value > 0.0f) board = static_cast<int>(std::lround(value));
  }
  const std::string boardName = dieSideVariable(board);

  if (negate) {
    groupOperationCommand(workspace, call.view, call.command, 0);
    updatePartBoxes(workspace);
  }
  bool flipped = false;
  if (g.statusCode.isBlank() && own > 0 && !workspace->activeParts) {
    const int before = designSide(workspace);
    if (workspace->undo.recording != 0) {
      saveVariableForUndo(workspace, "SIDE");
      if (own > 1) saveVariableForUndo(workspace, boardName);
      g.statusCode.clear();
    }
    writeNumber(workspace, "SIDE", leadingNumber(g, 0));
    flipped = designSide(workspace) != before;
    if (own > 1) writeNumber(workspace, boardName, leadingNumber(g, 1));
  }
  if (!g.statusCode.isBlank()) return;
  if (negate && isVariableDefined(storeOf(workspace), "TYPES.NTYPE")) flipSideBevelTypes(workspace, true);
  g.statusCode.clear();
  if (own == 1 && flipped && workspace->mode == 1) {
    for (int p = 0; p <= parts; ++p) {
      if (p > 0 && isPartDeleted(workspace, p)) continue;
      const int code = boardSideCode(workspace, p);
      saveVariableForUndo(workspace, dieSideVariable(p));
      setDieSide(workspace, p, 1 - code == 1);
    }
  }
}

void installPartCommandHandlers() {
  installCommandHandler(handlerSlot(commandCodeOf("GRAIN")), &grainCommand);
  installCommandHandler(handlerSlot(commandCodeOf("SIDE")), &sideCommand);
}

}  // namespace engine
