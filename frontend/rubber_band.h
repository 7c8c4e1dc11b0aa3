#pragma once
// The rubber band: the echo of the construction a point will complete,
// drawn with the exclusive-or raster operation on the layer's surface so
// that drawing it twice at one pointer removes it. This file holds the
// preparation for a window, the draw, move, erase, repaint, reset and
// cancel cycle, the dispatch by kind, the snapping of angles and lengths,
// and the primitives the constructions share.
//
// The band draws for layer.view (the view of the engine call) and reads the
// unit and number format of layer.workspace. Its window width and height are
// the client size of the surface it draws on.
//
// Kinds: 0 and 1 ghost segments or a rectangle, 2 a three-point arc, 3 node
// lists, 4 and 5 a Bezier curve with a moving control point, 6 a circle,
// 7 line constructions, 8 a rectangle, 9 arc constructions, 10 and 11 a
// line and an arc (the constructions are in band_constructions.h).
#include <cstdint>

#include "frontend/engine_window_layer.h"

namespace engine {

void prepareRubberBand(EngineWindowLayer& layer, int16_t window);
void drawRubberBand(EngineWindowLayer& layer, int32_t x, int32_t y);
void moveRubberBand(EngineWindowLayer& layer, int32_t x, int32_t y, int16_t window);
void eraseRubberBand(EngineWindowLayer& layer);
void repaintRubberBand(EngineWindowLayer& layer, int16_t window, int32_t left, int32_t top, int32_t right,
                       int32_t bottom);
void resetRubberBandPosition(EngineWindowLayer& layer);
void cancelRubberBand(EngineWindowLayer& layer);

// --- snapping ---
struct SnappedDirection {
  float angle = 0.0f;
  Point2D point;
  bool snapped = false;
};
SnappedDirection snapDirectionAngle(const RubberBandState& band, Point2D a, Point2D b);
// The value rounded to the length step where that lies within the aperture.
float snapToLengthStep(const RubberBandState& band, float v);
Point2D snapLength(const RubberBandState& band, Point2D a, Point2D b, float& length);
Point2D snapRise(const RubberBandState& band, Point2D a, Point2D b, float& rise);
Point2D snapRun(const RubberBandState& band, Point2D a, Point2D b, float& run);
// The step (scale x table entry) from the index, made smaller while it
// exceeds four window widths and larger while below a pixel; 0 at index 7.
float chooseLengthStep(int index, const float* table, float scale, int32_t windowWidth);
// 2 pi minus the angle; 0 stays 0.
float mirrorAngle(float angle);
// The angle reduced to [0, 2 pi).
float normaliseAngle(float angle);

// --- primitives ---
// The line style of what the band draws next (0 solid; 3 and 4 dashed).
void setBandLineStyle(EngineWindowLayer& layer, int style);
void drawBandLine(EngineWindowLayer& layer, Point2D p, Point2D q, int style, bool arrowGap);
void drawBandBox(EngineWindowLayer& layer, Point2D p, Point2D q);
void drawConstructionLine(EngineWindowLayer& layer, Point2D p, Point2D q, float angle, int mode);
void drawOverrunTicks(EngineWindowLayer& layer, Point2D p, Point2D q);
void drawBandArc(EngineWindowLayer& layer, Point2D p, Point2D q, Point2D centre, float radius, float sweep);
void drawBandArcSigned(EngineWindowLayer& layer, Point2D p, Point2D q, Point2D centre, float radius);
float arcSweep(const RubberBandState& band, Point2D p, Point2D q, Point2D centre, float direction);
void drawAngleDimension(EngineWindowLayer& layer, Point2D p, Point2D q, int angleField, int style);
void drawBezierControls(EngineWindowLayer& layer);
void drawSnapMarker(EngineWindowLayer& layer);
// The workspace's unit factor (millimetres per user unit) and its number
// format: the metric one for a factor of exactly 1, else the inch one.
void bandFormatOfWorkspace(const EngineWindowLayer& layer, float& unitFactor, char& letter, int16_t& decimals);
// Millimetres to pixels of the window (codes 1 and up; others leave it).
void mmPointToPixels(const EngineWindowLayer& layer, int16_t window, Point2D& point);
// Pixels back to millimetres (codes 1 and up).
void pixelPointToMm(const EngineWindowLayer& layer, int16_t window, Point2D& point);

}  // namespace engine
