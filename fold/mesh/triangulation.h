#pragma once
// Cutting face outlines into triangles.
//
// A face outline is a polygon of 2D points in outline order. Outlines of
// folded board often contain slits: a cut that goes into the face and comes
// back along itself (and the joints by which a hole is reached from the
// outer boundary), so that the polygon touches itself. triangulatePolygon
// finds those slits and hands the polygon to the slit splitter
// (splitAtSlits), which splits the polygon at each slit's far side
// into parts that no longer hold it; every simple part is then cut into
// triangles (splitIntoTriangles). The triangles are index triples into the
// point array, in the outline's turning sense.
//
// Broken input stops the operation with the fold engine's fault
// (fold/model/fold_check.h): "splitpa" for fewer than three points,
// "splittr1" for a part of fewer than three points.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Item;
}  // namespace engine

namespace fold {

using TriangleIndices = std::array<int32_t, 3>;

// Modes: 1 hands the simple parts over as outlines (queuedPolygonOutlines)
// instead of cutting them; 2 does not look for slits and cuts by the
// shortest diagonals; any other value cuts by the first corner that fits.
inline constexpr int32_t kOutlineMode = 1;
inline constexpr int32_t kNoSlitMode = 2;

// Two positions (first < second) of the polygon's index list whose points
// coincide, the first where a slit leaves, the second where it comes back.
struct SlitPair {
  int32_t first = 0;
  int32_t second = 0;
};

// The working record of one triangulation: the points every index points
// into, the mode and the triangles made so far.
struct TriangulationWork {
  const engine::Point2D* points = nullptr;
  int32_t mode = 0;
  std::vector<TriangleIndices> triangles;
  // The room of the triangle table (triangulatePolygon: the point count
  // plus 6); a triangle beyond it raises "splittrb". 0 leaves it open.
  int64_t capacity = 0;
  // Triangles whose corners turn by no more than this (twice their area)
  // are left out; triangulatePolygon scales it with the outline's size.
  double areaTolerance = 0.0;
};

// The triangles of the polygon of n points (room is made for n + 6). Fewer
// than three points raise the fold fault "splitpa".
std::vector<TriangleIndices> triangulatePolygon(const engine::Point2D* points, int32_t n, int32_t mode);
// The slits of the polygon: pairs of coinciding points j < k where the
// outline leaves point j along a short cut at the same height and comes back
// along it (j + 1 at k − 1 going left by more than 0.04, or k + 1 at j − 1
// coming from the right); a pair that comes straight back (k = j + 2) ends
// the search from j. In increasing order of the first position.
std::vector<SlitPair> findPolygonSlits(const engine::Point2D* points, int32_t n);
// Triangulates the polygon of the index list (positions 0 .. count − 1 into
// the work's points) with its slits into the work's triangles: the
// innermost slit of the first nest is cut off along the connection from the
// leftmost point behind it to the nearest point left of that which it can
// reach without crossing an edge, and the parts go on with the slits they
// hold. Parts wait on a work stack of bounded room (beyond it "splitpa").
void splitAtSlits(TriangulationWork* work, const int32_t* indexes, int32_t count, const SlitPair* slits,
                  int32_t slitCount, int32_t depth);
// Triangulates a polygon without slits by cutting it along inner diagonals
// until only triangles remain: three points are one triangle; fewer raise
// "splittr1". The diagonal runs from the point nearest an interior point
// (moved off coinciding points) towards a partner across the part; in mode
// 2 it is the one shortest beside the boundary it cuts off, and a part with
// none gets no triangles; else, with no diagonal inside, the first three
// points are cut off (from the first corner that turns with the part, where
// a part touching itself turns against it there). A diagonal counts only
// when both parts it cuts off turn with the part.
void splitIntoTriangles(TriangulationWork* work, const int32_t* indexes, int32_t count, int32_t depth);
// Whether the segment from a to b crosses an edge of the chain of points
// named by the index list (consecutive entries; close the chain by repeating
// its first index): a crossing counts when it lies more than 0.005 from both
// ends of a–b.
bool diagonalCrossesEdge(const engine::Point2D& a, const engine::Point2D& b, const engine::Point2D* points,
                         const int32_t* indexes, int32_t count);
// The unit normal of the triangle p, q, r from the unit vectors p to q and q
// to r; (0, 0, 1) when their cross product is not longer than 1e-5. Returns
// that length.
float triangleNormal(const engine::Point3D& p, const engine::Point3D& q, const engine::Point3D& r,
                     engine::Point3D* normal);

// The outlines handed over in mode 1 since the last call, one list of line
// items (line type 1) a part, oldest first; the caller owns them.
std::vector<engine::Item*> takeQueuedPolygonOutlines();

}  // namespace fold
