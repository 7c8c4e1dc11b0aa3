/*
 * Checks the exact values that geometry transforms leave in drawing items. A typical test makes an
 * item through the fixture, fills the fields it needs, passes it to transformItem and reads the
 * same item back, since the change is made in place. Bridge sets are kept in a table outside the
 * lines, so the bridge tests write and read them through setLineBridges and lineBridgeLayout.
 * Texts and dimensions also depend on the current view or workspace, which a CurrentContextScope
 * sets for one block. The later tests cover the line, list and text-copy helpers beside
 * transformItem.
 */
#include "engine/sections/transform_items.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace transform_items_test {

// Sends (x, y) to (-x, y). Where the tests write a Transform2D as a brace list, the order is ox,
// oy, a, b, c, d: x becomes a*x + b*y + ox, and y becomes c*x + d*y + oy.
Transform2D mirrorX() {
  Transform2D t;
  mirrorXTransform(t);
  return t;
}

// Turns counterclockwise: (1, 0) goes to (0, 1), so c is 1 and b is -1.
Transform2D quarterTurn() {
  Transform2D t;
  rotationTransform(M_PI / 2, t);
  return t;
}

// Items made by a test are freed with it; the bridge-set table is emptied.
class TransformItemsTest : public ::testing::Test {
 protected:
  // As a member, items_ would be destroyed only after this body has run, when the table is already
  // empty, so it has to be cleared by hand first.
  ~TransformItemsTest() override {
    items_.clear();  // before the table the lines' bridge sets are in
    clearBridgeSetTable();
  }
  // The kind can be passed in for a class that is made as a particular kind, as DimensionItem is
  // with ItemKind::Distance. The fixture owns the item, so a test must not free it or link it into
  // a list that it frees.
  template <typename T>
  T* make(ItemKind kind = T::kKind) {
    T* item = newItemOf<T>(kind);
    items_.emplace_back(item);
    return item;
  }
  LineItem* line(Point2D p, Point2D q) {
    LineItem* l = testkit::line(p, q, testkit::kMadeLineType);
    items_.emplace_back(l);
    return l;
  }
  std::vector<ItemPtr> items_;
};

TEST_F(TransformItemsTest, MirroredArcsAndArrowsBendToTheOtherSide) {
  LineItem* arc = line({10, 0}, {0, 10});
  arc->geometry.radius = 10;
  arc->geometry.sweep = kQuarterTurn;
  arc->geometry.length = 10 * kQuarterTurn;
  // Mirroring turns a counterclockwise arc into a clockwise one. The direction is held in the sign
  // of the sweep alone, so radius and length must stay positive.
  transformItem(mirrorX(), arc);
  testkit::expectNear(arc->geometry.start, {-10, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(arc->geometry.sweep, -kQuarterTurn);
  EXPECT_FLOAT_EQ(arc->geometry.radius, 10);
  EXPECT_NEAR(arc->geometry.length, 10 * kQuarterTurn, testkit::kComputedTolerance);

  auto* arrow = make<ArrowItem>();
  arrow->end = {4, 0};
  arrow->sweep = 1.0f;
  arrow->size = 2;
  arrow->width = 1;
  Transform2D t = mirrorX();
  // The scale is added to the mirror, so one call does both: the end goes from (4, 0) to (-8, 0),
  // size and width double, and the sweep, being an angle, only changes sign.
  scaleTransform(2, t);
  transformItem(t, arrow);
  testkit::expectNear(arrow->end, {-8, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(arrow->sweep, -1.0f);
  EXPECT_FLOAT_EQ(arrow->size, 4);
  EXPECT_FLOAT_EQ(arrow->width, 2);
}

TEST_F(TransformItemsTest, MirroredTextsKeepAPositiveSizeAndMirrorTheirJustification) {
  // Justifications run from 0 to 8 over a grid of three columns, and a mirror in x swaps the outer
  // columns within a row: 5 is row 1, column 2 and becomes row 1, column 0, which is 3. The middle
  // column, as with 4, stays.
  const std::pair<int16_t, int16_t> cases[] = {{0, 2}, {4, 4}, {6, 8}, {5, 3}};
  for (auto [before, after] : cases) {
    auto* text = make<TextItem>();
    text->justification = before;
    text->placement.size = 3;
    text->placement.angle = 0.5f;
    text->placement.position = {2, 1};
    text->placement.width = 10;
    transformItem(mirrorX(), text);
    EXPECT_EQ(text->justification, after);
    EXPECT_FLOAT_EQ(text->placement.size, 3);
    // The mirrored baseline points along pi - 0.5. Turning it by a further half turn gives -0.5,
    // and the swapped justification makes up for that turn, so the size need not become negative.
    EXPECT_FLOAT_EQ(text->placement.angle, -0.5f);
    testkit::expectNear(text->placement.position, {-2, 1}, testkit::kComputedTolerance);
    EXPECT_FLOAT_EQ(text->placement.width, 10);
  }
}

TEST_F(TransformItemsTest, TextsTurnBackToReadingDirectionWhenTheViewAsks) {
  EngineView* view = newEngineView();
  Transform2D half;
  // Mirroring in both axes is the same as a half turn, which would leave the text upside down.
  mirrorTransform(3, half);
  for (uint8_t readable : {0, 1}) {
    view->readableTexts = readable;
    // The scope makes the view current for this pass only. It ends with the loop body, so the view
    // is no longer current when it is freed below.
    CurrentContextScope scope(nullptr, view);
    auto* text = make<TextItem>();
    text->justification = 0;
    text->placement.size = 1;
    text->placement.width = 10;
    transformItem(half, text);
    // With readable texts the angle goes back from pi to 0, and the justification moves to the
    // opposite corner, 8 - 0 = 8, so that the text still covers the same place.
    EXPECT_EQ(text->justification, readable ? 8 : 0);
    EXPECT_NEAR(text->placement.angle, readable ? 0.0f : kHalfTurn, 1e-6);
  }
  freeEngineView(&view);
}

TEST_F(TransformItemsTest, DimensionsAreMeasuredAgainUnderUnequalScales) {
  EngineContext* workspace = newWorkspace(engine::engineServices());
  auto* dim = make<DimensionItem>(ItemKind::Distance);
  dim->dimensionKind = 5;
  dim->points = {{{0, 0}, {10, 0}, {0, -5}, {10, -5}}};
  dim->placement.position = {5, 1};
  dim->value = 10;
  const Transform2D stretch{0, 0, 3, 0, 0, 1};
  transformItem(stretch, dim);  // no current workspace: the value stays
  EXPECT_FLOAT_EQ(dim->value, 10);
  {
    CurrentContextScope scope(workspace, nullptr);
    // The first call left the value alone but did move the points, so the measured span is now 10
    // x 3 x 3 = 90 and not 30.
    transformItem(stretch, dim);
  }
  EXPECT_FLOAT_EQ(dim->value, 90);
  workspace->textUnit = 10;
  {
    CurrentContextScope scope(workspace, nullptr);
    // Only y is scaled here, so the span along x is still 90; divided by the text unit of 10 it
    // gives 9.
    transformItem({0, 0, 1, 0, 0, 2}, dim);
  }
  EXPECT_FLOAT_EQ(dim->value, 9);  // the workspace's text unit
  freeWorkspaceRecord(&workspace);
}

TEST_F(TransformItemsTest, TextPlacementUnderRotationAndUnequalScale) {
  TextPlacement p;
  p.size = 2;
  p.angle = 0.25f;
  p.slant = 0.1f;
  p.height = 3;
  TextPlacement out;
  transformTextPlacement(p, quarterTurn(), out);
  EXPECT_FLOAT_EQ(out.size, 2);
  EXPECT_NEAR(out.angle, 0.25f + kQuarterTurn, 1e-6);
  EXPECT_EQ(out.slant, 0.1f);

  struct Case {
    float a, d, size;
  };
  // The size takes one factor from the two scales, the one nearest to no change: the smaller if
  // both enlarge (2 and 3 give 2 x 2 = 4), the larger if both reduce (0.5 and 0.25 give 2 x 0.5 =
  // 1), and 1 if they disagree (2 and 0.5 leave 2).
  const Case cases[] = {{2, 3, 4}, {0.5f, 0.25f, 1}, {2, 0.5f, 2}};
  for (const Case& c : cases) {
    transformTextPlacement(p, {0, 0, c.a, 0, 0, c.d}, out);
    EXPECT_FLOAT_EQ(out.size, c.size) << c.a << " " << c.d;
    // The baseline direction (cos, sin) is scaled axis by axis and its angle taken again, so
    // unequal scales tilt the text.
    EXPECT_NEAR(out.angle, std::atan2(c.d * std::sin(0.25f), c.a * std::cos(0.25f)), 1e-6);
  }
}

TEST_F(TransformItemsTest, ConstructionItems) {
  auto* circle = make<ConItem>();
  circle->form = 1;
  circle->point = {1, 1};
  circle->vector = {2, 0};
  // A mirror exchanges form 1 for form 2, besides moving the point and flipping the vector.
  transformItem(mirrorX(), circle);
  EXPECT_EQ(circle->form, 2);
  testkit::expectNear(circle->point, {-1, 1}, testkit::kComputedTolerance);
  testkit::expectNear(circle->vector, {-2, 0}, testkit::kComputedTolerance);

  auto* conLine = make<ConItem>();
  conLine->form = 0;
  // For form 0 the vector is a direction of length 1. The scale of 3 must not lengthen it, so only
  // the mirror shows in the result; the form stays 0 as well.
  conLine->vector = {0.6f, 0.8f};
  Transform2D t = mirrorX();
  scaleTransform(3, t);
  transformItem(t, conLine);
  EXPECT_EQ(conLine->form, 0);
  testkit::expectNear(conLine->vector, {-0.6f, 0.8f}, testkit::kComputedTolerance);
}

TEST_F(TransformItemsTest, MasksBeziersAndImages) {
  auto* mask = make<MaskItem>();
  mask->direction = {1, 0};
  mask->width = 1;
  mask->length = 2;
  Transform2D t = quarterTurn();
  scaleTransform(2, t);
  // Set after the scale, so the offset is exactly 5. Together the transform sends (1, 0) to (5, 2)
  // and the origin to (5, 0).
  t.ox = 5;
  transformItem(t, mask);
  testkit::expectNear(mask->position, {5, 0}, testkit::kComputedTolerance);
  // A direction takes neither the offset nor the scale, only the turn.
  testkit::expectNear(mask->direction, {0, 1}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(mask->width, 2);
  EXPECT_FLOAT_EQ(mask->length, 4);

  auto* bezier = make<BezierItem>();
  bezier->control2 = {1, 0};
  transformItem(t, bezier);
  testkit::expectNear(bezier->control2, {5, 2}, testkit::kComputedTolerance);
  testkit::expectNear(bezier->start, {5, 0}, testkit::kComputedTolerance);

  auto* image = make<ImageItem>();
  image->placement = {1, 0, 1, 0, 0, 1};
  image->corners[1] = {1, 0};
  transformItem(t, image);
  Point2D p;
  transformPoint({0, 0}, image->placement, p);  // image origin: (1, 0) in the design, moved by t
  testkit::expectNear(p, {5, 2}, testkit::kComputedTolerance);
  testkit::expectNear(image->corners[1], {5, 2}, testkit::kComputedTolerance);
}

TEST_F(TransformItemsTest, Sections) {
  auto* external = make<SectionItem>();
  external->external = 1;
  // The box is given as xmin, xmax, ymin, ymax. Its corner (2, 1) turns to (-1, 2), so the new
  // upright box spans x from -1 to 0 and y from 0 to 2.
  external->box = {0, 2, 0, 1};
  external->placement = {1, 0, 1, 0, 0, 1};
  transformItem(quarterTurn(), external);
  EXPECT_NEAR(external->box.xmin, -1, 1e-6);
  EXPECT_NEAR(external->box.xmax, 0, 1e-6);
  EXPECT_NEAR(external->box.ymax, 2, 1e-6);
  EXPECT_NEAR(external->placement.oy, 1, 1e-6);
  EXPECT_NEAR(external->placement.c, 1, 1e-6);

  auto* empty = make<SectionItem>();
  empty->external = 1;
  // The box still holds its empty limits. Turning those as if they were corners would make a huge
  // real box, so they have to come through unchanged.
  transformItem(quarterTurn(), empty);
  EXPECT_EQ(empty->box.xmin, kEmptyBoxMin);
  EXPECT_EQ(empty->box.xmax, kEmptyBoxMax);

  const Transform2D twice{0, 0, 2, 0, 0, 2};
  // Mode 11 scales the margin with the section, 3 x 2 = 6, while mode 10 keeps it at 3.
  for (auto [mode, margin] : {std::pair<int16_t, float>{11, 6}, {10, 3}}) {
    auto* section = make<SectionItem>();
    section->marginMode = mode;
    section->margin = 3;
    section->box = {0, 1, 0, 1};
    transformItem(twice, section);
    EXPECT_FLOAT_EQ(section->margin, margin);
    EXPECT_EQ(section->box.xmax, 1);  // contents are not touched
  }
}

TEST_F(TransformItemsTest, FileWindowsTurnTheirAnchorAndOrientation) {
  struct Case {
    Transform2D t;
    int anchor, orientation, newAnchor, newOrientation;
  };
  Transform2D half;
  mirrorTransform(3, half);
  Transform2D threeQuarters;
  rotationTransform(-M_PI / 2, threeQuarters);
  // Anchors lie on a three by three grid, and a quarter turn takes row r, column c to row 2 - c,
  // column r: 0 goes to 6 and 8 to 2, with 4 fixed in the middle. Orientations 0 to 3 step round
  // modulo 4, so 3 goes to 0. Of the higher ones, a quarter turn takes 5 to 6 and a half turn
  // keeps 6.
  const Case cases[] = {
      {quarterTurn(), 0, 1, 6, 2}, {quarterTurn(), 4, 3, 4, 0}, {quarterTurn(), 8, 5, 2, 6},
      {half, 0, 6, 8, 6},          {threeQuarters, 1, 0, 5, 3},
  };
  for (const Case& c : cases) {
    auto* window = make<FileWinItem>();
    window->anchor = c.anchor;
    window->orientation = c.orientation;
    window->start = {0, 0};
    window->end = {4, 2};
    window->lengths = {1, 2, 3, 4};
    transformItem(c.t, window);
    EXPECT_EQ(window->anchor, c.newAnchor) << c.anchor;
    EXPECT_EQ(window->orientation, c.newOrientation) << c.orientation;
    // A quarter turn sends the end (4, 2) to (-2, 4), left of the start, so the corners must be
    // sorted again to keep start below end on both axes.
    EXPECT_LE(window->start.x, window->end.x);
    EXPECT_LE(window->start.y, window->end.y);
  }
  auto* sized = make<FileWinItem>();
  sized->fileType = 6;
  sized->layers = 10;
  sized->sizeValue = 7;
  sized->lengths = {1, 2, 3, 4};
  transformItem({0, 0, 1.5f, 0, 0, 1.5f}, sized);
  EXPECT_EQ(sized->layers, 15u);
  // The product is 7 x 1.5 = 10.5, and the stored whole number does not round up.
  EXPECT_EQ(sized->sizeValue, 10);
  EXPECT_FLOAT_EQ(sized->lengths[3], 6);
}

BridgeLayout twoCentred() {
  BridgeLayout l;
  l.mode = 1;
  l.bridgeCount = 2;
  l.bridgeWidth = 2;
  return l;
}

TEST_F(TransformItemsTest, BridgesFollowTheLineLength) {
  // Centred bridges stay when the line grows and are laid out again when it
  // shrinks; explicit positions follow any change.
  LineItem* grown = line({0, 0}, {10, 0});
  BridgeLayout two = twoCentred();
  setLineBridges(&two, grown);
  // The line is now 30 long, which leaves ample room for both bridges.
  transformItem({0, 0, 3, 0, 0, 3}, grown);
  BridgeLayout out;
  lineBridgeLayout(grown, out);
  EXPECT_EQ(out.bridgeCount, 2);

  LineItem* shrunk = line({0, 0}, {10, 0});
  setLineBridges(&two, shrunk);
  transformItem({0, 0, 0.4f, 0, 0, 0.4f}, shrunk);  // 4 long: 2 per bridge, less than 2.5
  lineBridgeLayout(shrunk, out);
  EXPECT_EQ(out.bridgeCount, 1);

  LineItem* explicitLine = line({0, 0}, {100, 0});
  BridgeLayout positions;
  positions.mode = 3;
  positions.bridgeWidth = 2;
  positions.bridgeCount = 2;
  positions.bridgePositions[0] = 20;
  positions.bridgePositions[1] = 70;
  setLineBridges(&positions, explicitLine);
  // Positions are distances along the line, so they grow with it: 20 x 1.5 = 30 and 70 x 1.5 =
  // 105.
  transformItem({0, 0, 1.5f, 0, 0, 1.5f}, explicitLine);
  lineBridgeLayout(explicitLine, out);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 30);
  EXPECT_FLOAT_EQ(out.bridgePositions[1], 105);
}

TEST_F(TransformItemsTest, MirroringAndReversingSwapBridgeSides) {
  LineItem* l = line({0, 0}, {100, 0});
  BridgeLayout layout;
  layout.mode = 3;
  layout.sideCode = 13;
  layout.bridgeWidth = 2;
  layout.bridgeCount = 2;
  layout.bridgePositions[0] = 10;
  layout.bridgePositions[1] = 30;
  layout.nickCount = 1;
  layout.nickWidth = 0.5f;
  layout.nickPositions[0] = 80;
  setLineBridges(&layout, l);
  // The mirror exchanges the two sides: side code 13 becomes 23 and the nick side becomes 1.
  transformItem(mirrorX(), l);
  BridgeLayout out;
  lineBridgeLayout(l, out);
  EXPECT_EQ(out.sideCode, 23);
  EXPECT_EQ(out.nickSide, 1);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 10);  // same length: positions stay

  // Reversing swaps the sides back and measures each position from the other end of the 100 long
  // line: 10 and 30 become 90 and 70, stored in rising order as 70 and 90, and the nick at 80
  // moves to 20.
  reverseLineItem(*l);
  testkit::expectNear(l->geometry.start, {-100, 0}, testkit::kComputedTolerance);
  lineBridgeLayout(l, out);
  EXPECT_EQ(out.sideCode, 13);
  EXPECT_EQ(out.nickSide, 0);
  EXPECT_FLOAT_EQ(out.bridgePositions[0], 70);
  EXPECT_FLOAT_EQ(out.bridgePositions[1], 90);
  EXPECT_FLOAT_EQ(out.nickPositions[0], 20);

  scaleLineBridges(2, *l);
  lineBridgeLayout(l, out);
  EXPECT_FLOAT_EQ(out.bridgeWidth, 4);
  EXPECT_FLOAT_EQ(out.bridgePositions[1], 180);
  EXPECT_FLOAT_EQ(out.nickPositions[0], 40);
  EXPECT_FLOAT_EQ(out.nickWidth, 0.5f);  // the common nick width scales only from side 30

  // A line without a set keeps a corner mode only, as an empty layout set
  // again leaves it, and gets no set.
  for (const auto& [mode, kept] : {std::pair<uint8_t, uint8_t>{4, 4}, {2, 0}, {0, 0}}) {
    LineItem* bare = line({0, 0}, {10, 0});
    bare->bridgeMode = mode;
    scaleLineBridges(2, *bare);
    EXPECT_EQ(bare->bridgeMode, kept) << int(mode);
    EXPECT_EQ(bare->bridges, nullptr);
  }
}

TEST_F(TransformItemsTest, TransformLineIntoByClass) {
  LineItem* source = line({1, 2}, {3, 2});
  const Transform2D t{10, 20, 2, 0, 0, -2};
  struct Case {
    int k;
    Point2D start;
  };
  // Class 1 only adds the offset: (1, 2) gives (11, 22). Class 2 uses a and d: 2 x 1 + 10 = 12 and
  // -2 x 2 + 20 = 16. Class 3 uses b and c, which are 0 here, so just the offset (10, 20) is left.
  // Class 4 uses all four.
  const Case cases[] = {{1, {11, 22}}, {2, {12, 16}}, {3, {10, 20}}, {4, {12, 16}}};
  for (const Case& c : cases) {
    LineItem* dest = line({0, 0}, {0, 0});
    transformLineInto(*source, t, c.k, 2, true, *dest);
    testkit::expectNear(dest->geometry.start, {c.start.x, c.start.y}, testkit::kComputedTolerance);
    EXPECT_FLOAT_EQ(dest->geometry.length, pointDistance(dest->geometry.start, dest->geometry.end));
  }
  LineItem* untouched = line({5, 5}, {6, 6});
  // Class 0 writes nothing, so the destination keeps its own geometry.
  transformLineInto(*source, t, 0, 2, true, *untouched);
  testkit::expectNear(untouched->geometry.start, {5, 5}, testkit::kComputedTolerance);

  LineItem* arc = line({10, 0}, {0, 10});
  arc->geometry.radius = 10;
  arc->geometry.sweep = kQuarterTurn;
  arc->geometry.length = 10 * kQuarterTurn;
  LineItem* dest = line({0, 0}, {0, 0});
  // The scale 2 and the mirror flag are passed in: the radius becomes 10 x 2 = 20 and the sweep
  // changes sign.
  transformLineInto(*arc, t, 4, 2, true, *dest);
  EXPECT_FLOAT_EQ(dest->geometry.radius, 20);
  EXPECT_FLOAT_EQ(dest->geometry.sweep, -kQuarterTurn);
  testkit::expectNear(dest->geometry.centre, {10, 20}, testkit::kComputedTolerance);
  // The arc's length is its new radius times its sweep under every class,
  // the diagonal one (a plot's placement) too: 20 x pi / 2.
  for (int k : {2, 3, 4}) {
    LineItem* scaled = line({0, 0}, {0, 0});
    transformLineInto(*arc, t, k, 2, true, *scaled);
    EXPECT_NEAR(scaled->geometry.length, 10 * M_PI, testkit::kComputedTolerance) << "class " << k;
  }
}

TEST_F(TransformItemsTest, UntransformLineMapsBack) {
  LineItem* l = line({1, 1}, {4, 5});
  // A quarter turn with a scale of 2 and an offset: (1, 1) goes to (1, 3) and (4, 5) to (-7, 9).
  // The length is 10 in between and must return to 5.
  const Transform2D t{3, 1, 0, -2, 2, 0};
  transformItem(t, l);
  untransformLine(t, l);
  testkit::expectNear(l->geometry.start, {1, 1}, testkit::kComputedTolerance);
  testkit::expectNear(l->geometry.end, {4, 5}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(l->geometry.length, 5);
  auto* text = make<TextItem>();
  untransformLine(t, text);  // not a line: left alone
  testkit::expectNear(text->placement.position, {0, 0}, testkit::kComputedTolerance);
}

TEST_F(TransformItemsTest, ListOperations) {
  // These items belong to the list and are freed with it at the end, so they are not made through
  // the fixture, which would free them a second time.
  Item* list = makeLine({0, 0}, {1, 0});
  LineItem* arc = makeLine({1, 0}, {0, 1});
  arc->geometry.radius = 1;
  arc->geometry.sweep = kQuarterTurn;
  arc->geometry.length = kQuarterTurn;
  appendItem(&list, arc);
  auto* text = newItemOf<TextItem>();
  appendItem(&list, text);
  // The turn is about the origin, so the arc's centre stays there while its start moves from (1,
  // 0) to (0, 1).
  rotateLineList(kQuarterTurn, list);
  testkit::expectNear(asLine(list)->geometry.end, {0, 1}, testkit::kComputedTolerance);
  testkit::expectNear(arc->geometry.start, {0, 1}, testkit::kComputedTolerance);
  testkit::expectNear(arc->geometry.centre, {0, 0}, testkit::kComputedTolerance);
  EXPECT_FLOAT_EQ(arc->geometry.sweep, kQuarterTurn);
  EXPECT_EQ(translateItemList(list, 2, 3), list);
  testkit::expectNear(asLine(list)->geometry.start, {2, 3}, testkit::kComputedTolerance);
  testkit::expectNear(text->placement.position, {2, 3}, testkit::kComputedTolerance);
  freeItemList(&list);
}

TEST_F(TransformItemsTest, CopyTextBodyDuplicatesTheStrings) {
  auto* source = make<TextItem>();
  source->number = 300;
  source->justification = 5;
  source->placement.size = 4;
  source->fileNumber = 2;
  packStdString("hello", &source->text);
  packStdString("1+2", &source->expression);
  auto* dest = make<TextItem>();
  packStdString("old", &dest->text);
  copyTextBody(*source, *dest);
  EXPECT_EQ(dest->number, 300);
  EXPECT_EQ(dest->justification, 5);
  EXPECT_EQ(dest->placement.size, 4);
  EXPECT_EQ(dest->fileNumber, 2);
  EXPECT_EQ(stringToStd(dest->text), "hello");
  // Each text must own its own string, as both are freed separately when the fixture ends.
  EXPECT_NE(dest->text, source->text);
  EXPECT_EQ(stringToStd(dest->expression), "1+2");
  EXPECT_EQ(dest->description, nullptr);
}

}  // namespace transform_items_test
}  // namespace
}  // namespace engine
