#pragma once
// Joins of designs in undo steps, and bringing the 2D designs the scene's
// designs come from in line with an undo or redo of the 3D scene.
//
// A join entry (fold/model/snapshot.h: JoinEntry) records that the designs
// of one group became copies of the first design of another (design A),
// moved by an offset, or that such a join was taken back. While a join is
// in force the entry keeps the section content and the fold model of the
// joined group's first design (design B). Exchanging the entries of a
// snapshot flips them: the toggle of the list's first entry says which way
// (0 join, then 1 take back, and so on), and the offsets change sign at
// each exchange, so that applying the same snapshot twice puts everything
// back.
//
// A 3D undo step that changed a 2D design records the text of that design's
// undo group and its workspace (up to six workspace entries). Bringing the
// 2D design in line undoes (or, for a redo, redoes) that group, and only
// when it is the newest group of its list, so that no other edit is taken
// back. Texts are compared in their first 4095 characters.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct SceneDesign;
struct StateSnapshot;

// The markers with which the 2D design is brought in line: after a snapshot
// was applied, after a join was exchanged, and for the holes a fold model
// exchange handed over (holes that the 3D change added, holes it removed).
inline constexpr int32_t kSyncAfterSnapshot = 392;
inline constexpr int32_t kSyncAfterJoin = 63;
inline constexpr int32_t kSyncHolesAdded = 272;
inline constexpr int32_t kSyncHolesRemoved = 76;

// What exchangeJoinedDesigns answers.
inline constexpr int32_t kJoinNoWorkspace = 1;  // no 2D workspace was collected
inline constexpr int32_t kJoinSynced = 3;       // every collected one followed
inline constexpr int32_t kJoinNotSynced = 2;    // one of them had no matching step

// The longest text compared of an undo group and of a recorded name.
inline constexpr int kMaxSyncTextLength = 4095;

// Exchanges every join entry of the snapshot (the list's first toggle says
// join or take back; it is flipped) and brings the 2D workspaces of the
// joined designs in line with the marker 63 (the redo flag on a take back).
int32_t exchangeJoinedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot);

// Brings one 2D workspace in line with the applied snapshot: true when there
// is nothing to do (no workspace; marker 63 and a workspace without canvas
// parts) or the newest group of its undo list (its redo list with redo) is
// one the snapshot recorded for it, not yet done, and was undone (redone);
// false when that group is missing, differs or the list is empty. The
// workspace and the view are current while the group runs and the previous
// ones are current again afterwards.
bool syncSourceWorkspaceUndo(engine::EngineContext* workspace, const StateSnapshot* snapshot,
                             engine::EngineContext* source, engine::EngineView* view, bool redo, int32_t marker);

// Moves the 2D geometry kept with the design's folds and hinge folds (line,
// split and bend items, the loops) by the transform.
void translateDesignGeometry(SceneDesign* design, const engine::Transform2D& transform);

// The box of the eight corners of the box carried through the frame; empty
// for an empty box.
void boxOfTransformedBox(const engine::Box3D& box, const engine::Frame3D& frame, engine::Box3D* out);

}  // namespace fold
