// The application log: std::clog into the log file of the roaming application
// data with a header on every line, the file trimmed at start-up, the header's
// thread numbers and seconds, and the log levels.
#include "platform/app_log.h"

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
#include <thread>

#include "platform/program_folders.h"
#include "platform/strings.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"

namespace {
namespace app_log_test {

namespace fs = std::filesystem;

class AppLog : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::testScratchFolder("zoreza-app-log-");
    roaming = std::make_unique<testkit::ScopedEnv>("XDG_CONFIG_HOME", folder.c_str());
    logFile = platform::wstringToUtf8(platform::logFilePath());
  }
  void TearDown() override {
    roaming.reset();
    fs::remove_all(folder);
  }
  fs::path folder;
  std::unique_ptr<testkit::ScopedEnv> roaming;
  fs::path logFile;
};

TEST_F(AppLog, ClogWritesIntoTheLogFileWithHeadersAndIsRestored) {
  EXPECT_EQ(logFile.parent_path(), folder / "Ovra" / "Logs");  // made on demand
  std::streambuf* before = std::clog.rdbuf();
  platform::SavedClogBuffer record;
  ASSERT_TRUE(platform::redirectClogToLogFile(record, 10000000, [] { return std::string("H: "); }));
  // Again on the redirected record: one buffer, a new header.
  ASSERT_TRUE(platform::redirectClogToLogFile(record, 10000000, [] { return std::string("2: "); }));
  std::clog << "first\nsecond" << std::endl;
  platform::restoreClog(record);
  EXPECT_EQ(std::clog.rdbuf(), before);
  EXPECT_EQ(testkit::readWholeFile(logFile), "2: first\n2: second\n");

  // A second run appends, with a header put afresh in front.
  ASSERT_TRUE(platform::redirectClogToLogFile(record, 10000000, [] { return std::string("3: "); }));
  std::clog << "third" << std::endl;
  platform::restoreClog(record);
  EXPECT_EQ(std::clog.rdbuf(), before);
  EXPECT_EQ(testkit::readWholeFile(logFile), "2: first\n2: second\n3: third\n");
}

TEST_F(AppLog, AnOversizedFileKeepsItsLastHalfAndZeroEmptiesIt) {
  fs::create_directories(logFile.parent_path());
  std::string big(12000000, 'a');
  for (std::size_t i = 0; i < big.size(); i += 997) big[i] = static_cast<char>('0' + i % 10);
  struct Case {
    std::size_t size;
    std::uint64_t maxBytes;
    std::string expected;
  };
  const Case cases[] = {{12000000, 10000000, big.substr(12000000 - 5000000)},
                        {9000000, 10000000, big.substr(0, 9000000)},
                        {20, 0, ""}};
  for (const Case& c : cases) {
    std::ofstream(logFile, std::ios::binary | std::ios::trunc) << big.substr(0, c.size);
    platform::SavedClogBuffer record;
    ASSERT_TRUE(platform::redirectClogToLogFile(record, c.maxBytes));
    std::clog << "end" << std::flush;
    platform::restoreClog(record);
    const std::string text = testkit::readWholeFile(logFile);
    EXPECT_EQ(text.size(), c.expected.size() + 3) << c.size;
    EXPECT_TRUE(text == c.expected + "end") << c.size;
  }
}

TEST_F(AppLog, ALogFileThatCannotBeOpenedLeavesClogAlone) {
  fs::create_directories(logFile);  // a folder in the file's place
  std::streambuf* before = std::clog.rdbuf();
  platform::SavedClogBuffer record;
  EXPECT_FALSE(platform::redirectClogToLogFile(record, 100));
  EXPECT_EQ(std::clog.rdbuf(), before);
  platform::restoreClog(record);  // nothing to give back
  EXPECT_EQ(std::clog.rdbuf(), before);
}

// 0 when the first header shows thread 1 and 0.000s, and the next thread
// that writes one is thread 2.
int checkFirstHeaders() {
  const std::string first = platform::logLineHeader();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  const bool shape = std::sscanf(first.c_str(), "%4d-%2d-%2d %2d:%2d:%2d in thread 1 at 0.000s: %n", &year, &month,
                                 &day, &hour, &minute, &second, &used) == 6 &&
                     static_cast<std::size_t>(used) == first.size();
  std::string other;
  std::thread([&] { other = platform::logLineHeader(); }).join();
  const bool two = other.find(" in thread 2 at ") == 19;
  const bool again = platform::logLineHeader().find(" in thread 1 at ") == 19;
  return shape && two && again ? 0 : 1;
}

// In a process of its own, so that its headers are the process's first.
TEST(AppLogHeader, TheFirstHeaderIsThreadOneAtZeroAndTheNextThreadIsTwo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(checkFirstHeaders()), ::testing::ExitedWithCode(0), "");
}

TEST(AppLogLevels, ReadsTheDefaultAndTheIntegerLevelsOnly) {
  std::istringstream text("defaultlevel = 3\n; note\n[levels]\n3D::Trace=2\nfiles = x\nui=5\n[other]\nz=9\n");
  platform::readLogLevels(text);
  EXPECT_EQ(platform::defaultLogLevel(), 3);
  const auto levels = platform::categoryLogLevels();
  EXPECT_EQ(levels.at("3D::Trace"), 2);
  EXPECT_EQ(levels.at("ui"), 5);
  EXPECT_EQ(levels.count("files"), 0u);
  EXPECT_EQ(levels.count("z"), 0u);

  std::istringstream withoutLevels("defaultlevel=6\n");
  platform::readLogLevels(withoutLevels);
  EXPECT_EQ(platform::defaultLogLevel(), 6);
  EXPECT_EQ(platform::categoryLogLevels(), levels);

  std::istringstream malformed("defaultlevel=7\nthis line has no equals sign\n");
  platform::readLogLevels(malformed);
  EXPECT_EQ(platform::defaultLogLevel(), 6);
  platform::readLogLevelsFile("/nonexistent/Logging.cfg");
  EXPECT_EQ(platform::defaultLogLevel(), 6);
}

// The levels file is read at every start: a FIFO there (which would wait for
// a writer) or a device (which never ends) is refused, and the levels stay.
TEST_F(AppLog, ALevelsFileThatIsNoRegularFileIsRefused) {
  const std::string fifo = (folder / "Logging.cfg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  platform::setDefaultLogLevel(4);
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);  // a read that waits ends the child, and the test fails
    platform::readLogLevelsFile(fifo);
    platform::readLogLevelsFile("/dev/zero");
    ::_exit(platform::defaultLogLevel() == 4 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace app_log_test
}  // namespace
