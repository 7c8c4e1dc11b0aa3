/*
 * Turns the stored values of one parameter of the current command back into command text in
 * g.commandLine, with g.lineLength as its length. describeFailedParam empties the line and builds
 * a ReportWriter on the parameter's slot. It then writes either the leading argument or an option
 * keyword with its values. The layout comes from the special-case functions first, and from the
 * number tables below when none of those applies. The append functions share no state but the
 * writer, so the order of their calls is the order of the text. Text that does not fit sets
 * UITBUF, and writing carries on after it.
 */
#include "engine/command_params/param_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/base/tolerances.h"
#include "engine/command_params/parsed_command.h"
#include "engine/parser/chars.h"
#include "engine/parser/text_literal.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {

namespace {

// ---- how each option's values are written back ----

enum class ValueForm : uint8_t {
  // Also what formOf answers for a number found in no list, so an option missing from the tables
  // is written as its keyword and nothing else.
  kKeywordOnly,
  kNumbers,
  kItemReferences,
  kQuotedTexts,
  kPlainTexts,
  // Numbers taken two at a time and written as " (x,y)".
  kPoints,
  // Numbers taken two at a time as lower and upper end, written as " low..high" with either end
  // left out when it is open.
  kRanges,
  // One text and two numbers per range: the text is the section of both ends.
  kItemRanges,
  // Names come from parsed.withArguments, not from the texts of the parameter's slot.
  kVariableNames,
};

// clang-format off
constexpr int16_t kNumberOptions[] = {
    0, 6, 10, 11, 12, 15, 16, 20, 22, 23, 24, 25, 26, 30, 31, 37, 39, 40, 42, 52, 56, 57, 73, 74, 76, 100,
    102, 103, 104, 105, 108, 109, 111, 113, 121, 122, 129, 130, 133, 139, 141, 142, 143, 150, 151, 179, 180,
    186, 188, 196, 199, 201, 206, 210, 211, 216, 217, 218, 221, 224, 227, 229, 230, 232, 238, 241, 244, 247,
    250, 251, 252, 262, 263, 264, 267, 270, 272, 273, 278, 279, 284, 288, 290, 293, 294};
constexpr int16_t kItemReferenceOptions[] = {
    1, 106, 140, 253, 260, 268, 269};
constexpr int16_t kQuotedTextOptions[] = {
    27, 43, 68, 114, 115, 120, 183};
constexpr int16_t kPlainTextOptions[] = {
    3, 69, 99, 124, 126, 135, 136, 144, 189, 198, 207, 213, 225, 235, 236, 245, 275};
constexpr int16_t kPointOptions[] = {
    18, 28, 29, 47, 48, 50, 70, 119, 191, 197, 205, 265, 266, 291};
constexpr int16_t kRangeOptions[] = {
    14, 17, 19, 38, 41, 51, 116, 123, 138, 149, 153, 154, 155, 156, 173, 200, 209, 231, 233, 246, 249, 256,
    257, 277, 282, 283, 289};
constexpr int16_t kNumberCommands[] = {
    15, 17, 20, 45, 46, 49, 63, 77, 95, 102, 124, 140, 155, 160, 163, 176, 182, 202, 211, 227, 230, 235,
    270, 271, 272, 274, 281, 307, 316, 328, 329, 340, 345, 351, 365, 371};
// Handled by describePositionalParams itself, because their layout mixes two forms: one plain
// number first, then two item references.
constexpr int16_t kNumberThenReferenceCommands[] = {
    25, 34, 64, 295};
constexpr int16_t kItemReferenceCommands[] = {
    3, 4, 7, 8, 9, 12, 22, 71, 80, 152, 204, 205, 207, 209, 268, 292, 300, 304, 334, 352};
constexpr int16_t kVariableNameCommands[] = {
    73, 134, 198, 237, 253, 261, 298};
constexpr int16_t kPointCommands[] = {
    24, 195, 263, 349, 353, 359, 379, 390};
constexpr int16_t kPlainTextCommands[] = {
    50, 51, 70, 74, 82, 87, 88, 92, 109, 116, 133, 138, 149, 150, 156, 186, 192, 203, 212, 219, 240, 246,
    251, 284, 290, 293, 294, 308, 310, 313, 314, 319, 321, 322, 324, 331, 342, 356, 362, 378, 384, 387};
constexpr int16_t kQuotedTextCommands[] = {
    36, 72, 84, 117, 122, 137, 143, 170, 173, 174, 175, 177, 191, 199, 200, 201, 210, 221, 222, 223, 224,
    229, 231, 233, 239, 242, 257, 258, 259, 276, 277, 279, 280, 287, 288, 289, 291, 348, 360, 366, 386};
constexpr int16_t kItemRangeCommands[] = {
    2, 5, 13, 19, 26, 27, 28, 29, 30, 31, 35, 39, 40, 41, 43, 47, 54, 55, 60, 61, 62, 65, 66, 67, 69, 75,
    76, 83, 86, 89, 90, 98, 105, 118, 121, 126, 127, 131, 136, 141, 142, 145, 146, 147, 153, 158, 165, 167,
    168, 169, 171, 172, 180, 181, 184, 185, 190, 197, 206, 208, 214, 215, 216, 217, 218, 228, 241, 243, 244,
    245, 247, 249, 250, 252, 260, 262, 266, 267, 282, 283, 296, 302, 303, 305, 306, 312, 317, 318, 332, 333,
    341, 343, 346, 347, 350, 354, 355, 357, 358, 367, 368, 369, 374, 375, 376, 382, 383};
// clang-format on

struct FormList {
  std::span<const int16_t> members;
  ValueForm form;
};

// Options that are decided by appendSpecialOption or commandDependentForm are not in these lists,
// and describeFailedParam asks those two first. An entry added here for such an option would have
// no effect.
constexpr FormList kOptionForms[] = {
    {kNumberOptions, ValueForm::kNumbers},         {kItemReferenceOptions, ValueForm::kItemReferences},
    {kQuotedTextOptions, ValueForm::kQuotedTexts}, {kPlainTextOptions, ValueForm::kPlainTexts},
    {kPointOptions, ValueForm::kPoints},           {kRangeOptions, ValueForm::kRanges},
};

// Leading arguments by command code. Commands with a case in appendSpecialLeading and those in
// kNumberThenReferenceCommands never get as far as this table.
constexpr FormList kLeadingForms[] = {
    {kNumberCommands, ValueForm::kNumbers},
    {kItemReferenceCommands, ValueForm::kItemReferences},
    {kVariableNameCommands, ValueForm::kVariableNames},
    {kPointCommands, ValueForm::kPoints},
    {kPlainTextCommands, ValueForm::kPlainTexts},
    {kQuotedTextCommands, ValueForm::kQuotedTexts},
    {kItemRangeCommands, ValueForm::kItemRanges},
};

// A linear search, so the lists need not stay sorted.
bool listed(std::span<const int16_t> list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// Commands that choose how some options are written.
namespace cmd {
constexpr CommandCode kAdjustTan = 5, kAngleOff = 10, kAngleOffC = 11, kBleed = 24, kChange = 35, kChop = 40,
                      kClose = 44, kConstruct = 58, kContouch = 59, kCreaseOut = 69, kDistance = 85,
                      kDoubleLine = 89, kDrag = 90, kDv = 99, kExtend = 119, kExtLine = 121, kFastKey = 122,
                      kFileWin = 123, kFixGaps = 127, kFormat = 132, kGet = 134, kHorizVert = 147,
                      kIntSplit = 153, kKeypad = 159, kLtLabel = 191, kMate = 197, kMergeInts = 206,
                      kMergePts = 208, kMoveExt = 213, kMoveLasso = 214, kMWord = 238, kOpen = 254,
                      kOption = 255, kOverUnder = 262, kParagraph = 267, kPut = 291, kRecolor = 297,
                      kSearch = 330, kShortLines = 343, kTransform = 364, kUnits = 377, kVectArcs = 382,
                      kQnVarExe = 187, kQnVarItem = 188, kQnVarSet = 189;
}  // namespace cmd

namespace opt {
constexpr int kAxis = 7, kEndPt = 95, kExtend = 101, kFile = 107, kFormat = 117, kFormat2 = 118,
              kHorizontal = 131, kInitial = 137, kLayers = 146, kLong = 158, kMove = 168, kNear = 169,
              kNegate = 170, kOrients = 185, kParameter = 193, kPulldown = 208, kSizes = 228,
              kSelection = 226, kStartPt = 240, kStretch = 243, kText = 259, kThrough = 261, kVariable = 285,
              kVertical = 287, kWith = 292;
}  // namespace opt

// The OPTion settings in the order of their numbers 1..20.
constexpr KeywordSlot kOptionSettings[] = {
    {"BRIdges   "}, {"PLOtfit   "}, {"FOLlow    "}, {"CP        "}, {"ORIgin    "},
    {"BEEp      "}, {"QUIck     "}, {"DEBug     "}, {"MPLOT     "}, {"ECHo      "},
    {"COMplement"}, {"SEEd      "}, {"CURsor    "}, {"FILL      "}, {"BEZIER    "},
    {"COLORMAP  "}, {"SKIPMAIN  "}, {"UPFULLSEC "}, {"BMPGRAPH  "}, {"NEWOLAY   "},
};

// An upper end at or above this value means the range is open: the ".." is written with nothing
// after it.
constexpr float kNoUpperEnd = 1e10f;
// The upper end must exceed the lower by more than this to be written. Otherwise the range counts
// as a single value.
constexpr float kRangeSlack = kPointTolerance;
// Where copying a text stops, by the kind of text (buffer length + text length).
constexpr int kReferenceTextStop = 4096;
constexpr int kPlainTextStop = 4095;
// Compared with line length plus text length minus 1, before the text is quoted. With 4000
// characters in the line, a text of 94 gives 4093 and passes, while one of 95 gives 4094 and is
// refused.
constexpr int kQuotedTextRoom = 4093;
// A WITh entry whose first part is one of these stands for a value.
constexpr int32_t kWithNumberEntry = 0;
constexpr int32_t kWithTextEntry = 37;

// Appends to commandLine[1..lineLength], never past the buffer.
class ReportWriter {
 public:
  // The slot is bound once, so a writer serves a single option. number(i) and text(i) count from 0
  // within that slot, while numberAt and textAt take positions in the whole command's lists.
  ReportWriter(EngineGlobals& g, int option, float unitFactor) : g_(g), slot_(parameterSlot(g, option)) {
    const EngineDisplaySettings& s = engineDisplaySettings();
    // The unit factor only selects the number format and no value is scaled by it. A factor of 1
    // takes the metric letter and decimals, a factor of 25.4 the inch ones.
    letter_ = unitFactor < 10.0f ? s.metricFormatLetter : s.inchFormatLetter;
    decimals_ = unitFactor < 10.0f ? s.metricDecimals : s.inchDecimals;
  }

  EngineGlobals& globals() { return g_; }
  const ParameterSlot& slot() const { return slot_; }
  int16_t numberCount() const { return slot_.numberCount; }
  int16_t textCount() const { return slot_.textCount; }
  float number(int i) const { return numberAt(g_, slot_.firstNumber + i); }
  std::string_view text(int i) const { return textAt(g_, slot_.firstText + i); }

  void put(std::string_view s) { putUpTo(s, kCommandLineSize); }
  void putChar(char c) { put(std::string_view(&c, 1)); }
  // Copies s while the buffer length stays below stop - 1 + 1; the rest is
  // left out with "UITBUF".
  void putUpTo(std::string_view s, int stop) {
    // The line may already be longer than this stop, since other pieces are written with a later
    // one; the outer max then gives a room of 0 instead of a negative count. With stop 4094 and
    // 4090 characters in the line, 4 characters of a 10 character text are copied.
    const int room = std::max(0, std::min(stop, kCommandLineSize) - g_.lineLength);
    const size_t n = std::min(s.size(), static_cast<size_t>(room));
    // Nothing is copied when n is 0: the start index could then lie past the buffer, and an empty
    // view may have no data pointer.
    if (n > 0) std::memcpy(&g_.commandLine[static_cast<size_t>(g_.lineLength) + 1], s.data(), n);
    g_.lineLength = static_cast<int16_t>(g_.lineLength + n);
    if (n < s.size()) g_.statusCode.set(status::UITBUF);
  }
  void putNumber(float v, bool blank) { putNumberAs(v, blank, letter_, decimals_); }
  void putNumberAs(float v, bool blank, char letter, int16_t decimals) {
    if (blank) putChar(' ');
    int16_t position = g_.lineLength;
    // The span starts at element 1, so that offset lineLength in it is the first free character of
    // the 1-based line. formatNumber moves position, which then becomes the new length.
    formatNumber(v, letter, 0, decimals, std::span<char>(g_.commandLine).subspan(1), g_.lineLength, position);
    g_.lineLength = position;
  }
  void putQuoted(std::string_view s) {
    // A quoted text goes in whole or not at all, unlike putUpTo, which cuts. This test uses the
    // unquoted size; quoteTextForCommand then checks the quoted literal against the real end of
    // the buffer.
    if (g_.lineLength + static_cast<int>(s.size()) - 1 > kQuotedTextRoom) {
      g_.statusCode.set(status::UITBUF);
      return;
    }
    if (!quoteTextForCommand(s, std::span<char>(g_.commandLine).subspan(1), g_.lineLength)) {
      g_.statusCode.set(status::UITBUF);
    }
  }
  // "(" section text "," item number ")": the number as typed, two decimals.
  void putItemReference(std::string_view section, float number) {
    putChar('(');
    // Only the section text is held to this stop. The comma, number and closing parenthesis are
    // still attempted after a cut and are limited by the buffer size alone.
    putUpTo(section, kReferenceTextStop - 1);
    putChar(',');
    putNumberAs(number, false, 'D', 2);
    putChar(')');
  }

 private:
  EngineGlobals& g_;
  const ParameterSlot& slot_;
  char letter_;
  int16_t decimals_;
};

// ---- the value writers ----

void appendNumbers(ReportWriter& w, int from = 0, int to = -1) {
  // A negative end stands for all numbers of the slot. Callers that leave out a trailing mode
  // number pass count - 1, which is 0 for a single number and so writes nothing.
  if (to < 0) to = w.numberCount();
  for (int i = from; i < to; ++i) w.putNumber(w.number(i), true);
}

void appendPointPairs(ReportWriter& w, int from = 0) {
  // Needs both coordinates, so an odd last number is dropped: five numbers give two points.
  for (int i = from; i + 1 < w.numberCount(); i += 2) {
    w.put(" (");
    w.putNumber(w.number(i), false);
    w.putChar(',');
    w.putNumber(w.number(i + 1), false);
    w.putChar(')');
  }
}

void appendNumberRanges(ReportWriter& w) {
  for (int i = 0; i + 1 < w.numberCount(); i += 2) {
    const float a = w.number(i);
    const float b = w.number(i + 1);
    w.putChar(' ');
    // A lower end of 0 or less is left out. Leaving number formatting aside, the pair 3, 7 gives "
    // 3..7", 3, 3 gives " 3", 0, 7 gives " ..7" and 3, 1e10 gives " 3..".
    if (a > 0.0f) w.putNumber(a, false);
    if (b > a + kRangeSlack) {
      w.put("..");
      if (b < kNoUpperEnd) w.putNumber(b, false);
    }
  }
}

// Text k with number n, for k = 0.. while both are there.
void appendItemReferences(ReportWriter& w, int firstText = 0, int firstNumber = 0, int count = -1) {
  for (int k = 0; firstText + k < w.textCount() && firstNumber + k < w.numberCount(); ++k) {
    // A count below 0 sets no limit of its own; the loop then ends when the texts or the numbers
    // run out.
    if (count >= 0 && k >= count) break;
    w.putChar(' ');
    w.putItemReference(w.text(firstText + k), w.number(firstNumber + k));
  }
}

void appendItemRanges(ReportWriter& w, int firstNumber = 0) {
  // Text k belongs to numbers 2k and 2k + 1 after firstNumber. The text "A" with 2, 5 reads "
  // (A,2)..(A,5)" apart from decimals, and the ends are left out by the same rules as in
  // appendNumberRanges.
  for (int k = 0; k < w.textCount() && firstNumber + 2 * k + 1 < w.numberCount(); ++k) {
    const float a = w.number(firstNumber + 2 * k);
    const float b = w.number(firstNumber + 2 * k + 1);
    w.putChar(' ');
    if (a > 0.0f) w.putItemReference(w.text(k), a);
    if (b > a + kRangeSlack) {
      w.put("..");
      if (b < kNoUpperEnd) w.putItemReference(w.text(k), b);
    }
  }
}

void appendPlainTexts(ReportWriter& w) {
  for (int k = 0; k < w.textCount(); ++k) {
    w.putChar(' ');
    // The texts go in without quotes and are cut at 4094 characters of line length, or at the
    // buffer size if that is smaller.
    w.putUpTo(w.text(k), kPlainTextStop - 1);
  }
}

void appendQuotedTexts(ReportWriter& w, int from = 0) {
  for (int k = from; k < w.textCount(); ++k) {
    w.putChar(' ');
    w.putQuoted(w.text(k));
  }
}

void appendVariableNames(ReportWriter& w) {
  const ParsedCommand& p = w.globals().parsed;
  // The count is held to the array size as well, so a larger withCount cannot index past
  // withArguments.
  for (int i = 0; i < p.withCount && i < kWithArgumentCount; ++i) {
    w.putChar(' ');
    w.put(variableNameText(p.withArguments[static_cast<size_t>(i)]));
  }
}

// WITh: each entry of the value list is a number, a text or a variable name.
void appendWithValues(ReportWriter& w) {
  const ParsedCommand& p = w.globals().parsed;
  // Numbers and texts lie in separate lists, so each has its own cursor that moves only when an
  // entry of its kind is met. Entries number, text, number take number 0, text 0, number 1.
  int number = 0;
  int text = 0;
  for (int i = 0; i < p.withCount && i < kWithArgumentCount; ++i) {
    const WithArgument& entry = p.withArguments[static_cast<size_t>(i)];
    // An entry without parts counts as a number.
    const int32_t first = entry.count > 0 ? entry.parts[0] : kWithNumberEntry;
    w.putChar(' ');
    if (first == kWithNumberEntry) {
      w.putNumber(w.number(number++), false);
    } else if (first == kWithTextEntry) {
      w.putQuoted(w.text(text++));
    } else {
      w.put(variableNameText(entry));
    }
  }
}

void appendNumberFormatCode(ReportWriter& w, float value) {
  char letter = 'D';
  int16_t width = 0;
  int16_t decimals = 0;
  // The code is stored among the float numbers, so it is rounded to the nearest integer before it
  // is unpacked.
  unpackNumberFormat(static_cast<NumberFormatCode>(std::lround(value)), letter, width, decimals);
  const std::string digits = std::to_string(width);
  // The letter decides what follows the width: a width of 8 is written "8/" for F, "8//" for Q,
  // "8." for a point and "8" for other letters. The grave accent stands alone, without a width.
  switch (letter) {
    case 'F':
      w.put(digits + "/");
      break;
    case 'Q':
      w.put(digits + "//");
      break;
    case kGraveAccent:
      w.putChar(kGraveAccent);
      break;
    case '.':
      w.put(digits + ".");
      break;
    default:
      w.put(digits);
      break;
  }
}

void appendSearchTargets(ReportWriter& w) {
  const EngineGlobals& g = w.globals();
  std::string previous;
  // Positions start at 1 here and run over the whole command's lists, not over the writer's slot.
  // Text k goes with number k.
  for (int k = 1; k <= g.parsed.textCount; ++k) {
    std::string target(textAt(g, k));
    // An empty target is written as "=", so there is always a name before the comma.
    if (target.empty()) target = "=";
    // Neighbouring entries with the same target share one name and only add their letter. Targets
    // A, A, B with kinds 0, 2, 1 give " A,TW B,I".
    if (k == 1 || target != previous) w.put(" " + target + ",");
    previous = target;
    const long kind = std::lround(numberAt(g, k));
    w.putChar(kind == 0 ? 'T' : kind == 1 ? 'I' : kind == 2 ? 'W' : 'L');
  }
}

void appendForm(ReportWriter& w, ValueForm form) {
  switch (form) {
    case ValueForm::kKeywordOnly:
      break;
    case ValueForm::kNumbers:
      appendNumbers(w);
      break;
    case ValueForm::kItemReferences:
      appendItemReferences(w);
      break;
    case ValueForm::kQuotedTexts:
      appendQuotedTexts(w);
      break;
    case ValueForm::kPlainTexts:
      appendPlainTexts(w);
      break;
    case ValueForm::kPoints:
      appendPointPairs(w);
      break;
    case ValueForm::kRanges:
      appendNumberRanges(w);
      break;
    case ValueForm::kItemRanges:
      appendItemRanges(w);
      break;
    case ValueForm::kVariableNames:
      appendVariableNames(w);
      break;
  }
}

ValueForm formOf(std::span<const FormList> lists, int n) {
  // The first list that holds n decides, so a number should stand in one list only.
  for (const FormList& l : lists) {
    if (listed(l.members, n)) return l.form;
  }
  return ValueForm::kKeywordOnly;
}

ValueForm pick(bool condition, ValueForm yes, ValueForm no) {
  return condition ? yes : no;
}

bool anyOf(CommandCode c, std::initializer_list<CommandCode> codes) {
  return std::find(codes.begin(), codes.end(), c) != codes.end();
}

// The options whose form depends on the command; false for the others.
bool commandDependentForm(int option, CommandCode c, ValueForm& form) {
  using F = ValueForm;
  // The form is set only when the result is true. On false the caller falls back to kOptionForms,
  // so an option added here must set the form on each path.
  switch (option) {
    case opt::kAxis:
      form = pick(c == cmd::kDrag, F::kNumbers, F::kKeywordOnly);
      return true;
    case opt::kEndPt:
    case opt::kStartPt:
      form = pick(anyOf(c, {cmd::kMoveExt, cmd::kMoveLasso, cmd::kExtLine}), F::kItemReferences,
                  F::kKeywordOnly);
      return true;
    case opt::kExtend:
      form = pick(c == cmd::kChop, F::kNumbers, F::kPoints);
      return true;
    case opt::kFile:
      form = anyOf(c, {cmd::kClose, cmd::kGet, cmd::kPut}) ? F::kNumbers
             : c == cmd::kOpen                             ? F::kVariableNames
                                                           : F::kPlainTexts;
      return true;
    case opt::kHorizontal:
    case opt::kVertical:
      form = pick(c == cmd::kDrag, F::kNumbers, F::kPoints);
      return true;
    case opt::kInitial:
      form = pick(c == cmd::kBleed, F::kQuotedTexts, F::kNumbers);
      return true;
    case opt::kLayers:
      form = pick(c == cmd::kFileWin, F::kNumbers, F::kPlainTexts);
      return true;
    case opt::kLong:
      form = pick(anyOf(c, {cmd::kLtLabel, cmd::kChange}), F::kNumbers, F::kKeywordOnly);
      return true;
    case opt::kMove:
      form = pick(anyOf(c, {cmd::kFixGaps, cmd::kDoubleLine}), F::kNumbers, F::kKeywordOnly);
      return true;
    case opt::kNear:
      form = pick(c == cmd::kDrag, F::kKeywordOnly, F::kPoints);
      return true;
    case opt::kOrients:
    case opt::kSizes:
      form = pick(c == cmd::kDrag, F::kNumbers, F::kRanges);
      return true;
    case opt::kParameter:
      form = pick(c == cmd::kMate, F::kQuotedTexts, F::kNumbers);
      return true;
    case opt::kPulldown:
      form = pick(c == cmd::kFastKey, F::kQuotedTexts, F::kKeywordOnly);
      return true;
    case opt::kSelection:
      // After these commands the keyword stands alone; after other commands its numbers follow.
      form = pick(anyOf(c, {cmd::kAdjustTan, cmd::kCreaseOut, cmd::kFixGaps, cmd::kDoubleLine,
                            cmd::kHorizVert, cmd::kIntSplit, cmd::kMergeInts, cmd::kMergePts, cmd::kOverUnder,
                            cmd::kShortLines, cmd::kVectArcs}),
                  F::kKeywordOnly, F::kNumbers);
      return true;
    case opt::kStretch:
      form = pick(c == cmd::kFixGaps, F::kNumbers, F::kPoints);
      return true;
    case opt::kText:
      form = pick(c == cmd::kParagraph, F::kVariableNames, F::kQuotedTexts);
      return true;
    case opt::kThrough:
      form = pick(c == cmd::kConstruct, F::kKeywordOnly, F::kPoints);
      return true;
    case opt::kVariable:
      form = pick(c == cmd::kKeypad, F::kQuotedTexts, F::kVariableNames);
      return true;
    default:
      return false;
  }
}

// Options written in a form of their own.
bool appendSpecialOption(ReportWriter& w, int option) {
  switch (option) {
    case opt::kFormat:
    case opt::kFormat2:
      w.putChar(' ');
      appendNumberFormatCode(w, w.number(0));
      return true;
    case opt::kNegate: {
      const long n = std::lround(w.number(0));
      // 2 means Y, 3 and above mean both axes, and anything below 2 is written as X.
      w.put(n == 2 ? " Y" : n >= 3 ? " X Y" : " X");
      return true;
    }
    case opt::kWith:
      appendWithValues(w);
      return true;
    default:
      return false;
  }
}

void appendOptionSetting(ReportWriter& w) {
  const EngineGlobals& g = w.globals();
  if (w.numberCount() != 1) return;
  // The value is read as the last number of the whole command, and it packs the setting number
  // times 4 plus a state. 6 gives setting 1 and remainder 2, so " BRIDGES ON"; 13 gives setting 3
  // and remainder 1, so " FOLLOW OFF".
  const long v = std::lround(numberAt(g, g.parsed.numberCount));
  const long setting = v / 4;
  // Settings count from 1. A value below 4 or past the table writes nothing.
  if (setting < 1 || setting > static_cast<long>(std::size(kOptionSettings))) return;
  w.put(" " + keywordLetters(kOptionSettings[setting - 1]));
  w.put(v % 4 == 2 ? " ON" : " OFF");
}

// The last number as a direction (1 X, 2 Y) or the slot as item references.
void appendDirectionOrReferences(ReportWriter& w) {
  const int n = w.numberCount();
  if (n == 0) return;
  // The last number is the selector and is not printed as a value. Numbers 3, 5, 1 read " X 3 5";
  // with another selector the numbers before it are paired with the texts as item references.
  const long direction = std::lround(w.number(n - 1));
  if (direction == 1 || direction == 2) {
    w.put(direction == 1 ? " X" : " Y");
    appendNumbers(w, 0, n - 1);
    return;
  }
  appendItemReferences(w, 0, 0, n - 1);
}

void appendDistance(ReportWriter& w) {
  const int n = w.numberCount();
  if (n == 0) return;
  // The last number is a mode that describes both ends. An odd mode means the first end is a
  // point, an even one an item reference. From 4 up the rest are points, 2 and 3 make the rest
  // item references, and below 2 nothing more follows.
  const long mode = std::lround(w.number(n - 1));
  int next = 0;
  if (mode % 2 != 0) {
    // A point takes two coordinates, and the mode itself is the third number.
    if (n >= 3) {
      w.put(" (");
      w.putNumber(w.number(0), false);
      w.putChar(',');
      w.putNumber(w.number(1), false);
      w.putChar(')');
    }
    next = 2;
  } else {
    appendItemReferences(w, 0, 0, 1);
    next = 1;
  }
  if (mode >= 4) {
    // Stopping at i + 2 < n keeps the mode out of the pairs. With mode 5 and five numbers, numbers
    // 0 and 1 form the first point and 2 and 3 the second.
    for (int i = next; i + 2 < n; i += 2) {
      w.put(" (");
      w.putNumber(w.number(i), false);
      w.putChar(',');
      w.putNumber(w.number(i + 1), false);
      w.putChar(')');
    }
  } else if (mode >= 2) {
    // A point uses up no text, so after an odd mode the references start at text 0, otherwise at
    // text 1. Mode 3 with four numbers pairs text 0 with number 2.
    appendItemReferences(w, mode % 2 != 0 ? 0 : 1, next, n - 1 - next);
  }
}

void appendTransform(ReportWriter& w) {
  const int n = w.numberCount();
  if (n == 0) return;
  // The last number tells the layout: nonzero means the numbers before it are points, zero means
  // they are item ranges.
  if (w.number(n - 1) != 0.0f) {
    for (int i = 0; i + 2 < n; i += 2) {
      w.put(" (");
      w.putNumber(w.number(i), false);
      w.putChar(',');
      w.putNumber(w.number(i + 1), false);
      w.putChar(')');
    }
    return;
  }
  appendItemRanges(w);
}

// The leading argument of commands written in a form of their own.
bool appendSpecialLeading(ReportWriter& w, CommandCode c) {
  switch (c) {
    case cmd::kAngleOff:
    case cmd::kAngleOffC:
      w.putNumberAs(w.number(1), true, 'D', 0);
      for (int twice = 0; twice < 2; ++twice) {
        w.putChar(' ');
        appendNumbers(w);
      }
      return true;
    case cmd::kContouch:
      w.putNumberAs(w.number(1), true, 'D', 0);
      for (int k = 0; k < 3; ++k) {
        w.putChar(' ');
        // Texts 0 to 2 go with numbers 2 to 4, because number 1 has already been written in front.
        w.putItemReference(w.text(k), w.number(2 + k));
      }
      return true;
    case cmd::kConstruct:
    case cmd::kExtend:
      appendDirectionOrReferences(w);
      return true;
    case cmd::kDistance:
      appendDistance(w);
      return true;
    case cmd::kTransform:
      appendTransform(w);
      return true;
    case cmd::kDv:
      appendForm(w, w.globals().parsed.withCount > 0 ? ValueForm::kVariableNames : ValueForm::kPlainTexts);
      return true;
    case cmd::kFormat:
      w.putChar(' ');
      appendNumberFormatCode(w, w.number(0));
      return true;
    case cmd::kQnVarExe:
    case cmd::kQnVarSet:
      appendNumbers(w);
      appendPlainTexts(w);
      return true;
    case cmd::kQnVarItem:
      appendNumbers(w, 0, std::min<int>(1, w.numberCount()));
      // The order is number, text, number, text; with fewer than two texts only the first number
      // is written.
      if (w.textCount() >= 2) {
        w.putChar(' ');
        w.putQuoted(w.text(0));
        appendNumbers(w, 1, std::min<int>(2, w.numberCount()));
        w.putChar(' ');
        w.putQuoted(w.text(1));
      }
      return true;
    case cmd::kMWord:
      appendNumbers(w);
      appendQuotedTexts(w);
      return true;
    case cmd::kOption:
      appendOptionSetting(w);
      return true;
    case cmd::kRecolor:
      appendNumberRanges(w);
      return true;
    case cmd::kSearch:
      appendSearchTargets(w);
      return true;
    case cmd::kUnits:
      w.put(w.number(0) == 1.0f ? " I" : " M");
      return true;
    default:
      return false;
  }
}

void describePositionalParams(ReportWriter& w, CommandCode c) {
  // The special layouts are asked first, and a true result means the argument is finished, even if
  // nothing was written.
  if (appendSpecialLeading(w, c)) return;
  if (listed(kNumberThenReferenceCommands, c)) {
    appendNumbers(w, 0, std::min<int>(1, w.numberCount()));
    // Three numbers are one plain value and two item numbers, so texts 0 and 1 pair with numbers 1
    // and 2. With any other count only the first number is written.
    if (w.numberCount() == 3) appendItemReferences(w, 0, 1, 2);
    return;
  }
  appendForm(w, formOf(kLeadingForms, c));
}

// ---- quoting ----

}  // namespace

// ---- keywords ----

std::string keywordLetters(const KeywordSlot& keyword) {
  std::string out;
  // Ends at the first blank or zero character and checks the limit of 10 first, since a
  // full-length keyword such as "COMplement" has no blank after it.
  for (int i = 0; i < 10 && keyword.text[i] != ' ' && keyword.text[i] != '\0'; ++i) {
    const char c = keyword.text[i];
    if (std::isalnum(static_cast<unsigned char>(c))) out += upcaseChar(c);
  }
  return out;
}

std::string optionAbbreviation(const KeywordSlot& keyword) {
  std::string out;
  for (int i = 0; i < 10; ++i) {
    const char c = keyword.text[i];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += c;
    } else if (i == 3 && c >= 'a' && c <= 'z' && keyword.text[4] == ' ') {
      out += static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

// ---- the report ----

void describeFailedParam(EngineGlobals& g, int option, float unitFactor) {
  // Cleared before the range check, so an option number outside the slots leaves an empty line
  // instead of the old text.
  g.lineLength = 0;
  if (option < 0 || option >= kParameterSlotCount) return;
  ReportWriter w(g, option, unitFactor);
  if (option == kLeadingArgument) {
    describePositionalParams(w, g.commandCode);
    return;
  }
  w.put(optionAbbreviation(optionKeywords()[static_cast<size_t>(option)]));
  if (appendSpecialOption(w, option)) return;
  ValueForm form = ValueForm::kKeywordOnly;
  // The command's own choice goes before the general table, which is read only when the option's
  // form does not depend on the command.
  if (!commandDependentForm(option, g.commandCode, form)) form = formOf(kOptionForms, option);
  appendForm(w, form);
}

// ---- quoting ----

std::string quoteCommandText(std::string_view text) { return formatTextLiteral(text); }

bool isSpliceableCommandText(std::string_view text) {
  // The parameter is unsigned so that bytes from 128 up pass; as negative signed values they would
  // fall under the test for control characters below 32. Blanks are accepted, an empty text is
  // not.
  return !text.empty() && std::none_of(text.begin(), text.end(), [](unsigned char c) {
    return c == '"' || c == '\'' || c == ';' || c < 32 || c == 127;
  });
}

bool quoteTextForCommand(std::string_view text, std::span<char> out, int16_t& length) {
  const std::string quoted = quoteCommandText(text);
  // length is checked against the span size first, because out.size() - length is unsigned and
  // would wrap to a huge room. On false neither out nor length has changed.
  if (length < 0 || static_cast<size_t>(length) > out.size() || quoted.size() > out.size() - length) {
    return false;
  }
  std::memcpy(out.data() + length, quoted.data(), quoted.size());
  length = static_cast<int16_t>(length + quoted.size());
  return true;
}

}  // namespace engine
