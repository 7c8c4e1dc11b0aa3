/*
 * Carries out the commands that set the grain direction and side of a design and that copy,
 * delete, size and transform its numbered parts. Values are read from the parsed command in the
 * engine globals, checked, and applied to the "P<n>" sections of the layers and to variables such
 * as "STDR.P3.DEL". The status code in the globals is shared by the commands and helpers: a
 * refusal is reported there, while lookups that may miss clear it, so the order of reads and
 * checks matters. With undo recording on, the old state of a section or variable is kept before it
 * changes. Changes to part geometry are followed by refreshPartBoxes.
 */
#include "engine/workspace_commands/part_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/scene_operations.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/drawing/line_types.h"
#include "engine/expressions/option_values.h"
#include "engine/files/type_merge.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/transform.h"
#include "engine/item_commands/selection_driver.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/nest_records.h"
#include "engine/layouts/sheet_edges.h"
#include "engine/layouts/size_records.h"
#include "engine/parser/keywords.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// The number found for the spelling is tested before optionPresent sees it, so an unknown spelling
// reads as an option that was not given.
bool hasOption(const EngineGlobals& g, const char* spelling) {
  const int option = optionKeywordNumber(spelling);
  return option >= 0 && option != kNoOption && optionPresent(g, option);
}

// An absent leading argument counts as 0 values, so callers can compare the count without first
// asking whether the argument is there.
int leadingCount(const EngineGlobals& g) {
  return optionPresent(g, kLeadingArgument) ? parameterSlot(g, kLeadingArgument).numberCount : 0;
}

// k counts from 0 and is not checked here; compare it with leadingCount first, or the number read
// belongs to another parameter.
float leadingNumber(const EngineGlobals& g, int k) {
  return numberAt(g, parameterSlot(g, kLeadingArgument).firstNumber + k);
}

// Builds the full name of a part's member: part 3 with "GRAIN" gives "STDR.P3.GRAIN".
std::string partVariable(int part, const char* member) {
  return "STDR.P" + std::to_string(part) + "." + member;
}

// Writes a number, defining the groups of a part variable when the store
// refuses for want of them.
bool writeNumber(EngineContext* workspace, const std::string& name, float value) {
  // A first refusal is taken to mean that the groups are not there yet. For "STDR.P3.DEL" the
  // groups "STDR." and "STDR.P3." are defined, outer one first, and the write is tried once more.
  // A name without a dot, such as "SIDE", has no group to define and fails with a blank status, so
  // a caller that must report the failure sets its own.
  if (setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1) return true;
  engineGlobals().statusCode.clear();
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  defineVariable(storeOf(workspace), engineStatus().statusCode, "STDR.");
  defineVariable(storeOf(workspace), engineStatus().statusCode, name.substr(0, dot + 1));
  engineGlobals().statusCode.clear();
  return setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
}

// A missing variable is an ordinary answer here, so the status is cleared whether or not it was
// found. That also wipes a status left by an earlier step; test it before calling this.
bool readNumber(EngineContext* workspace, const std::string& name, float& value) {
  const bool found = getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value) == 1;
  engineGlobals().statusCode.clear();
  return found;
}

// The line-type codes of lines and curves outside the active parts (walking
// down from the node; part: the "P<n>" section the node lies in, 0 none).
void collectCodesOutsideActiveParts(EngineContext* workspace, const ItemTreeNode* node, int part,
                                    std::set<int>& outside) {
  // Another design placed here is not entered, so its lines do not count as users of a type.
  if (!node || node->kind == kExternalNode) return;
  if (node->record) {
    const std::string_view name(node->record->name.data(), node->record->name.size());
    int n = 0;
    size_t k = 1;
    // Reads the digits after the "P". Capping at one above the highest part number keeps a long
    // row of digits from overflowing while still giving a number no part has.
    for (; name.size() > 1 && name[0] == 'P' && k < name.size() && name[k] >= '0' && name[k] <= '9'; ++k)
      n = std::min(n * 10 + (name[k] - '0'), kMaxPartNumber + 1);
    // The whole name must be "P" and digits, with blanks allowed behind: "P12" gives part 12,
    // "P12A" and "P" leave the part of the enclosing section in force.
    if (k > 1 && (k == name.size() || name[k] == ' ')) part = n;
  }
  forEachEntry(node, [&](const SectionEntry& entry) {
    const Item* item = entry.item;
    if (!item) {
      // The part is handed down by value, so sections nested in "P12" count as part 12 until one
      // of them has a part name of its own, and sibling sections are not affected.
      collectCodesOutsideActiveParts(workspace, entry.section, part, outside);
    } else if ((item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) &&
               (part == 0 || !partInActiveSet(workspace, part))) {
      // Line and curve codes are collected when they lie in no part (0) or in a part that is not
      // active; the set drops repeats.
      outside.insert(item->typeCode);
    }
  });
}

}  // namespace

// Negates the width of each bevel type, so 2.5 becomes -2.5 and a second call turns it back. The
// types are the groups "TYPES.TP1." to "TYPES.TP<n>.", with n from "TYPES.NTYPE"; without that
// variable nothing is done. halfNotched also takes in the types that have "HNOTCH" defined.
void flipSideBevelTypes(EngineContext* workspace, bool halfNotched) {
  if (!workspace) return;
  EngineGlobals& g = engineGlobals();
  const platform::StatusWord kept = g.statusCode;
  float countValue = 0.0f;
  if (!readNumber(workspace, "TYPES.NTYPE", countValue)) return;
  // With a part filter only the types that no line outside its parts uses.
  std::set<int> outside;
  const bool filtered = workspace->activeParts.has_value();
  // Collected once before the loop, because it walks the whole section tree.
  if (filtered) collectCodesOutsideActiveParts(workspace, workspace->root, 0, outside);
  // Adding one half before rounding down gives the nearest whole number, so a count stored as
  // 2.9999 still means 3 types.
  const int count = static_cast<int>(std::floor(countValue + 0.5f));
  bool changed = false;
  for (int k = 1; k <= count; ++k) {
    const std::string group = "TYPES.TP" + std::to_string(k) + ".";
    float value = 0.0f;
    const bool bevel =
        (readNumber(workspace, group + "GENTP", value) && std::floor(value + 0.5f) == 13.0f) ||
        isVariableDefined(storeOf(workspace), engineStatus().statusCode, group + "SIDBEV") ||
        (halfNotched && isVariableDefined(storeOf(workspace), engineStatus().statusCode, group + "HNOTCH"));
    // The tests for optional members may leave a status, which must not be taken for a failure of
    // the steps below.
    g.statusCode.clear();
    if (!bevel) continue;
    // A type is shared by every line with its code, so turning it for the active parts would also
    // turn it for other lines that use it. Such a type is left alone, as is one whose code cannot
    // be read.
    if (filtered) {
      float code = 0.0f;
      if (!readNumber(workspace, group + "TCODE", code) || outside.count(static_cast<int>(std::floor(code + 0.5f))))
        continue;
    }
    float width = 0.0f;
    if (!readNumber(workspace, group + "WIDTH", width)) continue;
    setVariableWithUndo(workspace, group + "WIDTH", -width);
    changed = true;
  }
  // The lookups above have cleared or changed the status, so the one found on entry is put back.
  // The type tables are then reloaded once for all changed widths.
  g.statusCode = kept;
  if (changed) reloadTypeTables(workspace);
}

// Does nothing while undo is not recording. A name that cannot be parsed is not saved and not
// reported, as the status is cleared at the end; a caller must look at an earlier status before
// this call.
void saveVariableForUndo(EngineContext* workspace, std::string_view name) {
  if (!workspace || workspace->undo.recording == 0) return;
  EngineGlobals& g = engineGlobals();
  VariableName parsed;
  parseVariableName(engineStatus().statusCode, name, 1, static_cast<int>(name.size()), parsed);
  if (g.statusCode.isBlank()) saveUndoVariableOf(workspace, parsed);
  g.statusCode.clear();
}

// The old value has to be saved before the write, otherwise undo would restore the new one. The
// result tells only whether the write succeeded.
bool setVariableWithUndo(EngineContext* workspace, std::string_view name, float value) {
  saveVariableForUndo(workspace, name);
  return writeNumber(workspace, std::string(name), value);
}

// The first value is the direction, the optional second one the part. Without a part, or in a
// design that has none, the design's own "GRAIN" is set; otherwise the part's variable.
void grainCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const int given = leadingCount(g);
  if (given < 1) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  const int16_t first = parameterSlot(g, kLeadingArgument).firstNumber;
  int16_t direction = 0;
  if (!numberToCount(g, first, direction)) return;
  int current = 0;
  const int parts = readPartCount(workspace, current);
  int16_t part = 0;
  // The second value is read only when the design has parts; without them part stays 0 and the
  // design value is the target.
  if (given >= 2 && parts > 0 && !numberToCount(g, int16_t(first + 1), part)) return;

  float designValue = 0.0f;
  const int designGrain =
      getNumberVariable(storeOf(workspace), engineStatus().statusCode, "GRAIN", designValue)
          ? static_cast<int>(designValue)
          : 0;
  g.statusCode.clear();
  std::string target = "GRAIN";
  // Parts without a value of their own get the old design value before that changes, so they keep
  // their present grain. With design grain 1 and only part 2 set, a new design value of 2 writes 1
  // to parts 1 and 3 and leaves part 2 as it is.
  if (parts > 0 && part == 0) {
    if (designGrain > 0)
      for (int p = 1; p <= parts; ++p) {
        const std::string name = partVariable(p, "GRAIN");
        if (!isVariableDefined(storeOf(workspace), engineStatus().statusCode, name))
          writeNumber(workspace, name, float(designGrain));
        g.statusCode.clear();
      }
  } else if (parts > 0) {
    // A part without its own grain first gets the design's value, so that the save for undo finds
    // an old value to put back.
    target = partVariable(part, "GRAIN");
    if (!isVariableDefined(storeOf(workspace), engineStatus().statusCode, target))
      writeNumber(workspace, target, float(designGrain));
    g.statusCode.clear();
  }
  if (!setVariableWithUndo(workspace, target, float(direction))) {
    // writeNumber can fail with a blank status, so a reason is supplied here; one that is already
    // set is kept.
    if (g.statusCode.isBlank()) g.statusCode.set(status::UIVUND);
    return;
  }
  if (hasOption(g, "ROTate")) {
    runSelectionCommand(workspace, call.view, call.command, part);
    refreshPartBoxes(workspace, nullptr, 1);
  }
}

// Sets "SIDE" from the first value and the die side of a board from the second, the board being
// named by DN, or 0. NEGate first runs the command on the selection and later turns the bevel
// types. A change of side with one value also carries over to the layout or to the die sides of
// the parts, depending on the workspace mode.
void sideCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const bool negate = hasOption(g, "NEGate");
  const int own = leadingCount(g);
  int current = 0;
  const int parts = readPartCount(workspace, current);
  int board = 0;
  if (hasOption(g, "DN") && parts > 0) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("DN"));
    const float value = numberAt(g, slot.firstNumber);
    if (value > 0.0f) board = static_cast<int>(std::lround(value));
  }
  const std::string boardName = dieSideVariable(board);

  // The selection is handled before the side changes, and a status it leaves stops both the writes
  // of the side and the steps after them.
  if (negate) {
    clearWorkspaceMarks(workspace);
    runSelectionCommand(workspace, call.view, call.command, 0);
    refreshPartBoxes(workspace, nullptr, 1);
  }
  bool flipped = false;
  // With a part filter in force the side of the whole design is not touched, so flipped stays
  // false and the mirroring steps below are skipped.
  if (g.statusCode.isBlank() && own > 0 && !workspace->activeParts) {
    const int before = designSide(workspace);
    if (workspace->undo.recording != 0) {
      saveVariableForUndo(workspace, "SIDE");
      if (own > 1) saveVariableForUndo(workspace, boardName);
      g.statusCode.clear();
    }
    writeNumber(workspace, "SIDE", leadingNumber(g, 0));
    // The side is compared through designSide before and after the write, so giving the side the
    // design already has does not count as turning it over.
    flipped = designSide(workspace) != before;
    if (own > 1) writeNumber(workspace, boardName, leadingNumber(g, 1));
  }
  if (!g.statusCode.isBlank()) return;
  // Half-notched types are turned here too, unlike after TRANSPART, which passes false.
  if (negate && isVariableDefined(storeOf(workspace), engineStatus().statusCode, "TYPES.NTYPE"))
    flipSideBevelTypes(workspace, true);
  g.statusCode.clear();
  // A layout turned over takes its files, nests and tools to the other side.
  if (own == 1 && flipped && workspace->mode == 3)
    mirrorLayoutVariables(workspace, workspace->undo.recording != 0);
  // Only with a single value: a second one has already set a board's die side explicitly. The loop
  // begins at 0, the number used when no board is named, and passes over deleted parts.
  if (own == 1 && flipped && workspace->mode == 1) {
    for (int p = 0; p <= parts; ++p) {
      if (p > 0 && isPartDeleted(workspace, p)) continue;
      const int code = boardSideCode(workspace, p);
      saveVariableForUndo(workspace, dieSideVariable(p));
      // The subtraction is done before the comparison, so side code 0 gives true and code 1 gives
      // false, turning each board to its other side.
      setDieSide(workspace, p, 1 - code == 1);
    }
  }
}

// The lookup by name is accepted only when the section lies directly in the given layer; a "P<n>"
// found elsewhere gives null. A missing section is not an error, so the status is cleared.
ItemTreeNode* partSectionIn(EngineContext* workspace, ItemTreeNode* layer, int part) {
  const std::string name = "P" + std::to_string(part);
  ItemTreeNode* section = lookupSection(workspace, layer, name.c_str());
  engineGlobals().statusCode.clear();
  return section && section->record && section->record->parentSection == layer ? section : nullptr;
}

namespace {

// Layers whose section has this class are passed over by COPYPART.
constexpr int16_t kNoPartGeometryClass = 98;
constexpr int16_t kNewSectionGap = 10;  // a new part section goes 0.10 above the layer's last item

// The leading value k (from 0) as a whole number 0..30000; "UIDMIS" when the
// command gave fewer values.
bool leadingCount(EngineGlobals& g, int k, int16_t& out) {
  if (leadingCount(g) <= k) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  return numberToCount(g, parameterSlot(g, kLeadingArgument).firstNumber + k, out);
}


// Takes the recorded size of the part out of the design, kept for undo.
void removePartSize(EngineContext* workspace, int part) { deletePartSizeSectionWithUndo(workspace, part); }

// A part's number variable whose absence reads as 0 ("STDR.NPARTS", a
// part's "DEL"): made 0 first when missing, so that undo has a value to put
// back, then set with its old value kept.
void setPartNumberWithUndo(EngineContext* workspace, const std::string& name, float value) {
  float old = 0.0f;
  if (workspace->undo.recording != 0 && !readNumber(workspace, name, old)) writeNumber(workspace, name, 0.0f);
  setVariableWithUndo(workspace, name, value);
}

// The count is held both in the workspace and in "STDR.NPARTS"; changing it here keeps the two in
// step.
void setPartCountTo(EngineContext* workspace, int count) {
  workspace->partCount = count;
  setPartNumberWithUndo(workspace, "STDR.NPARTS", static_cast<float>(count));
}

// The part is marked deleted (its flag kept for undo), loses its recorded
// size, and when it was current a live part takes its place.
void markPartDeleted(EngineContext* workspace, int part) {
  setPartNumberWithUndo(workspace, partVariable(part, "DEL"), 1.0f);
  setPartDeleted(workspace, part, true);
  removePartSize(workspace, part);
  refreshPartBoxes(workspace, nullptr, 1);
  int current = 0;
  const int count = readPartCount(workspace, current);
  if (current != part) return;
  int next = 0;
  // Takes the lowest-numbered live part: when current part 1 goes and part 2 is already deleted,
  // part 3 follows. With no live part left the current number becomes 0.
  for (int p = 1; p <= count && next == 0; ++p)
    if (p != part && isPartLive(workspace, p)) next = p;
  setCurrentPartNumber(workspace, next);
}

// The box a part shows now: a layout part's sheet edge joined with its
// geometry, any other part's geometry (or its recorded size).
BoundingBox presentPartBox(EngineContext* workspace, int part) {
  BoundingBox box = partBox(workspace, part);
  if (getPartType(workspace, part) == kPartTypeLayout) {
    BoundingBox edge;
    if (getPartEdgeBox(workspace, part, &edge) == 1) unionBox(edge, &box);
  }
  // The recorded size is used only when neither geometry nor sheet edge gave a box. The result is
  // still void when there is no recorded size either.
  if (boxIsVoid(box)) {
    if (const ItemTreeNode* size = getPartSizeSection(workspace, part)) box = size->box;
  }
  engineGlobals().statusCode.clear();
  return box;
}

// Records the box as the part's size, the size section kept for undo as it
// was and as it becomes.
void setPartSizeWithUndo(EngineContext* workspace, int part, const BoundingBox& box) {
  engineGlobals().statusCode.clear();
  setPartSizeSectionWithUndo(workspace, part, box);
  engineGlobals().statusCode.clear();
}

}  // namespace

// Copies the "P<n>" section of the source part to the target number in each layer, moved by the BY
// offset when given. Layers where the source has nothing are passed over, and a target section
// there stays as it is. A deleted target becomes live again.
void copyPartCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  int16_t source = 0, target = 0;
  if (!leadingCount(g, 0, source) || !leadingCount(g, 1, target)) return;
  if (source < 1 || source > kMaxPartNumber || target < 1 || target > kMaxPartNumber)
    return (void)g.statusCode.set(status::UIDVAL);
  // A unit factor that is zero or negative is read as 1, so that the point parameters are not
  // scaled to nothing or turned round.
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Point2D offset{0.0f, 0.0f};
  const int by = optionKeywordNumber("BY");
  if (by >= 0 && optionPresent(g, by) && !getPointParam(g, by, unit, offset)) return;
  Transform2D move = identityTransform();
  move.ox = offset.x;
  move.oy = offset.y;
  const bool undo = workspace->undo.recording != 0;
  const std::string targetName = "P" + std::to_string(target);
  for (int k = 0; k <= layerCount(workspace) && g.statusCode.isBlank(); ++k) {
    ItemTreeNode* layer = findLayerWorkSection(workspace, k);
    g.statusCode.clear();
    if (!layer || (layer->record && layer->record->sectionClass == kNoPartGeometryClass)) continue;
    ItemTreeNode* from = partSectionIn(workspace, layer, source);
    if (!from || isNodeEmpty(from) || source == target) continue;
    ItemTreeNode* old = partSectionIn(workspace, layer, target);
    // A replaced section hands its number to the copy, which so keeps its place in the layer. A
    // new one goes 10 above the last item, 250 giving 260, with 30000 as the highest number.
    const int16_t number =
        old ? old->firstNumber : static_cast<int16_t>(std::min(lastItemNumber(layer) + kNewSectionGap, 30000));
    if (old) {
      // The old section must be recorded before it is deleted; the copy is recorded under the same
      // number once it is in the layer.
      if (undo) recordUndoItemOf(workspace, layer, number, number, true, true);
      deleteItemByNumber(layer, number);
    }
    ItemTreeNode* copy = copyItemTree(from, &move);
    defineSection(copy, targetName.c_str(), number, layer);
    if (undo) recordUndoItemOf(workspace, layer, number, number, false, false);
  }
  if (!g.statusCode.isBlank()) return;
  float deleted = 0.0f;
  if (readNumber(workspace, partVariable(target, "DEL"), deleted) && deleted > 0.0f) {
    setVariableWithUndo(workspace, partVariable(target, "DEL"), 0.0f);
    setPartDeleted(workspace, target, false);
  }
  int current = 0;
  // A target above the present count raises it: copying part 2 to 7 in a design of 4 parts makes
  // the count 7, with 5 and 6 counted as well.
  if (target > readPartCount(workspace, current)) setPartCountTo(workspace, target);
  // The size recorded for the target belongs to its earlier content, so it is dropped before the
  // boxes are refreshed.
  removePartSize(workspace, target);
  refreshPartBoxes(workspace, nullptr, 1);
}

// Marks the part as deleted rather than taking its geometry out of the layers. Layout, hardware
// and product parts are left alone while the workspace is rebuilding.
void deletePartCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  int16_t part = 0;
  if (!leadingCount(g, 0, part)) return;
  const int type = getPartType(workspace, part);
  if (workspace->rebuilding &&
      (type == kPartTypeLayout || type == kPartTypeHardware || type == kPartTypeProduct))
    return;
  float sheets = 0.0f;
  if (type == kPartTypeLayout && readNumber(workspace, partVariable(part, "NSHEET"), sheets) &&
      std::lround(sheets) != 0) {
    // A multi-sheet layout part leaves its chain of sheets.
    for (const char* member : {"NSHEET", "MASTER", "LNAME$"})
      (void)deleteVariable(storeOf(workspace), engineStatus().statusCode, partVariable(part, member));
    float total = 0.0f;
    // The design's total of sheets goes down by one, 3 becoming 2, and is kept from falling below
    // 0.
    if (readNumber(workspace, "STDR.NSHEET", total)) writeNumber(workspace, "STDR.NSHEET", std::max(0.0f, total - 1.0f));
  }
  g.statusCode.clear();
  markPartDeleted(workspace, part);
}

// Gives a part a box without drawing geometry: from the FROm corner, by the BY size, both 0,0 when
// not given. Corner 10,20 with size 30,40 gives x 10 to 40 and y 20 to 60. With LAYOUT the part
// becomes a layout part with that box, otherwise the box is recorded as its size.
void emptyPartCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Point2D corner{0.0f, 0.0f}, size{0.0f, 0.0f};
  const int from = optionKeywordNumber("FROm");
  const int by = optionKeywordNumber("BY");
  if (from >= 0 && optionPresent(g, from) && !getPointParam(g, from, unit, corner)) return;
  if (by >= 0 && optionPresent(g, by) && !getPointParam(g, by, unit, size)) return;
  int16_t part = 0;
  if (!leadingCount(g, 0, part)) return;
  BoundingBox box;
  boxFromPoints(corner, corner + size, &box);
  if (hasOption(g, "LAYOUT")) {
    if (part < 1 || part > kMaxPartNumber) return (void)g.statusCode.set(status::UIDVAL);
    if (workspace->rebuilding) {
      // A rebuilt layout part keeps its present size; only its corner moves.
      const BoundingBox present = presentPartBox(workspace, part);
      // A present box from x 5 to 25 is 20 wide, so with the corner at 10 it becomes 10 to 30. A
      // part that shows no box yet takes the size from the command.
      if (!boxIsVoid(present))
        box = BoundingBox{corner.x, corner.x + (present.xmax - present.xmin), corner.y,
                          corner.y + (present.ymax - present.ymin)};
    }
    if (!makeLayoutPart(workspace, part, true, box)) return (void)g.statusCode.set(status::UILSPA);
  } else {
    setPartSizeWithUndo(workspace, part, box);
  }
  refreshPartBoxes(workspace, nullptr, 1);
}

namespace {

constexpr size_t kMaxTransformedParts = 252;

// Transforms one section in place, kept for undo as it was and became.
// With keepDirections the lines and curves of the bevel-cut types are turned
// round after a mirroring transform, so that they keep the direction that
// gives their cutting side.
void transformWithUndo(EngineContext* workspace, ItemTreeNode* holder, ItemTreeNode* section, const Transform2D& t,
                       bool keepDirections = false) {
  const bool undo = workspace->undo.recording != 0;
  const int16_t number = section->firstNumber;
  // The section keeps its number through the transform, so the records before and after it refer
  // to the same entry of the holder.
  if (undo) recordUndoItemOf(workspace, holder, number, number, true, true);
  transformSubtree(section, t);
  if (keepDirections) {
    forEachItemBelow(section, [&](Item* item) {
      if (!isBevelCutItem(workspace, item)) return;
      if (LineItem* line = asLine(item)) {
        // A line from (0,0) to (10,0) mirrored to (0,0), (-10,0) is turned to run from (-10,0) to
        // (0,0), so it points the same way as before.
        reverseLineItem(*line);
      } else if (BezierItem* curve = asBezier(item)) {
        std::swap(curve->start, curve->end);
        // The control points change places together with the ends; swapping the ends alone would
        // give a curve of another shape.
        std::swap(curve->control1, curve->control2);
      }
    });
  }
  if (undo) recordUndoItemOf(workspace, holder, number, number, false, false);
}

}  // namespace

// Reads the whole part list first, then transforms each part's section in every usable layer, and
// last turns the bevel types if the placement mirrors. Doing the checks first means that a bad
// number in the list is refused with no part moved.
void transformPartsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Transform2D t = identityTransform();
  if (!getPlacementPoint(g, unit, t)) return;
  clearWorkspaceMarks(workspace);
  const int given = leadingCount(g);
  if (given < 1) return (void)g.statusCode.set(status::UIDMIS);
  // Each entry of the list is a pair from, to (a single number n is n, n);
  // a last number without its pair is passed over.
  std::vector<int> parts;
  std::vector<PartNumberRange> ranges;
  for (int k = 0; k + 1 < given; k += 2) {
    int16_t from = 0, to = 0;
    if (!leadingCount(g, k, from) || !leadingCount(g, k + 1, to)) return;
    if (to < from) continue;
    ranges.push_back(PartNumberRange{from, to});
    // A part named twice moves once; more parts than the list holds are
    // refused before anything moves.
    for (int p = from; p <= to; ++p) {
      if (std::find(parts.begin(), parts.end(), p) != parts.end()) continue;
      if (parts.size() == kMaxTransformedParts) return (void)g.statusCode.set(status::UITLIM);
      parts.push_back(p);
    }
  }
  const bool mirrors = transformMirrors(t);
  for (int part : parts) {
    // Only the cut lines of ordinary parts are turned round, and only by a mirroring placement; a
    // plain move or rotation keeps the cutting side by itself.
    const bool keepDirections = mirrors && getPartType(workspace, part) == kPartTypeOrdinary;
    int touched = 0;
    for (int k = 0; k <= layerCount(workspace); ++k) {
      ItemTreeNode* layer = findLayerSection(workspace, k);
      ItemTreeNode* path = findLayerWorkSection(workspace, k);
      g.statusCode.clear();
      // Two sections are looked up for a layer: its own, which tells the class, and the work
      // section, which holds the part sections. Both must exist.
      if (!layer || !path || (layer->record && layer->record->sectionClass == kHiddenPartClass)) continue;
      ItemTreeNode* section = partSectionIn(workspace, path, part);
      if (!section || isNodeEmptyAndFree(section)) continue;
      transformWithUndo(workspace, path, section, t, keepDirections);
      ++touched;
    }
    // Moved geometry makes the recorded size out of date, so it is dropped. A part without
    // geometry has only that size to show where it stands, so the size section is transformed in
    // its place.
    if (touched > 0) {
      removePartSize(workspace, part);
    } else if (ItemTreeNode* size = getPartSizeSection(workspace, part); size && !isNodeEmpty(size)) {
      transformWithUndo(workspace, size->record->parentSection, size, t);
    }
    // These follow-up steps are left out during a rebuild, when only the sections and the recorded
    // size are moved.
    if (workspace->rebuilding == 0) {
      // The part's placements on the layout sheets keep their place.
      followPartTransform(workspace, part, t, workspace->undo.recording != 0);
      // The 3D designs made from the part fold again where it now stands.
      (void)moveSavedFoldFrames(workspace, part, t);
      setUndoGroupSection(workspace, static_cast<int16_t>(part));
    }
  }
  if (mirrors && !ranges.empty()) {
    // The side-bevelled types of the mirrored parts turn over.
    std::optional<std::vector<PartNumberRange>> kept = std::move(workspace->activeParts);
    // flipSideBevelTypes takes its filter from activeParts, so the mirrored ranges are put there
    // for the call. Types that are also used by lines outside these parts therefore keep their
    // width. The filter that was in force must be put back afterwards, as later commands depend on
    // it.
    workspace->activeParts = ranges;
    flipSideBevelTypes(workspace, false);
    workspace->activeParts = std::move(kept);
  }
  refreshPartBoxes(workspace, nullptr, 1);
}

// Ties each command word to its function by way of its command code; a command added above also
// needs a line here to be dispatched.
void addPartCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("GRAIN")), &grainCommand);
  table.set(handlerSlot(commandCodeOf("SIDE")), &sideCommand);
  table.set(handlerSlot(commandCodeOf("COPYPART")), &copyPartCommand);
  table.set(handlerSlot(commandCodeOf("DELPART")), &deletePartCommand);
  table.set(handlerSlot(commandCodeOf("EMPTYPART")), &emptyPartCommand);
  table.set(handlerSlot(commandCodeOf("TRANSPART")), &transformPartsCommand);
}

}  // namespace engine
