#pragma once
// Dictionary files and the phrase lists of execution levels.
//
// A dictionary file is text, one record per line: each entry is a header
// line "--- (name,number)", the phrase line, then one line per language up to
// the next header. Trailing blanks are dropped on reading and then one final
// "<"; a writer puts "<" after a line that ends in a blank. Files named with
// ".TXT" hold Windows (code page 1252) text and are converted to and from the
// engine's character set. Lines are read with at most 132 characters and
// written with CR LF.
//
// Every execution level keeps the list of texts its running programs pushed,
// so that texts already shown can be switched between their untranslated and
// translated form; a level's list is retired when the level ends, and the
// five most recently retired lists are kept. Process-wide, used under the
// engine lock only.
#include <array>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/session/engine_globals.h"

namespace engine {

// Reads the dictionary named by the global block's dictionaryFileName: into
// a new dictionary, or with `merge` into the current one, phrases it already
// holds being skipped. A missing or unreadable file, or a malformed header
// (which ends the reading), leaves what was read and no status. An entry
// whose number of translation lines differs from the dictionary's language
// count writes "Dictionary error line N: text" on the engine's output.
// compiling: a compiled program file is being written, and the reading says
// so on the engine's output ("Reading dictionary NAME ..." and "Finished
// reading dictionaries").
void readDictionaries(EngineGlobals& g, bool merge, bool compiling = false);
// Writes the current dictionary to dictionaryFileName, replacing the file;
// a failed open leaves the file layer's status.
void writeDictionaries(EngineGlobals& g);
// Whether the name's last four characters are ".TXT".
bool isTxtFileName(std::string_view name);

// One text an execution level's programs pushed.
struct LevelPhrase {
  std::string text;
  int hash = 0;
  std::string programName;
  std::string translation;  // the dictionary's language-1 translation when it had the phrase
  bool translated = false;
};
inline constexpr int kPhraseListLevels = 41;
inline constexpr int kRetiredPhraseLists = 5;
struct LevelPhraseLists {
  std::array<std::vector<LevelPhrase>, kPhraseListLevels> levels;
  std::deque<std::vector<LevelPhrase>> retired;  // newest first, at most five
};
LevelPhraseLists& levelPhraseLists();

// Whether a pushed text is a phrase: not empty, printable ASCII only and at
// least one letter.
bool isPhraseText(std::string_view text);
// Records the text in the level's list unless it is there already; answers
// the record and whether it is new.
LevelPhrase& recordLevelPhrase(int level, std::string_view programName, std::string_view text, bool& added);
// Retires the level's list (when not empty): the oldest retired list goes.
void retireLevelPhrases(int level);
// Prints the phrases of the highest level from `level` down to 1 that has
// any: "Phrases for EXELEVEL n name:" and one line per phrase, or
// "No phrases for EXELEVEL n name".
void listLevelPhrases(int level, std::string_view programName, std::ostream& out);
// Forgets the lists of every level and the retired lists.
void resetLevelPhrases();

}  // namespace engine
