/*
 * Measures designs in the scene and answers lookups on its linked lists of designs, folds, groups
 * and hardware. Boxes and point visits share one walk, which carries model vertices or face
 * corners through the face and design frames, so a visitor sees the same points a box is made
 * from. The scene keeps one such box as a cache, recognised as filled by its coordinates. A second
 * strand pairs faces of two designs by comparing their flat outlines, which lets print sections be
 * carried over to a new design.
 */
#include "fold/extents/scene_extents.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/mesh/edge_strips.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/outlines/crease_lines.h"
#include "fold/scene/copy_links.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

constexpr float kAnchorBeyond = 0.05f;
constexpr int16_t kInsideBendType = 101;
constexpr float kViewDistanceFactor = 1.4f;

bool isInvisible(const SceneDesign* design) {
  return design->state[kStateHidden] != 0;
}

// Carries the point through the frames and adds it to the box.
struct BoxBuilder {
  const engine::Frame3D* inverse = nullptr;  // of the frame the box is taken in
  engine::Box3D* box = nullptr;
  const ScenePointVisitor* visit = nullptr;  // given: each point goes to it instead of the box

  // Face coordinates go to design coordinates, then to the scene, and last into the requested
  // frame if there is one. A visitor takes the point in place of the box, so the box then stays as
  // it was.
  void add(const engine::Point3D& p, const engine::Frame3D& face, const engine::Frame3D& design) const {
    engine::Point3D inDesign, inScene;
    engine::transformPoint3D(p, face, &inDesign);
    engine::transformPoint3D(inDesign, design, &inScene);
    if (inverse) engine::transformPoint3D(inScene, *inverse, &inScene);
    if (visit) (*visit)(inScene);
    else engine::extendBox3D(inScene, box);
  }
};

const engine::Frame3D kIdentity{};

void addModel(const SolidModel& model, const SceneDesign& design, const BoxBuilder& builder) {
  for (const Mesh* mesh = model.meshes; mesh; mesh = mesh->nextMesh)
    for (int32_t v = 0; v < mesh->vertexCount; ++v) {
      // Vertices are packed as three floats each, so vertex 2 starts at index 6. They are already
      // in the design's coordinates, hence the identity in place of a face frame.
      const float* p = mesh->vertices + 3 * v;
      builder.add({p[0], p[1], p[2]}, kIdentity, design.frame);
    }
}

bool startPoint(const engine::Item* item, engine::Point2D* out) {
  // Only line items yield a corner. In a closed run of lines each end is the next one's start, so
  // the starts alone cover all corners.
  if (item->kind != engine::ItemKind::Line) return false;
  *out = static_cast<const engine::LineItem*>(item)->geometry.start;
  return true;
}

void addFace(SceneDesign* designs, SceneDesign& design, Face& face, const FaceNodeOptions& options,
             const BoxBuilder& builder) {
  FaceDisplayNode* node = face.displayNode;
  if (!node) node = makeFaceDisplayNode(designs, &design, &face, options, kFaceNodeHighlight);
  // The fit outline is preferred: each corner is added twice, half the caliper below and above the
  // face plane, so a caliper of 0.5 gives z of -0.25 and 0.25. Without one, the display node's
  // vertices are used as they stand, with no thickness added here.
  if (makeFaceFitOutline(&face)) {
    const engine::Item* outline = face.tessellation->fitOutline;
    const float half = design.caliper / 2.0f;
    for (const engine::Item* item = outline; item; item = item->next) {
      engine::Point2D p;
      if (!startPoint(item, &p)) continue;
      builder.add({p.x, p.y, -half}, face.frame, design.frame);
      builder.add({p.x, p.y, half}, face.frame, design.frame);
    }
    return;
  }
  if (!node) return;
  for (int32_t v = 0; v < nodeVertexCount(*node); ++v) {
    const float* p = node->vertices + 3 * v;
    builder.add({p[0], p[1], p[2]}, face.frame, design.frame);
  }
}

engine::Box3D extentsOf(engine::EngineContext* workspace, SceneDesign* first, SceneDesign* last,
                        bool includeInvisible, const engine::Frame3D* frame, const ScenePointVisitor* visit = nullptr) {
  engine::Box3D box;
  Scene3D* scene = sceneOf(workspace);
  if (!includeInvisible) {
    bool allInvisible = true;
    for (SceneDesign* d = first; d && d != last && d->nextDesign; d = d->nextDesign)
      if (!isInvisible(d)) allInvisible = false;
    if (allInvisible) {
      if (scene) scene->extentsMark = 1;
      includeInvisible = true;
    }
  }
  engine::Frame3D inverse;
  // The frame places its own coordinates in the scene, so scene points need its inverse to be
  // expressed in it.
  if (frame) engine::invertTransform3D(*frame, &inverse);
  const BoxBuilder builder{frame ? &inverse : nullptr, &box, visit};
  FaceNodeOptions options;
  options.showThickness = scene && scene->thickMode != 0;
  options.display = &displayServicesOf(scene);
  // Without a scene list, the first design of the range stands in as the head of the list.
  SceneDesign* designs = scene && scene->designs ? scene->designs : first;
  for (SceneDesign* d = first; d; d = d->nextDesign) {
    if (includeInvisible || !isInvisible(d)) {
      // A solid model replaces the faces: a design that has one is measured by its meshes alone.
      if (const SolidModel* model = getDesignModel(d))
        addModel(*model, *d, builder);
      else
        for (Face* f = d->faces; f; f = f->nextFace) addFace(designs, *d, *f, options, builder);
    }
    // Tested after the design was handled, so the last one is part of the range. A null last runs
    // to the end of the list.
    if (d == last) break;
  }
  return box;
}

}  // namespace

// Counts from 1 and gives null past the end. An n of 0 or less yields the first design, whereas
// getNthOrderedFold returns null for it.
SceneDesign* getNthDesign(SceneDesign* first, int32_t n) {
  SceneDesign* design = first;
  for (int32_t i = 1; design && i < n; ++i) design = design->nextDesign;
  return design;
}

// Follows nextInOrder, not the nextFold chain that unlinkFold edits, so the two may number folds
// differently.
Fold* getNthOrderedFold(Fold* first, int32_t n) {
  if (n < 1) return nullptr;
  Fold* fold = first;
  for (int32_t i = 1; fold && i < n; ++i) fold = fold->nextInOrder;
  return fold;
}

// Counts the whole family, the design itself included: for a source with two copies the answer is
// 3, whichever of the three is asked about. A design without a sourceDesign counts as its own
// source.
int32_t countDesignCopies(engine::EngineContext* workspace, const SceneDesign* design) {
  const Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return 0;
  const SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  int32_t count = 0;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d == design || (d->sourceDesign ? d->sourceDesign : d) == source) ++count;
  return count;
}

DesignGroup* findSceneGroup(engine::EngineContext* workspace, int32_t n) {
  Scene3D* scene = sceneOf(workspace);
  DesignGroup* best = nullptr;
  for (DesignGroup* g = scene ? scene->designGroups : nullptr; g; g = g->next) {
    const int32_t span = g->lastDesign - g->firstDesign;
    // Both ends of the range belong to the group, and a group of a single design is passed over
    // because its span is 0.
    if (span <= 0 || n < g->firstDesign || n > g->lastDesign) continue;
    // The widest group wins, and the earlier one on a tie. For n = 4, groups 2 to 9 and 3 to 5
    // have spans 7 and 2, so the first is returned.
    if (!best || span > best->lastDesign - best->firstDesign) best = g;
  }
  return best;
}

void clearGroupMark(engine::EngineContext* workspace, const char* text) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !text) return;
  int n = 0;
  char rest = 0;
  // Accepts "D3" or "(D3)". The extra character read after the number checks the closing bracket:
  // "(D3" gives one value and is rejected. Without an opening bracket, whatever follows the number
  // is ignored.
  const char* format = text[0] == '(' ? "(D%d%c" : "D%d%c";
  const int read = std::sscanf(text, format, &n, &rest);
  if (read < 1 || (text[0] == '(' && (read < 2 || rest != ')'))) return;
  SceneDesign* design = getNthDesign(scene->designs, n);
  if (!design) return;
  // The design's own mark goes first and ends the call; the mark of the group around it is cleared
  // only when the design had none, so clearing both takes two calls.
  if (design->groupMark) {
    design->groupMark = 0;
    return;
  }
  if (DesignGroup* group = findSceneGroup(workspace, n)) group->mark = 0;
}

void getSceneExtents(engine::EngineContext* workspace, SceneDesign* first, SceneDesign* last, bool includeInvisible,
                     bool /*rebind*/, const engine::Frame3D* frame, engine::Box3D* out) {
  if (!out) return;
  // Without a design the result is a box of size zero at the origin. It passes the min <= max test
  // that ensureSceneBox uses for a filled box.
  if (!first) {
    *out = engine::Box3D{{0, 0, 0}, {0, 0, 0}};
    return;
  }
  *out = extentsOf(workspace, first, last, includeInvisible, frame);
}

void getDesignExtents(engine::EngineContext* workspace, SceneDesign* first, SceneDesign* last, bool includeInvisible,
                      const engine::Frame3D* frame, engine::Box3D* out) {
  getSceneExtents(workspace, first, last, includeInvisible, true, frame, out);
}

void visitScenePoints(engine::EngineContext* workspace, SceneDesign* first, SceneDesign* last, bool includeInvisible,
                      const ScenePointVisitor& visit) {
  // The returned box is dropped because the visitor received the points instead.
  if (first) (void)extentsOf(workspace, first, last, includeInvisible, nullptr, &visit);
}

int32_t ensureSceneBox(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return 0;
  // A box whose min.x is not above its max.x counts as filled and is kept. sceneBoxValid is not
  // consulted, so clearing that flag alone does not bring a new measurement; the coordinates have
  // to be inverted for that.
  if (scene->sceneBox.min.x <= scene->sceneBox.max.x) return 1;
  if (!scene->designs) return 0;
  getSceneExtents(workspace, scene->designs, nullptr, false, true, nullptr, &scene->sceneBox);
  scene->sceneBoxValid = 1;
  scene->sceneBoxCopy = scene->sceneBox;
  return 1;
}

// Moves the cached box along with the scene, which saves measuring it again. An unfilled box is
// left alone so that it stays recognisable as such, and sceneBoxCopy keeps its former position.
void shiftSceneBox(Scene3D* scene, const engine::Point3D& by) {
  if (!scene) return;
  if (scene->sceneBox.min.x <= scene->sceneBox.max.x) {
    scene->sceneBox.min = scene->sceneBox.min + by;
    scene->sceneBox.max = scene->sceneBox.max + by;
  }
  scene->sceneBoxValid = 0;
}

float calcSceneViewDistance(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->designs) return 0.0f;
  engine::Box3D box;
  // Measured anew on each call, independent of the cached sceneBox. A box of 3 by 4 by 12 has the
  // diagonal 13 and gives a distance of 18.2.
  getSceneExtents(workspace, scene->designs, nullptr, false, true, nullptr, &box);
  const float dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
  return kViewDistanceFactor * std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Picks the side of the box by the camera's azimuth: the larger of |sin| and |cos| decides between
// an x side and a y side, with y on a tie, and its sign decides which end. The point is centred
// along that side, at the bottom of the box. At azimuth 0, or without a view, it lies beyond ymax,
// or beyond ymin when flipped.
engine::Point3D boxSideAnchor(const engine::EngineView* view, float xmin, float ymin, float zmin, float xmax,
                              float ymax, bool flip) {
  const float azimuth = view ? view->view3d.camera.azimuth : 0.0f;
  float s = std::sin(azimuth), c = std::cos(azimuth);
  if (flip) {
    s = -s;
    c = -c;
  }
  engine::Point3D p;
  if (std::fabs(s) > std::fabs(c)) {
    p.y = (ymin + ymax) / 2.0f;
    // Goes past the side by 5 percent of the box's width: from 0 to 100 the anchor is 105 at the
    // high end and -5 at the low end.
    p.x = s > 0.0f ? (1.0f + kAnchorBeyond) * xmax - kAnchorBeyond * xmin
                   : (1.0f + kAnchorBeyond) * xmin - kAnchorBeyond * xmax;
  } else {
    p.x = (xmin + xmax) / 2.0f;
    p.y = c > 0.0f ? (1.0f + kAnchorBeyond) * ymax - kAnchorBeyond * ymin
                   : (1.0f + kAnchorBeyond) * ymin - kAnchorBeyond * ymax;
  }
  p.z = zmin;
  return p;
}

// Measures the range from design to other, both included; a null other extends it to the end of
// the list. A null design gives a default point.
engine::Point3D designSideAnchor(engine::EngineContext* workspace, const engine::EngineView* view,
                                 SceneDesign* design, SceneDesign* other, bool flip) {
  if (!design) return {};
  engine::Box3D box;
  // Designs carry no piece groups in this edition: invisible designs count.
  getSceneExtents(workspace, design, other, true, true, nullptr, &box);
  return boxSideAnchor(view, box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, flip);
}

// Any hardware item on the design is enough here, while findDesignAttachment also wants its
// buffers. It can therefore return null for a design that passes this test.
bool designHasAttachment(engine::EngineContext* workspace, const SceneDesign* design) {
  const Scene3D* scene = sceneOf(workspace);
  for (const HardwareItem* item = scene ? scene->hardwareItems : nullptr; item; item = item->next)
    if (item->design == design) return true;
  return false;
}

HardwareItem* findDesignAttachment(engine::EngineContext* workspace, const SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  for (HardwareItem* item = scene ? scene->hardwareItems : nullptr; item; item = item->next)
    if (item->design == design && item->buffers) return item;
  return nullptr;
}

HardwareItem* findFaceAttachment(engine::EngineContext* workspace, const Face* face) {
  Scene3D* scene = sceneOf(workspace);
  for (HardwareItem* item = scene ? scene->hardwareItems : nullptr; item; item = item->next)
    if (item->face == face) return item;
  return nullptr;
}

// The centre of the outline's flat box, which for an L-shaped face may lie off the face. Only the
// face frame is applied, so the point is in the design's coordinates, not the scene's as in
// faceBox3D. A null face or an empty box gives a default point.
engine::Point3D getFaceCentre3D(const Face* face) {
  engine::Point3D out;
  if (!face) return out;
  engine::BoundingBox box;
  engine::itemListBox(face->outline, &box);
  if (engine::isBoxEmpty(box)) return out;
  engine::transformPoint2DTo3D({(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f}, face->frame, &out);
  return out;
}

void faceBox3D(const SceneDesign* design, const Face* face, engine::Box3D* out) {
  *out = engine::Box3D{};
  if (!design || !face) return;
  const float half = design->caliper / 2.0f;
  const BoxBuilder builder{nullptr, out};
  for (const engine::Item* item = face->outline; item; item = item->next) {
    engine::Point2D p;
    if (!startPoint(item, &p)) continue;
    builder.add({p.x, p.y, -half}, face->frame, design->frame);
    builder.add({p.x, p.y, half}, face->frame, design->frame);
  }
}

// Compares flat boxes, not the outlines themselves, and touching or equal edges count as enclosed.
// Only faces holding items of line type 101 are considered as the inner face.
bool enclosesOtherFace(const SceneDesign* design, const Face* face) {
  if (!design || !face || !face->outlineSection) return false;
  const engine::BoundingBox& outer = face->outlineSection->box;
  for (const Face* other = design->faces; other; other = other->nextFace) {
    if (other == face || !other->outlineSection) continue;
    if (!hasLineType(other->innerItems, kInsideBendType) && !hasLineType(other->insideItems, kInsideBendType))
      continue;
    const engine::BoundingBox& inner = other->outlineSection->box;
    if (inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin && inner.ymax <= outer.ymax)
      return true;
  }
  return false;
}

namespace {

constexpr float kOnOutline = engine::kPointTolerance;
constexpr float kNearOutline = 0.15f;

// The share of the face's outline length whose items have their midpoint
// within the distance of the list (in x and in y).
float shareOnList(const Face& face, const engine::Item* list, float within) {
  float on = 0.0f, total = 0.0f;
  for (const engine::Item* item = face.outline; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    const engine::SegmentGeom& g = static_cast<const engine::LineItem*>(item)->geometry;
    // Lengths weigh the share: with lines of 30 and 10 and only the longer one on the list, the
    // result is 0.75. Curved items count neither in the total nor in the matching part.
    total += g.length;
    engine::Point2D mid = g.start;
    engine::pointAtDistanceOnSegment(g, g.length / 2.0f, mid);
    engine::Point2D nearest;
    float along = 0.0f;
    if (engine::nearestItemInList(list, mid, &nearest, &along) && std::fabs(nearest.x - mid.x) <= within &&
        std::fabs(nearest.y - mid.y) <= within)
      on += g.length;
  }
  return total > 0.0f ? on / total : 0.0f;
}

// The box is a cheap test ahead of the section's classification. If the section does not give 1,
// or there is none, the plain outline decides.
bool holdsPoint(const Face& face, engine::Point2D p) {
  if (face.outlineSection) {
    const engine::BoundingBox& b = face.outlineSection->box;
    if (p.x >= b.xmin - kOnOutline && p.x <= b.xmax + kOnOutline && p.y >= b.ymin - kOnOutline &&
        p.y <= b.ymax + kOnOutline && engine::classifyPointInSectionTol(p, face.outlineSection, kOnOutline) == 1)
      return true;
  }
  return engine::classifyPointInList(p, face.outline, kOnOutline) == 1;
}

}  // namespace

// First looks among the faces that hold an interior point of the outline, with the tight
// tolerance, then among all faces with the looser one. With at least one face the result is not
// null, so a returned face may share nothing with the outline.
Face* findMatchingFace(const SceneDesign* design, const engine::Item* outline) {
  if (!design || !design->faces) return nullptr;
  engine::Point2D inside;
  const bool hasPoint = outline && engine::interiorPointOfList(outline, &inside);
  Face* best = nullptr;
  // Starts below 0 so that a face with share 0 can still be chosen. Since only a greater share
  // replaces the best, the earlier face wins a tie, and a null outline yields the first face.
  float bestShare = -1.0f;
  for (Face* f = design->faces; hasPoint && f; f = f->nextFace) {
    if (!holdsPoint(*f, inside)) continue;
    const float share = shareOnList(*f, outline, kOnOutline);
    if (share > bestShare) {
      best = f;
      bestShare = share;
    }
  }
  if (best) return best;
  for (Face* f = design->faces; f; f = f->nextFace) {
    const float share = outline ? shareOnList(*f, outline, kNearOutline) : 0.0f;
    if (share > bestShare) {
      best = f;
      bestShare = share;
    }
  }
  return best;
}

engine::ItemListPtr copyFaceOutline(const Face* face) {
  return face ? engine::copyItemListPtr(face->outline) : nullptr;
}

namespace {

bool outlineHasGap(const engine::Item* outline) {
  // Compares each item's end with the next one's start, so direction matters. The step from the
  // last item back to the first is not tested, and pairs without end points are passed over.
  for (const engine::Item* item = outline; item && item->next; item = item->next) {
    engine::Point2D start, end, nextStart, nextEnd;
    if (!engine::itemEndPoints(item, &start, &end) ||
        !engine::itemEndPoints(item->next, &nextStart, &nextEnd))
      continue;
    if (engine::hypotLength(nextStart - end) > kDisplayOutlineGap) return true;
  }
  return false;
}

}  // namespace

void fillFaceDisplayOutlines(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    const SceneDesign* source =
        design->sourceDesign ? design->sourceDesign : (design->masterDesign ? design->masterDesign : design);
    // Copies are left out; only a design that is its own source gets outlines. Existing ones are
    // kept, so a repeated call fills in just the missing ones.
    if (source != design) continue;
    for (Face* face = design->faces; face; face = face->nextFace)
      if (!face->displayOutline && !outlineHasGap(face->outline))
        face->displayOutline = engine::copyItemList(face->outline);
  }
}

void unlinkFold(Fold* fold, Fold** listHead) {
  if (!fold || !listHead) return;
  // Walking the links rather than the folds lets the head be removed like any other entry. The
  // fold is not freed, and its nextInOrder link is untouched.
  for (Fold** slot = listHead; *slot; slot = &(*slot)->nextFold)
    if (*slot == fold) {
      *slot = fold->nextFold;
      fold->nextFold = nullptr;
      return;
    }
}

void setOptionalBox(const CurveParams* values, CurveParams** slot) {
  if (!slot) return;
  if (!values) {
    freeBuffer(slot);
    return;
  }
  // An existing block is overwritten in place, so pointers to it stay valid; a new one is made
  // only for an empty slot.
  if (!*slot) *slot = newBlock<CurveParams>();
  **slot = *values;
}

SceneDesign* findHardwareDesign(engine::EngineContext* workspace, const engine::EngineContext* source,
                                const char* name) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !name) return nullptr;
  std::string text;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (!d->solidModel || !d->solidModel->parts || !d->designText || !d->designText[0]) continue;
    // The same reference text may occur for hosts from different workspaces, so the host's source
    // has to agree before the text is compared.
    if (!d->hostDesign || d->hostDesign->sourceWorkspace != source) continue;
    formatHardwareRef(workspace, d, &text);
    if (text == name) return d;
  }
  return nullptr;
}

void transferFacePrintSections(engine::EngineContext* workspace, const SceneDesign* oldDesign,
                               SceneDesign* newDesign) {
  if (!oldDesign || !newDesign) return;
  for (Face* face = newDesign->faces; face; face = face->nextFace) {
    const Face* match = findMatchingFace(oldDesign, face->outline);
    // Faces skipped here keep the print section they have. The others receive a copy, so the old
    // design still owns its own.
    if (!match || !match->printSection || !face->faceSection) continue;
    if (face->printSection) {
      // A section that hangs in a tree must be detached before it is freed, or its parent would
      // keep a link to freed memory. One without a parent is held by the face alone and can go
      // directly.
      engine::ItemTreeNode* old = face->printSection->parent
                                      ? engine::detachSectionNode(face->faceSection, face->printSection->firstNumber)
                                      : face->printSection;
      if (!old) continue;  // filed elsewhere: left to its own section
      engine::freeItemTree(&old);
      face->printSection = nullptr;
    }
    face->printSection = engine::copyItemTree(match->printSection);
    attachPrintSections(workspace, face);
  }
  // Done once at the end, after the loop has finished replacing sections in the tree.
  bindFaceSections(workspace, newDesign);
}

}  // namespace fold
