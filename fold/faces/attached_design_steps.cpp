/*
 * Walks a scene's animation step by step and works out where designs fitted to a host face belong
 * in each step. It first collects one list of placement entries per step, from the step records
 * and, for the current step, from the designs themselves. It then moves the scene through the
 * steps and sets each entry's translation to the midpoint mapped from the host face, or shifts it
 * by that midpoint. The entries are either handed to the caller or written back into the records
 * and freed.
 */
#include "fold/faces/attached_design_steps.h"

#include "engine/base/frame3d.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/placement/face_mapping.h"

namespace fold {

namespace {

bool isAttached(const SceneDesign* design, const engine::EngineContext* carrier) {
  const SceneDesign* host = design->hostDesign;
  return design->solidModel && design->solidModel->parts && host && host->sourceWorkspace == carrier &&
         design->hostFaceNumber > 0 && getDesignFace(host, design->hostFaceNumber);
}

int32_t countSteps(const StateSnapshot* s) {
  int32_t n = 0;
  for (; s; s = s->next) ++n;
  return n;
}

// A new entry for the design: the placement's values with the translation
// the design has at the step the scene stands at.
DesignPlacement* entryFrom(const DesignPlacement& placement) {
  DesignPlacement* e = newDesignPlacement();
  e->design = placement.design;
  e->baseFaceNumber = placement.baseFaceNumber;
  e->hidden = placement.hidden;
  e->frame = placement.frame;
  // Collection runs before the scene is moved, so the entries of all steps start from the same
  // translation; the one in the record is not used.
  e->frame.translation = placement.design->frame.translation;
  e->referencePoint = placement.referencePoint;
  e->keptValues = placement.keptValues;
  e->moveFlag = placement.moveFlag;
  return e;
}

void push(DesignPlacement* e, DesignPlacement** list) {
  e->next = *list;
  *list = e;
}

// The entries of one step record's attached designs.
void collectStep(const StateSnapshot* step, const engine::EngineContext* carrier, DesignPlacement** list) {
  for (const DesignPlacement* p = step->placements; p; p = p->next)
    if (p->design && isAttached(p->design, carrier)) push(entryFrom(*p), list);
}

// The midpoint of the design's attachment points on its host face as the
// scene stands; false when the face cannot map them.
bool attachmentMidpoint(const SceneDesign* design, engine::Point3D* mid) {
  const Face* face = getDesignFace(design->hostDesign, design->hostFaceNumber);
  engine::Point3D a, b, normal;
  if (!face || !mapFacePointToWorld(design->hostDesign, face, design->holeCentres[0], &a, &normal) ||
      !mapFacePointToWorld(design->hostDesign, face, design->holeCentres[1], &b, &normal))
    return false;
  engine::lerpPoint3D(a, b, 0.5f, mid);
  return true;
}

}  // namespace

std::vector<DesignPlacement*> updateAttachedDesignSteps(engine::EngineContext* sceneWorkspace,
                                                        engine::EngineContext* carrier, bool restoreOnly) {
  std::vector<DesignPlacement*> table;
  Scene3D* scene = sceneOf(sceneWorkspace);
  Animation* frames = scene ? currentAnimationFrames(scene) : nullptr;
  if (!frames) return table;
  // The current step comes after the played ones: with 2 played and 3 to play it is step 3 and the
  // last is step 6.
  const int32_t current = countSteps(frames->played) + 1;
  const int32_t last = current + countSteps(frames->toPlay);
  if (last < 2) return table;

  table.assign(static_cast<size_t>(last) + 1, nullptr);
  int32_t frame = current;
  // The played list starts with the step just before the current one: with current = 3 its records
  // fill entries 2 and 1, and the list to play fills 4 onward.
  for (const StateSnapshot* s = frames->played; s; s = s->next)
    collectStep(s, carrier, &table[size_t(--frame)]);
  frame = current;
  for (const StateSnapshot* s = frames->toPlay; s; s = s->next)
    collectStep(s, carrier, &table[size_t(++frame)]);
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (!isAttached(d, carrier)) continue;
    DesignPlacement here;
    here.design = d;
    here.frame = d->frame;
    push(entryFrom(here), &table[size_t(current)]);
  }

  // The mapping reads the scene as it stands, so each step must be reached before its midpoints
  // are taken.
  for (int32_t f = 1; f <= last; ++f) {
    (void)gotoAnimationStep(sceneWorkspace, f);
    for (DesignPlacement* e = table[size_t(f)]; e; e = e->next) {
      engine::Point3D mid;
      if (!attachmentMidpoint(e->design, &mid)) continue;
      // With the translation at (10, 0, 0) and the midpoint at (2, 3, 0), restoreOnly gives (2, 3,
      // 0) and the other case (12, 3, 0).
      if (restoreOnly) {
        e->frame.translation = mid;
      } else {
        e->frame.translation.x += mid.x;
        e->frame.translation.y += mid.y;
        e->frame.translation.z += mid.z;
      }
    }
  }
  (void)gotoAnimationStep(sceneWorkspace, current);
  if (restoreOnly) return table;

  // Each step record takes its designs' new placements; the current step
  // has no record.
  frame = current;
  // Records are matched to entries by counting from current, which is why the scene was brought
  // back to that step first. Only the frame is written, and a record without the design is passed
  // over.
  for (StateSnapshot* s = frames->played; s; s = s->next)
    for (DesignPlacement* e = table[size_t(--frame)]; e; e = e->next)
      if (DesignPlacement* p = findPlacement(s, e->design)) p->frame = e->frame;
  frame = current;
  for (StateSnapshot* s = frames->toPlay; s; s = s->next)
    for (DesignPlacement* e = table[size_t(++frame)]; e; e = e->next)
      if (DesignPlacement* p = findPlacement(s, e->design)) p->frame = e->frame;
  for (DesignPlacement* list : table) freePlacementList(list);
  table.clear();
  (void)gotoAnimationStep(sceneWorkspace, current);
  return table;
}

}  // namespace fold
