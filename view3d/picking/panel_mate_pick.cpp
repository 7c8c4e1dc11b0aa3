/*
 * Finds the two panels under the cursor that could be mated, previews the mate and makes it on a
 * click. The first pick gives one design and face, and a second pick, handed the first design,
 * gives the other. The angle between the two faces decides between a hinge and a flat mate, and
 * edge lengths or eye distances decide which design moves. The pair is then written to the scene's
 * panel-mate record, which has to be filled before the layer check and the analysis run. The
 * record lives on between calls, so each call compares with it to report a change.
 */
#include "view3d/picking/panel_mate_pick.h"

#include <algorithm>
#include <cmath>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "fold/mating/face_overlap.h"
#include "fold/mating/panel_mate.h"
#include "fold/mating/panel_mate_pair.h"
#include "fold/mating/pick_geometry.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/scene_defaults.h"
#include "view3d/camera/workspace_view.h"
#include "view3d/picking/scene_pick.h"

namespace render {
namespace {

using engine::Point2D;
using engine::Point3D;

// Index into a design's state array; a value above 0 there ends the pick with
// kPanelMateTearDesign.
constexpr int kTearApartState = 15;
constexpr float kPerpendicularDot = 0.15f;
constexpr float kSameDepth = engine::kPointTolerance;
constexpr float kOutlineTolerance = engine::kPointTolerance;

bool curvedFace(const fold::Face* face) {
  return face->curveData != nullptr || face->curveCount > 0;
}

// Used when a point has to be moved onto the face: the inner items when the face has them, else
// its outline.
const engine::Item* faceRegion(const fold::Face* face) {
  return face->innerItems ? face->innerItems : face->outline;
}

// The redraw the pick asks for when the preview goes: the renderer's
// resources, the scene's fold selection and the marks taken from it.
void dropPreview(engine::EngineContext* workspace, fold::Scene3D* scene, fold::PanelMateState* state) {
  fold::releasePanelMateDisplay(fold::displayServicesOf(scene), state);
  fold::releaseSelectionEntries(&scene->foldSelection);
  fold::syncSelectionMarks(workspace);
}

// The design and face are filled by the picks; the remaining fields hold only after locate has
// answered true.
struct PickedFace {
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  Point2D onFace;  // the cursor's face point
  Point3D world;   // its point in the middle plane
  Point3D normal;
  float eyeDistance = 0.0f;
};

// Goes from the window to the face's flat coordinates and from there back to space, so that the
// world point and normal belong to the middle plane. The eye distance is taken to the surface
// point instead.
bool locate(const engine::Camera& camera, PickedFace* picked, float x, float y) {
  Point3D surface;
  if (!fold::screenPointToFacePointFront(camera, picked->design, picked->face, x, y, &surface,
                                         &picked->onFace))
    return false;
  if (!fold::mapFacePointToWorld(picked->design, picked->face, picked->onFace, &picked->world,
                                 &picked->normal))
    return false;
  picked->eyeDistance = engine::pointDistance3D(camera.eye, surface);
  return true;
}

// The outline element of the face nearest to the point, its nearest point
// and length; false for a face without outline.
bool nearestEdge(const fold::Face* face, const Point2D& p, Point2D* onEdge, float* length) {
  float along = 0.0f;
  const engine::Item* edge = engine::nearestItemInList(face->outline, p, onEdge, &along);
  Point2D start, end;
  if (!edge || !engine::itemEndPoints(edge, &start, &end)) return false;
  *length = engine::hypotLength(end - start);
  return true;
}

// Whether the edge point of face a, carried onto face b, lies inside b.
bool edgePointInside(const PickedFace& a, const Point2D& edgePoint, const PickedFace& b) {
  Point3D world, onB, normal;
  Point2D flat;
  if (!fold::mapFacePointToWorld(a.design, a.face, edgePoint, &world, nullptr) ||
      !fold::nearestFacePoint(b.design, b.face, world, &flat, &onB, &normal))
    return false;
  return engine::classifyPointInSectionTol(flat, b.face->outlineSection, kOutlineTolerance) == 1;
}

// The moving design's face to lay on the fixed face: the best score
// below the limit with an overlap. Answers whether one was found.
struct FlatChoice {
  fold::Face* face = nullptr;
  // An owned list held by a plain pointer: whoever receives the choice must free it or hand it to
  // the record.
  engine::Item* overlap = nullptr;
  float score = 1e30f;
};

// Tries every face of the moving design that has an outline. Angle and distance filter first, then
// the score, and the overlap is built last, only for a face that would become the new best.
// limitOut gets the limit without the allowance for curved faces.
void chooseFlatFace(fold::SceneDesign* moving, const PickedFace& fixed, FlatChoice* best, float* limitOut) {
  // Calipers of 1.5 and 1.5 give 6, so the floor of 12 holds; 4 and 4 give 16.
  const float d = std::max(12.0f, 2.0f * (moving->caliper + fixed.design->caliper));
  *limitOut = d;
  for (fold::Face* v = moving->faces; v; v = v->nextFace) {
    if (!v->outline) continue;
    const bool curved = curvedFace(v) || curvedFace(fixed.face);
    const float limit = curved ? d + 10.0f : d;
    const float parallel = curved ? 0.9f : 0.95f;
    Point2D flat;
    Point3D g, h;
    if (!fold::nearestFacePoint(moving, v, fixed.world, &flat, &g, &h)) continue;
    // The absolute value accepts faces turned either way. The normals may differ by about 18
    // degrees, or about 26 when one of the faces is curved.
    if (!(std::fabs(engine::dotProduct3D(h, fixed.normal)) > parallel)) continue;
    if (!(engine::pointDistance3D(g, fixed.world) < limit)) continue;
    float moved = 0.0f;
    // For this answer the point is moved to the nearest place on the face's region, and g follows
    // it, so the score measures from a point the face really has.
    if (engine::classifyPointInList(flat, v->outline, kOutlineTolerance) == 2) {
      Point2D nearest;
      float along = 0.0f;
      if (engine::nearestItemInList(faceRegion(v), flat, &nearest, &along)) {
        moved = engine::hypotLength(nearest - flat);
        fold::mapFacePointToWorld(moving, v, nearest, &g, nullptr);
      }
    }
    // The gap along the fixed face's normal plus a small penalty for moving the point, capped at
    // 0.5: a gap of 3 with a move of 1 scores 3.2, with a move of 10 it scores 3.5. Between faces
    // at like gaps the one under the cursor wins.
    const float score =
        std::fabs(engine::dotProduct3D(g - fixed.world, fixed.normal)) + std::min(0.5f, 0.2f * moved);
    if (!(score < best->score)) continue;
    engine::Loop* loops = fold::faceOverlapLoops(v, fixed.face);
    engine::ItemListPtr overlap = engine::collectLoopItems(&loops);
    if (!overlap) continue;
    // The list of the face beaten here is freed before the new one is taken over from its owning
    // pointer.
    engine::freeItemList(&best->overlap);
    best->face = v;
    best->overlap = overlap.release();
    best->score = score;
  }
}

}  // namespace

// Runs on each pick, with or without a click, and answers a result code that is also kept in the
// record. changedOut tells whether the record or preview differs from the last call.
int32_t panelMatePick(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                      float pickRadius, int32_t mode, int32_t click, uint8_t* changedOut) {
  uint8_t ignored = 0;
  uint8_t& changed = changedOut ? *changedOut : ignored;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view) return fold::kPanelMateSelect;
  const engine::Camera& camera = view->view3d.camera;
  fold::PanelMateState* state = fold::panelMateRecord(scene, true);
  // Cleared before any work, because the changed flag is read again after the preview and must
  // speak of this call only.
  state->hinge = 0;
  state->changed = 0;
  changed = 0;
  const float aperture = 1.5f * pickRadius;
  int32_t result = fold::kPanelMateSelect;

  PickedFace first, second;
  fold::Mesh* mesh = nullptr;
  int32_t polygon = 0;
  first.design = pickSceneDesign(workspace, view, x, y, aperture, &mesh, &first.face, &polygon, nullptr);
  // A mate needs a flat design with a face, so a solid model ends the pick here.
  bool firstFailed = !first.design || first.design->solidModel || !first.face;
  if (!firstFailed && first.design->state[kTearApartState] > 0) {
    result = fold::kPanelMateTearDesign;
    firstFailed = true;
  }
  if (firstFailed) {
    // Nothing to start from: the record is emptied, keeping a picked design.
    if (state->movingDesign || first.design) changed = 1;
    if (state->overlap) changed = 1;
    if (changed) dropPreview(workspace, scene, state);
    fold::clearPanelMateState(fold::displayServicesOf(scene), state);
    // Set after the clearing, which would otherwise wipe it.
    if (first.design && !first.design->solidModel) state->movingDesign = first.design;
    state->result = result;
    return result;
  }

  bool paired = false;
  bool tried = false;  // the pair was weighed and gave no mate
  // The designs to record when no mate comes about; they are swapped below once it is known which
  // one moves.
  fold::SceneDesign* wouldMove = first.design;
  fold::SceneDesign* wouldStay = nullptr;
  bool hinge = false;
  second.design =
      pickSceneDesign(workspace, view, x, y, aperture, &mesh, &second.face, &polygon, first.design);
  if (second.design && !second.design->solidModel && second.face) {
    wouldStay = second.design;
    if (fold::designRelation(first.design, second.design) != 0) result = fold::kPanelMateAlreadyMated;
    if (locate(camera, &first, x, y) && locate(camera, &second, x, y)) {
      const bool perpendicular =
          std::fabs(engine::dotProduct3D(first.normal, second.normal)) < kPerpendicularDot;
      bool agrees = true;
      // With kPanelMateEither the angle alone chooses. Otherwise mode and angle must agree:
      // hinge-only with a product of 0.05 goes on as a hinge, with 0.9 it stops here and the pair
      // is recorded without faces.
      if (mode == fold::kPanelMateEither)
        hinge = perpendicular;
      else if ((mode == fold::kPanelMateHingeOnly) != perpendicular)
        agrees = false;
      else
        hinge = mode == fold::kPanelMateHingeOnly;
      if (agrees) {
        state->hinge = hinge ? 1 : 0;
        bool firstMoves = true;
        if (hinge) {
          const float t = fold::hingeSearchLength(first.design->caliper, second.design->caliper);
          Point2D edge1, edge2;
          float length1 = 0.0f, length2 = 0.0f;
          const bool long1 = nearestEdge(first.face, first.onFace, &edge1, &length1) && length1 > t;
          const bool long2 = nearestEdge(second.face, second.onFace, &edge2, &length2) && length2 > t;
          // An edge counts only when longer than the search length. If just one face has such an
          // edge, its design moves. If both have one, the first design moves unless only the
          // second's edge point falls inside the other face. If neither has one, the first moves.
          if (long1 != long2)
            firstMoves = long1;
          else if (long1 && long2)
            firstMoves = edgePointInside(first, edge1, second) || !edgePointInside(second, edge2, first);
        } else {
          // The design nearer to the eye is laid on the farther one; within the tolerance the
          // first pick moves.
          firstMoves = !(first.eyeDistance > second.eyeDistance + kSameDepth);
        }
        // References, so the face chosen below also replaces the one in first or second.
        PickedFace& moving = firstMoves ? first : second;
        PickedFace& fixed = firstMoves ? second : first;
        wouldMove = moving.design;
        wouldStay = fixed.design;
        engine::Item* overlap = nullptr;
        bool found = false;
        if (hinge) {
          found = fold::previewPanelMate(workspace, moving.design, moving.face, fixed.design, fixed.face,
                                         moving.onFace, click != 0);
          changed = state->changed;
          if (found) result = fold::kPanelMateReady;
          tried = !found;
        } else {
          FlatChoice best;
          float d = 0.0f;
          chooseFlatFace(moving.design, fixed, &best, &d);
          // Curved faces were allowed 10 more in distance, but the score must still stay below the
          // plain limit: with a limit of 12 a curved face scoring 13 is refused.
          if (!best.face || !(best.score < d)) {
            // Leaves before the click is looked at, so no mate is made. The overlap was not handed
            // to the record and is freed here; an earlier result code is kept in preference to
            // kPanelMateTooFar.
            changed = 1;
            engine::freeItemList(&best.overlap);
            dropPreview(workspace, scene, state);
            state->movingDesign = moving.design;
            state->fixedDesign = fixed.design;
            state->movingFace = nullptr;
            state->fixedFace = nullptr;
            engine::freeItemList(&state->overlap);
            state->result = result == fold::kPanelMateSelect ? fold::kPanelMateTooFar : result;
            return state->result;
          }
          moving.face = best.face;
          overlap = best.overlap;
          found = true;
          if (result == fold::kPanelMateSelect) result = fold::kPanelMateReady;
        }
        if (found) {
          paired = true;
          Point3D onMoving;
          Point2D cursor = moving.onFace;
          if (fold::screenPointToFacePoint(camera, moving.design, moving.face, fold::kSurfaceAwayFromEye,
                                           static_cast<float>(x), static_cast<float>(y), &onMoving, &cursor))
            state->pickTolerance = unitsPerPixelAt(camera, onMoving) * pickRadius;
          state->cursorPoint = cursor;
          // Compared before the record is overwritten, since the old faces are lost after the next
          // lines.
          const bool facesChanged = state->movingFace != moving.face || state->fixedFace != fixed.face;
          state->movingDesign = moving.design;
          state->fixedDesign = fixed.design;
          state->movingFace = moving.face;
          state->fixedFace = fixed.face;
          // The record takes over the new overlap list. For a hinge the local pointer is null and
          // the record's list is left as the preview left it.
          if (!hinge) {
            engine::freeItemList(&state->overlap);
            state->overlap = overlap;
          }
          // Both calls get only the workspace, so the pair must stand in the record by now.
          const int32_t layers = fold::checkMateLayers(workspace);
          const int32_t analysis = fold::analysePanelMate(workspace);
          const auto oneOf = [](int32_t code, std::initializer_list<int32_t> codes) {
            return std::find(codes.begin(), codes.end(), code) != codes.end();
          };
          if (result != fold::kPanelMateTearDesign) {
            bool settled = false;
            // An analysis code above 1 replaces the result unless the result is one of the listed
            // codes. An answer of kPanelMateTearDesign is final and skips the tests below.
            if (!oneOf(result, {2, 8, 9, 11}) && analysis > 1) {
              if (analysis == fold::kPanelMateTearDesign) settled = true;
              result = analysis;
            }
            if (!settled && !oneOf(result, {2, 4, 7, 8, 9, 11, 17, 18})) {
              // The null test keeps two faces without a display node from counting as the same
              // panel. Being on the same panel goes before any layer code.
              const bool samePanel =
                  moving.face->displayNode && moving.face->displayNode == fixed.face->displayNode;
              if (samePanel)
                result = fold::kPanelMateSamePanel;
              else if (layers != 0)
                result = layers;
            }
          }
          if (result != state->result) changed = 1;
          state->result = result;
          if (facesChanged) {
            // The preview belongs to the former faces, so it goes whenever either face changes,
            // even if the result code stays the same.
            dropPreview(workspace, scene, state);
            changed = 1;
          } else if (state->changed) {
            changed = 1;
          }
        }
      }
    }
  }

  if (!paired) {
    // No mate with this pair: the designs are kept without faces.
    if (state->fixedDesign || state->movingDesign != first.design || second.design) changed = 1;
    if (state->overlap) {
      engine::freeItemList(&state->overlap);
      changed = 1;
    }
    if (changed) dropPreview(workspace, scene, state);
    engine::freeItemList(&state->tabMarker);
    engine::freeItemList(&state->slotMarker);
    state->movingDesign = wouldMove;
    state->fixedDesign = wouldStay;
    state->movingFace = nullptr;
    state->fixedFace = nullptr;
    // Only a hinge preview that failed sets tried; a pair of the wrong angle for the mode keeps
    // its result.
    if (tried && result == fold::kPanelMateSelect) result = fold::kPanelMateTooFar;
    state->result = result;
    return result;
  }

  // Only a click of exactly 1 makes the mate; other nonzero values merely reach the hinge preview
  // as true. A nonzero answer of makePanelMate replaces the result, and a change is reported
  // either way.
  if (click == 1 && !fold::panelMateClickRefused(result)) {
    const int32_t made = fold::makePanelMate(workspace);
    changed = 1;
    if (made != 0) return made;
  }
  return result;
}

}  // namespace render
