#pragma once
// The segment buffer of optimised plots: while optimisedPlot is set, line
// segments and texts bound for a plotter are kept back (at most 250) and
// handed out in a pen-friendly order: always from the pen that holds most
// elements, the element nearest to where the pen last stopped. One buffer
// for the process (plots run one at a time, on the engine thread).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/plot_output/plot_output.h"

namespace engine {

inline constexpr int kSegmentBufferRecords = 250;

struct BufferedElement {
  bool isText = false;
  SegmentGeom segment;       // a line element
  std::string text;          // a text element, at position with its style
  Point2D position;
  PlotTextStyle style;
  int32_t penCode = 0;
};

// Stores an element (the caller has made room with takeBufferedElement).
void storeBufferedElement(BufferedElement element);
// One element to draw: only when the buffer is full, unless `all` is set
// (flushing); none when it is empty. The element's end becomes the last pen
// position.
std::optional<BufferedElement> takeBufferedElement(bool all);
// Elements held now.
int bufferedElementCount();
// Forgets every element and the last pen position (a plot that failed).
void clearSegmentBuffer();

}  // namespace engine
