// Lengths, points and angles written into command text, pinned and read
// back through the command language in metric and inch workspaces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/command_numbers.h"
#include "engine/session/engine_globals.h"
#include "frontend/command_runner.h"
#include "frontend/evaluation_entries.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace command_lengths_test {

// Each test gets a fresh workspace and view, with the command handlers cleared before and after it
// because they outlive the fixture. The statement services start before the workspace is built. A
// test picks its units by writing unitFactor: 1 for metric, 25.4 for inches.
class CommandLengths : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    engineGlobals().statusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    clearEngineLastError();
  }
  // The text's value in the workspace's units.
  float readBack(const std::string& text) {
    // If the evaluation fails without writing a value, -1e9 stays, far from each length used here,
    // so the caller's comparison fails too.
    float value = -1e9f;
    EXPECT_EQ(engineEvaluateExpression(&workspace, view.get(), text.c_str(), &value), 1) << text;
    return value;
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(CommandLengths, TextsOfTheNumberRule) {
  struct Case {
    float scale, length;
    const char *bare, *withUnit;
  };
  // The length is divided by the unit factor and written with at most five decimals, trailing
  // zeros dropped: 12.7 / 25.4 gives 0.5, and 1 / 25.4 = 0.0393700... gives 0.03937. The float
  // nearest 1234.56789 is 1234.56787109..., hence the 87 at the end. 2e-7 rounds to a plain 0.
  const Case cases[] = {
      {1.0f, 12.5f, "12.5", "12.5*#M"},   {25.4f, 25.4f, "1", "1*#I"},       {25.4f, 12.7f, "0.5", "0.5*#I"},
      {1.0f, 0.0f, "0", "0*#M"},          {25.4f, 0.0f, "0", "0*#I"},        {1.0f, -3.25f, "-3.25", "-3.25*#M"},
      {1.0f, 1234.56789f, "1234.56787", "1234.56787*#M"}, {1.0f, 2e-7f, "0", "0*#M"},
      {25.4f, 1.0f, "0.03937", "0.03937*#I"},
  };
  for (const Case& c : cases) {
    workspace.unitFactor = c.scale;
    EXPECT_EQ(formatLength(&workspace, c.length), c.bare) << c.length;
    EXPECT_EQ(formatLengthWithUnit(&workspace, c.length), c.withUnit) << c.length;
  }
  workspace.unitFactor = 1.0f;
  // The flag chooses the sign of a positive length: true writes +, false writes -. A length of
  // 0.005 gives an empty text, with no sign or unit.
  EXPECT_EQ(formatSignedLengthWithUnit(&workspace, true, 0.005f), "");
  EXPECT_EQ(formatSignedLengthWithUnit(&workspace, false, 10.0f), "-10*#M");
  EXPECT_EQ(formatSignedLengthWithUnit(&workspace, true, 10.0f), "+10*#M");
  // In a point 0.004 is written as 0, and -0.004 as 0 too, without a minus sign.
  EXPECT_EQ(formatPointWithUnits(&workspace, {0.004f, 7.5f}, ','), "0,7.5*#M");
  EXPECT_EQ(formatPoint(&workspace, {-0.004f, 2.0f}, ' '), "0 2");
  // The angle comes in radians and goes out in degrees with three fixed decimals: 0.5 * 180 / pi =
  // 28.6479, written 28.648. The flag only adds the + of a positive angle; a negative one keeps
  // its minus either way.
  EXPECT_EQ(formatAngleDegrees(0.5, true), "+28.648");
  EXPECT_EQ(formatAngleDegrees(-0.5, true), "-28.648");
  EXPECT_EQ(formatAngleDegrees(-0.5, false), "-28.648");
  EXPECT_EQ(formatAngleDegrees(0.5, false), "28.648");
  EXPECT_EQ(formatAngleDegrees(0.0, false), "0.000");
}

// What is written reads back as the length in the workspace's own units.
TEST_F(CommandLengths, WrittenLengthsReadBackInTheWorkspacesUnits) {
  const float lengths[] = {12.5f, 25.4f, 0.0f, -7.125f, 0.01f, 1000.0f, 3.14159f, 12.7f};
  for (const float scale : {1.0f, 25.4f}) {
    workspace.unitFactor = scale;
    for (const float length : lengths) {
      const std::string text = formatLengthWithUnit(&workspace, length);
      const float expected = length / scale;
      // The tolerance grows with the value, since a float carries a fixed number of digits: 1000
      // may be off by 0.01, anything up to 1 by 1e-5.
      EXPECT_NEAR(readBack(text), expected, 1e-5f * std::max(1.0f, std::fabs(expected))) << text;
    }
    const std::string signedText = formatSignedLengthWithUnit(&workspace, false, 50.8f);
    // The signed text starts with its minus, so the 0 in front makes it a subtraction, as when an
    // offset is appended to a coordinate. It gives -50.8 in metric and -2 in inches.
    EXPECT_NEAR(readBack("0" + signedText), -50.8f / scale, 1e-4f) << signedText;
  }
}

TEST(CommandLengthArrows, DirectionOfTheRun) {
  struct Case {
    Point2D to;
    char arrow;
  };
  // Y grows upwards, so (0,-5) is V. A slanted arrow stands for both directions along its line, as
  // (1,1) and (-1,-1) share one. A run that is nearly level counts as level: (-5,1) gives <.
  const Case cases[] = {{{1, 1}, '/'},  {{1, -1}, '\\'}, {{0, -5}, 'V'}, {{-5, 1}, '<'},
                        {{0, 5}, '^'},  {{5, 0}, '>'},   {{-1, -1}, '/'}, {{-1, 1}, '\\'}};
  for (const Case& c : cases) EXPECT_EQ(directionArrow({0, 0}, c.to), c.arrow) << c.to.x << "," << c.to.y;
}

}  // namespace command_lengths_test
}  // namespace
}  // namespace engine
