#pragma once
// Preference files: two-level dictionaries, section to key to text value,
// kept by GPrefModule and bound to a text file by GPrefFileModule, and the
// process's settings registry that answers settings from the registered
// modules. Section names and keys are ASCII bytes.
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/encoding.h"
#include "foundation/hash_map.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace foundation {

class GBin2TextStream;
class GText2BinStream;

using GPrefDictionary = GHashMap<GBuffer, GString>;
using GPrefSections = GHashMap<GBuffer, GPrefDictionary>;

class GSettingsInterface {
 public:
  virtual ~GSettingsInterface() = default;
  virtual const GString& GetValue(const GBuffer& section, const GBuffer& key) = 0;
  virtual void SetValue(const GBuffer& section, const GBuffer& key, const GString& value) = 0;
  virtual bool HasValue(const GBuffer& section, const GBuffer& key) = 0;
};

class GPrefModule : public GSettingsInterface {
 public:
  explicit GPrefModule(GEncoding* encoding);
  ~GPrefModule() override;
  GPrefModule(const GPrefModule&) = delete;
  GPrefModule& operator=(const GPrefModule&) = delete;

  const GString& GetValue(const GBuffer& section, const GBuffer& key) override;
  void SetValue(const GBuffer& section, const GBuffer& key, const GString& value) override;
  bool HasValue(const GBuffer& section, const GBuffer& key) override;
  virtual void Flush() { Save(); }
  virtual void Refresh() { Reload(); }
  virtual void BeginChanges();
  virtual bool IsModified() const { return modified_; }
  virtual void SetModified(bool modified) { modified_ = modified; }
  virtual void EndChanges(bool keep);
  virtual void SetPermanentValue(const GBuffer& section, const GBuffer& key, const GString& value);
  virtual void RemoveSection(const GBuffer& section);
  virtual void SetEncoding(GEncoding* encoding);
  virtual void GetSectionNames(GArray<GBuffer>& out);
  virtual void GetSection(const GBuffer& section, GPrefDictionary& out);
  virtual void GetKeys(const GBuffer& section, GArray<GBuffer>& out);
  virtual void RemoveValue(const GBuffer& section, const GBuffer& key);
  virtual void Import(GPrefModule& other);
  virtual void Reload() = 0;
  virtual void Save() = 0;

  GEncoding* Encoding() const { return encoding_; }
  int32_t ChangeDepth() const { return depth_; }

  // The file grammar over streams: reads sections (what was read before a
  // format error stays); writes the module's text.
  static void ReadSections(GBin2TextStream& in, GPrefSections& sections);
  static void WriteSections(GText2BinStream& out, GPrefSections& sections);

 protected:
  GPrefSections sections_;
  bool modified_ = false;

 private:
  int32_t depth_ = 0;
  bool keepChanges_ = false;
  GPrefSections* snapshot_ = nullptr;
  bool savedModified_ = false;
  GEncoding* encoding_ = nullptr;
};

class GPrefFileModule : public GPrefModule {
 public:
  // Loads the file at once; a file problem leaves what was read before it.
  GPrefFileModule(const GPathName& path, GEncoding* encoding);
  void Reload() override;
  // Writes when modified: a new file beside the old one, written through
  // and renamed over it, so that a failed save leaves the old file whole.
  void Save() override;
  virtual void SaveAs(const GPathName& path);
  const GPathName& Path() const { return path_; }

 private:
  GPathName path_;
};

// The settings registry, ordered by descending number. A module under the
// same number replaces the old entry, destroying its module when owned.
void RegisterSettings(int32_t number, GPrefModule* module, bool owned);
GString GetSetting(const GBuffer& section, const GBuffer& key);
GString FindSetting(const GBuffer& section, const GBuffer& key);
bool GetSettingBool(const GBuffer& section, const GBuffer& key);
// Library tear-down: every module flushed in order, the owned ones
// destroyed, the list emptied (also when a flush throws, which passes on).
void FlushAndClearSettings();

// The registry numbers the system uses.
constexpr int32_t kApplicationSettings = -4;
constexpr int32_t kSharedSettings = -2;

}  // namespace foundation
