// The exception log: the report's exact lines, appending, the stack cut at
// 30 frames, the safe open, and a hardware fault that logs and ends the
// process.
#include <sys/mman.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pal/fault_log.h"

namespace {
namespace fault_log_test {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class FaultLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test its own folder. Reports are appended, so a
    // shared log would mix the reports of several tests.
    dir = fs::temp_directory_path() / ("fault_log_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    log = (dir / "VAVExceptionLog.txt").string();
    // The version text is kept by pal between tests and one test replaces it, so it is set again
    // before each.
    pal::setVersionText("26.07", "4092");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string log;
};

// Both texts are compared byte for byte. The footer's leading line end leaves an empty line after
// the report's last line.
const char* const kBanner = "***********************Trevalix Exception*********************\n\n";
const char* const kFooter = "\n**************************************************************\n\n";

TEST_F(FaultLogTest, ReportOfACaughtExceptionHasNoCallStack) {
  pal::CommandCrashRecord record;
  // A count other than 0 beforehand shows that clearing really resets it.
  record.frameCount = 7;
  pal::clearCommandCrashRecord(&record);
  EXPECT_EQ(record.frameCount, 0);
  // A C++ exception gets the answer 1, while SIGSEGV in a later test gets 0. With neither signal
  // info nor context there is no address and no stack to record, which gives the (nil) and the "No
  // Call Stack Available" below.
  EXPECT_EQ(pal::reportCommandException(&record, "iGlueFaces", 17491, pal::kCppExceptionCode, nullptr, nullptr), 1);
  ASSERT_NE(pal::writeFaultLog(log.c_str(), &record, "Trying to do a Mate"), -1);

  const std::string text = readAll(log);
  ASSERT_EQ(text.rfind(kBanner, 0), 0u) << text;
  const std::size_t time = text.find("Time: ");
  ASSERT_NE(time, std::string::npos);
  EXPECT_EQ(text.substr(std::strlen(kBanner), time - std::strlen(kBanner)), "Version: 26.07 - 4092\n");
  // "Time: " and ctime's 24 characters and line end.
  const std::string rest = text.substr(time + 6 + 25);
  EXPECT_EQ(text[time + 6 + 24], '\n');
  // The time is the part that changes from run to run, so all that follows it can be compared as
  // one exact string.
  EXPECT_EQ(rest, std::string("Caught In: iGlueFaces() at line: 17491\n"
                              "Debug Message: Trying to do a Mate\n"
                              "Exception Code: E06D7363\n"
                              "Exception Addr: (nil)\n"
                              "No Call Stack Available\n") +
                      kFooter);
}

TEST_F(FaultLogTest, ReportsAppendAndVersionTextsAreCut) {
  pal::setVersionText("1234567890abc", "build-number");
  pal::CommandCrashRecord record;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(pal::writeFaultLog(log.c_str(), &record, nullptr), 0);
  const std::string text = readAll(log);
  std::size_t banners = 0;
  for (std::size_t at = text.find(kBanner); at != std::string::npos; at = text.find(kBanner, at + 1)) ++banners;
  EXPECT_EQ(banners, 2u);
  // The second banner follows the first footer directly, so the second write neither replaced the
  // first report nor put anything between them.
  EXPECT_NE(text.find(std::string(kFooter) + kBanner), std::string::npos);
  // Both parts are cut to 9 characters: "1234567890abc" to "123456789" and "build-number" to
  // "build-num".
  EXPECT_NE(text.find("Version: 123456789 - build-num\n"), std::string::npos);
  EXPECT_EQ(text.find("Caught In:"), std::string::npos);  // no entry name
  EXPECT_EQ(text.find("Debug Message:"), std::string::npos);
}

TEST_F(FaultLogTest, NoPathMissingFolderOrLinkWritesNothing) {
  pal::CommandCrashRecord record;
  // The answer is 0 here and also after a written report, so it does not tell the two apart. For
  // the missing folder and the link, the checks on the file system show that nothing was made.
  EXPECT_EQ(pal::writeFaultLog(nullptr, &record, "m"), 0);
  EXPECT_EQ(pal::writeFaultLog("", &record, "m"), 0);
  const fs::path missing = dir / "Common" / "logs" / "VAVExceptionLog.txt";
  EXPECT_EQ(pal::writeFaultLog(missing.c_str(), &record, "m"), 0);
  EXPECT_FALSE(fs::exists(dir / "Common"));
  const fs::path target = dir / "target.txt";
  const fs::path link = dir / "link.txt";
  // The link's target does not exist. An open that follows links and creates files would make it,
  // so its absence afterwards shows that the link was not followed.
  fs::create_symlink(target, link);
  EXPECT_EQ(pal::writeFaultLog(link.c_str(), &record, "m"), 0);
  EXPECT_FALSE(fs::exists(target));
}

// Goes down depth calls before reporting, so that the stack is deeper than a record can hold. The
// addition after the call means that it is no plain tail call, and it makes the result depth plus
// the report's answer: 40 + 0 = 40 for a SIGSEGV.
int deepWalk(int depth, pal::CommandCrashRecord* record, siginfo_t* info, ucontext_t* context) {
  if (depth > 0) return deepWalk(depth - 1, record, info, context) + 1;
  return pal::reportCommandException(record, "imateall", 17579, SIGSEGV, info, context);
}

TEST_F(FaultLogTest, FaultIsNotContinuedAndItsStackIsCutAtThirty) {
  pal::CommandCrashRecord record;
  siginfo_t info{};
  int target = 0;
  info.si_addr = &target;
  // The address comes from the signal info and the frames need the context, so without a context
  // the address is recorded and the frame count stays 0.
  EXPECT_EQ(pal::reportCommandException(&record, "imateall", 17579, SIGSEGV, &info, nullptr), 0);
  EXPECT_EQ(record.exceptionAddress, &target);
  EXPECT_EQ(record.frameCount, 0);

  ucontext_t context;
  // getcontext fills in a valid context of the running thread, in place of the one a signal
  // handler would be given.
  ASSERT_EQ(getcontext(&context), 0);
  EXPECT_GE(deepWalk(40, &record, &info, &context), 40);
  EXPECT_EQ(record.frameCount, pal::kCrashFrames);
  ASSERT_EQ(pal::writeFaultLog(log.c_str(), &record, nullptr), 0);
  const std::string text = readAll(log);
  // The code is printed in hexadecimal: SIGSEGV is 11, so B.
  EXPECT_NE(text.find("Exception Code: B\n"), std::string::npos);
  EXPECT_NE(text.find("Call Stack Dump:\n       "), std::string::npos);
  std::size_t lines = 0;
  // Frame lines are indented, so a line end followed by the indent marks one frame. The first
  // match is the end of the heading line, which makes 30 matches 30 frames.
  for (std::size_t at = text.find("\n       "); at != std::string::npos; at = text.find("\n       ", at + 1)) ++lines;
  EXPECT_EQ(lines, 30u);
}

TEST_F(FaultLogTest, ReportIsCutToItsBuffer) {
  pal::CommandCrashRecord record;
  record.entryName = "Draw3D";
  char small[40];
  // A buffer of 40 holds 39 characters and the terminating zero. The returned length is that of
  // the cut text, unlike snprintf, which returns the length the full text would have had.
  const std::size_t length = pal::formatFaultReport(small, sizeof small, &record, nullptr, true);
  EXPECT_EQ(length, sizeof small - 1);
  EXPECT_EQ(std::strlen(small), length);
}

using FaultLogDeathTest = FaultLogTest;

// The guard is in force from its construction to the end of the function, so the signal has to be
// raised inside that scope. It gets a pointer into the caller's log string, which outlives it.
void faultInGuard(const std::string& log, int signal) {
  static pal::CommandCrashRecord record;
  pal::FaultGuard guard(&record, "iDeleteMate", 17523, "Crash in delete mate", log.c_str());
  std::raise(signal);
}

// A real access violation: a write to a page with no access.
void accessViolationInGuard(const std::string& log, void* page) {
  static pal::CommandCrashRecord record;
  pal::FaultGuard guard(&record, "imateall", 17579, nullptr, log.c_str());
  *static_cast<volatile int*>(page) = 1;
}

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why these tests
// go by a second name for the same fixture.
TEST_F(FaultLogDeathTest, AccessViolationIsLoggedWithItsAddress) {
  // The page is mapped but allows no access, so a write to it faults at an address the test knows.
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  // The faulting code runs in a child process, and its report reaches this one through the log
  // file. KilledBySignal also demands that the process still dies of the original signal after
  // logging.
  EXPECT_EXIT(accessViolationInGuard(log, page), ::testing::KilledBySignal(SIGSEGV), "");
  munmap(page, 4096);
  const std::string text = readAll(log);
  char address[40];
  std::snprintf(address, sizeof address, "Exception Addr: %p\n", page);
  // The guard was given no message, so the exception code follows the "Caught In" line with no
  // "Debug Message" between them.
  EXPECT_NE(text.find(std::string("Caught In: imateall() at line: 17579\nException Code: B\n") + address +
                      "Call Stack Dump:\n"),
            std::string::npos)
      << text;
}

TEST_F(FaultLogDeathTest, FaultInAGuardIsLoggedAndEndsTheProcess) {
  // SIGILL is signal 4, the code expected below. It is raised by a call and not by a faulting
  // instruction, so no particular address is checked.
  EXPECT_EXIT(faultInGuard(log, SIGILL), ::testing::KilledBySignal(SIGILL), "");
  const std::string text = readAll(log);
  EXPECT_NE(text.find("Caught In: iDeleteMate() at line: 17523\nDebug Message: Crash in delete mate\n"
                      "Exception Code: 4\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Call Stack Dump:\n"), std::string::npos);
}

}  // namespace fault_log_test
}  // namespace
