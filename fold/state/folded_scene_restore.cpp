// The scene of a workspace a 3D file was read into, restored and settled.
#include "fold/state/folded_scene_restore.h"

#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/sections/section_tree.h"
#include "fold/creases/fold_order.h"
#include "fold/designs/scene_clearing.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/fold_sections.h"
#include "fold/state/fold_state_restore.h"
#include "fold/state/folded_state_restore.h"

namespace fold {
namespace {

// The 1-based position of the design in the scene's list; 0 when absent.
int32_t positionOf(const Scene3D* scene, const SceneDesign* design) {
  int32_t n = 1;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign, ++n)
    if (d == design) return n;
  return 0;
}

// The master at the end of the links from `design` (a design that is its
// own master); null when the links leave the scene or run in a ring.
SceneDesign* rootMaster(const Scene3D* scene, SceneDesign* design) {
  SceneDesign* m = design;
  const int32_t designs = countSceneDesigns(scene);
  // With N designs in the scene, a chain without repeats meets at most N of them, so the N + 1
  // looks allowed here reach its end, and a ring runs out of steps and gives null.
  for (int32_t steps = 0; m && steps <= designs; ++steps) {
    // The link is compared by address against the scene's list before it is read, so a pointer to
    // a design outside the scene is not followed.
    if (positionOf(scene, m) == 0) return nullptr;
    if (isOwnMaster(m)) return m;
    m = m->masterDesign;
  }
  return nullptr;
}

}  // namespace

// Links are rewritten in list order, so later designs see the masters already settled. If designs
// 1 and 2 name each other, design 1 finds no root and becomes its own master; design 2 then finds
// design 1 as a true master and gets masterNumber 1.
void settleMasterDesigns(engine::EngineContext* workspace) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  int32_t n = 1;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign, ++n) {
    // Designs without faces or with a solid model keep their links and numbers but still count as
    // positions.
    if (!d->faces || d->solidModel) continue;
    SceneDesign* m = d->masterDesign;
    if (m == d) {
      d->masterNumber = n;
      continue;
    }
    SceneDesign* root = m && positionOf(scene, m) != 0 ? rootMaster(scene, m) : nullptr;
    if (m && root == m) {  // a copy of a master of the scene
      d->masterNumber = positionOf(scene, m);
      continue;
    }
    if (root && root != d) {
      d->masterDesign = root;
      d->masterNumber = positionOf(scene, root);
    } else {
      d->masterDesign = d;
      d->masterNumber = n;
    }
  }
}

namespace {

bool frameIsZero(const engine::Frame3D& frame) {
  // Exact comparison is enough, since makeFaces gives new faces an all-zero frame. The twelve
  // values are the rotation's nine and the translation's three.
  for (int i = 0; i < 12; ++i)
    if (engine::frameValue(frame, i) != 0.0f) return false;
  return true;
}

// Each item ends where the next starts, and the last where the first does.
bool outlineIsClosed(const engine::Item* outline) {
  if (!outline) return false;
  for (const engine::Item* item = outline; item; item = item->next) {
    // With a single item, next is the item itself, so its own end is measured against its own
    // start.
    const engine::Item* next = item->next ? item->next : outline;
    engine::Point2D start, end, nextStart, nextEnd;
    // A join is passed over when either of its items has no end points, and the other joins
    // decide.
    if (!engine::itemEndPoints(item, &start, &end) || !engine::itemEndPoints(next, &nextStart, &nextEnd))
      continue;
    if (engine::hypotLength(nextStart - end) > kDisplayOutlineGap) return false;
  }
  return true;
}

}  // namespace

void prepareMasterFaces(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    // A design without a master counts as one here, because this can run before
    // settleMasterDesigns has filled in the links.
    if (design->solidModel || (design->masterDesign && design->masterDesign != design)) continue;
    for (Face* face = design->faces; face; face = face->nextFace) {
      if (frameIsZero(face->frame)) engine::setIdentity3D(&face->frame);
      // An existing display outline is kept, so running this again makes no second copy.
      if (!face->displayOutline && outlineIsClosed(face->outline))
        face->displayOutline = engine::copyItemList(face->outline);
    }
  }
}

void bindFaceSectionsOfDesigns(engine::EngineContext* workspace, SceneDesign* first) {
  for (SceneDesign* d = first; d; d = d->nextDesign) {
    // The design's section comes first because the face sections lie under it.
    if (!d->section) bindDesignSection(workspace, d);
    rebindFaceSections(workspace, d);
  }
}

void finishFoldedScene(engine::EngineContext* workspace) {
  if (!workspace || !sceneOf(workspace)) return;
  settleCopyVisibility(workspace);
  countSourceWorkspaces(workspace);
}

SceneDesign* restoreFoldedScene(engine::EngineContext* workspace, Scene3D* scene, engine::EngineView* view,
                                engine::EngineStatus& status) {
  if (!workspace || !scene || sceneOf(workspace) != scene) return nullptr;
  if (workspace->root) {
    engine::ItemTreeNode* paste = childNamed(workspace->root, "PASTE");
    if (paste && paste != workspace->root) engine::deleteItemByNumber(workspace->root, paste->firstNumber);
  }
  // Passing the workspace as both target and source selects the same-workspace path of
  // loadFoldedState, which also restores mates and dimensions.
  SceneDesign* first = restoreFoldedDesigns(workspace, workspace, false, view, status);
  if (first) {
    settleMasterDesigns(workspace);
    // Binding starts at the scene's first design, not the first restored one, because settling may
    // have changed masters anywhere in the list.
    bindFaceSectionsOfDesigns(workspace, scene->designs);
  }
  numberSceneFolds(workspace);
  finishFoldedScene(workspace);
  return first;
}

}  // namespace fold
