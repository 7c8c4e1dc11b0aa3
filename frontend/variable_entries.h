#pragma once
// Front-end entries of a workspace's variables and of the expressions the
// user types: text reads, definition tests, the variables an expression
// names, the built-in name lists, number, text and keypad evaluation, the
// check of a value field's expression and of a command text, and the
// parser's reserved words. Evaluation failures keep the text as the failing
// text of the input line, which engineErrorReportText quotes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/variables/builtin_variables.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Names handed out in slots of 50 characters: longer names are cut to 49.
inline constexpr size_t kVariableNameSlot = 50;

// 1 and the text when the variable exists, else 0 and an empty text.
int engineGetStringVariableStd(EngineContext* workspace, std::string_view name, std::string* text);
// The names the expression refers to that are not defined, and their number;
// 0 at once for a 3D workspace (mode 2).
int engineUndefinedVariables(EngineContext* workspace, std::string_view expression, std::vector<std::string>* names);
// Every name the expression refers to, and their number; -1 (the status
// blanked) for an expression that does not parse.
int engineListExpressionVariables(EngineContext* workspace, std::string_view expression,
                                  std::vector<std::string>* names);
// The built-in variable names of a list (builtinNameList) and their count.
const BuiltinName* engineBuiltinNameList(int list, int* count);

// True with the value when the message stays empty, else false with the
// message and the text kept as the failing text.
int engineEvalNumberExpression(EngineContext* workspace, EngineView* view, const char* text, float* value,
                               std::string* message);
// An empty expression gives an empty text and true.
int engineEvalStringExpression(EngineContext* workspace, EngineView* view, const char* text, std::string* value,
                               std::string* message);
// 1 with the keypad text's logical value, or 0 (its result 2) with the
// message and the failing text kept.
int engineEvalKeypadText(EngineContext* workspace, EngineView* view, const char* text, int* value,
                         std::string* message);
// 1 when a value field's expression runs, or fails only on what cannot be
// worked out yet (a division by zero, a bad value, an undefined variable, a
// missing item: "UIDIVZ", "UIDVAL", "UIVUND", "UIDMIS"); else 0 with the
// message. The status is blank afterwards.
int engineValidateExpression(EngineContext* workspace, EngineView* view, const char* text, std::string* message);
// 1 when the command text parses, else 0 with the message.
int engineCheckCommandText(EngineContext* workspace, EngineView* view, std::string_view text, std::string* message);
// 1 when the text is exactly one of the parser's reserved words, else 0.
int engineIsReservedWord(const char* text);

}  // namespace engine
