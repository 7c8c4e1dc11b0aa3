#pragma once
// Small queries on the chains, item lists, faces and folds of a folded
// design, shared by the fold model's builders. They keep no state and
// change nothing they are given.
//
// findLongestChain picks the chain with the greatest item-list length;
// hasGaps / hasGapsOver tell whether a run of items breaks somewhere;
// otherFoldOfFace finds a further fold on a face; spanAlongLine measures how
// far a line through a point crosses an item list; innerChordThroughList
// finds where a line runs inside a closed list.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct LineItem;
struct Loop;
}  // namespace engine

namespace fold {

struct ClosureRecord;

struct Face;
struct Fold;
struct SceneDesign;

// The gap between consecutive items that hasGaps allows.
inline constexpr float kItemGapTolerance = 0.01f;
// The result of spanAlongLine when the line crosses nothing.
inline constexpr float kNoSpan = -2e10f;

// The chain with the greatest item-list length (the first of equals); null
// for an empty list.
engine::Chain* findLongestChain(engine::Chain* chains);
// True when the end of some item lies farther than the distance (0.01 for
// hasGaps) from the start of the next; a single item has none.
bool hasGapsOver(const engine::Item* items, float distance);
bool hasGaps(const engine::Item* items);
// The last fold of the design's fold list that touches the face (as one of its
// two sides), is neither a nor b, and whose fold line does not begin with
// a bridge (line type 101 or 102); null when there is none.
Fold* otherFoldOfFace(const SceneDesign* design, const Face* face, const Fold* a, const Fold* b);
// The distance between the first and last crossing of the list's items with
// the line through the point along the unit direction (reaching the list's
// length either way); the two crossings go to *first and *last. kNoSpan,
// with the outs untouched, when nothing crosses.
float spanAlongLine(const engine::Item* items, engine::Point2D point, engine::Point2D direction,
                    engine::Point2D* first, engine::Point2D* last);

// Among the design's other faces, the one whose outline comes nearest the
// point; null unless that is below the limit and no fold of the design
// joins it to the face.
Face* nearestOtherFace(const Face* face, engine::Point2D point, float limit, const SceneDesign* design);
// True when the outline box of another face of the design holds the face's
// outline box strictly inside it.
bool faceInsideOtherFaceBox(const SceneDesign* design, const Face* face);
// The distance from the line's midpoint to its partner among the items of
// the lists: walking them in order, an item within limit + 0.005 of the
// midpoint and nearer than every item seen so far becomes the nearest; it
// is the partner when it runs with the line there (tangents' dot product
// above 0.995) and the nearest point lies between 0.4 and 0.6 of its
// length, and then its geometry goes to *out. *out starts as the line's own
// geometry; 0 when no partner is found (a nearer item met later that is no
// partner leaves the earlier answer). The line itself is passed over.
float nearestParallelItem(const engine::Item* const* lists, int count, float limit,
                          const engine::LineItem& line, engine::SegmentGeom* out);
// The chord of the line inside the closed list: the crossings of the line
// segment with the items are sorted along it (the first 50 kept); with more
// than two, the first consecutive pair more than 0.005 apart whose midpoint
// lies inside the list, else the first and last crossing. With no such pair
// the outs are left as they were.
void innerChordThroughList(const engine::Item* items, const engine::SegmentGeom& line, engine::Point2D* p1,
                           engine::Point2D* p2);

// Where an item crosses the lists around a distance x along the reference
// list: for a cut (line type 1) the lists A and B and the reference are
// searched, for another item also D and E; a crossing (not parallel: the
// tangents' |dot| at most 0.9985 for cuts, 0.999 for others) at distance d
// along the reference lowers out[0] (cuts) or out[1] (others) when d > x,
// else raises out[2] (cuts) or out[3] (others). The caller sets out.
void crossingsAroundDistance(float x, const engine::Item* reference, const engine::Item* a,
                             const engine::Item* b, const engine::Item* d, const engine::Item* e,
                             const engine::LineItem& item, std::array<float, 4>* out);
// The end of the face's name-tool lines (inside items of line type 107)
// nearest the point, scored across the line's direction plus three times
// along it; false when the face has none.
bool nameToolEndNearest(const Face* face, engine::Point2D point, engine::Point2D* out);
// The workspace colour of the screen colour 0xBBGGRR (found or added by its
// inks) plus 1000; 1000 when no colour could be had.
int16_t colourNumberForRgb(engine::EngineContext* workspace, uint32_t rgb);
// Positions along the axis (0 x, 1 y) between the loops' boxes where most
// loops overlap, for sweeps across them: sorted, at most
// min(count / 10, 25) kept (the ends always stay).
int chooseSweepPositions(const engine::Loop* loops, int axis, std::vector<float>* out);
// Whether each pair of chains of the two lists (as far as the first
// reaches) shares its start and end but differs in the middle.
bool pairedListsBulge(const engine::Chain* first, const engine::Chain* second);

// Whether bent folds of the face meet head on: at most four folds touch
// the face, the one with the longest line is bent (bend state 2), and an
// end of it and an end of another bent fold of the face within 3 of it
// point into their folds alike (inward tangents with a dot product above
// 0.35).
bool bentFoldsMeetAtFace(const SceneDesign* design, const Face* face);

// Whether another design of the scene in the design's copy group (one
// that is its own source) has a face, not joined to the face by a fold,
// whose outline passes within the limit of the point (nearestOtherFace).
bool nearbyFaceInGroup(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                       engine::Point2D point, float limit);

// The hinge frame of a closure fold from the point set the face reads
// (closure_record.h), A, B, C and D: the direction is the unit vector from
// B to A and the frame's x axis; its z axis is the unit normal of the plane
// through the edge and the midpoint M of C and D (direction x (M - A)), its
// y axis z x x; its origin, and the origin handed back, is B.
void closureHingeFrame(const ClosureRecord& closure, const Face* face, engine::Point3D* origin,
                       engine::Point3D* direction, engine::Frame3D* frame);

}  // namespace fold
