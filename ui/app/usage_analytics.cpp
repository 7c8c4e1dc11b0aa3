#include "ui/app/usage_analytics.h"

#include <cstdio>

#include "foundation/encoding.h"
#include "foundation/version.h"

namespace {

class NullTracker : public GsaTracker {
 public:
  int GetStatus() override { return kTrackerNotRegistered; }
  void Track(std::unique_ptr<GsaEvent>&) override {}
  void OptIn(const foundation::GString&, const foundation::GString&) override {}
  void OptOut(bool) override {}
  std::string DashboardUser() override { return {}; }
};

std::unique_ptr<GsaTracker>& currentTracker() {
  static std::unique_ptr<GsaTracker> tracker;
  return tracker;
}

int g_users = 0;

void appendJsonString(std::string& out, const std::string& text) {
  out += '"';
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

void GsaEvent::SetGString(const std::string& name, const foundation::GString& value) {
  Property property;
  property.name = name;
  property.text = value.IsEmpty() ? std::string() : value.ToStdString(foundation::GEncoding::UTF8());
  properties_.push_back(std::move(property));
}

void GsaEvent::SetInteger(const std::string& name, int32_t value) {
  Property property;
  property.name = name;
  property.isInteger = true;
  property.integer = value;
  properties_.push_back(std::move(property));
}

std::string GsaEvent::ToJson() const {
  std::string out = "{";
  for (size_t i = 0; i < properties_.size(); ++i) {
    if (i > 0) out += ',';
    appendJsonString(out, properties_[i].name);
    out += ':';
    if (properties_[i].isInteger) {
      out += std::to_string(properties_[i].integer);
    } else {
      appendJsonString(out, properties_[i].text);
    }
  }
  return out + "}";
}

GsaTracker& TheTracker() {
  static NullTracker none;
  GsaTracker* tracker = currentTracker().get();
  return tracker ? *tracker : none;
}

void GsaSetCurrentTracker(std::unique_ptr<GsaTracker> tracker) { currentTracker() = std::move(tracker); }

void startUsageAnalytics(const std::string& settingsFolder) {
  (void)settingsFolder;
  foundation::GLibraryInit();
  ++g_users;
}

void releaseUsageAnalytics() {
  if (g_users == 0) return;
  --g_users;
  foundation::GLibraryTerminate();
}

int usageAnalyticsUsers() { return g_users; }
