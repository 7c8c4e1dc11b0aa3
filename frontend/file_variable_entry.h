#pragma once
// The front end's question whether a stored design defines a variable: the
// file is read into a workspace of its own (the caller's workspaces are not
// touched) and the reference is evaluated there, as a number and otherwise
// as a text. Used to tell the kind of a file before it is opened.
#include <string_view>

namespace engine {

// True when the file can be read and the reference evaluates in it without
// an error status. The status word is left blank either way.
[[nodiscard]] bool engineQueryFileVariable(std::string_view fileName, std::string_view reference);

}  // namespace engine
