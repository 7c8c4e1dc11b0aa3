/*
 * Fills the dispatcher's command table with the handlers for item commands. Nothing is run here:
 * each command word is turned into a code, the code into a table slot, and the handler's address
 * is put in that slot. Families of commands are left to their own registration functions, which
 * receive the same table, while the remaining commands are entered one by one.
 */
#include "engine/item_commands/item_commands.h"

#include "engine/dispatch/dispatcher.h"
#include "engine/item_commands/bridge_edit_commands.h"
#include "engine/item_commands/change_commands.h"
#include "engine/item_commands/copy_commands.h"
#include "engine/item_commands/cut_commands.h"
#include "engine/item_commands/delete_commands.h"
#include "engine/item_commands/file_windows.h"
#include "engine/item_commands/image_commands.h"
#include "engine/item_commands/lasso_moves.h"
#include "engine/item_commands/leader_label_command.h"
#include "engine/item_commands/nick_mark_commands.h"
#include "engine/item_commands/panel_update_command.h"
#include "engine/item_commands/part_moves.h"
#include "engine/item_commands/paste_commands.h"
#include "engine/item_commands/point_moves.h"
#include "engine/item_commands/rebridge_commands.h"
#include "engine/item_commands/selection_command.h"
#include "engine/item_commands/sibling_repeats.h"
#include "engine/item_commands/tack_command.h"
#include "engine/item_commands/transform_commands.h"
#include "engine/item_commands/vectorise_commands.h"

namespace engine {

// The table belongs to the caller and is changed in place. A new command needs either its own set
// call here or an entry in one of the family functions called below.
void addItemCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("DL")), &deleteCommand);
  // The cut, selection and change families enter their own command words, so a word missing from
  // the list below may be registered there.
  addCutCommandHandlers(table);
  addSelectionCommandHandlers(table);
  addChangeCommandHandlers(table);
  table.set(handlerSlot(commandCodeOf("DS")), &deleteSectionCommand);
  table.set(handlerSlot(commandCodeOf("COPy")), &copyCommand);
  table.set(handlerSlot(commandCodeOf("TRAnsform")), &transformCommand);
  table.set(handlerSlot(commandCodeOf("GROUP")), &groupCommand);
  table.set(handlerSlot(commandCodeOf("TACK")), &tackCommand);
  table.set(handlerSlot(commandCodeOf("CLIPIMAGE")), &clipImageCommand);
  table.set(handlerSlot(commandCodeOf("FITIMAGE")), &fitImageCommand);
  table.set(handlerSlot(commandCodeOf("REPIMAGE")), &repImageCommand);
  table.set(handlerSlot(commandCodeOf("LTLABEL")), &leaderLabelCommand);
  table.set(handlerSlot(commandCodeOf("MOVELAYER")), &moveLayerCommand);
  table.set(handlerSlot(commandCodeOf("MOVEPART")), &movePartCommand);
  table.set(handlerSlot(commandCodeOf("MOVELASSO")), &moveLassoCommand);
  table.set(handlerSlot(commandCodeOf("MOVEPOINT")), &movePointCommand);
  // "TRANSPT" begins like "TRAnsform" but has its own handler, so the two words must lead to
  // different slots.
  table.set(handlerSlot(commandCodeOf("TRANSPT")), &transformEndPointsCommand);
  table.set(handlerSlot(commandCodeOf("COPYC")), &copyIntoPasteEntryCommand);
  table.set(handlerSlot(commandCodeOf("COPYD")), &copyLayersIntoPasteEntryCommand);
  table.set(handlerSlot(commandCodeOf("PASTE")), &pasteCommand);
  table.set(handlerSlot(commandCodeOf("PASTED")), &pasteSectionCommand);
  table.set(handlerSlot(commandCodeOf("PANELUPD")), &panelUpdateCommand);
  table.set(handlerSlot(commandCodeOf("FILEWIN")), &fileWindowCommand);
  // The last four families also register themselves. Their words are not repeated here.
  addVectoriseCommandHandlers(table);
  addBridgeEditCommandHandlers(table);
  addNickMarkCommandHandlers(table);
  addRebridgeCommandHandlers(table);
}

}  // namespace engine
