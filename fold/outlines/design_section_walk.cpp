/*
 * Finds a sub-section by name, walks a design section without its "NONFOL" part, and collects
 * copies of a section's lines. The search and the walk share one name test: a match ends the
 * search, while in the walk it starts the skipping. The line copies come from an item scan
 * instead, where the caller's test decides which are kept.
 */
#include "fold/outlines/design_section_walk.h"

#include <cstring>

#include "engine/files/design_restore.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/section_cursor.h"

namespace fold {

using engine::Item;

namespace {

// After the name the record may hold blanks or null bytes but nothing else: "SPLIT" matches a
// padded "SPLIT", not "SPLIT2".
bool isNamed(const engine::ItemTreeNode* node, const char* name) {
  if (!node || !node->record) return false;
  const auto& own = node->record->name;
  const size_t n = std::strlen(name);
  if (n > own.size()) return false;
  for (size_t i = 0; i < own.size(); ++i) {
    const char want = i < n ? name[i] : ' ';
    if (own[i] != want && !(i >= n && own[i] == '\0')) return false;
  }
  return true;
}

}  // namespace

engine::ItemTreeNode* findOwnSection(engine::ItemTreeNode* section, const char* name) {
  engine::ItemTreeNode* found = nullptr;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (entry.section && isNamed(entry.section, name)) found = entry.section;
    return found == nullptr;
  });
  return found;
}

void walkDesignSection(const engine::ItemTreeNode* section,
                       const std::function<void(const engine::SectionEntry& entry, int depth)>& visit) {
  int skipBelow = -1;  // depth of the "NONFOL" section being passed over
  engine::walkSectionTree(section, [&](const engine::SectionEntry& entry, int depth) {
    // With "NONFOL" at depth 1, entries at depth 2 and deeper are dropped. The next entry at depth
    // 1 or 0 ends the skipping and is tested itself.
    if (skipBelow >= 0 && depth > skipBelow) return;
    skipBelow = -1;
    if (entry.section && isNamed(entry.section, kUnfollowedCreasesSection)) {
      skipBelow = depth;
      return;
    }
    visit(entry, depth);
  });
}

engine::ItemListPtr sectionLineCopies(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                        const std::function<bool(const Item& line)>& keep) {
  if (!workspace || !section) return nullptr;
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, section, &cursor);
  engine::ItemScan* scan = nullptr;
  engine::startItemScan(cursor, nullptr, nullptr, true, engine::identityTransform(), 0, &scan);
  engine::ItemListPtr lines;
  while (scan) {
    Item* copy = nullptr;
    engine::nextScanItem(&scan, &copy);
    if (!copy) break;
    // Unlinked first, so that the copy is appended or freed as a single item.
    copy->next = nullptr;
    if (copy->kind == engine::ItemKind::Line && keep(*copy))
      engine::appendItem(lines.head(), copy);
    else
      engine::freeItem(&copy);
  }
  engine::endItemScan(&scan);
  return lines;
}

}  // namespace fold
