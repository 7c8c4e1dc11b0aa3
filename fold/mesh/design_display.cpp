/*
 * Joins the faces of a design into data that can be drawn as one: index tables held in a texture
 * set, which a source design shares with its copies, and display nodes with the vertices and
 * normals of one fold state. The set comes first, because its counts size the node's arrays.
 * Tables and vertices are made in separate passes that walk the faces in the same list order, so
 * their running offsets must advance by the same amounts. The edge band, a profile swept along
 * runs of edge lines, follows the same scheme with its own count.
 */
#include "fold/mesh/design_display.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/mesh/edge_strips.h"
#include "fold/mesh/face_display.h"
#include "fold/mesh/side_walls.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

const engine::LineItem* lineOf(const engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(item) : nullptr;
}
void put3(float* at, const Point3D& p) {
  at[0] = p.x;
  at[1] = p.y;
  at[2] = p.z;
}

// The inverse of the base face's frame (the identity without faces).
engine::Frame3D inverseBaseFrame(SceneDesign* design) {
  engine::Frame3D inverse;
  // The face the design points to goes first; its number is used only when that pointer is not
  // set.
  Face* base = design->baseFace ? design->baseFace : getNthFace(design->faces, design->baseFaceNumber);
  if (base) engine::invertTransform3D(base->frame, &inverse);
  return inverse;
}

// The edge profile as the band draws it: one point per profile item's start
// and one more where an item's end is a point of its own (marker 1), each
// with the profile's normal there.
struct ProfilePoint {
  Point2D at;
  Point2D normal;
};
// With three lines of which the second has marker 1, points holds four entries and itemStart is 0,
// 1, 3. The point after an item's start is therefore that item's end, whether it is a point of its
// own or the next item's start.
struct Profile {
  std::vector<ProfilePoint> points;
  std::vector<int32_t> itemStart;  // the point of each item's start
  std::vector<Point2D> starts;     // the cap polygon
};

Profile readProfile(const engine::Item* list) {
  Profile profile;
  for (const engine::Item* item = list; item; item = item->next) {
    const engine::LineItem* line = lineOf(item);
    if (!line) continue;
    const engine::SegmentGeom& g = line->geometry;
    Point2D n{};
    engine::segmentNormalAt(g, g.start, n);
    profile.itemStart.push_back(static_cast<int32_t>(profile.points.size()));
    profile.starts.push_back(g.start);
    profile.points.push_back({g.start, n});
    // The extra point lies at the item's end with this item's normal, while the next item's start
    // brings its own. Keeping the two apart lets the shading break at a corner instead of running
    // round it.
    if (line->marker == 1) {
      engine::segmentNormalAt(g, g.end, n);
      profile.points.push_back({g.end, n});
    }
  }
  return profile;
}

// The board's edge profile: held by the source design (a copy's master
// when it has no source link yet).
const engine::Item* edgeProfileOf(const SceneDesign* design) {
  if (!design) return nullptr;
  if (design->edgeProfile) return design->edgeProfile;
  if (design->sourceDesign && design->sourceDesign->edgeProfile) return design->sourceDesign->edgeProfile;
  return design->masterDesign ? design->masterDesign->edgeProfile : nullptr;
}

// Frees the whole list of runs, so the early returns of the band functions need no clean-up of
// their own.
struct ChainDeleter {
  void operator()(engine::Chain* c) const { engine::freeChainList(c); }
};
using Runs = std::unique_ptr<engine::Chain, ChainDeleter>;

// An empty result covers a missing design, face, profile or service alike, so the callers test
// only for null. The runs are collected anew on each call and belong to the caller.
Runs edgeBandRuns(const SceneDesign* design, const Face* face, const DesignDisplayServices& services) {
  if (!design || !face || !edgeProfileOf(design) || !services.collectEdgeBandRuns) return Runs();
  return Runs(services.collectEdgeBandRuns(design, face, kEdgeBandCornerCosine));
}

// The pointers lead into the run's own items, so the run must outlive the vector. Items that are
// not lines are dropped here, which keeps the line count the same for counting, vertices and
// triangles.
std::vector<const engine::LineItem*> runLines(const engine::Chain& run) {
  std::vector<const engine::LineItem*> lines;
  for (const engine::Item* i = run.items; i; i = i->next)
    if (const engine::LineItem* l = lineOf(i)) lines.push_back(l);
  return lines;
}

// The vertices of one run: a profile section at every line's start and at
// the last line's end, then the two caps.
int32_t runVertexCount(size_t lines, const Profile& profile) {
  if (lines == 0 || profile.itemStart.empty()) return 0;
  const size_t c = profile.points.size();
  // Four lines with a profile of three items and four points give 5 x 4 + 2 x 3 = 26 vertices. The
  // vertex and triangle makers both rely on this layout, so a change here must be made in all
  // three places.
  return static_cast<int32_t>((lines + 1) * c + 2 * profile.itemStart.size());
}

// One section of the band: the edge point, the outward direction u and the
// face normal n, in the base face's frame.
struct Section {
  Point3D at;
  // out and up are the axes along which a profile point's x and y are laid off.
  Point3D out;
  Point3D up;
};

Point3D faceToWorld(const SceneDesign* design, const Face* face, Point2D p, Point3D* normal) {
  Point3D world;
  Point3D n{0.0f, 0.0f, 1.0f};
  // When the mapping gives no position, the face's own frame places the point and its normal
  // instead.
  if (!mapFacePointToWorld(design, face, p, &world, &n)) {
    engine::transformPoint2DTo3D(p, face->frame, &world);
    engine::transformVector3D(Point3D{0.0f, 0.0f, 1.0f}, face->frame, &n);
  }
  if (normal) *normal = n;
  return world;
}

Section sectionAt(const SceneDesign* design, const Face* face, Point2D p, Point2D normal,
                  const engine::Frame3D& inverseBase) {
  Point3D n;
  const Point3D at = faceToWorld(design, face, p, &n);
  // The outward direction is found by placing a second point one normal further in and taking the
  // difference in space, so it follows the mapping of the face there. On a flat face in the
  // identity frame, p (2, 0) with normal (1, 0) gives inside (1, 0) and the direction (1, 0, 0).
  const Point3D inside = faceToWorld(design, face, p - normal, nullptr);
  Section s;
  engine::transformPoint3D(at, inverseBase, &s.at);
  engine::transformVector3D(engine::normalized(at - inside, 0.0f), inverseBase, &s.out);
  engine::transformVector3D(engine::normalized(n, 0.0f), inverseBase, &s.up);
  return s;
}

// The edge normal at the start of line i of a run: averaged with the
// previous line's at a smooth joint (the previous line's marker 0).
Point2D jointNormal(const std::vector<const engine::LineItem*>& lines, size_t i) {
  Point2D n{};
  engine::segmentNormalAt(lines[i]->geometry, lines[i]->geometry.start, n);
  // At a smooth joint the two lines share one section, so a single normal has to serve both: (1,
  // 0) and (0, 1) give about (0.707, 0.707). The first line of a run has no previous line here and
  // keeps its own normal.
  if (i > 0 && lines[i - 1]->marker == 0) {
    Point2D m{};
    engine::segmentNormalAt(lines[i - 1]->geometry, lines[i - 1]->geometry.end, m);
    n = engine::normalized(n + m, 0.0f);
  }
  return n;
}

}  // namespace

// Tells how many vertices makeEdgeBandVertices will write for the face, so a caller can check its
// room before writing.
int32_t edgeBandVertexCount(const SceneDesign* design, const Face* face, const DesignDisplayServices& services) {
  Runs runs = edgeBandRuns(design, face, services);
  if (!runs) return 0;
  const Profile profile = readProfile(edgeProfileOf(design));
  int32_t count = 0;
  for (const engine::Chain* run = runs.get(); run; run = run->next)
    count += runVertexCount(runLines(*run).size(), profile);
  return count;
}

// Writes run after run: the sections from start to end, then the start cap, then the end cap. The
// caller provides room for edgeBandVertexCount vertices and normals, and in capPoints for two
// points per profile line; capPoints is working space that each run overwrites.
int32_t makeEdgeBandVertices(const SceneDesign* design, const Face* face, const engine::Frame3D& inverseBase,
                             float* vertices, float* normals, Point3D* capPoints,
                             const DesignDisplayServices& services) {
  Runs runs = edgeBandRuns(design, face, services);
  if (!runs) return 0;
  const Profile profile = readProfile(edgeProfileOf(design));
  const size_t items = profile.itemStart.size();
  int32_t written = 0;
  auto emit = [&](const Point3D& p, const Point3D& n) {
    put3(vertices + 3 * written, p);
    put3(normals + 3 * written, n);
    ++written;
  };
  for (const engine::Chain* run = runs.get(); run; run = run->next) {
    const std::vector<const engine::LineItem*> lines = runLines(*run);
    if (runVertexCount(lines.size(), profile) == 0) continue;
    Point3D startCap{};
    Point3D endCap{};
    // One pass more than there are lines: the extra one makes the closing section from the end of
    // the last line.
    for (size_t s = 0; s <= lines.size(); ++s) {
      const bool last = s == lines.size();
      Point2D at = last ? lines[s - 1]->geometry.end : lines[s]->geometry.start;
      Point2D n{};
      if (last)
        engine::segmentNormalAt(lines[s - 1]->geometry, at, n);
      else
        n = jointNormal(lines, s);
      const Section sec = sectionAt(design, face, at, n, inverseBase);
      // The two cross products are taken in opposite order, so the caps get opposite normals, in
      // keeping with the reversed corner order of the end cap's triangles.
      if (s == 0) startCap = cross(sec.up, sec.out);
      if (last) endCap = cross(sec.out, sec.up);
      size_t item = 0;
      for (size_t k = 0; k < profile.points.size(); ++k) {
        const ProfilePoint& q = profile.points[k];
        // A profile point (0.5, 0.2) at edge point (10, 0, 0), with out (1, 0, 0) and up (0, 0,
        // 1), lands at (10.5, 0, 0.2).
        const Point3D v{sec.at.x + q.at.x * sec.out.x + q.at.y * sec.up.x,
                        sec.at.y + q.at.x * sec.out.y + q.at.y * sec.up.y,
                        sec.at.z + q.at.x * sec.out.z + q.at.y * sec.up.z};
        const Point3D nv = engine::normalized(Point3D{q.normal.x * sec.out.x + q.normal.y * sec.up.x,
                                                      q.normal.x * sec.out.y + q.normal.y * sec.up.y,
                                                      q.normal.x * sec.out.z + q.normal.y * sec.up.z},
                                              0.0f);
        emit(v, nv);
        // itemStart rises with k, so one counter is enough to pick out the item starts. The extra
        // end points of marked items are passed over, as the cap polygon has one corner per item.
        if (item < items && profile.itemStart[item] == static_cast<int32_t>(k)) {
          if (s == 0) capPoints[item] = v;
          if (last) capPoints[items + item] = v;
          ++item;
        }
      }
    }
    // The cap corners are written a second time because they need the cap's flat normal, while the
    // same positions in the sections carry the profile's normals.
    for (size_t k = 0; k < items; ++k) emit(capPoints[k], engine::normalized(startCap, 0.0f));
    for (size_t k = 0; k < items; ++k) emit(capPoints[items + k], engine::normalized(endCap, 0.0f));
  }
  return written;
}

// Appends the indices for the vertices makeEdgeBandVertices writes. runningVertexCount holds the
// vertices of the runs before and is moved on past each run, so calls for several faces can fill
// one list.
int32_t makeEdgeBandTriangles(const SceneDesign* design, const Face* face, std::vector<TriangleTriple>* triangles,
                              int32_t* runningVertexCount, const DesignDisplayServices& services) {
  Runs runs = edgeBandRuns(design, face, services);
  if (!runs) return 0;
  const Profile profile = readProfile(edgeProfileOf(design));
  const int32_t c = static_cast<int32_t>(profile.points.size());
  const int32_t items = static_cast<int32_t>(profile.itemStart.size());
  std::vector<TriangleIndices> cap;
  // The polygon is split once and its indices serve both caps of each run, since cap vertices
  // follow the order of the profile items. With fewer than three items there are no cap triangles,
  // though the cap vertices are still counted.
  if (items >= 3) cap = triangulatePolygon(profile.starts.data(), items, 0);
  const size_t before = triangles->size();
  for (const engine::Chain* run = runs.get(); run; run = run->next) {
    const int32_t lines = static_cast<int32_t>(runLines(*run).size());
    const int32_t count = runVertexCount(static_cast<size_t>(lines), profile);
    if (count == 0) continue;
    const int32_t base = *runningVertexCount;
    for (int32_t s = 0; s < lines; ++s)
      for (int32_t j = 0; j < items; ++j) {
        const int32_t k = base + s * c + profile.itemStart[j];
        // The next point round the section, with the last one joining back to the first to close
        // the profile. With four points and item starts 0, 1, 3, the third item runs from 3 to (3
        // + 1) % 4 = 0; a marked last item ends at its own point and needs no wrap.
        const int32_t m = base + s * c + (profile.itemStart[j] + 1) % c;
        triangles->push_back({k, k + c, m});
        triangles->push_back({k + c, m + c, m});
      }
    const int32_t startCap = base + (lines + 1) * c;
    const int32_t endCap = startCap + items;
    for (const TriangleIndices& t : cap) triangles->push_back({startCap + t[0], startCap + t[1], startCap + t[2]});
    for (const TriangleIndices& t : cap) triangles->push_back({endCap + t[2], endCap + t[1], endCap + t[0]});
    *runningVertexCount += count;
  }
  return static_cast<int32_t>(triangles->size() - before);
}

namespace {

// The edge-band triangles of all faces joined into the set's band record
// (one running vertex count); no record when nothing was made.
void joinEdgeBandTriangles(SceneDesign* design, TextureSet* set, const DesignDisplayServices& services) {
  // The old band is dropped first, so a design that no longer yields one is not left with outdated
  // triangles.
  set->edgeBand.reset();
  set->hasEdgeBand = 0;
  const engine::Item* profile = edgeProfileOf(design);
  if (!profile) return;
  auto band = std::make_unique<EdgeBand>();
  int32_t running = 0;
  for (const Face* f = design->faces; f; f = f->nextFace)
    makeEdgeBandTriangles(design, f, &band->triangles, &running, services);
  if (running <= 0) return;
  band->vertexCount = running;
  const SceneDesign* owner = design->edgeProfile ? design : design->sourceDesign ? design->sourceDesign
                                                                                 : design->masterDesign;
  band->designValue = owner ? owner->edgeBandValue : design->edgeBandValue;
  set->edgeBand = std::move(band);
  set->hasEdgeBand = 1;
}

}  // namespace

int makeDesignTextureSet(SceneDesign* designs, SceneDesign* design, const FaceNodeOptions& options,
                         const DesignDisplayServices& services) {
  if (!design->textures) {
    SceneDesign* source = design->sourceDesign;
    // A copy takes over the pointer to its source's set and builds nothing, so both then refer to
    // the same tables. A design that already has a set gets that one filled again.
    if (source && source != design && source->textures) {
      design->textures = source->textures;
      return 0;
    }
    design->textures = new TextureSet();
  }
  TextureSet& set = *design->textures;
  // Face nodes and side-wall tables are made before the counting, which reads each face's
  // tessellation and its edge points and segments.
  for (Face* f = design->faces; f; f = f->nextFace) makeFaceDisplayNode(designs, design, f, options, kFaceNodeHighlight);
  buildSideWallTables(nullptr, design);

  // A first pass adds up the sizes so the tables can be allotted in one go; the second fills them.
  // Points are counted for one layer only, since top and bottom triangles index separate vertex
  // arrays.
  size_t triangles = 0, segments = 0;
  uint32_t points = 0, edgePoints = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) {
    const FaceTessellation* t = f->tessellation;
    if (!t) continue;
    triangles += size_t(t->triangleCount);
    segments += size_t(t->edgeSegmentCount);
    points += uint32_t(t->pointsPerLayer);
    edgePoints += uint32_t(t->edgeTexturePointCount);
  }
  set.vertexCount = points;
  set.edgeVertexCount = edgePoints;
  set.topTriangles.assign(triangles, TriangleTriple{});
  set.bottomTriangles.assign(triangles, TriangleTriple{});
  set.edgeTriangles.assign(2 * segments, TriangleTriple{});

  int32_t base = 0, edgeBase = 0;
  size_t top = 0, bottom = 0, edge = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) {
    const FaceTessellation* t = f->tessellation;
    if (!t) continue;
    const int32_t n = t->pointsPerLayer;
    // A thin face's bottom triangles use the first surface's vertices.
    const int32_t second = t->vertexCount > n ? n : 0;
    for (int32_t p = 0; p < t->primitiveCount; ++p) {
      const FacePrimitive& prim = t->primitives[p];
      // Other primitives, such as the edge quads, are left out; the sides are drawn from the edge
      // segments further down.
      if (prim.kind != kTopTriangle && prim.kind != kBottomTriangle) continue;
      const int32_t* k = t->indices + prim.firstIndex;
      if (prim.kind == kTopTriangle) {
        indexCheck(int64_t(top), int64_t(set.topTriangles.size()), "pouttris");
        set.topTriangles[top++] = {k[0] + base, k[1] + base, k[2] + base};
      } else {
        indexCheck(int64_t(bottom), int64_t(set.bottomTriangles.size()), "pouttris");
        // Bottom indices are brought back to the range of one layer. With 100 points per layer and
        // base 250, index 103 of a thick face becomes 103 - 100 + 250 = 253, and index 3 of a thin
        // face gives 253 as well.
        set.bottomTriangles[bottom++] = {k[0] - second + base, k[1] - second + base, k[2] - second + base};
      }
    }
    const int32_t e = edgeBase;
    const int32_t fc = t->edgeTexturePointCount;
    for (int32_t s = 0; s < t->edgeSegmentCount; ++s) {
      const int32_t g = t->edgeSegments[s].first;
      const int32_t h = t->edgeSegments[s].second;
      // A face's strip points stand in two rows of fc each, and a segment spans a quad between the
      // rows. With e 20, fc 6 and segment 1 to 2 the triangles are 21, 22, 27 and 28, 27, 22.
      set.edgeTriangles[edge++] = {e + g, e + h, e + fc + g};
      set.edgeTriangles[edge++] = {e + fc + h, e + fc + g, e + h};
    }
    // These steps must match those of base and strip in fillDesignNode, or the triangles would
    // point at another face's vertices.
    base += n;
    edgeBase += 2 * fc;
  }

  joinEdgeBandTriangles(design, &set, services);
  return services.makeTextures ? services.makeTextures(design) : 0;
}

namespace {

// A node being made holds nothing of the renderer's yet.
struct DesignNodeDeleter {
  void operator()(DesignDisplayNode* node) const { freeDesignDisplayNode(DisplayReleaseServices{}, &node); }
};

// Every face's vertices and normals brought into the base face's frame,
// then the side-wall strips.
void fillDesignNode(DesignDisplayNode* node, SceneDesign* designs, SceneDesign* design,
                    const FaceNodeOptions& options) {
  const engine::Frame3D inverse = inverseBaseFrame(design);
  const int32_t total = node->vertexCount;
  const int32_t stripTotal = node->stripCount;
  int32_t base = 0, strip = 0;
  for (Face* f = design->faces; f; f = f->nextFace) {
    FaceDisplayNode* faceNode = makeFaceDisplayNode(designs, design, f, options, kFaceNodeHighlight);
    const FaceTessellation& t = *faceNode->tessellation;
    const int32_t n = t.pointsPerLayer;
    // The room was counted on the faces of the source design, while the points come from this
    // design's faces. The check comes before the writing, so a face that does not fit stops here.
    foldCheck(base + n > total, "prefpoints");
    engine::Frame3D m;
    engine::composeTransforms3D(f->frame, inverse, &m);
    const bool thick = t.vertexCount > n;
    for (int32_t i = 0; i < n; ++i) {
      for (int layer = 0; layer < (node->secondVertices ? 2 : 1); ++layer) {
        // A thin face has only one layer, so its points are repeated in the second arrays. That
        // keeps the two arrays index for index alike, as the bottom triangles expect.
        const int32_t from = layer == 1 && thick ? n + i : i;
        Point3D p{faceNode->vertices[3 * from], faceNode->vertices[3 * from + 1], faceNode->vertices[3 * from + 2]};
        Point3D v{faceNode->normals[3 * from], faceNode->normals[3 * from + 1], faceNode->normals[3 * from + 2]};
        engine::transformPoint3D(p, m, &p);
        engine::transformVector3D(v, m, &v);
        put3((layer ? node->secondVertices : node->vertices) + 3 * (base + i), p);
        put3((layer ? node->secondNormals : node->normals) + 3 * (base + i), v);
      }
    }
    const int32_t fc = t.edgeTexturePointCount;
    if (fc > 0 && node->stripVertices) {
      // A face's strip takes two rows of fc points, the layout the edge triangles were numbered
      // for.
      foldCheck(strip + 2 * fc > stripTotal, "prefstrip");
      makeFaceEdgeStrip(f, faceNode, node->vertices + 3 * base, node->secondVertices + 3 * base, &m,
                        node->stripVertices + 3 * strip, node->stripNormals + 3 * strip);
    }
    strip += 2 * fc;
    base += n;
  }
}

// The edge band's vertices, face after face.
void fillEdgeBand(DesignDisplayNode* node, SceneDesign* design, const TextureSet& set,
                  const DesignDisplayServices& services) {
  const int32_t total = set.edgeBand->vertexCount;
  node->bandVertices = newArray<float>(3 * size_t(total));
  node->bandNormals = newArray<float>(3 * size_t(total));
  node->bandCount = total;
  const engine::Frame3D inverse = inverseBaseFrame(design);
  size_t profileItems = 0;
  for (const engine::Item* i = edgeProfileOf(design); i; i = i->next) profileItems += lineOf(i) ? 1 : 0;
  // Room for the start and end caps of one run; it counts only line items, as readProfile does.
  std::vector<Point3D> caps(2 * profileItems);
  int32_t at = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) {
    const int32_t count = edgeBandVertexCount(design, f, services);
    // The total comes from the joined triangles, but the runs are collected again for this design,
    // so each face is checked before its vertices are written.
    foldCheck(at + count > total, "prefband");
    at += makeEdgeBandVertices(design, f, inverse, node->bandVertices + 3 * at, node->bandNormals + 3 * at,
                               caps.data(), services);
  }
  node->hasEdgeBand = 1;
}

}  // namespace

// Looks for a node in three steps: the design's own, then one of the source's nodes with the same
// fold state, and only then a new one. A design without a source and without a node gets null.
DesignDisplayNode* getDesignDisplayNode(SceneDesign* designs, SceneDesign* design, const FaceNodeOptions& options,
                                        const DesignDisplayServices& services) {
  if (design->displayNode) return design->displayNode;
  SceneDesign* source = design->sourceDesign;
  if (!source) return nullptr;
  // An empty triangle table is taken to mean that the set has not been filled yet. Otherwise only
  // the source's side-wall tables are made again.
  if (!source->textures || source->textures->topTriangles.empty()) {
    makeDesignTextureSet(designs, source, options, services);
  } else {
    buildSideWallTables(nullptr, source);
  }
  TextureSet& set = *source->textures;
  if (!design->textures) design->textures = source->textures;

  for (DesignDisplayNode* node = source->displayNodes; node; node = node->next) {
    if (!sameFoldState(node->design, design)) continue;
    // A node in the list must already have its vertices before another design may share it.
    foldCheck(!node->vertices, "prefcartona");
    design->displayNode = node;
    // One count per design using the node, so a shared node is not taken for unused while another
    // design still points to it.
    ++node->referenceCount;
    return node;
  }

  std::unique_ptr<DesignDisplayNode, DesignNodeDeleter> node(newDesignDisplayNode());
  node->sourceDesign = source;
  node->design = design;
  node->textures = &set;
  node->vertexCount = static_cast<int32_t>(set.vertexCount);
  node->vertices = newArray<float>(3 * size_t(set.vertexCount));
  node->normals = newArray<float>(3 * size_t(set.vertexCount));
  // Second layer and strips come together: fillDesignNode tests each pointer before use and passes
  // the second vertices on when it makes a strip.
  if (set.edgeVertexCount > 0) {
    node->secondCount = node->vertexCount;
    node->secondVertices = newArray<float>(3 * size_t(set.vertexCount));
    node->secondNormals = newArray<float>(3 * size_t(set.vertexCount));
    node->stripCount = static_cast<int32_t>(2 * set.edgeVertexCount + 2);
    node->stripVertices = newArray<float>(3 * size_t(node->stripCount));
    node->stripNormals = newArray<float>(3 * size_t(node->stripCount));
  }
  fillDesignNode(node.get(), designs, design, options);
  if (set.hasEdgeBand && set.edgeBand) fillEdgeBand(node.get(), design, set, services);
  node->referenceCount = 1;
  node->next = source->displayNodes;
  // The node joins the source's list only once it is filled, so the search above cannot meet a
  // half-made one. Until release it belongs to the local pointer, which frees it if the function
  // is left early.
  source->displayNodes = node.get();
  design->displayNode = node.release();
  return design->displayNode;
}

// Does nothing for a design without a source. The resulting node is not returned but stays in the
// design's displayNode.
void makeCopyDisplayNodes(SceneDesign* designs, SceneDesign* design, const FaceNodeOptions& options,
                          const DesignDisplayServices& services) {
  if (!design || !design->sourceDesign) return;
  for (Face* f = design->faces; f; f = f->nextFace) makeFaceDisplayNode(designs, design, f, options, kFaceNodeHighlight);
  buildSideWallTables(nullptr, design->sourceDesign);
  getDesignDisplayNode(designs, design, options, services);
}

// Adds only what is lacking: the triangles if the set has no band, the vertices if the node has
// none. The order matters, since fillEdgeBand takes its size from the set's band. The result tells
// whether the node has a band afterwards, including one made earlier.
bool makeDesignEdgeBand(SceneDesign* design, TextureSet* set, DesignDisplayNode* node,
                        const DesignDisplayServices& services) {
  if (!design || !set || !node || !edgeProfileOf(design)) return false;
  if (!set->edgeBand) joinEdgeBandTriangles(design, set, services);
  if (set->hasEdgeBand && set->edgeBand && !node->bandVertices) fillEdgeBand(node, design, *set, services);
  return node->hasEdgeBand != 0;
}

}  // namespace fold
