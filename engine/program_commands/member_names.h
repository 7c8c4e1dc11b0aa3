#pragma once
// Names of the members the program statements write into a group variable:
// the group's parsed name with one more part ("L12$", "R3.", "NRECS"), and
// the members themselves written with the variable created when missing.
// Each answers false and leaves the variable store's status ("UIVLNG" for a
// seventh part or a part too long, "UIVUND" for a missing group ...).
#include <string>
#include <string_view>

#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"

namespace engine {

// The group's name with the field as its last part.
[[nodiscard]] bool memberName(const VariableName& group, std::string_view field, VariableName& out);
// field + the number in decimal + suffix ("R" 3 "." is "R3.").
std::string numberedField(std::string_view field, int n, std::string_view suffix);

[[nodiscard]] bool writeMemberNumber(VariableWorkspace* ws, const VariableName& group, std::string_view field,
                                     float value);
[[nodiscard]] bool writeMemberText(VariableWorkspace* ws, const VariableName& group, std::string_view field,
                                   std::string_view text);
// Creates the member group (an existing one is kept) and gives its name.
[[nodiscard]] bool makeMemberGroup(VariableWorkspace* ws, const VariableName& group, std::string_view field,
                                   VariableName& out);

}  // namespace engine
