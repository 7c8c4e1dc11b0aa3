// Argument forms: lists and ranges, section ranges, search targets, keyword
// values, user #-names, name words, variable lists and formatted variables.
#include "engine/expressions/argument_forms.h"

#include <array>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/expressions/expression_entries.h"
#include "engine/expressions/expression_scanners.h"
#include "engine/expressions/reference_recording.h"
#include "engine/parser/chars.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

EngineGlobals& globals() { return engineGlobals(); }
// Columns are 1-based and inclusive. A start of 0 or an end before the start stands for a part
// that was not written and gives an empty view, so callers can pass such pairs unchecked.
std::string_view span(int start, int end) {
  if (start < 1 || end < start) return {};
  return commandLineSpan(globals(), start, end);
}
bool isBlank(char ch) { return ch == ' ' || ch == '\t'; }

// The next blank-separated word from the parse position; false at the line's end.
bool nextWord(int& start, int& end) {
  // The shared parse position moves to just behind the word, so successive calls walk the line. At
  // the line's end start and end keep their old values.
  EngineGlobals& g = globals();
  int p = g.parsePosition;
  while (p <= g.lineLength && isBlank(commandLineCharAt(p))) ++p;
  if (p > g.lineLength) {
    g.parsePosition = static_cast<int16_t>(p);
    return false;
  }
  start = p;
  while (p <= g.lineLength && !isBlank(commandLineCharAt(p))) ++p;
  end = p - 1;
  g.parsePosition = static_cast<int16_t>(p);
  return true;
}

// The first keyword of `table` that the word matches, as its value, else 0.
struct KeywordValueEntry {
  std::string_view keyword;
  int value;
};
// The table is tried in order, so an earlier entry wins when two would match. Since 0 reports no
// match, no table may use 0 as a value.
template <size_t N>
int matchKeyword(std::string_view word, const std::array<KeywordValueEntry, N>& table) {
  for (const KeywordValueEntry& e : table)
    if (matchesKeywordText(word, e.keyword)) return e.value;
  return 0;
}

}  // namespace

// Parts are cut at the positions flagged in c.marks, not at every blank, so the marks must be set
// for this text before the call. position steps past the mark and serves as the cursor of the next
// call. Pieces that hold nothing but blanks and trailing commas are passed over without being
// reported.
bool nextValuePart(const IcodeCompiler& c, int& position, int end, int& partStart, int& partEnd) {
  while (position <= end) {
    int q = position;
    while (q <= end && !c.marks[static_cast<size_t>(q)]) ++q;
    int a = position, b = q - 1;
    position = q + 1;
    while (a <= b && isBlank(commandLineCharAt(a))) ++a;
    while (b >= a && (isBlank(commandLineCharAt(b)) || commandLineCharAt(b) == ',')) --b;
    if (a <= b) {
      partStart = a;
      partEnd = b;
      return true;
    }
  }
  return false;
}

bool compileValueList(IcodeCompiler& c, int start, int end, ExpressionKind kind, int& count) {
  // count grows with each value compiled, so after a failure it tells how many values came before
  // the bad one. Text made up of blanks alone fails like an empty argument.
  count = 0;
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  int p = start, a = 0, b = 0;
  while (nextValuePart(c, p, end, a, b)) {
    if (!parseExpressionOfKind(c, a, b, kind)) return false;
    ++count;
  }
  if (count == 0) return failAtColumn(globals(), status::UIDMIS, start);
  return true;
}

// ---- item lists ----

namespace {
bool compileTackNumber(IcodeCompiler& c, int start, int end);
}  // namespace

bool splitListElements(int start, int end, std::vector<ListElement>& elements) {
  elements.clear();
  int p = start;
  int depth = 0;
  while (p <= end) {
    while (p <= end && (isBlank(commandLineCharAt(p)) || commandLineCharAt(p) == ',')) ++p;
    if (p > end) break;
    if (commandLineCharAt(p) == '.' && commandLineCharAt(p + 1) == '.') {  // ".." with nothing before it
      ListElement open;
      // Column 0 cannot occur on the line, so it marks this entry as a placeholder; fixRangeList
      // drops it and turns the following element into an upper end.
      open.start = open.end = 0;
      open.connection = 3;
      elements.push_back(open);
      p += 2;
      continue;
    }
    ListElement e;
    e.start = p;
    while (p <= end) {
      const char ch = commandLineCharAt(p);
      if (ch == '(') ++depth;
      if (ch == ')') --depth;
      // Blanks, commas and ".." end an element only outside parentheses, so "(SEC,1..3)" stays one
      // element and its inner ranges are left to sectionRanges. A single point does not end an
      // element, which keeps 5.5 whole.
      if (depth == 0 && (isBlank(ch) || ch == ',' || (ch == '.' && commandLineCharAt(p + 1) == '.'))) break;
      ++p;
    }
    e.end = p - 1;
    // How the element is joined to the next by "..".
    int q = p;
    while (q <= end && isBlank(commandLineCharAt(q))) ++q;
    // The spacing around ".." decides its meaning: "5..8" gives 4 and "5 .. 8" gives 5, both a
    // range; "5.. 8" gives 2, 5 with an open upper end and then 8; "5 ..8" gives 3, 5 alone and
    // then everything up to 8. The end of the list counts as a blank after the dots.
    if (q + 1 <= end && commandLineCharAt(q) == '.' && commandLineCharAt(q + 1) == '.') {
      const char before = commandLineCharAt(q - 1);
      const char after = commandLineCharAt(q + 2);
      const bool cBlank = isBlank(before), dBlank = isBlank(after) || q + 2 > end;
      const bool cComma = before == ',', dComma = after == ',';
      int r = q + 2;
      while (r <= end && (isBlank(commandLineCharAt(r)) || commandLineCharAt(r) == ',')) ++r;
      // In "5.. ..8" a second ".." follows after a separator. The first is then ignored, so 5
      // stands alone, and the second opens the upper-end-only element 8.
      if (r > q + 2 && commandLineCharAt(r) == '.' && commandLineCharAt(r + 1) == '.') e.connection = 6;
      else if (cBlank && dBlank) e.connection = 5;
      else if ((cBlank && dComma) || (!cBlank && !cComma && (dBlank || dComma))) e.connection = 2;
      else if (cComma || cBlank) e.connection = 3;
      else e.connection = 4;
      p = q + 2;
    }
    elements.push_back(e);
    // The list holds at most 799 elements; the next one is refused at its own column.
    if (elements.size() > 799) return failAtColumn(globals(), status::EXPLNG, e.start);
  }
  return true;
}

// Turns connections into kinds that compileItemList acts on: 1 is a single item, 2 a lower end
// open upwards, 3 an upper end alone, and 4 a lower end whose upper end follows directly as kind
// 0. Placeholders for a leading ".." do not reach the output.
bool fixRangeList(std::vector<ListElement>& elements) {
  std::vector<ListElement> out;
  for (size_t i = 0; i < elements.size(); ++i) {
    ListElement e = elements[i];
    if (e.start == 0) {  // ".." opening the list: the next element is an upper end alone
      if (i + 1 < elements.size()) elements[i + 1].kind = 3;
      continue;
    }
    const bool last = i + 1 >= elements.size();
    switch (e.connection) {
      case 2: e.kind = 2; break;  // "5.." then a separator: open upper end
      case 3:                     // "5 ..8": the next element is an upper end alone
        if (!last) elements[i + 1].kind = 3;
        e.kind = e.kind == 3 ? 3 : 1;
        break;
      case 4:
      // With nothing after the dots, as in "5 ..", there is no upper end to pair with, so the
      // element becomes open upwards.
      case 5: e.kind = last ? 2 : 4; break;
      default: e.kind = e.kind == 3 ? 3 : 1; break;  // a ".." that cannot stand here
    }
    // An upper end cannot be the lower end of another range: "1..5..8" is refused at the column of
    // the 5.
    if (e.kind == 4 && !last && (elements[i + 1].connection == 4 || elements[i + 1].connection == 5))
      return failAtColumn(globals(), status::UIRERR, elements[i + 1].start);
    out.push_back(e);
    // Advancing i here consumes the upper end; otherwise the loop would read it again as an
    // element of its own.
    if (e.kind == 4) out.push_back(elements[++i]), out.back().kind = 0;
  }
  elements = std::move(out);
  return true;
}

namespace {

// The parts of an item-reference element written "(SECTION,number)" or
// "SECTION,number": the section text (blanks and an enclosing parenthesis
// skipped) before the last comma at depth 0, and the number after it.
// `section.end` < `section.start` when the element has no section part.
struct ElementParts {
  // The ends of -1 make both parts empty by default, so a test of end against start tells whether
  // a part was written.
  int sectionStart = 0, sectionEnd = -1;
  int numberStart = 0, numberEnd = -1;
};

// The first (or the last) comma between a and b that stands outside
// brackets and quotes; 0 when there is none.
int commaOutsideBrackets(int a, int b, bool first) {
  int depth = 0, comma = 0;
  char quote = 0;
  // Looking for the first comma stops at the hit, while looking for the last runs on to b and
  // keeps overwriting. Brackets inside quotes do not count towards the depth.
  for (int p = a; p <= b && !(first && comma != 0); ++p) {
    const char ch = commandLineCharAt(p);
    if (quote != 0) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '(' || ch == '[') {
      ++depth;
    } else if (ch == ')' || ch == ']') {
      --depth;
    } else if (ch == ',' && depth == 0) {
      comma = p;
    }
  }
  return comma;
}

ElementParts elementParts(const ListElement& e) {
  ElementParts parts;
  int a = e.start, b = e.end;
  if (commandLineCharAt(a) == '(' && commandLineCharAt(b) == ')') {
    // Only a parenthesis that closes at the element's end encloses it.
    int depth = 0, close = 0;
    for (int p = a; p <= b && close == 0; ++p) {
      if (commandLineCharAt(p) == '(') ++depth;
      if (commandLineCharAt(p) == ')' && --depth == 0) close = p;
    }
    // In "(A)+(B)" the first parenthesis closes before the end, so nothing is stripped; in
    // "(SEC,5)" it closes at the end, and the comma comes to depth 0 where the search can find it.
    if (close == b) {
      ++a;
      --b;
    }
  }
  // The last comma is taken, so a section text may contain commas itself: "A,B,5" gives section
  // "A,B" and number 5.
  const int comma = commaOutsideBrackets(a, b, false);
  if (comma == 0) return parts;
  while (a < comma && isBlank(commandLineCharAt(a))) ++a;
  parts.sectionStart = a;
  parts.sectionEnd = lastNonBlank(a, comma - 1);
  int n = comma + 1;
  while (n <= b && isBlank(commandLineCharAt(n))) ++n;
  parts.numberStart = n;
  parts.numberEnd = lastNonBlank(n, b);
  return parts;
}

std::string upperSpan(int start, int end) {
  std::string out;
  for (int p = start; p <= end; ++p) out += static_cast<char>(std::toupper(static_cast<unsigned char>(commandLineCharAt(p))));
  return out;
}

// An object named by a section part (":O12", "O12", "S:") is noted while
// item references are recorded, once per position.
void noteSectionObject(const ElementParts& parts) {
  ReferenceRecording& r = referenceRecording();
  if (!r.itemReferences || parts.sectionEnd < parts.sectionStart) return;
  const std::string text = upperSpan(parts.sectionStart, parts.sectionEnd);
  int position = 0;
  int32_t number = 0;
  if (!parseObjectRefText(text, position, number)) return;
  ObjectReference o;
  o.object = number;
  // A leading colon is left out of the noted span, which then starts at the object's name.
  o.start = static_cast<int16_t>(parts.sectionStart + (text[0] == ':' ? 1 : 0));
  o.end = static_cast<int16_t>(parts.sectionEnd);
  // The item number in hundredths, when it is written as a number.
  if (parts.numberEnd >= parts.numberStart) {
    const std::string digits = upperSpan(parts.numberStart, parts.numberEnd);
    char* stop = nullptr;
    const double value = std::strtod(digits.c_str(), &stop);
    // The number counts only when strtod consumed the whole text, so an expression such as "2+3"
    // leaves the field alone. 12.5 is noted as 1250, and values from 300 upwards all become 30000,
    // which fits 16 bits.
    if (stop != nullptr && *stop == '\0')
      o.itemHundredths = static_cast<int32_t>(std::min(std::round(value * 100.0), 30000.0));
  }
  noteObjectReference(r, o);
}

// One end of an element: with a section part only its number (the section is
// written once for the element); otherwise the whole element in the list's kind.
bool compileElementEnd(IcodeCompiler& c, const ListElement& e, const ElementParts& parts, ExpressionKind kind) {
  if (kind != kItemReference || parts.sectionEnd < parts.sectionStart) return compileTackArgument(c, e.start, e.end, kind);
  if (parts.numberEnd < parts.numberStart) return failAtColumn(globals(), status::UIDMIS, e.end);
  ExprNode* root = nullptr;
  const bool done = parseExpressionKeepNodes(c, parts.numberStart, parts.numberEnd, kItemNumber, root);
  // Only a bare number, a node without arguments, is recorded; the value of an expression is not
  // known here. root belongs to the pool, so it must be read before the release below.
  if (done && root != nullptr && root->argumentCount == 0) noteRecordedItemNumber(root->number);
  // Nodes are released only at depth 0, because an outer parse may still be using nodes from the
  // same pool.
  if (c.parseDepth == 0) releaseExprNodes(*c.check.pool);
  return done;
}

// One range of a section's number part: its ends (0 for an end not
// written) and whether it has an upper end of its own ("1..3", "..3") or
// is open upwards ("5..", "..").
struct NumberSpan {
  int lowStart = 0, lowEnd = -1;
  int highStart = 0, highEnd = -1;
  bool range = false;
};

// The number part of a section element read as ranges apart by commas
// ("1..3,5.5,7..", "0.."), when it holds a ".." or a comma outside brackets
// and quotes; the section part is then what stands before the element's
// first such comma. False for a single number.
bool sectionRanges(const ListElement& e, ElementParts& parts, std::vector<NumberSpan>& out) {
  // elementParts cut at the last comma, which for "(SEC,1..3,5.5,7..)" would count ranges as
  // section text. Here the first comma ends the section, and the pieces become 1..3, the single
  // 5.5 and 7 open upwards. On false, parts stays as elementParts filled it.
  if (parts.sectionEnd < parts.sectionStart) return false;
  int a = parts.sectionStart, b = e.end;
  if (commandLineCharAt(b) == ')' && commandLineCharAt(e.start) == '(') --b;
  // The first comma outside brackets and quotes ends the section part.
  const int comma = commaOutsideBrackets(a, b, true);
  if (comma == 0) return false;
  // The ranges: pieces apart by commas, each split at its "..".
  std::vector<NumberSpan> spans;
  bool several = false;
  int pieceStart = comma + 1;
  int depth = 0;
  char quote = 0;
  for (int p = comma + 1; p <= b + 1; ++p) {
    // The column after the end is treated as a comma so that the last piece is closed by the same
    // code as the others. Only real commas set several.
    const char ch = p <= b ? commandLineCharAt(p) : ',';
    if (quote != 0) {
      if (ch == quote) quote = 0;
      continue;
    }
    if (ch == '"' || ch == '\'') {
      quote = ch;
      continue;
    }
    if (ch == '(' || ch == '[') ++depth;
    if (ch == ')' || ch == ']') --depth;
    if (ch != ',' || depth != 0) continue;
    if (p <= b) several = true;
    int s = pieceStart, t = p - 1;
    while (s <= t && isBlank(commandLineCharAt(s))) ++s;
    t = lastNonBlank(s, t);
    if (s > t) return false;  // an empty piece: left to the single-number reading
    NumberSpan span;
    int dots = 0;
    for (int q = s, d = 0; q < t && dots == 0; ++q) {
      const char x = commandLineCharAt(q);
      if (x == '(' || x == '[') ++d;
      if (x == ')' || x == ']') --d;
      // dots holds the column of the first of two points; 0 can mean none because columns start at
      // 1. The point in 5.5 is followed by a digit and so is no range.
      if (d == 0 && x == '.' && commandLineCharAt(q + 1) == '.') dots = q;
    }
    if (dots == 0) {
      span.lowStart = s;
      span.lowEnd = t;
    } else {
      several = true;
      span.range = true;
      span.lowStart = s;
      span.lowEnd = lastNonBlank(s, dots - 1);
      int h = dots + 2;
      while (h <= t && isBlank(commandLineCharAt(h))) ++h;
      span.highStart = h;
      span.highEnd = t;
    }
    spans.push_back(span);
    pieceStart = p + 1;
  }
  if (!several) return false;
  // The first range's lower end stands in as the element's number, which is what noteSectionObject
  // records for the whole element.
  parts.sectionEnd = lastNonBlank(a, comma - 1);
  parts.numberStart = spans.front().lowStart;
  parts.numberEnd = spans.front().lowEnd;
  out = std::move(spans);
  return true;
}

// A range's two numbers as the list takes them: a single number then the
// element mark, a missing lower end as 0, a missing upper end open.
bool compileSectionRange(IcodeCompiler& c, const NumberSpan& span) {
  // The output for "1..3" is 1 then 3, for "..3" zero then 3, for "7.." 7 then the open mark, and
  // for "5.5" 5.5 then the next mark. Each range is thus a number followed by exactly one closing
  // value or mark.
  const bool low = span.lowEnd >= span.lowStart;
  const bool high = span.highEnd >= span.highStart;
  if (!low && !emitIcodeByte(c, icode::kZero)) return false;
  if (low && !compileTackNumber(c, span.lowStart, span.lowEnd)) return false;
  if (!span.range) return emitIcodeByte(c, icode::kListNext);
  if (!high) return emitIcodeByte(c, icode::kOpenUpper);
  return compileTackNumber(c, span.highStart, span.highEnd);
}

}  // namespace

bool compileItemList(IcodeCompiler& c, int start, int end, ExpressionKind kind) {
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  std::vector<ListElement> elements;
  if (!splitListElements(start, end, elements) || !fixRangeList(elements)) return false;
  if (elements.empty()) return failAtColumn(globals(), status::UIDMIS, end);
  std::vector<ElementParts> parts(elements.size());
  if (kind == kItemReference)
    for (size_t i = 0; i < elements.size(); ++i) parts[i] = elementParts(elements[i]);
  std::string previousSection;
  bool havePrevious = false;
  for (size_t i = 0; i < elements.size(); ++i) {
    const ListElement& e = elements[i];
    // A copy is taken because sectionRanges may move the section's end, while the entry in parts
    // stays as it was first split.
    ElementParts own = parts[i];
    // "(SECTION,1..3,5.5,7..)": one list per range of the section.
    std::vector<NumberSpan> ranges;
    if (kind == kItemReference && e.kind == 1 && sectionRanges(e, own, ranges)) {
      for (const NumberSpan& range : ranges) {
        if (!compileSectionRange(c, range)) return false;
        // The section follows every range in full. Clearing havePrevious below makes the next
        // element write its section in full too, since "*" is used only after an element compiled
        // by the ordinary route.
        if (!emitNameLiteral(c, own.sectionStart, own.sectionEnd, true)) return false;
      }
      noteSectionObject(own);
      havePrevious = false;
      continue;
    }
    if (e.kind == 3 && !emitIcodeByte(c, icode::kZero)) return false;
    if (!compileElementEnd(c, e, own, kind)) return false;
    if (e.kind == 1 && !emitIcodeByte(c, icode::kListNext)) return false;
    if (e.kind == 2 && !emitIcodeByte(c, icode::kOpenUpper)) return false;
    if (e.kind == 4 && i + 1 < elements.size()) {  // the upper end of the range
      // The upper end was paired by fixRangeList and is consumed here. The section written
      // afterwards is that of the lower end, held in own.
      ++i;
      if (!compileElementEnd(c, elements[i], parts[i], kind)) return false;
    }
    if (kind != kItemReference || own.sectionEnd < own.sectionStart) {
      havePrevious = false;
      continue;
    }
    // The section part: "*" repeats the previous element's section.
    const std::string section = upperSpan(own.sectionStart, own.sectionEnd);
    // The comparison uses upper-cased text, so "sec" repeats "SEC". One-character sections are
    // written out each time, and an element without a section breaks the chain.
    const bool same = havePrevious && section == previousSection && section.size() > 1;
    if (!(same ? emitCodeText(c, icode::kText, "*") : emitNameLiteral(c, own.sectionStart, own.sectionEnd, true)))
      return false;
    noteSectionObject(own);
    previousSection = section;
    havePrevious = true;
  }
  return true;
}

// ---- section path and item numbers ----

namespace {

void flattenList(const ExprNode* node, std::vector<std::pair<int, int>>& out) {
  if (node == nullptr) return;
  // Parentheses around a single node are peeled off, so "((A,1),2)" flattens to A, 1 and 2 in
  // written order.
  while (node->kind == kGroup && node->arguments[1] == nullptr && node->arguments[0] != nullptr)
    node = node->arguments[0];
  if (node->kind == kList) {
    flattenList(node->arguments[0], out);
    flattenList(node->arguments[1], out);
    return;
  }
  // Column spans are stored instead of node pointers, so the result stays usable after the tree is
  // released.
  int a = 0, b = 0;
  exprSpanOfSubtree(*node, a, b);
  out.emplace_back(a, b);
}

// One end of a range, or a single number: written as an item number, and
// noted while item references are recorded.
bool compileTackNumber(IcodeCompiler& c, int start, int end) {
  ExprNode* root = nullptr;
  const bool done = parseExpressionKeepNodes(c, start, end, kItemNumber, root);
  if (done && root != nullptr && root->argumentCount == 0) noteRecordedItemNumber(root->number);
  if (c.parseDepth == 0) releaseExprNodes(*c.check.pool);
  return done;
}

}  // namespace

bool compileTackList(IcodeCompiler& c, int start, int end) {
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  ExprNodePool& pool = *c.check.pool;
  std::vector<std::pair<int, int>> elements;
  ExprNode* root = nullptr;
  // Raising the depth keeps calls made in between from releasing the nodes that root points to.
  // The release follows once the spans are taken from the tree, and it is left to the outermost
  // caller when this call is nested.
  ++c.parseDepth;
  bool done = parseExprTree(pool, start, end, root);
  if (done) flattenList(root, elements);
  --c.parseDepth;
  if (c.parseDepth == 0) releaseExprNodes(pool);
  if (!done) return false;
  // The section path: checked, not written here.
  const auto [sectionStart, sectionEnd] = elements.front();
  ++c.parseDepth;
  done = parseExprTree(pool, sectionStart, sectionEnd, root);
  if (done) checkExprNode(c.check, *root, kSectionPath);
  --c.parseDepth;
  if (c.parseDepth == 0) releaseExprNodes(pool);
  // The path check leaves its verdict in the global status and not in a return value, so both have
  // to be tested before anything is written.
  if (!done || !globals().statusCode.isBlank()) return false;
  if (elements.size() < 2) return failAtColumn(globals(), status::UIDMIS, end);
  // Every number or range is followed by its own copy of the section path: for a path S with 1 and
  // 5..8 the order is 1, next mark, S, 5, 8, S.
  for (size_t i = 1; i < elements.size(); ++i) {
    const auto [a, b] = elements[i];
    int dots = 0;
    for (int p = a; p < b && dots == 0; ++p)
      if (commandLineCharAt(p) == '.' && commandLineCharAt(p + 1) == '.') dots = p;
    if (dots == 0) {
      if (!compileTackNumber(c, a, b) || !emitIcodeByte(c, icode::kListNext)) return false;
    } else {
      const int lowEnd = lastNonBlank(a, dots - 1);
      if (lowEnd >= a) {
        if (!compileTackNumber(c, a, lowEnd)) return false;
      } else {
        if (!emitIcodeByte(c, icode::kZero)) return false;
        // An end that was not written is still recorded, as 300. In hundredths that is 30000, the
        // same ceiling noteSectionObject applies.
        noteRecordedItemNumber(300.0);
      }
      if (dots + 2 <= b) {
        if (!compileTackNumber(c, dots + 2, b)) return false;
      } else {
        if (!emitIcodeByte(c, icode::kOpenUpper)) return false;
        noteRecordedItemNumber(300.0);
      }
    }
    if (!emitNameLiteral(c, sectionStart, sectionEnd, true)) return false;
  }
  return true;
}

// ---- section ranges ----

bool compileRangeSelection(IcodeCompiler& c, int start, int end) {
  int ws = 0, we = 0;
  const int saved = globals().parsePosition;
  // Looks ahead at the word after the argument and then puts the parse position back, so the
  // caller still finds that word unread.
  globals().parsePosition = static_cast<int16_t>(end + 1);
  const bool word = nextWord(ws, we);
  globals().parsePosition = static_cast<int16_t>(saved);
  if (word && (matchesKeywordText(span(ws, we), "ALL") || matchesKeywordText(span(ws, we), "EMPTY"))) {
    // With ALL or EMPTY the whole argument is a path, and a missing argument is allowed. Two empty
    // texts take the places of the low and high names, so the result has the same three parts as a
    // range.
    if (end >= start ? !parseExpressionOfKind(c, start, end, kSectionPath) : !emitIcodeByte(c, icode::kEmptyText))
      return false;
    return emitIcodeByte(c, icode::kEmptyText) && emitIcodeByte(c, icode::kEmptyText);
  }
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  int dots = 0;
  for (int p = start; p < end; ++p)
    if (commandLineCharAt(p) == '.' && commandLineCharAt(p + 1) == '.') {
      dots = p;
      break;
    }
  const int lowEnd = dots ? dots - 1 : end;
  // Gives the column of the last ":" or "^", which divides the parent path from the name, or 0
  // when there is no parent.
  auto lastSeparator = [&](int a, int b) {
    for (int p = b; p >= a; --p)
      if (commandLineCharAt(p) == ':' || commandLineCharAt(p) == '^') return p;
    return 0;
  };
  const int lowSep = lastSeparator(start, lowEnd);
  if (dots) {
    const int highSep = lastSeparator(dots + 2, end);
    const std::string_view lowParent = lowSep ? span(start, lowSep) : std::string_view{};
    const std::string_view highParent = highSep ? span(dots + 2, highSep) : std::string_view{};
    // A parent written at the upper end must repeat the lower one exactly, separator included:
    // "A:B1..A:B5" passes, while "A:B1..C:B5" fails at the column of the C. An upper end without a
    // parent takes that of the lower end.
    if (highSep) {
      const size_t n = std::min(lowParent.size(), highParent.size());
      for (size_t i = 0; i < n; ++i)
        if (lowParent[i] != highParent[i])
          return failAtColumn(globals(), status::UIRERR, dots + 2 + static_cast<int>(i));
      if (lowParent.size() != highParent.size())
        return failAtColumn(globals(), status::UIRERR, dots + 2 + static_cast<int>(n));
    }
  }
  // The separator is left off the path unless it is the first character: "A:B" gives path "A" and
  // name "B", whereas ":B" keeps ":" as the path, because dropping it would leave nothing to
  // parse.
  if (lowSep ? !parseExpressionOfKind(c, start, lowSep - (lowSep > start ? 1 : 0), kSectionPath)
             : !emitIcodeByte(c, icode::kEmptyText))
    return false;
  const int lowStart = lowSep ? lowSep + 1 : start;
  if (lowEnd < lowStart ? !emitIcodeByte(c, icode::kEmptyText)
                        : !parseExpressionOfKind(c, lowStart, lowEnd, kSectionName))
    return false;
  // A single section ends here with two parts, path and name; the third part is written only for a
  // range.
  if (!dots) return true;
  const int highSep = lastSeparator(dots + 2, end);
  const int highStart = highSep ? highSep + 1 : dots + 2;
  if (end < highStart) return emitIcodeByte(c, icode::kEmptyText);
  return parseExpressionOfKind(c, highStart, end, kSectionName);
}

// ---- search targets ----

bool compileSearchTargets(IcodeCompiler& c) {
  EngineGlobals& g = globals();
  int p = g.parsePosition;
  bool any = false;
  while (true) {
    while (p <= g.lineLength && isBlank(commandLineCharAt(p))) ++p;
    if (p > g.lineLength) break;
    any = true;
    int tStart = p, tEnd = p;
    if (commandLineCharAt(p) == '"' || commandLineCharAt(p) == '\'') {
      // tEnd goes in at the opening quote and comes back at the closing one, so a quoted target
      // may hold blanks and commas.
      if (!findClosingQuote(g.lineLength, tEnd)) return false;
      p = tEnd + 1;
    } else {
      while (p <= g.lineLength && !isBlank(commandLineCharAt(p)) && commandLineCharAt(p) != ',') {
        if (commandLineCharAt(p) == '"' || commandLineCharAt(p) == '\'')
          return failAtColumn(globals(), status::UIDINV, p);
        ++p;
      }
      tEnd = p - 1;
    }
    std::array<int, 4> kinds{};
    int kindCount = 0;
    if (commandLineCharAt(p) == ',') {
      ++p;
      while (p <= g.lineLength && !isBlank(commandLineCharAt(p))) {
        const char letter = upcaseChar(commandLineCharAt(p));
        const size_t k = std::string_view("TIWL").find(letter);
        if (k == std::string_view::npos) return failAtColumn(globals(), status::UIDINV, p);
        // Refusing repeats also bounds kindCount at four, the size of kinds.
        for (int i = 0; i < kindCount; ++i)
          if (kinds[static_cast<size_t>(i)] == static_cast<int>(k))
            return failAtColumn(globals(), status::UIDDUP, p);
        kinds[static_cast<size_t>(kindCount++)] = static_cast<int>(k);
        ++p;
      }
      // L cannot be combined with other kinds. That also matters below, where the text of an L
      // target is upper-cased on the command line itself and another kind would then see the
      // changed text.
      for (int i = 0; i < kindCount; ++i)
        if (kinds[static_cast<size_t>(i)] == 3 && kindCount > 1)
          return failAtColumn(globals(), status::UIDINV, p - 1);
    }
    if (kindCount == 0) {
      // Without letters the target is searched as I, T and W, in this order; the fourth element is
      // just filler.
      kinds = {1, 0, 2, 0};
      kindCount = 3;
    }
    for (int i = 0; i < kindCount; ++i) {
      const int kind = kinds[static_cast<size_t>(i)];
      // A bare "=" is written as an empty text in place of the character, once for each kind of
      // the target.
      if (tStart == tEnd && commandLineCharAt(tStart) == '=') {
        if (!emitIcodeByte(c, icode::kEmptyText)) return false;
      } else {
        if (kind == 3) {
          // Only what follows the last "/", ":", "\" or "]" is upper-cased: "/dir/name" becomes
          // "/dir/NAME", so the directory part keeps its case.
          int from = tStart;
          for (int q = tStart; q <= tEnd; ++q)
            if (std::string_view("/:\\]").find(commandLineCharAt(q)) != std::string_view::npos) from = q + 1;
          for (int q = from; q <= tEnd; ++q) g.commandLine[static_cast<size_t>(q)] = upcaseChar(commandLineCharAt(q));
        }
        if (!emitQuotedLiteral(c, tStart, tEnd, false)) return false;
      }
      if (!emitSmallInteger(c, kind)) return false;
    }
  }
  g.parsePosition = static_cast<int16_t>(p);
  if (!any) return failAtColumn(globals(), status::UIDMIS, p);
  return true;
}

// ---- keyword values ----

bool compileKeypadKey(IcodeCompiler& c, int start, int end) {
  static constexpr std::array<KeywordValueEntry, 12> kKeys{{{"ACCept", 201}, {"CANcel", 202},
      {"OVErview", 203}, {"NEXt", 204}, {"PREvious", 205}, {"RESet", 206}, {"REInit", 207},
      {"ASSist", 208}, {"UP", 209}, {"DOWN", 210}, {"ENTER", 211}, {"DELETE", 212}}};
  const int value = matchKeyword(span(start, end), kKeys);
  if (value == 0) return failAtColumn(globals(), status::UIKNAM, end);
  return emitSmallInteger(c, value);
}

bool compilePathSegments(IcodeCompiler& c, int start, int end) {
  static constexpr std::array<KeywordValueEntry, 6> kSegments{{{"LEFTTO", 1}, {"RIGHTTO", 2},
      {"LINETO", 3}, {"ARCTHRO", 4}, {"FOLARC", 5}, {"FOLARCN", 6}}};
  int p = start, a = 0, b = 0;
  if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, start);
  if (!parseExpressionOfKind(c, a, b, kCoordinate)) return false;
  int segments = 0;
  while (nextValuePart(c, p, end, a, b)) {
    const int segment = matchKeyword(span(a, b), kSegments);
    if (segment == 0) return failAtColumn(globals(), status::UIDINV, a);
    // Segments 1 to 3 take one coordinate, 4 takes two, and 5 and 6 take an item reference and
    // then a coordinate. A new keyword must fit these limits or change both lines.
    const ExpressionKind first = segment <= 4 ? kCoordinate : kItemReference;
    const int values = segment <= 3 ? 1 : 2;
    if (!emitSmallInteger(c, segment)) return false;
    for (int v = 0; v < values; ++v) {
      if (!nextValuePart(c, p, end, a, b)) return failAtColumn(globals(), status::UIDMIS, end);
      if (!parseExpressionOfKind(c, a, b, v == 0 ? first : kCoordinate)) return false;
    }
    ++segments;
  }
  // A starting point alone is not a path; at least one segment has to follow it.
  if (segments == 0) return failAtColumn(globals(), status::UIDMIS, end);
  return true;
}

bool compileOptionSetting(IcodeCompiler& c) {
  static constexpr std::array<KeywordValueEntry, 20> kSettings{{{"BRIdges", 1}, {"PLOtfit", 2},
      {"FOLlow", 3}, {"CP", 4}, {"ORIgin", 5}, {"BEEp", 6}, {"QUIck", 7}, {"DEBug", 8}, {"MPLOT", 9},
      {"ECHo", 10}, {"COMplement", 11}, {"SEEd", 12}, {"CURsor", 13}, {"FILL", 14}, {"BEZIER", 15},
      {"COLORMAP", 16}, {"SKIPMAIN", 17}, {"UPFULLSEC", 18}, {"BMPGRAPH", 19}, {"NEWOLAY", 20}}};
  static constexpr std::array<KeywordValueEntry, 2> kStates{{{"ON", 2}, {"OFF", 1}}};
  int setting = 0, state = 0, a = 0, b = 0;
  if (nextWord(a, b)) {
    setting = matchKeyword(span(a, b), kSettings);
    if (setting == 0) return failAtColumn(globals(), status::UIDINV, a);
    if (nextWord(a, b)) {
      state = matchKeyword(span(a, b), kStates);
      if (state == 0) return failAtColumn(globals(), status::UIDINV, a);
    }
  }
  // The state fills the low two bits: 2 for ON, 1 for OFF, 0 when no state was given. "FILL ON"
  // becomes 14 * 4 + 2 = 58, and no words at all give 0.
  return emitSmallInteger(c, setting * 4 + state);
}

bool compileDisplayMode(IcodeCompiler& c) {
  static constexpr std::array<KeywordValueEntry, 7> kModes{{{"LBN", 1}, {"ABN", 2}, {"BW", 3},
      {"FOLlow", 4}, {"CURsor", 5}, {"ZOOMSIZe", 6}, {"ZOOMSCAle", 7}}};
  // Indexed by mode, with entry 0 for a file name, which may be followed by two numbers. These are
  // upper limits, so fewer numbers pass. A mode added to kModes needs an entry here as well, or
  // the lookup runs past the array.
  static constexpr int kAllowed[] = {2, 5, 5, 9, 1, 1, 1, 1};
  int a = 0, b = 0;
  if (!nextWord(a, b)) return failAtColumn(globals(), status::UIDMIS, globals().parsePosition);
  const int mode = matchKeyword(span(a, b), kModes);
  if (mode == 0 && !parseExpressionOfKind(c, a, b, kFileName)) return false;
  const int allowed = kAllowed[mode];
  int count = 0;
  while (nextWord(a, b)) {
    if (++count > allowed) return failAtColumn(globals(), status::UIDSUR, a);
    if (!parseExpressionOfKind(c, a, b, kNumber)) return false;
  }
  // The mode is written last, after the file name or the numbers it applies to.
  return emitSmallInteger(c, mode);
}

bool readInputDevice(int& device) {
  static constexpr std::array<KeywordValueEntry, 4> kDevices{{{"KEYboard", 1}, {"CURsor", 2},
      {"STYlus", 3}, {"DIGitiser", 4}}};
  int a = 0, b = 0;
  if (!nextWord(a, b)) return failAtColumn(globals(), status::UIDMIS, globals().parsePosition);
  const int value = matchKeyword(span(a, b), kDevices);
  if (value == 0) return failAtColumn(globals(), status::UIKNAM, a - 1);
  // The table counts from 1 because 0 means no match, while callers get 0 to 3: the keyboard is 0
  // and the digitiser 3. On failure device is unchanged.
  device = value - 1;
  return true;
}

bool compileAxisValue(IcodeCompiler& c, int start, int end, int option, int& chosen) {
  const char axis = upcaseChar(commandLineCharAt(start));
  chosen = option;
  // The axis letter counts only with a blank behind it, so a coordinate expression that merely
  // begins with X or Y goes to the general case. With option 6, "Y 3.5" sets chosen to 7 and
  // compiles 3.5 as a number, so option + 1 must be reserved for the Y form.
  if ((axis == 'X' || axis == 'Y') && start < end && isBlank(commandLineCharAt(start + 1))) {
    chosen = axis == 'X' ? option : option + 1;
    return parseExpressionOfKind(c, start + 2, end, kNumber);
  }
  return parseExpressionOfKind(c, start, end, kCoordinate);
}

// ---- names ----

bool emitRegisteredNames(IcodeCompiler& c) {
  const auto& names = c.check.userNames;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string_view name(names[i].data(), names[i].size());
    // Cuts the blank padding of the fixed-width name. For an all-blank name the search gives npos,
    // and adding 1 wraps to 0, which leaves an empty name.
    name = name.substr(0, name.find_last_not_of(' ') + 1);
    // Each name is written as its 1-based position, its text and then the two registering codes;
    // the loop stops at the first part that fails.
    if (!emitSmallInteger(c, static_cast<int32_t>(i + 1)) || !emitTextLiteral(c, name, false) ||
        !emitIcodeByte(c, icode::kRegisterNameFirst) || !emitIcodeByte(c, icode::kRegisterNameSecond))
      return false;
  }
  return true;
}

bool compileNameWord(IcodeCompiler& c) {
  EngineGlobals& g = globals();
  int p = g.wordStart > 0 ? g.wordStart : g.parsePosition;
  while (p <= g.lineLength && isBlank(commandLineCharAt(p))) ++p;
  const int start = p;
  while (p <= g.lineLength && !isBlank(commandLineCharAt(p)) && commandLineCharAt(p) != '=') ++p;
  // Reaching the line's end inside the word means that neither a blank nor "=" followed, so there
  // is no value for the name.
  if (p > g.lineLength) return failAtColumn(globals(), status::UIDMIS, g.parsePosition);
  // A name may have ten characters; the error column is that of the eleventh.
  if (p - start >= 11) return failAtColumn(globals(), status::UITBUF, start + 10);
  if (!std::isalpha(static_cast<unsigned char>(commandLineCharAt(start))))
    return failAtColumn(globals(), status::UIDINV, start);
  // The command line is changed in place, because the span written next is read from it.
  for (int q = start; q < p; ++q) g.commandLine[static_cast<size_t>(q)] = upcaseChar(commandLineCharAt(q));
  if (!emitCodeText(c, icode::kText, span(start, p - 1))) return false;
  while (p <= g.lineLength && (isBlank(commandLineCharAt(p)) || commandLineCharAt(p) == '=')) ++p;
  // Everything after the separators, up to the line's end, is the value. With nothing left, the
  // end is passed as 0 so that the span is empty.
  return emitNameLiteral(c, p, p <= g.lineLength ? g.lineLength : 0, false);
}

// ---- variables ----

bool readNextVariable(IcodeCompiler& c, int end, int& position, int& nameStart, int& nameEnd, bool& computed,
                      VariableName& name) {
  int p = position;
  while (p <= end && (isBlank(commandLineCharAt(p)) || commandLineCharAt(p) == ',')) ++p;
  nameStart = p;
  int depth = 0, open = 0, close = 0;
  while (p <= end) {
    const char ch = commandLineCharAt(p);
    // Blanks and commas end the variable only outside parentheses, so "NAME(1, 2)" is read as one
    // piece. open and close keep the first outer pair, and later pairs do not move them.
    if (depth == 0 && (isBlank(ch) || ch == ',')) break;
    if (ch == '(') {
      if (depth++ == 0 && open == 0) open = p;
    } else if (ch == ')' && --depth == 0 && close == 0) {
      close = p;
    }
    ++p;
  }
  if (depth > 0) return failAtColumn(globals(), status::UIDCLO, end);
  position = p;
  nameEnd = open ? open - 1 : p - 1;
  if (nameEnd < nameStart) return failAtColumn(globals(), status::UIDMIS, nameStart);
  if (!readVariableRef(nameStart, nameEnd, computed, name)) return false;
  if (open) {
    // What stands in parentheses is compiled before the caller writes the variable reference. A
    // text variable takes a text there and other variables a number; a group variable takes none.
    if (name.kind == kGroupVariable) return failAtColumn(globals(), status::UIVTYP, nameEnd);
    return parseExpressionOfKind(c, open + 1, close - 1, name.kind == kTextVariable ? kText : kNumber);
  }
  if (name.kind == kGroupVariable) return true;
  // Without parentheses a mark fills the place of the missing value, so the reference still finds
  // one before it. A group variable gets no such mark.
  return emitIcodeByte(c, name.kind == kTextVariable ? icode::kEmptyText : icode::kOpenUpper);
}

bool compileVariableList(IcodeCompiler& c, int start, int end) {
  int p = start;
  while (p <= end && isBlank(commandLineCharAt(p))) ++p;
  if (p > end) return failAtColumn(globals(), status::UIDMIS, start);
  int count = 0;
  while (p <= end) {
    int a = 0, b = 0;
    bool computed = false;
    VariableName name;
    if (!readNextVariable(c, end, p, a, b, computed, name)) return false;
    // At most ten variables are taken; the eleventh fails at its own column, after its
    // parenthesised part has been compiled.
    if (++count > 10) return failAtColumn(globals(), status::UIVNUM, a);
    if (computed ? !(compileBracketedText(c, a, b) && emitIcodeByte(c, icode::kComputedReference))
                 : !emitVariableRef(c, icode::kVariableReference, name, a))
      return false;
    while (p <= end && (isBlank(commandLineCharAt(p)) || commandLineCharAt(p) == ',')) ++p;
  }
  return true;
}

bool compileFormattedVariable(IcodeCompiler& c, int start, int end) {
  int colon = 0, second = 0;
  int depth = 0;
  for (int p = start; p <= end; ++p) {
    if (commandLineCharAt(p) == '[') ++depth;
    if (commandLineCharAt(p) == ']') --depth;
    // Colons inside square brackets belong to a computed name or field and do not separate. A
    // third outer colon is not split off; it ends up in the decimals field and fails there as a
    // non-digit.
    if (commandLineCharAt(p) != ':' || depth != 0) continue;
    if (colon == 0) colon = p;
    else if (second == 0) second = p;
  }
  if (!colon) return failAtColumn(globals(), status::UIDMIS, end);
  bool computed = false;
  VariableName name;
  if (!readVariableRef(start, colon - 1, computed, name)) return false;
  if (name.kind == kGroupVariable) return failAtColumn(globals(), status::UIVTYP, colon - 1);
  if (computed ? !(compileBracketedText(c, start, colon - 1) && emitIcodeByte(c, icode::kComputedReference))
               : !emitVariableRef(c, icode::kVariableReference, name, start))
    return false;
  FormatSpec spec;
  int last = end;
  // "X:8" gives letter Q and "X:8:2" gives D with two decimals. A closing "/" turns either into F,
  // with three decimals unless a second field says otherwise, and a closing "`" makes that
  // character the letter. last then steps back so that the suffix is not read as a digit.
  char letter = second ? 'D' : 'Q';
  if (commandLineCharAt(last) == '/') {
    letter = 'F';
    spec.decimals = 3;
    --last;
  } else if (commandLineCharAt(last) == '`') {
    letter = '`';
    --last;
  }
  const int widthEnd = second ? second - 1 : last;
  auto field = [&](int a, int b, int& value, int& s, int& e, int limit) {
    // A field in square brackets is not evaluated here; the columns inside the brackets are handed
    // on in the spec and value keeps its default.
    if (commandLineCharAt(a) == '[' && commandLineCharAt(b) == ']') {
      s = a + 1;
      e = b - 1;
      return true;
    }
    if (b < a) return failAtColumn(globals(), status::UIDMIS, a);
    value = 0;
    for (int p = a; p <= b; ++p) {
      if (!std::isdigit(static_cast<unsigned char>(commandLineCharAt(p))))
        return failAtColumn(globals(), status::UIDINV, p);
      value = value * 10 + (commandLineCharAt(p) - '0');
      // Checking after every digit stops a long number at the limit before it could overflow.
      if (value > limit) return failAtColumn(globals(), status::UIDVAL, a);
    }
    return true;
  };
  if (!field(colon + 1, widthEnd, spec.width, spec.widthStart, spec.widthEnd, 132)) return false;
  // A widthStart of 0 tells a typed width from a bracketed one, so typed widths must lie in
  // 1..132. Decimals may be 0 and go up to 6.
  if (spec.widthStart == 0 && spec.width < 1) return failAtColumn(globals(), status::UIDVAL, colon + 1);
  if (second && !field(second + 1, last, spec.decimals, spec.decimalsStart, spec.decimalsEnd, 6)) return false;
  spec.letter = letter;
  return compileFormatValue(c, spec);
}

}  // namespace engine
