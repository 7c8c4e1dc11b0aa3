/*
 * Builds two straight construction lines through the origin and inserts them into a given section,
 * each with a fixed number and a unit direction.
 */
#include "engine/sections/layout_construction.h"

#include "engine/base/item.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

constexpr int16_t kAxisLineType = 31;

ConItem* axis(int16_t number, Point2D direction) {
  ConItem* line = newItemOf<ConItem>();
  line->number = number;
  line->typeCode = kAxisLineType;
  line->form = 0;  // a straight construction line
  line->point = Point2D{0.0f, 0.0f};
  line->vector = direction;
  return line;
}

}  // namespace

void addLayoutConstructionItems(EngineContext* workspace, ItemTreeNode* section) {
  // Both pointers are tested before axis creates an item, so none is made without a section to
  // take it.
  if (!workspace || !section) return;
  insertItemInSection(workspace, axis(10, Point2D{0.0f, 1.0f}), section, nullptr);
  insertItemInSection(workspace, axis(20, Point2D{1.0f, 0.0f}), section, nullptr);
}

}  // namespace engine
