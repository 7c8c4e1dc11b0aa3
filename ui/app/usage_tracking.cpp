#include "ui/app/usage_tracking.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "foundation/dump_stream.h"
#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/path_name.h"
#include "foundation/preferences.h"
#include "foundation/version.h"
#include "foundation/strings.h"
#include "pal/file_api.h"
#include "pal/known_folder.h"
#include "pal/qt_wnd/system_colors.h"
#include "pal/system_info.h"
#include "platform/cryption.h"
#include "platform/program_folders.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_analytics.h"
#include "ui/viewcore/tool.h"

namespace {
ApplicationServicesState* g_state = nullptr;
std::function<void()> g_waitSleep;

constexpr const char* kProductName = "Trevalnix";
constexpr const char* kEditionName = "Zoreza";
constexpr const char* kBundleIdentifier = "com.trevalnix.zoreza";
constexpr const char* kNativeExtension = "XRQ";

foundation::GString utf8Text(const std::string& text) {
  return foundation::GString(text.c_str(), foundation::GEncoding::UTF8());
}
}  // namespace

foundation::GPathName ApplicationPreferencesFile() {
  const std::string root = platform::configValue(platform::kSettingSharedData);
  foundation::GPathName file;
  if (root.empty()) return file;
  file.SetNativePath(utf8Text(root));
  for (const char* name : {"Common", "Prefs", "TrevalnixPrefs.txt"}) file.AppendComponent(foundation::GString(name));
  return file;
}

foundation::GPathName AnalyticsSettingsFolder() {
  const std::string data = pal::getKnownFolder(pal::KnownFolder::LocalAppData, true);
  foundation::GPathName folder;
  if (data.empty()) return folder;
  folder.SetNativePath(utf8Text(data));
  folder.AppendComponent(utf8Text(std::string(platform::kMakerFolderName)));
  try {
    if (!folder.FolderExists()) folder.CreateFolder();
  } catch (const foundation::GException&) {
    // The analytics go without a folder; the program carries on.
    return foundation::GPathName();
  }
  folder.AppendComponent(foundation::GString("RudEdurudiri"));
  return folder;
}

void ApplyDumpArguments(const foundation::GString& arguments) {
  foundation::GString text(arguments);
  foundation::GArray<foundation::GString> tokens;
  text.Split(foundation::GString(","), tokens, true);
  const foundation::DumpOptionPredicate noOwnOptions = [](const foundation::GString&) { return false; };
  bool ignored = true;
  int32_t index = 0;
  while (index < tokens.Count()) foundation::parseDumpArguments(noOwnOptions, tokens, index, ignored);
}


namespace {

int leadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

void waitOnePoll() {
  if (g_waitSleep) {
    g_waitSleep();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

void SetServicesWaitSleep(std::function<void()> sleep) { g_waitSleep = std::move(sleep); }

ApplicationServicesState* InitApplicationServices(ApplicationServicesState* state, bool anonymousAllowed,
                                                  bool batchRun, const std::string& version,
                                                  const std::string& build) {
  state->anonymousAllowed = anonymousAllowed;
  state->batchRun = batchRun;
  foundation::GLibraryInit();
  const foundation::GPathName prefs = ApplicationPreferencesFile();
  foundation::GPrefFileModule* module = nullptr;
  if (!prefs.IsEmpty()) {
    module = new foundation::GPrefFileModule(prefs, foundation::GEncoding::ASCII());
    foundation::RegisterSettings(foundation::kApplicationSettings, module, true);
    const foundation::GString dump =
        foundation::GetSetting(foundation::GBuffer("GDump"), foundation::GBuffer("GDumpArguments"));
    if (!dump.IsEmpty()) ApplyDumpArguments(dump);
  }
  // The version's first two pieces at its points, the build as a number.
  int numbers[2] = {0, 0};
  size_t at = 0;
  for (int& number : numbers) {
    if (at > version.size()) break;
    const size_t dot = version.find('.', at);
    number = leadingNumber(version.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
    at = dot == std::string::npos ? version.size() + 1 : dot + 1;
  }
  foundation::GBuffer name(kProductName), second(kProductName), display(kProductName), bundle(kBundleIdentifier),
      code(kNativeExtension);
  foundation::SetProductVersion(new foundation::GProductVersion(name, second, display, bundle, code, numbers[0],
                                                                numbers[1], foundation::kStageRelease, 0,
                                                                leadingNumber(build), 1, foundation::GString()));
  startUsageAnalytics(std::string());
  // The analytics keep their settings in their folder; this edition makes
  // no cloud tracker for it, so the current tracker stays the null tracker.
  (void)AnalyticsSettingsFolder();
  return state;
}

ApplicationServicesState* StartApplicationServices(bool anonymousAllowed, bool batchRun, const std::string& version,
                                                   const std::string& build) {
  if (g_state != nullptr) return g_state;
  g_state = InitApplicationServices(new ApplicationServicesState(), anonymousAllowed, batchRun, version, build);
  if (anonymousAllowed) {
    (void)OptInAnonymousUsage(g_state);
  } else if (TheTracker().GetStatus() == kTrackerTracking && TheTracker().DashboardUser().empty()) {
    (void)OptOutUsage(g_state);
  }
  return g_state;
}

void StopApplicationServices() {
  if (g_state == nullptr) return;
  GsaSetCurrentTracker(nullptr);
  releaseUsageAnalytics();
  foundation::SetProductVersion(nullptr);
  foundation::GLibraryTerminate();
  delete g_state;
  g_state = nullptr;
}

ApplicationServicesState* GetApplicationServicesState() { return g_state; }

bool OptInAnonymousUsage(ApplicationServicesState* state) {
  GsaTracker& tracker = TheTracker();
  if (state != nullptr && state->anonymousAllowed && tracker.GetStatus() == kTrackerNotRegistered) {
    tracker.OptIn(foundation::GString(), foundation::GString());
    for (int poll = 0; poll < kLongestServicesWaitPolls && tracker.GetStatus() == kTrackerOptInPending; ++poll)
      waitOnePoll();
  }
  return tracker.GetStatus() == kTrackerTracking;
}

bool OptOutUsage(ApplicationServicesState* state) {
  (void)state;
  GsaTracker& tracker = TheTracker();
  if (tracker.GetStatus() != kTrackerTracking) return tracker.GetStatus() == kTrackerNotRegistered;
  tracker.OptOut(false);
  for (int poll = 0; poll < kLongestServicesWaitPolls && tracker.GetStatus() == kTrackerOptOutPending; ++poll)
    waitOnePoll();
  return tracker.GetStatus() == kTrackerNotRegistered;
}

UsageEvent BuildEventPairs(const std::string& category, const std::string& event,
                           const std::string& documentFileName, const std::vector<NameValuePair>& extra) {
  UsageEvent pairs;
  pairs.push_back(std::make_shared<NameValuePair>("application", kProductName));
  pairs.push_back(std::make_shared<NameValuePair>("ec_s@Edition", kEditionName));
  pairs.push_back(std::make_shared<NameValuePair>("category", category));
  pairs.push_back(std::make_shared<NameValuePair>("event", event));
  if (!documentFileName.empty()) {
    // The digest of the name alone: the same file name gives the same id on
    // every machine, and no folder is sent.
    std::string digest;
    {
      const platform::CCryption cryption;
      if (char* hex = cryption.Md5Hex(documentFileName.c_str())) {
        digest = hex;
        delete[] hex;
      }
    }
    pairs.push_back(std::make_shared<NameValuePair>("documentid", digest));
  }
  for (const NameValuePair& pair : extra) pairs.push_back(std::make_shared<NameValuePair>(pair));
  return pairs;
}

void postUsageEvent(ApplicationServicesState* state, const UsageEvent& event) {
  if (state == nullptr || state->batchRun) return;
  auto record = std::make_unique<GsaEvent>();
  for (const auto& pair : event) {
    if (!pair) continue;
    if (pair->kind == 1) {
      record->SetGString(pair->name, foundation::GString(pair->text.c_str(), foundation::GEncoding::UTF8()));
    } else if (pair->kind == 0) {
      record->SetInteger(pair->name, pair->integer);
    }
  }
  TheTracker().Track(record);
  // An event the tracker did not take is dropped here.
}

void TrackEvent(const std::string& event, const std::vector<NameValuePair>& extra) {
  postUsageEvent(GetApplicationServicesState(), BuildEventPairs("Feature", event, std::string(), extra));
}

std::string GetToolName(int commandId) {
  if (commandId == kNullToolId) return "N/A";
  const std::string text = LoadResourceString(static_cast<UINT>(commandId));
  const size_t end = text.rfind('\n');
  return end == std::string::npos ? text : text.substr(end + 1);
}

void TrackApplicationVersion(const std::string& version) {
  postUsageEvent(GetApplicationServicesState(),
                 BuildEventPairs("application", "Version", std::string(), {{"ec_s@Version", version}}));
}

namespace {

// The system's name from os-release (the operating system's caption).
bool readSystemCaption(std::string& caption) {
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
      if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
      caption = line.substr(12);
      if (caption.size() >= 2 && (caption.front() == '"' || caption.front() == '\'') &&
          caption.back() == caption.front())
        caption = caption.substr(1, caption.size() - 2);
      return !caption.empty();
    }
  }
  return false;
}

// The region of the user's locale: the territory of its name ("de_AT.UTF-8"
// gives AT); empty for the C and POSIX locales.
std::string userRegion() {
  for (const char* name : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string locale(value);
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    const size_t end = locale.find_first_of(".@", underscore);
    return locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
  }
  return {};
}

// The DNS domain of the computer: its fully qualified name after the first
// point; empty outside a domain.
bool computerDomain(std::string& domain) {
  const std::string name = pal::GetComputerName();
  if (name.empty()) return false;
  const size_t dot = name.find('.');
  domain = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  return true;
}

}  // namespace

std::vector<NameValuePair> CollectSystemConfiguration() {
  std::vector<NameValuePair> pairs;
  std::string caption;
  if (readSystemCaption(caption)) pairs.push_back({"os_version", caption});
  // No query names the video controllers here: no "gpu_model" pairs.
  pairs.push_back({"desktops", std::to_string(pal::GetSystemMetrics(pal::SM_CMONITORS))});
  pairs.push_back({"x_resolution", std::to_string(pal::GetSystemMetrics(pal::SM_CXSCREEN))});
  pairs.push_back({"y_resolution", std::to_string(pal::GetSystemMetrics(pal::SM_CYSCREEN))});
  pairs.push_back({"cpu_type", pal::processorName()});
  pairs.push_back({"cpu_cores", std::to_string(pal::processorCount())});
  pal::MemoryStatus memory;
  if (pal::GlobalMemoryStatusEx(memory)) {
    pairs.push_back({"total_memory", std::to_string(memory.totalPhysical >> 20) + "MB"});
    pairs.push_back({"available_memory", std::to_string(memory.availablePhysical >> 20) + "MB"});
  }
  const std::string region = userRegion();
  if (!region.empty()) pairs.push_back({"country", region});
  std::string domain;
  if (computerDomain(domain)) pairs.push_back({"domain", domain});
  pairs.push_back({"os_platform", "x86"});
  const std::string language = platform::wstringToUtf8(platform::readLanguageCode());
  pairs.push_back({"language", language.empty() ? std::string("en") : language});
  return pairs;
}

void TrackSystemConfiguration() {
  // Nothing about the machine is gathered when no event can be recorded.
  ApplicationServicesState* state = GetApplicationServicesState();
  if (state == nullptr || state->batchRun) return;
  postUsageEvent(state, BuildEventPairs("system", "Configuration", std::string(), CollectSystemConfiguration()));
}
