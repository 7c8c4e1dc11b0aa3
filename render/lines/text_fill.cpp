// Texts drawn filled in the 3D view.
#include "render/lines/text_fill.h"

#include <vector>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/transform_items.h"
#include "fold/mesh/triangulation.h"
#include "fold/outlines/arc_tessellation.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "render/lines/text_outlines.h"
#include "render/state/render_state.h"

namespace render {

namespace {

// Two line items count as one when they continue each other within this distance, which keeps the
// polygon's corner count, and so its triangles, low.
constexpr float kLoopMergeTolerance = 0.012f;
constexpr float kDragTextSize = 16.0f;
constexpr float kDragTextTolerance = 0.124f;

// Takes the next run of line items off the list (items before it that are
// not lines are freed); null when none is left.
engine::Item* takeLoop(engine::Item** list) {
  while (*list && !engine::isLineKind((*list)->kind)) {
    engine::Item* other = *list;
    *list = other->next;
    other->next = nullptr;
    engine::freeItem(&other);
  }
  engine::Item* loop = *list;
  if (!loop) return nullptr;
  engine::Item* last = loop;
  while (last->next && engine::isLineKind(last->next->kind)) last = last->next;
  *list = last->next;
  // Cutting the link makes the run a list of its own, which the caller frees; the items after it
  // stay on *list for the next call.
  last->next = nullptr;
  return loop;
}

}  // namespace

void setCharFaceTriangles(engine::EngineContext* /*workspace*/, engine::Item** outline,
                          const engine::Point3D& origin, bool flip, float* positions, float* normals,
                          std::uint32_t capacity, std::uint32_t* counter) {
  if (!outline || !positions || !normals || !counter || capacity == 0) {
    reportRenderStatus(kRenderInvalidInput, __FILE__, "setCharFaceTriangles", __LINE__);
    return;
  }
  const float normalY = flip ? -1.0f : 1.0f;
  // Each pass takes one loop off the outline, so the list shrinks until takeLoop finds no more
  // line items.
  while (engine::Item* loop = takeLoop(outline)) {
    engine::mergeContinuingItems(loop, kLoopMergeTolerance, 0);
    std::vector<engine::Point2D> points;
    for (const engine::Item* item = loop; item; item = item->next)
      points.push_back(engine::itemStartPointValue(item));
    // The corners are copied out as points by now, so both the break and the continue below can
    // leave without freeing the loop.
    engine::freeItemList(&loop);
    const auto n = static_cast<std::int64_t>(points.size());
    // A polygon of n corners needs 3(n - 2) = 3n - 6 vertices. With a capacity of 8000, a counter
    // of 7990 and n = 6 the sum is 18 + 7990 - 6 = 8002, so the loop is not started. The signed
    // 64-bit sum keeps the - 6 from wrapping when n and the counter are small.
    if (static_cast<std::int64_t>(capacity) < 3 * n + static_cast<std::int64_t>(*counter) - 6) break;
    if (n <= 2) continue;
    for (const fold::TriangleIndices& t :
         fold::triangulatePolygon(points.data(), static_cast<std::int32_t>(n), 0))
      for (std::int32_t k : t) {
        if (*counter >= capacity) break;
        const engine::Point2D& p = points[static_cast<size_t>(k)];
        float* at = positions + 3 * *counter;
        at[0] = origin.x + p.x;
        at[1] = origin.y;
        at[2] = origin.z + p.y;
        float* normal = normals + 3 * *counter;
        normal[0] = 0.0f;
        normal[1] = normalY;
        normal[2] = 0.0f;
        ++*counter;
      }
  }
  // Frees what the break above left on the list, so the outline is consumed on that path too.
  engine::freeItemList(outline);
}

void drawTextFill(engine::EngineContext* workspace, engine::Item** outline, const engine::Point3D& position) {
  std::vector<float> positions(3 * kTextFillVertices), normals(3 * kTextFillVertices);
  std::uint32_t count = 0;
  setCharFaceTriangles(workspace, outline, position, false, positions.data(), normals.data(),
                       kTextFillVertices, &count);
  if (count < 3) return;
  // Normal then position for each vertex, both as (x, z, -y).
  std::vector<float> interleaved;
  interleaved.reserve(6 * count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const float* n = &normals[3 * i];
    const float* p = &positions[3 * i];
    // The swap puts the text's plane y = 0 at depth 0: a scene position (100, 0, 40) goes out as
    // (100, 40, 0), and the normal (0, 1, 0) as (0, 0, -1).
    interleaved.insert(interleaved.end(), {n[0], n[2], -n[1], p[0], p[2], -p[1]});
  }
  // Only whole triangles are passed on; a remainder of one or two vertices is dropped.
  pal::drawTriangles(interleaved.data(), count - count % 3);
}

int draw3DDragText(engine::EngineContext* workspace, const char* text, std::int32_t length, float x, float y,
                   float red, float green, float blue) {
  int fontNumber = 0;
  const engine::FontMetrics* font = engine::currentFontMetrics(workspace, fontNumber);
  if (!font) return 0;
  float width = 0.0f, height = 0.0f;
  engine::Item* outline = getTextOutline3D(
      workspace, text, length, font, static_cast<std::int16_t>(fontNumber), 0, kDragTextSize, &width, &height);
  if (!outline) return 0;
  engine::Transform2D upright = engine::identityTransform();
  // Glyph heights grow upwards but window rows downwards, so a point 10 above the text's origin
  // becomes -10 and lands on row y - 10.
  upright.d = -1.0f;
  engine::transformItemList(upright, outline);
  // This has to come before the fill, which takes one corner per item, its start: a curve left
  // whole would shrink to its chord.
  fold::tessellateArcs(&outline, kDragTextTolerance);
  pal::enableLighting(false);
  pal::enableColorMaterial(false);
  pal::setColor(red, green, blue);
  drawTextFill(workspace, &outline, {x, 0.0f, y});
  return 0;
}

}  // namespace render
