/*
 * Keeps font metrics in one process-wide list and recycles font-table entries through a static
 * pool. A load first searches the list; on a miss it builds a TrueType record through
 * makeTrueTypeMetrics or fills a stroke record from its reader's variables. Either way
 * addFontMetrics checks the result and appends it, so a failed load leaves the list unchanged.
 * Lists and pool are function statics without a lock, so callers must not use them from several
 * threads at once.
 */
#include "engine/plot/font_metrics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/plot/truetype_fonts.h"

namespace engine {

namespace {

std::vector<FontEntry>& entryPool() {
  static std::vector<FontEntry> pool;
  return pool;
}

bool isTrueTypeSource(std::string_view source) { return source.substr(0, 3) == "TTF"; }

}  // namespace

int32_t trueTypeStyleOf(std::string_view source) {
  // The length test also keeps substr(4) within range: style letters start at index 4, so "TTF BI"
  // gives "BI" and 4.
  if (!isTrueTypeSource(source) || source.size() < 5) return 0;
  const std::string_view style = source.substr(4);
  if (style == "R") return 1;
  if (style == "I") return 2;
  if (style == "B") return 3;
  if (style == "BI") return 4;
  return 0;
}

// Glyph lists are not copied. The target drops its own, since they belong to the font it held
// before; self-assignment must keep them.
StrokeGlyphs& StrokeGlyphs::operator=(const StrokeGlyphs& other) {
  if (this != &other) clear();
  return *this;
}

void StrokeGlyphs::clear() {
  for (ItemListPtr& list : lists) list.reset();
  loaded.fill(0);
}

FontRecordRef newFontRecord() { return std::make_shared<FontMetrics>(); }

FontRecordList& fontRecords() {
  static FontRecordList list;
  return list;
}

void freeFontRecords(FontRecordList& list) {
  for (const FontRecordRef& record : list)
    if (record) record->glyphs.clear();
  list.clear();
}

FontEntry newFontTableEntry() {
  std::vector<FontEntry>& pool = entryPool();
  if (pool.empty()) return FontEntry{};
  FontEntry entry = std::move(pool.back());
  pool.pop_back();
  entry.name.clear();
  entry.source.clear();
  entry.number = 0;
  entry.metricsState = 0;
  entry.metrics.reset();
  return entry;
}

void freeFontTable(FontTable& table) {
  std::vector<FontEntry>& pool = entryPool();
  for (FontEntry& entry : table.entries) {
    // Released here because a pooled entry can wait indefinitely and would otherwise keep its
    // record alive.
    entry.metrics.reset();
    pool.push_back(std::move(entry));
  }
  table.entries.clear();
  table.built = false;
}

size_t freeFontEntryCount() { return entryPool().size(); }

void freeFontEntryPool() {
  entryPool().clear();
  entryPool().shrink_to_fit();
}

FontRecordRef sharedFontRecord(const FontMetrics* record) {
  if (!record) return nullptr;
  for (const FontRecordRef& r : fontRecords())
    if (r.get() == record) return r;
  return nullptr;
}

FontMetrics* loadFontMetrics(std::string_view source, std::string_view name, const StrokeFontFiles& files) {
  return loadFontRecord(source, name, files).get();
}

FontRecordRef loadFontRecord(std::string_view source, std::string_view name, const StrokeFontFiles& files) {
  const bool trueType = isTrueTypeSource(source);
  for (const FontRecordRef& m : fontRecords()) {
    if (m->source != source) continue;
    // Equal sources are of the same type, so a stroke font returns here whatever its name, while a
    // system face goes on searching until the name matches too.
    if (!m->isTrueType || (trueType && m->name == name)) return m;
  }
  FontMetrics* loaded = nullptr;
  // An uncached source such as "TTF X" has the prefix but no style; it enters neither branch and
  // gives null.
  if (trueType && trueTypeStyleOf(source) != 0) {
    bool ok = false;
    FontMetrics metrics = makeTrueTypeMetrics(source, name, ok);
    if (ok) loaded = addFontMetrics(std::move(metrics));
  } else if (!trueType && !source.empty() && static_cast<unsigned char>(source[0]) > ' ' && files.readFont) {
    std::vector<StrokeFontVariable> variables;
    platform::StatusWord unreadable;
    if (files.readFont(source, variables, unreadable)) {
      FontRecordRef record = newFontRecord();
      record->source = std::string(source);
      record->name = std::string(name);
      record->glyphReader = files.readGlyph;
      applyStrokeFontVariables(*record, variables);
      loaded = addFontMetrics(std::move(*record));
    }
  }
  // addFontMetrics has just appended the record, so the last element is the shared reference to
  // it.
  return loaded ? fontRecords().back() : nullptr;
}

void applyStrokeFontVariables(FontMetrics& metrics, const std::vector<StrokeFontVariable>& variables) {
  for (const StrokeFontVariable& v : variables) {
    std::string_view name = v.name;
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name == "FSIZE") {
      metrics.fontSize = v.value;
      continue;
    }
    if (name == "EM") {
      metrics.em = v.value;
      continue;
    }
    if (name.size() < 2 || name.size() > 7) continue;
    const std::string_view digits = name.substr(1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // At most six digits get here, so the value stays within 999999 and stoi cannot overflow.
    const int code = std::stoi(std::string(digits));
    const char letter = name[0];
    if (letter == 'K') {
      // K16726 splits into 65 and 86, the pair "AV". No upper check is needed for the second code,
      // as a remainder of 256 is at most 255.
      const int first = code / 256;
      const int second = code % 256;
      if (first < 32 || first > 255 || second < 32 || metrics.kernPairs.size() >= size_t(kMaxKernPairs)) continue;
      metrics.kernPairs.emplace_back(uint8_t(first), uint8_t(second));
      metrics.kernValues.push_back(int16_t(std::lround(v.value)));
      continue;
    }
    if (code < 32 || code > 255) continue;
    // W65 sets widths[33], because slot 0 stands for code 32.
    const size_t slot = size_t(code - 32);
    if (letter == 'W') metrics.widths[slot] = v.value;
    else if (letter == 'X') metrics.xValues[slot] = v.value;
    else if (letter == 'Y') metrics.yValues[slot] = v.value;
  }
}

FontMetrics* addFontMetrics(FontMetrics metrics) {
  // Written as negated comparisons so that NaN is refused along with zero and negative values.
  if (!(metrics.fontSize > 0.0f) || !(metrics.em > 0.0f)) return nullptr;
  if (metrics.source.size() > kFontSourceLength) metrics.source.resize(kFontSourceLength);
  if (metrics.name.size() > kMetricsNameLength) metrics.name.resize(kMetricsNameLength);
  metrics.isTrueType = isTrueTypeSource(metrics.source);
  metrics.trueTypeStyle = trueTypeStyleOf(metrics.source);
  if (metrics.kernPairs.size() > kMaxKernPairs) metrics.kernPairs.resize(kMaxKernPairs);
  // Values pair with kernPairs by index, so both must have equal length; missing values become 0.
  metrics.kernValues.resize(metrics.kernPairs.size());
  FontRecordRef record = newFontRecord();
  *record = std::move(metrics);
  fontRecords().push_back(std::move(record));
  return fontRecords().back().get();
}

}  // namespace engine
