/*
 * Reads and edits the section trees, "STDR." variables and undo records that layouts depend on.
 * Entries are numbered in hundredths, so 100 is entry 1.00, and section names are blank-padded
 * fixed fields that nameOf and setName convert. Variable access goes through one shared engine
 * status, which the helpers clear afterwards so that an absent variable does not look like a
 * failed command. setNumberKept and deleteKept keep the old value for undo before changing it, and
 * detachMasterFromJob builds on them.
 */
#include "engine/workspace_commands/layout_utilities.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/native_names.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/manufacturing_sections.h"
#include "engine/parser/keywords.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int16_t kLastEntryNumber = 30000;
constexpr int kMaxDesignEntries = 300;
// With 300 design entries among at most 601, the 301 others can push the last number to 30301 at
// most, which still fits int16_t.
constexpr int kMaxEntries = 601;

std::string nameOf(const ItemTreeNode* section) {
  if (!section || !section->record) return {};
  std::string name(section->record->name.data(), section->record->name.size());
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

void setName(ItemTreeNode* section, const std::string& text) {
  section->record->name.fill(' ');
  std::copy_n(text.data(), std::min(text.size(), section->record->name.size()), section->record->name.data());
}

VariableStore* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// Any lookup result other than 1 gives the fallback, and the status is cleared either way, so
// callers cannot tell an absent variable from one that holds the fallback.
float numberOr(EngineContext* workspace, const std::string& name, float fallback) {
  float value = 0.0f;
  const bool found = getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  return found ? value : fallback;
}

std::string partVariable(int part, const char* member) { return "STDR.P" + std::to_string(part) + "." + member; }

// The undo copy has to be taken before the value changes. The enclosing groups are then defined
// from the outside in, dot included: for "STDR.P3.MASTER" first "STDR.", then "STDR.P3.", and only
// then is the number set.
void setNumberKept(EngineContext* workspace, const std::string& name, float value) {
  saveUndoVariableByName(workspace, name);
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(storeOf(workspace), engineStatus().statusCode, name.substr(0, dot + 1));
  setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

void deleteKept(EngineContext* workspace, const std::string& name) {
  saveUndoVariableByName(workspace, name);
  (void)deleteVariable(storeOf(workspace), engineStatus().statusCode, name);
  engineStatus().statusCode.clear();
}

bool placesDesign(const ItemTreeNode* node) {
  return node && node->kind == kExternalNode && node->record && node->record->ref &&
         node->record->ref->workspace != nullptr;
}

}  // namespace

int partSectionsAtPoint(EngineContext* workspace, Point2D point, std::vector<ItemTreeNode*>& sections) {
  sections.clear();
  if (!workspace || workspace->partCount < 1) return 0;
  ItemTreeNode* container = findPartsContainer(workspace);
  if (!container) return 0;
  const int only = workspace->isolateCurrentPart != 0 ? getCurrentPart(workspace) : 0;
  for (ItemTreeNode* child : childSections(container)) {
    // Leaving the loop here relies on the children coming in ascending entry order.
    if (child->firstNumber > kLastEntryNumber) break;
    const std::string name = nameOf(child);
    if (name.empty() || name[0] != 'P' || child->record->sectionClass == kHiddenPartClass) continue;
    if (only > 0 && name != "P" + std::to_string(only)) continue;
    const BoundingBox& box = child->box;
    if (point.x >= box.xmin && point.x <= box.xmax && point.y >= box.ymin && point.y <= box.ymax)
      sections.push_back(child);
  }
  return static_cast<int>(sections.size());
}

void renumberLayoutEntries(EngineContext* workspace) {
  if (!workspace || !workspace->root) return;
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  if (!layer) return;
  // The numbers are gathered first because the second loop detaches entries, which must not happen
  // while forEachEntry walks the layer.
  std::vector<int16_t> numbers;
  int designs = 0;
  forEachEntry(layer, [&](const SectionEntry& entry) {
    numbers.push_back(entry.number());
    if (entry.section && placesDesign(entry.section)) ++designs;
  });
  // The refusals come before the first detach, so a layer over the limits is left exactly as it
  // was.
  if (numbers.empty() || designs > kMaxDesignEntries || static_cast<int>(numbers.size()) > kMaxEntries) return;
  std::vector<ItemTreeNode*> kept, loose;
  std::vector<bool> isDesign;
  Item* looseItems = nullptr;
  Item* looseTail = nullptr;
  // Everything is taken out before anything goes back, so a new number cannot meet an old one
  // still in place. Designs and knives keep their relative order in kept, with isDesign running
  // parallel to it.
  for (int16_t number : numbers) {
    if (Item* item = findItem(layer, number)) {
      (void)item;
      Item* taken = detachItem(layer, number);
      if (!taken) continue;
      taken->next = nullptr;
      if (looseTail) looseTail->next = taken;
      else looseItems = taken;
      looseTail = taken;
      continue;
    }
    ItemTreeNode* node = detachEntry(layer, number);
    if (!node) continue;
    const bool design = placesDesign(node);
    const bool knife = node->record && nameOf(node).rfind("KNIFE", 0) == 0;
    if (design || knife) {
      kept.push_back(node);
      isDesign.push_back(design);
    } else {
      loose.push_back(node);
    }
  }
  int last = 0;
  for (size_t i = 0; i < kept.size(); ++i) {
    ItemTreeNode* node = kept[i];
    if (isDesign[i]) {
      // Integer division gives the next whole entry: after a knife at 101, 101 / 100 + 1 is 2, so
      // the design becomes N2 at 200. Design, knife, knife, design thus get 100, 101, 102, 200; a
      // knife ahead of the first design gets 1, that is 0.01.
      const int entry = last / 100 + 1;
      last = entry * 100;
      char name[16];
      std::snprintf(name, sizeof name, "N%d", entry);
      setName(node, name);
    } else {
      last += 1;
    }
    renumberDetachedEntry(node, static_cast<int16_t>(last));
    insertItemNode(node, layer);
    noteElementChanged(workspace, layer, static_cast<int16_t>(last));
  }
  // Sections that neither place a design nor belong to one follow the last;
  // loose items become strip chains.
  for (ItemTreeNode* node : loose) {
    last = std::min(last + 1, int(kLastEntryNumber));
    renumberDetachedEntry(node, static_cast<int16_t>(last));
    insertItemNode(node, layer);
    noteElementChanged(workspace, layer, static_cast<int16_t>(last));
  }
  if (looseItems) fileStripChains(workspace, looseItems);
}

bool loadLayoutFile(EngineContext* workspace, const std::string& path) {
  if (!workspace || workspace->root) return false;
  setWorkspaceFileName(workspace, path.c_str());
  WorkspaceLoadRequest request;
  request.fileName = path;
  request.kind = kLoadIntoWorkspace;
  WorkspaceLoadResult result;
  // A loader that reports success but leaves a status counts as failed, and a failure without a
  // status gets AWSPCE, so a failed read always comes with a status.
  if (!loadWorkspaceFile(workspace, request, result) || !engineStatus().statusCode.isBlank()) {
    if (engineStatus().statusCode.isBlank()) engineStatus().statusCode.set(status::AWSPCE);
    return false;
  }
  std::string title = workspace->filePath.empty() ? path : workspace->filePath;
  stripDirectory(title);
  setWorkspaceFileName(workspace, title.c_str());
  resetToFoldedSection(workspace, nullptr);
  engineStatus().statusCode.clear();
  return true;
}

// Only the reference is switched; the use count of `from` is left to the caller. The reference has
// to point at `to` before refreshExternalSections runs, so that the refresh sees the new design.
// Ordinary sections are searched to any depth.
void repointExternalSections(EngineContext* from, EngineContext* to, ItemTreeNode* node, bool countReference) {
  if (!node) return;
  forEachEntry(node, [&](const SectionEntry& entry) {
    ItemTreeNode* section = entry.section;
    if (!section || !section->record) return;
    if (section->kind == kExternalNode) {
      SectionRef* ref = section->record->ref;
      if (ref && ref->workspace == from) {
        ref->workspace = to;
        if (countReference && to) ++to->useCount;
        refreshExternalSections(section);
      }
      return;
    }
    repointExternalSections(from, to, section, countReference);
  });
}

void setJobLayoutName(EngineContext* workspace, int part, const std::string& name) {
  if (!workspace) return;
  const int master = getPartMaster(workspace, part);
  if (master <= 0) return;
  const std::string variable = partVariable(master, "LNAME$");
  for (size_t dot = variable.find('.'); dot != std::string::npos; dot = variable.find('.', dot + 1))
    defineVariable(storeOf(workspace), engineStatus().statusCode, variable.substr(0, dot + 1));
  setStringVariable(storeOf(workspace), engineStatus().statusCode, variable, name);
  engineStatus().statusCode.clear();
}

int getPartSheetInfo(EngineContext* workspace, int part, std::vector<int>& sheets) {
  sheets.clear();
  if (!workspace) return 0;
  if (static_cast<int>(numberOr(workspace, partVariable(part, "NSHEET"), 0.0f)) == 0) return 0;
  sheets = listMasterSheets(workspace, part);
  return static_cast<int>(sheets.size());
}

void detachMasterFromJob(EngineContext* workspace, int part) {
  if (!workspace || getPartType(workspace, part) != kPartTypeLayout) return;
  std::vector<int> sheets;
  // The sheet list is read before any variable changes, because it depends on this part's NSHEET,
  // which is deleted below.
  const int count = getPartSheetInfo(workspace, part, sheets);
  setNumberKept(workspace, "STDR.NSHEET", float(countLayoutParts(workspace) - 1));
  if (count == 0) return;
  deleteKept(workspace, partVariable(part, "NSHEET"));
  // A single-sheet job ends with its master; from two sheets on, the job passes to another part.
  if (count < 2) return;
  // The name has to be fetched before its variable is deleted; it is written to the new master
  // last.
  std::string name;
  (void)getStringVariableStd(storeOf(workspace), engineStatus().statusCode, partVariable(part, "LNAME$"), name);
  engineStatus().statusCode.clear();
  deleteKept(workspace, partVariable(part, "LNAME$"));
  setNumberKept(workspace, partVariable(part, "MASTER"), 0.0f);
  setNumberKept(workspace, partVariable(part, "NSHEET"), 0.0f);
  // The first sheet in the list is taken to be the part that leaves. With sheets 4, 6 and 9, part
  // 6 gets NSHEET 2 and MASTER 0 as the new master, and part 9 gets MASTER 6.
  const int master = sheets[1];
  setNumberKept(workspace, partVariable(master, "NSHEET"), float(count - 1));
  setNumberKept(workspace, partVariable(master, "MASTER"), 0.0f);
  for (size_t i = 2; i < sheets.size(); ++i) setNumberKept(workspace, partVariable(sheets[i], "MASTER"), float(master));
  const std::string variable = partVariable(master, "LNAME$");
  saveUndoVariableByName(workspace, variable);
  setStringVariable(storeOf(workspace), engineStatus().statusCode, variable, name);
  engineStatus().statusCode.clear();
}

// The text is rebuilt rather than edited: numbers are collected in marked and written in ascending
// order, so duplicates and words of any other form disappear. With 4 layers, "o3 O9 O1 O3" becomes
// "O1 O3", plus any overlay of class 7 or 16.
void updateOverlaySelection(EngineContext* workspace) {
  if (!workspace || !workspace->root) return;
  const int layers = layerCount(workspace);
  std::vector<bool> marked(size_t(layers) + 1, false);
  std::string text;
  (void)getStringVariableStd(storeOf(workspace), engineStatus().statusCode, "STDR.LAYSL$", text);
  engineStatus().statusCode.clear();
  auto rootClass = [&](int n) -> int {
    ItemTreeNode* section = lookupSection(workspace, workspace->root, ("O" + std::to_string(n)).c_str());
    return section && section->record ? section->record->sectionClass : -1;
  };
  if (text.find_first_not_of(' ') != std::string::npos) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
      if (word.size() < 2 || (word[0] != 'O' && word[0] != 'o')) continue;
      int n = 0;
      size_t i = 1;
      // The cap keeps a long run of digits from overflowing int: one more step from 100000 reaches
      // at most 1000009.
      for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) n = std::min(n * 10 + (word[i] - '0'), 100000);
      if (i == word.size() && n >= 1 && n <= layers) marked[size_t(n)] = true;
    }
  } else {
    for (int n = 1; n <= layers; ++n) {
      const int c = rootClass(n);
      if (c == 1 || c == 2) marked[size_t(n)] = true;
    }
  }
  std::string out;
  for (int n = 1; n <= layers; ++n) {
    const int c = rootClass(n);
    if (c == 7 || c == 16) marked[size_t(n)] = true;
    if (!marked[size_t(n)]) continue;
    if (!out.empty()) out += ' ';
    out += "O" + std::to_string(n);
  }
  defineVariable(storeOf(workspace), engineStatus().statusCode, "STDR.");
  setStringVariable(storeOf(workspace), engineStatus().statusCode, "STDR.LAYSL$", out);
  engineStatus().statusCode.clear();
}

void removeLayoutGroupDeletes(EngineContext* workspace) {
  if (!workspace) return;
  const uint32_t deleteCode = static_cast<uint32_t>(lookupCommandVerb("DELete"));
  for (UndoGroup* group = workspace->undo.undoList; group; group = group->next) {
    UndoRecord* found = nullptr;
    UndoRecord* before = nullptr;
    UndoRecord* previous = nullptr;
    for (UndoRecord* record = group->records; record; previous = record, record = record->next) {
      if (record->commandCode != deleteCode || !record->hasText) continue;
      const size_t at = record->commandText.find("group LAYOUT");
      if (at == std::string::npos || at == 0) continue;
      // Records run newest first: the first one met is the last recorded.
      if (!found) {
        found = record;
        before = previous;
      }
    }
    // before is null when the record heads the group, and then the group's own head has to move
    // on.
    if (!found) continue;
    if (before) before->next = found->next;
    else group->records = found->next;
    // Cut off from the list, so that freeing it cannot reach the records after it.
    found->next = nullptr;
    freeUndoRecord(workspace, found);
  }
}

}  // namespace engine
