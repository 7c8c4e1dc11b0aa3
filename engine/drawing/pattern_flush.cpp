/*
 * Turns a pending pattern chain into the pieces that are drawn. The flush takes the chain out of
 * the record, replaces its Beziers, looks up one line type entry from the first item left, and
 * branches on that entry's kind. Kinds with offset lines work on the chain as a whole, while the
 * stepped kinds go item by item. For those, the lands are worked out once from the whole chain's
 * length, and then lands and phase are handed from item to item, so items must be expanded in
 * chain order.
 */
#include "engine/drawing/pattern_flush.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/constructed_patterns.h"
#include "engine/drawing/line_type_patterns.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"

namespace engine {

namespace {

// Selects how chainLands shares out the length: 0 centres the pattern, 2 fits it back from the
// end, 3 takes the start land from valueD, and other values start at the land with no end land.
int landEndOf(const LineTypeEntry& e) { return e.valueCHalves[1]; }

// The value moved by whole periods (up: step > 0, down: step < 0) while the
// condition holds. Whole runs of periods are jumped at once, so that a tiny
// period against a long line cannot keep the loop going.
template <typename Holds>
double stepByPeriods(double value, double step, Holds holds) {
  if (step == 0.0) return value;
  for (int guard = 0; guard < 64 && holds(value); ++guard) {
    double next = value + step;
    // The jump doubles while its landing point still meets the condition. From 10 with step -1 and
    // "above 0", the value goes 10, 2, 1, 0. The inequality ends the doubling once the sums stop
    // changing.
    for (double jump = step; holds(value + jump * 2.0) && value + jump * 2.0 != value + jump;) {
      jump *= 2.0;
      next = value + jump;
    }
    // A step too small to change the value at this size would repeat without progress.
    if (next == value) break;
    value = next;
  }
  return value;
}

// Land phase A, and for a negative land the raised start x.
double landPhase(double land, double period, double gap, double& raised) {
  if (land >= 0.0) return land;
  double x = land;
  // With land -25, period 10 and gap 3, x rises to -5 and the phase returned is 3 + 5 - 10 = -2.
  if (period > 0.0) x = stepByPeriods(x, period, [&](double v) { return v < kPointToleranceD - period; });
  raised = x;
  return gap - x - period;
}

}  // namespace

PatternLands chainLands(const LineTypeEntry& entry, float scale, float chainLength, float& phase) {
  PatternLands lands;
  phase = 0.0f;
  const bool cutAndGap = entry.kind == LineTypeKind::CutAndGap;
  if (!cutAndGap && entry.kind != LineTypeKind::Composite) return lands;
  const double s = scale;
  double cut = entry.valueA, gap = entry.valueB;
  int landEnd = landEndOf(entry);
  if (!cutAndGap) {
    gap = entry.valueA;
    cut = entry.repeatLength - entry.valueA;
    landEnd = entry.valueA <= kPointTolerance ? 1 : 0;
  }
  const double P = double(entry.repeatLength) * s, G = gap * s, Ls = double(entry.land) * s;
  const double L = chainLength;
  double raised = Ls;
  const double A = landPhase(Ls, P, G, raised);
  double S = A, E = 0.0;
  if (landEnd == 3) {
    S = double(entry.valueD) * s;
    E = A;
  } else if (landEnd == 2 && P > 0.0) {
    // Length 47, period 10, land 2 and gap 3 give r = 7 - 2 = 5 and a start land of 8. Three
    // periods and a cut of 7 then end exactly 2 before the chain's end.
    double r = L - std::trunc(L / P) * P - A;
    r = stepByPeriods(r, P, [](double v) { return v < 0.0; });
    S = G + r;
    if (S >= P) S -= P;
    E = A;
  } else if (landEnd == 0 && cut + gap > 0.0) {
    // Counts the cuts that fit between the lands; the tolerance keeps an exact fit from losing
    // one. With length 47, land 2, cut 7, gap 3 and scale 1, n is 4, S is 5 and E is 2, leaving 5
    // uncut at both ends.
    const double n = Ls >= 0.0
                         ? std::trunc(((L - 2.0 * A) / s - cut + kPointToleranceD) / (cut + gap)) + 1.0
                         : std::trunc(((L + 2.0 * raised) / s - cut + kPointToleranceD) / (cut + gap)) + 2.0;
    S = (L - n * s * (cut + gap) + G) / 2.0;
    // Reached when not even one cut fits between the lands. For length 9 in the same example, S
    // goes from 1 to 6 and E becomes 3, so the lands cover the whole chain.
    if (Ls > 0.0 && S < Ls - kPointToleranceD) S += P / 2.0;
    E = S >= G ? S - G : 0.0;
  }
  if (!cutAndGap) S = P - G + S;
  double ph = S;
  // Ends at zero or just below, so that a period covers the chain's start. A positive start land
  // replaces this phase in stepPatternAlongItem.
  if (P > 0.0) ph = stepByPeriods(ph, -P, [](double v) { return v > 0.0; });
  phase = float(ph);
  lands.landEnd = landEnd;
  // The land is passed on unraised, because stepPatternAlongItem uses its sign and size to trim
  // the end pieces.
  lands.land = float(Ls);
  lands.startLand = float(S);
  lands.endLand = float(E);
  lands.gapType = cutAndGap ? entry.valueCHalves[0] : int16_t(0);
  return lands;
}

namespace {

// Side bevels, V-notches and RECOMP types with a width: the chain and its
// offset copies.
void offsetLines(EngineContext* workspace, const PatternChain& chain, const LineTypeEntry& e, int mode,
                 Item** chainList, Item** out) {
  float w = e.width * chain.scale;
  const bool notch = e.kind == LineTypeKind::VNotch;
  const bool fold = e.kind == LineTypeKind::Recomp || (notch && e.valueDHalves[0] == 0);
  if (fold) {
    setListType(*chainList, e.valueEFlag ? int16_t(8) : int16_t(2));
    if (notch && chain.mirrored) w = -w;
    const int16_t type = notch ? kBevelOffsetType : kRecompOffsetType;
    Item* plus = copyItemList(*chainList);
    Item* minus = copyItemList(*chainList);
    setListType(plus, type);
    setListType(minus, type);
    offsetPath(w, true, &plus);
    offsetPath(-w, true, &minus);
    if (notch) {
      // Whichever copy was offset by the positive distance is the one reversed, also when
      // mirroring has made w negative.
      reverseItemList(w >= 0.0f ? &plus : &minus);
      finishOffsetLine(workspace, chain, w, &plus);
      finishOffsetLine(workspace, chain, w, &minus);
    }
    if (mode == kOutputTools) {
      freeItemList(&plus);
      freeItemList(&minus);
    }
    appendItemChain(plus, out);
    appendItemChain(minus, out);
  } else {
    setListType(*chainList, 1);
    if (chain.mirrored) w = -w;
    Item* copy = copyItemList(*chainList);
    setListType(copy, kBevelOffsetType);
    offsetPath(w, true, &copy);
    if (notch) finishOffsetLine(workspace, chain, w, &copy);
    appendItemChain(copy, out);
  }
  appendItemChain(*chainList, out);
  *chainList = nullptr;
}

// Every item of the chain along its pattern.
void stepChain(EngineContext* workspace, PatternChain& chain, const LineTypeEntry& e, int mode, Item** chainList,
               Item** out) {
  // Measured before the list is taken apart. The items share this one record, and the start land
  // is zeroed once it has been laid.
  PatternLands lands = chainLands(e, chain.scale, itemListLength(*chainList), chain.phase);
  // For tools, a type with a tool is sorted and typed item by item; tool 8
  // drops the chain.
  const int tool = mode == kOutputTools ? patternToolOf(e) : kNoTool;
  if (tool == 8) {
    freeItemList(chainList);
    return;
  }
  bool first = true;
  Item* item = *chainList;
  *chainList = nullptr;
  Item* tail = nullptr;
  lastItem(*out, &tail);
  while (item) {
    Item* next = item->next;
    // Each item is detached first, since its expansion takes ownership of it and may return
    // several pieces or none.
    item->next = nullptr;
    Item* slot = item;
    if (asLine(item) && tool != kNoTool) {
      slot = nullptr;
      expandItemForTool(workspace, chain, e, tool, first, next == nullptr, lands, item, next, &slot);
      first = false;
    } else if (asLine(item)) {
      expandPatternOnItem(workspace, chain, e, mode, first, next == nullptr, lands, &slot, next);
      first = false;
    }
    if (slot) {
      (tail ? tail->next : *out) = slot;
      // Moves to the end of the new pieces, so the next item is linked without walking the whole
      // output again.
      for (tail = slot; tail->next;) tail = tail->next;
    }
    item = next;
  }
}

}  // namespace

void flushPatternChainPieces(EngineContext* workspace, PatternChain& chain, std::string_view sectionPath, int mode,
                             Item** out) {
  Item* list = chain.pending.release();
  // The tail pointed into the released list and would otherwise dangle.
  chain.tail = nullptr;
  if (!list) return;
  approximateBeziers(workspace, &list);
  chain.phase = 0.0f;
  const LineTypeEntry* e = list ? findLineTypeForPart(workspace, sectionPath, list->typeCode) : nullptr;
  if (!e) {
    freeItemList(&list);
    return;
  }
  Item* result = nullptr;
  const bool withWidth = std::fabs(e->width) > kPointTolerance;
  switch (e->kind) {
    case LineTypeKind::SideBevel:
    case LineTypeKind::VNotch:
    case LineTypeKind::Recomp:
      if (withWidth) {
        offsetLines(workspace, chain, *e, mode, &list, &result);
        break;
      }
      // Without a width there is nothing to offset; chainLands gives these kinds no lands and
      // phase 0.
      stepChain(workspace, chain, *e, mode, &list, &result);
      break;
    case LineTypeKind::TearTape:
      setListType(list, kTearTapeType);
      result = list;
      list = nullptr;
      break;
    case LineTypeKind::EdgeBand: {
      setListType(list, 1);
      result = copyItemList(list);
      setListType(result, kEdgeBandCopyType);
      appendItemChain(list, &result);
      list = nullptr;
      break;
    }
    case LineTypeKind::Zipper:
      expandZipper(chain, *e, &list);
      result = list;
      list = nullptr;
      break;
    default:
      stepChain(workspace, chain, *e, mode, &list, &result);
      break;
  }
  // Branches that passed the chain on have cleared list, so nothing already in the result is freed
  // here.
  freeItemList(&list);
  if (!chain.keepArcs) flattenArcsInList(result);
  appendItemChain(result, out);
}

}  // namespace engine
