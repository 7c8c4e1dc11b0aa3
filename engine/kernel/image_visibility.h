#pragma once
// Which part of a picture lies over a design's region: grid lines across the
// picture (rows and columns, mapped through its corners) are kept where they
// run inside the closed outlines of the design's items, and the first and
// last rows and columns kept, widened by two, give the rectangle the caller
// crops the picture to.
#include <cstdint>

namespace engine {

struct ImageItem;
struct ImageMappingFrame;
struct Item;
struct ItemTreeNode;

// What visibleImageRange found.
inline constexpr int kImageWhollyVisible = 0;
inline constexpr int kImagePartlyVisible = 1;  // only the rectangle given back
inline constexpr int kImageNotVisible = 2;

// The rows rowStart..rowEnd and columns columnStart..columnEnd of the picture
// that lie over the region of the design node's items; 0 when the whole
// picture does, 1 when only that rectangle does, 2 when none of it does.
int visibleImageRange(ItemTreeNode* design, const ImageItem& image, int32_t& rowStart, int32_t& columnStart,
                      int32_t& rowEnd, int32_t& columnEnd);

// The first and last grid index (rows when `rows`, else columns, of n) whose
// grid line runs inside the region at `step`, refined to single indices and
// widened by two within 0..n. start > end when no line runs inside.
void visibleIndexRange(const ImageMappingFrame& frame, const Item* region, bool rows, int32_t n, int32_t step,
                       int32_t& start, int32_t& end);

}  // namespace engine
