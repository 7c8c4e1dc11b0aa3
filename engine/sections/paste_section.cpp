/*
 * Keeps pasted material as numbered entry sections under one section at the workspace's root. The
 * other functions start from pasteSection, which finds that section by name on each call, so no
 * pointer to it is stored between calls. Entries are made, replaced and removed by number, and
 * looking the section up clears the engine status.
 */
#include "engine/sections/paste_section.h"

#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// Reads the two children, because the section node's own numbers are its place in the parent. An
// empty section gives 0.
int16_t highestNumberIn(const ItemTreeNode* section) {
  int16_t top = 0;
  for (const ItemTreeNode* child : {section->first, section->second})
    if (child && child->lastNumber > top) top = child->lastNumber;
  return top;
}

// A paste section copied into itself (":PASTE:PASTE") is taken out.
void dropNestedPasteSection(EngineContext* workspace, ItemTreeNode* paste) {
  ItemTreeNode* nested = lookupSection(workspace, paste, "PASTE");
  clearStatus(engineStatus());
  if (nested != nullptr && nested->record != nullptr && nested->record->parentSection == paste)
    deleteItemByNumber(paste, nested->firstNumber);
}

}  // namespace

ItemTreeNode* pasteSection(EngineContext* workspace) {
  if (!workspace || !workspace->root) return nullptr;
  // Found by its name: a missing one is no error.
  ItemTreeNode* paste = lookupSection(workspace, workspace->root, "PASTE");
  clearStatus(engineStatus());
  // The name search may find a section deeper in the tree, so only one directly under the root is
  // accepted.
  return paste != nullptr && paste->record != nullptr && paste->record->parentSection == workspace->root ? paste
                                                                                                       : nullptr;
}

int16_t pasteBufferTop(EngineContext* workspace) {
  ItemTreeNode* paste = pasteSection(workspace);
  if (!paste) return 0;
  // A nested copy keeps the number 29100 and would pass for the highest entry. An ordinary entry
  // that high is left alone, since the nested section is looked up by name.
  if (highestNumberIn(paste) >= kPasteSectionNumber) dropNestedPasteSection(workspace, paste);
  return highestNumberIn(paste);
}

ItemTreeNode* newPasteEntry(EngineContext* workspace, int16_t number) {
  // Tested before anything is made, so a refused number leaves no empty paste section behind.
  if (!workspace || !workspace->root || number <= 0 || number > kLastPasteEntry) return nullptr;
  ItemTreeNode* paste = pasteSection(workspace);
  if (!paste) {
    paste = defineSection(newNamedSectionNode(""), "PASTE", kPasteSectionNumber, workspace->root);
    paste->record->sectionClass = kPasteSectionClass;
  }
  // Frees the number first, as numbers are unique within a section.
  deleteItemByNumber(paste, number);
  char name[16];
  std::snprintf(name, sizeof name, "P%d", number);
  return defineSection(newNamedSectionNode(""), name, number, paste);
}

ItemTreeNode* getPasteEntry(EngineContext* workspace, int16_t number) {
  ItemTreeNode* paste = pasteSection(workspace);
  if (!paste) return nullptr;
  // An empty paste section leaves the number at 0, and the next test then returns null.
  if (number == 0) number = highestNumberIn(paste);
  if (number <= 0) return nullptr;
  return findSectionNode(paste, number);
}

void freePasteSection(EngineContext* workspace) {
  if (ItemTreeNode* paste = pasteSection(workspace)) deleteItemByNumber(workspace->root, paste->firstNumber);
}

}  // namespace engine
