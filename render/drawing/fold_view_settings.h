#pragma once
// The settings of a 3D view taken from and given to the workspace's scene
// and the view's camera: a view's camera from another view or from the
// workspace's own "FOLD." variables, the twelve display values as one set,
// and the picture size of the view (its background picture's shape when it
// shows one, else the scene seen through the camera).
#include <cstdint>

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Scene3D;
}

namespace render {

// The twelve display values of a 3D view, in their order: display mode (0
// solid, 1 wireframe, 2 solid with edges, 3 lighter solid with edges, 4
// hidden lines removed), board thickness, graphics, transparency (the
// camera's), creases coloured, the sixth switch, perspective (the
// camera's), dimensions, invisible designs shown, the background colour
// (the camera's, 0xRRGGBB), the background picture and the axes.
struct FoldViewFlags {
  int16_t displayMode = 0;
  int16_t thickness = 0;
  int16_t graphics = 0;
  int16_t transparency = 0;
  int16_t creases = 0;
  int16_t sixth = 0;
  int16_t perspective = 0;
  int16_t dimensions = 0;
  int16_t showInvisible = 0;
  uint32_t backgroundColour = 0;
  int16_t backgroundPicture = 0;
  int16_t axes = 0;
};

void getFoldViewFlags(const fold::Scene3D& scene, const engine::EngineView& view, FoldViewFlags& out);

// Whether going from one set to the other changes the folded model: the
// display mode changes other than between solid and solid with edges, or
// the thickness, sixth, graphics or transparency value does.
bool foldViewChangesModel(const FoldViewFlags& from, const FoldViewFlags& to);

// Sets the values on the workspace's scene and the view. The background
// picture stays on only when the workspace has one. A change of the
// thickness, the sixth switch or the display mode (but between solid and
// solid with edges) marks the folded model for recomputation; a background picture switched
// off or a new background colour lets the renderer's cached background go;
// any bitmap drag of the view ends.
void setFoldViewFlags(engine::EngineContext* workspace, engine::EngineView* view, const FoldViewFlags& flags);

// Gives the target view its camera: a copy of the source view's camera
// (transparency, perspective and background colour with it) when there is
// a source, else the workspace's own "FOLD." settings (readFoldCamera) set
// for a perspective amount of 0.5. A distance of 0 afterwards takes the
// scene's view distance when that is positive; the eye and the view
// rotation are rebuilt.
void loadFoldViewSettings(engine::EngineContext* workspace, const engine::EngineView* source,
                          engine::EngineView* target);

// The size the view's picture shows, as the renderer measures it (its
// fold display service): the background picture's width and height when the
// scene shows one and the workspace has it, else the width and height of the
// scene seen through the camera. False when there is nothing to measure or
// no renderer.
bool foldViewExtents(engine::EngineContext* workspace, const engine::Camera& camera, float* width, float* height);
// fold::fitPictureToWindow on foldViewExtents; false (and the sizes left)
// when there is nothing to measure.
bool foldViewPictureSize(engine::EngineContext* workspace, const engine::Camera& camera, int a, int b, int* width,
                         int* height);
// fold::fitPictureToWindow on the background picture's size when the scene
// shows one and the workspace has it, else on the size given.
void pictureSizeForWindow(engine::EngineContext* workspace, float width, float height, int a, int b, int* outWidth,
                          int* outHeight);

}  // namespace render
