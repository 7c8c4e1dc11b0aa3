/*
 * Saves a face's curve values by value in a new state entry, so that bending the face afterwards
 * does not alter what the step holds.
 */
#include "fold/closure_styles/face_state_recording.h"

#include <cstdint>

#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {
constexpr float kFlat = 3.14159265f;
}  // namespace

void recordFaceState(StateSnapshot* step, SceneDesign* design, Face* face) {
  if (!step || !face) return;
  FaceState* state = newFaceState();
  state->face = face;
  state->design = design;
  state->faceNumber = static_cast<int16_t>(getFaceIndex(design, face));
  state->curveParams = face->curveParams ? *face->curveParams : CurveParams{0.0f, 0.0f, kFlat, 0.0f, 0.0f};
  // Linking at the head puts a face's latest entry before its earlier ones.
  state->next = step->faceStates;
  step->faceStates = state;
}

}  // namespace fold
