#pragma once
// One preference file of the analytics library held in memory: a JSON
// object read lazily, typed getters and setters by key, a change flag and an
// explicit write-back. A lock file beside it lets processes of one user
// read, change and write it in turn.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SoftwareAnalyticsCore/abort_state.h"
#include "SoftwareAnalyticsCore/ip_mutex.h"

class GsaSettings {
 public:
  // keyFile: the user's protection key (empty: GsaUserProtectionKeyFile()).
  GsaSettings(const std::filesystem::path& path, int system, const std::filesystem::path& lockPath,
              const std::filesystem::path& keyFile = {});
  virtual ~GsaSettings();
  GsaSettings(const GsaSettings&) = delete;
  GsaSettings& operator=(const GsaSettings&) = delete;

  std::string GetString(const std::string& key, const std::string& fallback);
  int GetInt(const std::string& key, int fallback);
  double GetDouble(const std::string& key, double fallback);
  void SetString(const std::string& key, const std::string& value);
  void SetInt(const std::string& key, int value);
  void SetDouble(const std::string& key, double value);
  void Remove(const std::string& key);
  bool GetFirstString(const std::string& key, std::string& out);
  void AppendString(const std::string& key, const std::string& text);
  void RemoveString(const std::string& key, const std::string& text);
  std::vector<std::string> GetStrings(const std::string& key);

  bool HasUnsavedChanges() const { return changed_.load(); }
  bool HasChangedOnDisk() const;
  void MarkForReload() { loadPending_ = true; }
  // Holds the inter-process lock until the last copy of the handle goes;
  // empty without a lock file. The next access reads the file again.
  std::shared_ptr<void> Lock(std::shared_ptr<GsaAbortState> abort);
  void Write();

  // The protected form of a secret and its inverse (the earlier form read
  // too). ProtectPassword gives an empty text when the key is unusable: a
  // secret is never stored in the clear.
  std::string ProtectPassword(const std::string& plain) const;
  std::string UnprotectPassword(const std::string& stored) const;

 private:
  void readIfPending();
  void Read();
  std::vector<std::string> GetStringArray(const std::string& key);
  void SetStringArray(const std::string& key, const std::vector<std::string>& list);

  std::mutex mutex_;
  std::filesystem::path path_;
  int system_;
  std::filesystem::path keyFile_;
  std::shared_ptr<nlohmann::ordered_json> document_;
  std::atomic<bool> loadPending_{true};
  std::atomic<int64_t> fileTime_{-1};
  std::atomic<bool> changed_{false};
  std::unique_ptr<GsaIPMutex> lock_;
};

// The file's last-write time in whole seconds; -1 when it cannot be read.
int64_t GsaFileWriteTime(const std::filesystem::path& path);
