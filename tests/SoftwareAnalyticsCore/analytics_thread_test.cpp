#include "SoftwareAnalyticsCore/analytics_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "tests/SoftwareAnalyticsCore/log_capture.h"

namespace {

using Clock = std::chrono::steady_clock;

class ScriptedThread : public GsaThread {
 public:
  ScriptedThread(std::shared_ptr<GsaAbortState> abort, std::function<void()> body, std::function<void()> cleanup = {})
      : GsaThread("GsaSkyDispatchToDisk", std::move(abort)), body_(std::move(body)), cleanup_(std::move(cleanup)) {}
  ~ScriptedThread() override { JoinBeforeDestruction(); }
  std::atomic<int> cleanups{0};

 protected:
  void Run() override { body_(); }
  void Cleanup() override {
    ++cleanups;
    if (cleanup_) cleanup_();
  }

 private:
  std::function<void()> body_;
  std::function<void()> cleanup_;
};

std::vector<std::string> texts(analytics_test::LogCapture& log) {
  std::vector<std::string> out;
  for (auto& l : log.lines()) out.push_back(l.text);
  return out;
}

TEST(AnalyticsThreadTest, NormalBodyLogsStartAndEndAndRunsCleanup) {
  analytics_test::LogCapture log;
  auto abort = std::make_shared<GsaAbortState>();
  ScriptedThread thread(abort, [] {});
  thread.Start();
  EXPECT_TRUE(thread.TryJoin(5));
  EXPECT_EQ(thread.cleanups, 1);
  EXPECT_FALSE(abort->IsAborted());
  EXPECT_EQ(texts(log), (std::vector<std::string>{"GsaSkyDispatchToDisk started", "GsaSkyDispatchToDisk ended"}));
}

TEST(AnalyticsThreadTest, ThrowingBodyIsLoggedRaisesTheAbortStateAndStillCleansUp) {
  analytics_test::LogCapture log;
  auto abort = std::make_shared<GsaAbortState>();
  ScriptedThread thread(abort, [] { throw std::runtime_error("disk gone"); },
                        [] { throw std::runtime_error("still gone"); });
  thread.Start();
  EXPECT_TRUE(thread.TryJoin(5));
  EXPECT_TRUE(abort->IsAborted());
  EXPECT_EQ(thread.cleanups, 1);
  EXPECT_EQ(texts(log), (std::vector<std::string>{"GsaSkyDispatchToDisk started",
                                                  "GsaSkyDispatchToDisk thrown exception: disk gone",
                                                  "Failure during cleanup of GsaSkyDispatchToDisk: still gone",
                                                  "GsaSkyDispatchToDisk ended"}));
}

TEST(AnalyticsThreadTest, AbortEndsTheBodyQuietlyAndStopJoins) {
  analytics_test::LogCapture log;
  auto abort = std::make_shared<GsaAbortState>();
  ScriptedThread thread(abort, [&] {
    for (;;) abort->WaitForOrThrow(10.0);
  }, [&] { abort->ThrowIfAborted(); });
  thread.Start();
  thread.Start();  // held already: nothing
  EXPECT_FALSE(thread.TryJoin(0));
  auto start = Clock::now();
  thread.Stop();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(thread.TryJoin(0));
  EXPECT_EQ(texts(log), (std::vector<std::string>{"GsaSkyDispatchToDisk started",
                                                  "Abort during cleanup of GsaSkyDispatchToDisk",
                                                  "GsaSkyDispatchToDisk ended"}));
}

TEST(AnalyticsThreadTest, StopWithoutAStartRaisesNothing) {
  auto abort = std::make_shared<GsaAbortState>();
  ScriptedThread thread(abort, [] {});
  thread.Stop();
  EXPECT_FALSE(abort->IsAborted());
  EXPECT_TRUE(thread.TryJoin(0));
}

TEST(AnalyticsThreadTest, DestroyingARunningThreadStopsIt) {
  auto abort = std::make_shared<GsaAbortState>();
  {
    ScriptedThread thread(abort, [&] {
      for (;;) abort->WaitForOrThrow(10.0);
    });
    thread.Start();
  }
  EXPECT_TRUE(abort->IsAborted());
}

TEST(BackgroundTasksTest, WaitAllReturnsAfterTheTaskAndFailuresAreLogged) {
  analytics_test::LogCapture log;
  GsaThreads tasks;
  std::atomic<bool> ran{false};
  auto start = Clock::now();
  tasks.Start([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ran = true;
  });
  tasks.Start([] { throw std::runtime_error("no network"); });
  tasks.WaitAll();
  auto took = Clock::now() - start;
  EXPECT_TRUE(ran);
  EXPECT_GE(took, std::chrono::milliseconds(250));
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_EQ(tasks.Count(), 0u);
  EXPECT_EQ(texts(log), (std::vector<std::string>{"GsaThread failedno network"}));
}

// The function object's destructor waits on the list the task belongs to,
// while the list's owner waits on it too.
struct WaitsOnItsListWhenDestroyed {
  GsaThreads* tasks;
  std::shared_ptr<std::atomic<int>> waits;
  std::shared_ptr<bool> armed = std::make_shared<bool>(false);
  ~WaitsOnItsListWhenDestroyed() {
    if (*armed && armed.use_count() == 1) {
      tasks->WaitAll();
      ++*waits;
    }
  }
  void operator()() const {}
};

TEST(BackgroundTasksTest, TaskWaitingOnItsOwnListIsDetachedNotJoined) {
  GsaThreads tasks;
  auto waits = std::make_shared<std::atomic<int>>(0);
  {
    WaitsOnItsListWhenDestroyed f{&tasks, waits};
    auto armed = f.armed;
    tasks.Start(f);
    *armed = true;  // every copy shares it: only the last one to go waits
  }
  auto until = Clock::now() + std::chrono::seconds(5);
  while (waits->load() == 0 && Clock::now() < until) {
    tasks.WaitAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(waits->load(), 1);
  EXPECT_EQ(tasks.Count(), 0u);
}

}  // namespace
