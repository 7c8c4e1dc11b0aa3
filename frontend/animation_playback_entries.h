#pragma once
// The entries of the 3D view's animation playback: the frames of the scene's
// current animation (from 1) with their durations, fit-to-window flags and
// titles; going to a frame; the timed playback a worker thread drives; and
// the pending changes of the current frame.
//
// Frame f of an animation is its step f (fold/history/animation_steps.h): the
// state after f - 1 of its recorded frames were played. The duration of
// frame f is how long the playing takes to reach it from frame f - 1 (frame
// 1 may last 0 seconds), kept in the animation's step values (the
// animation's default duration for a frame without one). Between two frames
// the folds turn from the pose the frame started at towards the next frame
// (fold/history/present_frame.h). The timed playback keeps its clock in the
// scene's two playback counters: the clock reading it began at and the
// milliseconds of the steps completed since.
//
// Every entry takes the engine lock, so the playback worker's calls do not
// overlap those of the user-interface thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct EngineContext;
struct EngineView;

// The millisecond clock of the timed playback, monotonic and 64 bits wide;
// tests put a clock of their own in its place, null puts the steady clock
// back.
using AnimationClock = uint64_t (*)();
void setAnimationClock(AnimationClock clock);

// The frame count of the current animation and, through current, the frame
// it shows (getAnimationFrameCount).
int32_t engineGetAnimationFrameCount(EngineContext* workspace, int32_t* current);

// Shows frame n: the animation is stepped there and the frame's fitted
// camera taken when its fit flag is set. Non-zero on success; 0 without a
// scene, an animation, recorded frames or for a frame out of range.
int32_t engineApplyAnimationFrame(EngineContext* workspace, EngineView* view, int32_t frame);

// The duration of the current frame in seconds (the default duration when it
// has none); 0 without a scene or an animation.
float engineGetFrameDuration(EngineContext* workspace);
// The duration of the step being played (of the frame it plays towards),
// the current frame's while nothing plays; 0 without a
// scene, an animation or frames.
float engineGetPlayingStepDuration(EngineContext* workspace);
// The current frame's duration: at least 0.02, stored only when it differs
// from the stored one by more than 0.0051. Without frames it becomes the
// animation's default duration.
void engineSetFrameDuration(EngineContext* workspace, float seconds);

// The fit-to-window flag of frame n; 0 without a scene, an animation or a
// flag table.
int32_t engineGetFrameFitFlag(EngineContext* workspace, int32_t frame);
// Sets frame n's flag (the table is made when missing). On: the camera is
// fitted to the scene and the fitted camera kept for the frame; off: the
// camera the fit replaced comes back. The frame's step camera is keyed (or
// not) and, with a view, every key frame shown and its field of view fitted
// again, the other frames taking theirs by time (render::prepareAnimationZoom).
// Then the current frame is shown again.
void engineSetFrameFitFlag(EngineContext* workspace, EngineView* view, int32_t frame, int32_t on);

// The title of frame n (UTF-8); empty without one.
std::string engineGetFrameTitle(EngineContext* workspace, int32_t frame);
void engineSetFrameTitle(EngineContext* workspace, int32_t frame, std::string_view title);

// Without a scene nothing. done 0 marks the scene as stepped through frames
// (no floor shadow is drawn then); done 1 clears the mark and the playback
// counters.
void engineSetAnimationStepping(EngineContext* workspace, int32_t done);
// The render state's playback mode on, and off again once the renderer is
// idle (the draws run under the engine lock, so it is idle when the lock is
// taken); the end also ends the animation's running state.
void engineBeginAnimationPlayback(EngineContext* workspace);
void engineEndAnimationPlayback(EngineContext* workspace);

// Frees the scene's drag outline before a playback (fold/mating/drag_snapping.h).
void engineFreeSceneDragElements(EngineContext* workspace);

// Prepares the timed playback from frame `from` (the last frame starts at
// frame 1) to frame `count`, back through the frames when `count` lies
// before `from`: the key frames' fields of view are prepared when a key
// changed since, frames that move designs find which designs move together,
// the frame is shown when it is not the current one, the
// scene is marked as stepping and the clock starts. Answers the frame
// count; 0 without a scene or an animation.
int32_t engineStartAnimationPlayback(EngineContext* workspace, EngineView* view, int32_t from, int32_t count);
// Advances the prepared playback by the clock's time since it began (0 or
// more than 4,000,000 ms count as 1 ms; a frame stored with no time is
// reached at once): the scene is moved between the
// frame it stands at and the next one in the direction of play; each
// completed step applies that frame exactly and adds its duration (forward
// the reached frame's, back the left frame's) to the total. The designs a
// step moves together are gathered at its start (the scene's mated-group
// cache) and let go on arrival. Answers the frame reached plus (forward)
// or minus (back) the fraction of the step in progress; the end frame once
// it is reached; 0 without a scene or an animation.
float engineAdvanceAnimation(EngineContext* workspace, EngineView* view);
// The prepared playback's clock starts again from the start of the step in
// progress: the time since then no longer counts (the steps completed keep
// theirs). The player calls it once the start frame is drawn, so that the
// first draw, which makes the renderer's state afresh, takes no time from the
// first step. Nothing without a scene or outside a prepared playback.
void engineRestartAnimationClock(EngineContext* workspace);

// Whether the scene holds changes not recorded in the current frame (its
// pending frame).
int32_t engineAnimationFrameModified(EngineContext* workspace, EngineView* view);
// Records the pending changes as a new frame after the current one, which
// becomes current; 0 without a scene, an animation or changes.
int32_t engineInsertAnimationFrame(EngineContext* workspace, EngineView* view);
// The current frame takes the pending changes: it shows the scene as it
// stands now (fold/history/animation_steps.h, updateCurrentAnimationFrame).
// 1 when it was updated; 0 without a scene, an animation with frames or
// changes.
int32_t engineUpdateAnimationFrame(EngineContext* workspace, EngineView* view);

}  // namespace engine
