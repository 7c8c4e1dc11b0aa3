#pragma once
// A workspace with layer sections in its root for the layer tests.
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/variables/variable_access.h"
#include "testkit/filter_probe.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine::testing {

struct LayerWorkspace : TreeWorkspace {
  VariableStore* variables() { return &workspace.variables.store; }
  // A layer section "name" numbered n with a class.
  ItemTreeNode* addLayer(const char* name, int16_t n, int16_t sectionClass = 0, ItemTreeNode* parent = nullptr) {
    SectionItem* item = newNamedSectionItem(name, n);
    item->typeCode = sectionClass;
    return add(item, parent);
  }
  // Section nodes move when their siblings are inserted: look them up again.
  ItemTreeNode* section(const char* path) { return lookupSection(&workspace, workspace.root, path); }
  // Writes a variable, defining the groups of its name first.
  void setText(const std::string& name, const std::string& text) {
    defineGroups(name);
    setStringVariable(variables(), engine::engineStatus().statusCode, name, text);
  }
  void setNumber(const std::string& name, float value) {
    defineGroups(name);
    setNumberVariable(variables(), engine::engineStatus().statusCode, name, value);
  }
  void defineGroups(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(variables(), engine::engineStatus().statusCode, name.substr(0, dot + 1));
  }
};


}  // namespace engine::testing
