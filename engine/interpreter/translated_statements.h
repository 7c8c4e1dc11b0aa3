#pragma once
// The translated form of command-text statements. A statement of a text
// program that has once run whole in the statement input (a SET of one number
// variable, an IF, a GOTo to a constant label, a LABel) is translated from the
// code it compiled to: its expression becomes a small stack program over
// numbers whose variables hold their cells once found, its label a number, and
// what compiling and running it left in the parser record is kept. The
// statement input then runs such statements from their translation without
// reading, compiling or looking anything up again, as long as nothing that
// decides how the statement runs has changed; whatever a translation cannot
// answer alone (a variable not found, a division the machine refuses, a block
// stack that is full) it leaves untouched, and the statement runs as before.
//
// A SET whose value is made of texts (constants, variables, joins, STRING,
// SLEngth) is translated as a number SET is, its work done on the
// evaluation stacks by the built-in functions themselves.
//
// A GOSUB of a subroutine named by a constant keeps the name as the call looks
// it up (cased once), and the ENDSUBrout that ends a subroutine's level is
// translated too: the level is pushed, the subroutine's statements run from
// their translations and the level is popped without the dispatcher.
//
// Translations live with the statement index of the program's lines
// (statement_index.h) and go with it when the lines change.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/context/icode_services.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_table.h"

namespace engine {

// A number variable of a translated expression, with the cell it was last
// found in and what that finding depended on.
struct TranslatedCell {
  int32_t key = 0;
  int createMode = 0;  // 0 reads, 1 writes (a missing variable is then made)
  const VariableStore* store = nullptr;
  uint64_t changes = ~uint64_t{0};
  int16_t frame = 0;
  int16_t lowest = 0;
  VariableCell* cell = nullptr;
  uint64_t run = 0;  // the run of statements that found it good
};

// What the cells of translated expressions are found by during one run of
// translated statements, which changes no table and no scope: each cell is
// checked once a run.
struct CellScope {
  VariableStore* store = nullptr;
  uint64_t changes = 0;
  int16_t frame = 0;
  int16_t lowestNew = 0;
  uint64_t run = 0;
  const IcodeServices* services = nullptr;
};
// The scope of a new run on the store, with the machine's services of the
// workspace the run is in (the number operators and the interrupt).
CellScope beginCellScope(VariableStore& store, const IcodeServices& services);
// Whether the scope still holds for the store: no table changed and the
// variables' frames are those the run began with.
bool cellScopeHolds(const CellScope& scope, const VariableStore& store);

// One instruction of a translated expression.
// kText, kLoadText, kStoreText and kFunction are the steps of text work.
struct NumberStep {
  enum Op : uint8_t { kConstant, kLoad, kStore, kBinary, kUnary, kText, kLoadText, kStoreText, kFunction };
  Op op = kConstant;
  int16_t function = 0;  // the built-in code for kBinary, kUnary and kFunction
  float value = 0.0f;    // kConstant
  int16_t cell = -1;     // kLoad, kStore, kLoadText and kStoreText: index into cells; kText: into texts
};

struct NumberCode {
  std::vector<NumberStep> steps;
  std::vector<TranslatedCell> cells;
  std::vector<std::string> texts;  // the text constants
  int16_t depth = 0;  // the most numbers the code holds at once
  // Code of the most common form, one operator on two values (each a
  // constant or a variable) and perhaps its store, is run without going
  // through its steps: the steps of the values and the operator.
  bool binaryForm = false;
  // Code with texts runs on the evaluation stacks, its functions through
  // evalBuiltinFunction, as the machine runs it.
  bool usesTexts = false;
};

// What a statement left in the parser record when it ran, and the part of the
// record its compilation started from besides the statement itself.
struct ParserSnapshot {
  std::string line;  // the command line from its first character
  int16_t lineLength = 0;
  int16_t wordStart = 0;
  int16_t wordEnd = 0;
  int16_t wordLength = 0;
  int16_t argumentStart = 0;
  int16_t parsePosition = 0;
  int16_t scanPosition = 0;
  int16_t errorColumn = 0;
  CommandCode commandCode = kNoCommand;
  platform::StatusWord status;
};

// The place of a statement in the index: the physical line of its joined
// line and its number there; line -1 for no place.
struct StatementPlace {
  int32_t line = -1;
  int16_t statement = 0;
  bool valid() const { return line >= 0; }
  bool operator==(const StatementPlace&) const = default;
};

enum class TranslatedKind : uint8_t { kLabel, kGoto, kIf, kSet, kGosub, kEndSubroutine };

struct TranslationSlot;

struct TranslatedStatement {
  TranslatedKind kind = TranslatedKind::kLabel;
  int16_t label = 0;       // LABel and GOTo
  NumberCode code;         // IF: the condition; SET: the value and its store
  bool compiles = false;   // the statement compiled a text when it ran
  int16_t entryScan = 0;   // the scan position and status its compilation began with
  platform::StatusWord entryStatus;
  ParserSnapshot after;    // compiling statements: the record they left
  // The run of statements in which it was last found to start from the record
  // it was compiled from, and the compiling statement run before it then.
  uint64_t entryRun = 0;
  const TranslatedStatement* entryAfter = nullptr;
  std::string commandText; // SET and GOSUB: the statement text kept for the command
  std::string subroutine;  // GOSUB: the subroutine's name as the call looks it up
  // GOSUB: where the called level began (its reader position) when it was
  // last called, and the subroutine's first statement there.
  int32_t bodyPosition = -1;
  StatementPlace body;
  TranslationSlot* bodySlot = nullptr;
  char fractionSeparator = 0;
  int16_t twentiethsMode = 0;
  StatementPlace next;     // the statement read after it
  TranslationSlot* nextSlot = nullptr;  // its translation (the index keeps both)
  // GOTo: where the jump back last went (the label's line), whether the way
  // there can be passed at once, the labels defined again on the way (number,
  // line), the blocks opened on it and the statement after the label.
  int32_t rereadLine = -1;
  bool rereadKnown = false;
  std::vector<std::pair<int16_t, int16_t>> rereadLabels;
  int16_t rereadDepth = 0;  // the most blocks open on the way
  StatementPlace rereadLabel;
  StatementPlace resume;
  TranslationSlot* resumeSlot = nullptr;
};

// What the index keeps of a statement's translation: not tried yet, made, or
// refused (the statement compiles to code no translation holds).
struct TranslationSlot {
  enum State : uint8_t { kUntried, kMade, kRefused };
  static constexpr uint8_t kMostRemakes = 2;
  State state = kUntried;
  uint8_t remakes = 0;  // the times it was made again after its start changed
  std::unique_ptr<TranslatedStatement> form;
};

// The label number of a LABel argument as defineLabel takes it (digits and
// trailing blanks, below 32768); false for anything else.
bool constantLabel(std::string_view argument, int16_t& label);

// The instruction of compiled code at `at`: its code (a two-byte code
// combined) and operands, `at` moved past it; false where no whole
// instruction starts.
bool takeInstruction(std::span<const uint8_t> code, size_t& at, int& op, const uint8_t*& operands);

// Translates compiled code (up to and including its END): with `stores` a
// single assignment of a number or a text, else one number expression whose
// value is left. Texts may be constants, variables and the plain text
// functions (the services' textFunctionShape); operators those the services'
// numberOperatorArity knows. False when the code holds anything else.
bool translateNumberCode(std::span<const uint8_t> code, bool stores, const IcodeServices& services,
                         NumberCode& out);

// Runs a translated expression on the workspace's variables: its value, or the
// assignment made. False, with nothing changed, when it cannot run so (the
// statement is then run as before).
bool runNumberCode(EngineGlobals& g, const CellScope& scope, NumberCode& code, float& value);

// The parser record as it stands, and put back.
void takeSnapshot(const EngineGlobals& g, int16_t prefix, ParserSnapshot& out);
void replaySnapshot(EngineGlobals& g, const ParserSnapshot& s);

}  // namespace engine
