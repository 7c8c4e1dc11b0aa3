/*
 * Works out where a part lies on the canvas and queues boxes for redrawing. A part's box is
 * usually the union of its sections on the layers; its size section and, for a layout part, its
 * "EDGE" box are the other sources, and the variants differ in which source comes first and what
 * is left out. Some functions consult the box cached in the workspace's part entry, which is only
 * read here. Callers compare the result codes by order: those up to kPartBoxFromSize go with a
 * measured box, those from kPartBoxDeleted on do not.
 */
#include "engine/layers/part_boxes.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// A void box is skipped because its limits would distort the union. The target has to start as an
// empty box, so that the first real box replaces its limits.
void addBox(BoundingBox& to, const BoundingBox& box) {
  if (boxIsVoid(box)) return;
  to.xmin = std::min(to.xmin, box.xmin);
  to.xmax = std::max(to.xmax, box.xmax);
  to.ymin = std::min(to.ymin, box.ymin);
  to.ymax = std::max(to.ymax, box.ymax);
}

bool holds(const BoundingBox& box, const Point2D& p, float tolerance) {
  return p.x >= box.xmin - tolerance && p.x <= box.xmax + tolerance && p.y >= box.ymin - tolerance &&
         p.y <= box.ymax + tolerance;
}

bool lineOnPart(EngineContext* workspace, const LineItem& line, int part) {
  const BoundingBox box = partBox(workspace, part);
  if (boxIsVoid(box)) return false;
  // Testing the two ends is enough: the box is a rectangle along the axes, so a line with both
  // ends inside lies inside as a whole.
  return holds(box, line.geometry.start, workspace->tolerance) && holds(box, line.geometry.end, workspace->tolerance);
}

// The live part holding the line, -1 for none.
int partOfLine(EngineContext* workspace, const LineItem& line) {
  int current = 0;
  const int count = std::min(readPartCount(workspace, current), kMaxPartNumber);
  // Where part boxes overlap, the lowest part number wins.
  for (int part = 1; part <= count; ++part) {
    if (isPartLive(workspace, part) && lineOnPart(workspace, line, part)) return part;
  }
  return -1;
}

}  // namespace

BoundingBox partBox(EngineContext* workspace, int part) {
  BoundingBox box;
  if (!workspace || part < 1 || part > kMaxPartNumber) return box;
  const PartEntry& entry = workspace->parts[size_t(part)];
  // A stale or void cached box is measured again from the layers on each call, since the result is
  // not stored back. Hidden sections count in that measurement, unlike in getPartBoxEx.
  if (!entry.boxStale && !boxIsVoid(entry.box)) return entry.box;
  const std::string name = ":P" + std::to_string(part);
  for (int layer = 0; layer <= layerCount(workspace); ++layer) {
    char path[16];
    layerPathName(layer, path);
    const ItemTreeNode* section = lookupSection(workspace, workspace->root, (path + name).c_str());
    if (section) addBox(box, section->box);
  }
  return box;
}

int partUnderItems(EngineContext* workspace, const Item* list) {
  if (!workspace) return -1;
  int found = -1;
  for (const Item* item = list; item; item = item->next) {
    if (item->kind != ItemKind::Line) continue;
    const auto& line = static_cast<const LineItem&>(*item);
    // The first line settles the part and later lines are only checked against it, so a single
    // stray line makes the answer -1. Items of other kinds are passed over; a list without lines
    // gives -1 as well.
    if (found > 0) {
      if (!lineOnPart(workspace, line, found)) return -1;
      continue;
    }
    found = partOfLine(workspace, line);
    if (found < 0) return -1;
  }
  return found;
}

}  // namespace engine

namespace engine {

namespace {

constexpr int kMaxBoxLayers = 250;
constexpr int16_t kLowestLevelPush = 6;

ItemTreeNode* layerOf(EngineContext* workspace, int k) {
  ItemTreeNode* layer = findLayerWorkSection(workspace, k);
  // A missing layer is an ordinary case, so the lookup's status is wiped. Whatever status stood
  // before the call is lost too.
  engineStatus().statusCode.clear();
  return layer;
}

int16_t classOf(const ItemTreeNode* node) { return node && node->record ? node->record->sectionClass : 0; }

// The class of layer k: of ":S" for layer 0, of ":O<k>" for the others.
int16_t layerClass(EngineContext* workspace, int k) {
  const ItemTreeNode* section = findLayerSection(workspace, k);
  engineStatus().statusCode.clear();
  return classOf(section);
}

ItemTreeNode* partSectionOnLayer(EngineContext* workspace, int k, int n) {
  ItemTreeNode* layer = layerOf(workspace, k);
  if (!layer) return nullptr;
  ItemTreeNode* section = lookupSection(workspace, layer, ("P" + std::to_string(n)).c_str());
  engineStatus().statusCode.clear();
  return section;
}

bool badBoxArguments(EngineContext* workspace, int layers, int n, const BoundingBox* box) {
  // The null test has to stay ahead of the partCount test, which reads through the workspace.
  return !workspace || layers < 0 || layers > kMaxBoxLayers || n < 1 || n > kMaxPartNumber || !box ||
         n > workspace->partCount;
}

}  // namespace

int getPartBoxEx(EngineContext* workspace, EngineView* view, int layers, int n, bool skipContainer,
                 BoundingBox* box) {
  // Bad arguments leave the caller's box untouched, whereas a deleted part returns it empty.
  if (badBoxArguments(workspace, layers, n, box)) return kPartBoxBadArguments;
  *box = emptyBox();
  if (isPartDeleted(workspace, n)) return kPartBoxDeleted;
  for (int k = 0; k <= layers; ++k) {
    const ItemTreeNode* section = partSectionOnLayer(workspace, k, n);
    if (!section || classOf(section) == kHiddenPartClass) continue;
    if (skipContainer && k > 0 && layerClass(workspace, k) == kPartsContainerClass) continue;
    addBox(*box, section->box);
  }
  int result = kPartBoxFromItems;
  if (boxIsVoid(*box)) {
    // The size section only stands in when no layer gave a box. The code is kPartBoxFromSize even
    // when there is no size section, so callers still have to test the box for void.
    if (const ItemTreeNode* size = getPartSizeSection(workspace, n)) *box = size->box;
    engineStatus().statusCode.clear();
    result = kPartBoxFromSize;
  }
  if (!boxIsVoid(*box)) extendBoxForRuleWidths(workspace, nullptr, n, box);
  if (view && !boxIsVoid(*box)) {
    const float scale = transformScale(view->transform);
    // Dividing by the scale keeps the label band at one height on screen: at a scale of 2 it adds
    // half of kPartLabelBand in canvas units.
    if (scale > 0.0f) box->ymax += kPartLabelBand / scale;
  }
  return result;
}

int getPartBox(EngineContext* workspace, EngineView* view, int layers, int n, BoundingBox* box) {
  return getPartBoxEx(workspace, view, layers, n, false, box);
}

int getPartBoxForUpdate(EngineContext* workspace, EngineView* view, int layers, int n, bool emptyWhenMissing,
                        BoundingBox* box) {
  (void)view;  // the cache keeps boxes without the label band
  if (badBoxArguments(workspace, layers, n, box)) return kPartBoxBadArguments;
  if (getPartType(workspace, n) != kPartTypeLayout) return getPartBoxEx(workspace, nullptr, layers, n, false, box);
  BoundingBox edge;
  // Only 1, a shown sheet with a valid edge, goes on; a hidden one (2) is treated like a missing
  // one (0). The caller's box then keeps its old content unless emptyWhenMissing is set.
  if (getPartEdgeBox(workspace, n, &edge) != 1) {
    if (emptyWhenMissing) *box = emptyBox();
    return kPartBoxDeleted;
  }
  BoundingBox outside;
  if (getPartBoxEx(workspace, nullptr, layers, n, true, &outside) <= kPartBoxFromSize) addBox(edge, outside);
  *box = edge;
  return kPartBoxFromItems;
}

int getPartBoxFromSections(EngineContext* workspace, int layers, int n, BoundingBox* box) {
  if (badBoxArguments(workspace, layers, n, box)) return kPartBoxBadArguments;
  // The order is the reverse of getPartBoxEx: the size section wins and the layers are measured
  // only without one. Layers of a class above 2 are left out, and neither deleted nor hidden parts
  // are filtered.
  if (const ItemTreeNode* size = getPartSizeSection(workspace, n)) {
    *box = size->box;
    return kPartBoxFromSize;
  }
  *box = emptyBox();
  for (int k = 0; k <= layers; ++k) {
    if (layerClass(workspace, k) > 2) continue;
    if (const ItemTreeNode* section = partSectionOnLayer(workspace, k, n)) addBox(*box, section->box);
  }
  return kPartBoxFromItems;
}

bool getVisiblePartsBox(EngineContext* workspace, EngineView* view, const Transform2D& transform,
                        BoundingBox* box) {
  (void)view;
  if (!workspace || !box || workspace->partCount <= 0) return false;
  *box = emptyBox();
  const int layers = std::min(layerCount(workspace), kMaxBoxLayers);
  const float scale = transformScale(transform);
  const int count = std::min(workspace->partCount, kMaxPartNumber);
  for (int n = 1; n <= count; ++n) {
    // The cached box serves only as a quick filter here; the box that counts is measured afresh
    // below.
    if (boxIsVoid(workspace->parts[size_t(n)].box) || !isPartLive(workspace, n) || isPartHidden(workspace, n))
      continue;
    if (!partInActiveSet(workspace, n)) continue;
    if (workspace->selectionMode == 0 && workspace->selectedPart == n) continue;
    BoundingBox part;
    // No view is passed, so the label band is not added inside the call; it is added once below,
    // at the scale of the given transform.
    if (getPartBoxEx(workspace, nullptr, layers, n, false, &part) >= kPartBoxDeleted || boxIsVoid(part)) continue;
    if (scale > 0.0f) part.ymax += kPartLabelBand / scale;
    addBox(*box, part);
  }
  return !boxIsVoid(*box);
}

void addRedrawBox(EngineContext* workspace, EngineView* view, const BoundingBox& box) {
  if (!workspace || !view || !view->changeRegion || boxIsVoid(box)) return;
  ViewChangeRegion& region = *view->changeRegion;
  // A full redraw covers every box already, so none is added.
  if (region.full) return;
  region.boxes.insert(region.boxes.begin(), box);
}

void addPartRedrawBox(EngineContext* workspace, EngineView* view, int n) {
  if (!workspace || !view || !view->changeRegion || n < 1 || n > kMaxPartNumber) return;
  const BoundingBox& box = workspace->parts[static_cast<size_t>(n)].box;
  if (boxIsVoid(box)) return;
  addRedrawBox(workspace, view, box);
  // The level is only ever raised, to at least 6, and this happens even when the region is already
  // full. A part with a void cached box returns earlier and leaves the level alone.
  view->changeRegion->level = std::max(view->changeRegion->level, kLowestLevelPush);
}

}  // namespace engine
