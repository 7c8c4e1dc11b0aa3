// Chains built from loose items: which neighbours join by mode, junctions,
// closed runs, reversed and side-dependent items, turn limits, the loose
// tolerance, bridged seeds and large lists.
#include "engine/kernel/section_chains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/geometry_kit.h"
#include "testkit/line_type_defs.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace section_chains_test {

// Pi / 180. Turn limits go into the calls in radians, so 30 * kDegree is about 0.5236.
constexpr float kDegree = 0.01745329f;

// The chains of a call, freed with their items at the end of the test.
struct Chains {
  // Owned by this struct and freed in the destructor. A copy would share the pointer and free it
  // twice, so a Chains is only returned straight from chainsOf, where it is built in place. Null
  // when no chain came back.
  Chain* head = nullptr;
  Chains(Chain* h) : head(h) {}  // NOLINT: built from the call's result
  ~Chains() { freeChainList(head); }
  // One count per chain in list order, so comparing against a vector also checks the order in
  // which the chains come out. A null head gives an empty vector.
  std::vector<int> sizes() const {
    std::vector<int> out;
    for (const Chain* c = head; c; c = c->next) out.push_back(countItems(c->items));
    return out;
  }
  // Both indexes count from 0 and must exist, since neither walk looks for the end of its list. An
  // ASSERT on sizes() before the call stops a failing test before it steps past the end.
  const Item* item(int chain, int index) const {
    const Chain* c = head;
    for (int i = 0; i < chain; ++i) c = c->next;
    const Item* it = c->items;
    for (int i = 0; i < index; ++i) it = it->next;
    return it;
  }
};

// The call takes over the items: the tests neither free nor read a list after passing it here, and
// look at the chains' copies instead. The angle matters to the modes with a turn limit. Without a
// workspace there is no table of user line types to ask.
Chains chainsOf(Item* items, int mode, float angle = 0.0f, float tolerance = engine::kPointTolerance,
                EngineContext* workspace = nullptr) {
  return Chains(collectSectionChains(workspace, items, mode, angle, tolerance));
}

// Directed: the end of a must lie on the start of b. Two items that share a point but run against
// each other fail, which is how a missing reversal shows up.
bool meets(const Item& a, const Item& b) {
  return pointsCoincide(pathEnd(a), pathStart(b));
}

// Three lines along x, the middle one drawn from right to left.
Item* middleBackwards(int16_t type) {
  // The first two lines touch end to end at x = 1, the last two start to start at x = 2. Only
  // turning the middle one gives a run from 0 to 3.
  return testkit::listOf({testkit::line({0, 0}, {1, 0}, type), testkit::line({2, 0}, {1, 0}, type),
                          testkit::line({2, 0}, {3, 0}, type)});
}

TEST(SectionChains, HeadToTailLinesMakeOneChainAndAReversedOneIsTurnedUnlessSideDependent) {
  Chains straight = chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1, 0}, {2, 0}),
                                              testkit::line({2, 0}, {3, 0})}),
                             kChainMatching);
  EXPECT_EQ(straight.sizes(), std::vector<int>{3});

  Chains turned = chainsOf(middleBackwards(1), kChainMatching);
  // A one-element vector holding 3, that is one chain of three items, not three chains.
  ASSERT_EQ(turned.sizes(), std::vector<int>{3});
  EXPECT_FLOAT_EQ(pathStart(*turned.item(0, 1)).x, 1.0f);  // the copy runs the chain's way
  EXPECT_FLOAT_EQ(pathEnd(*turned.item(0, 1)).x, 2.0f);
  EXPECT_TRUE(meets(*turned.item(0, 0), *turned.item(0, 1)) && meets(*turned.item(0, 1), *turned.item(0, 2)));

  // A bevel type has two different sides: never reversed.
  EXPECT_EQ(chainsOf(middleBackwards(268), kChainMatching).sizes(), (std::vector<int>{1, 1, 1}));
  // Mode 3 reverses nothing.
  EXPECT_EQ(chainsOf(middleBackwards(1), kChainAnyNeighbourForward).sizes(), (std::vector<int>{1, 1, 1}));
}

TEST(SectionChains, AClosedRunIsOneChainThatEndsWhereItStartedAndTheSeedKeepsItsDirection) {
  // The list is shuffled, so the order has to come from the end points. From the seed (10, 0)-(10,
  // 10) the run takes the third item, then the second, then the fourth, which ends at (10, 0)
  // again.
  Chains square =
      chainsOf(testkit::listOf({testkit::line({10, 0}, {10, 10}), testkit::line({0, 10}, {0, 0}),
                                testkit::line({10, 10}, {0, 10}), testkit::line({0, 0}, {10, 0})}),
               kChainMatching);
  ASSERT_EQ(square.sizes(), std::vector<int>{4});
  const Item* first = square.item(0, 0);
  EXPECT_FLOAT_EQ(pathStart(*first).x, 10.0f);  // the seed, as drawn
  EXPECT_FLOAT_EQ(pathStart(*first).y, 0.0f);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(meets(*square.item(0, i), *square.item(0, i + 1)));
  // The loop above covers the three inner joints; this is the fourth, where the run closes.
  EXPECT_TRUE(meets(*square.item(0, 3), *first));
  // The box of the copies, widened by 0.005; nothing else is set.
  EXPECT_FLOAT_EQ(square.head->box.xmin, -0.005f);
  EXPECT_FLOAT_EQ(square.head->box.ymax, 10.005f);
  EXPECT_EQ(square.head->placement.a, 0.0f);
  EXPECT_EQ(square.head->userPointer, nullptr);
}

TEST(SectionChains, AJunctionEndsEveryRunThatReachesIt) {
  // Three lines meeting at (1, 0).
  Chains star = chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1, 0}, {2, 0}),
                                          testkit::line({1, 0}, {1, 1})}),
                         kChainMatching);
  // At (1, 0) each line finds two candidates, so none is chosen, not even the second line, which
  // continues the first one straight on. The brackets round the vector keep the macro from
  // splitting its arguments at the commas.
  EXPECT_EQ(star.sizes(), (std::vector<int>{1, 1, 1}));
}

TEST(SectionChains, TheModeSaysWhichNeighboursCountAndWhichMayJoin) {
  struct Case {
    const char* what;
    int mode;
    int16_t secondPen;
    int16_t thirdType;  // a third line from the joint, 0 for none
    std::vector<int> sizes;
  };
  // Cases two and three use the same items, as do four and five, so only the mode changes the
  // outcome. In {2, 1} the joined pair comes first and the branch forms a chain of its own.
  const Case cases[] = {
      {"same type and pen", kChainMatching, 0, 0, {2}},
      {"another pen does not join", kChainMatching, 3, 0, {1, 1}},
      {"mode 6 joins whatever pen", kChainAll, 3, 0, {2}},
      {"in mode 0 a branch of another type is not counted", kChainMatching, 0, 5, {2, 1}},
      {"in mode 2 it is counted and ends the chain", kChainAnyNeighbour, 0, 5, {1, 1, 1}},
      {"in mode 2 a lone neighbour of another pen ends it", kChainAnyNeighbour, 3, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    Item* items =
        testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1, 0}, {2, 0}, {.pen = c.secondPen})});
    // The branch starts at the joint (1, 0), so it competes with the second line for the end of
    // the first.
    if (c.thirdType) appendItem(&items, testkit::line({1, 0}, {1, 1}, c.thirdType));
    EXPECT_EQ(chainsOf(items, c.mode).sizes(), c.sizes) << c.what;
  }
  // The chain's copies keep their own pen.
  Chains all = chainsOf(
      testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1, 0}, {2, 0}, {.pen = 3})}), kChainAll);
  EXPECT_EQ(all.item(0, 1)->pen, 3);
}

TEST(SectionChains, TheTurnLimitOfModesOneAndFourEndsAChainAtASharperJoint) {
  const float limit = 30.0f * kDegree;
  for (const auto& [turn, sizes] :
       {std::pair{45.0f, std::vector<int>{1, 1}}, std::pair{20.0f, std::vector<int>{2}}}) {
    // The first line runs along +x, so the direction of the second is the turn itself. At 20
    // degrees the bend is (1.940, 0.342), within the limit of 30; at 45 it is (1.707, 0.707),
    // beyond it.
    const Point2D bend{1.0f + std::cos(turn * kDegree), std::sin(turn * kDegree)};
    EXPECT_EQ(chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1, 0}, bend)}),
                       kChainMatchingWithinTurn, limit)
                  .sizes(),
              sizes)
        << turn;
    // Both lines are drawn the chain's way, so the mode that reverses nothing must give the same
    // sizes as the one above.
    EXPECT_EQ(chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1, 0}, bend)}),
                       kChainAnyNeighbourForwardWithinTurn, limit)
                  .sizes(),
              sizes)
        << turn;
  }
  // Joined backwards, a reversed neighbour is held to the same limit.
  const Point2D back{1.0f + std::cos(20.0f * kDegree), std::sin(20.0f * kDegree)};
  // The first line heads at 200 degrees into (1, 0) and the second leaves it at 180, a turn of 20
  // again, this time with the run heading towards the origin.
  EXPECT_EQ(chainsOf(testkit::listOf({testkit::line(back, {1, 0}), testkit::line({1, 0}, {0, 0})}),
                     kChainMatchingWithinTurn, limit)
                .sizes(),
            std::vector<int>{2});
}

TEST(SectionChains, ALooseToleranceJoinsAnOverlappingLineAndMovesItsStartOntoTheEnd) {
  // The second line starts 1.5 back from the end of the first, on its line.
  auto overlapping = [] {
    // Built afresh for each call, because chainsOf uses up the list it is given.
    return testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({8.5f, 0}, {20, 0})});
  };
  Chains loose = chainsOf(overlapping(), kChainMatching, 0.0f, 2.0f);
  ASSERT_EQ(loose.sizes(), std::vector<int>{2});
  EXPECT_FLOAT_EQ(pathStart(*loose.item(0, 1)).x, 10.0f);
  // The length is stored beside the end points, so it has to follow the moved start: 20 - 10 = 10,
  // where the line as drawn had 11.5.
  EXPECT_FLOAT_EQ(asLine(const_cast<Item*>(loose.item(0, 1)))->geometry.length, 10.0f);
  EXPECT_EQ(chainsOf(overlapping(), kChainMatching, 0.0f, engine::kPointTolerance).sizes(),
            (std::vector<int>{1, 1}));
  // Off the line by more than 0.005 it does not join.
  EXPECT_EQ(
      chainsOf(testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({8.5f, 0.01f}, {20, 0.01f})}),
               kChainMatching, 0.0f, 2.0f)
          .sizes(),
      (std::vector<int>{1, 1}));
}

TEST(SectionChains, EndsCoincideWhenBothCoordinatesDifferByLessThanTheTolerance) {
  // The gap is 0.004 in x and in y, about 0.0057 as a straight distance. It joins all the same,
  // because each coordinate is compared by itself with 0.005.
  EXPECT_EQ(
      chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1.004f, 0.004f}, {2, 0})}),
               kChainMatching)
          .sizes(),
      std::vector<int>{2});
  EXPECT_EQ(chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1.006f, 0}, {2, 0})}),
                     kChainMatching)
                .sizes(),
            (std::vector<int>{1, 1}));
  // A tolerance below 0.005 counts as 0.005.
  EXPECT_EQ(chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1.004f, 0}, {2, 0})}),
                     kChainMatching, 0.0f, 0.0f)
                .sizes(),
            std::vector<int>{2});
}

TEST(SectionChains, BeziersAndOtherItemsTakePartAsThemselves) {
  auto* curve = newItemOf<BezierItem>();
  // Set by hand to match the lines on either side, since mode 0 does not join items of different
  // types.
  curve->typeCode = 1;
  curve->start = {1, 0};
  curve->control1 = {2, 1};
  curve->control2 = {3, 1};
  curve->end = {4, 0};
  auto* text = newItemOf<TextItem>();
  Chains chains =
      chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), curve, text, testkit::line({5, 0}, {4, 0})}),
               kChainMatching);
  // The text lies between the curve and the last line in the list, yet does not break their run:
  // it comes back as a chain of one.
  ASSERT_EQ(chains.sizes(), (std::vector<int>{3, 1}));
  EXPECT_EQ(chains.item(0, 1)->kind, ItemKind::Bezier);
  EXPECT_FLOAT_EQ(pathStart(*chains.item(0, 2)).x, 4.0f);  // reversed after the curve
  EXPECT_EQ(chains.item(1, 0)->kind, ItemKind::Text);
  // Callers that chain only the paths of a list they keep copy those.
  Item* kept = testkit::listOf({newItemOf<TextItem>(), testkit::line({0, 0}, {1, 0})});
  // These are copies with their own owner, so the kept list, which never goes to chainsOf, is
  // freed separately below.
  const ItemListPtr paths = copyPathItems(kept);
  EXPECT_EQ(countItems(paths.get()), 1);
  EXPECT_EQ(paths->kind, ItemKind::Line);
  freeItemList(&kept);
}

TEST(SectionChains, ModeFiveStartsOnlyFromBridgedLinesAndDropsTheRest) {
  // Without a bridged line nothing comes back; the list is freed all the
  // same (the leak checker watches).
  EXPECT_EQ(
      chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({1, 0}, {2, 0})}), kChainBridged)
          .head,
      nullptr);

  Item* bridged = testkit::line({5, 0}, {6, 0});
  // The bridges are added before the list is handed over, while the line still belongs to the
  // test.
  EXPECT_NE(setLineCountedBridges(2, 0.5f, bridged), nullptr);
  Chains chains = chainsOf(testkit::listOf({testkit::line({0, 0}, {1, 0}), testkit::line({4, 0}, {5, 0}),
                                            bridged, testkit::line({6, 0}, {7, 0})}),
                           kChainBridged);
  // The bridged line is the seed, and its unbridged neighbours join on both sides. The chain
  // therefore starts at x = 4, before the seed's own start at 5. The line from 0 to 1 touches none
  // of them and is dropped.
  ASSERT_EQ(chains.sizes(), std::vector<int>{3});
  EXPECT_FLOAT_EQ(pathStart(*chains.item(0, 0)).x, 4.0f);
  EXPECT_EQ(collectSectionChains(nullptr, nullptr, kChainMatching, 0.0f, engine::kPointTolerance), nullptr);
}

TEST(SectionChains, InALargeListItemsWithTheSameNumberJoinButNoItemJoinsItself) {
  // 600 separate two-line runs, every line numbered alike, and a full
  // circle whose end is its own start.
  Item* items = nullptr;
  // The rows lie 1 apart, far beyond the tolerance, so a line can only join its partner in the
  // same row.
  for (int i = 0; i < 600; ++i) {
    const float y = float(i);
    for (LineItem* l : {testkit::line({0, y}, {1, y}), testkit::line({1, y}, {2, y})}) {
      // With equal numbers, a search that told an item from its neighbours by number would skip
      // the partner and leave 1200 single lines.
      l->number = 100;
      appendItem(&items, l);
    }
  }
  // Made as a line of no length and then turned into a circle by hand. Centre (9, 0) and radius 1
  // put its start and end at (10, 0), clear of the rows. Type and number equal those of the lines,
  // so nothing but being the same item keeps it from joining itself.
  LineItem* circle = makeLine({10, 0}, {10, 0});
  circle->geometry.radius = 1.0f;
  circle->geometry.centre = {9, 0};
  circle->geometry.sweep = 6.2831853f;
  circle->geometry.length = 6.2831853f;
  circle->typeCode = 1;
  circle->number = 100;
  appendItem(&items, circle);
  Chains chains = chainsOf(items, kChainMatching);
  // Round brackets here: 600 elements of value 2. The circle was appended last, so its chain of
  // one comes last.
  std::vector<int> expected(600, 2);
  expected.push_back(1);
  EXPECT_EQ(chains.sizes(), expected);
}

TEST(SectionChains, UserLineTypesAreSideDependentByTheirStyle) {
  testing::TreeWorkspace t;
  testkit::setLineTypeCount(&t.workspace, 2);
  // The two types get codes 41 and 42 and differ in nothing else but the last member set, so that
  // member alone decides whether a line may be reversed.
  for (const auto& [n, member] : {std::pair{1, "SIDBEV"}, std::pair{2, "WAVE"}}) {
    ASSERT_TRUE(testkit::setLineTypeMember(&t.workspace, n, "TCODE", float(40 + n)));
    ASSERT_TRUE(testkit::setLineTypeMember(&t.workspace, n, "GENTP", 1.0f));
    ASSERT_TRUE(testkit::setLineTypeMember(&t.workspace, n, "WIDTH", 2.0f));
    ASSERT_TRUE(testkit::setLineTypeMember(&t.workspace, n, member, 1.0f));
  }
  // Called once all members are in place, so that the lookups below find both types.
  loadLineTypeTable(&t.workspace);
  ASSERT_NE(findLineType(&t.workspace, 41), nullptr);
  ASSERT_EQ(findLineType(&t.workspace, 41)->kind, LineTypeKind::SideBevel);
  EXPECT_TRUE(isSideDependentLineType(&t.workspace, 41));
  EXPECT_FALSE(isSideDependentLineType(&t.workspace, 42));  // a wave
  EXPECT_FALSE(isSideDependentLineType(&t.workspace, 45));  // not in the table
  EXPECT_FALSE(isSideDependentLineType(nullptr, 41));       // no table to ask
  // Some codes need no table: 270 here, and 268 in the bevel check of the first test, are
  // side-dependent without a workspace, while 269 is not.
  EXPECT_TRUE(isSideDependentLineType(nullptr, 270));
  EXPECT_FALSE(isSideDependentLineType(nullptr, 269));
  // The workspace has to be passed here, as type 41 counts as side-dependent only through its
  // table. The same three lines stay apart as type 41 and form one chain as type 42.
  EXPECT_EQ(
      chainsOf(middleBackwards(41), kChainMatching, 0.0f, engine::kPointTolerance, &t.workspace).sizes(),
      (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(
      chainsOf(middleBackwards(42), kChainMatching, 0.0f, engine::kPointTolerance, &t.workspace).sizes(),
      std::vector<int>{3});
}

}  // namespace section_chains_test
}  // namespace
}  // namespace engine
