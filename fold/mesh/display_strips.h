#pragma once
// Steps on the pieces a face display is cut into (the flat area, bend
// strips and their parts, engine::Chain with its kind in Chain::code).
//
// splitOutlineLeftOfLoops prepares the joins of holes to the outline for
// the triangulation. The band is c = h / 4 for an outline box of height h
// when that is below 25, else max(h / 60, 25). The loops are kept one per
// vertical band: a loop whose box overlaps kept ones vertically replaces
// the last of them only when its left edge is not right of any of them,
// and a loop overlapping none becomes a new entry (at most 599). For each
// kept loop, from its leftmost element end (x0, y0), the outline element
// running downwards across the band (starting above y0 + c, ending below
// y0 - c) that the ray leftwards to the outline box's edge crosses at the
// largest x still below x0 - 0.005 is split there.
//
// triangulateFacePieces writes the triangles of the pieces as vertex-table
// indices. A bend strip or strip part (kinds 2 to 4) of more than 10
// elements with a fold element (its last element that folds or has line
// type 101, 103, 104, 108 or 109; else its last cut) is taken from that
// element on: A0 .. A5 are the fold element's end and the ends of the
// next five elements, B0 .. B5 the starts of its last five elements and
// then the fold element's start. Its five facets (A0 A1 B4 B5), (A1 A2 B3
// B4), (A2 A3 B2 B3), (A3 A4 B1 B2), (A4 A5 B0 B1) give two triangles each,
// (A0,A1,B5), (A1,B4,B5), (A1,A2,B4), (A2,B3,B4), (A2,A3,B3), (A3,B2,B3),
// (A3,A4,B2), (A4,B1,B2), (A4,A5,B1), (A5,B0,B1); a triangle whose rung
// (its pair Ak, B(5-k)) is one vertex is left out, and so is the second
// facet of a partial fold (4, 9) or a curved-fold element. Any other piece
// is triangulated as a polygon (from its element with the lowest start y,
// elements shorter than 0.009 left out) unless its area is at most 0.005
// times its length. A point missing from the table raises the fold fault
// "facepiecev", more triangles than the capacity "facepiecek".
#include <cstdint>
#include <functional>

#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct MeshVertexTable;

// Every start point of an element of `starts` that lies on an element of
// the list (within 0.005), more than 0.005 from both of its ends, splits
// that element there.
void splitAtListStarts(const engine::Item* starts, engine::Item* list);
// The same for the element starts of every chain, splitting the outline.
void splitOutlineAtPieceVertices(const engine::Chain* chains, engine::Item* outline);

// In every loop (of its own items, without an item tree) that has cuts
// (line type 1 or 261): where two consecutive cuts meet at a point at which
// another element of the loop also ends, the loop is split there in two,
// the second loop following the first. Whether any loop was split.
bool splitPinchedLoops(engine::Loop* loops);

inline constexpr int kMostKeptHoleLoops = 599;

void splitOutlineLeftOfLoops(const engine::Loop* loops, engine::Item* outline);

// Returns the number of triangles written (three indices each).
int32_t triangulateFacePieces(const engine::Chain* pieces, const MeshVertexTable& table, int32_t capacity,
                              int32_t* triangles,
                              const std::function<bool(const engine::Item*)>& curvedFoldElement = nullptr);

}  // namespace fold
