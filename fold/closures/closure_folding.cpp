// Folding the folds of an analysed closure through the fold-angle solver.
#include "fold/closures/closure_folding.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/bounding_box.h"
#include "engine/base/vectors.h"
#include "engine/sections/boxes.h"
#include "fold/closures/closure_groups.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/closure_services.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/placement_passes.h"

namespace fold {
namespace {

constexpr float kRadiansToDegreesFactor = 180.0f / kFlatFoldAngle;
// Flaps stay put until the main fold has turned 70 degrees, and follow fully from 90.
constexpr float kFlapFollowStart = 70.0f;  // degrees of the main fold's turn
constexpr float kFlapFollowSpan = 20.0f;
constexpr int16_t kBendingPiece = 3;

// Tells the folds that the group solver covers from those foldClosureFolds has to set itself.
bool foldInGroup(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    for (int32_t s = 0; s < g->foldCount && s < kFoldGroupSlots; ++s)
      if (g->folds[static_cast<size_t>(s)] == fold) return true;
  return false;
}

// The sign carries the fold's direction. A reversed fold asked for 90 degrees gets about -1.571,
// and one asked for 0 gets -1e-7, because a plain zero would no longer test as negative.
float requestedRadians(const Fold* fold, float degrees) {
  float r = degrees * kDegreesToRadians;
  if (fold->reversed) r = r == 0.0f ? -1e-7f : -r;
  return r;
}

void placeAllDesigns(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) refreshDesignPlacement(workspace, d);
}

// The centre of the box around the outlines of the group's first four faces. The first box found
// replaces the default one, so the default's values cannot stretch the result.
engine::Point2D groupFacesCentre(const FoldGroup& group) {
  engine::BoundingBox all;
  bool any = false;
  for (size_t i = 0; i < 4; ++i) {
    const Face* face = group.faces[i];
    if (!face || !face->outline) continue;
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    if (!any) {
      all = box;
      any = true;
      continue;
    }
    all.xmin = std::min(all.xmin, box.xmin);
    all.ymin = std::min(all.ymin, box.ymin);
    all.xmax = std::max(all.xmax, box.xmax);
    all.ymax = std::max(all.ymax, box.ymax);
  }
  return {(all.xmin + all.xmax) * 0.5f, (all.ymin + all.ymax) * 0.5f};
}

}  // namespace

// Works in two stages: the solver turns the selected folds that belong to fold groups, then folds
// outside every group are set directly. The angle is given as for an unreversed fold; the sign for
// reversed ones is applied on the way. A null second fold is allowed.
int32_t foldClosureFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* first, Fold* second,
                         float degrees) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || !first) return kSolveNothing;
  // The selection of the given folds stands in for the scene's until the
  // call ends, also when a fold fault unwinds through it.
  struct SelectionSwap {
    Scene3D* scene;
    FoldSelectionEntry* saved;
    FoldSelectionEntry* head = nullptr;
    FoldSolveWork work{};
    // Each entry's successor is read before the entry is freed, since the free takes the head
    // pointer itself. The scene gets its own selection back last, on early returns too.
    ~SelectionSwap() {
      freeFoldSolveWork(&work);
      while (head) {
        FoldSelectionEntry* next = head->nextMember;
        freeSelectionEntry(&head);
        head = next;
      }
      scene->foldSelection = saved;
    }
  } swap{scene, scene->foldSelection};
  // Entries are hung on the swap as soon as they are made, so its destructor frees them however
  // the call ends.
  swap.head = newSelectionEntry();
  swap.head->design = design;
  swap.head->fold = first;
  // The same fold given twice is selected once.
  if (second && second != first) {
    swap.head->nextMember = newSelectionEntry();
    swap.head->nextMember->design = design;
    swap.head->nextMember->fold = second;
  }
  scene->foldSelection = swap.head;
  int32_t result = calcFoldGroupAngles(workspace, 0, degrees, &swap.work);
  // A failed solve leaves before any ungrouped fold is set or any design is placed again.
  if (result == kSolveFailed) return result;
  for (Fold* f : {first, second}) {
    if (!f || foldInGroup(design, f)) continue;
    const float radians = requestedRadians(f, degrees);
    setFoldAngle(workspace, design, f, radians, false);
    f->angle = radians;
    // A fold set directly counts as work done; otherwise the placement below would be skipped when
    // the solver had nothing to do.
    if (result == kSolveNothing) result = kSolveDone;
  }
  if (result == kSolveDone) placeAllDesigns(workspace);
  return result;
}

// A non-zero preset angle goes before the current one. In mode 1 a base mate group overrides both
// with a quarter turn on the side the fold already leans to. A reversed fold at -90 degrees is
// requested as 90, which foldClosureFolds turns back into -90.
int32_t solveMateFoldTo(engine::EngineContext* workspace, FoldGroup* group, Fold* fold, int32_t mode) {
  if (!group || !fold || !fold->design) return kSolveNothing;
  float radians = fold->presetAngle != 0.0f ? fold->presetAngle : fold->angle;
  if (mode == 1 && group->kind == kBaseMateGroup) radians = fold->angle < 0.0f ? -kFlatFoldAngle / 2 : kFlatFoldAngle / 2;
  float degrees = radians * kRadiansToDegreesFactor;
  // The solver negates a reversed fold's request; ask for its magnitude.
  if (fold->reversed) degrees = -degrees;
  return foldClosureFolds(workspace, fold->design, fold, nullptr, degrees);
}

// Puts back the kept angles and carries them on to the groups that each fold leads. The kept array
// must hold an angle for each slot visited, up to the smaller of count and kFoldGroupSlots.
void restorePartlySolvedGroup(SceneDesign* design, FoldGroup* group, const float* kept, int32_t count) {
  if (!group || !kept) return;
  for (int32_t k = 0; k < count && k < kFoldGroupSlots; ++k) {
    Fold* fold = group->folds[static_cast<size_t>(k)];
    if (!fold) continue;
    const float b = kept[k];
    fold->angle = b;
    // This is halfway between the kept angle and flat on the same side: 90 degrees gives 135 and
    // -90 gives -135. Zero takes the negative branch and gives -90.
    const float c = b > 0.0f ? (b - kFlatFoldAngle) / 2 + kFlatFoldAngle : (b + kFlatFoldAngle) / 2 - kFlatFoldAngle;
    for (FoldGroup* pair = design ? design->foldGroups : nullptr; pair; pair = pair->next) {
      if (pair->kind < 3 || pair->kind > kVertexClosureGroup || pair->folds[0] != fold) continue;
      const bool vertex = pair->kind == kVertexClosureGroup;
      // A vertex closure group has three folds to set, the first keeping the angle itself; the
      // other kinds have two, both taking the halfway angle.
      const int32_t last = vertex ? 3 : 2;
      for (int32_t i = 0; i < last; ++i) {
        Fold* member = pair->folds[static_cast<size_t>(i)];
        if (!member) continue;
        member->angle = (vertex && i == 0) ? b : c;
        member->solveFlag = 1;
      }
    }
  }
}

// The spread is the difference between the largest and smallest signed angle, in radians, of the
// last base mate group in the design's list. It is measured whatever the solve answered, so the
// result must be checked separately.
int32_t foldHingeTo(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, Fold* second, float degrees,
                    float* spread) {
  const int32_t result = foldClosureFolds(workspace, design, fold, second, degrees);
  if (!spread) return result;
  const FoldGroup* last = nullptr;
  for (const FoldGroup* g = design ? design->foldGroups : nullptr; g; g = g->next)
    if (g->kind == kBaseMateGroup) last = g;
  *spread = kNoHingeSpread;
  if (!last) return result;
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
  for (size_t i = 0; i < 4; ++i) {
    if (!last->folds[i]) continue;
    low = std::min(low, last->folds[i]->angle);
    high = std::max(high, last->folds[i]->angle);
  }
  // The limits stay crossed when the group has no fold in its slots, and the spread then keeps
  // kNoHingeSpread.
  if (low <= high) *spread = high - low;
  return result;
}

// Acts only once adaptClosureFlaps has set the hinge flag, and leaves that flag set.
void resetClosureHinges(engine::EngineContext* workspace, SceneDesign* design) {
  ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  if (!r || !r->hingeFlag) return;
  for (ClosureFlap& flap : r->flaps)
    if (flap.hingeFold) setFoldAngle(workspace, design, flap.hingeFold, kFlatFoldAngle, false);
  refreshDesignPlacement(workspace, design);
}

// The angle is in radians away from flat. Only the stored angles change; the caller has to refresh
// the placement.
void setClosureFlapAngle(SceneDesign* design, float length, int32_t piece, float angle) {
  ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  if (!r || piece < 0 || piece >= kClosureFlaps) return;
  ClosureFlap& flap = r->flaps[static_cast<size_t>(piece)];
  CurveParams* bend = flap.face ? flap.face->curveParams : nullptr;
  // With a hinge fold the first part takes the whole turn and the second part is left as it was.
  if (bend && flap.hingeFold) {
    bend->part1Angle = kFlatFoldAngle - angle;
  } else if (bend) {
    const float stored = flap.pieceLength;
    // The first part's share of the turn grows with the length, from 0.6 to 0.9. With a stored
    // length of 50, a length of 40 gives 0.72, leaving 0.28 for the second part, while 20 would
    // give 0.36 and is raised to 0.6. A stored length that is not positive is never divided by.
    const float d = (length > stored || !(stored > 0.0f)) ? 0.9f : std::max(0.6f, length * 0.9f / stored);
    bend->part1Angle = kFlatFoldAngle - d * angle;
    bend->part2Angle = kFlatFoldAngle - (1.0f - d) * angle;
  } else if (flap.fold) {
    flap.fold->angle = kFlatFoldAngle - angle;
  }
}

// Makes the flaps follow the group's first fold, whose design supplies the closure analysis.
// Without that fold or the analysis nothing changes.
void adaptClosureFlaps(engine::EngineContext* workspace, FoldGroup* group) {
  Fold* main = group ? group->folds[0] : nullptr;
  SceneDesign* design = main ? main->design : nullptr;
  ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  if (!r) return;
  const float b = std::fabs(main->angle) * kRadiansToDegreesFactor;
  // The follow share rises in a straight line: a main fold at 80 degrees gives 0.5. Only the size
  // of the turn counts, not its side.
  const float c = b < kFlapFollowStart ? 0.0f : std::min(1.0f, (b - kFlapFollowStart) / kFlapFollowSpan);
  for (int32_t i = 0; i < kClosureFlaps; ++i) {
    ClosureFlap& flap = r->flaps[static_cast<size_t>(i)];
    if (flap.fold) {
      // The two values mirror each other about zero: a piece maximum of 30 at share 0.5 gives 15
      // and -15.
      flap.fold->valueF = c * flap.pieceMaximum;
      flap.fold->valueS = -c * flap.pieceMaximum;
    }
    if (flap.pieceKind == kBendingPiece) {
      if (CurveParams* bend = flap.face ? flap.face->curveParams : nullptr) {
        // The two parts bend equally in opposite directions, and at share 0 they are flat with
        // opposite signs.
        bend->part1Angle = kFlatFoldAngle - c * r->flapValue;
        bend->part2Angle = -(kFlatFoldAngle - c * r->flapValue);
      }
    } else if (flap.pieceKind > 0) {
      (void)solveFlapAngles(workspace, design, i);
    }
  }
  r->hingeFlag = 1;
  refreshDesignPlacement(workspace, design);
}

// Asks the group for the angle one of its folds already has, so that the solver works the other
// folds out again around it. The answer is 1 only when the solve was completed.
int32_t refoldMateGroup(engine::EngineContext* workspace, SceneDesign* design, Mate* mate) {
  FoldGroup* group = mate ? mate->foldGroupLinks[0] : nullptr;
  if (!group || group->kind != kBaseMateGroup) return 0;
  const engine::Point2D centre = groupFacesCentre(*group);
  Fold* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (size_t i = 0; i < 4; ++i) {
    Fold* f = group->folds[i];
    if (!f) continue;
    const float d = engine::hypotLength(f->middle - centre);
    // On equal distances the lower slot is kept.
    if (d < best) best = d, nearest = f;
  }
  if (!nearest) return 0;
  const float degrees = nearest->angle * kRadiansToDegreesFactor;
  // The solver negates a reversed fold's request; ask for its magnitude.
  const float request = nearest->reversed ? -degrees : degrees;
  return foldClosureFolds(workspace, design, nearest, nullptr, request) == kSolveDone ? 1 : 0;
}

// Turns the group's slots so that they start at the caller's first face. With group faces A, B, C,
// D and C given, the turn is 2 and the order becomes C, D, A, B, the folds moving alike. Slot 0
// must be filled beforehand, as its face and fold are kept; on -1 nothing is changed.
int32_t rotateClosureSlots(const FoldGroup& group, std::array<Face*, 4>* faces, std::array<Fold*, 4>* folds,
                           std::array<float, 4>* values) {
  int32_t turn = -1;
  for (int32_t r = 0; r < 4 && turn < 0; ++r)
    if ((*faces)[0] && group.faces[static_cast<size_t>(r)] == (*faces)[0]) turn = r;
  if (turn < 0) return -1;
  for (int32_t k = 0; k < 4; ++k) {
    const size_t from = static_cast<size_t>((k + turn) % 4);
    const size_t to = static_cast<size_t>(k);
    if (k > 0) {
      (*faces)[to] = group.faces[from];
      (*folds)[to] = group.folds[from];
    }
    // A slot without a fold keeps the value the caller put there.
    if ((*folds)[to]) (*values)[to] = (*folds)[to]->angle;
  }
  return turn;
}

}  // namespace fold
