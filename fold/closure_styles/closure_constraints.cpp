/*
 * Keeps the folds of a four-corner closure consistent with one another. Each corner is solved as
 * two unit panels raised by their own angles, either directly from those angles or by adjusting
 * them until the diagonal fold reaches a wanted angle. The solutions stay in the closure record;
 * the fold angles are written from them, and then the corner bends are placed. Writing waits until
 * the corner loop is done, because one fold of each corner also depends on the next corner. The
 * last function picks the update that suits the closure two folds share.
 */
#include "fold/closure_styles/closure_constraints.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "fold/closure_styles/closure_pose.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"

namespace fold {

namespace {

using engine::Point3D;

constexpr float kPi = 3.14159265f;
constexpr float kHalfPi = 1.5707964f;

// The angle between two vectors, from the length of their cross product and
// their dot product once both are unit.
float angleBetween(Point3D a, Point3D b) {
  engine::normalize3D(&a);
  engine::normalize3D(&b);
  Point3D c{};
  engine::crossProduct3D(a, b, &c);
  // Unlike an arc cosine, this stays accurate for nearly parallel and nearly opposite vectors. The
  // result lies between 0 and pi.
  return std::atan2(std::sqrt(engine::dotProduct3D(c, c)), engine::dotProduct3D(a, b));
}

// Reduced to (-pi, pi].
float reduceAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a <= -kPi) a += 2.0f * kPi;
  return a;
}

// Callers choose what a missing fold means: pi stands for flat, which makes the panel angle pi -
// pi = 0.
float foldAngle(const Fold* fold, float missing) {
  return fold ? fold->angle : missing;
}

void setAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle) {
  if (fold) setFoldAngle(workspace, design, fold, angle, false);
}

// Positions of the folds within each corner's group. C and D supply the panel angles a2 and a1,
// and A the diagonal's target; E is not written from the solution.
enum CornerSlot { kSlotA = 0, kSlotB = 1, kSlotC = 2, kSlotD = 3, kSlotE = 4 };

// The corners' folds from their solutions; C from the panel angles by the
// given rule.
template <typename CornerAngle>
void setCornerFolds(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure,
                    CornerAngle cornerAngle) {
  for (int j = 0; j < 4; ++j) {
    const ClosureCornerSolution& s = closure->corners[size_t(j)].solution;
    // The neighbour wraps from corner 3 to corner 0. A corner that was not solved in this call
    // contributes its stored solution.
    const ClosureCornerSolution& next = closure->corners[size_t((j + 1) % 4)].solution;
    auto& folds = closure->cornerGroups[size_t(j)];
    setAngle(workspace, design, folds[kSlotC], cornerAngle(next.panelAngle1 + s.panelAngle2));
    setAngle(workspace, design, folds[kSlotA], s.diagonalAngle);
    setAngle(workspace, design, folds[kSlotB], s.cornerAngle2);
    setAngle(workspace, design, folds[kSlotD], s.cornerAngle1);
  }
}

}  // namespace

// Angles are measured up from the flat: panel 1 rises in the x-z plane and panel 2 in the y-z
// plane. With both at 0, z is 0, the diagonal is (1, 1, 0) and the diagonal angle is -pi.
float solveClosureCorner(float a1, float a2, ClosureCornerSolution* corner) {
  const float sa = std::sin(a1), ca = std::cos(a1), sb = std::sin(a2), cb = std::cos(a2);
  // Putting x = (1 - z sa) / ca and y = (1 - z sb) / cb into |r|^2 = 2 and multiplying by ca^2
  // cb^2 gives G z^2 + F z + (cb^2 + ca^2 - 2 ca^2 cb^2) = 0.
  const float F = -2.0f * (ca * ca * sb + cb * cb * sa);
  const float G = sb * sb * ca * ca + cb * cb;
  const float D = F * F - 4.0f * G * (cb * cb + ca * ca - 2.0f * ca * ca * cb * cb);
  // Rounding can push a double root slightly below zero, so D is cut off at 0. G is a sum of
  // squares, which makes the root with +h the larger one.
  const float h = D > 0.0f ? std::sqrt(D) : 0.0f;
  const float z = G != 0.0f ? (h - F) / (2.0f * G) : 0.0f;
  corner->panelAngle1 = a1;
  corner->panelAngle2 = a2;
  corner->sin1 = sa;
  corner->cos1 = ca;
  corner->sin2 = sb;
  corner->cos2 = cb;
  // The corner point of the unit square on the two panels: r . q1 = r . q2
  // = 1 and |r|^2 = 2, the equation z solves.
  corner->diagonal = {ca != 0.0f ? (1.0f - z * sa) / ca : 0.0f, cb != 0.0f ? (1.0f - z * sb) / cb : 0.0f, z};
  corner->panel1 = {ca, 0.0f, sa};
  corner->panel2 = {0.0f, cb, sb};
  const Point3D& r = corner->diagonal;
  const Point3D halfR{0.5f * r.x, 0.5f * r.y, 0.5f * r.z};
  Point3D u1{}, u2{};
  engine::subtractPoints3D(halfR, corner->panel1, &u1);
  engine::subtractPoints3D(halfR, corner->panel2, &u2);
  corner->diagonalAngle = -angleBetween(u1, u2);
  Point3D toR1{}, toR2{};
  engine::subtractPoints3D(corner->panel1, r, &toR1);
  engine::subtractPoints3D(corner->panel2, r, &toR2);
  corner->cornerAngle1 = angleBetween({0.0f, -1.0f, 0.0f}, toR1);
  corner->cornerAngle2 = angleBetween({-1.0f, 0.0f, 0.0f}, toR2);
  return corner->cornerAngle2;
}

// Searches for panel angles whose diagonal angle equals the target, starting from a1 and a2. Each
// pass solves the corner, measures the error and moves both panels by a share of it.
void solveClosureCornerForHeight(float a1, float a2, float target, ClosureCornerSolution* corner) {
  solveClosureCorner(a1, a2, corner);
  const float off1 = std::fabs(kHalfPi - a1), off2 = std::fabs(kHalfPi - a2);
  // Two upright panels have no lean to share out, and the divisions below would be by nearly zero.
  // The corner is solved exactly upright and the target is not used.
  if (off1 + off2 < 1e-5f) {
    solveClosureCorner(kHalfPi, kHalfPi, corner);
    return;
  }
  float step1 = 0.6f, step2 = 0.6f;
  // Close to the target the step is divided by how far each panel leans, which keeps their
  // proportion. Leans of 0.3 and 0.1 give steps of 0.45 and 0.15. A panel past upright gets a
  // negative step and so flattens outwards.
  if (std::fabs(corner->diagonalAngle - target) < 0.15f) {
    step1 = (kHalfPi - a1) * 0.6f / (off1 + off2);
    step2 = (kHalfPi - a2) * 0.6f / (off1 + off2);
  }
  for (int pass = 0; pass < 20; ++pass) {
    solveClosureCorner(corner->panelAngle1, corner->panelAngle2, corner);
    // e keeps its sign: a corner standing more upright than its target
    // flattens, one lying flatter rises.
    float e = reduceAngle(corner->diagonalAngle - target);
    // Leaving right after a solve means the stored solution belongs to the final panel angles.
    if (std::fabs(e) <= 1e-5f) break;
    // With steps of at most 0.6, this limits a panel to 0.3 radians per pass and keeps a large
    // first error from overshooting.
    if (std::fabs(e) > 0.5f) e = std::copysign(0.5f, e);
    corner->panelAngle1 = kHalfPi - ((kHalfPi - corner->panelAngle1) + e * step1);
    corner->panelAngle2 = kHalfPi - ((kHalfPi - corner->panelAngle2) + e * step2);
  }
}

void updateFourCornerClosure(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure) {
  if (!closure) return;
  for (int j = 0; j < 4; ++j) {
    const auto& folds = closure->cornerGroups[size_t(j)];
    // Each corner keeps its diagonal: slot A's present angle is the target, and the C and D folds
    // only give the starting panel angles.
    solveClosureCornerForHeight(kPi - foldAngle(folds[kSlotD], kPi), kPi - foldAngle(folds[kSlotC], kPi),
                                foldAngle(folds[kSlotA], 0.0f), &closure->corners[size_t(j)].solution);
  }
  setCornerFolds(workspace, design, closure, [](float sum) { return sum / 2.0f + kHalfPi; });
  placeClosureCornerBends(closure);
}

// Returns 1 when a selected fold belongs to the closure, else 0 with no fold changed. Corners
// without a selected fold are not solved again.
int setFourCornerClosureAngle(engine::EngineContext* workspace, SceneDesign* design,
                              const FoldSelectionEntry* selection, ClosureRecord* closure, float angle) {
  if (!closure) return 0;
  bool changed = false;
  for (int j = 0; j < 4; ++j) {
    auto& folds = closure->cornerGroups[size_t(j)];
    bool panelMark = false, cornerMark = false;
    // The selection is a list of groups, each with its own list of members, so both links have to
    // be followed.
    for (const FoldSelectionEntry* group = selection; group; group = group->nextGroup) {
      for (const FoldSelectionEntry* e = group; e; e = e->nextMember) {
        if (!e->fold) continue;
        for (int k = 0; k < kClosureCornerSlots; ++k) {
          if (folds[size_t(k)] != e->fold) continue;
          // Written before the corner is solved, because a1, a2 and the target below are read from
          // the folds.
          setAngle(workspace, design, folds[size_t(k)], angle);
          (k == kSlotC || k == kSlotD ? cornerMark : panelMark) = true;
        }
      }
    }
    if (!panelMark && !cornerMark) continue;
    const float a1 = kPi - foldAngle(folds[kSlotD], kPi), a2 = kPi - foldAngle(folds[kSlotC], kPi);
    ClosureCornerSolution& solution = closure->corners[size_t(j)].solution;
    // A selected C or D fold fixes the panel angles, so the diagonal follows from them. Otherwise
    // the panels are adjusted to slot A's angle. If both marks are set, the panel angles win.
    if (cornerMark)
      solveClosureCorner(a1, a2, &solution);
    else
      solveClosureCornerForHeight(a1, a2, foldAngle(folds[kSlotA], 0.0f), &solution);
    changed = true;
  }
  if (!changed) return 0;
  // Panel angles of 0.4 and 0.6 give a fold angle of pi - 0.5, the reverse of how a2 is read from
  // slot C.
  setCornerFolds(workspace, design, closure, [](float sum) { return kPi - sum / 2.0f; });
  placeClosureCornerBends(closure);
  return 1;
}

// True means that both folds belong to the same closure, not that anything moved: a fixed closure
// is left as it is and still gives true.
bool refreshSharedClosure(engine::EngineContext* workspace, SceneDesign* design, const Fold* fold,
                          const Fold* otherFold) {
  if (!design || !design->closures) return false;
  ClosureRecord* first = nullptr;
  ClosureRecord* second = nullptr;
  if (closureFoldRole(design, fold, &first) < 0 || closureFoldRole(design, otherFold, &second) < 0)
    return false;
  if (first != second) return false;
  if (first->fixed == 0) {
    if (first->kind > kLastTwoGroupClosureKind)
      updateFourCornerClosure(workspace, design, first);
    else
      updateClosurePose(workspace, design, first);
  }
  return true;
}

}  // namespace fold
