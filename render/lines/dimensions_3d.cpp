// The 3D dimensions of the scene: sizes and layout.
#include "render/lines/dimensions_3d.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/text_fit.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/item_list.h"
#include "engine/session/number_format.h"
#include "fold/model/scene_lists.h"
#include "fold/scene/scene3d.h"
#include "render/buffers/scene_buffers.h"
#include "render/camera/projection.h"
#include "render/lines/text_outlines.h"
#include "render/state/render_state.h"

namespace render {

namespace {

constexpr std::array<float, 5> kArrowLengthShares = {0.55f, 0.7f, 0.9f, 1.1f, 1.3f};
constexpr std::array<float, 5> kArrowWidthShares = {0.1405f, 0.1763f, 0.2126f, 0.2493f, 0.2867f};
constexpr std::array<float, 5> kLineWeightShares = {0.02f, 0.028f, 0.0392f, 0.05488f, 0.07683f};
constexpr float kArrowsInsideShare = 1.25f;  // of the arrow length, needed on each side of the text
constexpr float kOutsideArrowShare = 2.0f / 1.1f;
constexpr float kTextOverrunShare = 0.4f;  // of the text height
constexpr float kSteepLine = 0.9f;
constexpr float kFacingEye = 0.7071f;
constexpr float kAlongExtension = 0.7f;
constexpr float kEdgeOnText = 0.5f;

float styleShare(const std::array<float, 5>& shares, int32_t style) {
  return style >= 1 && style <= 5 ? shares[static_cast<size_t>(style - 1)] : shares[4];
}

engine::Point3D add(const engine::Point3D& p, const engine::Point3D& v, float k) {
  return {p.x + k * v.x, p.y + k * v.y, p.z + k * v.z};
}
engine::Point3D cross(const engine::Point3D& a, const engine::Point3D& b) {
  engine::Point3D out;
  engine::crossProduct3D(a, b, &out);
  return out;
}
engine::Point3D negated(const engine::Point3D& v) {
  return {-v.x, -v.y, -v.z};
}
engine::Point3D unitFromTo(const engine::Point3D& from, const engine::Point3D& to, float* length = nullptr) {
  engine::Point3D v{to.x - from.x, to.y - from.y, to.z - from.z};
  const float l = engine::normalize3D(&v);
  if (length) *length = l;
  return v;
}

// The text's reading direction: along, unless its start projects right of
// a point further along it.
engine::Point3D readingDirection(const engine::Camera& camera, const engine::Point3D& anchor,
                                 const engine::Point3D& along, float textHeight) {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
  (void)projectToScreen(camera, nullptr, anchor, &x0, &y0);
  (void)projectToScreen(camera, nullptr, add(anchor, along, textHeight), &x1, &y1);
  return x0 > x1 ? negated(along) : along;
}

// The text's up in its plane: the normal taken towards the eye, so that
// (reading, up, normal) reads left to right and upright on screen.
engine::Point3D textUp(const engine::Camera& camera, const fold::Dimension3D& d,
                       const engine::Point3D& anchor, const engine::Point3D& along,
                       const engine::Point3D& extension) {
  const engine::Point3D toAnchor = unitFromTo(cameraEye(camera), anchor);
  engine::Point3D u0{0.0f, 0.0f, 1.0f};
  if (std::fabs(engine::dotProduct3D(along, u0)) > kSteepLine) {
    u0 = {1.0f, 0.0f, 0.0f};
    if (std::fabs(engine::dotProduct3D(u0, toAnchor)) < kFacingEye) u0 = {0.0f, 1.0f, 0.0f};
    if (engine::dotProduct3D(u0, toAnchor) < 0.0f) u0 = {-u0.x, -u0.y, u0.z};
  }
  engine::Point3D q = cross(along, u0);
  (void)engine::normalize3D(&q);
  engine::Point3D u = cross(q, along);
  const int16_t orientation = d.textStyle.orientationSwitch;
  if ((orientation == 0 && std::fabs(engine::dotProduct3D(q, extension)) > kAlongExtension) ||
      (orientation == 1 &&
       std::fabs(engine::dotProduct3D(q, toAnchor)) < std::fabs(engine::dotProduct3D(u, toAnchor))))
    q = u;
  const float h = d.textSize;
  engine::Point3D normal = q;
  engine::Point3D reading = readingDirection(camera, anchor, along, h);
  if (orientation == 1 && std::fabs(engine::dotProduct3D(q, toAnchor)) < kEdgeOnText) {
    normal = along;
    reading = cross(normal, u0);
    (void)engine::normalize3D(&reading);
    reading = readingDirection(camera, anchor, reading, h);
  }
  if (engine::dotProduct3D(normal, toAnchor) > 0.0f) normal = negated(normal);
  engine::Point3D up = cross(normal, reading);
  (void)engine::normalize3D(&up);
  return up;
}

const engine::FontMetrics* dimensionFont(engine::EngineContext* workspace, const fold::Dimension3D& d,
                                         int* fontNumber) {
  *fontNumber = d.textStyle.fontNumber;
  if (const engine::FontMetrics* font = engine::getFontTable(workspace, *fontNumber)) return font;
  return engine::currentFontMetrics(workspace, *fontNumber);
}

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
  const size_t own = strnlen(d.text.data(), d.text.size());
  if (own >= 1) return std::string(d.text.data(), own);
  char letter = d.formatLetter;
  if (letter == 'S')
    letter = engine::kGraveAccent;
  else if (letter != 'F' && letter != 'Q')
    letter = 'D';
  return engine::formattedNumber(d.length, letter, 0, d.decimals);
}

bool layOutDimension(engine::EngineContext* workspace, const engine::Camera& camera, fold::Dimension3D* d) {
  if (!d || d->textSize < kLeastDimensionTextHeight) return false;
  const engine::Point3D& a = d->measuredPoints[0];
  const engine::Point3D& b = d->measuredPoints[1];
  float e = 0.0f;
  const engine::Point3D along = unitFromTo(a, b, &e);
  const float h = d->textSize;
  const float fraction = d->textStyle.textFraction;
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
                                        static_cast<std::int16_t>(fontNumber), h, &width, &height);
    if (!outline) return false;
    engine::freeItemList(&outline);
    anchor = add(a, along, e * fraction);
  }

  const float arrow = dimensionArrowLength(h, d->styleWords[0]);
  const float half = width / 2.0f;
  float gapA = e * fraction - half;
  float gapB = e - e * fraction - half;
  if (kArrowsInsideShare * arrow > gapA || kArrowsInsideShare * arrow > gapB) {
    gapA = gapB = -(kOutsideArrowShare * arrow);
    if (!cached && e < width - kTextOverrunShare * h)
      anchor = add(a, along, e + kOutsideArrowShare * arrow + half);
  } else if (d->textStyle.centred == 1) {
    gapA = gapB = e / 2.0f;
  }

  if (!cached && d->textStyle.centred == 1) {
    const engine::Point3D extension = unitFromTo(d->extensionEnds[0], a);
    anchor = add(anchor, textUp(camera, *d, anchor, along, extension), h / 2.0f);
  }
  d->textAnchor = anchor;
  d->hasTextAnchor = 1;
  d->textWidth = width;
  d->arrowGaps = {gapA, gapB};
  return true;
}

void drawDimensions(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                    const engine::Camera& camera, int32_t renderType) {
  (void)state;
  (void)view;
  (void)renderType;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return;
  for (fold::Dimension3D* d = scene->dimensions; d; d = d->next) (void)layOutDimension(workspace, camera, d);
}

}  // namespace render
