// Leading arguments of commands with forms of their own, and the variable
// forms of option values.
#include "engine/expressions/command_leading_forms.h"

#include <cctype>
#include <string_view>

#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

using namespace expr;

EngineGlobals& globals() { return engineGlobals(); }
bool isCommand(std::string_view word) { return globals().commandCode == lookupCommandVerb(word); }
bool isLetter(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) != 0; }
bool isQuote(char ch) { return ch == '"' || ch == '\''; }

void withdraw(IcodeCompiler& c, int32_t mark) {
  rewindIcode(c, mark);
  clearStatus(globals());
  globals().errorColumn = kNoErrorColumn;
}

// The first part of start..end and where the rest begins; false when empty.
struct Parts {
  int firstStart = 0, firstEnd = 0;
  int restStart = 0, restEnd = -1;
  bool rest() const { return restEnd >= restStart; }
};
bool splitFirst(const IcodeCompiler& c, int start, int end, Parts& parts) {
  int p = start;
  if (!nextValuePart(c, p, end, parts.firstStart, parts.firstEnd)) return false;
  parts.restStart = p;
  parts.restEnd = lastNonBlank(p, end);
  return true;
}

// An optional text taken as written (not upper-cased); quotes are removed.
bool optionalText(IcodeCompiler& c, int start, int end) {
  return end < start || emitQuotedLiteral(c, start, end, false);
}

// An optional count or number.
bool optionalNumber(IcodeCompiler& c, int start, int end) {
  return end < start || parseExpressionOfKind(c, start, end, kNumber);
}

// DO: the operating-system command exactly as typed, quotes included (the
// handler blanks a pair of outer quotes itself).
bool compileSystemCommandText(IcodeCompiler& c, int start, int end) {
  if (end < start) return true;
  return emitTextChunks(c, commandLineSpan(globals(), start, end));
}

// INPut: a device word (KEYboard, CURsor, STYlus, DIGitiser) as its number,
// else a number expression.
bool compileInputSource(IcodeCompiler& c, int start, int end) {
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start);
  if (isLetter(commandLineCharAt(start))) {
    EngineGlobals& g = globals();
    const int16_t saved = g.parsePosition;
    g.parsePosition = static_cast<int16_t>(start);
    int device = 0;
    const int32_t mark = absolutePosition(c.writer);
    if (readInputDevice(device)) {
      int after = g.parsePosition;
      g.parsePosition = saved;
      while (after <= end && commandLineCharAt(after) == ' ') ++after;
      if (after <= end) return failAtColumn(globals(), status::UIDSUR, after);
      return emitSmallInteger(c, device);
    }
    g.parsePosition = saved;
    withdraw(c, mark);
  }
  return parseExpressionOfKind(c, start, end, kNumber);
}

// MACro: no text lists the macros; otherwise the macro's name (upper-cased)
// and the rest of the line as the macro's text, as written.
bool compileMacroDefinition(IcodeCompiler& c, int start, int end) {
  if (end < start) return true;
  EngineGlobals& g = globals();
  const int16_t savedWord = g.wordStart;
  g.wordStart = static_cast<int16_t>(start);
  g.parsePosition = static_cast<int16_t>(start);
  const bool done = compileNameWord(c);
  g.wordStart = savedWord;
  return done;
}

// MAP: a key-map file, then (optionally) the number of the key-map list.
bool compileKeyMapArguments(IcodeCompiler& c, int start, int end) {
  Parts parts;
  if (!splitFirst(c, start, end, parts)) return failAtColumn(globals(), status::UIDMIS, start);
  if (!compileFileArgument(c, parts.firstStart, parts.firstEnd)) return false;
  return !parts.rest() || parseExpressionOfKind(c, parts.restStart, parts.restEnd, kNumber);
}

// MWORd: the menu key by its keypad word (ACCept 201 ... DELETE 212) or its
// number, then the key's label as a text.
bool compileMenuWord(IcodeCompiler& c, int start, int end) {
  Parts parts;
  if (!splitFirst(c, start, end, parts)) return failAtColumn(globals(), status::UIDMIS, start);
  const bool keyWord = isLetter(commandLineCharAt(parts.firstStart));
  const bool key = keyWord ? compileKeypadKey(c, parts.firstStart, parts.firstEnd)
                           : parseExpressionOfKind(c, parts.firstStart, parts.firstEnd, kByteInteger);
  if (!key) return false;
  return !parts.rest() || parseExpressionOfKind(c, parts.restStart, parts.restEnd, kText);
}

// TUNe: an optional device name first (a word or a quoted text), then the
// numbers whose last one selects the setting.
bool compileTuningValues(IcodeCompiler& c, int start, int end) {
  if (end < start) return true;
  int p = start, a = 0, b = 0;
  bool first = true;
  while (nextValuePart(c, p, end, a, b)) {
    const char lead = commandLineCharAt(a);
    const bool name = first && (isQuote(lead) || isLetter(lead)) &&
                      commandLineSpan(globals(), a, b).find('(') == std::string_view::npos;
    if (name ? !emitQuotedLiteral(c, a, b, false) : !parseExpressionOfKind(c, a, b, kNumber)) return false;
    first = false;
  }
  return true;
}

}  // namespace

bool compileCommandLeadingForm(IcodeCompiler& c, int start, int end) {
  end = lastNonBlank(start, end);
  if (isCommand("OPTION")) return compileOptionSetting(c);
  if (isCommand("SEARCH")) return compileSearchTargets(c);
  if (isCommand("DSETCOORD") || isCommand("SETCOORD")) return compileCoordinateStore(c, start, end, isCommand("DSETCOORD"));
  if (isCommand("DIRECTORY") || isCommand("VERSION") || isCommand("ENDMENU")) return optionalText(c, start, end);
  if (isCommand("DO")) return compileSystemCommandText(c, start, end);
  if (isCommand("DS")) return compileRangeSelection(c, start, end);
  if (isCommand("GET")) return end < start || compileVariableList(c, start, end);
  if (isCommand("INPUT")) return compileInputSource(c, start, end);
  if (isCommand("MACRO")) return compileMacroDefinition(c, start, end);
  if (isCommand("MAP")) return compileKeyMapArguments(c, start, end);
  if (isCommand("MDOWNARR") || isCommand("MUPARROW") || isCommand("MSEED")) return optionalNumber(c, start, end);
  if (isCommand("MFOLLOW")) {
    int count = 0;
    return end < start || compileValueList(c, start, end, kNumber, count);
  }
  if (isCommand("MWORD")) return compileMenuWord(c, start, end);
  if (isCommand("TUNE")) return compileTuningValues(c, start, end);
  return failAtColumn(globals(), status::UICSYS, start > 0 ? start : 1);
}

AttributeSelector attributeSelector(CommandCode command) {
  struct Entry {
    std::string_view command;
    AttributeSelector selector;
  };
  static constexpr Entry kSelectors[] = {
      {"BLOCKPIN", {1, 2}},  {"COLORSEQ", {1, 2}},  {"COLORTAB", {1, 2}}, {"CONGSEC", {1, 2}},
      {"DEFAULT", {1, 2}},   {"PARAGRAPH", {1, 2}}, {"READTABLE", {1, 2}},  {"RULELEN", {1, 2}},
      {"RULESTRIP", {1, 2}}, {"RULETABLE", {1, 2}}, {"SCANGET", {1, 2}},    {"HOOK", {1, 2}},
      {"LAYOUT", {1, 2}},    {"MATCHSEC", {1, 2}},  {"STRIP", {1, 2}},      {"SCANCFF2", {1, 2}},
      {"SCANDDES", {1, 2}},  {"IZUVAZEDI", {1, 2}}, {"AREA", {3, 0}},       {"CMYK", {3, 0}},
      {"STROKE", {3, 0}},    {"COLOR", {2, 0}},     {"LOOPONEUP", {2, 1}},  {"SELECTION", {1, 1}},
      {"CMYKCOMP", {18, 0}}, {"RGBCOMP", {20, 0}},  {"PLOT", {6, 0}},       {"SIZE", {6, 0}},
  };
  for (const Entry& e : kSelectors)
    if (lookupCommandVerb(e.command) == command) return e.selector;
  return {};
}

bool compileAttributeForm(IcodeCompiler& c, int start, int end) {
  end = lastNonBlank(start, end);
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start > 0 ? start : 1);
  const AttributeSelector s = attributeSelector(globals().commandCode);
  return compileTypedVariables(c, start, end, s.maximum, s.type);
}

bool compileTraceMask(IcodeCompiler& c, int start, int end) {
  end = lastNonBlank(start, end);
  if (end < start) return failAtColumn(globals(), status::UIDMIS, start > 0 ? start : 1);
  return emitQuotedLiteral(c, start, end, true);
}

}  // namespace engine
