/*
 * Lists the values in the current workspace that a filter can select by, and converts between a
 * filter and the dialog state that shows it. collectFilterChoices walks the drawing into sorted
 * lists, names fonts and colours, then turns the filter's ranges into ticks and range texts;
 * buildFilterFromChoices turns them back into range chains. Ticks are matched to list entries by
 * position, so the state must be used with the choices it was made from. Lengths are kept in
 * drawing units and shown divided by the workspace's unit factor, angles are kept in radians and
 * shown in degrees.
 */
#include "engine/walks/filter_choices.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bend_types.h"
#include "engine/drawing/font_table.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/layer_filters.h"

namespace engine {

namespace {

constexpr float kRadiansPerDegree = 0.01745329f;
// A bound at or beyond this size counts as open: rangeText prints no number for it, and
// rangesFromText puts it in for a missing upper bound.
constexpr float kOpenBound = 9.9e9f;
// A single length is widened by this on both sides, a span a..b by the
// smaller one: a typed value then meets the stored one it stands for.
constexpr float kSingleValueWidening = 0.012954f;
constexpr float kSpanWidening = kPointTolerance;
constexpr const char* kMissingFontName = "Corvanta";

// Indexed by the kUse constants, so the order must follow theirs; filterToState pairs the same
// numbers with the same flags in its switch and in kTextCategories.
constexpr int32_t kUseCategories[kFilterUseCount] = {36, 37, 9, 38, 39, 44, 40, 18, 35, 42, 43, 16, 34, 33, 45};

// --- sorted insertion ---

// Ascending, without duplicates; a full list takes nothing more.
template <typename T, size_t N>
void insertSorted(std::array<T, N>& list, int32_t& count, T value) {
  int i = 0;
  while (i < count && list[size_t(i)] < value) ++i;
  if (i < count && list[size_t(i)] == value) return;
  if (count >= int32_t(N)) return;
  for (int k = count; k > i; --k) list[size_t(k)] = list[size_t(k - 1)];
  list[size_t(i)] = value;
  ++count;
}

// As insertSorted, a value within the tolerance of a present one counting
// as equal to it.
template <int N>
void insertSortedFloat(FloatChoiceList<N>& list, float value, float tolerance) {
  // With a tolerance of 0.01 and 1.0 present, 1.005 is dropped and 1.02 goes in behind it. The
  // value that came first stays and stands for its near neighbours.
  int i = 0;
  for (; i < list.count; ++i) {
    const float present = list.values[size_t(i)];
    if (std::fabs(present - value) < tolerance) return;
    if (present > value + tolerance) break;
  }
  if (list.count >= N) return;
  for (int k = list.count; k > i; --k) list.values[size_t(k)] = list.values[size_t(k - 1)];
  list.values[size_t(i)] = value;
  ++list.count;
}

bool isCustomLineType(int type) { return type >= 41 && type <= 79; }

std::string customLineTypeName(EngineContext* workspace, int type) {
  std::string name;
  if (!workspace) return name;
  // Type 41 reads TYPES.TP1.NAME$, type 79 reads TYPES.TP39.NAME$.
  getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                       "TYPES.TP" + std::to_string(type - 40) + ".NAME$", name);
  // The lookup reports into the shared engine status; clearing it keeps a name that could not be
  // read from looking like a failure of the collection.
  engineStatus().statusCode.clear();
  return name;
}

// Standard types go in ascending place once; a custom type is the same as an
// entry of its number from the same workspace, or as a custom entry of the
// same name, and otherwise goes at the end.
void insertLineType(FilterChoices* choices, int16_t type, EngineContext* workspace) {
  int32_t& count = choices->lineTypeCount;
  if (!isCustomLineType(type)) {
    int i = 0;
    while (i < count && choices->lineTypes[size_t(i)] < type) ++i;
    for (int k = 0; k < count; ++k)
      if (choices->lineTypes[size_t(k)] == type) return;
    if (count >= kChoiceLineTypes) return;
    // Types and workspaces are parallel arrays and must shift together, or a custom type further
    // on would be looked up in the wrong workspace.
    for (int k = count; k > i; --k) {
      choices->lineTypes[size_t(k)] = choices->lineTypes[size_t(k - 1)];
      choices->lineTypeWorkspaces[size_t(k)] = choices->lineTypeWorkspaces[size_t(k - 1)];
    }
    choices->lineTypes[size_t(i)] = type;
    choices->lineTypeWorkspaces[size_t(i)] = workspace;
    ++count;
    return;
  }
  // The name is read at most once, and only when a custom entry is met that differs in number or
  // workspace. The same number in two workspaces can carry different names, so the number alone
  // does not decide.
  std::string name;
  bool nameRead = false;
  for (int k = 0; k < count; ++k) {
    const int16_t present = choices->lineTypes[size_t(k)];
    EngineContext* presentWorkspace = choices->lineTypeWorkspaces[size_t(k)];
    if (present == type && presentWorkspace == workspace) return;
    if (!isCustomLineType(present)) continue;
    if (!nameRead) {
      name = customLineTypeName(workspace, type);
      nameRead = true;
    }
    if (customLineTypeName(presentWorkspace, present) == name) return;
  }
  if (count >= kChoiceLineTypes) return;
  choices->lineTypes[size_t(count)] = type;
  choices->lineTypeWorkspaces[size_t(count)] = workspace;
  ++count;
}

// --- the walk ---

struct CollectState {
  uint16_t wanted = 0;
  float widthTolerance = 0.01f;
  float unitScale = 1.0f;
  // Counted from the SECTION and END items handed out, apart from the walk's own cursor depth.
  int depth = 0;          // sections entered
  int colourDepth = -1;   // depth inside the outermost colour section, -1: none
};

bool want(const CollectState& s, uint16_t bit) { return (s.wanted & bit) != 0; }

// Called for lines and Beziers outside colour sections. A bend is listed by its bend value and any
// other item by its pointage, so one item never fills both lists.
void collectPath(const CollectState& s, ItemWalk* walk, Item* item, FilterChoices* choices) {
  EngineContext* workspace = walk->workspace;
  float bendValue = 0.0f;
  const int16_t bendKind = getBendType(workspace, item, &bendValue, nullptr);
  if (want(s, kWantLineTypes)) insertLineType(choices, item->typeCode, workspace);
  int16_t pointage = 0;
  if (const LineItem* line = asLine(item)) pointage = line->pointage;
  else if (item->kind == ItemKind::Bezier) pointage = static_cast<const BezierItem*>(item)->pointage;
  if (bendKind == 0 && want(s, kWantPointages)) insertSorted(choices->pointages, choices->pointageCount, pointage);
  if (bendKind != 0 && want(s, kWantBendValues))
    insertSortedFloat(choices->bendValues, bendValue, kPointTolerance);
  if (want(s, kWantSubtypes))
    insertSorted(choices->subtypes, choices->subtypeCount, static_cast<int16_t>(item->subtype));
  if (item->kind != ItemKind::Line) return;
  // Working out the layout is needed for these three lists only, so it is left out when none of
  // them is wanted.
  if (!want(s, kWantBridgeCounts) && !want(s, kWantBridgeWidths) && !want(s, kWantNickWidths)) return;
  if (!static_cast<const LineItem*>(item)->bridges) {
    // No stored set: no bridges and no nicks, without a layout.
    if (want(s, kWantBridgeCounts))
      insertSorted(choices->bridgeCounts, choices->bridgeCountCount, int16_t{0});
    return;
  }
  BridgeLayout layout;
  lineBridgeLayout(item, layout);
  if (want(s, kWantBridgeCounts)) insertSorted(choices->bridgeCounts, choices->bridgeCountCount, layout.bridgeCount);
  // The first bridge's width stands for the whole line. The count is tested first, since a layout
  // without bridges has no width to list.
  if (layout.bridgeCount > 0 && want(s, kWantBridgeWidths))
    insertSortedFloat(choices->bridgeWidths, bridgeWidthOf(layout, 0) / s.unitScale, s.widthTolerance);
  if (layout.nickCount > 0 && want(s, kWantNickWidths)) {
    const float width = layout.perWidth ? layout.nickWidths[0] : layout.nickWidth;
    insertSortedFloat(choices->nickWidths, width / s.unitScale, s.widthTolerance);
  }
}

// Every kind but Text is read as a dimension, so the caller must pass only texts and the four
// dimension kinds. The angle is listed in degrees, and a size of 2.54 is listed as 10.
void collectText(const CollectState& s, const Item* item, FilterChoices* choices) {
  const TextPlacement* placement = nullptr;
  if (item->kind == ItemKind::Text) placement = &static_cast<const TextItem*>(item)->placement;
  else placement = &static_cast<const DimensionItem*>(item)->placement;
  if (want(s, kWantFonts)) insertSorted(choices->fonts, choices->fontCount, item->typeCode);
  if (want(s, kWantTextSizes)) insertSortedFloat(choices->textSizes, placement->size / 0.254f, s.widthTolerance);
  if (want(s, kWantTextAngles))
    insertSortedFloat(choices->textAngles, placement->angle / kRadiansPerDegree, 0.01f);
}

void collectFromWalk(EngineContext* workspace, const ItemFilter* filter, const LayerTable* table,
                     CollectState& s, FilterChoices* choices) {
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  // The walk itself runs with a freshly initialised filter. The caller's filter only supplies
  // number ranges further down, so values it would exclude by type or width are still offered as
  // choices.
  ItemFilter all;
  initItemFilter(&all);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kPointTolerance, &all, false, identityTransform(), true, &walk);
  if (table) {
    shownLayerRanges(workspace, *table, true, walk);
    // No shown layer: nothing to list (an empty table would walk everything).
    if (walk->ranges.count == 0) {
      endItemWalk(&walk);
      return;
    }
  } else {
    collectNumberRanges(&walk->ranges, 1, filter, engineStatus().statusCode);
    // A filter without number ranges means the whole drawing, so the full range is set explicitly.
    if (walk->ranges.count == 0) setWalkFullNumberRange(walk);
  }
  excludeClass98Sections(workspace, walk);
  engineStatus().statusCode.clear();

  while (Item* item = nextWalkItem(&walk)) {
    // Read after the step, when nextWalkItem may already have cleared the walk on handing out the
    // last item; that case counts as the outermost level.
    const bool outside = walk == nullptr || walk->cursor.depth == 0;
    switch (item->kind) {
      case ItemKind::End:
        // If the outermost colour section was entered at depth 2, an inner one takes the depth to
        // 3 and its END back to 2, which changes nothing; the outer END gives 1, below 2, and ends
        // the colour state.
        if (--s.depth < s.colourDepth) s.colourDepth = -1;
        break;
      case ItemKind::Section: {
        ++s.depth;
        const SectionItem* section = static_cast<const SectionItem*>(item);
        // Only classes 1001 to 1999 with a margin mode of at least 1 are colour sections; others
        // just count in the depth.
        if (section->typeCode < 1001 || section->typeCode > 1999 || section->marginMode < 1) break;
        if (s.colourDepth < 0) s.colourDepth = s.depth;
        // Class 1005 is listed as colour 5, the number nameChoices puts into the variable name.
        if (outside && want(s, kWantColours))
          insertSorted(choices->colours, choices->colourCount, static_cast<int16_t>(section->typeCode - 1000));
        // The last digit of the mode tells whether the margin is a stroke width: mode 10 lists a
        // colour alone, mode 11 a width as well. Widths are taken at every level, colours only at
        // the outermost.
        if (section->marginMode % 10 > 0 && want(s, kWantStrokeWidths))
          insertSortedFloat(choices->strokeWidths, section->margin / s.unitScale, s.widthTolerance);
        if (!want(s, kWantColours) && !want(s, kWantStrokeWidths) && walk) walkSkipCurrent(walk);
        break;
      }
      case ItemKind::Line:
      case ItemKind::Bezier:
        // Lines inside a colour section are the outline of a fill or stroke, not lines of their
        // own, so their types and pointages stay out of the lists.
        if (s.colourDepth < 0 && walk) collectPath(s, walk, item, choices);
        break;
      case ItemKind::Text:
      case ItemKind::Distance:
      case ItemKind::Angle:
      case ItemKind::Radius:
      case ItemKind::Diameter:
        if (outside) collectText(s, item, choices);
        break;
      default: break;
    }
    freeItem(&item);
    // A cleared walk must not be stepped again; the test comes after the last item has been
    // handled and freed.
    if (!walk) break;
  }
  if (walk) endItemWalk(&walk);
}

// A longer name is cut to the buffer and still ends in a zero.
void copyName(const std::string& text, char* out, size_t size) {
  std::snprintf(out, size, "%s", text.c_str());
}

// Names are stored by list position, so this must run after the walk: a later insertion would
// shift the numbers but not their names.
void nameChoices(EngineContext* workspace, FilterChoices* choices) {
  if (choices->fontCount > 0) {
    const std::vector<FontEntry> fonts = buildFontList(workspace, engineStatus().statusCode);
    for (int i = 0; i < choices->fontCount; ++i) {
      // Stands when the font list has no entry for a number used in the drawing, so that the
      // choice still shows a name.
      const char* name = kMissingFontName;
      for (const FontEntry& entry : fonts)
        if (entry.number == choices->fonts[size_t(i)]) {
          name = entry.name.c_str();
          break;
        }
      copyName(name, choices->fontNames[size_t(i)].data(), kChoiceFontNameSize);
    }
  }
  for (int i = 0; i < choices->colourCount; ++i) {
    std::string name;
    getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                         "TYPES.C" + std::to_string(choices->colours[size_t(i)]) + ".NAME$", name);
    copyName(name, choices->colourNames[size_t(i)].data(), kChoiceColourNameSize);
  }
  engineStatus().statusCode.clear();
}

// --- the filter as dialog state ---

void filterKinds(const ItemFilter& f, std::array<uint8_t, 13>& kinds) {
  // The order is the meaning of each index in the dialog state; setFilterKinds must read the same
  // positions.
  kinds = {f.straightLines, f.arcs, f.beziers, f.construction, f.texts, f.dimensions, f.arrows,
           f.fills,         f.strokes, f.images, f.masks, f.graphics, f.fileWindows};
}

void setFilterKinds(const std::array<uint8_t, 13>& k, ItemFilter* f) {
  f->straightLines = k[0];
  f->arcs = k[1];
  f->beziers = k[2];
  f->construction = k[3];
  f->texts = k[4];
  f->dimensions = k[5];
  f->arrows = k[6];
  f->fills = k[7];
  f->strokes = k[8];
  f->images = k[9];
  f->masks = k[10];
  f->graphics = k[11];
  f->fileWindows = k[12];
}

// One range as text: "low", "low..high", "low..", "..high", the bounds
// divided by the divisor. Open bounds are told before the division, so that
// a unit change cannot turn them into numbers.
std::string rangeText(float low, float high, float divisor) {
  // With divisor 1, bounds 5 and 5 give "5.000", 2 and 4 give "2.000..4.000", 2 and an open bound
  // give "2.000..", and two open bounds give just "..". Equal bounds print once, which
  // rangesFromText reads back as a single value.
  std::string text;
  char number[64];
  if (low > -kOpenBound) {
    std::snprintf(number, sizeof number, "%.3f", double(low / divisor));
    text += number;
  }
  if (low < high) {
    text += "..";
    if (high < kOpenBound) {
      std::snprintf(number, sizeof number, "%.3f", double(high / divisor));
      text += number;
    }
  }
  return text;
}

void setRangeText(std::array<char, kFilterRangeTextSize>& out, const std::string& text) {
  std::snprintf(out.data(), out.size(), "%s", text.c_str());
}

void appendRangeText(std::array<char, kFilterRangeTextSize>& out, const std::string& text) {
  // The text is rebuilt from the buffer and written back through setRangeText, so a list too long
  // for the buffer loses its end instead of running over.
  std::string joined = out.data();
  if (!joined.empty()) joined += ",";
  joined += text;
  setRangeText(out, joined);
}

// A bound this low marks an open range and is raised to 0, the start of the numbers listed.
int16_t integerLow(const RangeNode* r) { return r->low < -32766 ? int16_t(0) : r->low; }

int pointageBound(float bound) {
  // Pointage 255 is held in the filter as 1.5, and rangesOfUse writes it so. The test comes before
  // the rounding, which would make 1 of it; a bound of 2.7 becomes 3, since 3.1 is cut off.
  if (std::fabs(bound - 1.5f) <= 0.01f) return 255;
  return static_cast<int>(std::trunc(bound + 0.4f));
}

// Both ends of the range count. Ticks are only ever set here, so several ranges of one category
// add up, and the second limit keeps a list longer than its tick array inside the array.
template <size_t N, size_t M>
void tickIntegers(const std::array<int16_t, N>& list, int32_t count, int low, int high,
                  std::array<uint8_t, M>& ticks) {
  for (int i = 0; i < count && i < int(M); ++i)
    if (list[size_t(i)] >= low && list[size_t(i)] <= high) ticks[size_t(i)] = 1;
}

// The categories shown as range texts: their text, used flag, whether they
// hold angles (shown in degrees, else lengths in the workspace's units) and
// whether the last range alone is shown.
struct TextCategory {
  int32_t category;
  int text;
  int use;
  bool angle;
  bool lastWins;
};
// The categories without the angle mark must be the ones isLengthCategory names: this table
// decides how a range is shown, that function how the text is read back.
constexpr TextCategory kTextCategories[] = {
    {40, kTextLineLengths, kUseLineLengths, false, false}, {18, kTextRadii, kUseRadii, false, false},
    {42, kTextTextSizes, kUseTextSizes, false, false},     {43, kTextTextAngles, kUseTextAngles, true, false},
    {16, kTextSlants, kUseSlants, true, false},            {39, kTextBridgeWidths, kUseBridgeWidths, false, true},
    {44, kTextNickWidths, kUseNickWidths, false, true},    {33, kTextStrokeWidths, kUseStrokeWidths, false, true},
};

const TextCategory* textCategory(int32_t category) {
  for (const TextCategory& t : kTextCategories)
    if (t.category == category) return &t;
  return nullptr;
}

// Walks a list of lists: nextCategory leads from one chain head to the next, nextRange along the
// ranges of one category. The category number is taken from the head and holds for its whole
// chain. The state must start out empty, because ticks and texts are only added to.
void filterToState(const ItemFilter& filter, float unitScale, const FilterChoices& choices,
                   FilterDialogState* state) {
  filterKinds(filter, state->kinds);
  for (const RangeNode* category = filter.categories; category; category = category->nextCategory) {
    for (const RangeNode* r = category; r; r = r->nextRange) {
      switch (category->category) {
        case 36:
          state->used[kUseLineTypes] = 1;
          tickIntegers(choices.lineTypes, choices.lineTypeCount, integerLow(r), r->high, state->lineTypeTicks);
          break;
        case 38:
          state->used[kUseBridgeCounts] = 1;
          tickIntegers(choices.bridgeCounts, choices.bridgeCountCount, integerLow(r), r->high,
                       state->bridgeCountTicks);
          break;
        case 35:
          state->used[kUseFonts] = 1;
          tickIntegers(choices.fonts, choices.fontCount, integerLow(r), r->high, state->fontTicks);
          break;
        case 34:
          state->used[kUseColours] = 1;
          tickIntegers(choices.colours, choices.colourCount, integerLow(r), r->high, state->colourTicks);
          break;
        case 37:
          state->used[kUsePointages] = 1;
          // Pointages are held in the real bounds, so these are turned into the integers of the
          // choice list before comparing.
          tickIntegers(choices.pointages, choices.pointageCount, pointageBound(r->lowReal),
                       pointageBound(r->highReal), state->pointageTicks);
          break;
        case 45:
          // Bends are compared by the low bound only, since rangesOfUse writes both bounds alike.
          // Unlike the other categories, this one counts as used only if the drawing has a
          // matching value.
          for (int i = 0; i < choices.bendValues.count; ++i)
            if (std::fabs(choices.bendValues.values[size_t(i)] - r->lowReal) <= kPointTolerance) {
              state->bendTicks[size_t(i)] = 1;
              state->used[kUseBendValues] = 1;
            }
          break;
        case 9:
          // The subtypes' range is not shown; the category stands as used.
          state->used[kUseSubtypes] = 1;
          state->subtypeTicks[0] = 1;
          break;
        default:
          // A category found neither in the switch nor in the table, such as an item number range,
          // has no place in the dialog and leaves the state untouched.
          if (const TextCategory* t = textCategory(category->category)) {
            const std::string range =
                rangeText(r->lowReal, r->highReal, t->angle ? kRadiansPerDegree : unitScale);
            // One range for widths (the last one stands), a list for the others.
            if (t->lastWins) setRangeText(state->texts[size_t(t->text)], range);
            else appendRangeText(state->texts[size_t(t->text)], range);
            state->used[size_t(t->use)] = 1;
          }
          break;
      }
    }
  }
}

// --- building the filter ---

RangeNode* realRange(int32_t category, float low, float high) {
  // For categories compared by real bounds; the integer bounds stay 0.
  RangeNode* node = newCategoryRange(category, 0, 0);
  node->lowReal = low;
  node->highReal = high;
  return node;
}

bool isLengthCategory(int32_t category) {
  return category == 39 || category == 44 || category == 40 || category == 18 || category == 42 || category == 33;
}

// The range text of a used flag (-1 for the ticked lists).
int rangeTextOf(int use) {
  for (const TextCategory& t : kTextCategories)
    if (t.use == use) return t.text;
  return -1;
}

// Reads the number at the start and ignores what follows it, so "12 mm" gives 12. Blank text, or
// text that does not start with a number, returns false and leaves the value as it was.
bool parseBound(const std::string& text, float* value) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  const char* begin = text.c_str() + start;
  char* end = nullptr;
  const double v = std::strtod(begin, &end);
  if (end == begin) return false;
  *value = static_cast<float>(v);
  return true;
}

// One range per comma-separated piece: lengths scaled to the workspace and
// widened, angles turned into radians.
RangeNode* rangesFromText(int32_t category, const char* text, float unitScale) {
  RangeNode* chain = nullptr;
  const bool length = isLengthCategory(category);
  std::string all = text;
  size_t pos = 0;
  // The last piece has no comma behind it: its end is set to the text's length, which moves the
  // position one past it and ends the loop.
  while (pos <= all.size()) {
    size_t comma = all.find(',', pos);
    if (comma == std::string::npos) comma = all.size();
    const std::string piece = all.substr(pos, comma - pos);
    pos = comma + 1;
    if (piece.find_first_not_of(' ') == std::string::npos) continue;
    // With a unit scale of 1, "5" becomes 4.987046 to 5.012954, "3.." runs from 3 to the open
    // bound, and "..4" from 0 to 4. A single piece that holds no number is passed over.
    const size_t dots = piece.find("..");
    float low = 0.0f, high = kOpenBound;
    bool hasLow = false, hasHigh = false;
    if (dots == std::string::npos) {
      hasLow = parseBound(piece, &low);
      if (!hasLow) continue;
      high = low;
      hasHigh = true;
    } else {
      hasLow = parseBound(piece.substr(0, dots), &low);
      hasHigh = parseBound(piece.substr(dots + 2), &high);
      if (!hasLow) low = 0.0f;
      if (!hasHigh) high = kOpenBound;
    }
    const float factor = length ? unitScale : kRadiansPerDegree;
    // Only bounds that were typed are scaled. The open bound must keep its exact size, or
    // rangeText would later print it as a number.
    if (hasLow) low *= factor;
    if (hasHigh) high *= factor;
    // Widening follows the scaling, so it is the same in drawing units whatever the workspace's
    // unit. Angles and half-open spans are not widened.
    if (length) {
      if (dots == std::string::npos) {
        low -= kSingleValueWidening;
        high += kSingleValueWidening;
      } else if (hasLow && hasHigh) {
        low -= kSpanWidening;
        high += kSpanWidening;
      }
    }
    appendToRangeChain(&chain, realRange(category, low, high));
  }
  return chain;
}

// Each tick becomes a range of its own with equal bounds, even when neighbouring values are
// ticked, so values of the drawing that lie between two ticks are not let in.
template <size_t N, size_t M>
RangeNode* rangesFromTicks(int32_t category, const std::array<int16_t, N>& list, int32_t count,
                           const std::array<uint8_t, M>& ticks) {
  RangeNode* chain = nullptr;
  for (int i = 0; i < count && i < int(M); ++i)
    if (ticks[size_t(i)]) appendToRangeChain(&chain, newCategoryRange(category, list[size_t(i)], list[size_t(i)]));
  return chain;
}

// The reverse of filterToState for one category. The result is null when nothing is ticked or the
// text holds no range; appendCategory then adds nothing, and the category sets no restriction
// although its flag is on.
RangeNode* rangesOfUse(int use, const FilterChoices& c, const FilterDialogState& s, float unitScale) {
  const int32_t category = kUseCategories[use];
  switch (use) {
    case kUseLineTypes: return rangesFromTicks(category, c.lineTypes, c.lineTypeCount, s.lineTypeTicks);
    case kUseSubtypes: return rangesFromTicks(category, c.subtypes, c.subtypeCount, s.subtypeTicks);
    case kUseBridgeCounts: return rangesFromTicks(category, c.bridgeCounts, c.bridgeCountCount, s.bridgeCountTicks);
    case kUseFonts: return rangesFromTicks(category, c.fonts, c.fontCount, s.fontTicks);
    case kUseColours: return rangesFromTicks(category, c.colours, c.colourCount, s.colourTicks);
    case kUsePointages: {
      RangeNode* chain = nullptr;
      for (int i = 0; i < c.pointageCount; ++i) {
        if (!s.pointageTicks[size_t(i)]) continue;
        // The counterpart of pointageBound: 255 goes back to 1.5, other numbers are kept as they
        // are.
        const float value = c.pointages[size_t(i)] == 255 ? 1.5f : float(c.pointages[size_t(i)]);
        appendToRangeChain(&chain, realRange(category, value, value));
      }
      return chain;
    }
    case kUseBendValues: {
      RangeNode* chain = nullptr;
      // The listed value serves as both bounds, which is what lets filterToState find it again by
      // its low bound.
      for (int i = 0; i < c.bendValues.count; ++i)
        if (s.bendTicks[size_t(i)])
          appendToRangeChain(&chain, realRange(category, c.bendValues.values[size_t(i)], c.bendValues.values[size_t(i)]));
      return chain;
    }
    default: {
      const int text = rangeTextOf(use);
      return text < 0 ? nullptr : rangesFromText(category, s.texts[size_t(text)].data(), unitScale);
    }
  }
}

// The layer part: one item-number range per shown layer.
RangeNode* layerRanges(EngineContext* workspace, const LayerTable& table, bool includeMain) {
  RangeNode* chain = nullptr;
  if (includeMain) appendToRangeChain(&chain, newCategoryRange(kCatItems, 10, 20));
  // Slot 0 comes on top of the counted layers, hence the inclusive bound; the slot limit keeps a
  // full table within its array.
  for (int i = 0; i <= table.count && i < kLayerSlots; ++i) {
    if (!table.shown[size_t(i)]) continue;
    ItemTreeNode* section = workspace ? findLayerSection(workspace, i) : nullptr;
    // A shown layer whose section is not found still gets a range, under number 100, so the chain
    // does not come out empty on its account.
    const int16_t number = section ? section->firstNumber : int16_t(100);
    appendToRangeChain(&chain, newCategoryRange(kCatItems, number, number));
    // Items in the root outside any layer section belong to layer 0 and are selected along with
    // it.
    if (i == 0)
      for (const auto& [low, high] : looseRootRanges(workspace))
        appendToRangeChain(&chain, newCategoryRange(kCatItems, low, high));
  }
  // Nothing shown selects nothing, as the stored layer table does: without
  // an item part the filter would select everything.
  if (!chain) appendToRangeChain(&chain, newCategoryRange(kCatItems, 0, 0));
  return chain;
}

// Links a category chain at the end of the list.
void appendCategory(RangeNode** list, RangeNode** last, RangeNode* chain) {
  // The list links chain heads, so last is the head of the newest chain, not its final range. An
  // empty chain is passed over, as it has no head to link.
  if (!chain) return;
  if (*last) (*last)->nextCategory = chain;
  else *list = chain;
  *last = chain;
}

}  // namespace

int32_t filterUseCategory(int use) { return use >= 0 && use < kFilterUseCount ? kUseCategories[use] : -1; }

void collectFilterChoices(const ItemFilter* filter, const LayerTable* table, uint16_t wanted,
                          FilterChoices* choices, FilterDialogState* state) {
  if (!choices || !state) return;
  *choices = FilterChoices{};
  *state = FilterDialogState{};
  ItemFilter all;
  initItemFilter(&all);
  const ItemFilter* source = filter ? filter : &all;
  EngineContext* workspace = currentWorkspace();
  CollectState s;
  s.wanted = wanted;
  // A factor of 0 is replaced by 1, because lengths are divided by it throughout the collection.
  s.unitScale = workspace && workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
  s.widthTolerance = workspace && workspace->unitFactor == 1.0f ? 0.01f : 0.001f;
  if (workspace && workspace->root) {
    // The lists must be complete before filterToState below, which sets ticks by their positions.
    // Without a workspace or root they stay empty, and only kinds, used flags and range texts get
    // filled in.
    collectFromWalk(workspace, source, table, s, choices);
    nameChoices(workspace, choices);
  }
  filterToState(*source, s.unitScale, *choices, state);
  engineStatus().statusCode.clear();
}

// Writes the dialog state into the target filter. Kinds, class mode and categories are replaced,
// windows are emptied and the level goes to 0. The target's old categories may still be needed as
// a source, so they are freed last.
void buildFilterFromChoices(const LayerTable* table, const FilterChoices& choices, const FilterDialogState& state,
                            ItemFilter* target, bool includeMain) {
  if (!target) return;
  EngineContext* workspace = currentWorkspace();
  const float unitScale = workspace && workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
  // The kinds come first, since filterAcceptsAll and the class mode are worked out from the
  // target's own flags.
  setFilterKinds(state.kinds, target);
  const bool lineKinds = target->straightLines || target->arcs || target->beziers || target->construction;
  if (filterAcceptsAll(target)) {
    // Every kind ticked: no graphics restriction, as the option reader reads
    // a filter without kind words. Mode 2 here would hide the images the
    // images flag asks for.
    target->classMode = 0;
  } else if (target->images) {
    // With images wanted, mode 2 is taken only if fills, strokes and at least one line kind are
    // ticked too; images and texts alone give 1.
    target->classMode = target->fills && target->strokes && lineKinds ? 2 : 1;
  } else {
    // Without images the test turns round: a fill or stroke gives 1, and a filter for lines or
    // texts alone gives 2.
    target->classMode = target->fills || target->strokes ? 1 : 2;
  }
  if (!target->texts && !target->dimensions && !target->arrows) target->graphics = 0;

  RangeNode* list = nullptr;
  RangeNode* last = nullptr;
  if (table) {
    appendCategory(&list, &last, layerRanges(workspace, *table, includeMain));
  } else if (workspace && (workspace->mode == 3 || workspace->mode == 6)) {
    // Without a layer table, the item and class ranges have no place in the dialog state and would
    // be lost in these two modes, so they are carried over from the target.
    for (int32_t category : {int32_t(kCatItems), int32_t(kCatClasses)})
      if (const RangeNode* present = findFilterCategory(target, category)) {
        RangeNode* copy = nullptr;
        // The ranges are cloned because the target's own list is freed further down; linking the
        // originals would leave the new list pointing at freed nodes.
        for (const RangeNode* r = present; r; r = r->nextRange) appendToRangeChain(&copy, cloneRangeNode(r));
        appendCategory(&list, &last, copy);
      }
  }
  // Categories follow in the order of the use flags, behind any item or class part.
  for (int use = 0; use < kFilterUseCount; ++use)
    if (state.used[size_t(use)]) appendCategory(&list, &last, rangesOfUse(use, choices, state, unitScale));

  // Done only after the new list is complete, as the copies above were read from the old one.
  freeRangeList(&target->categories);
  target->categories = list;
  freeRangeList(&target->windows);
  target->level = 0;
}

}  // namespace engine
