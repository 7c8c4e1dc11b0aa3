/*
 * Changes existing print areas in place: line distances, names, texts and arrow. The command
 * gathers the selected areas first and then, for each one, reads the present state back from
 * section names and items, lays the given options over it and rebuilds only the parts concerned.
 * The layer group's name holds the marker and horizontal state, and the text section's name holds
 * the flag code, so both are read before they are rewritten. Distances are measured between the
 * outline in the layer group and the panel traced around it, before the outline is replaced.
 */
#include "engine/item_commands/panel_update_command.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/panel_command.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/geometry_commands/print_areas.h"
#include "engine/item_commands/command_selection.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kMatchTolerance = kPointTolerance;

const ParameterSlot& slotOf(const EngineGlobals& g, const char* spelling) {
  return parameterSlot(g, optionKeywordNumber(spelling));
}

// Splits panel edges into two classes. Measuring and moving both use this test, so an edge is
// compared with the distance of the class it was measured in.
bool isCuttingLine(int16_t lineType) {
  return lineType == 1 || lineType == 268 || lineType == 270;
}

// Null when the number holds an item, nothing, or a node that is not a section.
ItemTreeNode* sectionAt(ItemTreeNode* parent, int16_t number) {
  const SectionEntry entry = findEntry(parent, number);
  return entry.section && entry.section->kind == kSectionNode && entry.section->firstNumber == number
             ? entry.section
             : (entry.section && entry.section->kind == kSectionNode ? entry.section : nullptr);
}

// The child sections of a section, in number order.
std::vector<ItemTreeNode*> childSections(ItemTreeNode* parent) {
  std::vector<ItemTreeNode*> out;
  for (int n = itemNumberAtOrAfter(parent, 1); n < kNoItemNumber; n = nextItemNumber(parent, n)) {
    const SectionEntry entry = findEntry(parent, static_cast<int16_t>(n));
    // Sections without a record are left out, which lets callers read the name of a returned
    // section without checking.
    if (entry.section && entry.section->kind == kSectionNode && entry.section->record)
      out.push_back(entry.section);
  }
  return out;
}

// The layer group "L" .. "L5" of a print area.
ItemTreeNode* layerGroupOf(ItemTreeNode* printArea) {
  for (ItemTreeNode* child : childSections(printArea)) {
    const auto& name = child->record->name;
    // The blank in third place keeps longer names out: "L3" passes, "L12" does not.
    if (name[0] == 'L' && (name[1] == ' ' || (name[1] >= '1' && name[1] <= '5')) && name[2] == ' ')
      return child;
  }
  return nullptr;
}

ItemTreeNode* namedChild(ItemTreeNode* parent, char first) {
  for (ItemTreeNode* child : childSections(parent))
    if (child->record->name[0] == first) return child;
  return nullptr;
}

// Copies of the lines of a section in number order.
Item* linesOf(ItemTreeNode* section) {
  Item* out = nullptr;
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    const Item* item = findItem(section, static_cast<int16_t>(n));
    if (item && isLineKind(item->kind)) {
      // The copy brings along whatever follows the item in its chain; that tail is freed so that
      // each line is added once. The caller owns the finished list.
      Item* copy = copyItemList(item);
      freeItemList(&copy->next);
      appendItemChain(copy, &out);
    }
  }
  return out;
}

// These are the section's own items, not copies, so the pointers are dead once the section has
// been emptied.
std::vector<TextItem*> textsOf(ItemTreeNode* section) {
  std::vector<TextItem*> out;
  if (!section) return out;
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    Item* item = findItem(section, static_cast<int16_t>(n));
    if (item && item->kind == ItemKind::Text) out.push_back(static_cast<TextItem*>(item));
  }
  return out;
}

// Empties a section of its items, keeping the section.
void emptySection(ItemTreeNode* section) {
  // The numbers are gathered before deleting, so the walk never steps through a section that is
  // changing under it.
  std::vector<int16_t> numbers;
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n))
    numbers.push_back(static_cast<int16_t>(n));
  for (int16_t n : numbers) deleteItemByNumber(section, n);
}

// Text beyond ten characters is cut and shorter text is padded with blanks, so nothing of the old
// name remains.
void setName(ItemTreeNode* section, const std::string& text) {
  section->record->name.fill(' ');
  std::copy_n(text.begin(), std::min<size_t>(text.size(), 10), section->record->name.begin());
}

// Reads the second character of the name: "T7" gives 7. A missing section or a character that is
// no digit gives 0.
int flagCodeOf(ItemTreeNode* textSection) {
  if (!textSection) return 0;
  const auto& name = textSection->record->name;
  return name[1] >= '0' && name[1] <= '9' ? name[1] - '0' : 0;
}

// The panel a print area's outline lies in: traced around an interior point
// of the outline among the design section's own lines, print areas left out.
Item* panelOfPrintArea(EngineContext* workspace, ItemTreeNode* designSection, const Item* outline) {
  Point2D inside;
  if (!outline || !interiorPointOfList(outline, &inside)) return nullptr;
  // The panel is found among the design's own lines, print areas left out.
  Item* design = linesOf(designSection);
  // Walks by the address of each link, so the first line can be dropped like any other. The
  // dropped line's next is cleared, or freeing it would take the rest of the list too.
  for (Item** at = &design; *at;) {
    if ((*at)->typeCode == kCopyAreaType || (*at)->typeCode == kCopyFreeType) {
      Item* drop = *at;
      *at = drop->next;
      drop->next = nullptr;
      freeItemList(&drop);
    } else {
      at = &(*at)->next;
    }
  }
  // The lines pass to the tree, which is freed once the trace is done. The returned panel is a
  // list of its own that the caller must free.
  ItemTreeNode* tree = nullptr;
  if (design) buildItemTreeIn(workspace, &design, 0, &tree);
  Item* panel = tree ? tracePanelAtPoint(workspace, tree, inside, nullptr) : nullptr;
  freeItemTree(&tree);
  return panel;
}

}  // namespace

// Takes the middle of each outline line, finds the panel edge across from it and enters the
// distance weighted by the line's length, so long edges count for more than short ones. Edges
// across from cutting lines and from other lines go into separate histograms. Returns false
// without a layer group or a panel.
bool measurePrintAreaOffsets(EngineContext* workspace, ItemTreeNode* designSection, ItemTreeNode* printArea,
                             float* cutDistance, float* otherDistance) {
  ItemTreeNode* layer = layerGroupOf(printArea);
  if (!layer) return false;
  Item* outline = linesOf(layer);
  Item* panel = panelOfPrintArea(workspace, designSection, outline);
  if (!panel) {
    freeItemList(&outline);
    return false;
  }
  DistanceHistogram cut, other;
  for (const Item* item = outline; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    Point2D middle;
    pointAtDistanceOnSegment(line->geometry, line->geometry.length * 0.5f, middle);
    float d = 0.0f;
    const Item* across = nearestCrossItem(*line, middle, panel, &d);
    if (!across) continue;
    (isCuttingLine(across->typeCode) ? cut : other).add(d, line->geometry.length);
  }
  const bool found = decidePrintAreaOffsets(cut, other, cutDistance, otherDistance);
  freeItemList(&outline);
  freeItemList(&panel);
  return found;
}

// Applies the options to one area after another. A length that cannot be read ends the loop, and
// areas handled before it keep their changes.
void panelUpdateCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  // Colours and fonts of print areas are kept by the colour and font tables,
  // which this command does not reach in this edition.
  if (optionGivenBySpelling(g, "CMYK") || optionGivenBySpelling(g, "FONt") || optionGivenBySpelling(g, "FONTTWO")) {
    g.statusCode.set(status::UICSYS);
    return;
  }
  ItemListEntry* list = nullptr;
  if (!leadingItemList(g, call.view->targetCursor, &list) || !list) {
    releaseItemList(&list);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  // An option with too few numbers counts as success and leaves the output as it was, so callers
  // preset it with the present value. Only a number that cannot be converted gives false.
  auto length = [&](const char* option, int k, float& out) {
    const ParameterSlot& slot = slotOf(g, option);
    return slot.numberCount <= k || getLengthValue(g, slot.firstNumber + k, unit, out);
  };
  // Rounds the option's first number to the nearest whole one, 1.6 giving 2; an option without a
  // number gives 0.
  auto count = [&](const char* option) {
    const ParameterSlot& slot = slotOf(g, option);
    return slot.numberCount > 0 ? int(std::lround(numberAt(g, slot.firstNumber))) : 0;
  };

  // All areas are collected before the first is edited, so the edits cannot disturb the walk over
  // the ranges. An area reached through two ranges is entered once and so updated once.
  std::vector<ItemTreeNode*> areas;
  for (ItemListEntry* e = list; e; e = e->next)
    for (NumberRange* r = e->ranges; r; r = r->next)
      for (int n = itemNumberAtOrAfter(e->cursor.section, r->first); n < kNoItemNumber && n <= r->last;
           n = nextItemNumber(e->cursor.section, n)) {
        ItemTreeNode* s = sectionAt(e->cursor.section, static_cast<int16_t>(n));
        if (s && s->record && s->record->sectionClass == kPrintAreaClass &&
            std::find(areas.begin(), areas.end(), s) == areas.end())
          areas.push_back(s);
      }

  for (ItemTreeNode* area : areas) {
    ItemTreeNode* layer = layerGroupOf(area);
    ItemTreeNode* textSection = sectionAt(area, 200);
    // Entry 200 counts as the text section only if its name begins with T; otherwise the area is
    // handled as having no texts.
    if (textSection && textSection->record->name[0] != 'T') textSection = nullptr;
    std::vector<TextItem*> texts = textsOf(textSection);
    int flag = flagCodeOf(textSection);
    const int index =
        layer ? std::max(0, layer->record->name[1] == ' ' ? 0 : layer->record->name[1] - '0') : 0;
    // Index k = m when h is the plain state, else m + 2h + 2.
    const int plain = flag > 6 ? 1 : 0;
    // Undoes that numbering. Index 3 gives marker 1 and horizontal 0, as 1 + 0 + 2 = 3; index 4
    // gives marker 0 and horizontal 1, as 0 + 2 + 2 = 4. Indexes 0 and 1 stand for the plain
    // state, which is 1 for flags above 6 and 0 for the rest.
    int marker = index <= 1 ? index : index <= 3 ? index - 2 : index - 4;
    int horizontal = index <= 1 ? plain : index <= 3 ? 0 : 1;

    // Present distances before anything moves.
    float presentCut = 0.0f, presentOther = 0.0f;
    const bool offsetGiven = optionGivenBySpelling(g, "OFFset");
    const bool measured = offsetGiven && measurePrintAreaOffsets(workspace, call.view->targetCursor.section,
                                                                 area, &presentCut, &presentOther);

    // Text properties.
    float firstHeight = texts.size() > 0 ? texts[0]->placement.size : 0.0f;
    // The text values are copied out here because the old text items are deleted before the new
    // ones are made.
    float secondHeight = texts.size() > 1 ? texts[1]->placement.size : firstHeight;
    float angle = texts.size() > 0 ? texts[0]->placement.angle : 0.0f;
    std::string first = texts.size() > 0 ? stringToStd(texts[0]->text) : std::string();
    std::string second = texts.size() > 1 ? stringToStd(texts[1]->text) : std::string();
    bool hasSecond = texts.size() > 1;
    Point2D at = texts.empty() ? Point2D{} : texts[0]->placement.position;
    // With two texts the common position is the point midway between them; both new texts start
    // from it.
    if (texts.size() > 1) at = midPoint(texts[0]->placement.position, texts[1]->placement.position);
    const int16_t font = texts.empty() ? 20 : texts[0]->typeCode;
    const int16_t font2 = texts.size() > 1 ? texts[1]->typeCode : font;
    if (optionGivenBySpelling(g, "SIZe") && !length("SIZe", 0, firstHeight)) break;
    if (optionGivenBySpelling(g, "SIZETWO") && !length("SIZETWO", 0, secondHeight)) break;
    // Given in degrees and kept in radians: 90 becomes about 1.571.
    if (optionGivenBySpelling(g, "ORIent"))
      angle = numberAt(g, slotOf(g, "ORIent").firstNumber) * std::numbers::pi_v<float> / 180;

    // Names: the layer group by marker and horizontal flag, the text section
    // by the flag code.
    const bool cp = optionGivenBySpelling(g, "CP"), wside = optionGivenBySpelling(g, "WSIDE"), horiz = optionGivenBySpelling(g, "HORizontal");
    // Both sections are needed, since the layer name depends on the flag that the text section's
    // name carries.
    if (layer && textSection) {
      // CP goes before HORizontal when both are given, and a CP other than 0 also sets horizontal
      // back to 0.
      if (cp) {
        marker = std::clamp(count("CP"), 0, 1);
        if (count("CP") != 0) horizontal = 0;
      } else if (horiz) {
        horizontal = std::clamp(count("HORizontal"), 0, 1);
      }
      // Set before the layer name is made, because layerGroupIndex takes the new flag.
      if (wside) flag = std::clamp(count("WSIDE"), 0, 8);
      if (cp || horiz) {
        const std::array<char, 10> name = layerGroupName(layerGroupIndex(marker, horizontal, flag));
        layer->record->name = name;
      }
      if (wside || cp) setName(textSection, "T" + std::to_string(flag));
    }
    if (textSection && (wside || cp)) {
      // Flags 7 and 8 have kinds of their own, the others use kind 1. Flags from 6 up have no
      // side, so flag 3 gives kind 1 and side 3, while flag 7 gives kind 3 and side -1.
      const int kind = flag == 7 ? 3 : flag == 8 ? 5 : 1;
      const int side = flag >= 6 ? -1 : flag;
      const PrintAreaSwitches switches = readPrintAreaSwitches(workspace);
      const PrintAreaTexts chosen =
          choosePrintAreaTexts(workspace, switches, kind, side, cp && count("CP") != 0);
      first = chosen.first;
      hasSecond = chosen.hasSecond;
      second = chosen.second;
      // The lines already in the layer group change type in place, so they agree with the flag
      // even when the outline is not moved.
      if (layer)
        for (int n = itemNumberAtOrAfter(layer, 1); n < kNoItemNumber; n = nextItemNumber(layer, n))
          if (Item* item = findItem(layer, static_cast<int16_t>(n)); item && isLineKind(item->kind))
            item->typeCode = printAreaLineType(flag);
    }
    // Comes after the choice above, so a text given outright wins over the chosen one. Both texts
    // are cut to 255 characters.
    if (optionGivenBySpelling(g, "TEXt")) first = std::string(textAt(g, slotOf(g, "TEXt").firstText)).substr(0, 255);
    if (optionGivenBySpelling(g, "DESC")) {
      second = std::string(textAt(g, slotOf(g, "DESC").firstText)).substr(0, 255);
      // An empty DESC removes the second text.
      hasSecond = !second.empty();
    }

    // The outline moved by the change of its distances.
    if (offsetGiven && measured && layer) {
      float newCut = presentCut, newOther = presentOther;
      if (!length("OFFset", 0, newCut)) break;
      // One OFFset serves both classes of edges unless OFFSET2 gives the other class a distance of
      // its own.
      newOther = newCut;
      if (optionGivenBySpelling(g, "OFFSET2") && !length("OFFSET2", 0, newOther)) break;
      Item* outline = linesOf(layer);
      // Only edges that keep the measured distance of their class move.
      Item* panel = panelOfPrintArea(workspace, call.view->targetCursor.section, outline);
      // Holds one entry for each outline item, in list order, with 0 for an item that stays put,
      // so the changes line up with the outline.
      std::vector<float> d;
      for (const Item* item = outline; item; item = item->next) {
        const LineItem* line = asLine(item);
        float change = 0.0f;
        if (line && panel) {
          Point2D middle;
          pointAtDistanceOnSegment(line->geometry, line->geometry.length * 0.5f, middle);
          float distance = 0.0f;
          const Item* across = nearestCrossItem(*line, middle, panel, &distance);
          const bool cutEdge = across && isCuttingLine(across->typeCode);
          const float present = cutEdge ? presentCut : presentOther;
          // The edge moves by the difference, not by the new distance: from 3 to 5 the change is
          // 2.
          if (across && std::fabs(distance - present) <= kMatchTolerance)
            change = cutEdge ? newCut - presentCut : newOther - presentOther;
        }
        d.push_back(change);
      }
      freeItemList(&panel);
      ItemListPtr moved{offsetOutlineEdges(outline, d)};
      // If moving edge by edge gives no outline but every edge has the same change, the outline is
      // offset as a whole instead.
      if (!moved && !d.empty() && std::all_of(d.begin(), d.end(), [&](float x) { return x == d[0]; }))
        moved.reset(offsetOutlineCopy(outline, -d[0]));
      freeItemList(&outline);
      if (moved) {
        const int16_t type = printAreaLineType(flag);
        setListAttributes(moved.get(), 0, type, 0);
        // The old lines go only once a new outline exists; if both attempts fail, the layer keeps
        // what it had.
        emptySection(layer);
        (void)insertNumberedItems(workspace, std::move(moved), layer, 30000);
      }
    }

    // The texts made again.
    const bool retext = optionGivenBySpelling(g, "SIZe") || optionGivenBySpelling(g, "SIZETWO") || optionGivenBySpelling(g, "TEXt") ||
                        optionGivenBySpelling(g, "DESC") || optionGivenBySpelling(g, "ORIent") || wside || cp;
    if (textSection && retext) {
      // From here on the pointers in texts are dead; the values copied above take their place.
      emptySection(textSection);
      TextItem* t1 = newItemOf<TextItem>();
      t1->typeCode = font;
      t1->justification = 4;
      t1->placement = {firstHeight, angle, 0.0f, at, 0.0f, 0.0f};
      packStdString(first, &t1->text);
      ItemListPtr items{t1};
      // A second text equal to the first is left out, so the same words do not appear twice.
      if (hasSecond && second != first) {
        TextItem* t2 = newItemOf<TextItem>();
        t2->typeCode = font2;
        t2->justification = 4;
        t2->placement = {secondHeight, angle, 0.0f, at, 0.0f, 0.0f};
        packStdString(second, &t2->text);
        // Both texts still have the same position at this point, and the pair is linked only after
        // stackTexts has worked on it.
        stackTexts(*t1, *t2);
        t1->next = t2;
      }
      (void)insertNumberedItems(workspace, std::move(items), textSection, 30000);
    }

    // The arrow.
    if (optionGivenBySpelling(g, "HEADSIZE") || optionGivenBySpelling(g, "HEADTYPE") || optionGivenBySpelling(g, "SWIDth")) {
      // The present arrow supplies the starting values, so an option that is not given keeps its
      // old setting. If the group holds several arrows, the last one counts.
      float headSize = 0.0f, thickness = 0.0f;
      int16_t headType = 0;
      ItemTreeNode* group = sectionAt(area, 300);
      ItemTreeNode* inner = group ? namedChild(group, 'A') : nullptr;
      if (inner) {
        for (int n = itemNumberAtOrAfter(inner, 1); n < kNoItemNumber; n = nextItemNumber(inner, n))
          if (const Item* a = findItem(inner, static_cast<int16_t>(n)); a && a->kind == ItemKind::Arrow) {
            const auto* arrow = static_cast<const ArrowItem*>(a);
            headSize = arrow->size, thickness = arrow->width, headType = arrow->head;
          }
      }
      if (optionGivenBySpelling(g, "HEADSIZE") && !length("HEADSIZE", 0, headSize)) break;
      if (optionGivenBySpelling(g, "SWIDth") && !length("SWIDth", 0, thickness)) break;
      if (optionGivenBySpelling(g, "HEADTYPE")) headType = static_cast<int16_t>(count("HEADTYPE"));
      // Done after the old values and the options have been read. The arrow is removed even if no
      // new one follows, so a HEADSIZE of 0 deletes it.
      if (inner) emptySection(inner);
      // The texts are looked up again because the step above may have replaced them.
      std::vector<TextItem*> now = textsOf(textSection);
      // The arrow is built from the first text, so an area without texts gets none.
      if (headSize > kPointTolerance && !now.empty()) {
        ArrowItem* arrow = makeUpArrow(*now[0], headSize, headType, thickness);
        ItemListPtr items{arrow};
        // Creates the missing levels from the outside in: group A at 300 in the area, then A at
        // 100 inside it. The inner one takes over the class of the text section.
        if (!inner) {
          if (!group) {
            ItemTreeNode* node = newNamedSectionNode("A");
            group = defineSection(node, "A", 300, area);
          }
          ItemTreeNode* node = newNamedSectionNode("A");
          inner = group ? defineSection(node, "A", 100, group) : nullptr;
          if (inner && textSection) inner->record->sectionClass = textSection->record->sectionClass;
        }
        // If the inner group could not be made, the arrow stays with items and is released with
        // it.
        if (inner) (void)insertNumberedItems(workspace, std::move(items), inner, 30000);
      }
    }
  }
  // The failures inside the loop use break and not return, so the selection list is released here
  // for them as well.
  releaseItemList(&list);
}

}  // namespace engine
