// Readers of the designs' fold variables (fold_variable_readers.h).
#include "fold/creases/fold_variable_readers.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/command_params/type_params.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/layers/parts_table.h"
#include "engine/plot/line_type_entry.h"
#include "engine/scan/item_reference_readers.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "fold/creases/fold_names.h"
#include "platform/status_word.h"

namespace fold {
namespace {

// Reads and tidies the numbered fold variables in the workspace's variable store and ties the item
// keys they hold to drawing items. A design is a name prefix from makeFoldVarPrefix, and scans
// over designs count upwards until an NFOLDS cannot be read, so a gap in the numbering ends them.
// Going one way, resolveItemKey turns key text into a tree node; going the other, makeFoldKey
// builds an item's key and looks it up through findFoldKey. The purge functions drop links and
// close up the numbering. getFoldLineInfo and collectFoldLineRefs join the design lists with the
// separate lists by fold kind.
constexpr size_t kMaxKeyPath = 559;
constexpr size_t kMaxKeyNumber = 4095;

// Just a result of 1 counts as read. Callers take false as the end of a list or as a value that is
// not there.
bool readNumber(engine::EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  return engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

bool readText(engine::EngineContext* workspace, const std::string& name, std::string* text) {
  platform::StatusWord status;
  return engine::getStringVariableStd(&workspace->variables.store, status, name, *text) == 1;
}

// A '#' suffix on the stored key matters only when the searched key has one too: stored "(P,1)#2"
// matches "(P,1)" but not "(P,1)#3". A '#' as the first character is not taken for a suffix.
bool storedKeyMatches(std::string_view stored, std::string_view key, bool keyHasSuffix) {
  if (!keyHasSuffix) {
    const size_t hash = stored.rfind('#');
    if (hash != std::string_view::npos && hash > 0) stored = stored.substr(0, hash);
  }
  return stored == key;
}

void deleteName(engine::EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  (void)engine::deleteVariable(&workspace->variables.store, status, name);
}

// A failure of the two stores only leaves the value unwritten.
void storeText(engine::EngineContext* workspace, const std::string& name, const std::string& text) {
  platform::StatusWord ignored;
  engine::defineVariable(&workspace->variables.store, ignored, name);
  engine::setStringVariable(&workspace->variables.store, ignored, name, text);
}

void storeNumber(engine::EngineContext* workspace, const std::string& name, float value) {
  platform::StatusWord ignored;
  engine::defineVariable(&workspace->variables.store, ignored, name);
  engine::setNumberVariable(&workspace->variables.store, ignored, name, value);
}

// The key of a link text: from its second character when that is '(', cut
// at a last '#' from the fourth character on.
std::string linkKeyPart(const std::string& text) {
  std::string key = text.size() > 1 && text[1] == '(' ? text.substr(1) : text;
  const size_t hash = key.rfind('#');
  if (hash != std::string::npos && hash >= 3) key.resize(hash);
  return key;
}

// The path runs from the second character to the first comma, so "(P,12)" asks for the part number
// of "P". A key without a comma gives 0, which cannot equal a wanted part, as purgeList compares
// parts above 0 only.
int partOfKey(const std::string& key) {
  const size_t comma = key.find(',', 1);
  return comma == std::string::npos ? 0 : engine::partNumberOfPath(std::string_view(key).substr(1, comma - 1));
}

// List 3 passes its text on whole and accepts whatever node it resolves to. The other lists are
// first cut down by linkKeyPart, and their node must carry no record and hold at least one leaf.
bool linkAlive(engine::EngineContext* workspace, int list, const std::string& text) {
  if (list == 3) return resolveItemKey(workspace, text) != nullptr;
  const engine::ItemTreeNode* node = resolveItemKey(workspace, linkKeyPart(text));
  return node && !node->record && engine::leafCount(node) > 0;
}

// Walks one list to its first unreadable entry, deleting dropped links and moving the rest down so
// the numbers stay without gaps. With entries 1, 2 and 3 and the second dropped, entry 3 is stored
// again as 2. The new number never passes the one being read, so entries still to come are not
// overwritten.
void purgeList(engine::EngineContext* workspace, const std::string& prefix, int list, int part, bool strict) {
  const std::string base = prefix + foldLinkSuffix(list);
  int kept = 0;
  for (int l = 1;; ++l) {
    const std::string name = base + std::to_string(l) + "$";
    std::string text;
    if (!readText(workspace, name, &text)) return;
    const bool alive = linkAlive(workspace, list, text);
    const int d = part > 0 ? partOfKey(linkKeyPart(text)) : 0;
    // Strict drops dead links and, for a part above 0, live ones of another part as well.
    // Otherwise a link goes only when it is dead and names the given part, so part 0 then drops
    // nothing.
    const bool drop = strict ? (!alive || (part > 0 && d != part)) : (!alive && part > 0 && d == part);
    const std::string angle = prefix + "A" + std::to_string(l);
    const std::string order = prefix + "O" + std::to_string(l);
    if (drop) {
      deleteName(workspace, name);
      // The A and O values run parallel to list 1 alone and must go with its entry, or a later
      // link moved to this number would pick them up.
      if (list == 1) {
        deleteName(workspace, angle);
        deleteName(workspace, order);
      }
      continue;
    }
    // Nothing has been dropped so far, so the entry already has its right number.
    if (++kept == l) continue;
    deleteName(workspace, name);
    storeText(workspace, base + std::to_string(kept) + "$", text);
    if (list != 1) continue;
    for (const char* field : {"A", "O"}) {
      float value = 0.0f;
      const std::string from = prefix + field + std::to_string(l);
      // A link without this value stays without it at its new number: whatever stood there was
      // deleted when that entry was dropped or moved.
      if (!readNumber(workspace, from, &value)) continue;
      deleteName(workspace, from);
      storeNumber(workspace, prefix + field + std::to_string(kept), value);
    }
  }
}

}  // namespace

// Gives the part of the design's first link that resolves to a node with leaves and yields a part
// number above 0. The result is 0 when no link does, and -1 when there is no workspace or no
// NFOLDS; purgeLinksToPart relies on the negative value to end its scan.
int getLinkedPartNumber(engine::EngineContext* workspace, int n) {
  if (!workspace) return -1;
  const std::string prefix = makeFoldVarPrefix(n);
  float folds = 0.0f;
  if (!readNumber(workspace, prefix + "NFOLDS", &folds)) return -1;
  const int c = int(std::lround(folds));
  const int list = c >= 1 ? 1 : 2;
  const int limit = c >= 1 ? c : 5;
  for (int k = 1; k <= limit; ++k) {
    std::string text;
    if (!readText(workspace, prefix + foldLinkSuffix(list) + std::to_string(k) + "$", &text)) return 0;
    const engine::ItemTreeNode* node = resolveItemKey(workspace, text);
    if (!node || node->record || engine::leafCount(node) == 0) continue;
    const std::string_view t = text.size() > 1 && text[1] == '(' ? std::string_view(text).substr(1) : text;
    // Searching from the third character leaves at least one character for the path. For "(P,1)"
    // the comma is at 2, the inner text is "P" and the path becomes ":P"; a path that already
    // starts with ':' is kept.
    size_t comma = t.size() > 2 ? t.find(',', 2) : std::string_view::npos;
    if (comma == std::string_view::npos) comma = t.size();
    const std::string_view inner = t.substr(1, comma > 1 ? comma - 1 : 0);
    const std::string path = !inner.empty() && inner[0] == ':' ? std::string(inner) : ":" + std::string(inner);
    if (path.size() > 255) continue;
    const int part = engine::partNumberOfPath(path);
    if (part > 0) return part;
  }
  return 0;
}

// Gathers the design numbers before purging, because the purge rewrites the very links
// getLinkedPartNumber reads. The purge is strict, so links of these designs to other parts go too.
void purgeLinksToPart(engine::EngineContext* workspace, int part) {
  std::vector<int> designs;
  for (int n = 1;; ++n) {
    const int linked = getLinkedPartNumber(workspace, n);
    if (linked < 0) break;
    if (linked == part) designs.push_back(n);
  }
  purgeFoldLinks(workspace, part, designs.data(), int(designs.size()), true);
}

void purgeFoldLinks(engine::EngineContext* workspace, int part, const int* designs, int count, bool strict) {
  if (!workspace || !designs) return;
  for (int i = 0; i < count; ++i) {
    const int n = designs[i];
    const std::string prefix = makeFoldVarPrefix(n);
    float folds = 0.0f;
    if (!readNumber(workspace, prefix + "NFOLDS", &folds)) continue;
    for (int list = 1; list <= 3; ++list) purgeList(workspace, prefix, list, part, strict);
    // The first design's prefix is the bare "FOLDA.", under which findFoldKind reads its kind
    // lists. Deleting the names below would therefore take those lists away, so this is done for
    // later designs only.
    if (n < 2) continue;
    for (const char* kind : kFoldKindNames) {
      deleteName(workspace, prefix + kind + ".");
      deleteName(workspace, prefix + "N" + kind);
    }
    deleteName(workspace, prefix + "HIDE");
    deleteName(workspace, prefix + "CNTRST");
  }
}

// Numbers below 2 share the bare prefix, and 3 gives "FOLDA.D3.".
std::string makeFoldVarPrefix(int n) { return n < 2 ? std::string("FOLDA.") : "FOLDA.D" + std::to_string(n) + "."; }

// The first design is counted without looking, so the result is at least 1. With D2 and D3 present
// and D4 missing, n stops at 4 and the answer is 3.
int countFoldDesigns(engine::EngineContext* workspace) {
  if (!workspace) return 1;
  int n = 2;
  float value = 0.0f;
  while (readNumber(workspace, makeFoldVarPrefix(n) + "NFOLDS", &value)) ++n;
  return n - 1;
}

const char* foldLinkSuffix(int list) { return list == 1 ? "I" : list == 2 ? "LI" : "MI"; }

FoldKeyMatch findFoldKey(engine::EngineContext* workspace, std::string_view key, int wanted) {
  FoldKeyMatch match;
  if (!workspace) return match;
  const bool keyHasSuffix = key.find('#') != std::string_view::npos;
  int found = 0;
  for (int n = 1;; ++n) {
    const std::string prefix = makeFoldVarPrefix(n);
    float folds = 0.0f;
    if (!readNumber(workspace, prefix + "NFOLDS", &folds)) return match;
    for (int k = 1; k <= int(folds); ++k) {
      std::string stored;
      if (!readText(workspace, prefix + "I" + std::to_string(k) + "$", &stored)) continue;
      if (!storedKeyMatches(stored, key, keyHasSuffix)) continue;
      if (++found == 1) {
        match.index = k;
        match.firstDesign = n;
        match.foldCount = int(folds);
      } else {
        match.secondDesign = n;
      }
      if (found >= wanted) return match;
    }
  }
}

// Looks only at designs whose fold count is below 0.1, and compares the LI texts exactly, with any
// '#' suffix. An empty entry ends a design's list like a missing one; 0 means no design has the
// text.
int findDesignByLongItem(engine::EngineContext* workspace, std::string_view text) {
  if (!workspace) return 0;
  for (int n = 1;; ++n) {
    const std::string prefix = makeFoldVarPrefix(n);
    float folds = 0.0f;
    if (!readNumber(workspace, prefix + "NFOLDS", &folds)) return 0;
    if (folds >= 0.1f) continue;
    std::string stored;
    for (int k = 1; readText(workspace, prefix + "LI" + std::to_string(k) + "$", &stored) && !stored.empty(); ++k)
      if (stored == text) return n;
  }
}

engine::ItemTreeNode* resolveItemKey(engine::EngineContext* workspace, std::string_view key) {
  if (!workspace || key.size() < 3) return nullptr;
  const size_t comma = key.find(',', 1);
  if (comma == std::string_view::npos || comma == 1 || comma - 1 > kMaxKeyPath) return nullptr;
  const std::string path(key.substr(1, comma - 1));
  // The last character is dropped unseen as the closing one: "(P,12.34)" has its comma at 2 and
  // its end at 8, leaving "12.34".
  const size_t numberEnd = key.size() - 1;
  if (numberEnd <= comma + 1 || numberEnd - comma - 1 > kMaxKeyNumber) return nullptr;
  const std::string number(key.substr(comma + 1, numberEnd - comma - 1));
  float value = 0.0f;
  if (std::sscanf(number.c_str(), "%f", &value) != 1) return nullptr;
  engine::ItemTreeNode* section = engine::lookupSection(workspace, workspace->root, path.c_str());
  if (!section) return nullptr;
  // Item numbers are kept in hundredths, so 12.34 becomes 1234. The added 0.1 stops a product that
  // falls just short of a whole number from being cut to the one below.
  return engine::findItemByNumber(section, static_cast<int16_t>(int(value * 100.0f + 0.1f)));
}

namespace {

constexpr size_t kMaxFoldKeyPath = 255;
constexpr size_t kMaxKindItemNumber = 11;
constexpr int kFoldKinds = 6;
constexpr int kNormalKind = 5;
constexpr int kTearVNotchKind = 6;

// Kinds count from 1 and the name table from 0, so callers must have checked the range first.
const char* kindName(int kind) { return kFoldKindNames[kind - 1]; }

// The section and item number a key names for the kind lists: the path
// between the first character and the last ',', the number after it without
// the closing character. False when the key does not parse or either is
// missing.
bool keyedItem(engine::EngineContext* workspace, std::string_view key, engine::ItemTreeNode** section,
               int16_t* number) {
  // Cuts at the last comma, where resolveItemKey cuts at the first, so a path may hold commas
  // here: "(A,B,3)" means number 300 in section "A,B".
  const size_t comma = key.rfind(',');
  if (comma == std::string_view::npos || comma < 1 || key.size() < comma + 2) return false;
  const std::string path(key.substr(1, comma - 1));
  const std::string digits(key.substr(comma + 1, key.size() - comma - 2));
  if (path.size() > kMaxFoldKeyPath || digits.size() > kMaxKindItemNumber) return false;
  float value = 0.0f;
  if (std::sscanf(digits.c_str(), "%f", &value) != 1) return false;
  *section = engine::lookupSection(workspace, workspace->root, path.c_str());
  if (!*section) return false;
  *number = static_cast<int16_t>(int(value * 100.0f + 0.1f));
  engine::ItemTreeNode* node = engine::findItemByNumber(*section, *number);
  return node && node->kind == engine::kLeafNode;
}

}  // namespace

// The key is handed back even when no design lists it, so callers can still search the kind lists
// with it. It stays empty when there is no current section or the path is too long.
FoldKeyMatch makeFoldKey(engine::EngineContext* workspace, const engine::ItemWalk* walk, const engine::Item* item,
                         std::string* key) {
  key->clear();
  if (!workspace || !walk || !item) return {};
  engine::ItemTreeNode* section = engine::walkCurrentSection(walk);
  if (!section) return {};
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, section, &cursor);
  const std::string text = foldItemKey(cursor, *item);
  // A text without a comma is turned away here too, since find then returns the largest possible
  // value.
  if (text.find(',') > kMaxFoldKeyPath + 1) return {};  // the path is too long for a key
  *key = text;
  return findFoldKey(workspace, text, 1);
}

// With mode 0 this is a pure question: 1 when the key's item is in the kind's S1$ list, otherwise
// 0. Mode 1 writes that list, with the key as its whole text, when there is none yet and the key
// names an existing leaf.
int toggleFoldKindItem(engine::EngineContext* workspace, int kind, std::string_view key, int mode) {
  platform::StatusWord status;
  if (!workspace || kind < 1 || kind > kFoldKinds) return 0;
  const std::string group = std::string("FOLDA.") + kindName(kind) + ".";
  std::string listText;
  engine::ItemTreeNode* section = nullptr;
  int16_t number = 0;
  const bool named = keyedItem(workspace, key, &section, &number);
  if (!readText(workspace, group + "S1$", &listText)) {
    if (mode == 1 && named) {
      engine::defineVariable(&workspace->variables.store, status, "FOLDA.");
      engine::defineVariable(&workspace->variables.store, status, group);
      storeText(workspace, group + "S1$", std::string(key));
    }
    return 0;
  }
  if (!named) return 0;
  if (mode == 1) return kFoldKindNotToggled;
  // The parsed list belongs to this function and must be released after the membership test.
  engine::ItemListEntry* list = nullptr;
  (void)engine::parseItemListText(workspace, listText, &list, false, true);
  engine::SectionCursor cursor;
  engine::setSectionCursor(workspace, section, &cursor);
  const bool member = engine::isItemInListEntries(list, cursor, number);
  engine::releaseItemList(&list);
  return member ? 1 : 0;
}

// Tries the numbered entries first, by exact text, and returns the matching number. Failing that,
// it asks the S1$ list and returns kFoldKindListMember. The count is filled in even when the key
// is not found.
int findFoldKind(engine::EngineContext* workspace, int kind, std::string_view key, int* count, int* found) {
  *count = 0;
  *found = 0;
  if (!workspace || kind < 1 || kind > kFoldKinds) return 0;
  float value = 0.0f;
  if (readNumber(workspace, std::string("FOLDA.N") + kindName(kind), &value)) *count = int(value);
  for (int i = 1; i <= *count; ++i) {
    std::string text;
    if (readText(workspace, std::string("FOLDA.") + kindName(kind) + ".I" + std::to_string(i) + "$", &text) &&
        text == key) {
      *found = kind;
      return i;
    }
  }
  if (toggleFoldKindItem(workspace, kind, key, 0) != 1) return 0;
  *found = kind;
  return kFoldKindListMember;
}

// Base types are tested before the entry's kind, so a listed base type is normal whatever its
// kind. An unknown line type is normal as well.
int defaultFoldKind(engine::EngineContext* workspace, int lineType) {
  if (lineType == 1) return 2;
  const engine::LineTypeEntry* entry = engine::findLineType(workspace, lineType);
  if (!entry) return kNormalKind;
  switch (entry->baseType) {
    case 2: case 4: case 8: case 9: case 223: case 224: return kNormalKind;
    default: break;
  }
  switch (entry->kind) {
    case engine::LineTypeKind::CutAndGap:
    case engine::LineTypeKind::Composite:
    case engine::LineTypeKind::VNotch:
    case engine::LineTypeKind::Recomp: return kNormalKind;
    default: return 2;
  }
}

FoldLineInfo getFoldLineInfo(engine::EngineContext* workspace, const engine::ItemWalk* walk,
                             const engine::Item* item) {
  FoldLineInfo info;
  if (!workspace || !item) return info;
  const int16_t base = engine::itemBaseLineType(workspace, item);
  const bool reverse = base == 8 || base == 9;
  std::string key;
  const FoldKeyMatch match = makeFoldKey(workspace, walk, item, &key);
  int kind = 0;
  // findFoldKind writes 0 on a miss, which keeps the loop going; the lowest kind that lists the
  // key wins.
  for (int k = 1; k <= kFoldKinds && kind == 0; ++k) {
    int count = 0;
    (void)findFoldKind(workspace, k, key, &count, &kind);
  }
  if (kind == 0) kind = defaultFoldKind(workspace, item->typeCode);
  // The caller's numbering differs from that of the lists: 5 becomes 0, 6 becomes 5, and 1 to 4
  // stay as they are.
  info.kind = kind == kNormalKind ? 0 : kind == kTearVNotchKind ? 5 : kind;
  if (match.index > 0 && (info.kind == 0 || info.kind == 4)) {
    float angle = 0.0f;
    if (readNumber(workspace, makeFoldVarPrefix(match.firstDesign) + "A" + std::to_string(match.index), &angle)) {
      info.hasAngle = true;
      info.angle = reverse ? -angle : angle;
    }
  }
  return info;
}

int collectFoldLineRefs(engine::EngineContext* workspace, const engine::ItemWalk* walk, const engine::Item* item,
                        int* design, std::vector<std::string>* names) {
  *design = 0;
  names->clear();
  if (!workspace || !item) return 0;
  std::string key;
  const FoldKeyMatch match = makeFoldKey(workspace, walk, item, &key);
  if (match.index > 0) {
    names->push_back(makeFoldVarPrefix(match.firstDesign) + "I" + std::to_string(match.index) + "$");
    *design = match.firstDesign;
  }
  for (int k = 1; k <= kFoldKinds; ++k) {
    int count = 0, found = 0;
    const int i = findFoldKind(workspace, k, key, &count, &found);
    if (i == 0) continue;
    names->push_back(std::string("FOLDA.") + kindName(k) + ".I" + std::to_string(i) + "$");
    break;
  }
  float value = 0.0f;
  for (int n = 1; readNumber(workspace, makeFoldVarPrefix(n) + "NFOLDS", &value); ++n) {
    for (const char* list : {"LI", "MI"}) {
      for (int l = 1;; ++l) {
        const std::string name = makeFoldVarPrefix(n) + list + std::to_string(l) + "$";
        std::string text;
        if (!readText(workspace, name, &text)) break;
        // Once the names reach the limit, the scan runs on but adds no more.
        if (text != key || int(names->size()) >= kMaxFoldLineRefs) continue;
        names->push_back(name);
        if (*design == 0) *design = n;
      }
    }
  }
  return int(names->size());
}

engine::Item* getNamedSectionElements(engine::EngineContext* workspace, std::string_view key) {
  engine::ItemTreeNode* node = resolveItemKey(workspace, key);
  if (!node || node->record || engine::leafCount(node) == 0) return nullptr;
  // A leaf can hold a run of items: the one of the key's number.
  const size_t comma = key.find(',', 1);
  float value = 0.0f;
  if (std::sscanf(std::string(key.substr(comma + 1, key.size() - comma - 2)).c_str(), "%f", &value) != 1)
    return nullptr;
  // Must convert exactly as resolveItemKey does, or the leaf it found would not be recognised by
  // number.
  const auto number = static_cast<int16_t>(int(value * 100.0f + 0.1f));
  for (int i = 0; i < engine::leafCount(node); ++i)
    if (engine::leafNumber(node, i) == number) return engine::leafItem(node, i);
  return nullptr;
}

}  // namespace fold
