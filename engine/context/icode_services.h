#pragma once
// The I-code machine's services (engine/interpreter/icode_machine.h): the
// work of the folders above the machine that its instructions and the
// statement input call, held in the engine's services record
// (engine/context/engine_services.h, member icode) and read through the
// workspace a statement runs in. The statement runner and the built-in
// evaluator fill them at start-up (addStatementServices); an instruction that
// needs a member left null fails with "UICSYS" (not available in this
// edition).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct EngineGlobals;

// The numbers and texts a function takes off the stacks and leaves there.
struct TextFunctionShape {
  int8_t numbersTaken = 0;
  int8_t textsTaken = 0;
  int8_t numbersLeft = 0;
  int8_t textsLeft = 0;
};

struct IcodeServices {
  // Compiles a text as a command line (kind 316) or an expression of the kind
  // and runs it through a nested runIcode on the scratch pages, restoring the
  // scratch position afterwards; leaves currentOpcode, commandCode and the
  // status as the nested run left them.
  void (*compileAndRunText)(EngineGlobals& g, std::string_view text, int kind) = nullptr;
  // Compiles the statement in the command-line buffer as the kind and runs
  // it; with lateEvaluation a line that needs run-time substitution is
  // compiled as a text the machine compiles when it runs. stop is 1 when the
  // code stopped on a command instruction for the caller to execute.
  void (*compileAndRunLine)(EngineGlobals& g, int kind, bool lateEvaluation, uint8_t& stop) = nullptr;
  // Replaces the macro calls of the command-line buffer by their texts.
  void (*expandCommandMacros)(EngineGlobals& g) = nullptr;
  // On a canvas, gives the bare board-value names of the command-line buffer
  // the part number (CAL becomes CAL(2)); 1 when the buffer was rewritten.
  int (*addPartArgumentsToCommandLine)(EngineContext* workspace) = nullptr;
  // Runs a built-in function on the evaluation stacks.
  void (*evalBuiltinFunction)(EngineGlobals& g, int functionCode) = nullptr;
  // Asked at every jump; may set the stop request (the user's interrupt).
  void (*pollInterrupt)() = nullptr;
  // The number operators of evalBuiltinFunction, for code that evaluates
  // numbers without the stacks: how many numbers an operator's function code
  // takes (0 when it is no number operator), and its result on them (b
  // unused for one); false where evalBuiltinFunction refuses the operation.
  // They hold only while evalBuiltinFunction is numberOperatorOwner.
  int (*numberOperatorArity)(int function) = nullptr;
  bool (*numberOperator)(int function, float a, float b, float& result) = nullptr;
  void (*numberOperatorOwner)(EngineGlobals& g, int functionCode) = nullptr;
  // The functions of plain text work (joins, number texts, text lengths),
  // which evalBuiltinFunction runs on nothing but the stacks and the number
  // settings: what each takes off and leaves on them; false for the others.
  bool (*textFunctionShape)(int function, TextFunctionShape& shape) = nullptr;
  // The compiling services whose work statements translated from their code
  // stand for (the statement runner's own): a translation runs only while
  // these are the ones the services hold.
  void (*translatedText)(EngineGlobals& g, std::string_view text, int kind) = nullptr;
  void (*translatedLine)(EngineGlobals& g, int kind, bool lateEvaluation, uint8_t& stop) = nullptr;
};

// Expressions evaluated for built-ins that run stored texts (the canvas,
// job, sheet and part fields), each in the workspace given, under the engine
// lock and with the calling statement's evaluation state (stacks, names,
// command) kept. They answer 1 and the value, or 0 with the value 0 or
// empty and the failure's code in *failure when given. The statement runner
// provides them; without them a built-in that needs them fails "UICSYS".
struct BuiltinExpressionServices {
  int (*evalText)(EngineContext* workspace, const std::string& text, std::string& out,
                  platform::StatusWord* failure) = nullptr;
  int (*evalNumber)(EngineContext* workspace, const std::string& text, float& out) = nullptr;
};

}  // namespace engine
