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
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct DesignDisplayNode;
struct Dimension3D;
struct FaceDisplayNode;
struct Scene3D;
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
// Drops what a design is drawn from when a change of its properties
// needs it remade: a design shown as a solid model, only with models, frees
// the display lists of the model it is drawn as and of its own model; any
// other design lets go of its faces' display nodes when it is drawn
// blended (transparency 0.1 or more), its second display switch is set or
// its first is clear, or the view's camera draws everything transparent.
void invalidateDesignGL(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                        fold::SceneDesign* design, bool models);
// The display data of every design of the scene: every face's nodes (with
// their textures only when all), then with all the designs' display data
// and texture sets with their data, else their buffers only (the display
// nodes' buffers too, their data kept); the solid models' display lists;
// the dimensions' buffers; the bend selection's bend-edit displays; the
// active tool's and the hole selection's buffers; the selection texture;
// the floor shadow's texture.
void freeDesignsDisplayData(RenderState& state, engine::EngineContext* workspace, bool all);
// Every texture of the scene's designs and models, the buffers of the
// designs' display nodes (their data kept) and the scene's floor shadow.
void freeAllSceneTextures(RenderState& state, engine::EngineContext* workspace);
// Everything drawn from: the scene's display data, the designs' solid
// models' display lists, then freeDesignsDisplayData with all.
void freeAllSceneDisplayData(RenderState& state, engine::EngineContext* workspace);
// Everything the scene holds in the render context: the axis indicator's,
// the ruler's and the hardware analysis's buffers with their records, then
// freeDesignsDisplayData with all.
void freeSceneGLData(RenderState& state, engine::EngineContext* workspace);

// A dimension's vertex and index buffers (its record stays, empty); a
// dimension without a vertex buffer is left alone.
void freeDimensionBuffers(RenderState& state, fold::Dimension3D* dimension);
void freeAllDimensionBuffers(RenderState& state, engine::EngineContext* workspace);
// The scene's fold highlights: the count becomes 0, every entry's two pairs
// and the table go.
void freeFoldHighlightBuffers(engine::EngineContext* workspace);
// The ruler's two pairs and its record.
void freeRulerBuffers(RenderState& state, engine::EngineContext* workspace);
// The hardware analysis's pairs chosen by kind (numbered 1 to 8): 0 all; 1
// the pairs 2 to 5; 2 the sixth; 3 all but the sixth; any other kind the
// pairs 2 to 6. The record stays.
void freeHardwareAnalysisBuffers(RenderState& state, engine::EngineContext* workspace, int kind);
// The active 3D tool's two pairs; the hole selection's pair (records stay).
void freeToolBuffers(RenderState& state, engine::EngineContext* workspace);
void freeHoleSelectionBuffers(RenderState& state, engine::EngineContext* workspace);
// The bend-edit display of the bend selection's nodes of the design (every
// node for null): its buffer and textures, and the record.
void freeBendSelectionDisplay(RenderState& state, engine::EngineContext* workspace,
                              const fold::SceneDesign* design);
// The buffers of a design display node, its data kept.
void releaseSharedDisplayNodeBuffers(fold::DesignDisplayNode* node);
// Every design's edge-display value becomes 0.
void clearEdgeDisplayValues(engine::EngineContext* workspace);
// Every overlay buffer the scene holds with its record (the scene's
// fields cleared): what goes before the scene's lists are released.
void freeSceneBufferRecords(RenderState& state, fold::Scene3D& scene);

// The render context released for contextWorkspace (its scene's GL data
// first); contextWorkspace becomes null. Nothing without one.
void releaseContextOf(RenderState& state);
// As releaseContextOf, only when the workspace is contextWorkspace.
void releaseContextIfOwner(RenderState& state, engine::EngineContext* workspace);
// The workspace becomes contextWorkspace. The program's render state
// (getRenderState) lets go of it, context and display data, when the
// workspace is released, so that it never keeps the address of one gone.
void holdContextWorkspace(RenderState& state, engine::EngineContext* workspace);
// The render context released without freeing the scene's data first.
void dropRenderContext(RenderState& state);

// Frees what the scene's textures and pictures hold: every face display
// list's textures (with the list), the faces' print pictures, the masters'
// texture sets' textures, pictures and coordinates (with the cartons'
// vertex buffers, which carry the coordinates), the corrugation pictures,
// the solid models' part textures.
void freeSceneTextures(RenderState& state, fold::Scene3D& scene);

// Frees the scene's display data: every face's display list with its
// textures, every design's carton with its texture set (copies first), and
// every solid model's parts (with their textures).
void freeSceneDisplayData(RenderState& state, fold::Scene3D& scene);

// Everything that lives in the render context (background pixels and
// texture, the owner's scene data, the framebuffer and pbuffer), then the
// context itself, and a picture context's hidden device context.
void releaseRenderContext(RenderState& state, engine::EngineContext* owner);

}  // namespace render
