/*
 * Loads assertion settings from a preferences file and writes assertion reports to the dump
 * stream. Construction picks a path and reads the file's sections; the "Defaults" section sets the
 * general flags, and every other section becomes a category whose mode starts from those flags and
 * may override them. Problems with the file do not reach the caller as a GException. One settings
 * object at a time is held in a global pointer, which owns it.
 */
#include "foundation/assert_settings.h"

#include <ostream>

#include "foundation/dump_stream.h"
#include "foundation/exceptions.h"
#include "foundation/file_system.h"
#include "foundation/preferences.h"
#include "foundation/streams.h"
#include "pal/private_folder.h"

namespace foundation {

namespace {

GAssertSettings* gSettings = nullptr;

std::string utf8(const GString& text) { return text.ToStdString(GEncoding::UTF8()); }

}  // namespace

void GDebugAssertHandler::Report(const GString& condition, const GString& file, int32_t line) {
  GDump::GDumpStream<char>& stream = GDump::DumpStream();
  const GDump::GDump_StreamBuf<char>& buffer = GDump::DumpBuffer();
  // Nothing is written without a stream buffer and at least one sink, or when the current message
  // level lies above the dump level.
  if (stream.rdbuf() == nullptr || buffer.sinks == 0 || buffer.messageLevel > buffer.dumpLevel) return;
  stream << std::endl;
  stream << "---> BEGIN ASSERT <---" << std::endl;
  stream << "Condition  : " << utf8(condition) << std::endl;
  stream << "File name  : " << utf8(file) << std::endl;
  stream << "Line number: " << line << std::endl;
  stream << "---> End ASSERT <---" << std::endl;
  stream << std::endl;
}

GAssertSettings::GAssertSettings() : GAssertSettings(DefaultPath()) {}

GAssertSettings::GAssertSettings(const GPathName& path) : path_(path) {
  try {
    read();
  } catch (const GException&) {
    // A missing or malformed file leaves what was read before the problem.
  }
}

// Builds the path from the debug folder and the running program's base name. Any failure answers
// an empty path, which read() takes as nothing to load.
GPathName GAssertSettings::DefaultPath() {
  GPathName path;
  try {
    path.SetToDebugFolder();
    GPathName program;
    program.SetToModulePath();
    const GString name = program.GetBaseName();
    if (path.IsEmpty() || name.IsEmpty()) return GPathName();
    path.AppendComponent(name);
    path.SetExtension(GString("tpr"));
  } catch (const GException&) {
    return GPathName();
  }
  return path;
}

// Letter case in the value does not matter. Text that matches none of the four words leaves the
// flag as it was, so an unknown value keeps the inherited setting.
void GAssertSettings::applyFlag(const GString& value, bool& flag) const {
  GString upper(value);
  upper.ToUpper();
  if (upper == wordTrue || upper == wordOne) {
    flag = true;
  } else if (upper == wordFalse || upper == wordZero) {
    flag = false;
  }
}

// -1 means the category is not listed, as distinct from 0, which means it is listed with logging
// and asserting both off.
int32_t GAssertSettings::CategoryMode(const GBuffer& name) const {
  const int32_t* mode = categories.Find(name);
  return mode ? *mode : -1;
}

void GAssertSettings::read() {
  if (path_.IsEmpty() || path_.IsRelative()) return;
  // Only the user's own file in the user's own folder is read: the debug
  // folder lies in the shared temporary folder.
  if (!pal::isCallersOwnFile(path_.GetNativeText())) return;
  GPrefSections sections;
  {
    GFileInStream file(path_);
    GBufferedInStreamDecorator buffered(file, 1024);
    GBin2TextStream text(buffered, nullptr);
    try {
      GPrefModule::ReadSections(text, sections);
    } catch (const GException&) {
      // What was read before the problem is applied.
    }
  }
  const GBuffer defaultsName("Defaults");
  if (GPrefDictionary* defaults = sections.Find(defaultsName)) {
    struct Flag {
      const char* key;
      bool* flag;
    };
    const Flag flags[] = {{"Log", &Log},
                          {"LogAssert", &LogAssert},
                          {"LogDetail", &LogDetail},
                          {"AssertOnLog", &AssertOnLog},
                          {"AssertOnAssert", &AssertOnAssert},
                          {"AssertOnDetail", &AssertOnDetail},
                          {"LogLocation", &LogLocation},
                          {"LogTime", &LogTime},
                          {"AlwaysUseNewFile", &AlwaysUseNewFile}};
    for (const Flag& entry : flags) {
      if (const GString* value = defaults->Find(GBuffer(entry.key))) applyFlag(*value, *entry.flag);
    }
    if (const GString* value = defaults->Find(GBuffer("Indent")); value && !value->IsEmpty()) {
      Indent = value->ToStdString(GEncoding::System());
    }
    if (const GString* value = defaults->Find(GBuffer("Prefix")); value && !value->IsEmpty()) {
      Prefix = value->ToStdString(GEncoding::System());
    }
    // Removed once applied, so that the walk below does not take it for a category.
    sections.Erase(defaultsName);
  }
  GPrefSections::Iteration walk(sections);
  while (walk.Next()) {
    const GBuffer& name = walk.Key();
    const int32_t length = name.Length();
    // The last two letters, in capitals, choose which defaults a category starts from: "NetAS"
    // takes LogAssert and AssertOnAssert, "NetDE" the detail pair, "Net" the plain pair. The
    // length test keeps the index from going negative.
    const bool byAssert = length >= 2 && name.Data()[length - 2] == 'A' && name.Data()[length - 1] == 'S';
    const bool byDetail = length >= 2 && name.Data()[length - 2] == 'D' && name.Data()[length - 1] == 'E';
    // Local copies, so a section's own keys change its mode without touching the defaults of later
    // sections.
    bool log = byAssert ? LogAssert : byDetail ? LogDetail : Log;
    bool assert = byAssert ? AssertOnAssert : byDetail ? AssertOnDetail : AssertOnLog;
    const GPrefDictionary& keys = walk.Value();
    if (const GString* value = keys.Find(GBuffer("Log"))) applyFlag(*value, log);
    if (const GString* value = keys.Find(GBuffer("Assert"))) applyFlag(*value, assert);
    const int32_t mode = (log ? kAssertCategoryLog : 0) | (assert ? kAssertCategoryAssert : 0);
    if (int32_t* existing = categories.Find(name)) {
      *existing = mode;
    } else {
      categories.Insert(name, mode);
    }
  }
}

GAssertSettings* GetAssertSettings() { return gSettings; }

// Takes ownership of the new object and deletes the one before; null just clears the setting. The
// object already set must not be passed again, since it would be deleted while still in use.
// Pointers from GetAssertSettings end with the replaced object.
void SetAssertSettings(GAssertSettings* settings) {
  GAssertSettings* previous = gSettings;
  gSettings = settings;
  delete previous;
}

}  // namespace foundation
