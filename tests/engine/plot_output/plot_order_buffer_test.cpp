// The nearest-first plot buffer: pen lists by pen modulo 100, the fullest
// list first and kept while it has elements, the nearest element to where
// the last one ended (segments turned round when their end is nearer),
// nothing handed back before the buffer is full unless it is flushed.
#include "engine/plot_output/plot_order_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/geometry/segments.h"

namespace engine {
namespace {
namespace plot_order_buffer_test {

struct Drawn {
  int32_t pen;
  Point2D start;
  Point2D end;
};

std::vector<Drawn> flushAll() {
  std::vector<Drawn> out;
  while (const PlotOrderElement* e = takeNearestPlotElement(true)) {
    if (e->kind == 1) {
      out.push_back({e->pen, e->segment.start, e->segment.end});
    } else {
      out.push_back({e->pen, e->position, e->position});
    }
  }
  return out;
}

class PlotOrderBufferTest : public ::testing::Test {
 protected:
  void SetUp() override { initPlotOrderBuffer(); }
  void TearDown() override { freePlotOrderBuffer(); }
};

TEST_F(PlotOrderBufferTest, NothingComesBackBeforeTheFlushThenTheFullestListFirst) {
  ASSERT_EQ(plotOrderBuffer().freeCount, 250);
  EXPECT_EQ(takeNearestPlotElement(true), nullptr);
  // List 8 (pen 7) gets two elements, list 6 four (pens 5 and 105 share it).
  ASSERT_TRUE(bufferPlotSegment(straightSegment({100, 0}, {101, 0}), 7));
  ASSERT_TRUE(bufferPlotSegment(straightSegment({5, 5}, {6, 5}), 5));
  ASSERT_TRUE(bufferPlotSegment(straightSegment({1, 0}, {2, 0}), 105));
  ASSERT_TRUE(bufferPlotSegment(straightSegment({102, 0}, {103, 0}), 7));
  ASSERT_TRUE(bufferPlotSegment(straightSegment({2, 0}, {3, 0}), 5));
  ASSERT_TRUE(bufferPlotSegment(straightSegment({3, 0}, {5, 5}), 5));
  EXPECT_EQ(plotOrderBuffer().lists[5].count, 4);
  EXPECT_EQ(plotOrderBuffer().lists[7].count, 2);
  EXPECT_EQ(takeNearestPlotElement(false), nullptr);

  const std::vector<Drawn> d = flushAll();
  ASSERT_EQ(d.size(), 6u);
  // From the origin along the chain of list 6: (1,0) (2,0) (3,0) (5,5).
  const float expectedStarts[][2] = {{1, 0}, {2, 0}, {3, 0}, {5, 5}, {100, 0}, {102, 0}};
  const int32_t expectedPens[] = {105, 5, 5, 5, 7, 7};
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_EQ(d[i].pen, expectedPens[i]) << i;
    EXPECT_FLOAT_EQ(d[i].start.x, expectedStarts[i][0]) << i;
    EXPECT_FLOAT_EQ(d[i].start.y, expectedStarts[i][1]) << i;
  }
  // Empty again: no list chosen, the search starts from the origin.
  EXPECT_EQ(plotOrderBuffer().currentList, 0);
  EXPECT_FLOAT_EQ(plotOrderBuffer().currentPoint.x, 0.0f);
  EXPECT_FLOAT_EQ(plotOrderBuffer().currentPoint.y, 0.0f);
  EXPECT_EQ(plotOrderBuffer().freeCount, 250);
}

TEST_F(PlotOrderBufferTest, SegmentsWhoseEndIsNearerComeBackTurnedRound) {
  SegmentGeom arc;
  arc.radius = 5.0f;
  arc.centre = {15, 0};
  arc.start = {20, 0};
  arc.end = {10, 0};
  arc.sweep = 3.14159f;
  ASSERT_TRUE(bufferPlotSegment(straightSegment({9, 0}, {1, 0}), 2));
  ASSERT_TRUE(bufferPlotSegment(arc, 2));
  const PlotOrderElement* first = takeNearestPlotElement(true);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->segment.start.x, 1.0f);
  EXPECT_FLOAT_EQ(first->segment.end.x, 9.0f);
  EXPECT_FLOAT_EQ(plotOrderBuffer().currentPoint.x, 9.0f);
  const PlotOrderElement* second = takeNearestPlotElement(true);
  ASSERT_NE(second, nullptr);
  EXPECT_FLOAT_EQ(second->segment.start.x, 10.0f);
  EXPECT_FLOAT_EQ(second->segment.end.x, 20.0f);
  EXPECT_FLOAT_EQ(second->segment.sweep, -3.14159f);
  EXPECT_EQ(takeNearestPlotElement(true), nullptr);
}

TEST_F(PlotOrderBufferTest, TextsAreFoundByTheirPositionAndKeepTheirPlacement) {
  PlotTextStyle placement{2.5f, 0.5f, 0.1f};
  ASSERT_TRUE(bufferPlotText("FAR", {50, 50}, placement, 4));
  ASSERT_TRUE(bufferPlotText("NEAR", {1, 1}, placement, 4));
  EXPECT_FALSE(bufferPlotText(std::string(133, 'x'), {0, 0}, placement, 4));  // longer than an element
  ASSERT_TRUE(bufferPlotText(std::string(132, 'y'), {60, 60}, placement, 4));
  const PlotOrderElement* e = takeNearestPlotElement(true);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->kind, 0);
  EXPECT_EQ(std::string(e->text.data(), static_cast<size_t>(e->textLength)), "NEAR");
  EXPECT_FLOAT_EQ(e->placement.size, 2.5f);
  EXPECT_FLOAT_EQ(e->placement.angle, 0.5f);
  EXPECT_FLOAT_EQ(e->placement.slant, 0.1f);
  EXPECT_FLOAT_EQ(plotOrderBuffer().currentPoint.x, 1.0f);
  e = takeNearestPlotElement(true);
  EXPECT_EQ(std::string(e->text.data(), static_cast<size_t>(e->textLength)), "FAR");
  e = takeNearestPlotElement(true);
  EXPECT_EQ(e->textLength, 132);
}

TEST_F(PlotOrderBufferTest, AFullBufferGivesUpOneElementAtATime) {
  // Pen 1 holds 125, pen 2 125: the lower list wins the tie.
  for (int i = 0; i < 250; ++i) {
    const float x = static_cast<float>(i / 2) * 10.0f + 5.0f;
    ASSERT_TRUE(bufferPlotSegment(straightSegment({x, 0}, {x + 1, 0}), 1 + i % 2));
  }
  EXPECT_FALSE(bufferPlotSegment(straightSegment({0, 0}, {1, 0}), 1));  // no element free
  const PlotOrderElement* e = takeNearestPlotElement(false);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->pen, 1);
  EXPECT_FLOAT_EQ(e->segment.start.x, 5.0f);
  EXPECT_EQ(takeNearestPlotElement(false), nullptr);  // room now
  // The list is kept while it has elements, though pen 2 now holds more.
  ASSERT_TRUE(bufferPlotSegment(straightSegment({7, 0}, {8, 0}), 2));
  e = takeNearestPlotElement(false);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->pen, 1);
  EXPECT_FLOAT_EQ(e->segment.start.x, 15.0f);
  // Equal distances keep the element stored first.
  initPlotOrderBuffer();
  ASSERT_TRUE(bufferPlotSegment(straightSegment({0, 3}, {0, 9}), 6));
  ASSERT_TRUE(bufferPlotSegment(straightSegment({3, 0}, {9, 0}), 6));
  e = takeNearestPlotElement(true);
  EXPECT_FLOAT_EQ(e->segment.start.y, 3.0f);
}

TEST_F(PlotOrderBufferTest, NegativePensAndAFreedBufferAreHandled) {
  ASSERT_TRUE(bufferPlotSegment(straightSegment({0, 0}, {1, 0}), -3));
  EXPECT_EQ(plotOrderBuffer().lists[97].count, 1);
  freePlotOrderBuffer();
  // The next use creates it afresh.
  EXPECT_EQ(plotOrderBuffer().freeCount, 250);
  EXPECT_EQ(takeNearestPlotElement(true), nullptr);
}

}  // namespace plot_order_buffer_test
}  // namespace
}  // namespace engine
