// Counting the entries of a layout's main layer.
#include "engine/layouts/layout_entries.h"

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/strings.h"

namespace engine {

namespace {
// Item numbers are held in hundredths, so 200 stands for 2.00.
constexpr int16_t kSecondEntryNumber = 200;  // item 2.00
}  // namespace

// The count goes by placement, not by file: a design placed three times adds 3. Passing 0 as the
// class accepts an entry of whatever class, and a null workspace or one without a section tree
// gives 0.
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

int countLayoutEntries(EngineContext* workspace) {
  if (!workspace || !workspace->root) return 0;
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  engineStatus().statusCode.clear();
  if (!layer) return 0;
  const auto placesDesign = [](const ItemTreeNode* node) {
    return node && node->kind == kExternalNode && node->record && node->record->ref;
  };
  int count = 0;
  forEachSectionEntry(layer, [&](ItemTreeNode* entry) {
    // An entry that is itself external counts on either kind of canvas. A plain section is
    // searched for its item 2.00 only when the canvas has parts, and the lambda accepts the null
    // that a failed search gives. Either way one entry adds at most 1.
    if (placesDesign(entry) || (workspace->partCount > 0 && entry->kind != kExternalNode &&
                                placesDesign(findSectionNode(entry, kSecondEntryNumber))))
      ++count;
  });
  return count;
}

}  // namespace engine
