// Value forms that split a value at the separator marks or read it by words.
#include "engine/expressions/compound_forms.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>
#include <string>

#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

EngineGlobals& globals() { return engineGlobals(); }
bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }
// An impossible range answers an empty view instead of reaching commandLineSpan, so callers may
// pass bounds they worked out without checking them first.
std::string_view span(int start, int end) {
  if (start < 1 || end < start) return {};
  return commandLineSpan(globals(), start, end);
}
std::string upper(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char above 127 can be.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

// Withdraws a failed attempt: the code written since `mark` and the status.
void withdraw(IcodeCompiler& c, int32_t mark) {
  rewindIcode(c, mark);
  clearStatus(globals());
  globals().errorColumn = kNoErrorColumn;
}

// Compiles the span as the first kind, else (withdrawn) as the second; which
// one took is answered through `second`.
bool compileEither(IcodeCompiler& c, int start, int end, ExpressionKind first, ExpressionKind other,
                   bool& second) {
  const int32_t mark = absolutePosition(c.writer);
  // When both attempts fail, second stays true and the status and column left behind are those of
  // the second kind, since the first error was withdrawn. The caller's order of kinds therefore
  // decides which message the user sees.
  second = false;
  if (parseExpressionOfKind(c, start, end, first)) return true;
  withdraw(c, mark);
  second = true;
  return parseExpressionOfKind(c, start, end, other);
}

// Next blank-separated word of start..end from `p`; false at the end.
bool wordIn(int& p, int end, int& a, int& b) {
  while (p <= end && isBlank(commandLineCharAt(p))) ++p;
  // Blanks were skipped first, so trailing blanks count as the end. On false, a and b keep the
  // caller's old values.
  if (p > end) return false;
  a = p;
  while (p <= end && !isBlank(commandLineCharAt(p))) ++p;
  // The cursor stays on the blank after the word, or at end + 1, ready for the next call. For "AB
  // CD" from column 1, a is 1, b is 2 and p is 3. Quotes and brackets have no effect here, so a
  // blank inside them also ends the word.
  b = p - 1;
  return true;
}

// A variable reference (159), or a computed name followed by code 59.
bool emitReference(IcodeCompiler& c, int start, int end, VariableName& name) {
  bool computed = false;
  // The name is filled in for the caller too, who reads its kind afterwards to choose how a value
  // is compiled.
  if (!readVariableRef(start, end, computed, name)) return false;
  if (computed) return compileBracketedText(c, start, end) && emitIcodeByte(c, icode::kComputedReference);
  return emitVariableRef(c, icode::kVariableReference, name, start);
}

}  // namespace

// Exactly one split is made here: the second value is everything after the first part, so a
// further separator is left for the expression parser to accept or refuse. A missing first value
// is reported at start, a missing second one just behind the span.
bool compileSplitPair(IcodeCompiler& c, int start, int end, ExpressionKind kind) {
  int p = start, a = 0, b = 0;
  if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  if (p > end || lastNonBlank(p, end) < p) return failAtColumn(globals(), status::UIDMIS, end + 1);
  return parseExpressionOfKind(c, a, b, kind) && parseExpressionOfKind(c, p, lastNonBlank(p, end), kind);
}

// Takes off the first value and leaves the other two to compileSplitPair, which also reports a
// missing third value. The code is written in source order.
bool compileSplitTriple(IcodeCompiler& c, int start, int end, ExpressionKind kind) {
  int p = start, a = 0, b = 0;
  if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  if (p > end) return failAtColumn(globals(), status::UIDMIS, end + 1);
  return parseExpressionOfKind(c, a, b, kind) && compileSplitPair(c, p, end, kind);
}

// Counts coordinates, not parts, because one coordinate may itself be written with a separator in
// it. With required at 0 any number from one up is accepted; otherwise the count must match
// exactly.
bool compileCoordinateList(IcodeCompiler& c, int start, int end, int required, int& count) {
  count = 0;
  int p = start, a = 0, b = 0;
  while (nextValuePart(c, p, end, a, b)) {
    const int32_t mark = absolutePosition(c.writer);
    // A part that is no coordinate alone is tried again joined with the next one, as a..b2 with
    // the separator included. If "10" fails alone, the parts P1, 10 and 20 give two coordinates:
    // P1, and 10 with 20.
    if (!parseExpressionOfKind(c, a, b, kCoordinate)) {
      int q = p, a2 = 0, b2 = 0;
      // With no further part to join, the first error is still in place and is the one reported;
      // that is why the withdrawal comes after this test.
      if (!nextValuePart(c, q, end, a2, b2)) return false;
      withdraw(c, mark);
      if (!parseExpressionOfKind(c, a, b2, kCoordinate)) return false;
      // The joined part has been used up, so the scan goes on behind it; otherwise it would be
      // compiled a second time.
      p = q;
    }
    ++count;
  }
  if (required > 0 && count < required) return failAtColumn(globals(), status::UIDMIS, end + 1);
  if (required > 0 && count > required) return failAtColumn(globals(), status::UIDSUR, end + 1);
  if (count == 0) return failAtColumn(globals(), status::UIDMIS, start);
  return true;
}

// The selector tells the caller which forms were written: 0 a reference, 1 a point, 2 two
// references, 3 a point then a reference, 4 a reference then a point, 5 two points. It has meaning
// only when the answer is true, as it is built up step by step.
bool compileReferenceOrPoints(IcodeCompiler& c, int start, int end, int& selector) {
  selector = 0;
  int p = start, a = 0, b = 0;
  if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  bool point = false;
  if (!compileEither(c, a, b, kItemReference, kCoordinate, point)) return false;
  if (point) selector += 1;
  const int restEnd = lastNonBlank(p, end);
  if (p > end || restEnd < p) return true;
  // The second value adds 2 for being there and 2 more for being a point, which keeps the six
  // cases apart. Point and point gives 1 + 2 + 2 = 5.
  selector += 2;
  if (!compileEither(c, p, restEnd, kItemReference, kCoordinate, point)) return false;
  if (point) selector += 2;
  return true;
}

// Four byte integers are required and an optional text may follow. The text is the whole
// remainder, so separators within it are not split here.
bool compileColourValues(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  for (int i = 0; i < 4; ++i) {
    if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, end + 1);
    if (!parseExpressionOfKind(c, a, b, kByteInteger)) return false;
  }
  const int restEnd = lastNonBlank(p, end);
  if (p <= end && restEnd >= p) return parseExpressionOfKind(c, p, restEnd, kText);
  return true;
}

// After a leading byte integer come two or three places, each a reference or a point. Their kinds
// are written last as a decimal number with one digit per place, so the reader of the code can
// tell how many values precede it and of which kind.
bool compileThroughParts(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  if (!parseExpressionOfKind(c, a, b, kByteInteger)) return false;
  int digits = 0, parts = 0;
  while (nextValuePart(c, p, end, a, b)) {
    if (parts == 3) return failAtColumn(globals(), status::UIDSUR, a);
    bool point = false;
    if (!compileEither(c, a, b, kItemReference, kCoordinate, point)) return false;
    // The digit is 1 for a reference and 2 for a point, the first place leading. Reference, point,
    // reference gives 1, 12, 121; two points give 22.
    digits = digits * 10 + (point ? 2 : 1);
    ++parts;
  }
  if (parts < 2) return failAtColumn(globals(), status::UIDMIS, end + 1);
  return emitSmallInteger(c, digits);
}

// The stricter relative of compileThroughParts: exactly three places, all item references. As
// nothing varies, no number describing the kinds is written.
bool compileThroughReferences(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  if (!parseExpressionOfKind(c, a, b, kByteInteger)) return false;
  for (int i = 0; i < 3; ++i) {
    if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, end + 1);
    if (!parseExpressionOfKind(c, a, b, kItemReference)) return false;
  }
  if (nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDSUR, a);
  return true;
}

bool compileFileArgument(IcodeCompiler& c, int start, int end) {
  end = lastNonBlank(start, end);
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  const std::string_view text = span(start, end);
  // A "(" anywhere, even inside quotes, makes the argument a text expression, so a file name that
  // contains one cannot be taken literally.
  if (text.find('(') != std::string_view::npos) return parseExpressionOfKind(c, start, end, kText);
  if (text.front() != '"' && text.front() != '\'') {
    // In an unquoted name a comma is allowed only within square brackets. "[1,2]A" passes because
    // the depth is 1 at the comma, while "A,B" from column 1 fails as surplus at column 2.
    int depth = 0;
    for (int p = start; p <= end; ++p) {
      const char ch = commandLineCharAt(p);
      if (ch == '[') ++depth;
      if (ch == ']') --depth;
      if (ch == ',' && depth == 0) return failAtColumn(globals(), status::UIDSUR, p);
    }
  }
  return emitQuotedLiteral(c, start, end, false);
}

// Reads blank-separated NAME=value words and writes the reference before the value for each, the
// reverse of compileAssignment. An empty span succeeds and writes nothing.
bool compileNameValuePairs(IcodeCompiler& c, int start, int end) {
  int p = start;
  while (p <= end) {
    while (p <= end && isBlank(commandLineCharAt(p))) ++p;
    if (p > end) break;
    const int a = p;
    int equals = 0;
    while (p <= end && !isBlank(commandLineCharAt(p))) {
      const char ch = commandLineCharAt(p);
      // The first "=" parts name and value; later ones belong to the value.
      if (ch == '=' && equals == 0) equals = p;
      if (ch == '"' || ch == '\'') {
        // Quotes are matched up as the word is scanned, and one that is never closed fails the
        // whole list.
        if (!findClosingQuote(end, p)) return false;
      }
      ++p;
    }
    // An equals of 0 means the word has no "=", and equals at a means there is no name before it.
    // Both are reported at the start of the word.
    if (equals == 0 || equals == a) return failAtColumn(globals(), status::UIDINV, a);
    VariableName name;
    if (!emitReference(c, a, equals - 1, name)) return false;
    if (p - 1 < equals + 1) return failAtColumn(globals(), status::UIDMIS, equals + 1);
    // The reference was written first because its kind decides how the value is read: kind 1 as a
    // text, any other as a number. For "A=1" at column 5, a is 5, equals is 6 and the value is the
    // span 7..7.
    if (!parseExpressionOfKind(c, equals + 1, p - 1, name.kind == 1 ? kText : kNumber)) return false;
  }
  return true;
}

// Each argument becomes a variable reference. A part that looks like a name is tried as one;
// anything else, or a name that fails, is compiled as a value and followed by an anonymous
// reference.
bool compileVariableArguments(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0, parts = 0;
  while (nextValuePart(c, p, end, a, b)) {
    ++parts;
    const int32_t mark = absolutePosition(c.writer);
    const char first = commandLineCharAt(a);
    VariableName name;
    if ((std::isalpha(static_cast<unsigned char>(first)) || first == '&' || first == '.') &&
        emitReference(c, a, b, name))
      continue;
    // This also runs when no name was tried; then nothing has been written since the mark and only
    // the status is cleared.
    withdraw(c, mark);
    bool text = false;
    if (!compileEither(c, a, b, kNumber, kText, text)) return false;
    // The anonymous part stands where a name would and records whether the value before it is a
    // text or a number.
    if (!emitCode32(c, icode::kVariableReference, text ? icode::kAnonymousTextPart : icode::kAnonymousNumberPart))
      return false;
  }
  if (parts == 0) return failAtColumn(globals(), status::UIDMIS, start);
  return true;
}

namespace {

// The "=" of an assignment outside quotes and brackets; 0 when none.
int assignmentEquals(int start, int end, int& second) {
  // Answers -1 for an unclosed quote, with the error already reported, so callers must test for a
  // negative result before testing for 0. In "A[I=1]=2" from column 1 the "=" at column 4 lies at
  // depth 1 and is passed over, and 7 is answered.
  int found = 0, depth = 0;
  second = 0;
  for (int p = start; p <= end; ++p) {
    const char ch = commandLineCharAt(p);
    if (ch == '"' || ch == '\'') {
      if (!findClosingQuote(end, p)) return -1;
    } else if (ch == '(' || ch == '[') {
      ++depth;
    } else if (ch == ')' || ch == ']') {
      --depth;
    } else if (ch == '=' && depth == 0) {
      if (found == 0) found = p;
      else if (second == 0) second = p;
    }
  }
  return found;
}

// The store of an assignment target after its value. SET, SETI and SETM
// store with the define flag off (157, 158; 57 after a computed name), DSET
// with it on (177; 58 after a computed name), ISET into the variable that is
// found by scope (179; 57 after a computed name).
bool emitStore(IcodeCompiler& c, int start, int end, bool computed, const VariableName& name, CommandCode command) {
  const bool dset = command == lookupCommandVerb("DSET");
  const bool iset = command == lookupCommandVerb("ISET");
  // For a computed name the operation is chosen by the command alone, DSET or not, and the
  // variable's type plays no part, although the names of the two constants speak of text and
  // number.
  if (computed)
    return compileBracketedText(c, start, end) &&
           emitIcodeByte(c, dset ? icode::kStoreComputedText : icode::kStoreComputedNumber);
  if (dset) return emitVariableRef(c, icode::kGroupStore, name, start);
  if (iset) return emitVariableRef(c, icode::kGroupStoreItem, name, start);
  return emitVariableRef(c, name.kind == 1 ? icode::kStoreText : icode::kStoreNumber, name, start);
}

}  // namespace

// Writes the value first and the store after it, although the target stands first in the source.
// The target is therefore read ahead without writing code, because its kind decides how the value
// is compiled.
bool compileAssignment(IcodeCompiler& c, int start, int end, CommandCode command) {
  end = lastNonBlank(start, end);
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  int second = 0;
  const int equals = assignmentEquals(start, end, second);
  if (equals < 0) return false;
  if (equals == 0) return failAtColumn(globals(), status::UIDMIS, end + 1);
  if (second != 0 && equals + 1 != second) {
    // A second "=" is part of the value only as a comparison ("==" is not written).
    if (span(equals + 1, end).find('=') == 0) return failAtColumn(globals(), status::UIDINV, second);
  }
  int t = start;
  bool file = false;
  int a = 0, b = 0;
  // FILe counts as a keyword only when something stands between it and the "=". In "FILE=3" the
  // word ends at column 4 and t equals the column of the "=", so FILE is the variable itself.
  if (wordIn(t, equals - 1, a, b) && matchesKeywordAt(a, b, "FILe      ") && t < equals) {
    file = true;
    start = t;
  }
  while (start < equals && isBlank(commandLineCharAt(start))) ++start;
  const int targetEnd = lastNonBlank(start, equals - 1);
  if (targetEnd < start) return failAtColumn(globals(), status::UIDMIS, start);
  bool computed = false;
  VariableName target;
  if (!readVariableRef(start, targetEnd, computed, target)) return false;
  int valueStart = equals + 1;
  while (valueStart <= end && isBlank(commandLineCharAt(valueStart))) ++valueStart;
  if (valueStart > end) return failAtColumn(globals(), status::UIDMIS, end + 1);
  if (target.kind == 2) {
    bool sourceComputed = false;
    VariableName source;
    // Anything but a group variable (a number, a text, an expression) is of
    // the wrong type for a group target.
    if (!readVariableRef(valueStart, end, sourceComputed, source) || source.kind != 2) {
      // The failed read may have left a status of its own; it is cleared so that the type error at
      // the value is what gets reported.
      clearStatus(globals());
      return failAtColumn(globals(), status::UIVTYP, valueStart);
    }
    VariableName ignored;
    // A group copy writes two references, source before target, and no expression. The closing
    // operation depends on whether the target was computed; the source's form does not affect it.
    if (!emitReference(c, valueStart, end, ignored) || !emitReference(c, start, targetEnd, ignored)) return false;
    return emitIcodeByte(c, computed ? icode::kCopyGroupComputed : icode::kCopyGroup);
  }
  if (!parseExpressionOfKind(c, valueStart, end, target.kind == 1 ? kText : kNumber)) return false;
  // The conversions of SETI and SETM stand between value and store so that they act on the value
  // before it is stored. Text targets get none.
  if (target.kind == 0 && command == lookupCommandVerb("SETI") && !emitIcodeByte(c, icode::kSetiConvert)) return false;
  if (target.kind == 0 && command == lookupCommandVerb("SETM") && !emitIcodeByte(c, icode::kSetmConvert)) return false;
  const int32_t beforeStore = absolutePosition(c.writer);
  if (!emitStore(c, start, targetEnd, computed, target, command)) return false;
  if (!file) return true;
  // Through FILe: the code of the name is replaced by 172, and 256 follows.
  if (computed) return emitIcodeByte(c, icode::kFileTarget) && emitIcodeByte(c, icode::kFileAssignment);
  // Takes back the store just written but keeps the value's code, which lies before the mark; the
  // name is then written again under the file operation.
  rewindIcode(c, beforeStore);
  return emitVariableName(c, icode::kFileTarget, target) && emitIcodeByte(c, icode::kFileAssignment);
}

namespace {

// A plain program-local name ("&NAME", one part): what the program's local
// table can hold.
bool isLocalTableName(bool computed, const VariableName& name) {
  // Only a plain one-part name qualifies. A negative first part marks a name that is not the
  // program's own, the same test by which compileDeclaredVariables refuses a parameter.
  return !computed && name.count == 1 && !name.relative && name.parts[0] >= 0;
}

// DEFine and PARameter while a program is compiled with its local table: each
// name goes into the table ("UIVDEF" when the table has it already; a name
// used before its declaration stays in the added table) and the statement
// itself writes no code. False with `registered` clear when some name cannot
// be held by the table: the statement is then compiled as written.
bool registerLocalNames(IcodeCompiler& c, int start, int end, bool& registered) {
  registered = false;
  // Names are gathered first and entered in a second loop, so a name the table cannot hold leaves
  // both tables untouched when the statement falls back to ordinary code.
  std::vector<std::pair<int, int32_t>> names;
  int p = start, a = 0, b = 0;
  while (nextValuePart(c, p, end, a, b)) {
    bool computed = false;
    VariableName name;
    if (!readVariableRef(a, b, computed, name)) return false;
    if (!isLocalTableName(computed, name)) return true;
    names.emplace_back(a, name.parts[0]);
  }
  for (const auto& [column, part] : names) {
    // Names from this same statement are already in the table here, so the second "&A" of "&A,&A"
    // is refused at its own column.
    if (std::find(c.localNames.begin(), c.localNames.end(), part) != c.localNames.end())
      return failAtColumn(globals(), status::UIVDEF, column);
    if (std::find(c.addedNames.begin(), c.addedNames.end(), part) == c.addedNames.end())
      c.localNames.push_back(part);
  }
  globals().commandCode = kNoCommand;
  registered = true;
  return true;
}

}  // namespace

// Two passes over the same parts: the first checks all of them and writes nothing, the second
// writes the references. An invalid later name thus leaves no half-written list, and the
// local-table path in between can finish with no references at all.
bool compileDeclaredVariables(IcodeCompiler& c, int start, int end, CommandCode command) {
  const bool record = command == lookupCommandVerb("RECORD");
  const bool parameter = command == lookupCommandVerb("PARAMETER");
  const bool define = command == lookupCommandVerb("DEFINE");
  const bool oldvar = command == lookupCommandVerb("OLDVAR");
  const int maximum = record ? 8 : 100;
  int p = start, a = 0, b = 0, count = 0;
  while (nextValuePart(c, p, end, a, b)) {
    // The limit is tested as each part is counted, so the error stands at the first name too many:
    // the ninth for RECORD, the 101st for the others.
    if (++count > maximum) return failAtColumn(globals(), status::UIVNUM, a);
    if (parameter && span(a, b).find('[') != std::string_view::npos)
      return failAtColumn(globals(), status::UITUSE, a);
    bool computed = false;
    VariableName name;
    if (!readVariableRef(a, b, computed, name)) return false;
    // A program's parameters are its own variables, never the workspace's;
    // the whole-table group (#W.) is no variable a caller's value can bind.
    if (parameter && !name.relative && name.parts[0] < 0) return failAtColumn(globals(), status::UIVWSP, a);
    if (parameter && name.count == 1 && name.parts[0] == kWholeTableKey && name.kind == kGroupVariable)
      return failAtColumn(globals(), status::UIVTYP, a);
  }
  if (count == 0) return failAtColumn(globals(), status::UIDMIS, start);
  if (oldvar && count != 1) return failAtColumn(globals(), status::UIVNUM, start);
  if ((define || parameter) && c.localTableActive) {
    bool registered = false;
    if (!registerLocalNames(c, start, end, registered)) return false;
    if (registered) return true;
  }
  // The cursor must go back to the start, as the checking pass has used up every part.
  p = start;
  while (nextValuePart(c, p, end, a, b)) {
    VariableName name;
    if (!emitReference(c, a, b, name)) return false;
  }
  return true;
}

// Each name is checked for number and type before its reference is written. The type uses the same
// numbers as a name's kind, and the limits come from the caller, such as attributeSelector.
bool compileTypedVariables(IcodeCompiler& c, int start, int end, int maximum, int type) {
  int p = start, a = 0, b = 0, count = 0;
  while (nextValuePart(c, p, end, a, b)) {
    if (++count > maximum) return failAtColumn(globals(), status::UIKNAM, a);
    bool computed = false;
    VariableName name;
    if (!readVariableRef(a, b, computed, name)) return false;
    if (name.kind != type) return failAtColumn(globals(), status::UIVTYP, a);
    if (!emitReference(c, a, b, name)) return false;
  }
  // A maximum of 6 stands for a form taking exactly four or six names, as PLOT and SIZE ask for;
  // five names fail here. It runs before the empty test, so an empty list of this form is reported
  // at start, not behind the span.
  if (maximum == 6 && count != 4 && count != 6) return failAtColumn(globals(), status::UIDMIS, start);
  if (count == 0) return failAtColumn(globals(), status::UIDMIS, end + 1);
  return true;
}

// Chooses the form for each part separately, so one list may mix masks, names and expressions. The
// order of the tests matters: kNone comes before the mask test, so its parts are written as names
// even when they hold "=" or "?".
bool compileMixedList(IcodeCompiler& c, int start, int end, ExpressionKind kind, CommandCode command) {
  const bool dv = command == lookupCommandVerb("DV");
  int p = start, a = 0, b = 0, count = 0;
  while (nextValuePart(c, p, end, a, b)) {
    ++count;
    const std::string_view piece = span(a, b);
    bool done = false;
    if (kind == kNone) {
      done = emitNameLiteral(c, a, b, false);
    } else if (piece.find_first_of("=?") != std::string_view::npos || command == lookupCommandVerb("MTRY")) {
      done = emitNameLiteral(c, a, b, true);
    } else if (kind == kVariable) {
      VariableName name;
      // DV gets a real variable reference. Other commands have the name checked by readVariableRef
      // but receive it as a name literal.
      if (dv) {
        done = emitReference(c, a, b, name);
      } else {
        bool computed = false;
        done = readVariableRef(a, b, computed, name) && emitNameLiteral(c, a, b, true);
      }
    } else if (kind == kFileName) {
      done = compileFileArgument(c, a, b);
    } else {
      done = parseExpressionOfKind(c, a, b, kind);
    }
    if (!done) return false;
  }
  if (count == 0) return failAtColumn(globals(), status::UIDMIS, start);
  return true;
}

bool compileCoordinateStore(IcodeCompiler& c, int start, int end, bool dset) {
  int p = start, a1 = 0, b1 = 0, a2 = 0, b2 = 0;
  if (!wordIn(p, end, a1, b1) || !wordIn(p, end, a2, b2))
    return failAtColumn(globals(), status::UIDMIS, end + 1);
  while (p <= end && isBlank(commandLineCharAt(p))) ++p;
  if (p > end) return failAtColumn(globals(), status::UIDMIS, end + 1);
  const char first = commandLineCharAt(a1);
  // Targets count as global for DSET, or when the first one has no "&" or "." in front and no dot
  // outside brackets. The first target decides for both, so the two are stored by the same
  // operation.
  const bool global = dset || (first != '&' && first != '.' && !hasDotOutsideBrackets(a1, b1));
  const bool localTable = c.localTableActive;
  // The local table is switched off while DSET's names and coordinate are compiled. The result is
  // kept in done instead of returning early, so the caller's setting is restored on failure too.
  if (dset) c.localTableActive = false;
  auto store = [&](int a, int b) {
    bool computed = false;
    VariableName name;
    if (!readVariableRef(a, b, computed, name)) return false;
    if (computed)
      return compileBracketedText(c, a, b) &&
             emitIcodeByte(c, global ? icode::kStoreComputedText : icode::kStoreComputedNumber);
    return emitVariableRef(c, global ? icode::kGroupStore : icode::kStoreNumber, name, a);
  };
  // The stores are written in reverse of the source order: for targets &X and &Y the code is the
  // coordinate, then the store of &Y, then that of &X. The chain stops at the first failure.
  const bool done = parseExpressionOfKind(c, p, end, kCoordinate) && store(a2, b2) && store(a1, b1);
  c.localTableActive = localTable;
  return done;
}

bool compileCommandNameList(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  while (wordIn(p, end, a, b)) {
    // Commas after a word are dropped so that "A, B" reads as two names. At least one character is
    // kept, so a lone comma is looked up as a name.
    int last = b;
    while (last > a && commandLineCharAt(last) == ',') --last;
    const std::string word = upper(span(a, last));
    bool done = false;
    // The special words are tested before the command table and so win over a command of the same
    // spelling. An empty list succeeds and writes nothing, which compileJournalWords relies on.
    if (word == "ALL") {
      done = emitCodeByte(c, icode::kByteInteger, static_cast<uint8_t>('>'));
    } else if (word == "IL") {
      done = emitSmallInteger(c, 128);
    } else if (matchesKeywordText(word, "EXCept    ")) {
      done = emitSmallInteger(c, 518);
    } else {
      const CommandCode code = lookupCommandVerb(word);
      if (code == kNoCommand) return failAtColumn(globals(), status::UICNAM, a);
      done = emitSmallInteger(c, code);
    }
    if (!done) return false;
  }
  return true;
}

// Writes a selector for the word, then its arguments, then the dictionary operation. The selectors
// are kZero for NO, kOne for YES, kTwo for GET, and the small integers 3 for OUT, 4 for VAR, 5 for
// ADD and 6 for LISt.
bool compileDictionaryWords(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  if (!wordIn(p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  const std::string word = upper(span(a, b));
  const int restStart = p;
  const int restEnd = lastNonBlank(p, end);
  bool done = false;
  if (word == "NO") {
    done = emitIcodeByte(c, icode::kZero);
  } else if (word == "YES") {
    done = emitIcodeByte(c, icode::kOne);
  } else if (word == "GET" || word == "OUT") {
    // The file name follows (the blanks before it are not part of it).
    int fileStart = restStart;
    while (fileStart <= restEnd && isBlank(commandLineCharAt(fileStart))) ++fileStart;
    if (fileStart > restEnd) return failAtColumn(globals(), status::UIDMIS, end + 1);
    done = (word == "GET" ? emitIcodeByte(c, icode::kTwo) : emitSmallInteger(c, 3)) &&
           compileFileArgument(c, fileStart, restEnd);
  } else if (word == "VAR" || word == "ADD") {
    done = emitSmallInteger(c, word == "VAR" ? 4 : 5) && compileVariableList(c, restStart, restEnd);
  } else if (matchesKeywordText(word, "LISt      ")) {
    done = emitSmallInteger(c, 6);
  } else if (c.writer.pageSink) {
    // While a program is compiled into a file the word switches translatable
    // texts: OFF off, anything else on while a dictionary is named; nothing
    // is written for it.
    EngineGlobals& g = globals();
    const bool on = word != "OFF" && !g.dictionaryFileName.empty();
    // The compiler's mode and the session's flag are set together so that they agree. The return
    // below skips the dictionary operation at the end of the method.
    c.dictionaryMode = on;
    g.dictionaryActive = on ? 1 : 0;
    clearStatus(g);
    return true;
  } else {
    return failAtColumn(globals(), status::UIDINV, a);
  }
  return done && emitIcodeByte(c, icode::kDictionaryCommand);
}

// The file name is written before the operation, and the command names come last. A first word
// that is no keyword is itself the file name, still held in a and b, and is treated like OUTput.
// An empty span writes nothing.
bool compileJournalWords(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  if (!wordIn(p, end, a, b)) return true;
  const std::string word = upper(span(a, b));
  int code = 550;
  bool fileFollows = false;
  if (word == "OFF") {
    code = 543;
  } else if (matchesKeywordText(word, "OUTput    ") || matchesKeywordText(word, "APPend    ")) {
    code = matchesKeywordText(word, "OUTput    ") ? 550 : 501;
    if (!wordIn(p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, end + 1);
    fileFollows = true;
  } else {
    fileFollows = true;
  }
  if (fileFollows && !compileFileArgument(c, a, b)) return false;
  if (!emitIcodeByte(c, code)) return false;
  // Looks one word ahead on a copy of the cursor. For "X.LOG ALL" the word is not APPend, so p
  // stays in front of ALL, which is then compiled as a command name.
  int q = p, a2 = 0, b2 = 0;
  if (code == 550 && wordIn(q, end, a2, b2) && matchesKeywordAt(a2, b2, "APPend    ")) {
    if (!emitIcodeByte(c, 501)) return false;
    p = q;
  }
  return compileCommandNameList(c, p, end);
}

bool compileUnitsWord(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  // With no word the selector stays 0, so the operation always finds a number to read; Inches
  // gives 1 and Mm gives 2.
  int selector = 0;
  if (wordIn(p, end, a, b)) {
    if (matchesKeywordAt(a, b, "Inches    ")) selector = 1;
    else if (matchesKeywordAt(a, b, "Mm        ")) selector = 2;
    else
      return failAtColumn(globals(), status::UIDINV, a);
    if (wordIn(p, end, a, b)) return failAtColumn(globals(), status::UIDSUR, a);
  }
  return emitSmallInteger(c, selector);
}

bool compileItemLeading(IcodeCompiler& c, int start, int end) {
  int p = start, a = 0, b = 0;
  if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  // The keyword is tested before the number is parsed, and kZero takes the place of the item
  // number. The optional second value has no such keyword and must be an item number.
  if (matchesKeywordAt(a, b, "LASt      ")) {
    if (!emitIcodeByte(c, icode::kZero)) return false;
  } else if (!parseExpressionOfKind(c, a, b, kItemNumber)) {
    return false;
  }
  const int restEnd = lastNonBlank(p, end);
  if (p <= end && restEnd >= p) return parseExpressionOfKind(c, p, restEnd, kItemNumber);
  return true;
}

// Moves the writer to an absolute position, which is page times kPageBytes plus offset, with pages
// counted from 1. Position 2 * kPageBytes + 10 is offset 10 of page 2.
bool seekIcodePosition(IcodeCompiler& c, int32_t position) {
  IcodeWriter& w = c.writer;
  if (position == absolutePosition(w)) return true;
  const int32_t page = position / icode::kPageBytes;
  const int32_t offset = position % icode::kPageBytes;
  if (page < 1) return failAtColumn(globals(), status::EXPLNG, globals().lineLength);
  if (page == w.page) {
    // Back on the page: the code after the position is dropped; forward:
    // the bytes skipped stay as written.
    if (position < absolutePosition(w)) rewindIcode(c, position);
    w.position = offset;
    return true;
  }
  if (!w.pageSink) {
    // Without a sink the pages stay in memory, so going back is a plain rewind, while a page not
    // yet begun cannot be reached.
    if (page > w.page) return failAtColumn(globals(), status::EXPLNG, globals().lineLength);
    rewindIcode(c, position);
    return true;
  }
  if (!w.pageSource) {
    globals().statusCode.set(status::UICSYS);
    return false;
  }
  IcodePage& current = w.pages.back();
  // The same buffer serves both pages, so the current one must be handed to the sink before the
  // wanted one is read over it; the other order would lose its code.
  if (!w.pageSink(w.page, current) || !w.pageSource(page, current)) return false;
  // Clears what the page held from the new position on, so old code there cannot remain behind the
  // code written next.
  std::fill(current.begin() + offset, current.end(), uint8_t{0});
  w.page = page;
  w.position = offset;
  return true;
}

}  // namespace engine
