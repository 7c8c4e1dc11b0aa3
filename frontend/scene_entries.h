#pragma once
// The front end's entries of the 3D scene and folding: which designs the
// scene holds, its selections, animations and undo steps, and the folded
// sections of a 3D workspace.
//
// The scene's state is read and changed here through the fold library. The
// few entries whose work is not built yet say so in their notes ("not built
// yet"): they change nothing, answer what they answer for a workspace
// without a scene, and leave "UICSYS" in the last-error buffer
// (frontend/scene_entry_support.h). A workspace without a scene makes
// every entry answer 0, false, null or nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fold {
struct Face;
struct Scene3D;
struct SceneDesign;
struct SolidModel;
}  // namespace fold

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemTreeNode;

// ---- scene state ----

int32_t engineSceneDesignCount(EngineContext* workspace);
int32_t engineSceneHasSingleDesign(EngineContext* workspace);
// True when the scene's first counter is above 1.
int32_t engineSceneHasSeveralDesigns(EngineContext* workspace);
// The first design through the out-parameter (null when none); 0 for none,
// 3 for several, for one design 1, or 2 when it has no faces for the
// base-face dialog to list.
int32_t engineSingleSceneDesign(EngineContext* workspace, fold::SceneDesign** first);
// For a design other than the scene's first: 1 through count and that
// design's solid model. For the first design: the designs of the chain it
// heads and the first solid model found along it (null when none).
const fold::SolidModel* engineFirstFoldedDesign(EngineContext* workspace, const fold::SceneDesign* design,
                                                int32_t* count);
// True when the scene has no design, or its first design has (has not) its
// model yet: faces from the fold model, or a solid model.
int32_t engineFoldStateReady(EngineContext* workspace);
int32_t engineFoldModelPending(EngineContext* workspace);
// True for a null workspace, no scene, no hardware-model record or one that
// is not busy.
int32_t engineSceneModelIdle(EngineContext* workspace);
// Neither a selected fold group nor a panel bend in progress.
int32_t engineSceneIsIdle(EngineContext* workspace);
int32_t engineSceneHasNoDragRecord(EngineContext* workspace);
int32_t engineScenePlaybackActive(EngineContext* workspace);
int32_t engineSceneHasNoMates(EngineContext* workspace);
int32_t engineSceneCanUndo(EngineContext* workspace);
int32_t engineSceneCanRedo(EngineContext* workspace);
// Reads the changed flag, clears it and returns whether it was set.
int32_t engineTakeSceneChange(EngineContext* workspace, EngineView* view);
// Whether a design needs rebuilding; a call made while the check still runs
// answers 0.
int32_t engineSceneNeedsRebuild(EngineContext* workspace);
// The current scene design's name, "(D%d)" with its number in the scene,
// into the buffer (empty when none, cut to the capacity); its length.
int32_t engineSceneDesignName(EngineContext* workspace, char* buffer, int32_t capacity);
int32_t engineGetSceneAutoBuild(EngineContext* workspace);
// Switched on: the model extents are built and 1 answers that they existed
// already (building them for designs from here is not built yet: refused);
// switched off: 0.
int32_t engineSetSceneAutoBuild(EngineContext* workspace, int16_t on);
// True for mate kinds 8, 16, 17 and 18.
int32_t isMateKindGroup(int32_t kind);

// ---- folds, fold groups and panels ----

// Picks the fold at the screen point (in the view's camera) and toggles it
// in the fold selection: with `from` 0 the fold with its set (the sub folds
// of its main fold, or its fold group), otherwise every fold of its design
// of the same line-type class. The 1-based place of the design's group in
// the selection afterwards; 0 when no fold was picked or the design's group
// left the selection.
int32_t engineSelectSceneFold(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, int32_t from);
// The select tool's pick at a screen point: kSelectSceneDesignClick toggles
// the design under it (with its design group) in the design selection,
// kSelectSceneFoldGroup the fold under it with its set in the fold
// selection. 1 added, 2 removed, 0 nothing hit (or another mode).
inline constexpr int32_t kSelectSceneDesignClick = 0;
inline constexpr int32_t kSelectSceneFoldGroup = 1;
int32_t engineSelectSceneDesign(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, int32_t mode);
int32_t enginePickFoldAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
int32_t engineHighlightFoldAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
int32_t enginePickFoldsInBox(EngineContext* workspace, EngineView* view, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2);
int32_t engineFoldAngleAtPoint(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float* degrees);
// Folds every selected fold to the angle (degrees on the fold tools' scale,
// 0 flat: frontend/fold_tool_entries.h) through the fold solver,
// kind its mode: 0 nothing to fold, 1 folded, 2 a fold group without
// solution (also when a fold fault stopped the solve; the selection stays).
// Kind 1 is a live preview: the first preview after engineEndFoldDrag opens
// the undo step that keeps the folds' states from before the drag and marks
// the view's drag under way, so the following previews record nothing more;
// kind 2 is final and ends the step and the drag (opening a step first
// unless a preview did). Other kinds record nothing.
inline constexpr int32_t kFoldPreview = 1;
inline constexpr int32_t kFoldFinal = 2;
int32_t engineSetSelectedFoldAngle(EngineContext* workspace, EngineView* view, float toolDegrees, int32_t kind);
int32_t engineFoldSelectionInfo(EngineContext* workspace, float* angle, float* low, float* high);
int32_t engineChangeOneFold(EngineContext* workspace, EngineView* view, int32_t mode, int32_t kind, int32_t x,
                            int32_t y);
// -4 without change when the tool holds fewer than 3 picks (4 in mode 2);
// completing the change from here is not built yet: refused.
int32_t engineUndoLastFold(EngineContext* workspace, EngineView* view, int32_t picks, int32_t mode);
// With the busy switch off and a highlighted-fold list, clears the list.
void engineClearHighlightedFolds(EngineContext* workspace, EngineView* view);
void engineFreeFoldSelection(EngineContext* workspace);
// Empties the scene's design selection (every design's mark cleared).
void engineClearBendSelection(EngineContext* workspace);
// Empties the scene's hardware selection.
void engineClearHardwareSelection(EngineContext* workspace);
// The fold groups of a design as its fold variables under the prefix give
// them: "%sNFOLDS", "%sCLOS$", "%sINVIS", "%sI1$", "%sECRUSH", "%sBASEF$".
struct FoldGroupRecord {
  int32_t folds = 0;
  std::string closures;
  int32_t invisible = 0;
  std::string first;
  float crush = 0.0f;
  std::string baseFace;
};
// Reads them into the record; the number of folds ("%sNFOLDS", 0 when
// undefined). A prefix longer than 40 characters reads nothing.
int32_t engineReadFoldGroups(EngineContext* workspace, std::string_view prefix, FoldGroupRecord* groups);
// After a load, the saved fold state of the designs it added brought back
// (fold/state/fold_state_restore.h, mode 1): the restore's answer, 2 when
// the scene's last design has a solid model, -1 when the restore failed;
// *baseFace the face the following base-face setting should keep fixed, or
// null.
int32_t engineReadFoldGroups(EngineContext* workspace, fold::Face** baseFace);
// The bend item under (x, y) within the views' default snap tolerance
// (5 pixels) picked into the bend selection (enginePickBendItem,
// frontend/bend_tool_entries.h): 1 when a bend item is selected afterwards.
int32_t engineBendPanelAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// The chosen regions of the selected panels bent to the angle (degrees) as
// one undo step of its own (engineSetBendAngle, final): 1 when anything
// was bent.
int32_t engineBendPanelToAngle(EngineContext* workspace, EngineView* view, float degrees);
// The angle (degrees) given to the bends of the selected hardware by their
// bend indexes: 1, or 0 when the selection holds no bendable hardware.
int32_t engineBendHardwareToAngle(EngineContext* workspace, EngineView* view, float degrees);
// The bend angle of the selection (degrees) and the largest angle it may
// take: the hardware's angle and upper limit, else the first chosen
// region's angle and 180. 1 with a bend item selected, else 0 (both 0).
int32_t engineBendPanelAngle(EngineContext* workspace, float* degrees, float* limit);
// Ends a panel bend: the selection is cleared and the bend record freed.
void engineEndBendPanel(EngineContext* workspace);
// Clears the mark of every face of every design; nothing for a null scene.
void engineClearFaceMarks(fold::Scene3D* scene);
// Stores the scene switch and clears every face mark.
void engineSetSceneFaceMark(EngineContext* workspace, int32_t value);
int32_t engineFoldedOutlineLength(EngineContext* workspace, float* length);
int32_t engineFlapPriorityAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
int32_t engineSideItemsOfFace(EngineContext* workspace, int32_t face, int32_t side);
// The item tree of the face under the point of the flat design (design
// coordinates; fold/faces/face_picking.h), searched over the scene's
// designs: the face's section, else its outline section; null when no face
// holds the point.
ItemTreeNode* engineFaceUnderPoint(EngineContext* workspace, float x, float y);

// ---- mates, glue, erection and hardware ----

// Drops the panel-mate selection and ends the tool's record
// (fold/mating/panel_mate.h: its lists freed, the fold selection cleared).
void engineCancelPanelMate(EngineContext* workspace);
// The panel-mate tool's pick at (x, y) within the tolerance in pixels
// (view3d/picking/panel_mate_pick.h): mode 0 a panel mate, 1 an edge mate, 2
// either; doIt 1 on the click. Answers the prompt code 0 to 18, *redraw set
// when the view must be redrawn; 0 without a scene or a view.
int32_t enginePanelMate(EngineContext* workspace, EngineView* view, int32_t x, int32_t y, float tolerance,
                        int32_t mode, int32_t doIt, uint8_t* redraw);
// Ends the panel-mate tool: true when a first panel had been picked.
bool engineEndPanelMate(EngineContext* workspace);
// The closure mates of the selected designs' auto-bottoms, as one undo step
// kept for codes 1, 2 and 14 (fold/closures/erect_commands.h); 0 nothing mated,
// 9 and up a refusal the tool reports.
int32_t engineMateAutoBottom(EngineContext* workspace, EngineView* view);
int32_t engineMateFourPanels(EngineContext* workspace, EngineView* view);
// The closure summary of the design selection (fold/closure_styles/closure_summary.h):
// its answer (0 nothing to offer, 1 something open, 2 everything closed),
// with the kind, the two flags and the code and value; 0 without a scene.
int32_t engineFoldSelectionKind(EngineContext* workspace, int32_t* kind, int32_t* firstCount,
                                int32_t* secondCount, int32_t* code, float* value);
// The closure kind shared by the selected designs (0 none, 1 123 bottom, 2
// auto-bottom, 9 gusset fold, 10 tray, 11 in-fold/out-fold, 12 gable top, 14
// kinds that differ); designs not yet analysed are analysed.
int32_t engineSelectionClosureKind(EngineContext* workspace);
// The number of selected scene designs with a folded model.
int32_t engineCountFoldableDesigns(EngineContext* workspace);
// Erects the selected designs' auto-bottoms as one undo step; 1 with a scene.
int32_t engineErectAutoBottom(EngineContext* workspace, EngineView* view);
// Erects or knocks down the selected designs' closures as one undo step by
// the mode: 1 the auto-bottom, 2 the gusset fold's long side, 3 the
// auto-bottom knocked down flat, 4 the four-panel tube.
void engineErectClosure(EngineContext* workspace, EngineView* view, int32_t mode);
// The mate tool's click at (x, y) within the views' default snap tolerance
// (5 pixels), guarded as iGlueFaces (frontend/guarded_3d_entries.h) and
// with its answers; 0 without a scene or view.
int32_t engineGlueFacesAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// Clears the glue selection.
void engineFreeSceneGlueSelection(EngineContext* workspace);
int32_t engineAnalyseClosures(EngineContext* workspace);
int32_t engineClosureInfo(EngineContext* workspace, int32_t design, int32_t* kind, float* angle1, float* angle2);
int32_t engineSnapPointIn3D(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// Every bendable hardware design of the scene shown bent to its own angles
// again: 1, 0 without a scene.
int32_t engineRefreshHardwareModels(EngineContext* workspace);
// The solid models (kind 0) or override models (kind 1) of the scene's
// designs, each once (other kinds add nothing).
void engineCollectSceneModels(EngineContext* workspace, int32_t kind, std::vector<const fold::SolidModel*>* models);
int32_t engineSelect3DHole(EngineContext* workspace, EngineView* view, float x, float y);
// The normals of the selected designs' solid models made again as one undo
// step (render/meshes/recalculated_normals.h); the number of models treated,
// 0 without a scene or a selected solid model.
int32_t engineRecalculateNormals(EngineContext* workspace);

// ---- undo steps and animations ----

// Opens an undo step of the scene (fold/undo/undo_steps.h, beginUndoStep):
// 1 when one was opened, 0 while one records already or without a scene.
int32_t engineBeginSceneUndoStep(EngineContext* workspace);
// Ends the step that records (trimUndoSnapshots); nothing when none does.
void engineTrimSceneUndo(EngineContext* workspace);
// Applies the newest step of the undo or the redo list (applySnapshot) and
// places the faces again across their folds: 1, or 0 without a step.
int32_t engineUndoSceneStep(EngineContext* workspace);
int32_t engineRedoSceneStep(EngineContext* workspace);
// Merges the scene's pending snapshot into the current animation frame and
// frees it (updateCurrentAnimationFrame): 1, or 0 without one.
int32_t engineMergeSceneSnapshot(EngineContext* workspace, EngineView* view);
int32_t engineApplyAnimationStep(EngineContext* workspace, int32_t step);
// The current animation has frames.
int32_t engineSceneCanReplay(EngineContext* workspace, EngineView* view);
// getAnimationFrameCount: the frame count of the scene's animation and the
// frame of its current position through the out-parameter.
int32_t engineAnimationFrameCount(EngineContext* workspace, int32_t* frame);
int32_t engineGetAnimationFrameCount(EngineContext* workspace);
float engineAnimationLength(EngineContext* workspace);
// Shows a frame of the ordinary animation (the last frame wraps to frame
// 1): a frame other than the current one first gives the view its camera
// (engineSetCameraForFrame), then the animation is stepped there
// (engineApplyAnimationFrame; an animation without recorded frames only
// takes the number). Answers the frame count: 0 or less as
// getAnimationFrameCount gives it, 0 without a scene.
int32_t engineShowAnimationFrame(EngineContext* workspace, EngineView* view, int32_t frame, int32_t lastFrame);
// Steps the ordinary animation to the frame (an animation without recorded
// frames only takes the number) and fits the view's camera to it: a frame
// with its fit flag set takes its fitted camera, any other the camera
// fitted to the scene's designs (engineFitSceneCamera). 1, or 0 without a
// scene or an animation and for a frame out of range.
int32_t engineSetAnimationFrame(EngineContext* workspace, EngineView* view, int32_t frame);
// The name of frame n (from 1) of the current animation.
std::string engineSceneFrameName(EngineContext* workspace, int32_t frame);
bool engineSetSceneFrameName(EngineContext* workspace, int32_t frame, std::string_view name);
float engineGetAnimationSpeed(EngineContext* workspace);
// At least 0.02; changed only when it differs by more than 0.0051.
void engineSetAnimationSpeed(EngineContext* workspace, float speed);
float engineGetAnimationStep(EngineContext* workspace, int32_t step);
// The playback switch becomes 1 - argument; 1 also clears the counters.
void engineSetPlaybackMode(EngineContext* workspace, int16_t argument);

// ---- folded sections and documents ----

// Puts the view on ":FOLDED" (the root when missing); true when the status
// is blank or a warning. Takes the error code.
int32_t engineEnterFoldedSection(EngineContext* workspace, EngineView* view);
// In a 3D workspace (workspace mode 2) empties ":FOLDED"; a missing section
// leaves a blank status.
void engineClearFoldedSection(EngineContext* workspace, EngineView* view);
int32_t engineInsertFoldedItems(EngineContext* workspace, fold::SceneDesign* design);
// The flat drawing a print of a 3D workspace (workspace mode 2) plots: its
// ":FOLDED" section emptied and filled with the section "CS" (1.50), the
// folded view of the whole scene with its visible edges as the view's
// settings show it (render::makeFoldedSection with the renderer's folded-view
// picture, render::makeFoldedViewImage at fit mode 0; kind 0: no frame, no
// label). A missing section leaves a blank status and changes nothing; a
// picture that cannot be made leaves the section as it was. Answers 1 when
// the section was filled, else 0 (the renderer's status, "UICSYS" without
// one, is left for the caller).
int32_t enginePrepareFoldedPlot(EngineContext* workspace, EngineView* view, int32_t kind, float frameSize,
                                float frameValue, std::string_view label, int32_t* first, int32_t* second);
// Empties the ":FOLDED" section after such a print (engineClearFoldedSection).
void engineClearFoldedPlot(EngineContext* workspace, EngineView* view);
int32_t enginePlaceFoldedDesign(EngineContext* workspace, EngineView* view, std::string_view section);
// Brings the saved fold state of the design (of its master when it is a
// copy) up to date in the workspace it came from, leaving the base faces of
// the other saved designs alone. The number of designs written; 0 for a
// design that is not in the scene or has no other source workspace.
int32_t engineUnfoldSceneDesign(EngineContext* workspace, fold::SceneDesign* design);
// Releases the workspace's 3D state.
void engineCloseSceneDocument(EngineContext* workspace);
void engineFreeSceneOverlay(EngineContext* workspace);
void engineFreeBaseFaceList(EngineContext* workspace);
// The base-face choices of a design of the scene: the indexes of its faces
// in order, into the scene's base-face list (emptied first). Their count;
// 0 for a design that is not in the scene.
int32_t engineBuildBaseFaceChoices(EngineContext* workspace, EngineView* view, fold::SceneDesign* design);
// Makes the design named "(D%d)" current; false when there is none.
int32_t engineSelectSceneDesignByName(EngineContext* workspace, EngineView* view, std::string_view name);
// Opens a native 3D file (.X3Q) or manufacturing file (.MFG) into a
// workspace of its own with its folded designs restored, under the guard
// of the 3D entries; null when the file cannot be used (a fold fault
// included). The caller owns the workspace (releaseWorkspace, then delete).
EngineContext* engineOpenWorkspaceFile(EngineView* view, const char* path);

}  // namespace engine
