/*
 * Decides with which pen, width and pattern an item is drawn. A style set holds an ordered chain
 * of rules, each with an item filter, and the first rule whose filter takes the item gives the
 * style; a small cache in the set shortens repeated lookups. Sets are chained in one global list
 * and chosen by name through a selection, while freed rules go to a pool for reuse. Filters given
 * as text are built in the shared command filter and moved from there into a rule, so parsing has
 * to come right before the rule takes it.
 */
#include "engine/plot_output/style_sets.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/filters/item_attributes.h"
#include "engine/session/engine_globals.h"
#include "engine/session/messages.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Owns the rules waiting for reuse; a rule in here must no longer be linked in a set.
std::vector<StyleRule*> gRulePool;
StyleSet* gStyleSets = nullptr;

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

void appendRule(StyleSet* set, StyleRule* rule) {
  StyleRule** slot = &set->rules;
  while (*slot) slot = &(*slot)->next;
  *slot = rule;
  rule->next = nullptr;
}

// The rule is only taken out of the chain, not freed, so that it can be appended again.
void unlinkRule(StyleSet* set, StyleRule* rule) {
  for (StyleRule** slot = &set->rules; *slot; slot = &(*slot)->next)
    if (*slot == rule) {
      *slot = rule->next;
      rule->next = nullptr;
      return;
    }
}

bool hasCategory(const ItemFilter& filter, int32_t category) {
  return findFilterCategory(&filter, category) != nullptr;
}

// A rule selecting by FLAT or ROTARY goes before the generic user-type rule.
void moveUserTypeRuleBehind(StyleSet* set, StyleRule* added) {
  // Pens 10100 to 10199 come from a high part of 101, as 5 + 100 * 101 = 10105. Only rules in
  // front of the added one are looked at, and the last of them goes to the end, since the earlier
  // rule would otherwise win the match.
  StyleRule* last = nullptr;
  for (StyleRule* r = set->rules; r && r != added; r = r->next)
    if (r->pen >= 10100 && r->pen <= 10199) last = r;
  if (!last) return;
  unlinkRule(set, last);
  appendRule(set, last);
}

void takeCommandFilter(StyleRule* rule) {
  ItemFilter& built = commandItemFilter();
  copyItemFilter(&built, &rule->filter);
  // The command filter is shared, so it is reset after the copy; otherwise this selection would
  // leak into the next one built.
  resetCommandFilterState();
}

// Whether a lookup that tried the rule may be cached: the rule's filter
// takes every item kind and selects only by SUBTYPEs, TYPes, POIntages or
// SLOTWIDTH.
bool cacheableRule(const StyleRule& rule) {
  // The cache key knows only the looked-up code and a line's lead word. A rule that selects by
  // anything else could give different answers for items with the same key.
  if (!filterAcceptsAll(&rule.filter)) return false;
  for (const RangeNode* c = rule.filter.categories; c; c = c->nextCategory)
    if (c->category != kCatSubtypes && c->category != kCatTypes && c->category != kCatPointages &&
        c->category != kCatSlotWidth)
      return false;
  return true;
}

// The code an item is looked up as.
int16_t styleKeyCode(const Item& item) {
  const int16_t code = item.typeCode;
  if (!isLineKind(item.kind) && code >= 41 && code <= 79) return 20;
  switch (code) {
    case 300:
    case 301: return 19;
    case 267: return 2;
    case 268: return 1;
    case 269: return 8;
    case 270: return 1;
    default: return code;
  }
}

std::array<uint8_t, 3> cacheKey(const Item& item, int16_t keyCode) {
  // Only line kinds have their lead word in the key; for other items that byte is 0.
  const int16_t* lead = isLineKind(item.kind) ? leadWord(const_cast<Item*>(&item)) : nullptr;
  return {uint8_t(keyCode), 0, uint8_t(lead ? *lead : 0)};
}

void storeInCache(StyleSet* set, const StyleRule* rule, const std::array<uint8_t, 3>& key) {
  set->cache[size_t(set->cachePosition)] = {rule, key};
  // The position wraps round, so a full cache loses its oldest entry first.
  set->cachePosition = (set->cachePosition + 1) % kStyleCacheEntries;
}

const StyleRule* cachedRule(const StyleSet* set, const std::array<uint8_t, 3>& key) {
  for (const StyleCacheEntry& e : set->cache)
    if (e.rule && e.key == key) return e.rule;
  return nullptr;
}

// The first rule taking the item (looked up as the key code); the cache is
// emptied when a rule reached cannot be cached, else the result is stored.
const StyleRule* matchRule(StyleSet* set, const Item& item, int16_t keyCode, EngineContext* workspace) {
  ItemPtr copy;
  const Item* probe = &item;
  // The filter tests the item's own type code, so a changed code is tried on a copy and the
  // caller's item stays untouched.
  if (keyCode != item.typeCode) {
    copy.reset(copyItem(&item));
    copy->typeCode = keyCode;
    probe = copy.get();
  }
  bool cacheable = keyCode < 272;
  const StyleRule* found = nullptr;
  for (const StyleRule* r = set->rules; r && !found; r = r->next) {
    // A rule that was tried but did not match counts too: it might take another item with the same
    // key, which a cached later rule would then hide.
    if (!cacheableRule(*r)) cacheable = false;
    if (itemPassesFilter(workspace, &r->filter, probe)) found = r;
  }
  if (!cacheable && keyCode < 272) {
    clearStyleCache(set);
  } else if (found && keyCode < 272) {
    storeInCache(set, found, cacheKey(item, keyCode));
  }
  return found;
}

bool designSidePositive(EngineContext* workspace) {
  float side = 0.0f;
  getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "SIDE", side);
  return side >= 0.0f;
}

}  // namespace

StyleSelection& applicationStyleSelection() {
  static StyleSelection selection;
  return selection;
}

StyleSet* firstStyleSet() { return gStyleSets; }

StyleRule* allocStyleRule() {
  if (gRulePool.empty()) return new StyleRule;
  StyleRule* rule = gRulePool.back();
  gRulePool.pop_back();
  return rule;
}

void freeStyleRule(StyleRule* rule) {
  if (!rule) return;
  // A pooled rule is handed out again as it is, so its fields are put back here and not in
  // allocStyleRule.
  resetItemFilter(&rule->filter);
  rule->pen = 0;
  rule->width = 0.0f;
  rule->origin = 0;
  rule->pattern = 0;
  rule->devicePen = -1;
  rule->next = nullptr;
  gRulePool.push_back(rule);
}

void freeStyleRulePool() {
  for (StyleRule* rule : gRulePool) delete rule;
  gRulePool.clear();
}

StyleSet* newStyleSet() { return new StyleSet; }

StyleSet* newNamedStyleSet(std::string_view name) {
  StyleSet* set = newStyleSet();
  set->name = std::string(name);
  // A named set starts with a rule for the types 41 to 79. The set is not yet in the global list;
  // registerStyleSet or appendStyleSet puts it there.
  StyleRule* rule = allocStyleRule();
  setAllFilterFlags(&rule->filter);
  pushFilterCategory(&rule->filter, newCategoryRange(kCatTypes, 41, 79));
  rule->pen = kUserLineTypePen;
  rule->pattern = 1;
  appendRule(set, rule);
  return set;
}

void addStyleRule(StyleSet* set, std::string_view selection, int16_t code, int16_t penLow, int16_t penHigh,
                  float width, int16_t pattern) {
  if (!set) return;
  StyleRule* rule = allocStyleRule();
  // Cached results may be wrong once the chain changes, so the cache is emptied with every added
  // rule.
  clearStyleCache(set);
  appendRule(set, rule);
  // The two pen parts are packed into one number: low 5 and high 3 give 305, which decodePenCode
  // takes apart again.
  rule->pen = int16_t(penLow + 100 * penHigh);
  rule->width = width;
  rule->pattern = pattern;
  rule->origin = kAddedRuleOrigin;
  if (!selection.empty()) {
    std::string message;
    // A text that does not parse leaves the rule with the command filter as it stands.
    (void)parseSelectFilter(nullptr, selection, true, message);
    takeCommandFilter(rule);
    if (hasCategory(rule->filter, kCatFlat) || hasCategory(rule->filter, kCatRotary))
      moveUserTypeRuleBehind(set, rule);
    return;
  }
  setAllFilterFlags(&rule->filter);
  pushFilterCategory(&rule->filter, newCategoryRange(kCatTypes, code, code));
  // The types 140 to 169 carry their own pattern, which replaces the one passed in: 142 gives 3.
  if (code >= 140 && code <= 169) rule->pattern = int16_t(code - 139);
}

StyleRule* addFilterStyleRule(StyleSet* set, int16_t pen, float width, int16_t tool) {
  StyleRule* rule = allocStyleRule();
  clearStyleCache(set);
  appendRule(set, rule);
  rule->pen = pen;
  rule->width = width;
  rule->devicePen = tool;
  rule->origin = kAddedRuleOrigin;
  // The caller must have built the command filter before this call; it is reset afterwards.
  takeCommandFilter(rule);
  return rule;
}

void appendStyleSet(StyleSet* set) {
  StyleSet** slot = &gStyleSets;
  while (*slot) slot = &(*slot)->next;
  *slot = set;
  set->next = nullptr;
}

void freeStyleSet(StyleSet** set) {
  if (!set || !*set) return;
  for (StyleRule* r = (*set)->rules; r;) {
    // The next pointer is read first because freeStyleRule clears it.
    StyleRule* next = r->next;
    freeStyleRule(r);
    r = next;
  }
  delete *set;
  *set = nullptr;
}

// The set must not be null and is freed even when it is not in the list. Only the local pointer is
// cleared, so the caller's copy must not be used again.
void unlinkAndFreeStyleSet(StyleSet* set) {
  for (StyleSet** slot = &gStyleSets; *slot; slot = &(*slot)->next)
    if (*slot == set) {
      *slot = set->next;
      break;
    }
  set->next = nullptr;
  freeStyleSet(&set);
}

void clearStyleCache(StyleSet* set) {
  if (!set) return;
  set->cache.fill(StyleCacheEntry{});
  set->cachePosition = 0;
}

StyleSet* registerStyleSet(StyleSet* set) {
  for (StyleSet** slot = &gStyleSets; *slot; slot = &(*slot)->next) {
    StyleSet* old = *slot;
    // Names are compared exactly here. A set of the same name is replaced at its place in the list
    // and returned unlinked, for the caller to deal with; a new name goes to the front.
    if (old->name != set->name) continue;
    set->next = old->next;
    *slot = set;
    old->next = nullptr;
    return old;
  }
  set->next = gStyleSets;
  gStyleSets = set;
  return nullptr;
}

StyleSet* findStyleSet(std::string_view name, int32_t& number) {
  for (StyleSet* s = gStyleSets; s; s = s->next)
    if (sameNameIgnoringCase(s->name, name)) {
      number = s->number;
      return s;
    }
  // A failed search, which ignores case, also sets the status and gives number 0.
  number = 0;
  engineStatus().statusCode.set(status::UIDSTY);
  return nullptr;
}

void selectStyleSet(StyleSelection& view, std::string_view name) {
  if (name.empty()) return;
  view.name = std::string(name);
  // When no set has exactly this name, the first in the list is used, or null if there is none,
  // yet the requested name is kept.
  view.set = gStyleSets;
  for (StyleSet* s = gStyleSets; s; s = s->next)
    if (s->name == name) {
      view.set = s;
      break;
    }
}

bool replaceCurrentStyleSet(const StyleSet* set, StyleSet* replacement) {
  StyleSelection& app = applicationStyleSelection();
  // Nothing happens unless the application uses this very set. Without a replacement the first
  // other set in the list is taken, and if there is none the selection ends up empty.
  if (!set || app.set != set) return false;
  if (!replacement)
    for (StyleSet* s = gStyleSets; s && !replacement; s = s->next)
      if (s != set) replacement = s;
  app.set = replacement;
  app.name = replacement ? replacement->name : std::string();
  return true;
}

void freeStyleSets() {
  while (gStyleSets) unlinkAndFreeStyleSet(gStyleSets);
  // The selection would otherwise still point at a freed set. The rules themselves stay in the
  // pool until freeStyleRulePool.
  applicationStyleSelection() = StyleSelection{};
}

bool parseSelectFilter(EngineContext* workspace, std::string_view selection, bool keep, std::string& message) {
  platform::StatusWord& status = engineStatus().statusCode;
  std::vector<FilterOption> options;
  const std::string text(selection);
  bool parsed = readFilterOptions(text.c_str(), &options, &status) &&
                buildItemFilterWithLevel(workspace, options, 0, &status);
  if (!parsed) {
    getMessageText(engineGlobals(), status, message);
    // The error has been turned into the message text, so the status is cleared and does not count
    // as a failure of the caller.
    status.clear();
  }
  // Without keep the text is only checked; with it the built filter stays for a rule to take.
  if (!keep) resetCommandFilterState();
  return parsed;
}

OutputStyle itemOutputStyle(const Item* item, const ItemWalk* walk, StyleSet* set) {
  OutputStyle style;
  if (!item || item->kind == ItemKind::Image || item->kind == ItemKind::FileWin) {
    style.pattern = 1;
    return style;
  }
  if (!set) return style;
  EngineContext* workspace = walk ? walk->workspace : nullptr;
  const int16_t keyCode = styleKeyCode(*item);
  const StyleRule* rule = keyCode < 272 ? cachedRule(set, cacheKey(*item, keyCode)) : nullptr;
  if (!rule) rule = matchRule(set, *item, keyCode, workspace);
  if (!rule) return style;
  const int16_t code = item->typeCode;
  style.pen = rule->pen;
  style.width = rule->width;
  style.devicePen = rule->devicePen;
  // For lines the type code goes before the rule's pattern, so type 150 is drawn with pattern 11
  // whatever rule matched.
  style.pattern = isLineKind(item->kind) && code >= 140 && code <= 169 ? int16_t(code - 139) : rule->pattern;
  if (code == 300 || code == 301) {
    // Both codes are looked up as 19 and so share a rule; the side is applied afterwards and never
    // cached. With SIDE zero or positive, 301 keeps the rule's pen and 300 gets the 300 range, so
    // 105 becomes 305. With a negative SIDE or no workspace it is the other way round.
    const bool positive = workspace && designSidePositive(workspace);
    if ((code == 301) != positive) style.pen = int16_t(300 + style.pen % 100);
  }
  return style;
}

pal::COLORREF lineTypeScreenColour(StyleSet* set, int16_t code, bool keep) {
  if (!set) return 0;
  LineItem line;
  line.kind = ItemKind::Line;
  // Unless keep is set, the types 100 to 108 show the colour of type 3.
  line.typeCode = !keep && code >= 100 && code <= 108 ? int16_t(3) : code;
  const OutputStyle style = itemOutputStyle(&line, nullptr, set);
  const int subset = penSubsetIndex(style.pen % 100);
  return subset < 0 ? 0 : colourCubeEntry(cubeEntryOfSubset(subset));
}

bool styleSetUsesSubtypes(const StyleSet* set) {
  for (const StyleRule* r = set ? set->rules : nullptr; r; r = r->next)
    if (hasCategory(r->filter, kCatSubtypes)) return true;
  return false;
}

DecodedPen decodePenCode(int32_t code) {
  const int32_t h = code / 100;
  // Below 400 the hundreds become the last digit of the pen: 305 gives 53. From 400 on they are
  // split off instead: 10105 gives pen 50, then 1 and 10.
  if (h < 4) return {10 * (code % 100) + h, 0, 0};
  return {10 * (code % 100), h % 10, code / 1000};
}

}  // namespace engine
