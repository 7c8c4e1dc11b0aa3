#pragma once
// The usage analytics as the application sees them: events of named texts
// and numbers, the current tracker that takes them, and the application's
// start and release of the analytics. This edition has no analytics
// service: the current tracker is the null tracker unless one is installed
// (tests install their own), so nothing is recorded and no event leaves the
// machine.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/strings.h"

// One event: its properties in the order they were set, each a text or a
// 32-bit number.
class GsaEvent {
 public:
  struct Property {
    std::string name;
    bool isInteger = false;
    int32_t integer = 0;
    std::string text;  // UTF-8
  };
  void SetGString(const std::string& name, const foundation::GString& value);
  void SetInteger(const std::string& name, int32_t value);
  const std::vector<Property>& Properties() const { return properties_; }
  // The event as one JSON object, its properties in order: numbers as
  // numbers, texts as strings.
  std::string ToJson() const;

 private:
  std::vector<Property> properties_;
};

// Tracker states.
inline constexpr int kTrackerNotRegistered = 0;
inline constexpr int kTrackerOptInPending = 1;
inline constexpr int kTrackerTracking = 2;
inline constexpr int kTrackerOptOutPending = 3;

class GsaTracker {
 public:
  virtual ~GsaTracker() = default;
  virtual int GetStatus() = 0;
  // Takes the event when it records it (the pointer is then empty); an
  // event left with the caller was not recorded.
  virtual void Track(std::unique_ptr<GsaEvent>& event) = 0;
  virtual void OptIn(const foundation::GString& user, const foundation::GString& password) = 0;
  virtual void OptOut(bool purge) = 0;
  // The dashboard user the tracker is registered for; empty when anonymous.
  virtual std::string DashboardUser() = 0;
};

// The tracker events go to: the one installed, else the null tracker (not
// registered, records nothing, opt-in and opt-out change nothing).
GsaTracker& TheTracker();
// Installs a tracker (null: back to the null tracker), destroying the
// previous one.
void GsaSetCurrentTracker(std::unique_ptr<GsaTracker> tracker);

// The application's use of the analytics: the start holds the foundation
// library once more, the release lets it go. settingsFolder empty: the
// analytics' own folder. Nothing else starts in this edition.
void startUsageAnalytics(const std::string& settingsFolder);
void releaseUsageAnalytics();
int usageAnalyticsUsers();
