// Loading a flat design into the 3D scene: the copy of the design, the
// clean-up of cut lines doubling creases, one scene design per part with its
// faces and sections, the undo step, the camera fit and the pending mark.
#include "fold/state/design_loading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/colour_table.h"
#include "engine/files/type_merge.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "fold/bevels/bevel_preparation.h"
#include "fold/board/board_look.h"
#include "fold/closure_styles/erected_designs.h"
#include "fold/creases/fold_section_choice.h"
#include "fold/designs/base_face.h"
#include "fold/designs/bend_gaps.h"
#include "fold/designs/fold_part_sorting.h"
#include "fold/designs/print_masks.h"
#include "fold/designs/scene_clearing.h"
#include "fold/extents/camera_view.h"
#include "fold/extents/scene_extents.h"
#include "fold/extents/scene_settings.h"
#include "fold/faces/design_parts.h"
#include "fold/faces/face_finding.h"
#include "fold/history/fold_model_undo.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/material_colours.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/weld_groups.h"
#include "fold/scene/copy_links.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_defaults.h"
#include "fold/scene/scene_lights.h"
#include "fold/solids/solid_loading.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/folded_state_restore.h"
#include "fold/strips/design_line_chains.h"
#include "fold/strips/torn_designs.h"
#include "fold/strips/torn_parts.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::Item;
using engine::ItemTreeNode;
using engine::Point2D;

constexpr int16_t kCutLineType = 1;
constexpr int16_t kPerforatedCutType = 261;
constexpr float kCameraFitPerspective = 0.3f;

// ---- geometry of straight lines ----

// The parameter (0..1) of the foot of p on the segment a-b.
double footParameter(Point2D p, Point2D a, Point2D b) {
  const Point2D d = b - a;
  const double dd = engine::dot(engine::widen(d), engine::widen(d));
  if (dd <= 0.0) return 0.0;
  const double t = engine::dot(engine::widen(p - a), engine::widen(d)) / dd;
  return t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
}

Point2D pointAt(Point2D a, Point2D b, double t) {
  return {static_cast<float>(a.x + t * (b.x - a.x)), static_cast<float>(a.y + t * (b.y - a.y))};
}

struct Placed {
  ItemTreeNode* section = nullptr;
  engine::LineItem* line = nullptr;
};

void collectLines(ItemTreeNode* node, std::vector<Placed>& out) {
  engine::forEachEntry(node, [&](const engine::SectionEntry& entry) {
    if (entry.item) {
      engine::LineItem* line = engine::asLine(entry.item);
      if (line && line->geometry.radius < 0.0f) out.push_back({node, line});  // straight
    } else if (entry.section->kind != engine::kExternalNode) {
      collectLines(entry.section, out);
    }
  });
}

bool isCutLine(const Item* item) {
  return item->typeCode == kCutLineType || item->typeCode == kPerforatedCutType;
}

// Whether another cut line than the given one has an end or a piece within
// the distance of the point.
bool otherCutLineNear(const std::vector<Placed>& lines, const engine::LineItem* self, Point2D p,
                      double within) {
  for (const Placed& other : lines) {
    if (other.line == self || !isCutLine(other.line)) continue;
    if (engine::segmentDistanceD(engine::widen(p), engine::widen(other.line->geometry.start),
                                 engine::widen(other.line->geometry.end)) <= within)
      return true;
  }
  return false;
}

// One pass over the cut lines near the crease: true when one was deleted
// (the caller collects the lines again and repeats).
bool trimAtCrease(ItemTreeNode* root, const engine::LineItem* crease) {
  std::vector<Placed> lines;
  collectLines(root, lines);
  const Point2D c0 = crease->geometry.start, c1 = crease->geometry.end;
  const Point2D along = c1 - c0;
  const double creaseLength = engine::hypotLengthD(along);
  if (creaseLength <= 0.0) return false;
  for (const Placed& placed : lines) {
    engine::LineItem* cut = placed.line;
    if (!isCutLine(cut)) continue;
    const Point2D a = cut->geometry.start, b = cut->geometry.end;
    const Point2D mid = pointAt(a, b, 0.5);
    const double da = engine::segmentDistanceD(engine::widen(a), engine::widen(c0), engine::widen(c1)),
                 db = engine::segmentDistanceD(engine::widen(b), engine::widen(c0), engine::widen(c1));
    if (da <= 0.2 && db <= 0.2 &&
        engine::segmentDistanceD(engine::widen(mid), engine::widen(c0), engine::widen(c1)) <= 0.2) {
      const Point2D d = b - a;
      const double alongPart = std::fabs(engine::dot(engine::widen(d), engine::widen(along))) / creaseLength;
      const double acrossPart = std::fabs(double(d.x) * along.y - double(d.y) * along.x) / creaseLength;
      const Point2D far = da >= db ? a : b;
      if (alongPart > acrossPart && !otherCutLineNear(lines, cut, far, 0.1)) {
        Item* item = engine::detachItem(placed.section, cut->number);
        engine::freeItem(&item);
        return true;
      }
      continue;
    }
    // One end on the crease, close to a crease end that lies inside the cut
    // line: that end of the cut line moves to the foot of the crease end.
    const bool aOn = da <= 0.01, bOn = db <= 0.01;
    if (aOn == bOn) continue;
    Point2D& touching = aOn ? cut->geometry.start : cut->geometry.end;
    for (const Point2D end : {c0, c1}) {
      const double fromEnd = engine::hypotLengthD(touching - end);
      if (fromEnd <= engine::kPointToleranceD || fromEnd >= 0.2) continue;
      const double t = footParameter(end, a, b);
      const Point2D foot = pointAt(a, b, t);
      if (engine::hypotLengthD(foot - end) > 0.01) continue;
      if (engine::hypotLengthD(foot - a) <= engine::kPointToleranceD ||
          engine::hypotLengthD(foot - b) <= engine::kPointToleranceD)
        continue;
      touching = foot;
      engine::refreshItemEntry(placed.section, cut->number);
      break;
    }
  }
  return false;
}

// ---- sections ----

// Frees the design's "D%d" section (by its number) in UNFOLDED.
void freeDesignSection(EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene->sceneSection || !design->section || design->section->parent != scene->sceneSection) return;
  ItemTreeNode* node = engine::detachSectionNode(scene->sceneSection, design->section->firstNumber);
  engine::freeItemTree(&node);
  design->section = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) {
    face->faceSection = nullptr;
    face->outlineSection = nullptr;
    face->insideSection = nullptr;
    face->outline = nullptr;
  }
}

// Lets go of the display data of a design still in the scene's list.
void releaseDisplayData(EngineContext* workspace, SceneDesign* design) {
  freeCopiesDisplayData(workspace, design);
}

// Takes the design out of the scene's list and frees it with its sections
// and display data.
void removeLastDesign(EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  releaseDisplayData(workspace, design);
  SceneDesign** slot = &scene->designs;
  while (*slot && *slot != design) slot = &(*slot)->nextDesign;
  if (*slot) *slot = nullptr;
  if (design->section)
    freeDesignSection(workspace, design);
  else
    releaseFoundOutlines(design);
  freeDesignList(design, kFreeDesignsOnly);
  countSceneDesigns(workspace);
}

void setFoldNumber(EngineContext* workspace, const char* name, float value) {
  engine::VariableWorkspace* store = &workspace->variables.store;
  // A failure here only leaves the number unwritten.
  platform::StatusWord ignored;
  if (engine::setNumberVariable(store, ignored, name, value) == 1) return;
  engine::defineVariable(store, ignored, "FOLD.");
  engine::setNumberVariable(store, ignored, name, value);
}

float numberOr(EngineContext* workspace, const char* name, float fallback) {
  platform::StatusWord status;
  float value = fallback;
  if (engine::getNumberVariable(&workspace->variables.store, status, name, value) != 1) value = fallback;
  return value;
}

}  // namespace

bool isLoadSuccess(int32_t status) {
  return status == 0 || status == 8 || (status >= 16 && status <= 18);
}

void trimCutLinesAtCreases(ItemTreeNode* root) {
  if (!root) return;
  std::vector<Placed> lines;
  collectLines(root, lines);
  std::vector<const engine::LineItem*> creases;
  for (const Placed& placed : lines)
    if (isFoldOrBendType(placed.line->typeCode)) creases.push_back(placed.line);
  for (const engine::LineItem* crease : creases)
    while (trimAtCrease(root, crease)) {
    }
}

void dropPendingDesigns(EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* mark = pendingDesigns();
  if (!mark || !scene || !scene->designs) return;
  SceneDesign** slot = &scene->designs;
  while (*slot && *slot != mark) slot = &(*slot)->nextDesign;
  if (!*slot) return;
  for (SceneDesign* design = mark; design; design = design->nextDesign) releaseDisplayData(workspace, design);
  *slot = nullptr;
  bindUnfoldedSection(workspace);
  for (SceneDesign* design = mark; design;) {
    SceneDesign* next = design->nextDesign;
    design->nextDesign = nullptr;
    if (design->section)
      freeDesignSection(workspace, design);
    else
      releaseFoundOutlines(design);
    freeDesignList(design, kFreeDesignsOnly);
    design = next;
  }
  if (scene->currentDesign && sceneDesignNumber(scene, scene->currentDesign) == 0)
    scene->currentDesign = nullptr;
  countSceneDesigns(workspace);
  setPendingDesigns(nullptr, nullptr);
}

namespace {

constexpr float kUnboardedCaliper = 0.1f;
constexpr float kUnboardedInnerOffset = 0.05f;
constexpr float kThickBoard = 6.5f;

void applyPartBoard(const engine::BoardRecord* board, SceneDesign* design) {
  if (!board) {
    setDefaultMaterialColours(nullptr, design);
    design->caliper = kUnboardedCaliper;
    design->innerOffset = kUnboardedInnerOffset;
    return;
  }
  setDefaultMaterialColours(board->flute.c_str(), design);
  design->caliper = board->caliper;
  design->linerThickness = board->insideLoss;
  design->fluteName = board->flute;
  design->boardName = board->code;
  design->boardDatabaseName = board->description;
}

// Failures up to this one are the part's own; the lines of the part's
// marker type show where a later one lies.
constexpr int32_t kLastEarlyFailure = 7;
constexpr int16_t kMarkedLineType = 100;

// A print background section of class 1000 + n colours its side with the
// workspace's colour n (its base and its shade); nothing for no class or a
// colour the workspace does not define.
void colourSideFromClass(EngineContext* workspace, int16_t sectionClass, MaterialColours* side) {
  if (sectionClass <= 0 || !workspace) return;
  engine::InkPercent inks;
  platform::StatusWord read;
  if (!engine::getCmykColour(workspace, sectionClass % 1000, inks, read)) return;
  setMaterialBaseColour(static_cast<uint32_t>(engine::cmykToColorref(inks)), side);
}

// Copies of the part's lines of the marker type (100) onto the list.
void appendMarkedLines(const ItemTreeNode* part, Item** list) {
  engine::forEachItemBelow(part, [&](const Item* item) {
    if (item->typeCode == kMarkedLineType && engine::isLineKind(item->kind))
      engine::appendItem(list, engine::copyItem(item));
  });
}

// The workspace the part's line types and colour classes are numbered in.
EngineContext* typeTablesOf(const AddDesignRequest& request) {
  return request.typeWorkspace ? request.typeWorkspace : request.designWorkspace;
}

// A design of thick board without flutes is shown with its thickness.
bool wantsThickness(const SceneDesign* design) {
  const bool flutes =
      !design->fluteLayers.empty() || (!design->fluteName.empty() && design->fluteName[0] != ' ');
  return !design->solidModel && !flutes && design->caliper > kThickBoard;
}

// Print sections made for the faces of a design that is taken back before
// its face sections hold them.
void dropUnfiledPrintSections(SceneDesign* design) {
  for (Face* face = design->faces; face; face = face->nextFace) {
    for (ItemTreeNode** side : {&face->printSection, &face->backPrintSection})
      if (*side && !(*side)->parent) engine::freeItemTree(side);
  }
}

}  // namespace

SceneDesign* addDesignToScene(const AddDesignRequest& request, int32_t* status, Item** problemItems) {
  *status = kDesignLoaded;
  EngineContext* workspace = request.sceneWorkspace;
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !request.partSection || !request.placement) {
    *status = kNoFoldablePart;
    return nullptr;
  }
  scene->sceneBoxValid = 0;
  if (!scene->designs) {
    scene->sceneSection = nullptr;
    scene->designCount = 0;
  }
  SceneDesign* design = newDesign3D();
  design->masterDesign = design;
  design->designNumber = static_cast<int16_t>(request.designNumber);
  design->partNumber = static_cast<int16_t>(request.placement->partNumber);
  design->sourceWorkspace = request.designWorkspace;
  design->boardSide = numberOr(request.designWorkspace, "SIDE", 1.0f) < 0.0f ? 1 : 0;
  design->state[kStateGrain] =
      static_cast<int16_t>(numberOr(request.designWorkspace, "GRAIN", kDefaultGrain));
  applyPartBoard(request.board, design);
  appendSceneDesign(workspace, design);

  engine::ItemListPtr rejected;
  FaceFindRequest find;
  find.scene = workspace;
  find.workspace = request.designWorkspace;
  find.types = typeTablesOf(request);
  find.section = request.partSection;
  find.design = design;
  find.rejectedCreases = rejected.head();
  find.creases = request.creases;
  find.designTransform = request.designTransform;
  const FaceFindResult found = findFaces(find);
  *status = found.status;
  if (found.status == kFacesFound && !design->faces) *status = kNoFaceInPart;
  if (!isLoadSuccess(*status)) {
    if (problemItems && rejected) (void)engine::appendItemChain(rejected.release(), problemItems);
    // A late failure shows the part's marked lines.
    if (problemItems && *status > kLastEarlyFailure) appendMarkedLines(request.partSection, problemItems);
    dropUnfiledPrintSections(design);
    removeLastDesign(workspace, design);
    return nullptr;
  }
  rejected.reset();
  // A print background gives its side the colour its class names.
  colourSideFromClass(typeTablesOf(request), found.printClass, &design->outsideMaterial);
  colourSideFromClass(typeTablesOf(request), found.backPrintClass, &design->insideMaterial);

  // The part section stays with the caller: UNFOLDED is a section of its
  // own, and the first design of a scene finds it emptied of what earlier
  // designs left there.
  const int32_t position = sceneDesignNumber(scene, design);
  ensureUnfoldedSection(workspace);
  if (position == 1) trimUnfoldedSection(workspace, 0);
  addDesignSections(workspace, design, nullptr);
  if (!design->section) {
    *status = kNoFoldablePart;
    dropUnfiledPrintSections(design);
    removeLastDesign(workspace, design);
    return nullptr;
  }
  if (request.lineTypes) {
    engine::freeItemList(&design->edgeProfile);
    design->edgeProfile = engine::copyItemList(request.lineTypes);
    design->edgeBandValue = request.lineTypeCount;
  }
  // The design's tear lines, kept with it, give its pieces.
  design->outlineChains = collectDesignLineChains(typeTablesOf(request), request.partSection);
  (void)findDesignPieces(workspace, design->outlineChains, nullptr, design);
  if (*status != 8 && (*status < 16 || *status > 18)) *status = kDesignLoaded;
  return design;
}

namespace {

constexpr float kFarAway = 5000.0f;
// Texts and dimensions bring their colours and line types along.
constexpr int kMergeIntoScene = 1;

// The shift that brings a design lying far below zero in x or y (its centre
// more than 5000 and more than twice its size away) to the origin; (0, 0)
// for a design near it.
Point2D farDesignShift(const ItemTreeNode* root) {
  engine::BoundingBox box = engine::emptyBox();
  engine::forEachItemBelow(root, [&](const Item* item) {
    engine::BoundingBox b;
    engine::itemBox(item, &b);
    if (engine::boxIsVoid(b)) return;
    box.xmin = std::min(box.xmin, b.xmin), box.xmax = std::max(box.xmax, b.xmax);
    box.ymin = std::min(box.ymin, b.ymin), box.ymax = std::max(box.ymax, b.ymax);
  });
  if (engine::boxIsVoid(box)) return {0.0f, 0.0f};
  const float ox = -(box.xmin + box.xmax) / 2.0f, oy = -(box.ymin + box.ymax) / 2.0f;
  const bool far = (ox > kFarAway && ox > 2.0f * (box.xmax - box.xmin)) ||
                   (oy > kFarAway && oy > 2.0f * (box.ymax - box.ymin));
  return far ? Point2D{ox, oy} : Point2D{0.0f, 0.0f};
}

bool boxHolds(const engine::Box3D& box) {
  return box.min.x <= box.max.x;
}

engine::Point3D boxCentre(const engine::Box3D& box) {
  return engine::midPoint(box.min, box.max);
}

// A fold that joins no two faces stands for its line alone: no fold of the
// order.
bool isLineOnlyFold(const Fold* fold) {
  return !fold->nearFace || !fold->farFace;
}

// The hardware kinds whose designs are not centred: the two shelf supports.
constexpr int32_t kShelfSupportHardware = 4;
constexpr int32_t kShelfSupportTabSlotHardware = 5;

constexpr int32_t kFirstLateFailure = 8;
constexpr const char* kDesignLineClasses = "0..2,100..";
constexpr const char* kDesignLineTypes = "1..6,8..9,15,100,108..109,205..206,223..224,251..256,261,267..270";
constexpr float kWalkTolerance = engine::kPointTolerance;
constexpr const char* kHardwareClasses = "0..2,6,100..899,991..";
constexpr const char* kHardwareLineTypes = "10";

// Copies of the folded lines of the design's section, through the
// transform, appended to the list as cut lines.
void appendDesignLines(EngineContext* workspace, SceneDesign* design, const engine::Transform2D& transform,
                       Item** list) {
  ItemTreeNode* section = getDesignSection(workspace, design);
  if (!section) return;
  engine::ItemFilter filter;
  engine::initRangeFilter(kDesignLineClasses, kDesignLineTypes, &filter);
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, section, &cursor);
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(cursor, nullptr, kWalkTolerance, &filter, false, transform, true, &walk);
  Item** tail = list;
  while (*tail) tail = &(*tail)->next;
  while (Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) {
      engine::freeItem(&item);
      continue;
    }
    item->typeCode = kCutLineType;
    *tail = item;
    tail = &item->next;
  }
  if (walk) engine::endItemWalk(&walk);
  engine::resetItemFilter(&filter);
}

// Takes the designs from `first` on out of the scene again, with their
// sections and display data.
void dropLoadedDesigns(EngineContext* workspace, SceneDesign* first) {
  SceneDesign* before = pendingDesigns();
  setPendingDesigns(sceneOf(workspace), first);
  dropPendingDesigns(workspace);
  if (before != first) setPendingDesigns(sceneOf(workspace), before);
}

}  // namespace

bool hasNoFoldablePart(EngineContext* workspace) {
  int current = 0;
  const int parts = engine::readPartCount(workspace, current);
  if (parts <= 0) return false;
  for (int part = 1; part <= parts; ++part)
    if (!engine::isPartDeleted(workspace, part) &&
        engine::getPartType(workspace, part) == engine::kPartTypeOrdinary)
      return false;
  return true;
}

void placeAddedDesigns(EngineContext* workspace, SceneDesign* first, const engine::Point3D& target,
                       bool keepPlace) {
  if (!sceneOf(workspace) || !first) return;
  bindDesignSections(workspace);
  for (SceneDesign* design = first; design; design = design->nextDesign) bindFaceSections(workspace, design);
  if (keepPlace) return;
  engine::Box3D box;
  getDesignExtents(workspace, first, nullptr, true, nullptr, &box);
  if (!boxHolds(box)) return;
  const engine::Point3D centre = boxCentre(box);
  translateDesigns3D(workspace, first, target.x - centre.x, target.y - centre.y, target.z - centre.z);
  sceneOf(workspace)->sceneBoxValid = 0;
}

void renumberFoldOrder(EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    int32_t highest = 0;
    for (const Fold* f = design->foldOrder; f; f = f->nextInOrder)
      if (!isLineOnlyFold(f)) highest = std::max<int32_t>(highest, f->sourceNumber);
    std::vector<int16_t> seen;
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
      if (isLineOnlyFold(f)) continue;
      if (f->sourceNumber <= 0 || std::find(seen.begin(), seen.end(), f->sourceNumber) != seen.end())
        f->sourceNumber = static_cast<int16_t>(++highest);
      seen.push_back(f->sourceNumber);
    }
  }
}

Point2D centreHardwareDesign(EngineContext* designWorkspace, const engine::Transform2D& designTransform,
                             ItemTreeNode* foldTree) {
  if (!designWorkspace || !designWorkspace->currentSection.section || !foldTree) return {0.0f, 0.0f};
  engine::ItemFilter filter;
  engine::initRangeFilter(kHardwareClasses, kHardwareLineTypes, &filter);
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(designWorkspace->currentSection, nullptr, kWalkTolerance, &filter, false,
                        designTransform, true, &walk);
  engine::BoundingBox box = engine::emptyBox();
  while (Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    engine::BoundingBox b = engine::emptyBox();
    if (item->kind == engine::ItemKind::Line || item->kind == engine::ItemKind::Bezier)
      engine::itemBox(item, &b);
    engine::freeItem(&item);
    if (engine::boxIsVoid(b)) continue;
    box.xmin = std::min(box.xmin, b.xmin), box.xmax = std::max(box.xmax, b.xmax);
    box.ymin = std::min(box.ymin, b.ymin), box.ymax = std::max(box.ymax, b.ymax);
  }
  if (walk) engine::endItemWalk(&walk);
  engine::resetItemFilter(&filter);
  if (engine::boxIsVoid(box)) return {0.0f, 0.0f};
  const Point2D shift{-(box.xmin + box.xmax) / 2.0f, -(box.ymin + box.ymax) / 2.0f};
  engine::Transform2D move = engine::identityTransform();
  move.ox = shift.x;
  move.oy = shift.y;
  engine::transformSubtree(foldTree, move);
  return shift;
}

namespace {

// Copies of the wide lines of the fold tree's parts (the root's own items
// are the references of its bends).
engine::ItemListPtr wideLineCopies(EngineContext* designWorkspace, const ItemTreeNode* foldTree) {
  engine::ItemListPtr copies;
  engine::forEachSectionEntry(foldTree, [&](ItemTreeNode* part) {
    engine::forEachItemBelow(part, [&](const Item* item) {
      if (isWideLine(designWorkspace, item)) engine::appendItem(copies.head(), engine::copyItem(item));
    });
  });
  return copies;
}

}  // namespace

namespace {
// The line types the problem items are sorted by.
constexpr int16_t kProblemCutType = 2;
constexpr int16_t kProblemEdgeCutType = 4;
constexpr int16_t kProblemOtherType = 3;

SceneDesign* loadDesignParts(EngineContext* sceneWorkspace, EngineContext* designWorkspace,
                             engine::EngineView* view, DesignLoadResult* result, Item** bevelMarkers,
                             const SolidSteps& solidSteps);
}  // namespace

void sortProblemItems(Item** problems, Item** cutItems, Item** otherItems) {
  // Takes the items of one line type out of *problems, in order.
  const auto take = [problems](int16_t lineType, Item** into) {
    Item** tail = into;
    while (*tail) tail = &(*tail)->next;
    for (Item** slot = problems; *slot;) {
      Item* item = *slot;
      if (item->typeCode != lineType) {
        slot = &item->next;
        continue;
      }
      *slot = item->next;
      item->next = nullptr;
      *tail = item;
      tail = &item->next;
    }
  };
  take(kProblemCutType, cutItems);
  take(kProblemEdgeCutType, cutItems);
  take(kProblemOtherType, otherItems);
}

SceneDesign* loadDesignInto3D(EngineContext* sceneWorkspace, EngineContext* designWorkspace,
                              engine::EngineView* view, DesignLoadResult* result, bool sortItems,
                              const SolidSteps& solidSteps) {
  engine::ItemListPtr markers;
  SceneDesign* added = loadDesignParts(sceneWorkspace, designWorkspace, view, result, markers.head(), solidSteps);
  if (!sortItems) return added;
  // The marks of the bevel joins go with the problem items. A load that
  // made designs hands its problem items back seen from the design's side;
  // a failed one has done so already.
  engine::Transform2D side = engine::identityTransform();
  if (designWorkspace && numberOr(designWorkspace, "SIDE", 1.0f) < 0.0f) side.a = -1.0f;
  if (added) {
    (void)engine::appendItemChain(markers.release(), &result->problemItems);
    engine::transformItemList(side, result->problemItems);
  } else {
    engine::transformItemList(side, markers.get());
    (void)engine::appendItemChain(markers.release(), &result->problemItems);
  }
  sortProblemItems(&result->problemItems, &result->cutItems, &result->otherItems);
  return added;
}

namespace {

// The solid road: the faces of the design's part (found without a scene, so
// nothing is filed) become the solid's profile, the first face, and its
// cross sections.
SceneDesign* loadSolidParts(EngineContext* sceneWorkspace, EngineContext* designWorkspace,
                            engine::EngineView* view, EngineContext* typeTables, const Face& part,
                            const engine::ItemFilter* filter, const engine::Transform2D& placed,
                            DesignLoadResult* result, const SolidSteps& solidSteps) {
  SceneDesign* finder = newDesign3D();
  finder->masterDesign = finder;
  FaceFindRequest find;
  find.workspace = designWorkspace;
  find.types = typeTables;
  find.section = part.faceSection;
  find.design = finder;
  find.skipFaceContents = true;
  find.designTransform = placed;
  const FaceFindResult found = findFaces(find);
  Face* faces = nullptr;
  if (found.status == kFacesFound) {
    faces = finder->faces;
    finder->faces = nullptr;
    // A solid's faces are outlines only.
    for (Face* face = faces; face; face = face->nextFace) engine::freeLoopList(&face->holes);
  }
  releaseFoundOutlines(finder);
  freeDesignList(finder, kFreeDesignsOnly);
  if (!faces) {
    result->status = found.status != kFacesFound ? found.status : kNoFaceInPart;
    return nullptr;
  }
  SolidLoadRequest request;
  request.sceneWorkspace = sceneWorkspace;
  request.designWorkspace = designWorkspace;
  request.view = view;
  request.filter = filter;
  request.resolution = -1.0f;
  request.faces = faces;
  request.steps = &solidSteps;
  int32_t code = kSolidLoaded;
  Scene3D* scene = sceneOf(sceneWorkspace);
  const bool sceneWasEmpty = scene && !scene->designs;
  SceneDesign* design = loadSolidDesign(request, &code, &result->problemItems);
  result->status = code;
  if (!design) return nullptr;
  design->sourceWorkspace = designWorkspace;
  setOwnSource(sceneWorkspace);
  // The first design of a scene brings its saved view.
  if (sceneWasEmpty && view) takeOverSavedView(sceneWorkspace, view, designWorkspace);
  return design;
}

SceneDesign* loadDesignParts(EngineContext* sceneWorkspace, EngineContext* designWorkspace,
                             engine::EngineView* view, DesignLoadResult* result, Item** bevelMarkers,
                             const SolidSteps& solidSteps) {
  *result = DesignLoadResult{};
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !designWorkspace || !designWorkspace->root) {
    result->status = kNoFoldablePart;
    return nullptr;
  }
  dropPendingDesigns(sceneWorkspace);

  // The design as the scene sees it: mirrored when it is seen from its
  // other side, sorted into its fold parts.
  engine::Transform2D side = engine::identityTransform();
  if (numberOr(designWorkspace, "SIDE", 1.0f) < 0.0f) side.a = -1.0f;
  // The sections to fold: the design's shown ones of the classes a load
  // takes, with its part's other print side and its mated designs' sections.
  const int32_t solidKind = getSolidKind(designWorkspace);
  engine::ItemFilterPtr sections = engine::newItemFilter();
  makeFoldSectionFilter(designWorkspace, nullptr, solidKind, sections.get());
  FoldPartsRequest sorting;
  sorting.filter = sections.get();
  sorting.source = designWorkspace;
  sorting.scene = sceneWorkspace;
  sorting.transform = side;
  sorting.wantIdentities = true;
  // The references of the design's bends, its tool lines, the chains of
  // its parts and the profile of its edge-band line type come back too.
  engine::ItemListPtr references, toolLines;
  Item* referenceList = nullptr;
  Item* toolLineList = nullptr;
  sorting.references = &referenceList;
  sorting.toolLines = &toolLineList;
  sorting.wantChains = true;
  sorting.wantLineTypes = true;
  FoldPartsResult parts = prepareFoldParts(sorting);
  references.reset(referenceList);
  toolLines.reset(toolLineList);
  if (parts.handedBack) (void)engine::appendItemChain(parts.handedBack.release(), &result->problemItems);
  bool anyPart = false;
  if (parts.root) engine::forEachSectionEntry(parts.root.get(), [&](ItemTreeNode*) { anyPart = true; });
  if (!anyPart) {
    result->status = hasNoFoldablePart(designWorkspace) ? kNoOrdinaryPart : kNoFoldablePart;
    return nullptr;
  }
  // The design's transform carries every shift of its parts, and the crease
  // copies and the items handed back move with them.
  engine::Transform2D placed = side;
  const auto carryShift = [&](Point2D shift) {
    engine::Transform2D move = engine::identityTransform();
    move.ox = shift.x;
    move.oy = shift.y;
    engine::transformItemList(move, parts.creaseCopies.get());
    engine::transformItemList(move, references.get());
    engine::transformItemList(move, result->problemItems);
    engine::Transform2D before = placed;
    engine::composeTransform(before, move, placed);
  };
  // The designs of a hardware workspace (but shelf supports) are loaded
  // with the middle of their hardware lines at the origin.
  int32_t hardwareType = 0;
  if (readHardwareType(sceneWorkspace, &hardwareType) && hardwareType != kShelfSupportHardware &&
      hardwareType != kShelfSupportTabSlotHardware) {
    const Point2D shift = centreHardwareDesign(designWorkspace, side, parts.root.get());
    if (shift.x != 0.0f || shift.y != 0.0f) carryShift(shift);
  }
  // A design drawn far from the origin is loaded centred there; the scene
  // keeps the shift.
  const Point2D shift = farDesignShift(parts.root.get());
  if (shift.x != 0.0f || shift.y != 0.0f) {
    scene->designOffset = shift;
    engine::Transform2D move = engine::identityTransform();
    move.ox = shift.x;
    move.oy = shift.y;
    engine::transformSubtree(parts.root.get(), move);
    carryShift(shift);
  }
  // The design's bevel and v-notch grooves are prepared where they fold,
  // the fold tree's cut lines with them.
  engine::ItemListPtr bendLines = collectBendLines(designWorkspace, parts.root.get(), placed, bevelMarkers);
  trimCutLinesAtCreases(parts.root.get());
  // The design's line types and colours join the scene's tables, the fold
  // tree's items renumbered to them: from here on the items' codes are the
  // scene's.
  EngineContext* typeTables = designWorkspace;
  if (sceneWorkspace != designWorkspace) {
    engine::SectionCursor merged;
    merged.workspace = sceneWorkspace;
    merged.section = parts.root.get();
    platform::StatusWord ignored;
    engine::mergeTypeTables(designWorkspace, kMergeIntoScene, merged, ignored);
    typeTables = sceneWorkspace;
  }

  // The part records: one per part section, with the gaps of its outline
  // joined and the saved design its items stand for.
  DesignPartsRequest collecting;
  collecting.sceneWorkspace = sceneWorkspace;
  collecting.designWorkspace = designWorkspace;
  collecting.foldTree = parts.root.get();
  collecting.designTransform = placed;
  collecting.tolerances = foldToleranceFallback(designWorkspace);
  DesignPartsResult collected;
  Face* records = collectDesignParts(collecting, &collected, &result->problemItems);
  result->incomplete = collected.unfolded;
  // Loose cuts left over from the parts are told apart along the design's
  // wide lines; any status left then means no design is made.
  if (collected.status == kLooseCutsStatus && result->problemItems) {
    // The prepared grooves keep the design's line-type codes; without any,
    // the fold tree's wide lines serve.
    if (bendLines) {
      resolveBendGaps(designWorkspace, parts.root.get(), references.get(), bendLines.get(), &collected.status,
                      &result->problemItems);
    } else {
      const engine::ItemListPtr wide = wideLineCopies(typeTables, parts.root.get());
      resolveBendGaps(typeTables, parts.root.get(), references.get(), wide.get(), &collected.status,
                      &result->problemItems);
    }
  }
  references.reset();
  if (records && collected.status != 0) {
    freeFaceList(&records);
    result->status = collected.status;
    return nullptr;
  }
  if (!records) {
    result->status = collected.status != 0                ? collected.status
                     : hasNoFoldablePart(designWorkspace) ? kNoOrdinaryPart
                                                          : kNoFoldablePart;
    return nullptr;
  }
  // A solid is made of its sections alone: one holding lines of other types
  // cannot be made whole.
  if (collected.unfolded && solidKind != kFoldingDesign) {
    freeFaceList(&records);
    result->status = kSolidWithOtherItems;
    return nullptr;
  }
  // A solid is lofted from its profile and sections instead of folded.
  if (solidKind != kFoldingDesign) {
    SceneDesign* solid = loadSolidParts(sceneWorkspace, designWorkspace, view, typeTables, *records,
                                        sections.get(), placed, result, solidSteps);
    freeFaceList(&records);
    return solid;
  }

  const bool sceneHadDesigns = scene->designs != nullptr;
  // The designs added to a scene that holds some take the middle of those.
  engine::Point3D sceneCentre;
  if (sceneHadDesigns) {
    bindDesignSections(sceneWorkspace);
    engine::Box3D box;
    getDesignExtents(sceneWorkspace, scene->designs, nullptr, true, nullptr, &box);
    if (boxHolds(box)) sceneCentre = boxCentre(box);
  }
  countSceneDesigns(sceneWorkspace);
  UndoStepScope undo(sceneHadDesigns ? sceneWorkspace : nullptr, kUndoRecording);
  // The step first keeps where the designs already there stand.
  if (undo.step()) recordAllPlacements(sceneWorkspace);
  if (!sceneHadDesigns) {
    setFoldNumber(sceneWorkspace, "FOLD.LANGLE", -10.0f);
    setFoldNumber(sceneWorkspace, "FOLD.LELEV", 55.0f);
    setFoldNumber(sceneWorkspace, "FOLD.VANGLE", 30.0f);
    setFoldNumber(sceneWorkspace, "FOLD.VELEV", 30.0f);
  }

  // The design's own board serves the whole design; a canvas part has its
  // own.
  engine::BoardRecord designBoard;
  (void)engine::getPartBoardScaled(designWorkspace, 0, &designBoard);
  // The board look goes with every design: the flat design's own, replaced
  // by a canvas part's own for that part and those after it.
  BoardLook look = readBoardLook(designWorkspace, 0);

  // One design per part; the first failure ends the load and takes back
  // the designs made so far.
  SceneDesign* added = nullptr;
  int32_t status = kDesignLoaded;
  int32_t loadIndex = 0;
  for (Face* record = records; record; record = record->nextFace) {
    ScenePlacementRecord placement;
    placement.loadIndex = loadIndex++;
    placement.partNumber = record->partIndex;
    AddDesignRequest request;
    request.sceneWorkspace = sceneWorkspace;
    request.designWorkspace = designWorkspace;
    request.typeWorkspace = typeTables;
    request.partSection = record->faceSection;
    request.designNumber = record->kind > 0 ? record->kind : 1;
    engine::BoardRecord partBoard;
    if (record->partIndex >= 1) {
      (void)engine::getPartBoardScaled(designWorkspace, record->partIndex, &partBoard);
      look = readBoardLook(designWorkspace, record->partIndex);
    }
    request.board = record->partIndex >= 1 ? &partBoard : &designBoard;
    request.placement = &placement;
    request.creases = &parts.creases;
    request.designTransform = placed;
    request.lineTypes = parts.lineTypes.get();
    request.lineTypeCount = parts.lineTypeCount;
    int32_t partStatus = kDesignLoaded;
    SceneDesign* design = addDesignToScene(request, &partStatus, &result->problemItems);
    if (!design) {
      status = partStatus;
      break;
    }
    design->loadOffset = scene->designOffset;
    design->savedDesignNumber = record->kind;
    design->boardTextures = std::make_shared<const BoardLook>(look);
    if (!added) added = design;
    if (status == kDesignLoaded) status = partStatus;
  }
  freeFaceList(&records);
  const int32_t sortingStatus = parts.status;
  parts = FoldPartsResult{};
  // A single upright print picture on either side is masked for the
  // renderer in every new design.
  if (isLoadSuccess(status)) {
    for (SceneDesign* design = added; design; design = design->nextDesign)
      addPrintImageMasks(sceneWorkspace, designWorkspace, sections.get(), placed, design);
    if (status == kDesignLoaded) status = sortingStatus;
  }
  result->status = status;
  if (!isLoadSuccess(status) || !added) {
    // A part that failed early takes the lines of the designs made before
    // it back to the flat design as problem items, seen from its side.
    if (status > 0 && status < kFirstLateFailure) {
      engine::transformItemList(side, result->problemItems);
      for (SceneDesign* design = added; design; design = design->nextDesign)
        appendDesignLines(sceneWorkspace, design, side, &result->problemItems);
    }
    if (added) dropLoadedDesigns(sceneWorkspace, added);
    if (isLoadSuccess(status)) result->status = kNoFoldablePart;
    undo.cancel();
    return nullptr;
  }

  // A torn design's pieces become designs of their own.
  (void)buildAllPieceDesigns(sceneWorkspace, designWorkspace, 0, added);
  if (sceneHadDesigns) placeAddedDesigns(sceneWorkspace, added, sceneCentre, false);
  if (undo.step()) {
    recordAddedDesigns(sceneWorkspace, added, undo.step(), false);
    (void)undo.end();
  }
  for (const SceneDesign* design = added; design; design = design->nextDesign)
    if (wantsThickness(design)) scene->thickMode = 1;
  // Each new design is its own source; the fold order numbers are made
  // whole and unique.
  setOwnSource(sceneWorkspace);
  renumberFoldOrder(sceneWorkspace);
  // The camera looks at the whole scene.
  if (view) {
    engine::Camera& camera = view->view3d.camera;
    if (!(camera.distance >= 0.0f) || camera.distance > 1e10f) camera.distance = 0.0f;
    setCameraPerspective(sceneWorkspace, &camera, true, kCameraFitPerspective);
    // No pivot and no dolly distance are left over from before.
    view->view3d.zoom.dragStartX = -1;
    camera.zoomBaseDistance = 0.0f;
  }
  setOwnSource(sceneWorkspace);
  for (SceneDesign* design = added; design; design = design->nextDesign)
    design->sourcePosition = sceneDesignNumber(scene, design);
  // A design that is the whole flat design names its document.
  if (!added->nextDesign && added->partNumber == 0) {
    added->fileName = designWorkspace->filePath;
    added->loadKind = 1;
  }
  setPendingDesigns(scene, added);
  setDesignsReady(0);
  countSourceWorkspaces(sceneWorkspace);
  // Of several designs, one that stands for no saved design means the saved
  // fold state cannot come back whole.
  if (added->nextDesign && !result->incomplete)
    for (const SceneDesign* design = added; design; design = design->nextDesign)
      if (design->savedDesignNumber <= 0) result->incomplete = true;
  return added;
}

}  // namespace

SceneDesign* addUnfoldedDesign(EngineContext* sceneWorkspace, EngineContext* other,
                               engine::EngineView* view, engine::EngineStatus& status) {
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !other || other == sceneWorkspace) return nullptr;
  const bool sceneWasEmpty = scene->designs == nullptr;
  UndoStepScope undo(sceneWorkspace, kUndoRecording);
  if (undo.step()) recordAllPlacements(sceneWorkspace);
  SceneDesign* added = restoreFoldedDesigns(sceneWorkspace, other, true, view, status);
  countSceneDesigns(sceneWorkspace);
  if (!added) {
    undo.cancel();
    return nullptr;
  }
  // A scene that had nothing takes the other workspace's lights with its
  // designs.
  if (sceneWasEmpty) (void)readSceneLights(other, sceneWorkspace);
  setOwnSource(sceneWorkspace);
  freeSceneDisplayData(sceneWorkspace, false);
  // A design whose closure stands erected is solved again with it.
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (!resolveErectedDesign(sceneWorkspace, design))
      placeFacesAcrossFolds(sceneWorkspace, design, design->folds);
  if (undo.step()) {
    recordAddedDesigns(sceneWorkspace, added, undo.step(), false);
    (void)undo.end();
  }
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) freeWeldGroups(design);
  if (view) {
    engine::Camera& camera = view->view3d.camera;
    camera.distance = calcSceneViewDistance(sceneWorkspace);
    setCameraPerspective(sceneWorkspace, &camera, false, 0.0f);
  }
  return added;
}

}  // namespace fold
