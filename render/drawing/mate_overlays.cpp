/*
 * Turns the joining lines of the scene's mates into lines of fixed pixel width, queued for drawing
 * in front of the folded model. drawMates walks the designs and their mates, takes a colour from
 * mateColour and passes both to drawMate. That works on a split copy of the mate's items and
 * carries the ends of each piece into the scene through liftedPoint. The mates are only read; the
 * result goes to the render state through addScreenLine.
 */
#include "render/drawing/mate_overlays.h"

#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/outline_splitting.h"
#include "fold/placement/face_mapping.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"

namespace render {

namespace {

// Long elements are cut by this measure so that they are mapped at points along their length and
// not just at their two ends; each queued line is straight between its ends.
constexpr float kElementPiece = 10.0f;
constexpr float kHighlightPixels = 2.8f;
constexpr float kPlainPixels = 1.0f;
constexpr float kEdgeClearancePixels = 1.3f;

bool highlighted(const fold::Mate& mate) { return mate.highlightCode == 1 || mate.highlightCode == 2; }

// The element point in the scene: on the face, lifted along its normal.
bool liftedPoint(const fold::Mate& mate, engine::Point2D p, float offset, engine::Point3D* out) {
  engine::Point3D point, normal;
  if (!fold::mapFacePoint(mate.design, mate.face, p.x, p.y, &point, &normal)) return false;
  // The lift is added before the face's frame is applied, because the point and its normal are
  // both still in the coordinates that the frame transforms.
  const engine::Point3D lifted = point + normal * offset;
  engine::transformPoint3D(lifted, mate.face->frame, out);
  return true;
}

}  // namespace

std::uint32_t mateColour(const fold::Mate& mate) {
  if (mate.highlightCode == 1) return 0xFF00FF;
  if (mate.highlightCode == 2) return 0xFF73FF;
  if (mate.state == 0) return mate.kind == 3 ? 0x0000BF : 0xFF0000;
  if (mate.state == 2) return 0x7FFF00;
  return mate.kind == 3 ? 0x00BF00 : 0x3F7F00;
}

void drawMate(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera,
              const fold::Mate& mate, std::uint32_t colour) {
  if (!workspace || !mate.face || !mate.design || !mate.items) return;
  float offset = 0.0f;
  if (mate.kind != 4 && mate.kind != 5 && mate.kind != 8) {
    offset = 0.5f * mate.design->caliper;
    if (mate.sideFlag == 1) offset = -offset;
  }
  const float pixels = highlighted(mate) ? kHighlightPixels : kPlainPixels;
  // The anchor is mapped without a lift, as it serves only to measure the size of a pixel there.
  // If it cannot be mapped, the full offset stays.
  if (mate.kind <= 3 && !highlighted(mate) && offset != 0.0f) {
    engine::Point3D anchor;
    if (liftedPoint(mate, mate.anchor, 0.0f, &anchor)) {
      const float less = kEdgeClearancePixels * pixelSizeAt(camera, anchor);
      // The sign is kept apart from the size, and the size stops at 0, so a far zoom cannot push
      // the line through to the other side. An offset of -1.5 with pixels of 0.2 loses 0.26 and
      // becomes -1.24.
      const float size = std::fabs(offset) > less ? std::fabs(offset) - less : 0.0f;
      offset = offset < 0.0f ? -size : size;
    }
  }
  // The split changes the list it is given, so it works on a copy that is freed on return.
  engine::ItemListPtr elements(engine::copyItemList(mate.items));
  fold::splitLongElements(kElementPiece, elements.get());
  for (const engine::Item* item = elements.get(); item; item = item->next) {
    if (!engine::isLineKind(item->kind)) continue;
    engine::Point3D a, b;
    // A piece with either end off the face is left out; the remaining pieces are still queued.
    if (!liftedPoint(mate, engine::itemStartPointValue(item), offset, &a) ||
        !liftedPoint(mate, engine::lineEndPointValue(item), offset, &b))
      continue;
    (void)addScreenLine(state, camera, a, b, pixels, colour, kBoxInFront);
  }
}

void drawMates(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene || (scene->showMates == 0 && scene->mateToolMode == 0)) return;
  for (const fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->ghosted) continue;
    for (const fold::Mate* mate = design->mates; mate; mate = mate->nextInDesign)
      if (mate->items) drawMate(state, workspace, camera, *mate, mateColour(*mate));
  }
}

}  // namespace render
