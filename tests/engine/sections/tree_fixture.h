#pragma once
// Small section trees for the store tests.
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/geometry_kit.h"

namespace engine::testing {

// A straight line numbered n from (x, 0) to (x + 1, 1).
inline Item* numberedLine(int16_t n, float x = 0.0f) {
  return testkit::line({x, 0.0f}, {x + 1.0f, 1.0f}, {.type = 0, .number = n});
}

// A workspace with an empty root section of its own.
struct TreeWorkspace {
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& workspace = *owned;
  TreeWorkspace() {
    workspace.root = newNamedSectionNode("");
    workspace.currentSection.workspace = &workspace;
    workspace.currentSection.section = workspace.root;
  }
  ItemTreeNode* root() const { return workspace.root; }
  ItemTreeNode* add(Item* item, ItemTreeNode* section = nullptr) {
    ItemTreeNode* node = nullptr;
    insertItemInSection(&workspace, item, section ? section : workspace.root, &node);
    return node;
  }
  // A named sub-section numbered n.
  ItemTreeNode* addSection(const char* name, int16_t n, ItemTreeNode* parent = nullptr) {
    return add(newNamedSectionItem(name, n), parent);
  }
};

// The item numbers directly in a section, ascending, sections included.
inline std::vector<int> directNumbers(const ItemTreeNode* section) {
  std::vector<int> out;
  forEachEntry(section, [&](const SectionEntry& entry) { out.push_back(entry.number()); });
  return out;
}

inline std::string nameOf(const ItemTreeNode* node) {
  return node && node->record ? std::string(node->record->name.data(), kSectionNameLength) : std::string();
}

}  // namespace engine::testing
