#include "SoftwareAnalyticsCore/settings_file.h"

#include <cfloat>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "SoftwareAnalyticsCore/data_protection.h"
#include "SoftwareAnalyticsCore/gsa_log.h"
#include "SoftwareAnalyticsCore/library_support.h"
#include "pal/file_api.h"
#include "pal/file_locks.h"

using Json = nlohmann::ordered_json;

int64_t GsaFileWriteTime(const std::filesystem::path& path) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(path, ec);
  if (ec) return -1;
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

GsaSettings::GsaSettings(const std::filesystem::path& path, int system, const std::filesystem::path& lockPath,
                         const std::filesystem::path& keyFile)
    : path_(path), system_(system), keyFile_(keyFile) {
  if (!lockPath.empty()) lock_ = std::make_unique<GsaIPMutex>(lockPath, nullptr);
}

GsaSettings::~GsaSettings() = default;

void GsaSettings::readIfPending() {
  if (loadPending_.exchange(false)) Read();
}

void GsaSettings::Read() {
  try {
    if (GsaIsRegularFile(path_)) {
      Json parsed;
      bool ok = false;
      int64_t time = -1;
      for (int attempt = 0; attempt < 26 && !ok; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        time = GsaFileWriteTime(path_);
        std::ifstream in(path_, std::ios::binary);
        parsed = Json::parse(in, nullptr, false);
        ok = !parsed.is_discarded();
      }
      if (ok && parsed.is_object()) {
        document_ = std::make_shared<Json>(std::move(parsed));
        fileTime_ = time;
        changed_ = false;
      } else {
        GSA_LOG(warning, "GsaSettings: Failed to read preferences file");
      }
    }
  } catch (...) {
    GSA_LOG(warning, "GsaSettings: Exception while reading preferences file" + GsaCurrentExceptionText());
  }
  if (!document_) {
    document_ = std::make_shared<Json>(Json::object());
    fileTime_ = -1;
  }
}

std::string GsaSettings::GetString(const std::string& key, const std::string& fallback) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto it = document_->find(key);
  return it != document_->end() && it->is_string() ? it->get<std::string>() : fallback;
}

int GsaSettings::GetInt(const std::string& key, int fallback) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto it = document_->find(key);
  if (it == document_->end() || !it->is_number_integer()) return fallback;
  return it->get<int>();
}

double GsaSettings::GetDouble(const std::string& key, double fallback) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto it = document_->find(key);
  return it != document_->end() && it->is_number() ? it->get<double>() : fallback;
}

void GsaSettings::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto it = document_->find(key);
  if (it != document_->end() && it->is_string() && it->get<std::string>() == value) return;
  (*document_)[key] = value;
  changed_ = true;
}

void GsaSettings::SetInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto it = document_->find(key);
  if (it != document_->end() && it->is_number_integer() && it->get<int64_t>() == value) return;
  (*document_)[key] = value;
  changed_ = true;
}

void GsaSettings::SetDouble(const std::string& key, double value) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto it = document_->find(key);
  if (it != document_->end() && it->is_number() && std::fabs(it->get<double>() - value) <= DBL_EPSILON) return;
  // A whole value is written without a fraction.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
    (*document_)[key] = static_cast<int64_t>(value);
  else
    (*document_)[key] = value;
  changed_ = true;
}

void GsaSettings::Remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto rebuilt = std::make_shared<Json>(Json::object());
  for (auto it = document_->begin(); it != document_->end(); ++it)
    if (it.key() != key) (*rebuilt)[it.key()] = it.value();
  document_ = rebuilt;
  changed_ = true;
}

std::vector<std::string> GsaSettings::GetStringArray(const std::string& key) {
  std::vector<std::string> list;
  auto it = document_->find(key);
  if (it == document_->end() || !it->is_array()) return list;
  for (const auto& element : *it)
    if (element.is_string()) list.push_back(element.get<std::string>());
  return list;
}

void GsaSettings::SetStringArray(const std::string& key, const std::vector<std::string>& list) {
  (*document_)[key] = list;
  changed_ = true;
}

std::vector<std::string> GsaSettings::GetStrings(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  return GetStringArray(key);
}

bool GsaSettings::GetFirstString(const std::string& key, std::string& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto list = GetStringArray(key);
  if (list.empty()) return false;
  out = list.front();
  return true;
}

void GsaSettings::AppendString(const std::string& key, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto list = GetStringArray(key);
  list.push_back(text);
  SetStringArray(key, list);
}

void GsaSettings::RemoveString(const std::string& key, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  readIfPending();
  auto list = GetStringArray(key);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == text) {
      list.erase(it);
      SetStringArray(key, list);
      return;
    }
  }
}

bool GsaSettings::HasChangedOnDisk() const {
  if (loadPending_) return false;
  int64_t now = GsaFileWriteTime(path_);
  int64_t noted = fileTime_;
  if (noted == -1) return now != -1;
  return now == -1 || now > noted;
}

std::shared_ptr<void> GsaSettings::Lock(std::shared_ptr<GsaAbortState> abort) {
  std::shared_ptr<void> handle;
  if (lock_) {
    GsaIPMutex* m = lock_.get();
    while (!m->try_lock()) {
      if (abort)
        abort->WaitForOrThrow(0.2);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    handle = std::shared_ptr<void>(m, [](void* p) { static_cast<GsaIPMutex*>(p)->unlock(); });
  }
  loadPending_ = true;
  return handle;
}

void GsaSettings::Write() {
  if (path_.empty() || !changed_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  try {
    std::string text = (document_ ? *document_ : Json::object()).dump(1, '\t');
    // Written beside the file and renamed over it, so that a reader never
    // sees half a file.
    static std::atomic<unsigned> serial{0};
    std::string temp = path_.string() + ".new-" + std::to_string(pal::GetCurrentProcessId()) + "-" +
                       std::to_string(serial++);
    int fd = pal::createNewFileDescriptor(temp, 0600);
    if (fd >= 0) {
      bool ok = pal::appendToFileDescriptor(fd, text.data(), text.size());
      pal::flushFileDescriptor(fd);
      ok = pal::closeFileDescriptor(fd) && ok;
      std::error_code ec;
      if (ok) std::filesystem::rename(temp, path_, ec);
      if (!ok || ec) std::filesystem::remove(temp, ec);
    }
    fileTime_ = GsaFileWriteTime(path_);
    if (system_ && !GsaMakeWritableForEveryone(path_))
      GSA_LOG(warning, "GsaSettings: Failed to make system prefs writable for everyone");
    changed_ = false;
  } catch (...) {
    GSA_LOG(warning, "GsaSettings: Failed to write preferences file" + GsaCurrentExceptionText());
  }
}

std::string GsaSettings::ProtectPassword(const std::string& plain) const {
  auto key = keyFile_.empty() ? GsaUserProtectionKeyFile() : keyFile_;
  auto sealed = GsaProtectForUser(plain, key);
  return sealed ? *sealed : std::string();
}

std::string GsaSettings::UnprotectPassword(const std::string& stored) const {
  auto key = keyFile_.empty() ? GsaUserProtectionKeyFile() : keyFile_;
  if (auto plain = GsaUnprotectForUser(stored, key)) return *plain;
  return GsaDecodeEarlierPasswordForm(stored);
}
