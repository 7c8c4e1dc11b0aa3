#pragma once
// Services that parse a text of the command language for another part of
// the system without disturbing a parse in progress: the variables an
// expression names, the uses of one variable in a text, the syntax check of
// a command line, the numbers filled into a placeholder template, and the
// part number added to the board-value names of a canvas's command texts.
// Every nested compile keeps the compiler's scratch state; the results tell
// a syntax error rather than a status (unless the caller asks to keep it).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context/formula_names.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_name.h"

namespace engine {

struct EngineContext;

// The names one scan collects at most; a text naming more distinct
// variables is refused with "UIVNUM" ("Too many variables").
inline constexpr int kNameScanCapacity = 20;

// The 1-based columns of the references to the name in the text compiled as
// the kind (a whole command for kCommandLineKind); the status is the
// compile's.
std::vector<int> findVariableReferences(EngineGlobals& g, const VariableName& name, std::string_view text,
                                        int kind);

// The distinct variables the text expression refers to, as texts, in the
// order first met (into out when given). The count, or -1 on a syntax error
// or when more than kNameScanCapacity names are met; the status is then
// cleared unless keep is set.
int expressionVariableNames(bool keep, std::string_view text, std::vector<std::string>* out);

// The number of references to the variable in the text (a whole command for
// kCommandLineKind, else a text expression); -1 after an error in the name or
// the text, the status cleared unless keep is set.
int countVariableUses(bool keep, int kind, std::string_view name, std::string_view text);

// 1 when the command line parses; else 0 with the status's message text in
// *message, the status cleared.
int checkCommandText(std::string_view text, std::string* message);

// One attribute name of a placeholder template and the number that stands in
// its place in the text.
struct PlaceholderValue {
  int32_t code = 0;  // 1 costcenter .. 13 option
  std::string name;
  int32_t start = 0;  // 0-based position in the template as filled so far
  int32_t value = 0;
};
// 1 when the text is the template with a whole number in place of each of
// its attribute names (the records in order of position), else 0.
int matchPlaceholderText(std::string_view templateText, std::string_view text, std::vector<PlaceholderValue>* out);

// On a workspace with canvas parts, each bare board-value name of the text
// ("CAL", "IL", "OG", "CRRV" without an argument list) gets the part
// number: CAL becomes CAL(2). The part is the one the section path after
// "ITEMREF" names (in parentheses, under 255 characters), else the
// workspace's current part. 1 when rewritten; 0 when nothing was found, the
// workspace has no parts, or the result would reach 4095 characters (the
// text then stays).
int addPartArguments(EngineContext* workspace, std::string& text);
// addPartArguments on the command-line buffer.
int addPartArgumentsToCommandLine(EngineContext* workspace);

}  // namespace engine
