/*
 * Turns the raw values and bridge layout of a line or arc into display strings, keeping no state
 * between calls. BuildItemAttributeTexts drives the rest: it formats the three header texts, then
 * hands the layout to the two list builders. These either repeat one shared width or gather
 * separate widths into groups, and every width is formatted by FormatAttributeWidth, so all lists
 * follow the same unit rule.
 */
#include "ui/tools/item_attributes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "platform/strings.h"
#include "ui/app/ui_helpers.h"

namespace {

// Widths closer than this to a group's first width join the group.
constexpr float kSameWidth = engine::kPointTolerance;

// A width group: its first width and how many widths joined it.
struct WidthGroup {
  float width;
  int count;
};

// A width is compared with the first width of a group, not with an average, so a group cannot
// drift as widths join it. The first group that matches takes it, and groups keep the order in
// which they began.
void addToGroups(std::vector<WidthGroup>& groups, float width) {
  for (WidthGroup& group : groups) {
    if (std::fabs(width - group.width) < kSameWidth) {
      ++group.count;
      return;
    }
  }
  groups.push_back({width, 1});
}

// "<width>    <count>": the count text is "x<n>" from two on, else empty.
std::string listEntry(float width, int count, float unitFactor) {
  const std::string countText = count >= 2 ? "x" + std::to_string(count) : std::string();
  return FormatAttributeWidth(width, unitFactor) + "    " + countText;
}

std::vector<std::string> groupEntries(const std::vector<WidthGroup>& groups, float unitFactor) {
  std::vector<std::string> entries;
  for (const WidthGroup& group : groups) entries.push_back(listEntry(group.width, group.count, unitFactor));
  return entries;
}

// Counts are 16-bit fields of the layout: never more than its arrays hold.
int clampedCount(int16_t count, int capacity) { return std::clamp<int>(count, 0, capacity); }

}  // namespace

std::string FormatAttributeWidth(float width, float unitFactor) {
  // With a unit factor of 25.4 a width of 50.8 is formatted as 2; with a factor of 1 it stays
  // 50.8.
  if (unitFactor - 1.0f > kUnitFactorTolerance) return FormatLength(width / 25.4f, -1);
  return FormatLength(width, -1);
}

std::string FormatPointageText(int16_t pointage) {
  if (pointage == 255) return "1.5";
  return std::to_string(pointage);
}

std::string FormatSubtypeText(int subtype, const std::string& name) {
  if (name.empty()) return std::to_string(subtype);
  return std::to_string(subtype) + "   " + name;
}

std::string LookupSubtypeName(const CSubtypeCatalog* user, const CSubtypeCatalog* shared, int subtype) {
  for (const CSubtypeCatalog* catalog : {user, shared}) {
    const defaults::CSubtypeItem* item = catalog ? catalog->FirstItem() : nullptr;
    // A null or empty catalog is skipped. An empty name falls through as well, so the shared
    // catalog can name a subtype that the user catalog leaves unnamed.
    if (!item) continue;
    const defaults::WText name = item->GetSubtypeName(subtype);
    if (!name.empty()) return platform::wstringToUtf8(name);
  }
  return {};
}

std::vector<std::string> BuildBridgeList(const engine::BridgeLayout& layout, float unitFactor) {
  const int count = clampedCount(layout.bridgeCount, engine::kMaxLayoutBridges);
  if (count == 0) return {};
  if (count == 1) return {listEntry(layout.bridgeWidth, 1, unitFactor)};
  // Unless perWidth is 1, bridgeWidth stands for all bridges and the separate widths are not read:
  // four bridges give one entry ending in "x4".
  if (layout.perWidth != 1) return {listEntry(layout.bridgeWidth, count, unitFactor)};
  std::vector<WidthGroup> groups;
  for (int i = 0; i < count; ++i) addToGroups(groups, layout.bridgeWidths[i]);
  return groupEntries(groups, unitFactor);
}

void BuildNickLists(const engine::BridgeLayout& layout, float length, bool creaseRule, float unitFactor,
                    std::vector<std::string>& nicks, std::vector<std::string>& cutbacks) {
  nicks.clear();
  cutbacks.clear();
  const int count = clampedCount(layout.nickCount, engine::kMaxLayoutNicks);
  if (count == 0) return;
  // A lone nick leaves here even on a crease rule, so it is listed as a nick and not tested as a
  // cutback.
  if (count == 1 || layout.perWidth != 1) {
    nicks.push_back(listEntry(layout.nickWidth, count, unitFactor));
    return;
  }
  std::vector<WidthGroup> groups;
  for (int i = 0; i < count; ++i) {
    const float width = layout.nickWidths[i];
    const float position = layout.nickPositions[i];
    // A nick counts as an end nick when half its width reaches the end of the rule, within the
    // tolerance. On a length of 100, a first nick of width 2 at position 1 touches the start, and
    // a last one at 99 touches the end.
    const bool atStart = i == 0 && width * 0.5f + engine::kPointTolerance > position;
    const bool atEnd = i == count - 1 && position > length - width * 0.5f - engine::kPointTolerance;
    if (creaseRule && (atStart || atEnd)) {
      cutbacks.push_back(FormatAttributeWidth(width, unitFactor));
    } else {
      addToGroups(groups, width);
    }
  }
  nicks = groupEntries(groups, unitFactor);
}

ItemAttributeTexts BuildItemAttributeTexts(const ItemAttributeValues& values, const engine::BridgeLayout& layout,
                                           const CSubtypeCatalog* user, const CSubtypeCatalog* shared) {
  ItemAttributeTexts texts;
  texts.type = values.typeName;
  texts.pointage = FormatPointageText(values.pointage);
  texts.subtype = FormatSubtypeText(values.subtype, LookupSubtypeName(user, shared, values.subtype));
  texts.bridges = BuildBridgeList(layout, values.unitFactor);
  BuildNickLists(layout, values.length, values.creaseRule, values.unitFactor, texts.nicks, texts.cutbacks);
  return texts;
}
