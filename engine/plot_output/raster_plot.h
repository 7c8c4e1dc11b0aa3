#pragma once
// Image items on a plot device. An image is placed by its four corner points,
// so it may appear scaled, turned, sheared or in perspective, and it may be
// clipped by a clip outline. The device is scanned row by row: for each row
// the part inside the image (and the clip outline) is found, every device
// pixel of it is mapped back into the image, and the row of RGB pixels goes
// to the screen surface or the plot driver.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "engine/plot_output/plot_output.h"

namespace engine {

struct EngineContext;
struct ImageItem;

// One axis of a placed image: the two opposite edges the pixel coordinate
// runs between (0 on edge 1, count on edge 2) and, when the other two edges
// converge, the point where they meet.
struct ImageAxis {
  Point2D edge1Point;
  Point2D edge1Direction;
  Point2D edge2Point;
  Point2D edge2Direction;
  int32_t count = 0;
  bool hasVanishingPoint = false;
  Point2D vanishingPoint;
};

// Corners P0..P3 (P0-P1 one edge, P0-P2 the other, P3 opposite P0): the
// column axis runs from edge P0P2 to edge P1P3, the row axis from edge P2P3
// to edge P0P1.
void imageAxes(const std::array<Point2D, 4>& corners, int32_t width, int32_t height, ImageAxis& columns,
               ImageAxis& rows);
// The image coordinate of a plot point along an axis (0 .. count - 0.1).
double imageCoordinate(const ImageAxis& axis, Point2D point);
// Where the horizontal line at y crosses a closed loop: the smallest and
// largest x (1e10 and -1e10 when nothing crosses).
void rowSpan(double y, const std::vector<SegmentGeom>& loop, double& xmin, double& xmax);
// The parts of the horizontal line at y inside an outline of straight
// chords by the even-odd rule (crossings sorted and paired), left to right:
// a concave outline gives one span per arm, a hole cuts a span in two.
std::vector<std::pair<double, double>> rowSpansInside(double y, const std::vector<std::array<Point2D, 2>>& chords);

// Device set-up for one image item and the row scan (nothing in erase mode,
// nor on a driver without raster output).
void drawImageItem(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                   const ImageItem& image);
// rasterMode 0: the screen surface's rows run downwards from deviceHeight;
// other modes: device rows in the grid placement's space.
void rasteriseImage(EngineContext* workspace, EngineView* view, PlotContext* plot, int32_t rasterMode,
                    const Transform2D& gridPlacement, double pixelWidth, double pixelHeight, int32_t deviceHeight,
                    const ClipRecord& clip, const ImageItem& image);

}  // namespace engine
