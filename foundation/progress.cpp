// The default progress centre, the stopwatch and the idle-time services.
#include "foundation/progress.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/allocator.h"
#include "foundation/exceptions.h"

namespace foundation {

namespace {

GProgressCenter* gDefaultCenter = nullptr;
GIdleTimeManager* gIdleManager = nullptr;
GUserMessageHandler* gUserMessages = nullptr;

// Puts a flag back to its old value when the scope ends, also by a throw.
struct FlagRestore {
  bool& flag;
  bool old;
  ~FlagRestore() { flag = old; }
};

}  // namespace

// Progress

void GDefaultProgressCenter::BeginStep(double weight) {
  CheckAbort();
  steps_.Append(Step{weight, 0.0});
}

void GDefaultProgressCenter::EndStep() {
  if (!steps_.IsEmpty()) {
    const double weight = steps_[steps_.Count() - 1].weight;
    steps_.RemoveAt(steps_.Count() - 1);
    if (!steps_.IsEmpty()) {
      Step& parent = steps_[steps_.Count() - 1];
      parent.done += weight;
      if (parent.done > 1.0) parent.done = 1.0;
    }
  }
  if (!display_) return;
  const auto value = static_cast<int64_t>(GetFraction() * static_cast<double>(display_->Range()));
  if (allowDecrease_)
    display_->SetPosition(value);
  else
    display_->Advance(value);
}

void GDefaultProgressCenter::SetStepDone(double done) {
  if (!steps_.IsEmpty()) steps_[steps_.Count() - 1].done = done;
}

double GDefaultProgressCenter::GetFraction() const {
  if (steps_.IsEmpty()) return 1.0;
  double a = 0.0;
  for (int32_t i = steps_.Count() - 1; i >= 0; --i) a = (a + steps_[i].done) * steps_[i].weight;
  return a;
}

void GDefaultProgressCenter::Restart(int64_t position) {
  abortRequested_ = false;
  GProgressCenter::Restart(position);
}

void GDefaultProgressCenter::CheckAbort() {
  if (!abortRequested_) return;
  abortRequested_ = false;
  throw GAbortException();
}

GProgressCenter* SetDefaultProgressCenter(GProgressCenter* center) {
  GProgressCenter* previous = gDefaultCenter;
  gDefaultCenter = center;
  return previous;
}

GProgressCenter* GetDefaultProgressCenter() { return gDefaultCenter; }

double SteadySeconds() {
  static const auto first = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - first).count();
}

// Idle-time manager

GIdleTimeManager::~GIdleTimeManager() {
  for (GIdleTask* task : tasks_) delete task;
  tasks_.Clear();
}

void GIdleTimeManager::AddTask(std::unique_ptr<GIdleTask> task) {
  tasks_.Append(task.get());
  task.release();
  updateConnection();
}

bool GIdleTimeManager::runStep() {
  if (tasks_.IsEmpty()) return false;
  if (++index_ >= tasks_.Count()) index_ = 0;
  GIdleTask* task = tasks_[index_];
  if (!task->DoIdleWork()) {
    // The task may have added others: find it again before it goes.
    const int32_t at = tasks_.IndexOf(task);
    if (at >= 0) tasks_.RemoveAt(at);
    if (at >= 0 && at <= index_) --index_;
    delete task;
    updateConnection();
  }
  return !tasks_.IsEmpty();
}

void GIdleTimeManager::updateConnection() {
  if (!tasks_.IsEmpty()) {
    if (!IsConnected(kIdleTickSignal)) Connect(kIdleTickSignal);
    watch_.Resume();
  } else {
    watch_.Stop();
    if (IsConnected(kIdleTickSignal)) Disconnect(kIdleTickSignal);
  }
}

void GIdleTimeManager::Receive(int32_t number, const GEmptyMessage& message) {
  (void)message;
  if (number != kIdleTickSignal) return;
  if (watch_.Elapsed() < kPause) return;
  FlagRestore restore{busy_, busy_};
  busy_ = true;
  watch_.Restart();
  while (runStep() && watch_.Elapsed() < kSlice) {
  }
  updateConnection();
}

// Allocator idler

void GAllocatorIdler::Receive(int32_t number, const GEmptyMessage& message) {
  (void)number;
  (void)message;
  GAllocator::Instance().Trim();
}

// User message handler

void GUserMessageHandler::Queue(std::unique_ptr<GUserMessageTask> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.push_back(std::move(task));
}

void GUserMessageHandler::Poll() {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting = !queue_.empty();
  }
  if (waiting && !IsConnected(kIdleTimeSignal)) Connect(kIdleTimeSignal);
}

int32_t GUserMessageHandler::Pending() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int32_t>(queue_.size());
}

void GUserMessageHandler::Receive(int32_t number, const GEmptyMessage& message) {
  (void)message;
  if (number != kIdleTimeSignal) return;
  for (;;) {
    std::unique_ptr<GUserMessageTask> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (queue_.empty()) {
        lock.unlock();
        if (IsConnected(kIdleTimeSignal)) Disconnect(kIdleTimeSignal);
        return;
      }
      task = std::move(queue_.front());
      queue_.erase(queue_.begin());
    }
    task->Run();
  }
}

GIdleTimeManager* GetIdleTimeManager() { return gIdleManager; }
GUserMessageHandler* GetUserMessageHandler() { return gUserMessages; }
void SetIdleServices(GIdleTimeManager* manager, GUserMessageHandler* handler) {
  gIdleManager = manager;
  gUserMessages = handler;
}

}  // namespace foundation
