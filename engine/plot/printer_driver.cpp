/*
 * Draws plots on a Windows printer through a GDI device context. BeginPlot takes a print document,
 * reads the device's measures into a state record and starts the page; the setters change that
 * record, the drawing calls read it, and EndPlot closes the page and frees it. Coordinates arrive
 * in millimetres with y upwards and become pixels with y downwards in toDevice. The record's
 * pathMode steers pens and moves: 0 while a fill path is open, 2 while a stroke path is open, 1
 * otherwise.
 */
#include "engine/plot/printer_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/segment_parts.h"
#include "engine/plot/printer_text.h"
#include "pal/message_box.h"
#include "pal/win_error.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {

namespace {

constexpr const char* kDocumentName = "Trevalnix Plot";
constexpr int kBitsPixel = 12;  // GetDeviceCaps indices the Dc header does not name
constexpr int kPlanes = 14;

// The document belongs to whoever called setPrintJob and must outlive the plots made on it. The
// output file matters only for a document the plot gets from the dialog, as StartDoc is called
// here for no other.
struct PrintJob {
  pal::PrintDocument* document = nullptr;
  std::string outputFile;
};

PrintJob& printJob() {
  static PrintJob job;
  return job;
}

PrintDialogHook& dialogHook() {
  static PrintDialogHook hook;
  return hook;
}

// Dash table of pens 1..3 from the lengths a, b and c.
std::array<std::array<float, 3>, 3> dashTableOf(float a, float b, float c) {
  // A row holds first dash, gap, second dash. With the lengths 1, 1 and 3 from BeginPlot, pen 1
  // gets 3-1-3, pen 2 gets 3-1-1 and pen 3 gets 1-1-1.
  return {{{c, b, c}, {c, b, a}, {a, b, a}}};
}

// Halves go up for negative values too: -2.5 gives -2, where std::lround would give -3. Positions
// therefore round the same way on both sides of zero.
int32_t roundHalfUp(double v) { return static_cast<int32_t>(std::floor(v + 0.5)); }

// There are 25.4 mm to the inch, so at 600 dpi an x of 25.4 lands on pixel 600. A y of 0 lands on
// the bottom pixel row, pixelsY - 1.
pal::POINT toDevice(const PrinterPlotState& s, Point2D p) {
  return pal::POINT{roundHalfUp(s.dpiX / 25.4 * p.x), (s.pixelsY - 1) - roundHalfUp(s.dpiY / 25.4 * p.y)};
}

pal::COLORREF cmykColour(const PrinterPlotState& s) {
  // Fractions are cut off and the result is held to 0..255, so that no component can spill into
  // its neighbour's byte. A COLORREF keeps red in the lowest byte.
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(static_cast<int>(v), 0, 255)); };
  return byte(s.cmykRed) | (byte(s.cmykGreen) << 8) | (byte(s.cmykBlue) << 16);
}

// The colour of a pen value: the CMYK colour in force, else the table entry
// of colour number pen / 10, else the last CMYK colour (black when none).
pal::COLORREF colourOfPen(PrinterPlotState& s, int32_t pen, bool remember) {
  // This exit leaves penColour as it was, even when remember is set; closing a fill uses penColour
  // only when no CMYK colour is in force.
  if (s.cmykSet) return cmykColour(s);
  const int32_t number = pen / 10;
  const pal::COLORREF colour = number >= 1 && number <= 26 ? s.colourTable[number - 1] : cmykColour(s);
  if (remember) s.penColour = colour;
  return colour;
}

// The width is in device pixels and is judged in rounded tens: 14 gives 1, 20 gives 2, 30 gives 6,
// 40 gives 7 and 50 gives 10.
int32_t mitreLimitFor(int32_t width) {
  const int32_t l = roundHalfUp(width / 10.0);
  if (l < 2) return 1;
  if (l == 2) return 2;
  if (l <= 4) return l + 3;
  return l + 5;
}

pal::DWORD strokeEnds(int32_t endStyle) {
  if (endStyle == 1) return pal::PS_ENDCAP_ROUND;
  if (endStyle == 2) return pal::PS_ENDCAP_SQUARE;
  return pal::PS_ENDCAP_FLAT;
}

pal::DWORD strokeJoins(int32_t joinStyle) {
  if (joinStyle == 1) return pal::PS_JOIN_ROUND;
  if (joinStyle == 2) return pal::PS_JOIN_BEVEL;
  return pal::PS_JOIN_MITER;
}

// Makes and selects the pen of a vector; false when it cannot be had.
bool selectVectorPen(PrinterPlotState& s, int32_t pen) {
  const pal::COLORREF colour = colourOfPen(s, pen, true);
  pal::HPEN made;
  // lineWidth is in millimetres: 0.5 mm at 600 dpi is 11.8, so 12 pixels. Inside a fill the width
  // is forced to 0, which leads to the thin pen below.
  const int32_t width = s.pathMode == 0 ? 0 : roundHalfUp(s.dpiX / 25.4 * s.lineWidth);
  if (width > 0) {
    pal::DWORD style = pal::PS_GEOMETRIC | pal::PS_SOLID;
    // The end and join styles set by codes 1202 and 1203 count only inside a stroke path. Other
    // wide vectors get flat ends and round joins.
    if (s.pathMode == 2) {
      style |= strokeEnds(s.endStyle) | strokeJoins(s.joinStyle);
      if (strokeJoins(s.joinStyle) == pal::PS_JOIN_MITER) s.mitreLimit = mitreLimitFor(width);
    } else {
      style |= pal::PS_ENDCAP_FLAT | pal::PS_JOIN_ROUND;
    }
    const pal::LOGBRUSH brush{pal::BS_SOLID, colour, 0};
    made = pal::ExtCreatePen(style, static_cast<pal::DWORD>(width), &brush, 0, nullptr);
  } else {
    // Inside a fill (or a width that rounds to nothing): a 1-pixel pen.
    made = pal::CreatePen(static_cast<int>(pal::PS_SOLID), 1, colour);
  }
  if (!made) return false;
  // The limit goes to the device context only once the pen exists, so a failed pen leaves the
  // context unchanged.
  if (width > 0 && s.pathMode == 2 && strokeJoins(s.joinStyle) == pal::PS_JOIN_MITER)
    s.deviceContext->SetMiterLimit(static_cast<float>(s.mitreLimit), nullptr);
  s.deviceContext->SelectObject(made);  // the displaced pen is let go
  return true;
}

// Moves to the start of a segment when the path rules ask for it.
void moveIfNeeded(PrinterPlotState& s, pal::POINT start) {
  // In GDI a move inside a path begins a new figure. A fill therefore moves just for its first
  // segment, keeping the outline in one piece, and a stroke path moves again only where a segment
  // does not start on the pixel where the last one ended, so that connected segments get joins.
  bool move = true;
  if (s.pathMode == 0) move = s.fillSegments == 1;
  if (s.pathMode == 2) move = s.strokeSegments == 1 || start.x != s.lastX || start.y != s.lastY;
  if (move) s.deviceContext->MoveToEx(start.x, start.y, nullptr);
}

// Must follow the drawing of a segment, as moveIfNeeded compares the next start with this end and
// takes a count of 1 to mean that nothing has been drawn in the path yet.
void segmentDone(PrinterPlotState& s, pal::POINT end) {
  s.lastX = end.x;
  s.lastY = end.y;
  if (s.pathMode == 0) ++s.fillSegments;
  if (s.pathMode == 2) ++s.strokeSegments;
}

void drawLine(PrinterPlotState& s, Point2D from, Point2D to) {
  const pal::POINT a = toDevice(s, from);
  const pal::POINT b = toDevice(s, to);
  moveIfNeeded(s, a);
  s.deviceContext->LineTo(b.x, b.y);
  segmentDone(s, b);
}

void drawArc(PrinterPlotState& s, const SegmentGeom& g) {
  const pal::POINT a = toDevice(s, g.start);
  const pal::POINT b = toDevice(s, g.end);
  const pal::POINT c = toDevice(s, g.centre);
  moveIfNeeded(s, a);
  // Both ends on one pixel can mean a tiny arc or a full circle, and the sweep tells them apart.
  // Below about half a turn one LineTo is enough; a larger sweep goes on to be drawn in chords.
  if (a.x == b.x && a.y == b.y && std::fabs(g.sweep) < 3.1415f) {
    s.deviceContext->LineTo(b.x, b.y);
    segmentDone(s, b);
    return;
  }
  const double dpi = std::max(s.dpiX, s.dpiY);
  // The number of chords grows with the square root of the radius in pixels and with the sweep, up
  // to 100. A quarter circle of radius 10 mm at 600 dpi gives sqrt(97) * 1.571 = 15.5, cut to 15,
  // plus 1: 16 chords.
  const int n = std::min(100, static_cast<int>(std::sqrt(g.radius * 0.016 * dpi + 1.0) * std::fabs(g.sweep)) + 1);
  // Device y grows downwards: the turn is mirrored.
  const double step = -static_cast<double>(g.sweep) / n;
  const double cs = std::cos(step);
  const double sn = std::sin(step);
  double vx = a.x - c.x;
  double vy = a.y - c.y;
  // The radius vector is turned by the same small angle at each step, which needs one sine and
  // cosine for the whole arc. The last chord is left to the LineTo after the loop, which goes to
  // the exact end pixel, so rounding errors cannot open a gap to the next segment.
  for (int i = 1; i < n; ++i) {
    const double nx = vx * cs - vy * sn;
    vy = vx * sn + vy * cs;
    vx = nx;
    s.deviceContext->LineTo(static_cast<int>(std::lround(c.x + vx)), static_cast<int>(std::lround(c.y + vy)));
  }
  s.deviceContext->LineTo(b.x, b.y);
  segmentDone(s, b);
}

void drawWhole(PrinterPlotState& s, const SegmentGeom& g) {
  if (g.radius > 0.0f) {
    drawArc(s, g);
  } else {
    drawLine(s, g.start, g.end);
  }
}

Point2D pointAtAngle(const SegmentGeom& g, double angle) {
  return Point2D{static_cast<float>(g.centre.x + g.radius * std::cos(angle)),
                 static_cast<float>(g.centre.y + g.radius * std::sin(angle))};
}

// The piece of a segment between two distances from its start.
SegmentGeom segmentPiece(const SegmentGeom& g, double from, double to) {
  // The copy keeps radius and centre, so a piece of an arc is again an arc on the same circle.
  SegmentGeom piece = g;
  if (g.radius <= 0.0f) {
    const double dx = g.end.x - g.start.x;
    const double dy = g.end.y - g.start.y;
    const double len = g.length > 0.0f ? g.length : std::hypot(dx, dy);
    // A line of no length has no direction to divide; both fractions become 0 and the piece
    // collapses onto the start.
    const double f0 = len > 0.0 ? from / len : 0.0;
    const double f1 = len > 0.0 ? to / len : 0.0;
    piece.start = Point2D{static_cast<float>(g.start.x + f0 * dx), static_cast<float>(g.start.y + f0 * dy)};
    piece.end = Point2D{static_cast<float>(g.start.x + f1 * dx), static_cast<float>(g.start.y + f1 * dy)};
    piece.length = static_cast<float>(to - from);
    return piece;
  }
  // Distance along an arc divided by the radius is the angle in radians, counted in the direction
  // of the sweep. With radius 10, the piece from 5 to 10 runs from 0.5 to 1.0 past the start
  // angle.
  const double sign = g.sweep < 0.0f ? -1.0 : 1.0;
  const double a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  const double b0 = a0 + sign * from / g.radius;
  const double b1 = a0 + sign * to / g.radius;
  piece.start = pointAtAngle(g, b0);
  piece.end = pointAtAngle(g, b1);
  double sweep = std::fabs(b1 - b0);
  if (g.sweep < 0.0f) sweep = -sweep;
  if (hypotLength(piece.end - piece.start) <= kPointToleranceD) sweep = 0.0;
  piece.sweep = static_cast<float>(sweep);
  piece.length = static_cast<float>(to - from);
  return piece;
}

// Dash, gap, dash, gap, ... from the start; the first dash that does not end
// at least 0.005 before the segment's end is drawn to the end. Only the
// dashes that reach the page are drawn: the pairs of dashes before each
// stretch on the page are counted, not stepped through, so that a segment
// reaching far beyond the page takes no longer than one on it.
void drawDashed(PrinterPlotState& s, const SegmentGeom& g, const std::array<float, 3>& dashes) {
  const double total = g.length;
  const float parts[2] = {dashes[0], dashes[2]};
  // One full period holds both dashes and two gaps. For the row 3-1-1 it is 6: dashes at 0 to 3
  // and 4 to 5, then again from 6. A segment of length 8 ends with a dash from 6 to 8.
  const double pair = double(dashes[0]) + dashes[2] + 2.0 * dashes[1];
  std::vector<SegmentSpan> spans{SegmentSpan{0.0f, g.length}};
  // Without a usable paper width, or with a period of zero, the whole segment stays as one span.
  // The margin keeps dashes whose centre line lies just off the paper but whose width may still
  // reach it.
  if (pair > 0.0 && s.paperBox[1] > s.paperBox[0]) {
    const float margin = s.lineWidth + 1.0f;
    spans = segmentSpansInBox(g, BoundingBox{s.paperBox[0] - margin, s.paperBox[1] + margin,
                                             s.paperBox[2] - margin, s.paperBox[3] + margin});
  }
  double at = 0.0;
  int i = 0;
  for (const SegmentSpan& span : spans) {
    // Jumping by whole periods leaves the parity of i correct, so the next dash is still the right
    // one of the two. The jump stops between one and two periods short of the span: with period 6
    // and a span from 100, at goes from 0 to 90.
    if (at + pair < span.from) at += std::floor((span.from - at) / pair - 1.0) * pair;
    for (;; ++i) {
      // Leaving the loop keeps at and i, so the next span carries on the same pattern and no dash
      // is drawn twice.
      if (at > span.to) break;
      const double dash = parts[i % 2];
      // A dash and gap that add up to nothing would not advance at and the loop would not end; in
      // that case the rest of the segment is drawn solid.
      if (at + dash <= total - kPointToleranceD && dash + dashes[1] > 0.0) {
        drawWhole(s, segmentPiece(g, at, at + dash));
        at += dash + dashes[1];
        if (at < total) continue;
        return;
      }
      drawWhole(s, segmentPiece(g, at, total));
      return;
    }
  }
}

void reportPenFailure(platform::StatusWord& status) {
  // Set before the box is shown, because the box takes its caption from the status text.
  status.set(status::PMEPEN);
  char text[40];
  std::snprintf(text, sizeof text, "WIN32 Error: %d", static_cast<int>(pal::GetLastError()));
  pal::showMessageBox(nullptr, platform::utf8ToWide(text), platform::utf8ToWide(status.trimmed().c_str()), pal::MB_OK);
}

void fillColourTable(PrinterPlotState& s) {
  s.colourTable[0] = 0;  // colour number 1: black
  for (int n = 2; n <= 26; ++n) s.colourTable[n - 1] = penColour(n);
}

// Takes the document of the plot: the handed-over one, else one from the
// print dialog, which the plot then owns. False when the user cancels.
bool takeDocument(PrinterPlotState& s) {
  if (printJob().document) {
    s.document = printJob().document;
    return true;
  }
  if (!dialogHook()) return false;
  // The state record holds the document from the dialog, while s.document merely points to it.
  // ownsDocument later decides whether this driver calls StartDoc and EndDoc; a document handed
  // over gets only its pages started and ended here.
  s.ownedDocument = dialogHook()(printerPlotDialogRequest());
  if (!s.ownedDocument) return false;
  s.document = s.ownedDocument.get();
  s.ownsDocument = 1;
  return true;
}

// Needs deviceContext to be set. HORZSIZE and VERTSIZE are in millimetres, HORZRES and VERTRES in
// pixels, and the later conversions rest on having both.
void readCapabilities(PrinterPlotState& s) {
  const pal::Dc& dc = *s.deviceContext;
  s.paperBox = {0.0f, static_cast<float>(dc.GetDeviceCaps(pal::HORZSIZE)), 0.0f,
                static_cast<float>(dc.GetDeviceCaps(pal::VERTSIZE))};
  s.dpiX = static_cast<int16_t>(dc.GetDeviceCaps(pal::LOGPIXELSX));
  s.dpiY = static_cast<int16_t>(dc.GetDeviceCaps(pal::LOGPIXELSY));
  s.pixelsX = static_cast<int16_t>(dc.GetDeviceCaps(pal::HORZRES));
  s.pixelsY = static_cast<int16_t>(dc.GetDeviceCaps(pal::VERTRES));
  s.rasterCapable = (dc.GetDeviceCaps(pal::RASTERCAPS) & pal::RC_BITBLT) != 0 ? 1 : 0;
  s.paletteDevice = (dc.GetDeviceCaps(pal::RASTERCAPS) & pal::RC_PALETTE) != 0 ? 1 : 0;
  s.paletteSize = dc.GetDeviceCaps(pal::SIZEPALETTE);
  s.deviceColours = dc.GetDeviceCaps(pal::NUMCOLORS);
  s.initialPalette = dc.GetSelectedPalette();
  int bits = dc.GetDeviceCaps(kBitsPixel);
  int planes = dc.GetDeviceCaps(kPlanes);
  if (bits <= 0) bits = 24;
  if (planes <= 0) planes = 1;
  // A shift by 31 bits or more does not fit an int32_t, so such depths report the largest value;
  // 24 bits in one plane give 16777216 colours.
  s.colourCount = bits * planes >= 31 ? INT32_MAX : (1 << (bits * planes));
}

}  // namespace

// Stays in force for later plots until it is called again. With a null document, the next
// BeginPlot turns to the dialog hook.
void setPrintJob(pal::PrintDocument* document, std::string outputFile) {
  printJob().document = document;
  printJob().outputFile = std::move(outputFile);
}

pal::PrintDialogRequest printerPlotDialogRequest() {
  pal::PrintDialogRequest request;
  request.flags = pal::PD_USEDEVMODECOPIESANDCOLLATE | pal::PD_RETURNDC | pal::PD_NOPAGENUMS | pal::PD_NOSELECTION;
  request.fromPage = request.toPage = request.minPage = request.maxPage = 1;
  request.copies = 1;
  return request;
}

// With an empty hook and no document handed over, BeginPlot has nothing to print on and ends with
// UDVCAN.
PrintDialogHook setPrintDialogHook(PrintDialogHook hook) {
  PrintDialogHook previous = std::move(dialogHook());
  dialogHook() = std::move(hook);
  return previous;
}

// Takes ink amounts from 0 to 1. The eight weights are the shares of paper covered by each
// combination of cyan, magenta and yellow, and they add up to 1. Half cyan alone mixes half white
// with half cyan to 127.5, 207.5, 226.5; black then darkens the mix, so k = 0.5 halves these
// values.
std::array<float, 3> printerCmykToRgb(float c, float m, float y, float k) {
  struct Ink {
    double weight;
    double r, g, b;
  };
  const Ink inks[8] = {
      {(1 - c) * (1 - m) * (1 - y), 255, 255, 255}, {c * (1 - m) * (1 - y), 0, 160, 198},
      {(1 - c) * m * (1 - y), 240, 2, 127},         {(1 - c) * (1 - m) * y, 255, 255, 0},
      {(1 - c) * m * y, 255, 0, 0},                 {c * (1 - m) * y, 0, 136, 55},
      {c * m * (1 - y), 19, 0, 124},                {c * m * y, 0, 0, 0},
  };
  double r = 0.0, g = 0.0, b = 0.0;
  for (const Ink& ink : inks) {
    r += ink.weight * ink.r;
    g += ink.weight * ink.g;
    b += ink.weight * ink.b;
  }
  const double paper = 1.0 - k;
  return {static_cast<float>(paper * r), static_cast<float>(paper * g), static_cast<float>(paper * b)};
}

// Gives null for a null state as well as for the record of another driver, which is why callers
// test the result before use.
PrinterPlotState* printerStateOf(PlotDriverState* state) { return dynamic_cast<PrinterPlotState*>(state); }

void CPlotPtrMan::BeginPlot(int16_t, PlotDriverStateHolder& state, BoundingBox& area, uint8_t& areaKnown,
                            platform::StatusWord& status) {
  // The record is handed to the caller only at the very end. An early return frees it, together
  // with a document it owns, and leaves the caller's holder untouched. The area may already be
  // filled in by then, so success must be read from the status.
  auto made = std::make_unique<PrinterPlotState>();
  status.clear();
  PrinterPlotState& s = *made;
  if (!takeDocument(s)) {
    status.set(status::UDVCAN);
    return;
  }
  s.deviceContext = &s.document->dc();
  readCapabilities(s);
  // SelectObject returns the object it displaces, so a throwaway pen, and below it a brush, is
  // selected just to learn the initial one, which is then put back.
  s.initialPen = s.deviceContext->SelectObject(pal::CreatePen(static_cast<int>(pal::PS_SOLID), 1, 0));
  s.deviceContext->SelectObject(s.initialPen);
  s.initialBrush = s.deviceContext->SelectObject(pal::CreateSolidBrush(0xFFFFFF));
  s.deviceContext->SelectObject(s.initialBrush);
  area = BoundingBox{s.paperBox[0], s.paperBox[1], s.paperBox[2], s.paperBox[3]};
  areaKnown = 1;
  s.pathMode = 1;
  fillColourTable(s);
  s.dashTable = dashTableOf(1.0f, 1.0f, 3.0f);
  if (s.ownsDocument && s.document->StartDoc(kDocumentName, printJob().outputFile) <= 0) {
    status.set(status::PMDERR);
    return;
  }
  if (s.document->StartPage() <= 0) {
    status.set(status::PMPERR);
    if (s.ownsDocument) s.document->EndDoc();
    return;
  }
  state = std::move(made);
}

void CPlotPtrMan::EndPlot(PlotDriverStateHolder& state, platform::StatusWord& status) {
  PrinterPlotState* plot = printerStateOf(state.get());
  if (!plot) return;
  PrinterPlotState& s = *plot;
  s.document->EndPage();
  // An owned document that cannot be delivered is a failed plot, not a
  // finished one.
  if (s.ownsDocument && s.document->EndDoc() <= 0) status.set(status::PMDERR);
  // Must come before the reset: the record may own the document whose device context is used here.
  // After the reset the holder is empty, and another EndPlot does nothing.
  if (s.initialPen) s.deviceContext->SelectObject(s.initialPen);
  state.reset();
}

// No control text is supported, so any text is answered with UDVCTL.
void CPlotPtrMan::DeviceControl(PlotDriverState*, const std::string&, platform::StatusWord& status) {
  status.set(status::UDVCTL);
}

void CPlotPtrMan::DrawRasterRow(PlotDriverState* state, int32_t row, int32_t column, const uint8_t* rgb,
                                int32_t count, int32_t repeatX, int32_t repeatY) {
  const PrinterPlotState* plot = printerStateOf(state);
  if (!plot || !rgb || count <= 0) return;
  const PrinterPlotState& s = *plot;
  // Rows of a 24-bit DIB are padded to a multiple of four bytes, so 5 pixels take 16 bytes, and
  // they store blue first; the loop swaps red and blue.
  std::vector<uint8_t> bits(pal::dibRowBytes(count, 24), 0);
  for (int32_t i = 0; i < count; ++i) {
    bits[3 * i] = rgb[3 * i + 2];
    bits[3 * i + 1] = rgb[3 * i + 1];
    bits[3 * i + 2] = rgb[3 * i];
  }
  pal::BITMAPINFO info;
  info.bmiHeader.biWidth = count;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biXPelsPerMeter = s.paperBox[1] > 0.0f ? static_cast<pal::LONG>(s.pixelsX / s.paperBox[1]) : 0;
  info.bmiHeader.biYPelsPerMeter = s.paperBox[3] > 0.0f ? static_cast<pal::LONG>(s.pixelsY / s.paperBox[3]) : 0;
  // Rows count upwards from the bottom of the page. With repeatY 4, row 10 is placed at pixelsY -
  // 41.
  const int y = static_cast<int>(std::trunc((s.pixelsY - 1) - static_cast<double>(row) * repeatY));
  s.deviceContext->StretchDIBits(column * repeatX, y, count * repeatX, repeatY, 0, 0, count, 1, bits.data(), &info,
                                 pal::DIB_RGB_COLORS, pal::SRCCOPY);
}

std::string CPlotPtrMan::GetDriverName() const { return "PRTMANu"; }

// Codes 1006 and 1411 depend on the device and answer 0 without an open plot; the other known
// codes answer 1 even then.
int32_t CPlotPtrMan::GetIntParameter(PlotDriverState* state, int32_t code) {
  const PrinterPlotState* s = printerStateOf(state);
  switch (code) {
    case 1001:
    case 1002:
    case 1003:
    case 1005:
    case 1412:
    case 1415: return 1;
    case 1006: return s ? s->colourCount : 0;
    case 1411: return s && s->rasterCapable ? 2 : 0;
    default: return 0;
  }
}

double CPlotPtrMan::GetFloatParameter(PlotDriverState* state, int32_t code) {
  if (code >= 1011 && code <= 1017) return -1.0;
  const PrinterPlotState* plot = printerStateOf(state);
  if (!plot) return 0.0;
  const PrinterPlotState& s = *plot;
  // Codes 1413 and 1414 give the size of a pixel in millimetres across and down: 210 mm over 4960
  // pixels is about 0.042.
  if (code == 1413 && s.pixelsX > 0) return s.paperBox[1] / s.pixelsX;
  if (code == 1414 && s.pixelsY > 0) return s.paperBox[3] / s.pixelsY;
  return 0.0;
}

int16_t CPlotPtrMan::QueryFlag(PlotDriverState*, int32_t, int32_t) { return 0; }

void CPlotPtrMan::PlotVector(PlotDriverState* state, const SegmentGeom& segment, int32_t pen,
                             platform::StatusWord& status) {
  PrinterPlotState* plot = printerStateOf(state);
  if (!plot) return;
  PrinterPlotState& s = *plot;
  if (!selectVectorPen(s, pen)) {
    reportPenFailure(status);
    return;
  }
  // The last digit of the pen picks the dash pattern and the rest the colour: pen 52 is colour 5
  // with dash row 2. The digits 0 and 4 to 9 draw solid.
  const int32_t dash = pen % 10;
  if (dash >= 1 && dash <= 3) {
    drawDashed(s, segment, s.dashTable[dash - 1]);
  } else {
    drawWhole(s, segment);
  }
}

void CPlotPtrMan::SetIntParameter(PlotDriverState* state, int32_t code, int32_t value) {
  PrinterPlotState* plot = printerStateOf(state);
  if (!plot) return;
  PrinterPlotState& s = *plot;
  pal::Dc& dc = *s.deviceContext;
  switch (code) {
    case 1020: s.textStyle = static_cast<int16_t>(value); break;
    case 1202: s.endStyle = value; break;
    case 1203: s.joinStyle = value; break;
    case 1100:
      // Opening a fill drops any CMYK colour, so one meant for this fill must be set after this
      // call and before the closing one.
      if (value > 0) {
        s.pathMode = 0;
        s.fillSegments = 1;
        s.cmykSet = 0;
        dc.BeginPath();
      } else {
        dc.EndPath();
        // Without a CMYK colour the fill takes penColour, the colour remembered from the vectors
        // drawn by pen number.
        pal::HBRUSH brush = pal::CreateSolidBrush(s.cmykSet ? cmykColour(s) : s.penColour);
        dc.SelectObject(brush);
        dc.StrokeAndFillPath();
        dc.SelectObject(s.initialBrush);  // the fill brush is let go
        s.pathMode = 1;
        s.fillSegments = 0;
        s.cmykSet = 0;
      }
      break;
    case 1200:
      if (value > 0) {
        s.pathMode = 2;
        s.strokeSegments = 1;
        dc.BeginPath();
      } else {
        dc.EndPath();
        dc.StrokePath();
        s.pathMode = 1;
        s.strokeSegments = 0;
        // Closing a stroke path puts the width back to 1 mm, so a width set for the path does not
        // carry over to later vectors.
        s.lineWidth = 1.0f;
      }
      break;
    default: break;
  }
}

void CPlotPtrMan::SetFloatParameter(PlotDriverState* state, int32_t code, double value) {
  PrinterPlotState* plot = printerStateOf(state);
  if (!plot) return;
  PrinterPlotState& s = *plot;
  const auto v = static_cast<float>(value);
  switch (code) {
    case 1007: s.lineWidth = v; break;
    case 1014: s.cmykC = v; s.cmykSet = 1; break;
    case 1015: s.cmykM = v; s.cmykSet = 1; break;
    case 1016: s.cmykY = v; s.cmykSet = 1; break;
    // The mix is worked out here alone, so code 1017 must come after 1014 to 1016. Until then the
    // previously mixed colour stays in use, although cmykSet is already 1.
    case 1017: {
      s.cmykK = v;
      const std::array<float, 3> rgb = printerCmykToRgb(s.cmykC, s.cmykM, s.cmykY, s.cmykK);
      s.cmykRed = rgb[0];
      s.cmykGreen = rgb[1];
      s.cmykBlue = rgb[2];
      s.cmykSet = 1;
      break;
    }
    case 1018: s.cmykSet = 0; break;
    case 1020: s.textWidthFactor = v; break;
    case 1021: s.textSpacing = v; break;
    default: break;
  }
}

void CPlotPtrMan::SetTextParameter(PlotDriverState* state, int32_t code, const std::string& text) {
  PrinterPlotState* plot = printerStateOf(state);
  // Code 1020 has a different meaning in each setter: the text style as an integer, the width
  // factor as a float and the face name as text.
  if (!plot || code != 1020) return;
  plot->faceName = text;
}

void CPlotPtrMan::DrawText(PlotDriverState* state, const std::string& text, float x, float y, float height,
                           float angle, float slant, int32_t pen, platform::StatusWord& status) {
  PrinterPlotState* plot = printerStateOf(state);
  if (!plot || text.empty()) return;
  PrinterPlotState& s = *plot;
  // Without a face name the text is drawn in strokes. This comes before the height test, which
  // therefore guards only the TrueType path.
  if (s.faceName.empty()) {
    drawPrinterStrokeText(*this, s, text, Point2D{x, y}, height, angle, slant, pen, status);
    return;
  }
  if (height <= 0.0f) return;
  PrinterTextRequest request;
  request.faceName = s.faceName;
  request.style = s.textStyle;
  request.widthFactor = s.textWidthFactor;
  request.spacing = s.textSpacing;
  request.dpiX = s.dpiX;
  request.dpiY = s.dpiY;
  request.anchor = toDevice(s, Point2D{x, y});
  request.height = height;
  request.angle = angle;
  // Passing false keeps the colour of a text out of penColour, so it cannot change the colour of a
  // fill.
  request.colour = colourOfPen(s, pen, false);
  drawPrinterTrueTypeText(*s.deviceContext, request, text);
}

}  // namespace engine
