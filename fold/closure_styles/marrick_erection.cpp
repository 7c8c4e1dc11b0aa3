// The bends of a Marrick bottom, its bend templates and fold group, and
// closing and opening the bottom.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/board/board_look.h"
#include "fold/closure_styles/closure_glue_mate.h"
#include "fold/closure_styles/corner_geometry.h"
#include "fold/closure_styles/face_state_recording.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/closure_styles/milk_carton_internal.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_selection.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/fold_solve_work.h"
#include "fold/solver/selection_angles.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr int kMaxBendFolds = 10;

engine::BoundingBox boxOf(const engine::Item* list) {
  engine::BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

// The distinct crossings of the line from p to q with the outline.
std::vector<engine::Point2D> crossings(const engine::Item* outline, engine::Point2D p, engine::Point2D q) {
  std::vector<engine::Point2D> points;
  engine::Item* line = engine::makeLine(p, q);
  if (!line) return points;
  collectCrossings(outline, line, &points);
  engine::freeItem(&line);
  return points;
}

// Distance between the crossings when there are exactly two; for a miss, a touch or a notched
// outline the caller's fallback is used.
float crossingSpan(const engine::Item* outline, engine::Point2D p, engine::Point2D q, float otherwise) {
  const std::vector<engine::Point2D> points = crossings(outline, p, q);
  return points.size() == 2 ? engine::pointDistance(points[0], points[1]) : otherwise;
}

// Type 206 is what splitFaceWithBend puts on its own bend lines, so earlier cuts are recognised
// even if the kind was not set.
bool isBendFold(const Fold* fold) {
  if (fold->kind == kBendFoldKind) return true;
  for (const engine::Item* it = fold->lineItems; it; it = it->next)
    if (it->typeCode == 101 || it->typeCode == 206) return true;
  return false;
}

// The bend folds already on the face, in fold-list order, at most ten.
std::vector<Fold*> bendFoldsOf(const SceneDesign* design, const Face* face) {
  std::vector<Fold*> folds;
  if (!face) return folds;
  for (Fold* f = design->folds; f && static_cast<int>(folds.size()) < kMaxBendFolds; f = f->nextFold)
    if ((f->face1 == face || f->face2 == face) && isBendFold(f)) folds.push_back(f);
  return folds;
}

// Takes an existing bend fold into the bend slot; false without one.
bool adopt(MarrickClosure* r, int slot, Fold* fold, const Face* panel) {
  if (!fold) return false;
  r->bends[static_cast<size_t>(slot)].fold = fold;
  r->bends[static_cast<size_t>(slot)].face = fold->face1 == panel ? fold->face2 : fold->face1;
  fold->kind = kBendFoldKind;
  ++r->bendCount;
  return true;
}

// The old state is recorded before the overwrite, so that undo gets the values from before the
// template.
void copyTemplate(StateSnapshot* step, SceneDesign* design, Face* face, const CurveParams& source) {
  if (!face) return;
  recordFaceState(step, design, face);
  ensureCurveParams(face);
  *face->curveParams = source;
}

// Writes the fold directly and records nothing; the caller must have recorded its state
// beforehand.
void setFold(Fold* fold, float offset, float depth, float angle) {
  if (!fold) return;
  fold->layerOffset = offset;
  fold->layerDepth = depth;
  fold->angle = angle;
}

// A copy of the panel's outline in the panel frame: the hinge fold on the
// x axis from its middle, the panel towards +y. Null without an outline.
engine::ItemListPtr panelOutlineInFrame(const Face* face, const Fold* fold, engine::Transform2D* frame) {
  if (!face || !face->outline || !fold) return nullptr;
  engine::Point2D d;
  float length = 0.0f;
  (void)engine::unitVectorBetween(fold->start, fold->end, d, length);
  engine::Transform2D t;
  engine::rotationAboutPoint(-std::atan2(d.y, d.x), 1.0f, fold->middle, t);
  engine::Point2D image;
  engine::transformPoint(fold->middle, t, image);
  // Moves the image of the hinge's middle to the origin, which puts the hinge on y = 0, centred on
  // x = 0.
  t.ox -= image.x;
  t.oy -= image.y;
  engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
  engine::transformItemList(t, copy.get());
  const engine::BoundingBox box = boxOf(copy.get());
  // The sign of the box's centre decides the side: y from -40 to 2 sums to -38, and after the half
  // turn the panel runs from -2 to 40. A rotation rather than a mirror keeps the outline's sense.
  if (!engine::boxIsVoid(box) && box.ymin + box.ymax < 0.0f) {
    // The panel lies below its hinge: turn it over onto +y.
    engine::Transform2D turn;
    engine::rotationAboutPoint(kPi, 1.0f, engine::Point2D{0.0f, 0.0f}, turn);
    engine::transformItemList(turn, copy.get());
    engine::Transform2D both;
    // The returned frame must include the turn, since bend lines found on the copy are carried
    // back to the design through it.
    engine::composeTransform(t, turn, both);
    t = both;
  }
  *frame = t;
  return copy;
}

}  // namespace

// Adopts or cuts the five bends, measures them, then fills the templates, base offsets and fold
// group that erection and coupling read. It does nothing once a bend is recorded, so the
// measurements belong to the first successful run.
void addMarrickFoldGroup(engine::EngineContext* workspace, StateSnapshot*, SceneDesign* design,
                         const std::array<MarrickPanel, 4>& panels, float a0, float L3,
                         const std::array<const engine::Item*, 4>& outlines,
                         const std::array<engine::Transform2D, 4>* transforms, int32_t mode) {
  MarrickClosure* r = design && design->closureData ? design->closureData->marrickClosure : nullptr;
  if (!r || r->bendCount != 0) return;
  const float h = L3 / 2.0f;
  const float s = r->slantAngle;
  const float b = design->caliper;
  const MarrickPanel& pA = panels[static_cast<size_t>(r->indexA)];
  const MarrickPanel& pB = panels[static_cast<size_t>(r->indexB)];
  const MarrickPanel& pF = panels[static_cast<size_t>(r->indexF)];
  const MarrickPanel& pE = panels[static_cast<size_t>(r->indexE)];
  const engine::Item* outlineA = outlines[static_cast<size_t>(r->indexA)];
  const engine::Item* outlineB = outlines[static_cast<size_t>(r->indexB)];

  int32_t boardKind = kBoardSolid;
  // Thick board uses a fixed 0.75 and 6 degrees in place of its caliper and 12 degrees.
  const bool thick = getBoardKind(design, &boardKind) || boardKind == kBoardFluted || b > 0.75f;
  const float w = thick ? 0.75f : b;
  const float v = thick ? 0.10471974f : 0.20943949f;

  bool split = false;
  // The first existing bend fold, else (mode 2) the line cut through the
  // panel; true when the slot got its bend.
  const auto bendOf = [&](int slot, Fold* existing, int32_t panelIndex, engine::Point2D s0,
                          engine::Point2D e0) {
    const MarrickPanel& p = panels[static_cast<size_t>(panelIndex)];
    // An existing bend is adopted in preference to a cut, even in mode 2. A false result leaves
    // the slot empty and the measurements tied to it unset.
    if (existing) return adopt(r, slot, existing, p.face);
    if (mode != 2 || !transforms) return false;
    Face* made = nullptr;
    Fold* fold = nullptr;
    if (!splitFaceWithBend(workspace, design, p.face, s0, e0, (*transforms)[static_cast<size_t>(panelIndex)],
                           &made, &fold))
      return false;
    split = true;
    r->bends[static_cast<size_t>(slot)] = {made, fold};
    fold->kind = kBendFoldKind;
    ++r->bendCount;
    return true;
  };

  float rPrime = r->aInset;
  if (mode > 0) {
    // Panel B: one straight bend across it.
    const float m1 = crossingSpan(outlineB, {-a0 / 2, h}, {a0 / 2, h}, a0 - L3);
    const float yT = h / std::tan(s);
    float t = crossingSpan(outlines[2], {-h, yT}, {h, yT}, h);
    const engine::BoundingBox boxB = boxOf(outlineB);
    float F = ((engine::boxIsVoid(boxB) ? 0.0f : boxB.ymax - boxB.ymin) - h) / 2.0f;
    // Half the height of B beyond h, but capped by the caliper: with h = 50, a height of 70 and a
    // caliper of 0.5 on thin board, 10 is cut down to about 7.85.
    F = std::min(F, 1.5f * b / std::tan(v / 2.2f));
    float G = std::fabs(h - t);
    // Gives the rolled strip at least the width F. Continuing with t = 47, G = 3 is too narrow, so
    // t becomes 42.15 and G 7.85. Whenever t does not exceed h, G + t is h, and the bend line lies
    // there.
    if (G < F) t = h - F, G = F;
    engine::SegmentGeom arc;
    engine::arcThroughThreePoints({0.0f, 0.0f}, {t, 0.0f}, {G + t, -1.5f * w}, arc);
    engine::LineItem probe;
    // The line item only carries the arc, so that its start direction can be measured.
    probe.geometry = arc;
    const float arcAngle = -engine::itemStartDirection(probe);
    const std::vector<Fold*> onB = bendFoldsOf(design, pB.face);
    if (bendOf(kBendB, onB.empty() ? nullptr : onB[0], r->indexB, {-a0 / 2, G + t}, {a0 / 2, G + t})) {
      ensureCurveParams(pB.face);
      r->arcSweep = std::fabs(arc.sweep);
      r->arcAngle = arcAngle;
      r->bend1Offset = G;
      r->bend1Depth = t;
      r->foldB = pB.fold;
    }

    // Panel A: two diagonal bends.
    const engine::BoundingBox boxA = boxOf(outlineA);
    // Halfway between h and the top of A: for h = 50 and a height of 70 the outline is probed at
    // 60.
    const float yA = ((engine::boxIsVoid(boxA) ? 0.0f : boxA.ymax - boxA.ymin) + h) / 2.0f;
    float a = a0 - L3;
    std::vector<engine::Point2D> across = crossings(outlineA, {-a0 / 2, yA}, {a0 / 2, yA});
    // Four crossings mean a notched top, and the gap between the two middle ones counts: x = -40,
    // -15, 15, 40 gives 30. They are sorted first because their order is not relied on.
    if (across.size() == 4) {
      std::sort(across.begin(), across.end(), [](engine::Point2D p, engine::Point2D q) { return p.x < q.x; });
      a = engine::pointDistance(across[1], across[2]);
    }
    const float Q = (a - m1) / 2.0f;
    // Unless the clamp bites, Q + R is b / (0.7 tan(v / 2)), which makes aInset b / tan(v / 2) and
    // aAngle exactly v. The upper bound of a / 4 limits how far R can draw the bends inward.
    const float R = std::clamp(b / (0.7f * std::tan(v / 2.0f)) - Q, 0.0f, a / 4.0f);
    const std::vector<Fold*> onA = bendFoldsOf(design, pA.face);
    const float av = a / 2.0f - Q - R;
    // Both diagonals are adopted or neither is; a single bend already on A is not used.
    const bool adoptA = onA.size() >= 2;
    // Runs from the hinge corner up to height h, av from the middle; the second bend is its mirror
    // image. After the first cut the panel's face holds just the hinge side, and the second cut
    // works on that.
    if (bendOf(kBendP1, adoptA ? onA[0] : nullptr, r->indexA, {-a0 / 2, 0.0f}, {-av, h})) {
      rPrime = 0.7f * (R + Q);
      ensureCurveParams(pA.face);
      r->aAngle = 2.0f * std::atan(b / rPrime);
      r->aInset = rPrime;
      r->foldA = pA.fold;
    }
    if (bendOf(kBendP2, adoptA ? onA[1] : nullptr, r->indexA, {av, h}, {a0 / 2, 0.0f}))
      ensureCurveParams(pA.face);

    // Panels F and E: one slanted bend each.
    r->factor = 0.785398f / (kHalfPi - s);
    const float d3 = 3.0f * b / r->factor;
    const float theta = 0.21816613f / r->factor;
    const float sigma = 0.3f * r->arcSweep;
    // Height at the panel's middle between the bend line, which starts d3 above the hinge and
    // climbs at theta, and the level h / tan(s). With h = 50, b = 0.5 and a 45 degree slant, Z is
    // about 37.4; times cos(theta) it is the distance square to the bend.
    const float Z = h / std::tan(s) - d3 - h * std::tan(theta);
    const std::vector<Fold*> onF = bendFoldsOf(design, pF.face);
    const float cosT = std::cos(theta), sinT = std::sin(theta);
    if (bendOf(kBendP3, onF.empty() ? nullptr : onF[0], r->indexF, {-h, d3},
               {L3 * cosT - h, L3 * sinT + d3})) {
      const float c = std::cos(theta);
      // The max keeps a thick board from turning the extra term negative. These values are set
      // from F's bend alone and serve E's as well, through template3.
      r->efAngle = 2.0f * (std::max(0.0f, std::sin(sigma) * c * d3 - b / 2.0f) / (Z * c) + sigma);
      r->efOffsetAngle = sigma * c;
      r->efDepth = Z * c;
      ensureCurveParams(pF.face);
    }
    const std::vector<Fold*> onE = bendFoldsOf(design, pE.face);
    if (bendOf(kBendP4, onE.empty() ? nullptr : onE[0], r->indexE, {h - L3 * cosT, L3 * sinT + d3}, {h, d3}))
      ensureCurveParams(pE.face);
    // Run once after the last cut, so that renumbering and section binding cover all new faces and
    // folds.
    if (split) finishBendSplits(workspace, design);
  }

  // The templates and offsets the closed state needs.
  const float H1 = r->bend1Depth + r->bend1Offset;
  const float m = r->arcSweep;
  const float Dz = r->efDepth;
  const float k1 = b > 0.75f ? 1.72f : 0.3f;
  const float k2 = b > 0.75f ? 1.1f : 2.3f;
  // The two shares add up to 1, so parts 1 and 2 together turn through the whole sweep: for 0.2
  // they take about 0.114 and 0.086. template3 divides efAngle in the same way.
  r->template2 = CurveParams{0.86f * H1, H1, kPi - 0.5718085f * m, kPi - 0.4281915f * m, kPi};
  r->bOffset = H1 != 0.0f ? (r->arcAngle - k1 * b / H1) / 1.504f : 0.0f;
  r->template1 = CurveParams{2.0f * r->aInset, 3.0f * r->aInset, kPi - r->aAngle, kPi, kPi};
  r->template3 =
      CurveParams{0.86f * Dz, Dz, kPi - 0.5512821f * r->efAngle, kPi - 0.44871795f * r->efAngle, kPi};
  r->efBase = Dz != 0.0f ? (r->efOffsetAngle - k2 * b / Dz) / 1.56f : 0.0f;

  // The group folding the four panels together.
  std::array<Face*, 4> faces{pA.face, pB.face, pE.face, pF.face};
  // A group over these faces may already exist, for instance when an earlier run found no bends
  // and left the count at 0.
  if (findFoldGroup(design, faces.data(), 4)) return;
  FoldGroup* group = newFoldGroup();
  group->kind = kMarrickGroupKind;
  group->foldCount = 4;
  group->faceCount = 4;
  // The folds follow the same order as the faces array: A, B, E, F.
  group->folds[0] = pA.fold;
  group->folds[1] = pB.fold;
  group->folds[2] = pE.fold;
  group->folds[3] = pF.fold;
  for (size_t i = 0; i < 4; ++i) group->faces[i] = faces[i];
  FoldGroup** slot = &design->foldGroups;
  while (*slot) slot = &(*slot)->next;
  *slot = group;
  milkTrace("addMarrickFoldGroup kind %d", kMarrickGroupKind);
}

// Makes the bends if there are none, records the folds for undo, then writes the closed or open
// angles straight into the model. A null step changes the model without records, selection or
// refresh.
int32_t erectMarrickClosure(engine::EngineContext* workspace, SceneDesign* design,
                            const engine::Point3D* point, StateSnapshot* step, int32_t mode) {
  if (!workspace || !design || !design->closureData || !design->closureData->marrickClosure) return 0;
  ClosureData* cd = design->closureData;
  MarrickClosure* r = cd->marrickClosure;
  Scene3D* scene = sceneOf(workspace);
  const bool glued = cd->closureKind == kMarrickClosureKind && cd->qFourPanelGlue && cd->qgluemate &&
                     cd->qgluemate->state == 1;
  // A seam result of 9 or more is handed back at once, before any bend is cut or angle changed.
  if (mode == 1 && !glued && point)
    if (const int32_t seam = mateClosureGlue(workspace, point, design, mode, nullptr); seam >= 9) return seam;

  if (r->bendCount == 0) {
    std::array<MarrickPanel, 4> panels{};
    // Owns the outline copies; `outlines` merely points into them, so they must outlive the call
    // below.
    std::array<engine::ItemListPtr, 4> owned{};
    std::array<const engine::Item*, 4> outlines{};
    std::array<engine::Transform2D, 4> frames{};
    for (int32_t i = 0; i < 4; ++i) {
      panels[static_cast<size_t>(i)] = {marrickPanelFace(design, i), marrickPanelFold(design, i)};
      owned[static_cast<size_t>(i)] =
          panelOutlineInFrame(panels[static_cast<size_t>(i)].face, panels[static_cast<size_t>(i)].fold,
                              &frames[static_cast<size_t>(i)]);
      outlines[static_cast<size_t>(i)] = owned[static_cast<size_t>(i)].get();
    }
    engine::BoundingBox box0 = boxOf(outlines[0]), box2 = boxOf(outlines[2]), box3 = boxOf(outlines[3]);
    const float a0 = engine::boxIsVoid(box0) ? 0.0f : box0.xmax - box0.xmin;
    const float L3 = std::max(engine::boxIsVoid(box2) ? 0.0f : box2.xmax - box2.xmin,
                              engine::boxIsVoid(box3) ? 0.0f : box3.xmax - box3.xmin);
    // Mode 2 lets missing bends be cut. If none can be made, bendCount stays 0 and the next
    // erection tries again.
    addMarrickFoldGroup(workspace, step, design, panels, a0, L3, outlines, &frames, 2);
  }

  Fold* fA = marrickPanelFold(design, r->indexA);
  Fold* fB = marrickPanelFold(design, r->indexB);
  Fold* fE = marrickPanelFold(design, r->indexE);
  Fold* fF = marrickPanelFold(design, r->indexF);
  if (step && scene) {
    releaseSelectionEntries(&scene->foldSelection);
    const FoldGroup* group = cd->qgluemate ? cd->qgluemate->foldGroupLinks[0] : nullptr;
    if (group) {
      for (size_t slot : {size_t{1}, size_t{3}}) {
        // Mode 3 moves only fold 1 of the glue mate's group, to 0.5 degrees; the other modes take
        // folds 1 and 3 to 90.
        if (mode == 3 && slot == 3) break;
        if (Fold* f = group->folds[slot]) {
          (void)toggleSelectedFold(scene, design, f);
          recordFoldState(step, design, f);
        }
      }
      FoldSolveWork work{};
      const float degrees = mode == 3 ? 0.5f : 90.0f;
      if (calcFoldGroupAngles(workspace, 0, degrees, &work) == kSolveDone)
        applySelectionAngles(workspace, nullptr, &work, kAngleRecordedStep, degrees);
      freeFoldSolveWork(&work);
    }
    // All four folds are recorded here because setFold and the direct writes below keep no old
    // value.
    for (Fold* f : {fA, fB, fE, fF})
      if (f) {
        (void)toggleSelectedFold(scene, design, f);
        recordFoldState(step, design, f);
      }
  }

  if (mode == 1) {
    Face* faceB = marrickPanelFace(design, r->indexB);
    // Templates are copied only when there is a step to record the old curves in; the angles are
    // set either way.
    if (step) copyTemplate(step, design, faceB, r->template2);
    // The same position coupleMarrickFolds gives for zero travel of A, with B off square by
    // bOffset and the sides by efBase, so the first coupled move starts without a jump.
    setFold(fB, 0.5f, -0.5f, kHalfPi + r->bOffset);
    if (step)
      for (int slot : {kBendP1, kBendP2})
        if (r->bends[static_cast<size_t>(slot)].fold)
          copyTemplate(step, design, r->bends[static_cast<size_t>(slot)].face, r->template1);
    setFold(fA, -0.5f, 0.5f, kHalfPi);
    for (auto [slot, fold] : {std::pair{kBendP3, fF}, std::pair{kBendP4, fE}}) {
      const MarrickBend& bend = r->bends[static_cast<size_t>(slot)];
      // A side panel without its bend keeps the angle it had.
      if (!bend.fold) continue;
      if (step) copyTemplate(step, design, bend.face, r->template3);
      setFold(fold, 0.0f, 0.0f, kHalfPi + r->efBase);
    }
    // From here on, setting one fold carries the others along through coupleMarrickFolds.
    r->coupled = 1;
    cd->coupledMark = 1;
  } else if (mode == 3 || mode == 4) {
    for (Fold* f : {fA, fB, fE, fF})
      if (f) f->angle = kPi;
    Face* faceB = marrickPanelFace(design, r->indexB);
    // B's own face and the five bend faces are straightened, since a curve left on an open panel
    // would keep it from lying flat.
    for (Face* face : {r->bends[kBendP1].face, r->bends[kBendP2].face, r->bends[kBendB].face, faceB,
                       r->bends[kBendP3].face, r->bends[kBendP4].face}) {
      if (!face || !face->curveParams) continue;
      if (step) recordFaceState(step, design, face);
      face->curveParams->part1Angle = kPi;
      face->curveParams->part2Angle = kPi;
      face->curveParams->part3Angle = kPi;
    }
    r->coupled = 0;
  }
  if (!step) return 1;
  // The refresh comes after all angles and curves are final, and the selection made for this step
  // is released last.
  updateAfterFold(workspace, true, false);
  if (scene) releaseSelectionEntries(&scene->foldSelection);
  return 1;
}

}  // namespace fold
