/*
 * Turns the selection options of a parsed command into the nodes of the shared command filter. One
 * path copies the present options into holders and leaves the filling to the filter builder; the
 * other lets a command assemble its filter piece by piece, converting number pairs into range
 * nodes, chaining them and joining each chain as a category. Both read the parsed-command state in
 * the globals, so the command must be parsed first. The counting functions read the finished
 * filter and therefore come last.
 */
#include "engine/command_params/command_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The option table's spelling of an option, blanks cut.
std::string optionSpelling(int option) {
  const auto table = optionKeywords();
  if (option < 0 || static_cast<size_t>(option) >= table.size()) return {};
  // The table text is read as a fixed field of ten characters padded with blanks; with the padding
  // left on, comparisons with spellings such as "LEVel" would fail.
  std::string_view text(table[static_cast<size_t>(option)].text, 10);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

bool isNameOption(const std::string& keyword) { return keyword == "SNAmes" || keyword == "INClude"; }

CommandCode changeCommand() {
  static const CommandCode code = lookupCommandVerb("CHA");
  return code;
}

// Whether an option given to this command is left out of the filter.
bool leftOut(const EngineGlobals& g, const std::string& keyword) {
  // Both exclusions depend on the second TO, so without it every filter option stays in.
  if (!optionPresent(g, kOptionSecondTo)) return false;
  if (keyword == "NICKWIDTH") return true;
  if (keyword == "WINdow" && g.commandCode == changeCommand()) {
    const int window = optionKeywordNumber("WINdow");
    // Compares where the two options' numbers start in the shared number list. If those of the
    // second TO start at 0 and those of WINdow at 2, the window is left out; the other way round
    // it stays a selection.
    return parameterSlot(g, window).firstNumber >= parameterSlot(g, kOptionSecondTo).firstNumber;
  }
  return false;
}

constexpr float kDegree = 0.01745329f;
constexpr float kOpenValue = 1e10f;

int16_t wholeValue(float v) {
  if (v >= kOpenValue) return kOpenHigh;
  // Clamped while still a double, because converting an out-of-range value to int16_t is
  // undefined. 2.5 gives 3, and 40000 gives 32767.
  return static_cast<int16_t>(std::clamp(std::trunc(double(v) + 0.5), -32768.0, 32767.0));
}

// One node of the category holding the pair a..b converted by its kind.
RangeNode* categoryNode(int32_t category, FilterValueKind kind, float a, float b, float unitFactor) {
  // Whole and Item fill the integer bounds low and high and return early; the other kinds fall
  // through to lowReal and highReal. Whoever reads a node must know from its category which pair
  // was set.
  RangeNode* node = newRangeNode();
  node->category = category;
  node->nextCategory = node->nextRange = nullptr;
  switch (kind) {
    case FilterValueKind::Whole:
      node->low = wholeValue(a);
      node->high = wholeValue(b);
      return node;
    case FilterValueKind::Item:
      // Item numbers are kept in hundredths: 12.5 becomes 1250.
      node->low = a >= kOpenValue ? kOpenHigh : wholeValue(a * 100.0f);
      node->high = b >= kOpenValue ? kOpenHigh : wholeValue(b * 100.0f);
      return node;
    case FilterValueKind::Length: a *= unitFactor, b *= unitFactor; break;
    // Degrees become radians, so 90 is stored as about 1.5708.
    case FilterValueKind::Angle: a *= kDegree, b *= kDegree; break;
    case FilterValueKind::Scaled: a *= 0.254f, b *= 0.254f; break;
    case FilterValueKind::Raw: break;
  }
  node->lowReal = a;
  node->highReal = b;
  return node;
}

// The option's ranges as a category of the command filter.
void joinCategory(const EngineGlobals& g, int option, int32_t category, FilterValueKind kind, float unitFactor) {
  RangeNode* chain = nullptr;
  appendCategoryRanges(g, option, category, kind, unitFactor, &chain);
  // An absent option, or one with fewer than two numbers, leaves the chain null, and no empty
  // category is joined.
  if (chain != nullptr) appendFilterCategory(&commandItemFilter(), chain);
}

}  // namespace

bool filterOptionsFromCommand(EngineGlobals& g, std::vector<FilterOption>& out) {
  out.clear();
  // Stops before the leading argument, whose texts are item lists and not filter options. Going up
  // by option number fixes the order of the holders, whatever order the command was typed in.
  for (int option = 0; option < kLeadingArgument; ++option) {
    if (!optionPresent(g, option)) continue;
    std::string keyword = optionSpelling(option);
    if (!isFilterOptionKeyword(keyword) || leftOut(g, keyword)) continue;
    const ParameterSlot& slot = parameterSlot(g, option);
    FilterOption o;
    o.keyword = std::move(keyword);
    for (int i = 0; i < slot.numberCount; ++i) o.numbers.push_back(numberAt(g, slot.firstNumber + i));
    for (int i = 0; i < slot.textCount; ++i) {
      const std::string_view text = textAt(g, slot.firstText + i);
      // Checked here while the status can still be set; out is emptied on refusal so that no
      // caller works with half the options.
      if (isNameOption(o.keyword) && text.size() > static_cast<size_t>(kFilterNameLimit)) {
        g.statusCode.set(status::UITBUF);
        out.clear();
        return false;
      }
      o.texts.emplace_back(text);
    }
    out.push_back(std::move(o));
  }
  return true;
}

bool buildItemFilter(EngineGlobals& g, EngineContext* workspace) {
  std::vector<FilterOption> options;
  if (!filterOptionsFromCommand(g, options)) return false;
  buildItemFilterFromOptions(workspace, options);
  // Failure of the builder shows only in the status, so the status should be blank on entry.
  return g.statusCode.isBlank();
}

bool buildItemFilterWithLevel(EngineGlobals& g, EngineContext* workspace, int16_t defaultLevel) {
  std::vector<FilterOption> options;
  if (!filterOptionsFromCommand(g, options)) return false;
  // LEVel by the count rule of the parameter getters; the builder then takes
  // the whole number it gives.
  for (FilterOption& o : options) {
    // A LEVel without numbers is passed on untouched. Otherwise its first number is checked and
    // replaces the whole list, so the builder sees exactly one value.
    if (o.keyword != "LEVel" || o.numbers.empty()) continue;
    int16_t level = 0;
    if (!numberToCount(g, parameterSlot(g, optionKeywordNumber("LEVel")).firstNumber, level)) return false;
    o.numbers.assign(1, static_cast<float>(level));
  }
  // Calls the overload that takes the holders, not this function again; the status is handed over
  // by pointer so that it can report a failure.
  return buildItemFilterWithLevel(workspace, options, defaultLevel, &g.statusCode);
}

// The number of the option spelt exactly so in the option table.
int optionKeywordNumber(std::string_view spelling) {
  const auto table = optionKeywords();
  // The comparison is case-sensitive and the first match wins. Each call scans the table afresh,
  // so a caller with many lookups should keep the number.
  for (size_t i = 0; i < table.size(); ++i)
    if (optionSpelling(static_cast<int>(i)) == spelling) return static_cast<int>(i);
  return kNoOption;
}

bool optionGivenBySpelling(const EngineGlobals& g, std::string_view spelling) {
  const int option = optionKeywordNumber(spelling);
  return option >= 0 && option != kNoOption && optionPresent(g, option);
}

void appendCategoryRanges(const EngineGlobals& g, int option, int32_t category, FilterValueKind kind,
                          float unitFactor, RangeNode** chain) {
  if (!optionPresent(g, option)) return;
  const ParameterSlot& slot = parameterSlot(g, option);
  // Steps by pairs: the numbers 1 5 8 8 give the ranges 1 to 5 and 8 to 8, and a fifth number
  // would have no partner and be passed over.
  for (int i = 0; i + 1 < slot.numberCount; i += 2) {
    const float a = numberAt(g, slot.firstNumber + i);
    const float b = numberAt(g, slot.firstNumber + i + 1);
    appendToRangeChain(chain, categoryNode(category, kind, a, b, unitFactor));
  }
}

bool appendNameNodes(EngineGlobals& g, int option, int32_t category) {
  // An option that was not given counts as success, with nothing joined.
  if (!optionPresent(g, option)) return true;
  const ParameterSlot& slot = parameterSlot(g, option);
  RangeNode* chain = nullptr;
  for (int i = 0; i < slot.textCount; ++i) {
    const std::string_view text = textAt(g, slot.firstText + i);
    if (text.size() > static_cast<size_t>(kFilterNameLimit)) {
      // The nodes made so far belong to this function until the chain is joined at the end, so
      // they are freed here and the command filter stays as it was.
      freeRangeList(&chain);
      g.statusCode.set(status::UITBUF);
      return false;
    }
    RangeNode* node = newRangeNode();
    node->category = category;
    node->nextCategory = node->nextRange = nullptr;
    // Zero filling supplies the terminating NUL, since the copy below takes only the characters of
    // the text; the length check above leaves room for it.
    node->text.fill('\0');
    std::memcpy(node->text.data(), text.data(), text.size());
    appendToRangeChain(&chain, node);
  }
  if (chain != nullptr) appendFilterCategory(&commandItemFilter(), chain);
  return true;
}

void appendLayerRanges(EngineGlobals& g, EngineContext* workspace) {
  if (!optionPresent(g, optionKeywordNumber("LAYERs")) || workspace == nullptr || workspace->root == nullptr) return;
  ItemFilter& f = commandItemFilter();
  std::vector<ItemTreeNode*> sections;
  getLayerSections(g, workspace, sections);
  for (ItemTreeNode* section : sections) {
    const int16_t number = section->firstNumber;
    // The first section opens the item category if there is none yet; later ones extend its chain,
    // so ranges already there are kept. A local head pointer is enough because a chain that was
    // found already has its first node.
    if (RangeNode* items = findFilterCategory(&f, kCatItems)) {
      appendToRangeChain(&items, newCategoryRange(kCatItems, number, number));
    } else {
      appendFilterCategory(&f, newCategoryRange(kCatItems, number, number));
    }
  }
}

// Whatever the pointer held is overwritten without being freed, so pass one that owns nothing.
void getItemRanges(const EngineGlobals& g, RangeNode** chain) {
  *chain = nullptr;
  appendCategoryRanges(g, optionKeywordNumber("ITEm"), kCatItems, FilterValueKind::Item, 1.0f, chain);
}

void appendClassRanges(const EngineGlobals& g, float unitFactor) {
  // The unit factor is only passed through; whole numbers are not scaled by it.
  joinCategory(g, optionKeywordNumber("CLAsses"), kCatClasses, FilterValueKind::Whole, unitFactor);
}

void appendTypeRanges(const EngineGlobals& g, float unitFactor) {
  joinCategory(g, optionKeywordNumber("TYPes"), kCatTypes, FilterValueKind::Whole, unitFactor);
}

void buildLineFilter(EngineGlobals& g, EngineContext* workspace) {
  ItemFilter& f = commandItemFilter();
  // The filter is shared between commands, so it is reset and initialised before the flags are set
  // and the categories appended; doing this later would discard them.
  resetItemFilter(&f);
  initItemFilter(&f);
  initFilterFlags(&f);
  f.straightLines = f.arcs = f.beziers = 1;
  f.fills = f.strokes = 1;
  f.graphics = 0;
  const float unitFactor = workspace != nullptr ? workspace->unitFactor : 1.0f;
  appendLayerRanges(g, workspace);
  joinCategory(g, optionKeywordNumber("LINTYPE"), kCatLinType, FilterValueKind::Whole, unitFactor);
  joinCategory(g, optionKeywordNumber("LINPOI"), kCatLinPoi, FilterValueKind::Raw, unitFactor);
  joinCategory(g, optionKeywordNumber("LINLEN"), kCatLinLen, FilterValueKind::Length, unitFactor);
  joinCategory(g, optionKeywordNumber("LINROT"), kCatLinRot, FilterValueKind::Angle, unitFactor);
}

void countFilterSelectionsFor(const ItemListEntry* list, bool& restricted, int& count) {
  const ItemFilter& f = commandItemFilter();
  restricted = f.windows != nullptr || !filterAcceptsAll(&f);
  count = list != nullptr ? 1 : 0;
  // The outer loop goes from category to category, the inner one along the ranges of the item
  // category. A list plus the ranges 1 to 5 and 8 to 8 counts 3, as a range counts once however
  // many items it spans.
  for (const RangeNode* c = f.categories; c != nullptr; c = c->nextCategory) {
    if (c->category != kCatItems) {
      restricted = true;
      continue;
    }
    for (const RangeNode* r = c; r != nullptr; r = r->nextRange) ++count;
  }
}

void countFilterSelections(const EngineGlobals& g, bool& restricted, int& count) {
  // Passing no list starts the count at 0, so the leading argument's texts are added without
  // counting a list twice.
  countFilterSelectionsFor(nullptr, restricted, count);
  if (optionPresent(g, kLeadingArgument)) count += parameterSlot(g, kLeadingArgument).textCount;
}

}  // namespace engine
