// A section's anchor points and the chain of lines joined from a point.
#include <gtest/gtest.h>

#include <vector>

#include "engine/context/current_context.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/section_names.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace section_anchor_chain_test {

// Small section trees are built to check which point a section gives as its anchor and how
// touching lines are gathered into a chain. The struct keeps its workspace the current one for as
// long as a test runs, and its helpers make the cursors and numbered lines that the queries work
// on. The chain queries hand back new lists which the caller owns.
struct ChainTree : testing::TreeWorkspace {
  CurrentContextScope scope{&workspace, nullptr};
  SectionCursor at(ItemTreeNode* section) {
    SectionCursor c;
    c.workspace = &workspace;
    c.section = section;
    return c;
  }
  void line(ItemTreeNode* section, int16_t n, Point2D p, Point2D q) {
    LineItem* l = makeLine(p, q);
    l->number = n;
    add(l, section);
  }
};

TEST(SectionAnchor, ImageFrameOrTheSectionsOwnBox) {
  ChainTree t;
  ItemTreeNode* part = t.addSection("PART", 100);
  t.line(part, 100, {0, 0}, {10, 4});
  // The box is 0..10 by 0..4: code 4 gives its centre (5,2), code 8 its lower right corner (10,0),
  // and code 0 further down the upper left.
  testkit::expectNear(sectionAnchorPoint(t.at(part), 4), {5, 2}, testkit::kComputedTolerance);
  testkit::expectNear(sectionAnchorPoint(t.at(part), 8), {10, 0}, testkit::kComputedTolerance);
  // An image frame inside gives the frame instead.
  ItemTreeNode* frame = t.addSection("FRAME", 200, part);
  // The class alone turns this sub-section into an image frame.
  frame->record->sectionClass = kClassImageFrame;
  t.line(frame, 100, {2, 1}, {4, 3});
  testkit::expectNear(sectionAnchorPoint(t.at(part), 0), {2, 3}, testkit::kComputedTolerance);
  testkit::expectNear(sectionAnchorPoint(t.at(part), 8), {4, 1}, testkit::kComputedTolerance);
}

TEST(ConnectedChain, LinesJoinedFromAPoint) {
  ChainTree t;
  ItemTreeNode* run = t.addSection("RUN", 100);
  // The numbers run against the path: 100 starts where 200 ends, so the chain has to be found by
  // touching ends, not by item order.
  t.line(run, 100, {5, 0}, {5, 5});
  t.line(run, 200, {0, 0}, {5, 0});
  t.line(run, 300, {0, 5}, {5, 5});  // runs against the chain: taken reversed
  ItemListPtr chain(collectConnectedChain({0, 0}, t.at(run)));
  ASSERT_EQ(countItems(chain.get()), 3);
  std::vector<Point2D> ends;
  for (const Item* i = chain.get(); i; i = i->next) ends.push_back(curveItemEnd(*i));
  testkit::expectNear(ends[0], {5, 0}, testkit::kComputedTolerance);
  testkit::expectNear(ends[1], {5, 5}, testkit::kComputedTolerance);
  testkit::expectNear(ends[2], {0, 5}, testkit::kComputedTolerance);
  // A line the chain does not reach leaves nothing.
  t.line(run, 400, {20, 20}, {30, 20});
  // One unreached line voids the whole result, although the other three still join.
  EXPECT_EQ(collectConnectedChain({0, 0}, t.at(run)), nullptr);

  ItemTreeNode* open = t.addSection("OPEN", 200);
  t.line(open, 100, {0, 0}, {5, 0});
  t.line(open, 200, {5, 0}, {5, 5});
  Item* atFirst = nullptr;
  Item* atLast = nullptr;
  ItemListPtr ends2(collectChainAndEnds({0, 0}, t.at(open), &atFirst, &atLast));
  // Both end lists also belong to the caller, and are wrapped before an assertion can leave the
  // test.
  ItemListPtr first(atFirst);
  ItemListPtr last(atLast);
  ASSERT_EQ(countItems(ends2.get()), 2);
  EXPECT_EQ(countItems(atFirst), 1);
  EXPECT_EQ(countItems(atLast), 1);
  testkit::expectNear(curveItemEnd(*atLast), {5, 5}, testkit::kComputedTolerance);
}

}  // namespace section_anchor_chain_test
}  // namespace
}  // namespace engine
