/*
 * Has calcEdgesBitmap make a view's edges item tree, using the view's own camera and the state
 * from getRenderState.
 */
#include "render/drawing/scene_edges_service.h"

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "render/drawing/edges_bitmap.h"
#include "render/state/render_state.h"

namespace render {

engine::ItemTreeNode* drawSceneEdgesForView(engine::EngineContext* workspace, engine::EngineView* view,
                                            std::int32_t* width, std::int32_t* height) {
  // The camera is read through the view; on this null return, width and height stay unwritten.
  if (!view) return nullptr;
  return calcEdgesBitmap(*getRenderState(), workspace, view, nullptr, view->view3d.camera, width, height);
}

}  // namespace render
