#pragma once
// The echo drawings of the rubber band in the graphics window: the
// rectangle, the ghost segments moved with the pointer, the three-point
// arc and the node-list outlines; the arc and Bezier polylines they share;
// a marker square; the direction code of an angle label; and texts and
// small images at cells of the text window.
//
// Echo is drawn on the layer's surface with the exclusive-or raster
// operation and the surface's echo colour, so drawing a figure twice
// removes it. Pixels of the graphics window, y downward.
#include <cstdint>
#include <vector>

#include "frontend/engine_window_layer.h"

namespace engine {

// --- set-up by the digitising commands ---
void beginRubberBand(EngineWindowLayer& layer, int32_t x, int32_t y, int16_t axisLock, int16_t kind);
void setArcEchoPoints(EngineWindowLayer& layer, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void setNodeListEcho(EngineWindowLayer& layer, std::vector<EchoNode> nodes);
void requestCursorMove(EngineWindowLayer& layer, int32_t code, int32_t x, int32_t y);
void endRubberBand(EngineWindowLayer& layer);
// Adds a ghost segment: below the compaction mark any segment of some
// length, at the mark the list keeps only segments longer than 8 pixels
// (once), then only segments of 9 or more are taken. full is set (and
// nothing added) while the list holds its 500 segments.
void addGhostSegment(EngineWindowLayer& layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool& full);

// --- echoes ---
void drawRectangleEcho(EngineWindowLayer& layer, int32_t x, int32_t y);
void moveGhostSegments(EngineWindowLayer& layer, int32_t x, int32_t y);
void drawThreePointArcEcho(EngineWindowLayer& layer, int32_t x, int32_t y);
void drawNodeListEcho(EngineWindowLayer& layer, int32_t x, int32_t y);
// 1 + trunc(0.9 |sweep| sqrt(radius)) chords from the start point about the
// centre; vertices are cut to whole pixels after adding 0.5.
void drawArcEcho(EngineWindowLayer& layer, float centreX, float centreY, float startX, float startY, float radius,
                 float sweep);
// The chords of drawArcEcho; every chord count of the echo is 1 + the whole
// part of its measure, kept to kMaxEchoChords (a measure that is not a
// number gives one chord).
int arcEchoChords(float radius, float sweep);
inline constexpr int kMaxEchoChords = 20000;
int echoChords(double measure);
void drawBezierEcho(EngineWindowLayer& layer, Point2D p0, Point2D p1, Point2D p2, Point2D p3);
int bezierEchoChords(Point2D p0, Point2D p1, Point2D p2, Point2D p3);
void drawMarkerSquare(pal::Dc* dc, int32_t x, int32_t y);
// Direction code 7..14 of the label of an angle (radians; mirrored first);
// octants in axis mode 2.
int labelDirectionCode(float angle, int axisMode);

// --- the text window ---
void drawTextAt(EngineWindowLayer& layer, pal::Dc* dc, int32_t x, int32_t y, const char* text, int length);
void drawTextAtCell(EngineWindowLayer& layer, float column, float row, const char* text, int length,
                    bool underline);
void blitCellImage(EngineWindowLayer& layer, const pal::Dc* image, int row, int column);

// A segment of echo on the layer's surface.
void addEchoSegment(EngineWindowLayer& layer, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace engine
