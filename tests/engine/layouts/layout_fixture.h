#pragma once
// A layout workspace with a layout record for the costing tests: variables
// set by dotted name (their groups made on the way), cost centres with
// literal formulas, one-ups (each a design file chained behind the layout)
// and order items (each an item type of its one-up's design, placed on the
// main layer ":L1" as often as it has ups).
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/transform2d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/layouts/layout_record.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/walks/walk_fixture.h"

namespace engine::testing {

struct LayoutFixture {
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  EngineContext& ws = *owned;
  LayoutRecord& layout = makeLayoutRecord(&ws);
  ItemTreeNode* mainLayer = nullptr;
  int16_t nextEntry = 100;

  LayoutFixture() {
    ws.root = newNamedSectionNode("");
    ws.currentSection.workspace = &ws;
    ws.currentSection.section = ws.root;
    insertItemInSection(&ws, newNamedSectionItem("L1", 100), ws.root, &mainLayer);
    mainLayer = lookupSection(&ws, ws.root, ":L1");
  }

  VariableStore* store() { return &ws.variables.store; }
  static void groupsIn(VariableStore* store, const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size();
         dot = name.find('.', dot + 1))
      (void)defineVariable(store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
  }
  void groups(const std::string& name) { groupsIn(store(), name); }
  static void setIn(EngineContext* w, const std::string& name, float value) {
    groupsIn(&w->variables.store, name);
    (void)setNumberVariable(&w->variables.store, engine::engineStatus().statusCode, name, value);
  }
  void set(const std::string& name, float value) { setIn(&ws, name, value); }
  void setText(const std::string& name, const std::string& text) {
    groups(name);
    (void)setStringVariable(store(), engine::engineStatus().statusCode, name, text);
  }
  void group(const std::string& name) {
    groups(name);
    (void)defineVariable(store(), engine::engineStatus().statusCode, name);
  }
  bool has(const std::string& name) {
    float v = 0.0f;
    return getNumberVariable(store(), engine::engineStatus().statusCode, name, v) == 1;
  }
  float number(const std::string& name) {
    float v = 0.0f;
    return getNumberVariable(store(), engine::engineStatus().statusCode, name, v) == 1 ? v : -999.0f;
  }
  std::string text(const std::string& name) {
    std::string out;
    (void)getStringVariableStd(store(), engine::engineStatus().statusCode, name, out);
    return out;
  }

  // A cost centre of the type with (slot, formula text) pairs.
  static CostCentre centre(int type, std::initializer_list<std::pair<int, const char*>> formulas,
                           const char* name = "") {
    CostCentre c;
    c.type = type;
    c.name = name;
    for (const auto& [slot, text] : formulas) c.formulas[static_cast<size_t>(slot)].text = text;
    return c;
  }
  CostCentre& add(CostCentre c) {
    layout.centres.push_back(std::move(c));
    return layout.centres.back();
  }
  // A design file of that name chained at the end of the layout's chain;
  // the layout frees it with itself.
  EngineContext* addDesign(const std::string& fileTitle) {
    EngineContext* design = newWorkspace(engine::engineServices());
    design->root = newNamedSectionNode("");
    design->currentSection.workspace = design;
    design->currentSection.section = design->root;
    design->fileTitle = fileTitle;
    design->parentWorkspace = &ws;
    EngineContext** link = &ws.nextWorkspace;
    while (*link) link = &(*link)->nextWorkspace;
    *link = design;
    return design;
  }
  // An entry on ":L1" placing the design, of that class.
  ItemTreeNode* place(EngineContext* design, int16_t sectionClass, float x = 0.0f) {
    ItemTreeNode* node = nullptr;
    insertItemInSection(&ws, newNamedSectionItem("N", nextEntry), mainLayer, &node);
    node = findSectionNode(mainLayer, nextEntry);
    nextEntry = static_cast<int16_t>(nextEntry + 100);
    node->record->sectionClass = sectionClass;
    return makeExternal(node, design, shift(x, 0.0f));
  }
  // A cutting line of that length straight on ":L1".
  void addRule(float length) {
    LineItem* line = makeLine({0.0f, 0.0f}, {length, 0.0f});
    line->typeCode = 1;
    line->number = nextEntry;
    nextEntry = static_cast<int16_t>(nextEntry + 100);
    ItemTreeNode* node = nullptr;
    insertItemInSection(&ws, line, mainLayer, &node);
  }
  // A one-up of that outline area, its design "D<n>.XRQ".
  int addOneUp(float area = 0.0f) {
    OneUpRecord oneUp;
    oneUp.outlineArea = area;
    oneUp.design = addDesign("D" + std::to_string(layout.oneUps.size() + 1) + ".XRQ");
    layout.oneUps.push_back(oneUp);
    return static_cast<int>(layout.oneUps.size()) - 1;
  }
  // An order item of the one-up with its ups and order: the next item type
  // of the one-up's design (ids 1, 2, ...), placed `ups` times.
  OrderItem& addItem(int oneUp, int ups, int ordered = 0, float maxOverrun = 0.0f) {
    EngineContext* design = layout.oneUps[static_cast<size_t>(oneUp)].design;
    int16_t id = 1;
    for (const OrderItem& other : layout.orderItems)
      if (other.oneUp == oneUp) ++id;
    setIn(design, "TYPES.NITEMS", id);
    setIn(design, "TYPES.I" + std::to_string(id) + ".ID", id);
    for (int u = 0; u < ups; ++u) place(design, id);
    OrderItem item;
    item.oneUp = oneUp;
    item.copyId = id;
    item.ordered = ordered;
    item.maxOverrun = maxOverrun;
    item.target = static_cast<float>(ordered);
    item.currentTarget = item.target;
    layout.orderItems.push_back(item);
    return layout.orderItems.back();
  }
};

}  // namespace engine::testing
