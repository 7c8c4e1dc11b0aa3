#include "engine/design_geometry/design_outline.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/outline_trace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/list_matching.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_follow.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kWalkTolerance = kPointTolerance;
constexpr float kShortestPiece = kPointTolerance;
constexpr float kRetryGaps[] = {0.127f, 1.5875f};
constexpr float kLastResortGap = kPointTolerance;
constexpr float kBoxLimit = 1e10f;
constexpr float kGapItemTolerance = 1.5875f;
constexpr int kCounterLayoutMode = 6;
constexpr float kChainTolerance = kPointTolerance;
constexpr float kChainRepairGaps[] = {0.015f, 0.05f, 0.2f, 0.8f, 2.0f};
// The second pass does not try gaps this small again.
constexpr float kSecondPassSmallest = 0.0127f;
// The candidates' own overlap check: its tolerance, and the gaps after whose
// attempts it runs when nothing is found yet (with an extra tolerance; the
// default ladder checks after 1.5875 alone).
constexpr float kCandidateCheckTolerance = kPointTolerance;
constexpr float kCheckAfterGaps[] = {0.127f, 0.79375f, 1.5875f, 2.0f, 2.5f};
constexpr float kDefaultCheckAfterGap = 1.5875f;

BoundingBox listBox(const Item* list) { return pathListBox(list); }


// The candidates of the attempts: curves as arcs, continuing pieces merged.
Item* candidatesOf(EngineContext* workspace, Item* paths) {
  approximateBeziersTol(workspace, kBezierToleranceFixed, kBezierArcTolerance, &paths);
  mergeContinuingItems(&paths);
  engineStatus().statusCode.clear();
  return paths;
}

// One outline search over a tree of candidates.
class OutlineSearch {
 public:
  OutlineSearch(EngineContext* workspace, Item* candidates, float minimumArea)
      : workspace_(workspace), box_(listBox(candidates)), minimumArea_(minimumArea) {
    if (candidates) buildItemTreeIn(workspace, &candidates, 0, &tree_);
  }
  ~OutlineSearch() {
    freeItemTree(&tree_);
    freeItemList(&result_);
    freeItemList(&firstAccepted_);
  }
  OutlineSearch(const OutlineSearch&) = delete;
  OutlineSearch& operator=(const OutlineSearch&) = delete;

  // One attempt: the outer outline traced at the gap, accepted when it
  // encloses at least 0.005 x its length and the minimum area; found when
  // it spans the candidates' box.
  void attempt(float gap) {
    if (found_ || !tree_) return;
    engineStatus().statusCode.clear();
    setCurrentFollowGap(gap);
    freeItemList(&result_);
    lastAccepted_ = false;
    SectionCursor cursor;
    setSectionCursor(workspace_, tree_, &cursor);
    Item* outline = traceOuterOutline(cursor, nullptr, gap);
    if (!outline) return;
    double area = itemListSignedArea(outline);
    const float length = itemListLength(outline);
    if (std::fabs(area) < kShortestPiece * length || std::fabs(area) < minimumArea_) {
      freeItemList(&outline);
      return;
    }
    if (area < 0) reverseItemList(&outline);
    if (!firstAccepted_) firstAccepted_ = copyItemList(outline);
    const BoundingBox box = listBox(outline);
    const float e = 0.01f * (box_.xmax - box_.xmin) + 0.01f;
    const float f = 0.01f * (box_.ymax - box_.ymin) + 0.01f;
    found_ = box.xmin < box_.xmin + e && box.xmax > box_.xmax - e && box.ymin < box_.ymin + f &&
             box.ymax > box_.ymax - f;
    result_ = outline;
    lastAccepted_ = true;
  }

  // The overlap and crossing check of the candidates with one another.
  void checkOverlaps() {
    runSelfOverlapCheck(servicesOf(workspace_).selfOverlapCheck, tree_, kCandidateCheckTolerance);
    engineStatus().statusCode.clear();
  }
  bool found() const { return found_; }

  // Adds the lines that close the gaps between the candidates' open ends
  // as a section "GAPS" after the last candidate; false when there are none.
  bool addGapItems(const ItemFilter* filter) {
    Item* gaps = findGapItems(workspace_, tree_, -1, filter, kGapItemTolerance);
    engineStatus().statusCode.clear();
    if (!gaps) return false;
    ItemTreeNode* section = nullptr;
    buildItemTreeIn(workspace_, &gaps, 0, &section);
    if (!section) return false;
    const int last = lastItemNumber(tree_);
    if (!defineSection(section, "GAPS", static_cast<int16_t>(std::min(last + 10, int(kLastItemNumber))), tree_)) {
      freeItemTree(&section);
      return false;
    }
    return true;
  }

  // Copies of the candidates' items, joined into chains whose near misses
  // are closed step by step.
  Item* repairedChains() const {
    Item* items = nullptr;
    collectItemNodes(tree_, &items);
    Chain* chains =
        collectSectionChains(workspace_, copyPathItems(items).release(), kChainMatching, 0.0f, kChainTolerance);
    for (float g : kChainRepairGaps) joinOpenChains(g, 4, &chains);
    for (Chain* chain = chains; chain; chain = chain->next) snapChainJoints(chain->items, kChainTolerance);
    return mergeChainsToList(&chains).release();
  }

  // The result of a pass: the spanning outline, else the first accepted one.
  Item* passResult() {
    if (found_) return take(&result_);
    return take(&firstAccepted_);
  }
  // The result of a retry: the last attempt's when accepted, else the first.
  Item* retryResult() {
    if (lastAccepted_ && result_) return take(&result_);
    return take(&firstAccepted_);
  }
  // The largest closed loop of the candidates.
  Item* lastResort() const {
    Item* items = nullptr;
    collectItemNodes(tree_, &items);
    ItemListPtr copy = copyItemListPtr(items);
    LoopSearch search;
    findLoops(7, kLastResortGap, copy.head(), &search);
    copy.reset();
    freeItemList(&search.gapLines);
    keepLargestLoop(&search.loops);
    Item* loop = search.loops && search.loops->items ? copyItemList(search.loops->items) : nullptr;
    freeLoopList(&search.loops);
    return loop;
  }

 private:
  static Item* take(Item** slot) {
    Item* list = *slot;
    *slot = nullptr;
    return list;
  }

  EngineContext* workspace_;
  ItemTreeNode* tree_ = nullptr;
  BoundingBox box_;
  float minimumArea_;
  bool found_ = false;
  bool lastAccepted_ = false;
  Item* result_ = nullptr;
  Item* firstAccepted_ = nullptr;
};

// The ladder's attempts; the candidates are checked for overlaps once per
// search (*checked) after the attempts that call for it while nothing is
// found. smallest: gaps below it are not tried.
void runLadder(OutlineSearch& search, const std::vector<float>& ladder, bool defaultLadder, float smallest,
               bool* checked) {
  for (float g : ladder) {
    if (g < smallest) continue;
    search.attempt(g);
    if (*checked || search.found()) continue;
    const bool checkNow = defaultLadder ? g == kDefaultCheckAfterGap
                                        : std::find(std::begin(kCheckAfterGaps), std::end(kCheckAfterGaps), g) !=
                                              std::end(kCheckAfterGaps);
    if (checkNow) {
      search.checkOverlaps();
      *checked = true;
    }
  }
}

// The items the search selects from: a counter layout's checked copies when
// a builder is installed, else the workspace's own root.
class OutlineSelection {
 public:
  OutlineSelection(EngineContext* workspace, bool counterLayout) : root_(workspace->root) {
    if (const OutlineSelectionBuilder build = servicesOf(workspace).outlineSelection;
        counterLayout && build) {
      owned_ = build(workspace);
      engineStatus().statusCode.clear();
      root_ = owned_;
      checked_ = true;
    }
  }
  ~OutlineSelection() { freeItemTree(&owned_); }
  OutlineSelection(const OutlineSelection&) = delete;
  OutlineSelection& operator=(const OutlineSelection&) = delete;
  ItemTreeNode* root() const { return root_; }
  // Whether the overlap check has already run on these items.
  bool checked() const { return checked_; }

 private:
  ItemTreeNode* root_ = nullptr;
  ItemTreeNode* owned_ = nullptr;
  bool checked_ = false;
};

// Restores the follow gap the search changes.
struct FollowGapKeeper {
  float saved = currentFollowGap();
  ~FollowGapKeeper() { setCurrentFollowGap(saved); }
};

// Drops pieces below 0.005, merges continuing pieces and removes a last
// piece that repeats the first.
void cleanOutline(Item** outline) {
  dropZeroLengthLines(outline);
  mergeContinuingItems(outline);
  while (*outline && (*outline)->next) {
    Item* last = nullptr;
    lastItem(*outline, &last);
    if (!itemsCoincide(**outline, *last, kShortestPiece)) break;
    deleteLastItem(outline);
  }
}

// The part's slot, or null outside 1..250.
PartEntry* slotOf(EngineContext* workspace, int part) {
  if (!workspace || part < 1 || part > kMaxPartNumber) return nullptr;
  return &workspace->parts[size_t(part)];
}

// Chords of an arc that stray at most 0.5 from it (one when its radius is
// at most 0.5).
void appendChords(const SegmentGeom& s, std::vector<Point2D>& points) {
  int n = 1;
  if (!isStraight(s) && s.radius > 0.5f) {
    const float step = 2.0f * std::acos(1.0f - 0.5f / s.radius);
    n = std::max(1, static_cast<int>(std::ceil(std::fabs(s.sweep) / step)));
  }
  for (int i = 1; i <= n; ++i) {
    Point2D p;
    if (i == n) p = s.end;
    else pointAtDistanceOnSegment(s, s.length * static_cast<float>(i) / static_cast<float>(n), p);
    points.push_back(p);
  }
}

}  // namespace

Item* collectDesignPaths(EngineContext* workspace, ItemTreeNode* root, int part, const ItemFilter* filter,
                         const Transform2D& t) {
  if (!workspace || !root) return nullptr;
  SectionCursor cursor;
  setSectionCursor(workspace, root, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kWalkTolerance, filter, false, t, true, &walk);
  if (walk && part > 0) setWalkPart(part, walk, false);
  Item* copies = nullptr;
  Item* tail = nullptr;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (isPathItem(item)) {
      appendWithTail(item, &copies, &tail);
    } else {
      freeItem(&item);
    }
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  return copies;
}

BoundingBox pathListBox(const Item* list) {
  BoundingBox box;
  for (; list; list = list->next) {
    BoundingBox one;
    if (const LineItem* line = asLine(list)) segmentBox(line->geometry, &one);
    else if (const BezierItem* curve = asBezier(list)) bezierBox(*curve, &one);
    else continue;
    unionBox(one, &box);
  }
  return box;
}

std::vector<float> outlineGapLadder(float gapTolerance) {
  if (gapTolerance <= kPointTolerance) return {0.127f, 1.5875f, 0.79375f, 0.0127f, 0.02f};
  const std::vector<float> base = {0.0127f, 0.02f, 0.127f, 0.79375f, 1.5875f, 2.0f, 2.5f, 3.0f};
  std::vector<float> ladder;
  bool placed = false;
  for (float g : base) {
    if (std::fabs(g - gapTolerance) < 1e-6f) placed = true;
    if (!placed && g > gapTolerance) {
      ladder.push_back(gapTolerance);
      placed = true;
    }
    ladder.push_back(g);
  }
  if (!placed) ladder.push_back(gapTolerance);
  return ladder;
}

bool extractDesignOutline(EngineContext* workspace, int part, bool cutsAsType1, const Transform2D* placement,
                          float gapTolerance, Item** outline) {
  if (outline) *outline = nullptr;
  engineStatus().statusCode.clear();
  if (!workspace || !workspace->root || !outline) return false;
  // A counter layout is outlined by its main lines, other designs by their
  // cutting lines.
  const bool counterLayout = workspace->mode == kCounterLayoutMode;
  ItemFilter filter;
  if (counterLayout) makeLineTypeSpanFilter(true, &filter);
  else makeGenTypeFilter(1, cutsAsType1, &filter);
  const int limit = part > 0 ? part : -1;
  const OutlineSelection selection(workspace, counterLayout);
  bool checked = selection.checked();

  // The design's box, untransformed.
  Item* plain = collectDesignPaths(workspace, selection.root(), limit, &filter, identityTransform());
  const BoundingBox box = listBox(plain);
  freeItemList(&plain);
  if (boxIsVoid(box) || box.xmax - box.xmin < kSmallestOutlinedDesign ||
      box.ymax - box.ymin < kSmallestOutlinedDesign) {
    resetItemFilter(&filter);
    return false;
  }
  const float minimumArea = (box.xmax - box.xmin) * (box.ymax - box.ymin) / 16.0f;
  const Transform2D t = placement ? *placement : identityTransform();

  Item* result = nullptr;
  {
    struct FilterRelease {
      ItemFilter* filter;
      ~FilterRelease() { resetItemFilter(filter); }
    } release{&filter};
    const FollowGapKeeper keeper;
    const std::vector<float> ladder = outlineGapLadder(gapTolerance);
    const bool defaultLadder = gapTolerance <= kPointTolerance;
    OutlineSearch search(
        workspace, candidatesOf(workspace, collectDesignPaths(workspace, selection.root(), limit, &filter, t)), minimumArea);
    runLadder(search, ladder, defaultLadder, 0.0f, &checked);
    result = search.passResult();
    if (!result && part <= 0 && search.addGapItems(&filter)) {
      // Second pass with the gap-closing lines among the candidates.
      runLadder(search, ladder, defaultLadder, kSecondPassSmallest, &checked);
      result = search.passResult();
    }
    if (!result && !counterLayout) {
      // Chain repair: near misses closed chain by chain.
      OutlineSearch repaired(workspace, search.repairedChains(), minimumArea);
      for (float g : kRetryGaps) repaired.attempt(g);
      result = repaired.retryResult();
    }
    if (!result) {
      // Loose retry: every kind of line whatever its class and line type.
      OutlineSearch loose(
          workspace, candidatesOf(workspace, collectDesignPaths(workspace, selection.root(), limit, nullptr, t)), minimumArea);
      for (float g : kRetryGaps) loose.attempt(g);
      result = loose.retryResult();
      if (!result) result = loose.lastResort();
    }
  }
  engineStatus().statusCode.clear();
  if (!result) return false;
  if (std::fabs(itemListSignedArea(result)) < minimumArea) {
    freeItemList(&result);
    engineStatus().statusCode.set(status::UINPTH);
    return false;
  }
  if (cutsAsType1)
    for (Item* item = result; item; item = item->next)
      if (item->typeCode == 99) item->typeCode = 1;
  cleanOutline(&result);
  *outline = result;
  return result != nullptr;
}

bool collectPartElements(EngineContext* workspace, int part, float gapTolerance, Item** outline) {
  const bool found = extractDesignOutline(workspace, part, true, nullptr, gapTolerance, outline);
  if (found && engineStatus().statusCode.isBlank()) return true;
  engineStatus().statusCode.clear();
  if (outline) freeItemList(outline);
  return false;
}

ItemListPtr boxToItemList(const BoundingBox& box) {
  return boxToItemList(box, 1);
}

void ensurePartOutline(EngineContext* workspace, int part, bool boxFallback) {
  PartEntry* slot = slotOf(workspace, part);
  if (!slot || slot->outline) return;
  Item* outline = nullptr;
  if (!extractDesignOutline(workspace, part, true, nullptr, 0.0f, &outline) || !engineStatus().statusCode.isBlank())
    freeItemList(&outline);
  engineStatus().statusCode.clear();
  if (!outline && boxFallback) {
    const BoundingBox box = partBox(workspace, part);
    engineStatus().statusCode.clear();
    if (!boxIsVoid(box) && box.xmax - box.xmin <= kBoxLimit) outline = boxToItemList(box).release();
  }
  slot->outline = outline;
  slot->outlineBox = outline ? listBox(outline) : BoundingBox{};
}

void dropPartOutline(EngineContext* workspace, int part) {
  if (PartEntry* slot = slotOf(workspace, part)) {
    freeItemList(&slot->outline);
    slot->outlineBox = BoundingBox{};
  }
}

double partOutlineArea(EngineContext* workspace, int part) {
  if (!workspace || workspace->partCount < 1) return 0.0;
  ensurePartOutline(workspace, part, false);
  const PartEntry* slot = slotOf(workspace, part);
  return slot && slot->outline ? itemListSignedArea(slot->outline) : 0.0;
}

bool partOutlineBox(EngineContext* workspace, int part, BoundingBox* box) {
  if (box) *box = BoundingBox{};
  ensurePartOutline(workspace, part, false);
  const PartEntry* slot = slotOf(workspace, part);
  if (!slot || !slot->outline) return false;
  if (box) *box = listBox(slot->outline);
  return box ? !boxIsVoid(*box) : true;
}

bool designOutlineCentroid(EngineContext* workspace, Item** outline, Point2D* centroid) {
  if (outline) *outline = nullptr;
  if (centroid) *centroid = {0.0f, 0.0f};
  Item* found = nullptr;
  if (!extractDesignOutline(workspace, -1, true, nullptr, 0.0f, &found) || !engineStatus().statusCode.isBlank()) {
    engineStatus().statusCode.clear();
    freeItemList(&found);
    return false;
  }
  if (outline) *outline = copyItemList(found);
  approximateBeziersTol(workspace, kBezierToleranceFixed, kBezierArcTolerance, &found);
  engineStatus().statusCode.clear();
  double a = 0.0, sx = 0.0, sy = 0.0;
  for (const Item* item = found; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    std::vector<Point2D> points{line->geometry.start};
    appendChords(line->geometry, points);
    for (size_t i = 1; i < points.size(); ++i) {
      const double x1 = points[i - 1].x, y1 = points[i - 1].y, x2 = points[i].x, y2 = points[i].y;
      const double cross = (x1 * y2 - y1 * x2) / 2.0;
      a += cross;
      sx += (x1 + x2) / 3.0 * cross;
      sy += (y1 + y2) / 3.0 * cross;
    }
  }
  freeItemList(&found);
  if (a <= 0.01) return false;
  if (centroid) *centroid = {static_cast<float>(sx / a), static_cast<float>(sy / a)};
  return true;
}

}  // namespace engine
