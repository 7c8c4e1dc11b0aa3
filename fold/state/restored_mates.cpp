/*
 * Rebuilds what a restored scene derives rather than reads: the point path of a glue mate, the
 * placement of copy group leaders and the gusset closures. The path is worked out from the mate's
 * own chain and its face's outline, and the mate owns the result. The two scene walks follow the
 * design list and return how many designs they acted on, giving 0 when there is no workspace or
 * scene.
 */
#include "fold/state/restored_mates.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_services.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solver/placement_passes.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr int16_t kGlueKind = 2;
constexpr int kPathGroup = 4;

// The middle of the box round the outline's end points.
bool outlineMiddle(const Item* outline, Point2D* middle) {
  // Lets the first point seed both corners, so the zeros they start with never stretch the box
  // towards the origin.
  bool any = false;
  Point2D low{0.0f, 0.0f}, high{0.0f, 0.0f};
  for (const Item* item = outline; item; item = item->next) {
    Point2D ends[2];
    if (!engine::itemEndPoints(item, &ends[0], &ends[1])) continue;
    for (const Point2D& p : ends) {
      if (!any) low = high = p;
      low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y)};
      high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y)};
      any = true;
    }
  }
  // Without an end point the caller's value stays untouched and only the result tells it so.
  if (any) *middle = {0.5f * (low.x + high.x), 0.5f * (low.y + high.y)};
  return any;
}

}  // namespace

bool prepareGlueMate(engine::EngineContext* /*workspace*/, SceneDesign* /*design*/, Mate* mate) {
  if (!mate) return false;
  // The old path and bead buffers go before the tests below, so a mate that is turned down is left
  // with no stale path and a count of 0.
  freeBuffer(&mate->path);
  freeBuffer(&mate->beadPositions);
  freeBuffer(&mate->beadNormals);
  mate->pathCount = 0;
  if (mate->kind != kGlueKind || !mate->face || !mate->items) return false;
  engine::ItemListPtr chain = engine::copyItemListPtr(mate->items);
  // The arcs are cut in a copy, which leaves the mate's own element chain with its arcs.
  tessellateArcs(chain.head(), 0.0f);
  Point2D middle{0.0f, 0.0f};
  const bool hasMiddle = outlineMiddle(mate->face->outline, &middle);
  const float width = mate->width > 0.0f ? mate->width : kDefaultGluePathWidth;
  // Each piece gives its start, the last also its end, with the piece's
  // normal turned towards the face's middle; pieces of no length give none.
  std::vector<Point2D> points;
  const auto group = [&](Point2D p, Point2D normal) {
    for (int j = 0; j < kPathGroup; ++j) {
      // With the width 1.8 the four points lie 0, 0.6, 1.2 and 1.8 along the normal.
      const float t = width * static_cast<float>(j) / static_cast<float>(kPathGroup - 1);
      points.push_back({p.x + normal.x * t, p.y + normal.y * t});
    }
  };
  Point2D lastEnd{0.0f, 0.0f}, lastNormal{0.0f, 0.0f};
  for (const Item* item = chain.get(); item; item = item->next) {
    Point2D start, end;
    if (!engine::itemEndPoints(item, &start, &end)) continue;
    const float dx = end.x - start.x, dy = end.y - start.y;
    const float length = engine::hypotLength(end - start);
    // Written as a negated test so that a NaN length is skipped too; the divisions below need a
    // length above zero.
    if (!(length > 0.0f)) continue;
    Point2D normal{-dy / length, dx / length};
    const Point2D mid{0.5f * (start.x + end.x), 0.5f * (start.y + end.y)};
    // A negative dot product means the normal points away from the middle. A piece from (0, 0) to
    // (10, 0) has the normal (0, 1); with the middle at (5, -4) the product is -4, so it becomes
    // (0, -1).
    if (hasMiddle && normal.x * (middle.x - mid.x) + normal.y * (middle.y - mid.y) < 0.0f)
      normal = {-normal.x, -normal.y};
    group(start, normal);
    lastEnd = end;
    lastNormal = normal;
  }
  // Pieces share their joints, so n usable pieces give n + 1 groups, or 4(n + 1) points. The
  // closing group reuses the last piece's normal.
  if (!points.empty()) group(lastEnd, lastNormal);
  chain.reset();
  if (points.empty()) return false;
  mate->path = newArray<Point2D>(points.size());
  for (size_t i = 0; i < points.size(); ++i) mate->path[i] = points[i];
  mate->pathCount = static_cast<int32_t>(points.size());
  return true;
}

int32_t refreshDesignGroups(engine::EngineContext* workspace) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  int32_t refreshed = 0;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    if (d->state[kStateHidden] != 0 || d->state[kStateCopyGroup] <= 0 || d->state[kStateCopyIndex] != 0)
      continue;
    refreshDesignPlacement(workspace, d);
    ++refreshed;
  }
  return refreshed;
}

int32_t reerectStyledDesigns(engine::EngineContext* workspace) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  int32_t erected = 0;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    const ClosureStyles& styles = closureStylesOf(d);
    // The gusset pointer decides only when the styles bring no test of their own.
    const bool styled = styles.hasGussetRecord ? styles.hasGussetRecord(d) : d->gusset != nullptr;
    if (styled && styles.erectGussetStyle && styles.erectGussetStyle(workspace, d, false) > 0) ++erected;
  }
  return erected;
}

}  // namespace fold
