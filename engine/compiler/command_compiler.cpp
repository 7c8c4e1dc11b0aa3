// The command-line compiler: stretches, keyword detection, occurrences, the
// name-registration re-parse and the RADius/DIAmeter fallback.
#include "engine/compiler/command_compiler.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/compiler/compiled_lines.h"
#include "engine/parser/keywords.h"
#include "engine/parser/statement.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

EngineGlobals& globals() { return engineGlobals(); }
bool ok() { return globals().statusCode.isBlank(); }
bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool isWordChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }
bool isLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }

std::string upperSpan(int start, int end) {
  std::string out(commandLineSpan(globals(), start, end));
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

void withdraw(IcodeCompiler& c, int32_t mark) {
  rewindIcode(c, mark);
  clearStatus(globals());
  globals().errorColumn = kNoErrorColumn;
}

// Option words that are values, not keywords, after the current option.
bool isValueWordAfter(int current, int option) {
  using namespace option;
  if (current == kProcess || current == kPipe)
    return option == kBrIdges || option == kBridge || option == kFill || option == kMask;
  if (current == kLevel) return option == 2;  // ALL
  if (current == kSection) return option == kFill;
  return false;
}

// One stretch of the line: the value of the current option and the keyword
// that ends it (keyword 295 at the end of the line).
struct Stretch {
  int valueStart = 0, valueEnd = 0;
  int keyword = option::kLeadingArgument;
  int keywordStart = 0, keywordEnd = 0;
  int misplaced = 0;  // column of an option word the command does not accept
};

// Skips a quoted text at p (on the quote); false with "UIQMIS".
bool skipQuoted(int& p, int length) { return findClosingQuote(length, p); }

// The keyword test for the word starting at p: the accepted option, or 295.
int keywordAt(const OptionOccurrences& occ, int current, int p, int q, Stretch& s) {
  const int length = globals().lineLength;
  if (q <= length && !isBlank(commandLineCharAt(q))) return kNoOption;
  int found = kNoOption;
  lookupOptionAt(globals(), p, q - 1, found);
  if (found == kNoOption) return kNoOption;
  const int accepted = acceptOptionWord(occ.groups, upperSpan(p, q - 1), found);
  if (accepted != kNoOption && !isValueWordAfter(current, accepted)) return accepted;
  if (accepted == kNoOption && occ.groups.any() && s.misplaced == 0) s.misplaced = p;
  return kNoOption;
}

// Scans one stretch from p; false with a status (unmatched quote or ")").
bool scanStretch(const OptionOccurrences& occ, int current, int p, Stretch& s) {
  const int length = globals().lineLength;
  s = Stretch{};
  s.valueStart = p;
  int depth = 0;
  while (p <= length) {
    const char ch = commandLineCharAt(p);
    if (isBlank(ch)) {
      while (p <= length && isBlank(commandLineCharAt(p))) ++p;
      if (s.valueStart < p && isBlank(commandLineCharAt(s.valueStart))) s.valueStart = p;
      continue;
    }
    const bool wordStart = p == s.valueStart || isBlank(commandLineCharAt(p - 1));
    if (ch == '"' || ch == '\'') {
      if (!skipQuoted(p, length)) return false;
    } else if (ch == '`') {
      const char before = commandLineCharAt(p - 1);
      const bool ordinary = p == length || (p > s.valueStart && (std::isdigit(static_cast<unsigned char>(before)) ||
                                                                 before == ':'));
      if (!ordinary && !skipQuoted(p, length)) return false;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      if (--depth < 0) return failAtColumn(globals(), status::UIDOPN, p);
    } else if (depth == 0 && wordStart && isLetter(ch)) {
      int q = p;
      while (q <= length && isWordChar(commandLineCharAt(q))) ++q;
      const int keyword = keywordAt(occ, current, p, q, s);
      if (keyword != kNoOption) {
        s.valueEnd = p - 1;
        s.keyword = keyword;
        s.keywordStart = p;
        s.keywordEnd = q - 1;
        return true;
      }
      p = q;
      continue;
    }
    ++p;
  }
  s.valueEnd = length;
  return true;
}

// Writes the registered user #-names before the line's code and parses again.
void registerNamesAndReparse(IcodeCompiler& c, int32_t start, bool& reparse) {
  rewindIcode(c, start);
  if (!emitRegisteredNames(c)) return;
  scanCommandWord(globals());
  lookupCommandWord(globals(), globals().statusCode);
  if (!ok()) return;
  reparse = true;
}

// One parse of the line; `misplaced` gives the column of a rejected keyword.
void parseOnce(IcodeCompiler& c, int& misplaced) {
  EngineGlobals& g = globals();
  const int length = g.lineLength;
  markSeparators(c, 1, length);
  if (length + 1 <= kCommandLineSize) g.commandLine[static_cast<size_t>(length + 1)] = ' ';
  OptionOccurrences occ;
  occ.groups = commandGroupSet(g.commandCode);
  int current = option::kLeadingArgument;
  int keywordStart = 0, keywordEnd = 0;  // the keyword of the current option
  int p = g.parsePosition;
  misplaced = 0;
  while (p <= length) {
    Stretch s;
    if (!scanStretch(occ, current, p, s)) return;
    int option = current;
    if (current == option::kLeadingArgument) g.parsePosition = static_cast<int16_t>(s.valueStart);
    if (!compileOptionOccurrence(c, option, s.keyword, s.valueStart, s.valueEnd, keywordStart, keywordEnd, occ)) {
      misplaced = s.misplaced;
      if (misplaced != 0 && g.statusCode != status::UIKDUP)
        failAtColumn(globals(), status::UIKCON, misplaced);
      return;
    }
    if (s.keyword == option::kLeadingArgument) break;
    noteAcceptedOption(occ.groups, s.keyword);
    current = s.keyword;
    keywordStart = s.keywordStart;
    keywordEnd = s.keywordEnd;
    p = s.keywordEnd + 1;
    if (p > length) {
      // A keyword at the very end: its value is empty.
      int last = current;
      if (!compileOptionOccurrence(c, last, option::kLeadingArgument, p, length, keywordStart, keywordEnd, occ)) {
        misplaced = 0;
        return;
      }
    }
  }
  if (!occ.leadingCompiled) {
    int leading = option::kLeadingArgument;
    g.parsePosition = static_cast<int16_t>(length + 1);
    if (!compileOptionOccurrence(c, leading, option::kLeadingArgument, length + 1, length, 0, 0, occ)) return;
  }
  const int code = icode::commandOpcode(g.commandCode);
  if (code != 0 && code != icode::kDictionaryCommand) (void)emitIcodeByte(c, code);
}

bool isRadiusOrDiameter(CommandCode code) {
  return code == lookupCommandVerb("RADIUS") || code == lookupCommandVerb("DIAMETER");
}

void parseArguments(IcodeCompiler& c, bool repeated) {
  EngineGlobals& g = globals();
  const int32_t start = absolutePosition(c.writer);
  std::vector<std::array<char, 10>> callerNames;
  if (!repeated) callerNames.swap(c.check.userNames);
  int misplaced = 0;
  parseOnce(c, misplaced);
  bool reparse = false;
  if (ok() && !repeated && !c.check.userNames.empty()) registerNamesAndReparse(c, start, reparse);
  if (reparse) parseArguments(c, true);
  if (!ok() && isRadiusOrDiameter(g.commandCode)) {
    if (g.statusCode == status::UIKNAM || g.statusCode == status::UILINV || misplaced != 0) {
      withdraw(c, start);
      g.parsePosition = g.argumentStart = g.wordStart;
      g.commandCode = kImpliedDrawCommand;
      parseOnce(c, misplaced);
    }
  }
  if (!repeated) c.check.userNames.swap(callerNames);
}

// Whether the buffer holds "[" outside quoted texts (positions past the
// statement read as blanks).
bool holdsBracket(int length) {
  const EngineGlobals& g = globals();
  const int last = std::min({length, static_cast<int>(g.lineLength), kCommandLineSize});
  // Most lines hold no bracket at all: one look for it answers for them.
  const char* line = &g.commandLine[1];
  if (std::find(line, line + std::max(last, 0), '[') == line + std::max(last, 0)) return false;
  for (int p = 1; p <= last; ++p) {
    const char ch = g.commandLine[static_cast<size_t>(p)];
    if (ch == '"' || ch == '\'') {
      int q = p + 1;
      while (q <= last && g.commandLine[static_cast<size_t>(q)] != ch) ++q;
      p = q;
    } else if (ch == '[') {
      return true;
    }
  }
  return false;
}

}  // namespace

OptionValueObserver& optionValueObserver() {
  static OptionValueObserver observer = nullptr;
  return observer;
}

bool compileOptionOccurrence(IcodeCompiler& c, int& option, int next, int valueStart, int valueEnd,
                             int keywordStart, int keywordEnd, OptionOccurrences& occurrences) {
  EngineGlobals& g = globals();
  clearStatus(g);
  const int32_t mark = absolutePosition(c.writer);
  int chosen = option;
  bool done = compileOptionValue(c, option, valueStart, valueEnd, chosen);
  if (option == option::kLeadingArgument) {
    int last = valueEnd;
    while (last >= valueStart && isBlank(commandLineCharAt(last))) --last;
    if (done && next != option::kLeadingArgument && last >= valueStart)
      done = emitIcodeByte(c, icode::kLeadingArgumentEnd);
    occurrences.leadingCompiled = true;
    return done && ok();
  }
  if (!done && keywordStart > 0) {
    const std::string word = upperSpan(keywordStart, keywordEnd);
    const platform::StatusWord firstError = g.statusCode;
    const int16_t firstColumn = g.errorColumn;
    for (int e = acceptOptionWord(occurrences.groups, word, option + 1); e != kNoOption && !done;
         e = acceptOptionWord(occurrences.groups, word, e + 1)) {
      withdraw(c, mark);
      done = compileOptionValue(c, e, valueStart, valueEnd, chosen);
      if (done) option = e;
    }
    if (!done) {
      rewindIcode(c, mark);
      g.statusCode = firstError;
      g.errorColumn = firstColumn;
      option = option::kLeadingArgument;
      return false;
    }
  }
  if (!done) return false;
  const int recorded = option;
  option = chosen;
  if (OptionValueObserver observe = optionValueObserver()) observe(option, valueStart, valueEnd);
  const auto seenEnd = occurrences.seen.begin() + occurrences.count;
  if (recorded != option::kCoord && std::find(occurrences.seen.begin(), seenEnd, recorded) != seenEnd)
    return failAtColumn(globals(), status::UIKDUP, keywordStart);
  if (occurrences.count < static_cast<int16_t>(occurrences.seen.size()))
    occurrences.seen[static_cast<size_t>(occurrences.count++)] = recorded;
  return true;
}

void parseCommandArguments(IcodeCompiler& c) { parseArguments(c, false); }

bool compileLineOfKind(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed, bool& computed) {
  EngineGlobals& g = globals();
  computed = false;
  const int length = g.lineLength;
  if (computedAllowed && holdsBracket(length)) {
    computed = true;
    if (!compileBracketedText(c, 1, length)) return false;
    if (kind == kCommandLineKind) return emitIcodeByte(c, 5);
    if (kind == kLogical) return emitIcodeByte(c, 4);
    return emitIcodeByte(c, 3) && emitIcodeByte(c, icode::kNamePieceEnd);
  }
  if (kind == kCommandLineKind) {
    scanCommandWord(g);
    lookupCommandWord(g, g.statusCode);
    if (!ok()) return false;
    if (g.commandCode == kNoCommand && g.wordLength == 0) return true;  // an empty line compiles to nothing
    parseCommandArguments(c);
    return ok();
  }
  markSeparators(c, 1, length);
  const int32_t mark = absolutePosition(c.writer);
  if (parseExpressionOfKind(c, 1, length, kind)) return true;
  if (kind != kLogical || g.statusCode != status::UIDINV) return false;
  withdraw(c, mark);
  return parseExpressionOfKind(c, 1, length, kInteger);
}

namespace {

// Compiles the line in the buffer into a page of its own, so that the code
// starts at offset 0, and puts the program's pages back afterwards whatever
// happens. Code longer than one page is refused rather than cut. The code is
// closed by the end code and zero-filled to 80 bytes; it stays valid until
// the next compilation. A line compiled before is taken from the store of
// compiled lines.
const std::vector<uint8_t>* compileToCode(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed) {
  static std::vector<uint8_t> out;
  EngineGlobals& g = globals();
  if (kind == kCommandLineKind) c.check.userNames.clear();
  LineCompilation line(c, kind, computedAllowed);
  if (line.found() != nullptr) return line.found();
  line.begin();
  out.clear();
  IcodeWriter saved = std::move(c.writer);
  c.writer = IcodeWriter{};
  c.writer.pages.resize(1);
  bool computed = false;
  bool done = compileLineOfKind(c, kind, computedAllowed, computed);
  if (done && c.writer.page > 1) done = failAtColumn(globals(), status::EXPLNG, g.lineLength);
  if (done) out.assign(c.writer.pages[0].begin(), c.writer.pages[0].begin() + c.writer.position);
  c.writer = std::move(saved);
  if (done) {
    out.push_back(static_cast<uint8_t>(icode::kEnd));
    if (out.size() < static_cast<size_t>(kMinimumCompiledBytes)) out.resize(kMinimumCompiledBytes, 0);
  }
  line.end(done, out);
  return done ? &out : nullptr;
}

bool compileToBytes(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed, std::vector<uint8_t>& out) {
  const std::vector<uint8_t>* code = compileToCode(c, kind, computedAllowed);
  if (code == nullptr) {
    out.clear();
    return false;
  }
  out = *code;
  return true;
}

}  // namespace

bool compileCommandText(IcodeCompiler& c, std::string_view text, std::vector<uint8_t>& out, ExpressionKind kind) {
  const std::vector<uint8_t>* code = compileTextCode(c, text, kind);
  if (code == nullptr) {
    out.clear();
    return false;
  }
  out = *code;
  return true;
}

bool compileStatementBytes(IcodeCompiler& c, std::vector<uint8_t>& out) {
  return compileToBytes(c, kCommandLineKind, true, out);
}

bool compileLineBytes(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed, std::vector<uint8_t>& out,
                      bool& computed) {
  // A computed line is a text constant closed by code 5, 4, or 3 and 46,
  // then the end code.
  computed = computedAllowed && holdsBracket(globals().lineLength);
  return compileToBytes(c, kind, computedAllowed, out);
}

const std::vector<uint8_t>* compileLineCode(IcodeCompiler& c, ExpressionKind kind, bool computedAllowed,
                                            bool& computed) {
  computed = computedAllowed && holdsBracket(globals().lineLength);
  return compileToCode(c, kind, computedAllowed);
}

const std::vector<uint8_t>* compileTextCode(IcodeCompiler& c, std::string_view text, ExpressionKind kind) {
  EngineGlobals& g = globals();
  if (const std::vector<uint8_t>* code = recallCompiledText(c, text, kind)) return code;
  if (text.size() > static_cast<size_t>(kCommandLineSize))
    return failAtColumn(globals(), status::UITBUF, kCommandLineSize), nullptr;
  // The text may be part of the command line it is put into.
  setCommandLine(std::string(text));
  if (holdsBracket(g.lineLength)) return failAtColumn(globals(), status::UITUSE, 1), nullptr;
  return compileToCode(c, kind, false);
}

}  // namespace engine
