// The translation dictionary's buckets and phrase lookup.
#include "engine/session/phrase_dictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/session/engine_globals.h"

namespace engine {
namespace {
namespace phrase_dictionary_test {

// The dictionaries are shared by the whole process, so they are emptied before and after each
// test.
struct DictionaryFixture : ::testing::Test {
  void SetUp() override { resetDictionaries(); }
  void TearDown() override { resetDictionaries(); }
  static DictionaryEntry entry(const char* name, int number, std::shared_ptr<const std::string> phrase,
                               const char* translation) {
    DictionaryEntry e;
    e.name = name;
    e.number = static_cast<int16_t>(number);
    e.phrase = std::move(phrase);
    e.translations[0] = translation;
    return e;
  }
};

TEST(PhraseHash, WeightsEachCharacterByItsPlaceAndStaysInRange) {
  // The first two characters weigh 5 and 11, and 1 is added at the end: "A" gives 326, and "AB"
  // gives 325 + 726 + 1 = 1052.
  EXPECT_EQ(phraseHash("A"), 65 * 5 + 1);
  EXPECT_EQ(phraseHash("AB"), (65 * 5 + 66 * 11) + 1);
  // Signed bytes: a text of characters above 127 sums below zero and still
  // lands in 1..10000, however long it is.
  EXPECT_EQ(phraseHash("\xFF"), 10000 - 5 + 1);
  // Each byte counts as -128, so the length drives the sum far below zero before it is brought
  // into range.
  const std::string high(100000, '\x80');
  const int h = phraseHash(high);
  EXPECT_GE(h, 1);
  EXPECT_LE(h, 10000);
  EXPECT_EQ(phraseHash(""), 1);
}

TEST_F(DictionaryFixture, ARunOfOnePhraseAnswersTheProgramsOwnEntryElseTheLast) {
  Dictionary& d = newDictionary("MSG.DIC");
  // Both entries share one phrase string and are appended one after the other, which makes them a
  // run.
  auto phrase = std::make_shared<const std::string>("Cancel");
  appendDictionaryEntry(d, entry("A", 1, phrase, "Abbrechen A"));
  appendDictionaryEntry(d, entry("B", 2, phrase, "Abbrechen B"));
  struct Case {
    const char* program;
    const char* expected;
  } cases[] = {{"C:\\PROGS\\B", "Abbrechen B"}, {"A", "Abbrechen A"}, {"C", "Abbrechen B"}};
  // The directory is dropped before the program is compared with the entry names, so C:\PROGS\B
  // finds B. Program C matches neither and gets the last entry of the run.
  for (const Case& k : cases) {
    std::string text = "Cancel";
    ASSERT_NE(lookupPhrase(false, k.program, 1, text), nullptr) << k.program;
    EXPECT_EQ(text, k.expected) << k.program;
  }
}

TEST_F(DictionaryFixture, UnknownPhrasesAreAddedOnlyWhenAskedAndEmptyTranslationsLeaveTheText) {
  std::string text = "Hello";
  EXPECT_EQ(lookupPhrase(true, "P", 1, text), nullptr);  // no dictionary yet
  Dictionary& d = newDictionary("MSG.DIC");
  EXPECT_EQ(lookupPhrase(false, "P", 1, text), nullptr);
  EXPECT_TRUE(d.entries.empty());
  // The new entry keeps the program name without its directory, and it has no translation, so the
  // text comes back unchanged.
  DictionaryEntry* e = lookupPhrase(true, "DIR/MENU", 12, text);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->name, "MENU");
  EXPECT_EQ(e->number, 12);
  EXPECT_EQ(e->useCount, 1);
  EXPECT_EQ(text, "Hello");
  // Found again: the same entry, still untranslated.
  EXPECT_EQ(lookupPhrase(true, "DIR/MENU", 14, text), &d.entries[0]);
  EXPECT_EQ(d.entries.size(), 1u);
  EXPECT_EQ(d.entries[0].useCount, 2);
  EXPECT_EQ(text, "Hello");
}

TEST_F(DictionaryFixture, TheFirstUseNamesAnEntryReadFromAFile) {
  Dictionary& d = newDictionary("MSG.DIC");
  appendDictionaryEntry(d, entry("OLD", 3, std::make_shared<const std::string>("Yes"), "Ja"));
  std::string text = "Yes";
  (void)lookupPhrase(false, "DIR/NEW", 9, text);
  EXPECT_EQ(text, "Ja");
  // The name and number from the file are replaced by those of the caller, here with the directory
  // kept, unlike in an entry added by lookup.
  EXPECT_EQ(d.entries[0].name, "DIR/NEW");
  EXPECT_EQ(d.entries[0].number, 9);
}

}  // namespace phrase_dictionary_test
}  // namespace
}  // namespace engine
