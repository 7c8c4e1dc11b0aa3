// Moving files with flags, the read-only attribute, and what pal tells of
// the machine and its processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "pal/file_api.h"
#include "pal/system_info.h"
#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
namespace file_moves_test {

using testkit::readWholeFile;

class FileMoves : public ::testing::Test {
 protected:
  void SetUp() override { dir = testkit::testScratchFolder("zoreza-moves-"); }
  void TearDown() override { fs::remove_all(dir); }
  std::string at(const char* name) const { return (dir / name).string(); }
  // The temporary stream is destroyed at the end of the statement, so the text is written and the
  // file closed before a test goes on.
  void write(const char* name, const char* text) const { std::ofstream(dir / name) << text; }
  fs::path dir;
};

TEST_F(FileMoves, ReplacingNeedsTheFlagAndNeverTakesAFolder) {
  write("a", "new");
  write("b", "old");
  // Without the flag an existing target stops the move, and both files stay: b still reads "old",
  // and a is there for the next call.
  EXPECT_FALSE(pal::MoveFileEx(at("a"), at("b"), 0));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_ALREADY_EXISTS);
  EXPECT_EQ(readWholeFile(dir / "b"), "old");
  EXPECT_TRUE(pal::MoveFileEx(at("a"), at("b"), pal::MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(readWholeFile(dir / "b"), "new");
  EXPECT_FALSE(fs::exists(dir / "a"));

  fs::create_directories(dir / "folder");
  // The replace flag covers files but not folders: even an empty folder as target is refused.
  EXPECT_FALSE(pal::MoveFileEx(at("b"), at("folder"), pal::MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_ACCESS_DENIED);
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // A flag value that is not supported refuses the whole call. Nothing has moved by then, since
  // the next call still finds b.
  EXPECT_FALSE(pal::MoveFileEx(at("b"), at("c"), 0x8));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(pal::MoveFileEx(at("b"), at("c"), pal::MOVEFILE_COPY_ALLOWED));
  EXPECT_EQ(readWholeFile(dir / "c"), "new");
  EXPECT_FALSE(pal::MoveFileEx(at("missing"), at("d"), 0));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_NOT_FOUND);
}

TEST_F(FileMoves, TheReadOnlyBitIsTheWritePermissionOfEveryone) {
  write("f", "x");
  EXPECT_EQ(pal::GetFileAttributes(at("f")), pal::FILE_ATTRIBUTE_NORMAL);
  EXPECT_TRUE(pal::SetFileAttributes(at("f"), pal::FILE_ATTRIBUTE_READONLY));
  // With a umask of 022 the new file has mode 0644, and taking away the three write bits leaves
  // 0444. The mask with perms::all leaves special bits such as set-user-id out of the comparison.
  EXPECT_EQ(fs::status(dir / "f").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(pal::GetFileAttributes(at("f")), pal::FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(pal::SetFileAttributes(at("f"), pal::FILE_ATTRIBUTE_NORMAL));
  // Just the owner's bit is checked on the way back, so the test leaves open whether group and
  // others may write again.
  EXPECT_NE(fs::status(dir / "f").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_FALSE(pal::SetFileAttributes(at("missing"), pal::FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_NOT_FOUND);
}

// The open flags of the descriptor that has the file open, as the kernel
// reports them (octal); -1 when none has.
long openFlagsOf(const fs::path& file) {
  // Linux lists the open descriptors of the process here as links to their files.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    // The link holds the resolved absolute path, so file must be given in that form to match. An
    // entry that cannot be read gives an empty path and is passed over instead of throwing.
    if (fs::read_symlink(entry.path(), ec) != file) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string key;
    std::string value;
    // The file consists of pairs such as "flags: 02001". Read with base 8 that is 1025, and the
    // caller tests single bits of it.
    while (info >> key >> value)
      if (key == "flags:") return std::stol(value, nullptr, 8);
  }
  return -1;
}

TEST_F(FileMoves, WriteThroughOpensForSynchronousWrites) {
  for (bool through : {false, true}) {
    const pal::HANDLE h = pal::CreateFile(at("sync"), pal::GENERIC_WRITE, 0, pal::CREATE_ALWAYS,
                                          through ? pal::FILE_FLAG_WRITE_THROUGH : pal::FILE_ATTRIBUTE_NORMAL);
    ASSERT_NE(h, pal::INVALID_HANDLE_VALUE);
    // This has to happen before CloseHandle, because a closed descriptor is gone from the list.
    const long flags = openFlagsOf(dir / "sync");
    ASSERT_NE(flags, -1);
    // On Linux O_SYNC includes the O_DSYNC bit, so a file opened with either one passes as
    // synchronous.
    EXPECT_EQ((flags & O_DSYNC) != 0, through);
    pal::CloseHandle(h);
  }
}

TEST(SystemInfo, TheSnapshotHoldsThisProcessWithItsParentAndProgram) {
  std::vector<pal::ProcessEntry> processes;
  ASSERT_TRUE(pal::processSnapshot(processes));
  const auto self = std::find_if(processes.begin(), processes.end(),
                                 [](const pal::ProcessEntry& p) { return p.id == static_cast<pal::DWORD>(::getpid()); });
  ASSERT_NE(self, processes.end());
  EXPECT_EQ(self->parentId, static_cast<pal::DWORD>(::getppid()));
  // The expected name comes from the program's link. The kernel's short command name is cut to 15
  // characters and would differ for a longer program name.
  EXPECT_EQ(self->name, fs::read_symlink("/proc/self/exe").filename().string());
  EXPECT_EQ(pal::processImageFile(self->id), fs::read_symlink("/proc/self/exe").string());
  EXPECT_TRUE(pal::processOfCurrentUser(self->id));
  // Linux hands out no process id this high, so this is the answer for a process that does not
  // exist: an empty string.
  EXPECT_EQ(pal::processImageFile(0xFFFFFFF0u), "");
  pal::MemoryStatus memory;
  ASSERT_TRUE(pal::GlobalMemoryStatusEx(memory));
  EXPECT_GT(memory.totalPhysical, 0u);
  EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
}

}  // namespace file_moves_test
}  // namespace
