/*
 * Splits a face's outline at its edge folds and turns the result into an indexed triangle mesh.
 * The outline copy is turned counter-clockwise and split into chains, the distinct starts of
 * outline and chain elements become one point table, and the triangulation refers to that table by
 * index. The table must therefore be complete before the triangles are made. The mesh owns the
 * lists it receives and frees them on the next build or on destruction.
 */
#include "fold/mesh/face_strip_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "fold/mesh/bend_regions.h"
#include "fold/mesh/constraint_edges.h"
#include "fold/mesh/display_strips.h"
#include "fold/mesh/edge_fold_split.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"

namespace fold {

namespace {

constexpr float kSamePoint = engine::kPointTolerance;
constexpr int32_t kMost16 = 32767;

// The tolerance applies to x and y separately, so (1, 1) and (1.004, 1.004) count as one point
// although they lie about 0.0057 apart.
bool known(const std::vector<engine::Point2D>& points, engine::Point2D p) {
  return std::any_of(points.begin(), points.end(), [&](const engine::Point2D& q) {
    return std::fabs(q.x - p.x) <= kSamePoint && std::fabs(q.y - p.y) <= kSamePoint;
  });
}

// Twice the area the chords of the list's elements enclose.
double chordArea(const engine::Item* list) {
  // Each chord adds a cross product, positive when the list runs counter-clockwise: the unit
  // square gives 0 + 1 + 1 + 0 = 2. An arc counts as its chord, which is enough for the sign the
  // caller needs.
  double twice = 0.0;
  for (const engine::Item* e = list; e; e = e->next) {
    const engine::Point2D p = engine::itemStartPointValue(e);
    const engine::Point2D q = engine::lineEndPointValue(e);
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  return twice;
}

int16_t count16(size_t n) {
  // The check raises when its condition holds, so 32767 passes and 32768 does not.
  foldCheck(n > size_t(kMost16), "facemeshn");
  return int16_t(n);
}

}  // namespace

FacePieceMesh::~FacePieceMesh() {
  engine::freeItemList(&outline);
  engine::freeChainList(pieces);
  engine::freeLoopList(&stripLoops);
  engine::freeLoopList(&flatLoops);
}

void buildFacePieceMesh(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                        bool thick, const EdgeFoldClasses& classes, FacePieceMesh* mesh,
                        const engine::Item* outline) {
  // An outline passed in must not be the mesh's own, because that one is freed here before the
  // copy is taken.
  engine::freeItemList(&mesh->outline);
  engine::freeChainList(mesh->pieces);
  // The chain list is freed by value, so its pointer has to be cleared by hand or the destructor
  // would free it again.
  mesh->pieces = nullptr;
  engine::freeLoopList(&mesh->stripLoops);
  engine::freeLoopList(&mesh->flatLoops);
  mesh->points.clear();
  mesh->triangles.clear();
  mesh->pieceKinds.clear();
  mesh->pointCount = mesh->vertexCount = mesh->outlineCount = mesh->triangleCount = 0;
  foldCheck(!face || !(outline ? outline : face->outline), "facemeshv");

  bool angled = false;
  const float shortest = shortestFoldRun(design, face, &angled);
  mesh->outline = engine::copyItemList(outline ? outline : face->outline);
  // The split works on an outline running counter-clockwise.
  if (chordArea(mesh->outline) < 0.0) engine::reverseItemChain(&mesh->outline);
  EdgeFoldLoopCopies loops;
  mesh->pieces = splitEdgeFolds(workspace, design, face, &mesh->outline, shortest, 0, classes, &loops);
  // The mesh takes over both loop lists and frees them itself.
  mesh->stripLoops = loops.pieces;
  mesh->flatLoops = loops.flat;

  size_t pieceElements = 0, mostElements = 0;
  for (const engine::Chain* c = mesh->pieces; c; c = c->next) {
    const size_t n = size_t(engine::countItems(c->items));
    pieceElements += n;
    mostElements = std::max(mostElements, n);
  }
  const size_t outlineElements = size_t(engine::countItems(mesh->outline));
  foldCheck(outlineElements == 0, "facemeshv");
  // With 20 piece elements and 10 outline elements this is max(28, 22, 30) = 30. The outline is
  // counted after the split, so the vertices the split added are included.
  const size_t room = std::max({pieceElements + 8, outlineElements + 12, pieceElements + outlineElements});
  foldCheck(outlineElements > room, "facemeshv");
  for (const engine::Item* e = mesh->outline; e; e = e->next) {
    const engine::Point2D p = engine::itemStartPointValue(e);
    if (!known(mesh->points, p)) mesh->points.push_back(p);
  }
  for (const engine::Chain* c = mesh->pieces; c; c = c->next) {
    mesh->pieceKinds.push_back(c->code);
    for (const engine::Item* e = c->items; e; e = e->next) {
      const engine::Point2D p = engine::itemStartPointValue(e);
      // Known points are skipped before the room is tested, so shared corners use none of it.
      if (known(mesh->points, p)) continue;
      foldCheck(mesh->points.size() >= room, "facemeshv");
      mesh->points.push_back(p);
    }
  }

  // A simple polygon of n corners needs n - 2 triangles, so two per element suffice; the minimum
  // of 1 keeps the array non-empty.
  const int32_t capacity = int32_t(std::max<size_t>(2 * pieceElements, 1));
  mesh->triangles.assign(size_t(3 * capacity), 0);
  // The table borrows the storage of points, which must not grow until the triangulation is done.
  const MeshVertexTable table{mesh->points.data(), int32_t(mesh->points.size())};
  const int32_t made =
      triangulateFacePieces(mesh->pieces, table, capacity, mesh->triangles.data(), classes.curvedFoldElement);
  mesh->triangles.resize(size_t(3 * made));

  mesh->pointCount = count16(mesh->points.size());
  // With thickness the limit is reached at half as many points: 16383 give 32766, while 16384
  // raise the fault.
  mesh->vertexCount = count16(thick ? 2 * mesh->points.size() : mesh->points.size());
  // Counts elements, not table points, so it is the larger number where two outline starts
  // coincide.
  mesh->outlineCount = count16(outlineElements);
  mesh->triangleCount = count16(size_t(made));
}

}  // namespace fold
