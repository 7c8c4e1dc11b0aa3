/*
 * Gives each edge or bend quad of a face four texture points of its own, two on each board
 * surface. faceEdgeVertexCount sets the number of points per surface, and
 * fillEdgeQuadTextureCoords walks the same primitives in the same order to fill them, taking u
 * from edgeTextureSpan and v from the kind of quad. A caller must use the same quad order and the
 * same count m to find a point again.
 */
#include "fold/mesh/edge_texture_coords.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "fold/model/display_node.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_utilities.h"

namespace fold {

namespace {

constexpr float kTolerance = 0.005f;
constexpr float kDegenerateSpan = 0.0004f;

// Counting and filling both go through this test; if they differed, the second surface's points
// would start at the wrong place.
bool isSideQuad(int32_t kind) { return kind == kEdgeQuad || kind == kBendQuadUp || kind == kBendQuadDown; }

float pointGap(const engine::Point2D& a, const engine::Point2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

float vertexGap(const float* vertices, int32_t a, int32_t b) {
  const float dx = vertices[3 * b] - vertices[3 * a];
  const float dy = vertices[3 * b + 1] - vertices[3 * a + 1];
  const float dz = vertices[3 * b + 2] - vertices[3 * a + 2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The outline length from point 0 up to point k.
float lengthUpTo(const FaceTessellation& t, int32_t k) {
  // Reads points up to k, so k must be below the points per layer; the edge that closes the
  // outline is never part of the sum.
  float length = 0.0f;
  for (int32_t i = 0; i < k; ++i) length += pointGap(t.points[i], t.points[i + 1]);
  return length;
}

}  // namespace

bool boardHasFlutes(const SceneDesign* design) {
  if (!design) return false;
  // A name made up of blanks counts as no name, so such a board has flutes only if it has flute
  // layers.
  std::string_view name = design->fluteName;
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return !name.empty() || !design->fluteLayers.empty();
}

int32_t faceEdgeVertexCount(const FaceTessellation& t) {
  if (t.vertexCount <= t.pointsPerLayer || !t.primitives) return 0;
  int32_t quads = 0;
  for (int32_t p = 0; p < t.primitiveCount; ++p)
    if (isSideQuad(t.primitives[p].kind)) ++quads;
  return 2 * quads;
}

// The result is positive in each case, so callers can divide by it.
float edgeTextureLength(const SceneDesign* design) {
  if (!design) return 1.0f;
  if (design->edgeTextureLength > 0.0f) return design->edgeTextureLength;
  const float repeat = fluteRepeatLength(design);
  return repeat > 0.0f ? repeat : 1.0f;
}

bool edgeTextureSpan(const SceneDesign* design, const FaceTessellation& t, int32_t from, int32_t to, bool wrap,
                     float* u0, float* u1) {
  const int32_t n = t.pointsPerLayer;
  if (n <= 0 || !t.points) {
    *u0 = 0.0f;
    *u1 = kDegenerateSpan;
    return true;
  }
  // Brings numbers of either surface, and negative ones, onto the outline: with n = 10, 13 becomes
  // 3 and -1 becomes 9.
  const int32_t a = ((from % n) + n) % n;
  const int32_t b = ((to % n) + n) % n;
  const float span = pointGap(t.points[a], t.points[b]);
  if (span < kTolerance) {
    *u0 = 0.0f;
    *u1 = kDegenerateSpan;
    return true;
  }
  const float length = edgeTextureLength(design);
  // The edge that closes the outline keeps its full start length, so its u1 goes on past u0
  // instead of falling back to 0.
  float start = lengthUpTo(t, a) / length;
  if (wrap) start -= std::floor(start);
  *u0 = start;
  *u1 = start + span / length;
  return false;
}

// The buffer must hold 2 x (offset + 2m) floats.
void fillEdgeQuadTextureCoords(const SceneDesign* design, const FaceDisplayNode* node, int32_t offset, float* coords) {
  if (!design || !node || !node->tessellation || !coords) return;
  const FaceTessellation& t = *node->tessellation;
  const int32_t m = faceEdgeVertexCount(t);
  if (m == 0) return;
  const float caliper = design->caliper;
  int32_t q = 0;
  for (int32_t p = 0; p < t.primitiveCount; ++p) {
    const int32_t kind = t.primitives[p].kind;
    if (!isSideQuad(kind)) continue;
    const int32_t* corner = t.indices + t.primitives[p].firstIndex;
    float u0 = 0.0f;
    float u1 = 0.0f;
    const bool degenerate = edgeTextureSpan(design, t, corner[0], corner[1], false, &u0, &u1);
    float vA = 1.0f;  // first surface
    float vB = 0.0f;  // second surface
    if (kind != kEdgeQuad && caliper > 0.0f && node->vertices) {
      // With caliper 3 and 2.4 left at the bend, b is 0.6 and the share 0.2, so v runs from 0.2 to
      // 1 upwards and from 0.8 to 0 downwards. A b below 0.3 is raised to at most 0.3, and a share
      // above 0.3 becomes 0.024.
      float b = caliper - vertexGap(node->vertices, corner[1], corner[2]);
      if (b < 0.3f) b = std::min(0.1f * caliper, 0.3f);
      float share = b / caliper;
      if (share > 0.3f) share = 0.024f;
      if (kind == kBendQuadUp) {
        vA = share;
        vB = 1.0f;
      } else {
        vA = 1.0f - share;
        vB = 0.0f;
      }
    }
    // An edge without length takes v from the side of z = 0 its corners lie on, which replaces the
    // bend values too.
    if (degenerate && node->vertices) {
      vA = node->vertices[3 * corner[0] + 2] < 0.0f ? 0.976f : 0.0f;
      vB = node->vertices[3 * corner[3] + 2] < 0.0f ? 0.976f : 0.0f;
    }
    // With offset 0 and m = 8, quad 1 fills pairs 2 and 3, then 10 and 11.
    float* first = coords + 2 * (offset + 2 * q);
    float* second = coords + 2 * (offset + m + 2 * q);
    first[0] = u0, first[1] = vA, first[2] = u1, first[3] = vA;
    second[0] = u0, second[1] = vB, second[2] = u1, second[3] = vB;
    ++q;
  }
}

}  // namespace fold
