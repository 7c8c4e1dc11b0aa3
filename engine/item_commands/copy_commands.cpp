/*
 * Copies, duplicates or transforms the items a command selects, all through one engine. A CopyRun
 * carries the state from step to step: setUp reads the options and fixes the target section,
 * placement works out the geometry, collect reads the sources into a sequence, chooseNumbering
 * fits the item numbers, copyRepeat inserts the copies once per repeat, and finish settles the
 * view, undo and drawing. The sequence is complete before the first copy goes in, so a transform
 * can delete its sources in between. Failure travels in the global status code, which the steps
 * after collect test before they act.
 */
#include "engine/item_commands/copy_commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_maintenance.h"
#include "engine/filters/filter_options.h"
#include "engine/parser/keywords.h"
#include "engine/report_commands/target_section.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/item_commands/command_selection.h"
#include "engine/item_commands/hardware_copies.h"
#include "engine/item_commands/image_use_hold.h"
#include "engine/geometry_commands/item_reports.h"
#include "engine/item_commands/item_sequences.h"
#include "engine/scan_stages/filter_stages.h"
#include "engine/scan/item_scan.h"
#include "engine/scan/scan_filter_nodes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Upper bound for the target's depth plus the depth of the collected sequence: a target at depth
// 50 takes a sequence whose level count reaches 4, while 5 is refused with UWSLEV.
constexpr int kLevelSlots = 54;
// Numbering restarts here inside a new group and inside each reproduced section, unless the run
// keeps the source's numbers.
constexpr int16_t kFirstSectionItemNumber = 100;

bool has(const EngineGlobals& g, const char* spelling) { return optionGivenBySpelling(g, spelling); }

// Plain flattens nested sections into the target, Duplicate reproduces them, and Transform puts
// the copies in place of their sources.
enum class RunKind { Plain, Duplicate, Transform };

// One run of the copy engine.
struct CopyRun {
  RunKind kind = RunKind::Plain;
  bool wrap = false;
  bool repeat = false;
  bool reverse = false;
  // Starts as the filter's own restriction; copyItemsCommand also sets it for offset, stage and
  // dimension runs, because what those collect no longer matches the source item for item.
  bool restricted = false;
  bool keepNumbers = false;
  // TRAnsform with "GROUP": sections move whole, every number kept.
  bool keepGroups = false;
  bool distorting = false;
  bool offset = false;
  bool process = false;  // "PIPe" or "PROcess" was given
  bool dimensions = false;  // DIMension: the copies are the automatic dimensions
  bool extendGiven = false;  // DIMension's "EXTend": where dimension lines go first
  Point2D extendPoint;
  float offsetDistance = 0.0f;
  int references = 0;
  int16_t repeats = 1;
  // The view's numbering as it stood before the run; finish goes back to these values when the run
  // must not leave its own numbering behind.
  int16_t startNext = 0;
  int16_t startStep = 0;
  // The first existing number at or after the next one, against which chooseNumbering weighs the
  // step; kNoItemNumber means that nothing follows.
  int16_t limit = kNoItemNumber;
  int16_t base = 0;
  int16_t rangeFirst = 0, rangeLast = 0;
  bool followsRange = false;
  // How many numbers one repeat needs, which chooseNumbering multiplies by the repeats to test the
  // fit.
  int counted = 0;
  // The number of the first top-level entry collected, with -1 for none yet; the relative numbers
  // of the other entries count from it.
  int16_t keepBase = -1;
  int16_t lastRelative = 0;
  int maxLevel = 0;
  int itemsCopied = 0;
  int sectionsCopied = 0;
  SectionCursor holder;  // the section that received the group (wrap)
  ItemTreeNode* group = nullptr;
  SectionCursor target;
  int targetDepth = 0;
  bool targetWasEmpty = false;
  Placement placement;
  Transform2D increment;
  CollectedSequence collected;
  // Filled only with REVerse; the odd repeats read it in place of collected.
  CollectedSequence reversed;
  ImageUseHold images;         // with "FILe": keeps the file's pictures through its closing
  WorkspacePtr fileWorkspace;  // the design of "FILe" while its items are collected
};

// The view's next item number moved on by its step: when that reaches the
// next existing number the step narrows to fit before it; without room
// numbering stops ("WILNUM"). The next number becomes the next multiple of
// the step above it.
void advanceNextItemNumber(EngineView* view, const ItemTreeNode* section) {
  EngineGlobals& g = engineGlobals();
  const int next = view->viewItemNumber;
  int step = view->viewNumberStep;
  // Example: at next number 20 with step 10, an existing item 30 is reached by 20 + 10, so a
  // smaller step is chosen. Had the next item been 50, the step would stay 10 and the next number
  // would become 30.
  const int following = nextItemNumber(section, next);
  if (next + step >= following) step = chooseItemNumberStep(next, following, 2, step);
  if (step <= 0) {
    view->flags[1] = 0;
    view->viewNumberStep = view->defaultNumberStep;
    view->viewItemNumber = 0;
    if (g.statusCode.isBlank()) g.statusCode.set(status::WILNUM);
    return;
  }
  view->viewNumberStep = static_cast<int16_t>(step);
  // Rounding to a multiple brings an odd start back onto the grid: 25 with step 10 gives (25 / 10
  // + 1) * 10 = 30, not 35.
  const int moved = (next / step + 1) * step;
  view->viewItemNumber = static_cast<int16_t>(std::min(moved, int(kNoItemNumber)));
}

// The a and b terms make the new x, c and d the new y, and the shift is added last; compose and
// placement rely on this layout.
Point2D apply(const Transform2D& t, Point2D p) {
  return Point2D{t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

// t2 after t1.
Transform2D compose(const Transform2D& t2, const Transform2D& t1) {
  Transform2D r;
  r.a = t2.a * t1.a + t2.b * t1.c;
  r.b = t2.a * t1.b + t2.b * t1.d;
  r.c = t2.c * t1.a + t2.d * t1.c;
  r.d = t2.c * t1.b + t2.d * t1.d;
  // The first shift passes through the second linear part: a move by (1, 0) followed by a doubling
  // with no shift of its own gives ox = 2.
  r.ox = t2.a * t1.ox + t2.b * t1.oy + t2.ox;
  r.oy = t2.c * t1.ox + t2.d * t1.oy + t2.oy;
  return r;
}

// Tells whether the x and y scales differ, measured against the sum of the four magnitudes so that
// overall size has no effect. A mirror with a = -1 and d = 1 gives 0, while doubling x alone gives
// |2 - 1| / 3, far above the tolerance.
bool isDistorting(const Transform2D& t) {
  const float diagonal = std::fabs(t.a) + std::fabs(t.d);
  const float cross = std::fabs(t.b) + std::fabs(t.c);
  const float total = diagonal + cross;
  return total > 0.0f && std::fabs(std::fabs(t.a) - std::fabs(t.d)) / total > 0.00001f;
}

// Set-up: options, filter, selection, numbering checks and the group.
bool setUp(const CommandCall& call, CopyRun& run) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  run.reverse = has(g, "REVerse");
  // Stages of "PIPe" and "PROcess" that cannot run here (tool paths,
  // loops...) and the dimension run are refused before anything changes,
  // rather than copying something else. "STRetch" is the placement's own
  // stretch.
  ScanFilterNode* stages = nullptr;
  // This list serves only to test whether its stages can run and is released at once; collect
  // builds its own when the scan starts.
  if (!buildProcessFilterList(g, &stages)) return false;
  run.process = has(g, "PIPe") || has(g, "PROcess");
  const bool runnable = scanFiltersBuilt(stages);
  releaseToFreeList(&stages);
  if (!runnable) {
    g.statusCode.set(status::UICSYS);
    return false;
  }
  run.dimensions = call.command == commandCodeOf("DIMension");
  if (!view || !workspace) {
    g.statusCode.set(status::UWSCUR);
    return false;
  }
  run.startNext = view->viewItemNumber;
  run.startStep = view->viewNumberStep;
  const int16_t defaultLevel = call.command == commandCodeOf("COPy") ? 1 : 0;
  if (!buildItemFilterWithLevel(g, workspace, defaultLevel)) return false;
  const SelectionDescription selection = describeItemSelection(g);
  run.restricted = selection.restricted;
  run.references = selection.references;
  // A unit factor of zero or less is treated as 1, so lengths and points are then read unscaled.
  const float unitScale = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  if (run.dimensions && has(g, "EXTend")) {
    if (!getPointParam(g, optionKeywordNumber("EXTend"), unitScale, run.extendPoint)) return false;
    run.extendGiven = true;
  }
  if (has(g, "OFFset")) {
    run.offset = true;
    if (!getLengthParam(g, optionKeywordNumber("OFFset"), unitScale, run.offsetDistance)) return false;
    // The merging of the offset path ("LOOp") is not part of this edition:
    // refused, not approximated.
    if (has(g, "LOOp")) {
      g.statusCode.set(status::UICSYS);
      return false;
    }
  }
  {
    CurrentContextScope scope(workspace, view);
    if (!checkCurrentItemNumber()) return false;
  }
  run.limit = itemNumberAtOrAfter(view->targetCursor.section, view->viewItemNumber);
  if (run.wrap) {
    // The holder keeps the view's place before the cursor is pointed into the new group. From here
    // on the view targets the group, so the copies land in it; finish puts the holder back.
    copySectionCursor(view->targetCursor, &run.holder);
    ItemTreeNode* group = nullptr;
    {
      CurrentContextScope scope(workspace, view);
      group = createNumberedSection(run.repeat ? "CT" : "C");
    }
    if (!group) return false;
    run.group = group;
    run.holder.section = group->record ? group->record->parentSection : run.holder.section;
    copySectionCursor(run.holder, &view->targetCursor);
    view->targetCursor.section = group;
    view->viewItemNumber = kFirstSectionItemNumber;
  }
  // Taken after the group is made, so with wrap the target is the group itself and its depth
  // includes the group's level.
  copySectionCursor(view->targetCursor, &run.target);
  run.targetDepth = sectionLevel(run.target);
  run.targetWasEmpty = lastItemNumber(run.target.section) == 0;
  return true;
}

// The range a transform run replaces; false with the status set.
bool transformRange(EngineGlobals& g, EngineView* view, CopyRun& run) {
  std::vector<LeadingReference> refs;
  if (!leadingReferences(g, refs)) return false;
  // A transform later deletes every item between rangeFirst and rangeLast, so the selection has to
  // be one unbroken range; several references or a filter by kind or window would leave unselected
  // items inside it.
  if (run.references > 1 || run.restricted) {
    g.statusCode.set(status::UITLIM);
    return false;
  }
  // A path would name another section, whereas the deletion works in the view's own target
  // section.
  if (!refs.empty() && !textAt(g, refs[0].pathText).empty()) {
    g.statusCode.set(status::UITLIM);
    return false;
  }
  if (view->viewItemNumber == 0) {
    g.statusCode.set(status::UIDPOS);
    return false;
  }
  if (has(g, "SECtion")) {
    g.statusCode.set(status::UIKCON);
    return false;
  }
  const ItemTreeNode* section = run.target.section;
  const int16_t firstItem = itemNumberAtOrAfter(section, 1);
  const int16_t lastItem = lastItemNumber(section);
  if (refs.empty()) {
    run.rangeFirst = firstItem;
    run.rangeLast = lastItem;
  } else {
    // A first number of 0 opens the range at the section's first item, and a last number of
    // kNoItemNumber or more closes it at the last one. With items 10, 20 and 30, a reference from
    // 0 to 20 becomes 10 to 20.
    run.rangeFirst = refs[0].first == 0 ? firstItem : refs[0].first;
    run.rangeLast = refs[0].last >= kNoItemNumber ? lastItem : refs[0].last;
  }
  // Noted while the sources still exist; noteChangedRange uses it to decide whether the changed
  // range runs to the end of the section.
  run.followsRange = nextItemNumber(section, run.rangeLast) < kNoItemNumber;
  return true;
}

// The placement T, its repeat increment R and the distorting flag.
bool placement(EngineGlobals& g, const CommandCall& call, CopyRun& run) {
  const float unitScale = call.workspace->unitFactor > 0.0f ? call.workspace->unitFactor : 1.0f;
  if (!getPositionArgs(g, unitScale, run.placement)) return false;
  Transform2D& t = run.placement.transform;
  run.distorting = isDistorting(t);
  // A distorting transform is applied by the scan in collect, not to the single copies. The
  // collected items are then already placed, which leaves no room for a second repeat with another
  // placement.
  if (run.distorting) {
    if (has(g, "POSition")) {
      const Point2D moved = apply(t, run.placement.from);
      t.ox += run.placement.target.x - moved.x;
      t.oy += run.placement.target.y - moved.y;
    }
    if (run.repeats > 1) {
      g.statusCode.set(status::UIKCON);
      return false;
    }
    return true;
  }
  // The offset is taken out here because copyItemsCommand adds k times the offset for repeat k: an
  // offset of (5, 0) places the repeats at 5, 10 and 15 instead of adding it twice.
  t.ox -= run.placement.offset.x;
  t.oy -= run.placement.offset.y;
  // The square root of the determinant is the uniform scale. Dividing it out leaves an increment
  // that turns but does not grow: a transform with scale 2 and a turn of 30 degrees gives a second
  // copy turned by 60 degrees, still at scale 2.
  const float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  Transform2D r = t;
  if (scale > 0.0f) {
    r.a /= scale;
    r.b /= scale;
    r.c /= scale;
    r.d /= scale;
  }
  // The shift is corrected so that the base point maps onto itself, which makes the repeats turn
  // about it rather than about the origin.
  const Point2D pivot = run.placement.base;
  const Point2D moved = apply(r, pivot);
  r.ox += pivot.x - moved.x;
  r.oy += pivot.y - moved.y;
  run.increment = r;
  return true;
}

// Collects the scan's entries into the sequence; counts them and notes the
// relative numbers of a keep-numbers run.
void collect(EngineGlobals& g, CopyRun& run) {
  // Without FILe or SECtion the items come from the section the view was in: the target, or with
  // wrap the holder, since the group is still empty.
  SectionCursor source;
  copySectionCursor(run.target, &source);
  if (run.wrap) copySectionCursor(run.holder, &source);
  if (has(g, "FILe")) {
    // A section of another design, read into a workspace of its own that is
    // closed once the copies are collected.
    if (!getTargetSection(g, run.fileWorkspace, source)) return;
    run.images.take();
  } else if (has(g, "SECtion")) {
    findSectionParam(g, parameterSlot(g, optionKeywordNumber("SECtion")).firstText, &source);
    if (!g.statusCode.isBlank()) return;
  }
  ItemListEntry* criteria = nullptr;
  if (!leadingItemList(g, source, &criteria)) return;
  if (run.wrap && run.group) {
    // The group must not be copied into itself.
    const int16_t groupNumber = run.group->firstNumber;
    for (ItemListEntry* e = criteria; e; e = e->next) {
      if (e->cursor.section != run.holder.section) continue;
      // A range reaching the group is cut back to the item before it: with items 10, 20 and 30 and
      // a group numbered 40, a range running to the end now stops at 30.
      for (NumberRange* r = e->ranges; r; r = r->next)
        if (r->last >= groupNumber) r->last = previousItemNumber(run.holder.section, groupNumber);
    }
  }
  const int mode = has(g, "COOrd") ? 5 : 2;
  // Other transforms stay out of the scan so that copyRepeat can give each repeat its own
  // placement from the same collected items.
  const Transform2D scanTransform = run.distorting ? run.placement.transform : identityTransform();
  ItemScan* scan = nullptr;
  startItemScan(source, &commandItemFilter(), criteria, true, scanTransform, mode, &scan);
  releaseItemList(&criteria);
  // The stages of "PIPe", "PROcess" and "STRetch" work on the scan's items
  // before they are collected; DIMension puts the automatic dimensions in
  // front of them (the dimensions are all it passes on), else "OFFset" (and
  // "KERf") puts the offset stage there: the lines of each outermost section
  // become one path.
  ScanFilterNode* process = nullptr;
  if (scan && buildProcessFilterList(g, &process) && run.dimensions) {
    ScanFilterNode* dimensions = prependScanFilter(kStageDimensions, &process);
    dimensions->fixedGiven = run.extendGiven ? 1 : 0;
    dimensions->fixedPoint = run.extendPoint;
    if (const RangeNode* window = commandItemFilter().windows) {
      dimensions->windowGiven = 1;
      dimensions->window = window->window;
    }
  } else if (scan && g.statusCode.isBlank() && run.offset) {
    ScanFilterNode* offset = prependScanFilter(kStageOffset, &process);
    offset->distance = run.offsetDistance;
    offset->extend = has(g, "EXTend") ? 1 : 0;
    offset->flatOnly = run.kind == RunKind::Transform ? 1 : 0;
    offset->regionMode = has(g, "CP") ? 2 : has(g, "SN") ? 1 : 0;
  }
  if (scan && hasProcessStages(process) && !startScanFilters(process)) endItemScan(&scan);
  if (!hasProcessStages(process)) releaseToFreeList(&process);
  // Level 0 is the bracket of the source section, 1 its own items, 2 and above the nested ones. A
  // source with item 10 and a section 20 holding one item gives 0, 1, 1, 2, then 2 for the inner
  // end and 1 for the outer one.
  int level = 0;
  bool first = true;
  while (scan && g.statusCode.isBlank()) {
    Item* item = nullptr;
    if (process) nextStagedScanItem(&scan, process, &item);
    else nextScanItem(&scan, &item);
    if (!item) break;
    if (first && item->kind != ItemKind::Section) level = 1;  // no bracket: top level at once
    first = false;
    if (item->kind == ItemKind::End && level == 0) {
      freeItem(&item);
      level = 1;
      continue;
    }
    const bool isSection = item->kind == ItemKind::Section;
    const bool isEnd = item->kind == ItemKind::End;
    const bool topLevel = level == 1;
    if (!isEnd && level >= 1) {
      // A duplicate needs target numbers only for top-level entries, as nested items are numbered
      // within their own sections; the other kinds need one for each item that is not a section.
      // One item beside a section of three counts as 2 for a duplicate and 4 for a plain copy.
      if (run.kind == RunKind::Duplicate ? topLevel : !isSection) ++run.counted;
      if (run.keepNumbers && topLevel) {
        // Top-level numbers 20, 30 and 45 give a base of 20, relative numbers 0, 10 and 25, and a
        // last relative of 25.
        if (run.keepBase < 0) run.keepBase = item->number;
        run.lastRelative = static_cast<int16_t>(item->number - run.keepBase);
      }
    }
    if (SectionItem* section = asSection(item)) {
      if (section->external) {
        // An unrestricted duplicate copies the reference itself, so the walk passes over what lies
        // behind it. Otherwise the section is turned into an ordinary one, with no file name, and
        // its contents are collected like the rest.
        const bool keepReference = run.kind == RunKind::Duplicate && !run.restricted && !run.offset;
        if (keepReference) {
          if (scan && scan->walk) walkSkipCurrent(scan->walk);
        } else {
          section->external = 0;
          section->fileName.fill('\0');
        }
      }
    }
      CollectedEntry entry;
    entry.item = item;
    entry.level = level;
    entry.relative = run.keepNumbers && topLevel && !isEnd ? static_cast<int16_t>(item->number - run.keepBase) : 0;
    run.collected.entries.push_back(entry);
    if (isSection) ++level;
    if (isEnd) --level;
    run.maxLevel = std::max(run.maxLevel, level);
  }
  endItemScan(&scan);
  endScanFilters(process);
  releaseToFreeList(&process);
  run.fileWorkspace.reset();  // the collected copies outlive the file's workspace
  if (!g.statusCode.isBlank()) return;
  if (run.counted == 0 && run.kind != RunKind::Transform) g.statusCode.set(status::WILNON);
  else if (run.maxLevel + run.targetDepth > kLevelSlots) g.statusCode.set(status::UWSLEV);
}

// Numbering mode: keep-numbers when it fits, else a step that fits.
void chooseNumbering(CopyRun& run, EngineView* view) {
  EngineGlobals& g = engineGlobals();
  // Empty sections are dropped before the reversed copy is made, so that both sequences hold the
  // same entries.
  if (run.restricted) run.collected.dropEmptySections();
  if (run.reverse) run.reversed = run.collected.reversedCopy();
  const int n = run.repeats;
  if (run.keepGroups) {
    // The replaced range is gone: its entries come back under their numbers.
    run.base = run.keepBase >= 0 ? run.keepBase : run.rangeFirst;
    view->viewItemNumber = run.base;
    return;
  }
  if (run.keepNumbers) {
    // An empty target has nothing to clash with, so the copies start at the source's own first
    // number.
    if (run.targetWasEmpty) view->viewItemNumber = run.keepBase;
    run.base = view->viewItemNumber;
    const int step = view->viewNumberStep;
    // The sum is the last number the final repeat reaches: from 10 with step 10, last relative 20
    // and 2 repeats, the copies take 10 to 30 and 40 to 60, and 10 + 30 * 2 - 10 = 60. If that
    // meets the limit, the source's numbers are given up and a step is chosen instead.
    if (view->viewItemNumber + (step + run.lastRelative) * n - step >= run.limit) {
      run.keepNumbers = false;
      view->viewNumberStep =
          chooseItemNumberStep(view->viewItemNumber, run.limit, n * run.counted, view->viewNumberStep);
    }
    return;
  }
  if (run.kind == RunKind::Transform) {
    // The sources are still in the section here, though their numbers will be free when the copies
    // arrive. The limit is therefore moved to the first item beyond them: with items 10 to 40 in
    // tens and a range of 20 to 30, it becomes 40.
    view->viewItemNumber = run.rangeFirst;
    run.base = run.rangeFirst;
    run.limit = itemNumberAtOrAfter(run.target.section, run.rangeFirst);
    while (run.limit <= run.rangeLast) run.limit = nextItemNumber(run.target.section, run.limit);
  } else {
    run.base = view->viewItemNumber;
  }
  if (view->viewItemNumber + view->viewNumberStep * n * run.counted >= run.limit)
    view->viewNumberStep =
        chooseItemNumberStep(view->viewItemNumber, run.limit, n * run.counted, view->viewNumberStep);
  (void)g;
}

// Per-level numbering of a duplicate run: the next number and step of each
// reproduced section left behind while its sub-sections are filled.
struct LevelState {
  SectionCursor cursor;
  // Holds the number of the section inserted last at this level, not the one after it; the step
  // past it is made when that section ends.
  int16_t next = 0;
  int16_t step = 0;
  bool received = false;
  bool external = false;
};

// One repeat: copies of the sequence placed by p.
void copyRepeat(const CommandCall& call, CopyRun& run, const CollectedSequence& sequence, const Transform2D& p,
                bool reversedRepeat) {
  EngineGlobals& g = engineGlobals();
  EngineView* view = call.view;
  const bool duplicate = run.kind == RunKind::Duplicate;
  // Reversed repeats count down from the highest number while the sequence runs backwards, so the
  // numbers still rise: base 100 with relatives 25, 10 and 0 gives 100, 115 and 125.
  const int16_t mirrorBase = static_cast<int16_t>(run.base + run.lastRelative);
  // The stack starts with the target and gains an entry for each section reproduced; its last
  // entry is where the next copy goes.
  std::vector<LevelState> levels(1);
  copySectionCursor(run.target, &levels[0].cursor);
  int level = 0;
  for (const CollectedEntry& entry : sequence.entries) {
    if (!g.statusCode.isBlank()) break;
    const Item* source = entry.item;
    const bool isSection = source->kind == ItemKind::Section;
    const bool isEnd = source->kind == ItemKind::End;
    // Section brackets are passed over here, so items from all depths land side by side in the
    // target.
    if (!duplicate && !run.keepGroups && (isSection || isEnd)) continue;
    if (run.keepNumbers && !isEnd && entry.level == 1)
      view->viewItemNumber = static_cast<int16_t>(reversedRepeat ? mirrorBase - entry.relative : run.base + entry.relative);
    if (isEnd) {
      // Only an end below the top level closes a reproduced section; the end of the source's own
      // bracket leaves the target on the stack. Numbering then resumes in the outer section: if
      // the closed one was 120 with step 10, the next number is 130 when nothing stands in the
      // way.
      if (levels.size() > 1 && level >= 2) {
        levels.pop_back();
        if (!run.keepNumbers) {
          view->viewItemNumber = levels.back().next;
          view->viewNumberStep = levels.back().step;
          advanceNextItemNumber(view, levels.back().cursor.section);
        }
      }
      --level;
      continue;
    }
    if (isSection && level == 0) {  // the bracket standing for the source section itself
      ++level;
      continue;
    }
    Item* copy = copyItem(source);
    // This refers into the vector, so it must not be used once push_back below has added a level.
    LevelState& here = levels.back();
    // Items inside a reproduced section can keep their own numbers because that section starts out
    // empty.
    const bool keepOwn = run.keepNumbers && level > 1;
    if (!keepOwn) copy->number = view->viewItemNumber;
    if (!run.distorting) transformItem(p, copy);
    if (isSection) {
      ++run.sectionsCopied;
      SectionItem* section = asSection(copy);
      // The name is made unique within the receiving section before insertion. On failure the copy
      // is in no section yet, so it has to be freed here.
      SectionName name = section->name;
      (void)uniqueSectionName(1, here.cursor, &name);
      if (!g.statusCode.isBlank()) {
        freeItem(&copy);
        break;
      }
      section->name = name;
    } else {
      ++run.itemsCopied;
    }
    // A number already taken goes after the last item of the section.
    const int16_t last = lastItemNumber(here.cursor.section);
    if (hasEntry(here.cursor.section, copy->number)) {
      copy->number = static_cast<int16_t>(last + 1);
      view->viewItemNumber = copy->number;
    } else if (!run.keepNumbers && last == 0 && copy->number > 10000 && level > 1) {
      copy->number = kFirstSectionItemNumber;
      view->viewItemNumber = kFirstSectionItemNumber;
    }
    here.received = true;
    ItemTreeNode* node = nullptr;
    // What is needed later is read before the copy is handed to the section; the pointer is not
    // touched after that.
    const bool external = isSection && asSection(copy)->external;
    const bool dimension = asDimension(copy) != nullptr;
    const int16_t number = copy->number;
    insertItemAtCursor(copy, here.cursor, &node);
    // A dimension text that read horizontally before the turn stays level.
    if (dimension && !run.distorting) keepDimensionTextsLevel(call.workspace, p, here.cursor, number, number);
    if (isSection && node) {
      // Numbering goes on inside the new section from its first number.
      here.next = view->viewItemNumber;
      here.step = view->viewNumberStep;
      LevelState inner;
      copySectionCursor(here.cursor, &inner.cursor);
      inner.cursor.section = node;
      inner.external = external;
      levels.push_back(inner);
      ++level;
      if (!run.keepNumbers) {
        view->viewItemNumber = kFirstSectionItemNumber;
        view->viewNumberStep = view->defaultNumberStep;
      }
      continue;
    }
    // When no number is left, this sets WILNUM; the status test at the top of the loop stops the
    // copying and finish reports UILFUL.
    if (!run.keepNumbers) advanceNextItemNumber(view, here.cursor.section);
  }
}

// Deletes the source items of a transform run before their copies come.
void deleteTransformRange(EngineContext* workspace, CopyRun& run) {
  ItemTreeNode* section = run.target.section;
  // The numbers are gathered first, so the walk does not run over a section that is being emptied.
  std::vector<int16_t> numbers;
  for (int16_t n = itemNumberAtOrAfter(section, run.rangeFirst); n <= run.rangeLast && n < kNoItemNumber;
       n = nextItemNumber(section, n))
    numbers.push_back(n);
  for (int16_t n : numbers) {
    // The undo record and the erasing both need the item, so they come before its deletion.
    if (workspace != nullptr && workspace->undo.recording != 0)
      recordUndoItem(workspace, run.target, n, n, true, true);
    if (const Item* item = findItem(section, n)) eraseItemInView(run.target, *item);
    deleteItemByNumber(section, n);
  }
}

// The range the run changed in the view's section, kept for undo as new
// items and drawn: the group's own number with "ITEMREF"; the replaced range
// of a transform run (to the end of the section when nothing followed it);
// else from the starting next number up to the view's next number.
void noteChangedRange(const CommandCall& call, const CopyRun& run) {
  EngineView* view = call.view;
  const ItemTreeNode* section = view->targetCursor.section;
  int16_t first = run.startNext;
  // The view's next number is not used yet, so the range ends one below it: starting at 30 with
  // the next number now 60, the range is 30 to 59.
  int16_t last = static_cast<int16_t>(view->viewItemNumber - 1);
  if (run.wrap && run.group != nullptr) {
    // By now finish has put the view's cursor back on the holder, the section in which the group's
    // number is valid.
    first = last = run.group->firstNumber;
  } else if (run.kind == RunKind::Transform) {
    first = run.rangeFirst;
    last = run.followsRange ? run.rangeLast : lastItemNumber(section);
  } else if (view->viewItemNumber <= run.startNext) {
    return;
  }
  if (first <= 0 || last < first) return;
  if (call.workspace->undo.recording != 0)
    recordUndoItem(call.workspace, view->targetCursor, first, last, false, false);
  drawNewItemsInView(view, view->targetCursor, first, last);
}

void finish(const CommandCall& call, CopyRun& run) {
  EngineGlobals& g = engineGlobals();
  EngineView* view = call.view;
  // Both statuses mean here that the numbers ran out. The command reports them as one and gives
  // the view its starting step back, since the run may have narrowed it.
  if (g.statusCode == status::WILNUM || g.statusCode == status::UILSPA) {
    g.statusCode.set(status::UILFUL);
    if (view) view->viewNumberStep = run.startStep;
  }
  if (!g.statusCode.isBlank() || !view) return;
  if (run.wrap) copySectionCursor(run.holder, &view->targetCursor);
  const bool copied = run.itemsCopied + run.sectionsCopied > 0;
  // When nothing was copied, the next number goes back to the run's base.
  if (!copied && run.kind != RunKind::Transform) view->viewItemNumber = run.base;
  if (run.kind == RunKind::Transform && view->viewItemNumber <= run.startNext) {
    view->viewItemNumber = run.base;
    view->viewNumberStep = run.startStep;
  }
  if (run.keepGroups) {
    // Numbering goes on where it stood before the transform.
    view->viewItemNumber = run.startNext;
    view->viewNumberStep = run.startStep;
  }
  // Numbering carries on after the section's last item, at the next multiple of the starting step:
  // a last item 47 with step 10 gives 50. The result is capped at 30000, which also keeps it
  // within 16 bits.
  if ((run.limit >= kNoItemNumber || run.wrap) && copied && run.startStep > 0) {
    const int last = lastItemNumber(view->targetCursor.section);
    view->viewItemNumber = static_cast<int16_t>(std::min((last / run.startStep + 1) * run.startStep, 30000));
    view->viewNumberStep = run.startStep;
  }
  // The hardware in a new group starts without the settings of its source.
  if (run.wrap && run.group != nullptr && copied)
    resetCopiedHardware(call.workspace, view->targetCursor.section, run.group->firstNumber, run.group->firstNumber);
  noteChangedRange(call, run);
  if (g.interpreter.calls.inputLevel == 0 && g.interpreter.calls.executionLevel == 0) {
    const bool dimension = call.command == commandCodeOf("DIMension");
    if (run.itemsCopied > 0)
      writeCountLine(run.itemsCopied, dimension ? " dimension" : " item", dimension ? " created." : " copied.");
    if (run.sectionsCopied > 0) writeCountLine(run.sectionsCopied, " section", " copied.");
    if (!copied) {
      TextOutput& out = g.output;
      writeText(out, "Warning: no items found");
      writeNewLine(out);
    }
  }
  if (!run.wrap && run.kind != RunKind::Transform && !has(g, "CP") && view->viewItemNumber > 0) {
    // The current position follows the last copy.
    const int16_t last = previousItemNumber(view->targetCursor.section, view->viewItemNumber);
    Item* item = nullptr;
    if (last > 0) (void)getItemByNumber(view->targetCursor, last, &item);
    // The status of this lookup is dropped: if the last item cannot be read or is not a line, the
    // current point stays where it was.
    g.statusCode.clear();
    if (const LineItem* line = asLine(item)) view->currentPoint = line->geometry.end;
    freeItem(&item);
  }
}

}  // namespace

// Runs the engine from set-up to clean-up. Even after a failure it reaches the releases, finish
// and the reset of the filter state, so a new early return would have to do these itself.
void copyItemsCommand(const CommandCall& call, bool wrap, bool repeat) {
  EngineGlobals& g = engineGlobals();
  CopyRun run;
  run.wrap = wrap;
  run.repeat = repeat;
  if (call.command == commandCodeOf("TRAnsform")) run.kind = RunKind::Transform;
  else if (call.command == commandCodeOf("DUPlicate")) run.kind = RunKind::Duplicate;
  EngineView* view = call.view;
  SectionCursor before;
  if (view) copySectionCursor(view->targetCursor, &before);
  bool ok = setUp(call, run);
  if (ok && run.kind == RunKind::Transform) ok = transformRange(g, view, run);
  if (ok) {
    // This has to follow transformRange, which refuses restricted runs: set earlier, it would turn
    // away every transform with an offset or stages.
    if (run.offset || run.process || run.dimensions) run.restricted = true;
    if (repeat) {
      int16_t n = 0;
      ok = getCountParam(g, optionKeywordNumber("TIMes"), n);
      run.repeats = n;
    }
  }
  if (ok) ok = placement(g, call, run);
  if (ok) {
    // The source's numbers only make sense when the copies match one unbroken run of items; a
    // filter, stretch, offset or second reference breaks that match.
    run.keepNumbers = run.kind == RunKind::Duplicate && !run.restricted && !has(g, "STRetch") && !run.offset &&
                      run.references <= 1;
    run.keepGroups = run.kind == RunKind::Transform && has(g, "GROUP") && !run.restricted && !run.distorting &&
                     run.repeats == 1;
    if (run.keepGroups) run.keepNumbers = true;
    collect(g, run);
  }
  if (g.statusCode.isBlank()) chooseNumbering(run, view);
  // Deletion waits until the copies are collected and the numbering is chosen, so a failure in
  // either leaves the sources in place.
  if (g.statusCode.isBlank() && run.kind == RunKind::Transform) deleteTransformRange(call.workspace, run);
  Transform2D t = run.placement.transform;
  const bool fromOrPosition = has(g, "FROm") || has(g, "POSition");
  // With FROm alone the point is its own target, so it stays fixed apart from the repeat offset;
  // POSition moves it onto the given target.
  const Point2D target = has(g, "POSition") ? run.placement.target : run.placement.from;
  for (int k = 1; k <= run.repeats && g.statusCode.isBlank(); ++k) {
    const int16_t savedStep = view->viewNumberStep;
    Transform2D p = t;
    if (!run.distorting) {
      if (fromOrPosition) {
        const Point2D moved = apply(t, run.placement.from);
        p.ox += target.x - moved.x;
        p.oy += target.y - moved.y;
      }
      p.ox += k * run.placement.offset.x;
      p.oy += k * run.placement.offset.y;
    }
    // The first, third and further odd repeats run backwards, the even ones forwards.
    const bool reversedRepeat = run.reverse && k % 2 == 1;
    copyRepeat(call, run, reversedRepeat ? run.reversed : run.collected, p, reversedRepeat);
    if (run.keepNumbers) {
      // The next repeat starts past the highest number of this one: after 10, 20 and 30 with step
      // 10 it begins at 40, which becomes the new base.
      if (reversedRepeat) view->viewItemNumber = static_cast<int16_t>(run.base + run.lastRelative);
      advanceNextItemNumber(view, run.target.section);
      run.base = view->viewItemNumber;
    } else if (run.kind == RunKind::Duplicate) {
      // A step changed while the copies were numbered is not carried into the next repeat.
      view->viewNumberStep = savedStep;
    }
    if (!run.distorting) t = compose(run.increment, t);
  }
  run.collected.release();
  run.reversed.release();
  finish(call, run);
  // Released only after finish, which draws the new copies.
  run.images.release();
  // After a failure finish returns before it moves the cursor, so a view still pointing into the
  // group is put back here.
  if (!g.statusCode.isBlank() && run.wrap && view) copySectionCursor(before, &view->targetCursor);
  resetCommandFilterState();
}

// Chooses between two ways of copying: the list options go to copyItemListsIntoSection, while
// TIMes sends even those to the repeat engine. ITEMREF there asks for the copies to be wrapped in
// a group.
void copyCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  const bool times = has(g, "TIMes");
  const bool itemRef = has(g, "ITEMREF");
  const bool listCopy = has(g, "GROUP") || has(g, "REGROUP") || has(g, "FONt") || has(g, "STROKE") ||
                        has(g, "CONVLP5") || has(g, "CONVQN5") || itemRef;
  if (!times && listCopy) {
    const float unitScale =
        call.workspace && call.workspace->unitFactor > 0.0f ? call.workspace->unitFactor : 1.0f;
    Transform2D placementTransform = identityTransform();
    if (getPlacementPoint(g, unitScale, placementTransform) && g.statusCode.isBlank())
      copyItemListsIntoSection(call, itemRef, nullptr, placementTransform);
    resetCommandFilterState();
    return;
  }
  copyItemsCommand(call, itemRef, times);
}

}  // namespace engine

