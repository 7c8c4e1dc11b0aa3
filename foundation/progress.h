#pragma once
// Progress of long operations in nested weighted steps, cancellation, and
// the idle-time services: background tasks run in short slices on the idle
// tick, the allocator trimmed on idle time, and tasks other threads queue
// for the library's thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/signals.h"

namespace foundation {

// A progress display supplied by the user of a progress centre.
class GProgressDisplay {
 public:
  explicit GProgressDisplay(int64_t range = 100) : range_(range) {}
  virtual ~GProgressDisplay() = default;
  virtual void Refresh() {}
  virtual void Show(int64_t position) = 0;

  void SetPosition(int64_t p) {
    position_ = p;
    Show(p);
  }
  // Shows p only when it is further than what is shown.
  void Advance(int64_t p) {
    if (p > position_) SetPosition(p);
  }
  int64_t Position() const { return position_; }
  void ForgetPosition() { position_ = -1; }
  int64_t Range() const { return range_; }
  void SetRange(int64_t range) { range_ = range; }

 private:
  int64_t position_ = -1;
  int64_t range_;
};

class GProgressCenter {
 public:
  explicit GProgressCenter(GProgressDisplay* display = nullptr, bool ownsDisplay = true)
      : display_(display), ownsDisplay_(ownsDisplay) {}
  virtual ~GProgressCenter() {
    if (ownsDisplay_) delete display_;
  }
  GProgressCenter(const GProgressCenter&) = delete;
  GProgressCenter& operator=(const GProgressCenter&) = delete;

  virtual void BeginStep(double weight) = 0;
  virtual void RequestAbort() {}
  virtual void EndStep() = 0;
  virtual void SetDisplay(GProgressDisplay* display) {
    if (ownsDisplay_ && display_ != display) delete display_;
    display_ = display;
  }
  virtual void Restart(int64_t position) {
    if (!display_) return;
    display_->ForgetPosition();
    display_->SetPosition(position);
  }
  virtual void CheckAbort() = 0;

  GProgressDisplay* Display() const { return display_; }

 protected:
  GProgressDisplay* display_;
  bool ownsDisplay_;
};

class GDefaultProgressCenter : public GProgressCenter {
 public:
  using GProgressCenter::GProgressCenter;

  void BeginStep(double weight) override;
  void RequestAbort() override { abortRequested_ = true; }
  void EndStep() override;
  void Restart(int64_t position) override;
  void CheckAbort() override;
  virtual double GetFraction() const;

  void SetAllowDecrease(bool allow) { allowDecrease_ = allow; }
  // Marks the innermost open step as done to the given fraction.
  void SetStepDone(double done);
  int32_t OpenSteps() const { return steps_.Count(); }

 private:
  struct Step {
    double weight;
    double done;
    bool operator==(const Step& o) const { return weight == o.weight && done == o.done; }
  };
  GArray<Step> steps_;
  volatile bool abortRequested_ = false;
  bool allowDecrease_ = false;
};

// Installs the process's default centre and answers the previous one,
// which the caller destroys.
GProgressCenter* SetDefaultProgressCenter(GProgressCenter* center);
GProgressCenter* GetDefaultProgressCenter();

// Seconds since the first reading in the process, from the steady clock.
double SteadySeconds();

// A stopwatch over a clock in seconds (the steady clock unless another is
// given, as tests do).
class GStopwatch {
 public:
  using Clock = double (*)();
  explicit GStopwatch(Clock clock = &SteadySeconds) : clock_(clock) {}
  void Reset() {
    start_ = 0;
    total_ = 0;
    running_ = false;
  }
  void Restart() {
    total_ = 0;
    start_ = clock_();
    running_ = true;
  }
  void Resume() {
    if (running_) return;
    start_ = clock_();
    running_ = true;
  }
  void Stop() {
    if (!running_) return;
    total_ += clock_() - start_;
    running_ = false;
  }
  double Elapsed() const { return running_ ? clock_() - start_ + total_ : total_; }
  bool Running() const { return running_; }

 private:
  Clock clock_;
  double start_ = 0;
  double total_ = 0;
  bool running_ = false;
};

// A background task run in small pieces at idle time.
class GIdleTask {
 public:
  virtual ~GIdleTask() = default;
  // One small piece of work; false when the task is finished.
  virtual bool DoIdleWork() = 0;
};

// Runs its tasks in turn on the idle tick, in slices of at most 0.05
// seconds, at least 0.25 seconds apart. Connected to the idle tick exactly
// while it has tasks. Owns its tasks.
class GIdleTimeManager : public GReceiver<GEmptyMessage> {
 public:
  static constexpr double kPause = 0.25;
  static constexpr double kSlice = 0.05;

  explicit GIdleTimeManager(GStopwatch::Clock clock = &SteadySeconds) : watch_(clock) {}
  ~GIdleTimeManager() override;

  void Receive(int32_t number, const GEmptyMessage& message) override;
  void AddTask(std::unique_ptr<GIdleTask> task);
  int32_t TaskCount() const { return tasks_.Count(); }
  bool Busy() const { return busy_; }

 private:
  bool runStep();
  void updateConnection();

  GStopwatch watch_;
  int32_t index_ = -1;
  GArray<GIdleTask*> tasks_;
  bool busy_ = false;
};

// Trims the allocator on every idle-time signal.
class GAllocatorIdler : public GReceiver<GEmptyMessage> {
 public:
  GAllocatorIdler() { Connect(kIdleTimeSignal); }
  void Receive(int32_t number, const GEmptyMessage& message) override;
};

// A task queued for the library's thread.
class GUserMessageTask {
 public:
  virtual ~GUserMessageTask() = default;
  virtual void Run() = 0;
};

// Runs, on the idle-time signal, the tasks any thread queued, oldest first
// and outside the lock; disconnects when the queue runs empty and connects
// again when a task is queued.
class GUserMessageHandler : public GReceiver<GEmptyMessage> {
 public:
  GUserMessageHandler() = default;
  void Receive(int32_t number, const GEmptyMessage& message) override;
  // Queues a task from any thread. The connection is made on the next
  // call from the library's thread (Poll) or at once from that thread.
  void Queue(std::unique_ptr<GUserMessageTask> task);
  // Connects to the idle-time signal when tasks wait (the library's thread).
  void Poll();
  int32_t Pending();

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<GUserMessageTask>> queue_;
};

// The idle services the library start-up made; null outside it.
GIdleTimeManager* GetIdleTimeManager();
GUserMessageHandler* GetUserMessageHandler();
void SetIdleServices(GIdleTimeManager* manager, GUserMessageHandler* handler);

}  // namespace foundation
