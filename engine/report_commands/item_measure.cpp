// LENgth's measuring walk with its cache of external designs.
#include "engine/report_commands/item_measure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/transform.h"
#include "engine/scan_stages/filter_stages.h"
#include "engine/scan/item_scan.h"
#include "engine/session/engine_globals.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr int kLevelTable = 20;        // file-nesting levels kept
constexpr float kQuarterTurnTerm = 1e-5f;
constexpr int32_t kCriteriaMode = 2;

// One external design met by the walk: the workspace that holds it, the
// inverse of its first placement and the total measured there.
struct CachedDesign {
  const EngineContext* design = nullptr;
  Transform2D inverse;
  float total = 0.0f;
};

struct MeasureWalk {
  const MeasureOptions& options;
  std::vector<CachedDesign> cache;
  std::array<float, kLevelTable> partial{};
  std::array<int, kLevelTable> measuring{};  // cache index + 1 per level; 0 none
  int baseLevel = 0;
  int level = 0;  // the level whose items are being added up
  float& total;
};

int clampLevel(int level) { return level < 0 ? 0 : level >= kLevelTable ? kLevelTable - 1 : level; }

// Adds a value at a level: into the partial total of a level inside an
// external design, else into the total.
void addAt(MeasureWalk& w, int level, float value) {
  if (level > w.baseLevel) w.partial[static_cast<size_t>(clampLevel(level))] += value;
  else w.total += value;
}

// The walk has left the levels above target: each design measured there
// keeps its total, which also counts at the level below.
void unwindTo(MeasureWalk& w, int target) {
  while (w.level > target && w.level > w.baseLevel) {
    const auto m = static_cast<size_t>(clampLevel(w.level));
    const float measured = w.partial[m];
    if (w.measuring[m] > 0) w.cache[static_cast<size_t>(w.measuring[m] - 1)].total = measured;
    w.measuring[m] = 0;
    w.partial[m] = 0.0f;
    --w.level;
    addAt(w, w.level, measured);
  }
  if (w.level < target) w.level = target;
}

// The workspace of the design an external section just handed out places.
const EngineContext* placedDesign(const ItemScan* scan) {
  const ItemTreeNode* node = scan->walk ? walkCurrentSection(scan->walk) : nullptr;
  const SectionRef* ref = node && node->kind == kExternalNode && node->record ? node->record->ref : nullptr;
  return ref ? ref->workspace : nullptr;
}

bool quarterTurnOf(const Transform2D& relative) {
  return std::fabs(relative.a) < kQuarterTurnTerm || std::fabs(relative.b) < kQuarterTurnTerm;
}

// An external SECTION at level: a placement measured before in the same
// orientation class takes its total (the walk does not enter it); any other
// is entered and measured as a new cache entry.
void externalSection(MeasureWalk& w, ItemScan* scan, const SectionItem& section, int level) {
  const EngineContext* design = placedDesign(scan);
  for (const CachedDesign& entry : w.cache) {
    if (design == nullptr || entry.design != design) continue;
    Transform2D relative;
    composeTransform(section.placement, entry.inverse, relative);
    if (!quarterTurnOf(relative)) continue;
    walkSkipCurrent(scan->walk);
    addAt(w, level, w.options.countMode ? entry.total : entry.total * transformScale(relative));
    return;
  }
  CachedDesign entry;
  entry.design = design;
  invertTransform(section.placement, entry.inverse);
  w.cache.push_back(entry);
  const auto inner = static_cast<size_t>(clampLevel(level + 1));
  w.measuring[inner] = static_cast<int>(w.cache.size());
  w.partial[inner] = 0.0f;
}

float itemValue(const MeasureWalk& w, const Item& item) {
  if (w.options.countMode) return 1.0f;
  return isLineKind(item.kind) ? itemLength(&item) : 0.0f;
}

void measureItem(MeasureWalk& w, ItemScan* scan, const Item& item) {
  const int level = scan->walk ? scan->walk->cursor.depth : w.baseLevel;
  if (!w.options.noCache) {
    unwindTo(w, level);
    if (item.kind == ItemKind::End) return;
    if (const SectionItem* section = asSection(&item); section && section->external) {
      return externalSection(w, scan, *section, level);
    }
  }
  if (item.kind == ItemKind::End || item.kind == ItemKind::Section) return;
  addAt(w, w.options.noCache ? w.baseLevel : level, itemValue(w, item));
}

}  // namespace

void measureSectionItems(const SectionCursor& target, const Transform2D& placement, const ItemFilter* filter,
                         const MeasureOptions& options, float& total, ScanFilterNode* stages) {
  total = 0.0f;
  MeasureOptions walkOptions = options;
  if (stages) walkOptions.noCache = true;  // the stages' output is not the walk's
  MeasureWalk w{walkOptions, {}, {}, {}, target.depth, target.depth, total};
  ItemScan* scan = nullptr;
  createItemScan(target, filter, true, placement, kCriteriaMode, &scan);
  auto next = [&](Item** out) {
    if (stages) nextStagedScanItem(&scan, stages, out);
    else nextScanItem(&scan, out);
  };
  Item* item = nullptr;
  next(&item);
  while (item != nullptr) {
    if (scan) measureItem(w, scan, *item);
    else if (item->kind != ItemKind::End && item->kind != ItemKind::Section) addAt(w, w.baseLevel, itemValue(w, *item));
    freeItem(&item);
    next(&item);
  }
  endItemScan(&scan);
  if (engineStatus().statusCode.isBlank()) unwindTo(w, w.baseLevel);
}

}  // namespace engine
