#pragma once
// Letting go of the display data of the folded scene, so that the next draw
// builds it again: one face's display node, a design's display node and
// print textures, the nodes of copies whose folds have moved away from what
// their nodes show, the nodes of curved faces when curved display is
// switched, and the display data of one design, of all copies of a design or
// of the whole scene; the walk over a design's copies and their faces that
// the face display shares.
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

#include "fold/model/scene_design.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct CurveParams;
struct DesignDisplayNode;
struct DisplayReleaseServices;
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
// The renderer's buffers and textures go through the display services given.
void freeDesignDisplayData(const DisplayReleaseServices& display, SceneDesign* designs, SceneDesign* design,
                           bool withTextures);
// The same over the designs of the workspace's scene.
void freeDesignDisplayData(engine::EngineContext* workspace, SceneDesign* design, bool withTextures);
// Releases the renderer's buffers of a design display node; with detach the
// node is also taken from every design of the scene (their pointers and
// their node lists). The record itself stays for the caller to free.
void releaseDesignDisplayNode(engine::EngineContext* workspace, DesignDisplayNode* node, bool detach);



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

// The scene's design list when the scene lists the design; the design
// itself when the workspace has no scene or the scene does not list it.
SceneDesign* designsOf(engine::EngineContext* workspace, SceneDesign* design);

// Calls visit for every design of the list drawn from the source, but the
// one given as except.
template <class Visit>
void forEachCopy(SceneDesign* designs, const SceneDesign* source, const SceneDesign* except, Visit visit) {
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d != except && d->sourceDesign == source) visit(d);
}
// The face of the copy with the same outline section; null when none.
Face* sameFaceOf(const SceneDesign* copy, const Face* face);
// Gives the source face's tessellation and node-list head to the same face
// of every copy.
void shareFaceDisplayNode(SceneDesign* designs, SceneDesign* source, const Face* sourceFace);
// The face of the design's source with the face's outline section; null
// when there is none among the first 10,000 faces.
Face* findSourceFace(const SceneDesign* design, const Face* face);
// Drops the face's reference: at zero the node leaves its source face's
// list (a new head is given to the same face of every copy) and is freed.
// The face's node pointer is cleared, and the node answered, while other
// faces still refer to it; null once it is freed. A node whose source face
// cannot be found stays on the face with no reference counted (null).
// The renderer's records of a freed node go through the display services
// given.
FaceDisplayNode* releaseFaceDisplayNode(const DisplayReleaseServices& display, SceneDesign* designs,
                                        SceneDesign* design, Face* face);
// Releases every face's node of the design, then, for a source design,
// frees its faces' tessellations and clears them on every copy.
void freeFaceDisplayData(const DisplayReleaseServices& display, SceneDesign* designs, SceneDesign* design);

}  // namespace fold
