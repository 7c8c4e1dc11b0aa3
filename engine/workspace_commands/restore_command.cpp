/*
 * Starts an empty design in a workspace, loads one from a file, deletes a design file, and enters
 * these commands in the handler table along with those of the neighbouring command groups.
 * Creating and restoring work on the call's workspace, or the current one if the call names none,
 * and refuse to replace a design that is already there. Errors travel through the status code in
 * the engine globals, which the handlers set before returning early. A load can also leave a
 * pending status, which is settled only after the design is in place and the section has been
 * reset.
 */
#include "engine/workspace_commands/restore_command.h"

#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/part_box_updates.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/folded_section.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/workspace/workspace_load.h"
#include "engine/workspace_commands/colour_commands.h"
#include "engine/workspace_commands/graphic_group_commands.h"
#include "engine/workspace_commands/loop_hatch_command.h"
#include "engine/workspace_commands/paint_commands.h"
#include "engine/workspace_commands/drawing_size_commands.h"
#include "engine/workspace_commands/include_command.h"
#include "engine/workspace_commands/layer_commands.h"
#include "engine/workspace_commands/layout_replace.h"
#include "engine/workspace_commands/line_type_command.h"
#include "engine/workspace_commands/origin_command.h"
#include "engine/workspace_commands/overlay_commands.h"
#include "engine/workspace_commands/part_commands.h"
#include "engine/workspace_commands/part_units.h"
#include "engine/workspace_commands/plot_commands.h"
#include "engine/workspace_commands/section_commands.h"
#include "engine/workspace_commands/size_command.h"
#include "engine/workspace_commands/system_commands.h"
#include "engine/workspace_commands/template_commands.h"
#include "platform/file_unit.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Option numbers are looked up in the parsed command, so they must match the numbers the parser
// assigns.
constexpr int kOptionCheck = 35;
constexpr int kOptionLayout = 147;
constexpr int kOptionQnLayout = 162;
constexpr int kOptionUpdate = 280;

// The pending status of the load, as the command leaves it.
void settlePendingStatus(EngineGlobals& g, const std::string& fileName) {
  // This is a reference into the globals, so clearing or setting it here changes what later code
  // sees.
  platform::StatusWord& pending = g.pendingStatusCode;
  if (pending.isBlank()) return;
  const bool running = g.interpreter.calls.executionLevel != 0;
  if (pending == status::NICODW) {
    // With NICODW pending, a call at level 1 without option 35 clears it. At level 0, or with
    // option 35 given, it stays pending and the file name is remembered.
    if (running && !optionPresent(g, kOptionCheck)) pending.clear();
    else platform::setLastFileName(fileName);
    return;
  }
  // Other codes are dropped in the same way, but here option 147 is what keeps them during
  // execution.
  if (running && !optionPresent(g, kOptionLayout)) {
    pending.clear();
    return;
  }
  // Of the codes that get this far, UILEXT stays as it is and the rest are merged into UFAINC.
  if (pending != status::UILEXT) pending.set(status::UFAINC);
}

// Either sign is enough: a root can exist without the load flag, and such a workspace must not be
// overwritten either.
bool holdsDesign(const EngineContext& workspace) { return workspace.load.hasDesign || workspace.root; }

bool atTopLevel(const EngineGlobals& g) { return g.interpreter.calls.executionLevel == 0; }

}  // namespace

void createCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  if (holdsDesign(*workspace)) return (void)g.statusCode.set(status::UWSCLE);
  std::string name;
  getTextParamAsString(g, option::kLeadingArgument, name);
  startNewDesign(workspace, name.c_str());
  // The folded section is entered only for a view that was passed in and is not the current one.
  if (call.view && call.view != currentView()) enterFoldedSection(workspace, call.view);
  if (g.statusCode.isBlank() && atTopLevel(g)) writeLine(g.output, "  Workspace created.");
}

void unsaveCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  std::string name;
  getTextParamAsString(g, option::kLeadingArgument, name);
  // The deletion reports into its own status word, so a successful delete leaves the global status
  // code untouched.
  platform::StatusWord result;
  platform::deleteFileWithStatus(name, result);
  if (!result.isBlank()) {
    g.statusCode = result;
    return;
  }
  if (atTopLevel(g)) writeLine(g.output, "  File deleted.");
}

void restoreCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  std::string name;
  getTextParamAsString(g, option::kLeadingArgument, name);
  // A name that could not be read stops the command before the workspace is changed.
  if (!g.statusCode.isBlank()) return;
  if (holdsDesign(*workspace)) {
    if (!optionPresent(g, kOptionUpdate)) return (void)g.statusCode.set(status::UWSCLE);
    // With UPDATE on an occupied workspace nothing is loaded: the design stays and only the
    // workspace's file name changes.
    setWorkspaceFileName(workspace, name.c_str());
    return;
  }
  WorkspaceLoadRequest request;
  request.fileName = name;
  request.kind = kLoadIntoWorkspace;
  request.layoutFlag = optionPresent(g, kOptionQnLayout);
  WorkspaceLoadResult result;
  // Both checks are needed, as the load may return true and still have left an error in the status
  // code.
  if (!loadWorkspaceFile(workspace, request, result) || !g.statusCode.isBlank()) return;
  // Without a design there are no boxes or section to set up, and a pending status is left as it
  // stands.
  if (!workspace->load.hasDesign) return;
  // A canvas knows its parts from here on, as when a window opens it.
  int current = 0;
  // A part count of zero skips the box refresh.
  if (readPartCount(workspace, current) > 0) refreshPartBoxes(workspace, call.view, 1);
  resetToFoldedSection(workspace, call.view);
  settlePendingStatus(g, name);
}

// Each name is turned into a command code and then into a table slot, so a handler is found by
// code and not by text.
void addWorkspaceCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("CREate")), &createCommand);
  table.set(handlerSlot(commandCodeOf("REStore")), &restoreCommand);
  table.set(handlerSlot(commandCodeOf("UNSave")), &unsaveCommand);
  table.set(handlerSlot(commandCodeOf("MOVEPART")), &movePartFormsCommand);
  table.set(handlerSlot(commandCodeOf("LREPLACE")), &layoutReplaceCommand);
  addSectionCommandHandlers(table);
  addLayerCommandHandlers(table);
  addOverlayCommandHandlers(table);
  table.set(handlerSlot(commandCodeOf("DO")), &doCommand);
  table.set(handlerSlot(commandCodeOf("DIRectory")), &directoryCommand);
  addPartCommandHandlers(table);
  table.set(handlerSlot(commandCodeOf("SIZe")), &sizeCommand);
  table.set(handlerSlot(commandCodeOf("ORIgin")), &originCommand);
  addPlotCommandHandlers(table);
  addLineTypeCommandHandler(table);
  addColourCommandHandlers(table);
  addPaintCommandHandlers(table);
  addGraphicGroupCommandHandlers(table);
  addLoopHatchCommandHandler(table);
  addDrawingSizeCommandHandlers(table);
  addIncludeCommandHandlers(table);
  addTemplateCommandHandlers(table);
}

}  // namespace engine
