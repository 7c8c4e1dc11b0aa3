/*
 * Fills, copies and frees HardwareFit records, and finds the designs and models in a scene that
 * carry hardware data. Reading starts from a design, goes to the design that describes it, and
 * looks up named subsections of its "HARDWARE" section; the kind section found there decides which
 * measures are taken. A fit owns its item lists, which are deep copies of section items, but only
 * points to its model. Init, reset, release and copy must therefore treat the same set of lists.
 * The remaining functions match twins by file name or position, copy hardware sections between
 * workspaces and remove saved models that no design uses.
 */
#include "fold/hardware/hardware_fit.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;

// A rail gap up to this size counts as no gap when a section names no kind.
constexpr float kRailGapLimit = engine::kPointTolerance;
constexpr float kQuarterTurn = 1.5707964f;
constexpr int16_t kHardwareSectionNumber = 6;

// Indexed directly by the kind number, so the entries must stay in the order of the kind
// constants.
constexpr const char* kKindNames[kHardwareKindCount] = {"None",
                                                        "Other",
                                                        "PanelFormer",
                                                        "HPanelFormer",
                                                        "ShelfSupport",
                                                        "ShelfSupportTabSlot",
                                                        "UDisplayClip",
                                                        "DoubleDisplayclip",
                                                        "HDisplayclip",
                                                        "CTreeClip",
                                                        "ScrewNut",
                                                        "PowerWingClip",
                                                        "PowerWingClipPeg",
                                                        "PowerWingClipSlat",
                                                        "DisplayHook",
                                                        "PegBoardHook",
                                                        "PowerWingHook",
                                                        "ShelfSupportSlot",
                                                        "ShelfSupportTab",
                                                        "Rod",
                                                        "SupportTube",
                                                        "SupportTubeWithEnd",
                                                        "HandHold",
                                                        "BendHandle",
                                                        "SingleBendHandle",
                                                        "BoxClip"};

// The kind sections in the order they are looked for.
struct KindSection {
  const char* name;
  int32_t kind;
};
// The first section present decides the kind, so the order matters when a design holds several.
// The position of HCLIP also settles for which kinds the grip outline is copied.
constexpr KindSection kKindSections[] = {{"SHELF", kShelfSupportKind},
                                         {"SHELFT", kShelfSupportTabKind},
                                         {"SHELFS", kShelfSupportSlotKind},
                                         {"CTREE", kCTreeClipKind},
                                         {"HCLIP", kHPanelFormerKind},
                                         {"HANDHOLD", kHandHoldHardwareKind},
                                         {"BENDHANDLE", kBendHandleHardwareKind},
                                         {"SBENDHANDL", kSingleBendHandleHardwareKind},
                                         {"BOXCLIP", kBoxClipHardwareKind}};

// The pointers still belong to the section tree and are valid only as long as it is; a null
// section gives an empty list.
std::vector<Item*> itemsOf(const ItemTreeNode* section) {
  std::vector<Item*> items;
  if (section) engine::forEachItemBelow(section, [&](Item* item) { items.push_back(item); });
  return items;
}

// A line's geometry; for another item a straight piece from its start to its
// end point.
engine::SegmentGeom geometryOf(const Item* item) {
  if (item->kind == engine::ItemKind::Line) return static_cast<const engine::LineItem*>(item)->geometry;
  engine::SegmentGeom geometry;
  engine::Point2D start, end;
  engine::itemEndPoints(item, &start, &end);
  engine::segmentFromPoints(start, end, &geometry);
  return geometry;
}

std::string textOf(const Item* item) {
  if (!item || item->kind != engine::ItemKind::Text) return {};
  return engine::stringToStd(static_cast<const engine::TextItem*>(item)->text);
}

// Only the first item is looked at: if it is no text, the result is empty even when a text
// follows.
std::string firstText(const ItemTreeNode* section) {
  const std::vector<Item*> items = itemsOf(section);
  return items.empty() ? std::string() : textOf(items.front());
}

// The copies are independent of the section. Callers that store the list in a fit release it from
// the pointer, and the fit then has to free it.
engine::ItemListPtr copySectionItems(const ItemTreeNode* section) {
  engine::ItemListPtr list;
  for (const Item* item : itemsOf(section)) engine::appendItem(list.head(), engine::copyItem(item));
  return list;
}

// Passing null through lets lookups be nested: a missing parent simply gives a missing child.
ItemTreeNode* sub(engine::EngineContext* workspace, ItemTreeNode* section, const char* name) {
  return section ? engine::lookupSection(workspace, section, name) : nullptr;
}

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char can hold for bytes above 127.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

SceneDesign* firstDesignShowing(Scene3D* scene, const SolidModel* model) {
  for (SceneDesign* design = scene ? scene->designs : nullptr; design; design = design->nextDesign)
    if (model && getDesignModel(design) == model) return design;
  return nullptr;
}

// The design whose "HARDWARE" section describes `design`: the design itself
// while it is not in the scene, else the design carrying its model's
// hardware data.
SceneDesign* describingDesign(engine::EngineContext* workspace, SceneDesign* design) {
  // An index of 0 or less means that the scene does not hold the design.
  if (getDesignIndex(workspace, design) <= 0) return design;
  if (SceneDesign* carrier = findHardwareDesignFor(workspace, getDesignModel(design), false)) return carrier;
  // A model not matched by its file name (one restored from a scene file
  // keeps no hardware file name) is described by its own design.
  return design;
}

// Clears only the lists, the fit radii and angles, and the box clip. Rail lines, align positions
// and the other measures keep their values, so a caller that needs a clean fit has to reset it as
// well.
void clearReadFields(HardwareFit* fit) {
  engine::freeItemList(&fit->crossSection);
  engine::freeItemList(&fit->gripOutline);
  engine::freeItemList(&fit->bendOutline);
  freeHandleLines(&fit->handle);
  fit->outFitAngle = fit->outFitRadius = fit->inFitAngle = fit->inFitRadius = 0.0f;
  fit->clip = BoxClipLines{};
}

// The old pointers are overwritten, not freed; copyHardwareFit releases the destination first.
void copyHandleLines(HandleLines* dest, const HandleLines& src) {
  dest->back = engine::copyItemList(src.back);
  dest->handle = engine::copyItemList(src.handle);
  dest->reserved = engine::copyItemList(src.reserved);
  dest->leftHole = engine::copyItemList(src.leftHole);
  dest->rightHole = engine::copyItemList(src.rightHole);
}

}  // namespace

const char* hardwareKindName(int32_t kind) {
  return kind >= 0 && kind < kHardwareKindCount ? kKindNames[kind] : "";
}

void freeHandleLines(HandleLines* lines) {
  engine::freeItemList(&lines->back);
  engine::freeItemList(&lines->handle);
  engine::freeItemList(&lines->reserved);
  engine::freeItemList(&lines->leftHole);
  engine::freeItemList(&lines->rightHole);
}

HardwareFit::~HardwareFit() {
  releaseHardwareFit(this);
}

HardwareFit* initHardwareFit(HardwareFit* fit) {
  clearReadFields(fit);
  resetHardwareFit(fit);
  return fit;
}

// Gives back the owned lists before setting the measures to their start values. A new field of the
// fit needs a line here and in copyHardwareFit, and an owned list also one in releaseHardwareFit.
void resetHardwareFit(HardwareFit* fit) {
  releaseHardwareFit(fit);
  fit->model = nullptr;
  fit->railLine1 = fit->railLine2 = engine::SegmentGeom{};
  fit->alignX1 = fit->alignX2 = fit->alignMid = fit->gripSpan = 0.0f;
  fit->shelfX1 = fit->shelfX2 = fit->depth = fit->shelfLength = fit->shelfOffset = 0.0f;
  fit->clipY1 = fit->clipY2 = fit->clipLength1 = fit->clipLength2 = 0.0f;
  fit->treeX = fit->treeSpan = fit->treeY1 = fit->treeY2 = fit->treeY3 = 0.0f;
  fit->outlineBox = engine::BoundingBox{};
  engine::initBox3D(&fit->extents);
  fit->gripBox = fit->sizeBox = engine::BoundingBox{};
  fit->height = fit->minEdge = fit->railGap = 0.0f;
  engine::setIdentity3D(&fit->axisFrame);
  fit->flipped = 0;
  fit->kind = kNoHardwareKind;
  fit->gripGap = 0.0f;
  fit->intPoint1 = fit->intPoint2 = fit->intPoint3 = engine::Point2D{};
  fit->intPoint3Along = fit->handleWidth = fit->backThickness = fit->twistProjLength = 0.0f;
  fit->outFitAngle = fit->outFitRadius = fit->inFitAngle = fit->inFitRadius = 0.0f;
  fit->clip = BoxClipLines{};
}

// Frees what the fit owns and empties the stock numbers, but leaves the plain measures, the kind
// and the model pointer as they are.
void releaseHardwareFit(HardwareFit* fit) {
  engine::freeItemList(&fit->crossSection);
  engine::freeItemList(&fit->gripOutline);
  engine::freeItemList(&fit->bendOutline);
  fit->stockNumber1.clear();
  fit->stockNumber2.clear();
  freeHandleLines(&fit->handle);
}

void copyHardwareFit(HardwareFit* dest, const HardwareFit& src) {
  // Without this test a copy onto itself would free the lists it is about to copy.
  if (dest == &src) return;
  releaseHardwareFit(dest);
  dest->model = src.model;
  dest->railLine1 = src.railLine1;
  dest->railLine2 = src.railLine2;
  dest->alignX1 = src.alignX1;
  dest->alignX2 = src.alignX2;
  dest->alignMid = src.alignMid;
  dest->gripSpan = src.gripSpan;
  dest->shelfX1 = src.shelfX1;
  dest->shelfX2 = src.shelfX2;
  dest->depth = src.depth;
  dest->shelfLength = src.shelfLength;
  dest->shelfOffset = src.shelfOffset;
  dest->clipY1 = src.clipY1;
  dest->clipY2 = src.clipY2;
  dest->clipLength1 = src.clipLength1;
  dest->clipLength2 = src.clipLength2;
  dest->treeX = src.treeX;
  dest->treeSpan = src.treeSpan;
  dest->treeY1 = src.treeY1;
  dest->treeY2 = src.treeY2;
  dest->treeY3 = src.treeY3;
  // Lists are copied item by item, so both fits can be released independently; the model pointer
  // above is shared.
  dest->crossSection = engine::copyItemList(src.crossSection);
  dest->gripOutline = engine::copyItemList(src.gripOutline);
  dest->bendOutline = engine::copyItemList(src.bendOutline);
  dest->outlineBox = src.outlineBox;
  dest->extents = src.extents;
  dest->gripBox = src.gripBox;
  dest->sizeBox = src.sizeBox;
  dest->height = src.height;
  dest->minEdge = src.minEdge;
  dest->railGap = src.railGap;
  dest->axisFrame = src.axisFrame;
  dest->flipped = src.flipped;
  dest->kind = src.kind;
  dest->gripGap = src.gripGap;
  copyHandleLines(&dest->handle, src.handle);
  dest->intPoint1 = src.intPoint1;
  dest->intPoint2 = src.intPoint2;
  dest->intPoint3 = src.intPoint3;
  dest->intPoint3Along = src.intPoint3Along;
  dest->handleWidth = src.handleWidth;
  dest->backThickness = src.backThickness;
  dest->twistProjLength = src.twistProjLength;
  dest->outFitAngle = src.outFitAngle;
  dest->outFitRadius = src.outFitRadius;
  dest->inFitAngle = src.inFitAngle;
  dest->inFitRadius = src.inFitRadius;
  dest->clip = src.clip;
  dest->stockNumber1 = src.stockNumber1;
  dest->stockNumber2 = src.stockNumber2;
}

SceneDesign* findHardwareDesignFor(engine::EngineContext* workspace, const SolidModel* model, bool second) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !model) return nullptr;
  // With this flag set, the scene's own first designs stand for the hardware and no names are
  // compared. Asking for the second one falls back to the first when there is only one.
  if (scene->hardwareTypeFound) {
    SceneDesign* design = scene->designs;
    if (second && design && design->nextDesign) design = design->nextDesign;
    return design && getDesignModel(design) ? design : nullptr;
  }
  const std::string name = getHardwareFileName(workspace, model);
  if (name.empty()) return nullptr;
  const bool handKinds = model->kind == kHandHoldHardwareKind || model->kind == kBendHandleHardwareKind;
  SceneDesign* answer = nullptr;
  // The loop does not stop at a match, so the last fitting model in the scene's order wins. Hand
  // holds and bend handles come in two halves, told apart by the model flag: 0 for the first, 1
  // for the second.
  for (SolidModel* other = scene->models; other; other = other->nextModel) {
    if (other->kind != model->kind) continue;
    if (handKinds && other->modelFlag != (second ? 1 : 0)) continue;
    if (!other->fileName || !equalNoCase(other->fileName, name)) continue;
    SceneDesign* design = firstDesignShowing(scene, other);
    if (!design) continue;
    // The first half of a hand kind is accepted only when its section has the "ALIGN" lines,
    // without which readHardwareKind would fail on it.
    if (second || !handKinds || sub(workspace, sub(workspace, design->section, "HARDWARE"), "ALIGN"))
      answer = design;
  }
  return answer;
}

// Returns 1 when a kind was read. It returns 0 without a design or without the HARDWARE or ALIGN
// section, and when the rail or align section holds fewer than two items or the kind section is
// empty. Fields filled before such a stop stay filled, which is why the classification resets the
// fit afterwards.
int readHardwareKind(engine::EngineContext* workspace, SceneDesign* design, HardwareFit* fit) {
  bindDesignSections(workspace);
  clearReadFields(fit);
  SceneDesign* source = design ? describingDesign(workspace, design) : nullptr;
  if (!source) return 0;
  ItemTreeNode* hardware = sub(workspace, source->section, "HARDWARE");
  ItemTreeNode* align = sub(workspace, hardware, "ALIGN");
  if (!hardware || !align) return 0;

  ItemTreeNode* pegRail = sub(workspace, hardware, "PEGRAIL");
  // A peg rail goes before a plain rail and makes the fallback kind a peg board hook instead of a
  // display hook.
  ItemTreeNode* rail = pegRail ? pegRail : sub(workspace, hardware, "RAIL");
  int32_t railKind = kNoHardwareKind;
  float railX = 0.0f;
  if (rail) {
    const std::vector<Item*> items = itemsOf(rail);
    if (items.size() < 2) return 0;
    fit->railLine1 = geometryOf(items[0]);
    fit->railLine2 = geometryOf(items[1]);
    railKind = pegRail ? kPegBoardHookKind : kDisplayHookKind;
    // The optional third item marks the x where the rail gap ends.
    if (items.size() > 2) railX = geometryOf(items[2]).start.x;
  }
  fit->crossSection = copySectionItems(sub(workspace, hardware, "XSEC")).release();
  fit->bendOutline = copySectionItems(sub(workspace, hardware, "SBEND")).release();

  const std::vector<Item*> alignItems = itemsOf(align);
  if (alignItems.size() < 2) return 0;
  fit->alignX1 = geometryOf(alignItems[0]).start.x;
  fit->alignX2 = geometryOf(alignItems[1]).start.x;
  // With the third rail item at 12 and the second align line at 9 the gap is 3. Without that item,
  // or with it at 0 or less, the gap is 0.
  const float gap = railX > 0.0f ? railX - fit->alignX2 : 0.0f;
  fit->minEdge = fit->railGap = gap;

  if (ItemTreeNode* grip = sub(workspace, hardware, "GRIPSIZE")) fit->gripBox = grip->box;
  if (ItemTreeNode* size = sub(workspace, hardware, "SIZE2")) fit->sizeBox = size->box;

  ItemTreeNode* kindSection = nullptr;
  int32_t kind = kNoHardwareKind;
  for (const KindSection& entry : kKindSections) {
    kindSection = sub(workspace, hardware, entry.name);
    if (kindSection) {
      kind = entry.kind;
      break;
    }
    // Reached once, when the HCLIP lookup fails. Kinds listed before HCLIP have left the loop by
    // then and get no grip outline; those after it, and designs without a kind section, get a copy
    // of the cross-section.
    if (entry.kind == kHPanelFormerKind) fit->gripOutline = engine::copyItemList(fit->crossSection);
  }
  if (!kindSection) {
    // Without a kind section the gap decides: a gap above the limit means the hook kind of the
    // rail, anything else a power wing clip.
    kind = fit->railGap > kRailGapLimit ? railKind : kPowerWingClipKind;
  } else {
    const std::vector<Item*> items = itemsOf(kindSection);
    if (items.empty()) return 0;
    // Items beyond the end read as a default segment, so a short section does not fail as long as
    // it holds one item.
    auto at = [&](size_t i) { return i < items.size() ? geometryOf(items[i]) : engine::SegmentGeom{}; };
    switch (kind) {
      case kHPanelFormerKind:
        fit->clipY1 = at(0).start.y;
        fit->clipLength1 = at(0).length;
        fit->clipY2 = at(1).start.y;
        fit->clipLength2 = at(1).length;
        break;
      // Both kinds share the two shelf positions, but the length of the third item goes to
      // shelfLength for a shelf support and to treeX for the tab.
      case kShelfSupportKind:
      case kShelfSupportTabKind:
        fit->shelfX1 = at(0).start.x;
        fit->shelfX2 = at(1).start.x;
        (kind == kShelfSupportKind ? fit->shelfLength : fit->treeX) = at(2).length;
        break;
      case kCTreeClipKind:
        fit->treeX = at(0).end.x;
        fit->treeY1 = at(1).end.y;
        fit->treeY2 = at(2).start.y;
        fit->treeY3 = at(2).end.y;
        // Replaces the minimum edge set from the rail gap above; railGap itself keeps its value.
        fit->minEdge = at(2).end.x - at(2).start.x;
        break;
      default:
        break;
    }
  }
  // The kind must be stored before the bend handle data is read, because readBendHandleData checks
  // it first and returns 0 for other kinds.
  fit->kind = kind;
  if (kind == kBendHandleHardwareKind || kind == kSingleBendHandleHardwareKind)
    (void)readBendHandleData(workspace, design, fit);
  else if (kind == kBoxClipHardwareKind)
    readBoxClipData(workspace, hardware, fit);
  fit->stockNumber1 = firstText(sub(workspace, hardware, "SKUNUM1"));
  fit->stockNumber2 = firstText(sub(workspace, hardware, "SKUNUM2"));
  return 1;
}

// Looks up the describing design and its section afresh, so it can also be called alone on a fit
// whose kind is set. Returns 1 once a handle section is found; the other sections are optional.
int readBendHandleData(engine::EngineContext* workspace, SceneDesign* design, HardwareFit* fit) {
  if (fit->kind != kBendHandleHardwareKind && fit->kind != kSingleBendHandleHardwareKind) return 0;
  SceneDesign* source = design ? describingDesign(workspace, design) : nullptr;
  if (!source) return 0;
  ItemTreeNode* hardware = sub(workspace, source->section, "HARDWARE");
  ItemTreeNode* handle = sub(workspace, hardware, "BENDHANDLE");
  if (!handle) handle = sub(workspace, hardware, "SBENDHANDL");
  if (!handle) return 0;
  // The fit may already hold handle lines from an earlier read, and the assignments below would
  // lose them.
  freeHandleLines(&fit->handle);
  fit->handle.handle = copySectionItems(handle).release();
  fit->handle.back = copySectionItems(sub(workspace, hardware, "BACK")).release();
  fit->handle.leftHole = copySectionItems(sub(workspace, hardware, "LEFTHOLE")).release();
  fit->handle.rightHole = copySectionItems(sub(workspace, hardware, "RIGHTHOLE")).release();

  const std::vector<Item*> points = itemsOf(sub(workspace, hardware, "INTPT"));
  // With fewer than two points the earlier values stay. The third point is optional, and its
  // position along the handle is stored only when a nearest item is found.
  if (points.size() >= 2) {
    fit->intPoint1 = engine::itemStartPointValue(points[0]);
    fit->intPoint2 = engine::itemStartPointValue(points[1]);
  }
  if (points.size() >= 3) {
    fit->intPoint3 = engine::itemStartPointValue(points[2]);
    engine::Point2D nearest;
    float along = 0.0f;
    if (engine::nearestItemInList(fit->handle.handle, fit->intPoint3, &nearest, &along))
      fit->intPoint3Along = along;
  }
  const std::vector<Item*> thick = itemsOf(sub(workspace, hardware, "THICK"));
  if (thick.size() >= 1) fit->backThickness = geometryOf(thick[0]).length;
  if (thick.size() >= 2) fit->handleWidth = geometryOf(thick[1]).length;
  // Unlike the two measures above, this one is set back to 0 when its line is missing.
  fit->twistProjLength = thick.size() >= 3 ? geometryOf(thick[2]).length : 0.0f;

  ItemTreeNode* fitRadius = sub(workspace, hardware, "FITRAD");
  if (!fitRadius) return 1;
  const std::vector<Item*> radii = itemsOf(fitRadius);
  // The line's length is the radius. The angle is twice the line's deviation from the vertical: a
  // direction of 60 degrees is 30 off and gives an angle of 60 degrees. A missing line leaves both
  // values unchanged.
  auto read = [&](size_t i, float* radius, float* angle) {
    if (i >= radii.size()) return;
    const engine::SegmentGeom line = geometryOf(radii[i]);
    float length = 0.0f, direction = 0.0f;
    engine::polarBetween(line.start, line.end, length, direction);
    *radius = length;
    *angle = (kQuarterTurn - direction) * 2.0f;
  };
  read(0, &fit->outFitRadius, &fit->outFitAngle);
  read(1, &fit->inFitRadius, &fit->inFitAngle);
  return 1;
}

void readBoxClipData(engine::EngineContext* workspace, ItemTreeNode* hardwareSection, HardwareFit* fit) {
  // Returns false and leaves the target untouched when the section or the item is missing.
  auto line = [&](const char* name, size_t i, engine::SegmentGeom* out) {
    const std::vector<Item*> items = itemsOf(sub(workspace, hardwareSection, name));
    if (i >= items.size()) return false;
    *out = geometryOf(items[i]);
    return true;
  };
  BoxClipLines& clip = fit->clip;
  const bool top = line("TOP", 0, &clip.top);
  const bool bottom = line("BOTTOM", 0, &clip.bottom);
  bool door = false;
  // A door counts only when both of its lines are there; the first alone is stored but does not
  // set hasDoor.
  if (line("DOOR", 0, &clip.door1)) door = line("DOOR", 1, &clip.door2);
  line("DTOP", 0, &clip.doorTop);
  line("BTMBND", 0, &clip.bottomBend);
  line("TOPBND", 0, &clip.topBend);
  engine::SegmentGeom minEdge;
  if (line("MINEDG", 0, &minEdge)) fit->minEdge = fit->railGap = minEdge.length;
  clip.hasDoor = door ? 1 : 0;
  // Each flap and the door add one bend: top, bottom and door give 3, a bottom flap with a door
  // gives 2. Without a bottom line the single flap is taken as the top one.
  if (top && bottom) {
    clip.singleFlap = 0;
    clip.bendCount = door ? 3 : 2;
  } else {
    clip.singleFlap = 1;
    clip.flapIsTop = bottom ? 0 : 1;
    clip.bendCount = door ? 2 : 1;
  }
}

// Returns the design whose section was used, or the model's own design when it was kept but names
// stay empty; null means that no design was found. The names are cleared first, so old values
// never survive.
SceneDesign* readHardwareNames(engine::EngineContext* workspace, const SolidModel* model,
                               HardwareNames* names) {
  *names = HardwareNames{};
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* design = firstDesignShowing(scene, model);
  if (!design) return nullptr;
  bindDesignSection(workspace, design);
  ItemTreeNode* hardware = sub(workspace, design->section, "HARDWARE");
  if (!hardware) {
    // The model's own design has no hardware section, so the search moves to the design carrying
    // the data, which then becomes the one returned.
    design = findHardwareDesignFor(workspace, model, false);
    hardware = design ? sub(workspace, design->section, "HARDWARE") : nullptr;
  }
  if (!hardware) return design;
  const std::vector<Item*> items = itemsOf(sub(workspace, hardware, "HWFNAME"));
  ItemTreeNode* grip = sub(workspace, hardware, "GRIPSIZE");
  // The labels, file name and grip box are taken together or not at all: at least three name items
  // and the grip section are needed. The fourth item is optional and gives the grip offset as the
  // vector from its start to its end.
  if (items.size() > 2 && grip) {
    names->label1 = textOf(items[0]);
    names->fileName = textOf(items[1]);
    names->label2 = textOf(items[2]);
    names->gripBox = grip->box;
    if (items.size() > 3) {
      const engine::SegmentGeom line = geometryOf(items[3]);
      names->gripOffset = line.end - line.start;
    }
  }
  auto text = [&](const char* name, std::string* out) {
    if (ItemTreeNode* section = sub(workspace, hardware, name)) *out = firstText(section);
  };
  text("HWPROXY", &names->proxy1);
  text("HWPROXY2", &names->proxy2);
  text("HWSKUNUM1", &names->stock1);
  text("HWSKUNUM2", &names->stock2);
  return design;
}

std::string getHardwareFileName(engine::EngineContext* workspace, const SolidModel* model) {
  SceneDesign* design = firstDesignShowing(sceneOf(workspace), model);
  if (!design) return {};
  return firstText(sub(workspace, sub(workspace, design->section, "HARDWARE"), "HWFNAME"));
}

// Compares file names without their folders: "parts/clip.x" is looked up as "clip.x". A matching
// part name alone is not enough; it only decides which model is returned once a file name matches.
// Both comparisons ignore case.
SolidModel* findHardwareModel(engine::EngineContext* workspace, const std::string& fileName,
                              const std::string& name) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return nullptr;
  const size_t slash = fileName.find_last_of("/\\:");
  const std::string bare = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  SolidModel* named = nullptr;
  for (SolidModel* model = scene->models; model; model = model->nextModel) {
    // Keeps the latest part name match up to the model where the file name matches.
    if (model->partName && equalNoCase(model->partName, name)) named = model;
    if (model->fileName && equalNoCase(model->fileName, bare)) return named ? named : model;
  }
  return nullptr;
}

namespace {

bool isTwinKind(int32_t kind) {
  return kind == kHandHoldHardwareKind || kind == kBendHandleHardwareKind;
}

// Model centres are in the model's own coordinates, so two designs can be compared only after each
// centre has gone through its design's frame. Without a model the result is the origin.
engine::Point3D centreInScene(const SceneDesign* design) {
  const SolidModel* model = getDesignModel(design);
  engine::Point3D out{};
  if (model)
    engine::transformPoint3D({model->centre[0], model->centre[1], model->centre[2]}, design->frame, &out);
  return out;
}

}  // namespace

SceneDesign* findTwinHardwareDesign(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  const SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!scene || !model || !isTwinKind(model->kind)) return nullptr;
  const std::string name = getHardwareFileName(workspace, model);
  const engine::Point3D here = centreInScene(design);
  SceneDesign* fallback = nullptr;
  SceneDesign* nearest = nullptr;
  // Only a twin closer than the model's radius counts as near. With a radius of 5, a design 6 away
  // is passed over, one 3 away is taken, and a later one 2 away replaces it.
  float best = model->radius;
  for (SceneDesign* other = scene->designs; other; other = other->nextDesign) {
    const SolidModel* otherModel = other == design ? nullptr : getDesignModel(other);
    if (!otherModel || otherModel == model || otherModel->kind != model->kind) continue;
    // The first other design with the same file name is kept for the case that none is near
    // enough.
    if (!fallback && !name.empty() && getHardwareFileName(workspace, otherModel) == name) fallback = other;
    float distance = engine::pointDistance3D(here, centreInScene(other));
    // Two designs on the same host with the same text belong together wherever they lie, so their
    // distance is set to 0 and no later design can beat them.
    if (design->hostDesign && other->hostDesign == design->hostDesign && design->designText &&
        other->designText && std::string_view(design->designText) == other->designText)
      distance = 0.0f;
    if (distance < best) {
      best = distance;
      nearest = other;
    }
  }
  return nearest ? nearest : fallback;
}

// Works on the scene's models instead of its designs: kind and file name must agree, position
// plays no part, and the first match is returned.
SolidModel* findTwinHardwareModel(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  const SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!scene || !model || !isTwinKind(model->kind)) return nullptr;
  const std::string name = getHardwareFileName(workspace, model);
  for (SolidModel* other = scene->models; other; other = other->nextModel)
    if (other != model && other->kind == model->kind && getHardwareFileName(workspace, other) == name)
      return other;
  return nullptr;
}

void copyHardwareSection(engine::EngineContext* sourceWorkspace, SceneDesign* sourceDesign,
                         engine::EngineContext* destWorkspace, SceneDesign* destDesign) {
  if (!sourceDesign || !destDesign) return;
  bindDesignSections(sourceWorkspace);
  bindDesignSections(destWorkspace);
  Scene3D* destScene = sceneOf(destWorkspace);
  // A destination without a section gets one under the scene's section, named and numbered by its
  // place: the design at position 3 becomes "D3" with number 30.
  if (!destDesign->section && destScene && destScene->sceneSection) {
    const int32_t position = getDesignIndex(destWorkspace, destDesign);
    const std::string name = position > 0 ? "D" + std::to_string(position) : std::string("D");
    destDesign->section = engine::defineSection(engine::newNamedSectionNode(""), name.c_str(),
                                                static_cast<int16_t>(position * 10), destScene->sceneSection);
  }
  ItemTreeNode* hardware = sub(sourceWorkspace, sourceDesign->section, "HARDWARE");
  // Existing hardware data in the destination is never replaced, and nothing is copied when the
  // destination still has no section.
  if (!hardware || !destDesign->section || sub(destWorkspace, destDesign->section, "HARDWARE")) return;
  ItemTreeNode* copy = engine::copyEntryNode(engine::SectionEntry{nullptr, hardware});
  if (!copy) return;
  // The copy gets its number while still detached, before it joins the destination's tree.
  engine::renumberDetachedEntry(copy, kHardwareSectionNumber);
  engine::insertItemNode(copy, destDesign->section);
}

// Returns 3, the size of the slot array, for the bending kinds and 0 for others or a model without
// meshes. A slot left at 0 is not in use.
int getHardwareBendSlots(engine::EngineContext* workspace, SceneDesign* design, std::array<int, 3>* slots) {
  *slots = {0, 0, 0};
  const SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!model || !model->meshes) return 0;
  if (model->kind == kBendHandleHardwareKind) {
    *slots = {1, 2, 3};
    return 3;
  }
  if (model->kind == kSingleBendHandleHardwareKind) {
    *slots = {2, 3, 4};
    return 3;
  }
  if (model->kind != kBoxClipHardwareKind) return 0;
  // For a box clip the slots depend on its flaps and door, so the section is read into a temporary
  // fit, whose destructor frees the lists.
  HardwareFit fit;
  initHardwareFit(&fit);
  (void)readHardwareKind(workspace, design, &fit);
  const BoxClipLines& clip = fit.clip;
  const bool singleBottom = clip.singleFlap && !clip.flapIsTop;
  const bool singleTop = clip.singleFlap && clip.flapIsTop;
  // Numbers are given out without gaps. Two flaps with a door give {4, 2, 3}; a single bottom flap
  // with a door gives {3, 0, 2}, a single top flap with one {3, 2, 0}.
  if (!singleBottom) (*slots)[1] = 2;
  if (!singleTop) (*slots)[2] = (*slots)[1] ? 3 : 2;
  if (clip.hasDoor) {
    // The door follows the last flap that is in use.
    const int set = (*slots)[2] ? (*slots)[2] : (*slots)[1];
    if (set) (*slots)[0] = set + 1;
  }
  return 3;
}

void purgeUnusedSavedModels(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // slot points at the link that leads to the current model, so the first model is unlinked in the
  // same way as a later one. After a removal it stays in place, because that link already leads to
  // the next model.
  SolidModel** slot = &scene->hardwareModels;
  while (SolidModel* model = *slot) {
    bool shown = false;
    for (SceneDesign* design = scene->designs; design && !shown; design = design->nextDesign)
      shown = design->overrideModel == model;
    if (shown) {
      slot = &model->nextModel;
      continue;
    }
    *slot = model->nextModel;
    // The model is cut off from the chain before it is freed, so that freeing it cannot reach the
    // models behind it.
    model->nextModel = nullptr;
    freeSolidModel(&model);
  }
}

// Counts from 1; a number below 1 or beyond the last mesh gives null.
Mesh* modelMeshAt(const SolidModel* model, int n) {
  if (!model || n < 1) return nullptr;
  Mesh* mesh = model->meshes;
  for (int i = 1; mesh && i < n; ++i) mesh = mesh->nextMesh;
  return mesh;
}

// Two notes are equal when kind, part number and text all agree. Returns true only when the note
// was added, so a caller can tell a new note from a repeated one.
bool addUniqueHardwareNote(const HardwareNote* note, std::vector<HardwareNote>* notes) {
  if (!note || !notes) return false;
  for (const HardwareNote& entry : *notes)
    if (entry.kind == note->kind && entry.partNumber == note->partNumber && entry.text == note->text)
      return false;
  notes->push_back(*note);
  return true;
}

// Shortens the last number and makes sure that a colon follows the opening character:
// "(1.50,2.500)" becomes "(:1.50,2.5)". Only the part after the last comma is trimmed, and a text
// without a comma is left as it is.
void tidyCoordinateText(std::string* text) {
  if (text->size() < 2) return;
  const size_t comma = text->rfind(',');
  if (comma == std::string::npos || comma < 1) return;
  // The number runs from after the comma up to the closing character. Only
  // the zeros of a fraction go: "10" stays "10".
  const size_t closing = text->size() - 1;
  if (closing > comma + 1) {
    std::string number = text->substr(comma + 1, closing - comma - 1);
    const size_t before = number.size();
    if (number.find('.') != std::string::npos) {
      while (number.size() > 1 && number.back() == '0') number.pop_back();
      // When the whole fraction was zeros the point goes too: "3.000" is cut to "3." and then to
      // "3".
      if (number.size() > 1 && number.back() == '.') number.pop_back();
    }
    if (number.size() != before) *text = text->substr(0, comma + 1) + number + ")";
  }
  // The first character is replaced by "(:", and the rest is kept.
  if ((*text)[1] != ':') *text = "(:" + text->substr(1);
}

}  // namespace fold
