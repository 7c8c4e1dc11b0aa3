#include "engine/base/engine_status.h"
#include "engine/item_commands/hardware_copies.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr int16_t kHardwareClass = 907;
constexpr int16_t kParameterItem = 600;
constexpr int kHardwarePartType = 5;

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
    TextItem* text = asText(findItem(parameters, static_cast<int16_t>(n)));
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
  ItemTreeNode* at = findSectionNode(hardware, kParameterItem);
  if (namedWith(at, "PARAM")) return at;
  for (int n = itemNumberAtOrAfter(hardware, 1); n < kNoItemNumber; n = nextItemNumber(hardware, n)) {
    ItemTreeNode* node = findSectionNode(hardware, static_cast<int16_t>(n));
    if (namedWith(node, "PARAM")) return node;
  }
  return nullptr;
}

// The entry of a hardware section: the section at its number when that is
// named with the prefix, else (in a copy numbered afresh) its first
// sub-section so named; null without one.
ItemTreeNode* namedEntry(ItemTreeNode* hardware, int16_t number, const char* prefix) {
  ItemTreeNode* at = findSectionNode(hardware, number);
  if (namedWith(at, prefix)) return at;
  for (int n = itemNumberAtOrAfter(hardware, 1); n < kNoItemNumber; n = nextItemNumber(hardware, n)) {
    ItemTreeNode* node = findSectionNode(hardware, static_cast<int16_t>(n));
    if (namedWith(node, prefix)) return node;
  }
  return nullptr;
}

// The first item of a section, or null.
Item* firstItemOf(ItemTreeNode* section) {
  const int16_t n = section ? itemNumberAtOrAfter(section, 1) : kNoItemNumber;
  return n < kNoItemNumber ? findItem(section, n) : nullptr;
}

// The total length of the lines and curves directly in a section.
float outlineLength(ItemTreeNode* section) {
  float total = 0.0f;
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    const Item* item = findItem(section, static_cast<int16_t>(n));
    if (item && isLineKind(item->kind)) total += itemLength(item);
  }
  return total;
}

// The name text of a complete hardware section that names a hardware file:
// an outline "L..." longer than 0.05 at 1.00, a text in "NAME..." at 3.00,
// "SIDE..." at 4.00, "TEXTA" at 5.00 and the file's name as the first text
// of "HWFNAME" at 6.00. False for any other section.
bool hardwareWithFile(ItemTreeNode* hardware, std::string& name) {
  ItemTreeNode* outline = namedEntry(hardware, 100, "L");
  ItemTreeNode* naming = namedEntry(hardware, 300, "NAME");
  const TextItem* nameText = naming ? asText(firstItemOf(naming)) : nullptr;
  if (!outline || outlineLength(outline) <= 0.05f || !nameText || !namedEntry(hardware, 400, "SIDE") ||
      !namedEntry(hardware, 500, "TEXTA"))
    return false;
  const TextItem* file = asText(firstItemOf(namedEntry(hardware, kParameterItem, "HWFNAME")));
  if (!file || stringToStd(file->text).empty()) return false;
  name = stringToStd(nameText->text);
  return true;
}

// Every hardware section of the tree below section, in order; external
// designs are not entered.
void collectHardware(ItemTreeNode* section, std::vector<ItemTreeNode*>& out) {
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, static_cast<int16_t>(n));
    if (node == nullptr || node->kind != kSectionNode) continue;
    if (node->record->sectionClass == kHardwareClass) out.push_back(node);
    collectHardware(node, out);
  }
}

// Resets the hardware sections in the range; counts those that carry a
// hardware file.
int resetRange(ItemTreeNode* section, int16_t first, int16_t last);

int resetSection(ItemTreeNode* node) {
  int files = 0;
  if (node->record->sectionClass == kHardwareClass) {
    if (ItemTreeNode* parameters = parameterSection(node)) resetParameters(parameters);
    if (namedEntry(node, kParameterItem, "HWFNAME")) ++files;
  }
  return files + resetRange(node, 1, kNoItemNumber - 1);
}

int resetRange(ItemTreeNode* section, int16_t first, int16_t last) {
  int files = 0;
  if (section == nullptr) return files;
  for (int n = itemNumberAtOrAfter(section, first); n <= last && n < kNoItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, static_cast<int16_t>(n));
    if (node != nullptr && node->kind == kSectionNode) files += resetSection(node);
  }
  return files;
}

}  // namespace

void resetCopiedHardware(EngineContext* workspace, ItemTreeNode* section, int16_t first, int16_t last) {
  if (resetRange(section, first, last) > 0 && workspace != nullptr) countHardwarePartCopies(workspace);
}

void countHardwarePartCopies(EngineContext* workspace) {
  if (workspace == nullptr || workspace->root == nullptr) return;
  int current = 0;
  const int parts = std::min(readPartCount(workspace, current), 250);
  std::vector<int> hardwareParts;
  for (int n = 1; n <= parts; ++n)
    if (getPartType(workspace, n) == kHardwarePartType) hardwareParts.push_back(n);
  if (hardwareParts.empty()) return;
  std::vector<ItemTreeNode*> sections;
  collectHardware(workspace->root, sections);
  std::map<int, int32_t> counts;
  for (ItemTreeNode* hardware : sections) {
    std::string name;
    if (!hardwareWithFile(hardware, name)) continue;
    int matched = 0;
    for (int n : hardwareParts) {
      std::string partName;
      (void)getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                                 "STDR.P" + std::to_string(n) + ".NAME$", partName);
      if (partName == name) matched = n;
    }
    if (matched > 0) ++counts[matched];
  }
  for (const auto& [part, count] : counts) {
    setPartCopyCount(workspace, part, count);
    setUndoFlag(1);
  }
}

}  // namespace engine
