// The translation dictionary: entries, buckets and the phrase lookup.
#include "engine/session/phrase_dictionary.h"

#include "engine/session/dictionary_files.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

// The only owner of the dictionary: replacing or resetting it destroys all entries, and pointers
// handed out by lookupPhrase die with them.
std::unique_ptr<Dictionary>& dictionarySlot() {
  static std::unique_ptr<Dictionary> dictionary;
  return dictionary;
}

std::string_view baseName(std::string_view name) {
  const size_t cut = name.find_last_of("*/:=\\]");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string limitedName(std::string_view name) {
  return std::string(name.substr(0, std::min(name.size(), kDictionaryNameLength)));
}

}  // namespace

int phraseHash(std::string_view text) {
  // Kept modulo 10000 at every step, so no text is too long for the sum.
  int64_t sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // For "AB" the weights are 5 and 11, so the sum is 65 * 5 + 66 * 11 = 1051 and the bucket
    // 1052.
    const int64_t weight = (6 * static_cast<int64_t>((i + 1) % kPhraseBuckets) - 1) % kPhraseBuckets;
    sum = (sum + static_cast<int8_t>(text[i]) * weight) % kPhraseBuckets;
  }
  // Signed bytes can make the remainder negative; this shifts it into 0..9999 before the 1 is
  // added.
  if (sum < 0) sum += kPhraseBuckets;
  return static_cast<int>(sum) + 1;
}

void resetDictionaries() {
  dictionarySlot().reset();
  resetLevelPhrases();
  engineGlobals().dictionaryFileName.clear();
  engineGlobals().dictionaryActive = 0;
}

Dictionary* currentDictionary() { return dictionarySlot().get(); }

Dictionary& newDictionary(std::string_view fileName) {
  dictionarySlot() = std::make_unique<Dictionary>();
  dictionarySlot()->fileName = limitedName(fileName);
  return *dictionarySlot();
}

DictionaryEntry& appendDictionaryEntry(Dictionary& d, DictionaryEntry entry) {
  if (!entry.phrase) entry.phrase = std::make_shared<const std::string>();
  entry.hash = static_cast<int16_t>(phraseHash(*entry.phrase));
  // The index is the size before the entry is appended, so this must precede the push_back.
  // Because entries is a deque, appending at its tail leaves earlier references valid.
  d.buckets[static_cast<size_t>(entry.hash)].push_back(static_cast<int32_t>(d.entries.size()));
  d.entries.push_back(std::move(entry));
  return d.entries.back();
}

DictionaryEntry* lookupPhrase(bool create, std::string_view programName, int number, std::string& text) {
  Dictionary* d = currentDictionary();
  if (d == nullptr) return nullptr;
  const std::string_view base = baseName(programName);
  const int hash = phraseHash(text);
  int32_t found = -1;
  for (int32_t index : d->buckets[static_cast<size_t>(hash)])
    if (*d->entries[static_cast<size_t>(index)].phrase == text) {
      found = index;
      break;
    }
  if (found < 0) {
    if (!create) return nullptr;
    DictionaryEntry entry;
    entry.name = limitedName(base);
    entry.number = static_cast<int16_t>(number);
    entry.useCount = 1;
    entry.phrase = std::make_shared<const std::string>(text);
    return &appendDictionaryEntry(*d, std::move(entry));
  }
  // The run of entries that share the phrase: the program's own, else the last.
  const auto& phrase = d->entries[static_cast<size_t>(found)].phrase;
  size_t chosen = static_cast<size_t>(found);
  // A run is recognised by the shared phrase pointer, not by equal text. If no name matches,
  // chosen ends on the run's last entry.
  for (size_t i = chosen; i < d->entries.size() && d->entries[i].phrase == phrase; ++i) {
    chosen = i;
    if (d->entries[i].name == base) break;
  }
  DictionaryEntry& entry = d->entries[chosen];
  if (!entry.translations[0].empty()) text = entry.translations[0];
  // The count stops at its maximum instead of wrapping to a negative value.
  if (entry.useCount < INT16_MAX) ++entry.useCount;
  // Only an entry whose count was 0 gets here. One created above starts at 1, so its next lookup
  // makes it 2 and keeps its name and number.
  if (entry.useCount == 1) {
    entry.name = limitedName(programName);
    entry.number = static_cast<int16_t>(number);
  }
  return &entry;
}

}  // namespace engine
