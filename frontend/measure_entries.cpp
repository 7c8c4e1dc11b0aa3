#include "frontend/measure_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/rule_lengths.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/type_compare.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/walks/item_walk.h"
#include "frontend/entry_forms.h"

namespace engine {

namespace {
constexpr float kCrossingTolerance = kPointTolerance;
}  // namespace

void engineLineBridgeLayout(const Item* item, BridgeLayout& out) {
  if (item == nullptr) {
    out = BridgeLayout{};
    return;
  }
  lineBridgeLayout(item, out);
}

bool engineIsReservedLineType(EngineContext* workspace, int16_t lineType) {
  EngineLockGuard lock(engineLock());
  int16_t base = lineType;
  if (lineType >= 41 && lineType <= 79) {
    const LineTypeEntry* entry = workspace ? findLineType(workspace, lineType) : nullptr;
    base = entry ? entry->baseType : int16_t(1);
  } else {
    base = baseLineType(lineType);
  }
  return isReservedLineType(base);
}

float engineSegmentStartAngle(const SegmentGeom& segment) { return segmentStartTangentAngle(segment); }

float engineSegmentEndAngle(const SegmentGeom& segment) { return segmentEndTangentAngle(segment); }

int engineIntersectSegments(const SegmentGeom& a, const SegmentGeom& b, Point2D out[2]) {
  return intersectSegmentsBounded(a, b, kCrossingTolerance, out);
}

namespace {

// The crossing nearest the point, within the window when one is given.
int nearestCrossing(const SegmentGeom& a, const SegmentGeom& b, Point2D near, float window, Point2D* out) {
  Point2D hits[2];
  const int count = engineIntersectSegments(a, b, hits);
  int best = -1;
  for (int i = 0; i < count; ++i)
    if (best < 0 || pointDistance(hits[i], near) < pointDistance(hits[best], near)) best = i;
  if (best < 0 || (window >= 0.0f && pointDistance(hits[best], near) > window)) return 0;
  if (out) *out = hits[best];
  return 1;
}

constexpr float kNoWindow = -1.0f;

}  // namespace

int engineIntersectSegmentsAt(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out) {
  return nearestCrossing(a, b, near, kNoWindow, out);
}

int engineIntersectAtPoint(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out) {
  return nearestCrossing(a, b, near, kNoWindow, out);
}

int engineIntersectCurvesAt(SegmentGeom a, SegmentGeom b, Point2D near, float window, Point2D* out) {
  return nearestCrossing(a, b, near, window < 0.0f ? 0.0f : window, out);
}

void engineItemLengths(EngineContext* workspace, const Item* list, std::vector<float>* lengths) {
  if (!lengths) return;
  lengths->clear();
  callEntry(kContext, workspace, nullptr, [&] {
    for (const Item* item = list; item; item = item->next) lengths->push_back(itemLength(item));
  });
}

namespace {

bool isTextOrDimension(const Item* item) {
  return item->kind == ItemKind::Text || (item->kind >= ItemKind::Distance && item->kind <= ItemKind::Diameter);
}

}  // namespace

BoundingBox engineCollectTextItems(EngineContext* workspace, EngineView* view, const SectionCursor& cursor,
                                   BoundingBox* textBox, std::vector<int16_t>* marked) {
  BoundingBox box;
  resetBox(&box);
  if (textBox) resetBox(textBox);
  if (marked) marked->clear();
  callEntry(kContext, workspace, view, [&] {
    EngineStatus& g = engineStatus();
    if (!g.statusCode.isBlank()) {
      g.statusCode.clear();
      return;
    }
    ItemFilter all;
    initItemFilter(&all);
    ItemWalk* walk = nullptr;
    (void)startItemWalk(cursor, nullptr, kPointTolerance, &all, true, identityTransform(), true, &walk);
    while (walk) {
      Item* item = nextWalkItem(&walk);
      if (!item) break;
      ItemPtr owned(item);
      if (item->kind == ItemKind::End) continue;
      BoundingBox one;
      itemBox(item, &one);
      if (!isBoxEmpty(one)) unionBox(one, &box);
      if (isTextOrDimension(item)) {
        if (textBox && !isBoxEmpty(one)) unionBox(one, textBox);
        if (marked) marked->push_back(item->number);
      }
      if (!g.statusCode.isBlank()) break;
    }
    if (walk) endItemWalk(&walk);
    resetItemFilter(&all);
    g.statusCode.clear();
  });
  return box;
}

bool engineDesignRuleLengths(EngineContext* workspace, EngineView* view, std::string_view path, double* length) {
  if (length) *length = 0.0;
  if (!workspace || !length) return false;
  return callEntry(kContext, workspace, view, [&] {
    SectionCursor design;
    platform::StatusWord status;
    resolveSectionPathTo(path.data(), static_cast<int>(path.size()), workspace->currentSection, &design, &status);
    if (!status.isBlank() || !design.section) return false;
    ItemFilter all;
    initItemFilter(&all);
    *length = ruleLengthSum(design, &all, 0, 0, false, 0);
    resetItemFilter(&all);
    engineStatus().statusCode.clear();
    return true;
  });
}

bool enginePartAreaAndLength(EngineContext* workspace, EngineView* view, float* area, float* netArea,
                             float* cutLength, Item** loops) {
  if (loops) *loops = nullptr;
  float gross = 0.0f, net = 0.0f;
  Item* outline = nullptr;
  const bool closed =
      callEntry(kContext, workspace, view, [&] { return partAreaAndLength(workspace, 0, &gross, &net, &outline); });
  ItemListPtr owned(outline);
  float length = 0.0f;
  for (const Item* item = owned.get(); item; item = item->next) length += itemLength(item);
  if (area) *area = gross;
  if (netArea) *netArea = net;
  if (cutLength) *cutLength = length;
  if (loops) *loops = owned.release();
  return closed;
}

}  // namespace engine
