// The standard sections of a manufacturing workspace and the small section
// operations they are built with.
#include "engine/layouts/manufacturing_sections.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/tree_build.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int16_t kWholeNumber = 100;
// Entries from 290.00 on are never moved, nor counted as the last entry.
constexpr int kHighestMovedNumber = 28999;

bool hasName(const ItemTreeNode* node, const char* name) {
  if (!node || !node->record) return false;
  const size_t length = std::strlen(name);
  if (length > static_cast<size_t>(kSectionNameLength)) return false;
  for (size_t i = 0; i < static_cast<size_t>(kSectionNameLength); ++i) {
    const char want = i < length ? name[i] : ' ';
    if (node->record->name[i] != want) return false;
  }
  return true;
}

ItemTreeNode* directSection(ItemTreeNode* parent, const char* name) {
  ItemTreeNode* found = nullptr;
  forEachSectionEntry(parent, [&](ItemTreeNode* child) {
    if (!hasName(child, name)) return true;
    found = child;
    return false;
  });
  return found;
}

int16_t lastMovableNumber(const ItemTreeNode* parent) {
  return entryNumberAtOrBefore(parent, kHighestMovedNumber);
}

// The section of that name at that number: made when missing, moved there
// with its contents when it stands elsewhere.
ItemTreeNode* ensureFixedSection(ItemTreeNode* parent, const char* name, int16_t number,
                                 bool* made = nullptr) {
  ItemTreeNode* section = directSection(parent, name);
  if (made) *made = section == nullptr;
  if (section && section->firstNumber == number) return section;
  if (section) {
    section = detachSectionNode(parent, section->firstNumber);
  } else {
    section = newNamedSectionNode("");
  }
  insertSectionAt(parent, section, name, number);
  return section;
}

struct InnerSection {
  const char* name;
  int16_t number;  // 0: appended
};

void ensureInnerSections(EngineContext* workspace, ItemTreeNode* parent,
                         const std::vector<InnerSection>& inner) {
  for (const InnerSection& s : inner) {
    if (s.number > 0)
      (void)ensureFixedSection(parent, s.name, s.number);
    else
      (void)ensureSubSection(workspace, parent, s.name);
  }
}

void ensureCounter(VariableWorkspace* store, const char* name, float value, platform::StatusWord& status) {
  if (defineVariable(store, status, name) == 1) (void)setNumberVariable(store, status, name, value);
}

}  // namespace

void insertSectionAt(ItemTreeNode* parent, ItemTreeNode* node, const char* name, int16_t number) {
  if (!parent || !node) return;
  if (hasEntry(parent, number)) {
    const int16_t last = lastMovableNumber(parent);
    std::vector<ItemTreeNode*> moved;
    for (int n = number; n <= last;) {
      const int16_t at = entryNumberAtOrAfter(parent, n);
      if (at > last) break;
      if (ItemTreeNode* entry = detachEntry(parent, at)) moved.push_back(entry);
      n = at + 1;
    }
    int next = number;
    for (ItemTreeNode* entry : moved) {
      next += kWholeNumber;
      renumberDetachedEntry(entry, static_cast<int16_t>(next));
      (void)insertItemNode(entry, parent);
    }
  }
  (void)defineSection(node, name, number, parent);
}

ItemTreeNode* ensureSubSection(EngineContext* /*workspace*/, ItemTreeNode* parent, const char* name) {
  if (!parent) return nullptr;
  if (ItemTreeNode* section = directSection(parent, name)) return section;
  ItemTreeNode* section = newNamedSectionNode("");
  insertSectionAt(parent, section, name, static_cast<int16_t>(lastMovableNumber(parent) + kWholeNumber));
  return section;
}

void ensureDieSections(EngineContext* workspace, ItemTreeNode* die) {
  for (const char* name : {"RHOLE", "GEOM", "FIXED", "BAL", "HAN", "NAM"})
    (void)ensureSubSection(workspace, die, name);
}

void ensureManufacturingSections(EngineContext* workspace, platform::StatusWord& status) {
  if (!workspace || !workspace->root) return;
  ItemTreeNode* root = workspace->root;
  const auto whole = [](int n) { return static_cast<int16_t>(n * kWholeNumber); };

  (void)ensureFixedSection(root, "SHEET", whole(1));
  (void)ensureFixedSection(root, "L1", whole(2));
  ensureDieSections(workspace, ensureFixedSection(root, "DIE", whole(3)));
  (void)ensureFixedSection(root, "STRIP", whole(4));

  ItemTreeNode* fstrip = ensureFixedSection(root, "FSTRIP", whole(5));
  ensureInnerSections(workspace, fstrip, {{"CARRY", 0}, {"CARRYOUT", 0}, {"STRIPIN", 0}, {"STRIPOUT", 0}});
  ItemTreeNode* fstripOut = directSection(fstrip, "STRIPOUT");
  ensureDieSections(workspace, ensureSubSection(workspace, fstripOut, "DIE"));
  (void)ensureSubSection(workspace, ensureSubSection(workspace, fstripOut, "MH"), "EASYSET");
  (void)ensureSubSection(workspace, fstripOut, "MOUNT");

  ItemTreeNode* mstrip = ensureFixedSection(root, "MSTRIP", whole(6));
  bool madeGeometry = false;
  ItemTreeNode* geometry = ensureFixedSection(mstrip, "GEOM", whole(1), &madeGeometry);
  if (madeGeometry && geometry->record) geometry->record->sectionClass = kStripGeometryClass;
  ensureInnerSections(workspace, mstrip, {{"AIRH", whole(2)}, {"STRIPIN", whole(3)}, {"STRIPOUT", whole(4)}});
  ItemTreeNode* mstripOut = directSection(mstrip, "STRIPOUT");
  (void)ensureFixedSection(mstripOut, "GUL", whole(1));
  ensureDieSections(workspace, ensureFixedSection(mstripOut, "DIE", whole(2)));

  ItemTreeNode* guillotine = ensureFixedSection(root, "GUILL", whole(7));
  ensureInnerSections(workspace, guillotine, {{"GEOM", 0}, {"UPPER", 0}, {"LOWER", 0}});
  for (const char* side : {"UPPER", "LOWER"}) {
    ItemTreeNode* tool = directSection(guillotine, side);
    ItemTreeNode* die = ensureSubSection(workspace, tool, "DIE");
    ensureInnerSections(workspace, die, {{"GEOM", 0}, {"FIXED", 0}});
    ensureInnerSections(workspace, tool, {{"MH", 0}, {"NAM", 0}});
  }

  (void)ensureFixedSection(root, "VARNISH", whole(8));
  (void)ensureFixedSection(root, "FINGERS", whole(9));
  (void)ensureSubSection(workspace, ensureFixedSection(root, "RUBBER", whole(10)), "GEOM");
  (void)ensureFixedSection(root, "RLAYOUT", whole(11));
  (void)ensureSubSection(workspace, ensureFixedSection(root, "RCOVER", whole(12)), "GEOM");
  (void)ensureFixedSection(root, "BLANK", whole(13));
  (void)ensureFixedSection(root, "USER1", whole(14));
  (void)ensureFixedSection(root, "USER2", whole(15));
  (void)ensureFixedSection(root, "USER3", whole(16));
  (void)ensureFixedSection(root, "RULEPATH", whole(17));
  for (const char* name : {"BLKFRAME", "BLKLTOOL", "BLKUTOOL", "BLKPUSHER"})
    (void)ensureSubSection(workspace, root, name);
  (void)ensureSubSection(workspace, ensureSubSection(workspace, root, "COUNTER"), "GEOM");
  (void)ensureSubSection(workspace, root, "STATNUM");

  VariableWorkspace* store = &workspace->variables.store;
  (void)defineVariable(store, status, "TYPES.");
  (void)defineVariable(store, status, "LAY.");
  ensureCounter(store, "TYPES.NTYPE", 0.0f, status);
  ensureCounter(store, "LAY.CSHT", 1.0f, status);
  ensureCounter(store, "LAY.N1UPS", 0.0f, status);
  ensureCounter(store, "LAY.BLEEDL", 0.0f, status);
  ensureCounter(store, "LAY.NSHTS", 1.0f, status);
}

ItemTreeNode* resetNamedSection(EngineContext* /*workspace*/, ItemTreeNode* parent, const char* name) {
  if (!parent) return nullptr;
  if (ItemTreeNode* section = directSection(parent, name)) {
    clearItemNode(section);
    return section;
  }
  return defineSection(newNamedSectionNode(""), name,
                       static_cast<int16_t>(lastEntryNumber(parent) + kWholeNumber), parent);
}

namespace {

// The section `name` directly in parent; when missing a new one one whole
// number after the parent's last entry, nothing moved.
ItemTreeNode* appendedSection(ItemTreeNode* parent, const char* name) {
  if (ItemTreeNode* section = directSection(parent, name)) return section;
  const int number = lastEntryNumber(parent) + kWholeNumber;
  if (number > 30000) return nullptr;
  return defineSection(newNamedSectionNode(""), name, static_cast<int16_t>(number), parent);
}

}  // namespace

void fileStripChains(EngineContext* workspace, Item* items) {
  constexpr int16_t kStripLineType = 93;
  constexpr int16_t kChainStep = 10;  // 0.10
  constexpr int16_t kJoinedChainClass = 1000;
  ItemTreeNode* strip = workspace && workspace->root ? appendedSection(workspace->root, "STRIP") : nullptr;
  ItemTreeNode* runs = nullptr;
  if (strip && appendedSection(strip, "GEOM")) runs = appendedSection(strip, "U1");
  if (!runs) {
    freeItemList(&items);
    return;
  }
  int number = lastEntryNumber(runs);
  for (Item* item = items; item; item = item->next)
    if (item->typeCode == 1) item->typeCode = kStripLineType;
  Chain* chains = collectSectionChains(workspace, items, kChainMatching, 0.0f, kPointTolerance);
  while (chains) {
    Chain* chain = chains;
    chains = chain->next;
    Item* list = chain->items;
    chain->items = nullptr;
    chain->next = nullptr;
    freeChain(&chain);
    number += kChainStep;
    if (number > 30000) {
      freeItemList(&list);
      continue;
    }
    const bool joined = list && list->next;
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, &list, kWholeNumber, &tree);
    char name[16];
    std::snprintf(name, sizeof name, "AS%d", number / kChainStep);
    ItemTreeNode* section = defineSection(tree, name, static_cast<int16_t>(number), runs);
    if (section && section->record && joined) section->record->sectionClass = kJoinedChainClass;
  }
}

}  // namespace engine
