#include "fold/creases/folds_from_creases.h"

#include <map>

#include "engine/base/item.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "fold/creases/crease_chain_preparation.h"
#include "fold/creases/crease_index.h"
#include "fold/creases/fold_order.h"
#include "fold/creases/reference_chains.h"
#include "fold/model/fold.h"
#include "fold/model/line_type_lookup.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/chain_points.h"
#include "fold/outlines/crease_lines.h"
#include "fold/outlines/face_tests.h"
#include "fold/scene/saved_fold_state.h"

namespace fold {

namespace {

constexpr float kCornerAngle = 0.2617994f;  // 15 degrees
constexpr float kChainGap = 2.0f;
constexpr float kShortestFold = 0.6f;
constexpr float kShortFirst = 0.06f;
constexpr int16_t kSetAsideLayer = 257;  // creases the gap closing left touching nothing
constexpr uint8_t kReferenceMarkers = 8;
constexpr float kUnderReference = 0.28f;
constexpr float kNearReference = 0.1f;

uint8_t markerOf(const engine::Item* item) {
  if (const engine::LineItem* line = engine::asLine(item)) return line->marker;
  if (item->kind == engine::ItemKind::Bezier) return static_cast<const engine::BezierItem*>(item)->marker;
  return 0;
}

// Whether the item's middle lies within 0.28 of a reference of marker
// below 8: the bend the reference stands for makes the fold there.
bool underReference(const engine::Item& item, const engine::Item* references) {
  engine::Point2D middle;
  engine::itemMidpoint(item, middle);
  for (const engine::Item* r = references; r; r = r->next)
    if (markerOf(r) < kReferenceMarkers && engine::distanceToItem(middle, *r) <= kUnderReference) return true;
  return false;
}

// The line items of the part that fold lines are made from, joined into
// chains: any neighbour ends a run unless it is of the same line type and
// pen, and a piece whose start lies within 2.0 of the run's end, on the line
// the end lies on, joins across the gap. A Bezier becomes its chain of arcs
// first (a curved crease stays curved); the arcs keep the crease's own line
// type on every piece (no workspace is given, whose line-type table would
// draw the pieces of an alternating user type in another type).
engine::Chain* creaseChains(engine::EngineContext* types, const engine::Item* partItems,
                            const engine::Item* references) {
  engine::Item* creases = nullptr;
  engine::Item** tail = &creases;
  for (const engine::Item* i = partItems; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line && i->kind != engine::ItemKind::Bezier) continue;
    if (!isFoldBuildingLineType(genericLineTypeIn(types, engine::itemLineType(i)))) continue;
    if (references && underReference(*i, references)) continue;
    engine::Item* copy = engine::copyItem(i);
    copy->next = nullptr;
    *tail = copy;
    tail = &copy->next;
  }
  engine::approximateBeziers(nullptr, &creases);
  return engine::collectSectionChains(types, creases, engine::kChainAnyNeighbour, kCornerAngle, kChainGap);
}

// With references, a chain of a bend's bevel line counts as well.
bool chainCounts(engine::EngineContext* types, const engine::Chain* chain, bool references) {
  const int16_t type = genericLineTypeIn(types, engine::itemLineType(chain->items));
  const bool folds = engine::isFoldableLineType(type) || type == 108 || type == 109;
  if (folds && chain->items->pen != kSetAsideLayer && engine::itemListLength(chain->items) > kShortestFold)
    return true;
  if (!references) return false;
  const int16_t bend = fold::getBendType(types, chain->items, nullptr, nullptr);
  return bend == 267 || bend == 269;
}

// The crease of the chain (creaseIndexOf): the first item whose crease
// stands for a saved fold, else the crease of the first item (of the second
// when the first is shorter than 0.06). *second receives a further crease
// that item meets, null for none.
const RecordedCrease* chainCrease(const engine::Chain* chain, const std::vector<RecordedCrease>& creases,
                                  const RecordedCrease** second) {
  *second = nullptr;
  auto at = [&](int32_t index) { return index >= 0 ? &creases[static_cast<size_t>(index)] : nullptr; };
  int32_t other = -1;
  for (const engine::Item* i = chain->items; i; i = i->next)
    if (const RecordedCrease* c = at(creaseIndexOf(creases, i, &other)); c && c->identity.design > 0) {
      *second = at(other);
      return c;
    }
  const engine::Item* first = chain->items;
  if (first->next && engine::itemLength(first) < kShortFirst) first = first->next;
  const RecordedCrease* c = at(creaseIndexOf(creases, first, &other));
  *second = at(other);
  return c;
}

}  // namespace

bool isFoldBuildingLineType(int16_t t) {
  return (t >= 1 && t <= 6) || t == 8 || t == 9 || t == 15 || t == 100 || t == 108 || t == 109 || t == 205 ||
         t == 206 || t == 223 || t == 224 || (t >= 251 && t <= 256) || t == 261 || (t >= 267 && t <= 270);
}

Fold* buildFoldsFromCreases(engine::EngineContext* source, const engine::Item* partItems,
                            const std::vector<RecordedCrease>& creases, SceneDesign* design,
                            int32_t* foundStates, engine::EngineContext* types, engine::ItemTreeNode* section,
                            const engine::Item* references) {
  *foundStates = 0;
  if (!types) types = source;
  engine::Chain* chains = creaseChains(types, partItems, references);
  prepareCreaseChains(kCornerAngle, partItems, &chains, section);
  // The creases under the bends' references gave way: the references fold.
  if (references) addReferenceChains(references, kCornerAngle, kChainGap, &chains);
  const int32_t searched = design && design->designNumber > 0 ? design->designNumber : 1;
  const int32_t saved = countSavedFolds(source, searched);
  Fold* first = nullptr;
  Fold** tail = &first;
  std::map<int32_t, int32_t> votes;
  int32_t firstVote = 0;
  for (engine::Chain* c = chains; c; c = c->next) {
    if (!chainCounts(types, c, references != nullptr)) continue;
    if (section && sectionItemRunsReversed(section, engine::longestItem(c->items)))
      engine::reverseItemChain(&c->items);
    const RecordedCrease* second = nullptr;
    const RecordedCrease* crease = chainCrease(c, creases, &second);
    // A chain no recorded crease lies on folds only along a reference.
    if (!crease && (references || !creases.empty()) &&
        (!references || engine::distanceToList(chainMiddlePoint(c->items), references) > kNearReference))
      continue;
    Fold* fold = newFold();
    fold->design = design;
    fold->lineItems = c->items;
    c->items = nullptr;
    fold->angle = kFlatFoldAngle;
    // The crease's line type says which way it bends (a reverse crease the
    // other way); a saved fold state found below has the last word.
    if (design) setFoldReverseFlag(design, fold, genericLineTypeIn(types, engine::itemLineType(fold->lineItems)));
    if (crease) {
      int32_t matched = 0;
      bool found =
          findSavedFoldStateAnyDesign(source, searched, saved, crease->identity.text, fold, &matched);
      // A second crease on the same item may stand for the saved fold.
      if (!found && second &&
          findSavedFoldStateAnyDesign(source, searched, saved, second->identity.text, fold, &matched)) {
        crease = second;
        found = true;
      }
      if (found) {
        if (!firstVote) firstVote = matched;
        ++votes[matched];
        if (saved > 0) ++*foundStates;
      }
      fold->name = copyText(crease->identity.text.c_str());
      // The fold keeps a copy of its crease: the recorded ones go with the load.
      if (crease->copy) fold->creaseCopy.reset(engine::copyItem(crease->copy));
    }
    refreshFoldData(fold);
    *tail = fold;
    tail = &fold->nextFold;
  }
  for (engine::Chain* c = chains; c; c = c->next) engine::freeItemList(&c->items);
  engine::freeChainList(chains);
  if (design && firstVote > 0) {
    int32_t others = 0;
    for (const auto& [number, count] : votes)
      if (number != firstVote) others += count;
    if (votes[firstVote] > 2 * others) design->designNumber = static_cast<int16_t>(firstVote);
  }
  return first;
}

}  // namespace fold
