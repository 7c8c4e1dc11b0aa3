/*
 * Checks how a folder and a name are joined, which names are looked up through the search list,
 * and how that list is built from a setting. The list is state shared by the whole process, so the
 * tests that touch it run in fixtures that empty it before and after each test. A lookup considers
 * the entries of the requested kind in list order. A name that cannot be searched for is tested as
 * it stands instead.
 */
#include "platform/search_path.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "pal/native_path.h"
#include "pal/registry.h"
#include "platform/win_files.h"
#include "unit_fixture.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
namespace search_path_test {

TEST(SearchPath, JoiningFollowsTheFolderKind) {
  struct Case {
    const char* folder;
    const char* name;
    const char* joined;
  };
  // A folder starting with "@" takes only the last part of the name, so "sub\box.xrq" loses its
  // "sub". Other folders keep the whole name and get a separator only if they lack one.
  const Case cases[] = {
      {"C:\\Lib", "box.xrq", "C:\\Lib\\box.xrq"},
      {"C:\\Lib\\", "sub\\box.xrq", "C:\\Lib\\sub\\box.xrq"},
      {"@DEV", "sub\\box.xrq", "@DEV:box.xrq"},
      {"@DEV:", "box.xrq", "@DEV:box.xrq"},
      {"eri://Repo/Folder", "box.xrq", "eri://Repo/Folder/box.xrq"},
      {"eri://Repo/Folder/", "box.xrq", "eri://Repo/Folder/box.xrq"},
      {"", "box.xrq", "box.xrq"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so a join that appended instead of replacing would show.
    std::string out = "junk";
    joinSearchPath(c.folder, c.name, out);
    EXPECT_EQ(out, c.joined) << c.folder << " + " << c.name;
  }
}

TEST(SearchPath, OnlyPlainRelativeNamesAreSearched) {
  for (const char* name : {"box.xrq", "sub\\box.xrq", "sub/box.xrq", ".\\box.xrq", "a"})
    EXPECT_TRUE(isSearchableName(name)) << name;
  // A drive, a leading separator, one of several special first characters or a URL scheme in
  // either case rules a name out.
  for (const char* name : {"", "C:\\box.xrq", "c:box.xrq", "\\box.xrq", "/home/u/box.xrq", "=box", "@DEV:box",
                           "*", ":x", "[x]", "^x", "HTTP://host/box", "https://host/box", "eri://Repo/box"})
    EXPECT_FALSE(isSearchableName(name)) << name;
  EXPECT_FALSE(isSearchableName(nullptr));
}

// The base fixture restores the current folder after each test, so tests here may change it
// freely.
class SearchPathFiles : public unit_test::TempFolderTest {};

TEST_F(SearchPathFiles, FindsTheFirstExistingFileAmongEntriesOfOneKind) {
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  unit_test::spit(dir / "a" / "prog.txt", "");
  unit_test::spit(dir / "b" / "prog.txt", "");
  unit_test::spit(dir / "b" / "menu.txt", "");
  std::string a = path("a") + "\\", b = path("b") + "\\";
  // Folder a also serves texts but stands after b, so prog.txt, present in both, is found in b as
  // a text and in a as a program.
  setSearchPath({{a, "", kSearchProgram, 0}, {b, "", kSearchText, 0}, {a, "", kSearchText, 0}});
  std::string out;
  EXPECT_TRUE(findFileAlongSearchPath("prog.txt", kSearchText, out));
  EXPECT_EQ(out, toBackslashes(path("b")) + "\\prog.txt");
  EXPECT_TRUE(findFileAlongSearchPath("prog.txt", kSearchProgram, out));
  EXPECT_EQ(out, toBackslashes(path("a")) + "\\prog.txt");
  // menu.txt exists only in b, which has no program entry. A miss also clears the path left by the
  // previous hit.
  EXPECT_FALSE(findFileAlongSearchPath("menu.txt", kSearchProgram, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(findFileAlongSearchPath("none.txt", kSearchWorkspace, out));
}

TEST_F(SearchPathFiles, NamesThatAreNotSearchableAreTestedThemselves) {
  // The drive root is global and the fixture does not reset it, so the test puts it back itself.
  std::string savedRoot = pal::driveRoot();
  pal::setDriveRoot(path("drives"));
  fs::create_directories(dir / "drives" / "c");
  fs::create_directories(dir / "lib");
  unit_test::spit(dir / "drives" / "c" / "x.txt", "");
  unit_test::spit(dir / "=eq", "");
  unit_test::spit(dir / "lib" / "=eq", "");
  fs::current_path(dir);
  setSearchPath({{path("lib") + "\\", "", kSearchText, 0}});
  std::string out;
  EXPECT_TRUE(findFileAlongSearchPath("C:\\x.txt", kSearchText, out));
  EXPECT_EQ(out, "C:\\x.txt");
  // Found as it stands in the current folder, never joined to an entry.
  EXPECT_TRUE(findFileAlongSearchPath("=eq", kSearchText, out));
  EXPECT_EQ(out, "=eq");
  // The copy in lib still exists, so a miss now proves that the entry was not consulted.
  fs::remove(dir / "=eq");
  EXPECT_FALSE(findFileAlongSearchPath("=eq", kSearchText, out));
  // With the list empty, even a plain name is only tested as it stands.
  setSearchPath({});
  fs::current_path(dir / "lib");
  EXPECT_TRUE(findFileAlongSearchPath("=eq", kSearchText, out));
  pal::setDriveRoot(savedRoot);
}

TEST_F(SearchPathFiles, LocalFileKindNormalisesTheName) {
  // Joining an empty name leaves a separator at the end. The call rewrites its argument, dropping
  // that separator and turning slashes into backslashes.
  std::string folder = path("") ;
  EXPECT_EQ(localFileKind(folder), kTargetDiskFile);
  EXPECT_EQ(folder, toBackslashes(dir.string()));
  std::string missing = path("missing");
  EXPECT_EQ(localFileKind(missing), kTargetNone);
}

class SearchPathSetting : public unit_test::TempFolderTest {
 protected:
  void SetUp() override {
    // Must come first, because path() builds on the folder it creates.
    unit_test::TempFolderTest::SetUp();
    pal::setRegistryFiles(path("user.json"), path("machine.json"), path("overlay.json"));
    ::unsetenv("ZRZTEST_SEARCH");
  }
  void TearDown() override {
    ::unsetenv("ZRZTEST_SEARCH");
    unit_test::TempFolderTest::TearDown();
  }
  static std::vector<SearchPathEntry> thrice(const std::string& folder) {
    return {{folder, "", kSearchProgram, 0}, {folder, "", kSearchText, 0}, {folder, "", kSearchWorkspace, 0}};
  }
  static std::vector<SearchPathEntry> concat(std::initializer_list<std::vector<SearchPathEntry>> parts) {
    std::vector<SearchPathEntry> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
};

TEST_F(SearchPathSetting, EveryUsableFolderServesThreeKinds) {
  ::setenv("ZRZTEST_SEARCH", "D:\\A;;https://host/lib;D:\\B\\", 1);
  // Splitting keeps empty parts and URLs; they are dropped only when the list is built.
  EXPECT_EQ(searchFoldersFromSetting("ZRZTEST_SEARCH"),
            (std::vector<std::string>{"D:\\A", "", "https://host/lib", "D:\\B\\"}));
  buildSearchPath("ZRZTEST_SEARCH");
  EXPECT_EQ(getSearchPath(), concat({thrice(".\\"), thrice("D:\\A\\"), thrice("D:\\B\\\\")}));
}

TEST_F(SearchPathSetting, AnUnsetSettingGivesTheDefaultFolder) {
  buildSearchPath("ZRZTEST_SEARCH");
  // The current folder comes first here too, ahead of the default.
  EXPECT_EQ(getSearchPath(), concat({thrice(".\\"), thrice("C:\\Ovra\\Trevan\\Common\\")}));
  addSearchPathEntry(kSearchLibrary, "L:\\");
  EXPECT_EQ(getSearchPath().back(), (SearchPathEntry{"L:\\", "", kSearchLibrary, 0}));
}

}  // namespace search_path_test
}  // namespace
