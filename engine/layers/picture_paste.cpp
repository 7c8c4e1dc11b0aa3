/*
 * Turns picture files and decoded bitmaps into image items and stores each in a new entry of the
 * workspace's paste section. importPictureFile picks the route by file kind: PNG and JPEG go
 * through placeImageFile, bitmaps through imageItemFromPictureFile, and both routes end in
 * pasteImage, which takes over the image whether or not it succeeds. takeImageItemFromFile runs
 * the same import and then pulls the item back out for a caller that wants the image alone.
 */
#include "engine/layers/picture_paste.h"

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/picture_import.h"
#include "engine/layers/part_boxes.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// Inserts the image as item 100 of the next paste entry; false (image
// released) when no entry can be made.
bool pasteImage(EngineContext* workspace, ImageItem* image) {
  ItemTreeNode* entry = newPasteEntry(workspace, static_cast<int16_t>(pasteBufferTop(workspace) + 1));
  if (!entry) {
    // After false the caller's pointer is dead, which is why addImageItemFromPixels then returns
    // null and not its image.
    Item* list = image;
    releaseImageItems(&list);
    return false;
  }
  // takeImageItemFromFile finds the picture again by this number.
  image->number = kPastedPictureNumber;
  insertItemInSection(workspace, image, entry, nullptr);
  return true;
}

// Beside the current part: its lower-left corner on the part's left edge,
// 20 above its top. A part without a box leaves the picture at (x, y).
void moveBesidePart(EngineContext* workspace, ImageItem& image, float x, float y) {
  const BoundingBox box = partBox(workspace, workspace->currentPartNumber);
  const Point2D lowerLeft = image.corners[0];
  if (box.xmin > box.xmax) {
    image.placement.ox = x;
    image.placement.oy = y;
    return;
  }
  // The shift carries the corner to its target: with the corner at (10, 5), box.xmin 50 and
  // box.ymax 80, the origin moves by (40, 95) and the corner belongs at (50, 100).
  image.placement.ox += box.xmin - lowerLeft.x;
  image.placement.oy += box.ymax + 20.0f - lowerLeft.y;
}

}  // namespace

int placeImageFile(EngineContext* workspace, int kind, const std::string& name, float x, float y, bool perPart) {
  if (!workspace || (kind != kPlacePng && kind != kPlaceJpeg)) return 0;
  ImageItem* image = readImageFile(name);
  if (!image) return 0;
  if (perPart && workspace->currentPartNumber > 0) {
    // moveBesidePart measures from corners[0], so the corners must be set before it runs; it
    // changes only the origin, so they are set again afterwards.
    placeImageCornersByResolution(false, *image);
    moveBesidePart(workspace, *image, x, y);
  } else {
    image->placement.ox = x;
    image->placement.oy = y;
  }
  placeImageCornersByResolution(false, *image);
  return pasteImage(workspace, image) ? 1 : 0;
}

ImageItem* addImageItemFromPixels(EngineContext* workspace, const DibPicture& dib, float pixelSize, float x,
                                  float y, float xFactor, float yFactor, const std::string& name, float widthMm,
                                  float heightMm) {
  if (!workspace) return nullptr;
  ImageItem* image = imageFromDibPixels(dib, pixelSize, x, y, xFactor, yFactor, name, widthMm, heightMm);
  if (!image) return nullptr;
  return pasteImage(workspace, image) ? image : nullptr;
}

// y comes before x here, while placeImageFile takes x first; copying the argument order of one
// call to the other swaps the coordinates.
int importPictureFile(EngineContext* workspace, const std::string& name, float y, float x, float pixelSize,
                      bool perPart) {
  switch (imageFileKind(name)) {
    // placeImageFile refuses kPlaceTiff before reading anything, so a TIFF ends as
    // kImportUnreadable.
    case kPictureTiff: return placeImageFile(workspace, kPlaceTiff, name, x, y, perPart) ? 1 : kImportUnreadable;
    case kPicturePng: return placeImageFile(workspace, kPlacePng, name, x, y, perPart) ? 1 : kImportUnreadable;
    case kPictureJpeg: return placeImageFile(workspace, kPlaceJpeg, name, x, y, perPart) ? 1 : kImportUnreadable;
    case kPictureVector: return kImportUnreadable;
    case kPictureBmp:
    case kPictureDib: {
      ImageItem* image = nullptr;
      const int result = imageItemFromPictureFile(name, x, y, pixelSize, image);
      if (result != kImportPlaced) return result;
      return pasteImage(workspace, image) ? kImportPlaced : kImportUnreadable;
    }
    default: return kImportNotPicture;
  }
}

int takeImageItemFromFile(EngineContext* workspace, const std::string& name, ImageItem** image) {
  *image = nullptr;
  const int result = importPictureFile(workspace, name, 0.0f, 0.0f, 0.1f, false);
  if (result != kImportPlaced) return result;
  ItemTreeNode* entry = getPasteEntry(workspace, 0);
  // Detaching comes before freePasteSection, which would otherwise free the picture with its
  // entry.
  Item* taken = entry ? detachItem(entry, kPastedPictureNumber) : nullptr;
  freePasteSection(workspace);
  ImageItem* picture = asImage(taken);
  if (!picture) {
    releaseImageItems(&taken);
    return kImportUnreadable;
  }
  // The item keeps the one use its registration gave it.
  if (stringLength(picture->name) == 0) packStdString(name, &picture->name);
  *image = picture;
  return kImportPlaced;
}

}  // namespace engine
