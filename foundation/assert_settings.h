#pragma once
// Assertion handling: a handler interface, the handler that reports into
// the dump stream, and the settings the library reads at start-up from its
// assertion settings file (the debug folder, the program's name, ".tpr").
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/hash_map.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace foundation {

class GCallbackAssert {
 public:
  virtual ~GCallbackAssert() = default;
  virtual void Report(const GString& condition, const GString& file, int32_t line) = 0;
};

class GDebugAssertHandler : public GCallbackAssert {
 public:
  // Written to the dump stream when it has its buffer, an output is on and
  // the message level is at most the dump level.
  void Report(const GString& condition, const GString& file, int32_t line) override;
};

// Category mode bits.
inline constexpr int32_t kAssertCategoryLog = 1;
inline constexpr int32_t kAssertCategoryAssert = 2;

class GAssertSettings {
 public:
  // The defaults; then the settings file at DefaultPath() when it is there.
  GAssertSettings();
  // The defaults, then the file at path (nothing read when it is missing or
  // not the user's own file in the user's own folder).
  explicit GAssertSettings(const GPathName& path);
  ~GAssertSettings() = default;
  GAssertSettings(const GAssertSettings&) = delete;
  GAssertSettings& operator=(const GAssertSettings&) = delete;

  // The debug folder, the program's file name without its extension, "tpr".
  static GPathName DefaultPath();

  GString wordOne{"1"}, wordZero{"0"}, wordTrue{"TRUE"}, wordFalse{"FALSE"};
  bool Log = false, LogAssert = false, LogDetail = false;
  bool AssertOnLog = false, AssertOnAssert = false, AssertOnDetail = false;
  bool AlwaysUseNewFile = false;
  std::string Indent = " ";        // system code page
  std::string Prefix = " *** ";    // system code page
  bool LogLocation = true, LogTime = true;
  GHashMap<GBuffer, int32_t> categories;
  std::unique_ptr<GCallbackAssert> handler;

  // The mode of a category; -1 when the file named none.
  int32_t CategoryMode(const GBuffer& name) const;
  const GPathName& Path() const { return path_; }

 private:
  void read();
  // The flag rule: upper-cased "TRUE" or "1" sets, "FALSE" or "0" clears,
  // anything else leaves the flag.
  void applyFlag(const GString& value, bool& flag) const;

  GPathName path_;
};

GAssertSettings* GetAssertSettings();
// Destroys the previous settings with their handler.
void SetAssertSettings(GAssertSettings* settings);

}  // namespace foundation
