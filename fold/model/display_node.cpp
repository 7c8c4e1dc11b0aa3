/*
 * Hands out the display records and takes them back, keeping one free list for each of the four
 * record types. The free functions accept a null or empty slot, release what the record owns,
 * return it to its list and clear the caller's pointer. They do not look at reference counts, so a
 * shared node may be freed only once nothing draws from it. The next link also serves the free
 * list, so code walking a chain must read it before freeing the record.
 */
#include "fold/model/display_node.h"

#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "fold/model/display_services.h"

namespace fold {

namespace {

// The list is a function-local static, built on first use, so it is ready even for a call made
// during static initialisation elsewhere.
FreeList<FaceTessellation, &FaceTessellation::next>& tessellations() {
  static FreeList<FaceTessellation, &FaceTessellation::next> list;
  return list;
}

FreeList<FaceDisplayNode, &FaceDisplayNode::next>& faceNodes() {
  static FreeList<FaceDisplayNode, &FaceDisplayNode::next> list;
  return list;
}

FreeList<DesignDisplayNode, &DesignDisplayNode::next>& designNodes() {
  static FreeList<DesignDisplayNode, &DesignDisplayNode::next> list;
  return list;
}

FreeList<HardwareItem, &HardwareItem::next>& hardwareItems() {
  static FreeList<HardwareItem, &HardwareItem::next> list;
  return list;
}

}  // namespace

FaceTessellation* newFaceTessellation() {
  return tessellations().take();
}
FaceDisplayNode* newFaceDisplayNode() {
  return faceNodes().take();
}
DesignDisplayNode* newDesignDisplayNode() {
  return designNodes().take();
}
HardwareItem* newHardwareItem() {
  return hardwareItems().take();
}

const FreeList<FaceTessellation, &FaceTessellation::next>& faceTessellationFreeList() {
  return tessellations();
}
const FreeList<FaceDisplayNode, &FaceDisplayNode::next>& faceDisplayNodeFreeList() {
  return faceNodes();
}
const FreeList<DesignDisplayNode, &DesignDisplayNode::next>& designDisplayNodeFreeList() {
  return designNodes();
}

void freeSideWallTables(SideWallTables** slot) {
  SideWallTables* tables = slot ? *slot : nullptr;
  if (!tables) return;
  freeBuffer(&tables->edgeKinds);
  freeBuffer(&tables->vertexPoints);
  freeBuffer(&tables->vertexSeconds);
  freeBuffer(&tables->edgeVertices);
  // The tables are a plain allocator block with no free list, and go last because the array
  // pointers are read from them.
  freeBuffer(slot);
}

void freeFaceTessellation(FaceTessellation** slot) {
  FaceTessellation* t = slot ? *slot : nullptr;
  if (!t) return;
  freeSideWallTables(&t->sideWalls);
  freeBuffer(&t->points);
  freeBuffer(&t->triangles);
  freeBuffer(&t->indices);
  freeBuffer(&t->primitives);
  freeBuffer(&t->bendLines);
  freeBuffer(&t->faceRecords);
  freeBuffer(&t->holeRecords);
  freeBuffer(&t->vertexMap);
  // Frees only the array of pointers; the folds themselves belong to the owner design.
  freeBuffer(&t->folds);
  freeBuffer(&t->edgeSegments);
  engine::freeItemList(&t->outline);
  engine::freeItemList(&t->fitOutline);
  engine::freeLoopList(&t->stripLoops);
  engine::freeLoopList(&t->flatLoops);
  tessellations().release(t);
  *slot = nullptr;
}

void freeFaceDisplayNode(const DisplayReleaseServices& display, FaceDisplayNode** slot) {
  FaceDisplayNode* node = slot ? *slot : nullptr;
  if (!node) return;
  const bool textured = node->textures[0] || node->textures[1] || node->textures[2];
  // The renderer's callback runs before the node's arrays are freed, while it can still read the
  // whole node. A node without renderer handles skips it. The tessellation is shared with other
  // nodes and is left alone.
  if (node->displayList || node->edgeData || textured)
    if (auto release = display.releaseFaceNodeRecords) release(node);
  freeBuffer(&node->vertices);
  freeBuffer(&node->normals);
  freeBuffer(&node->foldAngles);
  freeBuffer(&node->foldProfiles);
  freeBuffer(&node->curveCopy);
  faceNodes().release(node);
  *slot = nullptr;
}

void freeDesignDisplayNode(const DisplayReleaseServices& display, DesignDisplayNode** slot) {
  if (!slot || !*slot) return;
  DesignDisplayNode* node = *slot;
  if (node->buffers)
    if (auto release = display.releaseDesignNodeBuffers) release(node);
  // Iterates over the addresses of the eight array fields, so freeBuffer works on the node's own
  // pointers rather than on copies.
  for (float** a : {&node->vertices, &node->normals, &node->secondVertices, &node->secondNormals,
                    &node->stripVertices, &node->stripNormals, &node->bandVertices, &node->bandNormals})
    freeBuffer(a);
  designNodes().release(*slot);
  *slot = nullptr;
}

void freeHardwareItem(const DisplayReleaseServices& display, HardwareItem** slot) {
  if (!slot || !*slot) return;
  if ((*slot)->buffers)
    if (auto release = display.releaseHardwareBuffers) release(*slot);
  // Only the entry is released; the design and face it points to are not touched.
  hardwareItems().release(*slot);
  *slot = nullptr;
}

}  // namespace fold
