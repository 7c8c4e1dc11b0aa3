// The geometric item functions of the built-in evaluator on a small design:
// the crossing of two items, of two segments and of two offset items, a
// point carried between two reference pairs, and the handle points of the
// box of an item list.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/dispatch/statement_runner.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace geometric_items_test {

constexpr float kPi = 3.14159265f;

struct GeometricItems : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  ItemTreeNode* design = tree.addSection("S", 100);
  CurrentContextScope scope{&tree.workspace, nullptr};

  void line(int16_t number, Point2D a, Point2D b) {
    auto* l = newItemOf<LineItem>();
    l->number = number;
    l->geometry = SegmentGeom{std::hypot(b.x - a.x, b.y - a.y), -1.0f, a, b, {0, 0}, 0.0f};
    tree.add(l, design);
  }
  GeometricItems() {
    testkit::startStatementServices();
    line(100, {0, 0}, {10, 0});   // 1.00 along x
    line(200, {5, -5}, {5, 5});   // 2.00 up across it at x = 5
    line(300, {0, 3}, {10, 3});   // 3.00 parallel to 1.00
    auto* con = newItemOf<ConItem>();  // 4.00: the line x = 5, from y = 20 up
    con->number = 400;
    con->point = {5, 20};
    con->vector = {0, 1};
    tree.add(con, design);
    auto* arc = newItemOf<LineItem>();  // 5.00: a clockwise quarter of radius 5
    arc->number = 500;
    arc->geometry = SegmentGeom{5.0f * kPi / 2, 5.0f, {5, 0}, {0, -5}, {0, 0}, -kPi / 2};
    tree.add(arc, design);
    auto* text = newItemOf<TextItem>();  // 6.00
    text->number = 600;
    tree.add(text, design);
    reset();
  }
  ~GeometricItems() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // A run: numbers and item references (texts ":S") pushed in order; the
  // status and the numbers left.
  struct Arg {
    float value;
    bool reference = false;
  };
  std::string run(const char* name, const std::vector<Arg>& args, std::vector<float>* left,
                  const char* listText = nullptr) {
    reset();
    if (listText) EXPECT_TRUE(pushText(g, listText));
    for (const Arg& a : args) {
      EXPECT_TRUE(pushNumber(g, a.value));
      if (a.reference) EXPECT_TRUE(pushText(g, ":S"));
    }
    evalBuiltinFunction(g, builtinCodeOf(name));
    left->clear();
    for (int i = 1; i <= g.parsed.numberCount; ++i) left->push_back(numberAt(g, i));
    EXPECT_EQ(g.parsed.textCount, 0) << name;
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  static Arg item(float n) { return {n, true}; }
};

void expectPoint(const std::vector<float>& got, Point2D want, const char* what) {
  ASSERT_EQ(got.size(), 2u) << what;
  testkit::expectNear(Point2D{got[0], got[1]}, want, testkit::kChainedTolerance, what);
}

TEST_F(GeometricItems, CrossingsOfItems) {
  std::vector<float> left;
  EXPECT_EQ(run("INTERsect", {item(1), item(2), {1}}, &left), "");
  expectPoint(left, {5, 0}, "two crossing lines");
  // A construction line counts unbounded: its piece starts 20 above.
  EXPECT_EQ(run("INTERsect", {item(1), item(4), {1}}, &left), "");
  expectPoint(left, {5, 0}, "line and construction");
  EXPECT_EQ(run("INTERsect", {item(1), item(3), {1}}, &left), "UILCON");
  EXPECT_TRUE(left.empty()) << "no point after a failure";
  EXPECT_EQ(run("INTERsect", {item(1), item(6), {1}}, &left), "UILDAT");
  // The arc meets the line x = 5 only where its circle does, at (5, 0),
  // its start.
  EXPECT_EQ(run("INTERsect", {item(5), item(2), {1}}, &left), "");
  expectPoint(left, {5, 0}, "arc and line");
}

TEST_F(GeometricItems, CrossingOfTwoSegmentsTakesThemUnbounded) {
  std::vector<float> left;
  // (0,0)-(1,0) and (5,5)-(5,6), nine numbers each.
  std::vector<Arg> args;
  for (float v : {0.f, 0.f, 1.f, 0.f, 0.f, 0.f, -1.f, 1.f, 0.f, 5.f, 5.f, 5.f, 6.f, 0.f, 0.f, -1.f, 1.f, 0.f, 0.f})
    args.push_back({v});
  EXPECT_EQ(run("CINTERsect", args, &left), "");
  expectPoint(left, {5, 0}, "segments");
}

TEST_F(GeometricItems, CrossingOfOffsetItems) {
  std::vector<float> left;
  EXPECT_EQ(run("INTOFFSET", {item(1), item(2), {0}, {0}}, &left), "");
  expectPoint(left, {5, 0}, "no offsets");
  // Offsets of 2 and 1: the lines move to y = +-2 and x = 5 +- 1.
  EXPECT_EQ(run("INTOFFSET", {item(1), item(2), {2}, {1}}, &left), "");
  ASSERT_EQ(left.size(), 2u);
  EXPECT_NEAR(std::fabs(left[0] - 5), 1, testkit::kChainedTolerance);
  EXPECT_NEAR(std::fabs(left[1]), 2, testkit::kChainedTolerance);
  // The n-th crossing of the offset lines, both bounded: the first one.
  EXPECT_EQ(run("INTOFFSET2", {item(1), item(2), {0}, {0}, {1}}, &left), "");
  expectPoint(left, {5, 0}, "numbered");
  // An offset of the radius towards the centre makes the arc vanish.
  const std::string inward = run("INTOFFSET", {item(5), item(2), {5}, {0}}, &left);
  const std::string outward = run("INTOFFSET", {item(5), item(2), {-5}, {0}}, &left);
  EXPECT_TRUE((inward == "UIKNON") != (outward == "UIKNON")) << inward << " / " << outward;
  // Parallel lines meet nowhere, bounded or not.
  EXPECT_EQ(run("INTOFFSET", {item(1), item(3), {0}, {0}}, &left), "UILINT");
  EXPECT_EQ(run("INTOFFSET", {item(1), item(6), {0}, {0}}, &left), "UILDAT");
}

TEST_F(GeometricItems, AlignScaleCarriesAPointBetweenPairs) {
  std::vector<float> left;
  // Along P1P2 (x) 5 becomes 10 on Q1Q2 (length 20, up); 2 across stays 2,
  // turned with the pair: Q1 + (0, 10) + (-2, 0).
  EXPECT_EQ(run("ALIGNOSCAL", {{0}, {0}, {10}, {0}, {5}, {2}, {1}, {1}, {1}, {21}}, &left), "");
  expectPoint(left, {-1, 11}, "carried");
  EXPECT_EQ(run("ALIGNOSCAL", {{3}, {3}, {3}, {3}, {5}, {2}, {1}, {1}, {1}, {21}}, &left), "");
  expectPoint(left, {1, 1}, "P1 = P2 gives Q1");
}

TEST_F(GeometricItems, HandlesOfTheBoxOfAnItemList) {
  struct Case {
    const char* list;
    float handle;
    Point2D point;
  };
  // Items 1.00 to 3.00 span x 0..10, y -5..5; the arc 5.00 reaches to y -5.
  const Case cases[] = {
      {":S,1..3", 5, {5, 0}},
      {":S,..2.5", 1, {0, 5}},     // items up to 2.50: top left
      {":S,1 LEV 0", 9, {10, 0}},  // the trailing level words are ignored
      {":S,1,3", 7, {0, 0}},       // bottom left of 1.00 and 3.00
      {":S,20..25", 5, {0, 0}},    // nothing selected
  };
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run("HANDLE", {{c.handle}}, &left, c.list), "") << c.list;
    expectPoint(left, c.point, c.list);
  }
}

}  // namespace geometric_items_test
}  // namespace
}  // namespace engine
