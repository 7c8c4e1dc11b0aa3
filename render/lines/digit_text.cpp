/*
 * Turns a short number into a centred mesh of filled glyphs. The text is checked first, then
 * glyphs that the scene's cache lacks are outlined and triangulated at one fixed size, and the
 * advances are measured along with the first of them. The layout then only scales and shifts
 * cached vertices, so a later text with the same characters needs no font. The cache belongs to
 * the scene and is filled as characters turn up.
 */
#include "render/lines/digit_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/dimensions/text_placement.h"
#include "fold/model/digit_glyphs.h"
#include "fold/model/scene3d.h"
#include "fold/outlines/arc_tessellation.h"
#include "render/buffers/vertex_buffers.h"
#include "render/lines/text_fill.h"
#include "render/lines/text_outlines.h"

namespace render {

namespace {

constexpr float kGlyphArcTolerance = 0.115f;
constexpr float kTrailingShare = 0.8f;

int glyphSlot(char c) {
  const char* at = std::strchr(fold::kDigitGlyphCharacters, c);
  // strchr also finds the closing zero of the set, so a zero character must be refused separately
  // or it would get a slot past the last glyph.
  return c != '\0' && at ? static_cast<int>(at - fold::kDigitGlyphCharacters) : -1;
}

float measuredWidth(const engine::FontMetrics* font, int fontNumber, std::string_view text) {
  engine::TextPlacement placement;
  placement.size = kDigitGlyphSize;
  engine::Item* item = nullptr;
  engine::makeTextItem(font, 0.0f, 1.0f, text, {0.0f, 0.0f}, placement, static_cast<std::int16_t>(fontNumber), &item);
  // The item is needed only for its measured width; the holder releases it on return, after the
  // width has been read.
  const engine::ItemPtr held(item);
  return item ? static_cast<const engine::TextItem*>(item)->placement.width : 0.0f;
}

// The glyph of the character at size 10, triangulated, into its slot.
void makeGlyph(engine::EngineContext* workspace, const engine::FontMetrics* font, int fontNumber, char c,
               fold::DigitGlyph* glyph) {
  float w = 0.0f, h = 0.0f;
  engine::Item* outline = getTextOutline3D(workspace, &c, 1, font, static_cast<std::int16_t>(fontNumber), 0,
                                           kDigitGlyphSize, &w, &h);
  if (!outline) return;
  fold::tessellateArcs(&outline, kGlyphArcTolerance);
  std::vector<float> positions(3 * kDigitGlyphVertices), normals(3 * kDigitGlyphVertices);
  std::uint32_t count = 0;
  setCharFaceTriangles(workspace, &outline, {0.0f, 0.0f, 0.0f}, true, positions.data(), normals.data(),
                       kDigitGlyphVertices, &count);
  // The capacity of 400 is not a multiple of three, so a full buffer is cut to 399 vertices, which
  // is 133 whole triangles.
  count -= count % 3;
  glyph->vertices.assign(positions.begin(), positions.begin() + 3 * count);
  glyph->vertexCount = static_cast<std::int32_t>(count);
}

}  // namespace

int make3DDigits(engine::EngineContext* workspace, std::string_view text, float size, VertexBufferPair* buffer,
                 float* width) {
  if (text.empty() || text.size() > kLongestDigitText) return 0;
  // Each character is checked before anything is made, so the slots used as array indices below
  // cannot be -1.
  for (char c : text)
    if (glyphSlot(c) < 0) return 0;
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
  if (!scene || !buffer) return 0;
  fold::DigitGlyphCache& cache = scene->digitGlyphs;
  int fontNumber = 0;
  const engine::FontMetrics* font = nullptr;
  bool fetched = false;
  for (char c : text) {
    fold::DigitGlyph& glyph = cache.glyphs[static_cast<std::size_t>(glyphSlot(c))];
    if (glyph.vertexCount > 0) continue;
    if (!fetched) {
      font = engine::currentFontMetrics(workspace, fontNumber);
      fetched = true;
    }
    makeGlyph(workspace, font, fontNumber, c, &glyph);
    cache.normal = {0.0f, -1.0f, 0.0f};
  }
  // Advances are measured for the whole set at once, and a zero advance of the first glyph means
  // this was not done yet.
  if (fetched && cache.glyphs[0].advance == 0.0f) {
    const float zero = measuredWidth(font, fontNumber, "0");
    // The advance is what the character adds after a "0", spacing included: if "0" measures 7 and
    // "01" measures 13, the "1" advances by 6.
    for (std::size_t k = 0; k < fold::kDigitGlyphCount; ++k)
      cache.glyphs[k].advance =
          measuredWidth(font, fontNumber, std::string("0") + fold::kDigitGlyphCharacters[k]) - zero;
  }

  const float f = size / kDigitGlyphSize;
  std::vector<RenderVertex> vertices;
  float advance = 0.0f;
  for (char c : text) {
    const fold::DigitGlyph& glyph = cache.glyphs[static_cast<std::size_t>(glyphSlot(c))];
    for (std::int32_t v = 0; v < glyph.vertexCount; ++v) {
      const float* p = &glyph.vertices[3 * static_cast<std::size_t>(v)];
      RenderVertex out;
      // Scene (x, y, z) goes to OpenGL as (x, z, -y).
      out.x = f * p[0] + advance;
      out.y = f * p[2];
      out.z = -f * p[1];
      out.nx = cache.normal.x;
      out.ny = cache.normal.z;
      out.nz = -cache.normal.y;
      vertices.push_back(out);
    }
    // The pen moves on even for a glyph without vertices, which leaves a gap of its width.
    advance += f * glyph.advance;
  }
  // Centring goes by the outermost vertices and not by the advances, so the spacing after the last
  // glyph does not push the text off centre. An empty list has no extremes to read.
  if (!vertices.empty()) {
    const auto [low, high] = std::minmax_element(vertices.begin(), vertices.end(),
                                                 [](const RenderVertex& a, const RenderVertex& b) { return a.x < b.x; });
    const float shift = -(low->x + high->x) / 2.0f;
    for (RenderVertex& v : vertices) v.x += shift;
  }
  if (width) *width = advance + kTrailingShare * f * size;
  std::vector<std::uint16_t> indices(vertices.size());
  // Sixteen bits are enough: 15 characters of at most 399 vertices make 5985.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint16_t>(i);
  bool outOfMemory = false;
  setVertexBuffer2(buffer, vertices.data(), indices.data(), false, static_cast<std::uint32_t>(vertices.size()),
                   static_cast<std::uint32_t>(indices.size()), &outOfMemory);
  if (outOfMemory) scene->renderOutOfMemory = 1;
  return 1;
}

}  // namespace render
