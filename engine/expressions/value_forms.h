#pragma once
// The tables that choose the value form of every option (by command where
// commands differ) and of every command's leading argument. A form is kept as
// the text of its table cell ("number", "list(reference)", "pair(integer)",
// "coordinates(2)", "none" ...); the line compiler runs the form it names.
// Each answer depends on the option and the command alone and is read from
// the tables once.
#include <string>
#include <string_view>

#include "engine/parser/parser_state.h"

namespace engine {

// The whole cell of an option ("KERf: number; COPYPART: coordinate; others:
// axis(BYX/BYY)"); empty for an option that takes no value.
std::string_view optionFormCell(int option);
// The form of the option for the command: the part of the cell that names the
// command, else its "others" part, else the whole cell; "none" when the
// option takes no value.
std::string optionFormFor(int option, CommandCode command);
// The same as a view of the table's text (or of "none").
std::string_view optionFormView(int option, CommandCode command);
// The form of a command's leading argument; the default "(non-empty)
// list(reference)" for a command the table does not list.
std::string_view leadingArgumentForm(CommandCode command);
// Whether the table marks the command's leading argument "(non-empty)": an
// empty leading argument then compiles nothing and is accepted.
bool leadingArgumentMayBeEmpty(CommandCode command);

}  // namespace engine
