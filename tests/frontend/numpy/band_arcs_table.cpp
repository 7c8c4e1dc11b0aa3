// Prints the arcs the rubber band solves at pointer positions, one JSON
// record a line, for band_arcs_check.py to solve again with numpy: the
// band's start, end, centre, join point, signed radius and flags after a
// pointer move, for arc constructions (kind 9) and line-and-arc figures
// (kinds 10 and 11). Pixels of a 640 x 480 surface, y downward.
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

#include "engine/context/view.h"
#include "engine/geometry/transform.h"
#include "frontend/rubber_band.h"
#include "pal/gdi/recording_dc.h"

namespace {

using engine::Point2D;
using engine::RubberBandState;

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

struct Case {
  const char* name;
  int16_t kind;
  int16_t given;
  int16_t second;
  int16_t driven;
  Point2D start;   // millimetres
  Point2D end;     // millimetres (given 10)
  Point2D centre;  // millimetres (given 9)
  float length;    // millimetres (given 4, 9; second 4)
  float rise;      // millimetres, y up
  float run;
  float startAngle;  // degrees, y up
  float endAngle;
  int x, y;  // the pointer
};

void printPoint(const char* key, Point2D p) { std::printf("\"%s\": [%.6f, %.6f], ", key, p.x, p.y); }

}  // namespace

int main() {
  pal::RecordingDc dc{640, 480};
  auto surface = std::make_shared<engine::CScreenPlot>(&dc);
  surface->clientWidth = 640;
  surface->clientHeight = 480;
  engine::EngineView view;
  view.transform = engine::identityTransform();
  view.displayWidth = 640;
  view.displayHeight = 480;
  const Case cases[] = {
      // Given 10 (end fixed), driven 4: the arc through the pointer.
      {"through-pointer", 9, 10, 1, 4, {29, 29}, {58, 29}, {}, 0, 0, 0, 0, 0, 150, 300},
      {"through-pointer-below", 9, 10, 1, 4, {29, 29}, {58, 40}, {}, 0, 0, 0, 0, 0, 170, 420},
      {"pointer-on-chord", 9, 10, 1, 4, {29, 29}, {58, 29}, {}, 0, 0, 0, 0, 0, 150, 380},
      // Given 10, driven 2: the start direction snapped, the centre on its normal.
      {"end-fixed-start-angle", 9, 10, 1, 2, {29, 29}, {58, 29}, {}, 0, 0, 0, 0, 0, 160, 320},
      // Given 4 (radius) with the rise fixed and the run driven: the chord finisher.
      {"radius-chord", 9, 4, 5, 6, {29, 29}, {}, {}, 20, 5, 0, 0, 0, 190, 300},
      {"radius-below-half-chord", 9, 4, 5, 6, {29, 29}, {}, {}, 5, 5, 0, 0, 0, 300, 300},
      // The radius and the end angle fixed: a rise that puts the centre
      // farther than the radius from S has no arc.
      {"radius-end-angle-too-far", 9, 4, 3, 5, {29, 29}, {}, {}, 5, 0, 0, 0, 90, 200, 470},
      // The centre fixed, a driven rise of 0: the end on the start.
      {"centre-fixed-rise-zero", 9, 9, 1, 5, {29, 29.145f}, {}, {49, 29.145f}, 20, 0, 0, 0, 0, 190, 379},
      // Given 9 (centre fixed), driven run: the end on the circle.
      {"centre-fixed-run", 9, 9, 1, 6, {29, 29}, {}, {49, 29}, 20, 0, 0, 0, 0, 190, 250},
      // Given 1 with the rise and end angle fixed, the run driven.
      {"rise-end-angle", 9, 1, 14, 6, {29, 29}, {}, {}, 0, 10, 0, 0, 30, 200, 300},
      // A line and an arc: the radius fixed, the end direction driven.
      {"line-arc-end-driven", 10, 10, 4, 3, {29, 29}, {87, 58}, {}, 10, 0, 0, 0, 0, 400, 150},
      {"line-arc-end-driven-other-side", 10, 10, 4, 3, {29, 29}, {87, 58}, {}, 10, 0, 0, 0, 0, 250, 100},
      // A line and an arc: the start direction fixed, the end direction driven.
      {"line-arc-tangent", 10, 10, 2, 3, {29, 29}, {87, 58}, {}, 0, 0, 0, 0, 0, 318, 181},
      // The arc would need the line to run backwards from S: no figure.
      {"line-arc-tangent-behind", 10, 10, 2, 3, {29, 29}, {87, 58}, {}, 0, 0, 0, 0, 0, 420, 150},
      // The start direction fixed (0 degrees), the radius driven.
      {"line-arc-radius-from-start", 10, 10, 2, 4, {29, 29}, {87, 58}, {}, 0, 0, 0, 0, 0, 200, 330},
      // The end direction fixed (90 degrees), the radius driven.
      {"line-arc-radius-to-end", 10, 10, 3, 4, {29, 29}, {87, 58}, {}, 0, 0, 0, 0, 90, 250, 250},
      // The radius fixed, the start direction driven.
      {"line-arc-start-driven", 10, 10, 4, 2, {29, 29}, {87, 58}, {}, 10, 0, 0, 0, 0, 250, 300},
  };
  for (const Case& c : cases) {
    engine::EngineWindowLayer layer;
    layer.windows.surface = surface;
    layer.view = &view;
    RubberBandState& b = layer.band;
    b.kind = c.kind;
    b.given = c.given;
    b.secondGiven = c.second;
    b.drivenField = c.driven;
    b.startMm = c.start;
    b.endMm = c.end;
    b.centreMm = c.centre;
    b.givenLength = c.length;
    b.givenRise = -c.rise;
    b.givenRun = c.run;
    b.startAngle = engine::mirrorAngle(engine::normaliseAngle(c.startAngle * kDegree));
    b.endAngle = engine::mirrorAngle(engine::normaliseAngle(c.endAngle * kDegree));
    b.angleStep1 = 0;    // no angle snapping
    b.stepIndex1 = 8;    // no length snapping
    b.unitFactor = 1.0f;
    // The band's prepare scales the given quantities of the given code;
    // the fixed second quantities are scaled here the same way.
    engine::prepareRubberBand(layer, 1);
    const float s = b.pixelsPerMm;
    if (c.second == 5 || c.second == 14) b.rise = -c.rise * s;
    if (c.second == 4) b.length = c.length * s;
    engine::moveRubberBand(layer, c.x, c.y, 1);
    std::printf("{\"name\": \"%s\", \"kind\": %d, \"given\": %d, \"second\": %d, \"driven\": %d, ", c.name, c.kind,
                c.given, c.second, c.driven);
    printPoint("pointer", Point2D{static_cast<float>(c.x), static_cast<float>(c.y)});
    printPoint("S", b.start);
    printPoint("E", b.end);
    printPoint("C", b.centre);
    printPoint("T", b.through);
    std::printf("\"L\": %.6f, \"startAngle\": %.6f, \"endAngle\": %.6f, \"rise\": %.6f, \"run\": %.6f, ", b.length,
                b.startAngle, b.endAngle, b.rise, b.run);
    std::printf("\"noSolution\": %d, \"straight\": %d, \"drawn\": %zu}\n", b.noSolution ? 1 : 0, b.straight ? 1 : 0,
                dc.calls.size());
    dc.calls.clear();
  }
  return 0;
}
