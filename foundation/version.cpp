// The product record and the library's start-up and tear-down.
#include "foundation/version.h"

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/allocator.h"
#include "foundation/assert_settings.h"
#include "foundation/encoding.h"
#include "foundation/encoding_lifetime.h"
#include "foundation/exceptions.h"
#include "foundation/file_system.h"
#include "foundation/file_types.h"
#include "foundation/preferences.h"
#include "foundation/progress.h"
#include "foundation/signals.h"
#include "foundation/string_tables.h"
#include "foundation/system_info.h"

namespace foundation {

namespace {

// Holds the process's one product record and counts library starts against stops. Building a
// record writes its names and numbers as rows into the string table for "Neutral", and destroying
// one passes its product name to the table dump. SetProductVersion owns the installed record,
// while the start count governs the shared services separately, so GLibraryTerminate does not
// delete the record.
GProductVersion* gProductVersion = nullptr;
// A plain integer without a lock, so starts and stops must not run on several threads at once.
int32_t gStartCount = 0;
GAllocatorIdler* gAllocatorIdler = nullptr;

GString neutral() { return GString("Neutral", GEncoding::ASCII()); }

}  // namespace

GString GProductVersion::VersionText(int32_t major, int32_t minorCode, int32_t stage, int32_t stageNumber) {
  std::string text;
  if (major < 10) text += "0";
  text += std::to_string(major);
  const int32_t m = minorCode;
  // In this dotted form the minor is not padded, so 510 gives ".5.1.0" although 500 gives ".05".
  if (m % 100 != 0) {
    text += "." + std::to_string(m / 100) + "." + std::to_string((m % 100) / 10) + "." + std::to_string(m % 10);
  } else if (m / 100 > 0) {
    text += ".";
    if (m / 100 < 10) text += "0";
    text += std::to_string(m / 100);
  }
  switch (stage) {
    case kStageReleaseCandidate: text += " RC " + std::to_string(stageNumber); break;
    case kStageBeta: text += " Beta " + std::to_string(stageNumber); break;
    case kStageAlpha: text += " Alpha " + std::to_string(stageNumber); break;
    case kStagePreRelease: text += " Pre-release"; break;
    default: break;
  }
  return GString(text.c_str(), GEncoding::ASCII());
}

GProductVersion::GProductVersion(GBuffer& productName, GBuffer& secondName, GBuffer& displayName, GBuffer& bundleId,
                                 GBuffer& shortCode, int32_t major, int32_t minorCode, int32_t stage,
                                 int32_t stageNumber, int32_t build, int32_t flag, const GString& note)
    : productName_(std::move(productName)),
      secondName_(std::move(secondName)),
      displayName_(std::move(displayName)),
      bundleId_(std::move(bundleId)),
      shortCode_(std::move(shortCode)),
      major_(major),
      minorCode_(minorCode),
      stage_(stage),
      stageNumber_(stageNumber),
      build_(build),
      note_(note),
      flag_(flag) {
  // Clearing explicitly guarantees empty buffers whatever the moves left in them; from here on
  // only the members hold the texts.
  productName.Clear();
  secondName.Clear();
  displayName.Clear();
  bundleId.Clear();
  shortCode.Clear();
  GStringTable& table = GStringTables::TableFor(neutral());
  GEncoding* ascii = GEncoding::ASCII();
  // Each row is stored with its text's own encoding, because the bundle id is UTF-8 and the note
  // brings whatever encoding its caller chose.
  auto add = [&](uint32_t number, const GString& text) { GStringTables::AddRow(table, number, text, text.Encoding()); };
  add(2000000, GString(productName_.Data(), productName_.Length(), ascii));
  add(2000001, GString(displayName_.Data(), displayName_.Length(), ascii));
  add(2000002, GString(bundleId_.Data(), bundleId_.Length(), GEncoding::UTF8()));
  add(2000003, GString(shortCode_.Data(), shortCode_.Length(), ascii));
  add(2000004, GString(major_));
  // Only the minor part goes in this row: 123 is stored as 1, and the full text follows in the
  // next row.
  add(2000005, GString(minorCode_ / 100));
  GString version;
  GetVersionText(version);
  add(2000006, version);
  add(2000010, note_);
  GStringTables::SetOutputPrefix(GString(shortCode_.Data(), shortCode_.Length(), ascii));
}

GProductVersion::~GProductVersion() {
  (void)flag_;
  GStringTables::DumpIfRequested(GString(productName_.Data(), productName_.Length(), GEncoding::ASCII()));
}

void GProductVersion::GetVersionText(GString& out) const { out = VersionText(major_, minorCode_, stage_, stageNumber_); }

void GProductVersion::GetDisplayName(GString& out) const {
  out = GString(displayName_.Data(), displayName_.Length(), GEncoding::ASCII());
}

void SetProductVersion(GProductVersion* record) {
  GProductVersion* old = gProductVersion;
  // The new record is in place before the old one's destructor runs, so GetProductVersion never
  // returns a dying object. Null just removes the record; passing the installed one again would
  // delete it.
  gProductVersion = record;
  delete old;
}

GProductVersion* GetProductVersion() { return gProductVersion; }

int32_t GLibraryStartCount() { return gStartCount; }

bool GLibraryInit() {
  // Only a call that finds the count at zero goes on to build; nested starts just raise it.
  if (gStartCount++ > 0) return true;
  if (!GPlatformInit()) return false;
  GUnicodeEncoding::InitGlyphTables();
  gAllocatorIdler = new GAllocatorIdler();
  GEncoding::InstallBuiltIns();
  // The setter hands back the center it replaces, which is deleted here.
  delete SetDefaultProgressCenter(new GDefaultProgressCenter());
  SetAssertSettings(new GAssertSettings());
  GStringTables::Init();
  RegisterBuiltInStringTables();
  RegisterBuiltInFileKinds();
  SetIdleServices(new GIdleTimeManager(), new GUserMessageHandler());
  return true;
}

void GLibraryTerminate() {
  if (--gStartCount == 0) {
    // Both pointers are fetched before the slots are cleared, since afterwards nothing else here
    // could reach the objects to delete them.
    GIdleTimeManager* manager = GetIdleTimeManager();
    GUserMessageHandler* handler = GetUserMessageHandler();
    SetIdleServices(nullptr, nullptr);
    delete handler;
    // A GException from writing the settings is swallowed so that the remaining teardown still
    // runs.
    try {
      FlushAndClearSettings();
    } catch (const GException&) {
      // The preferences stay as they were on disk.
    }
    delete manager;
    ClearFileKinds();
    ClearSpecialFolderCache();
    delete gAllocatorIdler;
    gAllocatorIdler = nullptr;
    DestroySignals();
    GStringTables::Release();
    SetAssertSettings(nullptr);
    delete SetDefaultProgressCenter(nullptr);
    GEncoding::ReleaseBuiltIns();
    GPlatformTerminate();
    AllowEncodingReinstall();
  }
  // An extra stop would leave -1; the next start would then only reach 0, and its own stop would
  // skip the teardown.
  if (gStartCount < 0) gStartCount = 0;
  // Runs on every stop, including nested ones that tear nothing down.
  GAllocator::Instance().Purge(-1);
}

}  // namespace foundation
