#pragma once
// The designs pass of a scene drawing: for every entry of the sorted draw
// list it places the model-view matrix on the part (with the copy frame for
// the extra copies of a design being copied) and draws the part as the
// current mode asks: a face from its display list (a face of the bend-panel
// selection from its bend buffers, the bent part in the bend colour), a
// design without a solid model as one carton of vertex buffers, a solid
// model, a fitted hardware item, a wire frame, or, while the edges picture
// is made, the edges of the faces in colour numbers and the edge paths
// already found.
//
// Highlights: on screen (render type 1) a design marked for copying is drawn
// in its copy mark (7 while the scene's tool record is in its state 1), its
// extra copies too; the design itself is not while the scene's mate group
// is in its state 1 or, without a mate group, while its copy buffer holds
// entries and is active. Cartons and solids show the highlight only while
// the scene's copy-highlight switch is on.
//
// Edges picture: with request 2 every edge piece of every face is drawn in
// its own colour number, counted by the scene's colour-number counter from 0
// for the pass (wrapping to 0 at 16711425), and the edge-identity table gets
// one entry per face: the face, its design and the counter before its edges.
// With request 1 the first tile draws every design's edges as numbered paths
// (render/wireframes/wire_frames.h) in the full picture's size; later tiles
// draw the paths found.
//
// Colours are 0x00BBGGRR; points reach OpenGL as (x, z, -y).
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineView;
}  // namespace engine

namespace fold {
struct Face;
struct HardwareItem;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct EdgeIdEntry;
struct RenderState;
struct Texture;

// One part to draw: a face of a design, or the whole design (a carton or a
// solid model) when face is null; copy 0 is the design itself.
struct DrawEntry {
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  float distance = 0.0f;  // the depth along the line of sight
  std::int32_t copyNumber = 0;
};

// What one designs pass draws with. The camera is the view's
// (view->view3d.camera), or a copy of it for a picture or a close-up.
struct DesignsPass {
  engine::EngineView* view = nullptr;
  bool window = true;                // drawn into a window (not a bitmap)
  engine::Camera* camera = nullptr;  // its viewport follows the tiles
  int renderType = 1;                    // 1 on screen
  const DrawEntry* entries = nullptr;
  std::int32_t entryCount = 0;
  int wireMode = 0;
  int edgesRequest = 0;  // 0, 1 or 2
  std::int32_t fullWidth = 0;
  std::int32_t fullHeight = 0;
  std::int32_t tileWidth = 0;
  std::int32_t tileHeight = 0;
  engine::Frame3D* copyFrame = nullptr;  // set up by the caller; copies are written into it
  std::int32_t tileNumber = 0;
  const Texture* selectTexture = nullptr;
  EdgeIdEntry* edgeIdTable = nullptr;  // one entry per face of request 2
  std::int32_t edgeIdCapacity = 0;
  std::int32_t edgeIdCount = 0;        // entries written (out)
};

void draw3ddesigns(RenderState& state, fold::Scene3D& scene, DesignsPass& pass);

// The scene's edge paths as lines in their colours, from the identity
// model-view matrix with lighting off.
void drawPathEdges(const fold::Scene3D& scene);

// A design without a solid model drawn as one carton from its display
// node's buffers: outside, inside and board edge with their textures when
// textures are drawn (temporary ones, made while the scene is out of
// memory, freed after their side), and its glue areas.
void drawCarton(RenderState& state, fold::Scene3D& scene, fold::SceneDesign* design, int renderType, int highlight,
                const Texture* selectTexture);

// A hardware item (the node given, else the first of the scene's hardware
// list that holds buffers for the design), its main mesh in its colours,
// its second mesh in the copy or selection colour and its parts in the
// colours of their bend state (of the scene's last hardware selection).
// Nothing while an edges picture is asked for.
void drawHardwareItem(const fold::Scene3D& scene, fold::SceneDesign* design, const fold::HardwareItem* node);

// The edge pieces of one face, each in its colour number (the scene's
// counter plus its index); the counter then moves past them.
void drawFaceEdgeData(fold::Scene3D& scene, const fold::Face* face);

// The scene's hardware entries of a design (with buffers) and of a face.
const fold::HardwareItem* findHardwareNodeOfDesign(const fold::Scene3D& scene, const fold::SceneDesign* design);
const fold::HardwareItem* findHardwareNodeOfFace(const fold::Scene3D& scene, const fold::Face* face);

}  // namespace render
