/*
 * Sweeps a ring of vertices along a U-shaped path in the z = 0 plane and joins neighbouring rings
 * with quads to form an open-ended tube. A vertex's index is its ring times kStringRingSides plus
 * its side, and the quad pass depends on that layout. The mesh's old arrays are freed before the
 * new ones are allocated and filled.
 */
#include "fold/closure_styles/closure_strings.h"

#include <cmath>

#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"

namespace fold {

void buildClosureStringMesh(float halfSpacing, float depth, float diameter, Mesh* mesh) {
  if (!mesh) return;
  constexpr double kPi = 3.14159265358979323846;
  constexpr int vertexCount = kStringRings * kStringRingSides;
  constexpr int quadCount = (kStringRings - 1) * kStringRingSides;
  freeMeshArrays(mesh);
  mesh->vertexCount = vertexCount;
  mesh->polygonCount = quadCount;
  mesh->vertices = newArray<float>(3 * size_t(vertexCount));
  mesh->normals = newArray<float>(3 * size_t(vertexCount));
  mesh->indices = newArray<int32_t>(4 * size_t(quadCount));
  // One entry more than the 624 quads, so that the end of the last quad can be stored too.
  mesh->polygonStarts = newArray<int32_t>(size_t(quadCount) + 1);
  const float h = halfSpacing;
  const float top = depth - h;
  const float r = diameter / 2.0f;
  for (int ring = 0; ring < kStringRings; ++ring) {
    // The ring's centre on the path and the path's normal there, in the
    // path's plane (z = 0).
    float cx = 0.0f, cy = 0.0f, nx = 0.0f, ny = 0.0f;
    // Each straight leg is a single span: this ring joins directly to the arc's first ring at (h,
    // top).
    if (ring == 0) {
      cx = h;
      nx = 1.0f;
    } else if (ring == kStringRings - 1) {
      cx = -h;
      nx = -1.0f;
    } else {
      // Ring 1 gives angle 0 and ring 51 gives pi; ring 26 falls at pi/2, with its centre at
      // height top + h, which is depth.
      const double a = kPi * double(ring - 1) / double(kStringArcRings - 1);
      nx = float(std::cos(a));
      ny = float(std::sin(a));
      cx = h * nx;
      cy = top + h * ny;
    }
    for (int k = 0; k < kStringRingSides; ++k) {
      const double phi = 2.0 * kPi * double(k) / double(kStringRingSides);
      const float c = float(std::cos(phi)), s = float(std::sin(phi));
      // The path normal and z are perpendicular unit vectors, so this combination already has unit
      // length.
      const float n[3] = {c * nx, c * ny, s};
      const size_t v = 3 * size_t(ring * kStringRingSides + k);
      for (int i = 0; i < 3; ++i) mesh->normals[v + size_t(i)] = n[i];
      mesh->vertices[v] = cx + r * n[0];
      mesh->vertices[v + 1] = cy + r * n[1];
      mesh->vertices[v + 2] = r * n[2];
    }
  }
  int q = 0;
  for (int ring = 0; ring + 1 < kStringRings; ++ring) {
    const int base = ring * kStringRingSides;
    auto quad = [&](int a, int b, int c, int d) {
      int32_t* out = &mesh->indices[4 * q];
      out[0] = base + a;
      out[1] = base + b;
      out[2] = base + c;
      out[3] = base + d;
      mesh->polygonStarts[q] = 4 * q;
      ++q;
    };
    for (int k = 0; k + 1 < kStringRingSides; ++k)
      quad(k + 1, k, k + kStringRingSides, k + kStringRingSides + 1);
    // Closes the seam from side 11 back to side 0 with the same winding as the other quads: 0, 11,
    // 23, 12.
    quad(0, kStringRingSides - 1, 2 * kStringRingSides - 1, kStringRingSides);
  }
  mesh->polygonStarts[quadCount] = 4 * quadCount;
}

}  // namespace fold
