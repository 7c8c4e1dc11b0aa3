#include "SoftwareAnalyticsCore/analytics_thread.h"

#include <chrono>

#include "SoftwareAnalyticsCore/gsa_log.h"

GsaThread::GsaThread(std::string name, std::shared_ptr<GsaAbortState> abort)
    : name_(std::move(name)), abort_(abort ? std::move(abort) : std::make_shared<GsaAbortState>()) {}

GsaThread::~GsaThread() { JoinBeforeDestruction(); }

void GsaThread::JoinBeforeDestruction() {
  if (thread_) {
    abort_->Abort();
    if (thread_->joinable()) thread_->join();
    thread_.reset();
  }
}

void GsaThread::Start() {
  if (thread_) return;
  // Cleared before the thread exists, so that a TryJoin at once after the
  // start does not take the thread for ended.
  ended_.Reset();
  thread_ = std::make_unique<std::thread>([this] { entry(); });
}

void GsaThread::Stop() {
  if (!thread_) return;
  abort_->Abort();
  if (thread_->joinable()) thread_->join();
  thread_.reset();
}

bool GsaThread::TryJoin(int seconds) {
  if (!thread_) return true;
  ended_.WaitFor(static_cast<double>(seconds));
  if (!ended_.IsSet()) return false;
  if (thread_->joinable()) thread_->join();
  thread_.reset();
  return true;
}

void GsaThread::entry() {
  GSA_LOG(info, name_ + " started");
  ended_.Reset();
  try {
    Run();
  } catch (const GsaAbortException&) {
  } catch (...) {
    GSA_LOG(error, name_ + " thrown exception: " + GsaCurrentExceptionText());
    abort_->Abort();
  }
  try {
    Cleanup();
  } catch (const GsaAbortException&) {
    GSA_LOG(warning, "Abort during cleanup of " + name_);
  } catch (...) {
    GSA_LOG(warning, "Failure during cleanup of " + name_ + ": " + GsaCurrentExceptionText());
  }
  ended_.Set();
  GSA_LOG(info, name_ + " ended");
}

GsaThreads::~GsaThreads() { WaitAll(); }

void GsaThreads::Start(std::function<void()> function) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto done = std::make_shared<std::atomic<bool>>(false);
  auto work = std::make_unique<std::function<void()>>(std::move(function));
  std::thread thread([done, work = std::move(work)]() mutable {
    try {
      (*work)();
    } catch (...) {
      GSA_LOG(warning, "GsaThread failed" + GsaCurrentExceptionText());
    }
    done->store(true);
    work.reset();
  });
  tasks_.push_back(Task{done, std::move(thread)});
}

// Takes the finished tasks off the list; their threads are joined after the
// list's lock is released, since a finished task may still be destroying its
// function object, which may itself wait on this list.
std::list<std::thread> GsaThreads::takeFinishedLocked() {
  std::list<std::thread> finished;
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (!it->done->load()) {
      ++it;
      continue;
    }
    if (it->thread.get_id() == std::this_thread::get_id())
      it->thread.detach();
    else
      finished.push_back(std::move(it->thread));
    it = tasks_.erase(it);
  }
  return finished;
}

namespace {
void joinAll(std::list<std::thread>& threads) {
  for (auto& t : threads)
    if (t.joinable()) t.join();
}
}  // namespace

void GsaThreads::Reap() {
  std::list<std::thread> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished = takeFinishedLocked();
  }
  joinAll(finished);
}

void GsaThreads::WaitAll() {
  for (;;) {
    std::list<std::thread> finished;
    bool empty;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished = takeFinishedLocked();
      empty = tasks_.empty();
    }
    joinAll(finished);
    if (empty) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::size_t GsaThreads::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return tasks_.size();
}
