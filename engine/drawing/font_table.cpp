#include "engine/drawing/font_table.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {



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
  engineStatus().statusCode.clear();
  return list;
}

void reloadFontTable(EngineContext* workspace) {
  if (!workspace) return;
  workspace->fonts.entries = buildFontList(workspace);
  workspace->fonts.built = true;
  engineStatus().statusCode.clear();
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



}  // namespace engine
