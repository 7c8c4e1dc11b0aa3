#pragma once
// Pictures as bitmaps of this platform (32-bit, 0x00RRGGBB, rows top-down):
// a bitmap picture of the resource chain, and a picture file of any format
// the image reader knows, found along the engine's picture search path when
// it is named without a folder.
#include <string_view>

#include "pal/qt_wnd/afx.h"

// The bitmap of that number in the resource chain (the resource library
// first); null when no module holds it or it cannot be decoded.
pal::HBITMAP LoadResourcePicture(UINT id);

// Loads a picture file into a bitmap. A path holding none of "/", ":" and
// "\\", or naming no existing file, is looked up along the engine's picture
// search path first. With a wanted size that differs from the picture's in
// both width and height, the picture is put on a bitmap of that size filled
// with RGB(192, 192, 192): centred on each axis where the wanted size is at
// least the picture's, squeezed to it (at 0) where it is smaller. False, the
// bitmap untouched, when the file cannot be read as a picture.
bool LoadPictureFile(std::string_view path, pal::HBITMAP& bitmap, const SIZE* wanted = nullptr);
