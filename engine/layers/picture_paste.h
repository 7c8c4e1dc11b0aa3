#pragma once
// Picture files pasted into a workspace: each picture read (PNG, JPEG, or a
// Windows bitmap decoded from its DIB form) becomes item 100 of a new entry
// of the workspace's paste section (engine/sections/paste_section.h), from
// where the user interface's paste takes it. TIFF pictures and vector kinds
// (PDF, Illustrator) are not read.
//
// Results are the import codes of engine/images/picture_import.h: 1 placed,
// 2 an unusable bitmap header, 3 unreadable or not placed, 4 a compressed
// bitmap, 5 no bitmap data, 14 no known picture extension.
#include <cstdint>
#include <string>

namespace engine {

struct DibPicture;
struct EngineContext;
struct ImageItem;
struct ItemTreeNode;

// Picture kinds placeImageFile is asked for.
inline constexpr int kPlaceTiff = 1;
inline constexpr int kPlacePng = 2;
inline constexpr int kPlaceJpeg = 3;
// The item number a pasted picture gets in its paste entry.
inline constexpr int16_t kPastedPictureNumber = 100;

// Imports the picture file into a new paste entry at (x, y) with pixelSize
// millimetres a pixel (bitmaps); with perPart the picture goes beside the
// workspace's current canvas part. The import result.
int importPictureFile(EngineContext* workspace, const std::string& name, float y, float x, float pixelSize,
                      bool perPart);
// Reads a PNG (2) or JPEG (3) file and places it at (x, y) by its
// resolution, or beside the current part with perPart; 1 when placed, else
// 0 (TIFF and every other kind are not placed).
int placeImageFile(EngineContext* workspace, int kind, const std::string& name, float x, float y, bool perPart);
// Builds the image item of a decoded bitmap and inserts it as item 100 of
// a new paste entry; the item, or null when the picture cannot be held.
ImageItem* addImageItemFromPixels(EngineContext* workspace, const DibPicture& dib, float pixelSize, float x,
                                  float y, float xFactor, float yFactor, const std::string& name, float widthMm,
                                  float heightMm);
// Imports the file at (0, 0) with 0.1 mm pixels and takes the image back
// out of the paste section, which is freed; on 1 the caller owns the image
// item (detached from the workspace, holding its picture use), named by the
// file when it had no name. The import result.
int takeImageItemFromFile(EngineContext* workspace, const std::string& name, ImageItem** image);

}  // namespace engine
