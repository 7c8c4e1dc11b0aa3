#pragma once
// Unit conversion of expression texts between inches and millimetres. Only
// the literal numbers that stand for a length (or a power of a length) change:
// the walk infers for every node of a parsed number expression the length
// power it must carry, converts the literals that carry one and rebuilds the
// text around them. The same walk tells whether a standard-design parameter
// is used with a kind (plain number or distance) other than its own.
//
// Everything here runs under the engine lock on the engine's one global
// block; the command-line buffer is used for parsing and put back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/expressions/expression_tree.h"
#include "engine/session/engine_globals.h"

namespace engine {

// The walk's record of what it converted, and of a unit conflict.
struct UnitConversionEntry {
  int16_t first = 0;  // positions of the literal in the command-line buffer
  int16_t last = 0;
  float value = 0.0f;  // converted value
  float power = 0.0f;  // length power it was converted with
};
inline constexpr int kUnitTableSize = 400;
struct UnitConversionTable {
  const ExprNode* fixing = nullptr;       // the node that settled the unit
  const ExprNode* conflicting = nullptr;  // the node found against it
  std::array<UnitConversionEntry, kUnitTableSize> entries{};
  int32_t count = 0;  // entries stand in ascending order of first position
  bool overflow = false;  // a literal found no room
};

// One numeric argument recorded by the command parser while
// recordArgumentSpans is on.
struct ArgumentSpan {
  int16_t first = 0;
  int16_t last = 0;
  int16_t option = 0;
  int16_t lengthPower = 0;  // 0 or below: not a length
  int16_t wantsSign = 0;    // the value must be written with a sign
};
inline constexpr int kArgumentSpanCapacity = 200;

// The converter's warning word and the parser's span recording.
struct UnitCheckState {
  // 0 none; 1 a parameter of the number kind used as a distance; 2 one of
  // the distance kind used as a number (or, in pass 2, any variable not of
  // the number kind).
  int32_t unitWarning = 0;
  std::string unitWarningName;
  int16_t recordArgumentSpans = 0;
  std::array<ArgumentSpan, kArgumentSpanCapacity> argumentSpans{};
  int16_t argumentSpanCount = 0;
};
UnitCheckState& unitCheckState();

// Called by the command compiler for every option value it compiled: while
// recording is on, the numbers of a length option are recorded.
void noteArgumentSpans(int option, int valueStart, int valueEnd);

// The walk over one node. unitClass: 0 open, 1 fixed, 2 zero constant,
// 3 free. Answers 0 nothing to do, 1 consistent, 2 conflict (nodes in the
// table), 3 a literal whose unit is undecided, 4 a variable that is neither
// a number nor a distance parameter.
int inferExpressionUnits(ExprNode& node, bool toMetric, int mode, int pass, int& unitClass,
                         float& lengthPower, UnitConversionTable& table);

// Converts a number-expression text whose value has the length power given.
// toMetric: inches become millimetres (else millimetres become inches).
// mode 0 exact, 1 rounded to a workshop value, 2 the number kept with the
// unit written out ("*#I", "*#M"). Answers 0 nothing converted, 1
// converted, 2 unit conflict (fixing and conflict texts given; in mode 2 also
// a literal of a power other than 1, with the source as fixing text), 3
// undecidable (also when the expression holds more literals to convert than
// the table's kUnitTableSize: the text is then given back unchanged), 4 a
// variable of another kind, 5 not a number expression.
int convertExpressionUnits(std::string_view text, int lengthPower, bool toMetric, int mode,
                           std::string& converted, std::string& fixingText, std::string& conflictText);

// A standard-design parameter formula: 0 (nothing done) when empty or when it
// uses UNITS or BUNITS, else convertExpressionUnits in mode 0.
int convertParameterExpression(std::string_view text, int lengthPower, bool toMetric, std::string& converted);
// The same for the formulas and checks of the standard parameters, which are
// lengths, as the unit change of a workspace converts them
// (EngineServices::expressionUnits).
int convertParameterLengths(const std::string& text, bool toMillimetres, std::string& converted);

// The unit warning (0, 1 or 2) of a command line, with the variable's name
// when it is not 0.
int checkCommandUnits(std::string_view commandText, std::string& variableName);

// Converts the numeric length arguments of a command text in mode 2
// (direction non-zero: inches to millimetres). Answers 0 nothing converted,
// 1 converted, 2 converted with a conflict (fixing text given), 3 or more
// the converter's failure, the text left as simplified.
int convertCommandUnits(int direction, std::string& text, std::string& fixingText, std::string& conflictText);

// ---- expression services the conversion relies on ----

// 0 a variable reference, 1 variables and functions without literals, 2
// literals only, 3 literals with functions of fixed unit, 4 a function of
// fixed unit or a listed system variable, 5 variables with literals, 6 an
// unlisted system variable.
int valueClass(const ExprNode& node);
// The shape of a calculated expression of the defaults: which number it
// formats and how. kind 1 a length (LENUNIT), 2 an area (AREAUNIT), 3 any
// other number expression, 4 not one the shape can be told of.
struct CalcExpression {
  std::string numberText;  // the expression of the number
  int32_t kind = 4;
  int32_t unit = 0;
  int32_t format = 0;
  int32_t decimals = 3;
  int32_t lower = 0;
};
// Analyses a text expression: STRing(...) is unwrapped; NUMTEXT(v, format,
// decimals, lower) gives its literal settings and v; a TCONcat of one to
// four NUMTEXT calls of one shape gives that shape with each call replaced
// by its number text; otherwise the text as a number expression. 1 when
// analysed (kind 1 to 4), 0 when the text is not an expression.
int analyzeCalcExpression(std::string_view text, CalcExpression& out);
// The value of positions first..last of the command line as a number
// expression; 0 when it does not evaluate (the status is left as it was).
float evalSpanAsNumber(int first, int last);

}  // namespace engine
