#pragma once
// The device area: the record a window that shows a design hands to the
// engine's plot entries. It names the window and the device context drawn
// into, the window's client size and the view transform from design
// coordinates to plot units (one pixel is 0.29 plot units):
//   pixel x = (m11*x + m12*y + tx) / 0.29
//   pixel y = height - (m21*x + m22*y + ty) / 0.29
// The engine writes the transform when it fits or zooms a view; the window
// only applies it. The fields after the pixel origin belong to the engine's
// plot entries, which read and write them.
#include <cstdint>

#include "engine/base/transform2d.h"

namespace pal {
class Dc;
}

namespace engine {

struct Item;

// Plot units of one window pixel.
inline constexpr float kPlotUnitsPerPixel = 0.29f;

struct DeviceArea {
  void* window = nullptr;  // the window drawn into (set at every draw)
  pal::Dc* dc = nullptr;   // the device context during a draw; outsideDraw() after one
  int32_t width = 1000;    // client size in pixels; the y flip uses height
  int32_t height = 1000;
  float tx = 0.0f, ty = 0.0f;
  float m11 = 1.0f, m12 = 0.0f, m21 = 0.0f, m22 = 1.0f;
  float originX = 0.0f, originY = 0.0f;  // pixel position of the design origin before a draw

  // ---- the engine's fields ----
  int16_t plotMode = 1;
  int32_t limitWidth = 1000, limitHeight = 1000;
  float limitScaleX = 10.0f, limitScaleY = 10.0f;
  Item* cachedItems = nullptr;  // items cached by the plot entries; freed with the area's owner
  // The drawing surface's origin in whole pixels, and the size value a 3D
  // draw checks: when it is not above 0 the area's width and height become
  // the view's pixel size.
  int32_t surfaceOriginX = 0, surfaceOriginY = 0;
  int32_t surfaceSize = 0;
  // 0 while a drag or a slider asks the 3D views for quick pictures, 1 for
  // the final picture.
  int16_t finalPicture = 1;

  // The device context field outside a draw: all bits set.
  static pal::Dc* outsideDraw() { return reinterpret_cast<pal::Dc*>(~uintptr_t{0}); }
};

// The area's view transform as a transform record, and back.
inline Transform2D deviceAreaTransform(const DeviceArea& area) {
  return Transform2D{area.tx, area.ty, area.m11, area.m12, area.m21, area.m22};
}
inline void setDeviceAreaTransform(const Transform2D& t, DeviceArea* area) {
  area->tx = t.ox;
  area->ty = t.oy;
  area->m11 = t.a;
  area->m12 = t.b;
  area->m21 = t.c;
  area->m22 = t.d;
}

}  // namespace engine
