#pragma once
// The display records of the folded model: what a face and a design are
// drawn from.
//
// FaceTessellation: the tessellation of one source face that does not
// depend on how it is folded: its outline points in the face plane, the
// triangles over them, and the primitives the renderer draws: runs of
// vertex indices with a kind (top and bottom triangles, the edge quads
// across the board's thickness, bend quads), closed by an entry whose first
// index is the total index count. An edge quad of outline item k holds the
// vertices k, k + 1, k + 1 + n, k + n, n being the points of one surface:
// its start vertex, its end vertex, the end's partner on the second surface
// and the start's partner. The bend lines of the face (start vertex, end
// vertex, line type) come with the bend tessellation. One record is shared
// by every display node of the face and by the same face of every copy of
// the design.
//
// FaceDisplayNode: one variant of the drawing of a face, for one set of
// fold angles, thickness and highlight: the 3D vertices and normals of its
// first surface (vertices 0 .. n - 1) and, for a board shown with its
// thickness, of its second (n .. 2n - 1, vertex n + i behind vertex i), its
// bounding sphere, and the renderer's handles (the display list, the edge
// data). Copies folded alike share a node, each holding one reference.
//
// DesignDisplayNode: the display node of a whole design drawn as one carton,
// shared like the face nodes; the renderer's vertex buffers of its four
// parts hang from it.
//
// HardwareItem: an entry of the scene's hardware list: a fitted hardware
// design (or one face of a design that carries hardware) with the buffers
// the renderer draws it from.
//
// Ownership: a node owns its vertex and normal arrays and a tessellation its
// arrays and outline copy (general-allocator blocks); the renderer's records
// they point to are released by the renderer before the node is freed.
// Records come zeroed from their free lists.
#include <array>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "fold/model/record_lists.h"

namespace engine {
struct Item;
struct Loop;
}  // namespace engine

namespace render {
struct CartonBuffers;
struct FaceEdgeData;
struct HardwareBuffers;
struct Texture;
}  // namespace render

namespace fold {

struct DisplayReleaseServices;

struct CreaseProfile;
struct CurveParams;
struct Face;
struct Fold;
struct SceneDesign;
struct TextureSet;

// Kinds of a primitive.
inline constexpr int32_t kTopTriangle = 0;
inline constexpr int32_t kBottomTriangle = 1;
inline constexpr int32_t kEdgeQuad = 2;  // an outline edge across the thickness
inline constexpr int32_t kBendQuadUp = 3;
inline constexpr int32_t kBendQuadDown = 4;

struct FacePrimitive {
  int32_t firstIndex;
  int32_t kind;
};

// A stretch of a face's side wall between two edge texture points, with the
// kind of its end joint (2 and 3 smooth, 4 a corner, 5 along the face
// normal). The side-wall tables are filled by the side-wall step.
struct EdgeSegment {
  int32_t first;
  int32_t second;
  int16_t joint;
};

struct BendLine {
  int32_t start;  // vertices of the first surface
  int32_t end;
  int16_t lineType;
};

// A record of a face drawn with its bends (fold/mesh/face_records.h): a
// facet of a bend strip (its two triangles in `vertices`), or a point
// placed across a strip (`vertex`), tied to a fold of the tessellation's
// fold list.
struct FaceRecord {
  int32_t vertices[6];
  int32_t vertex;
  int16_t foldIndex;        // -1: no fold of the list
  int16_t secondFoldIndex;  // -1: one fold only
  int16_t lineType;
  engine::Point2D foot;    // the nearest point of the fold's line
  engine::Point2D normal;  // the unit normal of the fold's line there
  float profilePosition;   // station index plus fraction across the strip
};

// The side walls of a face shown with its thickness, in the order of its
// side-wall edges (the outline edges drawn across the board): each edge's
// kind (1 a plain end, 2 a smooth joint with the next edge, 3 a smooth
// joint across the grain, 4 a corner, 5 an edge of its own), the vertices
// along the walls (each an outline point and its partner on the second
// surface), and each edge's two vertices. Arrays are owned
// general-allocator blocks.
struct SideWallTables {
  int16_t edgeCount;
  int16_t vertexCount;
  int16_t* edgeKinds;      // edgeCount
  int16_t* vertexPoints;   // vertexCount
  int16_t* vertexSeconds;  // vertexCount
  int16_t* edgeVertices;   // 2 x edgeCount
};

struct FaceTessellation {
  int16_t vertexCount;     // n, or 2n with the second surface
  int16_t pointsPerLayer;  // n
  int16_t triangleCount;
  int16_t primitiveCount;
  int16_t outlineCount;  // outline items
  int16_t bendLineCount;
  int16_t foldCount;              // the folds that bound the face
  int16_t edgeTexturePointCount;  // side-wall points, set with the side-wall tables
  int16_t edgeSegmentCount;
  // Set when made with the face's bends (bend mode 1): the bend arrays are filled.
  uint8_t bendSplit;
  EdgeSegment* edgeSegments;  // edgeSegmentCount, indices below edgeTexturePointCount
  SceneDesign* owner;         // the source design
  Fold** folds;               // foldCount folds of the owner, in its fold-list order
  engine::Point2D* points;    // pointsPerLayer points in the face plane
  int32_t* triangles;         // triangleCount x 3 point indices
  int32_t* indices;           // the vertex indices of all primitives
  FacePrimitive* primitives;  // primitiveCount + 1
  BendLine* bendLines;        // bendLineCount
  // With the bends: the strip facets, then the points placed across the
  // strips, and per point the record that holds it (facets first, -1 none).
  int32_t faceRecordCount;
  int32_t holeRecordCount;
  FaceRecord* faceRecords;
  FaceRecord* holeRecords;
  int32_t* vertexMap;         // pointsPerLayer entries
  engine::Item* outline;      // owned copy of the face's outline
  engine::Item* fitOutline;   // owned: the coarse outline a large face is measured by; null until made
  // With the bends: the pieces as loops, the strips and the flat area, from
  // which the renderer divides the face into regions for its cut edges.
  engine::Loop* stripLoops;  // owned
  engine::Loop* flatLoops;   // owned
  SideWallTables* sideWalls;  // owned; null until made
  engine::BoundingBox box;    // of the outline
  FaceTessellation* next;     // the free-list link
};

struct FaceDisplayNode {
  float* vertices;  // tessellation->vertexCount x 3
  float* normals;
  FaceTessellation* tessellation;  // shared
  float thickness;                 // used; 0 for one surface
  int16_t highlightMode;
  int16_t greyFlag;
  uint8_t edgeFlag;  // the design's edge switch, for faces bounded by a kind-9 fold
  int16_t angleCapacity;
  int16_t angleCount;
  float* foldAngles;  // the angles of the tessellation's folds when the node was made
  // The bend profile of each fold of the face's edge table (profileCapacity
  // entries; zero for a fold without one).
  int16_t profileCapacity;
  CreaseProfile* foldProfiles;
  CurveParams* curveCopy;  // the face's curve parameters then; null for a flat face
  int32_t referenceCount;
  uint32_t displayList;  // the renderer's; 0 none
  // The renderer's textures of the list: print, back print, corrugation.
  std::array<render::Texture*, 3> textures;
  render::FaceEdgeData* edgeData;  // the renderer's; null none
  std::array<float, 3> centre;
  float radius;
  FaceDisplayNode* next;  // the next node of the source face; the free-list link
};

// The vertices of a design drawn as one carton, in the frame of its base
// face: both surfaces of every face (face after face in the design's face
// order), the side-wall strips, and the band swept along edge-band lines.
// Each array holds its count of (x, y, z) entries.
struct DesignDisplayNode {
  SceneDesign* sourceDesign;
  SceneDesign* design;  // the design the node was made for
  TextureSet* textures;
  float* vertices;  // first surface
  float* normals;
  int32_t vertexCount;
  float* secondVertices;  // second surface (boards with side walls); vertexCount entries
  float* secondNormals;
  int32_t secondCount;
  float* stripVertices;  // 2 per edge texture point, plus 2
  float* stripNormals;
  int32_t stripCount;
  float* bandVertices;  // the edge band; null without one
  float* bandNormals;
  int32_t bandCount;
  int16_t hasEdgeBand;
  int32_t referenceCount;          // designs drawing from the node
  render::CartonBuffers* buffers;  // the renderer's vertex data of the four parts
  DesignDisplayNode* next;         // the next node of the source design; the free-list link
};

struct HardwareItem {
  SceneDesign* design;
  Face* face;                        // null for a whole hardware design
  uint8_t ownColours;                // drawn in the design's colours, not the model's
  render::HardwareBuffers* buffers;  // the renderer's; null none
  HardwareItem* next;                // the next entry of the scene's list; the free-list link
};

// Frees the tables' arrays and the tables; the slot is cleared.
void freeSideWallTables(SideWallTables** slot);

// Zeroed records from their free lists.
FaceTessellation* newFaceTessellation();
FaceDisplayNode* newFaceDisplayNode();
DesignDisplayNode* newDesignDisplayNode();
HardwareItem* newHardwareItem();
// Free the record's own arrays (and a tessellation's outline copy), return
// it to its list and clear the slot. The renderer's records still on a node,
// a design node or a hardware entry go first, through the scene's display
// services given (display_services.h; a record the renderer never saw holds
// none).
void freeFaceTessellation(FaceTessellation** slot);
void freeFaceDisplayNode(const DisplayReleaseServices& display, FaceDisplayNode** slot);
void freeDesignDisplayNode(const DisplayReleaseServices& display, DesignDisplayNode** slot);
void freeHardwareItem(const DisplayReleaseServices& display, HardwareItem** slot);

// The lists, for checks.
const FreeList<FaceTessellation, &FaceTessellation::next>& faceTessellationFreeList();
const FreeList<FaceDisplayNode, &FaceDisplayNode::next>& faceDisplayNodeFreeList();
const FreeList<DesignDisplayNode, &DesignDisplayNode::next>& designDisplayNodeFreeList();

// The vertex count of one surface (the offset to a vertex's partner) and
// of both; 0 without a tessellation.
inline int32_t surfaceVertexCount(const FaceDisplayNode& node) {
  return node.tessellation ? node.tessellation->pointsPerLayer : 0;
}
inline int32_t nodeVertexCount(const FaceDisplayNode& node) {
  return node.tessellation ? node.tessellation->vertexCount : 0;
}

}  // namespace fold
