#pragma once
// One extra use of every registered picture, held while a command copies
// items out of a design it closes before the copies are placed: the design's
// own image items drop their uses when it closes, and without the extra use
// the pictures the copies show would leave the registry with them. The hold
// is given back when the holder goes, after the copies took their own uses.
#include "engine/images/image_registry.h"

namespace engine {

class ImageUseHold {
 public:
  ImageUseHold() = default;
  ImageUseHold(const ImageUseHold&) = delete;
  ImageUseHold& operator=(const ImageUseHold&) = delete;
  ~ImageUseHold() { release(); }

  void take() {
    if (held_) return;
    adjustImageUseCounts(1);
    held_ = true;
  }
  void release() {
    if (!held_) return;
    held_ = false;
    adjustImageUseCounts(-1);
  }

 private:
  bool held_ = false;
};

}  // namespace engine
