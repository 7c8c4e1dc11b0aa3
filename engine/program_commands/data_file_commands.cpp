/*
 * Binds three program statements to the code that does their work. The two scans share
 * dataFileArguments, which settles workspace, target group and file name before a file is opened
 * or the group emptied. After that the readers report through the engine status, so the commands
 * hand nothing back. The third works on the view alone and needs no workspace.
 */
#include "engine/program_commands/data_file_commands.h"

#include <string>

#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/program_commands/data_files.h"
#include "engine/program_commands/variable_tables.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kLayoutOption = 162;  // QNLAYOUT

// The file name and the record variable of a data-file command; false with
// the status set.
bool dataFileArguments(const CommandCall& call, std::string& fileName, VariableName& group) {
  EngineGlobals& g = engineGlobals();
  if (!call.workspace) {
    g.statusCode.set(status::UWSCUR);
    return false;
  }
  if (!targetGroup(g, group)) return false;
  getTextParamAsString(g, kLeadingArgument, fileName);
  // Only the string is judged here, so an empty name ends with UIDMIS.
  if (fileName.empty()) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  return true;
}

}  // namespace

void scanDataFileCommand(const CommandCall& call) {
  std::string fileName;
  VariableName group;
  if (!dataFileArguments(call, fileName, group)) return;
  readDataFile(call.workspace, fileName, group);
}

void scanCf2Command(const CommandCall& call) {
  std::string fileName;
  VariableName group;
  if (!dataFileArguments(call, fileName, group)) return;
  // The option's mere presence selects the placed parts instead of the sub-parts.
  readDataFileParts(call.workspace, fileName, group, optionPresent(engineGlobals(), kLayoutOption));
}

void fixPlotCommand(const CommandCall& call) {
  if (!call.view) {
    engineGlobals().statusCode.set(status::UWSCUR);
    return;
  }
  copyDisplaySettings(&call.view->display2, call.view->display1);
}

}  // namespace engine
