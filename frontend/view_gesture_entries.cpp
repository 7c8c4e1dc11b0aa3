/*
 * Zooms a device area's transform about a fixed design point and reports its scale. The point's
 * plot position is recorded before the matrix changes, and the offset is then rebuilt from it.
 */
#include "frontend/view_gesture_entries.h"

#include <cmath>

namespace engine {

namespace {

// The design point at the centre of the area's window.
void windowCentre(const DeviceArea& a, double& x, double& y) {
  // Undoes the offset, then the matrix. The division needs a nonzero determinant, which
  // engineScaleViewAbout checks before calling.
  const double px = a.width * 0.5 * kPlotUnitsPerPixel - a.tx;
  const double py = a.height * 0.5 * kPlotUnitsPerPixel - a.ty;
  const double det = static_cast<double>(a.m11) * a.m22 - static_cast<double>(a.m21) * a.m12;
  x = (a.m22 * px - a.m12 * py) / det;
  y = (a.m11 * py - a.m21 * px) / det;
}

}  // namespace

void engineScaleViewAbout(EngineContext* /*workspace*/, DeviceArea* area, double factor, const double* point) {
  if (!area || !std::isfinite(factor) || !(factor > 0.0)) return;
  const double det = static_cast<double>(area->m11) * area->m22 - static_cast<double>(area->m21) * area->m12;
  if (!std::isfinite(det) || det == 0.0) return;
  double x = 0, y = 0;
  if (point) {
    x = point[0];
    y = point[1];
  } else {
    windowCentre(*area, x, y);
  }
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  // Where the point lies in plot units now; it stays there.
  const double keepX = area->m11 * x + area->m12 * y + area->tx;
  const double keepY = area->m21 * x + area->m22 * y + area->ty;
  double m11 = area->m11 * factor, m12 = area->m12 * factor, m21 = area->m21 * factor, m22 = area->m22 * factor;
  // The length of the first column is the scale, so a turned matrix is measured correctly too.
  if (std::hypot(m11, m21) < kMinimumViewScale) {
    m11 = m22 = kMinimumViewScale;
    m12 = m21 = 0.0;
  }
  area->m11 = static_cast<float>(m11);
  area->m12 = static_cast<float>(m12);
  area->m21 = static_cast<float>(m21);
  area->m22 = static_cast<float>(m22);
  // Uses the final matrix, reset or not. With scale 1, offset 0, x = 100 and factor 2, the point
  // was at 100, so tx becomes 100 - 200 = -100.
  area->tx = static_cast<float>(keepX - (m11 * x + m12 * y));
  area->ty = static_cast<float>(keepY - (m21 * x + m22 * y));
}

float engineTransformScale(const DeviceArea* area) {
  if (!area) return 1.0f;
  return static_cast<float>(std::hypot(static_cast<double>(area->m11), static_cast<double>(area->m21)));
}

}  // namespace engine
