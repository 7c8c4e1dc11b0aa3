#pragma once
// The front end's entries of the 3D view: the camera of a view on a
// workspace's 3D scene, the lights, the scene's display switches, the text
// style of 3D texts, the render state and bitmap drags.
//
// Angles cross these entries in degrees (the scene keeps radians); screen
// points are pixels of the view window. A workspace without a scene makes
// every entry answer 0, false or nothing and change nothing. The camera's
// turns, pans, zooms and fits are the 3D view's (view3d/camera). Entries
// whose work is not built yet (levelling, orthogonal presets, the picks of
// 3D dimensions and lights, bitmap drags, pictures) say so in their notes:
// they are refused with "UICSYS" in the last-error buffer and change
// nothing (frontend/scene_entry_support.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/point2d.h"

namespace fold {
struct SceneRenderState;
struct SceneTextStyle;
}  // namespace fold

namespace engine {

struct DeviceArea;
struct EngineContext;
struct EngineView;

// ---- camera and view ----

// The camera's drags measure from the point engineBegin3DViewDrag
// (frontend/zoom_entries.h) recorded; the height of the view's window is its
// display height (its camera's picture height while that is unset).
//
// Pans so that the scene follows the pointer from the drag's start; false
// without a drag.
bool enginePanSceneView(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// Turns the view for the pointer at (x, y) (step 0, measured from the drag's
// start: false without a drag) or by one degree (steps 1 to 4: left, right,
// down, up); rollMode makes a sideways motion roll about the line of sight.
// The view-angle tool passes rollMode 1 only while Ctrl is down, the roll
// tool 1 unless it is down. False for another step.
bool engineRotateSceneView(EngineContext* workspace, EngineView* view, int32_t height, int32_t rollMode,
                           int32_t step, int32_t x, int32_t y);
// engineRotateSceneView in roll mode for the view's window: mode is the step.
bool engineRollSceneView(EngineContext* workspace, EngineView* view, int32_t mode, int32_t dx, int32_t dy);
// The roll-mode turn for an explicit pointer offset (roll sideways, turn
// upwards, pixels).
bool engineRollSceneViewTo(EngineContext* workspace, EngineView* view, float roll, float turn);
// The quarter turns: down about the screen's horizontal axis (refitted),
// and to the right.
bool engineRotateSceneDown(EngineContext* workspace, EngineView* view);
bool engineRotateSceneRight(EngineContext* workspace, EngineView* view);
// The orthogonal presets are not built yet: refused.
bool engineFitSceneOrthogonal(EngineContext* workspace, EngineView* view, int32_t which);
// Turns the selected designs (all when none is selected) level as one undo
// step and fits the camera; false without a view or designs.
bool engineLevelSceneDesigns(EngineContext* workspace, EngineView* view);
// Squares the view's camera up to the nearest axis view for a picture of
// width x height: perspective off, the scene fitted (render's
// squareUpViewCamera). False without a scene or view.
bool engineSnap3DViewToAxes(EngineContext* workspace, EngineView* view, int32_t width, int32_t height);
// Sets the roll of the view's camera (degrees x 0.01745329), rebuilds its
// view frame, saves the camera angles (ending a bitmap drag) and sets the
// first word of the view's zoom record, its drag reference, to -1. Nothing
// without a scene or view.
void setViewRoll(EngineContext* workspace, EngineView* view, float degrees);
// setViewRoll with workspace and view current.
void engineSetViewRollAngle(EngineContext* workspace, EngineView* view, float degrees);
// Zooms by the factor: the flat display (scene mode 2) scales the view
// description's transform about the window centre (scale floor 0.0001);
// otherwise the camera zooms by it relative to the drag's zoom so far, about
// the drag's start point (the window centre without a drag).
bool engineZoomSceneView(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor);
// Zooms by a vertical screen motion divided by a step count: the factor is
// 1 + motion / steps (no zoom for steps of 0 or less or a factor not above 0).
bool engineZoomSceneViewStep(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t motion,
                             int32_t steps);
// The flat display is fitted to the rectangle between two window pixels;
// the camera zooms so that the rectangle fills the view. False for a click
// (both corners the same).
bool engineZoomToScreenBox(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t x1, int32_t y1,
                           int32_t x2, int32_t y2);
// Scales the view description's transform by the factor and puts the design
// point (the one at the window centre when null) at the window centre.
bool engineZoomAtPoint(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor,
                       const Point2D* point);
// Sets the camera's azimuth and elevation (degrees); the lights turn with the
// camera so that they keep their place relative to the eye; the angles are
// saved. Takes the error code.
bool engineTurnSceneView(EngineContext* workspace, EngineView* view, float azimuth, float elevation);
// The view's display switches and camera, then the scene's lights, from the
// source workspace's fold variables ("FOLD." when it is the workspace itself,
// else "FOLDA."; view3d/camera/workspace_view.h); the picture size stays and
// the angles are saved. False, with the camera kept, when the source has no
// view angle.
bool engineRestoreViewSettings(EngineContext* workspace, EngineContext* source, EngineView* view);
// Re-placing faces across their folds from here is not built yet: refused.
bool engineRestoreSceneView(EngineContext* workspace, EngineView* view, EngineContext* other);
// The view's drag reference becomes 0. Takes the error code.
void engineClearDragAngle(EngineContext* workspace, EngineView* view);
// The camera's azimuth (a negative one gets a turn added) and elevation in
// degrees; false without a scene. Takes the error code.
bool engineGetViewAngles(EngineContext* workspace, EngineView* view, float* azimuth, float* elevation);
float engineGetViewRollAngle(EngineContext* workspace, EngineView* view);
// The perspective amount (0 below 1e-5) and whether perspective is on.
float engineGetViewPerspective(EngineContext* workspace, EngineView* view, int32_t* on);
void engineSetViewPerspective(EngineContext* workspace, EngineView* view, int32_t on, float amount);
// Sets up a new 3D view of width x height pixels: the display switches from
// the workspace's own fold variables, perspective 0.5 by the view's switch,
// the pixel size, the camera fitted to the scene with the standard margin
// (view3d/camera/camera_fitting.h; pending until the picture size is known
// when drawing), the saved angles, no drag (-1). True when the view was set
// up; false without a scene or view, and when the scene could not be shown
// (the fold engine's fault: "NICODW" in the last-error buffer).
bool engineInitSceneView(EngineContext* workspace, EngineView* view, int32_t width, int32_t height);
// Fits the view's camera to the scene for its window (the saved angles put
// back, the standard margin); false without designs.
bool engineFitSceneCamera(EngineContext* workspace, EngineView* view);
// The view takes the camera of a frame of the ordinary animation: a frame
// with its fit flag set its fitted camera; while the animation's field of
// view is animated, the frame's step camera gives the field of view (once
// worked out). True when the camera was set from the frame; false without
// a view, a scene or an animation, for a frame out of range or one that
// keeps no camera.
bool engineSetCameraForFrame(EngineContext* workspace, EngineView* view, int32_t frame);
// Not built yet: refused (false, an empty box).
bool engineSceneViewBox(EngineContext* workspace, EngineView* view, float* box);
bool engineSceneItemsBox(EngineContext* workspace, EngineView* view, float* box);

// The fold variables that hold the first of the view's twelve display
// switches, in order: "%sTHICK", "%sGRAPH", "%sWIRE".
const std::array<const char*, 3>& foldDisplayVariableNames();
// Reads the display switches from another workspace's fold variables ("FOLD."
// when it is the workspace itself, else "FOLDA.") into the view; 0 when the
// other workspace is null or holds none of them, else 1.
int32_t engineApplyFoldDisplay(EngineContext* workspace, EngineView* view, EngineContext* other);
// The view's twelve display switches and its two display values.
bool engineGet3DViewSettings(EngineContext* workspace, EngineView* view, std::array<int16_t, 12>* switches,
                             float* value1, float* value2);
// Sets the view's display switches; with storeMode the display mode goes into
// the scene first; a zero fourth switch drops the scene's display node.
void engineSet3DDisplay(EngineContext* workspace, EngineView* view, int32_t storeMode, int16_t mode,
                        const std::array<int16_t, 12>& switches);
// The display record of a 3D view, copied out of the scene and the view's
// camera and back as one: display mode (0 solid, 1 wireframe, 2 solid with
// edges, 3 lighter solid with edges, 4 hidden lines removed), board
// thickness, graphics, transparent (the view's), pink creases, a sixth
// switch carried through unchanged, perspective (the view's), dimensions
// visible, invisible designs shown, the background colour (the view's,
// 0x00BBGGRR), the background picture and the axes.
struct View3DDisplayRecord {
  int16_t displayMode = 0;
  int16_t boardThickness = 0;
  int16_t graphics = 0;
  int16_t transparent = 0;
  int16_t pinkCreases = 0;
  int16_t sixthSwitch = 0;
  int16_t perspective = 0;
  int16_t dimensionsVisible = 0;
  int16_t invisibleDesigns = 0;
  uint32_t backgroundColour = 0;
  int16_t backgroundImage = 0;
  int16_t axes = 0;
};
// Reads the record; false without a scene or view.
bool engineGet3DViewSettings(EngineContext* workspace, EngineView* view, View3DDisplayRecord* record);
// Writes it back; with savedMode the scene's saved display mode takes the
// display mode too. A change of board thickness, graphics or pink creases
// drops the scene's display data; the background picture can be switched
// off here but stays off unless it was on. Any bitmap drag ends.
void engineSet3DViewSettings(EngineContext* workspace, EngineView* view, const View3DDisplayRecord& record,
                             int32_t savedMode);

// The edit-line display: on when its level is above 0, its mode, and the
// constant companions 1 and 2.
bool engineGetEditLineDisplay(EngineContext* workspace, EngineView* view, int32_t* on, int32_t* mode,
                              int32_t* first, int32_t* second);
bool engineGetEditLineDisplayChecked(EngineContext* workspace, EngineView* view, int32_t* on, int32_t* mode,
                                     int32_t* first, int32_t* second);
// Sets the switch and mode; a change invalidates the scene's display data;
// the bitmap drag is ended in any case. Takes the error code.
void engineSetEditLineDisplay(EngineContext* workspace, EngineView* view, int32_t on, int32_t mode);
// Stores the view's high-resolution switch; switched on in a 3D workspace
// (workspace mode 2) it turns the edit-line display on, keeping its mode.
bool engineSetHighResolutionMode(EngineContext* workspace, EngineView* view, int32_t on);
void engineSetWorkspace3DMode(EngineContext* workspace, int16_t mode);

// ---- lights ----

// Appends a copy of the current light and makes it current; 0 with 8 lights.
int32_t engineAddSceneLight(EngineContext* workspace, EngineView* view);
// Removes light n, moving the later ones down.
void engineDeleteSceneLight(EngineContext* workspace, int32_t light);
// A light's angle and elevation in degrees (the stored angle is a full turn
// minus the angle; reported back kept within one turn). Takes the error code.
bool engineGetLightAngles(EngineContext* workspace, EngineView* view, int32_t light, float* angle,
                          float* elevation);
void engineSetLightAngles(EngineContext* workspace, EngineView* view, int32_t light, float angle, float elevation);
// The colour of light n, the ambient colour for -1; another n reads light 0.
uint32_t engineGetLightColour(EngineContext* workspace, int32_t light);
void engineSetLightColour(EngineContext* workspace, int32_t light, uint32_t colour);
// Turns light n so that its handle lies under the window point and frees the
// shadow image; false for a light that does not exist or without a view.
bool enginePlaceLight(EngineContext* workspace, EngineView* view, int32_t light, int32_t x, int32_t y);
// The light whose handle lies within 30 times its size of the point (it
// becomes current), -1 when none.
int32_t enginePickLightAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// The current light; the light count through the out-parameter.
int32_t engineGetSceneLightPair(EngineContext* workspace, int32_t* count);
// Sets the light count, kept within 1..8.
void engineSetLightCount(EngineContext* workspace, int32_t count);

// ---- display switches ----

bool engineGetFloorShadow(EngineContext* workspace, float* value1, float* value2);
// A changed switch, or a value moved by more than 0.1, frees the shadow image.
void engineSetFloorShadow(EngineContext* workspace, int32_t on, float value1, float value2);
bool engineFreeSceneShadow(EngineContext* workspace);
int32_t engineGetShowConstrainedAreas(EngineContext* workspace);
void engineSetShowConstrainedAreas(EngineContext* workspace, int32_t on);
int32_t engineGetShowRuler(EngineContext* workspace);
void engineSetShowRuler(EngineContext* workspace, int32_t on);
// The scene's bounding-box switch ("BBOX"; switched on, the scene's box is
// made when it has none) and its show-mate-areas switch ("SMATES").
int32_t engineGetBoundingBox(EngineContext* workspace);
void engineSetBoundingBox(EngineContext* workspace, int32_t on);
int32_t engineGetShowMates(EngineContext* workspace);
void engineSetShowMates(EngineContext* workspace, int32_t on);
// The scene's edge smoothing ("SMEDGE"), texture filter ("FILTER") and
// reduced gaps ("ALTEDG"; a change drops the display data).
void engineSetSampleCount(EngineContext* workspace, int32_t count);
int32_t engineGetSampleCount(EngineContext* workspace);
void engineSetTextureFilter(EngineContext* workspace, int32_t filter);
void engineSetAltEdges(EngineContext* workspace, int32_t on);
// The camera's azimuth, elevation and field of view become 30 degrees and
// the angles are saved.
void engineResetCameraAngles(EngineContext* workspace, EngineView* view);
int32_t engineGetSceneSwitchA(EngineContext* workspace);
void engineSetSceneSwitchA(EngineContext* workspace, int32_t value);
int16_t engineGetSceneSwitchB(EngineContext* workspace);
int32_t engineGetSceneSwitchC(EngineContext* workspace);
void engineSetSceneSwitchC(EngineContext* workspace, int32_t value);
int32_t engineGetSceneSwitchD(EngineContext* workspace);
void engineSetSceneSwitchE(EngineContext* workspace, int16_t value);
bool engineGetSceneViewSwitches(EngineContext* workspace, int16_t* first, int16_t* second, int16_t* third);
void engineSetSceneViewSwitches(EngineContext* workspace, int16_t first, int16_t second, int16_t third);
void engineSetSceneFlagA(EngineContext* workspace, EngineView* view, int16_t value);
void engineSetSceneFlagB(EngineContext* workspace, EngineView* view, int16_t value);
// The board colour level in per cent (0..100 from 0..255).
int32_t engineSceneBoardGrey(EngineContext* workspace);
void engineSetSceneBoardGrey(EngineContext* workspace, int32_t percent);
bool engineGetDragOffsets(EngineContext* workspace, float* x, float* y);

// ---- text, dimensions and pictures ----

void engineSetSceneDisplayValues(EngineContext* workspace, int16_t first, int16_t second, float value);
bool engineGetSceneTextStyle(EngineContext* workspace, fold::SceneTextStyle* style);
// Stores the style, finds or adds its font in the workspace's font table and
// sets the style's text; false without a scene or font name.
bool engineApplySceneTextStyle(EngineContext* workspace, const fold::SceneTextStyle& style, std::string_view fontName,
                               std::string_view text);
// Sets the font of the 3D text style; the font is no part of the fold state
// that undo steps keep, so no step is recorded.
bool engineSetSceneFont(EngineContext* workspace, std::string_view fontName);
void engineSet3DDimensionStyle(EngineContext* workspace, const std::vector<uint8_t>& style);
// Sets the mode and clears its companion; mode 0 also resets the render
// state's dimension record; the bitmap drag is ended.
void engineSet3DDimensionMode(EngineContext* workspace, EngineView* view, int16_t mode);
// The face under the window point starts a new 3D dimension: the point
// where the pointer meets it becomes the dimension tool's first reference.
// False when no face lies there.
bool enginePickFaceAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// Moves the line of the first selected 3D dimension by the screen motion
// (dx, dy pixels) of its text point, in the scene's 3D space between the
// same measured points, as one undo step. False (no step kept) without a
// selected dimension or when the motion gives no placement.
bool engineMove3DDimension(EngineContext* workspace, EngineView* view, int32_t dx, int32_t dy);
// Replaces the workspace's "BACKGRD" section with the picture file and
// shows it; false (the background as it was) for a file that does not
// decode.
bool engineSetBackgroundImage(EngineContext* workspace, std::string_view fileName);
bool engineMakeFaceImage(EngineContext* workspace, EngineView* view);

// ---- render state and drags ----

// True when the scene's display mode draws edges (above 1: solid or lighter
// with edges, hidden lines removed).
bool engineIsEdgeDisplayMode(EngineContext* workspace);
// Frees the scene's screen drag outline.
void engineFreeSceneDragOutline(EngineContext* workspace);
// The scene's background mode ("BGMODE"; 0 draws the scene itself).
void engineSetBackgroundMode(EngineContext* workspace, int16_t mode);
int16_t engineGetBackgroundMode(EngineContext* workspace);

fold::SceneRenderState* engineRenderStateRecord(EngineContext* workspace);
fold::SceneRenderState* engineRenderStateOf();
// Starts a bitmap drag at the window point (the still scene is saved at the
// next draw) or, while one runs, moves its second corner there.
bool engineSetBitmapDrag(EngineContext* workspace, EngineView* view, int32_t x, int32_t y);
// End a bitmap drag; a redraw is forced when one was active or a drag
// picture was saved (render::clearDragBitmap).
void engineClearDragBitmap(EngineContext* workspace);
void engineClear3DBitmapDrag(EngineContext* workspace);
// Clears the drag record and ends the bitmap drag.
void engineEndSceneDrag(EngineContext* workspace);
bool engineBitmapDragActive(EngineContext* workspace);
// The 3D element under a window point (render::snap3DPoint within the
// tolerance in pixels): 1 when one lies there, and the face it lies on
// becomes the scene's hover list and the edge or end under the pointer the
// scene's snap mark (render::trackPointedElement); 0 and an empty hover
// list otherwise.
int32_t engine3DHighlightAt(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t x, int32_t y,
                            float tolerance);
// Clears the highlight and the snap mark of engine3DHighlightAt; answers
// whether one was set.
int32_t engineClear3DHighlight(EngineContext* workspace, EngineView* view);

// Writes the picture of the workspace's folded view (as the view, or a new
// view on the workspace's own settings when none is given, shows it) as a
// PNG file of width x height pixels; 1 when the file was written. A size
// below 1 or above kMaxDecodedSide a side, or of more than kMaxImageBytes,
// is refused (0) before anything is drawn.
int32_t engineRenderViewImage(EngineContext* workspace, EngineView* view, std::string_view fileName,
                              int32_t width, int32_t height);

}  // namespace engine
