#include "engine/sections/section_cursor.h"

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// The sections from the top down to the cursor's section, climbing through
// the first `depth` external sections of the stack.
std::vector<const ItemTreeNode*> sectionChain(const ItemTreeNode* section, const SectionCursor& stackOwner,
                                              int depth) {
  std::vector<const ItemTreeNode*> chain;
  const ItemTreeNode* node = section;
  int remaining = depth;
  while (node && node->record) {
    chain.push_back(node);
    if (node->record->parentSection) {
      node = node->record->parentSection;
    } else if (remaining > 0) {
      node = stackOwner.stack[--remaining];
    } else {
      break;
    }
  }
  return {chain.rbegin(), chain.rend()};
}

// ":NAME" for every named level, top down (no leading ":" added for the root).
std::string chainPath(const std::vector<const ItemTreeNode*>& chain) {
  std::string path;
  for (const ItemTreeNode* node : chain) {
    const auto& name = node->record->name;
    if (name[0] == ' ') continue;
    path += ':';
    for (char c : name)
      if (c != ' ') path += c;
  }
  return path;
}

void rebuildTransform(const Transform2D* start, SectionCursor* cursor) {
  cursor->hasTransform = 0;
  cursor->transform = identityTransform();
  if (start) {
    cursor->transform = *start;
    cursor->hasTransform = 1;
  }
  for (int level = 0; level < cursor->depth; ++level) {
    ItemTreeNode* external = cursor->stack[level];
    if (!external || !external->record || !external->record->ref) continue;
    const Transform2D& placement = external->record->ref->placement;
    if (cursor->hasTransform) composeTransform(placement, cursor->transform, cursor->transform);
    else cursor->transform = placement;
    cursor->hasTransform = 1;
  }
}

}  // namespace

void bringIntoSection(const SectionCursor& cursor, Item* item) {
  if (!cursor.hasTransform) return;
  if (item->kind == ItemKind::Line) {
    untransformLine(cursor.transform, item);
  } else {
    Transform2D inverse;
    invertTransform(cursor.transform, inverse);
    transformItem(inverse, item);
  }
}

void setSectionCursor(EngineContext* workspace, ItemTreeNode* section, SectionCursor* out) {
  *out = SectionCursor{};
  out->workspace = workspace;
  out->section = section;
}

void initSectionCursor(ItemTreeNode* section, SectionCursor* out) {
  setSectionCursor(currentWorkspace(), section, out);
}

void copySectionCursor(const SectionCursor& source, SectionCursor* destination) {
  destination->workspace = source.workspace;
  destination->section = source.section;
  destination->depth = source.depth;
  destination->hasTransform = source.hasTransform;
  destination->temporaryWorkspace = source.temporaryWorkspace;
  destination->transform = source.transform;
  for (int i = 0; i < source.depth && i < kMaxCursorDepth; ++i) destination->stack[i] = source.stack[i];
}

bool sameSectionCursor(const SectionCursor& a, const SectionCursor& b) {
  if (a.depth != b.depth || a.section != b.section) return false;
  for (int i = 0; i < a.depth; ++i)
    if (a.stack[i] != b.stack[i]) return false;
  return true;
}

bool cursorContains(const SectionCursor& outer, const SectionCursor& inner) {
  if (inner.depth < outer.depth) return false;
  for (int i = 0; i < outer.depth; ++i)
    if (inner.stack[i] != outer.stack[i]) return false;
  const ItemTreeNode* node = inner.depth == outer.depth ? inner.section : inner.stack[outer.depth];
  while (node) {
    if (node == outer.section) return true;
    node = node->record ? node->record->parentSection : nullptr;
  }
  return false;
}

EngineContext* cursorWorkspace(const SectionCursor& cursor) {
  return cursor.section && cursor.section->record ? cursor.workspace : nullptr;
}

int sectionLevel(const SectionCursor& cursor) {
  int level = 1;
  for (const ItemTreeNode* node = cursor.section; node && node->record && node->record->parentSection;
       node = node->record->parentSection)
    ++level;
  return level;
}

void updateCursorTransform(bool useInterpreter, SectionCursor* cursor) {
  const WorkspaceGlobals& g = workspaceGlobals();
  rebuildTransform(useInterpreter && g.placementActive ? &g.placement : nullptr, cursor);
}

void cursorPathText(const SectionCursor& cursor, std::string* out) {
  *out = chainPath(sectionChain(cursor.section, cursor, cursor.depth));
  if (out->empty() || (*out)[0] != ':') out->insert(out->begin(), ':');
}

void relativeSectionPath(const SectionCursor& cursor, const SectionCursor& base, std::string* out) {
  std::string path = chainPath(sectionChain(cursor.section, cursor, cursor.depth));
  if (!workspaceGlobals().fullSectionPaths) {
    // The base climbs with the first cursor's stack, as far as both reach.
    int depth = base.depth < cursor.depth ? base.depth : cursor.depth;
    std::string basePath = chainPath(sectionChain(base.section, cursor, depth));
    if (path.compare(0, basePath.size(), basePath) == 0) {
      if (path.size() == basePath.size()) {
        out->clear();
        return;
      }
      if (path[basePath.size()] == ':') {
        *out = path.substr(basePath.size() + 1);
        return;
      }
    }
  }
  *out = path.empty() ? ":" : path;
}

SectionItem* sectionNodeToItem(const ItemTreeNode* node) {
  SectionItem* item = newSectionItem();
  item->box = node->box;
  item->number = node->firstNumber;
  item->placement = identityTransform();
  if (const SectionRecord* record = node->record) {
    item->name = record->name;
    item->typeCode = record->sectionClass;
    if (node->kind == kExternalNode && record->ref) {
      item->external = 1;
      if (record->ref->workspace) {
        const std::string& file = record->ref->workspace->filePath;
        size_t n = file.size() < item->fileName.size() - 1 ? file.size() : item->fileName.size() - 1;
        file.copy(item->fileName.data(), n);
        item->fileName[n] = '\0';
      }
      item->placement = record->ref->placement;
      item->partNumber = record->ref->partNumber;
    } else {
      item->marginMode = record->marginMode;
      item->margin = record->margin;
    }
  }
  return item;
}

platform::StatusWord getItemByNumber(const SectionCursor& cursor, int16_t number, Item** out) {
  *out = nullptr;
  const SectionEntry entry = cursor.section ? findEntry(cursor.section, number) : SectionEntry{};
  if (!entry) {
    platform::StatusWord status(status::UILNEX);
    engineStatus().statusCode = status;
    return status;
  }
  Item* item = entry.section ? sectionNodeToItem(entry.section) : copyItem(entry.item);
  if (cursor.hasTransform) transformItem(cursor.transform, item);
  *out = item;
  return {};
}

void insertItemAtCursor(Item* item, const SectionCursor& cursor, ItemTreeNode** out) {
  bringIntoSection(cursor, item);
  insertItemInSection(cursor.workspace, item, cursor.section, out);
}

bool replaceItem(Item* item, const SectionCursor& cursor) {
  if (!engineStatus().statusCode.isBlank() || !cursor.section) return false;
  const SectionEntry old = findEntry(cursor.section, item->number);
  if (!old) return false;
  if (old.section && old.section->kind == kExternalNode && old.section->record->ref) {
    // Hold the content workspace over the free so that it survives.
    EngineContext* content = old.section->record->ref->workspace;
    if (content) ++content->useCount;
    ItemTreeNode* detached = detachSectionNode(cursor.section, item->number);
    freeItemTree(&detached);
    if (content) --content->useCount;
    insertItemAtCursor(item, cursor);
    return true;
  }
  bringIntoSection(cursor, item);
  if (old.item && replaceItemEntry(currentWorkspace(), cursor.section, item)) return true;
  const int16_t number = item->number;
  ItemTreeNode* node = makeItemNode(currentWorkspace(), item);  // a SECTION item is consumed
  deleteItemByNumber(cursor.section, number);
  insertItemNode(node, cursor.section);
  return true;
}

}  // namespace engine
