/*
 * Keeps one exclusive-or echo in step with the pointer, working from a construction held in
 * millimetres in layer.band. Preparation turns that construction into pixel values for one window;
 * each draw then derives the rest from the pointer and toggles the picture. drawnX and drawnY
 * record the pointer of the echo now on screen, and erasing means drawing again at that pointer.
 * So the old echo has to be removed before the band is prepared anew or its contents change, or
 * the second drawing would miss the pixels of the first. Readouts follow the new echo for the
 * kinds that have them.
 */
#include "frontend/rubber_band.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/segment_geom.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/tangent_circles.h"
#include "engine/geometry/transform.h"
#include "engine/geometry/view_tolerance.h"
#include "engine/session/display_settings.h"
#include "frontend/band_constructions.h"
#include "frontend/band_labels.h"
#include "frontend/window_echo.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
constexpr float kPi = std::numbers::pi_v<float>;
// Pixels by which a line stops short of its end, or by which a construction line's gap is widened.
constexpr float kArrowGap = 13.0f;

// Each table falls from coarse to fine and ends in 0, the entry that turns stepping off. Entries
// are user units, scaled to pixels before use.
constexpr float kMetricSteps[8] = {100.0f, 20.0f, 10.0f, 5.0f, 1.0f, 0.5f, 0.25f, 0.0f};
constexpr float kFractionSteps[8] = {1.0f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f, 0.0f};
constexpr float kDecimalSteps[8] = {1.0f, 0.4f, 0.2f, 0.1f, 0.05f, 0.02f, 0.01f, 0.0f};

// Adds a half and truncates, so 2.6 gives 3. The result depends on the input alone, so a repeated
// draw hits the same pixels.
int cut(float v) { return static_cast<int>(v + 0.5f); }

void segment(EngineWindowLayer& layer, Point2D p, Point2D q) { addEchoSegment(layer, cut(p.x), cut(p.y), cut(q.x), cut(q.y)); }

void setStyle(EngineWindowLayer& layer, int style) { setBandLineStyle(layer, style); }

// The view's own height wins over the surface's; with neither it is 0. The y flip between
// millimetres and pixels rests on this value.
float viewHeight(const EngineWindowLayer& layer) {
  if (layer.view) return static_cast<float>(layer.view->displayHeight);
  return layer.windows.surface ? static_cast<float>(layer.windows.surface->clientHeight) : 0.0f;
}

// Takes the point by value, so the band's millimetre original stays intact for the next
// preparation.
Point2D converted(const EngineWindowLayer& layer, int16_t window, Point2D mm) {
  mmPointToPixels(layer, window, mm);
  return mm;
}

Point2D unitVector(float angle) { return Point2D{std::cos(angle), std::sin(angle)}; }

// The rectangle of kind 8 with nothing given.
void updateFreeRectangle(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  Point2D e = p;
  // Field 5 steps the height and lets the width follow the pointer; field 6 does the reverse. With
  // start (100,100), pointer (180,147), a step of 10 and an aperture of 5 pixels, field 5 rounds
  // the rise of 47 to 50 and the corner becomes (180,150).
  if (b.drivenField == 5) {
    b.rise = p.y - s.y;
    if (b.lengthStep >= kPointTolerance) b.rise = snapToLengthStep(b, b.rise);
    b.run = p.x - s.x;
    e = Point2D{p.x, s.y + b.rise};
    drawConstructionLine(layer, Point2D{s.x, s.y + b.rise}, e, 0.0f, 0);
  } else if (b.drivenField == 6) {
    b.run = p.x - s.x;
    if (b.lengthStep >= kPointTolerance) b.run = snapToLengthStep(b, b.run);
    b.rise = p.y - s.y;
    e = Point2D{s.x + b.run, p.y};
    drawConstructionLine(layer, Point2D{s.x + b.run, s.y}, e, kHalfPi, 0);
  } else {
    b.run = p.x - s.x;
    b.rise = p.y - s.y;
  }
  // Stored before drawing because drawGivenRectangle takes the diagonal's angle and length from it
  // afterwards.
  b.end = e;
  setStyle(layer, 3);
  drawBandBox(layer, s, e);
  setStyle(layer, 0);
  drawOverrunTicks(layer, e, s);
}

// With the centre given (1) the pointer sets the radius; with two points given (11) it is the
// third point on the circle. Other values draw nothing.
void drawCircle(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  if (b.given == 1) {
    if (b.drivenField == 4) {
      // snapLength also writes the stepped radius into b.length, and the returned point lies at
      // exactly that distance from the centre.
      b.through = snapLength(b, b.centre, b.pointer, b.length);
    } else {
      b.through = b.pointer;
      b.length = length(b.pointer - b.centre);
    }
    drawBandArc(layer, b.through, b.through, b.centre, b.length, kTwoPi);
    drawOverrunTicks(layer, b.through, b.centre);
    drawBandLabel(layer, b.centre, b.pointer, false);
    return;
  }
  if (b.given == 11) {
    SegmentGeom arc;
    arcThroughThreePoints(b.start, b.through, b.pointer, arc);
    b.centre = arc.centre;
    // A result without a positive radius is replaced by 5000 pixels, which is still below the
    // limit at which drawBandArc changes to a straight line.
    b.length = arc.radius > 0.0f ? arc.radius : 5000.0f;
    drawBandArc(layer, b.start, b.start, b.centre, b.length, kTwoPi);
  }
}

// A given rise (5) or run (6) stays fixed while the pointer supplies the other side, stepped if
// that side is the driven one. Every path leaves b.end set for the angle and length below.
void drawGivenRectangle(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  if (b.given == 1) {
    updateFreeRectangle(layer);
  } else if (b.given == 5 && b.drivenField != 5) {
    if (b.drivenField == 6) {
      // snapRun writes the stepped width into b.run. Only x is taken from its point, since y comes
      // from the given rise.
      Point2D snapped = snapRun(b, s, p, b.run);
      b.end = Point2D{snapped.x, s.y + b.rise};
      drawConstructionLine(layer, b.end, Point2D{s.x + b.run, s.y}, kHalfPi, 0);
    } else {
      b.run = p.x - s.x;
      b.end = Point2D{p.x, s.y + b.rise};
    }
  } else if (b.given == 6 && b.drivenField != 6) {
    if (b.drivenField == 5) {
      b.rise = b.lengthStep < kPointTolerance ? p.y - s.y : snapToLengthStep(b, p.y - s.y);
      b.end = Point2D{s.x + b.run, s.y + b.rise};
      drawConstructionLine(layer, b.end, Point2D{s.x, s.y + b.rise}, 0.0f, 0);
    } else {
      b.rise = p.y - s.y;
      b.end = Point2D{s.x + b.run, p.y};
    }
  } else {
    // The driven quantity is the given one: the free rectangle.
    updateFreeRectangle(layer);
  }
  // updateFreeRectangle has already drawn its own box and ticks. Drawing them here as well would
  // cancel them under exclusive-or, so this covers just the two fixed-side cases.
  if ((b.given == 5 || b.given == 6) && b.drivenField != b.given) {
    drawBandBox(layer, s, b.end);
    drawOverrunTicks(layer, b.end, s);
  }
  b.startAngle = directionAngle(s, b.end);
  b.length = length(b.end - s);
  drawBandLabel(layer, s, p, false);
}

}  // namespace

void setBandLineStyle(EngineWindowLayer& layer, int style) {
  // Without a surface there is nothing to style. Otherwise the exclusive-or pen is selected again
  // after the pattern changes, so that what follows can still be erased by a second draw.
  if (!layer.windows.surface) return;
  layer.windows.surface->SetDashPattern(style);
  layer.windows.surface->SelectXorPen();
}

// The test keeps 0 from becoming 2 pi, so an angle in [0, 2 pi) stays in that range.
float mirrorAngle(float angle) { return angle == 0.0f ? 0.0f : kTwoPi - angle; }

float normaliseAngle(float angle) {
  // fmod keeps the sign, so -pi/2 first stays negative and then becomes 3 pi/2. A tiny negative
  // such as -1e-9 rounds to exactly 2 pi in float when the turn is added, which the last test maps
  // to 0.
  float a = std::fmod(angle, kTwoPi);
  if (a < 0.0f) a += kTwoPi;
  return a >= kTwoPi ? 0.0f : a;
}

void bandFormatOfWorkspace(const EngineWindowLayer& layer, float& unitFactor, char& letter, int16_t& decimals) {
  // Default display settings serve when the layer has none, and a missing workspace counts as
  // factor 1, hence metric.
  static const EngineDisplaySettings startValues;
  const EngineDisplaySettings& d = layer.display ? *layer.display : startValues;
  unitFactor = layer.workspace ? layer.workspace->unitFactor : 1.0f;
  letter = unitFactor == 1.0f ? d.metricFormatLetter : d.inchFormatLetter;
  decimals = unitFactor == 1.0f ? d.metricDecimals : d.inchDecimals;
}

void mmPointToPixels(const EngineWindowLayer& layer, int16_t window, Point2D& point) {
  if (window < 1) return;
  // q starts as the untransformed point, so without a view the millimetres are just scaled and
  // flipped. With a pixel of 0.25 mm and a height of 600, (10,20) becomes x = 40.5 and y = 600 -
  // 80.5 = 519.5.
  Point2D q = point;
  if (layer.view) transformPoint(point, layer.view->transform, q);
  point.x = q.x / static_cast<float>(kScreenPixelMm) + 0.5f;
  point.y = viewHeight(layer) - (q.y / static_cast<float>(kScreenPixelMm) + 0.5f);
}

void pixelPointToMm(const EngineWindowLayer& layer, int16_t window, Point2D& point) {
  if (window < 1) return;
  // Runs the steps in reverse: flip and scale first, then the inverse view transform. The
  // intermediate point is separate because the transform writes its result into `point`.
  const Point2D mm{point.x * static_cast<float>(kScreenPixelMm),
                   (viewHeight(layer) - point.y) * static_cast<float>(kScreenPixelMm)};
  point = mm;
  if (layer.view) untransformPoint(mm, layer.view->transform, point);
}

// With a scale of 40 and a width of 800 the limit is 3200, so entry 100 (4000 pixels) gives way to
// 20 (800 pixels). With a scale of 2, entry 0.25 (half a pixel) gives way to 0.5 (one pixel). A
// width of 0 runs down to the final 0.
float chooseLengthStep(int index, const float* table, float scale, int32_t windowWidth) {
  int i = std::clamp(index, 0, 7);
  float step = scale * table[i];
  while (step > 4.0f * static_cast<float>(windowWidth) && i < 7) step = scale * table[++i];
  // Index 7 is left out because its step of 0 is below a pixel and would climb back to a coarser
  // entry, switching stepping on again.
  if (i != 7)
    while (step < 1.0f && i > 0) step = scale * table[--i];
  return step;
}

// Converts just the quantities that the kind and the two given codes call for; the others keep
// their earlier pixel values. It has to run again whenever the view, the window or the given
// values change.
void prepareRubberBand(EngineWindowLayer& layer, int16_t w) {
  RubberBandState& b = layer.band;
  // Recorded ahead of the early return below, so moves in the same window do not prepare again.
  b.preparedWindow = w;
  b.preparedKind = b.kind;
  if (b.snapMarkerOn) b.snapMarker = converted(layer, w, b.snapMarkerMm);
  // A kind 0 band without ghosts has no millimetre start. Its last click is carried into the new
  // window instead, from old pixels through millimetres to new pixels.
  if (b.kind == 0 && b.ghostCount == 0) {
    if (w != b.lastEventWindow) {
      Point2D click{static_cast<float>(b.lastClickX), static_cast<float>(b.lastClickY)};
      if (b.lastEventWindow >= 1) pixelPointToMm(layer, b.lastEventWindow, click);
      if (w >= 1) mmPointToPixels(layer, w, click);
      b.lastClickX = static_cast<int32_t>(click.x);
      b.lastClickY = static_cast<int32_t>(click.y);
      b.lastEventWindow = w;
    }
    return;
  }
  if (b.kind == 6 && b.given == 1)
    b.centre = converted(layer, w, b.centreMm);
  else
    b.start = converted(layer, w, b.startMm);
  const float scale = layer.view ? transformScale(layer.view->transform) : 1.0f;
  // Pixels per millimetre of the model: a view scale of 2 and a pixel of 0.25 mm give 8. All given
  // lengths and tolerances below are multiplied by it.
  b.pixelsPerMm = scale / static_cast<float>(kScreenPixelMm);
  const float s = b.pixelsPerMm;
  // Lengths are scaled and keep their sign, whereas points also pass through the view transform
  // and the y flip.
  switch (b.given) {
    case 4: b.length = b.givenLength * s; break;
    case 5: b.rise = b.givenRise * s; break;
    case 6: b.run = b.givenRun * s; break;
    case 7: b.centreRun = b.givenCentreRun * s; break;
    case 8: b.centreRise = b.givenCentreRise * s; break;
    case 9:
      b.centre = converted(layer, w, b.centreMm);
      b.length = b.givenLength * s;
      b.centreRise = b.givenCentreRise * s;
      b.centreRun = b.givenCentreRun * s;
      break;
    case 10:
      b.end = converted(layer, w, b.endMm);
      b.rise = b.givenRise * s;
      b.run = b.givenRun * s;
      break;
    case 11: b.through = converted(layer, w, b.throughMm); break;
    default: break;
  }
  // A second given quantity is filled in beside the first. Codes 14 and 13 load the same rise and
  // run as 5 and 6.
  switch (b.secondGiven) {
    case 4: b.length = b.givenLength * s; break;
    case 5:
    case 14: b.rise = b.givenRise * s; break;
    case 6:
    case 13: b.run = b.givenRun * s; break;
    default: break;
  }
  // A Bezier needs all four points whatever is given; its start was converted above.
  if (b.kind == 4 || b.kind == 5) {
    b.end = converted(layer, w, b.endMm);
    b.centre = converted(layer, w, b.centreMm);
    b.through = converted(layer, w, b.throughMm);
  }
  if (b.kind == 6 && b.given != 1) {
    b.centre = converted(layer, w, b.centreMm);
    b.through = converted(layer, w, b.throughMm);
  }
  // The tolerance is held in pixels from here on, and the view tolerance is set from the same
  // scale so that both agree.
  b.tolerance = kPointTolerance * s;
  setViewToleranceFromScale(s);
  b.overrun = b.givenOverrun * s;
  // A small overrun is raised to three pixels with its sign kept, so the tick stays apart from its
  // point: -1.2 becomes -3. Zero stays zero.
  if (b.overrun != 0.0f && std::fabs(b.overrun) < 3.0f) b.overrun = std::copysign(3.0f, b.overrun);
  // The band's window is the surface it draws on.
  const CScreenPlot* surface = layer.windows.surface.get();
  b.windowWidth = surface ? surface->clientWidth : 0;
  b.windowHeight = surface ? surface->clientHeight : 0;
  // Windows 2 and up have their own step index. Indexes count from 1, so 1 picks the first entry.
  // In inch units a positive index picks fractions; zero or a negative one picks decimals, -1
  // being the first entry. The format call comes first because it supplies the unit factor that
  // decides this.
  const int stepIndex = w >= 2 ? b.stepIndex2 : b.stepIndex1;
  bandFormatOfWorkspace(layer, b.unitFactor, b.formatLetter, b.decimals);
  if (b.unitFactor == 1.0f)
    b.lengthStep = chooseLengthStep(stepIndex - 1, kMetricSteps, s, b.windowWidth);
  else if (stepIndex - 1 >= 0)
    b.lengthStep = chooseLengthStep(stepIndex - 1, kFractionSteps, b.unitFactor * s, b.windowWidth);
  else
    b.lengthStep = chooseLengthStep(-stepIndex - 1, kDecimalSteps, b.unitFactor * s, b.windowWidth);
}

// Toggles the band at the given pointer without touching drawnX and drawnY; callers keep that
// record. It also overwrites the pointer and the values derived from it, so after an erase these
// belong to the old position until the next draw.
void drawRubberBand(EngineWindowLayer& layer, int32_t x, int32_t y) {
  RubberBandState& b = layer.band;
  CScreenPlot* surface = layer.windows.surface.get();
  if (!surface) return;
  const int16_t savedMode = surface->drawMode;
  surface->SetDrawMode(1);
  surface->BeginRubberBand();
  surface->SelectXorPen();
  b.pointer = Point2D{static_cast<float>(x), static_cast<float>(y)};
  // Both flags hold for a single draw. Once an arc sets `straight`, the later arcs of that draw
  // are straight too.
  b.noSolution = false;
  b.straight = false;
  if (b.snapMarkerOn) drawSnapMarker(layer);
  switch (b.kind) {
    case 0:
    case 1:
      if (b.ghostCount > 0)
        moveGhostSegments(layer, x, y);
      else
        drawRectangleEcho(layer, x, y);
      break;
    case 2: drawThreePointArcEcho(layer, x, y); break;
    case 3: drawNodeListEcho(layer, x, y); break;
    case 4:
    case 5: drawBezierControls(layer); break;
    case 6: drawCircle(layer); break;
    case 7: drawLineConstruction(layer); break;
    case 8: drawGivenRectangle(layer); break;
    case 9: drawArcConstruction(layer); break;
    case 10:
    case 11: drawTwoSegmentConstruction(layer); break;
    default: break;
  }
  // Flushed before the saved draw mode returns, so that pending segments go out in the band's
  // mode.
  surface->Flush();
  surface->SetDrawMode(savedMode);
}

void moveRubberBand(EngineWindowLayer& layer, int32_t x, int32_t y, int16_t w) {
  RubberBandState& b = layer.band;
  // Window 0 leaves everything as it is, including an echo on screen.
  if (w == 0) return;
  // The old echo goes first, while the prepared values are still those it was drawn with.
  if (b.drawnX != kNotDrawn || b.drawnY != kNotDrawn) drawRubberBand(layer, b.drawnX, b.drawnY);
  b.previousLabel = b.labelPosition;
  b.drawnX = b.drawnY = kNotDrawn;
  bool show = true;
  // Ghosts of kind 0 show in window 1 alone and node lists in showWindow alone; other bands show
  // in whichever window the pointer is. A hidden band has still been erased above.
  if (b.ghostCount == 0 || b.kind != 0) {
    if (b.kind == 3) {
      show = w == b.showWindow;
      // Node lists are prepared on every shown move, even within one window.
      if (show) prepareRubberBand(layer, w);
    }
  } else {
    show = w == 1;
  }
  if (!show) return;
  // Just the window is compared. A caller that changes the band or view within one window must
  // prepare it itself or call resetRubberBandPosition, which clears preparedWindow.
  if (w != b.preparedWindow) prepareRubberBand(layer, w);
  drawRubberBand(layer, x, y);
  b.drawnX = x;
  b.drawnY = y;
  if (b.kind == 0 || b.kind == 1 || b.kind == 3) return;
  for (const ReadoutField& field : b.readouts) {
    char letter = field.letter;
    int decimals = field.decimals;
    // Letter Q stands for the workspace's own format, as found during preparation.
    if (letter == 'Q') {
      letter = b.formatLetter;
      decimals = b.decimals;
    }
    // Field kinds 2 and 3 show two decimals whatever the field or workspace asks for.
    if (field.kind == 2 || field.kind == 3) decimals = 2;
    const FieldText text = formatFieldValue(layer, field.kind, field.width, decimals, letter);
    drawTextAtCell(layer, field.column, field.row, text.text.data(), text.length, true);
    drawDirectionBitmap(layer, text.code, field.column + static_cast<float>(field.width) + 2.0f, field.row);
  }
}

void eraseRubberBand(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  // Without this test a second erase would draw the band back. A position counts as not drawn only
  // when both coordinates hold the marker value.
  if (b.drawnX == kNotDrawn && b.drawnY == kNotDrawn) return;
  drawRubberBand(layer, b.drawnX, b.drawnY);
  b.previousLabel = b.labelPosition;
  b.drawnX = b.drawnY = kNotDrawn;
}

void repaintRubberBand(EngineWindowLayer& layer, int16_t w, int32_t left, int32_t top, int32_t right,
                       int32_t bottom) {
  RubberBandState& b = layer.band;
  if (b.drawnX == kNotDrawn && b.drawnY == kNotDrawn) return;
  // The pixel values fit the prepared window alone, so no other window can be repainted from them.
  // The caller must pass an area from which the echo has gone, because combining it over an intact
  // echo would remove it.
  if (w != b.preparedWindow) return;
  CScreenPlot* surface = layer.windows.surface.get();
  pal::Dc* window = surface ? surface->deviceContext : nullptr;
  if (!window || right <= left || bottom <= top) return;
  // In place of a clip region: the band is drawn by exclusive-or onto a black
  // memory context, and the rectangle of it is combined into the window the
  // same way, so pixels outside the rectangle stay as they are. The memory
  // context has the window's size, so the band is cut at the same edges.
  const int width = std::max<int>(right, window->GetDeviceCaps(pal::HORZRES));
  const int height = std::max<int>(bottom, window->GetDeviceCaps(pal::VERTRES));
  std::unique_ptr<pal::Dc> memory = window->CreateCompatibleDc(width, height);
  if (!memory) return;
  memory->SetROP2(pal::R2_XORPEN);
  // drawRubberBand draws through the surface's context, so the memory context is swapped in for
  // one call. It is put back at once, since the memory context is destroyed when this function
  // returns.
  surface->deviceContext = memory.get();
  drawRubberBand(layer, b.drawnX, b.drawnY);
  surface->deviceContext = window;
  // Pens were selected into the memory context meanwhile, so what the cache remembers no longer
  // describes the window's context.
  surface->InvalidatePenCache();
  window->BitBlt(left, top, right - left, bottom - top, *memory, left, top, pal::SRCINVERT);
  window->GdiFlush();
}

// Forgets the echo without drawing, for when its pixels are already gone; an echo still on screen
// would stay there. Clearing preparedWindow makes the next move prepare afresh.
void resetRubberBandPosition(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  b.drawnX = b.drawnY = kNotDrawn;
  b.preparedWindow = 0;
  b.previousLabel = Point2D{kNoLabel, kNoLabel};
}

// Empties the band but neither erases it nor clears the drawn position. Erase first: once the kind
// is 0, a redraw no longer matches what is on screen.
void cancelRubberBand(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  b.nodes.clear();
  b.ghostCount = 0;
  b.kind = 0;
  b.snapMarkerOn = false;
}

// --- snapping ---

SnappedDirection snapDirectionAngle(const RubberBandState& band, Point2D a, Point2D b) {
  // Compares the two step multiples around the direction. With a step of 15 degrees, 40 degrees
  // lies between 30 and 45 and takes 45.
  const float c = directionAngle(a, b);
  const float stepDegrees = band.preparedWindow >= 2 ? band.angleStep2 : band.angleStep1;
  const float s = stepDegrees * std::numbers::pi_v<float> / 180.0f;
  // A step of zero or less means no snapping and would otherwise be divided by.
  if (s <= 0.0f) return {c, b, false};
  const float k = std::trunc(c / s);
  const float truncated = k * s;
  const float next = (c >= 0.0f ? k + 1.0f : k - 1.0f) * s;
  const float g = std::fabs(next - c) < std::fabs(c - truncated) ? next : truncated;
  const Point2D direction = unitVector(g);
  // The pointer is projected onto the chosen direction, and the snap holds if that moves it by
  // less than the aperture in pixels. Five degrees off moves it about 9 pixels at a distance of
  // 100 but 17 at 200, so snapping gets stricter further out.
  const Point2D p = a + direction * dot(b - a, direction);
  // Given code 12 forces the stepped direction at any distance, yet reports it as not snapped.
  if (band.given == 12) return {g, p, false};
  if (length(p - b) < band.snapAperture) return {g, p, true};
  return {c, b, false};
}

float snapToLengthStep(const RubberBandState& band, float v) {
  if (band.lengthStep < kPointTolerance) return v;
  // The second candidate lies further from zero, so negative values mirror positive ones: with
  // step 10, -47 is weighed between -40 and -50. A tie goes to the one nearer zero.
  const float k = std::trunc(v / band.lengthStep);
  const float truncated = k * band.lengthStep;
  const float next = (v >= 0.0f ? k + 1.0f : k - 1.0f) * band.lengthStep;
  const float nearer = std::fabs(next - v) < std::fabs(v - truncated) ? next : truncated;
  return std::fabs(nearer - v) <= band.snapAperture ? nearer : v;
}

Point2D snapLength(const RubberBandState& band, Point2D a, Point2D b, float& len) {
  len = length(b - a);
  // The length test also guards the division below. The stepped length may still come out as 0, in
  // which case the result is `a` itself.
  if (band.lengthStep < kPointTolerance || len < kPointTolerance) return b;
  const Point2D direction = (b - a) / len;
  len = snapToLengthStep(band, len);
  return a + direction * len;
}

Point2D snapRise(const RubberBandState& band, Point2D a, Point2D b, float& rise) {
  rise = snapToLengthStep(band, b.y - a.y);
  return Point2D{b.x, a.y + rise};
}

Point2D snapRun(const RubberBandState& band, Point2D a, Point2D b, float& run) {
  run = snapToLengthStep(band, b.x - a.x);
  return Point2D{a.x + run, b.y};
}

// --- primitives ---

void drawBandLine(EngineWindowLayer& layer, Point2D p, Point2D q, int style, bool arrowGap) {
  const Point2D d = q - p;
  const float len = length(d);
  if (arrowGap && len >= kPointTolerance) q = q - d * (kArrowGap / len);
  if (len >= kPointTolerance) {
    // A nearly vertical or horizontal line is made exactly so, which keeps the rounding of its two
    // ends from putting a one-pixel jog in it.
    if (std::fabs(d.x / len) < layer.band.tolerance) q.x = p.x;
    if (std::fabs(d.y / len) < layer.band.tolerance) q.y = p.y;
  }
  setStyle(layer, style);
  segment(layer, p, q);
  // Style 0 is restored after each styled line; the other primitives draw in whatever style is
  // current.
  setStyle(layer, 0);
}

void drawBandBox(EngineWindowLayer& layer, Point2D p, Point2D q) {
  segment(layer, p, Point2D{p.x, q.y});
  segment(layer, Point2D{p.x, q.y}, q);
  segment(layer, q, Point2D{q.x, p.y});
  segment(layer, Point2D{q.x, p.y}, p);
}

// Runs through q at the angle to the window's edges. An oblique line leaves the stretch between p
// and q open, which modes 1 and 2 widen at q or at both ends; an upright or level one is drawn
// across whole.
void drawConstructionLine(EngineWindowLayer& layer, Point2D p, Point2D q, float angle, int mode) {
  const RubberBandState& b = layer.band;
  const float width = static_cast<float>(b.windowWidth);
  const float height = static_cast<float>(b.windowHeight);
  const Point2D d = unitVector(angle);
  if (mode == 1 || mode == 2) q = q + d * kArrowGap;
  if (mode == 2) p = p - d * kArrowGap;
  setStyle(layer, 4);
  const float c = std::cos(angle), s = std::sin(angle);
  // These two cases are split off because the slope, or its inverse, would divide by nearly zero
  // below.
  if (std::fabs(c) < kAngleTolerance) {
    segment(layer, Point2D{q.x, 0.0f}, Point2D{q.x, height});
  } else if (std::fabs(s) < kAngleTolerance) {
    segment(layer, Point2D{0.0f, q.y}, Point2D{width, q.y});
  } else {
    const float t = s / c;
    auto onTop = [&]() { return Point2D{q.x - q.y / t, 0.0f}; };
    auto onBottom = [&]() { return Point2D{q.x + (height - q.y) / t, height}; };
    auto onLeft = [&]() { return Point2D{0.0f, q.y - q.x * t}; };
    auto onRight = [&]() { return Point2D{width, q.y + (width - q.x) * t}; };
    auto inX = [&](Point2D v) { return v.x >= 0.0f && v.x <= width; };
    auto inY = [&](Point2D v) { return v.y >= 0.0f && v.y <= height; };
    // Remembers the edge used so that the second search does not find the same crossing again. In
    // an 800 by 600 window, q = (400,300) at 45 degrees crosses the top at (100,0) and the bottom
    // at (700,600).
    int firstEdge;  // 0 top, 1 left, 2 bottom
    Point2D first;
    if (inX(onTop())) {
      first = onTop();
      firstEdge = 0;
    } else if (inY(onLeft())) {
      first = onLeft();
      firstEdge = 1;
    } else {
      first = onBottom();
      firstEdge = 2;
    }
    Point2D second;
    if (firstEdge != 2 && inX(onBottom()))
      second = onBottom();
    else if (inY(onRight()))
      second = onRight();
    else if (firstEdge != 0 && inX(onTop()))
      second = onTop();
    else
      second = onLeft();
    // Each edge point is joined to the nearer of p and q, so the two pieces do not overlap and
    // cancel.
    const bool pNearer = lengthSquared(p - first) <= lengthSquared(q - first);
    segment(layer, first, pNearer ? p : q);
    segment(layer, pNearer ? q : p, second);
  }
  setStyle(layer, 0);
}

// Marks the overrun past p with a tick 10 pixels long; mode 1 adds one on the opposite side. q
// matters just for field 4, where it gives the direction. With p = (200,100), angle 0 and an
// overrun of 6, the ticks stand at x = 206 and 194.
void drawOverrunTicks(EngineWindowLayer& layer, Point2D p, Point2D q) {
  const RubberBandState& b = layer.band;
  if (b.overrunMode == 0) return;
  float angle = 0.0f;
  switch (b.drivenField) {
    case 2:
    case 3: return;
    case 4: angle = directionAngle(q, p); break;
    case 5: angle = b.rise > 0.0f ? kHalfPi : 3.0f * kHalfPi; break;
    case 6: angle = b.run > 0.0f ? 0.0f : kPi; break;
    case 7: angle = b.centreRise > 0.0f ? 0.0f : kPi; break;
    case 8: angle = b.centreRun > 0.0f ? 0.0f : kPi; break;
    default: angle = 0.0f; break;
  }
  const Point2D d = unitVector(angle);
  const Point2D across = perpendicular(d) * 5.0f;
  const Point2D tick = p + d * b.overrun;
  segment(layer, tick - across, tick + across);
  if (b.overrunMode == 1) {
    const Point2D other = p - d * b.overrun;
    segment(layer, other - across, other + across);
  }
}

void drawBandArc(EngineWindowLayer& layer, Point2D p, Point2D q, Point2D centre, float radius, float sweep) {
  RubberBandState& b = layer.band;
  // Beyond this radius the arc is drawn as its chord.
  if (!b.straight && radius > 100000.0f) b.straight = true;
  if (b.straight) {
    segment(layer, p, q);
    return;
  }
  drawArcEcho(layer, centre.x, centre.y, p.x, p.y, radius, sweep);
}

void drawBandArcSigned(EngineWindowLayer& layer, Point2D p, Point2D q, Point2D centre, float radius) {
  const RubberBandState& b = layer.band;
  // The sign of the radius carries the turning direction and its size the radius; one below the
  // tolerance draws nothing.
  if (std::fabs(radius) < b.tolerance) return;
  float sweep = 0.0f;
  if (!b.straight) sweep = arcSweep(b, p, q, centre, radius < 0.0f ? -1.0f : 1.0f);
  drawBandArc(layer, p, q, centre, std::fabs(radius), sweep);
}

// A negative direction gives a sweep from 0 up to 2 pi, any other a sweep from -2 pi up to 0. With
// p at angle 0 and q at pi/2 these are pi/2 and 3 pi/2 - 2 pi = -pi/2. Ends that coincide give 0,
// not a full circle.
float arcSweep(const RubberBandState& band, Point2D p, Point2D q, Point2D centre, float direction) {
  if (length(q - p) < band.tolerance) return 0.0f;
  auto turn = [](float from, float to) { return normaliseAngle(to - from); };
  const float toP = directionAngle(centre, p);
  const float toQ = directionAngle(centre, q);
  if (direction < 0.0f) return turn(toP, toQ);
  return turn(toQ, toP) - kTwoPi;
}

void drawAngleDimension(EngineWindowLayer& layer, Point2D p, Point2D q, int angleField, int style) {
  RubberBandState& b = layer.band;
  drawBandLine(layer, p, q, b.moveStyle ? 3 : style, true);
  // Kind 11 has its start and end angles exchanged, so field 3 reads the end angle for other kinds
  // and the start angle for this one.
  const bool exchanged = b.preparedKind == 11;
  const bool end = (angleField == 3) != exchanged;
  const float angle = end ? b.endAngle : b.startAngle;
  // The arc reaches half way along the line at most, with a cap: a line of 100 and an arcCap of 20
  // give min(50, 40) = 40.
  const float radius = std::min(length(q - p) / 2.0f, 2.0f * b.arcCap);
  Point2D start = p + unitVector(angle) * radius;
  const Point2D other = p - unitVector(angle) * radius;
  // Of the two opposite points on the circle, the arc starts at the one on the side facing q.
  if (lengthSquared(other - q) < lengthSquared(start - q)) start = other;
  double value = 0.0;
  const int code = fieldDirectionCode(b, angleField, value);
  if (value == 0.0) return;
  // The value is in degrees and the factor is pi/180. The listed codes turn the other way; a zero
  // value has left just the line.
  float sweep = static_cast<float>(value * 0.01745329);
  if (code == 8 || code == 10 || code == 12 || code == 14) sweep = -sweep;
  drawArcEcho(layer, p.x, p.y, start.x, start.y, radius, sweep);
}

void drawBezierControls(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  // Kind 4 moves the first control point and kind 5 the second; the marker square goes on the one
  // that stays.
  if (b.kind == 4)
    b.centre = b.pointer;
  else
    b.through = b.pointer;
  drawBezierEcho(layer, b.start, b.centre, b.through, b.end);
  segment(layer, b.start, b.centre);
  segment(layer, b.through, b.end);
  const Point2D fixed = b.kind == 4 ? b.through : b.centre;
  if (layer.windows.surface) {
    // The square is drawn straight to the device context, so pending segments are sent out before
    // it.
    layer.windows.surface->Flush();
    drawMarkerSquare(layer.windows.surface->deviceContext, cut(fixed.x), cut(fixed.y));
  }
}

void drawSnapMarker(EngineWindowLayer& layer) {
  const RubberBandState& b = layer.band;
  CScreenPlot* surface = layer.windows.surface.get();
  if (!surface) return;
  // Pending segments leave with their own pen before another is chosen, and the circle is flushed
  // before the exclusive-or pen returns for the rest of the band.
  surface->Flush();
  surface->SelectPen(surface->deviceContext, surface->contrastColour(kColourWhite));
  drawArcEcho(layer, b.snapMarker.x, b.snapMarker.y, b.snapMarker.x + 7.0f, b.snapMarker.y, 7.0f, kTwoPi);
  surface->Flush();
  surface->SelectXorPen();
}

}  // namespace engine
