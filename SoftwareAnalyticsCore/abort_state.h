#pragma once
// The analytics library's signalling: a plain observer pattern and the
// one-way abort flag that stops every thread of one tracker start together.
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

class GsaSubject;

class GsaObserver {
 public:
  virtual ~GsaObserver() = default;
  // Called by a subject with its code; the default calls OnUpdate.
  virtual void Update(GsaSubject* subject, long code);
  virtual void OnUpdate() {}
};

class GsaSubject {
 public:
  virtual ~GsaSubject() = default;
  void Attach(GsaObserver* observer);
  // Removes the first entry equal to observer, if any.
  void Detach(GsaObserver* observer);
  // Calls every observer in order with the subject's lock held; an observer
  // that throws is logged and skipped.
  void Notify(long code);

 private:
  std::mutex observersMutex_;
  std::vector<GsaObserver*> observers_;
};

// Ends a wait that the abort flag cut short; not an error.
class GsaAbortException : public std::exception {};

class GsaAbortState : public GsaSubject {
 public:
  // Raises the flag once: wakes the waiters and notifies the observers with
  // code 0. Later calls do nothing.
  void Abort();
  bool IsAborted() const { return aborted_.load(); }
  void ThrowIfAborted() const;
  // Sleeps up to seconds (whole milliseconds, the fraction dropped) or until
  // the flag is raised; returns the flag.
  bool WaitFor(double seconds);
  // The library's interruptible sleep: throws GsaAbortException when aborted.
  void WaitForOrThrow(double seconds);

 private:
  std::atomic<bool> aborted_{false};
  std::mutex abortMutex_;
  std::condition_variable wake_;
};

// Inside a catch block: what() of the exception being handled, else "...".
std::string GsaCurrentExceptionText();
