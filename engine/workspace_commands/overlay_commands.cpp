#include "engine/workspace_commands/overlay_commands.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/item_commands/item_collection.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kOptionOneup = 183;
constexpr int kOptionPosition = 205;
constexpr int kOptionType = 278;
constexpr size_t kPositionLength = 131;
constexpr const char* kOneupTemplate = "NEWDESDOC.XRQ";

// What a target path gives the moved lines; pointage -1 leaves it.
struct TargetRule {
  const char* word;
  int16_t type;
  int16_t pointage;
};
constexpr TargetRule kTargetRules[] = {
    {"DIE:FIXED", 12, 2}, {"DIE:HAN", 12, 2},     {"DIE:BAL", 1, 2},    {"FSTRIP:GEOM", 95, 2},
    {"MSTRIP:GEOM", 92, 2}, {"STRIP", 93, -1}, {"DIE:RHOLE", 12, 2},
};

std::string upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// What the moved lines get.
struct LineMarks {
  bool setType = false;
  bool setPointage = false;
  int16_t type = 0;
  int16_t pointage = 0;
};

// The command's items, taken out of their places (lines, arcs and Beziers
// marked), the section wrappers dropped; null when there are none.
ItemListPtr collectParamItems(EngineGlobals& g, const LineMarks& marks) {
  std::vector<ItemListSelection> lists;
  findItemLists(g, false, kCollectFiltered, identityTransform(), lists);
  if (!g.statusCode.isBlank()) return nullptr;
  ItemListPtr collected;
  for (ItemListSelection& selection : lists) {
    Item* item = selection.copies.release();
    while (item) {
      Item* next = item->next;
      item->next = nullptr;
      if (item->kind == ItemKind::End || item->kind == ItemKind::Section) {
        freeItem(&item);
      } else {
        if (LineItem* line = asLine(item)) {
          if (marks.setType) line->typeCode = marks.type;
          if (marks.setPointage) line->pointage = marks.pointage;
        } else if (BezierItem* curve = asBezier(item)) {
          if (marks.setType) curve->typeCode = marks.type;
          if (marks.setPointage) curve->pointage = marks.pointage;
        }
        appendItem(collected.head(), item);
      }
      item = next;
    }
  }
  return collected;
}

// A plain file name: no folder, no drive, not "." or "..".
bool plainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\:") == std::string::npos;
}

// Without ONEUP the target alone decides the lines' type and pointage.
void moveToPosition(EngineGlobals& g, EngineContext* workspace, const std::string& path) {
  LineMarks marks;
  for (const TargetRule& rule : kTargetRules) {
    if (path.find(rule.word) == std::string::npos) continue;
    marks.setType = true;
    marks.type = rule.type;
    marks.setPointage = rule.pointage >= 0;
    marks.pointage = rule.pointage;
    break;
  }
  ItemListPtr items = collectParamItems(g, marks);
  if (!g.statusCode.isBlank() || !items) return;
  ItemTreeNode* target = ensureSectionPathNode(workspace, workspace->root, path, false, 0, 0);
  if (!target) return;
  const int16_t before = lastItemNumber(target);
  if (workspace->undo.recording != 0 && before > 0) recordUndoItemOf(workspace, target, 1, before, true, true);
  Item* list = items.release();
  if (!renumberSectionItems(workspace, &list, target)) {
    ItemListPtr kept(list);  // the section stays as it was; the copies go
    return;
  }
  if (workspace->undo.recording != 0)
    recordUndoItemOf(workspace, target, 1, lastItemNumber(target), false, false);
}

}  // namespace

void moveOverlayCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  LineMarks marks;  // for the one-up's items
  if (optionPresent(g, kOptionType)) {
    if (!getCountParam(g, kOptionType, marks.type)) return;
    marks.setType = true;
  }
  if (optionPresent(g, kOptionPointage)) {
    if (!getPointageParam(g, marks.pointage)) return;
    marks.setPointage = true;
  }
  const bool oneup = optionPresent(g, kOptionOneup);
  const bool position = optionPresent(g, kOptionPosition);
  if (!oneup && !position) return (void)g.statusCode.set(status::UIDMIS);
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  std::string path;
  if (position) {
    textParamToString(g, kOptionPosition, path);
    path = upper(path.substr(0, kPositionLength));
  }
  if (!oneup) {
    // The single-knife target needs the one-ups' placed boxes: not in this edition.
    if (path == "SINGLE KNIFE") return (void)g.statusCode.set(status::UICSYS);
    return moveToPosition(g, workspace, path);
  }
  std::string name;
  textParamToString(g, kOptionOneup, name);
  name = upper(name);
  if (position) return (void)g.statusCode.set(status::UICSYS);  // into a layer of a one-up: not in this edition
  if (!plainFileName(name)) return (void)g.statusCode.set(status::UFANAM);
  std::string found;
  std::error_code error;
  if (platform::findFileAlongSearchPath(name, platform::kSearchWorkspace, found) ||
      std::filesystem::exists(name, error))
    return (void)g.statusCode.set(status::UFAEXT);
  if (!platform::findFileAlongSearchPath(kOneupTemplate, platform::kSearchWorkspace, found))
    return (void)g.statusCode.set(status::UFANEX);
  // Writing the new one-up design from the template (its items marked as
  // TYPe and POIntage ask) is not in this edition.
  (void)marks;
  g.statusCode.set(status::UICSYS);
}

void addOverlayCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("MOVEOVER")), &moveOverlayCommand);
}

}  // namespace engine
