#include "ui/app/usage_tracking.h"

#include "ui/app/ui_helpers.h"

namespace {
bool g_running = false;
int g_events = 0;
}  // namespace

void StartApplicationServices(bool logAnonymously, bool batchRun, const std::string& version,
                              const std::string& build) {
  (void)logAnonymously, (void)batchRun, (void)version, (void)build;
  g_running = false;  // tracking is off in this edition
}

void StopApplicationServices() { g_running = false; }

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
