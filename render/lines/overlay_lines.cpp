// Lines of the drag overlays.
#include "render/lines/overlay_lines.h"

#include "engine/base/point2d.h"
#include "pal/gl/gl_drawing.h"

namespace render {

void drawLineSegment(const OverlayLine& line, const engine::Point2D& from, float toX, float toY, float width,
                     float depth) {
  // Both ends take the same depth, so the segment lies parallel to the picture and neither end is
  // nearer than the other.
  const float start[3] = {from.x, from.y, depth};
  const float end[3] = {toX, toY, depth};
  pal::drawColoredLine(start, end, width, line.red, line.green, line.blue);
}

}  // namespace render
