#include "engine/workspace_commands/paint_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/pending_repaint.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/drawing/font_table.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/text_outlines.h"
#include "engine/kernel/loops.h"
#include "engine/plot/plot_globals.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace_commands/colour_commands.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int16_t kPlainLineType = 14;
constexpr int16_t kHiddenLineType = 99;
constexpr float kDefaultStrokeWidth = 0.35277778f;  // one point
constexpr int16_t kFirstChunkNumber = 15000;         // 150.00
constexpr int16_t kChunkFullNumber = 29500;          // 295.00
constexpr float kFillLoopTolerance = 0.254f;
// GFILL without a closed loop; the message table has no text for it.
constexpr platform::StatusCode kNoFillLoop{"UFKEND"};

bool isColouredGroupClass(int16_t c) { return c > kGraphicGroupClass && c <= kLastGraphicGroupClass; }
bool isGroupClass(int16_t c) { return c >= kGraphicGroupClass && c <= kLastGraphicGroupClass; }
bool isPaintPiece(const Item* item) {
  return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
}

bool inRanges(const NumberRange* range, int16_t n) {
  for (; range; range = range->next)
    if (n >= range->first && n <= range->last) return true;
  return false;
}

bool walkSection(ItemTreeNode* section, int16_t depth, const NumberRange* ranges, const GroupWalkVisitor& v) {
  bool goesOn = true;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (ranges && !inRanges(ranges, entry.number())) return true;
    if (entry.item) {
      if (v.item && !v.item(entry.item, section, static_cast<int16_t>(depth - 1))) goesOn = false;
      return goesOn;
    }
    ItemTreeNode* node = entry.section;
    const GroupVisit visit = v.enter ? v.enter(node, depth) : GroupVisit::Enter;
    if (visit == GroupVisit::Stop) return goesOn = false;
    if (visit == GroupVisit::Enter && node->kind != kExternalNode && !(node->record && node->record->ref))
      goesOn = walkSection(node, static_cast<int16_t>(depth + 1), nullptr, v);
    if (goesOn && v.leave) v.leave(node, depth);
    return goesOn;
  });
  return goesOn;
}

// The items of the section and its sub-sections (sections placing another
// design not entered).
void copyPathItemsBelow(ItemTreeNode* section, Item** list) {
  forEachItemBelow(section, [&](Item* item) {
    if (isPaintPiece(item)) appendItemChain(copyItem(item), list);
  });
}

void storeNumber(EngineContext* workspace, EngineGlobals& g, int slot, float value) {
  const StatementNames& names = g.interpreter.names;
  if (slot >= names.nameSlotCount || !g.statusCode.isBlank()) return;
  setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[slot], 1, value);
}

float unitScaleOf(const EngineContext* workspace) {
  return workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
}

void noteOld(EngineContext* workspace, ItemTreeNode* section) {
  const int16_t n = sectionEntryNumber(section);
  recordUndoSectionOld(workspace, section->record->parentSection, n, n);
}
void noteChanged(EngineContext* workspace, ItemTreeNode* section) {
  noteElementChanged(workspace, section->record->parentSection, sectionEntryNumber(section));
}

// ---------------------------------------------------------------- STROKE

struct StrokeRun {
  bool classGiven = false, strokeGiven = false, fill = false, widthGiven = false, variable = false;
  bool changed = false, fillSeen = false;
  int16_t colour = 0;
  int16_t strokeValue = 0;
  float width = 0.0f;
  float foundWidth = 0.0f;
  int16_t marker = 0;
  float reportedWidth = 0.0f;
  int16_t reportedStyle = 0;
  int16_t reportedColour = 0;
};

// Existing fill parts among the group's direct sub-sections; one without a
// colour takes the last colour met.
bool colourUnsetFillParts(ItemTreeNode* group, int16_t lastColour) {
  bool found = false;
  forEachSectionEntry(group, [&](ItemTreeNode* part) {
    if (graphicGroupMode(part) < kFillMode) return;
    found = true;
    if (part->record->sectionClass == kGraphicGroupClass)
      part->record->sectionClass = static_cast<int16_t>(kGraphicGroupClass + lastColour);
  });
  return found;
}

void restrokeGroupsPass(EngineContext* workspace, StrokeRun& run, ItemTreeNode* target) {
  const int16_t saved = run.marker;
  int16_t lastColour = 0;
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t d) {
    SectionRecord& r = *node->record;
    const int16_t c = r.sectionClass;
    const int16_t m = graphicGroupMode(node);
    if (!isGroupClass(c)) return GroupVisit::Enter;
    const int16_t colour = static_cast<int16_t>(c % 1000);
    if (colour > 0) lastColour = colour;
    if (run.marker == 0) {
      bool chosen = false;
      if (m % 10 > 0) {
        chosen = true;
        run.foundWidth = r.margin;
      } else if (run.strokeGiven && run.strokeValue < 0) {
        chosen = m >= kFillMode && m < 20;
      } else if (m >= 1 && m <= 19) {
        run.fillSeen = true;
        chosen = run.fill;
      }
      if (chosen) run.marker = d;
      else if (m == kFillMode) return GroupVisit::Skip;
    }
    if (run.marker == 0) return GroupVisit::Enter;
    if (run.variable) {
      if (m % 10 == 0) return GroupVisit::Enter;
      run.reportedWidth = run.foundWidth;
      run.reportedStyle = static_cast<int16_t>(m % 10);
      run.reportedColour = colour;
      return GroupVisit::Stop;
    }
    run.changed = true;
    int16_t mode = m;
    if (run.strokeGiven) {
      const int16_t s = run.strokeValue;
      if (s == 10) mode = static_cast<int16_t>(m % 10 + 10);
      else if (s == -10) mode = static_cast<int16_t>(m % 10);
      else mode = static_cast<int16_t>((m / 10) * 10 + s % 10);
    }
    const bool hasContent = !isBoxEmpty(node->box) || node->first || node->second;
    if (hasContent && mode >= kFillMode && !colourUnsetFillParts(node, lastColour)) {
      ItemTreeNode* part = pushContentIntoSection(workspace, node, "P1");
      if (part) part->record->marginMode = kFillPartMode;
    }
    growPendingRedraw(node, r.margin);
    if (run.classGiven) r.sectionClass = static_cast<int16_t>(kGraphicGroupClass + run.colour);
    if (run.widthGiven) r.margin = run.width;
    r.marginMode = mode;
    return GroupVisit::Skip;
  };
  v.leave = [&](ItemTreeNode*, int16_t d) {
    if (d <= run.marker) run.marker = saved;
  };
  walkGraphicGroups(target, nullptr, v);
  run.marker = saved;
}

}  // namespace

Item* loopItemCopies(const Loop& loop) {
  if (!loop.tree) return copyItemList(loop.items);
  Item* out = nullptr;
  forEachItemBelow(loop.tree, [&](Item* item) { appendItemChain(copyItem(item), &out); });
  return out;
}

bool commandReferences(const CommandCall& call, ItemListEntry** out) {
  EngineGlobals& g = engineGlobals();
  *out = nullptr;
  SectionCursor base;
  if (call.view && call.view->targetCursor.section) base = call.view->targetCursor;
  else if (EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace())
    setSectionCursor(workspace, workspace->root, &base);
  return leadingItemList(g, base, out);
}

bool walkGraphicGroups(ItemTreeNode* target, const ItemListEntry* refs, const GroupWalkVisitor& visitor) {
  if (!refs) return target ? walkSection(target, 1, nullptr, visitor) : true;
  for (const ItemListEntry* e = refs; e; e = e->next) {
    if (!e->cursor.section) continue;
    if (!walkSection(e->cursor.section, 1, e->ranges, visitor)) return false;
  }
  return true;
}

int16_t sectionEntryNumber(const ItemTreeNode* section) { return section ? section->firstNumber : int16_t(0); }

void growPendingRedraw(const ItemTreeNode* section, float margin) {
  if (!section || isBoxEmpty(section->box)) return;
  BoundingBox box = section->box;
  if (margin > 0.0f) growBox(box, margin, &box);
  PlotGlobals& pg = plotGlobals();
  if (boxIsVoid(pg.redrawBox)) pg.redrawBox = box;
  else unionBox(box, &pg.redrawBox);
  pg.redrawPending = 1;
}

void repaintPendingInView(EngineView* view) {
  PlotGlobals& pg = plotGlobals();
  if (!pg.redrawPending) return;
  ScreenPlotRef surface;
  if (view) getViewPlot(&surface, view);
  if (surface) repaintPendingArea(std::move(surface));
  else pg.redrawPending = 0;
}

ItemTreeNode* pushContentIntoSection(EngineContext* workspace, ItemTreeNode* section, const char* name) {
  (void)workspace;
  if (!section || !section->record) return nullptr;
  const int16_t cls = section->record->sectionClass;
  ItemTreeNode* holder = newItemNode();
  holder->kind = kGroupNode;
  moveRecordChildren(section, holder);
  // The section is empty now; the holder becomes its one sub-section.
  section->box = BoundingBox{};
  section->kind = kSectionNode;
  ItemTreeNode* part = defineSection(holder, name, 100, section);
  if (!part || !part->record) return nullptr;
  part->record->sectionClass = cls;
  part->record->marginMode = 0;
  part->record->margin = 0.0f;
  return part;
}

void strokeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  PlotGlobals& pg = plotGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  StrokeRun run;
  run.classGiven = optionGivenBySpelling(g, "CLAss");
  run.strokeGiven = optionGivenBySpelling(g, "STROKE");
  run.widthGiven = optionGivenBySpelling(g, "SWIDth");
  run.fill = optionGivenBySpelling(g, "FILL");
  run.variable = optionGivenBySpelling(g, "VARiable");
  auto finish = [&] { pg.penColourLocked = 0; };
  SectionCursor target;
  if (!workspace || !getTargetSection(g, true, target)) return finish();
  const float unit = unitScaleOf(workspace);
  bool ok = true;
  if (run.classGiven) {
    int16_t n = 0;
    ok = getCountParam(g, optionKeywordNumber("CLAss"), n);
    run.colour = static_cast<int16_t>(n % 1000);
  }
  if (ok && run.strokeGiven) ok = getSignedIntParam(g, optionKeywordNumber("STROKE"), 1.0f, run.strokeValue);
  if (ok && run.widthGiven) ok = getLengthParam(g, optionKeywordNumber("SWIDth"), unit, run.width);
  if (!ok) return releaseTargetSection(target), finish();
  if (run.variable) {
    restrokeGroupsPass(workspace, run, target.section);
    storeNumber(workspace, g, 0, run.reportedColour);
    storeNumber(workspace, g, 1, run.reportedStyle);
    storeNumber(workspace, g, 2, run.reportedWidth / unit);
    return releaseTargetSection(target), finish();
  }
  restrokeGroupsPass(workspace, run, target.section);
  if (!run.changed) {
    run.fill = run.fillSeen;
    if (!run.fillSeen) run.marker = 1;
    restrokeGroupsPass(workspace, run, target.section);
  }
  if (run.changed) repaintPendingInView(call.view);
  releaseTargetSection(target);
  finish();
}

void chStrokeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const bool cmyk = optionGivenBySpelling(g, "CMYK");
  const bool strokeGiven = optionGivenBySpelling(g, "STROKE");
  const bool widthGiven = optionGivenBySpelling(g, "SWIDth");
  const bool noOption = !cmyk && !strokeGiven && !widthGiven;
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
  int16_t k = 0, s = 0;
  float w = 0.0f;
  if (cmyk) {
    const int colour = defineColourParam(workspace);
    if (!g.statusCode.isBlank()) return releaseItemList(&refs);
    k = static_cast<int16_t>(colour % 1000 + kGraphicGroupClass);
    markUndoGroupChanged(workspace);
  }
  if (strokeGiven && !getCountParam(g, optionKeywordNumber("STROKE"), s)) return releaseItemList(&refs);
  if (widthGiven && !getLengthParam(g, optionKeywordNumber("SWIDth"), unitScaleOf(workspace), w))
    return releaseItemList(&refs);
  if (!refs) return;
  int16_t handledDepth = 0, handledMode = 0;
  ItemTreeNode* handled = nullptr;
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t d) {
    SectionRecord& r = *node->record;
    const int16_t c = r.sectionClass;
    const int16_t m = graphicGroupMode(node);
    if (!isColouredGroupClass(c) || m <= 0) return c == kClassImageFrame ? GroupVisit::Skip : GroupVisit::Enter;
    if (handledDepth == 0) {
      if (m % 10 > 0) {
        noteOld(workspace, node);
        growPendingRedraw(node, r.margin);
        if (cmyk) r.sectionClass = k;
        if (strokeGiven) r.marginMode = m > 10 ? static_cast<int16_t>(s + 10) : s;
        if (widthGiven) r.margin = w;
        if (noOption) {
          r.marginMode = 0;
          r.sectionClass = m > 10 ? int16_t(0) : kGraphicGroupClass;
        }
        handled = node;
      }
      handledDepth = d;
      handledMode = m;
      return GroupVisit::Enter;
    }
    if (noOption) {
      if (handledMode > 10) {
        r.marginMode = kFillMode;
      } else {
        r.sectionClass = kGraphicGroupClass;
        r.marginMode = 0;
      }
      r.margin = 0.0f;
    } else if (cmyk && m >= kFillMode && handledMode < kFillMode) {
      r.sectionClass = k;
    }
    return GroupVisit::Enter;
  };
  v.leave = [&](ItemTreeNode* node, int16_t d) {
    if (handledDepth == 0 || d > handledDepth) return;
    if (node == handled) noteChanged(workspace, node);
    handled = nullptr;
    handledDepth = 0;
  };
  walkGraphicGroups(nullptr, refs, v);
  releaseItemList(&refs);
  repaintPendingInView(call.view);
}

void chFillCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  const bool cmyk = optionGivenBySpelling(g, "CMYK");
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
  int16_t k = 0;
  if (cmyk) {
    const int colour = defineColourParam(workspace);
    if (!g.statusCode.isBlank()) return releaseItemList(&refs);
    k = static_cast<int16_t>(colour % 1000 + kGraphicGroupClass);
    markUndoGroupChanged(workspace);
  }
  if (!refs) return;
  int16_t handledDepth = 0, handledMode = 0, handledClass = 0;
  ItemTreeNode* handled = nullptr;
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t d) {
    SectionRecord& r = *node->record;
    const int16_t c = r.sectionClass;
    const int16_t m = graphicGroupMode(node);
    if (c == kClassImageFrame) return GroupVisit::Skip;
    if (handledDepth == 0) {
      if (!isColouredGroupClass(c) || m < 1) return GroupVisit::Enter;
      noteOld(workspace, node);
      growPendingRedraw(node, r.margin);
      if (m > 9) {
        if (!cmyk) {
          r.marginMode = 0;
          r.sectionClass = m == kFillMode ? kGraphicGroupClass : int16_t(0);
        } else if (m == kFillMode) {
          r.sectionClass = k;
        }
      }
      handled = node;
      handledDepth = d;
      handledMode = m;
      handledClass = m >= 11 ? c : int16_t(0);
      return GroupVisit::Enter;
    }
    if (m >= kFillMode && handledMode >= kFillMode) {
      if (cmyk) {
        r.sectionClass = k;
      } else if (handledMode < 11) {
        r.sectionClass = kGraphicGroupClass;
        r.marginMode = 0;
      } else {
        r.sectionClass = handledClass;
        r.marginMode = static_cast<int16_t>(handledMode - 10);
      }
    }
    return GroupVisit::Enter;
  };
  v.leave = [&](ItemTreeNode* node, int16_t d) {
    if (handledDepth == 0 || d > handledDepth) return;
    if (node == handled) noteChanged(workspace, node);
    handled = nullptr;
    handledDepth = 0;
  };
  walkGraphicGroups(nullptr, refs, v);
  releaseItemList(&refs);
  repaintPendingInView(call.view);
}

// ----------------------------------------------------------------- GFILL

void gFillCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  if (!optionGivenBySpelling(g, "ITEMREF")) return (void)g.statusCode.set(status::UIDMIS);
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
  const int colour = optionGivenBySpelling(g, "CMYK") ? defineColourParam(workspace) : 0;
  if (!g.statusCode.isBlank()) return releaseItemList(&refs);
  Item* items = nullptr;
  GroupWalkVisitor v;
  v.item = [&](Item* item, ItemTreeNode*, int16_t) {
    if (isPaintPiece(item)) appendItemChain(copyItem(item), &items);
    return true;
  };
  walkGraphicGroups(nullptr, refs, v);
  releaseItemList(&refs);
  LoopSearch found;
  if (items) (void)findLoops(0, kFillLoopTolerance, &items, &found);
  freeItemList(&items);
  freeItemList(&found.gapLines);
  if (!found.loops || found.loopCount == 0) {
    freeLoopList(&found.loops);
    return (void)g.statusCode.set(kNoFillLoop);
  }
  resetLoopItems(found.loops);
  ItemTreeNode* group = createNumberedSection("FILL");
  if (!group || !g.statusCode.isBlank()) return freeLoopList(&found.loops);
  storeLoopsMergingHoles(group, kFillMode, static_cast<int16_t>(colour), &found.loops, found.loopCount);
  freeLoopList(&found.loops);
  refreshNodePath(group);
  if (group->record) noteChanged(workspace, group);
  growPendingRedraw(group, 0.0f);
  repaintPendingInView(call.view);
}

// --------------------------------------------------------------- GSTROKE

namespace {

struct StrokeSource {
  Item* items = nullptr;
  int16_t fillClass = 0;
  int16_t strokeClass = 0;
  int16_t mode = 0;
};

void setListLineTypeKeep99(Item* list) {
  for (Item* item = list; item; item = item->next) {
    if (item->typeCode == kHiddenLineType) continue;
    item->typeCode = kPlainLineType;
    item->pen = 0;
  }
}

// Splits the referenced items into the contents of the graphic groups and
// fill parts met (one source each) and the loose items outside them.
void collectStrokeSources(const ItemListEntry* refs, std::vector<StrokeSource>* sources, Item** loose) {
  Item* current = nullptr;
  int16_t outerDepth = 0, outerMode = 0, strokeClass = 0, partDepth = 0, fillClass = 0;
  GroupWalkVisitor v;
  v.enter = [&](ItemTreeNode* node, int16_t d) {
    const int16_t c = node->record->sectionClass;
    const int16_t m = graphicGroupMode(node);
    if (isColouredGroupClass(c) && m >= 1) {
      if (outerDepth == 0) {
        appendItemChain(current, loose);
        current = nullptr;
        outerDepth = d;
        outerMode = m;
        strokeClass = m % 10 > 0 ? c : int16_t(0);
        fillClass = m >= kFillMode ? c : int16_t(0);
      } else if (m >= kFillMode && outerMode >= kFillMode) {
        partDepth = d;
        fillClass = c;
      }
      return GroupVisit::Enter;
    }
    return c == kClassImageFrame ? GroupVisit::Skip : GroupVisit::Enter;
  };
  v.item = [&](Item* item, ItemTreeNode*, int16_t) {
    if (isPaintPiece(item)) appendItemChain(copyItem(item), &current);
    return true;
  };
  v.leave = [&](ItemTreeNode*, int16_t d) {
    const bool endsPart = partDepth > 0 && d <= partDepth;
    const bool endsOuter = outerDepth > 0 && d <= outerDepth;
    if (!endsPart && !endsOuter) return;
    if (current) sources->push_back({current, fillClass, strokeClass, outerMode});
    current = nullptr;
    if (endsPart) {
      partDepth = 0;
      fillClass = 0;
    }
    if (endsOuter) {
      outerDepth = 0;
      outerMode = 0;
      strokeClass = 0;
      fillClass = 0;
    }
  };
  walkGraphicGroups(nullptr, refs, v);
  appendItemChain(current, loose);
  setListLineTypeKeep99(*loose);
}

ItemTreeNode* defineStrokeSection(ItemTreeNode* group, Item** items, int d, int16_t number) {
  ItemTreeNode* tree = nullptr;
  buildItemTree(items, 0, &tree);
  if (!tree) return nullptr;
  const std::string name = "S" + std::to_string(d);
  return defineSection(tree, name.c_str(), number, group);
}

}  // namespace

void gStrokeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  if (!optionGivenBySpelling(g, "ITEMREF")) return (void)g.statusCode.set(status::UIDMIS);
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
  const int colour = optionGivenBySpelling(g, "CMYK") ? defineColourParam(workspace) : 0;
  int16_t s = 1;
  float w = kDefaultStrokeWidth;
  bool ok = g.statusCode.isBlank();
  if (ok && optionGivenBySpelling(g, "STROKE")) ok = getCountParam(g, optionKeywordNumber("STROKE"), s);
  if (ok && optionGivenBySpelling(g, "SWIDth"))
    ok = getLengthParam(g, optionKeywordNumber("SWIDth"), unitScaleOf(workspace), w);
  if (!ok) return releaseItemList(&refs);
  std::vector<StrokeSource> sources;
  Item* loose = nullptr;
  collectStrokeSources(refs, &sources, &loose);
  releaseItemList(&refs);
  auto freeSources = [&] {
    for (StrokeSource& src : sources) freeItemList(&src.items);
  };
  Loop* paths = nullptr;
  if (loose) (void)chainsToLoops(false, false, &loose, &paths);
  freeItemList(&loose);
  int pathCount = 0;
  for (Loop* p = paths; p; p = p->next)
    if (p->items || p->tree) ++pathCount;
  if (sources.empty() && pathCount == 0) {
    freeLoopList(&paths);
    return (void)g.statusCode.set(status::WILNON);
  }
  const int count = static_cast<int>(sources.size()) + pathCount;
  const int16_t step = chooseItemNumberStep(100, 29900, count, 100);
  if (step <= 0) {
    freeSources();
    freeLoopList(&paths);
    return;
  }
  const int16_t k = static_cast<int16_t>(colour % 1000 + kGraphicGroupClass);
  ItemTreeNode* group = createNumberedSection("ST");
  if (!group || !g.statusCode.isBlank()) {
    freeSources();
    freeLoopList(&paths);
    return;
  }
  int d = 0;
  int16_t number = 100;
  for (StrokeSource& src : sources) {
    ++d;
    const int16_t f = src.mode < kFillMode ? s : static_cast<int16_t>(s + 10);
    ItemTreeNode* section = nullptr;
    if (f > kFillMode) {
      section = newItemNode();
      section->kind = kGroupNode;
      section = defineSection(section, ("S" + std::to_string(d)).c_str(), number, group);
      ItemTreeNode* part = nullptr;
      buildItemTree(&src.items, 0, &part);
      if (part && section) {
        part = defineSection(part, "P1", 100, section);
        part->record->sectionClass = src.fillClass;
        part->record->marginMode = kFillPartMode;
        part->record->margin = 0.0f;
        refreshNodePath(section);
      }
    } else {
      section = defineStrokeSection(group, &src.items, d, number);
    }
    freeItemList(&src.items);
    if (section && section->record) {
      section->record->sectionClass = k;
      section->record->marginMode = f;
      section->record->margin = w;
    }
    number = static_cast<int16_t>(number + step);
  }
  for (Loop* p = paths; p; p = p->next) {
    Item* items = loopItemCopies(*p);
    if (!items) continue;
    ++d;
    ItemTreeNode* section = defineStrokeSection(group, &items, d, number);
    freeItemList(&items);
    if (section && section->record) {
      section->record->sectionClass = k;
      section->record->marginMode = s;
      section->record->margin = w;
    }
    number = static_cast<int16_t>(number + step);
  }
  freeLoopList(&paths);
  refreshNodePath(group);
  if (group->record) noteChanged(workspace, group);
  growPendingRedraw(group, w);
  repaintPendingInView(call.view);
}

// ------------------------------------------------------------- OUTLNTEXT

void outlineTextCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
  if (!refs || !optionGivenBySpelling(g, "ITEMREF")) {
    releaseItemList(&refs);
    return (void)g.statusCode.set(status::UIDMIS);
  }
  if (optionGivenBySpelling(g, "MIDPT")) {
    // Etching paths along the middle of the outlines are not built here.
    releaseItemList(&refs);
    return (void)g.statusCode.set(status::UICSYS);
  }
  plotGlobals().plotDevice = 0;
  // The texts' outlines: each character a fill area (a section) or strokes.
  std::vector<Item*> runs;
  Item* loose = nullptr;
  GroupWalkVisitor v;
  v.item = [&](Item* item, ItemTreeNode*, int16_t) {
    if (item->kind != ItemKind::Text) return true;
    Item* glyphs = nullptr;
    const FontMetrics* font = getFontTable(workspace, item->typeCode);
    drawTextItem(font, font == nullptr, static_cast<TextItem*>(copyItem(item)), &glyphs);
    int depth = 0;
    for (Item* piece = glyphs; piece;) {
      Item* next = piece->next;
      piece->next = nullptr;
      if (piece->kind == ItemKind::Section) {
        if (++depth == 1) runs.push_back(nullptr);
        freeItem(&piece);
      } else if (piece->kind == ItemKind::End) {
        --depth;
        freeItem(&piece);
      } else if (isPaintPiece(piece) && piece->typeCode != kHiddenLineType) {
        piece->typeCode = kPlainLineType;
        piece->pen = 0;
        if (LineItem* line = asLine(piece)) line->pointage = 0;
        appendItemChain(piece, runs.empty() || depth == 0 ? &loose : &runs.back());
      } else {
        freeItem(&piece);
      }
      piece = next;
    }
    return true;
  };
  walkGraphicGroups(nullptr, refs, v);
  releaseItemList(&refs);
  runs.erase(std::remove(runs.begin(), runs.end(), nullptr), runs.end());
  auto freeRuns = [&] {
    for (Item*& r : runs) freeItemList(&r);
    freeItemList(&loose);
  };
  if (runs.empty() && !loose) return;
  ItemTreeNode* group = createNumberedSection("OT");
  if (!group || !g.statusCode.isBlank()) return freeRuns();
  group->record->sectionClass = kGraphicGroupClass;
  if (!runs.empty()) {
    const int16_t step = chooseItemNumberStep(100, 29900, static_cast<int>(runs.size()), 100);
    int16_t number = 100;
    int n = 0;
    for (Item*& r : runs) {
      ItemTreeNode* tree = nullptr;
      buildItemTree(&r, 0, &tree);
      if (tree) {
        ItemTreeNode* section = defineSection(tree, ("CH" + std::to_string(++n)).c_str(), number, group);
        if (section && section->record) section->record->sectionClass = kGraphicGroupClass;
      }
      number = static_cast<int16_t>(number + step);
    }
  }
  if (loose) {
    int16_t number = static_cast<int16_t>(lastEntryNumber(group) + 100);
    for (Item* item = loose; item;) {
      Item* next = item->next;
      item->next = nullptr;
      item->number = number;
      number = static_cast<int16_t>(std::min<int>(number + 1, kLastItemNumber));
      insertItemInSection(workspace, item, group, nullptr);
      item = next;
    }
    loose = nullptr;
  }
  freeRuns();
  refreshNodePath(group);
  noteChanged(workspace, group);
  growPendingRedraw(group, 0.0f);
  repaintPendingInView(call.view);
}

// -------------------------------------------------------------- SENDBACK

namespace {

// Every entry of the section moves up by 1.00, highest first.
void shiftEntriesUp(EngineContext* workspace, ItemTreeNode* section) {
  std::vector<int16_t> numbers;
  forEachEntry(section, [&](const SectionEntry& e) { numbers.push_back(e.number()); });
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
    ItemTreeNode* node = detachEntry(section, *it);
    if (!node) continue;
    renumberDetachedEntry(node, static_cast<int16_t>(*it + 100));
    (void)insertItemNode(node, section);
  }
  (void)workspace;
}

}  // namespace

void sendBackCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return;
  if (!refs || !refs->cursor.section || !refs->ranges) {
    releaseItemList(&refs);
    return (void)g.statusCode.set(status::UIDMIS);
  }
  ItemTreeNode* section = refs->cursor.section;
  const int16_t number = refs->ranges->first;
  releaseItemList(&refs);
  if (!findEntry(section, number)) return (void)g.statusCode.set(status::UILNEX);
  ItemTreeNode* parent = section->record ? section->record->parentSection : nullptr;
  if (!parent) return;
  std::vector<ItemTreeNode*> chunks;
  forEachSectionEntry(parent, [&](ItemTreeNode* s) {
    if (sectionEntryNumber(s) >= kFirstChunkNumber) chunks.push_back(s);
  });
  // Without a chunk section the item stays where it is.
  if (chunks.empty()) return;
  const int16_t last = lastEntryNumber(parent);
  recordUndoSectionOld(workspace, parent, kFirstChunkNumber, last);
  ItemTreeNode* carry = detachEntry(section, number);
  refreshNodePath(section);
  for (ItemTreeNode* chunk : chunks) {
    if (!carry) break;
    ItemTreeNode* next = nullptr;
    const int16_t chunkLast = lastEntryNumber(chunk);
    if (chunkLast >= kChunkFullNumber) next = detachEntry(chunk, chunkLast);
    shiftEntriesUp(workspace, chunk);
    renumberDetachedEntry(carry, 100);
    (void)insertItemNode(carry, chunk);
    refreshNodePath(chunk);
    carry = next;
  }
  if (carry) {
    // The last chunk was full: its last item goes after its last number.
    ItemTreeNode* chunk = chunks.back();
    renumberDetachedEntry(carry, static_cast<int16_t>(lastEntryNumber(chunk) + 1));
    (void)insertItemNode(carry, chunk);
    refreshNodePath(chunk);
  }
  recordUndoSectionRange(workspace, parent, kFirstChunkNumber, last);
}

void addPaintCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("STROKE")), &strokeCommand);
  table.set(handlerSlot(commandCodeOf("CHSTROKE")), &chStrokeCommand);
  table.set(handlerSlot(commandCodeOf("CHFILL")), &chFillCommand);
  table.set(handlerSlot(commandCodeOf("GFILL")), &gFillCommand);
  table.set(handlerSlot(commandCodeOf("GSTROKE")), &gStrokeCommand);
  table.set(handlerSlot(commandCodeOf("SENDBACK")), &sendBackCommand);
  table.set(handlerSlot(commandCodeOf("OUTLNTEXT")), &outlineTextCommand);
}

}  // namespace engine
