#pragma once
// Pieces of command-language text evaluated for the menus, the value fields
// of the user interface and stored conditions: a number or text typed into
// a field checked, a condition compiled once and tested later, a point, a
// number evaluated in the middle of a running program, and compiled code
// run for its number or text. The text goes into the command-line buffer,
// is compiled as an expression of its kind and run by the I-code machine; a
// program that is running goes on unharmed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {

// 1 when the text is a valid number expression. With a current workspace
// it is compiled and run, without one only compiled. A value that cannot be
// had now (division by zero, a value too large, an undefined variable)
// still counts as valid. Otherwise 0 with the error's message in *message
// (when given); the status is left blank either way.
int checkNumberText(std::string_view text, std::string* message);
// The same for a text expression; a missing value counts as valid too.
int checkStringText(std::string_view text, std::string* message);
// The code of a logical expression; false with the status set.
[[nodiscard]] bool compileLogicalText(std::string_view text, std::vector<uint8_t>& code);
// True for no code or when the code's value is above 0.
bool evalLogicalCode(const std::vector<uint8_t>& code);
// 1 and the point in the workspace's lengths (times its unit factor), or 0
// and (0, 0) when the text does not evaluate as a point.
int evalPointText(std::string_view text, Point2D& point);
// A number expression evaluated in the middle of a running statement: the
// evaluation stacks, the command line and the statement's state are put
// back afterwards. 0 with the error's message when it fails.
float evalNumberKeepingPage(std::string_view text, std::string& message);
// Compiled code run for its number is runIcodeSnippet (evaluation.h).
// Compiled code run for the first text it leaves (empty for no code or on
// an error, which stays in the status); the text pool is empty afterwards.
void runIcodeForText(const std::vector<uint8_t>& code, std::string& text);

}  // namespace engine
