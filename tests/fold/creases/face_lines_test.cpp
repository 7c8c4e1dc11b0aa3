// Face outlines rebuilt into loops, gaps bridged and face groups kept.
#include "fold/creases/face_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace face_lines_test {

using engine::Point2D;

// Signed area by the shoelace sum: positive for a counterclockwise ring, negative for a clockwise
// one. It reads just the end points, so it is exact for straight sides and would ignore the bulge
// of an arc.
double shoelace(const engine::Item* list) {
  double area = 0.0;
  for (const engine::Item* i = list; i; i = i->next) {
    const auto* l = engine::asLine(i);
    // The casts come before the products, so the multiplication is done in double and not rounded
    // to float first.
    area += double(l->geometry.start.x) * l->geometry.end.y - double(l->geometry.end.x) * l->geometry.start.y;
  }
  return area / 2.0;
}

TEST(FaceOutline, GapsAreClosedIntoOneCounterclockwiseLoop) {
  // A 10 x 5 rectangle, clockwise, with a gap of 0.02 and a construction line.
  engine::Item* list = testkit::listOf({testkit::line({0, 0}, {0, 5}), testkit::line({0, 5}, {10, 5}),
                                        testkit::line({10, 5}, {10, 0}), testkit::line({10, 0}, {0.02f, 0}),
                                        testkit::line({3, 1}, {4, 1}, 99)});
  // Takes the address of the list because the rebuilt loop may begin with a different item.
  buildFaceOutline(&list);
  ASSERT_NE(list, nullptr);
  // The input runs clockwise and would sum to about -50, so a result near +50 shows that the loop
  // was turned round as well as closed.
  EXPECT_NEAR(shoelace(list), 50.0, 0.05);
  for (engine::Item* i = list; i; i = i->next) EXPECT_NE(i->typeCode, 99);
  engine::freeItemList(&list);
}

// Whether every item ends where the next starts, the last where the first
// starts.
bool continuousRing(const engine::Item* list) {
  // The last item is compared with the head, which closes the ring. An empty list passes, so
  // callers need another check that there are items.
  for (const engine::Item* i = list; i; i = i->next) {
    const Point2D end = engine::asLine(i)->geometry.end;
    const Point2D next = engine::asLine(i->next ? i->next : list)->geometry.start;
    if (std::hypot(end.x - next.x, end.y - next.y) > engine::kPointTolerance) return false;
  }
  return true;
}

TEST(FaceOutline, LoopsAreJoinedTrimmedAndMerged) {
  // A 10 x 10 square whose bottom is cut in two pieces, and a diamond hole
  // touching its corner (0, 0) from inside: one ring going round the square
  // and then round the hole, area 100 - 2.
  {
    // The square runs counterclockwise for +100 and the hole clockwise: its terms are 0, -2, -2
    // and 0, half of which is -2.
    engine::Item* list = testkit::listOf(
        {testkit::line({0, 0}, {4, 0}), testkit::line({4, 0}, {10, 0}), testkit::line({10, 0}, {10, 10}),
         testkit::line({10, 10}, {0, 10}), testkit::line({0, 10}, {0, 0}), testkit::line({0, 0}, {1, 2}),
         testkit::line({1, 2}, {2, 2}), testkit::line({2, 2}, {2, 1}), testkit::line({2, 1}, {0, 0})});
    buildFaceOutline(&list);
    EXPECT_NEAR(shoelace(list), 100.0 - 2.0, testkit::kChainedTolerance);
    // The area alone would also fit two separate loops in one list; this check shows they form a
    // single run through the shared corner (0, 0).
    EXPECT_TRUE(continuousRing(list));
    EXPECT_EQ(countItems(list), 4 + 4);  // the two bottom pieces merged
    engine::freeItemList(&list);
  }
  // Two separate squares: with largestOnly only the larger stays.
  for (bool largestOnly : {false, true}) {
    engine::Item* list = testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10, 10}),
                                          testkit::line({10, 10}, {0, 10}), testkit::line({0, 10}, {0, 0}),
                                          testkit::line({20, 0}, {22, 0}), testkit::line({22, 0}, {22, 2}),
                                          testkit::line({22, 2}, {20, 2}), testkit::line({20, 2}, {20, 0})});
    buildFaceOutline(&list, largestOnly);
    // The squares measure 10 x 10 and 2 x 2, so both together give 104 and the larger alone gives
    // 100.
    EXPECT_NEAR(shoelace(list), largestOnly ? 100.0 : 104.0, testkit::kChainedTolerance);
    engine::freeItemList(&list);
  }
}

TEST(FaceOutline, NoLoopRaisesFaceout) {
  // Two sides of a rectangle with ends far apart, (10, 5) and (0, 0), so there is no small gap
  // that could be closed.
  engine::Item* list = testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10, 5})});
  try {
    buildFaceOutline(&list);
    ADD_FAILURE() << "an open run made an outline";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "faceout");
  }
  // The list is already null when the fault arrives, so the test has nothing left to free.
  EXPECT_EQ(list, nullptr);
}

// Lines 1 inside the bottom of a 20 x 20 square outline (counterclockwise,
// so its normal points out): the gaps are closed at the lines' offset, a
// gap shorter than 1 along the outline widened to 1.
TEST(BridgeGapsAlongOutline, DetoursFollowTheOutline) {
  // One expected line: its two end points and the type code it should carry.
  struct Piece {
    float x0, y0, x1, y1;
    int16_t type;
  };
  struct Case {
    const char* name;
    int16_t outlineLayer;
    std::vector<engine::LineItem*> lines;
    std::vector<Piece> list;      // the list afterwards
    std::vector<Piece> returned;  // the copies handed back
  };
  // In the first case the gap from 5 to 8 is long enough and is filled as it is. The gap from 12
  // to 12.5 is 0.5 long, so it grows by 0.25 at both ends to run from 11.75 to 12.75, and the
  // lines beside it are shortened to match. In the layer 3 case the bridges carry type 1 in the
  // list but type 7 in the returned copies.
  std::vector<Case> cases = {
      {"two gaps",
       0,
       {testkit::line({1, 1}, {5, 1}), testkit::line({8, 1}, {12, 1}), testkit::line({12.5f, 1}, {19, 1})},
       {{1, 1, 5, 1, 1},
        {5, 1, 8, 1, 7},
        {8, 1, 11.75f, 1, 1},
        {11.75f, 1, 12.75f, 1, 7},
        {12.75f, 1, 19, 1, 1}},
       {{5, 1, 8, 1, 7}, {11.75f, 1, 12.75f, 1, 7}}},
      {"one gap returns nothing",
       0,
       {testkit::line({1, 1}, {5, 1}), testkit::line({8, 1}, {12, 1})},
       {{1, 1, 5, 1, 1}, {5, 1, 8, 1, 7}, {8, 1, 12, 1, 1}},
       {}},
      {"layer 3: straight joins",
       3,
       {testkit::line({1, 1}, {5, 1}), testkit::line({8, 2}, {12, 2}), testkit::line({13, 3}, {19, 3})},
       {{1, 1, 5, 1, 1}, {5, 1, 8, 2, 1}, {8, 2, 12, 2, 1}, {12, 2, 13, 3, 1}, {13, 3, 19, 3, 1}},
       {{5, 1, 8, 2, 7}, {12, 2, 13, 3, 7}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Item* outline =
        testkit::listOf({testkit::line({0, 0}, {20, 0}), testkit::line({20, 0}, {20, 20}),
                         testkit::line({20, 20}, {0, 20}), testkit::line({0, 20}, {0, 0})});
    // The layer is set on the first outline item alone, and that is enough to switch to straight
    // joins.
    outline->pen = c.outlineLayer;
    engine::Item* list = testkit::listOf(c.lines);
    // The 7 is the type given to the bridges. The result owns its copies and frees them by itself,
    // while list and outline are freed by hand below.
    const engine::ItemListPtr returned = bridgeGapsAlongOutline(list, outline, 7);
    auto expectPieces = [](const engine::Item* items, const std::vector<Piece>& want) {
      size_t k = 0;
      for (const engine::Item* i = items; i; i = i->next, ++k) {
        // Ends the lambda before want is read past its end when there are too many items; the
        // count after the loop catches too few.
        ASSERT_LT(k, want.size());
        const engine::SegmentGeom& g = engine::asLine(i)->geometry;
        EXPECT_NEAR(g.start.x, want[k].x0, engine::kPointToleranceD) << k;
        EXPECT_NEAR(g.start.y, want[k].y0, engine::kPointToleranceD) << k;
        EXPECT_NEAR(g.end.x, want[k].x1, engine::kPointToleranceD) << k;
        EXPECT_NEAR(g.end.y, want[k].y1, engine::kPointToleranceD) << k;
        EXPECT_EQ(i->typeCode, want[k].type) << k;
      }
      EXPECT_EQ(k, want.size());
    };
    expectPieces(list, c.list);
    expectPieces(returned.get(), c.returned);
    engine::freeItemList(&list);
    engine::freeItemList(&outline);
  }
}

TEST(BridgeItemGaps, BridgeTypeFollowsTheLinesItJoins) {
  // The type of the second line and the type expected of the bridge; the first line has the kit's
  // default type in both cases.
  struct Case {
    int16_t second;
    int16_t bridge;
  };
  for (Case c : {Case{1, 105}, Case{2, 102}}) {
    engine::Item* list =
        testkit::listOf({testkit::line({0, 0}, {5, 0}), testkit::line({5, 1}, {5, 6}, c.second)});
    bridgeItemGaps(list);
    // With exactly three items, the one after the head must be the bridge, so the checks below
    // look at the right line.
    ASSERT_EQ(engine::countItems(list), 3);
    const auto* bridge = engine::asLine(list->next);
    EXPECT_EQ(bridge->typeCode, c.bridge);
    // The bridge spans from (5, 0) to (5, 1), hence a length of 1.
    EXPECT_NEAR(bridge->geometry.length, 1.0f, testkit::kRoundingTolerance);
    engine::freeItemList(&list);
  }
}

TEST(BridgeItemGaps, AGapMeetingASideIsBridgedSquareToIt) {
  // The second line passes 1 below the first's end: the bridge drops onto it.
  engine::Item* list = testkit::listOf({testkit::line({0, 0}, {5, 0}), testkit::line({3, -1}, {9, -1})});
  bridgeItemGaps(list);
  const auto* bridge = engine::asLine(list->next);
  // The second line starts at (3, -1), so joining end to start would give a slanted bridge.
  // Dropping square from (5, 0) meets the line at (5, -1) instead.
  EXPECT_NEAR(bridge->geometry.start.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(bridge->geometry.end.x, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(bridge->geometry.end.y, -1.0f, testkit::kRoundingTolerance);
  engine::freeItemList(&list);
}

TEST(FaceGroups, AVNotchFoldSeparatesGroupsAndTheSmallerGoes) {
  SceneDesign* design = newDesign3D();
  // Three rectangles in a row sharing their sides at x = 10 and x = 12, with areas of 100, 20 and
  // 20.
  std::vector<engine::Item*> outlines = {
      testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10, 10}),
                       testkit::line({10, 10}, {0, 10}), testkit::line({0, 10}, {0, 0})}),
      testkit::listOf({testkit::line({10, 0}, {12, 0}), testkit::line({12, 0}, {12, 10}),
                       testkit::line({12, 10}, {10, 10}), testkit::line({10, 10}, {10, 0})}),
      testkit::listOf({testkit::line({12, 0}, {14, 0}), testkit::line({14, 0}, {14, 10}),
                       testkit::line({14, 10}, {12, 10}), testkit::line({12, 10}, {12, 0})})};
  std::vector<Face*> faces;
  for (engine::Item* o : outlines) {
    faces.push_back(testing::appendNewFace(&design->faces));
    faces.back()->outline = o;
  }
  // 0 -v-notch- 1 -plain- 2: groups {0} (100) and {1, 2} (40).
  Fold* notch = newFold();
  notch->face1 = faces[0];
  notch->face2 = faces[1];
  notch->vNotch = 1;
  Fold* plain = newFold();
  plain->face1 = faces[1];
  plain->face2 = faces[2];
  // The fold to be kept comes first in the list, so dropping the other one must also clear its
  // nextFold.
  notch->nextFold = plain;
  design->folds = notch;
  keepLargestFaceGroup(design);
  EXPECT_EQ(design->faces, faces[0]);
  EXPECT_EQ(design->faces->nextFace, nullptr);
  EXPECT_EQ(design->faceCount, 1);
  // The checks after this read through notch, so the test stops here if the fold did not survive.
  ASSERT_EQ(design->folds, notch);
  // The notch fold stays because one of its faces stays, but its link to the dropped face has to
  // be cleared. The plain fold lost both faces and goes.
  EXPECT_EQ(notch->face2, nullptr);
  EXPECT_EQ(notch->nextFold, nullptr);
  EXPECT_EQ(design->foldCount, 1);
  // The vector still points to the outlines of the dropped faces too, so the test frees the three
  // through it.
  for (engine::Item* o : outlines) engine::freeItemList(&o);
  freeDesignList(design, kFreeDesignsOnly);
}

}  // namespace face_lines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_lines_test {

TEST(CloseListGaps, StretchesTheShorterItemAndReportsWideGaps) {
  // Builds a 10 x 10 square whose last side starts gap below the corner (0, 10), leaving one
  // opening between the third and fourth sides.
  auto square = [](float gap) {
    return testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10, 10}),
                            testkit::line({10, 10}, {0, 10}), testkit::line({0, 10 - gap}, {0, 0})});
  };
  engine::Item* closed = square(0.0f);
  // The result counts the gaps left open, so a square that already closes gives 0 and its corner
  // stays exactly where it was.
  EXPECT_EQ(closeListGaps(closed, 0.025f), 0);
  EXPECT_EQ(engine::asLine(closed->next->next)->geometry.end.y, 10.0f);
  engine::freeItemList(&closed);

  engine::Item* wide = square(0.03f);
  // A gap of 0.03 is over the limit of 0.025: it is reported, and the start at 9.97 is not moved.
  EXPECT_EQ(closeListGaps(wide, 0.025f), 1);
  EXPECT_NEAR(engine::asLine(wide->next->next->next)->geometry.start.y, 9.97f, testkit::kRoundingTolerance);
  engine::freeItemList(&wide);

  // The last side (9.98 long) is shorter than the one before: its start moves.
  engine::Item* narrow = square(0.02f);
  EXPECT_EQ(closeListGaps(narrow, 0.025f), 0);
  const auto* last = engine::asLine(narrow->next->next->next);
  EXPECT_NEAR(last->geometry.start.y, 10.0f, 1e-6);
  // The stored length must follow the moved start, from 9.98 to 10; moving the point alone would
  // leave the two in disagreement.
  EXPECT_NEAR(last->geometry.length, 10.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(engine::asLine(narrow->next->next)->geometry.end.x, 0.0f);
  engine::freeItemList(&narrow);
}

}  // namespace face_lines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_lines_test {

TEST(SublistBetweenPoints, RunsForwardRoundTheEnd) {
  engine::Item* square = testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10, 10}),
                                          testkit::line({10, 10}, {0, 10}), testkit::line({0, 10}, {0, 0})});
  // From the third side to the first: third, fourth and first pieces.
  engine::ItemListPtr part = sublistBetweenPoints(square, {5, 10}, {5, 0});
  // The run starts halfway along the third side, takes the whole fourth side and ends halfway
  // along the first, so the lengths are 5, 10 and 5.
  ASSERT_EQ(engine::countItems(part.get()), 3);
  const auto* a = engine::asLine(part.get());
  const auto* b = engine::asLine(part->next);
  const auto* c = engine::asLine(part->next->next);
  EXPECT_NEAR(a->geometry.start.x, 5.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(a->geometry.end.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(b->geometry.length, 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(c->geometry.start.x, 0.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(c->geometry.end.x, 5.0f, testkit::kRoundingTolerance);
  // Forward within the list.
  part = sublistBetweenPoints(square, {10, 2}, {4, 10});
  // From (10, 2) up to the corner is 8, and from there back to x = 4 is 6. The end lies after the
  // start in the list, so there is no wrap.
  ASSERT_EQ(engine::countItems(part.get()), 2);
  EXPECT_NEAR(engine::asLine(part.get())->geometry.length, 8.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::asLine(part->next)->geometry.length, 6.0f, testkit::kRoundingTolerance);
  // part still holds its pieces when the square is freed and releases them later, so they have to
  // be copies and not items of the square.
  engine::freeItemList(&square);
}

TEST(ChainLoops, ChainsMoveOrCopyIntoLoops) {
  engine::Chain* first = engine::newChain();
  // Two pieces of one straight line, so that merging shows in the item count.
  first->items = testkit::listOf({testkit::line({0, 0}, {5, 0}), testkit::line({5, 0}, {10, 0})});
  first->next = engine::newChain();  // empty
  engine::Loop* copies = copyChainsToLoops(first);
  ASSERT_NE(copies, nullptr);
  // The empty second chain gives no loop when copying.
  EXPECT_EQ(copies->next, nullptr);
  EXPECT_EQ(engine::countItems(copies->items), 1);  // merged into one line
  engine::freeLoopList(&copies);
  // The merge happened in the copies; the chain still has its two pieces for the move below.
  EXPECT_EQ(engine::countItems(first->items), 2);

  // With false the two pieces stay unmerged. Unlike the copy, the move turns the empty chain into
  // an empty loop, which dropEmptyLoops then removes.
  engine::Loop* moved = moveChainsIntoLoops(first, false);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(engine::countItems(moved->items), 2);
  ASSERT_NE(moved->next, nullptr);
  EXPECT_EQ(moved->next->items, nullptr);
  dropEmptyLoops(&moved);
  EXPECT_EQ(moved->next, nullptr);
  engine::freeLoopList(&moved);
}

}  // namespace face_lines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_lines_test {

// A 20 x 10 outline with a diamond lobe pinched off at (10, 0); the lobe's
// diagonals are `size` and 2 x size.
engine::Item* pinchedOutline(float size) {
  // A lobe side is h times the root of 2, so the way round is size x 4 x 0.7071: about 11.3 for
  // size 4. The point (10, 0) is passed twice, and that is the pinch. The list has nine items,
  // four of them the lobe.
  const float h = size / 2.0f;
  return testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10 + h, -h}),
                          testkit::line({10 + h, -h}, {10 + 2 * h, 0}),
                          testkit::line({10 + 2 * h, 0}, {10 + h, h}), testkit::line({10 + h, h}, {10, 0}),
                          testkit::line({10, 0}, {20, 0}), testkit::line({20, 0}, {20, 10}),
                          testkit::line({20, 10}, {0, 10}), testkit::line({0, 10}, {0, 0})});
}

TEST(CutPinchedLoops, LobesAreCutOffOrKept) {
  engine::Item* list = pinchedOutline(4.0f);
  // The lobe comes back as a loop of its own, owned by the caller, and its items leave the list.
  engine::Loop* loops = cutPinchedLoops(&list, false, true);
  ASSERT_NE(loops, nullptr);
  EXPECT_EQ(engine::countItems(loops->items), 4);
  EXPECT_EQ(loops->next, nullptr);
  // Nine items less the lobe's four. The bottom stays in two pieces meeting at (10, 0), so cutting
  // does not merge them.
  EXPECT_EQ(engine::countItems(list), 5);
  engine::freeLoopList(&loops);
  engine::freeItemList(&list);

  // Without the keep flag the lobe stays.
  list = pinchedOutline(4.0f);
  // Null means nothing was cut off, and the list keeps its nine items.
  EXPECT_EQ(cutPinchedLoops(&list, false, false), nullptr);
  EXPECT_EQ(engine::countItems(list), 9);
  engine::freeItemList(&list);

  // A lobe 0.15 round is too short to count as a return.
  list = pinchedOutline(0.15f / (4.0f * 0.7071068f));
  // The size passed is 0.15 divided by 4 x 0.7071, about 0.053, which makes the way round the lobe
  // exactly the 0.15 wanted.
  EXPECT_EQ(cutPinchedLoops(&list, false, true), nullptr);
  EXPECT_EQ(engine::countItems(list), 9);
  engine::freeItemList(&list);
}

}  // namespace face_lines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_lines_test {

TEST(InsideLines, LinesAlongTheOutlineGoAndLinesOnLoopsMarkThem) {
  engine::Item* outline = testkit::listOf({testkit::line({0, 0}, {10, 0}), testkit::line({10, 0}, {10, 10}),
                                           testkit::line({10, 10}, {0, 10}), testkit::line({0, 10}, {0, 0})});
  SceneDesign* design = newDesign3D();
  design->caliper = 0.5f;  // limit 0.15
  // Parallel at 0.1: goes; parallel at 0.2: stays; across at 0.1: stays.
  engine::Item* inside =
      testkit::listOf({testkit::line({2, 0.1f}, {8, 0.1f}), testkit::line({2, 0.2f}, {8, 0.2f}),
                       testkit::line({5, 0.1f}, {5, 4})});
  // The result tells whether something was dropped: true here for the line at 0.1, and false on
  // the second call, when the two remaining lines both stay.
  EXPECT_TRUE(dropLinesAlongOutline(design, outline, &inside));
  EXPECT_EQ(engine::countItems(inside), 2);
  EXPECT_FALSE(dropLinesAlongOutline(design, outline, &inside));
  engine::freeItemList(&inside);

  engine::Loop* loop = engine::newLoop();
  // The loop takes over the outline, so freeing the loop list at the end frees these items and the
  // outline must not be freed separately.
  loop->items = outline;
  outline->next->typeCode = 2;  // a crease keeps its type
  outline->next->next->typeCode = 5;
  engine::Item* onLoop =
      testkit::listOf({testkit::line({10, 3}, {10, 6}, 4), testkit::line({3, 10}, {6, 10}, 4),
                       testkit::line({3, 5}, {6, 5}, 4)});
  // The first line lies on the side x = 10 and the second on the side y = 10, so both go. The
  // third crosses the middle of the square and stays.
  EXPECT_TRUE(dropItemsOnLoops(loop, &onLoop));
  EXPECT_EQ(engine::countItems(onLoop), 1);
  EXPECT_EQ(outline->next->typeCode, 2);
  // The side touched by a dropped line goes from type 5 to 1, while the crease of type 2 above was
  // touched as well and kept its type.
  EXPECT_EQ(outline->next->next->typeCode, 1);
  engine::freeItemList(&onLoop);
  engine::freeLoopList(&loop);
  freeDesignList(design, kFreeDesignsOnly);
}

}  // namespace face_lines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_lines_test {

// Copies of the tree's items in number order.
std::vector<engine::SegmentGeom> treeLines(engine::ItemTreeNode* tree) {
  // The tree hands out copies, so their geometry is taken by value and the copies are freed here;
  // the tree itself remains the caller's to free.
  engine::Item* items = nullptr;
  engine::Item* tail = nullptr;
  engine::collectPathItemCopies(tree, &items, &tail);
  std::vector<engine::SegmentGeom> out;
  for (engine::Item* i = items; i; i = i->next) out.push_back(engine::asLine(i)->geometry);
  engine::freeItemList(&items);
  return out;
}

TEST(FaceLineTree, FlatArcsSplitCircleHalvedCutsSnappedOntoCreaseEnds) {
  engine::testing::TreeWorkspace ws;
  // A crease along y = 0 from 0 to 10, a cut of 2 ending 0.01 short of its
  // start and one of 0.8 ending 0.01 short of its end; a line type not
  // bounding faces (7).
  ws.add(testkit::line({0, 0}, {10, 0}, 2));
  ws.add(testkit::line({-2, 0.01f}, {0, 0.01f}));
  ws.add(testkit::line({10.8f, 0.01f}, {10, 0.01f}));
  ws.add(testkit::line({0, 5}, {4, 5}, 7));
  // A crease arc of radius 150 and length 20, and a full circle of cut.
  engine::LineItem* arc = engine::makeLine({0, 0}, {0, 0});
  // Angle is length over radius: 20 / 150 is about 0.133 rad. The arc starts straight below its
  // centre (100, 150), which gives the sine and cosine form of the end point.
  const float sweep = 20.0f / 150.0f;
  arc->geometry = engine::SegmentGeom{20.0f, 150.0f, {100, 0}, {100 + 150 * std::sin(sweep), 150 - 150 * std::cos(sweep)},
                                      {100, 150}, sweep};
  arc->typeCode = 2;
  ws.add(arc);
  ws.add(engine::makeCircle({50, 50}, 4.0f, 1));
  engine::SectionCursor section;
  engine::setSectionCursor(&ws.workspace, ws.root(), &section);
  // With false the creases are taken in along with the cuts; the same section is read again with
  // true further down.
  engine::ItemTreeNode* tree = buildFaceLineTree(&ws.workspace, section, false);
  ASSERT_NE(tree, nullptr);
  const std::vector<engine::SegmentGeom> lines = treeLines(tree);
  // crease, two cuts, three pieces of the arc, two half circles.
  ASSERT_EQ(lines.size(), 8u);
  // Both cuts end 0.01 off the crease, so the difference in outcome comes from their lengths, 2
  // against 0.8.
  EXPECT_NEAR(lines[1].end.y, 0.0f, testkit::kRoundingTolerance);   // the cut of 2 was snapped
  EXPECT_NEAR(lines[2].end.y, 0.01f, testkit::kRoundingTolerance);  // the cut of 0.8 was not
  // The arc of 20 is divided into 3 + 14 + 3. The end pieces are straight, shown by a negative
  // radius, and the middle one keeps the radius of 150.
  EXPECT_NEAR(lines[3].length, 3.0f, engine::kPointTolerance);
  EXPECT_LT(lines[3].radius, 0.0f);
  EXPECT_NEAR(lines[4].length, 14.0f, 0.01f);
  EXPECT_NEAR(lines[4].radius, 150.0f, 0.5f);
  EXPECT_NEAR(lines[5].length, 3.0f, engine::kPointTolerance);
  // The halves add up to pi x 4, so the 4 given to makeCircle is a diameter.
  EXPECT_NEAR(lines[6].length + lines[7].length, 3.14159265f * 4.0f, 0.01f);
  engine::freeItemTree(&tree);
  // Cuts only: the crease and the crease arc stay out.
  tree = buildFaceLineTree(&ws.workspace, section, true);
  // Two cuts and two half circles are left from the eight lines.
  EXPECT_EQ(treeLines(tree).size(), 4u);
  engine::freeItemTree(&tree);
}

}  // namespace face_lines_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace face_lines_test {

TEST(CopyOverlappingSections, KeepsWhatOverlapsAndRenumbersFaceSections) {
  engine::testing::TreeWorkspace ws;
  // Items inside and outside the box (0..10, 0..10); face sections, one
  // outside, and a section of another name.
  auto numbered = [](engine::LineItem* l, int16_t n) {
    // The number is set before the item is added, since it gives the item's place among the
    // entries of its section.
    l->number = n;
    return l;
  };
  ws.add(numbered(testkit::line({1, 1}, {2, 2}), 100));
  ws.add(numbered(testkit::line({50, 50}, {60, 60}), 200));
  engine::ItemTreeNode* f7 = ws.addSection("F7", 500);
  ws.add(numbered(testkit::line({3, 3}, {4, 3}), 100), f7);
  engine::ItemTreeNode* f3 = ws.addSection("F3", 300);
  ws.add(numbered(testkit::line({5, 5}, {6, 5}), 100), f3);
  engine::ItemTreeNode* f9 = ws.addSection("F9", 600);
  ws.add(numbered(testkit::line({40, 40}, {41, 40}), 100), f9);
  engine::ItemTreeNode* x1 = ws.addSection("X1", 700);
  // This line runs from y = 9 to y = 12 and so leaves the box; partial overlap is enough to keep
  // it.
  ws.add(numbered(testkit::line({9, 9}, {9, 12}), 100), x1);
  const engine::BoundingBox box{0, 10, 0, 10};
  engine::ItemTreeNode* copy = copyOverlappingSections(ws.root(), box);
  ASSERT_NE(copy, nullptr);
  std::vector<std::string> entries;
  engine::forEachEntry(copy, [&](const engine::SectionEntry& e) {
    if (e.section) {
      std::string name = engine::testing::nameOf(e.section);
      // Strips the trailing blanks of a padded name. For a name of blanks alone, npos + 1 wraps to
      // 0 and the whole text is erased.
      name.erase(name.find_last_not_of(' ') + 1);
      entries.push_back(name + "@" + std::to_string(e.number()) + ":" +
                        std::to_string(engine::testing::directNumbers(e.section).size()));
    } else {
      entries.push_back("item@" + std::to_string(e.number()));
    }
  });
  // The item at 200 and section F9 lie outside and go. The two face sections left become F1 and F2
  // at 100 and 101, while X1 keeps its name and its number 700.
  EXPECT_EQ(entries, (std::vector<std::string>{"item@100", "F1@100:1", "F2@101:1", "X1@700:1"}));
  engine::freeItemTree(&copy);
  // A missing tree gives a null copy and is not an error.
  EXPECT_EQ(copyOverlappingSections(nullptr, box), nullptr);
}

}  // namespace face_lines_test
}  // namespace
}  // namespace fold
