// Snap candidates of a design.
#include "fold/mating/design_snap_candidates.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "fold/mating/tab_measures.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/solver/face_mapping.h"

namespace fold {

using engine::Point2D;

namespace {

float dot(Point2D a, Point2D b) {
  return a.x * b.x + a.y * b.y;
}

// Distance from q to the tab's rectangle (0 inside).
float distanceToTab(const SnapCandidate& tab, Point2D q) {
  const Point2D v{q.x - tab.position.x, q.y - tab.position.y};
  const Point2D into{tab.direction.y, -tab.direction.x};
  const float across = std::max(std::fabs(dot(v, tab.direction)) - tab.width / 2.0f, 0.0f);
  const float deep = dot(v, into);
  const float beyond = std::max({-deep, deep - tab.depth, 0.0f});
  return std::hypot(across, beyond);
}

bool notchSpoilsTab(const SnapCandidate& tab, const SnapCandidate& notch) {
  if (notch.kind != kSnapOutlineNotch || notch.face != tab.face) return false;
  if (notch.width < tab.depth / 2.0f && std::fabs(dot(tab.direction, notch.direction)) < 0.01f) return false;
  for (const float side : {-0.5f, 0.5f}) {
    const Point2D end{notch.position.x + notch.direction.x * notch.width * side,
                      notch.position.y + notch.direction.y * notch.width * side};
    if (distanceToTab(tab, end) <= 3.0f) return true;
  }
  return false;
}

using engine::Item;
using engine::LineItem;
using engine::SegmentGeom;

// Where q meets the segment (clamped to it) and how far along.
float nearestOnSegment(const SegmentGeom& s, Point2D q, Point2D* at, float* along) {
  Point2D foot;
  float a = 0.0f, offset = 0.0f;
  engine::projectPointOnSegment(q, s, foot, a, offset);
  a = std::clamp(a, 0.0f, s.length);
  engine::pointAtDistanceOnSegment(s, a, *at);
  *along = a;
  return std::hypot(at->x - q.x, at->y - q.y);
}

std::vector<SegmentGeom> segmentsOf(const Item* list) {
  std::vector<SegmentGeom> out;
  for (const Item* item = list; item; item = item->next)
    if (const LineItem* line = engine::asLine(item)) out.push_back(line->geometry);
  return out;
}

float distanceToList(const std::vector<SegmentGeom>& list, Point2D q) {
  float best = 1e30f;
  for (const SegmentGeom& s : list) {
    Point2D at;
    float along;
    best = std::min(best, nearestOnSegment(s, q, &at, &along));
  }
  return best;
}

// The element nearest to q: its index and the distance along it.
size_t nearestElement(const std::vector<SegmentGeom>& ring, Point2D q, float* along) {
  size_t best = 0;
  float bestDistance = 1e30f;
  for (size_t i = 0; i < ring.size(); ++i) {
    Point2D at;
    float a;
    const float d = nearestOnSegment(ring[i], q, &at, &a);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      *along = a;
    }
  }
  return best;
}

// The part of a segment between two distances along it (lines cut exactly;
// an arc is kept whole unless the cut leaves nothing of it).
bool segmentPart(const SegmentGeom& s, float from, float to, SegmentGeom* out) {
  if (to - from < 0.005f) return false;
  if (!engine::isStraight(s)) {
    *out = s;
    return true;
  }
  Point2D a, b;
  engine::pointAtDistanceOnSegment(s, from, a);
  engine::pointAtDistanceOnSegment(s, to, b);
  *out = engine::straightSegment(a, b);
  return true;
}

// The run of the closed ring forward from point a to point b.
Item* ringRun(const std::vector<SegmentGeom>& ring, Point2D a, Point2D b) {
  float alongA = 0.0f, alongB = 0.0f;
  const size_t ia = nearestElement(ring, a, &alongA);
  const size_t ib = nearestElement(ring, b, &alongB);
  Item* list = nullptr;
  auto append = [&list](const SegmentGeom& g) {
    LineItem* line = engine::makeLine(g.start, g.end);
    line->geometry = g;
    line->typeCode = 1;
    engine::appendItem(&list, line);
  };
  SegmentGeom part;
  if (ia == ib && alongB > alongA) {
    if (segmentPart(ring[ia], alongA, alongB, &part)) append(part);
    return list;
  }
  if (segmentPart(ring[ia], alongA, ring[ia].length, &part)) append(part);
  for (size_t i = (ia + 1) % ring.size(); i != ib; i = (i + 1) % ring.size()) append(ring[i]);
  if (segmentPart(ring[ib], 0.0f, alongB, &part)) append(part);
  return list;
}

}  // namespace

void addFlapTabCandidate(SceneDesign* design, Face* face, const Item* outline, int32_t* count,
                         SnapCandidate* table) {
  if (!design || !face || face->curveCount != 0) return;
  const Fold* hinge = nullptr;
  int borders = 0;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->face1 == face || fold->face2 == face) {
      hinge = fold;
      ++borders;
    }
  if (borders != 1) return;
  const std::vector<SegmentGeom> hingeLine = segmentsOf(hinge->lineItems);
  for (int32_t i = 0; i < *count; ++i) {
    const SnapCandidate& c = table[i];
    if (c.face != face || c.kind != kSnapHookOrHole) continue;
    if (distanceToList(hingeLine, c.position) > 0.9f * design->caliper + c.depth ||
        std::fabs(dot(c.direction, hinge->direction)) <= 0.999f)
      return;
  }
  Item* merged = engine::copyItemList(outline);
  engine::mergeContinuingItems(merged, 0.005f, 0);
  const std::vector<SegmentGeom> ring = segmentsOf(merged);
  engine::freeItemList(&merged);
  if (ring.empty()) return;
  // Which way the outline runs along the fold: the free outline runs on
  // from the fold's far end round the flap back to its near end.
  float along = 0.0f;
  const size_t at = nearestElement(ring, hinge->middle, &along);
  Point2D tangent;
  engine::tangentAtDistance(ring[at], along, tangent);
  const Point2D run{hinge->end.x - hinge->start.x, hinge->end.y - hinge->start.y};
  const bool forward = dot(tangent, run) > 0.0f;
  const Point2D a = forward ? hinge->end : hinge->start;
  const Point2D b = forward ? hinge->start : hinge->end;
  Item* flap = ringRun(ring, a, b);
  const float base = std::hypot(b.x - a.x, b.y - a.y);
  if (!flap || base < 0.005f) {
    engine::freeItemList(&flap);
    return;
  }
  const Point2D d{(b.x - a.x) / base, (b.y - a.y) / base};
  TabMeasure tab;
  if (!measureTabOutline(design, &flap, d, false, 0, 5.005f, 0.995f, &tab)) return;
  // In the frame of the fold line the flap runs from (base, 0) to (0, 0).
  engine::BoundingBox box;
  for (const Item* item = flap; item; item = item->next) {
    engine::BoundingBox b1;
    engine::itemBox(item, &b1);
    box.xmin = std::min(box.xmin, b1.xmin);
    box.xmax = std::max(box.xmax, b1.xmax);
    box.ymin = std::min(box.ymin, b1.ymin);
    box.ymax = std::max(box.ymax, b1.ymax);
  }
  bool fits = box.xmax - box.xmin <= base + 10.01f && box.ymax - box.ymin <= 60.0f;
  if (fits) {
    std::vector<SegmentGeom> own = segmentsOf(flap), mirrored;
    // Mirrored across the perpendicular bisector of the base (x = width / 2);
    // an arc keeps its radius and turns the other way.
    for (SegmentGeom g : own) {
      g.start.x = tab.width - g.start.x;
      g.end.x = tab.width - g.end.x;
      g.centre.x = tab.width - g.centre.x;
      g.sweep = -g.sweep;
      mirrored.push_back(g);
    }
    for (size_t i = 0; i < own.size() && fits; ++i) {
      Point2D middle;
      engine::pointAtDistanceOnSegment(own[i], own[i].length / 2.0f, middle);
      fits = distanceToList(mirrored, own[i].start) <= 0.05f && distanceToList(mirrored, middle) <= 0.05f;
    }
  }
  engine::freeItemList(&flap);
  if (!fits) return;
  SnapCandidate& out = table[*count];
  out = SnapCandidate{};
  out.design = design;
  out.face = face;
  out.kind = kSnapOutlineTab;
  out.width = out.width2 = tab.width;
  out.depth = tab.depth;
  out.position = tab.position;
  out.direction = tab.direction;
  engine::Point3D normal;
  mapFacePointToWorld(design, face, tab.position, &out.centre, &normal);
  ++*count;
}

void dropTabsOverNotches(SnapCandidate* table, int32_t first, int32_t* count) {
  int32_t i = first;
  while (i < *count) {
    bool spoilt = false;
    if (table[i].kind == kSnapOutlineTab)
      for (int32_t j = first; j < *count && !spoilt; ++j)
        spoilt = j != i && notchSpoilsTab(table[i], table[j]);
    if (!spoilt) {
      ++i;
      continue;
    }
    std::copy(table + i + 1, table + *count, table + i);
    --*count;
  }
}

}  // namespace fold
