#pragma once
// What the release of the folded model's display data needs of the renderer:
// the OpenGL objects and the renderer's records that hang from face display
// nodes (display list, edge data), design display nodes (the carton's vertex
// buffers), texture sets (textures, index buffers), solid models (display
// lists) and hardware entries (bend vertex buffers), and the objects the
// renderer keeps for the whole scene; with the renderer's other work the fold
// library calls (bounds, normals and fits, the image detail, the solid
// labels' pictures).
//
// The renderer's table is a constant (render::foldDisplayServices); the
// engine's services carry it (EngineServices::foldDisplay) and every scene
// holds the one it was made with (Scene3D::display, given by newScene3D; a
// scene made without one that the renderer draws is given it then). The
// fold library reaches it through the scene (displayServicesOf).
//
// A scene made without one answers the table of nulls: nothing of the
// renderer's is released, as a record made by the fold library alone (as in
// the fold tests) holds none, so the fold library's own records are still
// freed whole; bounds, normals, fits and pictures are not made.
namespace engine {
struct Camera;
struct EngineContext;
struct ImageItem;
struct Item;
}  // namespace engine

namespace render {
struct DimensionBuffers;
struct HighlightBuffers;
}  // namespace render

namespace fold {

struct BendSelectionEntry;
struct DesignDisplayNode;
struct Dimension3D;
struct FaceDisplayNode;
struct HardwareItem;
struct PanelMateState;
struct Scene3D;
struct SceneDesign;
struct SolidLabel;
struct SolidModel;
struct TextureSet;

struct DisplayReleaseServices {
  // The node's display list, textures and edge data; their fields are
  // cleared.
  void (*releaseFaceNodeRecords)(FaceDisplayNode* node) = nullptr;
  // The node's carton buffers; the field is cleared.
  void (*releaseDesignNodeBuffers)(DesignDisplayNode* node) = nullptr;
  // The set's three textures and its index buffers; the fields are cleared.
  void (*releaseTextureObjects)(TextureSet* set) = nullptr;
  // The display list of the design's solid model.
  void (*freeModelDisplayList)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // The entry's bend vertex buffer; the field is cleared.
  void (*releaseHardwareBuffers)(HardwareItem* item) = nullptr;
  // A bend-panel selection entry's bend-edit buffers and textures and their
  // record; the field is cleared.
  void (*releaseBendBuffers)(BendSelectionEntry* entry) = nullptr;
  // The model's centre and radius (and its meshes') from its vertices.
  void (*calcModelBounds)(SolidModel* model) = nullptr;
  // Aims and sizes the camera so that the scene fills a picture of width x
  // height pixels, the camera's picture becoming that size.
  void (*fitPictureCamera)(engine::EngineContext* workspace, engine::Camera* camera, int width,
                           int height) = nullptr;
  // The size of what the folded-view picture shows through the camera: the
  // background picture's pixel size while the scene shows one, else the
  // scene's extents seen by the camera; false when there is nothing to
  // measure.
  bool (*foldViewExtents)(engine::EngineContext* workspace, const engine::Camera& camera, float* width,
                          float* height) = nullptr;
  // Sets the scene's image detail (its texture quality) and answers the one
  // before; a change makes the face images and textures again at the new
  // detail.
  int (*setImageDetail)(engine::EngineContext* workspace, int detail) = nullptr;
  // Builds the bend vertex buffer of a hardware entry.
  void (*makeBendVertexBuffer)(engine::EngineContext* workspace, HardwareItem* item) = nullptr;
  // Every OpenGL object the renderer keeps for the scene beyond the
  // designs' records (hardware part buffers and the rest).
  void (*freeSceneObjects)(engine::EngineContext* workspace) = nullptr;
  // A highlight entry's mesh (its vertex buffer and five index buffers) and
  // the record; the slot is cleared.
  void (*releaseHighlightBuffers)(render::HighlightBuffers** mesh) = nullptr;
  // A 3D dimension's vertex and index buffers and their record; the field
  // is cleared.
  void (*releaseDimensionBuffers)(Dimension3D* dimension) = nullptr;
  // Lays out the scene's 3D dimensions for the camera as drawing them
  // would (their text widths and places), for the camera fit of the 3D view
  // (view3d/camera/camera_fitting.h).
  void (*layOutDimensions)(engine::EngineContext* workspace, const engine::Camera& camera) = nullptr;
  // The renderer's saved picture of a bitmap drag released and its running
  // drag ended, as a pick-by-pick tool ends its drag
  // (view3d/tools/tool_picks.h).
  void (*endBitmapDrag)() = nullptr;
  // The renderer's buffers of the scene's overlays (axes, ruler, fold
  // highlights, the active tool, the hole selection, the hardware
  // analysis) and their records; the fields are cleared.
  void (*releaseSceneBuffers)(Scene3D* scene) = nullptr;
  // The renderer's preview resources of the panel-mate tool
  // (PanelMateState::display, fold/mating/panel_mate.h).
  void (*releasePanelMateDisplay)(PanelMateState* state) = nullptr;
  // For a new solid (fold/solids/solid_loading.h): the vertex normals of
  // every mesh of the model; the move of the designs that centres the
  // scene's box on the origin (unless keep) and the camera fitted to it.
  void (*calcModelNormals)(SolidModel* model) = nullptr;
  void (*centreAndFitScene)(engine::EngineContext* sceneWorkspace, engine::Camera* camera, bool keep) = nullptr;
  // A solid label's artwork rendered over the outline into a new picture
  // item (owned by the caller); null when it cannot
  // (fold/solids/solid_labels_attach.h).
  engine::ImageItem* (*makeLabelImage)(engine::EngineContext* sceneWorkspace, SceneDesign* design,
                                       SolidLabel* label, const engine::Item* outline, int flag) = nullptr;
};

// The table of the scene (Scene3D::display); for a scene made without one,
// or none, the table of nulls. The workspace form reads the workspace's scene.
const DisplayReleaseServices& displayServicesOf(const Scene3D* scene);
const DisplayReleaseServices& displayServicesOf(const engine::EngineContext* workspace);

}  // namespace fold
