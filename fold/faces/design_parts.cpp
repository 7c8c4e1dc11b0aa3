// The part records of a load: one per part section of the sorted design,
// with the gaps of its cut outline joined, its saved design number and the
// note of lines left out.
#include "fold/faces/design_parts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/outline_trace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "fold/faces/dangling_chains.h"
#include "fold/model/face.h"
#include "fold/scene/saved_fold_state.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;

constexpr const char* kCutSectionClasses = "0..2,1000..";
constexpr const char* kCutLineTypes = "1,99,268,270";
constexpr float kJoinReach = engine::kPointTolerance;
constexpr float kShortestShownPiece = 0.09f;
constexpr float kMarkerShare = 0.014f;
constexpr float kFirstMinimumLength = engine::kPointTolerance;
constexpr float kWalkTolerance = engine::kPointTolerance;
constexpr int16_t kLastEntryNumber = 30000;
constexpr int16_t kEntryStep = 100;
constexpr int16_t kLastSolidSectionNumber = 25101;
constexpr int16_t kSolidClass = 19;
constexpr int16_t kSolidPartClass = 20;
constexpr int16_t kSecondSolidClass = 21;

bool isNamed(const ItemTreeNode* node, const char* name) {
  if (!node || !node->record) return false;
  const auto& own = node->record->name;
  const size_t n = std::strlen(name);
  for (size_t i = 0; i < own.size(); ++i) {
    const char want = i < n ? name[i] : ' ';
    if (own[i] != want && !(i >= n && own[i] == '\0')) return false;
  }
  return true;
}

// The whole entry number above the section's last entry, 1.00 for an empty
// section, 0 when the section is full.
int16_t numberAfterLast(const ItemTreeNode* section) {
  const int32_t next = (engine::lastEntryNumber(section) / kEntryStep + 1) * kEntryStep;
  return next <= kLastEntryNumber ? static_cast<int16_t>(next) : int16_t(0);
}

// Copies of the lines and Beziers of the section that pass the filter, in
// walk order.
engine::ItemListPtr walkedLines(engine::EngineContext* workspace, ItemTreeNode* section,
                                const engine::ItemFilter* filter) {
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, section, &cursor);
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(cursor, nullptr, kWalkTolerance, filter, false, engine::identityTransform(), true, &walk);
  engine::ItemListPtr lines;
  Item* last = nullptr;
  while (Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (item->kind != engine::ItemKind::Line && item->kind != engine::ItemKind::Bezier) {
      engine::freeItem(&item);
      continue;
    }
    (last ? last->next : *lines.head()) = item;
    last = item;
  }
  if (walk) engine::endItemWalk(&walk);
  return lines;
}

int32_t countWalkedLines(engine::EngineContext* workspace, ItemTreeNode* section, const engine::ItemFilter* filter) {
  return engine::countItems(walkedLines(workspace, section, filter).get());
}

// A tree of copies of the part's cut lines: the outline the saved designs'
// items are tested against (a crease inside the part lies inside it). Null
// for a part without cuts; the caller frees it.
ItemTreeNode* cutOutlineTree(engine::EngineContext* workspace, ItemTreeNode* part) {
  engine::ItemFilter cuts;
  engine::initRangeFilter(kCutSectionClasses, kCutLineTypes, &cuts);
  engine::ItemListPtr lines = walkedLines(workspace, part, &cuts);
  engine::resetItemFilter(&cuts);
  ItemTreeNode* tree = nullptr;
  if (lines) engine::buildItemTree(lines.head(), 0, &tree);
  return tree;
}

// Whether the part holds lines of the walked classes that are of no folded
// line type.
bool holdsUnfoldedLines(engine::EngineContext* workspace, ItemTreeNode* part) {
  engine::ItemFilter classes;
  engine::initRangeFilter(kPartSectionClasses, nullptr, &classes);
  engine::ItemFilter folded;
  engine::initRangeFilter(kPartSectionClasses, kPartLineTypes, &folded);
  const bool other = countWalkedLines(workspace, part, &classes) > countWalkedLines(workspace, part, &folded);
  engine::resetItemFilter(&classes);
  engine::resetItemFilter(&folded);
  return other;
}

// The canvas part of a part section "P%d" of the sorted tree (numbered
// n + 1), 0 for the whole design.
int16_t partIndexOf(const ItemTreeNode* part) {
  const int32_t n = part->firstNumber / kEntryStep - 1;
  return static_cast<int16_t>(n > 0 ? n : 0);
}

// The part's special-rule sections, taken out while its outline is joined.
std::vector<ItemTreeNode*> moveSpecialRulesAside(ItemTreeNode* part) {
  std::vector<int16_t> numbers;
  engine::forEachSectionEntry(part, [&](ItemTreeNode* child) {
    if (isNamed(child, "SPRULES")) numbers.push_back(child->firstNumber);
  });
  std::vector<ItemTreeNode*> aside;
  for (int16_t number : numbers)
    if (ItemTreeNode* node = engine::detachSectionNode(part, number)) aside.push_back(node);
  return aside;
}

// Puts the special rules back under their own numbers; an entry made
// meanwhile under one of them ("JOINLINES") moves above the last entry.
void putSpecialRulesBack(ItemTreeNode* part, std::vector<ItemTreeNode*>& aside) {
  for (ItemTreeNode* node : aside) {
    ItemTreeNode* occupant = engine::detachEntry(part, node->firstNumber);
    (void)engine::insertItemNode(node, part);
    if (!occupant) continue;
    const int16_t number = numberAfterLast(part);
    if (number == 0) {
      engine::freeItemTree(&occupant);
      continue;
    }
    engine::renumberDetachedEntry(occupant, number);
    (void)engine::insertItemNode(occupant, part);
  }
  aside.clear();
}

// The pieces as the section "JOINLINES" of the section; false (nothing
// changed) when the section has no free number left.
bool fileJoiningPieces(ItemTreeNode* section, Item* pieces) {
  const int16_t number = numberAfterLast(section);
  if (number == 0) return false;
  ItemTreeNode* node = engine::newNamedSectionNode("JOINLINES");
  engine::defineSection(node, "JOINLINES", number, section);
  int16_t itemNumber = kEntryStep;
  for (Item* piece = pieces; piece; piece = piece->next) {
    Item* copy = engine::copyItem(piece);
    copy->next = nullptr;
    copy->number = itemNumber;
    engine::addItemToSection(copy, node, nullptr);
    if (itemNumber < kLastEntryNumber) itemNumber = static_cast<int16_t>(itemNumber + kEntryStep);
  }
  return true;
}

void appendToList(Item* items, Item** list) {
  if (items) (void)engine::appendItemChain(items, list);
}

}  // namespace

engine::ItemListPtr joinLines(engine::EngineContext* workspace, ItemTreeNode* section, float minimumLength,
                              float gapTolerance, Item** keptPieces) {
  if (!section) return nullptr;
  engine::ItemFilter cuts;
  engine::initRangeFilter(kCutSectionClasses, kCutLineTypes, &cuts);
  engine::ItemListPtr pieces(engine::findGapItems(workspace, section, 0, &cuts, gapTolerance + kJoinReach));
  engine::resetItemFilter(&cuts);
  if (!pieces) return nullptr;
  for (Item* piece = pieces.get(); piece; piece = piece->next) piece->typeCode = kKeptJoinType;

  const engine::BoundingBox& box = section->box;
  const float radius = kMarkerShare * std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  const float shortest = std::max(minimumLength, kShortestShownPiece);
  engine::ItemListPtr markers;
  for (Item* piece = pieces.get(); piece; piece = piece->next) {
    const engine::LineItem* line = engine::asLine(piece);
    if (!line || line->geometry.length < shortest) continue;
    const engine::Point2D middle = engine::midPoint(line->geometry.start, line->geometry.end);
    Item* marker = engine::makeCircle(middle, 2.0f * radius, keptPieces ? kKeptJoinType : kShownJoinType);
    appendToList(marker, markers.head());
  }
  if (keptPieces && fileJoiningPieces(section, pieces.get())) appendToList(pieces.release(), keptPieces);
  return markers;
}

int32_t getSolidKind(engine::EngineContext* workspace) {
  if (!workspace || !workspace->root) return kFoldingDesign;
  int32_t kind = kFoldingDesign;
  std::vector<ItemTreeNode*> pending{workspace->root};
  while (!pending.empty() && kind != kSecondSolidDesign) {
    ItemTreeNode* node = pending.back();
    pending.pop_back();
    engine::forEachSectionEntry(node, [&](ItemTreeNode* child) {
      if (child->kind == engine::kExternalNode || !child->record) return;
      if (child->firstNumber < kLastSolidSectionNumber) {
        const int16_t c = child->record->sectionClass;
        if (c == kSecondSolidClass) kind = kSecondSolidDesign;
        else if ((c == kSolidClass || c == kSolidPartClass) && kind == kFoldingDesign) kind = kSolidDesign;
      }
      pending.push_back(child);
    });
  }
  return kind;
}

Face* collectDesignParts(const DesignPartsRequest& request, DesignPartsResult* result, Item** problemItems) {
  *result = DesignPartsResult{};
  if (!request.foldTree) {
    result->status = kNoFoldTree;
    return nullptr;
  }
  std::vector<ItemTreeNode*> parts;
  engine::forEachSectionEntry(request.foldTree, [&](ItemTreeNode* part) { parts.push_back(part); });

  const FoldToleranceSettings& tolerances = request.tolerances;
  Face* records = nullptr;
  Face** tail = &records;
  for (ItemTreeNode* part : parts) {
    std::vector<ItemTreeNode*> aside = moveSpecialRulesAside(part);
    engine::ItemListPtr kept;
    appendToList(
        joinLines(request.sceneWorkspace, part, kFirstMinimumLength, tolerances.gapTolerance, kept.head()).release(),
        problemItems);
    kept.reset();
    if (tolerances.secondTolerance > tolerances.gapTolerance + kJoinReach)
      appendToList(joinLines(request.sceneWorkspace, part, tolerances.gapTolerance, tolerances.secondTolerance,
                             nullptr)
                       .release(),
                   problemItems);
    putSpecialRulesBack(part, aside);
    if (holdsUnfoldedLines(request.sceneWorkspace, part)) result->unfolded = true;

    Face* record = newFace();
    record->faceSection = part;
    record->outlineSection = cutOutlineTree(request.sceneWorkspace, part);  // freed below
    record->partIndex = partIndexOf(part);
    *tail = record;
    tail = &record->nextFace;
    // Only chains that can close an outline stay in the cut outline.
    DanglingChainsReport chains;
    engine::Loop* dangling = separateDanglingChains(tolerances.gapTolerance, &record->outlineSection, false, &chains);
    engine::freeLoopList(&dangling);
    if (chains.tooMany) {
      for (Face* r = records; r; r = r->nextFace) engine::freeItemTree(&r->outlineSection);
      freeFaceList(&records);
      result->status = kTooManyChainsStatus;
      return nullptr;
    }
  }
  if (records && request.designWorkspace)
    (void)assignSavedDesignsToFaces(request.designWorkspace, records, request.designTransform);
  for (Face* record = records; record; record = record->nextFace) engine::freeItemTree(&record->outlineSection);
  return records;
}

}  // namespace fold
