#include "engine/sections/type_renumbering.h"

#include "engine/sections/section_tree.h"

namespace engine {

namespace {

bool isNamedSection(const ItemTreeNode& node) {
  return (node.kind == kSectionNode || node.kind == kExternalNode) && node.record;
}

// The node when it is a named section, then every section below it; the
// content of external sections is not entered.
void visitSections(ItemTreeNode* node, const std::function<void(ItemTreeNode&)>& visit) {
  if (!node) return;
  if (isNamedSection(*node)) visit(*node);
  if (node->kind == kExternalNode) return;
  forEachSectionEntry(node, [&](ItemTreeNode* sub) { visitSections(sub, visit); });
}

}  // namespace

void forEachTreeItem(ItemTreeNode* root, const std::function<void(Item&)>& visit) {
  forEachItemBelow(root, [&](Item* item) { visit(*item); });
}

void remapSectionClass(ItemTreeNode* root, int16_t from, int16_t to) {
  visitSections(root, [&](ItemTreeNode& node) {
    if (isNamedSection(node) && node.record->sectionClass == from) node.record->sectionClass = to;
  });
}

bool sectionClassUsed(ItemTreeNode* root, int16_t sectionClass) {
  bool found = false;
  visitSections(root, [&](ItemTreeNode& node) {
    if (&node != root && isNamedSection(node) && node.record->sectionClass == sectionClass) found = true;
  });
  return found;
}

void remapTextFont(std::span<const int16_t> map, Item& item) {
  if (item.kind != ItemKind::Text && !isDimensionKind(item.kind)) return;
  const int f = item.typeCode;
  if (f >= 1 && f <= 79) {
    if (size_t(f) < map.size() && map[size_t(f)] != kNoTypeMapping) item.typeCode = int16_t(map[size_t(f)] + 1000);
  } else if (f > 999) {
    item.typeCode = int16_t(f - 1000);
  }
}

void remapTextFonts(std::span<const int16_t> map, ItemTreeNode* root) {
  forEachTreeItem(root, [&](Item& item) { remapTextFont(map, item); });
}

}  // namespace engine
