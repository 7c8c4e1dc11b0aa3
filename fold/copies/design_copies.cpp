/*
 * Copies designs within a scene and later separates copies from the design they came from. A copy
 * of a folded design shares the fold model, display nodes and textures of its master, while mates,
 * fold groups and closure and gusset records are made anew, with their references carried over by
 * list position; a solid model's copy shares the model itself. The selection and grid functions
 * call copySceneDesign for each copy and then move the result. Detaching or splitting a group
 * gives a copy its own section items, faces and hole loops, after which it is its own master.
 * Because mapping goes by position, source and copy must list their faces, folds and mates in the
 * same order.
 */
#include "fold/copies/design_copies.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/loops.h"
#include "engine/scan/section_copies.h"
#include "engine/sections/section_tree.h"
#include "fold/closure_styles/closure_copies.h"
#include "fold/copies/canvas_part_copy.h"
#include "fold/extents/scene_extents.h"
#include "fold/hardware/hardware_records.h"
#include "fold/history/fold_model_undo.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/display_node.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/gusset_record.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/design_selection.h"
#include "fold/scene/fold_sections.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

using engine::Point3D;

// The state words a copy takes over.
constexpr int kCopiedStateWords[] = {0, 1, kStateHidden, kStateGrain, 13, kStateEdgeCrush, kStateExtraItems};
// Fold groups of these kinds name only faces and folds of their design.
constexpr int32_t kLocalGroupKinds[] = {2, 7, 8, 11};
// The first valid entry of a grid layout gets tag 251, the second 252, and so on.
// arrangeDesignGroups also uses this bound to tell whether a design is judged by its own number or
// by that of its source design.
constexpr int16_t kFirstGridTag = 251;
// The gap between grid cells, as a share of the larger of cell width and cell height.
constexpr float kGridGap = 0.09f;
constexpr int16_t kPngStored = 2;
constexpr int16_t kJpegStored = 3;

// Counts from 1 along the fold order. Zero, a negative number or a number past the end gives null,
// so a failed index lookup can be passed straight in.
Fold* nthFold(Fold* order, int n) {
  for (int i = 1; order && i < n; ++i) order = order->nextInOrder;
  return n > 0 ? order : nullptr;
}

bool isLocalGroupKind(int32_t kind) {
  for (const int32_t k : kLocalGroupKinds)
    if (k == kind) return true;
  return false;
}

// Every face and fold the group names belongs to the design.
bool namesOnlyOwnRecords(const SceneDesign* design, const FoldGroup& group) {
  for (const Fold* fold : group.folds)
    if (fold && getFoldIndex(design, fold) <= 0) return false;
  for (const Face* face : group.faces)
    if (face && getFaceIndex(design, face) <= 0) return false;
  return true;
}

// The copy stands and is folded as the design: its faces' frames and its
// folds' angles are the design's, record by record.
void takePlacement(const SceneDesign* design, SceneDesign* copy) {
  // Both lists are walked in step and the walk ends with the shorter one, so the copy must already
  // have its faces and folds, in the design's order, when this runs.
  copy->frame = design->frame;
  Face* to = copy->faces;
  for (const Face* from = design->faces; from && to; from = from->nextFace, to = to->nextFace) {
    to->frame = from->frame;
    to->placed = from->placed;
  }
  Fold* target = copy->foldOrder;
  for (const Fold* from = design->foldOrder; from && target; from = from->nextInOrder, target = target->nextInOrder)
    target->angle = from->angle;
  copy->facesPlaced = design->facesPlaced;
}

// The copy draws from the design's display data: one reference more on
// every node it takes, and the design holding the nodes as its source (the
// design itself when it has none yet).
void shareDisplayData(SceneDesign* design, SceneDesign* copy) {
  copy->textures = design->textures;
  copy->sourceDesign = design->sourceDesign;
  // Naming one holder keeps chains of copies flat: when B is copied from A, both name A as source,
  // and when C is then copied from B, C names A as well and not B.
  SceneDesign* holder = design->sourceDesign ? design->sourceDesign : design;
  bool shared = false;
  if (design->displayNode) {
    copy->displayNode = design->displayNode;
    ++copy->displayNode->referenceCount;
    shared = true;
  }
  Face* to = copy->faces;
  for (const Face* from = design->faces; from && to; from = from->nextFace, to = to->nextFace) {
    if (!from->displayNode) continue;
    to->displayNode = from->displayNode;
    ++to->displayNode->referenceCount;
    shared = true;
  }
  // With no node shared, the design's own source stays as it was and the copy keeps the value
  // taken over above.
  if (!shared) return;
  design->sourceDesign = holder;
  copy->sourceDesign = holder;
}

// The host design is taken over as it stands, so the copy is at first attached to the original
// host. copySelectedDesigns later points it at the host's copy or lets it go.
void copyModelDesign(const SceneDesign* design, SceneDesign* copy) {
  copy->solidModel = design->solidModel;
  copy->modelFrame = design->modelFrame;
  copy->hardwareAngles = design->hardwareAngles;
  copy->attachName = design->attachName;
  copy->hostDesign = design->hostDesign;
  copy->hostFaceNumber = design->hostFaceNumber;
  copy->holeCentres = design->holeCentres;
  copy->frame = design->frame;
}

// The designs the scene's selection names, in order (several for an entry
// that names a part of a solid model shown by several designs).
std::vector<bool> selectedNumbers(const Scene3D& scene, int count) {
  // Design numbers start at 1, so slot 0 is left unused and a number can index the vector
  // directly.
  std::vector<bool> selected(static_cast<size_t>(count) + 1, false);
  int n = 1;
  // The limit on n keeps designs numbered beyond count out of the result, which matters when
  // copies have been added to the scene since count was taken.
  for (SceneDesign* d = scene.designs; d && n <= count; d = d->nextDesign, ++n) {
    for (const FoldSelectionEntry* e = scene.selectedDesigns; e && !selected[size_t(n)]; e = e->nextGroup) {
      if (!e->design) continue;
      // An entry without a mesh, or a design without a solid model, is matched by identity.
      // Otherwise sharing the entry's solid model is enough, so one entry can mark several
      // designs.
      if (!e->mesh || !d->solidModel)
        selected[size_t(n)] = e->design == d;
      else
        selected[size_t(n)] = d->solidModel == e->design->solidModel;
    }
  }
  return selected;
}

}  // namespace

// With source and target the same design the plain assignments change nothing, and the owned lists
// and names are left alone. State words outside kCopiedStateWords keep the target's values.
void copyDesignProperties(const SceneDesign* source, SceneDesign* target, bool withMaterial) {
  if (!source || !target) return;
  target->foldCount = source->foldCount;
  target->faceCount = source->faceCount;
  target->caliper = source->caliper;
  target->linerThickness = source->linerThickness;
  target->fluteLayers = source->fluteLayers;
  target->style = source->style;
  target->stateCode = source->stateCode;
  for (const int word : kCopiedStateWords) target->state[size_t(word)] = source->state[size_t(word)];
  target->baseFaceNumber = source->baseFaceNumber;
  target->basePitch = source->basePitch;
  target->outsidePitch = source->outsidePitch;
  target->insidePitch = source->insidePitch;
  // The target's item list is freed before the source's is copied, so running this block on one
  // and the same design would destroy the list it is about to read.
  if (target != source) {
    engine::freeItemList(&target->extraItems);
    target->extraItems = engine::copyItemList(source->extraItems);
    target->fluteName = source->fluteName;
    target->boardDatabaseName = source->boardDatabaseName;
    target->boardName = source->boardName;
    target->fileName = source->fileName;
    target->workspaceName = source->workspaceName;
    copyPrintImages(source, target);
  }
  // The solid model is shared by pointer, not duplicated; selectedNumbers and sameGroup rely on
  // this when they compare model pointers.
  target->solidModel = source->solidModel;
  target->sourceWorkspace = source->sourceWorkspace;
  if (withMaterial) {
    target->outsideMaterial = source->outsideMaterial;
    target->insideMaterial = source->insideMaterial;
    target->transparency = source->transparency;
  }
}

namespace {

// The target's face, fold or mate in the place of the source's (by list
// position); null for null or a record the source does not hold.
Face* mappedFace(const SceneDesign* source, SceneDesign* target, const Face* face) {
  const int32_t n = getFaceIndex(source, face);
  return n > 0 ? getNthFace(target->faces, n) : nullptr;
}
Fold* mappedFold(const SceneDesign* source, SceneDesign* target, const Fold* fold) {
  const int32_t n = getFoldIndex(source, fold);
  return n > 0 ? nthFold(target->foldOrder, n) : nullptr;
}
// Gives the position counted from 1, or 0 for null or a mate of another design. nthMate turns that
// 0 into null, which is how a partner on a foreign design drops out in mappedMate.
int mateIndex(const SceneDesign* design, const Mate* mate) {
  int n = 1;
  for (const Mate* m = design->mates; m; m = m->nextInDesign, ++n)
    if (m == mate) return n;
  return 0;
}
Mate* nthMate(Mate* mates, int n) {
  for (int i = 1; mates && i < n; ++i) mates = mates->nextInDesign;
  return n > 0 ? mates : nullptr;
}
Mate* mappedMate(const SceneDesign* source, SceneDesign* target, const Mate* mate) {
  return nthMate(target->mates, mateIndex(source, mate));
}
// A closure element: a face, fold or mate of the source, mapped.
void* mappedElement(const SceneDesign* source, SceneDesign* target, void* element) {
  // The element carries no type, so it is looked up among the source's faces, then its folds, then
  // its mates. An element found in none of them gives null.
  if (!element) return nullptr;
  if (Face* face = mappedFace(source, target, static_cast<const Face*>(element))) return face;
  if (Fold* fold = mappedFold(source, target, static_cast<const Fold*>(element))) return fold;
  return mappedMate(source, target, static_cast<const Mate*>(element));
}

// Each mate of the source copied onto the copy, on the copy's face and
// fold in the same places; a partner on another design is not taken over
// (the copy's mate starts open, with no boards stacked on it), partners
// within the source are linked by
// copyMateLinks. Display data is made again when the copy is drawn.
void copyDesignMates(const SceneDesign* source, SceneDesign* copy) {
  // Partner pointers cannot be set in this loop, since a partner may stand later in the list and
  // have no copy yet. copyMateLinks fills them in once the copy's list is complete.
  for (const Mate* m = source->mates; m; m = m->nextInDesign) {
    Mate* mate = copyMate(*m);
    mate->design = copy;
    mate->face = mappedFace(source, copy, m->face);
    mate->foldEntry = mappedFold(source, copy, m->foldEntry);
    mate->boundFold = mappedFold(source, copy, m->boundFold);
    mate->foldRef = mappedElement(source, copy, m->foldRef);
    // From here on, the fields copied from the source mate that refer to its partners, stacks,
    // groups and display buffers are emptied, so that the new mate does not point into the
    // source's records.
    mate->mateFold = nullptr;
    mate->partner = nullptr;
    mate->partnerSlots = {};
    mate->stackMates = {};
    mate->stackSplit = mate->stackCount = 0;
    mate->foldGroupLinks = {};
    mate->driven = {};
    mate->slotRefs = {};
    mate->tessellation = {};
    mate->displayBuffers = {};
    mate->displaySizes = {};
    // A partner on another design opens the copy's mate: both design references go and the state
    // becomes 0. Otherwise references to the source itself are turned to the copy.
    if (m->partner && m->partner->design != source) {
      mate->partnerDesign = nullptr;
      mate->otherDesign = nullptr;
      mate->state = 0;
    } else {
      if (m->partnerDesign == source) mate->partnerDesign = copy;
      if (m->otherDesign == source) mate->otherDesign = copy;
    }
    // The new mate must take the same place in the copy's list as m has in the source's, because
    // mappedMate finds it by position.
    appendMate(copy, mate);
  }
}

// Partners, partner slots and fold-group links of the source's mates onto
// the copy's matching mates, and each face's mate list rebuilt from them.
void copyMateLinks(const SceneDesign* source, SceneDesign* copy,
                   const std::vector<std::pair<const FoldGroup*, FoldGroup*>>& groups) {
  // Needs the finished mate list of the copy, in the source's order, and the pairs of fold groups
  // gathered by copyFoldGroups. A partner outside the source comes out as null.
  Mate* mate = copy->mates;
  for (const Mate* m = source->mates; m && mate; m = m->nextInDesign, mate = mate->nextInDesign) {
    mate->partner = mappedMate(source, copy, m->partner);
    for (size_t i = 0; i < m->partnerSlots.size(); ++i)
      mate->partnerSlots[i] = mappedMate(source, copy, m->partnerSlots[i]);
    // The links are packed to the front: k moves on only for a group that was copied. With links
    // to P, Q and R and no copy made of Q, the mate gets the copies of P and R in slots 0 and 1.
    size_t k = 0;
    for (const FoldGroup* g : m->foldGroupLinks)
      for (const auto& [from, to] : groups)
        if (g && from == g && k < mate->foldGroupLinks.size()) mate->foldGroupLinks[k++] = to;
  }
  // The heads of the face lists are cleared before a mate is added, and each mate's nextInFace is
  // cleared before it is linked, so no old chain survives in the rebuilt lists.
  for (Face* face = copy->faces; face; face = face->nextFace) face->mates = nullptr;
  for (Mate* m = copy->mates; m; m = m->nextInDesign) {
    m->nextInFace = nullptr;
    if (m->face) addMateToFace(m->face, m);
  }
}

// The copy's own closure analysis, from the source's with its references
// mapped onto the copy (the copy's erected flag kept when it had one).
void copyClosureAnalysis(const SceneDesign* source, SceneDesign* copy) {
  const ClosureAnalysis* from = source->closureAnalysis;
  if (!from) return;
  // Read before the block is overwritten below; afterwards the copy's own flag would be lost. A
  // copy without an analysis takes the source's flag.
  const int16_t erected = copy->closureAnalysis ? copy->closureAnalysis->erected : from->erected;
  if (!copy->closureAnalysis) copy->closureAnalysis = newClosureAnalysis();
  ClosureAnalysis* to = copy->closureAnalysis;
  if (!to) return;
  // The raw copy brings over the source's face, fold and mate pointers. The steps below must
  // replace them one by one, and a pointer member added to ClosureAnalysis needs a mapping here
  // too.
  std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), sizeof(ClosureAnalysis));
  const auto face = [&](const Face* f) { return mappedFace(source, copy, f); };
  const auto fold = [&](const Fold* f) { return mappedFold(source, copy, f); };
  const auto mate = [&](const Mate* m) { return mappedMate(source, copy, m); };
  for (auto& f : to->panels) f = face(f);
  for (ClosureFlap& flap : to->flaps) {
    flap.face = face(flap.face);
    flap.partnerFace = face(flap.partnerFace);
    flap.fold = fold(flap.fold);
    flap.hingeFold = fold(flap.hingeFold);
    flap.referenceFold = fold(flap.referenceFold);
  }
  for (auto& m : to->baseMates) m = mate(m);
  for (auto& m : to->flapMates) m = mate(m);
  for (auto& f : to->hingeCandidates) f = fold(f);
  to->chosenHinge = fold(to->chosenHinge);
  for (auto* group : {&to->mainFaces, &to->partnerFaces, &to->cornerFaces, &to->thirdFaces})
    for (auto& f : *group) f = face(f);
  for (auto& pair : to->facePairs)
    for (auto& f : pair) f = face(f);
  to->erected = erected;
}

// The copy's own closure data, its elements, glue mates and lead fold
// mapped onto the copy. The recognisers' work block and the Marrick
// closure record stay with the source: the copy's are made when it is
// analysed.
void copyClosureData(const SceneDesign* source, SceneDesign* copy) {
  const ClosureData* from = source->closureData;
  if (!from) return;
  if (!copy->closureData) copy->closureData = newBlock<ClosureData>();
  ClosureData* to = copy->closureData;
  if (!to) return;
  // The whole block is assigned from the source next, so the target's own two pointers are put
  // aside and restored at the end. Without this the target would lose its blocks and share the
  // source's.
  void* ownBuffer = to->buffer;
  MarrickClosure* ownMarrick = to->marrickClosure;
  *to = *from;
  for (void*& element : to->elements) element = mappedElement(source, copy, element);
  to->qgluemate = mappedMate(source, copy, from->qgluemate);
  to->oppositeGlueMate = mappedMate(source, copy, from->oppositeGlueMate);
  to->leadFold = mappedFold(source, copy, from->leadFold);
  to->buffer = ownBuffer;
  to->marrickClosure = ownMarrick;
}

// The source's gusset record given to the target (a block of its own when
// it has none yet), its faces, mates and main fold carried onto the
// target's records in the same places.
void copyGussetRecord(const SceneDesign* source, SceneDesign* target) {
  const GussetRecord* from = source->gusset;
  if (!from) return;
  if (!target->gusset) target->gusset = newBlock<GussetRecord>();
  GussetRecord* to = target->gusset;
  if (!to) return;
  *to = *from;
  // The references are mapped from the source's record. A face, mate or fold that the source does
  // not hold becomes null in the target.
  for (size_t i = 0; i < to->closureFaces.size(); ++i) to->closureFaces[i] = mappedFace(source, target, from->closureFaces[i]);
  for (size_t i = 0; i < to->mates.size(); ++i) to->mates[i] = mappedMate(source, target, from->mates[i]);
  to->mainFold = mappedFold(source, target, from->mainFold);
}

}  // namespace

// The target must already have its faces, folds and mates, since groups are mapped onto them and
// copyMateLinks runs at the end.
void copyFoldGroups(engine::EngineContext* /*workspace*/, const SceneDesign* source, SceneDesign* target) {
  if (!source || !target) return;
  std::vector<std::pair<const FoldGroup*, FoldGroup*>> copied;
  for (const FoldGroup* group = source->foldGroups; group; group = group->next) {
    // A group of these kinds that reaches into another design is left out, and mates linked to it
    // get no link in the copy.
    if (isLocalGroupKind(group->kind) && !namesOnlyOwnRecords(source, *group)) continue;
    FoldGroup* copy = newFoldGroup();
    copied.emplace_back(group, copy);
    copy->linkedDesign = group->linkedDesign == source ? target : group->linkedDesign;
    copy->vertex = group->vertex;
    copy->kind = group->kind;
    copy->foldCount = group->foldCount;
    copy->faceCount = group->faceCount;
    copy->firstCode = group->firstCode;
    copy->secondCode = group->secondCode;
    copy->angles = group->angles;
    copyVertexFields(*group, copy);
    for (size_t i = 0; i < group->folds.size(); ++i) {
      const int n = getFoldIndex(source, group->folds[i]);
      // A fold that belongs to another design is kept as it is, so the copied group can still name
      // the neighbour's fold. The faces below are treated the same way.
      copy->folds[i] = n > 0 ? nthFold(target->foldOrder, n) : group->folds[i];
    }
    for (size_t i = 0; i < group->faces.size(); ++i) {
      const int n = getFaceIndex(source, group->faces[i]);
      copy->faces[i] = n > 0 ? getNthFace(target->faces, n) : group->faces[i];
    }
    // Each group goes in at the head of the target's list, so the copies stand in reverse: source
    // groups A, B give B, A, followed by what the target already had.
    copy->next = target->foldGroups;
    target->foldGroups = copy;
  }
  // Runs even when no group was copied, because the partners of the mates and the mate lists of
  // the faces are set here as well.
  copyMateLinks(source, target, copied);
}

// Makes the scene copy first and adds the canvas part only when the request marks the design as a
// canvas part. Missing request fields are filled from the design: a source part of 0 or less by
// its part number, a null canvas by its source workspace.
SceneDesign* copySceneDesign(engine::EngineContext* workspace, SceneDesign* design, int mode,
                             DesignCopyRequest* request) {
  SceneDesign* copy = copySceneDesign(workspace, design, mode);
  if (!copy || !request || !request->canvasPart) return copy;
  request->design = copy;
  if (request->sourcePart <= 0) request->sourcePart = design->partNumber;
  if (!request->canvas) request->canvas = design->sourceWorkspace;
  addCanvasPartForCopy(workspace, *request);
  return copy;
}

SceneDesign* copySceneDesign(engine::EngineContext* workspace, SceneDesign* design, int /*mode*/) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return nullptr;
  SceneDesign* copy = newDesign3D();
  if (!copy) return nullptr;
  // The copy joins the scene before anything else, because its number is looked up below and its
  // section is added for it as a member of the scene.
  appendSceneDesign(workspace, copy);
  copyDesignProperties(design, copy, true);
  const int32_t sourceNumber = sceneDesignNumber(scene, design);
  const int32_t copyNumber = sceneDesignNumber(scene, copy);
  if (sourceNumber > 0) bindDesignSection(workspace, design);
  // A folded design copied for the first time has no master number yet and becomes its own master
  // under its scene number. This also changes the source design, not just the copy.
  if (design->masterNumber == 0 && !design->solidModel) design->masterNumber = sourceNumber;
  addDesignSection(workspace, copy);
  if (design->solidModel) {
    copyModelDesign(design, copy);
  } else {
    if (!design->masterDesign) design->masterDesign = design;
    SceneDesign* master = design->masterDesign;
    // The shared fold model comes before placement and display data, since both of those walk the
    // copy's faces.
    shareFoldModel(master, copy);
    copy->masterDesign = master;
    copy->masterNumber = design->masterNumber;
    copy->copyKind = design->copyKind;
    takePlacement(design, copy);
    shareDisplayData(design, copy);
  }
  relinkModelGroups(workspace, copy);
  // The second base face is found again by its position. If the design has none, or it is not one
  // of the design's faces, the copy gets null.
  const int32_t second = getFaceIndex(design, design->secondBaseFace);
  copy->secondBaseFace = second > 0 ? getNthFace(copy->faces, second) : nullptr;
  scene->designCount = copyNumber;
  // Mates are made only when the steps above left the copy without any, so they are not doubled.
  // They have to exist before copyFoldGroups, which links them.
  if (!copy->mates) copyDesignMates(design, copy);
  copyFoldGroups(workspace, design, copy);
  // The closure records: every design of the master's group, the copy among
  // them, takes the source's with its references mapped onto its own.
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    // Skipped are the design itself and designs with another master. If the design has no master,
    // as can be the case for a solid model, the copy alone is served.
    if (d == design || (d != copy && (d->masterDesign != design->masterDesign || !design->masterDesign))) continue;
    // An older member of the group that holds neither record is not given one; the copy is served
    // in either case.
    if (d != copy && !d->closureAnalysis && !d->closureData) continue;
    copyClosureAnalysis(design, d);
    copyClosureData(design, d);
  }
  // The corner-closure block: the copy takes the design's, and the other
  // designs of the group holding one take theirs again, each keeping its
  // mated flags.
  if (design->fiveFoldClosure) {
    // The call with three arguments is a different function from the two-argument copyClosureData
    // above, which handles the ClosureData block.
    fold::copyClosureData(workspace, design, copy);
    copyClosureToCopies(workspace, 0, design);
  }
  // The gusset record likewise, for the copy and every design of the
  // master's group that holds one.
  for (SceneDesign* d = scene->designs; d && design->gusset; d = d->nextDesign) {
    // Older members take part only if they already hold a gusset record; the copy gets one
    // regardless.
    if (d == design || (d != copy && (d->masterDesign != design->masterDesign || !d->gusset))) continue;
    copyGussetRecord(design, d);
  }
  return copy;
}

// Gives new design groups to copies numbered from base + 1 on. With count and base both 4 and
// designs 2 and 4 selected, their copies count as 5 and 6, and a group over designs 1 to 3 yields
// a new group from 5 to 5.
void copyDesignGroups(engine::EngineContext* workspace, int count, int base, DesignGroup** list) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->designGroups || !list) return;
  const std::vector<bool> selected = selectedNumbers(*scene, count);
  std::vector<int> numbers(selected.size(), 0);
  int next = base;
  for (size_t n = 1; n < selected.size(); ++n)
    if (selected[n]) numbers[n] = ++next;
  // The groups are gathered before any new one is made, each once however many of its members are
  // selected. The list being extended may be the scene's own, so it must not grow while it is
  // walked.
  std::vector<const DesignGroup*> groups;
  for (size_t n = 1; n < selected.size(); ++n) {
    if (!selected[n]) continue;
    for (const DesignGroup* g = scene->designGroups; g; g = g->next) {
      if (int(n) < g->firstDesign || int(n) > g->lastDesign) continue;
      bool seen = false;
      for (const DesignGroup* h : groups) seen = seen || h == g;
      if (!seen) groups.push_back(g);
    }
  }
  // Gives 0 for a number out of range or a design that is not selected.
  const auto renumbered = [&](int n) { return n >= 1 && size_t(n) < numbers.size() ? numbers[size_t(n)] : 0; };
  for (const DesignGroup* g : groups) {
    DesignGroup* copy = newDesignGroup();
    // The group's range as the copies see it: its first and last selected
    // members.
    int first = 0;
    int last = 0;
    for (int n = g->firstDesign; n <= g->lastDesign; ++n) {
      // Members that are not selected are passed over, so first is the copy number of the first
      // selected member and last that of the last one.
      if (!renumbered(n)) continue;
      if (!first) first = renumbered(n);
      last = renumbered(n);
    }
    copy->firstDesign = static_cast<int16_t>(first);
    copy->lastDesign = static_cast<int16_t>(last);
    copy->mark = g->mark;
    copy->next = *list;
    *list = copy;
  }
}

// A frame takes precedence, and dx, dy and dz are then ignored. Returns the first copy made, or
// null when nothing could be copied.
SceneDesign* copySelectedDesigns(engine::EngineContext* workspace, float dx, float dy, float dz,
                                 const engine::Frame3D* frame, bool keepCopyFlags, int mode) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return nullptr;
  // Counted before any copy is made: the number marks where the old designs end and the copies'
  // numbers begin, and copyDesignGroups needs it for both purposes.
  const int count = countSceneDesigns(scene);
  std::vector<SceneDesign*> selected;
  std::vector<SceneDesign*> copies;
  for (FoldSelectionEntry* e = scene->selectedDesigns; e; e = e->nextGroup) {
    SceneDesign* copy = copySceneDesign(workspace, e->design, mode);
    if (!copy) continue;
    // The two vectors run in parallel, so copies[k] is the copy of selected[k]. A failed copy
    // enters neither.
    selected.push_back(e->design);
    copies.push_back(copy);
    if (keepCopyFlags) {
      copy->state[kStateCopyGroup] = e->design->state[kStateCopyGroup];
      copy->state[kStateCopyIndex] = e->design->state[kStateCopyIndex];
    }
    if (!frame) {
      translateDesign3D(workspace, copy, dx, dy, dz);
    } else if (copy->solidModel) {
      // A solid model is moved through its model frame, whereas a folded design goes through
      // transformDesign3D.
      engine::Frame3D moved;
      engine::composeTransforms3D(copy->modelFrame, *frame, &moved);
      copy->modelFrame = moved;
    } else {
      transformDesign3D(*frame, copy);
    }
  }
  bindDesignSections(workspace);
  copyDesignGroups(workspace, count, count, &scene->designGroups);
  // Hosts are settled after all copies exist, since a host may be selected later than the part
  // attached to it. If both were copied, the new part sits on the new host; if the host was not,
  // the part is released from it and its face number cleared.
  for (SceneDesign* copy : copies) {
    if (!copy->solidModel || !copy->hostDesign) continue;
    size_t k = 0;
    while (k < selected.size() && selected[k] != copy->hostDesign) ++k;
    if (k < selected.size() && copy->hostFaceNumber > 0) {
      copy->hostDesign = copies[k];
    } else {
      copy->hostDesign = nullptr;
      copy->hostFaceNumber = 0;
    }
  }
  // The designs in the scene have changed, so the stored scene box no longer holds and is marked
  // invalid.
  scene->sceneBoxValid = 0;
  return copies.empty() ? nullptr : copies.front();
}

// Picks columns so that the grid comes out roughly square. For m = 6, g = 2 and h = 1 the gap is
// 0.18, the root of 6 * 2.18 * 1.18 is about 3.93, and 3.93 / 2.18 + 0.9 is about 2.70, giving 2
// columns and 3 rows. The result stays between 1 and m, or is 1 when m is 0.
int gridColumns(int m, float g, float h) {
  const float gap = std::fmax(g, h) * kGridGap;
  const int columns = static_cast<int>(std::sqrt(m * (g + gap) * (gap + h)) / (g + gap) + 0.9f);
  return std::max(1, std::min(columns, m));
}

SceneDesign* layoutCopiesInGrid(engine::EngineContext* workspace, const engine::EngineView* view, bool recordUndo,
                                StateSnapshot* step, const GridEntry* entries, int count) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !entries) return nullptr;
  SceneDesign* first = nullptr;
  int k = 0;
  for (int e = 0; e < count; ++e) {
    const GridEntry& entry = entries[e];
    // A skipped entry uses up no tag, so the tags of the remaining entries follow one another
    // without gaps.
    if (!entry.design || entry.end - entry.start <= 0) continue;
    const auto tag = static_cast<int16_t>(kFirstGridTag + k++);
    engine::Box3D box;
    getDesignExtents(workspace, entry.design, entry.design, true, nullptr, &box);
    const Point3D base{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.min.z};
    const Point3D anchor = boxSideAnchor(view, box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, false);
    // The direction from the middle of the box towards its anchor, kept horizontal. The cross
    // product with the upright axis then gives a horizontal direction at right angles to it, along
    // which the columns run.
    Point3D away{anchor.x - base.x, anchor.y - base.y, 0.0f};
    engine::normalize3D(&away);
    Point3D column;
    engine::crossProduct3D(away, {0.0f, 0.0f, 1.0f}, &column);
    engine::normalize3D(&column);
    // The cell width is the box's size along x or y, whichever the column direction mostly
    // follows.
    const float g = std::fabs(column.x) > 0.5f ? box.max.x - box.min.x : box.max.y - box.min.y;
    const float h = box.max.z - box.min.z;
    const float gap = std::fmax(g, h) * kGridGap;
    // The number of cells, counting those already taken. With start 0, end 4 and present 1 there
    // are 5 cells: the design keeps cell 0 and the copies fill cells 1 to 4.
    const int m = entry.end - entry.start + entry.present;
    const int columns = gridColumns(m, g, h);
    if (entry.present > 0) entry.design->gridTag = tag;
    for (int j = entry.present; j < m; ++j) {
      SceneDesign* copy = copySceneDesign(workspace, entry.design, 0);
      // A failed copy leaves its cell empty; the later ones keep their places, as these depend on
      // j alone.
      if (!copy) continue;
      if (!first) first = copy;
      copy->gridTag = tag;
      // Cells fill row by row, and rows are stacked upwards. With 2 columns, j = 5 falls in column
      // 1 of row 2, both counted from 0.
      const float across = float(j % columns) * (g + gap);
      const float up = float(j / columns) * (gap + h);
      engine::Frame3D move;
      move.translation = {column.x * across, column.y * across, up};
      if (copy->solidModel) {
        engine::Frame3D moved;
        engine::composeTransforms3D(copy->modelFrame, move, &moved);
        copy->modelFrame = moved;
      } else {
        transformDesign3D(move, copy);
      }
    }
  }
  // A step passed in is used whatever recordUndo says. Without one, recordUndo selects the step at
  // the head of the scene's undo list.
  if (recordUndo && !step) step = scene->undoSteps;
  if (first && step) recordAddedDesigns(workspace, first, step, false);
  scene->sceneBoxValid = 0;
  return first;
}

namespace {

// Designs with a lower tag are not arranged; their boxes count towards the base that the groups
// are set beside.
constexpr int16_t kGroupTag = 2;

// A box whose min.x exceeds its max.x counts as empty and is passed over, so a design without
// extent does not distort the sum.
void addToBox(const engine::Box3D& part, engine::Box3D* box) {
  if (part.min.x > part.max.x) return;
  box->min = {std::fmin(box->min.x, part.min.x), std::fmin(box->min.y, part.min.y), std::fmin(box->min.z, part.min.z)};
  box->max = {std::fmax(box->max.x, part.max.x), std::fmax(box->max.y, part.max.y), std::fmax(box->max.z, part.max.z)};
}

bool isEmptyBox(const engine::Box3D& box) { return box.min.x > box.max.x; }

Point3D anchorOf(const engine::EngineView* view, const engine::Box3D& box, bool reverse) {
  return boxSideAnchor(view, box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, reverse);
}

// The design of the partner mate decides when there is a partner; partnerDesign is consulted only
// without one. A mate to the design itself does not count.
bool matedElsewhere(const SceneDesign* design) {
  for (const Mate* m = design->mates; m; m = m->nextInDesign) {
    const SceneDesign* other = m->partner ? m->partner->design : m->partnerDesign;
    if (other && other != design) return true;
  }
  return false;
}

}  // namespace

// Sets the new tagged groups beside the existing designs, one after another in order of tag. New
// are the designs numbered from that of first on; a design with a tag below 251 is judged by its
// source design, and without a source it counts as old.
void arrangeDesignGroups(engine::EngineContext* workspace, const engine::EngineView* view, SceneDesign* first) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !first) return;
  const int32_t b = sceneDesignNumber(scene, first);
  if (b < 1) return;
  const auto isNew = [&](const SceneDesign* e) {
    const SceneDesign* reference = e->gridTag >= kFirstGridTag ? e : e->sourceDesign;
    return reference && sceneDesignNumber(scene, reference) >= b;
  };
  std::vector<int16_t> tags;
  for (SceneDesign* e = scene->designs; e; e = e->nextDesign) {
    int16_t g = e->gridTag;
    SceneDesign* master = e->masterDesign;
    // A member of a copy group that has another design as master is hidden, its master is shown,
    // and the master's tag is entered in the list. The member's own gridTag stays unchanged.
    if (master && master != e && e->state[kStateCopyGroup] > 0) {
      g = master->gridTag;
      master->state[kStateHidden] = 0;
      e->state[kStateHidden] = 1;
    }
    if (isNew(e) && g >= kGroupTag && std::find(tags.begin(), tags.end(), g) == tags.end()) tags.push_back(g);
  }
  std::sort(tags.begin(), tags.end());
  if (tags.empty()) return;
  // Collects the designs that are not arranged, both old ones and those with a low tag. The boxes
  // of the groups are measured before any group moves.
  engine::Box3D base;
  std::vector<engine::Box3D> boxes(tags.size());
  for (SceneDesign* e = scene->designs; e; e = e->nextDesign) {
    engine::Box3D box;
    getDesignExtents(workspace, e, e, true, nullptr, &box);
    if (!isNew(e) || e->gridTag < kGroupTag) {
      addToBox(box, &base);
      continue;
    }
    // A new design whose own tag did not get into the list is counted in the first group's box.
    const auto at = std::find(tags.begin(), tags.end(), e->gridTag);
    addToBox(box, &boxes[at == tags.end() ? 0 : size_t(at - tags.begin())]);
  }
  // The offset builds up because the boxes keep their unmoved positions. Along x, if the base ends
  // at 10 and the first group spans 0 to 4, that group moves by 10; a second group starting at 0
  // then moves by 10 + 4 = 14, to where the first now ends.
  Point3D offset;
  for (size_t k = 0; k < tags.size(); ++k) {
    const engine::Box3D& before = k == 0 ? base : boxes[k - 1];
    // With nothing to set the first group beside, the origin serves as its anchor.
    const Point3D a = k == 0 && isEmptyBox(base) ? Point3D{} : anchorOf(view, before, true);
    const Point3D bAnchor = anchorOf(view, boxes[k], false);
    offset = {offset.x + a.x - bAnchor.x, offset.y + a.y - bAnchor.y, offset.z + a.z - bAnchor.z};
    engine::Frame3D move;
    move.translation = offset;
    // Designs mated to another design stay where they are, although their boxes were counted in
    // the group.
    for (SceneDesign* e = scene->designs; e; e = e->nextDesign)
      if (isNew(e) && e->gridTag == tags[k] && !matedElsewhere(e)) transformDesign3D(move, e);
  }
  scene->sceneBoxValid = 0;
}

namespace {

// Solid models belong together when they share the model, so a solid model and a folded design
// never match. A folded design without a master counts as its own.
bool sameGroup(const SceneDesign* a, const SceneDesign* b) {
  if (a->solidModel || b->solidModel) return a->solidModel == b->solidModel;
  const SceneDesign* ma = a->masterDesign ? a->masterDesign : a;
  const SceneDesign* mb = b->masterDesign ? b->masterDesign : b;
  return ma == mb;
}

// A solid model whose meshes are missing counts as holding items even with an empty section;
// otherwise a section that is not empty is required.
bool holdsItems(const SceneDesign* design) {
  if (design->solidModel) return !design->solidModel->meshes || (design->section && !engine::isNodeEmpty(design->section));
  return design->section && !engine::isNodeEmpty(design->section);
}

void copySectionOf(engine::EngineContext* workspace, const SceneDesign* from, SceneDesign* to) {
  // Without both sections there is nothing to copy, and with one shared section the items would be
  // copied onto themselves.
  if (!from->section || !to->section || from->section == to->section) return;
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, from->section, &cursor);
  engine::copySectionItems(cursor, to->section);
}

// The member lets go of its display data and of its references to the
// old master's textures and nodes.
void dropSharedDisplay(engine::EngineContext* workspace, SceneDesign* member) {
  // The display data and face nodes are released while the member still names its textures and
  // source design; those references are cleared last.
  freeDesignDisplayData(workspace, member, false);
  for (Face* face = member->faces; face; face = face->nextFace) releaseFaceDisplayNode(workspace, member, face);
  member->textures = nullptr;
  member->sourceDesign = nullptr;
}

// The design becomes its own master: its faces bound to its own section's
// faces (copied there by the caller), with hole loops of their own, and its
// shared display data let go of.
void giveOwnFaces(engine::EngineContext* workspace, SceneDesign* design) {
  // The shared display data goes while the design still names its old master; the design is made
  // its own master before its faces are bound to its own sections.
  dropSharedDisplay(workspace, design);
  design->masterDesign = design;
  design->masterNumber = sceneDesignNumber(sceneOf(workspace), design);
  bindFaceSections(workspace, design);
  // The old loops are replaced and not freed, since other members of the group may still point to
  // them.
  for (Face* face = design->faces; face; face = face->nextFace)
    face->holes = face->holes ? engine::copyLoopsBelowPen99(face->holes) : nullptr;
}

}  // namespace

// Leaves solid models, designs without a master and masters themselves untouched.
void detachDesignCopy(engine::EngineContext* workspace, SceneDesign* copy) {
  if (!sceneOf(workspace) || !copy || copy->solidModel) return;
  SceneDesign* master = copy->masterDesign;
  if (!master || master == copy) return;
  // Sections must be bound first, as copySectionOf does nothing when either one is missing, and
  // the items must be in place before giveOwnFaces binds the faces to them.
  bindDesignSections(workspace);
  copySectionOf(workspace, master, copy);
  giveOwnFaces(workspace, copy);
}

// Splits the group by selection state and returns the master of the part that breaks away, or null
// when no member holds items or no unselected member can take over.
SceneDesign* splitCopyGroup(engine::EngineContext* workspace, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design) return nullptr;
  bindDesignSections(workspace);
  std::vector<SceneDesign*> members;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (sameGroup(d, design)) members.push_back(d);
  SceneDesign* first = nullptr;
  for (SceneDesign* d : members)
    if (holdsItems(d)) {
      first = d;
      break;
    }
  if (!first) return nullptr;
  const bool solid = design->solidModel != nullptr;
  const auto state = [workspace](const SceneDesign* d) { return designSelectionState(workspace, d); };
  SceneDesign* master = nullptr;
  int32_t side = 0;
  // The member holding the items keeps its side, and the other side needs a master. If A holds the
  // items and A and B are selected but C is not, splitting at A copies the items to C, and side 0
  // breaks away. If A is not selected and the split is at selected B, then B gets the items and
  // side 1 breaks away.
  if (design == first || state(design) == state(first)) {
    for (SceneDesign* d : members)
      if (state(d) == 0) {
        master = d;
        break;
      }
    if (!master) return nullptr;
    copySectionOf(workspace, first, master);
    side = 0;
  } else {
    copySectionOf(workspace, first, design);
    master = design;
    side = 1;
  }
  // Solid models have no master to change, so copying the items is all they need.
  if (solid) return master;
  SceneDesign* oldMaster = design->masterDesign ? design->masterDesign : design;
  // The chosen master already leads the group, so no faces or master references have to change.
  if (master == oldMaster) return master;

  // The new master's faces on its own sections, with loops of their own.
  giveOwnFaces(workspace, master);
  // The new master's faces and loops are ready by now, and the members on its side take them over.
  // The old master and members in another state keep what they have.
  for (SceneDesign* d : members) {
    if (d == master || d == oldMaster || state(d) != side) continue;
    dropSharedDisplay(workspace, d);
    d->masterDesign = master;
    d->masterNumber = master->masterNumber;
    Face* own = master->faces;
    // The sections, outlines and hole loops are shared by pointer with the new master's faces in
    // the same places; the members get no loops of their own.
    for (Face* face = d->faces; face && own; face = face->nextFace, own = own->nextFace) {
      face->faceSection = own->faceSection;
      face->outlineSection = own->outlineSection;
      face->outline = own->outline;
      face->outlineState = own->outlineState;
      face->insideSection = own->insideSection;
      face->printSection = own->printSection;
      face->backPrintSection = own->backPrintSection;
      face->holes = own->holes;
    }
  }
  return master;
}

// True when the stored data is JPEG afterwards, including when it was already; false without
// pixels or for any other stored kind than PNG.
bool recodeImageAsJpeg(engine::ImageItem* image, int quality) {
  if (!image || !image->pixels) return false;
  engine::ImagePixels& picture = *image->pixels;
  if (picture.storedKind == kJpegStored) return true;
  if (picture.storedKind != kPngStored) return false;
  // The bytes go only once the picture they hold is decoded.
  platform::StatusWord status;
  engine::loadImagePixels(*image, status);
  if (!picture.pixelsValid) return false;
  // The PNG bytes are put aside so that they can be restored if encoding fails.
  std::vector<uint8_t> png = std::move(picture.storedData);
  const int32_t pngSize = picture.storedSize;
  // The stored data is emptied and its kind set to JPEG before ensureStoredImageData is called, so
  // that it has no old bytes to find and encodes from the decoded pixels.
  picture.storedData.clear();
  picture.storedSize = 0;
  picture.storedKind = kJpegStored;
  if (engine::ensureStoredImageData(*image, quality)) return true;
  // Encoding failed: kind, bytes and size go back together, so the image still describes its PNG
  // data correctly.
  picture.storedKind = kPngStored;
  picture.storedData = std::move(png);
  picture.storedSize = pngSize;
  return false;
}

// Releases the display data, the print images of both sides of each face and the design's face
// image. The display nodes of the faces are let go here only for designs without a solid model.
void releaseDesignImages(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return;
  freeDesignDisplayData(workspace, design, true);
  for (Face* face = design->faces; face; face = face->nextFace) {
    for (engine::ImageItem** image : {&face->printImage, &face->backPrintImage})
      if (*image) engine::freeImageItemAndData(*image);
    if (!design->solidModel) releaseFaceDisplayNode(workspace, design, face);
  }
  if (design->faceImage) engine::freeImageItemAndData(design->faceImage);
}

void releaseSceneImages(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  // Without a scene the loop starts at null and nothing is released.
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) releaseDesignImages(workspace, d);
}

}  // namespace fold
