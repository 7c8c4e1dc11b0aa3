#pragma once
// A lock named by a lock file, exclusive between processes (a lock on the
// open file) and within the process (a table of the names held here). It
// offers lock, try_lock and unlock, so callers hold it through the standard
// unique lock.
#include <filesystem>
#include <memory>
#include <string>

#include "SoftwareAnalyticsCore/abort_state.h"

class GsaIPMutex {
 public:
  // Creates the lock file (and its folders) when missing; a file that cannot
  // be made leaves a lock that works within this process only (logged).
  GsaIPMutex(const std::filesystem::path& lockFile, std::shared_ptr<GsaAbortState> abort);
  virtual ~GsaIPMutex();
  GsaIPMutex(const GsaIPMutex&) = delete;
  GsaIPMutex& operator=(const GsaIPMutex&) = delete;

  bool try_lock();
  // Tries every 0.2 s until held; throws GsaAbortException when the abort
  // state is raised meanwhile.
  void lock();
  void unlock();

 private:
  std::string name_;
  std::shared_ptr<GsaAbortState> abort_;
  int fd_ = -1;
  bool held_ = false;
};

// Opens an existing lock file for reading and writing, trying again twice
// (250 ms apart) while the system reports it busy; -1 when it does not open.
int openLockFile(const std::string& path);
