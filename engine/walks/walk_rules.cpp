/*
 * Decides which sections an item walk enters, and sets up the part and layer choice those
 * decisions read. walkSectionPasses clears the marks of the level below, tests filter and section
 * class, then hands sections near the root to walkPartTest, which takes part number and overlay
 * from the section names along the path. Marks left in levelMarks carry a decision on to nested
 * sections. The setWalk functions and loadWalkLayerSet fill partMode, partNumber and layerFlags,
 * so they must run before the walk meets the sections concerned.
 */
#include "engine/base/engine_status.h"
#include "engine/walks/walk_rules.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_ranges.h"
#include "engine/filters/filter_services.h"
#include "engine/kernel/loop_storage.h"
#include "engine/layers/item_types.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

// The sections from the root down to the node (its own workspace only).
std::vector<const ItemTreeNode*> pathFromRoot(const ItemTreeNode* node, int limit = 1000) {
  std::vector<const ItemTreeNode*> path;
  for (const ItemTreeNode* n = node; n && n->record && limit-- > 0; n = n->record->parentSection) path.push_back(n);
  return {path.rbegin(), path.rend()};
}

// The number after a leading letter ("P12" gives 12); -1 without one.
int letterNumber(const ItemTreeNode* node, char letter) {
  if (!node || !node->record || node->record->name[0] != letter) return -1;
  // Names have a fixed width and are padded with blanks, so the part before the first blank is
  // copied into a zero-ended buffer for sscanf. Only leading digits count: "P12A" gives 12, while
  // "PART" gives -1.
  char text[kSectionNameLength + 1] = {};
  for (int i = 1; i < kSectionNameLength && node->record->name[i] != ' '; ++i) text[i - 1] = node->record->name[i];
  int value = 0;
  return std::sscanf(text, "%d", &value) == 1 ? value : -1;
}

bool isStandardLayer(const ItemTreeNode* node) {
  if (!node || !node->record || node->record->name[0] != 'S') return false;
  for (int i = 1; i < kSectionNameLength; ++i)
    if (node->record->name[i] != ' ') return false;
  return true;
}

bool underMark(const ItemWalk* walk, uint8_t bit) {
  for (size_t i = 1; i <= static_cast<size_t>(walk->level) + 1 && i < walk->levelMarks.size(); ++i)
    if (walk->levelMarks[i] & bit) return true;
  return false;
}

bool inRanges(const ItemFilter* filter, int32_t category, float value, float widen) {
  for (const RangeNode* c = filter->categories; c; c = c->nextCategory) {
    if (c->category != category) continue;
    for (const RangeNode* r = c; r; r = r->nextRange)
      if (value >= r->low - widen && value <= r->high + widen) return true;
    return false;
  }
  return false;
}

// The overlay index of a part position: 0 for "S", 1..250 for "O<n>", -1
// when the node is not three or four sections under the root.
int overlayOf(const std::vector<const ItemTreeNode*>& path) {
  // The standard layer has one more section between it and its parts: root, S, a section, P7 gives
  // 0, while root, O5, P2 gives 5.
  if (path.size() == 4) return isStandardLayer(path[1]) ? 0 : -1;
  if (path.size() == 3) {
    int n = letterNumber(path[1], 'O');
    return n >= 1 && n <= 250 ? n : -1;
  }
  return -1;
}

}  // namespace

int partNumberOfNode(const ItemTreeNode* node) {
  if (!node || !node->record) return -1;
  std::vector<const ItemTreeNode*> path = pathFromRoot(node, 53);
  if (path.size() < 3) return -1;
  // The node may lie anywhere below its part, so the name is read at the part's fixed depth: root,
  // O5, P2 and a deeper section give 2.
  size_t index = isStandardLayer(path[1]) ? 3 : 2;
  if (path.size() <= index) return -1;
  return letterNumber(path[index], 'P');
}

bool itemsInDifferentTypes(EngineContext* workspace, ItemTreeNode* node1, ItemTreeNode* node2) {
  if (!workspace || workspace->mode != 1) return false;
  ItemTreeNode* named1 = namedAncestor(node1);
  ItemTreeNode* named2 = namedAncestor(node2);
  if (!named1 || !named2) return false;
  ItemTreeNode* top1 = topLevelSection(named1);
  ItemTreeNode* top2 = topLevelSection(named2);
  const int types = itemTypeCount(workspace);
  if (top1 && top2 && top1 != top2 && types >= 2) {
    bool differ = false;
    for (int t = 1; t <= types; ++t) {
      const bool has1 = itemTypeHasNumber(workspace, top1->firstNumber, t);
      const bool has2 = itemTypeHasNumber(workspace, top2->firstNumber, t);
      // One type listing both settles the matter, even after an earlier type told them apart, so a
      // difference is reported only after the whole loop. When no type lists either section, the
      // part numbers decide.
      if (has1 && has2) return false;
      if (has1 != has2) differ = true;
    }
    if (differ) return true;
  }
  if (workspace->partCount > 0) return partNumberOfNode(named1) != partNumberOfNode(named2);
  return false;
}

bool isPartSectionNode(const ItemTreeNode* node) {
  // Number 0 does not count as a part. A part section may stand right under the root, under an
  // overlay, or one section further down below the standard layer.
  if (letterNumber(node, 'P') <= 0) return false;
  std::vector<const ItemTreeNode*> path = pathFromRoot(node);
  if (path.size() == 2) return true;
  if (path.size() == 3 && path[1]->record->name[0] == 'O') return true;
  return path.size() == 4 && path[1]->record->name[0] == 'S';
}

bool isCommonSection(const ItemTreeNode* node) {
  if (letterNumber(node, 'C') < 0) return false;
  return overlayOf(pathFromRoot(node)) >= 0;
}

namespace {
// Whether the overlay is locked for part b, or for the workspace when b is 0.
bool overlayLockedFor(EngineContext* workspace, int b, int overlay) {
  if (b <= 0) return workspace->overlayLocks[size_t(overlay)] != 0;
  std::array<uint8_t, kLayerFlagCount> locks{};
  return getPartOverlayLocks(workspace, b, &locks) && locks[size_t(overlay)] != 0;
}
}  // namespace

bool walkPartTest(ItemWalk* walk, ItemTreeNode* node) {
  EngineContext* workspace = walk->cursor.workspace;
  if (!workspace || workspace->partCount <= 0) return true;
  std::vector<const ItemTreeNode*> path = pathFromRoot(node);
  int overlay = overlayOf(path);
  if (overlay < 0) return true;
  // From here b is 0 for a section that is not a numbered part, common sections included; the
  // modes below rely on it.
  int b = letterNumber(node, 'P');
  if (b < 0) b = 0;
  int limit = walk->externalPart > 0 ? walk->externalPart : walk->partLimit;
  // A part limit overrides partMode, and externalPart goes before partLimit. Common sections have
  // b = 0 and so are left out.
  if (limit > 0) return b == limit && walk->layerFlags[size_t(overlay)] != 0;
  const int current = getCurrentPart(workspace);
  switch (walk->partMode) {
    case 1:
    case 7:
      if (overlayLockedFor(workspace, b, overlay)) return false;
      // Sections of other parts are entered but marked; common sections are marked too while a
      // part is current, whereas mode 5 leaves them unmarked. The mark lasts because
      // walkSectionPasses clears this level before calling here.
      if (b != current) walk->levelMarks[size_t(walk->level + 1)] |= kPartMark;
      return true;
    case 3:
      if (b == walk->partNumber) return !overlayLockedFor(workspace, b, overlay);
      return b == 0 && isCommonSection(node) && !overlayLockedFor(workspace, 0, overlay);
    case 4: return b < 1 ? isCommonSection(node) : b == walk->partNumber;
    case 5:
      if (b >= 1 && b != current) walk->levelMarks[size_t(walk->level + 1)] |= kPartMark;
      return true;
    case 6: return b == 0 || partInActiveSet(workspace, b);
    case 8: return getPartType(workspace, b) == kPartTypeOrdinary;
    default: return b == walk->partNumber;
  }
}

bool walkSectionPasses(ItemWalk* walk, ItemTreeNode* node) {
  const SectionRecord* record = node->record;
  if (!record) return true;
  int inside = walk->level + 1;
  // A sibling visited earlier at this level may have left marks, so they are cleared before a test
  // can set new ones or return.
  if (static_cast<size_t>(inside) < walk->levelMarks.size()) walk->levelMarks[static_cast<size_t>(inside)] = 0;
  const ItemFilter* filter = walk->frame ? &walk->frame->filter : nullptr;
  if (!sectionClassPasses(filter, node)) return false;
  if (!walk->partItems.empty() &&
      !nodeNumberInList(walk->partItems.data(), static_cast<int>(walk->partItems.size()), node))
    return false;
  int cls = record->sectionClass;
  if (cls == 99 && walk->skipClass99) return false;
  bool external = node->kind == kExternalNode;
  if (walk->classMode != 0 && !external) {
    if (cls == 992) {
      if (!walk->images) return false;
      walk->levelMarks[inside] |= kClassMark;
    } else if (cls >= 993 && cls <= 1999 && !underMark(walk, kClassMark)) {
      // With margin mode 0, textRule 0 keeps out classes from 1001 on, 1 enters and marks them,
      // and other values enter them unmarked, so that nested sections are tested again. Classes
      // 993 to 1000 pass.
      if (record->marginMode == 0) {
        if (cls >= 1001) {
          if (walk->textRule == 0) return false;
          if (walk->textRule == 1) walk->levelMarks[inside] |= kClassMark;
        }
      } else if (cls >= 1001 || record->marginMode == 10) {
        // The ranges hold class numbers less 1000, so class 1005 is looked up as 5.
        if (walk->hasClassRanges && cls != 1000 && filter && !inRanges(filter, 34, static_cast<float>(cls - 1000), 0.0f))
          return false;
        // marginMode combines two properties: above 9 it satisfies fills, and a last digit above 0
        // satisfies strokes. Thus 12 meets either switch, 10 only fills and 2 only strokes. The
        // margin range is checked only when fills did not already let the section in.
        if (!(walk->fills && record->marginMode > 9)) {
          if (!(walk->strokes && record->marginMode % 10 > 0)) return false;
          if (walk->hasMargins && filter && !inRanges(filter, 33, record->margin, kPointTolerance))
            return false;
        }
        // Sections nested in an accepted one skip these class tests, because underMark finds this
        // mark.
        walk->levelMarks[inside] |= kClassMark;
      }
    }
  }
  if (walk->externalPart > 0) {
    if (cls < 992 || cls > 1999 || cls == 1000) return walkPartTest(walk, node);
    return walk->textRule > 0;
  }
  if (walk->partMode >= 1 && walk->level <= 3) return walkPartTest(walk, node);
  return true;
}

void setWalkPart(int part, ItemWalk* walk, bool withCommon) {
  if (part < 0) {
    walk->partMode = 0;
    return;
  }
  walk->partNumber = static_cast<int16_t>(part);
  // Mode 4 also enters common sections; mode 2 takes only sections with the part's own number.
  walk->partMode = withCommon ? 4 : 2;
}

void setWalkCurrentPart(EngineContext* workspace, ItemWalk* walk) {
  if (!workspace || workspace->partCount <= 0) return;
  walk->partNumber = int16_t(getCurrentPart(workspace));
  // With no current part, partMode keeps its earlier value.
  if (walk->partNumber > 0) walk->partMode = 2;
}

void setWalkDefaultPartMode(EngineContext* workspace, ItemWalk* walk) {
  walk->partMode = 1;
  const int current = getCurrentPart(workspace);
  if (workspace && workspace->partCount > 0 && current > 0 && workspace->isolateCurrentPart) {
    walk->partMode = 3;
    walk->partNumber = int16_t(current);
  }
}

void setWalkWorkspacePartMode(EngineContext* workspace, ItemWalk* walk) {
  walk->cursor.workspace = workspace;
  walk->partMode = 6;
}

void loadWalkLayerSet(EngineContext* workspace, ItemWalk* walk) {
  if (walk->layersFixed || !workspace) return;
  walk->layerFlags.fill(0);
  std::string selection;
  platform::StatusWord read;  // no selection: the layers of class 2 or below
  if (getStringVariableStd(&workspace->variables.store, read, "STDR.LAYSL$", selection)) {
    std::array<uint8_t, kWalkLayerFlags> listed{};
    readLayerNumberList(selection, listed.data(), kWalkLayerFlags);
    // Index 0 is skipped, because the standard layer is switched on below whatever the selection
    // lists.
    for (int i = 1; i < kWalkLayerFlags; ++i) walk->layerFlags[size_t(i)] = listed[size_t(i)];
  } else {
    const int count = layerCount(workspace);
    char path[16];
    for (int k = 1; k <= count; ++k) {
      layerPathName(k, path);
      ItemTreeNode* section = workspace->root ? lookupSection(workspace, workspace->root, path) : nullptr;
      if (section && section->record && section->record->sectionClass <= 2) walk->layerFlags[size_t(k)] = 1;
    }
  }
  walk->layerFlags[0] = 1;
  if (!walk->frame) return;
  // The filter's item numbers take in the sections of the selected layers.
  ItemFilter* filter = &walk->frame->filter;
  char name[16];
  for (int i = 0; i < kWalkLayerFlags; ++i) {
    if (!walk->layerFlags[size_t(i)]) continue;
    layerSectionName(i, name);
    // A layer the filter already selects gets no second range, and one whose section has no number
    // above 0 is left out.
    if (filterSelectsSectionNamed(workspace, filter, name + 1)) continue;
    const int16_t number = sectionNumberByPath(workspace, name);
    if (number > 0) appendCategoryRange(kCatItems, number, number, filter);
  }
}

}  // namespace engine
