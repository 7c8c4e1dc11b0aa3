#pragma once
// Character metrics of fonts, kept once per distinct font in one process-wide
// list of records; and the list of fonts a workspace's texts name by number.
//
// Ownership: a font record is shared. The process-wide list holds one
// reference and every workspace font-table entry that uses the record holds
// another, so freeing the list (freeFontRecords) frees the glyphs read so far
// at once, while a record still named by a table lives until that table is
// freed (freeFontTable). A record pointer handed out by a lookup stays valid
// while the list or the workspace's table holds the record.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/geometry/item_list.h"
#include "platform/status_word.h"

namespace engine {


// The number a text falls back to when its font cannot be had.
inline constexpr int16_t kFallbackFont = 20;
inline constexpr int kFontNameLength = 50;
inline constexpr int kFontSourceLength = 260;
inline constexpr int kMetricsNameLength = 52;
inline constexpr int kFontCharacters = 224;  // codes 32..255
inline constexpr int kMaxKernPairs = 200;

// The glyphs of a stroke font's characters asked for so far, in font units:
// a mark per character (so that a glyph the file lacks is not searched for
// again) and the glyph's item list. A copied record starts with none.
struct StrokeGlyphs {
  std::array<uint8_t, kFontCharacters> loaded{};
  std::array<ItemListPtr, kFontCharacters> lists;
  StrokeGlyphs() = default;
  StrokeGlyphs(const StrokeGlyphs&) {}
  StrokeGlyphs& operator=(const StrokeGlyphs& other);
  StrokeGlyphs(StrokeGlyphs&&) noexcept = default;
  StrokeGlyphs& operator=(StrokeGlyphs&&) noexcept = default;
  // Frees every glyph list and clears the marks.
  void clear();
};

struct FontMetrics {
  std::string source;  // WNAME$
  std::string name;
  float fontSize = 36.0f;  // the size a width in font units refers to
  float em = 40.0f;        // kerning values are scaled by em / 200
  float slant = 0.0f;           // radians, of the upright strokes
  float fractionLow = 0.3f;     // positions of stacked fractions
  float fractionHigh = 0.35f;
  float fractionAngle = 0.0f;
  float digitSpacing = 0.15f;
  std::array<uint8_t, 2> flags{};
  int16_t count = 0;
  float scale = 100.0f;
  int16_t number = 0;  // font number of the last lookup that returned it
  std::array<float, kFontCharacters> widths{};  // advance of each code 32..255
  std::array<float, kFontCharacters> xValues{};
  std::array<float, kFontCharacters> yValues{};
  std::vector<std::pair<uint8_t, uint8_t>> kernPairs;  // at most 200
  std::vector<int16_t> kernValues;
  bool isTrueType = false;
  int32_t trueTypeStyle = 0;  // 1 regular, 2 italic, 3 bold, 4 bold italic
  // Stroke-font glyphs read from the font's file (engine/kernel/font_derive.h)
  // by the glyph reader the record was loaded with (none: no glyphs).
  mutable StrokeGlyphs glyphs;
  Item* (*glyphReader)(unsigned char code, const FontMetrics& font) = nullptr;
};

using FontRecordRef = std::shared_ptr<FontMetrics>;
// A list of font records, each holding one reference.
using FontRecordList = std::vector<FontRecordRef>;

// One font of a workspace's list.
struct FontEntry {
  std::string name;    // NAME$, at most 50 characters
  std::string source;  // WNAME$, at most 260 characters
  int32_t number = 0;  // TCODE
  int32_t metricsState = 0;  // 0 not asked for, 1 loading failed, 2 loaded
  FontRecordRef metrics;  // shared with the process-wide list
};

struct FontTable {
  bool built = false;
  std::vector<FontEntry> entries;
};

// A new font record in its start state (font size 36, em 40, fraction
// metrics 0.3 and 0.35, digit spacing 0.15, weight 100, no glyphs), held by
// nobody else.
FontRecordRef newFontRecord();
// The process-wide list of loaded font records.
FontRecordList& fontRecords();
// Frees the glyph lists of every record of the list, then lets go of the
// list's references: a record no table holds any more is freed, one still
// named by a workspace's table lives on (without its glyphs, which are read
// again when asked for) until that table is freed. The list is left empty.
void freeFontRecords(FontRecordList& list);

// A font-table entry from the process-wide free list of entries, or a new
// one, cleared.
FontEntry newFontTableEntry();
// Puts every entry of the table back on the free list (each letting go of
// its font record) and leaves the table empty and not built.
void freeFontTable(FontTable& table);
// Entries waiting on the free list (for tests and the engine's shutdown).
size_t freeFontEntryCount();
// Frees the entries of the free list (at engine shutdown).
void freeFontEntryPool();

// One stored variable of a stroke-font file: the first part of its name and
// its number value.
struct StrokeFontVariable {
  std::string name;
  float value = 0.0f;
};

// Reads the number variables of a stroke-font file (a native workspace file)
// in file order; false, with the reader's code in `status`, when the file
// cannot be read.
using StrokeFontReader = bool (*)(std::string_view fileName, std::vector<StrokeFontVariable>& out,
                                  platform::StatusWord& status);
// Reads the glyph of an engine character from a stroke font's file (its
// section ":C" and the character code); null when the font has none. The
// caller owns the list.
using StrokeGlyphReader = Item* (*)(unsigned char code, const FontMetrics& font);
// The readers of stroke-font files, the file layer's (engine/files, above
// this folder). A workspace's services carry them
// (EngineServices::strokeFonts) to its font table, which hands them to the
// records it loads. Without a font reader a stroke font that is not cached
// has no metrics; without a glyph reader its record has no glyphs.
struct StrokeFontFiles {
  StrokeFontReader readFont = nullptr;
  StrokeGlyphReader readGlyph = nullptr;
};

// The metrics of a font source and name, from the process-wide cache: a
// stroke font matches by its source alone, a system face by source and name.
// A stroke font that is not cached is read from its file (a source starting
// with a blank or control character is refused); a system face ("TTF R",
// "TTF I", "TTF B", "TTF BI") is filled from the installed face, or the
// default face when that one is not installed. A stroke font is read by
// files.readFont, and its record keeps files.readGlyph for its glyphs. Null
// on failure; the code a reader leaves is dropped (a font that cannot be read
// has no metrics) and no status word is touched.
FontMetrics* loadFontMetrics(std::string_view source, std::string_view name, const StrokeFontFiles& files = {});
// The same, as a shared reference for a table entry to hold.
FontRecordRef loadFontRecord(std::string_view source, std::string_view name, const StrokeFontFiles& files = {});
// Applies a stroke font's variables: FSIZE, EM, W<c>, X<c>, Y<c> for the
// codes 32..255 and kerning pairs K<first * 256 + second>, the first 200 in
// file order. Other names, and names with anything but digits after the
// letter, are ignored.
void applyStrokeFontVariables(FontMetrics& metrics, const std::vector<StrokeFontVariable>& variables);
// Adds loaded metrics to the process-wide cache, as a loader does when it
// succeeds: the source and name are cut to their fields and the TrueType flag
// and style follow the source. Metrics whose font size or em is not positive
// are refused (null).
FontMetrics* addFontMetrics(FontMetrics metrics);
// The list's reference to a record it holds (empty for any other pointer).
FontRecordRef sharedFontRecord(const FontMetrics* record);

// The TrueType style of a source "TTF R" (1), "TTF I" (2), "TTF B" (3) or
// "TTF BI" (4); 0 for any other source.
int32_t trueTypeStyleOf(std::string_view source);

}  // namespace engine
