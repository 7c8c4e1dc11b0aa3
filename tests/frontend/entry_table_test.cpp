// Every front-end entry of items, layers, sections, variables, line types and
// drawing defaults called once on a workspace and an output object: a
// watcher of the entry frames sees each take the lock with the form its table
// gives (nothing current, the pair, the workspace alone, the pair pushed, the
// error code taken), and after each call the default context is current and
// the lock free. Forward and field entries open no frame.
#include <gtest/gtest.h>

#include <future>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "frontend/app_entries.h"
#include "frontend/board_info_entries.h"
#include "frontend/doc_plot_entries.h"
#include "frontend/document_open_entries.h"
#include "frontend/drawing_defaults_entries.h"
#include "frontend/entry_forms.h"
#include "frontend/hint_entries.h"
#include "frontend/snap_entries.h"
#include "frontend/item_geometry_entries.h"
#include "frontend/layer_entries.h"
#include "frontend/layer_table_entries.h"
#include "frontend/line_type_entries.h"
#include "frontend/measure_entries.h"
#include "frontend/plot_style_entries.h"
#include "frontend/section_entries.h"
#include "frontend/selection_move_entries.h"
#include "frontend/variable_entries.h"

namespace engine {
namespace {
namespace entry_table_test {

// The frames seen during one call.
struct SeenFrame {
  // The form is kept with the two pointers the frame was given; the loop below compares all three
  // with the table.
  EntryForm form;
  EngineContext* workspace;
  EngineView* view;
  // Taken while the frame is open, so it tells about the moment of the call and not about the
  // state the entry leaves behind.
  bool locked;
};
// A watcher is a plain function without a parameter for the test object, so what it sees goes to a
// list with static lifetime. The list outlives a test; whoever reads it has to clear it first.
std::vector<SeenFrame>& seen() {
  static std::vector<SeenFrame> frames;
  return frames;
}
bool lockIsFree() {
  // The probe runs on a second thread because the holder of a lock cannot find out by trying it
  // whether others are kept out. A lock that is obtained is given back on that same thread, and
  // get() waits until this is done.
  return std::async(std::launch::async, [] {
           const bool taken = engineLock().try_lock();
           if (taken) engineLock().unlock();
           return taken;
         }).get();
}
// Runs inside the entry frame and waits there for the probing thread. This cannot deadlock
// although the engine lock is held, because the probe tries the lock and does not wait for it.
void watch(const EntryForm& form, EngineContext* workspace, EngineView* view) {
  seen().push_back({form, workspace, view, !lockIsFree()});
}

// The forms of the entry tables: what the frame makes current.
enum class Expect { Frameless, Locked, Pair, WorkspaceOnly, Stack, LockedErrorCode };

// The switch has no default, so a compiler can warn when a form is added and gets no text. The
// return after it serves a value outside the enumeration.
const char* nameOf(Expect e) {
  switch (e) {
    case Expect::Frameless: return "no frame";
    case Expect::Locked: return "locked";
    case Expect::Pair: return "workspace and output object";
    case Expect::WorkspaceOnly: return "workspace";
    case Expect::Stack: return "stacked workspace";
    case Expect::LockedErrorCode: return "locked with the error code";
  }
  return "";
}

// The name only labels a failure and is not used to find the function, so nothing notices when the
// two differ. Both pointers are passed to call even for an entry that takes neither.
struct Entry {
  const char* name;
  Expect form;
  std::function<void(EngineContext*, EngineView*)> call;
};

class EntryTable : public ::testing::Test {
 protected:
  void SetUp() override {
    constructWorkspace(&workspace);
    view.reset(newEngineView());
    // The watcher goes in after workspace and view are made and comes out before they are
    // released, so frames opened by setting up or releasing them are not recorded.
    setEntryFrameWatcher(watch);
  }
  void TearDown() override {
    setEntryFrameWatcher(nullptr);
    // The pair is dropped while view and workspace still exist. If a failed case left them
    // current, the lines below would otherwise release objects the context still points at.
    setCurrentContext(nullptr, nullptr);
    view.reset();
    releaseWorkspace(&workspace);
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(EntryTable, EachEntryTakesTheLockAndSetsAndResetsTheContextAsItsFormSays) {
  // Item entries get the address of this one list, and it is freed once after the loop. Like the
  // objects below, it is declared before the table because the lambdas hold it by reference.
  Item* items = nullptr;
  // One drag record passes through a series of entries, so their order in the table matters: it is
  // initialised, given limits, initialised again for selecting, given the point 1,2, and only then
  // stepped to 3,2 and exploded.
  DragRecord drag;
  // The defaults records also depend on table order. Get and Copy entries fill arrow, hatch,
  // dimension, text, geometry and unnamed, and the Store entries further down hand the same
  // objects back. graphic, lineLabel and mate are stored as constructed, since no entry here fills
  // them.
  PdefArrow arrow;
  PdefDimension dimension;
  PdefGeometry geometry;
  PdefGraphic graphic;
  PdefHatch hatch;
  PdefLineLabel lineLabel;
  PdefMate mate;
  PdefText text;
  // The empty braces set the bytes to zero; a bare declaration would leave them indeterminate
  // until engineCopyUnnamedPart is called.
  std::array<uint8_t, kUnnamedDefaultsSize> unnamed{};
  // This and the three variables after it are scratch places for answers. Entries overwrite each
  // other's results, and no expectation reads them.
  std::string out;
  std::vector<std::string> names;
  float number = 0;
  int whole = 0;
  // Arguments are just enough to make the call; many are null or empty, because the loop judges
  // the frame and not the answer. The form cannot be read off the parameters: engineIsReservedType
  // takes a workspace but opens no frame, engineIsVariableDefined takes one and only locks, and
  // engineGetNumberVariable stacks it where engineGetStringVariable sets it. A null argument does
  // not spare the frame either: enginePasteFile gets one and must still be seen locked.
  const std::vector<Entry> entries = {
      // Items and geometry.
      {"engineCopyItem", Expect::Frameless, [&](auto, auto) { engineCopyItem(nullptr, &items); }},
      {"engineAppendItemChain", Expect::Frameless, [&](auto, auto) { (void)engineAppendItemChain(nullptr, &items); }},
      {"engineFreeItemTree", Expect::Frameless, [&](auto, auto) { ItemTreeNode* t = nullptr; engineFreeItemTree(&t); }},
      {"engineCopyItemList", Expect::Frameless, [&](auto, auto) { engineCopyItemList(nullptr, &items); }},
      {"engineAppendItemCopy", Expect::Frameless, [&](auto, auto) { engineAppendItemCopy(nullptr, &items); }},
      {"engineFreeItem", Expect::Frameless, [&](auto, auto) { Item* none = nullptr; engineFreeItem(&none); }},
      {"engineItemBox", Expect::Frameless, [&](auto, auto) { BoundingBox b; engineItemBox(nullptr, &b); }},
      {"engineNearestPointOnItem", Expect::Frameless,
       [&](auto, auto) { (void)engineNearestPointOnItem({}, nullptr, nullptr, nullptr); }},
      {"engineSegmentStartAngle", Expect::Frameless, [&](auto, auto) { (void)engineSegmentStartAngle({}); }},
      {"engineSegmentEndAngle", Expect::Frameless, [&](auto, auto) { (void)engineSegmentEndAngle({}); }},
      {"engineItemStartPoint", Expect::Frameless, [&](auto, auto) { (void)engineItemStartPoint(nullptr, nullptr); }},
      {"engineItemMidpoint", Expect::Frameless, [&](auto, auto) { (void)engineItemMidpoint(nullptr, nullptr); }},
      {"engineVectorToPolar", Expect::Frameless, [&](auto, auto) { engineVectorToPolar(1, 1, &number, &number); }},
      {"engineItemPointAt", Expect::Frameless, [&](auto, auto) { (void)engineItemPointAt(nullptr, 0.5f, nullptr); }},
      {"engineArcEndAngles", Expect::Frameless, [&](auto, auto) { (void)engineArcEndAngles({}, nullptr, nullptr); }},
      {"engineMakeLineBetween", Expect::Frameless, [&](auto, auto) { (void)engineMakeLineBetween({}, {1, 0}, &items); }},
      {"engineIntersectSegmentsAt", Expect::Frameless,
       [&](auto, auto) { (void)engineIntersectSegmentsAt({}, {}, {}, nullptr); }},
      {"engineIntersectAtPoint", Expect::Frameless, [&](auto, auto) { (void)engineIntersectAtPoint({}, {}, {}, nullptr); }},
      {"engineIntersectCurvesAt", Expect::Frameless,
       [&](auto, auto) { (void)engineIntersectCurvesAt({}, {}, {}, 1.0f, nullptr); }},
      {"engineMakeRectangleItems", Expect::Frameless,
       [&](auto, auto) { ItemListPtr r(engineMakeRectangleItems({}, {1, 1}, 0)); }},
      {"engineFormatItemRefForPart", Expect::Pair,
       [&](auto w, auto v) { (void)engineFormatItemRefForPart(w, v, 0, 1, false, &out); }},
      {"engineItemLengths", Expect::WorkspaceOnly,
       [&](auto w, auto) { std::vector<float> l; engineItemLengths(w, nullptr, &l); }},
      // Drag records.
      {"engineInitDragInfo", Expect::Pair, [&](auto w, auto v) { engineInitDragInfo(w, v, &drag); }},
      {"engineFreeSelectToolItems", Expect::Frameless, [&](auto, auto) { engineFreeSelectToolItems(&drag); }},
      {"setDragRecordLimits", Expect::Frameless, [&](auto, auto) { (void)setDragRecordLimits(&drag, 1, 2, 3); }},
      {"engineMoveSelection", Expect::Frameless, [&](auto, auto) { out = engineMoveSelection("1.00", "group by 1 1"); }},
      {"engineCopySelection", Expect::Frameless, [&](auto, auto) { out = engineCopySelection("1.00", "group by 1 1"); }},
      {"engineOffsetSelection", Expect::Frameless,
       [&](auto, auto) { out = engineOffsetSelection("1.00", Point2D{1, 1}, 1.0f); }},
      {"engineRoundDimItems", Expect::WorkspaceOnly,
       [&](auto w, auto) { (void)engineRoundDimItems(w, w->root, nullptr); }},
      {"engineSubtractPoints", Expect::Locked, [&](auto, auto) { (void)engineSubtractPoints({}, {1, 1}, nullptr); }},
      {"engineInitSelectInfo", Expect::Pair, [&](auto w, auto v) { engineInitSelectInfo(w, v, &drag); }},
      {"engineAddDragPoint", Expect::Pair, [&](auto w, auto v) { engineAddDragPoint(w, v, &drag, {1, 2}); }},
      {"engineDragPointStep", Expect::Pair, [&](auto w, auto v) { (void)engineDragPointStep(w, v, &drag, {3, 2}, true); }},
      {"engineDragItemStep", Expect::Pair,
       [&](auto w, auto v) { ItemListPtr m(engineDragItemStep(w, v, &drag, {3, 2}, true)); }},
      {"engineExplodeDragItem", Expect::Pair, [&](auto w, auto v) { engineExplodeDragItem(w, v, &drag, true); }},
      {"engineCommitDragItem", Expect::Pair, [&](auto w, auto v) {
         // Committing needs a cursor that stands in a section tree. A tree made for this call
         // alone keeps the new line out of the workspace's own sections, which later entries read.
         ItemTreeNode* root = newNamedSectionNode("");
         {
           // The inner block ends the record before the tree its cursor stands in is freed.
           DragItemRecord r;
           setSectionCursor(w, root, &r.cursor);
           r.item = newItemOf<LineItem>();
           (void)engineCommitDragItem(w, v, &r);
         }
         freeItemTree(&root);
       }},
      {"engineCopyItemToCursor", Expect::Pair, [&](auto w, auto v) {
         ItemTreeNode* root = newNamedSectionNode("");
         SectionCursor c;
         // The cursor has to be set on a tree before the call; a default-constructed one stands
         // nowhere.
         setSectionCursor(w, root, &c);
         // The line stays with the test: the entry gets a plain pointer to copy from, and the
         // smart pointer frees the original when the lambda ends.
         ItemListPtr line(newItemOf<LineItem>());
         (void)engineCopyItemToCursor(w, v, line.get(), c, nullptr);
         freeItemTree(&root);
       }},
      {"engineMarkItemListInRecord", Expect::Pair, [&](auto w, auto v) {
         ItemList list;
         // A list is initialised before an entry sees it. The record argument stays null, which
         // the entry has to accept inside its frame.
         initItemList(0, &list);
         (void)engineMarkItemListInRecord(w, v, nullptr, &list);
       }},
      {"engineMarkItemsInRecord", Expect::Pair, [&](auto w, auto v) {
         // This variant takes a cursor besides the list, so it needs a tree of its own, which is
         // freed after the call.
         ItemTreeNode* root = newNamedSectionNode("");
         SectionCursor c;
         setSectionCursor(w, root, &c);
         ItemList list;
         initItemList(0, &list);
         (void)engineMarkItemsInRecord(w, v, nullptr, c, &list);
         freeItemTree(&root);
       }},
      {"engineToggleListItem", Expect::Pair, [&](auto w, auto v) {
         ItemList list;
         initItemList(0, &list);
         (void)engineToggleListItem(w, v, w->currentSection, 100, &list);
         // The toggle works on the list it is given, and the local variable holds only the head of
         // the chain. Whatever was put in is therefore released from the first element.
         releaseItemList(&list.first);
       }},
      {"engineDragLeaderLabels", Expect::Pair, [&](auto w, auto v) {
         // Both variables only receive answers. The leader itself is null, so the call runs
         // without anything to drag.
         Item* picture = nullptr;
         Point2D moved;
         (void)engineDragLeaderLabels(w, v, nullptr, {}, {1, 1}, 1.0f, &picture, &moved);
       }},
      // Dimensions, texts and measures.
      {"engineCollectTextItems", Expect::Pair, [&](auto w, auto v) {
         BoundingBox texts;
         (void)engineCollectTextItems(w, v, w->currentSection, &texts, nullptr);
       }},
      {"engineDesignRuleLengths", Expect::Pair,
       [&](auto w, auto v) { double l = 0; (void)engineDesignRuleLengths(w, v, ":S", &l); }},
      {"enginePartAreaAndLength", Expect::Pair,
       [&](auto w, auto v) { (void)enginePartAreaAndLength(w, v, &number, nullptr, nullptr, nullptr); }},
      // Layers, sections and filters.
      {"engineGetLayerTable", Expect::Pair, [&](EngineContext* w, EngineView* v) {
         LayerTable t;
         (void)engineGetLayerTable(w, v, &t);
       }},
      {"engineSetLayerTable", Expect::Pair, [&](EngineContext* w, EngineView* v) {
         // The table written is a fresh one with its constructed values, not the one just read.
         // The layer entries after this line work on the workspace as this call leaves it.
         const LayerTable t;
         engineSetLayerTable(w, v, t);
       }},
      {"engineGetLayerNumbers", Expect::WorkspaceOnly,
       [&](auto w, auto) { std::array<int, kLayerSlots> n{}; (void)engineGetLayerNumbers(w, &n); }},
      {"engineLayerHasItems", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineLayerHasItems(w, 0); }},
      {"engineDesignExtentValue", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineDesignExtentValue(w); }},
      {"engineResolvePath", Expect::Pair,
       [&](auto w, auto v) { SectionCursor c; (void)engineResolvePath(w, v, ":S", &c); }},
      {"engineItemListBox", Expect::Pair, [&](auto w, auto v) { BoundingBox b; engineItemListBox(w, v, nullptr, &b); }},
      {"engineInitItemFilter", Expect::Frameless, [&](auto, auto) { ItemFilter f; engineInitItemFilter(&f); }},
      // Variables and expressions.
      {"engineGetNumberVariable", Expect::Stack, [&](auto w, auto) { (void)engineGetNumberVariable(w, "A", number); }},
      {"engineGetStringVariable", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineGetStringVariable(w, "A$", out); }},
      {"engineGetStringVariableStd", Expect::WorkspaceOnly,
       [&](auto w, auto) { (void)engineGetStringVariableStd(w, "A$", &out); }},
      {"engineSetNumberVariable", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineSetNumberVariable(w, "A", 1); }},
      {"engineSetStringVariable", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineSetStringVariable(w, "A$", "x"); }},
      {"engineCreateVariable", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineCreateVariable(w, "G.B"); }},
      {"engineDeleteVariable", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineDeleteVariable(w, "G."); }},
      {"engineIsVariableDefined", Expect::Locked, [&](auto w, auto) { (void)engineIsVariableDefined(w, "A"); }},
      {"engineUndefinedVariables", Expect::WorkspaceOnly,
       [&](auto w, auto) { (void)engineUndefinedVariables(w, "A+B", &names); }},
      {"engineListExpressionVariables", Expect::WorkspaceOnly,
       [&](auto w, auto) { (void)engineListExpressionVariables(w, "A+B", &names); }},
      {"engineBuiltinNameList", Expect::Frameless, [&](auto, auto) { (void)engineBuiltinNameList(1, &whole); }},
      {"engineEvalNumberExpression", Expect::Pair,
       [&](auto w, auto v) { (void)engineEvalNumberExpression(w, v, "1+1", &number, &out); }},
      {"engineEvalStringExpression", Expect::Pair,
       [&](auto w, auto v) { (void)engineEvalStringExpression(w, v, "\"A\"", &out, &out); }},
      {"engineEvalKeypadText", Expect::Pair, [&](auto w, auto v) { (void)engineEvalKeypadText(w, v, "1", &whole, &out); }},
      {"engineValidateExpression", Expect::Pair, [&](auto w, auto v) { (void)engineValidateExpression(w, v, "1", &out); }},
      {"engineCheckCommandText", Expect::Pair, [&](auto w, auto v) { (void)engineCheckCommandText(w, v, "X", &out); }},
      {"engineIsReservedWord", Expect::Frameless, [&](auto, auto) { (void)engineIsReservedWord("AT"); }},
      // Line types, item types and standard menus.
      {"engineItemBaseLineType", Expect::Frameless, [&](auto w, auto) { (void)engineItemBaseLineType(w, nullptr); }},
      {"engineIsReservedType", Expect::Frameless, [&](auto w, auto) { (void)engineIsReservedType(w, 253); }},
      {"engineLineTypeAttrA", Expect::Frameless, [&](auto, auto) { (void)engineLineTypeAttrA(1); }},
      {"engineLineTypeAttrB", Expect::Frameless, [&](auto, auto) { (void)engineLineTypeAttrB(1); }},
      {"engineRunLegend", Expect::Pair, [&](auto w, auto v) { (void)engineRunLegend(w, v, 0); }},
      {"engineLegendRowText", Expect::Pair, [&](auto w, auto v) { (void)engineLegendRowText(w, v, 1, &out); }},
      {"engineLegendRowLength", Expect::Pair, [&](auto w, auto v) { (void)engineLegendRowLength(w, v, 1, &number); }},
      {"engineListItemTypes", Expect::WorkspaceOnly,
       [&](auto w, auto) { std::vector<ItemTypeEntry> l; (void)engineListItemTypes(w, &l); }},
      {"findItemTypeById", Expect::Frameless, [&](auto, auto) { (void)findItemTypeById(nullptr, 1); }},
      {"removeItemType", Expect::Frameless, [&](auto, auto) { (void)removeItemType(nullptr, 1); }},
      {"engineStdMenuCount", Expect::Locked, [&](auto w, auto) { (void)engineStdMenuCount(w); }},
      {"engineStdMenuVariableCount", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineStdMenuVariableCount(w, 1); }},
      {"engineStdMenuRestrictionCount", Expect::WorkspaceOnly,
       [&](auto w, auto) { (void)engineStdMenuRestrictionCount(w, 1); }},
      {"engineGetStdMenuVariableName", Expect::WorkspaceOnly,
       [&](auto w, auto) { (void)engineGetStdMenuVariableName(w, 1, 1, out); }},
      {"engineStdMenuVariableInfo", Expect::WorkspaceOnly,
       [&](auto w, auto) { StdMenuVariable m; (void)engineStdMenuVariableInfo(w, 1, 1, &m); }},
      {"engineStdParamTypeByName", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineStdParamTypeByName(w, "L"); }},
      {"engineSetStdMenuVarType", Expect::WorkspaceOnly, [&](auto w, auto) { (void)engineSetStdMenuVarType(w, 1, 1, 1); }},
      // Plotting styles.
      {"engineViewPlotStyle", Expect::Frameless, [&](auto, auto v) { (void)engineViewPlotStyle(v); }},
      {"engineSetViewPlotStyleName", Expect::Frameless, [&](auto, auto v) { engineSetViewPlotStyleName(v, "S"); }},
      {"engineSwitchViewPlotStyle", Expect::Pair,
       [&](auto w, auto v) { (void)engineSwitchViewPlotStyle(w, v, nullptr, nullptr); }},
      // The design record.
      {"engineFillDocumentInfo", Expect::WorkspaceOnly,
       [&](auto w, auto) { DocumentInfoRecord r; (void)engineFillDocumentInfo(w, &r); }},
      // Drawing defaults.
      {"engineGetArrowDefaults", Expect::Frameless, [&](auto w, auto) { (void)engineGetArrowDefaults(w, &arrow); }},
      {"engineGetHatchDefaults", Expect::Frameless, [&](auto w, auto) { (void)engineGetHatchDefaults(w, &hatch); }},
      {"engineSetTextDefaults", Expect::Frameless, [&](auto w, auto) { engineSetTextDefaults(w, text); }},
      {"engineCopyDimensionDefaults", Expect::Locked, [&](auto w, auto) { engineCopyDimensionDefaults(w, &dimension); }},
      {"engineCopyTextDefaults", Expect::Locked, [&](auto w, auto) { engineCopyTextDefaults(w, &text); }},
      {"engineCopyGeometryDefaults", Expect::Frameless, [&](auto w, auto) { engineCopyGeometryDefaults(w, &geometry); }},
      {"engineCopyHatchDefaults", Expect::Frameless, [&](auto w, auto) { (void)engineCopyHatchDefaults(w, &hatch); }},
      {"engineCopyUnnamedPart", Expect::Frameless, [&](auto w, auto) { engineCopyUnnamedPart(w, &unnamed); }},
      {"engineStoreArrowDefaults", Expect::LockedErrorCode, [&](auto w, auto) { engineStoreArrowDefaults(w, arrow); }},
      {"engineStoreGeometryDefaults", Expect::LockedErrorCode,
       [&](auto w, auto) { engineStoreGeometryDefaults(w, geometry); }},
      {"engineStoreGraphicDefaults", Expect::LockedErrorCode, [&](auto w, auto) { engineStoreGraphicDefaults(w, graphic); }},
      {"engineStoreHatchDefaults", Expect::LockedErrorCode, [&](auto w, auto) { engineStoreHatchDefaults(w, hatch); }},
      {"engineStoreLineLabelDefaults", Expect::LockedErrorCode,
       [&](auto w, auto) { engineStoreLineLabelDefaults(w, lineLabel); }},
      {"engineStoreMateDefaults", Expect::LockedErrorCode, [&](auto w, auto) { engineStoreMateDefaults(w, mate); }},
      {"engineStoreUnnamedPart", Expect::LockedErrorCode, [&](auto w, auto) { engineStoreUnnamedPart(w, unnamed); }},
      {"engineStoreDimensionDefaults", Expect::LockedErrorCode,
       [&](auto w, auto) { (void)engineStoreDimensionDefaults(w, dimension); }},
      {"engineStoreTextDefaults", Expect::LockedErrorCode, [&](auto w, auto) { (void)engineStoreTextDefaults(w, text); }},
      // Document plot records.
      {"engineLoadFileForPreview", Expect::Locked, [&](auto, auto) {
         // The flag is passed by reference, so it needs a variable of its own. The load request is
         // left as constructed; the lock must be taken even so.
         int32_t flag = 0;
         (void)engineLoadFileForPreview(DocPlotLoad{}, nullptr, flag, out);
       }},
      {"engineLoadFileIntoWorkspace", Expect::WorkspaceOnly,
       [&](auto w, auto) { (void)engineLoadFileIntoWorkspace(w, DocPlotLoad{}, nullptr, out); }},
      {"enginePasteFile", Expect::Locked, [&](auto, auto) { (void)enginePasteFile(nullptr, "none.bmp"); }},
      {"engineReleaseDocPlotWorkspace", Expect::Locked, [&](auto, auto) { engineReleaseDocPlotWorkspace(nullptr); }},
      {"engineDocPlotPage", Expect::Locked,
       [&](auto, auto) { (void)engineDocPlotPage(nullptr, 0, nullptr, 1, 1, 0); }},
      {"engineSetDocPlotPage", Expect::Frameless, [&](auto, auto) { engineSetDocPlotPage(nullptr, 1); }},
  };
  // The entries run in table order on one workspace, so a call can meet what an earlier one left:
  // engineCreateVariable is given G.B, and engineDeleteVariable after it the group G.
  for (const Entry& entry : entries) {
    SCOPED_TRACE(entry.name);
    // Without this, the first frame in the list would belong to an earlier entry, and a frameless
    // entry would seem to have opened one.
    seen().clear();
    entry.call(&workspace, view.get());
    // Nothing is current before the call, so null is right for a form that sets the default as
    // well as for the stacked one that restores what it found. This loop cannot tell the two apart
    // by the state afterwards; the test below can.
    EXPECT_EQ(currentWorkspace(), nullptr);
    EXPECT_EQ(currentView(), nullptr);
    EXPECT_TRUE(lockIsFree());
    // A frameless entry must not open a frame even indirectly, through another entry it calls. The
    // loop goes on here because there is no first frame to look at.
    if (entry.form == Expect::Frameless) {
      EXPECT_TRUE(seen().empty()) << nameOf(entry.form);
      continue;
    }
    // This has to be an ASSERT: taking the front of an empty vector on the next line would be
    // undefined.
    ASSERT_FALSE(seen().empty()) << nameOf(entry.form);
    // Frames are recorded in the order they open, so the first is the entry's own. Frames opened
    // inside it by further entries come later and are not checked.
    const SeenFrame& frame = seen().front();
    EXPECT_TRUE(frame.locked);
    switch (entry.form) {
      // Both locked forms make nothing current, so the workspace must be null even when the entry
      // was given one. They differ only in taking the error code, which the comparison checks in
      // both directions.
      case Expect::Locked:
      case Expect::LockedErrorCode:
        EXPECT_EQ(frame.form.context, EntryContext::kNone);
        EXPECT_EQ(frame.form.takesErrorCode, entry.form == Expect::LockedErrorCode);
        EXPECT_EQ(frame.workspace, nullptr);
        break;
      // Both pointers must be the very objects handed in, which also shows that the entry passes
      // them on in the right order.
      case Expect::Pair:
        EXPECT_EQ(frame.form.context, EntryContext::kSet);
        EXPECT_EQ(frame.workspace, &workspace);
        EXPECT_EQ(frame.view, view.get());
        break;
      case Expect::WorkspaceOnly:
        EXPECT_EQ(frame.form.context, EntryContext::kSet);
        EXPECT_EQ(frame.workspace, &workspace);
        // The same context setting as for the pair, but with a null view. An entry that needs an
        // output object cannot use this form.
        EXPECT_EQ(frame.view, nullptr);
        break;
      // The stacked form is told from the others by its context setting. The view is not compared
      // here.
      case Expect::Stack:
        EXPECT_EQ(frame.form.context, EntryContext::kStack);
        EXPECT_EQ(frame.workspace, &workspace);
        break;
      // Not reached, since the loop has already gone on for this form. The case keeps the switch
      // complete.
      case Expect::Frameless: break;
    }
  }
  // Frees what the item entries left in the shared list, after the last lambda that could still
  // use it.
  engineFreeItemList(&items);
}

// The stack forms put back whatever was current before them.
TEST_F(EntryTable, AStackedEntryRunsInsideAnotherEntrysContext) {
  // The outer workspace belongs to this test and not to the fixture, so it is constructed and
  // released here. It stands for an entry that is already running when another one is called.
  EngineContext outer{engine::engineServices()};
  constructWorkspace(&outer);
  setCurrentContext(&outer, nullptr);
  float value = 0;
  // The variable does not exist, so the entry answers false. The pushed context has to be taken
  // off on this path as well, which the next line checks.
  EXPECT_FALSE(engineGetNumberVariable(&workspace, "NONE", value));
  EXPECT_EQ(currentWorkspace(), &outer);
  // This cannot be left to TearDown: that runs after the body has ended, when outer is gone and
  // the current context would point at a dead object.
  setCurrentContext(nullptr, nullptr);
  releaseWorkspace(&outer);
}

}  // namespace entry_table_test
}  // namespace
}  // namespace engine
