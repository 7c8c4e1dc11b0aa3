#pragma once
// The frames of an animation of the 3D scene: a named sequence of
// snapshots (snapshot.h), each the state one frame sets, in two lists: the
// frames still to play (the next first) and the frames played (the last
// first). Playing a frame forward moves it from the first list to the
// second; playing back moves it the other way.
//
// The scene's animation entries (engine/context/scene3d.h: SceneAnimation)
// each hold the frame record of their animation; the one named by the byte
// 1 and "CONFIG" holds the design configurations.
//
// The frames read for playing stand in an entry array of their own, each
// entry with its state and its picture.
//
// Ownership: an animation owns both frame lists, the entry array and its
// buffer. Animations
// come zeroed from their free list (record_lists.h).
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/model/record_lists.h"

namespace engine {
struct ImageItem;
struct Scene3DCore;
struct SceneAnimation;
}  // namespace engine

namespace fold {

struct StateSnapshot;

inline constexpr int kAnimationNameLength = 99;

// A frame read for playing: the state it sets and the picture shown for it
// (whose picture data it shares with other items, one use held).
struct AnimationFrameEntry {
  StateSnapshot* snapshot = nullptr;   // owned
  engine::ImageItem* image = nullptr;  // owned
};

// The camera of one step: keyed when its field of view was fitted for the
// step (the other steps take theirs from the keyed ones around them).
struct AnimationCamera {
  int16_t keyed = 0;
  float fieldOfView = 0.0f;  // radians; 0 while not worked out
  // How far the view fits at this step moved the designs (and the frames
  // after it), so that keying off can move them back.
  engine::Point3D fitMove;
};

// The camera modes: 1 animates the field of view from the step cameras.
inline constexpr int16_t kCameraModeFixed = 0;
inline constexpr int16_t kCameraModeAnimated = 1;

struct Animation {
  Animation() = default;
  Animation(const Animation&) = delete;
  Animation& operator=(const Animation&) = delete;

  int32_t frameCount = 0;
  StateSnapshot* toPlay = nullptr;  // owned: frames still to apply, the next first
  StateSnapshot* played = nullptr;  // owned: frames applied, the last first
  float frameTime = 0.0f;           // "FTIME"
  int16_t value = 0;
  void* buffer = nullptr;          // owned
  engine::Point3D referencePoint;  // the scene point the frames' offsets refer to
  std::array<char, kAnimationNameLength + 1> name{};
  // The frames read for playing (newArray, record_lists.h) and the one
  // shown now.
  AnimationFrameEntry* entries = nullptr;  // owned array of entryCount
  int32_t entryCount = 0;
  AnimationFrameEntry* currentEntry = nullptr;  // ref: into entries
  Animation* nextAnimation = nullptr;           // the free-list link
  // The step cameras (newArray), one per step, step 1 first; null while no
  // step was keyed.
  int16_t cameraMode = kCameraModeFixed;
  AnimationCamera* cameras = nullptr;  // owned array of cameraCount
  int32_t cameraCount = 0;
  // The preparation of the steps' fields of view (kZoom... below).
  int16_t zoomState = 0;
  // The sum of the moves of the view fits at the keyed steps
  // (AnimationCamera::fitMove); keying a step off takes them all back.
  engine::Point3D sceneOffset;
};

// The states of that preparation: a keyed step changed and the key steps
// are fitted again; prepared; nothing to prepare (one step, or no step keyed).
inline constexpr int16_t kZoomToPrepare = 0;
inline constexpr int16_t kZoomPrepared = 1;
inline constexpr int16_t kZoomNothing = 3;
// While a step's camera is being keyed.
inline constexpr int16_t kZoomMarking = 2;

// A zeroed animation from its free list.
Animation* newAnimation();
// Clears the current entry, then frees each entry's snapshot and its
// picture item (dropping the item's use of its shared picture data), and
// clears the entry; the array itself stays.
void releaseFrameEntries(Animation* animation);

// Frees both frame lists, the frame entries with their array and the
// buffer, pushes the animation onto its list and clears the slot.
void freeAnimation(Animation** slot);
// freeAnimation for every animation along nextAnimation; the slot is
// cleared.
void freeAnimationList(Animation** slot);
// Stores the name, cut to kAnimationNameLength characters.
void setAnimationName(Animation* animation, const char* name);
// The camera of a step (from 1), null beyond the array.
AnimationCamera* stepCamera(Animation* animation, int32_t step);
// The step cameras made for the steps (zeroed) when there are none or too
// few, keeping the ones there; false when they cannot be made.
bool makeStepCameras(Animation* animation, int32_t steps);

// The frame record of a scene's animation entry, made empty (named as the
// entry) when it has none; null for null.
Animation* animationFrames(engine::SceneAnimation* animation);
// The frame record of the scene's current animation; null without a current
// animation or when it has no record.
Animation* currentAnimationFrames(engine::Scene3DCore* scene);

// Moves the design placements of the frames by the offset (their frames'
// translations and their reference points): of both frame lists, or with
// onlyToPlay of the frames still to play.
void shiftAnimationPlacements(Animation* animation, const engine::Point3D& by, bool onlyToPlay = false);

// The list, for checks.
const FreeList<Animation, &Animation::nextAnimation>& animationFreeList();

}  // namespace fold
