/*
 * Draws faces and solid models as lines, either to the screen or into the numbered paths of the
 * edges picture. faceWireLines collects a face's outline and bend lines, from its tessellation
 * when it is drawn thick and from its mapped outline when thin. drawWireFrameFace then sends both
 * sets to drawSet or, for the edges picture, through a PathRecorder. drawWireFrameSolidEdges feeds
 * mesh edges to a recorder as well. Lines are gathered before the frame is applied; placed carries
 * them into the scene and toward the eye.
 */
#include "render/wireframes/wire_frames.h"

#include <cmath>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "fold/outlines/outline_splitting.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"
#include "pal/gl/gl_state.h"
#include "render/meshes/mesh_normals.h"
#include "render/wireframes/edge_paths.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/scene_pick.h"

namespace render {

namespace {

using engine::Point2D;
using engine::Point3D;

// A design no thicker than this is drawn thin even in thick mode.
constexpr float kThickCaliper = 0.1f;
constexpr float kEdgeOffsetPerRadian = 0.0006f;
constexpr float kBendOffsetExtra = 0.0002f;
// About 23 degrees: outline edges that turn by less count as one smooth run.
constexpr float kSmoothJoinCosine = 0.92f;
constexpr float kShortestEdge = engine::kPointTolerance;
constexpr float kSideShift = 0.4f;
// About 30 degrees between the normals of neighbouring polygons.
constexpr float kSharpEdgeDot = 0.866f;
constexpr float kJoinTolerance = engine::kPointTolerance;
constexpr float kCurvedPieceLength = 4.0f;
constexpr std::int16_t kPlainLineType = 1;
constexpr std::int16_t kMarkLineType = 14;
constexpr std::int16_t kCutLineType = 261;
constexpr std::uint32_t kMagenta = 0xFF00FF;
constexpr std::uint32_t kGhostGrey = 0xBFBFBF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// The low byte is red, so 0xBFBFBF gives 191 / 255, about 0.75, in each channel.
void setColour(std::uint32_t colour) {
  pal::setColor(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                float((colour >> 16) & 0xFF) / 255.0f);
}

// A point of a line carried through the frame and moved toward the eye.
Point3D placed(const Point3D& p, const engine::Frame3D* frame, const engine::Camera* camera, float offset) {
  Point3D out = p;
  // Without a frame the point is returned as it is, without the shift toward the eye.
  if (frame) {
    engine::transformPoint3D(p, *frame, &out);
    if (camera) out = moveTowardEye(*camera, out, offset);
  }
  return out;
}

Point3D vertexOf(const fold::FaceDisplayNode& node, std::int32_t i) {
  const float* v = node.vertices + 3 * static_cast<size_t>(i);
  return {v[0], v[1], v[2]};
}

// The range test lets callers pass -1 or an index past the end.
bool isOutlineEdge(const fold::FaceTessellation& t, std::int32_t primitive) {
  return primitive >= 0 && primitive < t.primitiveCount && t.primitives[primitive].kind == fold::kEdgeQuad;
}

// The edge entry after the outline edge i: the next entry, or the first
// edge entry after the last entry or when the next is no outline edge; -1
// when that is no outline edge either.
std::int32_t nextOutlineEdge(const fold::FaceTessellation& t, std::int32_t i, std::int32_t firstEdge) {
  std::int32_t next = i + 1;
  if (next >= t.primitiveCount || !isOutlineEdge(t, next)) next = firstEdge;
  return isOutlineEdge(t, next) ? next : -1;
}

// The edge across the thickness at the end vertex P of the outline edge.
void addCrossEdge(const fold::FaceDisplayNode& node, std::int32_t edge, std::int32_t firstEdge,
                  const engine::Camera* camera, const engine::Frame3D* frame, float v, WireSets* sets) {
  // The quad's first two indices are the edge's start and end on one layer, and the third is the
  // vertex across the thickness from the end.
  const fold::FaceTessellation& t = *node.tessellation;
  const std::int32_t* quad = t.indices + t.primitives[edge].firstIndex;
  const std::int32_t p0 = quad[0];
  const std::int32_t p = quad[1];
  const std::int32_t q = quad[2];
  const std::int32_t next = nextOutlineEdge(t, edge, firstEdge);
  if (next < 0) return;
  const std::int32_t* nextQuad = t.indices + t.primitives[next].firstIndex;
  // Neighbouring entries need not join. Without a shared vertex the angle below would be taken
  // between unrelated edges.
  if (nextQuad[0] != p) return;
  const std::int32_t p2 = nextQuad[1];
  const Point2D a = t.points[p] - t.points[p0];
  const Point2D b = t.points[p2] - t.points[p];
  const float la = engine::length(a);
  const float lb = engine::length(b);
  // An edge without length gets cosine 1, which avoids a division by zero and sends it to the
  // length test below, where it is dropped.
  const float cosine = la > 0.0f && lb > 0.0f ? (dot(a, b)) / (la * lb) : 1.0f;
  const Point3D P0 = vertexOf(node, p0), P = vertexOf(node, p), Q = vertexOf(node, q), P2 = vertexOf(node, p2);
  // A real corner gets its line from any viewpoint: edges (10, 0) and (0, 5) have cosine 0.
  if (cosine < kSmoothJoinCosine) {
    sets->bends.push_back(WireLine{P, Q, kPlainLineType});
    return;
  }
  if (!camera || la < kShortestEdge || lb < kShortestEdge) return;
  Point2D s0, sp, sq, s2;
  projectToScreen(*camera, frame, P0, &s0.x, &s0.y);
  projectToScreen(*camera, frame, P, &sp.x, &sp.y);
  projectToScreen(*camera, frame, Q, &sq.x, &sq.y);
  projectToScreen(*camera, frame, P2, &s2.x, &s2.y);
  const float c1 = engine::cross(sq - s0, sp - s0);
  const float c2 = engine::cross(sq - sp, s2 - sp);
  // On a smooth run the line is wanted only where the surface turns away from the eye. With P0 (0,
  // 0), P (1, 0) and Q (1, 1) on screen, P2 at (2, 0) gives equal signs and no line; P2 at (0.5,
  // 0) folds back, the signs differ and the line is drawn.
  if ((c1 < 0.0f) == (c2 < 0.0f)) return;
  Point3D side;
  // The side direction is at right angles to both the run of the outline and the thickness, so the
  // shift moves the line off the surface.
  engine::crossProduct3D(engine::normalizedCopy3D(P2 - P0), engine::normalizedCopy3D(Q - P), &side);
  const float shift = kSideShift * v;
  sets->bends.push_back(WireLine{Point3D{P.x + shift * side.x, P.y + shift * side.y, P.z - v + shift * side.z},
                                 Point3D{Q.x + shift * side.x, Q.y + shift * side.y, Q.z + v + shift * side.z},
                                 kPlainLineType});
}

void thickSets(const fold::FaceDisplayNode& node, const engine::Camera* camera, const engine::Frame3D* frame,
               float v, WireSets* sets) {
  const fold::FaceTessellation& t = *node.tessellation;
  const std::int32_t n = t.pointsPerLayer;
  std::int32_t firstEdge = -1;
  // Found before the main loops because the last outline edge wraps round to it in
  // nextOutlineEdge.
  for (std::int32_t i = 0; i < t.primitiveCount && firstEdge < 0; ++i)
    if (isOutlineEdge(t, i)) firstEdge = i;
  for (std::int32_t i = 0; i < t.primitiveCount; ++i) {
    if (!isOutlineEdge(t, i)) continue;
    const std::int32_t* quad = t.indices + t.primitives[i].firstIndex;
    sets->outline.push_back(WireLine{vertexOf(node, quad[0]), vertexOf(node, quad[1]), kPlainLineType});
    // The second layer repeats the points of the first, n further on: with 8 points a layer, edge
    // 3 to 4 has its twin at 11 to 12.
    sets->outline.push_back(WireLine{vertexOf(node, quad[0] + n), vertexOf(node, quad[1] + n), kPlainLineType});
  }
  for (std::int32_t i = 0; i < t.bendLineCount; ++i) {
    const fold::BendLine& bend = t.bendLines[i];
    sets->bends.push_back(WireLine{vertexOf(node, bend.start), vertexOf(node, bend.end), bend.lineType});
    sets->bends.push_back(WireLine{vertexOf(node, bend.start + n), vertexOf(node, bend.end + n), bend.lineType});
  }
  // Cross edges go into the bends set, so they are drawn with the bend lines' offset and colour
  // rule.
  for (std::int32_t i = 0; i < t.primitiveCount; ++i)
    if (isOutlineEdge(t, i)) addCrossEdge(node, i, firstEdge, camera, frame, v, sets);
}

}  // namespace

namespace {

bool removedFromOutline(std::int16_t type) {
  return type == 99 || type == 101 || type == 102;
}

void thinSets(const fold::SceneDesign* design, const fold::Face& face, bool showCreases, WireSets* sets) {
  // Splitting changes the list, so it works on a copy and the face keeps its outline as it was.
  engine::ItemListPtr copy = engine::copyItemListPtr(face.outline);
  // Each element is drawn as one straight line between its mapped ends, so on a curved face long
  // elements are cut into pieces to follow the curve.
  if (face.curved && fold::faceMappedByCurve(face)) fold::splitLongElements(kCurvedPieceLength, copy.get());
  for (const engine::Item* item = copy.get(); item; item = item->next) {
    if (removedFromOutline(item->typeCode)) continue;
    if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) continue;
    const Point2D s = engine::pathStart(*item);
    const Point2D e = engine::pathEnd(*item);
    WireLine line;
    line.type = item->typeCode;
    // A line is dropped when either end cannot be mapped, since half a line has no meaning.
    if (!fold::mapFacePoint(design, &face, s.x, s.y, &line.a, nullptr) ||
        !fold::mapFacePoint(design, &face, e.x, e.y, &line.b, nullptr))
      continue;
    sets->outline.push_back(line);
  }
  // With creases off, foldable lines stay in the outline set and are drawn like the rest of it.
  if (!showCreases || !sets->bends.empty()) return;
  std::vector<WireLine> kept;
  for (const WireLine& line : sets->outline) (engine::isFoldableLineType(line.type) ? sets->bends : kept).push_back(line);
  sets->outline.swap(kept);
}

// Normal drawing of one set, the colour set where the line type changes.
template <class ColourOf>
void drawSet(const std::vector<WireLine>& lines, const engine::Frame3D* frame, const engine::Camera* camera,
             float offset, ColourOf colourOf) {
  // The flag is needed because a first line of type 0 would otherwise match the start value and
  // get no colour.
  bool first = true;
  std::int16_t type = 0;
  for (const WireLine& line : lines) {
    if (first || line.type != type) setColour(colourOf(line.type));
    first = false;
    type = line.type;
    for (const Point3D& p : {line.a, line.b}) {
      const Point3D q = placed(p, frame, camera, offset);
      // The scene's z becomes OpenGL's y, and its y becomes minus z: (1, 2, 3) is sent as (1, 3,
      // -2).
      pal::addVertex(q.x, q.z, -q.y);
    }
  }
}

// Numbered paths of the edges picture: consecutive segments whose screen
// lines join form one path, drawn in the colour of its number.
class PathRecorder {
 public:
  // The line primitive is open for the recorder's whole life and closed by the destructor, so
  // OpenGL state must not be changed while a recorder exists. Colours and vertices are allowed.
  PathRecorder(fold::Scene3D& scene, const engine::Camera& camera) : scene_(scene), camera_(camera) {
    pal::beginLines();
  }
  ~PathRecorder() { pal::endPrimitive(); }
  PathRecorder(const PathRecorder&) = delete;
  PathRecorder& operator=(const PathRecorder&) = delete;

  // A segment of world points, its screen line of the type given.
  void add(const Point3D& a, const Point3D& b, std::int16_t screenType) {
    Point2D sa, sb;
    projectToScreen(camera_, nullptr, a, &sa.x, &sa.y);
    projectToScreen(camera_, nullptr, b, &sb.x, &sb.y);
    fold::EdgePathNode* node = newline3d();
    if (!node) return;
    node->start = a;
    node->end = b;
    // The node is complete before it is linked, so a failure here or in startPath frees it without
    // touching the scene's lists.
    node->screenLine = engine::makeLine(sa, sb);
    if (!node->screenLine) {
      delete node;
      return;
    }
    node->screenLine->typeCode = screenType;
    // Joining is judged on screen, so segments that are apart in depth can still continue a path.
    const bool joins = path_ && std::fabs(lastEnd_.x - sa.x) < kJoinTolerance &&
                       std::fabs(lastEnd_.y - sa.y) < kJoinTolerance;
    if (!joins && !startPath()) {
      engine::freeItem(&node->screenLine);
      delete node;
      return;
    }
    *tail_ = node;
    // Keeping the address of the last link lets nodes be appended in drawing order without walking
    // the path.
    tail_ = &node->next;
    ++path_->nodeCount;
    lastEnd_ = sb;
    pal::addVertex(a.x, a.z, -a.y);
    pal::addVertex(b.x, b.z, -b.y);
  }
  // The next segment starts a path of its own.
  void breakPath() { path_ = nullptr; }

 private:
  bool startPath() {
    fold::EdgePath* path = newpath();
    if (!path) {
      path_ = nullptr;
      return false;
    }
    // The number is taken only after the record exists, so a failed allocation uses none up. New
    // paths go to the front of the scene's list, which therefore runs from newest to oldest.
    path->number = scene_.edgePathCounter++;
    path->next = scene_.edgePaths;
    scene_.edgePaths = path;
    path_ = path;
    tail_ = &path->first;
    // The path's number is its colour: 300 is 0x12C, so red is 44, green 1 and blue 0. Only the
    // low 24 bits fit.
    setColour(static_cast<std::uint32_t>(path->number) & 0xFFFFFF);
    return true;
  }

  fold::Scene3D& scene_;
  const engine::Camera& camera_;
  fold::EdgePath* path_ = nullptr;
  fold::EdgePathNode** tail_ = nullptr;
  Point2D lastEnd_;
};

// Cut and mark lines become plain lines on screen; other types are kept unless all are asked to be
// plain.
std::int16_t screenTypeOf(std::int16_t type, bool plain) {
  return plain || type == kCutLineType || type == kMarkLineType ? kPlainLineType : type;
}

void recordSet(PathRecorder& paths, const std::vector<WireLine>& lines, const engine::Frame3D* frame,
               const engine::Camera& camera, float offset, bool plain) {
  for (const WireLine& line : lines)
    paths.add(placed(line.a, frame, &camera, offset), placed(line.b, frame, &camera, offset),
              screenTypeOf(line.type, plain));
  // Keeps the next set from continuing this set's last path where their ends happen to meet.
  paths.breakPath();
}

}  // namespace

std::uint32_t lineColorInView(const engine::EngineView* view, std::int16_t /*lineType*/) {
  const std::uint32_t pen = kBlack;
  // Only an exactly black background switches the lines to white; on any other they stay black.
  if (view && view->view3d.camera.backgroundColour == pen) return pen == kBlack ? kWhite : kBlack;
  return pen;
}

WireSets faceWireLines(const fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
                       const fold::Face* face, const engine::Frame3D* frame) {
  WireSets sets;
  if (!design || !face) return sets;
  // Grows with the distance, so the shift keeps about the same size on screen: a field of view of
  // 0.5 at distance 1,000 gives 0.3.
  const float v = camera ? camera->fieldOfView * kEdgeOffsetPerRadian * camera->distance : 0.0f;
  const bool thick = scene.thickMode && design->caliper > kThickCaliper;
  const fold::FaceDisplayNode* node = face->displayNode;
  // A thick face that has no tessellation or vertices yet gives empty sets; it does not fall back
  // to the thin outline.
  if (thick && node && node->tessellation && node->vertices)
    thickSets(*node, camera, frame, v, &sets);
  else if (!thick)
    thinSets(design, *face, scene.showCreases != 0, &sets);
  return sets;
}

void drawWireFrameFace(fold::Scene3D& scene, const engine::EngineView* view, const engine::Camera* camera,
                       const fold::SceneDesign* design, const fold::Face* face, const engine::Frame3D* frame,
                       bool highlight) {
  if (!view || !design || !face) return;
  const float d = camera ? camera->fieldOfView * kEdgeOffsetPerRadian : 0.0f;
  // Bend lines are moved slightly further toward the eye than the outline: with a field of view of
  // 0.5 the offsets are 0.0005 and 0.0003.
  const float u = camera ? kBendOffsetExtra + d : 0.0f;
  // Lighting and textures would alter the line colours, and in the edges picture the colour
  // carries the path's number. Both are switched on again at the end, whatever they were before.
  pal::enableLighting(false);
  pal::enableTexturing(false);
  pal::enableDepthTest(true);
  const bool thick = scene.thickMode && design->caliper > kThickCaliper;
  const WireSets sets = faceWireLines(scene, camera, design, face, frame);
  if (!scene.makingEdgesBitmap) {
    pal::enableColorMaterial(true);
    pal::setLineWidth(1.0f);
    pal::beginLines();
    // The highlight shows only during the mate preview, and then it wins over the grey of a
    // ghosted design.
    const bool lit = highlight && scene.matePreviewOn;
    drawSet(sets.outline, frame, camera, d, [&](std::int16_t) {
      return lit ? kMagenta : design->ghosted ? kGhostGrey : kBlack;
    });
    drawSet(sets.bends, frame, camera, u, [&](std::int16_t type) {
      return lit ? kMagenta : design->ghosted ? kGhostGrey : lineColorInView(view, type);
    });
    pal::endPrimitive();
  } else if (camera) {
    const bool plain = !thick && !scene.showCreases;
    // Lives only in this block, so its primitive is closed before lighting and textures are
    // switched back on.
    PathRecorder paths(scene, *camera);
    // The order decides the numbering: with creases shown the bends get the lower path numbers,
    // otherwise the outline does.
    if (scene.showCreases) {
      recordSet(paths, sets.bends, frame, *camera, u, plain);
      recordSet(paths, sets.outline, frame, *camera, d, plain);
    } else {
      recordSet(paths, sets.outline, frame, *camera, d, plain);
      recordSet(paths, sets.bends, frame, *camera, u, plain);
    }
  }
  pal::enableLighting(true);
  pal::enableTexturing(true);
}

namespace {

// The signed area of the polygon's projection with y up: above 0 when it
// faces the eye.
float screenArea(const fold::Mesh& mesh, std::int32_t p, const engine::Frame3D* frame,
                 const engine::Camera& camera) {
  double area = 0.0;
  const std::int32_t first = mesh.polygonStarts[p];
  const std::int32_t end = mesh.polygonStarts[p + 1];
  Point2D previous;
  Point2D start;
  for (std::int32_t i = first; i < end; ++i) {
    const float* v = mesh.vertices + 3 * static_cast<size_t>(mesh.indices[i]);
    Point2D s;
    projectToScreen(camera, frame, {v[0], v[1], v[2]}, &s.x, &s.y);
    // Screen y runs downward, so it is negated to make a counterclockwise polygon's area positive.
    s.y = -s.y;
    if (i == first)
      start = s;
    else
      area += double(previous.x) * s.y - double(s.x) * previous.y;
    previous = s;
  }
  if (end - first > 2) area += double(previous.x) * start.y - double(start.x) * previous.y;
  return static_cast<float>(area / 2.0);
}

Point3D turnedNormal(const fold::Mesh& mesh, std::int32_t p, const engine::Frame3D* frame) {
  Point3D n;
  polygonNormal(mesh, mesh.polygonStarts[p], mesh.polygonStarts[p + 1], &n);
  if (!frame) return n;
  // Only the rotation applies, since moving a polygon does not change its normal.
  return n * frame->rotation;
}

void meshEdges(PathRecorder& paths, const fold::Mesh& mesh, const engine::Frame3D* frame,
               const engine::Camera& camera, float offset, int mode) {
  if (!mesh.vertices || !mesh.indices || !mesh.polygonStarts) return;
  // Maps each directed edge to its polygon. Where neighbours are wound the same way, the one
  // across edge a to b holds it as b to a, so a single lookup finds it.
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> owner;
  for (std::int32_t p = 0; p < mesh.polygonCount; ++p) {
    const std::int32_t first = mesh.polygonStarts[p];
    const std::int32_t end = mesh.polygonStarts[p + 1];
    for (std::int32_t i = first; i < end; ++i)
      owner[{mesh.indices[i], mesh.indices[i + 1 < end ? i + 1 : first]}] = p;
  }
  // Computed for all polygons beforehand, because the edge loop also asks for the areas of
  // neighbours that come later.
  std::vector<float> areas(static_cast<size_t>(mesh.polygonCount));
  for (std::int32_t p = 0; p < mesh.polygonCount; ++p) areas[size_t(p)] = screenArea(mesh, p, frame, camera);
  for (std::int32_t p = 0; p < mesh.polygonCount; ++p) {
    // Mode 1 takes the edges of all polygons; other modes leave out those that face away or are
    // seen edge-on.
    if (mode != 1 && areas[size_t(p)] <= 0.0f) continue;
    const std::int32_t first = mesh.polygonStarts[p];
    const std::int32_t end = mesh.polygonStarts[p + 1];
    for (std::int32_t i = first; i < end; ++i) {
      const std::int32_t a = mesh.indices[i];
      const std::int32_t b = mesh.indices[i + 1 < end ? i + 1 : first];
      if (mode != 1) {
        const auto neighbour = owner.find({b, a});
        // Leaves out an edge inside a smooth visible surface. Two triangles of a flat side have
        // normals with product 1 and lose their common edge; two sides of a cube have 0 and keep
        // it. An edge without a neighbour, or next to a polygon that faces away, is kept as part
        // of the silhouette.
        if (neighbour != owner.end() && areas[size_t(neighbour->second)] > 0.0f &&
            engine::dotProduct3D(turnedNormal(mesh, p, frame), turnedNormal(mesh, neighbour->second, frame)) >=
                kSharpEdgeDot)
          continue;
      }
      const float* va = mesh.vertices + 3 * static_cast<size_t>(a);
      const float* vb = mesh.vertices + 3 * static_cast<size_t>(b);
      paths.add(placed({va[0], va[1], va[2]}, frame, &camera, offset), placed({vb[0], vb[1], vb[2]}, frame, &camera,
                                                                              offset),
                kMarkLineType);
    }
  }
}

}  // namespace

void drawWireFrameSolidEdges(fold::Scene3D& scene, const engine::Camera* camera, const fold::SceneDesign* design,
                             const engine::Frame3D* frame, int mode) {
  const fold::SolidModel* model = design ? fold::getDesignModel(design) : nullptr;
  // Solid edges are drawn only for the edges picture. The test comes before the recorder is made,
  // so an early return opens no primitive.
  if (!scene.makingEdgesBitmap || !camera || !model) return;
  const float offset = camera->fieldOfView * kEdgeOffsetPerRadian;
  // One recorder serves all the meshes, so a path may run on from one mesh into the next where
  // their screen ends meet.
  PathRecorder paths(scene, *camera);
  for (const fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
    meshEdges(paths, *mesh, frame, *camera, offset, mode);
}

}  // namespace render
