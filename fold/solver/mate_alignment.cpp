// Designs moved onto their mates.
#include "fold/solver/mate_alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <span>
#include <vector>

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/mated_groups.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/undo_steps.h"
#include "fold/solver/face_placement.h"
#include "fold/solver/mate_frames.h"

namespace fold {
namespace {

using engine::Frame3D;

Frame3D identityFrame() {
  Frame3D frame;
  engine::setIdentity3D(&frame);
  return frame;
}

// The frame of the mate's face at its anchor point (the identity without one).
Frame3D faceFrameAt(const Mate* mate) {
  Frame3D frame = identityFrame();
  if (!mate->face || !curvedFaceTangent(mate->design, mate->face, mate->anchor, &frame))
    frame = identityFrame();
  return frame;
}

engine::Transform2D placementOf(const Mate* mate) {
  const float c = std::cos(mate->angle), s = std::sin(mate->angle);
  return {mate->anchor.x, mate->anchor.y, c, s, -s, c};
}

Frame3D compose(const Frame3D& a, const Frame3D& b) {
  Frame3D out;
  engine::composeTransforms3D(a, b, &out);
  return out;
}

Frame3D inverse(const Frame3D& f) {
  Frame3D out;
  engine::invertTransform3D(f, &out);
  return out;
}

void alignWithoutPartner(engine::EngineContext* workspace, Mate* mate, SceneDesign* target) {
  const Frame3D onFace = compose(mate->mateFrame, faceFrameAt(mate));
  if (Scene3D* scene = sceneOf(workspace); scene && scene->undoRecordingMode != 0)
    if (StateSnapshot* step = currentUndoStep(workspace)) recordDesignState(workspace, target, step);
  if (!target->faces) {
    target->frame = onFace;
    engine::orthonormalize3D(&target->frame);
    return;
  }
  Frame3D move = compose(inverse(target->faces->frame), onFace);
  engine::orthonormalize3D(&move);
  transformDesign3D(move, target);
}

}  // namespace

void alignStackedMate(engine::EngineContext*, Mate* mate) {
  Mate* partner = mate ? mate->partner : nullptr;
  if (!partner || !partner->design || partner->design == mate->design) return;
  // inverse(F_P) then (inverse(B) then A) then F_M
  const Frame3D between = compose(inverse(partner->mateFrame), mate->mateFrame);
  Frame3D move = compose(compose(inverse(faceFrameAt(partner)), between), faceFrameAt(mate));
  engine::orthonormalize3D(&move);
  transformDesign3D(move, partner->design);
}

void alignMatedDesign(engine::EngineContext* workspace, Mate* mate) {
  if (!mate) return;
  Mate* partner = mate->partner;
  if (partner && (mate->kind > kMatePlainKindLimit || partner->kind > kMatePlainKindLimit))
    return alignStackedMate(workspace, mate);
  SceneDesign* target = partner ? partner->design : mate->partnerDesign;
  if (!target || target == mate->design) return;
  if (!partner) return alignWithoutPartner(workspace, mate, target);
  transformDesign3D(mateAlignmentFrame(mate, partner, placementOf(partner), mate->sideFlag), target);
}

void realignSelectionMates(engine::EngineContext* workspace, const FoldSelectionEntry* selection,
                           const FoldSelectionEntry* designs, bool includeAll) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  int32_t room = kMatedWorkMargin;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) ++room;
  std::vector<SceneDesign*> collected(static_cast<size_t>(room));
  std::vector<Mate*> mates(static_cast<size_t>(room));
  int32_t mateCount = 0;
  collectMatedDesigns(*scene, selection, designs, {}, nullptr, includeAll, false, collected.data(),
                      mates.data(), room, &mateCount);
  realignMateList(workspace, std::span<Mate*>(mates.data(), static_cast<size_t>(mateCount)));
}

void realignSceneSelection(engine::EngineContext* workspace) {
  if (Scene3D* scene = sceneOf(workspace))
    realignSelectionMates(workspace, scene->foldSelection, nullptr, true);
}

void realignMateList(engine::EngineContext* workspace, std::span<Mate*> mates) {
  for (Mate* m : mates) alignMatedDesign(workspace, m);
  for (Mate*& m : mates)
    if (m && m->kind == kTemporaryMateKind) freeMate(&m);
}

void realignMatedToFolds(engine::EngineContext* workspace, std::span<Fold* const> folds) {
  std::vector<FoldSelectionEntry> entries(folds.size());
  FoldSelectionEntry* first = nullptr;
  FoldSelectionEntry** tail = &first;
  for (size_t i = 0; i < folds.size(); ++i) {
    if (!folds[i] || !folds[i]->design) continue;
    entries[i].fold = folds[i];
    entries[i].design = folds[i]->design;
    *tail = &entries[i];
    tail = &entries[i].nextGroup;
  }
  realignSelectionMates(workspace, first, nullptr, false);
}

namespace {

// The designs and mates hanging on a design (the mated-group walk), and the
// largest of the designs with its size.
struct HangingGroup {
  std::vector<SceneDesign*> designs;
  std::vector<Mate*> mates;
  int32_t designCount = 0;
  int32_t mateCount = 0;
  SceneDesign* largest = nullptr;
  float size = 0.0f;
};

void collectHangingGroup(Scene3D* scene, SceneDesign* design, HangingGroup* group) {
  int32_t room = kMatedWorkMargin;
  for (const SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) ++room;
  group->designs.assign(static_cast<size_t>(room), nullptr);
  group->mates.assign(static_cast<size_t>(room), nullptr);
  group->designCount = group->mateCount = 0;
  collectConnectedDesigns(design, {}, false, group->designs, &group->designCount, group->mates,
                          &group->mateCount);
  int32_t index = 0;
  group->largest = pickLargestDesign(
      std::span<SceneDesign* const>(group->designs.data(), static_cast<size_t>(group->designCount)), &index,
      &group->size);
}

std::span<Mate*> groupMates(HangingGroup& group) {
  return std::span<Mate*>(group.mates.data(), static_cast<size_t>(group.mateCount));
}

void alignGroup(engine::EngineContext* workspace, HangingGroup& group) {
  for (Mate* m : groupMates(group)) alignMatedDesign(workspace, m);
}

// Frees each temporary mate of the groups once (the groups may share
// them) and clears every slot that held one.
void freeTemporaryMates(std::span<HangingGroup* const> groups) {
  std::vector<Mate*> freed;
  for (HangingGroup* group : groups)
    for (Mate*& m : groupMates(*group)) {
      if (!m || m->kind != kTemporaryMateKind) continue;
      if (std::find(freed.begin(), freed.end(), m) == freed.end()) {
        freed.push_back(m);
        Mate* doomed = m;
        freeMate(&doomed);
      }
      m = nullptr;
    }
}

void freeTemporaryMates(std::initializer_list<HangingGroup*> groups) {
  freeTemporaryMates(std::span<HangingGroup* const>(groups.begin(), groups.size()));
}

}  // namespace

void realignAfterMate(engine::EngineContext* workspace, Mate* mate, int partnerSide) {
  if (!mate) return;
  SceneDesign* partnerDesign =
      mate->partner && mate->partner->design ? mate->partner->design : mate->partnerDesign;
  if (!partnerDesign) return;
  Scene3D* scene = sceneOf(workspace);
  HangingGroup own;
  collectHangingGroup(scene, mate->design, &own);
  if (partnerSide == 1) {
    HangingGroup partners;
    collectHangingGroup(scene, partnerDesign, &partners);
    alignMatedDesign(workspace, mate);
    alignGroup(workspace, partners);
    freeTemporaryMates({&partners, &own});
    return;
  }
  // The designs the mate connects to; the one whose group's largest design
  // outweighs the rest stays, and every other group moves onto it.
  std::array<SceneDesign*, kMateStackLayers> candidates{};
  std::array<Mate*, kMateStackLayers> candidateMates{};
  const int32_t count = mateDesignCandidates(mate, candidates, candidateMates);
  if (count == 0) {
    alignMatedDesign(workspace, mate);
    freeTemporaryMates({&own});
    return;
  }
  // Every group collected is kept until the end, so that temporary mates
  // that groups share are freed once.
  std::deque<HangingGroup> groups(static_cast<size_t>(count));
  int32_t chosen = -1;
  float best = own.size;
  for (int32_t i = 0; i < count; ++i) {
    HangingGroup& group = groups[static_cast<size_t>(i)];
    collectHangingGroup(scene, candidates[static_cast<size_t>(i)], &group);
    if (group.size > best) {
      best = group.size;
      chosen = i;
    } else if (group.largest == own.largest && group.largest == candidates[static_cast<size_t>(i)]) {
      chosen = i;
    }
  }
  alignMatedDesign(workspace, chosen >= 0 ? candidateMates[static_cast<size_t>(chosen)] : mate);
  if (chosen >= 0) {
    alignGroup(workspace, own);
    // The other candidates' groups are collected again: the moves above may
    // have changed what hangs on them.
    for (int32_t i = 0; i < count; ++i) {
      if (i == chosen) continue;
      HangingGroup& group = groups.emplace_back();
      collectHangingGroup(scene, candidates[static_cast<size_t>(i)], &group);
      alignGroup(workspace, group);
    }
  } else {
    for (int32_t i = 0; i < count; ++i) alignGroup(workspace, groups[static_cast<size_t>(i)]);
  }
  std::vector<HangingGroup*> all{&own};
  for (HangingGroup& group : groups) all.push_back(&group);
  freeTemporaryMates(all);
}

}  // namespace fold
