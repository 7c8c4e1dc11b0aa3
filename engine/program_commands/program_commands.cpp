/*
 * Enters the handlers of the program statements in the dispatcher's table. A constant list pairs
 * each command word with a function; commandCodeOf turns the word into a command code and
 * handlerSlot turns the code into a table position, so no position is written down here. Further
 * groups of statements then add their handlers to the same table. The table belongs to the caller,
 * and nothing is kept between calls.
 */
#include "engine/program_commands/program_commands.h"

#include "engine/dispatch/dispatcher.h"
#include "engine/program_commands/data_file_commands.h"
#include "engine/program_commands/section_analysis_commands.h"
#include "engine/program_commands/engine_statements.h"
#include "engine/program_commands/local_subroutines.h"
#include "engine/program_commands/menu_table_reader.h"
#include "engine/program_commands/option_command.h"
#include "engine/program_commands/output_statements.h"
#include "engine/program_commands/program_statements.h"
#include "engine/program_commands/pull_down_statements.h"
#include "engine/program_commands/style_command.h"
#include "engine/program_commands/variable_tables.h"
#include "engine/program_commands/workspace_statements.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// QNS is not part of this edition.
void qnsCommand(const CommandCall&) { engineGlobals().statusCode.set(status::UICLNK); }

}  // namespace

void addProgramCommandHandlers(CommandHandlers& table) {
  struct Entry {
    const char* command;
    CommandHandler handler;
  };
  // A plain statement gets its handler by one entry here; the list is fixed when the program is
  // compiled and holds only words and function pointers.
  static constexpr Entry kEntries[] = {
      {"BYE", &byeCommand},
      {"EXIt", &exitCommand},
      {"PAUSE", &pauseCommand},
      {"UNIts", &unitsCommand},
      {"PRInt", &printCommand},
      {"INPut", &inputCommand},
      {"RECORD", &recordCommand},
      {"DV", &deleteVariablesCommand},
      {"COLORTABle", &colourTableCommand},
      {"DEFAULT", &defaultValueCommand},
      {"DEFSUBrout", &defineSubroutineCommand},
      {"LDEfault", &lineDefaultsCommand},
      {"PICKUP", &pickUpCommand},
      {"POINTSEL", &pointSelectionCommand},
      {"SNAPPOINT", &snapPointCommand},
      {"XPENDINIT", &xpendInitCommand},
      {"JOUrnal", &journalCommand},
      {"TRACe", &traceCommand},
      {"MACro", &macroCommand},
      {"RERUN", &rerunCommand},
      {"SEArch", &searchCommand},
      {"READTABLE", &readTableCommand},
      {"OPTion", &optionCommand},
      {"QNS", &qnsCommand},
      {"SCANDDES", &scanDataFileCommand},
      {"SCANCFF2", &scanCf2Command},
      {"FIXplot", &fixPlotCommand},
  };
  for (const Entry& e : kEntries) table.set(handlerSlot(commandCodeOf(e.command)), e.handler);
  // The section analysis, pull-down and style statements are entered by functions of their own, so
  // their words are not found in kEntries.
  addSectionAnalysisHandlers(table);
  addPullDownCommandHandlers(table);
  addStyleCommandHandlers(table);
}

}  // namespace engine
