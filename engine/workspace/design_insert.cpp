#include "engine/workspace/design_insert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/files/type_merge.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"

namespace engine {

namespace {

void join(BoundingBox& to, const BoundingBox& box) {
  if (boxIsVoid(box)) return;
  to.xmin = std::min(to.xmin, box.xmin);
  to.xmax = std::max(to.xmax, box.xmax);
  to.ymin = std::min(to.ymin, box.ymin);
  to.ymax = std::max(to.ymax, box.ymax);
}

ItemTreeNode* rootSection(EngineContext* workspace, const char* name) {
  ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, name) : nullptr;
  engineStatus().statusCode.clear();
  return section;
}

// The boxes of the receiver's layers (the parts container left out): all of
// them, and those of class 2 or less (the main layers).
void canvasExtents(EngineContext* workspace, BoundingBox& all, BoundingBox& main) {
  for (int layer = 0; layer <= layerCount(workspace); ++layer) {
    char path[16];
    layerSectionName(layer, path);
    ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, path) : nullptr;
    engineStatus().statusCode.clear();
    if (!section || !section->record || section->record->sectionClass == kPartsContainerClass) continue;
    join(all, section->box);
    if (section->record->sectionClass <= 2) join(main, section->box);
  }
}

// Where the placed box B goes (see the header).
Point2D placementOffset(EngineContext* receiver, const BoundingBox& b, Point2D point, bool centre) {
  const int current = currentPartIndex(receiver);
  engineStatus().statusCode.clear();
  if (current > 0) {
    const BoundingBox own = partBox(receiver, current);
    if (!boxIsVoid(own)) return {own.xmin - b.xmin, own.ymax + kPasteGapAbovePart - b.ymin};
    const ItemTreeNode* size = getPartSizeSection(receiver, current);
    if (size && !boxIsVoid(size->box)) return {size->box.xmin - b.xmin, size->box.ymin - b.ymin};
  }
  if (centre) return {point.x - (b.xmin + b.xmax) / 2, point.y - (b.ymin + b.ymax) / 2};
  BoundingBox all, main;
  canvasExtents(receiver, all, main);
  if (boxIsVoid(all)) return {-b.xmin, -b.ymin};
  const BoundingBox& level = boxIsVoid(main) ? all : main;
  return {all.xmax + kPasteGapRight - b.xmin, level.ymin - b.ymin};
}


std::string textVariable(EngineContext* workspace, const std::string& name) {
  std::string text;
  if (getStringVariableStd(&workspace->variables.store, name, text) != 1) text.clear();
  engineStatus().statusCode.clear();
  return text;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::string layerName(int layer) { return "O" + std::to_string(layer) + "N$"; }

// A scratch layer section: its layer number and class, its section.
struct PastedLayer {
  int layer = 0;
  int16_t layerClass = 0;
  ItemTreeNode* section = nullptr;
  int mapped = 0;
};

}  // namespace

bool mergePastedLayers(EngineContext* receiver, EngineContext* scratch) {
  std::vector<PastedLayer> layers;
  for (ItemTreeNode* child : childSections(scratch->root)) {
    if (child->firstNumber <= 90 || child->firstNumber >= 29000) continue;
    std::string name(child->record->name.data(), child->record->name.size());
    name.erase(name.find_last_not_of(' ') + 1);
    PastedLayer entry;
    int k = 0, c = 0;
    if (std::sscanf(name.c_str(), "LYR%dC%d", &k, &c) == 2) {
      entry.layer = k;
      entry.layerClass = static_cast<int16_t>(c);
    } else if (child->record->sectionClass == 23 && receiver->mode == 1 && std::sscanf(name.c_str(), "O%d", &k) == 1) {
      entry.layer = k;
      entry.layerClass = 23;
    } else {
      continue;
    }
    if (entry.layer < 1) continue;
    entry.section = child;
    layers.push_back(entry);
  }
  const int existing = layerCount(receiver);
  std::vector<bool> matched(static_cast<size_t>(existing) + 1, false);
  std::vector<PastedLayer*> added;
  for (PastedLayer& entry : layers) {
    const std::string name = textVariable(scratch, layerName(entry.layer));
    for (int i = 1; i <= existing && entry.mapped == 0; ++i) {
      if (matched[size_t(i)]) continue;
      ItemTreeNode* section = findLayerSection(receiver, i);
      engineStatus().statusCode.clear();
      if (!section || !section->record || section->record->sectionClass != entry.layerClass) continue;
      if (entry.layerClass != 23 && !sameIgnoringCase(textVariable(receiver, layerName(i)), name)) continue;
      matched[size_t(i)] = true;
      entry.mapped = i;
    }
    if (entry.mapped == 0) added.push_back(&entry);
  }
  if (existing + static_cast<int>(added.size()) > kMaxLayers) return true;
  int count = existing;
  for (PastedLayer* entry : added) {
    ++count;
    int16_t last = 0;
    for (ItemTreeNode* child : childSections(receiver->root))
      if (child->firstNumber <= 28900) last = std::max(last, child->firstNumber);
    const std::string section = "O" + std::to_string(count);
    ItemTreeNode* node = defineSection(newNamedSectionNode(""), section.c_str(), static_cast<int16_t>(last + 100),
                                       receiver->root);
    node->record->sectionClass = entry->layerClass;
    const std::string name = layerName(count);
    defineVariable(&receiver->variables.store, name);
    setStringVariable(&receiver->variables.store, name, textVariable(scratch, layerName(entry->layer)));
    setLayerCount(receiver, count);
    engineStatus().statusCode.clear();
    entry->mapped = count;
  }
  for (const PastedLayer& entry : layers) {
    char name[32];
    std::snprintf(name, sizeof name, "LYR%dC%d", entry.mapped, entry.layerClass);
    std::array<char, kSectionNameLength> padded;
    padded.fill(' ');
    for (size_t i = 0; i < padded.size() && name[i]; ++i) padded[i] = name[i];
    entry.section->record->name = padded;
  }
  return false;
}

namespace {
}  // namespace

int placePastedDesign(EngineContext* receiver, EngineContext* scratch, Point2D point, bool centre) {
  if (!receiver || !scratch || !scratch->root) return 0;
  ItemTreeNode* placed = rootSection(scratch, "FOLDED");
  if (!placed) {
    placed = scratch->root;
    freePasteSection(scratch);
    if (ItemTreeNode* rebuild = rootSection(scratch, "REBUILD")) deleteItemByNumber(scratch->root, rebuild->firstNumber);
  }
  // The layers of an unfolded design join the receiver's; past the layer
  // limit the design is placed with its own layers and 7 is answered.
  const bool folded = placed != scratch->root;
  const bool tooManyLayers = !folded && receiver->mode != 3 && mergePastedLayers(receiver, scratch);
  SectionCursor target;
  target.workspace = receiver;
  target.section = placed;
  mergeTypeTables(scratch, 0, target);
  engineStatus().statusCode.clear();

  const Point2D offset = placementOffset(receiver, placed->box, point, centre);
  Transform2D move = identityTransform();
  move.ox = offset.x;
  move.oy = offset.y;
  if (!receiver->root) return 0;
  const auto number = static_cast<int16_t>(pasteBufferTop(receiver) + 1);
  if (!newPasteEntry(receiver, number)) return 0;
  ItemTreeNode* paste = pasteSection(receiver);
  deleteItemByNumber(paste, number);
  ItemTreeNode* entry = copyItemTree(placed, &move);
  const std::string name = "P" + std::to_string(number);
  defineSection(entry, name.c_str(), number, paste);
  refreshNodePath(entry);
  reloadTypeTables(receiver);
  return tooManyLayers ? kPasteTooManyLayers : 1;
}

int insertDesignFile(EngineContext* receiver, EngineView* view, const std::string& fileName, Point2D point,
                     bool centre) {
  (void)view;
  if (!receiver) return 0;
  WorkspacePtr scratch = makeWorkspace();
  WorkspaceLoadRequest request;
  request.fileName = fileName;
  request.kind = kLoadWithoutCursor;
  request.search = true;
  request.skipScene = true;
  WorkspaceLoadResult result;
  const bool loaded = loadWorkspaceFile(scratch.get(), request, result) != nullptr;
  if (!loaded || !engineStatus().statusCode.isBlank() || !scratch->root || isNodeEmpty(scratch->root)) {
    engineStatus().statusCode.clear();
    return 0;
  }
  return placePastedDesign(receiver, scratch.get(), point, centre);
}

}  // namespace engine
