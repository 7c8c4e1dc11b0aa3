// The foundation library's file layer on a scratch folder: existence, making
// files and folders, deleting, attributes and the special folders, with a
// delegate that answers the system errors the rules tolerate or report.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/encoding.h"
#include "foundation/error_message.h"
#include "foundation/exceptions.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"
#include "pal/file_api.h"
#include "pal/module_file.h"
#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace foundation {
namespace {

// Runs the path operations on real files in a scratch folder, with a delegate between them and the
// system. A test fills the Script with errors or attributes for chosen native paths; the delegate
// consults it first and passes what is not scripted to the default delegate, so faked and real
// answers can be mixed in one test. It also records what it was asked, which lets tests check the
// order and number of requests. The fixture installs the delegate before a test and removes it
// before the scratch folder is deleted.
std::string text(const GString& s) { return s.Length() == 0 ? std::string() : s.ToStdString(GEncoding::UTF8()); }
// Uses the path with forward slashes, which can be compared with std::filesystem strings;
// GetNativeText would give backslashes for drive and server paths.
std::string generic(const GPathName& p) { return text(p.GetPath()); }
GPathName pathOf(const fs::path& p) { return GPathName(GString(p.string().c_str(), GEncoding::UTF8())); }

// What the scripted delegate answers instead of the system, and what it was
// asked.
struct Script {
  // Consulted before attributeAnswers, so a path present in both gets the error. Entries are not
  // used up by a lookup.
  std::map<std::string, DWORD> attributeErrors;   // native path: error of GetFileAttributes
  // SetFileAttributes updates these entries, so a later lookup sees the changed value.
  std::map<std::string, DWORD> attributeAnswers;  // native path: attributes answered
  // One entry is used up per call; once the queue is empty, calls reach the disk again.
  std::deque<DWORD> createFileErrors;             // answered by the next CreateFile calls
  std::map<std::string, DWORD> directoryErrors;   // native path: error of CreateDirectory
  std::vector<std::string> madeDirectories;       // answered as made without touching the disk
  // Applies to whatever path is deleted. Zero means that the deletion is passed on to the disk.
  DWORD deleteError = 0;
  // Holds lookups, opens, folder creations and deletions in order. Attribute changes go to
  // attributeChanges instead, so an empty list here says nothing about them.
  std::vector<std::string> calls;
  std::vector<DWORD> createFileAccess;
  std::vector<std::pair<std::string, DWORD>> attributeChanges;
};

class ScriptedDelegate : public PWin32FileSystemDefaultDelegate {
 public:
  // Keeps a reference, so the Script has to outlive the delegate; the fixture owns it as a member
  // and resets the delegate in TearDown.
  explicit ScriptedDelegate(Script& script) : s_(script) {}

  // Tries the scripted error, then the scripted attributes, then the disk. The last error is set
  // before the invalid value is returned, because that value alone does not tell a missing path
  // from a refused one.
  DWORD GetFileAttributes(const GPathName& path) override {
    const std::string native = path.GetNativeText();
    s_.calls.push_back("attributes " + native);
    if (auto e = s_.attributeErrors.find(native); e != s_.attributeErrors.end()) {
      pal::SetLastError(e->second);
      return kInvalidAttributes;
    }
    if (auto a = s_.attributeAnswers.find(native); a != s_.attributeAnswers.end()) return a->second;
    return PWin32FileSystemDefaultDelegate::GetFileAttributes(path);
  }
  // The access is recorded before the queue is looked at, so failed attempts count as well. A
  // queued 0 also fails: the handle is invalid while the last error says success.
  HANDLE CreateFile(const GPathName& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) override {
    s_.calls.push_back("create " + path.GetNativeText());
    s_.createFileAccess.push_back(access);
    if (!s_.createFileErrors.empty()) {
      pal::SetLastError(s_.createFileErrors.front());
      s_.createFileErrors.pop_front();
      return pal::INVALID_HANDLE_VALUE;
    }
    return PWin32FileSystemDefaultDelegate::CreateFile(path, access, share, disposition, flags);
  }
  BOOL CreateDirectory(const GPathName& path) override {
    const std::string native = path.GetNativeText();
    s_.calls.push_back("mkdir " + native);
    if (auto e = s_.directoryErrors.find(native); e != s_.directoryErrors.end()) {
      pal::SetLastError(e->second);
      return pal::FALSE;
    }
    // Matches at position 0 only, so this asks whether the native path begins with two
    // backslashes, the form of a server path. Such a folder is noted as made, since no server
    // takes part in the test.
    if (native.rfind("\\\\", 0) == 0) {
      s_.madeDirectories.push_back(native);
      return pal::TRUE;
    }
    return PWin32FileSystemDefaultDelegate::CreateDirectory(path);
  }
  BOOL DeleteFile(const GPathName& path) override {
    s_.calls.push_back("delete " + path.GetNativeText());
    if (s_.deleteError != 0) {
      pal::SetLastError(s_.deleteError);
      return pal::FALSE;
    }
    return PWin32FileSystemDefaultDelegate::DeleteFile(path);
  }
  // A path with a scripted answer has that answer changed and its file on disk left alone; other
  // paths are changed on disk. Both kinds are recorded, in order.
  BOOL SetFileAttributes(const GPathName& path, DWORD attributes) override {
    const std::string native = path.GetNativeText();
    s_.attributeChanges.emplace_back(native, attributes);
    if (auto a = s_.attributeAnswers.find(native); a != s_.attributeAnswers.end()) {
      a->second = attributes;
      return pal::TRUE;
    }
    return PWin32FileSystemDefaultDelegate::SetFileAttributes(path, attributes);
  }

 private:
  Script& s_;
};

// GoogleTest makes a new fixture object for each test, so the script starts empty and nothing
// scripted carries over to the next test.
class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-fs-");
    root = pathOf(dir);
    SetFileSystemDelegate(new ScriptedDelegate(script));
  }
  void TearDown() override {
    // Drops the scripted delegate while the script it refers to still exists.
    SetFileSystemDelegate(nullptr);
    fs::remove_all(dir);
  }
  // Joins to the scratch root, which makes the path absolute; the operations refuse relative ones.
  GPathName under(const char* relative) const { return GPathName(root, GPathName(relative)); }
  // Writes through the standard library, so the delegate does not see it and the recorded calls
  // stay those of the code under test.
  static void touch(const fs::path& p) { std::ofstream(p) << "x"; }

  fs::path dir;
  GPathName root;
  Script script;
};

// The exception's full message, read as text.
template <class F>
std::string failure(F&& operation, uint32_t* error = nullptr, int32_t* code = nullptr) {
  // The system exception is caught first, because that branch alone can fill in error. For another
  // GException error keeps its earlier value.
  try {
    operation();
  } catch (const PWin32SystemException& e) {
    if (error) *error = e.GetError();
    if (code) *code = e.GetCode();
    return text(e.GetFullMessage().Render());
  } catch (const GException& e) {
    if (code) *code = e.GetCode();
    return text(e.GetFullMessage().Render());
  }
  // Nothing is reported to the test framework here. A caller that ignores the text notices a
  // missing exception by its own error or code variable, which then keeps its old value.
  return "no exception";
}

TEST_F(FileSystem, ExistenceOfFilesFoldersAndMissingPaths) {
  touch(dir / "file.txt");
  touch(dir / "x.lnk");
  fs::create_directories(dir / "sub");
  // The empty path counts as an existing folder.
  EXPECT_TRUE(GPathName().FolderExists());
  EXPECT_TRUE(under("file.txt").FileExists());
  EXPECT_FALSE(under("file.txt").FolderExists());
  EXPECT_TRUE(under("sub").FolderExists());
  EXPECT_FALSE(under("sub").FileExists());
  // A missing last part and a missing parent give different errors, but both mean absence and
  // answer false instead of throwing.
  EXPECT_FALSE(under("missing.txt").FileExists());        // error 2
  EXPECT_FALSE(under("missing/deeper.txt").FileExists());  // error 3
  // A ".lnk" file is an ordinary file here, never followed.
  EXPECT_TRUE(under("x.lnk").FileExists());
  EXPECT_FALSE(under("x.lnk").IsShortcut());
  // A file that is not there counts as locked, so a true answer does not prove that the file
  // exists.
  EXPECT_TRUE(under("missing.txt").IsLocked());
  EXPECT_FALSE(under("file.txt").IsLocked());
}

TEST_F(FileSystem, AttributeErrorsAreToleratedOrThrownWithThePath) {
  const GPathName locked = under("locked");
  const GPathName gone = under("gone");
  // Error 5, access denied, leaves open whether the path exists, so it is thrown. Error 3, path
  // not found, means absence and becomes false.
  script.attributeErrors[locked.GetNativeText()] = 5;
  script.attributeErrors[gone.GetNativeText()] = 3;
  uint32_t error = 0;
  EXPECT_EQ(failure([&] { locked.FolderExists(); }, &error), locked.GetNativeText() + ": Access is denied.");
  EXPECT_EQ(error, 5u);
  EXPECT_EQ(failure([&] { locked.FileExists(); }, &error), locked.GetNativeText() + ": Access is denied.");
  // The same refusal is swallowed here, so false from this method can mean "could not find out" as
  // well as "no folder".
  EXPECT_FALSE(locked.FolderExistsNoThrow());
  EXPECT_FALSE(gone.FolderExists());
  EXPECT_FALSE(gone.FileExists());
  EXPECT_FALSE(gone.IsShortcut());
  // Any other error is no shortcut for a "sys" file and thrown for others.
  const GPathName driver = under("pagefile.sys");
  script.attributeErrors[driver.GetNativeText()] = 32;
  EXPECT_FALSE(driver.IsShortcut());
  EXPECT_EQ(failure([&] { locked.IsShortcut(); }, &error), locked.GetNativeText() + ": Access is denied.");
}

TEST_F(FileSystem, CreateFileMakesMissingFoldersAndNeverReplacesAFile) {
  std::ofstream(dir / "kept.txt") << "content";
  // False says that the file was there already; the next check shows that its content was not cut.
  EXPECT_FALSE(under("kept.txt").CreateFile());
  EXPECT_EQ(testkit::readWholeFile(dir / "kept.txt"), "content");

  EXPECT_TRUE(under("a/b/new.txt").CreateFile());
  EXPECT_TRUE(fs::is_regular_file(dir / "a" / "b" / "new.txt"));
  EXPECT_EQ(fs::file_size(dir / "a" / "b" / "new.txt"), 0u);

  // Access denied: asked once more without the delete rights.
  script.createFileAccess.clear();
  // With one queued error the first attempt fails and the second reaches the disk and succeeds.
  script.createFileErrors = {5};
  EXPECT_TRUE(under("retried.txt").CreateFile());
  // The two values differ by 0x10040, which is DELETE (0x10000) plus FILE_DELETE_CHILD (0x40); the
  // other rights are asked for again unchanged.
  EXPECT_EQ(script.createFileAccess, (std::vector<DWORD>{0x1301DF, 0x12019F}));
  // Error 80 (and 0) answer false; any other error is thrown.
  script.createFileErrors = {80};
  // 80 is the system's "file exists", so it gets the same answer as a file found in place.
  EXPECT_FALSE(under("exists.txt").CreateFile());
  script.createFileErrors = {0};
  EXPECT_FALSE(under("quiet.txt").CreateFile());
  script.createFileErrors = {32};
  uint32_t error = 0;
  // A search limited to position 0 returns 0 when the message begins with the path and ": ". The
  // system text after that is not compared.
  EXPECT_EQ(failure([&] { under("busy.txt").CreateFile(); }, &error).rfind(under("busy.txt").GetNativeText() + ": ", 0),
            0u);
  EXPECT_EQ(error, 32u);
  EXPECT_FALSE(fs::exists(dir / "busy.txt"));
}

TEST_F(FileSystem, CreateFolderMakesParentsAndRefusesAFileInTheWay) {
  EXPECT_TRUE(under("x/y/z").CreateFolder());
  EXPECT_TRUE(fs::is_directory(dir / "x" / "y" / "z"));
  // True means that this call made the folder, false that it was there before.
  EXPECT_FALSE(under("x/y/z").CreateFolder());
  touch(dir / "plain");
  uint32_t error = 0;
  const std::string message = failure([&] { under("plain").CreateFolder(); }, &error);
  EXPECT_EQ(error, 183u);
  EXPECT_EQ(message, under("plain").GetNativeText() + ": Cannot create a file when that file already exists.");
  // Under a file: the parent cannot be made either.
  EXPECT_EQ(failure([&] { under("plain/child").CreateFolder(); }, &error).find(": "), under("plain").GetNativeText().size());
  // The error comes from trying to make the parent, where a file is in the way. That is why the
  // message above ends its path after "plain" and does not name the child.
  EXPECT_EQ(error, 183u);
  EXPECT_FALSE(fs::exists(dir / "plain" / "child"));
}

TEST_F(FileSystem, CreateFolderOnAMissingRootAndOnServers) {
  // A drive whose root is reported missing is its own parent.
  script.attributeErrors["Q:\\"] = 3;
  int32_t code = 0;
  // Looking for an existing parent leads from Q:/new to the root, which is reported missing and
  // has nothing above it. The search has to stop there with an exception instead of going round
  // again.
  failure([&] { GPathName("Q:/new").CreateFolder(); }, nullptr, &code);
  EXPECT_EQ(code, 40068);

  script.calls.clear();
  // A server or a share is not a folder that can be made, so the answer is false before the
  // delegate is asked anything.
  EXPECT_FALSE(GPathName("//server/share").CreateFolder());
  EXPECT_FALSE(GPathName("//server").CreateFolder());
  EXPECT_TRUE(script.calls.empty());

  script.attributeAnswers["\\\\server\\share"] = kAttributeDirectory;
  // The share is answered as a folder and the name below it as missing, so exactly one folder
  // remains to be made.
  script.attributeErrors["\\\\server\\share\\new"] = 2;
  EXPECT_TRUE(GPathName("//server/share/new").CreateFolder());
  EXPECT_EQ(script.madeDirectories, (std::vector<std::string>{"\\\\server\\share\\new"}));

  // Error 183 with a folder there answers false; other errors are thrown.
  script.directoryErrors[under("raced").GetNativeText()] = 183;
  fs::create_directories(dir / "raced");
  EXPECT_FALSE(under("raced").CreateFolder());
  script.directoryErrors[under("denied").GetNativeText()] = 5;
  uint32_t error = 0;
  failure([&] { under("denied").CreateFolder(); }, &error);
  EXPECT_EQ(error, 5u);
}

TEST_F(FileSystem, DeleteClearsReadOnlyAndPutsItBackWhenItFails) {
  touch(dir / "ro.txt");
  const GPathName readOnly = under("ro.txt");
  // With a scripted answer, clearing and restoring the bit happen in the map, and the file on disk
  // keeps its permissions.
  script.attributeAnswers[readOnly.GetNativeText()] = kAttributeNormal | kAttributeReadOnly;
  script.deleteError = 5;
  uint32_t error = 0;
  failure([&] { readOnly.Delete(); }, &error);
  EXPECT_EQ(error, 5u);
  // Two changes are expected: the read-only bit is cleared before the deletion is tried, and the
  // old attributes are set again once it has failed.
  ASSERT_EQ(script.attributeChanges.size(), 2u);
  EXPECT_EQ(script.attributeChanges[0].second, kAttributeNormal);
  EXPECT_EQ(script.attributeChanges[1].second, kAttributeNormal | kAttributeReadOnly);
  EXPECT_TRUE(fs::exists(dir / "ro.txt"));

  script.deleteError = 0;
  script.attributeChanges.clear();
  // The second round works on the disk. With the entry left in place, the bit would be cleared in
  // the map and not on the file.
  script.attributeAnswers.erase(readOnly.GetNativeText());
  fs::permissions(dir / "ro.txt", fs::perms::owner_read);
  EXPECT_TRUE(readOnly.Delete());
  EXPECT_FALSE(fs::exists(dir / "ro.txt"));
  // Deleting what is already gone answers false and does not throw.
  EXPECT_FALSE(under("ro.txt").Delete());
  fs::create_directories(dir / "folder");
  // Delete is for files: a folder is refused with false and stays.
  EXPECT_FALSE(under("folder").Delete());
  EXPECT_TRUE(fs::is_directory(dir / "folder"));

  // Error 2 from the deletion answers false.
  touch(dir / "raced.txt");
  // The file is found by the lookup but reported missing by the deletion, as when another process
  // removes it in between.
  script.deleteError = 2;
  EXPECT_FALSE(under("raced.txt").Delete());
}

TEST_F(FileSystem, AttributesAreReadAndChangedOnDisk) {
  touch(dir / "f.txt");
  const GPathName file = under("f.txt");
  // The second argument chooses between setting and clearing the given bits. On disk, read-only
  // appears as the loss of the owner's write permission.
  file.SetAttributes(kAttributeReadOnly, true, false);
  EXPECT_EQ(fs::status(dir / "f.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  file.SetAttributes(kAttributeReadOnly, false, false);
  EXPECT_NE(fs::status(dir / "f.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_TRUE(under("f.txt").HasAttributes(kAttributeNormal, true));
  EXPECT_TRUE(root.HasAttributes(kAttributeDirectory, false));
  uint32_t error = 0;
  // Unlike FileExists, this cannot answer for a missing path: false would claim that attributes
  // had been read, so error 2 is thrown.
  failure([&] { under("missing").HasAttributes(kAttributeReadOnly, false); }, &error);
  EXPECT_EQ(error, 2u);
}

TEST_F(FileSystem, RelativePathsAreRefusedBeforeAnythingIsAsked) {
  const GPathName relative("a/b");
  // The lambdas refer to the local path, which stays alive for the whole loop below.
  const std::vector<std::function<void()>> operations = {
      [&] { relative.CreateFile(); },   [&] { relative.CreateFolder(); },
      [&] { relative.FileExists(); },   [&] { relative.FolderExists(); },
      [&] { relative.IsLocked(); },     [&] { relative.IsShortcut(); },
      [&] { relative.Delete(); },       [&] { relative.HasAttributes(1, false); },
      [&] { relative.SetAttributes(1, true, false); },
      [&] { GPathName().ResolveShortcut(relative); },
  };
  for (const auto& operation : operations) {
    // Reset for every operation, so that a code left by the previous one cannot satisfy the check.
    int32_t code = 0;
    failure(operation, nullptr, &code);
    EXPECT_EQ(code, 40068);
  }
  EXPECT_TRUE(script.calls.empty());
  EXPECT_FALSE(relative.FolderExistsNoThrow());
  // A relative path would have been resolved against the current folder; nothing may have been
  // made there.
  EXPECT_FALSE(fs::exists("a"));
}

TEST_F(FileSystem, SpecialFoldersComeFromTheEnvironmentOnceAndCreateOnlyTheBases) {
  const fs::path data = dir / "data";
  const fs::path config = dir / "config";
  const fs::path temp = dir / "tmp";
  // The temp folder is made by the test, while data and config are left missing so that their
  // creation by the lookups can be seen.
  fs::create_directories(temp);
  const char* saved[] = {std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("TMPDIR")};
  // The values are copied because setenv may invalidate the pointers from getenv. Afterwards the
  // pointers serve just to tell a variable that was unset from one that was empty.
  const std::string savedText[] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  ::setenv("TMPDIR", temp.c_str(), 1);
  // Folders found earlier in this process may be cached; without this the new variables would not
  // be read.
  ClearSpecialFolderCache();

  // The running test program itself is the executable here, so the language and artwork folders
  // are expected beside it.
  const GPathName program = pathOf(pal::moduleFileName());
  const std::string programFolder = generic(program.GetParent());
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialExecutableFile)), generic(program));
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialModuleFile)), generic(program));
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialLanguageFolder)), programFolder + "/Resources/Lng");
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialArtworkFolder)), programFolder + "/Resources/Artwork");
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialTempFolder)), temp.string());
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialCommonPrefsFolder)), (data / "Morlane Prefs Folder").string());
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialUserPrefsFolder)), (config / "Morlane Prefs Folder").string());
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialMakerFolder)), (config / "Morlane").string());
  // An unknown folder number gives an empty path, not an exception.
  EXPECT_TRUE(GPathName::GetSpecialFolder(99).IsEmpty());
  // The shell's folders are made; the named folders inside them are not.
  EXPECT_TRUE(fs::is_directory(data));
  EXPECT_TRUE(fs::is_directory(config));
  EXPECT_FALSE(fs::exists(data / "Morlane Prefs Folder"));
  EXPECT_FALSE(fs::exists(config / "Morlane"));

  GPathName debug;
  debug.SetToDebugFolder();
  EXPECT_EQ(generic(debug), (temp / "MorlaneDebug").string());
  // Setting the debug folder computes a path below the temp folder and does not create it.
  EXPECT_FALSE(fs::exists(temp / "MorlaneDebug"));

  // Later changes are not seen until the cache is emptied.
  ::setenv("TMPDIR", dir.c_str(), 1);
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialTempFolder)), temp.string());
  ClearSpecialFolderCache();
  EXPECT_EQ(generic(GPathName::GetSpecialFolder(kSpecialTempFolder)), dir.string());

  const char* names[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "TMPDIR"};
  for (int i = 0; i < 3; ++i) {
    // A variable that was unset before is removed again, since setting it to an empty text would
    // not be the same state.
    if (saved[i]) {
      ::setenv(names[i], savedText[i].c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
  // Otherwise later lookups in this process would return paths inside the scratch folder, which
  // TearDown deletes.
  ClearSpecialFolderCache();
}

}  // namespace
}  // namespace foundation
