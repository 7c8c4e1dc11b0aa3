/*
 * Keeps the layers of a canvas as named sections directly under the workspace root: "S" for layer
 * 0 and "O1", "O2" and so on for the rest. A layer has two separate orders, the number in its name
 * and the item number of its section, which gives its place among the others. The count, the layer
 * names and the locks go by layer number, while the overlay lists go by item number divided by
 * 100. Code that makes a layer therefore inserts the section first and raises the count after it.
 * Code that deletes or moves one renumbers sections and then hands remapOverlayLists a map from
 * old places to new ones.
 */
#include "engine/layers/layer_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/transform.h"
#include "engine/layers/overlay_lists.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "platform/strings.h"

namespace engine {

namespace {

// newLayerSection uses the same limit in another way: it refuses to make number 100, so the last
// layer it makes is 99.
constexpr int kLayerNumberLimit = 100;  // counts above it go to "ZNOL2"

VariableStore* vars(EngineContext* workspace) { return &workspace->variables.store; }

// Layer 3 has its name in the variable "O3N$".
std::string nameVariable(int n) { return "O" + std::to_string(n) + "N$"; }

// A section node's name without its padding.
std::string sectionName(const ItemTreeNode* node) {
  // A node without a record, such as a plain item, gives an empty name, and so does a name of
  // blanks only. Callers can compare the result without testing the node first.
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), node->record->name.size());
  size_t end = name.find_last_not_of(' ');
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

// The section that holds a node: a section node's parentSection, else the
// nearest node above it with a record.
ItemTreeNode* containingSection(ItemTreeNode* node) {
  // The root is the one section without a parentSection, so null here means that the node has
  // nothing above it. topLevelSection relies on this to stop.
  if (node->record) return node->record->parentSection;
  for (ItemTreeNode* n = node->parent; n; n = n->parent)
    if (n->record) return n;
  return nullptr;
}

// The number after "O" in "O<n>" (an optional ':' first); -1 when the name
// is not of that form or n is outside 1..250.
int overlayNumber(const std::string& name) {
  size_t i = !name.empty() && name[0] == ':' ? 1 : 0;
  // The name needs at least one digit after the 'O', so "O" and ":O" are refused before the loop
  // starts.
  if (name.size() < i + 2 || name[i] != 'O') return -1;
  int value = 0;
  for (size_t k = i + 1; k < name.size(); ++k) {
    if (name[k] < '0' || name[k] > '9') return -1;
    value = value * 10 + (name[k] - '0');
    // Testing after each digit keeps value from overflowing on a long run of digits.
    if (value > kMaxLayers) return -1;
  }
  // "O0" is refused, because layer 0 goes by the name "S".
  return value >= 1 ? value : -1;
}

// The place in this table is the lock slot: "L1" is 0, "SHEET" 1 and "STATNUM" 22. A new name in
// the middle would shift the slots behind it, and a longer table would run into the "L1O" slots
// that start at 23.
const char* const kLayoutLayerNames[kLayoutLayerCount] = {
    "L1",      "SHEET",   "DIE",    "STRIP", "MSTRIP",   "FSTRIP",   "GUILL",    "VARNISH",
    "FINGERS", "RUBBER",  "RLAYOUT", "RCOVER", "BLANK",  "RULEPATH", "USER1",    "USER2",
    "USER3",   "BLKFRAME", "BLKLTOOL", "BLKUTOOL", "BLKPUSHER", "COUNTER", "STATNUM"};

// The lock slot of a top-level section of a sheet layout; -1 for none.
int layoutSlotOfName(const std::string& padded) {
  // The blank after "L1" matters: without it "L1O5" would be taken for slot 0. The name therefore
  // has to come in with its padding.
  if (padded.compare(0, 3, "L1 ") == 0 || padded == "L1") return 0;
  int slot = -1;
  // Only the start of the name is compared, so padding or further letters after the word do not
  // matter. "L1" is left out, as the test above has dealt with it.
  for (int i = 1; i < kLayoutLayerCount; ++i)
    if (padded.compare(0, std::strlen(kLayoutLayerNames[i]), kLayoutLayerNames[i]) == 0) slot = i;
  if (slot >= 0) return slot;
  if (padded.compare(0, 3, "L1O") == 0) {
    int n = 0;
    // The numbered overlays follow the 23 fixed names: "L1O1" has slot 23 and "L1O7" slot 29.
    if (std::sscanf(padded.c_str() + 3, "%d", &n) == 1 && n >= 1 && n <= 100) return n + 22;
  }
  return -1;
}

// The root's sections numbered from above 0 up to limit, in number order.
template <typename Visit>
void forRootEntries(EngineContext* workspace, int limit, Visit visit) {
  // The visit returns false to end the walk early. The next entry is looked up by number and not
  // from the node.
  if (!workspace || !workspace->root) return;
  for (int n = itemNumberAtOrAfter(workspace->root, 1); n > 0 && n <= limit;
       n = nextItemNumber(workspace->root, n)) {
    ItemTreeNode* node = findSectionNode(workspace->root, int16_t(n));
    if (node && !visit(node)) return;
  }
}

}  // namespace

// --- counting, names and paths ---

int layerCount(const EngineContext* workspace) {
  if (!workspace) return 0;
  auto* variables = const_cast<VariableStore*>(&workspace->variables.store);
  float count = 0.0f;
  platform::StatusWord read;  // a count that cannot be read is 0
  // "ZNOL2" has to be asked first, because "ZNOL" stays at 100 when there are more layers. With
  // 130 layers "ZNOL" reads 100 and "ZNOL2" 130. The local status word keeps a missing "ZNOL2" out
  // of the engine status.
  if (!getNumberVariable(variables, read, "ZNOL2", count)) getNumberVariable(variables, read, "ZNOL", count);
  // Callers size their lists by this count or by kLayerSlots, so a stray variable value must not
  // get past the range.
  return std::clamp(static_cast<int>(count), 0, kMaxLayers);
}

void setLayerCount(EngineContext* workspace, int n) {
  if (!workspace) return;
  if (n <= kLayerNumberLimit) {
    // A "ZNOL2" left from a larger count would win over "ZNOL" in layerCount, so it has to go.
    deleteVariable(vars(workspace), engineStatus().statusCode, "ZNOL2");
    setNumberVariable(vars(workspace), engineStatus().statusCode, "ZNOL", float(n));
  } else {
    setNumberVariable(vars(workspace), engineStatus().statusCode, "ZNOL", float(kLayerNumberLimit));
    setNumberVariable(vars(workspace), engineStatus().statusCode, "ZNOL2", float(n));
  }
}

// Layer 0 keeps its contents one level down, in section "U" of "S". For other layers this path and
// layerSectionName give the same text.
void layerPathName(int n, char out[16]) {
  if (n == 0) std::snprintf(out, 16, ":S:U");
  else std::snprintf(out, 16, ":O%d", n);
}

void layerSectionName(int n, char out[16]) {
  if (n == 0) std::snprintf(out, 16, ":S");
  else std::snprintf(out, 16, ":O%d", n);
}

// Null comes back for a missing workspace or root as well as for a missing section, so callers
// that test the result need not test the workspace first.
ItemTreeNode* findLayerSection(EngineContext* workspace, int n) {
  if (!workspace || !workspace->root) return nullptr;
  char name[16];
  layerSectionName(n, name);
  return lookupSection(workspace, workspace->root, name);
}

ItemTreeNode* findLayerWorkSection(EngineContext* workspace, int n) {
  if (!workspace || !workspace->root) return nullptr;
  char path[16];
  layerPathName(n, path);
  return lookupSection(workspace, workspace->root, path);
}

int extraLayerSlots() { return kLayoutLayerCount; }

const char* layoutLayerName(int i) { return i >= 0 && i < kLayoutLayerCount ? kLayoutLayerNames[i] : nullptr; }

// In mode 3 the name goes on with its padding, because layoutSlotOfName tells "L1 " from "L1O…" by
// the blank. In other modes "S" gives 0, "O<n>" gives n and other names give -1.
int layerIndexOfSection(EngineContext* workspace, const ItemTreeNode* node) {
  if (!node || !node->record) return -1;
  if (workspace && workspace->mode == 3)
    return layoutSlotOfName(std::string(node->record->name.data(), node->record->name.size()));
  const std::string name = sectionName(node);
  if (name == "S") return 0;
  return overlayNumber(name);
}

int layoutLayerSlot(EngineContext* workspace, ItemTreeNode* node) {
  ItemTreeNode* top = topLevelSection(node);
  if (!top || !top->record) return -1;
  if (workspace && workspace->mode == 3)
    return layoutSlotOfName(std::string(top->record->name.data(), top->record->name.size()));
  const std::string name = sectionName(top);
  // Unlike layerIndexOfSection, a section whose name does not start with 'O' counts as slot 0 here
  // and not as -1.
  if (name.empty() || name[0] != 'O') return 0;
  return std::atoi(name.c_str() + 1);
}

// Takes a padded section name or a whole path and reads only its first name: ":O12:P3" gives 12
// and "S:U" gives 0. Returns 1 on success. On 0 the number is left as it was, so callers must test
// the result.
int parseLayerSectionName(const char* name, int* n) {
  if (!name) return 0;
  if (*name == ':') ++name;
  // The character after 'S' is tested so that names such as "SHEET" are not read as layer 0.
  if (name[0] == 'S' && (name[1] == ' ' || name[1] == ':' || name[1] == '\0')) {
    *n = 0;
    return 1;
  }
  std::string text(name);
  size_t end = text.find_first_of(" :");
  if (end != std::string::npos) text.erase(end);
  int number = overlayNumber(text);
  if (number < 0) return 0;
  *n = number;
  return 1;
}

// Climbs from holder to holder until the holder is the root, which has no parentSection. An item
// lying directly in the root comes back as itself, so the result can lack a record and callers
// have to test for that.
ItemTreeNode* topLevelSection(ItemTreeNode* node) {
  for (ItemTreeNode* current = node; current;) {
    ItemTreeNode* holder = containingSection(current);
    if (!holder) return nullptr;  // the root itself
    if (!holder->record->parentSection) return current;
    current = holder;
  }
  return nullptr;
}

int layerNumberOfNode(ItemTreeNode* node) {
  // Layer 0, the root and sections that are not overlays all give 0, so the result alone does not
  // prove that a node lies in layer 0.
  int n = overlayNumber(sectionName(topLevelSection(node)));
  return n > 0 ? n : 0;
}

void cursorToLinkedSection(const SectionCursor& cursor, SectionCursor* out) {
  *out = cursor;
  // Only the section of the copy changes. A cursor on the root has no top-level section and stays
  // where it is.
  if (cursor.section) {
    ItemTreeNode* top = topLevelSection(cursor.section);
    if (top) out->section = top;
  }
}

int linkedSectionClass(const SectionCursor& cursor) {
  ItemTreeNode* top = cursor.section ? topLevelSection(cursor.section) : nullptr;
  return top && top->record ? top->record->sectionClass : 0;
}

std::string layerName(EngineContext* workspace, int n) {
  std::string name;
  getStringVariableStd(vars(workspace), engineStatus().statusCode, nameVariable(n), name);
  return name;
}

// Letter case is ignored. A null workspace gives false, so makeUniqueLayerName can be called
// without a second workspace.
bool layerNameExists(EngineContext* workspace, const std::string& name) {
  if (!workspace || name.empty()) return false;
  const int count = layerCount(workspace);
  for (int i = 1; i <= count; ++i) {
    std::string own;
    if (getStringVariableStd(vars(workspace), engineStatus().statusCode, nameVariable(i), own) &&
        platform::compareUtf8NoCase(own.c_str(), name.c_str()) == 0)
      return true;
  }
  return false;
}

// An old number at the end is dropped before a new one is added, so "Cut (3)" becomes "Cut (2)" if
// that is free, and not "Cut (3) (2)". The result carries a number even when the plain name is
// free, so callers should ask layerNameExists first if they want to keep it.
void makeUniqueLayerName(EngineContext* workspace, EngineContext* other, std::string& name) {
  if (name.size() > 4 && name.back() == ')') {
    size_t open = name.rfind('(');
    // There must be a name before the bracket and at least one character inside it, so "Cut ()"
    // keeps its ending.
    if (open != std::string::npos && open > 0 && open + 2 < name.size()) {
      bool digits = true;
      for (size_t i = open + 1; i + 1 < name.size(); ++i) digits = digits && name[i] >= '0' && name[i] <= '9';
      if (digits) {
        if (name[open - 1] == ' ') --open;
        name.erase(open);
      }
    }
  }
  for (int k = 2;; ++k) {
    std::string candidate = name + " (" + std::to_string(k) + ")";
    if (!layerNameExists(workspace, candidate) && !layerNameExists(other, candidate)) {
      name = candidate;
      return;
    }
  }
}

// Fills numbers with layers 0 to count sorted by the item numbers of their sections, so the array
// needs count + 1 places although count is returned. With layer 0 at 300, layer 1 at 100 and layer
// 2 at 200 the result is 1, 2, 0. If one section is missing it returns 0, and the array may be
// partly filled by then.
int getLayerNumbers(EngineContext* workspace, int* numbers) {
  const int count = layerCount(workspace);
  if (count <= 0) return 0;
  std::vector<int> keys(size_t(count) + 1);
  for (int i = 0; i <= count; ++i) {
    ItemTreeNode* section = findLayerSection(workspace, i);
    if (!section) return 0;
    numbers[i] = i;
    keys[size_t(i)] = section->firstNumber;
  }
  // Adjacent swaps of strictly smaller keys: equal keys keep their order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i < count; ++i) {
      if (keys[size_t(i) + 1] < keys[size_t(i)]) {
        std::swap(keys[size_t(i)], keys[size_t(i) + 1]);
        std::swap(numbers[i], numbers[i + 1]);
        swapped = true;
      }
    }
  }
  return count;
}

// The array is indexed by layer number and needs a place for every possible one. Places of layers
// that are not found keep their old value, so the caller has to preset them.
void getLayerItemNumbers(EngineContext* workspace, int16_t* numbers) {
  forRootEntries(workspace, 25100, [&](ItemTreeNode* node) {
    int n = 0;
    if (node->record && parseLayerSectionName(std::string(node->record->name.data(), kSectionNameLength).c_str(), &n))
      numbers[n] = node->firstNumber;
    return true;
  });
}

// Flags are only set and never cleared, so several lists can be gathered in one array. With count
// 10 the text "0 3 99 x" sets flags 0 and 3; numbers out of range and words are passed over.
void readLayerNumberList(const std::string& text, uint8_t* flags, int count) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) < '!') ++i;
    size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= '!') ++i;
    if (start == i) break;
    const std::string token = text.substr(start, i - start);
    int value = 0;
    if (std::sscanf(token.c_str(), "%d", &value) == 1 && value >= 0 && value < count) flags[value] = 1;
  }
}

// --- classes ---

int layerClassFromName(const std::string& name) {
  // The order of the table decides when a name holds several words, as the first entry found wins.
  // "Cutout bleed" gives 2, because "CUTOUT" stands before "BLEED".
  static const struct {
    const char* word;
    int layerClass;
  } kWords[] = {{"MANUFACTURING", 1}, {"WINDOW", 2},    {"CUTOUT", 2},     {"OVERALL", 4},
                {"DIMENSION", 3},     {"ANNOTATION", 5}, {"PRINT REGISTRATION", 6}, {"BLEED", 7},
                {"GRAPHICS", 8},      {"COUNTER", 9},   {"VARNISH", 10},   {"PRINT IMAGE", 8},
                {"STOCK COLOR", 12}};
  const std::string upper = platform::toUpperUtf8(name.c_str());
  for (const auto& entry : kWords)
    if (upper.find(entry.word) != std::string::npos) return entry.layerClass;
  return 1;
}

void assignLayerClassesByName(EngineContext* workspace) {
  const int count = layerCount(workspace);
  for (int i = 1; i <= count; ++i) {
    ItemTreeNode* section = findLayerSection(workspace, i);
    // A class that is already set is kept, so running this again changes nothing that was classed
    // before.
    if (!section || section->record->sectionClass != 0) continue;
    std::string name;
    section->record->sectionClass =
        int16_t(getStringVariableStd(vars(workspace), engineStatus().statusCode, nameVariable(i), name)
                    ? layerClassFromName(name)
                    : 1);
  }
}

// With a name, only the name counts and sectionClass is ignored; with an empty name, only the
// class counts. Layers are tried by number and not by their place in the root. Without a match out
// keeps its old value.
bool findLayerByClassOrName(EngineContext* workspace, ItemTreeNode* parent, bool plainLayers, int sectionClass,
                            const std::string& name, std::string* out) {
  if (!workspace || !parent) return false;
  const int count = layerCount(workspace);
  for (int i = 1; i <= count; ++i) {
    const std::string section = (plainLayers ? "O" : "L1O") + std::to_string(i);
    ItemTreeNode* node = lookupSection(workspace, parent, section.c_str());
    if (!node) continue;
    bool match = false;
    if (name.empty()) {
      match = node->record->sectionClass == sectionClass;
    } else {
      std::string own;
      const std::string variable = plainLayers ? nameVariable(i) : "OLAY.SHT1.O" + std::to_string(i) + ".NAME$";
      // The name must match exactly here, while layerNameExists ignores letter case.
      match = getStringVariableStd(vars(workspace), engineStatus().statusCode, variable, own) && own == name;
    }
    if (match) {
      if (out) *out = section;
      return true;
    }
  }
  return false;
}

// Gives the first unlocked layer of the class in root order. A section of that class that is not a
// layer is returned only when no unlocked layer is found. sawLocked can be true together with a
// result, as it only tells that a locked layer was passed on the way.
ItemTreeNode* findUnlockedLayerOfClass(EngineContext* workspace, int part, int sectionClass, bool* sawLocked) {
  if (sawLocked) *sawLocked = false;
  if (!workspace) return nullptr;
  std::array<uint8_t, kLayerSlots> locks = workspace->overlayLocks;
  // The locks are read into a copy, so the workspace's own locks stay unchanged when those of the
  // part take their place.
  if (workspace->partCount > 0) getPartOverlayLocks(workspace, part, &locks);
  ItemTreeNode* found = nullptr;
  ItemTreeNode* fallback = nullptr;
  forRootEntries(workspace, 28999, [&](ItemTreeNode* node) {
    if (!node->record || node->record->sectionClass != sectionClass) return true;
    int n = 0;
    if (!parseLayerSectionName(std::string(node->record->name.data(), kSectionNameLength).c_str(), &n)) {
      if (!fallback) fallback = node;
      return true;
    }
    if (locks[size_t(n)]) {
      if (sawLocked) *sawLocked = true;
      return true;
    }
    found = node;
    return false;
  });
  return found ? found : fallback;
}

bool isLayerEmpty(EngineContext* workspace, bool currentPartOnly, const char* path) {
  if (!workspace || !workspace->root) return true;
  ItemTreeNode* section = lookupSection(workspace, workspace->root, path);
  // A layer that does not exist counts as empty.
  if (!section || isNodeEmpty(section)) return true;
  if (!currentPartOnly || workspace->partCount <= 0) return false;
  const int part = getCurrentPart(workspace);
  if (part > 0) {
    // Part sections of layer 0 lie under its "U" section, so part 3 is "U:P3" there and "P3" in an
    // overlay.
    const std::string sub = (section->record->name[0] == 'S' ? "U:P" : "P") + std::to_string(part);
    ItemTreeNode* partSection = lookupSection(workspace, section, sub.c_str());
    return !partSection || isNodeEmpty(partSection);
  }
  // Without a current part only sections other than part sections count.
  bool empty = true;
  for (int n = itemNumberAtOrAfter(section, 1); n > 0 && n <= 30000 && empty; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, int16_t(n));
    // A name that starts with 'P' is taken for a part section and does not count.
    if (node && node->record->name[0] != 'P' && !isNodeEmpty(node)) empty = false;
  }
  return empty;
}

void setCurrentLayer(EngineContext* workspace, int n) {
  if (!workspace) return;
  // The variable and the workspace field hold the same number and have to be set together.
  setNumberVariable(vars(workspace), engineStatus().statusCode, "CUROL", float(n));
  workspace->currentLayer = int16_t(n);
}

// Falls back to layer 0 when the current layer's section has the hidden class. If the section is
// not found, the current layer stays.
void leaveHiddenCurrentLayer(EngineContext* workspace) {
  if (!workspace) return;
  ItemTreeNode* section = findLayerSection(workspace, workspace->currentLayer);
  if (section && section->record->sectionClass == kHiddenLayerClass) setCurrentLayer(workspace, 0);
}

// --- making layers and sections ---

namespace {
// A new section "name" numbered n with the class in the parent; the node, or
// null when it could not be made.
ItemTreeNode* makeSection(EngineContext* workspace, ItemTreeNode* parent, const std::string& name, int16_t number,
                          int16_t sectionClass) {
  SectionItem* item = newNamedSectionItem(name.c_str(), number);
  // The class of the new section travels in the item's type code. The layer count is not touched
  // here; newLayerSection raises it.
  item->typeCode = sectionClass;
  ItemTreeNode* node = nullptr;
  insertItemInSection(workspace, item, parent, &node);
  return node;
}
}  // namespace

// Cuts the first name off and leaves the rest with its leading colon: ":O3:P1" gives "O3" and
// leaves ":P1". After the last name the path is empty, which ends the loop in
// ensureSectionPathNode.
void splitFirstPathName(std::string& path, std::string* name) {
  size_t begin = !path.empty() && path[0] == ':' ? 1 : 0;
  size_t end = path.find(':', begin);
  *name = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  path = end == std::string::npos ? std::string() : path.substr(end);
}

// Walks the path name by name, making each section that is missing inside the one before it. If
// one cannot be made, the walk ends and null is returned.
ItemTreeNode* ensureSectionPathNode(EngineContext* workspace, ItemTreeNode* start, const std::string& path,
                                    bool knifeMode, int16_t knifeNumber, int16_t fixedNumber) {
  ItemTreeNode* current = start;
  std::string rest = path;
  while (current && !rest.empty()) {
    std::string name;
    splitFirstPathName(rest, &name);
    if (name.empty()) continue;
    ItemTreeNode* child = lookupSection(workspace, current, name.c_str());
    if (!child) {
      // With the padding, the search for "U1 " below does not hit a name such as "U12".
      std::string padded = name.substr(0, kSectionNameLength);
      padded.resize(kSectionNameLength, ' ');
      int16_t number = 0;
      if (knifeMode) number = padded.find("KNIFE") != std::string::npos ? knifeNumber : int16_t(0);
      else if (fixedNumber > 0) number = fixedNumber;
      else if (padded.find("U1 ") != std::string::npos) number = 15000;
      else number = int16_t(lastItemNumber(current) + 100);
      child = makeSection(workspace, current, name, number, 0);
    }
    current = child;
  }
  // The status is cleared even when null is returned, so callers must test the node and not the
  // status.
  engineStatus().statusCode.clear();
  return current;
}

void ensureSectionPath(EngineContext* workspace, ItemTreeNode* start, const std::string& path, bool knifeMode,
                       int16_t knifeNumber, int16_t fixedNumber, SectionCursor* out) {
  setSectionCursor(workspace, ensureSectionPathNode(workspace, start, path, knifeMode, knifeNumber, fixedNumber),
                   out);
}

bool newLayerSection(bool layoutStyle, EngineContext* workspace, ItemTreeNode* parent, int16_t itemNumber,
                     int16_t sectionClass, int* n, std::string* sectionName) {
  const int next = workspace ? std::clamp(layerCount(workspace), 0, kMaxLayers) + 1 : 1;
  *n = next;
  // By now n already holds the number tried, even though no layer is made. It names a layer only
  // when the result is true.
  if (next >= kLayerNumberLimit) return false;
  *sectionName = (layoutStyle ? "L1O" : "O") + std::to_string(next);
  if (!makeSection(workspace, parent, *sectionName, itemNumber, sectionClass)) return false;
  // The count goes up only once the section exists, because getLayerNumbers gives up if a counted
  // layer has no section.
  setLayerCount(workspace, next);
  return true;
}

// Returns 1 for a layer found, 2 for one made and 0 for failure. "7" looks for class 7 and names a
// new layer "7". "-3" with the name "Fold" looks for a layer called "Fold" of whatever class, and
// makes one of class 3 if there is none. "NL" works by name in the same way with class 1.
int layerForClassOrName(EngineContext* workspace, ItemTreeNode* parent, const std::string& spec,
                        const std::string& name, std::string* sectionName) {
  if (spec == "0") {
    *sectionName = "S:U";
    return 1;
  }
  int sectionClass = 0;
  std::string wanted;  // the name sought; empty: sought by class
  std::string given;   // the name a made layer gets
  if (spec == "NL") {
    sectionClass = 1;
    wanted = given = name;
  } else {
    const int k = std::atoi(spec.c_str());
    // Text that is not a number also ends here, as atoi gives 0 for it.
    if (k == 0) return 0;
    sectionClass = k > 0 ? k : -k;
    if (k > 0) given = spec;
    else wanted = given = name;
  }
  if (findLayerByClassOrName(workspace, parent, true, wanted.empty() ? sectionClass : 0, wanted, sectionName))
    return 1;
  // The new layer goes 100 behind the last entry up to 25101, so after 500 it gets 600.
  const int last = itemNumberAtOrBefore(parent, 25101);
  int n = 0;
  if (!newLayerSection(false, workspace, parent, int16_t(last + 100), int16_t(sectionClass), &n, sectionName))
    return 0;
  setStringVariable(vars(workspace), engineStatus().statusCode, nameVariable(n), given);
  return 2;
}

int findOrMakeOverlayLayer(EngineContext* workspace, ItemTreeNode* root, const std::string& number,
                           const std::string& name, std::string* path) {
  if (number == "0") {
    *path = "S:U";
    return 1;
  }
  if (!workspace || !root) return 0;
  char* end = nullptr;
  const long n = std::strtol(number.c_str(), &end, 10);
  // The whole text must be a number from 1 to kMaxLayers; "3a" is refused.
  if (end == number.c_str() || *end != '\0' || n < 1 || n > kMaxLayers) return 0;
  if (n <= layerCount(workspace) && findLayerSection(workspace, int(n))) {
    *path = "O" + std::to_string(n);
    return 1;
  }
  const int last = itemNumberAtOrBefore(root, 25101);
  int made = 0;
  std::string sectionName;
  // A new layer takes the next number after the count and not the number asked for. With four
  // layers, asking for "9" makes "O5", so callers must use the path returned.
  if (!newLayerSection(false, workspace, root, int16_t(last + 100), 0, &made, &sectionName)) return 0;
  // Without a name the number asked for becomes the name, which keeps it visible on a layer that
  // got another number.
  setStringVariable(vars(workspace), engineStatus().statusCode, nameVariable(made),
                    (name.empty() ? number : name).substr(0, kLayerNameSize - 1));
  engineStatus().statusCode.clear();
  *path = sectionName;
  return 2;
}

// --- reordering ---

namespace {

constexpr int kMapSize = 252;  // whole item numbers 0..251
// Marks a place in the map whose layer is gone; it lies far outside the places 0 to 251.
constexpr int kDeletedPosition = 32767;

// Takes the node of that number out of the root and puts it back as number.
void renumberRootEntry(ItemTreeNode* root, int16_t from, int16_t to) {
  // The entry leaves the root before its number changes, since the root finds its entries by
  // number. The new number must be free by then.
  ItemTreeNode* node = detachEntry(root, from);
  if (!node) return;
  renumberDetachedEntry(node, to);
  insertItemNode(node, root);
}

void renameSection(ItemTreeNode* node, const std::string& name) {
  // The old name is blanked first, so that nothing of a longer one remains behind the new one.
  node->record->name.fill(' ');
  for (size_t i = 0; i < name.size() && i < node->record->name.size(); ++i) node->record->name[i] = name[i];
}

}  // namespace

// Position counts in root order from 0, so it is not the layer number. With layers 0 to 3 at 100
// to 400, deleting position 1 removes layer 1 at 200. Layers 2 and 3 move to 200 and 300 and
// become layers 1 and 2, and the map sends 3 to 2 and 4 to 3.
bool deleteLayerAtPosition(EngineContext* workspace, int position) {
  const int count = layerCount(workspace);
  if (count <= 0 || position < 0 || position > count) return false;
  std::vector<int> order(size_t(count) + 1);
  // The order has to be read before the deletion, because getLayerNumbers fails once a section is
  // missing.
  if (getLayerNumbers(workspace, order.data()) == 0) return false;
  ItemTreeNode* root = workspace->root;
  const int k = order[size_t(position)];
  int16_t a = findLayerSection(workspace, k)->firstNumber;
  deleteItemByNumber(root, a);

  std::vector<int> map(kMapSize);
  for (int j = 0; j < kMapSize; ++j) map[size_t(j)] = j;
  if (a / 100 < kMapSize) map[size_t(a / 100)] = kDeletedPosition;
  // The layers drawn after it move up one place.
  for (int p = position + 1; p <= count; ++p) {
    ItemTreeNode* section = findLayerSection(workspace, order[size_t(p)]);
    if (!section) continue;
    const int16_t b = section->firstNumber;
    if (b / 100 < kMapSize) map[size_t(b / 100)] = a / 100;
    renumberRootEntry(root, b, a);
    a = b;
  }
  // The layers numbered above it take the number below.
  for (int j = k + 1; j <= count; ++j) {
    ItemTreeNode* section = findLayerSection(workspace, j);
    if (section) renameSection(section, j - 1 == 0 ? "S" : "O" + std::to_string(j - 1));
    // Layer 0 has no name variable, so a layer that becomes 0 loses its name.
    if (j - 1 > 0) {
      std::string name;
      getStringVariableStd(vars(workspace), engineStatus().statusCode, nameVariable(j), name);
      setStringVariable(vars(workspace), engineStatus().statusCode, nameVariable(j - 1), name);
    }
    workspace->overlayLocks[size_t(j - 1)] = workspace->overlayLocks[size_t(j)];
  }
  // After the shift the last lock and the last name belong to no layer, so both are removed.
  workspace->overlayLocks[size_t(count)] = 0;
  deleteVariable(vars(workspace), engineStatus().statusCode, nameVariable(count));
  setLayerCount(workspace, count - 1);

  // A place-holder at the end keeps every position of the lists valid while
  // they are remapped.
  const int16_t holder = int16_t(itemNumberAtOrBefore(root, 28900) + 100);
  makeSection(workspace, root, "TEMPOV", holder, 0);
  remapOverlayLists(workspace, map.data());
  deleteItemByNumber(root, holder);

  // The cursor could still point to the deleted section, so it goes back to the root.
  if (EngineView* view = currentView()) setSectionCursor(workspace, root, &view->targetCursor);
  return true;
}

bool swapLayerOrder(EngineContext* workspace, int a, int b) {
  std::array<int, kLayerSlots> order{};
  // The order itself is not used; the call only makes sure that every layer has its section.
  if (!workspace || !workspace->root || getLayerNumbers(workspace, order.data()) == 0) return false;
  ItemTreeNode* first = findLayerSection(workspace, a);
  ItemTreeNode* second = findLayerSection(workspace, b);
  // Equal item numbers mean that a and b are the same layer, and there is nothing to swap.
  if (!first || !second || first->firstNumber == second->firstNumber) return false;
  const int16_t numberA = first->firstNumber;
  const int16_t numberB = second->firstNumber;
  // Both nodes are taken out before either goes back, as each needs the number the other one
  // holds.
  ItemTreeNode* nodeA = detachEntry(workspace->root, numberA);
  ItemTreeNode* nodeB = detachEntry(workspace->root, numberB);
  if (nodeA) {
    renumberDetachedEntry(nodeA, numberB);
    insertItemNode(nodeA, workspace->root);
  }
  if (nodeB) {
    renumberDetachedEntry(nodeB, numberA);
    insertItemNode(nodeB, workspace->root);
  }
  // The overlay lists name whole item numbers 0..251.
  std::array<int, kLayerSlots + 1> map{};
  for (int k = 0; k < int(map.size()); ++k) map[size_t(k)] = k;
  const int wholeA = numberA / 100;
  const int wholeB = numberB / 100;
  // Layers at 300 and 700 swap the entries 3 and 7 of the map. Item numbers that are not whole
  // hundreds have no entry in it, so the lists are then left alone.
  if (numberA % 100 == 0 && numberB % 100 == 0 && wholeA < int(map.size()) && wholeB < int(map.size())) {
    map[size_t(wholeA)] = wholeB;
    map[size_t(wholeB)] = wholeA;
    remapOverlayLists(workspace, map.data());
  }
  swapLayerIds(workspace, a, b);
  return true;
}

// Moves layer n to item number 100 and the entries before it one place back. With n at 300 behind
// entries at 100 and 200, these go to 200 and 300 and the map reads 1 to 2, 2 to 3 and 3 to 1.
// This counts on the entries up to n standing at 100, 200 and so on without gaps.
void bringLayerToFront(EngineContext* workspace, int n) {
  ItemTreeNode* section = findLayerSection(workspace, n);
  if (!section) return;
  ItemTreeNode* root = workspace->root;
  const int16_t c = section->firstNumber;
  std::vector<ItemTreeNode*> moved;
  // Each round asks for the first entry from 100 up again, as the one before has left the root.
  // Entries below 100 stay where they are.
  for (int number = itemNumberAtOrAfter(root, 100); number > 0 && number < c;
       number = itemNumberAtOrAfter(root, 100)) {
    ItemTreeNode* node = detachEntry(root, int16_t(number));
    // Without this stop an entry that cannot be taken out would be found again without end.
    if (!node) break;
    moved.push_back(node);
  }
  renumberRootEntry(root, c, 100);
  int16_t next = 200;
  for (ItemTreeNode* node : moved) {
    renumberDetachedEntry(node, next);
    insertItemNode(node, root);
    next = int16_t(next + 100);
  }
  std::vector<int> map(kMapSize);
  for (int j = 0; j < kMapSize; ++j) map[size_t(j)] = j;
  const int i = int(moved.size());
  for (int j = 1; j <= i && j + 1 < kMapSize; ++j) map[size_t(j)] = j + 1;
  // For a layer that is already first nothing was moved, and this line leaves the map unchanged.
  if (i + 1 < kMapSize) map[size_t(i + 1)] = 1;
  remapOverlayLists(workspace, map.data());
}

}  // namespace engine
