#pragma once
// Defining user line types by name: the group "TYPES.TP<n>." of a type
// with its code (n + 40), name, help text, general type and label.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;

// Defines the user line type of that name (match below 0), or the one of
// that code (match 41 and up), replacing its whole group "TYPES.TP<n>.":
// "TCODE" (n + 40), "NAME$", "HLP$", "GENTP", "LABEL$", the rule values
// "RULHT", "RCOST", "ROTARY" (and "NOMSPA", "ACTSPA", "CYLDIA" when the
// fourth is set) from definition 3, and by the general type the values of
// definitions 1 and 2 (blank-separated numbers): for 0 and up "CUT", "GAP",
// "LAND", "GAPTP", "LANEND", "LAND2" (when above 0), then "BURNTP" and
// "SLOT"; for the negative pattern kinds (-1 "ZIPPER" .. -14 "RECOMP") the
// kind's value, "BURNTP", "WIDTH", "SLOT" and its further values, with the
// general type the kind stands for. windowName is the design a composite
// kind (-11) or an edge band (-13) names. "TYPES.NTYPE" counts the types.
// The code (41 and up); 0 with the status "UIVTYP" when the workspace
// already has 39 user line types, 0 when a status is already set.
int defineUserLineType(EngineContext* workspace, std::string_view name, std::string_view help, int generalType,
                       std::string_view definition1, std::string_view definition2, std::string_view definition3,
                       std::string_view label, std::string_view windowName, int match);

// The number at a 1-based position of a blank-separated list (negative:
// counted from the end); 0 when there is none (found false).
float nthListNumber(std::string_view text, int position, bool* found = nullptr);
// Appends a blank (when the text is not empty) and the number as " %7.4f";
// the text is cut at 132 characters.
void appendNumberText(std::string& text, float value);

// A definition in the form defineUserLineType takes.
struct LineTypeDefinition {
  std::string name;
  std::string help;
  int kind = 0;
  std::string first;   // blank-separated numbers
  std::string second;
  std::string rules;   // RULHT RCOST ROTARY f NOMSPA ACTSPA CYLDIA
  std::string label;
  std::string design;  // WNAME$
};

// Definition n read back so that defining it again gives it again; with a
// name given (out.name not empty) the definition of that name. False when a
// given name was not found (and n is below 1), or when n exceeds
// "TYPES.NTYPE"; true when the name was found. Missing members read 0.
// A tear-tape definition reads TEARTP back as its first value, so that it
// compares equal to itself.
bool readLineTypeDefinition(EngineContext* workspace, int n, LineTypeDefinition& out);
// Whether definition n equals the given one: the rule values and label,
// then by kind the values it was written from (numbers within 0.005).
bool matchLineTypeRecord(EngineContext* workspace, int n, const LineTypeDefinition& definition);
// The selected items a definition may be given to without an equal one:
// holdsAllOf says whether the selection holds every line and Bezier item of
// a code (and there is one; allItemsOfTypeSelected), index the definition
// asked for (0: the first that qualifies).
struct LineTypeSelection {
  std::function<bool(int16_t code)> holdsAllOf;
  int index = 0;
};
// The code of the first stored definition equal to the given one. Without
// one: with a selection, the code of definition index (or, index 0, of the
// first definition) all of whose items lie in the selection, there being at
// least one; else NTYPE + 41. With newCode, findFreeUserLineType. A status
// on the way gives 41 (and is cleared).
int matchLineTypeDefinition(EngineContext* workspace, bool newCode, const LineTypeDefinition& definition,
                            const LineTypeSelection& selection = {});
// "TYPES.NTYPE", 0 when it is missing.
int lineTypeCount(EngineContext* workspace);
// The name, or the name followed by 2, 3, ... : the first that no
// definition 1..NTYPE has as its NAME$.
std::string uniqueLineTypeName(EngineContext* workspace, std::string_view name);
// Makes the group "TYPES.TP<n>." with its member TCODE (an existing one is
// kept).
void createLineTypeGroup(EngineContext* workspace, int n);
// The index n of the definition of that name (byName) or of TCODE = code;
// false when "TYPES.NTYPE" is missing or none matches.
bool findLineTypeIndex(EngineContext* workspace, std::string_view name, int code, bool byName, int& n);
// The NAME$ of the definition with that TCODE, empty when none.
std::string lineTypeNameByCode(EngineContext* workspace, int code);
// n of the first "TYPES.TP<n>.TCODE" equal to the code, 0 when none (the
// search stops at the first n without TCODE).
int lineTypeIndexOfCode(EngineContext* workspace, int code);
// The first code of 41..79 that no line or Bezier item of the design uses
// and whose definition's name is not among the workspace's reserved names
// (separated by two backslashes, compared exactly); 80 when there is none.
int findFreeUserLineType(EngineContext* workspace);

}  // namespace engine
