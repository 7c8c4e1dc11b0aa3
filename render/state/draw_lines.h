#pragma once
// The draw-line list: lines that the overlay drawers of the 3D view queue
// in the render state during a draw, each with its width, height, colour
// and kind, and that the extras pass draws together at its end
// (render/lines/queued_lines.h), colour by colour.
//
// The list is the render state's drawLines array with its capacity and
// count. It grows by doubling plus 60 entries (0, 60, 180, 420, ...); the
// extras pass sets the count to 0 at its start and the array stays at its
// largest size. A list that cannot grow keeps what it held and the line is
// not queued (render status 1).
//
// Points are in the scene's model axes (z up). The adders that take a
// camera size the line in pixels at the camera: one pixel measures
// tan(field of view / 2) x 2 x distance / picture height model units.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"

namespace engine {
struct Camera;
}  // namespace engine

namespace render {

struct RenderState;

// How a queued line is drawn.
inline constexpr std::int32_t kThinLine = 1;      // an OpenGL line of width 1
inline constexpr std::int32_t kBoxInFront = 2;    // a box drawn without the depth test
inline constexpr std::int32_t kBoxWithDepth = 3;  // a box drawn with the depth test
inline constexpr std::int32_t kLineDrawn = 4;     // drawn already

// The width and height that stand for a value of 0 or below.
inline constexpr float kSmallestLineSize = 0.3f;
// Lines shorter than this are not queued by the adders that measure them.
inline constexpr float kShortestLine = engine::kPointTolerance;
// The size of a point marker in pixels.
inline constexpr float kPointMarkerPixels = 4.2f;

// A queued line (52 bytes). The side vector is a unit vector across the
// line: the box of a thick line is built along it with the width, and
// across both with the height.
struct DrawLine {
  float start[3];
  float end[3];
  float side[3];
  float width;
  float height;
  std::uint32_t colour;  // 0x00BBGGRR
  std::int32_t kind;     // kThinLine .. kLineDrawn
};
static_assert(sizeof(DrawLine) == 52, "a draw-line entry is 52 bytes");

// Appends one entry; widths and heights of 0 or below become 0.3.
void addDrawLine1(RenderState& state, const float start[3], const float end[3], const float side[3],
                  float width, float height, std::uint32_t colour, std::int32_t kind);

// The side vector of a line along the unit direction d: normalise(u x d)
// with u = (0, 0, 1), or (1, 0, 0) when |u . d| > 0.9.
engine::Point3D lineSideVector(const engine::Point3D& direction);

// Model size of one pixel at the camera's distance, and at a point (the
// eye-to-point distance for a perspective camera, the camera distance
// otherwise).
float pixelSizeAtTarget(const engine::Camera& camera);
float pixelSizeAt(const engine::Camera& camera, const engine::Point3D& point);

// A line whose width and height are `pixels` at the camera's distance;
// answers its length, and queues nothing when that is below 0.005.
float addScreenLine(RenderState& state, const engine::Camera& camera, const engine::Point3D& start,
                    const engine::Point3D& end, float pixels, std::uint32_t colour, std::int32_t kind);
// A thin line between the points, carried through the frame when one is
// given; answers its length, and queues nothing when that is below 0.005.
float addModelLine(RenderState& state, const engine::Point3D& start, const engine::Point3D& end,
                   const engine::Frame3D* frame, std::uint32_t colour);
// A dot of 4.2 pixels at a point (carried through the frame when given),
// drawn in front of everything: a zero-length entry across x.
void addPointMarker(RenderState& state, const engine::Camera& camera, float x, float y, float z,
                    const engine::Frame3D* frame, std::uint32_t colour);
// The same at a point, sized by the camera's pixel size there.
void addPointMarkerAt(RenderState& state, const engine::Camera& camera, const engine::Point3D& point,
                      std::uint32_t colour);

// The colour of the rubber band (0x00BBGGRR).
inline constexpr std::uint32_t kRubberBandColour = 0x006400;
// Queues a window rectangle, or with `ellipse` the ellipse inside it
// (radii half its height and half its width, at most 100 points), as lines
// `pixels` wide drawn in front of everything in kRubberBandColour: its
// corners (window pixels x1, y1, x2, y2 of the camera's picture) are placed
// 0.45 x the camera's distance in front of the eye, so that the lines stay
// on the screen whatever the scene does.
void drawRubberBand(RenderState& state, const engine::Camera& camera, const float corners[4], bool ellipse,
                    float pixels);

}  // namespace render
