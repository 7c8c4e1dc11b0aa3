/*
 * Defines a user line type of a workspace from one line of text. The command handler reads a type
 * number and the text, cuts the text into as many as eight words, turns the third into a rule kind
 * code and the dimension words into plain numbers, and hands the result to defineUserLineType.
 * Word splitting, kind lookup and number evaluation are separate functions, and each works on the
 * strings passed to it. When undo recording is on, the old "TYPES." state is saved before the
 * definition changes it. Incomplete input ends the command early with nothing defined.
 */
#include "engine/base/engine_status.h"
#include "engine/workspace_commands/line_type_command.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <span>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/user_line_types.h"
#include "engine/filters/range_lists.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr int kOptionType = 278;
// Longer definitions are cut at this length before they are split, so words past it are lost.
constexpr size_t kMaxDefinitionText = 4095;

struct RuleKind {
  std::string_view word;
  int16_t code;
};

// The words must stand here in capitals: the lookup compares exactly and the command passes the
// third word as typed, so "rcut" finds nothing.
constexpr std::array<RuleKind, 42> kRuleKinds{{
    {"RCUT", 1},           {"RCREASE", 2},        {"RPERF", 3},
    {"RHALFCUTCRE", 4},    {"RCUTCRE", 5},        {"RPERFINCH", 6},
    {"RGAPERF", 7},        {"RREVCREASE", 8},     {"RREVHALFCUT", 9},
    {"RHALFCUT", 15},      {"RHALFCREASE", 16},   {"RUPPSTRPRULE", 92},
    {"RSTRPRULE", 93},     {"RCARRIERRULE", 94},  {"RCHOPKNIFE", 96},
    {"RBALKNIFE", 218},    {"RSECHCREASE", 223},  {"RMATCREASE", 224},
    {"RPERFPCUT", 251},    {"RPERFPCUTCH", 253},  {"RPERFPCUT2HTCRE", 255},
    {"RZIPPER", -1},       {"RWAVE", -2},         {"RZIGZAG", -3},
    {"RSRULE", -4},        {"RSTAGGER", -5},      {"RECHELON", -6},
    {"RSCALLOP", -7},      {"RSIDEBEVEL", -8},    {"RVNOTCH", -9},
    {"RHNOTCH", -10},      {"RMPERF", -11},       {"RTEARTAPE", -12},
    {"REDGEBAND", -13},    {"RREBOARDBEND", -14}, {"RANNOTATION", 207},
    {"RANNOTATION3", 208}, {"RANNOTATION4", 209}, {"RANNOTATION5", 210},
    {"RPERFREVPCUT", 252}, {"RPERF2HTCRE", 254},  {"RPERFREVPCUTCRE", 256},
}};

// The cast makes bytes above 127 count as word characters; as negative chars they would be taken
// for separators. Blanks, tabs and other control characters separate words.
bool belowWordCharacters(char c) {
  return static_cast<unsigned char>(c) < '!';
}

std::string upperCaseWord(std::string_view word) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int16_t ruleKindCode(std::string_view word) {
  if (word.empty()) return 0;
  for (const RuleKind& kind : kRuleKinds) {
    if (kind.word == word) return kind.code;
  }
  return 0;
}

// For 'it''s' 5 the first call gives it's with answer 2, the second gives 5 with answer 1. A quote
// left open takes the rest of the text and still answers 2, and '' gives an empty word with answer
// 2, so test the answer, not the word, to find the end.
int nextQuotedWord(std::string_view text, size_t& position, std::string& word) {
  word.clear();
  while (position < text.size() && belowWordCharacters(text[position])) ++position;
  if (position >= text.size()) return 0;
  const char first = text[position];
  if (first == '\'' || first == '"') {
    ++position;
    while (position < text.size()) {
      const char c = text[position++];
      if (c != first) {
        word += c;
      } else if (position < text.size() && text[position] == first) {
        word += first;
        ++position;
      } else {
        break;
      }
    }
    return 2;
  }
  while (position < text.size() && !belowWordCharacters(text[position])) word += text[position++];
  return 1;
}

// With A defined as 1.5, "2*a 3" becomes "3.000000 3": the first word has a letter and is
// evaluated, the second is kept as it is.
void expressionsToNumbers(std::string& text) {
  EngineGlobals& g = engineGlobals();
  std::vector<std::string> words;
  bool replaced = false;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    const size_t end = text.find(' ', at);
    std::string word =
        upperCaseWord(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end;
    bool hasLetter = false;
    for (char c : word) hasLetter = hasLetter || std::isalpha(static_cast<unsigned char>(c));
    if (hasLetter) {
      float value = 0.0f;
      if (evaluateNumberText(word.c_str(), &value)) {
        char number[64];
        std::snprintf(number, sizeof number, "%8.6f", static_cast<double>(value));
        word = number;
        replaced = true;
      } else {
        // A failed evaluation leaves the word as text, so its status must not reach the caller.
        g.statusCode.clear();
      }
    }
    words.push_back(std::move(word));
  }
  if (!replaced) return;
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  text = std::move(joined);
}

// Leaves without a message when the type number, the text or a known rule kind is missing.
void newLineTypeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (workspace == nullptr) return;
  if (!optionPresent(g, kOptionType) || !optionPresent(g, kLeadingArgument)) return;
  int16_t type = 0;
  if (!getSignedIntParam(g, kOptionType, 1.0f, type)) return;
  std::string text;
  getTextParamAsString(g, kLeadingArgument, text);
  if (text.size() > kMaxDefinitionText) text.resize(kMaxDefinitionText);
  if (text.find(' ') == std::string::npos) return;

  std::array<std::string, 8> words;
  size_t position = 0;
  const int nameKind = nextQuotedWord(text, position, words[0]);
  // An unquoted name may be a string variable, whose value then replaces it; a quoted name is
  // taken literally. The status is cleared because a word that is no variable is a normal case.
  if (nameKind == 1) {
    std::string named;
    if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, words[0], named) == 1)
      words[0] = named;
    g.statusCode.clear();
  }
  for (int k = 1; k < 6; ++k) nextQuotedWord(text, position, words[k]);
  // The word TYPE in sixth place ends the dimension lists early: it is dropped and the last two
  // words stay empty. Otherwise two more words are read, which come back empty when the text has
  // ended.
  if (upperCaseWord(words[5]) == "TYPE") {
    words[5].clear();
  } else {
    nextQuotedWord(text, position, words[6]);
    nextQuotedWord(text, position, words[7]);
  }
  const int16_t kind = ruleKindCode(words[2]);
  if (kind == 0) return;
  // The undo record must come before the definition, or it would hold the new state.
  if (workspace->undo.recording != 0) saveUndoVariableByName(workspace, "TYPES.");
  // Words 3 to 5 are evaluated in place; words 6 and 7 go on as typed.
  for (int k = 3; k < 6; ++k) expressionsToNumbers(words[k]);
  (void)defineUserLineType(workspace, words[0], words[1], kind, words[3], words[4], words[5], words[6],
                           words[7], type);
}

void addLineTypeCommandHandler(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("NEWLTYPE")), &newLineTypeCommand);
}

}  // namespace engine
