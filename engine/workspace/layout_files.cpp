/*
 * Copies whole workspaces and keeps a layout's chain of design files in step with the variables
 * that describe it. Adding a design builds a fresh workspace, fills it through the general
 * workspace copy, hangs it at the end of the layout's chain and then writes the next numbered file
 * group. The copy works on the item tree first and on variables and type tables afterwards. Since
 * a copied tree has no links in its external sections, a separate walk over source and copy
 * together restores them.
 */
#include "engine/workspace/layout_files.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/files/type_merge.h"
#include "engine/geometry/transform.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/layout_construction.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "pal/file_api.h"
#include "platform/cloud_docs.h"

namespace engine {

namespace {

std::string slotName(int slot, const char* field) { return "LAY.FIL" + std::to_string(slot) + "." + field; }

void writeText(VariableWorkspace* store, const std::string& name, const std::string& value) {
  defineVariable(store, engineStatus().statusCode, name);
  setStringVariable(store, engineStatus().statusCode, name, value);
}

void writeNumber(VariableWorkspace* store, const std::string& name, float value) {
  defineVariable(store, engineStatus().statusCode, name);
  setNumberVariable(store, engineStatus().statusCode, name, value);
}

// The group of file slot k, with the layout group above it.
void defineFileGroup(VariableWorkspace* store, int slot) {
  // Outer group first, then the slot's own; the write helpers define just the final name, so this
  // has to run before a slot's fields are written.
  defineVariable(store, engineStatus().statusCode, "LAY.");
  defineVariable(store, engineStatus().statusCode, "LAY.FIL" + std::to_string(slot) + ".");
  engineStatus().statusCode.clear();
}

bool inChainOf(const EngineContext* owner, const EngineContext* member) {
  // The search starts behind the owner, so the owner itself does not count as a member of its
  // chain.
  for (const EngineContext* w = owner->nextWorkspace; w; w = w->nextWorkspace)
    if (w == member) return true;
  return false;
}

}  // namespace

void carrySectionLinks(ItemTreeNode* source, ItemTreeNode* copy, const Transform2D& move,
                       const EngineContext* chainOwner) {
  if (!source || !copy) return;
  // The walk starts at the children because the source node is itself a section with a record.
  // Nodes without a record are mere branches of the tree and are opened; a node with a record is a
  // sub-section and is matched by its number.
  std::vector<ItemTreeNode*> stack{source->first, source->second};
  while (!stack.empty()) {
    ItemTreeNode* n = stack.back();
    stack.pop_back();
    if (!n || n->kind == kLeafNode) continue;
    if (!n->record) {
      stack.push_back(n->second);
      stack.push_back(n->first);
      continue;
    }
    ItemTreeNode* twin = findSectionNode(copy, n->firstNumber);
    if (!twin) continue;
    if (n->kind != kExternalNode) {
      carrySectionLinks(n, twin, move, chainOwner);
      continue;
    }
    const SectionRef* ref = n->record->ref;
    // A twin that already has a link keeps it, so a second run over the same pair neither replaces
    // links nor raises use counts again.
    if (!ref || !ref->workspace || twin->record->ref) continue;
    if (chainOwner && !inChainOf(chainOwner, ref->workspace)) continue;
    SectionRef* link = newSectionRef();
    link->workspace = ref->workspace;
    link->partNumber = ref->partNumber;
    composeTransform(ref->placement, move, link->placement);
    // A link with part number 0 or less counts as a use of the shown workspace; a link to a
    // positive part number does not raise the count.
    if (link->partNumber <= 0) ++link->workspace->useCount;
    twin->record->ref = link;
    twin->kind = kExternalNode;
  }
}

void copyWorkspaceInto(EngineContext* source, EngineContext* target, bool keepAsLayout, const Transform2D* transform) {
  if (!source || !target || source == target) return;
  cloneWorkspace(source, target);
  float files = 0.0f;
  // The mere existence of the variable marks a layout; its value is not looked at, so a layout
  // with 0 files qualifies too.
  const bool isLayout =
      getNumberVariable(&source->variables.store, engineStatus().statusCode, "LAY.N1UPS", files) == 1;
  engineStatus().statusCode.clear();
  if (source->root) {
    const bool moved = transform && !isIdentityTransform(*transform);
    target->root = copyItemTree(source->root, moved ? transform : nullptr);
    carrySectionLinks(source->root, target->root, moved ? *transform : identityTransform(), nullptr);
    if (moved) {
      // The current section is pointed at the new root before the construction axes are added to
      // it.
      target->currentSection.workspace = target;
      target->currentSection.section = target->root;
      addLayoutConstructionItems(target, target->root);
    }
    // This comes after the links are carried over, since until then the copied external sections
    // have nothing to show.
    refreshExternalSections(target->root);
    refreshNodePath(target->root);
  }
  resetToFoldedSection(target, nullptr);
  target->fileTitle = source->fileTitle;
  target->filePath = source->filePath;
  copyAllVariables(&source->variables.store, &target->variables.store, engineStatus().statusCode);
  // The type tables are reloaded after the variables have been copied, so that they are built from
  // the target's new values.
  reloadTypeTables(target);
  engineStatus().statusCode.clear();
  if (isLayout && keepAsLayout) {
    target->mode = 3;
    // The chain is handed over, not copied: the source lets go of it so that one workspace owns
    // the files, and each file's parent is set to the new owner.
    target->nextWorkspace = source->nextWorkspace;
    source->nextWorkspace = nullptr;
    for (EngineContext* w = target->nextWorkspace; w; w = w->nextWorkspace) w->parentWorkspace = target;
  }
}

void recordLayoutFile(EngineContext* layout, int slot, const std::string& fileName, const std::string& sourcePath) {
  if (!layout || slot < 1) return;
  VariableWorkspace* store = &layout->variables.store;
  defineFileGroup(store, slot);
  writeText(store, slotName(slot, "NAME$"), fileName);
  writeText(store, slotName(slot, "ONAME$"), sourcePath);
  // A repository document would be stamped with its version; this edition
  // has no way to ask the repository for it, so nothing more is written.
  if (platform::IsRepoPath(sourcePath)) {
    engineStatus().statusCode.clear();
    return;
  }
  pal::FileStatus status;
  if (sourcePath.empty() || !pal::GetFileStatus(sourcePath, status)) {
    engineStatus().statusCode.clear();
    return;
  }
  long long stamp = status.modified;
  const long long now = static_cast<long long>(std::time(nullptr));
  // The later of the two times wins: modified at 1000 and recorded at 2000 gives 2000, while a
  // modification time in the future is kept.
  if (now > stamp) stamp = now;
  char text[32];
  // The seconds are stored as text because a float holds whole numbers exactly only up to
  // 16777216, far below a present-day time.
  std::snprintf(text, sizeof text, "%lld", stamp);
  writeText(store, slotName(slot, "TIME$"), text);
  writeText(store, slotName(slot, "TIMEM$"), text);
  writeNumber(store, slotName(slot, "VER"), 0.0f);
  writeNumber(store, slotName(slot, "VERM"), 0.0f);
  engineStatus().statusCode.clear();
}

EngineContext* addOneUpWorkspace(EngineContext* design, EngineContext* layout) {
  if (!design || !layout) return nullptr;
  EngineContext* file = newWorkspace(*design->services);
  // With keepAsLayout false, a design that is itself a layout keeps its own chain.
  copyWorkspaceInto(design, file, false);
  // A layout file lives as long as the layout's chain holds it, not as long
  // as sections use it.
  file->kind = 0;
  file->useCount = 0;
  file->parentWorkspace = layout;
  appendWorkspaceToChain(file, &layout->nextWorkspace);

  VariableWorkspace* store = &layout->variables.store;
  float count = 0.0f;
  if (getNumberVariable(store, engineStatus().statusCode, "LAY.N1UPS", count) != 1) count = 0.0f;
  engineStatus().statusCode.clear();
  // A missing count stands for 0, so the first file gets slot 1; a count of 2 gives slot 3 and the
  // group "LAY.FIL3.".
  const int slot = static_cast<int>(std::trunc(count)) + 1;
  defineFileGroup(store, slot);
  writeNumber(store, "LAY.N1UPS", static_cast<float>(slot));
  writeNumber(store, slotName(slot, "NG1"), 1.0f);
  writeNumber(store, slotName(slot, "NS1"), 1.0f);
  recordLayoutFile(layout, slot, design->fileTitle, design->fileTitle);
  engineStatus().statusCode.clear();
  return file;
}

ItemTreeNode* copyItemsUnderCursor(const SectionCursor& cursor) {
  // External sections in the result carry no links; a caller that needs them follows up with
  // carrySectionLinks.
  return cursor.section ? copyItemTree(cursor.section) : nullptr;
}

}  // namespace engine
