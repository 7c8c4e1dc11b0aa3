/*
 * Manages the life of a scene's hardware analysis and fills it from loaded hardware designs.
 * analyseLoadedHardware measures the designs into a temporary HardwareFit and copies the results
 * over, so the analysis owns its own lists. Clearing either discards the analysis or steps it back
 * to an earlier placement step, and then sweeps out solid models that are no longer shown. The
 * scene's hardwareAnalysis pointer is the shared state, and it is set to null whenever the object
 * is deleted.
 */
#include "fold/hardware/hardware_analysis.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/extents/scene_extents.h"
#include "fold/hardware/bend_state.h"
#include "fold/hardware/hardware_classification.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

void freeHardwareDesign(SceneDesign** slot) {
  if (!*slot) return;
  // The section tree hangs on the design, so it has to go while the design still exists.
  engine::freeItemTree(&(*slot)->section);
  freeDesign3D(slot);
}

bool shownByAnalysis(const HardwareAnalysis* analysis, const SolidModel* model) {
  if (!analysis) return false;
  // The count is capped by the number of slots, so a larger count cannot lead past the array.
  for (int i = 0; i < analysis->hardwareCount && i < kHardwareDesignSlots; ++i)
    if (analysis->hardwareDesigns[i] && analysis->hardwareDesigns[i]->solidModel == model) return true;
  return false;
}

// The scene's models that neither a design of the scene nor the analysis's
// own hardware designs show are unlinked and freed.
void dropUnusedModels(Scene3D* scene, engine::EngineContext* workspace) {
  // The sweep below trusts useCount, so the counts are brought up to date first.
  recountModelUsage(workspace);
  // The slot is the link that leads to the current model, which lets the head and later models be
  // unlinked alike. After a removal it already leads to the next model and must not advance.
  SolidModel** slot = &scene->models;
  while (SolidModel* model = *slot) {
    if (model->useCount > 0 || shownByAnalysis(scene->hardwareAnalysis, model)) {
      slot = &model->nextModel;
      continue;
    }
    *slot = model->nextModel;
    // Cuts the model off from the rest of the list before it is freed.
    model->nextModel = nullptr;
    freeSolidModel(&model);
  }
}

}  // namespace

// Runs the destructor and builds the object again in place, so the memory must already hold a
// constructed analysis.
void initHardwareAnalysis(HardwareAnalysis* analysis) {
  if (!analysis) return;
  analysis->~HardwareAnalysis();
  ::new (analysis) HardwareAnalysis();
}

// Frees what the analysis holds but not the object itself. The counts steer the loops and are
// therefore zeroed only after them.
void releaseHardwareAnalysis(HardwareAnalysis* analysis) {
  if (!analysis) return;
  engine::freeItemList(&analysis->outlineList1);
  engine::freeItemList(&analysis->outlineList2);
  engine::freeItemList(&analysis->fitCrossSection);
  engine::freeItemList(&analysis->fitBendOutline);
  for (int i = 0; i < analysis->hardwareCount && i < kHardwareDesignSlots; ++i)
    freeHardwareDesign(&analysis->hardwareDesigns[i]);
  analysis->hardwareCount = 0;
  for (int i = 0; i < analysis->partCount && i < kHardwarePartSlots; ++i) {
    engine::freeItemList(&analysis->partOutlines[i]);
    engine::releaseLoopTreesAndItems(&analysis->partHoleLoops[i]);
  }
  analysis->partCount = 0;
  for (std::string& text : analysis->names) text.clear();
}

void clearHardwareAnalysis(engine::EngineContext* workspace, engine::EngineView* /*view*/, bool force) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  scene->toolPlacementMode = 0;
  HardwareAnalysis* analysis = scene->hardwareAnalysis;
  if (!analysis) return;
  // The analysis survives only when all four tests fail: not forced, a load mode other than 1, the
  // placed flag set and step 2 or later reached. At step 4 it would then go back to step 2, with
  // its placed design and targets forgotten but not freed.
  if (force || analysis->loadMode == 1 || !analysis->placedFlag || analysis->placementStep < 2) {
    releaseHardwareAnalysis(analysis);
    delete analysis;
    scene->hardwareAnalysis = nullptr;
  } else {
    analysis->placementStep = 2;
    analysis->placedDesign = nullptr;
    analysis->targetDesign = nullptr;
    analysis->targetFace = nullptr;
  }
  // Has to come last: models shown only by the discarded hardware designs become unused just now,
  // and the sweep reads the scene's pointer, already null in that case.
  dropUnusedModels(scene, workspace);
}

// Discards the analysis whatever its state, but leaves the scene's list of models unswept.
void freeSceneHardwareAnalysis(Scene3D* scene) {
  if (!scene || !scene->hardwareAnalysis) return;
  releaseHardwareAnalysis(scene->hardwareAnalysis);
  delete scene->hardwareAnalysis;
  scene->hardwareAnalysis = nullptr;
}

bool analyseLoadedHardware(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  HardwareAnalysis* analysis = scene ? scene->hardwareAnalysis : nullptr;
  // Only the first hardware design is required; the second slot is passed on as it is.
  if (!analysis || !analysis->hardwareDesigns[0]) return false;
  SceneDesign* first = analysis->hardwareDesigns[0];
  engine::Frame3D placement;
  composeWithAxisCycle(first->frame, analysis->placement, &placement);
  HardwareFit fit;
  initHardwareFit(&fit);
  const int result = analyseHardwareProperties(workspace, first, analysis->hardwareDesigns[1], &placement, &fit);
  // With another result the values of the last successful fit stay in the analysis.
  if (result == 1) {
    analysis->fitRailLine = fit.railLine2;
    analysis->fitRailGap = fit.railGap;
    analysis->fitHeight = fit.height;
    analysis->fitGripGap = fit.gripGap;
    analysis->fitGripSpan = fit.gripSpan;
    analysis->fitGripBox = fit.gripBox;
    analysis->fitGripCopies = {fit.gripBox, fit.gripBox};
    analysis->fitSizeBox = fit.sizeBox;
    analysis->fitKind = fit.kind;
    // The old lists are freed before being replaced. The new ones are copies, because the fit is
    // released at the end.
    engine::freeItemList(&analysis->fitCrossSection);
    engine::freeItemList(&analysis->fitBendOutline);
    analysis->fitCrossSection = engine::copyItemList(fit.crossSection);
    analysis->fitBendOutline = engine::copyItemList(fit.bendOutline);
    analysis->fitCrossSectionBox = engine::BoundingBox{};
    engine::itemListBox(analysis->fitCrossSection, &analysis->fitCrossSectionBox);
    const engine::SegmentGeom& rail = analysis->fitRailLine;
    const float run = rail.end.x - rail.start.x;
    // A vertical rail has no run and gets slope 0 instead of a division by zero; a run of 10 with
    // a rise of 5 gives 0.5.
    analysis->railSlope = run != 0.0f ? (rail.end.y - rail.start.y) / run : 0.0f;
    analysis->names[kFirstStockText] = fit.stockNumber1;
    analysis->names[kSecondStockText] = fit.stockNumber2;
  }
  // Reached after success and failure alike, so the fit is released either way.
  releaseHardwareFit(&fit);
  return result == 1;
}

}  // namespace fold
