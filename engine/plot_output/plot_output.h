#pragma once
// The output operations of a plot context. The engine's item drawing never
// calls a device itself: it hands lines, arcs, Bezier curves and plot symbols
// to these operations, which draw on the screen surface for device mode 0,
// on the plot driver for device mode 2, and answer "ADVPLT" for any other
// mode. Composite line types (dashes with symbols in their gaps) are cut into
// pieces here, and arcs are carried through unequal x and y scales as chains
// of arcs.
//
// Coordinates are plot millimetres; driver devices bring them into device
// space through the plot context's transform, the screen maps them to pixels
// (engine/plot_output/screen_output.h). Failures go into the status word.
#include <array>
#include <cstdint>
#include <string_view>
#include <functional>
#include <limits>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/segment_parts.h"

namespace engine {

struct EngineView;
struct Item;
struct PlotContext;

// What the item walk hands down for clipping: an optional closed clip
// outline (a list of lines, arcs and Bezier curves, not owned) and whether
// clipping is active.
struct ClipRecord {
  const Item* outline = nullptr;
  bool active = false;
};

// Device modes of a plot context.
inline constexpr int32_t kDeviceModeScreen = 0;
inline constexpr int32_t kDeviceModeDriver = 2;
inline constexpr int32_t kDeviceModeNc = 3;

// --- pen codes and composite patterns ---

// A pen code decoded: the pen value (colour slot x 10 + dash digit), the dash
// kind H and the pattern selector T; the locked colour (plotGlobals) replaces
// pen and pattern while it is in force.
struct PenSelection {
  int32_t pen = 0;
  int32_t dashKind = 0;
  int32_t selector = 0;
};
PenSelection selectPen(int32_t penCode);

enum class PatternSymbol : int8_t { None, TwoTicks, Cross, SquareTick, Zigzag, ThreeDashes, Dot };
// How the dashes of a pattern are drawn: not at all (the line is drawn once,
// solid), by the dash kind, or as one plain piece.
enum class DashDrawing : int8_t { Solid, ByKind, Plain };

// Dashes of length `dash` separated by gaps of `gap`, a symbol of size
// `symbolSize` in the middle of each gap (every `dash` along a solid line).
struct CompositePattern {
  float symbolSize = 0.0f;
  float gap = 0.0f;
  float dash = 12.0f;
  DashDrawing dashes = DashDrawing::Solid;
  PatternSymbol symbol = PatternSymbol::None;
};
// The pattern of selector T (1 and above).
CompositePattern compositePattern(int32_t selector);
// The software line style of a dash digit (SOFTSTYLE plots).
CompositePattern softwareStylePattern(int32_t digit);

// Receives the pieces of a styled line: a segment and its pen value.
using SegmentSink = std::function<void(const SegmentGeom&, int32_t pen)>;

// The dash part from a to b drawn by dash kind H (0 or 3 one piece, 1 short
// dashes of 4, others long-short), each piece handed to out.
void dashPartPieces(const SegmentGeom& segment, float a, float b, int32_t dashKind, int32_t pen,
                    const SegmentSink& out);
// The stretch of a segment (distances along it) whose pattern is wanted:
// the pieces and symbols of the periods that reach it are given, the others
// passed over; the whole segment unless told.
struct PatternStretch {
  float from = 0.0f;
  float to = std::numeric_limits<float>::infinity();
  // The segment's first stretch: a pattern without gaps draws the segment's
  // line with it, once.
  bool first = true;
};
// A segment cut by a composite pattern: dashes and the strokes of the
// symbols, in drawing order, of the periods that reach the stretch.
void composeStyledLine(const SegmentGeom& segment, const CompositePattern& pattern, int32_t dashKind, int32_t pen,
                       const SegmentSink& out, PatternStretch stretch = {});

// The stretches of a segment (in plot coordinates) whose pattern can show:
// those within `reach` of the plot's clip box, in order along the segment;
// the whole segment when it lies there or the plot keeps to no window, none
// when it misses the box. Patterns are laid only there, so that the work of
// a plot is bounded by what it shows.
std::vector<PatternStretch> stretchesInReach(const PlotContext* plot, const SegmentGeom& segment, float reach);

// --- transforms and curves ---

// The segment through the transform, as the driver devices see it: whole
// under (nearly) equal x and y scales, an arc under unequal scales as a chain
// of arcs that follow the scaled ellipse. Pieces are appended to out.
void transformSegment(const Transform2D& transform, const SegmentGeom& segment, std::vector<SegmentGeom>& out);
// Number of straight pieces a Bezier curve is drawn with: about twice the
// square root of its size in plot units, at most kMostBezierPieces.
inline constexpr int32_t kMostBezierPieces = 16384;
int32_t bezierPieceCount(const std::array<Point2D, 4>& controls);
Point2D bezierPoint(const std::array<Point2D, 4>& controls, double t);

// --- device operations ---

void beginAreaFill(PlotContext* plot);
void endAreaFill(PlotContext* plot);
void beginStyledStroke(PlotContext* plot, int32_t join, int32_t end, float widthMm);
void endStyledStroke(PlotContext* plot);
// Percentages; driver devices only.
void setPlotColourCmyk(PlotContext* plot, float c, float m, float y, float k);
void resetPlotColour(PlotContext* plot);

// A segment with a pen value on the device ("ADVPLT" on a mode without
// drawing of its own).
void deviceSegmentOutput(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t pen);
// As deviceSegmentOutput, through the transform on driver devices.
void outputSegment(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t pen);
// A line or arc with its pen code, composite patterns drawn as pieces.
void drawStyledLine(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t penCode);
// drawStyledLine; while optimisedPlot is set the line goes through the
// nearest-first plot buffer (plot_order_buffer), which draws the element it
// gives up to make room.
void drawLineBuffered(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t penCode);
// Clipped to the clip box on driver devices that walk a window, then drawn
// piece by piece; a failing piece moves its status aside and the rest go on.
void drawSegmentClipped(EngineView* view, PlotContext* plot, const SegmentGeom& segment, int32_t penCode);
void drawLineBetween(EngineView* view, PlotContext* plot, int32_t penCode, Point2D start, Point2D end);
void drawBezierSegments(EngineView* view, PlotContext* plot, const std::array<Point2D, 4>& controls,
                        int32_t penCode);
// The style of a plotted text: height (millimetres), baseline angle and slant
// (radians).
struct PlotTextStyle {
  float size = 0.0f;
  float angle = 0.0f;
  float slant = 0.0f;
};
// A text at `position` (its anchor) with the pen of the pen code: on a driver
// the position goes through the transform and the height is scaled by
// (a + d) / 2, then the driver's text operation; on the screen surface the pen
// is negated in erase mode, then drawTextOnSurface; other devices "ADVPLT".
void drawPlotText(EngineView* view, PlotContext* plot, std::string_view text, Point2D position,
                  const PlotTextStyle& style, int32_t penCode);
// The same through the nearest-first plot buffer while optimisedPlot is set
// (a text longer than 132 characters is drawn at once).
void drawPlotTextBuffered(EngineView* view, PlotContext* plot, std::string_view text, Point2D position,
                          const PlotTextStyle& style, int32_t penCode);
// Draws out every element the nearest-first plot buffer still holds, in its
// order; without a plot they are dropped.
void flushSegmentBuffer(EngineView* view, PlotContext* plot);
// A text in the built-in stroke font as lines and Beziers through the line
// output: scaled by size / 9.144, widened by the width factor, slanted,
// turned by the angle, its origin at the position plus (0.28, 0.35) x size
// turned by the angle.
void drawStrokeFontText(EngineView* view, PlotContext* plot, Point2D position, const PlotTextStyle& style,
                        float widthFactor, std::string_view text, int32_t penCode);
// Plot symbol `type` of size `size` at the point placed by `placement`;
// angle 1e10 or above: none (type 1 draws a diamond then).
void drawPlotSymbol(EngineView* view, PlotContext* plot, int32_t type, Point2D point, float angle,
                    const Transform2D& placement, float size);

Point2D pixelsToMillimetres(float x, float y);

}  // namespace engine
