#include "frontend/command_target_part.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "frontend/entry_forms.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Commands that make or reshape lines, arcs, curves, texts and dimensions
// and nothing else (table spellings). COPy is left out: its FILe, PIPe and
// PROcess options write outside the workspace.
constexpr std::array<std::string_view, 36> kProbeCommands = {
    "ADJUST",    "ADJUSTARC", "ADJUSTBEZ", "ADJUSTTAN", "ARRow",     "BEZier",    "BLEnd",     "CHAMFER",
    "CONANGle",  "CONDIVide", "CONstruct", "CONTOUCH",  "CORner",    "DIAmeter",  "DIMension", "DOUBLEln",
    "ELLipse",   "EXTEND",    "EXTLINE",   "FOLlow",    "FOLLOWARC", "INTersect", "LABel",     "LTLABEL",
    "MERGEARC",  "MERGELINE", "OFFLINES",  "PARALLEL",  "RADius",    "RECTangle", "SPLINEARC", "STRAIGHT",
    "TEXt",      "TRAnsform", "TRIM",      "VECTARCS",
};

constexpr int kHighestGroupNumber = 1999;

bool onList(CommandCode command) {
  return std::any_of(kProbeCommands.begin(), kProbeCommands.end(),
                     [&](std::string_view spelling) { return commandCodeOf(spelling) == command; });
}

// The command code the statement scanner would give the first word: a
// command verb, else the implied drawing command for a drawing option.
CommandCode firstWordCommand(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return kNoCommand;
  const size_t end = std::min(text.find(' ', start), text.size());
  if (end - start < 2 || end - start > 9) return kNoCommand;
  std::string padded(10, ' ');
  for (size_t i = start; i < end; ++i) {
    const char c = text[i];
    padded[i - start] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const CommandCode verb = lookupCommandVerb(std::string_view(padded.data(), end - start));
  if (verb != kNoCommand) return verb;
  return isDrawingStarterOption(lookupOptionWord(padded)) ? kImpliedDrawCommand : kNoCommand;
}

bool safePathText(const std::string& path) {
  return std::none_of(path.begin(), path.end(), [](unsigned char c) {
    return c < 32 || c == 127 || c == '(' || c == ')' || c == ',' || c == '"' || c == '\'';
  });
}

// The view's state that running the command moves on.
struct SavedViewState {
  Point2D point;
  float angle = 0.0f;
  SectionCursor target;
  int16_t itemNumber = 0;
};

SavedViewState saveViewState(const EngineView* view) {
  SavedViewState saved;
  if (!view) return saved;
  saved.point = view->currentPoint;
  saved.angle = view->currentAngle;
  saved.target = view->targetCursor;
  saved.itemNumber = view->viewItemNumber;
  return saved;
}

void restoreViewState(EngineView* view, const SavedViewState& saved) {
  if (!view) return;
  view->currentPoint = saved.point;
  view->currentAngle = saved.angle;
  view->targetCursor = saved.target;
  view->viewItemNumber = saved.itemNumber;
}

// The path of a user group "U<n>" that does not exist yet in the view's
// section; empty when none is free or the section's path cannot be written
// into a reference.
std::string freeGroupPath(EngineContext* workspace, const EngineView* view) {
  std::string section;
  referenceSectionPath(workspace, view, -1, &section);
  if (section == ":") section.clear();
  if (!safePathText(section)) return {};
  for (int n = 1; n <= kHighestGroupNumber; ++n) {
    std::string path = section + ":U" + std::to_string(n);
    if (!lookupSection(workspace, workspace->root, path.c_str())) return path;
  }
  return {};
}

// Copies the items of the group and removes it from the tree.
Item* takeGroupItems(EngineContext* workspace, const std::string& path) {
  ItemTreeNode* group = lookupSection(workspace, workspace->root, path.c_str());
  if (!group) return nullptr;
  Item* items = nullptr;
  collectItemNodes(group, &items);
  Item* copies = copyItemList(items);
  for (Item* e = items; e;) {
    Item* next = e->next;
    e->next = nullptr;
    e = next;
  }
  unlinkItemNode(group);
  freeItemTree(&group);
  return copies;
}

int probeTargetPart(EngineContext* workspace, EngineView* view, std::string_view text) {
  const std::string group = freeGroupPath(workspace, view);
  if (group.empty()) return 0;
  std::string line(text);
  line.append(" ITEMREF (").append(group).append(",1)");
  StatusBuffer status;
  if (runEngineCommand(workspace, view, nullptr, line, status) != 1) return 0;
  setCurrentContext(workspace, view);
  ItemListPtr copies(takeGroupItems(workspace, group));
  if (!copies) return 0;
  return partUnderItems(workspace, copies.get());
}

}  // namespace

bool isPartProbeCommand(std::string_view text) {
  if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c == ';' || c < 32 || c == 127; }))
    return false;
  const CommandCode command = firstWordCommand(text);
  return command == kImpliedDrawCommand || (command != kNoCommand && onList(command));
}

int commandTargetPart(EngineContext* workspace, EngineView* view, std::string_view text) {
  int current = 0;
  if (!workspace || readPartCount(workspace, current) <= 0) return 0;
  if (!isPartProbeCommand(text)) {
    engineSetLastError(status::UICCON);
    return 0;
  }
  return callEntry(kContext, workspace, view, [&] {
    const SavedViewState saved = saveViewState(view);
    const int part = probeTargetPart(workspace, view, text);
    restoreViewState(view, saved);
    return part;
  });
}

}  // namespace engine
