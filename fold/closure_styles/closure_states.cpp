/*
 * Moves the partner folds of a closure together and keeps its closed flag in step with the angles.
 * setClosureFoldAngle finds each selected fold's position, writes angles according to the stored
 * flag, then has updateClosureClosedState judge the result, so angles must be written before that
 * call. The judgement also applies or releases mates, and a closed closure is posed afterwards.
 * updateClosuresAfterFoldMove is a separate entry: it sorts a moved fold by its role and, for the
 * remaining roles, applies open mates and solves the design's closures.
 */
#include "fold/closure_styles/closure_states.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fold/closure_styles/closure_constraints.h"
#include "fold/closure_styles/closure_fold_placement.h"
#include "fold/closure_styles/closure_pose.h"
#include "fold/mates/mate_connect.h"
#include "fold/mates/mate_release.h"
#include "fold/model/fold.h"
#include "fold/model/display_services.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/curve_entries.h"
#include "fold/solver/curved_faces.h"

namespace fold {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;

// The result lies in (-pi, pi]: 3pi/2 becomes -pi/2, and -pi itself becomes pi.
float reduceAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a <= -kPi) a += 2.0f * kPi;
  return a;
}

float angleOf(const Fold* fold) {
  return fold ? fold->angle : 0.0f;
}

// Empty slots are skipped here, so callers can pass any slot of a group without testing it.
void setAngle(engine::EngineContext* workspace, Fold* fold, float angle) {
  if (fold) setFoldAngle(workspace, fold->design, fold, angle, false);
}

// Where a fold stands in the closure.
struct ClosurePosition {
  // Stays -1 for a fold that is in none of the searched slots; slots 14 to 16 are not searched.
  int position = -1;
  int group = 0;
  bool hinge = false;  // named at position 17 or 18
};

// Slots 17 and 18 are searched first, so a fold named both there and at a lower slot is reported
// as a hinge, with slot 17 giving position 1 and slot 18 position 2.
ClosurePosition positionOf(const ClosureRecord& closure, const Fold* fold) {
  ClosurePosition p;
  if (!fold) return p;
  for (int g = 0; g < 2; ++g)
    for (int slot : {17, 18})
      if (closure.groups[size_t(g)][size_t(slot)] == fold) return {slot - 16, g, true};
  for (int g : {1, 0})
    for (int k = 0; k <= 13; ++k)
      if (closure.groups[size_t(g)][size_t(k)] == fold) return {k, g, false};
  return p;
}

// Position 1 moves with 7, and position 2 with 8.
bool isPaired(int position) {
  return position == 1 || position == 2 || position == 7 || position == 8;
}

bool isMateMade(const Mate* mate) {
  return mate && mate->state > 0;
}

// Writes e even when the group fails the test. With position 0 at 1.0 and positions 1 and 2 at pi
// - 0.5, the sum is 2pi and e reduces to 0, which is the relation setClosureFoldAngle keeps while
// closed.
bool groupClosedKind1(const ClosureRecord& closure, int group, float* e) {
  const auto& s = closure.groups[size_t(group)];
  *e = reduceAngle(2.0f * angleOf(s[1]) + angleOf(s[0]));
  return std::fabs(angleOf(s[1]) - angleOf(s[2])) <= 0.001f && std::fabs(*e) <= 0.25f;
}

// A missing fold fails the test, so a closure lacking one of these hinges is never judged closed.
bool nearRightAngle(const Fold* fold) {
  return fold && std::fabs(fold->angle - kHalfPi) <= 0.008726645f;
}

bool inRangeAngle(const Fold* fold) {
  return fold && fold->angle >= -1e-5f && fold->angle <= 1.5708064f;
}

}  // namespace

// The stored flag keeps its previous value until the end, which is how a closure that has just
// closed is told from one that already was.
int16_t updateClosureClosedState(engine::EngineContext* workspace, SceneDesign* design,
                                 ClosureRecord* closure, int16_t flag) {
  if (!closure) return 0;
  bool closed = false;
  bool inRange = false;
  if (closure->kind == 1) {
    float e1 = 0.0f, e2 = 0.0f;
    const bool first = groupClosedKind1(*closure, 0, &e1);
    const bool second = groupClosedKind1(*closure, 1, &e2);
    // The two errors must cancel: 0.2 and -0.2 pass, while 0.2 and 0.2 fail although each is
    // within its own limit.
    closed = first && second && std::fabs(e1 + e2) < 0.001f;
    inRange = true;
    for (const auto& s : closure->groups) inRange = inRange && inRangeAngle(s[11]) && inRangeAngle(s[12]);
  } else {
    closed = true;
    for (const auto& s : closure->groups) closed = closed && nearRightAngle(s[17]) && nearRightAngle(s[18]);
  }
  const bool hasMate = closure->mates[0] || closure->mates[1];
  if (design && design->closuresActive && hasMate) {
    const bool anyOpen = (closure->mates[0] && !isMateMade(closure->mates[0])) ||
                         (closure->mates[1] && !isMateMade(closure->mates[1]));
    const bool anyMade = isMateMade(closure->mates[0]) || isMateMade(closure->mates[1]);
    if (closed && anyOpen) {
      // Folds are set back before the mates are applied, and only on the change from open to
      // closed.
      if (!closure->closed) resetClosureFolds(workspace, closure, true);
      for (Mate* mate : closure->mates)
        if (mate && !isMateMade(mate)) (void)applyMate(workspace, mate, kMateModeClick, nullptr, nullptr);
    } else if (!closed && anyMade) {
      SceneDesign* designs[1] = {design};
      for (Mate* mate : closure->mates)
        if (isMateMade(mate)) releaseMate(workspace, designs, 1, mate, nullptr, false);
    }
  }
  // The flag follows the angles alone; the results of applying or releasing mates do not alter it.
  closure->closed = closed ? 1 : 0;
  // Without the flag argument the stored value can only be raised to 1; clearing it takes a
  // nonzero flag.
  if (flag || inRange) closure->inRange = flag ? int16_t(inRange) : 1;
  return closure->closed;
}

int setClosureFoldAngle(engine::EngineContext* workspace, const FoldSelectionEntry* selection,
                        ClosureRecord* closure, float angle) {
  if (!closure) return 0;
  int result = 0;
  bool changed = false;
  bool metOuter = false;  // a fold of positions 11 to 13
  SceneDesign* design = nullptr;
  for (const FoldSelectionEntry* group = selection; group; group = group->nextGroup) {
    for (const FoldSelectionEntry* entry = group; entry; entry = entry->nextMember) {
      const ClosurePosition at = positionOf(*closure, entry->fold);
      if (at.position < 0) continue;
      Fold* fold = entry->fold;
      // The first matching entry supplies the design used for the later state and pose updates.
      if (!design) design = entry->design ? entry->design : fold->design;
      auto& slots = closure->groups[size_t(at.group)];
      const int P = at.position;
      const bool first = P == 1 || P == 7;  // with position 1, else with position 2
      int outcome = 2;
      // Read afresh for each entry, because an earlier entry of the same selection may have opened
      // or closed the closure.
      if (closure->closed) {
        if (P == 0) {
          setAngle(workspace, fold, angle);
          // For an angle of -pi/2, pi + pi/4 reduces to -3pi/4, and adding pi gives pi/4.
          float half = reduceAngle(kPi - angle / 2.0f);
          if (half < 0.0f) half += kPi;
          setAngle(workspace, slots[1], half);
          setAngle(workspace, slots[2], half);
          outcome = 1;
        } else if (P >= 3 && P <= 6) {
          // Selecting position 3 or 4 passes the angle to 5 and 6 and does not write the selected
          // fold here.
          setAngle(workspace, slots[5], angle);
          setAngle(workspace, slots[6], angle);
          outcome = 1;
        } else if (isPaired(P)) {
          // A fold found through slot 17 or 18 is compared with that slot; one found at 1, 2, 7 or
          // 8 is compared with slot 1 or 2.
          Fold* hinge = at.hinge ? slots[first ? 17 : 18] : slots[first ? 1 : 2];
          if (hinge && std::fabs(hinge->angle - angle) > 0.001f) {
            // Cleared at once so that the remaining entries take the open branch.
            closure->closed = 0;
            setAngle(workspace, hinge, angle);
            setAngle(workspace, slots[first ? 1 : 2], angle);
            setAngle(workspace, slots[first ? 7 : 8], angle);
            resetClosureFolds(workspace, closure, true);
            outcome = 1;
          } else {
            outcome = 3;
          }
        } else if (P >= 11) {
          // Leaves the outcome at 2. Positions 9 and 10 match no branch while closed, so nothing
          // is set for them and they also give 2.
          setAngle(workspace, fold, angle);
          metOuter = true;
        }
      } else {
        setAngle(workspace, fold, angle);
        changed = true;
        if (isPaired(P)) {
          setAngle(workspace, slots[first ? 1 : 2], angle);
          setAngle(workspace, slots[first ? 7 : 8], angle);
          outcome = 1;
        } else if (P == 3 || P == 4 || P == 9 || P == 10) {
          for (auto& s : closure->groups)
            for (int k : {3, 4, 9, 10}) setAngle(workspace, s[size_t(k)], angle);
          (void)updateClosureClosedState(workspace, design, closure, 0);
          outcome = 1;
        }
        if (P >= 11 && P <= 13) metOuter = true;
      }
      if (outcome == 1) changed = true;
      // Zero means no member has matched yet, so it must stay out of the minimum; outcomes 3, 2
      // and 1 together give 1.
      result = result == 0 ? outcome : std::min(result, outcome);
    }
  }
  if (changed || metOuter) {
    (void)updateClosureClosedState(workspace, design, closure, metOuter ? 1 : 0);
    // Posing waits for the fresh judgement, since the angles just set may have opened the closure.
    if (closure->closed) updateClosurePose(workspace, design, closure);
  }
  return result;
}

int updateClosuresAfterFoldMove(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  ClosureRecord* record = nullptr;
  const int role = closureFoldRole(design, fold, &record);
  if (role < 0 || !record) return 0;
  // For a closed two-group closure, only roles 11, 12, 13 and 15 get past these returns.
  if (record->kind <= kLastTwoGroupClosureKind) {
    if (!record->closed) return 0;
    if (role > 15) return 4;
    if (role == 14) return 1;
    if (role <= 10) return role == 3 || role == 4 ? 2 : 1;
  } else if (role != 1 && role != 4) {
    return 1;
  }
  if (!design->closuresActive) return 3;
  bool madeAny = false;
  // Walks all closures of the design, not just the one that names the fold.
  for (ClosureRecord* r = design->closures; r; r = r->next) {
    bool made = false;
    for (Mate* mate : r->mates) {
      if (!mate || isMateMade(mate)) continue;
      (void)applyMate(workspace, mate, kMateModeClick, nullptr, nullptr);
      made = true;
    }
    madeAny = madeAny || made;
    // A closure that already has a last fold is solved again only if a mate was applied in this
    // pass.
    if (r->lastFold && !made) continue;
    r->lastFold = fold;
    if (r->kind > kLastTwoGroupClosureKind)
      updateFourCornerClosure(workspace, design, r);
    else
      updateClosurePose(workspace, design, r);
  }
  // Without a newly applied mate the curved faces are left as they are.
  if (!madeAny) return 3;
  const Scene3D* scene = sceneOf(workspace);
  CurveFaceSteps steps = bentFaceSteps();
  steps.display = &displayServicesOf(scene);
  initCurveFaces({design}, scene ? scene->designs : design, 1, false, steps);
  return 3;
}

}  // namespace fold
