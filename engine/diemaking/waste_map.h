#pragma once
// The piece map of a manufacturing sheet while its waste pieces are worked
// out: every piece's boundary is a closed cycle of PieceEdge runs, and every
// run between two pieces exists in both as twins of opposite direction.
//
//   buildSheetPiece          the waste round everything inside the sheet,
//                            each given piece joined into it by a bridge, so
//                            the map is one connected face with keyhole cuts
//   splitPiecesByConnectors  pieces cut in two along connector runs
//   mergePiecesAcrossTwins   pieces joined again where only a bridge parts them
//   chainConflictPieces      alternating kinds along a chain of neighbours
//
// Edges of kind 0 or below are bridges: they part nothing real. Bridge lines
// carry line type 99, the sheet rectangle line type 14. Nothing here sets a
// status code. Engine thread only, under the engine lock.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EdgeAttachment;
struct PieceEdge;
struct StripPiece;

// Splits the edge at the point of its item (parameter t along the item):
// *ending gets the edge that ends at the point, *starting the one that
// starts there (null when the cycle is the edge alone and the point its
// start). A twin is split the same way and the twins paired crosswise.
void splitPieceEdgeAt(PieceEdge* edge, const Item* item, Point2D point, float t, PieceEdge** edges,
                      PieceEdge** ending, PieceEdge** starting);
// Splits every edge of the list (twin included) at the last of its items
// that the item crosses, at that item's first crossing.
void splitEdgesByItem(const Item& item, PieceEdge** edges);

// The nearest run of a piece (only the first piece unless all) that the
// point a attaches to within tol, or, farther than tol, where the chord
// from a towards b (extended by 1 each way) crosses it within tol + 3.
bool findEdgeAttachment(StripPiece* pieces, Point2D a, const Point2D* b, float tol, bool all, EdgeAttachment* out);

// The sheet piece of the sheet box with the pieces joined in as holes (the
// caller orders them by decreasing box xmax); runs used as bridges leave
// the run list.
StripPiece* buildSheetPiece(const BoundingBox& sheet, StripPiece* pieces, PieceEdge** runs);
// Splits the pieces along the runs it can use; those leave the run list.
void splitPiecesByConnectors(PieceEdge** runs, StripPiece** pieces);
// Merges the pieces that meet across twin bridge edges (kind 0 or below).
void mergePiecesAcrossTwins(StripPiece** pieces);
// Takes the chain of neighbours from the piece out of the list, giving them
// the conflict kinds 7 and 6 alternately across real edges (6 first when
// direction is not above 0); the last piece taken heads the result.
StripPiece* chainConflictPieces(StripPiece* start, int direction, StripPiece** pieces);

// A piece across a twin edge, with the kind of the first edge leading to it.
struct PieceNeighbour {
  StripPiece* piece = nullptr;
  int32_t edgeKind = 0;
};
// The distinct pieces across the piece's twin edges, in edge order, and the
// number of such edges (counting stops at 10).
int pieceNeighbours(const StripPiece* piece, std::vector<PieceNeighbour>* out);

// The display colour (0x00BBGGRR) of a piece by its kind.
uint32_t stripPieceColour(const StripPiece* piece);

}  // namespace engine
