#pragma once
// The application's services and its usage events. The services start the
// foundation library (with the product record and the preferences, whose
// dump options it applies) and the usage analytics, and stop both again.
// Events are lists of name-value pairs with a fixed head, handed to the
// analytics' current tracker; nothing is recorded before the services
// start, after they stop, or in a batch run. This edition has no analytics
// service: the tracker is the null tracker (ui/app/usage_analytics.h), so
// nothing is recorded and no event leaves the machine.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/path_name.h"


// One property of a usage event: a text (kind 1) or an integer (kind 0).
struct NameValuePair {
  NameValuePair(std::string pairName, std::string textValue)
      : name(std::move(pairName)), kind(1), text(std::move(textValue)) {}
  NameValuePair(std::string pairName, const char* textValue)
      : name(std::move(pairName)), kind(1), text(textValue ? textValue : "") {}
  NameValuePair(std::string pairName, int32_t integerValue)
      : name(std::move(pairName)), kind(0), integer(integerValue) {}
  std::string name;
  int32_t kind = 1;
  int32_t integer = 0;
  std::string text;  // UTF-8
};

// An event: shared pairs in order.
using UsageEvent = std::vector<std::shared_ptr<NameValuePair>>;

// The services record: there while the services run.
struct ApplicationServicesState {
  bool anonymousAllowed = false;
  bool batchRun = false;
};

// The application's preferences file: "Common\Prefs\TrevalnixPrefs.txt" in
// the shared data root (setting "VADADEDEZ"); empty when the root is not set.
foundation::GPathName ApplicationPreferencesFile();
// The analytics' settings folder: "RudEdurudiri" in "Ovra" in the user's
// local application data. "Ovra" is made when it is missing; "RudEdurudiri"
// is left to the analytics, which keep their settings, locks and spool files
// in it. Empty when the data folder cannot be had or "Ovra" cannot be made.
foundation::GPathName AnalyticsSettingsFolder();

// The dump options of the preferences' "GDump" "GDumpArguments" value, a
// comma-separated list, handed to the library one by one (none is an
// option of the shell's own; empty pieces are skipped).
void ApplyDumpArguments(const foundation::GString& arguments);

// Starts the services once: the record, filled by InitApplicationServices,
// then the anonymous opt-in (or the opt-out of an anonymous tracking when
// anonymous recording is not allowed). A second start returns the record.
ApplicationServicesState* StartApplicationServices(bool anonymousAllowed, bool batchRun, const std::string& version,
                                                   const std::string& build);
// The flags, the foundation library with its preferences and dump options,
// the product record, the analytics and their tracker, in this order.
ApplicationServicesState* InitApplicationServices(ApplicationServicesState* state, bool anonymousAllowed,
                                                  bool batchRun, const std::string& version,
                                                  const std::string& build);
// Stops the tracker, the analytics and the foundation library; nothing when
// the services do not run.
void StopApplicationServices();
ApplicationServicesState* GetApplicationServicesState();
// Whether the tracker is tracking afterwards (not tracking, for the
// opt-out). Their waits for a pending status poll every 100 ms and give up
// after kLongestServicesWaitPolls polls.
bool OptInAnonymousUsage(ApplicationServicesState* state);
bool OptOutUsage(ApplicationServicesState* state);
inline constexpr int kLongestServicesWaitPolls = 100;
// The waits' sleep (tests give their own); null: the real 100 ms sleep.
void SetServicesWaitSleep(std::function<void()> sleep);

// The event's head ("application", "ec_s@Edition", "category", "event",
// "documentid" for a document's file name) and the caller's pairs.
UsageEvent BuildEventPairs(const std::string& category, const std::string& event,
                           const std::string& documentFileName, const std::vector<NameValuePair>& extra);
// Hands the event to the current tracker; nothing without the services
// record or in a batch run.
void postUsageEvent(ApplicationServicesState* state, const UsageEvent& event);

// The event in the category "Feature", without a view or document (the
// view core's TrackEvent takes a view: ui/viewcore/usage_events.h).
void TrackEvent(const std::string& event, const std::vector<NameValuePair>& extra);
// "Version" with "ec_s@Version"; "Configuration" with the machine's
// configuration.
void TrackApplicationVersion(const std::string& version);
void TrackSystemConfiguration();
// The machine's configuration pairs in the event's order.
std::vector<NameValuePair> CollectSystemConfiguration();
// The command's name: the text after the last line end of its string ("N/A"
// for the null tool 25569).
std::string GetToolName(int commandId);

