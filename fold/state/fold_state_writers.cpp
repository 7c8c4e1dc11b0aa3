// The per-design fold settings of a scene written into fold variables.
#include "fold/state/fold_state_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/camera.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/stripping_board_tree.h"
#include "engine/layers/part_stamps.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_tree.h"
#include "engine/session/number_format.h"
#include "engine/variables/variable_access.h"
#include "fold/board/board_vars.h"
#include "fold/creases/fold_state_services.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/designs/design_fold_vars.h"
#include "fold/hardware/hardware_positions.h"
#include "fold/history/design_configurations.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/shelf_display.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/scene/copy_links.h"
#include "fold/scene/scene_lookups.h"
#include "fold/scene/variable_groups.h"
#include "platform/status_word.h"

namespace fold {

namespace {

constexpr int kFoldNameTexts = 4;
constexpr int16_t kFirstThumbnailNumber = 100;  // 1.00
constexpr int16_t kLastThumbnailNumber = 30000;

using engine::EngineContext;

// Fold values and layer offsets of at most this size count as zero. Their variables are removed or
// left out of the record.
constexpr float kValueThreshold = 1e-4f;
// A copy's fold has to differ from the master's by more than these amounts before its angle is
// written for the copy.
constexpr float kCopyAngleTolerance = 0.001f;
constexpr float kCopyValueTolerance = 0.01f;
constexpr size_t kMostBaseFoldListLength = 4095;
constexpr int16_t kFinderFoldKind = 5;
constexpr int16_t kSpecialStyleLineType = 101;
constexpr float kSmallestFieldOfView = 1e-5f;
// Starting distance of the nearest-fold search. It has to be larger than any distance that is to
// be found.
constexpr double kFarAway = 1e10;

engine::VariableWorkspace* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

void setNumber(EngineContext* workspace, const std::string& name, float value) {
  platform::StatusWord status;
  (void)engine::setNumberVariable(storeOf(workspace), status, name, value);
}

// True only when a variable was really deleted. The loop that clears stale copy groups relies on
// this to find its end.
bool removeVariable(EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  return engine::deleteVariable(storeOf(workspace), status, name) == 1;
}

// A cleared flag is stored as a missing variable, not as 0. The delete also takes away a mark left
// by an earlier save.
void setOrDelete(EngineContext* workspace, const std::string& name, bool set) {
  if (set)
    setNumber(workspace, name, 1.0f);
  else
    (void)removeVariable(workspace, name);
}

// This test decides which folds are numbered, for a design and for its copies alike. Changing it
// shifts the fold numbers of both. A fold is left out for its kind only when its line type matches
// too.
bool qualifies(const Fold* fold) {
  if (!fold->name || !*fold->name) return false;
  return !(fold->kind == kFinderFoldKind && getFoldLineType(fold) == kSpecialStyleLineType);
}

// Appends an entry to a base-fold list unless the list would reach its
// limit.
void appendBaseFold(std::string* list, int entry) {
  // The separating space is part of the measured text. Entries 3 and 5 give "3 5", and an entry
  // that would bring the list to the limit is dropped whole, never cut.
  const std::string text = (list->empty() ? "" : " ") + std::to_string(entry);
  if (list->size() + text.size() < kMostBaseFoldListLength) *list += text;
}

// Finds the fold of a copy that corresponds to a master's fold by comparing the middle points, not
// the list positions. The first of two equally near folds wins, and a design without folds gives
// null.
Fold* nearestFold(const SceneDesign* design, const Fold* to) {
  Fold* best = nullptr;
  double bestDistance = kFarAway;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    const double dx = double(f->middle.x) - to->middle.x;
    const double dy = double(f->middle.y) - to->middle.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = f;
    }
  }
  return best;
}

bool differsFromMaster(const Fold* copy, const Fold* master) {
  return std::fabs(copy->angle - master->angle) > kCopyAngleTolerance ||
         std::fabs(copy->valueF - master->valueF) > kCopyValueTolerance ||
         std::fabs(copy->valueS - master->valueS) > kCopyValueTolerance;
}

// The second base face counts only when it is set and differs from the first.
Face* copyBaseFace(const SceneDesign* copy) {
  if (copy->secondBaseFace && copy->secondBaseFace != copy->baseFace) return copy->secondBaseFace;
  return copy->baseFace;
}

// Copy f of the design under "<P>C<f>.": its visibility (a hidden board or
// display part is hidden by the shelf modes, not by the user: no mark) and
// the folds that differ from the master's.
void writeCopy(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design, SceneDesign* copy,
               const std::string& prefix, int n, int f) {
  platform::StatusWord status;
  const std::string q = prefix + "C" + std::to_string(f) + ".";
  (void)engine::defineVariable(storeOf(target), status, q);
  // The flag is tested on the copy, but the variable goes to the target, which may be another
  // workspace than the scene's.
  setOrDelete(target, q + "INVIS", copy->state[kStateHidden] != 0 && !isShelfFixture(sceneWorkspace, copy));
  const Face* base = copyBaseFace(copy);
  std::string baseFolds;
  int k = 0;
  for (const Fold* master = design->folds; master; master = master->nextFold) {
    if (!qualifies(master)) continue;
    // Counts the qualifying folds of the master in list order. The base fold list and the fallback
    // index below use this count.
    ++k;
    const Fold* c = nearestFold(copy, master);
    if (!c) continue;
    // The master's order number names the values when it has one. saveDesignFoldVars numbers the
    // folds before it writes the copies and takes the numbers back only afterwards, so they are in
    // place here.
    const int index = master->sourceNumber > 0 ? master->sourceNumber : k;
    if (c->nearFace && c->nearFace == base) appendBaseFold(&baseFolds, k);
    // The angle is written only for a fold that differs from the master's. For one that does not,
    // writeFoldValues removes the angle variable, so an old difference does not remain.
    writeFoldValues(target, q, index, c, differsFromMaster(c, master));
  }
  writeBaseFaceVars(sceneWorkspace, target, copy, n, f, k, baseFolds);
  writeDesignMateVars(sceneWorkspace, target, copy, n, f);
}

// Writes the copies in scene order; the next copy number.
int writeCopies(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design,
                const std::string& prefix, int n) {
  Scene3D* scene = sceneOf(sceneWorkspace);
  // Copies are numbered from 1 in scene order, without regard to their own design numbers.
  int f = 1;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || d->masterDesign != design) continue;
    writeCopy(sceneWorkspace, target, design, d, prefix, n, f);
    ++f;
  }
  // Clears the groups of copies that no longer exist and stops at the first missing one. After a
  // save with four copies, a save with two removes C3. and C4. and ends at C5.
  for (int stale = f;; ++stale)
    if (!removeVariable(target, prefix + "C" + std::to_string(stale) + ".")) break;
  return f;
}

// ---- snapshot records ----

constexpr float kNearZeroAngle = 1e-5f;
// A face whose first end value is above this length gets the long form of the bend record.
constexpr float kBentLength = engine::kPointTolerance;

std::string printed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// An angle as the records write it: eight decimals near zero, else six.
std::string recordAngle(float value) {
  // A value of 0.000005 is written as 0.00000500, where six decimals would leave only one digit of
  // it. An angle of 90 is written as 90.000000.
  return printed(std::fabs(value) <= kNearZeroAngle ? "%10.8f" : "%8.6f", value);
}

// Joins group, kind and index into the variable name: group "ANIM.U1.", kind "T" and index 2 give
// "ANIM.U1.T2$".
void setRecord(EngineContext* target, std::string_view prefix, const char* kind, int index,
               const std::string& text) {
  platform::StatusWord status;
  (void)engine::setStringVariable(storeOf(target), status,
                                  std::string(prefix) + kind + std::to_string(index) + "$", text);
}

// A hardware design in the sense of the records: a design showing a solid
// model, fitted to a design from the target, with a name of its own.
bool isTargetHardware(const SceneDesign* design, const EngineContext* target) {
  // The test runs from left to right, so the model and the host are read only after they are known
  // to exist. An empty text counts as no name.
  return design && design->solidModel && design->solidModel->useCount > 0 && design->hostDesign &&
         design->hostDesign->sourceWorkspace == target && design->designText && *design->designText;
}

// The design number, or a hardware design's reference text.
std::string designWord(EngineContext* sceneWorkspace, const EngineContext* target,
                       const SceneDesign* design) {
  // Records use this word so that target hardware is named by its reference and the other designs
  // by their index in the scene.
  if (isTargetHardware(design, target)) {
    std::string reference;
    (void)formatHardwareRef(sceneWorkspace, design, &reference);
    return reference;
  }
  return std::to_string(getDesignIndex(sceneWorkspace, design));
}

// Writes the word, nine rotation numbers column by column, three translation numbers and the flag,
// 14 fields in all. transformAnimationFrames reads the same order back, so a change here has to be
// made there as well.
std::string placementRecord(const std::string& word, const engine::Frame3D& frame, int16_t flag) {
  std::string text = word;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) text += printed(" %8.6f", frame.rotation[size_t(r)][size_t(c)]);
  text += printed(" %6.4f", frame.translation.x);
  text += printed(" %6.4f", frame.translation.y);
  text += printed(" %6.4f", frame.translation.z);
  return text + " " + std::to_string(flag);
}

// The frame of the design's last placement in the list; null when none.
const engine::Frame3D* lastFrameOf(const DesignPlacement* list, const SceneDesign* design) {
  // The whole list is walked on purpose: when a design occurs more than once, its last placement
  // counts.
  const engine::Frame3D* frame = nullptr;
  for (const DesignPlacement* p = list; p; p = p->next)
    if (p->design == design) frame = &p->frame;
  return frame;
}

// The hardware placements of one step; null outside the list.
const DesignPlacement* stepPlacements(const std::vector<DesignPlacement*>& steps, int32_t step) {
  // Steps outside the list give null, so callers can pass a computed step number without checking
  // it.
  return step >= 0 && size_t(step) < steps.size() ? steps[size_t(step)] : nullptr;
}

// One frame: its time, fold, face and placement records, then its mates. A
// hardware design stands where the step's hardware placements put it.
void writeFrame(EngineContext* sceneWorkspace, EngineContext* target, const StateSnapshot* snapshot,
                const std::string& group, const DesignPlacement* hardwareFrames = nullptr) {
  platform::StatusWord status;
  (void)engine::defineVariable(storeOf(target), status, group);
  setNumber(target, group + "TIME", static_cast<float>(snapshot->frameTime));
  writeFoldAngleState(sceneWorkspace, target, snapshot, group);
  writeBendState(sceneWorkspace, target, snapshot, group);
  // The two kinds are counted apart, so the T records and the H records each run from 1 without
  // gaps. A solid-model design that is not target hardware gets no record and uses up no number.
  int designs = 0, hardware = 0;
  for (const DesignPlacement* p = snapshot->placements; p; p = p->next) {
    if (!p->design) continue;
    if (!p->design->solidModel)
      setRecord(
          target, group, "T", ++designs,
          placementRecord(std::to_string(getDesignIndex(sceneWorkspace, p->design)), p->frame, p->hidden));
    else if (isTargetHardware(p->design, target)) {
      // The placement of the snapshot is used only when the step's hardware placements hold none
      // for this design.
      const engine::Frame3D* moved = lastFrameOf(hardwareFrames, p->design);
      setRecord(target, group, "H", ++hardware,
                placementRecord(designWord(sceneWorkspace, target, p->design), moved ? *moved : p->frame,
                                p->hidden));
    }
  }
  writeMateState(sceneWorkspace, target, snapshot, group);
}

}  // namespace

// Writes one F record for each numbered fold: design, fold number and angle, with the two layer
// values added when needed.
void writeFoldAngleState(EngineContext* sceneWorkspace, EngineContext* target, const StateSnapshot* snapshot,
                         std::string_view prefix) {
  if (!sceneWorkspace || !target || !snapshot || prefix.empty()) return;
  int index = 0;
  for (const FoldState* state = snapshot->foldStates; state; state = state->next) {
    // Folds are identified by their order number, so a fold without one is skipped and takes no
    // record index. The numbers have to be assigned before this runs.
    if (!state->fold || state->fold->sourceNumber <= 0) continue;
    std::string text = std::to_string(getDesignIndex(sceneWorkspace, state->design)) + " " +
                       std::to_string(state->fold->sourceNumber) + " " + recordAngle(state->angle);
    // Either both layer values are written or neither, which keeps their positions in the record
    // fixed.
    if (std::fabs(state->layerOffset) > kValueThreshold || std::fabs(state->layerDepth) > kValueThreshold)
      text += formatShortNumber(state->layerOffset) + formatShortNumber(state->layerDepth);
    setRecord(target, prefix, "F", ++index, text);
  }
}

void writeBendState(EngineContext* sceneWorkspace, EngineContext* target, const StateSnapshot* snapshot,
                    std::string_view prefix) {
  if (!sceneWorkspace || !target || !snapshot || prefix.empty()) return;
  int index = 0;
  for (const FaceState* state = snapshot->faceStates; state; state = state->next) {
    const CurveParams& v = state->curveParams;
    const int face = getFaceIndex(state->design, state->face);
    std::string text = designWord(sceneWorkspace, target, state->design) + " " + std::to_string(face) + " " +
                       recordAngle(v.part1Angle);
    // A flat face needs only its first angle. A face index of 0 gets the long form whatever its
    // length.
    if (v.part1End > kBentLength || face == 0) {
      text += printed(" %6.4f", v.part1End) + printed(" %6.4f", v.part2End);
      text += " " + recordAngle(v.part2Angle) + " " + recordAngle(v.part3Angle);
    }
    setRecord(target, prefix, "B", ++index, text);
  }
}

// Each mate gives two records with the same index: M holds its name, values and the linked names,
// MD the matching design numbers.
void writeMateState(EngineContext* sceneWorkspace, EngineContext* target, const StateSnapshot* snapshot,
                    std::string_view prefix) {
  if (!sceneWorkspace || !target || !snapshot || prefix.empty()) return;
  int index = 0;
  for (const MateState* state = snapshot->mateStates; state; state = state->next) {
    if (!state->mate) continue;
    std::string text = state->mate->name.data();
    // The type stands in the record twice, first as it is and later less one: a type of 3 gives 3
    // in the first place and 2 in the fourth.
    for (int value : {int(state->type), int(state->mode), int(state->refIndex), int(state->type) - 1,
                      int(state->refCount), int(state->savedState)})
      text += " " + std::to_string(value);
    std::string designs = std::to_string(getDesignIndex(sceneWorkspace, state->mate->design));
    std::string names, numbers;
    // The count is clamped to the size of the reference array, so the loop stays inside it. The
    // count in the record itself is written unclamped.
    const int linked = std::clamp<int>(state->refCount, 0, kMateStateRefs);
    for (int i = 0; i < linked; ++i) {
      const Mate* other = state->refs[size_t(i)];
      // An unset or unnamed link is left out of both lists, so the n-th name in M still belongs to
      // the n-th linked design in MD.
      if (!other || !other->name[0]) continue;
      names += std::string(" ") + other->name.data();
      numbers += " " + std::to_string(getDesignIndex(sceneWorkspace, other->design));
    }
    ++index;
    setRecord(target, prefix, "M", index, text + names);
    setRecord(target, prefix, "MD", index, designs + numbers);
  }
}

// Sets the value of the configuration animation to 1 or 0 and returns that animation, or null when
// the scene has none.
engine::SceneAnimation* setConfigAnimationTime(EngineContext* sceneWorkspace) {
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene) return nullptr;
  engine::SceneAnimation* configurations = engine::findAnimation(scene, true);
  if (!configurations) return nullptr;
  // The current animation index may lie outside the list. It then counts as nothing playing.
  const engine::SceneAnimation* playing =
      scene->currentAnimation >= 0 && size_t(scene->currentAnimation) < scene->animations.size()
          ? &scene->animations[size_t(scene->currentAnimation)]
          : nullptr;
  // The configuration list plays when no other animation is there to.
  configurations->value = (!engine::findAnimation(scene, false) || playing == configurations) ? 1.0f : 0.0f;
  return configurations;
}

// Rebuilds both groups from nothing: the old ones are deleted first, so frames of a longer earlier
// animation do not survive, and a scene without animations ends without either group.
void writeAnimationVars(EngineContext* sceneWorkspace, EngineContext* target) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !target) return;
  engine::VariableWorkspace* store = storeOf(target);
  (void)engine::deleteVariable(store, status, "ANIM.");
  (void)engine::deleteVariable(store, status, "ANIMC.");
  engine::SceneAnimation* current = engine::findAnimation(scene, false);
  // Has to run before ANIMC.FTIME is written below, because it sets the value stored there.
  engine::SceneAnimation* configurations = setConfigAnimationTime(sceneWorkspace);
  Animation* a = current ? animationFrames(current) : nullptr;
  Animation* k = configurations ? animationFrames(configurations) : nullptr;
  int32_t base = 1;  // the step the animation stands at
  // With three frames played, the animation stands at step 4. The played frames then belong to
  // steps 3, 2 and 1, and the first frame still to play to step 5.
  for (const StateSnapshot* s = a ? a->played : nullptr; s; s = s->next) ++base;
  // The lists are made for this call and are freed at its end, so a new early return after this
  // line would have to free them as well.
  std::vector<DesignPlacement*> hardwareSteps = hardwareFramePlacements(sceneWorkspace, target);
  if (a) {
    (void)engine::defineVariable(store, status, "ANIM.");
    setNumber(target, "ANIM.FTIME", a->frameTime);
    int n = 0;
    // The played list runs backwards from the current step: U1 is the step just before it, and
    // higher numbers lie further back.
    for (const StateSnapshot* s = a->played; s; s = s->next, ++n)
      writeFrame(sceneWorkspace, target, s, "ANIM.U" + std::to_string(n + 1) + ".",
                 stepPlacements(hardwareSteps, base - (n + 1)));
    n = 0;
    for (const StateSnapshot* s = a->toPlay; s; s = s->next, ++n)
      writeFrame(sceneWorkspace, target, s, "ANIM.R" + std::to_string(n + 1) + ".",
                 stepPlacements(hardwareSteps, base + n + 1));
    // The frames the playing stops at.
    const int32_t frames = engine::getAnimationFrameCount(sceneWorkspace, nullptr);
    // Frame numbers start at 1 and the stop flags at index 0. The second limit protects against
    // fewer flags than frames.
    for (int32_t j = 1; j <= frames && size_t(j) <= current->frameStops.size(); ++j)
      if (current->frameStops[size_t(j - 1)]) setNumber(target, "ANIM.SF" + std::to_string(j), 1.0f);
  }
  if (k) {
    (void)engine::defineVariable(store, status, "ANIMC.");
    setNumber(target, "ANIMC.FTIME", configurations->value);
    int n = 0;
    // Configurations are no steps of the animation, so each of them takes the hardware placements
    // of the step the animation stands at.
    for (const StateSnapshot* s = k->toPlay; s; s = s->next)
      writeFrame(sceneWorkspace, target, s, "ANIMC.R" + std::to_string(++n) + ".",
                 stepPlacements(hardwareSteps, base));
  }
  for (DesignPlacement* list : hardwareSteps) freePlacementList(list);
}

void writeConfigurationVars(EngineContext* sceneWorkspace, EngineContext* target) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !target) return;
  // Only designs that come from the target workspace are written, and only those with at least one
  // configuration.
  std::vector<DesignConfigurations*> taken;
  for (DesignConfigurations& entry : scene->configurations)
    if (entry.design && !entry.configurations.empty() && entry.design->sourceWorkspace == target)
      taken.push_back(&entry);
  // Returns before the delete below, so with nothing to write the target's existing group stays as
  // it is.
  if (taken.empty()) return;
  engine::VariableWorkspace* store = storeOf(target);
  (void)engine::deleteVariable(store, status, "CNFG.");
  (void)engine::defineVariable(store, status, "CNFG.");
  setNumber(target, "CNFG.DNUM", static_cast<float>(taken.size()));
  int k = 0;
  for (DesignConfigurations* entry : taken) {
    const std::string e = "CNFG.D" + std::to_string(++k) + ".";
    (void)engine::defineVariable(store, status, e);
    setNumber(target, e + "CNUM", static_cast<float>(entry->configurations.size()));
    // The D number in the group name only counts the written entries. The design itself is
    // identified by DNUM, which may differ: the only entry may be for design 4.
    const int designNumber = getDesignIndex(sceneWorkspace, entry->design);
    setNumber(target, e + "DNUM", static_cast<float>(designNumber));
    writeConfigThumbnails(target, sceneWorkspace, designNumber, entry);
    int c = 0;
    for (NamedConfiguration& configuration : entry->configurations) {
      const std::string q = e + "C" + std::to_string(++c) + ".";
      (void)engine::defineVariable(store, status, q);
      (void)engine::setStringVariable(store, status, q + "NAME$", configuration.name);
      // A configuration without a snapshot keeps its name and its number, but gets no state
      // records.
      if (!configuration.snapshot) continue;
      StateSnapshot* snapshot = retargetSnapshot(sceneWorkspace, entry->design, configuration.snapshot);
      if (!snapshot) continue;
      writeFoldAngleState(sceneWorkspace, target, snapshot, q);
      writeBendState(sceneWorkspace, target, snapshot, q);
      writeMateState(sceneWorkspace, target, snapshot, q);
      // retargetSnapshot can hand back the configuration's own snapshot, which must not be freed
      // here. Only a different one is.
      if (snapshot != configuration.snapshot) freeSnapshot(&snapshot);
    }
  }
}

// Puts copies of the thumbnails into the design's own section under THUMB and renumbers them. Does
// nothing unless the entry's design comes from the target.
void writeConfigThumbnails(EngineContext* target, EngineContext*, int designNumber,
                           DesignConfigurations* entry) {
  if (!target || !target->root || !entry || !entry->design || entry->design->sourceWorkspace != target)
    return;
  engine::ItemTreeNode* thumbs = engine::ensureChildSection(target->root, "THUMB");
  if (!thumbs) return;
  bool made = false;
  engine::ItemTreeNode* section =
      engine::ensureChildSection(thumbs, "D" + std::to_string(designNumber), &made);
  if (!section) return;
  // The copies are taken before the section is emptied: a thumbnail may be
  // one of its own items.
  struct Copy {
    NamedConfiguration* configuration;
    engine::Item* item;
    bool inSection;  // the thumbnail is an item of the section emptied here
  };
  std::vector<Copy> copies;
  for (NamedConfiguration& c : entry->configurations) {
    if (!c.thumbnail) continue;
    // The number alone is not enough, since an item elsewhere may have the same one. The item
    // found has to be the thumbnail itself. A section made just now cannot hold it.
    const bool inSection = !made && engine::findItem(section, c.thumbnail->number) == c.thumbnail;
    copies.push_back({&c, engine::copyItem(c.thumbnail), inSection});
  }
  // From here on the thumbnails marked as inSection no longer exist, so their configuration
  // pointers have to be replaced or cleared in the loop below.
  if (!made) engine::emptyBoardSection(section);
  int16_t number = kFirstThumbnailNumber;
  for (Copy& c : copies) {
    // Numbers run from 100 to 30000, which leaves room for 29901 thumbnails. A copy beyond that is
    // freed, and a pointer to an item of the emptied section is set to null.
    if (!c.item || number > kLastThumbnailNumber) {
      engine::freeItem(&c.item);
      if (c.inSection) c.configuration->thumbnail = nullptr;
      continue;
    }
    c.item->number = number++;
    // Only a thumbnail that lay in the emptied section is switched to its copy. One kept elsewhere
    // still points at its original item.
    if (c.inSection) c.configuration->thumbnail = c.item;
    engine::insertItemInSection(target, c.item, section, nullptr);
  }
}

// Writes the view and display settings under "FOLD." for the scene's own workspace and under
// "FOLDA." for another one. Angles are stored in degrees, so 0.5236 radians is written as about
// 30.
void writeFoldViewSettings(EngineContext* sceneWorkspace, EngineContext* target, engine::EngineView* view) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !target || !view) return;
  constexpr float kRadiansPerDegree = 0.01745329f;
  const auto degrees = [](float radians) { return radians / kRadiansPerDegree; };
  const engine::Camera& camera = view->view3d.camera;
  const bool own = target == sceneWorkspace;
  const std::string v = own ? "FOLD." : "FOLDA.";
  // A camera distance of 0 or less means the view has not been set up yet. Its angles and lights
  // are then not written.
  const bool placed = camera.distance > 0.0f;
  const auto set = [&](const std::string& name, float value) { setNumber(target, v + name, value); };
  (void)engine::defineVariable(storeOf(target), status, v);
  set("THICK", scene->thickMode);
  set("GRAPH", scene->graphicsMode);
  if (placed) {
    set("LANGLE", degrees(scene->lights[0].azimuth));
    set("LELEV", degrees(scene->lights[0].elevation));
    set("VANGLE", degrees(camera.azimuth));
    set("VELEV", degrees(camera.elevation));
    set("PDIST", camera.distance);
  } else {
    constexpr float kDefaultDegrees = 30.0f;
    // Defaults are set only where no value exists, so saved angles are kept. The first name of
    // each pair stands for both.
    if (!engine::isVariableDefined(storeOf(target), status, v + "LANGLE")) {
      set("LANGLE", kDefaultDegrees);
      set("LELEV", kDefaultDegrees);
    }
    if (!engine::isVariableDefined(storeOf(target), status, v + "VANGLE")) {
      set("VANGLE", kDefaultDegrees);
      set("VELEV", kDefaultDegrees);
    }
  }
  if (!own) {
    // A design shown from another workspace: the scene's own display
    // settings take their fixed values.
    static constexpr struct {
      const char* name;
      float value;
    } kFixed[] = {{"FOLDA.CNTRST", 30}, {"FOLDA.HIDE", 2},   {"FOLDA.GRAPH", 2}, {"FOLDA.STRUCT", 1},
                  {"FOLDA.MINCAL", 0},  {"FOLDA.BGMODE", 0}, {"FOLDA.SHADOW", 0}};
    (void)engine::defineVariable(storeOf(sceneWorkspace), status, "FOLDA.");
    // These values go into the scene's workspace, while the other settings of this function go
    // into the target.
    for (const auto& fixed : kFixed) setNumber(sceneWorkspace, fixed.name, fixed.value);
  }
  set("WIRE", scene->wireMode);
  set("CPINK", scene->cpinkMode);
  set("DIMVIS", scene->dimensionsVisible);
  set("ROLL", degrees(camera.roll));
  set("FOVIEW", degrees(camera.fieldOfView));
  set("PERSP", camera.perspectiveOn);
  set("SMATES", scene->showMates);
  set("TRANSP", scene->transparentDesign ? 0.0f : static_cast<float>(camera.transparencyMode));
  set("ALTEDG", scene->altEdges);
  // These switches are written only when the scene's workspace is the target.
  if (own) {
    const struct {
      const char* name;
      float value;
    } switches[] = {{"FILTER", float(scene->filterMode)},     {"SMEDGE", float(scene->smoothEdges)},
                    {"AXES", float(scene->axesOn)},           {"BBOX", float(scene->boundingBoxOn)},
                    {"BACKGD", float(scene->backgroundOn)},   {"SHINV", float(scene->showInvisible)},
                    {"BGMODE", float(scene->backgroundMode)}, {"SHADOW", float(scene->shadowOn)},
                    {"SHADWI", scene->shadowIntensity},       {"SHADWS", scene->shadowSize}};
    for (const auto& entry : switches) setNumber(target, std::string("FOLD.") + entry.name, entry.value);
  }
  set("BCOLOR", static_cast<float>(camera.backgroundColour));
  if (!placed) return;
  // The clamped count is both stored and used for the loop, so it matches the light groups written
  // below.
  const int lights = std::clamp<int>(scene->lightCount, 0, kMaxSceneLights);
  set("NLIGHT", static_cast<float>(lights));
  set("L1COL", static_cast<float>(scene->lights[0].colour));
  // Starts at the second light, because the angles of the first are already stored as LANGLE and
  // LELEV and only its colour is named L1COL.
  for (int n = 2; n <= lights; ++n) {
    const SceneLight& light = scene->lights[size_t(n - 1)];
    const std::string l = "L" + std::to_string(n);
    set(l + "ANG", degrees(light.azimuth));
    set(l + "ELE", degrees(light.elevation));
    set(l + "COL", static_cast<float>(light.colour));
  }
  if (own && scene->backgroundOn) {
    setNumber(target, "FOLD.VCENX", camera.target.x);
    setNumber(target, "FOLD.VCENY", camera.target.y);
    setNumber(target, "FOLD.VCENZ", camera.target.z);
    setNumber(target, "FOLD.VPTX", camera.eye.x);
    setNumber(target, "FOLD.VPTY", camera.eye.y);
    setNumber(target, "FOLD.VPTZ", camera.eye.z);
  }
}

std::string formatShortNumber(double value) {
  return engine::formattedNumber(value, 'D', 1, 4);
}

// Handles the three values of one fold: each is either set or its variable removed, so a second
// save leaves nothing of the first. The angle depends on the caller's switch, the other two on
// their size: 0.00005 counts as zero and removes the variable.
void writeFoldValues(EngineContext* target, std::string_view prefix, int index, const Fold* fold,
                     bool withAngle) {
  if (!target || !fold) return;
  const std::string p(prefix);
  const std::string number = std::to_string(index);
  if (withAngle)
    setNumber(target, p + "A" + number, fold->angle);
  else
    (void)removeVariable(target, p + "A" + number);
  if (std::fabs(fold->valueF) > kValueThreshold)
    setNumber(target, p + "F" + number, fold->valueF);
  else
    (void)removeVariable(target, p + "F" + number);
  if (std::fabs(fold->valueS) > kValueThreshold)
    setNumber(target, p + "S" + number, fold->valueS);
  else
    (void)removeVariable(target, p + "S" + number);
}

// Appends the names of the first four named folds to the design. It asks only for a name, so folds
// that fail the qualifying test are taken too.
void collectFoldNameTexts(SceneDesign* design) {
  if (!design) return;
  int taken = 0;
  for (const Fold* f = design->folds; f && taken < kFoldNameTexts; f = f->nextFold) {
    if (!f->name || !*f->name) continue;
    design->nodeNames.emplace_back(f->name);
    ++taken;
  }
}

// Part number 0 is stamped in addition to the parts 1 up to and including the part count.
void stampPartTimes(EngineContext* target) {
  if (!target) return;
  engine::touchPartTime(target, 0);
  for (int part = 1; part <= target->partCount; ++part) engine::touchPartTime(target, part);
}

// Returns the next free copy number, which is 1 when no copies are written, or 0 when the scene,
// design, target or base face is missing and nothing is done. The folds are numbered first because
// the copy records use those numbers.
int saveDesignFoldVars(EngineContext* sceneWorkspace, engine::EngineView* view, SceneDesign* design,
                       EngineContext* target, int n, bool copies, bool workspaceWide, bool partCopies) {
  platform::StatusWord status;
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !design || !target || !design->baseFace) return 0;
  engine::VariableWorkspace* store = storeOf(target);
  // A negative resolution counts as not set and is not stored.
  if (workspaceWide && scene->tessellationResolution >= 0.0f) {
    (void)engine::defineVariable(store, status, "FOLDA.");
    setNumber(target, "FOLDA.TRES", scene->tessellationResolution);
  }
  const std::string prefix = makeFoldVarPrefix(n);
  const bool hasFaces = design->faces != nullptr;
  if (hasFaces) {
    if (n != 1) (void)engine::defineVariable(store, status, "FOLDA.");
    (void)engine::defineVariable(store, status, prefix);
  }
  // The order numbers as they were, to be given back unless an animation
  // or a configuration keeps the new ones.
  std::vector<int16_t> kept;
  // Taken in the order of the folds list. The numbers are given back along the same list, not
  // along the fold order, so each fold gets its own again.
  for (const Fold* f = design->folds; f; f = f->nextFold) kept.push_back(f->sourceNumber);
  int highest = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder)
    highest = std::max<int>(highest, f->sourceNumber);

  bool anyQualifies = false;
  for (const Fold* f = design->folds; f && !anyQualifies; f = f->nextFold) anyQualifies = qualifies(f);
  // Names are collected only once: a design that already has name texts keeps them.
  if (!anyQualifies && design->nodeNames.empty()) collectFoldNameTexts(design);

  const Face* base =
      usesAlternateBaseFace(sceneWorkspace, design) ? design->secondBaseFace : design->baseFace;
  std::string baseFolds;
  int j = 0;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (!qualifies(f)) continue;
    ++j;
    // New numbers continue after the highest one in use, so existing numbers keep their meaning.
    // With 7 as the highest, the next unnumbered fold gets 8.
    if (f->sourceNumber <= 0) f->sourceNumber = static_cast<int16_t>(++highest);
    writeFoldValues(target, prefix, j, f, true);
    (void)engine::setStringVariable(store, status, prefix + "I" + std::to_string(j) + "$", f->name);
    // The variables are numbered by position j, while this one keeps the fold's order number, the
    // number by which the F records name a fold.
    setNumber(target, prefix + "O" + std::to_string(j), f->sourceNumber);
    // A fold belongs to the base face when either of its sides is that face. The list stores the
    // position j, not the order number.
    if (base && (f->nearFace == base || f->farFace == base)) appendBaseFold(&baseFolds, j);
  }
  // Removes the fold names left by an earlier save with more folds. The names are numbered without
  // gaps, so the first undefined one ends the search.
  for (int e = j + 1;; ++e) {
    const std::string name = prefix + "I" + std::to_string(e) + "$";
    if (!engine::isVariableDefined(store, status, name)) break;
    (void)removeVariable(target, name);
  }

  int next = 1;
  if (hasFaces) {
    setNumber(target, prefix + "NFOLDS", static_cast<float>(j));
    writeBaseFaceVars(sceneWorkspace, target, design, n, 0, j, baseFolds);
    const int16_t foldCount = design->foldCount;
    // The mate writer has to see a design without folds when none of them was written. The real
    // count is put back straight after the call.
    if (j == 0) design->foldCount = 0;
    writeDesignMateVars(sceneWorkspace, target, design, n, 0);
    design->foldCount = foldCount;
    (void)writeClosureVars(sceneWorkspace, target, design, n);
    setOrDelete(target, prefix + "ECRUSH", design->state[kStateEdgeCrush] != 0);
    setOrDelete(target, prefix + "INVIS", design->state[kStateHidden] != 0);
    stampPartTimes(target);
    if (copies)
      next = writeCopies(sceneWorkspace, target, design, prefix, n);
    else
      (void)deleteCopyGroups(target, prefix);
  }

  // The F records of frames and configurations refer to folds by these numbers. Taking the numbers
  // back while such records can exist would leave the references without a fold.
  const bool keepNumbers = engine::findAnimation(scene, false) != nullptr || !scene->configurations.empty();
  if (!keepNumbers) {
    size_t i = 0;
    for (Fold* f = design->folds; f && i < kept.size(); f = f->nextFold) f->sourceNumber = kept[i++];
  }
  if (workspaceWide) {
    setNumber(target, "FOLDA.IGNCON", design->ignoreConnections);
    // Without a view that has a usable field of view, the view settings and the two values after
    // them are left as they are.
    if (view && view->view3d.camera.fieldOfView > kSmallestFieldOfView) {
      writeFoldViewSettings(sceneWorkspace, target, view);
      setNumber(target, "FOLDA.FIXGAP", scene->fixGapValue);
      setNumber(target, "FOLDA.EXTCR", scene->extCrValue);
    }
  }
  // A master standing for a canvas part: the part is counted once for each
  // design of the scene that has it as master.
  if (design->state[kStateCopyIndex] == 0 && partCopies && engine::getCanvasKind(target, nullptr) > 0) {
    int32_t count = 0;
    // The design itself is counted once, by the second condition when it has no master and by the
    // first when it is its own. A master with two copies gives 3.
    for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (d->masterDesign == design || (d == design && !d->masterDesign)) ++count;
    engine::setPartCopyCount(target, design->partNumber,
                             std::min(count, engine::maxPartCopyCount(target, design->partNumber)));
  }
  // Board variables are written only for a design with copy index 0, so the further copies of a
  // part do not write them again.
  if (design->state[kStateCopyIndex] == 0)
    (void)writeBoardVars(sceneWorkspace, target, design, design->partNumber);
  return next;
}

namespace {

// A frame whose first rotation element is above this counts as not turned, and the records are
// left alone. For a turn about z the limit lies near 2.6 degrees.
constexpr float kNoTransformTurn = 0.999f;
// The design number and the twelve numbers of the frame. The flag at the end may be missing.
constexpr int kKeyFrameFields = 13;

}  // namespace

// Works on the stored text records, not on the scene's snapshots. Only the T records are looked
// up, so the hardware records keep their placement.
void transformAnimationFrames(EngineContext* workspace, const engine::Frame3D& frame,
                              const std::vector<int32_t>& designs) {
  if (!workspace || frame.rotation[0][0] > kNoTransformTurn || designs.empty()) return;
  engine::VariableWorkspace* store = storeOf(workspace);
  platform::StatusWord status;
  if (!engine::isVariableDefined(store, status, "ANIM.FTIME")) return;
  for (const char* series : {"ANIM.U", "ANIM.R"}) {
    for (int n = 1;; ++n) {
      const std::string group = series + std::to_string(n) + ".";
      // Frames are numbered without gaps, so the first undefined group ends the series. The T
      // records inside a frame are walked in the same way.
      if (!engine::isVariableDefined(store, status, group)) break;
      for (int k = 1;; ++k) {
        const std::string name = group + "T" + std::to_string(k) + "$";
        std::string text;
        // The status word is shared by the whole loop, so it is cleared before the read and again
        // before the write.
        status.clear();
        if (engine::getStringVariableStd(store, status, name, text) != 1) break;
        int design = 0, trailing = 0;
        float v[12] = {};
        const int read =
            std::sscanf(text.c_str(), "%d %f %f %f %f %f %f %f %f %f %f %f %f %d", &design, &v[0], &v[1],
                        &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &trailing);
        // A record that is too short ends the work on this frame, while a record of a design not
        // in the list is only passed over.
        if (read < kKeyFrameFields) break;
        if (std::find(designs.begin(), designs.end(), design) == designs.end()) continue;
        // The rotation is stored column by column.
        engine::Frame3D stored;
        for (size_t c = 0; c < 3; ++c)
          for (size_t r = 0; r < 3; ++r) stored.rotation[r][c] = v[c * 3 + r];
        stored.translation = {v[9], v[10], v[11]};
        engine::Frame3D moved;
        engine::composeTransforms3D(frame, stored, &moved);
        char out[512];
        const engine::Rotation3D& m = moved.rotation;
        // Writes the rotation in the column order it was read in. The flag is always written, so a
        // record that came without one ends with 0.
        std::snprintf(out, sizeof out,
                      "%d %8.6f %8.6f %8.6f %8.6f %8.6f %8.6f %8.6f %8.6f %8.6f %8.6f %8.6f %8.6f %d", design,
                      m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2],
                      moved.translation.x, moved.translation.y, moved.translation.z, trailing);
        status.clear();
        (void)engine::setStringVariable(store, status, name, out);
      }
    }
  }
}

}  // namespace fold
