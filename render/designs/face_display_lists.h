#pragma once
// The OpenGL display list of a face: its board edges, its print side and
// its back side, each with its material, its texture (print, back print,
// corrugation) and texture coordinates, compiled once into a list named in
// the face's display node; and whether a hidden design is drawn at all.
//
// Passes and strips: pass 1 draws the edge bands (strips of kinds 2 to 4)
// as one polygon each, pass 2 the print side's triangles (kind 0), pass 3
// the back side's (kind 1). A pass is textured when the face is neither
// highlighted nor hidden, print graphics are on and the pass has a picture:
// the corrugation picture for the edges, the print and back-print pictures
// for the sides (not in wire mode 4). The print side is seen from the
// other side of the flat design, so its s runs from the picture's right
// edge; t runs down from its top. Colours are 0x00BBGGRR; points and
// normals reach OpenGL as (x, z, -y).
//
// The textures made here belong to the face's display node and are
// released with its list (releaseFaceDisplayList) before the node is
// freed; the pictures belong to the faces and designs that hold them.
#include <cstdint>

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct Face;
struct FaceDisplayNode;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct RenderState;

// Highlight colours of faces (0x00BBGGRR).
inline constexpr std::uint32_t kSelectedFaceColour = 0xFF00FF;
inline constexpr std::uint32_t kCurrentCurvedFaceColour = 0xFF7FFF;
inline constexpr std::uint32_t kHardwareBendColour = 0xFFFF82;
inline constexpr std::uint32_t kCurvedFaceColour = 0xAAFF96;
inline constexpr std::uint32_t kHighlightedEdgeColour = 0x7F007F;

// Whether a design of the scene's hardware (bend) selection holds a
// hardware model that bends (kinds 23 to 25).
bool bendSelectionHasHardware(const fold::Scene3D& scene);

// Compiles the face's display list (the face must have a display node)
// and names it in the node. Pictures: the print and back-print pictures
// of the same face of the design's source (made where needed, see
// face_pictures.h), the source's corrugation
// picture (made once) for a fluted board or one with an edge board picture; in wire
// mode 3 a missing side picture is a 64 x 64 picture of the side's colour,
// made for the call. Alpha: 1 - transparency / 100, halved on screen (draw
// target 1) while the camera's transparency or the scene's highlighting is
// on; 1 for a highlighted face; 0.1 for a hidden design.
void makeFaceDisplayList(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                         const engine::Camera* camera, int drawTarget, fold::SceneDesign* design, fold::Face* face);

// Whether the design is drawn as one carton: its folded model is built;
// the camera's transparency, the edges picture and the design's hidden
// state are off; no entry of the bend-panel selection is its; no face is
// curved; it is less than 0.1 percent
// transparent; and, while textures are shown at a quality above 1 for a
// design of more than one face, the picture of its source's largest
// outside print is coarse enough for one carton texture (its pixel size
// above 0.8 x the design's larger side / L, L 4,096 above quality 2 and
// 2,048 otherwise, within the driver's largest texture).
bool isDrawnAsCarton(engine::EngineContext* workspace, const fold::Scene3D& scene, const engine::Camera* camera,
                     fold::SceneDesign* design);

// The least caliper a dragged design is drawn with, in pixels, and the
// caliper it is drawn with at the pixels per unit given.
inline constexpr float kLeastDraggedPixels = 2.1f;
float draggedCaliper(float caliper, float pixelsPerUnit);

// What each design of the scene is drawn from, made where missing: the
// parts of every solid model that has none (the scene's models, then its
// hardware models), and for a shown model's printed meshes the textures
// its parts lack; for every design with faces the display node of
// each face, then, unless it is a hidden design that is not drawn, its
// carton buffers when it is drawn as a carton (isDrawnAsCarton; one of
// 32,767 vertices or more is drawn face by face after all), else its
// faces' region buffers while the edges picture is made with the other
// edge method, else the display list of each face that has none; a fluted
// design without a flute direction takes its source's; last, the buffers
// of every entry of the bend-panel selection. The scene's dragged
// design is made at least kLeastDraggedPixels thick on the camera's
// picture (its caliper put back afterwards). Every loop stops once a
// buffer or texture ran out of memory during the pass.
void makeDisplayLists(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                      const engine::Camera* camera, int drawTarget);

// Deletes the node's display list and frees its three textures.
void releaseFaceDisplayList(RenderState& state, fold::FaceDisplayNode* node);

}  // namespace render
