#pragma once
// What the item plotter draws of a canvas's sheets and layouts on the
// screen: the sheets under the parts (a light fill per sheet kind, an
// orientation triangle, the outlines when the canvas shows them), the items
// attached to the sheets, the filled outlines of the parts of the view's
// layout, and the layout's part boxes and picture strip.
#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "pal/win_types.h"

namespace engine {

struct DisplaySettings;
struct EngineContext;
struct EngineView;
struct Item;
struct PlotContext;

// Sheet fills (before the contrast rule): first kind, second kind, others;
// the triangles in each colour scaled by 0.91.
inline constexpr pal::COLORREF kFirstSheetColour = 0xFFF5C0;
inline constexpr pal::COLORREF kSecondSheetColour = 0xE6FFEE;
inline constexpr pal::COLORREF kOtherSheetColour = 0xC8FFD2;
inline constexpr double kSheetTriangleShade = 0.91;
// Outline line types: first kind (corner ticks of 6), second kind, others.
inline constexpr int16_t kFirstSheetOutlineType = 12;
inline constexpr int16_t kSecondSheetOutlineType = 307;
inline constexpr int16_t kOtherSheetOutlineType = 7;
inline constexpr float kSheetOutlineTick = 6.0f;
// The fill of the layout's part outlines and the colour of its part boxes.
inline constexpr pal::COLORREF kLayoutOutlineColour = 0xFFD2FF;
inline constexpr pal::COLORREF kLayoutPartBoxColour = 0x007F00;
inline constexpr pal::COLORREF kPictureFrameColour = 0xC0C0C0;

// Straight lines (line type 14) round the box: along the bottom and the top
// two ticks of `tick` at the ends when the box is wider than 2.1 ticks, else
// the whole edge; the same up the right and the left edge. Bottom pieces
// first, then right, top and left. The caller owns the list.
Item* boxCornerMarks(const BoundingBox& box, float tick);

// The orientation triangle of a sheet: its right angle at the first sheet's
// top-left corner, a leg of D along the top and of 0.75 D down the left,
// D = min(0.6 m, 0.18 (m + M)) with m and M the smaller and larger side of
// the first sheet's box. Three straight lines; the caller owns the list.
Item* sheetTriangle(const BoundingBox& firstSheet);

// The workspace's sheets in the order 2, 3, ..., n, 1: those whose box
// through the placement meets the plot's view box are filled (the part
// inside the view box) in the light colour of their kind and get their
// triangle (through the sheet's own placement, then the view's) in the dark
// twin; with sheet outlines shown, the outlines follow, cut to the view box.
// Only on the screen surface. Answers the count of sheets filled.
int drawCanvasSheets(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement);

// Copies of the items attached to the sheets that meet the plot's view box
// (not those of the second kind), each sheet i in a section "C<i>" of a
// temporary section "CT", plotted through the item plotter with the scan
// mode, placement and settings; the temporary tree is freed. Answers the
// count of items the walk visited.
int32_t plotSheetContents(EngineContext* workspace, EngineView* view, PlotContext* plot, int32_t scanMode,
                          const Transform2D& placement, DisplaySettings* settings, bool windowed);

// The outlines of the parts of the view's layout, through the placement and
// cut to the clip box, filled in the contrast form of kLayoutOutlineColour
// (the first one twice). Answers the count filled.
int fillLayoutOutlines(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement);

// The boxes of the layout's parts outlined twice, in the background colour
// grown by 4 x 0.29 and in the contrast form of kLayoutPartBoxColour grown by
// 0.29; then, when the layout shows pictures, its six pictures side by side
// from its device position on grey frames. Answers the count of boxes.
int drawLayoutPartBoxes(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement);

}  // namespace engine
