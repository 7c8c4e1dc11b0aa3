// Counting the entries of a layout's main layer.
#include "engine/layouts/layout_entries.h"

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/strings.h"

namespace engine {

int countLayerItemsByFile(EngineContext* workspace, const std::string& fileName, int sectionClass) {
  if (!workspace || !workspace->root) return 0;
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  engineStatus().statusCode.clear();
  if (!layer) return 0;
  int count = 0;
  forEachSectionEntry(layer, [&](ItemTreeNode* entry) {
    if (entry->kind != kExternalNode || !entry->record || !entry->record->ref) return;
    const EngineContext* placed = entry->record->ref->workspace;
    if (!placed || platform::compareNoCase(placed->fileTitle.c_str(), fileName.c_str()) != 0) return;
    if (sectionClass != 0 && entry->record->sectionClass != sectionClass) return;
    ++count;
  });
  return count;
}

}  // namespace engine
