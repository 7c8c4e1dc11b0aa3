/*
 * Takes apart the display records that a design shares with its copies, clearing the design list's
 * pointers to a record before freeing it. Reference counts on the nodes decide when a single
 * release frees; releasing a set of designs drops the counted references first, then collects what
 * is left. Functions that take a workspace look up the display services and the design list and
 * pass them to the workers. The list matters throughout: a copy's faces hold plain copies of the
 * source face's mesh pointer and node-list head, so a change at the source must be carried to each
 * copy.
 */
#include "fold/model/display_release.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "fold/model/display_node.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/model/texture_set.h"

namespace fold {

namespace {

using engine::kAngleTolerance;
constexpr float kPartEndTolerance = engine::kPointTolerance;

// A design with a null sourceDesign counts as its own source.
SceneDesign* sourceOf(SceneDesign* design) {
  return design->sourceDesign ? design->sourceDesign : design;
}

// The bound is inclusive, and angles are compared as plain numbers: two that differ by a full turn
// do not match.
bool withinAngle(float a, float b) {
  return std::fabs(a - b) <= kAngleTolerance;
}

// Takes the node out of the node lists of the designs (and their pointers).
void detachDesignNode(SceneDesign* designs, DesignDisplayNode* node) {
  for (SceneDesign* d = designs; d; d = d->nextDesign) {
    if (d->displayNode == node) d->displayNode = nullptr;
    // Walking the links rather than the nodes lets a head and a middle entry be unlinked alike.
    // The node's own next stays as it was, so another design's list that starts at the same node
    // can still be moved past it.
    for (DesignDisplayNode** slot = &d->displayNodes; *slot; slot = &(*slot)->next)
      if (*slot == node) {
        *slot = node->next;
        break;
      }
  }
}

// Gives the node to another design of the list that draws from it; none
// found, it names no design, so that no later match reads a design that
// may have gone.
void handOnDesignNode(SceneDesign* designs, SceneDesign* design, DesignDisplayNode* node) {
  // Another design owns the node, so its owner stays valid when this one lets go.
  if (node->design != design) return;
  node->design = nullptr;
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d != design && d->displayNode == node) {
      node->design = d;
      return;
    }
}

// releaseDesignDisplayNode through the display services given.
void releaseDesignNode(const DisplayReleaseServices& display, engine::EngineContext* workspace,
                       DesignDisplayNode* node, bool detach) {
  if (node->buffers)
    if (auto release = display.releaseDesignNodeBuffers) release(node);
  if (!detach) return;
  const Scene3D* scene = sceneOf(workspace);
  detachDesignNode(scene ? scene->designs : nullptr, node);
  // The source may lie outside the scene's list, so its own lists are cleared separately.
  if (node->sourceDesign) detachDesignNode(node->sourceDesign, node);
}

// Frees a node no design holds any more: every pointer and list entry of
// the designs goes first, then the record with the renderer's buffers.
void freeUnheldDesignNode(const DisplayReleaseServices& display, SceneDesign* designs, DesignDisplayNode* node) {
  detachDesignNode(designs, node);
  if (node->sourceDesign) detachDesignNode(node->sourceDesign, node);
  freeDesignDisplayNode(display, &node);
}

// Frees the mesh: every face and node of the designs lets go of it first.
void freeMesh(SceneDesign* designs, FaceTessellation* mesh) {
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    for (Face* f = d->faces; f; f = f->nextFace) {
      // The node a face draws from is checked apart from the list below, because that list need
      // not contain it.
      if (f->tessellation == mesh) f->tessellation = nullptr;
      if (f->displayNode && f->displayNode->tessellation == mesh) f->displayNode->tessellation = nullptr;
      for (FaceDisplayNode* n = f->displayNodes; n; n = n->next)
        if (n->tessellation == mesh) n->tessellation = nullptr;
    }
  freeFaceTessellation(&mesh);
}

void freeFaceMeshesIn(SceneDesign* designs, SceneDesign* design) {
  // Copies share their source's mesh. freeMesh clears it on all listed faces, so when a whole set
  // is processed the later copies find null here and the mesh is not freed twice.
  for (Face* f = design->faces; f; f = f->nextFace)
    if (FaceTessellation* mesh = f->tessellation) {
      freeMesh(designs, mesh);
      f->tessellation = nullptr;  // a design outside the list
    }
}

// Skips nulls and repeats: copies can leave the same node on several faces, and each entry
// collected is freed once.
void addOnce(std::vector<FaceDisplayNode*>& nodes, FaceDisplayNode* node) {
  if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(node);
}

// The two passes over a set of designs: every reference is dropped first,
// then what is left over is freed once, every pointer to it cleared before.
void freeDisplayDataOf(const DisplayReleaseServices& display, engine::EngineContext* workspace,
                       SceneDesign* designs, const std::vector<SceneDesign*>& set, bool freeMeshes) {
  for (SceneDesign* d : set) {
    // Meshes go while the nodes still hang on the faces, so that freeMesh can reach the nodes and
    // clear their mesh pointers too.
    if (freeMeshes) freeFaceMeshesIn(designs, d);
    // With three faces sharing a node counted 3, the first two releases lower it to 2 and 1, and
    // the third unlinks and frees it.
    for (Face* f = d->faces; f; f = f->nextFace) releaseFaceDisplayNode(display, designs, d, f);
    freeDesignDisplayData(display, designs, d, true);
  }

  // Nodes no face holds a counted reference to any more: those still on a
  // face and those left in a source face's list.
  std::vector<FaceDisplayNode*> nodes;
  for (SceneDesign* d : set)
    for (Face* f = d->faces; f; f = f->nextFace) {
      addOnce(nodes, f->displayNode);
      // Copies hold the heads of these same lists, so walking the source's is enough.
      if (sourceOf(d) == d)
        for (FaceDisplayNode* n = f->displayNodes; n; n = n->next) addOnce(nodes, n);
    }
  // All faces are cleared only after the whole collection is done, since the source's list heads
  // are needed to find the nodes.
  for (SceneDesign* d : set)
    for (Face* f = d->faces; f; f = f->nextFace) {
      f->displayNode = nullptr;
      f->displayNodes = nullptr;
    }
  for (FaceDisplayNode* node : nodes) freeFaceDisplayNode(display, &node);

  for (SceneDesign* d : set) {
    if (DesignDisplayNode* node = d->displayNode) {
      releaseDesignNode(display, workspace, node, true);
      detachDesignNode(designs, node);
      freeDesignDisplayNode(display, &node);
    }
    // The head moves on before the node is freed, so the loop does not read a freed next;
    // detaching then removes the node from the other designs that list it.
    while (DesignDisplayNode* node = d->displayNodes) {
      d->displayNodes = node->next;
      detachDesignNode(designs, node);
      freeDesignDisplayNode(display, &node);
    }
    // Here set names the texture set and hides the vector parameter. Clearing the pointer on the
    // other designs makes later rounds of the loop skip a set already freed.
    if (TextureSet* set = d->textures) {
      for (SceneDesign* other = designs; other; other = other->nextDesign)
        if (other->textures == set) other->textures = nullptr;
      d->textures = nullptr;
      freeTextureSet(display, &set);
    }
  }
}

// For a source A with copies B and C in the list, asking for any of the three gives all three. A
// design outside the list is appended, so the result is not empty.
std::vector<SceneDesign*> copiesOf(SceneDesign* designs, SceneDesign* design) {
  std::vector<SceneDesign*> set;
  SceneDesign* source = sourceOf(design);
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d == design || sourceOf(d) == source) set.push_back(d);
  if (std::find(set.begin(), set.end(), design) == set.end()) set.push_back(design);
  return set;
}

}  // namespace

// Callers walk the result through nextDesign, so the fallback covers the design and whatever is
// linked after it.
SceneDesign* designsOf(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* designs = scene ? scene->designs : nullptr;
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    if (d == design) return designs;
  return design;
}

// Faces are paired by outline section, not by position in the list; the first match wins.
Face* sameFaceOf(const SceneDesign* copy, const Face* face) {
  for (Face* f = copy->faces; f; f = f->nextFace)
    if (f->outlineSection == face->outlineSection) return f;
  return nullptr;
}

void shareFaceDisplayNode(SceneDesign* designs, SceneDesign* source, const Face* sourceFace) {
  // The source is passed as the exception too, since a source may name itself as its sourceDesign.
  // A copy without the matching face is skipped.
  forEachCopy(designs, source, source, [&](SceneDesign* copy) {
    if (Face* f = sameFaceOf(copy, sourceFace)) {
      f->tessellation = sourceFace->tessellation;
      f->displayNodes = sourceFace->displayNodes;
    }
  });
}

Face* findSourceFace(const SceneDesign* design, const Face* face) {
  if (!design || !design->sourceDesign) return nullptr;
  return sourceFaceOf(design, face);
}

FaceDisplayNode* releaseFaceDisplayNode(const DisplayReleaseServices& display, SceneDesign* designs,
                                        SceneDesign* design, Face* face) {
  FaceDisplayNode* node = face ? face->displayNode : nullptr;
  if (!node) return nullptr;
  face->displayNode = nullptr;
  if (--node->referenceCount > 0) return node;
  SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  Face* sourceFace = source == design ? face : findSourceFace(design, face);
  if (!sourceFace) {
    // The list that holds the node cannot be reached: the node stays on the
    // face (the release of the design's display data frees it).
    face->displayNode = node;
    return nullptr;
  }
  for (FaceDisplayNode** slot = &sourceFace->displayNodes; *slot; slot = &(*slot)->next) {
    if (*slot != node) continue;
    // Only a new head needs sharing. In a list A, B, C, removing A leaves the copies' heads
    // pointing at A until they are given B, while removing B changes just A's next, which the
    // copies see anyway.
    const bool head = slot == &sourceFace->displayNodes;
    *slot = node->next;
    if (head) shareFaceDisplayNode(designs, source, sourceFace);
    break;
  }
  // Reached whether or not the list contained the node.
  freeFaceDisplayNode(display, &node);
  return nullptr;
}

void freeFaceDisplayData(const DisplayReleaseServices& display, SceneDesign* designs, SceneDesign* design) {
  for (Face* f = design->faces; f; f = f->nextFace) releaseFaceDisplayNode(display, designs, design, f);
  // A copy only forgets the shared pointers; the mesh and the node list remain with the source
  // face.
  if (design->sourceDesign != design) {
    for (Face* f = design->faces; f; f = f->nextFace) {
      f->tessellation = nullptr;
      f->displayNodes = nullptr;
    }
    return;
  }
  for (Face* f = design->faces; f; f = f->nextFace) {
    if (f->displayNodes) continue;  // a copy still draws from it
    FaceTessellation* t = f->tessellation;
    // The copies let go of the mesh before it is freed; the local pointer keeps hold of it
    // meanwhile.
    forEachCopy(designs, design, design, [&](SceneDesign* copy) {
      if (Face* same = sameFaceOf(copy, f)) same->tessellation = nullptr;
    });
    freeFaceTessellation(&t);
    f->tessellation = nullptr;
  }
}

// Matching within tolerances does not carry over: part ends 0 and 0.004 match, as do 0.004 and
// 0.008, but 0 and 0.008 do not. With one pointer null the answer is false.
bool curveParamsEqual(const CurveParams* a, const CurveParams* b) {
  if (!a || !b) return !a && !b;
  return withinAngle(a->part1Angle, b->part1Angle) && withinAngle(a->part2Angle, b->part2Angle) &&
         withinAngle(a->part3Angle, b->part3Angle) && std::fabs(a->part1End - b->part1End) <= kPartEndTolerance &&
         std::fabs(a->part2End - b->part2End) <= kPartEndTolerance;
}

FaceDisplayNode* releaseFaceDisplayNode(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  if (!design || !face) return nullptr;
  return releaseFaceDisplayNode(displayServicesOf(workspace), designsOf(workspace, design), design, face);
}

void dropFaceDisplayNode(engine::EngineContext* workspace, SceneDesign* design, Face* face) {
  FaceDisplayNode* node = face ? face->displayNode : nullptr;
  if (!design || !node) return;
  SceneDesign* designs = designsOf(workspace, design);
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    for (Face* f = d->faces; f; f = f->nextFace)
      if (f != face && f->displayNode == node) f->displayNode = nullptr;
  // The other faces have let go without counting down, so the count is set to 1: the release below
  // lowers it to zero and goes on to unlink and free the node.
  node->referenceCount = 1;
  releaseFaceDisplayNode(displayServicesOf(workspace), designs, design, face);
}

void freeDesignDisplayData(const DisplayReleaseServices& display, SceneDesign* designs, SceneDesign* design,
                           bool withTextures) {
  if (!design) return;
  // Done before the node is looked at, so a design without a display node still releases its
  // textures.
  if (withTextures) releaseTextureSet(display, design->textures, true);
  DesignDisplayNode* node = design->displayNode;
  if (!node) return;
  design->displayNode = nullptr;
  // The guard keeps a count of zero from going below it; such a node is freed at once. A count of
  // 3 becomes 2, and the node is handed on instead.
  if (node->referenceCount > 0) --node->referenceCount;
  if (node->referenceCount > 0) {
    handOnDesignNode(designs, design, node);
    return;
  }
  freeUnheldDesignNode(display, designs, node);
}

void freeDesignDisplayData(engine::EngineContext* workspace, SceneDesign* design, bool withTextures) {
  if (design) freeDesignDisplayData(displayServicesOf(workspace), designsOf(workspace, design), design, withTextures);
}

void releaseDesignDisplayNode(engine::EngineContext* workspace, DesignDisplayNode* node, bool detach) {
  if (node) releaseDesignNode(displayServicesOf(workspace), workspace, node, detach);
}

void invalidateDesignDisplay(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  if (getDesignModel(design)) {
    if (auto release = displayServicesOf(workspace).freeModelDisplayList) release(workspace, design);
    // Returns even when no service is installed, so a solid model's face nodes and display node
    // are left alone here.
    return;
  }
  const DisplayReleaseServices& display = displayServicesOf(workspace);
  SceneDesign* designs = designsOf(workspace, design);
  for (Face* f = design->faces; f; f = f->nextFace) releaseFaceDisplayNode(display, designs, design, f);
  freeDesignDisplayData(display, designs, design, false);
}

void freeFaceMeshes(engine::EngineContext* workspace, SceneDesign* design) {
  if (design) freeFaceMeshesIn(designsOf(workspace, design), design);
}

void freeCopiesDisplayData(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  SceneDesign* designs = designsOf(workspace, design);
  freeDisplayDataOf(displayServicesOf(workspace), workspace, designs, copiesOf(designs, design), true);
}

void freeSceneDisplayData(engine::EngineContext* workspace, bool freeMeshes) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  releaseSceneDisplayData(scene, freeMeshes);
  // The scene-wide objects go last, after the designs' own records have been released through the
  // same services.
  if (auto release = displayServicesOf(scene).freeSceneObjects) release(workspace);
}

void releaseSceneDisplayData(Scene3D* scene, bool freeMeshes) {
  if (!scene) return;
  std::vector<SceneDesign*> all;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) all.push_back(d);
  // Only the scene is known here, so the services come from it and no workspace is passed on.
  freeDisplayDataOf(displayServicesOf(scene), nullptr, scene->designs, all, freeMeshes);
}

}  // namespace fold
