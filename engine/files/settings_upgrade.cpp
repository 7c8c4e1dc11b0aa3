/*
 * Rewrites a restored workspace's user line types, the items that carry their codes and its tack
 * variables, so that all three agree on one numbering. A conversion first gathers what becomes of
 * each old code into tables, then moves the type groups, and only then recodes the items, because
 * the groups are the source of the tables. Groups are always moved by ascending number to a lower
 * one, so none is written over before it has been copied. Dropping unused types follows the same
 * pattern with a table built from the items instead. Variable calls report into a shared status
 * word, which the helpers clear so that a missing variable does not look like a failure later.
 */
#include "engine/base/engine_status.h"
#include "engine/files/settings_upgrade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int kFirstUserCode = 41;
constexpr int kLastUserCode = 79;
constexpr float kFifteenDegrees = 0.2617993578314781f;
constexpr float kThirtyEightDegrees = 0.6632250398397446f;

VariableStore* variablesOf(EngineContext* workspace) { return &workspace->variables.store; }

std::string typeGroup(int k) { return "TYPES.TP" + std::to_string(k) + "."; }

bool getNumber(EngineContext* workspace, platform::StatusWord& status, const std::string& name, float& value) {
  // The value is zeroed first, so a missing variable leaves 0 and not the caller's old number.
  // Only the return value tells a stored 0 from a missing one.
  value = 0.0f;
  return getNumberVariable(variablesOf(workspace), status, name, value) == 1;
}

float numberOr(EngineContext* workspace, platform::StatusWord& status, const std::string& name, float fallback) {
  float value = 0.0f;
  return getNumber(workspace, status, name, value) ? value : fallback;
}

void setNumber(EngineContext* workspace, platform::StatusWord& status, const std::string& name, float value) {
  setNumberVariable(variablesOf(workspace), status, name, value);
}

// "TYPES.NTYPE" bounded to 0..39; false when it is missing.
bool userTypeCount(EngineContext* workspace, platform::StatusWord& status, int& count) {
  float n = 0.0f;
  if (!getNumber(workspace, status, "TYPES.NTYPE", n)) return false;
  // A count that is not finite becomes 0, infinity included, since it cannot be converted to int.
  // A fraction is cut off, so 2.9 counts as 2.
  count = std::isfinite(n) ? static_cast<int>(std::clamp(n, 0.0f, static_cast<float>(kMaxUserLineTypes))) : 0;
  return true;
}

int bevelClassOfAngle(float angle) {
  // A limit belongs to the class above it: exactly 15 degrees gives 2. A negative angle, from a
  // bottom narrower than the top, falls into class 1.
  if (angle < kFifteenDegrees) return 1;
  if (angle < kThirtyEightDegrees) return 2;
  return 3;
}

// --- copying a group ----------------------------------------------------------

// Copies every entry of a table, in order, into an empty one; members of
// groups are copied with them (names nest at most six parts deep).
bool copyTableEntries(VariableStore& store, platform::StatusWord& status, const VariableTable& from, VariableTable& to) {
  VariableTableBlock* last = nullptr;
  for (const VariableTableBlock* b = from.first(); b; b = b->next.get()) {
    for (int i = 0; i < b->count; ++i) {
      const std::int32_t key = b->keys[static_cast<size_t>(i)];
      const VariableCell* source = cellAt(store, b->cells[static_cast<size_t>(i)]);
      const std::int32_t cell = allocateCell(store, status);
      // The page must exist before cellAt is asked for the new cell below. A failure here leaves
      // the entries already appended in the target table.
      if (!source || cell <= 0 || cell > kLastMemberCell ||
          !ensureCellPage(store, status, cell))
        return false;
      VariableCell* target = cellAt(store, cell);
      target->number = source->number;
      target->text = source->text;
      // A group's own number and text are not enough: its members sit in a table of their own, so
      // the copy descends and gives them new cells too. The two groups then share no cells.
      if (variableKindOfPart(key) == kGroupVariable && !copyTableEntries(store, status, source->members, target->members))
        return false;
      // With no block yet the entry goes to position 1, otherwise to the one after the last filled
      // position, which keeps the source order.
      appendTableEntry(key, to, last, last ? last->count + 1 : 1, cell);
    }
  }
  return true;
}

VariableTable* groupTable(EngineContext* workspace, platform::StatusWord& status, const std::string& text) {
  VariableName name;
  parseVariableName(status, text, 1, static_cast<int>(text.size()), name);
  VariableTable* table = nullptr;
  // A name that did not parse is not looked up. The caller sees any failure only as a null table,
  // because the status is cleared either way.
  if (status.isBlank())
    findVariableTable(variablesOf(workspace), status, name, table);
  status.clear();
  return table;
}

// The group "from" copied over the group "to".
void copyGroup(EngineContext* workspace, platform::StatusWord& status, const std::string& from, const std::string& to) {
  // The target is deleted and defined again because copyTableEntries appends and needs an empty
  // table. Both tables are looked up only afterwards, when the store has its final shape. Copying
  // a group onto itself would therefore destroy it, so callers must skip that case.
  deleteVariable(variablesOf(workspace), status, to);
  defineVariable(variablesOf(workspace), status, to);
  VariableTable* source = groupTable(workspace, status, from);
  VariableTable* target = groupTable(workspace, status, to);
  if (source && target) copyTableEntries(*variablesOf(workspace), status, *source, *target);
  status.clear();
}

// --- tack line types ----------------------------------------------------------

// What becomes of the lines of each old code 41..79.
struct CodeTables {
  // The arrays are indexed by the old code itself, so the places below 41 stay unused. A bevelCode
  // of -1 marks an ordinary type, since 0 is a valid result for a tack type.
  std::array<int, kLastUserCode + 1> newCode{};
  std::array<int, kLastUserCode + 1> bevelCode{};
  std::array<float, kLastUserCode + 1> gapWidth{};
  CodeTables() { bevelCode.fill(-1); }
};

// Side x 10 + class of a tack line type; width is made positive.
int tackBevelCode(float tackWidth, float& width, float left, float right) {
  const float longer = right >= left ? right : left;
  const float shorter = right >= left ? left : right;
  // Side 0 means the offsets are nearly even, 1 that the left one dominates, 2 the right. With
  // left 2, right 0.5, tack width 4 and width 2, the side is 1 and the angle atan2(1, 2), about
  // 26.6 degrees, gives class 2, so the code is 12.
  int side = static_cast<double>(shorter) > static_cast<double>(longer) * 0.5 ? 0 : (left > right ? 1 : 2);
  if (longer < kPointTolerance) return 0;
  if (width < 0.0f) {
    width = -width;
    // A negative width swaps the sides, 1 for 2 and back. The example above with width -2 gives 22
    // instead of 12.
    if (side != 0) side = 3 - side;
  }
  const float angle = std::atan2((tackWidth - width) * 0.5f, longer);
  return side * 10 + bevelClassOfAngle(angle);
}

// Fills the tables from the user line types; the numbers of the kept
// (ordinary) types in their order. False when there is no tack type.
bool collectTackTypes(EngineContext* workspace, platform::StatusWord& status, int count, CodeTables& codes, std::vector<int>& kept) {
  bool tack = false;
  for (int k = 1; k <= count; ++k) {
    const std::string group = typeGroup(k);
    float code = 0.0f;
    // A type without a code, or with one outside 41..79, is neither kept nor a tack type. If the
    // conversion goes on, its group is overwritten or deleted by the renumbering.
    if (!getNumber(workspace, status, group + "TCODE", code)) continue;
    const int c = static_cast<int>(code);
    if (c < kFirstUserCode || c > kLastUserCode) continue;
    float tackWidth = 0.0f, general = 0.0f, width = 0.0f;
    // The three variables only have to exist; a stored 0 still makes the type a tack type.
    const bool isTack = getNumber(workspace, status, group + "TACKBR", tackWidth) &&
                        getNumber(workspace, status, group + "GENTP", general) && getNumber(workspace, status, group + "WIDTH", width);
    if (!isTack) {
      kept.push_back(k);
      // The type is already in the list, so the first one kept gets 41. If type 2 is a tack type
      // between ordinary types 1 and 3, the lines of type 3 move to 42.
      codes.newCode[static_cast<size_t>(c)] = kFirstUserCode + static_cast<int>(kept.size()) - 1;
      continue;
    }
    tack = true;
    const float left = numberOr(workspace, status, group + "TACKL", 0.0f);
    const float right = numberOr(workspace, status, group + "TACKR", 0.0f);
    codes.bevelCode[static_cast<size_t>(c)] = tackBevelCode(tackWidth, width, left, right);
    codes.gapWidth[static_cast<size_t>(c)] = width;
    // Lines of a tack type take on the code stored in GENTP; the bevel and the width move to their
    // bridge layout.
    codes.newCode[static_cast<size_t>(c)] = static_cast<int>(general);
  }
  return tack;
}

// Kept types move down to numbers 1, 2...; the groups above them go.
void renumberKeptTypes(EngineContext* workspace, platform::StatusWord& status, int count, const std::vector<int>& kept) {
  for (size_t j = 1; j <= kept.size(); ++j) {
    const int k = kept[j - 1];
    // Besides saving work, this protects the group: copyGroup deletes its target first. As the
    // kept numbers ascend, k is never below j. With 1, 3 and 4 kept, 3 goes to 2, then 4 to 3, and
    // the loop below deletes 4.
    if (k == static_cast<int>(j)) continue;
    copyGroup(workspace, status, typeGroup(k), typeGroup(static_cast<int>(j)));
    // The copy brought the old code along, so it is set to match the new number: group 2 gets 42.
    setNumber(workspace, status, typeGroup(static_cast<int>(j)) + "TCODE", static_cast<float>(kFirstUserCode + j - 1));
  }
  for (int k = static_cast<int>(kept.size()) + 1; k <= count; ++k)
    deleteVariable(variablesOf(workspace), status, typeGroup(k));
  setNumber(workspace, status, "TYPES.NTYPE", static_cast<float>(kept.size()));
  status.clear();
}

// Rule thickness of a line in points (255 stands for 1.5).
float rulePoints(const LineItem& line) { return line.pointage == 255 ? 1.5f : static_cast<float>(line.pointage); }

void recodeLines(EngineContext* workspace, const CodeTables& codes) {
  walkSectionTree(workspace->root, [&](const SectionEntry& entry, int) {
    auto* line = asLine(entry.item);
    if (!line || line->typeCode < kFirstUserCode || line->typeCode > kLastUserCode) return;
    // The old code is saved before the item is changed, because the bevel and gap tables are
    // indexed by it as well.
    const size_t old = static_cast<size_t>(line->typeCode);
    line->typeCode = static_cast<std::int16_t>(codes.newCode[old]);
    if (codes.bevelCode[old] < 0) return;
    BridgeLayout layout;
    layout.mode = 1;
    // For these layouts the count field carries side x 10 + class, not a number of bridges.
    layout.bridgeCount = static_cast<std::int16_t>(codes.bevelCode[old]);
    // The rule's thickness is taken off the gap, with 0.1 as the least width. A gap of 3 on a
    // 2-point line gives 3 - 0.7112 = 2.2888; a gap of 0.5 would go below zero and gives 0.1.
    layout.bridgeWidth = std::max(codes.gapWidth[old] - rulePoints(*line) * 0.3556f, 0.1f);
    setLineBridgesPlain(&layout, line);
  });
}

// --- tack settings ------------------------------------------------------------

// 1 for a workspace in millimetres ("UNI$" not starting with "I"), else 25.4.
float unitDivisor(EngineContext* workspace, platform::StatusWord& status) {
  // A missing or empty "UNI$" counts as inches. The defaults are written in millimetres and
  // divided by this result, so 254 becomes 10 in an inch workspace.
  std::string units;
  if (getStringVariableStd(variablesOf(workspace), status, "UNI$", units) == 1 &&
      !units.empty() && units[0] != 'I' && units[0] != 'i')
    return 1.0f;
  return 25.4f;
}

// Width, type and side of a tack group from the old prefix's TWID, BWID,
// ROFF and LOFF.
void writeTack(EngineContext* workspace, platform::StatusWord& status, const std::string& from, const std::string& to, float u) {
  // With none of the old variables set, half the width difference equals the right offset,
  // 0.79375. The angle is then 45 degrees, which stores type 3 and side 0 in either unit.
  const float top = numberOr(workspace, status, from + "TWID", 1.190625f / u);
  const float bottom = numberOr(workspace, status, from + "BWID", 2.778125f / u);
  const float right = numberOr(workspace, status, from + "ROFF", 0.79375f / u);
  const float left = numberOr(workspace, status, from + "LOFF", 0.0f);
  const TackBevel bevel = tackBevelClass(top, bottom, left, right);
  setNumber(workspace, status, to + "TWID", top);
  setNumber(workspace, status, to + "TYPE", static_cast<float>(bevel.bevelClass));
  setNumber(workspace, status, to + "SIDE", static_cast<float>(bevel.sideFlag));
}

// Some of these names, such as the "MSTRP." and "OTHER." ones, are dropped without being carried
// over to a new group.
void deleteOldTackNames(EngineContext* workspace, platform::StatusWord& status) {
  static const char* const kOld[] = {"DIE.TAK.",    "FSTR.TAK.",      "MSTRP.TAK.",    "SEP.DEF.TACK.",
                                     "OTHER.TAK.",  "DIE.TKDIS",      "MSTRP.TKDIS",   "SEP.DEF.TACKOT",
                                     "FSTR.TACK.IND", "FSTR.TACK.OUTD", "FSTR.WOOD.TKDIS"};
  for (const char* name : kOld) deleteVariable(variablesOf(workspace), status, name);
}

}  // namespace

TackBevel tackBevelClass(float a, float b, float left, float right) {
  TackBevel out;
  const float smaller = std::min(left, right);
  const float larger = right > left ? right : left;
  // This flag runs opposite to the side in tackBevelCode: nearly even offsets give 1 here and 0
  // there.
  out.sideFlag = static_cast<double>(smaller) > static_cast<double>(std::max(left, right)) * 0.5 ? 1 : 0;
  // A fresh result is returned so that a flag already set by two tiny equal offsets does not
  // survive.
  if (larger < kPointTolerance) return TackBevel{};
  out.bevelClass = bevelClassOfAngle(std::atan2((b - std::fabs(a)) * 0.5f, larger));
  return out;
}

int applyUserLineTypes(EngineContext* workspace) {
  platform::StatusWord& status = engineStatus().statusCode;
  int count = 0;
  if (!userTypeCount(workspace, status, count)) return 0;
  CodeTables codes;
  std::vector<int> kept;
  // Everything up to here only reads, so leaving with 0 keeps the workspace as it was.
  if (!collectTackTypes(workspace, status, count, codes, kept)) return 0;
  renumberKeptTypes(workspace, status, count, kept);
  recodeLines(workspace, codes);
  // Emptied once the codes have changed, so that no entry made under the old numbering stays;
  // compactUserLineTypes does the same.
  workspace->lineTypes.clear();
  convertTackSettings(workspace);
  return 1;
}

void convertTackSettings(EngineContext* workspace) {
  platform::StatusWord& status = engineStatus().statusCode;
  VariableStore* ws = variablesOf(workspace);
  // The mode is tested first, so mode 4 does not get an empty "TACK." group. Defining the group
  // also serves as the mark that the conversion was done: a second call stops here.
  if (workspace->mode == 4 || defineVariable(ws, status, "TACK.") != 1) {
    status.clear();
    return;
  }
  const float u = unitDivisor(workspace, status);
  for (const char* group : {"TACK.DIE.", "TACK.STRIP.", "TACK.STRIP.INTR.", "TACK.STRIP.AHOLE.", "TACK.STRIP.EXTR.",
                            "TACK.BLK.", "TACK.BLK.INTR.", "TACK.BLK.EXTR."})
    defineVariable(ws, status, group);
  setNumber(workspace, status, "TACK.DIE.TKDIS", numberOr(workspace, status, "DIE.TKDIS", 254.0f / u));
  const float inner = numberOr(workspace, status, "FSTR.TACK.IND", 101.6f / u);
  setNumber(workspace, status, "TACK.STRIP.INTR.TKDIS", inner);
  setNumber(workspace, status, "TACK.STRIP.AHOLE.TKDIS", inner);
  setNumber(workspace, status, "TACK.STRIP.EXTR.TKDIS", numberOr(workspace, status, "FSTR.TACK.OUTD", 254.0f / u));
  setNumber(workspace, status, "TACK.BLK.INTR.TKDIS", 254.0f / u);
  setNumber(workspace, status, "TACK.BLK.EXTR.TKDIS", 254.0f / u);
  writeTack(workspace, status, "DIE.TAK.", "TACK.DIE.", u);
  for (const char* strip : {"TACK.STRIP.INTR.", "TACK.STRIP.EXTR.", "TACK.STRIP.AHOLE."})
    writeTack(workspace, status, "FSTR.TAK.", strip, u);
  // This must follow all the reads above; "FSTR.TAK." alone is read three times, once for each
  // strip group.
  deleteOldTackNames(workspace, status);
  for (const char* blank : {"TACK.BLK.INTR.", "TACK.BLK.EXTR."}) {
    setNumber(workspace, status, std::string(blank) + "TWID", 1.190625f / u);
    setNumber(workspace, status, std::string(blank) + "TYPE", 3.0f);
    setNumber(workspace, status, std::string(blank) + "SIDE", 0.0f);
  }
  status.clear();
}

void compactUserLineTypes(EngineContext* workspace, platform::StatusWord& status) {
  int count = 0;
  if (!userTypeCount(workspace, status, count) || !workspace->root) return;
  // The line and curve items of the sections outside classes 1001..1999.
  std::vector<Item*> users;
  int skipBelow = -1;  // depth of a skipped section while inside it
  walkSectionTree(workspace->root, [&](const SectionEntry& entry, int depth) {
    // The walk gives a section's contents at greater depths right after it. The first entry back
    // at the section's depth or above ends the skipping and is then examined itself, as it may be
    // another section to skip.
    if (skipBelow >= 0) {
      if (depth > skipBelow) return;
      skipBelow = -1;
    }
    if (entry.section) {
      const int sectionClass = entry.section->record->sectionClass;
      if (sectionClass > 1000 && sectionClass < 2000) skipBelow = depth;
      return;
    }
    if ((asLine(entry.item) || asBezier(entry.item)) && entry.item->typeCode >= kFirstUserCode &&
        entry.item->typeCode <= kLastUserCode)
      users.push_back(entry.item);
  });
  std::array<int, kLastUserCode + 1> newCode{};
  // The 1 is only a mark for a code in use; the loop below replaces it with the new code. Codes 42
  // and 45 in use become 41 and 42.
  for (const Item* item : users) newCode[static_cast<size_t>(item->typeCode)] = 1;
  int used = 0;
  bool moved = false;
  for (int code = kFirstUserCode; code <= kLastUserCode; ++code) {
    if (!newCode[static_cast<size_t>(code)]) continue;
    newCode[static_cast<size_t>(code)] = kFirstUserCode + used++;
    moved = moved || newCode[static_cast<size_t>(code)] != code;
  }
  // Unmoved codes alone are not enough to stop: with 41..43 in use and a count of 5, types 4 and 5
  // still have to go.
  if (!moved && used >= count) return;
  // The collected list is used instead of a second walk, so items in skipped sections keep their
  // codes. Each item must be mapped just once, since a new code may also be another item's old
  // one.
  for (Item* item : users) item->typeCode = static_cast<std::int16_t>(newCode[static_cast<size_t>(item->typeCode)]);
  // Group new - 40 receives the old group of the old code. Codes only move
  // down and are taken in ascending order, so a group is copied before a
  // later move writes over it.
  for (int code = kFirstUserCode; code <= kLastUserCode; ++code) {
    const int to = newCode[static_cast<size_t>(code)];
    if (to == 0 || to == code) continue;
    // Here a group's number is taken as its code less 40, without reading TCODE. A move from 45 to
    // 42 copies group 5 over group 2, and the next line corrects the copied code.
    copyGroup(workspace, status, typeGroup(code - 40), typeGroup(to - 40));
    setNumber(workspace, status, typeGroup(to - 40) + "TCODE", static_cast<float>(to));
  }
  for (int k = used + 1; k <= count; ++k)
    deleteVariable(variablesOf(workspace), status, typeGroup(k));
  setNumber(workspace, status, "TYPES.NTYPE", static_cast<float>(used));
  workspace->lineTypes.clear();
  status.clear();
}

void nameUserLineTypes(EngineContext* workspace, bool dropUnused, platform::StatusWord& status) {
  int count = 0;
  if (!userTypeCount(workspace, status, count)) return;
  if (dropUnused && (workspace->mode == 3 || lookupSection(workspace, workspace->root, "L1"))) {
    compactUserLineTypes(workspace, status);
    status.clear();
    // Dropping types lowers "TYPES.NTYPE", so the count is read again before the names are
    // collected.
    if (!userTypeCount(workspace, status, count)) return;
  }
  // Place 0 stays unused so that the index is the type number; the search for taken names starts
  // after it.
  std::vector<std::string> names(static_cast<size_t>(count) + 1);
  for (int k = 1; k <= count; ++k)
    getStringVariableStd(variablesOf(workspace), status, typeGroup(k) + "NAME$",
                         names[static_cast<size_t>(k)]);
  auto taken = [&](const std::string& text) { return std::find(names.begin() + 1, names.end(), text) != names.end(); };
  // Going from the top down lets the last type with a name keep it. Three types named A end as
  // "Copy2 of A", "Copy1 of A" and A.
  for (int b = count; b >= 2; --b) {
    const std::string name = names[static_cast<size_t>(b)];
    // Types without a name are not treated as duplicates of each other.
    if (name.empty()) continue;
    int copy = 1;
    for (int k = b - 1; k >= 1; --k) {
      if (names[static_cast<size_t>(k)] != name) continue;
      std::string renamed;
      // Numbers whose name is already taken are passed over, so an existing "Copy1 of A" makes the
      // next one "Copy2 of A". The list is updated at once so that later searches see the new
      // name.
      do renamed = "Copy" + std::to_string(copy++) + " of " + name;
      while (taken(renamed));
      names[static_cast<size_t>(k)] = renamed;
      setStringVariable(variablesOf(workspace), status, typeGroup(k) + "NAME$", renamed);
    }
  }
  status.clear();
}

}  // namespace engine
