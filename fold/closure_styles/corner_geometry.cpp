// Corner points from the crossings of fold lines, and spurious folds of a
// corner.
#include "fold/closure_styles/corner_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

engine::SegmentGeom straightSegment(engine::Point2D a, engine::Point2D b) {
  engine::SegmentGeom s;
  s.start = a;
  s.end = b;
  s.length = engine::hypotLength(b - a);
  return s;
}

engine::Point2D nearerEnd(const Fold* f, engine::Point2D p) {
  return engine::hypotLength(f->start - p) <= engine::hypotLength(f->end - p) ? f->start : f->end;
}

// Folds and end flags are parallel arrays, so both shift together: removing slot 1 of A, B, C, D
// leaves A, C, D and a cleared fourth slot, with the count down to 3.
void removeCornerFold(FoldCorner* corner, int32_t at) {
  const int32_t n = std::min(corner->foldCount, kCornerFoldSlots);
  for (int32_t k = at; k + 1 < n; ++k) {
    corner->folds[static_cast<size_t>(k)] = corner->folds[static_cast<size_t>(k + 1)];
    corner->endFlags[static_cast<size_t>(k)] = corner->endFlags[static_cast<size_t>(k + 1)];
  }
  if (n > 0) {
    corner->folds[static_cast<size_t>(n - 1)] = nullptr;
    corner->endFlags[static_cast<size_t>(n - 1)] = 0;
  }
  corner->foldCount -= 1;
}

// The crossing of the outline items of the design's faces with the segment
// nearest to `middle`, and its face; false when none crosses.
bool nearestOutlineCrossing(const SceneDesign* design, engine::Point2D a, engine::Point2D b,
                            engine::Point2D middle, float* distance, const Face** face) {
  const engine::SegmentGeom probe = straightSegment(a, b);
  bool found = false;
  for (const Face* f = design->faces; f; f = f->nextFace)
    for (const engine::Item* item = f->outline; item; item = item->next) {
      if (item->kind != engine::ItemKind::Line) continue;
      const auto* line = static_cast<const engine::LineItem*>(item);
      engine::Point2D hit1, hit2;
      const int count = engine::intersectSegments(line->geometry, probe, hit1, hit2);
      for (int h = 0; h < count && h < 2; ++h) {
        const float d = engine::hypotLength(middle - (h == 0 ? hit1 : hit2));
        // The found test comes first so that the caller's initial distance is never compared; on
        // equal distances the earlier crossing stays.
        if (!found || d < *distance) {
          *distance = d;
          *face = f;
          found = true;
        }
      }
    }
  return found;
}

}  // namespace

void cornerPointFromFolds(FoldCorner* corner) {
  struct Weighted {
    engine::Point2D point;
    float weight;
  };
  std::vector<Weighted> kept;
  const int32_t n = std::min(corner->foldCount, kCornerFoldSlots);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) {
      const Fold* a = corner->folds[static_cast<size_t>(i)];
      const Fold* b = corner->folds[static_cast<size_t>(j)];
      if (!a || !b) continue;
      const float w = std::fabs(
          cross(engine::normalized(a->end - a->start, 0.0f), engine::normalized(b->end - b->start, 0.0f)));
      // The weight is the sine of the angle between the folds, so 0.4 shuts out pairs within about
      // 24 degrees of parallel, whose crossing would shift far for a small change in direction.
      // The negated form also rejects a NaN.
      if (!(w > 0.4f)) continue;
      engine::SegmentIntersection record;
      record.segA = straightSegment(a->start, a->end);
      record.segB = straightSegment(b->start, b->end);
      // Both segments count as endless lines, so folds that stop short of the corner still give a
      // crossing.
      record.unboundedA = 1;
      record.unboundedB = 1;
      engine::computeSegmentIntersection(record);
      if (record.count < 1) continue;
      const engine::Point2D p = record.hitA1;
      auto same = std::find_if(kept.begin(), kept.end(), [&](const Weighted& k) {
        return std::fabs(k.point.x - p.x) < engine::kPointTolerance &&
               std::fabs(k.point.y - p.y) < engine::kPointTolerance;
      });
      if (same != kept.end())
        same->weight += w;
      else
        kept.push_back({p, w});
    }
  if (kept.empty()) return;
  // Crossings at x = 0 with weight 1 and x = 10 with weight 0.5 give 5 / 1.5, about 3.33. The
  // total cannot be zero, as each kept weight exceeds 0.4.
  double x = 0.0, y = 0.0, total = 0.0;
  for (const Weighted& k : kept) {
    x += double(k.point.x) * k.weight;
    y += double(k.point.y) * k.weight;
    total += k.weight;
  }
  corner->point = {static_cast<float>(x / total), static_cast<float>(y / total)};
}

// At most one fold is dropped per call: a later find overwrites the marked slot, and removal waits
// until the loops end so that slot numbers stay valid. The doubling test then runs on the folds
// that are left.
void pruneCornerFolds(const SceneDesign* design, FoldCorner* corner, float tolerance) {
  if (corner->foldCount < 4) return;
  const engine::Point2D p = corner->point;
  const int32_t n = std::min(corner->foldCount, kCornerFoldSlots);
  int32_t drop = -1;
  for (int32_t i = 0; i < n; ++i) {
    const Fold* f = corner->folds[static_cast<size_t>(i)];
    if (!f) continue;
    engine::Point2D dirF = f->direction;
    // Turned to point from the corner towards the fold's middle, so that folds on opposite sides
    // of the corner do not count as running the same way.
    if (dot(dirF, f->middle - p) < 0.0f) dirF = {-dirF.x, -dirF.y};
    const engine::Point2D endF = nearerEnd(f, p);
    const float nF = engine::hypotLength(endF - p);
    for (int32_t j = i + 1; j < n; ++j) {
      const Fold* g = corner->folds[static_cast<size_t>(j)];
      if (!g) continue;
      engine::Point2D dirG = g->direction;
      const float before = dot(dirF, dirG);
      if (dot(dirG, g->middle - p) < 0.0f) dirG = {-dirG.x, -dirG.y};
      // For unit directions 0.98 means within about 11 degrees. The fold whose near end lies
      // farther from the corner goes; on a tie it is the later slot.
      if (before > 0.98f && dot(dirF, dirG) > 0.98f)
        drop = nF > engine::hypotLength(nearerEnd(g, p) - p) ? i : j;
    }
    // Tried only while no fold is marked. With a gap of 10 between corner and fold, the middle is
    // at 5 and the crossing must lie less than 4 from it, so between 1 and 9: an edge close to
    // either end of the gap does not count.
    if (drop < 0 && 3.0f * tolerance < nF && design) {
      const engine::Point2D m = engine::midPoint(p, endF);
      float distance = 0.0f;
      const Face* face = nullptr;
      if (nearestOutlineCrossing(design, p, endF, m, &distance, &face) && distance < 0.4f * nF &&
          face != f->face1 && face != f->face2)
        drop = i;
    }
  }
  if (drop >= 0) removeCornerFold(corner, drop);
  if (!design) return;
  const int32_t left = std::min(corner->foldCount, kCornerFoldSlots);
  for (int32_t i = 0; i < left; ++i) {
    const Fold* f = corner->folds[static_cast<size_t>(i)];
    if (!f) continue;
    const bool fromStart = engine::hypotLength(f->start - p) <= engine::hypotLength(f->end - p);
    const engine::Point2D fs = fromStart ? f->start : f->end, fe = fromStart ? f->end : f->start;
    const engine::Point2D u = engine::normalized(fe - fs, 0.0f);
    // Splits the offset into parts along and across the fold, so the tolerance is a box turned
    // with the fold, not with the axes.
    const auto near = [&](engine::Point2D q, engine::Point2D ref) {
      const engine::Point2D d = q - ref;
      return std::fabs(dot(d, u)) <= tolerance && std::fabs(cross(u, d)) <= tolerance;
    };
    for (const Fold* g = design->folds; g; g = g->nextFold) {
      if (g == f) continue;
      if (dot(g->direction, u) > 0.99f && near(g->start, fs) && near(g->end, fe)) {
        // The zero count alone marks the corner as dropped; the slots keep their fold pointers, so
        // readers must go by the count.
        corner->foldCount = 0;
        return;
      }
    }
  }
}

void foldEndOffset(const SceneDesign* design, const FoldGroup* group, const Fold* a, const Fold* b,
                   engine::Point2D* point, float* value) {
  engine::Point2D inside;
  engine::interiorPointOfSection(a->face2 ? a->face2->outlineSection : nullptr, &inside);
  const engine::Point2D corner = group->vertex;
  const engine::Point2D end =
      engine::hypotLength(b->end - corner) > engine::hypotLength(b->start - corner) ? b->end : b->start;
  // The share of half the caliper over the fold's angle: 0.5 flat on the
  // table of 0, 90, 135, 180 degrees against 0.5, 0.3, 0, 0.
  static constexpr float kGrid[4] = {0, 90, 135, 180};
  static constexpr float kShare[4] = {0.5f, 0.3f, 0, 0};
  const float degrees = std::fabs(b->angle) * 57.29578f;
  // Picks the table interval; k stops at 2 so that k + 1 stays in range. At 45 degrees t is 0.5
  // and the share 0.5 * 0.5 + 0.5 * 0.3 = 0.4, which with a caliper of 2 stores 0.4.
  const int k = degrees >= 135.0f ? 2 : degrees >= 90.0f ? 1 : 0;
  const float t = std::min(1.0f, (degrees - kGrid[k]) / (kGrid[k + 1] - kGrid[k]));
  float share = (1.0f - t) * kShare[k] + t * kShare[k + 1];
  if (b->angle < 0.0f) share = -share;
  float h = design->caliper / 2.0f;
  *value = h * share;
  const engine::Point2D across{-b->direction.y, b->direction.x};
  // The side is chosen after the value is stored, so the value's sign follows the angle alone,
  // while the point moves to the side where the inside lies.
  if (dot(across, inside - end) < 0.0f) h = -h;
  *point = {end.x + across.x * h, end.y + across.y * h};
}

void collectCrossings(const engine::Item* items, const engine::Item* item,
                      std::vector<engine::Point2D>* points) {
  if (!item || item->kind != engine::ItemKind::Line) return;
  const auto& line = static_cast<const engine::LineItem*>(item)->geometry;
  // Points already in the list on entry are compared too, so calls for several items can gather
  // into one list without repeats.
  const auto addUnique = [points](engine::Point2D p) {
    for (const engine::Point2D& q : *points)
      if (std::fabs(q.x - p.x) < engine::kPointTolerance && std::fabs(q.y - p.y) < engine::kPointTolerance)
        return;
    points->push_back(p);
  };
  for (const engine::Item* other = items; other; other = other->next) {
    if (other->kind != engine::ItemKind::Line) continue;
    engine::Point2D hit1, hit2;
    const int count =
        engine::intersectSegments(static_cast<const engine::LineItem*>(other)->geometry, line, hit1, hit2);
    if (count >= 1) addUnique(hit1);
    if (count >= 2) addUnique(hit2);
  }
}

engine::ItemListPtr insetFaceOutline(float distance, const Face* face) {
  if (!face || !face->outline) return nullptr;
  const engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
  for (engine::Item* item = copy.get(); item; item = item->next) item->typeCode = 0;
  engine::mergeContinuingItemsFlag(copy.get(), engine::kPointTolerance, 0);
  engine::ItemListPtr inset = engine::offsetListSafe(distance, 1, 1, copy.get());
  if (!inset) inset = engine::offsetListSafe(distance / 2.0f, 1, 1, copy.get());
  return inset;
}

engine::ItemListPtr shrunkFaceOutline(float distance, const Face* face) {
  if (!face || !face->outline) return nullptr;
  engine::ItemListPtr inset = insetFaceOutline(distance, face);
  const double area = std::fabs(engine::itemListSignedArea(face->outline));
  // Areas are compared without sign, so the way the outline runs does not matter. A 100 by 50
  // outline has 5000; if an offset of 2 yields 104 by 54, or 5616, it is made again with -2.
  if (inset && std::fabs(engine::itemListSignedArea(inset.get())) > area) inset = insetFaceOutline(-distance, face);
  return inset;
}

// 1.2 becomes 1 and returns 0, while -0.3 stays and returns 0.3. A return of 0 therefore means
// either a clamped value or an exact 0, and only the value itself tells which.
float clampUnit(float* value) {
  if (std::fabs(*value) > 1.0f) {
    *value = *value < 0.0f ? -1.0f : 1.0f;
    return 0.0f;
  }
  return std::fabs(*value);
}

}  // namespace fold
