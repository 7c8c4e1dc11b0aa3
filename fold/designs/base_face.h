#pragma once
// The base face of the scene's designs: the face that stays in place while
// a design folds. Choosing it is the last step of adding designs to the 3D
// scene (the designs just loaded are the pending designs): the base faces
// of the pending designs are settled, designs that cannot be folded are
// dropped, the new designs are laid flat (unless their saved state was
// restored), the saved view of the workspace they came from is taken over
// and the camera is fitted again. The "Change Base Face" dialog uses it too:
// each face picked changes the base face as a preview, and OK records the
// change as one undo step whose placements carry each design's base face
// from before the first pick.
//
// The pending designs, the preview record and the designs-ready flag are
// process-wide and touched only under the engine lock.
//
// Each design's fold tree is rebuilt from its base face
// (fold/faces/design_base_face) and its faces placed again from it. The
// passes of a load that follow (the saved fold angles, mates, closures,
// curved faces, hardware, the layout of the new designs, the saved
// animations and configurations) are the loader's (fold/state), not run
// here.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Face;
struct Scene3D;
struct SceneDesign;

// The call types of setBaseFace.
inline constexpr int32_t kBaseFaceAfterAdding = 1;  // designs were added to the scene
inline constexpr int32_t kBaseFaceDialogOk = 2;     // the dialog ended with OK
inline constexpr int32_t kBaseFacePreview = 3;      // a face picked in the dialog
inline constexpr int32_t kBaseFaceRerun = 4;        // the set-up again, without saved fold angles

// The most designs the preview record lists.
inline constexpr int kMaxPreviewDesigns = 100;

// The first of the designs the last load added to the scene (they follow
// it through nextDesign), or null. Setting them names the scene that holds
// them, which then forgets them as it goes (forgetPendingDesignsOf); none
// for clearing the mark.
SceneDesign* pendingDesigns();
void setPendingDesigns(Scene3D* scene, SceneDesign* first);
// Clears the pending mark when it lies among the scene's designs (the scene
// is going, and its designs with it).
void forgetPendingDesignsOf(const Scene3D* scene);
// 1 once setBaseFace has finished with a load (the loader clears it).
int32_t designsReady();
void setDesignsReady(int32_t value);
// The designs listed by the preview picks so far with their base face
// numbers from before the first pick.
int32_t previewDesignCount();
// Frees the preview record (the end of the dialog's command).
void freeBaseFacePreview();

// Chooses the design's base face (the face given, or the design's own, or
// its first) and brings the scene up to date around it (see above); true
// unless the scene holds a recorded fold failure at the end, false as well
// when every pending design had to be dropped. hardwareValues belong to the
// load's later passes; the set-up does not read them.
bool setBaseFace(engine::EngineContext* workspace, engine::EngineView* view, SceneDesign* design, Face* face,
                 bool resetFrame, bool restored, int32_t closureSetting, bool nested, int32_t callType,
                 const float* hardwareValues);

// Takes the saved view of the load workspace over: "FOLDA.VANGLE",
// "FOLDA.VELEV" and "FOLDA.ROLL" (degrees) turn the view's camera and are
// written as "FOLD.VANGLE", "FOLD.VELEV" and "FOLD.ROLL" into the scene's
// workspace; "FOLDA.THICK" (1 when absent) sets the scene's display
// thickness. Without "FOLDA.VANGLE" the camera is reset.
void takeOverSavedView(engine::EngineContext* workspace, engine::EngineView* view, engine::EngineContext* source);

// Fits the camera to the scene: the distance becomes the scene view
// distance (times the perspective factor at one half with perspective on),
// the field of view is rescaled, clamped to 0.82 and then to 30 degrees,
// and the view is zoomed to fit with margin 0.3.
void refitCamera(engine::EngineContext* workspace, engine::EngineView* view);

}  // namespace fold
