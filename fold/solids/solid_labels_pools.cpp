/*
 * Cuts the model's first mesh along a label's outline and sorts the pieces into two vertex pools,
 * one plain and one carrying label coordinates. Each mapped triangle is combined with the outline
 * in the label's plane; the resulting loops are triangulated there and placed back on the surface
 * by barycentric weights. Points made by the cuts collect in one list, which afterwards splits the
 * edges of both pools so that neighbours still meet. Only then do the pools replace the mesh's
 * arrays, because the cutting reads them to the end. The textured part becomes a mesh of its own
 * unless nothing plain remains.
 */
#include "fold/solids/solid_labels_pools.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"
#include "fold/model/solid_sections.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/solids/solid_labels_mapping.h"

namespace fold {
namespace {

constexpr float kPoolNear = engine::kPointTolerance;

bool poolNear(float a, float b) {
  return std::fabs(a - b) < kPoolNear;
}

// Finds a matching vertex or appends one, and returns its index. Closeness is tested per axis, and
// the earliest match wins. In a textured pool u and v must match too, so a seam point used at u =
// 0 and at u = 80 stays two vertices. The search is linear, so its cost grows with the pool.
int32_t poolVertex(const PoolCorner& corner, MeshPool* pool) {
  const int32_t n = pool->vertexCount();
  const engine::Point3D& p = corner.position;
  for (int32_t i = 0; i < n; ++i) {
    const float* q = &pool->vertices[3 * static_cast<size_t>(i)];
    if (!poolNear(q[0], p.x) || !poolNear(q[1], p.y) || !poolNear(q[2], p.z)) continue;
    if (pool->textured) {
      const float* t = &pool->coords[2 * static_cast<size_t>(i)];
      if (!poolNear(t[0], corner.u) || !poolNear(t[1], corner.v)) continue;
    }
    return i;
  }
  pool->vertices.insert(pool->vertices.end(), {p.x, p.y, p.z});
  if (pool->textured) pool->coords.insert(pool->coords.end(), {corner.u, corner.v});
  return n;
}

// The end pushed to starts is also the beginning of the next triangle, so indices must be complete
// before it is written.
void addPoolTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* pool) {
  for (const PoolCorner* corner : {&a, &b, &c}) pool->indices.push_back(poolVertex(*corner, pool));
  pool->starts.push_back(static_cast<int32_t>(pool->indices.size()));
}

// Copies the values into an array the caller owns. A failed allocation is turned into bad_alloc,
// so that takeMeshPool has one path for undoing its work. The memcpy limits T to plain data.
template <typename T>
T* poolArray(const std::vector<T>& values) {
  if (values.empty()) return nullptr;
  T* array = newArray<T>(values.size());
  if (!array) throw std::bad_alloc();
  std::memcpy(array, values.data(), values.size() * sizeof(T));
  return array;
}

// Region combinations of the outline with a triangle.
constexpr int16_t kOverlapOfRegions = 0;
// The outline is passed as the first region and the triangle as the second, so this yields the
// part of the triangle outside the label.
constexpr int16_t kSecondWithoutFirst = 2;
// A triangle whose inside pieces cover this share of it is taken whole.
constexpr double kWholeShare = 0.99995;

// The comparison is strict, so a tie keeps the first copy; chooseCopies uses the same rule when it
// picks the points.
float chosenU(const LabelUv& uv, float reference) {
  if (uv.samples2 > 0 && std::fabs(uv.u2 - reference) < std::fabs(uv.u - reference)) return uv.u2;
  return uv.u;
}

// The label coordinates of the three corners: each corner takes its copy
// nearest a reference u.
std::array<engine::Point2D, 3> chooseCopies(const LabelUv* c[3], float centreX) {
  // A corner with a single copy leaves no choice, so the first such corner sets the reference. If
  // it has u = 1 and another corner holds copies 98 and 2, that corner takes 2; mixing sides of
  // the seam would stretch the triangle across the label.
  float reference = c[0]->u;
  if (c[0]->samples2 == 0)
    reference = c[0]->u;
  else if (c[1]->samples2 == 0)
    reference = c[1]->u;
  else if (c[2]->samples2 == 0)
    reference = c[2]->u;
  else {
    // All three corners have two copies, so neither side is given. Both copies of the first corner
    // are tried as reference, and the one whose triangle has its mean u nearer the outline's
    // centre is kept; a tie keeps the first copy.
    auto meanFor = [&](float r) {
      return (chosenU(*c[0], r) + chosenU(*c[1], r) + chosenU(*c[2], r)) / 3.0f;
    };
    const float a = meanFor(c[0]->u), b = meanFor(c[0]->u2);
    reference = std::fabs(b - centreX) < std::fabs(a - centreX) ? c[0]->u2 : c[0]->u;
  }
  std::array<engine::Point2D, 3> out;
  for (int k = 0; k < 3; ++k) {
    const bool second =
        c[k]->samples2 > 0 && std::fabs(c[k]->u2 - reference) < std::fabs(c[k]->u - reference);
    out[k] = second ? engine::Point2D{c[k]->u2, c[k]->v2} : engine::Point2D{c[k]->u, c[k]->v};
  }
  return out;
}

// The triangle's position at a point of its label plane, by the point's
// barycentric weights.
engine::Point3D positionAt(const std::array<engine::Point2D, 3>& t, const engine::Point3D p[3],
                           engine::Point2D q) {
  // det is twice the signed area. For t = (0,0), (4,0), (0,4) and q = (1,2) it is 16, with w1 =
  // 4/16, w2 = 8/16 and w0 = 0.25. Mirrored triangles work as well, since the sign cancels. A
  // triangle with almost no area has no usable weights and yields its first corner.
  const double det = (double(t[1].x) - t[0].x) * (double(t[2].y) - t[0].y) -
                     (double(t[2].x) - t[0].x) * (double(t[1].y) - t[0].y);
  if (std::fabs(det) < 1e-12) return p[0];
  const double w1 = ((double(q.x) - t[0].x) * (double(t[2].y) - t[0].y) -
                     (double(t[2].x) - t[0].x) * (double(q.y) - t[0].y)) /
                    det;
  const double w2 = ((double(t[1].x) - t[0].x) * (double(q.y) - t[0].y) -
                     (double(q.x) - t[0].x) * (double(t[1].y) - t[0].y)) /
                    det;
  const double w0 = 1.0 - w1 - w2;
  return {static_cast<float>(w0 * p[0].x + w1 * p[1].x + w2 * p[2].x),
          static_cast<float>(w0 * p[0].y + w1 * p[1].y + w2 * p[2].y),
          static_cast<float>(w0 * p[0].z + w1 * p[1].z + w2 * p[2].z)};
}

// The modulo closes the chain: the third line runs back to the first corner.
engine::ItemListPtr triangleList(const std::array<engine::Point2D, 3>& t) {
  engine::ItemListPtr list;
  for (int k = 0; k < 3; ++k) engine::appendItem(list.head(), engine::makeLine(t[k], t[(k + 1) % 3]));
  return list;
}

// Triangulates every loop (its arcs in line pieces) and appends the
// triangles to the pool, each point placed on the triangle; flipped turns
// the triangles round, for a triangle whose label image is mirrored. The
// points made inside the triangle's corners are added to cutPoints.
void addLoopTriangles(engine::Loop* loops, const std::array<engine::Point2D, 3>& t,
                      const engine::Point3D p[3], bool flipped, bool textured, MeshPool* pool,
                      std::vector<engine::Point3D>* cutPoints) {
  std::vector<engine::Point2D> points;
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    engine::Item* linked = loop->items;
    if (loop->tree) {
      linked = nullptr;
      engine::collectItemNodes(loop->tree, &linked);
    }
    // Works on a copy, so that breaking arcs into lines leaves the loop's own items alone.
    engine::ItemListPtr items = engine::copyItemListPtr(linked);
    // Must come before the points are gathered: only line items contribute a point, so an arc left
    // whole would drop out of the outline.
    tessellateArcs(items.head(), 0.0f);
    points.clear();
    for (const engine::Item* i = items.get(); i; i = i->next)
      if (const engine::LineItem* line = engine::asLine(i)) points.push_back(line->geometry.start);
    items.reset();
    if (points.size() < 3) continue;
    for (const TriangleIndices& tri :
         triangulatePolygon(points.data(), static_cast<int32_t>(points.size()), 0)) {
      PoolCorner corner[3];
      for (int k = 0; k < 3; ++k) {
        const engine::Point2D q = points[static_cast<size_t>(tri[k])];
        corner[k] = {positionAt(t, p, q), q.x, q.y};
        // Corners of the original triangle and repeated points go in as well. onOpenEdge turns
        // down points at an edge's ends, and splitAtCutPoints skips repeats.
        cutPoints->push_back(corner[k].position);
      }
      // Swapping two corners reverses the winding; position and label coordinates move together
      // because each corner holds both.
      if (flipped) std::swap(corner[1], corner[2]);
      if (textured)
        addTexturedTriangle(corner[0], corner[1], corner[2], pool);
      else
        addPlainTriangle(corner[0], corner[1], corner[2], pool);
    }
  }
}

// Where a cut piece has a point on the edge of a neighbouring triangle
// that was kept whole, the whole triangle is split there too, so that the
// surface keeps no T-junction (a crack between the pieces): the triangle
// becomes a fan round its centre through its corners and the points on its
// edges, in order; label coordinates follow the points along the edges.
bool onOpenEdge(engine::Point3D q, engine::Point3D a, engine::Point3D b, float* along) {
  // Projects q onto the edge; s runs from 0 at a to 1 at b. The end checks use s * l, a length, so
  // the tolerance means the same on long and short edges: on an edge of length 10, s = 0.25 lies
  // 2.5 from a and 7.5 from b. On false, along is left unset.
  const engine::Point3D ab = b - a;
  const float l2 = engine::lengthSquared(ab);
  if (l2 <= 0.0f) return false;
  const float s = engine::dot(q - a, ab) / l2;
  const float l = std::sqrt(l2);
  if (s * l <= kPoolNear || (1.0f - s) * l <= kPoolNear) return false;
  if (engine::length(q - engine::lerp(a, b, s)) >= kPoolNear) return false;
  *along = s;
  return true;
}

// Rebuilds the pool rather than editing it, since one triangle may become several and shift all
// later indices. Polygons are read as triangles, which is all that addPoolTriangle writes. Each
// edge is tested against the whole list of cut points, so the cost is triangles times points.
void splitAtCutPoints(const std::vector<engine::Point3D>& cutPoints, MeshPool* pool) {
  if (cutPoints.empty() || pool->polygonCount() <= 0) return;
  MeshPool rebuilt(pool->textured);
  rebuilt.reserveFor(pool->polygonCount(), pool->vertexCount());
  auto cornerOf = [&](int32_t i) {
    const float* v = &pool->vertices[3 * static_cast<size_t>(i)];
    PoolCorner c{{v[0], v[1], v[2]}};
    if (pool->textured) {
      c.u = pool->coords[2 * static_cast<size_t>(i)];
      c.v = pool->coords[2 * static_cast<size_t>(i) + 1];
    }
    return c;
  };
  std::vector<PoolCorner> ring;
  std::vector<std::pair<float, engine::Point3D>> onEdge;
  for (int32_t poly = 0; poly < pool->polygonCount(); ++poly) {
    const int32_t start = pool->starts[static_cast<size_t>(poly)];
    const PoolCorner c[3] = {cornerOf(pool->indices[static_cast<size_t>(start)]),
                             cornerOf(pool->indices[static_cast<size_t>(start) + 1]),
                             cornerOf(pool->indices[static_cast<size_t>(start) + 2])};
    ring.clear();
    for (int k = 0; k < 3; ++k) {
      const PoolCorner& a = c[k];
      const PoolCorner& b = c[(k + 1) % 3];
      ring.push_back(a);
      onEdge.clear();
      for (const engine::Point3D& q : cutPoints) {
        float s = 0.0f;
        if (onOpenEdge(q, a.position, b.position, &s)) onEdge.emplace_back(s, q);
      }
      // Sorting by s puts the points in order from a to b; out of order, the fan's triangles would
      // overlap.
      std::sort(onEdge.begin(), onEdge.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      for (size_t i = 0; i < onEdge.size(); ++i) {
        if (i > 0 && engine::length(onEdge[i].second - onEdge[i - 1].second) < kPoolNear) continue;
        // The position is the cut point itself, not one interpolated on the edge, so that it
        // coincides with the neighbouring piece's vertex. Only u and v are interpolated: from 10
        // to 20 with s = 0.3 gives 13.
        const float s = onEdge[i].first;
        ring.push_back({onEdge[i].second, a.u + s * (b.u - a.u), a.v + s * (b.v - a.v)});
      }
    }
    // Three entries mean no cut point lies on an edge, so the triangle is kept as it is.
    if (ring.size() == 3) {
      addPoolTriangle(c[0], c[1], c[2], &rebuilt);
      continue;
    }
    // A fan from a corner would make flat triangles out of points on that corner's own edges; the
    // centre lies off all three edges. Two added points make a ring of 5 and so 5 triangles.
    PoolCorner centre{(c[0].position + c[1].position + c[2].position) / 3.0f, (c[0].u + c[1].u + c[2].u) / 3.0f,
                      (c[0].v + c[1].v + c[2].v) / 3.0f};
    for (size_t i = 0; i < ring.size(); ++i) addPoolTriangle(centre, ring[i], ring[(i + 1) % ring.size()], &rebuilt);
  }
  *pool = std::move(rebuilt);
}

double loopsArea(engine::Loop* loops) {
  double area = 0.0;
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    engine::Item* linked = loop->items;
    if (loop->tree) engine::collectItemNodes(loop->tree, &linked);
    area += engine::itemListSignedArea(linked);
  }
  return area;
}

}  // namespace

// Only a reservation to avoid repeated growth, not a limit. 100 polygons reserve room for 400
// triangles: 1200 indices and 401 starts.
void MeshPool::reserveFor(int32_t polygons, int32_t meshVertices) {
  const size_t p = static_cast<size_t>(3.5 * polygons) + 50;
  const size_t v = static_cast<size_t>(3.5 * meshVertices) + 50;
  indices.reserve(3 * p);
  starts.reserve(p + 1);
  vertices.reserve(3 * v);
  if (textured) coords.reserve(2 * v);
}

// Any u and v in the corners are ignored by a pool that is not textured, which lets
// addLoopTriangles fill its corners the same way for both pools.
void addPlainTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* plain) {
  addPoolTriangle(a, b, c, plain);
}

void addTexturedTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* textured) {
  addPoolTriangle(a, b, c, textured);
}

// Replaces the mesh's arrays with copies of the pool's; the pool is left unchanged. Normals and
// second vertices are dropped, as they belong to the old vertex numbering. An empty pool leaves an
// empty mesh.
void takeMeshPool(const MeshPool& pool, Mesh* mesh) {
  freeMeshArrays(mesh);
  // Cleared before allocating, so that if a later allocation fails the catch block frees only the
  // new arrays.
  mesh->vertices = nullptr;
  mesh->texCoords = nullptr;
  mesh->normals = nullptr;
  mesh->indices = nullptr;
  mesh->polygonStarts = nullptr;
  mesh->secondVertices = nullptr;
  mesh->hasSecondVertices = 0;
  mesh->vertexCount = 0;
  mesh->polygonCount = 0;
  if (pool.polygonCount() <= 0) return;
  try {
    mesh->vertices = poolArray(pool.vertices);
    if (pool.textured) mesh->texCoords = poolArray(pool.coords);
    mesh->indices = poolArray(pool.indices);
    mesh->polygonStarts = poolArray(pool.starts);
  } catch (const std::bad_alloc&) {
    freeMeshArrays(mesh);
    mesh->vertices = nullptr;
    mesh->texCoords = nullptr;
    mesh->indices = nullptr;
    mesh->polygonStarts = nullptr;
    throw;
  }
  // The counts are set last: after a failed allocation they are still 0 and match the missing
  // arrays.
  mesh->vertexCount = pool.vertexCount();
  mesh->polygonCount = pool.polygonCount();
}

// uvs needs an entry for each vertex of the first mesh, the only one that is cut. Without outline
// items everything goes to the plain pool, though larger polygons are still broken into triangles.
void splitMeshByLabel(SolidModel* model, SolidLabel* label, const LabelUv* uvs,
                      const engine::ItemTreeNode* outline) {
  if (!model || !model->meshes || !label || !uvs) return;
  Mesh* mesh = model->meshes;
  // The outline's own copy, with the tree the region combinations read.
  engine::Item* outlineItems = nullptr;
  engine::forEachItemBelow(outline, [&](const engine::Item* item) {
    if (!engine::isPathItem(item)) return;
    engine::Item* copy = engine::copyItem(item);
    copy->next = nullptr;
    engine::appendItem(&outlineItems, copy);
  });
  // The head of the list is kept before buildItemTree receives it by address, because the region
  // combinations take both the items and the tree.
  engine::Item* regionItems = outlineItems;
  engine::ItemTreeNode* regionTree = nullptr;
  if (outlineItems) engine::buildItemTree(&outlineItems, 0, &regionTree);
  // Used by chooseCopies to settle triangles whose corners all have two copies. The 0 without a
  // tree has no effect, since each triangle then stays plain.
  const float centreX = regionTree ? 0.5f * (regionTree->box.xmin + regionTree->box.xmax) : 0.0f;

  MeshPool plain(false), textured(true);
  std::vector<engine::Point3D> cutPoints;
  plain.reserveFor(mesh->polygonCount, mesh->vertexCount);
  textured.reserveFor(mesh->polygonCount, mesh->vertexCount);
  auto vertexAt = [&](int32_t i) {
    const float* v = mesh->vertices + 3 * static_cast<size_t>(i);
    return engine::Point3D{v[0], v[1], v[2]};
  };
  for (int32_t poly = 0; poly < mesh->polygonCount; ++poly) {
    const int32_t start = mesh->polygonStarts[poly];
    const int32_t corners = mesh->polygonStarts[poly + 1] - start;
    const int32_t* idx = mesh->indices + start;
    if (corners != 3) {
      // Only triangles take a label; larger polygons stay plain, as a fan.
      for (int32_t k = 1; k + 1 < corners; ++k)
        addPlainTriangle({vertexAt(idx[0])}, {vertexAt(idx[k])}, {vertexAt(idx[k + 1])}, &plain);
      continue;
    }
    const engine::Point3D p[3] = {vertexAt(idx[0]), vertexAt(idx[1]), vertexAt(idx[2])};
    const LabelUv* c[3] = {&uvs[idx[0]], &uvs[idx[1]], &uvs[idx[2]]};
    // One unmapped corner is enough to keep the whole triangle plain, because its image in the
    // label's plane is then unknown.
    if (!regionTree || c[0]->samples == 0 || c[1]->samples == 0 || c[2]->samples == 0) {
      addPlainTriangle({p[0]}, {p[1]}, {p[2]}, &plain);
      continue;
    }
    const std::array<engine::Point2D, 3> t = chooseCopies(c, centreX);
    const double signedArea = 0.5 * ((double(t[1].x) - t[0].x) * (double(t[2].y) - t[0].y) -
                                     (double(t[2].x) - t[0].x) * (double(t[1].y) - t[0].y));
    // The regions are cut counterclockwise; a mirrored triangle is turned
    // round for the cut and its pieces turned back.
    const bool flipped = signedArea < 0.0;
    // Only this copy is turned round. t keeps the order of p, which positionAt relies on to pair
    // each weight with its corner.
    std::array<engine::Point2D, 3> ccw = t;
    if (flipped) std::swap(ccw[1], ccw[2]);
    engine::Loop* inside = nullptr;
    engine::combineRegions(regionItems, regionTree, triangleList(ccw).release(), nullptr, kOverlapOfRegions, &inside);
    const double triangleArea = std::fabs(signedArea);
    // Rounding in the combination can lose a sliver, hence a share below 1: a triangle of area 2
    // counts as whole from 1.9999. Taking it whole keeps its exact corners and winding and adds no
    // cut points.
    if (inside && triangleArea > 0.0 && loopsArea(inside) >= kWholeShare * triangleArea) {
      addTexturedTriangle({p[0], t[0].x, t[0].y}, {p[1], t[1].x, t[1].y}, {p[2], t[2].x, t[2].y}, &textured);
      engine::freeLoopList(&inside);
      continue;
    }
    // With no overlap the list is empty and this adds nothing; the triangle then comes back
    // through the outside pieces below.
    addLoopTriangles(inside, t, p, flipped, true, &textured, &cutPoints);
    engine::freeLoopList(&inside);
    engine::Loop* outside = nullptr;
    // The triangle's list is built anew because release gave the first one away to the earlier
    // call.
    engine::combineRegions(regionItems, regionTree, triangleList(ccw).release(), nullptr, kSecondWithoutFirst,
                           &outside);
    addLoopTriangles(outside, t, p, flipped, false, &plain, &cutPoints);
    engine::freeLoopList(&outside);
  }
  engine::freeItemTree(&regionTree);
  // Runs after the loop, since a cut can touch a neighbour handled earlier or later. Both pools
  // get the same points, so the border between plain and textured parts matches too.
  splitAtCutPoints(cutPoints, &plain);
  splitAtCutPoints(cutPoints, &textured);

  // Frees the arrays that vertexAt and idx read, so no cutting may follow.
  takeMeshPool(plain, mesh);
  // With nothing textured, the label fields of the mesh stay untouched.
  if (textured.polygonCount() <= 0) return;
  Mesh* target = mesh;
  // If the label covers everything, the first mesh was just emptied and takes the textured part
  // itself. Otherwise a new mesh with the same material is linked at the end of the model's list,
  // leaving the first mesh in place.
  if (plain.polygonCount() > 0) {
    target = newMesh();
    target->material = mesh->material;
    Mesh** slot = &model->meshes;
    while (*slot) slot = &(*slot)->nextMesh;
    *slot = target;
  }
  takeMeshPool(textured, target);
  // Stores the label's address, so the label has to outlive this use of the mesh.
  target->sourceLabel = label;
  target->image = label->image;
  target->labelOrdinal = label->ordinal;
}

}  // namespace fold
