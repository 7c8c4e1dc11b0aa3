#include "engine/plot/font_metrics.h"

#include <deque>

#include "engine/base/engine_status.h"

namespace engine {

namespace {

// The process-wide metrics; a deque keeps every record where it is.
std::deque<FontMetrics>& metricsCache() {
  static std::deque<FontMetrics> cache;
  return cache;
}

bool isTrueTypeSource(std::string_view source) { return source.substr(0, 3) == "TTF"; }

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
  engineStatus().statusCode.clear();
  return nullptr;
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
