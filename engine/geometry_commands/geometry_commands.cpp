/*
 * Connects the geometry commands with the dispatcher and the split of stored items with the
 * command that is running. addGeometryCommandHandlers fills the command table, partly with
 * handlers set here and partly through the add functions of the command groups.
 * addSplitCommandHooks hands over four small functions, through which the splitting code can ask
 * about the running command, store a piece and draw it without depending on the geometry commands
 * itself.
 */
#include "engine/geometry_commands/geometry_commands.h"

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/design_geometry/section_item_split.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry_commands/adjust_commands.h"
#include "engine/geometry_commands/annotation_commands.h"
#include "engine/geometry_commands/bleed_command.h"
#include "engine/geometry_commands/blend_commands.h"
#include "engine/geometry_commands/coating_command.h"
#include "engine/geometry_commands/construction_commands.h"
#include "engine/geometry_commands/dimension_commands.h"
#include "engine/geometry_commands/dimension_defaults.h"
#include "engine/geometry_commands/follow_commands.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/geometry_commands/intersect_command.h"
#include "engine/geometry_commands/item_end_commands.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/look_commands.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/geometry_commands/offset_commands.h"
#include "engine/geometry_commands/order_commands.h"
#include "engine/geometry_commands/panel_command.h"
#include "engine/geometry_commands/placeholder_command.h"
#include "engine/geometry_commands/repeated_instances.h"
#include "engine/geometry_commands/shape_commands.h"
#include "engine/geometry_commands/gap_type_command.h"
#include "engine/geometry_commands/smooth_command.h"
#include "engine/geometry_commands/text_commands.h"
#include "engine/geometry_commands/trim_commands.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

// Fits runImpliedDrawing to the handler signature. The call is not used, because the drawing code
// reads the options and the current view from the engine's globals.
void impliedDrawingHandler(const CommandCall&) {
  runImpliedDrawing();
}

}  // namespace

namespace {

// What a split of a stored item asks of the command that runs.
bool splitCommandRunning() {
  // The code is compared at the moment of the call, so the answer follows the command being run
  // and not the one that was active when the hooks were added.
  return engineGlobals().commandCode == commandCodeOf("SPLIT");
}

bool splitItemRefGiven() {
  return optionPresent(engineGlobals(), kOptionItemRef);
}

bool storeSplitPieceByItemRef(Item* piece) {
  // The answer is whether a number was obtained; a null result from allocItemNumber tells the
  // split that the piece was not stored.
  return allocItemNumber(nullptr, true, piece) != nullptr;
}

void drawSplitItem(ItemTreeNode* section, int16_t number) {
  EngineView* view = currentView();
  // Without a current view there is nothing to draw on, and the split goes on without an error.
  if (!view) return;
  SectionCursor cursor;
  initSectionCursor(section, &cursor);
  // Giving the same number as first and last limits the drawing to this one entry of the section.
  drawNewItemsInView(view, cursor, number, number);
}

}  // namespace

// Sets the four hooks and leaves other fields of the record as they are. The functions keep no
// state of their own, so the record may be filled again without harm.
void addSplitCommandHooks(SplitCommandHooks& split) {
  split.splitRunning = &splitCommandRunning;
  split.itemRefGiven = &splitItemRefGiven;
  split.storeByItemRef = &storeSplitPieceByItemRef;
  split.drawItem = &drawSplitItem;
}

// The table is filled by slot: commandCodeOf turns a command's name into its code and handlerSlot
// turns the code into the place in the table. A new command needs its entry here or in one of the
// group functions, or the dispatcher has no handler from this module for it.
void addGeometryCommandHandlers(CommandHandlers& table) {
  // Implied drawing has a code constant of its own instead of a name to look up.
  table.set(handlerSlot(kImpliedDrawCommand), &impliedDrawingHandler);
  table.set(handlerSlot(commandCodeOf("BDEfault")), &setDimensionDefaults);
  table.set(handlerSlot(commandCodeOf("CDEfault")), &setConstructionDefaults);
  table.set(handlerSlot(commandCodeOf("FORmat")), &setNumberFormat);
  table.set(handlerSlot(commandCodeOf("BLEED")), &bleedCommand);
  table.set(handlerSlot(commandCodeOf("VARNISH")), &varnishCommand);
  table.set(handlerSlot(commandCodeOf("PANEL")), &panelCommand);
  table.set(handlerSlot(commandCodeOf("PLACEHOLD")), &placeholdCommand);
  table.set(handlerSlot(commandCodeOf("PANELMOVE")), &panelMoveCommand);
  table.set(handlerSlot(commandCodeOf("PANELSEQ")), &panelSeqCommand);
  table.set(handlerSlot(commandCodeOf("FILLPANEL")), &fillPanelCommand);
  addMergeCommandHandlers(table);
  addAdjustCommandHandlers(table);
  addBlendCommandHandlers(table);
  addIntersectCommandHandler(table);
  addTrimCommandHandlers(table);
  addRepeatedInstanceHandlers(table);
  addAnnotationCommandHandlers(table);
  addTextCommandHandlers(table);
  addDimensionCommandHandlers(table);
  addShapeCommandHandlers(table);
  addOffsetCommandHandlers(table);
  addConstructionCommandHandlers(table);
  addItemEndCommandHandlers(table);
  addOrderCommandHandlers(table);
  addSmoothCommandHandler(table);
  addGapTypeCommandHandler(table);
  table.set(handlerSlot(commandCodeOf("FOLlow")), &followCommand);
  table.set(handlerSlot(commandCodeOf("MFOLLOW")), &multiFollowCommand);
  table.set(handlerSlot(commandCodeOf("LOOK")), &lookCommand);
  table.set(handlerSlot(commandCodeOf("LOOKSRULE")), &lookRuleCommand);
}

}  // namespace engine
