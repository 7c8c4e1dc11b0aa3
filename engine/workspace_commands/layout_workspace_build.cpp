/*
 * Turns a layout part of a canvas into a layout workspace and looks up the files of such a
 * workspace. buildLayoutFromPart draws the sheet, then walks the placements: makePartLayoutDesign
 * extracts a part into a design workspace when the part first appears, and the placements become
 * external sections of "L1" that refer to these designs. The contents are also recorded in "LAY."
 * variables, where slot n, "LAY.FIL<n>.", describes the nth distinct part. LAY.N1UPS holds the
 * number of slots, and getLayoutFileName and findLayoutFile depend on it.
 */
#include "engine/workspace_commands/layout_workspace_build.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/drawing/colour_table.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layouts/manufacturing_sections.h"
#include "engine/layouts/outline_clearance.h"
#include "engine/layouts/press_limits.h"
#include "engine/workspace/sheet_layers.h"
#include "engine/layouts/sheet_settings.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/workspace/layout_files.h"
#include "engine/workspace/design_extraction.h"
#include "engine/workspace_commands/empty_parts.h"
#include "engine/layers/part_names.h"
#include "engine/layers/parts_table.h"
#include "engine/context/workspace_services.h"
#include "engine/workspace/quiet_variables.h"

namespace engine {
namespace {

constexpr int16_t kSheetEdgeType = 98;
constexpr int16_t kUsableType = 97;
constexpr int16_t kReferenceEntry = 200;
constexpr size_t kMaxPlacements = 300;
constexpr float kMarginSlack = kPointTolerance;
constexpr int kLayoutKind = 3;
constexpr int kLayoutKindOther = 6;

VariableWorkspace* vars(EngineContext* w) { return &w->variables.store; }

std::string readText(EngineContext* w, const std::string& name) {
  std::string value;
  if (getStringVariableStd(vars(w), engineStatus().statusCode, name, value) != 1) value.clear();
  engineStatus().statusCode.clear();
  return value;
}

Item* rectangleLines(float x0, float y0, float x1, float y1, int16_t lineType) {
  Item* list = nullptr;
  appendLine(x0, y0, x1, y0, &list);
  appendLine(x1, y0, x1, y1, &list);
  appendLine(x1, y1, x0, y1, &list);
  appendLine(x0, y1, x0, y0, &list);
  for (Item* item = list; item; item = item->next) item->typeCode = lineType;
  return list;
}

// The root's section of that name emptied, or made one whole number above
// the root's last entry.
ItemTreeNode* emptiedRootSection(EngineContext* target, const char* name) {
  if (ItemTreeNode* section = lookupChildSection(target, target->root, name)) {
    clearItemNode(section);
    resetBox(&section->box);
    refreshNodePath(section);
    return section;
  }
  const int last = lastItemNumber(target->root);
  insertSectionAt(target->root, newNamedSectionNode(name), name, static_cast<int16_t>((last > 0 ? last : 0) + 100));
  return lookupChildSection(target, target->root, name);
}

// Takes over the lines: the list is freed here once the tree is built from it. When no tree comes
// out, an empty section is defined instead, so the name can be looked up all the same.
void defineLinesSection(EngineContext* target, ItemTreeNode* parent, const char* name, int16_t number, Item* lines) {
  ItemTreeNode* tree = nullptr;
  buildItemTreeIn(target, &lines, 0, &tree);
  freeItemList(&lines);
  if (!tree) tree = newNamedSectionNode(name);
  (void)defineSection(tree, name, number, parent);
}

constexpr int kConstructionEntryLimit = 90;  // the construction axes at 0.10 and 0.20 stay
constexpr int kLastMovedEntry = 28999;

std::string slotName(int slot, const char* field) { return "LAY.FIL" + std::to_string(slot) + "." + field; }

// Unlike readText, this and writeSlotNumber leave the status as it is; the caller clears it after
// the last write.
void writeSlotText(VariableWorkspace* store, const std::string& name, const std::string& value) {
  defineVariable(store, engineStatus().statusCode, name);
  setStringVariable(store, engineStatus().statusCode, name, value);
}

void writeSlotNumber(VariableWorkspace* store, const std::string& name, float value) {
  defineVariable(store, engineStatus().statusCode, name);
  setNumberVariable(store, engineStatus().statusCode, name, value);
}

void defineFileGroup(VariableWorkspace* store, int slot) {
  defineVariable(store, engineStatus().statusCode, "LAY.");
  defineVariable(store, engineStatus().statusCode, "LAY.FIL" + std::to_string(slot) + ".");
  engineStatus().statusCode.clear();
}

}  // namespace

// The order is variables, names, extraction, shift, board, then registration in the layout. The
// refusals precede newWorkspace, so a null result leaves nothing to free. The design joins the
// layout's chain of workspaces with the layout as its parent, and the pointer returned refers to
// that chained workspace. buildLayoutFromPart passes the negated corner of the part's box as
// offsets, so that the design starts at 0,0.
EngineContext* makePartLayoutDesign(EngineContext* canvas, int part, EngineContext* layout,
                                    const PartFileNamePattern* naming, int slot, float offsetX, float offsetY) {
  if (!canvas || !layout || part < 1 || slot < 1) return nullptr;
  const int live = liveIndexOfPart(canvas, part);
  if (live < 1) return nullptr;
  EngineContext* design = newWorkspace(*canvas->services);
  VariableWorkspace* from = &canvas->variables.store;
  VariableWorkspace* to = &design->variables.store;
  for (const char* name : {"SIDE", "GRAIN"}) {
    float value = 0.0f;
    if (getNumberVariable(from, engineStatus().statusCode, name, value) == 1)
      (void)setNumberVariable(to, engineStatus().statusCode, name, value);
    engineStatus().statusCode.clear();
  }
  std::string units;
  if (getStringVariableStd(from, engineStatus().statusCode, "UNI$", units) == 1)
    (void)setStringVariable(to, engineStatus().statusCode, "UNI$", units);
  engineStatus().statusCode.clear();
  design->unitFactor = canvas->unitFactor;

  std::string name, file;
  BoardRecord board;
  (void)getPartNames(canvas, part, name, &board, nullptr);
  const bool hasFile = getPartFileName(canvas, part, true, file) && !file.empty();
  engineStatus().statusCode.clear();
  // A part without a file name of its own gets one from the naming pattern, or a plain one when
  // there is no pattern: part 7 becomes "Part7.xrq".
  if (!hasFile) {
    if (!naming) file = "Part" + std::to_string(part) + ".xrq";
    else buildPartFileName(canvas, part, *naming, file);
  }
  setWorkspaceFileName(design, file.c_str());
  const std::string title = design->fileTitle;
  design->filePath = file;

  extractPartWorkspace(canvas, live, design);
  // Path and title are set again so that they hold whatever extractPartWorkspace left in them.
  design->filePath = file;
  design->fileTitle = title;
  if (design->root && (offsetX != 0.0f || offsetY != 0.0f)) {
    std::vector<ItemTreeNode*> sections;
    // Sections are collected before they are moved, so the tree is not changed during the walk.
    // Entries 0.91 to 289.99 qualify.
    forEachEntry(design->root, [&](const SectionEntry& entry) {
      const int number = entry.number();
      if (number > kConstructionEntryLimit && number <= kLastMovedEntry && entry.section) sections.push_back(entry.section);
    });
    for (ItemTreeNode* section : sections) translateSection(section, offsetX, offsetY);
  }
  setPartBoard(design, nullptr, 0, board);
  engineStatus().statusCode.clear();

  VariableWorkspace* store = &layout->variables.store;
  defineFileGroup(store, slot);
  writeSlotText(store, slotName(slot, "NAME$"), title);
  writeSlotText(store, slotName(slot, "ONAME$"), title);
  design->parentWorkspace = layout;
  appendWorkspaceToChain(design, &layout->nextWorkspace);
  writeSlotNumber(store, slotName(slot, "IPART"), static_cast<float>(part));
  writeSlotText(store, slotName(slot, "PARTN$"), name);
  engineStatus().statusCode.clear();
  return design;
}

// The refusals come before the layout mode is set. Problems found later do not stop the build:
// they are kept as flags, and one of them is reported at the end.
int buildLayoutFromPart(EngineContext* canvas, int part, EngineContext* target) {
  if (!canvas || !target || !target->root || canvas == target) return kLayoutNotBuilt;
  target->unitFactor = canvas->unitFactor;
  PressLimits limits;
  const bool pressValid = readPressSheetLimits(target, &limits);
  ItemTreeNode* section = findPartSection(canvas, part);
  if (!section) return kLayoutNotBuilt;
  ItemTreeNode* layout = lookupChildSection(canvas, section, "LAYOUT");
  ItemTreeNode* edge = lookupChildSection(canvas, section, "EDGE");
  if (!layout && !edge) return kLayoutNotBuilt;
  target->mode = kLayoutKind;

  SheetSettings sheet;
  getPartSheet(canvas, part, &sheet);
  Point2D origin{0.0f, 0.0f};
  // The sheet's lower left corner on the canvas, subtracted from the placements later because the
  // new sheet starts at 0,0.
  if (edge && !boxIsVoid(edge->box)) origin = {edge->box.xmin, edge->box.ymin};
  std::vector<ItemTreeNode*> placements;
  bool keepSpacing = false;
  if (layout) {
    placements = listPlacementSections(layout, false, kMaxPlacements);
    for (ItemTreeNode* placement : placements) {
      ItemTreeNode* mark = lookupChildSection(canvas, placement, "F");
      if (!mark) continue;
      InkPercent inks;
      // One placement with such a mark is enough to skip tightenLayout for the whole layout. The
      // remainder picks the colour from the class: 2045 means colour 45.
      if (getCmykColour(canvas, mark->record->sectionClass % 1000, inks, engineStatus().statusCode) &&
          inks.yellow < 0.1 && inks.black >= 30.0)
        keepSpacing = true;
      engineStatus().statusCode.clear();
    }
  }
  const bool tooLarge = pressValid && (sheet.width > limits.maxWidth + kMarginSlack ||
                                       sheet.height > limits.maxHeight + kMarginSlack);

  // The variables hold the sizes divided by the unit factor, while the geometry below uses them
  // undivided: with a factor of 25.4 a width of 508 is stored as 20. A factor of 0 or less counts
  // as 1, which avoids dividing by zero.
  const float unit = target->unitFactor > 0.0f ? target->unitFactor : 1.0f;
  writeWorkspaceNumber(target, "LAY.SHT1.SIZEX", sheet.width / unit);
  writeWorkspaceNumber(target, "LAY.SHT1.SIZEY", sheet.height / unit);
  writeWorkspaceNumber(target, "LAY.SHT1.LEFT", sheet.left / unit);
  writeWorkspaceNumber(target, "LAY.SHT1.RIGHT", sheet.right / unit);
  writeWorkspaceNumber(target, "LAY.SHT1.TOP", sheet.top / unit);
  writeWorkspaceNumber(target, "LAY.SHT1.BOTTOM", sheet.bottom / unit);
  ItemTreeNode* sheetSection = emptiedRootSection(target, "SHEET");
  if (sheetSection) {
    defineLinesSection(target, sheetSection, "EDGE", 100,
                       rectangleLines(0.0f, 0.0f, sheet.width, sheet.height, kSheetEdgeType));
    // The margins come off each side: a width of 1000 with left 10 and right 15 leaves x from 10
    // to 985.
    defineLinesSection(target, sheetSection, "USABLE", 200,
                       rectangleLines(sheet.left, sheet.bottom, sheet.width - sheet.right, sheet.height - sheet.top,
                                      kUsableType));
    refreshNodePath(sheetSection);
  }
  ItemTreeNode* main = emptiedRootSection(target, "L1");

  // One layout file per distinct placed part, in order of first appearance.
  std::map<int, EngineContext*> designs;
  std::vector<int> order;
  std::map<int, int> counts;
  int position = 0;
  for (ItemTreeNode* placement : placements) {
    // Counted before the skips below, so the names N1, N2 ... follow the place in the canvas
    // layout and may have gaps.
    ++position;
    const int placed = placementPartNumber(placement);
    if (placed < 1 || !main) continue;
    if (!designs.count(placed)) {
      const BoundingBox box = partBox(canvas, placed);
      const Point2D corner = boxIsVoid(box) ? Point2D{0.0f, 0.0f} : Point2D{box.xmin, box.ymin};
      // The slot is the place the part is about to take in order. A failed extraction adds nothing
      // to order, so the slot stays free and a later placement of the same part tries again.
      EngineContext* design = makePartLayoutDesign(canvas, placed, target, nullptr,
                                                   static_cast<int>(order.size()) + 1, -corner.x, -corner.y);
      if (!design) continue;
      designs[placed] = design;
      order.push_back(placed);
    }
    ++counts[placed];
    EngineContext* design = designs[placed];
    // The design file starts at the part box's corner: the placement puts
    // it back there, then takes the sheet's corner as its origin.
    Transform2D t = identityTransform();
    ItemTreeNode* reference = findSectionNode(placement, kReferenceEntry);
    if (reference && reference->kind == kExternalNode && reference->record && reference->record->ref) {
      const BoundingBox box = partBox(canvas, placed);
      Transform2D back = identityTransform();
      if (!boxIsVoid(box)) {
        back.ox = box.xmin;
        back.oy = box.ymin;
      }
      // With shifts only, a part box corner at (50, 20), a reference placed at (100, 40) and a
      // sheet origin at (30, 10) give a final offset of (120, 50).
      composeTransform(back, reference->record->ref->placement, t);
    }
    t.ox -= origin.x;
    t.oy -= origin.y;
    char name[16];
    std::snprintf(name, sizeof name, "N%-9d", position);
    name[10] = '\0';
    (void)defineSection(newNamedSectionNode(name), name, placement->firstNumber, main);
    ItemTreeNode* node = findSectionNode(main, placement->firstNumber);
    if (!node || !node->record) continue;
    node->record->sectionClass = 0;
    SectionRef* ref = newSectionRef();
    ref->workspace = design;
    ref->placement = t;
    ++design->useCount;
    node->record->ref = ref;
    node->kind = kExternalNode;
    if (design->root) transformBox(t, design->root->box, &node->box);
    refreshNodePath(node);
  }
  if (main) refreshNodePath(main);
  // Placed parts 5, 7, 5 give N1UPS 2, with a count of 2 in slot 1 and 1 in slot 2. Slot i + 1
  // matches order[i] because the loop above handed out slots from the size of order.
  writeWorkspaceNumber(target, "LAY.N1UPS", static_cast<float>(order.size()));
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string group = "LAY.FIL" + std::to_string(i + 1) + ".";
    writeWorkspaceNumber(target, group + "NG1", static_cast<float>(counts[order[i]]));
    writeWorkspaceNumber(target, group + "NS1", static_cast<float>(counts[order[i]]));
  }
  writeWorkspaceText(target, "LAY.CANV$", canvas->fileTitle);
  const bool layersCopied = copyPartLayersToSheet(target, canvas, nullptr, part) == 1;

  copyDbRecordNames(vars(canvas), vars(target), engineStatus().statusCode, 0, 1);
  engineStatus().statusCode.clear();
  BoardRecord board;
  (void)getPartBoard(canvas, part, &board);
  setPartBoard(target, nullptr, 0, board);
  engineStatus().statusCode.clear();
  // The record's own description wins; the numbered one is read only when that is empty, and the
  // result is written even if both are.
  std::string description = readText(canvas, "DBREC.DESC$");
  if (description.empty()) description = readText(canvas, "DB" + std::to_string(part) + ".DESC$");
  writeWorkspaceText(target, "DBREC.DESC$", description);

  if (!keepSpacing && main) tightenLayout(canvas, part, target, main);

  bool tooClose = false;
  // A void box is skipped because an empty layer has no distance to measure. The right and top
  // margins are what remains of the sheet beyond the box: a width of 1000 with xmax at 992 leaves
  // 8, which is compared with the limit less the slack.
  if (pressValid && main && !boxIsVoid(main->box) && readPressSheetLimits(target, &limits)) {
    const BoundingBox& b = main->box;
    tooClose = b.xmin < limits.left - kMarginSlack || sheet.width - b.xmax < limits.right - kMarginSlack ||
               sheet.height - b.ymax < limits.top - kMarginSlack || b.ymin < limits.bottom - kMarginSlack;
  }
  // One outcome is returned: copied layers hide both a sheet that is too large and a margin that
  // is too narrow, and a sheet that is too large hides the margin.
  if (layersCopied) return kLayoutLayersCopied;
  if (tooLarge) return kLayoutSheetTooLarge;
  if (tooClose) return kLayoutTooCloseToEdge;
  return kLayoutBuilt;
}

// Gives 1 with a name; 0 when there are no files, i is out of range or the slot has no name; and
// -1 when the mode is not a layout's or the count cannot be read. A stored count below zero is
// passed on as it is.
int getLayoutFileName(EngineContext* layout, int i, std::string& name) {
  name.clear();
  if (!layout || (layout->mode != kLayoutKind && layout->mode != kLayoutKindOther)) return -1;
  float count = 0.0f;
  if (getNumberVariable(vars(layout), engineStatus().statusCode, "LAY.N1UPS", count) != 1) {
    engineStatus().statusCode.clear();
    return -1;
  }
  const int files = static_cast<int>(count);
  if (files <= 0) return files;
  if (i < 1 || i > files) return 0;
  std::string text;
  if (getStringVariableStd(vars(layout), engineStatus().statusCode, "LAY.FIL" + std::to_string(i) + ".NAME$",
                           text) != 1) {
    engineStatus().statusCode.clear();
    return 0;
  }
  // Keeps what follows the last separator, so "C:\jobs\box.xrq" gives "box.xrq".
  const size_t cut = text.find_last_of("\\/:");
  name = cut == std::string::npos ? text : text.substr(cut + 1);
  return 1;
}

// The comparison ignores case and works on names without a directory, so a name passed with one
// matches nothing. 0 means not found; with duplicates the lowest slot wins.
int findLayoutFile(EngineContext* layout, const std::string& name) {
  if (!layout || name.empty()) return 0;
  std::string found;
  if (layout->mode != kLayoutKind && layout->mode != kLayoutKindOther) return 0;
  float count = 0.0f;
  if (getNumberVariable(vars(layout), engineStatus().statusCode, "LAY.N1UPS", count) != 1) {
    engineStatus().statusCode.clear();
    return 0;
  }
  const auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
  };
  for (int i = 1; i <= static_cast<int>(count); ++i)
    if (getLayoutFileName(layout, i, found) > 0 && same(found, name)) return i;
  return 0;
}

}  // namespace engine
