/*
 * Traces an image into chains of lines, and smooths lines that already exist. vectoriseCommand
 * finds the image, reduces it by threshold, traces it, cuts the result into connected chains and
 * files each chain as a section of a new output section. smoothItemsCommand either smooths the
 * listed number ranges one by one or goes down the section tree and hands sections to
 * smoothLineChains. Items pass as linked lists with one owner at a time, so each early return has
 * to free the list it holds, and the numbering room is worked out before the tracing and the range
 * smoothing touch a section.
 */
#include "engine/item_commands/vectorise_commands.h"

#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/single_items.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/outline_simplify.h"
#include "engine/geometry/points.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_registry.h"
#include "engine/images/image_threshold.h"
#include "engine/images/raster_image.h"
#include "engine/kernel/outline_vectorise.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionArc = 4;
constexpr int kOptionColour = 42;
constexpr int kOptionLevel = 151;
constexpr int kOptionRotate = 221;
constexpr int kOptionSize = 229;
constexpr float kDefaultVectoriseGap = 2.0f;
constexpr float kDefaultFeatureSize = 8.0f;
// A given gap above this turns fitting on in vectoriseCommand; at or below it, fitting stays off.
constexpr float kArcFittingGap = 0.1f;
constexpr float kDefaultSmoothGap = 0.42333335f;
constexpr int16_t kTracedLineType = 14;
// Traced lines that come with this type keep it; the others are set to the traced type.
constexpr int16_t kSpecialLineType = 99;
constexpr int16_t kChainSectionClass = 1000;
constexpr int16_t kImageLinkClass = 991;
constexpr int16_t kImageGroupClass = 992;
// The first and last number for chain sections in the output section, and for the lines
// smoothLineChains puts back.
constexpr int kFirstChainNumber = 100;
constexpr int kLastChainNumber = 29900;

void setStatus(platform::StatusCode code) { engineGlobals().statusCode.set(code); }
bool statusBlank() { return engineGlobals().statusCode.isBlank(); }

// A missing section or one without a record gives class 0, which matches none of the classes
// tested here.
int16_t classOf(const ItemTreeNode* section) { return section && section->record ? section->record->sectionClass : 0; }

// The first image item held directly in the section.
ImageItem* imageIn(ItemTreeNode* section) {
  ImageItem* found = nullptr;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (!found && entry.item) found = asImage(entry.item);
  });
  return found;
}

// The image an entry stands for: an image item, the image of a clip group
// (class 992), or of the group a clip outline (class 991) belongs to.
ImageItem* resolveImage(const SectionEntry& entry) {
  // An item that is not an image ends the search at once; the class tests are for sections only.
  if (entry.item) return asImage(entry.item);
  const int16_t sectionClass = classOf(entry.section);
  if (sectionClass == kImageGroupClass) return imageIn(entry.section);
  if (sectionClass == kImageLinkClass && entry.section->record) {
    ItemTreeNode* group = entry.section->record->parentSection;
    if (classOf(group) == kImageGroupClass) return imageIn(group);
  }
  return nullptr;
}

// Cuts the list into chains of items that follow end to start.
std::vector<Item*> cutIntoChains(Item* list) {
  std::vector<Item*> chains;
  Item* tail = nullptr;
  while (list) {
    Item* item = list;
    list = list->next;
    item->next = nullptr;
    const LineItem* line = asLine(item);
    const LineItem* previous = asLine(tail);
    // With lines from (0, 0) to (10, 0), from (10, 0) to (10, 5) and from (20, 0) onward, the
    // first two make one chain and the third starts another. An item that is not a line stands
    // alone, and whatever follows it starts a new chain.
    if (!tail || !line || !previous || !pointsCoincide(line->geometry.start, previous->geometry.end)) {
      chains.push_back(item);
    } else {
      tail->next = item;
    }
    tail = item;
  }
  return chains;
}

// For chains not yet turned into trees; afterwards the items belong to the trees and the vector is
// only cleared.
void freeChains(std::vector<Item*>& chains) {
  for (Item*& chain : chains) freeItemList(&chain);
  chains.clear();
}

// The pixel data is freed ahead of the item that refers to it. The caller's pointer is cleared, so
// a second call does nothing.
void freeReducedImage(ImageItem*& reduced) {
  if (!reduced) return;
  if (reduced->pixels) freeImageData(*reduced->pixels);
  reduced->pixels.reset();
  Item* item = reduced;
  freeItem(&item);
  reduced = nullptr;
}

// The numbers of the line and arc items held directly in the section from
// first to last, with copies of them.
std::vector<int16_t> linesInRange(ItemTreeNode* section, int16_t first, int16_t last, Item** copies) {
  std::vector<int16_t> numbers;
  Item* tail = nullptr;
  for (int16_t n = entryNumberAtOrAfter(section, first); n != kNoItemNumber && n <= last;
       n = entryNumberAtOrAfter(section, n + 1)) {
    const SectionEntry entry = findEntry(section, n);
    // Sections and other kinds of items inside the range are left out, so they stay untouched when
    // the caller deletes the returned numbers.
    if (!entry.item || entry.item->kind != ItemKind::Line) continue;
    numbers.push_back(n);
    appendWithTail(copyItem(entry.item), copies, &tail);
  }
  return numbers;
}

// Gives the list numbers from first by step and puts it into the section.
void insertNumbered(EngineContext* workspace, Item* list, ItemTreeNode* section, int first, int step) {
  // Three items from 100 by 50 get 100, 150 and 200. The sum is narrowed to 16 bits without a
  // check, so the caller picks a step that keeps the last number in range.
  int number = first;
  while (list) {
    Item* item = list;
    list = list->next;
    // Each item is unhooked before it goes in, because the section takes single items and not the
    // rest of the list.
    item->next = nullptr;
    item->number = static_cast<int16_t>(number);
    number += step;
    insertItemInSection(workspace, item, section, nullptr);
  }
}

// Smooths copies of each range's lines and swaps them for the originals. A failure ends the whole
// run, but ranges finished before it keep their new lines.
void smoothRanges(EngineContext* workspace, EngineView* view, float gap, ItemListEntry* list) {
  for (ItemListEntry* entry = list; entry; entry = entry->next) {
    ItemTreeNode* section = entry->cursor.section;
    if (!section) continue;
    for (const NumberRange* range = entry->ranges; range; range = range->next) {
      FitContext context;
      const std::vector<int16_t> numbers = linesInRange(section, range->first, range->last, &context.chain);
      if (numbers.empty()) continue;
      smoothItemList(gap, context);
      const int count = countItems(context.chain);
      // The room is known before anything is deleted: a range too small for
      // the result keeps its lines.
      const int16_t step = chooseItemNumberStep(range->first, range->last, count, view->viewNumberStep);
      // A step of 0 is no obstacle to a single item, which simply takes the first number of the
      // range. A status already set by the smoothing is kept; the one for missing room is set only
      // when none is there.
      if (!statusBlank() || (step == 0 && count > 1)) {
        freeItemList(&context.chain);
        if (statusBlank()) setStatus(status::UILSPA);
        return;
      }
      for (int16_t n : numbers) {
        // Drawing and the undo record both need the old line, so they come before its deletion.
        if (const Item* old = findItem(section, n)) drawItemInView(entry->cursor, *old, true);
        if (workspace->undo.recording != 0) recordUndoItem(workspace, entry->cursor, n, n, true, true);
        deleteItemByNumber(section, n);
      }
      // With the range starting at 100, five items and a step of 25, the last number is 100 + 4 *
      // 25 = 200.
      const int16_t last = static_cast<int16_t>(range->first + (count > 0 ? (count - 1) * step : 0));
      insertNumbered(workspace, context.chain, section, range->first, step);
      // The items now belong to the section, so the list must not be reached through the context
      // again.
      context.chain = nullptr;
      if (count > 0) {
        if (workspace->undo.recording != 0) recordUndoSectionRange(workspace, section, range->first, last);
        drawNewItemsInView(view, entry->cursor, range->first, last);
      }
    }
  }
}

// Whether the section holds items or groups first rather than sub-sections.
bool holdsItems(const ItemTreeNode* section) {
  int seen = 0;
  bool items = true;
  forEachEntry(section, [&](const SectionEntry& entry) {
    // Only the first two entries decide: a section later in the order does not change the answer.
    // An empty section gives false.
    if (seen < 2 && entry.section) items = false;
    ++seen;
  });
  return seen > 0 && items;
}

// Looks at nested sections only, so lines held directly in the section given here stay as they
// are. A child whose first two entries include a section is searched further instead of being
// smoothed. The children are collected before the first of them is changed.
void smoothSectionsBelow(EngineContext* workspace, float gap, ItemTreeNode* section) {
  std::vector<ItemTreeNode*> children;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section && entry.section->kind == kSectionNode) children.push_back(entry.section);
  });
  for (ItemTreeNode* child : children) {
    if (!statusBlank()) return;
    if (holdsItems(child)) smoothLineChains(workspace, gap, child);
    else smoothSectionsBelow(workspace, gap, child);
  }
}

}  // namespace

// Needs an item number in the leading argument and takes a section name with it. Until the output
// section is made, each failure returns with the tree unchanged.
void vectoriseCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  EngineView* view = call.view ? call.view : currentView();
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  if (!optionPresent(g, option::kLeadingArgument)) return setStatus(status::UIDMIS);
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  if (slot.numberCount == 0) return setStatus(status::UIDMIS);
  // A copy, so that naming another section does not move the view's current one.
  SectionCursor cursor = view->targetCursor;
  if (slot.textCount > 0) {
    findSectionParam(g, slot.firstText, &cursor);
    if (!statusBlank()) return;
  }
  int16_t number = 0;
  if (!getItemNumber(g, slot.firstNumber, number)) return;
  if (!cursor.section) return setStatus(status::USNNOT);
  const SectionEntry entry = findEntry(cursor.section, number);
  if (!entry) return setStatus(status::UILNEX);
  ImageItem* image = resolveImage(entry);
  if (!image) return setStatus(status::UILDAT);

  const float unit = currentUnitScale();
  const bool gapGiven = optionPresent(g, kOptionGap);
  // These defaults are used as they are; the unit scale goes only to lengths read from the
  // options.
  float gap = kDefaultVectoriseGap, size = kDefaultFeatureSize, level = 0.0f, colour = 0.0f, rotation = 0.0f;
  if (gapGiven && !getLengthParam(g, kOptionGap, unit, gap)) return;
  if (optionPresent(g, kOptionSize) && !getLengthParam(g, kOptionSize, unit, size)) return;
  if (optionPresent(g, kOptionLevel)) getIntParam(g, kOptionLevel, level);
  if (optionPresent(g, kOptionColour)) getIntParam(g, kOptionColour, colour);
  if (optionPresent(g, kOptionRotate) && !getAngleParam(g, kOptionRotate, 1.0f, rotation)) return;
  // A given gap decides alone: 0.05 switches fitting off even when the arc option is present.
  // Without a gap, the arc option decides.
  const bool fit = gapGiven ? gap > kArcFittingGap : optionPresent(g, kOptionArc);

  // A picture restored from a design holds only its stored bytes so far.
  platform::StatusWord decoded;
  loadImagePixels(*image, decoded);
  if (!decoded.isBlank()) return (void)(g.statusCode = decoded);
  if (!image->pixels || !image->pixels->pixelsValid) return setStatus(status::UILDAT);
  placementFromCorners(*image);
  ImageItem* reduced = thresholdImage(*image, static_cast<int32_t>(colour), level, false);
  if (!reduced) return setStatus(status::UILDAT);
  Item* traced = vectoriseImage(*reduced, fit, true, gap, size, rotation, g.statusCode);
  // Freed before the status is looked at, so it goes whether the tracing worked or not.
  freeReducedImage(reduced);
  for (Item* item = traced; item; item = item->next) {
    if (item->typeCode != kSpecialLineType) item->typeCode = kTracedLineType;
    item->pen = 0;
  }
  if (!statusBlank()) return freeItemList(&traced);

  std::vector<Item*> chains = cutIntoChains(traced);
  // The room for the chains is known before the output section is made.
  const int16_t step = chooseItemNumberStep(kFirstChainNumber, kLastChainNumber, static_cast<int>(chains.size()),
                                            view->viewNumberStep);
  // A single chain needs no step, since it takes the first number.
  if (!statusBlank() || (step == 0 && chains.size() > 1)) {
    freeChains(chains);
    if (statusBlank()) setStatus(status::UILSPA);
    return;
  }
  ItemTreeNode* output = nullptr;
  {
    // createNumberedSection gets no workspace or view, so the current context is set for the
    // length of the call.
    CurrentContextScope scope(workspace, view);
    output = createNumberedSection("VEC");
  }
  if (!output) return freeChains(chains);
  for (size_t n = 0; n < chains.size(); ++n) {
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, &chains[n], 0, &tree);
    if (!tree) continue;
    const std::string name = "L" + std::to_string(n + 1);
    // With a step of 10, the chains become L1 at 100, L2 at 110 and L3 at 120.
    ItemTreeNode* chain = defineSection(tree, name.c_str(), static_cast<int16_t>(kFirstChainNumber + n * step), output);
    if (chain && chain->record) chain->record->sectionClass = kChainSectionClass;
  }
  // The items have gone into the trees, so only the pointers are dropped here.
  chains.clear();
  ItemTreeNode* parent = output->record ? output->record->parentSection : nullptr;
  if (parent) {
    noteElementChanged(workspace, parent, output->firstNumber);
    SectionCursor place;
    initSectionCursor(parent, &place);
    drawNewItemsInView(view, place, output->firstNumber, output->firstNumber);
  }
}

// With a leading argument only the listed ranges are smoothed; without one, the nested sections
// below the current section are.
void smoothItemsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  EngineView* view = call.view ? call.view : currentView();
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  float gap = kDefaultSmoothGap;
  if (optionPresent(g, kOptionGap) && !getLengthParam(g, kOptionGap, currentUnitScale(), gap)) return;
  if (optionPresent(g, option::kLeadingArgument)) {
    ItemListEntry* list = nullptr;
    // The list is released on failure too, as part of it may have been built by then.
    if (!leadingItemList(g, view->targetCursor, &list)) {
      releaseItemList(&list);
      return;
    }
    smoothRanges(workspace, view, gap, list);
    releaseItemList(&list);
    return;
  }
  if (view->targetCursor.section) smoothSectionsBelow(workspace, gap, view->targetCursor.section);
}

// Replaces the contents of the section by one smoothed set of its lines, those of nested sections
// included. The section is emptied as a whole and refilled directly, so its sub-sections do not
// survive. With no lines to smooth, or a status already set, it returns before changing anything.
void smoothLineChains(EngineContext* workspace, float gap, ItemTreeNode* section) {
  if (!workspace || !section) return;
  EngineView* view = currentView();
  // The view's current section, item number and step are kept here and put back at the end, so the
  // caller finds its view as it was.
  const SectionCursor keptSection = view ? view->targetCursor : SectionCursor{};
  const int16_t keptNumber = view ? view->viewItemNumber : 0;
  const int16_t keptStep = view ? view->viewNumberStep : 0;
  FitContext context;
  Item* tail = nullptr;
  forEachItemBelow(section, [&](const Item* item) {
    if (item->kind == ItemKind::Line) appendWithTail(copyItem(item), &context.chain, &tail);
  });
  if (!context.chain || !statusBlank()) return freeItemList(&context.chain);
  SectionCursor place;
  initSectionCursor(section, &place);
  // Done while the section still holds the old lines, ahead of the undo record and the clearing.
  for (const Item* line = context.chain; line; line = line->next) drawItemInView(place, *line, true);
  const LineItem* first = asLine(context.chain);
  // Read before smoothing, which works on this same list. The first line's values go to every new
  // line, so differences among the old lines are lost.
  const int16_t lineType = first->typeCode, pen = first->pen, pointage = first->pointage;
  if (workspace->undo.recording != 0 && section->firstNumber <= section->lastNumber)
    recordUndoSectionOld(workspace, section, section->firstNumber, section->lastNumber);
  // The old contents must be in the undo record by now; the smoothing works on copies and does not
  // need the section.
  clearItemNode(section);
  smoothItemList(gap, context);
  const int count = countItems(context.chain);
  const int16_t step = chooseStepForRoom(kFirstChainNumber, kLastChainNumber, count);
  Item* list = context.chain;
  for (Item* item = list; item; item = item->next) {
    item->typeCode = lineType;
    item->pen = pen;
    if (LineItem* line = asLine(item)) {
      line->pointage = pointage;
      // Bridges are worked out anew for the smoothed line, after its type, pen and pointage are
      // set.
      line->bridges = autoBridgeLine(workspace, *line);
    }
  }
  // A step of 0 falls back to 1, so that the items still get different numbers.
  insertNumbered(workspace, list, section, kFirstChainNumber, step > 0 ? step : 1);
  // Covers exactly the numbers just given: four items with a step of 10 make the range 100 to 130.
  // The drawing below uses the same range.
  if (count > 0 && workspace->undo.recording != 0)
    recordUndoSectionRange(workspace, section, kFirstChainNumber,
                           static_cast<int16_t>(kFirstChainNumber + (count - 1) * (step > 0 ? step : 1)));
  if (view) {
    SectionCursor cursor;
    initSectionCursor(section, &cursor);
    if (count > 0)
      drawNewItemsInView(view, cursor, kFirstChainNumber,
                         static_cast<int16_t>(kFirstChainNumber + (count - 1) * (step > 0 ? step : 1)));
    view->targetCursor = keptSection;
    view->viewItemNumber = keptNumber;
    view->viewNumberStep = keptStep;
  }
}

void addVectoriseCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("VECTORise")), &vectoriseCommand);
  table.set(handlerSlot(commandCodeOf("SMOOTH")), &smoothItemsCommand);
}

}  // namespace engine
