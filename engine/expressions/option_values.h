#pragma once
// Running the value forms: the value of one option occurrence and the leading
// argument of a command, compiled in the form that the form tables
// (value_forms.h) name for the option and the current command.
//
// Both work on spans of 1-based columns of the command-line buffer, split at
// the separator marks that the line compiler set, and report through the
// status word and error column. A form that this edition does not compile
// answers "UICSYS" at the value: the line is refused, never half compiled.
#include "engine/expressions/compound_forms.h"

namespace engine {

// Option numbers the line compiler and the value forms name.
namespace option {
inline constexpr int kBrIdges = 14;
inline constexpr int kBridge = 15;
inline constexpr int kBy = 22;
inline constexpr int kByX = 25;
inline constexpr int kCenter = 28;
inline constexpr int kCenterX = 30;
inline constexpr int kCoord = 50;
inline constexpr int kFill = 110;
inline constexpr int kFrom = 119;
inline constexpr int kLevel = 151;
inline constexpr int kMask = 165;
inline constexpr int kOffset = 179;
inline constexpr int kPipe = 198;
inline constexpr int kProcess = 207;
inline constexpr int kSection = 225;
inline constexpr int kStyle = 245;
inline constexpr int kThrough = 261;
inline constexpr int kTo = 265;
inline constexpr int kToX = 272;
inline constexpr int kVariable = 285;
inline constexpr int kWith = 292;
inline constexpr int kLeadingArgument = 295;
}  // namespace option

// Compiles one option occurrence (start..end, possibly empty: end < start)
// and, without error, writes the option's code: `chosen` is the option whose
// code was written (an axis form may choose the X or Y variant). The leading
// argument (295) writes no code here. The error column defaults to the value
// start.
[[nodiscard]] bool compileOptionValue(IcodeCompiler& c, int option, int start, int end, int& chosen);

// The leading argument of the current command in its form.
[[nodiscard]] bool compileLeadingArgument(IcodeCompiler& c, int start, int end);

}  // namespace engine
