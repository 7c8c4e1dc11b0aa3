// Stroke groups turned into outline groups: what the list holds afterwards
// (the outlines' geometry is checked against shapely in
// numpy/stroke_outline_check.py).
#include "engine/dimensions/stroke_outlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace stroke_outlines_test {

constexpr float kPi = 3.14159265f;

// Builds the list a stroke test starts from: a SECTION, its contents, then an End item. The
// section goes into the owning pointer first, so the contents join a list that already has an
// owner. The End item closes the group and is where groups() stops counting.
ItemListPtr strokeGroup(int mode, float width, Item* contents, const char* name = "G") {
  SectionItem* section = newNamedSectionItem(name, 300);
  section->typeCode = 1004;
  section->fillMode = static_cast<int16_t>(mode);
  section->strokeWidth = width;
  ItemListPtr list(section);
  appendItemChain(contents, list.head());
  Item* end = nullptr;
  newItem(&end, 0);
  appendItem(list.head(), end);
  return list;
}

// "name:fill mode:items" for every SECTION, in order.
std::vector<std::string> groups(const Item* list) {
  std::vector<std::string> out;
  for (const Item* at = list; at; at = at->next) {
    const SectionItem* s = asSection(at);
    if (!s) continue;
    int items = 0;
    // Counting stops at the End item or at the next SECTION, so an emptied group still shows up,
    // with 0 items.
    for (const Item* in = at->next; in && in->kind != ItemKind::End && in->kind != ItemKind::Section; in = in->next)
      ++items;
    std::string name(s->name.data(), s->name.size());
    // Strips the blanks after the name. For an all-blank name the search gives npos, npos + 1
    // wraps to 0, and the whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    out.push_back(name + ":" + std::to_string(s->fillMode) + ":" + std::to_string(items));
  }
  return out;
}

TEST(StrokeOutlines, AStraightStrokeBecomesOneRectangle) {
  ItemListPtr list = strokeGroup(1, 0.5f, testkit::line({0, 0}, {10, 0}));
  outlineWideStrokeGroups(list.head());
  EXPECT_EQ(groups(list.get()), (std::vector<std::string>{"G:10:0", "P1:20:4"}));
  const SectionItem* piece = asSection(list.get()->next);
  EXPECT_EQ(piece->typeCode, 1004);
  EXPECT_EQ(piece->number, 10);
  EXPECT_EQ(piece->strokeWidth, 0.0f);
  // Half the width of 0.5 lies on each side of the stroke, so the edges run at y = -0.25 and 0.25.
  // The corners go round from below the start point, and each line starts at its own corner.
  const std::vector<Point2D> corners = {{0, -0.25f}, {10, -0.25f}, {10, 0.25f}, {0, 0.25f}};
  int k = 0;
  for (const Item* at = piece->next; at && at->kind == ItemKind::Line; at = at->next, ++k) {
    EXPECT_EQ(at->typeCode, kOutlineLineType);
    EXPECT_EQ(at->number, (k + 1) * 100);
    testkit::expectNear(static_cast<const LineItem*>(at)->geometry.start, corners[size_t(k)]);
  }
  EXPECT_EQ(k, 4);
}

TEST(StrokeOutlines, FillAndStrokeKeepsTheFillAndOutlinesACopy) {
  ItemListPtr list = strokeGroup(11, 0.5f, testkit::line({0, 0}, {10, 0}), "ARW");
  outlineWideStrokeGroups(list.head());
  // Mode 11 splits in two: the original keeps its line and becomes a plain fill (10), while a copy
  // with "S" added to its name is emptied and followed by its outline piece.
  EXPECT_EQ(groups(list.get()), (std::vector<std::string>{"ARW:10:1", "ARWS:10:0", "P1:20:4"}));
  // Three steps on from the first SECTION: its line, its End item, then the copy.
  const Item* copy = list.get()->next->next->next;
  EXPECT_EQ(copy->number, 301);
}

TEST(StrokeOutlines, CutsAndDroppedItems) {
  // A 270 degree arc is outlined in two pieces; a text is dropped.
  Item* contents = testkit::arc({0, 0}, 4, 0, 1.5f * kPi);
  TextItem* text = newItemOf<TextItem>();
  packStdString("X", &text->text);
  // The text joins the chain before strokeGroup takes it over, so it lies inside the group and is
  // freed with the list.
  appendItem(&contents, text);
  ItemListPtr arc = strokeGroup(5, 0.6f, contents);
  outlineWideStrokeGroups(arc.head());
  EXPECT_EQ(groups(arc.get()).size(), 3u);
  for (const Item* at = arc.get(); at; at = at->next) EXPECT_NE(at->kind, ItemKind::Text);
  // A closed square thinner than its size is cut into two halves.
  ItemListPtr square = strokeGroup(1, 0.4f, testkit::polygon({{0, 0}, {8, 0}, {8, 8}, {0, 8}}));
  outlineWideStrokeGroups(square.head());
  // Six lines suit an L-shaped half of the ring: two outer edges, two inner edges and the two
  // cuts.
  EXPECT_EQ(groups(square.get()), (std::vector<std::string>{"G:10:0", "P1:20:6", "P2:20:6"}));
}

TEST(StrokeOutlines, ATinyWidthIsOutlinedAtAScaleAndBroughtBack) {
  // Scaled by 1000 this width is 0.05, still under the 0.1 used for outlining, so the result is
  // twice as wide as asked.
  ItemListPtr list = strokeGroup(1, 0.00005f, testkit::line({0, 0}, {1, 0}));
  outlineWideStrokeGroups(list.head());
  ASSERT_EQ(groups(list.get()), (std::vector<std::string>{"G:10:0", "P1:20:4"}));
  // Outlined at 0.1 after scaling by 1000: 0.0001 wide when scaled back.
  const LineItem* first = asLine(list.get()->next->next);
  // The tolerance has to stay far below the offset of 0.00005, or an edge lying on the stroke's
  // own line would pass too. The end point gets a looser one because floats near 1 are coarser.
  testkit::expectNear(first->geometry.start, {0, -0.00005f}, 1e-7f);
  testkit::expectNear(first->geometry.end, {1, -0.00005f}, 1e-6f);
}

TEST(StrokeOutlines, CapShapes) {
  // The cap joins the two edges of a stroke 2 wide that ends at x = 10. A round cap is one
  // half-turn arc about the midpoint of the two points.
  ItemListPtr round(capShape(kCapRound, {10, -1}, {10, 1}));
  const LineItem* arc = asLine(round.get());
  ASSERT_NE(arc, nullptr);
  testkit::expectNear(arc->geometry.centre, {10, 0});
  EXPECT_FLOAT_EQ(arc->geometry.sweep, kPi);
  ItemListPtr square(capShape(kCapSquare, {10, -1}, {10, 1}));
  // A square cap reaches out by half the stroke width, here 1: (10, -1) to (11, -1) to (11, 1) and
  // back to (10, 1), which makes three lines.
  ASSERT_EQ(countItems(square.get()), 3);
  testkit::expectNear(asLine(square.get())->geometry.end, {11, -1});
  testkit::expectNear(asLine(square.get()->next)->geometry.end, {11, 1});
  ItemListPtr straight(capShape(kCapStraight, {10, -1}, {10, 1}));
  EXPECT_EQ(countItems(straight.get()), 1);
}

}  // namespace stroke_outlines_test
}  // namespace
}  // namespace engine
