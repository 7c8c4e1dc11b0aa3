/*
 * Fits a drawing's box into a picture measured in pixels and merges renders of equal size into one
 * RGBA buffer. The scales from fitPictureScales are meant for fitTransformToPicture, which applies
 * them and then centres the box. When merging, rgbPicture loads and checks each render first,
 * because pixelAt does no bounds checks. Nothing is kept between calls.
 */
#include "engine/images/view_picture.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/transform.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"

namespace engine {

namespace {

constexpr float kMaxScale = 10000.0f;

// 101 pixels, no margin and an extent of 50 give (101 - 1) / 50 = 2. A flat extent gives kMaxScale
// instead of a division by almost zero.
float axisScale(float pixels, float extent, float margin) {
  return extent > kPointTolerance ? (pixels - 2 * margin - 1) / extent : kMaxScale;
}

// A picture of RGB rows with the given size, its pixels loaded.
const ImagePixels* rgbPicture(ImageItem* image, int32_t width, int32_t height) {
  // The load status is dropped because a failed load shows up in the checks below. The returned
  // pointer is borrowed from the item.
  if (!image || !image->pixels) return nullptr;
  platform::StatusWord ignored;
  loadImagePixels(*image, ignored);
  const ImagePixels* p = image->pixels.get();
  if (p->colourModel != 4 || p->width != width || p->height != height ||
      static_cast<int64_t>(p->pixels.size()) < fullPixelBytes(*p))
    return nullptr;
  return p;
}

const uint8_t* pixelAt(const ImagePixels& p, int32_t r, int32_t x) {
  return p.pixels.data() + static_cast<size_t>(r) * static_cast<size_t>(p.bytesPerRow) + 3 * static_cast<size_t>(x);
}

// Derives alpha from the smallest channel difference k between two renders. Equal pixels stay
// opaque; white against black gives k = 255 and alpha 0. With 200 and 72 in all channels, k = 128,
// l = 64, alpha = 149 and the colour becomes 136.
void blendPixel(const uint8_t* a, const uint8_t* b, uint8_t* out) {
  int k = 255;
  for (int i = 0; i < 3; ++i) k = std::min(k, std::abs(a[i] - b[i]));
  const int l = k * k / 255;
  const int alpha = 255 - (l + 2 * k) / 3;
  for (int i = 0; i < 3; ++i) out[i] = alpha > 3 ? static_cast<uint8_t>(std::max(a[i] - l, 0)) : 255;
  out[3] = static_cast<uint8_t>(alpha);
}

}  // namespace

PictureScales fitPictureScales(float width, float height, const BoundingBox& box, float margin, bool independent) {
  const float bw = box.xmax - box.xmin;
  const float bh = box.ymax - box.ymin;
  const float sx = axisScale(width, bw, margin);
  const float sy = axisScale(height, bh, margin);
  if (independent) return {sx, sy};
  float s = 0.0f;
  // The smaller scale normally wins, but the larger is taken if the box overshoots only by about a
  // pixel on the picture's shorter side. For 101 x 201 pixels, no margin and a box of 50 x 99.5,
  // sx = 2 and sy = 2.01; 102 / 50 = 2.04 exceeds sy, so sy is used.
  if (sx < sy)
    s = (bw > kPointTolerance && (width + 1 - 2 * margin) / bw > sy && width < height) ? sy : sx;
  else
    s = (bh > kPointTolerance && (height - 2 * margin) / bh > sx && height < width) ? sx : sy;
  s = std::min(s, kMaxScale);
  return {s, s};
}

void fitTransformToPicture(Transform2D& t, const BoundingBox& box, float width, float height, PictureScales scales) {
  Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  Point2D kept;
  // The centre must be taken back through the old transform before the scales change it; the shift
  // below then moves its new position to the picture's middle.
  untransformPoint(centre, t, kept);
  t.a *= scales.x;
  t.b *= scales.x;
  t.c *= scales.y;
  t.d *= scales.y;
  Point2D placed;
  transformPoint(kept, t, placed);
  t.ox += width / 2 - placed.x - 0.5f;
  t.oy += height / 2 - placed.y + 0.5f;
}

float pictureLineWidthFactor(int32_t width, int32_t height) {
  const int32_t larger = std::max(width, height);
  return larger >= 1200 ? static_cast<float>(larger) * 0.35277778f / 266.7f : 0.0f;
}

int32_t plotOutputKindForMode(int32_t mode) {
  switch (mode) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 6;
    default: return 7;
  }
}

bool combineTransparentRenders(ImageItem& first, ImageItem* second, ImageItem* overlay, bool opaque,
                               std::vector<uint8_t>& rgba) {
  rgba.clear();
  const ImagePixels* a = rgbPicture(&first, first.columns, first.rows);
  if (!a) return false;
  const int32_t w = a->width, h = a->height;
  const ImagePixels* b = opaque ? nullptr : rgbPicture(second, w, h);
  if (!opaque && !b) return false;
  // The overlay is optional: a missing one, or one of another size, is skipped without failing.
  const ImagePixels* over = rgbPicture(overlay, w, h);
  rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int32_t r = 0; r < h; ++r) {
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* out = rgba.data() + (static_cast<size_t>(r) * w + x) * 4;
      const uint8_t* p = pixelAt(*a, r, x);
      if (b) {
        blendPixel(p, pixelAt(*b, r, x), out);
      } else {
        std::copy(p, p + 3, out);
        out[3] = 255;
      }
      if (!over) continue;
      const uint8_t* o = pixelAt(*over, r, x);
      // Pure white counts as empty overlay; even 254 in one channel replaces the pixel and makes
      // it opaque.
      if (o[0] == 255 && o[1] == 255 && o[2] == 255) continue;
      std::copy(o, o + 3, out);
      out[3] = 255;
    }
  }
  return true;
}

}  // namespace engine
