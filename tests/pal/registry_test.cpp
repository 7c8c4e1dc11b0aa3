#include "pal/registry.h"

#include <gtest/gtest.h>

#include "pal/file_api.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
namespace registry_test {

using testkit::readWholeFile;

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-reg-");
    fs::create_directories(dir / "install");
    pal::setRegistryFiles((dir / "user/registry-user.json").string(), (dir / "install/registry-machine.json").string(),
                          (dir / "user/registry-machine.json").string());
  }
  void TearDown() override { fs::remove_all(dir); }
  void writeInstall(const std::string& text) { std::ofstream(dir / "install/registry-machine.json") << text; }
  fs::path dir;
};

pal::DWORD readDword(pal::HKEY key, const char16_t* name, pal::LONG* err = nullptr) {
  pal::DWORD v = 0, size = sizeof v, type = 0;
  pal::LONG e = pal::RegQueryValueEx(key, name, &type, reinterpret_cast<pal::BYTE*>(&v), &size);
  if (err) *err = e;
  return v;
}

TEST_F(Registry, ValuesKeepTheirTypeAndBytesAcrossAReload) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Zoreza\\Print", pal::KEY_ALL_ACCESS, &key), 0);
  pal::DWORD n = 0xA1B2C3D4;
  const pal::BYTE blob[] = {0, 1, 0xFF};
  const char16_t text[] = u"Größe";
  const char16_t odd[] = u"a\0b";  // two strings in one value: kept as bytes
  EXPECT_EQ(pal::RegSetValueEx(key, u"Count", pal::REG_DWORD, reinterpret_cast<const pal::BYTE*>(&n), 4), 0);
  EXPECT_EQ(pal::RegSetValueEx(key, u"Blob", pal::REG_BINARY, blob, 3), 0);
  EXPECT_EQ(pal::RegSetValueEx(key, u"Name", pal::REG_SZ, reinterpret_cast<const pal::BYTE*>(text), sizeof text), 0);
  EXPECT_EQ(pal::RegSetValueEx(key, u"Odd", pal::REG_SZ, reinterpret_cast<const pal::BYTE*>(odd), sizeof odd), 0);
  EXPECT_EQ(pal::RegSetValueEx(key, u"Empty", pal::REG_SZ, nullptr, 0), 0);
  EXPECT_EQ(pal::RegCloseKey(key), 0);

  // Read back from the file alone, names without regard to case.
  pal::setRegistryFiles((dir / "user/registry-user.json").string(), "", "");
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"software\\TREVAN\\zoreza\\print", 0, pal::KEY_READ, &key), 0);
  EXPECT_EQ(readDword(key, u"COUNT"), 0xA1B2C3D4u);
  pal::DWORD type = 0, size = 0;
  EXPECT_EQ(pal::RegQueryValueEx(key, u"name", &type, nullptr, &size), 0);
  EXPECT_EQ(type, pal::REG_SZ);
  EXPECT_EQ(size, sizeof text);
  char16_t small[2];
  pal::DWORD smallSize = sizeof small;
  EXPECT_EQ(pal::RegQueryValueEx(key, u"name", nullptr, reinterpret_cast<pal::BYTE*>(small), &smallSize), pal::ERROR_MORE_DATA);
  EXPECT_EQ(smallSize, sizeof text);
  char16_t back[16] = {};
  size = sizeof back;
  EXPECT_EQ(pal::RegQueryValueEx(key, u"Name", nullptr, reinterpret_cast<pal::BYTE*>(back), &size), 0);
  EXPECT_EQ(std::u16string(back), u"Größe");
  size = sizeof back;
  EXPECT_EQ(pal::RegQueryValueEx(key, u"Odd", nullptr, reinterpret_cast<pal::BYTE*>(back), &size), 0);
  EXPECT_EQ(size, sizeof odd);
  EXPECT_EQ(pal::RegQueryValueEx(key, u"Empty", &type, nullptr, &size), 0);
  EXPECT_EQ(size, 0u);
  pal::BYTE b[8];
  size = sizeof b;
  EXPECT_EQ(pal::RegQueryValueEx(key, u"Blob", &type, b, &size), 0);
  EXPECT_EQ(type, pal::REG_BINARY);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(b), size), std::string("\0\1\xFF", 3));
  EXPECT_EQ(pal::RegQueryValueEx(key, u"Missing", &type, nullptr, &size), pal::ERROR_FILE_NOT_FOUND);
  // A key opened for reading refuses writes.
  EXPECT_EQ(pal::RegSetValueEx(key, u"X", pal::REG_DWORD, b, 4), pal::ERROR_ACCESS_DENIED);
  EXPECT_EQ(pal::RegCloseKey(key), 0);

  // Text is stored as text, so the file can be read and edited by hand.
  std::string file = readWholeFile(dir / "user/registry-user.json");
  EXPECT_NE(file.find("\"text\": \"Größe\""), std::string::npos) << file;
  EXPECT_NE(file.find("\"dword\": 2712847316"), std::string::npos) << file;
}

TEST_F(Registry, MachineValuesComeFromTheInstallationUnderAUserOverlay) {
  writeInstall(R"({"keys": {"Software\\Trevan": {"LANGCODE": "de", "Level": 3}}})");
  pal::HKEY key = nullptr;
  EXPECT_EQ(pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Nobody", 0, pal::KEY_READ, &key), pal::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software", 0, pal::KEY_READ, &key), 0);  // a parent exists by implication
  pal::RegCloseKey(key);
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan", 0, pal::KEY_ALL_ACCESS, &key), 0);
  EXPECT_EQ(readDword(key, u"Level"), 3u);
  pal::DWORD four = 4;
  EXPECT_EQ(pal::RegSetValueEx(key, u"Level", pal::REG_DWORD, reinterpret_cast<pal::BYTE*>(&four), 4), 0);
  EXPECT_EQ(readDword(key, u"Level"), 4u);
  // The installation's file is never written; the overlay took the value.
  EXPECT_EQ(readWholeFile(dir / "install/registry-machine.json").find("4"), std::string::npos);
  EXPECT_NE(readWholeFile(dir / "user/registry-machine.json").find("Level"), std::string::npos);
  // Deleting the overlay's value shows the installation's again; that one stays.
  EXPECT_EQ(pal::RegDeleteValue(key, u"level"), 0);
  EXPECT_EQ(readDword(key, u"Level"), 3u);
  EXPECT_EQ(pal::RegDeleteValue(key, u"Level"), pal::ERROR_ACCESS_DENIED);
  EXPECT_EQ(pal::RegDeleteValue(key, u"None"), pal::ERROR_FILE_NOT_FOUND);
  std::u16string name;
  EXPECT_EQ(pal::RegEnumValue(key, 0, name), 0);
  EXPECT_EQ(name, u"LANGCODE");
  EXPECT_EQ(pal::RegEnumValue(key, 2, name), pal::ERROR_NO_MORE_ITEMS);
  pal::RegCloseKey(key);

  pal::HKEY sw = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, pal::KEY_READ, &sw), 0);
  EXPECT_EQ(pal::RegEnumKey(sw, 0, name), 0);
  EXPECT_EQ(name, u"Trevan");
  EXPECT_EQ(pal::RegEnumKey(sw, 1, name), pal::ERROR_NO_MORE_ITEMS);
  pal::RegCloseKey(sw);

  // Another machine cannot be reached; this one can, under any spelling.
  pal::HKEY remote = nullptr;
  EXPECT_EQ(pal::RegConnectRegistry(u"\\\\elsewhere-host-zz", pal::HKEY_LOCAL_MACHINE, &remote), pal::ERROR_BAD_NETPATH);
  EXPECT_EQ(pal::RegConnectRegistry(nullptr, pal::HKEY_LOCAL_MACHINE, &remote), 0);
  pal::RegCloseKey(remote);
}

TEST_F(Registry, ATreeGoesWithEveryKeyAndValueBelowItAndNothingBeside) {
  const pal::DWORD one = 1;
  for (const char16_t* path : {u"Software\\T\\Toolbars\\Design", u"Software\\T\\Toolbars\\Design\\Inner",
                               u"Software\\T\\Toolbars\\Designs", u"Software\\T\\ToolbarsBackup\\Design"}) {
    pal::HKEY key = nullptr;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, path, pal::KEY_ALL_ACCESS, &key), 0);
    ASSERT_EQ(pal::RegSetValueEx(key, u"v", pal::REG_DWORD, reinterpret_cast<const pal::BYTE*>(&one), 4), 0);
    pal::RegCloseKey(key);
  }
  pal::HKEY toolbars = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"software\\t\\toolbars", 0, pal::KEY_ALL_ACCESS, &toolbars), 0);
  EXPECT_EQ(pal::RegDeleteTree(toolbars, u"DESIGN"), 0);
  EXPECT_EQ(pal::RegDeleteTree(toolbars, u"Design"), pal::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(pal::RegDeleteTree(toolbars, u""), pal::ERROR_INVALID_PARAMETER);
  pal::RegCloseKey(toolbars);
  pal::HKEY key = nullptr;
  for (const char16_t* gone : {u"Software\\T\\Toolbars\\Design", u"Software\\T\\Toolbars\\Design\\Inner"})
    EXPECT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, gone, 0, pal::KEY_READ, &key), pal::ERROR_FILE_NOT_FOUND);
  for (const char16_t* kept : {u"Software\\T\\Toolbars\\Designs", u"Software\\T\\ToolbarsBackup\\Design"}) {
    ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, kept, 0, pal::KEY_READ, &key), 0);
    EXPECT_EQ(readDword(key, u"v"), 1u);
    pal::RegCloseKey(key);
  }
  // The installation's keys are not the user's to delete.
  writeInstall(R"({"keys": {"Software\\Trevan": {"Level": 3}}})");
  EXPECT_EQ(pal::RegDeleteTree(pal::HKEY_LOCAL_MACHINE, u"Software\\Trevan"), pal::ERROR_ACCESS_DENIED);
}

TEST_F(Registry, ChangesOnDiskAreSeenAndACorruptFileIsKept) {
  writeInstall(R"({"keys": {"K": {"V": 1}}})");
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, u"K", 0, pal::KEY_READ, &key), 0);
  EXPECT_EQ(readDword(key, u"V"), 1u);
  writeInstall(R"({"keys": {"K": {"V": 22}}})");
  EXPECT_EQ(readDword(key, u"V"), 22u);
  pal::RegCloseKey(key);

  fs::create_directories(dir / "user");
  std::ofstream(dir / "user/registry-user.json") << "{not json";
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"A", pal::KEY_ALL_ACCESS, &key), 0);
  pal::DWORD v = 5;
  EXPECT_EQ(pal::RegSetValueEx(key, u"V", pal::REG_DWORD, reinterpret_cast<pal::BYTE*>(&v), 4), 0);
  pal::RegCloseKey(key);
  EXPECT_EQ(readWholeFile(dir / "user/registry-user.json.corrupt"), "{not json");
  EXPECT_NE(readWholeFile(dir / "user/registry-user.json").find("\"A\""), std::string::npos);
  EXPECT_EQ(pal::RegCloseKey(key), pal::ERROR_INVALID_HANDLE);
}

// Runs body in a child process and gives its exit code (-1 when it did not
// exit normally).
int exitCodeOfChild(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

pal::LONG setDword(pal::HKEY key, const std::u16string& name, pal::DWORD v) {
  return pal::RegSetValueEx(key, name, pal::REG_DWORD, reinterpret_cast<const pal::BYTE*>(&v), 4);
}

// Processes that write the same file at once each read, change and rewrite
// all of it: none of them may lose another's values.
TEST_F(Registry, ProcessesWritingAtOnceLoseNoValues) {
  constexpr int kWriters = 4, kValues = 20;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = ::fork();
    if (pid == 0) {
      pal::HKEY key = nullptr;
      if (pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Shared", pal::KEY_ALL_ACCESS, &key) != 0)
        ::_exit(1);
      for (int i = 0; i < kValues; ++i) {
        std::u16string name = u"W" + std::u16string(1, char16_t(u'0' + w)) + u"-" + std::u16string(1, char16_t(u'A' + i));
        if (setDword(key, name, static_cast<pal::DWORD>(w * 100 + i)) != 0) ::_exit(2);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"Software\\Trevan\\Shared", 0, pal::KEY_READ, &key), 0);
  int present = 0;
  for (int w = 0; w < kWriters; ++w)
    for (int i = 0; i < kValues; ++i) {
      std::u16string name = u"W" + std::u16string(1, char16_t(u'0' + w)) + u"-" + std::u16string(1, char16_t(u'A' + i));
      pal::LONG err = 0;
      pal::DWORD v = readDword(key, name.c_str(), &err);
      if (err == 0 && v == static_cast<pal::DWORD>(w * 100 + i)) ++present;
    }
  EXPECT_EQ(present, kWriters * kValues);
  pal::RegCloseKey(key);
}

// A value whose write failed is not read back as if it had been stored.
TEST_F(Registry, AFailedWriteIsNotReadBack) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key), 0);
  ASSERT_EQ(setDword(key, u"Kept", 1), 0);
  // The child may write no file longer than a few bytes, so its saves fail.
  int code = exitCodeOfChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{8, 8};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 10;
    if (setDword(key, u"Kept", 2) == 0) return 11;
    if (setDword(key, u"New", 3) == 0) return 12;
    pal::LONG err = 0;
    if (readDword(key, u"Kept", &err) != 1 || err != 0) return 13;
    readDword(key, u"New", &err);
    if (err != pal::ERROR_FILE_NOT_FOUND) return 14;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(readDword(key, u"Kept"), 1u);
  pal::RegCloseKey(key);
}

// Each corrupt file met is kept under its own number; none overwrites an
// earlier one, and a file already kept is not kept twice.
TEST_F(Registry, EveryCorruptFileIsKeptUnderANewNumber) {
  fs::create_directories(dir / "user");
  const fs::path file = dir / "user/registry-user.json";
  pal::HKEY key = nullptr;
  for (const char* bad : {"{first bad", "{second bad", "{third bad"}) {
    std::ofstream(file) << bad;
    ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"A", pal::KEY_ALL_ACCESS, &key), 0);
    EXPECT_EQ(setDword(key, u"V", 5), 0);
    EXPECT_EQ(setDword(key, u"W", 6), 0);
    pal::RegCloseKey(key);
  }
  EXPECT_EQ(readWholeFile(dir / "user/registry-user.json.corrupt"), "{first bad");
  EXPECT_EQ(readWholeFile(dir / "user/registry-user.json.corrupt.1"), "{second bad");
  EXPECT_EQ(readWholeFile(dir / "user/registry-user.json.corrupt.2"), "{third bad");
  EXPECT_FALSE(fs::exists(dir / "user/registry-user.json.corrupt.3"));
}

// Key names differ only in case on Windows: a file holding both spellings of
// a key is read as one key with the values of both, and a save writes it once.
TEST_F(Registry, KeySpellingsThatDifferInCaseAreOneKey) {
  fs::create_directories(dir / "user");
  std::ofstream(dir / "user/registry-user.json")
      << R"({"keys": {"Software\\Trevan": {"A": 1}, "SOFTWARE\\TREVAN": {"B": 2}, "software\\trevan": {"a": 1}}})";
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"software\\Trevan", 0, pal::KEY_ALL_ACCESS, &key), 0);
  EXPECT_EQ(readDword(key, u"A"), 1u);
  EXPECT_EQ(readDword(key, u"b"), 2u);
  ASSERT_EQ(setDword(key, u"C", 3), 0);
  pal::RegCloseKey(key);
  std::string saved = readWholeFile(dir / "user/registry-user.json");
  // One spelling is left, the first in name order.
  EXPECT_NE(saved.find("TREVAN"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("Trevan"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("trevan"), std::string::npos) << saved;
  for (const char* name : {"\"A\"", "\"B\"", "\"C\""}) EXPECT_NE(saved.find(name), std::string::npos) << saved;
  EXPECT_FALSE(fs::exists(dir / "user/registry-user.json.corrupt"));  // nothing was passed over

  // Two spellings that give one value different data cannot both stay: the
  // first in name order is used and the file is kept as it was.
  const std::string clash = R"({"keys": {"K": {"V": 1}, "k": {"V": 2}}})";
  std::ofstream(dir / "user/registry-user.json") << clash;
  ASSERT_EQ(pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"k", 0, pal::KEY_ALL_ACCESS, &key), 0);
  EXPECT_EQ(readDword(key, u"v"), 1u);
  ASSERT_EQ(setDword(key, u"W", 4), 0);
  pal::RegCloseKey(key);
  EXPECT_EQ(readWholeFile(dir / "user/registry-user.json.corrupt"), clash);
}

// Saving rewrites the file through a new one; the old one's permissions stay.
TEST_F(Registry, ASaveKeepsTheFilesPermissions) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key), 0);
  const fs::path file = dir / "user/registry-user.json";
  for (auto mode : {fs::perms(0644), fs::perms(0640), fs::perms(0600)}) {
    fs::permissions(file, mode);
    ASSERT_EQ(setDword(key, u"V", static_cast<pal::DWORD>(mode)), 0);
    EXPECT_EQ(fs::status(file).permissions(), mode);
  }
  pal::RegCloseKey(key);
}

// Runs body in a child process as a user that owns the folder: root reads
// any file whatever its permissions, so it becomes "nobody" for the test.
int exitCodeAsOwnerOf(const fs::path& folder, const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;
  const bool root = ::geteuid() == 0;
  if (root) {
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return 20;
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) return 21;
  }
  return exitCodeOfChild([&] {
    if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return 22;
    return body();
  });
}

// A FIFO, a device or a folder where a hive file belongs would hold every
// start (a FIFO waits for a writer) or fill the memory; a file beyond any
// hive's size likewise. Each is refused: its values count as absent, no
// write replaces it, and nothing waits.
TEST_F(Registry, FilesThatAreNoRegularFilesOfASaneSizeAreRefused) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a file of 17 MiB", [](const fs::path& p) {
         std::ofstream(p) << R"({"keys": {"K": {"V": 1}}})";
         fs::resize_file(p, std::uintmax_t{17} << 20);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "user" / (std::string("hive-") + std::to_string(&c - cases.data()) + ".json");
    fs::create_directories(file.parent_path());
    c.make(file);
    const auto kind = fs::symlink_status(file).type();
    const auto size = fs::is_regular_file(fs::symlink_status(file)) ? fs::file_size(file) : 0;
    pal::setRegistryFiles(file.string(), "/dev/zero", (dir / "user/overlay.json").string());
    const int code = exitCodeOfChild([] {
      ::alarm(20);  // a read that waits ends the child, and the test fails
      pal::HKEY key = nullptr;
      if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"K", 0, pal::KEY_READ, &key) != pal::ERROR_FILE_NOT_FOUND) return 1;
      if (pal::RegOpenKeyEx(pal::HKEY_LOCAL_MACHINE, u"K", 0, pal::KEY_READ, &key) != pal::ERROR_FILE_NOT_FOUND) return 2;
      const pal::LONG err = pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"New", pal::KEY_ALL_ACCESS, &key);
      if (err != pal::ERROR_ACCESS_DENIED && err != pal::ERROR_FILE_TOO_LARGE) return 3;
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fs::symlink_status(file).type(), kind);
    if (size) EXPECT_EQ(fs::file_size(file), size);
  }
}

// A hive the process may not read is not replaced by one holding only the
// new value: the write is refused, and the file keeps its values and mode.
TEST_F(Registry, AFileThatCannotBeReadIsNeverWrittenOver) {
  const fs::path file = dir / "user/registry-user.json";
  fs::create_directories(file.parent_path());
  const std::string kept = R"({"keys": {"K": {"Old": 1}}})";
  std::ofstream(file) << kept;
  fs::permissions(file, fs::perms::none);
  const int code = exitCodeAsOwnerOf(dir, [] {
    pal::HKEY key = nullptr;
    if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, u"K", 0, pal::KEY_READ, &key) != pal::ERROR_FILE_NOT_FOUND) return 1;
    if (pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key) != pal::ERROR_ACCESS_DENIED) return 2;
    if (setDword(pal::HKEY_CURRENT_USER, u"New", 2) != pal::ERROR_ACCESS_DENIED) return 3;
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
  fs::permissions(file, fs::perms::owner_read);
  EXPECT_EQ(readWholeFile(file), kept);
}

// A read-only hive file is not changed, as on Windows.
TEST_F(Registry, AReadOnlyFileIsNotChanged) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key), 0);
  ASSERT_EQ(setDword(key, u"V", 1), 0);
  pal::setRegistryFiles((dir / "user/registry-user.json").string(), "", "");
  const fs::path file = dir / "user/registry-user.json";
  const std::string kept = readWholeFile(file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(setDword(key, u"V", 2), pal::ERROR_ACCESS_DENIED);
  EXPECT_EQ(pal::RegDeleteValue(key, u"V"), pal::ERROR_ACCESS_DENIED);
  EXPECT_EQ(readDword(key, u"V"), 1u);
  pal::RegCloseKey(key);
  EXPECT_EQ(readWholeFile(file), kept);
}

// Another user who can put a link where the lock file belongs must not get a
// file of theirs created or changed.
TEST_F(Registry, TheLockFileIsNeverFollowedThroughALink) {
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key), 0);
  const fs::path lock = dir / "user/registry-user.json.lock";
  std::ofstream(dir / "victim") << "keep";
  for (const fs::path& target : {dir / "made-through-the-link", dir / "victim"}) {
    fs::remove(lock);
    fs::create_symlink(target, lock);
    EXPECT_NE(setDword(key, u"V", 1), 0) << target;
  }
  EXPECT_FALSE(fs::exists(dir / "made-through-the-link"));
  EXPECT_EQ(readWholeFile(dir / "victim"), "keep");
  pal::RegCloseKey(key);
}

// A change is one line added to the journal beside the file, not a rewrite
// of the whole file; the file takes the journal's changes when the program
// lets go of it.
TEST_F(Registry, AChangeGoesToTheJournalAndTheFileTakesIt) {
  const fs::path file = dir / "user/registry-user.json";
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"Software\Trevan", pal::KEY_ALL_ACCESS, &key), 0);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(setDword(key, u"V" + std::u16string(1, char16_t(u'A' + i)), i), 0);
  pal::setRegistryFiles(file.string(), "", "");
  const auto inode = [&] {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();
  ASSERT_EQ(setDword(key, u"Late", 77), 0);
  EXPECT_EQ(inode(), before);
  EXPECT_EQ(readWholeFile(file).find("Late"), std::string::npos);
  EXPECT_NE(readWholeFile(dir / "user/registry-user.json.journal").find("\"Late\""), std::string::npos);
  // Another process sees it.
  EXPECT_EQ(exitCodeOfChild([&] {
              pal::setRegistryFiles((dir / "elsewhere.json").string(), "", "");
              pal::setRegistryFiles(file.string(), "", "");
              return readDword(key, u"Late") == 77 ? 0 : 1;
            }),
            0);
  pal::setRegistryFiles(file.string(), "", "");
  EXPECT_NE(inode(), before);
  EXPECT_NE(readWholeFile(file).find("\"Late\""), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "user/registry-user.json.journal"));
  EXPECT_EQ(readDword(key, u"Late"), 77u);
  pal::RegCloseKey(key);
}

// A value set again to the type and bytes it has changes nothing on disk;
// another type or other bytes are a change.
TEST_F(Registry, AValueSetAgainUnchangedWritesNothing) {
  // The file and its journal as they lie on disk.
  const auto onDisk = [&] {
    std::string stamp;
    for (const fs::path& p : {dir / "user/registry-user.json", dir / "user/registry-user.json.journal"}) {
      struct stat st {};
      if (::stat(p.c_str(), &st) != 0) {
        stamp += "none;";
        continue;
      }
      stamp += std::to_string(st.st_ino) + "," + std::to_string(st.st_size) + "," +
               std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ";";
    }
    return stamp;
  };
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key), 0);
  ASSERT_EQ(setDword(key, u"V", 7), 0);
  const std::string before = onDisk();
  ASSERT_EQ(setDword(key, u"v", 7), 0);  // the name in other letters is the same value
  EXPECT_EQ(onDisk(), before);
  ASSERT_EQ(setDword(key, u"V", 8), 0);
  const std::string changed = onDisk();
  EXPECT_NE(changed, before);
  EXPECT_EQ(readDword(key, u"V"), 8u);
  const std::vector<pal::BYTE> bytes = {8, 0, 0, 0};
  // The same bytes under another type.
  ASSERT_EQ(pal::RegSetValueEx(key, u"V", pal::REG_BINARY, bytes.data(), 4), 0);
  EXPECT_NE(onDisk(), changed);
  pal::DWORD type = 0;
  ASSERT_EQ(pal::RegQueryValueEx(key, u"V", &type, nullptr, nullptr), 0);
  EXPECT_EQ(type, pal::REG_BINARY);
  pal::RegCloseKey(key);
}

// What the journal holds counts only for the file it was written for, and
// only as complete lines: a file removed by its user stays removed, a line
// a failed write left unfinished is cut off, and a line that reads as no
// change is kept aside before the journal goes.
TEST_F(Registry, TheJournalCountsOnlyForItsFileAndOnlyWholeLines) {
  const fs::path file = dir / "user/registry-user.json";
  const fs::path journal = dir / "user/registry-user.json.journal";
  pal::HKEY key = nullptr;
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key), 0);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(setDword(key, u"Base" + std::u16string(1, char16_t(u'A' + i)), i), 0);
  pal::setRegistryFiles(file.string(), "", "");
  // A process that ends without letting go leaves its change in the journal.
  ASSERT_EQ(exitCodeOfChild([&] { return setDword(key, u"Journalled", 5) == 0 ? 0 : 1; }), 0);
  ASSERT_NE(readWholeFile(journal).find("Journalled"), std::string::npos);
  EXPECT_EQ(readDword(key, u"Journalled"), 5u);

  std::ofstream(journal, std::ios::app) << R"({"op":"set","path":"K","name":"Torn")";
  EXPECT_EQ(readDword(key, u"Journalled"), 5u);
  ASSERT_EQ(setDword(key, u"After", 6), 0);
  EXPECT_EQ(readWholeFile(journal).find("Torn"), std::string::npos);
  EXPECT_EQ(readDword(key, u"After"), 6u);

  std::ofstream(journal, std::ios::app) << "not a change\n";
  ASSERT_EQ(setDword(key, u"Next", 7), 0);
  EXPECT_NE(readWholeFile(dir / "user/registry-user.json.journal.corrupt").find("not a change"), std::string::npos);
  EXPECT_EQ(readDword(key, u"Next"), 7u);
  EXPECT_EQ(readDword(key, u"After"), 6u);

  // The user removes the file: what its journal held does not come back.
  ASSERT_EQ(exitCodeOfChild([&] { return setDword(key, u"Journalled", 8) == 0 ? 0 : 1; }), 0);
  fs::remove(file);
  pal::LONG err = 0;
  readDword(key, u"Journalled", &err);
  EXPECT_EQ(err, pal::ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, u"K", pal::KEY_ALL_ACCESS, &key), 0);
  ASSERT_EQ(setDword(key, u"Fresh", 9), 0);
  pal::setRegistryFiles(file.string(), "", "");
  readDword(key, u"Journalled", &err);
  EXPECT_EQ(err, pal::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(readDword(key, u"Fresh"), 9u);
  pal::RegCloseKey(key);
}

}  // namespace registry_test
}  // namespace
