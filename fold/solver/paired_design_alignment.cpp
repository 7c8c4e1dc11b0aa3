// Tubes held by a mate closed by turning their folds.
#include "fold/solver/paired_design_alignment.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/placement/face_placement.h"
#include "fold/solver/mate_alignment.h"
#include "fold/solver/paired_fold_solver.h"

namespace fold {
namespace {

using engine::Point2D;
using engine::Point3D;

constexpr float kPi = 3.1415927f;
constexpr float kDegree = 0.01745329f;
constexpr int32_t kPassSteps = 21;

// The world position of a fold's 2D point, through its first face.
Point3D onFold(const Fold* fold, Point2D p) {
  // Without a face the point keeps its flat coordinates at height zero.
  Point3D out{p.x, p.y, 0.0f};
  const Face* face = fold->face1 ? fold->face1 : fold->face2;
  if (face) (void)mapFacePointToWorld(fold->design, face, p, &out, nullptr);
  return out;
}

// The fold's world direction from its start to its end (normalised when at
// least 1e-6 long) and its world middle.
Point3D worldDirection(const Fold* fold, Point3D* middle) {
  const Point3D a = onFold(fold, fold->start);
  const Point3D b = onFold(fold, fold->end);
  if (middle) *middle = (a + b) * 0.5f;
  const Point3D d = b - a;
  const float l = length(d);
  return l >= 1e-6f ? (d * (1.0f / l)) : d;
}

// The reference point of a corner's fold: its middle, or, for two plain
// folds of one design whose lines cross, the point along the fold at the
// fraction the mate's anchor gives.
void referencePoints(const PairedCorner& h, const PairedCorner& g, Point2D anchor, Point2D* rh, Point2D* rg) {
  *rh = h.fold->middle;
  *rg = g.fold->middle;
  // Nearly parallel folds cross too far away, or nowhere, for the fraction below to mean anything,
  // so the middles stand.
  if (std::fabs(engine::dotProduct(h.fold->direction, g.fold->direction)) >= 0.99f || h.design != g.design ||
      h.fold->kind >= 2 || g.fold->kind >= 2)
    return;
  const Point2D points[4] = {h.fold->start, h.fold->end, g.fold->start, g.fold->end};
  Point2D x;
  engine::lineLineIntersection(points, x);
  for (auto [fold, out] : {std::pair{h.fold, rh}, std::pair{g.fold, rg}}) {
    const float toStart = engine::pointDistance(x, fold->start);
    const float denominator = toStart - engine::pointDistance(x, fold->end);
    if (std::fabs(denominator) < 1e-7f) continue;
    // Picks the point as far from the crossing as the anchor is. With the crossing on the fold's
    // extension, 10 from its start and 30 from its end, and the anchor 15 away, it is (10 - 15) /
    // (10 - 30) x 20 = 5 along the fold.
    const float along = (toStart - engine::pointDistance(x, anchor)) / denominator *
                        engine::pointDistance(fold->start, fold->end);
    Point2D u;
    float d = 0.0f;
    engine::unitVectorBetween(fold->start, fold->end, u, d);
    *out = {fold->start.x + u.x * along, fold->start.y + u.y * along};
  }
}

// The anchor of a mate in world coordinates moved by the half caliper along
// its normal; false when it does not map.
bool anchorOf(const Mate* mate, float half, Point3D* point, Point3D* normal) {
  if (!mate || !mate->face || !mapFacePointToWorld(mate->design, mate->face, mate->anchor, point, normal))
    return false;
  *point = (*point) + ((*normal) * half);
  return true;
}

}  // namespace

void applyPairedAngles(engine::EngineContext* workspace, const std::array<PairedCorner, 4>& corners,
                       std::span<SceneDesign* const> designs, Mate* reference) {
  // The order matters: the fold angles are set first, the faces are then placed from them, and the
  // joined design is moved last, onto faces that already stand in their new position.
  for (const PairedCorner& c : corners) {
    if (!c.fold) continue;
    c.fold->angle = foldAngleOfCorner(c.fold, c.angle);
    c.fold->marked = 1;
  }
  for (SceneDesign* d : designs)
    for (Fold* f = d ? d->foldOrder : nullptr; f; f = f->nextInOrder)
      placeFaceAcrossFold(workspace, d, f);
  if (reference) alignMatedDesign(workspace, reference);
}

bool alignPairedDesigns(engine::EngineContext* workspace, std::array<PairedCorner, 4>* corners,
                        std::span<SceneDesign* const> designs) {
  std::array<PairedCorner, 4>& e = *corners;
  // Ends with f at the last corner that has a mate and before at the one preceding it: mates on
  // corners 1 and 3 give f = 3 and before = 1.
  int32_t f = -1, before = -1;
  for (int32_t k = 0; k < 4; ++k)
    if (e[k].mate) before = f, f = k;
  if (f < 0) return false;
  Mate* m = e[f].mate;
  Mate* p = m->partner;
  if (!p || !m->design || !p->design) return false;
  Mate* reference = nullptr;
  // The earlier mate holds the joined design in place while the last one is closed. When it does
  // not lie on the first design, its partner is used as the reference instead. With only one mate
  // no design is moved.
  if (before >= 0) {
    reference = e[before].mate;
    if (!designs.empty() && reference->design != designs[0] && reference->partner)
      reference = reference->partner;
  }
  // The two folds that close the gap, by the mate's corner. They are never that corner, which
  // takes the twist, and never corner 0, so the driving fold turns only when it carries the mate
  // itself.
  constexpr int32_t kH[4] = {1, 2, 3, 1};
  constexpr int32_t kG[4] = {3, 3, 1, 2};
  const int32_t h = kH[f], g = kG[f];
  Point2D rh, rg;
  referencePoints(e[h], e[g], m->anchor, &rh, &rg);

  std::array<float, 4> saved{};
  for (int32_t k = 0; k < 4; ++k) saved[k] = e[k].angle;
  const float sM = m->sideFlag == 1 ? -1.0f : 1.0f;
  const float sP = p->sideFlag == 1 ? -1.0f : 1.0f;
  const float hM = sM * m->design->caliper / 2.0f;
  const float hP = sP * p->design->caliper / 2.0f;
  // How far (degrees) the first corner stands from flat or closed, on
  // either side.
  const float u = 90.0f - std::fabs(std::fabs(saved[0]) / kDegree - 90.0f);
  // A first corner at 170 degrees gives u = 10, one at 90 degrees gives 90.
  const float stepsToSquare = u < 5.0f ? 14.0f : 13.0f;

  // Kept across both passes, so the second replaces the first pass's angles only with a smaller
  // gap than the recorded one.
  float best = 1e10f;
  std::array<float, 4> bestAngles = saved;
  float firstTwist = 0.0f;
  auto angles = [&]() {
    std::array<float, 4> a{};
    for (int32_t k = 0; k < 4; ++k) a[k] = e[k].angle;
    return a;
  };
  // Each pass starts from the saved angles; only the sign of the gap-closing turns differs between
  // them.
  for (int32_t pass = 0; pass < 2; ++pass) {
    for (int32_t k = 0; k < 4; ++k) e[k].angle = saved[k];
    float firstError = 0.0f, lastTwist = 0.0f;
    bool overshot = false, turned = false;
    for (int32_t j = 1;; ++j) {
      applyPairedAngles(workspace, e, designs, reference);
      Point3D pM, nM, pP, nP;
      if (!anchorOf(m, hM, &pM, &nM) || !anchorOf(p, hP, &pP, &nP)) break;
      Point3D tau = cross(nM, nP);
      // The sine is read from the length of the cross product, so it has to be taken before tau is
      // normalised.
      const float twistSine = -sM * sP * length(tau);
      tau = engine::normalizedCopy3D(tau);
      Point3D bh, bg;
      const Point3D dh = worldDirection(e[h].fold, &bh);
      Point3D dg = worldDirection(e[g].fold, &bg);
      if (dot(dg, dh) < 0.0f) dg = dg * -1.0f;
      // A fold outside any fold group is pivoted at its reference point instead of its middle.
      if (!findFoldGroupOfFold(e[h].design, e[h].fold)) bh = onFold(e[h].fold, rh);
      if (!findFoldGroupOfFold(e[g].design, e[g].fold)) bg = onFold(e[g].fold, rg);
      const Point3D r = pP - bh;
      // muH is the direction in which the partner's anchor moves as the fold turns, lambdaH points
      // from the fold's axis towards the anchor, and leverH is its distance from that axis.
      const Point3D muH = engine::normalizedCopy3D(cross(r, dh));
      const Point3D lambdaH = engine::normalizedCopy3D(cross(dh, muH));
      const float leverH = dot(lambdaH, r);
      const Point3D r2 = pP - bg;
      const Point3D muG = engine::normalizedCopy3D(cross(r2, dg));
      const Point3D lambdaG = engine::normalizedCopy3D(cross(dg, muG));
      const float leverG = dot(lambdaG, r2);

      const Point3D gap = pP - pM;
      const float across = dot(muG, lambdaH);
      // Writes the gap as v along muH plus w along muG. lambdaH is square to muH, so projecting on
      // it leaves w alone. With muG equal to lambdaH and a gap of 3 along muH and 4 along lambdaH,
      // w = 4, v = 3 and the error is 5. When both folds move the anchor the same way, w is 0 and
      // the first fold takes it all.
      const float w = std::fabs(across) > 1e-12f ? dot(gap, lambdaH) / across : 0.0f;
      const float v = dot(gap, muH) - dot(muG, muH) * w;
      const float error = std::sqrt(v * v + w * w);
      if (j == 1) firstError = error;
      if (error < best) best = error, bestAngles = angles();
      // The check follows the measurement, so the angles after the 21st turn are still measured
      // and may be the best.
      if (error < kPairedGapClosed || j > kPassSteps || (j >= 4 && error > firstError + 5.0f)) break;

      const float vh = std::fabs(leverH) > 1e-7f ? v / leverH : 0.0f;
      const float wg = std::fabs(leverG) > 1e-7f ? w / leverG : 0.0f;
      const float sum = std::fabs(vh) + std::fabs(wg);
      // Distance over lever is an angle in radians. Turns of 0.3 and 0.1 add up to 0.4, so s = 0.8
      // x 0.5 and they become 0.12 and 0.04.
      const float s = 0.8f * (sum > 0.2f ? 0.2f / sum : 1.0f);
      const float sign = pass == 0 ? 1.0f : -1.0f;
      e[h].angle += sign * s * vh;
      e[g].angle += sign * s * wg;
      if (u < 20.0f) {
        // Near flat or closed the gap says little about which way to fold, so the two corners are
        // also drawn towards a regular ring. The pull fades with the steps: u = 10 gives about
        // 0.74 at step 1 and nothing from step 13 on.
        const float q = (1.0f - static_cast<float>(j) / stepsToSquare) * (1.0f - u / 50.0f);
        if (q > 0.0f)
          for (int32_t k : {h, g}) {
            // Opposite corners alike, neighbouring ones adding up to a
            // half turn on their side.
            const float target = k == 2 ? e[0].angle : std::copysign(kPi, e[0].angle) - e[0].angle;
            e[k].angle += q * (target - e[k].angle);
          }
      }
      float twist = 0.0f;
      if (std::fabs(twistSine) > 1e-5f) {
        Point3D df = worldDirection(e[f].fold, nullptr);
        if (dot(df, dh) < 0.0f) df = df * -1.0f;
        const float along = dot(df, tau);
        // The fold can only take out a twist about its own line, so a twist axis pointing
        // elsewhere is left alone. The factor -sM * sP makes the angle zero when the normals
        // oppose on equal sides, or agree on different ones.
        if (std::fabs(along) >= 0.7f)
          twist = std::atan2(along < 0.0f ? -twistSine : twistSine, dot(nP, nM) * (-sM * sP));
      }
      if (firstTwist == 0.0f && twist != 0.0f) firstTwist = std::fabs(twist);
      // With the factor 0.45 below, the fold turns by at most 0.0225 radians a step, and 0.03375
      // from step 9.
      const float clamp = j <= 8 ? 0.05f : 0.075f;
      float applied = std::clamp(twist, -clamp, clamp);
      // A twist that has grown this far means the fold is turning the wrong way: it returns to its
      // saved angle, rests for this step and then turns the other way, once a pass. Raising best
      // by 2 lets a later step replace the recorded angles even with a slightly larger gap.
      if (j >= 9 && !overshot &&
          (std::fabs(twist) > 2.0f * firstTwist + 0.02f || (twist > 0.09f && twist > lastTwist))) {
        overshot = true;
        e[f].angle = saved[f];
        applied = 0.0f;
        best += 2.0f;
        turned = true;
      }
      lastTwist = twist;
      e[f].angle += 0.45f * (turned ? -applied : applied);
    }
    for (int32_t k = 0; k < 4; ++k) e[k].angle = bestAngles[k];
    if (best < kPairedGapClosed) break;
  }
  const bool closed = best < kPairedGapLimit;
  if (!closed)
    for (int32_t k = 0; k < 4; ++k) e[k].angle = saved[k];
  // The last step tried need not be the one kept, so folds and faces are brought in line with the
  // angles the corners now hold.
  applyPairedAngles(workspace, e, designs, reference);
  return closed;
}

}  // namespace fold
