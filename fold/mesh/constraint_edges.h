#pragma once
// The edges a face mesh must keep: the pieces of the face's chains that are
// drawn (folds, bends and cuts kept apart from the plain outline), as pairs
// of mesh vertex indices with their line type; and the records of the bend
// elements of a bent face, three vertices each with the element's end,
// tangent and width.
//
// Vertices are found by position in the mesh's vertex table (within 0.005);
// a piece whose end is no vertex of the mesh stops the meshing with the fold
// fault "meshedge" (the face's chains and its mesh disagree).
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct Item;
}  // namespace engine

namespace fold {

// The vertex table of a face mesh being built.
struct MeshVertexTable {
  const engine::Point2D* points = nullptr;
  int32_t count = 0;
};
// The index of the vertex at the point; the fold fault when there is none.
int32_t meshVertexAt(const MeshVertexTable& table, engine::Point2D point);

struct MeshEdge {
  int32_t start = 0;
  int32_t end = 0;
  int16_t lineType = 0;
};

// The edges of the chains (of kind, Chain::code, above 1 unless allChains):
// of a chain of kind 0 starting with a cut (line type 1) or line type 80,
// the pieces up to a plain piece (14) shorter than 0.035 followed by another
// piece; of other chains every piece but the plain and auxiliary ones (line
// types 1, 14, 80, 99, 101, 102, 105 and 206), each as a cut when the chain's
// first piece is marked (marker 1).
std::vector<MeshEdge> meshConstraintEdges(bool allChains, const engine::Chain* chains,
                                          const MeshVertexTable& table);

// The record of one bend element.
struct BendElementRecord {
  int32_t start = 0;
  int32_t middle = 0;
  int32_t end = 0;
  int32_t unused[5] = {-1, -1, -1, -1, -1};
  int16_t zero = 0;
  int16_t lineType = 0;
  int32_t zeros[3] = {0, 0, 0};
  engine::Point2D endPoint;
  engine::Point2D tangent;  // unit, at the start
  float width = 0.0f;
};

// One record per element of the list from records[first] on: the vertices
// of its start, middle and end (each vertex's entry of vertexElements set to
// base + its record number), its line type, end point, start tangent and
// width: its length, or for a slit line (105) the least of 3.8 x its length,
// 1.3 x the distance to the nearest cut (1 or 261) of the neighbours lying
// more than 0.05 away and more than 0.05 ahead of its start, and the
// distance between the starts of the elements before and after it.
void bendElementRecords(const engine::Item* elements, const engine::Item* neighbours, const MeshVertexTable& table,
                        int32_t base, int32_t first, std::vector<BendElementRecord>* records,
                        std::vector<int32_t>* vertexElements);

}  // namespace fold
