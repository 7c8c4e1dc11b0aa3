// Command texts of copying a canvas part (canvas_part_copy.h).
#include "fold/scene/canvas_part_copy.h"

#include <cmath>
#include <cstdio>

#include "engine/base/native_names.h"
#include "engine/command_params/param_report.h"

namespace fold {
namespace {

// The opening bracket is part of the searched text, so fromClauseOf starts its bracket count
// inside the clause.
constexpr std::string_view kFrom = "FROM (";
constexpr size_t kFirstFromPosition = 11;  // 1-based; earlier hits are no clause

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Letters, digits, blanks and the characters of arithmetic, function calls
// and units; brackets balanced.
bool isCoordinateExpression(std::string_view text) {
  // An empty coordinate is refused, since it would leave the built offset without a term before
  // its minus sign.
  if (text.empty()) return false;
  int depth = 0;
  for (char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (c == '(') ++depth;
    // A closing bracket ahead of its opening one fails at once, so ")(" is refused although its
    // counts match.
    if (c == ')' && --depth < 0) return false;
    if (letter || isDigit(c) || std::string_view(" .,+-*/()#_$").find(c) != std::string_view::npos) continue;
    return false;
  }
  return depth == 0;
}

}  // namespace

// "BOX12" gives "BOX". At least one character stays, so a name made of digits alone keeps its
// first digit.
std::string partNameStem(std::string_view fileName) {
  std::string stem = engine::stripNativeExtension(fileName);
  while (stem.size() > 1 && isDigit(stem.back())) stem.pop_back();
  return stem;
}

// Writes a length in the unit of the factor with the unit's suffix. For -50.8 and factor 25.4 the
// magnitude 2 prints as "2.00000", is trimmed to "2" and becomes "-2*#I". A factor of zero or less
// divides by 1.
std::string formatCopyLength(float value, float unitFactor) {
  const bool metric = unitFactor < 10.0f;
  const float magnitude = std::fabs(value) / (unitFactor > 0.0f ? unitFactor : 1.0f);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, metric ? "%5.3f" : "%7.5f", double(magnitude));
  std::string text = buffer;
  const size_t first = text.find_first_not_of(' ');
  text.erase(0, first == std::string::npos ? text.size() : first);
  // Zeros are trimmed only behind a decimal point, otherwise 100 would shrink to 1. Trimming stops
  // at the point, so "0.000" ends as "0".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  text += metric ? "*#M" : "*#I";
  return value < 0.0f ? "-" + text : text;
}

// Finds the two coordinates of a logged command's FROM clause, or nothing when the text doesn't
// have the expected form. Only the first hit is considered.
std::optional<FromClause> fromClauseOf(std::string_view commandText) {
  commandText = commandText.substr(0, kMaxCommandLogText);
  const size_t at = commandText.find(kFrom);
  if (at == std::string_view::npos || at + 1 < kFirstFromPosition) return std::nullopt;
  const size_t start = at + kFrom.size();
  int depth = 0;
  size_t end = start;
  for (; end < commandText.size(); ++end) {
    if (commandText[end] == '(') ++depth;
    // Depth 0 here means the bracket that closes the clause itself; brackets of function calls
    // inside it were counted up before.
    if (commandText[end] == ')' && depth-- == 0) break;
  }
  if (end >= commandText.size()) return std::nullopt;  // no matching bracket
  const std::string_view inner = commandText.substr(start, std::min<size_t>(end - start, kMaxFromClause));
  const size_t blank = inner.find(' ');
  // A blank in first place is refused because the split below takes one character less than its
  // position, which would wrap around.
  if (blank == std::string_view::npos || blank == 0) return std::nullopt;
  // The character before the first blank is the separator and is dropped: "1.5, 2" gives "1.5" and
  // "2".
  FromClause clause{std::string(inner.substr(0, blank - 1)), std::string(inner.substr(blank + 1))};
  // This check also refuses a clause that the length limit cut in the middle of a bracket.
  if (!isCoordinateExpression(clause.x) || !isCoordinateExpression(clause.y)) return std::nullopt;
  return clause;
}

// With a usable FROM clause the offset stays an expression, the clause's point minus handle 7 of
// the source part, and dx and dy are ignored. For part 3 and x of 10 the first half is
// "10-XORD(HANDLEPART(3,7))". Otherwise the two lengths are written as numbers.
std::string copyOffsetText(std::string_view loggedCommand, int sourcePart, float dx, float dy,
                           float unitFactor) {
  if (std::optional<FromClause> clause = fromClauseOf(loggedCommand)) {
    const std::string part = std::to_string(sourcePart);
    return clause->x + "-XORD(HANDLEPART(" + part + ",7))," + clause->y + "-YORD(HANDLEPART(" + part + ",7))";
  }
  return formatCopyLength(dx, unitFactor) + "," + formatCopyLength(dy, unitFactor);
}

std::string copyPartCommand(int sourcePart, int newPart, std::string_view offset) {
  return "COPYPART " + std::to_string(sourcePart) + " " + std::to_string(newPart) + " BY " + std::string(offset);
}

std::string loggedCommandLine(std::string_view command) { return "LOGGEOM " + engine::quoteCommandText(command); }

}  // namespace fold
