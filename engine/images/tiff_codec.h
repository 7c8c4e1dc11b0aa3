#pragma once
// Reading TIFF pictures. The first picture of the file is decoded through
// the TIFF library's RGBA reader, so every photometric kind the library
// knows (bilevel, grey, palette, RGB, CMYK, YCbCr, any compression it
// supports) arrives as 24-bit RGB rows (colour model 4, photometric 2).
// The size is checked against the image limits before any pixel memory is
// taken; nothing beyond the given bytes is read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/images/image_codecs.h"
#include "platform/status_word.h"

namespace engine {

struct ImageItem;

// Decodes the first picture of a TIFF file image into `out`. The resolution
// in dots per inch (from the file's resolution tags; 100 when they are
// missing or unusable) goes to `resolution`. False with "TIFFIL" when the
// bytes are no readable TIFF picture, or its size is beyond the limits.
[[nodiscard]] bool decodeTiffBytes(const uint8_t* data, size_t size, DecodedPicture& out, int32_t& resolution,
                                   platform::StatusWord& status);

// Reads a TIFF file at an engine path into a new image item: corners from
// its size and resolution, pixels valid, attributes set with the file name,
// registered with a search for an identical picture; kept as PNG when it is
// stored (no file bytes). Null with "TIFFIL" when the file cannot be read
// or does not decode.
ImageItem* readTiffFile(const std::string& path, platform::StatusWord& status);

}  // namespace engine
