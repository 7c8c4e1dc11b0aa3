#pragma once
// Statement completion: after a statement whose status (or pending status)
// is not blank, the interpreter decides what the failure means before it goes
// on. A warning is dropped (its message written at typed input), an error of a
// dimension command may be skipped, a TRY block or a menu ACTion of the
// running programs may catch it, and otherwise it ends the running programs
// and is reported (or handed back to the caller).
//
// Status codes by first letter: "W" warnings count as success; "A" block
// structure errors are never caught; "ZZSTOP" stops the programs with a call
// trace; "ZZEXIT" and "ZMEXIT" leave them without an error report; every
// other code is an error that TRY blocks and ACTion blocks may catch. A code
// that a program gives to EXIt is its own status, not a block structure
// error, whatever its first letter: a TRY that lists it (or a pattern of
// it) catches it.
//
// Also here: the trace output of the interpreter (statements, assignments,
// errors, the command echo), all of it written on the alternate channel (the
// trace file when one is open, else the text window) between
// switchOutputChannel and restoreOutputChannel.
//
// Menu forms are not built in this edition: a menu block met by an error
// closes no form and writes "**Menu recovery error", and an ACTion block that
// catches an error leaves the code in the menu error field without resuming
// a form (an open MTRY of the menu is recovered). The engine keeps no undo
// records, so none is dropped after an error.
#include <cstdint>
#include <string>

#include "engine/session/engine_globals.h"
#include "platform/status_word.h"

namespace engine {

// Command codes of the dimension commands whose errors may be skipped, and
// the code a skipped statement is left with.
inline constexpr CommandCode kCmdAngle = 9;
inline constexpr CommandCode kCmdDiameter = 80;
inline constexpr CommandCode kCmdDistance = 85;
inline constexpr CommandCode kCmdRadius = 292;
// EXIt: its status is the code the program gave.
inline constexpr CommandCode kCmdExit = 117;
// A menu block whose form is shown (the kind an ACTion catch leaves).
inline constexpr int32_t kControlShownMenu = 251;

// What finishStatement made of the statement.
enum class StatementOutcome {
  kWarning,   // a warning: success
  kSkipped,   // a dimension error skipped
  kCaught,    // a block caught the error; execution goes on at its recovery point
  kLeft,      // "ZZEXIT"/"ZMEXIT": the programs were left without an error report
  kReported,  // the error (or "ZZSTOP") ended the programs and was reported
};

// Handles a failed statement. statusOut (may be null): an error that ends
// the programs, or a warning inside a program, is handed back through it
// instead of being written. The status word is blank afterwards.
StatementOutcome finishStatement(EngineGlobals& g, int16_t errorColumn, platform::StatusWord* statusOut,
                                 bool undo);

// Looks for an open block of execution level L that catches statusCode;
// clears statusCode and sets up the recovery when one does. True when caught.
[[nodiscard]] bool recoverError(EngineGlobals& g, int level);

// True when a dimension command may forget this error (see the rule in the
// .cpp); writes "Dimension error skipped" when command tracing asks for it.
[[nodiscard]] bool isDimensionErrorSkipped(EngineGlobals& g, const platform::StatusWord& status);

// --- trace output ----------------------------------------------------------------
void switchOutputChannel(EngineGlobals& g);
void restoreOutputChannel(EngineGlobals& g);
// Clears the trace switches; closes and deletes an open trace file.
void stopTracing(EngineGlobals& g);
// The statement in commandLine, after the line number at levels above 0.
void traceStatement(EngineGlobals& g);
// At levels above 0: the running program's name and " TRACE> ", then waits
// for a line from the text window (the line is not used).
void showTracePrompt(EngineGlobals& g);
// Whether an assignment to the name is traced: the assignment switch is on
// and the name matches one of the trace patterns ("?" one character, "*" the
// rest), or there are none.
bool isAssignmentTraced(const EngineGlobals& g, const VariableName& name);
// An assignment to a named variable: type 0 SET, 1 DSET, 2 ISET, other values
// the index variable of an indexed ISET. Installed as the variable store's
// assignment trace writer.
void traceNamedAssignment(EngineGlobals& g, VariableWorkspace* ws, const VariableName& name, int type);
// An assignment to variable number v of the running compiled program: a
// local (its cell counts from the level's cellTop) or, without local, a
// program-wide one (its cell from the program's frame). The name comes from
// the program of the nearest level called by name (call type 3 or less):
// the local names, or the parameters and then the external names; an
// argument (a program-wide number up to the level's argument count) is named
// by the entry of the level's own table that holds its cell. Written as the
// named assignments are: the line number and "SET " (for a compiled program
// or compiled text), the name, "=", the file-context prefix and the value.
// Nothing while a status is pending or the name is not traced.
void traceVariableSlot(EngineGlobals& g, VariableWorkspace* ws, int v, bool local, int32_t cell);
// A variable copy (DSET with define, else SET) of a compiled program.
void traceVariableCopy(EngineGlobals& g, const VariableName& target, const VariableName& source, bool define);
// "FILE ", the file context's name and a blank, when a file context is set.
void writeFileContextPrefix(EngineGlobals& g);
// The command about to execute in a normalised form: the command word (its
// shortest accepted abbreviation in capitals), the leading values, then the
// present options with their values.
std::string buildCommandEcho(EngineGlobals& g);
// Appends the texts of the present options of one group (1: options whose
// keyword ends in a lower-case "s", and 2, 107, 135, 225; 0: the others).
void appendOptionTexts(EngineGlobals& g, int selector, std::string& echo, bool& written);

// The variable store's assignment trace writer (VariableGlobals::assignmentTrace),
// which the TRACE statement sets while it traces assignments: the trace line
// of the engine's own globals.
void traceStoreAssignment(VariableWorkspace* ws, const VariableName& name, int type);

}  // namespace engine
