#pragma once
// Letting go of the display data of the folded scene, so that the next draw
// builds it again: one face's display node, a design's display node and
// print textures, the nodes of copies whose folds have moved away from what
// their nodes show, the nodes of curved faces when curved display is
// switched, and the display data of one design, of all copies of a design or
// of the whole scene.
//
// Sharing: a face display node is listed on the face of the source design
// and referenced by the same face of every copy, one reference per face; the
// face tessellation (its mesh) is the source face's, shared the same way. A
// design display node is listed on its source design, names the design that
// owns it and is held by every copy drawn alike, one reference each; the
// texture set belongs to the source design and is shared by pointer. Each
// record is freed once, by the release of its last holder; the releases of
// a whole set of copies first drop every reference and only then free what
// is left over and the shared records, clearing every pointer to a record
// before it is freed, so no record is ever reached after it went.
//
// Every operation takes the workspace whose scene holds the designs; the
// renderer's records hanging from what is freed go through the installed
// display services (fold/model/display_services.h).
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct CurveParams;
struct DesignDisplayNode;
struct Face;
struct FaceDisplayNode;
struct Scene3D;
struct SceneDesign;

// Whether two sets of curve parameters draw alike: both null, or both there
// with the three part angles each within 0.00001 and the two part ends each
// within 0.005.
bool curveParamsEqual(const CurveParams* a, const CurveParams* b);

// Drops the face's reference to its display node (releaseFaceDisplayNode of
// face_display.h over the scene's designs); the node when it is still
// referenced, else null.
FaceDisplayNode* releaseFaceDisplayNode(engine::EngineContext* workspace, SceneDesign* design, Face* face);
// Frees the face's node at once: every face of the scene that refers to it
// lets go of it, then it leaves its source face's list and is freed.
void dropFaceDisplayNode(engine::EngineContext* workspace, SceneDesign* design, Face* face);

// With withTextures, releases the design's print textures and their data
// (the set itself stays, shared by the copies). Then drops the design's
// reference to its display node (each design drawing from a node holds
// one) and clears its pointer: while others hold the node it stays, handed
// to one of them when the design it was made for lets go; with the last
// reference the renderer's buffers go, every design of the list lets go of
// the node and it is freed.
void freeDesignDisplayData(SceneDesign* designs, SceneDesign* design, bool withTextures);
// The same over the designs of the workspace's scene.
void freeDesignDisplayData(engine::EngineContext* workspace, SceneDesign* design, bool withTextures);
// Releases the renderer's buffers of a design display node; with detach the
// node is also taken from every design of the scene (their pointers and
// their node lists). The record itself stays for the caller to free.
void releaseDesignDisplayNode(engine::EngineContext* workspace, DesignDisplayNode* node, bool detach);

// For every copy of the source in the scene from firstDesign on (the source
// itself left out): a face node that no longer matches the copy's folds (a
// fold that cannot be mapped, or an angle more than 0.00001 from the one the
// node captured) or, for a curved face, its curve parameters, is released;
// the faces of a moved fold and a curved face whose parameters changed get
// their recompute mark. The number of nodes released.
int32_t releaseStaleCopyNodes(engine::EngineContext* workspace, SceneDesign* firstDesign, SceneDesign* source);

// Empties the scene's hardware list (the renderer's bend buffers with it),
// then lists every hardware design again (building its bend buffer with
// buildBuffers). With releaseCurved and curved display on, the nodes of every
// curved face of the other designs are released and made again.
void refreshBendDisplay(engine::EngineContext* workspace, bool releaseCurved, bool buildBuffers);
// Sets the scene's curved-face display switch: every curved face lets go of
// its node, the hardware list is emptied and, switched on, everything
// refreshBendDisplay rebuilds is built again.
void setCurvedFaceDisplay(engine::EngineContext* workspace, bool on);

// A design shown as a solid model frees the model's display list; any other
// lets go of every face's node and of its display node (its textures stay).
void invalidateDesignDisplay(engine::EngineContext* workspace, SceneDesign* design);
// Frees the meshes of the design's faces: each is cleared from every face
// and node of the scene that refers to it, then freed.
void freeFaceMeshes(engine::EngineContext* workspace, SceneDesign* design);
// Frees the display nodes, meshes, design display nodes and texture sets of
// the design and every copy of its source.
void freeCopiesDisplayData(engine::EngineContext* workspace, SceneDesign* design);
// The same for every design of the scene (meshes only with freeMeshes), then
// the renderer's scene-wide objects.
void freeSceneDisplayData(engine::EngineContext* workspace, bool freeMeshes);
// The fold library's part of it on a scene that is going (releaseSceneLists):
// every design's display data with its meshes.
void releaseSceneDisplayData(Scene3D* scene, bool freeMeshes);

}  // namespace fold
