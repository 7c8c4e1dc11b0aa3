// Dictionary files read and written, and the phrase lists of execution
// levels.
#include "engine/session/dictionary_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/session/phrase_dictionary.h"
#include "engine/session/text_output.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace dictionary_files_test {

struct DictionaryFilesTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  std::filesystem::path folder = testkit::testScratchFolder("dictionary");
  DictionaryFilesTest() {
    resetDictionaries();
    g.statusCode.clear();
  }
  ~DictionaryFilesTest() override {
    resetDictionaries();
    g.statusCode.clear();
    std::filesystem::remove_all(folder);
  }
  std::string write(const std::string& name, const std::vector<std::string>& lines) {
    const std::filesystem::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
    return path.string();
  }
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The text a program's lookup gives for the phrase.
  std::string translate(const std::string& program, std::string text) {
    (void)lookupPhrase(false, program, 1, text);
    return text;
  }
  void load(const std::string& path, bool merge = false) {
    g.dictionaryFileName = path;
    readDictionaries(g, merge);
  }
};

TEST_F(DictionaryFilesTest, EntriesAreReadWithTheirNamesNumbersAndTranslations) {
  load(write("d.dic", {"--- (MENU,12)", "Length", "Longueur", "--- (A,1)", "Width", "Largeur", "--- (B,2)",
                       "Width", "Breite", "--- (C,3)", "Depth ", "", "--- (D,4)", "Keep <", "Garder <"}));
  EXPECT_TRUE(g.statusCode.isBlank());
  const Dictionary* d = currentDictionary();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->entries.size(), 5u);
  EXPECT_EQ(d->entries[0].name, "MENU");
  EXPECT_EQ(d->entries[0].number, 12);
  EXPECT_EQ(d->languageCount, 1);
  // Consecutive entries of one phrase share it: a program's own entry wins,
  // another program gets the last entry of the run.
  EXPECT_EQ(d->entries[1].phrase, d->entries[2].phrase);
  EXPECT_EQ(translate("A", "Width"), "Largeur");
  EXPECT_EQ(translate("C", "Width"), "Breite");
  EXPECT_EQ(translate("X", "Length"), "Longueur");
  EXPECT_EQ(translate("X", "Depth"), "Depth");   // an empty translation
  EXPECT_EQ(translate("X", "Keep "), "Garder ");  // "<" keeps a final blank
}

TEST_F(DictionaryFilesTest, BadHeadersEndTheReadingAndKeepWhatWasRead) {
  struct Case {
    std::vector<std::string> lines;
    size_t entries;
  } cases[] = {
      {{"Hello", "World"}, 0},
      {{"--- (A,5)", "One", "Un", "--- (B,0)", "Two", "Deux"}, 1},
      {{"--- (A,5)", "One", "Un", "--- (B,40000)", "Two", "Deux"}, 1},
      {{"--- (A,x1)", "One", "Un"}, 0},
  };
  for (const Case& c : cases) {
    resetDictionaries();
    load(write("bad.dic", c.lines));
    EXPECT_TRUE(g.statusCode.isBlank()) << c.lines[0];
    ASSERT_NE(currentDictionary(), nullptr);
    EXPECT_EQ(currentDictionary()->entries.size(), c.entries) << c.lines[0];
  }
  load((folder / "missing.dic").string());
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_TRUE(currentDictionary()->entries.empty());
}

TEST_F(DictionaryFilesTest, ExtraTranslationLinesAreReported) {
  std::ostringstream shown;
  TextWindow* saved = g.output.window;
  struct Capture final : TextWindow {
    std::string* out;
    explicit Capture(std::string* o) : out(o) {}
    void showBytes(std::span<const char> bytes) override {
      for (char c : bytes) *out += static_cast<unsigned char>(c) >= 32 ? c : '\n';
    }
    void drawPending() override {}
    uint8_t waitForKey() override { return 0; }
    void clear() override {}
  };
  std::string text;
  Capture capture(&text);
  g.output.window = &capture;
  load(write("many.dic", {"--- (A,1)", "Yes", "1", "2", "3", "4", "5", "6", "7", "eighth"}));
  flushTextOutput(g.output);
  ASSERT_EQ(currentDictionary()->entries.size(), 1u);
  EXPECT_EQ(currentDictionary()->entries[0].translations[6], "7");
  EXPECT_EQ(text, "Dictionary error line 10: eighth\n");

  // While a compiled program is being written the reading reports itself.
  text.clear();
  g.dictionaryFileName = write("one.dic", {"--- (A,1)", "Yes", "Oui"});
  readDictionaries(g, false, true);
  flushTextOutput(g.output);
  g.output.window = saved;
  EXPECT_EQ(text, "Reading dictionary " + g.dictionaryFileName + " ...\nFinished reading dictionaries\n");
}

TEST_F(DictionaryFilesTest, WritingGivesTheSameLinesBack) {
  const std::vector<std::string> lines = {"--- (MENU,12)", "Length", "Longueur", "--- (B,2)", "Keep <", "Garder <"};
  load(write("in.dic", lines));
  g.dictionaryFileName = (folder / "out.dic").string();
  writeDictionaries(g);
  EXPECT_TRUE(g.statusCode.isBlank());
  std::string expected;
  for (const std::string& l : lines) expected += l + "\r\n";
  EXPECT_EQ(read((folder / "out.dic").string()), expected);
}

TEST_F(DictionaryFilesTest, MergingSkipsKnownPhrasesAndAddsTheRest) {
  load(write("a.dic", {"--- (A,1)", "One", "Un"}));
  load(write("b.dic", {"--- (A,1)", "One", "Eins", "--- (A,2)", "Two", "Zwei"}), true);
  ASSERT_EQ(currentDictionary()->entries.size(), 2u);
  EXPECT_EQ(translate("A", "One"), "Un");
  EXPECT_EQ(translate("A", "Two"), "Zwei");
}

TEST_F(DictionaryFilesTest, LevelPhraseListsRecordRetireAndList) {
  EXPECT_TRUE(isPhraseText("Open file"));
  EXPECT_FALSE(isPhraseText("12.5"));
  EXPECT_FALSE(isPhraseText("Caf\xE9"));
  EXPECT_FALSE(isPhraseText(""));
  bool added = false;
  (void)recordLevelPhrase(2, "PROG", "Open", added);
  EXPECT_TRUE(added);
  (void)recordLevelPhrase(2, "PROG", "Open", added);
  EXPECT_FALSE(added);
  (void)recordLevelPhrase(2, "PROG", "Close", added);
  std::ostringstream out;
  listLevelPhrases(3, "PROG", out);
  EXPECT_EQ(out.str(), "Phrases for EXELEVEL 2 PROG:\nOpen\nClose\n");
  for (int i = 0; i < 6; ++i) {
    (void)recordLevelPhrase(2, "PROG", "Text" + std::to_string(i), added);
    retireLevelPhrases(2);
  }
  EXPECT_TRUE(levelPhraseLists().levels[2].empty());
  ASSERT_EQ(levelPhraseLists().retired.size(), 5u);
  EXPECT_EQ(levelPhraseLists().retired.front().front().text, "Text5");
  std::ostringstream none;
  listLevelPhrases(3, "PROG", none);
  EXPECT_EQ(none.str(), "No phrases for EXELEVEL 1 PROG\n");
}

}  // namespace dictionary_files_test
}  // namespace
}  // namespace engine
