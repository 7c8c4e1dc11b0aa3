// The line-type legend: rows of line type, pointage and subtype with the
// total length of their lines, merged and ordered for the legend's readers.
#include "engine/diemaking/line_type_legend.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/curves.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/builtin_names.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

// The generic line types of the lines a legend counts.
constexpr const char* kLegendGenericTypes =
    "1..9,12..13,15..19,90..96,100..174,207,211,216..218,223..226,251..256,260,261,268..270";
constexpr int kBuiltinPointage = 19;  // "Pointage"
constexpr int kBuiltinSubtype = 20;   // "Subtype"
// Lines of this code get no row, nor do user line types based on it in generic mode.
constexpr int kNoLegendType = 207;
constexpr int kEdgeBandGeneric = 261;

bool isUserLineType(int code) {
  return code >= 41 && code <= 79;
}

// Kinds other than lines and Beziers count as pointage 0.
int itemPointage(const Item& item) {
  if (item.kind == ItemKind::Line) return static_cast<const LineItem&>(item).pointage;
  if (item.kind == ItemKind::Bezier) return static_cast<const BezierItem&>(item).pointage;
  return 0;
}

// User codes are numbered from 40 in the variable names: code 43 with member RCOST reads
// TYPES.TP3.RCOST. A failed read gives 0 and may leave a status, which the caller clears.
float definitionNumber(EngineContext* workspace, int code, const char* member) {
  char name[48];
  std::snprintf(name, sizeof name, "TYPES.TP%d.%s", code - 40, member);
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) != 1)
    value = 0.0f;
  return value;
}

std::string upperText(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Built-in types come first, by ascending code. Named rows follow in descending order of their
// upper-cased names, so "Beta" stands before "alpha"; pointage and then subtype settle ties.
bool rowBefore(const LegendRowRef& a, const LegendRowRef& b) {
  if (a->named != b->named) return a->named < b->named;
  if (a->named) {
    const std::string x = upperText(a->name), y = upperText(b->name);
    if (x != y) return x > y;
  } else if (a->code != b->code) {
    return a->code < b->code;
  }
  if (a->pointage != b->pointage) return a->pointage < b->pointage;
  return a->subtype < b->subtype;
}

// Adds the rows one line or Bezier gives.
void addItemRows(LineTypeLegend& legend, EngineContext* workspace, const Item& item) {
  const int code = item.typeCode;
  if (isUserLineType(code)) {
    const LineTypeEntry* entry = findLineType(workspace, code);
    engineStatus().statusCode.clear();
    // An edge band gives this row in addition to the one below, so its length is counted in two
    // rows.
    if (entry && entry->kind == LineTypeKind::EdgeBand)
      addLegendRow(legend, initLegendRow(false, legend.genericMode ? kEdgeBandGeneric : 1, item, workspace));
    // In generic mode the base type's row replaces the named one. An edge-band type with base type
    // 2 thus gives rows 261 and 2 here, but rows 1 and its own name otherwise. A negative base
    // type falls through to the named row.
    if (legend.genericMode && entry && entry->baseType >= 0) {
      if (entry->baseType != kNoLegendType)
        addLegendRow(legend, initLegendRow(false, entry->baseType, item, workspace));
      return;
    }
    addLegendRow(legend, initLegendRow(true, code, item, workspace));
    return;
  }
  if (code == kNoLegendType) return;
  addLegendRow(legend, initLegendRow(false, code, item, workspace));
}

// Descends depth first. A section whose class fails the filter is skipped with everything below
// it, and external sections are not entered.
void walkSection(LineTypeLegend& legend, EngineContext* workspace, const ItemFilter& filter,
                 const ItemTreeNode* section) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) {
      const Item* item = entry.item;
      if (isPathItem(item) && itemLength(item) > 0.0f && itemPassesFilter(workspace, &filter, item))
        addItemRows(legend, workspace, *item);
    } else if (entry.section->kind != kExternalNode && sectionClassPasses(&filter, entry.section)) {
      walkSection(legend, workspace, filter, entry.section);
    }
  });
}

}  // namespace

LineTypeLegend& getLineTypeLegend() {
  static LineTypeLegend legend;
  return legend;
}

void clearLineTypeLegend(LineTypeLegend& legend) {
  legend.workspace = nullptr;
  legend.genericMode = 0;
  legend.subtypeMode = 1;
  legend.rows.clear();
}

void setLegendSubtypeMode(LineTypeLegend& legend, uint8_t mode) {
  if (legend.subtypeMode == mode) return;
  // Rows already merged under the old mode can't be split again. Clearing also drops the
  // workspace, which makes the next build collect afresh; since it resets the mode to 1 as well,
  // the new mode has to be set afterwards.
  clearLineTypeLegend(legend);
  legend.subtypeMode = mode;
}

LegendRowRef initLegendRow(bool named, int code, const Item& item, EngineContext* workspace) {
  auto row = std::make_shared<LegendRow>();
  row->named = named ? 1 : 0;
  row->code = code;
  row->workspace = workspace;
  row->length = itemLength(&item);
  row->pointage = itemPointage(item);
  row->subtype = item.subtype;
  if (named && workspace) {
    char name[48];
    std::snprintf(name, sizeof name, "TYPES.TP%d.NAME$", code - 40);
    if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, row->name) != 1)
      row->name.clear();
    row->ruleCost = definitionNumber(workspace, code, "RCOST");
    row->ruleHeight = definitionNumber(workspace, code, "RULHT");
    // A definition may lack any of these members; the status of such a failed read must not reach
    // later code.
    engineStatus().statusCode.clear();
  }
  return row;
}

// Named rows are matched by exact name and not by code, so two user types sharing a name, or both
// without one, fall together. On a merge only the length is taken over; pointage and subtype stay
// those of the first row.
void addLegendRow(LineTypeLegend& legend, const LegendRowRef& row) {
  for (const LegendRowRef& other : legend.rows) {
    if (other->named != row->named) continue;
    if (row->named ? other->name != row->name : other->code != row->code) continue;
    bool merge = false;
    // Generic mode ignores pointage and subtype altogether, leaving one row for each type.
    if (legend.genericMode) {
      merge = true;
    } else if (other->pointage == row->pointage) {
      if (legend.subtypeMode == 1 || other->subtype == row->subtype) {
        merge = true;
      } else {
        other->subtypeDiffers = row->subtypeDiffers = 1;
      }
    } else {
      // Both rows are marked, so that each shows its pointage. With code 1, pointage 2 and length
      // 10 present, a row of pointage 3 is appended and both are marked; a later one of pointage 2
      // and length 4 merges into the first, making 14.
      other->pointageDiffers = row->pointageDiffers = 1;
      if (legend.subtypeMode != 1 && other->subtype != row->subtype)
        other->subtypeDiffers = row->subtypeDiffers = 1;
    }
    if (merge) {
      other->length += row->length;
      return;
    }
  }
  legend.rows.push_back(row);
}

void buildLineTypeLegend(LineTypeLegend& legend, EngineContext* workspace, bool genericMode) {
  const uint8_t mode = genericMode ? 1 : 0;
  // Only the workspace and mode are compared, so lines changed since the last build don't show
  // until the legend is cleared. A null workspace never matches and leaves the legend empty.
  if (legend.workspace == workspace && legend.genericMode == mode && workspace) return;
  legend.workspace = workspace;
  legend.genericMode = mode;
  legend.rows.clear();
  if (!workspace || !workspace->root) return;
  ItemFilter filter;
  initRangeFilter(kDefaultClasses, kLegendGenericTypes, &filter);
  // A tooling workspace with a rule path counts the rules of the path alone.
  const ItemTreeNode* start = workspace->root;
  if (workspace->kind == 3) {
    ItemTreeNode* path = lookupSection(workspace, workspace->root, ":RULEPATH");
    bool hasItems = false;
    if (path) forEachItemBelow(path, [&](const Item*) { hasItems = true; });
    // An existing but empty rule path doesn't count; the whole workspace is walked then.
    if (hasItems) start = path;
  }
  engineStatus().statusCode.clear();
  walkSection(legend, workspace, filter, start);
  resetItemFilter(&filter);
  // Sorting waits until all rows are merged. Being stable, it keeps rows that compare equal, such
  // as names differing only in case, in the order they were met.
  std::stable_sort(legend.rows.begin(), legend.rows.end(), rowBefore);
}

LegendRowRef legendRowsFrom(const LineTypeLegend& legend, int position) {
  if (position < 1 || position > static_cast<int>(legend.rows.size())) return nullptr;
  return legend.rows[static_cast<size_t>(position - 1)];
}

// A row without a built-in name, say code 300, whose pointage 2 differs from another row's, reads
// "type 300", then the built-in word for pointage, then 2. The subtype follows in the same way.
std::string legendRowText(const LegendRow& row) {
  std::string text;
  if (row.named) {
    text = row.name;
  } else if (const char* builtin = getLineTypeBuiltinName(row.code)) {
    text = builtin;
  } else {
    text = "type " + std::to_string(row.code);
  }
  char part[96];
  if (row.pointageDiffers) {
    const char* word = getBuiltinName(kBuiltinPointage);
    if (row.pointage == 255)
      std::snprintf(part, sizeof part, " %s 1.5", word ? word : "");
    else
      std::snprintf(part, sizeof part, " %s %d", word ? word : "", row.pointage);
    text += part;
  }
  if (row.subtypeDiffers) {
    const char* word = getBuiltinName(kBuiltinSubtype);
    std::snprintf(part, sizeof part, " %s %d", word ? word : "", row.subtype);
    text += part;
  }
  return text;
}

}  // namespace engine
