/*
 * Parses filter options typed as text and builds an ItemFilter from them. readFilterOptions splits
 * the text into FilterOption records, each a keyword with its numbers or texts;
 * buildItemFilterFromOptions turns the records into flags and category chains;
 * buildItemFilterWithLevel adds the level and the name categories. The result is built in the one
 * filter that commandItemFilter hands out, so each build replaces the one before and a caller who
 * wants to keep it must copy it. filterFromSelectionText runs the whole path and resets the shared
 * filter at the end.
 */
#include "engine/filters/filter_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/range_lists.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

enum class ValueKind { Whole, Item, Length, Angle, Scaled, Raw };

// The keyword must match the spelling in the option table letter for letter, capitals included,
// since it is compared with what optionSpelling returned.
struct CategoryOption {
  const char* keyword;
  int32_t category;
  ValueKind kind;
};

// Range options in the order their categories join the filter.
constexpr CategoryOption kRangeOptions[] = {
    {"ITEms", kCatItems, ValueKind::Item},          {"TYPes", kCatTypes, ValueKind::Whole},
    {"SUBTYPEs", kCatSubtypes, ValueKind::Whole},   {"GENTYPEs", kCatGenTypes, ValueKind::Whole},
    {"FONTTYPE", kCatFontType, ValueKind::Whole},   {"LINTYPE", kCatLinType, ValueKind::Whole},
    {"LINPOI", kCatLinPoi, ValueKind::Raw},         {"SWIDths", kCatSlotWidths, ValueKind::Length},
    {"BRINUM", kCatBriNum, ValueKind::Whole},       {"BRIWIDTH", kCatBriWidth, ValueKind::Length},
    {"NICKWIDTH", kCatNickWidth, ValueKind::Length}, {"LINLEN", kCatLinLen, ValueKind::Length},
    {"LINROT", kCatLinRot, ValueKind::Angle},       {"TEXSIZE", kCatTexSize, ValueKind::Scaled},
    {"TEXROT", kCatTexRot, ValueKind::Angle},       {"SIZes", kCatSizes, ValueKind::Length},
    {"ORIents", kCatOrients, ValueKind::Angle},     {"SLAnts", kCatSlants, ValueKind::Angle},
    {"LENgths", kCatLengths, ValueKind::Length},    {"RADiuss", kCatRadii, ValueKind::Length},
    {"POIntages", kCatPointages, ValueKind::Raw},   {"SLOTWIDTH", kCatSlotWidth, ValueKind::Length},
    {"BRIdges", kCatBridges, ValueKind::Whole},     {"CORners", kCatCorners, ValueKind::Whole},
    {"WIDths", kCatWidths, ValueKind::Length},      {"VALues", kCatValues, ValueKind::Raw},
    {"CLAsses", kCatClasses, ValueKind::Whole},     {"VANGLEs", kCatVAngles, ValueKind::Raw},
};

constexpr const char* kKindOptions[] = {"LINes", "ARC", "STRAIGHT", "TEXts", "ARRow", "DIMension",
                                        "CONstruct", "MASk", "BEZIERs", "IMAGEs"};
constexpr const char* kOtherOptions[] = {"FLAT",  "ROTARY",   "WINdow",     "LAYERs", "LEVel",  "ALL",
                                         "SNAmes", "INClude", "GRAPHics", "NOGRAPHics", "FILL", "STROKE"};
// Options whose values are texts.
constexpr const char* kTextOptions[] = {"SNAmes", "INClude", "LAYERs"};
constexpr size_t kMaxOptionText = 259;

template <typename List>
bool listed(const List& list, const std::string& keyword) {
  for (const char* k : list)
    if (keyword == k) return true;
  return false;
}

// Table entries are read ten characters wide, and the blanks that fill them up have to go before
// the spelling can equal a keyword such as "TYPes". An entry of blanks alone gives an empty text,
// because npos + 1 wraps to 0.
std::string optionSpelling(int option) {
  std::string text(optionKeywords()[size_t(option)].text, 10);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The first match wins: with TYPes given twice, the second list is not used.
const FilterOption* findOption(const std::vector<FilterOption>& options, const char* keyword) {
  for (const FilterOption& o : options)
    if (o.keyword == keyword) return &o;
  return nullptr;
}

// Such a token is read as a number even after LAYERs, SNAmes or INClude, so a name starting with a
// digit has to be quoted there.
bool isNumberStart(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

bool isBareTextChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '.' || c == '$' || c == '-';
}

// Makes one range node, which the caller owns until it is linked into a list. Whole rounds to the
// nearest integer with halves going up, 2.5 to 3 and -2.5 to -2, and clamps to 16 bits; 1e10 and
// above become kOpenHigh. Item 1.5 is stored as 150, a Length of 2 as 50.8 when unitFactor is
// 25.4, an Angle of 90 as about 1.5708 and a Scaled 10 as 2.54.
RangeNode* valueNode(int32_t category, ValueKind kind, float a, float b, float unitFactor) {
  RangeNode* node = newRangeNode();
  node->category = category;
  auto whole = [](float v) {
    if (v >= 1e10f) return int16_t(kOpenHigh);
    return int16_t(std::clamp(std::floor(double(v) + 0.5), -32768.0, 32767.0));
  };
  switch (kind) {
    case ValueKind::Whole:
      node->low = whole(a);
      node->high = whole(b);
      break;
    case ValueKind::Item:
      node->low = whole(a * 100.0f);
      node->high = b >= 1e10f ? kOpenHigh : whole(b * 100.0f);
      break;
    case ValueKind::Length:
      node->lowReal = a * unitFactor;
      node->highReal = b * unitFactor;
      break;
    case ValueKind::Angle:
      node->lowReal = a * 0.01745329f;
      node->highReal = b * 0.01745329f;
      break;
    case ValueKind::Scaled:
      node->lowReal = a * 0.254f;
      node->highReal = b * 0.254f;
      break;
    case ValueKind::Raw:
      node->lowReal = a;
      node->highReal = b;
      break;
  }
  return node;
}

// Filling the array with zeros and copying at most one character less than it holds keeps the text
// terminated; a longer one is cut.
RangeNode* nameNode(int32_t category, const std::string& text) {
  RangeNode* node = newRangeNode();
  node->category = category;
  node->text.fill('\0');
  std::memcpy(node->text.data(), text.data(), std::min(text.size(), node->text.size() - 1));
  return node;
}

}  // namespace

bool isFilterOptionKeyword(const std::string& keyword) {
  for (const CategoryOption& o : kRangeOptions)
    if (keyword == o.keyword) return true;
  return listed(kKindOptions, keyword) || listed(kOtherOptions, keyword);
}

// The last entry of options collects the values that follow it, so the order in the text matters:
// "1..3 7..9" after a range keyword leaves the numbers 1, 3, 7 and 9 there. A failure sets the
// status and empties options, so the caller gets the whole reading or nothing. A null text counts
// as empty and succeeds without options.
bool readFilterOptions(const char* text, std::vector<FilterOption>* options, platform::StatusWord* status) {
  options->clear();
  const char* p = text ? text : "";
  auto fail = [&](platform::StatusCode code) {
    status->set(code);
    options->clear();
    return false;
  };
  while (*p) {
    if (*p == ' ' || *p == ',' || *p == '\t') {
      ++p;
      continue;
    }
    const bool takesText = !options->empty() && listed(kTextOptions, options->back().keyword);
    if (*p == '"') {
      const char* end = std::strchr(p + 1, '"');
      if (!end) return fail(status::UIDINV);
      std::string value(p + 1, end);
      if (!takesText) return fail(status::UIDSUR);
      if (value.size() > kMaxOptionText) return fail(status::UIDVAL);
      options->back().texts.push_back(value);
      p = end + 1;
      continue;
    }
    const char* start = p;
    while (*p && *p != ' ' && *p != ',' && *p != '\t') ++p;
    std::string token(start, p);
    if (isNumberStart(token[0])) {
      // A range "a..b", "a.." or "..b" gives its two bounds, as a pair of
      // numbers does; an open lower bound is 0, an open upper one 1e10.
      const size_t dots = token.find("..");
      const std::string lowText = dots == std::string::npos ? token : token.substr(0, dots);
      const std::string highText = dots == std::string::npos ? std::string() : token.substr(dots + 2);
      float low = 0.0f, high = 1e10f;
      if (dots != std::string::npos && lowText.empty() && highText.empty()) return fail(status::UIDINV);
      if (!lowText.empty() && !evaluateNumberText(lowText.c_str(), &low)) return fail(status::UIDINV);
      if (!highText.empty() && !evaluateNumberText(highText.c_str(), &high)) return fail(status::UIDINV);
      // This check follows the parsing, so a malformed number reports UIDINV even where a number
      // is out of place.
      if (options->empty() || takesText) return fail(status::UIDSUR);
      options->back().numbers.push_back(low);
      // A lone number adds one value, because LEVel reads one number and WINdow four.
      if (dots != std::string::npos) options->back().numbers.push_back(high);
      continue;
    }
    if (!std::all_of(token.begin(), token.end(), isBareTextChar)) return fail(status::UIDINV);
    const bool word = std::all_of(token.begin(), token.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
    const int option = word && token.size() < 10 ? lookupOptionText(token.c_str()) : kNoOption;
    // A filter keyword opens a new option even after LAYERs, so a layer of that name has to be
    // quoted. Keywords of other commands are kept as texts there.
    if (option != kNoOption && isFilterOptionKeyword(optionSpelling(option))) {
      options->push_back(FilterOption{optionSpelling(option), {}, {}});
      continue;
    }
    if (!takesText) return fail(option == kNoOption && !word ? status::UIDINV : status::UIDSUR);
    if (token.size() > kMaxOptionText) return fail(status::UIDVAL);
    options->back().texts.push_back(token);
  }
  return true;
}

// The filter is set up once, on the first call, and then shared by the callers; a pointer into its
// lists ends with the next build or reset.
ItemFilter& commandItemFilter() {
  static ItemFilter filter;
  static const bool initialised = (initItemFilter(&filter), true);
  (void)initialised;
  return filter;
}

void resetCommandFilterState() { resetItemFilter(&commandItemFilter()); }

// ITEms is handled before LAYERs, which adds to the same category. A null workspace means a unit
// factor of 1 and no LAYERs lookup.
void buildItemFilterFromOptions(EngineContext* workspace, const std::vector<FilterOption>& options) {
  ItemFilter& f = commandItemFilter();
  freeRangeList(&f.categories);
  freeRangeList(&f.windows);
  f.level = 0;
  initFilterFlags(&f);
  const float unitFactor = workspace ? workspace->unitFactor : 1.0f;
  auto given = [&](const char* keyword) { return findOption(options, keyword) != nullptr; };

  if (given("LINes")) f.straightLines = f.arcs = 1;
  if (given("ARC")) f.arcs = 1;
  if (given("STRAIGHT")) f.straightLines = 1;
  if (given("TEXts")) f.texts = 1;
  if (given("ARRow")) f.arrows = 1;
  if (given("DIMension")) f.dimensions = 1;
  if (given("CONstruct")) f.construction = 1;
  if (given("MASk")) f.masks = 1;
  if (given("BEZIERs")) f.beziers = 1;
  if (given("IMAGEs")) f.images = 1;
  // Options that name no kind, such as a type range alone, select every kind.
  if (!(f.straightLines || f.arcs || f.beziers || f.construction || f.texts || f.dimensions || f.arrows ||
        f.images || f.masks))
    setAllFilterFlags(&f);
  f.fileWindows = f.masks;

  for (const CategoryOption& o : kRangeOptions) {
    const FilterOption* given = findOption(options, o.keyword);
    if (!given) continue;
    RangeNode* chain = nullptr;
    // tail points at the link to fill next, so the nodes keep the order of typing.
    RangeNode** tail = &chain;
    for (size_t i = 0; i + 1 < given->numbers.size(); i += 2) {
      *tail = valueNode(o.category, o.kind, given->numbers[i], given->numbers[i + 1], unitFactor);
      tail = &(*tail)->nextRange;
    }
    if (chain) appendFilterCategory(&f, chain);
  }
  for (auto [keyword, category] : {std::pair{"FLAT", kCatFlat}, std::pair{"ROTARY", kCatRotary}}) {
    if (!given(keyword)) continue;
    RangeNode* node = newRangeNode();
    node->category = category;
    node->low = node->high = 0;
    appendFilterCategory(&f, node);
  }

  // Two opposite corners may be typed in either order, since the minimum and maximum sort each
  // axis. With a unit factor of 25.4 the numbers 2, 1, 0, 3 give 0, 50.8, 25.4 and 76.2. Fewer
  // than four numbers set no window.
  if (const FilterOption* window = findOption(options, "WINdow"); window && window->numbers.size() >= 4) {
    const std::vector<float>& n = window->numbers;
    RangeNode* node = newRangeNode();
    node->category = kCatWindow;
    node->window = {std::min(n[0], n[2]) * unitFactor, std::max(n[0], n[2]) * unitFactor,
                    std::min(n[1], n[3]) * unitFactor, std::max(n[1], n[3]) * unitFactor};
    f.windows = node;
  }

  // Each path becomes an item range of the section's first number, joined to the ranges ITEms made
  // if there are some. A path that leads to no section is skipped.
  if (const FilterOption* layers = findOption(options, "LAYERs"); layers && workspace && workspace->root) {
    for (const std::string& path : layers->texts) {
      ItemTreeNode* section = lookupSection(workspace, workspace->root, path.c_str());
      if (!section) continue;
      RangeNode* node = newRangeNode();
      node->category = kCatItems;
      node->low = node->high = section->firstNumber;
      if (RangeNode* items = findFilterCategory(&f, kCatItems)) {
        while (items->nextRange) items = items->nextRange;
        items->nextRange = node;
      } else {
        appendFilterCategory(&f, node);
      }
    }
  }

  const FilterOption* stroke = findOption(options, "STROKE");
  const bool strokeGiven = stroke && stroke->numbers.empty();
  // GRAPHics comes before NOGRAPHics, and both before FILL and STROKE. FILL alone gives fills 1,
  // strokes 0 and classMode 1; with none of the four, fills, strokes and graphics are set and
  // classMode is 0.
  if (given("GRAPHics")) {
    f.fills = f.strokes = f.graphics = 1;
    f.classMode = 1;
  } else if (given("NOGRAPHics")) {
    f.fills = f.strokes = f.graphics = 0;
    f.classMode = 2;
  } else if (given("FILL") || strokeGiven) {
    f.fills = given("FILL") ? 1 : 0;
    f.strokes = strokeGiven ? 1 : 0;
    f.graphics = 0;
    f.classMode = 1;
  } else {
    f.fills = f.strokes = f.graphics = 1;
    f.classMode = 0;
  }
}

// The base build comes first because it sets the level to 0 and frees the lists. On a false return
// the shared filter is left partly built, so the caller has to reset it, as
// filterFromSelectionText does.
bool buildItemFilterWithLevel(EngineContext* workspace, const std::vector<FilterOption>& options,
                              int16_t defaultLevel, platform::StatusWord* status) {
  buildItemFilterFromOptions(workspace, options);
  ItemFilter& f = commandItemFilter();
  if (const FilterOption* level = findOption(options, "LEVel")) {
    // LEVel without a value (its value is optional) selects level 0.
    float value = level->numbers.empty() ? 0.0f : level->numbers.front();
    // A value of 2.5 gives UIDINT, while -1 and 40000 give UIDVAL; after both checks the cast to
    // 16 bits is exact.
    if (value != std::floor(value)) {
      status->set(status::UIDINT);
      return false;
    }
    if (value < 0.0f || value > 32767.0f) {
      status->set(status::UIDVAL);
      return false;
    }
    f.level = int16_t(value);
  } else {
    // LEVel wins over ALL, and the caller's default counts when neither is given.
    f.level = findOption(options, "ALL") ? 0 : defaultLevel;
  }
  for (auto [keyword, category] : {std::pair{"SNAmes", kCatSectionNames}, std::pair{"INClude", kCatInclude}}) {
    const FilterOption* names = findOption(options, keyword);
    if (!names) continue;
    RangeNode* chain = nullptr;
    RangeNode** tail = &chain;
    for (const std::string& text : names->texts) {
      *tail = nameNode(category, text);
      tail = &(*tail)->nextRange;
    }
    if (chain) appendFilterCategory(&f, chain);
  }
  return true;
}

// Returns 1 with out filled, or 0 with the status set and out untouched. A null text is read as no
// options and so selects every kind. out must be initialised, as its old lists are freed.
int filterFromSelectionText(EngineContext* workspace, const char* text, ItemFilter* out) {
  platform::StatusWord& status = engineStatus().statusCode;
  std::string options = text ? text : "";
  // A leading TYP or TYPE is read as generic types: "type 1..3" turns into "GENTYPE 1..3". The
  // length test keeps index 4 inside the text. "TYPES 1", or a TYPE further on, stays as it is.
  const bool longEnough = options.size() >= 5;
  auto upper = [&](size_t i) { return char(std::toupper(static_cast<unsigned char>(options[i]))); };
  if (longEnough && upper(0) == 'T' && upper(1) == 'Y' && upper(2) == 'P') {
    if (options[3] == ' ') options = "GENTYPE" + options.substr(3);
    else if (upper(3) == 'E' && options[4] == ' ') options = "GENTYPE" + options.substr(4);
  }
  std::vector<FilterOption> read;
  if (!readFilterOptions(options.c_str(), &read, &status)) return 0;
  if (!buildItemFilterWithLevel(workspace, read, 0, &status)) {
    resetItemFilter(&commandItemFilter());
    return 0;
  }
  // The out filter takes its own copy: the command filter is reset after use.
  ItemFilter& built = commandItemFilter();
  freeRangeList(&out->categories);
  freeRangeList(&out->windows);
  copyFilterFlags(out, built);
  out->categories = copyRangeList(built.categories);
  out->windows = copyRangeList(built.windows);
  out->level = built.level;
  out->classMode = built.classMode;
  resetItemFilter(&built);
  return 1;
}

}  // namespace engine
