#pragma once
// The analytics library's threads: one base with a common start, stop,
// logging and exception policy tied to the shared abort state, and the
// tracker's list of short background tasks.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "SoftwareAnalyticsCore/abort_state.h"
#include "SoftwareAnalyticsCore/condition.h"

class GsaThread {
 public:
  GsaThread(std::string name, std::shared_ptr<GsaAbortState> abort);
  virtual ~GsaThread();
  GsaThread(const GsaThread&) = delete;
  GsaThread& operator=(const GsaThread&) = delete;

  // Starts the thread unless one is held.
  virtual void Start();
  // Raises the shared abort state and joins the thread, when one is held.
  virtual void Stop();
  // Waits up to seconds for the thread to end; true when it has ended and
  // was joined (or none is held).
  bool TryJoin(int seconds);
  const std::string& Name() const { return name_; }
  const std::shared_ptr<GsaAbortState>& AbortState() const { return abort_; }

 protected:
  virtual void Run() = 0;
  virtual void Cleanup() {}
  // Derived classes stop the thread in their own destructor, while their
  // members still live.
  void JoinBeforeDestruction();

 private:
  void entry();

  std::string name_;
  std::shared_ptr<GsaAbortState> abort_;
  std::unique_ptr<std::thread> thread_;
  GsaCondition ended_{true};
};

class GsaThreads {
 public:
  ~GsaThreads();
  // Runs function on a thread of its own; an exception is logged.
  void Start(std::function<void()> function);
  // Joins (or, on its own thread, detaches) every finished task.
  void Reap();
  // Returns when every task has finished.
  void WaitAll();
  std::size_t Count();

 private:
  struct Task {
    std::shared_ptr<std::atomic<bool>> done;
    std::thread thread;
  };
  std::list<std::thread> takeFinishedLocked();
  std::mutex mutex_;
  std::list<Task> tasks_;
};
