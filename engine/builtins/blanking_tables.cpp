// The blanking tool's counter and grid tables, built from the sections of a
// layout on first use and kept for the workspace they describe.
#include "engine/builtins/blanking_tables.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/parser/text_utils.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr int32_t kLayoutMode = 3;
constexpr float kTolerance = kPointTolerance;
constexpr float kFarAway = 1e10f;
constexpr float kTwoPi = 6.28318530717958647692f;

std::unique_ptr<BlankingClassTable>& classSlot() {
  static std::unique_ptr<BlankingClassTable> table;
  return table;
}

std::unique_ptr<BlankingGridTable>& gridSlot() {
  static std::unique_ptr<BlankingGridTable> table;
  return table;
}

EngineContext* layoutWorkspace() {
  EngineContext* workspace = currentWorkspace();
  return workspace && workspace->root && workspace->mode == kLayoutMode ? workspace : nullptr;
}

// Section classes the tool walks see: 0..2 and 100 upwards.
bool walkedClass(int16_t c) {
  return (c >= 0 && c <= 2) || c >= 100;
}

bool sectionIsFar(const ItemTreeNode* node) {
  return node->box.xmin >= kFarAway;
}

std::string sectionName(const SectionRecord& record) {
  std::string name(record.name.data(), record.name.size());
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

void countClasses(ItemTreeNode* section, BlankingClassTable& table) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    ItemTreeNode* node = entry.section;
    if (!node || !node->record) return;
    const int16_t c = node->record->sectionClass;
    if (!walkedClass(c)) return;
    if (c > kBlankingClassBase && c < kBlankingClassBase + kBlankingTableLimit) {
      BlankingClassEntry* found = nullptr;
      for (BlankingClassEntry& e : table.entries)
        if (e.sectionClass == c) found = &e;
      if (found)
        ++found->count;
      else if (static_cast<int>(table.entries.size()) < kBlankingTableLimit + 1)
        table.entries.push_back({c, 1});
    }
    if (node->kind != kExternalNode && !sectionIsFar(node)) countClasses(node, table);
  });
}

void buildClassTable(EngineContext* workspace, BlankingClassTable& table) {
  table.workspace = workspace;
  static const char* const kToolSections[] = {":BLKLTOOL", ":BLKFRAME", ":BLKUTOOL", ":BLKPUSHER"};
  for (const char* path : kToolSections) {
    SectionCursor start;
    start.workspace = workspace;
    start.section = workspace->root;
    SectionCursor found;
    engineStatus().statusCode.clear();
    resolveSectionPath(path, static_cast<int>(std::strlen(path)), start, &found);
    if (!engineStatus().statusCode.isBlank() || !found.section) return;
    countClasses(found.section, table);
  }
}

// The profile of one bar from its lines and arcs in order.
void barProfile(const ItemTreeNode* bar, float width, BlankingGridRow& row, BarInstance& instance) {
  bool havePrevious = false;
  float previousStraight = 0.0f, previousDirection = 0.0f, bendBefore = 0.0f;
  float pendingBend = 0.0f, pendingRadius = 0.0f;
  Point2D previousEnd;
  forEachItemBelow(bar, [&](Item* item) {
    const LineItem* line = asLine(item);
    if (!line) return;
    const SegmentGeom& s = line->geometry;
    if (s.radius >= 0.0f) {
      if (havePrevious) {
        pendingBend = itemLength(item);
        pendingRadius = s.radius - 0.5f * width;
      }
      return;
    }
    const float direction = segmentStartTangentAngle(s);
    if (!havePrevious) {
      havePrevious = true;
      instance.start = s.start;
      row.startDirection = direction;
    } else {
      BarSegment segment;
      segment.lengthToBend = 0.5f * bendBefore + previousStraight + 0.5f * pendingBend;
      segment.straightLength = previousStraight;
      float bend = std::fmod(direction - previousDirection, kTwoPi);
      if (bend < 0.0f) bend += kTwoPi;
      segment.bendAngle = bend;
      segment.bendRadius = pendingRadius < kTolerance ? 0.0f : pendingRadius;
      segment.bendChord = s.start - previousEnd;
      row.profile.push_back(segment);
      bendBefore = pendingBend;
    }
    previousStraight = itemLength(item);
    previousDirection = direction;
    previousEnd = s.end;
    pendingBend = 0.0f;
    pendingRadius = 0.0f;
  });
  if (!havePrevious) return;
  BarSegment last;
  last.lengthToBend = 0.5f * bendBefore + previousStraight;
  last.straightLength = previousStraight;
  row.profile.push_back(last);
  instance.end = previousEnd;
}

bool sameBarProfile(const std::vector<BarSegment>& a, const std::vector<BarSegment>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (std::fabs(a[k].lengthToBend - b[k].lengthToBend) > kTolerance ||
        std::fabs(a[k].bendAngle - b[k].bendAngle) > kTolerance ||
        std::fabs(a[k].bendRadius - b[k].bendRadius) > kTolerance)
      return false;
  }
  return true;
}

void addBar(ItemTreeNode* node, int16_t nNumber, BlankingGridTable& table) {
  BlankingGridRow row;
  BarInstance instance;
  instance.nNumber = nNumber;
  const float width = node->record->margin;
  barProfile(node, width, row, instance);
  for (BlankingGridRow& existing : table.rows) {
    if (!sameBarProfile(existing.profile, row.profile)) continue;
    // A row holds at most 199 bars; a further identical bar is not recorded.
    if (static_cast<int>(existing.instances.size()) < kBlankingTableLimit)
      existing.instances.push_back(instance);
    return;
  }
  const BoundingBox& box = node->box;
  row.width = width;
  row.boxWidth = box.xmax - box.xmin;
  row.boxHeight = box.ymax - box.ymin;
  row.centreOffset = {box.xmin + 0.5f * row.boxWidth - instance.start.x,
                      box.ymin + 0.5f * row.boxHeight - instance.start.y};
  row.instances.push_back(instance);
  table.rows.push_back(std::move(row));
}

void collectBars(ItemTreeNode* section, int16_t& nNumber, BlankingGridTable& table) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    ItemTreeNode* node = entry.section;
    if (!node || !node->record || node->kind == kExternalNode) return;
    if (!walkedClass(node->record->sectionClass) || sectionIsFar(node)) return;
    const std::string name = sectionName(*node->record);
    if (!name.empty() && (name[0] == 'N' || name[0] == 'n')) {
      int n = 0;
      nNumber = std::sscanf(name.c_str() + 1, "%d", &n) == 1 ? static_cast<int16_t>(n) : int16_t{0};
      collectBars(node, nNumber, table);
      return;
    }
    if (name.compare(0, 4, "GRID") == 0) {
      collectBars(node, nNumber, table);
      return;
    }
    if (node->record->margin > 0.0f) {
      if (static_cast<int>(table.rows.size()) < kBlankingTableLimit) addBar(node, nNumber, table);
      return;
    }
    collectBars(node, nNumber, table);
  });
}

void buildGridTable(EngineContext* workspace, BlankingGridTable& table) {
  table.workspace = workspace;
  ItemTreeNode* grid = lookupSection(workspace, workspace->root, ":BLKFRAME:GRID");
  if (!grid) return;
  int16_t nNumber = 0;
  collectBars(grid, nNumber, table);
}

const BlankingGridRow* gridRow(const BlankingGridTable& table, int row) {
  if (row < 1 || row > static_cast<int>(table.rows.size())) return nullptr;
  return &table.rows[static_cast<size_t>(row - 1)];
}

}  // namespace

const BlankingClassTable* blankingClassTable() {
  std::unique_ptr<BlankingClassTable>& slot = classSlot();
  EngineContext* workspace = currentWorkspace();
  if (slot && slot->workspace != workspace) slot.reset();
  if (!slot) {
    workspace = layoutWorkspace();
    if (!workspace) return nullptr;
    slot = std::make_unique<BlankingClassTable>();
    buildClassTable(workspace, *slot);
  }
  return slot.get();
}

const BlankingGridTable* blankingGridTable() {
  std::unique_ptr<BlankingGridTable>& slot = gridSlot();
  EngineContext* workspace = currentWorkspace();
  if (slot && slot->workspace != workspace) slot.reset();
  if (!slot) {
    workspace = layoutWorkspace();
    if (!workspace) return nullptr;
    slot = std::make_unique<BlankingGridTable>();
    buildGridTable(workspace, *slot);
  }
  return slot.get();
}

void freeBlankingClassTable() {
  classSlot().reset();
}
void freeBlankingGridTable() {
  gridSlot().reset();
}

bool findBlankingClass(EngineContext* workspace, const std::string& text, int16_t* sectionClass) {
  int n = 1;
  bool found = false;
  for (; n <= kBlankingTableLimit; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "BLKC.C%d.W$", n);
    std::string value;
    if (!workspace ||
        getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, value) != 1)
      break;
    if (sameTextIgnoreCase(value.c_str(), text.c_str())) {
      found = true;
      break;
    }
  }
  *sectionClass = static_cast<int16_t>(kBlankingClassBase + n);
  return found;
}

bool blankingClassName(EngineContext* workspace, int16_t sectionClass, std::string* out) {
  out->clear();
  const int n = sectionClass - kBlankingClassBase;
  if (n <= 0 || !workspace) return false;
  char name[32];
  std::snprintf(name, sizeof name, "BLKC.C%d.W$", n);
  return getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, *out) == 1;
}

bool barLengthToBend(const BlankingGridTable& table, int row, int k, float* out) {
  *out = 0.0f;
  const BlankingGridRow* r = gridRow(table, row);
  if (!r || k < 1 || k > static_cast<int>(r->profile.size())) return false;
  if (r->profile[static_cast<size_t>(k - 1)].bendAngle < 0.0f) return false;
  float sum = 0.0f;
  for (int j = 0; j < k; ++j) sum += r->profile[static_cast<size_t>(j)].lengthToBend;
  *out = sum;
  return true;
}

bool barSegmentStraightLength(const BlankingGridTable& table, int row, int k, float* out) {
  *out = 0.0f;
  const BlankingGridRow* r = gridRow(table, row);
  if (!r || k < 1 || k > static_cast<int>(r->profile.size())) return false;
  *out = r->profile[static_cast<size_t>(k - 1)].straightLength;
  return true;
}

bool barTotalLength(const BlankingGridTable& table, int row, float* out) {
  *out = 0.0f;
  const BlankingGridRow* r = gridRow(table, row);
  if (!r) return false;
  float sum = 0.0f;
  for (const BarSegment& s : r->profile) sum += s.lengthToBend;
  *out = sum;
  return true;
}

namespace {

constexpr int kStripCounterLimit = 100;

std::unique_ptr<StripCounterTable>& stripSlot() {
  static std::unique_ptr<StripCounterTable> table;
  return table;
}

void countStripClasses(ItemTreeNode* section, StripCounterTable& table) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    ItemTreeNode* node = entry.section;
    if (!node || !node->record || !walkedClass(node->record->sectionClass) || boxIsVoid(node->box)) return;
    const int16_t c = node->record->sectionClass;
    if (c >= 701 && c <= 799) {
      BlankingClassEntry* found = nullptr;
      for (BlankingClassEntry& e : table.entries)
        if (e.sectionClass == c) found = &e;
      if (found)
        ++found->count;
      else if (static_cast<int>(table.entries.size()) < kStripCounterLimit)
        table.entries.push_back({c, 1});
    }
    if (node->kind != kExternalNode) countStripClasses(node, table);
  });
}

}  // namespace

const StripCounterTable* stripCounterTable() {
  std::unique_ptr<StripCounterTable>& slot = stripSlot();
  EngineContext* workspace = currentWorkspace();
  if (slot && slot->workspace != workspace) slot.reset();
  if (slot || !workspace || !workspace->root) return slot.get();
  ItemTreeNode* section = workspace->currentSection.section;
  if (workspace->mode == kLayoutMode) {
    SectionCursor start;
    start.workspace = workspace;
    start.section = workspace->root;
    SectionCursor found;
    engineStatus().statusCode.clear();
    resolveSectionPath(":MSTRIP", 7, start, &found);
    if (!engineStatus().statusCode.isBlank() || !found.section) {
      engineStatus().statusCode.clear();
      return nullptr;
    }
    section = found.section;
  }
  slot = std::make_unique<StripCounterTable>();
  slot->workspace = workspace;
  if (section) countStripClasses(section, *slot);
  return slot.get();
}

void freeStripCounterTable() {
  stripSlot().reset();
}

int findRubberType(int n) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !workspace->root || n < 1) return 0;
  ItemTreeNode* rubber = lookupSection(workspace, workspace->root, "RUBBER");
  if (!rubber) return 0;
  int seen = 0, type = 0;
  forEachEntry(rubber, [&](const SectionEntry& entry) {
    if (!entry.section || !entry.section->record) return true;
    const std::string name = sectionName(*entry.section->record);
    int k = 0;
    if (name.compare(0, 2, "RT") != 0 || std::sscanf(name.c_str() + 2, "%d", &k) != 1 || k <= 0) return true;
    if (++seen < n) return true;
    type = k;
    return false;
  });
  return type;
}

}  // namespace engine
