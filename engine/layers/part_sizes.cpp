/*
 * Stores a part's size as a rectangle of four lines in a section of its own, kept in a "PARTSIZES"
 * container under "S:D", and measures content and canvas boxes with those rectangles in mind.
 * Writing a size creates the container when needed, while reading and deleting merely look it up.
 * The special section class given to a size section is what lets the content measurement pass over
 * it. The part's length, width and depth are separate variables, which are not derived from the
 * rectangle.
 */
#include "engine/layers/part_sizes.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/sections/boxes.h"
#include "engine/variables/variable_access.h"
#include "engine/geometry/segments.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {

// Marks size sections; a section stored without it would be measured as ordinary content.
constexpr int16_t kSizeClass = 99;
constexpr int16_t kSizeLineType = 99;
constexpr int16_t kContainerGap = 10;

void sizeSectionName(int part, char (&name)[16]) { std::snprintf(name, sizeof name, "P%dSIZE", part); }

// The four lines along the box, counter-clockwise from its lower left.
Item* boxLines(const BoundingBox& box) {
  const std::array<Point2D, 4> corners{Point2D{box.xmin, box.ymin}, Point2D{box.xmax, box.ymin},
                                       Point2D{box.xmax, box.ymax}, Point2D{box.xmin, box.ymax}};
  Item* list = nullptr;
  for (size_t i = 0; i < corners.size(); ++i) {
    Item* item = nullptr;
    if (!newItem(&item, static_cast<int32_t>(ItemKind::Line))) continue;
    LineItem* line = asLine(item);
    // The modulo closes the outline: the fourth line runs from corner 3 back to corner 0.
    line->geometry = straightSegment(corners[i], corners[(i + 1) % corners.size()]);
    line->typeCode = kSizeLineType;
    appendItem(&list, item);
  }
  return list;
}

// With make false this is a pure lookup. A new container is numbered 10 above the last entry of
// "S:D", and none is made when that passes 30000, the highest number accepted here.
ItemTreeNode* sizeContainer(EngineContext* workspace, bool make) {
  ItemTreeNode* design = lookupSection(workspace, workspace->root, "S:D");
  if (design == nullptr) return nullptr;
  ItemTreeNode* container = lookupSection(workspace, design, "PARTSIZES");
  if (container != nullptr || !make) return container;
  const int number = lastItemNumber(design) + kContainerGap;
  if (number > 30000) return nullptr;
  return defineSection(newNamedSectionNode(""), "PARTSIZES", static_cast<int16_t>(number), design);
}

}  // namespace

ItemTreeNode* getPartSizeSection(EngineContext* workspace, int part) {
  if (workspace == nullptr || workspace->root == nullptr) return nullptr;
  ItemTreeNode* container = sizeContainer(workspace, false);
  if (container == nullptr) return nullptr;
  char name[16];
  sizeSectionName(part, name);
  return lookupSection(workspace, container, name);
}

void getPartSizeBox(EngineContext* workspace, int part, BoundingBox* box) {
  if (box == nullptr) return;
  // A part without a size gets an inverted box, xmin 1e10 above xmax -1e10, so that callers can
  // tell it from a real one; setPartSizeSection refuses such a box.
  if (const ItemTreeNode* size = getPartSizeSection(workspace, part)) {
    *box = size->box;
    return;
  }
  *box = BoundingBox{1e10f, -1e10f, 1e10f, -1e10f};
}

void setPartSizeSection(EngineContext* workspace, int part, const BoundingBox& box) {
  if (workspace == nullptr || workspace->root == nullptr || box.xmin > box.xmax) return;
  ItemTreeNode* container = sizeContainer(workspace, true);
  if (container == nullptr) return;
  char name[16];
  sizeSectionName(part, name);
  int number = 0;
  // A part that already has a size keeps its section number. The number is saved before the
  // delete, after which the old section is not touched again.
  if (const ItemTreeNode* old = lookupSection(workspace, container, name)) {
    number = old->firstNumber;
    deleteItemByNumber(container, old->firstNumber);
  } else {
    // Part 3 gets number 30; if another entry holds 30 and the last one is 50, it gets 60 instead.
    number = part * kContainerGap;
    if (hasEntry(container, static_cast<int16_t>(number)))
      number = lastItemNumber(container) + kContainerGap;
  }
  if (number <= 0 || number > 30000) return;
  Item* lines = boxLines(box);
  ItemTreeNode* tree = nullptr;
  buildItemTreeIn(workspace, &lines, 100, &tree);
  ItemTreeNode* section = defineSection(tree, name, static_cast<int16_t>(number), container);
  // The class can be set only now, on the section that defineSection returned.
  if (section != nullptr && section->record != nullptr) section->record->sectionClass = kSizeClass;
}

bool deletePartSizeSection(EngineContext* workspace, int part) {
  ItemTreeNode* size = getPartSizeSection(workspace, part);
  if (!size || !size->record || !size->record->parentSection) return false;
  // The section is removed through the parent in its own record, so the container need not be
  // looked up again.
  deleteItemByNumber(size->record->parentSection, size->firstNumber);
  return true;
}

void getSectionContentBox(ItemTreeNode* section, BoundingBox* box) {
  if (box == nullptr) return;
  *box = emptyBox();
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.number() > 30000) return false;
    // A size rectangle describes the intended size, not drawn content, and would otherwise widen
    // the box.
    if (entry.section && entry.section->record && entry.section->record->sectionClass == kSizeClass) return true;
    unionBox(entryBox(entry), box);
    return true;
  });
}

// Layer boxes are gathered into two unions: one over the layers that are not excluded, and a
// narrower one over those of class 2 or less. Both are built in locals and copied out at the end,
// so either pointer may be null, and without a workspace or root both results are empty.
void getCanvasExtents(EngineContext* workspace, int part, bool withContainer, BoundingBox* all,
                      BoundingBox* main) {
  BoundingBox allBox = emptyBox();
  BoundingBox mainBox = emptyBox();
  if (workspace != nullptr && workspace->root != nullptr) {
    const int layers = layerCount(workspace);
    std::vector<bool> inPlace(size_t(layers) + 1, false);
    for (int i = 1; i <= layers; ++i) {
      ItemTreeNode* layer = findLayerSection(workspace, i);
      // Layers holding an "INPLACEREP" section are noted here and left out of both unions below.
      // Index 0 stays false, so layer 0 is not excluded on this ground.
      inPlace[size_t(i)] = layer != nullptr && holdsSectionNamed(layer, "INPLACEREP");
    }
    const bool ownSize = part > 0 && workspace->partCount > 0 && getPartSizeSection(workspace, part) != nullptr;
    for (int i = 0; i <= layers; ++i) {
      ItemTreeNode* layer = findLayerSection(workspace, i);
      if (layer == nullptr) continue;
      const int sectionClass = layer->record ? layer->record->sectionClass : 0;
      BoundingBox box = emptyBox();
      if (i >= 1) {
        box = layer->box;
      } else {
        if (ItemTreeNode* user = lookupSection(workspace, workspace->root, "S:U")) box = user->box;
        // When the part has a size section, "S:D", under which the size rectangles of the parts
        // are kept, is left out and layer 0 counts with "S:U" alone.
        ItemTreeNode* design = ownSize ? nullptr : lookupSection(workspace, workspace->root, "S:D");
        if (design) unionBox(design->box, &box);
      }
      // The parts container can enter the full union on request.
      if (sectionClass == 11 || (sectionClass == kPartsContainerClass && !withContainer) || inPlace[size_t(i)])
        continue;
      unionBox(box, &allBox);
      if (sectionClass <= 2) unionBox(box, &mainBox);
    }
  }
  if (all) *all = allBox;
  if (main) *main = mainBox;
}

void setPartDimensions(EngineContext* workspace, int part, float length, float width, float depth) {
  if (workspace == nullptr) return;
  VariableStore* store = &workspace->variables.store;
  // For a part of 0 or less the prefix is empty and the plain variables "L", "W" and "D" are
  // written.
  const std::string prefix = part > 0 ? "STDR.P" + std::to_string(part) + "." : std::string();
  const std::pair<const char*, float> values[] = {{"L", length}, {"W", width}, {"D", depth}};
  for (const auto& [member, value] : values) {
    const std::string name = prefix + member;
    platform::StatusWord status;
    float old = 0.0f;
    // A value of 0 or less overwrites an existing variable but does not create one. For part 2
    // with length 300 and depth 0, "STDR.P2.L" becomes 300, while "STDR.P2.D" is set to 0 if it
    // was there and otherwise stays absent.
    if (value > 0.0f || getNumberVariable(store, status, name, old) == 1) {
      // The status may still carry the outcome of the read, so it is cleared before the write uses
      // it.
      status.clear();
      setNumberVariable(store, status, name, value);
    }
  }
}

}  // namespace engine
