/*
 * Frame records are taken from one shared free list and go back to it once everything they own has
 * been freed. A scene animation entry gets its record on first request through animationFrames and
 * holds it with freeAnimation as the release function, so the entry's end and an explicit free
 * take the same path. The step cameras form a separate array that only grows, and placement shifts
 * walk the two frame lists in place.
 */
#include "fold/model/animation.h"

#include <cstring>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/scene3d.h"
#include "engine/images/image_registry.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {

FreeList<Animation, &Animation::nextAnimation>& animations() {
  // A function-local static is built on first use, so the list is ready however early the first
  // caller runs.
  static FreeList<Animation, &Animation::nextAnimation> list;
  return list;
}

}  // namespace

const FreeList<Animation, &Animation::nextAnimation>& animationFreeList() {
  return animations();
}

Animation* newAnimation() {
  return animations().take();
}

void releaseFrameEntries(Animation* animation) {
  if (!animation) return;
  // The current entry points into the array whose contents are freed below, so it is cleared
  // first.
  animation->currentEntry = nullptr;
  for (int32_t i = 0; i < animation->entryCount && animation->entries; ++i) {
    AnimationFrameEntry& entry = animation->entries[i];
    freeSnapshot(&entry.snapshot);
    if (entry.image) {
      engine::Item* item = entry.image;
      entry.image = nullptr;
      engine::releaseImageItems(&item);
    }
  }
}

void freeAnimation(Animation** slot) {
  Animation* animation = *slot;
  if (!animation) return;
  // This must come before the array is freed and entryCount is zeroed, because the loop in it
  // reads both.
  releaseFrameEntries(animation);
  freeBuffer(&animation->entries);
  animation->entryCount = 0;
  freeSnapshotList(&animation->toPlay);
  freeSnapshotList(&animation->played);
  freeBuffer(&animation->buffer);
  freeBuffer(&animation->cameras);
  animation->cameraCount = 0;
  animations().release(animation);
  *slot = nullptr;
}

AnimationCamera* stepCamera(Animation* animation, int32_t step) {
  // Steps count from 1: with three cameras, step 3 gives cameras[2], while steps 0 and 4 give
  // null.
  if (!animation || !animation->cameras || step < 1 || step > animation->cameraCount) return nullptr;
  return &animation->cameras[step - 1];
}

bool makeStepCameras(Animation* animation, int32_t steps) {
  if (!animation || steps < 1) return false;
  // A longer array is kept as it is. Growing replaces the array, so pointers obtained from
  // stepCamera before this call must not be used after it.
  if (animation->cameras && animation->cameraCount >= steps) return true;
  AnimationCamera* cameras = newArray<AnimationCamera>(static_cast<size_t>(steps));
  if (!cameras) return false;
  // Growing from 3 to 5 steps copies the first three cameras and leaves steps 4 and 5 zeroed, that
  // is unkeyed with no field of view worked out. The old array is freed only after this copy.
  for (int32_t i = 0; i < animation->cameraCount && animation->cameras; ++i) cameras[i] = animation->cameras[i];
  freeBuffer(&animation->cameras);
  animation->cameras = cameras;
  animation->cameraCount = steps;
  return true;
}

void freeAnimationList(Animation** slot) {
  Animation* animation = *slot;
  *slot = nullptr;
  while (animation) {
    // The link is read first because freeAnimation hands the record back to the free list, which
    // uses the same nextAnimation field.
    Animation* next = animation->nextAnimation;
    freeAnimation(&animation);
    animation = next;
  }
}

Animation* animationFrames(engine::SceneAnimation* animation) {
  if (!animation) return nullptr;
  if (!animation->frames) {
    Animation* frames = newAnimation();
    setAnimationName(frames, animation->name.c_str());
    animation->frames = engine::AnimationFramesPtr(frames, engine::AnimationFramesRelease{&freeAnimation});
  }
  return animation->frames.get();
}

Animation* currentAnimationFrames(engine::Scene3DCore* scene) {
  engine::SceneAnimation* animation = engine::currentSceneAnimation(scene);
  // Unlike animationFrames, this does not make a missing record.
  return animation ? animation->frames.get() : nullptr;
}

void shiftAnimationPlacements(Animation* animation, const engine::Point3D& by, bool onlyToPlay) {
  if (!animation) return;
  const auto shift = [&by](StateSnapshot* list) {
    for (StateSnapshot* frame = list; frame; frame = frame->next)
      for (DesignPlacement* p = frame->placements; p; p = p->next) {
        p->frame.translation = p->frame.translation + by;
        p->referencePoint = p->referencePoint + by;
      }
  };
  shift(animation->toPlay);
  if (!onlyToPlay) shift(animation->played);
}

void setAnimationName(Animation* animation, const char* name) {
  // Zeroing all 100 characters first means the copy of at most 99 always leaves a terminator: a
  // name of 120 characters keeps 99. A null name leaves it empty.
  animation->name.fill('\0');
  if (name) std::memcpy(animation->name.data(), name, strnlen(name, kAnimationNameLength));
}

}  // namespace fold
