#pragma once
// The pieces of the graphics window's feedback drawing that stand on their
// own: the shared point buffer that gathers feedback lines into one
// poly-draw call per 4000 vertices, and the clipping of construction lines
// and huge circles to the window. (gwnd_feedback.cpp)
//
// The point buffer is one per process and belongs to the user-interface
// thread: a drawing operation fills it and flushes it before it returns.
#include "pal/gdi/dc.h"

namespace feedback {

// Vertices the buffer holds, and the count from which the next vertex first
// draws what is pending.
inline constexpr int kPolyBufferSize = 4000;
inline constexpr int kPolyBufferFlushAt = 3997;

// Appends a move-to: a trailing move-to is replaced, a move-to to the last
// vertex is skipped; a full buffer is drawn and emptied first.
void PolyBufferMoveTo(pal::Dc* dc, pal::POINT point);
// Appends a line-to, skipped when it goes to the last vertex; a full buffer
// is drawn and emptied first, and the run goes on from where the pen stood.
void PolyBufferLineTo(pal::Dc* dc, pal::POINT point);
// Drops a trailing move-to, draws the pending vertices with one poly-draw
// call when at least two remain, and empties the buffer.
void PolyBufferFlush(pal::Dc* dc);
// Pending vertices (for tests).
int PolyBufferCount();

// The two points where the line through the point at the screen angle
// (radians, y downwards) crosses the window border 0..right, 0..bottom.
void ClipLineToWindow(double angle, double px, double py, int bottom, int right, pal::POINT& first, pal::POINT& second);

// The points where the circle crosses the rectangle's sides, in order
// around the circle (anticlockwise on the screen), so that consecutive
// points bound the pieces of the circle inside the rectangle. Answers their
// count (at most 8); 0 when the circle's square misses the rectangle or
// the circle crosses no side.
int ClipCircleToRect(double cx, double cy, double radius, const pal::RECT& rect, pal::POINT (&points)[8]);

}  // namespace feedback
