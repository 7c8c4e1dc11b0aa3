// The line, nick and strip-point functions: the construction line under a
// line, the item and the division picked in the view, the extreme point of
// arcs and curves, nested section addresses, strips of connected rules and
// the nick width table.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/connected_ends.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace line_picks_test {

// A straight rule with nicks of the given centres; one width for all of
// them, or one each.
LineItem* nicked(int16_t number, Point2D a, Point2D b, std::vector<float> centres,
                 std::vector<float> widths) {
  LineItem* line = testkit::line(a, b, {.number = number});
  BridgeLayout layout;
  layout.mode = 3;
  layout.nickCount = static_cast<int16_t>(centres.size());
  layout.perWidth = widths.size() > 1 ? 1 : 0;
  layout.nickWidth = widths[0];
  for (size_t i = 0; i < centres.size(); ++i) {
    layout.nickPositions[i] = centres[i];
    layout.nickWidths[i] = widths.size() > 1 ? widths[i] : widths[0];
  }
  setLineBridges(&layout, line);
  return line;
}

struct LinePicks : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  ItemTreeNode* design = tree.addSection("S", 100);
  std::unique_ptr<EngineView> view{newEngineView()};
  CurrentContextScope scope{&tree.workspace, view.get()};

  LinePicks() {
    testkit::startStatementServices();
    // 1.00: a quarter arc of radius 5 about the origin; 2.00 the
    // construction circle it lies on; 3.00 a straight line on its own.
    auto* arc = newItemOf<LineItem>();
    arc->number = 100;
    arc->typeCode = 1;
    arc->geometry = SegmentGeom{5.0f * 1.5707964f, 5.0f, {5, 0}, {0, 5}, {0, 0}, 1.5707964f};
    tree.add(arc, design);
    auto* circle = newItemOf<ConItem>();
    circle->number = 200;
    circle->form = 1;
    circle->point = {0, 0};
    circle->vector = {5, 0};
    tree.add(circle, design);
    tree.add(testkit::line({20, 0}, {30, 0}, {.number = 300}), design);
    // A strip A(0,-10) - B(10,-10) - C(25,-10) - D(25,-20), and a rule
    // crossing A-B in its middle.
    tree.add(testkit::line({0, -10}, {10, -10}, {.number = 400}), design);
    tree.add(testkit::line({10, -10}, {25, -10}, {.number = 500}), design);
    tree.add(testkit::line({25, -10}, {25, -20}, {.number = 600}), design);
    tree.add(testkit::line({5, -15}, {5, -5}, {.number = 700}), design);
    auto* curve = newItemOf<BezierItem>();  // 8.00
    curve->number = 800;
    curve->start = {0, 40};
    curve->control1 = {1, 45};
    curve->control2 = {3, 45};
    curve->end = {4, 40};
    tree.add(curve, design);
    tree.addSection("T", 900, design);  // 9.00
    design = findSectionNode(tree.root(), 100);
    setSectionCursor(&tree.workspace, tree.root(), &view->sectionCursor);
    initItemFilter(&view->filter);
    view->transform = identityTransform();
    reset();
  }
  ~LinePicks() override {
    resetItemFilter(&view->filter);
    reset();
  }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // Runs the function on the pushed numbers, then the pushed texts; the
  // status, the numbers left and the top text ("<none>" without one).
  std::string run(const char* name, const std::vector<float>& numbers, const std::vector<std::string>& texts,
                  std::vector<float>* left = nullptr, std::string* text = nullptr) {
    reset();
    for (float x : numbers) EXPECT_TRUE(pushNumber(g, x));
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    evalBuiltinFunction(g, builtinCodeOf(name));
    if (left) {
      left->clear();
      for (int i = 1; i <= g.parsed.numberCount; ++i) left->push_back(numberAt(g, i));
    }
    if (text) *text = g.parsed.textCount > 0 ? copyTopText(g) : "<none>";
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
};

TEST_F(LinePicks, ConstructionLineUnderALine) {
  std::string text;
  EXPECT_EQ(run("LINECon", {1.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, "(S,2.00)");
  EXPECT_EQ(run("LINEPcon", {1.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, "(S,2.00)");
  // Nothing under the straight line: an empty text and a blank status.
  EXPECT_EQ(run("LINECon", {3.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, "");
  EXPECT_EQ(run("LINECon", {2.0f}, {":S"}, nullptr, &text), "UILDAT");
  EXPECT_EQ(run("LINECon", {42.0f}, {":S"}), "UILNEX");
  setCurrentView(nullptr);
  EXPECT_EQ(run("LINEPcon", {1.0f}, {":S"}), "UIPNOC");
  setCurrentContext(nullptr, nullptr);
  EXPECT_EQ(run("LINECon", {1.0f}, {":S"}), "UWSCUR");
}

TEST_F(LinePicks, RadialPointsOfArcsCirclesAndCurves) {
  struct Case {
    float item;
    float n;
    Point2D point;
    const char* code;
  };
  const Case cases[] = {
      {2, 1, {0, 5}, ""},      // the circle's topmost point
      {2, 2.6f, {0, -5}, ""},  // 2.6 rounds to three quarter turns
      {1, 0, {5, 0}, ""},     {1, -1, {0, -5}, ""},
      {8, 1, {1, 45}, ""},  // the first of the two highest control points
      {8, 0, {4, 40}, ""},    {3, 1, {}, "UILARC"},
      {9, 1, {}, "UILARC"},
  };
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run("RADIAL", {c.item, c.n}, {":S"}, &left), c.code) << c.item << " " << c.n;
    if (*c.code) {
      EXPECT_TRUE(left.empty());
      continue;
    }
    ASSERT_EQ(left.size(), 2u) << c.item << " " << c.n;
    EXPECT_NEAR(left[0], c.point.x, testkit::kComputedTolerance) << c.item << " " << c.n;
    EXPECT_NEAR(left[1], c.point.y, testkit::kComputedTolerance) << c.item << " " << c.n;
  }
}

TEST_F(LinePicks, CornerOfAnArc) {
  // 1.00 sweeps a quarter turn from (5, 0) to (0, 5): its end tangents meet
  // at (5, 5). 1.50 is missing: the arc before it gives its end point.
  auto* half = newItemOf<LineItem>();  // 9.50, a half circle
  half->number = 950;
  half->geometry = SegmentGeom{5.0f * 3.1415927f, 5.0f, {5, 50}, {-5, 50}, {0, 50}, 3.1415927f};
  tree.add(half, design);
  struct Case {
    float item;
    Point2D point;
    const char* code;
  };
  const Case cases[] = {
      {1, {5, 5}, ""}, {1.5f, {0, 5}, ""}, {9.5f, {}, "UILCON"}, {3, {}, "UILARC"}, {2, {}, "UILDAT"},
  };
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run("CORner", {c.item}, {":S"}, &left), c.code) << c.item;
    if (*c.code) {
      EXPECT_TRUE(left.empty()) << c.item;
      continue;
    }
    ASSERT_EQ(left.size(), 2u) << c.item;
    EXPECT_NEAR(left[0], c.point.x, testkit::kComputedTolerance) << c.item;
    EXPECT_NEAR(left[1], c.point.y, testkit::kComputedTolerance) << c.item;
  }
}

TEST_F(LinePicks, AnchorReferenceOfAPoint) {
  std::string text;
  // On the start of 3.00: that reference alone.
  EXPECT_EQ(run("ANCHORREF", {3.0f, 20.0f, 0.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, "START(:S,3)");
  // 5 to the right of its end, level with it: the end plus a vector.
  EXPECT_EQ(run("ANCHORREF", {3.0f, 35.0f, 0.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, "VECADD(END(:S,3),(5.00*#M,0.00*#M))");
  // Best in x the end of 13.00, best in y the start of 14.00 (costs by
  // hand: 68 and 126): two references with signed offsets.
  tree.add(testkit::line({100, 100}, {100, 120}, {.number = 1300}), design);
  tree.add(testkit::line({130, 150}, {150, 150}, {.number = 1400}), design);
  EXPECT_EQ(run("ANCHORREF", {13.0f, 101.0f, 151.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, "(XORD(END(:S,13))+1.00*#M,YORD(START(:S,14))+1.00*#M)");
  // The empty section T has no extent.
  EXPECT_EQ(run("ANCHORREF", {9.0f, 0.0f, 0.0f}, {":S"}), "UIDREF");
}

TEST_F(LinePicks, ConnectedEndsFollowRulesMetEndToEnd) {
  SectionCursor s;
  setSectionCursor(&tree.workspace, design, &s);
  std::vector<Point2D> points{{0, -10}};
  collectConnectedEnds(s, points);
  ASSERT_EQ(points.size(), 4u);  // the crossing rule touches only a middle
  const Point2D want[] = {{0, -10}, {10, -10}, {25, -10}, {25, -20}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(points[i].x, want[i].x, testkit::kRoundingTolerance);
    EXPECT_NEAR(points[i].y, want[i].y, testkit::kRoundingTolerance);
  }
  points = {{30, 0}};  // the end of an isolated line
  collectConnectedEnds(s, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[1].x, 20.0f, testkit::kRoundingTolerance);
}

TEST_F(LinePicks, StripPointIsTheNextEndAlongTheDirection) {
  struct Case {
    Point2D from;
    float angle;
    Point2D point;
  };
  const Case cases[] = {
      {{0, -10}, 0, {10, -10}},    // from the left end to the right
      {{25, -10}, 0, {10, -10}},   // sorted from A: B is second
      {{0, -10}, 180, {25, -20}},  // C and D tie at the far end
      {{40, 40}, 0, {40, 40}},     // on no rule: the point itself
  };
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run("STRIPPT", {c.from.x, c.from.y, c.angle}, {":s"}, &left), "");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0], c.point.x, testkit::kComputedTolerance) << c.from.x << " " << c.angle;
    EXPECT_NEAR(left[1], c.point.y, testkit::kComputedTolerance) << c.from.x << " " << c.angle;
  }
  EXPECT_NE(run("STRIPPT", {0, -10, 0}, {":NONE"}), "");
}

TEST_F(LinePicks, SectionAddressOfANestedSection) {
  std::string text;
  EXPECT_EQ(run("SECADDR", {9.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, ":S:T");
  EXPECT_EQ(run("SECADDR", {1.0f}, {":S"}), "UILSEC");
}

TEST_F(LinePicks, ItemAndDivisionPickedInTheView) {
  std::string text;
  EXPECT_EQ(run("NEARPlot", {25.0f, 0.1f}, {}, nullptr, &text), "");
  EXPECT_EQ(text, "(S,3.00)");
  EXPECT_EQ(run("NEARPlot", {60.0f, 60.0f}, {}, nullptr, &text), "");
  EXPECT_EQ(text, "");
  // A given item: the parameter of its point nearest (22.5, 1).
  EXPECT_EQ(run("DIVNEAR", {22.5f, 1.0f, 3.0f, 1.0f}, {":S"}, nullptr, &text), "");
  EXPECT_EQ(text, " DIV((:S,3.00),0.25)");
  EXPECT_EQ(run("DIVPlot", {27.5f, 0.1f, 0.0f}, {}, nullptr, &text), "");
  EXPECT_EQ(text, " DIV((S,3.00),0.75)");
  EXPECT_EQ(run("DIVPlot", {60.0f, 60.0f, 0.0f}, {}, nullptr, &text), "");
  EXPECT_EQ(text, "");
  EXPECT_EQ(run("DIVNEAR", {0, 0, 9.0f, 1.0f}, {":S"}), "UILDAT");
  EXPECT_EQ(run("DIVNEAR", {0, 0, 42.0f, 1.0f}, {":S"}), "UILNEX");
  setCurrentView(nullptr);
  EXPECT_EQ(run("NEARPlot", {25.0f, 0.1f}, {}), "UIPNOC");
  EXPECT_EQ(run("DIVPlot", {25.0f, 0.1f, 0.0f}, {}), "UIPNOC");
}

TEST_F(LinePicks, NickWidthTable) {
  // 10.00 and 11.00 meet with one nick over the joint; 12.00 has its own
  // widths, one within 0.001 of 0.5.
  tree.add(nicked(1000, {0, -30}, {10, -30}, {3.0f, 9.75f}, {0.5f}));
  tree.add(nicked(1100, {10, -30}, {20, -30}, {0.25f}, {0.5f}));
  tree.add(nicked(1200, {0, -40}, {10, -40}, {2.0f, 5.0f}, {0.3f, 0.5004f}));
  struct Case {
    const char* name;
    float n;
    float value;
    const char* code;
  };
  const Case cases[] = {
      {"NTHNICKW", 1, 0.3f, ""}, {"NTHNICKN", 1, 1, ""},       {"NTHNICKW", 2, 0.5f, ""},
      {"NTHNICKN", 2, 3, ""},    {"NTHNICKN", 3, 0, "UIDVAL"}, {"NTHNICKW", 0, 0, "UIDVAL"},
  };
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run(c.name, {c.n}, {}, &left), c.code) << c.name << " " << c.n;
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0], c.value, testkit::kChainedTolerance) << c.name << " " << c.n;
  }
}

}  // namespace line_picks_test
}  // namespace
}  // namespace engine
