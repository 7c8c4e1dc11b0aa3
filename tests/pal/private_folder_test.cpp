/*
 * Checks on a real scratch directory that a private folder is made only where nothing exists yet,
 * and that the PrivateFolder filled at creation then serves to inspect and remove it. The second
 * test swaps the directory for a symlink and expects those calls to refuse it.
 */
#include "pal/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "testkit/scratch_folder.h"

namespace pal {
namespace {
namespace private_folder_test {

namespace fs = std::filesystem;

TEST(PrivateFolder, IsMadeOnceWithOwnerOnlyAccess) {
  const fs::path root = testkit::testScratchFolder("zrz-private-");
  PrivateFolder folder;
  ASSERT_TRUE(createPrivateFolder((root / "A").string(), folder));
  struct stat st {};
  ASSERT_EQ(::stat(folder.path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  PrivateFolder again;
  EXPECT_FALSE(createPrivateFolder((root / "A").string(), again));
  EXPECT_TRUE(again.path.empty());
  EXPECT_FALSE(privateFolderHasEntries(folder));
  std::ofstream(root / "A" / "f") << "x";
  EXPECT_TRUE(privateFolderHasEntries(folder));
  // The folder still holds f, so removal has to take the contents along.
  EXPECT_TRUE(removePrivateFolder(folder));
  EXPECT_FALSE(fs::exists(root / "A"));
  fs::remove_all(root);
}

TEST(PrivateFolder, ALinkPutInItsPlaceIsNotFollowed) {
  const fs::path root = testkit::testScratchFolder("zrz-private-");
  PrivateFolder folder;
  ASSERT_TRUE(createPrivateFolder((root / "A").string(), folder));
  fs::create_directory(root / "target");
  std::ofstream(root / "target" / "keep") << "x";
  // A is still empty, as fs::remove requires, and its name must be free for the link.
  fs::remove(root / "A");
  fs::create_directory_symlink(root / "target", root / "A");
  // The target holds keep, so true here would mean the link was followed.
  EXPECT_FALSE(privateFolderHasEntries(folder));
  EXPECT_FALSE(removePrivateFolder(folder));
  EXPECT_TRUE(fs::exists(root / "target" / "keep"));
  fs::remove_all(root);
}

}  // namespace private_folder_test
}  // namespace
}  // namespace pal
