/*
 * Empties the draw-line list in batches of one colour and one kind. flushDrawLines finds the first
 * entry not yet marked kLineDrawn and hands its colour and kind to drawThinLines or drawLineBoxes,
 * which take matching entries in list order up to their limit and mark them. Boxes are built by
 * setVertexBox into shared arrays and drawn from a buffer pair that lives for one batch. An
 * entry's kind field is the only record of progress, so the list must not be reordered or refilled
 * during a flush.
 */
#include "render/lines/queued_lines.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/vectors.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "render/lights/materials.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"

namespace render {

namespace {

// Two points a line, so a full batch holds 8,192 points.
constexpr std::uint32_t kThinLinePoints = 2 * kThinLinesPerCall;

// Marking an entry drawn overwrites its kind, so comparing the kind is enough to leave out the
// entries already taken.
bool undrawn(const DrawLine& line, std::uint32_t colour, std::int32_t kind) {
  return line.kind == kind && line.colour == colour;
}

std::uint32_t countUndrawn(const RenderState& state, std::uint32_t colour, std::int32_t kind) {
  std::uint32_t count = 0;
  for (std::int32_t i = 0; i < state.drawLineCount; ++i)
    count += undrawn(state.drawLines[i], colour, kind) ? 1 : 0;
  return count;
}

// Red is the lowest byte, so shifts 0, 8 and 16 give red, green and blue: 0x006400 at shift 8
// gives 100 / 255, about 0.39.
float channel(std::uint32_t colour, int shift) {
  return static_cast<float>((colour >> shift) & 0xFF) / 255.0f;
}

void storeSwapped(const float p[3], float* out) {
  out[0] = p[0];
  out[1] = p[2];
  out[2] = -p[1];
}

engine::Point3D pointOf(const float p[3]) {
  return {p[0], p[1], p[2]};
}

// The axes and sizes of one box: from `start` along d for `length`, across
// s for `width` and n for `height`.
struct BoxFrame {
  engine::Point3D start;
  engine::Point3D d;
  engine::Point3D s;
  engine::Point3D n;
  float length;
  float width;
  float height;
};

BoxFrame boxFrameOf(const DrawLine& line) {
  BoxFrame box;
  box.width = line.kind == kThinLine ? kThinLineBoxWidth : line.width;
  box.start = pointOf(line.start);
  box.d = {line.end[0] - line.start[0], line.end[1] - line.start[1], line.end[2] - line.start[2]};
  // The direction is made a unit vector in place, and the length it had becomes the box's length.
  box.length = engine::normalize3D(&box.d);
  if (box.length < kShortestLine) {
    // A cube of the width centred on the point.
    box.d = {1.0f, 0.0f, 0.0f};
    box.s = {0.0f, 1.0f, 0.0f};
    box.length = box.width;
    box.height = box.width;
    // The box grows forwards from its start, so the start moves back by half the width: a width of
    // 4 at x = 10 covers 8 to 12.
    box.start = box.start + (-box.width / 2.0f) * box.d;
  } else {
    box.s = pointOf(line.side);
    box.height = line.height;
  }
  // n is taken perpendicular to both s and d, so an entry's side vector must not be parallel to
  // its line.
  engine::unitNormal3D(box.s, box.d, &box.n);
  return box;
}

// Draws the vertices as one lit, untextured batch; false when its buffers
// could not be made.
bool drawBoxes(RenderState& state, fold::Scene3D& scene, const engine::EngineView* view,
               const std::vector<RenderVertex>& vertices, const std::vector<std::uint16_t>& indices,
               std::uint32_t colour, std::int32_t kind) {
  VertexBufferPair pair;
  bool outOfMemory = false;
  setVertexBuffer2(&pair, vertices.data(), indices.data(), false, static_cast<std::uint32_t>(vertices.size()),
                   static_cast<std::uint32_t>(indices.size()), &outOfMemory);
  // Tested before the lights, draw state and material are set, so a failed batch leaves those as
  // they were.
  if (pair.vertexData == 0) return false;
  applyCameraLights(scene, view);
  pal::beginDrawState(kind == kBoxWithDepth);
  pal::enableVertexArrays(false);
  fold::MaterialColours material;
  material.baseColour = colour;
  material.shadedColour = engine::scaleColorref(colour, 0.3);
  applyMaterial(material, 1.0f);
  drawVertexBuffer(pair, false);
  freeVertexBufferPair(state, &pair);
  return true;
}

}  // namespace

void drawThinLines(RenderState& state, std::uint32_t colour) {
  const std::uint32_t count = countUndrawn(state, colour, kThinLine);
  if (count == 0) return;
  std::vector<float> points;
  try {
    points.resize(3 * static_cast<size_t>(std::min(2 * count, kThinLinePoints)));
  } catch (const std::bad_alloc&) {
    // No entry has been marked yet, which is how flushDrawLines learns that it has to stop.
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "drawThinLines", __LINE__);
    return;
  }
  const size_t room = points.size() / 3;
  size_t used = 0;
  // An entry needs room for two points. Of 5,000 matching lines the first call takes 4,096 and the
  // next one the other 904.
  for (std::int32_t i = 0; i < state.drawLineCount && used + 2 <= room; ++i) {
    DrawLine& line = state.drawLines[i];
    if (!undrawn(line, colour, kThinLine)) continue;
    storeSwapped(line.start, &points[3 * used++]);
    storeSwapped(line.end, &points[3 * used++]);
    line.kind = kLineDrawn;
  }
  pal::drawColoredLines(points.data(), static_cast<std::uint32_t>(used), channel(colour, 0),
                        channel(colour, 8), channel(colour, 16));
}

void drawLineBoxes(RenderState& state, fold::Scene3D& scene, const engine::EngineView* view,
                   std::uint32_t colour, std::int32_t kind) {
  // The limit keeps a batch at 220 x 24 = 5,280 vertices, well within the reach of 16-bit indices.
  const std::uint32_t taken = std::min(countUndrawn(state, colour, kind), kBoxesPerCall);
  if (taken == 0) return;
  std::vector<RenderVertex> vertices;
  std::vector<std::uint16_t> indices;
  try {
    vertices.resize(static_cast<size_t>(taken) * kBoxVertices);
    indices.resize(static_cast<size_t>(taken) * kBoxIndices);
  } catch (const std::bad_alloc&) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "drawLineBoxes", __LINE__);
    // Here the entries are still unmarked, so the flush ends; when only the buffer pair fails,
    // they are already marked and the flush goes on with the next colour or kind.
    scene.renderOutOfMemory = 1;
    return;
  }
  std::uint32_t vertexCount = 0;
  std::uint32_t indexCount = 0;
  // setVertexBox adds exactly kBoxVertices vertices an entry, so the count meets the array's size
  // after the last box that fits.
  for (std::int32_t i = 0; i < state.drawLineCount && vertexCount < vertices.size(); ++i) {
    DrawLine& line = state.drawLines[i];
    if (!undrawn(line, colour, kind)) continue;
    setVertexBox(line, vertices.data(), indices.data(), &vertexCount, &indexCount);
    line.kind = kLineDrawn;
  }
  if (!drawBoxes(state, scene, view, vertices, indices, colour, kind)) scene.renderOutOfMemory = 1;
}

void flushDrawLines(RenderState& state, fold::Scene3D& scene, const engine::EngineView* view) {
  if (state.drawLineCount == 0) return;
  // Each pass either marks at least the entry it found or leaves the loop, so the loop ends.
  // Colours are drawn in the order of their first entry: for red, green, red of one kind, both
  // reds come before the green.
  for (;;) {
    DrawLine* next = nullptr;
    for (std::int32_t i = 0; i < state.drawLineCount && !next; ++i)
      if (state.drawLines[i].kind != kLineDrawn) next = &state.drawLines[i];
    if (!next) break;
    const std::uint32_t colour = next->colour;
    const std::int32_t kind = next->kind;
    if (kind == kThinLine) {
      drawThinLines(state, colour);
    } else if (kind == kBoxInFront || kind == kBoxWithDepth) {
      drawLineBoxes(state, scene, view, colour, kind);
    } else {
      next->kind = kLineDrawn;  // a kind that draws nothing
      continue;
    }
    // An entry still undrawn found no memory: the rest of the list is
    // dropped rather than tried again forever.
    if (next->kind != kLineDrawn) break;
  }
  // Reached after a failed batch too, so the next frame starts with an empty list and the usual
  // lighting state.
  state.drawLineCount = 0;
  pal::enableDepthTest(true);
  pal::enableVertexArray(false);
  pal::enableNormalArray(false);
  pal::enableColorMaterial(false);
  pal::enableLighting(true);
  applySceneLights(scene);
}

void setVertexBox(const DrawLine& line, RenderVertex* vertices, std::uint16_t* indices,
                  std::uint32_t* vertexCount, std::uint32_t* indexCount) {
  const BoxFrame box = boxFrameOf(line);
  engine::Point3D near[4];
  // The start is the middle of the near face, so its corners lie half a width and half a height
  // away: a 2 x 4 face reaches 1 to each side along s and 2 along n.
  near[0] = (box.start + (-box.width / 2.0f) * box.s) + (-box.height / 2.0f) * box.n;
  near[1] = near[0] + box.width * box.s;
  near[2] = near[1] + box.height * box.n;
  near[3] = near[2] + -box.width * box.s;
  engine::Point3D far[4];
  // far[i] lies straight along d from near[i]; the four side faces below depend on this pairing.
  for (int i = 0; i < 4; ++i) far[i] = near[i] + box.length * box.d;
  const auto quad = [&](const engine::Point3D& a, const engine::Point3D& b, const engine::Point3D& c,
                        const engine::Point3D& d) {
    addQuad(a, b, c, d, vertices, indices, vertexCount, indexCount);
  };
  quad(near[0], near[1], near[2], near[3]);
  // The far ring is walked the other way round, so that this face looks away from the near one.
  quad(far[0], far[3], far[2], far[1]);
  quad(near[1], near[0], far[0], far[1]);
  quad(near[2], near[1], far[1], far[2]);
  quad(near[3], near[2], far[2], far[3]);
  quad(near[0], near[3], far[3], far[0]);
}

}  // namespace render
