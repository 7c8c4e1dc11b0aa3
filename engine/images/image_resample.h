#pragma once
// A picture resampled to another number of pixels by nearest pixel, for
// pictures shown smaller than they were stored.
#include <cstdint>

namespace engine {

struct ImageItem;

// A new image item of columns x rows pixels showing the source's decoded
// picture (pixel format, palette and photometric kept) over the same
// corners, with the source's number, type, placement, tone factor, source
// window and a copy of its name. Null for a source without its rows (one
// held only as compressed bytes that were not decoded), an unsupported bit
// width or a size the picture limits refuse.
ImageItem* resampleRasterImage(const ImageItem& source, int32_t columns, int32_t rows);

}  // namespace engine
