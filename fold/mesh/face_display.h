#pragma once
// Building the display node of a face (fold/model/display_node.h), and
// making nodes again: those of copies whose folds moved, of curved faces and
// of the scene's hardware list when curved display or the bends change.
//
// A face of a folded design is drawn from a FaceDisplayNode. Most designs
// of a scene are copies of one source design folded to their own angles, so
// nodes are cached on the face of the source design, in its node list, keyed
// by what changes the drawing (thickness, highlight, grey display, the
// angles of the folds that bound the face, the curve parameters, the edge
// switch), and shared between copies, each face holding one reference. The
// tessellation that does not depend on the variant (outline copy, box, 2D
// points, triangles, primitives, the bounding folds) is the source face's
// FaceTessellation, shared by the same face of every copy.
//
// The same face of two copies is the face with the same outline section.
// A design is a copy when its source link names another design; a design
// whose face cannot be found in its source becomes its own source.
//
// Broken state stops the operation with the fold fault (fold_check.h):
// "rnangles" when a node cannot hold the angles of its folds; "makerefn",
// "makerefk", "makerefl", "makerefm", "makerefu", "makerefun" when a count
// would overflow its 16-bit field or an index leaves its array. The records
// taken on the way are released before the fault leaves.
//
// The designs are passed as the scene's design list (linked through
// nextDesign); nothing here reads a global.
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct DisplayReleaseServices;

struct Face;
struct FaceDisplayNode;
struct FaceTessellation;
struct Fold;
struct SceneDesign;

// The fold-fault labels of a tessellation's primitives: a primitive count
// or place past its field, an index place past the array, an index past
// the vertices.
struct PrimitiveFaults {
  const char* primitives;
  const char* indices;
  const char* vertices;
};

// The primitives and indices of a tessellation whose points and triangles
// are in place: the top triangles turned over, the bottom ones on the
// second layer (layerPoints further; the same points for a thin face), and
// for a thick face a quad on each of the first `boundary` outline edges
// that shows an edge (every edge but slits with allEdges, else cuts of line
// types 1, 105, 107 and 261), closed by an end primitive. Outline item k
// starts at point k, or at outlineVertices[k] when given.
void writeFacePrimitives(FaceTessellation* t, const std::vector<int16_t>& lineTypes, int32_t boundary,
                         int32_t layerPoints, bool thick, bool allEdges, const PrimitiveFaults& faults,
                         const std::vector<int32_t>* outlineVertices = nullptr);

// What the scene asks of the drawing, read by the caller from the scene
// and the 3D view.
struct FaceNodeOptions {
  bool showThickness = false;  // the scene's thickness switch
  bool allEdges = false;       // the engine's or the design's all-edges setting
  // The highlight mode 1 computes: 0 normal, 1 selected, 2 a curved face
  // shown curved, 3 the curved face that is the scene's current face.
  int16_t highlight = 0;
  uint8_t edgeSwitch = 0;  // the design's edge switch (closure byte), for kind-9 folds
  // The scene's display services (fold/model/display_services.h:
  // displayServicesOf), which release the renderer's records of the nodes
  // dropped when a face's mesh is made again; none: a node made without the
  // renderer holds none.
  const DisplayReleaseServices* display = nullptr;
};

inline constexpr int kFaceNodeHighlight = 1;  // mode: use the options' highlight

// The face of the design's source with the face's outline section; null
// when there is none among the first 10,000 faces.
Face* findSourceFace(const SceneDesign* design, const Face* face);
// Fills the tessellation's fold list, when empty, with the folds of its
// owner whose either side is the face, in fold-list order.
void listFaceFolds(FaceTessellation* tessellation, const Face* sourceFace);
// The fold of the design that stands where the tessellation's fold number
// `index` stands in the owner's fold list (null when the design has fewer).
Fold* mapFaceFold(const FaceTessellation& tessellation, const SceneDesign* design, int index);
// Captures the current angles of the design's folds mapped from the
// tessellation into the node (the array grows as needed).
void captureBendTessellation(FaceDisplayNode* node, const FaceTessellation& tessellation,
                             const SceneDesign* design);

// The face's display node, found in or added to its source face's list;
// the face holds one reference to it. Mode kFaceNodeHighlight takes the
// options' highlight, any other mode highlight 0.
FaceDisplayNode* makeFaceDisplayNode(SceneDesign* designs, SceneDesign* design, Face* face,
                                     const FaceNodeOptions& options, int mode);
// makeFaceDisplayNode with mode kFaceNodeHighlight.
FaceDisplayNode* getFaceDisplayNode(SceneDesign* designs, SceneDesign* design, Face* face,
                                    const FaceNodeOptions& options);
// With the scene's curved-face display on, makes the node of every curved
// face of every design of the list.
void refreshCurvedFaceNodes(SceneDesign* designs, bool curvedDisplay, const FaceNodeOptions& options);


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

}  // namespace fold
