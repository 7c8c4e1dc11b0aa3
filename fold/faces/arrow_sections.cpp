/*
 * Explodes arrow items one at a time and sorts the resulting pieces into a tree of numbered
 * section nodes. The piece list is read as a stream in which a section piece opens a stroke group,
 * an end piece closes it and the pieces between are its content. Ownership moves with the data:
 * items leave the caller's list, their pieces wait in a collecting list, and from there they go
 * into a group or are freed.
 */
#include "fold/faces/arrow_sections.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/base/item.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace fold {

namespace {

constexpr int16_t kEntryStep = 100;  // 1.00
constexpr int kItemNumberLimit = 29900;
constexpr int32_t kLastExplodedKind = 11;

// Name and number come from the same n, so n = 3 with prefix "A" gives "A3" numbered 300; the
// number is an int16_t, which holds n up to 327.
engine::ItemTreeNode* defineNumbered(const char* prefix, int n, engine::ItemTreeNode* parent) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%d", prefix, n);
  return engine::defineSection(engine::newNamedSectionNode(name), name, static_cast<int16_t>(n * kEntryStep),
                               parent);
}

// The collected pieces into the group, numbered after its last item; what
// finds no room is freed.
void moveInto(engine::EngineContext* workspace, engine::Item** collected, engine::ItemTreeNode* group) {
  if (!*collected) return;
  // The exchange empties the caller's list so that the next group starts with none of these
  // pieces.
  engine::ItemListPtr pieces(std::exchange(*collected, nullptr));
  if (group) engine::insertNumberedItems(workspace, std::move(pieces), group, kItemNumberLimit);
}

struct ArrowGroups {
  engine::EngineContext* workspace;
  int16_t mode;
  float size;
  engine::ItemTreeNode* arrow;
  int count = 0;
  engine::ItemTreeNode* current = nullptr;

  // One counter serves both prefixes, so a filled group followed by a stroked one gives F1 and S2.
  // A stroked group of an arrow of size 0.05 records margin 0.2, a filled one 0.
  void open(int16_t fillMode) {
    ++count;
    current = defineNumbered(fillMode == engine::kFillFilled ? "F" : "S", count, arrow);
    engine::SectionRecord* record = current->record;
    record->sectionClass = mode;
    record->marginMode = fillMode;
    record->margin = fillMode < engine::kFillFilled ? std::max(kLeastArrowSize, size) : 0.0f;
  }
};

void addArrow(engine::EngineContext* workspace, int16_t mode, engine::Item* item, int k,
              engine::ItemTreeNode* parent) {
  const engine::ArrowItem* arrow = engine::asArrow(item);
  // The size is copied now because the item is gone after the explosion; an item that is no arrow
  // counts as size 0.
  ArrowGroups groups{workspace, mode, arrow ? arrow->size : 0.0f, defineNumbered("A", k, parent)};
  engine::Item* pieces = nullptr;
  // Kinds the explosion does not know stay with the caller: they are dropped.
  if (engine::explodeItemForPlot(workspace, nullptr, item, mode, item->typeCode, &pieces) > kLastExplodedKind)
    engine::freeItem(&item);
  engine::Item* collected = nullptr;
  while (pieces) {
    engine::Item* piece = pieces;
    pieces = piece->next;
    piece->next = nullptr;
    if (const engine::SectionItem* group = engine::asSection(piece)) {
      groups.open(group->fillMode);
      engine::freeItem(&piece);
    } else if (piece->kind == engine::ItemKind::End) {
      moveInto(workspace, &collected, groups.current);
      engine::freeItem(&piece);
    } else {
      engine::appendItem(&collected, piece);
    }
  }
  if (collected && !groups.current) groups.open(0);
  moveInto(workspace, &collected, groups.current);
}

}  // namespace

engine::ItemTreeNode* buildArrowSections(engine::EngineContext* workspace, int16_t mode,
                                         engine::Item** arrows) {
  engine::ItemTreeNode* root = engine::newNamedSectionNode("PARROWS");
  int k = 0;
  while (arrows && *arrows) {
    engine::Item* item = *arrows;
    *arrows = item->next;
    item->next = nullptr;
    addArrow(workspace, mode, item, ++k, root);
  }
  return root;
}

}  // namespace fold
