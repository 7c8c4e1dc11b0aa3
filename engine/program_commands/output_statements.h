#pragma once
// The statements of text output, input sources and variables: PRInt (a line
// of text on the output line), INPut (where user and graphic input of the
// running level come from), RECORD (the current records of the program
// level), DV (deleting variables by name and by pattern) and XPENDINIT
// (which has nothing to do). Each reads the parsed command and leaves its
// outcome in the status word.
#include <string>
#include <string_view>
#include <vector>

#include "engine/dispatch/dispatcher.h"
#include "engine/session/text_output.h"

namespace engine {

// Without a text an empty line. With one (up to 4,095 characters), the line
// is ended first while the page holds at most one line; a text that is not
// empty prepares the text screen with its first character and is written by
// printControlPrefixed; then the line ends.
void printCommand(const CommandCall& call);

// The text writer PRInt shares with the front end's status display: the
// control codes the text starts with are written first, each flushed on its
// own (a cursor address 148 with its two bytes; 146, 147, 137 and 138
// alone); then, while the window's cursor stands on row 1 or above, the line
// is ended; then the rest of the text is written and flushed.
void printControlPrefixed(TextOutput& out, std::string_view text);

// Number 1 (a count) for the running execution level: 0 user input from the
// keyboard; 1 and 2 from a plot input ("UIPNOC" without a current plot);
// 3 to 9 nothing; from 10 up the units digit chooses the graphic input:
// 0 "UDGDEV", 1 and 2 themselves, 3 to 9 the digitiser (3).
void inputCommand(const CommandCall& call);

// Without names: "Current records:" and the names, or "No current record.".
// With names (at most eight): when every one is found they become the
// current records, in order; otherwise the old ones stay.
void recordCommand(const CommandCall& call);

// Deletes every named variable (one that is missing is passed over), then
// the variables whose names match the patterns of the positional texts:
// plain patterns in the workspace ("UWSCUR" when it holds no design), "&"
// patterns in the program level, "." patterns in the first current record.
// "WIVSEL" when nothing was deleted.
void deleteVariablesCommand(const CommandCall& call);

// The positional texts of the statement as three blank-separated pattern
// lists, by their first character, the mark itself dropped.
struct VariableNameLists {
  std::string local;     // "&" names
  std::string record;    // "." names
  std::string workspace; // the others
};
VariableNameLists splitVariableNames(const std::vector<std::string>& texts);

void xpendInitCommand(const CommandCall& call);

}  // namespace engine
