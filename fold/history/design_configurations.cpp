// The configurations of the scene's designs.
#include "fold/history/design_configurations.h"

#include <cstring>

#include "engine/base/item.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/extents/scene_extents.h"
#include "fold/history/apply_snapshot.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_sections.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

using engine::EngineContext;

// Half a turn in radians. gotoDesConfiguration gives this value to all three part angles of a face
// it lays flat.
constexpr float kFlatBend = 3.1415927f;
// Highest item number the thumbnail scan accepts. It is below the int16_t maximum of 32767, so the
// narrowing cast before findItem cannot overflow.
constexpr int16_t kLastItemNumber = 30000;

// A design without a master is its own master, so the result is null only if the argument is. The
// const_cast exists because the scene's entries hold non-const designs.
SceneDesign* masterOf(const SceneDesign* design) {
  return design->masterDesign ? design->masterDesign : const_cast<SceneDesign*>(design);
}

// The table is keyed by master, so a copy and its master reach the same entry. The first match
// wins, and the result points into the scene's table rather than to a copy of the entry.
DesignConfigurations* entryOf(Scene3D* scene, const SceneDesign* design) {
  if (!scene || !design) return nullptr;
  const SceneDesign* master = masterOf(design);
  for (DesignConfigurations& entry : scene->configurations)
    if (entry.design == master) return &entry;
  return nullptr;
}

// Takes the angles and layer values from `from`, but the fold, design and index from the
// arguments. The index is therefore computed in the target design, and an index held by `from` is
// not carried over.
FoldState* foldStateFor(Fold* fold, SceneDesign* design, const FoldState& from) {
  FoldState* state = newFoldState();
  state->fold = fold;
  state->design = design;
  state->angle = from.angle;
  state->layerOffset = from.layerOffset;
  state->layerDepth = from.layerDepth;
  state->angleAfter = from.angleAfter;
  state->layerOffsetAfter = from.layerOffsetAfter;
  state->layerDepthAfter = from.layerDepthAfter;
  state->foldIndex = static_cast<int16_t>(getFoldIndex(design, fold));
  return state;
}

// As with folds, the face number is looked up in the target design. copySceneConfigurations later
// relies on that number to find the matching face in another scene.
FaceState* faceStateFor(Face* face, SceneDesign* design, const CurveParams& params) {
  FaceState* state = newFaceState();
  state->face = face;
  state->design = design;
  state->faceNumber = static_cast<int16_t>(getFaceIndex(design, face));
  state->curveParams = params;
  return state;
}

// Walks the chain of next pointers to its end, so states keep the order in which they were added.
// An empty list needs no special case, because the head pointer itself is then the slot that gets
// filled.
template <class State>
void append(State** head, State* state) {
  while (*head) head = &(*head)->next;
  *head = state;
}

// Compares addresses, so the snapshot must already refer to the design's own faces;
// gotoDesConfiguration therefore asks only after retargeting.
bool hasFaceState(const StateSnapshot* s, const Face* face) {
  for (const FaceState* f = s->faceStates; f; f = f->next)
    if (f->face == face) return true;
  return false;
}

}  // namespace

MateState* mateStateFromRecord(const engine::MateStateRecord& record, const std::vector<Mate*>* mates) {
  // File indices count from 1: index 3 reads element 2, while 0, a negative number or one past the
  // table's size gives null.
  const auto tableMate = [mates](int32_t index) -> Mate* {
    if (!mates || index < 1 || static_cast<size_t>(index) > mates->size()) return nullptr;
    return (*mates)[static_cast<size_t>(index - 1)];
  };
  Mate* mate = tableMate(record.mate);
  // Without its mate the whole state is dropped, whereas a reference that cannot be found only
  // leaves a null in its slot.
  if (!mate) return nullptr;
  MateState* state = newMateState();
  state->mate = mate;
  state->mode = record.values[0];
  state->type = record.values[1];
  state->refCount = record.values[2];
  state->refIndex = record.values[3];
  state->sideId = record.values[4];
  state->savedState = record.values[5];
  // Stops at the shorter of the two arrays, so neither is read or written past its end.
  for (size_t k = 0; k < state->refs.size() && k < record.refs.size(); ++k) state->refs[k] = tableMate(record.refs[k]);
  return state;
}


NamedConfiguration* findDesignConfiguration(EngineContext* workspace, const SceneDesign* design,
                                            const std::string& name) {
  if (!workspace || name.empty()) return nullptr;
  DesignConfigurations* entry = entryOf(sceneOf(workspace), design);
  if (!entry) return nullptr;
  for (NamedConfiguration& c : entry->configurations)
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<std::string> getDesignConfigurationNames(EngineContext* workspace, const SceneDesign* design,
                                                     bool storedOnly) {
  std::vector<std::string> names;
  DesignConfigurations* entry = workspace ? entryOf(sceneOf(workspace), design) : nullptr;
  if (!entry) return names;
  // A configuration may be a bare name without a snapshot; storedOnly leaves those out, since
  // gotoDesConfiguration does nothing for them.
  for (const NamedConfiguration& c : entry->configurations)
    if (!storedOnly || c.snapshot) names.push_back(c.name);
  return names;
}

StateSnapshot* retargetSnapshot(EngineContext* workspace, SceneDesign* design, StateSnapshot* snapshot) {
  if (!workspace || !design || !snapshot || !design->folds) return snapshot;
  // One stored fold that is its own nearest fold in this design is enough to take the snapshot as
  // belonging to it. The caller then gets the same pointer back and must not free it as a
  // conversion.
  for (const FoldState* f = snapshot->foldStates; f; f = f->next)
    if (f->fold && findNearestFold(design, f->fold) == f->fold) return snapshot;
  // The new snapshot receives fold and face states only, each rebuilt around the design's nearest
  // part.
  StateSnapshot* out = newSnapshot();
  for (const FoldState* f = snapshot->foldStates; f; f = f->next)
    if (Fold* nearest = f->fold ? findNearestFold(design, f->fold) : nullptr)
      append(&out->foldStates, foldStateFor(nearest, design, *f));
  for (const FaceState* f = snapshot->faceStates; f; f = f->next) {
    Face* nearest = f->face ? findNearestSection(f->face, design->faces) : nullptr;
    if (!nearest) continue;
    FaceState* state = faceStateFor(nearest, design, f->curveParams);
    // Face states are put in front, so their order is the reverse of the source's, while fold
    // states keep theirs.
    state->next = out->faceStates;
    out->faceStates = state;
  }
  return out;
}

// Must run while the old design's folds and faces still exist, because the nearest-part search
// starts from the ones the stored states point to.
void retargetDesignConfigurations(EngineContext* workspace, SceneDesign* oldDesign, SceneDesign* newDesign) {
  Scene3D* scene = workspace && oldDesign && newDesign ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  for (DesignConfigurations& entry : scene->configurations) {
    if (entry.design != oldDesign) continue;
    for (NamedConfiguration& configuration : entry.configurations) {
      StateSnapshot* converted = retargetSnapshot(workspace, newDesign, configuration.snapshot);
      // The same pointer means nothing was converted; freeing it here would destroy the state the
      // configuration still uses.
      if (converted == configuration.snapshot) continue;
      freeSnapshot(&configuration.snapshot);
      configuration.snapshot = converted;
    }
    entry.design = newDesign;
  }
}

void gotoDesConfiguration(EngineContext* workspace, SceneDesign* design, const std::string& name) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene || !design) return;
  NamedConfiguration* configuration = findDesignConfiguration(workspace, design, name);
  if (!configuration || !configuration->snapshot) return;
  // The angles are recorded before anything is applied, so the step holds the folding to return
  // to. If no step is begun, the configuration is still applied.
  if (StateSnapshot* step = beginUndoStep(scene, kUndoRecording)) {
    for (Fold* fold = design->folds; fold; fold = fold->nextFold) recordFoldState(step, design, fold);
  }
  (void)trimUndoSnapshots(workspace);
  StateSnapshot* state = retargetSnapshot(workspace, design, configuration->snapshot);
  // A bent face the state does not name is laid flat.
  for (Face* face = design->faces; face; face = face->nextFace) {
    // Faces without curve parameters are not bent and need no state.
    if (!face->curveParams || hasFaceState(state, face)) continue;
    CurveParams flat;
    flat.part1Angle = flat.part2Angle = flat.part3Angle = kFlatBend;
    FaceState* added = faceStateFor(face, design, flat);
    added->next = state->faceStates;
    state->faceStates = added;
  }
  (void)applySnapshot(workspace, kApplyGiven, state);
  // A converted snapshot belongs to this call and is freed, while the stored one stays with its
  // configuration.
  if (state != configuration->snapshot) freeSnapshot(&state);
}

void adoptLoadedConfigurations(EngineContext* workspace, SceneDesign* first, std::vector<engine::DesignStates>* loaded,
                               const std::vector<Mate*>* mateTable) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !loaded) return;
  for (const engine::DesignStates& states : *loaded) {
    SceneDesign* design = states.designNumber >= 1 ? getNthDesign(first, states.designNumber) : nullptr;
    // A number above 1 that yields the first design counts as not found; otherwise its states
    // would land on the wrong design.
    if (!design || (states.designNumber > 1 && design == first)) continue;
    DesignConfigurations entry;
    entry.design = design;
    for (const engine::DesignStateEntry& read : states.states) {
      NamedConfiguration configuration;
      configuration.name = read.name;
      if (read.hasSnapshot) {
        StateSnapshot* snapshot = newSnapshot();
        for (const engine::FoldStateRecord& f : read.snapshot.foldStates) {
          // The record counts folds from 0 and the lookup from 1, so record index 0 asks for fold
          // 1. Face numbers already start at 1 and are used as read.
          Fold* fold = f.foldIndex >= 0 ? getNthOrderedFold(design->foldOrder, f.foldIndex + 1) : nullptr;
          if (!fold) continue;
          FoldState from;
          from.angle = f.angle;
          append(&snapshot->foldStates, foldStateFor(fold, design, from));
        }
        for (const engine::FaceStateRecord& f : read.snapshot.faceStates) {
          Face* face = f.face >= 1 ? getNthFace(design->faces, f.face) : nullptr;
          if (!face) continue;
          // The record's separate angle goes in third place, between the second and third of the
          // extra values.
          CurveParams params{f.extra[0], f.extra[1], f.angle, f.extra[2], f.extra[3]};
          append(&snapshot->faceStates, faceStateFor(face, design, params));
        }
        for (const engine::MateStateRecord& m : read.snapshot.mateStates)
          if (MateState* state = mateStateFromRecord(m, mateTable)) append(&snapshot->mateStates, state);
        configuration.snapshot = snapshot;
      }
      entry.configurations.push_back(std::move(configuration));
    }
    scene->configurations.push_back(std::move(entry));
  }
  // Clears the list even when some designs were skipped, so a second call cannot add the same
  // entries again.
  loaded->clear();
}

void loadConfigurationThumbnails(EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !workspace->root) return;
  engine::ItemTreeNode* thumbs = childNamed(workspace->root, "THUMB");
  if (!thumbs) return;
  int n = 1;
  for (DesignConfigurations& entry : scene->configurations) {
    // The number advances even when a section is missing, so a gap at D2 still leaves the third
    // entry paired with D3.
    engine::ItemTreeNode* section = childNamed(thumbs, ("D" + std::to_string(n++)).c_str());
    if (!section) continue;
    int number = 0;
    for (NamedConfiguration& c : entry.configurations) {
      if (!c.snapshot) continue;
      // Searching from one past the last number skips gaps: with items 3 and 7, the first
      // configuration with a state gets 3 and the next 7. An item that is not an image still uses
      // up its configuration's turn.
      number = engine::entryNumberAtOrAfter(section, number + 1);
      if (number <= 0 || number > kLastItemNumber) break;
      const engine::Item* item = engine::findItem(section, static_cast<int16_t>(number));
      // The thumbnail stays the section's item; the scene only refers to it.
      if (item && item->kind == engine::ItemKind::Image) c.thumbnail = const_cast<engine::Item*>(item);
    }
  }
}

void copySceneConfigurations(EngineContext* target, EngineContext* source, int offset) {
  Scene3D* to = sceneOf(target);
  Scene3D* from = sceneOf(source);
  if (!to || !from) return;
  for (const DesignConfigurations& entry : from->configurations) {
    const int position = sceneDesignNumber(from, entry.design);
    // With an offset of 4, the source's design 2 maps to the target's design 6. An entry whose
    // design is not in the source scene, or has no counterpart, is skipped.
    SceneDesign* design = position > 0 ? sceneDesignAt(to, position + offset) : nullptr;
    if (!design) continue;
    DesignConfigurations copy;
    copy.design = design;
    for (const NamedConfiguration& c : entry.configurations) {
      NamedConfiguration named;
      named.name = c.name;
      // Thumbnails stay with the source workspace's sections.
      if (c.snapshot) {
        named.snapshot = newSnapshot();
        for (const FoldState* f = c.snapshot->foldStates; f; f = f->next) {
          // The place is worked out from the fold in the source design and then used in the
          // target's folding order, so both designs must list their folds in the same order.
          Fold* fold = getNthOrderedFold(design->foldOrder, getFoldIndex(entry.design, f->fold));
          if (fold) append(&named.snapshot->foldStates, foldStateFor(fold, design, *f));
        }
        for (const FaceState* f = c.snapshot->faceStates; f; f = f->next) {
          Face* face = f->faceNumber >= 1 ? getNthFace(design->faces, f->faceNumber) : nullptr;
          if (!face) continue;
          // A design with curved folds needs curve parameters on the face itself, since
          // gotoDesConfiguration passes over faces that have none.
          if (design->curvedFolds > 0) ensureCurveParams(face);
          append(&named.snapshot->faceStates, faceStateFor(face, design, f->curveParams));
        }
      }
      copy.configurations.push_back(std::move(named));
    }
    to->configurations.push_back(std::move(copy));
  }
}

}  // namespace fold
