#include "fold/model/scene_design.h"

#include <algorithm>
#include <new>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/images/image_release.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_tree.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/part_faces.h"
#include "fold/model/record_lists.h"
#include "fold/model/weld_groups.h"

namespace fold {

namespace {

void freeImage(engine::ImageItem** slot) {
  if (*slot) engine::freeImageItemAndData(*slot);
  *slot = nullptr;
}

// The entries of a block in turn: the three arrays by number, the edge entry
// as array 3.
template <class Block>
auto& entryAt(Block& block, int array, int index) {
  switch (array) {
    case 0:
      return block.outside[size_t(index)];
    case 1:
      return block.inside[size_t(index)];
    case 2:
      return block.insidePairs[size_t(index)];
    default:
      return block.edge;
  }
}

// visit(array, index) for every entry whose text is in use by the block's
// counts (cut to the arrays' sizes).
template <class Visit>
void forEachEntryInUse(const PrintImageBlock& block, Visit&& visit) {
  const int outside = std::clamp<int>(block.outsideImageCount, 0, kMaxOutsideImages);
  const int inside = std::clamp<int>(block.insideImageCount, 0, kMaxInsideImages);
  for (int i = 0; i < outside; ++i) visit(0, i);
  for (int i = 0; i < inside; ++i) {
    visit(1, i);
    visit(2, i);
  }
  visit(3, 0);
}

// The sections a design gives up with itself, named by their records: a
// section's node can move when an entry beside it comes or goes, its record
// stays, and knows the section it is in.
using SectionRecords = std::vector<engine::SectionRecord*>;

void addRecord(SectionRecords& records, const engine::ItemTreeNode* section) {
  if (section && section->record) records.push_back(section->record);
}

// In mode 2 the print, back-print and outline sections of the faces (a copy
// gives up only its back print, the rest is its master's); in mode 1 the
// design's own section. Taken before anything is unlinked.
// A design taken out of the scene holds its section as a tree of its own.
bool isDetachedSection(const engine::ItemTreeNode* section) { return section && !section->parent; }

SectionRecords sectionsToRelease(const SceneDesign* design, int mode) {
  SectionRecords records;
  if (mode == kFreeFaceSections) {
    const bool ownMaster = isOwnMaster(design);
    for (const Face* face = design->faces; face; face = face->nextFace) {
      addRecord(records, ownMaster ? face->printSection : nullptr);
      addRecord(records, face->backPrintSection);
      addRecord(records, ownMaster ? face->outlineSection : nullptr);
    }
  } else if (mode == kFreeDesignSection && !isDetachedSection(design->section)) {
    addRecord(records, design->section);
  }
  return records;
}

// Finds each section again through its record, unlinks it from the section
// it is in and frees it with its content.
void releaseSections(const SectionRecords& records) {
  for (engine::SectionRecord* record : records) {
    engine::ItemTreeNode* node = nullptr;
    engine::forEachSectionEntry(record->parentSection, [&](engine::ItemTreeNode* section) {
      if (section->record == record) node = section;
      return node == nullptr;
    });
    if (!node) continue;
    engine::unlinkItemNode(node);
    engine::freeItemTree(&node);
  }
}

// Hole loops and inside items of every face, then the faces themselves.
void freeDesignFaces(SceneDesign* design) {
  const bool ownMaster = isOwnMaster(design);
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (ownMaster) {
      engine::freeLoopList(&face->holes);
    } else {
      face->holes = nullptr;
    }
  }
  for (Face* face = design->faces; face; face = face->nextFace) engine::freeItemList(&face->insideItems);
  freeFaceList(&design->faces);
}

void freeOneDesign(SceneDesign* design, int mode, const SectionRecords& sections) {
  freeFoldList(&design->folds);
  if (mode == kFreeFaceSections) releaseSections(sections);
  freeDesignFaces(design);
  if (mode == kFreeDesignSection) releaseSections(sections);
  freeFoldGroupList(&design->foldGroups);
  freeWeldGroups(design);
  freeClosureData(design);
  freeClosureRecords(&design->closures);
  freeClosureAnalysis(&design->closureAnalysis);
  freeBuffer(&design->fiveFoldClosure);
  freeBuffer(&design->bagClosure);
  freeBuffer(&design->gusset);
  freeFoldList(&design->hingeFolds);
  freeFoldList(&design->mateFolds);
  freeMateList(&design->mates);
  engine::freeChainList(design->outlineChains);
  design->outlineChains = nullptr;
  freeDesignPieces(design);
  freeBuffer(&design->outlineLinks);
  freeDesign3D(&design);
}

}  // namespace

SceneDesign* initDesign3D(void* memory) {
  auto* design = ::new (memory) SceneDesign();
  setMaterialColours(kDefaultBoardColour, &design->outsideMaterial);
  design->insideMaterial = design->outsideMaterial;
  return design;
}

SceneDesign* newDesign3D() {
  void* memory = ::operator new(sizeof(SceneDesign), std::nothrow);
  if (!memory) return nullptr;
  try {
    return initDesign3D(memory);
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
}

void freeDesign3D(SceneDesign** slot) {
  SceneDesign* design = *slot;
  if (!design) return;
  freePrintImages(design);
  freeImage(&design->corrugationImage);
  freeImage(&design->faceImage);
  freeImage(&design->regImage);
  freeImage(&design->tornEdgeImage);
  engine::freeItemList(&design->extraItems);
  engine::freeItemList(&design->longItems);
  engine::freeItemList(&design->edgeProfile);
  freeBuffer(&design->designText);
  design->~SceneDesign();
  ::operator delete(design);
  *slot = nullptr;
}

void freeDesignList(SceneDesign* first, int mode) {
  SceneDesign* design = first;
  // Every section to go is named before the first one goes.
  std::vector<SectionRecords> sections;
  for (const SceneDesign* d = design; d; d = d->nextDesign) sections.push_back(sectionsToRelease(d, mode));
  // Sections of designs taken out of the scene are trees of their own.
  std::vector<engine::ItemTreeNode*> detached;
  for (const SceneDesign* d = design; d; d = d->nextDesign) {
    const bool own = mode == kFreeDesignSection && isDetachedSection(d->section) &&
                     std::find(detached.begin(), detached.end(), d->section) == detached.end();
    detached.push_back(own ? d->section : nullptr);
  }
  for (size_t i = 0; design; ++i) {
    SceneDesign* next = design->nextDesign;
    freeOneDesign(design, mode, sections[i]);
    if (detached[i]) engine::freeItemTree(&detached[i]);
    design = next;
  }
}

void freeClosureData(SceneDesign* design) {
  if (!design || !design->closureData) return;
  freeBuffer(&design->closureData->buffer);
  freeBuffer(&design->closureData->marrickClosure);
  freeBuffer(&design->closureData);
}

SolidModel* getDesignModel(const SceneDesign* design) {
  if (!design) return nullptr;
  return design->overrideModel ? design->overrideModel : design->solidModel;
}

void copyPrintImages(const SceneDesign* from, SceneDesign* to) {
  if (!from || !to || from == to) return;
  freePrintImages(to);
  PrintImageBlock& block = to->printImages;
  block = from->printImages;
  // The copy holds texts of its own where they are in use and none elsewhere.
  for (auto* array : {&block.inside, &block.insidePairs})
    for (PrintImageEntry& entry : *array) entry.text = nullptr;
  for (PrintImageEntry& entry : block.outside) entry.text = nullptr;
  block.edge.text = nullptr;
  const PrintImageBlock& source = from->printImages;
  forEachEntryInUse(source, [&](int array, int index) {
    entryAt(block, array, index).text = engine::copyString(entryAt(source, array, index).text);
  });
}

void freePrintImages(SceneDesign* design) {
  if (!design) return;
  PrintImageBlock& block = design->printImages;
  forEachEntryInUse(block,
                    [&](int array, int index) { engine::freeString(&entryAt(block, array, index).text); });
}

void releaseFaceLoops(SceneDesign* design) {
  if (!design) return;
  for (Face* face = design->faces; face; face = face->nextFace) engine::freeLoopList(&face->holes);
}

bool isOwnMaster(const SceneDesign* design) {
  return design && (!design->masterDesign || design->masterDesign == design);
}

int32_t getFaceIndex(const SceneDesign* design, const Face* face) {
  if (!design || !face) return 0;
  int32_t number = 1;
  for (const Face* f = design->faces; f; f = f->nextFace, ++number)
    if (f == face) return number;
  return 0;
}

int32_t getFoldIndex(const SceneDesign* design, const Fold* fold) {
  if (!design || !fold) return 0;
  int32_t number = 1;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder, ++number)
    if (f == fold) return number;
  return 0;
}

namespace {

constexpr int kSourceFaceLimit = 10000;

}  // namespace

Face* sourceFaceOf(const SceneDesign* design, const Face* face) {
  if (!design || !face) return nullptr;
  const SceneDesign* source = design->sourceDesign ? design->sourceDesign : design;
  int seen = 0;
  for (Face* f = source->faces; f && seen < kSourceFaceLimit; f = f->nextFace, ++seen)
    if (f->outlineSection == face->outlineSection) return f;
  return nullptr;
}

}  // namespace fold
