#pragma once
// Carrying a label's flat artwork onto the curved mesh of a lofted solid.
//
// Every mesh vertex the label covers gets label coordinates (u, v) in the
// label's drawing plane: x with the label's centre line at 0, y the height
// above the solid's bottom (caps re-centred on the label's middle). The
// mapping is anchored at the polygon under the label's reference point and
// grows outwards triangle by triangle; a vertex reached from two sides of a
// seam keeps a second copy of its coordinates. These are the records and
// the small measures of that mapping.
#include <cstdint>

namespace fold {

struct Mesh;
struct SolidLabel;

// The label coordinates of one mesh vertex during a mapping.
struct LabelUv {
  float u = 0.0f;  // first copy: running mean of its samples
  float v = 0.0f;
  float u2 = 0.0f;  // second copy, where the mapping meets itself
  float v2 = 0.0f;
  int16_t samples = 0;   // 0: the vertex is not mapped
  int16_t samples2 = 0;  // 0: no second copy
  int16_t stop = 0;      // not to be unfolded across (a degenerate triangle)
};

// One entry of the boundary loop of the mapped region.
struct MappingEdge {
  int32_t vertex = 0;
  // For the edge to the next entry: the vertex found across it, -1 closed,
  // or a pinch: -100 - j (meets the entry j places back), -200 - j (j ahead).
  int32_t opposite = 0;
  int16_t copy = 0;     // which copy of the vertex's coordinates the entry uses
  int16_t newCopy = 0;  // which copy the vertex across received
  int16_t done = 0;     // closed; not tried again
};

// Capacity of the boundary of a mapping on a mesh of that many vertices.
inline int32_t mappingBoundaryCapacity(int32_t vertexCount) {
  return 4 * vertexCount / 3 + 20;
}

// Adds the sample (u, v) to the vertex: into the first copy when it has none
// or when u lies within the tolerance of it, else into the second; each
// copy keeps the mean of its samples. Returns the copy that took it.
int16_t addUvSample(float u, float v, float tolerance, LabelUv* uv);
// The third vertex of the triangle whose winding runs from a to b, or -1;
// polygons of more than three vertices do not count.
int32_t triangleAcrossEdge(const Mesh& mesh, int32_t a, int32_t b);
// The angle at m between a and b (vertices as three floats each), by the law
// of cosines; 0 when an edge has no length.
float cornerAngle3D(const float* vertices, int32_t a, int32_t m, int32_t b);
// The polygon under the point (0, r) of the label's plane: for top and
// bottom labels the x, y plane (keyed by the polygon's height), for side
// labels the x, z plane (keyed by its depth at height r). Top and back
// labels take the highest key, the others the lowest; -1 when none.
int32_t findLabelAnchor(const int32_t* polygonStarts, int32_t polygonCount, const int32_t* indices,
                        const float* vertices, const SolidLabel& label, float r);

}  // namespace fold
