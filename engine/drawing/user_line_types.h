#pragma once
// Defining user line types by name: the group "TYPES.TP<n>." of a type
// with its code (n + 40), name, help text, general type and label.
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

}  // namespace engine
