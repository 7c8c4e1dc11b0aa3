#include "engine/item_commands/hardware_copies.h"

#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr int16_t kHardwareClass = 907;
constexpr int16_t kParameterItem = 600;

bool namedWith(const ItemTreeNode* node, const char* prefix) {
  if (node == nullptr || node->record == nullptr || node->kind != kSectionNode) return false;
  const auto& name = node->record->name;
  for (size_t i = 0; prefix[i] != '\0'; ++i)
    if (i >= name.size() || name[i] != prefix[i]) return false;
  return true;
}

// The first text of the section keeps its first word, then " 0".
void resetParameters(ItemTreeNode* parameters) {
  for (int n = itemNumberAtOrAfter(parameters, 1); n < kNoItemNumber; n = nextItemNumber(parameters, n)) {
    ItemTreeNode* node = findItemByNumber(parameters, static_cast<int16_t>(n));
    TextItem* text = node != nullptr && node->kind == kLeafNode ? asText(node->item) : nullptr;
    if (text == nullptr) continue;
    std::string value = stringToStd(text->text);
    const size_t start = value.find_first_not_of(' ');
    const size_t blank = start == std::string::npos ? std::string::npos : value.find(' ', start);
    if (blank != std::string::npos) value.erase(blank);
    replaceStringStd(&text->text, value + " 0");
    return;
  }
}

// The parameter section of a hardware section: its item 6.00, or, when a
// copy was numbered afresh, its first sub-section named "PARAM...".
ItemTreeNode* parameterSection(ItemTreeNode* hardware) {
  ItemTreeNode* at = findItemByNumber(hardware, kParameterItem);
  if (namedWith(at, "PARAM")) return at;
  for (int n = itemNumberAtOrAfter(hardware, 1); n < kNoItemNumber; n = nextItemNumber(hardware, n)) {
    ItemTreeNode* node = findItemByNumber(hardware, static_cast<int16_t>(n));
    if (namedWith(node, "PARAM")) return node;
  }
  return nullptr;
}

void resetSection(ItemTreeNode* node) {
  if (node->record->sectionClass == kHardwareClass) {
    if (ItemTreeNode* parameters = parameterSection(node)) resetParameters(parameters);
  }
  resetCopiedHardware(node, 1, kNoItemNumber - 1);
}

}  // namespace

void resetCopiedHardware(ItemTreeNode* section, int16_t first, int16_t last) {
  if (section == nullptr) return;
  for (int n = itemNumberAtOrAfter(section, first); n <= last && n < kNoItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findItemByNumber(section, static_cast<int16_t>(n));
    if (node != nullptr && node->kind == kSectionNode && node->record != nullptr) resetSection(node);
  }
}

}  // namespace engine
