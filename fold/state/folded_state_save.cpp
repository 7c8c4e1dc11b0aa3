// The scene-level fold variables of a 3D workspace and its folded picture.
#include "fold/state/folded_state_save.h"

#include <string>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_images.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_order.h"
#include "fold/hardware/hardware_save.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/fold_sections.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/fold_state_writers.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::ItemTreeNode;

constexpr int32_t kMostDesignsAtStepTen = 2990;
constexpr int16_t kSectionStep = 10;
constexpr int16_t kPictureNumber = 100;

engine::VariableWorkspace* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

void writeDimensionStyle(EngineContext* workspace, const DimensionStyle3D& style) {
  engine::VariableWorkspace* store = storeOf(workspace);
  (void)engine::deleteVariable(store, "ANIM.");
  (void)engine::deleteVariable(store, "FOLD.DIM.");
  (void)engine::defineVariable(store, "FOLD.DIM.");
  (void)engine::setStringVariable(store, "FOLD.DIM.FONTN$", style.fontName);
  (void)engine::setStringVariable(store, "FOLD.DIM.FONTW$", style.fontStyle);
  (void)engine::setNumberVariable(store, "FOLD.DIM.SIZE", style.textSize);
  (void)engine::setStringVariable(store, "FOLD.DIM.FORMT$", std::string(1, style.format));
  (void)engine::setNumberVariable(store, "FOLD.DIM.NDEC", style.decimals);
  (void)engine::setNumberVariable(store, "FOLD.DIM.TYPE", style.type);
  (void)engine::setNumberVariable(store, "FOLD.DIM.POSTYP", style.positionType);
  (void)engine::setNumberVariable(store, "FOLD.DIM.HSIZE", style.headSize);
  (void)engine::setNumberVariable(store, "FOLD.DIM.HWIDTH", style.headWidth);
  (void)engine::setNumberVariable(store, "FOLD.DIM.WIDTH", style.lineWidth);
  (void)engine::setNumberVariable(store, "FOLD.DIM.AUTOR", style.automatic);
  (void)engine::setNumberVariable(store, "FOLD.FORMAT", kFoldFormat);
}

// Design sections numbered 1, 2, 3 ... become 10, 20, 30 ..., from the last
// down so that no number is taken twice.
void renumberDesignSections(EngineContext* workspace, Scene3D* scene) {
  int16_t step = kSectionStep;
  if (!scene->sceneSection || sceneItemNumberStep(workspace, &step) == false || step != 1) return;
  if (countSceneDesigns(scene) > kMostDesignsAtStepTen) return;
  for (int16_t number = engine::lastEntryNumber(scene->sceneSection); number > 0;
       number = engine::entryNumberAtOrBefore(scene->sceneSection, number - 1)) {
    ItemTreeNode* section = engine::findSectionNode(scene->sceneSection, number);
    if (!section || !section->record) continue;
    const std::string name(section->record->name.begin(), section->record->name.end());
    engine::unlinkItemNode(section);
    engine::defineSection(section, name.c_str(), static_cast<int16_t>(number * kSectionStep),
                          scene->sceneSection);
  }
  bindDesignSections(workspace);
}

}  // namespace

void saveFoldedState(EngineContext* workspace, engine::EngineView* view, bool picture) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  numberSceneFolds(workspace);
  engine::VariableWorkspace* store = storeOf(workspace);
  (void)engine::defineVariable(store, "FOLD.");
  const int32_t designs = countSceneDesigns(scene);
  for (int32_t n = 1; n <= designs; ++n) {
    (void)engine::deleteVariable(store, "FOLD.E" + std::to_string(n) + "$");
    (void)engine::deleteVariable(store, "FOLD.BS" + std::to_string(n) + ".");
  }
  (void)engine::setNumberVariable(store, "FOLD.NBASES", static_cast<float>(scene->designCount));
  writeFoldViewSettings(workspace, workspace, view);
  writeDimensionStyle(workspace, scene->dimensionStyle);
  renumberDesignSections(workspace, scene);
  // Within a store, bent hardware goes into the file as it stands.
  restoreHardwareMeshes(workspace);
  if (!picture) return;
  makeFoldedView(workspace, view);
  if (scene->temporaryWireMode) {
    scene->temporaryWireMode = 0;
    scene->wireMode = 0;
    makeFoldedView(workspace, view);
  }
}

void makeFoldedView(EngineContext* workspace, engine::EngineView* view) {
  if (!workspace->root) return;
  ItemTreeNode* folded = childNamed(workspace->root, "FOLDED");
  if (folded) engine::clearItemNode(folded);
  ItemTreeNode* unfolded = childNamed(workspace->root, "UNFOLDED");
  if (folded && unfolded && unfolded->firstNumber < folded->firstNumber) {
    const int16_t foldedNumber = folded->firstNumber;
    const int16_t unfoldedNumber = unfolded->firstNumber;
    engine::unlinkItemNode(folded);
    engine::unlinkItemNode(unfolded);
    engine::defineSection(folded, "FOLDED", unfoldedNumber, workspace->root);
    engine::defineSection(unfolded, "UNFOLDED", foldedNumber, workspace->root);
    bindUnfoldedSection(workspace);
  }
  if (!folded || !view) return;
  // The picture is taken through a view of its own with the given view's
  // settings, its camera aimed at the whole scene: the given view is left
  // as it is.
  engine::EngineViewPtr scratch(engine::newEngineView());
  engine::copyEngineView(scratch.get(), *view);
  engine::Camera* camera = &scratch->view3d.camera;
  if (displayReleaseServices().fitPictureCamera) {
    displayReleaseServices().fitPictureCamera(workspace, camera, kFoldedViewWidth, kFoldedViewHeight);
  } else {
    camera->pictureWidth = kFoldedViewWidth;
    camera->pictureHeight = kFoldedViewHeight;
  }
  engine::ImageItem* image = engine::renderWorkspaceImage(workspace, scratch.get(), kFoldedViewWidth,
                                                          kFoldedViewHeight, 0, false, false);
  if (!image) return;
  image->number = kPictureNumber;
  engine::addItemToSection(image, folded, nullptr);
}

}  // namespace fold
