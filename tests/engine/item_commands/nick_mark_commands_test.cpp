// NICK and TICK run as command text on designs the design writer made; the
// marks' ends are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/item_commands/nick_mark_commands.h"
#include "item_fixture.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace nick_mark_commands_test {

class NickMarkTest : public ItemCommandTest {
 protected:
  // The lines of line type `type` in the view's section.
  std::vector<const LineItem*> linesOfType(int type) {
    std::vector<const LineItem*> out;
    for (int n : numbers(top()))
      if (const LineItem* l = lineAt(top(), n); l && l->typeCode == type) out.push_back(l);
    return out;
  }
};

TEST_F(NickMarkTest, ANickMarkCrossesTheCutAtItsDistance) {
  struct Case {
    const char* command;
    float x;  // where the mark crosses the cut along x
  };
  for (const Case& c : {Case{"NICK 1 OFFSET -3", 47.0f}, Case{"NICK 1", 3.175f}, Case{"NICK 1 POSITION 20,0.01", 20.0f},
                        Case{"NICK 1 POSITION 20,0 OFFSET 2 LENGTH 4", 22.0f}}) {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(50, 0);
    load(d);
    ASSERT_EQ(run(c.command), "") << c.command;
    const std::vector<const LineItem*> marks = linesOfType(17);
    ASSERT_EQ(marks.size(), 1u) << c.command;
    const float half = std::string_view(c.command).find("LENGTH 4") != std::string_view::npos ? 2.0f : 0.79375f;
    EXPECT_TRUE(testkit::pointsNear(marks[0]->geometry.start, {c.x, half}, 0.005f)) << c.command;
    EXPECT_TRUE(testkit::pointsNear(marks[0]->geometry.end, {c.x, -half}, 0.005f)) << c.command;
    EXPECT_EQ(marks[0]->pointage, 2);
    releaseWorkspace(&workspace);
    constructWorkspace(&workspace);
  }
}

TEST_F(NickMarkTest, OnlyCuttingRulesTakeANickMark) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 2).moveTo(0, 0).lineTo(50, 0);
  load(d);
  EXPECT_EQ(run("NICK 1 OFFSET 10"), "");
  EXPECT_TRUE(linesOfType(17).empty());
  EXPECT_EQ(numbers(top()).size(), 1u);
  // A position beyond reach of the rule adds nothing either.
  EXPECT_EQ(run("NICK 1 POSITION 20,1"), "");
  EXPECT_EQ(numbers(top()).size(), 1u);
}

TEST_F(NickMarkTest, ATickMarksACutRunningOnIntoACrease) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(10, 0);
  d.items().shortAttr(209, 2).moveTo(10, 0).lineTo(20, 0);
  d.items().shortAttr(209, 1).moveTo(20, 0).lineTo(30, 0);
  load(d);
  ASSERT_EQ(run("TICK"), "");
  const std::vector<const LineItem*> ticks = linesOfType(12);
  ASSERT_EQ(ticks.size(), 2u);
  std::vector<float> xs;
  for (const LineItem* t : ticks) {
    EXPECT_NEAR(t->geometry.start.x, t->geometry.end.x, 0.005f);
    EXPECT_NEAR(length(t->geometry.end - t->geometry.start), 1.5875f, 0.005f);
    xs.push_back(t->geometry.start.x);
  }
  std::sort(xs.begin(), xs.end());
  EXPECT_NEAR(xs[0], 10.0f, 0.005f);
  EXPECT_NEAR(xs[1], 20.0f, 0.005f);
}

TEST_F(NickMarkTest, NoTickBetweenLikeRulesOrWhereACornerMeetsTheJoint) {
  {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(10, 0).lineTo(20, 0);
    load(d);
    ASSERT_EQ(run("TICK"), "");
    EXPECT_TRUE(linesOfType(12).empty());
  }
  releaseWorkspace(&workspace);
  constructWorkspace(&workspace);
  // Cut and crease run on straight at (10, 0); a third cut meets there at a
  // right angle, so the joint is a corner and keeps no tick.
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(10, 0);
  d.items().shortAttr(209, 2).moveTo(10, 0).lineTo(20, 0);
  d.items().shortAttr(209, 1).moveTo(10, 0).lineTo(10, 10);
  load(d);
  ASSERT_EQ(run("TICK"), "");
  EXPECT_TRUE(linesOfType(12).empty());
}

}  // namespace nick_mark_commands_test
}  // namespace
}  // namespace engine
