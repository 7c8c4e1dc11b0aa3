#include "pal/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace process_test {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("zoreza_process_" + std::to_string(::getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

// The text reaches the shell as one argument, quotes and all, and the call
// waits until the command has ended.
TEST(RunSystemCommand, RunsTheTextThroughTheShellAndWaits) {
  TempDir dir;
  const fs::path out = dir.path / "out.txt";
  const std::string text = "sleep 0.1; printf '%s' \"a  b\" > '" + out.string() + "'";
  EXPECT_EQ(pal::runSystemCommand(text), pal::kSystemCommandEnded);
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "a  b");
  // A failing command still ran and ended: its exit status is not looked at.
  EXPECT_EQ(pal::runSystemCommand("exit 3"), pal::kSystemCommandEnded);
  EXPECT_EQ(pal::runSystemCommand(""), pal::kSystemCommandEnded);
}

// A descriptor this process holds open (without close-on-exec) is not seen
// by the shell; its standard descriptors are /dev/null.
TEST(RunSystemCommand, ShellInheritsNoDescriptors) {
  TempDir dir;
  const fs::path held = dir.path / "held.txt";
  const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 3);
  const fs::path seen = dir.path / "seen";
  const fs::path stdinIsNull = dir.path / "stdin-null";
  const std::string text = "[ -e /proc/$$/fd/" + std::to_string(fd) + " ] && touch '" + seen.string() +
                           "'; [ \"$(readlink /proc/$$/fd/0)\" = /dev/null ] && touch '" +
                           stdinIsNull.string() + "'";
  EXPECT_EQ(pal::runSystemCommand(text), pal::kSystemCommandEnded);
  ::close(fd);
  EXPECT_FALSE(fs::exists(seen));
  EXPECT_TRUE(fs::exists(stdinIsNull));
}

// UTF-8 text reaches the shell byte for byte.
TEST(RunSystemCommand, PassesUtf8Unchanged) {
  TempDir dir;
  const fs::path out = dir.path / "utf8.txt";
  const std::string word = "Gr\xC3\xBC\xC3\x9F \xE7\xAE\xB1";
  EXPECT_EQ(pal::runSystemCommand("printf '%s' '" + word + "' > '" + out.string() + "'"), pal::kSystemCommandEnded);
  std::ifstream in(out, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, word);
}

volatile sig_atomic_t interrupts = 0;
void countInterrupt(int) { interrupts = interrupts + 1; }

// An interrupt sent to this process while the shell runs is ignored, the
// handler the program had is back after the wait, and the shell's own
// interrupt is at its default (it is ended by one sent to it).
TEST(RunSystemCommand, IgnoresTheInterruptDuringTheWaitAndGivesTheHandlerBack) {
  struct sigaction mine {};
  mine.sa_handler = &countInterrupt;
  sigemptyset(&mine.sa_mask);
  struct sigaction saved {};
  ASSERT_EQ(::sigaction(SIGINT, &mine, &saved), 0);
  interrupts = 0;
  EXPECT_EQ(pal::runSystemCommand("kill -INT $PPID; sleep 0.1"), pal::kSystemCommandEnded);
  EXPECT_EQ(interrupts, 0);
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, &countInterrupt);
  TempDir dir;
  const fs::path after = dir.path / "after";
  EXPECT_EQ(pal::runSystemCommand("kill -INT $$; touch '" + after.string() + "'"), pal::kSystemCommandEnded);
  EXPECT_FALSE(fs::exists(after));
  ::raise(SIGINT);
  EXPECT_EQ(interrupts, 1);
  ::sigaction(SIGINT, &saved, nullptr);
}

}  // namespace process_test
}  // namespace
