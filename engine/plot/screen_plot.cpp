// The screen drawing surface: pens, dashes, polyline batching, fills, XOR
// feedback, point marks and raster rows over a device context.
#include "engine/plot/screen_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/colour_model.h"
#include "engine/plot/plot_globals.h"

namespace engine {

using pal::COLORREF;
using pal::POINT;

// Lengths in pixels, alternating dash and gap from a dash. Each list has an even number of
// entries, so the alternation carries over from one period to the next; dashSegmentFrom relies on
// this. Patterns outside 1 to 4 are clamped.
const std::vector<int32_t>& dashPatternLengths(int pattern) {
  static const std::array<std::vector<int32_t>, 4> patterns{
      std::vector<int32_t>{6, 6}, std::vector<int32_t>{10, 3, 3, 3}, std::vector<int32_t>{3, 3},
      std::vector<int32_t>{3, 9}};
  return patterns[static_cast<size_t>(std::clamp(pattern, 1, 4) - 1)];
}

namespace {

// The entry of the pattern in which the phase falls, and what is left of it.
void dashEntryAt(const std::vector<int32_t>& lengths, int32_t phase, int* entry, int32_t* rest) {
  // The phase must lie in 0 to period - 1. For pattern 2 (10, 3, 3, 3) a phase of 12 passes the
  // first sum, 10, and falls below the second, 13: entry 1 with 1 pixel left.
  int32_t sum = 0;
  for (size_t i = 0; i < lengths.size(); ++i) {
    sum += lengths[i];
    if (phase < sum) {
      *entry = static_cast<int>(i);
      *rest = sum - phase;
      return;
    }
  }
  *entry = 0;
  *rest = lengths[0];
}

}  // namespace

namespace {

int64_t dashPeriod(const std::vector<int32_t>& lengths) {
  int64_t period = 0;
  for (int32_t length : lengths) period += length;
  return period;
}

// Appends a move to the start and then one piece per dash or gap, and returns how many were added.
// It returns 0 and leaves the list untouched when the room might not do, which lets DrawPolyline
// empty its buffer and try again.
int dashSegmentFrom(int x1, int y1, int x2, int y2, int pattern, int64_t phase, int room, std::vector<DashPiece>& out) {
  const bool steep = std::abs(x1 - x2) < std::abs(y1 - y2);
  // Work along the major axis: (major, minor), from the start.
  const int64_t a0 = steep ? y1 : x1, b0 = steep ? x1 : y1;
  const int64_t a1 = steep ? y2 : x2, b1 = steep ? x2 : y2;
  const int64_t way = a1 < a0 ? -1 : 1;
  const std::vector<int32_t>& lengths = dashPatternLengths(pattern);
  const int64_t entries = static_cast<int64_t>(lengths.size());
  const int64_t period = dashPeriod(lengths);
  const int64_t major = (a1 - a0) * way;
  // An upper bound on the pieces, checked before anything is appended. Pattern 1 over 100 pixels
  // has period 12, so it asks for 2 * (8 + 1) + 2 = 20 places.
  if (room < entries * (major / period + 1) + 2) return 0;

  int entry = 0;
  int32_t rest = 0;
  // The double remainder brings a negative phase into range: -5 with period 12 becomes 7, which is
  // 5 pixels before the end of the first gap.
  dashEntryAt(lengths, static_cast<int32_t>((phase % period + period) % period), &entry, &rest);
  // A segment of no length would divide by zero here.
  const double slope = major == 0 ? 0.0 : static_cast<double>(b1 - b0) / static_cast<double>(major);
  auto piece = [&](int64_t m, bool draw) {
    // The half takes the sign of the slope, so the truncation below rounds to the nearest pixel
    // for rising and falling lines alike.
    const double offset = static_cast<double>(m) * slope + (slope > 0 ? 0.5 : -0.5);
    const int64_t minor = b0 + static_cast<int64_t>(std::trunc(offset));
    const int64_t at = a0 + way * m;
    const POINT p = steep ? POINT{static_cast<int32_t>(minor), static_cast<int32_t>(at)}
                          : POINT{static_cast<int32_t>(at), static_cast<int32_t>(minor)};
    out.push_back(DashPiece{p, draw});
  };
  const size_t before = out.size();
  out.push_back(DashPiece{steep ? POINT{static_cast<int32_t>(b0), static_cast<int32_t>(a0)}
                                : POINT{static_cast<int32_t>(a0), static_cast<int32_t>(b0)},
                          false});
  int64_t m = 0;
  // Even entries are dashes and odd ones gaps. Pattern 1 at phase 0 over 20 pixels draws to 6,
  // moves to 12, draws to 18 and moves to 20, the last piece being cut at the segment's end.
  for (int64_t j = 1;; ++j) {
    const bool draw = (j + entry) % 2 == 1;
    m = std::min(major, m + rest);
    piece(m, draw);
    rest = lengths[static_cast<size_t>((j + entry) % entries)];
    if (m >= major) break;
  }
  return static_cast<int>(out.size() - before);
}

}  // namespace

int splitDashedSegment(int x1, int y1, int x2, int y2, int pattern, int originX, int originY, int room,
                       std::vector<DashPiece>& out) {
  const bool steep = std::abs(x1 - x2) < std::abs(y1 - y2);
  // From the end of lower major coordinate, phased from the origin there.
  const bool swap = steep ? y2 < y1 : x2 < x1;
  // With the ends in a fixed order, a line gets the same dashes whichever way it is drawn.
  // Starting at 20 with origin 0, pattern 1 has phase 20, that is 8 within its period, so the line
  // opens with 4 pixels of gap.
  if (swap) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int64_t start = steep ? y1 : x1;
  return dashSegmentFrom(x1, y1, x2, y2, pattern, start - (steep ? originY : originX), room, out);
}

COLORREF screenBackground() { return displayBackground().background; }

ScreenPlotRef& engineScreenPlot() {
  static ScreenPlotRef surface;
  return surface;
}

bool hasEngineWindow() { return engineScreenPlot() && engineScreenPlot()->window != nullptr; }

// The reserve equals the limit in appendPoint, so collecting points does not reallocate.
CScreenPlot::CScreenPlot() { points.reserve(kPolylineBatch + 2); }

CScreenPlot::CScreenPlot(pal::Dc* dc) : CScreenPlot() { deviceContext = dc; }

// --- pens and colours ---

void CScreenPlot::SelectSolidBrush(pal::Dc* dc, COLORREF colour) {
  // Recorded even without a device context. SelectPen writes the same field, so it holds the
  // colour last selected for either a brush or a pen.
  brushColour = colour;
  if (!dc) return;
  brush = pal::CreateSolidBrush(colour);
  dc->SelectObject(brush);  // the displaced brush is let go
  dc->SetBkMode(pal::TRANSPARENT);
  dc->SetBkColor(colour);
}

void CScreenPlot::SelectPen(pal::Dc* dc, COLORREF colour) {
  brushColour = colour;
  if (penWidth < 1) penWidth = 1;
  if (!dc) return;
  const pal::LOGBRUSH solid{pal::BS_SOLID, colour, 0};
  pen = pal::ExtCreatePen(penStyle, static_cast<pal::DWORD>(penWidth), &solid, 0, nullptr);
  dc->SelectObject(pen);
}

void CScreenPlot::SelectPenColourNumber(pal::Dc* dc, int n) { SelectPen(dc, colourCubeEntry(n)); }

// Waiting points belong to the old colour and are drawn before the pen changes. In the plain line
// state the width asked for through SetLineWidth is also taken up here; in other states width and
// style stay as they are.
void CScreenPlot::SetPenColour(COLORREF rgb) {
  if (pointCount > 0 && fillState < kCollectingFill) FlushPolyline();
  if (fillState == kPlainLines) {
    currentPenWidth = penWidth = requestedWidth;
    penStyle = kGeometricMitreFlat;
  }
  SelectPen(deviceContext, rgb);
}

int32_t CScreenPlot::colourNumberOfSlot(int n) const {
  // Slots from 27 on start again at 0, so 30 stands for slot 3.
  const int slot = n >= 27 ? n - 27 : n;
  if (slot <= 1 && plotGlobals().plotDevice >= kPlotDeviceMetafile) {
    // Pictures draw slot 0 white and slot 1 black whatever the screen uses.
    return slot == 0 ? kColourWhite : kColourBlack;
  }
  const int number = cubeEntryOfSubset(penSubsetIndex(slot));
  return number < 0 ? kColourBlack : number;
}

COLORREF CScreenPlot::currentColour() const {
  // A negative number means that no numbered colour is known, so the colour last selected serves
  // instead.
  return colourNumber >= 0 ? colourCubeEntry(colourNumber) : brushColour;
}

void CScreenPlot::SetColourSlot(int n) {
  const int32_t number = colourNumberOfSlot(n);
  // A repeated colour leaves the pen and the current polyline alone, so lines go on being batched.
  if (number == colourNumber) return;
  colourNumber = number;
  SetPenColour(colourCubeEntry(colourNumber));
}

void CScreenPlot::SetItemColour(int n) {
  if (plotGlobals().penColourLocked) return;
  // The shortcut holds only for plain lines; in the other states the request goes on to
  // SetColourSlot, which makes its own comparison.
  if (fillState == kPlainLines && n == colourRequest) return;
  colourRequest = n;
  SetColourSlot(n);
}

// With -1 stored, the next colour request is not taken for a repeat and selects its pen again.
void CScreenPlot::InvalidateColour() { colourNumber = colourRequest = -1; }

void CScreenPlot::InvalidatePenCache() {
  // Beyond the colours, this forgets the width and releases the colour lock, so SetItemColour
  // works again.
  colourNumber = colourRequest = currentPenWidth = -1;
  plotGlobals().penColourLocked = 0;
}

int32_t CScreenPlot::SetLineWidth(float widthMm) {
  const float scale = plotGlobals().rasterLineScale;
  const double scaled = scale > 0.0f ? static_cast<double>(widthMm * scale) : static_cast<double>(widthMm);
  // Rounds to the nearest pixel with a minimum of 1: 2.4 pixels become 2, and 2.5 become 3.
  const int32_t pixels = std::max(1, static_cast<int32_t>(std::trunc(scaled / kScreenPixelMm + 0.5)));
  requestedWidth = pixels;
  // The pen is remade at once only when lines are waiting and the width differs. Otherwise the
  // request waits for SetPenColour.
  if (pointCount > 0 && fillState < kCollectingFill && pixels != currentPenWidth) {
    FlushPolyline();
    currentPenWidth = penWidth = pixels;
    SelectPen(deviceContext, brushColour);
  }
  return pixels;
}

void CScreenPlot::switchToSolid() {
  if (pointCount > 0) FlushPolyline();
  dashPattern = 0;
  penStyle = kGeometricMitreFlat;
  SelectPen(deviceContext, currentColour());
}

void CScreenPlot::SetDashPattern(int n) {
  // Dashes apply to plain lines only; in a fill or with a geometric pen the call is ignored.
  if (n == dashPattern || fillState != kPlainLines) return;
  if (pointCount > 0) FlushPolyline();
  dashPattern = static_cast<int16_t>(n);
  // The pen style is the same for every pattern, because DrawPolyline cuts the dashes itself from
  // dashPattern.
  penStyle = kGeometricMitreFlat;
  SelectPen(deviceContext, currentColour());
}

void CScreenPlot::SetGeometricPen(int join, int end, int width) {
  if (pointCount > 0) FlushPolyline();
  if (dashPattern != 0 && fillState == kPlainLines) switchToSolid();
  penWidth = std::max(width, 1);
  // A join or end other than 0 or 2 adds no flag, which in GDI means round.
  pal::DWORD style = pal::PS_GEOMETRIC;
  if (join == 0) style |= pal::PS_JOIN_MITER;
  if (join == 2) style |= pal::PS_JOIN_BEVEL;
  if (end == 0) style |= pal::PS_ENDCAP_FLAT;
  if (end == 2) style |= pal::PS_ENDCAP_SQUARE;
  penStyle = style;
  SelectPen(deviceContext, brushColour);
  // From here SetDashPattern has no effect and SetPenColour keeps this width and style, until
  // ResetLineStyle or EndFill returns to plain lines.
  fillState = kWidePen;
}

void CScreenPlot::ResetLineStyle() {
  if (pointCount > 0) FlushPolyline();
  // No pattern has the number -1, so the next SetDashPattern takes effect even when it asks for 0.
  // No pen is selected here; the new style and width show with the next selection.
  dashPattern = -1;
  fillState = kPlainLines;
  penStyle = pal::PS_SOLID;
  penWidth = 1;
  currentPenWidth = 1;
}

void CScreenPlot::SetDrawMode(int mode) {
  if (mode == drawMode) return;
  // Collected lines must go out under the mode they were added in. The new mode is XOR when the
  // low 16 bits are not zero; drawing the same line twice in XOR restores the pixels.
  if (pointCount > 0) FlushPolyline();
  drawMode = static_cast<int16_t>(mode);
  if (deviceContext) deviceContext->SetROP2((mode & 0xFFFF) != 0 ? pal::R2_XORPEN : pal::R2_COPYPEN);
}

void CScreenPlot::BeginRubberBand() {
  if (pointCount > 0) FlushPolyline();
  penStyle = pal::PS_SOLID;
  const COLORREF background = screenBackground();
  // XOR with black, value 0, would change no pixel, so a black background takes green instead.
  rubberBandColour = background == 0 ? colourCubeEntry(kColourGreen) : background;
  // A dashed plain line keeps its own colour; the rubber band colour is stored but not selected.
  if (dashPattern != 0 && fillState == kPlainLines) {
    penStyle = kGeometricMitreFlat;
    SelectPen(deviceContext, currentColour());
    return;
  }
  SelectPen(deviceContext, rubberBandColour);
}

void CScreenPlot::SelectXorPen() {
  if (deviceContext) deviceContext->SetROP2(pal::R2_XORPEN);
  // Uses the colour that BeginRubberBand stored, so that call comes first. The XOR mode is set
  // directly on the context and drawMode is not updated.
  SelectPen(deviceContext, rubberBandColour);
}

COLORREF CScreenPlot::contrastColour(int n) const {
  const COLORREF background = screenBackground();
  return background == 0 ? colourCubeEntry(n) : background;
}

// --- lines ---

void CScreenPlot::appendPoint(int32_t x, int32_t y) {
  if (pointCount >= kPolylineBatch + 2) return;  // never beyond the record's room
  points.resize(static_cast<size_t>(pointCount) + 1);
  points[static_cast<size_t>(pointCount)] = POINT{x, y};
  ++pointCount;
}

// Chains segments that meet: (0,0)-(10,0) followed by (10,0)-(10,5) stores three points for one
// polyline. A segment starting elsewhere draws the waiting chain first, except in a fill, where
// the outline has to stay together.
void CScreenPlot::AddSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const bool joins = x1 == lastX && y1 == lastY;
  if (fillState < kCollectingFill) {
    // A full batch is drawn too; the next one then begins at this segment's start, so the chain
    // has no gap.
    if (pointCount > 0 && (!joins || pointCount >= kPolylineBatch)) FlushPolyline();
    if (pointCount == 0) appendPoint(x1, y1);
  } else {
    if (pointCount >= kPolylineBatch) return;  // the outline is cut here
    // An outline's first start is not kept: its last segment ends there.
    if (pointCount > 0 && !joins) appendPoint(x1, y1);
  }
  // A segment of no length adds no second point; if it stands alone, FlushPolyline turns it into a
  // pixel.
  if (x2 != x1 || y2 != y1) appendPoint(x2, y2);
  lastX = x2;
  lastY = y2;
}

void CScreenPlot::FlushPolyline() {
  if (pointCount == 1) {
    // A lone point shows as one pixel.
    const POINT p = points[0];
    points.resize(2);
    points[0] = POINT{p.x + 1, p.y};
    points[1] = p;
    pointCount = 2;
  }
  // Without a device context the points are dropped undrawn.
  if (deviceContext && pointCount > 0) DrawPolyline(deviceContext, points.data(), pointCount);
  pointCount = 0;
  points.clear();
  if (deviceContext) deviceContext->GdiFlush();
}

void CScreenPlot::Flush() {
  if (pointCount > 0) FlushPolyline();
}

namespace {

// Pixels beyond the device's edges that dashed segments are still drawn to
// (pens are up to a few pixels wide).
constexpr double kDeviceMargin = 8.0;
// The longest stretch of a dashed segment split in one go.
constexpr int64_t kDashChunk = 4000;

}  // namespace

// Cuts a segment to a rectangle by narrowing the range from..to of its parameter against each
// edge. With x from -10 to 30 and limits 0 to 20, the range becomes 0.25 to 0.75 and the ends 0
// and 20. When nothing lies inside, it returns false and leaves the ends unchanged.
bool clipPixelSegment(double xmin, double xmax, double ymin, double ymax, double& ax, double& ay, double& bx,
                      double& by) {
  const double dx = bx - ax, dy = by - ay;
  double from = 0.0, to = 1.0;
  const double steps[4][2] = {{-dx, ax - xmin}, {dx, xmax - ax}, {-dy, ay - ymin}, {dy, ymax - ay}};
  for (const auto& [step, room] : steps) {
    // The segment runs parallel to this edge: it is either wholly outside or not limited by it.
    if (step == 0.0) {
      if (room < 0.0) return false;
      continue;
    }
    const double t = room / step;
    if (step < 0.0) {
      from = std::max(from, t);
    } else {
      to = std::min(to, t);
    }
  }
  if (from > to) return false;
  const double x0 = ax, y0 = ay;
  ax = x0 + from * dx;
  ay = y0 + from * dy;
  bx = x0 + to * dx;
  by = y0 + to * dy;
  return true;
}

void CScreenPlot::DrawPolyline(pal::Dc* dc, const POINT* list, int count) {
  if (!dc || !list) return;
  // Solid lines need no splitting and go out in one call.
  if (dashPattern == 0) {
    dc->Polyline(list, count);
    return;
  }
  if (count < 2) return;
  const int pattern = std::clamp<int>(dashPattern, 1, 4);
  std::vector<DashPiece> pieces;
  pieces.reserve(kDashPieceBuffer);
  bool inked = false;
  auto drawPieces = [&]() {
    for (const DashPiece& piece : pieces) {
      if (piece.draw) {
        dc->LineTo(piece.point.x, piece.point.y);
        inked = true;
      } else {
        dc->MoveToEx(piece.point.x, piece.point.y, nullptr);
      }
    }
    pieces.clear();
  };
  // Each segment is split into dashes only where it lies on the device (the
  // dashes are phased from the origin, so what shows stays the same), and
  // in stretches that fit the piece buffer: a segment reaching far beyond
  // the device is drawn, and by the dashes that show.
  const int width = dc->GetDeviceCaps(pal::HORZRES);
  const int height = dc->GetDeviceCaps(pal::VERTRES);
  // A device that reports no size is not clipped against.
  const bool sized = width > 0 && height > 0;
  auto split = [&](int x1, int y1, int x2, int y2, int64_t phase) {
    // A result of 0 means the buffer is too full, so the waiting pieces are drawn and the stretch
    // is split again into the empty buffer.
    if (dashSegmentFrom(x1, y1, x2, y2, pattern, phase, kDashPieceBuffer - static_cast<int>(pieces.size()), pieces) ==
        0) {
      drawPieces();
      dashSegmentFrom(x1, y1, x2, y2, pattern, phase, kDashPieceBuffer, pieces);
    }
    if (static_cast<int>(pieces.size()) >= kDashPieceFlushAt) drawPieces();
  };
  // The pattern is phased from the origin at the polyline's start and runs
  // on along it from segment to segment, so that an arc's chain of short
  // segments is dashed as one curve and dashes line up across lines and
  // redraws; a lone segment is dashed from its end of lower major
  // coordinate, which way ever it is drawn.
  int64_t phase = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const POINT from = list[i], to = list[i + 1];
    const bool steep = std::abs(from.x - to.x) < std::abs(from.y - to.y);
    const int64_t a0 = steep ? from.y : from.x, a1 = steep ? to.y : to.x;
    const int64_t origin = steep ? dashOriginY : dashOriginX;
    // Only a lone segment may be turned round; in a longer chain that would break the run of the
    // pattern.
    const bool reversed = count == 2 && a1 < a0;
    const POINT first = reversed ? to : from, last = reversed ? from : to;
    int64_t startPhase = i > 0 ? phase : (reversed ? a1 : a0) - origin;
    // Advanced before the clipping, so that a segment skipped outside the device still moves the
    // pattern on. With origin 0, a chain (100,0), (107,0), (107,20) starts its second segment at
    // phase 107 although that one runs along y.
    phase = (i > 0 ? phase : a0 - origin) + std::abs(a1 - a0);
    double ax = first.x, ay = first.y, bx = last.x, by = last.y;
    if (sized && !clipPixelSegment(-kDeviceMargin, width + kDeviceMargin, -kDeviceMargin, height + kDeviceMargin, ax,
                                   ay, bx, by))
      continue;
    // Adds the length clipped off at the start: a line from x = -1000 that now begins at -8 skips
    // 992 pixels of pattern.
    startPhase += std::llround(steep ? std::fabs(ay - first.y) : std::fabs(ax - first.x));
    const double major = std::max(std::fabs(bx - ax), std::fabs(by - ay));
    // 9000 pixels give three stretches of 3000. A segment of no length still gets one.
    const int64_t chunks = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(major / kDashChunk)));
    // Each stretch starts at the rounded end of the one before, and the phase grows by the same
    // whole pixels, so no seam shows in the dashes.
    int px = static_cast<int>(std::lround(ax)), py = static_cast<int>(std::lround(ay));
    for (int64_t k = 1; k <= chunks; ++k) {
      const double f = static_cast<double>(k) / static_cast<double>(chunks);
      const int qx = static_cast<int>(std::lround(ax + (bx - ax) * f));
      const int qy = static_cast<int>(std::lround(ay + (by - ay) * f));
      split(px, py, qx, qy, startPhase);
      startPhase += steep ? std::abs(qy - py) : std::abs(qx - px);
      px = qx;
      py = qy;
    }
  }
  drawPieces();
  // A line that falls wholly into a gap of its pattern (shorter than the
  // gap) is drawn as one dash: no item vanishes from the picture.
  if (!inked) dc->Polyline(list, count);
}

// --- fills ---

void CScreenPlot::BeginFill() {
  // Lines still waiting would otherwise become part of the outline.
  if (pointCount > 0) FlushPolyline();
  fillState = kCollectingFill;
}

void CScreenPlot::EndFill() {
  // The outline is filled in brushColour, the colour last selected, and closed from its last point
  // to its first. Fewer than two points draw nothing, but the state still returns to plain lines.
  if (pointCount > 1 && deviceContext) {
    SelectSolidBrush(deviceContext, brushColour);
    pal::Dc& dc = *deviceContext;
    dc.BeginPath();
    dc.MoveToEx(points[0].x, points[0].y, nullptr);
    for (int32_t i = 1; i < pointCount; ++i) dc.LineTo(points[static_cast<size_t>(i)].x, points[static_cast<size_t>(i)].y);
    dc.CloseFigure();
    dc.EndPath();
    dc.FillPath();
  }
  fillState = kPlainLines;
  pointCount = 0;
  points.clear();
}

void CScreenPlot::FillBackgroundRect(int x1, int y1, int x2, int y2) {
  if (pointCount > 0) FlushPolyline();
  SelectSolidBrush(deviceContext, screenBackground());
  if (!deviceContext) return;
  // FillRect leaves out the right and bottom edges, so an empty or reversed extent is raised to 1
  // and still covers a pixel.
  const int width = std::max(1, x2 - x1);
  const int height = std::max(1, y2 - y1);
  deviceContext->FillRect(pal::RECT{x1, y1, x1 + width, y1 + height}, brush);
}

void CScreenPlot::FillRectColour(COLORREF colour, int left, int top, int right, int bottom) {
  const COLORREF previous = brushColour;
  SelectSolidBrush(deviceContext, colour);
  if (deviceContext) deviceContext->FillRect(pal::RECT{left, top, right, bottom}, brush);
  // The previous colour is restored because brushColour also serves as the colour of later pens.
  SelectSolidBrush(deviceContext, previous);
}

void CScreenPlot::FillFromOrigin(COLORREF colour, int right, int bottom) {
  FillRectColour(colour, 0, 0, right, bottom);
}

void CScreenPlot::FillSquare(int x, int y, int half) {
  if (pointCount > 0) FlushPolyline();
  SelectSolidBrush(deviceContext, currentColour());
  // With half = 2 this covers 4 by 4 pixels, x - 2 to x + 1, as the right and bottom edges are
  // left out.
  if (deviceContext) deviceContext->FillRect(pal::RECT{x - half, y - half, x + half, y + half}, brush);
  SelectSolidBrush(deviceContext, screenBackground());
}

// --- window ---

void CScreenPlot::UpdateClientSize() {
  if (!window || !deviceContext) return;
  // The device context of a window covers its client area.
  clientWidth = deviceContext->GetDeviceCaps(pal::HORZRES) + 1;
  clientHeight = deviceContext->GetDeviceCaps(pal::VERTRES) + 1;
}

// Makes the next colour request select its pen anew; both clearing methods end with it.
void CScreenPlot::forgetPenState() { colourNumber = colourRequest = currentPenWidth = -1; }

void CScreenPlot::fillClient(COLORREF colour) {
  if (!deviceContext) return;
  const pal::RECT client{0, 0, deviceContext->GetDeviceCaps(pal::HORZRES), deviceContext->GetDeviceCaps(pal::VERTRES)};
  // Uses a brush of its own, so brushColour and the selected brush stay as they were.
  deviceContext->FillRect(client, pal::CreateSolidBrush(colour));
  deviceContext->GdiFlush();
}

void CScreenPlot::ClearWindow(COLORREF colour) {
  fillClient(colour);
  forgetPenState();
}

void CScreenPlot::ClearToBackground() {
  // An initialised engine without a window has nothing to clear; before initialisation the surface
  // is cleared regardless.
  if (engineInitialised() && !hasEngineWindow()) return;
  SelectSolidBrush(deviceContext, screenBackground());
  fillClient(screenBackground());
  forgetPenState();
}

// --- marks and raster ---

namespace {

void markPolyline(pal::Dc& dc, std::initializer_list<POINT> list) {
  dc.Polyline(list.begin(), static_cast<int>(list.size()));
}

// LineTo leaves out its end pixel, so callers pass an end one step further: y + 3 to y - 4 marks y
// + 3 down to y - 3, centred on the point.
void markLine(pal::Dc& dc, int x1, int y1, int x2, int y2) {
  dc.MoveToEx(x1, y1, nullptr);
  dc.LineTo(x2, y2);
}

void drawMarkSymbol(pal::Dc& dc, int x, int y, int kind) {
  if (kind == 3) {
    markPolyline(dc, {{x, y + 3}, {x - 3, y}, {x, y - 3}, {x + 3, y}, {x, y + 3}});
    markPolyline(dc, {{x, y + 2}, {x - 2, y}, {x, y - 2}, {x + 2, y}, {x, y + 2}});
  } else if (kind == 14) {
    markLine(dc, x, y + 3, x, y - 4);
    markLine(dc, x - 3, y, x + 4, y);
  } else if (kind == 15) {
    // Two crosses one pixel apart make the strokes thicker.
    markLine(dc, x - 2, y + 2, x + 3, y - 3);
    markLine(dc, x - 2, y - 2, x + 3, y + 3);
    markLine(dc, x - 3, y + 2, x + 2, y - 3);
    markLine(dc, x - 3, y - 2, x + 2, y + 3);
  } else if ((kind >= 10 && kind <= 13) || (kind >= 18 && kind <= 26)) {
    markPolyline(dc, {{x - 2, y - 2}, {x + 2, y - 2}, {x + 2, y + 2}, {x - 2, y + 2}, {x - 2, y - 2}});
  } else if (kind == 1 || kind == 2 || kind == 16 || kind == 17 || kind == 27) {
    dc.Rectangle(x - 2, y - 2, x + 2, y + 2);
  }
}

// Has to list the same kinds as drawMarkSymbol: a kind missing here is never drawn.
bool markKindDraws(int kind) {
  return kind == 3 || kind == 14 || kind == 15 || (kind >= 10 && kind <= 13) || (kind >= 16 && kind <= 27) ||
         kind == 1 || kind == 2;
}

}  // namespace

void CScreenPlot::DrawPointMark(int x, int y, int kind) {
  if (pointCount > 0) FlushPolyline();
  if (!deviceContext || !markKindDraws(kind)) return;
  // Marks are white when slot 1 is white and black otherwise, whatever the current item colour is.
  const COLORREF colour = colourNumberOfSlot(1) == kColourWhite ? colourCubeEntry(kColourWhite) : 0;
  pal::HBRUSH markBrush = pal::CreateSolidBrush(colour);
  pal::HPEN markPen = pal::CreatePen(static_cast<int>(pal::PS_SOLID), 1, colour);
  if (!markBrush || !markPen) return;
  pal::Dc& dc = *deviceContext;
  pal::HGDIOBJ previousBrush = dc.SelectObject(markBrush);
  pal::HGDIOBJ previousPen = dc.SelectObject(markPen);
  drawMarkSymbol(dc, x, y, kind);
  // Both old objects go back, so later lines and fills keep their pen and brush.
  dc.SelectObject(previousBrush);
  dc.SelectObject(previousPen);
}

void CScreenPlot::DrawRasterRow(int y, int x, const uint8_t* rgb, int count) {
  if (!deviceContext || !rgb || count <= 0) return;
  // The row goes out in pieces of the row buffer's size, so a longer row is
  // drawn whole without overrunning it; pieces beyond the device are skipped.
  const int deviceWidth = deviceContext->GetDeviceCaps(pal::HORZRES);
  std::vector<uint8_t> row(static_cast<size_t>(kRasterRowBytes));
  for (int done = 0; done < count; done += kRasterRowPixels) {
    const int left = x + done;
    // Later pieces lie further right still, so the loop can stop here.
    if (deviceWidth > 0 && left >= deviceWidth) break;
    const int pixels = std::min(kRasterRowPixels, count - done);
    for (int i = 0; i < pixels; ++i) {
      const uint8_t* source = rgb + static_cast<size_t>(done + i) * 3;
      uint8_t* target = row.data() + static_cast<size_t>(i) * 3;
      // 24-bit bitmaps store blue first, so red and blue change places.
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
    }
    pal::BITMAPINFO info;
    // Each piece goes out as a bitmap one pixel high, as wide as the piece; the last one may be
    // narrower.
    info.bmiHeader.biWidth = pixels;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 24;
    deviceContext->SetDIBitsToDevice(left, y, static_cast<pal::DWORD>(pixels), 1, 0, 0, 0, 1, row.data(), &info,
                                     pal::DIB_RGB_COLORS);
  }
}

}  // namespace engine
