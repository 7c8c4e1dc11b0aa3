// The scene-level fold variables of a 3D workspace and its folded picture.
#include "fold/state/folded_state_save.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_images.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/copies/design_copies.h"
#include "fold/creases/fold_order.h"
#include "fold/hardware/hardware_save.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/fold_state_writers.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::ItemTreeNode;

// With no gaps in the numbering, 2990 designs at step ten end at number 29900, which still fits
// the int16_t section numbers (at most 32767).
constexpr int32_t kMostDesignsAtStepTen = 2990;
constexpr int16_t kSectionStep = 10;
constexpr int16_t kPictureNumber = 100;
constexpr int16_t kOutlineWireMode = 4;

// The scene's image detail set through the renderer, which makes the face
// images and textures again; without a renderer in the scene alone (there is
// nothing drawn to make again). True when the detail changed.
bool setImageDetail(EngineContext* workspace, Scene3D* scene, int detail) {
  // The renderer's service is used as returning the detail that was set before the call, so a
  // result other than the requested detail means that something changed. makeFoldedView relies on
  // this to know whether it has a detail to put back.
  const DisplayReleaseServices& services = displayServicesOf(scene);
  if (services.setImageDetail) return services.setImageDetail(workspace, detail) != detail;
  const bool changed = scene->textureQuality != detail;
  scene->textureQuality = static_cast<int16_t>(detail);
  return changed;
}

engine::VariableWorkspace* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

// Both groups are deleted and FOLD.DIM. is defined again before its members are set, so a member
// left by an earlier save does not survive next to the new values.
void writeDimensionStyle(EngineContext* workspace, const DimensionStyle3D& style) {
  platform::StatusWord status;
  engine::VariableWorkspace* store = storeOf(workspace);
  (void)engine::deleteVariable(store, status, "ANIM.");
  (void)engine::deleteVariable(store, status, "FOLD.DIM.");
  (void)engine::defineVariable(store, status, "FOLD.DIM.");
  (void)engine::setStringVariable(store, status, "FOLD.DIM.FONTN$", style.fontName);
  (void)engine::setStringVariable(store, status, "FOLD.DIM.FONTW$", style.fontStyle);
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.SIZE", style.textSize);
  (void)engine::setStringVariable(store, status, "FOLD.DIM.FORMT$", std::string(1, style.format));
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.NDEC", style.decimals);
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.TYPE", style.type);
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.POSTYP", style.positionType);
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.HSIZE", style.headSize);
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.HWIDTH", style.headWidth);
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.WIDTH", style.lineWidth);
  (void)engine::setNumberVariable(store, status, "FOLD.DIM.AUTOR", style.automatic);
  (void)engine::setNumberVariable(store, status, "FOLD.FORMAT", kFoldFormat);
}

// Design sections numbered 1, 2, 3 ... become 10, 20, 30 ..., from the last
// down so that no number is taken twice.
void renumberDesignSections(EngineContext* workspace, Scene3D* scene) {
  int16_t step = kSectionStep;
  // Only a scene numbered in steps of one is converted. One already at step ten returns here, so
  // saving repeatedly does not multiply the numbers again.
  if (!scene->sceneSection || sceneItemNumberStep(workspace, &step) == false || step != 1) return;
  if (countSceneDesigns(scene) > kMostDesignsAtStepTen) return;
  // With twelve sections, 12 becomes 120, 11 becomes 110, and 10 has moved to 100 by the time 1
  // asks for 10. Going upwards, 1 would meet the section still numbered 10. The search continues
  // from number - 1, below the sections already moved, so none is visited twice.
  for (int16_t number = engine::lastEntryNumber(scene->sceneSection); number > 0;
       number = engine::entryNumberAtOrBefore(scene->sceneSection, number - 1)) {
    ItemTreeNode* section = engine::findSectionNode(scene->sceneSection, number);
    if (!section || !section->record) continue;
    // The name is copied out first, because the node is unlinked and then defined again under the
    // same name with only its number changed.
    const std::string name(section->record->name.begin(), section->record->name.end());
    engine::unlinkItemNode(section);
    engine::defineSection(section, name.c_str(), static_cast<int16_t>(number * kSectionStep),
                          scene->sceneSection);
  }
  // The sections were unlinked and entered again, so the designs are bound to them anew once all
  // have their final numbers.
  bindDesignSections(workspace);
}

}  // namespace

// Without a scene nothing is written. Otherwise fold numbers, model usage and the animation time
// are brought up to date before the variables are stored, and the picture comes last because it is
// optional and everything before it is needed either way.
void saveFoldedState(EngineContext* workspace, engine::EngineView* view, bool picture, int jpegQuality) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  numberSceneFolds(workspace);
  recountModelUsage(workspace);
  (void)setConfigAnimationTime(workspace);
  engine::VariableWorkspace* store = storeOf(workspace);
  (void)engine::defineVariable(store, status, "FOLD.");
  const int32_t designs = countSceneDesigns(scene);
  // For design 3 this removes FOLD.E3$ and FOLD.BS3., so no design data of the older variable form
  // stays in the store beside the current scene.
  for (int32_t n = 1; n <= designs; ++n) {
    (void)engine::deleteVariable(store, status, "FOLD.E" + std::to_string(n) + "$");
    (void)engine::deleteVariable(store, status, "FOLD.BS" + std::to_string(n) + ".");
  }
  (void)engine::setNumberVariable(store, status, "FOLD.NBASES", static_cast<float>(scene->designCount));
  writeFoldViewSettings(workspace, workspace, view);
  writeDimensionStyle(workspace, scene->dimensionStyle);
  renumberDesignSections(workspace, scene);
  // Within a store, bent hardware goes into the file as it stands.
  restoreHardwareMeshes(workspace);
  if (!picture) return;
  makeFoldedView(workspace, view, jpegQuality);
  releaseSceneImages(workspace);
  // A temporary wire mode ends here: the scene is left in wire mode 0 and the picture is made
  // again. The second call empties the FOLDED section before adding its image, so the two pictures
  // do not pile up.
  if (scene->temporaryWireMode) {
    scene->temporaryWireMode = 0;
    scene->wireMode = 0;
    makeFoldedView(workspace, view, jpegQuality);
    releaseSceneImages(workspace);
  }
}

// Draws the scene a second time in outline mode at the size of the given image and copies the
// drawn pixels over it. The image is changed in place; when the outline can't be rendered or its
// format differs, it stays as it was.
void overlayOutlinePicture(EngineContext* workspace, engine::EngineView* view, engine::ImageItem* image) {
  Scene3D* scene = sceneOf(workspace);
  engine::ImagePixels* target = image ? image->pixels.get() : nullptr;
  if (!scene || !target) return;
  const int16_t wireMode = scene->wireMode;
  scene->wireMode = kOutlineWireMode;
  engine::ImageItem* outline =
      engine::renderWorkspaceImage(workspace, view, target->width, target->height, 0, false, false);
  // Put back before the null test, so a failed render does not leave the scene in outline mode.
  scene->wireMode = wireMode;
  if (!outline) return;
  const engine::ImagePixels* source = outline->pixels.get();
  // The copy below works on three bytes per pixel at equal positions, so both images must have the
  // same size and 24 bits per pixel.
  if (source && source->width == target->width && source->height == target->height &&
      source->bitsPerPixel == 24 && target->bitsPerPixel == 24) {
    for (int32_t r = 0; r < target->height; ++r) {
      // Each image uses its own row length, since rows may be padded differently. With 16 bytes
      // per row, pixel 2 of row 1 starts at byte 16 + 6 = 22.
      const size_t from = size_t(r) * size_t(source->bytesPerRow), to = size_t(r) * size_t(target->bytesPerRow);
      for (int32_t c = 0; c < target->width; ++c) {
        const uint8_t* p = &source->pixels[from + 3 * size_t(c)];
        // Pure white counts as the empty background of the outline picture. Any other colour, even
        // one close to white, replaces the pixel below it.
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;
        std::copy(p, p + 3, &target->pixels[to + 3 * size_t(c)]);
      }
    }
  }
  engine::Item* item = outline;
  engine::releaseImageItems(&item);
}

// Shares 2 * a pixels between the sides in the ratio w to h, scales down when a side exceeds b,
// then lowers the width to a multiple of four with the height following. For w 300, h 100, a 400,
// b 450: 600 by 200 becomes 450 by 150, then 448 by 149. A sum of zero or less gives 0 by 0, which
// the caller must handle.
void fitPictureToWindow(float w, float h, int a, int b, int* width, int* height) {
  const double sum = double(w) + double(h);
  const double w0 = sum > 0.0 ? std::trunc(double(w) * 2.0 * a / sum) : 0.0;
  const double h0 = sum > 0.0 ? std::trunc(double(h) * 2.0 * a / sum) : 0.0;
  double pw = w0, ph = h0;
  if (w0 > b) {
    pw = b;
    ph = b * h0 / w0;
  } else if (h0 > b) {
    ph = b;
    pw = b * w0 / h0;
  }
  const int iw = static_cast<int>(pw);
  if (iw % 4 > 0) {
    *width = iw - iw % 4;
    *height = static_cast<int>(double(*width) / pw * ph);
  } else {
    *width = iw;
    *height = static_cast<int>(ph);
  }
}

// The FOLDED section is emptied and put in order even when no view is given; only the picture
// needs one. A failed render therefore leaves the section empty rather than holding the old
// picture.
void makeFoldedView(EngineContext* workspace, engine::EngineView* view, int jpegQuality) {
  if (!workspace->root) return;
  ItemTreeNode* folded = childNamed(workspace->root, "FOLDED");
  if (folded) engine::clearItemNode(folded);
  ItemTreeNode* unfolded = childNamed(workspace->root, "UNFOLDED");
  // FOLDED has to come before UNFOLDED. If they stand at 20 and 10 they trade numbers, and both
  // are unlinked first because each takes the number the other still holds.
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
  const DisplayReleaseServices& services = displayServicesOf(workspace);
  int width = kFoldedViewWidth, height = kFoldedViewHeight;
  float seenWidth = 0.0f, seenHeight = 0.0f;
  if (services.foldViewExtents && services.foldViewExtents(workspace, *camera, &seenWidth, &seenHeight)) {
    fitPictureToWindow(seenWidth, seenHeight, kFoldedViewWidth, kFoldedViewHeight, &width, &height);
    // Very narrow extents can round down to a width of 0, as can empty ones, so the default size
    // is used instead.
    if (width <= 0 || height <= 0) {
      width = kFoldedViewWidth;
      height = kFoldedViewHeight;
    }
  }
  Scene3D* scene = sceneOf(workspace);
  // The face images of the picture are made at detail 1.
  const int detail = scene ? scene->textureQuality : 1;
  // Remembered so that the old detail is restored only if it was really lowered. The outline
  // overlay is rendered before that, so both renders run at the lowered detail.
  const bool switched = detail > 1 && setImageDetail(workspace, scene, 1);
  if (services.fitPictureCamera) {
    services.fitPictureCamera(workspace, camera, width, height);
  } else {
    camera->pictureWidth = width;
    camera->pictureHeight = height;
  }
  engine::ImageItem* image = engine::renderWorkspaceImage(workspace, scratch.get(), width, height, 0, false, false);
  // The overlay uses the scratch view as well, so its lines are drawn with the same camera as the
  // picture beneath them.
  if (image && scene && scene->wireMode > 1) overlayOutlinePicture(workspace, scratch.get(), image);
  if (switched) (void)setImageDetail(workspace, scene, detail);
  if (!image) return;
  image->number = kPictureNumber;
  (void)recodeImageAsJpeg(image, jpegQuality);  // a picture held as PNG is stored as JPEG
  engine::addItemToSection(image, folded, nullptr);
}

}  // namespace fold
