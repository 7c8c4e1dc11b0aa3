// Text streams and preference files: byte-order marks, words, lines and
// quoted strings; the preference grammar as written and as read back, safe
// saving, changes and the settings registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include "foundation/encoding.h"
#include "foundation/preferences.h"
#include "foundation/streams.h"
#include "foundation/string_tables.h"
#include "foundation/strings.h"
#include "foundation/version.h"
#include "testkit/scratch_folder.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Checks text input and preference files by writing exact bytes into a scratch folder, reading
// them through the streams or a GPrefFileModule, and comparing what comes back as UTF-8. The Prefs
// fixture starts the library and makes the folder before each test, then removes both. Parsing
// tests go from low to high: encoding marks, words and lines, unreading, then whole preference
// files. Later tests build on that for saving, undoing changes, the global settings registry and
// the string files the library writes out.
std::string utf8(const GString& s) { return s.ToStdString(GEncoding::UTF8()); }

class Prefs : public ::testing::Test {
 protected:
  // A failed ASSERT here also keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(GLibraryInit());
    dir = testkit::testScratchFolder("zoreza-prefs-");
  }
  void TearDown() override {
    fs::remove_all(dir);
    GLibraryTerminate();
  }
  GPathName pathOf(const std::string& name) const {
    return GPathName(GString((dir / name).string().c_str(), GEncoding::UTF8()));
  }
  void write(const std::string& name, const std::string& content) const {
    // Binary mode keeps every line end as given. The temporary stream closes at the end of the
    // statement, so the file is complete before anything reads it.
    std::ofstream(dir / name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) const { return testkit::readWholeFile(dir / name); }
  fs::path dir;
};

// Words of a file read through the text stream.
struct TextReader {
  TextReader(const GPathName& path, GEncoding* encoding)
      : file(path), buffered(file, 1024), text(buffered, encoding) {}
  // Each member is built on the one above it, and members are constructed in the order declared
  // here, so this order must stay.
  GFileInStream file;
  GBufferedInStreamDecorator buffered;
  GBin2TextStream text;
};

TEST_F(Prefs, ByteOrderMarksPickTheEncoding) {
  // "hi yo" in UTF-16 little-endian with a mark, big-endian with a mark,
  // UTF-8 with a mark, and no mark at all.
  write("le.txt", std::string("\xFF\xFEh\0i\0 \0y\0o\0", 12));
  write("be.txt", std::string("\xFE\xFF\0h\0i\0 \0y\0o", 12));
  write("u8.txt", "\xEF\xBB\xBFhi yo");
  write("plain.txt", "hi yo");
  write("empty.txt", "");
  for (const char* name : {"le.txt", "be.txt", "u8.txt", "plain.txt"}) {
    // A null encoding asks the stream to choose one from the mark. The mark must not show up in
    // the first word.
    TextReader r(pathOf(name), nullptr);
    GString word;
    ASSERT_TRUE(r.text.ReadWord(word)) << name;
    EXPECT_EQ(utf8(word), "hi") << name;
    ASSERT_TRUE(r.text.ReadWord(word));
    EXPECT_EQ(utf8(word), "yo") << name;
    EXPECT_FALSE(r.text.ReadWord(word)) << name;
  }
  TextReader le(pathOf("le.txt"), nullptr);
  EXPECT_EQ(le.text.Encoding(), GEncoding::Unicode());
  TextReader be(pathOf("be.txt"), nullptr);
  // Big-endian text is recognised by the swapped flag.
  EXPECT_TRUE(be.text.Swapped());
  TextReader u8(pathOf("u8.txt"), nullptr);
  EXPECT_EQ(u8.text.Encoding(), GEncoding::UTF8());
  TextReader plain(pathOf("plain.txt"), nullptr);
  EXPECT_EQ(plain.text.Encoding(), GEncoding::System());
  TextReader empty(pathOf("empty.txt"), nullptr);
  GString word;
  EXPECT_FALSE(empty.text.ReadWord(word));
}

TEST_F(Prefs, QuotedStringsAndLineEnds) {
  struct Case {
    const char* input;
    bool closed;
    const char* expected;
  };
  // Known escapes are decoded, and \n becomes a carriage return and line feed. An unknown one such
  // as \q keeps its backslash. Without a closing quote the result is false, yet the text read so
  // far is still handed over, including a backslash at the very end.
  const Case cases[] = {
      {"\"a\\tb\"", true, "a\tb"},       {"\"a\\qb\"", true, "a\\qb"},  {"\"a\\\"b\"", true, "a\"b"},
      {"\"x\\ny\"", true, "x\r\ny"},     {"\"open", false, "open"},     {"\"ends\\", false, "ends\\"},
      {"\"it\\'s\\\\\"", true, "it's\\"},
  };
  for (const Case& c : cases) {
    write("q.txt", c.input);
    TextReader r(pathOf("q.txt"), GEncoding::ASCII());
    GString out;
    EXPECT_EQ(r.text.ReadQuoted(out), c.closed) << c.input;
    EXPECT_EQ(utf8(out), c.expected) << c.input;
  }
  // A lone carriage return, a carriage return with line feed, and a lone line feed each end one
  // line. After "one" the first return ends the line and the following pair ends an empty one;
  // "three" is ended by the end of the file.
  write("lines.txt", "one\r\r\ntwo\nthree");
  TextReader r(pathOf("lines.txt"), GEncoding::ASCII());
  GString line;
  ASSERT_TRUE(r.text.ReadLine(line));
  EXPECT_EQ(utf8(line), "one");
  ASSERT_TRUE(r.text.ReadLine(line));
  EXPECT_EQ(utf8(line), "");
  ASSERT_TRUE(r.text.ReadLine(line));
  EXPECT_EQ(utf8(line), "two");
  ASSERT_TRUE(r.text.ReadLine(line));
  EXPECT_EQ(utf8(line), "three");
  EXPECT_FALSE(r.text.ReadLine(line));
}

TEST_F(Prefs, UnreadStepsBackAtMostTwoChunks) {
  write("chunks.txt", std::string(40, 'x'));
  GFileInStream file(pathOf("chunks.txt"));
  GBufferedInStreamDecorator buffered(file, 8);
  GBuffer out;
  EXPECT_EQ(buffered.Read(out, 20), 20);  // chunks 16..23 current, 8..15 previous
  // Of the 100 bytes asked for, 12 can be given back: the 4 already read from the current chunk
  // and the 8 of the previous one. That puts the position at 8, so 32 of the 40 bytes remain.
  EXPECT_EQ(buffered.Unread(100), 12);
  EXPECT_EQ(buffered.Read(out, 100), 32);
}

TEST_F(Prefs, EmptyModuleAndOneSectionAreWrittenExactly) {
  GPrefFileModule empty(pathOf("empty.prefs"), GEncoding::ASCII());
  empty.SaveAs(pathOf("empty.prefs"));
  EXPECT_EQ(read("empty.prefs"), "#BEGINPREFS\r\n\r\n#ENDPREFS\r\n");

  GPrefFileModule one(pathOf("one.prefs"), GEncoding::ASCII());
  one.SetValue(GBuffer("S"), GBuffer("k"), GString("a\"b"));
  // A section whose last value has been removed must leave no trace in the saved file.
  one.SetValue(GBuffer("Empty"), GBuffer("gone"), GString("x"));
  one.RemoveValue(GBuffer("Empty"), GBuffer("gone"));
  one.Save();
  EXPECT_FALSE(one.IsModified());
  EXPECT_EQ(read("one.prefs"),
            "#BEGINPREFS\r\n\r\n\"S\"\r\n#BEGINDICT\r\n\"k\" \"a\\\"b\"\r\n#ENDDICT\r\n\r\n#ENDPREFS\r\n");
  // No temporary file is left beside it.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(Prefs, ValuesRoundTripAndLoneLineFeedsComeBackAsCrLf) {
  // Each pass overwrites the same file. UTF-8 must stay last, because the check after the loop
  // looks at the file that pass leaves.
  for (GEncoding* encoding : {GEncoding::ASCII(), GEncoding::Unicode(), GEncoding::UTF8()}) {
    {
      GPrefFileModule module(pathOf("rt.prefs"), encoding);
      module.SetValue(GBuffer("Sec"), GBuffer("mixed"), GString("t\tx\r\ny\\z"));
      // A lone line feed comes back as a pair, just as ReadQuoted turns \n into one. The pair in
      // "mixed" must not gain a second carriage return.
      module.SetValue(GBuffer("Sec"), GBuffer("lf"), GString("a\nb"));
      module.Save();
    }
    // Opened with no encoding given, so the file itself has to show how it was written.
    GPrefFileModule back(pathOf("rt.prefs"), nullptr);
    EXPECT_EQ(utf8(back.GetValue(GBuffer("Sec"), GBuffer("mixed"))), "t\tx\r\ny\\z") << encoding->GetName();
    EXPECT_EQ(utf8(back.GetValue(GBuffer("Sec"), GBuffer("lf"))), "a\r\nb") << encoding->GetName();
  }
  EXPECT_EQ(read("rt.prefs").substr(0, 3), "#BE");  // UTF-8: no mark
}

TEST_F(Prefs, ReaderToleranceAndFormatErrors) {
  // Accepted here: blank text before the header, tabs between words, extra text after a value, a
  // blank line before #ENDDICT, and no #ENDPREFS.
  write("noend.prefs", "  \r\n#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\t\"k\"\t \"v\" trailing\r\n\r\n#ENDDICT\r\n");
  GPrefFileModule noEnd(pathOf("noend.prefs"), GEncoding::ASCII());
  EXPECT_EQ(utf8(noEnd.GetValue(GBuffer("A"), GBuffer("k"))), "v");

  // A blank line followed by another entry stops the reading. "First" was already complete and
  // stays, the section being read is dropped whole, including "b" from before the blank line, and
  // "Later" is not reached.
  write("blank.prefs",
        "#BEGINPREFS\r\n\"First\"\r\n#BEGINDICT\r\n\"a\" \"1\"\r\n#ENDDICT\r\n"
        "\"Broken\"\r\n#BEGINDICT\r\n\"b\" \"2\"\r\n\r\n\"c\" \"3\"\r\n#ENDDICT\r\n"
        "\"Later\"\r\n#BEGINDICT\r\n\"d\" \"4\"\r\n#ENDDICT\r\n#ENDPREFS\r\n");
  GPrefFileModule blank(pathOf("blank.prefs"), GEncoding::ASCII());
  EXPECT_TRUE(blank.HasValue(GBuffer("First"), GBuffer("a")));
  EXPECT_FALSE(blank.HasValue(GBuffer("Broken"), GBuffer("b")));
  EXPECT_FALSE(blank.HasValue(GBuffer("Later"), GBuffer("d")));

  write("bom.prefs", "\xEF\xBB\xBF#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"v\"\r\n#ENDDICT\r\n#ENDPREFS\r\n");
  // With ASCII demanded, the three mark bytes stay in front of the header, which then does not
  // match, and nothing is loaded. Detection skips the mark.
  GPrefFileModule asAscii(pathOf("bom.prefs"), GEncoding::ASCII());
  EXPECT_FALSE(asAscii.HasValue(GBuffer("A"), GBuffer("k")));
  GPrefFileModule detected(pathOf("bom.prefs"), nullptr);
  EXPECT_TRUE(detected.HasValue(GBuffer("A"), GBuffer("k")));

  // Within a section the last value of a key wins. A section that appears again replaces the
  // earlier one instead of merging, so "x" is gone.
  write("repeat.prefs",
        "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"1\"\r\n\"k\" \"2\"\r\n\"x\" \"y\"\r\n#ENDDICT\r\n"
        "\"A\"\r\n#BEGINDICT\r\n\"k\" \"3\"\r\n#ENDDICT\r\n#ENDPREFS\r\n");
  GPrefFileModule repeat(pathOf("repeat.prefs"), GEncoding::ASCII());
  EXPECT_EQ(utf8(repeat.GetValue(GBuffer("A"), GBuffer("k"))), "3");
  EXPECT_FALSE(repeat.HasValue(GBuffer("A"), GBuffer("x")));

  // In turn: a misspelt #BEGINDICT, a key and value on separate lines, a value whose quote is not
  // closed, and a header with an extra letter. None may leave a section behind.
  for (const char* bad : {"#BEGINPREFS\r\n\"A\"\r\n#BEGINDIC\r\n#ENDDICT\r\n",
                          "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\"\r\n\"v\"\r\n#ENDDICT\r\n",
                          "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"v\r\n", "#BEGINPREFSX\r\n"}) {
    write("bad.prefs", bad);
    GPrefFileModule module(pathOf("bad.prefs"), GEncoding::ASCII());
    GArray<GBuffer> names;
    module.GetSectionNames(names);
    EXPECT_EQ(names.Count(), 0) << bad;
  }
}

TEST_F(Prefs, FailedSaveLeavesTheOldFileWhole) {
  write("keep.prefs", "#BEGINPREFS\r\n\"A\"\r\n#BEGINDICT\r\n\"k\" \"old\"\r\n#ENDDICT\r\n#ENDPREFS\r\n");
  const std::string before = read("keep.prefs");
  GPrefFileModule module(pathOf("keep.prefs"), GEncoding::ASCII());
  module.SetValue(GBuffer("A"), GBuffer("k"), GString("new"));
  // The folder may not take a new file: the save fails before the rename.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  // Some accounts and systems can write in spite of the permissions. The failure cannot be
  // provoked there, so the save is not tried.
  const bool writable = std::ofstream(dir / "probe").good();
  if (!writable) {
    EXPECT_ANY_THROW(module.Save());
    EXPECT_TRUE(module.IsModified());
  }
  // Given back before TearDown, which could not empty the folder otherwise.
  fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(read("keep.prefs"), before);
}

TEST_F(Prefs, ChangesAreUndoneUnlessKept) {
  GPrefFileModule module(pathOf("c.prefs"), GEncoding::ASCII());
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("old"));
  // Cleared so that the later IsModified check speaks of the changes made after this point.
  module.SetModified(false);
  module.BeginChanges();
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("new"));
  // A permanent value is not undone with the rest, and it leaves the module modified.
  module.SetPermanentValue(GBuffer("S"), GBuffer("p"), GString("kept"));
  module.EndChanges(false);
  EXPECT_EQ(utf8(module.GetValue(GBuffer("S"), GBuffer("k"))), "old");
  EXPECT_EQ(utf8(module.GetValue(GBuffer("S"), GBuffer("p"))), "kept");
  EXPECT_TRUE(module.IsModified());
  module.SetModified(false);
  module.BeginChanges();
  module.BeginChanges();
  module.SetValue(GBuffer("S"), GBuffer("k"), GString("inner"));
  // The inner pair keeps its change, so dropping the outer pair does not undo it.
  module.EndChanges(true);
  module.EndChanges(false);
  EXPECT_EQ(utf8(module.GetValue(GBuffer("S"), GBuffer("k"))), "inner");
}

// A module with no file behind it. Its destructor counts into a variable of the test, which can
// still be read once the module is gone.
class CountingModule : public GPrefModule {
 public:
  explicit CountingModule(int& destroyed) : GPrefModule(GEncoding::ASCII()), destroyed_(destroyed) {}
  ~CountingModule() override { ++destroyed_; }
  void Reload() override {}
  void Save() override { ++saves; }
  int saves = 0;

 private:
  int& destroyed_;
};

TEST_F(Prefs, SettingsRegistryOrderSharingAndOwnership) {
  int destroyed = 0;
  auto* first = new CountingModule(destroyed);
  RegisterSettings(5, first, true);
  // A level holds one module. Both were handed over with ownership, so one of the two is destroyed
  // at once.
  RegisterSettings(5, new CountingModule(destroyed), true);
  EXPECT_EQ(destroyed, 1);
  auto* low = new CountingModule(destroyed);
  auto* high = new CountingModule(destroyed);
  RegisterSettings(-4, low, true);
  RegisterSettings(10, high, true);
  low->SetValue(GBuffer("S"), GBuffer("k"), GString("low"));
  // Both modules have the same section and key; the one at level 10 answers before the one at -4.
  high->SetValue(GBuffer("S"), GBuffer("k"), GString("high"));
  EXPECT_EQ(utf8(GetSetting(GBuffer("S"), GBuffer("k"))), "high");
  // Shared, with nothing under -2: empty. "True" is not "true".
  low->SetValue(GBuffer("PrefSharing"), GBuffer("S"), GString("true"));
  EXPECT_EQ(utf8(GetSetting(GBuffer("S"), GBuffer("k"))), "");
  low->SetValue(GBuffer("PrefSharing"), GBuffer("S"), GString("True"));
  EXPECT_EQ(utf8(GetSetting(GBuffer("S"), GBuffer("k"))), "high");
  // Destroys the three modules still registered, which brings the count from 1 to 4. The pointers
  // low and high must not be used after this; a lookup now gives an empty text.
  FlushAndClearSettings();
  EXPECT_EQ(destroyed, 4);
  EXPECT_EQ(utf8(GetSetting(GBuffer("S"), GBuffer("k"))), "");
}

TEST_F(Prefs, StringFilesOnePerEncodingRun) {
  // Given as 2 then 1, but expected in the file in order of number.
  const GStringRow ansi[] = {{2, "say \"hi\""}, {1, "one"}};
  const GStringRow utf[] = {{7, "seven"}};
  GStringTables::Register(GBuffer("qqQQ"), "WinAnsiEncoding", ansi, 2, false);
  GStringTables::Register(GBuffer("qqQQ"), "UTF8Encoding", utf, 1, false);
  const fs::path out = dir / "out";
  fs::create_directories(out);
  GStringTables::WriteFiles(GPathName(GString(out.string().c_str(), GEncoding::UTF8())));
  std::vector<std::string> found;
  // The folder also receives files for other languages, such as the built-in English, so the names
  // are filtered. They are sorted afterwards because a directory is listed in no fixed order.
  for (const auto& entry : fs::directory_iterator(out))
    if (entry.path().filename().string().find("__StringFile_qqQQ_") == 0) found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  ASSERT_EQ(found, (std::vector<std::string>{"__StringFile_qqQQ_0.lng", "__StringFile_qqQQ_1.lng"}));
  std::string ansiText, utfText;
  for (const std::string& name : found) {
    // The header tells which file is which, so the test does not depend on which encoding gets
    // number 0.
    const std::string bytes = testkit::readWholeFile(out / name);
    (bytes.rfind("StringTable qqQQ WinAnsiEncoding", 0) == 0 ? ansiText : utfText) = bytes;
  }
  EXPECT_EQ(ansiText,
            "StringTable qqQQ WinAnsiEncoding\r\n\tString\t1,\t\"one\"\r\n"
            "\tString\t2,\t\"say \\\"hi\\\"\"\r\nEndStringTable\r\n");
  EXPECT_EQ(utfText, std::string("StringTable qqQQ ") + GEncoding::UTF8()->GetName() + "\r\n\tString\t7,\t\"seven\"\r\nEndStringTable\r\n");
}

TEST_F(Prefs, StringFileDumpOnlyWhenAskedAndRemembersItsFolder) {
  const GPathName folder(GString(dir.string().c_str(), GEncoding::UTF8()));
  // No preference file exists in the folder yet, so this call must write nothing.
  GStringTables::DumpIfRequestedIn(folder, GString("Zoreza"));
  EXPECT_FALSE(fs::exists(dir / "StringFiles"));
  {
    GPrefFileModule prefs(pathOf("MorlaneStringFiles.prefs"), GEncoding::Unicode());
    // An unrelated entry is enough: the request needs no particular key.
    prefs.SetValue(GBuffer("General"), GBuffer("Other"), GString("x"));
    prefs.Save();
  }
  GStringTables::DumpIfRequestedIn(folder, GString("Zoreza"));
  ASSERT_TRUE(fs::exists(dir / "StringFiles"));
  int runs = 0, enUS = 0;
  for (const auto& run : fs::directory_iterator(dir / "StringFiles")) {
    ++runs;
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix. The rest of the name varies from run to run.
    EXPECT_EQ(run.path().filename().string().rfind("strings from run Zoreza UTC_", 0), 0u);
    for (const auto& file : fs::directory_iterator(run.path()))
      enUS += file.path().filename().string().find("__StringFile_enUS_") == 0;
  }
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(enUS, 1);
  // Read again from disk, since the dump itself has added its output folder to the file.
  GPrefFileModule back(pathOf("MorlaneStringFiles.prefs"), nullptr);
  EXPECT_EQ(utf8(back.GetValue(GBuffer("General"), GBuffer("OutputFolder"))), dir.string());
}

}  // namespace
}  // namespace foundation
