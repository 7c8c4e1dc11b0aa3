/*
 * Turns one item into line, text, curve or image output on a plot context. drawItemByKind chooses
 * by kind: lines and construction items go to the line output, while texts, arrows and dimensions
 * are exploded into pieces that drawAnnotation draws in order. Stroke and fill brackets are opened
 * and closed there as the line pieces change. An item of a known kind is used up, by the explosion
 * or by the freeItem at the end, so callers must not touch it afterwards. setItemColour works
 * apart from this and puts a table colour on the device.
 */
#include "engine/plot_output/item_output.h"

#include <cmath>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/drivers/driver_calls.h"
#include "engine/geometry/segments.h"
#include "engine/context/view.h"
#include "engine/drawing/colour_table.h"
#include "engine/drawing/font_table.h"
#include "engine/plot/font_metrics.h"
#include "engine/plot/screen_text.h"
#include "engine/plot/truetype_fonts.h"
#include "engine/plot_output/file_window_frame.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/plot_globals.h"
#include "engine/plot_output/raster_plot.h"
#include "engine/context/cursor.h"
#include "engine/sections/colour_sections.h"
#include "engine/kernel/fill_clip.h"

namespace engine {

namespace {

// Pen codes of frames: simplified drawing, and a file window drawn plainly.
constexpr int32_t kFrameModeSimplified = 7;
constexpr int32_t kFrameModePlain = 4;

// Draws each line of a list (cut to the clip box) and frees the list.
void drawClippedLine(EngineView* view, PlotContext* plot, const LineItem& line, int32_t pen) {
  // The line itself stays with the caller; just the pieces that the clipping makes are freed here.
  Item* pieces = nullptr;
  clipItemToBox(line, plot->clipBox, &pieces);
  while (pieces) {
    Item* next = pieces->next;
    // The piece is taken out of the list before it is freed, and next keeps hold of the rest.
    pieces->next = nullptr;
    if (pieces->kind == ItemKind::Line) drawLineBuffered(view, plot, static_cast<LineItem*>(pieces)->geometry, pen);
    freeItem(&pieces);
    pieces = next;
  }
}

}  // namespace

SegmentGeom constructionSegment(const ConItem& con, const BoundingBox& box) {
  // No point of the box is farther from con.point than this sum, so a vector of length 1 or more
  // carries the line past the box both ways. For a box 0 to 100 by 0 to 50 and the point (20, 10)
  // it is 150 + 20 + 10 + 1 = 181.
  const float reach = std::fabs(box.xmax - box.xmin) + std::fabs(box.ymax - box.ymin) +
                      std::fabs(con.point.x - box.xmin) + std::fabs(con.point.y - box.ymin) + 1.0f;
  // Form 0 is a line through the point along the vector; in the other forms the vector leads from
  // the centre to a point on the circle.
  if (con.form == 0) {
    return straightSegment(Point2D{con.point.x - reach * con.vector.x, con.point.y - reach * con.vector.y},
                           Point2D{con.point.x + reach * con.vector.x, con.point.y + reach * con.vector.y});
  }
  SegmentGeom circle;
  circle.radius = hypotLength(con.vector);
  circle.centre = con.point;
  circle.start = circle.end = con.point + con.vector;
  // Form 2 runs the circle the other way round. The sign sits in the sweep alone, and the length
  // stays positive.
  circle.sweep = static_cast<float>(con.form == 2 ? -2.0 * M_PI : 2.0 * M_PI);
  circle.length = static_cast<float>(2.0 * M_PI * circle.radius);
  return circle;
}

namespace {

// States: 0 no bracket, 1 and 2 a styled stroke, 3 an area fill. Each openFillState needs a
// closeFillState with the same state, or the bracket stays open on the device.
void closeFillState(PlotContext* plot, int state) {
  if (state == 1 || state == 2) endStyledStroke(plot);
  if (state == 3) endAreaFill(plot);
}

// fillNumber reaches the styled stroke alone; an area fill starts without it.
void openFillState(PlotContext* plot, int state, float fillNumber) {
  if (state == 3) beginAreaFill(plot);
  if (state == 1 || state == 2) beginStyledStroke(plot, 0, 0, fillNumber);
}

// A text piece, anchored by the device's constants and drawn through the
// plot context's text output. On the screen surface a text whose font is a
// TrueType face gets that face chosen for it first; other texts use the
// surface's plain screen font (rotated ones would need the stroke font).
// The printer driver takes the text's face (empty: the stroke font), its
// TrueType style, width ratio and spacing as parameters before the text. An
// upright text without a TrueType font prints in the plain screen font, the
// face the screen shows it in; a turned one is stroked, as on the screen.
void sendPrinterTextFont(PlotContext* plot, const FontMetrics* font, const TextItem& text) {
  std::string face;
  int style = 0;
  // A turned text without a TrueType font passes both branches, so its face goes out empty.
  if (font && font->isTrueType) {
    std::string styleCode;
    fontStyleAndFace(font, face, styleCode);
    style = font->trueTypeStyle;
  } else if (std::fabs(text.placement.angle) <= kUprightTextAngle) {
    face = plainScreenFace();
  }
  PlotDriverHandle& driver = *plot->driver;
  setDriverTextParameter(driver, 1020, face);
  setDriverIntParameter(&driver, 1020, style);
  // A width ratio of 0 or less counts as not given and is sent as 1.
  setDriverFloatParameter(driver, 1020, text.widthScale > 0.0f ? text.widthScale : 1.0f);
  setDriverFloatParameter(driver, 1021, text.expand);
}

void drawTextPiece(EngineContext* workspace, EngineView* view, PlotContext* plot, const TextItem& text, int32_t pen,
                   const SectionCursor* cursor) {
  // Without a cursor there is no group to look up.
  const ItemTreeNode* group = cursor ? cursor->section : nullptr;
  if (plotGlobals().printerPlot && plot->mode == kDeviceModeDriver && plot->driver) {
    sendPrinterTextFont(plot, workspace ? getFontTable(workspace, text.fileNumber) : nullptr, text);
    // A text inside a colour group prints in the group's colour.
    const ColourSection colour = enclosingColourSection(group, 0);
    InkPercent inks;
    // The inks are put on the device when the text lies in a colour group and the table knows the
    // colour; otherwise no colour is set here. This has to come before the text is drawn at the
    // end.
    if (colour.section && workspace && getCmykColour(workspace, colour.colour, inks, engineStatus().statusCode)) {
      setPlotColourCmyk(plot, static_cast<float>(inks.cyan), static_cast<float>(inks.magenta),
                        static_cast<float>(inks.yellow), static_cast<float>(inks.black));
    }
  }
  if (plot->mode == kDeviceModeScreen && plot->surface) {
    // Without a workspace there is no font table, so no face is chosen and the text goes straight
    // on to drawPlotText.
    const FontMetrics* font = workspace ? getFontTable(workspace, text.fileNumber) : nullptr;
    if (font && font->isTrueType) {
      std::string face;
      std::string styleCode;
      fontStyleAndFace(font, face, styleCode);
      SurfaceTextFont record;
      record.height = text.placement.size;
      record.angle = text.placement.angle;
      record.spacing = text.expand;
      record.widthRatio = text.widthScale > 0.0f ? text.widthScale : 1.0f;
      // A filled colour group keeps the colour it set for its text.
      const uint8_t keepColour = enclosingColourSection(group, 3).section ? 1 : 0;
      // The face must be on the surface before drawPlotText below, which gets size, angle and
      // slant but no font.
      setSurfaceTextFont(*plot->surface, record, face, font->trueTypeStyle, keepColour,
                         view ? &view->surfaceText : nullptr);
    }
  }
  const Point2D anchor = textAnchor(plot, text.placement.position, text.placement.size, text.placement.angle);
  const std::string body = stringToStd(text.text);
  drawPlotText(view, plot, body, anchor, PlotTextStyle{text.placement.size, text.placement.angle, text.placement.slant},
               pen);
}

void drawAnnotation(EngineContext* workspace, EngineView* view, PlotContext* plot, bool clipFlag, Item* item,
                    int32_t pen, const SectionCursor* cursor) {
  // Brackets and the plot explosion are used on the screen and on drivers that draw texts
  // themselves; elsewhere the item is exploded the ordinary way and state stays 0.
  const bool fillStates = plot->mode == kDeviceModeScreen ||
                          (plot->mode == kDeviceModeDriver && driverDrawsTexts(plot->driver.get()) != 0);
  float fillNumber = 0.0f;
  if (item->kind == ItemKind::Arrow) fillNumber = static_cast<ArrowItem*>(item)->head;
  // This range test relies on the dimension kinds standing together in ItemKind, since whatever
  // falls inside it is cast to DimensionItem.
  if (item->kind >= ItemKind::Distance && item->kind <= ItemKind::Diameter) {
    fillNumber = static_cast<DimensionItem*>(item)->head;
  }
  Item* pieces = nullptr;
  if (fillStates) {
    // Either explosion takes the item over, which is why its head is read beforehand.
    explodeItemForPlot(workspace, view, item, kExplodePlain, 0, &pieces);
  } else {
    explodeItem(workspace, view, false, item, &pieces);
  }
  int state = 0;
  while (pieces) {
    Item* piece = pieces;
    pieces = piece->next;
    piece->next = nullptr;
    int next = 0;
    // A line piece's pen selects the bracket: 0 gives state 1, 1 gives 2, and 2 or more gives 3.
    // Other pieces give 0.
    if (fillStates && piece->kind == ItemKind::Line) next = piece->pen >= 2 ? 3 : piece->pen + 1;
    // Neighbouring pieces of equal state share one bracket. Lines with pens 0, 0, 2 and then a
    // text give 1, 1, 3, 0: one stroke around the first two, a fill around the third, and the text
    // outside both.
    if (next != state) {
      closeFillState(plot, state);
      openFillState(plot, next, fillNumber);
      state = next;
    }
    if (piece->kind == ItemKind::Text) {
      drawTextPiece(workspace, view, plot, *static_cast<TextItem*>(piece), pen, cursor);
    } else if (piece->kind == ItemKind::Line) {
      const auto* line = static_cast<LineItem*>(piece);
      // Clipping concerns the line pieces; texts and curves are handed on whole.
      if (clipFlag) {
        drawClippedLine(view, plot, *line, pen);
      } else {
        drawLineBuffered(view, plot, line->geometry, pen);
      }
    } else if (piece->kind == ItemKind::Bezier) {
      const auto* b = static_cast<BezierItem*>(piece);
      drawBezierSegments(view, plot, {b->start, b->control1, b->control2, b->end}, pen);
    }
    freeItem(&piece);
  }
  // Ends the bracket that the last piece left open; with state 0 it does nothing.
  closeFillState(plot, state);
}

}  // namespace

// Moves the position by (k1, k2) times the size, turned by the angle. On the screen, size 10 at
// angle 0 moves it by (4, 3.8), and at a quarter turn by (-3.8, 4).
Point2D textAnchor(const PlotContext* plot, Point2D position, float size, float angle) {
  const bool screen = plot->mode == kDeviceModeScreen;
  const float k1 = screen ? 0.4f : 0.5f;
  const float k2 = screen ? 0.38f : 0.45f;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return Point2D{position.x + size * (k1 * c - k2 * s), position.y + size * (k1 * s + k2 * c)};
}

int64_t drawItemByKind(EngineContext* workspace, EngineView* view, PlotContext* plot, const ClipRecord& clip,
                       bool clipFlag, Item* item, int32_t pen, const SectionCursor* cursor) {
  if (!item) return 0;
  const auto kind = static_cast<int32_t>(item->kind);
  // The item is still the caller's after this return, unlike after the others.
  if (kind < 0 || kind >= kItemKindCount) return kind;
  switch (item->kind) {
    case ItemKind::Line: {
      const auto* line = static_cast<LineItem*>(item);
      if (clipFlag) {
        drawClippedLine(view, plot, *line, pen);
      } else {
        drawLineBuffered(view, plot, line->geometry, pen);
      }
      break;
    }
    case ItemKind::Text:
    case ItemKind::Arrow:
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
      drawAnnotation(workspace, view, plot, clipFlag, item, pen, cursor);
      return 0;  // the explosion took the item
    case ItemKind::Con:
      // The segment is sized from the clip box, so it is drawn when that box is in use, and cut to
      // it even if the window walk alone asked for it. The temporary line frees itself; the item
      // is freed below.
      if (clipFlag || plot->windowWalk) {
        ItemPtrOf<LineItem> line(newItemOf<LineItem>());
        line->geometry = constructionSegment(*static_cast<ConItem*>(item), plot->clipBox);
        drawClippedLine(view, plot, *line, pen);
      }
      break;
    case ItemKind::Bezier: {
      const auto* b = static_cast<BezierItem*>(item);
      drawBezierSegments(view, plot, {b->start, b->control1, b->control2, b->end}, pen);
      break;
    }
    case ItemKind::Image:
      // Simplified drawing shows where an image lies, not its pixels.
      if (plotGlobals().lockedDraw) {
        drawFileWindowFrame(view, plot, nullptr, *item, kFrameModeSimplified);
      } else {
        drawImageItem(workspace, view, plot, clip, *static_cast<ImageItem*>(item));
      }
      break;
    case ItemKind::FileWin:
      // With no state handed over, the label is drawn in pen 1.
      drawFileWindowFrame(view, plot, nullptr, *item,
                          plotGlobals().lockedDraw ? kFrameModeSimplified : kFrameModePlain);
      break;
    default:  // END, SECTION, MASK
      break;
  }
  freeItem(&item);
  return 0;
}

int16_t setItemColour(EngineContext* workspace, PlotContext* plot, int32_t colour) {
  // The lock is set before the test for a plot, so it holds even when no colour reaches a device.
  plotGlobals().penColourLocked = 1;
  if (!plot) return 0;
  // 12034 gives colour 34. The result stays below 1000 in size and so fits the int16_t answer.
  const int32_t number = colour % 1000;
  InkPercent inks;
  getCmykColour(workspace, number, inks, engineStatus().statusCode);
  // The screen surface takes an RGB colour, so the inks are converted for it; other devices get
  // the four percentages as they are.
  if (plot->mode == kDeviceModeScreen) {
    const pal::COLORREF rgb = cmykToColorref(inks);
    resetPlotColour(plot);
    plot->surface->SetPenColour(rgb);
  } else {
    setPlotColourCmyk(plot, static_cast<float>(inks.cyan), static_cast<float>(inks.magenta),
                      static_cast<float>(inks.yellow), static_cast<float>(inks.black));
  }
  return static_cast<int16_t>(number);
}

}  // namespace engine
