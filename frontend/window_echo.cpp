/*
 * Draws the figures that follow the pointer and a few texts and images on the text window's grid.
 * A drag is set up by beginRubberBand, which fixes the anchor and axis lock; ghost segments, arc
 * ends or outline nodes are then stored in the layer's band, and each draw call builds its figure
 * from that state and the pointer. Every graphics-window line goes through addEchoSegment, and
 * curves are first cut into chords. The ghost and node-list echoes also write the anchor back, so
 * their calls depend on the ones before.
 */
#include "frontend/window_echo.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/base/segment_geom.h"
#include "engine/base/vectors.h"
#include "engine/geometry/rubber_band_arc.h"
#include "engine/geometry/segments.h"
#include "frontend/rubber_band.h"
#include "platform/strings.h"

namespace engine {

namespace {

// Truncates after adding half a pixel, so 12.4 gives 12 and 12.5 gives 13. Curve vertices are all
// cut this way, which makes one chord end on the very pixel where the next begins.
int cutPixel(float v) { return static_cast<int>(v + 0.5f); }

// Sum of the horizontal and vertical extents, not the true length: (0,0) to (3,4) measures 7. The
// ghost list's limits of 8 and 9 are in this measure.
int segmentSpan(int x1, int y1, int x2, int y2) { return std::abs(x2 - x1) + std::abs(y2 - y1); }

void addGhostEcho(EngineWindowLayer& layer, const GhostSegment& g) { addEchoSegment(layer, g.x1, g.y1, g.x2, g.y2); }

constexpr int kYellow = 24;
constexpr int kBlack = 0;

}  // namespace

// Without a surface the segment is dropped silently, so the figure routines above it need no check
// of their own.
void addEchoSegment(EngineWindowLayer& layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  CScreenPlot* surface = layer.windows.surface.get();
  if (!surface) return;
  surface->AddSegment(x1, y1, x2, y2);
}

// Empties the ghost list by its count alone and puts the compaction mark back, so segments must be
// added after this call. The arc ends, the nodes and the last click are not touched here and keep
// their earlier values.
void beginRubberBand(EngineWindowLayer& layer, int32_t x, int32_t y, int16_t axisLock, int16_t kind) {
  RubberBandState& b = layer.band;
  b.warpCount = 1;
  b.ghostCount = 0;
  b.compactionMark = kGhostCompactAt;
  b.anchorX = x;
  b.anchorY = y;
  b.axisLock = axisLock;
  b.kind = kind;
  b.showWindow = 1;
}

// Stored as start x, start y, end x, end y; drawThreePointArcEcho reads them by index in this
// order.
void setArcEchoPoints(EngineWindowLayer& layer, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  layer.band.arcEnds = {x1, y1, x2, y2};
}

void setNodeListEcho(EngineWindowLayer& layer, std::vector<EchoNode> nodes) {
  layer.band.warpCount = 1;
  layer.band.nodes = std::move(nodes);
}

// The code is kept one higher than given, so a code of 0 is stored as 1 and a reader has to
// subtract one to get it back.
void requestCursorMove(EngineWindowLayer& layer, int32_t code, int32_t x, int32_t y) {
  layer.band.cursorMoveCode = code + 1;
  layer.band.cursorMoveX = x;
  layer.band.cursorMoveY = y;
}

void endRubberBand(EngineWindowLayer& layer) { cancelRubberBand(layer); }

// The list becomes choosier as it fills. A segment of span 7 is taken below the mark, is thrown
// out by the compaction, and is refused from then on; one of span 9 passes at every stage. The
// flag full is set again at the end, so the call that fills the last place already reports it.
void addGhostSegment(EngineWindowLayer& layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool& full) {
  RubberBandState& b = layer.band;
  full = b.ghostCount >= kGhostCapacity;
  if (full) return;
  const int span = segmentSpan(x1, y1, x2, y2);
  bool take = false;
  if (b.ghostCount < b.compactionMark) {
    take = span > 0;
  } else {
    // Runs once per drag: the kept segments are packed to the front in their order, and the mark
    // drops to 0. The count can never be below 0, so later calls always take the strict branch,
    // even if the compaction freed many places.
    if (b.compactionMark > 0) {
      int kept = 0;
      for (int i = 0; i < b.ghostCount; ++i) {
        const GhostSegment& g = b.ghosts[static_cast<size_t>(i)];
        if (segmentSpan(g.x1, g.y1, g.x2, g.y2) > 8) b.ghosts[static_cast<size_t>(kept++)] = g;
      }
      b.ghostCount = kept;
      b.compactionMark = 0;
    }
    take = span >= 9;
  }
  if (take) {
    b.ghosts[static_cast<size_t>(b.ghostCount++)] =
        GhostSegment{static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                     static_cast<int16_t>(y2)};
  }
  full = b.ghostCount >= kGhostCapacity;
}

void drawRectangleEcho(EngineWindowLayer& layer, int32_t x, int32_t y) {
  const RubberBandState& b = layer.band;
  // Sorting the corners gives the same four segments in the same order whichever way the user
  // drags, so a repeated call retraces the figure exactly.
  const int x0 = std::min(b.lastClickX, x), x1 = std::max(b.lastClickX, x);
  const int y0 = std::min(b.lastClickY, y), y1 = std::max(b.lastClickY, y);
  addEchoSegment(layer, x0, y0, x0, y1);
  addEchoSegment(layer, x0, y1, x1, y1);
  addEchoSegment(layer, x1, y1, x1, y0);
  addEchoSegment(layer, x1, y0, x0, y0);
}

// Shifts the stored segments in place by the pointer's travel since the last call, then moves the
// anchor up to the pointer. With lock 1, anchor (100,50) and pointer (110,53), every segment moves
// by (10,0) and the anchor becomes (110,50). The locked coordinate of the anchor must stay, or the
// figure's line of travel would be lost.
void moveGhostSegments(EngineWindowLayer& layer, int32_t x, int32_t y) {
  RubberBandState& b = layer.band;
  const auto dx = static_cast<int16_t>(x - b.anchorX);
  const auto dy = static_cast<int16_t>(y - b.anchorY);
  const int16_t mx = b.axisLock == 2 ? 0 : dx;
  const int16_t my = b.axisLock == 1 ? 0 : dy;
  for (int i = 0; i < b.ghostCount; ++i) {
    GhostSegment& g = b.ghosts[static_cast<size_t>(i)];
    g.x1 = static_cast<int16_t>(g.x1 + mx);
    g.x2 = static_cast<int16_t>(g.x2 + mx);
    g.y1 = static_cast<int16_t>(g.y1 + my);
    g.y2 = static_cast<int16_t>(g.y2 + my);
    addGhostEcho(layer, g);
  }
  // The slot just past the counted segments holds the guide line from the pointer to the locked
  // axis. It is not counted, so it is neither shifted by the next call nor kept when a new ghost
  // is added.
  GhostSegment& spare = b.ghosts[static_cast<size_t>(b.ghostCount)];
  switch (b.axisLock) {
    case 1:
      spare = GhostSegment{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x),
                           static_cast<int16_t>(b.anchorY)};
      addGhostEcho(layer, spare);
      b.anchorX = x;
      break;
    case 2:
      spare = GhostSegment{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(b.anchorX),
                           static_cast<int16_t>(y)};
      addGhostEcho(layer, spare);
      b.anchorY = y;
      break;
    default:
      b.anchorX = x;
      b.anchorY = y;
      break;
  }
}

int echoChords(double measure) {
  // Written as a negated test so that a measure that is not a number fails it as well as a
  // negative one. The limit is applied before the conversion, since a huge or infinite value would
  // not fit an int; infinity gives 20000 chords.
  if (!(measure >= 0.0)) return 1;
  return 1 + static_cast<int>(std::min(measure, static_cast<double>(kMaxEchoChords - 1)));
}

// Example: radius 100 and a quarter turn give 0.9 * 1.571 * 10 = 14.1, hence 15 chords. The sign
// of the sweep has no effect, and a negative radius counts as 0.
int arcEchoChords(float radius, float sweep) {
  return echoChords(0.9f * std::fabs(sweep) * std::sqrt(std::max(radius, 0.0f)));
}

// Turns the vector from centre to start by one fixed step per chord, so sine and cosine are
// computed once. The sign of the sweep sets the direction. The radius only decides the number of
// chords; the drawn size comes from the distance between start and centre, so the two should
// agree.
void drawArcEcho(EngineWindowLayer& layer, float centreX, float centreY, float startX, float startY, float radius,
                 float sweep) {
  const int chords = arcEchoChords(radius, sweep);
  const double step = static_cast<double>(sweep) / chords;
  const double c = std::cos(step), s = std::sin(step);
  double vx = startX - centreX, vy = startY - centreY;
  int px = cutPixel(startX), py = cutPixel(startY);
  for (int i = 1; i <= chords; ++i) {
    // The new x is held aside because the new y still needs the old x.
    const double nx = vx * c - vy * s;
    vy = vx * s + vy * c;
    vx = nx;
    const int qx = cutPixel(static_cast<float>(centreX + vx));
    const int qy = cutPixel(static_cast<float>(centreY + vy));
    addEchoSegment(layer, px, py, qx, qy);
    px = qx;
    py = qy;
  }
}

// Measures how far the control points lie from the chord p0 to p3. For (0,0), (0,50), (100,50),
// (100,0) the chord is 100 and both distances are 50, so 1.4 * sqrt(150) = 17.1 gives 18 chords.
int bezierEchoChords(Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
  const float u = length(p3 - p0);
  float v, w;
  // With the ends a pixel or less apart the chord has no usable direction and the division could
  // be by zero, so the handle lengths stand in for the distances. A closed loop thus still gets
  // enough chords.
  if (u > 1.0f) {
    v = cross(p3 - p0, p1 - p0) / u;
    w = cross(p3 - p0, p2 - p0) / u;
  } else {
    v = length(p1 - p0);
    w = length(p3 - p2);
  }
  return echoChords(1.4f * std::sqrt(std::fabs(v) + u / 2.0f + std::fabs(w)));
}

void drawBezierEcho(EngineWindowLayer& layer, Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
  const int chords = bezierEchoChords(p0, p1, p2, p3);
  // Polynomial coefficients of the cubic, evaluated by nested multiplication below. At t = 1 they
  // add up to p3, so the last chord ends at the curve's end.
  const Point2D a = 3.0f * (p1 - p0);
  const Point2D b = 3.0f * (p2 - p1) - a;
  const Point2D c = p3 - p0 - a - b;
  int px = cutPixel(p0.x), py = cutPixel(p0.y);
  for (int i = 1; i <= chords; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(chords);
    const Point2D q = p0 + t * (a + t * (b + t * c));
    const int qx = cutPixel(q.x), qy = cutPixel(q.y);
    addEchoSegment(layer, px, py, qx, qy);
    px = qx;
    py = qy;
  }
}

// Passes an arc from the first stored end to the second through the pointer, and falls back to the
// straight line between the ends when there is no usable circle.
void drawThreePointArcEcho(EngineWindowLayer& layer, int32_t x, int32_t y) {
  const RubberBandState& b = layer.band;
  const Point2D s{static_cast<float>(b.arcEnds[0]), static_cast<float>(b.arcEnds[1])};
  const Point2D e{static_cast<float>(b.arcEnds[2]), static_cast<float>(b.arcEnds[3])};
  const Point2D p{static_cast<float>(x), static_cast<float>(y)};
  SegmentGeom arc;
  rubberBandArcSegment(s, p, e, arc);
  const CScreenPlot* surface = layer.windows.surface.get();
  const float width = surface ? static_cast<float>(surface->clientWidth) : 0.0f;
  const float height = surface ? static_cast<float>(surface->clientHeight) : 0.0f;
  // A sweep below 5 radians is drawn at any radius. A nearly full circle is drawn only if its
  // radius is at most 4096 and fits both the width and the height of the window; otherwise the
  // straight line stands for it.
  const bool circle = arc.radius > kPointTolerance;
  if (circle && (std::fabs(arc.sweep) < 5.0f || (arc.radius <= 4096.0f && arc.radius <= width && arc.radius <= height))) {
    drawArcEcho(layer, arc.centre.x, arc.centre.y, s.x, s.y, arc.radius, arc.sweep);
  } else {
    addEchoSegment(layer, cutPixel(s.x), cutPixel(s.y), cutPixel(e.x), cutPixel(e.y));
  }
}

// Joins the pointer to each node's base with a line, an arc or a Bezier curve. The pointer is
// first put on the locked axis, using the anchor's coordinate, so the outline moves along that
// axis only.
void drawNodeListEcho(EngineWindowLayer& layer, int32_t x, int32_t y) {
  RubberBandState& b = layer.band;
  Point2D c{static_cast<float>(x), static_cast<float>(y)};
  if (b.axisLock == 1) c.y = static_cast<float>(b.anchorY);
  if (b.axisLock == 2) c.x = static_cast<float>(b.anchorX);
  for (const EchoNode& node : b.nodes) {
    if (node.kind == 1) {
      // Flat nodes must leave before the centre is computed: the sine of half the bulge is the
      // divisor there.
      if (node.control1.y <= 0.0f || std::fabs(node.bulge) < kAngleTolerance) {
        addEchoSegment(layer, cutPixel(c.x), cutPixel(c.y), cutPixel(node.base.x), cutPixel(node.base.y));
        continue;
      }
      const Point2D chord = node.base - c;
      const float half = length(chord) / 2.0f;
      if (half < kPointTolerance) continue;
      const Point2D normal = perpendicular(chord) / (2.0f * half);
      const float halfAngle = node.bulge / 2.0f;
      // The bulge is the arc's sweep. The centre lies on the chord's perpendicular bisector, half
      // the chord times the cotangent of half the sweep from the middle: a chord of 10 with a
      // quarter turn gives 5 and a radius of 7.07, and a half turn puts the centre on the chord
      // itself.
      const Point2D centre = (c + node.base) / 2.0f + normal * (half * std::cos(halfAngle) / std::sin(halfAngle));
      drawArcEcho(layer, centre.x, centre.y, c.x, c.y, length(c - centre), node.bulge);
      continue;
    }
    const Point2D reference = node.referenceEnd - node.base;
    // A reference this short gives no direction to turn from and would make the division below
    // blow up, so the node is skipped.
    if (lengthSquared(reference) <= 0.1f) continue;
    const Point2D target = c - node.base;
    // The turn and scaling about the base that carries the reference end
    // onto the pointer, as a complex product.
    const float denominator = lengthSquared(reference);
    const float re = dot(target, reference) / denominator;
    const float im = cross(reference, target) / denominator;
    // Applies that turn and scaling to a control point. With reference (10,0) and target (0,20),
    // re is 0 and im is 2, so an offset of (5,0) from the base becomes (0,10).
    auto carry = [&](Point2D p) {
      const Point2D v = p - node.base;
      return node.base + Point2D{v.x * re - v.y * im, v.x * im + v.y * re};
    };
    drawBezierEcho(layer, c, carry(node.control1), carry(node.control2), node.base);
  }
  // A dashed line ties the real pointer to its place on the locked axis. Pattern 0 is set again
  // afterwards, or the echo that follows would be dashed too.
  if (b.axisLock != 0 && layer.windows.surface) {
    CScreenPlot& surface = *layer.windows.surface;
    surface.SetDashPattern(3);
    surface.SelectXorPen();
    addEchoSegment(layer, x, y, cutPixel(c.x), cutPixel(c.y));
    surface.SetDashPattern(0);
    surface.SelectXorPen();
  }
  // The locked coordinate came from the anchor and goes back unchanged; only the free one follows
  // the pointer.
  b.anchorX = static_cast<int32_t>(c.x);
  b.anchorY = static_cast<int32_t>(c.y);
}

void drawMarkerSquare(pal::Dc* dc, int32_t x, int32_t y) {
  if (!dc) return;
  // The first corner is repeated because Polyline does not close the figure. The square reaches 2
  // pixels to each side of the point.
  const pal::POINT square[5] = {{x - 2, y - 2}, {x + 2, y - 2}, {x + 2, y + 2}, {x - 2, y + 2}, {x - 2, y - 2}};
  dc->Polyline(square, 5);
}

// Without octants the four quadrants give 7, 10, 11 and 14. In axis mode 2 the half of each
// quadrant nearer the vertical gets 8, 9, 12 or 13 instead: a mirrored angle of 1.0 gives 8 there
// and 7 otherwise.
int labelDirectionCode(float angle, int axisMode) {
  const double a = mirrorAngle(angle);
  const bool octants = axisMode == 2;
  constexpr double pi = std::numbers::pi;
  if (a < pi / 2) return octants && a > 0.785398 ? 8 : 7;
  if (a < pi) return octants && a < 2.356194 ? 9 : 10;
  if (a < 3 * pi / 2) return octants && a > 3.926991 ? 12 : 11;
  return octants && a < 5.497787 ? 13 : 14;
}

// Fills the text's rectangle with the brush selected in the context, then writes over it. The
// width counts UTF-16 units after the conversion, not bytes, each one cell wide.
void drawTextAt(EngineWindowLayer& layer, pal::Dc* dc, int32_t x, int32_t y, const char* text, int length) {
  if (!textWindowExists(layer) || !dc || !text || length <= 0) return;
  const std::u16string wide = platform::utf8CharsToWide(text, length);
  dc->SetBkMode(pal::TRANSPARENT);
  dc->SetTextAlign(pal::TA_LEFT);
  const int width = static_cast<int>(wide.size()) * layer.grid.cellWidth;
  dc->BeginPath();
  dc->MoveToEx(x, y, nullptr);
  dc->LineTo(x + width, y);
  dc->LineTo(x + width, y + layer.grid.lineHeight);
  dc->LineTo(x, y + layer.grid.lineHeight);
  dc->CloseFigure();
  dc->EndPath();
  dc->FillPath();
  dc->TextOutW(x, y, wide.data(), static_cast<int>(wide.size()));
}

void drawTextAtCell(EngineWindowLayer& layer, float column, float row, const char* text, int length,
                    bool underline) {
  pal::Dc* dc = layer.windows.textDc;
  if (!textWindowExists(layer) || !dc || !text || length <= 0) return;
  const TextGrid& g = layer.grid;
  const std::u16string wide = platform::utf8CharsToWide(text, length);
  // Columns count from 1 after a margin of 10 pixels, and row 2 is the top line. With cells of 8
  // by 16, column 3 and row 4 start at (26, 32). Fractional positions are allowed and are
  // truncated to pixels.
  const int x = static_cast<int>((column - 1.0f) * static_cast<float>(g.cellWidth) + 10.0f);
  const int y = static_cast<int>((row - 2.0f) * static_cast<float>(g.lineHeight));
  const int width = static_cast<int>(wide.size()) * g.cellWidth;
  dc->FillRect(pal::RECT{x, y, x + width, y + g.lineHeight}, pal::CreateSolidBrush(screenColour(kBlack)));
  dc->SetBkMode(pal::TRANSPARENT);
  dc->SetTextColor(screenColour(kYellow));
  dc->TextOutW(x, y, wide.data(), static_cast<int>(wide.size()));
  if (underline)
    dc->FillRect(pal::RECT{x, y + g.lineHeight - 1, x + width, y + g.lineHeight},
                 pal::CreateSolidBrush(screenColour(kYellow)));
  // The text itself was written transparently; this leaves the grid's fill colour as the
  // background for later drawing in the same context.
  dc->SetBkColor(screenColour(g.fillColour));
}

void blitCellImage(EngineWindowLayer& layer, const pal::Dc* image, int row, int column) {
  pal::Dc* dc = layer.windows.textDc;
  if (!textWindowExists(layer) || !dc || !image) return;
  const TextGrid& g = layer.grid;
  // The image is a square one line high whose right edge meets the right edge of the column. With
  // cells of 8 by 16, column 3 gives x from 18 to 34, so the image also covers the cells to its
  // left.
  dc->BitBlt(column * g.cellWidth - g.lineHeight + 10, (row - 2) * g.lineHeight, g.lineHeight, g.lineHeight, *image,
             0, 0, pal::SRCCOPY);
}

}  // namespace engine
