/*
 * Walks the designs of a 3D scene and pastes hardware fits into the 2D workspaces their host
 * designs came from. Each fit is first expressed in the host face's coordinates, then moved by the
 * grip offset and carried through the target's side transform. The result is compared with the
 * mates already pasted there, so that running the hand-back again does not double a fit. Only
 * after a successful paste is the document marked changed and, on a canvas, the hardware part
 * added and its count taken from the mates, which by then include the new one.
 */
#include "fold/state/hardware_writeback.h"

#include <cmath>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/frame3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_handback.h"
#include "fold/hardware/hardware_mates.h"
#include "fold/model/face.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/scene_lookups.h"
#include "fold/state/hardware_parts.h"

namespace fold {

namespace {

// The hardware kinds whose fits are written back.
bool writesBack(const SolidModel* model) {
  if (!model) return false;
  // Three kinds are matched singly, but everything from kHandHoldHardwareKind upwards passes, so a
  // kind numbered above it is written back without a change here.
  return model->kind == kPowerWingClipKind || model->kind == kDisplayHookKind || model->kind == kPegBoardHookKind ||
         model->kind >= kHandHoldHardwareKind;
}

// The box of the grip rectangle through the transform.
engine::BoundingBox placedGripBox(const engine::BoundingBox& grip, const engine::Transform2D& t) {
  engine::BoundingBox box;
  engine::transformBox(t, grip, &box);
  return box;
}

// Whether a pasted group of the same hardware already covers the fit: the
// box of its mate lines overlaps the fit's grip rectangle shrunk by a
// quarter of its smaller side.
bool alreadyPasted(engine::EngineContext* workspace, int part, const std::string& fileName,
                   const engine::BoundingBox& placed) {
  engine::BoundingBox inner = placed;
  // A placed rectangle of 40 by 20 gives 20 / 4 = 5, and the box is grown by -5. The shrinking
  // keeps a neighbouring fit that only touches the edge from being taken for this one.
  const float quarter = std::min(placed.xmax - placed.xmin, placed.ymax - placed.ymin) / 4.0f;
  engine::growBox(placed, -quarter, &inner);
  bool found = false;
  forEachHardwareMate(workspace, part, true, [&](const HardwareMateVisit& mate) {
    // The visitor returns nothing and so cannot end the walk; once a match is found, the remaining
    // mates are passed over here.
    if (found || mate.fileName != fileName) return;
    engine::BoundingBox box;
    engine::ItemTreeNode* lineSection = engine::findSectionNode(mate.section, 100);
    engine::forEachEntry(lineSection, [&](const engine::SectionEntry& entry) {
      if (entry.item) engine::unionBox(engine::entryBox(entry), &box);
      return true;
    });
    if (engine::boxesOverlap(box, inner)) found = true;
  });
  return found;
}

}  // namespace

bool hardwareFitOnFace(const SceneDesign* hardware, engine::Transform2D* transform, bool* mirrored) {
  const Face* face =
      hardware && hardware->hostDesign ? getDesignFace(hardware->hostDesign, hardware->hostFaceNumber) : nullptr;
  if (!face) return false;
  engine::Frame3D faceToScene;
  // The transform applied first is the first argument: face to host, then host to scene. The
  // inverse of this takes the hardware's scene frame back onto the face.
  engine::composeTransforms3D(face->frame, hardware->hostDesign->frame, &faceToScene);
  engine::Frame3D sceneToFace;
  engine::invertTransform3D(faceToScene, &sceneToFace);
  engine::Frame3D onFace;
  engine::composeTransforms3D(hardware->frame, sceneToFace, &onFace);
  const auto& r = onFace.rotation;
  // This element is the cosine between the hardware's z axis and the face normal, so a tilt beyond
  // about 2.6 degrees is refused. The absolute value lets both sides of the face through, and the
  // outputs are left untouched on refusal.
  if (std::fabs(r[2][2]) < 0.999f) return false;
  if (mirrored) *mirrored = r[2][2] < 0.0f;
  // The height above the face is dropped. The flat transform computes x as a * x + b * y, so b
  // takes r[1][0] and c takes r[0][1]; swapping them would turn the fit the other way.
  if (transform) *transform = engine::Transform2D{onFace.translation.x, onFace.translation.y, r[0][0], r[1][0],
                                                  r[0][1], r[1][1]};
  return true;
}

int syncHardwareParts(engine::EngineContext* sceneWorkspace, WorkspaceViewList* list) {
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !list || scene->hardwareAnalysis) return 0;
  int pasted = 0;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!writesBack(design->solidModel) || !design->hostDesign) continue;
    engine::EngineContext* target = design->hostDesign->sourceWorkspace;
    engine::EngineView* view = findWorkspaceView(list, target);
    // A host whose workspace has no view in the list is passed over, as the paste needs both.
    if (!target || !view) continue;
    engine::Transform2D fit;
    bool mirrored = false;
    if (!hardwareFitOnFace(design, &fit, &mirrored)) continue;
    HardwareNames read;
    if (!readHardwareNames(sceneWorkspace, design->solidModel, &read)) continue;
    // The grip offset turned with the fit, then the design's side.
    fit.ox += fit.a * read.gripOffset.x + fit.b * read.gripOffset.y;
    // With a quarter turn (a 0, b -1, c 1, d 0) an offset of (2, 0) adds 0 to x and 2 to y.
    fit.oy += fit.c * read.gripOffset.x + fit.d * read.gripOffset.y;
    engine::Transform2D side;
    // Applied after the offset, so the side transform carries the fit and its offset together.
    if (getSideTransform(target, &side)) {
      engine::Transform2D sided;
      engine::composeTransform(fit, side, sided);
      fit = sided;
    }
    // Part 0 stands for a target without parts; such a target gets the mate but no hardware part
    // below.
    const int part = target->partCount > 0 ? design->hostDesign->partNumber : 0;
    if (alreadyPasted(target, part, read.fileName, placedGripBox(read.gripBox, fit))) continue;
    HardwareFitNames names;
    names.label = read.label1;
    names.fileName = read.fileName;
    names.description = read.label2;
    names.proxy = read.proxy1;
    names.gripBox = read.gripBox;
    names.gripOffset = read.gripOffset;
    if (!pasteHardwareFit(target, view, part, names, fit, mirrored, "")) continue;
    ++pasted;
    markDocumentChanged(list, target);
    if (part > 0) {
      bool added = false;
      const int hardwarePart =
          addHardwarePart(target, view, read.label1, read.fileName, read.label2, read.proxy1, 0, &added);
      // Both tests are needed, since the full code is a positive number. The pasted fit stays even
      // when no part could be listed for it.
      if (hardwarePart > 0 && hardwarePart != kHardwarePartsFull) {
        const int pieces = countHardwarePieces(target, hardwarePart);
        if (pieces > 0) engine::setPartCopyCount(target, hardwarePart, pieces);
      }
    }
  }
  return pasted;
}

}  // namespace fold
