#pragma once
// The engine side of the tab-into-slot tool: every mouse move and click of
// the tool. The first click chooses a candidate on one side (the selected
// designs or the others) and selects its designs, moves then preview the fit
// over candidates of the other side, and the second click fits the pair.
// The state lives in the scene's snap state (snap_state.h).
//
// The pick of the design and candidate under the cursor, the candidate
// finders, the fitting and the mates of the flat designs come from the
// libraries that own them, through the services below; a call made before
// they are installed does nothing and answers kSnapNothingNear.
#include <cstdint>

#include "fold/mating/snap_candidate.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Result codes of snapTabToSlot (the tool turns them into its messages).
inline constexpr int32_t kSnapNothingNear = 0;
inline constexpr int32_t kSnapCandidate = 1;
inline constexpr int32_t kSnapFits = 2;
inline constexpr int32_t kSnapOtherSide = 3;
inline constexpr int32_t kSnapKindsDiffer = 4;
inline constexpr int32_t kSnapWidthDiffers = 5;
inline constexpr int32_t kSnapThicknessDiffers = 7;
inline constexpr int32_t kSnapOccupied = 8;
inline constexpr int32_t kSnapNoFreeLayer = 10;
inline constexpr int32_t kSnapLayerLocked = 11;
inline constexpr int32_t kSnapTearLines = 12;
inline constexpr int32_t kSnapKindNotMated = 13;
inline constexpr int32_t kSnapMatesFailed = 14;

// Modes of snapTabToSlot.
inline constexpr int32_t kSnapClick = 0;
inline constexpr int32_t kSnapMove = 1;

// The tool mode word of the scene while a fit is previewed.
inline constexpr int16_t kSnapPreviewMode = 7;

struct SnapToolServices {
  // The design under the cursor within the tolerance, and the face hit.
  SceneDesign* (*pickDesign)(engine::EngineContext* workspace, engine::EngineView* view, void* display,
                             int32_t x, int32_t y, float tolerance, Face** face) = nullptr;
  // 1 when the cursor lies within the tolerance (plus mode x caliper) of one
  // of the design's faces (modes 1 and 8).
  int32_t (*designNearCursor)(engine::EngineContext* workspace, engine::EngineView* view, void* display,
                              int32_t x, int32_t y, float tolerance, int32_t mode,
                              SceneDesign* design) = nullptr;
  // 1 with the candidate under the cursor over the scene's designs, else 0.
  int32_t (*pickCandidate)(engine::EngineContext* workspace, engine::EngineView* view, void* display,
                           int32_t x, int32_t y, float tolerance, SceneDesign* design, Face* face,
                           SnapCandidate* out) = nullptr;
  // The cursor's score against a candidate (snapCandidateScreenDistance
  // with the view's camera).
  float (*screenDistance)(engine::EngineView* view, void* display, int32_t x, int32_t y, float tolerance,
                          const SnapCandidate& candidate) = nullptr;
  // Appends the design's candidates to the table, up to 300.
  void (*collectCandidates)(engine::EngineContext* workspace, SceneDesign* design, SnapCandidate* table,
                            int32_t* count) = nullptr;
  // The placements of the chosen pair (2, 4, 5 or 7); preview on a move.
  int32_t (*computeAlternatives)(engine::EngineContext* workspace, engine::EngineView* view,
                                 bool preview) = nullptr;
  // 10, 11 or 0 for the flat designs of the chosen candidates.
  int32_t (*checkLayers)(engine::EngineContext* workspace, const void* documents) = nullptr;
  // Makes the mates that hold the fitted pair: 0 done, else a result code.
  int32_t (*createMates)(engine::EngineContext* workspace, const void* documents) = nullptr;
};

// One move (mode 1) or click (mode 0) of the tool at the cursor (pixels)
// with the pick tolerance (pixels), through the pickers and fitting of
// `services` (the front end's, frontend/mate_tool_entries.h); without its
// pickers nothing is near. hoverChanged: the hover or the selection
// changed; manyPlies: a chosen candidate has more than six plies;
// createMates: make the mates of a fitted pair at once. documents are the
// open flat designs of the scene's designs (may be null).
int32_t snapTabToSlot(const SnapToolServices& services, engine::EngineContext* workspace,
                      engine::EngineView* view, void* display, const void* documents, int32_t mode,
                      float tolerance, int32_t x, int32_t y, uint8_t* hoverChanged, uint8_t* manyPlies,
                      uint8_t createMates);

}  // namespace fold
