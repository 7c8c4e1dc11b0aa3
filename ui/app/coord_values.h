#pragma once
// The two small value classes the user interface passes positions in: a
// point (CCoord) and a rectangle with floating edges (CFRect). Units are the
// caller's: design units for design points, pixels for window points. Both
// are framework objects so that they can live in the framework's lists.
#include <cmath>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "pal/qt_wnd/afx.h"

class CCoord : public CObject {
 public:
  float x = 0.0f;
  float y = 0.0f;

  CCoord() = default;
  CCoord(double px, double py) : x(static_cast<float>(px)), y(static_cast<float>(py)) {}
  CCoord(const CCoord& other) : CObject(), x(other.x), y(other.y) {}
  CCoord& operator=(const CCoord& other) {
    x = other.x;
    y = other.y;
    return *this;
  }
  CCoord& operator-=(const CCoord& other) {
    x -= other.x;
    y -= other.y;
    return *this;
  }
  CCoord& operator*=(float factor) {
    x *= factor;
    y *= factor;
    return *this;
  }
  float Length() const { return std::sqrt(x * x + y * y); }

  // Points made from angles and projections (defined with the shared helpers).
  static CCoord FromLineIntersection(const CCoord& a, double angleA, const CCoord& b, double angleB, int& parallel);
  static CCoord FromProjection(const CCoord& p, const CCoord& q, double angle);
  static CCoord FromDirectionNearest(const CCoord& point, double angle, double distance, const CCoord& reference);
  // The window pixel: each coordinate plus 0.5, truncated toward zero.
  void ToPoint(POINT& point) const {
    point.x = static_cast<LONG>(static_cast<int32_t>(x + 0.5f));
    point.y = static_cast<LONG>(static_cast<int32_t>(y + 0.5f));
  }
  // Rewrites the point into a local frame: origin (ox, oy) and the matrix by
  // rows (m11, m12, m21, m22). Callers supply independent axes.
  void ToLocalFrame(const float (&frame)[6]) {
    const float dx = x - frame[0], dy = y - frame[1];
    const float m11 = frame[2], m12 = frame[3], m21 = frame[4], m22 = frame[5];
    const float det = m11 * m22 - m12 * m21;
    x = (m22 * dx - m12 * dy) / det;
    y = (m11 * dy - m21 * dx) / det;
  }
};

// A rectangle with floating edges: x1 left, x2 right, y1 top (in design
// coordinates the larger y), y2 bottom. The edges are not kept ordered.
class CFRect : public CObject {
 public:
  float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

  CFRect() = default;
  // Note the argument order (x1, y1, x2, y2) differs from the field order.
  CFRect(float left, float top, float right, float bottom) : x1(left), x2(right), y1(top), y2(bottom) {}
  CFRect(const CFRect& other) : CObject(), x1(other.x1), x2(other.x2), y1(other.y1), y2(other.y2) {}
  explicit CFRect(const engine::BoundingBox& box) : x1(box.xmin), x2(box.xmax), y1(box.ymax), y2(box.ymin) {}
  CFRect& operator=(const CFRect& other) {
    x1 = other.x1;
    x2 = other.x2;
    y1 = other.y1;
    y2 = other.y2;
    return *this;
  }
  void ToBox(engine::BoundingBox& box) const {
    box.xmin = x1;
    box.xmax = x2;
    box.ymin = y2;
    box.ymax = y1;
  }
  // Scales all four edges (this rectangle too) and returns a copy.
  CFRect Scale(float factor) {
    x1 *= factor;
    x2 *= factor;
    y1 *= factor;
    y2 *= factor;
    return *this;
  }
  float Width() const { return std::fabs(x2 - x1); }
  float Height() const { return std::fabs(y1 - y2); }
  CCoord GetSize() const { return CCoord(Width(), Height()); }
};
