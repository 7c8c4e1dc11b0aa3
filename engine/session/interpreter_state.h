#pragma once
// The interpreter's share of the engine's global block: what the I-code
// machine (engine/interpreter/icode_machine) and the statements around it keep
// between instructions and between statements. Nested records, one per
// concern:
//   ControlStack        open blocks (TRY, menus, IF ...) and RECover codes
//   CallLevels          one record per execution level (0 = typed input)
//   SystemVariableLevels the QNVAREXE definition levels
//   StatementNames      the variable names a statement collects
//   TraceSwitches       the command trace
// plus the registers of the instruction being run.
//
// The record is declared here, below the interpreter, because the global
// block holds it; the code that owns it lives in engine/interpreter. The
// evaluation stacks and the parameter table are the parsed-command record
// (engine/session/parsed_command_state.h), the stop request is the session's
// interrupt flag (engine/context/workspace_globals.h) and the assignment
// trace switch is the variable store's (engine/variables/variable_globals.h).
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/transform2d.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"

namespace platform {
struct FileUnit;
}

namespace engine {

inline constexpr int kMaxControlLevels = 50;
inline constexpr int kMaxErrorCodes = 50;
inline constexpr int kMaxExecutionLevel = 40;
inline constexpr int kMaxNameSlots = 200;
inline constexpr int kMaxSystemVariableLevels = 10;
inline constexpr int kMaxLabels = 200;
inline constexpr int kSystemVariableNamesPerLevel = 10;
inline constexpr int kSystemVariableNameLength = 10;

// Block kinds of control levels: the command code of the statement that
// opened the block.
inline constexpr int32_t kControlAction = 0;
inline constexpr int32_t kControlMenu = 233;  // MTITle
inline constexpr int32_t kControlTry = 370;   // TRY

// One open block. Positions are program positions; a level whose range no
// longer holds the running position is closed when a jump leaves it.
struct ControlLevel {
  int32_t kind = 0;
  int32_t line = 0;
  int32_t start = 0;
  int32_t end = 0;
  int16_t savedErrorCodeCount = 0;
  int16_t savedLabelCount = 0;
  int16_t savedRebuildFlag = 0;  // the workspace's rebuild flag when a TRY opened
  int32_t state = 0;
};

// Open blocks (entries 1..controlLevelCount) and the error codes registered
// for RECover (entries 1..errorCodeCount; "?" matches any character).
struct ControlStack {
  std::array<ControlLevel, kMaxControlLevels + 1> controlLevels{};  // index 0 unused
  int16_t controlLevelCount = 0;
  std::array<std::array<char, 6>, kMaxErrorCodes + 1> errorCodes{};  // index 0 unused
  int16_t errorCodeCount = 0;
  int16_t labelCount = 0;  // labels of command-text files defined so far
  // Labels of command-text files, entries 1..labelCount: number and line.
  std::array<int16_t, kMaxLabels + 1> labels{};
  std::array<int16_t, kMaxLabels + 1> labelLines{};
  // The skip state of the running text file (0 statements execute, 1 skip to
  // ELSe/ENDIf/RECover, 2 skip a whole block, 3 re-read up to a label behind,
  // 4 search a label ahead), the label a GOTo looks for, and the line of the
  // label returned to (state 3) or of the jump (state 4).
  int32_t labelSearchState = 0;
  int16_t labelSearchLabel = 0;
  int16_t labelSearchLine = 0;
};

// How a level was entered.
inline constexpr int32_t kCallExecute = 0;     // EXEcute: a program found by name
inline constexpr int32_t kCallLibrary = 1;     // library calls of the built-ins
inline constexpr int32_t kCallRead = 2;        // REAd: its variables go to the caller
inline constexpr int32_t kCallMenuProgram = 3; // the program behind a menu button
inline constexpr int32_t kCallAction = 4;      // code of the caller's own file
inline constexpr int32_t kCallGosub = 5;       // a local subroutine
inline constexpr int32_t kCallCompiledText = 6;  // compiled command text; stored as 4

// One execution level: a running program or command-text file. The fields
// but its name are a record of their own, which a level that starts as a
// copy of its caller's copies without the name.
struct LevelFields {
  int32_t callType = 0;
  uint8_t fileCode = 0;      // 0 = none
  int16_t controlBase = 0;   // controlLevelCount when the level began
  int16_t labelBase = 0;     // labelCount when the level began
  int16_t errorCodeBase = 0; // errorCodeCount when the level began
  int32_t firstCell = 0;     // the workspace's next free cell at entry
  int32_t cellTop = 0;       // cell number the level's local slots count from
  int16_t argumentCount = 0;
  int32_t codeStart = 0;     // address-table position of a compiled program; a text
                             // file's start position (line * 256 + column)
  int16_t placementDepth = 0;
  int16_t inputLevelValue = 0;
  int16_t pulldownSlotCount = 1;  // the slots in use while the level runs
  uint8_t keepVariables = 0;
  // Compiled program: the I-code position of the next statement. Text file:
  // the current line in the high 16 bits, the column in the low 16 bits.
  int32_t position = 0;
  uint8_t inputSource = 0;   // 0 keyboard; 1 and 2 picks from the plot
  int32_t graphicInputSource = 1;  // 1 cursor, 2 stylus, 3 digitiser
  // Compiled command text (call type 6): the caller's scratch pages, put back
  // when the level ends; scratchEndSaved is 0 for the other types.
  int32_t scratchEndSaved = 0;
  int16_t scratchWritePosSaved = 0;
  int16_t scratchLevelSaved = 0;
};
struct LevelRecord : LevelFields {
  std::string name;  // the program the level runs (traces print it)
};

// A command-text file a level runs: its lines, read once when it is opened,
// and the place of the statement reader in them.
//
// The statements of the lines, once read, are kept in a statement index
// (engine/interpreter/statement_index.h) that the copies of a program share:
// a statement read again (a loop, a GOTo) is taken from it. The index holds
// for the lines it was made from (`indexedLines`, `indexedLineCount`);
// `indexedLine` is the line of the index that `current` holds as the reader
// took it (-1: none, the reader reads the line itself).
struct StatementIndex;
// The lines of a command-text file, shared by the levels that read them (a
// local subroutine or an action reads its caller's lines); they do not change
// once read.
class ProgramLines {
 public:
  ProgramLines() = default;
  // The lines a file was read into (or a test's lines).
  ProgramLines(std::vector<std::string> lines)
      : lines_(std::make_shared<const std::vector<std::string>>(std::move(lines))) {}
  // The lines as the line readers take them.
  operator const std::vector<std::string>&() const { return lines_ ? *lines_ : noLines(); }
  size_t size() const { return lines_ ? lines_->size() : 0; }
  bool empty() const { return size() == 0; }
  const std::string& operator[](size_t i) const { return (*lines_)[i]; }
  const std::string* data() const { return lines_ ? lines_->data() : nullptr; }

 private:
  static const std::vector<std::string>& noLines() {
    static const std::vector<std::string> none;
    return none;
  }
  std::shared_ptr<const std::vector<std::string>> lines_;
};
struct ProgramText {
  std::string name;
  ProgramLines lines;
  int32_t linesRead = 0;     // lines taken so far; the current line is linesRead
  std::string current;       // the current line, tabs made blanks
  int16_t rawPosition = 0;   // the statement reader's place in the current line
  int16_t statementStart = 0;
  int32_t currentLine = 0;   // the line the current line begins with (continuations joined)
  int16_t users = 0;         // levels that run it
  std::shared_ptr<StatementIndex> index;
  const std::string* indexedLines = nullptr;
  size_t indexedLineCount = 0;
  int32_t indexedLine = -1;
};
// Text programs have file codes of their own, above the engine's file codes.
inline constexpr int kFirstTextProgramCode = 200;
inline constexpr int kTextProgramCount = kMaxExecutionLevel + 1;

// What a level running a compiled program owns of variables: its table of
// program variables (a sorted chain of blocks), the cells of its arguments
// and externals (up to 8 blocks of 128), the current-record count, and its
// local subroutines (in reverse order of the program's table).
inline constexpr int kExternalBlockSize = 128;
inline constexpr int kMaxExternalBlocks = 8;
using ExternalBlock = std::array<int32_t, kExternalBlockSize>;
struct LocalSubroutine {
  std::string name;  // up to 259 characters
  int32_t address = 0;
};
struct LevelVariables {
  VariableTable variables;
  std::array<std::unique_ptr<ExternalBlock>, kMaxExternalBlocks> externalBlocks{};
  int16_t recordCount = 0;
  std::vector<LocalSubroutine> subroutines;
};

struct CallLevels {
  std::array<LevelRecord, kMaxExecutionLevel + 1> levelRecords{};  // levels 0..40
  int16_t executionLevel = 0;  // 0 = typed input
  int16_t inputLevel = 0;      // the level whose statements take user input
  int16_t lowestProgramLevel = 0;
  // Where the current statement is: its line in the running text file and
  // its column.
  int16_t errorLine = 0;
  std::array<ProgramText, kTextProgramCount> programTexts{};
  // Arguments a call passes to the called program that it has not defined.
  int16_t undefinedParameterCount = 0;
  // The argument list of the call being made (see engine/interpreter/program_variables.h).
  std::vector<VariableName> arguments;
  // Program variables per level, and external blocks given back for reuse.
  // A local subroutine's level shares those of the code that called it:
  // variablesBelow[k] is how many levels below k the variables that level k
  // uses lie (0: its own). Read them through levelVariablesOf.
  std::array<LevelVariables, kMaxExecutionLevel + 1> levelVariables{};
  std::array<int16_t, kMaxExecutionLevel + 1> variablesBelow{};
  std::vector<std::unique_ptr<ExternalBlock>> freeExternalBlocks;
  // The number of local variables and externals of the program being started.
  int16_t localVariableCount = 0;
  int16_t externalCount = 0;
  // Placements of nested EXEcutes with a placement (depths 1..3): entry k is
  // the placement in force at depth k + 1 (outer after inner), with its inverse.
  std::array<Transform2D, 3> placementStack{};
  std::array<Transform2D, 3> inverseStack{};
};

// The variables, externals and local subroutines that the code of a level
// uses: its own, or for a local subroutine's level its caller's.
inline LevelVariables& levelVariablesOf(CallLevels& c, int level) {
  return c.levelVariables[static_cast<size_t>(level - c.variablesBelow[static_cast<size_t>(level)])];
}
inline const LevelVariables& levelVariablesOf(const CallLevels& c, int level) {
  return c.levelVariables[static_cast<size_t>(level - c.variablesBelow[static_cast<size_t>(level)])];
}

// The system-variable definition levels of QNVAREXE: per level ten names of
// ten characters and the index base of its text constants.
struct SystemVariableLevels {
  int16_t systemVariableLevel = 0;  // 0..10
  std::array<std::array<std::array<char, kSystemVariableNameLength>, kSystemVariableNamesPerLevel>,
             kMaxSystemVariableLevels + 1>
      systemVariableNames{};
  std::array<int16_t, kMaxSystemVariableLevels + 1> systemVariableTextBase{};
  // Text constants of all levels; constant k is systemVariableTexts[k - 1].
  std::vector<std::string> systemVariableTexts;
  // System variables the text being compiled defines; a compiled text that
  // defines any is refused.
  int16_t pendingSystemVariableCount = 0;
};

// Parsed variable names a statement collects: the targets and sources of
// assignments and copies, the variables of DEFine.
struct StatementNames {
  std::array<VariableName, kMaxNameSlots> nameSlots{};
  int16_t nameSlotCount = 0;
};

// The interpreter's trace switches, set by the trace options of the option
// command and cleared together by stopTracing: commands (those in
// tracedCommands), assignments (limited by the blank-separated patterns when
// they are not empty), a prompt after each traced line, and errors.
struct TraceSwitches {
  uint8_t traceCommands = 0;
  uint8_t traceAssignments = 0;
  uint8_t tracePrompt = 0;
  uint8_t traceErrors = 0;
  // TRACe CHECK, and the full trace (the traced set holds BYE, as the
  // default set and ALL do).
  uint8_t traceCheck = 0;
  uint8_t fullTrace = 0;
  std::bitset<kNoCommand + 1> tracedCommands;
  std::string traceVariablePatterns;
  // The output state that switching to the trace channel replaced.
  void* savedOutputChannel = nullptr;  // a platform::FileUnit
  uint8_t savedOutputRedirected = 0;
};

// What the statement completion keeps about errors: the last error a block
// caught, where the last reported error happened, and the state of a menu's
// MTRY.
struct ErrorRecovery {
  std::array<char, 6> deferredErrorStatus{' ', ' ', ' ', ' ', ' ', ' '};
  // The error a menu's ACTion caught, for the form to show.
  std::array<char, 6> menuErrorField{' ', ' ', ' ', ' ', ' ', ' '};
  int16_t menuTryLevel = 0;  // controlLevelCount when MTRY ran
  // An ACTion block caught the last error: once the levels above the
  // catching one have ended, that level goes back to its menu's position.
  uint8_t actionCaught = 0;
  // The rest of the state MTRY saves: whether a try is open, SELection, the
  // SNAmes text (sections to delete on recovery), the current section's path
  // (with LN or SN) and, with LN, the view's next item number, its step, its
  // current position and angle.
  uint8_t menuTryOpen = 0;
  uint8_t menuTrySelection = 0;
  uint8_t menuTryKeptSection = 0;
  uint8_t menuTryKeptNumbering = 0;
  std::string menuTrySectionNames;
  std::string menuTrySection;
  int16_t menuTryItemNumber = 0;
  int16_t menuTryItemStep = 0;
  float menuTryPositionX = 0.0f;
  float menuTryPositionY = 0.0f;
  float menuTryAngle = 0.0f;
  int32_t errorFileCode = 0;
  std::string errorFileName;
  int32_t errorCodeStart = 0;  // compiled program: the level's codeStart, else 0
  int32_t errorPosition = 0;   // compiled program: the level's position
  int32_t errorTextLine = 0;   // text file: the failing line
  // A file name a file operation left for display after the error message.
  std::string pendingFileName;
  // The code of the last error a statement ended with (caught or reported);
  // EXEcute of the program "AZHXRQKEWX" raises it again.
  std::array<char, 6> lastErrorStatus{' ', ' ', ' ', ' ', ' ', ' '};
};

// A macro of MACro: a ten-character blank-padded upper-case name and its text.
struct MacroDefinition {
  std::array<char, 10> name{};
  std::string text;
};

// The scratch I-code pages that compiled texts run from: the page-buffer slot
// to fill next, the bytes used in the slot being filled (0: no compilation is
// running) and the program position after the code of the running texts.
// Nested compilations take the following slots and give them back on return.
struct ScratchPages {
  int16_t scratchLevel = 52;  // the first compile slot of the file layer
  int16_t scratchWritePos = 0;
  int32_t scratchEnd = 1024;
};

// The journal of typed commands: the open journal file (null when none), the
// commands whose typed lines it keeps, and the text of the statement waiting
// to be written.
struct CommandJournal {
  platform::FileUnit* journalUnit = nullptr;
  std::bitset<kNoCommand + 1> journaledCommands;
  std::string journalLine;
};

struct InterpreterState {
  ControlStack control;
  CallLevels calls;
  SystemVariableLevels systemVariables;
  StatementNames names;
  TraceSwitches trace;
  ErrorRecovery recovery;
  ScratchPages scratch;
  // Macros in the order defined; the first of a name is the one used.
  std::vector<MacroDefinition> macroList;
  // The opcode (or extended code) of the instruction being run; 1 after END,
  // 5 after a nested command text stopped on a command.
  int16_t currentOpcode = 0;
  // While not empty, variables are read from the design file of this name.
  std::string fileContextName;
  CommandJournal journal;
  // How near (millimetres) a digitised point must lie to what it picks: the
  // rubber band's snap aperture in screen pixels of 0.29 mm.
  float screenCursorTolerance = 2.9f;
};

}  // namespace engine
