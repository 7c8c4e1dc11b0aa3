/*
 * Flips the recorded joins of one snapshot and lets the 2D workspaces behind the joined designs
 * follow. An exchange parks the second design's fold model and section content in the join entry,
 * or hands them back, points the members at their master, shares that master's model with them,
 * and only then shifts them by the entry's offset. The part references in the mate texts come
 * next, and the undo or redo in the collected workspaces last. The entries carry toggle, offsets,
 * parked model and section from one call to the next.
 */
#include "fold/history/design_joins.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/undo_state.h"
#include "engine/context/workspace.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/layers/part_boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/undo_commands/undo_commands.h"
#include "fold/history/fold_model_undo.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {

constexpr int kMaxJoinPairs = 100;

engine::Transform2D translation(float x, float y) {
  engine::Transform2D t = engine::identityTransform();
  t.ox = x;
  t.oy = y;
  return t;
}

void movePoint(engine::Point2D* p, float x, float y) {
  p->x += x;
  p->y += y;
}

const SceneDesign* masterOf(const SceneDesign* design) {
  return design && design->masterDesign ? design->masterDesign : design;
}

// The text of an undo group: the command text of its first record that has
// one, cut to the compared length.
std::string groupText(const engine::UndoGroup* group) {
  for (const engine::UndoRecord* r = group->records; r; r = r->next)
    if (r->hasText) return r->commandText.substr(0, kMaxSyncTextLength);
  return std::string();
}

// The name the snapshot recorded for the workspace (its last matching
// entry); false when it has none.
bool recordedName(const StateSnapshot* snapshot, const engine::EngineContext* source, std::string* name) {
  // The name is cut to the same length as in groupText, so long texts still match on their leading
  // part. A null snapshot finds nothing, and name is then left unwritten.
  bool found = false;
  const int count = std::min<int>(snapshot ? snapshot->workspaceCount : 0, kMaxStepWorkspaces);
  for (int i = 0; i < count; ++i) {
    if (snapshot->workspaces[static_cast<size_t>(i)] != source) continue;
    *name = engine::stringToStd(snapshot->workspaceNames[static_cast<size_t>(i)]).substr(0, kMaxSyncTextLength);
    found = true;
  }
  return found;
}

engine::ItemTreeNode* designSection(engine::EngineContext* workspace, Scene3D* scene, int32_t number) {
  if (!scene->sceneSection || number < 1) return nullptr;
  char name[16];
  std::snprintf(name, sizeof name, "D%d", number);
  return engine::lookupSection(workspace, scene->sceneSection, name);
}

// The "P%d:" references to one design number in the mates' descriptions
// become references to the other.
void renamePartReference(SceneDesign* design, int32_t from, int32_t to) {
  if (from <= 0) return;
  // The colon is part of the pattern, so that changing 1 leaves "P12:" alone.
  char old[16], now[16];
  std::snprintf(old, sizeof old, "P%d:", from);
  std::snprintf(now, sizeof now, "P%d:", to);
  for (Mate* mate = design->mates; mate; mate = mate->nextInDesign) {
    if (!mate->description) continue;
    std::string text = mate->description;
    bool changed = false;
    // The search goes on behind the inserted text. With 2 becoming 12, "P2:a P2:b" turns into
    // "P12:a P2:b", the search resumes at index 4 and finds the second reference at 6.
    for (size_t at = text.find(old); at != std::string::npos; at = text.find(old, at + std::strlen(now))) {
      text.replace(at, std::strlen(old), now);
      changed = true;
    }
    if (!changed) continue;
    freeBuffer(&mate->description);
    mate->description = copyText(text.c_str());
  }
}

struct CollectedWorkspace {
  engine::EngineContext* workspace;
  engine::EngineView* view;
};

// Moves the joined design's 2D geometry by v and its faces' frames the
// other way, so that the faces stand where they stood; the mates move with
// it. A design given back its own model (a take back) keeps that model as
// it was kept: only its mates, which stayed with it, move back.
void moveJoinedDesign(SceneDesign* p, const SceneDesign* target, float vx, float vy, bool ownModelBack) {
  const engine::Transform2D v = translation(vx, vy);
  if (!ownModelBack) {
    translateDesignGeometry(p, v);
    // Composed ahead of the face's old frame, this cancels the 2D shift: with vx = 5 a point at x
    // = 10 becomes 15, goes back to 10 and is then placed as before.
    engine::Frame3D back;
    back.translation = {-vx, -vy, 0.0f};
    int n = 1;
    for (Face* face = p->faces; face; face = face->nextFace, ++n) {
      const Face* same = getNthFace(target->faces, n);
      if (p == target || (same && same->innerItems != face->innerItems))
        engine::transformItemList(v, face->innerItems);
      engine::Frame3D frame;
      engine::composeTransforms3D(back, face->frame, &frame);
      face->frame = frame;
    }
  }
  for (Mate* mate = p->mates; mate; mate = mate->nextInDesign) {
    movePoint(&mate->anchor, vx, vy);
    movePoint(&mate->anchor1, vx, vy);
    engine::transformItemList(v, mate->items);
    engine::transformItemList(v, mate->targetItems);
  }
}

}  // namespace

int32_t exchangeJoinedDesigns(engine::EngineContext* workspace, StateSnapshot* snapshot) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !snapshot || !snapshot->joinEntries) return kJoinNoWorkspace;
  // Only the first entry's toggle counts. It is flipped before the entries are handled, so a value
  // of 0 joins now and leaves 1, which makes the next call a take back.
  const int32_t t = snapshot->joinEntries->toggle;
  snapshot->joinEntries->toggle = 1 - t;
  const bool join = t == 0;
  std::vector<std::pair<SceneDesign*, SceneDesign*>> pairs;
  std::vector<CollectedWorkspace> collected;
  SceneDesign* lastA = nullptr;
  SceneDesign* lastB = nullptr;
  for (JoinEntry* entry = snapshot->joinEntries; entry; entry = entry->next) {
    if (!entry->firstGroup || !entry->secondGroup || entry->firstGroupCount < 1 || entry->secondGroupCount < 1)
      continue;
    SceneDesign* a = entry->firstGroup[0].design;
    SceneDesign* b = entry->secondGroup[0].design;
    if (!a || !b) continue;
    lastA = a;
    lastB = b;
    if (pairs.size() < kMaxJoinPairs) pairs.emplace_back(a, b);
    scene->displayListsBuilt = 0;
    if (b->sourceWorkspace && collected.size() < kMaxStepWorkspaces)
      collected.push_back({b->sourceWorkspace, entry->view});
    const int32_t g = sceneDesignNumber(scene, b), h = sceneDesignNumber(scene, a);
    engine::ItemTreeNode* l = designSection(workspace, scene, g);
    engine::ItemTreeNode* m = designSection(workspace, scene, h);
    SceneDesign* target = nullptr;
    engine::ItemTreeNode* section = nullptr;
    // The sign changes before the offset is used: a stored -20 becomes 20 and the join moves by
    // 20, then the take back turns it into -20 and moves back by as much.
    entry->offsetX = -entry->offsetX;
    entry->offsetY = -entry->offsetY;
    if (join) {
      // B's own section content and fold model are kept with the entry.
      entry->section = engine::newNamedSectionNode("D");
      if (l) engine::moveRecordChildren(l, entry->section);
      entry->savedDesign = newDesign3D();
      entry->savedDesign->faces = b->faces;
      entry->savedDesign->folds = b->folds;
      entry->savedDesign->foldOrder = b->foldOrder;
      entry->savedDesign->baseFace = b->baseFace;
      entry->savedDesign->baseFaceNumber = b->baseFaceNumber;
      // The entry now holds these records. Clearing B's pointers keeps releaseSharedFoldModel
      // further down from freeing the parked model, and shareFoldModel needs empty lists to fill.
      b->faces = nullptr;
      b->folds = nullptr;
      b->foldOrder = nullptr;
      b->baseFace = nullptr;
      // The design with the lower number leads the joined group. With B = 2 and A = 5 the content
      // of "D5" moves into "D2" and B takes A's model; with B = 5 and A = 2, A is the target and B
      // is handled as a member below.
      if (g < h) {
        if (m && l) engine::moveRecordChildren(m, l);
        shareFoldModel(a, b);
        target = b;
        section = l;
      } else {
        target = a;
        section = m;
      }
    } else {
      // The order matters: B's section must hand A's content back before B's parked content enters
      // it, or both would end up below A's section.
      if (g < h && l && m) engine::moveRecordChildren(l, m);
      if (entry->section && l) engine::moveRecordChildren(entry->section, l);
      engine::freeItemTree(&entry->section);
      releaseSharedFoldModel(b);
      if (SceneDesign* kept = entry->savedDesign) {
        b->faces = kept->faces;
        b->folds = kept->folds;
        b->foldOrder = kept->foldOrder;
        b->baseFace = kept->baseFace;
        b->baseFaceNumber = kept->baseFaceNumber;
        // The parked record is emptied first, so that freeing it does not reach the model B has
        // just got back.
        kept->faces = nullptr;
        kept->folds = nullptr;
        kept->foldOrder = nullptr;
        kept->baseFace = nullptr;
        freeDesign3D(&entry->savedDesign);
      }
      target = b;
      section = l;
    }
    const int32_t w = sceneDesignNumber(scene, target);
    for (uint32_t i = 0; i < entry->secondGroupCount; ++i) {
      SceneDesign* p = entry->secondGroup[i].design;
      if (!p) continue;
      p->masterDesign = target;
      p->designId = w;
      // Members other than the target drop their old copy before taking a new one, since
      // shareFoldModel overwrites the list heads.
      if (p != target) {
        releaseSharedFoldModel(p);
        shareFoldModel(target, p);
      }
      if (section) p->section = section;
      // On a take back the faces and folds come from the parked model, which the join did not
      // shift, so only the mates need moving.
      moveJoinedDesign(p, target, entry->offsetX, entry->offsetY, !join);
    }
    // Only with this numbering does a join put A's group below B, so only here must the group
    // change master and section, and return to A on a take back.
    if (g < h) {
      SceneDesign* master = join ? target : a;
      for (int32_t i = 0; i < entry->firstGroupCount; ++i) {
        SceneDesign* p = entry->firstGroup[i].design;
        if (!p) continue;
        p->masterDesign = master;
        p->designId = sceneDesignNumber(scene, master);
        if (engine::ItemTreeNode* s = join ? l : m) p->section = s;
      }
    }
  }
  // References to the joined design's canvas part in the mates' texts
  // follow the join.
  if (lastA && lastB) {
    // With A's design number 3 and B's 7, a join turns "P7:" into "P3:" and a take back does the
    // opposite, in designs under the master concerned. The last usable entry supplies the two
    // numbers.
    const int32_t numberA = lastA->designNumber, numberB = lastB->designNumber;
    const SceneDesign* master = join ? masterOf(lastA) : masterOf(lastB);
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (masterOf(d) != master) continue;
      if (join) renamePartReference(d, numberB, numberA);
      else renamePartReference(d, numberA, numberB);
    }
  }
  scene->displayListsBuilt = 0;
  int32_t result = kJoinNoWorkspace;
  for (const CollectedWorkspace& c : collected) {
    // A join calls for an undo in the source workspace, a take back for a redo.
    const bool synced = syncSourceWorkspaceUndo(workspace, snapshot, c.workspace, c.view, !join, kSyncAfterJoin);
    // One failure sticks: answers of true, false, true give 3, then 2, and stay at 2.
    if (result != kJoinNotSynced) result = synced ? kJoinSynced : kJoinNotSynced;
  }
  return result;
}

bool syncSourceWorkspaceUndo(engine::EngineContext*, const StateSnapshot* snapshot, engine::EngineContext* source,
                             engine::EngineView* view, bool redo, int32_t marker) {
  if (!source) return true;
  if (marker == kSyncAfterJoin && source->partCount <= 0) return true;
  engine::UndoGroup* newest = redo ? source->undo.redoList : source->undo.undoList;
  if (!newest) return false;
  std::string name;
  if (!recordedName(snapshot, source, &name)) return false;
  // Only the newest group is taken back (or redone): an older one that
  // matches would take the edits after it back with it.
  if (groupText(newest) != name) return false;
  {
    engine::CurrentContextScope current(source, view);
    if (redo) engine::redoCommand(source);
    else engine::undoCommand(source, false);
    if (source->partCount > 0) engine::refreshPartBoxes(source, view, 1);
  }
  return true;
}

void translateDesignGeometry(SceneDesign* design, const engine::Transform2D& transform) {
  if (!design) return;
  for (Fold* list : {design->folds, design->hingeFolds}) {
    for (Fold* fold = list; fold; fold = fold->nextFold) {
      engine::transformItemList(transform, fold->lineItems);
      engine::transformItemList(transform, fold->splitItems);
      engine::transformItemList(transform, fold->bendItems);
      for (engine::Loop* loops : {fold->loops, fold->moreLoops})
        for (engine::Loop* loop = loops; loop; loop = loop->next) engine::transformItemList(transform, loop->items);
    }
  }
}

void boxOfTransformedBox(const engine::Box3D& box, const engine::Frame3D& frame, engine::Box3D* out) {
  engine::Box3D result;
  if (box.max.x < box.min.x || box.max.y < box.min.y || box.max.z < box.min.z) {
    *out = result;
    return;
  }
  // A rotation can make any corner the outermost one, so all eight are carried over: a box 0..2 by
  // 0..1 turned by 90 degrees about z spans -1..0 by 0..2. The result is built aside, so out may
  // be the input box.
  for (float x : {box.min.x, box.max.x})
    for (float y : {box.min.y, box.max.y})
      for (float z : {box.min.z, box.max.z}) {
        engine::Point3D corner;
        engine::transformPoint3D({x, y, z}, frame, &corner);
        engine::extendBox3D(corner, &result);
      }
  *out = result;
}

}  // namespace fold
