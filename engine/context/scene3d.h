#pragma once
// What the engine core keeps of a workspace's 3D scene.
//
// The scene record itself, with its lights, display settings, lists and the
// working state of its tools and renderer, belongs to the fold library
// (fold/model/scene3d.h: fold::Scene3D), which builds on this part. The core
// holds a scene only through this part: the workspace's scene slot
// (EngineContext::scene3d) and the current fold state point to it, the
// workspace's reader hands a design file's 3D part to it (loadFoldedState,
// scene_records.h), and releasing or clearing a workspace releases it. Only
// the fold library makes scenes (fold::newScene3D); each carries the
// operation that destroys its record.
//
// The designs are the fold library's records (fold/model/scene_design.h):
// the core holds them but does not look into them. It releases and walks
// them, and the lists the fold library hangs on a scene, through the
// services the scene's maker gives the record (SceneDesignServices below:
// Scene3DCore::designServices); an animation's frame record carries its own
// release (AnimationFramesRelease).
//
// Ownership: the workspace owns its scene and frees it on release with
// freeScene3D; the scene owns its designs, animations and the file records
// it was handed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/camera.h"

namespace fold {
struct Animation;
struct SceneDesign;
}  // namespace fold

namespace engine {

struct EngineContext;
struct Scene3DCore;
struct Scene3DLists;

// The release of an animation's frame record, the fold library's
// (fold/model/animation.h): its maker gives it with the record
// (fold::animationFrames). A pointer holding no release holds no record.
struct AnimationFramesRelease {
  void (*release)(fold::Animation** frames) = nullptr;
  void operator()(fold::Animation* frames) const {
    if (frames && release) release(&frames);
  }
};
using AnimationFramesPtr = std::unique_ptr<fold::Animation, AnimationFramesRelease>;

// An animation: its frames, the current frame, its speed (and the speed of
// its running record while it plays), its step values and frame names. The
// frame snapshots themselves are the fold library's record, owned by the
// entry (none until the fold library gives it one).
struct SceneAnimation {
  // Its name; the configuration list is named by the byte 1 and "CONFIG".
  std::string name;
  // The configuration list's switch: it is the current animation while this
  // truncates to 1.
  float value = 0.0f;
  int32_t frameCount = 0;
  // The frame of the current position: the frames the animation has passed
  // (its frame list) plus 1.
  int32_t currentFrame = 1;
  float speed = 0.02f;
  bool running = false;
  // The frame the playing goes to: back through the frames when it lies
  // before the current one.
  int32_t endFrame = 0;
  float runningSpeed = 0.0f;
  float length = 0.0f;
  std::vector<float> steps;
  std::vector<std::string> frameNames;
  // The frames marked as stops of the playing, from frame 1 (missing
  // entries are not marked).
  std::vector<uint8_t> frameStops;
  // The frames fitted to the window when they are shown, from frame 1: the
  // flag, the camera the fit gave and the one it replaced.
  struct FrameFit {
    uint8_t on = 0;
    Camera fitted;
    Camera before;
  };
  std::vector<FrameFit> frameFits;
  AnimationFramesPtr frames;
};

// What a scene needs of the library that makes its designs: the release of a
// design list held in a slot (the slot is cleared), the step from a design
// to the next, and the release of the other lists that library hangs on a
// scene. The maker of the record gives them to it (Scene3DCore::designServices).
struct SceneDesignServices {
  void (*releaseDesigns)(fold::SceneDesign** first) = nullptr;
  fold::SceneDesign* (*nextDesign)(const fold::SceneDesign* design) = nullptr;
  void (*releaseSceneLists)(Scene3DCore* scene) = nullptr;
};

struct Scene3DCore {
  Scene3DCore(const Scene3DCore&) = delete;
  Scene3DCore& operator=(const Scene3DCore&) = delete;

  // Designs: the first, the others linked through their own next link, in
  // the order they were added (numbered from 1 in that order); owned.
  fold::SceneDesign* designs = nullptr;
  int32_t designCount = 0;  // the length of that list
  fold::SceneDesign* currentDesign = nullptr;
  int32_t firstCounter = 0;  // designs counted by the loader
  // Animations, and the one played or edited (-1: none).
  std::vector<SceneAnimation> animations;
  int32_t currentAnimation = -1;
  // What a design file's 3D part held beyond the designs and animations
  // (models, dimensions, mates, states, settings), kept for the fold model;
  // owned, freed with the scene.
  Scene3DLists* restored = nullptr;
  // Destroys the record its maker made, once everything it holds has been
  // released (freeScene3D).
  void (*destroy)(Scene3DCore* scene) = nullptr;
  // How the designs and the maker's lists are walked and released: the
  // services of the library that made the record.
  const SceneDesignServices& designServices;

 protected:
  // Only the full scene record is ever made, by the library whose designs
  // it holds.
  explicit Scene3DCore(const SceneDesignServices& services) : designServices(services) {}
  ~Scene3DCore() = default;
};

// Releases the scene's designs, and first the lists the fold library hangs
// on the scene, which point into them (undo steps, selections,
// configurations, models and the rest); designs and currentDesign become
// null and the count 0.
void releaseSceneDesigns(Scene3DCore* scene);
// Whether the design is one of the scene's (false for null).
bool sceneHoldsDesign(const Scene3DCore* scene, const fold::SceneDesign* design);
// Releases the design list held in the slot (the scene's list or a tail of
// it) through the scene's services; the slot is cleared.
void releaseDesignList(Scene3DCore* scene, fold::SceneDesign** first);

// Stores a scene just made in the slot and counts it; a scene already there
// is freed first. The maker of the record (fold::newScene3D) calls it.
void adoptScene3D(Scene3DCore** slot, Scene3DCore* scene);
// Frees the scene with everything it holds and nulls the slot; when it is
// the current fold state, the current fold state becomes null too. Nothing
// for null.
void freeScene3D(Scene3DCore** slot);
// The scenes of the process that are made and not yet freed.
int32_t liveScene3DCount();

// The current animation, null when there is none.
SceneAnimation* currentSceneAnimation(Scene3DCore* scene);

// The name of the configuration list: the byte 1, "CONFIG".
inline constexpr char kConfigAnimationName[] = "\x01" "CONFIG";
// The last animation of the scene whose name is (wantConfig) or is not the
// configuration list's; null when none is.
SceneAnimation* findAnimation(Scene3DCore* scene, bool wantConfig);
// Makes the configuration list current when it exists and its switch
// truncates to 1, else the last ordinary animation (none when there is none).
void selectCurrentAnimation(Scene3DCore* scene);
// The frame count of the scene's ordinary animation. Without a workspace or
// scene 0, *frame unchanged; without an ordinary animation, or with no
// frames, 0 and *frame 0; else *frame is the frame of the current position.
int32_t getAnimationFrameCount(EngineContext* workspace, int32_t* frame);

}  // namespace engine
