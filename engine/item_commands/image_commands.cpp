#include "engine/item_commands/image_commands.h"

#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kClipLineType = 14;
constexpr int16_t kClipGroupClass = 992;
constexpr int16_t kClipOutlineClass = 991;
constexpr int16_t kClipOutlineNumber = 100;
constexpr int16_t kClippedImageNumber = 200;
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
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) {
      freeItem(&item);
      continue;
    }
    if (!isPathItem(item)) {
      freeItem(&item);
      ok = false;
      continue;
    }
    item->typeCode = kClipLineType;
    if (LineItem* line = asLine(item)) line->pointage = 0;
    if (BezierItem* curve = asBezier(item)) curve->pointage = 0;
    appendWithTail(item, out.head(), &tail);
  }
  endItemScan(&scan);
  if (!ok) out.reset();
  return ok;
}

// The closed loops of the outline (consumed) as one list of their items;
// empty when none was found.
ItemListPtr closedLoopItems(ItemListPtr outline) {
  Item* list = outline.release();
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  if (!tree) return nullptr;
  LoopSearch search;
  bool built = true;
  findAndStoreLoops(0, kClipLoopGap, tree, &search, &built);
  freeItemList(&search.gapLines);
  ItemListPtr items;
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

void clipImageCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view) return (void)g.statusCode.set(status::UWSCUR);
  if (!optionPresent(g, kOptionItemRef)) return (void)g.statusCode.set(status::UIDMIS);
  ItemListEntry* references = nullptr;
  if (!leadingItemList(g, view->targetCursor, &references)) return;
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
  if (!entry.item || !asImage(entry.item)) return (void)g.statusCode.set(status::UIDINV);

  ItemListPtr outline;
  if (!collectClipOutline(view->targetCursor, references, outline)) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UILDAT);
    return;
  }
  if (!g.statusCode.isBlank()) return;
  if (!outline) return (void)g.statusCode.set(status::WILNON);
  ItemListPtr loops = closedLoopItems(std::move(outline));
  if (!g.statusCode.isBlank()) return;
  if (!loops) return (void)g.statusCode.set(kNotEndToEnd);

  if (workspace->undo.recording != 0) recordUndoItem(workspace, holder, imageNumber, imageNumber, true, true);
  ItemTreeNode* imageNode = detachEntry(holder.section, imageNumber);
  if (!imageNode) return (void)g.statusCode.set(status::UILNEX);
  ItemTreeNode* group = nullptr;
  {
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
  if (!clipTree) clipTree = newNamedSectionNode(nullptr);
  ItemTreeNode* clip = defineSection(clipTree, "CLIP", kClipOutlineNumber, group);
  if (clip && clip->record) clip->record->sectionClass = kClipOutlineClass;
  renumberDetachedEntry(imageNode, kClippedImageNumber);
  insertItemNode(imageNode, group);
  if (workspace->undo.recording != 0) recordUndoItem(workspace, holder, groupNumber, groupNumber, false, false);
  drawNewItemsInView(view, holder, groupNumber, groupNumber);
}

}  // namespace engine
