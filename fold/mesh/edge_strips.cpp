/*
 * Turns a face's side-wall tables into the vertices, normals and texture coordinates of its board
 * edge, and makes a simplified outline for faces with many vertices. The strip and the coordinate
 * writer share one numbering: side-wall point p on the first surface and p + m on the second, m
 * being the tables' vertex count. Texture spans are measured on the flat outline points of the
 * tessellation, while bend shares and vanishing sides are measured on the node's vertices. The
 * side-wall tables must be built first, as without them neither the strip nor the coordinates are
 * written.
 */
#include "fold/mesh/edge_strips.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/mesh/side_walls.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int32_t kVertexMeasureLimit = 100;
constexpr float kFitTolerance = 0.1f;
constexpr float kJointTolerance = engine::kPointTolerance;
// Compared with a squared length, so a normal shorter than 0.9 counts as missing.
constexpr float kShortNormal = 0.81f;
constexpr float kDegenerateSpan = 0.0004f;
constexpr float kDegenerateSide = engine::kPointTolerance;
constexpr float kLowerV = 0.976f;
constexpr float kLinerMeasure = 0.06f;
constexpr int16_t kSmoothJoint = 2;
constexpr int16_t kGrainJoint = 3;
constexpr int16_t kOwnEdge = 5;

using engine::Point3D;

Point3D at(const float* array, int32_t i) {
  return {array[3 * i], array[3 * i + 1], array[3 * i + 2]};
}
void put(float* array, int32_t i, const Point3D& p) {
  array[3 * i] = p.x;
  array[3 * i + 1] = p.y;
  array[3 * i + 2] = p.z;
}
// One side-wall segment: its two strip points and their first-surface
// vertices.
struct Segment {
  int32_t start;
  int32_t end;
  Point3D a;
  Point3D b;
  float length;
};

// Rounding down rather than towards zero keeps negative values in range: -0.25 gives 0.75, not
// -0.25.
float fraction(float u) {
  return u - std::floor(u);
}

// The outline point of a vertex number (numbers on the second surface count
// as the first-surface point behind them).
int32_t outlinePoint(const FaceTessellation& mesh, int32_t number) {
  // The divisor is held to at least 1 so that an empty mesh gives point 0. Negative numbers count
  // back from the last vertex, as % keeps the sign of its left side.
  const int32_t total = mesh.vertexCount > 0 ? mesh.vertexCount : 1;
  number %= total;
  if (number < 0) number += total;
  return mesh.pointsPerLayer > 0 ? number % mesh.pointsPerLayer : 0;
}

// Cumulative outline length at each outline point.
std::vector<float> cumulativeLengths(const FaceTessellation& mesh) {
  const int32_t n = mesh.pointsPerLayer;
  // One entry more than there are points: the last holds the whole closed length, so the end of
  // edge i is entry i + 1 even for the edge that closes the outline.
  std::vector<float> out(size_t(n) + 1, 0.0f);
  for (int32_t k = 0; k < n; ++k) {
    const engine::Point2D p = mesh.points[k], q = mesh.points[(k + 1) % n];
    out[size_t(k) + 1] = out[size_t(k)] + engine::hypotLength(q - p);
  }
  return out;
}

// The side-wall point whose first-surface vertex is the number; -1 none.
int32_t stripPoint(const SideWallTables& t, int32_t number) {
  for (int32_t k = 0; k < t.vertexCount; ++k)
    if (t.vertexPoints[k] == number) return k;
  return -1;
}

}  // namespace

bool makeFaceEdgeStrip(const Face* face, const FaceDisplayNode* node, const float* designVertices,
                       const float* extraVertices, const engine::Frame3D* frame, float* vertices, float* normals) {
  const FaceTessellation* mesh = node ? node->tessellation : nullptr;
  const SideWallTables* t = mesh ? mesh->sideWalls : nullptr;
  if (!t || t->edgeCount == 0 || !designVertices) return false;
  const int32_t n = mesh->pointsPerLayer;
  const int32_t m = t->vertexCount;
  // Without extraVertices every number is read from designVertices, which must then hold both
  // surfaces.
  auto vertex = [&](int32_t number) {
    return number < n || !extraVertices ? at(designVertices, number) : at(extraVertices, number - n);
  };
  for (int32_t k = 0; k < m; ++k) {
    put(vertices, k, vertex(t->vertexPoints[k]));
    put(vertices, k + m, vertex(t->vertexSeconds[k]));
  }
  std::vector<Segment> segments;
  // Segments are measured on the first surface alone; the second surface later takes the same
  // normals.
  for (int32_t i = 0; i < t->edgeCount; ++i) {
    Segment s{t->edgeVertices[2 * i], t->edgeVertices[2 * i + 1], {}, {}, 0.0f};
    s.a = at(vertices, s.start);
    s.b = at(vertices, s.end);
    s.length = engine::pointDistance3D(s.a, s.b);
    segments.push_back(s);
  }
  const bool faceNormal = face && face->wallNormals != 0;
  // Points that no joint writes stay at zero length, which is how the last pass recognises them.
  for (int32_t k = 0; k < 2 * m; ++k) put(normals, k, {});
  const int32_t count = t->edgeCount;
  // Each step handles the joint between edge i and the one after it, the last edge joining the
  // first. It writes the normal at the end of i and at the start of the next; where the two are
  // one point, the second write stands.
  for (int32_t i = 0; i < count; ++i) {
    const Segment& s = segments[size_t(i)];
    const Segment& next = segments[size_t((i + 1) % count)];
    Point3D along, nextAlong, n1, n2;
    engine::unitVectorBetween3D(s.a, s.b, &along);
    engine::unitVectorBetween3D(next.a, next.b, &nextAlong);
    engine::crossProduct3D(at(node->normals, t->vertexPoints[s.end]), along, &n1);
    engine::crossProduct3D(at(node->normals, t->vertexPoints[next.start]), nextAlong, &n2);
    n1 = engine::normalizedCopy3D(n1);
    n2 = engine::normalizedCopy3D(n2);
    const int16_t kind = t->edgeKinds[i];
    int32_t secondAt = next.start;
    if (kind == kSmoothJoint || kind == kGrainJoint) {
      const float total = s.length + next.length;
      // The longer edge weighs more: lengths 3 and 1 give w = 0.75. When both edges vanish w is 0,
      // which avoids a division by zero and leaves the next edge's normal.
      const float w = total < kJointTolerance ? 0.0f : s.length / total;
      n1 = n2 = engine::normalizedCopy3D((n1 * w) + (n2 * (1.0f - w)));
    } else if (kind == kOwnEdge || faceNormal) {
      // Here the edge takes the face's surface normal instead of one across the wall. Both writes
      // go to the edge's own two ends, so the next edge's start is left to its own step.
      n1 = n2 = at(node->normals, t->vertexPoints[s.end]);
      secondAt = s.start;
    }
    // The frame turns the normals alone; the vertices stay in the coordinates they were given in.
    if (frame) {
      engine::transformVector3D(n1, *frame, &n1);
      engine::transformVector3D(n2, *frame, &n2);
    }
    for (int32_t layer : {0, m}) {
      put(normals, s.end + layer, n1);
      put(normals, secondAt + layer, n2);
    }
  }
  // Point 0 has no point before it to borrow from, so it takes the normal of point 1. The others
  // then run in rising order, so that a good normal is carried across several missing ones in a
  // row.
  for (int32_t layer : {0, m}) {
    if (m > 1) put(normals, layer, at(normals, layer + 1));
    for (int32_t k = 1; k < m; ++k) {
      const Point3D p = at(normals, layer + k);
      if (dot(p, p) < kShortNormal) put(normals, layer + k, at(normals, layer + k - 1));
    }
  }
  return true;
}

int32_t edgeTextureSpan(const SceneDesign* design, const FaceTessellation* mesh, int32_t quadKind, int32_t index,
                        int32_t nextIndex, bool wrap, float* u0, float* u1) {
  *u0 = 0.0f;
  *u1 = kDegenerateSpan;
  // The degenerate span is already stored at this point, so the early returns below leave both
  // outputs defined.
  const float length = edgeTextureRepeat(design);
  if (!mesh || mesh->pointsPerLayer < 1 || length <= 0.0f) return 1;
  const int32_t i = outlinePoint(*mesh, index), j = outlinePoint(*mesh, nextIndex);
  const engine::Point2D a = mesh->points[i], b = mesh->points[j];
  const float span = engine::hypotLength(b - a);
  if (span < kDegenerateSide) return 1;
  // Along the grain, u0 comes from the mapping of the side wall and the texture scale shortens the
  // repeat: a span of 10 with length 5 and scale 2 covers 10 / 2.5 = 4 repeats.
  if (design->edgeTextureMode <= 1) {
    float l = 0.0f, direction = 0.0f, u = 0.0f;
    sideWallTexCoord(design, mesh, a, b, &l, &direction, &u);
    const float scale = design->textureScale > 0.0f ? design->textureScale : 1.0f;
    *u0 = wrap ? fraction(u) : u;
    *u1 = *u0 + span / std::fabs(length / scale);
    return 0;
  }
  // An edge quad starts at its distance along the outline; a bend quad starts at 0. With a repeat
  // of 5, an edge from 12 to 17 gives 2.4 to 3.4, or 0.4 to 1.4 with wrap, since u1 follows u0 and
  // may pass 1.
  float start = 0.0f, end = span;
  if (quadKind == kEdgeQuad) {
    const std::vector<float> lengths = cumulativeLengths(*mesh);
    start = lengths[size_t(i)];
    end = lengths[size_t(i) + 1];
  }
  *u0 = wrap ? fraction(start / length) : start / length;
  *u1 = *u0 + (end - start) / length;
  return 0;
}

void fillEdgeTextureCoords(const SceneDesign* design, const FaceDisplayNode* node, int32_t offset,
                           float* coordinates) {
  const FaceTessellation* mesh = node ? node->tessellation : nullptr;
  const SideWallTables* t = mesh ? mesh->sideWalls : nullptr;
  if (!design || !t || !coordinates) return;
  const int32_t m = t->vertexCount;
  // Without the node's vertices the board's v stays as the quad kind gives it.
  const bool corrugated = !design->fluteLayers.empty() && node->vertices;
  const float caliper = design->caliper;
  // The liner measure: an edge quad of corrugated board with a side no
  // longer than a few liners is a sliver of the liner, and the quad after it
  // is not written.
  const float liner = std::fmin(0.1f * caliper, kLinerMeasure);
  bool skipNext = false;
  int32_t wall = 0;  // the side-wall edge of the next edge quad
  for (int32_t p = 0; p < mesh->primitiveCount; ++p) {
    const int32_t kind = mesh->primitives[p].kind;
    // Other primitives are passed over before skipNext is read, so a pending skip waits for the
    // next edge or bend quad.
    if (kind != kEdgeQuad && kind != kBendQuadUp && kind != kBendQuadDown) continue;
    const int32_t* k = mesh->indices + mesh->primitives[p].firstIndex;
    const bool skipped = skipNext;
    skipNext = false;
    float u0 = 0.0f, u1 = 0.0f;
    edgeTextureSpan(design, mesh, kind, k[0], k[1], false, &u0, &u1);
    float vA = 1.0f, vB = 0.0f;
    if (kind != kEdgeQuad && caliper > 0.0f && node->vertices) {
      // Corners 1 and 2 are the quad's end on the two surfaces, so b is the part of the caliper
      // the bend takes away. Caliper 4 with 3 left gives b = 1 and a share of 0.25: v runs from
      // 0.25 to 1 upwards, from 0.75 to 0 downwards. With 3.9 left, b is raised to 0.3; with 2
      // left, the share of 0.5 is replaced by 0.024.
      float b = caliper - engine::pointDistance3D(at(node->vertices, k[1]), at(node->vertices, k[2]));
      if (b < 0.3f) b = std::fmin(0.1f * caliper, 0.3f);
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
    int32_t first = -1, second = -1;
    // Edge quads take the table's edges by count, so the primitives must come in the order of the
    // side-wall edges. The counter also moves for a quad that is skipped below, or all later quads
    // would shift by one edge.
    if (kind == kEdgeQuad && wall < t->edgeCount) {
      first = t->edgeVertices[2 * wall];
      second = t->edgeVertices[2 * wall + 1];
      ++wall;
    } else {
      // Bend quads have no edge of their own in this count, so their points are looked up by
      // first-surface vertex number; a quad whose point is not found is left unwritten.
      first = stripPoint(*t, outlinePoint(*mesh, k[0]));
      second = stripPoint(*t, outlinePoint(*mesh, k[1]));
    }
    if (first < 0 || second < 0) continue;
    // A quad of corrugated board with a side that vanishes keeps the board's
    // v by the side of the surface each corner lies on.
    bool degenerate = false;
    std::array<float, 4> sides{};
    if (corrugated)
      for (int c = 0; c < 4; ++c) {
        // Side c runs from corner c to the next: 0 and 2 lie along the edge, 1 and 3 go through
        // the board.
        sides[size_t(c)] = engine::pointDistance3D(at(node->vertices, k[c]), at(node->vertices, k[(c + 1) % 4]));
        degenerate = degenerate || sides[size_t(c)] < kDegenerateSide;
      }
    // On corrugated board each corner of a whole quad takes the u of the
    // edge end it lies nearer to.
    std::array<float, 4> u = {u0, u1, u1, u0};
    if (corrugated && !degenerate) {
      const engine::Point2D a = mesh->points[outlinePoint(*mesh, k[0])];
      const engine::Point2D b = mesh->points[outlinePoint(*mesh, k[1])];
      for (int c = 0; c < 4; ++c) {
        const engine::Point3D q = at(node->vertices, k[c]);
        u[size_t(c)] =
            engine::hypotLength(engine::flatten(q) - a) <= engine::hypotLength(engine::flatten(q) - b) ? u0
                                                                                                       : u1;
      }
    }
    if (corrugated && kind == kEdgeQuad && !degenerate) {
      // At caliper 3 the liner is 0.06: a side along the edge shorter than 0.168 makes a sliver
      // when the other three are longer than 0.84.
      const float longer = 0.3f * caliper - liner;
      const auto sliver = [&](int c) {
        if (sides[size_t(c)] >= 2.8f * liner) return false;
        for (int o = 0; o < 4; ++o)
          if (o != c && sides[size_t(o)] <= longer) return false;
        return true;
      };
      // Set before the skip is acted on, so a quad that is itself skipped can still suppress the
      // one after it.
      skipNext = sliver(0) || sliver(2);
    }
    if (skipped) continue;
    auto vOf = [&](int32_t number, float v) {
      return degenerate ? (at(node->vertices, number).z < 0.0f ? kLowerV : 0.0f) : v;
    };
    auto write = [&](int32_t slot, float uValue, float v) {
      coordinates[2 * (offset + slot)] = uValue;
      coordinates[2 * (offset + slot) + 1] = v;
    };
    write(first, u[0], vOf(k[0], vA));
    write(first + m, u[3], vOf(k[3], vB));
    write(second, u[1], vOf(k[1], vA));
    write(second + m, u[2], vOf(k[2], vB));
  }
}

bool makeFaceFitOutline(Face* face) {
  FaceTessellation* mesh = face ? face->tessellation : nullptr;
  if (!mesh || mesh->vertexCount <= kVertexMeasureLimit || face->curved) return false;
  if (mesh->fitOutline) return true;
  // The display outline stands in when the outside section lies within its
  // box (widened by a); else the outline is merged the coarser, within a.
  const engine::Item* source = face->outline;
  float tolerance = kFitTolerance;
  if (face->displayOutline && face->outlineSection) {
    engine::BoundingBox box;
    engine::itemListBox(face->displayOutline, &box);
    const engine::BoundingBox& section = face->outlineSection->box;
    // The allowance grows with the box: 300 by 200 gives 0.004 x 500 + 0.1 = 2.1.
    const float a = 0.004f * ((box.xmax - box.xmin) + (box.ymax - box.ymin)) + 0.1f;
    if (section.xmin >= box.xmin - a && section.xmax <= box.xmax + a && section.ymin >= box.ymin - a &&
        section.ymax <= box.ymax + a) {
      source = face->displayOutline;
    } else {
      tolerance = a;
    }
  }
  if (!source) return false;
  // The items are changed and merged below, so this works on a copy and the face keeps its own
  // line types. The copy stays on the mesh and answers later calls.
  mesh->fitOutline = engine::copyItemList(source);
  for (engine::Item* item = mesh->fitOutline; item; item = item->next) {
    item->typeCode = 1;
    item->pen = 0;
  }
  engine::mergeContinuingItemsFlag(mesh->fitOutline, tolerance, 0);
  return mesh->fitOutline != nullptr;
}

}  // namespace fold
