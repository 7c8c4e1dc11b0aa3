#pragma once
// An image item owned by a test, which gives its picture back to the image
// registry before the item is freed.
#include <memory>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"

namespace imagetest {

struct ReleaseImage {
  void operator()(engine::ImageItem* image) const {
    engine::releaseImageReference(*image);
    engine::Item* p = image;
    engine::freeItem(&p);
  }
};
using ReleasedImage = std::unique_ptr<engine::ImageItem, ReleaseImage>;

}  // namespace imagetest
