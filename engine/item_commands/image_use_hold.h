#pragma once
// One extra use of every registered picture, held while a command copies
// items out of a design it closes before the copies are placed: the design's
// own image items drop their uses when it closes, and without the extra use
// the pictures the copies show would leave the registry with them. The hold
// is given back when the holder goes, after the copies took their own uses.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_tree.h"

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

// One extra use of each registered picture that the image items of a
// selection show (inside its sections too), each picture once and every one
// remembered, held while the selection's items are taken out and put back,
// so that no picture leaves the registry between; given back when the
// holder goes.
class SelectionPictureUses {
 public:
  SelectionPictureUses() = default;
  SelectionPictureUses(const SelectionPictureUses&) = delete;
  SelectionPictureUses& operator=(const SelectionPictureUses&) = delete;
  ~SelectionPictureUses() { release(); }

  void holdItem(const Item* item) {
    const ImageItem* image = asImage(const_cast<Item*>(item));
    if (!image || !image->pixels || !image->pixels->registered) return;
    for (const auto& p : held_)
      if (p == image->pixels) return;
    image->pixels->useCount += 1;
    held_.push_back(image->pixels);
  }
  void holdEntry(const SectionEntry& entry) {
    if (entry.item) holdItem(entry.item);
    if (entry.section && entry.section->kind != kExternalNode)
      forEachItemBelow(entry.section, [&](const Item* item) { holdItem(item); });
  }
  // The entries numbered first..last directly in the section.
  void holdRange(ItemTreeNode* section, int16_t first, int16_t last) {
    forEachEntry(section, [&](const SectionEntry& entry) {
      if (entry.number() >= first && entry.number() <= last) holdEntry(entry);
      return true;
    });
  }
  void release() {
    std::vector<std::shared_ptr<ImagePixels>> held = std::move(held_);
    held_.clear();
    for (const std::shared_ptr<ImagePixels>& picture : held) dropImageEntryUse(*picture);
  }
  size_t count() const { return held_.size(); }

 private:
  std::vector<std::shared_ptr<ImagePixels>> held_;
};

}  // namespace engine
