#include "fold/mesh/face_display.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "fold/creases/face_lines.h"
#include "fold/mesh/bend_split.h"
#include "fold/mesh/bend_tessellation.h"
#include "fold/mesh/edge_ties.h"
#include "fold/mesh/face_vertices.h"
#include "fold/mesh/slit_extremes.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/outline_utilities.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

constexpr float kThickCaliper = 0.1f;
constexpr float kThicknessTolerance = engine::kPointTolerance;
using engine::kAngleTolerance;
constexpr int16_t kClosureFoldKind = 9;
constexpr int16_t kSlitLineType = 99;
constexpr float kSnapGap = 0.01f;
constexpr int32_t kMaxCount16 = 32767;
// Arc pieces turn through at most this angle when an arc is drawn.
constexpr float kArcStep = 0.0872665f;  // 5 degrees
// More pieces than the 16-bit point count of a face takes.
constexpr int kMostArcPieces = 32768;

const engine::LineItem* lineOf(const engine::Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<const engine::LineItem*>(item) : nullptr;
}

// Throws the fold fault when the count does not fit a 16-bit field.
int16_t count16(int64_t count, const char* label) {
  foldCheck(count < 0 || count > kMaxCount16, label);
  return static_cast<int16_t>(count);
}

// The outline as drawn: one point per piece (arcs cut into short lines),
// with the line type of the item each piece comes from.
struct OutlinePoints {
  std::vector<engine::Point2D> points;
  std::vector<int16_t> lineTypes;
};

OutlinePoints outlinePoints(const engine::Item* outline) {
  OutlinePoints out;
  for (const engine::Item* item = outline; item; item = item->next) {
    const engine::LineItem* line = lineOf(item);
    if (!line) continue;
    const engine::SegmentGeom& g = line->geometry;
    int pieces = 1;
    if (g.radius > 0.0f) {
      // A sweep past any turn (or not a number) from a damaged arc gives more
      // pieces than a face can hold, and the count check below stops there.
      const float steps = std::ceil(std::fabs(g.sweep) / kArcStep);
      pieces = steps < float(kMostArcPieces) ? std::max(1, static_cast<int>(steps)) : kMostArcPieces;
    }
    for (int k = 0; k < pieces; ++k) {
      engine::Point2D p = g.start;
      if (k > 0) engine::pointAtDistanceOnSegment(g, g.length * static_cast<float>(k) / pieces, p);
      out.points.push_back(p);
      out.lineTypes.push_back(line->typeCode);
    }
  }
  return out;
}

engine::BoundingBox pointBox(const std::vector<engine::Point2D>& points) {
  engine::BoundingBox box;
  for (const engine::Point2D& p : points) {
    box.xmin = std::min(box.xmin, p.x);
    box.xmax = std::max(box.xmax, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.ymax = std::max(box.ymax, p.y);
  }
  return box;
}

// Ends of consecutive elements less than 0.01 apart meet (the first
// element follows the last).
void snapOutlineEnds(engine::Item* outline) {
  for (engine::Item* item = outline; item; item = item->next) {
    engine::LineItem* line =
        item->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(item) : nullptr;
    const engine::Item* next = item->next ? item->next : outline;
    if (!line || next->kind != engine::ItemKind::Line) continue;
    const engine::Point2D to = static_cast<const engine::LineItem*>(next)->geometry.start;
    const float gap = engine::hypotLength(line->geometry.end - to);
    if (gap > 0.0f && gap < kSnapGap) engine::moveItemEnd(engine::kMoveEnd, to, *line);
  }
}

bool boundedByClosureFold(const FaceTessellation& t) {
  for (int i = 0; i < t.foldCount; ++i)
    if (t.folds[i] && t.folds[i]->kind == kClosureFoldKind) return true;
  return false;
}

// Whether the node draws the face of this design as it stands now.
bool nodeMatches(FaceDisplayNode* node, const FaceTessellation& t, const SceneDesign* design,
                 const Face* face, float thickness, int16_t highlight, const FaceNodeOptions& options) {
  if (std::fabs(node->thickness - thickness) >= kThicknessTolerance) return false;
  if (node->highlightMode != highlight || node->greyFlag != design->ghosted) return false;
  if (node->angleCount < t.foldCount && !node->foldAngles) captureBendTessellation(node, t, design);
  foldCheck(node->angleCount < t.foldCount, "rnangles");
  for (int i = 0; i < t.foldCount; ++i) {
    const Fold* fold = mapFaceFold(t, design, i);
    if (!fold || std::fabs(node->foldAngles[i] - fold->angle) > kAngleTolerance) return false;
  }
  if (face->curved && !curveParamsEqual(node->curveCopy, face->curveParams)) return false;
  if (boundedByClosureFold(t) && node->edgeFlag != options.edgeSwitch) return false;
  return true;
}

// Every other design of the list that is a copy of the same source.
// The points, triangles, primitives and indices of a new tessellation.
void fillTessellation(FaceTessellation* t, const OutlinePoints& outline, bool thick, bool allEdges) {
  const int32_t n = count16(static_cast<int64_t>(outline.points.size()), "makerefn");
  foldCheck(n < 3, "faceout");
  t->points = newArray<engine::Point2D>(n);
  std::copy(outline.points.begin(), outline.points.end(), t->points);
  t->pointsPerLayer = static_cast<int16_t>(n);
  t->vertexCount = count16(thick ? 2 * int64_t{n} : n, "makerefn");
  t->outlineCount = static_cast<int16_t>(n);

  const std::vector<TriangleIndices> triangles = triangulatePolygon(t->points, n, 0);
  const int32_t tc = count16(static_cast<int64_t>(triangles.size()), "makerefk");
  t->triangleCount = static_cast<int16_t>(tc);
  t->triangles = newArray<int32_t>(3 * size_t(tc));
  for (int32_t i = 0; i < tc; ++i) std::copy(triangles[i].begin(), triangles[i].end(), t->triangles + 3 * i);

  writeFacePrimitives(t, outline.lineTypes, n, n, thick, allEdges, {"makerefl", "makerefm", "makerefu"});
}

// A new tessellation of the face's outline, owned by the source design.
FaceTessellation* makeTessellation(SceneDesign* source, const Face* face, int16_t bendMode, bool thick,
                                   bool allEdges) {
  FaceTessellation* t = newFaceTessellation();
  try {
    t->owner = source;
    t->outline = engine::copyItemList(face->outline);
    // A thick face with inside lines is drawn from its largest outline loop;
    // an outline with gaps or slits gets its ends snapped (unless drawn
    // with its bends) and vertices where its slits will join the edge.
    bool gaps = false;
    if (thick && face->insideItems) {
      buildFaceOutline(&t->outline, true);
      gaps = true;
    } else if (hasOpenGap(t->outline)) {
      gaps = true;
      if (bendMode != 1) snapOutlineEnds(t->outline);
      splitAtSlitExtremes(t->outline);
    }
    if (bendMode == 1 && gaps) splitAtSlitExtremes(t->outline);
    const OutlinePoints outline = outlinePoints(t->outline);
    t->box = pointBox(outline.points);
    if (bendMode == 1) {
      if (!splitOutlineWithBends(nullptr, source, face, t, thick, allEdges))
        splitOutlineIntoBendStrips(source, face, t, outline.points, outline.lineTypes, thick, allEdges);
      t->bendSplit = 1;
    } else
      fillTessellation(t, outline, thick, allEdges);
  } catch (...) {
    freeFaceTessellation(&t);
    throw;
  }
  return t;
}

// Every node of the source face's list let go by the faces that hold it
// (the source's and its copies'), then freed, so the tessellation they draw
// from can be made again.
void dropFaceNodes(const DisplayReleaseServices& display, SceneDesign* designs, SceneDesign* source,
                   Face* sourceFace) {
  auto letGo = [&](Face* f) {
    for (FaceDisplayNode* node = sourceFace->displayNodes; node && f; node = node->next)
      if (f->displayNode == node) f->displayNode = nullptr;
  };
  letGo(sourceFace);
  forEachCopy(designs, source, source, [&](SceneDesign* copy) { letGo(sameFaceOf(copy, sourceFace)); });
  while (FaceDisplayNode* node = sourceFace->displayNodes) {
    sourceFace->displayNodes = node->next;
    freeFaceDisplayNode(display, &node);
  }
  shareFaceDisplayNode(designs, source, sourceFace);
}

// The face's edge table made from its tessellation and tied to its folds,
// with the node's fold profiles and the entries' directions.
void tieFaceEdges(SceneDesign* design, Face* face) {
  buildFaceEdgeTable(nullptr, design, face);
  prepareFaceFoldProfiles(nullptr, design, face);
}

// A node being made holds nothing of the renderer's yet.
struct NodeDeleter {
  void operator()(FaceDisplayNode* node) const { freeFaceDisplayNode(DisplayReleaseServices{}, &node); }
};

// Resolves the source design and face; the design becomes its own source
// when it has none or its face is missing there.
Face* resolveSource(SceneDesign* design, Face* face) {
  if (!design->sourceDesign) design->sourceDesign = design;
  if (design->sourceDesign == design) return face;
  if (Face* found = findSourceFace(design, face)) return found;
  design->sourceDesign = design;
  return face;
}

constexpr int16_t kCurvedHighlight = 2;

bool withinAngle(float a, float b) {
  return std::fabs(a - b) <= kAngleTolerance;
}

// The options the scene draws with, for nodes made again here.
FaceNodeOptions sceneNodeOptions(const Scene3D* scene) {
  FaceNodeOptions options;
  options.display = &displayServicesOf(scene);
  options.showThickness = scene && scene->thickMode != 0;
  options.highlight = kCurvedHighlight;
  return options;
}

// Empties the scene's hardware list, the renderer's buffers with it.
void emptyHardwareList(Scene3D* scene) {
  while (HardwareItem* item = scene->hardwareItems) {
    scene->hardwareItems = item->next;
    freeHardwareItem(displayServicesOf(scene), &item);
  }
}

void releaseCurvedNodes(const Scene3D* scene, SceneDesign* design) {
  for (Face* f = design->faces; f; f = f->nextFace)
    if (f->curved) releaseFaceDisplayNode(displayServicesOf(scene), scene->designs, design, f);
}

}  // namespace

void writeFacePrimitives(FaceTessellation* t, const std::vector<int16_t>& lineTypes, int32_t boundary,
                         int32_t layerPoints, bool thick, bool allEdges, const PrimitiveFaults& faults,
                         const std::vector<int32_t>* outlineVertices) {
  std::vector<int32_t> edges;
  if (thick)
    for (int32_t k = 0; k < boundary && size_t(k) < lineTypes.size(); ++k) {
      const int16_t type = lineTypes[size_t(k)];
      const bool counted =
          allEdges ? type != kSlitLineType : (type == 1 || type == 105 || type == 107 || type == 261);
      if (counted) edges.push_back(k);
    }
  const int32_t tc = t->triangleCount;
  const int64_t primitives = 2 * int64_t{tc} + static_cast<int64_t>(edges.size());
  const int64_t indexCount = 6 * int64_t{tc} + 4 * static_cast<int64_t>(edges.size());
  t->primitiveCount = count16(primitives, faults.primitives);
  foldCheck(indexCount > INT32_MAX, faults.indices);
  t->primitives = newArray<FacePrimitive>(size_t(primitives) + 1);
  t->indices = newArray<int32_t>(size_t(indexCount));

  int32_t at = 0;
  int32_t p = 0;
  auto put = [&](int32_t index) {
    indexCheck(at, indexCount, faults.indices);
    indexCheck(index, t->vertexCount, faults.vertices);
    t->indices[at++] = index;
  };
  auto open = [&](int32_t kind) {
    indexCheck(p, primitives, faults.primitives);
    t->primitives[p++] = FacePrimitive{at, kind};
  };
  for (int32_t i = 0; i < tc; ++i) {
    const int32_t* tri = t->triangles + 3 * i;
    open(kTopTriangle);
    put(tri[2]);
    put(tri[1]);
    put(tri[0]);
  }
  const int32_t second = thick ? layerPoints : 0;
  for (int32_t i = 0; i < tc; ++i) {
    const int32_t* tri = t->triangles + 3 * i;
    open(kBottomTriangle);
    put(second + tri[0]);
    put(second + tri[1]);
    put(second + tri[2]);
  }
  auto vertexOf = [&](int32_t k) {
    if (!outlineVertices) return k;
    indexCheck(k, int64_t(outlineVertices->size()), faults.vertices);
    return (*outlineVertices)[size_t(k)];
  };
  for (int32_t k : edges) {
    const int32_t v0 = vertexOf(k);
    const int32_t v1 = vertexOf((k + 1) % boundary);
    open(kEdgeQuad);
    put(v0);
    put(v1);
    put(v1 + layerPoints);
    put(v0 + layerPoints);
  }
  t->primitives[p] = FacePrimitive{at, 0};
}

void listFaceFolds(FaceTessellation* tessellation, const Face* sourceFace) {
  if (!tessellation || tessellation->folds || !tessellation->owner) return;
  std::vector<Fold*> folds;
  for (Fold* fold = tessellation->owner->folds; fold; fold = fold->nextFold)
    if (fold->face1 == sourceFace || fold->face2 == sourceFace) folds.push_back(fold);
  tessellation->foldCount = count16(static_cast<int64_t>(folds.size()), "makerefun");
  tessellation->folds = newArray<Fold*>(folds.size());
  std::copy(folds.begin(), folds.end(), tessellation->folds);
}

Fold* mapFaceFold(const FaceTessellation& tessellation, const SceneDesign* design, int index) {
  if (index < 0 || index >= tessellation.foldCount || !tessellation.owner || !design) return nullptr;
  const Fold* wanted = tessellation.folds[index];
  if (tessellation.owner == design) return const_cast<Fold*>(wanted);
  Fold* mine = design->folds;
  for (const Fold* theirs = tessellation.owner->folds; theirs && mine;
       theirs = theirs->nextFold, mine = mine->nextFold)
    if (theirs == wanted) return mine;
  return nullptr;
}

void captureBendTessellation(FaceDisplayNode* node, const FaceTessellation& tessellation,
                             const SceneDesign* design) {
  if (node->angleCapacity < tessellation.foldCount) {
    freeBuffer(&node->foldAngles);
    node->foldAngles = newArray<float>(size_t(tessellation.foldCount));
    node->angleCapacity = tessellation.foldCount;
  }
  for (int i = 0; i < tessellation.foldCount; ++i) {
    const Fold* fold = mapFaceFold(tessellation, design, i);
    node->foldAngles[i] = fold ? fold->angle : 0.0f;
  }
  node->angleCount = tessellation.foldCount;
}

FaceDisplayNode* makeFaceDisplayNode(SceneDesign* designs, SceneDesign* design, Face* face,
                                     const FaceNodeOptions& options, int mode) {
  if (face->displayNode) return face->displayNode;
  const bool thick = options.showThickness && design->caliper > kThickCaliper;
  const float thickness = thick ? design->caliper : 0.0f;
  const int16_t highlight = mode == kFaceNodeHighlight ? options.highlight : 0;
  Face* sourceFace = resolveSource(design, face);
  SceneDesign* source = design->sourceDesign;

  FaceTessellation* t = sourceFace->tessellation;
  if (t) {
    listFaceFolds(t, sourceFace);
    for (FaceDisplayNode* node = sourceFace->displayNodes; node; node = node->next) {
      if (!nodeMatches(node, *t, design, face, thickness, highlight, options)) continue;
      face->displayNode = node;
      face->tessellation = t;
      ++node->referenceCount;
      tieFaceEdges(design, face);
      return node;
    }
  }

  // A new variant. The tessellation is made once per source face; a new
  // node is released again when anything after fails.
  // A tessellation made without the bends is made again once the design
  // draws them; the nodes drawn from the old one go first.
  const bool lacksBends = t && design->bendMode == 1 && !t->bendSplit;
  const bool newMesh = !t || t->triangleCount == 0 || lacksBends;
  if (newMesh) {
    FaceTessellation* made = makeTessellation(source, sourceFace, design->bendMode, thick, options.allEdges);
    if (t) {
      dropFaceNodes(options.display ? *options.display : DisplayReleaseServices{}, designs, source, sourceFace);
      freeFaceTessellation(&sourceFace->tessellation);
    }
    sourceFace->tessellation = t = made;
    listFaceFolds(t, sourceFace);
  }
  std::unique_ptr<FaceDisplayNode, NodeDeleter> node(newFaceDisplayNode());
  node->tessellation = t;
  node->thickness = thickness;
  node->highlightMode = highlight;
  node->greyFlag = design->ghosted;
  node->edgeFlag = boundedByClosureFold(*t) ? options.edgeSwitch : 0;
  if (face->curved && face->curveParams) {
    node->curveCopy = newBlock<CurveParams>();
    *node->curveCopy = *face->curveParams;
  }
  captureBendTessellation(node.get(), *t, design);
  foldCheck(node->angleCount < t->foldCount, "rnangles");
  fillFaceVertices(design, face, node.get(), thick);
  if (design->bendMode == 1) refreshFaceGlueMates(design, face);
  node->referenceCount = 1;

  FaceDisplayNode** tail = &sourceFace->displayNodes;
  while (*tail) tail = &(*tail)->next;
  *tail = node.release();
  face->displayNode = *tail;
  face->tessellation = t;
  shareFaceDisplayNode(designs, source, sourceFace);
  tieFaceEdges(design, face);
  return face->displayNode;
}

FaceDisplayNode* getFaceDisplayNode(SceneDesign* designs, SceneDesign* design, Face* face,
                                    const FaceNodeOptions& options) {
  return makeFaceDisplayNode(designs, design, face, options, kFaceNodeHighlight);
}

void refreshCurvedFaceNodes(SceneDesign* designs, bool curvedDisplay, const FaceNodeOptions& options) {
  if (!curvedDisplay) return;
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    for (Face* f = d->faces; f; f = f->nextFace)
      if (f->curved) makeFaceDisplayNode(designs, d, f, options, kFaceNodeHighlight);
}

int32_t releaseStaleCopyNodes(engine::EngineContext* workspace, SceneDesign* firstDesign, SceneDesign* source) {
  if (!source) return 0;
  SceneDesign* designs = designsOf(workspace, firstDesign ? firstDesign : source);
  int32_t released = 0;
  for (SceneDesign* copy = firstDesign; copy; copy = copy->nextDesign) {
    if (copy == source || copy->sourceDesign != source) continue;
    for (Face* f = copy->faces; f; f = f->nextFace) {
      FaceDisplayNode* node = f->displayNode;
      const FaceTessellation* mesh = f->tessellation;
      if (!node || !mesh) continue;
      bool stale = node->angleCount < mesh->foldCount;
      for (int i = 0; !stale && i < mesh->foldCount; ++i) {
        Fold* fold = mapFaceFold(*mesh, copy, i);
        if (!fold) {
          stale = true;
        } else if (!withinAngle(node->foldAngles[i], fold->angle)) {
          if (fold->face1) fold->face1->recompute = 1;
          if (fold->face2) fold->face2->recompute = 1;
          stale = true;
        }
      }
      if (f->curved && !curveParamsEqual(node->curveCopy, f->curveParams)) {
        f->recompute = 1;
        stale = true;
      }
      if (!stale) continue;
      releaseFaceDisplayNode(displayServicesOf(workspace), designs, copy, f);
      ++released;
    }
  }
  return released;
}

void refreshBendDisplay(engine::EngineContext* workspace, bool releaseCurved, bool buildBuffers) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  emptyHardwareList(scene);
  const bool curvedOn = releaseCurved && scene->curvedFaceDisplay != 0;
  HardwareItem** tail = &scene->hardwareItems;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (isHardwareModelKind(workspace, d, nullptr)) {
      HardwareItem* item = newHardwareItem();
      item->design = d;
      *tail = item;
      tail = &item->next;
      if (buildBuffers)
        if (auto build = displayServicesOf(scene).makeBendVertexBuffer) build(workspace, item);
    } else if (curvedOn) {
      releaseCurvedNodes(scene, d);
    }
  }
  if (curvedOn) refreshCurvedFaceNodes(scene->designs, true, sceneNodeOptions(scene));
}

void setCurvedFaceDisplay(engine::EngineContext* workspace, bool on) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  scene->curvedFaceDisplay = on ? 1 : 0;
  // Every face holding a node lets go of its own reference, so that a node
  // shared by copies goes with its last holder and no copy keeps a freed one.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) releaseCurvedNodes(scene, d);
  emptyHardwareList(scene);
  if (on) refreshBendDisplay(workspace, true, true);
}

}  // namespace fold
