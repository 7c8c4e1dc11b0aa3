#pragma once
// The working record of the tab-into-slot tool: the candidates gathered near
// the cursor, the candidates chosen on either side (the selected designs and
// the others), the one under the cursor, and the placements found for a
// complete pair. One per scene, hung on it by the tool's first call and
// freed when the tool ends.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/mating/snap_candidate.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct FoldSelectionEntry;
struct Scene3D;
struct SceneDesign;

inline constexpr int kMaxSnapAlternatives = 4;

// Hover states.
inline constexpr int32_t kSnapNoHover = 0;
inline constexpr int32_t kSnapHoverSelected = 1;
inline constexpr int32_t kSnapHoverUnselected = 2;

struct SnapState {
  std::array<SnapCandidate, kMaxSnapCandidates> candidates{};        // in the order of orderSnapCandidates
  SnapCandidate chosenOnSelected;                                    // all zero when none
  SnapCandidate chosenOnUnselected;                                  // all zero when none
  SnapCandidate hover;                                               // under the cursor during a move
  std::array<engine::Frame3D, kMaxSnapAlternatives> alternatives{};  // placements, best first
  SceneDesign* lastDesign = nullptr;             // of the candidate found by the last call
  FoldSelectionEntry* savedSelection = nullptr;  // owned: the highlighted designs when made
  FoldSelectionEntry* movingDesigns = nullptr;   // owned: designs with a selection mark
  int32_t countOnSelected = 0;
  int32_t countOnUnselected = 0;
  int32_t candidateCount = 0;  // entries of candidates in use (0-300)
  int32_t chosenOnSelectedIndex = -1;
  int32_t chosenOnUnselectedIndex = -1;
  int32_t hoverState = kSnapNoHover;
  int32_t hoverIndex = -1;
  int32_t firstPickDone = 0;
  int32_t secondPickDone = 0;
  int32_t hadSelection = 0;  // the scene had highlighted designs when the state was made
  int32_t alternativeIndex = 0;
  int32_t alternativeCount = 0;
  float tabWidth = 0.0f;
  float slotWidth = 0.0f;
  uint8_t alternativesReady = 0;
  uint8_t firstPickOnSelected = 0;  // 1 selected side, 0 unselected
  uint8_t createMates = 0;
};

// The scene's snap state; null when it has none. The scene holds it through
// this table of the tool's (one entry per scene with a snap under way); the
// scene's release frees it (freeSnapState).
SnapState* sceneSnapState(const engine::EngineContext* workspace);
SnapState* snapStateOf(const Scene3D* scene);
// The scene's snap-pending flag: 1 while a click has chosen a candidate that
// is not yet fitted; 0 without a snap state.
int16_t snapPending(const Scene3D* scene);
void setSnapPending(Scene3D* scene, int16_t value);
// The scene's snap state, made (zeroed and reset) when it has none; null
// without a scene.
SnapState* ensureSnapState(engine::EngineContext* workspace);
// Frees the scene's snap state with the selection lists it owns.
void freeSnapState(Scene3D* scene);

// Chosen indexes -1, the three counts 0, no hover, the three candidate copies
// cleared, no alternatives, no last design, both pick flags 0.
void resetSnapState(SnapState* state);
// Recounts countOnSelected and countOnUnselected: a candidate counts on the
// selected side when its design's selection mark is non-zero.
void recountSnapSides(SnapState* state);
// When the table is the scene's snap-state table, recounts its side counts.
void recountSnapSidesOf(engine::EngineContext* workspace, const SnapCandidate* table);

// 0, or 8 when candidate index of the table is already occupied by another
// candidate near it; mode 0 click, 1 move.
int32_t checkSnapConflict(engine::EngineContext* workspace, int32_t index, int32_t mode);
// 1 when a is b or when the bounding spheres of some face of a and some face
// of b (their display nodes, centres through the faces' frames) overlap;
// else 0, also for designs without faces.
int32_t designsMayTouch(const SnapState* state, const SceneDesign* a, const SceneDesign* b);

}  // namespace fold
