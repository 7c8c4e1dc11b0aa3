// Runs the value form of an option or of a command's leading argument.
#include "engine/expressions/option_values.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/expressions/reference_recording.h"
#include "engine/expressions/command_leading_forms.h"
#include "engine/expressions/value_forms.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

// Compiles the value written after an option, or a command's leading argument, into icode by
// interpreting a short textual form looked up for the option and the current command.
// compileOptionValue trims the value, tries the hand-written cases of compileSpecialOption, then
// falls back on runForm or compileLeadingArgument, and last writes the option's code behind the
// value's icode. runForm peels off notes, the optional prefix and alternatives before runBaseForm
// dispatches on the wording, so that wording is effectively program text. Failures travel as a
// false result plus the status code and error column in the shared engine globals, and a failed
// alternative has to be withdrawn before the next one runs.
EngineGlobals& globals() { return engineGlobals(); }
bool ok() { return globals().statusCode.isBlank(); }
bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }
// Columns are 1-based and both ends are included; a start below 1 or an end before the start gives
// an empty view and leaves the command line unread.
std::string_view span(int start, int end) {
  if (start < 1 || end < start) return {};
  return commandLineSpan(globals(), start, end);
}
bool startsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }
// The comparison is between command codes, so the word passed here has to be one that
// lookupCommandVerb resolves.
bool isCommand(std::string_view word) { return globals().commandCode == lookupCommandVerb(word); }

// Undoes a failed attempt completely: the icode goes back to the mark, and status and error column
// return to their no-error state. Without the last two, an alternative that compiles would still
// be reported as failed, because the entry points also test ok(). The option in `chosen` is not
// restored here; runForm does that itself.
void withdraw(IcodeCompiler& c, int32_t mark) {
  rewindIcode(c, mark);
  clearStatus(globals());
  globals().errorColumn = kNoErrorColumn;
}

// The kind a form word names; 0 when it names none.
ExpressionKind kindOfWord(std::string_view w) {
  struct Entry {
    std::string_view word;
    ExpressionKind kind;
  };
  static constexpr Entry kKinds[] = {
      {"number", kNumber},          {"integer", kByteInteger},     {"whole", kInteger},
      {"item number", kItemNumber}, {"text", kText},               {"logical", kLogical},
      {"coordinate", kCoordinate},  {"reference", kItemReference}, {"section name", kSectionName},
      {"section path", kSectionPath}, {"file name", kFileName},    {"variables", kVariable},
      {"plain names", kNone},
  };
  // The whole word has to match, so "number format" is not taken for "number" and stays free for
  // its own test in runBaseForm.
  for (const Entry& e : kKinds)
    if (e.word == w) return e.kind;
  return 0;
}

// The form without a trailing note in parentheses ("none (sets a recording flag)").
std::string_view stripNote(std::string_view form) {
  // Walks back from the last ")" to its matching "(", counting depth so that nested parentheses
  // stay together: "none (a (b))" becomes "none". The loop repeats for several notes in a row.
  while (!form.empty() && form.back() == ')') {
    int depth = 0;
    size_t i = form.size();
    while (i > 0) {
      --i;
      if (form[i] == ')') ++depth;
      if (form[i] == '(' && --depth == 0) break;
    }
    // Only a parenthesis with a blank before it opens a note. In "pair(number)" the character
    // before "(" is "r", so the argument survives; an unmatched ")" also leaves the form as it is.
    if (i == 0 || form[i - 1] != ' ') break;
    form = form.substr(0, i - 1);
  }
  return form;
}

// "name(arg)" -> arg, when the form is exactly that.
bool formCall(std::string_view form, std::string_view name, std::string_view& arg) {
  // Text after the closing parenthesis is accepted and ignored here; compileValues and
  // compileCoordinates search it for count rules. For "values(number), at least 2" and the name
  // "values", arg becomes "number". On a false result arg keeps its old value, which the "names ("
  // case in runBaseForm relies on.
  if (!startsWith(form, name) || form.size() < name.size() + 2 || form[name.size()] != '(') return false;
  const size_t close = form.find(')', name.size());
  if (close == std::string_view::npos) return false;
  arg = form.substr(name.size() + 1, close - name.size() - 1);
  return true;
}

// A start below 1 means there is no value to point at, so the error then goes to column 1.
bool notAvailable(int start) {
  return failAtColumn(globals(), status::UICSYS, start > 0 ? start : 1);
}

// The values are compiled first and counted afterwards against phrases found in the form's own
// text. Changing the wording "at least 2", "at least 5" or "at least 6" in a form therefore
// switches its check off. Count errors point to the column just after the value.
bool compileValues(IcodeCompiler& c, int start, int end, ExpressionKind kind, std::string_view rest) {
  int count = 0;
  if (!compileValueList(c, start, end, kind, count)) return false;
  if (rest.find("at least 2") != std::string_view::npos && count < 2)
    return failAtColumn(globals(), status::UIDMIS, end + 1);
  if (rest.find("at least 5") != std::string_view::npos) {
    if (count < 5) return failAtColumn(globals(), status::UIDMIS, end + 1);
    // Values under this rule come in groups of five: 5 or 10 pass, 4 is reported as missing, and 7
    // gets UIDAGN.
    if (count % 5 != 0) return failAtColumn(globals(), status::UIDAGN, end + 1);
  }
  if (rest.find("at least 6") != std::string_view::npos && count < 6)
    return failAtColumn(globals(), status::UIDMIS, end + 1);
  return true;
}

// Normally the exact count n goes to compileCoordinateList. With "accepted too" in the text it
// gets 0 instead, and the count is judged here: for n = 4, three or four coordinates pass, two
// give UIDMIS and five give UIDSUR.
bool compileCoordinates(IcodeCompiler& c, int start, int end, int n, std::string_view rest) {
  int count = 0;
  const bool looser = rest.find("accepted too") != std::string_view::npos;
  const int required = looser ? 0 : n;
  if (!compileCoordinateList(c, start, end, required, count)) return false;
  if (looser && (count > n || count < n - 1))
    return failAtColumn(globals(), count > n ? status::UIDSUR : status::UIDMIS, end + 1);
  if (rest.find("2 or 3") != std::string_view::npos && (count < 2 || count > 3))
    return failAtColumn(globals(), count < 2 ? status::UIDMIS : status::UIDSUR, end + 1);
  if (rest.find("at most 2") != std::string_view::npos && count > 2)
    return failAtColumn(globals(), status::UIDSUR, end + 1);
  return true;
}

// One (alternative-free) form on a non-empty value.
bool runBaseForm(IcodeCompiler& c, std::string_view form, int start, int end, int& chosen) {
  std::string_view arg;
  // Plain kind words are tested first. This matters for "file name", which would otherwise match
  // the "file " prefix two tests below and be compiled as a file argument.
  if (const ExpressionKind kind = kindOfWord(form); kind != 0) return parseExpressionOfKind(c, start, end, kind);
  if (form == "name") return emitNameLiteral(c, start, end, true);
  if (form == "file" || startsWith(form, "file ")) return compileFileArgument(c, start, end);
  if (formCall(form, "pair", arg)) return compileSplitPair(c, start, end, kindOfWord(arg));
  if (formCall(form, "triple", arg)) return compileSplitTriple(c, start, end, kindOfWord(arg));
  if (formCall(form, "list", arg)) return compileItemList(c, start, end, kindOfWord(arg));
  if (formCall(form, "values", arg)) return compileValues(c, start, end, kindOfWord(arg), form);
  if (startsWith(form, "values of kind 355")) return compileValues(c, start, end, kFileName, form);
  if (form == "names") return compileMixedList(c, start, end, kNone, globals().commandCode);  // plain names
  if (formCall(form, "names", arg) || startsWith(form, "names ("))
    return compileMixedList(c, start, end, kindOfWord(arg.empty() ? "plain names" : arg), globals().commandCode);
  // The text in the parentheses must start with a number, since std::stoi throws when it finds
  // none.
  if (formCall(form, "coordinates", arg)) return compileCoordinates(c, start, end, std::stoi(std::string(arg)), form);
  if (formCall(form, "axis", arg)) {
    // The argument names the X variant of the option, optionally followed by "/" and more text;
    // only the part before the slash is looked up.
    const std::string xVariant(arg.substr(0, arg.find('/')));
    const char axis = static_cast<char>(std::toupper(static_cast<unsigned char>(commandLineCharAt(start))));
    // The letter counts as an axis only when a blank follows, so an expression that merely begins
    // with X or Y falls through to the coordinate case. The start < end test keeps the lookahead
    // inside the value.
    if ((axis == 'X' || axis == 'Y') && start < end && isBlank(commandLineCharAt(start + 1))) {
      // The Y variant has to be numbered directly after the X variant. For "Y 30" starting at
      // column 10, chosen becomes the X variant's number plus 1 and the number is compiled from
      // column 12.
      chosen = lookupOptionText(xVariant.c_str()) + (axis == 'Y' ? 1 : 0);
      return parseExpressionOfKind(c, start + 2, end, kNumber);
    }
    return parseExpressionOfKind(c, start, end, kCoordinate);
  }
  if (startsWith(form, "number format")) return compileFormatSpec(c, start, end);
  if (startsWith(form, "four integers")) return compileColourValues(c, start, end);
  if (form == "`compileThroughParts`") return compileThroughParts(c, start, end);
  if (form == "`compileThroughReferences`") return compileThroughReferences(c, start, end);
  if (form == "`compileNameValuePairs`") return compileNameValuePairs(c, start, end);
  if (form == "`compileVariableArguments`") return compileVariableArguments(c, start, end);
  if (startsWith(form, "the attribute form")) return compileAttributeForm(c, start, end);
  if (startsWith(form, "split at the last separator mark")) {
    // Searches backwards for the last marked column. With a value in columns 10 to 20 and the last
    // mark at 16, the coordinate is 10 to 15 without trailing blanks and the number is 17 to 20. A
    // mark at the very start leaves no coordinate and counts as missing.
    int mark = end;
    while (mark > start && !c.marks[static_cast<size_t>(mark)]) --mark;
    if (mark <= start) return failAtColumn(globals(), status::UIDMIS, end + 1);
    return parseExpressionOfKind(c, start, lastNonBlank(start, mark - 1), kCoordinate) &&
           parseExpressionOfKind(c, mark + 1, end, kNumber);
  }
  if (startsWith(form, "split at the first comma or gap")) {
    int p = start, a = 0, b = 0;
    // nextValuePart puts the first part in a..b and moves p on to what follows; p beyond the end
    // means there was no second part, which is an error here.
    if (!nextValuePart(c, p, end, a, b) || p > end) return failAtColumn(globals(), status::UIDMIS, end + 1);
    return parseExpressionOfKind(c, a, b, kItemReference) && parseExpressionOfKind(c, p, end, kNumber);
  }
  // A wording that matches none of the tests above is refused with UICSYS, so a new form in the
  // tables needs a branch in this function too.
  return notAvailable(start);
}

// A form with its "optional" prefix and ", else" alternatives.
bool runForm(IcodeCompiler& c, std::string_view form, int start, int end, int& chosen) {
  form = stripNote(form);
  if (startsWith(form, "optional ")) {
    // An empty optional value succeeds without writing icode. This has to come before the
    // alternatives and the missing-value check below, both of which would treat it as an error for
    // most forms.
    if (end < start) return true;
    form.remove_prefix(9);
  }
  if (startsWith(form, "the value is ignored")) return true;
  if (const size_t alt = form.find(", else "); alt != std::string_view::npos) {
    // An empty value is judged by the first alternative alone; the later ones are not tried.
    if (end < start) return runForm(c, form.substr(0, alt), start, end, chosen);
    // The writer position and chosen are saved because the first alternative may fail after it has
    // written icode or picked an axis variant. Both are put back before the second one runs, so if
    // that fails too, its error is the one the user sees.
    const int32_t mark = absolutePosition(c.writer);
    const int before = chosen;
    if (runForm(c, form.substr(0, alt), start, end, chosen)) return true;
    withdraw(c, mark);
    chosen = before;
    // Skips the seven characters of ", else ". The remainder may hold further alternatives, so "a,
    // else b, else c" is worked through from left to right by recursion.
    return runForm(c, form.substr(alt + 7), start, end, chosen);
  }
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  return runBaseForm(c, form, start, end, chosen);
}

bool takesNoValue(std::string_view form) {
  return startsWith(form, "none") || form.empty();
}

// ---- options whose cell is not a plain form ----

// BRIdge: STArt, END, BOTHends give 252, 253, 254; any other value an integer.
bool compileBridgeValue(IcodeCompiler& c, int start, int end) {
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  static constexpr std::pair<std::string_view, int> kWords[] = {
      {"STArt     ", icode::kBridgeStart}, {"END       ", icode::kBridgeEnd}, {"BOTHends  ", icode::kBridgeBoth}};
  for (const auto& [word, code] : kWords)
    if (matchesKeywordAt(start, end, word)) return emitSmallInteger(c, code);
  return parseExpressionOfKind(c, start, end, kByteInteger);
}

// AXIs: "X" or "Y", a blank, then two coordinates, then 9 (X) or 10 (Y).
bool compileAxisSelector(IcodeCompiler& c, int start, int end) {
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  const char axis = static_cast<char>(std::toupper(static_cast<unsigned char>(commandLineCharAt(start))));
  // The letter has to stand alone: a blank must follow unless the value ends there. "XY 1 2" is
  // therefore refused at its first column.
  if ((axis != 'X' && axis != 'Y') || (start < end && !isBlank(commandLineCharAt(start + 1))))
    return failAtColumn(globals(), status::UIDINV, start);
  int count = 0;
  // The axis byte comes after the coordinates in the icode.
  return compileCoordinateList(c, start + 1, end, 2, count) &&
         emitIcodeByte(c, axis == 'X' ? icode::kZero : icode::kOne);
}

// NEGate: the one-letter words X and Y as 1, 2 or 3.
bool compileAxisLetters(IcodeCompiler& c, int start, int end) {
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  int bits = 0, p = start;
  while (p <= end) {
    while (p <= end && (isBlank(commandLineCharAt(p)) || commandLineCharAt(p) == ',')) ++p;
    if (p > end) break;
    const int a = p;
    while (p <= end && !isBlank(commandLineCharAt(p)) && commandLineCharAt(p) != ',') ++p;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(commandLineCharAt(a))));
    const int bit = letter == 'X' ? 1 : letter == 'Y' ? 2 : 0;
    // Each word must be exactly one letter and may appear once. "X Y" builds 1 | 2 = 3, while "XY"
    // fails for its length and "X,X" fails at the second X because its bit is already set.
    if (p - a != 1 || bit == 0 || (bits & bit)) return failAtColumn(globals(), status::UIDINV, a);
    bits |= bit;
  }
  return emitSmallInteger(c, bits);
}

// The many-part value of option 196 (one to four parts of fixed kinds).
bool compilePartsByCount(IcodeCompiler& c, int start, int end) {
  static constexpr ExpressionKind kKinds[] = {kByteInteger, kByteInteger, kNumber, kInteger};
  int p = start, a = 0, b = 0, n = 0;
  while (nextValuePart(c, p, end, a, b)) {
    // Checked before kKinds is indexed, which keeps n within the four entries; a fifth part is
    // reported at its own first column.
    if (n == 4) return failAtColumn(globals(), status::UIDSUR, a);
    if (!parseExpressionOfKind(c, a, b, kKinds[n++])) return false;
  }
  if (n == 0) return failAtColumn(globals(), status::UIDMIS, start);
  return true;
}

// The parts of a value after the first `maximum`: "UIDSUR" at the first of them.
bool withinParts(const IcodeCompiler& c, int start, int end, int maximum) {
  int p = start, a = 0, b = 0, n = 0;
  // Counts the parts without compiling them. With a maximum of 3, the error column is the start of
  // the fourth part.
  while (nextValuePart(c, p, end, a, b))
    if (++n > maximum) return failAtColumn(globals(), status::UIDSUR, a);
  return true;
}

// Variables of any type, at most `maximum`, each written as a reference.
bool compileVariableReferences(IcodeCompiler& c, int start, int end, int maximum) {
  // The count is checked in a pass of its own, so a value with too many parts is refused before
  // icode is written for its first variables.
  if (!withinParts(c, start, end, maximum)) return false;
  int p = start, a = 0, b = 0;
  while (nextValuePart(c, p, end, a, b)) {
    bool computed = false;
    VariableName name;
    if (!readVariableRef(a, b, computed, name)) return false;
    // A name that is itself computed is compiled as bracketed text followed by the
    // computed-reference byte; a name that is written out becomes a variable reference directly.
    if (computed ? !(compileBracketedText(c, a, b) && emitIcodeByte(c, icode::kComputedReference))
                 : !emitVariableRef(c, icode::kVariableReference, name, a))
      return false;
  }
  return true;
}

// VARiable, by command.
bool compileVariableOption(IcodeCompiler& c, int start, int end) {
  // These four commands insist on a value. The remaining commands hand an empty one to their own
  // compile function, which decides what it means.
  if (isCommand("CONSTRUCT") || isCommand("LOOK") || isCommand("LOOKSRULE") || isCommand("SAVE")) {
    if (end < start) return failAtColumn(globals(), status::UIDMIS, end + 1);
  }
  if (isCommand("CONSTRUCT")) return compileTypedVariables(c, start, end, 1, kTextVariable);
  if (isCommand("GETPROMPT") || isCommand("PROMPT")) return compileVariableList(c, start, end);
  if (isCommand("LOOK")) return compileVariableReferences(c, start, end, 3);
  if (isCommand("LOOKSRULE")) return compileVariableReferences(c, start, end, 6);
  // SAVE counts the parts first, so a second variable is reported as surplus at its own column
  // before the typed compile starts.
  if (isCommand("SAVE")) return withinParts(c, start, end, 1) && compileTypedVariables(c, start, end, 1, kGroupVariable);
  if (isCommand("KEYPAD") || isCommand("VARPAD")) return parseExpressionOfKind(c, start, end, kText);
  if (isCommand("MPROMPT")) return compileFormattedVariable(c, start, lastNonBlank(start, end));
  if (isCommand("TRACE")) return compileTraceMask(c, start, end);
  if (isCommand("ANGLEOFFD")) {
    // The attribute form is tried first and a number second; the mark lets the number start from
    // clean icode and a blank status.
    const int32_t mark = absolutePosition(c.writer);
    if (compileAttributeForm(c, start, end)) return true;
    withdraw(c, mark);
    return parseExpressionOfKind(c, start, end, kNumber);
  }
  return compileAttributeForm(c, start, end);
}

// Has two ways out. A return inside the switch is final, because handled is already true. A break
// means this command uses the ordinary form for the option, so handled is cleared and the caller
// ignores the false result. The option's own code is not written here; compileOptionValue adds it
// after a success.
bool compileSpecialOption(IcodeCompiler& c, int option, int start, int end, int& chosen, bool& handled) {
  handled = true;
  const CommandCode command = globals().commandCode;
  switch (option) {
    case 7:
      if (isCommand("DRAG")) break;
      return compileAxisSelector(c, start, end);
    case 15:
      // For some commands this option takes no value; breaking out lets the caller refuse a value
      // that was given anyway.
      if (takesNoValue(optionFormView(option, command))) break;
      return compileBridgeValue(c, start, end);
    case 52:
    case 181:
      // An empty value succeeds and writes nothing, so only the option's code follows.
      if (end < start) return true;
      return isCommand("NICKADD") ? compileSplitPair(c, start, end, kNumber)
                                  : parseExpressionOfKind(c, start, end, kInteger);
    case 151:
      if (isCommand("VECTORISE")) break;
      if (end < start) return true;
      // The word ALL becomes a single kZero byte in place of an integer expression.
      if (matchesKeywordAt(start, end, "ALL       ")) return emitIcodeByte(c, icode::kZero);
      return parseExpressionOfKind(c, start, end, kByteInteger);
    case 170:
      if (isCommand("BEGINCONG") || isCommand("FOLLOWARC") || isCommand("LINCLUDE") || isCommand("SIDE")) break;
      // For DRAG the value is neither compiled nor checked.
      if (isCommand("DRAG")) return true;
      return compileAxisLetters(c, start, end);
    case 196:
      return compilePartsByCount(c, start, end);
    case option::kThrough:
      if (isCommand("EXTGEOM")) {
        // The form is chosen by counting words separated by blanks; commas do not split. "A 1 B 2"
        // has four words and is compiled as references, whereas "1,2 3,4" has two and goes to
        // compileThroughParts.
        int p = start, a = 0, b = 0, words = 0;
        while (p <= end) {
          while (p <= end && isBlank(commandLineCharAt(p))) ++p;
          if (p > end) break;
          a = p;
          while (p <= end && !isBlank(commandLineCharAt(p))) ++p;
          b = p - 1;
          ++words;
        }
        (void)a;
        (void)b;
        return words == 4 ? compileThroughReferences(c, start, end) : compileThroughParts(c, start, end);
      }
      break;
    case option::kVariable:
      return compileVariableOption(c, start, end);
    default:
      break;
  }
  (void)chosen;
  handled = false;
  return false;
}

// Reference recording of one compiled value.
void noteValueSpans(int option, int start, int end) {
  noteRecordingFlag(option);
  // For these two commands the value holds named arguments, which get spans of their own; the
  // early return keeps the whole value from being noted as well.
  if (option == option::kWith && (isCommand("ZUVAZEDI") || isCommand("IZUVAZEDI"))) {
    noteNamedArgumentSpans(start, end);
    return;
  }
  noteOptionValueSpan(option, start, end);
  noteOptionObjectReference(option, start, end);
}

}  // namespace

bool compileOptionValue(IcodeCompiler& c, int option, int start, int end, int& chosen) {
  EngineGlobals& g = globals();
  // Reset first so that the end of this function can tell whether a failing step has set a column
  // of its own.
  g.errorColumn = kNoErrorColumn;
  end = lastNonBlank(start, end);
  // The option itself is the default; only an axis form replaces it with its X or Y variant.
  chosen = option;
  const std::string_view form = optionFormView(option, g.commandCode);
  bool handled = false;
  bool done = compileSpecialOption(c, option, start, end, chosen, handled);
  if (!handled) {
    if (option == option::kLeadingArgument) {
      done = compileLeadingArgument(c, start, end);
    } else if (takesNoValue(form)) {
      // An option without a value succeeds when nothing was written and otherwise reports UIKNAM
      // at the text.
      done = end < start || failAtColumn(globals(), status::UIKNAM, start);
    } else {
      done = runForm(c, form, start, end, chosen);
    }
  }
  // PROmpt writes code 9 before the code of option 45.
  if (done && option == 45 && isCommand("PROMPT")) done = emitIcodeByte(c, icode::kZero);
  if (done && chosen != option::kLeadingArgument) {
    // The code follows the value's icode and comes from chosen, not option, so an axis variant
    // gets its own code. A code of 0 means nothing is written for the option.
    const int code = icode::optionOpcode(chosen);
    if (code != 0) done = emitIcodeByte(c, code);
  }
  // Keeps a more exact column set by a deeper step and falls back on the start of the value, or on
  // column 1 when there is no start.
  if (!done && g.errorColumn == kNoErrorColumn) g.errorColumn = static_cast<int16_t>(start > 0 ? start : 1);
  // Recording waits until the value and the option code are both complete, so a refused value
  // leaves no notes behind. The spans are filed under the chosen variant.
  if (done && ok() && referenceRecordingOn()) noteValueSpans(chosen, start, end);
  return done && ok();
}

namespace {

// The leading forms that are not a plain form of runForm.
bool runLeadingForm(IcodeCompiler& c, std::string_view form, int start, int end) {
  // Splits the value once for all the "first part ..." forms: a..b is the first part and
  // p..restEnd the remainder without trailing blanks. With an empty value both firstPart and rest
  // are false, and p stays at start.
  int p = start, a = 0, b = 0;
  int chosen = option::kLeadingArgument;
  const bool empty = end < start;
  const bool firstPart = !empty && nextValuePart(c, p, end, a, b);
  const int restEnd = lastNonBlank(p, end);
  const bool rest = firstPart && p <= end && restEnd >= p;
  auto first = [&](ExpressionKind kind) {
    if (!firstPart) return failAtColumn(globals(), status::UIDMIS, start);
    return parseExpressionOfKind(c, a, b, kind);
  };
  // A missing remainder counts as success. Forms that require one have to test rest themselves, as
  // the integer-and-numbers form does.
  auto restAs = [&](ExpressionKind kind) { return !rest || parseExpressionOfKind(c, p, restEnd, kind); };

  if (startsWith(form, "\"UITUSE\"")) return failAtColumn(globals(), status::UITUSE, start > 0 ? start : 1);
  if (startsWith(form, "none")) return empty || failAtColumn(globals(), status::UIKNAM, start);
  if (startsWith(form, "ignored")) return true;
  if (form == "list(reference) then code 9, else a coordinate then code 10") {
    // The trailing byte tells the two readings apart: kZero after a reference list, kOne after a
    // coordinate. The list and its byte are withdrawn together if either fails.
    const int32_t mark = absolutePosition(c.writer);
    if (compileItemList(c, start, end, kItemReference) && emitIcodeByte(c, icode::kZero)) return true;
    withdraw(c, mark);
    return parseExpressionOfKind(c, start, end, kCoordinate) && emitIcodeByte(c, icode::kOne);
  }
  if (form == "first part a reference, the rest (if any) a reference")
    return first(kItemReference) && restAs(kItemReference);
  if (form == "first part a reference; the rest is not compiled") return first(kItemReference);
  if (startsWith(form, "first part an integer, then one or two numbers")) {
    if (!rest) return failAtColumn(globals(), status::UIDMIS, end + 1);
    int count = 0;
    if (!first(kByteInteger) || !compileValueList(c, p, restEnd, kNumber, count)) return false;
    return count <= 2 || failAtColumn(globals(), status::UIDSUR, restEnd);
  }
  if (form == "first part a number, the rest (if any) pair(reference)")
    return first(kNumber) && (!rest || compileSplitPair(c, p, restEnd, kItemReference));
  if (startsWith(form, "first part a reference, the rest pair(reference)"))
    return first(kItemReference) && (rest ? compileSplitPair(c, p, restEnd, kItemReference)
                                          : failAtColumn(globals(), status::UIDMIS, end + 1));
  if (startsWith(form, "first part a reference, the rest a reference; when the first fails")) {
    const int32_t mark = absolutePosition(c.writer);
    if (first(kItemReference) && restAs(kItemReference)) return true;
    // The second reading starts over from the whole value, not from the part that failed, so the
    // icode of a first part that did compile has to be removed too.
    withdraw(c, mark);
    int count = 0;
    return compileCoordinateList(c, start, end, 0, count);
  }
  if (startsWith(form, "two parts: coordinate, coordinate")) {
    // A single part is read as an item reference; only two parts are read as coordinates.
    if (!rest) return first(kItemReference);
    return first(kCoordinate) && restAs(kCoordinate);
  }
  if (startsWith(form, "\"X\" or \"Y\"")) {
    const char axis = static_cast<char>(std::toupper(static_cast<unsigned char>(commandLineCharAt(start))));
    // "X 50" compiles the number from two columns further on and then writes 1, and "Y 50" writes
    // 2. Without a lone axis letter the value is tried as a reference, which writes 0, and after
    // that as a reference or points.
    if (!empty && (axis == 'X' || axis == 'Y') && start < end && isBlank(commandLineCharAt(start + 1)))
      return parseExpressionOfKind(c, start + 2, end, kNumber) && emitSmallInteger(c, axis == 'X' ? 1 : 2);
    const int32_t mark = absolutePosition(c.writer);
    if (parseExpressionOfKind(c, start, end, kItemReference)) return emitSmallInteger(c, 0);
    withdraw(c, mark);
    int selector = 0;
    return compileReferenceOrPoints(c, start, end, selector) && emitSmallInteger(c, selector + 1);
  }
  if (startsWith(form, "`compileReferenceOrPoints`")) {
    int selector = 0;
    return compileReferenceOrPoints(c, start, end, selector) && emitSmallInteger(c, selector);
  }
  if (form == "first part a file, the rest (if any) a number")
    return (firstPart ? compileFileArgument(c, a, b) : failAtColumn(globals(), status::UIDMIS, start)) &&
           restAs(kNumber);
  if (startsWith(form, "`compileDeclaredVariables`")) {
    // Only DEFINE and PARAMETER pass an empty value on to the declaration compiler; elsewhere it
    // succeeds with no icode.
    if (empty && !isCommand("DEFINE") && !isCommand("PARAMETER")) return true;
    return compileDeclaredVariables(c, start, end, globals().commandCode);
  }
  if (form == "`compileAssignment`") return compileAssignment(c, start, end, globals().commandCode);
  if (form == "first part a number, the rest a number") return first(kNumber) && restAs(kNumber);
  if (startsWith(form, "first part a whole number")) return first(kInteger);
  if (form == "first part an integer") return first(kByteInteger);
  if (form == "first part an integer, the rest an integer") return first(kByteInteger) && restAs(kByteInteger);
  if (startsWith(form, "EXIt and HELp")) {
    const std::string_view text = span(start, end);
    // Exactly five letters or digits make a name literal, so "PART1" is taken as written. "PART12"
    // has six characters and is compiled as a text expression instead.
    const bool name = text.size() == 5 && std::all_of(text.begin(), text.end(), [](char ch) {
                        return std::isalnum(static_cast<unsigned char>(ch)) != 0;
                      });
    return name ? emitNameLiteral(c, start, end, true) : parseExpressionOfKind(c, start, end, kText);
  }
  if (startsWith(form, "parts alternate")) {
    static constexpr ExpressionKind kKinds[] = {kByteInteger, kText, kByteInteger, kText};
    int q = start, n = 0;
    while (nextValuePart(c, q, end, a, b)) {
      if (n == 4) return failAtColumn(globals(), status::UIDSUR, a);
      if (!parseExpressionOfKind(c, a, b, kKinds[n++])) return false;
    }
    // One integer alone or the full integer, text, integer, text sequence is valid; two or three
    // parts are reported as missing the rest.
    if (n != 1 && n != 4) return failAtColumn(globals(), status::UIDMIS, end + 1);
    return true;
  }
  if (form == "`compileCommandNameList`") return compileCommandNameList(c, start, end);
  if (startsWith(form, "DICtionary")) return compileDictionaryWords(c, start, end);
  if (startsWith(form, "JOUrnal")) return compileJournalWords(c, start, end);
  if (startsWith(form, "ITEm")) return compileItemLeading(c, start, end);
  if (startsWith(form, "UNIts")) return compileUnitsWord(c, start, end);
  if (startsWith(form, "the special forms")) {
    return compileCommandLeadingForm(c, start, end);
  }
  // The literal "accepted too" stands in for the form's text and selects the looser count in
  // compileCoordinates: one or two coordinates here, three or four for the next form.
  if (startsWith(form, "coordinates(2); a single")) return compileCoordinates(c, start, end, 2, "accepted too");
  if (startsWith(form, "coordinates(4); three")) return compileCoordinates(c, start, end, 4, "accepted too");
  return runForm(c, form, start, end, chosen);
}

}  // namespace

bool compileLeadingArgument(IcodeCompiler& c, int start, int end) {
  EngineGlobals& g = globals();
  end = lastNonBlank(start, end);
  const CommandCode command = g.commandCode;
  const std::string_view form = leadingArgumentForm(command);
  if (end < start && leadingArgumentMayBeEmpty(command)) return true;
  // The "(non-empty) " prefix means the form applies only to a written value, so an empty argument
  // is accepted here before the prefix is cut off.
  if (end < start && startsWith(form, "(non-empty) ")) return true;
  // STYle without a name lists the plotting styles.
  if (end < start && isCommand("STYLE")) return true;
  std::string_view plain = form;
  if (startsWith(plain, "(non-empty) ")) plain.remove_prefix(12);
  // The forms listed here deal with an empty argument themselves in runLeadingForm; for the others
  // it is an error. With no start column to point at, the error goes one past the end of the line.
  if (end < start && !startsWith(plain, "none") && !startsWith(plain, "ignored") && !startsWith(plain, "\"UITUSE\"") &&
      !startsWith(plain, "DICtionary") && !startsWith(plain, "JOUrnal") && !startsWith(plain, "UNIts") &&
      !startsWith(plain, "`compileDeclaredVariables`") && !startsWith(plain, "the special forms"))
    return failAtColumn(globals(), status::UIDMIS, start > 0 ? start : g.lineLength + 1);
  const bool done = runLeadingForm(c, plain, start, end);
  // After GOSUB and REAd the program's local variables are no longer used.
  if (isCommand("GOSUB") || isCommand("READ")) c.localTableActive = false;
  // Success needs a blank status code as well as a true result.
  return done && ok();
}

}  // namespace engine
