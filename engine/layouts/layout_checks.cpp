/*
 * Tests the placements of a layout part and marks the faulty ones with a coloured outline. The
 * sections "LAYOUT" and "EDGE" are looked up first, then one pass measures the placements against
 * the margins and a second compares them in pairs, giving one code for each. Board and grain are
 * looked at only for placements that are still fine after that. Checking alone returns the codes,
 * while showing them also rewrites the mark section inside each placement. Lookups that may fail
 * clear the shared engine status afterwards, so a missing variable does not show up as an error
 * later.
 */
#include "engine/layouts/layout_checks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/type_params.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_placements.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// Bounds the pairwise comparison, which grows with the square of the count: 300 placements make
// 44850 pairs.
constexpr int kMaxPlacements = 300;
constexpr int16_t kMarkNumber = 100;  // "F" is item 1.00 of its placement

struct Cmyk {
  float c, m, y, k;
};
// The colour of codes 1..4 (percentages).
constexpr std::array<Cmyk, 4> kMarkColours = {{{0, 0, 0, 35}, {0, 5, 20, 0}, {0, 5, 40, 0}, {0, 15, 60, 0}}};

// Reads a variable such as "STDR.P12.GUTTER". One that can't be read counts as 0, and the status
// code it left is cleared.
float partNumber(EngineContext* workspace, int part, const char* member) {
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode,
                        "STDR.P" + std::to_string(part) + "." + member, value) == 1)
    return value;
  engineStatus().statusCode.clear();
  return 0.0f;
}

// The external reference at entry 2.00 of a placement, null when there is none.
SectionRef* placementReference(ItemTreeNode* placement) {
  ItemTreeNode* entry = findSectionNode(placement, 200);
  if (!entry || entry->kind != kExternalNode || !entry->record) return nullptr;
  return entry->record->ref;
}

// The placement's turn, less a quarter when the sheet's part and the placed
// part have different grains, is more than a degree away from both 0 and a
// half turn.
bool turnedAgainstGrain(EngineContext* workspace, int sheet, int placed, const Transform2D& placement) {
  constexpr double kQuarter = 1.5707963267948966;
  constexpr double kDegree = 0.01745329;
  VariableWorkspace* store = &workspace->variables.store;
  // With equal grains, a = 0 and c = 1 give a quarter turn, which counts as turned. With different
  // grains the quarter is taken off, 0 remains, and the same placement is in order.
  double angle = std::atan2(static_cast<double>(placement.c), static_cast<double>(placement.a));
  if (getPartGrain(store, engineStatus().statusCode, sheet) !=
      getPartGrain(store, engineStatus().statusCode, placed))
    angle -= kQuarter;
  engineStatus().statusCode.clear();
  const double turn = std::fabs(static_cast<double>(normalizeAngle(angle)));
  return turn > kDegree && std::fabs(turn - 2.0 * kQuarter) > kDegree;
}

// A positive part number in the external reference wins; only without one is the number taken from
// the placement section itself.
int placedPart(ItemTreeNode* placement) {
  if (SectionRef* ref = placementReference(placement); ref && ref->partNumber > 0) return ref->partNumber;
  return placementPartNumber(placement);
}

// The comparisons are strict, so boxes that merely share an edge or a corner do not cross.
bool boxesCross(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin < b.xmax && b.xmin < a.xmax && a.ymin < b.ymax && b.ymin < a.ymax;
}

// A negative d shrinks the box, which happens when the gutter is too small to leave a clearance.
BoundingBox grown(BoundingBox box, float d) {
  box.xmin -= d;
  box.ymin -= d;
  box.xmax += d;
  box.ymax += d;
  return box;
}

// Pointers into the section tree, not owned here; null stands for a section that was not found.
struct LayoutSections {
  ItemTreeNode* layout = nullptr;
  ItemTreeNode* edge = nullptr;
};

LayoutSections sectionsOf(EngineContext* workspace, int part) {
  LayoutSections out;
  ItemTreeNode* section = findPartSection(workspace, part);
  if (!section) return out;
  for (ItemTreeNode* child : childSections(section)) {
    std::string name(child->record->name.data(), child->record->name.size());
    // Names may be padded with blanks. For a name of blanks only, the search gives npos, and npos
    // + 1 wraps to 0, so the whole text is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    // The first child of each name is kept; later ones of the same name are ignored.
    if (name == "LAYOUT" && !out.layout) out.layout = child;
    if (name == "EDGE" && !out.edge) out.edge = child;
  }
  return out;
}

BoundingBox outlineBox(const Item* list) { return pathListBox(list); }

// Two outlines cross: some line or arc of one meets one of the other (an
// overlap along a line does not count).
bool outlinesCross(const Item* a, const Item* b) {
  for (const Item* p = a; p; p = p->next) {
    const LineItem* first = asLine(p);
    if (!first) continue;
    for (const Item* q = b; q; q = q->next) {
      const LineItem* second = asLine(q);
      if (!second) continue;
      Point2D hits[2];
      if (intersectSegmentsBounded(first->geometry, second->geometry, kPointTolerance, hits) > 0) return true;
    }
  }
  return false;
}

// The outline offset outward by d when the offset holds the outline's box
// grown by d - 0.2; else the outline as it is. The offset is taken of the
// whole closed outline, so that its corner at the outline's start is joined
// like every other.
Item* clearanceOutline(Item* outline, float d) {
  // The sign of the area tells which way the outline runs. Flipping d for a negative area makes
  // the offset go outward for both directions.
  const float outward = itemListSignedArea(outline) >= 0.0 ? d : -d;
  Item* offset = offsetListSafe(outward, kOffsetRoundCorners, 0, outline).release();
  BoundingBox wanted;
  // The 0.2 is slack for the comparison: with d = 1.5 the offset must reach at least 1.3 beyond
  // the outline's box on every side. A collapsed or missing offset fails the test.
  growBox(outlineBox(outline), d - 0.2f, &wanted);
  const BoundingBox got = outlineBox(offset);
  if (offset && !boxIsVoid(got) && wanted.xmin >= got.xmin && wanted.ymin >= got.ymin &&
      wanted.xmax <= got.xmax && wanted.ymax <= got.ymax) {
    freeItemList(&outline);
    return offset;
  }
  // Takes over the given outline: one of the two lists is returned to the caller and the other is
  // freed, so the old pointer must not be used after the call.
  freeItemList(&offset);
  return outline;
}

std::vector<int> placementCodes(EngineContext* workspace, int part, const LayoutSections& sections,
                                const std::vector<ItemTreeNode*>& placements) {
  std::vector<int> codes(placements.size(), kPlacementFine);
  const float gutter = partNumber(workspace, part, "GUTTER");
  // Each outline gets half the gutter, less a little tolerance: a gutter of 3 gives 1.4 each, so a
  // gap of about 2.8 passes. A gutter of 0 would give -0.1 and is held at -0.02, which still lets
  // neighbours share an edge.
  const float d = std::max((gutter - 0.2f) / 2.0f, -0.02f);
  BoundingBox inner;
  const bool withEdge = sections.edge && !boxIsVoid(sections.edge->box);
  if (withEdge) {
    inner = sections.edge->box;
    // Margins count at 96 percent, and the test below allows another 0.02: with a margin of 10, a
    // placement may come as near as 9.58 to the edge box.
    inner.xmin += 0.96f * partNumber(workspace, part, "MARL");
    inner.xmax -= 0.96f * partNumber(workspace, part, "MARR");
    inner.ymin += 0.96f * partNumber(workspace, part, "MARB");
    inner.ymax -= 0.96f * partNumber(workspace, part, "MART");
  }
  // Each placement by its placed outline, kept with the clearance; a
  // placement whose part has neither outline nor box is measured by its
  // section's box grown by the clearance.
  std::vector<Item*> kept;
  refreshPlacementOutlineBoxes(workspace, placements, kept, nullptr);
  std::vector<BoundingBox> boxes(placements.size());
  for (size_t i = 0; i < placements.size(); ++i) {
    Item* outline = kept[i];
    // The slot is emptied because clearanceOutline may free the outline; it is filled again with
    // whichever list comes back.
    kept[i] = nullptr;
    // The margins are tested with the bare outline. The clearance is added only afterwards, for
    // the comparison between placements.
    const BoundingBox box = outline ? outlineBox(outline) : placements[i]->box;
    if (withEdge && !boxIsVoid(box) &&
        (box.xmin < inner.xmin - 0.02f || box.xmax > inner.xmax + 0.02f || box.ymin < inner.ymin - 0.02f ||
         box.ymax > inner.ymax + 0.02f))
      codes[i] = kPlacementOutside;
    if (outline) {
      kept[i] = clearanceOutline(outline, d);
      boxes[i] = outlineBox(kept[i]);
    } else {
      boxes[i] = boxIsVoid(box) ? box : grown(box, d);
    }
  }
  for (size_t j = 0; j < placements.size(); ++j) {
    for (size_t k = j + 1; k < placements.size(); ++k) {
      if (boxIsVoid(boxes[j]) || boxIsVoid(boxes[k])) continue;
      // Outlines are compared only when both placements have one; otherwise the grown boxes
      // decide. An overlap faults both placements.
      const bool overlap = kept[j] && kept[k] ? outlinesCross(kept[j], kept[k]) : boxesCross(boxes[j], boxes[k]);
      if (overlap) codes[j] = codes[k] = kPlacementOutside;
    }
    // By now placement j has met all others, the earlier ones in former rounds, so its code can't
    // change any more. An overlap or margin fault therefore takes precedence over the part type.
    if (codes[j] == kPlacementFine && getPartType(workspace, placedPart(placements[j])) == kPartTypeDesign3D)
      codes[j] = kPlacement3DPart;
  }
  engineStatus().statusCode.clear();
  for (Item*& outline : kept) freeItemList(&outline);
  return codes;
}

std::vector<ItemTreeNode*> placementsOf(const LayoutSections& sections) {
  std::vector<ItemTreeNode*> placements = listPlacementSections(sections.layout);
  if (placements.size() > kMaxPlacements) placements.resize(kMaxPlacements);
  return placements;
}

}  // namespace

Item* placementClearanceOutline(Item* outline, float d) { return clearanceOutline(outline, d); }

// Only code and description are compared; a difference in other fields of the record does not
// count.
bool partBoardMatches(EngineContext* workspace, const BoardRecord& board, int part) {
  BoardRecord other;
  getPartBoard(workspace, part, &other);
  return other.code == board.code && other.description == board.description;
}

// Writes at most max codes, so codes must have room for that many. The grain is not tested here,
// so code 4 is never given.
void checkLayoutPart(EngineContext* workspace, int part, int codes[], int* count, int max) {
  *count = 0;
  if (!workspace) return;
  const LayoutSections sections = sectionsOf(workspace, part);
  if (!sections.layout) return;
  const std::vector<ItemTreeNode*> placements = placementsOf(sections);
  const std::vector<int> found = placementCodes(workspace, part, sections, placements);
  BoardRecord board;
  getPartBoard(workspace, part, &board);
  for (size_t i = 0; i < found.size() && *count < max; ++i) {
    int code = found[i];
    if (code == kPlacementFine && !partBoardMatches(workspace, board, placedPart(placements[i])))
      code = kPlacementOtherBoard;
    codes[(*count)++] = code;
  }
}

void markPlacement(EngineContext* workspace, EngineView* view, int part, const BoardRecord& board,
                   ItemTreeNode* placement, int code) {
  // The reference supplies the transform for both the grain test and the copied outline.
  SectionRef* ref = placementReference(placement);
  if (!ref) return;
  const int placed = placedPart(placement);
  // A fine placement is turned against the grain while the grain highlight
  // is on; else its board decides.
  if (code == kPlacementFine) {
    if (engineGlobals().grainHighlight != 0 && turnedAgainstGrain(workspace, part, placed, ref->placement))
      code = kPlacementAgainstGrain;
    else if (!partBoardMatches(workspace, board, placed))
      code = kPlacementOtherBoard;
  }
  // The old mark goes even when the new code is fine, which is how a corrected placement loses its
  // colour. Its box is reported before the deletion, while the node still exists.
  if (const ItemTreeNode* old = findSectionNode(placement, kMarkNumber)) {
    addRedrawBox(workspace, view, old->box);
    deleteItemByNumber(placement, kMarkNumber);
  }
  // Keeps the index code - 1 within the four mark colours.
  if (code == kPlacementFine || code < 1 || code > 4) return;
  if (placed < 1 || placed > kMaxPartNumber) return;
  ensurePartOutline(workspace, placed, false);
  engineStatus().statusCode.clear();
  const Item* outline = workspace->parts[size_t(placed)].outline;
  if (!outline) return;
  const Cmyk& cmyk = kMarkColours[size_t(code - 1)];
  const int colour = findOrAddColour(workspace, cmyk.c, cmyk.m, cmyk.y, cmyk.k);
  engineStatus().statusCode.clear();
  // The cached outline belongs to the part and stays in its own coordinates, so a copy is
  // transformed.
  Item* copy = copyItemList(outline);
  transformItemList(ref->placement, copy);
  ItemTreeNode* mark = nullptr;
  insertItemInSection(workspace, newNamedSectionItem("F", kMarkNumber), placement, &mark);
  if (!mark || !mark->record) {
    // The copy has not been handed to any section yet and must be freed here.
    freeItemList(&copy);
    return;
  }
  // The class carries the colour: colour 7 gives class 1007.
  mark->record->sectionClass = static_cast<int16_t>(1000 + colour);
  mark->record->marginMode = 10;
  while (copy) {
    Item* item = copy;
    copy = copy->next;
    // Each item is unlinked before the insertion, so that it goes in alone; the rest of the list
    // is held by copy.
    item->next = nullptr;
    ItemTreeNode* node = nullptr;
    insertItemInSection(workspace, item, mark, &node);
  }
  // Looked up again once the outline items are in, so that the reported box is that of the
  // finished mark.
  if (const ItemTreeNode* made = findSectionNode(placement, kMarkNumber)) addRedrawBox(workspace, view, made->box);
}

void showLayoutChecks(EngineContext* workspace, EngineView* view, int part) {
  if (!workspace) return;
  const LayoutSections sections = sectionsOf(workspace, part);
  if (!sections.layout) return;
  BoardRecord board;
  getPartBoard(workspace, part, &board);
  const std::vector<ItemTreeNode*> placements = placementsOf(sections);
  if (placements.empty()) return;
  // All codes are found before the first mark is changed, so no placement is measured while the
  // marks are only partly replaced.
  const std::vector<int> codes = placementCodes(workspace, part, sections, placements);
  for (size_t i = 0; i < placements.size(); ++i) markPlacement(workspace, view, part, board, placements[i], codes[i]);
}

}  // namespace engine
