/*
 * Keeps layout sheets and the placements on them in step when parts are moved, turned or changed.
 * Some functions move part sections together with their layer sections, recording undo around each
 * move on request; others renew cached part outlines and measure placement boxes from them. They
 * share the workspace's parts table: a move sets boxStale, while outlineStale marks a part whose
 * placements still need a refresh. refreshLayoutsAfterPartChanges uses up those marks, and
 * shiftPlacementsForMovedParts sets them and then calls it.
 */
#include "engine/layouts/sheet_upkeep.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_checks.h"
#include "engine/layouts/layout_placements.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/list_matching.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr float kAlignTolerance = kPointTolerance;
constexpr float kFarAway = 1e8f;
// Number of the "EDGE" entry in a part section: item 1.00 counted in hundredths.
constexpr int16_t kEdgeEntry = 100;

// Keeps a section (an entry of its parent) for undo before (old) or after a change.
void keepForUndo(EngineContext* workspace, ItemTreeNode* section, bool before) {
  // The record is made through the parent section, so a section without a parent is passed over
  // silently.
  if (!section || !section->record || !section->record->parentSection) return;
  recordUndoItemOf(workspace, section->record->parentSection, section->firstNumber, section->firstNumber, before,
                   before);
}

// The undo record before must be taken ahead of the transform and the one after behind it;
// otherwise both would hold the same state.
void moveSectionBy(EngineContext* workspace, ItemTreeNode* section, const Transform2D& t, bool recordUndo) {
  if (!section) return;
  if (recordUndo) keepForUndo(workspace, section, true);
  transformSubtree(section, t);
  if (recordUndo) keepForUndo(workspace, section, false);
}

Transform2D translation(float dx, float dy) {
  Transform2D t = identityTransform();
  t.ox = dx;
  t.oy = dy;
  return t;
}

Point2D apply(const Transform2D& t, Point2D p) {
  return {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

Point2D middle(const BoundingBox& box) { return {(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f}; }

bool holdsInPlaceReplacement(EngineContext* workspace, ItemTreeNode* section) {
  ItemTreeNode* found = lookupSection(workspace, section, "INPLACEREP");
  engineStatus().statusCode.clear();
  return found != nullptr;
}

// Part n's sub-section of layer i (":S:U" for 0, ":O<i>" above).
ItemTreeNode* partLayerSection(EngineContext* workspace, int layer, int part) {
  ItemTreeNode* section = findLayerWorkSection(workspace, layer);
  if (!section) return nullptr;
  const std::string name = "P" + std::to_string(part);
  return lookupChildSection(workspace, section, name.c_str());
}

}  // namespace

// The recorder is a function-local static, so the returned reference stays valid for later use.
// Its second callback goes through keepForUndo and thus also skips sections without a parent.
const SectionUndoRecorder& sectionUndoRecorder() {
  static const SectionUndoRecorder recorder{
      [](EngineContext* workspace) { (void)beginUndoGroupMarked(workspace); },
      [](EngineContext* workspace, ItemTreeNode* section, bool before) { keepForUndo(workspace, section, before); }};
  return recorder;
}

// Lines up the other sheets of the part's job after its edge has changed. oldCorners runs parallel
// to the job list, not to part numbers, and holds the lower left corners from before the change.
// Each other sheet takes the part's left edge; only sheets later in the list also follow its
// vertical shift. With an old y of 10 and a new one of 4, dy is -6, so later sheets go down by 6
// and earlier ones keep their height.
void alignJobSheets(EngineContext* workspace, int part, const std::vector<Point2D>& oldCorners) {
  if (!workspace) return;
  const int master = getPartMaster(workspace, part);
  float sheets = 0.0f;
  if (master < 1 ||
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode,
                        "STDR.P" + std::to_string(master) + ".NSHEET", sheets) != 1 ||
      sheets == 0.0f) {
    engineStatus().statusCode.clear();
    return;
  }
  const std::vector<int> job = listMasterSheets(workspace, master);
  ItemTreeNode* container = findPartsContainer(workspace);
  ItemTreeNode* own = container ? findPartSectionIn(workspace, container, part) : nullptr;
  ItemTreeNode* edge = own ? findSectionNode(own, kEdgeEntry) : nullptr;
  if (!edge || boxIsVoid(edge->box)) return;
  size_t at = job.size();
  for (size_t i = 0; i < job.size(); ++i)
    if (job[i] == part) at = i;
  // A part that is not in the job leaves the index at job.size(), and without its old corner there
  // is no vertical shift to work out.
  if (at >= job.size() || at >= oldCorners.size()) return;
  const float xa = edge->box.xmin;
  const float dy = edge->box.ymin - oldCorners[at].y;
  for (size_t i = 0; i < job.size(); ++i) {
    if (i == at) continue;
    ItemTreeNode* section = findPartSectionIn(workspace, container, job[i]);
    ItemTreeNode* other = section ? findSectionNode(section, kEdgeEntry) : nullptr;
    if (!other || boxIsVoid(other->box)) continue;
    const float dx = xa - other->box.xmin;
    const float shiftY = i > at ? dy : 0.0f;
    // A shift within the tolerance is dropped, so aligned sheets are not touched again; a sideways
    // distance of 1e8 or more is not taken as a real position.
    if (std::fabs(dx) + std::fabs(shiftY) <= kAlignTolerance || std::fabs(dx) >= kFarAway) continue;
    translateSection(section, dx, shiftY);
    // The layer sections take the same shift as the part section, or the contents would come apart
    // from the sheet.
    for (ItemTreeNode* layer : listPartLayerSections(workspace, job[i])) translateSection(layer, dx, shiftY);
    workspace->parts[static_cast<size_t>(job[i])].boxStale = 1;
  }
}

void moveLayoutPartSections(EngineContext* workspace, ItemTreeNode* container, int part,
                            const Transform2D& partTransform, const Transform2D& layerTransform, bool recordUndo,
                            bool moveLayers) {
  if (!workspace || !container) return;
  // Undo needs both the caller's wish and a recording in progress.
  const bool undo = recordUndo && workspace->undo.recording != 0;
  moveSectionBy(workspace, findPartSectionIn(workspace, container, part), partTransform, undo);
  if (moveLayers)
    for (ItemTreeNode* layer : listPartLayerSections(workspace, part))
      moveSectionBy(workspace, layer, layerTransform, undo);
  workspace->parts[static_cast<size_t>(part)].boxStale = 1;
}

// Moves a part while its in-place replacements or layer sections take a different transform. The
// caller's t is rewritten: for a layout part its offset is adjusted, for other parts it becomes a
// pure translation. A false return after the range check leaves t as the identity, so callers that
// need the original must keep a copy.
bool movePartWithLayers(EngineContext* workspace, int part, const BoundingBox& box, bool recordUndo, Transform2D& t,
                        Transform2D* layerTransform) {
  if (!workspace || part < 1 || part > kMaxPartNumber) return false;
  Transform2D layer = t;
  BoundingBox partBoxMoved = emptyBox();
  BoundingBox reference = emptyBox();
  std::vector<ItemTreeNode*> plain, replacements;
  bool moveLayers = false;
  const bool layout = getPartType(workspace, part) == kPartTypeLayout;
  if (layout) {
    transformBox(t, box, &partBoxMoved);
    // On a layout part the layer sections take the inverse of t, while the part section takes t
    // itself.
    invertTransform(t, layer);
    moveLayers = layerHoldsInPlaceReplacement(workspace);
    reference = partBoxMoved;
    for (ItemTreeNode* section : listPartLayerSections(workspace, part))
      if (!boxIsVoid(section->box)) unionBox(section->box, &reference);
  } else {
    for (int i = 0; i <= layerCount(workspace); ++i) {
      ItemTreeNode* section = partLayerSection(workspace, i, part);
      if (!section || isNodeEmpty(section)) continue;
      // Sections with an in-place replacement will take the full transform; the plain ones are
      // only shifted, and they alone make up the part's box.
      if (holdsInPlaceReplacement(workspace, section)) {
        replacements.push_back(section);
      } else {
        plain.push_back(section);
        unionBox(section->box, &partBoxMoved);
      }
    }
    t = identityTransform();
    // With only one of the two kinds present there is nothing to move against the other, so no
    // section is changed.
    if (plain.empty() || replacements.empty()) return false;
    reference = partBoxMoved;
    for (ItemTreeNode* section : replacements) unionBox(section->box, &reference);
  }
  // The layer transform turns about the middle of the reference box.
  const Point2D u = middle(reference);
  // The offset is cleared first so that the turn alone is measured, then set so that u maps onto
  // itself. For a quarter turn (a 0, b -1, c 1, d 0) and u = (10, 5), turned is (-5, 10), the
  // offset becomes (15, -5), and u lands on (10, 5) again.
  layer.ox = layer.oy = 0.0f;
  const Point2D turned = apply(layer, u);
  layer.ox = u.x - turned.x;
  layer.oy = u.y - turned.y;
  // The part's own box need not share the middle of the reference box, so t gains the distance its
  // middle travels under the layer transform. With the quarter turn above and c = (4, 5), moved is
  // (10, -1) and t gains (6, -6).
  const Point2D c = middle(partBoxMoved);
  const Point2D moved = apply(layer, c);
  t.ox += moved.x - c.x;
  t.oy += moved.y - c.y;
  if (layerTransform) *layerTransform = layer;
  if (layout) {
    moveLayoutPartSections(workspace, findPartsContainer(workspace), part, t, layer, recordUndo, moveLayers);
    return true;
  }
  const bool undo = recordUndo && workspace->undo.recording != 0;
  for (ItemTreeNode* section : plain) moveSectionBy(workspace, section, t, undo);
  for (ItemTreeNode* section : replacements) moveSectionBy(workspace, section, layer, undo);
  workspace->parts[static_cast<size_t>(part)].boxStale = 1;
  return true;
}

// Collects the ordinary, undeleted parts that match the board and whose box was measured from
// items. The two vectors stay parallel: each part found gets a count of 0 for the caller to fill.
int listBoardMatchingDesignParts(EngineContext* workspace, const BoardRecord& board, std::vector<int>& parts,
                                 std::vector<int>& counts) {
  parts.clear();
  counts.clear();
  if (!workspace) return 0;
  int current = 0;
  const int count = readPartCount(workspace, current);
  for (int p = 1; p <= count; ++p) {
    if (isPartDeleted(workspace, p) || getPartType(workspace, p) != kPartTypeOrdinary) continue;
    if (!partBoardMatches(workspace, board, p)) continue;
    BoundingBox box;
    if (getPartBoxEx(workspace, nullptr, layerCount(workspace), p, true, &box) != kPartBoxFromItems ||
        boxIsVoid(box))
      continue;
    parts.push_back(p);
    counts.push_back(0);
  }
  engineStatus().statusCode.clear();
  return static_cast<int>(parts.size());
}

namespace {

constexpr float kOutlineSlack = 0.1f;
constexpr size_t kMaxRefreshedPlacements = 304;

bool pendingChanges(EngineContext* workspace, int count) {
  for (int p = 1; p <= count && p <= kMaxPartNumber; ++p)
    if (workspace->parts[static_cast<size_t>(p)].outlineStale > 0) return true;
  return false;
}

bool passes(const BoundingBox& inner, const BoundingBox& outer, float slack) {
  return inner.xmin < outer.xmin - slack || inner.ymin < outer.ymin - slack || inner.xmax > outer.xmax + slack ||
         inner.ymax > outer.ymax + slack;
}

// The outline extracted again into the part's slot, unless it keeps its shape.
void extractOutlineAgain(EngineContext* workspace, int part) {
  // The part's slot owns its outline list. A failed extraction or one with the same shape frees
  // the fresh list and leaves the old one in place; otherwise the old list is freed before the
  // slot takes the new one, and the box is measured again to match it.
  PartEntry& entry = workspace->parts[static_cast<size_t>(part)];
  Item* fresh = nullptr;
  if (!extractDesignOutline(workspace, part, false, nullptr, 0.0f, &fresh) || !fresh) {
    freeItemList(&fresh);
    engineStatus().statusCode.clear();
    return;
  }
  bool sameTypes = false;
  if (transformedListMatchesEx(entry.outline, identityTransform(), fresh, &sameTypes)) {
    freeItemList(&fresh);
    return;
  }
  freeItemList(&entry.outline);
  entry.outline = fresh;
  transformedListBox(fresh, identityTransform(), &entry.outlineBox);
}

// Returns the live reference inside the placement's record, so a change to its transform changes
// the placement itself. Null when entry 200 is missing or is not an external node with a record.
SectionRef* placementReference(ItemTreeNode* placement) {
  ItemTreeNode* entry = findSectionNode(placement, 200);
  if (!entry || entry->kind != kExternalNode || !entry->record) return nullptr;
  return entry->record->ref;
}

}  // namespace

// Brings placements up to date with changed parts. Without force it works only while undo is on
// and some part is marked, and an early return there leaves the marks standing for a later call.
// With force, unmarked parts are handled as if marked 1.
void refreshLayoutsAfterPartChanges(EngineContext* workspace, EngineView* view, bool force) {
  if (!workspace) return;
  int current = 0;
  const int count = std::min(readPartCount(workspace, current), kMaxPartNumber);
  if (!force && (workspace->undo.undoOn == 0 || !pendingChanges(workspace, count))) return;
  const std::vector<int> listed = listContainerParts(workspace);
  // With no layout parts there are no placements to refresh, so the marks are simply cleared.
  if (listed.empty()) {
    for (int p = 1; p <= count; ++p) workspace->parts[static_cast<size_t>(p)].outlineStale = 0;
    return;
  }
  const int layers = layerCount(workspace);
  for (int i = 1; i <= count; ++i) {
    PartEntry& entry = workspace->parts[static_cast<size_t>(i)];
    if (!force && entry.outlineStale == 0) continue;
    const int flag = entry.outlineStale == 0 ? 1 : entry.outlineStale;
    ensurePartOutline(workspace, i, false);
    BoundingBox sections;
    // A cached outline that reaches more than the slack beyond the part's sections no longer fits
    // them, so it is dropped and made again.
    if (entry.outline && getPartBoxFromSections(workspace, layers, i, &sections) >= 0 && !boxIsVoid(sections) &&
        passes(entry.outlineBox, sections, kOutlineSlack)) {
      dropPartOutline(workspace, i);
      ensurePartOutline(workspace, i, false);
    }
    BoundingBox box;
    // A part without a usable box loses its outline, and its placements are left alone. Otherwise
    // a mark of 2 or more also asks for the outline to be extracted again.
    const bool boxFailed = getPartBox(workspace, nullptr, layers, i, &box) >= kPartBoxDeleted;
    if (boxFailed) dropPartOutline(workspace, i);
    else if (flag >= 2 && entry.outline) extractOutlineAgain(workspace, i);
    engineStatus().statusCode.clear();
    for (int u : listed) {
      if (boxFailed) continue;  // removing the placements of a vanished part is the layout upkeep's
      ItemTreeNode* section = findPartSection(workspace, u);
      ItemTreeNode* layout = section ? lookupChildSection(workspace, section, "LAYOUT") : nullptr;
      if (!layout || !lookupChildSection(workspace, section, "EDGE")) continue;
      const std::vector<ItemTreeNode*> placements = listPlacementSections(layout, false, kMaxRefreshedPlacements);
      // An empty result skips the checks and the redraw for this layout.
      if (refreshPlacementBoxes(workspace, placements, i).empty()) continue;
      showLayoutChecks(workspace, view, u);
      refreshPartBoxes(workspace, view, 1);
      addPartRedrawBox(workspace, view, u);
    }
    // The mark goes only after every listed layout has been visited, since each one needs the
    // renewed outline.
    entry.outlineStale = 0;
  }
  engineStatus().statusCode.clear();
}

// Widens the placement boxes of one layout part, or sets them back. Switching on for the part
// already noted in the view does nothing; switching off ignores the part argument and works on the
// noted one.
void setPlacementBleedBoxes(EngineContext* workspace, EngineView* view, int part, bool on) {
  if (!workspace || !view) return;
  int b = view->bleedPart;
  if (on) {
    if (part == b) return;
    b = part;
  }
  if (b <= 0) return;
  ItemTreeNode* section = findPartSection(workspace, b);
  ItemTreeNode* layout = section ? lookupChildSection(workspace, section, "LAYOUT") : nullptr;
  if (layout) {
    for (ItemTreeNode* placement : listPlacementSections(layout, false, kMaxListedPlacements)) {
      SectionRef* ref = placementReference(placement);
      const int e = ref ? ref->partNumber : 0;
      if (e < 1 || e > kMaxPartNumber) continue;
      ensurePartOutline(workspace, e, true);
      const PartEntry& entry = workspace->parts[static_cast<size_t>(e)];
      if (!entry.outline) continue;
      BoundingBox box;
      // The box starts from the placed outline alone, which is what remains when switching off;
      // switching on joins the placed outline box to it.
      transformedListBox(entry.outline, ref->placement, &box);
      if (on && !boxIsVoid(entry.outlineBox)) {
        BoundingBox bleed;
        transformBox(ref->placement, entry.outlineBox, &bleed);
        unionBox(bleed, &box);
      }
      // Entry 200 exists here because the reference was read from it. Entry and placement must
      // carry the same box before the path above them is refreshed.
      findSectionNode(placement, 200)->box = box;
      placement->box = box;
      refreshNodePath(placement);
    }
  }
  engineStatus().statusCode.clear();
  view->bleedPart = static_cast<int16_t>(on ? b : 0);
}

// Corrects the placements after design parts have been moved; offsets is indexed by part number,
// and parts beyond its end count as not moved. It must run after the move, because the outlines
// are built again from the parts as they now stand.
void shiftPlacementsForMovedParts(EngineContext* workspace, EngineView* view, const std::vector<Point2D>& offsets) {
  if (!workspace) return;
  int current = 0;
  const int count = readPartCount(workspace, current);
  std::vector<bool> met(static_cast<size_t>(kMaxPartNumber) + 1, false);
  for (int d = 1; d <= count; ++d) {
    if (getPartType(workspace, d) != kPartTypeLayout) continue;
    ItemTreeNode* section = findPartSection(workspace, d);
    ItemTreeNode* layout = section ? lookupChildSection(workspace, section, "LAYOUT") : nullptr;
    if (!layout) continue;
    for (ItemTreeNode* placement : listPlacementSections(layout, false, kMaxListedPlacements)) {
      SectionRef* ref = placementReference(placement);
      const int e = ref ? ref->partNumber : 0;
      if (e < 1 || e > kMaxPartNumber) continue;
      // A part may be placed many times, but its outline is renewed once, at the first placement
      // met. The mark lets the closing refresh pick the part up.
      if (!met[static_cast<size_t>(e)]) {
        met[static_cast<size_t>(e)] = true;
        dropPartOutline(workspace, e);
        ensurePartOutline(workspace, e, false);
        workspace->parts[static_cast<size_t>(e)].outlineStale = 1;
      }
      const Point2D offset = static_cast<size_t>(e) < offsets.size() ? offsets[static_cast<size_t>(e)] : Point2D{};
      // The negated offset cancels the part's own move: a part moved by (5, 0) enters (-5, 0)
      // here, so the placed copy keeps its place on the sheet.
      composeTransform(ref->placement, translation(-offset.x, -offset.y), ref->placement);
      // Without an outline the reference is still corrected, but the boxes keep their old values.
      if (const Item* outline = workspace->parts[static_cast<size_t>(e)].outline) {
        ItemTreeNode* node = findSectionNode(placement, 200);
        transformedListBox(outline, ref->placement, &node->box);
        placement->box = node->box;
        refreshNodePath(placement);
      }
    }
  }
  engineStatus().statusCode.clear();
  refreshLayoutsAfterPartChanges(workspace, view, false);
}

}  // namespace engine
