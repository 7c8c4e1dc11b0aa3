// The spans, item numbers and object reference noted while a line is
// compiled for reference recording.
#include "engine/expressions/reference_recording.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/parser/chars.h"
#include "engine/parser/keywords.h"
#include "engine/expressions/expression_tree.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

// Turns column spans of the command line into entries of the global recording lists.
// noteOptionValueSpan filters a span by option, command and bracket depth; eachPiece cuts values
// that hold several parts, and append stores each piece with its part number, direction and
// parenthesis flag. The other entry points put name=value words, option flags, one object
// reference and item numbers into the same ReferenceRecording. Columns count from 1 and spans
// include both ends. Each entry point tests the recording state itself and does nothing when
// recording does not apply.
constexpr int kWithCode = 292;
constexpr int kOptionOffset = 179;
constexpr int kOptionToLineOffset = 269;
constexpr int kOptionItemRef = 140;
constexpr int kOptionEndPoint = 95;

// Options whose values carry a point, a length or an item reference.
bool carriesPosition(int option) {
  // The order has no meaning, since the lookup is a linear search. A case for an option in
  // directionOf or pairPart takes effect only if the option stands here too.
  static constexpr int kOptions[] = {0,   6,   22,  23,  24,  25,  26,  28,  29,  30,  31,  47,  48,  73,  95,
                                     101, 119, 140, 146, 150, 169, 179, 180, 205, 210, 240, 261, 265, 266, 268,
                                     269, 272, 273};
  return std::find(std::begin(kOptions), std::end(kOptions), option) != std::end(kOptions);
}

// How a value of the option scales with the design: angles and item
// references carry no length (0); every other recorded option is a point or
// a length (1).
uint16_t directionOf(int option) {
  // 269 comes here only with a plain reference; the pieces of its "OFFSET(" reference are noted as
  // 179 and so get 1.
  switch (option) {
    case 23:   // BYANGLE
    case 95:   // ENDPT
    case 140:  // ITEMREF
    case 146:  // LAYERs
    case 268:  // TOLine
    case 269:  // TOLINEOFF (its reference part)
      return 0;
    default:
      return 1;
  }
}

// The part of the X and Y variants of the paired options: 1 for X, 2 for Y.
int pairPart(int option) {
  // Used for values noted whole; values cut into pieces number their parts with a running count
  // instead.
  switch (option) {
    case 26:   // BYY
    case 31:   // CENTERY
    case 273:  // TOY
      return 2;
    default:
      return 1;
  }
}

// An end before start gives an empty string, which noteOptionObjectReference meets when the value
// begins with a comma.
std::string upperText(int start, int end) {
  std::string out;
  for (int p = start; p <= end; ++p) out += upcaseChar(commandLineCharAt(p));
  return out;
}

bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// False means the list gave no entry and nothing was written. The callers drop the result, because
// a full list simply takes no more.
bool append(int code, int start, int end, int part, uint16_t direction) {
  ReferenceSpan* s = appendReferenceSpan(referenceRecording(), code, start, end);
  if (s == nullptr) return false;
  s->part = static_cast<int16_t>(part);
  s->direction = direction;
  s->flag = commandLineCharAt(start) == '(' && commandLineCharAt(end) == ')' ? 1 : 0;
  return true;
}

// True when start..end stands inside a "[..]" bracket of the line, or when its
// parentheses and brackets do not close within it: such a value belongs to an
// expression of another depth and is not the option's own.
bool atAnotherDepth(int start, int end) {
  // The first pass counts the square brackets still open before start. Quoted text is skipped so
  // that a bracket in a literal does not count, and a "]" with nothing open is ignored.
  int square = 0;
  char quote = 0;
  for (int p = 1; p < start; ++p) {
    const char ch = commandLineCharAt(p);
    if (quote != 0) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '[') {
      ++square;
    } else if (ch == ']' && square > 0) {
      --square;
    }
  }
  if (square > 0) return true;
  // The second pass counts round and square brackets together. "a)+(b" would end at depth 0, but
  // it is refused as soon as the ")" takes the count below zero.
  int depth = 0;
  quote = 0;
  for (int p = start; p <= end; ++p) {
    const char ch = commandLineCharAt(p);
    if (quote != 0) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '(' || ch == '[') {
      ++depth;
    } else if (ch == ')' || ch == ']') {
      if (--depth < 0) return true;
    }
  }
  return depth != 0;
}

// Pieces of start..end cut at commas and blanks at parenthesis depth 0 (depth
// 1 inside a call's parentheses when `inside` is set), outside quotes.
template <typename Visit>
void eachPiece(int start, int end, bool inside, Visit visit) {
  // pieceStart 0 means that no piece is open, which works because columns start at 1. `level` is
  // the depth at which separators cut: with `inside` set, "OFFSET(A,B)" yields A and B, and the
  // call's name lies below the level and opens no piece.
  int depth = 0, pieceStart = 0;
  const int level = inside ? 1 : 0;
  auto close = [&](int last) {
    // Empty pieces are not visited, so a comma followed by a blank does not advance the caller's
    // part count.
    if (pieceStart != 0 && last >= pieceStart) visit(pieceStart, last);
    pieceStart = 0;
  };
  for (int p = start; p <= end; ++p) {
    const char ch = commandLineCharAt(p);
    if (ch == '"' || ch == '\'') {
      if (pieceStart == 0 && depth == level) pieceStart = p;
      // The string is jumped over whole, separators included. p lands on the closing quote and the
      // loop steps past it; without a closing quote the scan ends.
      int q = p + 1;
      while (q <= end && commandLineCharAt(q) != ch) ++q;
      p = q;
      continue;
    }
    // The counting happens inside the conditions: an inner "(" raises the depth even though the
    // comparison fails, then falls through and stays part of its piece.
    if (ch == '(' && depth++ == level - 1) continue;  // the call's own parenthesis
    if (ch == ')' && --depth == level - 1) {
      close(p - 1);
      continue;
    }
    if (depth == level && (ch == ',' || ch == ' ')) {
      close(p - 1);
      continue;
    }
    if (depth >= level && pieceStart == 0) pieceStart = p;
  }
  close(end);
}

}  // namespace

void noteOptionValueSpan(int option, int start, int end) {
  if (!referenceRecordingOn() || end < start || !carriesPosition(option)) return;
  if (engineGlobals().commandCode == lookupCommandVerb("CLOSE")) return;
  if (atAnotherDepth(start, end)) return;
  std::string value = upperText(start, end);
  if (option == kOptionToLineOffset) {
    // A reference, then a number: only the reference part is the option's.
    int depth = 0, cut = end + 1;
    // cut at end + 1 means no separator yet and keeps the loop running. In "F(A,B),2" the first
    // comma stands at depth 1, so cut lands on the second.
    for (int p = start; p <= end && cut > end; ++p) {
      const char ch = commandLineCharAt(p);
      if (ch == '(') ++depth;
      if (ch == ')') --depth;
      if (depth == 0 && (ch == ',' || ch == ' ')) cut = p;
    }
    end = lastNonBlank(start, cut - 1);
    if (end < start) return;
    value = upperText(start, end);
    // The arguments go in under 179 as parts 1 to 4, in place of an entry under 269.
    if (startsWith(value, "OFFSET(") && value.back() == ')') {
      int part = 0;
      eachPiece(start, end, true, [&](int a, int b) {
        if (part < 4) (void)append(kOptionOffset, a, b, ++part, directionOf(kOptionOffset));
      });
      return;
    }
    (void)append(option, start, end, 1, directionOf(option));
    return;
  }
  // INTOFFSET is matched without its parenthesis, so a longer name that begins with it is left out
  // too.
  if (startsWith(value, "INTOFFSET") || startsWith(value, "VECADD(") || startsWith(value, "OFFSET(") ||
      startsWith(value, "-OFFSET("))
    return;
  const uint16_t direction = directionOf(option);
  if (option == kOptionOffset) {
    int part = 0;
    eachPiece(start, end, false, [&](int a, int b) {
      if (part < 4) (void)append(option, a, b, ++part, direction);
    });
    return;
  }
  // value.back() needs a non-empty value, which the end < start test at the top ensures.
  // "LENXORD(A)+1" does not end in ")" and is noted whole.
  for (std::string_view call : {"LENXORD(", "LENYORD(", "VECBYANG(", "MIDOFFSET("}) {
    if (!startsWith(value, call) || value.back() != ')') continue;
    int part = 0;
    eachPiece(start, end, true, [&](int a, int b) { (void)append(option, a, b, ++part, direction); });
    return;
  }
  (void)append(option, start, end, pairPart(option), direction);
}

void noteRecordingFlag(int option) {
  if (!referenceRecordingOn()) return;
  const CommandCode command = engineGlobals().commandCode;
  auto is = [&](const char* word) { return command == lookupCommandVerb(word); };
  // -1 stands for no flag; 139 and 295 keep it unless the current command is one of the verbs
  // beside them.
  int flag = -1;
  switch (option) {
    case 168: flag = kRecordedMove; break;
    case 54: flag = kRecordedCp; break;
    case 265:
    case 266:
    case 272:
    case 273: flag = kRecordedTo; break;
    case 22:
    case 25:
    case 26: flag = kRecordedBy; break;
    case 28:
    case 29:
    case 30:
    case 31: flag = kRecordedCenter; break;
    case 4: flag = kRecordedArc; break;
    case 139: flag = is("COPYC") || is("COPYD") ? kRecordedItem : -1; break;
    case 295: flag = is("PASTE") || is("PASTED") || is("PASTEH") ? kRecordedItem : -1; break;
    default: break;
  }
  if (flag >= 0) referenceRecording().optionFlags[static_cast<size_t>(flag)] = 1;
}

void noteNamedArgumentSpans(int start, int end) {
  if (!referenceRecordingOn()) return;
  int p = start;
  while (p <= end) {
    while (p <= end && commandLineCharAt(p) == ' ') ++p;
    if (p > end) break;
    const int a = p;
    int equals = 0;
    while (p <= end && commandLineCharAt(p) != ' ') {
      const char ch = commandLineCharAt(p);
      if (ch == '=' && equals == 0) equals = p;
      if (ch == '"' || ch == '\'') {
        // Stops on the closing quote, so that NAME="A B" stays one word. Without a closing quote p
        // runs past end, which is why b is limited to it.
        ++p;
        while (p <= end && commandLineCharAt(p) != ch) ++p;
      }
      ++p;
    }
    const int b = std::min(p - 1, end);
    // equals <= a covers a word without "=" (0) and one that begins with it. equals - a is the
    // length of the name: 5 for "WIDTH=3".
    if (equals <= a || equals - a > 6) continue;
    if (referenceRecording().level == 1 &&
        !isCurrentToolParameter(commandLineSpan(parserState(), a, equals - 1))) {
      continue;
    }
    (void)append(kWithCode, a, b, 1, kNoSpanDirection);
  }
}

void noteOptionObjectReference(int option, int start, int end) {
  // One reference is kept, so a later match overwrites an earlier one. The test is itemReferences,
  // not the recording level.
  ReferenceRecording& r = referenceRecording();
  if (!r.itemReferences || (option != kOptionItemRef && option != kOptionEndPoint) || end < start) return;
  int last = start;
  while (last <= end && commandLineCharAt(last) != ',') ++last;
  const std::string text = upperText(start, last - 1);
  size_t i = 0;
  int objectStart = start;
  if (!text.empty() && text[0] == ':') {
    i = 1;
    // The stored start skips the colon: ":O12" at column 5 gives start 6 and number 12.
    ++objectStart;
  }
  // Stays 0 for the "S:" form, which has no number.
  int32_t number = 0;
  if (i < text.size() && text[i] == 'O' && i + 1 < text.size() &&
      std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
    // Limiting after each digit keeps the next step at 10000009 or less, so a long run of digits
    // cannot overflow.
    for (size_t k = i + 1; k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])); ++k)
      number = std::min<int32_t>(number * 10 + (text[k] - '0'), 1000000);
  } else if (!(i + 1 < text.size() && text[i] == 'S' && text[i + 1] == ':')) {
    return;
  }
  r.objectNoted = true;
  r.objectNumber = number;
  r.objectStart = static_cast<int16_t>(objectStart);
  r.objectEnd = static_cast<int16_t>(end);
}

void noteRecordedItemNumber(double value) {
  ReferenceRecording& r = referenceRecording();
  if (!r.itemReferences || static_cast<int>(r.itemNumbers.size()) >= kRecordedItemNumberCapacity) return;
  // Rounding comes before the cast because a product such as 1.15 * 100 can fall just below 115.
  // 300.5 gives 30050 and is stored as 30000.
  const double hundredths = std::min(std::round(value * 100.0), 30000.0);
  r.itemNumbers.push_back(static_cast<int32_t>(hundredths));
}

}  // namespace engine
