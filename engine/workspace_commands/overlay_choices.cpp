/*
 * Builds the list of overlays from two sources: the variables and section tree of the open layout,
 * and the variables stored in each one-up's own design file. buildOverlayChoices joins the parts
 * in a fixed order, and the overlay record numbers its groups by that order. Lookups in the layout
 * keep their failures to themselves, while a one-up file that cannot be read leaves its status in
 * the engine for the caller.
 */
#include "engine/workspace_commands/overlay_choices.h"

#include <cstdlib>
#include <string>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/files/file_layer.h"
#include "engine/files/file_variables.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr size_t kNameLength = 131;

struct DieLayer {
  const char* name;
  const char* path;
};
constexpr DieLayer kDieLayers[] = {
    {"Die edge", ":DIE:FIXED"},
    {"Balance knives", ":DIE:BAL"},
    {"Stripping rules", ":STRIP"},
    {"Die hand holes", ":DIE:HAN"},
    {"Die miscellaneous", ":DIE:GEOM"},
    {"Female stripping board", ":FSTRIP:GEOM"},
    {"Male stripping board", ":MSTRIP:GEOM"},
    {"Chase registration", ":DIE:RHOLE"},
};

std::string cut(std::string text) {
  if (text.size() > kNameLength) text.resize(kNameLength);
  return text;
}

// The section of the path from the root, or null; a failed lookup leaves
// no status behind.
ItemTreeNode* sectionAt(EngineContext* workspace, const std::string& path) {
  if (!workspace || !workspace->root) return nullptr;
  const platform::StatusWord before = engineStatus().statusCode;
  ItemTreeNode* node = lookupSection(workspace, workspace->root, path.c_str());
  engineStatus().statusCode = before;
  return node;
}

// A section that exists but has a void box counts as off.
bool hasItems(EngineContext* workspace, const std::string& path) {
  const ItemTreeNode* node = sectionAt(workspace, path);
  return node && !boxIsVoid(node->box);
}

// "O<n>N$" with n at least 1.
bool isLayerNameRecord(const std::string& name) {
  if (name.size() < 4 || name[0] != 'O' || name.compare(name.size() - 2, 2, "N$") != 0) return false;
  // Takes what lies between the "O" and the "N$": "O12N$" has 5 characters and gives the 2 digits
  // "12".
  const std::string digits = name.substr(1, name.size() - 3);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::atoi(digits.c_str()) >= 1;
}

struct LayerNameRead {
  std::string fileName;
  std::vector<OverlayChoice> entries;
  int count = 0;
};

bool visitLayerRecord(const StoredTopLevelRecord& record, void* context) {
  LayerNameRead& read = *static_cast<LayerNameRead*>(context);
  // The count record ends the walk, so a name stored after it is not picked up.
  if (record.kind == kNumberVariable && (record.name == "ZNOL" || record.name == "ZNOL2")) {
    read.count = static_cast<int>(record.number);
    return false;
  }
  if (record.kind == kTextVariable && isLayerNameRecord(record.name)) {
    OverlayChoice entry;
    entry.name = cut(read.fileName + ": " + record.text);
    // Entry 0 is already in the list, so its size is the next layer number. The number inside the
    // record's name is not used: an "O7N$" found first becomes "O1".
    entry.section = "O" + std::to_string(read.entries.size());
    entry.oneup = read.fileName;
    entry.on = true;
    read.entries.push_back(entry);
  }
  return true;
}

// A local status word takes the failure, so a missing variable gives an empty text and leaves the
// engine's status alone.
std::string textVariable(EngineContext* workspace, const std::string& name) {
  std::string text;
  platform::StatusWord quiet;
  (void)getStringVariableStd(&workspace->variables.store, quiet, name, text);
  return text;
}

bool numberVariable(EngineContext* workspace, const std::string& name, float& value) {
  platform::StatusWord quiet;
  return getNumberVariable(&workspace->variables.store, quiet, name, value) == 1;
}

// The knife sections "L1:KNIFE<n>" for n = 1..last / first of ":L1".
int knifeSectionCount(EngineContext* workspace) {
  ItemTreeNode* layer = sectionAt(workspace, ":L1");
  if (!layer) return 0;
  const int first = entryNumberAtOrAfter(layer, 1);
  const int last = lastEntryNumber(layer);
  if (first <= 0 || last <= 0) return 0;
  int count = 0;
  // The first entry number serves as the step between one-ups: with first 100 and last 301, the
  // names KNIFE1 to KNIFE3 are tried. Names that do not exist are just not counted.
  for (int n = 1; n <= last / first; ++n)
    if (sectionAt(workspace, ":L1:KNIFE" + std::to_string(n))) ++count;
  return count;
}

}  // namespace

std::vector<OverlayChoice> readOneupLayerNames(const std::string& fileName) {
  LayerNameRead read;
  read.fileName = fileName;
  read.entries.push_back({cut(fileName + ": Main design"), "S", fileName, true});
  if (!visitStoredTopLevelVariables(fileName, &visitLayerRecord, &read)) {
    // The reader's status is the engine's answer.
    platform::StatusWord& files = engineFiles().status;
    // An earlier status is kept. The two status words may be the same object, and then clearing
    // the file one would wipe out the answer just given.
    if (engineStatus().statusCode.isBlank()) engineStatus().statusCode = files;
    if (&files != &engineStatus().statusCode) files.clear();
    read.entries.resize(1);
    return read.entries;
  }
  // The list is padded or cut to the stored count plus the main design: count 3 with two names
  // found gives four entries, the last one without a name. With no count record the count is 0 and
  // just the main design remains.
  const size_t wanted = read.count < 0 ? 1 : static_cast<size_t>(read.count) + 1;
  while (read.entries.size() < wanted)
    read.entries.push_back({"", "", fileName, true});
  read.entries.resize(wanted);
  return read.entries;
}

std::vector<OverlayChoice> readSheetOverlays(EngineContext* workspace) {
  std::vector<OverlayChoice> out;
  float count = 0.0f;
  if (!workspace || !numberVariable(workspace, "OLAY.SHT1.N", count)) return out;
  for (int n = 1; n <= static_cast<int>(count); ++n) {
    OverlayChoice entry;
    entry.name = cut(textVariable(workspace, "OLAY.SHT1.O" + std::to_string(n) + ".NAME$"));
    entry.section = ":L1O" + std::to_string(n);
    entry.on = hasItems(workspace, entry.section);
    out.push_back(entry);
  }
  return out;
}

std::vector<OverlayChoice> buildOverlayChoices(EngineContext* workspace) {
  std::vector<OverlayChoice> out;
  if (!workspace) return out;
  float oneups = 0.0f;
  if (numberVariable(workspace, "LAY.N1UPS", oneups)) {
    for (int j = 1; j <= static_cast<int>(oneups); ++j) {
      const std::string file = cut(textVariable(workspace, "LAY.FIL" + std::to_string(j) + ".NAME$"));
      for (OverlayChoice& entry : readOneupLayerNames(file)) out.push_back(entry);
    }
  }
  for (const DieLayer& layer : kDieLayers) out.push_back({layer.name, layer.path, "", hasItems(workspace, layer.path)});
  for (OverlayChoice& entry : readSheetOverlays(workspace)) out.push_back(entry);
  out.push_back({"Oneup single knife", "SINGLE KNIFE", "", knifeSectionCount(workspace) > 0});
  return out;
}

}  // namespace engine
