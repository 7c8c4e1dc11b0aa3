/*
 * Checks wildcard matching, the splitting of paths, and the helpers that create, rename, move,
 * remove and probe files. The disk tests prepare files with the standard library in a scratch
 * folder, call a helper and then look at the disk again. They often reach a file by a name in
 * another case, because the helpers ignore case in names. The current folder, the print backend
 * and the last error are process-wide, so the tests reset them where they matter.
 */
#include "platform/win_files.h"

#include <gtest/gtest.h>

#include "pal/file_api.h"

#include <filesystem>
#include <fstream>

#include "pal/printing.h"
#include "pal/win_error.h"
#include "platform/os_file.h"
#include "platform/strings.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
namespace win_files_test {

TEST(Wildcards, SubstringWithoutWildcardsAndTheMatcherRules) {
  // The subject comes before the pattern. Both are upper-cased in full, so "straße" becomes
  // "STRASSE" and can match a pattern spelled with SS. A "?" stands for exactly one character,
  // which is why "R?ORT.TXT" fails at the "p".
  struct Case {
    const char* subject;
    const char* pattern;
    bool match;
  } cases[] = {
      {"Report.txt", "port", true},        // substring, not equality
      {"Report.txt", "*.TXT", true},
      {"Report.txt", "R?ORT.TXT", false},
      {"Report.txt", "R?PORT.*", true},
      {"straße.txt", "STRASSE*", true},     // full upper-casing on both sides
      {"a*b", "a*b", true},
      {"ab", "a*", true},
      {"abc", "a*c*", true},
      {"abc", "*d", false},
      {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesWildcard(c.subject, c.pattern), c.match) << c.subject << " ~ " << c.pattern;

  // Here the pattern comes first, the reverse of matchesWildcard.
  EXPECT_FALSE(wildcardMatch(u"?", u""));
  EXPECT_TRUE(wildcardMatch(u"*", u""));
  EXPECT_FALSE(wildcardMatch(u"**", u""));   // a star that is not last, at the end of the subject
  EXPECT_FALSE(wildcardMatch(u"a*b", u"a"));
  EXPECT_TRUE(wildcardMatch(u"a*", u"a"));
  EXPECT_TRUE(wildcardMatch(u"*X", u"*X"));  // a star facing a star is taken literally
  // The two stars pair off as plain characters, and then "X" meets "a".
  EXPECT_FALSE(wildcardMatch(u"*X", u"*aX"));
  EXPECT_TRUE(wildcardMatch(u"A*X", u"AaX"));
  // Many stars against a long subject finish at once.
  std::u16string subject(5000, u'a');
  // The subject has no "b", so the match must fail. A matcher that went back into every star would
  // try a number of splits that multiplies with each one.
  EXPECT_FALSE(wildcardMatch(u"*a*a*a*a*a*a*a*a*a*a*b", subject.c_str()));
}

TEST(WinFiles, NamesAndPathParts) {
  EXPECT_EQ(toBackslashes("a/b\\c/"), "a\\b\\c\\");
  EXPECT_TRUE(isHttpUrl("HTTPS://x"));
  EXPECT_TRUE(isHttpUrl("http://x"));
  EXPECT_FALSE(isHttpUrl("ftp://x"));
  EXPECT_FALSE(isHttpUrl("http:/x"));
  EXPECT_TRUE(isAtName("@LPT1"));
  EXPECT_FALSE(isAtName(""));
  EXPECT_GT(processId(), 0);

  // The extension starts at the last dot, but a dot that opens the name does not count. A drive
  // colon ends the folder part just as a separator does.
  struct Case {
    const char* path;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\dir\\box.xrq", "box.xrq", ".xrq"},
      {"/home/u/a.b.c", "a.b.c", ".c"},
      {"dir/.bashrc", ".bashrc", ""},
      {"dir\\..", "..", ""},
      {".", ".", ""},
      {"C:file.txt", "file.txt", ".txt"},
      {"C:\\dir\\", "", ""},
      {"name.", "name.", "."},
      {"noext", "noext", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(fileExtension(c.path), c.ext) << c.path;
  }
}

class WinFilesOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-winfiles-");
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // An empty name yields the folder with a separator at the end, which dir.string() lacks; the
  // writability test uses both forms.
  std::string path(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(WinFilesOnDisk, TempFilesGetTheExtensionWithOrWithoutItsDot) {
  std::u16string folder = tempFolder();
  // The test must stop here if the folder is empty, since back() needs at least one character.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'\\');
  std::string a, b;
  ASSERT_TRUE(createTempFile("xml", a));
  ASSERT_TRUE(createTempFile(".xml", b));
  for (const auto& name : {a, b}) {
    EXPECT_EQ(fileNamePart(name).substr(0, 3), "TMP") << name;
    EXPECT_EQ(fileExtension(name), ".xml") << name;
    // The requested extension replaces ".tmp" and is not added behind it.
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    EXPECT_TRUE(pathExists(name));
    // These files are not created in the fixture's folder, so TearDown would not remove them.
    EXPECT_TRUE(removeFile(name));
  }
  EXPECT_NE(a, b);
}

TEST_F(WinFilesOnDisk, RenameTakesTheFirstFreeNumber) {
  std::ofstream(dir / "job.tmp") << "x";
  std::ofstream(dir / "job.nc") << "taken";
  std::ofstream(dir / "JOB1.NC") << "taken too";  // names differ from files only in case count as taken
  std::string out;
  // "job.nc" is taken and so is number 1, which leaves 2.
  EXPECT_TRUE(renameWithExtension(path("job.tmp"), "nc", out));
  EXPECT_EQ(out, path("job2.nc"));
  EXPECT_FALSE(pathExists(path("job.tmp")));
  EXPECT_TRUE(pathExists(path("job2.nc")));
  EXPECT_FALSE(renameWithExtension(path("gone.tmp"), "nc", out));
  // On failure the output holds the source name, not an empty text.
  EXPECT_EQ(out, path("gone.tmp"));
}

TEST_F(WinFilesOnDisk, RemoveMoveAndExistence) {
  std::ofstream(dir / "a.txt") << "from";
  std::ofstream(dir / "b.txt") << "old target";
  EXPECT_TRUE(moveFile(path("a.txt"), path("b.txt")));
  EXPECT_FALSE(pathExists(path("a.txt")));
  // Four bytes are the length of "from", so the old target was replaced.
  EXPECT_EQ(fs::file_size(dir / "b.txt"), 4u);
  EXPECT_FALSE(moveFile(path("a.txt"), path("c.txt")));

  fs::create_directories(dir / "full" / "inner");
  // removeFile also deletes folders, but only empty ones, so the inner folder has to go first.
  EXPECT_FALSE(removeFile(path("full")));  // not empty
  EXPECT_TRUE(removeFile(path("full/inner")));
  EXPECT_TRUE(removeFileWide(utf8StringToWide(path("FULL"))));
  EXPECT_FALSE(removeFile(path("full")));  // already gone

  fs::create_symlink(dir / "nowhere", dir / "dangling");
  // The link itself counts as existing although its target does not, so it can still be removed.
  EXPECT_TRUE(pathExists(path("dangling")));
  EXPECT_TRUE(removeFile(path("dangling")));
  EXPECT_FALSE(pathExists(""));
}

// Copying or moving a file onto itself must neither empty nor delete it,
// whatever name reaches it: the same text, another case, a hard or a
// symbolic link.
TEST_F(WinFilesOnDisk, CopyOrMoveOntoItselfIsRefusedAndLosesNothing) {
  std::ofstream(dir / "Box.txt") << "carton";
  fs::create_hard_link(dir / "Box.txt", dir / "hard.txt");
  fs::create_symlink(dir / "Box.txt", dir / "soft.txt");
  const struct {
    const char* target;
    const char* why;
  } cases[] = {
      {"Box.txt", "the same name"},
      {"BOX.TXT", "another case of the name"},
      {"hard.txt", "a hard link to the file"},
      {"soft.txt", "a symbolic link to the file"},
  };
  for (const auto& c : cases) {
    // Cleared so that the error checked below must come from this call and not from the previous
    // one.
    pal::SetLastError(0);
    // FALSE allows overwriting, so the refusal can only be due to both names reaching the same
    // file.
    EXPECT_FALSE(pal::CopyFile(path("Box.txt"), path(c.target), pal::FALSE)) << c.why;
    EXPECT_EQ(pal::GetLastError(), pal::ERROR_SHARING_VIOLATION) << c.why;
    EXPECT_EQ(testkit::readWholeFile(dir / "Box.txt"), "carton") << c.why;
    pal::SetLastError(0);
    EXPECT_FALSE(moveFile(path("Box.txt"), path(c.target))) << c.why;
    EXPECT_EQ(pal::GetLastError(), pal::ERROR_SHARING_VIOLATION) << c.why;
    EXPECT_EQ(testkit::readWholeFile(dir / "Box.txt"), "carton") << c.why;
  }
  // A copy onto another file still replaces it whole.
  std::ofstream(dir / "other.txt") << "a much longer old text";
  EXPECT_TRUE(pal::CopyFile(path("Box.txt"), path("other.txt"), pal::FALSE));
  EXPECT_EQ(testkit::readWholeFile(dir / "other.txt"), "carton");
  // TRUE forbids replacing an existing target, which gives a different error from copying a file
  // onto itself.
  EXPECT_FALSE(pal::CopyFile(path("Box.txt"), path("other.txt"), pal::TRUE));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_EXISTS);
}

TEST_F(WinFilesOnDisk, CurrentFolderChanges) {
  std::string before = currentDirectoryUtf8();
  ASSERT_FALSE(before.empty());
  fs::create_directories(dir / "Here");
  // Returns 0 for success and 1 for failure, the opposite sense of the bool helpers.
  EXPECT_EQ(setCurrentDirectoryUtf8(path("here")), 0);
  EXPECT_EQ(fs::current_path(), dir / "Here");
  EXPECT_EQ(setCurrentDirectoryUtf8(path("nowhere")), 1);
  // Goes back before TearDown deletes the folder the process would otherwise be standing in.
  EXPECT_EQ(setCurrentDirectoryUtf8(before), 0);
}

TEST_F(WinFilesOnDisk, WritabilityProbesInsideTheFolder) {
  EXPECT_TRUE(isWritablePath(path("")));
  EXPECT_TRUE(isWritablePath(dir.string()));  // no trailing separator
  // The probe writes a temporary file. With this name taken it has to choose another one, and the
  // existing file must survive.
  std::ofstream(dir / "temp0") << "taken";
  EXPECT_TRUE(isWritablePath(dir.string()));
  EXPECT_TRUE(fs::exists(dir / "temp0"));
  EXPECT_FALSE(fs::exists(dir / "temp1"));     // the probe is removed again
  // Without a separator in between, the probe would land beside the folder instead of inside it.
  EXPECT_FALSE(fs::exists(dir.string() + "temp0"));
  EXPECT_FALSE(isWritablePath(path("missing")));
  EXPECT_TRUE(isWritablePath(path("temp0")));  // an existing file
  // Places the file system refuses, even to the superuser.
  EXPECT_FALSE(isWritablePath("/proc"));
  // Linux refuses to open a running program's file for writing, whoever asks.
  EXPECT_FALSE(isWritablePath("/proc/self/exe"));  // the running program
}

TEST_F(WinFilesOnDisk, WritableTargets) {
  auto sink = std::make_shared<pal::FileSinkPrintBackend>(dir.string(), std::vector<pal::PrinterInfo>{{"", "Cutter", ""}});
  pal::setPrintBackend(sink);
  // Drops printers remembered from an earlier backend, so that the lookup sees the one just
  // installed.
  releasePrinterCache();
  EXPECT_TRUE(isWritableTarget("CUTTER"));
  EXPECT_FALSE(isWritableTarget("https://host/doc.xrq"));
  // A file that does not exist yet counts as writable when it could be created there.
  EXPECT_TRUE(isWritableTarget(path("new.txt")));
  std::ofstream(dir / "old.txt") << "x";
  EXPECT_TRUE(isWritableTarget(path("old.txt")));
  EXPECT_FALSE(isWritableTarget("/proc/self/exe"));
  // The backend is global and this fixture does not reset it, so the test removes its own and
  // empties the cache again.
  pal::setPrintBackend(nullptr);
  releasePrinterCache();
}

}  // namespace win_files_test
}  // namespace
