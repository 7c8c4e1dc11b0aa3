// Longest chains, gaps in item runs, further folds of a face and the span
// of a line across an item list.
#include "fold/creases/fold_queries.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/model_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_queries_test {

// The lengths are 3, 5 and 5, so b and c tie, and the answer b shows that a later chain replaces
// the best one only when it is strictly longer. An empty list gives nullptr.
TEST(FindLongestChain, TakesTheLongestAndTheFirstOfEquals) {
  EXPECT_EQ(findLongestChain(nullptr), nullptr);
  engine::Chain* a = engine::newChain();
  engine::Chain* b = engine::newChain();
  engine::Chain* c = engine::newChain();
  a->items = testkit::path({{0, 0}, {3, 0}}, testkit::kMadeLineType);
  b->items = testkit::path({{0, 0}, {3, 0}, {3, 2}}, testkit::kMadeLineType);  // 5
  c->items = testkit::path({{0, 0}, {0, 5}}, testkit::kMadeLineType);          // 5, after b
  a->next = b;
  b->next = c;
  EXPECT_EQ(findLongestChain(a), b);
  engine::freeChainList(a);
}

// Each row joins a line ending at (10, 0) to one starting at (10, gap), so the one joint is
// exactly gap wide. With 0.02 against 0.01 the joint counts as a gap, while 0.3 against 0.5 does
// not.
TEST(HasGaps, MeasuresEachJointAgainstTheTolerance) {
  struct Case {
    const char* name;
    float gap;
    float distance;
    bool expected;
  };
  const Case cases[] = {
      {"closed joint", 0.0f, 0.01f, false},
      {"gap at the default", 0.009f, 0.01f, false},
      {"gap above the default", 0.02f, 0.01f, true},
      {"gap below a wider limit", 0.3f, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Item* list = testkit::path({{0, 0}, {10, 0}}, testkit::kMadeLineType);
    engine::appendItem(&list, engine::makeLine({10, c.gap}, {10, 10}));
    EXPECT_EQ(hasGapsOver(list, c.distance), c.expected);
    // hasGaps takes no distance, so it can only be compared on rows that use its own limit. The
    // match is exact: a row whose distance differs at all from kItemGapTolerance skips this check
    // silently.
    if (c.distance == kItemGapTolerance) {
      EXPECT_EQ(hasGaps(list), c.expected);
    }
    engine::freeItemList(&list);
  }
  // One item has no joint to measure. Its two ends are 10 apart, so the false result also shows
  // that the end of a list is not compared with its own start.
  engine::Item* single = testkit::path({{0, 0}, {10, 0}}, testkit::kMadeLineType);
  EXPECT_FALSE(hasGaps(single));
  engine::freeItemList(&single);
}

// The design's fold list is searched for folds that have the face on either side, and of several
// matches the one furthest down the list wins. Two folds can be excluded by the caller, and bridge
// folds drop out by themselves.
TEST(OtherFoldOfFace, LastTouchingFoldThatIsNeitherGivenNorABridge) {
  SceneDesign* design = newDesign3D();
  Face* face = testing::appendNewFace(&design->faces);
  Face* other = testing::appendNewFace(&design->faces);
  Fold* folds[4];
  for (Fold*& f : folds) f = newFold();
  for (int i = 0; i < 3; ++i) folds[i]->nextFold = folds[i + 1];
  design->folds = folds[0];
  folds[0]->face1 = face;   // touching
  folds[1]->face2 = face;   // touching, the last plain one
  folds[2]->face1 = other;  // not touching
  folds[3]->face2 = face;   // touching, but a bridge line
  folds[3]->lineItems = engine::makeLine({0, 0}, {1, 0});
  // Type code 102 on the fold's line item is what makes it a bridge. Without it folds[3], the last
  // fold touching the face, would be the expected answer in the first two calls.
  folds[3]->lineItems->typeCode = 102;
  // With nothing excluded folds[1] beats folds[0] because it comes later. Excluding it falls back
  // to folds[0], and excluding both plain folds leaves only the bridge, which gives nullptr.
  EXPECT_EQ(otherFoldOfFace(design, face, nullptr, nullptr), folds[1]);
  EXPECT_EQ(otherFoldOfFace(design, face, folds[1], nullptr), folds[0]);
  EXPECT_EQ(otherFoldOfFace(design, face, folds[0], folds[1]), nullptr);
  freeDesignList(design, kFreeDesignsOnly);
}

// The span is the distance between the outermost crossings measured along the direction, here from
// x = 0 to x = 6.
TEST(SpanAlongLine, FirstAndLastCrossingOfAnOpenU) {
  // A U open at the top: the horizontal line y = 2 crosses both arms.
  engine::Item* u = testkit::path({{0, 10}, {0, 0}, {6, 0}, {6, 10}}, testkit::kMadeLineType);
  // The starting values match neither crossing, so an out that was left unwritten would fail the
  // checks on x and y.
  engine::Point2D first{-1, -1}, last{-1, -1};
  // The given point (3, 2) lies between the arms. The crossing at x = 0 is 3 behind it and the one
  // at x = 6 is 3 ahead, so the line has to be followed both ways from its point.
  EXPECT_NEAR(spanAlongLine(u, {3, 2}, {1, 0}, &first, &last), 6.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(first.x, 0.0f, engine::kPointTolerance);
  EXPECT_NEAR(last.x, 6.0f, engine::kPointTolerance);
  EXPECT_NEAR(first.y, 2.0f, engine::kPointTolerance);
  // A line that misses leaves the outs alone.
  engine::Point2D keep{7, 7};
  // The arms end at y = 10, so the line y = 20 crosses nothing. Both outs may name the same point
  // here because neither is written on a miss.
  EXPECT_EQ(spanAlongLine(u, {3, 20}, {1, 0}, &keep, &keep), kNoSpan);
  EXPECT_EQ(keep.x, 7.0f);
  engine::freeItemList(&u);
}

// Crossings are taken in order from the segment's start and tried as pairs. The outline repeats
// (0, 0) at its end, which closes it and gives it a definite inside.
TEST(InnerChordThroughList, TakesTheFirstPairThatRunsInside) {
  // A U: its notch between x = 3 and 6 reaches down to y = 3.
  engine::Item* u = testkit::path(
      {{0, 0}, {9, 0}, {9, 10}, {6, 10}, {6, 3}, {3, 3}, {3, 10}, {0, 10}, {0, 0}}, testkit::kMadeLineType);
  struct Case {
    const char* name;
    engine::Point2D from, to;
    float x1, x2;
  };
  // Where the segment starts decides which crossings exist. From x = 1.5 the left edge at x = 0
  // lies behind the start and is not met, which leaves three crossings and makes 3-6 the first
  // pair to be rejected.
  const Case cases[] = {
      // Crossings at 3, 6, 9: the pair 3-6 lies in the notch, 6-9 inside.
      {"from inside the left arm", {1.5f, 5}, {20, 5}, 6, 9},
      // Crossings at 6 and 9 only: first and last.
      {"two crossings", {4.5f, 5}, {20, 5}, 6, 9},
      // Below the notch: crossings at 0 and 9.
      {"under the notch", {-1, 1}, {20, 1}, 0, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Point2D p1{-100, -100}, p2{-100, -100};
    innerChordThroughList(u, engine::SegmentGeom{0, -1, c.from, c.to, {}, 0}, &p1, &p2);
    EXPECT_NEAR(p1.x, c.x1, engine::kPointTolerance);
    EXPECT_NEAR(p2.x, c.x2, engine::kPointTolerance);
    // The segments are horizontal, so a crossing keeps the y of the segment's start.
    EXPECT_NEAR(p1.y, c.from.y, engine::kPointTolerance);
  }
  engine::freeItemList(&u);
}

// The search starts from the middle of the line, (5, 0), and gives the distance to the partner, or
// 0 when there is none. A partner must be parallel, run the same way, lie within the limit and be
// met at its own middle.
TEST(NearestParallelItem, FindsTheParallelPartnerAtTheMidpoint) {
  struct Case {
    const char* name;
    bool crossingFirst;
    engine::Point2D p, q;
    float expected;
  };
  // Every row but the first breaks one condition. The fourth partner runs from x = 4 to 14, so
  // straight above (5, 0) it is met 1 from its start, while its middle is at x = 9.
  const Case cases[] = {
      {"partner", false, {0, 2}, {10, 2}, 2.0f},
      {"a nearer crossing item comes first", true, {0, 2}, {10, 2}, 0.0f},
      {"beyond the limit", false, {0, 4}, {10, 4}, 0.0f},
      {"met off its middle", false, {4, 2}, {14, 2}, 0.0f},
      {"running the other way", false, {10, 2}, {0, 2}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LineItem* line = engine::makeLine({0, 0}, {10, 0});
    engine::Item* partner = engine::makeLine(c.p, c.q);
    engine::Item* list = nullptr;
    // This item passes through (5, 0) itself, at distance 0. It is nearer than the partner at 2
    // and not parallel, and the search then gives no partner instead of going on to the next
    // nearest.
    if (c.crossingFirst) engine::appendItem(&list, engine::makeLine({5, -1}, {5, 1}));
    engine::appendItem(&list, partner);
    // The first of the two lists is null, so the search has to pass over an empty list and still
    // reach the second.
    const engine::Item* lists[] = {nullptr, list};
    engine::SegmentGeom out{};
    EXPECT_NEAR(nearestParallelItem(lists, 2, 3.0f, *line, &out), c.expected, testkit::kRoundingTolerance);
    // When no partner is found, out holds the line's own geometry, so a caller gets a usable
    // segment either way and must tell the cases apart by the returned distance.
    const engine::SegmentGeom& want = c.expected > 0 ? engine::asLine(partner)->geometry : line->geometry;
    EXPECT_EQ(out.start.x, want.start.x);
    EXPECT_EQ(out.start.y, want.start.y);
    EXPECT_EQ(out.end.x, want.end.x);
    engine::freeItemList(&list);
    // The line was never appended to a list, so it is freed by itself. freeItem takes the address
    // of an Item pointer, hence the extra variable of the base type.
    engine::Item* own = line;
    engine::freeItem(&own);
  }
}

// Distance is measured from the point to the other faces' outlines, and faces that share a fold
// with the given one are passed over.
TEST(NearestOtherFace, NearestUnjoinedFaceWithinTheLimit) {
  SceneDesign* design = newDesign3D();
  Face* face = testing::appendNewFace(&design->faces);
  Face* near = testing::appendNewFace(&design->faces);
  Face* far = testing::appendNewFace(&design->faces);
  face->outline = testkit::square(0, 0, 10, false, testkit::kMadeLineType);
  near->outline = testkit::square(11, 0, 10, false, testkit::kMadeLineType);  // 1 from the point (10, 5)
  // The nearest corner, (13, 12), is 3 across and 7 up from (10, 5), about 7.6 away. This face
  // stays out of reach of the limit 2, so it cannot step in once the near one is ruled out.
  far->outline = testkit::square(13, 12, 10, false, testkit::kMadeLineType);
  EXPECT_EQ(nearestOtherFace(face, {10, 5}, 2.0f, design), near);
  // The near face is exactly 1 away, so a distance equal to the limit no longer counts.
  EXPECT_EQ(nearestOtherFace(face, {10, 5}, 1.0f, design), nullptr);
  Fold* fold = newFold();
  // The given face sits on the second side of the fold and its neighbour on the first, so the join
  // has to be recognised from that side.
  fold->face1 = near;
  fold->face2 = face;
  design->folds = fold;
  EXPECT_EQ(nearestOtherFace(face, {10, 5}, 2.0f, design), nullptr);
  for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
  freeDesignList(design, kFreeDesignsOnly);
}

// The small face has to clear the box of the other face on every side. Spans 2 to 5 within 0 to 10
// pass, 0 to 3 share the edge x = 0, and 8 to 13 run past x = 10.
TEST(FaceInsideOtherFaceBox, OnlyStrictlyInside) {
  struct Case {
    const char* name;
    float x0, y0, side;
    bool inside;
  };
  const Case cases[] = {
      {"well inside", 2, 2, 3, true},
      {"touching the edge", 0, 2, 3, false},
      {"overlapping", 8, 2, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneDesign* design = newDesign3D();
    Face* big = testing::appendNewFace(&design->faces);
    Face* small = testing::appendNewFace(&design->faces);
    big->outline = testkit::square(0, 0, 10, false, testkit::kMadeLineType);
    small->outline = testkit::square(c.x0, c.y0, c.side, false, testkit::kMadeLineType);
    EXPECT_EQ(faceInsideOtherFaceBox(design, small), c.inside);
    // The big face is never inside the small one, and its own box must not count as another
    // face's.
    EXPECT_FALSE(faceInsideOtherFaceBox(design, big));
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }
}

}  // namespace fold_queries_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_queries_test {

// The vertical item meets the reference line at distance 50, and the asked distance x lies before
// it at 40 or beyond it at 60.
TEST(CrossingsAroundDistance, CrossingsBeforeAndAfterFallIntoTheirSlots) {
  engine::Item* reference = testkit::line({0, 0}, {100, 0}, 2);
  engine::Item* a = testkit::line({40, 1}, {60, 1}, 1);
  engine::Item* d = testkit::line({45, -2}, {55, -2}, 1);
  for (int16_t type : {int16_t(1), int16_t(2)}) {
    engine::LineItem* item = testkit::line({50, -5}, {50, 5}, type);
    for (float x : {40.0f, 60.0f}) {
      SCOPED_TRACE(std::to_string(type) + " at " + std::to_string(x));
      // The seeds lie far outside the reference line, high in the first two slots and low in the
      // last two, so a slot that was written can be told from one that was not.
      std::array<float, 4> out{1e9f, 1e9f, -1e9f, -1e9f};
      crossingsAroundDistance(x, reference, a, nullptr, d, nullptr, *item, &out);
      // A crossing beyond x goes to the first pair and one before x to the second, and type 2
      // takes the second slot of its pair. Type 2 with x = 60 gives 2 + 1 = slot 3.
      const size_t slot = (x < 50.0f ? 0 : 2) + (type == 1 ? 0 : 1);
      for (size_t k = 0; k < 4; ++k) {
        if (k == slot)
          EXPECT_NEAR(out[k], 50.0f, engine::kPointTolerance) << k;
        else
          EXPECT_EQ(std::fabs(out[k]), 1e9f) << k;
      }
    }
    engine::Item* it = item;
    engine::freeItemList(&it);
  }
  engine::freeItemList(&reference);
  engine::freeItemList(&a);
  engine::freeItemList(&d);
}

// Only lines of type 107 offer their ends. From (9, 1) the end (10, 0) is about 1.4 away and the
// start (0, 0) about 9.1, so the far end of the line is chosen.
TEST(NameToolEnd, ScoredAlongTheLineThreeTimes) {
  Face face;
  face.insideItems = testkit::line({0, 0}, {10, 0}, 107);
  engine::appendItem(&face.insideItems, testkit::line({0, 5}, {0, 9}, 1));  // not a name-tool line
  engine::Point2D end{};
  ASSERT_TRUE(nameToolEndNearest(&face, {9, 1}, &end));
  EXPECT_NEAR(end.x, 10.0f, engine::kPointTolerance);
  EXPECT_FALSE(nameToolEndNearest(nullptr, {9, 1}, &end));
  engine::freeItemList(&face.insideItems);
}

TEST(SweepPositions, WhereMostLoopsOverlap) {
  // Ten squares over 0..10 and ten over 20..30 along x.
  engine::Loop* loops = nullptr;
  for (int k = 0; k < 20; ++k) {
    const float x = k < 10 ? 0.0f : 20.0f;
    engine::Loop* l = engine::newLoop();
    // The two lines of a loop cover x to x + 10 between them, so each group of ten loops overlaps
    // over one range, and the expected positions are the middles of those ranges: 5 and 25.
    l->items = testkit::line({x, float(k)}, {x + 10, float(k)}, 1);
    engine::appendItem(&l->items, testkit::line({x + 10, float(k)}, {x, float(k) + 1}, 1));
    // Loops are put in at the head, so those over 20..30 come first in the list. The positions are
    // still expected in ascending order.
    l->next = loops;
    loops = l;
  }
  std::vector<float> positions;
  EXPECT_EQ(chooseSweepPositions(loops, 0, &positions), 2);
  // The size must be settled before the two entries are read, so this check stops the test on
  // failure.
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_NEAR(positions[0], 5.0f, engine::kPointTolerance);
  EXPECT_NEAR(positions[1], 25.0f, engine::kPointTolerance);
  engine::freeLoopList(&loops);
  EXPECT_EQ(chooseSweepPositions(nullptr, 1, &positions), 0);
}

// Both chains run from (0, 0) to (10, 0), but one goes by way of (5, 2). Equal ends alone are not
// enough, as the identical straight chain shows, and a missing partner gives false.
TEST(PairedListsBulge, SameEndsDifferentMiddles) {
  auto chainOf = [](engine::Item* items) {
    engine::Chain* c = engine::newChain();
    c->items = items;
    return c;
  };
  engine::Chain* straight = chainOf(testkit::line({0, 0}, {10, 0}, 1));
  engine::Item* bent = testkit::line({0, 0}, {5, 2}, 1);
  engine::appendItem(&bent, testkit::line({5, 2}, {10, 0}, 1));
  engine::Chain* bulge = chainOf(bent);
  engine::Chain* same = chainOf(testkit::line({0, 0}, {10, 0}, 1));
  EXPECT_TRUE(pairedListsBulge(straight, bulge));
  EXPECT_FALSE(pairedListsBulge(straight, same));
  EXPECT_FALSE(pairedListsBulge(straight, nullptr));
  // The chains were never linked to each other, so each is freed as a list of one.
  engine::freeChainList(straight);
  engine::freeChainList(bulge);
  engine::freeChainList(same);
}

// Asking twice for one colour must give one number, so a lookup comes before an entry is added.
// Numbers given out this way lie above 1000.
TEST(ColourNumberForRgb, FoundOrAddedOnce) {
  engine::testing::TreeWorkspace ws;
  const int16_t white = colourNumberForRgb(&ws.workspace, 0xFFFFFF);
  EXPECT_GT(white, 1000);
  EXPECT_EQ(colourNumberForRgb(&ws.workspace, 0xFFFFFF), white);
  EXPECT_NE(colourNumberForRgb(&ws.workspace, 0x0000FF), white);
}

TEST(FoldQueries, BentFoldsMeetingHeadOnAtAFace) {
  struct Case {
    const char* name;
    int16_t longestBend;
    engine::Point2D otherStart, otherEnd;
    int16_t otherBend;
    bool meet;
  };
  // The longest fold has length 10 and the others about 6.3, 7 and 4.1, so it stays the longest in
  // every row. The near starts are about 2.2 apart in the first row and 6.4 in the last. Each
  // false row fails one condition: direction, either bend, or distance.
  const std::vector<Case> cases = {
      {"alike from near ends", 2, {2, 1}, {8, 3}, 2, true},
      {"square to it", 2, {1, 1}, {1, 8}, 2, false},
      {"the other not bent", 2, {2, 1}, {8, 3}, 0, false},
      {"the longest not bent", 0, {2, 1}, {8, 3}, 2, false},
      {"too far apart", 2, {5, 4}, {9, 5}, 2, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Face face;
    SceneDesign design;
    Fold longest, other;
    longest.start = {0, 0};
    longest.end = {10, 0};
    longest.bendType = k.longestBend;
    // One fold holds the face as face1 and the other as face2, so both sides of a fold have to be
    // looked at.
    longest.face1 = &face;
    other.start = k.otherStart;
    other.end = k.otherEnd;
    other.bendType = k.otherBend;
    other.face2 = &face;
    longest.nextFold = &other;
    design.folds = &longest;
    EXPECT_EQ(bentFoldsMeetAtFace(&design, &face), k.meet);
  }
}

using NearbyFaceInGroup = testing::SceneFixture;

TEST_F(NearbyFaceInGroup, OnlyDesignsOfTheSameCopyGroupThatAreTheirOwnSource) {
  // Two one-face designs on the same unit square; from its middle the other
  // design's outline lies 0.5 away.
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  const engine::Point2D middle{0.5f, 0.5f};
  EXPECT_FALSE(nearbyFaceInGroup(ws(), a, a->faces, middle, 0.6f));  // no group
  a->state[kStateCopyGroup] = 3;
  b->state[kStateCopyGroup] = 3;
  EXPECT_TRUE(nearbyFaceInGroup(ws(), a, a->faces, middle, 0.6f));
  EXPECT_FALSE(nearbyFaceInGroup(ws(), a, a->faces, middle, 0.4f));
  b->sourceDesign = a;  // b draws from a: not its own source
  EXPECT_FALSE(nearbyFaceInGroup(ws(), a, a->faces, middle, 0.6f));
  // Making b its own source again leaves the differing group as the only reason for the last
  // refusal.
  b->sourceDesign = b;
  b->state[kStateCopyGroup] = 4;
  EXPECT_FALSE(nearbyFaceInGroup(ws(), a, a->faces, middle, 0.6f));
}

// Hinge frames worked by hand: A (3, 1, 2), B (1, 1, 2), C (1, 4, 2), D (3, 4,
// 6): the direction is (1, 0, 0), M - A = (-1, 3, 2), z = (0, -2, 3) / sqrt 13
// and y = (0, 3, 2) / sqrt 13, the origin B. A face of no slot reads the
// fourth set, a face of the second slot the second set.
TEST(ClosureHingeFrame, FrameFromTheSetTheFaceChooses) {
  Face first, second, other;
  ClosureRecord closure;
  closure.faceSlots = {&first, &second, nullptr};
  // The points are in the order A, B, C, D, and M is the middle of C and D: (2, 4, 4) here. The z
  // axis comes from x cross (M - A), scaled to unit length.
  const ClosurePointSet worked{{{{3, 1, 2}, {1, 1, 2}, {1, 4, 2}, {3, 4, 6}}}};
  const ClosurePointSet flat{{{{0, 0, 0}, {0, 5, 0}, {4, 0, 0}, {4, 2, 0}}}};
  closure.pointSets[0] = flat;
  closure.pointSets[1] = worked;
  closure.pointSets[3] = flat;
  const float r = 1.0f / std::sqrt(13.0f);
  struct Case {
    const Face* face;
    engine::Point3D origin, x, y, z;
  };
  // The flat set: B (0, 5, 0) to A (0, 0, 0) gives x = (0, -1, 0); M - A =
  // (4, 1, 0) gives z = (0, 0, 4) / 4 and y = z x x = (1, 0, 0).
  const Case cases[] = {
      {&second, {1, 1, 2}, {1, 0, 0}, {0, 3 * r, 2 * r}, {0, -2 * r, 3 * r}},
      {&other, {0, 5, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {&first, {0, 5, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {nullptr, {0, 5, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    engine::Point3D origin{9, 9, 9}, direction;
    engine::Frame3D frame;
    closureHingeFrame(closure, c.face, &origin, &direction, &frame);
    // The rows of the rotation are the axes x, y and z, in that order, and the direction handed
    // out separately is the x axis again.
    const engine::Point3D* rows[] = {&c.x, &c.y, &c.z};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(frame.rotation[size_t(i)][0], rows[i]->x, testkit::kRoundingTolerance);
      EXPECT_NEAR(frame.rotation[size_t(i)][1], rows[i]->y, testkit::kRoundingTolerance);
      EXPECT_NEAR(frame.rotation[size_t(i)][2], rows[i]->z, testkit::kRoundingTolerance);
    }
    EXPECT_NEAR(direction.x, c.x.x, testkit::kRoundingTolerance);
    EXPECT_NEAR(direction.y, c.x.y, testkit::kRoundingTolerance);
    EXPECT_NEAR(direction.z, c.x.z, testkit::kRoundingTolerance);
    // The origin is given twice, as its own out and as the frame's translation, and both must be
    // B.
    for (const engine::Point3D* p : {&origin, &frame.translation}) {
      EXPECT_NEAR(p->x, c.origin.x, testkit::kRoundingTolerance);
      EXPECT_NEAR(p->y, c.origin.y, testkit::kRoundingTolerance);
      EXPECT_NEAR(p->z, c.origin.z, testkit::kRoundingTolerance);
    }
  }
}

}  // namespace fold_queries_test
}  // namespace
}  // namespace fold
