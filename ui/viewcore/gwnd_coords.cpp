// Coordinate conversions of the graphics window. Design to pixel:
//   x = (m11*x + m12*y + tx) / 0.29, y = height - (m21*x + m22*y + ty) / 0.29
// and back through the inverse matrix. Lengths are taken along x only, so a
// transform with different x and y scales gives x-based lengths.
#include <cmath>

#include "ui/viewcore/gwnd.h"

namespace {

constexpr float kUnit = engine::kPlotUnitsPerPixel;
// The single-precision factor widened, as the double conversions use it.
constexpr double kUnitD = static_cast<double>(engine::kPlotUnitsPerPixel);

}  // namespace

CCoord CGWnd::DesignToDevice(const CCoord& design) {
  refreshProjection();
  const engine::DeviceArea& a = deviceArea_;
  CCoord out;
  out.x = (a.m11 * design.x + a.m12 * design.y + a.tx) / kUnit;
  out.y = static_cast<float>(a.height) - (a.m21 * design.x + a.m22 * design.y + a.ty) / kUnit;
  return out;
}

CCoord CGWnd::DeviceToDesign(const CCoord& pixel) {
  refreshProjection();
  const engine::DeviceArea& a = deviceArea_;
  const float px = pixel.x * kUnit - a.tx;
  const float py = (static_cast<float>(a.height) - pixel.y) * kUnit - a.ty;
  const float det = a.m11 * a.m22 - a.m21 * a.m12;
  CCoord out;
  out.x = (a.m22 * px - a.m12 * py) / det;
  out.y = (a.m11 * py - a.m21 * px) / det;
  return out;
}

void CGWnd::DesignToDeviceD(double x, double y, double& outX, double& outY) {
  refreshProjection();
  const engine::DeviceArea& a = deviceArea_;
  outX = (a.m11 * x + a.m12 * y + a.tx) / kUnitD;
  outY = a.height - (a.m21 * x + a.m22 * y + a.ty) / kUnitD;
}

void CGWnd::DeviceToDesignD(double x, double y, double& outX, double& outY) {
  refreshProjection();
  const engine::DeviceArea& a = deviceArea_;
  const double px = x * kUnitD - a.tx;
  const double py = (a.height - y) * kUnitD - a.ty;
  const double det = static_cast<double>(a.m11) * a.m22 - static_cast<double>(a.m21) * a.m12;
  outX = (a.m22 * px - a.m12 * py) / det;
  outY = (a.m11 * py - a.m21 * px) / det;
}

double CGWnd::DesignLengthToDeviceD(double length) {
  double x1 = 0, y1 = 0, x0 = 0, y0 = 0;
  DesignToDeviceD(length, 0, x1, y1);
  DesignToDeviceD(0, 0, x0, y0);
  return x1 - x0;
}

float CGWnd::DesignLengthToDevice(float length) { return static_cast<float>(DesignLengthToDeviceD(length)); }

double CGWnd::DeviceLengthToDesignD(double pixels) {
  double x1 = 0, y1 = 0, x0 = 0, y0 = 0;
  DeviceToDesignD(pixels, 0, x1, y1);
  DeviceToDesignD(0, 0, x0, y0);
  return x1 - x0;
}

float CGWnd::DeviceLengthToDesign(float pixels) { return static_cast<float>(DeviceLengthToDesignD(pixels)); }

CRect CGWnd::DesignRectToDevice(const CFRect& rect) {
  const CCoord a = DesignToDevice(CCoord(rect.x1, rect.y1));
  const CCoord b = DesignToDevice(CCoord(rect.x2, rect.y2));
  return CRect(static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
               static_cast<int>(std::ceil(b.x)), static_cast<int>(std::ceil(b.y)));
}
