#include "frontend/exception_log.h"

#include <mutex>
#include <string>

#include "pal/native_path.h"
#include "platform/settings.h"

namespace engine {

namespace {
constexpr const char* kLogName = "\\Common\\logs\\VAVExceptionLog.txt";
}  // namespace

const char* exceptionLogPath() {
  static std::mutex lock;
  static std::string path;  // set once, never changed after: its text stays valid
  std::lock_guard<std::mutex> hold(lock);
  if (path.empty()) {
    const std::string root = platform::configValue(platform::kSettingSharedData);
    if (!root.empty()) path = pal::nativePath(root + kLogName);
  }
  return path.c_str();
}

int writeExceptionLog(const CommandCrashRecord* record, const char* message) {
  return pal::writeFaultLog(exceptionLogPath(), record, message);
}

}  // namespace engine
