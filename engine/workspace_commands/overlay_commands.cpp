/*
 * Carries out two commands on a sheet layout: MOVEOVER moves the command's items into another
 * overlay section, and OVERLAYRD keeps a record variable that lists the overlays.
 * moveOverlayCommand checks the options and picks one of four moves, which share collectParamItems
 * to take the items out and mark them. overlayRecordCommand either writes the record afresh from
 * buildOverlayChoices or, when its UPDATE member is 1, works out references and a box for the
 * entries that are on. Failures are reported through the engine's status word, which is cleared
 * where a missing section is acceptable.
 */
#include "engine/workspace_commands/overlay_commands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/item_commands/item_collection.h"
#include "engine/kernel/fill_clip.h"
#include "engine/layers/layer_table.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "engine/variables/variable_table.h"
#include "engine/workspace_commands/overlay_choices.h"
#include "platform/strings.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/workspace/workspace_load.h"
#include "pal/file_api.h"
#include "pal/win_error.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kOptionOneup = 183;
constexpr int kOptionPosition = 205;
constexpr int kOptionType = 278;
constexpr size_t kPositionLength = 131;
constexpr const char* kOneupTemplate = "NEWDESDOC.XRQ";

// What a target path gives the moved lines; pointage -1 leaves it.
struct TargetRule {
  const char* word;
  int16_t type;
  int16_t pointage;
};
// The first word found in the path wins, so "STRIP" has to stand after the two longer words that
// contain it. ":FSTRIP:GEOM" then gets type 95 instead of 93.
constexpr TargetRule kTargetRules[] = {
    {"DIE:FIXED", 12, 2}, {"DIE:HAN", 12, 2},     {"DIE:BAL", 1, 2},    {"FSTRIP:GEOM", 95, 2},
    {"MSTRIP:GEOM", 92, 2}, {"STRIP", 93, -1}, {"DIE:RHOLE", 12, 2},
};

std::string upper(std::string text) {
  // std::toupper is not defined for negative values other than EOF, so a char has to be cast to
  // unsigned first.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// What the moved lines get.
struct LineMarks {
  bool setType = false;
  bool setPointage = false;
  int16_t type = 0;
  int16_t pointage = 0;
};

// The command's items, taken out of their places (lines, arcs and Beziers
// marked), the section wrappers dropped; null when there are none.
ItemListPtr collectParamItems(EngineGlobals& g, const LineMarks& marks, bool keepOthers = true) {
  std::vector<ItemListSelection> lists;
  findItemLists(g, false, kCollectFiltered, identityTransform(), lists);
  // A pending status also gives null, so callers test the status as well to tell a failure from an
  // empty selection.
  if (!g.statusCode.isBlank()) return nullptr;
  ItemListPtr collected;
  for (ItemListSelection& selection : lists) {
    Item* item = selection.copies.release();
    while (item) {
      // The link is read and cut first, so that freeing or appending concerns this one item and
      // not the rest of the list.
      Item* next = item->next;
      item->next = nullptr;
      const bool line = item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
      // With keepOthers false, whatever is not a line or Bezier is freed as well, not put back.
      if (item->kind == ItemKind::End || item->kind == ItemKind::Section || (!keepOthers && !line)) {
        freeItem(&item);
      } else {
        if (LineItem* line = asLine(item)) {
          if (marks.setType) line->typeCode = marks.type;
          if (marks.setPointage) line->pointage = marks.pointage;
        } else if (BezierItem* curve = asBezier(item)) {
          if (marks.setType) curve->typeCode = marks.type;
          if (marks.setPointage) curve->pointage = marks.pointage;
        }
        appendItem(collected.head(), item);
      }
      item = next;
    }
  }
  return collected;
}

// A plain file name: no folder, no drive, not "." or "..".
bool plainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Checked because the name becomes the path of a new file; the colon test rejects drives and
  // section paths such as ":N1" alike.
  return name.find_first_of("/\\:") == std::string::npos;
}

// The items go to the end of the target, which is numbered again; undo
// sees the target before and after. False (the items freed, the target as
// it was) without room.
bool appendRenumbered(EngineContext* workspace, ItemListPtr items, ItemTreeNode* target) {
  // Read before the renumbering can change it. A target without numbered items has no earlier
  // state to record.
  const int16_t before = lastItemNumber(target);
  if (workspace->undo.recording != 0 && before > 0) recordUndoItemOf(workspace, target, 1, before, true, true);
  // Ownership leaves the smart pointer because renumberSectionItems takes the list by address; on
  // failure, what is left in it goes back into an ItemListPtr, which frees it on leaving the
  // block.
  Item* list = items.release();
  if (!renumberSectionItems(workspace, &list, target)) {
    ItemListPtr kept(list);
    return false;
  }
  if (workspace->undo.recording != 0)
    recordUndoItemOf(workspace, target, 1, lastItemNumber(target), false, false);
  return true;
}

// POSition "SINGLE KNIFE": the lines, arcs and Beziers of the list go into
// the knife section of the one-up whose box holds theirs, else of the one
// whose box centre lies nearest to theirs.
void moveToSingleKnife(EngineGlobals& g, EngineContext* workspace) {
  LineMarks marks;
  marks.setType = true;
  marks.type = 1;
  ItemListPtr items = collectParamItems(g, marks, false);
  if (!g.statusCode.isBlank() || !items) return;
  BoundingBox box;
  for (const Item* item = items.get(); item; item = item->next) {
    BoundingBox own;
    itemBox(item, &own);
    unionBox(own, &box);
  }
  const Point2D centre{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  ItemTreeNode* chosen = nullptr;
  int chosenNumber = 1;
  float nearest = 1e11f;
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  // A layout without ":L1" is acceptable here; the knife path is made further down.
  g.statusCode.clear();
  // The one-up "N<n>" of the layer itself (not entered: its box is the
  // placed design's).
  const auto oneupNamed = [layer](int n) {
    ItemTreeNode* found = nullptr;
    const std::string name = "N" + std::to_string(n);
    forEachSectionEntry(layer, [&](ItemTreeNode* entry) {
      std::string own(entry->record->name.data(), entry->record->name.size());
      // Record names can end in padding blanks. For an all-blank name the search gives npos, and
      // npos + 1 wraps to 0, so the whole text is erased.
      own.erase(own.find_last_not_of(' ') + 1);
      if (own != name) return true;
      found = entry;
      return false;
    });
    return found;
  };
  // Tries N1, N2 and so on and ends at the first number that is missing, so a one-up behind a gap
  // is not considered.
  for (int n = 1; layer; ++n) {
    ItemTreeNode* oneup = oneupNamed(n);
    if (!oneup) break;
    const BoundingBox& own = oneup->box;
    // The first one-up that holds the whole box ends the search, whatever distances were found
    // before.
    if (own.xmin <= box.xmin && own.xmax >= box.xmax && own.ymin <= box.ymin && own.ymax >= box.ymax) {
      chosen = oneup;
      chosenNumber = n;
      break;
    }
    const float distance = length(Point2D{(own.xmin + own.xmax) / 2, (own.ymin + own.ymax) / 2} - centre);
    // The comparison is strict, so of two one-ups equally near the lower number is kept.
    if (distance < nearest) {
      nearest = distance;
      chosen = oneup;
      chosenNumber = n;
    }
  }
  // The knife section is numbered one behind its one-up: N2 with first number 200 gives KNIFE2 the
  // number 201. With no one-up at all it is KNIFE1 at 101.
  const int16_t knifeNumber = static_cast<int16_t>((chosen ? chosen->firstNumber : 100) + 1);
  ItemTreeNode* knife = ensureSectionPathNode(workspace, workspace->root,
                                              ":L1:KNIFE" + std::to_string(chosenNumber), true, knifeNumber, 0);
  g.statusCode.clear();
  if (knife) (void)appendRenumbered(workspace, std::move(items), knife);
}

// "LAY.N1UPS" one more, and its file group "LAY.FIL<n>." for the new one-up.
void registerOneup(EngineContext* workspace, double area, const std::string& fileName) {
  VariableWorkspace* store = &workspace->variables.store;
  platform::StatusWord& status = engineGlobals().statusCode;
  defineVariable(store, status, "LAY.");
  float count = 0.0f;
  // The count is read with a status of its own, because for the first one-up the variable may not
  // exist; the count then stays 0 and the new group is "LAY.FIL1.".
  platform::StatusWord quiet;
  (void)getNumberVariable(store, quiet, "LAY.N1UPS", count);
  const int n = static_cast<int>(count) + 1;
  setNumberVariable(store, status, "LAY.N1UPS", static_cast<float>(n));
  const std::string group = "LAY.FIL" + std::to_string(n) + ".";
  defineVariable(store, status, group);
  defineVariable(store, status, group + "AREA.");
  const float scale = workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
  // An area scales with the square of the unit factor: at 25.4, an area of 645.16 is stored as 1.
  setNumberVariable(store, status, group + "AREA", static_cast<float>(area / (double(scale) * scale)));
  setNumberVariable(store, status, group + "FLIP", 0.0f);
  setStringVariable(store, status, group + "NAME$", fileName);
  const float counts[] = {1.0f, 0.0f, 0.0f};
  for (int k = 1; k <= 3; ++k) {
    setNumberVariable(store, status, group + "NG" + std::to_string(k), counts[k - 1]);
    setNumberVariable(store, status, group + "NS" + std::to_string(k), counts[k - 1]);
  }
  setStringVariable(store, status, group + "ONAME$", fileName);
  setNumberVariable(store, status, group + "ORD", 0.0f);
  setNumberVariable(store, status, group + "YLD", 0.0f);
  std::error_code error;
  if (std::filesystem::exists(fileName, error))
    setStringVariable(store, status, group + "TIME$", std::to_string(static_cast<long long>(std::time(nullptr))));
}

// ONEUP alone: a new design file from the template, holding the items in
// its main design, placed on the sheet as the next one-up "N<n>" of ":L1".
void createOneupDesign(EngineGlobals& g, EngineContext* workspace, const std::string& fileName,
                       const std::string& templatePath, const LineMarks& marks) {
  // Never over a file: the copy fails when one has come in the meantime.
  if (!pal::CopyFile(templatePath, fileName, pal::TRUE))
    return (void)g.statusCode.set(pal::GetLastError() == pal::ERROR_FILE_EXISTS ? status::UFAEXT : status::UFWOPN);
  EngineContext* oneup = openRelatedWorkspace(workspace, fileName, false);
  if (!oneup || !oneup->root) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UIFWSP);
    return;
  }
  // An empty selection is no failure here: the one-up is still made and registered, with area 0.
  ItemListPtr items = collectParamItems(g, marks);
  if (!g.statusCode.isBlank()) return;
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  g.statusCode.clear();
  int16_t number = 100;
  if (!layer) {
    // The layer goes 100 behind the root's last number, which leaves 99 numbers free between them;
    // its first one-up keeps the number 100.
    const int16_t at = static_cast<int16_t>(lastItemNumber(workspace->root) + 100);
    layer = defineSection(newNamedSectionNode("L1"), "L1", at, workspace->root);
    if (!layer) return;
    if (workspace->undo.recording != 0) recordUndoItemOf(workspace, workspace->root, at, at, false, false);
  } else {
    number = static_cast<int16_t>(lastItemNumber(layer) + 100);
  }
  // Integer division absorbs the numbers taken by knife sections: behind N1 at 100 and KNIFE1 at
  // 101 the next entry gets 201, which still gives N2.
  const std::string name = "N" + std::to_string(number / 100);
  ItemTreeNode* node = defineSection(newNamedSectionNode(name.c_str()), name.c_str(), number, layer);
  if (!node) return;
  // Placed with the identity transform, so sheet and one-up coordinates agree and the items can go
  // in as they are, unlike in moveIntoOneup.
  attachExternalWorkspace(workspace, node, fileName.c_str(), identityTransform());
  if (workspace->undo.recording != 0) recordUndoItemOf(workspace, layer, number, number, false, false);
  double area = 0.0;
  if (items) {
    // Measured while the list is still held here. The sign is dropped on registering.
    area = itemListSignedArea(items.get());
    ItemTreeNode* target = ensureSectionPathNode(oneup, oneup->root, ":S:U:U1", false, 0, 0);
    g.statusCode.clear();
    if (target) {
      Item* list = items.release();
      if (!renumberSectionItems(oneup, &list, target)) ItemListPtr kept(list);
    }
  }
  // Done after the items have gone in, so the layer is refreshed with the filled design.
  refreshExternalSections(layer);
  registerOneup(workspace, std::fabs(area), fileName);
}

// ONEUP with POSition: the one-up the ONEUP path names below ":L1" (through
// exactly one external section) takes the items, brought into its own
// coordinates, into the section of the POSition path inside it. A path that
// does not lead to a placed design changes nothing.
void moveIntoOneup(EngineGlobals& g, EngineContext* workspace, const std::string& oneupPath,
                   const std::string& position, const LineMarks& marks) {
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  // The one-up is accepted with or without its leading colon: "N2" and ":N2" both give ":L1:N2".
  const std::string path = ":L1:" + (oneupPath.empty() || oneupPath[0] != ':' ? oneupPath : oneupPath.substr(1));
  SectionCursor cursor;
  platform::StatusWord quiet;
  resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), root, &cursor, &quiet);
  // Checked before the items are collected, so a path that leads nowhere leaves them where they
  // are.
  if (!quiet.isBlank() || !cursor.section || cursor.depth != 1) return;
  // With a depth of exactly 1, stack[0] is the one external node passed through, the placed one-up
  // itself.
  const ItemTreeNode* placed = cursor.stack[0];
  if (!placed || !placed->record || !placed->record->ref || !placed->record->ref->workspace) return;
  EngineContext* design = placed->record->ref->workspace;
  if (!design->root) return;
  ItemListPtr items = collectParamItems(g, marks);
  if (!g.statusCode.isBlank() || !items) return;
  // The items still carry sheet coordinates and must be converted before they join the design, or
  // the one-up's placement would displace them on the sheet.
  for (Item* item = items.get(); item; item = item->next) bringIntoSection(cursor, item);
  ItemTreeNode* target = ensureSectionPathNode(design, design->root, position, false, 0, 0);
  g.statusCode.clear();
  // Numbering and undo go by the design's own workspace here, not the layout's.
  if (target) (void)appendRenumbered(design, std::move(items), target);
  if (ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1")) refreshExternalSections(layer);
  g.statusCode.clear();
}

// Without ONEUP the target alone decides the lines' type and pointage.
void moveToPosition(EngineGlobals& g, EngineContext* workspace, const std::string& path) {
  LineMarks marks;
  for (const TargetRule& rule : kTargetRules) {
    // The caller passes the path in upper case, which the rule words need. A path without a rule,
    // such as ":DIE:GEOM", leaves type and pointage as they are.
    if (path.find(rule.word) == std::string::npos) continue;
    marks.setType = true;
    marks.type = rule.type;
    marks.setPointage = rule.pointage >= 0;
    marks.pointage = rule.pointage;
    break;
  }
  ItemListPtr items = collectParamItems(g, marks);
  if (!g.statusCode.isBlank() || !items) return;
  // Asked for only once there are items, so that an empty selection does not leave a new empty
  // section behind.
  ItemTreeNode* target = ensureSectionPathNode(workspace, workspace->root, path, false, 0, 0);
  if (!target) return;
  (void)appendRenumbered(workspace, std::move(items), target);
}

// --- the overlay record -------------------------------------------------------

// Members of the overlay record, named by the record's text ("OV." and so on).
struct OverlayRecord {
  VariableWorkspace* variables;
  std::string base;  // the record's printed name, ending in "."
};

// False while a status stands after the parse, whether the parse set it or it was left from
// before; the setters below then write nothing.
bool memberName(const std::string& text, VariableName& out) {
  platform::StatusWord& status = engineStatus().statusCode;
  out = VariableName{};
  parseVariableName(status, text, 1, static_cast<int>(text.size()), out);
  return status.isBlank();
}

void setMemberNumber(OverlayRecord& record, const std::string& member, float value) {
  VariableName name;
  if (memberName(record.base + member, name))
    setNumberVariablePath(record.variables, engineStatus().statusCode, name, 1, value);
}

void setMemberText(OverlayRecord& record, const std::string& member, const std::string& text) {
  VariableName name;
  if (memberName(record.base + member, name))
    setStringVariablePath(record.variables, engineStatus().statusCode, name, 1, text.data(),
                          static_cast<int>(text.size()));
}

float memberNumber(OverlayRecord& record, const std::string& member) {
  VariableName name;
  float value = 0.0f;
  // The status is put back afterwards, so a missing member simply reads as 0 and an absent UPDATE,
  // for instance, means a fresh build.
  const platform::StatusWord before = engineStatus().statusCode;
  if (memberName(record.base + member, name))
    getNumberVariableDirect(record.variables, engineStatus().statusCode, name, value);
  engineStatus().statusCode = before;
  return value;
}

// As with memberNumber, a missing member raises no status; it gives an empty text.
std::string memberText(OverlayRecord& record, const std::string& member, size_t limit) {
  VariableName name;
  std::string text;
  const platform::StatusWord before = engineStatus().statusCode;
  if (memberName(record.base + member, name))
    getStringVariablePathStd(record.variables, engineStatus().statusCode, name, text);
  engineStatus().statusCode = before;
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The member group "O<i>." of the record with its "NAME$"; the group's text.
std::string defineOverlayGroup(OverlayRecord& record, int i, const std::string& displayName) {
  const std::string group = "O" + std::to_string(i) + ".";
  VariableName name;
  // The group is created before its member is set. With the base "OV." and i = 3 the display name
  // lands in "OV.O3.NAME$".
  if (memberName(record.base + group, name)) createVariablePath(record.variables, engineStatus().statusCode, name);
  setMemberText(record, group + "NAME$", displayName);
  return group;
}

// The sections of an entry that is on, from the root: a layout entry's own
// path; the knife sections for the single knife; for a one-up, its layer in
// every one-up of ":L1" that shows the file.
struct EntrySection {
  std::string path;
  SectionCursor cursor;
};
void entrySections(EngineContext* workspace, const std::string& oneup, const std::string& section,
                   std::vector<EntrySection>& out) {
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  platform::StatusWord quiet;
  const auto add = [&](const std::string& path) {
    SectionCursor cursor;
    resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), root, &cursor, &quiet);
    if (quiet.isBlank() && cursor.section) out.push_back({path, cursor});
    // Cleared each time, or one path that fails would make the next ones look failed too.
    quiet.clear();
  };
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  engineStatus().statusCode.clear();
  if (!oneup.empty()) {
    if (!layer) return;
    forEachSectionEntry(layer, [&](ItemTreeNode* entry) {
      // An entry counts when it is a placed design whose file title matches without regard to
      // case. A file placed as N1 and N3 gives ":L1:N1:S" and ":L1:N3:S" for its main design.
      if (entry->kind != kExternalNode || !entry->record || !entry->record->ref) return;
      const EngineContext* placed = entry->record->ref->workspace;
      if (!placed || platform::compareNoCase(placed->fileTitle.c_str(), oneup.c_str()) != 0) return;
      std::string own(entry->record->name.data(), entry->record->name.size());
      own.erase(own.find_last_not_of(' ') + 1);
      add(":L1:" + own + ":" + section);
    });
    return;
  }
  if (section == "SINGLE KNIFE") {
    if (!layer) return;
    const int first = entryNumberAtOrAfter(layer, 1);
    const int last = lastEntryNumber(layer);
    // The test on first also guards the division. With first 100 and last 201 it tries KNIFE1 and
    // KNIFE2, and add drops a name that does not exist.
    for (int n = 1; first > 0 && n <= last / first; ++n) add(":L1:KNIFE" + std::to_string(n));
    return;
  }
  add(section);
}

// The update pass: the item references of the entries that are on and
// the box of their items, in workspace units.
void updateOverlayRecord(EngineContext* workspace, OverlayRecord& record) {
  const int count = static_cast<int>(memberNumber(record, "NOVER"));
  std::vector<EntrySection> sections;
  for (int i = 1; i <= count; ++i) {
    const std::string group = "O" + std::to_string(i) + ".";
    if (memberNumber(record, group + "ON") != 1.0f) continue;
    entrySections(workspace, memberText(record, group + "ONEUP$", 259), memberText(record, group + "SEC$", 131),
                  sections);
  }
  // Each section whole, by the path it was found by.
  std::string references;
  BoundingBox box;
  for (const EntrySection& entry : sections) {
    // Two entries give a text such as "(:DIE:FIXED,..) (:L1O1,..)".
    const std::string one = (references.empty() ? "(" : " (") + entry.path + ",..)";
    // A reference that would not fit the variable's text is left out whole. Its box still counts
    // below, and a shorter one later may still fit.
    if (references.size() + one.size() < size_t(kVariableTextBuffer)) references += one;
    BoundingBox placed;
    // The section's box is in its own coordinates, and the cursor's transform brings it to the
    // root's. The void test is made on the untransformed box.
    transformBox(entry.cursor.transform, entry.cursor.section->box, &placed);
    if (!boxIsVoid(entry.cursor.section->box)) unionBox(placed, &box);
  }
  setMemberText(record, "IREFS$", references);
  const float scale = workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
  // With no items to measure, fixed limits of plus and minus 1e10 stand in, so the four members
  // get definite numbers.
  if (boxIsVoid(box)) box = BoundingBox{1e10f, -1e10f, 1e10f, -1e10f};
  setMemberNumber(record, "MINX", box.xmin / scale);
  setMemberNumber(record, "MINY", box.ymin / scale);
  setMemberNumber(record, "MAXX", box.xmax / scale);
  setMemberNumber(record, "MAXY", box.ymax / scale);
}

}  // namespace

void overlayRecordCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  VariableName name;
  StatementNames& names = g.interpreter.names;
  if (names.nameSlotCount > 0) {
    // A name the interpreter has already parsed takes precedence over the argument text; the slots
    // are emptied so that it is not used again.
    name = names.nameSlots[static_cast<size_t>(names.nameSlotCount - 1)];
    names.nameSlotCount = 0;
  } else {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    if (slot.textCount < 1) return (void)g.statusCode.set(status::NOCREC);
    const std::string_view text = textAt(g, slot.firstText);
    parseVariableName(engineStatus().statusCode, text, 1, static_cast<int>(text.size()), name);
    if (!g.statusCode.isBlank()) return;
  }
  if (name.kind != kGroupVariable) return (void)g.statusCode.set(status::NOCREC);
  OverlayRecord record{&workspace->variables.store, variableNameText(name)};
  if (memberNumber(record, "UPDATE") == 1.0f) return updateOverlayRecord(workspace, record);
  // Built before the old record is removed, with its status put aside, so that one unreadable
  // one-up does not stop the groups from being written.
  const std::vector<OverlayChoice> choices = buildOverlayChoices(workspace);
  const platform::StatusWord pending = g.statusCode;  // a one-up that could not be read
  g.statusCode.clear();
  removeVariablePath(record.variables, g.statusCode, name);
  // Removing a record that does not exist yet is no failure.
  g.statusCode.clear();
  createVariablePath(record.variables, g.statusCode, name);
  if (!g.statusCode.isBlank()) return;
  // Stays 0 until the groups are complete, so that a build cut short reads as a list without
  // entries.
  setMemberNumber(record, "NOVER", 0.0f);
  int i = 0;
  for (const OverlayChoice& choice : choices) {
    if (!g.statusCode.isBlank()) break;
    const std::string group = defineOverlayGroup(record, ++i, choice.name);
    setMemberText(record, group + "SEC$", choice.section);
    setMemberText(record, group + "ONEUP$", choice.oneup);
    setMemberNumber(record, group + "ON", choice.on ? 1.0f : 0.0f);
  }
  // The status put aside comes back once the groups are written. NOVER then stays 0, and the
  // update pass finds no entries to go through.
  if (!pending.isBlank() && g.statusCode.isBlank()) g.statusCode = pending;
  if (g.statusCode.isBlank()) setMemberNumber(record, "NOVER", static_cast<float>(i));
}

void moveOverlayCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  LineMarks marks;  // for the one-up's items
  if (optionPresent(g, kOptionType)) {
    if (!getCountParam(g, kOptionType, marks.type)) return;
    marks.setType = true;
  }
  if (optionPresent(g, kOptionPointage)) {
    if (!getPointageParam(g, marks.pointage)) return;
    marks.setPointage = true;
  }
  const bool oneup = optionPresent(g, kOptionOneup);
  const bool position = optionPresent(g, kOptionPosition);
  if (!oneup && !position) return (void)g.statusCode.set(status::UIDMIS);
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  std::string path;
  if (position) {
    textParamToString(g, kOptionPosition, path);
    // Cut to the length limit and put in upper case for the comparisons with "SINGLE KNIFE" and
    // the rule words.
    path = upper(path.substr(0, kPositionLength));
  }
  if (!oneup) {
    if (path == "SINGLE KNIFE") return moveToSingleKnife(g, workspace);
    return moveToPosition(g, workspace, path);
  }
  std::string name;
  textParamToString(g, kOptionOneup, name);
  name = upper(name);
  // With POSition the name is a section path, so it is passed on before the file name test, which
  // would reject its colons.
  if (position) return moveIntoOneup(g, workspace, name, path, marks);
  if (!plainFileName(name)) return (void)g.statusCode.set(status::UFANAM);
  std::string found;
  std::error_code error;
  // The name must be free both along the search path and as given.
  if (platform::findFileAlongSearchPath(name, platform::kSearchWorkspace, found) ||
      std::filesystem::exists(name, error))
    return (void)g.statusCode.set(status::UFAEXT);
  if (!platform::findFileAlongSearchPath(kOneupTemplate, platform::kSearchWorkspace, found))
    return (void)g.statusCode.set(status::UFANEX);
  createOneupDesign(g, workspace, name, found, marks);
}

void addOverlayCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("MOVEOVER")), &moveOverlayCommand);
  table.set(handlerSlot(commandCodeOf("OVERLAYRD")), &overlayRecordCommand);
}

}  // namespace engine
