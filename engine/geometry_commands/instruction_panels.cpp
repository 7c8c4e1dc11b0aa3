#include "engine/geometry_commands/instruction_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/trace_at_point.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/loops.h"
#include "engine/plot/text_measure.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kCrossNumber = 500;
constexpr float kMarkTextHeight = 10.0f;
constexpr int16_t kFillMarginMode = 10;
constexpr int16_t kStyledWindowMarginMode = 7;

std::string nameOf(const ItemTreeNode* section) {
  if (!section || !section->record) return {};
  std::string name(section->record->name.data(), section->record->name.size());
  const size_t end = name.find_first_of(std::string(" \0", 2));
  if (end != std::string::npos) name.resize(end);
  return name;
}

// The entry number of a child section in its parent.
int16_t numberOfChild(ItemTreeNode* parent, const ItemTreeNode* child) {
  int16_t found = 0;
  forEachEntry(parent, [&](const SectionEntry& e) {
    if (e.section == child) found = e.number();
  });
  return found;
}

void emptySection(ItemTreeNode* section) {
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = itemNumberAtOrAfter(section, 1))
    deleteItemByNumber(section, static_cast<int16_t>(n));
}

bool sectionIsEmpty(ItemTreeNode* section) {
  return !section || itemNumberAtOrAfter(section, 1) >= kNoItemNumber;
}

void setSectionName(ItemTreeNode* section, const std::string& name) {
  if (!section || !section->record) return;
  section->record->name.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), section->record->name.size()), section->record->name.begin());
}

// The panel the reference names: an item-list entry of one section and its
// first item number, looked up from the root.
ItemTreeNode* sectionAt(ItemTreeNode* section, int16_t number) {
  const SectionEntry entry = findEntry(section, number);
  return entry.section && entry.section->kind == kSectionNode ? entry.section : nullptr;
}

}  // namespace

ItemTreeNode* panelFromReference(EngineGlobals& g, const SectionCursor& root, int numberEntry, int textEntry) {
  SectionCursor cursor;
  copySectionCursor(root, &cursor);
  if (textEntry >= 0) {
    const std::string path(textAt(g, textEntry));
    if (!path.empty()) {
      resolveSectionPath(path.data(), static_cast<int>(path.size()), root, &cursor);
      // A path that names nothing names no panel.
      if (!g.statusCode.isBlank()) {
        g.statusCode.clear();
        return nullptr;
      }
    }
  }
  const float value = numberAt(g, numberEntry);
  if (!(value > 0.0f) || value * 100.0f > 30000.0f) return nullptr;
  return sectionAt(cursor.section, static_cast<int16_t>(value * 100.0f + 0.1f));
}

ItemTreeNode* findChildSectionByName(ItemTreeNode* section, std::string_view nameStart) {
  ItemTreeNode* found = nullptr;
  if (!section) return nullptr;
  forEachEntry(section, [&](const SectionEntry& e) {
    if (found || !e.section || e.section->kind != kSectionNode) return;
    if (nameOf(e.section).rfind(nameStart, 0) == 0) found = e.section;
  });
  return found;
}

int panelNumberOf(ItemTreeNode* panel) {
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  if (!window) return 0;
  const std::string name = nameOf(window);
  return name.size() > 5 ? std::atoi(name.c_str() + 5) : 1;
}

BoundingBox sectionLineBox(ItemTreeNode* section) {
  BoundingBox box;
  bool any = false;
  if (section)
    forEachItemBelow(section, [&](const Item* item) {
      if (!isLineKind(item->kind)) return;
      for (Point2D p : {pathStart(*item), pathEnd(*item)}) {
        if (!any) box = {p.x, p.x, p.y, p.y};
        box.xmin = std::min(box.xmin, p.x), box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y), box.ymax = std::max(box.ymax, p.y);
        any = true;
      }
    });
  return box;
}

void redrawPanelWindow(EngineContext* workspace, ItemTreeNode* panel, const BoundingBox& box, bool visible,
                       int style, int colour, float width) {
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  if (!window) return;
  emptySection(window);
  Item* outline = boxToItemList(box, visible ? kVisibleWindowType : kHiddenWindowType);
  insertNumberedItems(workspace, &outline, window, 30000);
  freeItemList(&outline);
  if (sectionIsEmpty(findChildSectionByName(panel, "GEOM")) && visible) {
    const float w = box.xmax - box.xmin;
    const Point2D centre{0.5f * (box.xmin + box.xmax), 0.5f * (box.ymin + box.ymax)};
    const int number = panelNumberOf(panel);
    std::string text = "Panel";
    if (number > 0) text += " " + std::to_string(number);
    int fontNumber = 0;
    const FontMetrics* font = currentFontMetrics(workspace, fontNumber);
    const float measured = font ? textWidthInFont(*font, 0.0f, text, kMarkTextHeight) : 0.0f;
    const float height = measured > 0.0f ? kMarkTextHeight * 0.2f * w / measured : kMarkTextHeight;
    TextItem* label = newItemOf<TextItem>();
    label->typeCode = static_cast<int16_t>(fontNumber);
    label->justification = 4;
    label->placement.size = height;
    label->placement.position = centre;
    packStdString(text, &label->text);
    Item* mark = label;
    const float reach = 0.05f * w;
    appendItemChain(makeLine({centre.x - reach, centre.y}, {centre.x + reach, centre.y}), &mark);
    appendItemChain(makeLine({centre.x, centre.y - reach}, {centre.x, centre.y + reach}), &mark);
    for (Item* at = mark->next; at; at = at->next) at->typeCode = kPanelCrossType;
    ItemTreeNode* node = nullptr;
    buildItemTreeIn(workspace, &mark, 0, &node);
    if (node) {
      ItemTreeNode* cross = defineSection(node, "CROSS", kCrossNumber, window);
      if (cross && cross->record) cross->record->sectionClass = kEmptyPanelCrossClass;
    }
  }
  if (window->record && style != 0) {
    const bool styled = style == 2;
    window->record->sectionClass = styled ? static_cast<int16_t>(1000 + colour) : 0;
    window->record->marginMode = styled ? kStyledWindowMarginMode : 0;
    window->record->margin = styled ? width : 0.0f;
  }
}

void setPanelNumber(EngineContext* workspace, ItemTreeNode* panel, int number) {
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  if (!window) return;
  std::string name = "WSIZE" + std::to_string(number);
  if (name.size() > 10) name.resize(10);
  setSectionName(window, name);
  const Item* first = nullptr;
  const int n = itemNumberAtOrAfter(window, 1);
  if (n < kNoItemNumber) first = findItem(window, static_cast<int16_t>(n));
  const bool visible = !(first && first->typeCode == kHiddenWindowType);
  redrawPanelWindow(workspace, panel, sectionLineBox(window), visible, 0, 0, 0.0f);
  noteElementChanged(workspace, panel, numberOfChild(panel, window));
}

void panelSeqCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  float first = 1.0f;
  if (optionGivenBySpelling(g, "FILENUM")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("FILENUM"));
    if (slot.numberCount > 0) first = numberAt(g, slot.firstNumber);
  }
  if (!optionPresent(g, kLeadingArgument)) return;
  // Each reference is a section path and an item number, from the root.
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  for (int i = 0; i < slot.numberCount; ++i) {
    ItemTreeNode* panel = panelFromReference(g, root, slot.firstNumber + i, i < slot.textCount ? slot.firstText + i : -1);
    if (!g.statusCode.isBlank()) return;
    if (panel) setPanelNumber(workspace, panel, static_cast<int>(first) + i);
  }
}

void fillPanelCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (!optionPresent(g, kLeadingArgument) || parameterSlot(g, kLeadingArgument).numberCount < 2) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  Point2D point{};
  if (!getLengthValue(g, slot.firstNumber, unit, point.x) || !getLengthValue(g, slot.firstNumber + 1, unit, point.y))
    return;
  int colour = 0;
  if (optionGivenBySpelling(g, "CMYK")) {
    colour = defineColourParam(workspace);
    if (!g.statusCode.isBlank()) return;
  }
  Item* loop = traceLoopAtPoint(workspace, call.view->targetCursor.section, point, nullptr);
  if (!loop) {
    g.statusCode.set(status::UINPTH);
    return;
  }
  const int16_t fillClass = static_cast<int16_t>(colour % 1000 + 1000);
  ItemTreeNode* section = storeNewItem("FP", false, loop, fillClass, true);
  if (!section) return;
  // The stored group is the one holding the loop's first item; its record
  // takes the fill mode.
  forEachEntry(section, [&](const SectionEntry& e) {
    if (e.section && e.section->record && e.section->record->sectionClass == fillClass &&
        nameOf(e.section).rfind("FP", 0) == 0)
      e.section->record->marginMode = kFillMarginMode;
  });
}

}  // namespace engine
