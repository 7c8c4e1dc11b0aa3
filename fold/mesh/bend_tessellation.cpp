/*
 * Fills a face's tessellation from a mesh of its pieces, the bend strips and the flat areas. The
 * mesh is built first and its triangles are compared with the split outline; if they do not match,
 * false is returned before the tessellation's arrays are made. Otherwise the outline and loops
 * move over from the mesh, and points and triangles are copied. Bend lines, face records and hole
 * records follow in that order, since the hole records use the face records and the vertex map.
 * The primitives are written last and the design is marked.
 */
#include "fold/mesh/bend_tessellation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/mesh/bend_split.h"
#include "fold/mesh/edge_fold_split.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/face_records.h"
#include "fold/mesh/face_strip_mesh.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kSamePoint = engine::kPointTolerance;
constexpr int16_t kCreaseType = 2;
constexpr int16_t kPartialCutType = 4;
constexpr int32_t kFacetsPerStrip = 5;
constexpr int32_t kRecordRoom = 20;
// Used in two ways: as the limit on twice the area of a triangle turning the wrong way, and as the
// allowed difference of the area sums.
constexpr double kAreaTolerance = 1e-4;

// The tolerance applies to x and y separately, and the first match wins, so of points that
// coincide the lowest index is used. Gives -1 when no point matches.
int32_t pointIndex(const std::vector<engine::Point2D>& points, engine::Point2D p) {
  for (size_t i = 0; i < points.size(); ++i)
    if (std::fabs(points[i].x - p.x) <= kSamePoint && std::fabs(points[i].y - p.y) <= kSamePoint)
      return int32_t(i);
  return -1;
}

engine::Point2D endOf(const engine::Item* item) {
  if (item->kind == engine::ItemKind::Line) return static_cast<const engine::LineItem*>(item)->geometry.end;
  return engine::itemStartPointValue(item);
}

// Whether the pieces' triangles make the face: all turning its way, their
// areas adding up to the split outline's.
bool piecesMakeTheFace(const FacePieceMesh& mesh) {
  double triangles = 0.0;
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const engine::Point2D a = mesh.points[size_t(mesh.triangles[i])];
    const engine::Point2D b = mesh.points[size_t(mesh.triangles[i + 1])];
    const engine::Point2D c = mesh.points[size_t(mesh.triangles[i + 2])];
    const double twice =
        (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    // Counterclockwise counts as positive. A sliver turned slightly the other way by rounding is
    // let through and enters the sum with its sign.
    if (twice < -kAreaTolerance) return false;
    triangles += twice / 2.0;
  }
  // Twice the signed area from the outline's corners. A clockwise outline comes out negative and
  // cannot match the triangles' sum unless the area is almost nothing.
  double twice = 0.0;
  for (const engine::Item* e = mesh.outline; e; e = e->next) {
    const engine::Point2D p = engine::itemStartPointValue(e);
    const engine::Point2D q = endOf(e);
    twice += double(p.x) * q.y - double(q.x) * p.y;
  }
  // With the triangles all turning one way, an overlap makes the sum too large and a gap makes it
  // too small. The tolerance grows with the face: an area of 50 allows 0.005, while areas below 1
  // allow 0.0001.
  return std::fabs(triangles - twice / 2.0) <= kAreaTolerance * std::max(1.0, std::fabs(twice / 2.0));
}

}  // namespace

bool splitOutlineWithBends(engine::EngineContext* workspace, SceneDesign* design, const Face* face,
                           FaceTessellation* t, bool thick, bool allEdges) {
  FacePieceMesh mesh;
  buildFacePieceMesh(workspace, design, face, thick, EdgeFoldClasses{}, &mesh, t->outline);
  const int32_t n = mesh.pointCount;
  // A mesh without triangles is a fault, whereas one that merely fails the area test returns false
  // and leaves the choice to the caller.
  foldCheck(n < 3 || mesh.triangleCount == 0, "faceout");
  if (!piecesMakeTheFace(mesh)) return false;

  // The split outline, each item from the point its start lies on.
  std::vector<int16_t> lineTypes;
  std::vector<int32_t> outlineVertices;
  for (const engine::Item* e = mesh.outline; e; e = e->next) {
    // Found by position, as the outline items carry no point index. A start that matches no point
    // gives -1, which the index check is there to catch.
    const int32_t v = pointIndex(mesh.points, engine::itemStartPointValue(e));
    indexCheck(v, n, "facemeshv");
    lineTypes.push_back(e->typeCode);
    outlineVertices.push_back(v);
  }
  // The old outline went into building the mesh, so it is freed only now. The new one changes
  // owner, and the mesh's pointer is cleared so that the list is not held twice; the loops below
  // move the same way.
  engine::freeItemList(&t->outline);
  t->outline = mesh.outline;
  mesh.outline = nullptr;
  engine::freeLoopList(&t->stripLoops);
  engine::freeLoopList(&t->flatLoops);
  t->stripLoops = std::exchange(mesh.stripLoops, nullptr);
  t->flatLoops = std::exchange(mesh.flatLoops, nullptr);

  t->points = newArray<engine::Point2D>(size_t(n));
  std::copy(mesh.points.begin(), mesh.points.end(), t->points);
  t->pointsPerLayer = mesh.pointCount;
  t->vertexCount = mesh.vertexCount;
  t->outlineCount = mesh.outlineCount;
  t->triangleCount = mesh.triangleCount;
  t->triangles = newArray<int32_t>(mesh.triangles.size());
  std::copy(mesh.triangles.begin(), mesh.triangles.end(), t->triangles);

  // The bend lines: the fold side of every strip.
  std::vector<BendLine> bends;
  int32_t strips = 0;
  for (const engine::Chain* piece = mesh.pieces; piece; piece = piece->next) {
    // Only strip pieces give a bend line, taken from the first item of the piece, which is its
    // fold side.
    if (piece->code < kBendStripPiece || !piece->items) continue;
    ++strips;
    const engine::Item* side = piece->items;
    const int32_t a = pointIndex(mesh.points, engine::itemStartPointValue(side));
    const int32_t b = pointIndex(mesh.points, endOf(side));
    indexCheck(a, n, "facemeshv");
    indexCheck(b, n, "facemeshv");
    bends.push_back({a, b, side->typeCode});
  }
  foldCheck(bends.size() > 32767, "facemeshn");
  t->bendLineCount = int16_t(bends.size());
  t->bendLines = newArray<BendLine>(bends.size());
  std::copy(bends.begin(), bends.end(), t->bendLines);

  // The records: the strip facets, then the points placed across a strip.
  listFaceFolds(t, face);
  // The map starts at -1 for each point. It goes to buildFaceQuads and then to the hole records,
  // so it must be set before either runs.
  t->vertexMap = newArray<int32_t>(size_t(n));
  std::fill(t->vertexMap, t->vertexMap + n, -1);
  const RecordVertexTable table{t->points, n};
  // Room for the scratch records: 3 strips give 20 + 5 x 3 = 35. Only the records actually made
  // are copied to the tessellation.
  const int32_t faceRoom = kRecordRoom + kFacetsPerStrip * strips;
  std::vector<FaceRecord> faces(static_cast<size_t>(faceRoom));
  t->faceRecordCount =
      buildFaceQuads(mesh.pieces, table, t->folds, t->foldCount, faceRoom, faces.data(), t->vertexMap);
  t->faceRecords = newArray<FaceRecord>(size_t(t->faceRecordCount));
  std::copy(faces.begin(), faces.begin() + t->faceRecordCount, t->faceRecords);

  HoleRecordMesh holes;
  // These are the tessellation's own arrays, not copies, so the face records must be finished and
  // in place before the hole records are built.
  holes.faceRecords = t->faceRecords;
  holes.faceRecordCount = t->faceRecordCount;
  holes.vertexMap = t->vertexMap;
  holes.folds = t->folds;
  holes.foldCount = t->foldCount;
  holes.creaseProfile = foldProfileStations(workspace, design, kCreaseType, nullptr);
  holes.partialCutProfile = foldProfileStations(workspace, design, kPartialCutType, nullptr);
  // Captures locals by reference, so it must not be called after this function returns.
  holes.foldProfile = [&](int16_t lineType, const Fold* fold) {
    return foldProfileStations(workspace, design, lineType, fold);
  };
  int32_t loops = 0;
  for (const engine::Loop* l = face->holes; l; l = l->next) ++loops;
  // Scratch room for one record per mesh point.
  std::vector<FaceRecord> placed(static_cast<size_t>(n));
  t->holeRecordCount = buildHoleRecords(holes, mesh.pieces, table, n, loops, t->outline, placed.data());
  t->holeRecords = newArray<FaceRecord>(size_t(t->holeRecordCount));
  std::copy(placed.begin(), placed.begin() + t->holeRecordCount, t->holeRecords);

  // The outline's vertex indices are passed along because they were looked up by position and need
  // not run 0, 1, 2 in the point table.
  writeFacePrimitives(t, lineTypes, int32_t(lineTypes.size()), n, thick, allEdges,
                      {"facemeshn", "facemeshn", "facemeshv"}, &outlineVertices);
  // Reached only on success, so a face refused by the area test leaves these marks to whatever
  // draws it instead.
  design->outlineMode = 1;
  design->state[kStateBendPointsStale] = 1;
  return true;
}

}  // namespace fold
