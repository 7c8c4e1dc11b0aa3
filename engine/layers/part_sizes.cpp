#include "engine/layers/part_sizes.h"

#include <array>
#include <cstdio>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {
namespace {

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
    line->geometry = straightSegment(corners[i], corners[(i + 1) % corners.size()]);
    line->typeCode = kSizeLineType;
    appendItem(&list, item);
  }
  return list;
}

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

void setPartSizeSection(EngineContext* workspace, int part, const BoundingBox& box) {
  if (workspace == nullptr || workspace->root == nullptr || box.xmin > box.xmax) return;
  ItemTreeNode* container = sizeContainer(workspace, true);
  if (container == nullptr) return;
  char name[16];
  sizeSectionName(part, name);
  int number = 0;
  if (const ItemTreeNode* old = lookupSection(workspace, container, name)) {
    number = old->firstNumber;
    deleteItemByNumber(container, old->firstNumber);
  } else {
    number = part * kContainerGap;
    if (hasEntry(container, static_cast<int16_t>(number)))
      number = lastItemNumber(container) + kContainerGap;
  }
  if (number <= 0 || number > 30000) return;
  Item* lines = boxLines(box);
  ItemTreeNode* tree = nullptr;
  buildItemTreeIn(workspace, &lines, 100, &tree);
  ItemTreeNode* section = defineSection(tree, name, static_cast<int16_t>(number), container);
  if (section != nullptr && section->record != nullptr) section->record->sectionClass = kSizeClass;
}

}  // namespace engine
