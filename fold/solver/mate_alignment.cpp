// Designs moved onto their mates.
#include "fold/solver/mate_alignment.h"

#include <cmath>
#include <vector>

#include "fold/model/face.h"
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
  if (!mate->face || !curvedFaceTangent(mate->design, mate->face, mate->anchor, &frame)) frame = identityFrame();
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
  collectMatedDesigns(*scene, selection, designs, {}, nullptr, includeAll, false, collected.data(), mates.data(),
                      room, &mateCount);
  realignMateList(workspace, std::span<Mate*>(mates.data(), static_cast<size_t>(mateCount)));
}

void realignSceneSelection(engine::EngineContext* workspace) {
  if (Scene3D* scene = sceneOf(workspace)) realignSelectionMates(workspace, scene->foldSelection, nullptr, true);
}

void realignMateList(engine::EngineContext* workspace, std::span<Mate*> mates) {
  for (Mate* m : mates) alignMatedDesign(workspace, m);
  for (Mate*& m : mates)
    if (m && m->kind == kTemporaryMateKind) freeMate(&m);
}

}  // namespace fold
