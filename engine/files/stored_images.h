#pragma once
// The stored pixel data of image records: from format kind 1003 one block
// per image record in the design's image-data section, in record order;
// before that directly behind the image record in the item stream. Equal
// images of one design share one picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FileLayer;
struct ImageItem;
struct ImagePixels;
struct ItemStreamState;

// Pixel memory of the images read in one restore: beyond an allowance,
// only what their stored bytes can give (packed rows unpack to at most 64
// times their size, compressed pictures to about a thousand times), and
// never more than the cap. Past it the file is refused with "NICODW".
inline constexpr std::int64_t kFreePixelBytes = std::int64_t{16} << 20;
inline constexpr std::int64_t kPixelBytesPerStoredByte = 1100;
inline constexpr std::int64_t kMaxReadPixelBytes = std::int64_t{1} << 30;

// What an image record says of its picture.
struct ImageRecordInfo {
  std::int16_t sharedNumber = 0;
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::int32_t bitsPerPixel = 0;
  std::int32_t encoding = 0;
  std::int32_t storageKind = 0;
  std::int32_t storedSize = 0;
  std::string name;
};

// Looks for an image already read that equals the record's: by its shared
// number, else by comparing the stored block with the images read so far.
// The answer belongs to the reader's lists; null when there is none.
// dataConsumed tells that the block needs no reading.
ImageItem* findSharedImage(FileLayer& fl, ItemStreamState& state, const ImageRecordInfo& info,
                           bool& dataConsumed);
// Reads the block of a new image into it (rows, compressed data, palette).
// Its pixel buffer grows with the rows read and is charged to the reading's
// pixel memory.
void readImagePixels(FileLayer& fl, ItemStreamState& state, ImageItem& image);
// Passes over the block of an image record that makes no item (images
// skipped in a file whose blocks lie in the item stream).
void skipImageBlock(FileLayer& fl, ItemStreamState& state, const ImageRecordInfo& info,
                    std::int32_t depthWord);
// Reads the palette of an image of colour model 5 or 6.
void readImagePalette(FileLayer& fl, ItemStreamState& state, ImagePixels& image);

// Keeps a copy of a newly read image under a shared number.
void keepReadImage(const ImageItem& image, std::int16_t sharedNumber);
// Before a design is read: shared numbers refer only to its images.
void clearSharedImageNumbers();
// Empties the list of images matched (opening and closing a workspace file).
void clearMatchedImages();
// Number of entries of the two lists.
size_t readImageCount();
size_t matchedImageCount();

// Interrupt request of the user, answered with "ZZSTOP" between rows.
void setImageReadInterrupt(bool on);
bool imageReadInterrupted();

}  // namespace engine
