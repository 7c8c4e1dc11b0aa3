#include "engine/workspace_commands/colour_commands.h"

#include <algorithm>
#include <cmath>

#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/plot/plot_globals.h"
#include "engine/report_commands/target_section.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int kStandardColourCount = 27;  // standard colours 0..26
constexpr int kPenSlotCount = 8;

bool isGraphicGroupClass(int16_t c) { return c >= kGraphicGroupClass && c <= kLastGraphicGroupClass; }

int16_t groupClassOf(int16_t n) { return static_cast<int16_t>(n % 1000 + kGraphicGroupClass); }

// The pending redraw box grows by a changed group's box, widened by its
// stroke width when it is stroked.
void growRedrawBox(const ItemTreeNode* section) {
  if (isBoxEmpty(section->box)) return;
  BoundingBox box = section->box;
  const int16_t mode = graphicGroupMode(section);
  if (mode % 10 > 0) growBox(box, section->record->margin, &box);
  PlotGlobals& pg = plotGlobals();
  if (boxIsVoid(pg.redrawBox)) pg.redrawBox = box;
  else unionBox(box, &pg.redrawBox);
  pg.redrawPending = 1;
}

// One run of COLOR.
struct ColourRun {
  int16_t newClass = 0;
  int16_t onlyColourClass = 0;
  int16_t marker = 0;  // depth of the chosen group; 0 outside one
  int16_t foundColour = 0;
  bool variable = false;
  bool colourGiven = false;
  bool stroke = false;
  bool fill = false;
  bool changed = false;
  bool ended = false;
};

// The sections below `section` at depth `depth` (1 for the direct ones); an
// enclosing section's mode is passed down for the fill-part rule.
void recolourBelow(ColourRun& run, ItemTreeNode* section, int16_t depth, int16_t enclosingMode) {
  forEachSectionEntry(section, [&](ItemTreeNode* node) {
    if (run.ended) return false;
    const SectionRecord& r = *node->record;
    const int16_t c = r.sectionClass;
    const int16_t m = graphicGroupMode(node);
    const int16_t saved = run.marker;
    bool descend = true;
    if (c == kClassImageFrame) return true;  // colour commands never enter a clip group
    if (isGraphicGroupClass(c)) {
      const int16_t colour = static_cast<int16_t>(c % 1000);
      if (run.marker == 0) {
        bool chosen = false;
        if (run.stroke) chosen = m % 10 > 0;
        else if (!run.fill) chosen = colour >= 1;
        else chosen = m == kFillMode || (m == kFillPartMode && enclosingMode >= kFillMode);
        if (chosen) run.marker = depth;
      }
      if (run.marker > 0 && (!run.colourGiven || c == run.onlyColourClass)) {
        if (!run.variable) {
          node->record->sectionClass = run.newClass;
          run.changed = true;
          growRedrawBox(node);
          if (run.stroke) descend = false;
        } else if (colour >= 1) {
          run.foundColour = colour;
          run.ended = true;
          return false;
        }
      }
    }
    if (descend) recolourBelow(run, node, static_cast<int16_t>(depth + 1), m);
    if (depth <= run.marker) run.marker = saved;
    return !run.ended;
  });
}

void recolourGroupsPass(ColourRun& run, ItemTreeNode* target) {
  const int16_t saved = run.marker;
  recolourBelow(run, target, 1, target->record ? graphicGroupMode(target) : 0);
  run.marker = saved;
}

void storeNumber(EngineContext* workspace, EngineGlobals& g, int slot, float value) {
  const StatementNames& names = g.interpreter.names;
  if (slot >= names.nameSlotCount) return;
  setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[slot], 1, value);
}

}  // namespace

int16_t graphicGroupMode(const ItemTreeNode* section) {
  if (!section || !section->record || section->kind == kExternalNode || section->record->ref) return 0;
  return section->record->marginMode;
}

void colorCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  PlotGlobals& pg = plotGlobals();
  ColourRun run;
  run.variable = optionGivenBySpelling(g, "VARiable");
  run.colourGiven = optionGivenBySpelling(g, "COLOR");
  run.stroke = optionGivenBySpelling(g, "STROKE");
  run.fill = optionGivenBySpelling(g, "FILL");
  const bool append = optionGivenBySpelling(g, "APPend");
  const bool classGiven = optionGivenBySpelling(g, "CLAss");
  auto finish = [&] { pg.penColourLocked = 0; };
  SectionCursor target;
  if (!workspace || !getTargetSection(g, !run.variable, target)) return finish();
  if (run.colourGiven) {
    int16_t n = 0;
    if (!getCountParam(g, optionKeywordNumber("COLOR"), n)) return releaseTargetSection(target), finish();
    run.onlyColourClass = groupClassOf(n);
    markUndoGroupChanged(workspace);
  }
  if (classGiven) {
    int16_t n = 0;
    if (!getCountParam(g, optionKeywordNumber("CLAss"), n)) return releaseTargetSection(target), finish();
    run.newClass = groupClassOf(n);
  } else if (!run.variable && !append) {
    g.statusCode.set(status::UIDMIS);
    return releaseTargetSection(target), finish();
  }
  if (append) {
    // Merging another workspace file's colour table is not done here yet.
    g.statusCode.set(status::UICSYS);
    return releaseTargetSection(target), finish();
  }
  if (!run.fill && !run.stroke) run.marker = 1;
  recolourGroupsPass(run, target.section);
  if (run.variable) {
    storeNumber(workspace, g, 0, run.foundColour);
  } else if (!run.changed && !run.colourGiven && run.marker == 0) {
    run.marker = 1;
    recolourGroupsPass(run, target.section);
  }
  releaseTargetSection(target);
  finish();
}

void cmykCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const InkPercent inks{numberAt(g, 1), numberAt(g, 2), numberAt(g, 3), numberAt(g, 4)};
  const int names = optionGivenBySpelling(g, "VARiable") ? g.interpreter.names.nameSlotCount : 0;
  if (names < 3) {
    const int n = findOrAddColour(workspace, static_cast<float>(inks.cyan), static_cast<float>(inks.magenta),
                                  static_cast<float>(inks.yellow), static_cast<float>(inks.black));
    if (names >= 1 && g.statusCode.isBlank()) storeNumber(workspace, g, 0, static_cast<float>(n));
    return;
  }
  const ColourChannels rgb = cmykToRgbPercent(inks);
  const double values[3] = {rgb.red, rgb.green, rgb.blue};
  for (int k = 0; k < 3 && g.statusCode.isBlank(); ++k) storeNumber(workspace, g, k, static_cast<float>(values[k]));
}

void backColorCommand(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  const int count = std::min<int>(g.parsed.numberCount, kPenSlotCount);
  int slots[kPenSlotCount] = {};
  for (int k = 0; k < count; ++k) {
    const float rounded = numberAt(g, k + 1) + 0.5f;
    const int n = static_cast<int>(rounded);
    if (rounded < 0.0f || n >= kStandardColourCount) return (void)g.statusCode.set(status::UIDVAL);
    slots[k] = n;
  }
  if (count > 0) setPenPalette(slots, count);
}

void addColourCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("COLOR")), &colorCommand);
  table.set(handlerSlot(commandCodeOf("CMYK")), &cmykCommand);
  table.set(handlerSlot(commandCodeOf("BACKCOLOR")), &backColorCommand);
}

}  // namespace engine
