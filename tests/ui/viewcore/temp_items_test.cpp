// The temporary-item keeper: lists by kind and key, and the partial redraws
// that adding and clearing them send to all views.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/view.h"
#include "frontend/hint_entries.h"
#include "testkit/expect_geometry.h"
#include "tests/ui/viewcore/keeper_view.h"

namespace {
namespace temp_items_test {

// SetItems is handed the raw chains and nothing here frees them, so the view's keeper owns them
// from then on. Two keys of one kind live side by side, and clearing the kind takes both without
// naming a key.
TEST(TempItemKeeper, KeyedListsAreFoundByKeyAndClearedInOneUpdate) {
  KeeperView view;
  engine::Item* selectList = lineChain(2);
  engine::Item* otherList = lineChain(1);
  view.SetItems(14, selectList, 0x8000);
  view.SetItems(14, otherList, 5);
  EXPECT_EQ(view.GetItems(14, 0x8000), selectList);
  EXPECT_EQ(view.GetItems(14, 5), otherList);
  // A key that was never set gives null, not the list of some other key of the same kind.
  EXPECT_EQ(view.GetItems(14, 7), nullptr);
  ASSERT_NE(view.GetColouredLists2(14), nullptr);
  EXPECT_EQ(view.GetColouredLists2(14)->key, 5);  // new keys go to the head
  EXPECT_EQ(view.GetColouredLists(14), nullptr);  // kind 15 only
  EXPECT_EQ(view.GetColouredLists2(15), nullptr);  // kind 14 only
  // Setting a list redraws nothing by itself; up to here only lookups and two SetItems calls have
  // run.
  EXPECT_EQ(view.updates, 0);

  view.ClearItems(14);
  ASSERT_EQ(view.updates, 1);
  // The two chains hold 2 and 1 items, and their boxes are gathered into one update: 2 + 1 = 3.
  EXPECT_EQ(view.sent[0].boxes.size(), 3u);  // every item of both lists
  EXPECT_EQ(view.GetColouredLists2(14), nullptr);
  EXPECT_EQ(view.GetItems(14, 0x8000), nullptr);
}

// A refused list is not taken over, which is why the test keeps it in an ItemListPtr and can offer
// the same list three times. If one of these kinds were stored, the list would have two owners.
TEST(TempItemKeeper, SetItemsIgnoresKindsWithoutSlot) {
  KeeperView view;
  engine::ItemListPtr list(lineChain(1));
  // Kind 5 lies inside the range of kinds but has no list of its own, while -1 and 16 lie just
  // outside 0 to 15.
  for (int kind : {5, -1, 16}) {
    view.SetItems(kind, list.get(), 0);
    EXPECT_EQ(view.GetItems(kind, 0), nullptr) << "kind " << kind;
  }
}

// Both calls pass the same chain, which works only because AddItems copies: linking the caller's
// items in twice would tie the chain to itself. The second update is the telling one, since by
// then the list already holds items that may or may not be redrawn.
TEST(TempItemKeeper, AddingToKind12CopiesAndRedrawsWhatWasAdded) {
  struct Case {
    const char* what;
    int single;
    int expectedItems;  // in the kind-12 list after the second call
    size_t expectedBoxes;  // in the second update
  };
  // With the single flag each call adds one item, so two calls leave 2 items and the second update
  // has 1 box. Without it each call adds the chain of 3, so the list holds 6, and the second
  // update covers all 6, the 3 older ones too.
  const Case cases[] = {
      {"single flag: only the first item, only the new item redrawn", 1, 2, 1},
      {"whole chain: every item, the whole list redrawn", 0, 6, 6},
  };
  for (const Case& c : cases) {
    KeeperView view;
    engine::ItemListPtr given(lineChain(3));
    view.AddItems(12, given.get(), c.single, 0);
    view.AddItems(12, given.get(), c.single, 0);
    engine::Item* kept = view.GetItems(12, 0);
    EXPECT_EQ(engine::countItems(kept), c.expectedItems) << c.what;
    EXPECT_NE(kept, given.get()) << c.what;  // copies, the caller keeps its items
    ASSERT_EQ(view.updates, 2) << c.what;
    EXPECT_EQ(view.sent[1].boxes.size(), c.expectedBoxes) << c.what;
  }
}

// The single flag is set for kind 15, yet both items are copied on each call: 2 + 2 = 4 under key
// 3. The flag shortens the chain for kind 12 but not for a keyed list.
TEST(TempItemKeeper, AddingToKeyedListsAppendsCopiesWithoutRedraw) {
  KeeperView view;
  engine::ItemListPtr given(lineChain(2));
  view.AddItems(15, given.get(), 1, 3);
  view.AddItems(15, given.get(), 1, 3);
  view.AddItems(7, given.get(), 0, 0);  // only kinds 12, 14 and 15
  // A null chain must not leave an empty entry behind; the check on the head of the kind 14 lists
  // below would see one.
  view.AddItems(14, nullptr, 0, 0);
  EXPECT_EQ(engine::countItems(view.GetItems(15, 3)), 4);
  EXPECT_EQ(view.GetItems(7, 0), nullptr);
  EXPECT_EQ(view.GetColouredLists2(14), nullptr);
  EXPECT_EQ(view.updates, 0);
}

// The area matrix turns and scales by 2, but the expected box stays upright and keeps the plain
// mark size around the point: neither the turn nor the scale goes into it.
TEST(TempItemKeeper, MarkedPointRedrawsOneSquareOfTheMarkSize) {
  KeeperView view;
  engine::DeviceArea& area = view.area();
  area.m11 = 0.0f, area.m12 = 2.0f, area.m21 = -2.0f, area.m22 = 0.0f;  // a quarter turn at scale 2
  view.AddPoint(0, CCoord(10, 20), 0);
  ASSERT_EQ(view.updates, 1);
  ASSERT_EQ(view.sent[0].boxes.size(), 1u);
  // A view without a plot context marks with 1.6 times the fixed symbol size.
  const float half = engine::engineMarkSize(nullptr) / 2.0f;
  // 1.6 * 2.6 = 4.16, so half is 2.08 and the box runs from 7.92 to 12.08 in x and from 17.92 to
  // 22.08 in y.
  EXPECT_NEAR(engine::engineMarkSize(nullptr), 1.6f * 2.6f, testkit::kRoundingTolerance);
  const engine::BoundingBox& box = view.sent[0].boxes[0];
  EXPECT_NEAR(box.xmin, 10 - half, testkit::kRoundingTolerance);
  EXPECT_NEAR(box.xmax, 10 + half, testkit::kRoundingTolerance);
  EXPECT_NEAR(box.ymin, 20 - half, testkit::kRoundingTolerance);
  EXPECT_NEAR(box.ymax, 20 + half, testkit::kRoundingTolerance);
  EXPECT_EQ(view.GetPoints(0)->size(), 1u);
}

// The points go in through the keeper itself, not through the view. Key 4 comes twice and its
// second point joins the existing group, giving 2 points there and 1 under key 9. Groups stay in
// the order their keys first came, unlike the keyed item lists, where a new key goes to the head.
TEST(TempItemKeeper, PointGroupsKeepTheirKeysInOrderWithoutRedraw) {
  KeeperView view;
  view.keeper.AddPoint(1, CCoord(1, 1), 4);
  view.keeper.AddPoint(1, CCoord(2, 2), 9);
  view.keeper.AddPoint(1, CCoord(3, 3), 4);
  view.keeper.AddPoint(2, CCoord(3, 3), 4);  // no such group
  const PointGroup* first = view.GetPointGroups(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->key, 4);
  EXPECT_EQ(first->points.size(), 2u);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->key, 9);
  EXPECT_EQ(view.keeper.GetPoints(1, 9)->size(), 1u);
  EXPECT_EQ(view.GetPoints(1), nullptr);  // the view asks for key 0: none here
  EXPECT_EQ(view.GetPointGroups(0), nullptr);
  EXPECT_EQ(view.updates, 0);
}

TEST(TempItemKeeper, ClearingMarkedPointsSendsOneUpdatePerMark) {
  KeeperView view;
  for (int i = 0; i < 3; ++i) view.keeper.AddPoint(0, CCoord(i, i), 0);
  // What was sent while the marks were added is dropped, so the counts below belong to ClearPoints
  // alone.
  view.sent.clear();
  view.updates = 0;
  view.ClearPoints(0, nullptr);
  ASSERT_EQ(view.updates, 3);
  for (const SentHint& s : view.sent) {
    EXPECT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.pointMarks, 0u);  // the marks left the keeper before the first update
  }
  // The sum of both edges is twice the middle, whatever the mark size: 2 * 2 = 4. It also shows
  // that the marks are sent in the order they were added.
  EXPECT_NEAR(view.sent[2].boxes[0].xmin + view.sent[2].boxes[0].xmax, 4.0f,
              testkit::kRoundingTolerance);  // the last mark, (2, 2)
  // With no marks left a second call sends nothing, so the count stays at 3.
  view.ClearPoints(0, nullptr);
  EXPECT_EQ(view.updates, 3);
}

// When the caller passes a hint, the boxes of the two points, one from each group, are collected
// there and sending it is left to the caller. The groups are gone from the keeper all the same.
TEST(TempItemKeeper, ClearingPointGroupsAddsToTheGivenHintOnly) {
  KeeperView view;
  view.keeper.AddPoint(1, CCoord(1, 1), 4);
  view.keeper.AddPoint(1, CCoord(2, 2), 9);
  CQNPlotHint hint(&view);
  view.ClearPoints(1, &hint);
  EXPECT_EQ(view.GetPointGroups(1), nullptr);
  EXPECT_EQ(hint.GetData()->boxes.size(), 2u);
  EXPECT_EQ(view.updates, 0);
}

// Kind 5 has no list, but clearing it empties the whole range 0 to 7 with one update. The view
// must still find the items while it handles that update, so freeing comes last.
TEST(TempItemKeeper, ClearingKind5SendsItsHintBeforeFreeingKinds0To7) {
  KeeperView view;
  for (int kind : {0, 6, 7}) view.SetItems(kind, lineChain(1), 0);
  view.ClearItems(5);
  ASSERT_EQ(view.updates, 1);
  EXPECT_EQ(view.sent[0].mode, 10);
  EXPECT_TRUE(view.sent[0].kinds0To7Present);
  for (int kind : {0, 6, 7}) EXPECT_EQ(view.GetItems(kind, 0), nullptr) << kind;
}

TEST(TempItemKeeper, ClearingAKindUpdatesOnlyWhenSomethingWent) {
  struct Case {
    const char* what;
    int kind;
    bool withList;
    int markKind;  // a mark of the view's own of this kind, -1 none
    int expectedUpdates;
    size_t expectedBoxes;
  };
  // A list and a fitting mark share one update, so kind 1 with both gives 1 + 1 = 2 boxes. A mark
  // counts only for kinds 0 and 1 and only when its number equals the kind: kind 2 with a mark
  // numbered 2 still sends just the box of its list.
  const Case cases[] = {
      {"empty kind 2 sends nothing", 2, false, -1, 0, 0},
      {"kind 2 with a list", 2, true, -1, 1, 1},
      {"empty kind 0 with a mark of kind 0", 0, false, 0, 1, 1},
      {"empty kind 1 with a mark of kind 0 only", 1, false, 0, 0, 0},
      {"kind 1 with a list and a mark of kind 1", 1, true, 1, 1, 2},
      {"kind 2 leaves the marks alone", 2, true, 2, 1, 1},
  };
  for (const Case& c : cases) {
    KeeperView view;
    engine::EngineViewPtr output(engine::newEngineView());
    // The view only borrows the pointer; output keeps ownership of the context and its marks.
    view.plotContext = output.get();
    if (c.markKind >= 0) {
      engine::Item* mark = engine::makeLine({0, 0}, {1, 1});
      // The kind of a mark is carried in the item's number, which ClearItems compares with the
      // kind it clears.
      mark->number = static_cast<int16_t>(c.markKind);
      engine::appendItem(&output->markerItems, mark);
    }
    if (c.withList) view.SetItems(c.kind, lineChain(1), 0);
    view.ClearItems(c.kind);
    EXPECT_EQ(view.updates, c.expectedUpdates) << c.what;
    // Without an update sent is empty, so its first entry may be read only in the other cases.
    if (c.expectedUpdates) {
      EXPECT_EQ(view.sent[0].boxes.size(), c.expectedBoxes) << c.what;
    }
    EXPECT_EQ(view.GetItems(c.kind, 0), nullptr) << c.what;
  }
}

TEST(TempItemKeeper, RemovedOutputMarksWidenTheirBoxesByTheViewScale) {
  engine::EngineViewPtr output(engine::newEngineView());
  output->scale = 2.0f;
  engine::appendItem(&output->markerItems, engine::makeLine({0, 0}, {4, 3}));
  output->markerItems->number = 0;
  engine::HintRecord hint;
  // The mark has number 0 and is still taken with -1, so -1 does not have to match the number.
  EXPECT_TRUE(engine::engineRemoveOutputMarks(output.get(), -1, &hint));
  ASSERT_EQ(hint.boxes.size(), 1u);
  // The fixed width is divided by the scale: 2.03 / 2 = 1.015, plus the point tolerance. The line
  // from (0, 0) to (4, 3) therefore starts at -grow in x and ends at 3 + grow in y.
  const float grow = 2.03f / 2.0f + engine::kPointTolerance;
  EXPECT_NEAR(hint.boxes[0].xmin, -grow, testkit::kRoundingTolerance);
  EXPECT_NEAR(hint.boxes[0].ymax, 3 + grow, testkit::kRoundingTolerance);
  EXPECT_EQ(output->markerItems, nullptr);
  // The result tells whether a mark was removed, so a second call on the empty list gives false.
  EXPECT_FALSE(engine::engineRemoveOutputMarks(output.get(), -1, &hint));
}

TEST(TempItemKeeper, TextsAreFreedByTheKeeper) {
  KeeperView view;
  // The text goes straight into the list behind GetTexts, which owns it through unique_ptr;
  // emptying the list is what frees it.
  view.GetTexts()->push_back(std::make_unique<TempText>(TempText{"A", CCoord(1, 1), 0xFF}));
  view.keeper.ClearTexts();
  EXPECT_TRUE(view.GetTexts()->empty());
}

TEST(TempItemKeeper, ClosingTheViewEmptiesEverythingAndUpdatesOncePerList) {
  KeeperView view;
  for (int kind : {0, 1, 2, 6, 7, 8, 9, 13}) view.SetItems(kind, lineChain(1), 0);
  view.SetItems(15, lineChain(1), 1);
  view.keeper.AddPoint(0, CCoord(1, 1), 0);
  view.keeper.AddPoint(1, CCoord(1, 1), 2);
  view.GetTexts()->push_back(std::make_unique<TempText>());
  // Only the updates of the closing itself are to be counted, not those sent while filling the
  // keeper.
  view.updates = 0;
  view.keeper.ClearAllForViewClose();
  // Kinds 9, 14 (empty chain), 15, 1, 0, 8, 6, 7, 2 and 13: the marked point
  // and the point groups go without a redraw.
  EXPECT_EQ(view.updates, 10);
  // Key 1 is the key of the kind 15 list set above, so the loop looks for that list under its real
  // key.
  for (int kind = 0; kind < 16; ++kind) EXPECT_EQ(view.GetItems(kind, 1), nullptr) << kind;
  EXPECT_TRUE(view.GetPoints(0)->empty());
  EXPECT_EQ(view.GetPointGroups(1), nullptr);
  EXPECT_TRUE(view.GetTexts()->empty());
}

}  // namespace temp_items_test
}  // namespace
