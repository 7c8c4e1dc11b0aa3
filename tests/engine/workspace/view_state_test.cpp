// A view's display state restored from the workspace's "STATE." variables,
// and the workspace-clear command.
#include "engine/workspace/view_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "fold/model/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/overlay_lists.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/text_output.h"
#include "engine/variables/variable_access.h"
#include "engine/plot_output/style_sets.h"
#include "fold/model/scene_designs.h"
#include "engine/workspace/workspace_clear.h"

namespace engine {
namespace {
namespace view_state_test {

// The engine's text window as one text: code 3 ends a line.
class LineWindow final : public TextWindow {
 public:
  void showBytes(std::span<const char> bytes) override {
    // Text is appended over calls, so a message may arrive in pieces, and a message written twice
    // appears twice.
    for (char c : bytes) text += static_cast<uint8_t>(c) == 3 ? '\n' : c;
  }
  void drawPending() override {}
  // Answers at once instead of blocking, so output that waits for a key cannot stall a test.
  uint8_t waitForKey() override { return 3; }
  void clear() override {}
  std::string text;
};

// Gives each test an open workspace with an unnamed root section, a newly initialised view and the
// group "STATE." ready for variables. The tests then set state, call the function under test and
// look at the view, the workspace or the store.
class ViewState : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    workspace = makeWorkspace(engine::engineServices());
    workspace->root = newNamedSectionNode("");
    // The root has to be in place first, because the workspace's current section is set to point
    // at it.
    setSectionCursor(workspace.get(), workspace->root, &workspace->currentSection);
    view.reset(newEngineView());
    initEngineView(view.get());
    store = &workspace->variables.store;
    // The group must exist before a test stores "STATE.CURX" and the like, since setNumberVariable
    // is called on those names without defining their parent.
    ASSERT_EQ(defineVariable(store, engine::engineStatus().statusCode, "STATE."), 1);
  }
  // The item-number ranges in front of the view's filter, low..high each.
  std::vector<std::pair<int, int>> layerRanges() const {
    std::vector<std::pair<int, int>> out;
    const RangeNode* first = view->filter.categories;
    // Looks at the first node alone: if another category stands in front, or there is no filter,
    // the list is empty.
    if (!first || first->category != kCatItems) return out;
    for (const RangeNode* r = first; r; r = r->nextRange) out.emplace_back(r->low, r->high);
    return out;
  }
  void setText(const char* name, const char* value) {
    // A positive answer is enough here, because the saved-list test calls this helper for the same
    // name three times.
    ASSERT_GT(defineVariable(store, engine::engineStatus().statusCode, name), 0);
    ASSERT_EQ(setStringVariable(store, engine::engineStatus().statusCode, name, value), 1);
  }
  // Declared before the view and so destroyed after it; the view's cursor can point into this
  // workspace's section tree, and store points into the workspace itself.
  WorkspacePtr workspace;
  EngineViewPtr view;
  VariableStore* store = nullptr;
};

using Ranges = std::vector<std::pair<int, int>>;

TEST_F(ViewState, WithoutStateOrBaseLayerEveryItemIsShown) {
  // With no saved list and no section numbered 10, the filter falls back to the single range
  // 0..29000, whichever value the last argument has.
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), false), 1);
  EXPECT_EQ(layerRanges(), (Ranges{{0, 29000}}));
  view.reset(newEngineView());
  initEngineView(view.get());
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), true), 1);
  EXPECT_EQ(layerRanges(), (Ranges{{0, 29000}}));
}

TEST_F(ViewState, TheLayerListComesFromTheLayersOrTheSavedText) {
  // Item numbers count hundredths: layer 0.1 is item 10, and a saved "5" means item 500.
  defineSection(newNamedSectionNode(""), "S", 10, workspace->root);  // the base layer, 0.1
  defineSection(newNamedSectionNode(""), "O1", 300, workspace->root);
  ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, "ZNOL", 1.0f), 1);
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), false), 1);
  EXPECT_EQ(layerRanges(), (Ranges{{10, 10}, {20, 20}, {0, 0}, {300, 300}}));

  // A new view for each restore keeps ranges set by the previous one from passing as the result of
  // this one.
  view.reset(newEngineView());
  initEngineView(view.get());
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), true), 1);  // layer 0 only
  EXPECT_EQ(layerRanges(), (Ranges{{10, 10}, {20, 20}, {0, 0}}));

  struct Case {
    const char* saved;
    Ranges ranges;
  };
  // The ranges 10 and 20 are put in front by themselves, so "0.1,0.2,7" gives them once and not
  // twice. A saved text that is empty still counts as saved: layer 0 and item 300, shown above
  // without a text, are gone.
  const Case cases[] = {
      {"5", {{10, 10}, {20, 20}, {500, 500}}},
      {"0.1,0.2,7", {{10, 10}, {20, 20}, {700, 700}}},
      {"", {{10, 10}, {20, 20}}},
  };
  for (const Case& c : cases) {
    setText("STATE.OVSON$", c.saved);
    view.reset(newEngineView());
    initEngineView(view.get());
    EXPECT_EQ(restoreViewState(workspace.get(), view.get(), false), 1) << c.saved;
    EXPECT_EQ(layerRanges(), c.ranges) << c.saved;
  }
}

TEST_F(ViewState, CursorAndPlotStyleAreRestored) {
  StyleSet* fine = newNamedStyleSet("Fine");
  ASSERT_EQ(registerStyleSet(fine), nullptr);
  ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, "STATE.CURX", 12.5f), 1);
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), false), 1);
  // CURX alone is stored at this point. The restore takes the two coordinates as a pair, so x
  // stays at 0 until CURY exists too, and then both change together.
  EXPECT_EQ(view->currentPoint.x, 0.0f);  // CURY missing: the cursor stays
  ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, "STATE.CURY", -4.0f), 1);
  setText("STATE.PSTYL$", "fine");  // the name must match exactly
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), false), 1);
  EXPECT_EQ(view->currentPoint.x, 12.5f);
  EXPECT_EQ(view->currentPoint.y, -4.0f);
  EXPECT_EQ(view->display1.plotStyles, nullptr);
  setText("STATE.PSTYL$", "Fine");
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), false), 1);
  EXPECT_EQ(view->display1.plotStyles, fine);
  EXPECT_EQ(view->display1.name, "Fine");
  // The view points at the very style set that is freed next, so its pointer is cleared first;
  // otherwise it would dangle until the fixture destroys the view.
  view->display1.plotStyles = nullptr;
  unlinkAndFreeStyleSet(fine);
  freeStyleRulePool();
}

TEST_F(ViewState, APendingStatusIsClearedAndAnswersZero) {
  // The status is set before the call. The same fixture state with a blank status answers 1 in the
  // first test, so the 0 here comes from the pending status alone.
  engineStatus().statusCode.set(platform::StatusCode{"UIDVAL"});
  EXPECT_EQ(restoreViewState(workspace.get(), view.get(), false), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(ViewState, ClearingEmptiesTheDesignAndSaysSo) {
  ItemTreeNode* section = defineSection(newNamedSectionNode(""), "A", 100, workspace->root);
  // The view has its own cursor into the tree that the clear frees, so it must be reset along with
  // the workspace's current section.
  setSectionCursor(workspace.get(), section, &view->sectionCursor);
  workspace->load.loadCount = 1;
  ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, "STATE.CURX", 1.0f), 1);
  LineWindow window;
  TextOutput& out = textOutput();
  TextWindow* savedWindow = out.window;
  out.window = &window;
  clearWorkspaceCommand(workspace.get(), view.get());
  EXPECT_EQ(workspace->root, nullptr);
  EXPECT_EQ(workspace->currentSection.section, nullptr);
  EXPECT_EQ(view->sectionCursor.section, nullptr);
  EXPECT_EQ(workspace->load.loadCount, 0);
  EXPECT_TRUE(isVariableDefined(store, engine::engineStatus().statusCode, "STATE.CURX"));  // variables stay
  EXPECT_EQ(window.text, "  Workspace clear.\n");
  // A workspace that holds nothing is not cleared again.
  clearWorkspaceCommand(workspace.get(), view.get());
  // The window keeps appending, so a second clear would have added the message again.
  EXPECT_EQ(window.text, "  Workspace clear.\n");
  out.window = savedWindow;
}

TEST_F(ViewState, ClearingLetsTheCurrentSceneGoOfItsDesigns) {
  // A workspace holding a design: only then is there anything to clear.
  workspace->load.hasDesign = 1;
  workspace->load.loadCount = 1;
  fold::newScene3D(&workspace->scene3d);
  fold::appendSceneDesign(workspace.get(), fold::newDesign3D());
  // currentDesign points into the designs list, so it has to become null together with the list or
  // it would refer to a freed design.
  workspace->scene3d->currentDesign = workspace->scene3d->designs;
  LineWindow window;
  TextOutput& out = textOutput();
  TextWindow* savedWindow = out.window;
  out.window = &window;
  pushCurrentContext(workspace.get(), view.get());  // the scene becomes the current one
  clearWorkspaceCommand(workspace.get(), view.get());
  popCurrentContext();
  out.window = savedWindow;
  // This ASSERT comes after the context and the output window are put back: a failure returns at
  // once and would otherwise leave the engine writing to a window that no longer exists.
  ASSERT_NE(workspace->scene3d, nullptr);  // the scene itself stays
  EXPECT_EQ(workspace->scene3d->designs, nullptr);
  EXPECT_EQ(workspace->scene3d->currentDesign, nullptr);
}

TEST_F(ViewState, ClearingEmptiesTheLoopTablePendingPicksAndProgramLevels) {
  workspace->load.hasDesign = 1;
  workspace->load.loadCount = 1;
  addLoopTableEntry(makeLine({0, 0}, {10, 0}));
  // A null chain takes an entry as well, which is why the count is 2 with a single line added.
  addLoopTableEntry(nullptr);
  ASSERT_EQ(engineLoopTable().count(), 2);
  auto pick = std::make_unique<PickResult>();
  // The pick owns its line through best, and moving the pick into the list hands both over, so the
  // clear must release them together.
  pick->hit = 1;
  pick->best.reset(makeLine({0, 0}, {0, 5}));
  pendingPicks().push_back(std::move(pick));
  // A program level's variable table, and cells the levels took.
  LevelVariables& level = engineGlobals().interpreter.calls.levelVariables[1];
  // Gives level 1 a table block, so that the later empty() check proves something was removed.
  level.variables.head = std::make_unique<VariableTableBlock>();
  workspace->variables.store.localCounter = kLocalCellStart + 40;
  LineWindow window;
  TextOutput& out = textOutput();
  TextWindow* savedWindow = out.window;
  out.window = &window;
  clearWorkspaceCommand(workspace.get(), view.get());
  out.window = savedWindow;
  EXPECT_EQ(engineLoopTable().count(), 0);
  EXPECT_EQ(loopTableChain(0), nullptr);
  EXPECT_TRUE(pendingPicks().empty());
  EXPECT_TRUE(level.variables.empty());
  EXPECT_EQ(workspace->variables.store.localCounter, kLocalCellStart);
}

TEST_F(ViewState, ANotOpenWorkspaceStillEmptiesTheLoopTableButKeepsProgramLevels) {
  // Step 1 runs before the open test; the program levels belong to step 3.
  freeItemTree(&workspace->root);
  // The tree was freed by hand just above, so the cursor into it is reset by hand as well before
  // the clear looks at the workspace.
  workspace->currentSection = SectionCursor{};
  addLoopTableEntry(makeLine({0, 0}, {1, 1}));
  workspace->variables.store.localCounter = kLocalCellStart + 8;
  clearWorkspaceCommand(workspace.get(), view.get());
  EXPECT_EQ(engineLoopTable().count(), 0);
  // The counter keeps its 8 cells here, while the clear of an open workspace in the test before
  // sets it back to kLocalCellStart.
  EXPECT_EQ(workspace->variables.store.localCounter, kLocalCellStart + 8);
}

TEST(LoopTable, PickResultsResetAndFree) {
  PickResult pick;
  pick.hit = 1;
  // Starting from 0 tells the two calls apart: freePickResult empties hit and best but leaves
  // endFlag at 0, and resetPickResult then sets it to 1.
  pick.endFlag = 0;
  pick.best.reset(makeLine({0, 0}, {1, 0}));
  pick.bestPath = ":S:D";
  freePickResult(&pick);
  EXPECT_EQ(pick.hit, 0);
  EXPECT_EQ(pick.best, nullptr);
  EXPECT_EQ(pick.endFlag, 0);  // freeing keeps the rest
  resetPickResult(&pick);
  EXPECT_EQ(pick.endFlag, 1);
}


// Saving writes what the view shows: the filter's root items comma
// separated ("0.." in a kind-6 workspace without item ranges), the locked
// slots (layout layers by name in a sheet layout), the cursor and the style.
TEST_F(ViewState, SavingWritesTheOverlaysLocksCursorAndStyle) {
  struct Case {
    int mode;
    const char* items;  // the view filter's item ranges; null for none
    std::vector<int> locks;
    const char* shown;
    const char* locked;
  } cases[] = {
      {0, "2,5,7", {1, 2}, "2,5,7", " 1 2"},
      {3, "2", {0, 24}, "2", " L1 2"},
      {6, nullptr, {}, "0..", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    workspace->mode = int16_t(c.mode);
    // The workspace is shared by the three rows, so locks left from the row before are cleared;
    // the view is made anew instead.
    workspace->overlayLocks.fill(0);
    for (int slot : c.locks) workspace->overlayLocks[size_t(slot)] = 1;
    ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, "ZNOL", 2.0f), 1);
    view.reset(newEngineView());
    initEngineView(view.get());
    if (c.items) parseDecimalRangeList(kCatItems, c.items, &view->filter.categories);
    view->currentPoint = Point2D{3.5f, -2.0f};
    EXPECT_TRUE(saveViewState(workspace.get(), view.get()));
    std::string text;
    getStringVariableStd(store, engineStatus().statusCode, "STATE.OVSON$", text);
    EXPECT_EQ(text, c.shown);
    getStringVariableStd(store, engineStatus().statusCode, "STATE.OVSLK$", text);
    EXPECT_EQ(text, c.locked);
    // In the last row text is already empty at this point. The "?" keeps a read that leaves it
    // untouched from passing as a saved empty style name.
    text = "?";
    getStringVariableStd(store, engineStatus().statusCode, "STATE.PSTYL$", text);
    EXPECT_EQ(text, "");
    float x = 0.0f, y = 0.0f;
    getNumberVariable(store, engineStatus().statusCode, "STATE.CURX", x);
    getNumberVariable(store, engineStatus().statusCode, "STATE.CURY", y);
    EXPECT_EQ(x, 3.5f);
    EXPECT_EQ(y, -2.0f);
  }
  // The mode is still 6 from the last row of the loop, so changing the order of the rows changes
  // what this line checks.
  EXPECT_EQ(layerSlotCount(workspace.get()), 24);  // kind 6: 2 layers and 22 named slots
  workspace->mode = 0;
  EXPECT_EQ(layerSlotCount(workspace.get()), 2);
}


// The layers an item list reaches are marked in the table, the others not.
TEST_F(ViewState, TheLayersOfAnItemListAreMarked) {
  // A restored design's root carries the design's name; paths start below it.
  const std::string title = "CARTON";
  std::copy(title.begin(), title.end(), workspace->root->record->name.begin());
  ItemTreeNode* s = defineSection(newNamedSectionNode(""), "S", 100, workspace->root);
  // U lies inside S, so an item in it reaches a layer only by way of the section above it.
  ItemTreeNode* u = defineSection(newNamedSectionNode(""), "U", 150, s);
  defineSection(newNamedSectionNode(""), "O1", 300, workspace->root);
  ItemTreeNode* o2 = defineSection(newNamedSectionNode(""), "O2", 200, workspace->root);
  SectionCursor inU, inO2;
  setSectionCursor(workspace.get(), u, &inU);
  setSectionCursor(workspace.get(), o2, &inO2);
  ItemListEntry* list = nullptr;
  appendItemListEntry(newItemListEntryFor(inU, 100), &list);
  appendItemListEntry(newItemListEntryFor(inO2, 100), &list);
  LayerTable table;
  // The flags start at 1, so the zeros expected below show that marking also clears the layers the
  // list does not reach.
  table.shown.fill(1);
  markLayersOfItemList(workspace.get(), list, &table);
  EXPECT_EQ((std::vector<int>{table.shown[0], table.shown[1], table.shown[2], table.shown[3]}),
            (std::vector<int>{1, 0, 1, 0}));
  releaseItemList(&list);
}

// The root sections the view shows, as whole numbers apart by blanks; the
// filter's ranges stop at 251.00, a filter without ranges shows them all.
TEST_F(ViewState, TheShownOverlaysAreStored) {
  for (int n : {100, 200, 500, 700, 25100, 26000})
    defineSection(newNamedSectionNode(""), ("O" + std::to_string(n / 100)).c_str(), int16_t(n), workspace->root);
  LineItem* line = makeLineXY(0, 0, 1, 1);
  // A plain item among the sections: number 300 lies within "everything", yet no 3 appears in the
  // third case, because only sections are stored.
  line->number = 300;
  insertItemInSection(workspace.get(), line, workspace->root, nullptr);
  const struct {
    const char* items;
    const char* stored;
  } cases[] = {{"2,5..7", "2 5 7"}, {"5..", "5 7 251"}, {nullptr, "1 2 5 7 251"}};
  // "5.." is open upward and takes 5, 7 and 251, but not section 260, which lies above the limit;
  // the filter without ranges stops at the same place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    view.reset(newEngineView());
    initEngineView(view.get());
    if (c.items) parseDecimalRangeList(kCatItems, c.items, &view->filter.categories);
    storeShownOverlays(workspace.get(), view.get());
    std::string text;
    EXPECT_TRUE(readOverlayList(workspace.get(), "STATE.OVSON$", text));  // 251 goes on in "STATE.OVSO2$"
    EXPECT_EQ(text, c.stored);
  }
}

// One entry per item of the ranges: sub-sections give their items, not
// themselves; mode 1 keeps fills and strokes only.
TEST_F(ViewState, EntriesOfRanges) {
  ItemTreeNode* sub = defineSection(newNamedSectionNode(""), "A", 200, workspace->root);
  for (int n : {100, 300, 400}) {
    LineItem* line = makeLineXY(0, 0, float(n), 1);
    line->number = int16_t(n);
    insertItemInSection(workspace.get(), line, workspace->root, nullptr);
  }
  LineItem* inner = makeLineXY(0, 0, 2, 2);
  inner->number = 700;
  insertItemInSection(workspace.get(), inner, sub, nullptr);
  SectionCursor root;
  setSectionCursor(workspace.get(), workspace->root, &root);
  ItemListEntry* ranges = newItemListEntryFor(root, 100);
  // The entry is made for item 100 alone; moving last to 300 widens it to 100..300, which leaves
  // out item 400.
  ranges->ranges->last = 300;
  ItemListEntry* list = itemEntriesOfRanges(0, ranges);
  std::vector<std::pair<std::string, int>> got;
  for (const ItemListEntry* e = list; e; e = e->next) {
    std::string path;
    cursorPathText(e->cursor, &path);
    got.emplace_back(path, e->ranges->first);
    EXPECT_EQ(e->ranges->first, e->ranges->last);
  }
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{":", 100}, {":A", 700}, {":", 300}}));
  releaseItemList(&list);
  list = itemEntriesOfRanges(1, ranges);
  // The range reaches nothing but plain lines, so mode 1 has no entry to make and answers null
  // instead of an empty entry.
  EXPECT_EQ(list, nullptr);
  releaseItemList(&list);
  // Both calls only read the ranges and build lists of their own, so this list is still here to be
  // released separately.
  releaseItemList(&ranges);
}

}  // namespace view_state_test
}  // namespace
}  // namespace engine
