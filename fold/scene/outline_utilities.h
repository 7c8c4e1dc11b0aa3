#pragma once
// Small steps on face outlines and solid models shared by the face display,
// the triangulation and the scene's model rescaling: offsetting one run of
// a face outline inwards by its line type, the open-gap test of an outline,
// cutting out a detour between two gaps, the start vertex for splitting a
// self-touching polygon, moving a solid model by a frame, and centring a
// hardware design's section on its source drawing.
//
// Lists belong to the caller; a run handed to offsetOutlineRun is taken
// over. Points coincide within 0.005 (engine::pointsCoincide).
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct Transform2D;
}  // namespace engine

namespace fold {

struct SceneDesign;
struct SolidModel;

// Offsets the run (consecutive elements of one line type, taken over: *run
// becomes null) inwards, to the left of travel, by a share c of x: 0.15 x
// on the design's boundary; 0.5 x for the fold class (0.1 x for a run of
// line type 3 of more than three elements unless a line of the design's
// section branches off at every joint and reaches more than 2 from both
// neighbours' far ends); otherwise the run stays as it is. An offset no
// longer than half the run is dropped. The run is joined to the result:
// when the result's end and the run's start differ, they are cut at their
// crossing (within x), or a closed run replaces the result, or a line of
// type 1 bridges the gap; then the run is appended.
void offsetOutlineRun(engine::EngineContext* workspace, SceneDesign* design, float x, int16_t lineType,
                      bool boundary, engine::Item** run, engine::Item** result);

// Opens a gap of 2 d at the joint of chain c and the chain d that follows
// it: c's last element ends d before its end (P1), d's first starts d after
// its start (P2). Every chain of the list that passes through both P1 and
// P2 (within 0.005) gets the stretch between them as one element of line
// type 1 from P1 to P2.
void shortenAtJoint(engine::Chain* c, engine::Chain* d, float distance, engine::Chain* chains);

// The bend strips built along the fold elements of a face's holes: each
// node holds the strip's element chain and its offset chain (both owned by
// whoever built the strips); the strip's record remembers that a joint was
// opened between two of its nodes.
struct HoleStripNode {
  engine::Chain* elements = nullptr;
  engine::Chain* offsets = nullptr;
  HoleStripNode* next = nullptr;
};
struct HoleStripRecord {
  int16_t jointOpened = 0;  // 1 once openCreaseGlueJoint opened a joint
};

// Where the node's chain runs straight on (end and start tangents' dot
// above 0.99) into the next node's chain and one of their first elements is
// a crease (line type 2 or 3) and the other a glue element (line type 103):
// shortenAtJoint(copy, next node's elements, d, chains), the node's offset
// chain ends d earlier and the next node's offset chain starts d later, and
// the record's joint flag is set. Nothing changes otherwise.
void openCreaseGlueJoint(HoleStripRecord* record, const HoleStripNode* node, engine::Chain* copy,
                         engine::Chain* offsets, engine::Chain* chains, float distance);

// True when an element has line type 99 or the next element does not start
// where it ends; every other element of line type 100 becomes line type 3
// on the way, even after the result is known. False for an empty list.
bool hasOpenGap(engine::Item* list);

// F is the first element whose successor starts more than 0.025 from its
// end, L the last such element and G its successor: when G starts where F
// ends, the elements after F up to L are freed and F is followed by G.
void removeListDetour(engine::Item** list);

// The list rearranged chain after chain (connected elements within 0.005,
// joint gaps below 0.01 closed); returns the number of chains.
int sortIntoChains(engine::EngineContext* workspace, engine::Item** list);

// 1 when the outline, mapped into the design's source drawing (mirrored
// there when its "SIDE" is negative), crosses the outline (item 1.00) of a
// hardware marker section (class 907) of that drawing, lies inside it or
// holds it; else 0, also without a source workspace.
int outlineHitsMarker(SceneDesign* design, const engine::Item* outline);

// The position in the polygon (n indices into the points) of the vertex
// farthest, by a measure that favours the vertical, from the touch points
// (m indices); the first of equal values. *out is that vertex moved 0.1 off
// its corner, to the left of the corner's mean direction.
int chooseSplitVertex(const engine::Point2D* points, const int* polygon, int n, const int* touches, int m,
                      engine::Point2D* out);

// Every mesh's vertices and centre, and the model's centre, mapped by the
// frame, the radii scaled by k; with turnNormals the normals are turned so
// that they stay perpendicular under a scaling that differs by axis. The
// model's file name text is emptied.
void transformSolidModel(const engine::Frame3D& frame, float k, bool turnNormals, SolidModel* model);

// Moves the section (a pure translation) so that the middle of the box of
// the source workspace's drawing lies at the origin: its items of section
// classes "0..2,6,100..899,991.." and generic type 10, walked from its root
// under the transform with the item-number ranges applied. Nothing when the
// drawing has no such items.
void centreSectionOnItems(engine::EngineContext* target, engine::EngineContext* source,
                          const engine::Transform2D& transform, engine::ItemTreeNode* section);

}  // namespace fold
