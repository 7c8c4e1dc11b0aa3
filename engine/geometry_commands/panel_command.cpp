/*
 * Makes print areas for panels and stores them as nested groups in the drawing. panelCommand reads
 * the options and gathers panels from a selection, from LOOp numbers or from points.
 * layoutPrintAreas then insets their outlines and adds labels and arrows, and the command files
 * the results under a new "PA" group. Item lists are owned by raw pointer: a pointer handed to the
 * tree is set to null, so that the freePrintAreas call at the end releases just what is left.
 */
#include "engine/geometry_commands/panel_command.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/panel_finder.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/geometry_commands/print_areas.h"
#include "engine/kernel/class_offsets.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kTextLayerField = 4;
constexpr int16_t kDefaultFontCode = 20;

// Cuts are the lines of generic type 1 (the cutting bevels among them).
bool isCuttingLine(int16_t lineType) {
  return baseLineType(lineType) == 1;
}

bool allStraight(const Item* loop) {
  for (const Item* item = loop; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line || !isStraight(line->geometry)) return false;
  }
  // An empty loop does not count as straight, so offsetOutlineEdges gives up on it.
  return loop != nullptr;
}

// The loop shrunk by the area over length and smaller steps of it; the first
// that comes out.
Item* fallbackInset(const Item* loop) {
  const float length = listLength(loop);
  // Area over length is half the inner radius of a square: side 10 gives 100 / 40 = 2.5. Up to
  // five distances are tried, here 2.5, 1.5, 0.9, 0.54 and 0.324, stopping early once one is no
  // greater than the tolerance. A loop of zero length gives no inset.
  float a = length > 0.0f ? float(std::fabs(listSignedArea(loop))) / length : 0.0f;
  for (int k = 0; k < 5 && a > kPointTolerance; ++k, a *= 0.6f)
    if (Item* inset = offsetOutlineCopy(loop, -a)) return inset;
  return nullptr;
}

// Rotates the loop to start at the vertex lying furthest against the
// direction (cos, sin) of angle + 45 degrees.
void startAtExtremeVertex(float angle, Item** loop) {
  // For angle 0 the direction points up and to the right, so the smallest dot product belongs to
  // the lower left corner; a turned panel gets the matching corner as seen along its text.
  const Point2D dir{std::cos(angle + std::numbers::pi_v<float> / 4),
                    std::sin(angle + std::numbers::pi_v<float> / 4)};
  Item* best = nullptr;
  float bestDot = 0.0f;
  for (Item* item = *loop; item; item = item->next) {
    if (!isLineKind(item->kind)) continue;
    const Point2D p = pathStart(*item);
    const float dot = engine::dot(p, dir);
    // The margin makes near ties keep the earlier vertex, so rounding does not decide the start.
    if (!best || dot < bestDot - 1e-6f) {
      best = item;
      bestDot = dot;
    }
  }
  if (best && best != *loop) rotateListStart(best, loop);
}

TextItem* makeLabel(const std::string& text, float height, float angle, Point2D at, int16_t font) {
  TextItem* t = newItemOf<TextItem>();
  t->typeCode = font;
  t->justification = 4;  // centred on its position
  t->placement.size = height;
  t->placement.angle = angle;
  t->placement.position = at;
  packStdString(text, &t->text);
  return t;
}

// A new section node holding the items, named and numbered in the parent.
ItemTreeNode* addGroup(EngineContext* workspace, ItemTreeNode* parent, const char* name, int16_t number,
                       int16_t sectionClass, Item* items) {
  ItemTreeNode* node = nullptr;
  if (items) buildItemTreeIn(workspace, &items, 0, &node);
  // Without items, or when no node was built, an empty section is made, so the group can be filled
  // by later calls.
  if (!node) node = newNamedSectionNode("");
  ItemTreeNode* group = defineSection(node, name, number, parent);
  // The result may be null when the section could not be defined; callers test it before they add
  // anything below it.
  if (group && group->record) group->record->sectionClass = sectionClass;
  return group;
}

// The section just stored whose first item is the placeholder.
ItemTreeNode* storedGroupHolding(ItemTreeNode* parent, const Item* placeholder) {
  // The group is recognised by the address of the item at number 100, not by its name, so other
  // groups with the same name are not mistaken for it.
  for (int n = itemNumberAtOrAfter(parent, 1); n < kNoItemNumber; n = nextItemNumber(parent, n)) {
    const SectionEntry entry = findEntry(parent, static_cast<int16_t>(n));
    if (entry.section && entry.section->kind == kSectionNode && findItem(entry.section, 100) == placeholder)
      return entry.section;
  }
  return nullptr;
}

}  // namespace

void freePrintAreas(std::vector<PrintArea>& areas) {
  for (PrintArea& a : areas) {
    freeItemList(&a.outline);
    for (Item* item :
         {static_cast<Item*>(a.first), static_cast<Item*>(a.second), static_cast<Item*>(a.arrow)}) {
      // freeItemList wants the address of an Item pointer, which the more specific fields cannot
      // give, so a local one is passed. clear() then drops the stale pointers.
      Item* list = item;
      freeItemList(&list);
    }
  }
  areas.clear();
}

// Gives back a new list owned by the caller, and null just for a null panel or when copying fails.
// The panel itself is not changed, since the work is done on a copy.
Item* printAreaOutline(const Item* panel, float cutDistance, float otherDistance) {
  if (!panel) return nullptr;
  // Corners are squared for the larger of the two distances, so they suit both insets.
  const float h = std::max(std::fabs(cutDistance), std::fabs(otherDistance));
  Item* work = copyItemList(panel);
  squareSmallCorners(h, &work);
  // Should squaring leave nothing, the plain copy is used instead.
  if (!work) work = copyItemList(panel);
  Item* outline = offsetOutlineCopy(work, -cutDistance);
  if (!outline) {
    // The wanted distance does not fit into the panel, so a smaller inset derived from its size is
    // taken.
    outline = fallbackInset(work);
  } else {
    bool hasCut = false;
    for (const Item* item = work; item; item = item->next) hasCut = hasCut || isCuttingLine(item->typeCode);
    if (hasCut) {
      // The inset runs along the panel's edges with their line types: the
      // edges that are not cuts are marked to move on to their distance.
      for (Item* item = outline; item; item = item->next)
        if (LineItem* line = asLine(item)) line->pointage = isCuttingLine(line->typeCode) ? 0 : 1;
      offsetByLineClass({-cutDistance, -cutDistance, -otherDistance, -otherDistance}, &outline);
    } else {
      // Without a cut the cut distance has no edge to apply to, so the outline is made afresh with
      // the other distance.
      freeItemList(&outline);
      outline = offsetOutlineCopy(work, -otherDistance);
    }
  }
  // Last resort when no inset came out: the panel's own edge serves as the outline.
  if (!outline) outline = copyItemList(panel);
  freeItemList(&work);
  return outline;
}

bool isFourNumberLoopForm(const std::vector<float>& loop) {
  // Index 0 is the principal number. After it come groups of four numbers, the last of them
  // telling how many extra numbers follow. {1, 12, 1, 0, 2, 7, 8} has one group, 12 1 0 2, and its
  // extras 7 and 8; the position goes from 1 to 7, the size, so the form fits. A list with no
  // groups fits too.
  size_t at = 1;
  while (at < loop.size()) {
    if (at + 4 > loop.size()) return false;
    const float kind = loop[at + 1], mode = loop[at + 2], n = loop[at + 3];
    // The ranges tell the two forms apart: a value outside them means the numbers are not grouped
    // in fours. The group's first number is not tested.
    if (kind < 0.0f || kind > 5.0f || mode < 0.0f || mode > 2.0f || n < 0.0f) return false;
    at += 4 + size_t(n);
    if (at > loop.size()) return false;
  }
  return true;
}

Item* offsetOutlineEdges(const Item* loop, const std::vector<float>& d) {
  if (!allStraight(loop)) return nullptr;
  // Each edge moves inwards (left of travel) by its own distance; the new
  // corners are where neighbouring moved edges meet.
  std::vector<const LineItem*> edges;
  for (const Item* item = loop; item; item = item->next) edges.push_back(asLine(item));
  const size_t n = edges.size();
  // There must be one distance for each edge, in loop order.
  if (d.size() != n) return nullptr;
  std::vector<Point2D> base(n), dir(n);
  for (size_t i = 0; i < n; ++i) {
    const SegmentGeom& g = edges[i]->geometry;
    const float len = hypotLength(g.end - g.start);
    // An edge without length has no direction to move across.
    if (len <= 0.0f) return nullptr;
    dir[i] = {(g.end.x - g.start.x) / len, (g.end.y - g.start.y) / len};
    // (-dir.y, dir.x) is the left normal: an edge running along +x with distance 2 moves up by 2.
    base[i] = {g.start.x - dir[i].y * d[i], g.start.y + dir[i].x * d[i]};
  }
  std::vector<Point2D> corner(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t p = (i + n - 1) % n;
    const float cross = engine::cross(dir[p], dir[i]);
    // Neighbours in line with each other have no single meeting point, so the start of the moved
    // edge is used.
    if (std::fabs(cross) < 1e-6f) {
      corner[i] = base[i];
      continue;
    }
    const Point2D w = base[i] - base[p];
    // Distance along the previous edge to the meeting point. In a counterclockwise square of side
    // 10, let the bottom edge move by 2 and the left one, running down, by 3. The bases are (0,2)
    // and (3,10), w is (-3,-8), cross is 1 and t is 8, which puts the corner at (3,2).
    const float t = (engine::cross(w, dir[i])) / cross;
    corner[i] = {base[p].x + dir[p].x * t, base[p].y + dir[p].y * t};
  }
  Item* out = nullptr;
  for (size_t i = 0; i < n; ++i) {
    const Point2D a = corner[i], b = corner[(i + 1) % n];
    // An edge turned round means the panel is too small for the distances.
    if ((b.x - a.x) * dir[i].x + (b.y - a.y) * dir[i].y <= 0.0f) {
      freeItemList(&out);
      return nullptr;
    }
    LineItem* line = newItemOf<LineItem>();
    line->typeCode = edges[i]->typeCode;
    line->geometry = straightSegment(a, b);
    appendItemChain(line, &out);
  }
  // Catches results without a positive area, such as a loop that runs clockwise, for which left of
  // travel is outwards.
  if (listSignedArea(out) <= 0.0) freeItemList(&out);
  return out;
}

int layoutPrintAreas(EngineContext* workspace, const std::vector<PrintAreaPanel>& panels,
                     const PrintAreaOptions& o, std::vector<PrintArea>* areas) {
  const PrintAreaSwitches switches = readPrintAreaSwitches(workspace);
  for (size_t i = 0; i < panels.size(); ++i) {
    const PrintAreaPanel& panel = panels[i];
    const int flag = flagCodeOfKind(panel.kind, panel.side);
    // Panels without a kind, a flag code or a loop are skipped, so areas may hold fewer entries
    // than panels.
    if (panel.kind <= 0 || flag < 0 || !panel.loop) continue;
    const bool principal = int(i) == o.principal;
    const PrintAreaTexts texts = choosePrintAreaTexts(workspace, switches, panel.kind, panel.side, principal);

    // With a whole outline given, the inset is made on that and cut to the visible loop
    // afterwards, so edges hidden under another panel get no inset of their own.
    Item* outline = printAreaOutline(panel.whole ? panel.whole : panel.loop, o.cutDistance, o.otherDistance);
    // Only the face the panel shows on the folded package: the outline cut
    // to each gap-free stretch of the visible loop, the largest piece of
    // each kept; every piece is a print area.
    std::vector<Item*> pieces;
    if (panel.whole) {
      Item* visible = copyItemList(panel.loop);
      splitAtPinches(&visible);
      for (Item* stretch : splitClosedRuns(visible)) {
        Item* piece = combineOutlines(outline, stretch, 0);
        // One stretch gives at most one area; smaller pieces of the cut are dropped.
        keepLargestOutline(&piece);
        if (piece) pieces.push_back(piece);
        freeItemList(&stretch);
      }
      freeItemList(&outline);
    } else if (outline) {
      pieces.push_back(outline);
    }
    for (Item* piece : pieces) {
      PrintArea area;
      area.flagCode = flag;
      area.principalMarker = texts.marker > 0;
      Point2D at;
      // Where no interior point is found the label goes to the outline's first point. This is
      // settled before the list is rotated to its new start.
      if (!interiorPointOfList(piece, &at)) at = pathStart(*piece);
      startAtExtremeVertex(panel.angle, &piece);
      setListAttributes(piece, texts.marker > 0 ? 1 : 0, printAreaLineType(flag), static_cast<uint8_t>(flag));
      area.outline = piece;
      area.first = makeLabel(texts.first, o.firstHeight, panel.angle, at, o.firstFont);
      if (texts.hasSecond) {
        area.second = makeLabel(texts.second, o.secondHeight, panel.angle, at, o.secondFont);
        // Both texts are made at the same point and then set apart from each other.
        stackTexts(*area.first, *area.second);
      }
      // The arrow is placed from the first text, so it has to come after any stacking. Kinds other
      // than 1 and 2 get none.
      if (o.arrows && (panel.kind == 1 || panel.kind == 2))
        area.arrow = makeUpArrow(*area.first, o.headSize, o.headType, o.thickness);
      areas->push_back(area);
    }
  }
  return 1;
}

void panelCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  // Labels need a height; the distances default to none.
  if (!optionGivenBySpelling(g, "SIZe")) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  PrintAreaOptions o;
  // Returns false when reading a value failed. An option or number that was not given is a success
  // and leaves out at its default, which the order of the calls below relies on.
  auto length = [&](const char* option, int k, float& out) {
    if (!optionGivenBySpelling(g, option)) return true;
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber(option));
    return slot.numberCount <= k || getLengthValue(g, slot.firstNumber + k, unit, out);
  };
  if (!length("OFFset", 0, o.cutDistance)) return;
  // The first OFFset number serves both distances until a second one replaces it: "2" gives 2 and
  // 2, "2 5" gives 2 for cuts and 5 for the other edges.
  o.otherDistance = o.cutDistance;
  if (!length("OFFset", 1, o.otherDistance)) return;
  if (!length("SIZe", 0, o.firstHeight)) return;
  // The second text is as high as the first unless SIZETWO says otherwise.
  o.secondHeight = o.firstHeight;
  if (!length("SIZETWO", 0, o.secondHeight)) return;
  if (!length("HEADSIZE", 0, o.headSize)) return;
  if (!length("SWIDth", 0, o.thickness)) return;
  if (optionGivenBySpelling(g, "HEADTYPE")) {
    o.arrows = true;
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("HEADTYPE"));
    if (slot.numberCount > 0) o.headType = static_cast<int16_t>(std::lround(numberAt(g, slot.firstNumber)));
  }
  o.firstFont = o.secondFont = kDefaultFontCode;

  std::vector<PrintAreaPanel> panels;
  std::vector<Item*> loops;
  OverlapPanels overlaps;
  ItemListEntry* selection = nullptr;
  std::vector<std::pair<ItemTreeNode*, int16_t>> selected;
  if (optionGivenBySpelling(g, "SELection")) {
    selection = getItemListParam(g, optionKeywordNumber("SELection"), 0, call.view->targetCursor);
    if (!g.statusCode.isBlank()) {
      releaseItemList(&selection);
      return;
    }
    std::vector<const Item*> items;
    for (ItemListEntry* e = selection; e; e = e->next)
      for (NumberRange* r = e->ranges; r; r = r->next)
        for (int n = itemNumberAtOrAfter(e->cursor.section, r->first); n < kNoItemNumber && n <= r->last;
             n = nextItemNumber(e->cursor.section, n)) {
          const SectionEntry entry = findEntry(e->cursor.section, static_cast<int16_t>(n));
          // Sub-sections within the range are passed over; their contents are not selected through
          // them.
          if (entry.section && entry.section->kind == kSectionNode) continue;
          const Item* item = findItem(e->cursor.section, static_cast<int16_t>(n));
          // Ranges may overlap, so an item is taken once. Its section and number are kept
          // alongside, for the deletion after the layout.
          if (item && std::find(items.begin(), items.end(), item) == items.end()) {
            items.push_back(item);
            selected.emplace_back(e->cursor.section, static_cast<int16_t>(n));
          }
        }
    collectClosedSelectionLoops(workspace, items, &loops);
    // Selected loops have no folded cover, so whole is null, and they take kind 1, side -1 and
    // angle 0.
    for (Item* loop : loops) panels.push_back({loop, nullptr, 1, -1, 0.0f});
  } else if (optionGivenBySpelling(g, "LOOp")) {
    // Panels and the panels folding over them: the visible face of each
    // group's main panel, the first LOOp number naming the principal one.
    OverlapNumbers numbers;
    if (!readOverlapNumbers(g, unit, &numbers)) return;
    ItemFilterPtr filter = newItemFilter();
    makeRuleFilterKeepingItems(filter.get());
    OverlapRequest request;
    request.workspace = workspace;
    request.filter = filter.get();
    request.panelForm = true;
    if (optionGivenBySpelling(g, "ITEMREF")) {
      std::string text;
      getTextParamAsString(g, optionKeywordNumber("ITEMREF"), text);
      if (const int part = partNumberOfPath(text); part > 0) request.part = part;
    }
    // The number list decides its own format: one that does not divide into groups of four is read
    // in the old form.
    request.oldFormat = !isFourNumberLoopForm(numbers.loop);
    request.principal = numbers.loop.empty() ? -1 : static_cast<int>(numbers.loop[0]);
    findOverlapPanels(request, numbers, &overlaps);
    if (!g.statusCode.isBlank()) return;
    for (size_t k = 0; k < overlaps.loops.size(); ++k)
      panels.push_back({overlaps.loops[k], overlaps.copies[k], overlaps.kinds[k], overlaps.sides[k],
                        overlaps.angles[k]});
    o.principal = overlaps.principalIndex;
  } else if (optionPresent(g, kLeadingArgument)) {
    const ParameterSlot& points = parameterSlot(g, kLeadingArgument);
    const ParameterSlot* orient =
        optionGivenBySpelling(g, "ORIent") ? &parameterSlot(g, optionKeywordNumber("ORIent")) : nullptr;
    // Two numbers make one point; an odd one left at the end is ignored.
    for (int k = 0; k + 1 < points.numberCount; k += 2) {
      Point2D p;
      if (!getLengthValue(g, points.firstNumber + k, unit, p.x) ||
          !getLengthValue(g, points.firstNumber + k + 1, unit, p.y))
        break;
      Item* loop = tracePanelAtPoint(workspace, call.view->targetCursor.section, p, nullptr);
      if (!loop) {
        g.statusCode.set(status::UINPTH);
        break;
      }
      // The loop is turned counterclockwise so that its inside lies to the left of travel.
      orientCounterclockwise(&loop);
      loops.push_back(loop);
      PrintAreaPanel panel{loop, nullptr, 1, -1, 0.0f};
      const int i = k / 2;
      // ORIent holds a pair for each point, an angle in degrees and a side: point 0 reads numbers
      // 0 and 1, point 1 reads 2 and 3. A point without a full pair keeps angle 0 and side -1.
      if (orient && orient->numberCount > 2 * i + 1) {
        panel.angle = numberAt(g, orient->firstNumber + 2 * i) * std::numbers::pi_v<float> / 180.0f;
        panel.side = static_cast<int>(std::lround(numberAt(g, orient->firstNumber + 2 * i + 1)));
      }
      panels.push_back(panel);
    }
    // The panel at the first point is the principal one.
    o.principal = 0;
  }
  auto releaseAll = [&] {
    for (Item*& l : loops) freeItemList(&l);
    releaseItemList(&selection);
  };
  // A failure on one point ends the command, even if earlier points gave panels.
  if (!g.statusCode.isBlank() || panels.empty()) {
    releaseAll();
    return;
  }

  std::vector<PrintArea> areas;
  layoutPrintAreas(workspace, panels, o, &areas);
  // Returns before the deletion below, so a layout without result leaves the selected lines in
  // place.
  if (areas.empty()) {
    releaseAll();
    return;
  }
  // The lines the selected outlines were drawn with give way to the areas.
  for (const auto& [section, number] : selected) deleteItemByNumber(section, number);

  // storeNewItem needs an item to create the "PA" group around. This line serves for that, lets
  // the group be found by its address, and is deleted once the group is known.
  LineItem* placeholder = newItemOf<LineItem>();
  placeholder->geometry = straightSegment(pathStart(*areas[0].outline), pathEnd(*areas[0].outline));
  ItemTreeNode* parent = storeNewItem("PA", false, placeholder, 0, true);
  ItemTreeNode* pa = parent ? storedGroupHolding(parent, placeholder) : nullptr;
  if (!pa) {
    freePrintAreas(areas);
    releaseAll();
    return;
  }
  deleteItemByNumber(pa, 100);
  const int16_t textClass = 1000;
  for (size_t k = 0; k < areas.size(); ++k) {
    PrintArea& a = areas[k];
    char name[16];
    std::snprintf(name, sizeof name, "P%d", int(k + 1));
    // Areas are numbered 100, 200 and so on, as P1, P2. Within one, the outline group stands at
    // 100, the texts at 200 and the arrow at 300.
    ItemTreeNode* p =
        addGroup(workspace, pa, name, static_cast<int16_t>((k + 1) * 100), kPrintAreaClass, nullptr);
    // The area's items stay in its fields here and are freed at the end.
    if (!p) continue;
    const std::array<char, 10> layer = layerGroupName(a.principalMarker ? 1 : 0);
    // The layer name is padded with blanks; the part before the first one is used.
    const std::string layerName(layer.data(), std::find(layer.begin(), layer.end(), ' ') - layer.begin());
    // Replaces the marker and flag that layoutPrintAreas put on the outline; by now they are
    // expressed in the names of the layer and text groups.
    setListAttributes(a.outline, 0, printAreaLineType(a.flagCode), 0);
    addGroup(workspace, p, layerName.c_str(), 100, 0, a.outline);
    // The tree has the outline now; without the null it would be freed a second time below.
    a.outline = nullptr;
    Item* texts = a.first;
    // Linked into one list, so both texts land in the same group.
    if (a.second) texts->next = a.second;
    a.first = a.second = nullptr;
    std::snprintf(name, sizeof name, "T%d", a.flagCode);
    addGroup(workspace, p, name, 200, textClass, texts);
    if (a.arrow) {
      ItemTreeNode* holder = addGroup(workspace, p, "A", 300, 0, nullptr);
      if (holder) addGroup(workspace, holder, "A", 100, textClass, a.arrow);
      a.arrow = nullptr;
    }
  }
  freePrintAreas(areas);
  releaseAll();
}

}  // namespace engine
