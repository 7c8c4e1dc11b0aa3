/*
 * Writes files into a scratch folder, both in one call and in the steps begin, write and commit,
 * and checks contents, permissions and remaining names afterwards. New content takes the file's
 * name at the commit; a record that is abandoned or destroyed before that leaves the old file
 * whole. Refused writes are checked twice, by the last error and by what is then found on disk.
 */
#include "pal/folder_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
namespace folder_file_test {

using testkit::readWholeFile;

class FolderFile : public ::testing::Test {
 protected:
  void SetUp() override { dir = testkit::testScratchFolder("zoreza-folderfile-"); }
  void TearDown() override { fs::remove_all(dir); }
  // The name goes on as a std::string and the text with its length, so a zero byte in either
  // reaches pal and does not end it early.
  pal::BOOL write(const std::string& name, const std::string& text) {
    return pal::writeFileInFolder(dir.string(), name, text.data(), static_cast<pal::DWORD>(text.size()));
  }
  // The names in the folder, sorted; temporary files would show here.
  std::string entries() const {
    // A folder is listed in no fixed order, so the set sorts the names. A folder holding b and a
    // gives "a;b;", and the contents of subfolders do not show.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    std::string out;
    for (const auto& n : names) out += n + ";";
    return out;
  }
  fs::path dir;
};

TEST_F(FolderFile, WritesNewFilesAndReplacesOldOnesWhole) {
  ASSERT_TRUE(write("die.dxf", "first contents, rather long"));
  EXPECT_EQ(readWholeFile(dir / "die.dxf"), "first contents, rather long");
  // 0640 is not what a new file usually gets, so finding it after the next write shows that the
  // replacement took over the old file's permissions.
  fs::permissions(dir / "die.dxf", fs::perms(0640));
  // The second text is shorter than the first, so an overwrite that did not cut the file would
  // leave the old tail behind.
  ASSERT_TRUE(write("die.dxf", "second"));
  EXPECT_EQ(readWholeFile(dir / "die.dxf"), "second");
  EXPECT_EQ(fs::status(dir / "die.dxf").permissions(), fs::perms(0640));
  // Another spelling of an existing name replaces that file, as the engine's
  // case-insensitive paths would find it.
  ASSERT_TRUE(write("DIE.DXF", "third"));
  EXPECT_EQ(readWholeFile(dir / "die.dxf"), "third");
  EXPECT_EQ(entries(), "die.dxf;");
}

TEST_F(FolderFile, TheOldFileStaysWholeUntilTheNewOneIsComplete) {
  std::ofstream(dir / "logo.dxf") << "old logo";
  {
    pal::FolderFileWrite w;
    ASSERT_TRUE(pal::beginFolderFile(w, dir.string(), "logo.dxf"));
    ASSERT_TRUE(pal::writeFolderFile(w, "new", 3));
    EXPECT_EQ(readWholeFile(dir / "logo.dxf"), "old logo");  // not truncated while writing
    pal::abandonFolderFile(w);
  }
  EXPECT_EQ(readWholeFile(dir / "logo.dxf"), "old logo");
  {
    pal::FolderFileWrite w;  // dropped without a commit
    ASSERT_TRUE(pal::beginFolderFile(w, dir.string(), "logo.dxf"));
    ASSERT_TRUE(pal::writeFolderFile(w, "new", 3));
  }
  EXPECT_EQ(readWholeFile(dir / "logo.dxf"), "old logo");
  EXPECT_EQ(entries(), "logo.dxf;");  // no temporary file left behind

  pal::FolderFileWrite w;
  ASSERT_TRUE(pal::beginFolderFile(w, dir.string(), "logo.dxf"));
  // Several writes add up in call order: "new " and "logo" become "new logo".
  ASSERT_TRUE(pal::writeFolderFile(w, "new ", 4));
  ASSERT_TRUE(pal::writeFolderFile(w, "logo", 4));
  ASSERT_TRUE(pal::commitFolderFile(w));
  EXPECT_EQ(readWholeFile(dir / "logo.dxf"), "new logo");
  EXPECT_FALSE(pal::commitFolderFile(w));  // the record is finished
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_HANDLE);
}

// A link placed under the name would send the write anywhere the link points:
// it is refused and neither the link nor its target changes.
TEST_F(FolderFile, SymbolicLinksUnderTheNameAreRefusedNotFollowed) {
  fs::create_directories(dir / "out");
  std::ofstream(dir / "precious.txt") << "keep me";
  fs::create_symlink(dir / "precious.txt", dir / "out/link.dxf");
  // The case below asks for "cased.dxf". A search for the exact spelling would miss this link and
  // create a second file, so the name has to be matched without regard to case before the link
  // check.
  fs::create_symlink(dir / "precious.txt", dir / "out/Cased.DXF");
  // A check for existence follows links and answers no for this one, as if the name were free. The
  // link itself has to be looked at.
  fs::create_symlink(dir / "created-through-link", dir / "out/dangling.dxf");
  fs::create_directories(dir / "out/folder.dxf");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {
      {"link.dxf", "a link to an existing file"},
      {"cased.dxf", "a link met under another case of the name"},
      {"dangling.dxf", "a link to a file not yet made"},
      {"folder.dxf", "a folder"},
  };
  const std::string out = (dir / "out").string();
  for (const auto& c : cases) {
    // Clears the error of the previous case, which expects the same code and could otherwise pass
    // for this one.
    pal::SetLastError(0);
    EXPECT_FALSE(pal::writeFileInFolder(out, c.name, "evil", 4)) << c.why;
    EXPECT_EQ(pal::GetLastError(), pal::ERROR_ACCESS_DENIED) << c.why;
  }
  EXPECT_EQ(readWholeFile(dir / "precious.txt"), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir / "out/link.dxf"));
  EXPECT_FALSE(fs::exists(dir / "created-through-link"));
  // The links lie in out and point to its parent, so a file made through one would show up here.
  EXPECT_EQ(entries(), "out;precious.txt;");
}

TEST_F(FolderFile, OnlyPlainNamesInsideAnExistingFolder) {
  // The backslash is refused as well, although "sub\x.dxf" would be a legal single file name on
  // Linux.
  for (const char* name : {"", ".", "..", "../up.dxf", "sub/x.dxf", "sub\\x.dxf"}) {
    pal::SetLastError(0);
    EXPECT_FALSE(write(name, "x")) << name;
    EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_NAME) << name;
  }
  // The length 3 keeps the zero byte in the name; read as a C string it would be just "a".
  EXPECT_FALSE(write(std::string("a\0b", 3), "x"));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_NAME);
  EXPECT_FALSE(pal::writeFileInFolder((dir / "missing").string(), "x.dxf", "x", 1));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(entries(), "");
  // "../up.dxf" would land beside the scratch folder, where entries() does not look.
  EXPECT_FALSE(fs::exists(dir.parent_path() / "up.dxf"));
}

}  // namespace folder_file_test
}  // namespace
