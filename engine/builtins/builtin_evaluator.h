#pragma once
// The built-in function evaluator: one dispatch over the 340 function codes
// of the command language. The I-code machine maps a function opcode to its
// code and calls evalBuiltinFunction, which takes the arguments off the
// evaluation stacks, computes, and leaves the result there, or a six-letter
// status on failure.
//
// Function codes: 0..315 the named functions in keyword order, 316..318 empty,
// 319..339 the operators TCONcat, OR, AND, NOT, EQ, NE, LT, LE, GT, GE,
// TEXTVAL1, TEXTVAL, TEXTWID, ADD, SUB, MULt, DIV, UADD, USUB, TEXTIREF,
// CONCATINT.
//
// The operators are evaluated here; every other function belongs to a
// family that adds its members to the built-in functions of the services
// record (engine/context/command_tables.h); the evaluator runs the members of
// the current workspace's record (of the start-up record between
// workspaces). A function without a member answers "UICSYS" and leaves the
// stacks as they are: no made-up value is ever pushed.
#include <string>

#include "engine/context/command_tables.h"
#include "engine/context/icode_services.h"
#include "engine/session/engine_globals.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;

inline constexpr int kFirstOperatorCode = 319;
// Operator codes, in their order.
enum BuiltinOperator : int {
  kOpTconcat = 319, kOpOr, kOpAnd, kOpNot, kOpEq, kOpNe, kOpLt, kOpLe, kOpGt, kOpGe,
  kOpTextval1, kOpTextval, kOpTextwid, kOpAdd, kOpSub, kOpMul, kOpDiv, kOpUadd, kOpUsub,
  kOpTextiref, kOpConcatint
};

// Evaluates one function on the current stacks. Codes outside 0..339 are a
// corrupt program ("CICODE").
void evalBuiltinFunction(EngineGlobals& g, int functionCode);
// The code of a named function for its keyword as written ("CENtre"), or -1.
int builtinCodeOf(std::string_view keyword);

// Adds the members of every family (engine/builtins/builtin_families.h).
void addBuiltinFunctions(BuiltinFunctions& table);
// Puts evalBuiltinFunction, its number operators and the shapes of its
// plain text functions into the I-code machine's services.
void addBuiltinEvaluator(IcodeServices& services);

}  // namespace engine
