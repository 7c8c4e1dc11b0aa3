#include "SoftwareAnalyticsCore/abort_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/SoftwareAnalyticsCore/log_capture.h"

namespace {

struct CountingObserver : GsaObserver {
  void Update(GsaSubject* subject, long code) override {
    ++calls;
    lastCode = code;
    lastSubject = subject;
  }
  int calls = 0;
  long lastCode = -1;
  GsaSubject* lastSubject = nullptr;
};

TEST(AbortStateTest, AbortNotifiesOnceWithCodeZeroAndStaysRaised) {
  GsaAbortState state;
  CountingObserver observer;
  state.Attach(&observer);
  EXPECT_FALSE(state.IsAborted());
  EXPECT_NO_THROW(state.ThrowIfAborted());
  state.Abort();
  state.Abort();
  EXPECT_EQ(observer.calls, 1);
  EXPECT_EQ(observer.lastCode, 0);
  EXPECT_EQ(observer.lastSubject, &state);
  EXPECT_TRUE(state.IsAborted());
  EXPECT_THROW(state.ThrowIfAborted(), GsaAbortException);
  EXPECT_TRUE(state.WaitFor(5.0));
  EXPECT_THROW(state.WaitForOrThrow(5.0), GsaAbortException);
  state.Detach(&observer);
}

TEST(AbortStateTest, ShortWaitsReturnAtOnceWithTheFlag) {
  GsaAbortState state;
  for (double seconds : {0.0, 0.0004, -1.0}) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(state.WaitFor(seconds)) << seconds;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << seconds;
  }
  EXPECT_NO_THROW(state.WaitForOrThrow(0.0));
}

TEST(AbortStateTest, AbortWakesAWaiterOnAnotherThread) {
  GsaAbortState state;
  bool result = false;
  auto start = std::chrono::steady_clock::now();
  std::thread waiter([&] { result = state.WaitFor(5.0); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  state.Abort();
  waiter.join();
  EXPECT_TRUE(result);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(AbortStateTest, ObserverAttachedTwiceIsCalledTwiceUntilDetachedOnce) {
  GsaSubject subject;
  CountingObserver observer;
  subject.Attach(&observer);
  subject.Attach(&observer);
  subject.Notify(7);
  EXPECT_EQ(observer.calls, 2);
  subject.Detach(&observer);
  subject.Notify(7);
  EXPECT_EQ(observer.calls, 3);
  subject.Detach(&observer);
  subject.Detach(&observer);  // none left: nothing happens
  subject.Notify(7);
  EXPECT_EQ(observer.calls, 3);
}

struct ThrowingObserver : GsaObserver {
  explicit ThrowingObserver(bool standard) : standard(standard) {}
  void OnUpdate() override {
    if (standard) throw std::runtime_error("observer broke");
    throw 42;
  }
  bool standard;
};

TEST(AbortStateTest, ThrowingObserversAreLoggedAndSkipped) {
  analytics_test::LogCapture log;
  GsaSubject subject;
  ThrowingObserver standard(true), other(false);
  CountingObserver after;
  subject.Attach(&standard);
  subject.Attach(&other);
  subject.Attach(&after);
  EXPECT_NO_THROW(subject.Notify(3));
  EXPECT_EQ(after.calls, 1);
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "GsaSubject::Notify failed for an observerobserver broke");
  EXPECT_EQ(lines[1].text, "GsaSubject::Notify failed for an observer...");
  EXPECT_EQ(lines[0].severity, boost::log::trivial::error);
  EXPECT_NE(lines[0].file.find("abort_state"), std::string::npos);
  EXPECT_GT(lines[0].line, 0);
}

TEST(AbortStateTest, CurrentExceptionTextOutsideACatchIsDots) {
  EXPECT_EQ(GsaCurrentExceptionText(), "...");
  try {
    throw std::logic_error("why");
  } catch (...) {
    EXPECT_EQ(GsaCurrentExceptionText(), "why");
  }
}

}  // namespace
