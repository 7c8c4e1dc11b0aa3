/*
 * Decides which folds between the same two faces stay unbroken, keeps fold lines and their ends up
 * to date, and tells whether folds are tied together through groups. The joining pass gathers, for
 * each fold, the later ones like it; unless all lie in line with it, the whole set is marked
 * broken and locked and one is released. Collinear folds keep their states, and the pass merges no
 * line items. It rewrites the fold order links, not the fold list. Group membership is found with
 * labels that spread through shared folds.
 */
#include "fold/creases/fold_joining.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kPresetZero = 1e-5f;
constexpr float kChainJoin = 0.02f;
constexpr float kParallel = 0.707f;
constexpr float kInLine = 0.84f;
constexpr float kStraightParallel = 0.95f;
constexpr float kStraightInLine = 0.98f;
constexpr float kTearParallel = 0.9f;
constexpr int16_t kCurvedKind = 2;
constexpr int16_t kTearLineType = 3;
constexpr int16_t kKeptLineTypes[] = {2, 8, 223, 224};
constexpr int16_t kBrokenState = 1;
constexpr int kUngrouped = 10;
constexpr int kOpenGroupKinds[] = {9, 13, 14};

bool sameFaces(const Fold* a, const Fold* b) {
  // The faces match in either order. Two folds without faces would match too, so the joining pass
  // first checks that its fold has both.
  return (a->face1 == b->face1 && a->face2 == b->face2) || (a->face1 == b->face2 && a->face2 == b->face1);
}

bool hasPreset(const Fold* f) { return std::fabs(f->presetAngle) > kPresetZero; }

int16_t firstLineType(const Fold* f) { return f->lineItems ? f->lineItems->typeCode : int16_t(0); }

// The point half-way along the fold's elements.
Point2D elementMiddle(const Fold* f) {
  const float half = 0.5f * engine::itemListLength(f->lineItems);
  float run = 0.0f;
  for (const engine::Item* item = f->lineItems; item; item = item->next) {
    const float length = engine::itemLength(item);
    if (run + length >= half && length > 0.0f) {
      const Point2D a = engine::curveItemStart(*item), b = engine::curveItemEnd(*item);
      // For items of length 4 and 8 the half is 6, so the second item is used with t = (6 - 4) / 8
      // = 0.25. The point is taken on the straight line between the item's ends, so on an arc it
      // lies on the chord. Without any length the stored middle is returned.
      const float t = (half - run) / length;
      return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    }
    run += length;
  }
  return f->middle;
}

bool collinearWith(const Fold* q, const Fold* c) {
  const Point2D d = q->direction, e = c->direction;
  const Point2D u = engine::normalized(elementMiddle(c) - elementMiddle(q), 0.0f);
  const float de = std::fabs(dot(d, e)), du = std::fabs(dot(d, u));
  // Equal directions are not enough: two parallel folds side by side give de = 1 but du = 0 and
  // fail, because the line joining their middles must also follow q's direction.
  if (de < kParallel || du < kInLine) return false;
  if (q->kind != kCurvedKind && c->kind != kCurvedKind && (de < kStraightParallel || du < kStraightInLine)) return false;
  // This matters only when one of the two is curved, as straight pairs have already had to reach
  // 0.95.
  if (firstLineType(q) == kTearLineType && firstLineType(c) == kTearLineType && de < kTearParallel) return false;
  return true;
}

float score(const Fold* f) {
  const float length = engine::itemListLength(f->lineItems);
  if (f->kind != kCurvedKind || length <= 0.0f) return length;
  const float ratio = engine::pointDistance(f->start, f->end) / length;
  // Bending lowers the score steeply: a curved fold of length 10 whose ends are 8 apart has a
  // ratio of 0.8 and scores about 2.05, against 10 for a straight one.
  return 0.5f * length * ratio * ratio * ratio * ratio;
}

bool keptLineType(const Fold* f) {
  return std::find(std::begin(kKeptLineTypes), std::end(kKeptLineTypes), firstLineType(f)) != std::end(kKeptLineTypes);
}

// The one of the group that stays a fold.
Fold* chooseKept(const std::vector<Fold*>& group) {
  Fold* only = nullptr;
  int drawn = 0;
  for (Fold* f : group)
    if (keptLineType(f)) ++drawn, only = f;
  // A single fold with a kept line type wins whatever its score. With none or several, the whole
  // group competes by score, and the earlier fold stays on a tie.
  if (drawn == 1) return only;
  Fold* best = group.front();
  for (Fold* f : group)
    if (score(f) > score(best)) best = f;
  return best;
}

void relinkOrder(SceneDesign* design, const std::vector<Fold*>& order) {
  design->foldOrder = order.empty() ? nullptr : order.front();
  for (size_t k = 0; k < order.size(); ++k) order[k]->nextInOrder = k + 1 < order.size() ? order[k + 1] : nullptr;
}

}  // namespace

void updateFoldLine(Fold* fold) {
  if (!fold->lineItems) return;
  Point2D start, end;
  engine::itemListEndPoints(fold->lineItems, &start, &end);
  Point2D direction = engine::normalized(end - start, 0.0f);
  // The new direction must not turn against the stored one, so start and end change places when it
  // would. The items themselves are not reversed.
  if (dot(direction, fold->direction) < 0.0f) {
    std::swap(start, end);
    direction = engine::normalized(end - start, 0.0f);
  }
  fold->start = start;
  fold->end = end;
  fold->direction = direction;
}

void appendContinuingItems(const engine::Item* items, engine::Item** target) {
  if (!items || !target) return;
  engine::Item* copy = engine::copyItemList(items);
  Point2D start, end;
  engine::itemListEndPoints(copy, &start, &end);
  if (*target) {
    Point2D foot;
    float atStart = 0.0f, atEnd = 0.0f;
    engine::nearestPointOnList(*target, start, &foot, &atStart, nullptr);
    engine::nearestPointOnList(*target, end, &foot, &atEnd, nullptr);
    // The copy must run the same way as the target, and the start must come before the end along
    // it, for the two splits below to cut out the right stretch.
    if (atStart > atEnd) {
      engine::reverseItemList(&copy);
      std::swap(start, end);
    }
  }
  // The stretch covered by the new items is replaced: with a target from 0 to 10 and items from 4
  // to 6, the target keeps 0 to 4, the old 4 to 6 is freed, and 6 to 10 is put back behind the
  // copy.
  engine::ItemListPtr between = engine::splitListAtPoint(start, target);
  engine::Item* rest = engine::splitListAtPoint(end, between.head()).release();
  between.reset();
  (void)engine::appendItemChain(copy, target);
  (void)engine::appendItemChain(rest, target);
  engine::Chain* chains = engine::collectSectionChains(nullptr, *target, engine::kChainAll, 0.0f, kChainJoin);
  *target = engine::mergeChainsToList(&chains).release();
}

void joinFoldsBetweenFaces(SceneDesign* design) {
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  if (order.size() < 2) return;
  for (size_t i = 0; i < order.size(); ++i) {
    Fold* q = order[i];
    if (!q->face1 || !q->face2 || q->broken == kBrokenState) continue;
    std::vector<Fold*> collected;
    // Folds up to and including this one keep their places, so the index stays valid when the
    // array is replaced: with only A and C alike, A B C D becomes A B D C.
    std::vector<Fold*> rest(order.begin(), order.begin() + long(i) + 1);
    for (size_t k = i + 1; k < order.size(); ++k) {
      Fold* c = order[k];
      const bool alike = sameFaces(q, c) && c->broken != kBrokenState && hasPreset(c) == hasPreset(q);
      (alike ? collected : rest).push_back(c);
    }
    if (collected.empty()) continue;
    const bool collinear =
        std::all_of(collected.begin(), collected.end(), [&](const Fold* c) { return collinearWith(q, c); });
    if (!collinear) {
      std::vector<Fold*> group{q};
      group.insert(group.end(), collected.begin(), collected.end());
      // The mark also stops repeated work, since broken folds are neither taken as q nor collected
      // again on later rounds.
      for (Fold* f : group) f->broken = f->locked = kBrokenState;
      Fold* kept = chooseKept(group);
      kept->broken = kept->locked = 0;
    }
    // The folds looked at go behind the others.
    rest.insert(rest.end(), collected.begin(), collected.end());
    order = rest;
  }
  relinkOrder(design, order);
}

bool sameClosureGroup(SceneDesign* design, Fold* const* folds, int count) {
  if (!design->foldGroups || count <= 0) return false;
  std::map<const Fold*, int> label;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) label[f] = kUngrouped;
  auto isOpen = [](const FoldGroup* g) {
    return std::find(std::begin(kOpenGroupKinds), std::end(kOpenGroupKinds), g->kind) != std::end(kOpenGroupKinds);
  };
  auto labelOf = [&](const Fold* f) {
    const auto at = label.find(f);
    return at == label.end() ? kUngrouped : at->second;
  };
  int next = kUngrouped + 1;
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    // Kinds 9, 13 and 14 start no label, but the spreading loop below does not test the kind, so a
    // label can still pass through them.
    if (isOpen(g) || g->foldCount <= 0) continue;
    bool fresh = true;
    for (int k = 0; k < g->foldCount && k < int(g->folds.size()); ++k)
      if (labelOf(g->folds[size_t(k)]) != kUngrouped) fresh = false;
    if (!fresh) continue;
    const int mark = next++;
    for (int k = 0; k < g->foldCount && k < int(g->folds.size()); ++k) label[g->folds[size_t(k)]] = mark;
    // The label spreads to every group sharing a fold with a labelled one.
    for (bool changed = true; changed;) {
      // Passes repeat until nothing changes, because a link may come late in the list: for groups
      // {A, B}, {C, D}, {B, C} the first pass reaches C and only the second reaches D. It ends
      // because each change gives one more fold the mark.
      changed = false;
      for (const FoldGroup* h = design->foldGroups; h; h = h->next) {
        bool touches = false;
        for (int k = 0; k < h->foldCount && k < int(h->folds.size()); ++k)
          touches = touches || labelOf(h->folds[size_t(k)]) == mark;
        if (!touches) continue;
        for (int k = 0; k < h->foldCount && k < int(h->folds.size()); ++k) {
          if (labelOf(h->folds[size_t(k)]) == mark) continue;
          label[h->folds[size_t(k)]] = mark;
          changed = true;
        }
      }
    }
  }
  const int first = labelOf(folds[0]);
  if (count == 1) return first != kUngrouped;
  for (int k = 1; k < count; ++k)
    if (labelOf(folds[k]) != first) return false;
  // Folds that all lack a group share the label 10 and so compare equal, but they do not count as
  // grouped.
  return first != kUngrouped;
}

}  // namespace fold
