/*
 * Finds the placement sections under a part's "LAYOUT" section and turns the outlines of the
 * placed parts into boxes, centres and areas. Two lookups carry the work: the placement's
 * reference entry gives the part number and the transform, and the workspace's parts table gives
 * the cached outline. The two refresh functions have the outline made first and write boxes back
 * into the section tree, while listing reads only what is cached. An outline is copied before it
 * is transformed, because the parts table keeps the untransformed one.
 */
#include "engine/walks/layout_placements.h"

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/design_outline.h"

namespace engine {

namespace {

// Item numbers are held in hundredths here: item 2.00 is entry 200.
constexpr int16_t kReferenceEntry = 200;

// Tests the record and its reference once, so callers can use record->ref without a check of their
// own. A null placement gives null too.
ItemTreeNode* referenceNode(ItemTreeNode* placement) {
  ItemTreeNode* entry = placement ? findSectionNode(placement, kReferenceEntry) : nullptr;
  if (!entry || entry->kind != kExternalNode || !entry->record || !entry->record->ref) return nullptr;
  return entry;
}

// The range test must come before the index into the parts table, since the number may come
// straight from a stored reference. Nothing is built here; callers that need an outline call
// ensurePartOutline first.
const Item* cachedOutline(EngineContext* workspace, int part) {
  if (part < 1 || part > kMaxPartNumber) return nullptr;
  return workspace->parts[size_t(part)].outline;
}

BoundingBox pathBox(const Item* list) { return pathListBox(list); }

// A variable that cannot be read as a number counts as off, the same as zero. The status code is
// cleared so that a failed lookup does not stay behind as an error.
bool bleedOn(EngineContext* workspace) {
  float value = 0.0f;
  const bool on = getNumberVariable(&workspace->variables.store, "STDR.TBLEED", value) == 1 && value != 0.0f;
  engineStatus().statusCode.clear();
  return on;
}

// Both boxes are set before the refresh, which starts from the placement and carries the new box
// up the tree.
void setPlacementBox(ItemTreeNode* placement, ItemTreeNode* reference, const BoundingBox& box) {
  reference->box = box;
  placement->box = box;
  refreshNodePath(placement);
}

// The first child named "LAYOUT" decides the result; a second one of that name would not be looked
// at.
std::vector<ItemTreeNode*> placementsOf(EngineContext* workspace, int part) {
  ItemTreeNode* section = findPartSection(workspace, part);
  if (!section) return {};
  for (ItemTreeNode* child : childSections(section)) {
    std::string name(child->record->name.data(), child->record->name.size());
    // Names are compared without trailing blanks. For a name of blanks only, the search gives
    // npos, and npos + 1 is 0, so the whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    if (name != "LAYOUT") continue;
    std::vector<ItemTreeNode*> placements = listPlacementSections(child);
    if (placements.size() > kMaxListedPlacements) placements.resize(kMaxListedPlacements);
    return placements;
  }
  return {};
}

}  // namespace

std::vector<PlacementEntry> listPlacements(EngineContext* workspace, int part) {
  std::vector<PlacementEntry> entries;
  if (!workspace || part < 1) return entries;
  for (ItemTreeNode* placement : placementsOf(workspace, part)) {
    ItemTreeNode* reference = referenceNode(placement);
    if (!reference) continue;
    const SectionRef& ref = *reference->record->ref;
    PlacementEntry entry;
    entry.part = ref.partNumber;
    if (const Item* outline = cachedOutline(workspace, ref.partNumber)) {
      // transformItemList changes the items in place, so it works on a copy that is freed once its
      // box is taken.
      Item* copy = copyItemList(outline);
      transformItemList(ref.placement, copy);
      entry.box = pathBox(copy);
      freeItemList(&copy);
    } else {
      entry.box = placement->box;
    }
    entry.centre = {(entry.box.xmin + entry.box.xmax) / 2.0f, (entry.box.ymin + entry.box.ymax) / 2.0f};
    entries.push_back(entry);
  }
  return entries;
}

void refreshPlacementOutlineBoxes(EngineContext* workspace, const std::vector<ItemTreeNode*>& placements,
                                  std::vector<Item*>& outlines, std::vector<int>* parts) {
  // The outputs get their size before the early return, so outlines[i] and parts[i] match
  // placements[i] even without a workspace.
  outlines.assign(placements.size(), nullptr);
  if (parts) parts->assign(placements.size(), 0);
  if (!workspace) return;
  const bool bleed = bleedOn(workspace);
  for (size_t i = 0; i < placements.size(); ++i) {
    ItemTreeNode* reference = referenceNode(placements[i]);
    if (!reference) continue;
    const SectionRef& ref = *reference->record->ref;
    const int placed = ref.partNumber;
    if (parts) (*parts)[i] = placed;
    ensurePartOutline(workspace, placed, true);
    const Item* outline = cachedOutline(workspace, placed);
    if (!outline) continue;
    Item* copy = copyItemList(outline);
    transformItemList(ref.placement, copy);
    if (transformMirrors(ref.placement)) reverseItemList(&copy);
    BoundingBox box = pathBox(copy);
    const BoundingBox& own = workspace->parts[size_t(placed)].outlineBox;
    // A void outline box is left out, so it cannot distort the joined box.
    if (bleed && !boxIsVoid(own)) {
      BoundingBox moved;
      transformBox(ref.placement, own, &moved);
      unionBox(moved, &box);
    }
    setPlacementBox(placements[i], reference, box);
    // The copy now belongs to the caller and is not freed here.
    outlines[i] = copy;
  }
  engineStatus().statusCode.clear();
}

std::vector<int> refreshPlacementBoxes(EngineContext* workspace, const std::vector<ItemTreeNode*>& placements,
                                       int part) {
  std::vector<int> changed;
  if (!workspace || part < 1) return changed;
  // The shape is measured at the first placement that matches and reused for the rest, as they all
  // place the same part. Without a match nothing is measured.
  bool measured = false;
  BoundingBox shape;
  for (size_t i = 0; i < placements.size(); ++i) {
    if (placementPartNumber(placements[i]) != part) continue;
    ItemTreeNode* reference = referenceNode(placements[i]);
    if (!reference) continue;
    if (!measured) {
      ensurePartOutline(workspace, part, false);
      const Item* outline = cachedOutline(workspace, part);
      shape = outline ? pathBox(outline) : partBox(workspace, part);
      engineStatus().statusCode.clear();
      measured = true;
    }
    // Every further match would use the same void shape, so the loop can end; the stored boxes
    // stay as they were.
    if (boxIsVoid(shape)) break;
    BoundingBox box;
    transformBox(reference->record->ref->placement, shape, &box);
    setPlacementBox(placements[i], reference, box);
    changed.push_back(static_cast<int>(i));
  }
  return changed;
}

double layoutOutlineArea(EngineContext* workspace, int part) {
  if (!workspace || workspace->partCount < 1 || part < 1) return 0.0;
  double area = 0.0;
  for (ItemTreeNode* placement : placementsOf(workspace, part)) {
    ItemTreeNode* reference = referenceNode(placement);
    // The areas are signed, so outlines of opposite direction reduce the sum. A part placed three
    // times counts three times.
    if (reference) area += partOutlineArea(workspace, reference->record->ref->partNumber);
  }
  return area;
}

}  // namespace engine
