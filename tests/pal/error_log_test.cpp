/*
 * Sends std::clog into log files in a scratch folder and reads them back, then checks the line
 * header and the parsing of log levels. The redirecting tests keep one order: redirect with a
 * holder, write, restore with the same holder, then read the file. The levels are kept by pal and
 * not by a holder, so a value stays until another call replaces it, and the tests for refused
 * input rely on that.
 */
#include "pal/error_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ErrorLog : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("zoreza_error_log_" + std::to_string(::getpid()));
    // The folder is cleared but not made again, so a test that needs it beforehand creates it
    // itself.
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened adds nothing here, so it reads as "", just like an empty file.
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder;
};

TEST_F(ErrorLog, RedirectsClogIntoTheFileWithHeadersAndRestores) {
  const fs::path file = folder / "Logs" / "Zoreza.log";  // folders made on demand
  std::streambuf* before = std::clog.rdbuf();
  pal::ErrorLogHolder holder;
  ASSERT_TRUE(pal::redirectErrorLog(holder, file.string(), 10000000));
  pal::installClogLineHeader([] { return std::string("H: "); });
  // One insertion holds two lines, and the header is expected before both: it belongs to the line,
  // not to the write.
  std::clog << "first\nsecond" << std::endl;
  pal::restoreErrorLog(holder);
  EXPECT_EQ(std::clog.rdbuf(), before);
  EXPECT_EQ(read(file), "H: first\nH: second\n");
}

TEST_F(ErrorLog, AnOversizedFileKeepsItsLastHalfAndZeroEmptiesIt) {
  fs::create_directories(folder);
  const fs::path file = folder / "big.log";
  std::ofstream(file, std::ios::binary) << "0123456789ABCDEFGHIJ";  // 20 bytes
  pal::ErrorLogHolder holder;
  // The limit is 10 and the file has 20 bytes. What stays is half the limit, the last 5 bytes, not
  // half the file.
  ASSERT_TRUE(pal::redirectErrorLog(holder, file.string(), 10));
  pal::restoreErrorLog(holder);
  EXPECT_EQ(read(file), "FGHIJ");
  ASSERT_TRUE(pal::redirectErrorLog(holder, file.string(), 0));
  pal::restoreErrorLog(holder);
  EXPECT_EQ(read(file), "");
}

TEST_F(ErrorLog, AFileThatCannotBeOpenedLeavesClogAlone) {
  // A folder stands under the log's name, so it cannot be opened for writing.
  fs::create_directories(folder / "dir.log");
  std::streambuf* before = std::clog.rdbuf();
  pal::ErrorLogHolder holder;
  EXPECT_FALSE(pal::redirectErrorLog(holder, (folder / "dir.log").string(), 100));
  EXPECT_EQ(std::clog.rdbuf(), before);
  pal::restoreErrorLog(holder);  // nothing to give back
  EXPECT_EQ(std::clog.rdbuf(), before);
}

TEST(ErrorLogHeader, ReadsDateThreadAndSeconds) {
  const std::string header = pal::formatLogLineHeader();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, thread = 0, whole = 0, millis = 0, used = 0;
  // %n stores the number of characters read so far and does not count in the result, hence 9 for
  // ten arguments. A space in the format also matches no space at all, so the ending is compared
  // literally below.
  ASSERT_EQ(std::sscanf(header.c_str(), "%4d-%2d-%2d %2d:%2d:%2d in thread %d at %d.%3ds: %n", &year, &month, &day,
                        &hour, &minute, &second, &thread, &whole, &millis, &used),
            9)
      << header;
  EXPECT_EQ(static_cast<size_t>(used), header.size()) << header;
  EXPECT_GE(thread, 1);
  EXPECT_EQ(header.substr(header.size() - 3), "s: ");
}

TEST(ErrorLogLevels, ReadsTheDefaultAndTheIntegerLevelsOnly) {
  // plot and ui are integers under [levels]. files is dropped because x is no integer, and z
  // because it stands in another section.
  std::istringstream text("defaultlevel = 3\n; note\n[levels]\nplot=2\nfiles = x\nui=5\n[other]\nz=9\n");
  pal::readLogLevels(text);
  EXPECT_EQ(pal::defaultLogLevel(), 3);
  const auto levels = pal::categoryLogLevels();
  EXPECT_EQ(levels.at("plot"), 2);
  EXPECT_EQ(levels.at("ui"), 5);
  EXPECT_EQ(levels.count("files"), 0u);
  EXPECT_EQ(levels.count("z"), 0u);

  // The 7 comes before the bad line and still does not take effect: a malformed text changes
  // nothing, not even by its good lines.
  std::istringstream malformed("defaultlevel=7\nthis line has no equals sign\n");
  pal::readLogLevels(malformed);
  EXPECT_EQ(pal::defaultLogLevel(), 3);
  pal::readLogLevelsFile("/nonexistent/Logging.cfg");
  EXPECT_EQ(pal::defaultLogLevel(), 3);
}

// The levels file is read at every start: a FIFO there (which would wait for
// a writer) or a device (which never ends) is refused, and the levels stay.
TEST_F(ErrorLog, ALevelsFileThatIsNoRegularFileIsRefused) {
  fs::create_directories(folder);
  const std::string fifo = (folder / "Logging.cfg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  pal::setDefaultLogLevel(4);
  // The reads run in a child so that a hang cannot block the test run. The child inherits the
  // level 4 set above and reports by its exit code whether it is unchanged.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);  // a read that waits ends the child, and the test fails
    pal::readLogLevelsFile(fifo);
    pal::readLogLevelsFile("/dev/zero");
    ::_exit(pal::defaultLogLevel() == 4 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child ended by the alarm was killed by a signal, so WIFEXITED is false and the check fails.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
