// Feedback drawing of engine items onto a window: the shared point buffer,
// arcs by their segment count, huge arcs, construction lines, marks, text
// bitmaps, regions and the order and colours of the view's temporary items.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "pal/gdi/recording_dc.h"
#include "pal/qt_gdi/raster_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "testkit/geometry_kit.h"
#include "tests/ui/viewcore/fake_view.h"
#include "ui/viewcore/gwnd_feedback.h"
#include "ui/viewcore/temp_items.h"

namespace {
namespace feedback_drawing_test {

using engine::Item;
using engine::Point2D;

// A view of 640 x 480 pixels where one design unit is one pixel (y upwards)
// and whose temporary lists are set by the test; it frees them.
class FeedbackView : public FakeCadView {
 public:
  FeedbackView() {
    // px() subtracts from a literal 480, so this height and that number must change together.
    area().width = 640;
    area().height = 480;
    area().m11 = area().m22 = engine::kPlotUnitsPerPixel;
  }
  // The view owns whatever a test hands it. Each next pointer is read before its node is deleted,
  // and std::exchange does the same for the groups by moving the head on and returning the old
  // node.
  ~FeedbackView() override {
    for (auto& [kind, items] : items_) engine::freeItemList(&items);
    for (ColouredItemList* list : {coloured15, coloured14})
      for (ColouredItemList* entry = list; entry;) {
        ColouredItemList* next = entry->next;
        engine::freeItemList(&entry->items);
        delete entry;
        entry = next;
      }
    while (groups) delete std::exchange(groups, groups->next);
  }
  // Takes over the list, so it must not also be held by an Owned. Set each kind once per view, as
  // the destructor frees only the list stored last.
  void set(int kind, Item* items) { items_[kind] = items; }
  // The count check keeps operator[] from adding an empty entry for a kind that was merely asked
  // for.
  Item* GetItems(int kind, int) override { return items_.count(kind) ? items_[kind] : nullptr; }
  ColouredItemList* GetColouredLists(int) override { return coloured15; }
  ColouredItemList* GetColouredLists2(int) override { return coloured14; }
  std::vector<std::unique_ptr<CCoord>>* GetPoints(int) override { return &points; }
  PointGroup* GetPointGroups(int) override { return groups; }
  std::vector<std::unique_ptr<TempText>>* GetTexts() override { return &texts; }

  ColouredItemList* coloured15 = nullptr;
  ColouredItemList* coloured14 = nullptr;
  PointGroup* groups = nullptr;
  std::vector<std::unique_ptr<CCoord>> points;
  std::vector<std::unique_ptr<TempText>> texts;

 private:
  std::map<int, Item*> items_;
};

// Pixel (x, y) of the view above, as a design point.
Point2D px(float x, float y) { return {x, 480.0f - y}; }

// appendItem gets the address of the head, so the first item becomes the head and later ones keep
// their order. The caller owns the result and passes it to an Owned or to FeedbackView::set.
Item* chain(std::initializer_list<Item*> items) {
  Item* list = nullptr;
  for (Item* item : items) engine::appendItem(&list, item);
  return list;
}

// Frees the list at the end of the scope, also when an ASSERT leaves the test early. Don't copy
// one, since both copies would free the same list.
struct Owned {
  Item* items;
  ~Owned() { engine::freeItemList(&items); }
};

// The recorded calls that begin with the prefix.
std::vector<std::string> callsOf(const pal::RecordingDc& dc, const std::string& prefix) {
  std::vector<std::string> out;
  // rfind with position 0 matches at the start of the call only, so the prefix "Arc" doesn't pick
  // up "AngleArc" calls.
  for (const auto& call : dc.calls)
    if (call.rfind(prefix, 0) == 0) out.push_back(call);
  return out;
}

// Vertices of a recorded poly-draw.
int vertexCount(const std::string& call) {
  // One space precedes each vertex: "PolyDraw m5,5 l9,5" has two spaces and two vertices.
  return static_cast<int>(std::count(call.begin(), call.end(), ' '));
}

// ---- the point buffer ----

TEST(FeedbackPointBuffer, LongRunFlushesAtTheLimitAndGoesOnFromTheLastVertex) {
  pal::RecordingDc dc;
  // i % 7 makes neighbouring points differ, so no line-to is folded away and the vertex count
  // stays predictable. No move-to is given: the first point starts the figure.
  for (int i = 0; i < 5000; ++i) feedback::PolyBufferLineTo(&dc, POINT{i, i % 7});
  feedback::PolyBufferFlush(&dc);
  const auto draws = callsOf(dc, "PolyDraw");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(vertexCount(draws[0]), feedback::kPolyBufferFlushAt);
  // Vertices 0 to 3996 are 3997 points, which is the limit this test expects.
  EXPECT_TRUE(draws[0].ends_with(" l3996,6"));  // 3996 % 7 == 6
  EXPECT_TRUE(draws[1].starts_with("PolyDraw m3996,6 l3997,0 "));
  // The second draw repeats vertex 3996 as its move-to and adds 3997 to 4999: 1 + 1003 = 1004
  // vertices. Without the repeat, the segment from 3996 to 3997 would be missing.
  EXPECT_EQ(vertexCount(draws[1]), 1 + 5000 - feedback::kPolyBufferFlushAt);
  // The buffer is shared and not tied to a device context, so vertices left behind would show up
  // in the next drawing.
  EXPECT_EQ(feedback::PolyBufferCount(), 0);
}

TEST(FeedbackPointBuffer, MovesAndRepeatedPointsAreFolded) {
  struct Step {
    char op;
    int x, y;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* drawn;  // "" when nothing is drawn
  };
  // In the second case the move-to (4,0) equals the last vertex, so the figure runs on to (4,4)
  // without a break. In the first, (1,1) has no line yet when (5,5) arrives, so it leaves no
  // trace.
  const Case cases[] = {
      {"a trailing move-to is replaced", {{'m', 1, 1}, {'m', 5, 5}, {'l', 9, 5}}, "PolyDraw m5,5 l9,5"},
      {"a move-to the last vertex is skipped", {{'m', 0, 0}, {'l', 4, 0}, {'m', 4, 0}, {'l', 4, 4}},
       "PolyDraw m0,0 l4,0 l4,4"},
      {"a line-to the last vertex is skipped", {{'m', 0, 0}, {'l', 4, 0}, {'l', 4, 0}}, "PolyDraw m0,0 l4,0"},
      {"a trailing move-to is dropped", {{'m', 0, 0}, {'l', 4, 0}, {'m', 8, 8}}, "PolyDraw m0,0 l4,0"},
      {"a lone vertex is not drawn", {{'m', 3, 3}}, ""},
  };
  for (const Case& c : cases) {
    pal::RecordingDc dc;
    for (const Step& s : c.steps)
      s.op == 'm' ? feedback::PolyBufferMoveTo(&dc, POINT{s.x, s.y}) : feedback::PolyBufferLineTo(&dc, POINT{s.x, s.y});
    // Flushing inside the loop matters: it sends the vertices to this case's own device context
    // and leaves the shared buffer empty for the next case.
    feedback::PolyBufferFlush(&dc);
    const auto draws = callsOf(dc, "PolyDraw");
    if (std::string(c.drawn).empty()) {
      EXPECT_TRUE(draws.empty()) << c.name;
    } else {
      ASSERT_EQ(draws.size(), 1u) << c.name;
      EXPECT_EQ(draws[0], c.drawn) << c.name;
    }
  }
}

// The loop fills the buffer to one below the limit, so the move-to (100,100) is the vertex that
// reaches it. The flush drops that trailing move-to from the first draw, yet its position has to
// be remembered, or the line to (200,100) would start from the wrong point.
TEST(FeedbackPointBuffer, AMoveDroppedAtTheLimitStillStartsTheNextLine) {
  pal::RecordingDc dc;
  for (int i = 0; i < feedback::kPolyBufferFlushAt - 1; ++i) feedback::PolyBufferLineTo(&dc, POINT{i, 0});
  feedback::PolyBufferMoveTo(&dc, POINT{100, 100});
  feedback::PolyBufferLineTo(&dc, POINT{200, 100});
  feedback::PolyBufferFlush(&dc);
  const auto draws = callsOf(dc, "PolyDraw");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[1], "PolyDraw m100,100 l200,100");
}

// ---- items ----

TEST(FeedbackItems, ArcSegmentsFollowTheCountFormula) {
  // n = trunc(sqrt(o + 2) * |sweep| * 0.55 + 0.25), o = k or k * 0.4 + 6
  // above 10 pixels; up to 19 segments the arc is a polyline.
  struct Case {
    float radius, sweep;
    int segments;  // 0: the device's arc
  };
  // Radius 20 with a full turn: o = 20 * 0.4 + 6 = 14, sqrt(16) * 6.283 * 0.55 + 0.25 = 14.07, so
  // 14 segments. Radius 200 gives o = 86 and 32 segments, above 19, hence the device's arc. Radius
  // 5 with sweep 0.3 gives 0.69, which truncates to 0, but one segment is still expected.
  const Case cases[] = {
      {3.0f, std::numbers::pi_v<float> / 2, 2},
      {20.0f, 2 * std::numbers::pi_v<float>, 14},  // o = 14: a polyline, not the device's arc
      {10.0f, std::numbers::pi_v<float>, 6},
      {5.0f, 0.3f, 1},
      {200.0f, 2 * std::numbers::pi_v<float>, 0},
      {0.2f, 1.0f, -1},  // both ends on one pixel: nothing
  };
  for (const Case& c : cases) {
    FeedbackView view;
    pal::RecordingDc dc;
    Owned items{testkit::arc(px(320, 240), c.radius, 0.3f, c.sweep, 0)};
    view.DrawItemList(&dc, items.items, 0, 0, 0);
    const auto draws = callsOf(dc, "PolyDraw");
    if (c.segments < 0) {
      EXPECT_TRUE(dc.calls.empty()) << c.radius;
    } else if (c.segments == 0) {
      EXPECT_TRUE(draws.empty()) << c.radius;
      // The prefix fixes centre and radius and leaves the angles open. Its closing space keeps a
      // radius such as 2000 from matching.
      EXPECT_EQ(dc.count("AngleArc 320,240 200 "), 1) << c.radius;
    } else {
      ASSERT_EQ(draws.size(), 1u) << c.radius;
      // A polyline of n segments has n + 1 vertices, so 14 segments give 15.
      EXPECT_EQ(vertexCount(draws[0]), c.segments + 1) << c.radius;
      EXPECT_EQ(dc.count("AngleArc"), 0) << c.radius;
    }
  }
}

TEST(FeedbackItems, FullCircleUsesTheDeviceArcWithTheItemsSweep) {
  FeedbackView view;
  pal::RecordingDc dc;
  Owned items{testkit::arc(px(300, 200), 100.0f, 0.0f, -2 * std::numbers::pi_v<float>, 0)};
  view.DrawItemList(&dc, items.items, 0, 0, 0);
  // The negative sweep must reach the device with its sign, as -360 and not 360. At radius 100 the
  // formula gives 24 segments, so this is past the polyline range.
  EXPECT_EQ(callsOf(dc, "AngleArc"), std::vector<std::string>{"AngleArc 300,200 100 0.00 -360.00"});
  // AngleArc first draws a line from the current position to the start of the arc. The move to
  // centre plus radius at angle 0, 300 + 100 = 400, keeps that line from showing.
  EXPECT_EQ(callsOf(dc, "MoveToEx"), std::vector<std::string>{"MoveToEx 400,200"});
}

TEST(FeedbackItems, HugeArcIsCutToTheWindowWithoutOverflow) {
  FeedbackView view;
  pal::RecordingDc dc;
  // Radius 1e7 pixels; the arc crosses the window near y = 240 and both of
  // its ends lie some 100000 pixels outside it.
  const float r = 1.0e7f;
  // The centre lies r below pixel row 240, so the top of the circle touches (320, 240). The sweep
  // runs from 0.01 radians on one side of the top to 0.01 on the other, and 0.01 * 1e7 gives the
  // 100000 pixels.
  Owned items{testkit::arc(px(320, 240 + r), r, std::numbers::pi_v<float> / 2 + 0.01f, -0.02f, 0)};
  view.DrawItemList(&dc, items.items, 0, 0, 0);
  EXPECT_EQ(dc.count("AngleArc"), 0);
  const auto draws = callsOf(dc, "PolyDraw");
  ASSERT_EQ(draws.size(), 1u);
  // At 320 pixels from the top the arc has dropped by only 320 * 320 / (2 * 1e7), about 0.005
  // pixels, so within the window it is a straight horizontal line from edge to edge.
  EXPECT_EQ(draws[0], "PolyDraw m0,240 l640,240");

  // Far beyond the int range in pixels: nothing to draw, nothing overflows.
  pal::RecordingDc far;
  // Converting a float outside the int range to int is undefined in C++, so such an arc has to be
  // rejected while its coordinates are still floating point.
  Owned huge{testkit::arc(px(320, -1.0e12f), 1.0e12f, 0.0f, 1.0f, 0)};
  view.DrawItemList(&far, huge.items, 0, 0, 0);
  EXPECT_EQ(far.count("AngleArc"), 0);
}

TEST(FeedbackItems, StyleNinetyNineNeedsItsFlag) {
  // The loop value is both the flag passed to DrawItemList and the number of draws expected: 0
  // hides the line, 1 draws it once.
  for (int include : {0, 1}) {
    FeedbackView view;
    pal::RecordingDc dc;
    Owned items{testkit::line(px(0, 0), px(10, 0), 99)};
    view.DrawItemList(&dc, items.items, 0, include, 0);
    EXPECT_EQ(dc.count("PolyDraw"), include) << include;
  }
}

TEST(FeedbackItems, ConnectedListsFormOneFigure) {
  FeedbackView view;
  // The second line starts at (20,0), away from the first one's end at (10,0), so the two modes
  // give different output.
  Owned items{chain({engine::makeLine(px(0, 0), px(10, 0)), engine::makeLine(px(20, 0), px(20, 10))})};
  pal::RecordingDc apart;
  view.DrawItemList(&apart, items.items, 0, 1, 0);
  EXPECT_EQ(callsOf(apart, "PolyDraw"), std::vector<std::string>{"PolyDraw m0,0 l10,0 m20,0 l20,10"});
  pal::RecordingDc joined;
  view.DrawItemList(&joined, items.items, 1, 1, 0);
  // With the connected flag the second line's own start is left out, and the figure goes from
  // (10,0) straight to (20,10).
  EXPECT_EQ(callsOf(joined, "PolyDraw"), std::vector<std::string>{"PolyDraw m0,0 l10,0 l20,10"});
}

TEST(FeedbackItems, ConstructionLinesCrossTheWindowInOlive) {
  struct Case {
    double angle, x, y;
    POINT first, second;
  };
  // Coordinates here are pixels with y downwards. The 45 degree line through (100,100) is y = x
  // and leaves at the bottom edge, (480,480), before it reaches the right one. At -45 degrees x +
  // y stays 200, giving (200,0) and (0,200). Level and upright lines round: 20.6 becomes 21 and
  // 10.4 becomes 10.
  const Case cases[] = {
      {0.0, 10.2, 20.6, {0, 21}, {640, 21}},
      {std::numbers::pi / 2, 10.4, 5.0, {10, 0}, {10, 480}},
      {std::numbers::pi / 4, 100.0, 100.0, {0, 0}, {480, 480}},
      {-std::numbers::pi / 4, 100.0, 100.0, {200, 0}, {0, 200}},
  };
  for (const Case& c : cases) {
    POINT a{}, b{};
    // The window's height comes before its width in this call.
    feedback::ClipLineToWindow(c.angle, c.x, c.y, 480, 640, a, b);
    // Sloped crossings are truncated, so tan's last bit may cost a pixel.
    EXPECT_NEAR(a.x, c.first.x, 1) << c.angle;
    EXPECT_NEAR(a.y, c.first.y, 1) << c.angle;
    EXPECT_NEAR(b.x, c.second.x, 1) << c.angle;
    EXPECT_NEAR(b.y, c.second.y, 1) << c.angle;
  }
  FeedbackView view;
  pal::RecordingDc dc;
  auto* con = engine::newItemOf<engine::ConItem>();
  con->point = px(10.2f, 20.6f);
  con->vector = {1.0f, 0.0f};
  Owned items{con};
  view.DrawItemList(&dc, items.items, 0, 1, 0);
  // The whole log is compared, so one extra or missing call fails the test. A COLORREF holds blue,
  // green, red from the high byte down, so 0x008080 is green and red at half strength. Draw mode
  // 13 is R2_COPYPEN, set before the line and again after it.
  EXPECT_EQ(dc.calls, (std::vector<std::string>{"SelectObject pen style=0x000000 width=1 colour=0x008080",
                                                "SetROP2 13", "MoveToEx 0,21", "LineTo 640,21", "SetROP2 13"}));
}

TEST(FeedbackItems, EndMarksCircleTheEndsOfLinesAndCurvesOnly) {
  FeedbackView view;
  pal::RecordingDc dc;
  auto* con = engine::newItemOf<engine::ConItem>();
  con->vector = {1.0f, 0.0f};
  Owned items{chain({engine::makeLine(px(10, 10), px(50, 10)), con})};
  view.DrawItemsWithEndMarks(&dc, items.items);
  EXPECT_EQ(callsOf(dc, "PolyDraw"), std::vector<std::string>{"PolyDraw m10,10 l50,10"});
  // Each box reaches 6 pixels from the end: 10 - 6 = 4 and 10 + 6 = 16, then 50 - 6 = 44 and 50 +
  // 6 = 56. Arc draws a full ellipse when its start and end points are equal, as here.
  EXPECT_EQ(callsOf(dc, "Arc"), (std::vector<std::string>{"Arc 4,4 16,16 4,10 4,10", "Arc 44,4 56,16 44,10 44,10"}));
  EXPECT_EQ(dc.count("LineTo"), 0);  // the construction item is left out
}

// The text is packed into the item's own chained string. The caller owns the item and must pass it
// to an Owned or a chain that frees it.
Item* textItem(Point2D at, const char* text) {
  auto* item = engine::newItemOf<engine::TextItem>();
  item->placement.size = 12.0f;
  item->placement.position = at;
  engine::packStdString(text, &item->text);
  return item;
}

TEST(FeedbackItems, TextsAreXoredBitmapsInsideTheWindowOnly) {
  FeedbackView view;
  Owned inside{textItem(px(100, 100), "ABC")};
  pal::RecordingDc dc;
  view.DrawTextItems(&dc, inside.items);
  // An ASSERT, because the next line takes element 0 of the matching calls.
  ASSERT_EQ(dc.count("BitBlt"), 1);
  EXPECT_TRUE(callsOf(dc, "BitBlt")[0].ends_with(" 0x660046"));  // SRCINVERT
  EXPECT_EQ(dc.count("GdiFlush"), 1);

  Owned outside{textItem(px(-500, 100), "ABC")};
  pal::RecordingDc none;
  view.DrawTextItems(&none, outside.items);
  // No call at all may be recorded: a text outside the window has to be skipped before any pen,
  // mode or bitmap work.
  EXPECT_TRUE(none.calls.empty());
}

TEST(FeedbackItems, RegionsFillEachSectionGroupInWindingMode) {
  FeedbackView view;
  auto section = [] {
    auto* s = engine::newItemOf<engine::SectionItem>();
    s->typeCode = 10;
    return s;
  };
  // Each section item closes the group before it. The list opens with one, so the first path in
  // the expected calls is empty, and the two lines after it share the second path. The last line,
  // behind the second section, gets the third.
  view.set(13, chain({section(), engine::makeLine(px(0, 0), px(10, 0)), engine::makeLine(px(10, 0), px(10, 10)), section(),
                      engine::makeLine(px(50, 50), px(60, 50))}));
  pal::RecordingDc dc;
  view.DrawRegion(&dc);
  // Pen and draw mode calls are filtered out, leaving the brush, the fill mode and the paths. Mode
  // 2 is WINDING, and the closing mode 1 is ALTERNATE.
  std::vector<std::string> shape;
  for (const auto& call : dc.calls)
    if (!call.starts_with("SetROP2") && !call.starts_with("SelectObject pen")) shape.push_back(call);
  EXPECT_EQ(shape, (std::vector<std::string>{"SelectObject brush colour=0xff0000", "SetPolyFillMode 2", "BeginPath",
                                             "EndPath", "FillPath", "BeginPath", "PolyDraw m0,0 l10,0 l10,10",
                                             "EndPath", "FillPath", "BeginPath", "PolyDraw m50,50 l60,50",
                                             "EndPath", "FillPath", "SetPolyFillMode 1"}));
  // The view's own list is left whole.
  EXPECT_EQ(engine::countItems(view.GetItems(13, 0)), 5);
}

TEST(FeedbackItems, TextItemsOfAListAreDrawnAsTextBitmaps) {
  FeedbackView view;
  pal::RecordingDc dc;
  // The two kinds of item take different routes: the line goes through the point buffer, the text
  // becomes a bitmap and must add no vertices to the PolyDraw.
  Owned items{chain({engine::makeLine(px(0, 0), px(10, 0)), textItem(px(100, 100), "AB")})};
  view.DrawItemList(&dc, items.items, 0, 1, 0);
  EXPECT_EQ(callsOf(dc, "PolyDraw"), std::vector<std::string>{"PolyDraw m0,0 l10,0"});
  EXPECT_EQ(dc.count("BitBlt"), 1);
}

TEST(FeedbackItems, DrawingATextTwiceOnARasterRemovesIt) {
  pal_test::startHeadless();
  FeedbackView view;
  pal::RasterDc dc(640, 480, 0xFFFFFF);
  Owned items{textItem(px(100, 100), "WWW")};
  // Counts the pixels that are no longer background white, over the full 640 x 480 raster.
  const auto changed = [&dc] {
    int n = 0;
    for (int y = 0; y < 480; y += 1)
      for (int x = 0; x < 640; x += 1) n += dc.GetPixel(x, y) != 0xFFFFFF ? 1 : 0;
    return n;
  };
  view.DrawTextItems(&dc, items.items);
  // Needed for the last check to mean something: if the first pass drew nothing, the raster would
  // be unchanged after the second as well.
  EXPECT_GT(changed(), 0);
  // XOR is its own inverse: a pixel p becomes p ^ m and then p ^ m ^ m = p, so the same text at
  // the same place restores the background.
  view.DrawTextItems(&dc, items.items);
  EXPECT_EQ(changed(), 0);
}

// ---- the paint's temporary items ----

TEST(FeedbackPaint, TemporaryItemsKeepTheirOrderAndColours) {
  FeedbackView view;
  view.highlight = 0x123456;
  // The arguments are the next pointer, the colour key and the items. The view's destructor frees
  // both the entry and its items.
  auto entry = [](int key, Item* items) { return new ColouredItemList{nullptr, key, items}; };
  view.coloured15 = entry(0x000015, engine::makeLine(px(10, 10), px(60, 10)));
  view.coloured14 = entry(0x000014, engine::makeLine(px(0, 1), px(5, 1)));
  // Each line's y equals its kind. The order of this list has no influence on the paint: set()
  // only stores by kind, so the order checked below comes from DrawTemporaryItems.
  for (int kind : {1, 0, 6, 7, 9, 12, 2, 10, 8}) view.set(kind, engine::makeLine(px(0, float(kind)), px(5, float(kind))));
  view.set(13, engine::makeLine(px(0, 40), px(5, 40)));
  view.points.push_back(std::make_unique<CCoord>(1.0f, 1.0f));
  view.groups = new PointGroup{0x0000AA, {}, nullptr};
  view.groups->points.push_back(std::make_unique<CCoord>(2.0f, 2.0f));
  view.texts.push_back(std::make_unique<TempText>(TempText{"hint", CCoord(3.0f, 3.0f), 0x00BB00}));

  pal::RecordingDc dc;
  // Gives the paint a known pen to put back, so that restoring calls can be told from the groups'
  // own pens by their black colour.
  dc.SelectObject(pal::CreatePen(pal::PS_SOLID, 1, 0x000000));
  // Drops the setup from the log, as its black pen would otherwise be counted as a restore.
  dc.clear();
  view.DrawTemporaryItems(&dc);
  // Each group selects its pen and puts the black one back.
  std::vector<std::string> pens;
  // Keeps the colours of the pens that aren't black, in drawing order. The 7 skips the length of
  // "colour=".
  for (const auto& call : callsOf(dc, "SelectObject pen"))
    if (!call.ends_with("0x000000")) pens.push_back(call.substr(call.find("colour=") + 7));
  // Thirteen coloured pens are expected, and so thirteen returns to black. A group that left its
  // pen selected would make the counts differ.
  EXPECT_EQ(dc.count("SelectObject pen style=0x000000 width=1 colour=0x000000"), static_cast<int>(pens.size()));
  EXPECT_EQ(pens, (std::vector<std::string>{"0x000015", "0x000014", "0xff00ff", "0xff00ff", "0xff00ff", "0xff00ff",
                                            "0xff00ff", "0xff00ff", "0x00a000", "0x123456", "0xff00ff", "0x0000aa",
                                            "0xff0000"}));
  // Two calls for each of the thirteen pens and one for the text make 27.
  EXPECT_EQ(dc.count("SetROP2 13"), 2 * static_cast<int>(pens.size()) + 1);  // + the text's restore
  EXPECT_EQ(dc.count("SetTextColor 0x00bb00"), 1);
  EXPECT_EQ(dc.count("SetROP2 15"), 1);  // the text merges into the window
  EXPECT_EQ(dc.count("TextOutW"), 1);
  // Kind 6 marks the start of its item, kind 7 the end, and the point mark
  // and group point follow.
  EXPECT_EQ(dc.count("Arc"), 2 + 1 + 1 + 1 + 1);
}

TEST(FeedbackPaint, OutlinesGoRoundTheItemAtTwoPixels) {
  FeedbackView view;
  pal::RecordingDc dc;
  // The entry lives on the stack, so only its items need freeing. That happens before the ASSERT,
  // which could leave the test early, and the recorded calls are strings that don't depend on the
  // items.
  ColouredItemList entry{nullptr, 0x00FF00, engine::makeLine(px(100, 100), px(200, 100))};
  view.DrawOutlinedLists(&dc, &entry);
  engine::freeItemList(&entry.items);
  const auto draws = callsOf(dc, "PolyDraw");
  ASSERT_FALSE(draws.empty());
  // Both sides of the line at two pixels.
  const std::string all = draws[0];
  // The line runs along y = 100, so an outline two pixels away passes y = 98 on one side and y =
  // 102 on the other. One corner from each side is enough to show that both are drawn.
  EXPECT_NE(all.find("100,98"), std::string::npos) << all;
  EXPECT_NE(all.find("200,102"), std::string::npos) << all;
}

}  // namespace feedback_drawing_test
}  // namespace
