// Output files and spool files named from settings: a name never leaves its
// destination folder, an entry in the way is never followed, and a name is
// taken literally (no shell ever sees it).
#include "defaults/output_file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "defaults/output_destination_table.h"
#include "defaults/output_groups.h"
#include "defaults_fixture.h"
#include "pal/folder_file.h"

namespace defaults_test {
namespace {
namespace output_file_names_test {

using namespace defaults;

class OutputFileNames : public ::testing::Test {
 protected:
  fs::path folder = testkit::testScratchFolder("outnames-");
  WText dest() const { return W((folder / "out").string()); }
  void SetUp() override { fs::create_directory(folder / "out"); }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(OutputFileNames, NamesThatAreNotOnePlainElementAreRefused) {
  const WText refused[] = {
      u"", u".", u"..", u"../escape", u"..\\escape", u"/etc/passwd", u"C:\\Windows\\x", u"C:x",
      u"sub/name", u"a\\b", u"*.prn", u"wh?t", u"a|b", u"a<b", u"a>b", u"quote\"d", u"line\nbreak",
      WText(u"nul\0in", 6)};
  for (const WText& name : refused) {
    std::string path = "unchanged";
    EXPECT_EQ(outputFileInFolder(dest(), name, u"prn", path), OutputNameStatus::kNotPlain) << U(name);
    EXPECT_EQ(path, "unchanged");
  }
  // An extension from a setting is held to the same rule.
  std::string path;
  EXPECT_EQ(outputFileInFolder(dest(), u"Box", u"./../x", path), OutputNameStatus::kNotPlain);
  EXPECT_EQ(outputFileInFolder(dest(), u"Box", u"prn/..", path), OutputNameStatus::kNotPlain);
  EXPECT_EQ(outputFileInFolder(WText(), u"Box", u"prn", path), OutputNameStatus::kNoFolder);
}

TEST_F(OutputFileNames, APlainNameIsTakenLiterallyInsideTheFolder) {
  // Shell syntax in a name is just characters of the file name.
  const WText name = u"Box $(touch pwned); rm -rf ~ `id` & 'x'";
  std::string path;
  ASSERT_EQ(outputFileInFolder(dest(), name, u".PRN", path), OutputNameStatus::kOk);
  EXPECT_EQ(path, U(dest()) + "\\" + U(name) + ".PRN");
  ASSERT_TRUE(pal::writeFileInFolder(U(dest()), U(name) + ".PRN", "data", 4));
  EXPECT_TRUE(fs::exists(folder / "out" / (U(name) + ".PRN")));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder / "out" / "pwned"));
  // Without an extension nothing is added; a folder given with its
  // separator gets no second one.
  ASSERT_EQ(outputFileInFolder(dest() + u"/", u"Box", WText(), path), OutputNameStatus::kOk);
  EXPECT_EQ(path, U(dest()) + "/Box");
}

TEST_F(OutputFileNames, AnEntryInTheWayMustBeAnOrdinaryFile) {
  const fs::path out = folder / "out";
  std::ofstream(out / "KEPT.PRN") << "old";
  std::ofstream(folder / "secret") << "outside";
  fs::create_symlink(folder / "secret", out / "LINK.PRN");
  fs::create_symlink(folder / "missing", out / "DANGLING.PRN");
  fs::create_directory(out / "DIR.PRN");
  std::string path;
  EXPECT_EQ(outputFileInFolder(dest(), u"KEPT", u"PRN", path), OutputNameStatus::kOk);
  for (const char16_t* name : {u"LINK", u"link", u"DANGLING", u"DIR"})
    EXPECT_EQ(outputFileInFolder(dest(), name, u"PRN", path), OutputNameStatus::kNotAFile) << U(name);
  EXPECT_EQ(testkit::readWholeFile(folder / "secret"), "outside");
}

TEST_F(OutputFileNames, FileGroupsAndDestinationsNameTheirFilesFromTheirSettings) {
  COutputFiles files;
  COutputFileInfo& counter = files.FileInfo(COutputFiles::kCounter);
  auto setText = [](CDefaultContainer& group, size_t row, const WText& value) {
    dynamic_cast<CTextDefault&>(*group.children[row]).valueText = value;
  };
  setText(counter, COutputFileInfo::kExtension, u"cnt");
  std::string path;
  // An empty "Directory" takes the caller's folder.
  ASSERT_EQ(outputFilePath(counter, u"BOX", dest(), path), OutputNameStatus::kOk);
  EXPECT_EQ(path, U(dest()) + "\\BOX.cnt");
  setText(counter, COutputFileInfo::kDirectory, W((folder / "elsewhere").string()));
  ASSERT_EQ(outputFilePath(counter, u"BOX", dest(), path), OutputNameStatus::kOk);
  EXPECT_EQ(path, (folder / "elsewhere").string() + "\\BOX.cnt");
  EXPECT_EQ(outputFilePath(counter, u"..\\BOX", dest(), path), OutputNameStatus::kNotPlain);

  COutputDestinationTable table;
  auto& destination = dynamic_cast<COutputDestinationItem&>(*table.AddItem(u"Laser"));
  ASSERT_EQ(spoolFilePath(destination, dest(), path), OutputNameStatus::kOk);
  EXPECT_EQ(path, U(dest()) + "\\Laser1.$$$");
  // A short name read from a defaults file cannot point outside the folder.
  setText(destination, COutputDestinationItem::kShortname, u"../../home/user/.profile");
  EXPECT_EQ(spoolFilePath(destination, dest(), path), OutputNameStatus::kNotPlain);
  auto& slashed = dynamic_cast<COutputDestinationItem&>(*table.AddItem(u"a/b c"));
  EXPECT_EQ(spoolFilePath(slashed, dest(), path), OutputNameStatus::kNotPlain);
}

}  // namespace output_file_names_test
}  // namespace
}  // namespace defaults_test
