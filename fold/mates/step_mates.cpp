// The mate pairs of an undo step, opened and connected again.
#include "fold/mates/step_mates.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "fold/history/apply_snapshot.h"
#include "fold/mates/mate_connect.h"
#include "fold/mates/mate_group_recording.h"
#include "fold/mates/mate_release.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/mated_groups.h"

namespace fold {
namespace {

// The reconnect mode of applyMate: the partner the mate has, nothing folded.
constexpr int32_t kReconnectMode = 6;

// Compares addresses only, so a folding order kept for a design that has since been freed is
// passed over without reading that design.
bool sceneHoldsDesignPointer(const Scene3D* scene, const SceneDesign* design) {
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    if (d == design) return true;
  return false;
}

// Whether a design of the scene holds the mate; the mate itself is not read,
// since one whose design was freed since the step was recorded is gone.
bool inScene(const Scene3D* scene, const Mate* mate) {
  if (!mate) return false;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign)
    for (const Mate* m = d->mates; m; m = m->nextInDesign)
      if (m == mate) return true;
  return false;
}

// Notes the current folding order of each design tied to either mate, as it stands at the time of
// the call, for openPair to give back. A side without a mate or design adds nothing.
void keepFoldOrders(StepMate* entry) {
  std::vector<SceneDesign*> designs;
  for (const Mate* m : {entry->mate, entry->partner}) {
    if (!m || !m->design) continue;
    std::vector<SceneDesign*> tied;
    collectMatedGroup(m->design, true, &tied);
    // The mate's own design goes in front; should the collected group name it too, the search
    // below drops the repeat.
    tied.insert(tied.begin(), m->design);
    for (SceneDesign* d : tied)
      if (std::find(designs.begin(), designs.end(), d) == designs.end()) designs.push_back(d);
  }
  for (SceneDesign* d : designs) {
    std::vector<Fold*> order;
    for (Fold* f = d->foldOrder; f; f = f->nextInOrder) order.push_back(f);
    entry->foldOrders.emplace_back(d, std::move(order));
  }
}

// The kept folding order given back to a design of the scene: the kept
// folds its fold list still holds, in their kept order; the fold list
// follows it, its other folds behind.
void giveBackFoldOrder(SceneDesign* design, const std::vector<Fold*>& kept) {
  // Copied out before any link is rewritten. With kept folds A, B, C and a list now holding C, D,
  // A, the folding order becomes A, C and the fold list A, C, D; B is not read.
  std::vector<Fold*> listed;
  for (Fold* f = design->folds; f; f = f->nextFold) listed.push_back(f);
  std::vector<Fold*> order;
  for (Fold* f : kept)
    if (std::find(listed.begin(), listed.end(), f) != listed.end()) order.push_back(f);
  Fold** link = &design->foldOrder;
  for (Fold* f : order) {
    *link = f;
    link = &f->nextInOrder;
  }
  *link = nullptr;
  // Added after the folding order has been closed, so these folds join the fold list only.
  for (Fold* f : listed)
    if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
  Fold** tail = &design->folds;
  for (Fold* f : order) {
    *tail = f;
    tail = &f->nextFold;
  }
  *tail = nullptr;
}

bool openPair(engine::EngineContext* workspace, StepMate* entry) {
  Mate* mate = entry->mate;
  Mate* partner = entry->partner;
  // One connected side is enough to go on; a pair that is already open on both sides is reported
  // as unchanged.
  if (mate->state == 0 && !(partner && partner->state != 0)) return false;
  std::array<SceneDesign*, kMatedGroupLimit> tied{};
  // Gathered while the pair is still connected, since the release and the state resets below take
  // the connection away.
  const int32_t count = collectMatedGroup(mate->design, std::span<SceneDesign*>(tied), true);
  const Scene3D* scene = sceneOf(workspace);
  if (!(scene && scene->keepFoldModels == 1))
    for (int32_t i = 0; i < count; ++i) clearDesignFoldModel(workspace, tied[static_cast<size_t>(i)]);
  releaseMate(workspace, tied.data(), count, mate, nullptr, false);
  // releaseMate clears the state only for closure mates it resets, so both sides are set open
  // here; connectAgain refuses a pair with a side not at 0.
  mate->state = 0;
  if (partner) partner->state = 0;
  if (scene)
    for (const auto& [design, order] : entry->foldOrders)
      if (sceneHoldsDesignPointer(scene, design)) giveBackFoldOrder(design, order);
  // An entry without the cut flag keeps its partner links while open.
  if (entry->cut) {
    mate->partner = nullptr;
    mate->partnerDesign = nullptr;
    if (partner) {
      partner->partner = nullptr;
      partner->partnerDesign = nullptr;
    }
  }
  return true;
}

bool connectAgain(engine::EngineContext* workspace, StepMate* entry) {
  Mate* mate = entry->mate;
  Mate* partner = entry->partner;
  // A mate connected in the meantime is left alone, with its present partner links untouched.
  if (mate->state != 0 || (partner && partner->state != 0)) return false;
  // A mate attached to a design without mates is attached again.
  if (!partner) return mateFaceFrame(workspace, false, mate) == 1;
  // Both directions are set again because a cut entry had them nulled in openPair.
  mate->partner = partner;
  partner->partner = mate;
  return applyMate(workspace, mate, kReconnectMode, nullptr, nullptr) == kMateConnected;
}

}  // namespace

void addStepMateRecord(engine::EngineContext* workspace, StateSnapshot* step, Mate* mate, Mate* partner,
                       int32_t value) {
  if (!step || !mate) return;
  // Called before the connection is made, this and keepFoldOrders hold the state that undoing
  // returns to.
  recordMateGroupDesigns(workspace, step, mate, partner, value);
  auto* entry = new StepMate();
  entry->mate = mate;
  entry->partner = partner;
  entry->value = value;
  keepFoldOrders(entry);
  entry->next = step->stepMates;
  step->stepMates = entry;
}

// Starts as released, so the first undo takes the connecting branch of restoreStepMates. It keeps
// no fold orders, and openPair therefore gives none back for it.
void addStepMateOpening(StateSnapshot* step, Mate* mate, Mate* partner, int32_t value) {
  if (!step || !mate) return;
  auto* entry = new StepMate();
  entry->mate = mate;
  entry->partner = partner;
  entry->value = value;
  entry->released = 1;
  entry->cut = 1;
  entry->next = step->stepMates;
  step->stepMates = entry;
}

int32_t restoreStepMates(engine::EngineContext* workspace, StateSnapshot* step, bool redo) {
  const Scene3D* scene = sceneOf(workspace);
  if (!step || !scene) return 0;
  std::vector<StepMate*> entries;
  for (StepMate* e = step->stepMates; e; e = e->next) entries.push_back(e);
  // Entries are pushed at the front: pairs recorded as A, then B are listed B, A. Undo follows
  // that order and redo turns it round to A, B.
  if (redo) std::reverse(entries.begin(), entries.end());
  int32_t changed = 0;
  for (StepMate* entry : entries) {
    const bool mateHere = inScene(scene, entry->mate);
    const bool partnerHere = !entry->partner || inScene(scene, entry->partner);
    if (entry->released) {
      // The entry stays released when a side is absent, so a later pass can try it again.
      if (!mateHere || !partnerHere) continue;
      if (connectAgain(workspace, entry)) ++changed;
      // Flipped even when nothing was connected, which keeps undo and redo alternating; the
      // returned count grows only on a real change.
      entry->released = 0;
    } else {
      if (!mateHere && !partnerHere) continue;
      if (openPair(workspace, entry)) ++changed;
      entry->released = 1;
    }
  }
  return changed;
}

}  // namespace fold
