/*
 * Decides which faces of fluted board curve instead of folding, and drives the steps that finish
 * the fold models of a list of designs. initCurveFaces is the driver: it prepares the source
 * designs, repeats the bend states until they settle, goes on to bend geometry and closures, and
 * can refresh the copies at the end. initCopiesCurveFaces and initSceneCurveFaces choose the list
 * they hand to it. The solver steps come in as function pointers, and a null one is skipped.
 */
#include "fold/solver/curved_faces.h"

#include <algorithm>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int16_t kPartialCut = 4;
constexpr int16_t kReversePartialCut = 9;
constexpr int16_t kReverseCrease = 8;
constexpr int16_t kConstructionLine = 99;
constexpr float kTouchDistance = 0.05f;
constexpr float kBoxMargin = engine::kPointTolerance;
constexpr float kFlat = 3.14159274f;

bool isPartialCut(int16_t type) {
  return type == kPartialCut || type == kReversePartialCut;
}

bool allPartialCuts(const Face* face) {
  // Without this an empty outline would pass the loop and count as all partial cuts.
  if (!face->outline) return false;
  for (const engine::Item* i = face->outline; i; i = i->next)
    if (!isPartialCut(i->typeCode)) return false;
  return true;
}

engine::BoundingBox outlineBox(const Face* face) {
  engine::BoundingBox box;
  for (const engine::Item* i = face->outline; i; i = i->next)
    if (const engine::LineItem* l = engine::asLine(i))
      for (engine::Point2D p : {l->geometry.start, l->geometry.end}) {
        box.xmin = std::min(box.xmin, p.x);
        box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y);
        box.ymax = std::max(box.ymax, p.y);
      }
  return box;
}

// Whether a start point of the candidate's outline (inside its own box
// widened by 0.005) lies near an item of another face that is no partial cut.
bool touchesOtherLines(const SceneDesign* design, const Face* candidate) {
  const engine::BoundingBox box = outlineBox(candidate);
  for (const engine::Item* i = candidate->outline; i; i = i->next) {
    const engine::LineItem* l = engine::asLine(i);
    if (!l) continue;
    const engine::Point2D p = l->geometry.start;
    if (p.x < box.xmin - kBoxMargin || p.x > box.xmax + kBoxMargin || p.y < box.ymin - kBoxMargin ||
        p.y > box.ymax + kBoxMargin)
      continue;
    for (const Face* other = design->faces; other; other = other->nextFace) {
      if (other == candidate) continue;
      for (const engine::Item* o = other->outline; o; o = o->next) {
        // Partial cuts of a neighbour do not count as contact, so two curved faces may lie side by
        // side.
        if (isPartialCut(o->typeCode) || !engine::asLine(o)) continue;
        engine::Point2D foot{};
        float along = 0.0f;
        float d = 0.0f;
        engine::nearestPointOnItem(p, *o, &foot, &along, &d);
        // The limit itself is outside: a distance of 0.04 is contact, 0.05 is not. One such point
        // is enough to keep the face flat.
        if (d < kTouchDistance) return true;
      }
    }
  }
  return false;
}

bool hasItemOfType(const Face* face, int16_t type) {
  for (const engine::Item* i = face->outline; i; i = i->next)
    if (i->typeCode == type) return true;
  return false;
}

bool boundsCurvedFace(const Fold* fold) {
  return (fold->nearFace && fold->nearFace->curved > 0) || (fold->farFace && fold->farFace->curved > 0);
}

}  // namespace

std::vector<SceneDesign*> curveFaceWorkList(const std::vector<SceneDesign*>& designs) {
  bool anyCopy = false;
  for (SceneDesign* d : designs) {
    // The look for copies ends here, so a copy listed after a design without a source goes unseen:
    // with A its own source, B without one and C a copy of A, the given list comes back unchanged.
    if (!d->sourceDesign) break;
    if (d->sourceDesign != d) anyCopy = true;
  }
  if (!anyCopy) return designs;
  std::vector<SceneDesign*> sources;
  for (SceneDesign* d : designs) {
    SceneDesign* source = d->sourceDesign ? d->sourceDesign : d;
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
  }
  return sources;
}

void recogniseCurvedFaces(SceneDesign* design, bool fluted) {
  if (!fluted) return;
  // Classify first, so that a face made curved does not change how its
  // neighbours are judged.
  std::vector<Face*> curved;
  for (Face* face = design->faces; face; face = face->nextFace)
    if (allPartialCuts(face) && !touchesOtherLines(design, face)) curved.push_back(face);
  for (Face* face : curved)
    face->curved = hasItemOfType(face, kPartialCut) ? kCurvedByPartialCuts : kCurvedByReversePartialCuts;

  // Takes every face with a positive kind, including one that had it before this call, and that
  // one may hold construction lines.
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (face->curved <= 0) continue;
    const int16_t type = face->curved == kCurvedByPartialCuts ? kPartialCut : kReversePartialCut;
    for (engine::Item* i = face->outline; i; i = i->next)
      if (i->typeCode != kConstructionLine) i->typeCode = type;
  }
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    const engine::Item* line = fold->lineItems;
    if (!line || (line->typeCode != kPartialCut && line->typeCode != kReverseCrease)) continue;
    if (!boundsCurvedFace(fold)) continue;
    fold->angle = kFlat;
    fold->curvedFace = 1;
  }
}

void initFaceCurveData(Face* face) {
  constexpr float kFlat = 3.14159274f;
  if (!face || face->curveParams) return;
  face->curveParams = newBlock<CurveParams>();
  face->curveParams->part1Angle = kFlat;
  face->curveParams->part2Angle = kFlat;
  face->curveParams->part3Angle = kFlat;
}

// Copies the pointers, not the items, so a copy and its source then walk the same outline list and
// a change to an item shows in both. It has to run again whenever the source gets a new outline.
void shareFaceOutlinesWithCopies(SceneDesign* designs, const SceneDesign* design) {
  for (SceneDesign* copy = designs; copy; copy = copy->nextDesign) {
    if (copy == design || copy->sourceDesign != design) continue;
    const Face* from = design->faces;
    // Pairing stops at the shorter list; surplus faces of a copy keep the outline they have.
    for (Face* to = copy->faces; from && to; from = from->nextFace, to = to->nextFace) {
      to->outline = from->outline;
      to->outlineSection = from->outlineSection;
    }
  }
}

namespace {

constexpr int kBendStateMode = 1;
constexpr int16_t kClosureGroupKind = 1;
constexpr float kDegree = 0.01745329f;

void run(void (*step)(SceneDesign*), SceneDesign* design) {
  if (step) step(design);
}

bool failed(const CurveFaceSteps& steps) {
  return steps.stepsFailed && steps.stepsFailed();
}

bool fluted(const CurveFaceSteps& steps, const SceneDesign* design) {
  return steps.isFluted ? steps.isFluted(design) : !design->fluteLayers.empty();
}

// Drops what the design is drawn from: a solid model's display list, or
// every face's node and the design's node (the textures stay).
void dropDisplayData(SceneDesign* scene, SceneDesign* design, const CurveFaceSteps& steps) {
  if (design->solidModel) {
    run(steps.releaseModelDisplay, design);
    return;
  }
  const DisplayReleaseServices& display = steps.display ? *steps.display : DisplayReleaseServices{};
  for (Face* f = design->faces; f; f = f->nextFace) releaseFaceDisplayNode(display, scene, design, f);
  freeDesignDisplayData(display, scene, design, false);
}

void prepareDesign(SceneDesign* scene, SceneDesign* design, const CurveFaceSteps& steps) {
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->kind == 3 || fold->kind == 4) fold->marked = 0;
  dropDisplayData(scene, design, steps);
  if (design->solidModel) {
    run(steps.replaceFoldLines, design);
  } else {
    // Must come before replaceFoldLines: recognition goes by the line types of the outline items,
    // and that step turns outline items to cuts.
    recogniseCurvedFaces(design, fluted(steps, design));
    run(steps.replaceFoldLines, design);
  }
  shareFaceOutlinesWithCopies(scene, design);
  // One of the two solvers is chosen, not both; an installed rebuildBentFaces without a workspace
  // falls back to solveCurvedFaces.
  if (steps.rebuildBentFaces && steps.workspace)
    steps.rebuildBentFaces(steps.workspace, design);
  else
    run(steps.solveCurvedFaces, design);
  run(steps.bendDivisions, design);
}

}  // namespace

void initCurveFaces(const std::vector<SceneDesign*>& designs, SceneDesign* scene, int copyOption,
                    bool refreshCopies, const CurveFaceSteps& steps) {
  const std::vector<SceneDesign*> work = curveFaceWorkList(designs);
  for (SceneDesign* d : work) prepareDesign(scene, d, steps);
  if (steps.bendStates) {
    bool changed = true;
    // A change in one design sends all of them round again. The loop ends only after a full pass
    // in which no step reports a change, so bendStates must settle at some point.
    while (changed) {
      changed = false;
      // The call stands left of the || so that it runs for every design even when changed is
      // already true.
      for (SceneDesign* d : work) changed = steps.bendStates(d, kBendStateMode) || changed;
    }
  }
  bool stopped = false;
  for (SceneDesign* d : work) {
    run(steps.prepareCurvedFolds, d);
    // Shared a second time so that the copies follow the source if prepareCurvedFolds gave it
    // other outlines.
    shareFaceOutlinesWithCopies(scene, d);
    run(steps.bendGeometry, d);
    // A failure ends this pass and also skips hinge folds and closures for all designs, those
    // already through the pass included.
    if ((stopped = failed(steps))) break;
  }
  if (!stopped) {
    for (SceneDesign* d : work) run(steps.placeHingeFolds, d);
    for (SceneDesign* d : work) {
      run(steps.solveClosures, d);
      if (failed(steps)) break;
      run(steps.rebuildFaces, d);
      if (d->closureData && steps.isSolved && steps.isSolved(d)) run(steps.placeClosureAttachments, d);
    }
  }
  // This point is reached after a failure too, so the copies then take their source's model as far
  // as it got.
  if (!refreshCopies || !steps.copyFoldModel) return;
  for (SceneDesign* d = scene; d; d = d->nextDesign)
    if (d->sourceDesign && d->sourceDesign != d) steps.copyFoldModel(d, d->sourceDesign, copyOption);
}

void initCopiesCurveFaces(SceneDesign* scene, SceneDesign* design, bool sourcesOnly, int copyOption,
                          const CurveFaceSteps& steps) {
  std::vector<SceneDesign*> designs;
  // A null or rejected design leaves the list empty; the driver then solves nothing but still
  // refreshes the copies when sourcesOnly is set.
  if (design && (!sourcesOnly || design->sourceDesign == design)) designs.push_back(design);
  initCurveFaces(designs, scene, copyOption, sourcesOnly, steps);
}

void initSceneCurveFaces(SceneDesign* scene, bool sourcesOnly, const CurveFaceSteps& steps) {
  std::vector<SceneDesign*> designs;
  for (SceneDesign* d = scene; d; d = d->nextDesign)
    if (!sourcesOnly || d->sourceDesign == d) designs.push_back(d);
  initCurveFaces(designs, scene, 1, sourcesOnly, steps);
  if (!failed(steps)) refoldLongestClosureFolds(scene, steps);
}

void refoldLongestClosureFolds(SceneDesign* scene, const CurveFaceSteps& steps) {
  bool any = false;
  for (SceneDesign* d = scene; d; d = d->nextDesign)
    for (FoldGroup* g = d->foldGroups; g; g = g->next) {
      if (g->kind != kClosureGroupKind) continue;
      any = true;
      Fold* chosen = nullptr;
      float longest = 0.0f;
      for (int i = 0; i < 4 && i < kFoldGroupSlots; ++i) {
        Fold* fold = g->folds[size_t(i)];
        const float length = fold ? engine::itemListLength(fold->lineItems) : 0.0f;
        // A fold must be longer than 0 and than those before it, so a tie goes to the lower slot,
        // and a group of empty or zero-length folds yields no choice.
        if (fold && length > longest) {
          chosen = fold;
          longest = length;
        }
      }
      if (!chosen || !steps.refoldClosureFold) continue;
      // Angles are held in radians: a reversed fold at pi/2 is handed over as about -90, an
      // ordinary one as about 90.
      const float degrees = (chosen->reversed ? -chosen->angle : chosen->angle) / kDegree;
      steps.refoldClosureFold(d, chosen, degrees);
    }
  // Done once after all groups, and even if no fold was folded again, since meeting a closure
  // group is enough.
  if (any && steps.markSceneForRecompute) steps.markSceneForRecompute();
}

}  // namespace fold
