#include "engine/plot/font_metrics.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/plot/truetype_fonts.h"

namespace engine {

namespace {

// The process-wide metrics; a deque keeps every record where it is.
std::deque<FontMetrics>& metricsCache() {
  static std::deque<FontMetrics> cache;
  return cache;
}

bool isTrueTypeSource(std::string_view source) { return source.substr(0, 3) == "TTF"; }

StrokeFontReader& strokeFontReader() {
  static StrokeFontReader reader = nullptr;
  return reader;
}

}  // namespace

int32_t trueTypeStyleOf(std::string_view source) {
  if (!isTrueTypeSource(source) || source.size() < 5) return 0;
  const std::string_view style = source.substr(4);
  if (style == "R") return 1;
  if (style == "I") return 2;
  if (style == "B") return 3;
  if (style == "BI") return 4;
  return 0;
}

FontMetrics* loadFontMetrics(std::string_view source, std::string_view name) {
  const bool trueType = isTrueTypeSource(source);
  for (FontMetrics& m : metricsCache()) {
    if (m.source != source) continue;
    if (!m.isTrueType || (trueType && m.name == name)) return &m;
  }
  FontMetrics* loaded = nullptr;
  if (trueType && trueTypeStyleOf(source) != 0) {
    bool ok = false;
    FontMetrics metrics = makeTrueTypeMetrics(source, name, ok);
    if (ok) loaded = addFontMetrics(std::move(metrics));
  } else if (!trueType && !source.empty() && static_cast<unsigned char>(source[0]) > ' ' && strokeFontReader()) {
    std::vector<StrokeFontVariable> variables;
    if (strokeFontReader()(source, variables)) {
      FontMetrics metrics;
      metrics.source = std::string(source);
      metrics.name = std::string(name);
      applyStrokeFontVariables(metrics, variables);
      loaded = addFontMetrics(std::move(metrics));
    }
  }
  engineStatus().statusCode.clear();
  return loaded;
}

void setStrokeFontReader(StrokeFontReader reader) { strokeFontReader() = reader; }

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
    const int code = std::stoi(std::string(digits));
    const char letter = name[0];
    if (letter == 'K') {
      const int first = code / 256;
      const int second = code % 256;
      if (first < 32 || first > 255 || second < 32 || metrics.kernPairs.size() >= size_t(kMaxKernPairs)) continue;
      metrics.kernPairs.emplace_back(uint8_t(first), uint8_t(second));
      metrics.kernValues.push_back(int16_t(std::lround(v.value)));
      continue;
    }
    if (code < 32 || code > 255) continue;
    const size_t slot = size_t(code - 32);
    if (letter == 'W') metrics.widths[slot] = v.value;
    else if (letter == 'X') metrics.xValues[slot] = v.value;
    else if (letter == 'Y') metrics.yValues[slot] = v.value;
  }
}

FontMetrics* addFontMetrics(FontMetrics metrics) {
  if (!(metrics.fontSize > 0.0f) || !(metrics.em > 0.0f)) return nullptr;
  if (metrics.source.size() > kFontSourceLength) metrics.source.resize(kFontSourceLength);
  if (metrics.name.size() > kMetricsNameLength) metrics.name.resize(kMetricsNameLength);
  metrics.isTrueType = isTrueTypeSource(metrics.source);
  metrics.trueTypeStyle = trueTypeStyleOf(metrics.source);
  if (metrics.kernPairs.size() > kMaxKernPairs) metrics.kernPairs.resize(kMaxKernPairs);
  metrics.kernValues.resize(metrics.kernPairs.size());
  metricsCache().push_back(std::move(metrics));
  return &metricsCache().back();
}

}  // namespace engine
