#include "SoftwareAnalyticsCore/sky_settings.h"

#include <regex>
#include <system_error>

#include "SoftwareAnalyticsCore/library_support.h"

GsaSkySettings::GsaSkySettings(const std::filesystem::path& dataFolder, const std::string& name,
                               const std::filesystem::path& keyFile)
    : dataFolder_(dataFolder) {
  static const std::regex notNameCharacter("[^a-zA-Z0-9_]");
  name_ = std::regex_replace(name, notNameCharacter, "");
  std::error_code ec;
  std::filesystem::create_directories(dataFolder_ / "Transfer", ec);
  std::filesystem::create_directories(dataFolder_ / "Temp", ec);
  std::filesystem::path systemFolder = GsaGetSystemSettingsFolder();
  std::filesystem::create_directories(systemFolder, ec);
  user_ = std::make_unique<GsaSettings>(dataFolder_ / "app.prefs", 0, dataFolder_ / "Locks" / "Settings", keyFile);
  system_ = std::make_unique<GsaSettings>(systemFolder / "system.prefs", 1, systemFolder / "Locks" / "Settings", keyFile);
}

double GsaSkySettings::GetBatchTimeout() { return user_->GetDouble("BatchTimeout", 300); }
void GsaSkySettings::SetBatchTimeout(double seconds) { user_->SetDouble("BatchTimeout", seconds); }
int GsaSkySettings::GetCacheSize() { return user_->GetInt("CacheSize", 50); }
void GsaSkySettings::SetCacheSize(int files) { user_->SetInt("CacheSize", files); }
std::string GsaSkySettings::GetDashboardUser() { return user_->GetString("DashboardUser", ""); }
void GsaSkySettings::SetDashboardUser(const std::string& user) { user_->SetString("DashboardUser", user); }
int GsaSkySettings::GetDispatchToCloudPolling() { return user_->GetInt("DispatchToCloudPolling", 302); }
void GsaSkySettings::SetDispatchToCloudPolling(int seconds) { user_->SetInt("DispatchToCloudPolling", seconds); }
std::string GsaSkySettings::GetInstallationId() { return system_->GetString("InstallationId", ""); }
void GsaSkySettings::SetInstallationId(const std::string& id) { system_->SetString("InstallationId", id); }
int GsaSkySettings::GetLogLevel() { return user_->GetInt("LogLevel", 100); }
void GsaSkySettings::SetLogLevel(int level) { user_->SetInt("LogLevel", level); }
int GsaSkySettings::GetMemoryLimit() { return user_->GetInt("MemoryLimit", 10001); }
void GsaSkySettings::SetMemoryLimit(int events) { user_->SetInt("MemoryLimit", events); }
int GsaSkySettings::GetStatus() { return user_->GetInt("Status", 0); }
void GsaSkySettings::SetStatus(int status) { user_->SetInt("Status", status); }
double GsaSkySettings::GetTransferCooldown() { return user_->GetDouble("TransferCooldown", 10); }
void GsaSkySettings::SetTransferCooldown(double seconds) { user_->SetDouble("TransferCooldown", seconds); }
std::string GsaSkySettings::GetUser() { return user_->GetString("User", ""); }
void GsaSkySettings::SetUser(const std::string& user) { user_->SetString("User", user); }
void GsaSkySettings::SetRegistrationTime(double ms) { user_->SetDouble("RegistrationTime", ms); }

bool GsaSkySettings::GetPendingDashboardUser(std::string& user, std::string& password) {
  user = user_->GetString("PendingDashboardUser", "");
  if (user.empty()) return false;
  password = user_->UnprotectPassword(user_->GetString("PendingDashboardPass", ""));
  return true;
}

void GsaSkySettings::SetPendingDashboardUser(const std::string& user, const std::string& password) {
  if (user.empty()) {
    user_->Remove("PendingDashboardUser");
    user_->Remove("PendingDashboardPass");
    return;
  }
  user_->SetString("PendingDashboardUser", user);
  user_->SetString("PendingDashboardPass", user_->ProtectPassword(password));
}

std::string GsaSkySettings::GetScheduledPurges() {
  std::string first;
  user_->GetFirstString("ScheduledPurges", first);
  return first;
}
std::string GsaSkySettings::GetScheduledOptoutWithoutPurges() {
  std::string first;
  user_->GetFirstString("ScheduledOptoutWithoutPurges", first);
  return first;
}
void GsaSkySettings::AddScheduledPurges(const std::string& t) { user_->AppendString("ScheduledPurges", t); }
void GsaSkySettings::AddScheduledOptoutWithoutPurges(const std::string& t) {
  user_->AppendString("ScheduledOptoutWithoutPurges", t);
}
void GsaSkySettings::RemoveScheduledPurges(const std::string& t) { user_->RemoveString("ScheduledPurges", t); }
void GsaSkySettings::RemoveScheduledOptoutWithoutPurges(const std::string& t) {
  user_->RemoveString("ScheduledOptoutWithoutPurges", t);
}
bool GsaSkySettings::HasScheduledOptout() {
  std::string first;
  return user_->GetFirstString("ScheduledOptoutWithoutPurges", first) || user_->GetFirstString("ScheduledPurges", first);
}

void GsaSkySettings::Save() {
  user_->Write();
  system_->Write();
}
bool GsaSkySettings::HasUnsavedChanges() { return user_->HasUnsavedChanges() || system_->HasUnsavedChanges(); }
bool GsaSkySettings::HasChangedOnDisk() { return user_->HasChangedOnDisk() || system_->HasChangedOnDisk(); }
void GsaSkySettings::MarkForReload() {
  user_->MarkForReload();
  system_->MarkForReload();
}
std::shared_ptr<void> GsaSkySettings::LockUser(std::shared_ptr<GsaAbortState> abort) { return user_->Lock(abort); }
std::shared_ptr<void> GsaSkySettings::LockSystem(std::shared_ptr<GsaAbortState> abort) {
  return system_->Lock(abort);
}
