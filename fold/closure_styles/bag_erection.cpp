// Standing a gusseted paper bag up and moving its closure as one mechanism.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/base/tolerances.h"
#include "fold/closure_styles/bag_bottom_mates.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/solver/bend_geometry.h"
#include "fold/solver/placement_passes.h"
#include "fold/solver/vertex_solvers.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

// Drives the bag's folds from a single angle. setBagClosureAngle solves the bottom corner for one
// fold, spreads the four resulting angles over the recorded folds through setSlot, and ends in
// refreshBagClosure, which rebuilds bends and face placement. erectBag and linkBagBottomMates
// prepare the bag and then call it. They share the record's qMated and closed flags; an unmated
// bag is refused an angle, so the mates have to be in place first.
constexpr float kHalfPi = 1.5707964f;
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr float kSameAngle = engine::kAngleTolerance;
constexpr float kTopFoldAngle = 0.0034906582f;  // 0.2 degrees
constexpr float kMaxBottomDegrees = 90.01f;
constexpr float kKnockDownDegrees = 0.3f;
constexpr float kOpenDegrees = 90.0f;
constexpr int32_t kRecordingMode = 1;

float degreesOf(const Fold* f) {
  return f->angle / kRadiansPerDegree;
}

// Sets the fold to the angle, recording its old state in the newest undo
// step first; a fold already within 1e-5 of it is left alone.
void setSlot(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle) {
  if (!fold || std::fabs(fold->angle - angle) < kSameAngle) return;
  if (StateSnapshot* step = currentUndoStep(workspace)) recordFoldState(step, design, fold);
  fold->angle = angle;
}

void recalcBends(engine::EngineContext* workspace, SceneDesign* design) {
  for (Fold* f = design->folds; f; f = f->nextFold) (void)calcBendGeometry(workspace, design, f);
}

// The four angles of the bottom corner (wide bottom, diagonal, vertical,
// bottom line) with the fold of slot `given` at `angle`; false when the
// corner has no solution there.
bool solveBottomCorner(int32_t given, float angle, std::array<float, 4>* out) {
  std::array<float, 4> sines{}, cosines{};
  std::array<Fold*, 4> none{};
  (void)vertexSectorAngles(kSyntheticVertexKind, std::span<Fold* const>(none), {}, 0, sines, cosines);
  std::array<float, 4> s{}, c{}, a{};
  // Rotates the corner so that the given fold becomes entry 0, the one the solver starts from. For
  // given = 3, the bottom line, the entries stand for slots 3, 0, 1, 2.
  for (int32_t k = 0; k < 4; ++k) {
    s[static_cast<size_t>(k)] = sines[static_cast<size_t>((given + k) % 4)];
    c[static_cast<size_t>(k)] = cosines[static_cast<size_t>((given + k) % 4)];
  }
  a[0] = angle;
  if (!solveFourFoldFromOne(s, c, a)) return false;
  // Of the two mirror solutions the corner takes the one that folds the
  // vertical (or, given the vertical, the wide bottom) forwards, as the
  // erected bag does.
  const int32_t probe = given == 2 ? 0 : 2;
  // The probe's slot is turned into a rotated index: given 3 looks at entry (2 - 3 + 4) % 4 = 3,
  // which is slot 2, the vertical. Entry 0 keeps its sign because it is the caller's angle.
  if (a[static_cast<size_t>((probe - given + 4) % 4)] < 0.0f)
    for (size_t k = 1; k < 4; ++k) a[k] = -a[k];
  for (int32_t k = 0; k < 4; ++k) (*out)[static_cast<size_t>((given + k) % 4)] = a[static_cast<size_t>(k)];
  return true;
}

float boxWidth(const Face* face) {
  const engine::BoundingBox b = bagFaceBox(face);
  return face && face->outline ? b.xmax - b.xmin : 0.0f;
}

}  // namespace

// Slots are the roles less one, so role 4, the bottom line, is solved as slot 3. The checks and
// the solve come before the first fold is touched, so a return of 0 leaves the design unchanged.
int32_t setBagClosureAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return 0;
  const int32_t role = bagFoldRole(design, fold, true);
  // A gusset diagonal folds to negative angles, so the range from 0 to 90.01 degrees is applied to
  // the other three roles only.
  if (role == 0 || (role != 2 && (degrees < 0.0f || degrees > kMaxBottomDegrees))) return 0;

  std::array<float, 4> r{};
  if (!solveBottomCorner(role - 1, degrees * kRadiansPerDegree, &r)) return 0;
  float w = r[0], d = r[1], v = r[2];
  const float l = r[3];
  if (w > kHalfPi) w = kFlatFoldAngle - w;
  if (d > 0.0f) d = -d;
  if (v > kHalfPi) v = kFlatFoldAngle - v;

  Fold *glueF = nullptr, *glueF2 = nullptr;
  float g = 0.0f;
  // Two folds, one from mvfold and one from mvbfold, take the angle g in place of v. glueKind and
  // qGlueToWidth decide which two.
  if (bag->qMainG) {
    const float w1 = boxWidth(bag->lengthface);
    float m = 0.0f;
    if (bag->qGlueToWidth) {
      switch (bag->glueKind) {
        case 1:
          glueF = bag->mvfold[2];
          glueF2 = bag->mvbfold[3];
          break;
        case 2:
          glueF = bag->mvfold[3];
          glueF2 = bag->mvbfold[0];
          break;
        default:
          glueF = bag->mvfold[0];
          glueF2 = bag->mvbfold[1];
          // Kinds 1 and 2 keep m at 0, so g equals v there. With both length panels 200 wide,
          // caliper 0.4 and bagWidth 80, m is 0.4 / 160 = 0.0025.
          if (bag->glueKind <= 0 && bag->bagWidth != 0.0f)
            m = (boxWidth(bag->lengthface2) + design->caliper - w1) / (2.0f * bag->bagWidth);
          break;
      }
    } else {
      glueF = bag->mvfold[3];
      glueF2 = bag->mvbfold[0];
      m = w1 != 0.0f ? design->caliper / w1 : 0.0f;
    }
    // The extra grows in proportion to v: nothing at v = 0 and m radians at a right angle. A
    // caliper of 0.2 on a panel 100 wide gives m = 0.002, so g is v + 0.002 there.
    g = v * m / kHalfPi + v;
  }

  for (Fold* f : {bag->lbfold, bag->lbfold2, bag->lbfold3}) setSlot(workspace, design, f, l);
  // The middle folds turn twice as far as the verticals, and backwards: v at 90 degrees puts them
  // at -180. ovfold1 follows the bottom line in the same way.
  setSlot(workspace, design, bag->mmidfold[0], -2.0f * v);
  setSlot(workspace, design, bag->mmidfold[1], -2.0f * v);
  setSlot(workspace, design, bag->ovfold1, -2.0f * l);
  for (size_t i = 0; i < 4; ++i) {
    setSlot(workspace, design, bag->wbfold[i], w);
    setSlot(workspace, design, bag->dgfold[i], d);
    setSlot(workspace, design, bag->mvfold[i], v);
    setSlot(workspace, design, bag->mvbfold[i], v);
  }
  // Has to follow the loop above, which has just given these two folds plain v.
  if (bag->qMainG) {
    setSlot(workspace, design, glueF, g);
    setSlot(workspace, design, glueF2, g);
    setSlot(workspace, design, bag->gluefold2, v);
    setSlot(workspace, design, bag->gluefoldtop, v);
  }
  if (bag->diaggluefold) {
    // The glue diagonal is folded flat when gluebfold lies higher in the flat design; otherwise,
    // or without a gluebfold, it follows the gusset diagonals.
    const bool below = bag->gluebfold && bag->gluebfold->middle.y > bag->diaggluefold->middle.y;
    setSlot(workspace, design, bag->diaggluefold, below ? kFlatFoldAngle : d);
  }
  if (bag->qMainG) {
    setSlot(workspace, design, bag->gluecfold, kFlatFoldAngle);
    setSlot(workspace, design, bag->gluebfold, bag->qGlueToWidth ? w : l);
  }
  if (bag->glueKind > 0) {
    setSlot(workspace, design, bag->gluematefold, v);
    setSlot(workspace, design, bag->gluematefold2, v);
  }
  bag->bagWidthAngle = w;
  bag->bagLengthAngle = l;
  refreshBagClosure(workspace, design, true);
  return 1;
}

void refreshBagClosure(engine::EngineContext* workspace, SceneDesign* design, bool) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  // Cleared first so that the placement reached from here does not come
  // back through refreshBagClosureIfClosed.
  bag->closed = 0;
  invalidateDesignDisplay(workspace, design);
  recalcBends(workspace, design);
  resolveCurvedFolds(workspace, design, 1);
  placeAllFaces(workspace, design);
  // A mated bag ends with closed at 1 and its bends computed a second time under that flag; an
  // unmated one stays at 0, so refreshBagClosureIfClosed passes it over.
  if (bag->qMated) {
    bag->closed = 1;
    recalcBends(workspace, design);
  }
  refreshCurvedFaces(workspace, design);
}

bool refreshBagClosureIfClosed(engine::EngineContext* workspace, SceneDesign* design) {
  const BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag || !bag->closed) return false;
  refreshBagClosure(workspace, design, false);
  return true;
}

// Takes lbfold as the leading fold and recomputes the others from it. An unmated bag goes through
// without effect, because setBagClosureAngle finds no role for its folds.
void reapplyBagAngle(engine::EngineContext* workspace, SceneDesign* design) {
  const BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (bag && bag->lbfold) (void)setBagClosureAngle(workspace, design, bag->lbfold, degreesOf(bag->lbfold));
}

void reapplyAllBagAngles(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    if (!d->bagClosure) continue;
    if (d->bagClosure->qMated)
      reapplyBagAngle(workspace, d);
    else
      refreshBagClosure(workspace, d, false);
  }
}

bool linkBagBottomMates(engine::EngineContext* workspace, Mate* mate, int16_t link, const MateServices& mates) {
  SceneDesign* design = mate ? mate->design : nullptr;
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  auto* find = mates.findPartnerMate;
  Mate* partner = bag && find ? find(workspace, mate) : nullptr;
  if (!partner) return false;

  // Slot k pairs the width bottom (k + 1) mod 4 with the length-side
  // triangle k, or the bottom face it stands for.
  const std::array<Face*, 4> lengthSide{
      bag->lbtriface[0] ? bag->lbtriface[0] : bag->lengthbotface,
      bag->lbtriface[1] ? bag->lbtriface[1] : bag->lengthbotface,
      bag->lbtriface[2] ? bag->lbtriface[2] : bag->lengthbotface2,
      bag->lbtriface[3] ? bag->lbtriface[3]
                        : (bag->lengthbotface3 && bag->lbfold3 ? bag->lengthbotface3 : bag->lengthbotface2)};
  int32_t slot = -1;
  Mate *onWidth = nullptr, *other = nullptr;
  // Either mate may be the one on the width bottom, so both are tried. The index wraps: slot 3
  // uses widthbottomface[0]. A slot missing one of its faces is skipped, and the loop runs on
  // after a match, so the last matching slot counts.
  for (int32_t k = 0; k < 4; ++k) {
    Face* w = bag->widthbottomface[static_cast<size_t>((k + 1) % 4)];
    if (!w || !lengthSide[static_cast<size_t>(k)]) continue;
    if (mate->face == w && partner->face) {
      slot = k;
      onWidth = mate;
      other = partner;
    } else if (partner->face == w && mate->face) {
      slot = k;
      onWidth = partner;
      other = mate;
    }
  }
  if (slot < 0) return false;
  bag->qbotmate[static_cast<size_t>(slot)] = onWidth;
  bag->qbotoppmate[static_cast<size_t>(slot)] = other;
  // Set before the angle below is applied: setBagClosureAngle accepts mated bags only, so with
  // link 0 the calls to it change nothing.
  bag->qMated = link > 0 ? 1 : 0;
  linkBagBottomPairs(bag, link);
  orderBagFolds(workspace, design);
  float x = bag->lbfold ? degreesOf(bag->lbfold) : kOpenDegrees;
  // Keeps the angle inside what setBagClosureAngle accepts when linking: -5 and 120 both become
  // 90, while 60 is kept.
  if (x < 0.0f || (x > kOpenDegrees && link > 0)) x = kOpenDegrees;
  if (bag->lbfold) (void)setBagClosureAngle(workspace, design, bag->lbfold, x);
  if (link == 0) bag->closed = 0;
  if (bag->closed)
    refreshBagClosure(workspace, design, true);
  else if (design->bagClosure)
    reapplyBagAngle(workspace, design);
  if (link > 0) invalidateDesignDisplay(workspace, design);
  return true;
}

void erectBag(engine::EngineContext* workspace, const float* scenePoint, SceneDesign* design) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  if (!bag->qFoldOrd) orderBagFolds(workspace, design);
  Scene3D* scene = sceneOf(workspace);
  // Null while an outer step records: that step then takes the states and
  // its owner ends it.
  StateSnapshot* opened = scene ? beginUndoStep(scene, kRecordingMode) : nullptr;
  // The bottom is mated before any angle is set, because the setBagClosureAngle call at the end
  // works only on a bag that is mated by then.
  matePaperBagBottom(workspace, scenePoint, design, 1);

  auto set = [&](Fold* f, float angle) { setSlot(workspace, design, f, angle); };
  set(bag->lbfold, kHalfPi);
  set(bag->lbfold2, kHalfPi);
  set(bag->lbfold3, kHalfPi);
  set(bag->ovfold1, kFlatFoldAngle);
  set(bag->ovfold2, kFlatFoldAngle);
  // A seam that is also one of the vertical folds stands with them: set
  // flat first it would go into the step every time.
  const bool seamIsVertical =
      bag->gluefold && std::find(bag->mvfold.begin(), bag->mvfold.end(), bag->gluefold) != bag->mvfold.end();
  set(bag->gluefold, seamIsVertical ? kHalfPi : kFlatFoldAngle);
  for (size_t i = 0; i < 4; ++i) {
    set(bag->wbfold[i], kHalfPi);
    set(bag->mvfold[i], kHalfPi);
    set(bag->mvbfold[i], kHalfPi);
    set(bag->wovfold[i], kFlatFoldAngle);
    set(bag->bdgfold[i], kFlatFoldAngle);
    set(bag->dgfold[i], -kFlatFoldAngle);
  }
  for (size_t i = 0; i < 2; ++i) {
    set(bag->mmidfold[i], kFlatFoldAngle);
    set(bag->lmidfold[i], kFlatFoldAngle);
    set(bag->bmidfold[i], kFlatFoldAngle);
  }
  if (bag->qMainG) {
    set(bag->gluefold2, kHalfPi);
    set(bag->gluefoldtop, bag->topFoldCount > 0 ? -kHalfPi : kHalfPi);
  }
  set(bag->diaggluefold, kFlatFoldAngle);
  set(bag->gluecfold, kFlatFoldAngle);
  set(bag->gluebfold, kHalfPi);
  // The count is held to the table's 8 entries so that a larger one cannot read past topfold.
  for (int32_t k = 0; k < bag->topFoldCount && k < kBagTopFolds; ++k)
    set(bag->topfold[static_cast<size_t>(k)], kTopFoldAngle);

  bag->bagLengthAngle = bag->bagWidthAngle = kHalfPi;
  bag->closed = 0;
  recalcBends(workspace, design);
  bag->closed = 1;
  // lbfold stands at a right angle by now, so on a mated bag this solves the whole corner for the
  // open bag and finishes with the placement. An unmated bag keeps the angles set above.
  if (bag->lbfold) (void)setBagClosureAngle(workspace, design, bag->lbfold, degreesOf(bag->lbfold));
  if (opened) (void)trimUndoSnapshots(workspace);
}

void erectBagClosure(engine::EngineContext* workspace, const float* scenePoint, SceneDesign* design,
                     bool knockDown) {
  BagClosureData* bag = design ? design->bagClosure : nullptr;
  if (!bag) return;
  // A mated bag only has its corner moved, led by the first wide-bottom fold: 0.3 degrees for
  // knock-down, 90 for open. Without that fold nothing happens.
  if (bag->qMated) {
    if (bag->wbfold[0])
      (void)setBagClosureAngle(workspace, design, bag->wbfold[0],
                               knockDown ? kKnockDownDegrees : kOpenDegrees);
    return;
  }
  erectBag(workspace, scenePoint, design);
  // The design's field is tested before bag is used again, as the record belongs to the design and
  // the pointer is good only while the design keeps it.
  if (design->bagClosure && bag->lbfold)
    (void)setBagClosureAngle(workspace, design, bag->lbfold, degreesOf(bag->lbfold));
}

}  // namespace fold
