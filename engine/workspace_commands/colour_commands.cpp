/*
 * Colours graphic groups, defines ink colours, builds a filled background from the design's
 * cutting lines and sets the pen palette. The handlers entered in the command table read their
 * options from the engine globals and report failure through the status word. A group's section
 * class holds its colour and its margin mode holds its paint code. Changed groups widen one shared
 * redraw box in the plot globals; COLOR repaints it before it ends, while DESCOLOR leaves it
 * pending.
 */
#include "engine/workspace_commands/colour_commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/plot/plot_globals.h"
#include "engine/report_commands/target_section.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "engine/files/file_layer.h"
#include "engine/files/type_merge.h"
#include "engine/scan/item_refs.h"
#include "engine/workspace_commands/paint_commands.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int kStandardColourCount = 27;  // standard colours 0..26
constexpr int kPenSlotCount = 8;
constexpr int16_t kFirstDesignItem = 100;    // 1.00
constexpr int16_t kLastDesignItem = 25100;   // 251.00

bool isGraphicGroupClass(int16_t c) { return c >= kGraphicGroupClass && c <= kLastGraphicGroupClass; }

// The last three digits are the colour: 5 and 1005 both give class 1005.
int16_t groupClassOf(int16_t n) { return static_cast<int16_t>(n % 1000 + kGraphicGroupClass); }

// The pending redraw box grows by a changed group's box, widened by its
// stroke width when it is stroked.
void growRedrawBox(const ItemTreeNode* section) {
  if (isBoxEmpty(section->box)) return;
  BoundingBox box = section->box;
  const int16_t mode = graphicGroupMode(section);
  if (mode % 10 > 0) growBox(box, section->record->margin, &box);
  PlotGlobals& pg = plotGlobals();
  if (boxIsVoid(pg.redrawBox)) pg.redrawBox = box;
  else unionBox(box, &pg.redrawBox);
  pg.redrawPending = 1;
}

// One run of COLOR.
struct ColourRun {
  // Full class, 1000 plus the colour, written into each group that is recoloured.
  int16_t newClass = 0;
  // Compared only when colourGiven is set; 0 otherwise.
  int16_t onlyColourClass = 0;
  int16_t marker = 0;  // depth of the chosen group; 0 outside one
  // Stays 0 when VARiable finds no coloured group, and that 0 is then stored.
  int16_t foundColour = 0;
  bool variable = false;
  bool colourGiven = false;
  bool stroke = false;
  bool fill = false;
  // Tells colorCommand whether the first scan hit anything, which decides on a second one.
  bool changed = false;
  bool ended = false;
};

// One scan of COLOR over the target section, or over the referenced
// entries when the command line has item references.
void recolourGroupsPass(ColourRun& run, ItemTreeNode* target, const ItemListEntry* refs) {
  // The marker on entry is the resting state: 0 means a group must first be chosen, 1 means every
  // graphic group counts as chosen from the start.
  const int16_t saved = run.marker;
  // modes[d]: the paint code of the section entered at depth d.
  std::vector<int16_t> modes(1, !refs && target && target->record ? graphicGroupMode(target) : int16_t(0));
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t depth) {
    if (run.ended) return GroupVisit::Stop;
    // Trims what an earlier, deeper branch left, so the last element is the parent's mode:
    // entering at depth 3 keeps modes[0] to modes[2]. Depths must start at 1, or back() would read
    // an empty vector.
    modes.resize(static_cast<size_t>(depth));
    const int16_t enclosingMode = modes.back();
    const SectionRecord& r = *node->record;
    const int16_t c = r.sectionClass;
    const int16_t m = graphicGroupMode(node);
    modes.push_back(m);
    if (c == kClassImageFrame) return GroupVisit::Skip;  // colour commands never enter a clip group
    if (!isGraphicGroupClass(c)) return GroupVisit::Enter;
    const int16_t colour = static_cast<int16_t>(c % 1000);
    if (run.marker == 0) {
      bool chosen = false;
      // STROKE goes before FILL when both are given.
      if (run.stroke) chosen = m % 10 > 0;
      else if (!run.fill) chosen = colour >= 1;
      else chosen = m == kFillMode || (m == kFillPartMode && enclosingMode >= kFillMode);
      if (chosen) run.marker = depth;
    }
    // Groups below the chosen one qualify too, since the marker stays set until that group is
    // left. COLOR narrows this to groups of exactly one class.
    if (run.marker > 0 && (!run.colourGiven || c == run.onlyColourClass)) {
      if (!run.variable) {
        node->record->sectionClass = run.newClass;
        run.changed = true;
        growRedrawBox(node);
        // With STROKE, the groups inside a recoloured group keep their colours.
        if (run.stroke) return GroupVisit::Skip;
      } else if (colour >= 1) {
        run.foundColour = colour;
        run.ended = true;
        return GroupVisit::Stop;
      }
    }
    return GroupVisit::Enter;
  };
  v.leave = [&](ItemTreeNode*, int16_t depth) {
    // A group chosen at depth 3 stays in force while its children at depth 4 are left, and ends
    // when depth 3 itself is left.
    if (depth <= run.marker) run.marker = saved;
  };
  walkGraphicGroups(refs ? nullptr : target, refs, v);
  run.marker = saved;
}

void storeNumber(EngineContext* workspace, EngineGlobals& g, int slot, float value) {
  const StatementNames& names = g.interpreter.names;
  // A value without a variable name to receive it is dropped without an error.
  if (slot >= names.nameSlotCount) return;
  setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[slot], 1, value);
}

}  // namespace

int16_t graphicGroupMode(const ItemTreeNode* section) {
  // External nodes and sections that refer to another one count as unpainted, whatever their
  // record holds.
  if (!section || !section->record || section->kind == kExternalNode || section->record->ref) return 0;
  return section->record->marginMode;
}

// Runs in one of three ways: APPend merges tables and ends, VARiable looks up the first colour in
// use, and otherwise CLAss supplies the new colour for the groups found. Once the target section
// is obtained, every exit must release it and then call finish, which takes the lock off the pen
// colour.
void colorCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  PlotGlobals& pg = plotGlobals();
  ColourRun run;
  run.variable = optionGivenBySpelling(g, "VARiable");
  run.colourGiven = optionGivenBySpelling(g, "COLOR");
  run.stroke = optionGivenBySpelling(g, "STROKE");
  run.fill = optionGivenBySpelling(g, "FILL");
  const bool append = optionGivenBySpelling(g, "APPend");
  const bool classGiven = optionGivenBySpelling(g, "CLAss");
  auto finish = [&] { pg.penColourLocked = 0; };
  SectionCursor target;
  if (!workspace || !getTargetSection(g, !run.variable, target)) return finish();
  if (run.colourGiven) {
    int16_t n = 0;
    if (!getCountParam(g, optionKeywordNumber("COLOR"), n)) return releaseTargetSection(target), finish();
    run.onlyColourClass = groupClassOf(n);
    markUndoGroupChanged(workspace);
  }
  if (classGiven) {
    int16_t n = 0;
    if (!getCountParam(g, optionKeywordNumber("CLAss"), n)) return releaseTargetSection(target), finish();
    run.newClass = groupClassOf(n);
  } else if (!run.variable && !append) {
    g.statusCode.set(status::UIDMIS);
    return releaseTargetSection(target), finish();
  }
  if (append) {
    // The colour and line-type tables of a workspace file join the target's.
    std::string file;
    getTextParamAsString(g, optionKeywordNumber("APPend"), file);
    FileLayer& files = engineFiles();
    platform::StatusWord merged;
    // The file layer reports into the engine's status word.
    if (!mergeTypeTablesFromFile(files, file, target, merged)) {
      // A status the file layer has already set is more exact and is kept.
      if (g.statusCode.isBlank()) g.statusCode.set(status::UFANEX);
    } else if (!merged.isBlank() && !(merged == status::UIVUND)) {
      g.statusCode = merged;
    }
    return releaseTargetSection(target), finish();
  }
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return releaseTargetSection(target), finish();
  // Without FILL or STROKE there is nothing to choose by, so all graphic groups are taken.
  if (!run.fill && !run.stroke) run.marker = 1;
  recolourGroupsPass(run, target.section, refs);
  if (run.variable) {
    storeNumber(workspace, g, 0, run.foundColour);
  } else {
    // FILL or STROKE matched no group: the scan is repeated with every graphic group chosen. A
    // given COLOR rules this out, because no match then means that nothing has the colour to be
    // replaced.
    if (!run.changed && !run.colourGiven && run.marker == 0) {
      run.marker = 1;
      recolourGroupsPass(run, target.section, refs);
    }
    repaintPendingInView(call.view);
  }
  // The references are released only here because the second scan walks them again.
  releaseItemList(&refs);
  releaseTargetSection(target);
  finish();
}

void cmykCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const InkPercent inks{numberAt(g, 1), numberAt(g, 2), numberAt(g, 3), numberAt(g, 4)};
  const int names = optionGivenBySpelling(g, "VARiable") ? g.interpreter.names.nameSlotCount : 0;
  // With fewer than three names the inks become an entry of the colour table, and the first name,
  // if there is one, receives its number. Three or more names receive red, green and blue instead,
  // and no colour is added.
  if (names < 3) {
    const int n = findOrAddColour(workspace, static_cast<float>(inks.cyan), static_cast<float>(inks.magenta),
                                  static_cast<float>(inks.yellow), static_cast<float>(inks.black));
    if (names >= 1 && g.statusCode.isBlank()) storeNumber(workspace, g, 0, static_cast<float>(n));
    return;
  }
  const ColourChannels rgb = cmykToRgbPercent(inks);
  const double values[3] = {rgb.red, rgb.green, rgb.blue};
  for (int k = 0; k < 3 && g.statusCode.isBlank(); ++k) storeNumber(workspace, g, k, static_cast<float>(values[k]));
}

// Numbers are in hundredths. An empty table gets the single range 1.00 to 251.00; otherwise the
// range reaching highest is cut, so that 5.00 to 300.00 becomes 5.00 to 251.00.
void limitWalkToDesignItems(ItemWalk* walk) {
  if (!walk) return;
  NumberRangeTable& t = walk->ranges;
  if (t.count == 0) {
    t.count = 1;
    t.low[0] = kFirstDesignItem;
    t.high[0] = kLastDesignItem;
    return;
  }
  int highest = 0;
  for (int k = 1; k < t.count; ++k)
    if (t.high[static_cast<size_t>(k)] > t.high[static_cast<size_t>(highest)]) highest = k;
  int16_t& high = t.high[static_cast<size_t>(highest)];
  if (high > kLastDesignItem) high = kLastDesignItem;
}

namespace {

constexpr float kBackgroundLoopTolerance = 0.25f;
constexpr platform::StatusCode kOpenOutline{"UKFEND"};

// Copies of the design's cutting lines, arcs and curves (items 1.00 to
// 251.00 of the root and the sections below them).
Item* designCuttingLines(EngineContext* workspace) {
  ItemFilterPtr filter = newItemFilter();
  makeCuttingTypeFilter(workspace, filter.get());
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemScan* scan = nullptr;
  platform::StatusWord status;
  startItemScan(root, filter.get(), nullptr, false, identityTransform(), 0, &scan, status);
  // The limit has to be in place before the first item is fetched.
  if (scan) limitWalkToDesignItems(scan->walk);
  Item* kept = nullptr;
  for (Item* item = nullptr; scan;) {
    nextScanItem(&scan, &item);
    if (!item) break;
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) {
      item->next = nullptr;
      appendItemChain(item, &kept);
    } else {
      // The scan hands each item over, so those not kept must be freed here; the caller in turn
      // owns the returned list.
      freeItem(&item);
    }
  }
  if (scan) endItemScan(&scan);
  return kept;
}

}  // namespace

// Copies of the cutting lines go into a temporary tree, are intersected there and searched for
// closed loops; the loops then become section BG in place of the referenced item. Failures up to
// the loop search return before the old background is touched.
void desColorCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  const bool cmyk = optionGivenBySpelling(g, "CMYK");
  const bool colourGiven = optionGivenBySpelling(g, "COLOR");
  if ((!cmyk && !colourGiven) || !optionGivenBySpelling(g, "ITEMREF")) return (void)g.statusCode.set(status::UIDMIS);
  SectionCursor place;
  int16_t number = kNoItemNumber;
  (void)resolveItemRefParam(workspace, &place, &number);
  if (!g.statusCode.isBlank()) return;
  int16_t colour = 0;
  // COLOR wins over CMYK when both are given.
  if (colourGiven) {
    if (!getCountParam(g, optionKeywordNumber("COLOR"), colour)) return;
  } else {
    colour = static_cast<int16_t>(defineColourParam(workspace));
    if (!g.statusCode.isBlank()) return;
  }
  markUndoGroupChanged(workspace);
  Item* lines = designCuttingLines(workspace);
  // Whatever status the collecting left is dropped; an empty list alone decides on failure.
  clearStatus(g);
  if (!lines) return (void)g.statusCode.set(status::WILNON);
  for (Item* item = lines; item; item = item->next) {
    item->typeCode = 14;
    if (LineItem* line = asLine(item)) line->pointage = 0;
  }
  ItemTreeNode* tree = nullptr;
  buildItemTree(&lines, 0, &tree);
  freeItemList(&lines);
  if (!tree) return (void)g.statusCode.set(status::WILNON);
  // The tree is intersected with itself before the search, so that loops can also close where
  // lines cross.
  intersectItemTreesDefault(tree, tree);
  LoopSearch found;
  (void)findAndStoreLoops(0, kBackgroundLoopTolerance, tree, &found);
  freeItemList(&found.gapLines);
  freeLoopList(&found.loops);
  clearStatus(g);
  // The loop sections by number: an outer loop (class 1000) starts a part.
  std::vector<Item*> parts;
  forEachSectionEntry(tree, [&](ItemTreeNode* loop) {
    // Loops of other classes join the part begun last: outer, inner, outer gives two parts, the
    // first with two loops. The empty test covers a first loop that is not an outer one.
    if (loop->record->sectionClass == kGraphicGroupClass || parts.empty()) parts.push_back(nullptr);
    // Copies are needed because the tree is freed before the parts are used.
    forEachItemBelow(loop, [&](Item* item) { appendItemChain(copyItem(item), &parts.back()); });
  });
  freeItemTree(&tree);
  if (parts.empty()) return (void)g.statusCode.set(kOpenOutline);
  // The background it replaces.
  if (place.section && number != kNoItemNumber && findEntry(place.section, number)) {
    // The undo record must be made while the old entry still exists.
    recordUndoSectionOld(workspace, place.section, number, number);
    deleteItemByNumber(place.section, number);
    refreshNodePath(place.section);
  }
  ItemTreeNode* group = createNumberedSection("BG");
  if (!group || !g.statusCode.isBlank()) {
    // The parts are still owned here until they are put into the group.
    for (Item*& p : parts) freeItemList(&p);
    return;
  }
  const int16_t colourClass = static_cast<int16_t>(colour % 1000 + kGraphicGroupClass);
  if (parts.size() == 1) {
    int count = 0;
    for (const Item* item = parts[0]; item; item = item->next) ++count;
    // Numbers rise by a step fitted to the item count; a step of 10 would give 10, 20, 30.
    const int16_t step = sizeStepForCount(count);
    int16_t n = 0;
    for (Item* item = parts[0]; item;) {
      // The successor is read first, since unlinking the item for insertion clears its next
      // pointer.
      Item* next = item->next;
      item->next = nullptr;
      n = static_cast<int16_t>(n + step);
      item->number = n;
      insertItemInSection(workspace, item, group, nullptr);
      item = next;
    }
    parts[0] = nullptr;
    group->record->sectionClass = colourClass;
    group->record->marginMode = kFillMode;
  } else {
    int k = 0;
    for (Item*& p : parts) {
      ItemTreeNode* part = nullptr;
      buildItemTree(&p, 0, &part);
      freeItemList(&p);
      if (!part) continue;
      const std::string name = "P" + std::to_string(k + 1);
      // Parts become P1 at 1.00, P2 at 1.10, P3 at 1.20. k advances only for parts that were
      // built, so names and numbers have no gaps.
      part = defineSection(part, name.c_str(), static_cast<int16_t>(100 + 10 * k), group);
      part->record->sectionClass = colourClass;
      part->record->marginMode = kFillMode;
      ++k;
    }
    // The enclosing group carries colour 0; the colour and fill mode sit on the parts.
    group->record->sectionClass = kGraphicGroupClass;
  }
  refreshNodePath(group);
  reloadTypeTables(workspace);
  if (group->record->parentSection)
    noteElementChanged(workspace, group->record->parentSection, group->firstNumber);
  growRedrawBox(group);
}

void backColorCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  const int count = std::min<int>(g.parsed.numberCount, kPenSlotCount);
  int slots[kPenSlotCount] = {};
  for (int k = 0; k < count; ++k) {
    const float rounded = numberAt(g, k + 1) + 0.5f;
    const int n = static_cast<int>(rounded);
    // The sign is tested before truncation could hide it: -0.7 gives -0.2, which would be cut to
    // 0. 26.4 passes as 26, while 26.5 becomes 27 and is refused.
    if (rounded < 0.0f || n >= kStandardColourCount) return (void)g.statusCode.set(status::UIDVAL);
    slots[k] = n;
  }
  // Set only after every number has passed, so a bad value leaves the palette as it was.
  if (count > 0) setPenPalette(slots, count);
}

void addColourCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("COLOR")), &colorCommand);
  table.set(handlerSlot(commandCodeOf("CMYK")), &cmykCommand);
  table.set(handlerSlot(commandCodeOf("BACKCOLOR")), &backColorCommand);
  table.set(handlerSlot(commandCodeOf("DESCOLOR")), &desColorCommand);
}

}  // namespace engine
