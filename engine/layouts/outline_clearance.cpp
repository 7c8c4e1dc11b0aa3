#include "engine/layouts/outline_clearance.h"

#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/command_tables.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/vertical_clearance.h"
#include "engine/parser/keywords.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/context/view.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/session/text_output.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kBackwards = 0.01f;
constexpr float kLevel = 0.005f;
constexpr int kMostPasses = 10;
constexpr int kOptionVariable = 285;
constexpr double kQuarterTurn = 1.5707963267948966;

std::vector<LineItem*> linesOf(Item* list) {
  std::vector<LineItem*> lines;
  for (Item* item = list; item; item = item->next)
    if (item->kind == ItemKind::Line) lines.push_back(static_cast<LineItem*>(item));
  return lines;
}

double determinant(const Transform2D& t) { return double(t.a) * t.d - double(t.b) * t.c; }

float clearanceOfProfiles(Item* lower, Item* upper) {
  const float value = verticalClearance(lower, upper);
  freeItemList(&lower);
  freeItemList(&upper);
  return value;
}

// The lines and arcs of the section and the sections below it.
Item* sectionLines(ItemTreeNode* section) {
  Item* list = nullptr;
  if (!section) return list;
  forEachItemBelow(section, [&](const Item* item) {
    if (!item || item->kind != ItemKind::Line) return;
    Item* copy = copyItem(item);
    if (copy) appendItem(&list, copy);
  });
  return list;
}

}  // namespace

Item* outlineProfile(const Item* outline) {
  std::vector<const LineItem*> items;
  for (const Item* item = outline; item; item = item->next)
    if (item->kind == ItemKind::Line) items.push_back(static_cast<const LineItem*>(item));
  if (items.empty()) return nullptr;
  size_t left = 0, right = 0;
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i]->geometry.start.x < items[left]->geometry.start.x) left = i;
    if (items[i]->geometry.start.x > items[right]->geometry.start.x) right = i;
  }
  Item* profile = nullptr;
  for (size_t k = 0, i = left; k < items.size() && (k == 0 || i != right); ++k, i = (i + 1) % items.size()) {
    if (i == right) break;
    Item* copy = copyItem(items[i]);
    copy->typeCode = 1;
    static_cast<LineItem*>(copy)->pointage = 2;
    appendItem(&profile, copy);
  }
  return profile;
}

bool monotoneProfile(Item** list, bool upper) {
  if (!list) return false;
  bool changedAny = false;
  for (int pass = 0; pass < kMostPasses; ++pass) {
    bool changed = false;
    std::vector<LineItem*> lines = linesOf(*list);
    for (size_t i = 0; i < lines.size(); ++i) {
      LineItem& item = *lines[i];
      const SegmentGeom& s = item.geometry;
      if (s.start.x - s.end.x <= kBackwards) continue;
      bool rises, level = false;
      if (std::fabs(s.end.y - s.start.y) < kLevel) {
        float sum = 0.0f;
        if (i > 0) sum += lines[i - 1]->geometry.end.y - lines[i - 1]->geometry.start.y;
        if (i + 1 < lines.size()) sum += lines[i + 1]->geometry.end.y - lines[i + 1]->geometry.start.y;
        rises = sum > 0.0f;
        level = sum == 0.0f;
      } else {
        rises = s.end.y > s.start.y;
      }
      const bool falls = !rises && !level;
      if ((falls && upper) || (!falls && !upper)) {
        const Point2D p{s.start.x, s.end.y};
        moveItemEnd(kMoveEnd, p, item);
        if (i + 1 < lines.size()) moveItemEnd(kMoveStart, p, *lines[i + 1]);
      } else {
        const Point2D p{s.end.x, s.start.y};
        moveItemEnd(kMoveStart, p, item);
        if (i > 0) moveItemEnd(kMoveEnd, p, *lines[i - 1]);
      }
      changed = true;
    }
    if (!changed) break;
    changedAny = true;
  }
  if (changedAny) dropZeroLengthLines(list);
  return changedAny;
}

float placementClearance(const Item* outline, const Transform2D& placementA, const Transform2D& placementB,
                         bool horizontal) {
  Item* a = copyItemList(outline);
  Item* b = copyItemList(outline);
  Transform2D ta = placementA, tb = placementB;
  if (horizontal) {
    const Transform2D swap{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    composeTransform(placementA, swap, ta);
    composeTransform(placementB, swap, tb);
  }
  transformItemList(ta, a);
  transformItemList(tb, b);
  if (determinant(ta) > 0.0) reverseItemList(&a);
  if (determinant(tb) < 0.0) reverseItemList(&b);
  Item* lower = outlineProfile(a);
  Item* upper = outlineProfile(b);
  freeItemList(&a);
  freeItemList(&b);
  return clearanceOfProfiles(lower, upper);
}

float outlineClearance(EngineContext* /*workspace*/, const Item* outlineA, const Item* outlineB, int quarterTurns) {
  Item* a = copyItemList(outlineA);
  Item* b = copyItemList(outlineB);
  Transform2D turn = identityTransform();
  rotationTransform(kQuarterTurn * quarterTurns, turn);
  transformItemList(turn, a);
  transformItemList(turn, b);
  reverseItemList(&a);
  Item* lower = outlineProfile(a);
  Item* upper = outlineProfile(b);
  freeItemList(&a);
  freeItemList(&b);
  (void)monotoneProfile(&lower, true);
  (void)monotoneProfile(&upper, false);
  return clearanceOfProfiles(lower, upper);
}

void verticalDistanceCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UIDMIS);
  const ParameterSlot& main = parameterSlot(g, kLeadingArgument);
  if (main.textCount < 1) return (void)g.statusCode.set(status::UIDMIS);
  SectionCursor named;
  findSectionParam(g, main.firstText, &named);
  if (!g.statusCode.isBlank()) return;
  if (!named.section) return (void)g.statusCode.set(status::UIDMIS);
  const SectionCursor& current = call.view ? call.view->targetCursor : workspace->currentSection;
  ItemTreeNode* lowerSection = current.section ? current.section : workspace->root;
  Item* lower = sectionLines(lowerSection);
  Item* upper = sectionLines(named.section);
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const float v = verticalClearance(lower, upper) / unit;
  freeItemList(&lower);
  freeItemList(&upper);
  if (!g.statusCode.isBlank()) return;
  if (optionPresent(g, kOptionVariable)) {
    if (g.interpreter.names.nameSlotCount < 1) return (void)g.statusCode.set(status::UIDMIS);
    clearPendingVariables(workspace->variables.store, engineStatus().statusCode);
    setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode, g.interpreter.names.nameSlots[0],
                          1, v);
    return;
  }
  writeNewLine(g.output);
  writeText(g.output, "Vertical distance =");
  writeValueOrBig(g.output, v, 1.0f);
  writeNewLine(g.output);
}

void addLayoutCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("VDIST")), &verticalDistanceCommand);
}

}  // namespace engine
