/*
 * Adds single folds and faces to a design that already exists, and repeats each addition in the
 * other designs of the scene that share its source. A fold is built from its line, linked into the
 * fold list and, where the design keeps a folding order, put at its end. A face gets its outline,
 * then a section under the source design's section, then the print lying over it. The copies find
 * their own faces and folds by nearest match for a fold, but share the new face's outline and
 * sections. Sections are bound again once a face is in place.
 */
#include "fold/faces/added_faces.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/face_lines.h"
#include "fold/faces/clip_sections.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kBoxMargin = engine::kPointTolerance;
constexpr int16_t kFaceStep = 10;
constexpr int16_t kOutsideNumber = 100;
// Room for "FACE", the longest int16_t text of six characters and the terminator, 11 in all.
constexpr int kSectionNameLength = 16;

// The other designs of the scene made from the design's source.
std::vector<SceneDesign*> copiesOf(engine::EngineContext* workspace, const SceneDesign* design) {
  std::vector<SceneDesign*> out;
  // A design without a source has no copies here, so callers that want twins must have
  // sourceDesign set first.
  if (!workspace || !workspace->scene3d || !design->sourceDesign) return out;
  for (SceneDesign* d = workspace->scene3d->designs; d; d = d->nextDesign)
    if (d != design && d->sourceDesign == design->sourceDesign) out.push_back(d);
  return out;
}

// The fold keeps the line pointer itself, so each fold needs a line of its own.
Fold* makeFold(SceneDesign* design, Face* nearFace, Face* farFace, engine::Item* line, Point2D start,
               Point2D end) {
  Fold* fold = newFold();
  fold->design = design;
  fold->lineItems = line;
  fold->start = start;
  fold->end = end;
  const float dx = end.x - start.x, dy = end.y - start.y;
  const float length = engine::hypotLength(end - start);
  // A fold of no length gets a zero direction instead of a division by zero.
  fold->direction = length > 0.0f ? Point2D{dx / length, dy / length} : Point2D{};
  fold->middle = {start.x + 0.5f * dx, start.y + 0.5f * dy};
  fold->kind = kAddedFoldKind;
  fold->angle = kFlatFoldAngle;
  fold->nearFace = fold->face1 = nearFace;
  fold->farFace = fold->face2 = farFace;
  return fold;
}

// In the fold list after the fold (at the front without one), and at the
// end of the fold order when the design has one.
void insertFold(SceneDesign* design, Fold* fold, Fold* after) {
  if (after) {
    fold->nextFold = after->nextFold;
    after->nextFold = fold;
  } else {
    fold->nextFold = design->folds;
    design->folds = fold;
  }
  // Without a folding order the fold is in the fold list only, and the counts are not renewed
  // here.
  if (!design->foldOrder) return;
  Fold* last = design->foldOrder;
  while (last->nextInOrder) last = last->nextInOrder;
  last->nextInOrder = fold;
  fold->nextInOrder = nullptr;
  countFoldsAndFaces(design);
}

}  // namespace

Fold* addGussetFold(engine::EngineContext* workspace, SceneDesign* design, Face* nearFace, Face* farFace,
                    Point2D start, Point2D end, Fold* afterFold, int16_t lineType) {
  if (!design) return nullptr;
  engine::LineItem* line = engine::makeLine(start, end);
  line->typeCode = lineType;
  Fold* fold = makeFold(design, nearFace, farFace, line, start, end);
  insertFold(design, fold, afterFold);
  // The twins keep the same start and end but take a copied line, and their faces are looked up in
  // their own design. The fold returned is the one in the given design.
  for (SceneDesign* other : copiesOf(workspace, design)) {
    Fold* twin = makeFold(other, findNearestSection(nearFace, other->faces),
                          findNearestSection(farFace, other->faces), engine::copyItemList(line), start, end);
    // Without afterFold the twin goes to the front of its list, as the first fold did.
    insertFold(other, twin, afterFold ? findNearestFold(other, afterFold) : nullptr);
  }
  return fold;
}

Face* addGussetFace(engine::EngineContext* workspace, SceneDesign* design, engine::Item* outline,
                    const engine::ItemTreeNode* printSection, const engine::ItemTreeNode* backPrintSection,
                    bool useGivenBox) {
  if (!design) return nullptr;
  // The new number follows the face count: with three faces the new one is 4, its section "FACE4"
  // with number 40.
  const int16_t number = static_cast<int16_t>(design->faceCount + 1);
  design->faceCount = number;
  Face* face = newFace();
  face->frame = engine::Frame3D{};
  appendFace(face, &design->faces);
  // With a workspace the outline is built into a section tree and collected back from it; without
  // one the items are used as given and the face has no outline section.
  if (workspace) {
    engine::buildItemTree(&outline, 0, &face->outlineSection);
    engine::collectItemNodes(face->outlineSection, &face->outline);
  } else {
    face->outline = outline;
  }
  engine::BoundingBox box;
  // The given box is used only if there is a print section to take it from; otherwise the outline
  // is measured.
  if (useGivenBox && printSection)
    box = printSection->box;
  else
    engine::itemListBox(face->outline, &box);
  // The box grows by the point tolerance on each side before the print is chosen with it.
  box.xmin -= kBoxMargin;
  box.ymin -= kBoxMargin;
  box.xmax += kBoxMargin;
  box.ymax += kBoxMargin;

  // Must come before copiesOf below, which returns nothing for a design without a source.
  if (!design->sourceDesign) design->sourceDesign = design;
  SceneDesign* source = design->sourceDesign;
  // Sections hang under the source design, so without a section there the face stays without one
  // and takes no print.
  if (workspace && source->section) {
    char name[kSectionNameLength];
    std::snprintf(name, sizeof name, "FACE%d", number);
    face->faceSection = engine::defineSection(engine::newNamedSectionNode(""), name,
                                              static_cast<int16_t>(kFaceStep * number), source->section);
    if (face->outlineSection)
      engine::defineSection(face->outlineSection, "OUTSIDE", kOutsideNumber, face->faceSection);
  }
  // The print sections are copies of what lies over the face; without a
  // face section to hold them they stay unattached and are dropped.
  if (face->faceSection) {
    face->printSection = copyOverlappingSections(printSection, box);
    face->backPrintSection = copyOverlappingSections(backPrintSection, box);
    // Their pictures are clipped to this face, not to the one they came from.
    fillClipSections(workspace, face, 0);
    fillClipSections(workspace, face, 1);
    attachPrintSections(workspace, face);
  }

  // Without a workspace this list is empty, so rebindFaceSections needs no test in the loop. Each
  // twin points to the same outline and sections as the new face, so a change to them shows in all
  // the copies, and none may free them alone.
  for (SceneDesign* other : copiesOf(workspace, design)) {
    other->faceCount = number;
    Face* twin = newFace();
    twin->frame = engine::Frame3D{};
    twin->outline = face->outline;
    twin->outlineSection = face->outlineSection;
    twin->faceSection = face->faceSection;
    twin->printSection = face->printSection;
    appendFace(twin, &other->faces);
    rebindFaceSections(workspace, other);
  }
  if (workspace) rebindFaceSections(workspace, design);
  return face;
}

}  // namespace fold
