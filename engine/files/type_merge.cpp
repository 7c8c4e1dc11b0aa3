/*
 * Brings the colours, fonts and line types that moved items refer to into the destination
 * workspace and renumbers the items to match. mergeInto runs the three merges in that order on a
 * MergeTarget, which lets the same code serve a section tree and a plain list, and then rebuilds
 * the cached tables. Items are renumbered only after the definitions are settled, through a map
 * from source number to destination number. The stored TYPES. variables are the master copy and
 * the cached tables follow from them, so a change to the variables needs a reload. Separate entry
 * points flip one-sided widths and copy a single line type.
 */
#include "engine/files/type_merge.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/drawing/colour_merge.h"
#include "engine/drawing/colour_table.h"
#include "engine/drawing/font_table.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/type_compare.h"
#include "engine/files/codepage.h"
#include "engine/files/design_variables.h"
#include "engine/files/file_layer.h"
#include "engine/files/settings_upgrade.h"
#include "engine/files/workspace_file.h"
#include "engine/parser/parser_state.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/type_renumbering.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_copy.h"
#include "engine/variables/variable_globals.h"

namespace engine {

namespace {

constexpr int kFontMapSize = 272;
// The counters start here and are raised before use, so the first code given out is 41 and the
// last 79.
constexpr int kFirstUserCode = 40;
constexpr int kUserCodeLimit = 80;  // codes and font numbers stop below it
constexpr float kSame = kPointTolerance;

// The moved items, as a tree or as a list: what merging reads and renumbers.
struct MergeTarget {
  std::function<void(const std::function<void(Item&)>&)> forEachItem;
  std::function<bool(int)> classUsed;
  std::function<void(int16_t, int16_t)> remapClass;
};

// The closures keep the bare tree pointer without owning it, so the target may only be used while
// the tree lives.
MergeTarget treeTarget(ItemTreeNode* tree) {
  return {[tree](const std::function<void(Item&)>& visit) { forEachTreeItem(tree, visit); },
          [tree](int cls) { return treeUsesSectionClass(tree, cls); },
          [tree](int16_t from, int16_t to) { remapSectionClass(tree, from, to); }};
}

MergeTarget listTarget(Item* list) {
  const auto each = [list](const std::function<void(Item&)>& visit) {
    for (Item* item = list; item; item = item->next) visit(*item);
  };
  return {each,
          [list](int cls) {
            for (Item* item = list; item; item = item->next)
              if (item->kind == ItemKind::Section && item->typeCode == cls) return true;
            return false;
          },
          [list](int16_t from, int16_t to) {
            for (Item* item = list; item; item = item->next)
              if (item->kind == ItemKind::Section && item->typeCode == from) item->typeCode = to;
          }};
}

// The name ends in a dot and members are appended directly: definition 3 is "TYPES.TP3." and its
// width "TYPES.TP3.WIDTH".
std::string definitionName(int n) { return "TYPES." + lineTypeGroupName(n); }

// --- colours ---

void mergeColours(EngineContext* source, EngineContext* destination, const MergeTarget& target,
                  platform::StatusWord& status) {
  ensureTypesGroup(destination, status);
  std::vector<MergeColourEntry> entries;
  // The destination is read first, so its k entries precede the source's n in the shared vector; k
  // and k + n then bound the source part for mergeColourList.
  const int k = readColourEntries(destination, entries, status);
  const int n = readColourEntries(source, entries, status);
  if (n <= 0) return;
  std::vector<int> map;
  mergeColourList(destination, target.classUsed, entries, k, k + n, map, status);
  // Classes are parked at 3001 and up before they get their final value. With map {1, 2}, classes
  // 1001 and 1002 become 3002 and 3003, then 1002 and 1003; a direct pass would carry the first
  // group on to 1003 as well. A negative map entry leaves its class alone.
  for (int i = 1; i <= n; ++i)
    if (map[size_t(i - 1)] >= 0) target.remapClass(int16_t(1000 + i), int16_t(3001 + map[size_t(i - 1)]));
  for (int i = 1; i <= n; ++i)
    if (map[size_t(i - 1)] >= 0) target.remapClass(int16_t(3001 + map[size_t(i - 1)]), int16_t(1001 + map[size_t(i - 1)]));
}

// --- fonts ---

bool fontUsed(const MergeTarget& target, int font) {
  bool used = false;
  // The visitor cannot stop the walk, so it runs on after a hit. Dimensions count too, since they
  // carry a font number in typeCode just as texts do.
  target.forEachItem([&](Item& item) {
    if ((item.kind == ItemKind::Text || isDimensionKind(item.kind)) && item.typeCode == font) used = true;
  });
  return used;
}

void mergeFonts(EngineContext* source, EngineContext* destination, const MergeTarget& target,
                platform::StatusWord& status) {
  reloadFontTable(destination, status);
  const std::vector<FontEntry> existing = destination->fonts.entries;
  // New numbers go above the highest one the destination holds: with fonts 41 and 44 present, the
  // first added font becomes 45.
  int h = kFirstUserCode;
  for (const FontEntry& e : existing) h = std::max(h, int(e.number));
  std::array<int16_t, kFontMapSize> map;
  map.fill(kNoTypeMapping);
  std::vector<FontEntry> added;
  for (const FontEntry& font : buildFontList(source, status)) {
    // The map is indexed by font number, so a number outside it is passed over and gets no
    // mapping.
    if (font.number < 0 || font.number >= kFontMapSize) continue;
    // Both name and source must agree: fonts of the same name from different sources stay
    // separate.
    const auto match = std::find_if(existing.begin(), existing.end(), [&](const FontEntry& e) {
      return e.name == font.name && e.source == font.source;
    });
    if (match != existing.end()) {
      map[size_t(font.number)] = int16_t(match->number);
    } else if (fontUsed(target, font.number)) {
      map[size_t(font.number)] = int16_t(++h);
      FontEntry kept = font;
      kept.number = h;
      // The copy drops the metrics state and pointer, so it does not refer to data loaded for the
      // source's entry.
      kept.metricsState = 0;
      kept.metrics = nullptr;
      added.push_back(kept);
    } else {
      map[size_t(font.number)] = 41;
    }
  }
  if (h >= kUserCodeLimit) return;  // too many fonts: nothing added or renumbered
  // Definitions are placed by position, not by font number: with 3 existing fonts the first added
  // one is written as definition 4, even if its number is 45.
  int next = int(existing.size());
  for (const FontEntry& font : added) writeFontDefinition(destination, ++next, font, status);
  if (!added.empty()) reloadFontTable(destination, status);
  for (int pass = 0; pass < 2; ++pass) target.forEachItem([&](Item& item) { remapTextFont(map, item); });
}

// --- line types ---

bool lineTypeUsedByLine(const MergeTarget& target, int code) {
  bool used = false;
  target.forEachItem([&](Item& item) {
    if (item.kind == ItemKind::Line && item.typeCode == code) used = true;
  });
  return used;
}

void mergeLineTypes(EngineContext* source, EngineContext* destination, bool mirror, const MergeTarget& target,
                    platform::StatusWord& status) {
  std::array<int16_t, kUserCodeLimit> map;
  map.fill(kNoTypeMapping);
  VariableWorkspace* vars = &destination->variables.store;
  // The stored count is kept so that an overflow can put it back.
  float storedCount = 0.0f;
  getNumberVariable(vars, status, "TYPES.NTYPE", storedCount);
  int d = 0;
  int c = kFirstUserCode;
  // Counts the consecutive definitions in d and finds the highest code in c; the first gap ends
  // the count. With two definitions of codes 41 and 43, the next one added is number 3 with code
  // 44.
  for (LineTypeMembers m; readLineTypeMembers(destination, d + 1, m, status); ++d) c = std::max(c, int(m.tcode));
  std::vector<int> addedGroups;
  bool readAny = false;
  bool overflow = false;
  LineTypeMembers m;
  for (int n = 1; !overflow && readLineTypeMembers(source, n, m, status); ++n) {
    readAny = true;
    // The sign is turned before the comparison, so a source width of 0.5 matches a destination
    // definition of -0.5; the same turned value is stored if the definition is added.
    if (mirror && (m.gentp == 13 || m.gentp == 1)) m.width = -m.width;
    // The map has slots for codes 0 to 79, so this test also guards the indexing below.
    const bool mappable = m.tcode >= kFirstUserCode && m.tcode < kUserCodeLimit;
    LineTypeMembers match;
    // An equal definition is shared whether or not an item uses it; only a new one has to be in
    // use to be worth adding.
    if (findEqualLineType(destination, m, match, status)) {
      if (mappable) map[size_t(m.tcode)] = match.tcode;
      continue;
    }
    if (!mappable || !lineTypeUsedByLine(target, m.tcode)) continue;
    if (++c >= kUserCodeLimit) {
      overflow = true;
      break;
    }
    // The width is passed separately because m.width may have been mirrored, while the source's
    // stored value has not.
    copyLineTypeDefinition(source, destination, n, d + 1, int16_t(c), m.width, status);
    addedGroups.push_back(d + 1);
    map[size_t(m.tcode)] = int16_t(c);
    ++d;
  }
  // Adding is all or nothing: the new groups are deleted and the old count returns. The items have
  // not been touched yet, so they keep their codes.
  if (overflow) {
    for (int group : addedGroups) deleteVariable(vars, status, definitionName(group));
    setNumberVariable(vars, status, "TYPES.NTYPE", storedCount);
    return;
  }
  // Reached with nothing read when the source is null or has no first definition; the stored count
  // then stays as it was.
  if (!readAny) return;
  // The new code is looked up from the item's old code in a single visit, so no parking range is
  // needed as with colours: with 41 to 42 and 42 to 43, an item of code 41 ends at 42.
  target.forEachItem([&](Item& item) {
    if (!isLineKind(item.kind) || item.typeCode < 41 || item.typeCode > 79) return;
    if (map[size_t(item.typeCode)] != kNoTypeMapping) item.typeCode = map[size_t(item.typeCode)];
  });
  setNumberVariable(vars, status, "TYPES.NTYPE", float(d));
}

// Line types and fonts are read again from the stored definitions, so edits made through variables
// take effect. The naming comes last because it works on the tables just loaded.
void rebuildCachedTables(EngineContext* workspace, platform::StatusWord& status) {
  freeTypeTables(workspace);
  loadLineTypeTable(workspace);
  reloadFontTable(workspace, status);
  nameUserLineTypes(workspace, false, status);
}

void mergeInto(EngineContext* source, int mode, EngineContext* destination, const MergeTarget& target,
               platform::StatusWord& status) {
  if (!destination) return;
  const bool mirror = mode == kMergeMirrored ||
                      (mode == 0 && !source && optionPresent(engineGlobals(), kOptionNegate));
  mergeColours(source, destination, target, status);
  if (status.isBlank()) mergeFonts(source, destination, target, status);
  if (status.isBlank()) mergeLineTypes(source, destination, mirror, target, status);
  // Runs after a failure too: merges that finished before it have already changed stored
  // definitions, and the cached tables must agree with them.
  rebuildCachedTables(destination, status);
}

// Copies every number and text member of the source group into the
// destination group (nested groups are not part of a definition).
void copyGroupMembers(EngineContext* source, const std::string& from, EngineContext* destination,
                      const std::string& to, platform::StatusWord& status) {
  VariableWorkspace* src = &source->variables.store;
  VariableWorkspace* dst = &destination->variables.store;
  const VariableCell* group = lookupVariableByText(src, status, parserState(), from);
  // A source without the group is not an error; there is simply nothing to copy.
  status.clear();
  if (!group) return;
  for (const VariableTableBlock* block = group->members.first(); block; block = block->next.get()) {
    for (int i = 0; i < block->count; ++i) {
      const int32_t key = block->keys[size_t(i)];
      char text[16] = {};
      int16_t last = 0;
      // The member's name exists only in packed form in its key. Unpacking gets the key with its
      // sign normalised, while the kind is taken from the key as stored.
      unpackNamePart(-std::abs(key), 1, last, text, int(sizeof text) - 1);
      // A negative length is raised to 0, as the cast would otherwise turn it into an enormous
      // size.
      const std::string member(text, size_t(std::max<int16_t>(last, 0)));
      const VariableCell* cell = cellAt(*src, block->cells[size_t(i)]);
      if (!cell) continue;
      const int32_t kind = variableKindOfPart(key);
      if (kind == kGroupVariable) continue;
      defineVariable(dst, status, to + member);
      if (kind == kTextVariable)
        setStringVariable(dst, status, to + member, cell->text);
      else
        setNumberVariable(dst, status, to + member, cell->number);
    }
  }
}

}  // namespace

bool readLineTypeMembers(EngineContext* workspace, int n, LineTypeMembers& out, platform::StatusWord& status) {
  out = LineTypeMembers{};
  if (!workspace) return false;
  VariableWorkspace* vars = &workspace->variables.store;
  const std::string group = definitionName(n);
  if (!isVariableDefined(vars, status, group)) return false;
  const auto number = [&](const char* member, float& value) {
    return getNumberVariable(vars, status, group + member, value) == 1;
  };
  float gentp = 0.0f, tcode = 0.0f;
  bool complete = number("GENTP", gentp) && number("TCODE", tcode) &&
                  getStringVariableStd(vars, status, group + "NAME$", out.name) == 1;
  out.gentp = int16_t(std::lround(gentp));
  out.tcode = int16_t(std::lround(tcode));
  const int base = out.gentp;
  // Base types 1, 12, 13 and those from 90 up are described by WIDTH, the others by CUT and GAP.
  // The chain of reads stops at the first missing member.
  if (complete && base != 1 && base != 12 && base != 13 && base < 90) {
    complete = number("CUT", out.cut) && number("GAP", out.gap);
    number("LAND", out.land);  // optional
  } else if (complete) {
    complete = number("WIDTH", out.width);
  }
  // A half-read definition is not compared by its remains: with CUT present and GAP missing, both
  // become 0.
  if (!complete) out.width = out.cut = out.gap = 0.0f;
  status.clear();
  // True even for an incomplete definition, because callers count definitions with loops that end
  // at the first false.
  return true;
}

bool findEqualLineType(EngineContext* destination, const LineTypeMembers& members, LineTypeMembers& match,
                       platform::StatusWord& status) {
  // Each read resets match first, so after a search without success it holds default values, not
  // the last candidate.
  for (int n = 1; readLineTypeMembers(destination, n, match, status); ++n) {
    if (match.gentp != members.gentp || match.name != members.name) continue;
    const int base = members.gentp;
    if (base == 13 || base == 1) {
      if (std::fabs(match.width - members.width) <= kSame) return true;
      continue;
    }
    // Types 12 and 90 up have only WIDTH read, so CUT and GAP are 0 on both sides and GENTP and
    // name decide.
    if (std::fabs(match.cut - members.cut) > kSame || std::fabs(match.gap - members.gap) > kSame) continue;
    if (base == 5 && std::fabs(match.land - members.land) > kSame) continue;
    return true;
  }
  return false;
}

void copyLineTypeDefinition(EngineContext* source, EngineContext* destination, int sourceN, int n,
                            int16_t code, float width, platform::StatusWord& status) {
  ensureTypesGroup(destination, status);
  VariableWorkspace* vars = &destination->variables.store;
  const std::string group = definitionName(n);
  defineVariable(vars, status, group);
  copyGroupMembers(source, definitionName(sourceN), destination, group, status);
  // TCODE and WIDTH are set after the copy, which has just brought in the source's own values;
  // done earlier, they would be overwritten.
  defineVariable(vars, status, group + "TCODE");
  setNumberVariable(vars, status, group + "TCODE", float(code));
  defineVariable(vars, status, group + "WIDTH");
  setNumberVariable(vars, status, group + "WIDTH", width);
}

void mergeTypeTables(EngineContext* source, int mode, const SectionCursor& destination, platform::StatusWord& status) {
  mergeInto(source, mode, destination.workspace, treeTarget(destination.section), status);
}

void mergeTypeTablesForList(EngineContext* source, EngineContext* destination, int mode, Item** list,
                            platform::StatusWord& status) {
  if (source == destination || !list || !*list) return;
  mergeInto(source, mode, destination, listTarget(*list), status);
}

bool mergeTypeTablesFromFile(FileLayer& fl, const std::string& fileName, const SectionCursor& destination,
                             platform::StatusWord& status) {
  // The merge reads its definitions from a workspace, so the file's variables are loaded into a
  // temporary one that serves this call only.
  WorkspacePtr temporary = makeWorkspace(servicesOf(destination.workspace));
  if (!readStoredFileVariables(temporary.get(), fl, fileName)) return false;
  mergeTypeTables(temporary.get(), 0, destination, status);
  return true;
}

void reloadTypeTables(EngineContext* workspace) {
  if (workspace) rebuildCachedTables(workspace, engineStatus().statusCode);
}

int reverseLineTypeSides(EngineContext* workspace, bool withHNotches,
                         const std::function<bool(int16_t code)>& usedOnlyInSelection) {
  if (!workspace) return 0;
  VariableWorkspace* ws = &workspace->variables.store;
  platform::StatusWord& status = engineStatus().statusCode;
  // Clears the status after each read, so an absent member shows only through found and does not
  // disturb the next read.
  auto number = [&](const std::string& name, bool* found) {
    float value = 0.0f;
    *found = getNumberVariable(ws, status, name, value) == 1;
    status.clear();
    return value;
  };
  bool found = false;
  const int count = static_cast<int>(std::lround(number("TYPES.NTYPE", &found)));
  int changed = 0;
  // Goes by the stored count, limited to the 39 user types, so a missing definition is passed over
  // and does not end the loop.
  for (int n = 1; found && n <= count && n <= 39; ++n) {
    const std::string group = definitionName(n);
    bool has = false;
    // number() sets has before the right-hand operand reads it, so the order of the two conditions
    // matters.
    const bool general = std::lround(number(group + "GENTP", &has)) == 13 && has;
    (void)number(group + "SIDBEV", &has);
    // The mere presence of SIDBEV makes the type one-sided; its value is not looked at.
    bool oneSided = general || has;
    if (!oneSided && withHNotches) {
      (void)number(group + "HNOTCH", &has);
      oneSided = has;
    }
    if (!oneSided) continue;
    const int16_t code = static_cast<int16_t>(std::lround(number(group + "TCODE", &has)));
    if (usedOnlyInSelection && !usedOnlyInSelection(code)) continue;
    const float width = number(group + "WIDTH", &has);
    if (!has) continue;
    // The old width has to be saved before it is overwritten, or undo would record the negated
    // one.
    if (workspace->undo.recording != 0) saveUndoVariableByName(workspace, group + "WIDTH");
    (void)setNumberVariable(ws, status, group + "WIDTH", -width);
    status.clear();
    ++changed;
  }
  if (changed) reloadTypeTables(workspace);
  return changed;
}

int mergeUserLineTypes(EngineContext* source, int code, EngineContext* destination, int& newCode) {
  newCode = 0;
  if (!source || !destination || code <= kFirstUserCode || code > 79) return 0;
  VariableWorkspace* to = &destination->variables.store;
  // Counts consecutive definitions: with TP1 to TP5 present n is 5, and the copy becomes TP6 with
  // code 46.
  int n = 0;
  while (n < 39 && isVariableDefined(to, engineStatus().statusCode, definitionName(n + 1))) ++n;
  engineStatus().statusCode.clear();
  if (n >= 39) return 0;  // the next code would pass the user types
  // The source definition is found by position, not by its stored TCODE: code 43 means TP3.
  if (!copyVariableFrom(&source->variables.store, to, engineStatus().statusCode, definitionName(code - 40),
                        definitionName(n + 1)))
    return 0;
  VariableGlobals& g = *recordsOf(to).variables;
  const int16_t muted = g.messageMuting;
  // Messages are muted while the count and code are written; the former value is put back, so
  // muting already set by a caller survives.
  g.messageMuting = 1;
  setNumberVariable(to, engineStatus().statusCode, "TYPES.NTYPE", static_cast<float>(n + 1));
  const std::string tcode = definitionName(n + 1) + "TCODE";
  defineVariable(to, engineStatus().statusCode, tcode);
  // The copied group may carry the source's code, so the code that belongs to the new position
  // replaces it.
  setNumberVariable(to, engineStatus().statusCode, tcode, static_cast<float>(n + 41));
  g.messageMuting = muted;
  engineStatus().statusCode.clear();
  loadLineTypeTable(destination);
  newCode = n + 41;
  return 1;
}

}  // namespace engine
