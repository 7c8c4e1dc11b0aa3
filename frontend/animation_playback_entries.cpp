#include "frontend/animation_playback_entries.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/history/animation_steps.h"
#include "fold/history/present_frame.h"
#include "fold/mating/drag_snapping.h"
#include "fold/solver/fold_refresh.h"
#include "fold/state/frame_preparation.h"
#include "fold/model/animation.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"
#include "fold/undo/undo_steps.h"
#include "frontend/entry_forms.h"
#include "frontend/exception_log.h"
#include "frontend/scene_entry_support.h"
#include "frontend/scene_view_entries.h"
#include "render/drawing/playback_handover.h"
#include "view3d/camera/animation_zoom.h"

namespace engine {

using fold::Scene3D;

namespace {

constexpr float kShortestDuration = 0.02f;
constexpr float kDurationChange = 0.0051f;
constexpr uint64_t kLongestElapsed = 4000000;
constexpr float kFreshCache = 0.0001f;
constexpr float kEarlyCache = 0.02f;

uint64_t steadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::atomic<AnimationClock> g_clock{nullptr};

uint64_t clockNow() {
  const AnimationClock clock = g_clock.load();
  return clock ? clock() : steadyMilliseconds();
}

template <typename Result, typename Target>
Result withScene(const EntryForm& form, EngineContext* workspace, EngineView* view, Result none,
                 Target&& target, const char* where = __builtin_FUNCTION()) {
  return callSceneEntry(form, workspace, view, none, std::forward<Target>(target), where);
}

int32_t countList(const fold::StateSnapshot* first) {
  int32_t n = 0;
  for (const fold::StateSnapshot* s = first; s; s = s->next) ++n;
  return n;
}

// The ordinary animation the view plays, with frames; null otherwise.
SceneAnimation* playedAnimation(Scene3D* scene) {
  SceneAnimation* a = findAnimation(scene, false);
  return a && a->frameCount > 0 ? a : nullptr;
}

// The frame the recorded frames stand at, or the stored one without them.
int32_t standingFrame(SceneAnimation* a) {
  const fold::Animation* frames = a->frames.get();
  if (frames && (frames->played || frames->toPlay)) return countList(frames->played) + 1;
  return a->currentFrame;
}

float defaultDuration(const SceneAnimation* a) {
  return std::max(a->speed, kShortestDuration);
}

float frameDuration(const SceneAnimation* a, int32_t frame) {
  if (frame >= 1 && static_cast<size_t>(frame) <= a->steps.size()) {
    const float d = a->steps[static_cast<size_t>(frame - 1)];
    return d > 0.0f ? d : kShortestDuration;
  }
  return defaultDuration(a);
}

// How long playing takes to reach the frame, in milliseconds: a frame
// stored with no time (the first frame of a recording) takes none.
float playedMilliseconds(const SceneAnimation* a, int32_t frame) {
  if (frame >= 1 && static_cast<size_t>(frame) <= a->steps.size() &&
      !(a->steps[static_cast<size_t>(frame - 1)] > 0.0f))
    return 0.0f;
  return frameDuration(a, frame) * 1000.0f;
}

SceneAnimation::FrameFit* fitOf(SceneAnimation* a, int32_t frame) {
  if (frame < 1 || static_cast<size_t>(frame) > a->frameFits.size()) return nullptr;
  return &a->frameFits[static_cast<size_t>(frame - 1)];
}

// Steps the animation to the frame; the view takes the frame's fitted camera.
bool showFrame(EngineContext* workspace, EngineView* view, SceneAnimation* a, int32_t frame) {
  if (frame < 1 || frame > a->frameCount) return false;
  if (fold::showAnimationStep(workspace, view, frame) == fold::kStepNothing) return false;
  a->currentFrame = standingFrame(a);
  if (view) {
    if (const SceneAnimation::FrameFit* fit = fitOf(a, a->currentFrame); fit && fit->on)
      view->view3d.camera = fit->fitted;
  }
  return true;
}

// Showing a frame runs the fold model's snapshot and solver steps: under the
// fold fault's guard, a fault answering that the frame was not shown.
constexpr GuardedEntry kShowFrameEntry{"engineApplyAnimationFrame", 0, nullptr};

bool showFrameGuarded(EngineContext* workspace, EngineView* view, SceneAnimation* a, int32_t frame) {
  CommandCrashRecord record;
  return runGuardedEntry(
      record, kShowFrameEntry, [&] { return showFrame(workspace, view, a, frame); }, [] { return false; });
}

template <typename T>
void insertAt(std::vector<T>* values, size_t index, const T& value) {
  if (values->size() < index) return;  // frames after the table's end have no entry either
  values->insert(values->begin() + static_cast<std::ptrdiff_t>(index), value);
}

// When each frame starts: frame 1 at 0, each later one its duration after
// the one before.
std::vector<float> frameStarts(const SceneAnimation* a) {
  std::vector<float> starts(static_cast<size_t>(std::max(a->frameCount, 0)), 0.0f);
  for (int32_t f = 2; f <= a->frameCount; ++f)
    starts[static_cast<size_t>(f - 1)] = starts[static_cast<size_t>(f - 2)] + frameDuration(a, f);
  return starts;
}

// A fitted frame is shown through the camera the key frames were fitted
// for, with its own field of view.
void keepKeyedCameras(EngineView* view, SceneAnimation* a, fold::Animation* frames) {
  for (int32_t f = 1; f <= a->frameCount; ++f) {
    SceneAnimation::FrameFit* fit = fitOf(a, f);
    const fold::AnimationCamera* camera = fold::stepCamera(frames, f);
    if (!fit || !fit->on || !camera || !camera->keyed) continue;
    fit->fitted = view->view3d.camera;
    fit->fitted.fieldOfView = camera->fieldOfView;
  }
}

// The key frames' fields of view, fitted again when a key changed
// (view3d/camera/animation_zoom.h), under the fold fault's guard.
constexpr GuardedEntry kPrepareZoomEntry{"prepareAnimationZoom", 0, nullptr};

void prepareFrameZoom(EngineContext* workspace, EngineView* view, SceneAnimation* a) {
  fold::Animation* frames = a->frames.get();
  if (!view || !frames) return;
  const std::vector<float> starts = frameStarts(a);
  CommandCrashRecord record;
  const bool fitted = runGuardedEntry(
      record, kPrepareZoomEntry,
      [&] { return render::prepareAnimationZoom(workspace, view, frames, starts.data(), a->frameCount); },
      [] { return false; });
  if (fitted) keepKeyedCameras(view, a, frames);
}

// Frames that move designs get their groups of designs that move together
// and the hardware's rests found (fold/state/frame_preparation.h), under the
// fold fault's guard; the animation then stands at its first step.
constexpr GuardedEntry kPrepareHardwareEntry{"prepareAnimationHardware", 0, nullptr};

bool movesDesigns(const fold::Animation* frames) {
  for (const fold::StateSnapshot* list : {frames->toPlay, frames->played})
    for (const fold::StateSnapshot* frame = list; frame; frame = frame->next)
      if (frame->placements) return true;
  return false;
}

void prepareFrameGroups(EngineContext* workspace, SceneAnimation* a) {
  fold::Animation* frames = a->frames.get();
  if (!frames || !movesDesigns(frames)) return;
  CommandCrashRecord record;
  (void)runGuardedEntry(
      record, kPrepareHardwareEntry,
      [&] {
        fold::prepareAnimationHardware(workspace, frames);
        return true;
      },
      [] { return false; });
  a->currentFrame = standingFrame(a);
}

// The step camera of a fitted frame is keyed (view3d/camera/animation_zoom.h),
// under the fold fault's guard: with a view every key frame is then shown
// and fitted again, and the other steps take theirs from the keyed ones
// around them. The frame fits keep the camera the key gave.
constexpr GuardedEntry kCameraKeyEntry{"setAnimationCameraKey", 0, nullptr};

void keyStepCamera(EngineContext* workspace, EngineView* view, SceneAnimation* a, int32_t frame, bool on) {
  fold::Animation* frames = fold::animationFrames(a);
  if (!frames) return;
  const std::vector<float> starts = frameStarts(a);
  CommandCrashRecord record;
  (void)runGuardedEntry(
      record, kCameraKeyEntry,
      [&] {
        render::setAnimationCameraKey(workspace, view, frames, starts.data(), a->frameCount, frame, on);
        return true;
      },
      [] { return false; });
  a->currentFrame = standingFrame(a);
  if (view) keepKeyedCameras(view, a, frames);
}

// While the field of view is animated, the camera's runs from the step's to
// the step's it plays towards as the frame plays.
void followStepCameras(SceneAnimation* a, EngineView* view, int32_t frame, int32_t towards, float into) {
  fold::Animation* frames = view ? a->frames.get() : nullptr;
  if (!frames || frames->cameraMode != fold::kCameraModeAnimated) return;
  const fold::AnimationCamera* from = fold::stepCamera(frames, frame);
  const fold::AnimationCamera* to = fold::stepCamera(frames, towards);
  if (!from || !to) return;
  view->view3d.camera.fieldOfView = from->fieldOfView * (1.0f - into) + into * to->fieldOfView;
}

// The frame played next: forward the first still to play, back the last
// played (which, applied, holds the frame before it).
const fold::StateSnapshot* playedTowards(const SceneAnimation* a, bool forward) {
  const fold::Animation* frames = a->frames.get();
  if (!frames) return nullptr;
  return forward ? frames->toPlay : frames->played;
}

// The scene between the frame it stands at and the one it plays towards,
// at the part d of the way: the pose the frame starts from is kept on the
// first step of each frame. Near the start of the frame (or without one)
// the designs the frame moves together are gathered again.
void playTowardsFrame(EngineContext* workspace, Scene3D* scene, const fold::StateSnapshot* next, float d) {
  if (!next) return;
  if (!scene->animationWorkingState) fold::beginFramePose(workspace, next);
  if (d <= kFreshCache || (d <= kEarlyCache && !scene->matedGroupCache))
    fold::prepareMatedGroupCache(workspace, next, scene->animationWorkingState);
  fold::interpolateAnimationFrame(workspace, scene->animationWorkingState, next, d);
}

// The playing has arrived: no start pose and no cache are kept.
void arrive(EngineContext* workspace, Scene3D* scene) {
  fold::restorePresentFrame(workspace);
  fold::releaseMatedGroupCache(scene);
}

}  // namespace

void setAnimationClock(AnimationClock clock) {
  g_clock.store(clock);
}

int32_t engineGetAnimationFrameCount(EngineContext* workspace, int32_t* current) {
  EntryFrame entry(kLocked, workspace, nullptr);
  return getAnimationFrameCount(workspace, current);
}

int32_t engineApplyAnimationFrame(EngineContext* workspace, EngineView* view, int32_t frame) {
  return withScene(kContext, workspace, view, 0, [&](Scene3D* s) {
    SceneAnimation* a = playedAnimation(s);
    return a && showFrameGuarded(workspace, view, a, frame) ? 1 : 0;
  });
}

float engineGetFrameDuration(EngineContext* workspace) {
  return withScene(kContext, workspace, nullptr, 0.0f, [&](Scene3D* s) {
    SceneAnimation* a = findAnimation(s, false);
    if (!a) return 0.0f;
    return a->frameCount > 0 ? frameDuration(a, a->currentFrame) : defaultDuration(a);
  });
}

float engineGetPlayingStepDuration(EngineContext* workspace) {
  return withScene(kContext, workspace, nullptr, 0.0f, [&](Scene3D* s) {
    SceneAnimation* a = playedAnimation(s);
    if (!a) return 0.0f;
    const bool towardsNext = a->running && a->currentFrame < a->frameCount;
    return frameDuration(a, towardsNext ? a->currentFrame + 1 : a->currentFrame);
  });
}

void engineSetFrameDuration(EngineContext* workspace, float seconds) {
  withScene(kContext, workspace, nullptr, 0, [&](Scene3D* s) {
    SceneAnimation* a = findAnimation(s, false);
    if (!a || !std::isfinite(seconds)) return 0;
    const float wanted = std::max(seconds, kShortestDuration);
    if (a->frameCount <= 0 || a->currentFrame < 1 || a->currentFrame > a->frameCount) {
      a->speed = wanted;
      return 0;
    }
    if (a->steps.size() < static_cast<size_t>(a->frameCount))
      a->steps.resize(static_cast<size_t>(a->frameCount), defaultDuration(a));
    float& stored = a->steps[static_cast<size_t>(a->currentFrame - 1)];
    if (std::fabs(wanted - stored) > kDurationChange) stored = wanted;
    return 0;
  });
}

int32_t engineGetFrameFitFlag(EngineContext* workspace, int32_t frame) {
  return withScene(kLocked, workspace, nullptr, 0, [&](Scene3D* s) {
    SceneAnimation* a = findAnimation(s, false);
    const SceneAnimation::FrameFit* fit = a ? fitOf(a, frame) : nullptr;
    return fit ? int32_t{fit->on} : 0;
  });
}

void engineSetFrameFitFlag(EngineContext* workspace, EngineView* view, int32_t frame, int32_t on) {
  withScene(kContext, workspace, view, 0, [&](Scene3D* s) {
    SceneAnimation* a = playedAnimation(s);
    if (!a || frame < 1 || frame > a->frameCount) return 0;
    if (a->frameFits.size() < static_cast<size_t>(a->frameCount))
      a->frameFits.resize(static_cast<size_t>(a->frameCount));
    SceneAnimation::FrameFit& fit = a->frameFits[static_cast<size_t>(frame - 1)];
    const uint8_t wanted = on ? 1 : 0;
    if (view && wanted != fit.on) {
      if (wanted) {
        fit.before = view->view3d.camera;
        (void)engineFitSceneCamera(workspace, view);
        fit.fitted = view->view3d.camera;
      } else {
        view->view3d.camera = fit.before;
      }
    }
    fit.on = wanted;
    keyStepCamera(workspace, view, a, frame, wanted != 0);
    (void)showFrameGuarded(workspace, view, a, a->currentFrame);
    return 0;
  });
}

std::string engineGetFrameTitle(EngineContext* workspace, int32_t frame) {
  return withScene(kLocked, workspace, nullptr, std::string(), [&](Scene3D* s) {
    const SceneAnimation* a = findAnimation(s, false);
    if (!a || frame < 1 || static_cast<size_t>(frame) > a->frameNames.size()) return std::string();
    return a->frameNames[static_cast<size_t>(frame - 1)];
  });
}

void engineSetFrameTitle(EngineContext* workspace, int32_t frame, std::string_view title) {
  withScene(kLocked, workspace, nullptr, 0, [&](Scene3D* s) {
    SceneAnimation* a = findAnimation(s, false);
    if (!a || frame < 1 || frame > a->frameCount) return 0;
    if (a->frameNames.size() < static_cast<size_t>(a->frameCount))
      a->frameNames.resize(static_cast<size_t>(a->frameCount));
    a->frameNames[static_cast<size_t>(frame - 1)] = std::string(title);
    return 0;
  });
}

void engineSetAnimationStepping(EngineContext* workspace, int32_t done) {
  withScene(kLocked, workspace, nullptr, 0, [&](Scene3D* s) {
    s->playbackSwitch = static_cast<int16_t>(done ? 0 : 1);
    if (done) s->playbackCounters = {0, 0};
    return 0;
  });
}

void engineBeginAnimationPlayback(EngineContext* workspace) {
  withScene(kLocked, workspace, nullptr, 0, [](Scene3D* s) {
    (void)render::beginAnimationPlayback();
    s->animationPlaying = 1;
    return 0;
  });
}

void engineEndAnimationPlayback(EngineContext* workspace) {
  withScene(kLocked, workspace, nullptr, 0, [&](Scene3D* s) {
    (void)render::endAnimationPlayback(workspace);
    if (SceneAnimation* a = findAnimation(s, false)) a->running = false;
    s->animationPlaying = 0;
    return 0;
  });
}

void engineFreeSceneDragElements(EngineContext* workspace) {
  withScene(kContext, workspace, nullptr, 0, [&](Scene3D*) {
    fold::freeSceneDragElements(workspace);
    return 0;
  });
}

int32_t engineStartAnimationPlayback(EngineContext* workspace, EngineView* view, int32_t from,
                                     int32_t count) {
  return withScene(kContext, workspace, view, 0, [&](Scene3D* s) {
    SceneAnimation* a = playedAnimation(s);
    if (!a) return 0;
    if (from == count) from = 1;
    from = std::clamp(from, 1, a->frameCount);
    a->endFrame = std::clamp(count, 1, a->frameCount);
    prepareFrameZoom(workspace, view, a);
    prepareFrameGroups(workspace, a);
    if (from != standingFrame(a)) (void)showFrameGuarded(workspace, view, a, from);
    a->running = true;
    s->playbackSwitch = 1;
    s->playbackCounters = {static_cast<int64_t>(clockNow()), 0};
    return a->frameCount;
  });
}

float engineAdvanceAnimation(EngineContext* workspace, EngineView* view) {
  return withScene(kContext, workspace, view, 0.0f, [&](Scene3D* s) {
    SceneAnimation* a = playedAnimation(s);
    if (!a) return 0.0f;
    const int32_t end = a->endFrame >= 1 && a->endFrame <= a->frameCount ? a->endFrame : a->frameCount;
    // A clock that went back (or a start never set) counts as no time.
    const uint64_t now = clockNow(), began = static_cast<uint64_t>(s->playbackCounters[0]);
    uint64_t elapsed = now > began ? now - began : 0;
    if (elapsed == 0 || elapsed > kLongestElapsed) elapsed = 1;
    for (;;) {
      const int32_t frame = a->currentFrame;
      if (frame == end) {
        arrive(workspace, s);
        return static_cast<float>(end);
      }
      // Forward a frame is reached in its own duration, back in the one of
      // the frame it leaves.
      const bool forward = end > frame;
      const int32_t next = forward ? frame + 1 : frame - 1;
      const uint64_t done = static_cast<uint64_t>(s->playbackCounters[1]);
      const float stepMs = playedMilliseconds(a, forward ? next : frame);
      const float into = static_cast<float>(elapsed) - static_cast<float>(done);
      // A frame of no time is reached at once: no part of the way is played.
      if (stepMs > 0.0f && into < stepMs) {
        const float d = std::max(into, 0.0f) / stepMs;
        playTowardsFrame(workspace, s, playedTowards(a, forward), d);
        followStepCameras(a, view, frame, next, d);
        return static_cast<float>(frame) + (forward ? d : -d);
      }
      // The frame is reached: from its start pose it is applied exactly.
      fold::restorePresentFrame(workspace);
      if (!showFrameGuarded(workspace, view, a, next) || a->currentFrame != next) {
        // A frame that cannot be stepped to ends the playing where it stands.
        fold::releaseMatedGroupCache(s);
        return static_cast<float>(end);
      }
      fold::prepareMatedGroupCache(workspace, playedTowards(a, end > next), nullptr);
      s->playbackCounters[1] = static_cast<int64_t>(done + static_cast<uint64_t>(std::lround(stepMs)));
    }
  });
}

void engineRestartAnimationClock(EngineContext* workspace) {
  withScene(kLocked, workspace, nullptr, 0, [](Scene3D* s) {
    const SceneAnimation* a = playedAnimation(s);
    if (!a || !a->running) return 0;
    s->playbackCounters[0] = static_cast<int64_t>(clockNow() - static_cast<uint64_t>(s->playbackCounters[1]));
    return 0;
  });
}

int32_t engineAnimationFrameModified(EngineContext* workspace, EngineView* view) {
  return withScene(kContext, workspace, view, 0,
                   [](Scene3D* s) { return truthValue(s->pendingFrame != nullptr); });
}

int32_t engineInsertAnimationFrame(EngineContext* workspace, EngineView* view) {
  return withScene(kContext, workspace, view, 0, [&](Scene3D* s) {
    SceneAnimation* a = findAnimation(s, false);
    fold::Animation* frames = a ? fold::animationFrames(a) : nullptr;
    if (!frames || !s->pendingFrame) return 0;
    // The pending frame holds the state before the changes: played back it
    // restores the current frame, played forward it gives the changes again,
    // so on the played list it is the frame after the current one.
    const int32_t at = standingFrame(a);
    fold::StateSnapshot* changes = s->pendingFrame;
    s->pendingFrame = nullptr;
    // Changes that came with mates may hold placements and folds that ended
    // where they began: those record nothing.
    if (changes->mateStates) fold::pruneUnchangedSnapshotEntries(changes);
    changes->next = frames->played;
    frames->played = changes;
    ++frames->frameCount;
    if (a->frameCount <= 0) a->frameCount = 1;  // the state the changes were made to
    ++a->frameCount;
    const size_t index = static_cast<size_t>(at);
    insertAt(&a->steps, index, frameDuration(a, at));
    insertAt(&a->frameNames, index, std::string());
    insertAt(&a->frameFits, index, SceneAnimation::FrameFit{});
    if (index < a->frameStops.size()) insertAt(&a->frameStops, index, uint8_t{0});
    a->currentFrame = standingFrame(a);
    return 1;
  });
}

int32_t engineUpdateAnimationFrame(EngineContext* workspace, EngineView* view) {
  return withScene(kContext, workspace, view, 0,
                   [&](Scene3D*) { return fold::updateCurrentAnimationFrame(workspace); });
}

}  // namespace engine
