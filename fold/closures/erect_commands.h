#pragma once
// The 3D view's one-shot erect and mate commands as undoable steps of the
// scene, and the recorder the shelf and erection code put a design's model
// into the step with (a mate: fold/closure_styles/mate_step_recording.h).
//
// Each command is one undo step: erecting (or knocking down) always keeps
// its step, which the trim may drop when it recorded nothing; the
// auto-bottom mate keeps its step for codes 1, 2 and 14 (14: the 3D mate was
// made, carrying it into the flat design failed) and drops it otherwise. A
// kept step ends the 2D undo groups of the workspaces it recorded and the
// scene's floor shadow is made again.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;
struct StateSnapshot;

// The erect kinds of the commands (erectAutoBottom's options).
inline constexpr int32_t kErectAutoBottomKind = 1;
inline constexpr int32_t kErectGussetLongKind = 2;
inline constexpr int32_t kKnockDownKind = 3;
inline constexpr int32_t kErectFourPanelKind = 4;

// Erects or knocks down the closures of the selected designs in one step.
void erectDesignUndoable(engine::EngineContext* workspace, int32_t kind);

// Makes the closure mates of the selected designs' auto-bottoms in one step;
// the mating's code (0 nothing mated, 1 mated, 9 and up a refusal).
[[nodiscard]] int32_t mateAutoBottomUndoable(engine::EngineContext* workspace);

// While the scene records a step (mode 1 or 2), the design's whole fold
// model goes to the front of the newest step's fold models; nothing else.
void recordDesignInUndoStep(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
