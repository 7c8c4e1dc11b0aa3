// Cancelled coordinate offsets and the item references of an expression.
#include "engine/builtins/command_text_rewrite.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/parser/keywords.h"

namespace engine {
namespace {

constexpr size_t kPartLimit = 255;

// The five characters tested take in the "(", so a true answer also tells cancelledOffset that the
// opening parenthesis stands at index 4.
bool startsWithCoordinateCall(std::string_view word) {
  if (word.size() < 5) return false;
  std::string head(word.substr(0, 5));
  for (char& ch : head) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return head == "XORD(" || head == "YORD(";
}

// The position of the ")" closing the "(" at `open`, or npos.
size_t closingParenthesis(std::string_view text, size_t open) {
  // The scan must start on a "(": that first step brings the depth to 1, and the ")" that brings
  // it back to 0 is the answer. Starting elsewhere, a ")" would take the depth below zero.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '(') ++depth;
    if (text[i] == ')' && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// Y when the word is X+(Y-X) with X the coordinate call it begins with.
bool cancelledOffset(std::string_view word, std::string& y) {
  const size_t close = closingParenthesis(word, 4);
  if (close == std::string_view::npos) return false;
  const std::string_view x = word.substr(0, close + 1);
  // X, "+(", "-", X and ")" need twice the length of X plus 4 characters, even with nothing for Y.
  // A shorter word is refused here, so the unsigned subtraction for the tail below cannot wrap
  // round.
  if (x.size() >= kPartLimit || word.size() < 2 * x.size() + 4) return false;
  if (word.substr(x.size(), 2) != "+(") return false;
  // In XORD(1)+(5-XORD(1)) X has 7 characters and the word 19, so the tail is 19-7-2 = 10, the
  // place of the "-". Y starts at 9 and is the one character "5".
  const size_t tail = word.size() - x.size() - 2;  // where "-" X ")" begins
  // The second X must repeat the first character for character; the same call in another letter
  // case does not cancel.
  if (word[tail] != '-' || word.substr(tail + 1, x.size()) != x || word.back() != ')') return false;
  const size_t yStart = x.size() + 2;
  if (tail < yStart || tail - yStart >= kPartLimit) return false;
  y.assign(word.substr(yStart, tail - yStart));
  return true;
}

bool isUpper(char ch) {
  return ch >= 'A' && ch <= 'Z';
}
bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

int codeOf(const char* keyword) {
  return builtinCodeOf(keyword);
}

// Functions whose arguments are an item reference.
bool isItemFunction(int code) {
  // The keyword names are turned into codes once, at the first call, and later calls only search
  // the list of codes.
  static const std::vector<int> codes = [] {
    const char* names[] = {"AT",       "BRIdges",  "CALCEXPr", "CENter",   "CENtre",    "CLAss",  "CONextend",
                           "CONTROL1", "CONTROL2", "CORner",   "DESC",     "END",       "EXPAND", "FILENAMe",
                           "FILENEG",  "FILENUM",  "FILEPOS",  "FILEROT",  "FILESCAle", "FINish", "FORmat",
                           "ITEMTYPE", "JUStify",  "LENgth",   "LINECon",  "LINEPcon",  "MIDPT",  "NEXt",
                           "NEXTINC",  "ORIent",   "POIntage", "POSition", "PRINTID",   "RADius", "SECtion",
                           "SIZe",     "SLAnt",    "STArt",    "STROKE",   "SUBTYPE",   "SWIDTH", "TEXt",
                           "TYPe",     "VALue",    "WIDth",    "WSCALE"};
    std::vector<int> out;
    for (const char* name : names) out.push_back(codeOf(name));
    return out;
  }();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The number of leading arguments a partly kept call keeps (0: not such a
// call).
int keptArguments(int code) {
  static const int intersect = codeOf("INTERsect"), intOffset = codeOf("INTOFFSET");
  static const int anchorRef = codeOf("ANCHORREF"), divide = codeOf("DIVide");
  static const int handlePoint = codeOf("HANDLEPT"), radial = codeOf("RADIAL");
  if (code == intersect || code == intOffset) return 2;
  if (code == anchorRef || code == divide || code == handlePoint || code == radial) return 1;
  return 0;
}

// The separator after an argument beginning at `from`: the first blank or
// comma outside nested parentheses, or the ")" closing the call at `close`.
size_t separatorAfter(const std::string& s, size_t from, size_t close) {
  int depth = 0;
  for (size_t i = from; i < close; ++i) {
    if (s[i] == '(')
      ++depth;
    else if (s[i] == ')')
      --depth;
    else if (depth == 0 && (s[i] == ' ' || s[i] == ','))
      return i;
  }
  // Answering `close` tells the caller that this argument was the last one; rewriteCalls tests for
  // it with first < close.
  return close;
}

// Overwriting with blanks keeps the length, so positions found earlier in the string, such as the
// closing parenthesis of a call, stay valid.
void blank(std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to && i < s.size(); ++i) s[i] = ' ';
}

// Pass 1: function calls.
int rewriteCalls(std::string& s) {
  int result = kNoFunction;
  // Starts at 1 because a "(" at the very beginning has no name before it.
  size_t i = 1;
  while (i < s.size()) {
    if (s[i] != '(' || !(isUpper(s[i - 1]) || isDigit(s[i - 1]))) {
      ++i;
      continue;
    }
    size_t nameStart = i;
    while (nameStart > 0 && (isUpper(s[nameStart - 1]) || isDigit(s[nameStart - 1]))) --nameStart;
    while (nameStart < i && isDigit(s[nameStart])) ++nameStart;  // a name begins with a letter
    // Only digits stood before the "(", as in 12(3), so this is no call and the parenthesis stays.
    if (nameStart == i) {
      ++i;
      continue;
    }
    const int code =
        findKeyword(functionKeywords(), std::string_view(s).substr(nameStart, i - nameStart), kNoFunction);
    // The scan runs from left to right, so an outer function is noted before the ones nested in
    // it. An unknown name leaves the result open for a later one.
    if (result == kNoFunction) result = code;
    // The name goes whether or not it is a known function; only the treatment of its parentheses
    // depends on the code.
    blank(s, nameStart, i);
    const size_t found = closingParenthesis(s, i);
    const size_t close = found == std::string::npos ? s.size() : found;
    const int kept = keptArguments(code);
    if (code != kNoFunction && isItemFunction(code)) {
      // The arguments are stepped over whole, so calls nested in them are left as written. Without
      // a closing parenthesis this ends the pass.
      i = close + 1;
    } else if (kept > 0) {
      const size_t first = separatorAfter(s, i + 1, close);
      if (kept == 1) {
        blank(s, first, close);
      } else {
        // INTERSECT(1,2,3) has its first separator after the 1 and its second after the 2. The
        // first comma becomes a blank and ",3" is blanked, which leaves (1 2  ). With a single
        // argument both positions are `close` and nothing is blanked.
        const size_t second = first < close ? separatorAfter(s, first + 1, close) : close;
        if (first < close) s[first] = ' ';
        blank(s, second, close);
      }
      i = close + 1;
    } else {
      // Only the parentheses of this call go, and the scan moves on by one character, so that
      // calls among the arguments are still found.
      s[i] = ' ';
      if (close < s.size()) s[close] = ' ';
      ++i;
    }
  }
  return result;
}

// Pass 2: words that cannot begin an item reference.
void dropStrayWords(std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = s.find(' ', i);
    if (end == std::string::npos) end = s.size();
    const char first = s[i];
    // The first character alone decides: "+3" goes as a whole, while "3+4" stays as a whole.
    if (!(first == '(' || first == ')' || isUpper(first) || isDigit(first))) blank(s, i, end);
    i = end;
  }
}

bool isNumberChar(char ch) {
  return isDigit(ch) || ch == '.';
}

// Pass 3: M..N keeps M, M.. keeps M, ..N keeps N.
void reduceRanges(std::string& s) {
  // In "3..7" the number before the dots is kept, giving "3", and "(..7)" becomes "(7)". Decimal
  // points count as part of a number, so "1.5..2.5" gives "1.5". Dots with no number on either
  // side become two blanks.
  size_t at = s.find("..");
  while (at != std::string::npos) {
    size_t mStart = at;
    while (mStart > 0 && isNumberChar(s[mStart - 1])) --mStart;
    size_t nEnd = at + 2;
    while (nEnd < s.size() && isNumberChar(s[nEnd])) ++nEnd;
    std::string kept;
    if (mStart < at)
      kept = s.substr(mStart, at - mStart);
    else if (nEnd > at + 2)
      kept = s.substr(at + 2, nEnd - at - 2);
    else
      kept = "  ";
    s.replace(mStart, nEnd - mStart, kept);
    // The search goes on behind the kept text, since the replacement has changed the length of the
    // string.
    at = s.find("..", mStart + kept.size());
  }
}

std::string squeezed(const std::string& s) {
  std::string out;
  for (const char ch : s) {
    // Drops leading blanks and all but the first of a run, so at most one blank can be left at the
    // end for the last step to remove.
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(ch);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

void simplifyCoordinateOffsets(std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    // Words are cut at blanks before any parenthesis is matched, so a coordinate call with a blank
    // inside its arguments is not recognised.
    const std::string_view word = std::string_view(text).substr(i, end - i);
    std::string y;
    if (word.size() > 6 && startsWithCoordinateCall(word) && cancelledOffset(word, y)) {
      text.replace(i, end - i, y);
      // The scan resumes behind Y, so an offset inside Y itself is not cancelled in the same call.
      end = i + y.size();
    }
    i = end;
  }
}

int extractItemReferences(std::string_view text, std::string& out) {
  std::string s(text);
  for (char& ch : s) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  // The order matters. Blanking names and parentheses separates words that the second pass then
  // judges by their first character, and the blanks are squeezed only at the end. "center(3) +
  // abs(length(4..6))" turns into "(3)", "+" and "(4..6)"; the "+" is dropped, the range is
  // reduced, and the result is "(3) (4)".
  const int result = rewriteCalls(s);
  dropStrayWords(s);
  reduceRanges(s);
  out = squeezed(s);
  return result;
}

}  // namespace engine
