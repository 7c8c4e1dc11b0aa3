// The process's string tables and the built-in English rows.
#include "foundation/string_tables.h"

#include <cstdint>
#include <cstring>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/error_message.h"
#include "foundation/exceptions.h"
#include "foundation/preferences.h"
#include "foundation/streams.h"
#include "foundation/system_info.h"

namespace foundation {

namespace {

// Language names in UTF-16 form to their tables.
GHashMap<GBuffer, GStringTable*>* gLanguages = nullptr;
// Holds the names in UTF-16 form in order of first use, which walking the hash map would not give.
GArray<GString>* gLanguageList = nullptr;
GString* gCurrent = nullptr;
GString* gPrefix = nullptr;
GString* gEnglishName = nullptr;
GString* gNeutralName = nullptr;

// Works on a copy, since MakeUnicode converts in place. One name given in two encodings ends as
// the same key bytes and so finds the same table: "enUS" becomes 4 units, 8 bytes, whichever
// encoding it came in.
GBuffer unicodeKey(const GString& name) {
  GString wide(name);
  wide.MakeUnicode();
  return GBuffer(wide.Data(), wide.Length());
}

GString wellKnown(const char* name) {
  GString text(name, GEncoding::ASCII());
  text.MakeUnicode();
  return text;
}

// Register counts up from 2401, so February becomes 2402 and December 2412, just below the
// explicit 2413. A month inserted or removed here would shift the numbers after it.
const GStringRow kDateRows[] = {
    {2401, "January"}, {kNextNumber, "February"}, {kNextNumber, "March"},    {kNextNumber, "April"},
    {kNextNumber, "May"},  {kNextNumber, "June"},     {kNextNumber, "July"},     {kNextNumber, "August"},
    {kNextNumber, "September"}, {kNextNumber, "October"}, {kNextNumber, "November"}, {kNextNumber, "December"},
    {2413, "%2 %1, %3"}, {2414, "%3:%2:%1"},
};

// The last two digits tie the three forms of a unit together: 1302 "Inches", 1402 "Inch", 1502
// "in". A new unit should keep that spacing.
const GStringRow kUnitRows[] = {
    {1300, "Points"}, {1301, "Picas"}, {1302, "Inches"}, {1303, "Centimeters"}, {1304, "Millimeters"},
    {1305, "Meters"}, {1306, "Feet"}, {1325, "Pixels per inch"},
    {1400, "Point"}, {1401, "Pica"}, {1402, "Inch"}, {1403, "Centimeter"}, {1404, "Millimeter"},
    {1405, "Meter"}, {1406, "Foot"}, {1425, "Pixel per inch"},
    {1500, "pt"}, {1501, "p"}, {1502, "in"}, {1503, "cm"}, {1504, "mm"}, {1505, "m"}, {1506, "ft"},
    {1525, "ppi"},
};

const GStringRow kLanguageRows[] = {{921032, "English"}, {921033, "English"}};

}  // namespace

// The map and the list are created here only when absent, because TableFor makes them on demand
// and may have run first.
void GStringTables::Init() {
  if (!gLanguages) gLanguages = new GHashMap<GBuffer, GStringTable*>();
  if (!gLanguageList) gLanguageList = new GArray<GString>();
  gEnglishName = new GString(wellKnown("enUS"));
  gNeutralName = new GString(wellKnown("Neutral"));
  // "Neutral" gets a table below but no entry in the list, so Find can reach it while Languages
  // leaves it out.
  gLanguageList->Append(*gEnglishName);
  gLanguages->Insert(unicodeKey(*gEnglishName), new GStringTable());
  gLanguages->Insert(unicodeKey(*gNeutralName), new GStringTable());
  gCurrent = new GString(*gEnglishName);
  gPrefix = new GString();
}

// The map stores pointers to separately allocated tables, so the returned reference stays good
// while further languages are added. It ends with Release.
GStringTable& GStringTables::TableFor(const GString& language) {
  if (!gLanguages) gLanguages = new GHashMap<GBuffer, GStringTable*>();
  if (!gLanguageList) gLanguageList = new GArray<GString>();
  const GBuffer key = unicodeKey(language);
  if (GStringTable** found = gLanguages->Find(key)) return **found;
  auto* table = new GStringTable();
  gLanguages->Insert(key, table);
  GString wide(language);
  wide.MakeUnicode();
  gLanguageList->Append(wide);
  return *table;
}

void GStringTables::AddRow(GStringTable& table, uint32_t number, const GString& text, GEncoding* encoding) {
  // Testing before the row is built spares copying a text that would be dropped.
  if (table.Find(number)) return;
  GStringTableRow row;
  row.text = text;
  // The row holds the encoding as a bare pointer without acquiring it. Register passes the same
  // encoding inside the text, and the text's own reference keeps it alive.
  row.encoding = encoding;
  table.Insert(number, row);
}

void GStringTables::Register(const GBuffer& language, const char* encodingName, const GStringRow* rows,
                             int32_t count, bool hexadecimal) {
  GEncoding* encoding = GEncoding::FromName(GBuffer(encodingName));
  // A name under an unknown encoding is taken as ASCII, so that it names
  // the same table as when it is looked up later.
  GStringTable& table =
      TableFor(GString(language.Data(), language.Length(), encoding ? encoding : GEncoding::ASCII()));
  // The count is an upper bound, since rows whose number is already taken are not added.
  table.Rehash(table.Size() + static_cast<uint32_t>(count));
  // Starting from 0xFFFFFFFF lets the unsigned addition below wrap to 0 when the first row asks
  // for the next number.
  uint32_t number = kNextNumber;
  for (int32_t i = 0; i < count; ++i) {
    GBuffer text;
    if (hexadecimal) {
      // Decoded bytes are kept exactly as given. Line ends are normalized for plain texts alone.
      GBuffer::DecodeHex(rows[i].text, static_cast<int32_t>(std::strlen(rows[i].text)), text);
    } else {
      text = GBuffer(rows[i].text, static_cast<int32_t>(std::strlen(rows[i].text)));
      text.NormalizeLineEnds();
    }
    // The counter moves on even when AddRow drops the row as a duplicate, so the numbers of later
    // rows do not depend on what the table already held.
    number = rows[i].number == kNextNumber ? number + 1 : rows[i].number;
    AddRow(table, number, GString(std::move(text), encoding), encoding);
  }
}

const GString& GStringTables::CurrentLanguage() { return gCurrent ? *gCurrent : GString::Empty(); }

// Init installs an empty prefix, so a prefix meant for WriteFiles has to be set after it.
void GStringTables::SetOutputPrefix(const GString& prefix) {
  if (!gPrefix) gPrefix = new GString();
  *gPrefix = prefix;
}

const GString& GStringTables::OutputPrefix() { return gPrefix ? *gPrefix : GString::Empty(); }

const GArray<GString>& GStringTables::Languages() {
  // Gives callers a valid reference before the list exists and after Release.
  static const GArray<GString> none;
  return gLanguageList ? *gLanguageList : none;
}

// Unlike TableFor, a lookup does not create a table for an unknown language. The returned row
// still belongs to the table.
const GStringTableRow* GStringTables::Find(const GString& language, uint32_t number) {
  if (!gLanguages) return nullptr;
  GStringTable* const* table = gLanguages->Find(unicodeKey(language));
  return table ? (*table)->Find(number) : nullptr;
}

// For each language the rows are gathered, sorted by encoding and then number, and cut into runs
// of equal encoding. With an empty prefix and rows in two encodings, enUS yields
// "__StringFile_enUS_0.lng" and "__StringFile_enUS_1.lng". A language without rows yields no file.
void GStringTables::WriteFiles(const GPathName& folder) {
  if (!gLanguages) return;
  struct Entry {
    GEncoding* encoding;
    uint32_t number;
    // Points into the table, which must not change until the files are written.
    const GString* text;
  };
  GEncoding* ascii = GEncoding::ASCII();
  GHashMap<GBuffer, GStringTable*>::Iteration languages(*gLanguages);
  while (languages.Next()) {
    GString language(languages.Key().Data(), languages.Key().Length(), GEncoding::Unicode());
    std::vector<Entry> rows;
    {
      GStringTable::Iteration walk(*languages.Value());
      while (walk.Next()) rows.push_back(Entry{walk.Value().encoding, walk.Key(), &walk.Value().text});
    }
    std::sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) {
      // std::less gives unrelated pointers a total order, which a plain < does not promise. The
      // run numbers thus follow addresses and may differ between processes.
      if (a.encoding != b.encoding) return std::less<GEncoding*>()(a.encoding, b.encoding);
      return a.number < b.number;
    });
    int32_t run = 0;
    for (size_t first = 0; first < rows.size(); ++run) {
      size_t end = first;
      while (end < rows.size() && rows[end].encoding == rows[first].encoding) ++end;
      GEncoding* encoding = rows[first].encoding;
      // Rows without an encoding and Japanese rows are written as Unicode, yet the header below
      // still names the encoding they were registered with, or "Unknown".
      GEncoding* written = encoding && encoding != GEncoding::Japanese() ? encoding : GEncoding::Unicode();
      GString name = OutputPrefix();
      name.Append(GString("__StringFile_", ascii));
      name.Append(language);
      name.Append(GString("_", ascii));
      name.Append(GString(run));
      name.Append(GString(".lng", ascii));
      GPathName path(folder);
      path.AppendComponent(name);
      GFileOutStream file(path, true);
      // The text stream borrows the file stream, so the file has to be declared first and outlive
      // it.
      GText2BinStream out(file, written, true);
      GString header("StringTable ", ascii);
      header.Append(language);
      header.Append(GString(" ", ascii));
      header.Append(GString(encoding ? encoding->GetName() : "Unknown", ascii));
      out.WriteText(header);
      out.WriteNewLine();
      for (size_t i = first; i < end; ++i) {
        GString line("\tString\t", ascii);
        line.Append(GString(rows[i].number));
        line.Append(GString(",\t", ascii));
        out.WriteText(line);
        out.WriteQuoted(*rows[i].text);
        out.WriteNewLine();
      }
      out.WriteText(GString("EndStringTable", ascii));
      out.WriteNewLine();
      file.Close();
      first = end;
    }
  }
}

void GStringTables::DumpIfRequested(const GString& productName) {
  // The inner function has its own catch, but finding the executable's folder happens before it is
  // entered and can fail too.
  try {
    DumpIfRequestedIn(GPathName::GetSpecialFolder(kSpecialExecutableFile).GetParent(), productName);
  } catch (...) {
    // The dump is best-effort.
  }
}

void GStringTables::DumpIfRequestedIn(const GPathName& executableFolder, const GString& productName) {
  try {
    GPathName prefs(executableFolder);
    prefs.AppendComponent(GString("MorlaneStringFiles.prefs", GEncoding::ASCII()));
    // Without the preference file the function ends here and writes nothing.
    if (!prefs.FileExists()) return;
    GPrefFileModule module(prefs, GEncoding::Unicode());
    GString outputFolder = module.GetValue(GBuffer("General"), GBuffer("OutputFolder"));
    GPathName base;
    // With no folder set, the executable's folder is used and stored as the value, so once the
    // save succeeds a later run takes the other branch.
    if (outputFolder.IsEmpty()) {
      base = executableFolder;
      module.SetValue(GBuffer("General"), GBuffer("OutputFolder"), base.GetPath());
      try {
        module.Save();
      } catch (const GException&) {
        // The dump goes on without the default written back.
      }
    } else {
      base = GPathName(outputFolder);
    }
    const std::time_t now = std::time(nullptr);
    // gmtime_r fills this local struct instead of a buffer shared by the process.
    std::tm utc{};
    gmtime_r(&now, &utc);
    GEncoding* ascii = GEncoding::ASCII();
    // The formatting constructor takes a double. The format prints no decimals and pads with zeros
    // to two places, so 7 becomes "07".
    auto two = [&](int v) { return GString(static_cast<double>(v), GBuffer("%02.f")); };
    GString folderName("strings from run ", ascii);
    folderName.Append(productName);
    folderName.Append(GString(" UTC_", ascii));
    folderName.Append(two(utc.tm_mday));
    // tm_mon counts from 0 and tm_year from 1900, hence the additions: tm_mon 2 is written "03".
    folderName.Append(two(utc.tm_mon + 1));
    folderName.Append(GString(static_cast<double>(utc.tm_year + 1900), GBuffer("%04.f")));
    folderName.Append(GString("_", ascii));
    folderName.Append(two(utc.tm_hour));
    folderName.Append(two(utc.tm_min));
    folderName.Append(GString("_", ascii));
    const GProcessInfo* process = GProcessInfo::Get();
    // The stamp stops at minutes, so the process number is what separates two runs within the same
    // minute. It is 0 when no process information is available.
    folderName.Append(GString(process ? process->GetCurrentProcessId() : 0u));
    GPathName target(base);
    target.AppendComponent(GString("StringFiles", ascii));
    target.AppendComponent(folderName);
    target.CreateFolder();
    WriteFiles(target);
  } catch (...) {
    // The dump is best-effort: a path, file or memory failure ends it.
  }
}

// The map holds bare pointers, so the tables are deleted first, and the inner block ends the walk
// before its map goes. Setting the pointers to null lets the getters fall back to empty values and
// a second call find nothing to free. References from TableFor and rows from Find are dead
// afterwards.
void GStringTables::Release() {
  if (gLanguages) {
    {
      GHashMap<GBuffer, GStringTable*>::Iteration walk(*gLanguages);
      while (walk.Next()) {
        walk.Value()->Clear();
        delete walk.Value();
      }
    }
    delete gLanguages;
    gLanguages = nullptr;
  }
  delete gLanguageList;
  gLanguageList = nullptr;
  delete gCurrent;
  gCurrent = nullptr;
  delete gPrefix;
  gPrefix = nullptr;
  delete gEnglishName;
  gEnglishName = nullptr;
  delete gNeutralName;
  gNeutralName = nullptr;
}

// The four lists go into the same enUS table, so their order matters: if two lists share a number,
// the earlier list keeps it.
void RegisterBuiltInStringTables() {
  const GBuffer english("enUS");
  GStringTables::Register(english, "WinAnsiEncoding", kDateRows, sizeof kDateRows / sizeof kDateRows[0], false);
  GStringTables::Register(english, "WinAnsiEncoding", kUnitRows, sizeof kUnitRows / sizeof kUnitRows[0], false);
  {
    const GCatalogueEntry* catalogue = MessageCatalogue();
    const int32_t count = MessageCatalogueSize();
    GArray<GStringRow> rows;
    rows.Reserve(count);
    // Register expects GStringRow items, so the catalogue is recast into that layout. The array
    // copies the text pointers, not the texts, and is needed just for the call below.
    for (int32_t i = 0; i < count; ++i) rows.Append(GStringRow{static_cast<uint32_t>(catalogue[i].code), catalogue[i].text});
    GStringTables::Register(english, "WinAnsiEncoding", rows.begin(), rows.Count(), false);
  }
  GStringTables::Register(english, "WinAnsiEncoding", kLanguageRows,
                          sizeof kLanguageRows / sizeof kLanguageRows[0], false);
}

}  // namespace foundation
