#pragma once
// The Marrick bottom: four panels (A, B, E, F) closing a four-panel bottom,
// two opposite ones with a slanted edge, that bend along extra bend lines
// and roll into each other as the bottom closes.
//
// checkMarrickClosure recognises the shape on the four panel outlines of a
// four-panel closure and hangs a MarrickClosure on the design's closure
// data (closure kind 1); addMarrickFoldGroup gives the panels their bends,
// bend templates and the kind-15 group that folds them together;
// erectMarrickClosure closes or opens the bottom; coupleMarrickFolds keeps
// the four folds moving together while the solvers set one of them.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "fold/model/face.h"
#include "fold/placement/solver_closure_hooks.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct ClosureData;
struct Fold;
struct FoldGroup;
struct GroupEntry;
struct Mate;
struct SceneDesign;
struct StateSnapshot;

inline constexpr int32_t kMarrickClosureKind = 1;
inline constexpr int32_t kMarrickGroupKind = 15;
inline constexpr int32_t kSquareLoopGroupKind = 2;
inline constexpr int16_t kBendFoldKind = 5;

// Positions of the bends in MarrickClosure::bends.
inline constexpr int kBendP1 = 0;
inline constexpr int kBendP2 = 1;
inline constexpr int kBendB = 2;
inline constexpr int kBendP3 = 3;
inline constexpr int kBendP4 = 4;

struct MarrickBend {
  Face* face = nullptr;
  Fold* fold = nullptr;
};

// Owned by the design's ClosureData; it refers to the design's faces and
// folds and owns none of them (the added folds are handed back to the
// design by restoreMarrickFolds).
struct MarrickClosure {
  // Panel indices 0-3 into the closure data's panel tables (faces at
  // elements 11-14, folds at 21-24): A the panel with the square edge, B
  // the one opposite it, F and E panels 2 and 3 in the order the shape test
  // found them.
  int16_t indexA = 0;
  int16_t indexB = 0;
  int16_t indexF = 0;
  int16_t indexE = 0;
  float slantAngle = 0.0f;  // panel B's slanted edge, radians
  std::array<MarrickBend, 5> bends{};
  float arcSweep = 0.0f;  // of panel B's rolled bend
  float arcAngle = 0.0f;
  float L1 = 0.0f;  // top of panel B's outline box
  float bend1Depth = 0.0f;
  float bend1Offset = 0.0f;
  float efDepth = 0.0f;
  float L2 = 0.0f;  // y of panel A's outline point nearest the probe point
  float aAngle = 0.0f;
  float efAngle = 0.0f;
  float efOffsetAngle = 0.0f;
  float aInset = 0.0f;
  int16_t bendCount = 0;
  float L3 = 0.0f;          // the larger width of panels 2 and 3
  uint8_t coupled = 0;      // B follows A through marrickCoupledAngle
  uint8_t active = 0;       // the kind-2 group stands square
  CurveParams template1{};  // faces P1 and P2
  CurveParams template2{};  // panel B's face
  CurveParams template3{};  // faces P3 and P4
  Fold* foldA = nullptr;    // cached from the closure data's fold table
  Fold* foldB = nullptr;
  Fold* addedFolds = nullptr;  // folds set aside by the fold-stack walk, through nextFold
  float factor = 0.0f;
  float bOffset = 0.0f;
  float efBase = 0.0f;
  float limitC = 0.0f;
  float baseV = 0.0f;
};

// The closure data's panel tables.
inline constexpr int kPanelFaceElement = 11;
inline constexpr int kPanelFoldElement = 21;

// The design's Marrick closure: closure data of kind 1 with a record; null
// otherwise.
MarrickClosure* marrickClosureOf(const SceneDesign* design);
Face* marrickPanelFace(const SceneDesign* design, int32_t panel);
Fold* marrickPanelFold(const SceneDesign* design, int32_t panel);

// ---- recognition ----

// The panel outlines are given in their panel frames (hinge on the x axis,
// the panel toward +y), panels 0 and 1 facing each other, 2 and 3 too.
bool checkMarrickClosure(SceneDesign* design, ClosureData* data,
                         const std::array<const engine::Item*, 4>& panels, float caliper);
// Both ends of every line of `lines` lie within the tolerance of the list.
bool linesNearList(const engine::Item* list, const engine::Item* lines, float tolerance);
// Gives the folds set aside for the closure back to the end of the
// design's fold list; true when there were any.
bool restoreMarrickFolds(SceneDesign* design);

// ---- bends and erection ----

// The four panels as the closure analysis hands them over: face, fold,
// outline (in the panel frame) and the panel frame's transform.
struct MarrickPanel {
  Face* face = nullptr;
  Fold* fold = nullptr;
};

// Mode above 0 adopts existing bend folds; mode 2 also cuts the missing
// bends through the panels (the transforms take design coordinates into
// each panel's frame; null cuts nothing).
void addMarrickFoldGroup(engine::EngineContext* workspace, StateSnapshot* step, SceneDesign* design,
                         const std::array<MarrickPanel, 4>& panels, float a0, float L3,
                         const std::array<const engine::Item*, 4>& outlines,
                         const std::array<engine::Transform2D, 4>* transforms, int32_t mode);
// Cuts the bend line (panel coordinates) through the face: the face keeps
// its hinge side, a new face joined by a new bend fold the rest; false, with
// nothing changed, unless the line crosses the outline twice.
bool splitFaceWithBend(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                       engine::Point2D start, engine::Point2D end, const engine::Transform2D& toPanel,
                       Face** newFace, Fold** newFold);
// Renumbers the faces and folds of the design and its copies and binds
// their face sections after the cuts.
void finishBendSplits(engine::EngineContext* workspace, SceneDesign* design);
// Closes (mode 1) or opens (3, 4) the bottom; 0 without a record, 1 done.
int32_t erectMarrickClosure(engine::EngineContext* workspace, SceneDesign* design,
                            const engine::Point3D* point, StateSnapshot* step, int32_t mode);
// B's travel for A's travel x.
float marrickCoupledAngle(const MarrickClosure& record, float x);

// ---- coupling ----

// The rule for the fold being set; with a context (a kind-15 group's solve
// entry) the group's four angles are written into `values`.
bool coupleMarrickFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                        const GroupEntry* context, float* values);
// The same, also telling whether `values` were written.
bool coupleMarrickFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* fold,
                        const GroupEntry* context, float* values, bool* written);
void takeMarrickAddedFolds(SceneDesign* design, Fold* fold);
void updateMarrickActive(engine::EngineContext* workspace, SceneDesign* design);
void updateMarrickState(engine::EngineContext* workspace, SceneDesign* design);
void checkMarrickErect(engine::EngineContext* workspace, SceneDesign* design);

// ---- reactions ----

// The Marrick part of a fold set to `degrees` by the solver; true when the
// fold belongs to the closure's kind-2 group.
bool marrickFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees);
bool updateMarrickOnMate(engine::EngineContext* workspace, Mate* mate, Mate* other, bool skip);
struct FoldState;
// True when the four closure folds all differ between the two fold-state
// lists (the fold being one of them).
bool marrickFoldsAllChanged(const SceneDesign* design, const Fold* fold, const FoldState* first,
                            const FoldState* second, bool includeSecond);
// The closure erected again with its fold angles kept; the saved style 2
// switches the coupled regime on.
void reerectMarrickClosure(engine::EngineContext* workspace, SceneDesign* design);
// Animation playback: the chain of closure-fold states taken from the
// current animation's played and to-play frames (null when no frame names a
// fold of an active closure), and its values put back when playback ends
// (the chain is freed and the slot cleared). The list forms work on the two
// frame lists given.
struct StateSnapshot;
StateSnapshot* extractMarrickAnimation(engine::EngineContext* workspace);
void restoreMarrickAnimation(engine::EngineContext* workspace, StateSnapshot** saved);
StateSnapshot* extractMarrickStates(SceneDesign* designs, const StateSnapshot* first,
                                    const StateSnapshot* second);
void restoreMarrickStates(StateSnapshot** saved, StateSnapshot* first, StateSnapshot* second);
// 1 + the coupled flag common to the selected folds' closures, 0 when they
// differ, -1 for an empty selection.
int32_t getSelectedMarrickMode(engine::EngineContext* workspace);

// The kind-15 group of a Marrick bottom solved through the coupling rule:
// the requested fold's angle stands and the others follow it; 1 when the
// group was written into `out`.
int32_t solveMarrickGroup(engine::EngineContext* workspace, GroupEntry* entry, SolveOutput* out);

}  // namespace fold
