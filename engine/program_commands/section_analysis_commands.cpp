/*
 * Compares the named sub-sections of sections and hands the result either to a program's record
 * variables or to congruent editing. The two recording commands resolve the variable group first,
 * then get the target section, work on copied outlines or on congruence groups, and write the
 * members one by one until a write fails. Section pointers in those results are borrowed from the
 * tree, so the target is released after the last name has been read from it. The congruent editing
 * pair turns its options into match settings and passes the workspace on to the editing functions.
 */
#include "engine/program_commands/section_analysis_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/congruent_state.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/congruent_editing.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/program_commands/member_names.h"
#include "engine/program_commands/variable_tables.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/variables/variable_table.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionCheck = 35;      // CHECK
constexpr int kOptionNegate = 170;    // NEGate
constexpr int kOptionRotate = 221;    // ROTate
constexpr int kOptionVariable = 285;  // VARiable
// Taken as it stands, without the unit factor, when CONGSEC has no GAP option.
constexpr float kDefaultCongruenceGap = 0.0254f;
constexpr float kRadiansPerDegree = 0.01745329f;

VariableWorkspace* variablesOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

// A section's name without its trailing blanks.
std::string sectionName(const ItemTreeNode* section) {
  // A null node or one without a record gives an empty name, so callers need no test of their own.
  if (!section || !section->record) return {};
  std::string name(section->record->name.begin(), section->record->name.end());
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

// A direct sub-section with copies of its lines, arcs and curves.
struct SubSectionOutline {
  // Borrowed from the section tree; only the item copies below belong to the outline.
  ItemTreeNode* section = nullptr;
  ItemListPtr items;
  BoundingBox box;
};

// The order of the children is kept, and MATCHSEC later numbers its S<i>. records by it. A child
// can end up with a null item list, which is why users of the outlines test items first.
std::vector<SubSectionOutline> sectionOutlines(ItemTreeNode* parent) {
  std::vector<SubSectionOutline> out;
  if (!parent) return out;
  std::vector<ItemTreeNode*> children;
  namedChildSections(parent, &children);
  for (ItemTreeNode* child : children) {
    SubSectionOutline one;
    one.section = child;
    Item* tail = nullptr;
    // The copies are hung directly on the owning pointer's head, so the outline frees them. The
    // tail starts null because the list is still empty.
    collectPathItemCopies(child, one.items.head(), &tail);
    one.box = pathListBox(one.items.get());
    out.push_back(std::move(one));
  }
  return out;
}

// Keeps the outlines whose items run as one closed chain.
void keepClosedOutlines(std::vector<SubSectionOutline>& outlines) {
  std::vector<SubSectionOutline> kept;
  for (SubSectionOutline& one : outlines) {
    if (!one.items) continue;
    Loop* loop = newLoop();
    // The chain moves into the loop because keepContinuousLoops may discard the whole loop, items
    // included; a null loop afterwards means the outline was not closed and is dropped.
    loop->items = one.items.release();
    keepContinuousLoops(&loop);
    if (!loop) continue;
    one.items.reset(loop->items);
    // The items are back with the outline, so the loop must let go of them before it is freed, or
    // they would be freed twice.
    loop->items = nullptr;
    freeLoop(&loop);
    kept.push_back(std::move(one));
  }
  outlines = std::move(kept);
}

// Boxes that only touch count as overlapping: an xmax of 5 meets an xmin of 5. This is the cheap
// test made before the costly region split.
bool boxesOverlap(const BoundingBox& a, const BoundingBox& b) {
  return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax;
}

// Whether some part of the curves lies inside the closed outline.
bool reachesInside(const Item* outline, const Item* curves) {
  // The split consumes the list it is given, so it works on copies; the same part may still have
  // to be tested against further outlines.
  ItemListPtr copies(copyItemList(curves));
  ItemListPtr inside = splitListByLoopRegions(outline, true, std::move(copies));
  return static_cast<bool>(inside);
}

// The placement angle of a transform in degrees, (-180, 180], taken with
// the sign of its determinant.
float placementDegrees(const Transform2D& t) {
  // A quarter turn with a = 0 and c = 1 gives 90. With a = 0, b = 1, c = 1 and d = 0 the
  // determinant is -1, so the same 90 becomes -90.
  const float determinant = t.a * t.d - t.b * t.c;
  float degrees = std::atan2(t.c, t.a) / kRadiansPerDegree;
  if (determinant < 0.0f) degrees = -degrees;
  while (degrees <= -180.0f) degrees += 360.0f;
  while (degrees > 180.0f) degrees -= 360.0f;
  return degrees;
}

}  // namespace

void matchSectionsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view) return (void)g.statusCode.set(status::UWSCUR);
  VariableName group;
  if (!targetGroup(g, group)) return;
  VariableWorkspace* ws = variablesOf(workspace);
  // Emptied before the target is read, so records of an earlier, longer run cannot remain among
  // the new ones. A target that cannot be had therefore leaves the group empty.
  emptyVariableGroup(ws, g.statusCode, group);
  if (!g.statusCode.isBlank()) return;
  WorkspacePtr fileWorkspace;
  SectionCursor target;
  if (!getTargetSection(g, fileWorkspace, target)) return;
  std::vector<SubSectionOutline> holes = sectionOutlines(target.section);
  // Only the target's outlines are reduced to closed ones, as the inside test needs a closed
  // boundary. The view's parts may be open and still get a record.
  keepClosedOutlines(holes);
  std::vector<SubSectionOutline> parts = sectionOutlines(view->targetCursor.section);
  for (size_t i = 0; i < parts.size(); ++i) {
    VariableName entry;
    if (!makeMemberGroup(ws, group, numberedField("S", static_cast<int>(i + 1), "."), entry)) break;
    if (!writeMemberText(ws, entry, "SEC$", sectionName(parts[i].section))) break;
    // Item numbers are kept in hundredths: 1250 is written as 12.5.
    if (!writeMemberNumber(ws, entry, "INUM", static_cast<float>(parts[i].section->firstNumber) / 100.0f))
      break;
    std::string hole;
    // The first outline in target order that the part reaches wins, so later ones are not tried. A
    // part without items matches none and gets an empty HOLE$.
    for (const SubSectionOutline& candidate : holes) {
      if (!parts[i].items || !boxesOverlap(candidate.box, parts[i].box)) continue;
      if (!reachesInside(candidate.items.get(), parts[i].items.get())) continue;
      hole = sectionName(candidate.section);
      break;
    }
    if (!writeMemberText(ws, entry, "HOLE$", hole)) break;
  }
  // The breaks above leave only the loop, so the target is released after a failed write too.
  releaseTargetSection(target);
}

void congruentSectionsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) return (void)g.statusCode.set(status::UWSCUR);
  VariableName group;
  const bool recording = optionPresent(g, kOptionVariable);
  if (recording && !targetGroup(g, group)) return;
  WorkspacePtr fileWorkspace;
  SectionCursor target;
  if (!getTargetSection(g, fileWorkspace, target)) return;
  MatchOptions options;
  options.turnsAllowed = optionPresent(g, kOptionRotate) ? 1 : 0;
  // ROTate permits mirrored matches as well as turned ones; the x mirror is permitted with or
  // without it.
  options.mirrorsAllowed = options.turnsAllowed;
  options.xMirrorAllowed = 1;
  options.level = 0;
  const float unitScale = workspace->unitFactor;
  options.tolerance = kDefaultCongruenceGap;
  // GAP replaces the default tolerance. When it cannot be read, the target is already held and has
  // to be released before returning.
  if (optionPresent(g, kOptionGap) && !getLengthParam(g, kOptionGap, unitScale, options.tolerance)) {
    releaseTargetSection(target);
    return;
  }
  SectionGroup* groups = groupCongruentSections(target, options);
  if (recording) {
    VariableWorkspace* ws = variablesOf(workspace);
    // The old records go only after the target has been found and grouped, so a bad target or GAP
    // leaves the group as it was.
    emptyVariableGroup(ws, g.statusCode, group);
    int count = 0;
    for (SectionGroup* one = groups; one && g.statusCode.isBlank(); one = one->next) {
      VariableName entry;
      if (!makeMemberGroup(ws, group, numberedField("C", ++count, "."), entry)) break;
      if (!writeMemberNumber(ws, entry, "N", static_cast<float>(one->count))) break;
      int j = 0;
      for (SectionGroupMember* member = one->members; member; member = member->next) {
        VariableName place;
        const Transform2D& t = member->transform;
        // A negative determinant means the placement reverses orientation, which is reported as
        // NEG X beside the angle.
        const bool mirrored = t.a * t.d - t.b * t.c < 0.0f;
        // Offsets are divided by the unit factor to give workspace units: with a factor of 25.4,
        // an offset of 50.8 becomes 2. A failed write leaves just this inner loop; the outer one
        // tests the status code before going on.
        if (!makeMemberGroup(ws, entry, numberedField("I", ++j, "."), place) ||
            !writeMemberNumber(ws, place, "BYX", t.ox / unitScale) ||
            !writeMemberNumber(ws, place, "BYY", t.oy / unitScale) ||
            !writeMemberNumber(ws, place, "ROTATE", placementDegrees(t)) ||
            !writeMemberText(ws, place, "SEC$", sectionName(member->section)) ||
            !writeMemberText(ws, place, "NEG$", mirrored ? "NEG X" : ""))
          break;
      }
    }
    // Written last, so the group count appears only after the records were stored without an
    // error.
    if (g.statusCode.isBlank()) (void)writeMemberNumber(ws, group, "N", static_cast<float>(count));
  }
  freeSectionGroups(&groups, false);
  releaseTargetSection(target);
}

void beginCongruentCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view) return (void)g.statusCode.set(status::UWSCUR);
  CommandFilterReset filterReset;
  MatchOptions options;
  const bool negate = optionPresent(g, kOptionNegate);
  // The condition reads as (negate or ROTate) ? 1 : 0, so NEGate allows turns even when ROTate is
  // absent, while ROTate alone allows no mirrors here.
  options.turnsAllowed = negate || optionPresent(g, kOptionRotate) ? 1 : 0;
  options.mirrorsAllowed = negate ? 1 : 0;
  options.level = optionPresent(g, kOptionCheck) ? 1 : 0;
  // Congruent editing matches to the point tolerance, not to the wider default gap of CONGSEC.
  options.tolerance = kPointTolerance;
  WorkspacePtr fileWorkspace;
  SectionCursor target;
  if (!getTargetSection(g, true, target)) return;
  if (!buildItemFilterWithLevel(g, workspace, 0)) return;
  ItemListEntry* selection = nullptr;
  // Without references the selection stays null, and the command's item filter alone is passed to
  // choose the items.
  if (optionPresent(g, kLeadingArgument) && !leadingItemList(g, view->targetCursor, &selection)) return;
  beginCongruentEdit(workspace, options, target, &commandItemFilter(), selection);
  releaseItemList(&selection);
}

void endCongruentCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  if (!workspace) return (void)engineGlobals().statusCode.set(status::UWSCUR);
  // The instances are brought up to date while the congruent edit is still open; ending it first
  // would leave nothing to replicate from.
  replicateCongruentChanges(workspace, nullptr);
  endCongruentEdit(workspace);
}

void addSectionAnalysisHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("MATCHSEC")), &matchSectionsCommand);
  table.set(handlerSlot(commandCodeOf("CONGSEC")), &congruentSectionsCommand);
  table.set(handlerSlot(commandCodeOf("BEGINCONG")), &beginCongruentCommand);
  table.set(handlerSlot(commandCodeOf("ENDCONG")), &endCongruentCommand);
}

}  // namespace engine
