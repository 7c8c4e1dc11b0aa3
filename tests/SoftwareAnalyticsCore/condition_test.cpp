#include "SoftwareAnalyticsCore/condition.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

TEST(ConditionTest, WaitOnASetConditionReturnsAtOnce) {
  GsaCondition condition(true);
  auto start = Clock::now();
  condition.WaitFor(5.0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(condition.IsSet());
}

TEST(ConditionTest, ZeroAndTinyWaitsOnAClearedConditionOnlyLook) {
  GsaCondition condition;
  auto start = Clock::now();
  condition.WaitFor(0.0);
  condition.WaitFor(0.0004);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(condition.IsSet());
}

TEST(ConditionTest, SetOnAnotherThreadEndsTheWait) {
  GsaCondition condition;
  auto start = Clock::now();
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    condition.Set();
  });
  condition.WaitFor(5.0);
  setter.join();
  EXPECT_TRUE(condition.IsSet());
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  condition.Set();  // already set: no change
  EXPECT_TRUE(condition.IsSet());
  condition.Reset();
  EXPECT_FALSE(condition.IsSet());
}

TEST(ConditionTest, WaitTimesOutWithoutAChange) {
  GsaCondition condition;
  auto start = Clock::now();
  condition.WaitFor(0.1);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(100));
  EXPECT_FALSE(condition.IsSet());
}

TEST(ConditionTest, RaisedAbortStateEndsTheWait) {
  auto abort = std::make_shared<GsaAbortState>();
  auto start = Clock::now();
  {
    GsaCondition condition;
    condition.SetAbortState(abort);
    std::thread aborter([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      abort->Abort();
    });
    condition.WaitFor(5.0);
    aborter.join();
    EXPECT_FALSE(condition.IsSet());
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  // The destroyed condition detached itself: notifying again reaches nobody.
  abort->Notify(1);
}

TEST(ObserverLambdaTest, CallsItsFunctionForEveryCodeUntilDestroyed) {
  auto subject = std::make_shared<GsaSubject>();
  int calls = 0;
  {
    GsaObserverLambda observer(subject, [&] { ++calls; });
    subject->Notify(0);
    subject->Notify(5);
    EXPECT_EQ(calls, 2);
  }
  subject->Notify(1);
  EXPECT_EQ(calls, 2);
}

TEST(ObserverLambdaTest, EmptyFunctionRaisesBadFunctionCall) {
  auto subject = std::make_shared<GsaSubject>();
  GsaObserverLambda observer(subject, {});
  EXPECT_THROW(observer.OnUpdate(), std::bad_function_call);
  EXPECT_NO_THROW(subject->Notify(0));  // logged and skipped by the subject
}

TEST(StopwatchTest, PausedTimeIsKeptAndRestartBeginsAtZero) {
  int64_t now = 0;
  GsaStopwatch watch([&] { return now; });
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_EQ(watch.ElapsedSeconds(), 0.0);
  watch.Restart();
  now += 2'000'000'000;
  watch.Pause();
  EXPECT_FALSE(watch.IsRunning());
  now += 7'000'000'000;  // paused: not counted
  watch.Resume();
  now += 3'000'000'000;
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 5.0);
  watch.Resume();  // already running: the start stays
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 5.0);
  watch.Restart();
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.0);
  now += 500'000'000;
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.5);
}

}  // namespace
