// CDragTool: the drawing primitives of tool feedback. Everything is drawn
// with an exclusive-or pen straight onto the window, so a second drawing at
// the same place removes the first. Arcs, circles and ellipses are drawn
// with the device's arcs, Bezier curves with its Bezier segments.
#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "pal/qt_gdi/raster_dc.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/drag_tool.h"
#include "ui/tools/result_box.h"
#include "ui/viewcore/cad_view.h"
#include "ui/viewcore/gwnd_feedback.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kOverrunViewValue = 22049;
constexpr int kOverrunKindViewValue = 22050;

// Adds a half and cuts the fraction off, so 10.4 gives 10 and 10.6 gives 11. The cut goes toward
// zero, so -1.6 gives -1. Drawing and erasing have to round alike, or the second exclusive-or pass
// misses pixels of the first.
POINT pixel(const CCoord& p) {
  return POINT{static_cast<LONG>(static_cast<int32_t>(p.x + 0.5f)), static_cast<LONG>(static_cast<int32_t>(p.y + 0.5f))};
}

}  // namespace

// ---- pen ----

void CDragTool::SelectFeedbackPen(CDC* dc, int style, COLORREF colour, int remember) {
  // Style 7 is drawn with pen style 2, and the record below also keeps the 2. The comparisons
  // further down therefore use the mapped value and not the argument.
  const int drawn = style == 7 ? 2 : style;
  // Stands in for the application's record when there is no application. What is written to it is
  // lost on return.
  FeedbackPen fallback;
  CCadApp* app = GetCadApp();
  FeedbackPen& record = app ? app->GetFeedbackPen() : fallback;
  // Flushes pending GDI output when the style differs from the remembered one. The record changes
  // only through calls with remember set.
  if (drawn != record.style) dc->GdiFlush();
  pal::LOGBRUSH brush{pal::BS_SOLID, colour, 0};
  // A recorded width of 0 or less is raised to 1.
  HPEN pen = pal::ExtCreatePen(static_cast<DWORD>(drawn), static_cast<DWORD>(std::max(record.width, 1)), &brush, 0,
                               nullptr);
  // If no pen could be created, the device context keeps its current pen, and drawing goes on with
  // that one in exclusive-or.
  if (pen) dc->SelectObject(pen);
  // The pen colour is combined with the pixel below it, so a drawing can only be removed with the
  // colour it was made with.
  dc->SetROP2(pal::R2_XORPEN);
  // With an opaque background, the gaps of a broken line are painted in the background colour.
  // Black combined by exclusive-or leaves those pixels as they were.
  if (drawn == 2) dc->SetBkColor(0);
  if (remember) {
    record.style = drawn;
    record.colour = colour;
  }
}

// Puts a plain black pen in place of the feedback pen. The raster operation stays at exclusive-or,
// and after style 2 the background colour stays black, so later drawing on the same device context
// must set its own.
void CDragTool::ReleaseFeedbackPen(CDC* dc) { dc->SelectObject(pal::CreatePen(pal::PS_SOLID, 1, 0)); }

// Runs the callback between selecting and releasing the pen, so a primitive can't forget either
// step. The callback doesn't run at all without a device context.
template <typename Draw>
void CDragTool::WithFeedbackPen(CDC* dc, int style, COLORREF colour, Draw&& draw) {
  if (!dc) return;
  SelectFeedbackPen(dc, style, colour, 0);
  draw();
  ReleaseFeedbackPen(dc);
}

// Rounds each point with pixel() and draws them all in one call with one pen. Fewer than two
// points draw nothing. The line isn't closed; callers that want a closed shape repeat the first
// point.
void CDragTool::DrawPolyline(CDC* dc, const std::vector<CCoord>& points, int style, COLORREF colour) {
  if (!dc || points.size() < 2) return;
  SelectFeedbackPen(dc, style, colour, 0);
  std::vector<POINT> pixels;
  pixels.reserve(points.size());
  for (const CCoord& p : points) pixels.push_back(pixel(p));
  dc->Polyline(pixels.data(), static_cast<int>(pixels.size()));
  ReleaseFeedbackPen(dc);
}

// ---- markers ----

void CDragTool::DrawSnapMarker(CDC* dc, const CCoord& device, COLORREF colour) {
  // Two nested squares give an outline two pixels thick. Around (100, 50) the outer one spans x 96
  // to 104 and the inner one x 97 to 103. They share no pixels, so they don't cancel each other.
  for (float half : {4.0f, 3.0f}) {
    const CCoord a(device.x - half, device.y - half), b(device.x + half, device.y - half);
    const CCoord c(device.x + half, device.y + half), d(device.x - half, device.y + half);
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}}) {
      DrawPolyline(dc, {from, to}, 0, colour);
    }
  }
}

void CDragTool::DrawPointMarker(CDC* dc, const CCoord& device, COLORREF colour) {
  // Fills a small block with five separate rows. For (100, 50) these are y 48 to 52, each from x
  // 98 to 103. Since the rows don't overlap, no pixel is inverted by two of them.
  for (int row = -2; row <= 2; ++row) {
    DrawPolyline(dc, {CCoord(device.x - 2, device.y + row), CCoord(device.x + 3, device.y + row)}, 0, colour);
  }
}

// ---- the primitives ----

void CDragTool::DrawFeedback(CDC* dc) {
  // Rings the view's current snap point, but only in the end point and expression modes. The same
  // call draws and erases, so the view's snap mode and snap point must not change between the two.
  if (!viewBase_ || !dragView_) return;
  const int kind = viewBase_->GetSnapMode();
  if (kind != kSnapKindEndPoint && kind != kSnapKindExpression) return;
  DrawCircle(dc, dragView_->DesignToDevice(viewBase_->GetSnapPoint()), 7.0f, 0.0f, 360.0f, 0);
}

void CDragTool::DrawRecordText(CDC* dc, int spare, const CCoord& point, const std::string* record) {
  if (record) DrawTextAbove(dc, spare, point, *record);
}

void CDragTool::DrawTextAbove(CDC* dc, int spare, const CCoord& point, const std::string& text) {
  DrawTextAboveInColour(dc, spare, point, text, kFeedbackColour);
}

void CDragTool::DrawTextBelow(CDC* dc, int spare, const CCoord& point, const std::string& text) {
  DrawTextBelowInColour(dc, spare, point, text, kFeedbackColour);
}

namespace {

// Draws the text in the colour on black into a memory image of the text's
// measured size and combines it into the window by exclusive-or with its
// top-left corner at (x, y). The text is drawn in the result font, the one
// it is measured in.
void xorText(CDC* dc, int x, int y, const std::string& text, const SIZE& size, COLORREF colour) {
  // A size of zero or less ends the work here, before a memory image is made from it.
  if (!dc || text.empty() || size.cx <= 0 || size.cy <= 0) return;
  constexpr int kMargin = 10;  // black around the text, so nothing of it is cut
  pal::RasterDc memory(size.cx + 2 * kMargin, size.cy + 2 * kMargin, 0);
  memory.SelectObject(CreateResultFont());
  memory.SetBkMode(pal::TRANSPARENT);
  memory.SetTextColor(colour);
  memory.SetTextAlign(pal::TA_LEFT | pal::TA_TOP);
  const std::u16string wide = platform::utf8StringToWide(text);
  // If the text can't be drawn, the window is left untouched.
  if (!memory.TextOutW(kMargin, kMargin, wide.c_str(), static_cast<int>(wide.size()))) return;
  // Only the measured area is copied. The margin offset is added when reading, so pixel (10, 10)
  // of the image lands on (x, y) of the window.
  for (int row = 0; row < size.cy; ++row) {
    for (int column = 0; column < size.cx; ++column) {
      const COLORREF source = memory.GetPixel(column + kMargin, row + kMargin);
      // Black would leave the window pixel unchanged, so the read and the write are saved.
      if (source == 0) continue;
      const COLORREF under = dc->GetPixel(x + column, y + row);
      // Pixels that can't be read, such as those outside the clipping region, are skipped, since
      // the error value is no colour to combine with. Elsewhere 0x202020 with text colour 0x00FF00
      // becomes 0x20DF20, and a second pass gives 0x202020 again.
      if (under != pal::CLR_INVALID) dc->SetPixel(x + column, y + row, under ^ source);
    }
  }
}

}  // namespace

void CDragTool::DrawTextAboveInColour(CDC* dc, int spare, const CCoord& point, const std::string& text,
                                      COLORREF colour) {
  (void)spare;
  // The measured height moves the text up so that it ends just above the point. With y 200 and a
  // height of 16 it fills rows 184 to 199.
  const SIZE size = MeasureResultText(text);
  xorText(dc, static_cast<int>(point.x), static_cast<int>(point.y) - size.cy, text, size, colour);
}

void CDragTool::DrawTextBelowInColour(CDC* dc, int spare, const CCoord& point, const std::string& text,
                                      COLORREF colour) {
  (void)spare;
  // Starts two pixels under the point, so with y 200 the first row is 202.
  xorText(dc, static_cast<int>(point.x), static_cast<int>(point.y) + 2, text, MeasureResultText(text), colour);
}

void CDragTool::DrawLine(CDC* dc, const CCoord& from, const CCoord& to, int style) {
  DrawPolyline(dc, {from, to}, style, kFeedbackColour);
}

// Takes its angles in degrees, counted counterclockwise.
void CDragTool::DrawAngleArc(CDC* dc, float x, float y, float radius, float startAngle, float sweepAngle, int style) {
  WithFeedbackPen(dc, style, kFeedbackColour, [&] {
    const POINT centre = pixel(CCoord(x, y));
    // AngleArc first draws a line from the current position to the start of the arc, so the
    // position is moved there beforehand. The sine is subtracted because device y grows downward:
    // centre (50, 50), radius 10 and 90 degrees give (50, 40).
    dc->MoveToEx(static_cast<int>(centre.x + radius * std::cos(startAngle * kPi / 180.0) + 0.5),
                 static_cast<int>(centre.y - radius * std::sin(startAngle * kPi / 180.0) + 0.5), nullptr);
    dc->AngleArc(centre.x, centre.y, static_cast<DWORD>(radius + 0.5f), startAngle, sweepAngle);
  });
}

void CDragTool::DrawCircle(CDC* dc, const CCoord& centre, float radius, float startAngle, float sweepAngle,
                           int style) {
  (void)startAngle, (void)sweepAngle;  // always a full circle
  // The extra half widens the box to take in the centre pixel. Radius 7 around (100, 100) gives a
  // box from 92 to 107.
  const double r = radius + 0.5;
  const int left = static_cast<int>(centre.x - r), top = static_cast<int>(centre.y - r);
  const int right = static_cast<int>(centre.x + r), bottom = static_cast<int>(centre.y + r);
  // The same point serves as start and end of the arc, which makes GDI's Arc draw the whole
  // ellipse.
  const int y = (top + bottom) / 2;
  WithFeedbackPen(dc, style, kFeedbackColour, [&] { dc->Arc(left, top, right, bottom, right, y, right, y); });
}

// The corners may come in either order, as they are sorted into left, top, right and bottom. The
// start and end points only give directions from the centre of the box and needn't lie on the
// curve.
void CDragTool::DrawArcInBox(CDC* dc, const CCoord& corner1, const CCoord& corner2, const CCoord& start,
                             const CCoord& end, int style) {
  const POINT a = pixel(corner1), b = pixel(corner2), p = pixel(start), q = pixel(end);
  WithFeedbackPen(dc, style, kFeedbackColour, [&] {
    dc->Arc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), p.x, p.y, q.x, q.y);
  });
}

// Builds the square of twice the radius around the centre and leaves the rest to DrawArcInBox, so
// the arc runs from start to end in GDI's direction. Callers with an arc that turns the other way
// must swap the ends.
void CDragTool::DrawArcAroundCentre(CDC* dc, const CCoord& centre, const CCoord& start, const CCoord& end,
                                    float radius, int style) {
  DrawArcInBox(dc, CCoord(centre.x - radius, centre.y - radius), CCoord(centre.x + radius, centre.y + radius), start,
               end, style);
}

void CDragTool::DrawShortenedLine(CDC* dc, const CCoord& from, const CCoord& to, int style) {
  // Pulls the far end back by 10 pixels along the line. From (0, 0) to (100, 0) the line is drawn
  // to (90, 0).
  const double angle = std::atan2(to.y - from.y, to.x - from.x);
  const double c = std::cos(angle), s = std::sin(angle);
  CCoord end = to;
  // A component below kAxisComponent leaves its coordinate alone, so a line almost parallel to an
  // axis isn't tilted by a rounding remainder.
  if (std::fabs(c) >= kAxisComponent) end.x = static_cast<float>(to.x - 10.0 * c);
  if (std::fabs(s) >= kAxisComponent) end.y = static_cast<float>(to.y - 10.0 * s);
  DrawLine(dc, from, end, style);
}

// Continues the stretch from p1 to p2 to the borders of the window and leaves the stretch itself
// free. If an alignment line lies on the same row or column, its own stretch is left free instead,
// and p1 then plays no part.
void CDragTool::DrawExtensionLines(CDC* dc, const CCoord& p1, const CCoord& p2, double angle) {
  int width = 0, height = 0;
  GetViewSize(width, height);
  engine::EngineView* output = OutputObject();
  engine::AlignmentLine line;
  if (dragView_ && output) {
    // A small sine means the direction is nearly horizontal, the only case in which a horizontal
    // alignment line can coincide with the extension.
    if (std::fabs(std::sin(angle)) < kAxisComponent && engine::engineFindCony(output, &line)) {
      const CCoord a = dragView_->DesignToDevice(CCoord(line.first.x, line.first.y));
      const CCoord b = dragView_->DesignToDevice(CCoord(line.second.x, line.second.y));
      // The alignment line counts only if it lies on practically the same device row as p2.
      // Otherwise the vertical test and the general case below still get their turn.
      if (std::fabs(p2.y - a.y) < kSameDeviceLine) {
        const CCoord& left = a.x <= b.x ? a : b;
        const CCoord& right = a.x <= b.x ? b : a;
        // The part between left and right is left out because DrawAlignmentLines draws there, and
        // a second exclusive-or line over it would mix with the first.
        DrawPolyline(dc, {CCoord(0, p2.y), CCoord(left.x, p2.y)}, 7, kFeedbackColour);
        DrawPolyline(dc, {CCoord(right.x, p2.y), CCoord(width, p2.y)}, 7, kFeedbackColour);
        return;
      }
    }
    // The same for a nearly vertical direction, with columns in place of rows.
    if (std::fabs(std::cos(angle)) < kAxisComponent && engine::engineFindConx(output, &line)) {
      const CCoord a = dragView_->DesignToDevice(CCoord(line.first.x, line.first.y));
      const CCoord b = dragView_->DesignToDevice(CCoord(line.second.x, line.second.y));
      if (std::fabs(p2.x - a.x) < kSameDeviceLine) {
        const CCoord& upper = a.y <= b.y ? a : b;
        const CCoord& lower = a.y <= b.y ? b : a;
        DrawPolyline(dc, {CCoord(p2.x, 0), CCoord(p2.x, upper.y)}, 7, kFeedbackColour);
        DrawPolyline(dc, {CCoord(p2.x, lower.y), CCoord(p2.x, height)}, 7, kFeedbackColour);
        return;
      }
    }
  }
  // The line through p2 at the angle, clipped to the window.
  POINT e1{}, e2{};
  feedback::ClipLineToWindow(angle, p2.x, p2.y, height, width, e1, e2);
  const POINT a = pixel(p1), b = pixel(p2);
  const auto distance = [](const POINT& p, const POINT& q) { return std::hypot(double(p.x - q.x), double(p.y - q.y)); };
  // The clipped ends come in no order relative to p1 and p2, so each is paired by distance. With a
  // at (100, 50), b at (200, 50) and e1 at (0, 50), a is nearer to e1, so the lines run from a to
  // e1 and from b to e2. Pairing them the other way would draw across the free stretch.
  const bool firstNearer = distance(a, e1) <= distance(b, e1);
  const POINT& nearFirst = firstNearer ? a : b;
  const POINT& nearSecond = firstNearer ? b : a;
  DrawPolyline(dc, {CCoord(nearFirst.x, nearFirst.y), CCoord(e1.x, e1.y)}, 7, kFeedbackColour);
  DrawPolyline(dc, {CCoord(nearSecond.x, nearSecond.y), CCoord(e2.x, e2.y)}, 7, kFeedbackColour);
}

// Moves p1 back by 10 pixels against the angle, which leaves a gap before it. At angle 0 the point
// (100, 50) becomes (90, 50).
void CDragTool::DrawExtensionLinesBefore(CDC* dc, const CCoord& p1, const CCoord& p2, double angle) {
  const CCoord moved(p1.x - 10.0 * std::cos(angle), p1.y - 10.0 * std::sin(angle));
  DrawExtensionLines(dc, moved, p2, angle);
}

// Moves p2 on by 10 pixels along the angle. The point stays on the same line, so the alignment
// tests and the clipping still see the same direction.
void CDragTool::DrawExtensionLinesAfter(CDC* dc, const CCoord& p1, const CCoord& p2, double angle) {
  const CCoord moved(p2.x + 10.0 * std::cos(angle), p2.y + 10.0 * std::sin(angle));
  DrawExtensionLines(dc, p1, moved, angle);
}

void CDragTool::DrawRecordExtensionLines(CDC* dc, const CCoord& p1, const CCoord& p2, const double* angleRecord,
                                         int flag) {
  if (flag == 1 && angleRecord) DrawExtensionLines(dc, p1, p2, *angleRecord);
}

// Draws across the whole window at the point's height, or in two parts around an alignment line at
// that height. With a width of 800 and an alignment line from x 200 to 300, the parts run from 0
// to 200 and from 300 to 800.
void CDragTool::DrawHorizontalGuide(CDC* dc, const CCoord& point, const CCoord& reference) {
  (void)reference;
  int width = 0, height = 0;
  GetViewSize(width, height);
  engine::AlignmentLine line;
  engine::EngineView* output = OutputObject();
  if (dragView_ && output && engine::engineFindCony(output, &line)) {
    const CCoord a = dragView_->DesignToDevice(CCoord(line.first.x, line.first.y));
    const CCoord b = dragView_->DesignToDevice(CCoord(line.second.x, line.second.y));
    if (std::fabs(point.y - a.y) < kSameDeviceLine) {
      DrawPolyline(dc, {CCoord(0, point.y), CCoord(std::min(a.x, b.x), point.y)}, 2, kFeedbackColour);
      DrawPolyline(dc, {CCoord(std::max(a.x, b.x), point.y), CCoord(width, point.y)}, 2, kFeedbackColour);
      return;
    }
  }
  DrawPolyline(dc, {CCoord(0, point.y), CCoord(width, point.y)}, 2, kFeedbackColour);
}

// The counterpart of DrawHorizontalGuide for the point's column, with the free stretch between the
// upper and lower end of the alignment line.
void CDragTool::DrawVerticalGuide(CDC* dc, const CCoord& point, const CCoord& reference) {
  (void)reference;
  int width = 0, height = 0;
  GetViewSize(width, height);
  engine::AlignmentLine line;
  engine::EngineView* output = OutputObject();
  if (dragView_ && output && engine::engineFindConx(output, &line)) {
    const CCoord a = dragView_->DesignToDevice(CCoord(line.first.x, line.first.y));
    const CCoord b = dragView_->DesignToDevice(CCoord(line.second.x, line.second.y));
    if (std::fabs(point.x - a.x) < kSameDeviceLine) {
      DrawPolyline(dc, {CCoord(point.x, 0), CCoord(point.x, std::min(a.y, b.y))}, 2, kFeedbackColour);
      DrawPolyline(dc, {CCoord(point.x, std::max(a.y, b.y)), CCoord(point.x, height)}, 2, kFeedbackColour);
      return;
    }
  }
  DrawPolyline(dc, {CCoord(point.x, 0), CCoord(point.x, height)}, 2, kFeedbackColour);
}

void CDragTool::DrawHorizontalOverrun(CDC* dc, const CCoord& p, const CCoord& q) {
  // The angle points from q toward p: 0 when p is on the right, otherwise half a turn. Equal x
  // values count as left.
  DrawOverrunMarks(dc, p, q, p.x > q.x ? 0.0 : kPi);
}

void CDragTool::DrawVerticalOverrun(CDC* dc, const CCoord& p, const CCoord& q) {
  // Device y grows downward, so a quarter turn points down, the direction from q to p when p is
  // the lower one.
  DrawOverrunMarks(dc, p, q, p.y > q.y ? kPi / 2 : 3 * kPi / 2);
}

void CDragTool::DrawOverrunAtEnd(CDC* dc, const CCoord& p, const CCoord& q) {
  // A view value of zero turns these marks off.
  if (!viewBase_ || viewBase_->GetViewValue(kOverrunViewValue) == 0.0f) return;
  DrawOverrunMarks(dc, p, q, std::atan2(p.y - q.y, p.x - q.x));
}

void CDragTool::DrawOverrunAtAngle(CDC* dc, const CCoord& p, const CCoord& q, double angle) {
  if (!viewBase_ || viewBase_->GetViewValue(kOverrunViewValue) == 0.0f) return;
  DrawOverrunMarks(dc, p, q, angle);
}

// Needs an overrun tool and a device context. Both ticks are drawn under one selected pen, because
// the tick helpers use whatever pen is current.
void CDragTool::DrawOverrunMarks(CDC* dc, const CCoord& p, const CCoord& q, double angle) {
  if (!IsOverrunTool() || !dc) return;
  const float length = GetOverrunLength();
  const int kind = static_cast<int>(viewBase_->GetViewValue(kOverrunKindViewValue));
  SelectFeedbackPen(dc, 0, kFeedbackColour, 0);
  // Kind 1 gives only the tick after p, kind 2 only the one before it, and other values give both.
  if (kind != 2) DrawTickAfter(dc, p, q, angle, length);
  if (kind != 1) DrawTickBefore(dc, p, q, angle, length);
  ReleaseFeedbackPen(dc);
}

namespace {

// A tick 14 pixels long across the angle, centred on the point, with the
// current pen.
void tickAt(CDC* dc, const CCoord& centre, double angle) {
  // The direction turned by a quarter and scaled to 7 pixels. At angle 0 this is (0, 7), so the
  // tick runs from 7 pixels above the point to 7 below.
  const double nx = -std::sin(angle) * 7.0, ny = std::cos(angle) * 7.0;
  const POINT ends[2] = {pixel(CCoord(centre.x - nx, centre.y - ny)), pixel(CCoord(centre.x + nx, centre.y + ny))};
  dc->Polyline(ends, 2);
}

}  // namespace

// Sets the tick at the given length beyond p. With p at (100, 50), angle 0 and length 20 it is
// centred on x 120, while DrawTickBefore centres it on x 80.
void CDragTool::DrawTickAfter(CDC* dc, const CCoord& p, const CCoord& q, double angle, float length) {
  (void)q;
  tickAt(dc, CCoord(p.x + length * std::cos(angle), p.y + length * std::sin(angle)), angle);
}

void CDragTool::DrawTickBefore(CDC* dc, const CCoord& p, const CCoord& q, double angle, float length) {
  (void)q;
  tickAt(dc, CCoord(p.x - length * std::cos(angle), p.y - length * std::sin(angle)), angle);
}

// Converts the item's design coordinates to device ones and picks a primitive by its kind. Items
// that are neither line nor Bezier curve draw nothing.
void CDragTool::DrawItemOutline(CDC* dc, const engine::Item* item) {
  if (!item || !dragView_) return;
  auto device = [this](const engine::Point2D& p) { return dragView_->DesignToDevice(CCoord(p.x, p.y)); };
  if (const engine::LineItem* line = engine::asLine(item)) {
    const engine::SegmentGeom& g = line->geometry;
    // Without a radius or with almost no sweep the item is straight, and drawing it as an arc
    // would have no usable box or direction.
    if (g.radius <= 0.0f || std::fabs(g.sweep) < 0.00001f) {
      DrawLine(dc, device(g.start), device(g.end), 0);
      return;
    }
    // Arc runs counterclockwise from its start to its end point, so an item with a negative sweep
    // has its ends swapped. Otherwise the complementary part of the circle would appear.
    const bool ccw = g.sweep > 0.0f;
    const float radius = static_cast<float>(dragView_->DesignLengthToDeviceD(g.radius));
    DrawArcAroundCentre(dc, device(g.centre), device(ccw ? g.start : g.end), device(ccw ? g.end : g.start), radius,
                        0);
    return;
  }
  if (const engine::BezierItem* curve = engine::asBezier(item)) {
    DrawBezier(dc, device(curve->start), device(curve->end), device(curve->control1), device(curve->control2), 0);
  }
}

void CDragTool::DrawItemList(CDC* dc, const engine::Item* items) {
  // Follows the next pointers up to null, so an empty list draws nothing. To erase the outlines,
  // the list must still hold the same items as when it was drawn.
  for (const engine::Item* item = items; item; item = item->next) DrawItemOutline(dc, item);
}

void CDragTool::DrawRectangle(CDC* dc, const CCoord& corner1, const CCoord& corner2, int style) {
  const CCoord b(corner2.x, corner1.y), d(corner1.x, corner2.y);
  // Five points, the first repeated, close the outline.
  DrawPolyline(dc, {corner1, b, corner2, d, corner1}, style, kFeedbackColour);
}

void CDragTool::DrawQuad(CDC* dc, const CCoord& a, const CCoord& b, const CCoord& c, const CCoord& d, int style) {
  // Draws only the three sides b-c, c-d and d-a. The side from a to b stays open.
  DrawPolyline(dc, {b, c, d, a}, style, kFeedbackColour);
}

// The end point comes before the control points in the parameters but after them in the array,
// which is the order PolyBezierTo expects. The curve starts at the current position, so the move
// must come first.
void CDragTool::DrawBezier(CDC* dc, const CCoord& start, const CCoord& end, const CCoord& control1,
                           const CCoord& control2, int style) {
  const POINT from = pixel(start);
  const POINT rest[3] = {pixel(control1), pixel(control2), pixel(end)};
  WithFeedbackPen(dc, style, kFeedbackColour, [&] {
    dc->MoveToEx(from.x, from.y, nullptr);
    dc->PolyBezierTo(rest, 3);
  });
}

void CDragTool::DrawEllipse(CDC* dc, const CCoord& corner1, const CCoord& corner2, int style) {
  // The hollow brush: only the outline.
  const POINT a = pixel(corner1), b = pixel(corner2);
  // Sorts the corners, so they may be given in either order. As in DrawCircle, equal start and end
  // points give the closed curve.
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y), right = std::max(a.x, b.x);
  const int bottom = std::max(a.y, b.y), y = (top + bottom) / 2;
  WithFeedbackPen(dc, style, kFeedbackColour, [&] { dc->Arc(left, top, right, bottom, right, y, right, y); });
}

// Puts back what SaveScreenRect read and then deletes the bitmap, so the caller must not use the
// handle after that.
void CDragTool::RestoreScreenRect(CDC* dc, HBITMAP bitmap, int x, int y, int width, int height) {
  if (!dc || !bitmap) return;
  // Never reads past the bitmap, even if the caller asks for a larger area.
  const int w = std::min<int>(width, bitmap->width), h = std::min<int>(height, bitmap->height);
  for (int row = 0; row < h; ++row) {
    for (int column = 0; column < w; ++column) {
      const uint32_t rgb = bitmap->pixels[static_cast<size_t>(row) * bitmap->width + column];
      // The bitmap holds red in the high byte, a COLORREF in the low one, so 0x123456 is written
      // as 0x563412. SetPixel ignores the raster operation, so this replaces the pixels and
      // doesn't invert them.
      dc->SetPixel(x + column, y + row, RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
    }
  }
  pal::DeleteObject(bitmap);
}

// Returns a bitmap that belongs to the caller until RestoreScreenRect takes it. Without a device
// context the bitmap comes back with no screen pixels read into it.
HBITMAP CDragTool::SaveScreenRect(CDC* dc, int x, int y, int width, int height) {
  HBITMAP bitmap = pal::CreateBitmap32(width, height);
  if (!dc || !bitmap) return bitmap;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const COLORREF c = dc->GetPixel(x + column, y + row);
      // Pixels that can't be read are stored as black.
      const uint32_t rgb = c == pal::CLR_INVALID ? 0 : (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
      bitmap->pixels[static_cast<size_t>(row) * width + column] = rgb;
    }
  }
  return bitmap;
}

void CDragTool::GetViewSize(int& width, int& height) {
  // Without a drag view or its draw state both sizes are 0.
  const engine::DeviceArea* area = dragView_ ? dragView_->GetDrawState() : nullptr;
  width = area ? area->width : 0;
  height = area ? area->height : 0;
}

