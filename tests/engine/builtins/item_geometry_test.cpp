// The item geometry functions of the built-in evaluator on a small design:
// a line, a clockwise arc, a construction line and circle, a Bezier curve
// and a mask, each read through its item reference.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace item_geometry_test {

constexpr float kPi = 3.14159265f;

// The design holds one item of each shape at 1.00 to 6.00 and a section at 7.00. The scope and the
// section pointer depend on the tree, so the tree has to be declared before them.
struct ItemGeometry : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  ItemTreeNode* design = tree.addSection("S", 100);
  CurrentContextScope scope{&tree.workspace, nullptr};

  ItemGeometry() {
    testkit::startStatementServices();
    auto* line = newItemOf<LineItem>();  // 1.00: (0, 0) to (10, 0)
    line->number = 100;
    // The values are length, radius, start, end, centre and sweep. A radius of -1 marks a straight
    // line, whose centre and sweep are left at 0.
    line->geometry = SegmentGeom{10.0f, -1.0f, {0, 0}, {10, 0}, {0, 0}, 0.0f};
    tree.add(line, design);
    auto* arc = newItemOf<LineItem>();  // 2.00: a clockwise quarter of radius 5
    arc->number = 200;
    // The negative sweep makes the arc clockwise, from (5, 0) down to (0, -5). The stored radius
    // stays positive; RADius reports it as -5 to show the direction.
    arc->geometry = SegmentGeom{5.0f * kPi / 2, 5.0f, {5, 0}, {0, -5}, {0, 0}, -kPi / 2};
    tree.add(arc, design);
    auto* conLine = newItemOf<ConItem>();  // 3.00: through the origin along x
    conLine->number = 300;
    // For a construction line the vector is its direction. END gives the point 100 along it, (100,
    // 0).
    conLine->vector = {1, 0};
    tree.add(conLine, design);
    auto* circle = newItemOf<ConItem>();  // 4.00: about (1, 1), radius 2
    circle->number = 400;
    // Form 1 turns the item into a circle about its point, and the vector (2, 0) then carries the
    // radius 2.
    circle->form = 1;
    circle->point = {1, 1};
    circle->vector = {2, 0};
    tree.add(circle, design);
    auto* bezier = newItemOf<BezierItem>();  // 5.00
    bezier->number = 500;
    bezier->start = {0, 0};
    bezier->control1 = {1, 2};
    bezier->control2 = {3, 2};
    bezier->end = {4, 0};
    tree.add(bezier, design);
    auto* mask = newItemOf<MaskItem>();  // 6.00
    mask->number = 600;
    mask->direction = {0, 1};
    mask->width = 3;
    mask->length = 7;
    tree.add(mask, design);
    // The section has no box of its own set here; the line in it spans x 2 to 4 and y 3 to 5,
    // which is what HANDLEPT measures.
    ItemTreeNode* panel = tree.addSection("PANEL", 700, design);  // 7.00 round (2, 3) to (4, 5)
    auto* corner = newItemOf<LineItem>();
    corner->number = 100;
    corner->geometry = SegmentGeom{2.0f * std::sqrt(2.0f), -1.0f, {2, 3}, {4, 5}, {0, 0}, 0.0f};
    tree.add(corner, panel);
    reset();
  }
  ~ItemGeometry() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // Runs the function with `before` pushed, the reference to item n of the
  // design section S, then `after`; the status and the numbers it left.
  std::string run(const char* name, float n, std::vector<float> before, std::vector<float> after,
                  std::vector<float>* left) {
    reset();
    // The order of the pushes is the order of the arguments in an expression: OFFset((3,4),(:S,1))
    // has its point below the item number, while DIVide has its fraction above it.
    for (float v : before) EXPECT_TRUE(pushNumber(g, v));
    // An item number of 0 means no reference at all, for CONX and CONY, which take just a point.
    if (n > 0) {
      EXPECT_TRUE(pushNumber(g, n));
      EXPECT_TRUE(pushText(g, ":S"));
    }
    for (float v : after) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    left->clear();
    // Collects the whole stack from the bottom up, so an argument that was not popped would show
    // as an extra value.
    for (int i = 1; i <= g.parsed.numberCount; ++i) left->push_back(numberAt(g, i));
    EXPECT_EQ(g.parsed.textCount, 0) << name;
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
};

TEST_F(ItemGeometry, MeasuresOfEachKind) {
  struct Case {
    const char* name;
    float item;
    std::vector<float> before, after;
    std::vector<float> result;
    const char* code;
  };
  // The middle of the quarter arc lies at 45 degrees, at 5 / r2 in x and -5 / r2 in y; one unit
  // inward, the radius is 4.
  const float r2 = std::sqrt(2.0f);
  // Worked values: the arc starts at -90 degrees and turns 90 more, to -180, given as 180. The
  // curve's middle is (0 + 3 + 9 + 4) / 8 = 2 and (0 + 6 + 6 + 0) / 8 = 1.5. OFFSET2 has the
  // opposite sign to OFFset, and past the line's end it measures to the end point: (13, -4) is 3
  // and 4 away from (10, 0), so 5. The constructions leave nine numbers: start, end, centre,
  // radius, length and sweep. HANDLEPT leaves (0, 0) even when it sets a status.
  const Case cases[] = {
      {"STArt", 1, {}, {}, {0, 0}, ""},
      {"END", 2, {}, {}, {0, -5}, ""},
      {"END", 3, {}, {}, {100, 0}, ""},  // the construction line's piece of 100
      {"END", 4, {}, {}, {}, "UILDAT"},
      {"STArt", 5, {}, {}, {0, 0}, ""},
      {"END", 5, {}, {}, {4, 0}, ""},
      {"STArt", 6, {}, {}, {}, "UILDAT"},
      {"AT", 1, {}, {}, {0}, ""},
      {"AT", 2, {}, {}, {-90}, ""},  // clockwise from (5, 0)
      {"FINish", 2, {}, {}, {180}, ""},
      {"AT", 5, {}, {}, {std::atan2(2.0f, 1.0f) * 180 / kPi}, ""},
      {"FINish", 5, {}, {}, {360 - std::atan2(2.0f, 1.0f) * 180 / kPi}, ""},
      {"AT", 6, {}, {}, {90}, ""},
      {"FINish", 6, {}, {}, {}, "UILDAT"},
      {"CENter", 2, {}, {}, {0, 0}, ""},
      {"CENtre", 4, {}, {}, {1, 1}, ""},
      {"CENter", 1, {}, {}, {}, "UILARC"},
      {"CENter", 3, {}, {}, {}, "UILARC"},
      {"CENter", 5, {}, {}, {}, "UILDAT"},
      {"RADius", 2, {}, {}, {-5}, ""},
      {"RADius", 4, {}, {}, {2}, ""},
      {"RADius", 1, {}, {}, {}, "UILARC"},
      {"LENgth", 1, {}, {}, {10}, ""},
      {"LENgth", 2, {}, {}, {5 * kPi / 2}, ""},
      {"LENgth", 6, {}, {}, {7}, ""},
      {"LENgth", 3, {}, {}, {}, "UILDAT"},
      {"WIDth", 6, {}, {}, {3}, ""},
      {"WIDth", 5, {}, {}, {0}, ""},
      {"WIDth", 1, {}, {}, {0}, ""},  // no bridges
      {"MIDPT", 1, {}, {}, {5, 0}, ""},
      {"MIDPT", 2, {}, {}, {5 / r2, -5 / r2}, ""},
      {"MIDPT", 5, {}, {}, {2, 1.5f}, ""},
      {"DIVide", 1, {}, {0.25f}, {2.5f, 0}, ""},
      {"DIVide", 3, {}, {30}, {30, 0}, ""},  // a distance along a construction
      {"DIVide", 6, {}, {0.5f}, {}, "UILDAT"},
      {"CONTROL1", 5, {}, {}, {1, 2}, ""},
      {"CONTROL2", 5, {}, {}, {3, 2}, ""},
      {"CONTROL1", 1, {}, {}, {}, "UILDAT"},
      {"OFFset", 1, {3, 4}, {}, {4}, ""},  // left of the line
      {"OFFset", 1, {13, -4}, {}, {-4}, ""},
      {"OFFSET2", 1, {3, 4}, {}, {-4}, ""},
      {"OFFSET2", 1, {13, -4}, {}, {5}, ""},  // to the line's end
      {"OFFset", 2, {0, -7}, {}, {2}, ""},    // outside the arc
      {"OFFset", 3, {5, 1}, {}, {1}, ""},
      {"OFFSET2", 3, {5, 1}, {}, {}, "UILDAT"},
      {"BRIdges", 1, {}, {}, {0}, ""},
      {"BRIdges", 5, {}, {}, {0}, ""},
      {"BRIdges", 6, {}, {}, {}, "UILDAT"},
      {"BRIPOS", 1, {}, {1}, {}, "UIDVAL"},
      {"NICKPLEN", 1, {}, {1}, {}, "UIDVAL"},
      {"CONextend", 1, {}, {}, {0, 0, 10, 0, 0, 0, -1, 10, 0}, ""},
      {"CONNORMal", 1, {}, {4, 0}, {4, 0, 4, -100, 0, 0, -1, 100, 0}, ""},  // the right-hand side
      {"CONTAN", 2, {}, {0, -5}, {0, -5, -100, -5, 0, 0, -1, 100, 0}, ""},
      {"CONX", 0, {2, 3}, {}, {2, 3, 2, 103, 0, 0, -1, 100, 0}, ""},
      {"CONY", 0, {2, 3}, {}, {2, 3, 102, 3, 0, 0, -1, 100, 0}, ""},
      {"MIDOFFSET", 1, {}, {2}, {5, -2}, ""},            // the right-hand normal
      {"MIDOFFSET", 2, {}, {1}, {4 / r2, -4 / r2}, ""},  // right of a clockwise arc: inward
      {"MIDOFFSET", 3, {}, {1}, {}, "UILDAT"},
      {"PROJPOINT", 1, {}, {3, 4}, {3, 0}, ""},
      {"PROJPOINT", 2, {}, {0, -10}, {0, -5}, ""},
      {"HANDLEPT", 1, {}, {5}, {0, 0}, "UIDINV"},  // no box of its own
      {"HANDLEPT", 7, {}, {10}, {0, 0}, "UIDINV"},
      {"HANDLEPT", 7, {}, {1}, {2, 5}, ""},  // top left
      {"HANDLEPT", 7, {}, {9}, {4, 3}, ""},  // bottom right
  };
  for (const Case& c : cases) {
    std::vector<float> left;
    EXPECT_EQ(run(c.name, c.item, c.before, c.after, &left), c.code) << c.name << " " << c.item;
    // The sizes must agree before the loop below uses one index for both lists.
    ASSERT_EQ(left.size(), c.result.size()) << c.name << " " << c.item;
    for (size_t i = 0; i < left.size(); ++i)
      EXPECT_NEAR(left[i], c.result[i], testkit::kChainedTolerance)
          << c.name << " " << c.item << " value " << i;
  }
}

TEST_F(ItemGeometry, ExpressionsReachTheItemsAndKeepTheUserUnits) {
  std::string message;
  // The end of the line gives x 10 and the start of the curve gives y 0, so the sum is 10.
  EXPECT_NEAR(evalNumberExpression("XORD(END((:S,1)))+YORD(START((:S,5)))", message), 10,
              testkit::kComputedTolerance);
  EXPECT_EQ(message, "");
  EXPECT_NEAR(evalNumberExpression("OFFset((3,4),(:S,1))", message), 4, testkit::kComputedTolerance);
  EXPECT_EQ(message, "");
  // From here on results are in inches while the items keep their stored sizes: the length 10
  // reads as 10 / 25.4, about 0.394.
  tree.workspace.unitFactor = 25.4f;  // an inch design: internal millimetres
  EXPECT_NEAR(evalNumberExpression("LENgth((:S,1))", message), 10 / 25.4f, testkit::kRoundingTolerance);
  // The distance is converted on the way in and the point on the way out: 1 inch is 25.4 along the
  // line, and its x reads as 1 again.
  EXPECT_NEAR(evalNumberExpression("XORD(DIVide((:S,3),1))", message), 1,
              testkit::kComputedTolerance);  // one inch along
  EXPECT_EQ(message, "");
}

}  // namespace item_geometry_test
}  // namespace
}  // namespace engine
