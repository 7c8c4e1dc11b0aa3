#pragma once
// The scene's design selection and two small record services of undo steps
// and glue lists.
//
// The selected designs are `Scene3D::selectedDesigns`: top entries linked
// through `nextGroup`, one per design; a design of a solid model can be
// selected part by part (the entry's `mesh`), and the entries of one model
// then form a group under one top entry, linked through `nextMember`. From
// that list every design gets its selection mark (state[kStateSelection]):
// 0 not selected, 1 selected, 2 another part of its solid model is
// selected, 7 reached through mates from a selected design (after
// spreadSelectionThroughMates; the scene's selectionMarksPending says the
// marks were spread and is cleared when the selection is set anew).
//
// Ownership: the scene owns the entries (the selection-entry free list);
// entries only point to designs and meshes.
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct GlueMark;
struct Mesh;
struct SceneDesign;

inline constexpr int16_t kMarkNotSelected = 0;
inline constexpr int16_t kMarkSelected = 1;
inline constexpr int16_t kMarkModelPartSelected = 2;
inline constexpr int16_t kMarkReachedByMates = 7;

inline constexpr int kSelectionKept = 1;     // added, or present and left in place
inline constexpr int kSelectionRemoved = 2;

// Adds the design (or one part of its solid model) to the selection, or with
// removeFlag takes it out when present. With redrawFlag the scene is asked
// for a redraw of the highlight. A found or added entry ends a bitmap drag.
// Returns kSelectionKept or kSelectionRemoved; kSelectionKept and nothing
// changed without a scene or a design.
int toggleFoldSelection(engine::EngineContext* workspace, engine::EngineView* view,
                        SceneDesign* design, Mesh* part, bool redrawFlag, bool removeFlag);
// Makes the selection exactly the designs from `first` along nextDesign (one
// top entry each, in list order), sets every design's mark and clears the
// spread flag. A null first empties the selection.
void setDesignSelection(engine::EngineContext* workspace, SceneDesign* first);
// Sets every design's selection mark from the selection list (0, 1 or 2);
// marks 7 are given up.
void syncSelectionMarks(engine::EngineContext* workspace);
// Marks 7 on the designs mated to a selected design (not through a design of
// a solid model as a starting point); nothing once spread.
void spreadSelectionThroughMates(engine::EngineContext* workspace);

// Whether the design is drawn with the selection highlight: selected
// itself or reached through mates from a selected design.
bool showsSelectionHighlight(const SceneDesign* design);
// The selection marks of the scene's designs in scene order (empty without
// a scene).
std::vector<int16_t> designSelectionMarks(const engine::EngineContext* workspace);
// Every design whose highlight differs from what the marks taken before say
// (same order; a design beyond them counts as unmarked) lets go of its
// display data, so that it is drawn again with or without the highlight.
void refreshSelectionDisplay(engine::EngineContext* workspace, const std::vector<int16_t>& before);

// Records another workspace (with its view and name) among the workspaces
// of the newest undo step: its entry is updated when it is there (the last
// that matches), else appended while fewer than six are held; a seventh is
// ignored, as is a call without an undo step. The step owns a copy of the
// name.
void recordStepWorkspace(engine::EngineContext* workspace, engine::EngineContext* other,
                         engine::EngineView* otherView, const char* name);
// The same, leaving the entry's view as it is (null for a new entry).
void recordStepWorkspaceName(engine::EngineContext* workspace, engine::EngineContext* other,
                             const char* name);

// Unlinks the entry from the list whose head is given and clears its link;
// nothing when it is not in the list.
void removeGlueEntry(GlueMark* entry, GlueMark** head);

// 1 when the scene's selection names the design, 2 when it names another
// design of the same solid model as a whole, else 0.
int32_t designSelectionState(engine::EngineContext* workspace, const SceneDesign* design);

}  // namespace fold
