#include "engine/sections/workspace_labels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr size_t kPathTextLimit = 559;
constexpr int16_t kLabelItemNumber = 500;

// The highest label number of the labelled groups below the section.
int highestLabel(ItemTreeNode* section) {
  int highest = 0;
  forEachEntry(section, [&](const SectionEntry& entry) {
    ItemTreeNode* child = entry.section;
    if (!child || child->kind == kExternalNode) return;
    if (child->record && child->record->sectionClass == kLabelledGroupClass) {
      if (ItemTreeNode* label = findSectionNode(child, kLabelItemNumber); label && label->record) {
        const std::string name(label->record->name.begin() + 1, label->record->name.end());
        highest = std::max(highest, std::atoi(name.c_str()));
      }
    }
    highest = std::max(highest, highestLabel(child));
  });
  return highest;
}

}  // namespace

std::string formatItemNumberText(int number) {
  char text[32];
  if (number % 100 == 0) {
    std::snprintf(text, sizeof text, "%d", number / 100);
  } else {
    std::snprintf(text, sizeof text, "%4.2f", number * 0.01);
  }
  return text;
}

std::string formatSectionItemPair(EngineContext* workspace, ItemTreeNode* section, int number) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  std::string path;
  cursorPathText(cursor, &path);
  if (path.size() > kPathTextLimit) path.resize(kPathTextLimit);
  return "(" + path + "," + formatItemNumberText(number) + ")";
}

int nextLabelNumber(EngineContext* workspace, ItemTreeNode* section) {
  ItemTreeNode* from = section ? section : workspace ? workspace->root : nullptr;
  return from ? highestLabel(from) + 1 : 1;
}

}  // namespace engine
