#pragma once
// The typed view of what the cloud tracker keeps between runs: consent and
// registration, the limits the service hands out, the opt-outs still to be
// sent; over the user's "app.prefs" and the machine's "system.prefs".
#include <filesystem>
#include <memory>
#include <string>

#include "SoftwareAnalyticsCore/abort_state.h"
#include "SoftwareAnalyticsCore/settings_file.h"

class GsaSkySettings {
 public:
  // Throws std::runtime_error when the library has no system settings
  // folder. keyFile: the user's protection key (empty: the default one).
  GsaSkySettings(const std::filesystem::path& dataFolder, const std::string& name,
                 const std::filesystem::path& keyFile = {});

  double GetBatchTimeout();
  void SetBatchTimeout(double seconds);
  int GetCacheSize();
  void SetCacheSize(int files);
  std::string GetDashboardUser();
  void SetDashboardUser(const std::string& user);
  int GetDispatchToCloudPolling();
  void SetDispatchToCloudPolling(int seconds);
  std::string GetInstallationId();
  void SetInstallationId(const std::string& id);
  int GetLogLevel();
  void SetLogLevel(int level);
  int GetMemoryLimit();
  void SetMemoryLimit(int events);
  int GetStatus();
  void SetStatus(int status);
  double GetTransferCooldown();
  void SetTransferCooldown(double seconds);
  std::string GetUser();
  void SetUser(const std::string& user);
  void SetRegistrationTime(double millisecondsSince1970);

  bool GetPendingDashboardUser(std::string& user, std::string& password);
  void SetPendingDashboardUser(const std::string& user, const std::string& password);

  std::string GetScheduledPurges();
  std::string GetScheduledOptoutWithoutPurges();
  void AddScheduledPurges(const std::string& token);
  void AddScheduledOptoutWithoutPurges(const std::string& token);
  void RemoveScheduledPurges(const std::string& token);
  void RemoveScheduledOptoutWithoutPurges(const std::string& token);
  bool HasScheduledOptout();

  std::filesystem::path GetTempFolder() const { return dataFolder_ / "Temp"; }
  std::filesystem::path GetTransferFolder() const { return dataFolder_ / "Transfer"; }
  const std::filesystem::path& GetDataFolder() const { return dataFolder_; }
  const std::string& GetName() const { return name_; }
  bool IsMaster() const { return name_ == "Master"; }

  void Save();
  bool HasUnsavedChanges();
  bool HasChangedOnDisk();
  void MarkForReload();
  // Held until the last copy of the handle goes; take the user lock first.
  std::shared_ptr<void> LockUser(std::shared_ptr<GsaAbortState> abort);
  std::shared_ptr<void> LockSystem(std::shared_ptr<GsaAbortState> abort);

 private:
  std::filesystem::path dataFolder_;
  std::string name_;
  std::unique_ptr<GsaSettings> user_;
  std::unique_ptr<GsaSettings> system_;
};
