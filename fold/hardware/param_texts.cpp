/*
 * Rewrites and reads parameter texts made of words separated by blanks. Reordering and flag
 * reading both split the text into words first and treat the first word apart: it is never moved
 * and its numbers are never read. A later word holds an optional leading number, a 'B' and further
 * numbers, which one shared helper extracts for both the flag table and the count.
 */
#include "fold/hardware/param_texts.h"

#include <cctype>
#include <cstdlib>

namespace fold {

namespace {

constexpr size_t kTextLimit = 4095;

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    // The cast keeps bytes above 127 inside words where char is signed. Blanks, tabs and control
    // codes separate, and no empty word is ever stored, so callers may read a word's first
    // character.
    if (static_cast<unsigned char>(c) > ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The numbers of one parameter word: its leading number (when it reads) and
// each run of digits after its last 'B'. False when the word holds no 'B'
// past its first character.
bool wordNumbers(const std::string& word, std::vector<int>* numbers) {
  // The last 'B' decides: "3B5,7" gives 3, 5 and 7, while "1B2B3" gives 1 and 3.
  const size_t b = word.rfind('B');
  if (b == std::string::npos || b == 0) return false;
  if (isDigit(word[0]) || ((word[0] == '-' || word[0] == '+') && word.size() > 1 && isDigit(word[1])))
    numbers->push_back(std::atoi(word.c_str()));
  // Anything but a digit only separates here, a sign included: "2B-4" gives 2 and 4.
  for (size_t at = b + 1; at < word.size();) {
    if (!isDigit(word[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < word.size() && isDigit(word[end])) ++end;
    numbers->push_back(std::atoi(word.substr(at, end - at).c_str()));
    at = end;
  }
  return true;
}

}  // namespace

void reorderParamWords(std::string* text) {
  if (!text) return;
  // The cut comes before the splitting, so it can shorten the last word.
  if (text->size() > kTextLimit) text->resize(kTextLimit);
  const std::vector<std::string> words = wordsOf(*text);
  std::string kept;
  std::string moved;
  for (size_t i = 0; i < words.size(); ++i) {
    // "A 0x B 01 C" becomes "A B C 0x 01": both groups keep their order and runs of blanks shrink
    // to one.
    if (i > 0 && words[i][0] == '0') {
      moved += ' ';
      moved += words[i];
    } else {
      if (!kept.empty()) kept += ' ';
      kept += words[i];
    }
  }
  *text = kept + moved;
}

void trimDecimalZeros(std::string* text) {
  if (!text) return;
  // "2.500" becomes "2.5" and "3.00" becomes "3"; "100" has no point and stays.
  const size_t point = text->rfind('.');
  if (point == std::string::npos) return;
  while (text->size() > point + 1 && text->back() == '0') text->pop_back();
  if (text->size() == point + 1) text->pop_back();
}

// Adds to what the caller already has, so the table must hold at least *highest + 1 entries. From
// -1, "X 2B4" leaves *highest at 4 and only entry 4 set.
void readParamFlags(const std::string& text, int* highest, std::vector<unsigned char>* flags) {
  if (!highest || !flags) return;
  const std::vector<std::string> words = wordsOf(text);
  for (size_t w = 1; w < words.size(); ++w) {
    std::vector<int> numbers;
    if (!wordNumbers(words[w], &numbers)) continue;
    for (size_t i = 0; i < numbers.size(); ++i) {
      const int v = numbers[i];
      if (v < 0) continue;
      if (v > *highest) {
        if (flags->size() < static_cast<size_t>(v) + 1) flags->resize(static_cast<size_t>(v) + 1, 0);
        // The table may be longer than *highest says, so entries newly taken into use are cleared.
        for (int k = *highest < 0 ? 0 : *highest + 1; k <= v; ++k) (*flags)[static_cast<size_t>(k)] = 0;
        *highest = v;
      }
      // The first number only raises the highest value; those after it set flags.
      if (i > 0) (*flags)[static_cast<size_t>(v)] = 1;
    }
  }
}

int countParamFlags(const std::string& text) {
  const std::vector<std::string> words = wordsOf(text);
  if (words.size() < 2) return 0;
  std::vector<int> numbers;
  if (!wordNumbers(words[1], &numbers)) return -1;
  // The leading number is not counted: "X 3B5,7" gives 2.
  return static_cast<int>(numbers.size()) - 1;
}

}  // namespace fold
