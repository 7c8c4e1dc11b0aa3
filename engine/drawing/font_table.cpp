/*
 * Builds a workspace's font list from its "TYPES." variables, looks fonts up by number or by
 * source and name, and reads ink percentages of colours from the same variables. The variables are
 * the master copy: a new font is written there first, and the list is then rebuilt from them.
 * Metrics are loaded on the first lookup of an entry, not while the list is built. Each rebuild
 * replaces the workspace's entries, so a FontEntry pointer must not be kept across one, whereas
 * metrics pointers stay valid.
 */
#include "engine/drawing/font_table.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {



bool fontGroupExists(VariableWorkspace* vars, int i, platform::StatusWord& status) {
  char name[32];
  std::snprintf(name, sizeof name, "TYPES.F%d.", i % 1000);
  return isVariableDefined(vars, status, name);
}

std::string member(VariableWorkspace* vars, int i, const char* field, size_t limit, platform::StatusWord& status) {
  char name[48];
  std::snprintf(name, sizeof name, "TYPES.F%d.%s", i % 1000, field);
  std::string text;
  getStringVariableStd(vars, status, name, text);
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace


std::vector<FontEntry> buildFontList(EngineContext* workspace, platform::StatusWord& status) {
  std::vector<FontEntry> list;
  if (!workspace) return list;
  VariableWorkspace* vars = &workspace->variables.store;
  // Stops at the first missing group, so a list of n entries comes from groups 1 to n and a group
  // after a hole is not seen.
  for (int i = 1; i < 9999 && fontGroupExists(vars, i, status); ++i) {
    FontEntry entry = newFontTableEntry();
    entry.name = member(vars, i, "NAME$", kFontNameLength, status);
    entry.source = member(vars, i, "WNAME$", kFontSourceLength, status);
    char name[48];
    std::snprintf(name, sizeof name, "TYPES.F%d.TCODE", i % 1000);
    float code = 0.0f;
    getNumberVariable(vars, status, name, code);
    // TCODE is stored as a float; rounding rather than truncating makes 41.9999 give 42.
    entry.number = static_cast<int32_t>(std::lround(code));
    list.push_back(std::move(entry));
  }
  status.clear();
  return list;
}

void reloadFontTable(EngineContext* workspace, platform::StatusWord& status) {
  if (!workspace) return;
  freeFontTable(workspace->fonts);
  workspace->fonts.entries = buildFontList(workspace, status);
  // Set even when the list came out empty, so that getFontTable does not rebuild it on each call.
  workspace->fonts.built = true;
  status.clear();
}

const FontMetrics* getFontTable(EngineContext* workspace, int number) {
  if (!workspace) return nullptr;
  if (!workspace->fonts.built) reloadFontTable(workspace, engineStatus().statusCode);
  if (number == 32767) return nullptr;
  for (FontEntry& entry : workspace->fonts.entries) {
    if (entry.number != number) continue;
    // State 0 means not tried, 1 failed and 2 loaded; a failed load is remembered and not repeated
    // for this entry.
    if (entry.metricsState == 0) {
      entry.metrics = loadFontRecord(entry.source, entry.name, servicesOf(workspace).strokeFonts);
      entry.metricsState = entry.metrics ? 2 : 1;
    }
    if (!entry.metrics) return nullptr;
    // Entries naming the same font can share one metrics record, so the number is written at each
    // lookup and holds the one asked for last.
    entry.metrics->number = static_cast<int16_t>(number);
    return entry.metrics.get();
  }
  return nullptr;
}



namespace {

bool isTrueTypeSource(std::string_view source) { return source.substr(0, 3) == "TTF"; }

bool fontMatches(const FontEntry& e, std::string_view source, std::string_view name) {
  if (source.empty()) return e.name == name;
  if (e.source != source) return false;
  // A source such as "TTF B" gives only the style, so the face name must decide as well.
  return !isTrueTypeSource(source) || e.name == name;
}

// Defines every group of a dotted name and the name itself.
void defineWithGroups(VariableWorkspace* vars, const std::string& name, platform::StatusWord& status) {
  // For "TYPES.F3.TCODE" this defines "TYPES." and then "TYPES.F3."; the full name follows below.
  // The name must not be empty, because its last character is read.
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(vars, status, name.substr(0, dot + 1));
  if (name.back() != '.') defineVariable(vars, status, name);
}

}  // namespace

void writeFontDefinition(EngineContext* workspace, int i, const FontEntry& entry, platform::StatusWord& status) {
  if (!workspace || !status.isBlank()) return;
  char group[32];
  std::snprintf(group, sizeof group, "F%d.", i % 1000);
  VariableWorkspace* vars = &workspace->variables.store;
  const std::string prefix = std::string("TYPES.") + group;
  defineWithGroups(vars, prefix + "TCODE", status);
  setNumberVariable(vars, status, prefix + "TCODE", float(entry.number));
  setTypesMemberString(workspace, "NAME$", group, entry.name, status);
  setTypesMemberString(workspace, "WNAME$", group, entry.source, status);
}

void setTypesMemberString(EngineContext* workspace, std::string_view member, std::string_view group,
                          std::string_view text, platform::StatusWord& status) {
  if (!workspace) return;
  VariableWorkspace* vars = &workspace->variables.store;
  const std::string name = std::string("TYPES.").append(group).append(member);
  defineWithGroups(vars, name, status);
  setStringVariable(vars, status, name, text);
}

bool findOrAddFont(EngineContext* workspace, std::string_view source, std::string_view name, FontEntry*& entry) {
  entry = nullptr;
  if (!workspace || source == "NONE") return false;
  platform::StatusWord& status = engineStatus().statusCode;
  ensureTypesGroup(workspace, status);
  // Picks up groups changed since the last build, and clears the status, without which
  // writeFontDefinition would write nothing.
  reloadFontTable(workspace, status);
  std::vector<FontEntry>& fonts = workspace->fonts.entries;
  bool added = false;
  for (FontEntry& e : fonts) {
    if (fontMatches(e, source, name)) {
      entry = &e;
      break;
    }
  }
  if (!entry) {
    FontEntry font = newFontTableEntry();
    // The list ended at the first missing group, so the next position is free: after three fonts,
    // the new one is group F4 with number 44.
    const int position = int(fonts.size()) + 1;
    font.number = position + 40;
    font.source = std::string(source.substr(0, kFontSourceLength));
    font.name = std::string(name.substr(0, kFontNameLength));
    writeFontDefinition(workspace, position, font, status);
    reloadFontTable(workspace, status);
    // The list has not grown when the group could not be written; entry is still null then.
    if (fonts.size() < size_t(position)) return false;
    entry = &fonts[size_t(position) - 1];
    added = true;
  }
  // Called only for its effect of loading the metrics.
  getFontTable(workspace, entry->number);
  return added;
}

const FontMetrics* fontByName(EngineContext* workspace, std::string_view source, std::string_view name,
                              int& number) {
  number = kFallbackFont;
  if (name.empty()) return nullptr;
  FontEntry* entry = nullptr;
  findOrAddFont(workspace, source, name, entry);
  if (!entry || !entry->metrics) return nullptr;
  entry->metrics->number = int16_t(entry->number);
  number = entry->number;
  return entry->metrics.get();
}

std::string colourGroupName(int code) { return "C" + std::to_string(code % 1000) + "."; }

void colourCmyk(EngineContext* workspace, int code, int& cyan, int& magenta, int& yellow, int& black) {
  cyan = magenta = yellow = black = -1;
  if (!workspace) return;
  VariableWorkspace* vars = &workspace->variables.store;
  const std::string group = "TYPES.C" + std::to_string(code) + ".";
  float v[4] = {};
  const char* members[4] = {"CYAN", "MAGNTA", "YELLOW", "BLACK"};
  bool complete = true;
  for (int i = 0; i < 4; ++i)
    complete = getNumberVariable(vars, engineStatus().statusCode, group + members[i], v[i]) == 1 && complete;
  engineStatus().statusCode.clear();
  if (!complete) return;
  cyan = int(std::lround(v[0]));
  magenta = int(std::lround(v[1]));
  yellow = int(std::lround(v[2]));
  black = int(std::lround(v[3]));
}

}  // namespace engine
