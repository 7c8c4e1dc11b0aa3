/*
 * Carries out SELection: it either picks items near a point or fills the engine's selection table
 * with items or whole sections. selectionCommand reads the style options and builds the command
 * filter before it chooses a branch, because the scan works through that filter. scanSelection
 * follows SECTION and END brackets to know which fill, stroke and colour apply to an item, and
 * compactSelection then shortens the table. The class branches leave nothing in the table: their
 * result goes as text into the variable and the table is reset. A non-blank status code in the
 * engine globals stops the scan and keeps text from being stored.
 */
#include "engine/item_commands/selection_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/plot_output/style_sets.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_picking.h"
#include "engine/scan/item_scan.h"
#include "engine/scan/loop_table.h"
#include "engine/scan/selection_text.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// These numbers index the command's parsed options in optionPresent and parameterSlot, so each has
// to match its option's place in the command's parameter table.
constexpr int kSelectClass = 37;
constexpr int kSelectClasses = 38;
constexpr int kSelectColour = 42;
constexpr int kSelectCoord = 50;
constexpr int kSelectFill = 110;
constexpr int kSelectGroup = 128;
constexpr int kSelectLn = 157;
constexpr int kSelectOff = 178;
constexpr int kSelectSection = 225;
constexpr int kSelectSn = 234;
constexpr int kSelectStroke = 244;
constexpr int kSelectStyle = 245;
constexpr int kSelectStrokeWidth = 250;
constexpr int kSelectVariable = 285;

// The pick radius of COOrd, in the workspace's lengths.
constexpr float kPickRadius = 5.0f;
constexpr int kPickAnyKind = 5;

// What the style options ask of the items a scan takes.
struct StyleRequest {
  bool stroke = false;
  bool fill = false;
  bool width = false;
  bool colour = false;
  float strokeWidth = 0.0f;
  int colourValue = 0;
  bool any() const { return stroke || fill || width || colour; }
};

// A style scope a colour section opened: the depth it opened at, what it
// opened (fill, stroke) and the colours in force inside it.
struct StyleScope {
  int depth = 0;
  bool fill = false;
  bool stroke = false;
  bool outer = false;  // the outermost colour section: both colours end with it
  // These are the colours that were in force just before the scope opened. leaveSections puts them
  // back when the scope closes; -1 means that no colour had been set.
  int fillColour = -1;
  int strokeColour = -1;
};

// scopes is a stack with the innermost scope last. The two colours are the current ones, while
// fill and stroke hold as long as any open scope has them, so a nested scope without flags does
// not end them.
struct ScanState {
  std::vector<StyleScope> scopes;
  int fillColour = -1;
  int strokeColour = -1;
  bool inFill() const {
    return std::any_of(scopes.begin(), scopes.end(), [](const StyleScope& s) { return s.fill; });
  }
  bool inStroke() const {
    return std::any_of(scopes.begin(), scopes.end(), [](const StyleScope& s) { return s.stroke; });
  }
};

// A colour section entered at depth: its class c (1000..1999) and flags t.
// Answers whether its contents are to be skipped (a stroke width that
// differs from SWIDth's).
bool enterStyleSection(ScanState& st, const SectionItem& section, int depth, const StyleRequest& r) {
  const int c = section.typeCode;
  if (c < 1000 || c > 1999) return false;
  // A t above 9 opens a fill scope and a non-zero last digit opens a stroke scope. For class 1005,
  // t = 10 sets fill colour 5 and t = 1 sets stroke colour 5; t = 11 opens both but sets only the
  // stroke colour.
  const int t = section.fillMode;
  StyleScope scope;
  scope.depth = depth;
  scope.fillColour = st.fillColour;
  scope.strokeColour = st.strokeColour;
  if (c > 1000) {
    const int colour = c % 1000;
    scope.outer = std::none_of(st.scopes.begin(), st.scopes.end(), [](const StyleScope& s) { return s.outer; });
    // Without flags the colour applies to both fill and stroke, but the scope counts as neither.
    // Outside an enclosing fill or stroke scope, only a request for colour alone can match through
    // it.
    if (t <= 0) {
      st.fillColour = st.strokeColour = colour;
      st.scopes.push_back(scope);
      return false;
    }
    if (t % 10 == 0) st.fillColour = colour;
    else st.strokeColour = colour;
  }
  scope.fill = t > 9;
  scope.stroke = t % 10 > 0;
  st.scopes.push_back(scope);
  // The scope is pushed even when the contents are to be skipped, because leaveSections restores
  // the earlier colours from it.
  return scope.stroke && r.width && std::abs(section.strokeWidth - r.strokeWidth) > kPointTolerance;
}

// Leaving a section at depth closes the scopes opened at or below it.
void leaveSections(ScanState& st, int depth) {
  // Scopes close from the innermost outward, so the colours left at the end are those from before
  // the outermost scope closed here.
  while (!st.scopes.empty() && st.scopes.back().depth >= depth) {
    st.fillColour = st.scopes.back().fillColour;
    st.strokeColour = st.scopes.back().strokeColour;
    st.scopes.pop_back();
  }
}

// Whether the style options take an item at the scan's place.
bool styleTakes(const ScanState& st, const StyleRequest& r) {
  const bool fill = st.inFill();
  const bool stroke = st.inStroke();
  const auto colourIs = [&](int c) { return !r.colour || c == r.colourValue; };
  // When fill is asked for together with stroke or a width, either kind of scope will do and the
  // colour may match either one. Asked for alone, a kind must match by its own colour.
  if (r.fill && (r.stroke || r.width))
    return (fill || stroke) && (!r.colour || st.fillColour == r.colourValue || st.strokeColour == r.colourValue);
  if (r.fill) return fill && colourIs(st.fillColour);
  if (r.stroke || r.width) return stroke && colourIs(st.strokeColour);
  if (r.colour) return !st.scopes.empty() && (st.fillColour == r.colourValue || st.strokeColour == r.colourValue);
  return true;
}

std::string sectionPath(EngineContext* workspace, ItemTreeNode* section) {
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  std::string path;
  cursorPathText(cursor, &path);
  return path;
}

// The path of a section from the target section: empty for the target, its
// names below the target, else its absolute path.
std::string relativePath(EngineContext* workspace, ItemTreeNode* section, const SectionCursor& target) {
  if (section == target.section) return {};
  const std::string path = sectionPath(workspace, section);
  std::string base;
  cursorPathText(target, &base);
  // The closing colon keeps names from matching by their beginning. For target ":A", section
  // ":A:B" gives "B", but ":AB" does not start with ":A:" and keeps its absolute path. The root
  // path ":" already ends in one.
  if (base != ":") base += ':';
  return path.compare(0, base.size(), base) == 0 ? path.substr(base.size()) : path;
}

// The scan of branch A: the items of the target that pass the filter, LN
// and the style options go into the table.
bool scanSelection(EngineGlobals& g, EngineContext* workspace, const SectionCursor& target, bool ln,
                   const StyleRequest& style, bool& merged) {
  SelectionTable& t = g.selection;
  // Without VARiable the items themselves are the result and end up in one entry; with it the
  // entries are kept apart, because the text is built from their paths and numbers.
  const bool gathering = !optionPresent(g, kSelectVariable);
  // LN without a number takes the first match.
  int32_t nth = 1;
  if (ln && parameterSlot(g, kSelectLn).numberCount > 0 && !getCountParamInt(g, kSelectLn, nth)) return false;
  ItemListEntry* references = nullptr;
  if (optionPresent(g, kLeadingArgument)) {
    references = getItemListParam(g, kLeadingArgument, 0, target);
    if (references == nullptr) return false;
  }
  ItemScan* scan = nullptr;
  startItemScan(target, &commandItemFilter(), references, references == nullptr, identityTransform(),
                references ? 2 : 0, &scan);
  if (scan == nullptr) {
    releaseItemList(&references);
    return false;
  }
  ScanState st;
  int depth = 0;
  int skipDepth = 0;  // > 0: the contents of the section opened at this depth are passed over
  int matched = 0;
  std::string previousPath;
  int16_t previousNumber = -1;
  bool previousTaken = false;
  while (scan != nullptr && g.statusCode.isBlank() && static_cast<int>(t.entries.size()) < kMaxSelectionEntries) {
    Item* item = nullptr;
    // nextScanItem may end the scan and leave it null along with the last item, so the section is
    // read beforehand as a fallback for the reading after the call.
    ItemTreeNode* section = scan->walk ? walkCurrentSection(scan->walk) : nullptr;
    nextScanItem(&scan, &item);
    if (item == nullptr) break;
    if (item->kind == ItemKind::Section) {
      ++depth;
      // While a section is skipped, nested ones open no scope, but depth still counts them so that
      // the right END closes the skip.
      if (skipDepth == 0 && style.any() && enterStyleSection(st, *static_cast<SectionItem*>(item), depth, style))
        skipDepth = depth;
      freeItem(&item);
      continue;
    }
    if (item->kind == ItemKind::End) {
      // Scopes and skips were noted with the depth reached after entering the section, so both are
      // closed before depth goes down.
      if (skipDepth == depth) skipDepth = 0;
      leaveSections(st, depth);
      --depth;
      freeItem(&item);
      continue;
    }
    section = scan && scan->walk ? walkCurrentSection(scan->walk) : section;
    const bool inScope = st.inFill() || st.inStroke();
    if (skipDepth > 0 || (style.any() && !styleTakes(st, style))) {
      // A refusal inside a fill or stroke scope settles the rest of the current section, its
      // nested sections included, up to its END.
      if (inScope && skipDepth == 0) skipDepth = depth;
      previousTaken = false;
      freeItem(&item);
      continue;
    }
    // matched counts only items that got past the skip and style tests, so LN 3 takes the third of
    // those and the loop then stops.
    if (ln && ++matched != nth) {
      previousTaken = false;
      freeItem(&item);
      continue;
    }
    const std::string path = section ? relativePath(workspace, section, target) : std::string();
    // Compaction during the scan makes room before the table reaches its limits. It is not done
    // when gathering, where the entries are joined into one at the end anyway.
    if (!gathering && (static_cast<int>(t.entries.size()) >= kSelectionCompactEntries ||
                       t.sectionText.size() >= kSelectionCompactText)) {
      if (!compactSelection(workspace, t, merged)) {
        freeItem(&item);
        break;
      }
    }
    const int16_t number = item->number;
    // An item may extend the previous range only when it lies in the same section, has a higher
    // number and no item was refused here in between. If 300 is refused by style, 200 and 400 do
    // not join, as a range 200..400 would take 300 in.
    const bool joins = previousTaken && path == previousPath && number > previousNumber;
    // The item is handed over here: unlike on the refusal paths above, nothing frees it after this
    // call.
    if (!addItemToSelection(t, path, number, joins, item)) break;
    previousPath = path;
    previousNumber = number;
    previousTaken = true;
    if (ln) break;
  }
  if (scan != nullptr) endItemScan(&scan);
  releaseItemList(&references);
  if (gathering && !t.entries.empty()) {
    // The items are gathered in one entry of the whole current section.
    for (size_t i = 1; i < t.entries.size(); ++i)
      appendItemChain(t.entries[i].items.release(), t.entries[0].items.head());
    // The dropped entries have given up their chains through release(), so the items live on in
    // the first entry.
    t.entries.resize(1);
    t.sectionText = "*";
    t.entries[0].pathStart = 0;
    t.entries[0].pathEnd = 1;
  }
  return g.statusCode.isBlank();
}

bool readStyleRequest(EngineGlobals& g, EngineContext* workspace, StyleRequest& r) {
  r.stroke = optionPresent(g, kSelectStroke);
  r.fill = optionPresent(g, kSelectFill);
  r.width = optionPresent(g, kSelectStrokeWidth);
  r.colour = optionPresent(g, kSelectColour);
  if (r.width && !getLengthParam(g, kSelectStrokeWidth, workspace->unitFactor, r.strokeWidth)) return false;
  if (r.colour) {
    int16_t n = 0;
    if (!getCountParam(g, kSelectColour, n)) return false;
    // Only the last three digits count, as with the section classes: 5 and 1005 both ask for
    // colour 5.
    r.colourValue = n % 1000;
  }
  return true;
}

// CLAss n, or CLAsses pairs first..last.
bool sectionClassMatches(const EngineGlobals& g, int16_t sectionClass) {
  if (optionPresent(g, kSelectClass)) {
    // Parameters are held as floats, so adding 0.5 before the cut rounds to the nearest class:
    // 36.9999 still matches 37.
    const ParameterSlot& s = parameterSlot(g, kSelectClass);
    for (int i = 0; i < s.numberCount; ++i)
      if (static_cast<int>(numberAt(g, s.firstNumber + i) + 0.5f) == sectionClass) return true;
  }
  if (optionPresent(g, kSelectClasses)) {
    const ParameterSlot& s = parameterSlot(g, kSelectClasses);
    // An odd last number has no partner and is ignored: 10 20 30 gives just the range 10..20.
    for (int i = 0; i + 1 < s.numberCount; i += 2) {
      const int first = static_cast<int>(numberAt(g, s.firstNumber + i) + 0.5f);
      const int last = static_cast<int>(numberAt(g, s.firstNumber + i + 1) + 0.5f);
      if (sectionClass >= first && sectionClass <= last) return true;
    }
  }
  return false;
}

// Whether the section lies inside the view's section or contains it.
bool relatesToView(const ItemTreeNode* section, const ItemTreeNode* viewSection) {
  if (viewSection == nullptr) return true;
  for (const ItemTreeNode* s = section; s != nullptr; s = s->record ? s->record->parentSection : nullptr)
    if (s == viewSection) return true;
  for (const ItemTreeNode* s = viewSection; s != nullptr; s = s->record ? s->record->parentSection : nullptr)
    if (s == section) return true;
  return false;
}

bool selectGroupsInTree(EngineGlobals& g, EngineContext* workspace, ItemTreeNode* section,
                        const ItemTreeNode* viewSection) {
  bool ok = true;
  forEachSectionEntry(section, [&](ItemTreeNode* sub) {
    if (!ok) return false;
    // A matching section is taken whole and not searched further, so matches nested in it add no
    // entries of their own. External nodes can match but are not descended into.
    if (sub->record && sectionClassMatches(g, sub->record->sectionClass) && relatesToView(sub, viewSection)) {
      ok = selectWholeSection(g.selection, sectionPath(workspace, sub));
    } else if (sub->kind != kExternalNode) {
      ok = selectGroupsInTree(g, workspace, sub, viewSection);
    }
    return ok;
  });
  return ok;
}

// Branch B: each section of the view's tree is taken whole by the first of
// it and its parents whose class matches.
bool selectClassesOfTree(EngineGlobals& g, EngineContext* workspace, ItemTreeNode* section) {
  bool ok = true;
  forEachSectionEntry(section, [&](ItemTreeNode* sub) {
    if (!ok) return false;
    // The climb stops at the section being walked, so a parent already tested higher up is not
    // tested again in the recursion.
    for (ItemTreeNode* s = sub; s != nullptr && s != section; s = s->record ? s->record->parentSection : nullptr) {
      if (s->record && sectionClassMatches(g, s->record->sectionClass)) {
        ok = selectWholeSection(g.selection, sectionPath(workspace, s));
        return ok;
      }
    }
    bool hasSub = false;
    // Returning false ends this walk at the first sub-section, as only its existence matters.
    forEachSectionEntry(sub, [&](ItemTreeNode*) {
      hasSub = true;
      return false;
    });
    if (hasSub && sub->kind != kExternalNode) ok = selectClassesOfTree(g, workspace, sub);
    return ok;
  });
  return ok;
}

void storeText(EngineGlobals& g, EngineContext* workspace, bool ln, bool level, bool cont) {
  if (!g.statusCode.isBlank() || !optionPresent(g, kSelectVariable) || g.interpreter.names.nameSlotCount < 1) return;
  std::string text;
  // If the text cannot be built, the variable keeps its old value.
  if (!buildSelectionText(g.selection, ln, level, cont, text)) return;
  const VariableName& name = g.interpreter.names.nameSlots[0];
  if (name.kind != kTextVariable) return g.statusCode.set(status::UIVTYP);
  clearPendingVariables(workspace->variables.store, g.statusCode);
  setStringVariablePath(&workspace->variables.store, g.statusCode, name, 1, text.data(), static_cast<int>(text.size()));
}

void pickAtCoordinate(EngineGlobals& g, EngineContext* workspace, EngineView* view) {
  // COOrd without a full point is the way to drop the current picks.
  if (parameterSlot(g, kSelectCoord).numberCount < 2) {
    workspace->pickedItems.reset();
    workspace->hasPicks = 0;
    return;
  }
  Point2D point;
  if (!getPointParam(g, kSelectCoord, workspace->unitFactor, point)) return;
  const SectionCursor& cursor = view && view->sectionCursor.section ? view->sectionCursor : workspace->currentSection;
  PickResult result;
  pickItemsAtPoint(cursor, point, 0, 0, kPickAnyKind, kPickRadius * workspace->unitFactor, false, &result);
  // A miss leaves earlier picks as they are, while a hit is added to them.
  if (!result.best) return;
  appendItemChain(result.best.release(), workspace->pickedItems.head());
  workspace->hasPicks = 1;
}

}  // namespace

void resetSelection(EngineContext* workspace) {
  resetSelectionTable(selectionTable());
  if (workspace != nullptr) workspace->hasPicks = 0;
}

// Rewrites an entry for a whole section as one item of the parent section, so that sections side
// by side can share a path. If ":A:B" has number 300 in ":A", its entry becomes path ":A" with
// items 300 to 300. merged is set but not cleared here, so callers start it at false and can pass
// it through several calls.
bool compactSelection(EngineContext* workspace, SelectionTable& t, bool& merged) {
  EngineGlobals& g = engineGlobals();
  bool changed = true;
  // Each rewrite erases and may insert entries, so the search starts again from the first one. It
  // comes to an end because a rewritten entry has lowerBound 1 and is passed over from then on.
  while (changed) {
    changed = false;
    for (size_t i = 0; i < t.entries.size(); ++i) {
      SelectionEntry& e = t.entries[i];
      // Only entries open at both ends stand for a whole section; a limited range has to keep its
      // own path.
      if (e.lowerBound > 0 || e.upperBound < kOpenItemNumber) continue;
      const std::string path(selectionEntryPath(t, e));
      if (path.empty() || path == ":" || path == "*") continue;
      const size_t colon = path.find_last_of(':');
      const std::string name = path.substr(colon == std::string::npos ? 0 : colon + 1);
      // ":A:B" has parent ":A" and ":A" has parent ":", while a bare "B" has an empty parent,
      // which stands for the target section.
      const std::string parent = colon == std::string::npos ? std::string() : colon == 0 ? std::string(":") : path.substr(0, colon);
      // Sections named "U" or "D", alone or followed by a blank, and "U" followed by a digit keep
      // their own path: "U1" stays, "UX" can be rewritten.
      const bool unitName = name.size() >= 1 && ((name[0] == 'U' && (name.size() == 1 || name[1] == ' ' ||
                                                                    (name[1] >= '0' && name[1] <= '9'))) ||
                                                 (name[0] == 'D' && (name.size() == 1 || name[1] == ' ')));
      if (unitName) continue;
      const int16_t number = sectionNumberByPathOrMinus(workspace, path.c_str());
      if (number <= 0) continue;
      SelectionEntry moved = std::move(e);
      t.entries.erase(t.entries.begin() + static_cast<std::ptrdiff_t>(i));
      if (!selectionPathPosition(t, parent, moved.pathStart, moved.pathEnd)) return false;
      moved.firstItem = moved.lastItem = number;
      moved.lowerBound = 1;
      moved.upperBound = number;
      // Entries of one section stay in item order; one the entry covers goes.
      auto at = t.entries.begin();
      while (at != t.entries.end() && !(at->pathStart == moved.pathStart && at->firstItem > number)) ++at;
      // If the parent already has an entry for 200..500, section 300 is in it and the rewritten
      // entry is dropped, so the section is not listed twice.
      const auto covered = std::find_if(t.entries.begin(), t.entries.end(), [&](const SelectionEntry& o) {
        return o.pathStart == moved.pathStart && o.firstItem <= number && o.lastItem >= number;
      });
      if (covered == t.entries.end()) t.entries.insert(at, std::move(moved));
      merged = true;
      changed = true;
      break;
    }
  }
  // The paths no entry refers to any longer are squeezed out.
  if (merged) {
    std::string text;
    for (SelectionEntry& e : t.entries) {
      const std::string path(selectionEntryPath(t, e));
      // The bars on both sides make whole paths match, so "B" is not found inside "BC". The
      // leading bar also makes the position fit text directly: in "|A|BC|" the match "|BC|" is at
      // 2, where "BC" starts in "A|BC".
      const size_t found = path.empty() ? std::string::npos : ("|" + text + "|").find("|" + path + "|");
      int16_t start = static_cast<int16_t>(text.size());
      if (!path.empty() && found == std::string::npos) {
        if (!text.empty()) text += '|';
        start = static_cast<int16_t>(text.size());
        text += path;
      } else if (!path.empty()) {
        start = static_cast<int16_t>(found);
      }
      e.pathStart = start;
      e.pathEnd = static_cast<int16_t>(start + path.size());
    }
    // The old text is replaced only now, because the loop reads each entry's path from it through
    // the old offsets.
    t.sectionText = std::move(text);
  }
  return g.statusCode.isBlank();
}

void selectionCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr || workspace->root == nullptr) return g.statusCode.set(status::UWSCUR);
  // COOrd is dealt with alone and leaves the selection table and its entries untouched.
  if (optionPresent(g, kSelectCoord)) return pickAtCoordinate(g, workspace, call.view);
  SelectionTable& t = g.selection;
  t.scopeFlag = optionPresent(g, kSelectSn) ? 1 : 0;
  const bool ln = optionPresent(g, kSelectLn);
  std::vector<SelectionEntry> setAside;
  // LN works on an emptied entry list; the former entries are moved back at the end of the
  // command.
  if (ln) {
    setAside = std::move(t.entries);
    t.entries.clear();
  }
  // Unless OFF is given, the command starts from an empty table; with it the new entries come on
  // top of those already there.
  if (!optionPresent(g, kSelectOff)) {
    clearEngineLoopTable();
    resetSelection(workspace);
  }
  bool merged = false;
  StyleRequest style;
  bool ok = true;
  if (optionPresent(g, kSelectStyle)) {
    std::string name;
    getTextParamAsString(g, kSelectStyle, name);
    int32_t number = 0;
    t.style = findStyleSet(name, number);
    ok = t.style != nullptr;
  }
  // The order matters: a style option that cannot be read stops the command before the filter is
  // built, and no branch runs without the filter.
  ok = ok && readStyleRequest(g, workspace, style) && buildItemFilterWithLevel(g, workspace, 1);
  const bool group = optionPresent(g, kSelectGroup);
  const bool classes = optionPresent(g, kSelectClass) || optionPresent(g, kSelectClasses);
  ItemTreeNode* viewSection = call.view ? call.view->sectionCursor.section : workspace->currentSection.section;
  // The class branches need GROUP together with CLAss or CLAsses; any other combination goes
  // through the item scan.
  if (ok && (!group || !classes)) {
    bool restricted = false;
    int count = 0;
    countFilterSelections(g, restricted, count);
    // With no item list, filter restriction or style option nothing is scanned, so a bare command
    // selects nothing.
    if (optionPresent(g, kLeadingArgument) || restricted || style.any()) {
      SectionCursor target;
      if (getTargetSection(g, false, target)) {
        // A failed scan may have left part of its result in the table, so everything is thrown
        // away.
        if (!scanSelection(g, workspace, target, ln, style, merged)) {
          clearEngineLoopTable();
          resetSelectionTable(t);
        } else if (!ln && !t.entries.empty()) {
          (void)compactSelection(workspace, t, merged);
        }
        if (g.statusCode.isBlank()) storeText(g, workspace, ln, merged, true);
        releaseTargetSection(target);
      }
      if (ln) clearEngineLoopTable();
    }
  } else if (ok && optionPresent(g, kLeadingArgument)) {
    if (selectClassesOfTree(g, workspace, viewSection ? viewSection : workspace->root)) storeText(g, workspace, false, false, false);
    // The table served only to build the text, so it is emptied whether or not the walk succeeded.
    resetSelectionTable(t);
  } else if (ok) {
    SectionCursor from;
    const bool section = optionPresent(g, kSelectSection);
    if (!section || getTargetSection(g, false, from)) {
      // A section named in the command is searched in full, hence the null view section; otherwise
      // the search starts at the view's section and keeps to sections related to it.
      ItemTreeNode* start = section ? from.section : (viewSection ? viewSection : workspace->root);
      if (selectGroupsInTree(g, workspace, start, section ? nullptr : viewSection))
        storeText(g, workspace, false, false, false);
      if (section) releaseTargetSection(from);
    }
    resetSelectionTable(t);
  }
  // From here on the clean-up also runs after a failure, so that neither the scope flag nor the
  // filter reaches the next command.
  t.scopeFlag = 0;
  resetCommandFilterState();
  if (ln) {
    // What LN found goes out of use with this local list, leaving the stored text as its result.
    std::vector<SelectionEntry> taken = std::move(t.entries);
    t.entries = std::move(setAside);
  }
}

void addSelectionCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("SELection")), &selectionCommand);
}

}  // namespace engine
