// Queries on mates, folds and closures, and the small actions on them.
#include "fold/scene/mate_queries.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/geometry/points.h"
#include "fold/faces/copy_matching.h"
#include "fold/faces/design_base_face.h"
#include "fold/faces/fold_stack.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/closure_folding.h"
#include "fold/scene/closure_mates.h"
#include "fold/scene/closure_search.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/mate_partners.h"
#include "fold/scene/mate_services.h"
#include "fold/scene/mate_release.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/undo_steps.h"
#include "fold/solver/face_mapping.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/placement_passes.h"

namespace fold {
namespace {

// A copy of the chain as it stands, so that relinkFoldOrder can put the order back after
// setBaseFace has run.
std::vector<Fold*> foldOrderOf(const SceneDesign* design) {
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  return order;
}

std::vector<Fold*> foldListOf(const SceneDesign* design) {
  std::vector<Fold*> list;
  for (Fold* f = design->folds; f; f = f->nextFold) list.push_back(f);
  return list;
}

// The design's folds nearest the given ones, in their order, each once.
std::vector<Fold*> nearestFolds(const SceneDesign* design, const std::vector<Fold*>& folds) {
  std::vector<Fold*> mapped;
  for (const Fold* f : folds)
    if (Fold* near = findNearestFold(design, f); near && std::find(mapped.begin(), mapped.end(), near) == mapped.end())
      mapped.push_back(near);
  return mapped;
}

// The fold order becomes the given folds that the design's fold list still
// holds, in their order.
void relinkFoldOrder(SceneDesign* design, const std::vector<Fold*>& order) {
  // The order must name each fold once. With a, b, a the last write to a's link would end the
  // chain right after a and drop b.
  const std::vector<Fold*> held = foldListOf(design);
  Fold** tail = &design->foldOrder;
  for (Fold* f : order) {
    if (std::find(held.begin(), held.end(), f) == held.end()) continue;
    *tail = f;
    tail = &f->nextInOrder;
  }
  *tail = nullptr;
}

// The fold list takes the given folds first, in their order, then the rest
// of its folds as they stood; no fold is lost.
void relinkFoldList(SceneDesign* design, const std::vector<Fold*>& first) {
  // The given folds are not checked against the list here, so they must belong to this design;
  // nearestFolds gets them from findNearestFold on the same design.
  std::vector<Fold*> all = first;
  for (Fold* f : foldListOf(design))
    if (std::find(first.begin(), first.end(), f) == first.end()) all.push_back(f);
  Fold** tail = &design->folds;
  for (Fold* f : all) {
    *tail = f;
    tail = &f->nextFold;
  }
  *tail = nullptr;
}

// The limit itself is outside: findMateNear wants a distance strictly below it.
constexpr float kNearMate = 0.025f;
constexpr int32_t kPairedFoldGroup = 4;
constexpr float kQuarterTurnDegrees = 90.0f;

template <size_t N>
bool holds(const std::array<Face*, N>& faces, const Face* face) {
  // A null face is never held, so an empty slot cannot match a missing face.
  return face && std::find(faces.begin(), faces.end(), face) != faces.end();
}

// Needs both the state and the partner mate, so callers may read mate->partner without a test of
// their own. A mate that only knows its partnerDesign does not count.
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

engine::Frame3D rows(std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
  engine::Frame3D f;
  f.rotation = {a, b, c};
  return f;
}

// The closure's main faces with the partner at the same slot.
int mainFaceSlot(const ClosureAnalysis& r, const Face* face) {
  for (size_t i = 0; i < r.mainFaces.size(); ++i)
    if (face && r.mainFaces[i] == face) return static_cast<int>(i);
  return -1;
}

}  // namespace

// The walk goes on after a match, so of several equal mates the last in the list is returned. The
// given mate is not left out: if it is in this design's list it can be its own match.
Mate* findSameMate(const SceneDesign* design, const Mate* mate) {
  if (!design || !mate) return nullptr;
  Mate* found = nullptr;
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->kind == mate->kind && engine::pointsCoincide(m->anchor, mate->anchor) && m->name == mate->name) found = m;
  return found;
}

// Looser than findSameMate on place and name, but the part count and part number must agree. The
// last mate within the limit wins, not the nearest one.
Mate* findMateNear(const SceneDesign* design, const Mate* mate) {
  if (!design || !mate) return nullptr;
  Mate* found = nullptr;
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->kind == mate->kind && m->partCount == mate->partCount && m->partNumber == mate->partNumber &&
        engine::pointDistance(m->anchor, mate->anchor) < kNearMate)
      found = m;
  return found;
}

// The two lists are not parallel: mates takes each filled slot, while designs takes each other
// design once, and the return value counts designs only. For slots on the mate's own design, on B
// and on B again, mates gets three entries, designs gets B, and the result is 1.
int32_t getMatePartnerDesigns(const Mate* mate, std::vector<SceneDesign*>* designs, std::vector<Mate*>* mates) {
  designs->clear();
  mates->clear();
  if (!mate) return 0;
  if (mate->kind > 3 && mate->partCount > 2) {
    for (Mate* slot : mate->partnerSlots) {
      if (!slot) continue;
      mates->push_back(slot);
      SceneDesign* other = slot->design;
      if (other && other != mate->design && std::find(designs->begin(), designs->end(), other) == designs->end())
        designs->push_back(other);
    }
    return static_cast<int32_t>(designs->size());
  }
  // A partner mate is reported even when it lies on the mate's own design. A bare partnerDesign
  // counts only when it is another design, and it brings no mate.
  if (mate->partner) {
    mates->push_back(mate->partner);
    if (mate->partner->design) designs->push_back(mate->partner->design);
  } else if (mate->partnerDesign && mate->partnerDesign != mate->design) {
    designs->push_back(mate->partnerDesign);
  }
  return static_cast<int32_t>(designs->size());
}

// Walks the designs breadth first along their mates. A design leaves the candidates when it is
// queued, so it gets at most one place, and when the queue runs dry the candidate with the largest
// key starts the next group. With keys A 10, B 5, C 8 and A mated to B, the order is A, B, C.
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
    // Noted before connectMatesFromTexts and the walk can fill any slot, because the reset at the
    // end needs to know which mates came in empty.
    for (Mate* m = d->mates; m; m = m->nextInDesign)
      if (!m->partnerSlots[0]) loose.push_back(m);
    // Stands after the loose mates are noted, so that the mates of a design that is no candidate
    // are reset as well.
    if (!d->sourceDesign && !d->sourceWorkspace && !d->section) continue;
    // A key of 0 goes to solid models, and designDiagonal also gives 0 without a sourceDesign, so
    // such designs start a group only when no larger candidate is left.
    candidates.push_back({d, d->solidModel ? 0.0f : designDiagonal(d)});
  }
  Scene3D* scene = sceneOf(workspace);
  if (scene && first != scene->designs) (void)connectMatesFromTexts(workspace);
  // Gives true once for a design, which keeps the two pushes below from queueing it twice when a
  // slot and the partner name the same design.
  auto takeCandidate = [&](SceneDesign* d) {
    auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.design == d; });
    if (it == candidates.end()) return false;
    candidates.erase(it);
    return true;
  };
  std::vector<SceneDesign*> queue;
  // With an empty queue this condition guarantees a candidate, so the iterator read below is
  // valid. Designs still queued when the capacity is reached are left out.
  while ((!candidates.empty() || !queue.empty()) && static_cast<int32_t>(order->size()) < capacity) {
    SceneDesign* next = nullptr;
    if (queue.empty()) {
      auto largest = candidates.begin();
      // The strict comparison leaves equal keys in scene order.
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
      // Connecting comes before the slots and the partner are read, since those are what the queue
      // grows from.
      if (m->closureState == 0) (void)connectMultiPartMate(workspace, first, m, 0, false);
      if (m->closureState != 0 && !m->partner && mateServices().findPartnerMate) {
        if (Mate* partner = mateServices().findPartnerMate(workspace, m)) {
          // Both ends are linked at once, so the search is not repeated when the walk comes to the
          // partner.
          m->partner = partner;
          partner->partner = m;
          m->partnerDesign = partner->design;
          partner->partnerDesign = m->design;
        }
      }
      // A part count of 0 still looks at the first slot, and a count above the array size stops at
      // its end.
      const int32_t parts = std::clamp<int32_t>(m->partCount, 1, kMatePartnerSlots);
      for (int32_t i = 0; i < parts; ++i) {
        Mate* slot = m->partnerSlots[static_cast<size_t>(i)];
        if (slot && slot->design && takeCandidate(slot->design)) queue.push_back(slot->design);
      }
      if (m->partner && m->partner->design && takeCandidate(m->partner->design)) queue.push_back(m->partner->design);
    }
  }
  // Mates that came in with an empty first slot leave with empty slots and no partner, so links
  // made for the walk do not outlast it. Those whose closureState is not 0 keep what they have,
  // including a partner set above.
  for (Mate* m : loose) {
    if (m->closureState != 0) continue;
    m->partnerSlots.fill(nullptr);
    m->partner = nullptr;
  }
  return static_cast<int32_t>(order->size());
}

// Builds the rotation from secondDirection, which becomes the second row, and puts a turn chosen
// by the kind in front of it. For the direction (0, 1) the base rotation is the identity; for (1,
// 0) its rows are (0, -1, 0), (1, 0, 0) and (0, 0, 1). The direction must have unit length, or the
// frame would scale as well as turn.
void setMateFrame(Mate* mate) {
  const float dx = mate->secondDirection.x, dy = mate->secondDirection.y;
  const engine::Frame3D f = rows({dy, -dx, 0}, {dx, dy, 0}, {0, 0, 1});
  // Any sideFlag other than 2 counts as the opposite side; the sign reverses the sense of the
  // quarter turns below.
  const float s = mate->sideFlag == 2 ? 1.0f : -1.0f;
  const engine::Frame3D halfTurnY = rows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
  engine::Frame3D g;  // identity
  bool turned = true;
  switch (mate->kind) {
    case 4:
    case 8:
      if (mate->sideFlag == 2) g = halfTurnY;
      else turned = false;
      break;
    case 6:
    case 7:
    case 10:
      // A quarter turn about x, one way for s = 1 and the other way for s = -1.
      g = rows({1, 0, 0}, {0, 0, s}, {0, -s, 0});
      break;
    case 5:
      if (mate->groupNumber == 1) {
        if (mate->sideFlag == 2) g = halfTurnY;
        else turned = false;
      } else {
        // Combines a half turn about x with a quarter turn about y whose sense follows s.
        engine::composeTransforms3D(rows({1, 0, 0}, {0, -1, 0}, {0, 0, -1}), rows({0, 0, -s}, {0, 1, 0}, {s, 0, 0}),
                                    &g);
      }
      break;
    default:
      turned = false;
  }
  engine::Frame3D out;
  if (turned) engine::composeTransforms3D(g, f, &out);
  else out = f;
  // Written after the rotations are composed, so the mate's position comes from anchor2 alone,
  // whatever turn was chosen.
  out.translation = {mate->anchor2.x, mate->anchor2.y, 0.0f};
  mate->mateFrame = out;
}

// The face is not checked to lie on the fold: for an unrelated face the result is face1.
Face* otherFaceOfFold(const Fold* fold, const Face* face) {
  if (!fold) return nullptr;
  return fold->face1 == face ? fold->face2 : fold->face1;
}

// The faces may come in either order, and the last matching entry of the folding order wins.
Fold* findFoldOrderEntry(const SceneDesign* design, const Face* a, const Face* b) {
  if (!design || !a || !b) return nullptr;
  Fold* found = nullptr;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder)
    if ((f->face1 == a && f->face2 == b) || (f->face1 == b && f->face2 == a)) found = f;
  return found;
}

// Only the first two folds of a group form the pair. The first group in the list that has the fold
// in one of these places decides.
Fold* getPairedFold(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return nullptr;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind != kPairedFoldGroup || g->foldCount < 2) continue;
    if (g->folds[0] == fold) return g->folds[1];
    if (g->folds[1] == fold) return g->folds[0];
  }
  return nullptr;
}

// Tests run from the closest relation to the loosest and the first hit wins: 1 for a face of the
// fold, 2 for a face of its paired fold, 3 for a face mated to one of the fold's faces. A face on
// both the fold and its pair therefore gives 1.
int32_t faceRelationToFold(const SceneDesign* design, const Fold* fold, const Face* face) {
  if (!fold || !face) return 0;
  if (fold->face1 == face || fold->face2 == face) return 1;
  const Fold* paired = getPairedFold(design, fold);
  if (paired && paired != fold && (paired->face1 == face || paired->face2 == face)) return 2;
  // Without a design there are no pairs and no mates to look at, so only the fold's own faces can
  // give a result.
  for (const Mate* m = design ? design->mates : nullptr; m; m = m->nextInDesign) {
    if (m->face != face || !isConnected(m)) continue;
    const Face* other = m->partner->face;
    if (other && (other == fold->face1 || other == fold->face2)) return 3;
  }
  return 0;
}

// Rebuilds the fold stack from the base face. The groups are first sorted into kept and freed
// ones, then the placed marks are reset and the stack is processed, and at the end the fold list
// and the kept groups are joined up again. Without keepClosureGroups every group is freed.
void restackDesignFolds(engine::EngineContext* workspace, SceneDesign* design, bool keepClosureGroups) {
  if (!design || !design->baseFace) return;
  const ClosureAnalysis* r = design->closureAnalysis;
  // Looked up before the loop, which clears links in the mates as it frees groups.
  const FoldGroup* closureMateGroup = r && r->baseMates[0] ? r->baseMates[0]->foldGroupLinks[0] : nullptr;
  FoldGroup* closureGroups = nullptr;
  FoldGroup* otherGroups = nullptr;
  FoldGroup** closureTail = &closureGroups;
  FoldGroup** otherTail = &otherGroups;
  for (FoldGroup* g = design->foldGroups; g;) {
    // Read first, because the group is then either relinked into another list or freed.
    FoldGroup* next = g->next;
    g->next = nullptr;
    if (keepClosureGroups && (g->kind == kFlapMateGroup || g == closureMateGroup)) {
      *closureTail = g;
      closureTail = &g->next;
    } else if (keepClosureGroups && (g->kind == 8 || g->kind == 9 || g->kind >= 12)) {
      *otherTail = g;
      otherTail = &g->next;
    } else {
      // Mates point to groups through these links, so each link to this group is cleared before it
      // is freed; otherwise a mate would keep a pointer to released memory.
      for (Mate* m = design->mates; m; m = m->nextInDesign)
        for (FoldGroup*& link : m->foldGroupLinks)
          if (link == g) link = nullptr;
      freeFoldGroup(&g);
    }
    g = next;
  }
  design->foldGroups = nullptr;
  // Only the base face starts as placed, so that the walk grows outward from it.
  for (Face* f = design->faces; f; f = f->nextFace) f->placed = 0;
  design->baseFace->placed = 1;
  // Clears the mark left by an earlier run on each fold that is not locked.
  for (Fold* f = design->folds; f; f = f->nextFold) f->broken = f->locked;
  design->foldStack = nullptr;
  Fold* stack = nullptr;
  pushFaceFolds(design, 0, design->baseFace, &design->folds, &stack);
  procfoldstack(workspace, design, 1, 1, &stack);
  // The placed folds first, then those the walk did not reach.
  Fold** tail = &design->foldStack;
  while (*tail) tail = &(*tail)->nextFold;
  *tail = design->folds;
  // From here the fold list and the fold stack are one chain with the same head.
  design->folds = design->foldStack;
  *closureTail = otherGroups;
  // Closure groups come first, then the other kept ones. If no closure group was kept, closureTail
  // still points at closureGroups itself, so the others become the head.
  design->foldGroups = closureGroups;
}

// Only the first fold of the group is handed on, and any result other than kSolveDone counts as
// failure.
bool foldClosureGroupTo90(engine::EngineContext* workspace, SceneDesign* design) {
  FoldGroup* group = design ? findClosureFoldGroup(design) : nullptr;
  if (!group || !group->folds[0]) return false;
  return foldClosureFolds(workspace, design, group->folds[0], nullptr, kQuarterTurnDegrees) == kSolveDone;
}

bool isClosureCornerFace(const SceneDesign* design, const Face* face) {
  return design && design->closureAnalysis && holds(design->closureAnalysis->cornerFaces, face);
}

bool isClosureSideFace(const ClosureAnalysis* analysis, const Face* face) {
  return analysis && (holds(analysis->mainFaces, face) || holds(analysis->partnerFaces, face));
}

// Widens isClosureSideFace by the third faces. Corner faces and panels stay outside and are tested
// separately in findFaceClosure.
bool isClosureFace(const ClosureAnalysis* analysis, const Face* face) {
  return isClosureSideFace(analysis, face) || (analysis && holds(analysis->thirdFaces, face));
}

// True only for a mate that joins two side faces of one design which the analysis lists as a pair,
// in either order. An analysis with a closureCount of 1 or less gives false.
bool isClosureFacePairMate(const Mate* mate) {
  if (!isConnected(mate) || mate->design != mate->partner->design) return false;
  const ClosureAnalysis* r = mate->design ? mate->design->closureAnalysis : nullptr;
  if (!r || r->closureCount <= 1) return false;
  const Face* a = mate->face;
  const Face* b = mate->partner->face;
  if (!isClosureSideFace(r, a) || !isClosureSideFace(r, b)) return false;
  for (const auto& pair : r->facePairs)
    if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a)) return true;
  return false;
}

int32_t erectClosureOnMate(engine::EngineContext* workspace, Mate* mate, Mate* other, int32_t option) {
  if (!mate || !other || !isConnected(mate)) return 0;
  const bool pair = isClosureFacePairMate(mate) && mate->partner == other;
  if (!pair) return 0;
  SceneDesign* design = mate->design;
  ClosureAnalysis* r = design->closureAnalysis;
  // Each connected base mate counts 2 and each connected flap mate 1. Both base mates with one
  // flap mate make 5, which is not enough; a second flap mate makes 6 and passes the test below.
  int connected = 0;
  for (int i = 0; i < 2; ++i)
    if (isConnected(r->baseMates[static_cast<size_t>(i)])) connected += 2;
  for (Mate* m : r->flapMates)
    if (isConnected(m)) ++connected;
  // Where there is closureData, its erectFlag alone decides; the count of connected mates matters
  // only without it.
  if ((design->closureData && design->closureData->erectFlag) || (!design->closureData && r->state && connected > 5))
    return 1;
  // State 0 opens both ends before the analysis and the erection run, and takes them out of the
  // walks that follow mates with a state above 0.
  mate->state = 0;
  other->state = 0;
  // A protected analysis is used as it stands; any other is made anew from a count of 0.
  if (!r->protectedFlag) {
    r->closureCount = 0;
    analyseClosures(workspace, design);
  }
  return erectAnalysedAutoBottom(workspace, design, option, ClosureSizes{}, nullptr, false);
}

// The analysis is asked first and always gives number 1; closureData is searched only when the
// face is not found there, and gives its closureKind. A miss leaves the number at 0, and number
// may be null.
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
    // allSelectedClosuresOpen compares the same eight slots, so a change to this list belongs in
    // both places.
    for (int i : {5, 6, 7, 8, 11, 12, 13, 14}) {
      if (c->elements[static_cast<size_t>(i)] != face) continue;
      if (number) *number = c->closureKind;
      return true;
    }
  }
  return false;
}

// The second base mate is not looked at; the first one alone tells whether the closure is closed.
bool isSingleClosedClosure(const SceneDesign* design) {
  const ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  return r && r->closureCount == 1 && r->found && isConnected(r->baseMates[0]);
}

// More than a query: a design without a first base mate gets its closure mates made here. The
// first design that fails ends the loop, and mates made for designs before it stay. An empty
// selection gives 0.
int32_t allSelectedClosuresReady(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->selectedDesigns) return 0;
  for (FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    SceneDesign* d = e->design;
    ClosureAnalysis* r = d ? d->closureAnalysis : nullptr;
    if (!r || !r->found) return 0;
    if (!r->baseMates[0] && makeClosureMates(workspace, d, 0, 0, ClosureSizes{}, nullptr) == kClosureNothing)
      return 0;
    // The slots are read again after the call, since both mates must exist whatever it returned.
    // They need not be connected.
    if (!r->baseMates[0] || !r->baseMates[1]) return 0;
  }
  return 1;
}

// Each selected design must have a found closure whose first base mate is not connected. The open
// flag makes an empty selection give 0 instead of 1.
int32_t allSelectedClosuresOpen(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return 0;
  bool open = false;
  for (FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    SceneDesign* d = e->design;
    // Analyses a design only when it has no analysis yet, so repeated calls reuse the first
    // result.
    if (d && !d->closureAnalysis && d->state[kClosureCheckedWord] == 0 && foldOrderLength(d) > kClosureFoldMinimum)
      analyseClosures(workspace, d);
    const ClosureAnalysis* r = d ? d->closureAnalysis : nullptr;
    bool isOpen = r && r->found && !isConnected(r->baseMates[0]);
    // isOpen implies that both d and r are set, so they are read here without a test. A main face
    // already used in closureData makes the closure count as not open.
    if (isOpen && d->closureData)
      for (const Face* f : r->mainFaces)
        for (int i : {5, 6, 7, 8, 11, 12, 13, 14})
          if (f && d->closureData->elements[static_cast<size_t>(i)] == f) isOpen = false;
    if (!isOpen) return 0;
    open = true;
  }
  return open ? 1 : 0;
}

void offsetClosureMateFaces(engine::EngineContext* workspace, SceneDesign* design) {
  (void)workspace;
  const ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  if (!r || r->state == 0) return;
  for (Mate* m : r->baseMates) {
    // A mate without both faces, or one whose points cannot be mapped, is passed over and the
    // other base mate is still handled.
    if (!isConnected(m) || !m->face || !m->partner->face) continue;
    const Mate* p = m->partner;
    engine::Point3D mp, mn, pp, pn;
    if (!mapFacePointToWorld(design, m->face, m->anchor, &mp, &mn)) continue;
    if (!mapFacePointToWorld(p->design ? p->design : design, p->face, p->anchor, &pp, &pn)) continue;
    // How far the partner's point lies from the mate's point, measured along the partner face's
    // normal, both in world coordinates.
    const float c = (pp.x - mp.x) * pn.x + (pp.y - mp.y) * pn.y + (pp.z - mp.z) * pn.z;
    float shift = design->caliper - c;
    if (p->sideFlag == 1) shift = -shift;
    engine::Point3D& t = m->face->frame.translation;
    t.x += pn.x * shift;
    t.y += pn.y * shift;
    t.z += pn.z * shift;
    // The translation was changed directly, so the face is marked for recomputing. Only the mate's
    // own face moves; the partner's stays.
    m->face->recompute = 1;
  }
}

// Moves the base face from a main face to the partner face in the same slot, then does the same on
// the other designs of the same source. The lookup runs only from main to partner faces, so any
// other base face gives false and nothing changes.
bool swapBaseFaceToPartner(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* step) {
  const ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  if (!r) return false;
  const int slot = mainFaceSlot(*r, design->baseFace);
  if (slot < 0) return false;
  Face* partner = r->partnerFaces[static_cast<size_t>(slot)];
  if (!partner || partner == design->baseFace) return false;
  // Recorded before the first change, so that the step holds the state to go back to.
  if (step) recordDesignState(workspace, design, step);
  Face* old = design->baseFace;
  // Taken before setBaseFace and put back after it, so that the folding order is the same on the
  // new base face.
  const std::vector<Fold*> order = foldOrderOf(design);
  design->secondBaseFace = old;
  setBaseFace(workspace, design, partner, kRerootOnly);
  design->baseFace = partner;
  design->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, partner));
  relinkFoldOrder(design, order);
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return true;
  // Read after the new base face is set, so the copies take over the fold list as it is now.
  const std::vector<Fold*> list = foldListOf(design);
  // A design without a sourceDesign is its own source. For a copy of S this matches S itself as
  // well as the other copies of S.
  SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || (d->sourceDesign ? d->sourceDesign : d) != source) continue;
    // The copy's folds follow the design's order, before and after its
    // base face is set, so that its folds keep their places.
    relinkFoldList(d, nearestFolds(d, list));
    // Worked out once, before the copy's base face changes, and applied on both sides of that
    // change.
    const std::vector<Fold*> copyOrder = nearestFolds(d, order);
    relinkFoldOrder(d, copyOrder);
    Face* base = findNearestSection(partner, d->faces);
    // A copy with no matching face keeps its base face, though its folds have already been
    // reordered.
    if (!base) continue;
    d->secondBaseFace = findNearestSection(old, d->faces);
    d->baseFaceNumber = design->baseFaceNumber;
    setBaseFace(workspace, d, base, kRerootOnly);
    d->baseFace = base;
    relinkFoldOrder(d, copyOrder);
  }
  return true;
}

}  // namespace fold
