// The foundation library's file object on a scratch folder: opening with
// its flags (the write access deferred to the first write), reading,
// writing, lazy seeks, the cached size and deletion on close.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/encoding.h"
#include "foundation/error_message.h"
#include "foundation/exceptions.h"
#include "foundation/file.h"
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"
#include "pal/file_api.h"
#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace foundation {
namespace {

// Drives the file object on real files while a delegate notes the access, disposition and sharing
// of every open. Those notes show what file contents cannot: that opening for both reading and
// writing first asks for reading alone, that the first write opens the file anew, and that some
// flags rule out this delay. Queued errors make a chosen open fail. Results are read back through
// the standard library, independently of the object under test.
std::string text(const GString& s) { return s.Length() == 0 ? std::string() : s.ToStdString(GEncoding::UTF8()); }
// Takes the length from the buffer and not from a terminator, so zero bytes are kept.
std::string bytesOf(const GBuffer& b) {
  return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// Records how files are opened; answers a queued error instead when asked.
struct Opens {
  // The three lists grow together: the same index in each describes the same attempt, and refused
  // attempts are included.
  std::vector<DWORD> access;
  std::vector<DWORD> disposition;
  std::vector<DWORD> share;
  std::deque<DWORD> errors;
};

class RecordingDelegate : public PWin32FileSystemDefaultDelegate {
 public:
  explicit RecordingDelegate(Opens& opens) : opens_(opens) {}
  // Notes the attempt first, then fails with the next queued error or opens the file on disk. One
  // error is used up per open.
  HANDLE CreateFile(const GPathName& path, DWORD access, DWORD share, DWORD disposition, DWORD flags) override {
    opens_.access.push_back(access);
    opens_.disposition.push_back(disposition);
    opens_.share.push_back(share);
    if (!opens_.errors.empty()) {
      pal::SetLastError(opens_.errors.front());
      opens_.errors.pop_front();
      return pal::INVALID_HANDLE_VALUE;
    }
    return PWin32FileSystemDefaultDelegate::CreateFile(path, access, share, disposition, flags);
  }

 private:
  Opens& opens_;
};

constexpr DWORD kRead = pal::GENERIC_READ;
constexpr DWORD kReadWrite = pal::GENERIC_READ | pal::GENERIC_WRITE;

class File : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-file-");
    SetFileSystemDelegate(new RecordingDelegate(opens));
  }
  void TearDown() override {
    SetFileSystemDelegate(nullptr);
    fs::remove_all(dir);
  }
  GPathName pathOf(const std::string& name) const {
    return GPathName(GString((dir / name).string().c_str(), GEncoding::UTF8()));
  }
  void write(const std::string& name, const std::string& content) const {
    std::ofstream(dir / name, std::ios::binary) << content;
  }

  fs::path dir;
  Opens opens;
};

TEST_F(File, OpenAlwaysMakesTheFolderAndTheFileAndTheSizeGrowsWithWrites) {
  GFile file(pathOf("new/deeper/out.bin"), false);
  EXPECT_EQ(file.GetSize(), -1);  // missing: no exception, asked again later
  file.Open(kFileWrite | kFileOpenAlways);
  EXPECT_TRUE(fs::is_regular_file(dir / "new" / "deeper" / "out.bin"));
  EXPECT_EQ(file.GetSize(), 0);
  // The size was asked for just before this write, so the next check shows that a remembered size
  // follows the writes.
  EXPECT_EQ(file.Write(GBuffer("abc", 3)), 3);
  EXPECT_EQ(file.GetSize(), 3);
  EXPECT_EQ(file.Write(GBuffer("defg", 4)), 4);
  EXPECT_EQ(file.GetSize(), 7);
  EXPECT_EQ(file.GetPosition(), 7);
  // Writing inside the file does not change its size.
  file.Seek(1);
  // Replaces the "b" at position 1 and ends at position 2, well inside the 7 bytes, so the size
  // stays.
  file.Write(GBuffer("X", 1));
  EXPECT_EQ(file.GetSize(), 7);
  file.Close();
  EXPECT_EQ(testkit::readWholeFile(dir / "new" / "deeper" / "out.bin"), "aXcdefg");
  // One open with disposition 4, OPEN_ALWAYS. Opening for writing alone leaves nothing to defer,
  // so the writes cause no second open.
  EXPECT_EQ(opens.disposition, (std::vector<DWORD>{4}));
}

TEST_F(File, ReadAndWriteIsOpenedForReadingUntilTheFirstWrite) {
  write("data.txt", "0123456789");
  GFile file(pathOf("data.txt"), false);
  file.Open(kFileRead | kFileWrite);
  EXPECT_TRUE(file.IsWriteDeferred());
  EXPECT_EQ(opens.access, (std::vector<DWORD>{kRead}));
  GBuffer out;
  EXPECT_EQ(file.Read(out, 4), 4);
  EXPECT_EQ(bytesOf(out), "0123");
  // The reopen keeps the position: the write lands after what was read.
  EXPECT_EQ(file.Write(GBuffer("ab", 2)), 2);
  EXPECT_FALSE(file.IsWriteDeferred());
  EXPECT_EQ(opens.access, (std::vector<DWORD>{kRead, kReadWrite}));
  // Both opens use 3, OPEN_EXISTING, so the second one can neither cut the file nor make a new
  // one.
  EXPECT_EQ(opens.disposition, (std::vector<DWORD>{3, 3}));
  file.Close();
  EXPECT_EQ(testkit::readWholeFile(dir / "data.txt"), "0123ab6789");
}

TEST_F(File, AReadOnlyFileOpensForReadAndWriteAndRefusesTheFirstWrite) {
  write("ro.txt", "kept");
  GFile file(pathOf("ro.txt"), false);
  file.Open(kFileRead | kFileWrite);
  GBuffer out;
  EXPECT_EQ(file.Read(out, 100), 4);  // a short read at the end is normal
  // Queued after the first open has succeeded, so that it strikes the reopen made by the first
  // write.
  opens.errors = {5};
  try {
    file.Write(GBuffer("x", 1));
    FAIL();
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(e.GetError(), 5u);
    EXPECT_EQ(text(e.GetFullMessage().Render()), pathOf("ro.txt").GetNativeText() + ": Access is denied.");
  }
  // The write failed before any byte was stored.
  EXPECT_EQ(testkit::readWholeFile(dir / "ro.txt"), "kept");
}

TEST_F(File, FlagsThatCannotWaitOpenWithWriteAccessAtOnce) {
  struct Case {
    uint32_t flags;
    DWORD disposition;
    DWORD share;
  };
  // Dispositions are 2 for create always, 3 for open existing and 4 for open always; create always
  // wins when both flags are given. Shares are 1 for reading, 2 for writing and 3 for both. The
  // last two rows show that kFileShareReadWrite changes the sharing only together with
  // kFileShareWrite.
  const Case cases[] = {{kFileRead | kFileWrite | kFileOpenAlways, 4, 1},
                        {kFileRead | kFileWrite | kFileCreateAlways, 2, 1},
                        {kFileRead | kFileWrite | kFileOpenAlways | kFileCreateAlways, 2, 1},
                        {kFileRead | kFileWrite | kFileShareWrite, 3, 2},
                        {kFileRead | kFileWrite | kFileShareWrite | kFileShareReadWrite, 3, 3},
                        {kFileRead | kFileWrite | kFileShareReadWrite, 3, 1}};
  write("f.txt", "abc");
  for (const Case& c : cases) {
    // Assigns into the same object, so the delegate's reference stays valid while the notes of the
    // previous case are dropped.
    opens = Opens();
    GFile file(pathOf("f.txt"), false);
    file.Open(c.flags);
    // Write access may wait when, of the bits in 0x2F, just reading and writing (0x03) are set.
    // Another bit under the mask requires it at once.
    EXPECT_EQ(file.IsWriteDeferred(), (c.flags & 0x2F) == 0x03) << c.flags;
    ASSERT_EQ(opens.access.size(), 1u);
    EXPECT_EQ(opens.access[0], (c.flags & 0x2F) == 0x03 ? kRead : kReadWrite) << c.flags;
    EXPECT_EQ(opens.disposition[0], c.disposition) << c.flags;
    EXPECT_EQ(opens.share[0], c.share) << c.flags;
  }
  // Create always cut the file to nothing.
  EXPECT_EQ(fs::file_size(dir / "f.txt"), 0u);
}

TEST_F(File, SeeksWaitForTheNextReadAndCountsOfNothingTouchNothing) {
  write("s.txt", "abcdefghij");
  GFile file(pathOf("s.txt"), false);
  file.Open(kFileRead);
  file.Seek(0);
  // The file is already at position 0, so there is no move to remember.
  EXPECT_FALSE(file.IsSeekPending());
  file.Seek(8);
  // Seeks do not add up or queue: the later target, 2, replaces 8.
  file.Seek(2);
  EXPECT_TRUE(file.IsSeekPending());
  // Starts with content to show that reading zero bytes empties the buffer, while the pending seek
  // is left waiting.
  GBuffer out("left");
  EXPECT_EQ(file.Read(out, 0), 0);
  EXPECT_EQ(out.Length(), 0);
  EXPECT_TRUE(file.IsSeekPending());
  EXPECT_EQ(file.Read(out, 3), 3);
  EXPECT_EQ(bytesOf(out), "cde");
  EXPECT_FALSE(file.IsSeekPending());
  // The seek to 2 plus the three bytes read.
  EXPECT_EQ(file.GetPosition(), 5);
  // Five of the ten bytes remain. At the end of the file a read returns 0 and does not throw.
  EXPECT_EQ(file.Read(out, 10), 5);
  EXPECT_EQ(file.Read(out, 10), 0);

  // An empty write still makes the deferred reopen.
  GFile both(pathOf("s.txt"), false);
  both.Open(kFileRead | kFileWrite);
  // Drops the opens made so far, so that what remains is the reopen caused by the write.
  opens.access.clear();
  EXPECT_EQ(both.Write(GBuffer()), 0);
  EXPECT_FALSE(both.IsWriteDeferred());
  EXPECT_EQ(opens.access, (std::vector<DWORD>{kReadWrite}));
}

TEST_F(File, OpenWorksOnceAndLargeWritesArriveWhole) {
  GFile file(pathOf("big.bin"), false);
  file.Open(kFileWrite | kFileCreateAlways);
  file.Open(kFileRead);
  // The second Open has no effect: the first flags stay and no further open is made.
  EXPECT_EQ(file.OpenFlags(), kFileWrite | kFileCreateAlways);
  EXPECT_EQ(opens.access.size(), 1u);
  std::string big(3 << 20, '\0');
  // The i / 251 term shifts the repeating byte pattern, so blocks that are lost, repeated or out
  // of order show up in the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  EXPECT_EQ(file.Write(GBuffer(big.data(), static_cast<int32_t>(big.size()))), static_cast<int32_t>(big.size()));
  file.Close();
  // Still true after Close, so it tells that the file has been opened, not that a handle is held
  // at present.
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(testkit::readWholeFile(dir / "big.bin"), big);

  // Reopen for reading keeps the position.
  file.Reopen(kFileRead);
  // The position after writing, 3 MiB, is carried over as a seek still to be made. It lies at the
  // end of the file, so the next read gives nothing.
  EXPECT_TRUE(file.IsSeekPending());
  GBuffer out;
  EXPECT_EQ(file.Read(out, 1), 0);
  file.Seek(10);
  EXPECT_EQ(file.Read(out, 2), 2);
  EXPECT_EQ(bytesOf(out), big.substr(10, 2));
}

TEST_F(File, TheSizeOfAClosedFileIsAskedOfItsOwnName) {
  // Pattern characters are ordinary characters of a name.
  write("a*b.txt", "abc");
  // Also fits "a*b.txt" when read as a pattern, but has 5 bytes, so an answer of 3 can come only
  // from the exact name.
  write("aXb.txt", "abcde");
  GFile starred(pathOf("a*b.txt"), false);
  EXPECT_EQ(starred.GetSize(), 3);
  GFile missing(pathOf("a?b.txt"), false);
  // Both files written above would match this name as a pattern; -1 shows that neither was taken
  // for it.
  EXPECT_EQ(missing.GetSize(), -1);
}

TEST_F(File, FailuresThrowWithThePathAndRelativePathsAreRefused) {
  GFile missing(pathOf("missing.txt"), false);
  try {
    missing.Open(kFileRead);
    FAIL();
  } catch (const PWin32SystemException& e) {
    EXPECT_EQ(e.GetError(), 2u);
    EXPECT_EQ(text(e.GetFullMessage().Render()),
              pathOf("missing.txt").GetNativeText() + ": The system cannot find the file specified.");
  }
  // An open that failed does not count as opened, in contrast to one that was closed later.
  EXPECT_FALSE(missing.IsOpen());

  // The flags that create are included because they would make the missing folder too; the refusal
  // has to come before that.
  for (uint32_t flags : {kFileRead, kFileWrite | kFileOpenAlways, kFileWrite | kFileCreateAlways}) {
    GFile relative(GPathName("scratch/relative.txt"), false);
    try {
      relative.Open(flags);
      // Records the failure and goes on with the next flags, where FAIL would leave the test.
      ADD_FAILURE() << flags;
    } catch (const GSimpleException& e) {
      EXPECT_EQ(e.GetCode(), 40068);
    }
  }
  EXPECT_FALSE(fs::exists("scratch"));
  EXPECT_TRUE(opens.access.size() == 1);  // only the missing file was asked for
}

TEST_F(File, DeleteOnCloseRemovesTheFileWithTheObject) {
  {
    // The second argument asks for deletion when the object goes away. The block sets that moment,
    // and the file is still there just before it ends.
    GFile file(pathOf("temp.bin"), true);
    file.Open(kFileWrite | kFileCreateAlways);
    file.Write(GBuffer("x", 1));
    EXPECT_TRUE(fs::exists(dir / "temp.bin"));
  }
  EXPECT_FALSE(fs::exists(dir / "temp.bin"));
  {
    // The block drops the one reference, which destroys the object; with false given here the file
    // stays.
    GSharedFile shared = MakeSharedFile(pathOf("kept.bin"), false);
    shared->Open(kFileWrite | kFileCreateAlways);
  }
  EXPECT_TRUE(fs::exists(dir / "kept.bin"));
}

}  // namespace
}  // namespace foundation
