#include "render/state/draw_lines.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/context/camera.h"
#include "render/state/render_state.h"

namespace render {

namespace {

// Room for one more entry: the array grows to 2 x capacity + 60 when full.
bool makeRoom(RenderState& state) {
  if (state.drawLineCount < state.drawLineCapacity) return true;
  const std::int64_t grown = 2 * static_cast<std::int64_t>(state.drawLineCapacity) + 60;
  if (grown > INT32_MAX) return false;
  DrawLine* lines = new (std::nothrow) DrawLine[static_cast<size_t>(grown)];
  if (!lines) return false;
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

float pixelSize(const engine::Camera& camera, float distance) {
  return std::tan(camera.fieldOfView / 2.0f) * 2.0f * distance / static_cast<float>(camera.pictureHeight);
}

// Queues the line with its side vector and answers its length; a line
// shorter than 0.005 is not queued.
float addMeasuredLine(RenderState& state, const engine::Point3D& start, const engine::Point3D& end,
                      float size, std::uint32_t colour, std::int32_t kind) {
  engine::Point3D d{end.x - start.x, end.y - start.y, end.z - start.z};
  const float length = engine::normalize3D(&d);
  if (length < kShortestLine) return length;
  float a[3], b[3], side[3];
  store(a, start);
  store(b, end);
  store(side, lineSideVector(d));
  addDrawLine1(state, a, b, side, size, size, colour, kind);
  return length;
}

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
  line.width = width > 0.0f ? width : kSmallestLineSize;
  line.height = height > 0.0f ? height : kSmallestLineSize;
  line.colour = colour;
  line.kind = kind;
}

engine::Point3D lineSideVector(const engine::Point3D& direction) {
  engine::Point3D up{0.0f, 0.0f, 1.0f};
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
  return addMeasuredLine(state, through(start, frame), through(end, frame), kSmallestLineSize, colour,
                         kThinLine);
}

void addPointMarker(RenderState& state, const engine::Camera& camera, float x, float y, float z,
                    const engine::Frame3D* frame, std::uint32_t colour) {
  const engine::Point3D p = through(engine::Point3D{x, y, z}, frame);
  addMarker(state, p, pixelSizeAt(camera, p) * kPointMarkerPixels, colour);
}

void addPointMarkerAt(RenderState& state, const engine::Camera& camera, const engine::Point3D& point,
                      std::uint32_t colour) {
  addMarker(state, point, pixelSizeAt(camera, point) * kPointMarkerPixels, colour);
}

}  // namespace render
