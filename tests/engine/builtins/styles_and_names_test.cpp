// Section strokes, stripping-counter names and layer names through the
// built-in evaluator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/builtins/blanking_tables.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {

struct StylesAndNames : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  CurrentContextScope scope{&tree.workspace, nullptr};
  VariableWorkspace* vars = &tree.workspace.variables.store;

  void SetUp() override {
    installStyleAndNameFunctions();
    tree.workspace.unitFactor = 1.0f;
    freeStripCounterTable();
    reset();
  }
  void TearDown() override {
    freeStripCounterTable();
    reset();
  }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  void setText(const std::string& name, const std::string& text) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, name.substr(0, dot + 1));
    defineVariable(vars, name);
    ASSERT_EQ(setStringVariable(vars, name, text), 1) << name;
  }
  void setNumber(const std::string& name, float value) {
    defineVariable(vars, name);
    ASSERT_EQ(setNumberVariable(vars, name, value), 1) << name;
  }
  // The status; the stacks as the function left them.
  std::string run(const char* name, const std::vector<std::string>& texts,
                  const std::vector<float>& numbers) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  float topNumber() const { return g.parsed.numberCount > 0 ? numberAt(g, g.parsed.numberCount) : -999.0f; }
  std::string topText() const {
    return g.parsed.textCount > 0 ? std::string(textAt(g, g.parsed.textCount)) : "?";
  }
};

TEST_F(StylesAndNames, StrokeAndStrokeWidthOfASection) {
  ItemTreeNode* stroked = tree.addSection("G1", 100);  // 1.00
  stroked->record->sectionClass = 1005;
  stroked->record->marginMode = 17;
  stroked->record->margin = 0.5f;
  auto* line = newItemOf<LineItem>();  // 2.00
  line->number = 200;
  line->geometry.end = {1, 0};
  line->geometry.length = 1;
  tree.add(line);
  struct Case {
    const char* name;
    float item;
    float unitFactor;
    const char* status;
    float value;
  };
  const Case cases[] = {
      {"STROKE", 1, 1, "", 17},
      {"SWIDTH", 1, 1, "", 0.5f},
      {"SWIDTH", 1, 25.4f, "", 0.5f / 25.4f},  // in user units
      {"STROKE", 2, 1, "UILSEC", -999},        // not a section
      {"SWIDTH", 2, 1, "UILSEC", -999},
      {"STROKE", 9, 1, "UILNEX", -999},  // no such item
  };
  for (const Case& c : cases) {
    tree.workspace.unitFactor = c.unitFactor;
    EXPECT_EQ(run(c.name, {":"}, {c.item}), c.status) << c.name << " " << c.item;
    if (*c.status == '\0') {
      EXPECT_EQ(g.parsed.numberCount, 1) << c.name;
      EXPECT_EQ(g.parsed.textCount, 0) << c.name;
      EXPECT_FLOAT_EQ(topNumber(), c.value) << c.name << " " << c.item;
    }
  }
}

TEST_F(StylesAndNames, StripCounterNamesByTheirPlaceInTheTable) {
  setText("STCOM.C1.W$", "Pusher");
  // Counters met in this order: 703 (registered as 3), 701, 702 (no name).
  int16_t number = 100;
  for (int16_t c : {703, 701, 702, 701}) {
    ItemTreeNode* component = tree.addSection("COMP", number);
    number = static_cast<int16_t>(number + 100);
    component->record->sectionClass = c;
    auto* line = newItemOf<LineItem>();
    line->number = 100;
    line->geometry.end = {1, 0};
    line->geometry.length = 1;
    tree.add(line, component);
  }
  setText("STCOM.C3.W$", "Block");
  struct Case {
    float n;
    const char* status;
    const char* name;
  };
  const Case cases[] = {
      {1, "", "Block"}, {2, "", "Pusher"}, {3, "", ""}, {0, "UIDVAL", nullptr}, {4, "UIDVAL", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("SCNAME", {}, {c.n}), c.status) << c.n;
    if (c.name) {
      EXPECT_EQ(g.parsed.numberCount, 0) << c.n;
      ASSERT_EQ(g.parsed.textCount, 1) << c.n;
      EXPECT_EQ(topText(), c.name) << c.n;
    }
  }
  // A tooling workspace without its male stripping layer has no table.
  freeStripCounterTable();
  tree.workspace.mode = 3;
  EXPECT_EQ(run("SCNAME", {}, {1}), "UIDVAL");
}

TEST_F(StylesAndNames, LayerNamesAreFoundIgnoringCase) {
  setNumber("ZNOL", 2);
  setText("O1N$", "Print");
  setText("O2N$", "Varnish");
  setText("O3N$", "Beyond");  // past the layer count
  struct Case {
    std::string name;
    const char* status;
    float found;
  };
  const Case cases[] = {
      {"varnish", "", 1},
      {"Print", "", 1},
      {"Beyond", "", 0},
      {"", "", 0},
      {std::string(256, 'L'), "UITBUF", -999},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("LAYEREXIST", {c.name}, {}), c.status) << c.name;
    if (*c.status == '\0') {
      EXPECT_EQ(g.parsed.textCount, 0) << c.name;
      EXPECT_EQ(g.parsed.numberCount, 1) << c.name;
      EXPECT_FLOAT_EQ(topNumber(), c.found) << c.name;
    }
  }
  // Without a workspace no layer exists.
  CurrentContextScope none{nullptr, nullptr};
  EXPECT_EQ(run("LAYEREXIST", {"Print"}, {}), "");
  EXPECT_FLOAT_EQ(topNumber(), 0.0f);
}

}  // namespace
}  // namespace engine
