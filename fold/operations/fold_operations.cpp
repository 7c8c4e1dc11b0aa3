#include "fold/operations/fold_operations.h"

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/scene_operations.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/panel_finder.h"
#include "fold/board/reboard_section.h"
#include "fold/closure_styles/bag_closure.h"
#include "fold/closure_styles/closure_roles.h"
#include "fold/closure_styles/corner_closure_install.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/closure_styles/milk_carton.h"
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
#include "fold/model/face.h"
#include "fold/model/fold_check.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/solids/solid_labels.h"
#include "fold/solids/solid_labels_attach.h"
#include "fold/solids/solid_labels_growth.h"
#include "fold/solids/solid_loading.h"
#include "fold/solids/solid_profile.h"
#include "fold/solids/solid_profile_sections.h"
#include "fold/solver/curve_entries.h"
#include "fold/solver/corner_angles.h"
#include "fold/solver/five_fold_alignment.h"
#include "fold/solver/fold_group_search.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/folded_scene_restore.h"
#include "fold/state/folded_state_restore.h"
#include "fold/state/folded_state_save.h"

namespace fold {

namespace {

// The solid road's profile and label steps; the renderer installs its own.
void installSolidRoad() {
  SolidProfileSteps profile;
  profile.findProfileAxisCrossings = &findProfileAxisCrossings;
  profile.collectSolidSections = &collectSolidSections;
  profile.fitSectionsToProfile = &fitSectionsToProfile;
  profile.alignProfileSides = &alignProfileSides;
  profile.addIntermediateSections = &addIntermediateSections;
  installSolidProfileSteps(profile);
  setSolidLabelOutlineSource([](engine::EngineContext* workspace, const SolidLabel* label) {
    return label ? labelOutline(workspace, *label) : nullptr;
  });
  SolidLabelSteps labels;
  labels.attachSolidLabels = &attachSolidLabels;
  labels.labelWrapsAround = [](SceneDesign* design, SolidLabel* label) {
    return design && label && labelWrapsAround(*design, *label);
  };
  labels.mapLabelOntoModel = &mapLabelOntoModel;
  labels.relinkSolidLabels = &relinkAllSolidLabels;
  // The pictures are the renderer's: without its maker a label has none.
  labels.makeLabelImage = [](engine::EngineContext* workspace, SceneDesign* design, SolidLabel* label,
                             engine::Item* outline, int flag) -> engine::ImageItem* {
    SolidLabelImageMaker maker = solidLabelImageMaker();
    return maker ? maker(workspace, design, label, outline, flag) : nullptr;
  };
  installSolidLabelSteps(labels);
}

}  // namespace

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
                                               .alignFiveFoldClosures = &alignDesignFiveFoldClosures,
                                               .classifyFoldLoops = &propagateCornerAngles,
                                               .syncClosureFoldAngles = &syncClosureFoldAngles};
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

void installFoldLibrarySeams() {
  installMateConnections();
  installClosureFinders();
  installMilkCartonStyle();
  installCornerClosures();
  installBagClosure();
  installClosureRoleQueries();
  installMarrickClosure();
  installSolidRoad();
}

void addFoldServices(engine::EngineServices& services) {
  services.scene = foldSceneOperations();
  services.foldLineExtender = &extendPanelFoldLines;
}

}  // namespace fold
