/*
 * Scores snap candidates against the cursor and copies out the one with the lowest score. A face's
 * candidates are looked at once it has a display node and its projected sphere reaches the cursor.
 * They come from the snap state's table when the design has an entry there, otherwise from a fresh
 * collection. A candidate that beats the best so far must still pass a depth comparison with the
 * picked face before it replaces it.
 */
#include "fold/mating/snap_candidate_pick.h"

#include <array>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/context/camera.h"
#include "engine/kernel/loop_queries.h"
#include "fold/mating/design_snap_candidates.h"
#include "fold/mating/pick_geometry.h"
#include "fold/mating/snap_screen.h"
#include "fold/mating/snap_state.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"

namespace fold {

namespace {

// Doubles as the depth of a face that gives no hit and as the starting best score, so real
// distances and scores must stay below it.
constexpr float kNoDepth = 1e10f;

// The eye's distance to where the line of sight through (x, y) meets the
// plane of the face at an interior point of its outline; kNoDepth when the
// face cannot be mapped or the line misses the plane.
float faceDepthUnderCursor(const engine::Camera& camera, const SceneDesign* design, const Face* face,
                           int32_t x, int32_t y) {
  if (face->outlineSection == nullptr) return kNoDepth;
  engine::Point2D inside;
  // The point only fixes the plane. The hit is not tested against the outline, so a face beside
  // the cursor still gets the depth of its extended plane.
  engine::interiorPointOfSection(face->outlineSection, &inside);
  engine::Point3D point;
  engine::Point3D normal;
  if (!mapFacePointToWorld(design, face, inside, &point, &normal)) return kNoDepth;
  engine::Point3D hit;
  if (!screenPointOnPlane(camera, point, normal, static_cast<float>(x), static_cast<float>(y), &hit))
    return kNoDepth;
  return engine::pointDistance3D(camera.eye, hit);
}

bool holdsFace(const SnapCandidate& c, const Face* face) {
  if (c.face == face || c.otherFace == face) return true;
  for (const Face* ply : c.plyFaces)
    if (ply == face) return true;
  return false;
}

bool holdsDesign(const SnapCandidate& c, const SceneDesign* design) {
  if (c.design == design) return true;
  for (const SceneDesign* ply : c.plyDesigns)
    if (ply == design) return true;
  return false;
}

bool cursorOnFace(const engine::Camera& camera, const Face* face, int32_t x, int32_t y, float tolerance) {
  const FaceDisplayNode& node = *face->displayNode;
  engine::Point3D centre{node.centre[0], node.centre[1], node.centre[2]};
  engine::Point3D world;
  engine::transformPoint3D(centre, face->frame, &world);
  float sx = 0.0f;
  float sy = 0.0f;
  float radius = 0.0f;
  projectSphereToScreen(camera, world, node.radius, &sx, &sy, &radius);
  return std::hypot(static_cast<float>(x) - sx, static_cast<float>(y) - sy) < radius + tolerance;
}

}  // namespace

int32_t pickSnapCandidate(engine::EngineContext* workspace, const engine::Camera& camera, int32_t x,
                          int32_t y, float tolerance, SceneDesign* pickedDesign, Face* pickedFace,
                          SnapCandidate* out) {
  *out = SnapCandidate{};
  Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr) return 0;
  const SnapState* state = snapStateOf(scene);
  const float pickedDepth = pickedFace != nullptr && pickedDesign != nullptr
                                ? faceDepthUnderCursor(camera, pickedDesign, pickedFace, x, y)
                                : kNoDepth;
  float best = kNoDepth;
  bool found = false;
  // A collected face overwrites this buffer, so a winner has to be copied out before the next
  // face. Being static it is shared between calls, which must not overlap.
  static std::array<SnapCandidate, kMaxSnapCandidates> fresh;
  for (SceneDesign* design = scene->designs; design != nullptr; design = design->nextDesign) {
    if (design->solidModel != nullptr) continue;
    // Index of the design's first table entry, or -1. One entry on any face is enough to answer
    // the whole design from the table: its other faces are then not collected afresh.
    int32_t first = -1;
    if (state != nullptr) {
      for (int32_t i = 0; i < state->candidateCount && first < 0; ++i)
        if (holdsDesign(state->candidates[static_cast<size_t>(i)], design)) first = i;
    }
    for (Face* face = design->faces; face != nullptr; face = face->nextFace) {
      if (face->displayNode == nullptr) continue;
      if (!cursorOnFace(camera, face, x, y, tolerance)) continue;
      const SnapCandidate* list = nullptr;
      int32_t count = 0;
      if (first >= 0) {
        // The table's entries of this face, from the first to the last.
        int32_t from = -1;
        int32_t to = -1;
        for (int32_t i = first; i < state->candidateCount; ++i) {
          const SnapCandidate& c = state->candidates[static_cast<size_t>(i)];
          if (!holdsDesign(c, design) || !holdsFace(c, face)) continue;
          if (from < 0) from = i;
          to = i;
        }
        if (from >= 0) {
          list = &state->candidates[static_cast<size_t>(from)];
          // Entries 4 and 7 on the face give a run of 4, in which 5 and 6 may belong elsewhere.
          count = to - from + 1;
        }
      } else {
        count = collectFaceSnapCandidates(design, face, kMaxSnapCandidates, fresh.data());
        list = fresh.data();
      }
      if (count <= 0) continue;
      const float faceDepth = pickedFace != nullptr ? faceDepthUnderCursor(camera, design, face, x, y) : 0.0f;
      for (int32_t i = 0; i < count; ++i) {
        const SnapCandidate& c = list[i];
        // Entries of the run that lie on other faces take no part.
        if (first >= 0 && !holdsFace(c, face)) continue;
        const float score = snapCandidateScreenDistance(camera, x, y, tolerance, c);
        // The negated comparison turns away ties, and also a score that is not a number. A score
        // equal to the tolerance passes.
        if (!(score < best) || score > tolerance) continue;
        // With thickness 1, caliper 0.5 and the picked face at 100, faces nearer than 100.8 pass
        // (0.75 plus 0.05 of slack).
        if (pickedFace != nullptr &&
            !(faceDepth < 0.5f * (c.thickness + design->caliper) + pickedDepth + kSnapHiddenSlack))
          continue;
        // Set only after the depth test, so a hidden candidate with a better score cannot shut out
        // a visible one.
        best = score;
        *out = c;
        found = true;
      }
    }
  }
  return found ? 1 : 0;
}

}  // namespace fold
