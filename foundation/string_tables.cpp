// The process's string tables and the built-in English rows.
#include "foundation/string_tables.h"

#include <cstdint>
#include <cstring>

#include "foundation/error_message.h"

namespace foundation {

namespace {

// Language names in UTF-16 form to their tables.
GHashMap<GBuffer, GStringTable*>* gLanguages = nullptr;
GArray<GString>* gLanguageList = nullptr;
GString* gCurrent = nullptr;
GString* gPrefix = nullptr;
GString* gEnglishName = nullptr;
GString* gNeutralName = nullptr;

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

const GStringRow kDateRows[] = {
    {2401, "January"}, {kNextNumber, "February"}, {kNextNumber, "March"},    {kNextNumber, "April"},
    {kNextNumber, "May"},  {kNextNumber, "June"},     {kNextNumber, "July"},     {kNextNumber, "August"},
    {kNextNumber, "September"}, {kNextNumber, "October"}, {kNextNumber, "November"}, {kNextNumber, "December"},
    {2413, "%2 %1, %3"}, {2414, "%3:%2:%1"},
};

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

void GStringTables::Init() {
  if (!gLanguages) gLanguages = new GHashMap<GBuffer, GStringTable*>();
  if (!gLanguageList) gLanguageList = new GArray<GString>();
  gEnglishName = new GString(wellKnown("enUS"));
  gNeutralName = new GString(wellKnown("Neutral"));
  gLanguageList->Append(*gEnglishName);
  gLanguages->Insert(unicodeKey(*gEnglishName), new GStringTable());
  gLanguages->Insert(unicodeKey(*gNeutralName), new GStringTable());
  gCurrent = new GString(*gEnglishName);
  gPrefix = new GString();
}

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
  if (table.Find(number)) return;
  GStringTableRow row;
  row.text = text;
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
  table.Rehash(table.Size() + static_cast<uint32_t>(count));
  uint32_t number = kNextNumber;
  for (int32_t i = 0; i < count; ++i) {
    GBuffer text;
    if (hexadecimal) {
      GBuffer::DecodeHex(rows[i].text, static_cast<int32_t>(std::strlen(rows[i].text)), text);
    } else {
      text = GBuffer(rows[i].text, static_cast<int32_t>(std::strlen(rows[i].text)));
      text.NormalizeLineEnds();
    }
    number = rows[i].number == kNextNumber ? number + 1 : rows[i].number;
    AddRow(table, number, GString(std::move(text), encoding), encoding);
  }
}

const GString& GStringTables::CurrentLanguage() { return gCurrent ? *gCurrent : GString::Empty(); }

void GStringTables::SetOutputPrefix(const GString& prefix) {
  if (!gPrefix) gPrefix = new GString();
  *gPrefix = prefix;
}

const GString& GStringTables::OutputPrefix() { return gPrefix ? *gPrefix : GString::Empty(); }

const GArray<GString>& GStringTables::Languages() {
  static const GArray<GString> none;
  return gLanguageList ? *gLanguageList : none;
}

const GStringTableRow* GStringTables::Find(const GString& language, uint32_t number) {
  if (!gLanguages) return nullptr;
  GStringTable* const* table = gLanguages->Find(unicodeKey(language));
  return table ? (*table)->Find(number) : nullptr;
}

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

void RegisterBuiltInStringTables() {
  const GBuffer english("enUS");
  GStringTables::Register(english, "WinAnsiEncoding", kDateRows, sizeof kDateRows / sizeof kDateRows[0], false);
  GStringTables::Register(english, "WinAnsiEncoding", kUnitRows, sizeof kUnitRows / sizeof kUnitRows[0], false);
  {
    const GCatalogueEntry* catalogue = MessageCatalogue();
    const int32_t count = MessageCatalogueSize();
    GArray<GStringRow> rows;
    rows.Reserve(count);
    for (int32_t i = 0; i < count; ++i) rows.Append(GStringRow{static_cast<uint32_t>(catalogue[i].code), catalogue[i].text});
    GStringTables::Register(english, "WinAnsiEncoding", rows.begin(), rows.Count(), false);
  }
  GStringTables::Register(english, "WinAnsiEncoding", kLanguageRows,
                          sizeof kLanguageRows / sizeof kLanguageRows[0], false);
}

}  // namespace foundation
