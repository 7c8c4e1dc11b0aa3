// The 3D dimensions of the scene: sizes and layout.
#include "render/lines/dimensions_3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/transform_items.h"
#include "engine/session/number_format.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_lists.h"
#include "fold/outlines/arc_tessellation.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "render/buffers/scene_buffers.h"
#include "render/buffers/vertex_buffers.h"
#include "render/lights/materials.h"
#include "render/lines/text_fill.h"
#include "render/lines/text_outlines.h"
#include "render/state/draw_lines.h"
#include "render/state/gl_frames.h"
#include "render/state/render_state.h"
#include "render/wireframes/wire_frames.h"
#include "view3d/camera/projection.h"

namespace render {

namespace {

// The three tables are indexed by style 1 to 5. Arrow length and line weight are shares of the
// text height, while the head's half width is a share of the arrow length.
constexpr std::array<float, 5> kArrowLengthShares = {0.55f, 0.7f, 0.9f, 1.1f, 1.3f};
constexpr std::array<float, 5> kArrowWidthShares = {0.1405f, 0.1763f, 0.2126f, 0.2493f, 0.2867f};
constexpr std::array<float, 5> kLineWeightShares = {0.02f, 0.028f, 0.0392f, 0.05488f, 0.07683f};
constexpr float kArrowsInsideShare = 1.25f;  // of the arrow length, needed on each side of the text
// With the shares above, an outside arrow of style 4 (1.1 of the text height) reaches 2 text
// heights from its tip, since 2 / 1.1 x 1.1 = 2.
constexpr float kOutsideArrowShare = 2.0f / 1.1f;
constexpr float kTextOverrunShare = 0.4f;  // of the text height
// These limits are compared with the cosine between two unit vectors: 0.9 is about 26 degrees,
// 0.7071 is 45 degrees and 0.5 is 60 degrees.
constexpr float kSteepLine = 0.9f;
constexpr float kFacingEye = 0.7071f;
constexpr float kAlongExtension = 0.7f;
constexpr float kEdgeOnText = 0.5f;
// Colours hold blue in the high byte and red in the low one, so 0xFF0000 below is blue.
constexpr std::uint32_t kDimensionPen = 0x000000;  // line type 20's pen; views have no colour tables
constexpr std::uint32_t kWhiteColour = 0xFFFFFF;
constexpr std::uint32_t kDimensionBlue = 0xFF0000;
constexpr std::uint32_t kDarkDimensionBlue = 0x7F0000;
constexpr double kShadedShare = 0.3;
constexpr float kSecondWidthShare = 1.2f;
constexpr float kArcStepShare = 0.05f;  // of the text height
constexpr float kArcStepBase = 0.0015f;
constexpr float kArcStepAdd = 0.1f;
constexpr std::int16_t kLastStrokeType = 99;

float styleShare(const std::array<float, 5>& shares, int32_t style) {
  // A style outside 1 to 5, zero included, takes the last and largest share.
  return style >= 1 && style <= 5 ? shares[static_cast<size_t>(style - 1)] : shares[4];
}

// The text's reading direction: along, unless its start projects right of
// a point further along it.
engine::Point3D readingDirection(const engine::Camera& camera, const engine::Point3D& anchor,
                                 const engine::Point3D& along, float textHeight) {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  (void)projectToScreen(camera, nullptr, anchor, &x0, &y0);
  (void)projectToScreen(camera, nullptr, anchor + textHeight * along, &x1, &y1);
  // Equal screen positions, as on a line that runs straight up the screen, keep the given
  // direction.
  return x0 > x1 ? -along : along;
}

// The text's plane: its reading direction, its up and its normal taken
// towards the eye, so that (reading, up, normal) reads left to right and
// upright on screen.
struct TextFrame {
  engine::Point3D reading, up, normal;
};
// The text can lie in either of two planes through the line, with normal q or u. The choice
// depends on the orientation switch, the extension direction and the camera, so the frame has to
// be worked out again when the camera moves.
TextFrame textFrame(const engine::Camera& camera, const fold::Dimension3D& d, const engine::Point3D& anchor,
                    const engine::Point3D& along, const engine::Point3D& extension) {
  const engine::Point3D toAnchor = engine::normalizedCopy3D(anchor - cameraEye(camera));
  engine::Point3D u0{0.0f, 0.0f, 1.0f};
  // The helper u0 must not be near parallel to the line, or the cross product below would almost
  // vanish. For a line close to vertical it becomes x, or y when x is more than 45 degrees off the
  // line of sight, and is then turned to point away from the eye.
  if (std::fabs(engine::dotProduct3D(along, u0)) > kSteepLine) {
    u0 = {1.0f, 0.0f, 0.0f};
    if (std::fabs(engine::dotProduct3D(u0, toAnchor)) < kFacingEye) u0 = {0.0f, 1.0f, 0.0f};
    if (engine::dotProduct3D(u0, toAnchor) < 0.0f) u0 = {-u0.x, -u0.y, u0.z};
  }
  engine::Point3D q = cross(along, u0);
  (void)engine::normalize3D(&q);
  // For a line along x, u0 is z, which gives q = -y and u = z: one candidate is a plane standing
  // upright, the other a plane lying flat.
  engine::Point3D u = cross(q, along);
  const int16_t orientation = d.textStyle.orientationSwitch;
  // Orientation 0 leaves q when it runs along the extension lines, since the text would then stand
  // across the plane of the dimension. Orientation 1 takes whichever normal is closer to the line
  // of sight. Other values keep q.
  if ((orientation == 0 && std::fabs(engine::dotProduct3D(q, extension)) > kAlongExtension) ||
      (orientation == 1 &&
       std::fabs(engine::dotProduct3D(q, toAnchor)) < std::fabs(engine::dotProduct3D(u, toAnchor))))
    q = u;
  const float h = d.textSize;
  engine::Point3D normal = q;
  engine::Point3D reading = readingDirection(camera, anchor, along, h);
  // Here q is already the better of the two, so both are below 0.5 and the line itself runs within
  // 45 degrees of the line of sight. The text is then set across the line, with the line as its
  // normal.
  if (orientation == 1 && std::fabs(engine::dotProduct3D(q, toAnchor)) < kEdgeOnText) {
    normal = along;
    reading = cross(normal, u0);
    (void)engine::normalize3D(&reading);
    reading = readingDirection(camera, anchor, reading, h);
  }
  // toAnchor points from the eye to the text, so a positive product means the normal looks away
  // from the eye.
  if (engine::dotProduct3D(normal, toAnchor) > 0.0f) normal = -normal;
  engine::Point3D up = cross(normal, reading);
  (void)engine::normalize3D(&up);
  // The reading direction again across up and the normal, so that the
  // frame is square when the normal was turned towards the eye.
  reading = cross(up, normal);
  (void)engine::normalize3D(&reading);
  return {reading, up, normal};
}

const engine::FontMetrics* dimensionFont(engine::EngineContext* workspace, const fold::Dimension3D& d,
                                         int* fontNumber) {
  *fontNumber = d.textStyle.fontNumber;
  // The dimension's own font comes first. When it is not in the table, the current font takes its
  // place and fontNumber is overwritten, so that number and metrics belong together.
  if (const engine::FontMetrics* font = engine::getFontTable(workspace, *fontNumber)) return font;
  return engine::currentFontMetrics(workspace, *fontNumber);
}

// A filled vertex buffer means the text was measured and placed before. layOut then trusts the
// stored width and anchor, so a change to the text, its size or its font needs the buffer dropped
// to show.
bool hasTextBuffer(const fold::Dimension3D& d) {
  return d.buffers && d.buffers->pair.vertexData != 0;
}

}  // namespace

float dimensionArrowLength(float textHeight, int32_t style) {
  return textHeight * styleShare(kArrowLengthShares, style);
}
float dimensionArrowHalfWidth(float arrowLength, int32_t style) {
  return arrowLength * styleShare(kArrowWidthShares, style);
}
float dimensionLineHalfWidth(float textHeight, int32_t style) {
  return textHeight * styleShare(kLineWeightShares, style);
}

std::string dimensionText(const fold::Dimension3D& d) {
  // The text array may be full without a closing zero, so the search stops at its size.
  const size_t own = strnlen(d.text.data(), d.text.size());
  if (own >= 1) return std::string(d.text.data(), own);
  // A text of the dimension's own wins over the number. Without one, S is replaced by the grave
  // accent code, F and Q pass through, and any other letter counts as D.
  char letter = d.formatLetter;
  if (letter == 'S')
    letter = engine::kGraveAccent;
  else if (letter != 'F' && letter != 'Q')
    letter = 'D';
  return engine::formattedNumber(d.length, letter, 0, d.decimals);
}

namespace {

// Lays the dimension out; the text's outline goes to `outline` when asked
// for and the text was measured (not cached), else it is let go.
bool layOut(engine::EngineContext* workspace, const engine::Camera& camera, fold::Dimension3D* d,
            engine::Item** outlineOut) {
  if (!d || d->textSize < kLeastDimensionTextHeight) return false;
  const engine::Point3D& a = d->measuredPoints[0];
  const engine::Point3D& b = d->measuredPoints[1];
  engine::Point3D along = b - a;
  // normalize3D turns along into a unit vector and returns the former length, which is the
  // measured distance.
  const float e = engine::normalize3D(&along);
  const float h = d->textSize;
  const float fraction = d->textStyle.textFraction;
  // The stored anchor already holds the shift beyond the line and the lift above it. Both steps
  // below are skipped for a cached text, as otherwise it would wander further with each layout.
  const bool cached = hasTextBuffer(*d);
  float width = 0.0f;
  engine::Point3D anchor;
  if (cached) {
    width = d->textWidth;
    anchor = d->textAnchor;
  } else {
    const std::string text = dimensionText(*d);
    int fontNumber = 0;
    const engine::FontMetrics* font = dimensionFont(workspace, *d, &fontNumber);
    float height = 0.0f;
    engine::Item* outline =
        text.empty() ? nullptr
                     : getTextOutline3D(workspace, text.data(), static_cast<std::int32_t>(text.size()), font,
                                        static_cast<std::int16_t>(fontNumber), 0, h, &width, &height);
    // Without an outline the layout stops before it has stored anything in the dimension.
    if (!outline) return false;
    // From here the outline has a single owner: the caller who asked for it, or nobody once it is
    // freed.
    if (outlineOut)
      *outlineOut = outline;
    else
      engine::freeItemList(&outline);
    anchor = a + (e * fraction) * along;
  }

  const float arrow = dimensionArrowLength(h, d->styleWords[0]);
  const float half = width / 2.0f;
  // The gaps run from each end to the near edge of the text. A distance of 100 with the text 30
  // wide in the middle leaves 50 - 15 = 35 on both sides.
  float gapA = e * fraction - half;
  float gapB = e - e * fraction - half;
  // One side that is too tight sends both arrows outside. For an arrow of 5.5 the need is 6.875,
  // so gaps of 5 fail and both become -10. The minus sign is the mark drawDimension tests; the
  // amount is the shaft's reach.
  if (kArrowsInsideShare * arrow > gapA || kArrowsInsideShare * arrow > gapB) {
    gapA = gapB = -(kOutsideArrowShare * arrow);
    // A text much wider than the distance moves past the second end. With height 10, width 30 and
    // distance 20, the limit is 30 - 4 = 26, so its centre goes to 20 + 10 + 15 = 45 from the
    // first end.
    if (!cached && e < width - kTextOverrunShare * h)
      anchor = a + (e + kOutsideArrowShare * arrow + half) * along;
  } else if (d->textStyle.centred == 1) {
    // A centred text is lifted off the line, so the shafts need not stop at it and meet in the
    // middle.
    gapA = gapB = e / 2.0f;
  }

  if (!cached && d->textStyle.centred == 1) {
    const engine::Point3D extension = engine::normalizedCopy3D(a - d->extensionEnds[0]);
    // The anchor is the middle of the text, so half a text height upwards puts its lower edge on
    // the line.
    anchor = anchor + (h / 2.0f) * (textFrame(camera, *d, anchor, along, extension).up);
  }
  d->textAnchor = anchor;
  d->hasTextAnchor = 1;
  d->textWidth = width;
  d->arrowGaps = {gapA, gapB};
  return true;
}

}  // namespace

bool layOutDimension(engine::EngineContext* workspace, const engine::Camera& camera, fold::Dimension3D* d) {
  return layOut(workspace, camera, d, nullptr);
}

// Uses the arrow length table: a size of 10 with code 3 gives 9.
float dimensionTextHeight(float textSize, std::int32_t sizeCode) {
  return textSize * styleShare(kArrowLengthShares, sizeCode);
}

std::uint32_t dimensionColour(const engine::EngineView* view, const engine::Camera& camera) {
  if (!view) return kDimensionBlue;
  const std::uint32_t background = camera.backgroundColour;
  std::uint32_t colour = kDimensionPen;
  if (colour == kWhiteColour && background != 0) colour = 0;
  // A pen in the background's colour could not be seen, so black on a black background turns to
  // blue.
  if (colour == background) colour = background == kDimensionBlue ? kDarkDimensionBlue : kDimensionBlue;
  return colour;
}

// --- the triangle batch ---

namespace {

// Normal then position of each vertex, in OpenGL axes.
std::array<float, 6 * kTriangleBatchVertices> gBatch{};
// Counts vertices and not floats. It grows by whole triangles and returns to zero with each flush.
std::uint32_t gBatchCount = 0;

}  // namespace

void flushTriangleBatch() {
  if (gBatchCount >= 3) pal::drawTriangles(gBatch.data(), gBatchCount - gBatchCount % 3);
  gBatchCount = 0;
}

std::uint32_t triangleBatchCount() {
  return gBatchCount;
}

// Triangles are only collected here, and they are drawn with whatever material is set at the
// flush. A caller that changes the material has to flush first.
void drawTrianglesOver(const float* positions, const float* normals, std::uint32_t vertexCount) {
  if (!positions || !normals) return;
  // One or two vertices left at the end are ignored: 8 vertices give two triangles.
  for (std::uint32_t t = 0; t + 3 <= vertexCount; t += 3) {
    // The room for a whole triangle is checked before its first vertex, so a flush cannot split
    // one.
    if (gBatchCount + 3 > kTriangleBatchVertices) flushTriangleBatch();
    for (std::uint32_t k = t; k < t + 3; ++k) {
      const float* p = positions + 3 * k;
      const float* n = normals + 3 * k;
      float* at = &gBatch[static_cast<size_t>(6 * gBatchCount)];
      at[0] = n[0], at[1] = n[2], at[2] = -n[1];
      at[3] = p[0], at[4] = p[2], at[5] = -p[1];
      ++gBatchCount;
    }
  }
}

// --- drawing ---

namespace {

// Triangles with one normal each, in the engine's axes.
struct TriangleList {
  std::vector<float> positions, normals;
  void add(const engine::Point3D& a, const engine::Point3D& b, const engine::Point3D& c,
           const engine::Point3D& normal) {
    for (const engine::Point3D* p : {&a, &b, &c}) {
      positions.insert(positions.end(), {p->x, p->y, p->z});
      normals.insert(normals.end(), {normal.x, normal.y, normal.z});
    }
  }
  // The quad a b c d (in order round it) as two triangles.
  void quad(const engine::Point3D& a, const engine::Point3D& b, const engine::Point3D& c,
            const engine::Point3D& d, const engine::Point3D& normal) {
    // The quad is cut along its diagonal from a to c, and both halves keep the order round it.
    add(a, b, c, normal);
    add(c, d, a, normal);
  }
  std::uint32_t count() const { return static_cast<std::uint32_t>(positions.size() / 3); }
};

// A convex polygon (points given in the plane of `along` and `width`)
// extruded by +-thickness along `side`: both caps and the side walls.
void addPrism(TriangleList* out, const std::vector<engine::Point3D>& polygon, const engine::Point3D& side,
              float thickness) {
  const size_t n = polygon.size();
  std::vector<engine::Point3D> top, bottom;
  for (const engine::Point3D& p : polygon) {
    top.push_back(p + thickness * side);
    bottom.push_back(p + -thickness * side);
  }
  // Each cap is a fan from the first point, which is why the polygon has to be convex; n points
  // give n - 2 triangles. The bottom swaps two corners so that it winds the other way.
  for (size_t i = 1; i + 1 < n; ++i) {
    out->add(top[0], top[i], top[i + 1], side);
    out->add(bottom[0], bottom[i + 1], bottom[i], -side);
  }
  engine::Point3D centre{};
  for (const engine::Point3D& p : polygon) centre = centre + (1.0f / static_cast<float>(n)) * p;
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + 1) % n;
    engine::Point3D edge = engine::normalizedCopy3D(polygon[j] - polygon[i]);
    engine::Point3D wall = cross(edge, side);
    (void)engine::normalize3D(&wall);
    const engine::Point3D mid = (polygon[i] + 0.5f * (polygon[j] - polygon[i]));
    const engine::Point3D out2 = mid - centre;
    // The polygon may run either way round, so the sign of the cross product says nothing yet. The
    // wall's normal is turned to agree with the way from the centre to the middle of the edge.
    if (engine::dotProduct3D(wall, out2) < 0.0f) wall = -wall;
    out->quad(bottom[i], bottom[j], top[j], top[i], wall);
  }
}

// One arrow: its tip at the end, pointing against `body` (the way from the
// tip into the arrow), its head `length` long and 2 x halfWidth wide
// across `width`, its shaft of the line's half width from the head's base
// to `shaftEnd` from the tip, the whole `2 x lineHalf` thick along `side`.
void addArrow(TriangleList* out, const engine::Point3D& tip, const engine::Point3D& body,
              const engine::Point3D& width, const engine::Point3D& side, float length, float halfWidth,
              float lineHalf, float shaftEnd) {
  const engine::Point3D base = tip + length * body;
  addPrism(out, {tip, base + -halfWidth * width, base + halfWidth * width}, side, lineHalf);
  // A shaft that would end inside the head is left out. A head of 5.5 with a reach of 10 gets a
  // shaft of 4.5.
  if (shaftEnd > length) {
    const engine::Point3D end = tip + shaftEnd * body;
    addPrism(out,
             {base + -lineHalf * width, end + -lineHalf * width, end + lineHalf * width,
              (base + lineHalf * width)},
             side, lineHalf);
  }
}

bool isSelected(const fold::Scene3D& scene, const fold::Dimension3D& d) {
  for (int16_t number : scene.dimensionSelection)
    if (number == d.number) return true;
  return false;
}

// The text's triangles in its own frame (x reading, z up, y away from the
// eye; the engine's axes), the glyphs centred on the origin: the sides of
// its strokes standing `thickness` out of the plane towards the eye, then
// its glyph faces. The outline is consumed.
void makeTextBuffer(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                    fold::Dimension3D* d, engine::Item** outline, float thickness) {
  const float h = d->textSize;
  engine::Transform2D centre = engine::identityTransform();
  // The outline starts at the text's lower left, and the anchor is the text's middle. The width
  // used here is the one layOut has just stored, so the layout must come first.
  centre.ox = -d->textWidth / 2.0f;
  centre.oy = -h / 2.0f;
  engine::transformItemList(centre, *outline);
  // The finer of two steps is taken: height 1 gives 0.05 against 0.1015, height 10 gives 0.5
  // against 0.115. Large text thus keeps a fine step instead of one that grows with it.
  fold::tessellateArcs(outline, std::min(kArcStepShare * h, kArcStepBase * h + kArcStepAdd));
  TriangleList sides;
  for (engine::Item* item = *outline; item; item = item->next) {
    const engine::LineItem* line = engine::asLine(item);
    // Items that are not lines and lines of type 99 or above get no side wall, nor does a stroke
    // whose six vertices no longer fit the limit.
    if (!line || line->typeCode >= kLastStrokeType || sides.count() + 6 > kTextFillVertices) continue;
    const engine::Point2D& p = line->geometry.start;
    const engine::Point2D& q = line->geometry.end;
    engine::Point3D normal{q.y - p.y, 0.0f, -(q.x - p.x)};
    // A stroke without length has no direction to stand a wall on.
    if (engine::normalize3D(&normal) <= 0.0f) continue;
    const engine::Point3D a{p.x, 0.0f, p.y}, b{q.x, 0.0f, q.y};
    const engine::Point3D lift{0.0f, -thickness, 0.0f};
    sides.quad(a, b, b + lift, a + lift, normal);
  }
  std::vector<float> positions(3 * kTextFillVertices), normals(3 * kTextFillVertices);
  std::uint32_t faces = 0;
  // The faces lie at -thickness, where the walls end, so the glyphs close towards the eye.
  setCharFaceTriangles(workspace, outline, {0.0f, -thickness, 0.0f}, true, positions.data(), normals.data(),
                       kTextFillVertices, &faces);
  faces -= faces % 3;
  std::vector<float> allPositions = sides.positions, allNormals = sides.normals;
  allPositions.insert(allPositions.end(), positions.begin(), positions.begin() + 3 * faces);
  allNormals.insert(allNormals.end(), normals.begin(), normals.begin() + 3 * faces);
  const auto count = static_cast<std::uint32_t>(allPositions.size() / 3);
  // With no triangle the pair stays empty, and drawDimension leaves the text out.
  if (count < 3) return;
  if (!d->buffers) d->buffers = new (std::nothrow) DimensionBuffers();
  if (!d->buffers) {
    scene.renderOutOfMemory = 1;
    return;
  }
  (void)state;
  // Filling the pair is also what makes the next layout use the stored width and anchor.
  makeDimVBO(&scene, allPositions.data(), allNormals.data(), count, &d->buffers->pair);
}

void drawDimension(RenderState& state, engine::EngineContext* workspace, fold::Scene3D& scene,
                   const engine::Camera& camera, fold::Dimension3D* d, std::uint32_t colour,
                   std::int32_t lineKind) {
  // This stays null when the text is cached; otherwise it belongs to this function, which frees
  // what makeTextBuffer leaves of it.
  engine::Item* outline = nullptr;
  if (!layOut(workspace, camera, d, &outline)) return;
  const float h = d->textSize;
  const engine::Point3D& a = d->measuredPoints[0];
  const engine::Point3D& b = d->measuredPoints[1];
  engine::Point3D along = b - a;
  const float e = engine::normalize3D(&along);
  const engine::Point3D o = engine::normalizedCopy3D(a - d->extensionEnds[0]);
  engine::Point3D side = cross(along, o);
  // The cross product vanishes when the extension line is parallel to the measured line or has no
  // length, and a side vector of the line itself is used then.
  if (engine::normalize3D(&side) <= 0.0f) side = lineSideVector(along);
  const float arrow = dimensionArrowLength(h, d->styleWords[0]);
  const float headHalf = dimensionArrowHalfWidth(arrow, d->styleWords[1]);
  const float lineHalf = dimensionLineHalfWidth(h, d->styleWords[2]);
  const bool outside = d->arrowGaps[0] < 0.0f;

  fold::MaterialColours material;
  fold::setMaterialColours(colour, &material);
  material.shadedColour = engine::scaleColorref(colour, kShadedShare);
  applyMaterial(material, 1.0f);

  TriangleList arrows;
  // An arrow's body runs from the tip into the arrow. Between the ends the body at a follows the
  // line; outside, it runs the opposite way, so the tips still touch a and b.
  const engine::Point3D inward = outside ? -along : along;
  addArrow(&arrows, a, inward, o, side, arrow, headHalf, lineHalf, std::fabs(d->arrowGaps[0]));
  addArrow(&arrows, b, -inward, o, side, arrow, headHalf, lineHalf, std::fabs(d->arrowGaps[1]));
  drawTrianglesOver(arrows.positions.data(), arrows.normals.data(), arrows.count());

  const float lift = h / 2.0f;
  // Each line is as wide as the arrows' shafts in the plane of the
  // dimension and 1.2 line half widths thick across it.
  const auto line = [&](const engine::Point3D& from, const engine::Point3D& to,
                        const engine::Point3D& width) {
    const float start[3] = {from.x, from.y, from.z}, end[3] = {to.x, to.y, to.z};
    const float across[3] = {width.x, width.y, width.z};
    addDrawLine1(state, start, end, across, 2.0f * lineHalf, kSecondWidthShare * lineHalf, colour, lineKind);
  };
  // The extension line is moved as a whole by half a text height: it starts that far from its foot
  // and ends that far past the measured line.
  line(d->extensionEnds[0] + lift * o, a + lift * o, along);
  line(d->extensionEnds[1] + lift * o, b + lift * o, along);
  // Outside arrows leave the space between the ends empty, so a centred text needs this line under
  // it.
  if (d->textStyle.centred == 1 && outside) line(a, b, o);

  // The arrows go out now, while this dimension's material is still set and before the text's
  // matrix is applied.
  flushTriangleBatch();

  if (!hasTextBuffer(*d) && outline) makeTextBuffer(state, workspace, scene, d, &outline, 2.0f * lineHalf);
  if (outline) engine::freeItemList(&outline);
  if (!hasTextBuffer(*d)) return;
  const engine::Point3D extension = engine::normalizedCopy3D(a - d->extensionEnds[0]);
  const engine::Point3D centre = d->textAnchor;
  // The buffer holds the text in its own frame, so this turn follows the camera at each draw
  // without a new mesh.
  const TextFrame frame = textFrame(camera, *d, centre, along, extension);
  engine::Frame3D placement;
  // The rows are where the text's own x, y and z go. Its -y side holds the glyph faces and has to
  // look at the eye, so y goes to minus the normal.
  placement.rotation = {{{frame.reading.x, frame.reading.y, frame.reading.z},
                         {-frame.normal.x, -frame.normal.y, -frame.normal.z},
                         {frame.up.x, frame.up.y, frame.up.z}}};
  placement.translation = centre;
  pal::pushMatrix();
  multFrameMatrix(placement);
  drawVertexBuffer(d->buffers->pair, false);
  pal::popMatrix();
}

}  // namespace

void drawDimensions(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                    const engine::Camera& camera, int32_t renderType) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !scene->dimensions) return;
  // A negative type only lays out and returns before the first drawing call, so it needs neither a
  // view nor a current drawing context.
  if (renderType < 0) {
    for (fold::Dimension3D* d = scene->dimensions; d; d = d->next)
      (void)layOutDimension(workspace, camera, d);
    return;
  }
  const std::uint32_t colour = dimensionColour(view, camera);
  pal::setMatrixMode(false);
  pal::loadIdentity();
  pal::enableVertexArray(true);
  pal::enableNormalArray(true);
  pal::enableTexCoordArray(false);
  pal::enableTexturing(false);
  pal::enableColorMaterial(false);
  pal::enableLighting(true);
  const bool shownThrough = scene->dimensionsVisible != 0;
  // Without a view the depth test and the lights stay as the caller has set them.
  if (view) {
    pal::enableDepthTest(!shownThrough);
    applyCameraLights(*scene, view);
  }
  // The lines get the same choice as the depth test above, so that they and the arrows are hidden
  // or shown together.
  const std::int32_t lineKind = shownThrough ? kBoxInFront : kBoxWithDepth;
  for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) {
    if (d->textSize < kLeastDimensionTextHeight) continue;
    // Each dimension starts from a clean matrix, as its arrows are given directly in scene
    // coordinates.
    pal::loadIdentity();
    // The selection colour is for the screen only; other kinds of output show a selected dimension
    // like the rest.
    const bool selected = renderType == kDimensionsOnScreen && isSelected(*scene, *d);
    drawDimension(state, workspace, *scene, camera, d, selected ? kSelectedDimensionColour : colour,
                  lineKind);
  }
}

void layOutSceneDimensions(engine::EngineContext* workspace, const engine::Camera& camera) {
  // Both branches give the same layout; the second one serves when there is no render state to
  // hand to drawDimensions.
  if (RenderState* state = getRenderState()) {
    drawDimensions(*state, workspace, nullptr, camera, kDimensionsLayoutOnly);
  } else if (fold::Scene3D* scene = fold::sceneOf(workspace)) {
    for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) (void)layOutDimension(workspace, camera, d);
  }
}

}  // namespace render
