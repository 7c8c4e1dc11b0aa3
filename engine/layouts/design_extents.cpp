/*
 * Measures the closed-loop areas of a design and answers them by kind code in square user units.
 * designOutlineItems copies the outline lines, findLoops turns them into areas, and the public
 * functions decide whose outline is measured: the workspace's own design, or the parts or designs
 * a layout places, weighted by their placement counts. The part being measured is passed on
 * through the workspace's selected part, which PartSelection sets and puts back. Sums stay in
 * internal units until the end, where they are divided once by the squared unit factor.
 */
#include "engine/layouts/design_extents.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/layers/parts_table.h"
#include "engine/kernel/loops.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/diemaking/loop_areas.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/layouts/design_size.h"
#include "engine/layouts/layout_placements.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

bool isAreaKind(int kind) { return kind == kExtentOuterArea || kind == kExtentNetArea; }

struct LoopAreas {
  double outer = 0.0;
  double net = 0.0;
};

// The outer and net areas of the loops of the design's outline lines.
LoopAreas designLoopAreas(EngineContext* workspace) {
  LoopAreas areas;
  Item* items = designOutlineItems(workspace, true);
  if (!items) return areas;
  LoopSearch search;
  findLoops(5, kExtentLoopGap, &items, &search, servicesOf(workspace).selfOverlapCheck);
  freeItemList(&items);
  freeItemList(&search.gapLines);
  freeLoopList(&search.loops);
  // A status left by the search is dropped, so callers see the areas alone; a design without loops
  // simply measures 0.
  engineStatus().statusCode.clear();
  areas.outer = search.outerArea;
  areas.net = search.netArea;
  return areas;
}

// Areas scale with the square of the unit factor: with a factor of 10, an internal area of 500 is
// 5 in user units. A factor of 0 or less counts as 1, which also keeps the division defined.
double squaredUnit(const EngineContext* workspace) {
  const double u = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  return u * u;
}

float notMeasured() {
  engineStatus().statusCode.set(status::UICSYS);
  return 0.0f;
}

// Sets the workspace's part selection for its lifetime.
class PartSelection {
 public:
  // saved_ is initialised before the body overwrites the selection, so the destructor can restore
  // the earlier part on every way out of the scope.
  PartSelection(EngineContext* workspace, int part) : workspace_(workspace), saved_(workspace->selectedPart) {
    workspace->selectedPart = static_cast<int16_t>(part);
  }
  ~PartSelection() { workspace_->selectedPart = saved_; }
  PartSelection(const PartSelection&) = delete;
  PartSelection& operator=(const PartSelection&) = delete;

 private:
  EngineContext* workspace_;
  int16_t saved_;
};

// The loop areas of one design's outline, consumed; false when it holds more
// items than the limit (0: none).
bool outlineAreas(EngineContext* workspace, Item* outline, int itemLimit, double* net, double* bridged) {
  // The list is owned from here on, so each return below frees it, including the one for too many
  // items.
  ItemListPtr items(outline);
  *net = *bridged = 0.0;
  if (!items) return true;
  if (itemLimit > 0) {
    int count = 0;
    // Counting stops one past the limit: with a limit of 4000 at most 4001 items are visited,
    // however long the list is.
    for (const Item* item = items.get(); item && count <= itemLimit; item = item->next) ++count;
    if (count > itemLimit) return false;
  }
  // The call below is the overload that takes an item list, not the one defined above. It needs a
  // place for the outer area, which is not passed on to the caller.
  float outer = 0.0f, bridgedArea = 0.0f;
  *net = designLoopAreas(workspace, items.get(), kExtentLoopGap, &outer, &bridgedArea, nullptr);
  *bridged = bridgedArea;
  return true;
}

// The designs placed on the main layer "L1" of the workspace, with how often
// each is placed, in the order first met.
std::vector<std::pair<EngineContext*, int>> mainLayerDesigns(EngineContext* workspace) {
  std::vector<std::pair<EngineContext*, int>> designs;
  ItemTreeNode* main = workspace->root ? lookupSection(workspace, workspace->root, "L1") : nullptr;
  engineStatus().statusCode.clear();
  forEachEntry(main, [&](const SectionEntry& entry) {
    const ItemTreeNode* node = entry.section;
    if (!node || node->kind != kExternalNode || !node->record || !node->record->ref) return;
    EngineContext* design = node->record->ref->workspace;
    if (!design || design == workspace) return;
    // A design already met has its count raised and keeps its place; the linear search preserves
    // the order of first meeting.
    for (auto& [known, count] : designs)
      if (known == design) return (void)++count;
    designs.push_back({design, 1});
  });
  return designs;
}

}  // namespace

// Three sources are possible: the workspace's own outline, the parts placed by a current layout
// part, or the designs on the main layer. The outputs are written after all sums are complete, so
// stopping at the item limit leaves both at 0.
int designNetAreas(EngineContext* workspace, int itemLimit, float* netArea, float* bridgedHoleArea) {
  *netArea = *bridgedHoleArea = 0.0f;
  if (!workspace) return 1;
  const int current = getCurrentPart(workspace);
  const bool layoutPart = current > 0 && getPartType(workspace, current) == kPartTypeLayout;
  double net = 0.0, bridged = 0.0;
  // While a costing workspace is set, a workspace in mode 3 is measured by its own outline as
  // well, and the main layer is not consulted.
  if (!layoutPart && (engineGlobals().costingWorkspace || workspace->mode != 3)) {
    if (!outlineAreas(workspace, designOutlineItems(workspace, true), itemLimit, &net, &bridged)) return 0;
  } else if (layoutPart) {
    std::vector<int> parts, counts;
    countPlacedParts(workspace, current, false, parts, counts);
    for (size_t i = 0; i < parts.size(); ++i) {
      double n = 0.0, b = 0.0;
      bool within = false;
      {
        // The inner scope ends the selection right after the measure, so the saved part is back
        // before the limit is checked and before the next part is selected.
        const PartSelection selection(workspace, parts[i]);
        within = outlineAreas(workspace, designOutlineItems(workspace, true), itemLimit, &n, &b);
      }
      if (!within) return 0;
      net += counts[i] * n;
      bridged += counts[i] * b;
    }
  } else {
    for (const auto& [design, count] : mainLayerDesigns(workspace)) {
      Item* outline = designOutlineItems(design, true);
      // Every copy gets the same type code before the overlap check, so lines that differed just
      // in type enter it alike. The check is given the address of the list head because it may
      // change the list.
      for (Item* item = outline; item; item = item->next) item->typeCode = 1;
      checkListOverlaps(kPointTolerance, &outline);
      double n = 0.0, b = 0.0;
      if (!outlineAreas(design, outline, itemLimit, &n, &b)) return 0;
      net += count * n;
      bridged += count * b;
    }
  }
  // The unit factor is that of the measured workspace, even when the areas come from designs held
  // in other workspaces.
  const double u2 = squaredUnit(workspace);
  *netArea = static_cast<float>(net / u2);
  *bridgedHoleArea = static_cast<float>(bridged / u2);
  return 1;
}

Item* designOutlineItems(EngineContext* workspace, bool currentPartOnly) {
  if (!workspace || !workspace->root) return nullptr;
  ItemFilter filter;
  makeCuttingTypeFilter(workspace, &filter);
  // A current part is used when the workspace has parts and the caller asks for it; otherwise -1
  // is passed, which collects without a part limit.
  const int part = currentPartOnly && workspace->partCount > 0 ? getCurrentPart(workspace) : -1;
  Item* items = collectDesignPaths(workspace, workspace->root, part > 0 ? part : -1, &filter, identityTransform());
  resetItemFilter(&filter);
  engineStatus().statusCode.clear();
  return items;
}

float extentOfDesign(EngineContext* workspace, int kind) {
  if (!workspace) return 0.0f;
  if (!isAreaKind(kind)) return notMeasured();
  const LoopAreas areas = designLoopAreas(workspace);
  const double value = kind == kExtentOuterArea ? areas.outer : areas.net;
  return static_cast<float>(value / squaredUnit(workspace));
}

float designExtentValue(EngineContext* workspace, int kind, float* area) {
  if (area) *area = 0.0f;
  if (!workspace) return 0.0f;
  // These kinds come before the layout test because designNetAreas makes its own choice between
  // design and layout. A limit of 0 lets it run to the end, so its result needs no check.
  if (kind == kExtentLoopNetArea || kind == kExtentBridgedHoleArea) {
    float net = 0.0f, bridged = 0.0f;
    (void)designNetAreas(workspace, 0, &net, &bridged);
    return kind == kExtentLoopNetArea ? net : bridged;
  }
  const int current = getCurrentPart(workspace);
  const bool layoutMode = current > 0 && getPartType(workspace, current) == kPartTypeLayout;
  if (kind == kDesignSizeKind) {
    // A layout part's size is that of its layout section.
    if (!layoutMode) return designExtentKind13(workspace);
    BoundingBox box;
    if (!layoutSectionBox(workspace, current, &box)) return 0.0f;
    return std::max(box.xmax - box.xmin, box.ymax - box.ymin) / (workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f);
  }
  if (!layoutMode) {
    // A layout workspace measures the designs on its main layer, which this
    // edition does not list.
    if (workspace->mode == 3) return notMeasured();
    return extentOfDesign(workspace, kind);
  }
  if (!isAreaKind(kind)) return notMeasured();
  std::vector<int> parts, counts;
  countPlacedParts(workspace, current, false, parts, counts);
  double outer = 0.0, net = 0.0;
  for (size_t i = 0; i < parts.size(); ++i) {
    const PartSelection selection(workspace, parts[i]);
    const LoopAreas areas = designLoopAreas(workspace);
    // Each part is measured once and weighted by its count: a part of area 100 placed three times
    // and one of 40 placed once give 340.
    outer += counts[i] * areas.outer;
    net += counts[i] * areas.net;
  }
  const double u2 = squaredUnit(workspace);
  // The net sum is handed out whichever of the two area kinds was asked for, so one call can
  // deliver the outer and the net area.
  if (area) *area = static_cast<float>(net / u2);
  return static_cast<float>((kind == kExtentOuterArea ? outer : net) / u2);
}

bool partAreaAndLength(EngineContext* workspace, int part, float* area, float* netArea, Item** outline) {
  *area = 0.0f;
  *netArea = 0.0f;
  *outline = nullptr;
  if (!workspace) return false;
  if (workspace->mode == k3DWorkspaceMode) {
    *area = designExtentValue(workspace, kExtentPartsArea, netArea);
    return *area > 0.0f;
  }
  if (!workspace->root) return false;
  Item* items = collectDesignPaths(workspace, workspace->root, part > 0 ? part : -1, nullptr, identityTransform());
  LoopSearch search;
  const bool found = findLoops(6, kExtentLoopGap, &items, &search, servicesOf(workspace).selfOverlapCheck);
  // The loop records are freed here while the joined line list goes to the caller; the areas are
  // plain values in the search record and remain readable.
  freeLoopList(&search.loops);
  *outline = search.gapLines;
  *area = search.outerArea;
  *netArea = search.netArea;
  return found && search.openFlag == 0;
}

}  // namespace engine
