#pragma once
// The display options of the folded view and the view operations around
// them: the options read from a workspace's "FOLD." (its own) or "FOLDA."
// (another document's) variables into the scene and the camera, the
// graphics and thickness modes, the view angles and graphics state the user
// interface shows, the background picture, the picture of the folded view
// put into the ":FOLDED" section for printing, and the scene's side of a
// bitmap drag (a tool's rubber band drawn over the saved still picture).
//
// Everything runs on the engine thread with the workspace and view given.
#include <cstdint>
#include <string>

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct ItemTreeNode;
}  // namespace engine

namespace render {

struct RenderState;

// Reads the display options of the source workspace into the workspace's
// scene and the camera: THICK, GRAPH (2 is taken as 1), WIRE (its applied
// copy follows), CPINK, DIMVIS, PERSP (missing with a camera distance of
// exactly 0: off), TRANSP, BCOLOR, SMATES and ALTEDG under the prefix, and,
// only when the source is the workspace itself, FOLD.SHINV, BBOX, SHADOW,
// SHADWI, SHADWS, AXES, SMEDGE and FILTER. A missing variable leaves its
// field. A changed thickness frees the display data to be made again. 1,
// or 0 (nothing read) without a source, a scene or a "%sTHICK" variable.
int readFoldViewOptions(engine::EngineContext* workspace, engine::EngineContext* source, engine::Camera* camera);

// Stores both modes in the scene (graphics as 0 or 1); a change frees the
// display data to be made again; any bitmap drag ends with a full redraw.
void setGraphicsAndThickness(engine::EngineContext* workspace, int graphics, int thickness);

// The graphics state the view's menu shows: graphics on (1 when the mode is
// above 0), 1, 2, the thickness mode, 0.
struct GraphicsState {
  int32_t graphicsOn = 0;
  int32_t second = 1;
  int32_t third = 2;
  int32_t thickness = 0;
  int32_t fifth = 0;
};
GraphicsState getGraphicsState(engine::EngineContext* workspace);

// The view camera's azimuth (a full turn added when negative) and
// elevation, in degrees.
void getViewAngles(const engine::EngineView& view, float* azimuth, float* elevation);

// Loads the picture file as the workspace's background: a picture that
// does not decode (the codecs refuse sizes past their caps) answers 0 and
// leaves the background as it was; else the old "BACKGRD" section is freed,
// the picture becomes item 1.00 of a new "BACKGRD" section numbered 400,
// the scene shows it, the view's low-perspective mark is cleared and the
// fold view variables are written: 1.
int loadBackgroundImage(engine::EngineContext* workspace, engine::EngineView* view, const std::string& path);

// Fits the background picture into the view's window (width x height
// pixels): its box scaled, proportions kept, into 0.29 x the window's width
// by 0.29 x its height and centred there; the scene's background mode
// becomes 2 and the view's plot takes that area and the transform. False,
// nothing changed, without a background picture.
bool fitBackgroundImage(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height);

// What makes the picture of the folded view for printing: the section tree
// of the picture (the caller's) with its size in pixels, or null with a
// render status. The default maker draws the whole scene with its visible
// edges and dimensions (render/drawing/folded_view_image, fit mode 0) and
// answers kRenderInvalidInput when it cannot (no scene or no view).
class FoldedViewPicture {
 public:
  virtual ~FoldedViewPicture() = default;
  virtual engine::ItemTreeNode* make(engine::EngineContext* workspace, engine::EngineView* view, bool modeFlag,
                                     int32_t* width, int32_t* height, int32_t* status);
};
FoldedViewPicture& defaultFoldedViewPicture();

// Puts a picture of the folded view into the workspace's ":FOLDED" section:
// once the maker gave one, the section is emptied and the picture (of the maker; kind 1 without its mode
// flag) is fitted into 0..width by 0..height when width is above 0 and
// defined as section "CS" number 150 in it. Kinds 0 and 2 report the
// picture's size; kind 2 puts the caption into the text item 100 of item
// 100. Answers the render status: kRenderInvalidInput without a 3D scene or
// a ":FOLDED" section, or the maker's status when it gives nothing (nothing
// changed in either case).
int32_t makeFoldedSection(engine::EngineContext* workspace, engine::EngineView* view, int kind, float width,
                          float height, const std::string& caption, int32_t* widthOut, int32_t* heightOut,
                          FoldedViewPicture& maker);

// Records where the selected designs stand into the newest undo step, once
// a step, while the scene records one (undo recording modes 1 and 2).
void recordSelectedPlacements(engine::EngineContext* workspace);

// The scene's side of a tool's bitmap drag. Activating stores the
// rectangle and, unless a drag picture is pending or running, the render
// state is in a drag or a fold tool holds picks, asks for the still picture
// to be saved at the next draw; deactivating ends the bitmap drag (a full
// redraw follows).
void setSceneDrag(RenderState& state, engine::EngineContext* workspace, bool active, int32_t r0, int32_t r1,
                  int32_t r2, int32_t r3);
// With a mode, the render state's drag mode becomes it; with 0 a bitmap
// drag runs from now (kDragRunning, the start time the clock's).
RenderState& clear3DBitmapDrag(RenderState& state, int32_t mode);
// Whether the workspace's scene runs a bitmap drag over a saved picture.
bool isBitmapDragActive(const RenderState& state, engine::EngineContext* workspace);

}  // namespace render
