#pragma once
// Pictures decoded through Qt's image readers (PNG, JPEG, BMP and the other
// formats they know) for the user interface: resource pictures and picture
// files as 32-bit bitmaps of the device-context layer, and a picture's
// pixels with their alpha for code that draws it pixel by pixel. No Qt type
// appears here; the readers are Qt's own, so a damaged picture is refused
// (null, false) rather than read in part.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pal/gdi/gdi_objects.h"
#include "pal/win_types.h"

namespace pal {

// The picture in the bytes as a bitmap (0x00RRGGBB); null when the bytes
// hold no picture a reader knows.
HBITMAP decodePictureBitmap(const void* bytes, size_t size);

// The picture file at the native path as a bitmap; null when it is not a
// picture. With a wanted size whose sides are both positive and both differ
// from the picture's, the picture is fitted to it: each axis keeps the
// picture's size, centred on a grey (192, 192, 192) ground, where the wanted
// size holds it, else is squeezed to the wanted size.
HBITMAP readPictureFileBitmap(const std::string& nativePath, const SIZE* wanted);

// A picture's pixels as 0xAARRGGBB, rows top-down.
struct PicturePixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};
// False (and the record left empty) when the bytes hold no picture.
bool decodePicturePixels(const void* bytes, size_t size, PicturePixels& out);

}  // namespace pal
