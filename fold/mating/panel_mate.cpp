/*
 * Drives the mating of one panel to another: it shows where an edge of the moving face would meet
 * the fixed face, tells whether the mate can be made and ends the tool. The scene owns one record
 * that carries the state between calls. The preview creates it and fills in the hinge, markers and
 * frames; the analysis only reads it, and ending the tool frees it. Display data is released
 * before the geometry lists, and the record's raw list pointers are owned by it.
 */
#include "fold/mating/panel_mate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "fold/mating/pick_geometry.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/scene_defaults.h"

namespace fold {
namespace {

constexpr float kTabDepth = 6.35f;            // how far the tab marker reaches into the moving face
constexpr float kTabSideSlope = 0.26794919f;  // tan 15 degrees
constexpr float kEdgeLevelSpread = 2.0f;      // end-to-end offset of an edge lying along a face
constexpr float kAcrossDot = 0.1f;            // perpendicular normals
constexpr float kSamePoint = engine::kPointTolerance;

engine::Point2D along(const engine::Point2D& p, const engine::Point2D& u, float s) {
  return {p.x + u.x * s, p.y + u.y * s};
}

// A closed run of lines through the points, in their order.
engine::ItemListPtr closedLines(const engine::Point2D* points, int32_t count) {
  engine::ItemListPtr list;
  for (int32_t k = 0; k < count; ++k)
    engine::appendItem(list.head(), engine::makeLine(points[k], points[(k + 1) % count]));
  return list;
}

// The fixed face's point nearest to the moving face's flat point, with its
// world point and normal and the moving face's normal there.
struct EdgeEnd {
  engine::Point3D world;
  engine::Point3D normal;
  engine::Point2D onFixed;
  engine::Point3D fixedWorld;
  engine::Point3D fixedNormal;
};

// Goes from flat to world on the moving face, then from world to the nearest point of the fixed
// face. The result is usable only when both steps succeed.
bool mapEdgeEnd(const SceneDesign* moving, const Face* movingFace, const SceneDesign* fixed,
                const Face* fixedFace, const engine::Point2D& p, EdgeEnd* out) {
  return mapFacePointToWorld(moving, movingFace, p, &out->world, &out->normal) &&
         nearestFacePoint(fixed, fixedFace, out->world, &out->onFixed, &out->fixedWorld, &out->fixedNormal);
}

}  // namespace

// Codes without a case of their own, 14 and 15 among them, get the general prompt 25240.
int32_t panelMatePromptString(int32_t code) {
  switch (code) {
    case 1:
      return 25241;
    case 2:
      return 25242;
    case 3:
      return 25234;
    case 4:
      return 25245;
    case 5:
      return 25233;
    case 6:
      return 25232;
    case 7:
      return 25250;
    case 8:
      return 25246;
    case 9:
      return 25247;
    case 10:
      return 25243;
    case 11:
      return 25249;
    case 12:
    case 13:
      return 25244;
    case 16:
      return 25251;
    case 17:
      return 25248;
    case 18:
      return 25253;
    default:
      return 25240;
  }
}

// Some codes with their own prompt, such as 5, 6, 10 and 16, still let the click through, so
// having a message does not mean refusal.
bool panelMateClickRefused(int32_t code) {
  switch (code) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9:
    case 11:
    case 17:
    case 18:
      return true;
    default:
      return false;
  }
}

// Without make the result is null until a preview has created the record. The scene keeps
// ownership, so callers must not delete it.
PanelMateState* panelMateRecord(Scene3D* scene, bool make) {
  if (!scene) return nullptr;
  if (!scene->panelMate && make) {
    // A scene that goes frees the record here (fold/model/scene3d.h).
    scene->releaseSteps.freePanelMateState = [](Scene3D* owner) {
      freePanelMateState(displayServicesOf(owner), &owner->panelMate);
    };
    scene->panelMate = new PanelMateState();
  }
  return scene->panelMate;
}

void releasePanelMateDisplay(const DisplayReleaseServices& display, PanelMateState* state) {
  if (!state) return;
  // The service is optional and is called only when there is something to release; the handles are
  // cleared either way.
  if (state->display[0] || state->display[1]) {
    if (auto release = display.releasePanelMateDisplay) release(state);
  }
  state->display = {};
}

void clearPanelMateState(const DisplayReleaseServices& display, PanelMateState* state) {
  if (!state) return;
  // Display data goes first, while the record it belongs to is still whole. The lists must be
  // freed before the final reset, which overwrites their pointers and would leak them.
  releasePanelMateDisplay(display, state);
  engine::freeItemList(&state->overlap);
  for (engine::Loop*& loops : state->loops) engine::freeLoopList(&loops);
  for (engine::ItemTreeNode*& tree : state->trees) engine::freeItemTree(&tree);
  engine::freeItemList(&state->tabMarker);
  engine::freeItemList(&state->slotMarker);
  *state = PanelMateState{};
}

void freePanelMateState(const DisplayReleaseServices& display, PanelMateState** slot) {
  if (!slot || !*slot) return;
  clearPanelMateState(display, *slot);
  delete *slot;
  *slot = nullptr;
}

// Calipers of 3 and 3 give 9, raised to 10; 5 and 5 give 15; 8 and 8 give 24, cut to 20.
float hingeSearchLength(float caliperA, float caliperB) {
  return std::clamp(1.5f * (caliperA + caliperB), 10.0f, 20.0f);
}

bool previewPanelMate(engine::EngineContext* workspace, SceneDesign* movingDesign, Face* movingFace,
                      SceneDesign* fixedDesign, Face* fixedFace, const engine::Point2D& cursorPoint,
                      bool click) {
  PanelMateState* state = panelMateRecord(sceneOf(workspace), true);
  if (!state || !movingDesign || !fixedDesign || !movingFace || !fixedFace || !movingFace->outline)
    return false;
  const float h = hingeSearchLength(movingDesign->caliper, fixedDesign->caliper);
  engine::Point2D nearest;
  float distanceAlong = 0.0f;
  const engine::Item* edge =
      engine::nearestItemInList(movingFace->outline, cursorPoint, &nearest, &distanceAlong);
  engine::Point2D start, end;
  if (!edge || !engine::itemEndPoints(edge, &start, &end)) return false;
  const float length = engine::hypotLength(end - start);
  // The search length is at least 10, so this also keeps the division by the edge length below
  // away from zero.
  if (!(length > h)) return false;
  const engine::Point2D u{(end.x - start.x) / length, (end.y - start.y) / length};
  float s = (cursorPoint.x - start.x) * u.x + (cursorPoint.y - start.y) * u.y;

  EdgeEnd first, last;
  if (!mapEdgeEnd(movingDesign, movingFace, fixedDesign, fixedFace, start, &first) ||
      !mapEdgeEnd(movingDesign, movingFace, fixedDesign, fixedFace, end, &last))
    return false;
  // Offsets are signed distances from the fixed face along its normal. With a search length of 10,
  // offsets of 4 and 5.5 pass, while 4 and 6.5 fail because the edge is not level enough.
  const float startOffset = engine::dotProduct3D(first.world - first.fixedWorld, first.fixedNormal);
  const float endOffset = engine::dotProduct3D(last.world - last.fixedWorld, last.fixedNormal);
  if (!(std::fabs(startOffset) < h) || !(std::fabs(endOffset - startOffset) < kEdgeLevelSpread)) return false;
  if (!(std::fabs(engine::dotProduct3D(first.normal, first.fixedNormal)) < kAcrossDot) ||
      !(std::fabs(engine::dotProduct3D(last.normal, last.fixedNormal)) < kAcrossDot))
    return false;

  // Up to here the record has only been read, so an edge that does not qualify leaves its contents
  // as they were.
  state->hinge = 1;
  // With a search length of 10, an edge 50 long gets a half width of 10 and a centre between 10
  // and 40. One 15 long gets 7.5 and is centred, and the clamp range never turns inside out.
  const float half = std::min(2.0f * h, length) / 2.0f;
  s = std::clamp(s, half, length - half);
  const engine::Point2D centre = along(start, u, s);
  // An unmoved marker is not rebuilt, which leaves changed untouched. A click rebuilds it
  // regardless.
  const bool markerShown = state->tabMarker != nullptr;
  if (markerShown && !click && std::fabs(centre.x - state->markerCentre.x) < kSamePoint &&
      std::fabs(centre.y - state->markerCentre.y) < kSamePoint)
    return true;
  state->changed = 1;
  state->markerCentre = centre;

  // The tab: its long side inside the face on the edge's left, its short
  // side on the edge.
  const engine::Point2D left{-u.y, u.x};
  const engine::Point2D inner = along(centre, left, kTabDepth);
  // The slope takes about 1.7 off each side, so a half width of 10 becomes 8.3. Half is always
  // above 5 here, which keeps the short side positive.
  const float shortHalf = half - kTabDepth * kTabSideSlope;
  const engine::Point2D tab[4] = {along(inner, u, -half), along(inner, u, half), along(centre, u, shortHalf),
                                  along(centre, u, -shortHalf)};
  engine::freeItemList(&state->tabMarker);
  state->tabMarker = closedLines(tab, 4).release();

  // The slot under it on the fixed face.
  EdgeEnd from, to;
  // The ends of the marker's span are mapped separately, so the slot follows the direction the
  // edge takes on the fixed face.
  if (!mapEdgeEnd(movingDesign, movingFace, fixedDesign, fixedFace, along(start, u, s - half), &from) ||
      !mapEdgeEnd(movingDesign, movingFace, fixedDesign, fixedFace, along(start, u, s + half), &to))
    return false;
  state->fixedPoint = engine::midPoint(from.onFixed, to.onFixed);
  engine::Point2D run = to.onFixed - from.onFixed;
  const float runLength = engine::hypotLength(run);
  // If both ends land on the same point there is no direction to normalise, and the edge's own
  // direction stands in.
  run = runLength > 0.0f ? engine::Point2D{run.x / runLength, run.y / runLength} : u;
  const engine::Point2D across{-run.y, run.x};
  // The slot is at least 2 wide: a caliper of 1.5 gives a half width of 1, and one of 3 gives 1.5.
  // Its length equals the tab's long side.
  const float halfWidth = std::max(2.0f, movingDesign->caliper) / 2.0f;
  const engine::Point2D sideA = along(state->fixedPoint, across, -halfWidth);
  const engine::Point2D sideB = along(state->fixedPoint, across, halfWidth);
  const engine::Point2D slot[4] = {along(sideA, run, -half), along(sideA, run, half), along(sideB, run, half),
                                   along(sideB, run, -half)};
  engine::freeItemList(&state->slotMarker);
  state->slotMarker = closedLines(slot, 4).release();

  // Which side of the fixed face the moving face stands on, and the frames.
  engine::Point3D hingeWorld, hingeNormal;
  if (!mapFacePointToWorld(fixedDesign, fixedFace, state->fixedPoint, &hingeWorld, &hingeNormal))
    return false;
  engine::Point2D interior;
  engine::Point3D interiorWorld;
  // Side 1 also holds when no interior point can be found or mapped; side 2 needs that point to
  // lie on the side the normal points to.
  state->side = 1;
  if (engine::interiorPointOfList(movingFace->outline, &interior) &&
      mapFacePointToWorld(movingDesign, movingFace, interior, &interiorWorld, nullptr) &&
      engine::dotProduct3D(interiorWorld - hingeWorld, hingeNormal) > 0.0f)
    state->side = 2;
  // The mate frame keeps the fixed face's axes, but its origin moves to the hinge point, half a
  // caliper towards the moving panel. With a caliper of 3 and side 2 that is 1.5 along the normal.
  const float lift = (state->side == 2 ? 0.5f : -0.5f) * fixedDesign->caliper;
  state->fixedMateFrame = fixedFace->frame;
  engine::offsetPoint3D(hingeWorld, hingeNormal, lift, &state->fixedMateFrame.translation);
  state->movingFaceFrame = movingFace->frame;
  return true;
}

// Returns 0 while a design, a face or a usable contact is lacking, 1 when the mate can be made,
// and the already mated code otherwise. It does not create the record.
int32_t analysePanelMate(engine::EngineContext* workspace) {
  const PanelMateState* state = panelMateRecord(sceneOf(workspace), false);
  if (!state || !state->movingDesign || !state->fixedDesign || !state->movingFace || !state->fixedFace)
    return 0;
  if (!state->overlap && !(state->hinge && state->tabMarker)) return 0;
  if (designRelation(state->movingDesign, state->fixedDesign) != 0) return kPanelMateAlreadyMated;
  // For a hinge, two faces that both carry mates are refused even if their designs are unrelated.
  if (state->hinge && state->movingFace->mates && state->fixedFace->mates) return kPanelMateAlreadyMated;
  return 1;
}

int32_t checkMateLayers(engine::EngineContext*) {
  return 0;
}

bool endPanelMate(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return false;
  if (!scene->panelMate) {
    scene->dragMode = 0;
    return false;
  }
  // Read before the record is freed, since the result tells the caller whether a moving design had
  // been picked.
  const bool hadDesign = scene->panelMate->movingDesign != nullptr;
  freePanelMateState(displayServicesOf(scene), &scene->panelMate);
  scene->panelMateSelection.clear();
  releaseSelectionEntries(&scene->foldSelection);
  syncSelectionMarks(workspace);
  scene->matePreviewOn = 0;
  scene->dragMode = 0;
  return hadDesign;
}

}  // namespace fold
