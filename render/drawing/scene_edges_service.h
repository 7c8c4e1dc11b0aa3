#pragma once
// The renderer's entry behind the fold library's edge pictures
// (fold/scene/scene_edge_pictures.h): the visible edges of a scene as the
// view's camera sees them at the view's picture size (calcEdgesBitmap on
// the program's render state). The engine start puts it into the engine's
// services (sceneEdges).
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
struct ItemTreeNode;
}  // namespace engine

namespace render {

engine::ItemTreeNode* drawSceneEdgesForView(engine::EngineContext* workspace, engine::EngineView* view,
                                            std::int32_t* width, std::int32_t* height);

}  // namespace render
