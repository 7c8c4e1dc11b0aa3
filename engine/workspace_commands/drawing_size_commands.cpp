/*
 * Writes drawing sizes to the variable store, keeps the style fields derived from them in step,
 * and copies prepared layer sections into the workspace's own. The size commands share one split:
 * with a current canvas part the value goes only to that part's variable, otherwise the old
 * workspace value is kept for undo before it is overwritten. DSIZE also converts the number to
 * internal units and scales the dimension style; the refresh functions repeat that from the stored
 * variable, so that the fields can follow when undo restores it. The paste command finds its
 * sections by path and copies them layer by layer.
 */
#include "engine/base/engine_status.h"
#include "engine/workspace_commands/drawing_size_commands.h"

#include <cstdio>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_size.h"
#include "engine/scan/section_copies.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionDn = 79;
constexpr int kOptionExtGap = 102;
constexpr int kOptionExtLen = 103;
constexpr int kOptionSWidth = 250;

constexpr float kSizeTolerance = kPointTolerance;
constexpr int16_t kFirstPartSectionNumber = 15000;
constexpr int16_t kDimensionSectionNumber = 50;

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }
// Multiplying a command's number by this scale gives internal units; dividing goes back.
float unitScaleOf(EngineContext* workspace) { return workspace->variables.store.unitScale; }

// The current canvas part, 0 without one.
int currentSizePart(EngineContext* workspace) { return currentPartIndex(workspace); }

// Keeps the workspace-wide size for undo while the command records; a save
// that fails (the variable is new) does not fail the command.
void keepSizeForUndo(EngineContext* workspace, const char* name) {
  // The save has to come before the new value is set, or undo would keep the new one.
  if (workspace->undo.recording) saveUndoVariableByName(workspace, name);
  engineGlobals().statusCode.clear();
}

// Sets a part's size, its part group made when missing.
int setPartSize(EngineContext* workspace, int part, const char* member, float value) {
  VariableWorkspace* ws = storeOf(workspace);
  const std::string group = "STDR.P" + std::to_string(part) + ".";
  // The groups are defined from the outside in, for part 3 "STDR." before "STDR.P3.". The status
  // the two calls leave is cleared, so that what remains afterwards belongs to setting the value
  // itself.
  defineVariable(ws, engineStatus().statusCode, "STDR.");
  defineVariable(ws, engineStatus().statusCode, group);
  engineGlobals().statusCode.clear();
  return setNumberVariable(ws, engineStatus().statusCode, group + member, value);
}

// ASIZE and TSIZE. Answers the variable store's set result.
int setPlainSize(const CommandCall& call, const char* name) {
  EngineContext* workspace = call.workspace;
  if (!workspace) return 0;
  const float value = numberAt(engineGlobals(), 1);
  if (const int part = currentSizePart(workspace); part > 0)
    return setPartSize(workspace, part, name, value);
  keepSizeForUndo(workspace, name);
  return setNumberVariable(storeOf(workspace), engineStatus().statusCode, name, value);
}

// The relative scale of a size s (internal units): per 1000 of the
// design's larger extent, single precision in this order; 0 when the design
// has no extent.
float relativeSize(EngineContext* workspace, float s) {
  const float unit = unitScaleOf(workspace);
  // Both the extent and s are divided by the unit, so it cancels out: s = 5 in a design of extent
  // 200 gives a = 0.025 and a result of 25.
  const float g = designSize(workspace, 0) / unit;
  if (g == 0.0f) return 0.0f;
  const float a = s / unit / g;
  // Written as a negation so that a NaN also ends as 0, like a zero or negative size. Callers take
  // 0 to mean that the plain size stays.
  if (!(a > 0.0f)) return 0.0f;
  float scaled = a * 1000.0f;
  // The division and the multiplication cancel on paper but can change the last bits of a float,
  // so dropping them could change the result.
  scaled = scaled / 0.254f;
  scaled = scaled * 0.254f;
  return scaled;
}

// One pair of the dimension style: a given option sets the plain value and
// the scaled one times d; without it the plain value follows the scaled one.
bool setDimensionPair(EngineGlobals& g, int option, float unit, float d, float c, float& plain, float& scaled) {
  // False comes back only for an option that is given but cannot be read, and then neither field
  // has changed.
  if (optionPresent(g, option)) {
    float value = 0.0f;
    if (!getLengthParam(g, option, unit, value)) return false;
    plain = value;
    scaled = value * d;
    return true;
  }
  // Without the option the scaled value is the one that stays: scaled 10 with c = 5 makes plain 2.
  plain = scaled / c;
  return true;
}


ItemTreeNode* namedSubSection(EngineContext* workspace, ItemTreeNode* section, const std::string& path) {
  if (!section) return nullptr;
  return lookupSection(workspace, section, path.c_str());
}

// The sub-section of the name inside the section, made when missing at the
// number given.
ItemTreeNode* ensureSubSection(EngineContext* workspace, ItemTreeNode* section, const std::string& name,
                               int16_t number) {
  if (ItemTreeNode* found = namedSubSection(workspace, section, name)) return found;
  // A number already held by an entry of another name gives null instead of a second entry; the
  // callers then skip the copy.
  if (hasEntry(section, number)) return nullptr;
  return defineSection(newNamedSectionNode(""), name.c_str(), number, section);
}

void copyInto(ItemTreeNode* source, ItemTreeNode* target) {
  SectionCursor cursor;
  initSectionCursor(source, &cursor);
  copySectionItems(cursor, target);
}

}  // namespace

std::string rebuildLayerName(int layer) { return layer == 0 ? std::string("S") : "O" + std::to_string(layer); }

ItemTreeNode* findRebuildLayerSection(EngineContext* workspace, int layer) {
  if (!workspace || !workspace->root) return nullptr;
  return namedSubSection(workspace, workspace->root, ":" + rebuildLayerName(layer));
}

void asizeCommand(const CommandCall& call) { (void)setPlainSize(call, "ASIZE"); }

void tsizeCommand(const CommandCall& call) { (void)setPlainSize(call, "TSIZE"); }

void dsizeCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  if (!workspace) return;
  EngineGlobals& g = engineGlobals();
  const float v = numberAt(g, 1);
  if (const int part = currentSizePart(workspace); part > 0) {
    // For a part, a size at or below the tolerance is ignored. Either way the command ends here,
    // and the workspace's dimension style keeps its values.
    if (v > kSizeTolerance) (void)setPartSize(workspace, part, "DSIZE", v);
    return;
  }
  keepSizeForUndo(workspace, "DSIZE");
  (void)setNumberVariable(storeOf(workspace), engineStatus().statusCode, "DSIZE", v);
  PdefDimension& style = workspace->drawingDefaults.dimension;
  const float unit = unitScaleOf(workspace);
  const float s = v * unit;
  // Both sizes start equal, which is already the final state when scaling is off or the design has
  // no extent.
  style.textSize = s;
  style.metricTextSize = s;
  float d = 1.0f;
  float c = 1.0f;
  if (style.scaledToBoard) {
    // With s = 5 and an extent of 200 the scaled size is 25, so d = 25 / 5 = 5, and c below is
    // 1000 / 200 = 5 as well. A positive scaled size implies a positive s, so the division by
    // textSize cannot meet zero.
    if (const float scaled = relativeSize(workspace, s); scaled > 0.0f) {
      style.metricTextSize = scaled;
      d = style.metricTextSize / style.textSize;
    }
    const float f = designSize(workspace, 0);
    c = f > 0.0f ? 1000.0f / f : 1.0f;
  }
  // The pairs are taken in order and the first unreadable option ends the command; the variable,
  // the text sizes and any earlier pair stay set.
  if (!setDimensionPair(g, kOptionExtGap, unit, d, c, style.extensionGap, style.metricExtensionGap)) return;
  if (!setDimensionPair(g, kOptionExtLen, unit, d, c, style.extensionLength, style.metricExtensionLength)) return;
  (void)setDimensionPair(g, kOptionSWidth, unit, d, c, style.lineWidth, style.metricLineWidth);
}

void refreshDimensionSize(EngineContext* workspace) {
  if (!workspace) return;
  float v = 0.0f;
  if (!getNumberVariable(storeOf(workspace), engineStatus().statusCode, "DSIZE", v)) return;
  PdefDimension& style = workspace->drawingDefaults.dimension;
  style.textSize = v * unitScaleOf(workspace);
  style.metricTextSize = style.textSize;
  if (style.scaledToBoard) {
    if (const float scaled = relativeSize(workspace, style.textSize); scaled > 0.0f) style.metricTextSize = scaled;
  }
}

int refreshTextSize(EngineContext* workspace) {
  if (!workspace) return 0;
  float v = 0.0f;
  const int found = getNumberVariable(storeOf(workspace), engineStatus().statusCode, "TSIZE", v);
  if (found) workspace->drawingDefaults.text.size = v * unitScaleOf(workspace);
  return found;
}

void pasteInitCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root) return;
  EngineGlobals& g = engineGlobals();
  const bool byPart = optionPresent(g, kOptionDn);
  int16_t p = 0;
  int16_t q = 0;
  ItemTreeNode* sourceRoot = nullptr;
  if (byPart) {
    // DN carries two numbers, the source part p and the target part q; both must be readable
    // before anything is looked up.
    if (!getCountParam(g, kOptionDn, p) || !getSecondCountParam(g, kOptionDn, q)) return;
    sourceRoot = namedSubSection(workspace, workspace->root, ":PASTE:P" + std::to_string(p));
    if (!sourceRoot) return (void)g.statusCode.set(status::USNNOT);
  } else {
    sourceRoot = namedSubSection(workspace, workspace->root, ":REBUILD");
    if (!sourceRoot) return;
  }
  const int layers = layerCount(workspace);
  // Both ends are included because layer 0 is the section "S" and the numbered layers follow it.
  for (int i = 0; i <= layers; ++i) {
    const std::string name = byPart && i == 0 ? std::string("S:U") : rebuildLayerName(i);
    ItemTreeNode* source = namedSubSection(workspace, sourceRoot, name);
    // Only with DN does an empty source count as absent, so that no empty part sub-section is made
    // for it.
    if (source && byPart && isNodeEmpty(source)) source = nullptr;
    ItemTreeNode* dimensions = nullptr;
    if (i == 0) {
      dimensions = namedSubSection(workspace, sourceRoot, "S:D");
      if (dimensions && isNodeEmpty(dimensions)) dimensions = nullptr;
    }
    if (!source && !dimensions) continue;
    ItemTreeNode* layer = findRebuildLayerSection(workspace, i);
    if (!layer) continue;
    if (source) {
      ItemTreeNode* target = layer;
      if (byPart) {
        // In layer 0 the parts sit one level deeper, inside "U"; in the other layers they are
        // direct children of the layer section.
        ItemTreeNode* container = i == 0 ? namedSubSection(workspace, layer, "U") : layer;
        if (!container) continue;
        const int last = lastEntryNumber(container);
        // A new part sub-section goes behind the last entry but not below 15000: a last entry of
        // 200 or 14990 gives 15000, and 15000 gives 15010. The number is unused when "P<q>"
        // already exists.
        const int16_t number =
            last >= kFirstPartSectionNumber - 10 ? static_cast<int16_t>(last + 10) : kFirstPartSectionNumber;
        target = ensureSubSection(workspace, container, "P" + std::to_string(q), number);
      }
      if (target) copyInto(source, target);
    }
    if (dimensions) {
      if (ItemTreeNode* target = ensureSubSection(workspace, layer, "D", kDimensionSectionNumber))
        copyInto(dimensions, target);
    }
  }
}

void restoreDerivedSizes(EngineContext* workspace, bool dimension) {
  if (dimension)
    refreshDimensionSize(workspace);
  else
    (void)refreshTextSize(workspace);
}

void addDrawingSizeCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("ASIZE")), &asizeCommand);
  table.set(handlerSlot(commandCodeOf("TSIZE")), &tsizeCommand);
  table.set(handlerSlot(commandCodeOf("DSIZE")), &dsizeCommand);
  table.set(handlerSlot(commandCodeOf("PASTEINIT")), &pasteInitCommand);
}

}  // namespace engine
