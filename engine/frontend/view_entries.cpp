/*
 * Computes how a design is placed in a window. Zooming asks for the extents, rejects unusable
 * boxes, widens what is left by the margin and writes a centred, uniform scale into the device
 * area. A view without extents can take the plain unit transform instead.
 */
#include "engine/frontend/view_entries.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_lock.h"
#include "engine/base/transform2d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_plot.h"

namespace engine {

namespace {

// Below this a box side counts as no extent.
constexpr float kNoExtent = 0.005f;

}  // namespace

bool usableViewBox(const BoundingBox& box) {
  return std::isfinite(box.xmin) && std::isfinite(box.xmax) && std::isfinite(box.ymin) && std::isfinite(box.ymax) &&
         box.xmax >= box.xmin && box.ymax >= box.ymin && std::fabs(box.xmin) < 1e9f && std::fabs(box.xmax) < 1e9f &&
         std::fabs(box.ymin) < 1e9f && std::fabs(box.ymax) < 1e9f;
}

// The caller's box is written only on success, so a false answer leaves it as it was.
bool engineGetViewExtents(EngineContext* workspace, EngineView* view, BoundingBox* box) {
  if (!workspace || !view || !box || !workspace->currentSection.section) return false;
  EngineLockGuard lock(engineLock());
  BoundingBox found{};
  plotExtentsBox(workspace->currentSection, &view->filter, true, identityTransform(), &found);
  if (!usableViewBox(found)) return false;
  *box = found;
  return true;
}

void fitViewToBox(EngineContext* /*workspace*/, DeviceArea* area, float xmin, float xmax, float ymin, float ymax) {
  if (!area) return;
  const float bw = xmax - xmin, bh = ymax - ymin;
  // Written as negated comparisons so that a NaN side also counts as no extent.
  if (!(bw > kNoExtent) && !(bh > kNoExtent)) return;
  const float plotWidth = static_cast<float>(std::max(area->width, 1)) * kPlotUnitsPerPixel;
  const float plotHeight = static_cast<float>(std::max(area->height, 1)) * kPlotUnitsPerPixel;
  // The smaller ratio wins so both sides fit, and the lower bound on each side avoids dividing by
  // zero for a purely horizontal or vertical design. With 100 x 100 pixels (29 x 29 plot units)
  // and a box from 0,0 to 10,5, the ratios are 2.9 and 5.8, so the scale is 2.9, tx 0 and ty 7.25.
  const float scale = std::min(plotWidth / std::max(bw, kNoExtent), plotHeight / std::max(bh, kNoExtent));
  area->m11 = scale;
  area->m12 = 0.0f;
  area->m21 = 0.0f;
  area->m22 = scale;
  area->tx = plotWidth / 2 - scale * (xmin + xmax) / 2;
  area->ty = plotHeight / 2 - scale * (ymin + ymax) / 2;
}

bool engineZoomToExtents(EngineContext* workspace, EngineView* view, DeviceArea* area, float marginPercent) {
  BoundingBox box{};
  if (!area || !engineGetViewExtents(workspace, view, &box)) return false;
  // Dividing by 200 gives each side half the margin: 10 percent on a box 100 wide adds 5 left and
  // 5 right. A negative margin counts as 0.
  const float grow = std::max(0.0f, marginPercent) / 200.0f;
  const float dx = (box.xmax - box.xmin) * grow, dy = (box.ymax - box.ymin) * grow;
  fitViewToBox(workspace, area, box.xmin - dx, box.xmax + dx, box.ymin - dy, box.ymax + dy);
  return true;
}

void fitScaleForView(DeviceArea* area) {
  if (!area) return;
  area->m11 = 1.0f;
  area->m12 = 0.0f;
  area->m21 = 0.0f;
  area->m22 = 1.0f;
  area->tx = 0.0f;
  area->ty = 0.0f;
}

}  // namespace engine
