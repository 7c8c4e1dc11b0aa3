#pragma once
// The release of what the renderer made for drawing: display lists, vertex
// buffers and textures, from one face display node up to a whole scene and
// the render context, each freed with the render context current (made
// current here when none is) and its holder's field cleared, so that the
// next draw makes it again.
//
// The releases run on the drawing thread under the engine lock. They take
// the render state and the workspace as parameters; the wrappers at the end
// release the context for the workspace whose data it holds
// (RenderState::contextWorkspace).
namespace engine {
struct EngineContext;
}

namespace fold {
struct FaceDisplayNode;
struct SceneDesign;
struct SolidModel;
}  // namespace fold

namespace render {

struct RenderState;

// A face display node's display list, or, without one, its edge data;
// unless keepTextures, its three textures first. Nothing for null.
void freeDisplayNodeGL(RenderState& state, fold::FaceDisplayNode* node, bool keepTextures);
// A solid model's vertex-buffer lists and display list.
void freeModelDisplayList(RenderState& state, fold::SolidModel* model);
// The GL data of a design's faces (keeping their textures), or of its solid
// model.
void invalidateDesignFaces(RenderState& state, fold::SceneDesign* design);
// The display data of every design of the scene: every face's nodes (with
// their textures only when all), then with all the designs' display data
// and texture sets with their data, else their buffers only (the display
// nodes' buffers too, their data kept); the solid models' display lists;
// the selection texture; the floor shadow's texture.
void freeDesignsDisplayData(RenderState& state, engine::EngineContext* workspace, bool all);
// Every texture of the scene's designs and models, the buffers of the
// designs' display nodes (their data kept) and the scene's floor shadow.
void freeAllSceneTextures(RenderState& state, engine::EngineContext* workspace);
// Everything drawn from: the scene's display data, the designs' solid
// models' display lists, then freeDesignsDisplayData with all.
void freeAllSceneDisplayData(RenderState& state, engine::EngineContext* workspace);
// Everything the scene holds in the render context.
void freeSceneGLData(RenderState& state, engine::EngineContext* workspace);

// The render context released for contextWorkspace (its scene's GL data
// first); contextWorkspace becomes null. Nothing without one.
void releaseContextOf(RenderState& state);
// As releaseContextOf, only when the workspace is contextWorkspace.
void releaseContextIfOwner(RenderState& state, engine::EngineContext* workspace);
// The render context released without freeing the scene's data first.
void dropRenderContext(RenderState& state);

}  // namespace render
