#pragma once
// The arithmetic of pictures of views: fitting a box of design coordinates
// into a picture of W x H pixels, the line-width factor of large pictures,
// the plot output kind of a finishing mode, and the combination of two
// renders on different backgrounds into one picture with transparency.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"

namespace engine {

struct ImageItem;

// The x and y scales that fit a box into W x H pixels with a margin m:
// sx = (W - 2m - 1) / box width (10,000 for a width of at most 0.005), sy
// likewise. With independent scales they stay apart; otherwise one scale
// serves both (the larger of the two where the picture's shape allows it,
// never above 10,000).
struct PictureScales {
  float x = 1.0f;
  float y = 1.0f;
};
PictureScales fitPictureScales(float width, float height, const BoundingBox& box, float margin, bool independent);

// Scales the transform's x row (a, b) and y row (c, d) and shifts it so
// that the box's centre (given in the unscaled transform's coordinates)
// lands on the picture's centre, less 0.5 in x and plus 0.5 in y.
void fitTransformToPicture(Transform2D& transform, const BoundingBox& box, float width, float height,
                           PictureScales scales);

// The line-width factor while a picture is drawn: larger side x 0.35277778
// / 266.7 when the larger side is at least 1,200 pixels, else 0.
float pictureLineWidthFactor(int32_t width, int32_t height);

// The plot output kind of a finishing mode: 1 gives 4 (JPEG), 2 gives 5
// (PNG), 3 gives 6, any other 7.
int32_t plotOutputKindForMode(int32_t mode);

// Red, green, blue and alpha of width x height pixels from a render on
// 0xFEFFFF (`first`) and, unless opaque, one on 0x010000 (`second`); where
// the overlay's pixel is not pure white it wins with alpha 255. False (out
// empty) when a render is missing or of another size.
[[nodiscard]] bool combineTransparentRenders(ImageItem& first, ImageItem* second, ImageItem* overlay, bool opaque,
                                             std::vector<uint8_t>& rgba);

}  // namespace engine
