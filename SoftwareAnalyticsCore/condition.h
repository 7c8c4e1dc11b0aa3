#pragma once
// Small blocks of the analytics threads: a two-state flag to wait on, an
// observer that calls a function, and a pausable stopwatch.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "SoftwareAnalyticsCore/abort_state.h"

class GsaCondition : public GsaObserver {
 public:
  explicit GsaCondition(bool initial = false) : state_(initial) {}
  ~GsaCondition() override;
  GsaCondition(const GsaCondition&) = delete;
  GsaCondition& operator=(const GsaCondition&) = delete;

  // Links an abort state whose raising ends every wait (and observes it).
  void SetAbortState(std::shared_ptr<GsaAbortState> abort);
  bool IsSet();
  void Set();
  void Reset();
  // Waits up to seconds (whole milliseconds; 0: one look) for a change of
  // state or the linked abort state's raising. Ask IsSet afterwards.
  void WaitFor(double seconds);
  void OnUpdate() override;

 private:
  std::shared_ptr<GsaAbortState> abort_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool state_;
  uint32_t generation_ = 0;
};

class GsaObserverLambda : public GsaObserver {
 public:
  GsaObserverLambda(std::shared_ptr<GsaSubject> subject, std::function<void()> function);
  ~GsaObserverLambda() override;
  GsaObserverLambda(const GsaObserverLambda&) = delete;
  GsaObserverLambda& operator=(const GsaObserverLambda&) = delete;
  void OnUpdate() override;

 private:
  std::shared_ptr<GsaSubject> subject_;
  std::function<void()> function_;
};

// Nanoseconds of a monotonic clock; the steady clock unless one is given.
using GsaClock = std::function<int64_t()>;
int64_t GsaSteadyNanoseconds();

class GsaStopwatch {
 public:
  explicit GsaStopwatch(GsaClock clock = GsaSteadyNanoseconds) : clock_(std::move(clock)) {}
  void Restart();
  void Resume();
  void Pause();
  double ElapsedSeconds() const;
  bool IsRunning() const { return running_; }

 private:
  GsaClock clock_;
  bool running_ = false;
  int64_t start_ = 0;
  int64_t accumulated_ = 0;
};
