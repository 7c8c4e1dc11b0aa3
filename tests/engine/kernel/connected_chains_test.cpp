// Lines joined end to end into chains: junctions stop a chain, a line met
// by its end is taken reversed, and the matching mode keeps line types and
// pointages apart.
#include "engine/kernel/connected_chains.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/loops.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace connected_chains_test {

struct Line {
  Point2D a, b;
  int16_t type = 1;
  int16_t pointage = 2;
};

// The lines in order, numbered 100, 200, ...
Item* lines(const std::vector<Line>& given) {
  Item* head = nullptr;
  Item** tail = &head;
  int16_t number = 100;
  for (const Line& l : given) {
    *tail = testkit::line(l.a, l.b, {.type = l.type, .number = number, .pointage = l.pointage});
    tail = &(*tail)->next;
    number = static_cast<int16_t>(number + 100);
  }
  return head;
}

// Each chain as its points "x,y>x,y>..." from its first start on.
std::vector<std::string> describe(const Chain* chains) {
  std::vector<std::string> out;
  auto point = [](Point2D p) { return std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))); };
  for (; chains; chains = chains->next) {
    std::string text = chains->items ? point(pathStart(*chains->items)) : "";
    for (const Item* item = chains->items; item; item = item->next) text += ">" + point(pathEnd(*item));
    out.push_back(text);
  }
  return out;
}

TEST(JoinItemsIntoChains, ARunWithAReversedLineAndItsBox) {
  // (0,0)>(10,0), then a line drawn from (10,10) back to (10,0), then
  // (10,10)>(0,10): one chain, the second line turned round.
  Chain* chains = joinItemsIntoChains(kJoinMatchingItems, lines({{{0, 0}, {10, 0}}, {{10, 10}, {10, 0}}, {{10, 10}, {0, 10}}}));
  ASSERT_NE(chains, nullptr);
  EXPECT_EQ(describe(chains), std::vector<std::string>{"0,0>10,0>10,10>0,10"});
  EXPECT_FLOAT_EQ(chains->box.xmin, -0.005f);
  EXPECT_FLOAT_EQ(chains->box.xmax, 10.005f);
  EXPECT_FLOAT_EQ(chains->box.ymax, 10.005f);
  freeChainList(chains);
}

TEST(JoinItemsIntoChains, ThreeLinesAtOnePointMakeThreeChains) {
  Chain* chains = joinItemsIntoChains(kJoinAnyItems, lines({{{0, 0}, {5, 0}}, {{5, 0}, {10, 0}}, {{5, 0}, {5, 5}}}));
  EXPECT_EQ(describe(chains), (std::vector<std::string>{"0,0>5,0", "5,0>10,0", "5,0>5,5"}));
  freeChainList(chains);
}

TEST(JoinItemsIntoChains, TheMatchingModeKeepsTypesAndPointagesApart) {
  const std::vector<Line> given = {{{0, 0}, {10, 0}, 1, 2}, {{10, 0}, {20, 0}, 2, 2}, {{20, 0}, {30, 0}, 2, 3}};
  Chain* matching = joinItemsIntoChains(kJoinMatchingItems, lines(given));
  EXPECT_EQ(describe(matching), (std::vector<std::string>{"0,0>10,0", "10,0>20,0", "20,0>30,0"}));
  freeChainList(matching);
  Chain* any = joinItemsIntoChains(kJoinAnyItems, lines(given));
  EXPECT_EQ(describe(any), std::vector<std::string>{"0,0>10,0>20,0>30,0"});
  freeChainList(any);
}

TEST(JoinItemsIntoChains, GrowsBackwardAndClosesSmallGapsAndLoops) {
  // Seeded by the middle line: the first line goes in front; the gap of
  // 0.008 at (10, 0) is closed. A closed square stops at its seed.
  Chain* chains = joinItemsIntoChains(kJoinAnyItems, lines({{{10.008f, 0}, {20, 0}}, {{0, 0}, {10, 0}}}));
  ASSERT_EQ(describe(chains), std::vector<std::string>{"0,0>10,0>20,0"});
  EXPECT_EQ(pathStart(*chains->items->next).x, pathEnd(*chains->items).x);
  freeChainList(chains);
  Chain* square = joinItemsIntoChains(
      kJoinAnyItems, lines({{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}}));
  EXPECT_EQ(describe(square), std::vector<std::string>{"0,0>10,0>10,10>0,10>0,0"});
  freeChainList(square);
  EXPECT_EQ(joinItemsIntoChains(kJoinAnyItems, nullptr), nullptr);
}

}  // namespace connected_chains_test
}  // namespace
}  // namespace engine
