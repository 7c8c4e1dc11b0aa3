// The grain test: an item is across the grain when at its start or at its
// end its direction leaves the angle limit about the axis "GRAIN" chooses.
#include <gtest/gtest.h>

#include <numbers>
#include <optional>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/grain_test.h"
#include "engine/variables/variable_access.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace grain_axis_test {

constexpr float kFifteenDegrees = std::numbers::pi_v<float> / 12.0f;

struct Case {
  const char* what;
  std::optional<float> grain;  // absent: the workspace has no "GRAIN"
  Item* (*make)();
  float angle;
  bool across;
};

Item* vertical() { return testkit::line({0, 0}, {0, 10}); }
Item* horizontalBackwards() { return testkit::line({10, 0}, {0, 0}); }
// From the bottom of the circle (tangent along x) to its right (tangent along y).
Item* quarterArc() { return testkit::arc({0, 0}, 5.0f, -std::numbers::pi_v<float> / 2, std::numbers::pi_v<float> / 2); }

TEST(GrainAxis, ClassifiesByAxisAndLimit) {
  const Case cases[] = {
      {"vertical, grain along y", 1.0f, vertical, kFifteenDegrees, false},
      {"vertical, grain 0", 0.0f, vertical, kFifteenDegrees, true},
      {"vertical, grain 2", 2.0f, vertical, kFifteenDegrees, true},
      {"vertical, no grain variable", std::nullopt, vertical, kFifteenDegrees, true},
      {"horizontal drawn backwards, grain 0", 0.0f, horizontalBackwards, kFifteenDegrees, false},
      {"quarter arc ends across, grain 0", 0.0f, quarterArc, kFifteenDegrees, true},
      {"quarter arc starts across, grain 1", 1.0f, quarterArc, kFifteenDegrees, true},
      {"on the limit itself stays along", 0.0f, horizontalBackwards, 0.0f, false},
  };
  for (const Case& c : cases) {
    testing::TreeWorkspace tree;
    VariableWorkspace* vars = &tree.workspace.variables.store;
    if (c.grain) {
      defineVariable(vars, engineStatus().statusCode, "GRAIN");
      ASSERT_EQ(setNumberVariable(vars, engineStatus().statusCode, "GRAIN", *c.grain), 1) << c.what;
    }
    Item* item = c.make();
    EXPECT_EQ(grainAngleTest(&tree.workspace, item, c.angle), c.across) << c.what;
    freeItem(&item);
  }
}

}  // namespace grain_axis_test
}  // namespace
}  // namespace engine
