/*
 * Draws three independent overlays on a design plot: coloured stripping areas, crosses and lines
 * for rule crossings, and depth shading of counter plate channels. The first two read records kept
 * on the view; the shading collects paths from the workspace's layers, joins them into loops and
 * fills these in a colour derived from the channel depth. For that, depths become shades around
 * 0.5, shades become factors, and factors darken or lighten a line type colour. A sheet layout
 * instead passes the shading on to the workspaces placed on it, with combined placements. The
 * drawing functions return how much they drew.
 */
#include "engine/design_plot/die_overlays.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/design_plot/plot_overlays.h"
#include "engine/diemaking/counter_channels.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/filter_queries.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/layers/part_items.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/screen_plot.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/plot_output/style_sets.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int16_t kPlainRuleType = 1;
constexpr int16_t kRuleLineType = 85;

// The counter plate's channel layers and what shades them.
constexpr int16_t kCounterLayerClass = 9;
constexpr int16_t kFirstLayerNumber = 100;
constexpr int16_t kLastLayerNumber = 25100;
constexpr const char* kChannelClasses = "0,9,1000..";
constexpr const char* kChannelLineTypes = "99,100..101,110";
constexpr int16_t kChannelType = 100;
constexpr int16_t kOtherChannelType = 110;
constexpr float kShadeScale = 0.6f;

// Boxes that merely touch along an edge count as overlapping.
bool overlaps(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// The first item speaks for the whole entry; an entry without items gives 0.
int16_t lineTypeOf(const RuleCrossingEntry& entry) { return entry.items ? entry.items->typeCode : 0; }

int16_t secondTypeCode(const Item* item) {
  if (const LineItem* line = item ? asLine(item) : nullptr) return line->pointage;
  if (const BezierItem* b = item ? asBezier(item) : nullptr) return b->pointage;
  return 0;
}

// Entries without items and rules of line type 1 take no part in the crossings.
bool countedRule(const RuleCrossingEntry& entry) { return entry.items && lineTypeOf(entry) != kPlainRuleType; }

// The first and last entries of a list whose rule is not of line type 1.
struct Ends {
  // Stays -1 when no rule counts, and then holds is false for every real index.
  int first = -1;
  int last = -1;
  bool holds(int k) const { return k == first || k == last; }
};
// Line types 1, 2, 1, 3, 1 give first 1 and last 3. With a single counted rule both are the same
// index.
Ends endsOf(const std::vector<RuleCrossingEntry>& rules) {
  Ends ends;
  for (int k = 0; k < static_cast<int>(rules.size()); ++k)
    if (countedRule(rules[static_cast<size_t>(k)])) {
      if (ends.first < 0) ends.first = k;
      ends.last = k;
    }
  return ends;
}

float midX(const BoundingBox& b) { return (b.xmin + b.xmax) / 2; }
float midY(const BoundingBox& b) { return (b.ymin + b.ymax) / 2; }

// The entry after k when it is a counted rule.
const RuleCrossingEntry* nextCounted(const std::vector<RuleCrossingEntry>& rules, size_t k) {
  // Only the direct neighbour is looked at: a rule of type 1 in between ends the search, so no
  // halfway cross is drawn over it.
  if (k + 1 >= rules.size() || !countedRule(rules[k + 1])) return nullptr;
  return &rules[k + 1];
}

// A copy of one item through the placement, clipped, in the pen.
void drawCopyThrough(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                     const Item& item, int32_t pen) {
  Item* copy = copyItem(&item);
  if (!copy) return;
  transformItem(placement, copy);
  // A nonzero result leaves the copy with this function, which frees it; after zero it must not be
  // touched again.
  if (drawItemByKind(workspace, view, plot, ClipRecord{}, true, copy, pen, nullptr) != 0) freeItem(&copy);
}

// The pen of a tagged item.
int32_t tagPen(int16_t tagType, int16_t itemType, bool all) {
  // The tag's type decides first: 2 and 4 give pen 2 either way, while 85 gives 7, or 25 when
  // everything is shown. For other tags the type of the single item decides.
  if (tagType == 2 || tagType == 4 || tagType == kRuleLineType) {
    if (!all) return tagType == kRuleLineType ? 7 : 2;
    return tagType == kRuleLineType ? 25 : 2;
  }
  return itemType == 0 || itemType == 18 ? 24 : 25;
}

// Pairs each counted horizontal rule with each counted vertical one. Without showAllCrossings only
// crossings on an outermost rule are marked, plus the halfway points along the outermost rules.
// For 3 by 3 counted rules with none of type 1 between them that is 8 + 4 + 4 = 16 crosses; with
// all shown it is 9 + 6 + 6 = 21.
int drawCrossings(EngineView* view, PlotContext* plot, const Transform2D& placement, const RuleCrossingRecord& r) {
  const bool all = r.showAllCrossings != 0;
  const Ends hEnds = endsOf(r.horizontal);
  const Ends vEnds = endsOf(r.vertical);
  int crosses = 0;
  for (size_t h = 0; h < r.horizontal.size(); ++h) {
    const RuleCrossingEntry& H = r.horizontal[h];
    if (!countedRule(H)) continue;
    // The crossing point combines the middle height of the horizontal rule's box with the middle x
    // of the vertical one's.
    const float y = midY(H.box);
    const bool hEnd = hEnds.holds(static_cast<int>(h));
    for (size_t v = 0; v < r.vertical.size(); ++v) {
      const RuleCrossingEntry& V = r.vertical[v];
      if (!countedRule(V)) continue;
      const float x = midX(V.box);
      const bool vEnd = vEnds.holds(static_cast<int>(v));
      if (hEnd || vEnd || all) {
        drawCross(view, plot, placement, Point2D{x, y}, kCrossingArm, kCrossingPen);
        ++crosses;
      }
      // Halfway to the next vertical rule, along this horizontal one. Looking only forwards marks
      // each gap once.
      if (const RuleCrossingEntry* nextV = nextCounted(r.vertical, v); nextV && (all || hEnd)) {
        drawCross(view, plot, placement, Point2D{(x + midX(nextV->box)) / 2, y}, kBetweenCrossingArm, kCrossingPen);
        ++crosses;
      }
      if (const RuleCrossingEntry* nextH = nextCounted(r.horizontal, h); nextH && (all || vEnd)) {
        drawCross(view, plot, placement, Point2D{x, (y + midY(nextH->box)) / 2}, kBetweenCrossingArm, kCrossingPen);
        ++crosses;
      }
    }
  }
  return crosses;
}

}  // namespace

void drawCross(EngineView* view, PlotContext* plot, const Transform2D& placement, Point2D at, float arm,
               int32_t pen) {
  Point2D a, b;
  // The arms are laid out before the placement is applied, so the cross scales and turns with the
  // design.
  transformPoint(Point2D{at.x - arm, at.y}, placement, a);
  transformPoint(Point2D{at.x + arm, at.y}, placement, b);
  drawLineBetween(view, plot, pen, a, b);
  transformPoint(Point2D{at.x, at.y - arm}, placement, a);
  transformPoint(Point2D{at.x, at.y + arm}, placement, b);
  drawLineBetween(view, plot, pen, a, b);
}

int drawStrippingAreas(EngineView* view, PlotContext* plot, const Transform2D& placement, const BoundingBox& box) {
  if (!view || !plot) return 0;
  int drawn = 0;
  for (const StrippingArea& area : view->dieOverlays.strippingAreas) {
    if (!area.outline) continue;
    BoundingBox placed;
    transformBox(placement, area.box, &placed);
    // Areas outside the box are skipped here, before the costlier clipping.
    if (boxIsVoid(placed) || !overlaps(placed, box)) continue;
    ItemListPtr cut = clipAreaToBox(placement, box, area.outline.get());
    // Clipping can leave nothing, or items without a line; such an area is neither filled nor
    // counted.
    if (!cut || !listHasLine(cut.get())) continue;
    // The first area that is drawn is filled twice and later ones once; it still counts as one.
    for (int k = drawn == 0 ? 2 : 1; k > 0; --k) fillOutlinesInColour(view, plot, cut.get(), area.colour);
    ++drawn;
  }
  // Status left behind by the clipping and filling is cleared so that the caller does not take it
  // for its own.
  clearStatus(engineStatus());
  return drawn;
}

int drawRuleCrossings(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement) {
  if (!view || !plot || !view->dieOverlays.ruleCrossings) return 0;
  const RuleCrossingRecord& r = *view->dieOverlays.ruleCrossings;
  const bool all = r.showAllCrossings != 0;
  if (plot->surface) plot->surface->SetLineWidth(0.0f);
  int crosses = 0;
  // Showing all crossings implies showing crossings, even when that flag is off.
  if (r.showCrossings || all) crosses += drawCrossings(view, plot, placement, r);
  if (all) {
    for (const RuleCrossingEntry& tag : r.tags) {
      // Among the tags, only those whose first item has pointage 3 and a line type other than 1
      // get a cross, at the middle of their box.
      if (!tag.items || secondTypeCode(tag.items.get()) != 3 || lineTypeOf(tag) == kPlainRuleType) continue;
      drawCross(view, plot, placement, Point2D{midX(tag.box), midY(tag.box)}, kCrossingArm, kCrossingPen);
      ++crosses;
    }
    for (const Item* i = r.items.get(); i; i = i->next) drawCopyThrough(workspace, view, plot, placement, *i, kRecordItemPen);
  }
  // Independent of the crossing flags. Rules of line type 85 are drawn as one straight line along
  // the middle of their box, and these lines are not part of the returned count.
  if (r.showRuleLines) {
    for (const RuleCrossingEntry& rule : r.horizontal) {
      if (lineTypeOf(rule) != kRuleLineType) continue;
      Point2D a, b;
      transformPoint(Point2D{rule.box.xmin, midY(rule.box)}, placement, a);
      transformPoint(Point2D{rule.box.xmax, midY(rule.box)}, placement, b);
      drawLineBetween(view, plot, kRuleLinePen, a, b);
    }
    for (const RuleCrossingEntry& rule : r.vertical) {
      if (lineTypeOf(rule) != kRuleLineType) continue;
      Point2D a, b;
      transformPoint(Point2D{midX(rule.box), rule.box.ymin}, placement, a);
      transformPoint(Point2D{midX(rule.box), rule.box.ymax}, placement, b);
      drawLineBetween(view, plot, kRuleLinePen, a, b);
    }
    for (const RuleCrossingEntry& tag : r.tags) {
      const int16_t type = lineTypeOf(tag);
      // Tags of type 0 or 1 are left out, which covers tags without items; types 2 and 4 are left
      // out on request.
      if (type <= 1 || (r.skipTagTypes && (type == 2 || type == 4))) continue;
      for (const Item* i = tag.items.get(); i; i = i->next)
        drawCopyThrough(workspace, view, plot, placement, *i, tagPen(type, i->typeCode, all));
    }
  }
  clearStatus(engineStatus());
  return crosses;
}

int counterDepthShades(EngineContext* workspace, std::vector<float>& depths) {
  if (depths.empty()) return 0;
  float height = 0.0f;
  if (workspace) getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "CHGT", height);
  clearStatus(engineStatus());
  const float h = height * (workspace ? workspace->unitFactor : 1.0f);
  const auto [lo, hi] = std::minmax_element(depths.begin(), depths.end());
  // Copied out of the vector because the iterators point at elements that the loop below
  // overwrites.
  const float low = *lo, high = *hi;
  float e = 0.4f * h;
  // A spread below 0.4 of the height is divided by that 0.4, so small differences stay faint.
  // Between that and the full height the spread itself divides, giving 0.125 to 0.875. A spread
  // beyond the height can push shades outside 0..1.
  if (e <= high - low) e = std::min(h, high - low);
  // The lower limit prevents a division by zero when the height is 0 or all depths are equal;
  // equal depths all become 0.5.
  const float m = std::max(kPointTolerance, e);
  for (float& v : depths) v = (v - (high + low) / 2) * 0.75f / m + 0.5f;
  return static_cast<int>(depths.size());
}

int counterDepthShades(EngineContext* workspace, std::vector<uint8_t>& codes, std::vector<float>& shades) {
  std::vector<int> numbers;
  // Numbers and depths are used as parallel lists: the code at an index belongs to the shade at
  // the same index.
  usedCounterChannels(workspace, numbers, shades);
  codes.assign(numbers.begin(), numbers.end());  // channel numbers in use lie in 0..90
  return counterDepthShades(workspace, shades);
}

// The first path item decides for the whole loop; a loop without one gives 0.
int loopDepthCode(const Item* loop) {
  for (; loop; loop = loop->next)
    if (isPathItem(loop)) return loop->subtype;
  return 0;
}

float depthShadeFactor(const std::vector<uint8_t>& codes, const std::vector<float>& shades, int code) {
  if (codes.empty() || shades.size() < codes.size()) return 0.0f;
  // An unknown code falls back to the first entry, and of duplicate codes the last one wins. A
  // shade of 0.5 gives the factor 0.3.
  size_t entry = 0;
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == code) entry = i;
  return shades[entry] * kShadeScale;
}

namespace {

// The class-9 layers of the workspace's root that the part (or the view)
// asks for.
std::vector<ItemTreeNode*> counterLayers(EngineContext* workspace, EngineView* view, const PlotContext* plot,
                                         const Transform2D& placement, int part) {
  std::vector<int16_t> partNumbers;
  if (part >= 1) partItemNumbers(workspace, part, &partNumbers);
  std::vector<ItemTreeNode*> layers;
  forEachEntry(workspace->root, [&](const SectionEntry& entry) {
    ItemTreeNode* layer = entry.section;
    const int16_t number = entry.number();
    if (!layer || !layer->record || number < kFirstLayerNumber || number > kLastLayerNumber ||
        layer->record->sectionClass != kCounterLayerClass)
      return;
    // A negative part takes the layers shown in the view, without a box test. Part 0 takes all
    // counter layers that meet the clip box, and a part from 1 upwards only those among its own
    // item numbers.
    if (part < 0) {
      if (isItemNumberShown(view, number)) layers.push_back(layer);
      return;
    }
    if (part >= 1 && std::find(partNumbers.begin(), partNumbers.end(), number) == partNumbers.end()) return;
    BoundingBox placed;
    transformBox(placement, layer->box, &placed);
    if (!boxIsVoid(placed) && overlaps(placed, plot->clipBox)) layers.push_back(layer);
  });
  return layers;
}

bool counterPlateShown(EngineContext* workspace) {
  float type = 0.0f;
  const bool defined =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "CNTP.TYPE", type) == 1;
  clearStatus(engineStatus());
  // The value is cut to a whole number first, so 0.5 counts as 0 and shows no plate.
  return defined && static_cast<int>(type) > 0;
}

// The designs placed on the shown layer "L1" of a sheet layout, each shaded
// under its placement with its section's class as part.
int shadePlacedDesigns(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                       StyleSet* styles) {
  if (!isNamedSectionShown(workspace, view, "L1")) return 0;
  ItemTreeNode* main = lookupSection(workspace, workspace->root, "L1");
  clearStatus(engineStatus());
  int drawn = 0;
  forEachEntry(main, [&](const SectionEntry& entry) {
    const ItemTreeNode* node = entry.section;
    const int16_t number = entry.number();
    if (!node || node->kind != kExternalNode || !node->record || !node->record->ref || number < kFirstItemNumber ||
        number > kLastItemNumber)
      return;
    const SectionRef& ref = *node->record->ref;
    // A reference back to this same workspace is skipped, since following it would recurse without
    // end.
    if (!ref.workspace || ref.workspace == workspace) return;
    Transform2D combined;
    // The design's own placement is combined with the sheet's, so its shading lands where the
    // design sits on the sheet.
    composeTransform(ref.placement, placement, combined);
    drawn += drawCounterDepthShading(ref.workspace, view, plot, combined, node->record->sectionClass, styles);
  });
  return drawn;
}

}  // namespace

int drawCounterDepthShading(EngineContext* workspace, EngineView* view, PlotContext* plot,
                            const Transform2D& placement, int part, StyleSet* styles) {
  if (!workspace || !workspace->root || !view || !plot) return 0;
  // Handled before the plate test, so a sheet's own CNTP.TYPE is not consulted; each placed design
  // is tested in its own call.
  if (workspace->mode == 3) return shadePlacedDesigns(workspace, view, plot, placement, styles);
  if (!counterPlateShown(workspace)) return 0;
  const std::vector<ItemTreeNode*> layers = counterLayers(workspace, view, plot, placement, part);
  if (layers.empty()) return 0;
  std::vector<uint8_t> codes;
  std::vector<float> shades;
  if (counterDepthShades(workspace, codes, shades) == 0) return 0;
  // The early returns all come before the filter is set up, so the single reset at the end is
  // enough.
  ItemFilter filter;
  initRangeFilter(kChannelClasses, kChannelLineTypes, &filter);
  const pal::COLORREF channelColour = lineTypeScreenColour(styles, kChannelType, true);
  const pal::COLORREF otherColour = lineTypeScreenColour(styles, kOtherChannelType, true);
  // The screen colour of line type 1 sets the direction: if it is black, channels are lightened
  // towards white, otherwise darkened towards black.
  const bool darker = lineTypeScreenColour(styles, 1, true) != 0;
  int drawn = 0;
  for (ItemTreeNode* layer : layers) {
    Item* items = collectDesignPaths(workspace, layer, -1, &filter, identityTransform());
    LoopSearch search;
    findLoops(7, kLoopPointTolerance, &items, &search);
    // Frees whatever the loop search left in the list; the loops found are freed separately once
    // drawn.
    freeItemList(&items);
    freeItemList(&search.gapLines);
    for (const Loop* loop = search.loops; loop; loop = loop->next) {
      if (!loop->items) continue;
      ItemListPtr cut = clipAreaToBox(placement, plot->clipBox, loop->items);
      if (!cut || !listHasLine(cut.get())) continue;
      const float factor = depthShadeFactor(codes, shades, loopDepthCode(loop->items));
      // The loop's first item picks the base colour: type 110 has its own, all others share that
      // of type 100.
      const pal::COLORREF base = loop->items->typeCode == kOtherChannelType ? otherColour : channelColour;
      const pal::COLORREF colour = shadeColour(base, factor, darker);
      // The count runs across all layers, so only the very first loop drawn is filled twice.
      for (int k = drawn == 0 ? 2 : 1; k > 0; --k) fillOutlinesInColour(view, plot, cut.get(), colour);
      ++drawn;
    }
    freeLoopList(&search.loops);
  }
  resetItemFilter(&filter);
  clearStatus(engineStatus());
  return drawn;
}

pal::COLORREF shadeColour(pal::COLORREF base, float factor, bool darker) {
  pal::COLORREF out = 0;
  // Handles the three colour bytes one by one and leaves the top byte 0.
  for (int shift = 0; shift <= 16; shift += 8) {
    const float c = static_cast<float>((base >> shift) & 0xFF);
    // With factor 0.3 a byte of 200 becomes 60 when darkening, and 255 - 55 * 0.3 = 238.5, cut to
    // 238, when lightening.
    const float shaded = darker ? c * factor : 255.0f - (255.0f - c) * factor;
    // The limit is needed because shades, and so the factor, can lie outside 0..1; without it a
    // byte could spill into its neighbours.
    const int value = std::clamp(static_cast<int>(shaded), 0, 255);
    out |= static_cast<pal::COLORREF>(value) << shift;
  }
  return out;
}

}  // namespace engine
