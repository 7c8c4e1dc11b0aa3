#include "fold/model/display_node.h"

#include "engine/geometry/item_list.h"

namespace fold {

namespace {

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

void freeFaceTessellation(FaceTessellation** slot) {
  FaceTessellation* t = slot ? *slot : nullptr;
  if (!t) return;
  freeBuffer(&t->points);
  freeBuffer(&t->triangles);
  freeBuffer(&t->indices);
  freeBuffer(&t->primitives);
  freeBuffer(&t->bendLines);
  freeBuffer(&t->folds);
  freeBuffer(&t->edgeSegments);
  engine::freeItemList(&t->outline);
  tessellations().release(t);
  *slot = nullptr;
}

void freeFaceDisplayNode(FaceDisplayNode** slot) {
  FaceDisplayNode* node = slot ? *slot : nullptr;
  if (!node) return;
  freeBuffer(&node->vertices);
  freeBuffer(&node->normals);
  freeBuffer(&node->foldAngles);
  freeBuffer(&node->curveCopy);
  faceNodes().release(node);
  *slot = nullptr;
}

void freeDesignDisplayNode(DesignDisplayNode** slot) {
  if (!slot || !*slot) return;
  DesignDisplayNode* node = *slot;
  for (float** a : {&node->vertices, &node->normals, &node->secondVertices, &node->secondNormals,
                    &node->stripVertices, &node->stripNormals, &node->bandVertices, &node->bandNormals})
    freeBuffer(a);
  designNodes().release(*slot);
  *slot = nullptr;
}

void freeHardwareItem(HardwareItem** slot) {
  if (!slot || !*slot) return;
  hardwareItems().release(*slot);
  *slot = nullptr;
}

}  // namespace fold
