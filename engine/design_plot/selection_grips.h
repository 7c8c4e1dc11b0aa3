#pragma once
// The grips of the items a design view shows highlighted or selected for
// editing: small pixel marks at the points by which an item can be taken
// (ends, middle, arc centre and quadrants, Bezier control points, the nine
// points of a frame), drawn on the view's surface; and the filled, turned
// markers placed at the ends of rule paths.
//
// Grip kinds are the surface's point-mark kinds: 1 start, 2 end, 3 middle,
// 10..13 arc quadrants, 14 arc centre, 15 the corner where an arc's end
// tangents meet, 16 and 17 Bezier control points, 18 a frame grip, 27 a
// frame grip of a group section (class 900..1999).
//
// Items handed in are only read; the surface references are released
// before returning.
#include <array>
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/plot/screen_plot.h"

namespace engine {

struct EngineView;
struct Item;
struct LineItem;
struct BezierItem;
struct ImageItem;
struct SectionItem;
struct SectionCursor;

inline constexpr int32_t kGripStart = 1;
inline constexpr int32_t kGripEnd = 2;
inline constexpr int32_t kGripMiddle = 3;
inline constexpr int32_t kGripQuadrant = 10;  // 10..13
inline constexpr int32_t kGripCentre = 14;
inline constexpr int32_t kGripTangentCorner = 15;
inline constexpr int32_t kGripControl1 = 16;
inline constexpr int32_t kGripControl2 = 17;
inline constexpr int32_t kGripBox = 18;
inline constexpr int32_t kGripGroupBox = 27;

// The grips of the current view's highlighted items (those whose expiry
// value is not negative) and of its grip list, through the placement.
void drawSelectionGrips(ScreenPlotRef surface, const Transform2D& placement);
// The grips of one item, already brought through the placement; the cursor
// is the item's section (clip outlines of images and sections are looked up
// there).
void drawItemGrips(CScreenPlot& surface, const Item& item, const SectionCursor& cursor, const Transform2D& placement);
// The construction line or circle through a line item, cut to the plot
// context's view box, and with withGrips its grips.
void drawLineGrips(CScreenPlot& surface, const LineItem& item, bool withGrips);
void drawBezierGrips(CScreenPlot& surface, const BezierItem& item);
void drawImageGrips(CScreenPlot& surface, const ImageItem& image, const SectionCursor& cursor,
                    const Transform2D& placement);
void drawSectionGrips(CScreenPlot& surface, const SectionItem& section, const SectionCursor& cursor,
                      const Transform2D& placement);
// The nine frame grips in drawing order: b, middle of b and d, d, middle of
// a and b, the centre, middle of c and d, a, middle of a and c, c (a lower
// left, b upper left, c lower right, d upper right).
void drawBoxGrips(CScreenPlot& surface, const Item& item, Point2D a, Point2D b, Point2D c, Point2D d);
// One grip at a plot point of the current view; a pixel right of or below
// the view is skipped.
void drawGrip(CScreenPlot& surface, Point2D point, int32_t kind);

// A filled quadrilateral given by four offsets in pixels (x along the unit
// direction), about a plot point, filled in the colour and outlined.
void drawRotatedMarker(CScreenPlot& surface, const EngineView* view, Point2D centre, Point2D direction,
                       pal::COLORREF colour, const std::array<Point2D, 4>& offsets);

}  // namespace engine
