/*
 * Finds the angle of one fold, or of two, that brings the middles of two picked reference edges
 * together. setFoldToolPoint collects the picks one by one in a FoldToolPicks record.
 * changeFoldApply checks that enough were made, opens an undo step and runs solveChangeFold, which
 * lays the folds flat, turns the middles about the fold axes by a set of candidate angles and
 * keeps the lowest score. ChangeFoldSolver carries axes, candidates and the best score from pass
 * to pass. applyFoldToolAngle then sets the angles found and places the faces again.
 */
#include "view3d/tools/change_fold.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "fold/creases/fold_stack.h"
#include "fold/designs/scene_clearing.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"
#include "view3d/picking/fold_picking.h"
#include "view3d/picking/snapping.h"

namespace render {

namespace {

using engine::Point3D;

constexpr float kPi = 3.1415927f;
constexpr float kPointTol = engine::kPointTolerance;
constexpr float kEqualRadii = 0.1f;
// A sine below this means the direction runs along the axis; it then has no usable radial part to
// measure a turn from, and the solve gives up.
constexpr float kNoSine = 1e-5f;
constexpr int32_t kUndoStepMode = 1;

Point3D middle(const Point3D& a, const Point3D& b) {
  return (a + b) * 0.5f;
}

// A direction split about an axis: its unit radial part and the cosine and
// sine of its angle with the axis.
struct Radial {
  Point3D direction;
  float cosine = 1.0f;
  float sine = 0.0f;
  // Length of the part across the axis, kept because the direction is scaled to length 1.
  float radius = 0.0f;
};

// The axis must have length 1, as the dot product is used as the length along it. With v = (3, 0,
// 4) and the axis (0, 0, 1), along is 4, the radius 3, the cosine 0.8, the sine 0.6 and the
// direction (1, 0, 0).
Radial splitVector(const Point3D& v, const Point3D& axis) {
  Radial r;
  const float n = length(v);
  const float along = dot(v, axis);
  r.direction = v - (axis * along);
  r.radius = length(r.direction);
  // A vector of almost no length keeps cosine 1 and sine 0, which scorePass rejects as lying along
  // the axis.
  if (n <= kPointTol) return r;
  r.cosine = along / n;
  r.sine = r.radius / n;
  if (r.radius > kPointTol) r.direction = r.direction * (1.0f / r.radius);
  return r;
}

// The direction of the pair X, Y about the axis through b: X's own radial
// direction when both lie at about one radius, else the direction from the
// nearer to the farther of the two.
Radial pairDirection(const Point3D& x, const Point3D& y, const Point3D& b, const Point3D& axis) {
  const Radial rx = splitVector(x - b, axis);
  const Radial ry = splitVector(y - b, axis);
  if (std::fabs(rx.radius - ry.radius) < kEqualRadii) return rx;
  // With radii 2 for x and 5 for y the result is the split of y - x. Swapping the two points gives
  // the same vector, so in this case the order in which the ends were picked does not matter.
  return rx.radius < ry.radius ? splitVector(y - x, axis) : splitVector(x - y, axis);
}

// The angle in [0, 2 pi) that turns p onto q about the axis.
float angleAbout(const Point3D& p, const Point3D& q, const Point3D& axis) {
  float len = 0.0f, angle = 0.0f;
  engine::vectorToPolar(dot(p, q), -dot(cross(p, q), axis), len, angle);
  return angle;
}

// A small bias for choosing between turns that fit about equally well. A turn of 1 radian costs
// 0.01, one of -1 costs 0.02, and from -pi/2 downwards the cost stays at 0.0314, which joins the
// slope without a jump.
float anglePenalty(float angle) {
  const float c = engine::normalizeAngle(angle);
  if (c > 0.0f) return 0.01f * c;
  if (c > -kPi / 2.0f) return std::fabs(0.02f * c);
  return 0.03141593f;
}

void placeDesign(engine::EngineContext* workspace, fold::SceneDesign* design) {
  for (fold::Fold* f = design->foldOrder; f; f = f->nextInOrder)
    fold::placeFaceAcrossFold(workspace, design, f);
}

// The designs the tool's folds lie on, each once.
std::vector<fold::SceneDesign*> foldDesigns(const FoldToolPicks& picks, int32_t foldCount) {
  std::vector<fold::SceneDesign*> out;
  for (int32_t i = 0; i < foldCount; ++i) {
    fold::SceneDesign* d = picks.foldDesigns[static_cast<size_t>(i)];
    // Comparing with the first entry is enough to keep the list free of duplicates, because the
    // tool has at most two folds.
    if (d && (out.empty() || out.front() != d)) out.push_back(d);
  }
  return out;
}

bool inList(const fold::Fold* list, const fold::Fold* fold) {
  for (; list; list = list->nextFold)
    if (list == fold) return true;
  return false;
}

// The ends are mapped through the near face, so they are right only for the face's present
// placement; after an angle change the faces must be placed before this is asked. On false the
// outputs are not to be used, as start may already be written.
bool foldAxis(const fold::SceneDesign* design, const fold::Fold* fold, Point3D* start, Point3D* end) {
  Point3D normal;
  return fold->nearFace && fold::mapFacePointToWorld(design, fold->nearFace, fold->start, start, &normal) &&
         fold::mapFacePointToWorld(design, fold->nearFace, fold->end, end, &normal);
}

// The folds laid flat for the solve and put back as they were, whatever
// the solve answers.
class FlatFolds {
 public:
  FlatFolds(engine::EngineContext* workspace, const FoldToolPicks& picks, int32_t foldCount)
      : workspace_(workspace), picks_(picks), count_(foldCount) {
    // The folds must not be null, which solveChangeFold checks beforehand, and saved_ has room for
    // two. All angles are set before the designs are placed, so the placement sees every fold
    // flat.
    for (int32_t i = 0; i < count_; ++i) {
      saved_[static_cast<size_t>(i)] = picks.folds[static_cast<size_t>(i)]->angle;
      picks.folds[static_cast<size_t>(i)]->angle = kPi;
    }
    place();
  }
  // Covers the early returns of the solve. After an explicit restore the flag keeps the folds from
  // being placed a second time.
  ~FlatFolds() {
    if (!restored_) restore();
  }
  FlatFolds(const FlatFolds&) = delete;
  FlatFolds& operator=(const FlatFolds&) = delete;

  void restore() {
    for (int32_t i = 0; i < count_; ++i)
      picks_.folds[static_cast<size_t>(i)]->angle = saved_[static_cast<size_t>(i)];
    place();
    restored_ = true;
  }

 private:
  void place() {
    for (fold::SceneDesign* d : foldDesigns(picks_, count_)) placeDesign(workspace_, d);
  }
  engine::EngineContext* workspace_;
  // Held by reference, so the picks must outlive this object.
  const FoldToolPicks& picks_;
  int32_t count_;
  std::array<float, 2> saved_{};
  bool restored_ = false;
};

// The reference ends in the coordinates of their faces. They stay valid while the folds turn, and
// toWorld gives their scene positions for whatever placement the faces have at that moment.
struct LocalReferences {
  Point3D firstA, firstB, secondA, secondB;
};

void toWorld(const FoldToolPicks& picks, const LocalReferences& local, Point3D* a1, Point3D* b1, Point3D* a2,
             Point3D* b2) {
  engine::transformPoint3D(local.firstA, picks.firstFace->frame, a1);
  engine::transformPoint3D(local.firstB, picks.firstFace->frame, b1);
  engine::transformPoint3D(local.secondA, picks.secondFace->frame, a2);
  engine::transformPoint3D(local.secondB, picks.secondFace->frame, b2);
}

// Measures the placement as it stands, so it is called right after an angle has been applied to
// see how well that angle fits.
float middleDistance(const FoldToolPicks& picks, const LocalReferences& local) {
  Point3D a1, b1, a2, b2;
  toWorld(picks, local, &a1, &b1, &a2, &b2);
  return length(middle(a1, b1) - middle(a2, b2));
}

// One pass of the candidate search with the axes as given; false when a
// direction has no part across its axis.
bool scorePass(ChangeFoldSolver* s, const Point3D& a1, const Point3D& b1, const Point3D& a2,
               const Point3D& b2, const Point3D& axis2Start, const Point3D& axis2End,
               const Point3D& axis1Start, const Point3D& axis1End) {
  const Point3D& d1 = s->firstAxis;
  const Radial p = pairDirection(a1, b1, s->firstAxisPoint, d1);
  if (std::fabs(p.sine) < kNoSine) return false;
  // With two folds the first turn is measured towards the second fold's axis, with one fold
  // directly towards the second reference.
  const Radial q = s->twoFolds ? pairDirection(axis2Start, axis2End, s->firstAxisPoint, d1)
                               : pairDirection(a2, b2, s->firstAxisPoint, d1);
  if (std::fabs(q.sine) < kNoSine) return false;
  const float w = angleAbout(p.direction, q.direction, d1);
  if (!s->twoFolds) {
    // For w = 0.5 these are 0.5, -0.5, 3.64 and 2.64: both senses of the turn and their opposites.
    // Each is tried on the real points, so the unsuitable ones lose by distance.
    s->firstCandidates = {w, -w, w + kPi, kPi - w};
    bestRotationPair(s);
    return true;
  }
  const Point3D& d2 = s->secondAxis;
  // Parallel axes turn the references about one direction: no pair of
  // turns brings them together, and the cosine quotients below lose their
  // meaning.
  if (length(cross(d1, d2)) < kNoSine) return false;
  const Radial g = pairDirection(a2, b2, s->secondAxisPoint, d2);
  const Radial h = pairDirection(axis1Start, axis1End, s->secondAxisPoint, d2);
  if (std::fabs(g.sine) < kNoSine || std::fabs(h.sine) < kNoSine) return false;
  const float w2 = angleAbout(g.direction, h.direction, d2);
  const float m = p.cosine, n = p.sine, o = q.cosine, r = g.cosine, qs = g.sine, u = h.cosine, sv = h.sine;
  // Law of cosines for spherical triangles: the cosine of a turn is (cos a - cos b cos c) / (sin b
  // sin c). The sine tests above keep the divisors from being zero. A quotient beyond 1 or -1 has
  // no exact turn, and safeAcos then gives 0 or pi.
  const float hh = safeAcos((r - o * m) / (sv * n)), ii = safeAcos((r - u * m) / (sv * n));
  const float jj = safeAcos((m - r * o) / (qs * sv)), kk = safeAcos((m - u * r) / (qs * sv));
  s->firstCandidates = {hh + w, ii + w, w - hh + kPi, w - ii + kPi};
  // The two lists need not match place by place, since bestRotationPair tries all 16 combinations.
  s->secondCandidates = {jj + w2, kk + w2, w2 - jj + kPi, w2 - kk + kPi};
  bestRotationPair(s);
  return true;
}

}  // namespace

// The tool kind is stored at once, but with a view and an active tool currentPoint moves on only
// after a successful pick. A failed pick therefore leaves the earlier picks and the progress as
// they were.
int32_t setFoldToolPoint(engine::EngineContext* workspace, engine::EngineView* view, FoldToolPicks* picks,
                         int16_t toolKind, int16_t point, float x, float y, float tolerance) {
  if (!picks) return kToolPointOnly;
  picks->toolKind = toolKind;
  if (toolKind == 0 || !view) {
    picks->currentPoint = point;
    return kToolPointOnly;
  }
  const engine::Camera& camera = view->view3d.camera;
  // The one-fold tool takes a reference, a fold and a reference as points 1 to 3; the two-fold
  // tool takes a reference, two folds and a reference as points 1 to 4.
  const bool foldPick = point == 2 || (toolKind == kTwoFoldTool && point == 3);
  if (foldPick) {
    fold::SceneDesign* design = nullptr;
    fold::Fold* fold = nullptr;
    pickFold(workspace, camera, x, y, tolerance, 0.0f, false, &design, &fold);
    if (!fold) return kToolNoFold;
    if (fold->locked != 0) return kToolFoldLocked;
    Point3D start, end;
    if (!foldAxis(design, fold, &start, &end)) return kToolNoFold;
    // Point 2 fills slot 0 and point 3 slot 1. The slot is written only after the lock and the
    // axis have been checked.
    const size_t slot = static_cast<size_t>(point - 2);
    picks->folds[slot] = fold;
    picks->foldDesigns[slot] = design;
    picks->foldStarts[slot] = start;
    picks->foldEnds[slot] = end;
  } else {
    SnapResult snap;
    if (snap3DPoint(workspace, camera, x, y, tolerance, kSnapEdgePoint, &snap, nullptr) == kSnapNothing ||
        !snap.face)
      return kToolNoSnap;
    const Point3D a{snap.start.worldX, snap.start.worldY, snap.start.worldZ};
    const Point3D b{snap.end.worldX, snap.end.worldY, snap.end.worldZ};
    if (point == 1) {
      picks->firstDesign = snap.design;
      picks->firstFace = snap.face;
      picks->firstA = a;
      picks->firstB = b;
    } else {
      picks->secondDesign = snap.design;
      picks->secondFace = snap.face;
      picks->secondA = a;
      picks->secondB = b;
    }
  }
  picks->currentPoint = point;
  return kToolPickStored;
}

float safeAcos(float x) {
  // Rounding can push x just past 1, which would make the root NaN; the sine is then taken as 0.
  // For x = 0.6 the sine is 0.8 and the angle about 0.927.
  const float rest = 1.0f - x * x;
  const float c = rest < 0.0f ? 0.0f : std::sqrt(rest);
  float len = 0.0f, angle = 0.0f;
  engine::vectorToPolar(x, c, len, angle);
  return angle;
}

// Only the part of p across the axis turns, and the axis must have length 1. Half a turn about the
// Z axis through the origin takes (1, 0, 5) to (-1, 0, 5).
void rotateAboutAxis(const Point3D& p, const Point3D& axisPoint, const Point3D& axis, float angle,
                     Point3D* out) {
  const Point3D v = p - axisPoint;
  const float along = dot(v, axis);
  const Point3D parallel = axis * along;
  const Point3D across = v - parallel;
  const Point3D side = cross(axis, across);
  const float c = std::cos(angle), s = std::sin(angle);
  *out = axisPoint + (parallel + ((across * c) + (side * s)));
}

float bestRotationPair(ChangeFoldSolver* solver) {
  float last = 0.0f;
  const int secondCount = solver->twoFolds ? 4 : 1;
  for (float candidate : solver->firstCandidates) {
    const float a = engine::normalizeAngle(candidate);
    last = a;
    Point3D first;
    rotateAboutAxis(solver->firstPoint, solver->firstAxisPoint, solver->firstAxis, a, &first);
    for (int k = 0; k < secondCount; ++k) {
      const float b =
          solver->twoFolds ? engine::normalizeAngle(solver->secondCandidates[static_cast<size_t>(k)]) : 0.0f;
      Point3D second = solver->secondPoint;
      if (solver->twoFolds)
        rotateAboutAxis(solver->secondPoint, solver->secondAxisPoint, solver->secondAxis, b, &second);
      // Adding 1 to both factors keeps a distance of zero from cancelling the angle penalty. A
      // perfect fit with a turn of 1 radian scores 1.01, while no turn with a gap of 0.5 scores
      // 1.5.
      const float score = (anglePenalty(a) + (solver->twoFolds ? anglePenalty(b) : 0.0f) + 1.0f) *
                          (length(first - second) + 1.0f);
      // bestScore is kept between passes, so a later pass wins only with a strictly lower score. A
      // NaN score fails the comparison and is never kept.
      if (score < solver->bestScore) {
        solver->bestScore = score;
        // A turn about the reversed axis is the opposite turn about the original one, so it is
        // stored with its sign changed.
        solver->bestFirst = solver->negateFirst ? -a : a;
        solver->bestSecond = b;
      }
    }
  }
  return last;
}

void refoldSelectedDesigns(engine::EngineContext* workspace, RefoldRecord* saved) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !saved) return;
  for (fold::FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup) {
    fold::SceneDesign* design = g->design;
    fold::Fold* fold = g->fold;
    // A fold already on its design's stack was moved there by an earlier walk and must not be
    // taken out again.
    if (!design || !fold || inList(design->foldStack, fold)) continue;
    // The list is recorded once per design, before its first fold is removed. Recording it again
    // after a removal would lose folds when the list is put back.
    if (std::none_of(saved->begin(), saved->end(),
                     [&](const RefoldedDesign& r) { return r.design == design; })) {
      RefoldedDesign r{design, {}};
      for (fold::Fold* f = design->folds; f; f = f->nextFold) r.folds.push_back(f);
      saved->push_back(std::move(r));
    }
    fold::Fold* stack = nullptr;
    if (!fold::removeFold(fold, &design->folds, &stack)) continue;
    if (fold->farFace) fold->farFace->placed = 0;
    fold::procfoldstack(workspace, design, 0, 0, &stack);
  }
}

void restoreRefoldedDesigns(RefoldRecord* saved) {
  if (!saved) return;
  for (RefoldedDesign& r : *saved) {
    // Relinks nextFold in the recorded order. The stack uses the same links, so it cannot survive
    // this and is emptied; a design that had no folds gets a null list.
    fold::Fold** link = &r.design->folds;
    for (fold::Fold* f : r.folds) {
      *link = f;
      link = &f->nextFold;
    }
    *link = nullptr;
    r.design->foldStack = nullptr;
  }
  saved->clear();
}

void applyFoldToolAngle(engine::EngineContext* workspace, const FoldToolPicks& picks, float angle,
                        float secondAngle) {
  const int32_t count = picks.toolKind == kTwoFoldTool ? 2 : 1;
  fold::SceneDesign* design = picks.foldDesigns[0];
  fold::setFoldAngle(workspace, design, picks.folds[0], angle, false);
  if (count == 2) fold::setFoldAngle(workspace, picks.foldDesigns[1], picks.folds[1], secondAngle, false);
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !design) return;
  // The folds walked from each changed fold go to their design's temporary
  // list (its fold stack); the faces beyond them are placed first, then
  // each design's own list is put back in order and the tool's design
  // placed across all its folds.
  RefoldRecord saved;
  // The stacks other walks left (references into the fold lists) come back
  // afterwards.
  std::vector<std::pair<fold::SceneDesign*, fold::Fold*>> kept;
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    kept.emplace_back(d, d->foldStack);
    // A stack left in place would make refoldSelectedDesigns skip the folds on it, including the
    // one that was changed.
    d->foldStack = nullptr;
  }
  // The selection serves as the input of refoldSelectedDesigns, so it must hold just the one fold
  // being handled. It is emptied again after each fold, and a selection made earlier is not
  // brought back.
  fold::clearFoldSelection(workspace);
  for (int32_t i = 0; i < count; ++i) {
    fold::SceneDesign* d = picks.foldDesigns[static_cast<size_t>(i)];
    fold::Fold* f = picks.folds[static_cast<size_t>(i)];
    if (!d || !f) continue;
    (void)fold::toggleSelectedFold(scene, d, f);
    refoldSelectedDesigns(workspace, &saved);
    fold::clearFoldSelection(workspace);
  }
  // Has to come before restoreRefoldedDesigns, which relinks the folds and drops the stack.
  if (design->foldStack) fold::placeFacesAcrossFolds(workspace, design, design->foldStack);
  restoreRefoldedDesigns(&saved);
  // After the restore, because that sets the stacks of the refolded designs to null.
  for (const auto& [d, stack] : kept) d->foldStack = stack;
  fold::placeFacesAcrossFolds(workspace, design, design->folds);
  for (fold::SceneDesign* d : foldDesigns(picks, count))
    if (d != design) fold::placeFacesAcrossFolds(workspace, d, d->folds);
}

int32_t solveChangeFold(engine::EngineContext* workspace, const FoldToolPicks& picks) {
  const bool two = picks.toolKind == kTwoFoldTool;
  const int32_t count = two ? 2 : 1;
  for (int32_t i = 0; i < count; ++i)
    if (!picks.folds[static_cast<size_t>(i)] || !picks.foldDesigns[static_cast<size_t>(i)])
      return kChangeFoldNotJoined;
  if (!picks.firstFace || !picks.secondFace) return kChangeFoldNotJoined;
  // With one fold the second reference must lie on the first reference's design or on the fold's
  // design; with two folds only the first fold's design will do.
  const bool joined =
      (picks.secondDesign == picks.firstDesign || picks.secondDesign == picks.foldDesigns[0]) &&
      (!two || picks.secondDesign == picks.foldDesigns[0]);
  if (!joined) return kChangeFoldNotJoined;

  LocalReferences local;
  // Taken before the folds are laid flat, because the picked points are scene positions for the
  // present placement of the faces.
  engine::inverseTransformPoint3D(picks.firstA, picks.firstFace->frame, &local.firstA);
  engine::inverseTransformPoint3D(picks.firstB, picks.firstFace->frame, &local.firstB);
  engine::inverseTransformPoint3D(picks.secondA, picks.secondFace->frame, &local.secondA);
  engine::inverseTransformPoint3D(picks.secondB, picks.secondFace->frame, &local.secondB);

  ChangeFoldSolver solver;
  solver.twoFolds = two;
  Point3D a1, b1, a2, b2, axis1Start, axis1End, axis2Start, axis2End;
  {
    FlatFolds flat(workspace, picks, count);
    toWorld(picks, local, &a1, &b1, &a2, &b2);
    if (!foldAxis(picks.foldDesigns[0], picks.folds[0], &axis1Start, &axis1End)) return kChangeFoldNotJoined;
    if (two && !foldAxis(picks.foldDesigns[1], picks.folds[1], &axis2Start, &axis2End))
      return kChangeFoldNotJoined;
    solver.firstPoint = middle(a1, b1);
    solver.secondPoint = middle(a2, b2);
    // The passes try each axis in both directions. Pass 1 reverses the first, pass 2 the second
    // and pass 3 both; a single fold needs only passes 0 and 1.
    const int passes = two ? 4 : 2;
    for (int pass = 0; pass < passes; ++pass) {
      const bool reverseFirst = pass == 1 || pass == 3;
      const bool reverseSecond = pass >= 2;
      const Point3D& s1 = reverseFirst ? axis1End : axis1Start;
      const Point3D& e1 = reverseFirst ? axis1Start : axis1End;
      solver.firstAxisPoint = s1;
      solver.firstAxis = e1 - s1;
      if (engine::normalize3D(&solver.firstAxis) <= kPointTol) return kChangeFoldParallel;
      if (two) {
        const Point3D& s2 = reverseSecond ? axis2End : axis2Start;
        const Point3D& e2 = reverseSecond ? axis2Start : axis2End;
        solver.secondAxisPoint = s2;
        solver.secondAxis = e2 - s2;
        if (engine::normalize3D(&solver.secondAxis) <= kPointTol) return kChangeFoldParallel;
      }
      solver.negateFirst = !two && pass >= 1;
      if (!scorePass(&solver, a1, b1, a2, b2, axis2Start, axis2End, axis1Start, axis1End))
        return kChangeFoldParallel;
    }
    if (!std::isfinite(solver.bestFirst) || !std::isfinite(solver.bestSecond)) return kChangeFoldParallel;
    flat.restore();
  }

  if (two) {
    // The turns were measured from the flat state, where a fold's angle is pi, so pi is added: a
    // turn of 0 leaves the fold flat.
    applyFoldToolAngle(workspace, picks, engine::normalizeAngle(solver.bestFirst + kPi),
                       engine::normalizeAngle(solver.bestSecond + kPi));
  } else {
    // For one fold the sense of the turn is settled by trial: a turn of 0.5 gives pi - 0.5 and pi
    // + 0.5, and both are applied and measured. The second is in place after the test, so the
    // first is applied again only when it came at least as close.
    const float chosen = engine::normalizeAngle(kPi - solver.bestFirst);
    applyFoldToolAngle(workspace, picks, chosen, 0.0f);
    const float first = middleDistance(picks, local);
    applyFoldToolAngle(workspace, picks, engine::normalizeAngle(solver.bestFirst + kPi), 0.0f);
    if (first <= middleDistance(picks, local)) applyFoldToolAngle(workspace, picks, chosen, 0.0f);
  }
  for (fold::SceneDesign* d : foldDesigns(picks, count)) fold::invalidateDesignDisplay(workspace, d);
  return kChangeFoldDone;
}

int32_t changeFoldApply(engine::EngineContext* workspace, engine::EngineView* view,
                        const FoldToolPicks& picks) {
  const int16_t needed = picks.toolKind == kTwoFoldTool ? 4 : 3;
  // Tested before the undo step is opened, so an apply that comes too early leaves no step behind.
  if (picks.currentPoint < needed) return kChangeFoldTooFewPicks;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return kChangeFoldNotJoined;
  // Opened before the solve, which changes fold angles and placements while it tries its answers.
  // A negative result cancels the step again.
  fold::StateSnapshot* step = fold::beginUndoStep(scene, kUndoStepMode);
  const int32_t result = solveChangeFold(workspace, picks);
  if (result < 0) {
    fold::cancelUndoStep(workspace, step);
  } else {
    (void)fold::trimUndoSnapshots(workspace);
  }
  if (view) view->view3d.zoom.lowPerspective = 0;
  return result;
}

}  // namespace render
