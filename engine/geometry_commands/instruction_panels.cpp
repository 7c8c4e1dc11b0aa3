/*
 * Keeps drawing panels, which are sections whose children are found by the start of their names:
 * WSIZE holds the window outline, GEOM the drawing and BORDER the outer frame. The panel number
 * and the drawing's anchor are stored as digits at the end of the WSIZE and GEOM names, so
 * renaming a child changes the panel's state. The move command resolves references from the root,
 * reads the source's frame, refits the drawing in the target, redraws the window there and then
 * shifts attached items. Two further commands renumber panels and fill a traced loop. Failures are
 * passed on through the shared status code.
 */
#include "engine/geometry_commands/instruction_panels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/trace_at_point.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/fit_scale.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/list_building.h"
#include "engine/kernel/loops.h"
#include "engine/plot/text_measure.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/section_copies.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kCrossNumber = 500;
// Trial height at which redrawPanelWindow measures the label before scaling it; it is also the
// final height when no width can be measured.
constexpr float kMarkTextHeight = 10.0f;
constexpr int16_t kFillMarginMode = 10;
// Written by redrawPanelWindow for a styled window; readPanelFrame accepts any mode above 0
// together with a colour class.
constexpr int16_t kStyledWindowMarginMode = 7;

// The panel the reference names: an item-list entry of one section and its
// first item number, looked up from the root.
ItemTreeNode* sectionAt(ItemTreeNode* section, int16_t number) {
  // A number that belongs to a plain item, or to a node of another kind, counts as no panel.
  const SectionEntry entry = findEntry(section, number);
  return entry.section && entry.section->kind == kSectionNode ? entry.section : nullptr;
}

}  // namespace

// Names sit in a fixed-width field, so the text is cut at the first blank or NUL. The explicit
// length 2 is needed, as a plain literal would end at its NUL and search for blanks only.
std::string panelSectionName(const ItemTreeNode* section) {
  if (!section || !section->record) return {};
  std::string name(section->record->name.data(), section->record->name.size());
  const size_t end = name.find_first_of(std::string(" \0", 2));
  if (end != std::string::npos) name.resize(end);
  return name;
}

// The entry number of a child section in its parent.
int16_t childEntryNumber(ItemTreeNode* parent, const ItemTreeNode* child) {
  // Stays 0 when the child is not among the parent's entries.
  int16_t found = 0;
  forEachEntry(parent, [&](const SectionEntry& e) {
    if (e.section == child) found = e.number();
  });
  return found;
}

// The search restarts at 1 after each deletion because the entry just found is gone; the loop ends
// when no number is left. No undo is recorded here, so a caller that wants the old items back must
// record them first.
void emptyPanelSection(ItemTreeNode* section) {
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = itemNumberAtOrAfter(section, 1))
    deleteItemByNumber(section, static_cast<int16_t>(n));
}

// A missing section counts as empty, so callers can pass the result of findChildSectionByName
// unchecked.
bool panelSectionIsEmpty(ItemTreeNode* section) {
  return !section || itemNumberAtOrAfter(section, 1) >= kNoItemNumber;
}

// Fills the whole field with blanks first so that no tail of a longer old name survives; a name
// longer than the field is cut. panelSectionName reads the result back.
void setPanelSectionName(ItemTreeNode* section, const std::string& name) {
  if (!section || !section->record) return;
  section->record->name.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), section->record->name.size()), section->record->name.begin());
}


// A reference is a number with two decimals that stands for an entry number, plus an optional
// section path. A negative textEntry or an empty path looks in the root itself.
ItemTreeNode* panelFromReference(EngineGlobals& g, const SectionCursor& root, int numberEntry, int textEntry) {
  SectionCursor cursor;
  copySectionCursor(root, &cursor);
  if (textEntry >= 0) {
    const std::string path(textAt(g, textEntry));
    if (!path.empty()) {
      resolveSectionPath(path.data(), static_cast<int>(path.size()), root, &cursor);
      // A path that names nothing names no panel.
      if (!g.statusCode.isBlank()) {
        // The status is cleared so that a bad path gives a null panel, not a command error;
        // panelSeqCommand relies on this to go on with its next reference.
        g.statusCode.clear();
        return nullptr;
      }
    }
  }
  const float value = numberAt(g, numberEntry);
  // Written as a negated comparison so that NaN is refused too. The upper limit keeps the cast
  // below within int16_t.
  if (!(value > 0.0f) || value * 100.0f > 30000.0f) return nullptr;
  // The added 0.1 guards against float products that fall just short of a whole number: 2.5 gives
  // 250.1 and so entry 250, and a product of 304.99997 still gives 305.
  return sectionAt(cursor.section, static_cast<int16_t>(value * 100.0f + 0.1f));
}

// Matches by prefix, so "WSIZE" finds "WSIZE3" and "GEOM" finds "GEOM4". When several children
// match, the first one visited wins.
ItemTreeNode* findChildSectionByName(ItemTreeNode* section, std::string_view nameStart) {
  ItemTreeNode* found = nullptr;
  if (!section) return nullptr;
  forEachEntry(section, [&](const SectionEntry& e) {
    if (found || !e.section || e.section->kind != kSectionNode) return;
    if (panelSectionName(e.section).rfind(nameStart, 0) == 0) found = e.section;
  });
  return found;
}

// Reads the digits after the five letters of WSIZE: "WSIZE12" gives 12 and a bare "WSIZE" gives 1.
// The result 0 means that the panel has no window or that the suffix reads as 0.
int panelNumberOf(ItemTreeNode* panel) {
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  if (!window) return 0;
  const std::string name = panelSectionName(window);
  return name.size() > 5 ? std::atoi(name.c_str() + 5) : 1;
}

// Only the end points of line items count, not what a curved one covers between them. Without such
// items the default box is returned, so the result alone does not tell that nothing was found.
BoundingBox sectionLineBox(ItemTreeNode* section) {
  BoundingBox box;
  bool any = false;
  if (section)
    forEachItemBelow(section, [&](const Item* item) {
      if (!isLineKind(item->kind)) return;
      for (Point2D p : {pathStart(*item), pathEnd(*item)}) {
        // The first point sets all four sides, so the default values of the box never widen the
        // result.
        if (!any) box = {p.x, p.x, p.y, p.y};
        box.xmin = std::min(box.xmin, p.x), box.xmax = std::max(box.xmax, p.x);
        box.ymin = std::min(box.ymin, p.y), box.ymax = std::max(box.ymax, p.y);
        any = true;
      }
    });
  return box;
}

// Replaces the contents of the window section by a fresh outline and, while a visible panel has no
// drawing, a placeholder label and cross. Since the old outline is deleted, the caller must
// measure the box before the call. Style 0 keeps the stored class and margin, 2 writes colour and
// width, and any other value resets them.
void redrawPanelWindow(EngineContext* workspace, ItemTreeNode* panel, const BoundingBox& box, bool visible,
                       int style, int colour, float width) {
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  if (!window) return;
  emptyPanelSection(window);
  ItemListPtr outline = boxToItemList(box, visible ? kVisibleWindowType : kHiddenWindowType);
  insertNumberedItems(workspace, std::move(outline), window, 30000);
  if (panelSectionIsEmpty(findChildSectionByName(panel, "GEOM")) && visible) {
    const float w = box.xmax - box.xmin;
    const Point2D centre{0.5f * (box.xmin + box.xmax), 0.5f * (box.ymin + box.ymax)};
    const int number = panelNumberOf(panel);
    std::string text = "Panel";
    // The number comes from the window's name, so a rename must happen before the redraw.
    if (number > 0) text += " " + std::to_string(number);
    int fontNumber = 0;
    const FontMetrics* font = currentFontMetrics(workspace, fontNumber);
    const float measured = font ? textWidthInFont(*font, 0.0f, text, kMarkTextHeight) : 0.0f;
    // Scales the label to a fifth of the window's width. With w 100 and a measured width of 40 the
    // height becomes 10 * 0.2 * 100 / 40 = 5, at which the text is 20 wide.
    const float height = measured > 0.0f ? kMarkTextHeight * 0.2f * w / measured : kMarkTextHeight;
    TextItem* label = newItemOf<TextItem>();
    label->typeCode = static_cast<int16_t>(fontNumber);
    label->justification = 4;
    label->placement.size = height;
    label->placement.position = centre;
    packStdString(text, &label->text);
    Item* mark = label;
    const float reach = 0.05f * w;
    appendItemChain(makeLine({centre.x - reach, centre.y}, {centre.x + reach, centre.y}), &mark);
    appendItemChain(makeLine({centre.x, centre.y - reach}, {centre.x, centre.y + reach}), &mark);
    // Starts behind the label, whose typeCode holds its font number and must not be overwritten by
    // the cross type.
    for (Item* at = mark->next; at; at = at->next) at->typeCode = kPanelCrossType;
    ItemTreeNode* node = nullptr;
    buildItemTreeIn(workspace, &mark, 0, &node);
    if (node) {
      ItemTreeNode* cross = defineSection(node, "CROSS", kCrossNumber, window);
      if (cross && cross->record) cross->record->sectionClass = kEmptyPanelCrossClass;
    }
  }
  if (window->record && style != 0) {
    const bool styled = style == 2;
    // The colour is stored as an offset from 1000, which readPanelFrame subtracts again: colour 7
    // is kept as class 1007.
    window->record->sectionClass = styled ? static_cast<int16_t>(1000 + colour) : 0;
    window->record->marginMode = styled ? kStyledWindowMarginMode : 0;
    window->record->margin = styled ? width : 0.0f;
  }
}

// Renames the window before redrawing it, because the placeholder label takes its number from the
// name. A panel without a window is left alone.
void setPanelNumber(EngineContext* workspace, ItemTreeNode* panel, int number) {
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  if (!window) return;
  std::string name = "WSIZE" + std::to_string(number);
  if (name.size() > 10) name.resize(10);
  setPanelSectionName(window, name);
  const Item* first = nullptr;
  const int n = itemNumberAtOrAfter(window, 1);
  if (n < kNoItemNumber) first = findItem(window, static_cast<int16_t>(n));
  // The first item's type tells whether the outline was hidden, and this must be read before the
  // redraw deletes it. An empty window counts as visible.
  const bool visible = !(first && first->typeCode == kHiddenWindowType);
  // Style 0 leaves the window's colour and width as they are, so that renumbering changes only
  // name, outline and placeholder.
  redrawPanelWindow(workspace, panel, sectionLineBox(window), visible, 0, 0, 0.0f);
  noteElementChanged(workspace, panel, childEntryNumber(panel, window));
}

// Takes the scale from the fit and then replaces the shift, so that one chosen point of the box
// lands on the same point of the target. Anchors 0 to 8 run row by row from the top left: 0 is the
// top left corner, 4 the centre, 5 the middle of the right side and 8 the bottom right corner.
Transform2D anchorTransform(const BoundingBox& box, const BoundingBox& target, int anchor) {
  Transform2D t;
  fitBoxTransform(box, target.xmin, target.xmax, target.ymin, target.ymax, false, true, 1.0f, 0.0f, &t);
  const int column = anchor % 3, row = anchor / 3;
  const Point2D p{box.xmin + (box.xmax - box.xmin) * float(column) / 2.0f,
                  box.ymax - (box.ymax - box.ymin) * float(row) / 2.0f};
  const Point2D q{target.xmin + (target.xmax - target.xmin) * float(column) / 2.0f,
                  target.ymax - (target.ymax - target.ymin) * float(row) / 2.0f};
  // This leaves ox = q.x - a * p.x. With a = 2, p.x = 10 and q.x = 40 the shift is 20, and the
  // anchor maps to 2 * 10 + 20 = 40. Only a and d enter, so the sum holds for a fit without
  // rotation.
  t.ox += q.x - (t.a * p.x + t.ox);
  t.oy += q.y - (t.d * p.y + t.oy);
  return t;
}

// Replaces runs of one to three digits that stand alone between blanks, punctuation or the ends of
// the text. With only = 3 and number = 4, "Step 3 of 12" becomes "Step 4 of 12", while "3x" stays.
// An only below 1 replaces every such run. Texts longer than 4095 characters come back unchanged.
std::string replaceStepNumbers(const std::string& text, int only, int number) {
  if (text.size() > 4095) return text;
  std::string out;
  size_t i = 0;
  auto boundary = [&](size_t k) {
    if (k >= text.size()) return true;
    const unsigned char c = static_cast<unsigned char>(text[k]);
    return std::isspace(c) || std::ispunct(c);
  };
  while (i < text.size()) {
    if (std::isdigit(static_cast<unsigned char>(text[i])) && (i == 0 || boundary(i - 1))) {
      size_t j = i;
      while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
      // The run is compared by value, so "03" matches 3 and is written back without its leading
      // zero.
      if (j - i <= 3 && boundary(j) && (only < 1 || std::atoi(text.substr(i, j - i).c_str()) == only)) {
        out += std::to_string(number);
      } else {
        out.append(text, i, j - i);
      }
      i = j;
      continue;
    }
    out += text[i++];
  }
  return out;
}

namespace {

// The attached-item options and the anchor each moves its items to, as
// fractions of the window's change of size.
struct AttachedOption {
  const char* spelling;
  // Shares of the growth in width and height that are added to the shift of the window's
  // lower-left corner.
  float w, h;
};
// If the window grows by 20 by 10 and its corner stays, DTHRUX moves its items by (20, 5), DCENXY
// by (10, 5) and DRUN not at all.
constexpr AttachedOption kAttachedOptions[] = {
    {"DCENXY", 0.5f, 0.5f}, {"DTOY", 0.0f, 1.0f}, {"DCENY", 0.0f, 0.5f}, {"DTHRUX", 1.0f, 0.5f},
    {"DTHRUY", 0.5f, 1.0f}, {"DTHRUXY", 1.0f, 1.0f}, {"DCENX", 0.5f, 0.0f}, {"DTOX", 1.0f, 0.0f},
    {"DRUN", 0.0f, 0.0f}};

// The items of the CP list moved into a new group "ASR" and the next free
// number: copies go in, the items leave their places.
void carryItemsIntoNewGroup(EngineContext* workspace, EngineGlobals& g, const SectionCursor& base) {
  ItemListEntry* list = getItemListParam(g, optionKeywordNumber("CP"), 0, base);
  if (!g.statusCode.isBlank() || !list) {
    releaseItemList(&list);
    return;
  }
  ItemListPtr copies;
  for (ItemListEntry* e = list; e; e = e->next)
    for (NumberRange* range = e->ranges; range; range = range->next) {
      // The old range must be recorded before the loop deletes from it.
      recordUndoSectionOld(workspace, e->cursor.section, range->first, range->last);
      for (int n = itemNumberAtOrAfter(e->cursor.section, range->first); n < kNoItemNumber && n <= range->last;
           n = itemNumberAtOrAfter(e->cursor.section, n + 1)) {
        const SectionEntry entry = findEntry(e->cursor.section, static_cast<int16_t>(n));
        // Entries without an item of their own, such as subsections, stay where they are.
        if (!entry.item) continue;
        Item* copy = copyItem(entry.item);
        // Cuts the copy off from any chain, so that appending it adds exactly one item.
        copy->next = nullptr;
        appendItemChain(copy, copies.head());
        deleteItemByNumber(e->cursor.section, static_cast<int16_t>(n));
      }
    }
  releaseItemList(&list);
  // No group is created when the list yielded no items.
  if (!copies) return;
  ItemTreeNode* group = createNumberedSection("ASR");
  if (group) insertNumberedItems(workspace, std::move(copies), group, 30000);
}

// The window's margins inside the border, and the border's box.
struct PanelFrame {
  BoundingBox border;
  BoundingBox window;
  int anchor = 4;
  int style = 0;
  int colour = 0;
  float width = 0.0f;
};

PanelFrame readPanelFrame(ItemTreeNode* panel) {
  PanelFrame f;
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  ItemTreeNode* border = findChildSectionByName(panel, "BORDER");
  f.window = sectionLineBox(window);
  // Without a border the window serves as its own border, which makes all four margins 0.
  f.border = border ? sectionLineBox(border) : f.window;
  if (ItemTreeNode* geom = findChildSectionByName(panel, "GEOM")) {
    const std::string name = panelSectionName(geom);
    // The digit after GEOM is the anchor for anchorTransform. It is clamped to 0..8 to stay on the
    // three by three grid, and a bare "GEOM" means the centre.
    f.anchor = name.size() > 4 ? std::clamp(std::atoi(name.c_str() + 4), 0, 8) : 4;
  }
  if (window && window->record) {
    const int16_t c = window->record->sectionClass;
    // Class 1000, which stands for colour 0, falls outside this range and is read as unstyled.
    if (c >= 1001 && c <= 1999 && window->record->marginMode > 0) {
      f.style = 2, f.colour = c - 1000, f.width = window->record->margin;
    } else {
      f.style = 1, f.width = 0.35277778f;
    }
  }
  return f;
}

// Must be asked before the window is redrawn, as the answer comes from the type of its first item.
// A missing window is not visible, an empty one is.
bool windowVisible(ItemTreeNode* panel) {
  ItemTreeNode* window = findChildSectionByName(panel, "WSIZE");
  if (!window) return false;
  const int n = itemNumberAtOrAfter(window, 1);
  const Item* first = n < kNoItemNumber ? findItem(window, static_cast<int16_t>(n)) : nullptr;
  return !(first && first->typeCode == kHiddenWindowType);
}

}  // namespace

// Works in two ways. WINdow copies the source panel to a new place, gives the copy the next number
// and leaves the source as it is. TCN carries the source's drawing into an existing panel,
// replacing the drawing there. Both then shift the attached items; a reference that names no panel
// ends the command without change.
void panelMoveCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemTreeNode* source = nullptr;
  if (optionPresent(g, kLeadingArgument)) {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    if (slot.numberCount > 0)
      source = panelFromReference(g, root, slot.firstNumber, slot.textCount > 0 ? slot.firstText : -1);
  }
  if (!source) return;
  const PanelFrame from = readPanelFrame(source);
  const int oldNumber = panelNumberOf(source);
  const bool window = optionGivenBySpelling(g, "WINdow");
  ItemTreeNode* target = nullptr;
  Point2D moved{0.0f, 0.0f};
  if (window) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("WINdow"));
    if (slot.numberCount < 4) {
      g.statusCode.set(status::UIDMIS);
      return;
    }
    const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
    float v[4];
    // All four values are read before the copy is created, so a bad one leaves the workspace
    // unchanged.
    for (int k = 0; k < 4; ++k)
      if (!getLengthValue(g, slot.firstNumber + k, unit, v[k])) return;
    // A copy of the panel moved to the window's lower-left corner.
    target = createNumberedSection("ASM");
    if (!target) return;
    if (target->record) target->record->sectionClass = kInstructionPanelClass;
    SectionCursor sourceCursor;
    setSectionCursor(workspace, source, &sourceCursor);
    copySectionItems(sourceCursor, target);
    const BoundingBox box = sectionLineBox(source);
    // The window's corners may be given in either order. Corners (50, 80) and (10, 20) with a
    // source box starting at (0, 0) give a shift of (10, 20).
    moved = {std::min(v[0], v[2]) - box.xmin, std::min(v[1], v[3]) - box.ymin};
    translateItemTree(target, moved.x, moved.y);
    refreshNodePath(target);
    // Runs after the shift, since it redraws the window from the box it finds there.
    setPanelNumber(workspace, target, oldNumber + 1);
  } else if (optionGivenBySpelling(g, "TCN")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("TCN"));
    if (slot.numberCount > 0) target = panelFromReference(g, root, slot.firstNumber, slot.textCount > 0 ? slot.firstText : -1);
  }
  // A panel moved onto itself would lose its drawing: nothing to do.
  if (!target || target == source) return;
  ItemTreeNode* sourceGeom = findChildSectionByName(source, "GEOM");
  ItemTreeNode* targetGeom = findChildSectionByName(target, "GEOM");
  if (!window) {
    if (targetGeom && !panelSectionIsEmpty(targetGeom)) {
      // Recorded before the emptying, which keeps no trace of the old drawing itself.
      recordUndoSectionOld(workspace, targetGeom, 1, kNoItemNumber - 1);
      emptyPanelSection(targetGeom);
    }
    if (panelSectionIsEmpty(sourceGeom)) return;
    // The source's entries are about to be detached or deleted, so their old state is recorded
    // while they are still in place.
    recordUndoSectionOld(workspace, sourceGeom, 1, kNoItemNumber - 1);
  }
  const int newNumber = panelNumberOf(target);
  if (targetGeom) {
    BoundingBox targetWindow = sectionLineBox(findChildSectionByName(target, "WSIZE"));
    if (!window) {
      // The target's window takes the source's margins inside its border.
      const PanelFrame to = readPanelFrame(target);
      // With a source border from 0 to 100 and its window from 5 to 95, a target border from 200
      // to 400 gives a window from 205 to 395. The margins keep their size and are not scaled with
      // the border.
      targetWindow = {to.border.xmin + (from.window.xmin - from.border.xmin),
                      to.border.xmax - (from.border.xmax - from.window.xmax),
                      to.border.ymin + (from.window.ymin - from.border.ymin),
                      to.border.ymax - (from.border.ymax - from.window.ymax)};
    }
    const Transform2D fit = anchorTransform(from.window, targetWindow, from.anchor);
    if (!window && sourceGeom) {
      // Each pass detaches the lowest entry, so the search starts at 1 again until the source is
      // empty. The nodes themselves change parent; no copies are made.
      for (int n = itemNumberAtOrAfter(sourceGeom, 1); n < kNoItemNumber; n = itemNumberAtOrAfter(sourceGeom, 1)) {
        ItemTreeNode* node = detachEntry(sourceGeom, static_cast<int16_t>(n));
        // Without this exit a failed detach would find the same number for ever.
        if (!node) break;
        transformSubtree(node, fit);
        insertItemNode(node, targetGeom);
      }
      refreshNodePath(targetGeom);
      // Comes after the drawing has been inserted, because redrawPanelWindow adds the placeholder
      // only while GEOM is empty. The source's colour and width go along to the target.
      redrawPanelWindow(workspace, target, targetWindow, windowVisible(target), from.style, from.colour, from.width);
    }
    noteElementChanged(workspace, target, childEntryNumber(target, targetGeom));
    if (optionGivenBySpelling(g, "CP")) carryItemsIntoNewGroup(workspace, g, root);
    // Attached items follow the window's lower-left corner and its change
    // of size, each option to its own anchor.
    const Point2D corner{targetWindow.xmin - from.window.xmin, targetWindow.ymin - from.window.ymin};
    // Zero when the window keeps its size, in which case every option moves its items by the
    // corner's shift alone.
    const Point2D grow{(targetWindow.xmax - targetWindow.xmin) - (from.window.xmax - from.window.xmin),
                       (targetWindow.ymax - targetWindow.ymin) - (from.window.ymax - from.window.ymin)};
    for (const AttachedOption& o : kAttachedOptions)
      if (optionGivenBySpelling(g, o.spelling))
        moveWindowItems(workspace, g, o.spelling, root, {corner.x + o.w * grow.x, corner.y + o.h * grow.y},
                          oldNumber, newNumber);
  } else {
    // The target has no GEOM child to receive a drawing.
    if (sourceGeom) emptyPanelSection(sourceGeom);
    if (!window && optionGivenBySpelling(g, "DCENXY")) {
      // The items centred on the drawing go with it.
      ItemListEntry* list = getItemListParam(g, optionKeywordNumber("DCENXY"), 0, root);
      // The status check keeps anything from being deleted when the list could not be read; the
      // list is still released below.
      for (ItemListEntry* e = list; e && g.statusCode.isBlank(); e = e->next)
        for (NumberRange* range = e->ranges; range; range = range->next) {
          recordUndoSectionOld(workspace, e->cursor.section, range->first, range->last);
          for (int n = itemNumberAtOrAfter(e->cursor.section, range->first); n < kNoItemNumber && n <= range->last;
               n = itemNumberAtOrAfter(e->cursor.section, n + 1))
            deleteItemByNumber(e->cursor.section, static_cast<int16_t>(n));
        }
      releaseItemList(&list);
    }
    if (window)
      for (const AttachedOption& o : kAttachedOptions)
        if (optionGivenBySpelling(g, o.spelling)) moveWindowItems(workspace, g, o.spelling, root, moved, 0, 0);
  }
  if (!window && sourceGeom) noteElementChanged(workspace, source, childEntryNumber(source, sourceGeom));
}

// Gives the referenced panels consecutive numbers, starting at the FILENUM value or at 1.
void panelSeqCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  float first = 1.0f;
  if (optionGivenBySpelling(g, "FILENUM")) {
    const ParameterSlot& slot = parameterSlot(g, optionKeywordNumber("FILENUM"));
    if (slot.numberCount > 0) first = numberAt(g, slot.firstNumber);
  }
  if (!optionPresent(g, kLeadingArgument)) return;
  // Each reference is a section path and an item number, from the root.
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  for (int i = 0; i < slot.numberCount; ++i) {
    // Numbers and texts are paired by position; a number without a text is looked up in the root.
    ItemTreeNode* panel = panelFromReference(g, root, slot.firstNumber + i, i < slot.textCount ? slot.firstText + i : -1);
    if (!g.statusCode.isBlank()) return;
    // The number follows the position in the list, so a reference that names no panel still uses
    // one up: starting at 5, the first and third panels get 5 and 7 when the second is not found.
    if (panel) setPanelNumber(workspace, panel, static_cast<int>(first) + i);
  }
}

// Traces the loop around the given point in the view's target section and stores it as a filled
// group. The colour is resolved before the trace, so a colour error ends the command with nothing
// stored.
void fillPanelCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root || !call.view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (!optionPresent(g, kLeadingArgument) || parameterSlot(g, kLeadingArgument).numberCount < 2) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  Point2D point{};
  if (!getLengthValue(g, slot.firstNumber, unit, point.x) || !getLengthValue(g, slot.firstNumber + 1, unit, point.y))
    return;
  int colour = 0;
  if (optionGivenBySpelling(g, "CMYK")) {
    colour = defineColourParam(workspace);
    if (!g.statusCode.isBlank()) return;
  }
  Item* loop = traceLoopAtPoint(workspace, call.view->targetCursor.section, point, nullptr);
  if (!loop) {
    g.statusCode.set(status::UINPTH);
    return;
  }
  // Maps the colour into the classes from 1000 up: both 5 and 1005 give 1005, and no colour gives
  // 1000.
  const int16_t fillClass = static_cast<int16_t>(colour % 1000 + 1000);
  ItemTreeNode* section = storeNewItem("FP", false, loop, fillClass, true);
  if (!section) return;
  // The stored group is the one holding the loop's first item; its record
  // takes the fill mode.
  forEachEntry(section, [&](const SectionEntry& e) {
    // The search goes by class and name start, so earlier FP groups of the same colour in this
    // section match as well and get the same mode.
    if (e.section && e.section->record && e.section->record->sectionClass == fillClass &&
        panelSectionName(e.section).rfind("FP", 0) == 0)
      e.section->record->marginMode = kFillMarginMode;
  });
}

// Moves the items of the option's list by the offset and, with a new number
// above 0, writes the new step number over the old one in their texts.
void moveWindowItems(EngineContext* workspace, EngineGlobals& g, const char* option, const SectionCursor& base,
                       Point2D offset, int oldNumber, int newNumber) {
  ItemListEntry* list = getItemListParam(g, optionKeywordNumber(option), 0, base);
  if (!g.statusCode.isBlank()) {
    releaseItemList(&list);
    return;
  }
  for (ItemListEntry* e = list; e; e = e->next) {
    ItemTreeNode* section = e->cursor.section;
    for (NumberRange* range = e->ranges; range; range = range->next) {
      // Covers both changes made below, the rewritten texts and the shift, so it has to precede
      // the loop.
      recordUndoSectionOld(workspace, section, range->first, range->last);
      for (int n = itemNumberAtOrAfter(section, range->first); n < kNoItemNumber && n <= range->last;
           n = nextItemNumber(section, n)) {
        const SectionEntry entry = findEntry(section, static_cast<int16_t>(n));
        // Only texts listed directly are renumbered; those inside a listed subsection are moved
        // with it but keep their wording. An old number of 0 makes replaceStepNumbers replace
        // every standalone number.
        if (entry.item && entry.item->kind == ItemKind::Text && newNumber > 0) {
          TextItem* text = static_cast<TextItem*>(entry.item);
          packStdString(replaceStepNumbers(stringToStd(text->text), oldNumber, newNumber), &text->text);
        }
        if (entry.section) {
          translateItemTree(entry.section, offset.x, offset.y);
          refreshNodePath(entry.section);
        } else if (entry.item) {
          // A pure shift: the two offsets come first, followed by the identity matrix.
          transformItem(Transform2D{offset.x, offset.y, 1.0f, 0.0f, 0.0f, 1.0f}, entry.item);
          // The section's entry is refreshed after the item has changed under it; whole
          // subsections get refreshNodePath instead.
          refreshItemEntry(section, static_cast<int16_t>(n));
        }
      }
    }
  }
  releaseItemList(&list);
}

}  // namespace engine
