#pragma once
// The interpreter's single global block: the statement being parsed, the command
// code found for it and the status words every engine operation reports through.
// Fields are added here as the subsystems that use them arrive.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/interpreter/parsed_command_state.h"
#include "engine/store/bridge_settings.h"
#include "engine/store/transform2d.h"
#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"
#include "platform/status_word.h"

namespace engine {

// The code of a parsed command: 0..390 a command verb (its number in the
// command table), 391 the implied drawing command of a line that begins with a
// drawing option such as FROM or TO, 392 none.
using CommandCode = int32_t;
inline constexpr CommandCode kCommandVerbCount = 391;
inline constexpr CommandCode kImpliedDrawCommand = 391;
inline constexpr CommandCode kNoCommand = 392;

// Longest statement the command-line buffer holds.
inline constexpr int kCommandLineSize = 4096;
// `errorColumn` when no column is set.
inline constexpr int16_t kNoErrorColumn = 4095;

// The message that EXIt leaves for "ZMEXIT".
struct ExitMessage {
  bool isCode = false;  // the text is a six-character status code
  std::array<char, 80> text{};
  int16_t length = 0;
};

inline constexpr int kProgramFrameCount = 40;
inline constexpr int kMaxCurrentRecords = 8;
inline constexpr int kMaxCommandVariables = 200;

// Variable state of one running program frame.
struct ProgramFrame {
  VariableTable locals;  // the frame's "&" variables
  int32_t localCellBase = kLocalCellStart;
  std::array<int32_t, kMaxCurrentRecords> records{};  // cells of the current record groups
  int16_t recordCount = 0;
};

struct EngineGlobals {
  // The statement being parsed. Positions are 1-based columns: commandLine[p] is
  // the character at position p (element 0 is unused), so lineLength is also the
  // position of the statement's last character.
  std::array<char, kCommandLineSize + 1> commandLine{};
  int16_t lineLength = 0;
  int16_t wordStart = 0;      // first position of the command word
  int16_t wordEnd = 0;        // first position after the command word
  int16_t wordLength = 0;     // wordEnd - wordStart; 0 = no word
  int16_t argumentStart = 0;  // first non-blank after the word; 0 = none
  int16_t parsePosition = 0;  // where argument parsing starts
  int16_t errorColumn = kNoErrorColumn;

  // The text handed to the engine, split into statements at ";" and "!".
  // rawLine[0..rawLength-1] holds it (0-based, NUL after it); rawPosition and
  // statementStart are 1-based positions in it.
  std::array<char, kCommandLineSize + 1> rawLine{};
  int16_t rawLength = 0;
  int16_t rawPosition = 0;     // separator that ended the last statement; 4095 after a comment
  int16_t statementStart = 0;  // first position of the current statement

  CommandCode commandCode = kNoCommand;
  // The parameters of the command being run (engine/parser/parsed_command.h).
  ParsedCommand parsed;

  // Six-letter status words; a blank first character means none.
  platform::StatusWord statusCode;
  platform::StatusWord pendingStatusCode;

  ExitMessage exitMessage;

  // Variable store: while messageMuting is 1 an undefined variable sets its
  // status without writing its message into the command line.
  int16_t messageMuting = 0;
  int32_t lastFailingPart = 0;  // packed part of the last undefined variable
  int16_t currentFrame = 0;
  std::array<ProgramFrame, kProgramFrameCount> frames;
  int16_t lowestNewLocalFrame = 0;  // lowest frame searched for a new "&" name
  // Parsed names of the VARiable option of the current command (up to 200).
  std::vector<VariableName> commandVariables;
  // Assignment trace: while on, assignments go to the trace writer with a type
  // (0 SET, 1 DSET, 2 ISET, record position + 10 an ISET naming that record).
  uint8_t assignmentTrace = 0;
  std::function<void(VariableWorkspace*, const VariableName&, int)> assignmentTraceWriter;
  // The command line put aside by setCommandLineText.
  std::array<char, kCommandLineSize + 1> savedCommandLine{};
  int16_t savedLineLength = 0;
  // The placement of the running command's output (a cursor built with it
  // maps through it last) and whether it is in force.
  uint8_t placementActive = 0;
  Transform2D placement = identityTransform();
  // Section paths are shown from the root rather than relative to the view.
  uint8_t fullSectionPaths = 0;
  // Set by the user interface to stop a long operation ("ZZSTOP").
  uint8_t interruptRequested = 0;
  // The item numbers of a part leave out the main design's section "S".
  uint8_t partItemsSkipMain = 0;
  // Automatic bridging that new workspaces start with.
  BridgeSettings bridgeDefaults;
};

// The engine's one global block.
EngineGlobals& engineGlobals();

// Replaces the statement in the command line (cut at the buffer's size).
void setCommandLine(std::string_view text);
// The command line at positions first..last.
std::string_view commandLineSpan(const EngineGlobals& g, int first, int last);
// Puts the command line aside and the text in its place; restoreCommandLineText
// puts it back.
void setCommandLineText(std::string_view text);
void restoreCommandLineText();
// Hands an assignment to the trace writer while the assignment trace is on.
void traceAssignment(VariableWorkspace* ws, const VariableName& name, int type);

}  // namespace engine
