#pragma once
// A layout workspace with a layout record for the costing tests: variables
// set by dotted name (their groups made on the way), cost centres with
// literal formulas, one-ups and order items.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/context/workspace.h"
#include "engine/layouts/layout_record.h"
#include "engine/variables/variable_access.h"

namespace engine::testing {

struct LayoutFixture {
  WorkspacePtr owned = makeWorkspace();
  EngineContext& ws = *owned;
  LayoutRecord& layout = makeLayoutRecord(&ws);

  VariableStore* store() { return &ws.variables.store; }
  void groups(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size();
         dot = name.find('.', dot + 1))
      (void)defineVariable(store(), name.substr(0, dot + 1));
  }
  void set(const std::string& name, float value) {
    groups(name);
    (void)setNumberVariable(store(), name, value);
  }
  void setText(const std::string& name, const std::string& text) {
    groups(name);
    (void)setStringVariable(store(), name, text);
  }
  void group(const std::string& name) {
    groups(name);
    (void)defineVariable(store(), name);
  }
  bool has(const std::string& name) {
    float v = 0.0f;
    return getNumberVariable(store(), name, v) == 1;
  }
  float number(const std::string& name) {
    float v = 0.0f;
    return getNumberVariable(store(), name, v) == 1 ? v : -999.0f;
  }
  std::string text(const std::string& name) {
    std::string out;
    (void)getStringVariableStd(store(), name, out);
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
  // A one-up of that outline area.
  int addOneUp(float area = 0.0f) {
    OneUpRecord oneUp;
    oneUp.outlineArea = area;
    layout.oneUps.push_back(oneUp);
    return static_cast<int>(layout.oneUps.size()) - 1;
  }
  // An order item of the one-up with its ups and order.
  OrderItem& addItem(int oneUp, int ups, int ordered = 0, float maxOverrun = 0.0f) {
    OrderItem item;
    item.oneUp = oneUp;
    item.ups = ups;
    item.ordered = ordered;
    item.maxOverrun = maxOverrun;
    item.target = static_cast<float>(ordered);
    item.currentTarget = item.target;
    layout.orderItems.push_back(item);
    return layout.orderItems.back();
  }
};

}  // namespace engine::testing
