// Preference modules, their file format and the settings registry.
#include "foundation/preferences.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/exceptions.h"
#include "foundation/file_system.h"
#include "foundation/streams.h"
#include "foundation/system_info.h"

namespace foundation {

namespace {

// An empty word matches nothing, not even an empty marker.
bool isWord(const GString& word, const char* marker) {
  return word.ToStdString(GEncoding::ASCII()) == marker && word.Length() > 0;
}

// Section names and keys pass through this on reading and through asciiText on writing, so both
// directions must keep the same encoding for a name to find its entry again.
GBuffer asciiBytes(const GString& text) { return text.EncodeTo(GEncoding::ASCII()); }

GString asciiText(const GBuffer& bytes) { return GString(bytes.Data(), bytes.Length(), GEncoding::ASCII()); }

// Reads one dictionary; false on a format error.
bool readDictionary(GBin2TextStream& in, GPrefDictionary& dictionary) {
  dictionary.Clear();
  GString word;
  in.ReadWord(word);
  if (!isWord(word, "#BEGINDICT")) return false;
  in.SkipWhitespace(true);
  in.SkipWhitespace(false);
  GString key;
  GString value;
  GString rest;
  // A failed read that leaves text in key is a format error. One that leaves key empty means no
  // quoted text came next, so the word there has to be #ENDDICT, which is how an empty dictionary
  // is accepted.
  if (!in.ReadQuoted(key)) {
    if (key.Length() > 0) return false;
    in.ReadWord(word);
    if (!isWord(word, "#ENDDICT")) return false;
    in.ReadLine(rest);
    return true;
  }
  // Each pass starts with a key already read and its value still to come. For the lines "a" "1"
  // and "b" "2", the first pass stores a=1 and reads b, the second stores b=2 and meets #ENDDICT.
  for (;;) {
    in.SkipWhitespace(false);
    if (!in.ReadQuoted(value)) return false;
    in.ReadLine(rest);
    dictionary.Insert(asciiBytes(key), value);
    in.SkipWhitespace(false);
    if (!in.ReadQuoted(key)) {
      if (key.Length() > 0) return false;
      in.ReadWord(word);
      if (!isWord(word, "#ENDDICT")) return false;
      in.ReadLine(rest);
      return true;
    }
  }
}

// The owned flag decides whether the registry deletes the module when the entry is replaced or the
// registry is cleared.
struct SettingsEntry {
  int32_t number;
  GPrefModule* module;
  bool owned;
  bool operator==(const SettingsEntry& o) const { return number == o.number && module == o.module; }
};

// The list is built on first use, so modules can register during static initialisation.
// RegisterSettings keeps it sorted, and FindSetting relies on that order for precedence.
std::vector<SettingsEntry>& settingsRegistry() {
  static std::vector<SettingsEntry> entries;
  return entries;
}

}  // namespace

// Module

GPrefModule::GPrefModule(GEncoding* encoding) { SetEncoding(encoding); }

// Nothing is saved here; modified values are lost unless Flush or Save ran before.
GPrefModule::~GPrefModule() {
  delete snapshot_;
  SetEncoding(nullptr);
}

// A missing value and a stored empty text look alike here; HasValue tells them apart. The
// reference can point into the module's own table, so copy the text before changing the module.
const GString& GPrefModule::GetValue(const GBuffer& section, const GBuffer& key) {
  GPrefDictionary* dictionary = sections_.Find(section);
  if (!dictionary) return GString::Empty();
  const GString* value = dictionary->Find(key);
  return value ? *value : GString::Empty();
}

void GPrefModule::SetValue(const GBuffer& section, const GBuffer& key, const GString& value) {
  modified_ = true;
  GPrefDictionary* dictionary = sections_.Find(section);
  if (!dictionary) {
    sections_.Insert(section, GPrefDictionary());
    dictionary = sections_.Find(section);
  }
  dictionary->Insert(key, value);
}

bool GPrefModule::HasValue(const GBuffer& section, const GBuffer& key) {
  GPrefDictionary* dictionary = sections_.Find(section);
  return dictionary && dictionary->Find(key);
}

// Calls nest, and the snapshot is taken at the outermost one, so a rollback returns to the state
// before the first BeginChanges.
void GPrefModule::BeginChanges() {
  if (++depth_ == 1) {
    delete snapshot_;
    snapshot_ = new GPrefSections(sections_);
    savedModified_ = modified_;
    keepChanges_ = false;
  }
}

// One keep at any depth keeps the whole group: Begin, Begin, End(true), End(false) keeps
// everything, while two End(false) calls restore the snapshot. Calls must pair with BeginChanges,
// since an extra one takes depth_ to -1 and the next BeginChanges then takes no snapshot.
void GPrefModule::EndChanges(bool keep) {
  if (keep) keepChanges_ = true;
  if (--depth_ == 0) {
    if (!keepChanges_ && snapshot_) {
      sections_ = *snapshot_;
      modified_ = savedModified_;
    }
    delete snapshot_;
    snapshot_ = nullptr;
  }
}

void GPrefModule::SetPermanentValue(const GBuffer& section, const GBuffer& key, const GString& value) {
  SetValue(section, key, value);
  // The value also goes into the snapshot, so it survives EndChanges(false). savedModified_ is set
  // with it, or the rollback could clear the modified flag and Save would skip the value.
  if (depth_ > 0 && snapshot_) {
    GPrefDictionary* dictionary = snapshot_->Find(section);
    if (!dictionary) {
      snapshot_->Insert(section, GPrefDictionary());
      dictionary = snapshot_->Find(section);
    }
    dictionary->Insert(key, value);
    savedModified_ = true;
  }
}

void GPrefModule::RemoveSection(const GBuffer& section) {
  modified_ = true;
  sections_.Erase(section);
}

void GPrefModule::SetEncoding(GEncoding* encoding) {
  // Acquire comes before Release so that setting the current encoding again cannot drop its last
  // reference in between.
  if (encoding) encoding->Acquire();
  if (encoding_) encoding_->Release();
  encoding_ = encoding;
}

void GPrefModule::GetSectionNames(GArray<GBuffer>& out) {
  GPrefSections::Iteration walk(sections_);
  while (walk.Next()) out.Append(walk.Key());
}

void GPrefModule::GetSection(const GBuffer& section, GPrefDictionary& out) {
  out.Clear();
  if (GPrefDictionary* dictionary = sections_.Find(section)) out = *dictionary;
}

void GPrefModule::GetKeys(const GBuffer& section, GArray<GBuffer>& out) {
  GPrefDictionary* dictionary = sections_.Find(section);
  if (!dictionary) return;
  GPrefDictionary::Iteration walk(*dictionary);
  while (walk.Next()) out.Append(walk.Key());
}

// Removing the last key leaves an empty section in memory, which WriteSections then leaves out of
// the file.
void GPrefModule::RemoveValue(const GBuffer& section, const GBuffer& key) {
  modified_ = true;
  if (GPrefDictionary* dictionary = sections_.Find(section)) dictionary->Erase(key);
}

// Values from other win over equal keys here, and keys found only here stay. Empty sections of
// other are not carried over, because sections are created by SetValue.
void GPrefModule::Import(GPrefModule& other) {
  GPrefSections::Iteration walk(other.sections_);
  while (walk.Next()) {
    GPrefDictionary::Iteration keys(walk.Value());
    while (keys.Next()) SetValue(walk.Key(), keys.Key(), keys.Value());
  }
}

void GPrefModule::ReadSections(GBin2TextStream& in, GPrefSections& sections) {
  GString word;
  in.ReadWord(word);
  if (!isWord(word, "#BEGINPREFS")) return;
  for (;;) {
    in.SkipWhitespace(true);
    GString name;
    if (!in.ReadQuoted(name)) {
      // A section name cut off by the end of the input ends the read.
      return;
    }
    const GBuffer section = asciiBytes(name);
    // A section name that occurs again replaces the earlier section as a whole; their keys are not
    // merged.
    sections.Erase(section);
    sections.Insert(section, GPrefDictionary());
    // The dictionary is filled in place, so a format error removes the half-read section and keeps
    // the ones completed before it.
    if (!readDictionary(in, *sections.Find(section))) {
      sections.Erase(section);
      return;
    }
  }
}

void GPrefModule::WriteSections(GText2BinStream& out, GPrefSections& sections) {
  GEncoding* ascii = GEncoding::ASCII();
  out.WriteText(GString("#BEGINPREFS", ascii));
  out.WriteNewLine();
  GPrefSections::Iteration walk(sections);
  while (walk.Next()) {
    GPrefDictionary& dictionary = walk.Value();
    if (dictionary.Size() == 0) continue;
    out.WriteNewLine();
    out.WriteQuoted(asciiText(walk.Key()));
    out.WriteNewLine();
    out.WriteText(GString("#BEGINDICT", ascii));
    out.WriteNewLine();
    GPrefDictionary::Iteration keys(dictionary);
    while (keys.Next()) {
      out.WriteQuoted(asciiText(keys.Key()));
      out.WriteText(GString(" ", ascii));
      out.WriteQuoted(keys.Value());
      out.WriteNewLine();
    }
    out.WriteText(GString("#ENDDICT", ascii));
    out.WriteNewLine();
  }
  out.WriteNewLine();
  out.WriteText(GString("#ENDPREFS", ascii));
  out.WriteNewLine();
}

// File module

GPrefFileModule::GPrefFileModule(const GPathName& path, GEncoding* encoding) : GPrefModule(encoding), path_(path) {
  try {
    // During construction this call reaches GPrefFileModule::Reload, even when a derived class
    // overrides it.
    Reload();
  } catch (const GException&) {
    // What was read before the problem stays.
  }
}

// Unsaved changes are dropped, and a missing file leaves the module empty. An open change group
// keeps its snapshot, so EndChanges(false) brings back the values from before the reload.
void GPrefFileModule::Reload() {
  modified_ = false;
  sections_.Clear();
  if (!path_.FileExists()) return;
  GFileInStream file(path_);
  GBufferedInStreamDecorator buffered(file, 1024);
  GBin2TextStream text(buffered, Encoding());
  ReadSections(text, sections_);
}

void GPrefFileModule::Save() {
  if (!modified_) return;
  GPathName temporary(path_);
  // For a file app.prefs and process id 1234 the temporary name is app.prefs.new1234. The id keeps
  // two processes from writing the same temporary file, and staying in the same folder lets the
  // move be a plain rename.
  temporary.SetFileName(GString((path_.GetFileName().ToStdString(GEncoding::UTF8()) + ".new" +
                                 std::to_string(GProcessInfo::Get() ? GProcessInfo::Get()->GetCurrentProcessId() : 0u))
                                    .c_str(),
                                GEncoding::UTF8()));
  try {
    {
      GFileOutStream file(temporary, true, kFileWriteThrough);
      GText2BinStream text(file, Encoding(), true);
      WriteSections(text, sections_);
      file.Close();
    }
    ThrowIfLastErrorOnFailure(GetFileSystemDelegate()->MoveFileEx(temporary, path_, kMoveReplaceExisting));
  } catch (...) {
    // modified_ is still true on this path, so a later Save tries again.
    GetFileSystemDelegate()->DeleteFile(temporary);
    throw;
  }
  modified_ = false;
}

void GPrefFileModule::SaveAs(const GPathName& path) {
  path_ = path;
  // Forced on, because Save returns early for an unmodified module and the new path would get no
  // file.
  modified_ = true;
  Save();
}

// Settings registry

void RegisterSettings(int32_t number, GPrefModule* module, bool owned) {
  std::vector<SettingsEntry>& entries = settingsRegistry();
  for (SettingsEntry& entry : entries) {
    if (entry.number != number) continue;
    // Registering the same module again just updates its owned flag; deleting it here would leave
    // the entry dangling.
    if (entry.owned && entry.module != module) delete entry.module;
    entry.module = module;
    entry.owned = owned;
    return;
  }
  // Stops at the first smaller number: adding 0 to 5, -2, -4 gives 5, 0, -2, -4.
  auto at = entries.begin();
  while (at != entries.end() && at->number > number) ++at;
  entries.insert(at, SettingsEntry{number, module, owned});
}

// The highest-numbered module that has the key answers, even when its value is empty. The shared
// module is passed over, so its values are reached through GetSetting.
GString FindSetting(const GBuffer& section, const GBuffer& key) {
  for (SettingsEntry& entry : settingsRegistry()) {
    if (entry.number == kSharedSettings) continue;
    if (entry.module->HasValue(section, key)) return entry.module->GetValue(section, key);
  }
  return GString::Empty();
}

GString GetSetting(const GBuffer& section, const GBuffer& key) {
  const GBuffer sharing("PrefSharing");
  // PrefSharing holds one flag per section name. If its key Fonts is true, every lookup in Fonts
  // goes to the shared module alone, with no fallback to the others. PrefSharing itself is exempt
  // and is answered by the ordinary modules.
  if (!(section == sharing) && FindSetting(sharing, section).IsTrue()) {
    for (SettingsEntry& entry : settingsRegistry())
      if (entry.number == kSharedSettings) return entry.module->GetValue(section, key);
    return GString::Empty();
  }
  return FindSetting(section, key);
}

bool GetSettingBool(const GBuffer& section, const GBuffer& key) { return GetSetting(section, key).IsTrue(); }

void FlushAndClearSettings() {
  std::vector<SettingsEntry> entries;
  // The registry is emptied before any module is flushed, so a lookup made during a flush finds no
  // modules.
  entries.swap(settingsRegistry());
  struct Cleanup {
    std::vector<SettingsEntry>& list;
    ~Cleanup() {
      for (SettingsEntry& entry : list)
        if (entry.owned) delete entry.module;
    }
  } cleanup{entries};
  // A throw ends the loop, so the modules after it are not flushed, though Cleanup still deletes
  // the owned ones.
  for (SettingsEntry& entry : entries) entry.module->Flush();
}

}  // namespace foundation
