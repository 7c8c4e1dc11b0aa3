#pragma once
// Connector runs of a manufacturing sheet: the scrap knives and stripping
// rules drawn between the placed parts, turned into chains whose two ends
// each attach to the outline of a strip piece or to the edge of the sheet.
// Each run comes back as a PieceEdge of kind 0 (its owner and twin empty);
// the piece-map editing then splits the pieces along them. Also the sheet
// box that all stripping geometry is clipped to.
//
// Items handed in are the caller's copies: they move into runs, into the
// dead list, or stay in the caller's list; none is shared. Nothing here sets
// a status code. Engine thread only, under the engine lock.
#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct Loop;
struct PieceEdge;
struct StripPiece;

// Where a run meets a piece outline; empty (all null) for the sheet edge.
struct EdgeAttachment {
  StripPiece* piece = nullptr;
  PieceEdge* edge = nullptr;
  Item* item = nullptr;
  Point2D point;
  float parameter = 0.0f;  // distance along the item to the point / the item's length
};

// The box of the workspace's SHEET section, each side widened by 1 where the
// sheet's USABLE section reaches it (within 0.005). 0 with an empty box
// (xmin = ymin = 1e10, xmax = ymax = -1e10) when there is no SHEET.
int getSheetBox(EngineContext* workspace, BoundingBox* box);

// Whether the point lies on or beyond the sheet edge (within 0.005; the
// attachment stays empty) or within reach of a piece outline: d, or d + 3
// when the sheet edge lies within d + 3 of the point. The nearest item over
// all pieces is recorded.
bool findAttachment(const BoundingBox& sheet, StripPiece* pieces, Point2D point, float joinDistance,
                    EdgeAttachment* out);

// Brings the free ends of the list's chains onto the sheet edge (trimming a
// short hook off the end first) and clips the list to the sheet box.
void extendChainsToSheetEdge(EngineContext* workspace, const BoundingBox& sheet, StripPiece* pieces, Item** list);

// Continues the run through the loose items from the end of `last`; true
// when it ends attached (last is then linked to the items it went through).
// Candidates tried and not used go to the dead list.
bool followConnectorRun(const BoundingBox& sheet, float joinDistance, StripPiece* pieces, Item* last,
                        Item** loose, EdgeAttachment* out, Item** dead);

// The join distance of the runs for a widest knife pattern w: w / 2 + 0.25.
float connectorJoinDistance(float knifePatternWidth);

// The connector runs of the list (PieceEdges of kind 0 in order), with the
// join distance of the widest knife pattern of the layout
// (maxKnifePatternWidth); the list keeps the items that never attached at
// either end.
PieceEdge* collectConnectorRuns(EngineContext* workspace, const BoundingBox& sheet, StripPiece* pieces,
                                Item** list);

// One PieceEdge of the kind per chain of the list (tolerance 0.005), in
// order; the list is consumed.
PieceEdge* listToPieceEdges(EngineContext* workspace, Item** list, int kind);

// The items moved into loops in order: a loop closes when an item ends at
// its first point (within 0.005) and the next item starts a new one.
Loop* splitListIntoLoops(Item** list);

// The items split where they cross or touch each other (tolerance 0.0125),
// the list rebuilt from the pieces in tree order and the split marks cleared.
void splitListAtCrossings(Item** list);

}  // namespace engine
