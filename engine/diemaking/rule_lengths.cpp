// Rule lengths by tooling layer: layer choice, filters and the order of the
// sums. The sum walks the layer's sections with the filter and adds the
// stored lengths of its lines and curves.
#include "engine/diemaking/rule_lengths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/item_attributes.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/curves.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_items.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"
#include "engine/walks/walk_rules.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

SectionCursor sectionCursorOf(EngineContext* workspace, ItemTreeNode* section) {
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = section;
  return cursor;
}

constexpr int kToolingMode = 3;
constexpr int kLayoutPartType = 4;

// Tells a list of type numbers from other text after the same word: "1..9,13,15" passes, while a
// letter, a minus sign or a text without digits does not.
bool isRangeListText(const std::string& text) {
  if (text.find_first_of("0123456789") == std::string::npos) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != ',' && c != ' ') return false;
  return true;
}

// Reads a rule filter. A generic line-type text ("GENTYPE", "TYPE" or "TYP"
// and a range list such as "1..9,13,15") selects lines, arcs and curves of
// those generic types, a single number being a type of its own; any other
// text is read as selection options. 1, or 0 with the status set.
int readRuleFilter(EngineContext* workspace, const char* text, ItemFilter* out) {
  const std::string given = text ? text : "";
  // The capitals serve only to find the word; the ranges are read from the given text, where the
  // offset is the same because each character is changed in place.
  std::string upper = given;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t rest = std::string::npos;
  for (const char* word : {"GENTYPE ", "TYPE ", "TYP "}) {
    if (upper.rfind(word, 0) == 0) {
      rest = std::strlen(word);
      break;
    }
  }
  if (rest == std::string::npos || !isRangeListText(given.substr(rest)))
    return filterFromSelectionText(workspace, text, out);
  platform::StatusWord& status = engineStatus().statusCode;
  // The chain is freed here on failure and otherwise goes into the filter. UIDINV is set only when
  // the parser left no status of its own, so a 0 from this branch comes with one.
  RangeNode* chain = parseRangeList(given.c_str() + rest, kCatGenTypes, &status);
  if (!chain || !status.isBlank()) {
    freeRangeList(&chain);
    if (status.isBlank()) status.set(status::UIDINV);
    return 0;
  }
  resetItemFilter(out);
  clearFilterFlags(out);
  out->straightLines = out->arcs = out->beziers = 1;
  appendFilterCategory(out, chain);
  return 1;
}

bool isMainLayer(int s) {
  return s == 1 || s == 2 || s == 4;
}

// True only for a single type number: 180 alone qualifies, while the range 175..194 or a chain of
// two ranges does not.
bool firstRangeIsFemale(const ItemFilter& filter) {
  const RangeNode* first = findFilterCategory(&filter, kCatGenTypes);
  if (!first || first->nextRange || first->low != first->high) return false;
  const int t = first->low;
  return (t >= 175 && t <= 194) || (t >= 203 && t <= 204);
}

// The filter keeps to the section classes 0 to 2: a class range it holds is
// clipped to them, and without one they become its class range.
void limitToMainClasses(ItemFilter& filter) {
  RangeNode* classes = findFilterCategory(&filter, kCatClasses);
  if (!classes) {
    pushFilterCategory(&filter, newCategoryRange(kCatClasses, 0, 2));
    return;
  }
  for (RangeNode* r = classes; r; r = r->nextRange) {
    r->low = std::max<int16_t>(r->low, 0);
    r->high = std::min<int16_t>(r->high, 2);
  }
}

// The section at the path, or null; the lookup's status is cleared.
ItemTreeNode* layerSection(EngineContext* workspace, const std::string& path) {
  ItemTreeNode* section =
      path == ":" ? workspace->root : lookupSection(workspace, workspace->root, path.c_str());
  engineStatus().statusCode.clear();
  return section;
}

// Adds the lengths of the lines and curves handed to it.
class LengthSink : public PieceSink {
 public:
  void drawPiece(const Item& piece) override {
    if (isPathItem(&piece)) sum += itemLength(&piece);
  }
  double sum = 0.0;
};

double measure(EngineContext* workspace, int s, ItemFilter& filter, int layoutPart, int row) {
  // Read before the type exclusions below change the filter's ranges, so that the answer depends
  // on the types as they were asked for.
  const bool female = firstRangeIsFemale(filter);
  const std::string path = ruleLayerPath(workspace, s, female);
  ItemTreeNode* section = layerSection(workspace, path);
  if (!section) return 0.0;
  if (isMainLayer(s)) limitToMainClasses(filter);
  if (s == 7) {
    for (int t : {177, 178, 179, 184, 185})
      excludeFilterValue(kCatGenTypes, static_cast<int16_t>(t), &filter);
  } else if (s == 8) {
    // 184 lies within the excluded 183 to 194 and is put back, so the include has to follow the
    // loop.
    excludeFilterValue(kCatGenTypes, 0, &filter);
    excludeFilterValue(kCatGenTypes, 84, &filter);
    for (int t = 183; t <= 194; ++t) excludeFilterValue(kCatGenTypes, static_cast<int16_t>(t), &filter);
    includeFilterValue(kCatGenTypes, 184, &filter);
  }
  // For 1, 3 and 5 the items' own lengths are added without expansion.
  const bool expand = s == 2 || s == 4 || (s >= 6 && s <= 10);
  const int pieceKind = s == 4 ? kOutputBurn : kOutputExpand;
  double sum = ruleLengthSum(sectionCursorOf(workspace, section), &filter, layoutPart, row, expand, pieceKind);
  // Two further layers are added on top, with the filter as limited above, but unexpanded and
  // without a layout part or row. Because of the early return they do not count when the main
  // section is missing.
  if (isMainLayer(s) && workspace->mode == kToolingMode) {
    for (const char* extra : {":STRIP", female ? ":MSTRIP" : ":DIE"}) {
      if (ItemTreeNode* layer = layerSection(workspace, extra))
        sum += ruleLengthSum(sectionCursorOf(workspace, layer), &filter, 0, 0, false, kOutputExpand);
    }
  }
  return sum;
}

}  // namespace

// Filter A goes with 1, 2, 3, 5 and 10, filter B with 4 and 6 to 9.
const char* defaultRuleFilter(int s) {
  return s < 4 || s == 5 || s == 10 ? kRuleFilterA : kRuleFilterB;
}

// Outside tooling mode, or with a null workspace, 1 to 4 all measure from the root. From 5 up the
// path does not depend on the mode, and a number without a case gets ":VARNISH".
std::string ruleLayerPath(const EngineContext* workspace, int s, bool firstFemale) {
  const bool tooling = workspace && workspace->mode == kToolingMode;
  switch (s) {
    case 1:
    case 2:
    case 4:
      return tooling ? (firstFemale ? ":FSTRIP" : ":L1") : ":";
    case 3:
      return tooling ? ":STRIP" : ":";
    case 5:
      return ":DIE";
    case 6:
      return ":FSTRIP";
    case 7:
    case 8:
      return ":MSTRIP";
    case 9:
      return ":GUILL";
    default:
      return ":VARNISH";
  }
}

double ruleLengthSum(const SectionCursor& cursor, const ItemFilter* filter, int layoutPart, int rowPart,
                     bool expand, int pieceKind) {
  EngineContext* workspace = cursor.workspace;
  SectionCursor start = cursor;
  // A layout part replaces the cursor's section by the part's "LAYOUT"; if the part or that
  // section is missing, the sum is 0 and not that of the cursor's own section.
  if (layoutPart > 0) {
    ItemTreeNode* part = findPartSection(workspace, layoutPart);
    start.section = part ? lookupSection(workspace, part, "LAYOUT") : nullptr;
    engineStatus().statusCode.clear();
  }
  if (!workspace || !start.section) return 0.0;
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kPointTolerance, filter, false, identityTransform(), true, &walk);
  if (!walk) return 0.0;
  // These settings go into the walk itself, so they must come after its start and before the first
  // item is taken.
  if (layoutPart <= 0) {
    if (rowPart > 0) partItemNumbers(workspace, rowPart, &walk->partItems);
    setWalkCurrentPart(workspace, walk);
  }
  double sum = 0.0;
  if (expand) {
    LengthSink sink;
    expandWalkInto(workspace, &walk, pieceKind, sink);
    sum = sink.sum;
  } else {
    // Items handed out by the walk are freed here whether they count or not.
    for (Item* item = nextWalkItem(&walk); item; item = nextWalkItem(&walk)) {
      if (isPathItem(item)) sum += itemLength(item);
      freeItem(&item);
    }
  }
  // expandWalkInto gets the walk by address and may leave it null, so it is ended only if still
  // there.
  if (walk) endItemWalk(&walk);
  return sum;
}

float toolingRuleLength(int s, const char* filterText) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  int layoutPart = 0;
  ItemFilter filter;
  bool parsed = false;
  if (workspace) {
    const int current = getCurrentPart(workspace);
    if (current > 0 && getPartType(workspace, current) == kLayoutPartType && (s < 3 || s == 4))
      layoutPart = current;
    // A status left by the part lookups would make readRuleFilter reject a good range list, since
    // it tests for a blank status after parsing.
    engineStatus().statusCode.clear();
    parsed = readRuleFilter(workspace, filterText ? filterText : defaultRuleFilter(s), &filter) == 1;
  }
  platform::StatusWord& status = engineStatus().statusCode;
  status.clear();
  // Without a workspace the filter counts as not parsed, so measured cannot be null below.
  if (!parsed) {
    resetItemFilter(&filter);
    return 0.0f;
  }
  // A costing formula measures the workspace it costs, on the row it is at.
  EngineContext* measured = g.costingWorkspace && layoutPart == 0 ? g.costingWorkspace : workspace;
  const int row = g.costingRowKey > 0 ? g.costingRowKey : 0;
  double sum = measured->root ? measure(measured, s, filter, layoutPart, row) : 0.0;
  resetItemFilter(&filter);
  status.clear();
  // A factor of 0 or less counts as 1; with a factor of 10 a sum of 500 gives 50.
  const float scale = measured->unitFactor > 0.0f ? measured->unitFactor : 1.0f;
  return static_cast<float>(sum / scale);
}

}  // namespace engine
