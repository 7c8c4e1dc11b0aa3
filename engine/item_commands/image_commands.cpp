/*
 * Clips an image to a closed outline, fits one onto an outline or position, and puts one image in
 * another's place. Clipping and fitting share one structure, a group section holding the outline
 * loops at one fixed number and the image at another, and findImageInReference recognises it by
 * its class. The commands resolve their references, build the geometry from copies, then detach
 * and insert nodes. With undo recording, old states are recorded before entries are detached and
 * the new state after insertion, followed by drawing. Errors go to the session's status word, so a
 * blank status after a helper call is part of its result.
 */
#include "engine/item_commands/image_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/fit_scale.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/images/image_registry.h"
#include "engine/kernel/cp_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kClipLineType = 14;
// findImageInReference goes by this class to treat a section as one clipped image, so a clip group
// must carry it for the other commands here to find its image as a whole.
constexpr int16_t kClipGroupClass = 992;
constexpr int16_t kClipOutlineClass = 991;
// Item numbers count in hundredths, so inside a clip group the outline is item 1.00 and the image
// item 2.00.
constexpr int16_t kClipOutlineNumber = 100;
constexpr int16_t kClippedImageNumber = 200;
// Gaps in the outline up to this size are closed when loops are searched, for clipping as well as
// for fitting.
constexpr float kClipLoopGap = 0.25f;
constexpr platform::StatusCode kNotEndToEnd{"UKFEND"};

// Copies of the referenced lines, arcs and curves on the clip line type and
// layer 0; sections are passed over. False when a reference holds any other
// kind (the list is then empty).
bool collectClipOutline(const SectionCursor& cursor, const ItemListEntry* references, ItemListPtr& out) {
  ItemScan* scan = nullptr;
  startItemScan(cursor, nullptr, references, false, identityTransform(), 4, &scan);
  Item* tail = nullptr;
  bool ok = true;
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    // The scan also reports where sections open and close. Those markers are no geometry, so they
    // are dropped without making the reference invalid.
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
      freeItem(&item);
      continue;
    }
    if (!isPathItem(item)) {
      freeItem(&item);
      // The scan runs on after a wrong kind so that it ends in the ordinary way; the copies
      // gathered so far are thrown away below.
      ok = false;
      continue;
    }
    item->typeCode = kClipLineType;
    if (LineItem* line = asLine(item)) line->pointage = 0;
    if (BezierItem* curve = asBezier(item)) curve->pointage = 0;
    // The list owns the item from here. The tail pointer spares a walk through the whole list for
    // each append.
    appendWithTail(item, out.head(), &tail);
  }
  endItemScan(&scan);
  // Separates two outcomes for the caller: false means a wrong kind was referenced, while true
  // with an empty list means that nothing was selected.
  if (!ok) out.reset();
  return ok;
}

// The closed loops of the outline (consumed) as one list of their items;
// empty when none was found.
ItemListPtr closedLoopItems(ItemListPtr outline) {
  // Ownership passes from the smart pointer to the tree, in which the loop search stores each loop
  // it finds as a section.
  Item* list = outline.release();
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  if (!tree) return nullptr;
  LoopSearch search;
  bool built = true;
  findAndStoreLoops(0, kClipLoopGap, tree, &search, &built);
  // The lines that bridge gaps are held by the search and not by the tree, so they are freed
  // separately.
  freeItemList(&search.gapLines);
  ItemListPtr items;
  // The loops are copied out because the tree is freed just below. A failed search or a status
  // other than blank gives the same empty result as finding no loop, and the caller tells them
  // apart by the status.
  if (built && search.loopCount > 0 && engineGlobals().statusCode.isBlank()) {
    Item* tail = nullptr;
    forEachEntry(tree, [&](const SectionEntry& entry) {
      // Only the stored loops: what was left over stays out of the outline.
      if (entry.section && entry.section->kind == kSectionNode)
        forEachItemBelow(entry.section, [&](const Item* item) { appendWithTail(copyItem(item), items.head(), &tail); });
    });
  }
  freeItemTree(&tree);
  return items;
}

}  // namespace

// The leading references name the outline and ITEMREF names the image. Outline and image are both
// checked before the image is detached, so a bad reference leaves the design as it was.
void clipImageCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view) return (void)g.statusCode.set(status::UWSCUR);
  if (!optionPresent(g, kOptionItemRef)) return (void)g.statusCode.set(status::UIDMIS);
  ItemListEntry* references = nullptr;
  if (!leadingItemList(g, view->targetCursor, &references)) return;
  // Releases the reference list on every way out, of which there are many below.
  struct ReferenceGuard {
    ItemListEntry*& list;
    ~ReferenceGuard() { releaseItemList(&list); }
  } guard{references};
  if (!references) return (void)g.statusCode.set(status::UIDMIS);

  SectionCursor holder;
  int16_t imageNumber = kNoItemNumber;
  resolveItemRefParam(workspace, &holder, &imageNumber);
  if (!g.statusCode.isBlank()) return;
  const SectionEntry entry = holder.section ? findEntry(holder.section, imageNumber) : SectionEntry{};
  if (!entry) return (void)g.statusCode.set(status::UILNEX);
  // ITEMREF must name the image item itself; a section that merely contains an image is refused.
  if (!entry.item || !asImage(entry.item)) return (void)g.statusCode.set(status::UIDINV);

  ItemListPtr outline;
  if (!collectClipOutline(view->targetCursor, references, outline)) {
    // A status already set by the scan says more than the general one, so it is not overwritten.
    if (g.statusCode.isBlank()) g.statusCode.set(status::UILDAT);
    return;
  }
  if (!g.statusCode.isBlank()) return;
  if (!outline) return (void)g.statusCode.set(status::WILNON);
  ItemListPtr loops = closedLoopItems(std::move(outline));
  if (!g.statusCode.isBlank()) return;
  if (!loops) return (void)g.statusCode.set(kNotEndToEnd);

  if (workspace->undo.recording != 0) recordUndoItem(workspace, holder, imageNumber, imageNumber, true, true);
  // The image node itself is moved into the group, not a copy of it. From here on each way out
  // must put it back or hand it to the group.
  ItemTreeNode* imageNode = detachEntry(holder.section, imageNumber);
  if (!imageNode) return (void)g.statusCode.set(status::UILNEX);
  ItemTreeNode* group = nullptr;
  {
    // The new section is created in the current context, so the workspace and view of the call are
    // made current for this step.
    CurrentContextScope scope(workspace, view);
    group = createNumberedSection("CLIP");
  }
  if (!group) {
    // The image goes back where it was.
    insertItemNode(imageNode, holder.section);
    return;
  }
  group->record->sectionClass = kClipGroupClass;
  const int16_t groupNumber = group->firstNumber;
  Item* loopList = loops.release();
  ItemTreeNode* clipTree = nullptr;
  buildItemTree(&loopList, 0, &clipTree);
  // An empty node stands in when no tree was built, so that the outline section can still be
  // defined.
  if (!clipTree) clipTree = newNamedSectionNode(nullptr);
  ItemTreeNode* clip = defineSection(clipTree, "CLIP", kClipOutlineNumber, group);
  if (clip && clip->record) clip->record->sectionClass = kClipOutlineClass;
  // The number is changed while the node is detached, before it is placed in the group beside the
  // outline.
  renumberDetachedEntry(imageNode, kClippedImageNumber);
  insertItemNode(imageNode, group);
  if (workspace->undo.recording != 0) recordUndoItem(workspace, holder, groupNumber, groupNumber, false, false);
  drawNewItemsInView(view, holder, groupNumber, groupNumber);
}

// ---- images in references ----

namespace {

// Counts the images below the section, keeping the last one and the section
// it lies in.
void collectImagesBelow(ItemTreeNode* section, int* count, ItemTreeNode** holder, Item** image) {
  // Holder and image are overwritten at each find, so they are meaningful to a caller that needs
  // one image just when the count is 1. External designs are not entered, since their items belong
  // to another design.
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) {
      if (asImage(entry.item)) {
        ++*count;
        *holder = section;
        *image = entry.item;
      }
    } else if (entry.section && entry.section->kind != kExternalNode) {
      collectImagesBelow(entry.section, count, holder, image);
    }
  });
}

}  // namespace

// Resolves a reference in three ways. If the section is itself a clip group, the number is ignored
// and the whole group is searched; if the number names an item, it must be an image; if it names a
// sub-section, all levels below it are searched. The callers here accept a result of exactly 1, so
// a group with two images counts as ambiguous.
int findImageInReference(ItemTreeNode* section, int16_t number, ItemTreeNode** holder, Item** image) {
  *holder = nullptr;
  *image = nullptr;
  if (!section) return 0;
  int count = 0;
  if (section->record && section->record->sectionClass == kClipGroupClass) {
    collectImagesBelow(section, &count, holder, image);
    return count;
  }
  const SectionEntry entry = findEntry(section, number);
  if (entry.item) {
    if (!asImage(entry.item)) return 0;
    *holder = section;
    *image = entry.item;
    return 1;
  }
  if (entry.section && entry.section->kind != kExternalNode)
    collectImagesBelow(entry.section, &count, holder, image);
  return count;
}

// ---- fitting an image onto an outline ----

namespace {

constexpr int kOptionClipToOutline = 54;  // CP
constexpr int kOptionClass = 37;          // CLAss
constexpr int kOptionPosition = 205;      // POSition
constexpr int kOptionMirror = 217;        // REVerse
constexpr int kOptionKeepSize = 223;      // SC
constexpr int kOptionTouching = 253;      // TCN
constexpr float kShortestLoop = 0.015f;
constexpr float kThinLoopFactor = kPointTolerance;  // area / length: a loop no wider than a point
constexpr float kPickLineLength = 0.1f;
constexpr float kPickDistance = 0.05f;

// Copies of the lines, arcs and curves of the design the command's item
// filter selects in the whole workspace (of the part when above 0): design
// classes only, and without a CLAss the cutting rules alone.
ItemListPtr collectOutlineItems(EngineGlobals& g, EngineContext* workspace, int part) {
  // Extends the shared command filter in place, which is why fitImageToOutline holds a
  // CommandFilterReset while this runs.
  if (!buildItemFilter(g, workspace)) return nullptr;
  ItemFilter& filter = commandItemFilter();
  filter.classMode = 2;
  appendFilterCategory(&filter, parseRangeList(kRuleClasses, kCatClasses));
  // Stays 0 both without CLAss and with CLAss 0, so either way the outline is limited to cutting
  // rules.
  float wanted = 0.0f;
  if (optionPresent(g, kOptionClass)) getIntParam(g, kOptionClass, wanted);
  if (wanted == 0.0f) appendFilterCategory(&filter, newCategoryRange(kCatGenTypes, 1, 1));
  return ItemListPtr(collectDesignPaths(workspace, workspace->root, part, &filter, identityTransform()));
}

// One closed outline of a filled area: an outer loop with its holes joined
// in.
struct FilledLoop {
  ItemListPtr items;
  // Scratch value of pickTargetLoop, written anew for each touching line; it does not say that the
  // loop was chosen.
  bool marked = false;
};

// The filled loops of the outline (consumed, set to the clip line type):
// each outer loop with the holes inside it, gaps up to the tolerance
// closed; loops shorter than 0.015 or enclosing less than 0.005 x their
// length are left out.
std::vector<FilledLoop> buildFilledLoops(ItemListPtr outline, float gap) {
  for (Item* item = outline.get(); item; item = item->next) item->typeCode = kClipLineType;
  Item* items = outline.release();
  LoopSearch search;
  findLoops(0, gap, &items, &search);
  // Whatever the search left in the item list belongs to no loop and is dropped, as are the
  // bridging lines, which are kept apart.
  freeItemList(&items);
  freeItemList(&search.gapLines);
  mergeFollowingLoops(search.loops);
  std::vector<FilledLoop> loops;
  for (Loop* loop = search.loops; loop; loop = loop->next) {
    if (loop->kind == kLoopOpen || !loop->items) continue;
    const float length = itemListLength(loop->items);
    const double area = std::fabs(itemListSignedArea(loop->items));
    // The area is compared with the length to catch slivers. A strip 10 by 0.004 has length 20.008
    // and area 0.04, below 0.005 x 20.008 = 0.1, and is dropped; a unit square has area 1 against
    // 0.02 and stays. The absolute value is needed because the sign depends on the direction of
    // the loop.
    if (length < kShortestLoop || area < kThinLoopFactor * length) continue;
    FilledLoop kept;
    kept.items.reset(loop->items);
    // The kept loop owns the items now; without clearing the pointer freeLoopList would free them
    // a second time.
    loop->items = nullptr;
    loops.push_back(std::move(kept));
  }
  freeLoopList(&search.loops);
  return loops;
}

// The one loop the touching lines single out: for each line longer than
// 0.1, the loops passing within 0.05 of its midpoint are marked, and when
// any is marked the others stop being candidates. -1 unless exactly one
// candidate is left.
int pickTargetLoop(const Item* lines, std::vector<FilledLoop>& loops) {
  // Each line narrows the set further. With loops A, B and C, a first line near A and B removes C,
  // and a second near B alone removes A, which leaves B. If the second line were near C alone, no
  // candidate would remain and the result would be -1.
  std::vector<bool> candidate(loops.size(), true);
  for (const Item* item = lines; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line || itemLength(line) <= kPickLineLength) continue;
    const Point2D middle = cp_items::pointOn(line->geometry, itemLength(line) / 2.0f);
    bool any = false;
    for (FilledLoop& loop : loops) {
      loop.marked = nearestPointOnList(loop.items.get(), middle, nullptr, nullptr, nullptr) <= kPickDistance;
      any = any || loop.marked;
    }
    // A line far from every loop says nothing about the choice, so it is ignored instead of ruling
    // out all candidates.
    if (!any) continue;
    for (size_t i = 0; i < loops.size(); ++i)
      if (!loops[i].marked) candidate[i] = false;
  }
  int chosen = -1;
  for (size_t i = 0; i < loops.size(); ++i) {
    if (!candidate[i]) continue;
    // A second candidate makes the choice ambiguous. The caller then goes on with all loops, not
    // with an arbitrary one.
    if (chosen >= 0) return -1;
    chosen = static_cast<int>(i);
  }
  return chosen;
}

// Copies of the lines and arcs of the TCN references, curves approximated
// by arcs.
ItemListPtr touchingLines(EngineGlobals& g, EngineContext* workspace, const SectionCursor& base) {
  ItemListEntry* list = getItemListParam(g, kOptionTouching, 0, base);
  if (!list) return nullptr;
  ItemListPtr lines;
  Item* tail = nullptr;
  ItemScan* scan = nullptr;
  startItemScan(base, nullptr, list, false, identityTransform(), 4, &scan);
  while (scan) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (!item) break;
    if (isPathItem(item)) {
      appendWithTail(item, lines.head(), &tail);
    } else {
      freeItem(&item);
    }
  }
  endItemScan(&scan);
  releaseItemList(&list);
  // The approximation may replace the head of the list, so it works on a plain pointer that is
  // wrapped again afterwards.
  Item* all = lines.release();
  approximateBeziers(workspace, &all);
  return ItemListPtr(all);
}

// The loops as the clip outline "CLIP" of a clip group: one section "F<i>"
// per loop.
ItemTreeNode* loopSectionTree(std::vector<FilledLoop>& loops) {
  ItemTreeNode* tree = newNamedSectionNode(nullptr);
  // Spreads the sections over the number range: up to 290 loops are 100 apart, 291 loops are 99
  // apart, and 1000 loops are 29 apart with the last at 29000, which still fits a 16-bit number.
  // The lower bound of 1 avoids a division by zero for an empty list.
  const int16_t step = static_cast<int16_t>(std::min<size_t>(100, 29000 / std::max<size_t>(1, loops.size())));
  for (size_t i = 0; i < loops.size(); ++i) {
    Item* items = loops[i].items.release();
    ItemTreeNode* node = nullptr;
    buildItemTree(&items, 0, &node);
    if (!node) continue;
    char name[16];
    std::snprintf(name, sizeof name, "F%d", static_cast<int>(i + 1));
    defineSection(node, name, static_cast<int16_t>(step * static_cast<int16_t>(i + 1)), tree);
  }
  return tree;
}

// Whether the section is the node or lies below it.
bool sectionLiesIn(const ItemTreeNode* section, const ItemTreeNode* node) {
  // Climbs the parent links from the section upwards. These links hold inside a detached subtree
  // as well, so the test also works after the node has left the design.
  for (const ItemTreeNode* at = section; at; at = at->record ? at->record->parentSection : nullptr)
    if (at == node) return true;
  return false;
}

BoundingBox loopsBox(const std::vector<FilledLoop>& loops) {
  BoundingBox box;
  for (const FilledLoop& loop : loops) unionBox(pathListBox(loop.items.get()), &box);
  return box;
}

}  // namespace

// Makes a fitted copy of the image and puts it at the target number, either bare or in a clip
// group. The target is the box of the selected outline, of its closed loops, or of a rectangle at
// POSition. Under FITIMAGE the source leaves its place; for other commands it stays. True means
// that the copy was placed.
bool fitImageToOutline(const CommandCall& call, const SectionCursor& imageCursor, int16_t imageNumber,
                       const SectionCursor& targetCursor, int16_t targetNumber) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  const bool underFit = call.command == commandCodeOf("FITIMAGE");
  // POSition replaces the outline altogether, so it also switches off clipping and proportional
  // fitting; the rectangle built for it already has the image's own size.
  const bool outlineMode = !optionPresent(g, kOptionPosition);
  const bool keepProportions = outlineMode && !optionPresent(g, kOptionKeepSize);
  const bool clip = outlineMode && optionPresent(g, kOptionClipToOutline);
  const bool mirror = optionPresent(g, kOptionMirror);
  const bool pick = optionPresent(g, kOptionTouching);
  // Clears the shared command filter on every return, as the outline selection adds categories to
  // it.
  CommandFilterReset filterReset;

  ItemTreeNode* holder = nullptr;
  Item* image = nullptr;
  if (findImageInReference(imageCursor.section, imageNumber, &holder, &image) != 1) {
    g.statusCode.set(status::UILDAT);
    return false;
  }
  BoundingBox imageBox;
  itemBox(image, &imageBox);

  ItemListPtr outline;
  if (outlineMode) {
    outline = collectOutlineItems(g, workspace, partNumberParam());
    if (!g.statusCode.isBlank()) return false;
  } else {
    Point2D corner;
    if (!getPointParam(g, kOptionPosition, currentUnitScale(), corner)) return false;
    // The point is the corner at the smallest x and largest y. An image 4 wide and 3 high placed
    // at (10, 20) gets x from 10 to 14 and y from 17 to 20.
    BoundingBox placed;
    placed.xmin = corner.x;
    placed.xmax = corner.x + (imageBox.xmax - imageBox.xmin);
    placed.ymin = corner.y - (imageBox.ymax - imageBox.ymin);
    placed.ymax = corner.y;
    outline = boxToItemList(placed);
  }
  if (!outline) {
    g.statusCode.set(status::WILNON);
    return false;
  }

  std::vector<FilledLoop> loops;
  // Measured now because the outline is consumed when loops are built. Without clipping or picking
  // this box is the final target, and the outline need not be closed.
  BoundingBox target = pathListBox(outline.get());
  if (clip || pick) {
    loops = buildFilledLoops(std::move(outline), kClipLoopGap);
    if (!g.statusCode.isBlank()) return false;
    if (loops.empty()) {
      g.statusCode.set(kNotEndToEnd);
      return false;
    }
    // With a single loop there is nothing to choose, so the touching references are not even read.
    if (pick && loops.size() > 1) {
      ItemListPtr lines = touchingLines(g, workspace, view->targetCursor);
      if (!g.statusCode.isBlank()) return false;
      const int chosen = pickTargetLoop(lines.get(), loops);
      if (chosen >= 0) {
        FilledLoop one = std::move(loops[static_cast<size_t>(chosen)]);
        loops.clear();
        loops.push_back(std::move(one));
      }
    }
    // Measured again from the remaining loops, so that stray pieces of the outline and loops not
    // picked have no influence on the fit.
    target = loopsBox(loops);
    // When picking without clipping, the loops served to find the box and are not stored in the
    // design.
    if (!clip) loops.clear();
  }
  outline.reset();

  // The fit is applied to a copy, so the source is unchanged should the target turn out to be
  // unusable further down.
  Item* copy = copyItem(image);
  Transform2D fit = identityTransform();
  fitBoxTransform(imageBox, target.xmin, target.xmax, target.ymin, target.ymax, mirror, keepProportions, 1.0f,
                  0.0f, &fit);
  transformItem(fit, copy);

  // The source image leaves its place (FITIMAGE) and whatever holds the
  // target number is replaced.
  ItemTreeNode* source = nullptr;
  if (underFit) {
    if (workspace->undo.recording != 0)
      recordUndoItem(workspace, imageCursor, imageNumber, imageNumber, true, true);
    source = detachEntry(imageCursor.section, imageNumber);
  }
  const SectionCursor& place = targetCursor;
  // The target section may lie inside the entry just detached. Inserting there would put the
  // result in a tree that is freed at the end, so this is tested before anything at the target is
  // touched.
  if (source && sectionLiesIn(place.section, source)) {
    // The target went with the source: the source goes back.
    insertItemNode(source, imageCursor.section);
    freeItem(&copy);
    g.statusCode.set(status::UILNEX);
    return false;
  }
  // The old entry is recorded and removed first, because the result takes over exactly its number.
  if (hasEntry(place.section, targetNumber)) {
    if (workspace->undo.recording != 0)
      recordUndoItem(workspace, place, targetNumber, targetNumber, true, true);
    ItemTreeNode* old = detachEntry(place.section, targetNumber);
    freeItemTree(&old);
  }

  if (clip) {
    char name[16];
    // The name carries the whole part of the image's number: 1250 gives "BG12".
    std::snprintf(name, sizeof name, "BG%d", image->number / 100);
    ItemTreeNode* group = defineSection(newNamedSectionNode(""), name, targetNumber, place.section);
    if (group && group->record) group->record->sectionClass = kClipGroupClass;
    // The group gets the same layout as in clipImageCommand, outline at 100 and image at 200,
    // while the group itself stands at the target number.
    ItemTreeNode* clipNode = defineSection(loopSectionTree(loops), "CLIP", kClipOutlineNumber, group);
    if (clipNode && clipNode->record) clipNode->record->sectionClass = kClipOutlineClass;
    copy->number = kClippedImageNumber;
    addItemToSection(copy, group, nullptr);
  } else {
    // Without a clip group the image itself takes the target number, so the undo record and the
    // drawing below serve both cases alike.
    copy->number = targetNumber;
    addItemToSection(copy, place.section, nullptr);
  }
  if (workspace->undo.recording != 0)
    recordUndoItem(workspace, place, targetNumber, targetNumber, false, false);
  drawNewItemsInView(view, place, targetNumber, targetNumber);
  // The detached source is freed last, since under FITIMAGE the image can lie inside it and its
  // number is still read for the group's name.
  freeItemTree(&source);
  return true;
}

namespace {

// The section and first number of the command's first item reference.
bool firstReference(EngineGlobals& g, const SectionCursor& base, SectionCursor* cursor, int16_t* number) {
  ItemListEntry* references = nullptr;
  if (!leadingItemList(g, base, &references)) return false;
  if (!references || !references->ranges) {
    releaseItemList(&references);
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  *cursor = references->cursor;
  *number = references->ranges->first;
  // The cursor and the number have been copied out by now; nothing of the list is used after its
  // release.
  releaseItemList(&references);
  return true;
}

// The section and number of the command's one leading reference.
bool singleReference(EngineGlobals& g, SectionCursor* cursor, int16_t* number) {
  // Reads the parameter slot directly and takes the first number in it. A text in the slot names
  // the section, and without one index 0 is passed to the section lookup.
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!optionPresent(g, kLeadingArgument) || slot.numberCount == 0) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  if (!getItemNumber(g, slot.firstNumber, *number)) return false;
  findSectionParam(g, slot.textCount > 0 ? slot.firstText : 0, cursor);
  if (g.statusCode.isBlank() && !cursor->section) g.statusCode.set(status::USNNOT);
  return g.statusCode.isBlank();
}

}  // namespace

// The leading reference names the image and ITEMREF the place for the result. The numbering step
// runs between reading the two, so ITEMREF is resolved after the view's next number has moved on.
void fitImageCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view) return (void)g.statusCode.set(status::UWSCUR);
  if (!optionPresent(g, kOptionItemRef)) return (void)g.statusCode.set(status::UIDMIS);
  SectionCursor imageCursor;
  int16_t imageNumber = kNoItemNumber;
  if (!firstReference(g, view->targetCursor, &imageCursor, &imageNumber)) return;
  {
    // The result takes the next number of the view: a group made and
    // dropped moves it on.
    CurrentContextScope scope(workspace, view);
    ItemTreeNode* step = createNumberedSection("BG");
    if (!step) return;
    ItemTreeNode* parent = step->record ? step->record->parentSection : nullptr;
    // The section is taken out of its parent before it is freed, so the parent keeps no entry for
    // it.
    ItemTreeNode* dropped = parent ? detachSectionNode(parent, step->firstNumber) : nullptr;
    freeItemTree(&dropped);
  }
  SectionCursor targetCursor;
  int16_t targetNumber = kNoItemNumber;
  resolveItemRefParam(workspace, &targetCursor, &targetNumber);
  if (!g.statusCode.isBlank()) return;
  if (!targetCursor.section) return (void)g.statusCode.set(status::UILNEX);
  fitImageToOutline(call, imageCursor, imageNumber, targetCursor, targetNumber);
}

// The leading reference names the new image and ITEMREF the old one. Both references must lead to
// exactly one image, which may lie in a group.
void repImageCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view) return (void)g.statusCode.set(status::UWSCUR);
  if (!optionPresent(g, kOptionItemRef)) return (void)g.statusCode.set(status::UIDMIS);
  SectionCursor newCursor;
  int16_t newNumber = kNoItemNumber;
  if (!singleReference(g, &newCursor, &newNumber)) return;
  SectionCursor oldCursor;
  int16_t oldNumber = kNoItemNumber;
  resolveItemRefParam(workspace, &oldCursor, &oldNumber);
  if (!g.statusCode.isBlank()) return;
  if (!oldCursor.section) return (void)g.statusCode.set(status::UILNEX);
  // Two references into the same section end the command with neither a change nor a status.
  if (oldCursor.section == newCursor.section) return;

  ItemTreeNode* newHolder = nullptr;
  ItemTreeNode* oldHolder = nullptr;
  Item* newImage = nullptr;
  Item* oldImage = nullptr;
  if (findImageInReference(newCursor.section, newNumber, &newHolder, &newImage) != 1 ||
      findImageInReference(oldCursor.section, oldNumber, &oldHolder, &oldImage) != 1)
    return (void)g.statusCode.set(status::UILDAT);
  if (newImage == oldImage) return (void)g.statusCode.set(status::WILUPD);

  BoundingBox oldBox;
  BoundingBox newBox;
  itemBox(oldImage, &oldBox);
  itemBox(newImage, &newBox);
  const float s = fitScale(oldBox.xmax - oldBox.xmin, oldBox.ymax - oldBox.ymin, newBox, 0.0f);
  const Point2D oldCentre{(oldBox.xmin + oldBox.xmax) / 2.0f, (oldBox.ymin + oldBox.ymax) / 2.0f};
  const Point2D newCentre{(newBox.xmin + newBox.xmax) / 2.0f, (newBox.ymin + newBox.ymax) / 2.0f};
  // Scales about the origin, then shifts so that the centres coincide. With an old centre of (5,
  // 3), a new one of (10, 10) and a scale of 0.3 the shift is (2, 0), and the new centre lands at
  // 0.3 x 10 + 2 = 5 and 0.3 x 10 + 0 = 3.
  const Transform2D move{oldCentre.x - s * newCentre.x, oldCentre.y - s * newCentre.y, s, 0.0f, 0.0f, s};

  // Both leave their places; the new image takes the old one's number and
  // place, scaled into its box.
  const int16_t oldImageNumber = oldImage->number;
  // The old image may lie deeper than its reference says, so this cursor points to the section
  // that really holds it; undo, insertion and drawing all use it.
  SectionCursor oldLeaf;
  setSectionCursor(workspace, oldHolder, &oldLeaf);
  if (workspace->undo.recording != 0) {
    // Both old states are recorded before either image is detached. For the new image the record
    // covers the entry the reference named, which may be a whole group.
    recordUndoItem(workspace, newCursor, newNumber, newNumber, true, true);
    recordUndoItem(workspace, oldLeaf, oldImageNumber, oldImageNumber, true, true);
  }
  // The new image's own leaf, and the group it came in when the reference
  // named one.
  Item* moved = detachItem(newHolder, newImage->number);
  // When the image was found below the referenced entry, that entry is emptied of its purpose and
  // goes too. The image has been detached before, so it is not freed along with the group.
  ItemTreeNode* newGroup =
      newHolder != newCursor.section ? detachEntry(newCursor.section, newNumber) : nullptr;
  Item* replaced = detachItem(oldHolder, oldImageNumber);
  releaseImageItems(&replaced);
  freeItemTree(&newGroup);
  if (!moved) return;
  // The image goes in as a single item, so a link to a former neighbour must not come along.
  moved->next = nullptr;
  moved->number = oldImageNumber;
  transformItem(move, moved);
  const SectionCursor& place = oldLeaf;
  // The old image has left this number already, so the new one takes it without a clash.
  addItemToSection(moved, place.section, nullptr);
  if (workspace->undo.recording != 0)
    recordUndoItem(workspace, place, oldImageNumber, oldImageNumber, false, false);
  drawNewItemsInView(view, place, oldImageNumber, oldImageNumber);
}

}  // namespace engine
