#include "engine/geometry_commands/geometry_commands.h"

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/design_geometry/section_item_split.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry_commands/adjust_commands.h"
#include "engine/geometry_commands/bleed_command.h"
#include "engine/geometry_commands/coating_command.h"
#include "engine/geometry_commands/dimension_defaults.h"
#include "engine/geometry_commands/follow_commands.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/look_commands.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/geometry_commands/panel_command.h"
#include "engine/geometry_commands/placeholder_command.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

void impliedDrawingHandler(const CommandCall&) {
  runImpliedDrawing();
}

}  // namespace

namespace {

// What a split of a stored item asks of the command that runs.
bool splitCommandRunning() {
  return engineGlobals().commandCode == commandCodeOf("SPLIT");
}

bool splitItemRefGiven() {
  return optionPresent(engineGlobals(), kOptionItemRef);
}

bool storeSplitPieceByItemRef(Item* piece) {
  return allocItemNumber(nullptr, true, piece) != nullptr;
}

void drawSplitItem(ItemTreeNode* section, int16_t number) {
  EngineView* view = currentView();
  if (!view) return;
  SectionCursor cursor;
  initSectionCursor(section, &cursor);
  drawNewItemsInView(view, cursor, number, number);
}

}  // namespace

void installGeometryCommandHandlers() {
  SplitCommandHooks split;
  split.splitRunning = &splitCommandRunning;
  split.itemRefGiven = &splitItemRefGiven;
  split.storeByItemRef = &storeSplitPieceByItemRef;
  split.drawItem = &drawSplitItem;
  installSplitCommandHooks(split);
  installCommandHandler(handlerSlot(kImpliedDrawCommand), &impliedDrawingHandler);
  installCommandHandler(handlerSlot(commandCodeOf("BDEfault")), &dimensionDefaultsCommand);
  installCommandHandler(handlerSlot(commandCodeOf("BLEED")), &bleedCommand);
  installCommandHandler(handlerSlot(commandCodeOf("VARNISH")), &varnishCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PANEL")), &panelCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PLACEHOLD")), &placeholdCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PANELMOVE")), &panelMoveCommand);
  installCommandHandler(handlerSlot(commandCodeOf("PANELSEQ")), &panelSeqCommand);
  installCommandHandler(handlerSlot(commandCodeOf("FILLPANEL")), &fillPanelCommand);
  installMergeCommandHandlers();
  installAdjustCommandHandlers();
  installCommandHandler(handlerSlot(commandCodeOf("FOLlow")), &followCommand);
  installCommandHandler(handlerSlot(commandCodeOf("MFOLLOW")), &multiFollowCommand);
  installCommandHandler(handlerSlot(commandCodeOf("LOOK")), &lookCommand);
  installCommandHandler(handlerSlot(commandCodeOf("LOOKSRULE")), &lookRuleCommand);
}

}  // namespace engine
