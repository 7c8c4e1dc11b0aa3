// Names in formula texts.
#include "engine/context/formula_names.h"

#include <cctype>
#include <cstring>

namespace engine {
namespace {

constexpr ExpressionKind kOperatorNode = 16;

bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Only the text is folded to upper case, so name must be given in capitals. A name running past
// the text's end is no match.
bool nameAt(std::string_view text, size_t i, std::string_view name) {
  if (i + name.size() > text.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    if (upper(text[i + k]) != name[k]) return false;
  }
  return true;
}

// Whether the position lies strictly inside a quoted literal: a double or
// single quote opens one, and so does a backtick not after a digit or colon;
// the same character closes it. The scan starts at the second character.
bool insideLiteral(std::string_view text, size_t position) {
  char open = 0;
  for (size_t i = 1; i < position && i < text.size(); ++i) {
    const char c = text[i];
    if (open != 0) {
      if (c == open) open = 0;
    } else if (c == '"' || c == '\'' ||
               (c == '`' && !(std::isdigit(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == ':'))) {
      open = c;
    }
  }
  // A position on the closing quote counts as outside: in A"CAL" the C at 2 is inside, the quote
  // at 5 is not.
  return open != 0 && position < text.size() && text[position] != open;
}

}  // namespace

// Works in two passes: word matches are gathered first, then those inside literals are dropped, so
// the limit of 100 counts matches before the drop. For CAL+il*2 it reports position 0 with name 0
// and position 4 with name 1.
int findBoardValueNames(const EngineContext* workspace, std::string_view text, bool callsExcluded,
                        BoardValueMatches& out) {
  out = BoardValueMatches{};
  if (workspace == nullptr || (callsExcluded && workspace->partCount <= 0) || text.size() < 3) return 0;
  BoardValueMatches found;
  for (size_t i = 0; i + 3 <= text.size() && found.count < kMostBoardValueNames; ++i) {
    if (i > 0 && (isLetterOrDigit(text[i - 1]) || text[i - 1] == ':')) continue;
    for (size_t k = 0; k < kBoardValueNames.size(); ++k) {
      const std::string_view name = kBoardValueNames[k];
      if (!nameAt(text, i, name)) continue;
      const size_t after = i + name.size();
      if (after < text.size() && isLetterOrDigit(text[after])) continue;
      if (callsExcluded && after < text.size() && text[after] == '(') continue;
      found.positions[static_cast<size_t>(found.count)] = static_cast<int32_t>(i);
      found.names[static_cast<size_t>(found.count)] = static_cast<int32_t>(k);
      ++found.count;
      // No name begins another, so a position can match at most one.
      break;
    }
  }
  // Without a word match ITEMREF is not looked for, and its position stays -1.
  if (found.count == 0) return 0;
  const size_t ref = text.find("ITEMREF");
  if (ref != std::string_view::npos && !insideLiteral(text, ref)) out.itemRefPosition = static_cast<int32_t>(ref);
  for (int m = 0; m < found.count; ++m) {
    const auto at = static_cast<size_t>(found.positions[static_cast<size_t>(m)]);
    if (insideLiteral(text, at)) continue;
    out.positions[static_cast<size_t>(out.count)] = found.positions[static_cast<size_t>(m)];
    out.names[static_cast<size_t>(out.count)] = found.names[static_cast<size_t>(m)];
    ++out.count;
  }
  return out.count;
}

// Searches by plain substring, with no check for word ends. For option=1;linetype=2 the first
// record is linetype (code 4, 9 to 17) and the second option (code 13, 0 to 6). Entries past the
// returned count keep their old contents.
int findAttributeNames(std::string_view text, std::array<AttributeNameRecord, kAttributeNameCount>& out) {
  static constexpr std::array<std::string_view, kAttributeNameCount> kNames{
      "costcenter",    "cumenumber",   "inknumber",      "linetype",       "quantitynumber",
      "revisionnumber", "lineindex",   "sc_index",       "bargroupindex",  "segmentindex",
      "componentindex", "instanceindex", "option"};
  int count = 0;
  for (size_t k = 0; k < kNames.size(); ++k) {
    const size_t at = text.find(kNames[k]);
    if (at == std::string_view::npos) continue;
    AttributeNameRecord& r = out[static_cast<size_t>(count++)];
    r = AttributeNameRecord{};
    r.code = static_cast<int32_t>(k + 1);
    // No terminator is copied: the zeros of the fresh record end the name, and the longest takes
    // 14 of the 24 bytes.
    std::memcpy(r.name, kNames[k].data(), kNames[k].size());
    r.start = static_cast<int32_t>(at);
    r.end = static_cast<int32_t>(at + kNames[k].size());
  }
  return count;
}

// Goes depth first, so matches within an operator operand come before that operand; the starting
// node itself is not tested. count is added to, not reset, so the caller sets it before the first
// call. The stored pointers lead into the tree, not to copies.
void collectTreeNodesOfKind(const ExprNode& node, ExpressionKind kind, ExprNode** out, int capacity, int& count) {
  for (int i = 0; i < 2; ++i) {
    ExprNode* operand = node.arguments[static_cast<size_t>(i)];
    if (operand == nullptr) continue;
    if (operand->kind == kOperatorNode) collectTreeNodesOfKind(*operand, kind, out, capacity, count);
    if (operand->kind == kind && count < capacity) out[count++] = operand;
  }
}

}  // namespace engine
