#include "ui/app/usage_tracking.h"

#include <string>

#include "foundation/dump_stream.h"
#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/path_name.h"
#include "foundation/preferences.h"
#include "foundation/version.h"
#include "foundation/strings.h"
#include "pal/known_folder.h"
#include "platform/program_folders.h"
#include "platform/settings.h"
#include "ui/app/ui_helpers.h"

namespace {
bool g_running = false;
int g_events = 0;
bool g_libraryHeld = false;

constexpr const char* kProductName = "Zoreza";
constexpr const char* kBundleIdentifier = "com.trevalnix.zoreza";
constexpr const char* kNativeExtension = "xrq";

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

void StartFoundationLibrary(const std::string& version, const std::string& build) {
  if (g_libraryHeld) return;
  if (!foundation::GLibraryInit()) {
    foundation::GLibraryTerminate();
    return;
  }
  g_libraryHeld = true;
  // The first two numbers of the version text, as they stand.
  int numbers[2] = {0, 0};
  size_t at = 0;
  for (int& number : numbers) {
    while (at < version.size() && (version[at] < '0' || version[at] > '9')) ++at;
    size_t end = at;
    while (end < version.size() && end - at < 9 && version[end] >= '0' && version[end] <= '9') ++end;
    if (end > at) number = std::stoi(version.substr(at, end - at));
    at = end;
  }
  int buildNumber = 0;
  for (char c : build) {
    if (c < '0' || c > '9') break;
    if (buildNumber > 100000000) break;
    buildNumber = buildNumber * 10 + (c - '0');
  }
  foundation::GBuffer name(kProductName), second(kProductName), display(kProductName), bundle(kBundleIdentifier),
      code(kNativeExtension);
  foundation::SetProductVersion(new foundation::GProductVersion(name, second, display, bundle, code, numbers[0],
                                                                numbers[1], foundation::kStageRelease, 0,
                                                                buildNumber, 1, foundation::GString()));
  const foundation::GPathName prefs = ApplicationPreferencesFile();
  if (!prefs.IsEmpty()) {
    auto* module = new foundation::GPrefFileModule(prefs, foundation::GEncoding::ASCII());
    foundation::RegisterSettings(foundation::kApplicationSettings, module, true);
    ApplyDumpArguments(foundation::GetSetting(foundation::GBuffer("GDump"), foundation::GBuffer("GDumpArguments")));
  }
}

void StopFoundationLibrary() {
  if (!g_libraryHeld) return;
  g_libraryHeld = false;
  foundation::SetProductVersion(nullptr);
  foundation::GLibraryTerminate();
}

bool FoundationLibraryHeld() { return g_libraryHeld; }

void StartApplicationServices(bool logAnonymously, bool batchRun, const std::string& version,
                              const std::string& build) {
  (void)logAnonymously, (void)batchRun;
  StartFoundationLibrary(version, build);
  g_running = false;  // tracking is off in this edition
}

void StopApplicationServices() {
  g_running = false;
  StopFoundationLibrary();
}

bool ApplicationServicesRunning() { return g_running; }

void TrackEvent(const std::string& name, const std::vector<NameValuePair>& pairs) {
  (void)name, (void)pairs;
  if (g_running) ++g_events;
}

int TrackedEventCount() { return g_events; }

std::string GetToolName(int commandId) {
  const std::string text = LoadResourceString(static_cast<UINT>(commandId));
  const size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(end + 1);
}

void TrackApplicationVersion(const std::string& version) { TrackEvent("Version", {{"ec_s@Version", version}}); }

void TrackSystemConfiguration() {
  // Nothing about the machine is gathered while no event can be recorded.
  if (!g_running) return;
  TrackEvent("Configuration", {});
}

void TrackToolStart(CCadView* view, int trackingOption, const std::vector<NameValuePair>& pairs) {
  if (view == nullptr) return;
  std::vector<NameValuePair> all = pairs;
  all.push_back({"ec_i@TrackingOption", std::to_string(trackingOption)});
  TrackEvent("Start tool", all);
}

void TrackViewFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                           const std::vector<NameValuePair>& pairs) {
  if (view == nullptr) return;
  std::vector<NameValuePair> all = pairs;
  all.push_back({"ec_s@FeatureType", featureType});
  all.push_back({"ec_i@CommandId", std::to_string(commandId)});
  TrackEvent("Start view feature", all);
}

void TrackFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                       const std::vector<NameValuePair>& pairs) {
  (void)view;
  std::vector<NameValuePair> all = pairs;
  all.push_back({"ec_s@FeatureType", featureType});
  all.push_back({"ec_i@CommandId", std::to_string(commandId)});
  TrackEvent("Start feature", all);
}
