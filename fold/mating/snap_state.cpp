/*
 * Keeps one snap record per scene in a table of its own, and answers questions about the
 * candidates in that record. ensureSnapState makes a record and registers freeSnapState with the
 * scene, so the record goes when the scene does; the other accessors look it up and accept a scene
 * without one. The conflict check compares a candidate with the rest of the table, and
 * designsMayTouch is a coarse nearness test on whole designs.
 */
#include "fold/mating/snap_state.h"

#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/context/workspace.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

bool snapSelected(const SceneDesign* design) {
  return design != nullptr && design->state[kStateSelection] != 0;
}

float snapCaliperOf(const SceneDesign* design) {
  return design != nullptr ? design->caliper : 0.0f;
}

// The candidate's design and the designs of its plies.
bool snapHasMemberDesign(const SnapCandidate& c, const SceneDesign* design) {
  if (design == nullptr) return false;
  if (c.design == design) return true;
  for (int i = 0; i < c.plyCount && i < kMaxSnapPlies; ++i) {
    if (c.plyDesigns[i] == design) return true;
  }
  return false;
}

// Tests a's own design and plies against b's, so two stacks that have a single ply in common
// already count as sharing.
bool snapSharesMemberDesign(const SnapCandidate& a, const SnapCandidate& b) {
  if (snapHasMemberDesign(b, a.design)) return true;
  for (int i = 0; i < a.plyCount && i < kMaxSnapPlies; ++i) {
    if (snapHasMemberDesign(b, a.plyDesigns[i])) return true;
  }
  return false;
}

// The snap states of the scenes that have one, with their pending flags.
struct SceneSnapEntry {
  const Scene3D* scene;
  SnapState* state;
  int16_t pending;
};

// Adding or erasing an entry can move the others, so a SceneSnapEntry pointer must not be kept
// across either. The SnapState itself is allocated separately, and its address holds until
// freeSnapState.
std::vector<SceneSnapEntry>& snapSceneSnaps() {
  static std::vector<SceneSnapEntry> snaps;
  return snaps;
}

SceneSnapEntry* snapFindSceneSnap(const Scene3D* scene) {
  if (scene == nullptr) return nullptr;
  for (SceneSnapEntry& entry : snapSceneSnaps()) {
    if (entry.scene == scene) return &entry;
  }
  return nullptr;
}

}  // namespace

SnapState* snapStateOf(const Scene3D* scene) {
  SceneSnapEntry* entry = snapFindSceneSnap(scene);
  return entry != nullptr ? entry->state : nullptr;
}

SnapState* sceneSnapState(const engine::EngineContext* workspace) {
  return snapStateOf(sceneOf(workspace));
}

int16_t snapPending(const Scene3D* scene) {
  SceneSnapEntry* entry = snapFindSceneSnap(scene);
  return entry != nullptr ? entry->pending : 0;
}

void setSnapPending(Scene3D* scene, int16_t value) {
  SceneSnapEntry* entry = snapFindSceneSnap(scene);
  if (entry != nullptr) entry->pending = value;
}

SnapState* ensureSnapState(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr) return nullptr;
  // An existing state is returned as it is, without a reset, so picks under way survive repeated
  // calls.
  if (SnapState* state = snapStateOf(scene)) return state;
  // A scene that goes frees its snap state here (fold/model/scene3d.h).
  scene->releaseSteps.freeSnapState = &freeSnapState;
  SnapState* state = new SnapState();
  resetSnapState(state);
  snapSceneSnaps().push_back({scene, state, 0});
  return state;
}

// Both selection lists are released before the delete because the state holds them by plain
// pointers. Pointers obtained earlier from snapStateOf are dangling afterwards. A scene without a
// state is left alone.
void freeSnapState(Scene3D* scene) {
  std::vector<SceneSnapEntry>& snaps = snapSceneSnaps();
  for (size_t i = 0; i < snaps.size(); ++i) {
    if (snaps[i].scene != scene) continue;
    SnapState* state = snaps[i].state;
    releaseSelectionEntries(&state->savedSelection);
    releaseSelectionEntries(&state->movingDesigns);
    delete state;
    snaps.erase(snaps.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

// Leaves savedSelection, movingDesigns, hadSelection and firstPickOnSelected as they were. A
// caller that wants the saved designs gone has to release that list itself, as snapTabToSlot does
// when a click starts a new pair.
void resetSnapState(SnapState* state) {
  if (state == nullptr) return;
  state->chosenOnSelectedIndex = -1;
  state->chosenOnUnselectedIndex = -1;
  state->candidateCount = 0;
  state->countOnSelected = 0;
  state->countOnUnselected = 0;
  state->hoverState = kSnapNoHover;
  state->hoverIndex = -1;
  state->chosenOnSelected = SnapCandidate{};
  state->chosenOnUnselected = SnapCandidate{};
  state->hover = SnapCandidate{};
  state->alternativeCount = 0;
  state->lastDesign = nullptr;
  state->firstPickDone = 0;
  state->secondPickDone = 0;
}

void recountSnapSides(SnapState* state) {
  if (state == nullptr) return;
  state->countOnSelected = 0;
  state->countOnUnselected = 0;
  for (int32_t i = 0; i < state->candidateCount && i < kMaxSnapCandidates; ++i) {
    if (snapSelected(state->candidates[static_cast<size_t>(i)].design)) {
      ++state->countOnSelected;
    } else {
      ++state->countOnUnselected;
    }
  }
}

// Compares addresses, not contents: a caller working on a separate candidate array leaves the
// scene's counts untouched.
void recountSnapSidesOf(engine::EngineContext* workspace, const SnapCandidate* table) {
  SnapState* state = sceneSnapState(workspace);
  if (state != nullptr && table == state->candidates.data()) recountSnapSides(state);
}

// Finds the partner of the candidate first, then looks for a third candidate in the same place.
// With both picks done the partner is the chosen one on the other side; during a move after the
// first pick it is that first pick. A first click or a move before any pick has no partner and
// gives 0, as does a candidate whose geometry fails.
int32_t checkSnapConflict(engine::EngineContext* workspace, int32_t index, int32_t mode) {
  SnapState* state = sceneSnapState(workspace);
  if (state == nullptr || index < 0 || index >= state->candidateCount) return 0;
  SnapCandidate other;
  int32_t otherIndex = -1;
  if (!state->secondPickDone) {
    if (mode != 1 || !state->firstPickDone) return 0;
    if (state->firstPickOnSelected) {
      other = state->chosenOnSelected;
      otherIndex = state->chosenOnSelectedIndex;
    } else {
      other = state->chosenOnUnselected;
      otherIndex = state->chosenOnUnselectedIndex;
    }
  } else if (index == state->chosenOnSelectedIndex) {
    other = state->chosenOnUnselected;
    otherIndex = state->chosenOnUnselectedIndex;
  } else {
    other = state->chosenOnSelected;
    otherIndex = state->chosenOnSelectedIndex;
  }
  // An index of -1 means that side has no pick in the table, so a stale copy must not act as the
  // partner.
  if (otherIndex == -1) other = SnapCandidate{};

  const SnapCandidate& candidate = state->candidates[static_cast<size_t>(index)];
  engine::Point3D cCentre;
  engine::Point3D cNormal;
  engine::Point3D cSide;
  engine::Point3D cExtent;
  if (!snapCandidateGeometry(candidate, &cCentre, &cNormal, &cSide, &cExtent, false, nullptr)) return 0;
  for (int32_t j = 0; j < state->candidateCount; ++j) {
    if (j == index) continue;
    const SnapCandidate& entry = state->candidates[static_cast<size_t>(j)];
    // The partner is expected to lie close to the candidate, so it is not an obstacle.
    if (sameSnapCandidate(entry, other)) continue;
    // Other candidates on the designs being joined, or on the hovered one, do not count as
    // obstacles either.
    if (entry.design == state->chosenOnSelected.design || entry.design == state->chosenOnUnselected.design ||
        entry.design == state->hover.design)
      continue;
    if (snapSharesMemberDesign(entry, candidate)) continue;
    if (entry.kind >= 4 && candidate.kind >= 4) continue;
    engine::Point3D eCentre;
    engine::Point3D eNormal;
    engine::Point3D eSide;
    engine::Point3D eExtent;
    if (!snapCandidateGeometry(entry, &eCentre, &eNormal, &eSide, &eExtent, false, nullptr)) continue;
    // Centres must be closer than the mean of the two calipers plus 0.1: calipers 3 and 2 give a
    // reach of 2.6.
    float reach = (snapCaliperOf(entry.design) + snapCaliperOf(candidate.design)) / 2.0f + 0.1f;
    if (engine::pointDistance3D(eCentre, cCentre) >= reach) continue;
    bool sameClass = (entry.kind < 2) == (candidate.kind < 2);
    float along = engine::dotProduct3D(eExtent, cExtent);
    // With such a partner the direction's sign is ignored, so extents pointing opposite ways, at
    // -0.98, count as parallel.
    if (other.kind < 2) along = std::fabs(along);
    // snapCandidateFrame uses the extents as frame axes, so the product acts as a cosine: 0.95 is
    // about 18 degrees. Two candidates of one class that nearly line up may share a place; other
    // close pairs conflict.
    if (sameClass && along > 0.95f) continue;
    return 8;
  }
  return 0;
}

// Compares each display node of a with each of b and stops at the first overlap, so pairs that lie
// apart cost the most.
int32_t designsMayTouch(const SnapState* state, const SceneDesign* a, const SceneDesign* b) {
  (void)state;
  if (a == nullptr || b == nullptr) return 0;
  if (a == b) return 1;
  for (const Face* fa = a->faces; fa != nullptr; fa = fa->nextFace) {
    for (const FaceDisplayNode* na = fa->displayNode; na != nullptr; na = na->next) {
      engine::Point3D ca;
      // Node centres are stored in the face's own coordinates and must go through its frame before
      // they can be compared between designs.
      engine::transformPoint3D({na->centre[0], na->centre[1], na->centre[2]}, fa->frame, &ca);
      for (const Face* fb = b->faces; fb != nullptr; fb = fb->nextFace) {
        for (const FaceDisplayNode* nb = fb->displayNode; nb != nullptr; nb = nb->next) {
          engine::Point3D cb;
          engine::transformPoint3D({nb->centre[0], nb->centre[1], nb->centre[2]}, fb->frame, &cb);
          // Spheres that merely touch do not count: radii 2 and 3 overlap at distance 4.9 but not
          // at 5.
          if (engine::pointDistance3D(ca, cb) < na->radius + nb->radius) return 1;
        }
      }
    }
  }
  return 0;
}

}  // namespace fold
