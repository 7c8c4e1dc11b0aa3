/*
 * Reads and updates the placements in a part's "LAYOUT" section: their boxes, areas, rule lengths,
 * counts and orientation, and the box of the layout as a whole. The part-based functions find the
 * placements through placementsOf, and referenceNode then gives the entry with the placed part's
 * number and transform. Boxes come from the outlines cached in the workspace's part table; the two
 * refresh functions have a missing outline made first, while listPlacements uses only what is
 * already there. The summing functions change the workspace's selected part for each measurement
 * and put it back. The orientation search and layoutBox walk the section tree and its items
 * instead.
 */
#include "engine/layouts/layout_placements.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_extents.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr int16_t kReferenceEntry = 200;
constexpr const char* kRuleLengthExpression = "#LENRULE";

// A node is returned only when its record and the record's ref are both present, so callers may
// use record->ref without testing it. A null placement gives null.
ItemTreeNode* referenceNode(ItemTreeNode* placement) {
  ItemTreeNode* entry = placement ? findSectionNode(placement, kReferenceEntry) : nullptr;
  if (!entry || entry->kind != kExternalNode || !entry->record || !entry->record->ref) return nullptr;
  return entry;
}

// The range is tested because the number indexes the part table directly. The outline stays the
// workspace's own and may be null; callers that transform it work on a copy.
const Item* cachedOutline(EngineContext* workspace, int part) {
  if (part < 1 || part > kMaxPartNumber) return nullptr;
  return workspace->parts[size_t(part)].outline;
}

BoundingBox pathBox(const Item* list) { return pathListBox(list); }

// A missing "STDR.TBLEED" counts as off, as does a stored 0.
bool bleedOn(EngineContext* workspace) {
  float value = 0.0f;
  const bool on =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.TBLEED", value) == 1 &&
      value != 0.0f;
  engineStatus().statusCode.clear();
  return on;
}

// The placement and its reference entry are kept at the same box, and both are set before
// refreshNodePath is called on the placement.
void setPlacementBox(ItemTreeNode* placement, ItemTreeNode* reference, const BoundingBox& box) {
  reference->box = box;
  placement->box = box;
  refreshNodePath(placement);
}

// The "LAYOUT" section of part n, or null.
ItemTreeNode* layoutSectionOf(EngineContext* workspace, int part) {
  ItemTreeNode* section = findPartSection(workspace, part);
  if (!section) return nullptr;
  for (ItemTreeNode* child : childSections(section)) {
    std::string name(child->record->name.data(), child->record->name.size());
    // Trailing blanks are dropped before comparing: for "LAYOUT  " the last other character is at
    // 5 and the text is cut from 6. A name of blanks only becomes empty, because npos + 1 wraps to
    // 0.
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == "LAYOUT") return child;
  }
  return nullptr;
}

std::vector<ItemTreeNode*> placementsOf(EngineContext* workspace, int part) {
  ItemTreeNode* layout = layoutSectionOf(workspace, part);
  if (!layout) return {};
  std::vector<ItemTreeNode*> placements = listPlacementSections(layout);
  // Placements beyond this limit are left out of everything built on this list: boxes, areas, rule
  // lengths and counts.
  if (placements.size() > kMaxListedPlacements) placements.resize(kMaxListedPlacements);
  return placements;
}

}  // namespace

// Entries without a usable reference are skipped, so an index in the result need not be the index
// of the placement section. The tree and the cached outlines are left unchanged.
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
      // The transform changes items in place, so it is applied to a copy; otherwise each listing
      // would move the cached outline further.
      ItemListPtr copy = copyItemListPtr(outline);
      transformItemList(ref.placement, copy.get());
      entry.box = pathBox(copy.get());
      copy.reset();
    } else {
      // With no cached outline the box stored on the placement is used, as it was last set.
      entry.box = placement->box;
    }
    entry.centre = {(entry.box.xmin + entry.box.xmax) / 2.0f, (entry.box.ymin + entry.box.ymax) / 2.0f};
    entries.push_back(entry);
  }
  return entries;
}

// The results line up with the placements: a skipped one has a null outline, and part 0 if it has
// no reference. Each outline is a new copy that passes to the caller. Pointers already in the
// vector are overwritten without being freed, so the caller must have dealt with them before.
void refreshPlacementOutlineBoxes(EngineContext* workspace, const std::vector<ItemTreeNode*>& placements,
                                  std::vector<Item*>& outlines, std::vector<int>* parts) {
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
    // A mirror turns the running direction of a path round; reversing the list gives the outline
    // its original sense again.
    if (transformMirrors(ref.placement)) reverseItemList(&copy);
    BoundingBox box = pathBox(copy);
    const BoundingBox& own = workspace->parts[size_t(placed)].outlineBox;
    // With the bleed switch on, the part's own stored outline box is moved by the same transform
    // and joined in, so the placement's box can be larger than the returned outline.
    if (bleed && !boxIsVoid(own)) {
      BoundingBox moved;
      transformBox(ref.placement, own, &moved);
      unionBox(moved, &box);
    }
    setPlacementBox(placements[i], reference, box);
    outlines[i] = copy;
  }
  engineStatus().statusCode.clear();
}

// Updates only the placements of the given part and returns their 0-based indexes in the list
// passed in. The part is measured once, at the first match, so nothing is measured when it is not
// placed at all.
std::vector<int> refreshPlacementBoxes(EngineContext* workspace, const std::vector<ItemTreeNode*>& placements,
                                       int part) {
  std::vector<int> changed;
  if (!workspace || part < 1) return changed;
  bool measured = false;
  BoundingBox shape;
  for (size_t i = 0; i < placements.size(); ++i) {
    if (placementPartNumber(placements[i]) != part) continue;
    ItemTreeNode* reference = referenceNode(placements[i]);
    if (!reference) continue;
    if (!measured) {
      ensurePartOutline(workspace, part, false);
      const Item* outline = cachedOutline(workspace, part);
      // Without an outline the part's whole box stands in for it.
      shape = outline ? pathBox(outline) : partBox(workspace, part);
      engineStatus().statusCode.clear();
      measured = true;
    }
    // The same shape serves all matches, so once it is void no later placement can be updated
    // either.
    if (boxIsVoid(shape)) break;
    BoundingBox box;
    // Here the box of the part is transformed, not the outline itself as in
    // refreshPlacementOutlineBoxes.
    transformBox(reference->record->ref->placement, shape, &box);
    setPlacementBox(placements[i], reference, box);
    changed.push_back(static_cast<int>(i));
  }
  return changed;
}

// Counts by placement, not by part: a part placed four times adds its outline area four times.
double layoutOutlineArea(EngineContext* workspace, int part) {
  if (!workspace || workspace->partCount < 1 || part < 1) return 0.0;
  double area = 0.0;
  for (ItemTreeNode* placement : placementsOf(workspace, part)) {
    ItemTreeNode* reference = referenceNode(placement);
    if (reference) area += partOutlineArea(workspace, reference->record->ref->partNumber);
  }
  return area;
}

namespace {

// Selects the placed part of each placement in turn, putting the selection
// back after each.
template <typename Measure>
double sumOverPlacedParts(EngineContext* workspace, int part, Measure measure) {
  if (!workspace || workspace->partCount < 1 || part < 1) return 0.0;
  double sum = 0.0;
  for (ItemTreeNode* placement : placementsOf(workspace, part)) {
    ItemTreeNode* reference = referenceNode(placement);
    if (!reference) continue;
    const int16_t saved = workspace->selectedPart;
    // The measuring calls take no part number, so the placed part has to be made the selected one
    // before measure runs.
    workspace->selectedPart = static_cast<int16_t>(reference->record->ref->partNumber);
    sum += measure();
    workspace->selectedPart = saved;
  }
  engineStatus().statusCode.clear();
  return sum;
}

}  // namespace

// Adds up designExtentValue's net area, whereas layoutOutlineArea uses partOutlineArea.
double layoutPlacedArea(EngineContext* workspace, int part) {
  return sumOverPlacedParts(workspace, part, [&] { return designExtentValue(workspace, kExtentNetArea, nullptr); });
}

double layoutRuleLength(EngineContext* workspace, int part) {
  return sumOverPlacedParts(workspace, part, [&] {
    // evaluateNumberText is given no workspace, so this one is made the current context for the
    // length of each evaluation. An expression that cannot be evaluated adds 0 to the sum.
    const CurrentContextScope context(workspace, currentView());
    float value = 0.0f;
    return evaluateNumberText(kRuleLengthExpression, &value) ? double(value) : 0.0;
  });
}

namespace {

// Limits the number of different parts, not of placements: once the list is full new parts are
// dropped, but those already in it go on being counted.
constexpr int kMaxCountedParts = 304;
// The generic line types a layout's box is measured by.
constexpr const char* kLayoutLineTypes = "1..19";

// The defined flag lets a caller tell a missing variable from one that holds the fallback value.
float numberOr(EngineContext* workspace, const std::string& name, float fallback, bool* defined = nullptr) {
  float value = 0.0f;
  const bool found =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  if (defined) *defined = found;
  return found ? value : fallback;
}

// Part 3 with "JBQ" gives "STDR.P3.JBQ".
std::string partVariable(int part, const char* member) { return "STDR.P" + std::to_string(part) + "." + member; }

bool sameBoard(EngineContext* workspace, int a, int b) {
  BoardRecord first, second;
  getPartBoard(workspace, a, &first);
  getPartBoard(workspace, b, &second);
  engineStatus().statusCode.clear();
  return first.code == second.code && first.description == second.description;
}

bool holdsGeometry(EngineContext* workspace, int part) {
  const ItemTreeNode* section = findPartSection(workspace, part);
  return section && !isBoxEmpty(section->box);
}

// The rotation of a placement in radians (the angle of its (a, b) vector,
// after a mirror in x when it mirrors), taken modulo pi.
float placementAngle(const Transform2D& t, bool mirrored) {
  // Negating a takes the mirror in x out again, so a mirrored placement with a = -1 and b = 0 gets
  // angle 0, like an unrotated one.
  const double x = mirrored ? -t.a : t.a;
  float length = 0.0f, angle = 0.0f;
  vectorToPolar(x, t.b, length, angle);
  // Half turns are taken off, so 180 degrees counts as 0 and 270 as 90. The limit lies 0.00001
  // below pi so that an angle rounded to just under pi is reduced too, which can leave a tiny
  // negative result.
  for (int i = 0; i < 2 && angle >= 3.1415827f; ++i) angle -= 3.1415927f;
  return angle;
}

// The name may be the design's full path or just its title, in upper or lower case. A reference
// without a workspace matches nothing.
bool placesDesign(const SectionRef& ref, const std::string& name) {
  const EngineContext* design = ref.workspace;
  return design && (platform::compareNoCase(design->filePath.c_str(), name.c_str()) == 0 ||
                    platform::compareNoCase(design->fileTitle.c_str(), name.c_str()) == 0);
}

// Declared ahead because the two functions call each other: visitEntries searches an inner section
// through orientationOf, which visits that section's entries.
PlacementOrientation orientationOf(ItemTreeNode* section, const std::string& name);

// The entries of one section in item-number order.
void visitEntries(ItemTreeNode* node, const std::string& name, PlacementOrientation& out, float& previous) {
  if (!node || node->kind == kLeafNode) return;
  if (node->firstNumber > kLastItemNumber) return;
  if (node->kind == kExternalNode && node->record && node->record->ref) {
    const SectionRef& ref = *node->record->ref;
    if (!placesDesign(ref, name)) return;
    const bool mirrored = transformMirrors(ref.placement);
    const float angle = placementAngle(ref.placement, mirrored);
    // The first match sets the reported mirror and angle. Later ones are compared with the first
    // for the mirror, but with the one just before for the angle, with 0.00001 radians of play:
    // angles 0, 0 and 1.57 set mixedRotation at the third.
    if (out.count == 0) {
      out.mirrored = mirrored;
      out.angle = angle;
    } else {
      if (mirrored != out.mirrored) out.mixedMirror = true;
      if (std::fabs(angle - previous) > 1e-5f) out.mixedRotation = true;
    }
    previous = angle;
    ++out.count;
    return;
  }
  if (node->kind == kSectionNode && node->record) {
    // A plain section: searched on its own.
    const PlacementOrientation inner = orientationOf(node, name);
    if (inner.count == 0) return;
    if (inner.mixedRotation) out.mixedRotation = true;
    if (inner.mixedMirror) out.mixedMirror = true;
    if (out.count == 0) {
      out.mirrored = inner.mirrored;
      out.angle = inner.angle;
      previous = inner.angle;
    }
    out.count += inner.count;
    return;
  }
  // Going into first before second keeps the number order, which decides the match that gives the
  // reported angle. The previous angle is passed on by reference, so it carries over from one
  // branch to the other.
  visitEntries(node->first, name, out, previous);
  visitEntries(node->second, name, out, previous);
}

PlacementOrientation orientationOf(ItemTreeNode* section, const std::string& name) {
  PlacementOrientation out;
  float previous = 0.0f;
  visitEntries(section->first, name, out, previous);
  visitEntries(section->second, name, out, previous);
  return out;
}

}  // namespace

// parts and counts run in parallel, and the result is their length. Both are emptied first, so
// they are empty whenever 0 is returned.
int countPlacedParts(EngineContext* workspace, int part, bool wholeJob, std::vector<int>& parts,
                     std::vector<int>& counts) {
  parts.clear();
  counts.clear();
  if (!workspace || part < 1 || !findPartSection(workspace, part)) return 0;
  const int master = getPartMaster(workspace, part);
  engineStatus().statusCode.clear();
  if (master <= 0) return 0;
  const std::vector<int> sheets = wholeJob ? listMasterSheets(workspace, master) : std::vector<int>{part};
  for (int sheet : sheets)
    for (const PlacementEntry& entry : listPlacements(workspace, sheet)) {
      auto it = std::find(parts.begin(), parts.end(), entry.part);
      if (it != parts.end()) {
        // Each placement adds one: placements of parts 4, 4 and 7 give parts 4 and 7 with counts 2
        // and 1.
        ++counts[size_t(it - parts.begin())];
      } else if (int(parts.size()) < kMaxCountedParts) {
        parts.push_back(entry.part);
        counts.push_back(1);
      }
    }
  // A whole job with nothing placed yet lists candidates instead: undeleted parts of type 1 with
  // geometry and the same board as the given part, each with count 0. A result above 0 therefore
  // does not mean that something is placed.
  if (wholeJob && parts.empty()) {
    for (int p = 1; p <= workspace->partCount && int(parts.size()) < kMaxCountedParts; ++p) {
      if (isPartDeleted(workspace, p) || getPartType(workspace, p) != 1) continue;
      if (!holdsGeometry(workspace, p) || !sameBoard(workspace, p, part)) continue;
      parts.push_back(p);
      counts.push_back(0);
    }
  }
  engineStatus().statusCode.clear();
  return static_cast<int>(parts.size());
}

std::vector<PartQuantity> listLayoutPartQuantities(EngineContext* workspace, int part, bool singleSheet) {
  std::vector<PartQuantity> out;
  if (!workspace || workspace->partCount < 1 || part < 1) return out;
  const int master = getPartMaster(workspace, part);
  if (master <= 0) return out;
  bool nesting = false;
  // Only whether "ROTYP" exists is used; its value is ignored.
  numberOr(workspace, partVariable(master, "ROTYP"), 0.0f, &nesting);
  if (!nesting) return out;
  // Rounded to the nearest whole number and never below 1: 2.5 gives 3, while 0 or a missing
  // variable gives 1.
  const int jobQuantity = std::max(1, static_cast<int>(std::lround(numberOr(workspace, partVariable(master, "JBQ"), 1))));
  std::vector<int> sheets;
  if (singleSheet) {
    sheets = {part};
  } else {
    // For the whole job a missing or zero "NSHEET" gives an empty list; a single sheet is listed
    // without this test.
    if (numberOr(workspace, partVariable(master, "NSHEET"), 0.0f) == 0.0f) return out;
    sheets = listMasterSheets(workspace, master);
  }
  for (int sheet : sheets) {
    const int each = singleSheet ? 1 : getPartCopyCount(workspace, sheet);
    for (const PlacementEntry& entry : listPlacements(workspace, sheet)) {
      auto it = std::find_if(out.begin(), out.end(), [&](const PartQuantity& q) { return q.part == entry.part; });
      // A sheet with copy count 3 that places a part twice adds 3 each time, so placed becomes 6.
      // The wanted amount is set once, when the part first appears: job quantity 2 and 5 copies of
      // the part give 10. With singleSheet a placement counts as 1.
      if (it != out.end()) it->placed += each;
      else out.push_back({entry.part, jobQuantity * getPartCopyCount(workspace, entry.part), each});
    }
  }
  engineStatus().statusCode.clear();
  return out;
}

PlacementOrientation designPlacementOrientation(const SectionCursor& cursor, const std::string& designFileName) {
  PlacementOrientation out;
  if (cursor.section) out = orientationOf(cursor.section, designFileName);
  // The search works in radians and the caller gets degrees: 1.5708 becomes about 90. A cursor
  // without a section leaves the result at its starting values.
  out.angle /= 0.01745329f;
  return out;
}

// Width, height and box are reset first, so they hold no old values when false is returned. The
// section's stored box serves only to skip an empty layout; the size comes from walking its items.
bool layoutBox(EngineContext* workspace, int part, float& width, float& height, BoundingBox* box) {
  width = height = 0.0f;
  if (box) *box = BoundingBox{};
  if (!workspace || workspace->partCount < 1 || part < 1) return false;
  ItemTreeNode* layout = layoutSectionOf(workspace, part);
  if (!layout || isBoxEmpty(layout->box)) return false;
  ItemFilter filter;
  initRangeFilter(nullptr, kLayoutLineTypes, &filter);
  SectionCursor cursor;
  setSectionCursor(workspace, layout, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, &filter, false, identityTransform(), true, &walk);
  BoundingBox found;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    // pathListBox measures a whole list, so the item is unlinked first to be measured alone.
    item->next = nullptr;
    // Only lines and Bezier curves widen the box; items of other kinds that pass the filter are
    // just freed.
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) unionBox(pathListBox(item), &found);
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);
  engineStatus().statusCode.clear();
  // A layout may hold items and still have none that count here; then the sizes stay 0 and the box
  // blank.
  if (isBoxEmpty(found)) return false;
  width = found.xmax - found.xmin;
  height = found.ymax - found.ymin;
  if (box) *box = found;
  return true;
}

}  // namespace engine
