// Scanners of the command-line buffer shared by the argument compilers and
// the reference recording.
#include "engine/expressions/expression_scanners.h"

#include <algorithm>

#include "engine/base/engine_status.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_parse.h"

namespace engine {
namespace {

// Columns outside the line read as '\0', so the scanners can look one character back or several
// ahead without bounds tests of their own.
char lineAt(int position) {
  const EngineGlobals& g = engineGlobals();
  if (position < 1 || position > g.lineLength) return '\0';
  return g.commandLine[static_cast<size_t>(position)];
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isControl(char c) { return static_cast<unsigned char>(c) < 32; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Whether the character at p opens a quoted text.
bool opensQuote(int p) {
  const char c = lineAt(p);
  if (c == '\'' || c == '"') return true;
  if (c != '`') return false;
  // In column 1 the character before reads as '\0', so a backquote there opens a text.
  const char before = lineAt(p - 1);
  return !isDigit(before) && before != ':';
}

// The position of the quote that closes the one at p, or to when none does.
int skipQuoted(int p, int to) {
  // A doubled quote closes here and opens again at the caller's next step, so the "[" in 'a''['
  // still counts as quoted.
  const char quote = lineAt(p);
  for (int q = p + 1; q <= to; ++q)
    if (lineAt(q) == quote) return q;
  return to;
}

}  // namespace

bool findBracketStart(int from, int to, int& position) {
  for (int p = std::max(from, 1); p <= to; ++p) {
    if (opensQuote(p)) {
      p = skipQuoted(p, to);
    } else if (lineAt(p) == '[') {
      position = p;
      return true;
    }
  }
  position = 0;
  return false;
}

int previousCharStart(std::string_view text, int from, int position) {
  // Continuation bytes have the form 10xxxxxx and are stepped over. In "aé", three bytes long,
  // position 4 goes from byte 3 back to byte 2.
  int p = position - 1;
  auto continuation = [&](int q) {
    return q >= 1 && static_cast<size_t>(q) <= text.size() &&
           (static_cast<unsigned char>(text[static_cast<size_t>(q - 1)]) & 0xC0) == 0x80;
  };
  while (p > from && continuation(p)) --p;
  return std::max(p, from);
}

bool nextArgumentSpan(int from, int to, int& start, int& end) {
  int p = std::max(from, 1);
  while (p <= to && (lineAt(p) == ' ' || lineAt(p) == ',')) ++p;
  start = p;
  if (p > to) {
    end = to;
    return false;
  }
  int depth = 0;
  for (; p <= to; ++p) {
    const char c = lineAt(p);
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Blanks and commas inside parentheses belong to the argument: "f(a, b) c" gives columns 1 to
    // 7. Testing for 0 or less lets an argument with a surplus ")" still end.
    if (depth <= 0 && (c == ' ' || c == ',' || isControl(c))) break;
  }
  end = p - 1;
  return true;
}

int ordinateCallEnd(int& position, int end) {
  const char first = upper(lineAt(position));
  if ((first != 'X' && first != 'Y') || upper(lineAt(position + 1)) != 'O' ||
      upper(lineAt(position + 2)) != 'R' || upper(lineAt(position + 3)) != 'D' || lineAt(position + 4) != '(')
    return 0;
  int depth = 0;
  // The closing parenthesis has to lie before end, not on it. For "XORD(3),5" it is column 7 and
  // position becomes 9, past the comma. With answers 0 and 1 position is unchanged.
  for (int p = position + 4; p < end; ++p) {
    if (lineAt(p) == '(') ++depth;
    if (lineAt(p) == ')' && --depth == 0) {
      position = p + 2;
      return 2;
    }
  }
  return 1;
}

int argumentSpanAround(int limit, const ExprNode& node, int& end) {
  const int length = engineGlobals().lineLength;
  int start = limit + 1;
  int depth = 0;
  for (int p = limit + 1; p <= length; ++p) {
    const char c = lineAt(p);
    if (opensQuote(p)) {
      p = skipQuoted(p, length);
      continue;
    }
    if (c == '(') ++depth;
    // The decrement happens for every ")" outside quotes; one met at depth 0 is the call's own.
    const bool closes = c == ')' && depth-- == 0;
    if (!closes && !(c == ',' && depth == 0)) continue;
    // The first delimiter after the node's start ends its argument. In "F(A,BC)" with limit 2 and
    // the node at 5, the comma at 4 moves start to 5 and the ")" at 7 gives end 6.
    if (p > node.start) {
      end = p - 1;
      return start;
    }
    if (closes) break;
    start = p + 1;
  }
  end = length;
  return start;
}

bool trimTrailingDot(int& start, int& end, int32_t& number) {
  if (end >= start && lineAt(end) == '.') --end;
  number = 0;
  parseDigits(start, end, number);
  // parseDigits reports failure through the status word, so that word has to be blank on entry for
  // this test to mean the number.
  if (engineGlobals().statusCode.isBlank()) return true;
  if (lineAt(start) == '(') ++start;
  clearStatus(engineGlobals());
  number = 0;
  return false;
}

bool parseObjectRefText(std::string_view text, int& position, int32_t& number) {
  auto at = [&](int p) { return p >= 0 && static_cast<size_t>(p) < text.size() ? text[static_cast<size_t>(p)] : '\0'; };
  int p = position;
  // The step over ":" is kept even when no object form follows and the answer is false.
  if (at(p) == ':') position = ++p;
  if (at(p) == 'S' && at(p + 1) == ':') {
    number = 0;
    position = p + 2;
    return true;
  }
  if (at(p) != 'O' || !isDigit(at(p + 1))) return false;
  int32_t value = 0;
  // The bound stops after nine significant digits, so the value fits 32 bits; further digits stay
  // unread at position. ":O12" from 0 gives number 12 and position 4.
  for (++p; isDigit(at(p)) && value < 100000000; ++p) value = value * 10 + (at(p) - '0');
  number = value;
  position = p;
  return true;
}

}  // namespace engine
