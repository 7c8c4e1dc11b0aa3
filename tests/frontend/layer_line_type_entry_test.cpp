// Whether a layer already carries a line type: lines, arcs and Bezier curves
// count, other items of the same type code do not, and only the low 16 bits
// of the asked line type are compared.
#include "frontend/layer_line_type_entry.h"

#include <gtest/gtest.h>

#include "engine/context/current_context.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace layer_line_type_entry_test {

// O1 holds a cut line (1), O2 a Bezier of type 206, O3 only a text whose
// type code (its font) is 1, O4 is empty.
struct LineTypeLayers : testing::LayerWorkspace {
  LineTypeLayers() {
    addLayer("S", 100);
    ItemTreeNode* one = addLayer("O1", 200, 1);
    ItemTreeNode* two = addLayer("O2", 300, 23);
    ItemTreeNode* three = addLayer("O3", 400, 5);
    addLayer("O4", 500, 1);
    auto* line = newItemOf<LineItem>();
    line->number = 100;
    line->typeCode = 1;
    line->geometry.end = {10.0f, 0.0f};
    line->geometry.length = 10.0f;
    add(line, one);
    auto* curve = newItemOf<BezierItem>();
    curve->number = 100;
    curve->typeCode = 206;
    curve->end = {5.0f, 5.0f};
    add(curve, two);
    auto* text = newItemOf<TextItem>();
    text->number = 100;
    text->typeCode = 1;
    add(text, three);
    setNumber("ZNOL", 4);
  }
};

TEST(LayerLineTypeEntry, FindsLinesAndCurvesOfTheType) {
  LineTypeLayers ws;
  EngineContext* w = &ws.workspace;
  struct Case {
    const char* what;
    int layer;
    int lineType;
    bool expected;
  };
  const Case cases[] = {
      {"cut line on O1", 1, 1, true},
      {"crease asked on O1", 1, 2, false},
      {"bend Bezier on O2", 2, 206, true},
      {"high bits ignored", 2, 0x10000 + 206, true},
      {"a text of code 1 is no line", 3, 1, false},
      {"empty layer", 4, 1, false},
      {"missing layer", 9, 1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(engineLayerHasLineType(w, c.layer, c.lineType), c.expected) << c.what;
  EXPECT_FALSE(engineLayerHasLineType(nullptr, 1, 1));
  EXPECT_EQ(currentWorkspace(), nullptr);
}

}  // namespace layer_line_type_entry_test
}  // namespace
}  // namespace engine
