#pragma once
// One analytics event: a JSON object whose members keep the order in which
// they were first set (setting a name again replaces its value in place),
// and a level; written as one line of compact JSON.
#include <cstddef>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class GsacEvent {
 public:
  GsacEvent() : object_(std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::object())) {}
  virtual ~GsacEvent() = default;

  void SetString(const std::string& name, const char* text);
  void SetStringBytes(const std::string& name, const char* bytes, std::size_t count);
  void SetInteger(const std::string& name, int value);
  void SetDouble(const std::string& name, double value);
  // Compact JSON and one "\n". Bytes that are not UTF-8 are replaced.
  std::string ToJson() const;
  int Level() const { return level_; }
  const nlohmann::ordered_json& Object() const { return *object_; }

 private:
  std::shared_ptr<nlohmann::ordered_json> object_;
  int level_ = 10;
};
