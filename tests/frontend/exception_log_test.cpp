// The guard of the risky entry points: a C++ exception gives the entry's
// failure result and, for an entry with a message, one report in the log
// under "VADADEDEZ"; with the setting empty nothing is written.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "frontend/exception_log.h"

namespace {
namespace exception_log_test {

namespace fs = std::filesystem;
using namespace engine;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int throwingCall() { throw std::runtime_error("mate failed"); }

TEST(ExceptionLog, GuardReturnsTheFailureResultAndLogsTheEntry) {
  const fs::path root = fs::temp_directory_path() / ("exception_log_" + std::to_string(::getpid()));
  const fs::path log = root / "Common" / "logs" / "VAVExceptionLog.txt";
  fs::remove_all(root);
  CommandCrashRecord record;

  // Unset: nothing is written, no folder made, and the next report looks again.
  ::unsetenv("VADADEDEZ");
  EXPECT_STREQ(exceptionLogPath(), "");
  EXPECT_EQ(runGuardedEntry(record, kGlueFacesEntry, throwingCall, [] { return 99; }), 99);
  EXPECT_FALSE(fs::exists(root));

  fs::create_directories(log.parent_path());
  ::setenv("VADADEDEZ", root.c_str(), 1);
  EXPECT_EQ(fs::path(exceptionLogPath()), log);
  EXPECT_EQ(runGuardedEntry(record, kGlueFacesEntry, throwingCall, [] { return 99; }), 99);
  EXPECT_STREQ(record.entryName, "iGlueFaces");
  EXPECT_EQ(record.line, 17491u);
  EXPECT_EQ(record.exceptionCode, pal::kCppExceptionCode);

  // An entry without a message logs nothing; a call that returns is untouched.
  bool failed = false;
  runGuardedEntry(record, kDraw3D, [] { throw 1; }, [&] { failed = true; });
  EXPECT_TRUE(failed);
  EXPECT_EQ(runGuardedEntry(record, kMateAllEntry, [] { return 5; }, [] { return 99; }), 5);
  EXPECT_EQ(record.entryName, nullptr);  // cleared before the call

  const std::string text = readAll(log);
  EXPECT_NE(text.find("Caught In: iGlueFaces() at line: 17491\nDebug Message: Trying to do a Mate\n"
                      "Exception Code: E06D7363\nException Addr: (nil)\nNo Call Stack Available\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Draw3D"), std::string::npos);
  EXPECT_EQ(text.find("Trevalix Exception", text.find("Trevalix Exception") + 1), std::string::npos);
  ::unsetenv("VADADEDEZ");
  fs::remove_all(root);
}

}  // namespace exception_log_test
}  // namespace
