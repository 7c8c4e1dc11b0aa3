// Word and keyword functions: FWOrd, FWORDS and INTSYSVAR, and the keyword
// search behind them.
#include "engine/builtins/builtin_keywords.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/expressions/signature_check.h"
#include "engine/parser/keywords.h"
#include "engine/parser/text_utils.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kKeywordLength = 10;

KeywordSlot paddedSlot(std::string_view word) {
  KeywordSlot slot{};
  std::memset(slot.text, ' ', kKeywordLength);
  std::memcpy(slot.text, word.data(), std::min<size_t>(word.size(), kKeywordLength));
  slot.text[kKeywordLength] = '\0';
  return slot;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Calls fn(word) for each blank-separated word until it answers true.
template <typename F>
void eachWord(std::string_view text, F fn) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (fn(text.substr(i, j - i))) return;
    i = j;
  }
}

// FWOrd(word, list): the whole first text, blanks included, is the candidate.
void wordPosition(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 2)) return;
  const std::string list(textAt(g, g.parsed.textCount));
  const std::string word(textAt(g, g.parsed.textCount - 1));
  g.parsed.textCount = static_cast<int16_t>(g.parsed.textCount - 2);
  if (!pushNumber(g, 0.0f)) return;
  setCandidateWord(g, word);
  numberSlot(g) = static_cast<float>(keywordListPosition(g, list));
}

// FWORDS(words, list): each word of the first text in turn; a word that
// fails the search (too long) is passed over.
void wordsPosition(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 2)) return;
  const std::string list(textAt(g, g.parsed.textCount));
  const std::string words(textAt(g, g.parsed.textCount - 1));
  g.parsed.textCount = static_cast<int16_t>(g.parsed.textCount - 2);
  if (!pushNumber(g, 0.0f)) return;
  eachWord(words, [&](std::string_view word) {
    setCandidateWord(g, word);
    const int position = keywordListPosition(g, list);
    g.statusCode.clear();
    numberSlot(g) = static_cast<float>(position);
    return position > 0;
  });
}

// INTSYSVAR(name): the full written form of a possibly abbreviated system
// variable name, "#" first and "$" kept; the last matching entry wins.
void systemVariableName(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  std::string_view name = textAt(g, g.parsed.textCount);
  if (!name.empty() && name.front() == '#') name.remove_prefix(1);
  const bool isText = !name.empty() && name.back() == '$';
  if (isText) name.remove_suffix(1);
  std::string found;
  if (!name.empty() && name.size() < static_cast<size_t>(kCommandLineSize)) {
    std::memcpy(&g.commandLine[1], name.data(), name.size());
    g.lineLength = static_cast<int16_t>(name.size());
    const int last = static_cast<int>(name.size());
    const auto consider = [&](const KeywordSlot& slot) {
      if (matchesKeyword(g, 1, last, slot)) found.assign(slot.text, kKeywordLength);
    };
    if (!isText) {
      for (std::string_view entry : specialValueNames()) consider(paddedSlot(entry));
    } else {
      for (const KeywordSlot& slot : displaySubjects()) consider(slot);
      for (const TextAttribute& attribute : textAttributes()) consider(attribute.keyword);
    }
  }
  std::string result;
  if (!found.empty()) {
    found.erase(std::remove(found.begin(), found.end(), ' '), found.end());
    result = "#" + found + (isText ? "$" : "");
  }
  replaceTopText(g, result);
}

}  // namespace

void setCandidateWord(EngineGlobals& g, std::string_view word) {
  const size_t n = std::min<size_t>(word.size(), kCommandLineSize);
  for (size_t i = 0; i < n; ++i) g.commandLine[i + 1] = upper(word[i]);
  g.lineLength = static_cast<int16_t>(n);
}

int keywordListPosition(EngineGlobals& g, std::string_view list) {
  const int length = g.lineLength;
  if (length > kKeywordLength) {
    g.statusCode.set(status::UIWLNG);
    return 0;
  }
  int position = 0;
  int found = 0;
  eachWord(list, [&](std::string_view word) {
    ++position;
    if (!g.statusCode.isBlank()) return true;
    if (word.size() > static_cast<size_t>(kKeywordLength) || length < 1) return false;
    if (matchesKeyword(g, 1, length, paddedSlot(word))) found = position;
    return found > 0;
  });
  return found;
}

bool windowEdgeArguments(EngineGlobals& g, int& edge) {
  if (!haveArguments(g, 1, 1)) return false;
  const std::string text(textAt(g, g.parsed.textCount));
  --g.parsed.textCount;
  edge = roundedWhole(numberSlot(g));
  --g.parsed.numberCount;
  if (text.size() > static_cast<size_t>(kKeywordLength)) {
    g.statusCode.set(status::UITLNG);
    return false;
  }
  setCandidateWord(g, text);
  if (!matchesKeyword(g, 1, g.lineLength, paddedSlot("SCRoll"))) {
    g.statusCode.set(status::UICCOD);
    return false;
  }
  return true;
}

void addKeywordFunctions(BuiltinFunctions& table) {
  table.set(builtinCodeOf("FWOrd"), wordPosition);
  table.set(builtinCodeOf("FWORDS"), wordsPosition);
  table.set(builtinCodeOf("INTSYSVAR"), systemVariableName);
}

}  // namespace engine
