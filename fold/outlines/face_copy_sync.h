#pragma once
// A face's changed outline and hole loops handed to the same face of every
// other copy of its design: the designs of the scene with the same master
// (a design without one is its own), other than the design itself, and in
// each the face with the same outline section. The lists are shared, not
// duplicated; the master's face keeps owning them.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The matching faces take the face's outline and hole loops; when the face
// has no display outline of its own, theirs are freed too (they were drawn
// from the outline that went).
void syncFaceToCopies(engine::EngineContext* workspace, const SceneDesign* design, const Face* face);
// The matching faces take the face's hole loops.
void syncFaceHolesToCopies(engine::EngineContext* workspace, const SceneDesign* design, const Face* face);
// The faces of the copies with the face's inside section take its inside
// lines. Every design frees the inside lines of its own faces, so each copy
// gets a copy of the list in place of its old one.
void syncFaceInnerListToCopies(engine::EngineContext* workspace, const SceneDesign* design, const Face* face);
// The face's display node (when it has one) and the matching faces take
// the face's tessellation, and so does a matching face's own display node
// when it is another node: the face, its node and the copies then draw from
// one tessellation.
void syncFaceMeshToCopies(engine::EngineContext* workspace, const SceneDesign* design, Face* face);

}  // namespace fold
