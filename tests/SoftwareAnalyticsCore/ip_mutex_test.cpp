#include "SoftwareAnalyticsCore/ip_mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>

#include "testkit/scratch_folder.h"
#include "tests/SoftwareAnalyticsCore/log_capture.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(IPMutexTest, NotRecursiveAndExclusiveWithinTheProcess) {
  auto dir = testkit::testScratchFolder("zoreza-ipm-");
  auto path = dir / "Locks" / "Settings";
  GsaIPMutex first(path, nullptr);
  GsaIPMutex second(path, nullptr);
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  struct stat st;
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0022, 0u);
  EXPECT_TRUE(first.try_lock());
  EXPECT_FALSE(first.try_lock());
  EXPECT_FALSE(second.try_lock());
  first.unlock();
  first.unlock();  // not held: nothing
  EXPECT_TRUE(second.try_lock());
  {
    std::unique_lock<GsaIPMutex> held(first, std::try_to_lock);
    EXPECT_FALSE(held.owns_lock());
  }
  second.unlock();
  std::unique_lock<GsaIPMutex> held(first);
  EXPECT_TRUE(held.owns_lock());
}

TEST(IPMutexTest, DestroyingAHeldLockReleasesIt) {
  auto dir = testkit::testScratchFolder("zoreza-ipm-");
  auto path = dir / "DispatchToCloud";
  {
    GsaIPMutex first(path, nullptr);
    EXPECT_TRUE(first.try_lock());
  }
  GsaIPMutex again(path, nullptr);
  EXPECT_TRUE(again.try_lock());
}

TEST(IPMutexTest, UncreatableLockFileStillLocksWithinTheProcess) {
  analytics_test::LogCapture log;
  auto dir = testkit::testScratchFolder("zoreza-ipm-");
  { std::ofstream(dir / "file") << "x"; }
  auto path = dir / "file" / "Locks" / "Settings";  // a file stands where the folder should
  GsaIPMutex first(path, nullptr);
  GsaIPMutex second(path, nullptr);
  auto lines = log.lines();
  ASSERT_GE(lines.size(), 1u);
  const std::string prefix = "GsaIPMutex: Failed to create lock file (locking will not happen between processes): ";
  EXPECT_EQ(lines[0].text.substr(0, prefix.size()), prefix);
  EXPECT_TRUE(first.try_lock());
  EXPECT_FALSE(second.try_lock());
}

TEST(IPMutexTest, SymbolicLinkIsNotFollowed) {
  analytics_test::LogCapture log;
  auto dir = testkit::testScratchFolder("zoreza-ipm-");
  { std::ofstream(dir / "target") << "keep"; }
  std::filesystem::create_symlink(dir / "target", dir / "Settings");
  GsaIPMutex m(dir / "Settings", nullptr);
  EXPECT_FALSE(log.lines().empty());
  EXPECT_EQ(testkit::readWholeFile(dir / "target"), "keep");
}

// Another process holds the file through flock(1) for a few seconds.
class HeldByAnotherProcess {
 public:
  explicit HeldByAnotherProcess(const std::filesystem::path& path) : path_(path) {
    ready_ = path.string() + ".ready";
    std::string command = "flock -x '" + path.string() + "' -c 'touch \"" + ready_ + "\"; sleep 3' &";
    holding_ = std::system(command.c_str()) == 0;
    auto until = Clock::now() + std::chrono::seconds(10);
    while (holding_ && !std::filesystem::exists(ready_) && Clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    holding_ = holding_ && std::filesystem::exists(ready_);
  }
  bool holding() const { return holding_; }

 private:
  std::filesystem::path path_;
  std::string ready_;
  bool holding_ = false;
};

TEST(IPMutexTest, LockHeldByAnotherProcessIsSeenAndAbortEndsTheWait) {
  auto dir = testkit::testScratchFolder("zoreza-ipm-");
  auto path = dir / "Settings";
  auto abort = std::make_shared<GsaAbortState>();
  GsaIPMutex mine(path, abort);
  HeldByAnotherProcess other(path);
  ASSERT_TRUE(other.holding());
  EXPECT_FALSE(mine.try_lock());
  std::thread aborter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    abort->Abort();
  });
  auto start = Clock::now();
  EXPECT_THROW(mine.lock(), GsaAbortException);
  aborter.join();
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
  // Once the other process ends, its lock is gone.
  auto until = Clock::now() + std::chrono::seconds(15);
  bool got = false;
  while (!(got = mine.try_lock()) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(got);
}

}  // namespace
