#pragma once
// Leading arguments read in a form of their own command by command, and the
// variable forms of option values.
//
// The leading-argument forms (DIRectory, DO, VERSION, DS, ENDMENu, GET,
// INPut, MACro, MAP, MDOWNARRow, MSEEd, MUPARRow, MFOLLOW, MWORd, TUNe) write
// what the command's handler reads back as its positional parameters:
// texts as written, variable references, numbers and keyword values. The
// variable forms write variable references that the machine collects as the
// command's parsed names.
//
// Values are spans of 1-based columns of the command-line buffer (empty when
// end < start), split at the compiler's separator marks. Everything reports
// through the status word and error column and stops at the first failure.
#include "engine/expressions/compound_forms.h"

namespace engine {

// The leading argument of the current command when it is one of the commands
// above; "UICSYS" at the value for any other command.
[[nodiscard]] bool compileCommandLeadingForm(IcodeCompiler& c, int start, int end);

// The attribute form: variables of one type, at most a number of them, each
// written as a reference. The count and the type are chosen by the command
// (`attributeSelector`): one number variable unless the command asks for more
// or for text or group variables.
struct AttributeSelector {
  int maximum = 1;
  int type = 0;  // 0 number, 1 text, 2 group
};
AttributeSelector attributeSelector(CommandCode command);
[[nodiscard]] bool compileAttributeForm(IcodeCompiler& c, int start, int end);

// VARiable of TRACe: one name whose "*" and "?" masks select the traced
// variables; written upper-cased as a text.
[[nodiscard]] bool compileTraceMask(IcodeCompiler& c, int start, int end);

}  // namespace engine
