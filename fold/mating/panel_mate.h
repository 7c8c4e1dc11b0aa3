#pragma once
// The panel-mate tool's working record in the 3D scene and the hinge
// preview: while the cursor moves over two designs the tool keeps which
// design moves, the two faces that would be mated and what the mate would
// look like. A flat mate lays two parallel faces face to face (the preview
// is the overlap of their outlines); a hinge mate joins an edge of one face
// to a face standing across it (the preview is a tab marker on the edge and
// a slot marker on the other face).
//
// The record is made zeroed on the tool's first hover (panelMateRecord),
// hung on the scene and freed by endPanelMate or with the scene. The pick
// itself (view3d/picking/panel_mate_pick.h) fills it.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct Loop;
}  // namespace engine

namespace fold {
struct DisplayReleaseServices;
struct Face;
struct Mate;
struct Scene3D;
struct SceneDesign;

// Answers of the panel-mate pick; the tool shows each as its prompt.
inline constexpr int32_t kPanelMateSelect = 0;          // select two nearby panels
inline constexpr int32_t kPanelMateReady = 1;           // click to mate the designs
inline constexpr int32_t kPanelMateTooFar = 2;          // the panels are not close enough
inline constexpr int32_t kPanelMateTearDesign = 3;      // a tear-apart design cannot be mated
inline constexpr int32_t kPanelMateSolidDesign = 4;     // a solid design cannot be mated
inline constexpr int32_t kPanelMateLayerLocked = 5;     // the 2D design's 3D auxiliary layer is locked
inline constexpr int32_t kPanelMateLayersFull = 6;      // the 2D design has no free layer
inline constexpr int32_t kPanelMateNoFit = 7;           // the mate does not fit on the panel
inline constexpr int32_t kPanelMateReuseNoFit = 8;      // existing mates cannot be reused: no fit
inline constexpr int32_t kPanelMateReuseWrongKind = 9;  // existing mates cannot be reused: wrong kind
inline constexpr int32_t kPanelMateNo2DDocument = 10;   // the mate can only be made in 3D
inline constexpr int32_t kPanelMateAlreadyMated = 11;
inline constexpr int32_t kPanelMateFarFromAnchor = 12;  // 12 and 13
inline constexpr int32_t kPanelMateOverlapsNoFit = 16;
inline constexpr int32_t kPanelMateOverlapRefused = 17;
inline constexpr int32_t kPanelMateSamePanel = 18;  // two instances of one panel

// The string of the resource library the tool shows for a code.
int32_t panelMatePromptString(int32_t code);
// Whether a click with this answer leaves the view as it is (nothing was
// tried): 2, 3, 4, 7, 8, 9, 11, 17 and 18.
bool panelMateClickRefused(int32_t code);

// Mate modes of the tool.
inline constexpr int32_t kPanelMateFlatOnly = 0;
inline constexpr int32_t kPanelMateHingeOnly = 1;
inline constexpr int32_t kPanelMateEither = 2;

struct PanelMateState {
  SceneDesign* movingDesign = nullptr;  // ref: the design that will move
  SceneDesign* fixedDesign = nullptr;   // ref: the design it is mated to
  std::array<int64_t, 2> analysisWords{};
  Face* movingFace = nullptr;  // ref
  Face* fixedFace = nullptr;   // ref
  Face* analysisFace = nullptr;
  void* analysisRef = nullptr;
  engine::Point2D cursorPoint;   // on the moving face, its flat coordinates
  engine::Point2D markerCentre;  // of the hinge marker on the moving face's edge, as last shown
  engine::Point2D fixedPoint;    // the hinge point on the fixed face
  int64_t analysisWord = 0;
  int32_t side = 0;                      // 1 or 2: the side of the fixed face the moving face stands on
  float pickTolerance = 0.0f;            // the pick radius in model size at the cursor point
  engine::Item* overlap = nullptr;       // owned: the overlap of the two outlines (flat mates)
  std::array<engine::Loop*, 2> loops{};  // owned
  std::array<engine::ItemTreeNode*, 2> trees{};  // owned
  engine::Item* tabMarker = nullptr;             // owned: four lines on the moving face (hinge mates)
  engine::Item* slotMarker = nullptr;            // owned: four lines on the fixed face (hinge mates)
  std::array<void*, 2> analysisRefs{};
  std::array<engine::Point2D, 2> analysisPoints{};
  engine::Frame3D movingFaceFrame = engine::kZeroFrame3D;
  engine::Frame3D fixedMateFrame = engine::kZeroFrame3D;  // at fixedPoint, half a caliper to the side
  uint8_t changed = 0;                                    // the hinge preview changed in the last call
  uint8_t hinge = 0;                                      // the current preview is a hinge mate
  int32_t result = 0;                                     // the answer of the last call
  Mate* mateMade = nullptr;
  std::array<void*, 2> display{};  // the renderer's preview resources
};

// The scene's record, made zeroed when asked and missing; null without a
// scene.
PanelMateState* panelMateRecord(Scene3D* scene, bool make);
// Frees the record's lists, loops, trees and markers and the renderer's
// resources (through the scene's display services), then zeroes it (it
// stays hung on the scene).
void clearPanelMateState(const DisplayReleaseServices& display, PanelMateState* state);
// clearPanelMateState and the record itself; the slot becomes null.
void freePanelMateState(const DisplayReleaseServices& display, PanelMateState** slot);
// Gives the renderer's preview resources back (through the display services'
// release, when they have one) and clears them.
void releasePanelMateDisplay(const DisplayReleaseServices& display, PanelMateState* state);

// How long an edge must be to take a hinge mate: 1.5 times the two
// calipers, kept between 10 and 20.
float hingeSearchLength(float caliperA, float caliperB);

// The hinge preview of the moving face's edge nearest to the cursor point
// against the fixed face: false when the edge is not longer than
// hingeSearchLength, does not lie by the fixed face (its start within that
// length of the face's plane, its end less than 2 off the start's level)
// or does not stand across it (normals perpendicular within 0.1 at both
// ends). Otherwise the record's hinge fields are set: the marker centre on
// the edge (the cursor's place along it, kept a half width from its ends),
// with `changed` when it moved or on a click, the tab marker (a trapezoid
// 6.35 deep on the edge's left, its sides at 15 degrees), the slot marker
// (a rectangle under it on the fixed face, as wide as the moving board and
// at least 2), the side and the two frames.
bool previewPanelMate(engine::EngineContext* workspace, SceneDesign* movingDesign, Face* movingFace,
                      SceneDesign* fixedDesign, Face* fixedFace, const engine::Point2D& cursorPoint,
                      bool click);

// What the record's pair allows: 0 when no mate can be made (no faces, or
// neither an overlap nor a hinge preview), kPanelMateAlreadyMated when the
// two designs are joined by mates already or, for a hinge, both faces
// carry mates, else 1. Reuse of existing mates and the anchor limits are
// not weighed here.
int32_t analysePanelMate(engine::EngineContext* workspace);
// Whether the mate items can be written into the 2D designs the two
// scene designs came from: 0 (no 2D layers are kept for them here).
int32_t checkMateLayers(engine::EngineContext* workspace);
// The pair itself is made by makePanelMate (fold/mating/panel_mate_pair.h).

// Ends the tool: frees the record, the scene's fold selection, sets the
// designs' selection marks again from the selection and clears the mate
// preview switch and the drag mode. True when a moving design was set;
// without a record only the drag mode is cleared and the answer is false.
bool endPanelMate(engine::EngineContext* workspace);

}  // namespace fold
