// The frame entries of an animation: releasing them frees each frame's
// state and picture item, dropping only that item's use of the picture data
// other items share; the array stays until the animation goes.
#include "fold/model/animation.h"

#include <gtest/gtest.h>

#include "engine/base/item.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "fold/model/record_lists.h"
#include "fold/model/snapshot.h"

namespace fold {
namespace {
namespace animation_frames_test {

TEST(AnimationFrames, ReleasingEntriesKeepsTheArrayAndTheOtherUsesOfAPicture) {
  const uint8_t rgb[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
  engine::ImageItem* kept = engine::wrapRgbPixels(2, 2, rgb);
  ASSERT_NE(kept, nullptr);
  engine::registerImage(false, *kept);
  engine::ImagePixels* entry = engine::sharedEntry(*kept);
  ASSERT_NE(entry, nullptr);

  Animation* animation = newAnimation();
  animation->entryCount = 2;
  animation->entries = newArray<AnimationFrameEntry>(2);
  for (int i = 0; i < 2; ++i) animation->entries[i] = AnimationFrameEntry{};
  animation->entries[0].snapshot = newSnapshot();
  // The second frame shows the same picture as `kept`, with a use of its own.
  auto* shown = static_cast<engine::ImageItem*>(engine::copyItem(kept));
  engine::takeImageEntryUse(*shown);
  animation->entries[1].image = shown;
  animation->currentEntry = &animation->entries[1];
  const int32_t uses = entry->useCount;

  releaseFrameEntries(animation);
  EXPECT_EQ(animation->currentEntry, nullptr);
  EXPECT_EQ(animation->entries[0].snapshot, nullptr);
  EXPECT_EQ(animation->entries[1].image, nullptr);
  ASSERT_NE(animation->entries, nullptr);
  EXPECT_EQ(animation->entryCount, 2);
  EXPECT_EQ(entry->useCount, uses - 1);
  EXPECT_EQ(engine::sharedEntry(*kept), entry);  // the other item still shows it
  releaseFrameEntries(animation);  // nothing left to free
  freeAnimation(&animation);
  EXPECT_EQ(animation, nullptr);
  engine::freeImageItemAndData(kept);
}

}  // namespace animation_frames_test
}  // namespace
}  // namespace fold
