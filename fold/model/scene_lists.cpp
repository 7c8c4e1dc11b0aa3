#include "fold/model/scene_lists.h"

#include "fold/model/display_services.h"
#include "platform/strings.h"

namespace fold {

namespace {

FreeList<DesignLink, &DesignLink::next>& links() {
  static FreeList<DesignLink, &DesignLink::next> list;
  return list;
}

FreeList<FaceAnchor, &FaceAnchor::next>& anchors() {
  static FreeList<FaceAnchor, &FaceAnchor::next> list;
  return list;
}

FreeList<Dimension3D, &Dimension3D::next>& dimensions() {
  static FreeList<Dimension3D, &Dimension3D::next> list;
  return list;
}

template <class T, T* T::*Link>
void releaseList(FreeList<T, Link>& list, T** slot) {
  T* record = *slot;
  *slot = nullptr;
  while (record) {
    T* next = record->*Link;
    list.release(record);
    record = next;
  }
}

}  // namespace

DesignGroup* newDesignGroup() {
  return newBlock<DesignGroup>();
}

void freeDesignGroupList(DesignGroup** slot) {
  while (DesignGroup* group = *slot) {
    *slot = group->next;
    freeBuffer(&group);
  }
}

const FreeList<DesignLink, &DesignLink::next>& designLinkFreeList() {
  return links();
}
const FreeList<FaceAnchor, &FaceAnchor::next>& faceAnchorFreeList() {
  return anchors();
}
const FreeList<Dimension3D, &Dimension3D::next>& dimensionFreeList() {
  return dimensions();
}

DesignLink* newDesignLink() {
  return links().take();
}
FaceAnchor* newFaceAnchor() {
  return anchors().take();
}
Dimension3D* newDimension3D() {
  return dimensions().take();
}

void freeDesignLink(DesignLink** slot) {
  links().release(*slot);
  *slot = nullptr;
}

void freeFaceAnchor(FaceAnchor** slot) {
  anchors().release(*slot);
  *slot = nullptr;
}

void freeDesignLinkList(DesignLink** slot) {
  releaseList(links(), slot);
}
void freeFaceAnchorList(FaceAnchor** slot) {
  releaseList(anchors(), slot);
}
void freeDimensionList(const DisplayReleaseServices& display, Dimension3D** slot) {
  if (auto release = display.releaseDimensionBuffers)
    for (Dimension3D* d = *slot; d; d = d->next)
      if (d->buffers) release(d);
  releaseList(dimensions(), slot);
}

Dimension3D* copyDimension3D(const Dimension3D& source) {
  Dimension3D* copy = newDimension3D();
  copy->number = source.number;
  copy->anchors = source.anchors;
  copy->referencePoints = source.referencePoints;
  copy->secondDirection = source.secondDirection;
  copy->useStoredDirection = source.useStoredDirection;
  copy->offset = source.offset;
  copy->side = source.side;
  copy->cachedState = source.cachedState;
  copy->extensionEnds = source.extensionEnds;
  copy->measuredPoints = source.measuredPoints;
  copy->divisionFactor = source.divisionFactor;
  copy->textSize = source.textSize;
  copy->twoLine = source.twoLine;
  copy->dimensionType = source.dimensionType;
  copy->decimals = source.decimals;
  copy->styleWords = source.styleWords;
  copy->shown = source.shown;
  copy->formatLetter = source.formatLetter;
  copy->text = source.text;
  copy->length = source.length;
  copy->storedBytes = source.storedBytes;
  copy->hasTextAnchor = source.hasTextAnchor;
  copy->textAnchor = source.textAnchor;
  copy->textStyle = source.textStyle;
  copy->textWidth = source.textWidth;
  copy->arrowGaps = source.arrowGaps;
  return copy;
}

void setDimensionText(Dimension3D* dimension, const char* text) {
  dimension->text.fill('\0');
  platform::truncateUtf8(dimension->text.data(), text ? text : "", dimension->text.size());
}

}  // namespace fold
