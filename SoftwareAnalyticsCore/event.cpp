#include "SoftwareAnalyticsCore/event.h"

void GsacEvent::SetString(const std::string& name, const char* text) {
  (*object_)[name] = std::string(text ? text : "");
}

void GsacEvent::SetStringBytes(const std::string& name, const char* bytes, std::size_t count) {
  (*object_)[name] = bytes ? std::string(bytes, count) : std::string();
}

void GsacEvent::SetInteger(const std::string& name, int value) { (*object_)[name] = value; }

void GsacEvent::SetDouble(const std::string& name, double value) { (*object_)[name] = value; }

std::string GsacEvent::ToJson() const {
  return object_->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
