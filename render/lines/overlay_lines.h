#pragma once
// Lines of the drag overlays, drawn at once in window pixels over the saved
// picture of a bitmap drag (the pixel projection set by the drag frame):
// each through the OpenGL layer's coloured line, in the colour of its line
// record.
namespace engine {
struct Point2D;
}  // namespace engine

namespace render {

// How an overlay's lines look: their colour, each part 0 to 1.
struct OverlayLine {
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
};

// One line from the point to (toX, toY) (window pixels) of the width, at
// the depth (0.5 for the overlays: in front of the saved picture).
void drawLineSegment(const OverlayLine& line, const engine::Point2D& from, float toX, float toY, float width,
                     float depth);

}  // namespace render
