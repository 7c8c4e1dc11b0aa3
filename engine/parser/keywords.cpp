#include "engine/parser/keywords.h"

#include <array>
#include <cstring>

#include "engine/parser/keyword_tables.h"

namespace engine {

namespace {

using namespace keyword_data;

constexpr int kShortestWord = 2;
constexpr int kLongestWord = 9;

constexpr bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The searchable entries of a table grouped by first letter, each group in
// ascending entry number. Entries renamed after the table was sorted (such as
// ZUVAzedi among the G commands) sit out of alphabetical order, so a forward
// walk from a first-letter start would miss them; walking the group does not,
// and still meets the lowest-numbered accepting entry first.
template <size_t N>
struct LetterIndex {
  std::array<int16_t, N> entries{};
  std::array<int16_t, 27> start{};  // group of letter L: entries[start[L]..start[L+1])
};

template <size_t N>
constexpr LetterIndex<N> buildLetterIndex(const KeywordSlot (&table)[N], int searchable) {
  LetterIndex<N> index;
  int next = 0;
  for (int letter = 0; letter < 26; ++letter) {
    index.start[letter] = static_cast<int16_t>(next);
    for (int e = 0; e < searchable; ++e) {
      if (upperAscii(table[e].text[0]) == 'A' + letter) index.entries[next++] = static_cast<int16_t>(e);
    }
  }
  index.start[26] = static_cast<int16_t>(next);
  return index;
}

constexpr auto kCommandIndex = buildLetterIndex(kCommands, kCommandVerbCount);
constexpr auto kOptionIndex = buildLetterIndex(kOptions, kOptionCount);
constexpr auto kFunctionIndex = buildLetterIndex(kFunctions, kFunctionCount);

// Every searchable entry begins with a letter, so each lands in one group.
static_assert(kCommandIndex.start[26] == kCommandVerbCount);
static_assert(kOptionIndex.start[26] == kOptionCount);
static_assert(kFunctionIndex.start[26] == kFunctionCount);

template <size_t N>
int findIndexed(const KeywordSlot (&table)[N], const LetterIndex<N>& index, std::string_view word, int none) {
  if (word.size() < kShortestWord || word.size() > kLongestWord || !isUpper(word[0])) return none;
  const int letter = word[0] - 'A';
  for (int i = index.start[letter]; i < index.start[letter + 1]; ++i) {
    if (keywordAccepts(table[index.entries[i]], word)) return index.entries[i];
  }
  return none;
}

// The word of a ten-character blank-padded buffer: up to its last non-blank.
std::string_view unpad(std::string_view padded) {
  size_t n = padded.size();
  while (n > 0 && padded[n - 1] == ' ') --n;
  return padded.substr(0, n);
}

// Upper-cases a word of 2..9 one-byte ASCII characters into buf; false for
// anything else.
bool prepareAsciiWord(std::string_view text, char (&buf)[kLongestWord], std::string_view& word) {
  if (text.size() < kShortestWord || text.size() > kLongestWord) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    buf[i] = upperAscii(text[i]);
  }
  word = std::string_view(buf, text.size());
  return true;
}

// Options that open the implied drawing command, by option number.
constexpr std::array<int16_t, 41> kDrawingStarters = {
    4,   6,   14,  15,  22,  25,  26,  28,  29,  30,  31,  36,  55,  73,  104, 106, 111, 119, 149, 150, 168,
    200, 201, 209, 210, 223, 252, 253, 260, 261, 265, 266, 268, 269, 272, 273, 278, 283, 284, 289, 290};

}  // namespace

std::span<const KeywordSlot> commandKeywords() {
  return kCommands;
}
std::span<const KeywordSlot> optionKeywords() {
  return kOptions;
}
std::span<const KeywordSlot> functionKeywords() {
  return kFunctions;
}
std::span<const KeywordSlot> displaySubjects() {
  return kDisplaySubjects;
}
std::span<const TextAttribute> textAttributes() {
  return kTextAttributes;
}
std::span<const char[10]> reservedWords() {
  return kReservedWords;
}

bool keywordAccepts(const KeywordSlot& entry, std::string_view word) {
  const size_t n = word.size();
  if (n < kShortestWord || n > kLongestWord) return false;
  for (size_t i = 0; i < n; ++i) {
    if (upperAscii(entry.text[i]) != word[i]) return false;
  }
  return !isUpper(entry.text[n]);
}

int findKeyword(std::span<const KeywordSlot> table, std::string_view word, int none) {
  for (size_t e = 0; e < table.size(); ++e) {
    if (keywordAccepts(table[e], word)) return static_cast<int>(e);
  }
  return none;
}

CommandCode lookupCommandVerb(std::string_view word) {
  return findIndexed(kCommands, kCommandIndex, word, kNoCommand);
}

int lookupOptionWord(std::string_view paddedWord) {
  return findIndexed(kOptions, kOptionIndex, unpad(paddedWord), kNoOption);
}

int lookupOptionText(const char* text) {
  if (text == nullptr) return kNoOption;
  char buf[kLongestWord];
  std::string_view word;
  if (!prepareAsciiWord(std::string_view(text, strnlen(text, kLongestWord + 1)), buf, word)) return kNoOption;
  return findIndexed(kOptions, kOptionIndex, word, kNoOption);
}

void lookupOptionAt(const ParserState& g, int first, int last, int& option) {
  option = kNoOption;
  if (first < 1 || last > kCommandLineSize || last < first) return;
  char buf[kLongestWord];
  std::string_view word;
  if (!prepareAsciiWord(std::string_view(&g.commandLine[first], last - first + 1), buf, word)) return;
  option = findIndexed(kOptions, kOptionIndex, word, kNoOption);
}

bool isOptionWordAt(const ParserState& g, int first, int last) {
  int option;
  lookupOptionAt(g, first, last, option);
  return option != kNoOption;
}

bool isDrawingStarterOption(int option) {
  for (int16_t s : kDrawingStarters) {
    if (s == option) return true;
  }
  return false;
}

int functionLetterStart(char letter) {
  const char up = upperAscii(letter);
  if (!isUpper(up)) return kNoFunction;
  const int l = up - 'A';
  return kFunctionIndex.start[l] < kFunctionIndex.start[l + 1]
             ? kFunctionIndex.entries[kFunctionIndex.start[l]]
             : kNoFunction;
}

int lookupDisplaySubject(std::string_view word) {
  const int entry = findKeyword(kDisplaySubjects, word, -1);
  return entry < 0 ? 0 : entry + 1;
}

int lookupTextAttribute(std::string_view word) {
  for (int a = 0; a < kTextAttributeCount; ++a) {
    if (keywordAccepts(kTextAttributes[a].keyword, word)) return a;
  }
  return kTextAttributeCount;
}

int isReservedWord(const char* text) {
  if (text == nullptr) return 0;
  const std::string_view t(text, strnlen(text, sizeof kReservedWords[0]));
  if (t.empty() || t.size() == sizeof kReservedWords[0]) return 0;
  for (const auto& r : kReservedWords) {
    if (t == r) return 1;
  }
  return 0;
}

}  // namespace engine
