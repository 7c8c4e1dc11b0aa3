/*
 * Changes a design's variables, section tree and undo count around a rebuild. Font compaction
 * walks the item tree, gives the font codes it meets new ones and gathers their groups under a
 * scratch name; the live groups are replaced only after the walk, because old and new numbers
 * share one table. The codes given so far stay in RebuildState, so one state must serve a whole
 * walk. Apart from that, the code replaces the root's working sections, stores or reads where a
 * standard design came from, and lowers the undo count at the newest regrouping step.
 */
#include "engine/standard_designs/design_rebuild.h"

#include <cmath>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/drawing/font_table.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/type_renumbering.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/variables/variable_name.h"

namespace engine {

namespace {

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// The name ends in a dot, so members can be appended directly: prefix TYPES. and 3 give TYPES.F3.,
// and adding TCODE names the font's code.
std::string fontGroup(const char* prefix, int i) { return std::string(prefix) + "F" + std::to_string(i) + "."; }

bool groupExists(EngineContext* workspace, const std::string& name) {
  return isVariableDefined(storeOf(workspace), engineStatus().statusCode, name);
}

// Numbers are stored as floats, so they are rounded to the nearest integer rather than cut.
// Callers have to look at found before trusting the result.
int roundedNumber(EngineContext* workspace, const std::string& name, bool* found) {
  float value = 0.0f;
  *found = getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
  return static_cast<int>(std::lround(value));
}

// Whether a root-level section numbered 290.00 to 300.00 has a colour class.
bool colourSectionInUse(EngineContext* workspace) {
  ItemTreeNode* root = workspace->root;
  if (root == nullptr) return false;
  bool found = false;
  // Section numbers are in hundredths, so this probes every number from 290.00 to 300.00 and stops
  // at the first colour class.
  for (int n = 29000; n <= 30000 && !found; ++n) {
    ItemTreeNode* node = findSectionNode(root, static_cast<int16_t>(n));
    if (node == nullptr || node->kind == kExternalNode) continue;
    const int cls = node->record->sectionClass;
    found = cls >= 1001 && cls <= 1999;
  }
  return found;
}

}  // namespace

// Looks up the codes already given, then the font's own group, then the kept fonts of equal names,
// and only then gives out a new code. A code whose font cannot be found comes back unchanged.
int remapFontCode(EngineContext* workspace, int code, RebuildState* state) {
  for (int i = 0; i < state->fontRemapCount; ++i)
    if (state->oldFontCodes[i] == code) return state->newFontCodes[i];
  VariableWorkspace* ws = storeOf(workspace);
  // The font groups are numbered without gaps, so the first missing one ends the search.
  for (int i = 1;; ++i) {
    const std::string group = fontGroup("TYPES.", i);
    float tcode = 0.0f;
    if (!groupExists(workspace, group)) return code;
    if (getNumberVariable(ws, engineStatus().statusCode, group + "TCODE", tcode) != 1 ||
        std::lround(tcode) != code)
      continue;
    std::string name;
    std::string wname;
    getStringVariableStd(ws, engineStatus().statusCode, group + "NAME$", name);
    getStringVariableStd(ws, engineStatus().statusCode, group + "WNAME$", wname);
    // Two codes can stand for the same font. If 45 was kept as 41 and 52 has the same two names,
    // 52 also becomes 41 and no second group is made. This pair is not entered in the state's
    // arrays, so the next 52 is compared again.
    for (int j = 1; j <= state->fontRemapCount; ++j) {
      const std::string kept = fontGroup("FTMP.", j);
      std::string keptName;
      std::string keptWname;
      getStringVariableStd(ws, engineStatus().statusCode, kept + "NAME$", keptName);
      getStringVariableStd(ws, engineStatus().statusCode, kept + "WNAME$", keptWname);
      if (keptName == name && keptWname == wname) {
        float keptCode = 0.0f;
        getNumberVariable(ws, engineStatus().statusCode, kept + "TCODE", keptCode);
        return static_cast<int>(std::lround(keptCode));
      }
    }
    // The state's arrays are full at this count, and the code is then left as it is. The walk in
    // remapFontTable passes only codes 41 to 79, so it needs at most 39 entries.
    if (state->fontRemapCount >= kMaxRemappedFonts) return code;
    const int index = state->fontRemapCount;
    const int newCode = 41 + index;
    state->oldFontCodes[index] = static_cast<int16_t>(code);
    state->newFontCodes[index] = static_cast<int16_t>(newCode);
    state->fontRemapCount += 1;
    // The arrays count from 0 and the groups from 1: the first kept font has index 0, code 41 and
    // group FTMP.F1. The copied group still holds the old TCODE, which is why it is set again
    // below.
    const std::string next = fontGroup("FTMP.", index + 1);
    copyVariable(storeOf(workspace), engineStatus().statusCode, group, next);
    setNumberVariable(ws, engineStatus().statusCode, next + "TCODE", static_cast<float>(newCode));
    return newCode;
  }
}

void remapFontTable(EngineContext* workspace, RebuildState* state, bool dropColours) {
  VariableWorkspace* ws = storeOf(workspace);
  // Has to exist before the walk, since remapFontCode copies the kept fonts to names below it.
  defineVariable(ws, engineStatus().statusCode, "FTMP.");
  forEachTreeItem(workspace->root, [&](Item& item) {
    if (item.kind != ItemKind::Text && !isDimensionKind(item.kind)) return;
    if (item.typeCode > 40 && item.typeCode < 80)
      item.typeCode = static_cast<int16_t>(remapFontCode(workspace, item.typeCode, state));
  });
  // With five fonts of which two are used, F1 and F2 are replaced from the scratch group, F3 to F5
  // are deleted, and the missing F6 ends the loop.
  for (int i = 1;; ++i) {
    const std::string target = fontGroup("TYPES.", i);
    if (i <= state->fontRemapCount) {
      const std::string kept = fontGroup("FTMP.", i);
      if (groupExists(workspace, target)) deleteVariable(ws, engineStatus().statusCode, target);
      copyVariable(storeOf(workspace), engineStatus().statusCode, kept, target);
      deleteVariable(ws, engineStatus().statusCode, kept);
    } else {
      if (!groupExists(workspace, target)) break;
      deleteVariable(ws, engineStatus().statusCode, target);
    }
  }
  deleteVariable(ws, engineStatus().statusCode, "FTMP.");
  // The font list is built from the TYPES groups, so it must wait until they have their final
  // contents.
  reloadFontTable(workspace, engineStatus().statusCode);
  if (!dropColours || colourSectionInUse(workspace)) return;
  for (int i = 1;; ++i) {
    const std::string colour = "TYPES.C" + std::to_string(i) + ".";
    if (!groupExists(workspace, colour)) break;
    deleteVariable(ws, engineStatus().statusCode, colour);
  }
}

void remapFontTableOnly(EngineContext* workspace) {
  RebuildState state;
  remapFontTable(workspace, &state, false);
}

namespace {

// The leading colon makes the name a path from the root.
ItemTreeNode* rootSectionNamed(EngineContext* workspace, const char* name) {
  if (workspace->root == nullptr) return nullptr;
  return lookupSection(workspace, workspace->root, (std::string(":") + name).c_str());
}

void deleteRootSection(EngineContext* workspace, const char* name) {
  ItemTreeNode* section = rootSectionNamed(workspace, name);
  // The root itself is never deleted, even if the lookup ends there.
  if (section == nullptr || section == workspace->root) return;
  deleteItemByNumber(workspace->root, section->firstNumber);
}

}  // namespace

void removeRebuildSections(EngineContext* workspace) {
  deleteRootSection(workspace, "REBUILD");
  deleteRootSection(workspace, "PASTE");
}

ItemTreeNode* makeRebuildSection(EngineContext* workspace) {
  if (workspace->root == nullptr) return nullptr;
  // Deleting by name comes first; the number is then tested separately, because a section of
  // another name may hold 290.00.
  deleteRootSection(workspace, "REBUILD");
  if (hasEntry(workspace->root, kRebuildSectionNumber))
    deleteItemByNumber(workspace->root, kRebuildSectionNumber);
  ItemTreeNode* node = newNamedSectionNode("");
  ItemTreeNode* section = defineSection(node, "REBUILD", kRebuildSectionNumber, workspace->root);
  if (section != nullptr && section->record != nullptr) section->record->sectionClass = kRebuildSectionClass;
  return section;
}

int readWriteStandardSource(EngineContext* workspace, int mode, bool alternativePrefix, StandardSource* record) {
  VariableWorkspace* ws = storeOf(workspace);
  const std::string prefix = alternativePrefix ? "CFN.DSTD." : "CFN.STD.";
  if (mode != 1) {
    // The groups are defined from the outside in, then the members, before a value is set.
    defineVariable(ws, engineStatus().statusCode, "CFN.");
    defineVariable(ws, engineStatus().statusCode, prefix);
    for (const char* member : {"CFN$", "STYPE", "IFRM$", "DIR$", "RES$", "OLDMN"})
      defineVariable(ws, engineStatus().statusCode, prefix + member);
    setStringVariable(ws, engineStatus().statusCode, prefix + "CFN$", record->fileName);
    setNumberVariable(ws, engineStatus().statusCode, prefix + "STYPE",
                      static_cast<float>(record->standardType));
    setStringVariable(ws, engineStatus().statusCode, prefix + "IFRM$", record->inputForm);
    setStringVariable(ws, engineStatus().statusCode, prefix + "DIR$", record->folder);
    setStringVariable(ws, engineStatus().statusCode, prefix + "RES$", record->result);
    setNumberVariable(ws, engineStatus().statusCode, prefix + "OLDMN",
                      static_cast<float>(record->oldMenuMode));
    engineStatus().statusCode.clear();
    return 1;
  }
  bool found = false;
  // Reading stops at the first missing member and returns 0; members read before it have already
  // replaced those in the record.
  if (getStringVariableStd(ws, engineStatus().statusCode, prefix + "CFN$", record->fileName) != 1) return 0;
  record->standardType = roundedNumber(workspace, prefix + "STYPE", &found);
  if (!found) return 0;
  if (getStringVariableStd(ws, engineStatus().statusCode, prefix + "IFRM$", record->inputForm) != 1) return 0;
  if (getStringVariableStd(ws, engineStatus().statusCode, prefix + "DIR$", record->folder) != 1) return 0;
  if (getStringVariableStd(ws, engineStatus().statusCode, prefix + "RES$", record->result) != 1) return 0;
  record->oldMenuMode = roundedNumber(workspace, prefix + "OLDMN", &found);
  // OLDMN is optional: a record without it reads as 0 and still counts as complete.
  if (!found) record->oldMenuMode = 0;
  return 1;
}

namespace {

// Whether a MOVEPART step ends the steps that undo may take back.
bool regroupStops(EngineContext* workspace, const std::string& text) {
  const std::string upper = upperCased(text);
  // The search starts at the second character, so a REGROUP at the very start of the text does not
  // count.
  if (upper.find("REGROUP", 1) != std::string::npos) return true;
  const size_t end = upper.find(" ITEMREF");
  // Brackets from ITEMREF onwards are not examined. The view points into upper, which has to
  // outlive it.
  const std::string_view head(upper.data(), end == std::string::npos ? upper.size() : end);
  size_t at = 0;
  // Each bracket's text up to the next comma or closing bracket is taken as a section path:
  // MOVEPART (:S,3) yields :S. One that gives no section number above 0 is a stop.
  while ((at = head.find('(', at)) != std::string_view::npos) {
    size_t close = head.find_first_of(",)", at + 1);
    if (close == std::string_view::npos) close = head.size();
    std::string reference(head.substr(at + 1, std::min<size_t>(close - at - 1, 255)));
    if (sectionNumberByPath(workspace, reference.c_str()) <= 0) return true;
    at = close;
  }
  return false;
}

}  // namespace

void limitUndoAtRegroup(EngineContext* workspace) {
  const CommandCode movePart = lookupCommandVerb("MOVEPART");
  UndoState& st = workspace->undo;
  int k = 0;
  for (UndoGroup* group = st.undoList; group != nullptr; group = group->next) {
    // Steps count from 1 at the newest.
    ++k;
    // Only the first record of a group decides; a MOVEPART further down the same step is not
    // looked at.
    const UndoRecord* newest = group->records;
    if (newest == nullptr || newest->commandCode != static_cast<uint32_t>(movePart)) continue;
    if (!regroupStops(workspace, newest->commandText)) continue;
    // The regrouping step itself is excluded too: found as step 4 with ten steps allowed, it
    // leaves 3. A count already below k stays, so the limit is never raised.
    if (st.undoCount >= k) st.undoCount = k - 1;
    return;
  }
}

}  // namespace engine
