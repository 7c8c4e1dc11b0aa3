/*
 * Builds a design workspace out of one part of a canvas. The target first becomes a clone of the
 * canvas, then loses the canvas-wide variables and gets a new root, which is refilled layer by
 * layer with copies of the part's groups. Layers are renumbered without holes on the way, so the
 * current layer and the locks can be carried over only after the loop has written the new layer
 * ids. Variable calls share one engine status, which is cleared after them so that a missing
 * variable does not count as an error later.
 */
#include "engine/workspace/design_extraction.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/files/type_merge.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/manufacturing_sections.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/layout_construction.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/workspace/quiet_variables.h"

namespace engine {
namespace {

// Section numbers are kept in hundredths: 100 is 1.00, 14900 is 149.00 and 29000 is 290.00.
constexpr int16_t kDesignSectionNumber = 100;
constexpr int16_t kUserSectionNumber = 200;
constexpr int16_t kGroupZeroNumber = 14900;
constexpr int kLastRootNumber = 29000;
constexpr int16_t kSkippedLayerClass = 11;
constexpr int16_t kHiddenClass = 99;

VariableWorkspace* vars(EngineContext* w) { return &w->variables.store; }

// The whole variables of the canvas as a whole that a design of one part
// does not take, in the order they go.
void dropCanvasVariables(EngineContext* target) {
  for (const char* name : {"STDR.", "STDV."}) (void)deleteVariable(vars(target), engineStatus().statusCode, name);
  engineStatus().statusCode.clear();
  // The numbered groups go from DB1. upwards until a deletion reports something other than 1,
  // which is what ends the loop.
  for (int k = 1;; ++k) {
    const int deleted = deleteVariable(vars(target), engineStatus().statusCode, "DB" + std::to_string(k) + ".");
    engineStatus().statusCode.clear();
    if (deleted != 1) break;
  }
  for (const char* name : {"DBREC.STYLS.", "DBREC.USRFD.", "DBREC.REV", "DBREC.RVDAT$", "DBREC.RVSUM$", "DBREC.DESC$",
                           "DBREC.SDSC1$", "DBREC.SDSC2$", "DBREC.SDSC3$", "DBREC.AUTHR$"})
    (void)deleteVariable(vars(target), engineStatus().statusCode, name);
  // The group deleted above is defined afresh, because the extraction writes the canvas title and
  // the layer ids under it.
  engineStatus().statusCode.clear();
  (void)defineVariable(vars(target), engineStatus().statusCode, "STDR.");
  engineStatus().statusCode.clear();
}

// The number of a new layer section of the class under the root: for class
// 12 or 17 one whole number above the last such section (1.00 when none);
// else one above the last entry numbered up to 290.00 when that is above
// 0.90, else 1.00.
int16_t newRootSectionNumber(ItemTreeNode* root, int16_t sectionClass) {
  int last = 0;
  const bool special = sectionClass == 12 || sectionClass == 17;
  forEachEntry(root, [&](const SectionEntry& entry) {
    const int number = entry.number();
    // Entries beyond 290.00 are passed over, so they cannot push the new number up; the result is
    // at most 29100, which fits 16 bits.
    if (number > kLastRootNumber) return;
    if (!special) {
      last = std::max(last, number);
    } else if (entry.section && entry.section->record &&
               (entry.section->record->sectionClass == 12 || entry.section->record->sectionClass == 17)) {
      last = std::max(last, number);
    }
  });
  // With no such section last is 0 and the result 100; with the last one at 300 it is 400.
  if (special) return static_cast<int16_t>(last + 100);
  // A last number of 200 gives 300, while anything up to 90 gives 100.
  return static_cast<int16_t>(last > 90 ? last + 100 : 100);
}

}  // namespace

void copyPartGroups(EngineContext* canvas, ItemTreeNode* partSection, ItemTreeNode* place) {
  if (!canvas || !partSection || !place || !partSection->record) return;
  ItemTreeNode* design = nullptr;
  ItemTreeNode* parent = partSection->record->parentSection;
  // Only a parent named exactly "S", ended by a blank or a null, is the main layer, whose "D" can
  // stand in for group 0.
  if (parent && parent->record && parent->record->name[0] == 'S' &&
      (parent->record->name[1] == ' ' || parent->record->name[1] == '\0')) {
    design = lookupChildSection(canvas, parent, "D");
    // An empty "D" is ignored, so that a "U0" of the part can still serve as group 0.
    if (design && isNodeEmpty(design)) design = nullptr;
  }
  // The loop ends at the first missing group, so starting at 0 with neither "D" nor "U0" would
  // copy nothing; it then starts at 1.
  const int start = design || lookupChildSection(canvas, partSection, "U0") ? 0 : 1;
  for (int g = start;; ++g) {
    const std::string name = "U" + std::to_string(g);
    ItemTreeNode* source = g == 0 && design ? design : lookupChildSection(canvas, partSection, name.c_str());
    if (!source) break;
    ItemTreeNode* copy = isNodeEmpty(source) ? nullptr : copyItemTree(source);
    // An empty group still gets a section of its own, which keeps the run of names in place
    // unbroken for a later walk up to the first missing one.
    if (!copy) copy = newNamedSectionNode(name.c_str());
    // Group 0 takes the fixed number whether it came from "D" or "U0"; the others keep the number
    // they had.
    const int16_t number = g == 0 ? kGroupZeroNumber : source->firstNumber;
    (void)defineSection(copy, name.c_str(), number, place);
  }
}

void extractPartWorkspace(EngineContext* canvas, int liveIndex, EngineContext* target) {
  if (!canvas || !target || liveIndex == 0 || canvas == target) return;
  const int n = partNumberOfLiveIndex(canvas, liveIndex);
  if (n < 1) return;
  const int layers = layerCount(canvas);
  float current = 0.0f;
  if (readWorkspaceNumber(canvas, "STDR.IPART", current) && std::lround(current) > 0)
    (void)assignLayerIds(canvas, static_cast<int>(std::lround(current)));

  // The clone would replace the target's own path and title, so they are set aside and put back.
  const std::string path = target->filePath, title = target->fileTitle;
  cloneWorkspace(canvas, target);
  target->filePath = path;
  target->fileTitle = title;

  copyAllVariables(vars(canvas), vars(target), engineStatus().statusCode);
  engineStatus().statusCode.clear();
  dropCanvasVariables(target);

  // Layer count and root start afresh before the loop, since new section numbers are worked out
  // from the entries already under the root.
  setLayerCount(target, 0);
  target->root = newNamedSectionNode(" ");
  target->currentSection.workspace = target;
  target->currentSection.section = target->root;
  addLayoutConstructionItems(target, target->root);

  writeWorkspaceNumber(target, "PDEF.DIM.SCLRBD", 0.0f);
  target->partCount = 0;
  target->currentPartNumber = 0;
  target->selectedPart = 0;
  target->selectionMode = 0;
  // Written after dropCanvasVariables, which would otherwise delete it along with the rest of
  // "STDR.".
  writeWorkspaceText(target, "STDR.CANV$", canvas->fileTitle);

  const std::string partName = "P" + std::to_string(n);
  // Counts the layers taken over and so gives their new numbers: if canvas layer 2 is skipped,
  // canvas layer 3 becomes "O2".
  int made = 0;
  for (int i = 0; i <= layers; ++i) {
    ItemTreeNode* user = findLayerWorkSection(canvas, i);
    if (!user || !user->record) break;
    const int16_t sectionClass = user->record->sectionClass;
    ItemTreeNode* group = lookupChildSection(canvas, user, partName.c_str());
    int layer = 0;
    if (i >= 1) {
      float id = 0.0f;
      // A layer without an id or of the skipped class is left out before made goes up, so it
      // leaves no hole in the numbering.
      if (!readWorkspaceNumber(canvas, "STDR.O" + std::to_string(i) + "ID", id) || sectionClass == kSkippedLayerClass) continue;
      layer = ++made;
      writeWorkspaceNumber(target, "STDR.O" + std::to_string(layer) + "ID", id);
    }
    const int16_t number = newRootSectionNumber(target->root, sectionClass);
    const std::string name = layer == 0 ? "S" : "O" + std::to_string(layer);
    ItemTreeNode* section = newNamedSectionNode(name.c_str());
    insertSectionAt(target->root, section, name.c_str(), number);
    // Fetched again by name, so that the steps below work on the node found under the root.
    section = lookupChildSection(target, target->root, name.c_str());
    if (!section) break;
    section->record->sectionClass = sectionClass;
    ItemTreeNode* place = section;
    if (layer == 0) {
      (void)defineSection(newNamedSectionNode("D"), "D", kDesignSectionNumber, section);
      // On the main layer the groups go into "U", beside an empty "D"; on the others they go
      // straight into the layer's section.
      place = defineSection(newNamedSectionNode("U"), "U", kUserSectionNumber, section);
    } else {
      std::string layerName;
      if (readWorkspaceText(canvas, "O" + std::to_string(i) + "N$", layerName))
        writeWorkspaceText(target, "O" + std::to_string(layer) + "N$", layerName);
    }
    if (group) {
      copyPartGroups(canvas, group, place);
      if (!isNodeEmpty(place) && section->record->sectionClass == kHiddenClass)
        section->record->sectionClass = sectionClass;
    }
    refreshNodePath(place);
  }
  setLayerCount(target, made);
  resetToFoldedSection(target, nullptr);
  reloadTypeTables(target);

  std::string stamp;
  // The stamp is stored as text and parsed as a 64-bit number; without one the time is 0.
  target->modificationTime =
      readWorkspaceText(canvas, "STDR.P" + std::to_string(n) + ".TIME$", stamp) ? std::atoll(stamp.c_str()) : 0;

  float canvasLayer = 0.0f;
  int id = 0;
  // The layer is matched by id because its number may have changed; without a current layer on the
  // canvas it becomes 0, the main layer.
  const int curol =
      readWorkspaceNumber(canvas, "CUROL", canvasLayer) ? findLayerById(canvas, target, static_cast<int>(canvasLayer), id) : 0;
  writeWorkspaceNumber(target, "CUROL", static_cast<float>(curol));
  target->currentLayer = static_cast<int16_t>(curol);

  std::array<uint8_t, kLayerFlagCount> locks{};
  (void)getPartOverlayLocks(canvas, n, &locks);
  // The slots still hold what the clone brought, so they are cleared before the part's own locks
  // go in.
  for (int j = 0; j <= made && j < kOverlaySlots; ++j) target->overlayLocks[static_cast<size_t>(j)] = 0;
  std::array<int, kLayerFlagCount> map{};
  mapLayerIds(canvas, target, map.data());
  for (int j = 0; j <= layers && j < kLayerFlagCount; ++j) {
    const int to = j == 0 ? 0 : map[static_cast<size_t>(j)];
    // Locks move to the new numbers: if canvas layer 3 became layer 2, locks[3] lands in slot 2.
    // Layer 0 maps to itself, and a layer with no counterpart is dropped.
    if ((j == 0 || to > 0) && to < kOverlaySlots) target->overlayLocks[static_cast<size_t>(to)] = locks[size_t(j)];
  }
  std::string lockText;
  // Lists the locked layers by their new numbers, parted by blanks, such as "0 2".
  for (int j = 0; j <= made && j < kOverlaySlots; ++j)
    if (target->overlayLocks[static_cast<size_t>(j)]) lockText += (lockText.empty() ? "" : " ") + std::to_string(j);
  writeWorkspaceText(target, "STATE.OVSLK$", lockText);

  clearUndoHistory(target);
  (void)deleteVariable(vars(target), engineStatus().statusCode, "CFN.");
  (void)deleteVariable(vars(target), engineStatus().statusCode, "ANIM.");
  engineStatus().statusCode.clear();

  for (const char* size : {"L", "W", "D"}) {
    float value = 0.0f;
    // A size the part does not have leaves the target's value as it is.
    if (readWorkspaceNumber(canvas, "STDR.P" + std::to_string(n) + "." + size, value)) writeWorkspaceNumber(target, size, value);
  }
  copyPartBoardToDesign(canvas, target, n);
  if (target->mode == 1) writeWorkspaceNumber(target, "DSIDE", boardSideCode(canvas, n) != 0 ? 1.0f : -1.0f);
  writeWorkspaceNumber(target, "GRAIN", static_cast<float>(getPartGrain(vars(canvas), engineStatus().statusCode, n)));
  engineStatus().statusCode.clear();
}

}  // namespace engine
