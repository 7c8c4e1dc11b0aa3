#pragma once
// Pictures of a folded scene drawn as its edge lines, and the laying of
// that drawing over another picture.
//
// The visible edges themselves are the renderer's (it draws the scene to
// find them); the renderer stands above the fold library, and the
// workspace's services hold its entry (sceneEdges,
// engine/context/engine_services.h). Without it no edge picture is made:
// renderSceneEdgesImage answers null and overlaySceneDrawing 0.
//
// A picture is made at a size of its own: the view's picture size (its
// camera's and its own) is set to it while the edges are found, and put
// back on every path.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
struct ImageItem;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// The camera's picture size and the view's own size become width x height.
void setViewPixelSize(engine::EngineView* view, int32_t width, int32_t height);

// A new picture (an image item of 24-bit pixels, valid) of the scene as the
// view shows it, its edge lines drawn on white, width x height pixels: the
// edge drawing is scaled to fit and centred across, and stood upright. Null
// without a view, a scene, the services' edges drawer or edges, or when nothing
// could be drawn. The view's picture size is as it was afterwards.
engine::ImageItem* renderSceneEdgesImage(engine::EngineContext* workspace, engine::EngineView* view,
                                         int32_t width, int32_t height);

// Lays the scene's edge drawing (renderSceneEdgesImage at width x height)
// over the image: each pixel of the drawing that is not pure white replaces
// the image's pixel at the same place; where the drawing is white the image
// keeps its own. Pixels beyond either picture are left alone. `reserved` is
// not read.
// 0, the image untouched, without a scene whose drag state is above 1, when
// the image's pixels cannot be had as three bytes a pixel, or when the
// drawing could not be made; 1 otherwise (also when the scene shows no
// edges, which leaves nothing to lay over).
int32_t overlaySceneDrawing(engine::EngineContext* workspace, engine::EngineView* view, int32_t width,
                            int32_t height, int32_t reserved, engine::ImageItem* image);

}  // namespace fold
