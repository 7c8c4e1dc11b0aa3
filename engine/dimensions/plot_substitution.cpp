/*
 * Works out which values and texts dimensions and texts show in a plot, and puts them in. Values
 * are collected by walks over copies, rounded as shown, and an overall dimension gets the sum of
 * the chained dimensions beneath it. Menu word maps add replaced texts to the workspace's list.
 * When an item is plotted, its anchor is looked up among the transformed anchors in that list. The
 * lists sit in one static map by workspace and last until freeWorkspaceScratch, so they must be
 * filled before items are looked up.
 */
#include "engine/dimensions/plot_substitution.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_explode.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/number_format.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kAxisTolerance = 0.1f;
constexpr float kChainTolerance = kPointTolerance;
constexpr float kAnchorTolerance = kPointTolerance;
constexpr float kSmallestTextSize = kPointTolerance;
constexpr int16_t kSkippedClass = 905;
constexpr size_t kMaxMenuPairs = 100;
constexpr size_t kMaxMenuWord = 6;
constexpr size_t kMaxText = 131;  // texts hold 1..131 characters; results stay under 132

// The lists of the workspaces being plotted, by workspace. An entry lives
// from the start of a plot to its end.
std::map<const EngineContext*, SubstitutionList>& scratchLists() {
  static std::map<const EngineContext*, SubstitutionList> lists;
  return lists;
}

// Relies on the order of the item kinds: whatever lies from Distance to Diameter counts as a
// dimension and is cast to DimensionItem elsewhere. A new kind placed between them must fit that
// type.
bool isDimension(const Item* item) {
  return item && item->kind >= ItemKind::Distance && item->kind <= ItemKind::Diameter;
}

// Snaps v to steps of 1/n; 20 steps are twentieths as the number formatter
// shows them.
float snapToSteps(float v, int n) {
  if (n == 20) return roundToTwentieths(v);
  // Adding a half before cutting off rounds values of 0 or more to the nearest step, with halves
  // going up. For v 1.3 and n 16 that is 20.8 + 0.5, cut to 21, which gives 1.3125. The sum is
  // done in double to keep float error away from the step limits.
  return static_cast<float>(std::trunc(static_cast<double>(v) * n + 0.5) / n);
}

bool sixteenthsFormat(char letter) { return letter == kGraveAccent || letter == '\''; }

// The eligible horizontal or vertical DISTANCE dimensions of a walk.
void collectFromWalk(const EngineContext* workspace, ItemWalk* walk, SubstitutionList* horizontal,
                     SubstitutionList* vertical) {
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    // The contents of a section of this class are left out of the walk, so its dimensions take no
    // part in the sums.
    if (item->kind == ItemKind::Section && item->typeCode == kSkippedClass) walkSkipCurrent(walk);
    if (item->kind == ItemKind::Distance) {
      const auto& dim = *static_cast<const DimensionItem*>(item);
      const float dx = dim.points[1].x - dim.points[0].x, dy = dim.points[1].y - dim.points[0].y;
      // One axis must be nearly level and the other longer than the tolerance. Points (0, 0) and
      // (50, 0.05) count as horizontal; (50, 1) is slanted and left out, and so is a dimension
      // shorter than 0.1 both ways.
      const bool across = std::fabs(dy) < kAxisTolerance && std::fabs(dx) > kAxisTolerance;
      const bool up = std::fabs(dx) < kAxisTolerance && std::fabs(dy) > kAxisTolerance;
      if ((across || up) && dimensionValueEligible(dim) && dim.placement.size > kSmallestTextSize) {
        PlotSubstitution node;
        // The rounded value is kept, not the exact one, so that later sums add up the figures a
        // reader sees.
        node.value = shownDimensionValue(workspace, dim);
        const float a = across ? dim.points[0].x : dim.points[0].y;
        const float b = across ? dim.points[1].x : dim.points[1].y;
        // The two points may come in either order; sorting them lets chaining compare the low end
        // of one dimension with the high end of another.
        node.low = std::min(a, b);
        node.high = std::max(a, b);
        node.position = dim.placement.position;
        SubstitutionList* list = across ? horizontal : vertical;
        // Inserting at the front leaves the list in reverse walk order, which decides between
        // equal candidates later on.
        list->insert(list->begin(), std::move(node));
      }
    }
    freeItem(&item);  // the walk yields copies
  }
  endItemWalk(&walk);
}

ItemWalk* startCopyWalk(const SectionCursor& cursor, const ItemFilter* filter) {
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kChainTolerance, filter, filter != nullptr, identityTransform(), true, &walk);
  return walk;
}

// The text an item shows of its own: a TEXT item's string, a dimension's
// text; empty for other items.
std::string ownText(const Item* item) {
  if (item->kind == ItemKind::Text) return stringToStd(static_cast<const TextItem*>(item)->text);
  if (isDimension(item)) {
    const auto* dim = static_cast<const DimensionItem*>(item);
    // The stored length is held between 0 and the array's size, so a bad length cannot lead to
    // reading outside the text.
    const auto n = static_cast<size_t>(std::clamp<int16_t>(dim->textLength, 0, int16_t(dim->text.size())));
    return std::string(dim->text.data(), n);
  }
  return {};
}

// Only for texts and dimensions: any kind other than Text is cast to a dimension without a check,
// so callers test the kind first.
Point2D anchorOf(const Item* item) {
  if (item->kind == ItemKind::Text) return static_cast<const TextItem*>(item)->placement.position;
  return static_cast<const DimensionItem*>(item)->placement.position;
}

bool near(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) <= kAnchorTolerance && std::fabs(a.y - b.y) <= kAnchorTolerance;
}

bool isMenuWord(const std::string& word) { return !word.empty() && word.size() <= kMaxMenuWord; }

}  // namespace

DimensionSumSwitches& dimensionSumSwitches() {
  static DimensionSumSwitches switches;
  return switches;
}

// Creates an empty list when the workspace has none. The reference stays good while other
// workspaces come and go, but not after freeWorkspaceScratch for this one.
SubstitutionList& plotSubstitutions(const EngineContext* workspace) { return scratchLists()[workspace]; }

void freeWorkspaceScratch(const EngineContext* workspace) {
  if (!workspace) return;
  scratchLists().erase(workspace);
  clearExtensionLineRing(workspace);
}

bool dimensionValueEligible(const DimensionItem& dim) {
  char letter = 'D';
  int16_t width = 0, decimals = 0;
  unpackNumberFormat(dim.format, letter, width, decimals);
  // A step count of its own makes such a dimension eligible whatever its decimals; otherwise more
  // than 4 decimals rule it out.
  if (sixteenthsFormat(letter) && dim.words[0] > 0) return true;
  return decimals <= 4;
}

float shownDimensionValue(const EngineContext* workspace, const DimensionItem& dim) {
  char letter = 'D';
  int16_t width = 0, decimals = 0;
  unpackNumberFormat(dim.format, letter, width, decimals);
  const int16_t unit = dim.settings[1];
  // An odd unit setting means inches and an even one other than 0 does not. Setting 0 leaves it to
  // the workspace's unit factor.
  const bool inches = (unit % 2 != 0) || (unit == 0 && workspace && workspace->unitFactor > 1.0f);
  const float v = dim.value;
  if (inches) {
    // The dimension's own step count comes before the format's. With 8 steps, 3.3 becomes 26.4 +
    // 0.5, cut to 26, and so 3.25.
    if (dim.words[0] > 0) return snapToSteps(v, dim.words[0]);
    if (sixteenthsFormat(letter)) return snapToSteps(v, dimensionSumSwitches().plots ? 20 : 16);
  }
  if (decimals > 4) return v;
  // Two decimals give 100 steps, so 12.346 is shown as 12.35. Rounding the power first matters,
  // since a result just below 100 would be cut to 99.
  return snapToSteps(v, static_cast<int>(std::lround(std::pow(10.0, decimals))));
}

void collectAxisDimensionValues(const SectionCursor& cursor, const ItemFilter* filter, SubstitutionList* horizontal,
                                SubstitutionList* vertical) {
  // Without a section both lists stay as they are. Otherwise the finds are added to what the lists
  // already hold.
  if (!cursor.section) return;
  ItemWalk* walk = startCopyWalk(cursor, filter);
  if (walk) collectFromWalk(cursor.workspace, walk, horizontal, vertical);
}

// Replaces the list by those dimensions that span a chain of at least two others, with the chain's
// sum as value. Parts of 10.3 over 0 to 10 and over 10 to 20 make an overall 0 to 20 show 20.6,
// even if its own value was 20.5. The parts themselves are dropped, as their own values stand.
void reconcileChainedDimensionValues(const Transform2D& transform, SubstitutionList* list) {
  SubstitutionList pool = std::move(*list);
  SubstitutionList result;
  SubstitutionList chain;
  while (!pool.empty()) {
    float a;
    // An empty chain starts at the lowest end left in the pool. That dimension matches its own
    // start, so it moves to the chain and the pool shrinks, which is what ends the loop.
    if (chain.empty()) {
      a = std::min_element(pool.begin(), pool.end(), [](const auto& x, const auto& y) { return x.low < y.low; })->low;
    } else {
      a = chain.back().high;
    }
    const size_t before = chain.size();
    for (;;) {
      // Takes the shortest dimension starting where the chain ends. Longer ones from the same
      // point stay in the pool, where they can be matched as overall dimensions. On equal lengths
      // the first in the list is taken.
      auto best = pool.end();
      for (auto it = pool.begin(); it != pool.end(); ++it)
        if (std::fabs(it->low - a) <= kChainTolerance &&
            (best == pool.end() || it->high - it->low < best->high - best->low))
          best = it;
      if (best == pool.end()) break;
      a = best->high;
      chain.push_back(std::move(*best));
      pool.erase(best);
    }
    // A chain that did not grow holds only pairs that were tried before, and a single dimension
    // has nothing to add up.
    if (chain.size() > before && chain.size() >= 2 && !pool.empty()) {
      for (size_t i = 0; i < chain.size(); ++i) {
        float sum = chain[i].value;
        for (size_t j = i + 1; j < chain.size(); ++j) {
          // With i fixed, the sum grows by one value per step, so at each j it covers the whole
          // run from i to j that the span is compared with.
          sum += chain[j].value;
          const float low = chain[i].low, high = chain[j].high;
          for (auto it = pool.begin(); it != pool.end();) {
            if (std::fabs(it->low - low) <= kChainTolerance && std::fabs(it->high - high) <= kChainTolerance) {
              it->value = sum;
              // The anchor is set only for dimensions that are kept. It is the position in the
              // transformed coordinates by which applyPlotSubstitution finds the item.
              transformPoint(it->position, transform, it->anchor);
              result.push_back(std::move(*it));
              it = pool.erase(it);
            } else {
              ++it;
            }
          }
        }
      }
    }
    // Stepping back one dimension lets the next pass try another, longer branch from the end
    // before it. If nothing fits there, the chain shortens further until it is empty.
    if (!chain.empty()) chain.pop_back();  // retire the chain's last node
  }
  *list = std::move(result);
}

SubstitutionList buildDimensionValueList(const SectionCursor& cursor, const ItemFilter* filter,
                                         const Transform2D& transform) {
  SubstitutionList horizontal, vertical;
  // The two axes are kept apart because their ends are x values in one list and y values in the
  // other, and must not be chained together.
  collectAxisDimensionValues(cursor, filter, &horizontal, &vertical);
  reconcileChainedDimensionValues(transform, &horizontal);
  reconcileChainedDimensionValues(transform, &vertical);
  horizontal.insert(horizontal.end(), std::make_move_iterator(vertical.begin()),
                    std::make_move_iterator(vertical.end()));
  return horizontal;
}

std::vector<std::pair<std::string, std::string>> readMenuWordMap(EngineContext* menuWorkspace, int32_t menu) {
  std::vector<std::pair<std::string, std::string>> map;
  if (!menuWorkspace || menu < 1) return map;
  char name[48];
  std::snprintf(name, sizeof name, "STDV.M%d.VMAP$", menu);
  std::string text;
  // The status is cleared only if it was blank on entry, so a status set earlier is not lost here.
  const bool blank = engineStatus().statusCode.isBlank();
  const bool found =
      getStringVariableStd(&menuWorkspace->variables.store, engineStatus().statusCode, name, text) != 0;
  if (blank) engineStatus().statusCode.clear();  // a menu without a map has nothing to replace
  if (!found) return map;
  size_t i = 0;
  while (map.size() < kMaxMenuPairs) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    const size_t end = std::min(text.find(' ', i), text.size());
    const std::string word = text.substr(i, end - i);
    i = end;
    const size_t colon = word.find(':');
    // A malformed word ends the reading, and the pairs before it are kept. "LEN:WIDTH A:B" gives
    // two pairs. The split is at the first colon, so a second one becomes part of the value.
    if (word.size() <= 2 || colon == std::string::npos) break;
    std::string key = word.substr(0, colon), value = word.substr(colon + 1);
    if (!isMenuWord(key) || !isMenuWord(value)) break;
    map.emplace_back(std::move(key), std::move(value));
  }
  return map;
}

bool substituteMenuWords(const EngineContext* workspace, const std::vector<std::pair<std::string, std::string>>& map,
                         const std::string& text, std::string* out) {
  if (map.empty() || text.empty() || text.size() > kMaxText) return false;
  const ExpressionTextValidator valid = servicesOf(workspace).expressionTextValidator;
  // Without a validator, or when it refuses the text, nothing is replaced, so ordinary wording is
  // not changed by chance matches unless the validator accepts it.
  if (!valid || !valid(text)) return false;
  std::string result = text;
  bool replaced = false;
  size_t i = 0;
  while (i < result.size()) {
    // A word starts at a letter and runs on over letters and digits, so only whole words are
    // replaced. With A:W1, "2*A+AB" becomes "2*W1+AB".
    if (!std::isalpha(static_cast<unsigned char>(result[i]))) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < result.size() && std::isalnum(static_cast<unsigned char>(result[end]))) ++end;
    const std::string word = result.substr(i, end - i);
    const std::string* value = nullptr;
    if (word.size() <= kMaxMenuWord)
      for (const auto& [key, v] : map)
        if (key.size() == word.size() &&
            std::equal(key.begin(), key.end(), word.begin(), [](char p, char q) {
              return std::toupper(static_cast<unsigned char>(p)) == std::toupper(static_cast<unsigned char>(q));
            }))
          value = &v;  // the last matching key wins
    // The length is checked against the text as changed so far. A word whose value would make it
    // too long is left as it is, and later words still get their turn.
    if (value && result.size() - word.size() + value->size() <= kMaxText) {
      result.replace(i, word.size(), *value);
      replaced = true;
      // Going on behind the new value keeps it from being replaced again, so a map with both A:B
      // and B:A swaps the two words.
      i += value->size();
    } else {
      i = end;
    }
  }
  // The output string is written only after a replacement, so on false the caller's string is
  // unchanged.
  if (!replaced) return false;
  *out = std::move(result);
  return true;
}

void collectMenuTextSubstitutions(EngineContext* workspace, EngineContext* menuWorkspace, int32_t menu,
                                  const SectionCursor& cursor, const ItemFilter* filter,
                                  const Transform2D& transform) {
  if (!workspace || !menuWorkspace || menu < 1 || !cursor.section) return;
  const auto map = readMenuWordMap(menuWorkspace, menu);
  if (map.empty()) return;
  ItemWalk* walk = startCopyWalk(cursor, filter);
  if (!walk) return;
  // Fetched only once there is a map and a walk, so a menu without a map leaves no empty list
  // behind.
  SubstitutionList& list = plotSubstitutions(workspace);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    if (item->kind == ItemKind::Section && item->typeCode == kSkippedClass) walkSkipCurrent(walk);
    if (item->kind == ItemKind::Text || isDimension(item)) {
      std::string replaced;
      if (substituteMenuWords(workspace, map, ownText(item), &replaced)) {
        PlotSubstitution node;
        node.position = anchorOf(item);
        // The item is a copy in design coordinates, while the lookup happens in transformed ones,
        // so the anchor is converted here.
        transformPoint(node.position, transform, node.anchor);
        node.hasText = true;
        node.text = std::move(replaced);
        list.push_back(std::move(node));
      }
    }
    freeItem(&item);  // the walk yields copies
  }
  endItemWalk(&walk);
}

void snapMenuTextSize(Item* item) {
  float* size = nullptr;
  if (item->kind == ItemKind::Text) size = &static_cast<TextItem*>(item)->placement.size;
  else if (isDimension(item)) size = &static_cast<DimensionItem*>(item)->placement.size;
  if (!size) return;
  // With these factors the snap catches sizes from about 0.161 to just under 1.933. Size 1 gives n
  // 6207 and q 6 and becomes 1.885; size 2 gives q 12 and stays.
  const auto n = static_cast<int64_t>(*size * 1800.0f / 0.29f + 0.5f);
  const int64_t q = n / 1000;
  if (q >= 1 && q <= 11) *size = 1.885f;
}

bool applyPlotSubstitution(const EngineContext* workspace, bool menuText, Item* item) {
  if (!workspace || !(item->kind == ItemKind::Text || isDimension(item))) return false;
  // Looks up with find, because plotSubstitutions would create an empty list for a workspace that
  // has none.
  auto found = scratchLists().find(workspace);
  if (found == scratchLists().end() || found->second.empty()) return false;
  // The item must already be in the transformed coordinates of the plot, or its position will not
  // match the stored anchors.
  const Point2D anchor = anchorOf(item);
  const std::string text = ownText(item);
  const bool textPossible = menuText && !text.empty() && text.size() <= kMaxText;
  const bool valuePossible =
      item->kind == ItemKind::Distance && dimensionValueEligible(*static_cast<const DimensionItem*>(item));
  // The first node at the anchor decides. If its type does not suit the item, the answer is false
  // and nodes further on are not tried.
  const auto node = std::find_if(found->second.begin(), found->second.end(),
                                 [&](const PlotSubstitution& n) { return near(n.anchor, anchor); });
  if (node == found->second.end()) return false;
  if (!node->hasText) {
    if (!valuePossible) return false;
    static_cast<DimensionItem*>(item)->value = node->value;
  } else {
    if (!textPossible) return false;
    if (item->kind == ItemKind::Text) {
      replaceStringStd(&static_cast<TextItem*>(item)->text, node->text);
    } else {
      auto* dim = static_cast<DimensionItem*>(item);
      const size_t n = std::min(node->text.size(), dim->text.size());
      // The old text is wiped first, so a shorter replacement leaves no remains behind it. A
      // replacement longer than the array is cut to fit.
      std::fill(dim->text.begin(), dim->text.end(), '\0');
      std::copy_n(node->text.begin(), n, dim->text.begin());
      dim->textLength = static_cast<int16_t>(n);
    }
  }
  // The size is snapped after a value replacement as well, provided the plot uses menu texts.
  if (menuText) snapMenuTextSize(item);
  return true;
}

bool dimensionedBoxSize(const SectionCursor& cursor, const ItemFilter* filter, float xmin, float xmax, float ymin,
                        float ymax, float* width, float* height) {
  *width = xmax - xmin;
  *height = ymax - ymin;
  if (!dimensionSumSwitches().viewPlots) return false;
  SubstitutionList horizontal, vertical;
  collectAxisDimensionValues(cursor, filter, &horizontal, &vertical);
  bool reconciled = false;
  // A single dimension over the whole side sets the size first, and a chained sum found afterwards
  // overrides it. The first search has to come before the chaining, which leaves only the sums in
  // the list.
  auto side = [&](SubstitutionList& list, float low, float high, float* out) {
    const float whole = high - low;
    auto spans = [&](const PlotSubstitution& n) {
      return std::fabs(n.low - low) <= kChainTolerance && std::fabs(n.high - high) <= kChainTolerance;
    };
    for (const PlotSubstitution& n : list)
      if (spans(n)) *out = n.value;  // the last one found
    // Only the values are used here and the anchors are not, so the identity transform is enough.
    reconcileChainedDimensionValues(identityTransform(), &list);
    for (const PlotSubstitution& n : list)
      if (spans(n)) {
        *out = n.value;
        reconciled = true;
      }
    // A value below a fifth of the drawn length is taken as inches. With a side of 254 and a value
    // of 10, 10 is less than 50.8 and becomes 254. Without a matching dimension the drawn length
    // itself stays as it is.
    if (*out < 0.2f * whole) *out *= 25.4f;  // an inch value
  };
  side(horizontal, xmin, xmax, width);
  side(vertical, ymin, ymax, height);
  return reconciled;
}

}  // namespace engine
