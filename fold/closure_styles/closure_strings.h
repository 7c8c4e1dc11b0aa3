#pragma once
// The cord a closure's glue region is tied with, as a mesh: a tube of
// circular cross-section along a U-shaped path.
namespace fold {

struct Mesh;

inline constexpr int kStringRingSides = 12;
inline constexpr int kStringArcRings = 51;
inline constexpr int kStringRings = kStringArcRings + 2;

// Fills the mesh (its arrays replaced) with the cord of the given diameter
// along the path from (h, 0) up to (h, depth - h), round a half circle
// about (0, depth - h) to (-h, depth - h) and down to (-h, 0), h the half
// spacing: 53 rings of 12 vertices (the path's start, 51 even steps round
// the half circle, its end) in the plane of the path's normal and z, with
// unit normals, and 12 quads between each pair of rings.
void buildClosureStringMesh(float halfSpacing, float depth, float diameter, Mesh* mesh);

}  // namespace fold
