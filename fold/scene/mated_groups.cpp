// Designs connected through mates, and the groups a fold operation moves.
#include "fold/scene/mated_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/hardware_links.h"
#include "fold/scene/scene_services.h"

namespace fold {
namespace {

// Only the first count entries are in use; the rest of the span is spare room and must not be
// compared.
bool holds(std::span<SceneDesign* const> designs, int32_t count, const SceneDesign* design) {
  return std::find(designs.begin(), designs.begin() + count, design) != designs.begin() + count;
}

bool isExcluded(std::span<SceneDesign* const> excluded, const SceneDesign* design) {
  return std::find(excluded.begin(), excluded.end(), design) != excluded.end();
}

// The mate kinds the walk follows unless all kinds are asked for.
bool walkedKind(const Mate* mate, bool allKinds) {
  return allKinds || mate->kind < 7 || mate->kind == 8 || mate->kind == 10;
}

// The partner mate's own design takes precedence over the stored partnerDesign, which serves when
// there is no partner mate or it has no design.
SceneDesign* partnerOf(const Mate* mate) {
  return mate->partner && mate->partner->design ? mate->partner->design : mate->partnerDesign;
}

bool stacksMate(const Mate* holder, const Mate* mate) {
  if (!holder || holder == mate) return false;
  // The clamp keeps a stackCount larger than the array from reading past its end.
  const auto end = holder->stackMates.begin() + std::clamp<int32_t>(holder->stackCount, 0, kMateStackLayers);
  return std::find(holder->stackMates.begin(), end, mate) != end;
}

// Appends the mate unless it, or a mate stacking it, is there already.
void appendMate(Mate* mate, std::span<Mate*> mates, int32_t* mateCount) {
  const auto held = mates.begin() + *mateCount;
  if (std::find_if(mates.begin(), held, [&](const Mate* m) { return m == mate || stacksMate(m, mate); }) !=
      held)
    return;
  indexCheck(*mateCount, static_cast<int64_t>(mates.size()), "matecoll");
  mates[(*mateCount)++] = mate;
}

int32_t countDesigns(const Scene3D& scene) {
  int32_t n = 0;
  for (const SceneDesign* d = scene.designs; d; d = d->nextDesign) ++n;
  return n;
}

// The one breadth-first walk over mates: from the first `start` designs,
// each design's mates in list order that `follows` accepts bring in the
// design `partner` names, once, while the count is below `maximum`.
template <class Follows, class Partner>
int32_t walkMates(std::span<SceneDesign*> designs, int32_t start, int32_t maximum, Follows follows,
                  Partner partner) {
  maximum = std::min<int32_t>(maximum, static_cast<int32_t>(designs.size()));
  int32_t count = start;
  // The array is its own queue: i reads while count appends. Starting from A, mated to B and C,
  // the array becomes A, B, C and the next step takes the mates of B.
  for (int32_t i = 0; i < count && count < maximum; ++i)
    for (const Mate* m = designs[i]->mates; m && count < maximum; m = m->nextInDesign) {
      if (!follows(m)) continue;
      SceneDesign* other = partner(m);
      if (other && other != designs[i] && !holds(designs, count, other)) designs[count++] = other;
    }
  return count;
}

}  // namespace

// Follows partnerDesign only, so a mate without one is passed over even if it has a partner mate.
int32_t expandMatedDesigns(std::span<SceneDesign*> designs, int32_t start, bool followAttached,
                           int32_t maximum) {
  return walkMates(
      designs, start, maximum,
      [&](const Mate* m) { return m->state > 0 && (followAttached || m->state != kMateAttached); },
      [](const Mate* m) { return m->partnerDesign; });
}

// The design must not be null, since the walk reads its mates at once. It takes the first place
// and counts towards the limit.
int32_t collectMatedGroup(SceneDesign* design, std::span<SceneDesign*> designs, bool followAttached) {
  indexCheck(0, static_cast<int64_t>(designs.size()), "matedgrp");
  designs[0] = design;
  return expandMatedDesigns(designs, 1, followAttached, kMatedGroupLimit);
}

// Unlike the span form, this one accepts a null design and leaves the design itself out of the
// result. The extra place in the work array holds it, so up to kMatedGroupLimit others fit.
void collectMatedGroup(SceneDesign* design, bool followOpenKind2, std::vector<SceneDesign*>* out) {
  out->clear();
  if (!design) return;
  std::vector<SceneDesign*> group(static_cast<size_t>(kMatedGroupLimit) + 1);
  group[0] = design;
  const int32_t count = walkMates(
      group, 1, kMatedGroupLimit + 1,
      [&](const Mate* m) { return m->state > 0 || (followOpenKind2 && m->kind == 2); },
      [](const Mate* m) {
        return m->partnerDesign ? m->partnerDesign : m->partner ? m->partner->design : nullptr;
      });
  out->assign(group.begin() + 1, group.begin() + count);
}

// Fills both lists in parallel: designs[i] is reached through mates[i]. A stacked mate gives each
// other design of its layers once, any other mate gives at most one design. The mate's own design
// is never among them.
int32_t mateDesignCandidates(const Mate* mate, std::span<SceneDesign*> designs, std::span<Mate*> mates) {
  if (!mate) return 0;
  const size_t room = std::min(designs.size(), mates.size());
  size_t count = 0;
  if (mate->kind > kMatePlainKindLimit && mate->stackCount > 2) {
    const int32_t layers = std::min<int32_t>(mate->stackCount, kMateStackLayers);
    for (int32_t k = 0; k < layers && count < room; ++k) {
      Mate* layer = mate->stackMates[static_cast<size_t>(k)];
      SceneDesign* d = layer ? layer->design : nullptr;
      if (!d || d == mate->design ||
          std::find(designs.begin(), designs.begin() + count, d) != designs.begin() + count)
        continue;
      designs[count] = d;
      mates[count++] = layer;
    }
    return static_cast<int32_t>(count);
  }
  SceneDesign* d = partnerOf(mate);
  if (!d || d == mate->design || room == 0) return 0;
  designs[0] = d;
  // Without a partner mate the mate itself stands for the link, which is why the const is cast
  // away.
  mates[0] = mate->partner ? mate->partner : const_cast<Mate*>(mate);
  return 1;
}

void collectConnectedDesigns(SceneDesign* design, std::span<SceneDesign* const> excluded, bool allKinds,
                             std::span<SceneDesign*> designs, int32_t* designCount, std::span<Mate*> mates,
                             int32_t* mateCount) {
  // The null workspace is never used, because the hardware step returns first when withHardware is
  // false.
  collectConnectedDesigns(nullptr, design, excluded, false, allKinds, designs, designCount, mates, mateCount);
}

// Appends to what the counts say is already there, so callers set them to 0 for a fresh list. A
// design already listed is not visited again, except the starting one, and excluded designs are
// neither added nor walked through.
void collectConnectedDesigns(engine::EngineContext* workspace, SceneDesign* design,
                             std::span<SceneDesign* const> excluded, bool withHardware, bool allKinds,
                             std::span<SceneDesign*> designs, int32_t* designCount, std::span<Mate*> mates,
                             int32_t* mateCount) {
  // Depth first, as a walk over a stack of the ranges of designs each visit
  // added: a design's new partners are visited, each with all it reaches,
  // before the next partner of the design.
  struct Visit {
    // Positions in designs. If A at 0 adds B and C, its range is 1 to 3; visiting B may add D at 3
    // with the range 3 to 4, and D is then visited before C. The list reads A, B, C, D all the
    // same.
    int32_t next;
    int32_t end;
  };
  std::vector<Visit> stack;
  // The designs hardware links to d, each with its link record when mates
  // are gathered; records of designs not added are released.
  auto addHardware = [&](SceneDesign* d) {
    if (!withHardware || !workspace) return;
    std::vector<SceneDesign*> linked(designs.size() + kMatedWorkMargin);
    // Left empty when no mates are wanted, and then no link records are created that would need
    // releasing.
    std::vector<Mate*> links(mateCount ? linked.size() : 0);
    const int32_t n = hardwareAttachedDesigns(workspace, d, linked, links);
    for (int32_t i = 0; i < n; ++i) {
      const size_t k = static_cast<size_t>(i);
      const bool added = !isExcluded(excluded, linked[k]) && addUniqueDesign(linked[k], designs, designCount);
      if (links.empty()) continue;
      if (added) {
        indexCheck(*mateCount, static_cast<int64_t>(mates.size()), "matecoll");
        // The record goes over to the caller with the list, and has to be released with freeMate
        // in the end.
        mates[static_cast<size_t>((*mateCount)++)] = links[k];
      } else {
        freeMate(&links[k]);
      }
    }
  };
  auto visit = [&](SceneDesign* d) {
    if (!d || isExcluded(excluded, d)) return;
    addUniqueDesign(d, designs, designCount);
    // Taken after d itself is added, so that the range covers only what d brings in and d is not
    // visited again from it.
    const int32_t firstAdded = *designCount;
    addHardware(d);
    for (Mate* m = d->mates; m; m = m->nextInDesign) {
      if (m->state <= 0 || !walkedKind(m, allKinds)) continue;
      SceneDesign* partner = partnerOf(m);
      // Without hardware, mates back to the same design and mates to solid models end the walk
      // here; with hardware both are let through.
      if (!partner || (!withHardware && (partner == d || partner->solidModel))) continue;
      std::array<SceneDesign*, kMateStackLayers> reached{};
      std::array<Mate*, kMateStackLayers> through{};
      const int32_t count = mateDesignCandidates(m, reached, through);
      bool added = false;
      for (int32_t i = 0; i < count; ++i)
        if (!isExcluded(excluded, reached[static_cast<size_t>(i)]) &&
            addUniqueDesign(reached[static_cast<size_t>(i)], designs, designCount))
          added = true;
      // A mate is recorded only if it brought in a new design. Three designs mated in a ring
      // therefore give two mates, not three.
      if (added && mateCount) appendMate(m, mates, mateCount);
    }
    if (*designCount > firstAdded) stack.push_back({firstAdded, *designCount});
  };
  visit(design);
  while (!stack.empty()) {
    Visit& top = stack.back();
    if (top.next >= top.end) {
      stack.pop_back();
      continue;
    }
    // The position moves on before the visit, because visit may push to the stack and leave the
    // reference top invalid.
    SceneDesign* d = designs[static_cast<size_t>(top.next++)];
    visit(d);
  }
}

float designDiagonal(const SceneDesign* design) {
  if (!design || design->solidModel || !design->sourceDesign) return 0.0f;
  engine::BoundingBox box;
  for (const Face* f = design->faces; f; f = f->nextFace) {
    if (!f->outlineSection) continue;
    const engine::BoundingBox& b = f->outlineSection->box;
    box.xmin = std::min(box.xmin, b.xmin);
    box.ymin = std::min(box.ymin, b.ymin);
    box.xmax = std::max(box.xmax, b.xmax);
    box.ymax = std::max(box.ymax, b.ymax);
  }
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  // A design whose outlines span no width gives 0; an extent of 3 by 4 gives 5.
  return w > 0.0f ? std::sqrt(w * w + h * h) : 0.0f;
}

SceneDesign* pickLargestDesign(std::span<SceneDesign* const> designs, int32_t* index, float* size) {
  *index = 0;
  *size = 0.0f;
  if (designs.empty()) return nullptr;
  if (designs.size() == 1) {
    *size = designDiagonal(designs[0]);
    return designs[0];
  }
  // Starts below any possible size, so the first design is taken even when all sizes are 0. Equal
  // sizes keep the earlier design.
  float best = -1.0f;
  for (size_t i = 0; i < designs.size(); ++i) {
    const float score = designDiagonal(designs[i]);
    if (score > best) {
      best = score;
      *index = static_cast<int32_t>(i);
    }
  }
  *size = best;
  return designs[*index];
}

// Works in two stages. The selection, the list and the extra design are first widened to all they
// reach, as seeds; then each seed not yet covered gives one group, written out from its largest
// design onward.
int32_t collectMatedDesigns(Scene3D& scene, const FoldSelectionEntry* selection,
                            const FoldSelectionEntry* designList, std::span<SceneDesign* const> excluded,
                            SceneDesign* extra, bool includeAll, bool allKinds, SceneDesign** outDesigns,
                            Mate** outMates, int32_t capacity, int32_t* mateCount) {
  // Refreshes the scene's own count as a side effect; the work arrays are sized from it.
  scene.designCount = countDesigns(scene);
  const size_t room = static_cast<size_t>(scene.designCount + kMatedWorkMargin);
  std::vector<SceneDesign*> seeds(room), group(room);
  std::vector<Mate*> groupMates(room);
  int32_t seedCount = 0;

  auto seed = [&](SceneDesign* d, bool testExcluded) {
    if (!d || (testExcluded && isExcluded(excluded, d)) || (!includeAll && d->solidModel)) return;
    // A design that an earlier seed already reached needs no second walk.
    if (!addUniqueDesign(d, seeds, &seedCount)) return;
    collectConnectedDesigns(d, testExcluded ? excluded : std::span<SceneDesign* const>{}, allKinds, seeds,
                            &seedCount, {}, nullptr);
  };
  for (const FoldSelectionEntry* g = selection; g; g = g->nextGroup) seed(g->design, true);
  for (const FoldSelectionEntry* e = designList; e; e = e->nextGroup) seed(e->design, true);
  seed(extra, false);

  std::vector<char> done(static_cast<size_t>(seedCount), 0);
  int32_t outCount = 0, outMateCount = 0;
  const std::span<SceneDesign*> out(outDesigns, static_cast<size_t>(std::max(capacity, 0)));
  for (;;) {
    const auto next = std::find(done.begin(), done.end(), 0);
    if (next == done.end()) break;
    SceneDesign* d = seeds[static_cast<size_t>(next - done.begin())];
    int32_t groupCount = 0, groupMateCount = 0;
    // This first walk only finds the members to choose the leader from. An excluded seed gives an
    // empty group and a null leader, and the second walk then adds nothing.
    collectConnectedDesigns(d, excluded, allKinds, group, &groupCount, {}, nullptr);
    int32_t leaderIndex = 0;
    float leaderSize = 0.0f;
    SceneDesign* leader =
        pickLargestDesign(std::span<SceneDesign* const>(group.data(), static_cast<size_t>(groupCount)),
                          &leaderIndex, &leaderSize);
    // Reset because the walk appends; the second walk starts at the leader, so that the designs
    // and mates are listed from there.
    groupCount = 0;
    collectConnectedDesigns(leader, excluded, allKinds, group, &groupCount, groupMates,
                            outMates ? &groupMateCount : nullptr);
    for (int32_t i = 0; i < groupCount && outCount < capacity; ++i) addUniqueDesign(group[i], out, &outCount);
    for (int32_t i = 0; outMates && i < groupMateCount && outMateCount < capacity; ++i)
      outMates[outMateCount++] = groupMates[i];
    *next = 1;
    // Seeds already written out need no group of their own. The current seed is marked separately,
    // since a full output or an exclusion can keep it out of this test, and the loop would then
    // pick it forever.
    for (int32_t s = 0; s < seedCount; ++s)
      if (holds(out, outCount, seeds[s])) done[s] = 1;
  }
  if (mateCount) *mateCount = outMateCount;
  return outCount;
}

int32_t collectMatesFromDesign(SceneDesign* design, bool includeAll, std::span<SceneDesign*> designs,
                               std::span<Mate*> mates, int32_t* mateCount) {
  (void)includeAll;  // the walk never seeds from a solid model's design but the first
  int32_t count = 0;
  *mateCount = 0;
  collectConnectedDesigns(design, {}, false, designs, &count, mates, mateCount);
  return count;
}

void collectDesignMateSet(Scene3D& scene, SceneDesign* design, DesignMateSet* result) {
  const size_t room = static_cast<size_t>(countDesigns(scene) + kMatedWorkMargin);
  // Both vectors keep their full length; designCount and mateCount tell how much is filled, and
  // the rest stays null.
  result->designs.assign(room, nullptr);
  result->mates.assign(room, nullptr);
  FoldSelectionEntry seed;  // the design's folds, as one selection group
  seed.design = design;
  seed.fold = design ? design->folds : nullptr;
  result->designCount =
      collectMatedDesigns(scene, &seed, nullptr, {}, nullptr, true, false, result->designs.data(),
                          result->mates.data(), static_cast<int32_t>(room), &result->mateCount);
}

// Looks for each fold in the folding orders of the mated group, without following attached mates.
// An entry whose fold is in none of them keeps a null design.
void findDesignsOfFolds(SceneDesign* design, std::span<FoldDesignEntry> entries) {
  for (FoldDesignEntry& entry : entries) entry.design = nullptr;
  if (!design) return;
  std::vector<SceneDesign*> group(static_cast<size_t>(kMatedGroupLimit));
  const int32_t count = collectMatedGroup(design, group, false);
  for (FoldDesignEntry& entry : entries)
    for (int32_t k = 0; k < count; ++k)
      for (const Fold* f = group[size_t(k)]->foldOrder; f; f = f->nextInOrder)
        if (f == entry.fold) {
          entry.design = group[size_t(k)];
          break;
        }
}

}  // namespace fold
