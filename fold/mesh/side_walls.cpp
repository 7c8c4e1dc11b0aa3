/*
 * Turns the edge quads of each face's tessellation into side-wall tables: a joint kind for each
 * wall edge, and vertices that neighbouring edges share where the wall runs on smoothly.
 * buildSideWallTables drives this face by face; the mesh's edge segments are copied from the
 * finished tables, so the tables must come first. The remaining functions stand apart from that
 * path. They place an edge in the edge texture, compare the folding of two designs, look up a
 * coinciding outline point, and tell whether a picture is still in use as print artwork.
 */
#include "fold/mesh/side_walls.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/geometry/points.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/board/board_profile.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_utilities.h"

namespace fold {

namespace {

constexpr int16_t kPlainEnd = 1;
constexpr int16_t kSmoothJoint = 2;
constexpr int16_t kGrainJoint = 3;
constexpr int16_t kCorner = 4;
constexpr int16_t kOwnEdge = 5;
constexpr float kCornerTurn = 0.25f;
constexpr float kCornerReach = 0.4f;
// Limit on the cosine between an edge and the grain: an edge within about 5.7 degrees of square to
// the grain counts as across it.
constexpr float kAcrossGrain = 0.1f;
using engine::kAngleTolerance;
constexpr int16_t kPrintEntry = 5;  // 0.05
constexpr int16_t kLastNumber = 30000;

engine::Point2D grainAxis(int16_t grain) {
  return grain == 2 ? engine::Point2D{0.0f, 1.0f} : engine::Point2D{1.0f, 0.0f};
}

struct Direction {
  engine::Point2D unit;
  float length = 0.0f;
};

// An edge without length keeps its zero vector as the unit, which avoids a division by zero;
// acrossGrain then takes it as across the grain.
Direction directionOf(const engine::Point2D* points, const PolygonEdge& e) {
  const engine::Point2D d = points[e.end] - points[e.start];
  Direction out;
  out.length = engine::length(d);
  out.unit = out.length > 0.0f ? engine::Point2D{d.x / out.length, d.y / out.length} : d;
  return out;
}

bool acrossGrain(const Direction& d, engine::Point2D axis) {
  return std::fabs(engine::dot(d.unit, axis)) < kAcrossGrain;
}

// The cross product of the unit vectors is the sine of the turn, taken without sign so that left
// and right turns count alike. Above 0.25 (about 14.5 degrees) the joint is a corner at any
// length; a gentler turn is one only when sine times length exceeds 0.4 for both edges. With a
// sine of 0.1, two edges of length 5 give 0.5 and a corner, two of length 3 give 0.3 and no
// corner.
int16_t jointKind(const Direction& u, const Direction& v, int16_t edgeMode, engine::Point2D axis) {
  const float cross = std::fabs(engine::cross(u.unit, v.unit));
  if (cross > kCornerTurn || (cross * v.length > kCornerReach && cross * u.length > kCornerReach)) return kCorner;
  // Up to edge mode 1 the texture follows the grain, so a change between along and across needs
  // separate vertices even where the wall is smooth.
  if (edgeMode <= 1 && acrossGrain(u, axis) != acrossGrain(v, axis)) return kGrainJoint;
  return kSmoothJoint;
}

// The polygon of a tessellation: its edge quads, as class-2 edges.
std::vector<PolygonEdge> quadEdges(const FaceTessellation& t) {
  std::vector<PolygonEdge> edges;
  for (int32_t p = 0; p < t.primitiveCount; ++p) {
    if (t.primitives[p].kind != kEdgeQuad) continue;
    // The quad's indices go round its rim: start, end, the end's partner, the start's partner.
    // PolygonEdge takes the start's partner first, hence 3 before 2.
    const int32_t* k = t.indices + t.primitives[p].firstIndex;
    edges.push_back(PolygonEdge{k[0], k[1], k[3], k[2], 2});
  }
  return edges;
}

// The distance along the segment from p to the foot of q, clamped to it,
// and the distance of q from that foot.
void project(engine::Point2D p, engine::Point2D r, engine::Point2D q, float* along, float* off) {
  const float dx = r.x - p.x, dy = r.y - p.y;
  const float len2 = dx * dx + dy * dy;
  // A segment without length has its foot at p.
  float t = len2 > 0.0f ? ((q.x - p.x) * dx + (q.y - p.y) * dy) / len2 : 0.0f;
  t = std::fmax(0.0f, std::fmin(1.0f, t));
  const engine::Point2D foot{p.x + t * dx, p.y + t * dy};
  *along = t * std::sqrt(len2);
  *off = engine::hypotLength(q - foot);
}

bool showsImage(engine::ItemTreeNode* section, const engine::ImageItem* image) {
  bool found = false;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    // Answering false ends the walk, here at a number above 30000 and below once a match is found.
    if (entry.number() > kLastNumber) return false;
    const engine::Item* item = entry.item;
    if (item && item->kind == engine::ItemKind::Image &&
        static_cast<const engine::ImageItem*>(item)->pixels == image->pixels)
      found = true;
    return !found;
  });
  return found;
}

}  // namespace

// An edge's kind depends on the edge after it, so the kinds are set first, the last edge wrapping
// round to the first, and the vertices follow. Each edge opens a vertex; it adds a closing one
// unless its joint is smooth, when it uses the vertex the next edge opens. Three edges of kinds
// smooth, corner, smooth get the vertex pairs (0, 1), (1, 2) and (3, 0), four vertices in all.
SideWallTables* makeSideWallTables(const engine::Point2D* points, int32_t pointCount,
                                   const std::vector<PolygonEdge>& edges, int16_t edgeMode, int16_t grain) {
  std::vector<const PolygonEdge*> walls;
  // Edges below class 2 get no wall, but their indices are checked too.
  for (const PolygonEdge& e : edges) {
    indexCheck(e.start, pointCount, "edgeptd");
    indexCheck(e.end, pointCount, "edgepte");
    if (e.edgeClass >= 2) walls.push_back(&e);
  }
  const int32_t m = static_cast<int32_t>(walls.size());
  // An edge adds at most two vertices and vertex numbers are stored in 16 bits: 16383 edges give
  // at most 32766.
  foldCheck(m > INT16_MAX / 2, "edgeptf");
  SideWallTables* tables = newBlock<SideWallTables>();
  try {
    tables->edgeCount = static_cast<int16_t>(m);
    tables->edgeKinds = newArray<int16_t>(size_t(m));
    tables->edgeVertices = newArray<int16_t>(2 * size_t(m));
    tables->vertexPoints = newArray<int16_t>(2 * size_t(m));
    tables->vertexSeconds = newArray<int16_t>(2 * size_t(m));
    const engine::Point2D axis = grainAxis(grain);
    for (int32_t i = 0; i < m; ++i) {
      const PolygonEdge& e = *walls[size_t(i)];
      const PolygonEdge& next = *walls[size_t((i + 1) % m)];
      // Stays for a class-2 edge whose end is not the next wall edge's start, or which is the only
      // wall edge.
      int16_t kind = kPlainEnd;
      if (e.edgeClass >= 3) kind = kOwnEdge;
      else if (e.end == next.start && m > 1)
        kind = jointKind(directionOf(points, e), directionOf(points, next), edgeMode, axis);
      tables->edgeKinds[i] = kind;
    }
    int32_t count = 0;
    auto addVertex = [&](int32_t point, int32_t second, const char* label) {
      indexCheck(count, 2 * int64_t{m}, label);
      indexCheck(point, pointCount, "edgepth");
      tables->vertexPoints[count] = static_cast<int16_t>(point);
      tables->vertexSeconds[count] = static_cast<int16_t>(second);
      return count++;
    };
    for (int32_t i = 0; i < m; ++i) {
      const PolygonEdge& e = *walls[size_t(i)];
      const int16_t kind = tables->edgeKinds[i];
      const int32_t opened = addVertex(e.start, e.startSecond, "edgeptg");
      // Stays 0 for a last edge with a smooth joint: it closes on the first edge, whose opening
      // vertex is number 0.
      int32_t closed = 0;
      if (kind != kSmoothJoint) closed = addVertex(e.end, e.endSecond, "edgepti");
      else if (i + 1 < m) closed = count;  // the next edge opens it
      indexCheck(2 * i + 1, 2 * int64_t{m}, "edgeptj");
      tables->edgeVertices[2 * i] = static_cast<int16_t>(opened);
      tables->edgeVertices[2 * i + 1] = static_cast<int16_t>(closed);
    }
    // Checked only now, because a smooth edge names its closing vertex before the next edge has
    // added it.
    for (int32_t i = 0; i < 2 * m; ++i) indexCheck(tables->edgeVertices[i], count, "edgeptk");
    tables->vertexCount = static_cast<int16_t>(count);
  } catch (...) {
    // A fault raised part-way frees the partly filled tables before it is passed on.
    freeSideWallTables(&tables);
    throw;
  }
  return tables;
}

namespace {

// The mesh's edge texture points and segments as its side-wall tables give
// them: one segment a side-wall edge.
void setEdgeSegments(FaceTessellation* t) {
  const SideWallTables& w = *t->sideWalls;
  freeBuffer(&t->edgeSegments);
  t->edgeTexturePointCount = w.vertexCount;
  t->edgeSegmentCount = w.edgeCount;
  if (w.edgeCount == 0) return;
  t->edgeSegments = newArray<EdgeSegment>(size_t(w.edgeCount));
  for (int32_t i = 0; i < w.edgeCount; ++i)
    t->edgeSegments[i] = {w.edgeVertices[2 * i], w.edgeVertices[2 * i + 1], w.edgeKinds[i]};
}

}  // namespace

void buildSideWallTables(engine::EngineContext* /*workspace*/, SceneDesign* design) {
  if (!design || !design->faces) return;
  if (design->faces->tessellation && design->faces->tessellation->sideWalls) return;
  for (Face* f = design->faces; f; f = f->nextFace) {
    FaceTessellation* t = f->tessellation;
    if (!t || t->sideWalls) continue;
    t->sideWalls = makeSideWallTables(t->points, t->pointsPerLayer, quadEdges(*t), design->edgeTextureMode,
                                      design->state[kStateGrain]);
    setEdgeSegments(t);
  }
}

float edgeTextureRepeat(const SceneDesign* design) {
  if (!design) return 0.0f;
  if (design->edgeTextureLength > 0.0f) return design->edgeTextureLength;
  return fluteRepeatLength(design);
}

bool sideWallTexCoord(const SceneDesign* design, const FaceTessellation* polygon, engine::Point2D a,
                      engine::Point2D b, float* length, float* direction, float* u) {
  *length = engine::hypotLength(a - b);
  *direction = 1.0f;
  *u = 0.0f;
  const float repeat = edgeTextureRepeat(design);
  if (design->edgeTextureMode > 1) {
    const int32_t n = polygon ? polygon->pointsPerLayer : 0;
    float before = 0.0f, best = -1.0f;
    // Picks the outline segment with the least summed distance to a and b, the earlier one on a
    // tie. The length walked before it is added to u, so the texture runs on from segment to
    // segment. On a square of side 10 with a repeat of 4, an edge starting 3 along the second side
    // gets (10 + 3) / 4 = 3.25.
    for (int32_t k = 0; k < n; ++k) {
      const engine::Point2D p = polygon->points[k], r = polygon->points[(k + 1) % n];
      float alongA, offA, alongB, offB;
      project(p, r, a, &alongA, &offA);
      project(p, r, b, &alongB, &offB);
      // Distances are never negative, so a best below 0 means that no segment has been tried yet.
      if (best < 0.0f || offA + offB < best) {
        best = offA + offB;
        *u = repeat > 0.0f ? (alongA + before) / repeat : 0.0f;
        *direction = alongA > alongB ? -1.0f : 1.0f;
      }
      before += engine::hypotLength(p - r);
    }
    return false;
  }
  const engine::Point2D axis = grainAxis(design->state[kStateGrain]);
  *direction = *length > 0.0f ? ((b.x - a.x) * axis.x + (b.y - a.y) * axis.y) / *length : 0.0f;
  *u = repeat > 0.0f ? (engine::dot(a, axis)) / repeat : 0.0f;
  // Against the grain the sign flips, so that u still grows from a to b. With the grain along x
  // and a repeat of 8, an edge from x = 12 to x = 4 starts at -1.5 and reaches -0.5 at b.
  if (*direction < 0.0f) *u = -*u;
  return std::fabs(*direction) < kAcrossGrain;
}

bool sameFoldState(const SceneDesign* design, const SceneDesign* other) {
  if (!design || !other) return false;
  for (const Fold *f = design->folds, *g = other->folds; f && g; f = f->nextFold, g = g->nextFold)
    if (std::fabs(f->angle - g->angle) > kAngleTolerance ||
        std::fabs(f->layerOffset - g->layerOffset) > kAngleTolerance ||
        std::fabs(f->layerDepth - g->layerDepth) > kAngleTolerance)
      return false;
  for (const Face *f = design->faces, *g = other->faces; f && g; f = f->nextFace, g = g->nextFace)
    if ((f->curved || g->curved) && !curveParamsEqual(f->curveParams, g->curveParams)) return false;
  return design->baseFaceNumber == other->baseFaceNumber;
}

// A hit place below 0 is free. The places are not emptied here, so hits add up over calls; once
// both are taken, a further hit is still returned but not recorded.
int32_t pointTreeLookup(PointBoxTree* tree, int32_t node, engine::Point2D point) {
  if (!tree) return -1;
  int32_t first = -1, second = -1;
  searchPointBoxTree(*tree, node, point, tree->allHits, &first, &second);
  for (const int32_t hit : {first, second}) {
    if (hit < 0) continue;
    if (tree->hits[0] < 0)
      tree->hits[0] = hit;
    else if (tree->hits[1] < 0)
      tree->hits[1] = hit;
  }
  return first;
}

bool isImageUsedIn3D(const engine::EngineContext* workspace, const engine::ImageItem* image) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene || !image || !image->pixels) return false;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    // Only a design that has no source, or is its own source, is searched.
    if (d->sourceDesign && d->sourceDesign != d) continue;
    engine::ItemTreeNode* prints = d->section ? engine::findSectionNode(d->section, kPrintEntry) : nullptr;
    if (prints && showsImage(prints, image)) return true;
  }
  return false;
}

}  // namespace fold
