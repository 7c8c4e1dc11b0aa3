// One run of a face outline offset inwards by its line type and joined to
// what came before, the open-gap test, detours between gaps, the vertex a
// self-touching polygon is split at, and solid models moved by a frame.
#include "fold/scene/outline_utilities.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/chains.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/outline_fixture.h"

namespace fold {
namespace {
namespace outline_utilities_test {

using engine::Point2D;
using testing::OwnedList;
using testing::polyline;

// The y of a horizontal run from (0, 0) to (10, 0) offset by the line type
// and boundary flag (x = 1): to the left of travel, so upwards.
TEST(OffsetOutlineRun, ShareOfTheDistanceByLineType) {
  // With a distance of 1.0 the expected y is the share itself: 0.5 here means half the distance.
  struct Case {
    int16_t type;
    bool boundary;
    float y;
  };
  // A cut (type 1) stays put unless the boundary flag is set, and then moves by 0.15. Types 2, 3
  // and 103 move by half. Type 7 is tried with the flag and also gives 0.15.
  for (const Case& c : {Case{1, false, 0.0f}, Case{1, true, 0.15f}, Case{2, false, 0.5f}, Case{103, false, 0.5f},
                        Case{3, false, 0.5f}, Case{7, true, 0.15f}}) {
    SCOPED_TRACE(c.type);
    engine::Item* run = polyline({{0, 0}, {10, 0}}, c.type, false);
    OwnedList result;
    offsetOutlineRun(nullptr, nullptr, 1.0f, c.type, c.boundary, &run, &result.items);
    // The call takes the run's items over and clears the caller's pointer, so from here the result
    // list alone owns them.
    EXPECT_EQ(run, nullptr);
    ASSERT_EQ(engine::countItems(result.items), 1);
    EXPECT_NEAR(engine::asLine(result.items)->geometry.start.y, c.y, testkit::kRoundingTolerance);
    EXPECT_EQ(result.items->typeCode, c.type);
  }
}

// A single line of type 3 moves by 0.5 in the test above; here four of them in a row, at the same
// distance of 1.0, move by 0.1. The share therefore depends on the run as well as on its type.
TEST(OffsetOutlineRun, LongCreaseRunWithoutBranchesMovesByATenth) {
  // Four creases of type 3 along a bottom edge; no design section, so no
  // branch at the joints.
  engine::Item* run = polyline({{0, 0}, {3, 0}, {6, 0}, {9, 0}, {12, 0}}, 3, false);
  OwnedList result;
  offsetOutlineRun(nullptr, nullptr, 1.0f, 3, false, &run, &result.items);
  EXPECT_NEAR(engine::asLine(result.items)->geometry.start.y, 0.1f, testkit::kRoundingTolerance);
}

TEST(OffsetOutlineRun, JoinsRunsAtCrossingsOrByABridge) {
  // The bottom (fold) and right (cut) runs of a square: the fold run moves
  // up by 0.5 and is cut back where it meets the right side.
  OwnedList result;
  // The order of calls matters: each run is joined to the end of what the result already holds, so
  // the runs are passed in the direction of travel around the square.
  engine::Item* bottom = polyline({{0, 0}, {10, 0}}, 2, false);
  offsetOutlineRun(nullptr, nullptr, 1.0f, 2, false, &bottom, &result.items);
  engine::Item* right = polyline({{10, 0}, {10, 10}}, 1, false);
  offsetOutlineRun(nullptr, nullptr, 1.0f, 1, false, &right, &result.items);
  // Two items mean that the runs were trimmed to their crossing, with no bridge between them. The
  // cut keeps x = 10 and the fold lies at y = 0.5, so both now meet at (10, 0.5).
  ASSERT_EQ(engine::countItems(result.items), 2);
  const auto& first = engine::asLine(result.items)->geometry;
  const auto& second = engine::asLine(result.items->next)->geometry;
  EXPECT_NEAR(first.end.x, 10.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(first.end.y, 0.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(second.start.y, 0.5f, testkit::kRoundingTolerance);

  // A run that does not meet the result gets a bridging cut before it.
  engine::Item* apart = polyline({{5, 20}, {0, 20}}, 1, false);
  // The result ends at (10, 10) and this run starts at (5, 20). Two old lines, the bridge and the
  // run itself make 4, with the bridge third and ending at y = 20.
  offsetOutlineRun(nullptr, nullptr, 1.0f, 1, false, &apart, &result.items);
  ASSERT_EQ(engine::countItems(result.items), 4);
  EXPECT_EQ(result.items->next->next->typeCode, 1);
  EXPECT_NEAR(engine::asLine(result.items->next->next)->geometry.end.y, 20.0f, testkit::kRoundingTolerance);

  // A closed run replaces everything collected before it.
  engine::Item* ring = polyline({{30, 0}, {40, 0}, {40, 10}}, 1);
  // Three points closed into a ring give three lines. As a cut without the boundary flag it is not
  // moved, so its first line still starts at x = 30.
  offsetOutlineRun(nullptr, nullptr, 1.0f, 1, false, &ring, &result.items);
  EXPECT_EQ(engine::countItems(result.items), 3);
  EXPECT_EQ(engine::asLine(result.items)->geometry.start.x, 30.0f);
}

TEST(OffsetOutlineRun, OffsetShorterThanHalfTheRunIsDropped) {
  // A 1 x 1 notch offset inwards by 0.5 x 2 collapses.
  engine::Item* run = polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2, false);
  // Measured before the call, because the call clears the run pointer. The three unit lines add up
  // to 3.
  const float before = engine::itemListLength(run);
  OwnedList result;
  offsetOutlineRun(nullptr, nullptr, 2.0f, 2, false, &run, &result.items);
  EXPECT_NEAR(engine::itemListLength(result.items), before, testkit::kRoundingTolerance);
  // Half of the distance 2.0 would have moved the bottom line up to y = 1. A start still at 0
  // shows that the run was kept with its original lines.
  EXPECT_EQ(engine::asLine(result.items)->geometry.start.y, 0.0f);
}

// Wraps a list of items in a new chain, which takes the list over. The box is refreshed after the
// items are attached by hand, as it depends on them.
engine::Chain* chainOf(engine::Item* items) {
  engine::Chain* chain = engine::newChain();
  chain->items = items;
  engine::refreshChainBox(chain);
  return chain;
}

// The joint lies at (10, 0). Each strip is cut back by 0.02 on its own side, and the chain that
// runs through the joint gets the same gap, filled by a cut.
TEST(ShortenAtJoint, GapInTheStripsAndACutAcrossInTheChainThrough) {
  engine::Chain* crease = chainOf(polyline({{0, 0}, {10, 0}}, 2, false));
  engine::Chain* glue = chainOf(polyline({{10, 0}, {20, 0}}, 103, false));
  engine::Chain* through = chainOf(polyline({{0, 0}, {10, 0}, {20, 0}}, 2, false));
  engine::Chain* apart = chainOf(polyline({{0, 5}, {20, 5}}, 2, false));
  // The second chain of the list spans x = 10 too, but at y = 5. It checks that a chain which
  // misses the joint is left whole.
  through->next = apart;
  shortenAtJoint(crease, glue, 0.02f, through);
  EXPECT_NEAR(engine::asLine(crease->items)->geometry.end.x, 9.98f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::asLine(glue->items)->geometry.start.x, 10.02f, testkit::kRoundingTolerance);
  // The through chain had two lines meeting at the joint. Both are shortened and the bridge is put
  // between them, from 9.98 to 10.02, with type 1 although its neighbours are of type 2.
  ASSERT_EQ(engine::countItems(through->items), 3);
  const auto& bridge = *engine::asLine(through->items->next);
  EXPECT_EQ(bridge.typeCode, 1);
  EXPECT_NEAR(bridge.geometry.start.x, 9.98f, testkit::kRoundingTolerance);
  EXPECT_NEAR(bridge.geometry.end.x, 10.02f, testkit::kRoundingTolerance);
  EXPECT_NEAR(engine::asLine(through->items)->geometry.end.x, 9.98f, testkit::kRoundingTolerance);
  EXPECT_EQ(engine::countItems(apart->items), 1);
  // The chain at y = 5 is missing from this list on purpose: it hangs on the through chain's next
  // pointer and is freed along with it.
  for (engine::Chain* c : {crease, glue, through}) engine::freeChainList(c);
}

TEST(OpenCreaseGlueJoint, OnlyACreaseRunningStraightIntoGlueOpensTheJoint) {
  struct Case {
    const char* name;
    int16_t first;
    int16_t second;
    Point2D secondEnd;  // the second strip runs from (10, 0) to here
    bool opens;
  };
  // The joint opens when one strip is glue (103) and the other a crease of type 2 or 3, in either
  // order, and the directions nearly agree. The first strip runs along (1, 0), so the dot product
  // is the second's x share: 9.95 / 10 = 0.995 opens the joint and 0.985 does not.
  const Case cases[] = {
      {"a crease into glue", 2, 103, {20, 0}, true},
      {"glue into a crease of type 3", 103, 3, {20, 0}, true},
      {"a crease of type 4", 4, 103, {20, 0}, false},
      {"two creases", 2, 3, {20, 0}, false},
      {"a turn to a dot of 0.985", 2, 103, {10 + 9.85f, 1.7167f}, false},
      {"a turn to a dot of 0.995", 2, 103, {10 + 9.95f, 0.99875f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second node is built first because the first one points to it. Its offset strip stays
    // straight even where the element turns, so the turn shows in the element and the through
    // chain but not in the offsets.
    HoleStripNode second{chainOf(polyline({{10, 0}, c.secondEnd}, c.second, false)),
                         chainOf(polyline({{10, 1}, {20, 1}}, c.second, false)), nullptr};
    HoleStripNode first{chainOf(polyline({{0, 0}, {10, 0}}, c.first, false)),
                        chainOf(polyline({{0, 1}, {10, 1}}, c.first, false)), &second};
    // This copy of the first strip's element is what gets shortened; the element in the node must
    // keep its end at x = 10, as checked below.
    engine::Chain* copy = chainOf(polyline({{0, 0}, {10, 0}}, c.first, false));
    engine::Chain* through = chainOf(polyline({{0, 0}, {10, 0}, c.secondEnd}, 2, false));
    HoleStripRecord record;
    openCreaseGlueJoint(&record, &first, copy, first.offsets, through, 0.02f);

    EXPECT_EQ(record.jointOpened, c.opens ? 1 : 0);
    // A cut of 0 stands for an unopened joint, so the same checks prove that nothing moved in
    // those cases.
    const float cut = c.opens ? 0.02f : 0.0f;
    EXPECT_NEAR(engine::asLine(copy->items)->geometry.end.x, 10.0f - cut, testkit::kRoundingTolerance);
    EXPECT_NEAR(engine::asLine(first.offsets->items)->geometry.end.x, 10.0f - cut,
                testkit::kRoundingTolerance);
    EXPECT_NEAR(engine::asLine(second.offsets->items)->geometry.start.x, 10.0f + cut,
                testkit::kRoundingTolerance);
    EXPECT_NEAR(engine::asLine(first.elements->items)->geometry.end.x, 10.0f,
                testkit::kRoundingTolerance);  // the original stays
    // The start moves along the strip's own direction, so the distance from the joint is compared
    // rather than x. In the turned case x is about 10.0199, not 10.02.
    const auto& g = engine::asLine(second.elements->items)->geometry;
    EXPECT_NEAR(engine::pointDistance(g.start, {10, 0}), cut, testkit::kRoundingTolerance);
    ASSERT_EQ(engine::countItems(through->items), c.opens ? 3 : 2);
    if (c.opens) {
      const auto& bridge = *engine::asLine(through->items->next);
      EXPECT_EQ(bridge.typeCode, 1);
      // Two cuts of 0.02 leave 0.04 on a straight joint. With the turn of 0.995 the bridge is a
      // chord of about 0.03995.
      EXPECT_NEAR(bridge.geometry.length, 0.04f, testkit::kComputedTolerance);
    }
    for (engine::Chain* chain : {first.elements, first.offsets, second.elements, second.offsets, copy, through})
      engine::freeChainList(chain);
  }
}

TEST(HasOpenGap, GapsAndOutsideElements) {
  {
    OwnedList closed(polyline({{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_FALSE(hasOpenGap(closed.items));
    // An empty list counts as having no gap.
    EXPECT_FALSE(hasOpenGap(nullptr));
  }
  {
    OwnedList list(polyline({{0, 0}, {10, 0}, {10, 10}}, 100));
    // One end is pulled back from 10 to 9.99, at the first joint, so two more items follow the gap
    // and must still be retyped.
    engine::asLine(list.items)->geometry.end.x = 9.99f;  // a gap of 0.01
    EXPECT_TRUE(hasOpenGap(list.items));
    // Every type 100 became 3, also after the gap was seen.
    EXPECT_EQ(testing::lineTypes(list.items), (std::vector<int16_t>{3, 3, 3}));
  }
  {
    OwnedList list(polyline({{0, 0}, {10, 0}, {10, 10}}));
    // The ring is closed here, so the element of type 99 alone makes the list count as open.
    list.items->next->typeCode = 99;
    EXPECT_TRUE(hasOpenGap(list.items));
  }
}

TEST(RemoveListDetour, CutsOutTheStretchBetweenTwoGaps) {
  {
    // 0->10, gap, detour 20->30, gap, 10->15: the outer ends meet at 10.
    engine::Item* list = polyline({{0, 0}, {10, 0}}, 1, false);
    engine::appendItem(&list, engine::makeLine({20, 0}, {30, 0}));
    engine::appendItem(&list, engine::makeLine({10, 0}, {15, 0}));
    OwnedList owned(list);
    removeListDetour(&owned.items);
    // The detour from 20 to 30 is gone, and the line starting at 10 now follows the one ending
    // there.
    ASSERT_EQ(engine::countItems(owned.items), 2);
    EXPECT_EQ(engine::asLine(owned.items->next)->geometry.start.x, 10.0f);
  }
  {
    // With a single gap there is no second one to close the stretch, so both lines stay.
    engine::Item* list = polyline({{0, 0}, {10, 0}}, 1, false);
    engine::appendItem(&list, engine::makeLine({20, 0}, {30, 0}));
    OwnedList owned(list);
    removeListDetour(&owned.items);
    EXPECT_EQ(engine::countItems(owned.items), 2);
  }
}

TEST(SortIntoChains, ConnectedElementsFollowEachOther) {
  // Two runs given interleaved: 0->5, 20->25, 5->10, 25->30.
  engine::Item* list = polyline({{0, 0}, {5, 0}}, 1, false);
  engine::appendItemChain(polyline({{20, 0}, {25, 0}}, 1, false), &list);
  engine::appendItemChain(polyline({{5, 0}, {10, 0}}, 1, false), &list);
  engine::appendItemChain(polyline({{25, 0}, {30, 0}}, 1, false), &list);
  OwnedList owned(list);
  // Returns the number of chains. Each line is followed by the one that starts at its end, and the
  // chains keep the order in which their first lines stood.
  EXPECT_EQ(sortIntoChains(nullptr, &owned.items), 2);
  std::vector<float> starts;
  for (const engine::Item* item = owned.items; item; item = item->next)
    starts.push_back(engine::asLine(item)->geometry.start.x);
  EXPECT_EQ(starts, (std::vector<float>{0, 5, 20, 25}));
}

TEST(OutlineHitsMarker, CrossingInsideOrAroundAMarkerOutline) {
  engine::testing::TreeWorkspace drawing;
  engine::ItemTreeNode* marker = drawing.addSection("HOOK", 500);
  // The class on the section record makes this section a marker. Its outline lies in the child
  // section L1, so the search has to look below the marker itself.
  marker->record->sectionClass = 907;
  engine::ItemTreeNode* shape = drawing.addSection("L1", 100, marker);
  int16_t n = 100;
  // The ring is taken apart because items are added one by one: the next pointer is saved, then
  // cleared, and each item gets its own number from 100 on.
  for (engine::Item* item = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); item;) {
    engine::Item* next = item->next;
    item->next = nullptr;
    item->number = n++;
    drawing.add(item, shape);
    item = next;
  }
  // A marker of no outline is never hit.
  engine::ItemTreeNode* bare = drawing.addSection("CLIP", 600);
  bare->record->sectionClass = 907;
  drawing.add(polyline({{40, 0}, {50, 0}}, 1, false), bare);
  SceneDesign* design = newDesign3D();
  design->sourceWorkspace = &drawing.workspace;
  struct Case {
    const char* name;
    std::vector<Point2D> square;
    int expected;
  };
  // The squares "inside" and "around" cross no line of the marker, so containment has to be tested
  // both ways. The bare marker's open line does cross the last square, at x = 41 and x = 49, and
  // still gives 0.
  for (const Case& c : {Case{"inside", {{2, 2}, {4, 2}, {4, 4}, {2, 4}}, 1},
                        Case{"crossing", {{5, 5}, {15, 5}, {15, 15}, {5, 15}}, 1},
                        Case{"around", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, 1},
                        Case{"apart", {{20, 0}, {30, 0}, {30, 10}, {20, 10}}, 0},
                        Case{"on the bare marker", {{41, -1}, {49, -1}, {49, 1}, {41, 1}}, 0}}) {
    OwnedList outline(polyline(c.square));
    EXPECT_EQ(outlineHitsMarker(design, outline.items), c.expected) << c.name;
  }
  // Without a source workspace there are no markers to find, so an outline lying inside the former
  // marker gives 0.
  design->sourceWorkspace = nullptr;
  OwnedList outline(polyline({{2, 2}, {4, 2}, {4, 4}}));
  EXPECT_EQ(outlineHitsMarker(design, outline.items), 0);
  freeDesign3D(&design);
}

TEST(CentreSectionOnItems, TheDrawingsMiddleComesToTheOrigin) {
  engine::testing::TreeWorkspace drawing;
  engine::Item* lines = polyline({{10, 20}, {30, 20}, {30, 60}}, 10, false);
  int16_t number = 100;
  for (engine::Item* item = lines; item;) {
    engine::Item* next = item->next;
    item->next = nullptr;
    item->number = number++;
    drawing.add(item);
    item = next;
  }
  engine::testing::TreeWorkspace target;
  engine::ItemTreeNode* section = target.addSection("D1", 100);
  // The expected start follows from the shift described below: (20, 40) - (25, 40) = (-5, 0).
  engine::LineItem* inside = engine::makeLine({20, 40}, {21, 40});
  inside->number = 100;
  target.add(inside, section);
  // Under a shift of (5, 0) the drawing's box runs from (15, 20) to
  // (35, 60): the section moves by -(25, 40).
  engine::Transform2D shift = engine::identityTransform();
  shift.ox = 5;
  centreSectionOnItems(&target.workspace, &drawing.workspace, shift, section);
  const engine::LineItem* moved = engine::asLine(engine::findItem(section, 100));
  ASSERT_NE(moved, nullptr);
  EXPECT_NEAR(moved->geometry.start.x, -5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(moved->geometry.start.y, 0.0f, testkit::kComputedTolerance);
  // An empty drawing moves nothing.
  engine::testing::TreeWorkspace empty;
  // The section keeps its position from the first call, so x is still -5.
  centreSectionOnItems(&target.workspace, &empty.workspace, shift, section);
  EXPECT_NEAR(engine::asLine(engine::findItem(section, 100))->geometry.start.x, -5.0f,
              testkit::kComputedTolerance);
}

TEST(ChooseSplitVertex, FarthestFromTheTouchPointsFirstOnTies) {
  // A square; the touch point at the lower left corner.
  const Point2D points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // The polygon lists the points in order, so a position in it and an index into the points are
  // the same number here.
  const int polygon[] = {0, 1, 2, 3};
  const int touch[] = {0};
  Point2D out;
  // f(d - v) for v: (10,0) -> |dy|=0 + max(-10,0)=0 = 0; (10,10): dy=-10,
  // |dy| > |dx| + 1 fails (10 > 11 no) -> 10; (0,10): 0.2*10 + 0 + 1 = 3.
  EXPECT_EQ(chooseSplitVertex(points, polygon, 4, touch, 1, &out), 2);
  // Moved 0.1 to the left of the corner's mean direction (up and left
  // turn into (-1, 1)/sqrt 2 -> normal (-1, -1)/sqrt 2 ... inward).
  EXPECT_NEAR(std::hypot(out.x - 10.0f, out.y - 10.0f), 0.1f, testkit::kRoundingTolerance);
  // Both coordinates shrink, so the point lies inside the square; 0.1 along the diagonal gives
  // about (9.93, 9.93).
  EXPECT_LT(out.x, 10.0f);
  EXPECT_LT(out.y, 10.0f);
  // Without touch points every vertex scores the same: the first wins.
  EXPECT_EQ(chooseSplitVertex(points, polygon, 4, nullptr, 0, &out), 0);
}

TEST(TransformSolidModel, MovesMeshesAndTurnsNormalsUnderUnevenScale) {
  SolidModel* model = newSolidModel();
  Mesh* mesh = newMesh();
  model->meshes = mesh;
  mesh->vertexCount = 1;
  mesh->vertices = static_cast<float*>(std::malloc(3 * sizeof(float)));
  mesh->normals = static_cast<float*>(std::malloc(3 * sizeof(float)));
  const float vertex[] = {1, 2, 3};
  const float normal[] = {0.6f, 0.8f, 0};
  std::copy(vertex, vertex + 3, mesh->vertices);
  std::copy(normal, normal + 3, mesh->normals);
  mesh->radius = 1.0f;
  model->radius = 2.0f;
  // Scale x by 2, then move by (10, 0, 0).
  engine::Frame3D frame;
  // Only one entry is set, and the unchanged y below shows that the rest of the rotation acts as
  // the identity.
  frame.rotation[0][0] = 2.0f;
  frame.translation = {10, 0, 0};
  transformSolidModel(frame, 2.0f, true, model);
  // x becomes 1 * 2 + 10 = 12. The centre goes through the same frame, while the radii are
  // multiplied by the scale argument: 1 to 2 and 2 to 4.
  EXPECT_EQ(mesh->vertices[0], 12.0f);
  EXPECT_EQ(mesh->vertices[1], 2.0f);
  EXPECT_EQ(mesh->centre[0], 10.0f);
  EXPECT_EQ(mesh->radius, 2.0f);
  EXPECT_EQ(model->radius, 4.0f);
  EXPECT_EQ(model->centre[0], 10.0f);
  // The plane 0.6 x + 0.8 y = c becomes 0.3 x + 0.8 y = c: its normal is
  // (0.3, 0.8) normalised.
  const float len = std::hypot(0.3f, 0.8f);
  // The sign is left open and the direction is checked: about (0.351, 0.936). Scaling the normal
  // like a vertex would give (1.2, 0.8), which normalises to about (0.832, 0.555) and no longer
  // stands square to the surface.
  EXPECT_NEAR(std::fabs(mesh->normals[0]), 0.3f / len, testkit::kRoundingTolerance);
  EXPECT_NEAR(std::fabs(mesh->normals[1]), 0.8f / len, testkit::kRoundingTolerance);
  EXPECT_NEAR(mesh->normals[2], 0.0f, testkit::kRoundingTolerance);
  freeSolidModel(&model);
}

}  // namespace outline_utilities_test
}  // namespace
}  // namespace fold
