// Designs moved onto their mates.
#include "fold/solver/mate_alignment.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/base/vectors.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/mate_geometry.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/mate_frames.h"
#include "fold/undo/undo_steps.h"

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
  // A failed lookup resets the frame, so nothing it may have written is carried into the
  // alignment.
  if (!mate->face || !curvedFaceTangent(mate->design, mate->face, mate->anchor, &frame))
    frame = identityFrame();
  return frame;
}

engine::Transform2D placementOf(const Mate* mate) {
  // The first direction is (c, s) and the second (-s, c): an angle of pi/2 gives (0, 1) and (-1,
  // 0).
  const float c = std::cos(mate->angle), s = std::sin(mate->angle);
  return {mate->anchor.x, mate->anchor.y, c, s, -s, c};
}

// Applies a first and then b; the order matters wherever an inverse face frame is followed by a
// new place.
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
  // Recorded before either branch below moves the target, so that the step holds the design's old
  // place.
  if (Scene3D* scene = sceneOf(workspace); scene && scene->undoRecordingMode != 0)
    if (StateSnapshot* step = currentUndoStep(workspace)) recordDesignState(workspace, target, step);
  if (!target->faces) {
    target->frame = onFace;
    engine::orthonormalize3D(&target->frame);
    return;
  }
  // Takes the first face back to the origin and from there onto the mate, which carries the other
  // faces along. With unrotated frames, a first face at height 5 and a goal at height 2 give a
  // move of -3 for the whole design.
  Frame3D move = compose(inverse(target->faces->frame), onFace);
  engine::orthonormalize3D(&move);
  transformDesign3D(move, target);
}

}  // namespace

Frame3D mateFrameInDesign(const Mate* mate) {
  // Works on a copy, so the mate's stored frame keeps its own height; for the kinds below the
  // height is replaced, not added to. A caliper of 0.5 gives 0.25 on side 1 and -0.25 otherwise.
  Frame3D frame = mate->mateFrame;
  if ((mate->kind == 6 || mate->kind == 7 || mate->kind == 10) && mate->design) {
    const float half = mate->design->caliper / 2.0f;
    frame.translation.z = mate->sideFlag == 1 ? half : -half;
  }
  return frame;
}

namespace {

bool endsStack(const Mate* mate) {
  // Kind 7 is not among these, although mateFrameInDesign shifts its height too.
  return mate->kind == 6 || mate->kind == 10;
}

// Where a stacked layer is taken on its face: the start of its line and
// the line's direction there.
engine::Point2D anchorPoint(const Mate* mate) {
  return mate->anchor1;
}
engine::Point2D anchorDirection(const Mate* mate) {
  return mate->secondDirection;
}

// Differs from faceFrameAt in reading the face at anchor1, the point from which stacked layers are
// laid, instead of at anchor.
Frame3D faceFrameAtAnchor(const Mate* mate) {
  Frame3D frame = identityFrame();
  if (!mate->face || !curvedFaceTangent(mate->design, mate->face, anchorPoint(mate), &frame))
    frame = identityFrame();
  return frame;
}

// A layer's anchors and frame taken again from its line, when it has one.
void refreshLayer(Mate* layer) {
  if (!layer->items) return;
  // The frame is set only after the anchors were found; otherwise the layer keeps its earlier
  // anchors and frame.
  if (computeMateAnchor(layer->kind, layer->items, &layer->anchor2, &layer->anchor1, &layer->secondDirection))
    setMateFrame(layer);
}

// Lays a stacked layer's design on the reference mate's face at the layer's
// offset: its anchor onto the reference's, its direction along the
// reference's, mirrored when the two lie different ways up.
void placeStackLayer(const Mate* layer, const Mate* reference, float offset, const Frame3D& onReference) {
  // Sigma is 1 when both lie the same way up, else -1. It enters both the second row and the
  // height of the rotation below, so the two sign changes cancel in the determinant and the board
  // is turned over, not reflected.
  const float sigma = layer->flipped == reference->flipped ? 1.0f : -1.0f;
  engine::Point2D w = anchorDirection(layer);
  if (sigma < 0.0f) w.x = -w.x;
  const engine::Point2D r = anchorDirection(reference);
  // The directions must be unit vectors for these to be the cosine and sine of the turn. With both
  // along (1, 0) and sigma -1, w becomes (-1, 0), c is -1 and sn 0: x and z change sign and y
  // stays, a half turn about y.
  const float c = engine::dot(w, r);
  const float sn = engine::cross(w, r);
  const engine::Point2D a = anchorPoint(layer);
  // The layer's anchor after the turn; the translation below is what is left to the reference's
  // anchor. Same way up, with the layer along (1, 0), the reference along (0, 1) and anchors (2,
  // 0) and (5, 5), q is (0, 2) and the translation (5, 3).
  const engine::Point2D q{c * a.x - sigma * sn * a.y, sn * a.x + sigma * c * a.y};
  Frame3D lay = identityFrame();
  lay.rotation = {{{c, sn, 0.0f}, {-sigma * sn, sigma * c, 0.0f}, {0.0f, 0.0f, sigma}}};
  lay.translation = {anchorPoint(reference).x - q.x, anchorPoint(reference).y - q.y, -offset};
  // Undoes the layer's present place on its face, lays it in the reference face's plane, then
  // carries it to where that face stands. The layer's face frame has to be read before the design
  // moves.
  Frame3D move = compose(compose(inverse(faceFrameAtAnchor(layer)), lay), onReference);
  engine::orthonormalize3D(&move);
  transformDesign3D(move, layer->design);
}

}  // namespace

void alignStackedMate(engine::EngineContext*, Mate* mate) {
  Mate* partner = mate ? mate->partner : nullptr;
  if (!partner || !partner->design || partner->design == mate->design) return;
  // Both clamps keep every index below within the layer arrays, and the split never passes the
  // count.
  const int32_t count = std::clamp<int32_t>(mate->stackCount, 0, kMateStackLayers);
  const int32_t split = std::clamp<int32_t>(mate->stackSplit, 0, count);
  const auto layer = [&](int32_t k) { return mate->stackMates[static_cast<size_t>(k)]; };
  const auto caliper = [&](int32_t k) {
    const Mate* m = layer(k);
    return m && m->design ? m->design->caliper : 0.0f;
  };
  // Offsets of each side's layers from its first one; a null layer ends the
  // side. ownEnd and partnerEnd are one past the last layer of each side.
  std::array<float, kMateStackLayers> offset{};
  float ownDepth = 0.0f, partnerDepth = 0.0f;
  int32_t ownEnd = 0, partnerEnd = split;
  // The end is set as k steps on, so a null first layer leaves it at 0.
  for (int32_t k = 0; k < split && layer(k); ownEnd = ++k) {
    refreshLayer(layer(k));
    if (k > 0) {
      // Offsets run from board middle to board middle. Calipers 2, 4 and 2 give offsets 0, 3 and 6
      // and a depth of 6, the calipers after the first.
      offset[size_t(k)] = offset[size_t(k - 1)] + (caliper(k) + caliper(k - 1)) / 2.0f;
      ownDepth += caliper(k);
    }
  }
  // The first partner layer keeps offset 0, so this side is measured on its own and not from the
  // mate's layers.
  for (int32_t k = split; k < count && layer(k); partnerEnd = ++k) {
    refreshLayer(layer(k));
    if (k > split) {
      offset[size_t(k)] = offset[size_t(k - 1)] + (caliper(k) + caliper(k - 1)) / 2.0f;
      partnerDepth += caliper(k);
    }
  }
  // A mate that is not among its own layers is treated as the first one.
  int32_t own = 0;
  for (int32_t k = 0; k < ownEnd; ++k)
    if (layer(k) == mate) own = k;
  const float ownOffset = offset[size_t(own)];
  // Measures the own side from the mate itself: with offsets 0, 3 and 6 and the mate in the middle
  // they become -3, 0 and 3.
  for (int32_t k = 0; k < ownEnd; ++k) offset[size_t(k)] -= ownOffset;

  // How deep the partner's frame lies below the mate's, and the partner's
  // own layers below it.
  float u = ownDepth / 2.0f - ownOffset;
  if (endsStack(mate)) {
    if ((mate->sideFlag == 1) == (mate->flipped > 0)) {
      // The outer face of the last layer. For calipers 2, 4 and 2 and the mate on the first layer
      // this is 1 + 6 - 0 = 7, while the other branch gives -1, the outer face of the first layer.
      if (split >= 1 && layer(split - 1)) u = caliper(split - 1) / 2.0f + ownDepth - ownOffset;
    } else if (count >= 1 && layer(0)) {
      u = -ownOffset - caliper(0) / 2.0f;
    }
  }
  float e = partnerDepth / 2.0f;
  if (endsStack(partner)) {
    if ((partner->sideFlag == 1) == (partner->flipped > 0)) {
      if (count >= 1 && layer(count - 1)) e = caliper(count - 1) / 2.0f + partnerDepth;
    } else if (split < count && layer(split)) {
      e = -caliper(split) / 2.0f;
    }
  }
  // A flipped mate counts depth the other way. The offsets and u change sign together, so that its
  // layers and the partner stay on matching sides.
  if (mate->flipped > 0) {
    for (int32_t k = 0; k < split; ++k) offset[size_t(k)] = -offset[size_t(k)];
    u = -u;
  }
  if (partner->flipped > 0) {
    for (int32_t k = split; k < count; ++k) offset[size_t(k)] = -offset[size_t(k)];
    e = -e;
  }

  // inverse(F_P) then (inverse(B) then A) then F_M
  Frame3D a = mateFrameInDesign(mate);
  Frame3D b = mateFrameInDesign(partner);
  // With two or more layers the stack depth replaces the half caliper set by mateFrameInDesign; a
  // single layer keeps that height. The partner's side follows the same rule.
  if (split >= 2) a.translation.z = -u;
  if (count - split >= 2) b.translation.z = -e;
  Frame3D move =
      compose(compose(inverse(faceFrameAtAnchor(partner)), compose(inverse(b), a)), faceFrameAtAnchor(mate));
  engine::orthonormalize3D(&move);
  transformDesign3D(move, partner->design);

  // The other layers, on the mate's side from the mate and on the
  // partner's from the partner.
  const auto placeSide = [&](const Mate* reference, int32_t first, int32_t end) {
    std::vector<const SceneDesign*> placed{reference->design};
    const Frame3D onReference = faceFrameAtAnchor(reference);
    for (int32_t k = first; k < end; ++k) {
      const Mate* s = layer(k);
      if (!s || s == reference || !s->design ||
          std::find(placed.begin(), placed.end(), s->design) != placed.end())
        continue;
      placeStackLayer(s, reference, offset[size_t(k)], onReference);
      placed.push_back(s->design);
    }
  };
  placeSide(mate, 0, ownEnd);
  // Must follow the partner's move above, because the partner's face frame is read when this call
  // starts.
  placeSide(partner, split, partnerEnd);
}

void alignMatedDesign(engine::EngineContext* workspace, Mate* mate) {
  if (!mate) return;
  Mate* partner = mate->partner;
  // One stacked side is enough to choose the stacked form, but it needs a partner: a stacked mate
  // with only a partnerDesign goes through alignWithoutPartner.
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
  // Room for each design of the scene plus a margin, shared by both arrays as their limit.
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
  // The whole list is aligned before anything is freed, since aligning a mate reads its partner,
  // which may be a temporary mate of the same list.
  for (Mate* m : mates) alignMatedDesign(workspace, m);
  for (Mate*& m : mates)
    if (m && m->kind == kTemporaryMateKind) freeMate(&m);
}

void reapplyMatesOf(engine::EngineContext* workspace, std::span<SceneDesign* const> designs) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || designs.empty()) return;
  // Counts the listed designs on top of the scene's, so that one the scene does not list still has
  // a slot.
  size_t room = static_cast<size_t>(kMatedWorkMargin) + designs.size();
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) ++room;
  std::vector<SceneDesign*> reached(room, nullptr);
  std::vector<Mate*> mates(room, nullptr);
  int32_t designCount = 0;
  int32_t mateCount = 0;
  for (SceneDesign* d : designs)
    if (d) collectConnectedDesigns(d, {}, false, reached, &designCount, mates, &mateCount);
  realignMateList(workspace, std::span<Mate*>(mates.data(), static_cast<size_t>(mateCount)));
}

void realignMatedToFolds(engine::EngineContext* workspace, std::span<Fold* const> folds) {
  // Sized once and not grown, because the chain points into it; the entries last as long as this
  // call.
  std::vector<FoldSelectionEntry> entries(folds.size());
  FoldSelectionEntry* first = nullptr;
  FoldSelectionEntry** tail = &first;
  for (size_t i = 0; i < folds.size(); ++i) {
    if (!folds[i] || !folds[i]->design) continue;
    entries[i].fold = folds[i];
    entries[i].design = folds[i]->design;
    *tail = &entries[i];
    // The tail moves on only for a linked entry: folds A, null, B chain entry 0 straight to entry
    // 2.
    tail = &entries[i].nextGroup;
  }
  realignSelectionMates(workspace, first, nullptr, false);
}

namespace {

// The designs and mates hanging on a design (the mated-group walk), and the
// largest of the designs with its size.
struct HangingGroup {
  // Both arrays are filled with nulls to their full room; only the first designCount and mateCount
  // slots belong to the group.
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
  // Reset because the walk adds from the counts it is given. Without a scene the room is the
  // margin alone.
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
  // Temporary mates stay allocated here, unlike in realignMateList, since another group may still
  // need them.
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
  // Collected before anything moves, because the size of its largest design is what the candidates
  // are compared with.
  collectHangingGroup(scene, mate->design, &own);
  if (partnerSide == 1) {
    HangingGroup partners;
    collectHangingGroup(scene, partnerDesign, &partners);
    // The mate goes first: it brings the partner's design to its place, and the group's mates then
    // carry what hangs on it after it.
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
  // A candidate has to be strictly larger, so a tie leaves the own group in place. With an own
  // size of 10 and candidates of 12, 15 and 11 the second is chosen.
  float best = own.size;
  for (int32_t i = 0; i < count; ++i) {
    HangingGroup& group = groups[static_cast<size_t>(i)];
    collectHangingGroup(scene, candidates[static_cast<size_t>(i)], &group);
    if (group.size > best) {
      best = group.size;
      // Reached when the candidate is itself the largest design of both groups. It replaces an
      // earlier choice and leaves best as it was.
      chosen = i;
    } else if (group.largest == own.largest && group.largest == candidates[static_cast<size_t>(i)]) {
      chosen = i;
    }
  }
  // Aligning keeps the design of the mate passed in and moves the far side, so this choice of mate
  // decides which side stays.
  alignMatedDesign(workspace, chosen >= 0 ? candidateMates[static_cast<size_t>(chosen)] : mate);
  if (chosen >= 0) {
    alignGroup(workspace, own);
    // The other candidates' groups are collected again: the moves above may
    // have changed what hangs on them.
    for (int32_t i = 0; i < count; ++i) {
      if (i == chosen) continue;
      // Appended behind the first count groups, whose indices go on matching the candidates'.
      HangingGroup& group = groups.emplace_back();
      collectHangingGroup(scene, candidates[static_cast<size_t>(i)], &group);
      alignGroup(workspace, group);
    }
  } else {
    // The own side stayed, so the groups gathered in the loop above are used in candidate order,
    // after the mate.
    for (int32_t i = 0; i < count; ++i) alignGroup(workspace, groups[static_cast<size_t>(i)]);
  }
  std::vector<HangingGroup*> all{&own};
  for (HangingGroup& group : groups) all.push_back(&group);
  freeTemporaryMates(all);
}

}  // namespace fold
