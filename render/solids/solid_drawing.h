#pragma once
// Drawing a design's solid model: shaded, part by part from the most opaque
// to the most transparent, each part (one material group of buffer pairs,
// render/buffers/solid_parts.h) in its own material or in a highlight; and
// as the line loops of its mesh polygons (the wire frame).
//
// Modes of a part (after drawSolid has mapped the design's mode):
//   0 its own colours and opacity;        3 its own colours at opacity 0.1;
//   1 its own, magenta 0xFF00FF if selected;  4 magenta 0xFF00FF;
//   5 0xFFFF7F;  7 0xFF00FF at opacity 0.4;  6 and above 7 0x0000FF at 0.8;
//   2 the material in place is kept.
// Highlights are opaque unless said, shaded at 30 percent, without
// highlight, emission or shininess, and never show the part's own texture.
// While the edges picture is drawn every part is white; while the camera's
// transparency switch is on every part shows its own colours at half its
// opacity. Textures apply while the scene shows them (its graphics mode),
// its shadow setting is not negative, the edges picture is not being drawn and the wire-frame
// mode is not 4.
//
// Wire frames: every polygon of every mesh as a closed loop of width 1 in
// the mesh's colour (pure white drawn as 0xC8C8C8), grey 0xBFBFBF for a
// faded (ghosted) design, magenta while the mate preview shows a selected
// mesh; the loops are moved toward the eye by field of view x 0.0005 +
// 0.0001 of the eye vector so that they stay in front of the shaded model.
//
// Points reach OpenGL as (x, z, -y). Nothing here reports a failure: a
// texture that cannot be made leaves the part untextured.
#include <cstdint>
#include <vector>

namespace engine {
struct Camera;
struct Frame3D;
}  // namespace engine

namespace fold {
struct Scene3D;
struct SceneDesign;
struct SolidModel;
}  // namespace fold

namespace render {

struct RenderState;
struct Texture;
struct VertexBufferList;

// The part indices in drawing order: by stored opacity, largest first, as
// an exchange sort: each position from the first takes, in turn, every
// later part that is strictly more opaque than the part it holds.
std::vector<std::int32_t> solidDrawingOrder(const VertexBufferList* parts, std::int32_t count);

// The design's solid model (its override model first), every part in the
// drawing order (in stored order when there is no memory for the order). Modes: 2 draws the selected parts highlighted (1), 1
// highlights every part (4), 0, 3 and 4 draw faded (3) for a ghosted design
// and plainly (0) otherwise, 5 and above stay.
void drawSolid(RenderState& state, fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
               int mode, const Texture* selectionTexture);
// One part in the mode given; white draws it white. Nothing for a null part.
void drawSolidTriangles(RenderState& state, fold::Scene3D& scene, const engine::Camera* camera,
                        const VertexBufferList* part, int mode, bool white, const Texture* selectionTexture);
// The polygons of every mesh of the design's solid model as line loops;
// with a frame each point is carried through it and moved toward the eye.
// Camera and frame may be null.
void drawWireFrameSolid(const fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
                        const engine::Frame3D* frame, bool selectable);

// Releases the model's parts (buffers and textures) and their array.
void freeSolidDisplayData(RenderState& state, fold::SolidModel* model);

}  // namespace render
