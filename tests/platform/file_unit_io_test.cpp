/*
 * Checks how file units read and write text through their buffer, and how they report the end of
 * input, overlong lines and failures. The units are opened on scratch files, on streams held in
 * memory or on print jobs spooled to files, and the tests compare the bytes that arrive with the
 * unit's status word and error state. A unit is first given a name or a callback stream, then
 * opened, used and closed. A failed write stays on the unit until the close, which hands out its
 * status. The fixture owns two units and two streams, so linked units and shared printers can be
 * tried as well.
 */
#include "platform/file_unit_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "pal/win_error.h"
#include "platform/file_unit.h"
#include "unit_fixture.h"

using namespace platform;
namespace fs = std::filesystem;
using unit_test::readWholeFile;
using unit_test::spit;

namespace {
namespace file_unit_io_test {

// An in-memory stream behind a callback unit.
class MemoryStream : public FileUnitCallbacks {
 public:
  // Hands out at most what is left after pos, so 0 means the end. A failure sets errno, from which
  // the unit's status is expected to be made.
  std::int32_t read(OsHandle handle, char* buffer, std::int32_t capacity) override {
    EXPECT_EQ(handle, kNoOsHandle);
    if (failReads) {
      errno = EBADF;
      return -1;
    }
    std::int32_t n = std::min<std::int32_t>(capacity, static_cast<std::int32_t>(bytes.size() - pos));
    bytes.copy(buffer, static_cast<size_t>(n), pos);
    pos += static_cast<size_t>(n);
    return n;
  }
  // Appends whatever pos is, so a seek never makes a later write overwrite earlier bytes.
  std::int32_t write(OsHandle, const char* data, std::int32_t count) override {
    if (failWrites) return -1;
    bytes.append(data, static_cast<size_t>(count));
    ++writes;
    return count;
  }
  // Records each offset so that a test can check which seeks the unit made; only offsets from the
  // start are expected.
  std::int64_t seek(OsHandle, std::int64_t offset, int origin) override {
    EXPECT_EQ(origin, 0);
    seeks.push_back(offset);
    pos = static_cast<size_t>(offset);
    return offset;
  }
  std::string bytes;
  size_t pos = 0;
  int writes = 0;
  bool failReads = false;
  bool failWrites = false;
  std::vector<std::int64_t> seeks;
};

class UnitIo : public unit_test::TempFolderTest {
 protected:
  // Closes both units while their streams still exist and before the base fixture cleans up. The
  // statuses are dropped because a test may leave a unit failed on purpose.
  void TearDown() override {
    StatusWord st;
    closeFileUnit(unit, st);
    closeFileUnit(other, st);
    unit_test::TempFolderTest::TearDown();
  }
  // Opens the unit on a file holding bytes.
  void openToRead(const std::string& bytes) {
    spit(dir / "in.txt", bytes);
    StatusWord st;
    setFileUnitName(path("in.txt"), unit, st);
    openFileUnit(true, false, false, false, unit, st);
    ASSERT_TRUE(st.isBlank()) << st.str();
  }
  void openToWrite(const std::string& name) {
    StatusWord st;
    setFileUnitName(name, unit, st);
    openFileUnit(false, true, true, false, unit, st);
    ASSERT_TRUE(st.isBlank()) << st.str();
  }
  void installPrinter(const std::string& name) {
    sink = std::make_shared<pal::FileSinkPrintBackend>((dir / "jobs").string(),
                                                       std::vector<pal::PrinterInfo>{{"", name, ""}});
    pal::setPrintBackend(sink);
    releasePrinterCache();
  }
  std::string readLine() {
    LineField field;
    std::int16_t length = -1;
    // Starts at -1 so that a read which never sets the length makes the string constructor throw
    // instead of passing as an empty line.
    readFileUnitLine(unit, field, length);
    return std::string(field.data(), static_cast<size_t>(length));
  }
  MemoryStream stream, otherStream;
  FileUnit unit, other;
};

TEST_F(UnitIo, LinesEndAtCrLfCrLfOrLfCrAlike) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Two different end characters in a row are one line end, while the same one twice is two. So A
  // LF CR B gives two lines, but A CR CR B has an empty line in the middle.
  const Case cases[] = {
      {"A\r\nB\n\nC", {"A", "B", "", "C"}},
      {"A\n\rB", {"A", "B"}},
      {"A\r\rB", {"A", "", "B"}},
      {"A\n\nB\r\n", {"A", "", "B"}},
  };
  for (const Case& c : cases) {
    openToRead(c.bytes);
    for (const std::string& line : c.lines) {
      EXPECT_EQ(readLine(), line) << "in " << testing::PrintToString(c.bytes);
      EXPECT_TRUE(unit.status.isBlank());
    }
    // A line end at the very end of the file starts no further line. Reaching the end shows in
    // atEnd and the status, but isn't an error state.
    EXPECT_EQ(readLine(), "");
    EXPECT_TRUE(unit.atEnd);
    EXPECT_EQ(unit.status.str(), "UIFEOF");
    EXPECT_EQ(unit.errorState, kUnitOk);
    StatusWord st;
    closeFileUnit(unit, st);
  }
}

TEST_F(UnitIo, LineFieldIsBlankFilledWithANulAfterAShortLine) {
  openToRead("abc\n");
  LineField field;
  // Filled with x beforehand, so the blanks checked below must come from the read.
  field.fill('x');
  std::int16_t length = 0;
  readFileUnitLine(unit, field, length);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(std::string(field.data(), 3), "abc");
  EXPECT_EQ(field[3], '\0');
  EXPECT_EQ(field[4], ' ');
  EXPECT_EQ(field[131], ' ');
}

// The field takes 132 characters. A line of exactly 132 fills it before its end is seen, so it
// counts as overflowing and its rest is an empty line. The 140 characters of y come as 132 and
// then 8.
TEST_F(UnitIo, OverlongLineOverflowsThenGoesOnWithItsRest) {
  std::string line132(132, 'x');
  openToRead(line132 + "\n" + std::string(140, 'y') + "\nend");
  EXPECT_EQ(readLine(), line132);
  EXPECT_EQ(unit.status.str(), "OVRFLW");
  EXPECT_EQ(unit.errorState, kUnitLineTooLong);
  EXPECT_EQ(readLine(), "");  // the line end of the full line
  EXPECT_EQ(unit.errorState, kUnitOk);
  EXPECT_EQ(unit.status.text[0], ' ');
  EXPECT_EQ(readLine(), std::string(132, 'y'));
  EXPECT_EQ(unit.errorState, kUnitLineTooLong);
  EXPECT_EQ(readLine(), std::string(8, 'y'));
  EXPECT_EQ(readLine(), "end");
}

TEST_F(UnitIo, LineMaxAlwaysEndsWithANul) {
  openToRead("abcdef\nxy");
  char buf[5];
  EXPECT_EQ(readFileUnitLineMax(unit, 4, buf), 4);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(unit.status.str(), "OVRFLW");
  EXPECT_EQ(readFileUnitLineMax(unit, 4, buf), 2);
  EXPECT_STREQ(buf, "ef");
  // A buffer smaller than the maximum lowers the maximum.
  EXPECT_EQ(readFileUnitLineMax(unit, 100, std::span<char>(buf, 2)), 1);
  EXPECT_EQ(std::string(buf, 2), std::string("x\0", 2));
}

// After the first four bytes 200 remain. With the last argument true a request for 250 is cut to
// 132, which leaves 68 for the next one and nothing for the last.
TEST_F(UnitIo, BytesKeepLineEndsAndTheLimitCapsAt132) {
  openToRead("a\r\nb" + std::string(200, 'z'));
  char buf[300];
  std::int16_t count = 0;
  readFileUnitBytes(unit, 4, buf, count, false);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(std::string(buf, 5), std::string("a\r\nb\0", 5));
  readFileUnitBytes(unit, 250, buf, count, true);
  EXPECT_EQ(count, 132);
  readFileUnitBytes(unit, 250, buf, count, true);
  EXPECT_EQ(count, 68);
  readFileUnitBytes(unit, 10, buf, count, false);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(unit.status.str(), "UIFEOF");
}

// The line ends at the CR and the LF stays unread. The next byte read must drop it, or it would
// return the LF instead of b.
TEST_F(UnitIo, ABytesReadAfterALineSkipsTheOtherHalfOfItsLineEnd) {
  openToRead("a\r\nb");
  EXPECT_EQ(readLine(), "a");
  char c;
  EXPECT_EQ(readFileUnitChar(unit, c), 'b');
  EXPECT_EQ(readFileUnitChar(unit, c), '\0');
  EXPECT_TRUE(unit.atEnd);
}

TEST_F(UnitIo, AtEndOnAnEmptyFileAtOnceAndAfterTheLastLineEnd) {
  openToRead("");
  EXPECT_TRUE(fileUnitAtEnd(unit));
  StatusWord st;
  closeFileUnit(unit, st);
  openToRead("last\r\n");
  EXPECT_FALSE(fileUnitAtEnd(unit));
  EXPECT_EQ(readLine(), "last");
  EXPECT_TRUE(fileUnitAtEnd(unit));  // the LF left behind the CR is taken
  EXPECT_TRUE(unit.status.isBlank());
}

// Of 2000 characters the first 1023 go out as a block and 977 wait for the flush. The line then
// adds 4 + 2 bytes and reaches the file without a flush, giving 2006.
TEST_F(UnitIo, OutputGoesOutInBlocksOf1023BytesAndAtLineEnds) {
  openToWrite(path("out.txt"));
  for (int i = 0; i < 2000; ++i) putFileUnitChar(unit, static_cast<char>('a' + i % 26));
  EXPECT_EQ(fs::file_size(dir / "out.txt"), 1023u);
  EXPECT_EQ(unit.channel.count, 977);
  flushFileUnit(unit);
  EXPECT_EQ(fs::file_size(dir / "out.txt"), 2000u);
  writeFileUnitLine(unit, "line", 4);
  EXPECT_EQ(fs::file_size(dir / "out.txt"), 2006u);
  writeFileUnitChars(unit, "xyz", 3);
  EXPECT_EQ(readWholeFile(dir / "out.txt").substr(2000), "line\r\nxyz");
}

TEST_F(UnitIo, WriteFailureDropsTheBufferAndStopsTheUnitUntilClosed) {
  // On Linux every write to this device fails for lack of space, though opening it succeeds.
  openToWrite("/dev/full");
  writeFileUnitChars(unit, "abc", 3);
  EXPECT_EQ(unit.status.str(), "UIFSPA");
  EXPECT_EQ(unit.errorState, kUnitFailed);
  EXPECT_EQ(unit.channel.count, 0);
  // A failed unit ignores further output: nothing is buffered and the first status stays.
  putFileUnitChar(unit, 'x');
  writeFileUnitLine(unit, "more", 4);
  EXPECT_EQ(unit.channel.count, 0);
  EXPECT_EQ(unit.status.str(), "UIFSPA");
  StatusWord st;
  closeFileUnit(unit, st);
  EXPECT_EQ(st.str(), "UIFSPA");  // the first failure, reported by the close
  EXPECT_EQ(unit.errorState, kUnitOk);
  EXPECT_FALSE(unit.open);
}

TEST_F(UnitIo, CallbackStreamWritesThenReadsBackAfterClose) {
  attachCallbackStream(true, unit, &stream);
  EXPECT_EQ(unit.unitClass, kClassCallback);
  StatusWord st;
  openFileUnit(true, true, false, false, unit, st);
  EXPECT_EQ(st.str(), "UFAINV");
  openFileUnit(false, true, false, false, unit, st);
  ASSERT_TRUE(st.isBlank());
  writeFileUnitLine(unit, "one", 3);
  writeFileUnitLine(unit, "two", 3);
  closeFileUnit(unit, st);
  EXPECT_TRUE(st.isBlank());
  EXPECT_EQ(stream.bytes, "one\r\ntwo\r\n");
  // One seek to the start is expected in all, across the refused open, the open for writing and
  // the close.
  EXPECT_EQ(stream.seeks, std::vector<std::int64_t>{0});

  openFileUnit(true, false, false, false, unit, st);  // the same stream, opened again
  ASSERT_TRUE(st.isBlank());
  EXPECT_EQ(readLine(), "one");
  EXPECT_EQ(readLine(), "two");
  // The line ended at its CR, so the LF is still pending and the end isn't known until
  // fileUnitAtEnd looks past it.
  EXPECT_FALSE(unit.atEnd);
  EXPECT_TRUE(fileUnitAtEnd(unit));
  // The first line takes five bytes with its CR LF, so offset 5 is the start of the second. The
  // seek also clears the end mark.
  EXPECT_EQ(seekFileUnit(unit, 5), 0);
  EXPECT_EQ(fileUnitPosition(unit), 5);
  EXPECT_FALSE(unit.atEnd);
  EXPECT_EQ(readLine(), "two");
}

TEST_F(UnitIo, CallbackReadFailureGivesTheStatusOfItsErrorNumber) {
  stream.failReads = true;
  attachCallbackStream(true, unit, &stream);
  StatusWord st;
  openFileUnit(true, false, false, false, unit, st);
  EXPECT_EQ(readLine(), "");
  EXPECT_EQ(unit.errorState, kUnitFailed);
  EXPECT_EQ(unit.status.str(), "UIO009");  // EBADF
}

TEST_F(UnitIo, CallbackWriteFailureWithoutASystemErrorStillFails) {
  stream.failWrites = true;
  attachCallbackStream(true, unit, &stream);
  StatusWord st;
  openFileUnit(false, true, false, false, unit, st);
  // Clears the stored system error, so the unit has to fail on the callback's -1 even without a
  // code there.
  pal::SetLastError(pal::ERROR_SUCCESS);
  writeFileUnitLine(unit, "lost", 4);
  EXPECT_EQ(unit.errorState, kUnitFailed);
  EXPECT_FALSE(unit.status.isBlank());
}

TEST_F(UnitIo, LineEndsOnlyForUnitsOfClassThreeOrMore) {
  attachCallbackStream(true, unit, &stream);
  StatusWord st;
  openFileUnit(false, true, false, false, unit, st);
  // Lowered after the open, so the class alone decides that the line call adds no CR LF.
  unit.unitClass = 2;
  writeFileUnitLine(unit, "ab", 2);
  flushFileUnit(unit);
  EXPECT_EQ(stream.bytes, "ab");
}

// The question mark waits in the writer's buffer until the linked unit reads, so a prompt goes out
// before its reply is awaited.
TEST_F(UnitIo, ReadingFlushesTheLinkedWriterAndAFailureStopsBoth) {
  stream.bytes = "reply\n";
  FileUnit& writer = other;
  attachCallbackStream(true, unit, &stream);
  attachCallbackStream(true, writer, &otherStream);
  linkFileUnits(unit, writer);
  StatusWord st;
  openFileUnit(true, false, false, false, unit, st);
  openFileUnit(false, true, false, false, writer, st);
  putFileUnitChar(writer, '?');
  EXPECT_EQ(otherStream.bytes, "");
  EXPECT_EQ(readLine(), "reply");
  EXPECT_EQ(otherStream.bytes, "?");
  writer.errorState = kUnitFailed;
  EXPECT_EQ(readLine(), "");
  // The stream is used up by now, so an actual read would have set the end mark.
  EXPECT_FALSE(unit.atEnd);  // nothing was read
}

TEST_F(UnitIo, SeekAndRewindOfADiskFile) {
  openToRead("0123456789\nabc\n");
  // Ten digits and the LF make 11 bytes, so offset 11 is where the second line starts.
  EXPECT_EQ(seekFileUnit(unit, 11), 0);
  EXPECT_EQ(readLine(), "abc");
  rewindFileUnit(unit);
  EXPECT_EQ(readLine(), "0123456789");
  EXPECT_EQ(fileUnitPosition(unit), 11);
}

TEST_F(UnitIo, SeekingAWriterFlushesFirst) {
  openToWrite(path("out.txt"));
  writeFileUnitChars(unit, "hello world", 11);
  // This character belongs at offset 11. Were it still buffered after the seek, it would land at
  // offset 6 and spoil the text.
  putFileUnitChar(unit, '!');
  EXPECT_EQ(seekFileUnit(unit, 6), 0);
  writeFileUnitChars(unit, "WORLD", 5);
  EXPECT_EQ(readWholeFile(dir / "out.txt"), "hello WORLD!");
}

// The refused seek fails the unit and the close repeats its status, yet the line written before it
// still reaches the spool file.
TEST_F(UnitIo, RawPrintJobTakesOutputButCannotSeek) {
  installPrinter("Cutter");
  openToWrite("Cutter");
  EXPECT_EQ(unit.channel.kind, kUnitPrinter);
  writeFileUnitLine(unit, "PU0,0;", 6);
  EXPECT_EQ(seekFileUnit(unit, 0), -1);
  EXPECT_EQ(unit.status.str(), "U71224");
  EXPECT_EQ(unit.errorState, kUnitFailed);
  StatusWord st;
  closeFileUnit(unit, st);
  EXPECT_EQ(st.str(), "U71224");
  auto jobs = sink->jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].job.documentName, "Trevan CAM Driver Output");
  EXPECT_EQ(jobs[0].job.dataType, "RAW");
  EXPECT_EQ(readWholeFile(jobs[0].job.spoolFile), "PU0,0;\r\n");
}

TEST_F(UnitIo, UnitsNamingOnePrinterShareOneJob) {
  installPrinter("Cutter");
  openToWrite("Cutter");
  FileUnit& second = other;
  StatusWord st;
  setFileUnitName("Cutter", second, st);
  openFileUnit(false, true, true, false, second, st);
  ASSERT_TRUE(st.isBlank());
  writeFileUnitLine(unit, "first", 5);
  writeFileUnitLine(second, "second", 6);
  closeFileUnit(unit, st);
  // The job isn't finished while the second unit still holds it. The last close completes it, with
  // both lines in the order they were written.
  EXPECT_TRUE(sink->jobs().empty());
  closeFileUnit(second, st);
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(readWholeFile(sink->jobs()[0].job.spoolFile), "first\r\nsecond\r\n");
}

}  // namespace file_unit_io_test
}  // namespace
