/*
 * Measures used when a flat label is carried onto a mesh: where the label is anchored, which
 * vertex lies across an edge, how wide a corner is and how repeated label coordinates merge.
 * Nothing is kept between calls; the mesh is only read, and the one record written is the LabelUv
 * given to addUvSample. The anchor search tests polygons in a flat projection and settles overlaps
 * by a depth or height key. Missing arrays and failed searches give -1.
 */
#include "fold/solids/solid_labels_mapping.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/tolerances.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"

namespace fold {
namespace {

constexpr float kMappingNear = engine::kPointTolerance;

struct PlanePoint {
  float a, b;
};

// The clamp of t keeps the nearest point on the segment rather than on its endless line. A segment
// without length takes t = 0, which gives the distance to its start and avoids a division by zero.
float segmentDistance(PlanePoint p, PlanePoint s, PlanePoint e) {
  const float dx = e.a - s.a, db = e.b - s.b;
  const float len2 = dx * dx + db * db;
  float t = len2 > 0.0f ? ((p.a - s.a) * dx + (p.b - s.b) * db) / len2 : 0.0f;
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  const float qa = s.a + t * dx - p.a, qb = s.b + t * db - p.b;
  return std::sqrt(qa * qa + qb * qb);
}

// Inside or on the border (within the tolerance) of the polygon.
bool pointInOrOnPolygon(PlanePoint p, const std::vector<PlanePoint>& polygon) {
  const size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i)
    if (segmentDistance(p, polygon[i], polygon[(i + 1) % n]) <= kMappingNear) return true;
  // Each edge counts its lower end but not its upper one, so a vertex exactly at p's height is not
  // counted twice. Testing for nonzero accepts clockwise and counterclockwise polygons alike.
  int winding = 0;
  for (size_t i = 0; i < n; ++i) {
    const PlanePoint s = polygon[i], e = polygon[(i + 1) % n];
    const float side = (e.a - s.a) * (p.b - s.b) - (p.a - s.a) * (e.b - s.b);
    if (s.b <= p.b) {
      if (e.b > p.b && side > 0.0f) ++winding;
    } else if (e.b <= p.b && side < 0.0f) {
      --winding;
    }
  }
  return winding != 0;
}

}  // namespace

// Only u decides which copy takes the sample; v is averaged along with it. With tolerance 0.1, u =
// 10 and then 10.02 give a first copy of 10.01, while u = 50 opens the second copy.
int16_t addUvSample(float u, float v, float tolerance, LabelUv* uv) {
  if (uv->samples == 0) {
    uv->u = u;
    uv->v = v;
    uv->samples = 1;
    return 0;
  }
  if (std::fabs(uv->u - u) < tolerance) {
    // k is a float so that the divisions keep their fractions: two samples with mean 4 and a new 7
    // give 4 * 2/3 + 7/3 = 5.
    const float k = uv->samples;
    uv->u = uv->u * k / (k + 1) + u / (k + 1);
    uv->v = uv->v * k / (k + 1) + v / (k + 1);
    ++uv->samples;
    return 0;
  }
  if (uv->samples2 == 0) {
    uv->u2 = u;
    uv->v2 = v;
    uv->samples2 = 1;
    return 1;
  }
  // No tolerance test here: whatever misses the first copy is averaged into the second, so a third
  // distinct u shifts that mean.
  const float k = uv->samples2;
  uv->u2 = uv->u2 * k / (k + 1) + u / (k + 1);
  uv->v2 = uv->v2 * k / (k + 1) + v / (k + 1);
  ++uv->samples2;
  return 1;
}

// The order of a and b picks the side: in a consistently wound mesh, the two triangles on an edge
// run along it in opposite directions. The scan is linear and the first match wins.
int32_t triangleAcrossEdge(const Mesh& mesh, int32_t a, int32_t b) {
  if (!mesh.polygonStarts || !mesh.indices) return -1;
  for (int32_t p = 0; p < mesh.polygonCount; ++p) {
    const int32_t start = mesh.polygonStarts[p];
    const int32_t count = mesh.polygonStarts[p + 1] - start;
    if (count != 3) continue;
    const int32_t* t = mesh.indices + start;
    for (int k = 0; k < 3; ++k)
      if (t[k] == a && t[(k + 1) % 3] == b) return t[(k + 2) % 3];
  }
  return -1;
}

float cornerAngle3D(const float* vertices, int32_t a, int32_t m, int32_t b) {
  auto length = [&](int32_t i, int32_t j) {
    const float* p = vertices + 3 * static_cast<size_t>(i);
    const float* q = vertices + 3 * static_cast<size_t>(j);
    const float dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  };
  const float ma = length(m, a), mb = length(m, b), ab = length(a, b);
  if (ma <= 0.0f || mb <= 0.0f) return 0.0f;
  const float c = (ma * ma + mb * mb - ab * ab) / (2.0f * ma * mb);
  // Rounding can push the cosine of a nearly flat corner just past 1 or -1, where acos gives NaN;
  // hence the clamp. Sides 3 and 4 opposite 5 give c = 0, a right angle.
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)));
}

int32_t findLabelAnchor(const int32_t* polygonStarts, int32_t polygonCount, const int32_t* indices,
                        const float* vertices, const SolidLabel& label, float r) {
  if (!polygonStarts || !indices || !vertices) return -1;
  const bool cap = label.placement == kLabelTop || label.placement == kLabelBottom;
  const bool highest = label.placement == kLabelTop || label.placement == kLabelBack;
  const int plane = cap ? 1 : 2;  // the second coordinate of the plane pair
  int32_t best = -1;
  float bestKey = 0.0f;
  std::vector<PlanePoint> polygon;
  for (int32_t p = 0; p < polygonCount; ++p) {
    const int32_t start = polygonStarts[p];
    const int32_t count = polygonStarts[p + 1] - start;
    if (count < 3) continue;
    // A cheap box test before the exact one: the polygon needs vertices on both sides of x = 0 and
    // of r, within the tolerance.
    bool left = false, right = false, below = false, above = false;
    polygon.clear();
    float zmin = 0.0f, zmax = 0.0f;
    for (int32_t k = 0; k < count; ++k) {
      const float* v = vertices + 3 * static_cast<size_t>(indices[start + k]);
      left |= v[0] < kMappingNear;
      right |= v[0] > -kMappingNear;
      below |= v[plane] < r + kMappingNear;
      above |= v[plane] > r - kMappingNear;
      polygon.push_back({v[0], v[plane]});
      if (k == 0 || v[2] < zmin) zmin = v[2];
      if (k == 0 || v[2] > zmax) zmax = v[2];
    }
    if (!(left && right && below && above)) continue;
    if (!pointInOrOnPolygon({0.0f, r}, polygon)) continue;
    float key = 0.5f * (zmin + zmax);
    if (!cap) {
      // Along the polygon's plane, perpendicular to x, from its first vertex
      // up or down to height r.
      const float* p0 = vertices + 3 * static_cast<size_t>(indices[start]);
      const float* p1 = vertices + 3 * static_cast<size_t>(indices[start + 1]);
      const float* p2 = vertices + 3 * static_cast<size_t>(indices[start + 2]);
      const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
      const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
      const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                          e1[0] * e2[1] - e1[1] * e2[0]};
      // n x (1, 0, 0) = (0, n.z, -n.y)
      const float dy = n[2], dz = -n[1];
      // Solves for the point of the plane at x = p0.x and z = r. With p0 = (0, 2, 0), dy = 1, dz =
      // 2 and r = 4 the key is 2 + 4 / 2 * 1 = 4. The sign of n cancels in dy / dz, so winding
      // does not matter. When dz is near zero the plane is seen edge-on and the first vertex's y
      // stands.
      key = p0[1];
      if (std::fabs(dz) > 1e-7f) key = p0[1] + (r - p0[2]) / dz * dy;
    }
    // The comparisons are strict, so among equal keys the earliest polygon stays.
    if (best < 0 || (highest ? key > bestKey : key < bestKey)) {
      best = p;
      bestKey = key;
    }
  }
  return best;
}

}  // namespace fold
