#include "fold/solver/mate_frames.h"

#include <cmath>

#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_measures.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/solver/face_placement.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Item;
using engine::Point2D;

Frame3D identityFrame() {
  Frame3D frame;
  engine::setIdentity3D(&frame);
  return frame;
}

// The frame of the mate's face at its anchor point; the identity for a face
// that has none to give.
Frame3D faceFrameAt(const Mate* mate) {
  Frame3D frame = identityFrame();
  if (mate->face && !curvedFaceTangent(mate->design, mate->face, mate->anchor, &frame))
    frame = identityFrame();
  return frame;
}

float copySign(float magnitude, float sign) { return sign < 0.0f ? -magnitude : magnitude; }

Point2D lerp(Point2D a, Point2D b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

Frame3D mateAlignmentFrame(const Mate* mate, const Mate* partner, const engine::Transform2D& anchor, int16_t side) {
  if (!mate || !partner || !mate->design || !partner->design) return identityFrame();
  Frame3D lifted = identityFrame();
  const bool mirrored = anchor.a * anchor.d - anchor.b * anchor.c < 0.0f;
  lifted.rotation = {{{anchor.a, anchor.c, 0.0f}, {anchor.b, anchor.d, 0.0f}, {0.0f, 0.0f, mirrored ? -1.0f : 1.0f}}};
  float height = (mate->design->caliper + partner->design->caliper) / 2.0f;
  if (side == kMateInnerSide) height = -height;
  lifted.translation = {anchor.ox, anchor.oy, height};
  Frame3D inversePartner;
  engine::invertTransform3D(faceFrameAt(partner), &inversePartner);
  Frame3D step;
  engine::composeTransforms3D(inversePartner, lifted, &step);
  Frame3D result;
  engine::composeTransforms3D(step, faceFrameAt(mate), &result);
  engine::orthonormalize3D(&result);
  return result;
}

void addStripBand(const Item* firstSide, const Item* secondSide, MateStripMesh* mesh) {
  if (!mesh || !firstSide || !secondSide) return;
  const float l1 = engine::itemListLength(firstSide);
  const float l2 = engine::itemListLength(secondSide);
  if (!(l1 > 0.0f)) return;
  const int32_t base = static_cast<int32_t>(mesh->vertices.size());
  float running = 0.0f;
  int32_t samples = 0;
  auto addSample = [&](Point2D first) {
    Point2D second;
    engine::pointAtDistanceOnList(secondSide, (l1 - running) / l1 * l2, &second);
    mesh->vertices.push_back(first);
    mesh->vertices.push_back(lerp(first, second, 1.0f / 3.0f));
    mesh->vertices.push_back(lerp(first, second, 2.0f / 3.0f));
    mesh->vertices.push_back(second);
    ++samples;
  };
  const Item* last = nullptr;
  for (const Item* piece = firstSide; piece; piece = piece->next) {
    if (!engine::isPathItem(piece)) continue;
    addSample(engine::curveItemStart(*piece));
    running += engine::itemLength(piece);
    last = piece;
  }
  if (!last) return;
  running = l1;
  addSample(engine::curveItemEnd(*last));
  for (int32_t i = 0; i + 1 < samples; ++i) {
    const int32_t c = base + 4 * i;
    for (int32_t k : {c, c + 4, c + 1, c + 1, c + 4, c + 5, c + 1, c + 5, c + 2, c + 2, c + 5, c + 6, c + 2, c + 6,
                      c + 3, c + 3, c + 6, c + 7})
      mesh->triangles.push_back(k);
  }
}

engine::Transform2D frameTo2DTransform(const Frame3D& frame) {
  const auto& r = frame.rotation;
  float s = (std::fabs(r[0][0]) + std::fabs(r[1][1])) / 2.0f;
  float c = (std::fabs(r[0][1]) + std::fabs(r[1][0])) / 2.0f;
  const float norm = std::sqrt(s * s + c * c);
  if (norm > 0.0f) {
    s /= norm;
    c /= norm;
  }
  return {frame.translation.x, frame.translation.y, copySign(s, r[0][0]), copySign(c, r[1][0]),
          copySign(c, r[0][1]), copySign(s, r[1][1])};
}

}  // namespace fold
