#pragma once
// Texture pixel data and texture sizes: the rules that choose how many
// texture pixels a picture gets (the scene's texture quality, the draw
// target and the driver's largest texture; sides are powers of two), the
// default pixel size of a picture, the pixel size a design side's print is
// rasterised at, the resampling of a picture's 24-bit pixels to a texture
// size, a copy of an image item that carries other pixels, and the block
// the 3D view's background picture is drawn from.
//
// Pixel blocks are 3 bytes a pixel (red, green, blue), row after row from
// source row 0, without padding. Blocks made here are the caller's
// (std::vector); TexturePixels may instead point into the picture's own
// buffer, which then stays the picture's.
//
// Pixel sizes are the edge of one texture pixel in design units: 0 takes the
// picture's default pixel size from the quality, kOwnPixelCount keeps the
// picture's pixel count (each side rounded down to a power of two).
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"

namespace engine {
struct ImageItem;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

inline constexpr float kOwnPixelCount = -2.0f;
// The draw target of the on-screen 3D view, which may take larger textures.
inline constexpr std::int32_t kOnScreenView = 1;

// The smallest power of two not below the value, at least 4; the largest
// power of two not above it, at least 256.
std::int32_t roundUpToPowerOfTwo(float value);
std::int32_t roundDownToPowerOfTwo(float value);

// The largest texture side at a quality level for a draw target, never
// above the driver's largest texture (maxTexture): 1,024 up to level 2,
// 2,048 at level 3, 4,096 above; a limit below 4,096 doubles for the
// on-screen view from level 2; level 4 and above take maxTexture.
std::int32_t textureSideLimit(std::int32_t quality, std::int32_t sizeClass, std::int32_t maxTexture);

// The larger side of the box (or of the item's box) over 800, 1,100, 1,900
// or 2,600 pixels at quality levels 1 or less, 2, 3 and above.
float defaultTexelSizeForBox(const engine::BoundingBox& box, std::int32_t quality);
float defaultTexelSize(const engine::ImageItem* image, std::int32_t quality);

// The picture's 24-bit pixels (colour model 4) resampled to rows x columns
// by nearest pixel (integer steps); empty for no picture, a picture without
// 24-bit pixels, a size that is not positive, or no memory (status 1).
std::vector<std::uint8_t> getImageItemData1(const engine::ImageItem* image, std::int32_t rows,
                                            std::int32_t columns);

// The pixels of a 24-bit picture at its texture size.
struct TexturePixels {
  const std::uint8_t* data = nullptr;  // null when nothing could be made
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  bool isNew = false;              // data is `block`, else the picture's own buffer
  std::vector<std::uint8_t> block;
};
// The texture size from the pixel size (placed width and height over it,
// rounded to a power of two up, and capped by the scene's side limit; with
// kOwnPixelCount the picture's sides rounded down); the picture's own
// buffer when that is its size (not with kOwnPixelCount), else a
// resampled block. No scene: no limit.
TexturePixels getImageItemData(const fold::Scene3D* scene, std::int32_t sizeClass, float pixelSize,
                               const engine::ImageItem* image);

// A copy of the item that carries the given width x height 24-bit pixels
// (copied): colour model 4, 3 x width bytes a row, no stored file bytes, no
// shared picture. The source is unchanged. Null for bad input.
engine::ImageItem* newImageItemWithPixels(const engine::ImageItem* image, std::int32_t height,
                                          std::int32_t width, const std::uint8_t* pixels);

// The pixel size a side's print is rasterised at. `picture` is the picture
// that covers the face with the largest print of the side (null: the side
// has none, result 0); `designBox` the design's outline box. A small picture
// (fewer than 1,100 pixels across and up) at quality 1 or less that is not a
// linked file is used at its own pixel size (ownResolution true); else the
// design's extent is shared out within the quality's pixel budget.
float getSidePixelSize(const engine::ImageItem* picture, const engine::BoundingBox& designBox,
                       std::int32_t quality, bool* ownResolution);
// The same rule for a side known to have print: `picture` is the picture
// covering the largest print's face, or null when that print is artwork
// (then the design's extent is shared out within the budget).
float printPixelSize(const engine::ImageItem* picture, const engine::BoundingBox& designBox, std::int32_t quality,
                     bool* ownResolution);

// The background picture's placement in the view: value 1 the vertical
// offset with flipped rows, value 2 one minus the vertical offset
// otherwise, value 3 the horizontal offset (0 centres the picture); offsets
// are fractions of the view's height and width.
using BackgroundPlacement = float[4];
// rows x columns pixels of the background picture scaled to the view's
// height; pixels that fall outside the picture take the background colour
// (0x00BBGGRR). Empty for no picture or sizes that are not positive.
std::vector<std::uint8_t> sampleBackgroundPicture(const engine::ImageItem* image, std::int32_t viewWidth,
                                                  std::int32_t columns, std::int32_t viewHeight,
                                                  std::int32_t rows, std::uint32_t backgroundColour,
                                                  bool flipRows, const BackgroundPlacement placement);

}  // namespace render
