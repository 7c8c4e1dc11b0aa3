/*
 * Keeps the table of item types in the workspace's variables and answers questions about it.
 * Reading and writing go type by type through numbered groups, while the count and the current
 * type are stored apart through setSplitValue. Membership questions cut the overlay text into
 * tokens and compare whole numbers; layerOfItemType matches the same numbers against the section
 * numbers of the layers. An id and a 1-based type position are different things: functions that
 * are given an id turn it into a position with partTypeIndex first.
 */
#include "engine/base/engine_status.h"
#include "engine/layers/item_types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "engine/base/native_names.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "engine/layers/part_items.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_table.h"

namespace engine {

namespace {

constexpr int kSplitLimit = 100;        // counts above it continue in the "...2" variable
constexpr size_t kLongestToken = 131;   // longer tokens are no numbers here
constexpr size_t kLongestLayerToken = 1199;

VariableWorkspace* vars(EngineContext* workspace) { return &workspace->variables.store; }

std::string typeGroup(int i) { return "TYPES.I" + std::to_string(i) + "."; }

std::string cutName(std::string name) {
  if (name.size() > kItemTypeNameLength) name.resize(kItemTypeNameLength);
  return name;
}

// The blank-separated tokens of an overlay text.
std::vector<std::string> tokensOf(const std::string& text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // Trailing blanks leave nothing to take, so a text such as " 5  12 " gives just 5 and 12.
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// A token of decimal digits (at most the given length) as its value.
bool tokenNumber(const std::string& token, size_t longest, long* value) {
  if (token.empty() || token.size() > longest) return false;
  long v = 0;
  for (char c : token) {
    // A sign or a point disqualifies the whole token, so "5.5" and "-5" list nothing.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // Digits stop counting once the value reaches a million, so a very long token cannot overflow:
    // 12345678 reads as 1234567. Such a value is still far above any whole number made from a
    // 16-bit item number.
    if (v < 1000000) v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

bool textListsNumber(const std::string& text, long whole) {
  long value = 0;
  for (const std::string& token : tokensOf(text))
    if (tokenNumber(token, kLongestToken, &value) && value == whole) return true;
  return false;
}

void setSplitValue(EngineContext* workspace, const char* first, const char* second, int value) {
  if (!workspace) return;
  // Going from 150 to 80 leaves 80 in the first variable and removes the second, so the old 150
  // does not linger. A value of exactly 100 still fits the first alone; 101 stores 100 and 101.
  if (value <= kSplitLimit) {
    deleteVariable(vars(workspace), engineStatus().statusCode, second);
    setNumberVariable(vars(workspace), engineStatus().statusCode, first, float(value));
  } else {
    setNumberVariable(vars(workspace), engineStatus().statusCode, first, float(kSplitLimit));
    setNumberVariable(vars(workspace), engineStatus().statusCode, second, float(value));
  }
}

bool nearlyFull(EngineContext* workspace) { return workspaceNearlyFull(vars(workspace), 0, 0); }

}  // namespace

ItemTypeEntry* newItemTypeEntry() { return new ItemTypeEntry; }

void freeItemTypeList(ItemTypeEntry** list) {
  if (!list) return;
  // The head moves on before the entry is deleted, because the link to the rest of the list lives
  // in that entry.
  while (ItemTypeEntry* entry = *list) {
    *list = entry->next;
    delete entry;
  }
}

void setItemTypeName(ItemTypeEntry* entry, const char* name) {
  if (entry) entry->name = cutName(name ? name : "");
}

// The caller owns the new list and frees it with freeItemTypeList. Whatever the head pointed to
// before is overwritten, not freed, so it should be empty on entry.
int readItemTypes(EngineContext* workspace, ItemTypeEntry** out) {
  *out = nullptr;
  if (!workspace) return 0;
  const int count = itemTypeCount(workspace);
  // Points at the link to fill next, first the caller's head and then each entry's next, which
  // keeps the list in type order without a special case for the first entry.
  ItemTypeEntry** tail = out;
  for (int i = 1; i <= count; ++i) {
    ItemTypeEntry* entry = newItemTypeEntry();
    std::string name;
    getStringVariableStd(vars(workspace), engineStatus().statusCode, typeGroup(i) + "NAME$", name);
    entry->name = cutName(name);
    itemTypeOverlay(workspace, i, entry->overlay);
    float id = 0.0f;
    getNumberVariable(vars(workspace), engineStatus().statusCode, typeGroup(i) + "ID", id);
    entry->id = static_cast<int32_t>(id);
    *tail = entry;
    tail = &entry->next;
  }
  return count;
}

int writeItemTypes(EngineContext* workspace, const ItemTypeEntry* list) {
  if (!workspace) return 0;
  // Both values are taken before anything is written, since they describe the table being
  // replaced: the old count bounds the clean-up below and the current id is looked for among the
  // new entries.
  const int oldCount = itemTypeCount(workspace);
  const int current = currentItemType(workspace);
  defineVariable(vars(workspace), engineStatus().statusCode, "TYPES.");
  if (nearlyFull(workspace)) return 0;
  int result = 1;
  int count = 0;
  bool currentWritten = false;
  for (const ItemTypeEntry* entry = list; entry; entry = entry->next) {
    const std::string group = typeGroup(++count);
    defineVariable(vars(workspace), engineStatus().statusCode, group);
    // A name or id that cannot be stored only turns the result to 0; the remaining entries are
    // still written.
    if (setStringVariable(vars(workspace), engineStatus().statusCode, group + "NAME$", entry->name) != 1)
      result = 0;
    setItemTypeOverlay(workspace, count, entry->overlay);
    if (setNumberVariable(vars(workspace), engineStatus().statusCode, group + "ID", float(entry->id)) != 1)
      result = 0;
    if (entry->id == current) currentWritten = true;
    // Leaves before the count is stored and before old groups are deleted, so the stored count is
    // still the old one although some groups already hold new values.
    if (nearlyFull(workspace)) return 0;
  }
  setItemTypeCount(workspace, count);
  // With an old count of 5 and three entries written, this removes groups I4 and I5.
  for (int i = count + 1; i <= oldCount; ++i)
    deleteVariable(vars(workspace), engineStatus().statusCode, typeGroup(i));
  if (!currentWritten) setCurrentItemType(workspace, list ? list->id : 1);
  return result;
}

void setItemTypeCount(EngineContext* workspace, int count) {
  setSplitValue(workspace, "TYPES.NITEMS", "TYPES.NITEM2", count);
}

void setCurrentItemType(EngineContext* workspace, int id) {
  setSplitValue(workspace, "TYPES.CITEM", "TYPES.CITEM2", id);
}

bool hasItemTypes(EngineContext* workspace, int16_t* count) {
  *count = static_cast<int16_t>(itemTypeCount(workspace));
  return *count > 0;
}

bool itemTypeHasNumber(EngineContext* workspace, int16_t n, int t) {
  int16_t count = 0;
  // The order of these tests matters: hasItemTypes fills the count that t is then compared with.
  if (!workspace || !hasItemTypes(workspace, &count) || t < 1 || t > count) return true;
  std::string text;
  itemTypeOverlay(workspace, t, text);
  // The division drops the hundredths, so item 512 (5.12) belongs to a type that lists 5.
  return textListsNumber(text, n / 100);
}

void addNumberToItemType(EngineContext* workspace, int16_t n, int32_t id) {
  if (!workspace) return;
  const int k = partTypeIndex(workspace, id);
  if (k < 1 || k > itemTypeCount(workspace)) return;
  std::string text;
  itemTypeOverlay(workspace, k, text);
  const long whole = n / 100;
  if (textListsNumber(text, whole)) return;
  // The blank keeps the new number apart from the last one: adding 7 to "5 12" must give "5 12 7",
  // not "5 127". An empty text gets no leading blank.
  if (!text.empty() && text.back() != ' ') text += ' ';
  text += std::to_string(whole);
  setItemTypeOverlay(workspace, k, text);
}

int itemTypeDisplayName(EngineContext* workspace, int t, std::string* text) {
  text->clear();
  if (workspace) {
    getStringVariableStd(vars(workspace), engineStatus().statusCode, typeGroup(t) + "NAME$", *text);
    *text = cutName(*text);
  }
  if (text->empty()) defaultTypeName(workspace, 0, text);
  return static_cast<int>(text->size());
}

int partTypeName(EngineContext* workspace, int part, bool* ownName, std::string* text) {
  text->clear();
  *ownName = false;
  const int type = workspace ? partTypeIndex(workspace, part) : 0;
  if (type > 0) {
    getStringVariableStd(vars(workspace), engineStatus().statusCode, typeGroup(type) + "NAME$", *text);
    *text = cutName(*text);
    *ownName = !text->empty();
  }
  // Can be called in every case because defaultTypeName leaves a text that is not empty alone;
  // only a part without a type or with an unnamed type gets the default here.
  defaultTypeName(workspace, part, text);
  return static_cast<int>(text->size());
}

void defaultTypeName(EngineContext* workspace, int part, std::string* text) {
  if (!text->empty()) return;
  std::string title = workspace ? stripNativeExtension(workspace->fileTitle) : std::string();
  const std::string suffix = part > 0 ? ":" + std::to_string(part) : std::string();
  // For part 12 the suffix ":12" takes three characters, which leaves 57 for the title. The number
  // is kept whole and only the title is shortened.
  const size_t room = kItemTypeNameLength > suffix.size() ? kItemTypeNameLength - suffix.size() : 0;
  if (title.size() > room) title.resize(room);
  *text = title + suffix;
}

// Collects the numbers the type lists, then walks the layers, so the layer index decides which
// match wins and not the order of the numbers in the text.
int layerOfItemType(EngineContext* workspace, const LayerTable& table, int32_t id, int mode, int side, bool* busy) {
  if (!workspace) return 0;
  const int type = partTypeIndex(workspace, id);
  std::string text;
  if (type < 1 || !itemTypeOverlay(workspace, type, text)) return 0;
  std::vector<long> numbers;
  long value = 0;
  for (const std::string& token : tokensOf(text))
    if (tokenNumber(token, kLongestLayerToken, &value) && value > 0) numbers.push_back(value);
  if (numbers.empty()) return 0;
  std::array<int16_t, kLayerSlots> sections{};
  // Layers that getLayerItemNumbers gives no number keep -1 and are passed over below.
  sections.fill(-1);
  getLayerItemNumbers(workspace, sections.data());
  const int count = std::min(table.count, int32_t(kMaxLayers));
  for (int n = 1; n <= count; ++n) {
    const int16_t number = sections[size_t(n)];
    if (number < 0) continue;
    bool listed = false;
    // Only an exact whole number matches here: a listed 5 finds the layer of section 500 but not
    // of 512, unlike itemTypeHasNumber, which ignores the hundredths.
    for (long whole : numbers) listed = listed || whole * 100 == number;
    if (!listed || table.classes[size_t(n)] != side) continue;
    // Reached only by a layer that fits in number and side, so busy means that a suitable layer
    // was locked. The flag is never cleared here: the caller sets it to false first, and it can be
    // true even when a later layer is returned.
    if (mode == 1 && workspace->overlayLocks[size_t(n)]) {
      *busy = true;
      continue;
    }
    return n;
  }
  return 0;
}

}  // namespace engine
