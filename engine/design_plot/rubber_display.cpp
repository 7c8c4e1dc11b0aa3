/*
 * Shows ejection rubber in two passes over the same section tree, one filling pieces with colour
 * and one writing their group numbers. Both find the area's section, have the rubber numbering
 * brought up to date, and then go down through type sections to pieces, reading type and group out
 * of the section names. In the fill pass a piece's items are cut at bridges, chained into loops,
 * clipped to the plot and filled, while FillRun carries the counters from piece to piece. Sheet
 * outlines and connector lines are drawn as ordinary items, which makes the next fill a double
 * one.
 */
#include "engine/design_plot/rubber_display.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/plot_overlays.h"
#include "engine/diemaking/rubber_numbering.h"
#include "engine/dimensions/text_fit.h"
#include "engine/drawing/bridge_cuts.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/layers/layout_parts.h"
#include "engine/plot/plot_context.h"
#include "engine/plot/text_measure.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kTolerance = kPointTolerance;
constexpr int16_t kSeparatorLineType = 99;
constexpr int16_t kConnectorLineType = 221;
constexpr int32_t kSheetPen = 1;
constexpr int32_t kLabelPen = 1;
constexpr int kLastTypeSearched = 999;

// COLORREF keeps red in the lowest byte, so the first entry, 0x0000FF, is red and not blue.
// rubberGroupColour relies on there being fifteen entries.
constexpr pal::COLORREF kGroupColours[15] = {0x0000FF, 0x0064FF, 0x00FF7F, 0x008C00, 0x7FDC00,
                                             0xC8C800, 0xFF7F00, 0x7F0000, 0x00007F, 0x6464FF,
                                             0x00FF00, 0x00DCDC, 0x7F7F7F, 0x7F7FFF, 0x00AAFF};

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The area's section: the root's "RUBBER", "RLAYOUT" or "RCOVER".
ItemTreeNode* areaSection(EngineContext* workspace, int area) {
  // Any area code other than 1 and 2 ends up at the cover section.
  const char* name = area == kRubberArea ? "RUBBER" : area == kRubberLayoutArea ? "RLAYOUT" : "RCOVER";
  ItemTreeNode* section = workspace && workspace->root ? lookupSection(workspace, workspace->root, name) : nullptr;
  clearStatus(engineStatus());
  return section;
}

// The type a child of the area section stands for: its rubber type number
// (the cover: 0), or -1 when the child is no type section of the area.
int typeOfChild(const std::string& name, int area) {
  // The prefix test alone is not enough, since the number must convert too: "RT12" gives 12,
  // "S2RT5" gives 5 for a layout, and "RTX" gives -1. Callers skip negative results.
  int sheet = 0, type = -1;
  if (area == kRubberArea) return startsWith(name, "RT") && std::sscanf(name.c_str(), "RT%d", &type) == 1 ? type : -1;
  if (area == kRubberLayoutArea)
    return startsWith(name, "S") && std::sscanf(name.c_str(), "S%dRT%d", &sheet, &type) == 2 ? type : -1;
  return startsWith(name, "COVER") ? 0 : -1;
}

// The group number of a piece named "R<m>N<k>"; 0 when it has none.
int groupOf(const std::string& name) {
  // "R3N7" gives 7. "R3" converts one number instead of two and gives 0, as does "R3N0", so 0 can
  // stand for "no group" everywhere.
  int m = 0, k = 0;
  return std::sscanf(name.c_str(), "R%dN%d", &m, &k) == 2 && k > 0 ? k : 0;
}

// An item that is neither a line nor a Bezier yields a default point, so hasGap then compares
// against that point and not against real geometry.
Point2D startOf(const Item& item) {
  if (const LineItem* l = asLine(&item)) return l->geometry.start;
  return asBezier(&item) ? asBezier(&item)->start : Point2D{};
}
Point2D endOf(const Item& item) {
  if (const LineItem* l = asLine(&item)) return l->geometry.end;
  return asBezier(&item) ? asBezier(&item)->end : Point2D{};
}

// A piece has a gap when it holds a separator or two neighbours (the last
// followed by the first) do not meet.
bool hasGap(const Item* items) {
  // A single item is its own neighbour: a full circle whose end meets its start has no gap, a lone
  // open line has one. An empty list has none.
  for (const Item* i = items; i; i = i->next) {
    if (i->typeCode == kSeparatorLineType) return true;
    const Item* next = i->next ? i->next : items;
    if (pointDistance(endOf(*i), startOf(*next)) > kTolerance) return true;
  }
  return false;
}

// Takes out the connector pairs: two straight lines of the connector type,
// one after the other, each the other's reverse.
Item* takeOutConnectorPairs(Item** items) {
  // The list is split in two with the order kept in both: the remaining items go back through the
  // argument, the pairs are returned, and the caller owns both lists. A pair leads back to the
  // point it left from, so the items before and after it still meet once it is gone.
  Item* connectors = nullptr;
  Item* kept = nullptr;
  Item* list = *items;
  *items = nullptr;
  while (list) {
    Item* item = list;
    list = list->next;
    // The item is cut loose before it is appended; otherwise it would carry the rest of the list
    // along.
    item->next = nullptr;
    const LineItem* a = asLine(item);
    const LineItem* b = list ? asLine(list) : nullptr;
    // For example (0,0)-(5,0) followed directly by (5,0)-(0,0) is a pair. A connector without its
    // reverse right behind it stays with the kept items.
    if (a && b && a->typeCode == kConnectorLineType && b->typeCode == kConnectorLineType &&
        a->geometry.radius <= 0.0f && b->geometry.radius <= 0.0f &&
        pointDistance(a->geometry.start, b->geometry.end) <= kTolerance &&
        pointDistance(a->geometry.end, b->geometry.start) <= kTolerance) {
      Item* second = list;
      list = list->next;
      second->next = nullptr;
      appendItem(&connectors, item);
      appendItem(&connectors, second);
      continue;
    }
    appendItem(&kept, item);
  }
  *items = kept;
  return connectors;
}

// The loops of a piece with gaps: separators dropped, every item an outline
// of line type 14, the runs joined into loops and each outer loop merged
// with the holes after it.
std::vector<ItemListPtr> pieceLoops(Item* items, bool gap) {
  // Takes over the items in both branches, so the caller must not use or free its list afterwards.
  // A piece without gaps is already one closed outline and is passed on whole, with its line types
  // unchanged.
  std::vector<ItemListPtr> loops;
  if (!gap) {
    loops.emplace_back(items);
    return loops;
  }
  deleteLinesOfType(kSeparatorLineType, &items);
  setListType(items, 14);
  Loop* found = nullptr;
  chainsToLoops(true, true, &items, &found);
  freeItemList(&items);
  mergeFollowingLoops(found);
  // Ownership of the items moves to the returned pointers; clearing the loop's own pointer keeps
  // freeLoopList from releasing them a second time.
  for (Loop* loop = found; loop; loop = loop->next) {
    loops.emplace_back(loop->items);
    loop->items = nullptr;
  }
  freeLoopList(&found);
  return loops;
}

// State shared by the fills of one fillRubberPieces call. Placement and options are held by
// reference, so a run must not outlive that call.
struct FillRun {
  EngineContext* workspace;
  EngineView* view;
  PlotContext* plot;
  const Transform2D& placement;
  const RubberDisplayOptions& options;
  int counter = 0;  // fills since the start or the last item drawn
  int fills = 0;
};

// Works on placed copies, so the source items keep their drawing coordinates. The counter goes
// back to 0 even for an empty list, and the next fill is therefore doubled.
void drawAsItems(FillRun& run, const Item* items) {
  for (const Item* i = items; i; i = i->next) {
    Item* copy = copyItem(i);
    if (!copy) continue;
    transformItem(run.placement, copy);
    if (drawItemByKind(run.workspace, run.view, run.plot, ClipRecord{}, true, copy, kSheetPen, nullptr) != 0)
      freeItem(&copy);
  }
  run.counter = 0;
}

// Fills one piece, or one part of a piece under the piece's name. The items are fetched unplaced;
// the placement comes in when the loops are clipped and when connectors are drawn.
void fillRubberPiece(FillRun& run, const std::string& pieceName, ItemTreeNode* section, pal::COLORREF colour) {
  Item* items = rubberPieceItems(run.workspace, section, identityTransform());
  if (!items) return;
  // Whether the piece is one closed outline is decided before its bridges
  // (the separators) are cut out of the copy, so that they show as gaps.
  const bool gap = hasGap(items);
  // Connectors leave the list before the loops are built, so they cannot become part of an
  // outline; they are drawn after the fill instead.
  ItemListPtr connectors(takeOutConnectorPairs(&items));
  explodeBridgesOfList(0.0f, &items);
  const int group = groupOf(pieceName);
  pal::COLORREF fill = colour;
  // The highlight is tested first and so wins over colouring by group. Pieces without a group
  // number keep the type colour in either case.
  if (group > 0 && run.workspace && group == run.workspace->highlightedRubber)
    fill = kRubberHighlightColour;
  else if (group > 0 && run.options.colourByGroup)
    fill = rubberGroupColour(group);
  for (ItemListPtr& loop : pieceLoops(items, gap)) {
    ItemListPtr area = clipAreaToBox(run.placement, run.plot->clipBox, loop.get());
    // A loop entirely outside the clip box leaves nothing to fill and does not count.
    if (!area || !listHasLine(area.get())) continue;
    // With connectors the counter is reset after each loop: two visible loops then take four fill
    // calls but add 2 to the answer. Without connectors, the second loop is filled once.
    for (int k = run.counter == 0 ? 2 : 1; k > 0; --k) fillOutlinesInColour(run.view, run.plot, area.get(), fill);
    ++run.counter;
    ++run.fills;
    if (connectors) drawAsItems(run, connectors.get());
  }
}

// Touching edges count as overlap. The void test covers the first box only, so the piece's box
// goes first and the view second.
bool overlaps(const BoundingBox& a, const BoundingBox& b) {
  return !boxIsVoid(a) && a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

}  // namespace

RubberDisplayOptions& rubberDisplayOptions() {
  static RubberDisplayOptions options;
  return options;
}

// Group 1 takes entry 0 and group 16 comes round to entry 0 again. The added 15000 keeps the index
// from going negative for a group of 0, which gets the last entry.
pal::COLORREF rubberGroupColour(int group) { return kGroupColours[(group - 1 + 15 * 1000) % 15]; }

pal::COLORREF rubberTypeColour(EngineContext* workspace, int area, int type) {
  float value = 0.0f;
  if (area == kRubberCoverArea) {
    for (int n = 1; n <= kLastTypeSearched; ++n) {
      float profile = 0.0f;
      // The search ends at the first type number without a profile, so a cover type numbered after
      // a hole in the sequence is not found. The first type of profile 3 decides.
      if (!readRubberNumber(workspace, "RUBT.R%d.PROFIL", n, profile)) break;
      if (static_cast<int>(profile) != 3) continue;
      // A cover type without a colour of its own keeps the cover's grey.
      return readRubberNumber(workspace, "RUBT.R%d.COLOR", n, value) ? static_cast<pal::COLORREF>(value)
                                                                 : kRubberCoverDefaultColour;
    }
    return kRubberCoverDefaultColour;
  }
  // The variable is a float, which holds 24-bit colour values exactly.
  return readRubberNumber(workspace, "RUBT.R%d.COLOR", type, value) ? static_cast<pal::COLORREF>(value)
                                                                : kRubberDefaultColour;
}

int fillRubberPieces(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                     const RubberDisplayOptions& options, int area) {
  ItemTreeNode* section = plot ? areaSection(workspace, area) : nullptr;
  if (!section) return 0;
  // Must come before piece names are read, because groupOf takes the group number from the name.
  ensureRubberNumbering(workspace);
  BoundingBox viewBox;
  // The clip box is brought back into drawing coordinates once, so piece boxes can be compared
  // without transforming each of them.
  inverseTransformBox(placement, plot->clipBox, &viewBox);
  FillRun run{workspace, view, plot, placement, options};
  for (ItemTreeNode* typeSection : childSections(section)) {
    const int type = typeOfChild(rubberSectionName(typeSection), area);
    if (type < 0) continue;
    const pal::COLORREF colour = rubberTypeColour(workspace, area, type);
    for (ItemTreeNode* piece : childSections(typeSection)) {
      if (!overlaps(piece->box, viewBox)) continue;
      const std::string name = rubberSectionName(piece);
      if (startsWith(name, "SHEET")) {
        ItemListPtr outline(rubberPieceItems(workspace, piece, identityTransform()));
        drawAsItems(run, outline.get());
        continue;
      }
      // A piece may keep its geometry in sub-sections. These are filled under the piece's own
      // name, so all parts share its group colour.
      const std::vector<ItemTreeNode*> parts = childSections(piece);
      if (parts.empty()) {
        fillRubberPiece(run, name, piece, colour);
      } else {
        for (ItemTreeNode* part : parts) fillRubberPiece(run, name, part, colour);
      }
    }
  }
  clearStatus(engineStatus());
  return run.fills;
}

int labelRubberPieces(EngineContext* workspace, EngineView* view, PlotContext* plot, const Transform2D& placement,
                      const RubberDisplayOptions& options, int area) {
  if (!plot || !workspace || !workspace->root) return 0;
  // The cover's pieces lie directly under "COVER", so that section is looked up itself and serves
  // below as the single type section.
  ItemTreeNode* section = area == kRubberCoverArea ? lookupSection(workspace, workspace->root, "RCOVER:COVER")
                                                   : areaSection(workspace, area);
  clearStatus(engineStatus());
  if (!section) return 0;
  ensureRubberNumbering(workspace);
  // The default size of 48 gives a height of 12.192 at scale 1.
  const float h = options.labelSize * 0.254f * transformScale(placement);
  int fontNumber = 0;
  const FontMetrics* font = options.italicLabels ? currentItalicFontMetrics(workspace, fontNumber)
                                                 : currentFontMetrics(workspace, fontNumber);
  std::vector<ItemTreeNode*> typeSections;
  if (area == kRubberCoverArea) {
    typeSections.push_back(section);
  } else {
    for (ItemTreeNode* child : childSections(section))
      if (typeOfChild(rubberSectionName(child), area) >= 0) typeSections.push_back(child);
  }
  int written = 0;
  for (ItemTreeNode* typeSection : typeSections) {
    for (ItemTreeNode* piece : childSections(typeSection)) {
      const std::string name = rubberSectionName(piece);
      const int group = groupOf(name);
      // Sheet outlines and unnumbered pieces get no label, and a void box has no middle to write
      // at.
      if (startsWith(name, "SHEET") || group <= 0 || boxIsVoid(piece->box)) continue;
      BoundingBox placed;
      transformBox(placement, piece->box, &placed);
      if (!overlaps(placed, plot->clipBox)) continue;
      const std::string text = std::to_string(group);
      float width = 0.0f, height = 0.0f;
      measureText(font, 0.0f, text, h, width, height);
      // Centred both ways on the middle of the piece.
      const Point2D at{(placed.xmin + placed.xmax) / 2 - width / 2, (placed.ymin + placed.ymax) / 2 - h / 2};
      drawPlotText(view, plot, text, at, PlotTextStyle{h, 0.0f, 0.0f}, kLabelPen);
      ++written;
    }
  }
  clearStatus(engineStatus());
  return written;
}

}  // namespace engine
