#pragma once
// Fitting lines and arcs to the pixel staircase of a traced outline. The
// outline's points (the starts of its unit pieces) are cut into overlapping
// windows; each window gets the better of a least-squares line and circle,
// windows that fit poorly are marked (line type 82), and the final chain of
// arcs runs from junction to junction with its tangents blended from the
// neighbouring windows. Marked segments of long outlines are refitted with
// smaller windows and merged into their neighbours; gaps between segments
// are closed at their corners or by bending both.
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/outline_simplify.h"

namespace engine {

// The fit of one window of n points.
struct WindowFit {
  int32_t n = 0;
  Point2D mean;
  float meanXX = 0.0f, meanXY = 0.0f, meanYY = 0.0f;
  Point2D first, last;
  float chordLength = 0.0f, chordAngle = 0.0f;
  float theta = 0.0f, sinTheta = 0.0f, cosTheta = 1.0f;
  Point2D lineStart, lineEnd;
  Point2D centre;
  float radius = 0.0f;
  bool negativeSide = false;
  float sweep = 0.0f;
  Point2D arcStart, arcEnd;
  float lineDeviation = 0.0f;
  float arcDeviation = 1e10f;
  float deviation = 0.0f;
  bool arcChosen = false;
};

// A fitted segment with the window it came from (first point, size).
struct FittedSegment {
  SegmentGeom geometry;
  bool marked = false;
  int32_t firstPoint = 0;
  int32_t windowSize = 0;
};

void fitWindowLine(const Point2D* points, int32_t n, WindowFit& fit);
void fitWindowArc(const Point2D* points, int32_t n, WindowFit& fit);

// Windows of size a over count points from `start` (closed: around the
// circular list of all points). Closed mode gives the blended arcs from
// junction to junction, open mode the straight segments between them (all
// marked, for the caller to retype).
std::vector<FittedSegment> fitWindows(const std::vector<Point2D>& points, float scale, int32_t start, int32_t count,
                                      bool closed, int32_t a);

// The fitted chain of a closed outline's points, as LINE items (type 14, or
// 82 where marked) in the context's result; null when nothing is left.
void fitChain(const std::vector<Point2D>& points, FitContext& context);

// Closes the gap from first's end to second's start: both meet at the corner
// of their extensions when it lies within the context's corner limits of
// both ends, else both are bent onto a point between. The meeting point is
// handed out when asked.
void joinSegments(const FitContext& context, SegmentGeom& first, SegmentGeom& second, Point2D* meeting = nullptr);

// Merges marked segments into their unmarked neighbours (mode 0 after
// fitting, mode 1 inside it): the number of merges.
int mergeMarkedSegments(FitContext& context, int mode);

}  // namespace engine
