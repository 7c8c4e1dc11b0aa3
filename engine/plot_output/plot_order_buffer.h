#pragma once
// The nearest-first plot buffer of optimised device plots: while
// optimisedPlot is set (a device plot with "OPTional"), line segments and
// texts bound for a plotter or cutter are kept back, at most 250, in pen
// lists (list i holds the pens whose number modulo 100 is i - 1), and handed
// back one at a time: all of one pen list before the next (the fullest
// first, the lowest number among equals), each time the element nearest to
// where the last one ended, a segment turned round when its end is the
// nearer. So the pen draws one pen's elements together and travels little
// between them.
//
// The 250 elements are allocated once when the buffer is created (at engine
// start) and stay on the free list or in a pen list; none is allocated while
// plotting. One buffer for the process (plots run one at a time, on the
// engine thread); between plots it is empty.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/plot_output/plot_output.h"

namespace engine {

inline constexpr int kPlotOrderElements = 250;
inline constexpr int kPlotOrderPenLists = 100;
inline constexpr int kPlotOrderTextLength = 132;

// One buffered element.
struct PlotOrderElement {
  int32_t pen = 0;
  PlotOrderElement* next = nullptr;  // in its pen list, or on the free list
  PlotOrderElement* prev = nullptr;  // in its pen list; the first's is the last
  uint8_t kind = 0;                  // 1 a line segment, 0 a text
  SegmentGeom segment;
  std::array<char, kPlotOrderTextLength> text{};
  int32_t textLength = 0;
  Point2D position;
  PlotTextStyle placement;  // passed through unchanged
};

struct PlotOrderPenList {
  int16_t count = 0;
  PlotOrderElement* first = nullptr;
};

struct PlotOrderBuffer {
  int16_t currentList = 0;  // 1..100, 0 when none is chosen
  Point2D currentPoint{0.0f, 0.0f};
  PlotOrderElement* freeList = nullptr;
  int16_t freeCount = 0;
  std::array<PlotOrderPenList, kPlotOrderPenLists> lists{};  // list i at i - 1
  std::array<PlotOrderElement, kPlotOrderElements> elements{};
};

// Creates the buffer (again empty when it exists): no current pen list,
// current point 0, all pen lists empty, 250 elements on the free list.
void initPlotOrderBuffer();
// Frees the buffer; the next use creates it again.
void freePlotOrderBuffer();
// The engine's buffer, created on first use.
const PlotOrderBuffer& plotOrderBuffer();

// Appends a segment, or a text (at most 132 characters), to pen list
// (pen mod 100) + 1. False, with nothing stored, when no element is free or
// the text is longer.
bool bufferPlotSegment(const SegmentGeom& segment, int32_t pen);
bool bufferPlotText(std::string_view text, Point2D position, const PlotTextStyle& placement, int32_t pen);

// The next element to draw, already back on the free list (draw it before
// buffering another); null without the flush flag unless all 250 are held,
// with it when none is held. The current point becomes the element's end
// (a text's position); when the buffer is empty again the current pen list
// is cleared and the current point is (0, 0).
const PlotOrderElement* takeNearestPlotElement(bool flush);

}  // namespace engine
