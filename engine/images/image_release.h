#pragma once
// Pictures made from a caller's pixels and the releases of picture data
// that must leave alone what the 3D scene or a pinned registry entry still
// shows. This edition has no 3D scene, so no picture is ever in use by one.
#include <cstdint>

namespace engine {

struct ImageItem;
struct ImagePixels;

// A 24-bit RGB picture (colour model 4, photometric 2, 100 dpi, corners from
// size) of width x height rows of 3 x width bytes, row 0 at the top, with
// its pixels valid. The rows are copied: the caller keeps its data. Null for
// null data or a size the image code cannot hold.
ImageItem* wrapRgbPixels(int32_t width, int32_t height, const uint8_t* data);

// Whether a picture of the current 3D scene shows these pixels (never here).
bool isImageUsedBy3DScene(const ImagePixels& image);
// Frees the picture's data unless the 3D scene shows them.
void freeImageUnlessUsed(ImagePixels& image);
// As freeImageUnlessUsed, and nothing either while the entry is pinned.
void releaseImageIfUnused(ImagePixels& image);
// Frees an image item with its picture: while other items still use its
// registry entry only the item's use is dropped; otherwise the entry leaves
// the registry and its data are freed. The reference is cleared.
void freeImageItemAndData(ImageItem*& image);

}  // namespace engine
