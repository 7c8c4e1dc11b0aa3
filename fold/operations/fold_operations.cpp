#include "fold/operations/fold_operations.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/scene_operations.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/panel_finder.h"
#include "fold/board/reboard_section.h"
#include "fold/closure_styles/bag_bottom_mates.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/closure_styles/closure_angles.h"
#include "fold/closure_styles/closure_group_services.h"
#include "fold/closure_styles/closure_constraints.h"
#include "fold/closure_styles/closure_roles.h"
#include "fold/closure_styles/closure_states.h"
#include "fold/closure_styles/corner_closure_entries.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/gusset_twist_balance.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_faces.h"
#include "fold/closures/closure_search.h"
#include "fold/creases/crease_gaps.h"
#include "fold/creases/fold_stack.h"
#include "fold/faces/design_base_face.h"
#include "fold/hardware/hardware_bending.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/history/apply_snapshot.h"
#include "fold/mates/mate_connect.h"
#include "fold/mates/step_mates.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/solids/solid_labels.h"
#include "fold/solids/solid_labels_attach.h"
#include "fold/solids/solid_labels_growth.h"
#include "fold/solids/solid_loading.h"
#include "fold/solids/solid_profile.h"
#include "fold/solids/solid_profile_sections.h"
#include "fold/solver/corner_angles.h"
#include "fold/solver/curve_entries.h"
#include "fold/solver/fold_group_order.h"
#include "fold/solver/fold_group_search.h"
#include "fold/solver/placement_passes.h"
#include "fold/solver/selection_angles.h"
#include "fold/state/folded_scene_restore.h"
#include "fold/state/folded_state_restore.h"
#include "fold/state/folded_state_save.h"
#include "fold/undo/mate_services.h"
#include "fold/undo/undo_steps.h"

namespace fold {

void extendPanelFoldLines(engine::ItemTreeNode* tree, float extension, float fixGap, engine::Item** folds) {
  // The gap markers are not wanted here.
  engine::Item* markers = nullptr;
  closeCreaseGaps(tree, extension, fixGap, folds, nullptr, nullptr, &markers);
  engine::freeItemList(&markers);
}

engine::SceneOperations foldSceneOperations() {
  engine::SceneOperations operations;
  operations.restoreFoldedDesigns = [](engine::EngineContext* target, engine::EngineContext* source,
                                       bool merge, engine::EngineView* view, engine::EngineStatus& status) {
    // A workspace restoring its own file's folded state restores its scene.
    if (target == source && !merge) return restoreFoldedScene(target, sceneOf(target), view, status);
    return restoreFoldedDesigns(target, source, merge, view, status);
  };
  operations.saveFoldedState = &saveFoldedState;
  // Mate all runs under the engine lock (taken by the seam); no scene
  // answers the mate failure.
  operations.mateAllDesigns = [](engine::EngineContext* workspace, engine::EngineView*) {
    return sceneOf(workspace) ? mateAll(workspace) : engine::kMateFailed;
  };
  // The base face of the design at that place in the scene (from 1), the
  // face at that place in it: the design is rooted again on it and placed,
  // its folded shape kept. 0 on success.
  operations.setBaseFace = [](engine::EngineContext* workspace, engine::EngineView*, int32_t designNumber,
                              int32_t faceNumber) -> int32_t {
    SceneDesign* design = designNumber >= 1 ? getSceneDesign(workspace, designNumber) : nullptr;
    Face* face = getDesignFace(design, faceNumber);
    if (!face) return 1;
    setBaseFace(workspace, design, face, kRerootOnly);
    refreshDesignPlacement(workspace, design);
    return design->baseFace == face ? 0 : 1;
  };
  return operations;
}

// The walk's closure steps: the closure analysis before it, the folds a
// Marrick bottom added taken off again, the fold-group search for the loops
// and, after it, the mirrored pairs, five-fold closures, corner groups and
// group angles.
const FoldStackServices& foldStackServices() {
  static constexpr FoldStackServices kServices{.analyseClosures = &analyseClosures,
                                               .detachAddedFolds = &takeMarrickAddedFolds,
                                               .findClosingLoop = &closeLoopAroundFold,
                                               .pairMirroredFolds = &findMirroredFoldPairs,
                                               .alignFiveFoldClosures = &orderDesignStackCorners,
                                               .classifyFoldLoops = &propagateCornerAngles,
                                               .syncClosureFoldAngles = &syncGroupAngles,
                                               .findParallelFoldPairs = &findParallelFoldGroups};
  return kServices;
}

// A snapshot applied (an undo step, an animation frame, a configuration)
// places the faces of the designs it changed again across their folds, shows
// bent hardware bent to its restored angles (letting go the bent models no
// design shows) and puts back the mate pairs of an undo step.
const SnapshotServices& snapshotServices() {
  static constexpr SnapshotServices kServices{
      .placeDesignFaces = [](engine::EngineContext* workspace, SceneDesign* design) {
        placeAllFaces(workspace, design);
      },
      .refreshDesign = &refreshDesignPlacement,
      .rebendHardware = &rebendHardwareToAngles,
      .purgeUnusedModels = &purgeUnusedSavedModels,
      .restoreStepMates = &restoreStepMates};
  return kServices;
}

// The mates' partner search and solver (click mode), the closure-mate test
// (the mate or its partner on a closure group), the five-fold closure
// queries and unmating of the corner closures and the bag bottom's state.
const MateServices& mateServices() {
  static constexpr MateServices kServices{
      .findPartnerMate = [](engine::EngineContext* workspace, Mate* mate) -> Mate* {
        engine::Transform2D placement;
        int32_t status = 0;
        return findPartnerMate(workspace, mate, kMateModeClick, false, nullptr, &placement, &status);
      },
      .isClosureMate = [](engine::EngineContext*, const Mate* mate) {
        if (!mate) return false;
        if (isMateOnClosureGroup(mate->design, mate)) return true;
        const Mate* partner = mate->partner;
        return partner && isMateOnClosureGroup(partner->design, partner);
      },
      .fiveFoldClosureKind = [](const SceneDesign* design) -> int32_t {
        return design && design->fiveFoldClosure ? static_cast<int32_t>(design->fiveFoldClosure->blockType) : 0;
      },
      .closureOfMateFace = &findClosureOfMateFace,
      .unmateClosures = [](engine::EngineContext*, SceneDesign* design, Mate* mate) {
        unmateClosures(design, mate, false);
      },
      .updateBagMateState = &updateBagMateState,
      .isBagClosureMate = &isBagBottomMate,
      .openBagClosure = [](engine::EngineContext* workspace, SceneDesign* design) {
        matePaperBagBottom(workspace, nullptr, design, 0);
        if (design->bagClosure) design->bagClosure->closed = 0;
        refreshBagClosure(workspace, design, false);
      },
      .applyMate = [](engine::EngineContext* workspace, Mate* mate, int32_t mode, StateSnapshot* snapshot) {
        (void)applyMate(workspace, mate, mode, snapshot, nullptr);
      }};
  return kServices;
}

// The closure services: the mate pair connected as its chains match, the
// mate near a point (the closure mates' search) and the milk carton's glue.
const ClosureServices& closureServices() {
  static constexpr ClosureServices kServices{
      .findMateNearPoint = [](SceneDesign* design, Face* face, engine::Point2D point) {
        return findMateNearPoint(design, face, nullptr, nullptr, point, nullptr);
      },
      .connectMatePair = &connectMatchingMates,
      .updateMilkCartonGlue = &updateMilkCartonGlue};
  return kServices;
}

// The closure styles: the five-fold closures (the data view, their erection,
// the tray flap pairs and their mates opened again), the milk carton, the
// Marrick bottom, and the paper bag, which stands in front of the gusset
// record (a bag, else a design's gusset record, has the gusset style).
const ClosureStyles& closureStyles() {
  static constexpr ClosureStyles kStyles{
      .describeClosureData = &describeFiveFoldClosures,
      .hasGussetRecord = [](const SceneDesign* design) {
        return design && (design->bagClosure || design->gusset);
      },
      .erectFiveFoldClosures = &erectFiveFoldClosures,
      .erectMilkCarton = [](engine::EngineContext* workspace, SceneDesign* design, int32_t option) {
        return erectMilkCarton(workspace, design, nullptr, option);
      },
      .erectMarrickClosure = [](engine::EngineContext* workspace, SceneDesign* design, int32_t option) {
        const int32_t mode = option == kKnockDownAutoBottoms ? 3 : 1;
        return erectMarrickClosure(workspace, design, nullptr, currentUndoStep(workspace), mode);
      },
      .erectGussetStyle = [](engine::EngineContext* workspace, SceneDesign* design, bool knockDown) -> int32_t {
        if (!design || !design->bagClosure) return 0;
        erectBagClosure(workspace, nullptr, design, knockDown);
        return 1;
      },
      .closeTrayFlapPair = [](engine::EngineContext* workspace, Mate* mate, Mate* partner) -> int32_t {
        return regroupCornerGlueMate(workspace, mate, partner) ? 1 : 0;
      },
      .openClosureMates = [](engine::EngineContext*, SceneDesign* design, Mate* mate, bool) {
        unmateClosures(design, mate, false);
      }};
  return kStyles;
}

// The closure analysis' recognisers: the paper bag's analysis (the gusset
// analysis) and record, and the five-fold closure search.
const ClosureRecognisers& closureRecognisers() {
  static constexpr ClosureRecognisers kRecognisers{
      .analyseGussets = &findBagClosure,
      .hasGussetRecord = [](const SceneDesign* design) { return design && design->bagClosure; },
      .find5FoldClosure = [](engine::EngineContext* workspace, SceneDesign* design) {
        (void)find5FoldClosure(workspace, design);
      }};
  return kRecognisers;
}

// The solvers' closure hooks: the folds a closure group drives, the Marrick
// bottom's kind-15 group solve, after each solver pass the milk carton's
// coupling and then the gusset corners' twists, the faces hung between a
// closure's hinge folds, and each fold angle the solver sets handed to the
// Marrick bottom and then to the milk carton.
const SolverClosureHooks& solverClosureHooks() {
  static constexpr SolverClosureHooks kHooks{
      .isDrivenClosureFold = &isDrivenGroupFold,
      .solveSpecialClosure = &solveMarrickGroup,
      .mapStyleCurvedFacePoint = &mapHingedFacePointInto,
      .afterSolvePass = [](engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                           FoldSolveWork* work) {
        coupleMilkCartonVuvo(workspace, design, mode, work, nullptr);
        averageGussetTwists(workspace, design);
      },
      .closureFoldAngle = [](engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees) {
        return marrickFoldAngle(workspace, design, fold, degrees) ||
               onClosureFoldAngle(workspace, design, fold, degrees);
      }};
  return kHooks;
}

// Nothing in this edition folds the selection's closures before the solver.
// The closures of a design folded with the fold selection: a four-corner
// closure (kind above 3) by its corners' rule, the others by their paired
// groups; each closure's solver link is let go first so that the solver
// places it again.
const ClosureAngleSetter& closureAngleSetter() {
  static constexpr ClosureAngleSetter kSetter{
      .hasClosures = [](const SceneDesign* design) { return design && design->closures != nullptr; },
      .foldClosures = [](engine::EngineContext* workspace, SceneDesign* design, const FoldSelectionEntry* selection,
                         float degrees) -> int32_t {
        constexpr float kDegreesToRadians = 0.01745329f;
        constexpr int16_t kLastPairedClosureKind = 3;
        const float angle = degrees * kDegreesToRadians;
        int32_t answer = 0;
        for (ClosureRecord* closure = design->closures; closure; closure = closure->next) {
          closure->solveLink = nullptr;
          const int32_t result = closure->kind > kLastPairedClosureKind
                                     ? setFourCornerClosureAngle(workspace, design, selection, closure, angle)
                                     : setClosureFoldAngle(workspace, selection, closure, angle);
          if (answer == 0 && result != 0) answer = result;
        }
        return answer;
      }};
  return kSetter;
}

// The solid road's profile, section and label steps (fold/solids), the
// labels' outlines of the label code.
const SolidSteps& solidRoadSteps() {
  static constexpr SolidSteps kSteps{
      .profile = {.findProfileAxisCrossings = &findProfileAxisCrossings,
                  .collectSolidSections = &collectSolidSections,
                  .fitSectionsToProfile = &fitSectionsToProfile,
                  .alignProfileSides =
                      [](engine::EngineContext* workspace, SolidSection* sections, float step, bool fullWrap,
                         SolidLabel* labels, engine::Item** sideA, engine::Item** sideB) {
                        alignProfileSides(workspace, sections, step, fullWrap, labels, sideA, sideB,
                                          [](engine::EngineContext* at, const SolidLabel* label) {
                                            return label ? labelOutline(at, *label) : nullptr;
                                          });
                      },
                  .addIntermediateSections = &addIntermediateSections},
      .labels = {.attachSolidLabels = &attachSolidLabels,
                 .labelWrapsAround = [](SceneDesign* design, SolidLabel* label) {
                   return design && label && labelWrapsAround(*design, *label);
                 },
                 .mapLabelOntoModel = &mapLabelOntoModel,
                 .relinkSolidLabels = &relinkAllSolidLabels}};
  return kSteps;
}

void addFoldServices(engine::EngineServices& services) {
  services.scene = foldSceneOperations();
  services.foldLineExtender = &extendPanelFoldLines;
}

}  // namespace fold
