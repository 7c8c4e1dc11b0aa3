#include "SoftwareAnalyticsCore/abort_state.h"

#include <algorithm>
#include <chrono>

#include "SoftwareAnalyticsCore/gsa_log.h"

void GsaObserver::Update(GsaSubject* /*subject*/, long /*code*/) { OnUpdate(); }

void GsaSubject::Attach(GsaObserver* observer) {
  std::lock_guard<std::mutex> lock(observersMutex_);
  observers_.push_back(observer);
}

void GsaSubject::Detach(GsaObserver* observer) {
  std::lock_guard<std::mutex> lock(observersMutex_);
  auto at = std::find(observers_.begin(), observers_.end(), observer);
  if (at != observers_.end()) observers_.erase(at);
}

void GsaSubject::Notify(long code) {
  std::lock_guard<std::mutex> lock(observersMutex_);
  for (GsaObserver* observer : observers_) {
    try {
      observer->Update(this, code);
    } catch (...) {
      GSA_LOG(error, "GsaSubject::Notify failed for an observer" + GsaCurrentExceptionText());
    }
  }
}

void GsaAbortState::Abort() {
  std::lock_guard<std::mutex> lock(abortMutex_);
  if (aborted_.exchange(true)) return;
  wake_.notify_all();
  Notify(0);
}

void GsaAbortState::ThrowIfAborted() const {
  if (aborted_.load()) throw GsaAbortException();
}

bool GsaAbortState::WaitFor(double seconds) {
  std::unique_lock<std::mutex> lock(abortMutex_);
  if (aborted_.load()) return true;
  double millis = seconds * 1000.0;
  if (!(millis > 0.0)) millis = 0.0;
  // Bounded: a wait never outlasts a year, whatever it was asked for.
  millis = std::min(millis, 365.0 * 24 * 3600 * 1000);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(millis));
  wake_.wait_until(lock, deadline, [this] { return aborted_.load(); });
  return aborted_.load();
}

void GsaAbortState::WaitForOrThrow(double seconds) {
  if (WaitFor(seconds)) throw GsaAbortException();
}

std::string GsaCurrentExceptionText() {
  if (!std::current_exception()) return "...";
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "...";
  }
}
