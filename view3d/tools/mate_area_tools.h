#pragma once
// The engine side of the 3D view's mate-area tools: the mate tool's hover
// and click (a mate area joined with its partner, or kept waiting for a
// target the user clicks next), and the delete-mate tool's hover and click
// (a mate deleted with the mates that go with it). Each click that changes
// the scene is one undo step.
//
// The open flat-design documents the front end passes (its list of linked
// designs) are not written here: the mates of the flat designs are left to
// the flat-design side.
//
// The tools' working records hang on the scene through tables of their own
// (one entry per scene) and are freed by freeMateToolState and
// freeDeleteMateState. Mates are highlighted through their pickFlag: 1 the
// mate under the pointer, 2 one the pending action also concerns.
#include <array>
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Mate;
struct Scene3D;
}  // namespace fold

namespace render {

inline constexpr int kMateToolGroupRoom = 6;

struct MateToolState {
  fold::Mate* firstMate = nullptr;  // the mate waiting for its target
  fold::Mate* hoverMate = nullptr;
  fold::Mate* shownMate = nullptr;    // highlighted 1
  fold::Mate* partnerMate = nullptr;  // highlighted 2
  int32_t groupCount = 0;
  std::array<fold::Mate*, kMateToolGroupRoom> groupMates{};
  int32_t firstResult = 0;
  int32_t hoverResult = 0;
  int16_t chosen = 0;
};

struct DeleteMateState {
  fold::Mate* currentMate = nullptr;
  int32_t affectedCount = 0;
};

// The records of the scene; null when it has none.
MateToolState* mateToolStateOf(const fold::Scene3D* scene);
DeleteMateState* deleteMateStateOf(const fold::Scene3D* scene);

// The scene's mate-tool mode (1 while a mate tool is current); setting it
// clears the highlight of every mate of the scene.
int16_t mateToolMode(const fold::Scene3D* scene);
void setMateToolMode(engine::EngineContext* workspace, int16_t mode);

// Answers of the mate tool (the tool turns them into its messages).
inline constexpr int32_t kGlueNothing = 0;
inline constexpr int32_t kGlueJoined = 1;
inline constexpr int32_t kGlueAlreadyMated = 2;
inline constexpr int32_t kGlueNoTarget = 3;
inline constexpr int32_t kGlueKindsDiffer = 9;
inline constexpr int32_t kGlueFailed = 99;

// The mate tool's hover at (x, y) within the tolerance (pixels): 0 outside
// mate-tool mode or over nothing, 2 over a made mate, else what a click
// would give; *changed when the mate under the pointer is another one.
int32_t glueFacesHover(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                       float tolerance, uint8_t* changed);
// The mate tool's click: 99 without a scene, 0 nothing there, 2 a made
// mate, 9 the waiting mate again, 1 joined (the tool's records freed);
// for 3 and codes of 7 and above the mate waits for its target.
int32_t glueFacesApply(engine::EngineContext* workspace, engine::EngineView* view, void* documents, int32_t x,
                       int32_t y, float tolerance);
void freeMateToolState(engine::EngineContext* workspace);

// Answers of the delete-mate tool.
inline constexpr int32_t kDeleteNothing = 0;
inline constexpr int32_t kDeleteOne = 1;
inline constexpr int32_t kDeleteConnected = 2;
inline constexpr int32_t kDeleteLayerLocked = 4;

// The mate under (x, y) and the mates that go with it (its matching mates
// on the other copies of its design and its made linked mates); without
// apply they are highlighted (2, the mate itself 1) and the answer says
// whether more than the mate would go; with apply they are opened and
// deleted in one undo step.
int32_t deleteMateAt(engine::EngineContext* workspace, engine::EngineView* view, void* documents, int32_t x,
                     int32_t y, float tolerance, bool apply, uint8_t* changed);
// The mates deleting the mate takes with it, the mate first; 1 when the
// mate lies on a design, else 0 (the list holds the mate alone).
int32_t collectMatesToDelete(engine::EngineContext* workspace, fold::Mate* mate,
                             std::vector<fold::Mate*>* list);
void freeDeleteMateState(engine::EngineContext* workspace);

// Ends the scene's bend-panel selection: the list is taken off the scene
// and the hardware panels are deselected (hardware shown lifted has its
// list made again), each chosen face that is drawn gets its display node
// made again without the selection's colouring, and the nodes are freed
// with their bend buffers. 1 when there was a selection, else 0 (nothing
// changes).
int32_t releaseBendPanelSelection(engine::EngineContext* workspace);

}  // namespace render
