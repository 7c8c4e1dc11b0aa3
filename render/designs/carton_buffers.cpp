/*
 * Gathers the geometry of a design's faces into plain arrays, uploads what the design still lacks
 * as vertex buffers, index buffers and textures, and later releases them. makeCartonVertexBuffers
 * drives it: side-wall tables first, then cartonGeometry, then ensureTextureSet, then the outside,
 * inside, board edges and edge band. Vertex buffers hang on the design's own display node, while
 * index buffers sit in the texture set shared through the master, so copies must keep the same
 * vertex order. Existing handles are kept, so a repeated call fills only gaps. A vertex buffer
 * that runs out of memory stops the parts after it.
 */
#include "render/designs/carton_buffers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/mesh/design_display.h"
#include "fold/mesh/edge_strips.h"
#include "fold/mesh/side_walls.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/texture_set.h"
#include "fold/strips/edge_band_runs.h"
#include "pal/gl/gl_buffers.h"
#include "render/designs/display_buffers.h"
#include "render/designs/edge_pass.h"
#include "render/pictures/face_pictures.h"
#include "render/pictures/side_pictures.h"
#include "render/state/render_state.h"
#include "render/textures/texture_coords.h"
#include "render/textures/texture_makers.h"
#include "render/textures/texture_sizes.h"
#include "render/textures/textures.h"

namespace render {

namespace {

using Triangles = std::vector<pal::TriangleRecord>;

pal::TriangleRecord record(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  pal::TriangleRecord t;
  t.vertices[0] = a;
  t.vertices[1] = b;
  t.vertices[2] = c;
  return t;
}

// The faces' geometry in the design's frame.
struct CartonGeometry {
  std::vector<float> frontPositions, frontNormals, backPositions, backNormals, edgePositions, edgeNormals;
  Triangles front, back, edge;
  std::uint32_t vertexCount = 0;      // of one side
  std::uint32_t edgeVertexCount = 0;  // of one edge surface
  bool separateBack = true;           // every face has its second surface
};

void push(std::vector<float>& to, const engine::Point3D& p) { to.insert(to.end(), {p.x, p.y, p.z}); }

// Walks the faces twice, because separateBack must be settled for the whole design before the
// first back vertex is pushed. A face missing its display node, tessellation, positions or normals
// adds nothing and does not advance the base of the faces after it.
CartonGeometry cartonGeometry(const fold::SceneDesign& design) {
  CartonGeometry g;
  engine::Frame3D toDesign;
  engine::invertTransform3D(design.frame, &toDesign);
  for (const fold::Face* face = design.faces; face; face = face->nextFace) {
    // One face with a single layer is enough to give up the second surface for the whole design;
    // back vertices would otherwise fall out of step with the front ones.
    const fold::FaceDisplayNode* node = face->displayNode;
    if (node && node->tessellation && node->tessellation->vertexCount <= node->tessellation->pointsPerLayer)
      g.separateBack = false;
  }
  for (const fold::Face* face = design.faces; face; face = face->nextFace) {
    const fold::FaceDisplayNode* node = face->displayNode;
    if (!node || !node->tessellation || !node->vertices || !node->normals) continue;
    const fold::FaceTessellation& t = *node->tessellation;
    engine::Frame3D frame;
    engine::composeTransforms3D(toDesign, face->frame, &frame);
    const auto at = [&](std::int32_t i, bool normal) {
      const float* src = (normal ? node->normals : node->vertices) + 3 * i;
      const engine::Point3D p{src[0], src[1], src[2]};
      engine::Point3D out;
      if (normal) engine::transformVector3D(p, frame, &out);
      else engine::transformPoint3D(p, frame, &out);
      return out;
    };
    const std::int32_t n = t.pointsPerLayer;
    const bool thick = t.vertexCount > n;
    const std::uint32_t base = g.vertexCount;
    for (std::int32_t i = 0; i < n; ++i) {
      push(g.frontPositions, at(i, false));
      push(g.frontNormals, at(i, true));
      if (g.separateBack) {
        push(g.backPositions, at(n + i, false));
        push(g.backNormals, at(n + i, true));
      }
    }
    for (std::int32_t p = 0; p < t.primitiveCount; ++p) {
      const std::int32_t kind = t.primitives[p].kind;
      const std::int32_t* idx = t.indices + t.primitives[p].firstIndex;
      // Indices of a two-layer face run over both layers; the remainder brings them back to one
      // side's numbering before the face's base is added. With n = 4 and base = 8, index 6 becomes
      // 6 % 4 + 8 = 10.
      const auto local = [&](std::int32_t i) { return static_cast<std::uint32_t>(thick ? i % n : i) + base; };
      if (kind == fold::kTopTriangle)
        g.front.push_back(record(local(idx[0]), local(idx[1]), local(idx[2])));
      else if (kind == fold::kBottomTriangle)
        g.back.push_back(record(local(idx[0]), local(idx[1]), local(idx[2])));
    }
    // The side walls: per face its side-wall points on the first surface,
    // then on the second, two triangles a side-wall edge.
    const std::uint32_t m =
        thick && t.sideWalls ? static_cast<std::uint32_t>(std::max<std::int32_t>(t.edgeTexturePointCount, 0)) : 0;
    std::vector<float> strip(6 * size_t(m)), stripNormals(6 * size_t(m));
    if (m > 0 && fold::makeFaceEdgeStrip(face, node, node->vertices, nullptr, &frame, strip.data(),
                                          stripNormals.data())) {
      for (std::uint32_t k = 0; k < 2 * m; ++k) {
        engine::Point3D p{strip[3 * k], strip[3 * k + 1], strip[3 * k + 2]};
        engine::transformPoint3D(p, frame, &p);
        push(g.edgePositions, p);
      }
      g.edgeNormals.insert(g.edgeNormals.end(), stripNormals.begin(), stripNormals.end());
      // edgeVertexCount counts one surface, so the face's first edge vertex stands at twice that.
      // With 10 points before it and m = 6, the wall edge 2-3 starts from e = 20 and gives the
      // triangles (22, 23, 28) and (29, 28, 23).
      const std::uint32_t e = 2 * g.edgeVertexCount;
      for (std::int32_t s = 0; s < t.edgeSegmentCount; ++s) {
        const std::uint32_t a = static_cast<std::uint32_t>(t.edgeSegments[s].first);
        const std::uint32_t b = static_cast<std::uint32_t>(t.edgeSegments[s].second);
        g.edge.push_back(record(e + a, e + b, e + m + a));
        g.edge.push_back(record(e + m + b, e + m + a, e + b));
      }
    }
    g.vertexCount += static_cast<std::uint32_t>(n);
    g.edgeVertexCount += m;
  }
  return g;
}

// After this the display node's buffers and the set's index buffers exist, which
// makeCartonVertexBuffers relies on when it dereferences both. An existing set, node or record is
// kept; only a new node gets its design, its textures and a reference count of 1.
void ensureTextureSet(fold::SceneDesign* master, fold::SceneDesign* design) {
  if (!master->textures) master->textures = new fold::TextureSet();
  design->textures = master->textures;
  if (!design->displayNode) {
    design->displayNode = fold::newDesignDisplayNode();
    design->displayNode->design = design;
    design->displayNode->textures = master->textures;
    design->displayNode->referenceCount = 1;
  }
  if (!design->displayNode->buffers) design->displayNode->buffers = new CartonBuffers();
  if (!master->textures->indexBuffers) master->textures->indexBuffers = new CartonBuffers();
}

// The vertex buffer of a part; false when memory ran out.
bool fillVertices(VertexBufferPair& pair, const std::vector<float>& positions, const std::vector<float>& normals,
                  const float* coordinates, std::uint32_t count, bool flip) {
  // Having nothing to do counts as success: only memory running out may stop the carton.
  if (pair.vertexData != 0 || count == 0 || positions.empty()) return true;
  bool outOfMemory = false;
  pair.storage = vertexStorageInUse();
  pair.kind = coordinates ? kTexturedPair : kUntexturedPair;
  pair.vertexData = makeVertexBuffer(positions.data(), normals.data(), coordinates, count, flip, &outOfMemory,
                                     pair.storage);
  pair.vertexCount = pair.vertexData ? count : 0;
  return !outOfMemory;
}

// Reports no failure: a missing index buffer shows only as a triangle count of 0. The pairs passed
// here belong to the shared set, so the first design to get here fills them for the master and its
// copies alike.
void fillIndices(VertexBufferPair& pair, const Triangles& triangles, bool reverse) {
  if (pair.indexData != 0 || triangles.empty()) return;
  pair.storage = vertexStorageInUse();
  pair.indexData =
      makeIndexBuffer(triangles.data(), static_cast<std::uint32_t>(triangles.size()), reverse, pair.storage);
  pair.triangleCount = pair.indexData ? static_cast<std::int32_t>(triangles.size()) : 0;
}

// Two floats are needed per vertex, so 100 vertices ask for at least 200; for a shorter array the
// answer is null and the side is made untextured instead of being read past its end.
const float* coordinatesOf(const std::vector<float>& coords, std::uint32_t count) {
  return coords.size() >= 2 * static_cast<size_t>(count) ? coords.data() : nullptr;
}

}  // namespace

bool makeCartonVertexBuffers(RenderState& /*state*/, engine::EngineContext* workspace, fold::Scene3D& scene,
                             int drawTarget, fold::SceneDesign* design) {
  if (!design || !design->faces) return false;
  fold::SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  fold::buildSideWallTables(workspace, design);
  const CartonGeometry g = cartonGeometry(*design);
  // The largest count let through is 32766; for the edges, which hold two surfaces, that means
  // 16383 points a surface. Turning back here comes before the texture set and display node are
  // made and leaves the memory flag unset.
  if (g.vertexCount == 0 || g.vertexCount >= kMostCartonVertices || 2 * g.edgeVertexCount >= kMostCartonVertices)
    return false;
  ensureTextureSet(master, design);
  fold::TextureSet& set = *master->textures;
  CartonBuffers& vertices = *design->displayNode->buffers;
  CartonBuffers& indices = *set.indexBuffers;
  const bool textured = texturesShown(scene);

  // The outside.
  if (vertices.outside.vertexData == 0 && textured) {
    if (!set.secondImage) {
      if (!(master->outsideTextureValue > 0.0f)) remakeSideImage(workspace, scene.textureQuality, master, 0);
      makeFaceImage(workspace, nullptr, master, nullptr, 1, 1, true);
    }
    makeureftextcoords(workspace, master);
  }
  const float* front = textured ? coordinatesOf(set.outsideTextureCoordinates, g.vertexCount) : nullptr;
  bool made = fillVertices(vertices.outside, g.frontPositions, g.frontNormals, front, g.vertexCount, false);
  fillIndices(indices.outside, g.front, false);
  // The texture is tested by its own slot, so it can still be made on a later call when the vertex
  // buffer already exists. The outside pairs secondImage with resolution entry 0, the inside
  // firstImage with entry 1.
  if (made && set.secondImage && !set.slots[fold::kOutsideSlot].texture && textured && !scene.renderOutOfMemory) {
    const float pixel = master->ownResolution[0] ? kOwnPixelCount : master->outsideTextureValue;
    set.slots[fold::kOutsideSlot].texture = makeTexture(&scene, set.secondImage, drawTarget, pixel, false);
  }

  // The inside: its own surface, or the outside's turned over.
  const float* back = textured ? coordinatesOf(set.insideTextureCoordinates, g.vertexCount) : nullptr;
  if (made) {
    if (g.separateBack) {
      made = fillVertices(vertices.inside, g.backPositions, g.backNormals, back, g.vertexCount, false);
      fillIndices(indices.inside, g.back, false);
    } else {
      // The inside reuses the outside's positions with flip set, and its triangles are the front
      // ones reversed so that their winding suits the opposite viewing side.
      made = fillVertices(vertices.inside, g.frontPositions, g.frontNormals, back, g.vertexCount, true);
      fillIndices(indices.inside, g.front, true);
    }
  }
  if (made && set.firstImage && !set.slots[fold::kInsideSlot].texture && textured && !scene.renderOutOfMemory) {
    const float pixel = master->ownResolution[1] ? kOwnPixelCount : master->insideTextureValue;
    set.slots[fold::kInsideSlot].texture = makeTexture(&scene, set.firstImage, drawTarget, pixel, false);
  }

  // The board edges.
  if (made && g.edgeVertexCount > 0) {
    if (textured) {
      makeCorrugationImage(workspace, &scene, 1, master);
      makeureftextcoords(workspace, master);
    }
    // Compared with the count the set holds before it is overwritten near the end of this method.
    // On a mismatch the edges are made without coordinates, and the corrugation texture is skipped
    // too.
    const bool matches = set.edgeVertexCount == g.edgeVertexCount;
    const float* edge = textured && matches ? set.edgeTextureCoordinates : nullptr;
    made = fillVertices(vertices.edge, g.edgePositions, g.edgeNormals, edge, 2 * g.edgeVertexCount, false);
    fillIndices(indices.edge, g.edge, false);
    if (made && edge && !set.slots[fold::kEdgeSlot].texture && !scene.renderOutOfMemory && master->corrugationImage)
      set.slots[fold::kEdgeSlot].texture = makeTexture(&scene, master->corrugationImage, drawTarget, -1.0f, false);
  }
  // The edge band swept along the board's profiled cut edges: the node's
  // band vertices with the set's band triangles, untextured, made here the
  // first time a design with an edge profile is drawn.
  if (made && edgePassMode(scene) == kOrdinaryDrawing) {
    fold::DesignDisplayServices services;
    services.collectEdgeBandRuns = &fold::collectEdgeBandRuns;
    fold::makeDesignEdgeBand(design, &set, design->displayNode, services);
  }
  const fold::DesignDisplayNode& node = *design->displayNode;
  const fold::EdgeBand* band = set.hasEdgeBand ? set.edgeBand.get() : nullptr;
  if (made && band && !band->triangles.empty() && node.bandVertices && node.bandNormals && node.bandCount > 0 &&
      std::uint32_t(node.bandCount) <= kMostCartonVertices && edgePassMode(scene) == kOrdinaryDrawing) {
    const auto count = static_cast<std::uint32_t>(node.bandCount);
    const std::vector<float> positions(node.bandVertices, node.bandVertices + 3 * size_t(count));
    const std::vector<float> normals(node.bandNormals, node.bandNormals + 3 * size_t(count));
    // The band is kept in the pairs named glue.
    made = fillVertices(vertices.glue, positions, normals, nullptr, count, false);
    Triangles triangles;
    triangles.reserve(band->triangles.size());
    bool inRange = true;
    for (const fold::TriangleTriple& t : band->triangles) {
      // One index below 0 or not below count keeps the whole triangle list from being uploaded:
      // with 40 vertices, index 40 is already out. The sign is tested before the cast, which would
      // turn a negative number into a large one.
      for (std::int32_t v : t) inRange = inRange && v >= 0 && std::uint32_t(v) < count;
      triangles.push_back(record(std::uint32_t(t[0]), std::uint32_t(t[1]), std::uint32_t(t[2])));
    }
    if (made && inRange) fillIndices(indices.glue, triangles, false);
  }
  set.vertexCount = g.vertexCount;
  set.edgeVertexCount = g.edgeVertexCount;
  // What was made before the failure stays. The flag also keeps later calls from making textures
  // until it is cleared.
  if (!made) {
    scene.renderOutOfMemory = 1;
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeCartonVertexBuffers", __LINE__);
  }
  return made;
}

void freeCartonData(RenderState& state, fold::SceneDesign* design) {
  if (!design) return;
  if (design->displayNode) {
    freeCartonBuffers(state, &design->displayNode->buffers);
    // Its buffers went just before: nothing else of the renderer's hangs on it.
    fold::freeDesignDisplayData(fold::DisplayReleaseServices{}, design, design, false);
  }
  fold::TextureSet* set = design->textures;
  const bool master = !design->masterDesign || design->masterDesign == design;
  // The index buffers and textures are released while the set still exists, and its raw coordinate
  // array goes just before the set itself. The master test matches the choice of master in
  // makeCartonVertexBuffers.
  if (set && master) {
    freeCartonBuffers(state, &set->indexBuffers);
    freeDesignTextures(state, design, 2);
    delete[] set->edgeTextureCoordinates;
    delete set;
  }
  design->textures = nullptr;
}

}  // namespace render
