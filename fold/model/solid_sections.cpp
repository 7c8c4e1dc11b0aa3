/*
 * Hands out and takes back the cross-section and label records of solid models, with one free list
 * for each type. A section's outline, marker lines and face tree are freed before its record is
 * released, whereas a label is released without freeing anything it refers to.
 */
#include "fold/model/solid_sections.h"

#include "engine/geometry/item_list.h"
#include "engine/sections/section_tree.h"

namespace fold {

namespace {

FreeList<SolidSection, &SolidSection::next>& sections() {
  static FreeList<SolidSection, &SolidSection::next> list;
  return list;
}

FreeList<SolidLabel, &SolidLabel::next>& labels() {
  static FreeList<SolidLabel, &SolidLabel::next> list;
  return list;
}

}  // namespace

SolidSection* newSolidSection() { return sections().take(); }
SolidLabel* newSolidLabel() { return labels().take(); }

void freeSolidSections(SolidSection** slot) {
  if (!slot) return;
  // The caller's slot is emptied before the walk, so it does not point at records already being
  // released.
  SolidSection* section = *slot;
  *slot = nullptr;
  while (section) {
    SolidSection* next = section->next;
    engine::freeItemList(&section->outline);
    engine::freeItemList(&section->markerLines);
    engine::freeItemTree(&section->faceTree);
    sections().release(section);
    section = next;
  }
}

void freeSolidLabel(SolidLabel** slot) {
  if (!slot || !*slot) return;
  labels().release(*slot);
  *slot = nullptr;
}

void freeSolidLabels(SolidLabel** slot) {
  if (!slot) return;
  SolidLabel* label = *slot;
  *slot = nullptr;
  while (label) {
    // Read first, because next also serves as the free-list link and freeSolidLabel clears the
    // local pointer.
    SolidLabel* next = label->next;
    freeSolidLabel(&label);
    label = next;
  }
}

const FreeList<SolidSection, &SolidSection::next>& solidSectionFreeList() { return sections(); }
const FreeList<SolidLabel, &SolidLabel::next>& solidLabelFreeList() { return labels(); }

}  // namespace fold
