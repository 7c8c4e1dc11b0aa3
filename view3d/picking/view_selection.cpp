/*
 * Turns clicks, drag rectangles and cursor moves in the 3D view into changes of the scene's
 * selection and hover lists. A position goes through pickSceneDesign, which yields a design and
 * possibly a mesh or face; a rectangle is tested against the outlines directly. Whole designs and
 * meshes are then toggled through toggleDesign, and a mark in each design's state array is kept
 * beside the selection list, so the marks are written after the toggle and synchronised last.
 * Bends are held apart from that: hardware panels in hardwareSelection, regions of curved faces in
 * bendSelection. Changes set redrawRequested on the scene.
 */
#include "view3d/picking/view_selection.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/extents/scene_extents.h"
#include "fold/hardware/bend_state.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_services.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/highlight_list.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/shelf_display.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/scene_lookups.h"
#include "view3d/picking/pick_polygon.h"
#include "view3d/picking/scene_pick.h"

namespace render {

namespace {

// A curved face part narrower than this has no width.
constexpr float kNoWidth = engine::kPointTolerance;

bool isHidden(const fold::SceneDesign* design) { return design->state[fold::kStateHidden] != 0; }

// Both directions go through one call: a design already selected is removed, another is added.
// Toggling the same design twice in one operation therefore undoes itself, which the callers have
// to prevent.
int32_t toggleDesign(engine::EngineContext* workspace, engine::EngineView* view, fold::SceneDesign* design,
                     fold::Mesh* mesh) {
  return fold::toggleFoldSelection(workspace, view, design, mesh, true, true) == fold::kSelectionRemoved
             ? kSelectRemoved
             : kSelectAdded;
}

bool isHardwareDesign(engine::EngineContext* workspace, const fold::SceneDesign* design) {
  int32_t kind = 0;
  return fold::getDesignModel(design) && fold::isHardwareModelKind(workspace, design, &kind);
}

// The designs of the group in scene order.
std::vector<fold::SceneDesign*> groupDesigns(engine::EngineContext* workspace,
                                             const fold::DesignGroup& group) {
  // Design numbers are places in the scene's list counted from 1, and both ends of the group's
  // range belong to it: a group from 3 to 5 gives the third, fourth and fifth design.
  std::vector<fold::SceneDesign*> out;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  int32_t number = 1;
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign, ++number)
    if (number >= group.firstDesign && number <= group.lastDesign) out.push_back(d);
  return out;
}

// Toggles the members one by one, so a partly selected group is inverted rather than made uniform.
// The answer is the clicked member's own result. wasSelected is only ever raised here, so the
// caller has to pass it in as false.
int32_t selectGroupAt(engine::EngineContext* workspace, engine::EngineView* view,
                      const fold::DesignGroup& group, fold::SceneDesign* clicked, bool numberAsked,
                      bool* wasSelected) {
  int32_t result = kSelectNothing;
  const std::vector<fold::SceneDesign*> members = groupDesigns(workspace, group);
  for (fold::SceneDesign* d : members) {
    *wasSelected = *wasSelected || d->state[fold::kStateSelection] != fold::kMarkNotSelected;
    const int32_t r = toggleDesign(workspace, view, d, nullptr);
    if (d == clicked) result = r;
    if (r == kSelectRemoved) {
      d->state[fold::kStateSelection] = fold::kMarkNotSelected;
    } else {
      // When the number is asked for, the clicked design alone gets the selected mark and the
      // other added members count as reached through it; otherwise all added members are marked
      // alike.
      d->state[fold::kStateSelection] =
          !numberAsked || d == clicked ? fold::kMarkSelected : fold::kMarkReachedByMates;
    }
  }
  // Designs outside the group that still carry the selected mark are demoted, which leaves the
  // clicked design as the only one with it.
  if (result == kSelectAdded && numberAsked) {
    fold::Scene3D* scene = fold::sceneOf(workspace);
    for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (std::find(members.begin(), members.end(), d) == members.end() &&
          d->state[fold::kStateSelection] == fold::kMarkSelected)
        d->state[fold::kStateSelection] = fold::kMarkReachedByMates;
  }
  return result;
}

}  // namespace

// Toggles the design under the position, or its whole group outside hardware mode. In hardware
// mode only a mesh of a hardware model counts, and that mesh alone is toggled. clickedNumberOut is
// left untouched when nothing suitable is hit, so the caller should test the result before reading
// it.
int32_t selectDesignAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                       float tolerance, bool hardwareMode, int32_t* clickedNumberOut) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !view) return kSelectNothing;
  fold::Mesh* mesh = nullptr;
  fold::Face* face = nullptr;
  fold::SceneDesign* design =
      pickSceneDesign(workspace, view, x, y, tolerance, &mesh, &face, nullptr, nullptr);
  if (!design) return kSelectNothing;
  if (hardwareMode && (!mesh || !isHardwareDesign(workspace, design))) return kSelectNothing;
  const int32_t number = fold::getDesignIndex(workspace, design);
  const bool numberAsked = clickedNumberOut != nullptr;
  if (clickedNumberOut) *clickedNumberOut = number;
  const fold::DesignGroup* group = hardwareMode ? nullptr : fold::findSceneGroup(workspace, number);
  int32_t result;
  // With the number asked for outside hardware mode the synchronisation is normally skipped, so
  // the marks written below stand as they are. Removing a group that had a marked member turns it
  // on again.
  bool sync = !numberAsked || hardwareMode;
  if (!group) {
    result = toggleDesign(workspace, view, design, hardwareMode ? mesh : nullptr);
    if (result == kSelectRemoved) {
      design->state[fold::kStateSelection] = fold::kMarkNotSelected;
    } else if (hardwareMode) {
      design->state[fold::kStateSelection] = fold::kMarkModelPartSelected;
    } else {
      if (numberAsked)
        for (const fold::FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup)
          e->design->state[fold::kStateSelection] = fold::kMarkReachedByMates;
      // Has to follow the loop above: the list may already hold the clicked design, whose mark
      // would otherwise be overwritten.
      design->state[fold::kStateSelection] = fold::kMarkSelected;
    }
  } else {
    bool wasSelected = false;
    result = selectGroupAt(workspace, view, *group, design, numberAsked, &wasSelected);
    sync = sync || (result == kSelectRemoved && wasSelected);
  }
  if (sync) fold::syncSelectionMarks(workspace);
  scene->redrawRequested = 1;
  return result;
}

// Works in two passes: it gathers what the rectangle touches, then toggles it, so the selection
// does not change while the scene is walked. Mesh mode fills only the mesh list, the other mode
// only the design list. The answer tells whether anything was touched, not whether it was added or
// removed.
int32_t selectDesignsInRect(engine::EngineContext* workspace, engine::EngineView* view, int32_t x0,
                            int32_t y0, int32_t x1, int32_t y1, bool meshMode) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !view) return 0;
  const engine::Camera& camera = view->view3d.camera;
  // The corners may come in any order, as when dragging up or to the left: x from 30 to 5 and y
  // from 10 to 40 give 5..30 and 10..40.
  const engine::BoundingBox rect{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::max(x0, x1)),
                                 static_cast<float>(std::min(y0, y1)), static_cast<float>(std::max(y0, y1))};
  std::vector<std::pair<fold::SceneDesign*, fold::Mesh*>> meshes;
  std::vector<fold::SceneDesign*> touched;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (fold::SolidModel* model = fold::getDesignModel(design)) {
      for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
        if (!polygonTouchesRect(camera, nullptr, mesh, design->modelFrame, rect)) continue;
        if (meshMode) {
          meshes.emplace_back(design, mesh);
          continue;
        }
        // One touching mesh is enough. Leaving the loop keeps the design in the list once; a
        // second entry would toggle it back.
        touched.push_back(design);
        break;
      }
      continue;
    }
    if (meshMode || (design->state[fold::kStateHidden] == 1 && !isHiddenDesignDrawn(*scene, design)))
      continue;
    for (fold::Face* face = design->faces; face; face = face->nextFace) {
      if (!polygonTouchesRect(camera, face, nullptr, face->frame, rect)) continue;
      touched.push_back(design);
      break;
    }
  }
  std::vector<const fold::DesignGroup*> groupsDone;
  for (fold::SceneDesign* design : touched) {
    const fold::DesignGroup* group = fold::findSceneGroup(workspace, fold::getDesignIndex(workspace, design));
    if (!group) {
      toggleDesign(workspace, view, design, nullptr);
      continue;
    }
    // A group with several touched members is toggled once, as a second pass would undo the first.
    // Groups are compared by address.
    if (std::find(groupsDone.begin(), groupsDone.end(), group) != groupsDone.end()) continue;
    groupsDone.push_back(group);
    for (fold::SceneDesign* d : groupDesigns(workspace, *group)) toggleDesign(workspace, view, d, nullptr);
  }
  for (const auto& [design, mesh] : meshes) toggleDesign(workspace, view, design, mesh);
  fold::syncSelectionMarks(workspace);
  scene->redrawRequested = 1;
  return touched.empty() && meshes.empty() ? 0 : 1;
}

namespace {

// The slots of a bendable hardware model's bendable parts, in panel order;
// empty for a kind whose parts are not fixed.
std::vector<int32_t> hardwareBendSlots(int32_t kind) {
  if (kind == fold::kBendHandleKind) return {1, 2, 3};
  if (kind == fold::kSingleBendHandleKind) return {2, 3, 4};
  return {};
}

// The tolerance is absolute and applies to each value separately: angles of 90 and 90.005 fit, 90
// and 90.02 do not, however well the rest agrees.
bool bendStatesFit(const fold::BendPanelState& a, const fold::BendPanelState& b) {
  constexpr float kFit = 0.01f;
  return std::fabs(a.angle - b.angle) <= kFit && std::fabs(a.radius - b.radius) <= kFit &&
         std::fabs(a.minimum - b.minimum) <= kFit && std::fabs(a.maximum - b.maximum) <= kFit &&
         std::fabs(a.arcLength - b.arcLength) <= kFit;
}

// The bend region of the face under the position: 1, 2 or 3; 0 when the
// face does not bend.
int32_t bendRegionAt(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                     int32_t x, int32_t y) {
  if (!face->curveData || !face->curved) return 0;
  // Without curve parameters there are no parts to tell apart, so the whole face is region 1 and
  // the position is not looked at.
  if (!face->curveParams) return 1;
  engine::Point2D point;
  if (facePointAtViewPosition(camera, design, face, static_cast<float>(x), static_cast<float>(y), nullptr,
                              &point) >= kPickMiss)
    return 0;
  return curvedFaceZone(face, point);
}

}  // namespace

// Toggles one bend panel of a hardware design. An entry holds up to two panels of its design,
// bendIndex first and secondBendIndex 0 while there is no second.
int32_t selectHardwarePanel(engine::EngineContext* workspace, fold::SceneDesign* design,
                            const fold::Mesh* mesh, int32_t polygonIndex) {
  (void)polygonIndex;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  int32_t kind = 0;
  if (!scene || !design || !fold::isHardwareModelKind(workspace, design, &kind)) return kSelectNothing;
  const std::vector<int32_t> slots = hardwareBendSlots(kind);
  const int32_t slot = fold::meshSlotNumber(fold::getDesignModel(design), mesh);
  int16_t panel = 0;
  // The panel is the place of the mesh's slot counted from 1: slot 3 is panel 3 of a
  // kBendHandleKind model but panel 2 of a kSingleBendHandleKind one. Other kinds and other slots
  // leave 0.
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] == slot) panel = static_cast<int16_t>(i + 1);
  if (panel == 0) return kSelectNothing;

  std::vector<fold::SceneHardwareSelection>& list = scene->hardwareSelection;
  scene->redrawRequested = 1;
  auto node =
      std::find_if(list.rbegin(), list.rend(), [design](const auto& e) { return e.design == design; });
  if (node == list.rend()) {
    list.push_back({design, panel, 0});
    return kSelectAdded;
  }
  if (node->bendIndex != panel && node->secondBendIndex != panel) {
    const fold::SceneHardwareSelection trial{design, panel, 0};
    // Panels share an entry only when their bend states agree. If they differ, the whole list,
    // entries of other designs included, gives way to the new panel.
    if (!bendStatesFit(fold::getBendPanelState(workspace, &*node),
                       fold::getBendPanelState(workspace, &trial))) {
      list.assign(1, trial);
      return kSelectAdded;
    }
    node->secondBendIndex = panel;
    return kSelectAdded;
  }
  if (node->secondBendIndex == panel) {
    node->secondBendIndex = 0;
  } else if (node->secondBendIndex != 0) {
    // The second panel moves up, so an entry does not keep a second panel without a first.
    node->bendIndex = node->secondBendIndex;
    node->secondBendIndex = 0;
  } else {
    // The base of a reverse iterator lies one element behind it, so the step forward is needed to
    // erase the entry found.
    list.erase(std::next(node).base());
  }
  return kSelectRemoved;
}

// A negative y only clears the hardware panels. The answer tells whether a face bend selection
// exists afterwards, not whether this click changed anything.
int32_t selectBendFaceAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                         float tolerance) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !view) return 0;
  if (y < 0) {
    scene->hardwareSelection.clear();
    return scene->bendSelection ? 1 : 0;
  }
  fold::Mesh* mesh = nullptr;
  fold::Face* face = nullptr;
  int32_t polygon = 0;
  fold::SceneDesign* design =
      pickSceneDesign(workspace, view, x, y, tolerance, &mesh, &face, &polygon, nullptr);
  if (design && mesh && isHardwareDesign(workspace, design)) {
    (void)selectHardwarePanel(workspace, design, mesh, polygon);
  } else if (fold::hasHardwareModels(*scene)) {
    scene->hardwareSelection.clear();
  }
  const int32_t region = design && face ? bendRegionAt(view->view3d.camera, design, face, x, y) : 0;
  if (region > 0) {
    // Regions are passed as bits: 1, 2 and 3 become 1, 2 and 4.
    fold::toggleBendRegion(fold::displayServicesOf(scene), design, face, static_cast<int16_t>(1 << (region - 1)),
                           &scene->bendSelection);
    scene->redrawRequested = 1;
    (void)fold::releaseFaceDisplayNode(workspace, design, face);
    if (design->state[fold::kStateCopyIndex] > 0) fold::invalidateDesignDisplay(workspace, design);
  }
  return scene->bendSelection ? 1 : 0;
}

// Makes the bendable item under the position the single hover entry; a negative coordinate or an
// item that does not bend empties the list. True means that the list changed.
bool highlightBendItemAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                         float tolerance) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !view) return false;
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  if (x >= 0 && y >= 0) {
    fold::Mesh* mesh = nullptr;
    int32_t polygon = 0;
    design = pickSceneDesign(workspace, view, x, y, tolerance, &mesh, &face, &polygon, nullptr);
    const bool bendable =
        design && ((mesh && isHardwareDesign(workspace, design)) ||
                   (face && bendRegionAt(view->view3d.camera, design, face, x, y) > 0));
    if (!bendable) {
      design = nullptr;
      face = nullptr;
    }
  }
  const fold::HighlightEntry* shown = scene->hovers;
  // A list of several entries counts as different even if it starts with this item, and is
  // replaced. The mesh is not compared.
  const bool same = design ? shown && !shown->next && shown->design == design && shown->face == face : !shown;
  if (same) return false;
  fold::freeHighlightEntries(fold::displayServicesOf(scene), &scene->hovers);
  // These point into the list just freed, so they are reset before a new entry is appended.
  scene->hoverCurrent = scene->hoverLast = nullptr;
  scene->hoverIndex = 0;
  if (design) scene->hoverCurrent = scene->hoverLast = fold::appendHighlightEntry(&scene->hovers, design, face);
  scene->redrawRequested = 1;
  return true;
}

// The zone follows from the distance to the axis line, equal on both sides of it; a distance
// exactly on a limit belongs to the inner zone. Both limits are measured from the axis.
int curvedFaceZone(const fold::Face* face, const engine::Point2D& point) {
  if (!face || !face->curveData || !face->curveParams || !face->curved) return 0;
  const fold::FaceCurveData& curve = *face->curveData;
  engine::Point2D d = curve.axisDirection;
  const float length = engine::length(d);
  if (length > 0.0f) d = {d.x / length, d.y / length};
  // The cross product with the unit direction is the distance: axis point (0, 0), direction (0, 2)
  // and point (3, 7) give 3, which is zone 2 for limits 2 and 5. A zero direction gives 0 and so
  // zone 1.
  const float c = std::fabs((point.x - curve.axisPoint.x) * d.y - (point.y - curve.axisPoint.y) * d.x);
  const float first = face->curveParams->part1End;
  const float second = face->curveParams->part2End;
  if (first < kNoWidth || c <= first) return 1;
  if (second < kNoWidth || c <= second) return 2;
  return 3;
}

// Also true for a design that is not hidden. A hidden one needs the scene's showInvisible and must
// not be a shelf fixture.
bool isHiddenDesignDrawn(const fold::Scene3D& scene, const fold::SceneDesign* design) {
  if (!design) return false;
  if (!isHidden(design)) return true;
  if (!scene.showInvisible || fold::isShelfFixture(&scene, design)) return false;
  const bool ownSource = !design->sourceDesign || design->sourceDesign == design;
  const std::int16_t group = design->state[fold::kStateCopyGroup];
  // A design that is its own source gives way to any shown design of the same copy group; a copy
  // made from another design skips this test.
  if (ownSource && group > 0) {
    for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign)
      if (d != design && !isHidden(d) && d->state[fold::kStateCopyGroup] == group) return false;
  }
  return true;
}

}  // namespace render
