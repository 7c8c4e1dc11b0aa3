/*
 * Lets go of shared, reference-counted display records: face nodes, design nodes, meshes, texture
 * sets and the scene's hardware items. The workspace versions look up the scene's design list,
 * which is then walked to clear pointers to a record before it is freed. Releasing a group of
 * designs takes two passes, references first and leftovers second, because one record may be
 * reached from several designs. The bend and curved-face refresh releases nodes across the whole
 * scene before it builds them again. Renderer resources go through optional service callbacks,
 * each tested before it is called.
 */
#include "fold/mesh/display_release.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fold/hardware/bend_state.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"
#include "fold/scene/scene3d.h"

namespace fold {

namespace {

constexpr float kAngleTolerance = 0.00001f;
constexpr float kPartEndTolerance = 0.005f;
constexpr int16_t kCurvedHighlight = 2;

// The scene's design list; the design itself when the workspace has no scene
// or the scene does not list it.
SceneDesign* designsOf(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* designs = scene ? scene->designs : nullptr;
  // Membership is checked because callers walk the returned list to clear pointers, and a design
  // outside it would be missed. The fallback makes the design itself the head, so the walk covers
  // it and whatever follows through nextDesign.
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d == design) return designs;
  return design;
}

SceneDesign* sourceOf(SceneDesign* design) {
  return design->sourceDesign ? design->sourceDesign : design;
}

// The bound is inclusive, and a NaN angle matches nothing, so it counts as moved.
bool withinAngle(float a, float b) {
  return std::fabs(a - b) <= kAngleTolerance;
}

// The options the scene draws with, for nodes made again here.
FaceNodeOptions sceneNodeOptions(const Scene3D* scene) {
  FaceNodeOptions options;
  options.showThickness = scene && scene->thickMode != 0;
  options.highlight = kCurvedHighlight;
  return options;
}

// Takes the node out of the node lists of the designs (and their pointers).
void detachDesignNode(SceneDesign* designs, DesignDisplayNode* node) {
  for (SceneDesign* d = designs; d; d = d->nextDesign) {
    if (d->displayNode == node) d->displayNode = nullptr;
    for (DesignDisplayNode** slot = &d->displayNodes; *slot; slot = &(*slot)->next)
      if (*slot == node) {
        *slot = node->next;
        // Leaving the loop here is required: slot already holds the successor, and after removing
        // the last entry the loop's step would read through null.
        break;
      }
  }
}

// Gives the node to another design of the list that draws from it; none
// found, it names no design, so that no later match reads a design that
// may have gone.
void handOnDesignNode(SceneDesign* designs, SceneDesign* design, DesignDisplayNode* node) {
  if (node->design != design) return;
  node->design = nullptr;
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d != design && d->displayNode == node) {
      node->design = d;
      return;
    }
}

// Frees a node no design holds any more: every pointer and list entry of
// the designs goes first, then the record with the renderer's buffers.
void freeUnheldDesignNode(SceneDesign* designs, DesignDisplayNode* node) {
  detachDesignNode(designs, node);
  // The source may stand outside the given list and would then keep the entry, so a second walk
  // starts at the source. It must precede the free, while the node can still name its source.
  if (node->sourceDesign) detachDesignNode(node->sourceDesign, node);
  freeDesignDisplayNode(&node);
}

// Frees the mesh: every face and node of the designs lets go of it first.
void freeMesh(SceneDesign* designs, FaceTessellation* mesh) {
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    for (Face* f = d->faces; f; f = f->nextFace) {
      // A mesh is reachable from the face, from its current node and from nodes listed on it. The
      // current node is checked separately because a copy's face refers to a node listed on the
      // source's face.
      if (f->tessellation == mesh) f->tessellation = nullptr;
      if (f->displayNode && f->displayNode->tessellation == mesh) f->displayNode->tessellation = nullptr;
      for (FaceDisplayNode* n = f->displayNodes; n; n = n->next)
        if (n->tessellation == mesh) n->tessellation = nullptr;
    }
  freeFaceTessellation(&mesh);
}

void freeFaceMeshesIn(SceneDesign* designs, SceneDesign* design) {
  for (Face* f = design->faces; f; f = f->nextFace)
    if (FaceTessellation* mesh = f->tessellation) {
      // This also clears the mesh from copies sharing it, so they do not offer it for a second
      // free when their turn comes.
      freeMesh(designs, mesh);
      f->tessellation = nullptr;  // a design outside the list
    }
}

// A node can turn up as the current node of several faces and again in a list; collecting it once
// keeps it from being freed twice.
void addOnce(std::vector<FaceDisplayNode*>& nodes, FaceDisplayNode* node) {
  if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
}

// The two passes over a set of designs: every reference is dropped first,
// then what is left over is freed once, every pointer to it cleared before.
void freeDisplayDataOf(engine::EngineContext* workspace, SceneDesign* designs,
                       const std::vector<SceneDesign*>& set, bool freeMeshes) {
  for (SceneDesign* d : set) {
    if (freeMeshes) freeFaceMeshesIn(designs, d);
    for (Face* f = d->faces; f; f = f->nextFace) releaseFaceDisplayNode(designs, d, f);
    freeDesignDisplayData(designs, d, true);
  }

  // Nodes no face holds a counted reference to any more: those still on a
  // face and those left in a source face's list.
  std::vector<FaceDisplayNode*> nodes;
  for (SceneDesign* d : set)
    for (Face* f = d->faces; f; f = f->nextFace) {
      addOnce(nodes, f->displayNode);
      if (sourceOf(d) == d)
        for (FaceDisplayNode* n = f->displayNodes; n; n = n->next) addOnce(nodes, n);
    }
  for (SceneDesign* d : set)
    for (Face* f = d->faces; f; f = f->nextFace) {
      // Pointers are cleared only after all nodes are collected, since the lists hang from these
      // heads.
      f->displayNode = nullptr;
      f->displayNodes = nullptr;
    }
  for (FaceDisplayNode* node : nodes) freeFaceDisplayNode(&node);

  for (SceneDesign* d : set) {
    if (DesignDisplayNode* node = d->displayNode) {
      releaseDesignDisplayNode(workspace, node, true);
      detachDesignNode(designs, node);
      freeDesignDisplayNode(&node);
    }
    while (DesignDisplayNode* node = d->displayNodes) {
      // The head moves on before the detach, so the loop advances even when the design is not in
      // the list that detachDesignNode walks.
      d->displayNodes = node->next;
      detachDesignNode(designs, node);
      freeDesignDisplayNode(&node);
    }
    if (TextureSet* set = d->textures) {
      // Copies share the set by pointer. Clearing it throughout the list means a later copy in
      // this loop finds null and does not free it again.
      for (SceneDesign* other = designs; other; other = other->nextDesign)
        if (other->textures == set) other->textures = nullptr;
      d->textures = nullptr;
      freeTextureSet(&set);
    }
  }
}

std::vector<SceneDesign*> copiesOf(SceneDesign* designs, SceneDesign* design) {
  std::vector<SceneDesign*> set;
  SceneDesign* source = sourceOf(design);
  // A source resolves to itself, so it matches along with its copies: for source S with copies A
  // and B, asking about A collects all three.
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d == design || sourceOf(d) == source) set.push_back(d);
  if (std::find(set.begin(), set.end(), design) == set.end()) set.push_back(design);
  return set;
}

// Empties the scene's hardware list, the renderer's buffers with it.
void emptyHardwareList(Scene3D* scene) {
  while (HardwareItem* item = scene->hardwareItems) {
    // The next link is read while the item still exists, and the list has let go of it before the
    // free.
    scene->hardwareItems = item->next;
    freeHardwareItem(&item);
  }
}

void releaseCurvedNodes(SceneDesign* designs, SceneDesign* design) {
  for (Face* f = design->faces; f; f = f->nextFace)
    if (f->curved) releaseFaceDisplayNode(designs, design, f);
}

}  // namespace

bool curveParamsEqual(const CurveParams* a, const CurveParams* b) {
  if (!a || !b) return !a && !b;
  // One value out of range makes the sets differ: part ends 0.004 apart still match, 0.006 apart
  // do not.
  return withinAngle(a->part1Angle, b->part1Angle) && withinAngle(a->part2Angle, b->part2Angle) &&
         withinAngle(a->part3Angle, b->part3Angle) && std::fabs(a->part1End - b->part1End) <= kPartEndTolerance &&
         std::fabs(a->part2End - b->part2End) <= kPartEndTolerance;
}

FaceDisplayNode* releaseFaceDisplayNode(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (!design || !face) return nullptr;
  return releaseFaceDisplayNode(designsOf(workspace, design), design, face);
}

void dropFaceDisplayNode(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  FaceDisplayNode* node = face ? face->displayNode : nullptr;
  if (!design || !node) return;
  SceneDesign* designs = designsOf(workspace, design);
  // The face itself is passed over so that the release below still finds the node through it.
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    for (Face* f = d->faces; f; f = f->nextFace)
      if (f != face && f->displayNode == node) f->displayNode = nullptr;
  // The other holders' pointers are gone, so their references must go too; otherwise the release
  // could leave the node alive with nobody pointing to it.
  node->referenceCount = 1;
  releaseFaceDisplayNode(designs, design, face);
}

void freeDesignDisplayData(SceneDesign* designs, SceneDesign* design, bool withTextures) {
  if (!design) return;
  if (withTextures) releaseTextureSet(design->textures, true);
  DesignDisplayNode* node = design->displayNode;
  if (!node) return;
  design->displayNode = nullptr;
  // The guard keeps a zero count from going negative. With three holders the count goes from 3 to
  // 2 and the node stays; with one it goes from 1 to 0 and the node is freed.
  if (node->referenceCount > 0) --node->referenceCount;
  if (node->referenceCount > 0) {
    handOnDesignNode(designs, design, node);
    return;
  }
  freeUnheldDesignNode(designs, node);
}

void freeDesignDisplayData(engine::EngineContext* workspace, SceneDesign* design, bool withTextures) {
  if (design) freeDesignDisplayData(designsOf(workspace, design), design, withTextures);
}

void releaseDesignDisplayNode(engine::EngineContext* workspace, DesignDisplayNode* node, bool detach) {
  if (!node) return;
  if (node->buffers)
    if (auto release = displayReleaseServices().releaseDesignNodeBuffers) release(node);
  if (!detach) return;
  Scene3D* scene = sceneOf(workspace);
  detachDesignNode(scene ? scene->designs : nullptr, node);
  if (node->sourceDesign) detachDesignNode(node->sourceDesign, node);
}

int32_t releaseStaleCopyNodes(engine::EngineContext* workspace, SceneDesign* firstDesign, SceneDesign* source) {
  if (!source) return 0;
  SceneDesign* designs = designsOf(workspace, firstDesign ? firstDesign : source);
  int32_t released = 0;
  for (SceneDesign* copy = firstDesign; copy; copy = copy->nextDesign) {
    if (copy == source || copy->sourceDesign != source) continue;
    for (Face* f = copy->faces; f; f = f->nextFace) {
      FaceDisplayNode* node = f->displayNode;
      const FaceTessellation* mesh = f->tessellation;
      if (!node || !mesh) continue;
      // Fewer captured angles than folds means stale outright, which also keeps the loop from
      // reading past foldAngles. With 2 angles against 3 folds the loop body is not entered.
      bool stale = node->angleCount < mesh->foldCount;
      for (int i = 0; !stale && i < mesh->foldCount; ++i) {
        Fold* fold = mapFaceFold(*mesh, copy, i);
        if (!fold) {
          stale = true;
        } else if (!withinAngle(node->foldAngles[i], fold->angle)) {
          if (fold->face1) fold->face1->recompute = 1;
          if (fold->face2) fold->face2->recompute = 1;
          stale = true;
        }
      }
      // Tested even when a fold has already made the node stale, because the face's recompute mark
      // has to be set as well.
      if (f->curved && !curveParamsEqual(node->curveCopy, f->curveParams)) {
        f->recompute = 1;
        stale = true;
      }
      if (!stale) continue;
      releaseFaceDisplayNode(designs, copy, f);
      ++released;
    }
  }
  return released;
}

void refreshBendDisplay(engine::EngineContext* workspace, bool releaseCurved, bool buildBuffers) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  emptyHardwareList(scene);
  const bool curvedOn = releaseCurved && scene->curvedFaceDisplay != 0;
  // The list was emptied above, so the tail starts at its head; appending through it keeps the
  // hardware items in the order of the scene's designs.
  HardwareItem** tail = &scene->hardwareItems;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (isHardwareModelKind(workspace, d, nullptr)) {
      HardwareItem* item = newHardwareItem();
      item->design = d;
      *tail = item;
      tail = &item->next;
      if (buildBuffers)
        if (auto build = displayReleaseServices().makeBendVertexBuffer) build(workspace, item);
    } else if (curvedOn) {
      releaseCurvedNodes(scene->designs, d);
    }
  }
  // Rebuilding waits until the loop has released the curved nodes of all non-hardware designs,
  // since copies share nodes and an old one could still be held further down the list.
  if (curvedOn) refreshCurvedFaceNodes(scene->designs, true, sceneNodeOptions(scene));
}

void setCurvedFaceDisplay(engine::EngineContext* workspace, bool on) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  // Set before the refresh below, which reads this switch to decide whether curved nodes are built
  // again.
  scene->curvedFaceDisplay = on ? 1 : 0;
  // Every face holding a node lets go of its own reference, so that a node
  // shared by copies goes with its last holder and no copy keeps a freed one.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) releaseCurvedNodes(scene->designs, d);
  emptyHardwareList(scene);
  if (on) refreshBendDisplay(workspace, true, true);
}

void invalidateDesignDisplay(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  // A solid-model design stops here even when no release service is installed; its faces and nodes
  // are left alone.
  if (getDesignModel(design)) {
    if (auto release = displayReleaseServices().freeModelDisplayList) release(workspace, design);
    return;
  }
  SceneDesign* designs = designsOf(workspace, design);
  for (Face* f = design->faces; f; f = f->nextFace) releaseFaceDisplayNode(designs, design, f);
  freeDesignDisplayData(designs, design, false);
}

void freeFaceMeshes(engine::EngineContext* workspace, SceneDesign* design) {
  if (design) freeFaceMeshesIn(designsOf(workspace, design), design);
}

void freeCopiesDisplayData(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  SceneDesign* designs = designsOf(workspace, design);
  freeDisplayDataOf(workspace, designs, copiesOf(designs, design), true);
}

void freeSceneDisplayData(engine::EngineContext* workspace, bool freeMeshes) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  releaseSceneDisplayData(scene, freeMeshes);
  if (auto release = displayReleaseServices().freeSceneObjects) release(workspace);
}

void releaseSceneDisplayData(Scene3D* scene, bool freeMeshes) {
  if (!scene) return;
  std::vector<SceneDesign*> all;
  // Passing all designs as one group drops every design's references before any leftover is freed,
  // whichever designs share a record.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) all.push_back(d);
  freeDisplayDataOf(nullptr, scene->designs, all, freeMeshes);
}

}  // namespace fold
