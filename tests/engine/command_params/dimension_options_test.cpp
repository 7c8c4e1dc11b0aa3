// The dimension layout's options read from the current command: converted
// values, what counts as given, and a value out of range.
#include "engine/command_params/dimension_options.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace dimension_options_test {

struct DimensionOptions : ::testing::Test {
  void SetUp() override { clearCommandState(engineGlobals()); }
  void TearDown() override {
    clearCommandState(engineGlobals());
    engineGlobals().statusCode.clear();
  }
  void give(int option, std::initializer_list<float> values) {
    for (float v : values) ASSERT_TRUE(pushNumber(engineGlobals(), v));
    recordOptionParameter(engineGlobals(), option);
  }
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
};

TEST_F(DimensionOptions, ValuesAreConvertedAndOnlyPlacementOptionsLeaveTheGapsAlone) {
  workspace->unitFactor = 25.4f;
  give(205, {1.0f, 2.0f});  // POSition, in inches
  give(229, {0.1f});        // SIZe
  DimensionLayoutOptions o;
  ASSERT_TRUE(readDimensionOptions(workspace.get(), o));
  EXPECT_TRUE(o.position);
  EXPECT_NEAR(o.positionPoint.x, 25.4f, testkit::kComputedTolerance);
  EXPECT_NEAR(o.positionPoint.y, 50.8f, testkit::kComputedTolerance);
  EXPECT_NEAR(o.sizeValue, 2.54f, testkit::kRoundingTolerance);
  EXPECT_TRUE(o.onlyPlacement);
  EXPECT_FALSE(o.extend);

  give(143, {});             // KEEp
  give(267, {0.1f, 0.2f});   // TOLerance, two values as given
  give(6, {90.0f});          // AT, degrees
  ASSERT_TRUE(readDimensionOptions(workspace.get(), o));
  EXPECT_FALSE(o.onlyPlacement);
  EXPECT_TRUE(o.keep);
  EXPECT_EQ(o.toleranceValues, 2);
  EXPECT_FLOAT_EQ(o.toleranceValue[1], 0.2f);
  EXPECT_NEAR(o.atAngle, 1.5707964f, 1e-6);
}

TEST_F(DimensionOptions, AValueOutOfRangeLeavesTheGettersStatus) {
  give(206, {1.5f});  // POSTYPE must be a whole number
  DimensionLayoutOptions o;
  EXPECT_FALSE(readDimensionOptions(workspace.get(), o));
  EXPECT_EQ(engineGlobals().statusCode.str(), "UIDINT");
}

}  // namespace dimension_options_test
}  // namespace
}  // namespace engine
