// Dictionary files and the phrase lists of execution levels.
#include "engine/session/dictionary_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "engine/plot/charset.h"
#include "engine/session/number_parse.h"
#include "engine/session/phrase_dictionary.h"
#include "engine/session/text_output.h"
#include "platform/file_unit.h"
#include "platform/file_unit_io.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kLineLength = 132;
constexpr size_t kMaxNameLength = 260;

// Every line of the file, each cut at 132 characters.
std::vector<std::string> readLines(platform::FileUnit& unit) {
  std::vector<std::string> lines;
  std::array<char, kLineLength + 1> buffer{};
  for (;;) {
    const int32_t n = platform::readFileUnitLineMax(unit, kLineLength, buffer);
    const bool overflow = unit.status == status::OVRFLW;
    if (!unit.status.isBlank() && !overflow) break;
    lines.emplace_back(buffer.data(), static_cast<size_t>(std::max(n, 0)));
    if (overflow) {
      // The rest of a long line is dropped.
      unit.status.clear();
      unit.errorState = platform::kUnitOk;
      std::array<char, kLineLength + 1> rest{};
      while (platform::readFileUnitLineMax(unit, kLineLength, rest) > 0 && unit.status == status::OVRFLW) {
        unit.status.clear();
        unit.errorState = platform::kUnitOk;
      }
      if (!unit.status.isBlank()) break;
    }
  }
  return lines;
}

bool isHeaderLine(const std::string& line) { return line.size() > 6 && line.compare(0, 5, "--- (") == 0; }

// A phrase or translation line as the text it stands for.
std::string lineText(std::string line, bool txt) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (!line.empty() && line.back() == '<') line.pop_back();
  if (txt) toEngineCharset(line.data(), line.size(), line.data());
  return line;
}

bool isHeaderSeparator(char c) { return c == ' ' || c == '(' || c == ')' || c == ','; }

// The name and number of a header line; false with "UIFLNG", "UIDINV" or
// "UIDVAL" in the status.
bool parseEntryHeader(EngineGlobals& g, const std::string& line, std::string& name, int& number) {
  size_t p = 0;
  auto skip = [&] {
    while (p < line.size() && (isHeaderSeparator(line[p]) || line[p] == '-')) ++p;
  };
  skip();
  const size_t nameStart = p;
  while (p < line.size() && !isHeaderSeparator(line[p])) ++p;
  name = line.substr(nameStart, p - nameStart);
  if (name.size() > kMaxNameLength) return (void)g.statusCode.set(status::UIFLNG), false;
  skip();
  const size_t numberStart = p;
  while (p < line.size() && !isHeaderSeparator(line[p])) ++p;
  // The number is parsed in the command-line buffer.
  setCommandLine(line);
  int32_t value = 0;
  parseDigits(static_cast<int>(numberStart) + 1, static_cast<int>(p), value);
  if (!g.statusCode.isBlank()) return false;
  if (value < 1 || value > 32767) return (void)g.statusCode.set(status::UIDVAL), false;
  number = value;
  return true;
}

void reportLineCount(EngineGlobals& g, size_t lineNumber, const std::string& text) {
  const std::string line = "Dictionary error line " + std::to_string(lineNumber) + ": " + text;
  writeLine(g.output, line.c_str());
}

void readDictionaryFile(EngineGlobals& g, Dictionary& d, bool merge) {
  const bool txt = isTxtFileName(g.dictionaryFileName);
  platform::ScopedFileUnit file;
  if (!file.open(g.dictionaryFileName, false, g.statusCode)) return;
  const std::vector<std::string> lines = readLines(*file);
  bool countSet = false;
  const std::string* lastPhrase = nullptr;
  int lastHash = 0;
  size_t at = 0;  // the current header line
  while (g.statusCode.isBlank() && at < lines.size()) {
    std::string name;
    int number = 0;
    if (!parseEntryHeader(g, lines[at], name, number)) break;
    if (at + 1 >= lines.size()) break;
    std::string phrase = lineText(lines[at + 1], txt);
    const int hash = phraseHash(phrase);
    size_t next = at + 2;
    while (next < lines.size() && !isHeaderLine(lines[next])) ++next;
    if (merge) {
      std::string probe = phrase;
      if (lookupPhrase(false, name, number, probe) != nullptr) {
        at = next;
        continue;
      }
    }
    DictionaryEntry entry;
    entry.name = name;
    entry.number = static_cast<int16_t>(number);
    if (lastPhrase != nullptr && lastHash == hash && *lastPhrase == phrase) {
      entry.phrase = d.entries.back().phrase;
    } else {
      entry.phrase = std::make_shared<const std::string>(phrase);
    }
    const size_t count = next - (at + 2);
    for (size_t k = 0; k < count && k < static_cast<size_t>(kDictionaryLanguages); ++k) {
      entry.translations[k] = lineText(lines[at + 2 + k], txt);
    }
    if (!countSet || d.languageCount == 0) {
      if (count > 0) {
        d.languageCount = static_cast<int16_t>(std::min<size_t>(count, kDictionaryLanguages));
        countSet = true;
      }
    }
    const bool wrong = count > 0 && (count != static_cast<size_t>(d.languageCount) || count > 7);
    if (wrong && !lineText(lines[next - 1], false).empty()) {
      // The line that ended the entry: the next header, or the file's last.
      reportLineCount(g, next < lines.size() ? next + 1 : lines.size(), lines[next - 1]);
    }
    DictionaryEntry& added = appendDictionaryEntry(d, std::move(entry));
    lastPhrase = added.phrase.get();
    lastHash = hash;
    at = next;
  }
}

// A text as a line of the file: converted for ".TXT" names, "<" after a
// final blank.
std::string fileLine(std::string text, bool txt) {
  if (txt) convertLegacyCharset(text.data(), text.size(), text.data());
  if (!text.empty() && text.back() == ' ') text += '<';
  return text;
}

void putLine(platform::FileUnit& unit, const std::string& text) {
  for (const char c : text) platform::putFileUnitChar(unit, c);
  platform::endFileUnitLine(unit);
}

}  // namespace

bool isTxtFileName(std::string_view name) { return name.size() >= 4 && name.substr(name.size() - 4) == ".TXT"; }

void readDictionaries(EngineGlobals& g, bool merge, bool compiling) {
  if (g.dictionaryFileName.empty()) return;
  Dictionary* d = merge ? currentDictionary() : nullptr;
  if (d == nullptr) d = &newDictionary(g.dictionaryFileName);
  if (compiling) writeLine(g.output, ("Reading dictionary " + g.dictionaryFileName + " ...").c_str());
  readDictionaryFile(g, *d, merge && currentDictionary() == d);
  g.statusCode.clear();
  if (compiling) writeLine(g.output, "Finished reading dictionaries");
}

void writeDictionaries(EngineGlobals& g) {
  Dictionary* d = currentDictionary();
  platform::ScopedFileUnit file;
  if (!file.open(g.dictionaryFileName, true, g.statusCode)) return;
  if (d == nullptr) return;
  const bool txt = isTxtFileName(g.dictionaryFileName);
  for (const DictionaryEntry& e : d->entries) {
    putLine(*file, "--- (" + e.name.substr(0, e.name.find('\0')) + "," + std::to_string(e.number) + ")");
    putLine(*file, fileLine(e.phrase ? *e.phrase : std::string(), txt));
    for (int k = 0; k < d->languageCount && k < kDictionaryLanguages; ++k) {
      putLine(*file, fileLine(e.translations[static_cast<size_t>(k)], txt));
    }
  }
}

LevelPhraseLists& levelPhraseLists() {
  static LevelPhraseLists lists;
  return lists;
}

bool isPhraseText(std::string_view text) {
  if (text.empty()) return false;
  bool letter = false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u > 126) return false;
    letter = letter || std::isalpha(u) != 0;
  }
  return letter;
}

LevelPhrase& recordLevelPhrase(int level, std::string_view programName, std::string_view text, bool& added) {
  std::vector<LevelPhrase>& list = levelPhraseLists().levels[static_cast<size_t>(std::clamp(level, 0, 40))];
  const int hash = phraseHash(text);
  added = false;
  for (LevelPhrase& p : list) {
    if (p.hash == hash && p.text == text) return p;
  }
  added = true;
  LevelPhrase p;
  p.text.assign(text);
  p.hash = hash;
  p.programName.assign(programName.substr(0, kMaxNameLength));
  list.push_back(std::move(p));
  return list.back();
}

void retireLevelPhrases(int level) {
  if (level < 0 || level >= kPhraseListLevels) return;
  LevelPhraseLists& lists = levelPhraseLists();
  std::vector<LevelPhrase>& list = lists.levels[static_cast<size_t>(level)];
  if (list.empty()) return;
  if (lists.retired.size() >= static_cast<size_t>(kRetiredPhraseLists)) lists.retired.pop_back();
  lists.retired.push_front(std::move(list));
  list.clear();
}

void listLevelPhrases(int level, std::string_view programName, std::ostream& out) {
  const LevelPhraseLists& lists = levelPhraseLists();
  int found = 1;
  for (int l = std::clamp(level, 1, 40); l >= 1; --l) {
    if (!lists.levels[static_cast<size_t>(l)].empty()) {
      found = l;
      break;
    }
  }
  const std::string_view name = programName.substr(0, kMaxNameLength);
  const std::vector<LevelPhrase>& list = lists.levels[static_cast<size_t>(found)];
  if (list.empty()) {
    out << "No phrases for EXELEVEL " << found << " " << name << "\n";
    return;
  }
  out << "Phrases for EXELEVEL " << found << " " << name << ":\n";
  for (const LevelPhrase& p : list) out << p.text << "\n";
}

void resetLevelPhrases() {
  LevelPhraseLists& lists = levelPhraseLists();
  for (auto& l : lists.levels) l.clear();
  lists.retired.clear();
}

}  // namespace engine
