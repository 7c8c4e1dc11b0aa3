// I-code of expressions, literals, computed texts, variable references and
// number formats.
#include "engine/expressions/expression_code.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/expressions/signature_table.h"
#include "engine/parser/chars.h"
#include "engine/parser/keywords.h"
#include "engine/parser/parser_state.h"
#include "engine/session/engine_globals.h"
#include "engine/session/number_parse.h"
#include "engine/session/phrase_dictionary.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

EngineGlobals& globals() { return engineGlobals(); }
// Success is read from the shared status word, not from return values, so a status left over from
// an abandoned attempt must be cleared before more work is done.
bool ok() { return globals().statusCode.isBlank(); }
std::string_view span(int start, int end) {
  if (start < 1 || end < start) return {};
  return commandLineSpan(globals(), start, end);
}
// Changes the command line itself, so whatever reads these columns afterwards sees upper case.
// Columns below 1 or past lineLength are skipped.
void upcaseSpan(int start, int end) {
  EngineGlobals& g = globals();
  for (int p = std::max(start, 1); p <= end && p <= g.lineLength; ++p)
    g.commandLine[static_cast<size_t>(p)] = upcaseChar(g.commandLine[static_cast<size_t>(p)]);
}
bool isNameChar(char ch) {
  return std::isalnum(static_cast<unsigned char>(ch)) || ch == '#' || ch == '$' || ch == '&' ||
         ch == '.' || ch == '^' || ch == '_' || ch == '`';
}

// The next "[" of start..end outside quoted texts, or 0.
int findBracketStart(int start, int end) {
  for (int p = start; p <= end; ++p) {
    const char ch = commandLineCharAt(p);
    if (ch == '"' || ch == '\'') {
      int q = p;
      // A quote that is not closed by the end makes the rest count as plain text: the failure is
      // cleared, or the caller's next ok() would stop on it.
      if (!findClosingQuote(end, q)) {
        clearStatus(globals());
        return 0;
      }
      // Continuing at the closing quote lets the loop step past it, so a bracket inside quotes is
      // not found.
      p = q;
    } else if (ch == '[') {
      return p;
    }
  }
  return 0;
}

// Functions whose calls carry their argument count.
bool takesArgumentCount(ExpressionKind kind, bool& library) {
  // Kinds are indices into functionKeywords(), so the words are looked up by name and the list is
  // built once, on the first call.
  static const std::vector<int> kinds = [] {
    std::vector<int> out;
    for (const char* word : {"BCASE", "CASE", "COMPARE", "LINESTEP", "MAXIMUM", "MINIMUM",
                             "SPEEDSTEP", "STEP", "STEPI", "STEPM", "STEPUP", "TCASE", "MODIFY",
                             "TABLE", "TABLE2", "LIBRARY", "TLIBRARY"}) {
      const std::span<const KeywordSlot> table = functionKeywords();
      for (size_t i = 0; i < table.size(); ++i) {
        // Keyword texts are fixed fields of 10 characters, so trailing blanks are trimmed before
        // the words are compared.
        std::string name(table[i].text, 10);
        name.erase(name.find_last_not_of(' ') + 1);
        for (char& ch : name) ch = upcaseChar(ch);
        if (name == word) out.push_back(static_cast<int>(i));
      }
    }
    return out;
  }();
  library = false;
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) return false;
  std::string name(functionKeywords()[static_cast<size_t>(kind)].text, 10);
  library = name.rfind("LIBRARY", 0) == 0 || name.rfind("TLIBRARY", 0) == 0;
  return true;
}

// The three leaf kinds are tested first because they are not functions; the range check keeps
// kinds outside the function range away from functionResultKind.
bool isTextValued(const ExprNode* n) {
  if (n == nullptr) return false;
  if (n->kind == kText || n->kind == kTextVariableLeaf || n->kind == kHashCodeText) return true;
  return n->kind >= 0 && n->kind < kNone && functionResultKind(n->kind) == kText;
}

// The arguments of a call in order: its links, or the list chain of its first link.
void collectArguments(const ExprNode* n, std::vector<const ExprNode*>& out) {
  if (n == nullptr) return;
  if (n->kind == kList) {
    // Taking link 0 before link 1 keeps the written order: a list of a and a list of b and c gives
    // a, b, c. Empty links add nothing.
    collectArguments(n->arguments[0], out);
    collectArguments(n->arguments[1], out);
    return;
  }
  out.push_back(n);
}

// The node's span includes both quotes, so the text is what lies between them. The emptiness and
// length tests count it after doubled quotes are reduced.
bool emitTextNode(IcodeCompiler& c, const ExprNode& node) {
  const char quote = commandLineCharAt(node.start);
  std::string text;
  for (int p = node.start + 1; p < node.end; ++p) {
    const char ch = commandLineCharAt(p);
    text.push_back(ch);
    // A doubled quote stands for one: with "a""b" the quote after a is copied, its twin is
    // skipped, and the text becomes a"b.
    if (ch == quote && commandLineCharAt(p + 1) == quote) ++p;
  }
  if (text.empty()) return emitIcodeByte(c, icode::kEmptyText);
  // A long text leaves here, ahead of the translatable test, so it is never looked up in the
  // dictionary.
  if (text.size() > 255) return emitTextChunks(c, text);
  const bool letter = std::any_of(text.begin(), text.end(),
                                  [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); });
  const bool control = std::any_of(text.begin(), text.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) < 0x20; });
  // A text can be translated when it has at least one letter and no control character; "12.5" is
  // written as it stands.
  return emitTextLiteral(c, text, letter && !control);
}

// Three shapes are told apart by node.integer: 1 to 255 is the one-byte operand of indexCode, a
// larger value is a packed reference, and anything else is the single byte held in node.number.
// The last two are written as texts and do not use indexCode.
bool emitHashCode(IcodeCompiler& c, const ExprNode& node, int indexCode) {
  if (node.integer > 0 && node.integer <= 255) return emitCodeByte(c, indexCode, static_cast<uint8_t>(node.integer));
  std::string bytes;
  // The low byte of the integer is n + 8 and the next one m + 8: 2569 is 10 * 256 + 9, so n is 1
  // and m is 2.
  if (node.integer > 255) {  // a "#DCAn.m" reference: attribute, n + 8, m + 8
    bytes.push_back(static_cast<char>(static_cast<uint8_t>(node.number)));
    bytes.push_back(static_cast<char>(node.integer & 0xFF));
    bytes.push_back(static_cast<char>((node.integer >> 8) & 0xFF));
  } else {
    bytes.push_back(static_cast<char>(static_cast<uint8_t>(node.number)));
  }
  return emitCodeText(c, icode::kText, bytes);
}

bool emitVariableNode(IcodeCompiler& c, const ExprNode& node) {
  if (node.flag) {  // "[expression]": the bracket's content as a number
    int close = node.start;
    if (!findBracketEnd(node.start, node.end, close)) return false;
    // The bracket opened at the first column must close at the node's last one; otherwise text
    // after it would be dropped silently.
    if (close != node.end) return failAtColumn(globals(), status::UIDINV, node.end);
    // This starts a second parse while the outer tree is still being walked; parseDepth keeps the
    // outer nodes alive meanwhile.
    return parseExpressionOfKind(c, node.start + 1, node.end - 1, kNumber);
  }
  return emitVariableRef(c, icode::kNumberVariable, node.variable, node.start);
}

// emitExprTree has already written the arguments, so the counts follow them and the function code
// comes last. A LIBRARY call with three arguments, one of them a text, ends with 1, 3 and its
// code.
bool emitCall(IcodeCompiler& c, const ExprNode& node) {
  bool library = false;
  if (node.kind < kNone && takesArgumentCount(node.kind, library)) {
    if (library) {
      std::vector<const ExprNode*> args;
      for (const ExprNode* a : node.arguments) collectArguments(a, args);
      const auto texts = std::count_if(args.begin(), args.end(), isTextValued);
      if (!emitSmallInteger(c, static_cast<int32_t>(texts))) return false;
    }
    if (!emitSmallInteger(c, node.argumentCount)) return false;
  }
  const int code = icode::functionOpcode(node.kind);
  // A function code of 0 means there is nothing to write for this kind, which counts as success.
  return code == 0 || emitIcodeByte(c, code);
}

}  // namespace

// ---- expressions ----

bool parseExpressionOfKind(IcodeCompiler& c, int start, int end, ExpressionKind kind) {
  ExprNodePool& pool = *c.check.pool;
  ExprNode* root = nullptr;
  // Emitting a tree can come back here for bracketed contents, and all trees share one pool. The
  // depth counter marks the outermost call.
  ++c.parseDepth;
  if (parseExprTree(pool, start, end, root)) {
    checkExprNode(c.check, *root, kind);
    if (ok()) emitExprTree(c, *root);
  }
  // The nodes are released when the outermost call ends; doing it in a nested call would free the
  // tree its caller is still reading. The decrement must therefore be reached on failure too,
  // which is why no step above returns early.
  if (--c.parseDepth == 0) releaseExprNodes(pool);
  return ok();
}

// Writes the links first and the node after them, so operands come before their operator: a + b
// becomes a, b, add. Links are filled from the front, and the first null one ends them.
bool emitExprTree(IcodeCompiler& c, const ExprNode& node) {
  for (const ExprNode* argument : node.arguments) {
    if (argument == nullptr) break;
    if (!emitExprTree(c, *argument)) return false;
  }
  return emitExprNode(c, node);
}

bool emitExprNode(IcodeCompiler& c, const ExprNode& node) {
  switch (node.kind) {
    case kName:
    case kFileName:
      if (node.end >= node.start && span(node.start, node.end).find('[') != std::string_view::npos) {
        // A name with a bracket is put in upper case for both kinds and built at run time; without
        // one, kName keeps its case and kFileName is put in upper case.
        upcaseSpan(node.start, node.end);
        return compileBracketedText(c, node.start, node.end) && emitIcodeByte(c, icode::kComputedValue);
      }
      return emitNameLiteral(c, node.start, node.end, node.kind != kName);
    case kNumberLiteral:
      // A flagged number literal is a number format, compiled again from its columns; node.number
      // is not used.
      if (node.flag) return compileFormatSpec(c, node.start, node.end);
      return emitCodeFloat(c, icode::kNumberLiteral, node.number);
    case kVariable: return emitVariableNode(c, node);
    case kHashValue: return emitHashCode(c, node, icode::kHashValue);
    case kHashCodeText: return emitHashCode(c, node, icode::kHashCodeText);
    case kText: return emitTextNode(c, node);
    case kTextVariableLeaf: return emitVariableRef(c, icode::kTextVariable, node.variable, node.start);
    case kByteInteger:
    case kInteger: return emitSmallInteger(c, static_cast<int32_t>(std::lround(node.number)));
    // The value is kept as a whole number of hundredths, 1.15 as 115. Rounding is needed because
    // the product can fall just below the whole number.
    case kItemNumber: return emitCode16(c, icode::kHundredths, static_cast<int32_t>(std::lround(node.number * 100.0)));
    default: break;
  }
  if (node.kind >= 0 && node.kind <= kConcatInt) return emitCall(c, node);
  return true;  // groups, lists, coordinates and item references add no code of their own
}

// ---- literals ----

bool emitSmallInteger(IcodeCompiler& c, int32_t n) {
  // Picks the shortest form: 0 to 2 are single codes counted from kZero, 3 to 255 take one operand
  // byte, and the rest, negative numbers included, take 16 bits.
  if (n >= 0 && n <= 2) return emitIcodeByte(c, icode::kZero + n);
  if (n >= 0 && n <= 255) return emitCodeByte(c, icode::kByteInteger, static_cast<uint8_t>(n));
  return emitCode16(c, icode::kShortInteger, n);
}

bool emitTextLiteral(IcodeCompiler& c, std::string_view text, bool translatable) {
  const int code = translatable && c.dictionaryMode ? icode::kTranslatableText : icode::kText;
  const EngineGlobals& g = globals();
  // Translation at compile time needs code going to a page sink and a dictionary that is named,
  // active and open. Otherwise the original text is written, marked by its code.
  if (!translatable || !c.writer.pageSink || g.dictionaryFileName.empty() || g.dictionaryActive == 0 ||
      currentDictionary() == nullptr)
    return emitCodeText(c, code, text);
  // A compiled program carries the translation; a phrase the dictionary
  // lacks is entered under this program and line.
  std::string translated(text);
  (void)lookupPhrase(true, c.sourceName, g.currentLineNumber, translated);
  // The translation can be longer than the original, so the 255 limit is tested again here.
  if (translated.size() > 255) return emitTextChunks(c, translated);
  return emitCodeText(c, code, translated);
}

// The first piece is written with kText and the later ones with kTextMore, so a long text still
// reads as one. An empty text writes nothing.
bool emitTextChunks(IcodeCompiler& c, std::string_view text) {
  int code = icode::kText;
  while (!text.empty()) {
    size_t length = std::min<size_t>(text.size(), 255);
    if (length < text.size()) {
      // Step back over continuation bytes so that the next piece starts on a
      // lead byte; a run of more than three is not UTF-8 and is cut as it stands.
      size_t cut = length;
      while (cut > length - 3 && (static_cast<uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
      // With 300 bytes and a two-byte character at offsets 254 and 255, the cut moves back to 254:
      // the pieces are 254 and 46 bytes, and the second starts with the whole character.
      if ((static_cast<uint8_t>(text[cut]) & 0xC0) != 0x80 && cut > 0) length = cut;
    }
    if (!emitCodeText(c, code, text.substr(0, length))) return false;
    text.remove_prefix(length);
    code = icode::kTextMore;
  }
  return true;
}

bool emitRawLiteral(IcodeCompiler& c, int start, int end) {
  return emitCodeText(c, icode::kText, span(start, end));
}

bool emitNameLiteral(IcodeCompiler& c, int start, int end, bool upcase) {
  // An end of 0 or a reversed span stands for a missing value and is written as the empty text.
  if (end == 0 || end < start) return emitIcodeByte(c, icode::kEmptyText);
  // This comes before the length test, because the limit of 255 applies to the literal and not to
  // a text built at run time.
  if (span(start, end).find('[') != std::string_view::npos) return compileBracketedText(c, start, end);
  if (upcase) upcaseSpan(start, end);
  // The error column is that of the 256th character, the first that does not fit.
  if (end - start + 1 > 255) return failAtColumn(globals(), status::UIFLNG, start + 255);
  return emitCodeText(c, icode::kText, span(start, end));
}

bool emitQuotedLiteral(IcodeCompiler& c, int start, int end, bool upcase) {
  if (end == 0 || end < start) return emitIcodeByte(c, icode::kEmptyText);
  const char quote = commandLineCharAt(start);
  // A value that does not open with a quote is handled as a bare name. From here on the last
  // column is taken to be the closing quote.
  if (quote != '"' && quote != '\'' && quote != '`') return emitNameLiteral(c, start, end, upcase);
  std::string text;
  for (int p = start + 1; p < end; ++p) {
    text.push_back(commandLineCharAt(p));
    if (commandLineCharAt(p) == quote && commandLineCharAt(p + 1) == quote) ++p;
  }
  if (text.size() >= 256) return failAtColumn(globals(), status::UIFLNG, start + 255);
  if (text.empty()) return emitIcodeByte(c, icode::kEmptyText);
  // Upper-cases the copy, so the command line keeps its case; emitNameLiteral changes the buffer
  // instead.
  if (upcase)
    for (char& ch : text) ch = upcaseChar(ch);
  return emitCodeText(c, icode::kText, text);
}

// ---- computed texts ----

bool compileBracketedText(IcodeCompiler& c, int start, int end) {
  // Walks the span as plain stretches and brackets in turn, joining each new piece to the text
  // built so far. For A[X]B with X good as a subscript, the code is A, X, kSubscriptEnd, B, kJoin;
  // with X compiled as text it is A, X, kNamePieceEnd, kJoin, B, kJoin.
  int p = start;
  int pieces = 0;
  while (p <= end && ok()) {
    const int open = findBracketStart(p, end);
    const int plainEnd = open == 0 ? end : open - 1;
    if (plainEnd >= p) {
      if (!emitTextChunks(c, span(p, plainEnd))) return false;
      // The first piece has nothing before it to be joined to.
      if (pieces++ > 0 && !emitIcodeByte(c, icode::kJoin)) return false;
    }
    if (open == 0) break;
    int close = open;
    if (!findBracketEnd(open, end, close)) return false;
    bool subscript = false;
    if (open == start) {
      if (!compileBracketContent(c, open, close)) return false;
    } else if (isNameChar(commandLineCharAt(open - 1))) {
      // A bracket right after a name character may be a subscript or a piece of text. It is tried
      // as a subscript first, and the position is kept so that the trial can be undone.
      const int32_t mark = absolutePosition(c.writer);
      ExprNodePool& pool = *c.check.pool;
      ExprNode* root = nullptr;
      ++c.parseDepth;
      subscript = parseExprTree(pool, open + 1, close - 1, root);
      if (subscript) checkExprNode(c.check, *root, kByteInteger);
      subscript = subscript && ok() && emitExprTree(c, *root);
      if (--c.parseDepth == 0) releaseExprNodes(pool);
      if (subscript) {
        if (!emitIcodeByte(c, icode::kSubscriptEnd)) return false;
      } else {
        // The failed trial may have left both code and a status. Both must go before the same
        // bracket is compiled as text, or the code would hold it twice and ok() would stop the
        // loop.
        rewindIcode(c, mark);
        clearStatus(globals());
        if (!compileBracketContent(c, open, close) || !emitIcodeByte(c, icode::kNamePieceEnd)) return false;
      }
    } else if (!compileBracketContent(c, open, close) || !emitIcodeByte(c, icode::kNamePieceEnd)) {
      return false;
    }
    // A leading bracket has no text before it to join, and a subscript is finished by
    // kSubscriptEnd, so neither is followed by kJoin.
    if (open != start && !subscript && !emitIcodeByte(c, icode::kJoin)) return false;
    ++pieces;
    p = close + 1;
  }
  return ok();
}

bool compileBracketContent(IcodeCompiler& c, int open, int close) {
  const int first = open + 1, last = close - 1;
  const std::string_view content = span(first, last);
  // A further "[" inside means the content must itself be built first, so it goes back through
  // compileBracketedText, to whatever depth the brackets are nested.
  if (content.find('[') != std::string_view::npos)
    return compileBracketedText(c, first, last) && emitIcodeByte(c, 3);
  const bool bang = !content.empty() && content.front() == '!';
  // Without a leading "!", content that ends in "$" or holds one of & ( ) , : is taken as an
  // expression and is not checked for a command word.
  const bool candidate = bang || (!content.empty() && content.back() != '$' &&
                                  content.find_first_of("&(),:") == std::string_view::npos);
  if (candidate) {
    // A command that reads or runs outside the engine is kept as text: the
    // machine decides at run time; compiling runs nothing.
    size_t b = bang ? 1 : 0;
    while (b < content.size() && content[b] == ' ') ++b;
    size_t e = b;
    while (e < content.size() && content[e] != ' ') ++e;
    std::string word(content.substr(b, e - b));
    for (char& ch : word) ch = upcaseChar(ch);
    const CommandCode command = lookupCommandVerb(word);
    if (command != kNoCommand) {
      // The fixed-width keyword is compared by its opening letters; the blank in "DO " keeps out
      // longer verbs that begin with DO.
      const std::string name(commandKeywords()[static_cast<size_t>(command)].text, 10);
      if (name.rfind("DIRectory", 0) == 0 || name.rfind("DO ", 0) == 0 || name.rfind("SEArch", 0) == 0)
        return emitRawLiteral(c, open, close);
    }
  }
  return parseExpressionOfKind(c, first, last, kText);
}

// The last column is left out of the search, so a closing dot does not count: A.B gives true,
// while AB. and A[1.5] give false.
bool hasDotOutsideBrackets(int start, int end) {
  int depth = 0;
  for (int p = start; p < end; ++p) {
    const char ch = commandLineCharAt(p);
    if (ch == '[') ++depth;
    else if (ch == ']') --depth;
    else if (ch == '.' && depth == 0) return true;
  }
  return false;
}

// ---- variable references ----

bool readVariableRef(int start, int end, bool& computed, VariableName& name) {
  computed = false;
  name = VariableName{};
  // "#W." is recognised before the general split and becomes a group variable with the single part
  // 1.
  if (matchesKeywordText(span(start, end), "#W.       ")) {
    name.parts[0] = 1;
    name.count = 1;
    name.kind = kGroupVariable;
    return true;
  }
  // The split reports through the shared status, so that must be blank on entry for the ok() test
  // to speak of this name alone.
  splitVariableName(parserState(), engineStatus().statusCode, start, end, name);
  if (ok()) return true;
  const std::string_view text = span(start, end);
  // With no bracket the name is simply wrong, and the status set by the split is left for the
  // caller.
  if (text.find_first_of("[]") == std::string_view::npos) return false;
  const char first = text.empty() ? ' ' : text.front();
  if (first != '&' && !std::isalpha(static_cast<unsigned char>(first))) return false;
  int depth = 0;
  for (const char ch : text) {
    if (ch == '[') ++depth;
    else if (ch == ']') --depth;
    else if (depth == 0 && !isNameChar(ch)) return false;
  }
  // The shape fits a name completed at run time, so the split's failure no longer applies. The
  // result then carries a kind but no parts, and callers must look at computed before using it.
  clearStatus(globals());
  name = VariableName{};
  computed = true;
  // The last character gives the kind: A[I]$ is a text, A[I]. a group and A[I] a number.
  name.kind = text.back() == '$' ? kTextVariable : text.back() == '.' ? kGroupVariable : kNumberVariable;
  return true;
}

// Mode 1 lists the positions at which one wanted variable is used; otherwise the distinct names
// are collected.
void noteVariableUse(IcodeCompiler& c, const VariableName& name, int position) {
  VariableUseCollector& u = c.uses;
  if (!u.active) return;
  if (u.mode == 1) {
    if (variableNamesEqual(name, u.wanted)) u.positions.push_back(position);
    return;
  }
  for (const VariableName& known : u.names)
    if (variableNamesEqual(known, name)) return;
  // A capacity of 0 means no limit. Known names have returned above, so overflow is set by a new
  // name that finds the list full.
  if (u.capacity > 0 && u.names.size() >= u.capacity) {
    u.overflow = true;
    return;
  }
  u.names.push_back(name);
}

// The use is noted first, so it is recorded whichever form the reference then takes.
bool emitVariableRef(IcodeCompiler& c, int code, const VariableName& name, int start) {
  noteVariableUse(c, name, start);
  // One-part names with codes up to kStoreText are written as a 1-based table number when the
  // local table is active. With local names 7 and 9, part 9 becomes number 2.
  if (name.count == 1 && name.parts[0] >= 0 && code <= icode::kStoreText && c.localTableActive) {
    auto& local = c.localNames;
    if (const auto it = std::find(local.begin(), local.end(), name.parts[0]); it != local.end())
      return emitCode16(c, (code + icode::kLocalVariableBase) & 0xFF, static_cast<int32_t>(it - local.begin()) + 1);
    auto& added = c.addedNames;
    auto it = std::find(added.begin(), added.end(), name.parts[0]);
    // A name not among the locals joins the added list at its first use and keeps that number:
    // part 12 gets 1 if the list was empty, and 1 again next time.
    if (it == added.end()) {
      added.push_back(name.parts[0]);
      it = added.end() - 1;
    }
    return emitCode16(c, (code + icode::kAddedVariableBase) & 0xFF, static_cast<int32_t>(it - added.begin()) + 1);
  }
  return emitVariableName(c, code, name);
}

bool emitVariableName(IcodeCompiler& c, int code, const VariableName& name) {
  const bool group = code == icode::kGroupStore || code == icode::kGroupStoreItem;
  // A single absolute part fits the short form of code and 32 bits. The two group store codes use
  // the long form even then.
  if (name.count == 1 && !name.relative && !group) return emitCode32(c, code, name.parts[0]);
  int longCode = code;
  if (code == icode::kNumberVariable || code == icode::kTextVariable) longCode = icode::kLongVariable;
  else if (code == icode::kStoreNumber || code == icode::kStoreText) longCode = icode::kLongStore;
  else if (code == icode::kVariableReference) longCode = icode::kLongReference;
  // Room for the code, the length byte and six parts of 4 bytes; the clamp below keeps the writes
  // inside it.
  uint8_t bytes[2 + 1 + 4 * 6];
  size_t n = 0;
  bytes[n++] = static_cast<uint8_t>(longCode);
  const int count = std::clamp<int>(name.count, 0, 6);
  // The parts take at most 24 bytes, so 128 is free to mark a relative name: two relative parts
  // give 136.
  bytes[n++] = static_cast<uint8_t>(4 * count + (name.relative ? 128 : 0));
  for (int i = 0; i < count; ++i) {
    const auto u = static_cast<uint32_t>(name.parts[static_cast<size_t>(i)]);
    // Parts are written with the high byte first.
    for (int shift = 24; shift >= 0; shift -= 8) bytes[n++] = static_cast<uint8_t>((u >> shift) & 0xFF);
  }
  return emitIcodeField(c, {bytes, n});
}

// ---- number formats ----

int formatLetterCode(char letter) {
  // The codes are multiples of 4096, leaving the lower bits for width and decimals.
  switch (letter) {
    case 'D': return 0;
    case 'F': return 4096;
    case 'Q': return 8192;
    case '.': return 12288;
    case '`': return 16384;
    case 'f': return 20480;
    case 'q': return 24576;
    default: return 28672;
  }
}

namespace {

// A whole number at start..end, or a bracketed span handed back for run time.
bool readFormatField(int start, int end, int& value, int& spanStart, int& spanEnd) {
  spanStart = spanEnd = 0;
  // A bracketed field leaves value alone; a spanStart other than 0 tells the caller to compile the
  // content instead.
  if (commandLineCharAt(start) == '[' && commandLineCharAt(end) == ']') {
    spanStart = start + 1;
    spanEnd = end - 1;
    return true;
  }
  value = 0;
  for (int p = start; p <= end; ++p) {
    if (!std::isdigit(static_cast<unsigned char>(commandLineCharAt(p))))
      return failAtColumn(globals(), status::UIDINV, p);
    value = value * 10 + (commandLineCharAt(p) - '0');
    // Tested at each digit so that a long run of digits cannot overflow the int; the real limits
    // are applied in compileFormatValue.
    if (value > 100000) return failAtColumn(globals(), status::UIDVAL, p);
  }
  return true;
}

}  // namespace

bool readFormatSpec(int start, int end, bool widthOnly, FormatSpec& spec) {
  spec = FormatSpec{};
  char letter = 'D';
  bool suffix = false;
  // The double slash must be tested before the single one, which would otherwise take its last
  // character.
  if (end - start >= 1 && commandLineCharAt(end) == '/' && commandLineCharAt(end - 1) == '/') {
    letter = 'Q';
    end -= 2;
    suffix = true;
  } else if (commandLineCharAt(end) == '/' || commandLineCharAt(end) == '`' || (commandLineCharAt(end) == '.' && end > start)) {
    letter = commandLineCharAt(end) == '/' ? 'F' : commandLineCharAt(end);
    --end;
    suffix = true;
  }
  int colon = 0;
  if (!widthOnly)
    for (int p = start; p <= end; ++p)
      if (commandLineCharAt(p) == ':') colon = p;
  const int widthEnd = colon ? colon - 1 : end;
  bool widthDot = false;
  int wEnd = widthEnd;
  if (wEnd > start && commandLineCharAt(wEnd) == '.' && commandLineCharAt(start) != '[') {
    widthDot = true;
    --wEnd;
  }
  // The width is required: ":3" leaves nothing before the colon and gives "UIDMIS".
  if (wEnd < start) return failAtColumn(globals(), status::UIDMIS, start);
  if (!readFormatField(start, wEnd, spec.width, spec.widthStart, spec.widthEnd)) return false;
  bool decimalsGiven = false;
  if (colon) {
    int dEnd = end;
    if (dEnd > colon + 1 && commandLineCharAt(dEnd) == '.') --dEnd;
    if (dEnd <= colon) return failAtColumn(globals(), status::UIDMIS, colon);
    if (!readFormatField(colon + 1, dEnd, spec.decimals, spec.decimalsStart, spec.decimalsEnd)) return false;
    decimalsGiven = true;
  }
  // A dot after the width, or decimals, together with a suffix selects the small-letter variant:
  // "8:3/" gives f, while "8/" stays F.
  if ((widthDot || decimalsGiven) && suffix) {
    if (letter == 'F') letter = 'f';
    if (letter == 'Q') letter = 'q';
  }
  spec.letter = letter;
  return true;
}

bool compileFormatValue(IcodeCompiler& c, const FormatSpec& spec) {
  const int letter = formatLetterCode(spec.letter);
  const bool constantWidth = spec.widthStart == 0;
  const bool constantDecimals = spec.decimalsStart == 0;
  // The error is placed at the current error column, so the caller must set that first, as
  // compileFormatSpec does.
  if (constantWidth && spec.width > 132)
    return failAtColumn(globals(), status::UIDVAL, globals().errorColumn);
  if (constantDecimals && spec.decimals > 7)
    return failAtColumn(globals(), status::UIDVAL, globals().errorColumn);
  // Width takes steps of 16 and decimals stay below 8, so the parts do not overlap: "8:3/" is
  // 20480 + 128 + 3 = 20611. At the limits width and decimals add 2119, still below the 4096 step
  // between letters.
  if (constantWidth && constantDecimals) return emitSmallInteger(c, letter + spec.width * 16 + spec.decimals);
  if (constantWidth) {
    if (!emitSmallInteger(c, letter + spec.width * 16)) return false;
  } else {
    // The same sum is worked out at run time: "[W]:2/" becomes W, 16, multiply, 2, add, 20480,
    // add.
    if (!parseExpressionOfKind(c, spec.widthStart, spec.widthEnd, kNumber) || !emitSmallInteger(c, 16) ||
        !emitIcodeByte(c, icode::kMultiply))
      return false;
  }
  if (constantDecimals) {
    if (!emitSmallInteger(c, spec.decimals) || !emitIcodeByte(c, icode::kAdd)) return false;
  } else if (!parseExpressionOfKind(c, spec.decimalsStart, spec.decimalsEnd, kNumber) ||
             !emitIcodeByte(c, icode::kAdd)) {
    return false;
  }
  // A constant width was written with the letter code already in it, so the letter is added here
  // for a computed width alone.
  if (!constantWidth) return emitSmallInteger(c, letter) && emitIcodeByte(c, icode::kAdd);
  return true;
}

bool compileFormatSpec(IcodeCompiler& c, int start, int end) {
  FormatSpec spec;
  if (!readFormatSpec(start, end, false, spec)) return false;
  globals().errorColumn = static_cast<int16_t>(start);
  if (!compileFormatValue(c, spec)) return false;
  // The column is reset on success only, so after a failure it still shows where the error lies.
  globals().errorColumn = kNoErrorColumn;
  return true;
}

}  // namespace engine
