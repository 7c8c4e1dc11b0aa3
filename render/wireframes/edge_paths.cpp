/*
 * Makes the records of edge paths, sorts linked point lists and finds where a line meets a face's
 * outline. The three jobs are independent and share no state. Sorting works on an array of
 * pointers and only relinks the records, so pointers to them stay valid. Clipping is done in the
 * face's own plane, with a tolerance pass over the outline's start points when nothing is crossed.
 */
#include "render/wireframes/edge_paths.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "render/state/comb_sort.h"
#include "render/state/render_state.h"

namespace render {

namespace {

constexpr std::size_t kReverseFirstAbove = 10;
// Start value for the range: the first position found replaces it, and a minimum above the maximum
// tells a caller that nothing was found.
constexpr float kNoRange = 1e10f;

}  // namespace

fold::EdgePathNode* newline3d() {
  // The nothrow form gives null instead of an exception, so callers must test the result.
  fold::EdgePathNode* line = new (std::nothrow) fold::EdgePathNode();
  if (!line) reportRenderStatus(kRenderOutOfMemory, __FILE__, "newline3d", __LINE__);
  return line;
}

fold::EdgePath* newpath() {
  fold::EdgePath* path = new (std::nothrow) fold::EdgePath();
  if (!path) reportRenderStatus(kRenderOutOfMemory, __FILE__, "newpath", __LINE__);
  return path;
}

bool sortPointList(fold::Scene3D* scene, PointListRecord** head, std::int32_t* count) {
  std::int32_t n = 0;
  for (const PointListRecord* r = head ? *head : nullptr; r; r = r->next) ++n;
  // Set before anything can fail, so the count is right even when false is returned.
  if (count) *count = n;
  if (!head || n < 2) return true;
  std::vector<PointListRecord*> records;
  // The array is obtained before any link is touched, which is what leaves the list whole on
  // failure.
  try {
    records.assign(static_cast<std::size_t>(n), nullptr);
  } catch (const std::bad_alloc&) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "sortPointList", __LINE__);
    if (scene) scene->renderOutOfMemory = 1;
    return false;
  }
  std::size_t i = 0;
  for (PointListRecord* r = *head; r; r = r->next) records[i++] = r;
  if (records.size() > kReverseFirstAbove && records.front()->key > records.back()->key)
    std::reverse(records.begin(), records.end());
  (void)combSortFibonacci(records.data(), records.size(),
                          [](const PointListRecord* a, const PointListRecord* b) { return a->key < b->key; });
  for (std::size_t k = 0; k + 1 < records.size(); ++k) records[k]->next = records[k + 1];
  // The new last record still has its old link. With keys 3, 1, 2 the record of 3 ends up last
  // while pointing at 1, and without this the list would loop.
  records.back()->next = nullptr;
  *head = records.front();
  return true;
}

int clipLineToFace(const engine::Point3D& point, const engine::Point3D& direction, const fold::Face& face,
                   float tolerance, float* minimum, float* maximum) {
  *minimum = kNoRange;
  *maximum = -kNoRange;
  engine::Point3D p, d;
  engine::inverseTransformPoint3D(point, face.frame, &p);
  engine::Frame3D inverse;
  engine::invertTransform3D(face.frame, &inverse);
  // A direction has no position, so it goes through the inverse frame as a vector, while the point
  // goes through as a point.
  engine::transformVector3D(direction, inverse, &d);
  engine::BoundingBox box;
  engine::itemListBox(face.outline, &box);
  if (engine::isBoxEmpty(box)) return 0;
  const float reach = (box.xmax - box.xmin) + (box.ymax - box.ymin);
  // Dropping z projects the line onto the face's plane, so positions are lengths in that plane. A
  // direction at right angles to the face has no length there and gives 0.
  const engine::Point2D along{d.x, d.y};
  const float unit = engine::length(along);
  if (!(unit > 0.0f)) return 0;
  const engine::Point2D u = (1.0f / unit) * along;
  const engine::Point2D centre{p.x, p.y};
  // For an outline box of 100 by 60 from the origin, the point (50, 30) and a direction along x,
  // the segment runs from x = -110 to 210. It crosses at 0 and 100, giving the range -50 to 50.
  const engine::ItemPtrOf<engine::LineItem> line(engine::makeLine(centre - reach * u, centre + reach * u));
  if (!line) return 0;
  bool hit = false;
  for (const engine::Item* item = face.outline; item; item = item->next) {
    engine::CurveHit hits[engine::kMaxCurveHits];
    std::int16_t count = 0;
    (void)engine::intersectItems(*line, *item, count, hits);
    for (int k = 0; k < count; ++k) {
      const float at = engine::dot(hits[k].point - centre, u);
      *minimum = std::min(*minimum, at);
      *maximum = std::max(*maximum, at);
      hit = true;
    }
  }
  if (hit) return 1;
  if (tolerance > 0.0f) {
    bool near = false;
    for (const engine::Item* item = face.outline; item; item = item->next) {
      const engine::Point2D q = engine::itemStartPointValue(item) - centre;
      // As u has length 1, the cross product is the distance of the start point from the line.
      if (std::fabs(engine::cross(u, q)) > tolerance) continue;
      const float at = engine::dot(q, u);
      *minimum = std::min(*minimum, at);
      *maximum = std::max(*maximum, at);
      near = true;
    }
    if (near) return 2;
  }
  *minimum = kNoRange;
  *maximum = -kNoRange;
  return 0;
}

}  // namespace render
