/*
 * Draws the surroundings of the parts on a screen surface: fills, frames or corner marks, and
 * labelled tabs. drawCanvasPartFrames chooses the parts and runs them through the passes in a
 * fixed order, so that later passes lie over earlier ones and the selected part over the rest. The
 * passes share a FrameDrawing and take their rectangles from partFrameBoxes; the frame and tab
 * passes take their colours from partColours. Colours of the code's own rely on the global
 * penColourLocked: the outline, corner and label routines leave it set, and it is cleared once at
 * the end of the run, whereas fillItemList restores the value it found.
 */
#include "engine/design_plot/canvas_frames.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/screen_output.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kPixel = static_cast<float>(kScreenPixelMm);
// At 0.29 mm a pixel this is 1.45 mm, and the smallest frame below is 8.7 mm. The tab height of
// 5.8 equals 20 pixels and the band of 0.87 equals 3.
constexpr float kFrameGrowth = 5 * kPixel;
constexpr float kSmallestFrame = 30 * kPixel;
constexpr float kTabHeight = 5.8f;
constexpr float kCornerLeg = 5.8f;
constexpr float kTabBand = 0.87f;  // the band of the sheet colour along the tab's top
constexpr int kWidePen = 2;
// The bytes run blue, green, red from the top, the reverse of the usual web order: 0x0073FF below
// is red 255, green 115, blue 0, an orange.
constexpr pal::COLORREF kSelectedColour = 0xFF69FF;
constexpr pal::COLORREF kPickedFill = 0xFFE3FF;
constexpr pal::COLORREF kOrdinarySheet = 0x0073FF;
constexpr pal::COLORREF kOtherSheet = 0x808080;
// The label's text height as a part of the tab's height.
constexpr float kLabelHeight = 0.45f;
constexpr int32_t kNamePen = 4;
constexpr int32_t kCountPen = 5;

// The length of a screen millimetre in the running plot's units: the frames'
// sizes are given for the screen surface (millimetres, 0.29 a pixel); a
// view's window drawn as a picture counts in pixels.
float screenUnit() { return plotGlobals().plotDevice >= kPlotDeviceJpeg ? 1.0f / kPixel : 1.0f; }

int red(pal::COLORREF c) { return static_cast<int>(c & 0xFF); }
int green(pal::COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue(pal::COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

bool overlaps(const BoundingBox& a, const BoundingBox& b) {
  // Boxes that only touch along an edge count as overlapping, so a part right at the clip edge is
  // still drawn.
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Widens one side pair to at least `least`, about its middle.
void atLeast(float& low, float& high, float least) {
  if (high - low >= least) return;
  const float middle = 0.5f * (low + high);
  // A side from 0 to 4 with least 8.7 has its middle at 2 and becomes -2.35 to 6.35.
  low = middle - 0.5f * least;
  high = middle + 0.5f * least;
}

// The state of one drawing of the frames: the parts' roles and colours.
struct FrameDrawing {
  // drawCanvasPartFrames fills these first six members by position, so their order matters. The
  // references must outlive the drawing.
  CScreenPlot& surface;
  EngineContext* workspace;
  const EngineView* view;
  const Transform2D& placement;
  const BoundingBox& clipBox;
  const PartsDisplayOptions& options;
  int current = 0;
  // Parts are numbered from 1, so -1 matches none of them in picked().
  int selected = -1;  // the selected part shown as selected; -1 none

  bool picked(int part) const { return part == selected; }
};

// The width of a text at a size in the engine's current font.
float textWidth(EngineContext* workspace, const std::string& text, float size) {
  int fontNumber = 0;
  const FontMetrics* font = currentFontMetrics(workspace, fontNumber);
  TextItem item;
  item.placement.size = size;
  packStdString(text, &item.text);
  measureTextItemBox(font, item);
  freeString(&item.text);
  if (item.placement.width > 0.0f) return item.placement.width;
  // Counts bytes, so "ABC" at size 2 is taken as 3.6 wide.
  return 0.6f * size * static_cast<float>(text.size());  // no font: an average advance
}

// The name of the part and, with more than one copy, its count, centred on
// the tab's lower band. A count that does not fit beside the name is left
// out.
void drawPartLabel(FrameDrawing& d, pal::COLORREF colour, int part, const BoundingBox& tab) {
  std::string name;
  if (!getPartName(d.workspace, part, name) || name.empty() || !overlaps(tab, d.clipBox)) return;
  const float tabWidth = tab.xmax - tab.xmin;
  const float size = kLabelHeight * (tab.ymax - tab.ymin);
  int length = static_cast<int>(name.size());
  float fitted = size;
  // Both length and fitted can come back changed: the name is cut to the new length, and
  // everything after this is measured and placed with the fitted size, not the wanted one.
  fitTextToWidth(d.workspace, name, length, tabWidth, size, false, fitted);
  if (length <= 0) return;
  name.resize(static_cast<size_t>(length));
  const float nameWidth = textWidth(d.workspace, name, fitted);
  float x = 0.5f * (tab.xmin + tab.xmax) - 0.5f * nameWidth;
  // Centres the text height in the tab without its top band. For a tab 5.8 high and text of 2.61
  // the gap below is 0.5 * (5.8 - 0.87 - 2.61) = 1.16.
  const float y = tab.ymin + 0.5f * (tab.ymax - kTabBand * screenUnit() - tab.ymin - fitted);
  std::string count;
  const int32_t copies = getPartCopyCount(d.workspace, part);
  if (copies > 1) {
    count = "x" + std::to_string(copies);
    const float countWidth = textWidth(d.workspace, count, fitted);
    const float g = (tabWidth - (nameWidth + countWidth)) * 0.5f + 0.4f * fitted;
    // This comes to half the count's width less 0.15 of the text size. With tab 20, name 10, count
    // 3 and size 2, g is 4.3 and shift 1.2: the name starts at 3.8 instead of 5, and the count
    // runs from 14.6 to 17.6.
    const float shift = (tabWidth - nameWidth) * 0.5f - g + 0.25f * fitted;
    // When the count is dropped x is left alone, so the name stays centred by itself.
    if (g <= 0.0f || x - shift < tab.xmin) count.clear();
    else x -= shift;
  }
  d.surface.SetPenColour(colour);
  plotGlobals().penColourLocked = 1;
  // The text routine wants a view it may change, while the frames' state holds a const one.
  EngineView* view = const_cast<EngineView*>(d.view);
  drawTextOnSurface(d.surface, view, name, Point2D{x, y}, fitted, 0.0f, 0.0f, kNamePen);
  if (!count.empty())
    drawTextOnSurface(d.surface, view, count, Point2D{x + nameWidth + 0.4f * fitted, y}, fitted, 0.0f, 0.0f,
                      kCountPen);
  d.surface.Flush();
}

// The selected part's colour goes before the current part's, and that before the general fill.
// With fill mode 2 the other parts get no fill, as the clip box is already painted, but the
// current part is still painted in the plain background and so stands out from it.
void drawPartFill(FrameDrawing& d, int part) {
  BoundingBox frame, tab;
  if (!partFrameBoxes(d.workspace, part, d.placement, &frame, &tab, screenUnit()) || !overlaps(frame, d.clipBox)) return;
  pal::COLORREF colour;
  if (d.picked(part)) colour = contrastWithBackground(kPickedFill);
  else if (part == d.current) colour = screenBackground();
  else if (d.options.fillMode == 1) colour = contrastWithBackground(d.options.fillColour);
  else return;
  fillPlotBox(d.surface, d.view, frame, colour);
}

void drawPartFrame(FrameDrawing& d, int part, bool framesOn) {
  BoundingBox frame, tab;
  if (!partFrameBoxes(d.workspace, part, d.placement, &frame, &tab, screenUnit()) || !overlaps(frame, d.clipBox)) return;
  const PartColours colours = partColours(d.workspace, part, d.options);
  // The selected part gets its outline even when frames are switched off.
  if (part == d.selected) {
    drawBoxOutline(d.surface, d.view, frame, kWidePen, colours.frame);
  } else if (framesOn) {
    // The frame is drawn in colours.tab, while drawPartTab paints the tab's body in colours.frame.
    // For the selected part both hold the same colour.
    if (d.options.frameKind == 1) drawCornerMarks(d.surface, d.view, frame, kWidePen, colours.tab, false);
    else if (d.options.frameKind == 2) drawBoxOutline(d.surface, d.view, frame, kWidePen, colours.tab);
  } else if (part == d.current && d.options.fillMode == 0 && d.options.currentPartMarks) {
    drawCornerMarks(d.surface, d.view, frame, kWidePen, colours.tab, true);
  }
}

void drawPartTab(FrameDrawing& d, int part, bool framesOn) {
  BoundingBox frame, tab;
  if (!framesOn || !partFrameBoxes(d.workspace, part, d.placement, &frame, &tab, screenUnit())) return;
  // The clip test uses the tab, not the frame: the tab lies above the frame and can be in view
  // when the frame is not.
  if (!overlaps(tab, d.clipBox) || tab.xmax <= tab.xmin || tab.ymax <= tab.ymin) return;
  const PartColours colours = partColours(d.workspace, part, d.options);
  // The whole tab is painted in the sheet colour first, then the lowered box over it, which leaves
  // just the top band showing. The reverse order would hide the body.
  drawBoxOutline(d.surface, d.view, tab, kWidePen, colours.sheet);
  fillPlotBox(d.surface, d.view, tab, colours.sheet);
  BoundingBox lowered = tab;
  lowered.ymax -= kTabBand * screenUnit();
  drawBoxOutline(d.surface, d.view, lowered, kWidePen, colours.frame);
  fillPlotBox(d.surface, d.view, lowered, colours.frame);
  drawPartLabel(d, contrastWithBackground(d.options.thirdColour), part, tab);
}

}  // namespace

pal::COLORREF contrastWithBackgroundOf(pal::COLORREF colour, pal::COLORREF background) {
  // The plain mean of the three bytes stands for the background's brightness. All the limits below
  // are on this scale of 0 to 255.
  const int bg = (red(background) + green(background) + blue(background)) / 3;
  if (bg >= 192) return colour;
  const int r = red(colour), g = green(colour), b = blue(colour);
  const int lo = std::min({r, g, b}), hi = std::max({r, g, b});
  const int spread = hi - lo;
  if (spread > 120) return colour;
  int s;
  if (spread < 30 || (bg >= 50 && spread < 80)) {
    // On a black background greys swap light for dark: 0 gives h 1160 and s 232, so it becomes
    // 232; 255 gives h 140 and s -227, so it becomes 28. The pale fill (255, 227, 255) gives h 252
    // and s -177 and becomes (78, 50, 78).
    const int h = spread < 30 && bg < 50 ? 1160 - 4 * lo : 3 * lo - 765;
    s = std::abs(bg + h / 5) - lo;
  } else {
    // Puts the darkest byte on a dark background, or else the brightest, 100 above the background.
    // On black, (200, 150, 120) has lo 120, so s is -20 and the result (180, 130, 100).
    s = bg - (bg < 50 ? lo : hi) + 100;
  }
  // One shift serves all three bytes, so their differences, and with them the hue, are kept. The
  // limits hold it to where the brightest byte stays at most 255 and the darkest at least 0;
  // without them the mask below would wrap a byte round.
  if (hi + s > 255) s = 255 - hi;
  if (lo + s < 0) s = -lo;
  auto add = [s](int v) { return static_cast<pal::COLORREF>((v + s) & 0xFF); };
  return add(r) | (add(g) << 8) | (add(b) << 16);
}

pal::COLORREF contrastWithBackground(pal::COLORREF colour) {
  return contrastWithBackgroundOf(colour, screenBackground());
}

PartColours partColours(EngineContext* workspace, int part, const PartsDisplayOptions& options) {
  // Without a workspace the current part is 0, which matches no part number.
  const int current = workspace ? workspace->currentPartNumber : 0;
  const bool selectedShown = workspace && workspace->selectionMode == 0 && workspace->selectedPart == part;
  // A part lies on the current sheet only in a layout, whose sheet lists
  // this edition does not keep.
  const bool onCurrentSheet = false;
  const bool picked = selectedShown;
  PartColours c;
  if (getPartType(workspace, part) == kPartTypeOrdinary) c.sheet = kOrdinarySheet;
  else if (onCurrentSheet) c.sheet = contrastWithBackground(options.frameColour);
  else c.sheet = kOtherSheet;
  // Being selected outranks being current. The selected colour needs no contrast step: its bytes
  // differ by 150, more than the 120 above which a colour comes back unchanged.
  if (selectedShown) c.frame = kSelectedColour;
  else if (part == current) c.frame = contrastWithBackground(options.frameColour);
  else c.frame = contrastWithBackground(options.secondColour);
  if (picked) c.tab = kSelectedColour;
  else if (part == current || onCurrentSheet) c.tab = contrastWithBackground(options.frameColour);
  else c.tab = contrastWithBackground(options.secondColour);
  return c;
}

bool partFrameBoxes(EngineContext* workspace, int part, const Transform2D& placement, BoundingBox* frame,
                    BoundingBox* tab, float unit) {
  *frame = emptyBox();
  *tab = emptyBox();
  // Both boxes are emptied before this test, so a caller that ignores a false answer holds no
  // stale rectangle.
  if (!workspace || isPartDeleted(workspace, part)) return false;
  const BoundingBox box = partBox(workspace, part);
  if (boxIsVoid(box)) return false;
  BoundingBox placed;
  transformBox(placement, box, &placed);
  // Growing after the placement keeps the margin the same on the screen whatever the placement's
  // scale. The tab is taken from the widened frame, so even a tiny part has room for a tab 30
  // pixels wide.
  growBox(placed, kFrameGrowth * unit, frame);
  atLeast(frame->xmin, frame->xmax, kSmallestFrame * unit);
  atLeast(frame->ymin, frame->ymax, kSmallestFrame * unit);
  *tab = BoundingBox{frame->xmin, frame->xmax, frame->ymax, frame->ymax + kTabHeight * unit};
  return true;
}

void drawBoxOutline(CScreenPlot& surface, const EngineView* view, const BoundingBox& box, int width,
                    pal::COLORREF colour) {
  surface.SetGeometricPen(0, 2, width);
  surface.SetPenColour(colour);
  // Keeps the colour just set while the sides are drawn. The lock stays on after the return; in a
  // full run InvalidatePenCache clears it at the end.
  plotGlobals().penColourLocked = 1;
  const std::array<Point2D, 4> corner{Point2D{box.xmin, box.ymin}, Point2D{box.xmax, box.ymin},
                                      Point2D{box.xmax, box.ymax}, Point2D{box.xmin, box.ymax}};
  for (size_t k = 0; k < corner.size(); ++k) {
    SegmentGeom side;
    side.start = corner[k];
    // The remainder takes the fourth side back to the first corner: for k = 3 the end is corner 0.
    side.end = corner[(k + 1) % corner.size()];
    drawSegmentOnSurface(surface, view, side, 1);
  }
  surface.ResetLineStyle();
}

void drawCornerMarks(CScreenPlot& surface, const EngineView* view, const BoundingBox& box, int width,
                     pal::COLORREF colour, bool topToo) {
  surface.SetGeometricPen(0, 2, width);
  surface.SetPenColour(colour);
  plotGlobals().penColourLocked = 1;
  auto leg = [&](Point2D a, Point2D b) {
    SegmentGeom s;
    s.start = a;
    s.end = b;
    drawSegmentOnSurface(surface, view, s, 1);
  };
  const float reach = kCornerLeg * screenUnit();
  // Legs stop at the opposite side. In a box 4 wide, right becomes xmax and left xmin, so the
  // lower marks join into a full side instead of sticking out.
  const float up = std::min(box.ymax, box.ymin + reach);
  const float right = std::min(box.xmax, box.xmin + reach);
  const float left = std::max(box.xmin, box.xmax - reach);
  // The two legs of a corner are drawn one after the other, the first ending where the second
  // starts, so they run as one stroke round the corner.
  leg({box.xmin, up}, {box.xmin, box.ymin});
  leg({box.xmin, box.ymin}, {right, box.ymin});
  leg({left, box.ymin}, {box.xmax, box.ymin});
  leg({box.xmax, box.ymin}, {box.xmax, up});
  if (topToo) {
    const float down = std::max(box.ymin, box.ymax - reach);
    leg({box.xmin, down}, {box.xmin, box.ymax});
    leg({box.xmin, box.ymax}, {right, box.ymax});
    leg({left, box.ymax}, {box.xmax, box.ymax});
    leg({box.xmax, box.ymax}, {box.xmax, down});
  }
  surface.ResetLineStyle();
}

void fillItemList(CScreenPlot& surface, const EngineView* view, pal::COLORREF colour, const Item* items) {
  bool open = false;
  // A fill is opened only by the first line or Bezier of an outline, so an END at the head of the
  // list, or two in a row, makes no empty fill.
  auto begin = [&] {
    if (open) return;
    surface.BeginFill();
    surface.SetPenColour(colour);
    open = true;
  };
  auto segment = [&](Point2D a, Point2D b) {
    SegmentGeom s;
    s.start = a;
    s.end = b;
    drawSegmentOnSurface(surface, view, s, 1);
  };
  // Saved and put back at the end, so that a caller drawing under its own lock does not lose it.
  const uint8_t locked = plotGlobals().penColourLocked;
  plotGlobals().penColourLocked = 1;
  for (const Item* item = items; item; item = item->next) {
    if (item->kind == ItemKind::End) {
      if (open) surface.EndFill();
      open = false;
    } else if (const LineItem* line = asLine(item)) {
      begin();
      drawSegmentOnSurface(surface, view, line->geometry, 1);
    } else if (const BezierItem* b = asBezier(item)) {
      begin();
      const std::array<Point2D, 4> controls{b->start, b->control1, b->control2, b->end};
      // At least one piece, so that even a Bezier for which no pieces are counted adds its chord
      // and the outline is not broken.
      const int32_t pieces = std::max<int32_t>(1, bezierPieceCount(controls));
      Point2D previous = b->start;
      for (int32_t k = 1; k <= pieces; ++k) {
        // The last piece ends on the stored end point, not on a computed one, so rounding leaves
        // no gap before the next item.
        const Point2D next = k == pieces ? b->end : bezierPoint(controls, static_cast<double>(k) / pieces);
        segment(previous, next);
        previous = next;
      }
    }
  }
  if (open) surface.EndFill();
  plotGlobals().penColourLocked = locked;
}

bool drawCanvasPartFrames(CScreenPlot* surface, EngineContext* workspace, EngineView* view,
                          const Transform2D& placement, const BoundingBox& clipBox, const PartsDisplayOptions& options,
                          bool framesOn, bool skip) {
  // Comes before the argument test, so a skipped call succeeds even with null pointers.
  if (skip) return true;
  if (!surface || !workspace || !view || !view->plot) return false;
  FrameDrawing d{*surface, workspace, view, placement, clipBox, options};
  d.current = workspace->currentPartNumber;
  d.selected = workspace->selectionMode == 0 ? workspace->selectedPart : -1;
  if (options.fillMode == 2) fillPlotBox(*surface, view, clipBox, contrastWithBackground(options.fillColour));
  std::vector<int> drawn;
  for (int part = 1; part <= std::min(workspace->partCount, kMaxPartNumber); ++part) {
    // The selected part is held back for the end, where it is drawn without the active set test.
    if (part == d.selected || isPartDeleted(workspace, part) || !partInActiveSet(workspace, part)) continue;
    if (boxIsVoid(partBox(workspace, part))) continue;
    drawn.push_back(part);
  }
  // False when the current part is also the selected one, or was left out above, so it is neither
  // drawn twice nor drawn when it should not be.
  const bool currentDrawn = std::find(drawn.begin(), drawn.end(), d.current) != drawn.end();
  // The fills are finished before the first frame, and the frames before the first tab, so no
  // part's fill covers a neighbour's frame or tab. The current part comes last among the fills and
  // the tabs, to win where parts overlap.
  for (int part : drawn)
    if (part != d.current) drawPartFill(d, part);
  if (currentDrawn) drawPartFill(d, d.current);
  for (int part : drawn) drawPartFrame(d, part, framesOn);
  for (int part : drawn)
    if (part != d.current) drawPartTab(d, part, framesOn);
  if (currentDrawn) drawPartTab(d, d.current, framesOn);
  // Shuts out -1 and numbers beyond the table. A selected part that is deleted or has no items
  // passes here, but partFrameBoxes then answers false in all three calls.
  if (d.selected >= 1 && d.selected <= kMaxPartNumber) {
    drawPartFill(d, d.selected);
    drawPartFrame(d, d.selected, framesOn);
    drawPartTab(d, d.selected, framesOn);
  }
  surface->Flush();
  surface->InvalidatePenCache();  // the parts' colours are not the items' (clears penColourLocked)
  return true;
}

}  // namespace engine
