#pragma once
// Building the display records of a whole design drawn as one carton
// (fold/model/display_node.h, fold/model/texture_set.h).
//
// Above the face nodes (face_display.h) the renderer draws a folded design
// from one set of arrays: every face's vertices and normals brought into the
// frame of the design's base face, the faces' triangles joined into
// design-wide lists (the TextureSet, one per source design, shared by its
// copies), the side-wall strips, and for boards with an edge profile a band
// of triangles that sweeps the profile along the faces' edge-band lines.
//
// Order: makeDesignTextureSet fills the lists of the source design once;
// getDesignDisplayNode then finds, among the source's nodes, one whose
// design shows the same shape (the same fold angles, curve parameters and
// base face) or builds a new one at the head of the source's list. Each
// design drawing from a node holds one reference; freeDesignDisplayData
// (display_release.h) drops it and frees the node with the last.
//
// The points of the faces are numbered face after face in the design's face
// order, each face's block starting at the sum of the points a surface of
// the faces before it.
//
// The side-wall tables (side_walls.h) and the side-wall strips
// (edge_strips.h) are made here; the edge-band runs of a face and the
// renderer's textures come from services passed in (DesignDisplayServices):
// without them a face has no edge band and no textures are made.
//
// Broken state stops the operation with the fold fault: "pouttris" when a
// triangle falls outside the design-wide lists, "prefcartona" when a shared
// node has lost its vertices, "prefband" when an edge band would write past
// its arrays. What was taken is released before the fault leaves.
#include <cstdint>

#include <vector>

#include "engine/base/frame3d.h"
#include "fold/model/texture_set.h"

namespace engine {
struct Chain;
}  // namespace engine

namespace fold {

struct DesignDisplayNode;
struct Face;
struct FaceDisplayNode;
struct FaceNodeOptions;
struct SceneDesign;

struct DesignDisplayServices {
  // The face's edge-band runs (chains of copies of edge-band items, holes
  // first); null when it has none. The caller frees them.
  engine::Chain* (*collectEdgeBandRuns)(const SceneDesign* design, const Face* face,
                                         float cornerCosine) = nullptr;
  // The renderer's textures and texture coordinates of the design; its
  // answer is makeDesignTextureSet's.
  int (*makeTextures)(SceneDesign* design) = nullptr;
};

// The corner cosine at which edge-band runs are cut.
inline constexpr float kEdgeBandCornerCosine = 0.865f;

// Fills the design's triangle lists (a copy without a set takes its
// source's set and returns at once; a set made here is the design's, made
// with new). Returns the renderer's answer, 0 when
// no renderer is attached.
int makeDesignTextureSet(SceneDesign* designs, SceneDesign* design, const FaceNodeOptions& options,
                         const DesignDisplayServices& services);
// The design's node, found among its source's nodes or built; the design
// holds one reference. Null for a design that has never been drawn (no
// source link).
DesignDisplayNode* getDesignDisplayNode(SceneDesign* designs, SceneDesign* design, const FaceNodeOptions& options,
                                        const DesignDisplayServices& services);
// For a design with a source link: the display node of each face, the
// side-wall tables of the source's faces, then the design's node.
void makeCopyDisplayNodes(SceneDesign* designs, SceneDesign* design, const FaceNodeOptions& options,
                          const DesignDisplayServices& services);
// The edge band of one face: writes its vertices and normals (in the frame
// whose inverse is given) and the cap points' scratch (two points a profile
// item), and returns how many vertices it wrote. Nothing for a face without
// runs or a design without a profile.
int32_t makeEdgeBandVertices(const SceneDesign* design, const Face* face, const engine::Frame3D& inverseBase,
                             float* vertices, float* normals, engine::Point3D* capPoints,
                             const DesignDisplayServices& services);
// Appends the triangles of the face's edge band to *triangles, numbering
// its vertices from *runningVertexCount, which it advances; returns how many
// triangles it added.
int32_t makeEdgeBandTriangles(const SceneDesign* design, const Face* face, std::vector<TriangleTriple>* triangles,
                              int32_t* runningVertexCount, const DesignDisplayServices& services);
// The number of vertices makeEdgeBandVertices writes for the face.
// The edge band of a design whose set and node were made elsewhere (the
// renderer's carton buffers): the band triangles joined into the set when
// it has none, then the band's vertices written into the node when it has
// none. True when the node has its band; false without an edge profile
// (the design's, else its source's or master's) or a run to sweep it along.
bool makeDesignEdgeBand(SceneDesign* design, TextureSet* set, DesignDisplayNode* node,
                        const DesignDisplayServices& services);
int32_t edgeBandVertexCount(const SceneDesign* design, const Face* face, const DesignDisplayServices& services);

}  // namespace fold
