// The embedded-design folder's utilities: the files test and the removal
// that takes the files directly inside and nothing below or behind a link.
#include "defaults/folder_utilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testkit/scratch_folder.h"

namespace {
namespace folder_utilities_test {

namespace fs = std::filesystem;
using defaults::isFolderWithoutFiles;
using defaults::removeFolderWithFiles;

// Checks the files test and the removal against real entries on disk. gtest builds a new fixture
// for each test: the member initialisers obtain the scratch folder first, then SetUp creates
// EMB00001 in it. emb is computed from folder, so it must stay declared after it. TearDown deletes
// the scratch folder with all its content, so whatever a test expects to survive the removal still
// has to be placed under folder.
class FolderUtilities : public ::testing::Test {
 protected:
  fs::path folder = testkit::testScratchFolder("folderutil-");
  fs::path emb = folder / "EMB00001";
  void SetUp() override { fs::create_directory(emb); }
  void TearDown() override { fs::remove_all(folder); }
  static void touch(const fs::path& path) { std::ofstream(path) << "x"; }
};

TEST_F(FolderUtilities, OnlyFilesCountAndTrailingSeparatorsAreIgnored) {
  EXPECT_TRUE(isFolderWithoutFiles(emb.string()));
  fs::create_directory(emb / "sub");
  touch(emb / "sub" / "deep.txt");
  EXPECT_TRUE(isFolderWithoutFiles(emb.string())) << "folders inside are not files";
  EXPECT_TRUE(isFolderWithoutFiles((folder / "missing").string()));
  touch(emb / "BOX.XRQ");
  // The endings are nothing, one slash, two backslashes and a slash, backslash, slash mix; each
  // spelling must still find BOX.XRQ.
  for (const std::string& path : {emb.string(), emb.string() + "/", emb.string() + "\\\\", emb.string() + "/\\/"})
    EXPECT_FALSE(isFolderWithoutFiles(path)) << path;
  // A link inside is an entry of its own, a file for this test.
  fs::remove(emb / "BOX.XRQ");
  // The target is never created, so a test that followed the link would find nothing and report no
  // files.
  fs::create_symlink(folder / "nowhere", emb / "link");
  EXPECT_FALSE(isFolderWithoutFiles(emb.string()));
}

TEST_F(FolderUtilities, RemovalTakesTheFilesAndTheEmptiedFolder) {
  touch(emb / "A.XRQ");
  touch(emb / "b.jpg");
  removeFolderWithFiles(emb.string() + "/");
  EXPECT_FALSE(fs::exists(emb));
}

TEST_F(FolderUtilities, RemovalNeitherRecursesNorFollowsLinks) {
  const fs::path outside = folder / "outside";
  fs::create_directory(outside);
  touch(outside / "keep.txt");
  touch(emb / "A.XRQ");
  fs::create_symlink(outside / "keep.txt", emb / "file-link");
  fs::create_directory_symlink(outside, emb / "folder-link");
  fs::create_directory(emb / "sub");
  touch(emb / "sub" / "kept.txt");
  touch(emb / "odd\\name");  // would read as a path below the folder
  removeFolderWithFiles(emb.string());
  EXPECT_TRUE(fs::exists(emb / "sub" / "kept.txt"));
  EXPECT_TRUE(fs::exists(emb)) << "a folder with sub-folders stays";
  EXPECT_FALSE(fs::exists(emb / "A.XRQ"));
  // is_symlink looks at the entry itself, while exists would follow it and answer for the target.
  EXPECT_FALSE(fs::is_symlink(emb / "file-link"));
  EXPECT_FALSE(fs::is_symlink(emb / "folder-link"));
  EXPECT_TRUE(fs::exists(emb / "odd\\name"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(FolderUtilities, APathOfSeparatorsAloneNamesNoFolder) {
  // Once the separators are stripped nothing is left, and that must not turn into the root or the
  // current folder.
  for (const char* path : {"", "/", "\\", "//\\"}) {
    EXPECT_TRUE(isFolderWithoutFiles(path)) << path;
    removeFolderWithFiles(path);  // must touch nothing
  }
  EXPECT_TRUE(fs::exists(folder));
}

}  // namespace folder_utilities_test
}  // namespace
