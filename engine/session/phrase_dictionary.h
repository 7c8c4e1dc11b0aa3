#pragma once
// The translation dictionary of program texts: each phrase (an English text
// of a program or menu) maps to up to seven translations, one per language.
// While a dictionary is active the compiler replaces the translatable texts
// it writes into a compiled program by their language-1 translation and adds
// the phrases the dictionary lacks, so that a translator can fill them in.
//
// At most one dictionary exists (process-wide, created by newDictionary and
// kept until resetDictionaries); its file name and the active switch are the
// global block's (EngineGlobals::dictionaryFileName, dictionaryActive). Used
// under the engine lock only.
//
// This holds the entries, their hash buckets and the phrase lookup; reading
// and writing dictionary files and the phrase lists of execution levels are
// in dictionary_files.h.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kPhraseBuckets = 10000;
inline constexpr int kDictionaryLanguages = 7;
inline constexpr size_t kDictionaryNameLength = 260;

struct DictionaryEntry {
  std::string name;                   // the program the phrase occurs in (at most 260 characters)
  int16_t number = 0;                 // its line in that program, 1..32767
  int16_t useCount = 0;               // successful lookups since read or created
  std::shared_ptr<const std::string> phrase;  // shared by consecutive entries of one phrase
  std::array<std::string, kDictionaryLanguages> translations;  // empty: none
  int16_t hash = 0;                   // bucket 1..10000
};

struct Dictionary {
  std::string fileName;
  int16_t languageCount = 1;
  std::deque<DictionaryEntry> entries;  // file order; new entries at the tail
  // Bucket k (1..10000) holds the indexes of the entries whose phrase hash is
  // k, in the order they were added.
  std::array<std::vector<int32_t>, kPhraseBuckets + 1> buckets;
};

// The bucket of a text: the sum of each character (a signed byte) times
// 6i - 1 (i from 1), taken modulo 10000 into 0..9999, plus 1.
int phraseHash(std::string_view text);

// Forgets the dictionary and clears the global block's file name and switch.
void resetDictionaries();
// The current dictionary, or null before the first one.
Dictionary* currentDictionary();
// Makes a new, empty dictionary for the file name the current one.
Dictionary& newDictionary(std::string_view fileName);
// Appends an entry at the tail of the list and of its bucket (the hash is
// computed here); answers it.
DictionaryEntry& appendDictionaryEntry(Dictionary& d, DictionaryEntry entry);

// Looks the phrase `text` up for the program `programName` (line `number`).
// Found: the entry of that phrase whose name is the program's base name (the
// part after its last "*", "/", ":", "=", "\" or "]"), else the last entry of
// the phrase's run; its language-1 translation, when it has one, replaces
// `text`; its use count grows, and on its first use it takes the program's
// name and number. Not found: with `create` a new entry (base name, number,
// use count 1, no translations) is appended and `text` stays. Answers the
// entry, or null.
DictionaryEntry* lookupPhrase(bool create, std::string_view programName, int number, std::string& text);

}  // namespace engine
