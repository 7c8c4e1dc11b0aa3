#include "SoftwareAnalyticsCore/ip_mutex.h"

#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "SoftwareAnalyticsCore/gsa_log.h"
#include "SoftwareAnalyticsCore/library_support.h"
#include "SoftwareAnalyticsCore/spool_file.h"
#include "pal/file_locks.h"

namespace {

std::mutex& lockTableMutex() {
  static std::mutex m;
  return m;
}

std::set<std::string>& HeldLockNames() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

int openLockFile(const std::string& path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    if (!ec && std::filesystem::is_regular_file(status)) {
      int fd = pal::openLockedFileDescriptor(path, 0600);
      if (fd >= 0) return fd;
      if (errno != EBUSY && errno != ETXTBSY) return -1;
    } else {
      return -1;
    }
    if (attempt < 2) std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return -1;
}

GsaIPMutex::GsaIPMutex(const std::filesystem::path& lockFile, std::shared_ptr<GsaAbortState> abort)
    : name_(lockFile.string()), abort_(std::move(abort)) {
  std::lock_guard<std::mutex> table(lockTableMutex());
  try {
    if (lockFile.has_parent_path()) std::filesystem::create_directories(lockFile.parent_path());
    if (!GsaIsRegularFile(lockFile)) {
      GsaFile file(lockFile);
      file.Flush();
      file.Close();
      if (!GsaMakeWritableForEveryone(lockFile))
        GSA_LOG(warning, "GsaIPMutex: Failed to make lock file writable for everyone");
    }
    fd_ = openLockFile(name_);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "Failed to open lock file");
  } catch (...) {
    GSA_LOG(warning, "GsaIPMutex: Failed to create lock file (locking will not happen between processes): " +
                         GsaCurrentExceptionText());
    fd_ = -1;
  }
}

GsaIPMutex::~GsaIPMutex() {
  {
    std::lock_guard<std::mutex> table(lockTableMutex());
    if (held_) {
      // Closing the file below gives the lock back to the system in any case.
      if (fd_ >= 0) pal::unlockFileDescriptor(fd_);
      HeldLockNames().erase(name_);
      held_ = false;
    }
  }
  if (fd_ >= 0) pal::closeFileDescriptor(fd_);
  abort_.reset();
}

bool GsaIPMutex::try_lock() {
  std::lock_guard<std::mutex> table(lockTableMutex());
  if (held_) return false;
  if (HeldLockNames().count(name_)) return false;
  if (fd_ >= 0 && !pal::lockFileDescriptor(fd_, true, false)) {
    int error = errno;
    if (error != EWOULDBLOCK) {
      GSA_LOG(warning, "GsaIPMutex::try_lock failure during boost::file_lock::try_lock" +
                           std::system_category().message(error));
    }
    return false;
  }
  HeldLockNames().insert(name_);
  held_ = true;
  return true;
}

void GsaIPMutex::lock() {
  while (!try_lock()) {
    if (abort_)
      abort_->WaitForOrThrow(0.2);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

void GsaIPMutex::unlock() {
  std::lock_guard<std::mutex> table(lockTableMutex());
  if (!held_) return;
  if (fd_ >= 0 && !pal::unlockFileDescriptor(fd_))
    throw std::system_error(errno, std::generic_category(), "Failed to unlock lock file");
  HeldLockNames().erase(name_);
  held_ = false;
}
