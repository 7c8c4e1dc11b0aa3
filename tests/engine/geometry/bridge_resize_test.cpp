// Cut points for giving one bridge or nick of a line a new width.
#include "engine/geometry/bridge_resize.h"

#include <gtest/gtest.h>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace bridge_resize_test {

// A line 100 long with bridges 4 wide at 25 and 75 and nicks 1 wide.
ItemPtrOf<LineItem> bridgedLine(std::initializer_list<float> nicks) {
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {100, 0}));
  BridgeLayout layout;
  layout.mode = 3;
  layout.bridgeCount = 2;
  layout.bridgeWidth = 4;
  layout.bridgePositions[0] = 25;
  layout.bridgePositions[1] = 75;
  layout.nickWidth = 1;
  for (float at : nicks) layout.nickPositions[size_t(layout.nickCount++)] = at;
  setLineBridges(&layout, line.get());
  return line;
}

TEST(BridgeResize, NearestGapAndItsStretch) {
  const auto line = bridgedLine({50});
  Point2D centre;
  EXPECT_EQ(nearestBridge(*line, {70, 1}, &centre), 2);
  EXPECT_FLOAT_EQ(centre.x, 75.0f);
  EXPECT_EQ(nearestBridge(*line, {50, 0}, &centre), 1);  // a tie goes to the first
  Point2D start{-1, -1};
  Point2D end{-1, -1};
  const struct {
    float x;
    int code;
    float start;
    float end;
  } cases[] = {{80, kStretchToEnd, 77, -1}, {10, kStretchFromStart, -1, 23}, {40, kStretchBetween, 27, 73},
               {60, kStretchBetween, 27, 73}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    start = end = {-1, -1};
    EXPECT_EQ(bridgeStretchNearPoint(*line, {c.x, 0}, &start, &end), c.code);
    EXPECT_FLOAT_EQ(start.x, c.start);
    EXPECT_FLOAT_EQ(end.x, c.end);
  }
  EXPECT_EQ(nickStretchNearPoint(*line, {60, 0}, &start, &end), kStretchToEnd);
  EXPECT_FLOAT_EQ(start.x, 50.5f);
  ItemPtrOf<LineItem> plain(makeLine({0, 0}, {10, 0}));
  EXPECT_EQ(nearestBridge(*plain, {5, 0}, &centre), 0);
  EXPECT_EQ(bridgeStretchNearPoint(*plain, {5, 0}, &start, &end), kResizeNothing);
}

TEST(BridgeResize, CutPointsByCase) {
  const struct {
    const char* name;
    std::initializer_list<float> nicks;
    bool nick;
    float pick;
    float width;
    int code;
    float cut1;
    float cut2;
  } cases[] = {
      // Beyond the last bridge: only the first cut, halfway to the new gap.
      {"to the end", {50}, false, 88, 6, kStretchToEnd, 81, 100},
      // Too close to the old gap: the first cut has no room.
      {"no room", {50}, false, 80, 6, kResizeDoesNotFit, 77, 100},
      // Between two bridges: the farther cut comes as near as the other.
      {"between", {50}, false, 40, 6, kStretchBetween, 32, 48},
      // A nick where the second cut would fall moves it to the middle of the
      // free piece before the nick.
      {"clear of a nick", {48.2f}, false, 40, 6, kStretchBetween, 32, 45.35f},
      // Before the first bridge, too near the line's start.
      {"at the start", {50}, false, 1, 6, kResizeDoesNotFit, 0, 100},
      {"same width", {50}, false, 40, 4.002f, kResizeNothing, 0, 0},
      {"nick to the end", {50}, true, 60, 3, kStretchToEnd, 54.5f, 100},
      {"nick same width", {50}, true, 60, 1, kResizeNothing, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto line = bridgedLine(c.nicks);
    Point2D cut1{0, 0};
    Point2D cut2{0, 0};
    const int code = c.nick ? resizeNickNearPoint(*line, {c.pick, 0}, c.width, &cut1, &cut2)
                            : resizeBridgeNearPoint(*line, {c.pick, 0}, c.width, &cut1, &cut2);
    EXPECT_EQ(code, c.code);
    if (code == kResizeDoesNotFit && c.cut1 == 0) continue;
    EXPECT_NEAR(cut1.x, c.cut1, testkit::kComputedTolerance);
    EXPECT_NEAR(cut2.x, c.cut2, testkit::kComputedTolerance);
  }
}

TEST(BridgeResize, KeepingACutClearOfTheOtherKind) {
  const auto line = bridgedLine({30});
  // A cut inside the nick's gap moves to the middle of the nearest free
  // piece longer than a nick width.
  Point2D cut{30.2f, 0};
  int code = kStretchBetween;
  keepCutPointClear(*line, {27, 0}, {37, 0}, kResizeBridge, &cut, &code);
  EXPECT_EQ(code, kStretchBetween);
  EXPECT_NEAR(cut.x, 28.25f, testkit::kComputedTolerance);
  // No free piece long enough: the change does not fit.
  cut = {30.2f, 0};
  keepCutPointClear(*line, {29.2f, 0}, {31.2f, 0}, kResizeBridge, &cut, &code);
  EXPECT_EQ(code, kResizeDoesNotFit);
}

}  // namespace bridge_resize_test
}  // namespace
}  // namespace engine
