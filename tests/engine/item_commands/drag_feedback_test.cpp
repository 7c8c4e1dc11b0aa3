// Drag feedback by kind, outlines, the rubber rectangle, angle choices and
// the file windows grouped by file.
#include "engine/item_commands/drag_feedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/geometry/item_list.h"
#include "testkit/expect_geometry.h"
#include "window_fixture.h"

namespace engine {
namespace {
namespace drag_feedback_test {

using testing::WindowWorkspace;
constexpr float kPi = std::numbers::pi_v<float>;

// Collects the line items of a linked list in list order and skips whatever asLine turns down. The
// pointers still belong to the list, so they must not be used once freeItemList has run on it.
std::vector<const LineItem*> linesOf(const Item* list) {
  std::vector<const LineItem*> out;
  for (const Item* i = list; i; i = i->next)
    if (const LineItem* l = asLine(i)) out.push_back(l);
  return out;
}

// Each test starts from a reset drag record and one line from (1, 0) to (2, 0), so an expected
// point shows directly where one of those two ends lands.
struct Feedback : ::testing::Test {
  WindowWorkspace ws;
  zdraginfo_tag drag;
  void SetUp() override {
    initDragInfo(&drag);
    drag.items = WindowWorkspace::line(100, 1, 0, 2, 0);
  }
  // Gives the feedback list for the cursor at p. The caller owns it and frees it with freeItemList
  // before asking for the next one.
  Item* at(Point2D p) { return dragFeedback(&ws.workspace, drag, p); }
};

TEST_F(Feedback, MoveAndTurnLeaveTheCopiesAloneAtTheirOwnPoint) {
  drag.kind = kDragMove;
  drag.referencePoint = {5, 5};
  Item* out = at({5, 5});
  testkit::expectNear(asLine(out)->geometry.start, {1, 0}, engine::kPointTolerance,
                      "move onto the reference");
  freeItemList(&out);
  // The offset is cursor minus reference, (8 - 5, 9 - 5), which takes the end at (2, 0) to (5, 4).
  out = at({8, 9});
  testkit::expectNear(asLine(out)->geometry.end, {5, 4}, engine::kPointTolerance, "moved by (3, 4)");
  freeItemList(&out);

  drag.kind = kDragTurn;
  drag.startPoint = {0, 0};
  drag.referenceDirection = {1, 0};
  // The cursor is 0.001 from the start point and lies in the reference direction, so the line must
  // come back unturned.
  out = at({0.001f, 0});
  testkit::expectNear(asLine(out)->geometry.end, {2, 0}, engine::kPointTolerance, "turn on the start point");
  freeItemList(&out);
  out = at({0, 5});  // a quarter turn about the start
  testkit::expectNear(asLine(out)->geometry.start, {0, 1}, engine::kPointTolerance, "quarter turn");
  testkit::expectNear(asLine(out)->geometry.end, {0, 2}, engine::kPointTolerance, "quarter turn");
  freeItemList(&out);
}

TEST_F(Feedback, StretchScaleAndMirrors) {
  drag.startPoint = {10, 0};
  drag.kind = kDragStretchX;
  drag.scaleBase = 0.0f;  // no scale base: x scale 1
  // Item coordinates count from the start point: the line's end goes to x = 10 + scale * 2. With
  // scale 1 that is 12, and the cursor's x of 30 plays no part.
  Item* out = at({30, 0});
  testkit::expectNear(asLine(out)->geometry.end, {12, 0}, engine::kPointTolerance, "stretch without a base");
  freeItemList(&out);
  drag.scaleBase = 5.0f;
  out = at({20, 0});  // |20 - 10| / 5 = 2
  // The same rule with scale 2 gives 10 + 2 * 2 = 14.
  testkit::expectNear(asLine(out)->geometry.end, {14, 0}, engine::kPointTolerance, "stretch by 2");
  freeItemList(&out);

  drag.kind = kDragScale;
  drag.referencePoint = {20, 0};
  // The reference point supplies a direction, not a length: (3, 7) projected on (1, 0) is 3, and
  // that is the factor itself, not divided by the 10 between S and R. The end lands at 10 + 3 * 2
  // = 16.
  out = at({13, 7});  // the projection along S->R is 3
  testkit::expectNear(asLine(out)->geometry.end, {16, 0}, engine::kPointTolerance, "scale 3 about S");
  freeItemList(&out);

  drag.kind = kDragMirrorX;
  drag.count = 1;  // about the start point, then moved by P - S
  // Mirroring about x = 10 takes 1 to 2 * 10 - 1 = 19, and P - S = (0, 2) then lifts y to 2.
  out = at({10, 2});
  testkit::expectNear(asLine(out)->geometry.start, {19, 2}, engine::kPointTolerance, "mirror in x about S");
  freeItemList(&out);
  drag.count = 0;  // placed at the cursor
  // Cursor and start point share x = 10, so x is 19 in both modes; y tells them apart, 4 here
  // against 2 with count 1.
  out = at({10, 2});
  testkit::expectNear(asLine(out)->geometry.start, {10 - (1 - 10), 2 + 2}, engine::kPointTolerance,
                      "mirror in x at the cursor");
  freeItemList(&out);

  drag.kind = kDragMirrorBoth;
  drag.count = 1;
  // With the cursor on the start point nothing is moved after mirroring. The line lies on y = 0,
  // so the copy mirrored in y keeps its start and the other two coincide at 19.
  out = at({10, 0});
  ASSERT_EQ(linesOf(out).size(), 3u);
  testkit::expectNear(linesOf(out)[0]->geometry.start, {1, 0}, engine::kPointTolerance, "mirrored in y");
  testkit::expectNear(linesOf(out)[1]->geometry.start, {19, 0}, engine::kPointTolerance, "mirrored in x");
  testkit::expectNear(linesOf(out)[2]->geometry.start, {19, 0}, engine::kPointTolerance, "mirrored in both");
  freeItemList(&out);
}

TEST_F(Feedback, LinearAndCircularCopies) {
  drag.startPoint = {0, 0};
  drag.kind = kDragLinearCopies;
  drag.count = 3;
  // Copy n is moved by n times P - S, starting at n = 1, so the third start is (1, 0) + 3 * (0, 2)
  // = (1, 6). The list holds the copies without the original.
  Item* out = at({0, 2});
  const auto lines = linesOf(out);
  ASSERT_EQ(lines.size(), 3u);
  testkit::expectNear(lines[2]->geometry.start, {1, 6}, engine::kPointTolerance, "third copy");
  freeItemList(&out);

  drag.kind = kDragCircularCopies;
  drag.referenceDirection = {1, 0};
  drag.count = 4;
  out = at({0, 3});  // a quarter turn each
  // Copy n is turned by n times the angle from the reference direction to the cursor, and the
  // cursor's distance of 3 scales nothing. The fourth copy has turned 360 degrees and covers the
  // original.
  const auto turned = linesOf(out);
  ASSERT_EQ(turned.size(), 4u);
  testkit::expectNear(turned[0]->geometry.start, {0, 1}, engine::kPointTolerance, "first copy");
  testkit::expectNear(turned[1]->geometry.start, {-1, 0}, engine::kPointTolerance, "second copy");
  testkit::expectNear(turned[3]->geometry.start, {1, 0}, engine::kPointTolerance, "full turn");
  freeItemList(&out);
  drag.kind = 99;
  // A kind that is not handled gives a null list, so there is nothing to free.
  EXPECT_EQ(at({0, 3}), nullptr);
}

TEST(DragOutlines, RubberRectangleRoundsOnlyWhereTheRadiusFits) {
  // One side that is too short is enough to drop the rounding: two radii would fit the height of
  // 20 but not the width of 8.
  Item* plain = rubberRectangle({0, 0}, {8, 20}, 5.0f);  // 10 > 8.005: no rounding
  auto lines = linesOf(plain);
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i]->number, static_cast<int16_t>((i + 1) * 100));
    EXPECT_EQ(lines[i]->typeCode, 1);
  }
  testkit::expectNear(lines[0]->geometry.end, {0, 20}, engine::kPointTolerance,
                      "up to the second corner's y");
  testkit::expectNear(lines[1]->geometry.end, {8, 20}, engine::kPointTolerance, "across");
  testkit::expectNear(lines[3]->geometry.end, {0, 0}, engine::kPointTolerance, "home");
  freeItemList(&plain);

  Item* round = rubberRectangle({0, 0}, {8, 20}, 2.0f);
  // Two radii of 2 take 4 of the 8, so every corner is rounded. Arcs are line items too: four
  // sides and four arcs alternate, beginning with a side.
  lines = linesOf(round);
  ASSERT_EQ(lines.size(), 8u);
  // The corner at (0, 20): the side ends 2 below it, the arc's centre is
  // (2, 18) and it ends 2 along the top.
  testkit::expectNear(lines[0]->geometry.end, {0, 18}, engine::kPointTolerance, "first side trimmed");
  EXPECT_NEAR(lines[1]->geometry.radius, 2.0f, testkit::kComputedTolerance);
  testkit::expectNear(lines[1]->geometry.centre, {2, 18}, engine::kPointTolerance, "fillet centre");
  testkit::expectNear(lines[2]->geometry.start, {2, 20}, engine::kPointTolerance, "top trimmed");
  freeItemList(&round);
}

TEST(DragOutlines, FileWindowAndImageOutlinesClose) {
  auto* fw = newItemOf<FileWinItem>();
  fw->start = {1, 2};
  fw->end = {5, 7};
  Item* list = nullptr;
  fileWindowOutline(fw, &list);
  auto lines = linesOf(list);
  ASSERT_EQ(lines.size(), 4u);
  // The sides carry type code 20, where those of the rubber rectangle carry 1.
  for (const LineItem* l : lines) EXPECT_EQ(l->typeCode, 20);
  // This outline sets off along x, while the rubber rectangle goes along y first. Its second side
  // is therefore the right one, 7 - 2 = 5 long.
  testkit::expectNear(lines[0]->geometry.end, {5, 2}, engine::kPointTolerance, "along the bottom");
  testkit::expectNear(lines[3]->geometry.end, {1, 2}, engine::kPointTolerance, "closed");
  EXPECT_NEAR(lines[1]->geometry.length, 5.0f, testkit::kRoundingTolerance);
  freeItemList(&list);
  Item* line = WindowWorkspace::line(1, 0, 0, 1, 1);
  fileWindowOutline(line, &list);  // not a file window
  EXPECT_EQ(list, nullptr);
  freeItemList(&line);
  // freeItemList takes the address of an Item pointer, so the typed pointer is first copied into
  // one; a single item is freed as a list of one.
  Item* f = fw;
  freeItemList(&f);

  auto* image = newItemOf<ImageItem>();
  image->corners = {Point2D{0, 0}, Point2D{3, 0}, Point2D{3, 4}, Point2D{0, 4}};
  imageOutline(image, &list);
  lines = linesOf(list);
  ASSERT_EQ(lines.size(), 4u);
  // Side i runs from corner i to the next, and the last one wraps round to the first corner.
  testkit::expectNear(lines[3]->geometry.start, {0, 4}, engine::kPointTolerance, "last corner");
  testkit::expectNear(lines[3]->geometry.end, {0, 0}, engine::kPointTolerance, "home");
  freeItemList(&list);
  Item* i = image;
  freeItemList(&i);
  // A negative length asks for the distance between the ends, here 5 for legs of 3 and 4. The 7 of
  // the next call is stored as given, although its ends are also 5 apart.
  appendOutlineLine(0, 0, 3, 4, -1.0f, &list);
  appendOutlineLine(0, 0, 3, 4, 7.0f, &list);
  EXPECT_FLOAT_EQ(asLine(list)->geometry.length, 5.0f);
  EXPECT_FLOAT_EQ(asLine(list->next)->geometry.length, 7.0f);
  EXPECT_FLOAT_EQ(asLine(list)->geometry.radius, -1.0f);
  freeItemList(&list);
}

TEST(DragAngles, AStraightLineGivesFourDirectionsMergedWithThosePresent) {
  WindowWorkspace ws;
  ws.add(WindowWorkspace::line(100, 0, 5, 10, 5));
  AngleChoice table[12];
  ASSERT_EQ(angleChoices(&ws.workspace, ws.view.get(), {4, 5}, table, 12, ""), 4);
  const char* texts[4] = {"AT(:,1.00)", "AT(:,1.00)+90", "AT(:,1.00)+180", "AT(:,1.00)-90"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(table[i].position, texts[i]);
    EXPECT_EQ(table[i].kind, i + 1);
    // Angles count upwards from 0, so the choice written as -90 holds 270 degrees.
    EXPECT_NEAR(table[i].angle, i * kPi / 2, testkit::kRoundingTolerance) << i;
  }
  // A second line along the same direction adds nothing new.
  ws.add(WindowWorkspace::line(200, 2, 5, 6, 5));
  EXPECT_EQ(angleChoices(&ws.workspace, ws.view.get(), {4, 5}, table, 12, ""), 4);
  EXPECT_EQ(table[0].position, "AT(:,1.00)");
  // No room for four more: nothing.
  EXPECT_EQ(angleChoices(&ws.workspace, ws.view.get(), {4, 5}, table, 3, ""), 0);
}

TEST(DragAngles, InsideAnArcTheDirectionFromItsCentre) {
  WindowWorkspace ws;
  auto* arc = newItemOf<LineItem>();
  arc->number = 300;
  arc->typeCode = 1;
  arc->geometry.centre = {0, 0};
  arc->geometry.radius = 10;
  arc->geometry.start = {10, 0};
  arc->geometry.end = {0, 10};
  arc->geometry.sweep = kPi / 2;
  // Length is radius times sweep, about 15.71, and has to agree with the fields set above because
  // the arc is filled in by hand.
  arc->geometry.length = 10 * kPi / 2;
  ws.add(arc);
  const float c = 10 * std::cos(kPi / 6), s = 10 * std::sin(kPi / 6);
  AngleChoice table[8];
  // The point lies on the arc at 30 degrees, about (8.66, 5). The last argument is written into
  // the position text as the angle; when it is empty, #X and #Y stand in its place.
  ASSERT_EQ(angleChoices(&ws.workspace, ws.view.get(), {c, s}, table, 8, "30"), 4);
  EXPECT_EQ(table[0].position, "ANGLE(CEN(:,3.00),30)");
  // The first choice is the direction from the centre and has kind 2, unlike the straight line,
  // whose first choice has kind 1.
  EXPECT_EQ(table[0].kind, 2);
  EXPECT_EQ(table[3].kind, 1);
  EXPECT_NEAR(table[0].angle, kPi / 6, testkit::kComputedTolerance);
  EXPECT_EQ(angleChoices(&ws.workspace, ws.view.get(), {c, s}, table, 8, ""), 4);
  EXPECT_EQ(table[0].position, "ANGLE(CEN(:,3.00),(#X,#Y))");
  // At the arc's end: the tangent there.
  ASSERT_EQ(angleChoices(&ws.workspace, ws.view.get(), {0, 10}, table, 8, ""), 4);
  EXPECT_EQ(table[0].position, "FIN(:,3.00)");
  // The arc runs anticlockwise, so at (0, 10) its tangent points along negative x, which is 180
  // degrees.
  EXPECT_NEAR(table[0].angle, kPi, testkit::kComputedTolerance);
}

TEST(DragFileWindows, GroupedByFileInPlotOrder) {
  WindowWorkspace ws;
  auto window = [&](int16_t n, int type, int file) {
    auto* item = newItemOf<FileWinItem>();
    item->number = n;
    item->fileType = type;
    item->fileNumber = file;
    item->end = {1, 1};
    ws.add(item);
  };
  window(100, 2, 5);  // design of file 5
  window(200, 1, 3);
  window(300, 3, 5);  // after the design of file 5: a design goes before types 1 and 3
  window(400, 4, 5);  // manufacturing goes before any type of its file
  window(500, 6, 5);  // not asked for
  window(600, 1, 3);  // joins its group
  // Groups are ordered by file number first, then by type within a file: file 3 with items 200 and
  // 600, then file 5 with types 4, 2 and 3.
  const auto groups = collectFileWindows(&ws.workspace, 1);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].fileNumber, 3);
  int count = 0;
  for (const Item* i = groups[0].items.get(); i; i = i->next) ++count;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(groups[1].fileType, 4);
  EXPECT_EQ(groups[2].fileType, 2);
  EXPECT_EQ(groups[3].fileType, 3);
  // The second argument chooses the types collected: 1 left out the window of type 6, and 2
  // returns just that one.
  const auto sized = collectFileWindows(&ws.workspace, 2);
  ASSERT_EQ(sized.size(), 1u);
  EXPECT_EQ(sized[0].fileType, 6);
}

}  // namespace drag_feedback_test
}  // namespace
}  // namespace engine
