#pragma once
// The engine's plot geometry on the screen surface (CScreenPlot): plot
// millimetres mapped to device pixels for each kind of plot output, pen
// values turned into the surface's colour, mode, dash pattern and width,
// lines and arcs (arcs as chains of short segments) and filled boxes. Also
// opens and closes plot devices: the plot context of a plot in one of its
// device modes.
//
// A pen value p: |p| div 10 is the colour slot, |p| mod 10 the dash pattern;
// a negative value draws in slot 0, the background, unless the view draws in
// XOR mode. Slots 27..99 are drawn with a 3-pixel pen.
#include <cstdint>
#include <string_view>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/plot/screen_plot.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct PlotContext;

// The pixel of a plot point for the running plot's device (plotDevice). A
// coordinate beyond 2^26 pixels is clipped to that bound; lines drawn on the
// surface are cut to it, so that their shown part keeps its direction.
pal::POINT mapPlotPoint(const EngineView* view, Point2D point);
// Fills a plot-space box with an RGB colour.
void fillPlotBox(CScreenPlot& surface, const EngineView* view, const BoundingBox& box, pal::COLORREF colour);
// Prepares the surface for a pen value (styleKept 0: dash pattern and pen
// width follow the pen too).
void setScreenPen(CScreenPlot& surface, const EngineView* view, int32_t styleKept, int32_t pen);
// Number of pieces an arc is drawn with on the surface.
int32_t screenArcPieces(float radius, float sweep);
void drawSegmentOnSurface(CScreenPlot& surface, const EngineView* view, const SegmentGeom& segment, int32_t pen);
void addLineOnSurface(CScreenPlot& surface, const EngineView* view, Point2D start, Point2D end);
void clearViewSurface(CScreenPlot& surface);
// A text with its anchor at a plot point: with a TrueType face chosen for it
// (the view's text-font flag) or unrotated, through the surface's text output
// (height in thousandths of a pixel: size x 1800, divided by 0.29 on the
// screen-like devices); a rotated text without a TrueType face is drawn in
// the built-in stroke font, segment by segment with the solid pen p - p mod 10.
void drawTextOnSurface(CScreenPlot& surface, EngineView* view, std::string_view text, Point2D position, float size,
                       float angle, float slant, int32_t pen);

// A new plot context for a device mode. Mode 0 on the surface (a new surface
// when none is given): on the screen the text output is flushed, the surface
// cleared, the view's extents reset and its window box taken; for picture
// outputs the box (0, 99, 0, 99) without window walk. Mode 2 opens the plot
// driver of the name, mode 3 the machine driver ("UDVNAM" when no driver
// answers to the name, else the driver's own status). Other modes leave
// "ADVINV". The view box ends up in design space. Null and the status on
// failure.
[[nodiscard]] bool openPlotDevice(int32_t mode, const char* deviceName, EngineView* view, PlotContext** out,
                                  int32_t* flag, ScreenPlotRef surface);
// Ends a plot: driver devices end their plot and the context is deleted; a
// screen context is deleted only after a bitmap output (it stays with its
// owner otherwise).
void closePlotDevice(PlotContext** plot);
// The view's window origin (0, 0) and extent of its pixel size times 0.29;
// nothing without a view.
void resetViewExtentsOf(EngineView* view);
// The current view gets a fresh screen plot context (a new surface, its
// window box, window walk on) in place of its old one, and its origin is
// drawn afresh by the next plot. Answers the current workspace.
EngineContext* newScreenPlotContext();

}  // namespace engine
