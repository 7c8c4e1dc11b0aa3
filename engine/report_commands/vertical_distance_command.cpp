/*
 * Measures how far a named section lies above the current one and stores the number in a variable
 * or writes it as text. The lines of both sections, nested ones included, are copied into two
 * temporary lists, which go to the clearance computation and are freed before the result is used.
 * Failures are left in the engine status, tested after the name lookup and again after the
 * measurement.
 */
#include "engine/report_commands/vertical_distance_command.h"

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/command_tables.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/vertical_clearance.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionVariable = 285;
constexpr int kOptionSection = 225;

// The lines and arcs of the section and the sections below it.
Item* sectionLines(ItemTreeNode* section) {
  Item* list = nullptr;
  if (!section) return list;
  forEachItemBelow(section, [&](const Item* item) {
    if (!item || item->kind != ItemKind::Line) return;
    // Copied because appending links the item into a new list, while the original stays in its
    // section.
    Item* copy = copyItem(item);
    if (copy) appendItem(&list, copy);
  });
  return list;
}

}  // namespace

void verticalDistanceCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace) return (void)g.statusCode.set(status::UIDMIS);
  // The section is named by the text of SECtion.
  const ParameterSlot& main = parameterSlot(g, kOptionSection);
  if (!optionPresent(g, kOptionSection) || main.textCount < 1) return (void)g.statusCode.set(status::UIDMIS);
  SectionCursor named;
  findSectionParam(g, main.firstText, &named);
  if (!g.statusCode.isBlank()) return;
  if (!named.section) return (void)g.statusCode.set(status::UIDMIS);
  // The command's view decides which section is current; without a view it is the workspace's own.
  // When that cursor names no section, the root is measured.
  const SectionCursor& current = call.view ? call.view->targetCursor : workspace->currentSection;
  ItemTreeNode* lowerSection = current.section ? current.section : workspace->root;
  Item* lower = sectionLines(lowerSection);
  Item* upper = sectionLines(named.section);
  // A factor of 0 or below counts as 1, which keeps the division defined. A clearance of 50 with a
  // factor of 10 gives 5.
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const float v = verticalClearance(lower, upper) / unit;
  // Both lists are freed before the status test, so a failed measurement leaves no copies behind.
  freeItemList(&lower);
  freeItemList(&upper);
  if (!g.statusCode.isBlank()) return;
  if (optionPresent(g, kOptionVariable)) {
    // VARiable without a parsed name is refused before the pending variables are cleared, so the
    // store is not touched.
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
