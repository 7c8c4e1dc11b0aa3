#include "SoftwareAnalyticsCore/condition.h"

#include <algorithm>
#include <chrono>

GsaCondition::~GsaCondition() {
  if (abort_) abort_->Detach(this);
  abort_.reset();
}

void GsaCondition::SetAbortState(std::shared_ptr<GsaAbortState> abort) {
  if (abort_) abort_->Detach(this);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    abort_ = std::move(abort);
  }
  if (abort_) abort_->Attach(this);
}

bool GsaCondition::IsSet() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_;
}

void GsaCondition::Set() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (state_) return;
  ++generation_;
  state_ = true;
  changed_.notify_all();
}

void GsaCondition::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!state_) return;
  ++generation_;
  state_ = false;
  changed_.notify_all();
}

void GsaCondition::WaitFor(double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (state_) return;
  double millis = seconds * 1000.0;
  if (!(millis > 0.0)) millis = 0.0;
  uint32_t count = static_cast<uint32_t>(std::min(millis, 4294967295.0));
  uint32_t start = generation_;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(count);
  auto done = [&] { return generation_ != start || (abort_ && abort_->IsAborted()); };
  const auto day = std::chrono::hours(24);
  while (!done()) {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    auto slice = std::min<std::chrono::steady_clock::duration>(deadline - now, day);
    changed_.wait_for(lock, slice, done);
  }
}

void GsaCondition::OnUpdate() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (abort_ && abort_->IsAborted()) changed_.notify_all();
}

GsaObserverLambda::GsaObserverLambda(std::shared_ptr<GsaSubject> subject, std::function<void()> function)
    : subject_(std::move(subject)), function_(std::move(function)) {
  if (subject_) subject_->Attach(this);
}

GsaObserverLambda::~GsaObserverLambda() {
  if (subject_) subject_->Detach(this);
}

void GsaObserverLambda::OnUpdate() { function_(); }

int64_t GsaSteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void GsaStopwatch::Restart() {
  running_ = true;
  accumulated_ = 0;
  start_ = clock_();
}

void GsaStopwatch::Resume() {
  if (running_) return;
  running_ = true;
  start_ = clock_();
}

void GsaStopwatch::Pause() {
  if (!running_) return;
  accumulated_ += clock_() - start_;
  running_ = false;
}

double GsaStopwatch::ElapsedSeconds() const {
  int64_t total = accumulated_ + (running_ ? clock_() - start_ : 0);
  return static_cast<double>(total) / 1e9;
}
