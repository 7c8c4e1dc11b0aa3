/*
 * Finds the text variables that name items about to be moved, and rewrites them once the items sit
 * in their new section. collectFoldReferences walks the given number ranges, builds the reference
 * text of each item or hardware group it meets and compares it with the fold variables of the
 * designs; a match is kept with a copy of the item. repointFoldReferences needs that same list
 * after the move: it finds the items again by the midpoints of the copies and writes new paths.
 * Collecting must come first, because the old references are built from the old paths.
 */
#include "engine/base/engine_status.h"
#include "engine/item_commands/fold_references.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr int16_t kHardwareClass = 907;
// Longest section path kept, in characters; the bracket and the number are added on top of it.
constexpr size_t kReferenceLimit = 559;
// Upper bound, exclusive, on the distance between two midpoints that count as the same item.
constexpr float kSameItem = 0.01f;
constexpr const char* kKinds[] = {"I", "LI", "MI"};
constexpr const char* kSpecialKinds[] = {"KNOCK", "BREAK", "TEAR", "TEARF", "NORMC", "TEARV"};

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// Design 1 has no number in its prefix: 1 gives "FOLDA.", 3 gives "FOLDA.D3.".
std::string prefixOf(int design) {
  return design <= 1 ? std::string("FOLDA.") : "FOLDA.D" + std::to_string(design) + ".";
}

// A false result is what ends the numbered loops below, so a missing variable is normal here and
// the status is cleared after each lookup.
bool readText(EngineContext* workspace, const std::string& name, std::string& out) {
  const bool found = getStringVariableStd(storeOf(workspace), engineStatus().statusCode, name, out) == 1;
  engineGlobals().statusCode.clear();
  return found;
}

// 1 plus the designs 2, 3, ... with "FOLDA.D<d>.NFOLDS".
int designCount(EngineContext* workspace) {
  int count = 1;
  // The count stops at the first gap: with NFOLDS for designs 2 and 4 but not 3, the result is 2.
  while (isVariableDefined(storeOf(workspace), engineStatus().statusCode, prefixOf(count + 1) + "NFOLDS"))
    ++count;
  engineGlobals().statusCode.clear();
  return count;
}

// A variable's text as a reference: a first character in front of "(" is
// dropped, a tail from the last "#" (from the fifth character on) is cut.
std::string referencePart(std::string text, std::string* tail = nullptr) {
  // "M(S:U,1.00)" becomes "(S:U,1.00)"; only the second character is tested.
  if (text.size() > 1 && text[1] == '(') text.erase(0, 1);
  const size_t hash = text.size() > 4 ? text.rfind('#') : std::string::npos;
  if (hash != std::string::npos && hash >= 4) {
    // The tail is copied before the cut: "(S:U,1.00)#3" leaves "(S:U,1.00)" and gives "#3".
    if (tail) *tail = text.substr(hash);
    text.erase(hash);
  } else if (tail) {
    tail->clear();
  }
  return text;
}

std::string pathOf(EngineContext* workspace, ItemTreeNode* section) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  std::string path;
  cursorPathText(cursor, &path);
  if (path.size() > kReferenceLimit) path.resize(kReferenceLimit);
  return path;
}

// Item numbers are hundredths: path ":S:U" with number 250 gives "(S:U,2.50)". References are
// compared as plain strings, so the missing leading colon and the two decimals must match the
// stored texts exactly.
std::string referenceOf(const std::string& path, int16_t number) {
  char text[32];
  std::snprintf(text, sizeof text, ",%4.2f)", number / 100.0);
  return "(" + (path.empty() || path[0] != ':' ? path : path.substr(1)) + text;
}

// Every fold variable of every design, with its design number.
template <typename Visit>
void forEachFoldVariable(EngineContext* workspace, Visit visit) {
  const int designs = designCount(workspace);
  for (int d = 1; d <= designs; ++d) {
    const std::string prefix = prefixOf(d);
    std::vector<std::string> groups;
    for (const char* kind : kKinds) groups.push_back(prefix + kind);
    if (d == 1)
      for (const char* kind : kSpecialKinds) groups.push_back(prefix + kind + ".I");
    // Each group is numbered from 1 without gaps, as in "FOLDA.LI1$", "FOLDA.LI2$"; the first
    // missing number ends it and the next group starts.
    for (const std::string& group : groups) {
      std::string text;
      for (int n = 1; readText(workspace, group + std::to_string(n) + "$", text); ++n)
        visit(d, group + std::to_string(n) + "$", text);
    }
  }
}

// One item can give several entries, one for each variable that names it, and each entry owns its
// own copy.
void collectItem(EngineContext* workspace, const std::string& path, const Item* item, FoldReferences& out) {
  const std::string reference = referenceOf(path, item->number);
  forEachFoldVariable(workspace, [&](int design, const std::string& name, const std::string& text) {
    // Once the list is full the remaining variables are still visited but add nothing.
    if (out.entries.size() >= kMaxFoldReferences || referencePart(text) != reference) return;
    out.entries.push_back(FoldReference{ItemPtr(copyItem(item)), name, reference});
    if (out.lowestDesign == 0 || design < out.lowestDesign) out.lowestDesign = design;
  });
}

void collectBelow(EngineContext* workspace, ItemTreeNode* section, FoldReferences& out);

// A hardware group names its fold by the group's own number in a
// "<prefix>MI<k>$" text; the group's first element holds the folding item
// alone. The first such variable that names the group gives one entry, a
// copy of that item.
void noteFoldGroupReference(EngineContext* workspace, const std::string& path, ItemTreeNode* group,
                            FoldReferences& out) {
  if (out.entries.size() >= kMaxFoldReferences || !group || !group->record ||
      group->record->sectionClass != kHardwareClass)
    return;
  ItemTreeNode* first = findSectionNode(group, 100);
  const Item* leaf = nullptr;
  if (first) {
    int count = 0;
    // Sub-sections count as entries too, so an item numbered 100 beside anything else is rejected.
    forEachEntry(first, [&](const SectionEntry& entry) {
      ++count;
      if (entry.item && entry.item->number == 100) leaf = entry.item;
    });
    if (count != 1) leaf = nullptr;
  }
  if (!leaf) return;
  // The path is that of the section holding the group, not of the group itself: a group numbered
  // 300 in ":S:U" is looked for as "(S:U,3.00)".
  const std::string reference = referenceOf(path, group->firstNumber);
  const int designs = designCount(workspace);
  for (int d = 1; d <= designs; ++d) {
    std::string text;
    for (int k = 1; readText(workspace, prefixOf(d) + "MI" + std::to_string(k) + "$", text); ++k) {
      if (text != reference) continue;
      out.entries.push_back(FoldReference{ItemPtr(copyItem(leaf)), prefixOf(d) + "MI" + std::to_string(k) + "$",
                                          reference});
      if (out.lowestDesign == 0 || d < out.lowestDesign) out.lowestDesign = d;
      return;
    }
  }
}

// The group's own reference is tried first, then its contents are searched; together with
// collectBelow this recurses through all nested sections except external ones.
void collectSection(EngineContext* workspace, const std::string& path, ItemTreeNode* section, FoldReferences& out) {
  if (section->kind == kExternalNode) return;
  noteFoldGroupReference(workspace, path, section, out);
  collectBelow(workspace, section, out);
}

void collectBelow(EngineContext* workspace, ItemTreeNode* section, FoldReferences& out) {
  const std::string path = pathOf(workspace, section);
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.item) collectItem(workspace, path, entry.item, out);
    else collectSection(workspace, path, entry.section, out);
  });
}

// The place a found item's reference names: its section, or the parent of
// the outermost hardware section around it below the root.
ItemTreeNode* referencePlace(EngineContext* workspace, ItemTreeNode* section) {
  ItemTreeNode* hardware = nullptr;
  for (ItemTreeNode* s = section; s && s->record && s != workspace->root; s = s->record->parentSection)
    if (s->record->sectionClass == kHardwareClass) hardware = s;
  return hardware && hardware->record->parentSection ? hardware->record->parentSection : section;
}

// best, holder and number are shared by the whole recursion, so the caller must set best to a
// large distance first. On equal distances the first item met stays.
void nearestBelow(ItemTreeNode* section, Point2D target, float& best, ItemTreeNode*& holder, int16_t& number) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section) {
      if (entry.section->kind != kExternalNode) nearestBelow(entry.section, target, best, holder, number);
      return;
    }
    if (entry.item->kind != ItemKind::Line && entry.item->kind != ItemKind::Bezier) return;
    Point2D middle;
    itemMidpoint(*entry.item, middle);
    const float d = hypotLength(middle - target);
    if (d < best) {
      best = d;
      holder = section;
      number = entry.item->number;
    }
  });
}

}  // namespace

void collectFoldReferences(EngineContext* workspace, const std::string& path,
                           const std::vector<std::pair<int16_t, int16_t>>& ranges, FoldReferences& out) {
  // Without the variable "FOLDA." there are no references to look for, and out stays as it was.
  if (!workspace || !workspace->root ||
      !isVariableDefined(storeOf(workspace), engineStatus().statusCode, "FOLDA.")) {
    engineGlobals().statusCode.clear();
    return;
  }
  ItemTreeNode* section = lookupSection(workspace, workspace->root, path.c_str());
  engineGlobals().statusCode.clear();
  if (!section) return;
  // Both ends of a range are included and a start below 1 is raised to 1: with items 100, 200 and
  // 400, the range 100 to 300 visits 100 and 200.
  for (const auto& [first, last] : ranges)
    for (int n = itemNumberAtOrAfter(section, std::max<int>(first, 1)); n < kNoItemNumber && n <= last;
         n = nextItemNumber(section, n)) {
      const SectionEntry entry = findEntry(section, static_cast<int16_t>(n));
      if (entry.item) collectItem(workspace, path, entry.item, out);
      else if (entry.section) collectSection(workspace, path, entry.section, out);
    }
}

void repointFoldReferences(EngineContext* workspace, ItemTreeNode* section, FoldReferences& references) {
  if (!workspace || !section || references.entries.empty()) return;
  // Runs parallel to the entries: moved[k] belongs to entries[k].
  std::vector<std::string> moved(references.entries.size());
  for (size_t k = 0; k < references.entries.size(); ++k) {
    FoldReference& entry = references.entries[k];
    Point2D middle;
    itemMidpoint(*entry.copy, middle);
    float best = 1e10f;
    ItemTreeNode* holder = nullptr;
    int16_t number = 0;
    nearestBelow(section, middle, best, holder, number);
    // An entry with no line or curve close enough is skipped and its variable keeps its text: a
    // distance of 0.004 passes, 0.01 does not.
    if (!holder || best >= kSameItem) continue;
    std::string text;
    if (!readText(workspace, entry.name, text)) continue;
    const size_t comma = text.find(',');
    const std::string tail = comma == std::string::npos ? std::string(")") : text.substr(comma);
    std::string path = pathOf(workspace, referencePlace(workspace, holder));
    // Reference texts carry no leading colon, as in referenceOf.
    if (!path.empty() && path[0] == ':') path.erase(0, 1);
    const std::string written = "(" + path + tail;
    setStringVariable(storeOf(workspace), engineStatus().statusCode, entry.name, written);
    engineGlobals().statusCode.clear();
    moved[k] = referencePart(written);
  }
  // The later designs' references to the same items follow.
  const int designs = designCount(workspace);
  for (int d = references.lowestDesign + 1; d <= designs; ++d) {
    for (const char* kind : kKinds) {
      const std::string group = prefixOf(d) + kind;
      std::string text;
      for (int n = 1; readText(workspace, group + std::to_string(n) + "$", text); ++n) {
        std::string tail;
        const std::string reference = referencePart(text, &tail);
        int found = -1;
        // The comparison uses the references from before the move; when several entries share one,
        // the last is taken.
        for (size_t k = 0; k < references.entries.size(); ++k)
          if (references.entries[k].reference == reference) found = static_cast<int>(k);
        // Ends this kind only: if LI1 names no moved item, LI2 is not read, but MI1 still is.
        if (found < 0) break;
        setStringVariable(storeOf(workspace), engineStatus().statusCode, group + std::to_string(n) + "$",
                          moved[size_t(found)] + tail);
        engineGlobals().statusCode.clear();
      }
    }
  }
}

}  // namespace engine
