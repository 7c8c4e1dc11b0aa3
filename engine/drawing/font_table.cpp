#include "engine/drawing/font_table.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/interpreter/engine_globals.h"
#include "engine/store/workspace.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// The process-wide metrics; a deque keeps every record where it is.
std::deque<FontMetrics>& metricsCache() {
  static std::deque<FontMetrics> cache;
  return cache;
}

bool isTrueTypeSource(std::string_view source) { return source.substr(0, 3) == "TTF"; }

bool fontGroupExists(VariableWorkspace* vars, int i) {
  char name[32];
  std::snprintf(name, sizeof name, "TYPES.F%d.", i % 1000);
  return isVariableDefined(vars, name);
}

std::string member(VariableWorkspace* vars, int i, const char* field, size_t limit) {
  char name[48];
  std::snprintf(name, sizeof name, "TYPES.F%d.%s", i % 1000, field);
  std::string text;
  getStringVariableStd(vars, name, text);
  if (text.size() > limit) text.resize(limit);
  return text;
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

std::vector<FontEntry> buildFontList(EngineContext* workspace) {
  std::vector<FontEntry> list;
  if (!workspace) return list;
  VariableWorkspace* vars = &workspace->variables.store;
  for (int i = 1; i < 9999 && fontGroupExists(vars, i); ++i) {
    FontEntry entry;
    entry.name = member(vars, i, "NAME$", kFontNameLength);
    entry.source = member(vars, i, "WNAME$", kFontSourceLength);
    char name[48];
    std::snprintf(name, sizeof name, "TYPES.F%d.TCODE", i % 1000);
    float code = 0.0f;
    getNumberVariable(vars, name, code);
    entry.number = static_cast<int32_t>(std::lround(code));
    list.push_back(std::move(entry));
  }
  engineGlobals().statusCode.clear();
  return list;
}

void reloadFontTable(EngineContext* workspace) {
  if (!workspace) return;
  workspace->fonts.entries = buildFontList(workspace);
  workspace->fonts.built = true;
  engineGlobals().statusCode.clear();
}

const FontMetrics* getFontTable(EngineContext* workspace, int number) {
  if (!workspace) return nullptr;
  if (!workspace->fonts.built) reloadFontTable(workspace);
  if (number == 32767) return nullptr;
  for (FontEntry& entry : workspace->fonts.entries) {
    if (entry.number != number) continue;
    if (entry.metricsState == 0) {
      entry.metrics = loadFontMetrics(entry.source, entry.name);
      entry.metricsState = entry.metrics ? 2 : 1;
    }
    if (!entry.metrics) return nullptr;
    entry.metrics->number = static_cast<int16_t>(number);
    return entry.metrics;
  }
  return nullptr;
}

FontMetrics* loadFontMetrics(std::string_view source, std::string_view name) {
  const bool trueType = isTrueTypeSource(source);
  for (FontMetrics& m : metricsCache()) {
    if (m.source != source) continue;
    if (!m.isTrueType || (trueType && m.name == name)) return &m;
  }
  engineGlobals().statusCode.clear();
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
