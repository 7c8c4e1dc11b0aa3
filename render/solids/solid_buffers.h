#pragma once
// The vertex buffers of a solid model: its meshes grouped into colour lists
// (render/solids/colour_lists.h), each list cut into buffer pairs of at most
// the model's chunk of triangles, and the finished parts hung on the model
// (SolidModel::partBuffers), where drawSolid finds them.
//
// Textures are used while the scene shows print graphics, its shadow
// setting is not negative, the edges picture is not being drawn and the
// wire-frame mode is not 4; a model's print textures are made only while a
// design that shows it (its override model first) is not hidden.
//
// Ownership: the colour lists and the scratch space are this builder's and
// are freed before it returns; the parts and their textures pass to the
// model. When memory runs out the model keeps no parts, everything made in
// the call is released and the scene's render-out-of-memory flag is set.
#include <cstdint>

namespace engine {
struct Camera;
}  // namespace engine

namespace fold {
struct Scene3D;
struct SolidModel;
}  // namespace fold

namespace render {

struct RenderState;

// Whether the scene's drawing takes textures now (see above).
bool solidTexturesUsed(const fold::Scene3D& scene);
// Whether a design of the scene that is not hidden shows the model.
bool solidModelInUse(const fold::Scene3D& scene, const fold::SolidModel* model);

// Builds the model's parts in the drawing kind given; false (no parts) when
// memory ran out or for no model. Parts the model already has are released
// first.
[[nodiscard]] bool makeSolidVertexBuffers(RenderState& state, fold::Scene3D& scene, const engine::Camera* camera,
                                          int drawingKind, fold::SolidModel* model);

// The textures the model's parts still lack (after their release): for
// each mesh with vertices and a print picture, while print graphics are on
// and a design showing the model is not hidden, its front part's texture
// (the part records the picture also when no texture could be made); then,
// when a mesh of a see-through model (a mesh more than 0.01 percent
// transparent, with texture parts) was met, each mesh's own back part with
// a show-through of at least 0.5 percent gets its texture: the faded print
// for a positive backing kind, else the print. Nothing while the scene's
// texture-failure flag is set; "Invalid input" for a model without parts.
void makeSolidTextures(fold::Scene3D& scene, fold::SolidModel* model);

}  // namespace render
