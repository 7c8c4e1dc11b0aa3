// Feeds arbitrary bytes to the picture readers: the JPEG, PNG and TIFF
// decoders and the bitmap (DIB) reader. The first byte chooses the reader; a picture
// that decodes is fetched pixel by pixel, cropped and encoded again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/picture_import.h"
#include "engine/images/raster_image.h"
#include "engine/images/tiff_codec.h"

namespace {

// Decodes the input with one of four readers and puts the resulting image item through pixel
// fetching, cropping and PNG encoding. The item belongs to the helper, which accepts null from a
// failed decode and frees the item at the end. The image registry is emptied after each input, so
// nothing registered carries over to the next.
void exercise(engine::ImageItem* image) {
  if (!image) return;
  const engine::ImagePixels& p = *image->pixels;
  if (auto fetch = engine::getPixelFetcher(p)) {
    const auto table = engine::buildGreyTable(*image);
    uint8_t rgb[3];
    for (int32_t r = 0; r < p.height && r < 64; ++r)
      for (int32_t c = 0; c < p.width && c < 64; ++c) fetch(p, table, r, c, rgb);
  }
  if (p.width > 1 && p.height > 1) (void)engine::cropRasterImage(0, 1, p.height, p.width, false, *image);
  std::vector<uint8_t> bytes;
  platform::StatusWord status;
  // The product is taken in 64 bits so that large sizes can't overflow; 256 by 256 is 65536 and is
  // encoded, 257 by 256 is skipped.
  if (image->pixels->width * static_cast<int64_t>(image->pixels->height) <= 1 << 16)
    (void)engine::encodePngImage(bytes, *image, status);
  // The reference is released first, since this call still needs the item that freeItem destroys.
  engine::releaseImageReference(*image);
  engine::Item* item = image;
  engine::freeItem(&item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const uint8_t* body = data + 1;
  const size_t n = size - 1;
  platform::StatusWord status;
  // A first byte of 6 gives 2, which falls to the bitmap reader in the default case.
  switch (data[0] % 4) {
    case 0: exercise(engine::decodeJpegImage(0, body, n, nullptr, status)); break;
    case 1: exercise(engine::decodePngImage(0, body, n, nullptr, status)); break;
    case 3: {
      engine::DecodedPicture picture;
      int32_t resolution = 0;
      (void)engine::decodeTiffBytes(body, n, picture, resolution, status);
      break;
    }
    default: {
      engine::DibPicture picture;
      if (engine::dibToPixels(body, n, picture) == 0)
        exercise(engine::imageFromDibPixels(picture, 1.0f, 0, 0, 1, 1, "", 0, 0));
      break;
    }
  }
  engine::clearImageRegistry();
  return 0;
}
