// The point, vector and part-handle functions of the built-in evaluator, run
// as command text through the expression entry and on the stacks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace point_functions_test {

struct PointFunctions : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  void SetUp() override {
    testkit::startStatementServices();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
  }
  void TearDown() override {
    g.statusCode.clear();
    clearCommandState(g);
  }
  float number(std::string_view text) {
    std::string message;
    const float v = evalNumberExpression(text, message);
    EXPECT_EQ(message, "") << text;
    return v;
  }
  // Runs the function on the numbers given, above a marker 99; the status
  // and what is left above the marker.
  std::string run(const char* name, const std::vector<float>& arguments, std::vector<float>* left) {
    g.statusCode.clear();
    clearCommandState(g);
    EXPECT_TRUE(pushNumber(g, 99));
    for (float v : arguments) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    left->clear();
    EXPECT_FLOAT_EQ(numberAt(g, 1), 99) << name;
    for (int i = 2; i <= g.parsed.numberCount; ++i) left->push_back(numberAt(g, i));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
};

TEST_F(PointFunctions, NumbersOfPointsAndLines) {
  struct Case {
    const char* text;
    float value;
  };
  const Case cases[] = {
      {"XORD(3, 4)", 3},
      {"YORD(3, 4)", 4},
      {"XORD(VECADD((1, 2), (3, 4)))", 4},
      {"YORD(VECSUB((1, 2), (3, 5)))", -3},
      {"XORD(VECROTATE(90, 0, (1, 0)))", 0},
      {"YORD(ANCHOR((1, 2), 0.5, 4, -2))", 1},
      {"YORD(LENXORD(5, 3, (0, 0), 2))", -4},
      {"XORD(VECSCALE(4, (1.5, 2)))", 6},
      {"YORD(VECSCALE(-1, (1.5, 2)))", -2},
      {"DIStance((1, 1), (4, 5))", 5},
      {"ANGle((0, 0), (0, -1))", 270},
      {"ANGle((1, 1), (1, 1))", 90},  // no direction
      {"ANGle((0, 0), (-1, 1))", 135},
      {"ARCTHRO((0, 0), (1, 1), (2, 0))", -1},  // clockwise
      {"ARCTHRO((2, 0), (1, 1), (0, 0))", 1},
      {"ARCTHRO((0, 0), (1, 1), (2, 2))", 0},  // in line
      {"PROJLEN((3, 4), (0, 0), 0)", 3},
      {"PROJRAD((3, 4), (0, 0), 0)", 4},
      {"PROJLEN((-3, 4), (0, 0), 0)", 3},
      {"PROJRAD((3, 4), (1, 1), 90)", -2},
      {"SCALE3PTS((0, 0), (10, 0), (5, 7))", 0.5f},
      {"SCALE3PTS((1, 1), (1, 1), (5, 7))", 0},  // the first two points meet
      // a 2 x 1 box in a 10 x 6 box less 1: 8 / 2 and 4 / 1
      {"PFITSCALE(0, 0, 2, 1, 0, 0, 10, 6, 0, 1)", 4},
      // turned a quarter, 1 x 2: 8 / 1 and 4 / 2
      {"PFITSCALE(0, 0, 2, 1, 0, 0, 10, 6, 90, 1)", 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(number(c.text), c.value, testkit::kComputedTolerance) << c.text;
}

TEST_F(PointFunctions, PointResults) {
  struct Case {
    const char* name;
    std::vector<float> arguments;
    std::vector<float> point;
    const char* code;
  };
  const float r2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"VECROTATE", {90, 0, 1, 0}, {0, 1}, ""},
      {"VECROTATE", {90, 1, 0, 1}, {1, 0}, ""},  // mirrored after the turn
      {"VECBYANG", {2, 45}, {r2, r2}, ""},
      {"ANCHOR", {1, 2, 0.5f, 4, -2}, {3, 1}, ""},
      {"LENXORD", {5, 3, 0, 0, 1}, {3, 4}, ""},
      {"LENXORD", {5, 3, 0, 0, 2}, {3, -4}, ""},
      {"LENXORD", {5, 7, 0, 0, 1}, {5, 0}, ""},  // past the circle: onto its edge
      {"LENXORD", {5, -7, 0, 0, 1}, {-5, 0}, ""},
      {"LENYORD", {5, 4, 0, 1, 1}, {4, 4}, ""},    // r, y, cy, cx, side: (cx + 3, y)
      {"LENXORD", {5, 3, 0, 0, 3}, {}, "UIDVAL"},  // the side is 1 or 2
  };
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run(c.name, c.arguments, &left), c.code) << c.name;
    ASSERT_EQ(left.size(), c.point.size()) << c.name;
    for (size_t i = 0; i < left.size(); ++i)
      EXPECT_NEAR(left[i], c.point[i], testkit::kRoundingTolerance) << c.name << " " << i;
  }
}

TEST_F(PointFunctions, LengthsOfCirclesAndProjectionsKeepTheUserUnits) {
  EngineContext inch{engine::engineServices()};
  inch.unitFactor = 25.4f;
  CurrentContextScope scope(&inch, nullptr);
  std::vector<float> left;
  EXPECT_EQ(run("LENXORD", {5, 3, 0, 0, 1}, &left), "");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_NEAR(left[0], 3, testkit::kComputedTolerance);
  EXPECT_NEAR(left[1], 4, testkit::kComputedTolerance);
  EXPECT_NEAR(number("PROJRAD((3, 4), (0, 0), 0)"), 4, testkit::kComputedTolerance);
}

TEST_F(PointFunctions, PartHandlesNeedAWorkspaceAndAPart) {
  std::vector<float> left;
  EXPECT_EQ(run("HANDLEPART", {1, 7}, &left), "UWSCUR");
  EXPECT_TRUE(left.empty());
  EngineContext workspace{engine::engineServices()};
  workspace.unitFactor = 1.0f;
  CurrentContextScope scope(&workspace, nullptr);
  EXPECT_EQ(run("HANDLEPART", {1, 7}, &left), "UIDVAL");  // no parts
  EXPECT_TRUE(left.empty());
}

// The edges of the current view's box in user units, from the mode and the
// word the evaluator is given; without a view the box is refused.
TEST_F(PointFunctions, WindowEdgesOfTheCurrentView) {
  EngineContext inch{engine::engineServices()};
  inch.unitFactor = 25.4f;
  EngineView view;
  view.windowBox = BoundingBox{25.4f, 254.0f, -50.8f, 127.0f};
  const auto edge = [&](const char* name) {
    g.statusCode.clear();
    clearCommandState(g);
    EXPECT_TRUE(pushNumber(g, 0));
    EXPECT_TRUE(pushText(g, "scr"));
    evalBuiltinFunction(g, builtinCodeOf(name));
    EXPECT_EQ(g.parsed.textCount, 0) << name;
    return g.parsed.numberCount == 1 && g.statusCode.isBlank() ? numberAt(g, 1) : -999.0f;
  };
  {
    CurrentContextScope scope(&inch, &view);
    EXPECT_FLOAT_EQ(edge("WLEFt"), 1);
    EXPECT_FLOAT_EQ(edge("WRIGht"), 10);
    EXPECT_FLOAT_EQ(edge("WBOTtom"), -2);
    EXPECT_FLOAT_EQ(edge("WTOP"), 5);
  }
  CurrentContextScope none(&inch, nullptr);
  EXPECT_EQ(edge("WTOP"), -999.0f);
  EXPECT_EQ(g.statusCode.trimmed(), "UIPNOC");
}

// The tangent an arc leaves along toward a point, the circle tangent to a
// line at a foot through a point, and the text height that fits a grid
// into the view: worked by hand.
TEST_F(PointFunctions, TangentsCirclesAndTextSize) {
  struct Case {
    const char* name;
    std::vector<float> arguments;
    float value;
  };
  const Case cases[] = {
      // Leaving (0, 0) along x, curving left with radius 10 (centre (0, 10)):
      // the tangent to (20, 10) touches at 60 degrees below the centre's
      // horizontal and runs at 30 degrees.
      {"CSRADAT", {0, 0, 20, 10, 10, 0}, 30},
      {"CSRADAT", {0, 0, 20, -10, -10, 0}, 330},  // the mirror image
      {"CSRADAT", {0, 0, 0, 5, 10, 0}, 90},       // inside: from the circle's nearest point
      // The x axis, the foot (10, 0): through (10, 4) radius 2 on the left,
      // through (14, -4) radius 4 on the right; (5, 6) lies before the foot:
      // half its distance from the line.
      {"SCATPT", {0, 0, 10, 4, 0, 10, 7}, 2},
      {"SCATPT", {0, 0, 14, -4, 0, 10, 1}, -4},
      {"SCATPT", {0, 0, 5, 6, 0, 10, 1}, 3},
  };
  EngineContext workspace{engine::engineServices()};
  CurrentContextScope scope(&workspace, nullptr);
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run(c.name, c.arguments, &left), "") << c.name;
    ASSERT_EQ(left.size(), 1u) << c.name;
    EXPECT_NEAR(left[0], c.value, testkit::kChainedTolerance)
        << c.name << " " << c.arguments[2] << "," << c.arguments[3];
  }

  // A view 102 wide and 52 high: 10 columns take 10 each, 5 rows 10 each;
  // the text window's cell of 2.6 gives 0.26.
  EngineView view;
  view.windowBox = BoundingBox{0.0f, 102.0f, 0.0f, 52.0f};
  {
    CurrentContextScope withView(&workspace, &view);
    std::vector<float> left;
    EXPECT_EQ(run("TEXTSIZE", {10, 5}, &left), "");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0], 0.26f, testkit::kRoundingTolerance);
    EXPECT_EQ(run("TEXTSIZE", {0, 10}, &left), "");  // only the rows count
    EXPECT_NEAR(left[0], 2.6f / 5.0f, testkit::kRoundingTolerance);
  }
  std::vector<float> left;
  EXPECT_EQ(run("TEXTSIZE", {10, 5}, &left), "UIPNOC");
}

}  // namespace point_functions_test
}  // namespace
}  // namespace engine
