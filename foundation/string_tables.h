#pragma once
// Localized string tables: one table per language, mapping a message number
// to a text and the encoding it was registered with. The library start-up
// registers its built-in English tables; rows are only ever added, so the
// first registration of a number wins.
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/encoding.h"
#include "foundation/hash_map.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace foundation {

// One row of a built-in list; a number of kNextNumber is the previous
// row's number plus one (0 for a first row).
struct GStringRow {
  uint32_t number;
  const char* text;
};
constexpr uint32_t kNextNumber = 0xFFFFFFFFu;

struct GStringTableRow {
  GString text;
  GEncoding* encoding = nullptr;
};

using GStringTable = GHashMap<uint32_t, GStringTableRow, GPutRule::Keep>;

class GStringTables {
 public:
  static void Init();
  static void Register(const GBuffer& language, const char* encodingName, const GStringRow* rows, int32_t count,
                       bool hexadecimal);
  // The language's table, made empty and listed when the language is new.
  static GStringTable& TableFor(const GString& language);
  // Adds the row unless the number is in the table already.
  static void AddRow(GStringTable& table, uint32_t number, const GString& text, GEncoding* encoding);
  static const GString& CurrentLanguage();
  static void SetOutputPrefix(const GString& prefix);
  static const GString& OutputPrefix();
  // The languages in the order they were first used ("Neutral" is not one).
  static const GArray<GString>& Languages();
  // The row of a number in a language; null when there is none.
  static const GStringTableRow* Find(const GString& language, uint32_t number);
  // Writes every table as ".lng" files into the folder: one file per run
  // of rows registered in one encoding.
  static void WriteFiles(const GPathName& folder);
  // Writes the files below the folder a developer's preference file beside
  // the executable names, when that file exists; never throws.
  static void DumpIfRequested(const GString& productName);
  // As DumpIfRequested, with the folder that holds the preference file
  // given, the run stamp's time and process number.
  static void DumpIfRequestedIn(const GPathName& executableFolder, const GString& productName);
  static void Release();
};

// The built-in English tables of the library start-up, in their order.
void RegisterBuiltInStringTables();

}  // namespace foundation
