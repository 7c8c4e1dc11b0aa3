#pragma once
// Defining user line types by name: the group "TYPES.TP<n>." of a type
// with its code (n + 40), name, help text, general type and label.
#include <string_view>

namespace engine {

struct EngineContext;

// Defines the user line type of that name, or redefines the one already
// named so: "TCODE", "NAME$", "HLP$", "GENTP" and "LABEL$" of its group;
// "TYPES.NTYPE" counts the types. The code (41 and up); 0 with the status
// "UIVTYP" when the workspace already has 39 user line types.
int defineUserLineType(EngineContext* workspace, std::string_view name, std::string_view help, int generalType,
                       std::string_view definition1, std::string_view definition2, std::string_view definition3,
                       std::string_view label, std::string_view windowName, int slot);

}  // namespace engine
