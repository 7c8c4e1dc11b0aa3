#pragma once
// Usage tracking of the user interface, switched off: the application
// services never start, so no event is recorded and nothing is sent
// anywhere. The calls keep their places in the start-up and shutdown order
// and in the callers, ready for the tracking's own implementation.
#include <string>
#include <vector>

#include "foundation/path_name.h"

class CCadView;

struct NameValuePair {
  std::string name;   // "ec_s@..." for a text, "ec_i@..." for an integer
  std::string value;
};

// The application's preferences file: "Common\Prefs\TrevalnixPrefs.txt" in
// the shared data root (setting "VADADEDEZ"); empty when the root is not set.
foundation::GPathName ApplicationPreferencesFile();
// The analytics' settings folder: "RudEdurudiri" in "Ovra" in the user's
// local application data. "Ovra" is made when it is missing; "RudEdurudiri"
// is left to the analytics, which keep their settings, locks and spool files
// in it. Empty when the data folder cannot be had or "Ovra" cannot be made.
foundation::GPathName AnalyticsSettingsFolder();

// The foundation library for the shell: started with the product record
// and the application's preferences (registered as the application's
// settings), stopped again; each once however often it is called.
void StartFoundationLibrary(const std::string& version, const std::string& build);
void StopFoundationLibrary();
// The dump options of the preferences' "GDump" "GDumpArguments" value, a
// comma-separated list, handed to the library one by one (none is an
// option of the shell's own; empty pieces are skipped).
void ApplyDumpArguments(const foundation::GString& arguments);
bool FoundationLibraryHeld();

// Starts the application services (the foundation library among them); the
// tracking itself is off, so the services stay stopped.
void StartApplicationServices(bool logAnonymously, bool batchRun, const std::string& version,
                              const std::string& build);
// Stops the services and lets go of the foundation library.
void StopApplicationServices();
// Always false while tracking is off: events are recorded only while the services run.
bool ApplicationServicesRunning();
// Records nothing while the services are stopped.
void TrackEvent(const std::string& name, const std::vector<NameValuePair>& pairs);
// Records the "Start tool" event of the view's current tool with the tool's
// tracking option and the caller's pairs; nothing without a view.
void TrackToolStart(CCadView* view, int trackingOption, const std::vector<NameValuePair>& pairs);
// Records the "Start view feature" event of a view feature (its type text
// and command id); nothing without a view.
void TrackViewFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                           const std::vector<NameValuePair>& pairs = {});
// Records the "Start feature" event of a feature (its type text and
// command id), with or without a view.
void TrackFeatureStart(CCadView* view, const std::string& featureType, int commandId,
                       const std::vector<NameValuePair>& pairs = {});
// The start-up's two events: "Version" with the pair "ec_s@Version" (the
// version and build texts joined by a point), then "Configuration" with the
// machine's configuration, which is collected only while the services run.
void TrackApplicationVersion(const std::string& version);
void TrackSystemConfiguration();
// The command's name: the tooltip of its string (after the prompt's line
// end), the whole string when it has none.
std::string GetToolName(int commandId);
// The number of events recorded since start (0 while tracking is off).
int TrackedEventCount();
