#include "pal/native_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "pal/file_api.h"
#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
namespace native_path_test {

class NativePath : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-np-");
    fs::create_directories(dir);
    oldRoot = pal::driveRoot();
    pal::setDriveRoot(dir.string());
  }
  void TearDown() override {
    pal::setDriveRoot(oldRoot);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string oldRoot;
};

TEST_F(NativePath, DriveLettersMapUnderTheRootAndNativePathsStay) {
  const std::string root = dir.string();
  struct Case {
    const char* text;
    std::string native;
  } cases[] = {
      {"C:\\Ovra\\Trevan\\Common", root + "/c/Ovra/Trevan/Common"},
      {"d:/data/x.xrq", root + "/d/data/x.xrq"},
      {"C:", root + "/c/"},
      {"C:rel\\a", root + "/c/rel/a"},
      {"/home/u/box.xrq", "/home/u/box.xrq"},
      {"\\home\\u\\box.xrq", "/home/u/box.xrq"},
      {".\\sub\\f.txt", "./sub/f.txt"},
      {"", ""},
      // ".." at a drive's root stays at the root, as on Windows.
      {"C:\\..\\..\\X", root + "/c/X"},
      {"c:/a/b/../../../../etc/passwd", root + "/c/etc/passwd"},
      {"C:..\\x", root + "/c/x"},
      {"C:\\Ovra\\.\\Common\\..\\Trevan\\", root + "/c/Ovra/Trevan/"},
  };
  for (const auto& c : cases) EXPECT_EQ(pal::nativePath(c.text), c.native) << c.text;
}

// A program's path cannot reach a file beside the drive root.
TEST_F(NativePath, DotDotNeverLeadsOutOfTheDriveRoot) {
  pal::setDriveRoot((dir / "drives").string());
  fs::create_directories(dir / "drives" / "c");
  std::ofstream(dir / "secret.txt") << "outside";
  EXPECT_EQ(pal::CreateFile("C:\\..\\..\\secret.txt", pal::GENERIC_READ, 0, pal::OPEN_EXISTING, 0),
            pal::INVALID_HANDLE_VALUE);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_NOT_FOUND);
  pal::HANDLE h = pal::CreateFile("C:\\..\\made.txt", pal::GENERIC_WRITE, 0, pal::CREATE_ALWAYS, 0);
  ASSERT_NE(h, pal::INVALID_HANDLE_VALUE);
  EXPECT_TRUE(pal::CloseHandle(h));
  EXPECT_TRUE(fs::exists(dir / "drives" / "c" / "made.txt"));
}

TEST_F(NativePath, MissingNamesResolveCaseInsensitivelyElementByElement) {
  fs::create_directories(dir / "c" / "Ovra" / "Common");
  std::ofstream(dir / "c" / "Ovra" / "Common" / "Menu.Txt") << "x";
  EXPECT_EQ(pal::resolveNativePath("C:\\OVRA\\common\\MENU.TXT"), (dir / "c/Ovra/Common/Menu.Txt").string());
  // A new file in an existing folder keeps its own name; its folder is found.
  EXPECT_EQ(pal::resolveNativePath("C:\\ovra\\COMMON\\New.txt"), (dir / "c/Ovra/Common/New.txt").string());
  // Below a missing folder nothing more is looked up.
  EXPECT_EQ(pal::resolveNativePath("C:\\ovra\\nothere\\menu.txt"), (dir / "c/Ovra/nothere/menu.txt").string());
  // An exact name wins over other spellings.
  std::ofstream(dir / "c" / "Ovra" / "Common" / "menu.txt") << "y";
  EXPECT_EQ(pal::resolveNativePath("C:\\Ovra\\Common\\menu.txt"), (dir / "c/Ovra/Common/menu.txt").string());
}

// Names that only full case folding matches (the Kelvin sign folds to "k",
// "ß" to "ss") besides plain ASCII ones; the first in byte order of several.
TEST_F(NativePath, CaseFoldingMatchesBeyondAscii) {
  const fs::path folder = dir / "c" / "Fold";
  fs::create_directories(folder);
  for (const char* name : {"\u212Aey.txt", "STRA\u00DFE.dat", "Plain.TXT", "plain.Txt"}) std::ofstream(folder / name) << "x";
  struct Case {
    const char* asked;
    const char* found;
  } cases[] = {
      {"C:\\fold\\key.txt", "\u212Aey.txt"},
      {"C:\\fold\\strasse.DAT", "STRA\u00DFE.dat"},
      {"C:\\fold\\PLAIN.txt", "Plain.TXT"},
  };
  for (const Case& c : cases) EXPECT_EQ(pal::resolveNativePath(c.asked), (folder / c.found).string()) << c.asked;
  EXPECT_TRUE(pal::sameNameNoCase("\u212A", "k"));
  EXPECT_FALSE(pal::sameNameNoCase("k", "x"));
}

// A folder read once is not read again while it is unchanged, but a name
// added or taken away since is seen at once, also in a folder that had not
// changed for a while.
TEST_F(NativePath, ChangedFoldersAreListedAgain) {
  const fs::path folder = dir / "c" / "Old";
  fs::create_directories(folder);
  std::ofstream(folder / "First.txt") << "x";
  // Kept listings are of folders unchanged for a while.
  const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); };
  settle();
  EXPECT_EQ(pal::resolveNativePath("C:\\Old\\FIRST.TXT"), (folder / "First.txt").string());
  EXPECT_EQ(pal::resolveNativePath("C:\\Old\\SECOND.TXT"), (folder / "SECOND.TXT").string());
  std::ofstream(folder / "Second.txt") << "y";
  EXPECT_EQ(pal::resolveNativePath("C:\\Old\\SECOND.TXT"), (folder / "Second.txt").string());
  settle();
  fs::remove(folder / "First.txt");
  EXPECT_EQ(pal::resolveNativePath("C:\\Old\\FIRST.TXT"), (folder / "FIRST.TXT").string());
  // A folder made again under the same name is another folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "Third.txt") << "z";
  settle();
  EXPECT_EQ(pal::resolveNativePath("C:\\Old\\third.txt"), (folder / "Third.txt").string());
}

TEST_F(NativePath, FileCallsUseTheResolution) {
  fs::create_directories(dir / "c" / "Data");
  std::ofstream(dir / "c" / "Data" / "Box.XRQ") << "abc";
  pal::HANDLE h = pal::CreateFile("c:/data/box.xrq", pal::GENERIC_READ, 0, pal::OPEN_EXISTING, 0);
  ASSERT_NE(h, pal::INVALID_HANDLE_VALUE);
  char buf[8] = {};
  pal::DWORD got = 0;
  EXPECT_TRUE(pal::ReadFile(h, buf, sizeof buf, &got));
  EXPECT_EQ(std::string(buf, got), "abc");
  EXPECT_TRUE(pal::CloseHandle(h));
  EXPECT_FALSE(pal::CloseHandle(h));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_HANDLE);

  EXPECT_EQ(pal::CreateFile("C:\\Data\\none.xrq", pal::GENERIC_READ, 0, pal::OPEN_EXISTING, 0), pal::INVALID_HANDLE_VALUE);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(pal::CreateFile("C:\\NoDir\\none.xrq", pal::GENERIC_WRITE, 0, pal::CREATE_ALWAYS, 0), pal::INVALID_HANDLE_VALUE);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(pal::CreateFile("C:\\Data\\BOX.xrq", pal::GENERIC_WRITE, 0, pal::CREATE_NEW, 0), pal::INVALID_HANDLE_VALUE);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_EXISTS);
}

}  // namespace native_path_test
}  // namespace
