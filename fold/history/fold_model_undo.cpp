/*
 * Saves, exchanges and shares the fold models of designs for undo, and moves whole designs between
 * the scene and a step. saveFoldModel copies the live records, replaceFoldModel moves saved ones
 * into the design and renews its copies, and exchangeFoldModels does both per entry, so that the
 * same call runs backwards next time. Afterwards transferFaceHoles compares the holes and lets the
 * 2D workspace follow. A master owns sections and hole loops, and its copies only point to them.
 * Links between records are carried over by position, so source and copied faces must stand in the
 * same order.
 */
#include "fold/history/fold_model_undo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/history/design_joins.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_sections.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr int16_t kFaceSectionStep = 10;
constexpr int16_t kOutsideSectionNumber = 100;
constexpr int16_t kInsideSectionNumber = 200;
constexpr int16_t kBoardSectionNumber = 5;
constexpr float kHoleBoxTolerance = 0.03f;

// Works on an empty list too. The entry's own next is kept, so it must be cleared before the call
// unless the rest of its list is to come along.
template <class T>
void appendTo(T** slot, T* entry) {
  while (*slot) slot = &(*slot)->next;
  *slot = entry;
}

char* copyTextOf(const std::string& text) { return copyText(text.c_str()); }

const SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : design;
}

Face* copyFace(const Face* source) {
  Face* face = newFace();
  face->outlineSection = source->outlineSection ? engine::copyItemTree(source->outlineSection) : nullptr;
  face->printSection = source->printSection ? engine::copyItemTree(source->printSection) : nullptr;
  face->backPrintSection = source->backPrintSection ? engine::copyItemTree(source->backPrintSection) : nullptr;
  face->insideSection = source->insideSection ? engine::copyItemTree(source->insideSection) : nullptr;
  // The outline is collected from the copied section and not taken from the source, so it does not
  // refer to the source's tree.
  if (face->outlineSection) engine::collectItemNodes(face->outlineSection, &face->outline);
  face->frame = source->frame;
  face->curveCount = source->curveCount;
  face->bendFlag = source->bendFlag;
  if (source->curveParams) {
    ensureCurveParams(face);
    *face->curveParams = *source->curveParams;
  }
  face->innerItems = engine::copyItemList(source->innerItems);
  return face;
}

// The caller fills in design, nextFold and nextInOrder. The new face list must already be complete
// and in the order of sourceFaces.
Fold* copyFold(const Fold* source, const Face* sourceFaces, Face* faces) {
  Fold* fold = newFold();
  fold->angle = source->angle;
  fold->valueF = source->valueF;
  fold->valueS = source->valueS;
  fold->layerOffset = source->layerOffset;
  fold->layerDepth = source->layerDepth;
  fold->broken = source->broken;
  fold->kind = source->kind;
  fold->start = source->start;
  fold->end = source->end;
  fold->middle = source->middle;
  fold->direction = source->direction;
  fold->sourceNumber = source->sourceNumber;
  fold->reversed = source->reversed;
  fold->hingeFace1Number = source->hingeFace1Number;
  fold->hingeFace2Number = source->hingeFace2Number;
  fold->lineItems = engine::copyItemList(source->lineItems);
  fold->splitItems = engine::copyItemList(source->splitItems);
  fold->creaseCopy = engine::copyItemListPtr(source->creaseCopy.get());
  // Turns a pointer into the source list into one into the new list by position: the third source
  // face becomes the third new face. A null link or a face outside the source list gives null.
  auto sameNumbered = [&](const Face* face) -> Face* {
    int n = 1;
    for (const Face* f = sourceFaces; f; f = f->nextFace, ++n)
      if (f == face) return getNthFace(faces, n);
    return nullptr;
  };
  fold->face1 = sameNumbered(source->face1);
  fold->face2 = sameNumbered(source->face2);
  fold->nearFace = sameNumbered(source->nearFace);
  fold->farFace = sameNumbered(source->farFace);
  fold->name = copyText(source->name);
  return fold;
}

// The fold list in the order the design folds (its folding order when it
// has one).
std::vector<const Fold*> foldsInOrder(const Fold* first, bool order) {
  std::vector<const Fold*> folds;
  for (const Fold* f = first; f; f = order ? f->nextInOrder : f->nextFold) folds.push_back(f);
  return folds;
}

bool isSameMaster(const SceneDesign* a, const SceneDesign* b) { return masterOf(a) == masterOf(b); }

void designSectionName(char (&name)[16], const char* format, int number) {
  std::snprintf(name, sizeof name, format, number);
}

// The design's "FACE%d" sections made again from its faces, each holding
// its face's outline ("OUTSIDE") and inside ("INSIDE") sections.
void makeFaceSections(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design->section) return;
  int n = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++n) {
    char name[16];
    designSectionName(name, "FACE%d", n);
    engine::ItemTreeNode* node = engine::newNamedSectionNode(name);
    engine::defineSection(node, name, static_cast<int16_t>(kFaceSectionStep * n), design->section);
    if (face->outlineSection) engine::defineSection(face->outlineSection, "OUTSIDE", kOutsideSectionNumber, node);
    if (face->insideSection) engine::defineSection(face->insideSection, "INSIDE", kInsideSectionNumber, node);
    face->faceSection = node;
    attachPrintSections(workspace, face);
  }
}

// Takes the design's "FACE%d" sections out of its section into its faces.
void detachFaceSections(engine::EngineContext* workspace, SceneDesign* design) {
  // The sections are found by face position, so this must run while the design still has the faces
  // they were made for. They are unlinked and not freed: the face holds its node until
  // freeDetachedFaces, and a face without one gets null.
  if (!design->section) return;
  int n = 1;
  for (Face* face = design->faces; face; face = face->nextFace, ++n) {
    char name[16];
    designSectionName(name, "FACE%d", n);
    engine::ItemTreeNode* node = engine::lookupSection(workspace, design->section, name);
    if (node) engine::unlinkItemNode(node);
    face->faceSection = node;
  }
}

// Frees faces whose "FACE%d" sections were taken out of the tree: the
// sections go with their content (the faces' outline, inside and print
// sections below them); sections still left in the faces alone are freed as well.
void freeDetachedFaces(Face** faces, bool ownMaster) {
  for (Face* face = *faces; face; face = face->nextFace) {
    if (face->faceSection) {
      // The outline and inside sections were filed below this node and go with it, so their
      // pointers are cleared before the frees below could release them a second time.
      engine::freeItemTree(&face->faceSection);
      face->outlineSection = nullptr;
      face->insideSection = nullptr;
      // Print sections filed in it went with it.
      if (face->printSection && face->printSection->parent) face->printSection = nullptr;
      if (face->backPrintSection && face->backPrintSection->parent) face->backPrintSection = nullptr;
    }
    if (ownMaster) {
      engine::freeItemTree(&face->outlineSection);
      engine::freeItemTree(&face->insideSection);
      engine::freeItemTree(&face->printSection);
      engine::freeItemTree(&face->backPrintSection);
      engine::freeLoopList(&face->holes);
    }
    // A copy's holes belong to its master and a master's have just been freed, so in neither case
    // may the pointer reach freeFaceList.
    face->holes = nullptr;
    face->outline = nullptr;
    engine::freeItemList(&face->insideItems);
  }
  freeFaceList(faces);
}

}  // namespace

void makeDesignFaceSections(engine::EngineContext* workspace, SceneDesign* design) {
  makeFaceSections(workspace, design);
}

// The copy takes the master's model: faces sharing the master's sections,
// outlines and hole loops (each with its own frame and curve record), and
// copies of its folds.
void shareFoldModel(const SceneDesign* master, SceneDesign* copy) {
  // The copy's lists must be empty or released before the call, because their heads are
  // overwritten. Faces come first, since copyFold looks up the fold's faces in the finished list.
  Face** faceSlot = &copy->faces;
  for (const Face* source = master->faces; source; source = source->nextFace) {
    Face* face = newFace();
    face->outlineSection = source->outlineSection;
    face->outline = source->outline;
    face->printSection = source->printSection;
    face->insideSection = source->insideSection;
    face->faceSection = source->faceSection;
    face->holes = source->holes;
    face->frame = source->frame;
    face->curveCount = source->curveCount;
    face->bendFlag = source->bendFlag;
    if (source->curveParams) {
      ensureCurveParams(face);
      *face->curveParams = *source->curveParams;
    }
    // The inner items are copied and not shared, so that a design can shift its own without moving
    // the master's.
    face->innerItems = engine::copyItemList(source->innerItems);
    *faceSlot = face;
    faceSlot = &face->nextFace;
  }
  Fold** foldSlot = &copy->folds;
  Fold** orderSlot = &copy->foldOrder;
  // The copies are chained in folding order in both lists: a master with folds A, B, C that fold
  // as C, A, B gives a copy whose two lists both run C, A, B.
  for (const Fold* source : foldsInOrder(master->foldOrder ? master->foldOrder : master->folds,
                                         master->foldOrder != nullptr)) {
    Fold* fold = copyFold(source, master->faces, copy->faces);
    fold->design = copy;
    *foldSlot = fold;
    foldSlot = &fold->nextFold;
    *orderSlot = fold;
    orderSlot = &fold->nextInOrder;
  }
  // A number of 0 or below, such as the -1 that saveFoldModel can leave, falls back to the first
  // face.
  copy->baseFace = master->baseFaceNumber > 0 ? getNthFace(copy->faces, master->baseFaceNumber) : copy->faces;
  copy->baseFaceNumber = master->baseFaceNumber;
  copy->faceCount = master->faceCount;
  copy->foldCount = master->foldCount;
}

// A copy's own model is let go of: its folds and its faces (which share
// their sections, outlines and holes with the master).
void releaseSharedFoldModel(SceneDesign* copy) {
  freeFoldList(&copy->folds);
  // The folding order links the records just freed, so its head is only cleared.
  copy->foldOrder = nullptr;
  for (Face* face = copy->faces; face; face = face->nextFace) {
    face->holes = nullptr;
    engine::freeItemList(&face->insideItems);  // its own copy
  }
  freeFaceList(&copy->faces);
  copy->baseFace = nullptr;
}

// Both output heads should be null on entry: with an empty source a head is not written, and the
// fold list is read again at the end. The copied folds get no design here, and their folding order
// becomes the order of nextFold.
void copyFoldModelLists(const Face* firstFace, const Fold* firstFold, Face** faces, Fold** folds) {
  Face** faceSlot = faces;
  for (const Face* source = firstFace; source; source = source->nextFace) {
    *faceSlot = copyFace(source);
    faceSlot = &(*faceSlot)->nextFace;
  }
  Fold** foldSlot = folds;
  for (const Fold* source = firstFold; source; source = source->nextFold) {
    Fold* fold = copyFold(source, firstFace, *faces);
    *foldSlot = fold;
    foldSlot = &fold->nextFold;
  }
  for (Fold* fold = *folds; fold; fold = fold->nextFold) fold->nextInOrder = fold->nextFold;
}

// Returns copies that the caller owns, with a pointer back to the live design. The design changes
// as well: its base face number and the face numbers of its hinge folds are brought up to date.
SavedFoldModel* saveFoldModel(SceneDesign* design) {
  if (!design) return nullptr;
  SavedFoldModel* saved = nullptr;
  newSavedFoldModel(&saved);
  saved->design = design;
  design->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, design->baseFace));
  if (design->baseFaceNumber == 0) design->baseFaceNumber = -1;
  const Fold* folds = design->foldOrder ? design->foldOrder : design->folds;
  // The copies follow the folding order.
  Face** faceSlot = &saved->faces;
  for (const Face* source = design->faces; source; source = source->nextFace) {
    *faceSlot = copyFace(source);
    faceSlot = &(*faceSlot)->nextFace;
  }
  Fold** foldSlot = &saved->folds;
  for (const Fold* source : foldsInOrder(folds, design->foldOrder != nullptr)) {
    Fold* fold = copyFold(source, design->faces, saved->faces);
    fold->design = design;
    *foldSlot = fold;
    foldSlot = &fold->nextFold;
  }
  // The chain already follows the folding order, so one sequence serves both links;
  // replaceFoldModel relies on this when it uses one head for folds and foldOrder.
  for (Fold* fold = saved->folds; fold; fold = fold->nextFold) fold->nextInOrder = fold->nextFold;
  saved->baseFace = design->baseFaceNumber > 0 ? getNthFace(saved->faces, design->baseFaceNumber) : nullptr;
  // The order of the mates is kept, because replaceFoldModel pairs saved and live mates by
  // position.
  Mate** mateSlot = &saved->mates;
  for (const Mate* mate = design->mates; mate; mate = mate->nextInDesign) {
    *mateSlot = copyMate(*mate);
    mateSlot = &(*mateSlot)->nextInDesign;
  }
  // Face pointers stop being valid when the records are exchanged, while a number can be looked up
  // again. The first number comes from nearFace, the second from face1.
  for (Fold* hinge = design->hingeFolds; hinge; hinge = hinge->nextFold) {
    hinge->hingeFace1Number = static_cast<int16_t>(getFaceIndex(design, hinge->nearFace));
    hinge->hingeFace2Number = static_cast<int16_t>(getFaceIndex(design, hinge->face1));
  }
  saved->fileName = copyTextOf(design->fileName);
  return saved;
}

// Empties the saved model of its faces and folds, which belong to the design from then on. Without
// a scene or a design nothing is touched.
void replaceFoldModel(engine::EngineContext* workspace, SavedFoldModel* saved) {
  Scene3D* scene = sceneOf(workspace);
  SceneDesign* design = saved ? saved->design : nullptr;
  if (!scene || !design) return;
  // 1. The copy group's frames from their base faces.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (isSameMaster(d, design) && d->baseFace) d->frame = d->baseFace->frame;

  // 2. The old model is set aside with its face sections.
  engine::ItemTreeNode* board = design->section ? engine::lookupSection(workspace, design->section, "BOARD") : nullptr;
  // This section belongs to the design rather than to a face, so it is taken aside whole and filed
  // again once the new face sections are made.
  if (board) engine::unlinkItemNode(board);
  Fold* oldFolds = design->folds;
  Face* oldFaces = design->faces;
  detachFaceSections(workspace, design);

  // 3. The saved records become the design's.
  design->faces = saved->faces;
  design->baseFace = saved->baseFace ? saved->baseFace : saved->faces;
  design->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, design->baseFace));
  design->folds = saved->folds;
  design->foldOrder = saved->folds;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) fold->design = design;
  if (saved->fileName) design->fileName = saved->fileName;
  saved->faces = nullptr;
  saved->baseFace = nullptr;
  saved->folds = nullptr;

  // 4. With mode 0 the live mates of the copy group follow the saved ones.
  if (saved->mode == 0) {
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (!isSameMaster(d, design)) continue;
      const Mate* source = saved->mates;
      // Pairs by position and stops at the shorter list, so surplus live mates stay as they are.
      // The saved item lists are copied, because several designs of the group can draw on them.
      for (Mate* live = d->mates; live && source; live = live->nextInDesign, source = source->nextInDesign) {
        engine::freeItemList(&live->items);
        engine::freeItemList(&live->targetItems);
        live->items = engine::copyItemList(source->items);
        live->targetItems = engine::copyItemList(source->targetItems);
        live->anchor = source->anchor;
        live->anchor1 = source->anchor1;
        live->faceNumber = source->faceNumber;
        live->face = getNthFace(d == design ? design->faces : d->faces, source->faceNumber);
        live->state = 0;
        if (live->elementValues && live->elementCount > 0) live->elementValues[0] = 0.0f;
        // The link is cut on both sides, or the partner would go on pointing at a mate that has
        // been reset.
        if (live->partner) {
          live->partner->partner = nullptr;
          live->partner->state = 0;
          live->partner = nullptr;
        }
      }
    }
  }

  // 5. Counts and sections.
  countFoldsAndFaces(design);
  makeFaceSections(workspace, design);
  if (board) engine::defineSection(board, "BOARD", kBoardSectionNumber, design->section);

  // 6, 9. The copies take the new model, placed from the same base face.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || !isSameMaster(d, design)) continue;
    // Step 1 stored the frame of this copy's old base face here, if it had one; the release below
    // frees that face.
    engine::Frame3D frame = d->frame;
    releaseSharedFoldModel(d);
    shareFoldModel(design, d);
    d->baseFace = design->baseFaceNumber > 0 ? getNthFace(d->faces, design->baseFaceNumber) : d->faces;
    d->baseFaceNumber = design->baseFaceNumber;
    d->section = design->section;
    if (d->baseFace && design->baseFace) {
      // The copy's faces stand where the master's do, moved by the copy's
      // frame relative to the master's base face.
      engine::Frame3D inverse, move;
      engine::invertTransform3D(design->baseFace->frame, &inverse);
      // With pure shifts, a master base face at x = 10 and the copy's old one at x = 110 give a
      // move of 100. A master face at 15 then stands at 115 in the copy, and the copy's base face
      // is at 110 again.
      engine::composeTransforms3D(inverse, frame, &move);
      for (Face* face = d->faces; face; face = face->nextFace) {
        engine::Frame3D placed;
        engine::composeTransforms3D(face->frame, move, &placed);
        face->frame = placed;
      }
    }
    refreshSnapshotRefs(workspace, d);
  }

  // 7, 8. The steps' references move to the new records; the old go.
  refreshSnapshotRefs(workspace, design);
  freeFoldList(&oldFolds);
  freeDetachedFaces(&oldFaces, isOwnMaster(design));

  // 10. Face-anchored items follow.
  reanchorFaceAnchors(workspace, design);
  scene->displayListsBuilt = 0;
}

// Swaps an entry for a fresh save of the live model before the old one goes live, so the next call
// on the same snapshot reverses this one. The answer is 0 when no 2D workspace had to follow, else
// 2 or 3 as transferFaceHoles gives it.
int32_t exchangeFoldModels(engine::EngineContext* workspace, StateSnapshot* snapshot, bool redo) {
  if (!snapshot) return 0;
  struct Pair {
    SavedFoldModel* current;
    SavedFoldModel* old;
  };
  std::vector<Pair> queued;
  std::vector<SavedFoldModel*> oldModels;
  for (SavedFoldModel** slot = &snapshot->foldModels; *slot;) {
    SavedFoldModel* old = *slot;
    SavedFoldModel* current = saveFoldModel(old->design);
    if (!current) {
      slot = &old->next;
      continue;
    }
    // saveFoldModel does not fill in mode, face numbers and view, so they are carried over for the
    // next exchange.
    current->mode = old->mode;
    current->faceNumbers = old->faceNumbers;
    current->view = old->view;
    current->next = old->next;
    old->next = nullptr;
    *slot = current;
    slot = &current->next;
    // The old model keeps its mates and face numbers for the hole
    // comparison; its faces and folds move into the design.
    replaceFoldModel(workspace, old);
    if (old->mode != 0 && old->design && old->design->sourceWorkspace) queued.push_back({current, old});
    oldModels.push_back(old);
  }
  int32_t result = 0;
  bool sawThree = false;
  for (const Pair& pair : queued) {
    for (int32_t number : pair.current->faceNumbers) {
      // The design now holds the old model's faces: compare them with the
      // model that was current.
      SavedFoldModel live;
      live.design = pair.old->design;
      live.faces = pair.old->design->faces;
      live.mode = pair.old->mode;
      live.view = pair.old->view;
      const int32_t answer = transferFaceHoles(workspace, snapshot, number, &live, pair.current, redo, pair.old->mode);
      live.faces = nullptr;
      if (answer == 3) sawThree = true;
      // A 3 outranks a 2, and a 0 changes nothing: answers 2, 3, 2 give 3, while 2, 0 give 2.
      if (answer != 0 && !(sawThree && answer == 2)) result = answer;
    }
  }
  // The queued pairs point at these models, so they are freed only after the comparison.
  for (SavedFoldModel* old : oldModels) freeSavedFoldModel(&old);
  return result;
}

namespace {

struct HoleBox {
  engine::BoundingBox box;
  const engine::Loop* loop;
};

std::vector<HoleBox> holeBoxes(const Face* face) {
  std::vector<HoleBox> boxes;
  for (const engine::Loop* hole = face ? face->holes : nullptr; hole; hole = hole->next) {
    engine::BoundingBox box;
    engine::itemListBox(hole->items, &box);
    boxes.push_back({box, hole});
  }
  return boxes;
}

// Holes are matched by box alone, edge by edge: a hole shifted by 0.02 still matches, one shifted
// by 0.05 does not.
bool sameBox(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return std::fabs(a.xmin - b.xmin) <= kHoleBoxTolerance && std::fabs(a.xmax - b.xmax) <= kHoleBoxTolerance &&
         std::fabs(a.ymin - b.ymin) <= kHoleBoxTolerance && std::fabs(a.ymax - b.ymax) <= kHoleBoxTolerance;
}

}  // namespace

int32_t transferFaceHoles(engine::EngineContext* workspace, StateSnapshot* snapshot, int32_t faceNumber,
                          SavedFoldModel* newModel, SavedFoldModel* oldModel, bool redo, int32_t mode) {
  if (faceNumber <= 0 || !newModel || !oldModel) return 0;
  Face* newFace = getNthFace(newModel->faces, faceNumber);
  Face* oldFace = getNthFace(oldModel->faces, faceNumber);
  if (!newFace || !oldFace) return 0;
  // Picks the side whose extra holes matter. Mode 1 looks for holes that are new, other modes for
  // holes that are gone; redo swaps the two.
  bool forward = mode == 1;
  if (redo) forward = !forward;
  const Face* from = forward ? newFace : oldFace;
  const Face* other = forward ? oldFace : newFace;
  const std::vector<HoleBox> theirs = holeBoxes(other);
  engine::Item* items = nullptr;
  engine::Item** tail = &items;
  for (const HoleBox& hole : holeBoxes(from)) {
    bool matched = false;
    for (const HoleBox& candidate : theirs) matched = matched || sameBox(hole.box, candidate.box);
    if (matched) continue;
    *tail = engine::copyItemList(hole.loop->items);
    while (*tail) tail = &(*tail)->next;
  }
  int32_t result = 0;
  SceneDesign* design = newModel->design;
  // The collected items serve only to show that a hole has no counterpart. The workspace replays
  // its own undo group, and the copies are freed below.
  if (items && design && design->sourceWorkspace) {
    const bool synced = syncSourceWorkspaceUndo(workspace, snapshot, design->sourceWorkspace, newModel->view, redo,
                                                mode == 1 ? kSyncHolesAdded : kSyncHolesRemoved);
    // Gives 3 when the workspace followed and 2 when it had no matching step.
    result = (synced ? 1 : 0) | 2;
  }
  engine::freeItemList(&items);
  return result;
}

void removeAddedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot, bool clearRemoved) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !snapshot) return;
  if (clearRemoved) {
    // Must come before the designs are taken out of the scene below, or they would be freed along
    // with the old ones.
    freeDesignList(snapshot->removedDesigns, kFreeDesignSection);
    snapshot->removedDesigns = nullptr;
  }
  int32_t added = 0;
  for (const SavedFoldModel* m = snapshot->addedDesigns; m; m = m->next) ++added;
  // Counted before the designs leave. The added ones are taken to be the last in the scene: with 5
  // designs and 2 added, kept is 3 and links naming 4 or 5 go.
  const int32_t kept = countSceneDesigns(scene) - added;
  // Links that name the designs going away are kept with the step.
  for (DesignLink** slot = &scene->designLinks; *slot;) {
    DesignLink* link = *slot;
    if (link->firstDesign > kept || link->secondDesign > kept) {
      *slot = link->next;
      link->next = nullptr;
      appendTo(&snapshot->savedLinks, link);
    } else {
      slot = &link->next;
    }
  }
  // The designs leave the scene for the step's removed designs, in order.
  SceneDesign** removedTail = &snapshot->removedDesigns;
  while (*removedTail) removedTail = &(*removedTail)->nextDesign;
  for (SavedFoldModel* m = snapshot->addedDesigns; m; m = m->next) {
    SceneDesign* design = m->design;
    for (SceneDesign** slot = &scene->designs; *slot; slot = &(*slot)->nextDesign) {
      if (*slot != design) continue;
      *slot = design->nextDesign;
      // Cut from its successors, or the removed list would run on into the scene's remaining
      // designs.
      design->nextDesign = nullptr;
      *removedTail = design;
      removedTail = &design->nextDesign;
      break;
    }
  }
  freeSavedFoldModelList(&snapshot->addedDesigns);
  // The selection and the pending design might name a design that has just left.
  releaseSelectionEntries(&scene->selectedDesigns);
  scene->pendingDesign = nullptr;
  scene->sceneBoxValid = 0;
  scene->displayListsBuilt = 0;
}

// Puts designs back at the scene's disposal. Given first, that list is restored, the snapshot's
// own list stays as it is and nothing is recorded; without it the snapshot gives up its list to
// the scene.
void restoreRemovedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot, bool recordAdded,
                           SceneDesign* first) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !snapshot) return;
  SceneDesign* list = first ? first : snapshot->removedDesigns;
  if (!first) snapshot->removedDesigns = nullptr;
  // Masters come before the copies that refer to them.
  std::vector<SceneDesign*> designs;
  for (SceneDesign* d = list; d; d = d->nextDesign) designs.push_back(d);
  std::vector<SceneDesign*> ordered;
  // The relative order within each kind is kept: copy1, M1, M2, copy2 becomes M1, M2, copy1,
  // copy2.
  for (SceneDesign* d : designs)
    if (isOwnMaster(d)) ordered.push_back(d);
  for (SceneDesign* d : designs)
    if (!isOwnMaster(d)) ordered.push_back(d);
  int32_t identifier = 0;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) identifier = std::max(identifier, d->designId);
  for (SceneDesign* design : ordered) {
    design->nextDesign = nullptr;
    // Masters get fresh identifiers above the highest in the scene, for instance 5 and 6 after 4.
    // A copy takes its master's, which the ordering has already settled for masters in the same
    // list.
    if (isOwnMaster(design)) design->designId = ++identifier;
    else if (design->masterDesign) design->designId = design->masterDesign->designId;
    design->state[kStateSelection] = 0;
    appendSceneDesign(workspace, design);
    if (!isOwnMaster(design) && design->masterDesign) design->section = design->masterDesign->section;
    // The record lets removeAddedDesigns take the same designs out again.
    if (recordAdded && !first) recordAddedDesign(workspace, design, snapshot, false);
  }
  scene->sceneBoxValid = 0;
  scene->displayListsBuilt = 0;
}

}  // namespace fold
