// Queries on mates, folds and closures, and the small actions on them.
#include "fold/mates/mate_queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/geometry/points.h"
#include "fold/closures/closure_folding.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/closure_search.h"
#include "fold/creases/fold_stack.h"
#include "fold/faces/design_base_face.h"
#include "fold/mates/mate_partners.h"
#include "fold/mates/mate_release.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

// Finds mates and their partner designs, orders designs along their mates, rebuilds a design's
// fold stack and tests or erects closures. Most answers come from the links in the mates and from
// the design's closure analysis, with the stored closure data as a second source. Several of the
// questions also change the model: ordering designs connects mates for its walk, and the tests on
// selected closures may run the analysis or make closure mates. A mate counts as connected when
// its state says so and it has a partner.
constexpr float kNearMate = 0.025f;
constexpr float kQuarterTurnDegrees = 90.0f;

template <size_t N>
bool holds(const std::array<Face*, N>& faces, const Face* face) {
  // Unused places in these arrays may be null, so a null face is turned away first; it would
  // otherwise match one of them.
  return face && std::find(faces.begin(), faces.end(), face) != faces.end();
}

// A true result guarantees a partner pointer, which the callers then follow without another test.
bool isConnected(const Mate* mate) { return mate && mate->state == kMateToPartner && mate->partner; }

// A design whose state word 20 is set is not analysed for closures here;
// nor one of fewer than ten folds in its folding order.
constexpr int kClosureCheckedWord = 20;
constexpr int kClosureFoldMinimum = 9;

int foldOrderLength(const SceneDesign* design) {
  int count = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) ++count;
  return count;
}

bool hasMates(const SceneDesign* design) { return design->mates != nullptr; }

}  // namespace

// Matches a copy's mate by kind, name and coinciding anchor. When several match, the last in the
// design's list is returned.
Mate* findSameMate(const SceneDesign* design, const Mate* mate) {
  if (!design || !mate) return nullptr;
  Mate* found = nullptr;
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->kind == mate->kind && engine::pointsCoincide(m->anchor, mate->anchor) && m->name == mate->name) found = m;
  return found;
}

// Looser than findSameMate in position and blind to names, but the part count and part number must
// agree. The last mate within the distance is returned, which need not be the nearest.
Mate* findMateNear(const SceneDesign* design, const Mate* mate) {
  if (!design || !mate) return nullptr;
  Mate* found = nullptr;
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->kind == mate->kind && m->partCount == mate->partCount && m->partNumber == mate->partNumber &&
        engine::pointDistance(m->anchor, mate->anchor) < kNearMate)
      found = m;
  return found;
}

// The result counts designs, not mates, so it can be 0 while the mate list is filled.
int32_t getMatePartnerDesigns(const Mate* mate, std::vector<SceneDesign*>* designs, std::vector<Mate*>* mates) {
  designs->clear();
  mates->clear();
  if (!mate) return 0;
  if (mate->kind > 3 && mate->partCount > 2) {
    // The slots include the mate's own, so the mate itself can appear in the mate list. Its own
    // design is left out of the designs, and a design is listed once however many slots lie on it.
    for (Mate* slot : mate->partnerSlots) {
      if (!slot) continue;
      mates->push_back(slot);
      SceneDesign* other = slot->design;
      if (other && other != mate->design && std::find(designs->begin(), designs->end(), other) == designs->end())
        designs->push_back(other);
    }
    return static_cast<int32_t>(designs->size());
  }
  if (mate->partner) {
    mates->push_back(mate->partner);
    // With a single partner the design is listed even if it is the mate's own; partnerDesign is
    // consulted just when the partner pointer is missing.
    if (mate->partner->design) designs->push_back(mate->partner->design);
  } else if (mate->partnerDesign && mate->partnerDesign != mate->design) {
    designs->push_back(mate->partnerDesign);
  }
  return static_cast<int32_t>(designs->size());
}

// A breadth-first walk: each group starts at the largest design left, and the designs mated to it
// follow before the next group begins.
int32_t orderDesignsByMates(engine::EngineContext* workspace, SceneDesign* first, int32_t capacity,
                            std::vector<SceneDesign*>* order) {
  order->clear();
  int mateCount = 0;
  for (SceneDesign* d = first; d; d = d->nextDesign)
    for (Mate* m = d->mates; m; m = m->nextInDesign) ++mateCount;
  if (mateCount == 0) return 0;
  struct Candidate {
    SceneDesign* design;
    float key;
  };
  std::vector<Candidate> candidates;
  std::vector<Mate*> loose;  // mates whose first partner slot was empty
  for (SceneDesign* d = first; d; d = d->nextDesign) {
    if (!hasMates(d)) continue;
    // Noted before the walk connects anything, so that the links it makes for these mates can be
    // taken back at the end.
    for (Mate* m = d->mates; m; m = m->nextInDesign)
      if (!m->partnerSlots[0]) loose.push_back(m);
    if (!d->sourceDesign && !d->sourceWorkspace && !d->section) continue;
    // A solid model gets key 0, so it starts a group only when no design with a larger diagonal is
    // left.
    candidates.push_back({d, d->solidModel ? 0.0f : designDiagonal(d)});
  }
  Scene3D* scene = sceneOf(workspace);
  if (scene && first != scene->designs) (void)connectMatesFromTexts(workspace);
  // Leaving the candidate list is what marks a design as queued; this keeps it from entering the
  // order twice when several mates lead to it.
  auto takeCandidate = [&](SceneDesign* d) {
    auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.design == d; });
    if (it == candidates.end()) return false;
    candidates.erase(it);
    return true;
  };
  std::vector<SceneDesign*> queue;
  while ((!candidates.empty() || !queue.empty()) && static_cast<int32_t>(order->size()) < capacity) {
    SceneDesign* next = nullptr;
    if (queue.empty()) {
      // The comparison is strict, so among designs of equal size the first in the list wins. The
      // queue and the candidates cannot both be empty here.
      auto largest = candidates.begin();
      for (auto it = candidates.begin(); it != candidates.end(); ++it)
        if (it->key > largest->key) largest = it;
      next = largest->design;
      candidates.erase(largest);
    } else {
      next = queue.front();
      queue.erase(queue.begin());
    }
    order->push_back(next);
    for (Mate* m = next->mates; m; m = m->nextInDesign) {
      // Connected by name without applying, so the mates gain slots and partners for the walk but
      // are not marked as applied.
      if (m->closureState == 0) (void)connectMultiPartMate(workspace, first, m, 0, false);
      if (m->closureState != 0 && !m->partner && mateServices().findPartnerMate) {
        if (Mate* partner = mateServices().findPartnerMate(workspace, m)) {
          m->partner = partner;
          partner->partner = m;
          m->partnerDesign = partner->design;
          partner->partnerDesign = m->design;
        }
      }
      // At least one slot is looked at, even for a mate whose part count is still 0.
      const int32_t parts = std::clamp<int32_t>(m->partCount, 1, kMatePartnerSlots);
      for (int32_t i = 0; i < parts; ++i) {
        Mate* slot = m->partnerSlots[static_cast<size_t>(i)];
        if (slot && slot->design && takeCandidate(slot->design)) queue.push_back(slot->design);
      }
      if (m->partner && m->partner->design && takeCandidate(m->partner->design)) queue.push_back(m->partner->design);
    }
  }
  // Takes back the trial links of the mates noted above. Closure mates keep theirs, since they
  // were paired through the services and not by the name search.
  for (Mate* m : loose) {
    if (m->closureState != 0) continue;
    m->partnerSlots.fill(nullptr);
    m->partner = nullptr;
  }
  return static_cast<int32_t>(order->size());
}

// A face on neither side of the fold is not detected: face1 is returned for it.
Face* otherFaceOfFold(const Fold* fold, const Face* face) {
  if (!fold) return nullptr;
  return fold->face1 == face ? fold->face2 : fold->face1;
}

// Rebuilds the folding order from the base face outward. Fold groups are first sorted into kept
// and freed ones, then the placement marks are reset and the folds are walked again. Without
// keepClosureGroups, no former group survives.
void restackDesignFolds(engine::EngineContext* workspace, SceneDesign* design, bool keepClosureGroups) {
  if (!design || !design->baseFace) return;
  const ClosureAnalysis* r = design->closureAnalysis;
  const FoldGroup* closureMateGroup = r && r->baseMates[0] ? r->baseMates[0]->foldGroupLinks[0] : nullptr;
  FoldGroup* closureGroups = nullptr;
  FoldGroup* otherGroups = nullptr;
  FoldGroup** closureTail = &closureGroups;
  FoldGroup** otherTail = &otherGroups;
  for (FoldGroup* g = design->foldGroups; g;) {
    // The successor is read before the group is unlinked or freed.
    FoldGroup* next = g->next;
    g->next = nullptr;
    if (keepClosureGroups && (g->kind == kFlapMateGroup || g == closureMateGroup)) {
      *closureTail = g;
      closureTail = &g->next;
    } else if (keepClosureGroups && (g->kind == 8 || g->kind == 9 || g->kind >= 12)) {
      *otherTail = g;
      otherTail = &g->next;
    } else {
      // Mates hold plain pointers to fold groups, so each link to this one is cleared before the
      // group goes; otherwise it would point at freed memory.
      for (Mate* m = design->mates; m; m = m->nextInDesign)
        for (FoldGroup*& link : m->foldGroupLinks)
          if (link == g) link = nullptr;
      freeFoldGroup(&g);
    }
    g = next;
  }
  design->foldGroups = nullptr;
  // The walk starts from the base face, so just that face counts as placed when it begins.
  for (Face* f = design->faces; f; f = f->nextFace) f->placed = 0;
  design->baseFace->placed = 1;
  // Marks left by an earlier walk are dropped, while locked folds start out as broken.
  for (Fold* f = design->folds; f; f = f->nextFold) f->broken = f->locked;
  design->foldStack = nullptr;
  Fold* stack = nullptr;
  pushFaceFolds(design, 0, design->baseFace, &design->folds, &stack);
  procfoldstack(workspace, design, 1, 1, &stack);
  // The placed folds first, then those the walk did not reach.
  Fold** tail = &design->foldStack;
  while (*tail) tail = &(*tail)->nextFold;
  *tail = design->folds;
  // Both heads now lead into one chain, with the folds the walk reached in front.
  design->folds = design->foldStack;
  *closureTail = otherGroups;
  // The kept closure groups come first, followed by the other kept groups in their former order.
  design->foldGroups = closureGroups;
}

bool foldClosureGroupTo90(engine::EngineContext* workspace, SceneDesign* design) {
  FoldGroup* group = design ? findClosureFoldGroup(design) : nullptr;
  if (!group || !group->folds[0]) return false;
  // The group is driven through its first fold. Any solver result other than done is reported as
  // false, the same as a missing group.
  return foldClosureFolds(workspace, design, group->folds[0], nullptr, kQuarterTurnDegrees) == kSolveDone;
}

bool isClosureCornerFace(const SceneDesign* design, const Face* face) {
  return design && design->closureAnalysis && holds(design->closureAnalysis->cornerFaces, face);
}

bool isClosureFacePairMate(const Mate* mate) {
  // A pair joining two designs is ruled out here, as both faces have to belong to one closure
  // analysis.
  if (!isConnected(mate) || mate->design != mate->partner->design) return false;
  const ClosureAnalysis* r = mate->design ? mate->design->closureAnalysis : nullptr;
  if (!r || r->closureCount <= 1) return false;
  const Face* a = mate->face;
  const Face* b = mate->partner->face;
  if (!isClosureSideFace(r, a) || !isClosureSideFace(r, b)) return false;
  // The analysis stores a pair in one order, while either mate may be asked about, so both orders
  // are compared.
  for (const auto& pair : r->facePairs)
    if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a)) return true;
  return false;
}

int32_t erectClosureOnMate(engine::EngineContext* workspace, Mate* mate, Mate* other, int32_t option) {
  if (!mate || !other || !isConnected(mate)) return 0;
  // Passing this test also guarantees a design and its closure analysis, which are used below
  // without null checks.
  const bool pair = isClosureFacePairMate(mate) && mate->partner == other;
  if (!pair) return 0;
  SceneDesign* design = mate->design;
  ClosureAnalysis* r = design->closureAnalysis;
  // Base mates weigh 2 and flap mates 1. Two connected base mates with one flap mate give 5, which
  // is not enough; a second flap mate gives 6.
  int connected = 0;
  for (int i = 0; i < 2; ++i)
    if (isConnected(r->baseMates[static_cast<size_t>(i)])) connected += 2;
  for (Mate* m : r->flapMates)
    if (isConnected(m)) ++connected;
  // Already erect: nothing is opened and 1 is returned. Where closure data exists, its flag alone
  // decides and the count is ignored.
  if ((design->closureData && design->closureData->erectFlag) || (!design->closureData && r->state && connected > 5))
    return 1;
  // Both halves of the pair are opened before the closures are analysed and erected anew.
  mate->state = 0;
  other->state = 0;
  // A protected analysis is used as it stands; any other has its count reset and is made again.
  if (!r->protectedFlag) {
    r->closureCount = 0;
    analyseClosures(workspace, design);
  }
  return erectAnalysedAutoBottom(workspace, design, option, ClosureSizes{}, nullptr, false);
}

// The analysis is asked first and gives number 1; stored closure data gives its closure kind.
// `number` may be null, and is 0 when nothing is found.
bool findFaceClosure(const SceneDesign* design, const Face* face, int32_t* number) {
  if (number) *number = 0;
  if (!design || !face) return false;
  if (const ClosureAnalysis* r = design->closureAnalysis) {
    if (isClosureFace(r, face) || holds(r->cornerFaces, face) || holds(r->panels, face)) {
      if (number) *number = 1;
      return true;
    }
  }
  if (const ClosureData* c = design->closureData) {
    for (int i : {5, 6, 7, 8, 11, 12, 13, 14}) {
      if (c->elements[static_cast<size_t>(i)] != face) continue;
      if (number) *number = c->closureKind;
      return true;
    }
  }
  return false;
}

// The first base mate alone stands for the closure being closed; the second is not looked at.
bool isSingleClosedClosure(const SceneDesign* design) {
  const ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  return r && r->closureCount == 1 && r->found && isConnected(r->baseMates[0]);
}

// Not a pure test: base mates that are missing are made on the way. It stops at the first design
// that fails, and designs before it keep the mates made for them.
int32_t allSelectedClosuresReady(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->selectedDesigns) return 0;
  for (FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    SceneDesign* d = e->design;
    ClosureAnalysis* r = d ? d->closureAnalysis : nullptr;
    if (!r || !r->found) return 0;
    if (!r->baseMates[0] && makeClosureMates(workspace, d, 0, 0, ClosureSizes{}, nullptr) == kClosureNothing)
      return 0;
    // Checked again after the making, because both base mates are required and not just the first.
    if (!r->baseMates[0] || !r->baseMates[1]) return 0;
  }
  return 1;
}

int32_t allSelectedClosuresOpen(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return 0;
  // Stays false for an empty selection, so having nothing selected answers 0.
  bool open = false;
  for (FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    SceneDesign* d = e->design;
    // The analysis is made on demand for a design that has none, which changes the design although
    // the caller just asks.
    if (d && !d->closureAnalysis && d->state[kClosureCheckedWord] == 0 && foldOrderLength(d) > kClosureFoldMinimum)
      analyseClosures(workspace, d);
    const ClosureAnalysis* r = d ? d->closureAnalysis : nullptr;
    bool isOpen = r && r->found && !isConnected(r->baseMates[0]);
    // A main face that already serves as one of these elements of the stored closure data means
    // the design is not open, whatever its mates say.
    if (isOpen && d->closureData)
      for (const Face* f : r->mainFaces)
        for (int i : {5, 6, 7, 8, 11, 12, 13, 14})
          if (f && d->closureData->elements[static_cast<size_t>(i)] == f) isOpen = false;
    if (!isOpen) return 0;
    open = true;
  }
  return open ? 1 : 0;
}

}  // namespace fold
