/*
 * Puts small template designs from files into the current workspace and swaps marker lines for
 * copies of a section. The template commands load their file into a scratch workspace, make the
 * caller's workspace and view current, then copy items across, so the scratch workspace has to
 * live until the type tables are merged. DUPDESIGN and FITDESIGN share one finishing step and
 * differ in the transform they pass; DUPITEM takes a single item instead. REPLACE loads no
 * template: it gathers its lines first and edits the section afterwards. New items are noted for
 * undo when recording is on, and then drawn.
 */
#include "engine/workspace_commands/template_commands.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/files/type_merge.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/transform.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/item_commands/image_use_hold.h"
#include "engine/report_commands/target_section.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/undo/undo_records.h"
#include "engine/walks/item_walk.h"
#include "engine/workspace/workspace_load.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr const char* kDupDesignTemplate = "DUPDESIGN.XRQ";
constexpr const char* kFitDesignTemplate = "FITDESIGN.XRQ";
constexpr const char* kDupItemTemplate = "DUPITEM.XRQ";
constexpr int16_t kTemplateSectionClass = 900;
constexpr int kOptionRotate = 221;
constexpr int kOptionWindow = 291;
constexpr int kOptionNamePrefix = 235;  // SNAme, spelt SNAmes in the table
constexpr size_t kNamePrefixLimit = 131;

// The section a template was copied into: its line types and colours
// joined to the design's, the section noted for undo and drawn.
void finishTemplateSection(const CommandCall& call, EngineContext* source, ItemTreeNode* section) {
  section->record->sectionClass = kTemplateSectionClass;
  ItemTreeNode* parent = section->record->parentSection;
  SectionCursor placed;
  setSectionCursor(call.workspace, section, &placed);
  // A local status word takes the outcome of the merge, so trouble there does not reach the
  // command's own status. The merge comes before the drawing so that the new items are drawn with
  // types the workspace already holds.
  platform::StatusWord merging;
  mergeTypeTables(source, 0, placed, merging);
  // Undo and drawing address the section by its number inside its parent, so without a parent
  // there is nothing to note or draw.
  if (!parent) return;
  SectionCursor holder;
  setSectionCursor(call.workspace, parent, &holder);
  const int16_t number = section->firstNumber;
  if (call.workspace->undo.recording != 0)
    recordUndoItem(call.workspace, holder, number, number, false, false);
  drawNewItemsInView(call.view, holder, number, number);
}

// The template's root box turned and scaled into the window by the
// justification (vertical index x 3 + horizontal index).
Transform2D fitIntoWindow(const BoundingBox& box, const BoundingBox& window, float angle, int justification) {
  Transform2D turn = identityTransform();
  rotationTransformF(angle, turn);
  BoundingBox turned;
  // All four corners are turned, since any of them can become an extreme: a box 4 wide and 2 high
  // turned by a quarter becomes 2 wide and 4 high.
  for (const Point2D corner : {Point2D{box.xmin, box.ymin}, Point2D{box.xmax, box.ymin},
                               Point2D{box.xmax, box.ymax}, Point2D{box.xmin, box.ymax}}) {
    Point2D p;
    transformPoint(corner, turn, p);
    turned.xmin = std::min(turned.xmin, p.x);
    turned.xmax = std::max(turned.xmax, p.x);
    turned.ymin = std::min(turned.ymin, p.y);
    turned.ymax = std::max(turned.ymax, p.y);
  }
  // The lower bound keeps the divisions below from dividing by zero when the template is flat. A
  // single horizontal line has no height, so its height ratio becomes huge and the width decides
  // the scale.
  const float width = std::max(turned.xmax - turned.xmin, kPointTolerance);
  const float height = std::max(turned.ymax - turned.ymin, kPointTolerance);
  // The smaller ratio keeps the proportions and lets both sides fit: a turned box of 4 by 2 in a
  // window of 10 by 10 gives min(2.5, 5) = 2.5, so it fills the width and is 5 high.
  const float scale = std::min((window.xmax - window.xmin) / width, (window.ymax - window.ymin) / height);
  scaleTransform(scale, turn);
  const int across = justification % 3;
  const int down = justification / 3;
  const float left = turned.xmin * scale, right = turned.xmax * scale;
  const float bottom = turned.ymin * scale, top = turned.ymax * scale;
  // The offsets are worked out from the extents after turning and scaling, so they must follow the
  // scale. Row 0 is the top: justification 5 gives across 2 and down 1, the right edge at middle
  // height. With a window from 0 to 10 and a scaled box from 0 to 5 in y, oy is 5 - 2.5 = 2.5.
  turn.ox = across == 0   ? window.xmin - left
            : across == 1 ? (window.xmin + window.xmax) / 2 - (left + right) / 2
                          : window.xmax - right;
  turn.oy = down == 0   ? window.ymax - top
            : down == 1 ? (window.ymin + window.ymax) / 2 - (bottom + top) / 2
                        : window.ymin - bottom;
  return turn;
}

}  // namespace

WorkspacePtr openDesignTemplate(EngineContext* workspace, std::string_view fileName) {
  EngineGlobals& g = engineGlobals();
  std::string found;
  if (!workspace || !platform::findFileAlongSearchPath(fileName, platform::kSearchWorkspace, found))
    return nullptr;
  WorkspacePtr scratch = makeWorkspace(servicesOf(workspace));
  WorkspaceLoadRequest request;
  request.fileName = found;
  request.kind = kLoadWithoutCursor;
  request.skipScene = true;
  request.runStoredCommands = false;
  WorkspaceLoadResult result;
  const bool loaded = loadWorkspaceFile(scratch.get(), request, result) != nullptr;
  // A load counts only when it returned something, left the status blank and produced a root;
  // fitDesignCommand reads root->box without a test of its own. The status is cleared because
  // callers simply return on null, which makes an unreadable template a silent no-op.
  if (!loaded || !g.statusCode.isBlank() || !scratch->root) {
    g.statusCode.clear();
    return nullptr;
  }
  return scratch;
}

void dupDesignCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (!call.workspace || !call.view) return (void)g.statusCode.set(status::UWSCUR);
  WorkspacePtr source = openDesignTemplate(call.workspace, kDupDesignTemplate);
  if (!source) return;
  ImageUseHold hold;
  hold.take();
  // instantiateTemplateSection is not handed the target workspace, so the current context has to
  // be set before it is called. Locals are destroyed in reverse order, so the scope and the hold
  // end before the template's workspace goes.
  CurrentContextScope scope(call.workspace, call.view);
  ItemTreeNode* section = instantiateTemplateSection("DUP", source.get(), identityTransform());
  if (section) finishTemplateSection(call, source.get(), section);
}

void fitDesignCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (!call.workspace || !call.view) return (void)g.statusCode.set(status::UWSCUR);
  if (!optionPresent(g, kOptionWindow)) return (void)g.statusCode.set(status::UIDMIS);
  const float unitScale = call.workspace->unitFactor;
  Point2D a;
  Point2D b;
  if (!getRectangleParam(g, kOptionWindow, unitScale, true, a, b)) return;
  int16_t justification = 0;  // top left unless an option says otherwise
  if (!getJustificationOption(g, justification)) return;
  float angle = 0.0f;
  // The factor is 1 here, while the window and the gap take the workspace's unit factor: an angle
  // does not change with the length unit.
  if (optionPresent(g, kOptionRotate) && !getAngleParam(g, kOptionRotate, 1.0f, angle)) return;
  float gap = 0.0f;
  if (optionPresent(g, kOptionGap) && !getLengthParam(g, kOptionGap, unitScale, gap)) return;
  WorkspacePtr source = openDesignTemplate(call.workspace, kFitDesignTemplate);
  if (!source) return;
  BoundingBox window;
  // The gap comes off both sides: a window from 0 to 10 with a gap of 1 leaves 1 to 9, so 8 units
  // to fit into. The code takes a as the lower left corner and b as the upper right.
  window.xmin = a.x + gap;
  window.xmax = b.x - gap;
  window.ymin = a.y + gap;
  window.ymax = b.y - gap;
  const Transform2D placement = fitIntoWindow(source->root->box, window, angle, justification);
  ImageUseHold hold;
  hold.take();
  CurrentContextScope scope(call.workspace, call.view);
  ItemTreeNode* section = instantiateTemplateSection("FIT", source.get(), placement);
  if (section) finishTemplateSection(call, source.get(), section);
}

void dupItemCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (!call.workspace || !call.view) return (void)g.statusCode.set(status::UWSCUR);
  WorkspacePtr source = openDesignTemplate(call.workspace, kDupItemTemplate);
  if (!source) return;
  // The first item of the template that is not a construction item.
  ItemFilter filter;
  initItemFilter(&filter);
  filter.construction = 0;
  SectionCursor start;
  setSectionCursor(source.get(), source->root, &start);
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kPointTolerance, &filter, false, identityTransform(), true, &walk);
  Item* first = nullptr;
  // The walk hands over items that this loop must free, so it runs on after the first match and
  // releases the rest. The walk pointer is passed by address and tested again on each pass and
  // before endItemWalk, since it may have become null.
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    if (!first && item->kind != ItemKind::Section && item->kind != ItemKind::End &&
        item->kind != ItemKind::Con) {
      first = item;
      // The kept item is cut from any chain, because it is later passed as a list of its own to
      // the type merge.
      first->next = nullptr;
      continue;
    }
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);
  // Whatever the walk left in the status is dropped, so a template without a usable item ends the
  // command quietly. The merge below is treated likewise: its status is cleared and the item is
  // still placed.
  g.statusCode.clear();
  if (!first) return;
  mergeTypeTablesForList(source.get(), call.workspace, 0, &first, g.statusCode);
  g.statusCode.clear();
  ImageUseHold hold;
  hold.take();
  CurrentContextScope scope(call.workspace, call.view);
  ItemTreeNode* holder = allocItemNumber(nullptr, false, first);
  if (!holder) return;
  SectionCursor cursor;
  setSectionCursor(call.workspace, holder, &cursor);
  // The number is read only after allocItemNumber has placed the item.
  const int16_t number = first->number;
  if (call.workspace->undo.recording != 0)
    recordUndoItem(call.workspace, cursor, number, number, false, false);
  drawNewItemsInView(call.view, cursor, number, number);
}

void replaceCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !view) return (void)g.statusCode.set(status::UWSCUR);
  CommandFilterReset filterReset;
  std::string prefix = "H";
  if (optionPresent(g, kOptionNamePrefix)) {
    getTextParamUpper(g, kOptionNamePrefix, prefix);
    if (prefix.size() > kNamePrefixLimit) return (void)g.statusCode.set(status::UIDVAL);
  }
  WorkspacePtr fileWorkspace;
  SectionCursor source;
  if (!getTargetSection(g, fileWorkspace, source)) return;
  if (!source.section) return (void)g.statusCode.set(status::USNNOT);
  // The source as it stands before any line is replaced.
  ItemTreePtr pristine(copyEntryNode(SectionEntry{nullptr, source.section}));
  const SectionRecord* sourceRecord = source.section->record;
  const int16_t sourceClass = sourceRecord ? sourceRecord->sectionClass : int16_t(0);
  const int16_t sourceStroke = sourceRecord ? sourceRecord->marginMode : int16_t(0);
  const float sourceWidth = sourceRecord ? sourceRecord->margin : 0.0f;
  // The class, margin mode and margin were copied out above because the record must not be read
  // through the source once it is released. A source without a record gives zeros.
  releaseTargetSection(source);

  if (!buildItemFilter(g, workspace)) return;
  ItemListEntry* selection = nullptr;
  if (optionPresent(g, kLeadingArgument) && !leadingItemList(g, view->targetCursor, &selection)) return;
  ItemTreeNode* section = view->targetCursor.section;
  // The lines of the view's section the selection and the filter pass.
  std::vector<std::pair<int16_t, Point2D>> lines;
  // Lines are gathered before any edit, since the loop below detaches and adds items in this same
  // section. Numbers and start points are stored rather than pointers, because each line is freed
  // when its turn comes.
  forEachEntry(section, [&](const SectionEntry& entry) {
    const LineItem* line = entry.item ? asLine(entry.item) : nullptr;
    if (!line || !itemPassesFilter(workspace, &commandItemFilter(), line)) return;
    bool listed = !selection;
    for (const ItemListEntry* e = selection; e && !listed; e = e->next)
      for (const NumberRange* r = e->ranges; r && !listed; r = r->next)
        listed = e->cursor.section == section && line->number >= r->first && line->number <= r->last;
    if (listed) lines.emplace_back(line->number, line->geometry.start);
  });
  releaseItemList(&selection);
  // The count runs on across all lines, so no name is tried twice. With H1 and H3 already held,
  // three lines get H2, H4 and H5.
  int count = 0;
  for (const auto& [number, start] : lines) {
    // The next name of the prefix that the section does not hold.
    SectionName name;
    for (;;) {
      const std::string text = prefix + std::to_string(++count);
      // The prefix limit alone is not enough, as the digits add to the length. Lines replaced in
      // earlier passes stay replaced when this returns.
      if (text.size() > name.size()) return (void)g.statusCode.set(status::USNLNG);
      name.fill(' ');
      std::copy(text.begin(), text.end(), name.begin());
      SectionCursor found;
      // Not finding the name is the wanted outcome here, so the lookup's status is kept away from
      // the command's.
      platform::StatusWord ignored;
      if (!findChildSection(section, name, &found, &ignored)) break;
    }
    SectionCursor holder;
    setSectionCursor(workspace, section, &holder);
    // The first record must be made while the old line is still in the section; a second one
    // follows once the copy stands under the same number.
    if (workspace->undo.recording != 0) recordUndoItem(workspace, holder, number, number, true, true);
    Item* line = detachItem(section, number);
    freeItem(&line);
    Transform2D move = identityTransform();
    // The copy is only shifted, so the line's direction and length play no part: with a start at
    // (3, 2), the source's point (1, 0) lands on (4, 2).
    move.ox = start.x;
    move.oy = start.y;
    // Each copy is made from the snapshot, not the live section. If the source is the section
    // being edited, later copies would otherwise contain the replacements made before them.
    ItemTreeNode* copy = copyEntryNode(SectionEntry{nullptr, pristine.get()}, &move);
    const std::string text(name.begin(), name.end());
    ItemTreeNode* placed = defineSection(copy, text.c_str(), number, section);
    if (!placed || !placed->record) continue;
    placed->record->sectionClass = sourceClass;
    placed->record->marginMode = sourceStroke;
    placed->record->margin = sourceWidth;
    if (workspace->undo.recording != 0) recordUndoItem(workspace, holder, number, number, false, false);
    drawNewItemsInView(view, holder, number, number);
  }
}

void addTemplateCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("REPLACE")), &replaceCommand);
  table.set(handlerSlot(commandCodeOf("DUPDESIGN")), &dupDesignCommand);
  table.set(handlerSlot(commandCodeOf("FITDESIGN")), &fitDesignCommand);
  table.set(handlerSlot(commandCodeOf("DUPITEM")), &dupItemCommand);
}

}  // namespace engine
