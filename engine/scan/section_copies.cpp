#include "engine/scan/section_copies.h"

#include <cstdio>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/unequal_scale.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/variables/variable_copy.h"
#include "engine/walks/item_walk.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kArcPieceTolerance = 0.025f;
constexpr int32_t kPartWorkspaceMode = 5;
constexpr const char* kPartClasses = "0..2,1000..";
constexpr const char* kPartLineTypes = "1..9,13,15,16,41..79,223..224,251..256,261,267..270";

bool isDimension(const Item* item) {
  return item->kind == ItemKind::Distance || item->kind == ItemKind::Angle || item->kind == ItemKind::Radius ||
         item->kind == ItemKind::Diameter;
}

int16_t pieceStep(int count) { return count < 300 ? 100 : count < 2990 ? 10 : 1; }

// A section item entered by the walk goes into the target as a plain
// section and becomes the one being filled.
ItemTreeNode* openSection(EngineContext* workspace, SectionItem* section, ItemTreeNode* target) {
  section->external = 0;
  section->box = emptyBox();
  ItemTreeNode* node = nullptr;
  insertItemInSection(workspace, section, target, &node);
  return node ? node : target;
}

ItemTreeNode* closeSection(ItemTreeNode* target, const ItemTreeNode* top) {
  if (target == top || !target->record || !target->record->parentSection) return target;
  return target->record->parentSection;
}

// An arc under the transform: its pieces in its place, several of them in
// a sub-section of their own.
void placeArc(EngineContext* workspace, const Transform2D& transform, Item* arc, ItemTreeNode* target) {
  Item* pieces = arc;
  transformListUnequal(transform, kArcPieceTolerance, &pieces);
  const int count = countItems(pieces);
  if (count <= 1) {
    if (pieces) insertItemInSection(workspace, pieces, target, nullptr);
    return;
  }
  const int16_t number = pieces->number;
  char name[16];
  std::snprintf(name, sizeof name, "A%d", int(number));
  ItemTreeNode* sub = nullptr;
  insertItemInSection(workspace, newNamedSectionItem(name, number), target, &sub);
  const int16_t step = pieceStep(count);
  int n = 100;
  while (Item* piece = pieces) {
    pieces = piece->next;
    piece->next = nullptr;
    if (!sub || n > kLastItemNumber) {
      freeItem(&piece);
      continue;
    }
    piece->number = static_cast<int16_t>(n);
    n += step;
    insertItemInSection(workspace, piece, sub, nullptr);
  }
}

}  // namespace

void copySectionItems(const SectionCursor& source, ItemTreeNode* target) {
  if (!source.section || !target) return;
  EngineContext* workspace = currentWorkspace();
  std::vector<int16_t> numbers;
  forEachEntry(target, [&](const SectionEntry& entry) { numbers.push_back(entry.number()); });
  for (int16_t n : numbers) deleteItemByNumber(target, n);
  ItemWalk* walk = nullptr;
  startItemWalk(source, nullptr, kTol, nullptr, true, identityTransform(), true, &walk);
  ItemTreeNode* current = target;
  bool first = true;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (SectionItem* section = asSection(item)) {
      if (first) {
        first = false;
        freeItem(&item);
        continue;
      }
      current = openSection(workspace, section, current);
    } else if (item->kind == ItemKind::End) {
      freeItem(&item);
      current = closeSection(current, target);
    } else {
      insertItemInSection(workspace, item, current, nullptr);
    }
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
}

ItemTreeNode* copySectionTransformed(const SectionCursor& cursor, const Transform2D& transform) {
  if (!cursor.section) return nullptr;
  EngineContext* workspace = cursor.workspace ? cursor.workspace : currentWorkspace();
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kTol, nullptr, false, identityTransform(), true, &walk);
  ItemTreeNode* root = nullptr;
  ItemTreeNode* current = nullptr;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (SectionItem* section = asSection(item)) {
      if (!root) {
        section->external = 0;
        section->box = emptyBox();
        root = current = makeItemNode(workspace, item);
      } else {
        current = openSection(workspace, section, current);
      }
      continue;
    }
    if (item->kind == ItemKind::End) {
      freeItem(&item);
      if (current) current = closeSection(current, root);
      continue;
    }
    if (!current || item->kind == ItemKind::Con || item->kind == ItemKind::Mask) {
      freeItem(&item);
      continue;
    }
    if (isDimension(item)) {
      auto* dimension = static_cast<DimensionItem*>(item);
      transformDimension(workspace, true, *dimension, transform, *dimension);
    } else if (const LineItem* line = asLine(item); line && !isStraight(line->geometry)) {
      placeArc(workspace, transform, item, current);
      continue;
    } else {
      transformItem(transform, item);
    }
    insertItemInSection(workspace, item, current, nullptr);
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  return root;
}

ItemTreeNode* collectSectionItems(const SectionCursor& cursor, const ItemFilter* filter) {
  ItemScan* scan = nullptr;
  startItemScan(cursor, filter, nullptr, false, identityTransform(), 0, &scan);
  ItemTreeNode* tree = nullptr;
  if (scan) collectScanItems(ScanCollectMode::Everything, &scan, &tree);
  engineStatus().statusCode.clear();
  return tree;
}

WorkspacePtr makePartWorkspace(EngineContext* workspace, const ItemFilter* filter, const std::string& name,
                               int part) {
  if (!workspace || !workspace->root) return nullptr;
  ItemFilter own;
  if (!filter) {
    initRangeFilter(kPartClasses, kPartLineTypes, &own);
    filter = &own;
  }
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = workspace->root;
  ItemScan* scan = nullptr;
  startItemScan(cursor, filter, nullptr, false, identityTransform(), 0, &scan);
  if (scan) setScanPart(scan, static_cast<int16_t>(part));
  ItemTreeNode* tree = nullptr;
  if (scan) collectScanItems(ScanCollectMode::Everything, &scan, &tree);
  if (filter == &own) resetItemFilter(&own);
  engineStatus().statusCode.clear();
  WorkspacePtr made = makeWorkspace(servicesOf(workspace));
  setWorkspaceFileName(made.get(), name.c_str());
  made->parentWorkspace = workspace;
  made->root = tree;
  resetToFoldedSection(made.get(), nullptr);
  copyAllVariables(&workspace->variables.store, &made->variables.store, engineStatus().statusCode);
  made->mode = kPartWorkspaceMode;
  made->unitFactor = workspace->unitFactor;
  return made;
}

}  // namespace engine
