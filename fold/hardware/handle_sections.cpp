/*
 * Redraws the hardware section of the scene's first design for the bend angles of a given design.
 * updateBendHandleHwSec takes the angles from the given design and the lines from the first one,
 * has them bent, carries the marks along by distance, and only then empties and refills the
 * sections. A missing section or a failed reading ends the work while the old drawing is still in
 * place.
 */
#include "fold/hardware/handle_sections.h"

#include <array>
#include <utility>

#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

constexpr int kNumberedUpTo = 29900;
constexpr float kMarkLength = 10.0f;

// Passes a null section on as null, so lookups can be chained and tested once at the end.
engine::ItemTreeNode* sub(engine::EngineContext* workspace, engine::ItemTreeNode* section, const char* name) {
  return section ? engine::lookupSection(workspace, section, name) : nullptr;
}

}  // namespace

// Does not empty the section itself; updateBendHandleHwSec clears it beforehand, so that old marks
// do not stay beside the new ones.
void saveBendIntPts(engine::EngineContext* workspace, engine::ItemTreeNode* section, engine::Point2D p1,
                    engine::Point2D p2, engine::Point2D p3) {
  if (!section) return;
  engine::ItemListPtr list;
  for (const engine::Point2D& p : {p1, p2, p3})
    engine::appendItem(list.head(), engine::makeLineXY(p.x, p.y, p.x, p.y + kMarkLength));
  engine::insertNumberedItems(workspace, std::move(list), section, kNumberedUpTo);
}

void updateBendHandleHwSec(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* first = scene ? scene->designs : nullptr;
  const SolidModel* model = first ? getDesignModel(first) : nullptr;
  if (!design || !model) return;
  const bool single = model->kind == kSingleBendHandleHardwareKind;
  if (!single && model->kind != kBendHandleHardwareKind) return;
  engine::ItemTreeNode* hardware = sub(workspace, first->section, "HARDWARE");
  engine::ItemTreeNode* handle = sub(workspace, hardware, single ? "SBENDHANDL" : "BENDHANDLE");
  engine::ItemTreeNode* marks = single ? nullptr : sub(workspace, hardware, "INTPT");
  if (!handle || (!single && !marks)) return;

  float a1 = design->hardwareAngles[0];
  const float a2 = design->hardwareAngles[1];
  const float a3 = design->hardwareAngles[2];
  // With bend index 0 the first angle comes back unchanged, so the shift below is worked out for
  // the same shape.
  engine::ItemListPtr bent = bendHandleLinesFor(workspace, first, 0, &a1, a2, a3);
  if (!bent) return;
  HardwareFit fit;
  initHardwareFit(&fit);
  if (!readHardwareKind(workspace, first, &fit) || !readBendHandleData(workspace, first, &fit)) return;
  std::array<engine::Point2D, 3> moved{fit.intPoint1, fit.intPoint2, fit.intPoint3};
  if (!single) {
    engine::Transform2D up = engine::identityTransform();
    up.oy = getHandleShift(fit, a1, a2, a3);
    // The lines must be shifted before the marks are placed, since the marks are read off them.
    engine::transformItemList(up, bent.get());
    // A mark nearest to distance 30 on the unbent lines moves to distance 30 on the bent ones, and
    // so lands on the centre line.
    for (engine::Point2D& p : moved) {
      float along = 0.0f;
      engine::Point2D foot;
      (void)engine::nearestPointOnList(fit.handle.handle, p, &foot, &along, nullptr);
      (void)engine::pointAtDistanceOnList(bent.get(), along, &p);
    }
  }
  // The fit's unbent lines were last needed in the loop above; the marks live on as copies in
  // moved.
  releaseHardwareFit(&fit);
  engine::clearItemNode(handle);
  if (marks) engine::clearItemNode(marks);
  engine::insertNumberedItems(workspace, std::move(bent), handle, kNumberedUpTo);
  if (marks) saveBendIntPts(workspace, marks, moved[0], moved[1], moved[2]);
}

}  // namespace fold
