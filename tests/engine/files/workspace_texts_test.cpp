/*
 * Checks how the texts of a workspace reach UTF-8 and how files embedded in a workspace are
 * written to a folder. In the first half a workspace is built in memory, settle() opens it and
 * fills the converter from its code page and stored texts, and readItems() then yields the
 * converted items. The order matters, since the items are read through the settled converter. In
 * the second half writeOut() opens a workspace with a list of embedded files, and the tests
 * compare the returned count and the status with what is on disk.
 */
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "stream_fixture.h"

#include "engine/files/bridge_tables.h"
#include "engine/files/text_encoding.h"

namespace streamtest {
namespace {
namespace workspace_texts_test {

using testkit::ItemStreamBuilder;
using testkit::Piece;

// Stored variables with TYPES.CODEPG (a group of one member).
testkit::SectionSpec codePageVariables(float codePage) {
  // The group record announces one member, so the CODEPG that follows belongs to TYPES. SIZE
  // stands in front so that the lookup has to pass another variable first.
  return testkit::piecesSection(14, {testkit::storedNumber("SIZE", 3.0f), testkit::storedGroup("TYPES.", 1),
                                     testkit::storedNumber("CODEPG", codePage)});
}

class CodePageTest : public StreamTest {
 protected:
  // The system code page is a global setting, so it goes back to 0 before another test can see it.
  void TearDown() override {
    engine::setSystemCodePage(0);
    StreamTest::TearDown();
  }
  // Opens a workspace and settles its code page.
  void settle(std::vector<testkit::SectionSpec> sections, std::int16_t version,
              engine::RestoreOptions* options = nullptr) {
    ASSERT_TRUE(open(testkit::writeWorkspace(std::move(sections), 1100, version))) << status();
    engine::initCodePageConverter(converter);
    engine::readWorkspaceCodePage(converter, *fl, *wf, options);
  }
};

TEST_F(CodePageTest, OlderFilesAreConvertedFromTheirCodePage) {
  ItemStreamBuilder b;
  // 0xE9 is é in code page 1252, and its UTF-8 form is the two bytes C3 A9.
  b.text(0, 0, 0, "caf\xE9");
  settle({b.section(), codePageVariables(1252)}, 22009);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(converter.codePage, 1252);
  EXPECT_EQ(converter.formatVersion, 22009);
  readItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(engine::stringToStd(item<engine::TextItem>(0).text), "caf\xC3\xA9");

  restart();
  // 65001 is the number for UTF-8 itself, so the byte is handed on unchanged.
  settle({b.section(), codePageVariables(65001)}, 22009);
  readItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(engine::stringToStd(item<engine::TextItem>(0).text), "caf\xE9");
}

TEST_F(CodePageTest, MissingZeroOrUnknownCodePagesFallBackToTheSystemSetting) {
  // Converting 1.0e20f or NaN to an int is undefined in C++, so the stored number has to be
  // checked while it is still a float.
  engine::setSystemCodePage(1250);
  // Numbers past any int (and NaN) name no code page either.
  for (float stored : {0.0f, 12345.0f, 1.0e20f, -1.0e20f, std::numeric_limits<float>::quiet_NaN()}) {
    restart();
    engine::setSystemCodePage(1250);
    settle({ItemStreamBuilder().section(), codePageVariables(stored)}, 22009);
    EXPECT_EQ(converter.codePage, 1250) << stored;
  }
  restart();
  settle({ItemStreamBuilder().section()}, 22009);  // no stored variables at all
  EXPECT_EQ(status(), "");
  // The setting is not made again after the last restart, so the expected value is whatever
  // systemCodePage() now gives, not 1250.
  EXPECT_EQ(converter.codePage, static_cast<std::int32_t>(engine::systemCodePage()));
}

TEST_F(CodePageTest, ASecondOneUpTakesTheCachedCodePage) {
  engine::RestoreOptions options;
  settle({ItemStreamBuilder().section(), codePageVariables(1252)}, 22009, &options);
  EXPECT_EQ(options.cachedCodePage, 1252);
  options.designName = "ONEUP2";
  options.oneUps.push_back({"ONEUP2", 0});
  // The cache is given a number other than the 1252 stored in the file, so the result shows which
  // of the two was used.
  options.cachedCodePage = 1251;
  restart();
  settle({ItemStreamBuilder().section(), codePageVariables(1252)}, 22009, &options);
  EXPECT_EQ(converter.codePage, 1251);
}

// The treatment changes between versions 22009 and 22010: the first converts from the code page,
// the second takes a stored form and leaves a text without one as it is.
TEST_F(CodePageTest, LaterFilesTakeTheStoredUtf8FormsOfTheirTexts) {
  ItemStreamBuilder b;
  b.text(0, 0, 0, "\xE9t\xE9").text(0, 0, 0, "caf\xE9");
  // Only the first record belongs to a text here, and key1 ties it to the place where that text's
  // record ends. The other two have an unknown type and an empty text.
  auto texts = [](std::int32_t key1) {
    return testkit::piecesSection(
        33, {testkit::storedTextRecord(16, "\xC3\xA9t\xC3\xA9", key1, 254),
             testkit::storedTextRecord(99, "ignored", 1, 2), testkit::storedTextRecord(19, "", 5, 6)});
  };
  // Where the first text record ends: the same layout read once with another key.
  settle({b.section(), codePageVariables(1252), texts(0)}, 22010);
  readItems();
  ASSERT_EQ(items.size(), 2u);
  // The key is a 32-bit field whatever its value, so changing it moves nothing and the position
  // measured in the first pass still holds in the second.
  const std::int32_t firstEnd = state->streamStart + 11 + 3;  // a TEXT record of three characters

  restart();
  settle({b.section(), codePageVariables(1252), texts(firstEnd)}, 22010);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(converter.storedTexts.count(99), 0u);

  readItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(engine::stringToStd(item<engine::TextItem>(0).text), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(engine::stringToStd(item<engine::TextItem>(1).text), "caf\xE9");  // no stored form
}

TEST_F(CodePageTest, StoredTextsTooLongForTheirLimitOrSectionAreCorrupt) {
  const std::vector<Piece> bad[] = {
      {testkit::storedTextRecord(16, std::string(4096, 'x'), 1, 1)},
      {[](testkit::IcodeWriter& w) {  // a length that runs past the section
         // Type 16, a length of 500 and two keys, followed by only 10 bytes of text.
         w.placeRecord(testkit::RecordBytes{}.i16(16).i32(500).i32(1).i32(1).bytes);
         w.placeRun(std::vector<std::uint8_t>(10, 'y'));
       }},
  };
  for (const auto& pieces : bad) {
    restart();
    settle({ItemStreamBuilder().section(), codePageVariables(1252), testkit::piecesSection(33, pieces)}, 22010);
    EXPECT_EQ(status(), "NICODW");
  }
}

class EmbeddedFilesTest : public StreamTest {
 protected:
  void SetUp() override {
    StreamTest::SetUp();
    // The random number gives each test a folder of its own. The output folder lies one level
    // below root, so a file written to its parent would still be found and removed.
    root = std::filesystem::temp_directory_path() / ("zoreza_stream_" + std::to_string(std::random_device{}()));
    folder = root / "out";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    StreamTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // Returns how many files were written. The open is only EXPECTed, so a failure is recorded and
  // the call goes on.
  int writeOut(std::vector<Piece> files) {
    EXPECT_TRUE(open(testkit::writeWorkspace({ItemStreamBuilder().section(), testkit::piecesSection(22, files)})));
    return engine::readExternalFileList(folder.string(), *fl, *wf, converter);
  }
  static std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::filesystem::path root, folder;
};

TEST_F(EmbeddedFilesTest, PlainNamesAreWrittenIntoTheFolder) {
  const std::string big(3000, 'q');  // runs over page ends
  // SCREEN: names a device and not a file, so it is passed over and two of the three entries
  // count.
  EXPECT_EQ(writeOut({testkit::embeddedFile("SCREEN:", "device"), testkit::embeddedFile("die.txt", big),
                      testkit::embeddedFile("note.dat", "hello")}),
            2);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(contents(folder / "die.txt"), big);
  EXPECT_EQ(contents(folder / "note.dat"), "hello");
}

TEST_F(EmbeddedFilesTest, NamesThatLeadOutOfTheFolderAreNeverWritten) {
  // The names cover steps to the parent with either slash, a subfolder, a drive prefix, the two
  // dot names, a control character, an absolute path and a device.
  const char* names[] = {"../escape.txt", "..\\escape.txt", "sub/inner.txt", "C:escape.txt", "..",
                         ".", "bad\x01name", "/tmp/abs.txt", "TTY"};
  std::vector<Piece> files;
  for (const char* n : names) files.push_back(testkit::embeddedFile(n, "x"));
  // This file comes last, so it is written only if the contents of each refused entry before it
  // are stepped over correctly.
  files.push_back(testkit::embeddedFile("kept.txt", "ok"));
  EXPECT_EQ(writeOut(files), 1);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(contents(folder / "kept.txt"), "ok");
  // Only the kept file exists, in the folder and beside it.
  size_t count = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) count += e.is_regular_file();
  EXPECT_EQ(count, 1u);
  // An absolute path would land outside root, where the count above cannot see it, so the name
  // check is asked directly as well.
  for (const char* n : names) EXPECT_FALSE(engine::isSafeEmbeddedName(n)) << n;
}

TEST_F(EmbeddedFilesTest, ALinkInTheFolderIsNeitherFollowedNorReplaced) {
  const auto outside = root / "outside.txt";
  std::ofstream(outside) << "keep";
  std::filesystem::create_symlink(outside, folder / "die.txt");
  // An ordinary old file is replaced while the link is passed over, so the count is 1.
  std::ofstream(folder / "note.dat") << "old";
  EXPECT_EQ(writeOut({testkit::embeddedFile("die.txt", "new"), testkit::embeddedFile("note.dat", "fresh")}), 1);
  EXPECT_EQ(contents(outside), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "die.txt"));
  EXPECT_EQ(contents(folder / "note.dat"), "fresh");
}

TEST_F(EmbeddedFilesTest, ASizeBeyondTheSectionIsCorrupt) {
  EXPECT_EQ(writeOut({[](testkit::IcodeWriter& w) {
              // The size field promises 100000 bytes and 5 follow. The reading has to stop without
              // leaving a partial a.txt behind.
              w.placeRun(testkit::RecordBytes{}.text("a.txt").u8(0).i32(100000).text("short").bytes);
            }}),
            0);
  EXPECT_EQ(status(), "NICODW");
  EXPECT_FALSE(std::filesystem::exists(folder / "a.txt"));
}

}  // namespace workspace_texts_test
}  // namespace
}  // namespace streamtest
