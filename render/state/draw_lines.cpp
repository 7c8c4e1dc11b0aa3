/*
 * Collects lines and point markers for the 3D view in the render state's growing array, and works
 * out their thickness in model units from a size in pixels. Lines pass through addMeasuredLine,
 * which drops very short ones and finds the side vector, while markers go straight to
 * addDrawLine1; both end there as one appended entry. The rubber band is built from window pixels
 * placed on a plane in front of the eye and queued as ordinary screen lines.
 */
#include "render/state/draw_lines.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "render/state/render_state.h"

namespace render {

namespace {

// The rubber band lies this share of the camera's distance in front of
// the eye.
constexpr float kRubberBandDepth = 0.45f;
constexpr float kTwoPi = 6.2831853f;
// Reached at a mean radius of about 250 pixels; larger ellipses get longer segments instead of
// more points.
constexpr int kMostEllipsePoints = 100;

// Room for one more entry: the array grows to 2 x capacity + 60 when full.
bool makeRoom(RenderState& state) {
  if (state.drawLineCount < state.drawLineCapacity) return true;
  // Worked out in 64 bits so that doubling a large capacity cannot overflow before the test
  // against INT32_MAX.
  const std::int64_t grown = 2 * static_cast<std::int64_t>(state.drawLineCapacity) + 60;
  if (grown > INT32_MAX) return false;
  DrawLine* lines = new (std::nothrow) DrawLine[static_cast<size_t>(grown)];
  if (!lines) return false;
  // The old array is freed only after its entries are copied, so a failed allocation above leaves
  // the list as it was.
  std::copy(state.drawLines, state.drawLines + state.drawLineCount, lines);
  delete[] state.drawLines;
  state.drawLines = lines;
  state.drawLineCapacity = static_cast<std::int32_t>(grown);
  return true;
}

void store(float out[3], const engine::Point3D& p) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

engine::Point3D through(const engine::Point3D& p, const engine::Frame3D* frame) {
  if (!frame) return p;
  engine::Point3D out;
  engine::transformPoint3D(p, *frame, &out);
  return out;
}

// The field of view is in radians and the picture height must not be 0. With a field of view of 90
// degrees, distance 10 and 1000 rows, a pixel measures 1 x 2 x 10 / 1000 = 0.02.
float pixelSize(const engine::Camera& camera, float distance) {
  return std::tan(camera.fieldOfView / 2.0f) * 2.0f * distance / static_cast<float>(camera.pictureHeight);
}

// Queues the line with its side vector and answers its length; a line
// shorter than 0.005 is not queued.
float addMeasuredLine(RenderState& state, const engine::Point3D& start, const engine::Point3D& end,
                      float size, std::uint32_t colour, std::int32_t kind) {
  engine::Point3D d = end - start;
  // Leaves d as a unit vector, which lineSideVector needs for its 0.9 test, and gives the length
  // before scaling.
  const float length = engine::normalize3D(&d);
  if (length < kShortestLine) return length;
  float a[3], b[3], side[3];
  store(a, start);
  store(b, end);
  store(side, lineSideVector(d));
  addDrawLine1(state, a, b, side, size, size, colour, kind);
  return length;
}

// Start and end are the same point, so there is no direction to derive a side vector from and a
// fixed one is used. addMeasuredLine would drop the entry for its length of 0.
void addMarker(RenderState& state, const engine::Point3D& p, float size, std::uint32_t colour) {
  float at[3];
  store(at, p);
  const float side[3] = {1.0f, 0.0f, 0.0f};
  addDrawLine1(state, at, at, side, size, size, colour, kBoxInFront);
}

}  // namespace

void addDrawLine1(RenderState& state, const float start[3], const float end[3], const float side[3],
                  float width, float height, std::uint32_t colour, std::int32_t kind) {
  if (!makeRoom(state)) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "addDrawLine1", __LINE__);
    return;
  }
  DrawLine& line = state.drawLines[state.drawLineCount++];
  std::copy(start, start + 3, line.start);
  std::copy(end, end + 3, line.end);
  std::copy(side, side + 3, line.side);
  // The comparison also sends a NaN size to the smallest one.
  line.width = width > 0.0f ? width : kSmallestLineSize;
  line.height = height > 0.0f ? height : kSmallestLineSize;
  line.colour = colour;
  line.kind = kind;
}

void drawRubberBand(RenderState& state, const engine::Camera& camera, const float corners[4], bool ellipse,
                    float pixels) {
  if (camera.pictureHeight <= 0 || camera.pictureWidth <= 0) return;
  // Only x is put in order, for the ellipse's radius b; swapped y values merely reverse the
  // rectangle's direction, and radius a takes the absolute difference.
  const float x1 = std::min(corners[0], corners[2]), x2 = std::max(corners[0], corners[2]);
  const float y1 = corners[1], y2 = corners[3];
  const float depth = kRubberBandDepth * camera.distance;
  // In perspective a pixel covers less of a nearer plane, so its size is taken at the band's
  // depth; without perspective it is the same at every depth.
  const float size = pixelSize(camera, camera.perspectiveOn ? depth : camera.distance);
  const float halfWidth = static_cast<float>(camera.pictureWidth) / 2.0f;
  const float halfHeight = static_cast<float>(camera.pictureHeight) / 2.0f;
  // A window pixel as a point of the plane at the depth, in the scene.
  const auto place = [&](float x, float y) {
    // In view axes y runs away from the eye and z up, while window y grows downwards, hence
    // halfHeight - y. In an 800 x 600 picture, pixel (400, 300) lands at (0, depth, 0).
    const engine::Point3D inView{(x - halfWidth) * size, depth, (halfHeight - y) * size};
    engine::Point3D world;
    engine::inverseTransformPoint3D(inView, camera.viewFrame, &world);
    return world;
  };
  std::vector<engine::Point3D> outline;
  if (!ellipse) {
    outline = {place(x1, y1), place(x1, y2), place(x2, y2), place(x2, y1)};
  } else {
    const float a = std::fabs(y2 - y1) / 2.0f, b = (x2 - x1) / 2.0f;
    // The point count grows with the square root of the mean radius: radii of 50 give 7.07 x 6.283
    // + 0.6 = 45.03, so 45 points. Radii of 0 give no points and nothing is queued.
    const int n = std::min(static_cast<int>(std::sqrt((a + b) / 2.0f) * kTwoPi + 0.6f), kMostEllipsePoints);
    const float cx = (x1 + x2) / 2.0f, cy = (y1 + y2) / 2.0f;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) * kTwoPi / static_cast<float>(n);
      outline.push_back(place(cx + b * std::cos(t), cy + a * std::sin(t)));
    }
  }
  // The index wraps round, so the last point is joined to the first and the outline closes.
  for (size_t i = 0; i < outline.size(); ++i)
    (void)addScreenLine(state, camera, outline[i], outline[(i + 1) % outline.size()], pixels, kRubberBandColour,
                        kBoxInFront);
}

engine::Point3D lineSideVector(const engine::Point3D& direction) {
  engine::Point3D up{0.0f, 0.0f, 1.0f};
  // A line within about 26 degrees of the z axis is nearly parallel to up, and their cross product
  // would be close to zero. For direction (0, 0, 1) the x axis is used instead and the side is (0,
  // -1, 0).
  if (std::fabs(engine::dotProduct3D(up, direction)) > 0.9f) up = {1.0f, 0.0f, 0.0f};
  engine::Point3D side;
  engine::unitNormal3D(up, direction, &side);
  return side;
}

float pixelSizeAtTarget(const engine::Camera& camera) {
  return pixelSize(camera, camera.distance);
}

float pixelSizeAt(const engine::Camera& camera, const engine::Point3D& point) {
  if (!camera.perspectiveOn) return pixelSize(camera, camera.distance);
  return pixelSize(camera, engine::pointDistance3D(camera.eye, point));
}

float addScreenLine(RenderState& state, const engine::Camera& camera, const engine::Point3D& start,
                    const engine::Point3D& end, float pixels, std::uint32_t colour, std::int32_t kind) {
  return addMeasuredLine(state, start, end, pixelSizeAtTarget(camera) * pixels, colour, kind);
}

float addModelLine(RenderState& state, const engine::Point3D& start, const engine::Point3D& end,
                   const engine::Frame3D* frame, std::uint32_t colour) {
  // The length is measured after the frame is applied, so a frame that scales also decides whether
  // the line is long enough.
  return addMeasuredLine(state, through(start, frame), through(end, frame), kSmallestLineSize, colour,
                         kThinLine);
}

void addPointMarker(RenderState& state, const engine::Camera& camera, float x, float y, float z,
                    const engine::Frame3D* frame, std::uint32_t colour) {
  // The point is moved into the scene first, because its pixel size depends on its distance from
  // the eye there.
  const engine::Point3D p = through(engine::Point3D{x, y, z}, frame);
  addMarker(state, p, pixelSizeAt(camera, p) * kPointMarkerPixels, colour);
}

void addPointMarkerAt(RenderState& state, const engine::Camera& camera, const engine::Point3D& point,
                      std::uint32_t colour) {
  addMarker(state, point, pixelSizeAt(camera, point) * kPointMarkerPixels, colour);
}

}  // namespace render
