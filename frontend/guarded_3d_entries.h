#pragma once
// The risky entry points through which the 3D user interface reaches the
// folding engine: mating and gluing faces, adding a design, restoring and
// saving the fold state, fitting and transforming the 3D view, and
// destroying a document's workspace or view. Each runs its engine call under
// the guard of frontend/exception_log.h: the fold engine's fault or
// another C++ exception is recorded, logged when the entry has a message, and
// answered with the entry's failure result below; a hardware fault is logged
// and ends the process. Draw3D, the thirteenth, lives in draw_3d.h.
//
// The fold solver and renderer behind them are not part of this edition
// (engine/context/scene_operations.h): the entries that need them leave
// "UICSYS" and answer their failure values, never success.
#include <cstdint>

#include "engine/base/transform2d.h"
#include "frontend/linked_design_entries.h"

namespace fold {
struct SceneDesign;
struct SceneSaveRecord;
}  // namespace fold

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

// The mate-area tools' clicks at (x, y) in view pixels within the tolerance
// (pixels), each change one undo step (view3d/tools/mate_area_tools.h);
// 99 when the guard fires.
// The mate tool: 99 also without a scene; 0 nothing there, 1 connected, 2
// already mated, 9 the waiting area again; 3 and 7 and above leave the area
// waiting for its target.
int32_t iGlueFaces(EngineContext* workspace, EngineView* view, void* drawState, LinkedDesignList* list,
                   int32_t x, int32_t y, float tolerance);
// The unmate tool: 0 no mate there, 1 disconnected, 2 not mated (or a
// closure mate the closure code keeps).
int32_t iUnGlueFaces(EngineContext* workspace, EngineView* view, void* drawState, int32_t x, int32_t y,
                     float tolerance);
// The delete-mate tool: 0 no mate there, 1 only that mate, 2 connected mates
// go with it; doIt 0 only highlights them (*redraw set when the mate under
// the point changed), 1 deletes them.
int32_t iDeleteMate(EngineContext* workspace, EngineView* view, void* drawState, LinkedDesignList* list,
                    int32_t x, int32_t y, float tolerance, int32_t doIt, uint8_t* redraw);
// With workspace and view current: mates every design of the scene.
int32_t imateall(EngineContext* workspace, EngineView* view);

// Loads the other workspace's design into the scene, then moves the status
// into the last-error buffer. The added design, or null with the load's
// status in *resultCode (fold/state/design_loading.h). When the guard
// fires, the scene's designs are put back as they were, *resultCode becomes
// 99 and null is answered.
fold::SceneDesign* iaddunfolded(EngineContext* workspace, EngineContext* design, EngineView* view,
                                int32_t* resultCode);

// The designs iaddunfolded added (`added` and those after it) set up as
// they stand: their saved fold state restored (engineReadFoldGroups), and
// when one was found, or with allowDefaultBase, the restored base face, else
// the design's own or its first face, made the base face; then every added
// design with a base face placed at its folds' angles. 1 when `added` has a
// base face afterwards, 2 when it has none, 0 when the fold engine's fault
// stopped it (status "NICODW", see frontend/entry_forms.h).
int32_t enginePlaceAddedDesigns(EngineContext* workspace, fold::SceneDesign* added, bool allowDefaultBase);

// Under the engine lock with the workspace current: empties it (its open
// count lowered by one) and releases its data.
void idestroydoc(EngineContext* workspace);
// With the view current: empties it (item lists, plot device, section cursor).
void idestroyview(EngineView* view);

// When the workspace has a scene: the view's 3D plot transform, and the
// area's box (its pixel size) into *box.
void iget3dplottrans(EngineContext* workspace, EngineView* view, DeviceArea* area, Transform2D* transform,
                     int32_t box[4]);

// Gives the workspace a new scene and restores its folded designs into it
// (from its file's 3D part, else its older fold variables); the status goes
// to the last-error buffer. 1 when it is blank or a warning, else 0; when
// the guard fires "NICODW" and 0.
int32_t irestorefolded(EngineContext* workspace);
// With workspace and view current: the scene-level fold variables brought up
// to date with the scene, with picture also the picture of the folded view
// in the section "FOLDED" (the store path of a 3D document asks for it).
void isavefoldvars(EngineContext* workspace, EngineView* view, bool picture = false);
// The store bracket of a 3D workspace: what the store changes in the scene
// (bent hardware taken into its models as it stands) is kept in the record
// the first call opens, and put back by the second, which frees it. Null
// without a scene; the second call takes null.
fold::SceneSaveRecord* engineBeginSceneSave(EngineContext* workspace);
void engineEndSceneSave(EngineContext* workspace, fold::SceneSaveRecord* record);
// Fits the 3D camera to the scene for the area, the zoom being the fit's
// margin in percent (view3d/camera/camera_fitting.h). A scene in its flat
// display (mode 2) fits its background picture section "BACKGRD" into the
// area.
void iscaleToFit3D2(EngineContext* workspace, EngineView* view, DeviceArea* area, float zoom);
// Under the engine lock with workspace and view current: sets the base face
// of a design. 1 when it was set, else 0; 2 when the guard fires.
int32_t isetbaseface(EngineContext* workspace, EngineView* view, int32_t design, int32_t face);

}  // namespace engine
