/*
 * Routes one selection command code to the routine that carries it out; the outcome is left in the
 * engine status. TRAnsform and plain deletes are handed over first, before the checks made here on
 * workspace, view and root. SIDE and GRAIN share one routine that turns whole sections. GROUP and
 * deletes with GROUP come last, because they are refused while the view's target cursor has a
 * depth above 0.
 */
#include "engine/item_commands/selection_driver.h"

#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/item_commands/delete_commands.h"
#include "engine/item_commands/group_commands.h"
#include "engine/item_commands/image_use_hold.h"
#include "engine/item_commands/section_turns.h"
#include "engine/item_commands/transform_commands.h"
#include "engine/layers/part_boxes.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kSheetLayoutMode = 3;

void turnWholeSections(EngineGlobals& g, EngineContext* workspace, EngineView* view, bool side, int part) {
  const Transform2D t = side ? sideTransform(workspace) : grainTransform(workspace, part);
  if (!g.statusCode.isBlank()) return;
  bool layoutSection = false;
  const std::vector<FoundItemList> entries = wholeSectionSelection(workspace, part, &layoutSection);
  SelectionPictureUses pictures;
  // All entries are held before the first turn, so a picture shown by several of them keeps its
  // extra use until the last one is turned.
  for (const FoundItemList& entry : entries) pictures.holdRange(entry.section, entry.first, entry.last);
  for (const FoundItemList& entry : entries) turnFoundRange(workspace, entry, t);
  if (!side) givePartsTheirGrain(workspace, entries, part);
  // Copied after the turns, so the view follows the current section as they left it.
  if (view) copySectionCursor(workspace->currentSection, &view->targetCursor);
  const bool sheet = side && workspace->mode == kSheetLayoutMode;
  if (sheet) reverseRubberOutlines(workspace);
  if (sheet || layoutSection) refreshPartBoxes(workspace, view, 1);
  pictures.release();
}

bool isDelete(CommandCode command) {
  return command == commandCodeOf("DL") || command == commandCodeOf("DELete") || command == commandCodeOf("DELETEH");
}

}  // namespace

void runSelectionCommand(EngineContext* workspace, EngineView* view, CommandCode command, int part) {
  EngineGlobals& g = engineGlobals();
  const CommandCall call{command, workspace, view, 0};
  if (command == commandCodeOf("TRAnsform")) return transformSelection(call);
  // Read before the delete test, because the option decides whether items or sub-sections are
  // deleted.
  const bool groups = optionGivenBySpelling(g, "GROUP");
  if (isDelete(command) && !groups) return deleteItemsCommand(call);
  CommandFilterReset reset;
  if (workspace == nullptr || view == nullptr || workspace->root == nullptr) return g.statusCode.set(status::UWSCUR);
  const bool side = command == commandCodeOf("SIDE");
  if (side || command == commandCodeOf("GRAIN")) return turnWholeSections(g, workspace, view, side, part);
  if (view->targetCursor.depth > 0) return g.statusCode.set(status::UWSWRT);
  // GROUP with a part other than 0 matches neither branch and ends in UICSYS, like an unknown
  // code.
  if (command == commandCodeOf("GROUP") && part == 0) moveIntoGroup(g, workspace, view);
  else if (isDelete(command)) deleteGroups(g, workspace, view);
  else g.statusCode.set(status::UICSYS);
}

}  // namespace engine
